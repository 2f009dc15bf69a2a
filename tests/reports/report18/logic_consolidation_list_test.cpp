// The saved lists of company folders: where the list file is found, the validation of a
// sheet's rows against the folders on disk, and the print settings of a list.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18/logic/consolidation_list.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

class ConsolidationListTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetSharedState(); }
  String Company(const std::string& name, const std::string& setup) {
    dir.Write(name + "/coinfow.dat", setup);
    return dir.path() + "/" + name;
  }
  testing::TempDir dir;
  WorkbookGrid grid;
};

TEST_F(ConsolidationListTest, EachRowGetsItsVerdictAndOnlyGoodFoldersAreListed) {
  const String alpha = Company("alpha", "File named C:\\alpha\\coinfow.dat containing company setup data\r\n"
                                        "Company name:Alpha Inc\r\nPeriod name for last period closed:12/31/2022\r\n");
  Company("beta", "Company name:Beta Co\r\nLAST FISCAL YEAR: 2021\r\n");
  Company("gamma", "Company name:Gamma\r\n");
  Company("delta", "Company name:Delta\r\nPeriod name for last period closed:DEC\r\n");
  // The setup file's first line is its title: the period is read from the lines after it.
  Company("eps", "File named coinfow.dat\r\nPeriod name for last period closed:12/31/2020\r\n");
  // Setup files the setup reader refuses are not companies, however well their name reads.
  Company("zeta", std::string("Company name:Zeta\r\nPeriod name for last period closed:2020\r\n\0\r\n", 63));
  Company("eta", "Company name:Eta\r\nNumber of LIFO periods closed:two\r\nPeriod name for last period closed:2020\r\n");
  std::filesystem::create_directories(dir.path() + "/empty");

  struct Row {
    String typed;
    String name;    // column 2 afterwards
    String period;  // column 3 afterwards
  };
  const std::vector<Row> rows{
      {"  " + alpha + "\\  ", "ALPHA INC", "12/31/2022"},
      {dir.path() + "/missing", kConsolListNotAPath, ""},
      {dir.path() + "/empty", kConsolListNoData, ""},
      {dir.path() + "\\beta", "BETA CO", "2021"},
      {dir.path() + "/gamma", "GAMMA", ""},
      {dir.path() + "/delta", "DELTA", ""},
      {dir.path() + "/eps", kConsolListNoName, "12/31/2020"},
      {"", "", ""},
      {dir.path() + "/ALPHA/", kConsolListDuplicate, ""},
      {dir.path() + "/zeta", kConsolListUnreadable, ""},
      {dir.path() + "/eta", kConsolListUnreadable, ""},
  };
  FormatConsolListSheet(grid, true);
  for (size_t i = 0; i < rows.size(); ++i) grid.SetTextRC(static_cast<Long>(i + 1), 1, rows[i].typed);
  grid.SetTextRC(2, 3, "12/31/1999");  // an old verdict is not kept

  const ConsolListCheck check = ValidateConsolList(grid, String());
  for (size_t i = 0; i < rows.size(); ++i) {
    const Long r = static_cast<Long>(i + 1);
    EXPECT_EQ(grid.TextRC(r, 2), rows[i].name) << r;
    EXPECT_EQ(grid.TextRC(r, 3), rows[i].period) << r;
  }
  EXPECT_EQ(check.accepted, 2);
  EXPECT_EQ(ConsolListCount(), 2);
  // Every other row that is not blank is left out of the report by name, with why.
  std::vector<Long> leftOut;
  for (const ConsolListLeftOut& l : check.leftOut) leftOut.push_back(l.row);
  EXPECT_EQ(leftOut, (std::vector<Long>{2, 3, 5, 6, 7, 9, 10, 11}));
  const String asked = ConsolListLeftOutMessage(check);
  for (const String& part : {"Row 7 (" + dir.path() + "/eps): " + kConsolListNoName,
                             "Row 5 (" + dir.path() + "/gamma): the company has no closed period",
                             "Row 2 (" + dir.path() + "/missing): " + kConsolListNotAPath, String("Cancel")})
    EXPECT_NE(asked.find(part), String::npos) << part << "\n" << asked;
  EXPECT_EQ(g.ConsolCompanyPaths(0), alpha + "\\");
  EXPECT_EQ(g.ConsolCompanyPaths(1), dir.path() + "/beta\\");
  Long row = 0, col = 0;
  grid.ReadActiveCell(row, col);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(grid.MaxRow(), kConsolListRows);
  EXPECT_EQ(grid.ColHeadingText(1), "Paths Containing Companies'\r\nData to Consolidate");
}

