// The small commands of the IPIC data input screen: the year spinner, the 10% box, the
// sheet change, Save File and the Excel save's name.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/state/shared_state.h"
#include "datainput_test_support.h"
#include "ipic/datainput/logic/screen_commands.h"
#include "platform/basic/scripted_dialogs.h"

namespace tw {
namespace {

using testing_datainput::DataInputTest;

class ScreenCommandsTest : public DataInputTest {};

// The period of the sheet stands in any of A2 to D2 (the sample workbooks: "For period
// ended:" in A2, the date in C2); the first cell with a year from 1940 on is changed, and
// the sheet then holds a change no file holds.
TEST_F(ScreenCommandsTest, YearSpinner) {
  struct Case {
    std::vector<String> row2;  // A2 to D2
    bool up;
    std::vector<String> after;
    bool changed;
  };
  const String caption = "For period ended:";
  const std::vector<Case> cases = {
      {{"12/31/2023", "", "", ""}, false, {"12/31/2022", "", "", ""}, true},
      {{"12/31/2023", "", "", ""}, true, {"12/31/2024", "", "", ""}, true},
      {{"12/31/1941", "", "", ""}, false, {"12/31/1940", "", "", ""}, true},
      {{"12/31/1940", "", "", ""}, false, {"12/31/1940", "", "", ""}, false},  // kept as it is: 1940 stays
      {{"12/31/1940", "", "", ""}, true, {"12/31/1940", "", "", ""}, false},
      {{caption, "6/30/2020", "", ""}, true, {caption, "6/30/2021", "", ""}, true},
      {{caption, "", "12/31/2016", ""}, false, {caption, "", "12/31/2015", ""}, true},
      {{caption, "", "1/31/2017", ""}, true, {caption, "", "1/31/2018", ""}, true},
      {{"Period", "ended", "", "12/31/2016"}, true, {"Period", "ended", "", "12/31/2017"}, true},
      {{caption, "", "", ""}, true, {caption, "", "", ""}, false},
  };
  for (const Case& c : cases) {
    WorkbookGrid grid;
    for (Long col = 1; col <= 4; ++col)
      if (!c.row2[static_cast<size_t>(col - 1)].empty()) grid.SetTextRC(2, col, c.row2[static_cast<size_t>(col - 1)]);
    EXPECT_EQ(ChangeSheetYear(grid, c.up), c.changed) << c.row2[0] << " " << c.row2[2];
    for (Long col = 1; col <= 4; ++col)
      EXPECT_EQ(grid.TextRC(2, col), c.after[static_cast<size_t>(col - 1)]) << c.row2[0] << " column " << col;
    EXPECT_EQ(grid.Modified(), c.changed);
  }
}

TEST_F(ScreenCommandsTest, TenPercentBox) {
  struct Case {
    String typed;
    bool stored;
  };
  const std::vector<Case> cases = {{"1500000", true}, {"1,500,000", false}, {"1", false}, {"", false}, {"2,000,000.60", true}};
  g.TenPercentTestTotal().clear();
  for (const Case& c : cases) {
    std::filesystem::remove(InCompany("ipicinfw.dat"));
    EXPECT_EQ(TenPercentTotalChanged(c.typed) == TenPercentTotalEntry::Stored, c.stored) << c.typed;
    EXPECT_EQ(FileThere(InCompany("ipicinfw.dat")), c.stored) << c.typed;
  }
  EXPECT_EQ(g.TenPercentTestTotal(), "2,000,001");
  g.TenPercentTestTotal().clear();
  ASSERT_EQ(TenPercentTotalChanged("1,500,000"), TenPercentTotalEntry::Stored);
  EXPECT_EQ(g.TenPercentTestTotal(), "1,500,000");
  // A text that is no amount (one being typed, too) is never read as another ("1e6" as 16):
  // the setting and the file stay as they are, for the Start to name it.
  for (const char* typed : {"1e", "1e6", "12-5", "(5)x"}) {
    std::filesystem::remove(InCompany("ipicinfw.dat"));
    EXPECT_EQ(TenPercentTotalChanged(typed), TenPercentTotalEntry::Kept) << typed;
    EXPECT_FALSE(FileThere(InCompany("ipicinfw.dat"))) << typed;
    EXPECT_EQ(g.TenPercentTestTotal(), "1,500,000") << typed;
  }
  // A total whose save is refused (the company changed, a screen kept) is not the company's:
  // the setting keeps the total it had, for the Start and every later write of the settings.
  ASSERT_EQ(TenPercentTotalChanged("1,500,000"), TenPercentTotalEntry::Kept);
  int asked = 0;
  EXPECT_EQ(TenPercentTotalChanged("7,000,000",
                                   [&asked](const String&, const std::function<bool()>&) {
                                     ++asked;
                                     return false;
                                   }),
            TenPercentTotalEntry::Refused);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(g.TenPercentTestTotal(), "1,500,000");
  EXPECT_FALSE(FileThere(InCompany("ipicinfw.dat")));
  // So the next total typed is judged against the one kept, and saved.
  EXPECT_EQ(TenPercentTotalChanged("7,000,000"), TenPercentTotalEntry::Stored);
  EXPECT_EQ(g.TenPercentTestTotal(), "7,000,000");
}

// The total the setting holds typed again writes nothing, but is checked as an entry: with the
// company's files changed since the screen loaded them it is refused (the setting as it was);
// a text that is no total is not checked at all.
TEST_F(ScreenCommandsTest, TenPercentBoxHoldingTheSettingsTotalIsChecked) {
  struct Case {
    String typed;
    bool asLoaded;
    int checks;
    TenPercentTotalEntry entry;
  };
  const std::vector<Case> cases = {{"7,000,000", true, 1, TenPercentTotalEntry::Kept},
                                   {"7000000", false, 1, TenPercentTotalEntry::Refused},
                                   {"7,000,00x", false, 0, TenPercentTotalEntry::Kept},
                                   {"", false, 0, TenPercentTotalEntry::Kept}};
  for (const Case& c : cases) {
    g.TenPercentTestTotal() = "7,000,000";
    std::filesystem::remove(InCompany("ipicinfw.dat"));
    int checks = 0, writes = 0;
    EXPECT_EQ(TenPercentTotalChanged(
                  c.typed,
                  [&writes](const String&, const std::function<bool()>& write) {
                    ++writes;
                    return write();
                  },
                  [&checks, &c] {
                    ++checks;
                    return c.asLoaded;
                  }),
              c.entry)
        << c.typed;
    EXPECT_EQ(checks, c.checks) << c.typed;
    EXPECT_EQ(writes, 0) << c.typed;
    EXPECT_FALSE(FileThere(InCompany("ipicinfw.dat"))) << c.typed;
    EXPECT_EQ(g.TenPercentTestTotal(), "7,000,000") << c.typed;
  }
}

TEST_F(ScreenCommandsTest, SheetChangeTakesTheDataSheet) {
  WorkbookGrid grid;
  grid.SetNumSheets(3);
  grid.SetSheetName(2, "Second");
  grid.SetSheet(2);
  grid.SetTextRC(6, 1, "Category Number");
  g.InputSheetNumber = 1;
  g.IpicDataSheetName().clear();
  EXPECT_TRUE(DataSheetChanged(grid));
  EXPECT_EQ(g.IpicDataSheetName(), "Second");
  EXPECT_EQ(g.InputSheetNumber, 2);
  grid.SetSheet(3);
  EXPECT_FALSE(DataSheetChanged(grid));
  EXPECT_EQ(g.IpicDataSheetName(), "Second");
  EXPECT_EQ(g.InputSheetNumber, 3);
  g.InputSheetNumber = 0;  // switched off
  grid.SetSheet(2);
  EXPECT_FALSE(DataSheetChanged(grid));
  EXPECT_EQ(g.InputSheetNumber, 0);
}

TEST_F(ScreenCommandsTest, TieButtonTakesTheActiveCell) {
  WorkbookGrid grid;
  grid.SetTextRC(24, 1, "GRAND TOTAL");
  grid.SetNumberRC(24, 3, 2195800);
  grid.SetNumberRC(25, 3, -5);
  struct Case {
    Long row, col;
    Double total;
  };
  for (const Case& c : std::vector<Case>{{24, 3, 2195800}, {24, 1, 0}, {25, 3, 0}}) {
    g.InputGrandTotal = 7;
    grid.SetSelection(c.row, c.col, c.row, c.col);
    TieButtonGrandTotal(grid);
    EXPECT_EQ(g.InputGrandTotal, c.total) << c.row << "," << c.col;
  }
}

TEST_F(ScreenCommandsTest, SaveFileAndSaveName) {
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("CANNOT SAVE FILE FROM Tarnwick SOFTWARE!",
                       TextMatch::Exactly("Excel input files must be created and edited using the Excel program. The "
                                          "Tarnwick software will only read Excel files."),
                       vbOK);
  ShowCannotSaveFile();
  g.ReportFilePrefix = "ABC";
  EXPECT_EQ(DataInputSaveName(), "ABCIPICDataInput.xlsx");
}

}  // namespace
}  // namespace tw
