// The index history workbooks without windows: the category lists, the years and months
// looked at, the values and their rounding, the sheet's layout, the save, the failures of a
// build and the yields while it reads; and the fuzz entry over its stored corpus.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "controls/brdialog/file_dialog.h"
#include "core/files/company_transaction.h"
#include "core/files/look_only.h"
#include "ipic/menu/logic/index_history.h"
#include "ipic/menu/logic/pool_numbers.h"
#include "platform/fs/fs.h"
#include "platform/grid/workbook_grid.h"
#include "poolhistory_test_support.h"
#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_history.h"
#include "tests/support/user_home.h"

namespace tw {
namespace {

using test_support::MonthLabels;
using test_support::PadTo;
using test_support::PoolHistoryTest;
using test_support::SampleCpiIndex;
using test_support::SamplePpiIndex;
using test_support::SampleRow;

std::vector<String> Lines(const std::string& text) { return SplitLines(text); }

// One value for all twelve months, so an expected cell depends on the year and the category and
// not on the month column.
std::vector<std::string> Twelve(const std::string& v) { return std::vector<std::string>(12, v); }

std::string PpiList(bool wide) {
  const std::size_t w = wide ? 12 : 8;
  return "PPI COMMODITY CATEGORIES\r\n" + std::string(wide ? "COMMCODE____ COMMODITY NAME" : "COMMCODE COMMODITY NAME") +
         "\r\n" + PadTo("01", w) + " Farm products\r\n" + PadTo("0111", w) + " Fresh fruits\r\n" +
         PadTo("0111", w) + " Fresh fruits (repeated)\r\n" + "   " + PadTo("011102", w) + " Other fruits\r\n" +
         PadTo("AB", w) + " Not a category\r\n" + PadTo("02", w) + "\r\n" +
         "DISCONTINUED PPI CATEGORIES (OLD / DATE / NEW)\r\n" + PadTo("0222", w) + " 1/2010  02\r\n";
}

// Rows above the NEW CPI INDEX line are left out whatever their number, so 150 is no category
// here. Below it a row counts only when its number is above 100: 100 is dropped, 101 is kept. Row
// 107 has no name and is still a category.
std::string CpiList() {
  // The number takes 4 characters and the code 37, so the name starts at the 42nd character; a
  // change of these widths moves the fields the reader looks for.
  const auto row = [](const std::string& n, const std::string& code, const std::string& name) {
    return PadTo(n, 4) + PadTo(code, 37) + name + "\r\n";
  };
  return "CPI CATEGORIES\r\nROW CODE\r\n" + row("12", "SEFA", "Old cereals") + row("150", "SEOLD", "Before the marker") +
         "NEW CPI INDEX - CATEGORIES\r\n" + row("101", "SAF", "FOOD & BEVERAGES") + row("100", "SKIP", "Not above 100") +
         row("106", "SEFA01", "Flour") + row("107", "SEFA02", "");
}

// GoogleTest makes a new fixture object for each test, so every test starts with an empty grid_.
// The test of failed builds depends on this when it expects no used row at the end.
class IndexHistoryTest : public PoolHistoryTest {
 protected:
  // The PPI fixture: 2005 (before the years looked at), 2006, 2008 and January to March 2009.
  void PutPpiYears() {
    PutBls("catname.ppi", PpiList(true));
    // The category "01" is on the list, so only the year keeps this 50.0 out: if 2005 were read,
    // the periods would start at Jan2005 and every month column would move by twelve.
    PutBls("indx2005.ppi", SamplePpiIndex(2005, 12, {{"01", Twelve("50.0")}}));
    std::vector<std::string> farm = Twelve("98.76");
    // February "0" and March "abc" are the two kinds of value that must leave an empty cell
    // instead of a zero.
    farm[1] = "0";
    farm[2] = "abc";
    // "99" is not on the category list, so its values have no row to go to. 101.04 rounds down to
    // 101.0, while 98.76 rounds up to 98.8.
    PutBls("indx2006.ppi", SamplePpiIndex(2006, 12, {{"01", farm}, {"0111", Twelve("101.04")}, {"99", Twelve("7")}}));
    // No file is written for 2007: the gap must still take twelve empty columns, or the columns of
    // 2008 would stand under the wrong year.
    PutBls("indx2008.ppi", SamplePpiIndex(2008, 12, {{"011102", Twelve("110.25")}}));
    PutBls("indx2009.ppi", SamplePpiIndex(2009, 3, {{"01", {"120.1", "120.2", "120.3"}}}));
    // The first year looked at is 19 before this one: 2025 gives 2006 here, and 2016 gives 1997 in
    // the CPI test.
    g.PriorCalendarYear = "2025";
    g.PpiHistoryState = 2;
  }
  WorkbookGrid grid_;
};

TEST_F(IndexHistoryTest, CategoryLists) {
  const struct {
    const char* name;
    std::string text;
    IndexHistoryType type;
    Integer width;
    std::vector<std::pair<String, String>> categories;
  } cases[] = {
      {"PPI, 12-character codes", PpiList(true), IndexHistoryType::Ppi, 12,
       {{"01", "Farm products"}, {"0111", "Fresh fruits"}, {"0111", "Fresh fruits (repeated)"},
        {"011102", "Other fruits"}, {"02", ""}}},
      {"PPI, 8-character codes", PpiList(false), IndexHistoryType::Ppi, 8,
       {{"01", "Farm products"}, {"0111", "Fresh fruits"}, {"0111", "Fresh fruits (repeated)"},
        {"011102", "Other fruits"}, {"02", ""}}},
      {"CPI from the NEW CPI INDEX line", CpiList(), IndexHistoryType::Cpi, 8,
       {{"SAF", "FOOD & BEVERAGES"}, {"SEFA01", "Flour"}, {"SEFA02", ""}}},
      {"no line 2", "PPI COMMODITY CATEGORIES\r\n", IndexHistoryType::Ppi, 8, {}},
      {"empty", "", IndexHistoryType::Cpi, 8, {}},
      {"short lines, LF only", "T\nCOMMCODE____\n01\n1\n", IndexHistoryType::Ppi, 12, {{"01", ""}, {"1", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryCategoryList list = ReadHistoryCategories(Lines(c.text), c.type);
    EXPECT_EQ(list.codeWidth, c.width);
    // The sizes must agree before the loop, which indexes the list read by the positions of the
    // expected one.
    ASSERT_EQ(list.categories.size(), c.categories.size());
    for (std::size_t i = 0; i < c.categories.size(); ++i) {
      EXPECT_EQ(list.categories[i].code, c.categories[i].first) << i;
      EXPECT_EQ(list.categories[i].name, c.categories[i].second) << i;
    }
  }
}

TEST_F(IndexHistoryTest, ValueRounding) {
  // Halves go up, and by the decimal value: 1.15 is held in binary as slightly less than 1.15 and
  // must still give 1.2, and 2.0005 to three decimals gives 2.001 where rounding half to even
  // would give 2.000. Without the flag one decimal is kept, so 123.4567 gives 123.5; with it,
  // 123.457.
  const struct {
    double value;
    bool three;
    double kept;
  } cases[] = {{98.76, false, 98.8}, {123.4567, true, 123.457}, {123.4567, false, 123.5}, {98.75, false, 98.8},
               {1.15, false, 1.2},   {100.0, false, 100.0},     {0.0004, true, 0.0},      {2.0005, true, 2.001}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(HistoryCellValue(c.value, c.three), c.kept) << c.value;
}

TEST_F(IndexHistoryTest, PpiHistoryOfTheYearsOnFile) {
  PutPpiYears();
  const IndexHistoryBuild build = BuildIndexHistory(grid_, IndexHistoryType::Ppi);
  ASSERT_TRUE(build.built);
  EXPECT_TRUE(build.anyValue);
  EXPECT_EQ(g.HistoryFilesFolder, g.HoldSysInfoProg + "\\bls\\");
  EXPECT_EQ(g.CodeWidth, 12);
  EXPECT_EQ(grid_.TextRC(1, 1), "PPI TABLE 9 PRELIMINARY INDEX HISTORY");
  // The periods run from the first to the last month that has data: the years looked at begin at
  // 2006, and the 2009 file stops at March, so the last year is not filled up to December.
  EXPECT_EQ(grid_.TextRC(2, 1), "Jan2006 through Mar2009");
  EXPECT_EQ(build.periods, "Jan2006 through Mar2009");
  // Headings and the month columns: 2006, 2007 without a file, 2008, then January to March.
  EXPECT_EQ(grid_.TextRC(3, 1), "CATEGORY");
  EXPECT_EQ(grid_.TextRC(4, 1), "NUMBER");
  EXPECT_EQ(grid_.TextRC(3, 2), "CATEGORY");
  EXPECT_EQ(grid_.TextRC(4, 2), "NAME");
  // Two columns for code and name, three full years of twelve months, then three months of 2009:
  // 41. A month's column is 3 + 12 * (year - 2006) + (month - 1), so Jan 2007 is 15, Jan 2008 is
  // 27 and Mar 2009 is 41.
  EXPECT_EQ(grid_.MaxCol(), 2 + 36 + 3);
  // Four heading rows and the five categories of PpiList; the first category is in row 5.
  // Categories without a value in any year, such as "02" in row 9, keep their row.
  EXPECT_EQ(grid_.MaxRow(), 4 + 5);
  EXPECT_EQ(grid_.TextRC(3, 3), "Jan");
  EXPECT_EQ(grid_.TextRC(4, 3), "2006");
  EXPECT_EQ(grid_.TextRC(3, 15), "Jan");
  EXPECT_EQ(grid_.TextRC(4, 15), "2007");
  EXPECT_EQ(grid_.TextRC(3, 41), "Mar");
  EXPECT_EQ(grid_.TextRC(4, 41), "2009");
  EXPECT_EQ(grid_.ColWidth(1), 2800);
  EXPECT_EQ(grid_.ColWidth(2), 11000);
  EXPECT_EQ(grid_.ColWidth(3), 1500);
  EXPECT_EQ(grid_.ColWidth(41), 1500);
  // Rows in list order; the repeated code's second row stays empty.
  EXPECT_EQ(grid_.TextRC(5, 1), "01");
  EXPECT_EQ(grid_.TextRC(5, 2), "Farm products");
  EXPECT_DOUBLE_EQ(grid_.NumberRC(5, 3), 98.8);
  EXPECT_EQ(grid_.CellTypeRC(5, 4), GridCellType::kEmpty);  // 0
  EXPECT_EQ(grid_.CellTypeRC(5, 5), GridCellType::kEmpty);  // "abc"
  EXPECT_DOUBLE_EQ(grid_.NumberRC(6, 3), 101.0);
  // The values of "0111" went to its first row, 6. Row 7 has the same code but gets only its name,
  // so a lookup by code has to stop at the first match.
  EXPECT_EQ(grid_.CellTypeRC(7, 3), GridCellType::kEmpty);
  EXPECT_EQ(grid_.TextRC(7, 2), "Fresh fruits (repeated)");
  EXPECT_EQ(grid_.CellTypeRC(5, 15), GridCellType::kEmpty);  // 2007: no file
  // 110.25 is exact in binary, so this shows the half going up: rounding half to even would give
  // 110.2.
  EXPECT_DOUBLE_EQ(grid_.NumberRC(8, 27), 110.3);              // 011102, Jan 2008
  EXPECT_DOUBLE_EQ(grid_.NumberRC(5, 41), 120.3);
  EXPECT_EQ(grid_.TextRC(8, 27), "110.3");
  EXPECT_EQ(grid_.CellStyle(3, 3).number_format, "###.0##");
  // The last cell of the sheet has no value and still has the format: it covers the whole block of
  // months from the headings in row 3 down, not just the cells with numbers. The name column stays
  // outside it.
  EXPECT_EQ(grid_.CellStyle(9, 41).number_format, "###.0##");
  EXPECT_NE(grid_.CellStyle(5, 2).number_format, "###.0##");
}

TEST_F(IndexHistoryTest, CpiHistoryFromTwoDigitYearsToThreeDecimals) {
  PutBls("catname.cpi", CpiList());
  // The first list of rows is the old series and the second the new one. A two-digit file name
  // stands for 1998, and as 1997 has no file the history begins at Jan1998 and not at the first
  // year looked at.
  PutBls("indx98.cpi", SampleCpiIndex(1998, 12, {{"SEFA01", Twelve("99.25")}}, {{"SAF", Twelve("101.25")}}));
  // SAF is in both series with different values, so the cells show which one wins: January takes
  // the new 123.4567, and February falls back to the old 1.0 because the new value is 0.
  PutBls("indx2007.cpi", SampleCpiIndex(2007, 2, {{"SAF", {"1.0", "1.0"}}}, {{"SAF", {"123.4567", "0"}}}));
  g.PriorCalendarYear = "2016";  // the years from 1997 on
  const IndexHistoryBuild build = BuildIndexHistory(grid_, IndexHistoryType::Cpi);
  ASSERT_TRUE(build.built);
  EXPECT_EQ(grid_.TextRC(1, 1), "CPI TABLE 3 INDEX HISTORY");
  EXPECT_EQ(grid_.TextRC(2, 1), "Jan1998 through Feb2007");
  // The nine years 1998 to 2006 take 108 columns after the two of code and name, so Jan 2007 is
  // column 111. From there on values have three decimals and the columns are wider, 2000 instead
  // of 1500.
  const Long jan2007 = 3 + 9 * 12;
  EXPECT_EQ(grid_.MaxCol(), jan2007 + 1);
  EXPECT_DOUBLE_EQ(grid_.NumberRC(5, 3), 101.3);          // SAF, new series of 1998, one decimal
  EXPECT_DOUBLE_EQ(grid_.NumberRC(6, 3), 99.3);           // SEFA01, only in the old series
  EXPECT_DOUBLE_EQ(grid_.NumberRC(5, jan2007), 123.457);  // three decimals from 2007
  EXPECT_EQ(grid_.TextRC(5, jan2007), "123.457");
  EXPECT_DOUBLE_EQ(grid_.NumberRC(5, jan2007 + 1), 1.0);  // the new series' 0 keeps the old value
  EXPECT_EQ(grid_.ColWidth(3), 1500);
  EXPECT_EQ(grid_.ColWidth(jan2007), 2000);
}

TEST_F(IndexHistoryTest, SaveProposesTheNameOnceAndWritesNumbers) {
  PutPpiYears();
  ASSERT_TRUE(BuildIndexHistory(grid_, IndexHistoryType::Ppi).built);
  // One dialog object serves both saves, as it holds the file name between them: after the cancel
  // the second save must propose the same name and not one built up a second time.
  FileDialog dialog;
  const String saved = Out("history.xlsx");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFileCancel("SAVE INDEXES HISTORY FILE");
    EXPECT_FALSE(SaveIndexHistory(grid_, IndexHistoryType::Ppi, dialog));
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    // The name is made of the periods and the title without their blanks, "through" becoming "To"
    // and the capitals of the title becoming mixed case.
    EXPECT_EQ(dialogs.Shown()[0].fileRequest.fileName, "Jan2006ToMar2009PPITable9PreliminaryIndexHistory.xlsx");
    EXPECT_EQ(dialogs.Shown()[0].fileRequest.initialDir, g.HoldSysInfoProg + "\\bls\\");
  }
  EXPECT_EQ(g.PpiHistoryState, 1);
  EXPECT_FALSE(FileThere(saved));  // a cancel writes nothing
  EXPECT_EQ(grid_.FrozenRowCount(), 4);
  EXPECT_EQ(grid_.FrozenColCount(), 2);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile("SAVE INDEXES HISTORY FILE", saved);
    EXPECT_TRUE(SaveIndexHistory(grid_, IndexHistoryType::Ppi, dialog));
    EXPECT_EQ(dialogs.Shown()[0].fileRequest.fileName, "Jan2006ToMar2009PPITable9PreliminaryIndexHistory.xlsx");
  }
  ASSERT_TRUE(FileThere(saved));
  // This second look at the file by an independent reader runs only where Python has openpyxl;
  // elsewhere the test ends with the check that the file exists.
  if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0) {
    const std::string cmd =
        "/usr/bin/python3 -c \"import sys, openpyxl; ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]; "
        "print(ws.cell(2, 1).value); print(repr(ws.cell(5, 3).value)); print(repr(ws.cell(5, 1).value)); "
        "print(ws.freeze_panes); print(ws.max_column)\" " + saved;
    std::string text;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[256];
    while (p != nullptr && fgets(buf, sizeof buf, p) != nullptr) text += buf;
    ASSERT_EQ(pclose(p), 0) << text;
    // The repr output shows the cell types: 98.8 without quotes is a number, '01' with quotes is
    // text that kept its leading zero. C5 is the first cell that scrolls, which means four frozen
    // rows and two frozen columns.
    EXPECT_EQ(text, "Jan2006 through Mar2009\n98.8\n'01'\nC5\n41\n");
  }
}

// While the open company can only be looked at (here a folder stands at its journal's name),
// the save writes nothing into the company's folder or a folder below it, where the dialog
// opens when the category list lives there: it says why, naming the file. A folder outside
// the company's takes the workbook.
TEST_F(IndexHistoryTest, NothingIsSavedIntoTheFolderOfACompanyThatCanOnlyBeLookedAt) {
  PutPpiYears();
  ASSERT_TRUE(BuildIndexHistory(grid_, IndexHistoryType::Ppi).built);
  const std::filesystem::path company = root_ / "co";
  std::filesystem::create_directories(company / "below");
  std::filesystem::create_directories(company / kTransactionJournalName);
  g.DiskDriveDefault = company.string() + "/";
  // The reason is taken from the program before the dialogs are scripted, because the expected
  // message must end with the very same text.
  const String reason = OpenCompanyReadOnlyReason();
  ASSERT_FALSE(reason.empty());
  g.HistoryFilesFolder = g.DiskDriveDefault;
  FileDialog dialog;
  // Both the company's folder itself and a folder below it are tried, so a check that only
  // compares the parent folder of the chosen file would fail on the second.
  for (const std::filesystem::path& inside : {company / "h.xlsx", company / "below" / "h.xlsx"}) {
    SCOPED_TRACE(inside.string());
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile("SAVE INDEXES HISTORY FILE", inside.string());
    dialogs.ExpectMsgBox("SAVE INDEXES HISTORY FILE",
                         "The index history was not saved to " + inside.string() +
                             ": that is the folder of this company, which can only be looked at, so nothing is "
                             "written there. Save it in a folder outside the company's.\r\n\r\n" + reason,
                         vbOK);
    EXPECT_FALSE(SaveIndexHistory(grid_, IndexHistoryType::Ppi, dialog));
    EXPECT_FALSE(FileThere(inside.string()));
  }
  ScriptedDialogs dialogs;
  dialogs.ExpectSaveFile("SAVE INDEXES HISTORY FILE", Out("h.xlsx"));
  EXPECT_TRUE(SaveIndexHistory(grid_, IndexHistoryType::Ppi, dialog));
  EXPECT_TRUE(FileThere(Out("h.xlsx")));
  std::filesystem::remove(Out("h.xlsx"));
}

// While the open company can only be looked at, the save dialogs of the IPIC workbooks do
// not start in its folder (where the category list lives, or the company's own folder for
// the pool numbers): they start in the user's documents folder (the home folder without
// one), in the folder of the file the dialog proposes when the user chose one outside, or
// where the last of these saves wrote; the proposed name stays. A company that can be
// changed keeps its folder as the start.
TEST_F(IndexHistoryTest, ASaveDialogStartsOutsideACompanyThatCanOnlyBeLookedAt) {
  PutPpiYears();
  ASSERT_TRUE(BuildIndexHistory(grid_, IndexHistoryType::Ppi).built);
  const std::filesystem::path company = root_ / "co";
  const std::filesystem::path home = root_ / "home";
  std::filesystem::create_directories(company / "below");
  std::filesystem::create_directories(company / kTransactionJournalName);
  std::filesystem::create_directories(home / "Documents");
  std::filesystem::create_directories(root_ / "saved");
  // This stands in for the user's home until the end of the test, so the start folders below do
  // not depend on the machine's real one.
  const test_support::UserHomeFolder homeFolder(home);
  g.DiskDriveDefault = company.string() + "/";
  ASSERT_FALSE(OpenCompanyReadOnlyReason().empty());
  g.HistoryFilesFolder = g.DiskDriveDefault;
  g.ReportFilePrefix = "ACME";
  const String history = "SAVE INDEXES HISTORY FILE";
  const String pools = "Save IPIC Pool No Report To Excel";
  const String historyName = "Jan2006ToMar2009PPITable9PreliminaryIndexHistory.xlsx";

  FileDialog dialog;
  // The pool numbers get their own dialog, which has no file name yet. That it starts in "saved"
  // later shows that the folder of the last save is remembered outside the dialog object.
  FileDialog poolDialog;
  struct Step {
    const char* what;
    String title;
    String chosen;          // "" cancels
    String startIn;         // the folder the dialog starts in
    String proposed;        // the file name it proposes
    std::function<void()> before;
  };
  // The steps depend on each other and must stay in this order. The refused choice leaves "h.xlsx"
  // as the proposed name but not its folder as the start, since that lies in the company; only the
  // save into "saved" moves the start there. The last step removes the folder at the journal's
  // name, which makes the company changeable and its own folder the start again.
  const Step steps[] = {
      {"the index history, at first", history, "", (home / "Documents").string(), historyName, nullptr},
      {"a file chosen inside the company", history, (company / "below" / "h.xlsx").string(),
       (home / "Documents").string(), historyName, nullptr},
      {"after the refused choice", history, "", (home / "Documents").string(), "h.xlsx", nullptr},
      {"without a documents folder", history, "", home.string(), "h.xlsx",
       [&] { std::filesystem::remove(home / "Documents"); }},
      {"a file chosen outside", history, (root_ / "saved" / "h.xlsx").string(), home.string(), "h.xlsx", nullptr},
      {"the index history again", history, "", (root_ / "saved").string(), "h.xlsx", nullptr},
      {"the pool numbers", pools, "", (root_ / "saved").string(), "ACMEIPICPoolNo.xlsx", nullptr},
      {"the pool numbers of a company that can be changed", pools, "", g.DiskDriveDefault, "ACMEIPICPoolNo.xlsx",
       [&] { std::filesystem::remove(company / kTransactionJournalName); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The change to the folders has to come before the save call, as the start folder is worked
    // out during that call.
    if (step.before) step.before();
    ScriptedDialogs dialogs;
    if (step.chosen.empty()) {
      dialogs.ExpectSaveFileCancel(step.title);
    } else {
      dialogs.ExpectSaveFile(step.title, step.chosen);
      // A choice inside the company brings up a message after the dialog; without this line the
      // script would not expect it. Its wording is checked in the test before this one.
      if (step.chosen.find(company.string()) == 0) dialogs.ExpectMsgBox(step.title, TextMatch::Any(), vbOK);
    }
    // The pool steps both cancel, so it does not matter that the grid passed holds an index
    // history.
    const bool saved = step.title == history ? SaveIndexHistory(grid_, IndexHistoryType::Ppi, dialog)
                                             : SavePoolNumbersAsExcel(grid_, poolDialog);
    ASSERT_FALSE(dialogs.Shown().empty());
    EXPECT_EQ(dialogs.Shown()[0].fileRequest.initialDir, step.startIn);
    EXPECT_EQ(dialogs.Shown()[0].fileRequest.fileName, step.proposed);
    EXPECT_EQ(saved, !step.chosen.empty() && step.chosen.find(company.string()) != 0);
  }
  EXPECT_FALSE(FileThere((company / "below" / "h.xlsx").string()));
  EXPECT_TRUE(FileThere((root_ / "saved" / "h.xlsx").string()));
}

TEST_F(IndexHistoryTest, FailedBuildsNameTheFile) {
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("INDEX HISTORY NOT BUILT", TextMatch::Contains("catname.ppi"), vbOK);
    EXPECT_FALSE(BuildIndexHistory(grid_, IndexHistoryType::Ppi).built);
  }
  PutPpiYears();
  // A folder at the file's name exists but cannot be read as a file. That must fail the build,
  // unlike a year with no file at all, which only leaves empty columns.
  std::filesystem::create_directories(root_ / "prog" / "bls" / "indx2007.ppi");  // cannot be read as a file
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("INDEX HISTORY NOT BUILT", TextMatch::Contains("indx2007.ppi could not be read"), vbOK);
    EXPECT_FALSE(BuildIndexHistory(grid_, IndexHistoryType::Ppi).built);
  }
  // The list and the 2006 file were readable, yet nothing of them may remain in the grid after the
  // failure.
  EXPECT_EQ(grid_.LastUsedRow(), 0);
}

TEST_F(IndexHistoryTest, NoValueLeavesTheTitleRowsAndSaysSo) {
  PutBls("catname.ppi", PpiList(true));
  // The file is readable and has values, but only for "77", which is not on the list. The build
  // therefore counts as done, with anyValue false.
  PutBls("indx2010.ppi", SamplePpiIndex(2010, 12, {{"77", Twelve("5.0")}}));
  g.PriorCalendarYear = "2025";
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("PPI TABLE 9 PRELIMINARY INDEX HISTORY", TextMatch::Contains("No index values were found"), vbOK);
  const IndexHistoryBuild build = BuildIndexHistory(grid_, IndexHistoryType::Ppi);
  EXPECT_TRUE(build.built);
  EXPECT_FALSE(build.anyValue);
  EXPECT_EQ(grid_.TextRC(1, 1), "PPI TABLE 9 PRELIMINARY INDEX HISTORY");
  // With no month found both ends of the period are blank and only the word between them remains;
  // no category rows are written below the four heading rows.
  EXPECT_EQ(grid_.TextRC(2, 1), " through ");
  EXPECT_EQ(grid_.TextRC(5, 1), "");
  EXPECT_EQ(grid_.MaxRow(), 4);
}

TEST_F(IndexHistoryTest, EventsAreLetThroughAtMostEveryFiftyMilliseconds) {
  PutPpiYears();
  double now = 0;
  int yields = 0;
  IndexHistoryView view;
  view.yield = [&yields] { ++yields; };
  // The time comes from this counter and not from a real clock, so the number of yields is the
  // same on a slow and on a fast machine. Five looks of 10 ms make up the 50 ms between yields.
  view.clock = [&now] { return now += 0.01; };  // each look at the clock, 10 ms later
  ASSERT_TRUE(BuildIndexHistory(grid_, IndexHistoryType::Ppi, view).built);
  // 1 + 3 + 1 + 1 body lines read after the yield's first look: one yield per five lines.
  EXPECT_GE(yields, 1);
  // The upper bound is what catches a yield at every line read; the lower one catches a build that
  // never lets events through.
  EXPECT_LE(yields, 2);
}

TEST(FuzzCorpus, IndexHistoryFiles) { fuzz::RunFuzzCorpus("indexhistory", &fuzz::IndexHistoryFiles); }

}  // namespace
}  // namespace tw