TEST_F(ConsolidationListTest, MoreThanTheListHoldsIsMarkedNotUsed) {
  FormatConsolListSheet(grid, true);
  for (int i = 0; i < 203; ++i) {
    const String folder = Company("co" + std::to_string(i), "Company name:C\r\nPeriod name for last period closed:2020\r\n");
    grid.SetTextRC(i + 1, 1, folder);
  }
  const ConsolListCheck check = ValidateConsolList(grid, String());
  EXPECT_EQ(check.accepted, 201);
  EXPECT_EQ(check.beyond, 2);
  EXPECT_EQ(grid.TextRC(203, 2), kConsolListBeyond);
  EXPECT_EQ(grid.MaxRow(), 203);  // the sheet grew with the rows typed, never shrinks
}

TEST_F(ConsolidationListTest, TheListFileIsSoughtInItsOrderAndSavedBesideIt) {
  g.HoldSysInfoData = dir.path() + "/data";
  g.HoldSysInfoProg = dir.path() + "/prog";
  std::filesystem::create_directories(g.HoldSysInfoData);
  std::filesystem::create_directories(g.HoldSysInfoProg);
  EXPECT_EQ(FindConsolidationListFile(), "");
  EXPECT_EQ(ConsolidationListSaveTarget(), g.HoldSysInfoProg + "\\conslist.xlp");

  dir.Write("prog/conslist.xls", "x");
  EXPECT_EQ(FindConsolidationListFile(), g.HoldSysInfoProg + "\\conslist.xls");
  dir.Write("data/conslist.xls", "x");
  EXPECT_EQ(FindConsolidationListFile(), g.HoldSysInfoData + "\\conslist.xls");
  dir.Write("prog/conslist.xlp", "x");
  EXPECT_EQ(FindConsolidationListFile(), g.HoldSysInfoProg + "\\conslist.xlp");
  dir.Write("data/conslist.xlp", "x");
  EXPECT_EQ(FindConsolidationListFile(), g.HoldSysInfoData + "\\conslist.xlp");

  g.ConsolidationListPath = g.HoldSysInfoData + "\\conslist.xls";
  EXPECT_EQ(ConsolidationListSaveTarget(), g.HoldSysInfoData + "\\conslist.xlp");
}

