// Workbooks the data input screen must refuse cleanly: an empty .xls, a text file named
// .xlsx, an .xlp that is no workbook, a truncated .xlsx, and a workbook with a sheet of
// more than 65,536 used rows (on any sheet, not only the last).
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include "datainput_test_support.h"
#include "ipic/datainput/frmIpicData.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/gridio/workbook_io.h"
#include "shell/logic/menu_targets.h"

namespace tw {
namespace {

using testing_datainput::DataInputTest;

// Each test points the remembered data file at a bad workbook, scripts the boxes it expects, opens
// the data input screen through the menu and then checks whether the screen is still there and
// what its grid holds.
class BadInputTest : public DataInputTest {
 protected:
  void SetUp() override {
    DataInputTest::SetUp();
    RegisterIpicDataInputScreens();
    g.HoldIpicButton = 1;
  }
};

TEST_F(BadInputTest, UnreadableXlsIsReportedAndTheScreenCloses) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {{"empty", ""}, {"text", "BLS CATEGORY NUMBER,FIFO\r\n0121,100\r\n"}};
  for (const Case& c : cases) {
    WriteText(InCompany("input.xls"), c.bytes);
    // Both cases reuse one path, so the file is overwritten and the remembered name set again on
    // each pass.
    g.LastIpicDataFile() = InCompany("input.xls");
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), "Error Form Load = Invalid file.", vbOK);
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("The EXCEL DIS file is open or invalid"), vbOK);
    // Opening the menu target returns true even when the load fails; the refusal shows only in the
    // screen no longer being found.
    EXPECT_TRUE(OpenMenuTarget(MenuTarget::IpicDataInput)) << c.name;
    EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr) << c.name;
  }
}

TEST_F(BadInputTest, UnreadableExcelFormatAsksForAnotherFile) {
  WorkbookGrid book;
  book.SetTextRC(1, 1, "TITLE");
  WriteWorkbook(book, InCompany("good.xlsx"));
  // The good workbook serves twice: its bytes are halved for the truncated case, and it is the
  // replacement picked in the dialog. An .xlsx is a zip archive whose directory sits at the end,
  // so the first half alone cannot be opened.
  const std::string good = Bytes(InCompany("good.xlsx"));
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"text named .xlsx", "text.xlsx", "not a workbook at all"},
      {"truncated .xlsx", "cut.xlsx", good.substr(0, good.size() / 2)},
      {"an .xlp that is no workbook", "old.xlp", "IPIC DATA\r\n"},
  };
  for (const Case& c : cases) {
    WriteText(InCompany(c.file), c.bytes);
    g.LastIpicDataFile() = InCompany(c.file);
    g.DISDontAutoLoadOption = 0;
    g.Use23ForProj = 0;
    ScriptedDialogs dialogs;
    // Only old.xlp ends in 'p'. It is picked again in this extra dialog and then fails like the
    // others, while the two .xlsx cases go straight from the remembered name to the message.
    if (String(c.file).back() == 'p') {
      // A remembered projection workbook is no data input workbook: the dialog asks at once.
      dialogs.ExpectOpenFile(kDataInputDialogTitleNotFound, InCompany(c.file));
    }
    // The message names the first period not yet closed: with 2 periods closed, the name at index
    // 3.
    dialogs.ExpectMsgBox(TextMatch::Any(),
                         TextMatch::Contains("The IPIC data input workbook for " + Trim(g.PeriodName.Get(g.PeriodsClosed + 1)) +
                                             " could not be read: " + InCompany(c.file)),
                         vbOK);
    dialogs.ExpectOpenFile(kDataInputDialogTitleNotFound, InCompany("good.xlsx"));
    EXPECT_TRUE(OpenMenuTarget(MenuTarget::IpicDataInput)) << c.name;
    frmIpicData* screen = Forms::Find<frmIpicData>();
    ASSERT_NE(screen, nullptr) << c.name;
    // TITLE is in good.xlsx alone, so finding it shows that the grid came from the second pick.
    EXPECT_EQ(screen->Grid().TextRC(1, 1), "TITLE") << c.name;
    // Without the unload, the next case's Find could return this screen.
    Forms::Unload<frmIpicData>();
  }
}

TEST_F(BadInputTest, TooManyRowsOnAnySheetIsRefused) {
  for (int bigSheet : {0, 1}) {
    const String path = InCompany("big.xlsx");
    lxw_workbook* wb = workbook_new(path.c_str());
    for (int s = 0; s < 2; ++s) {
      lxw_worksheet* ws = workbook_add_worksheet(wb, s == 0 ? "First" : "Second");
      worksheet_write_string(ws, 0, 0, "head", nullptr);
      // Rows count from 0 here, so index 65536 is one past the limit. The sheet has just two
      // filled cells: the last used row matters, not how many are filled.
      if (s == bigSheet) worksheet_write_number(ws, 65536, 1, 2, nullptr);  // row 65,537
    }
    // libxlsxwriter writes the file on close and frees the workbook, so wb must not be used
    // afterwards.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    g.LastIpicDataFile() = path;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(),
                         "More than 65,536 rows in Excel workbook.  Please summarize to less than 65,536 rows or select "
                         "another DIS.",
                         vbOK);
    EXPECT_TRUE(OpenMenuTarget(MenuTarget::IpicDataInput));
    frmIpicData* screen = Forms::Find<frmIpicData>();
    ASSERT_NE(screen, nullptr) << bigSheet;  // the screen stays open, its grid empty
    EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::LeftEmpty);
    EXPECT_EQ(screen->Grid().NumSheets(), 2);
    // Both sheets have "head" in A1, so an empty cell shows that no text was kept from the first
    // sheet, even when the second is the big one.
    EXPECT_EQ(screen->Grid().TextRC(1, 1), "");
    Forms::Unload<frmIpicData>();
  }
}

}  // namespace
}  // namespace tw
