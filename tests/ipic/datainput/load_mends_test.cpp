// The load's sound behaviour where the old one was faulty: the data input dialog offers the
// three Excel types together; a workbook chosen in the dialog that cannot be read is
// reported; a cancelled projection dialog is quiet; a projection workbook without a
// "Report 23" sheet is named in a message.
#include <gtest/gtest.h>

#include "datainput_test_support.h"
#include "ipic/datainput/frmIpicData.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/gridio/workbook_io.h"
#include "shell/logic/menu_targets.h"

namespace tw {
namespace {

using testing_datainput::DataInputTest;

class LoadMendsTest : public DataInputTest {
 protected:
  void SetUp() override {
    DataInputTest::SetUp();
    RegisterIpicDataInputScreens();
  }
};

TEST_F(LoadMendsTest, DataInputDialogOffersTheExcelTypesTogether) {
  g.HoldIpicButton = 2;
  g.DISDontAutoLoadOption = 2;
  ScriptedDialogs dialogs;
  dialogs.ExpectOpenFileCancel(kDataInputDialogTitle);
  OpenMenuTarget(MenuTarget::IpicDataInput);
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  const std::vector<FileFilter>& filters = dialogs.Shown()[0].fileRequest.filters;
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].pattern, "*.xls;*.xlsx;*.xlsm");
  EXPECT_EQ(filters[1].pattern, "*.*");
}

TEST_F(LoadMendsTest, UnreadableWorkbookChosenInTheDialogIsReported) {
  WriteText(InCompany("bad.xls"), "no workbook");
  g.HoldIpicButton = 2;
  g.DISDontAutoLoadOption = 2;
  ScriptedDialogs dialogs;
  dialogs.ExpectOpenFile(kDataInputDialogTitle, InCompany("bad.xls"));
  dialogs.ExpectMsgBox(TextMatch::Any(), "Error Form Load = Invalid file.", vbOK);
  dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("The EXCEL DIS file is open or invalid"), vbOK);
  OpenMenuTarget(MenuTarget::IpicDataInput);
  EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
}

TEST_F(LoadMendsTest, ProjectionDialogCancelIsQuietAndAWorkbookWithoutReport23IsNamed) {
  g.HoldIpicButton = 4;
  g.Use23ForProj = 1;
  g.DISDontAutoLoadOption = 1;
  g.LastIpicDataFile() = InCompany("old.xls");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFileCancel(kProjectionDialogTitle);
    OpenMenuTarget(MenuTarget::IpicDataInput);
    EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
  }
  WorkbookGrid book;
  book.SetSheetName(1, "Report 24");
  WriteWorkbook(book, InCompany("IPICRpts122022.xlp"));
  ScriptedDialogs dialogs;
  dialogs.ExpectOpenFile(kProjectionDialogTitle, InCompany("IPICRpts122022.xlp"));
  dialogs.ExpectMsgBox("NO REPORT 23 SHEET", TextMatch::Contains(InCompany("IPICRpts122022.xlp")), vbOK);
  OpenMenuTarget(MenuTarget::IpicDataInput);
  frmIpicData* screen = Forms::Find<frmIpicData>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::LeftEmpty);
}

}  // namespace
}  // namespace tw