// A relative row names a company folder of the data folder, never of the current directory
// (which here holds another company under the same name); without a known data folder a
// relative row is not a valid path. An absolute row stands as it is. A relative row that
// finds no company names the folder it looked in.
TEST_F(ConsolidationListTest, RelativeRowsAreFoldersOfTheDataFolderNeverOfTheCurrentDirectory) {
  const std::string period = "Period name for last period closed:12/31/2022\r\n";
  Company("data/Alpha", "Company name:Listed Alpha\r\n" + period);
  Company("data/Clients/Gamma", "Company name:Gamma\r\n" + period);
  Company("cwd/alpha", "Company name:Other Alpha\r\n" + period);
  Company("beta", "Company name:Beta\r\n" + period);
  const tw::test_support::ScopedDialogsAndFolder restore;
  std::filesystem::current_path(dir / "cwd");
  const String data = dir / "data";
  struct Case {
    String dataFolder;
    String typed;
    String name;    // column 2 afterwards
    String folder;  // the folder listed ("" when none)
  };
  const std::vector<Case> cases{
      {data, "alpha", "LISTED ALPHA", dir / "data/Alpha\\"},
      {data, "ALPHA\\", "LISTED ALPHA", dir / "data/Alpha\\"},
      {data, ".\\alpha", "LISTED ALPHA", dir / "data/Alpha\\"},
      {data, "clients\\GAMMA", "GAMMA", dir / "data/Clients/Gamma\\"},
      {data, "..\\beta", "BETA", dir / "beta\\"},
      {data + "/", "../beta/", "BETA", dir / "beta\\"},
      {data, dir / "cwd/alpha", "OTHER ALPHA", dir / "cwd/alpha\\"},
      {data, "missing", kConsolListNotAPath + String(" (looked for ") + data + "/missing)", ""},
      {data, ".", kConsolListNoData + String(" (looked in ") + data + ")", ""},
      {data, dir / "missing", kConsolListNotAPath, ""},
      {"", "alpha", kConsolListNotAPath + String(" (no data folder is known to look in)"), ""},
      {"", dir / "beta", "BETA", dir / "beta\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataFolder + " | " + c.typed);
    WorkbookGrid sheet;
    FormatConsolListSheet(sheet, true);
    sheet.SetTextRC(1, 1, c.typed);
    const ConsolListCheck check = ValidateConsolList(sheet, c.dataFolder);
    EXPECT_EQ(sheet.TextRC(1, 1), c.typed);  // the row keeps what it stores
    EXPECT_EQ(sheet.TextRC(1, 2), c.name);
    EXPECT_EQ(check.accepted, c.folder.empty() ? 0 : 1);
    EXPECT_EQ(g.ConsolCompanyPaths(0), c.folder);
  }
}

// Relative rows are taken from the data folder the company list shows (a relative one from
// the program folder), whichever folder holds the list; with neither known there is no such
// folder. The list itself is saved where it was found, else in the program folder, never at
// the root.
TEST_F(ConsolidationListTest, TheDataFolderTakesRelativeRowsAndTheListIsNeverSavedAtTheRoot) {
  g.HoldSysInfoData = dir.path() + "/data";
  std::filesystem::create_directories(g.HoldSysInfoData);
  for (const char* unknown : {"", "  "}) {
    g.HoldSysInfoProg = unknown;
    EXPECT_EQ(ConsolidationListSaveTarget(), "");
    EXPECT_EQ(ConsolListDataFolder(), g.HoldSysInfoData);
  }
  dir.Write("data/conslist.xls", "x");
  g.ConsolidationListPath = FindConsolidationListFile();
  EXPECT_EQ(ConsolidationListSaveTarget(), g.HoldSysInfoData + "\\conslist.xlp");

  ResetSharedState();
  g.HoldSysInfoProg = dir.path() + "/prog";
  g.HoldSysInfoData = dir.path() + "/data";
  EXPECT_EQ(ConsolidationListSaveTarget(), g.HoldSysInfoProg + "\\conslist.xlp");
  EXPECT_EQ(ConsolListDataFolder(), g.HoldSysInfoData);
  g.HoldSysInfoData = "clients";
  EXPECT_EQ(ConsolListDataFolder(), JoinPath(g.HoldSysInfoProg, "clients"));
  g.HoldSysInfoProg = "";
  EXPECT_EQ(ConsolListDataFolder(), "");
  g.HoldSysInfoData = " ";
  EXPECT_EQ(ConsolListDataFolder(), "");
}

TEST_F(ConsolidationListTest, PrintSettingsOfAList) {
  FormatConsolListSheet(grid, true);
  grid.SetSheetName(1, "West");
  grid.SetTextRC(1, 1, "a");
  grid.SetTextRC(7, 1, "b");
  g.ReportFilePrefix = "P-";
  PrepareConsolListPrint(grid);
  EXPECT_EQ(grid.PrintJobName(), "P-ReportConList");
  EXPECT_EQ(UCase(grid.PrintRangeText()), "A1:C7");
  EXPECT_EQ(grid.PageFooterText(),
            "Listing of Tarnwick company data paths to use for consolidated reports\r\nContained in Sheet named West");
  EXPECT_FALSE(grid.LandscapePages());
  EXPECT_DOUBLE_EQ(grid.PageMarginTop(), 0.75);
}

}  // namespace
}  // namespace tw
