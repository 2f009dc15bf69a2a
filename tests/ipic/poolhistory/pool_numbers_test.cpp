// The pool numbers of the general categories without windows: the sheets by the BLS files
// present, their layout, OldToNewCpiCategory, the save with its derivation and its check of
// every cell, the Excel copy and the print settings; the index type a settings value stands
// for.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/brdialog/file_dialog.h"
#include "ipic/menu/logic/pool_numbers.h"
#include "platform/fs/fs.h"
#include "platform/grid/workbook_grid.h"
#include "poolhistory_test_support.h"

namespace tw {
namespace {

using test_support::PoolHistoryTest;

class PoolNumbersTest : public PoolHistoryTest {
 protected:
  void PutCpi() const { PutBls("indx2016.cpi", "CPI\r\nCOMMCODE JAN2016\r\n"); }
  void PutPpi() const { PutBls("indx2016.ppi", "PPI\r\nCOMMCODE____ JAN2016\r\n"); }
  // The settings file's pool-number line of a category in a section ("" when none).
  String FileRow(const String& section, int category) const {
    const std::vector<String> lines = ReadTextLines(InCompany("ipicinfw.dat"));
    bool in = false;
    for (const String& line : lines) {
      if (line == section) {
        in = true;
        continue;
      }
      if (in && line.empty()) break;
      if (in && std::stoi(line.substr(0, 3)) == category) return line;
    }
    return String();
  }
  WorkbookGrid grid_;
};

TEST_F(PoolNumbersTest, OldToNewCpiCategory) {
  const Integer expected[13] = {0, 1, 3, 4, 5, 6, 7, 8, 11, 11, 9, 10, 11};
  for (Integer k = 0; k <= 12; ++k) EXPECT_EQ(OldToNewCpiCategory(k), expected[k]) << k;
  EXPECT_EQ(OldToNewCpiCategory(13), 0);
  EXPECT_EQ(OldToNewCpiCategory(-1), 0);
}

TEST_F(PoolNumbersTest, FinalIndexesChosenByEitherIndexType) {
  const struct {
    const char* current;
    const char* prior;
    bool chosen;
  } cases[] = {{"Final", "Preliminary", true},  {"Preliminary", "FINAL", true}, {" final ", "", true},
               {"Preliminary", "PRELIM", false}, {"", "", false},               {"Fin", "xyz", false}};
  for (const auto& c : cases) {
    g.CurrentYearIndexType() = c.current;
    g.PriorYearIndexType() = c.prior;
    EXPECT_EQ(FinalIndexesChosen(), c.chosen) << c.current << " / " << c.prior;
  }
}

TEST_F(PoolNumbersTest, SheetsByTheFilesPresent) {
  const struct {
    const char* name;
    bool cpi, ppi, finalFile;
    const char* currentType;
    PoolNumberLoadEnd end;
    std::vector<String> sheets;
    int tabs;
  } cases[] = {
      {"both", true, true, false, "Preliminary", PoolNumberLoadEnd::Built, {"CPI", "Old(Pre 1998) CPI", "PPI"}, 2},
      {"cpi only", true, false, false, "Preliminary", PoolNumberLoadEnd::Built, {"CPI", "Old(Pre 1998) CPI"}, 2},
      {"ppi only", false, true, false, "Preliminary", PoolNumberLoadEnd::Built, {""}, 0},
      {"none", false, false, false, "Preliminary", PoolNumberLoadEnd::NoFiles, {}, -1},
      {"final, none", true, true, false, "FINAL", PoolNumberLoadEnd::NoFinalFiles, {}, -1},
      {"final, present", false, true, true, "final", PoolNumberLoadEnd::Built, {""}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root_ / "prog" / "bls");
    std::filesystem::create_directories(root_ / "prog" / "bls");
    if (c.cpi) PutCpi();
    if (c.ppi) PutPpi();
    if (c.finalFile) PutBls("Indx2016Final.ppi", "PPI\r\n");
    g.CurrentYearIndexType() = c.currentType;
    WorkbookGrid grid;
    const Long initialSheets = grid.NumSheets();
    ScriptedDialogs dialogs;
    if (c.end == PoolNumberLoadEnd::NoFinalFiles) dialogs.ExpectMsgBox(TextMatch::Any(), kNoFinalPpiFilesText, vbOK, vbOKOnly);
    const PoolNumberLoad load = BuildPoolNumberWorkbook(grid);
    EXPECT_EQ(load.end, c.end);
    EXPECT_EQ(g.CpiInUse, c.cpi ? -1 : 0);
    if (c.end != PoolNumberLoadEnd::Built) {
      EXPECT_EQ(load.mainCaption, "IPIC POOL NUMBER MAINTENANCE");
      EXPECT_EQ(grid.NumSheets(), initialSheets);
      EXPECT_EQ(grid.LastUsedRow(), 0);
      continue;
    }
    EXPECT_EQ(load.mainCaption, "IPIC POOL NUMBER MAINTENANCE FOR            ACME SUPPLY");
    ASSERT_EQ(grid.NumSheets(), static_cast<Long>(c.sheets.size()));
    EXPECT_EQ(grid.SheetTabsMode(), c.tabs);
    for (std::size_t s = 0; s < c.sheets.size(); ++s) {
      if (!c.sheets[s].empty()) {
        EXPECT_EQ(grid.SheetName(static_cast<Long>(s + 1)), c.sheets[s]);
      }
    }
    EXPECT_EQ(grid.Sheet(), 1);
  }
}

TEST_F(PoolNumbersTest, LayoutOfTheThreeSheets) {
  PutCpi();
  PutPpi();
  g.CategoryPoolNumber(0, 1) = 7;
  g.CategoryPoolNumber(1, 11) = 4;
  g.CategoryPoolNumber(2, 15) = 12;
  ASSERT_EQ(BuildPoolNumberWorkbook(grid_).end, PoolNumberLoadEnd::Built);
  // New CPI.
  grid_.SetSheet(1);
  EXPECT_EQ(grid_.MaxRow(), 12);
  EXPECT_EQ(grid_.MaxCol(), 4);
  EXPECT_EQ(grid_.ColWidth(1), 13000);
  EXPECT_EQ(grid_.ColWidth(2), 2500);
  EXPECT_EQ(grid_.ColWidth(3), 500);
  EXPECT_EQ(grid_.ColWidth(4), 10000);
  EXPECT_EQ(grid_.ColHeadingText(1), "NEW(POST 1997) CPI OLD(PRE 2002)\r\nREGS. GENERAL CATEGORIES");
  EXPECT_EQ(grid_.ColHeadingText(2), "POOL\r\nNUMBER");
  EXPECT_EQ(grid_.ColHeadingText(4), "NEW(2002) REGS. CPI\r\nMAJOR GROUPS FOR 5% TEST");
  EXPECT_EQ(grid_.ColHeadingHeight(), 500);
  EXPECT_EQ(grid_.RowHeadingWidth(), 600);
  EXPECT_EQ(grid_.ZoomPercent(), 120);
  EXPECT_EQ(grid_.TextRC(1, 1), "FOOD & BEVERAGES");
  EXPECT_EQ(grid_.TextRC(9, 1), "INFORMATION & INFORMATION PROCESSING");
  EXPECT_EQ(grid_.TextRC(9, 4), "7. EDUCATIONAL & COMMUNICATION");
  EXPECT_EQ(grid_.TextRC(12, 4), "8. OTHER GOODS & SERVICES");
  EXPECT_TRUE(grid_.CellStyle(5, 1).locked);
  EXPECT_DOUBLE_EQ(grid_.NumberRC(1, 2), 7);
  EXPECT_EQ(grid_.CellTypeRC(2, 2), GridCellType::kNumber);
  Long row = 0, col = 0;
  grid_.ReadActiveCell(row, col);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 2);
  EXPECT_TRUE(grid_.ShowColHeading());
  EXPECT_TRUE(grid_.ShowRowHeading());
  // Old CPI.
  grid_.SetSheet(2);
  EXPECT_EQ(grid_.MaxRow(), 11);
  EXPECT_EQ(grid_.MaxCol(), 2);
  EXPECT_EQ(grid_.ColHeadingText(1), "CPI GENERAL CATEGORY");
  EXPECT_EQ(grid_.ColHeadingText(2), "POOL NO.");
  EXPECT_EQ(grid_.TextRC(11, 1), "SCHOOL BOOKS & SUPPLIES");
  EXPECT_DOUBLE_EQ(grid_.NumberRC(11, 2), 4);
  EXPECT_EQ(grid_.ZoomPercent(), 120);
  // PPI.
  grid_.SetSheet(3);
  EXPECT_EQ(grid_.MaxRow(), 15);
  EXPECT_EQ(grid_.MaxCol(), 2);
  EXPECT_EQ(grid_.ColWidth(1), 13000);
  EXPECT_EQ(grid_.ColHeadingText(1), "PPI GENERAL CATEGORY");
  EXPECT_EQ(grid_.TextRC(4, 1), "HIDES, SKINS, LEATHER & RELATED PRODUCTS(04)");
  EXPECT_DOUBLE_EQ(grid_.NumberRC(15, 2), 12);
}

TEST_F(PoolNumbersTest, SaveDerivesNewCpiNumbersSaveFileDoesNot) {
  PutCpi();
  PutPpi();
  ASSERT_EQ(BuildPoolNumberWorkbook(grid_).end, PoolNumberLoadEnd::Built);
  grid_.SetSheet(2);
  grid_.SetNumberRC(11, 2, 4);  // old 11 (school books)
  grid_.SetSheet(3);
  grid_.SetNumberRC(2, 2, 3);  // typed 3 ("2.6" is refused at the entry and by the save)
  grid_.SetSheet(1);
  grid_.SetNumberRC(1, 2, 7);
  // Save File: the new CPI sheet as typed, nothing derived (the settings writer gives an
  // empty category the largest number of its list, here 7, not old 11's 4; the user is told
  // and saves so).
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kPoolNumbersChangedTitle, TextMatch::Contains("Sheet \"CPI\", row 9 "), vbYes, vbYesNo + vbQuestion);
    ASSERT_TRUE(SavePoolNumbers(grid_, PoolNumberLoadEnd::Built, false));
  }
  EXPECT_EQ(g.CategoryPoolNumber(0, 9), 7);
  EXPECT_EQ(g.CategoryPoolNumber(2, 2), 3);
  EXPECT_EQ(g.CategoryPoolNumber(1, 11), 4);
  EXPECT_EQ(grid_.Sheet(), 1);  // the sheet the user was on
  // Save: new 8, 9 and 12 take old 11's number.
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kPoolNumbersChangedTitle, TextMatch::Any(), vbYes);  // the old CPI and PPI zeros
    ASSERT_TRUE(SavePoolNumbers(grid_, PoolNumberLoadEnd::Built, true));
  }
  for (int k : {8, 9, 12}) EXPECT_EQ(g.CategoryPoolNumber(0, k), 4) << k;
  EXPECT_EQ(g.CategoryPoolNumber(0, 1), 7);
  EXPECT_EQ(FileRow("POOL NUMBERS FOR NEW CPI GENERAL CATEGORIES:", 9), "9  4");
  EXPECT_EQ(FileRow("POOL NUMBERS FOR PPI GENERAL CATEGORIES:", 2), "2  3");
  // Read back by the next settings read.
  ASSERT_TRUE(GetIpicInfo().ok);
  EXPECT_EQ(g.CategoryPoolNumber(0, 9), 4);
  EXPECT_EQ(g.CategoryPoolNumber(2, 2), 3);
}

TEST_F(PoolNumbersTest, DerivationTakesOnlyOldNumbersAboveZero) {
  const struct {
    Integer old11, new9Before, new9After;
  } cases[] = {{4, 0, 4}, {0, 0, 0}, {4, 2, 2}, {-1, 0, 0}};
  for (const auto& c : cases) {
    g.CategoryPoolNumber(1, 11) = c.old11;
    g.CategoryPoolNumber(0, 9) = c.new9Before;
    DeriveNewCpiPoolNumbers();
    EXPECT_EQ(g.CategoryPoolNumber(0, 9), c.new9After) << c.old11 << " " << c.new9Before;
  }
}

TEST_F(PoolNumbersTest, CellsThatAreNoPoolNumberAreRefusedAndNothingIsStored) {
  PutPpi();
  g.PoolCount = 150;  // every number of the range is a pool of the company
  const struct {
    const char* entry;
    bool ok;
    Integer value;
  } cases[] = {{"-3", false, 0},  {"1e10", false, 0}, {"x", false, 0},   {"150.6", false, 0},
               {"2.6", false, 0}, {"", true, 0},      {"150", true, 150}, {"0", true, 0},
               {" 12 ", true, 12}, {"-0.4", false, 0}, {"0.6", false, 0}, {"3.0", true, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    std::filesystem::remove(InCompany("ipicinfw.dat"));
    for (Integer k = 1; k <= 15; ++k) g.CategoryPoolNumber(2, k) = 0;  // a save fills them in
    WorkbookGrid grid;
    ASSERT_EQ(BuildPoolNumberWorkbook(grid).end, PoolNumberLoadEnd::Built);
    g.CategoryPoolNumber(2, 1) = 9;
    grid.SetEntryRC(3, 2, c.entry);
    grid.SetNumberRC(1, 2, 5);
    const PoolNumberCell cell = ReadPoolNumberCell(grid, 3, 2);
    EXPECT_EQ(cell.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(cell.value, c.value);
    }
    ScriptedDialogs dialogs;
    if (c.ok) dialogs.ExpectMsgBox(kPoolNumbersChangedTitle, TextMatch::Any(), vbYes);  // the other rows' zeros
    if (!c.ok) {
      dialogs.ExpectMsgBox("POOL NUMBERS NOT SAVED",
                           TextMatch::Contains("row 3 (TEXTILE PRODUCTS AND APPAREL(03)) of sheet \"" +
                                               grid.SheetName(1) + "\" is not a whole number from 0 to 150"),
                           vbOK);
    }
    EXPECT_EQ(SavePoolNumbers(grid, PoolNumberLoadEnd::Built, true), c.ok);
    EXPECT_EQ(FileThere(InCompany("ipicinfw.dat")), c.ok);
    EXPECT_EQ(g.CategoryPoolNumber(2, 1), c.ok ? 5 : 9);  // nothing stored from a refused sheet
    if (!c.ok) {
      Long row = 0, col = 0;
      grid.ReadActiveCell(row, col);
      EXPECT_EQ(row, 3);  // the cell to correct
    }
  }
}

// A pool number the company does not have (pool 9 of a company of five pools) is refused,
// naming it, the row and the company's pools; nothing is stored. Automatic pool numbers
// change nothing: the run checks the numbers against the company's pools before its pooling
// test, so such a number would stop every run.
TEST_F(PoolNumbersTest, APoolNumberBeyondTheCompanysPoolsIsRefusedNamingIt) {
  PutPpi();
  g.PoolCount = 5;
  for (Integer k = 1; k <= 15; ++k) g.CategoryPoolNumber(2, k) = 1;
  for (const Integer automatic : {0, 1}) {
    SCOPED_TRACE(automatic);
    std::filesystem::remove(InCompany("ipicinfw.dat"));
    g.AutoPoolNumbers() = automatic;
    WorkbookGrid grid;
    ASSERT_EQ(BuildPoolNumberWorkbook(grid).end, PoolNumberLoadEnd::Built);
    grid.SetNumberRC(3, 2, 9);
    grid.SetNumberRC(4, 2, 5);  // the company's last pool: taken
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kNotSavedPoolNumbersTitle,
                         TextMatch::Contains("The pool number 9 in row 3 (TEXTILE PRODUCTS AND APPAREL(03)) of sheet \"" +
                                             grid.SheetName(1) + "\" names a pool the company does not have (its "
                                                                 "pools are 1 to 5"),
                         vbOK, vbOKOnly + vbExclamation);
    EXPECT_FALSE(SavePoolNumbers(grid, PoolNumberLoadEnd::Built, true));
    EXPECT_FALSE(FileThere(InCompany("ipicinfw.dat")));
    EXPECT_EQ(g.CategoryPoolNumber(2, 3), 1);
    EXPECT_EQ(g.CategoryPoolNumber(2, 4), 1);
    Long row = 0, col = 0;
    grid.ReadActiveCell(row, col);
    EXPECT_EQ(row, 3);  // the cell to correct
  }
  // The company's own last pool is saved under automatic pool numbers.
  WorkbookGrid grid;
  ASSERT_EQ(BuildPoolNumberWorkbook(grid).end, PoolNumberLoadEnd::Built);
  grid.SetNumberRC(3, 2, 5);
  ScriptedDialogs dialogs;
  EXPECT_TRUE(SavePoolNumbers(grid, PoolNumberLoadEnd::Built, true));
  EXPECT_EQ(FileRow("POOL NUMBERS FOR PPI GENERAL CATEGORIES:", 3), "3  5");
}

// The stored rule stays (a 0 is saved as the largest number of its list), but the user sees
// it before the save: the rows that change are named; No saves nothing.
TEST_F(PoolNumbersTest, TheRowsASaveChangesAreNamedFirst) {
  PutPpi();
  ASSERT_EQ(BuildPoolNumberWorkbook(grid_).end, PoolNumberLoadEnd::Built);
  for (Long r = 1; r <= 15; ++r) grid_.SetNumberRC(r, 2, 0);
  grid_.SetNumberRC(1, 2, 1);
  grid_.SetNumberRC(2, 2, 2);
  grid_.SetNumberRC(4, 2, 1);
  const String expected = "row 3 TEXTILE PRODUCTS AND APPAREL(03): 0 is saved as 2\r\n"
                          "row 5 FUELS & RELATED PRODUCTS & POWER(05): 0 is saved as 2";
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kPoolNumbersChangedTitle,
                         TextMatch::Contains("is saved with the largest pool number of its list"), vbNo,
                         vbYesNo + vbQuestion);
    EXPECT_FALSE(SavePoolNumbers(grid_, PoolNumberLoadEnd::Built, false));
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].text.find(expected), String::npos) << dialogs.Shown()[0].text;
    EXPECT_NE(dialogs.Shown()[0].text.find("row 15 MISCELLANEOUS PRODUCTS(15): 0 is saved as 2"), String::npos);
    EXPECT_EQ(dialogs.Shown()[0].text.find("row 1 "), String::npos);
  }
  EXPECT_FALSE(FileThere(InCompany("ipicinfw.dat")));
  EXPECT_EQ(g.CategoryPoolNumber(2, 3), 0);
  EXPECT_DOUBLE_EQ(grid_.NumberRC(3, 2), 0);  // the entries stay
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kPoolNumbersChangedTitle, TextMatch::Contains(expected), vbYes);
    EXPECT_TRUE(SavePoolNumbers(grid_, PoolNumberLoadEnd::Built, false));
  }
  EXPECT_EQ(FileRow("POOL NUMBERS FOR PPI GENERAL CATEGORIES:", 3), "3  2");
  EXPECT_EQ(FileRow("POOL NUMBERS FOR PPI GENERAL CATEGORIES:", 4), "4  1");
  // Every row with a pool number: nothing to tell.
  for (Long r = 3; r <= 15; ++r) grid_.SetNumberRC(r, 2, 2);
  ScriptedDialogs quiet;
  EXPECT_TRUE(SavePoolNumbers(grid_, PoolNumberLoadEnd::Built, false));
}

TEST_F(PoolNumbersTest, SaveAfterALoadThatStoppedStoresNothingAfterAnEarlyEndWritesTheDerivedNumbers) {
  g.CategoryPoolNumber(1, 11) = 6;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("POOL NUMBERS NOT SAVED", TextMatch::Contains("were not saved"), vbOK);
    EXPECT_FALSE(SavePoolNumbers(grid_, PoolNumberLoadEnd::Failed, true));
  }
  EXPECT_FALSE(FileThere(InCompany("ipicinfw.dat")));
  EXPECT_EQ(g.CategoryPoolNumber(0, 9), 0);
  // No BLS files: nothing read back, the new numbers derived, the file written.
  EXPECT_TRUE(SavePoolNumbers(grid_, PoolNumberLoadEnd::NoFiles, true));
  EXPECT_EQ(g.CategoryPoolNumber(0, 9), 6);
  EXPECT_TRUE(FileThere(InCompany("ipicinfw.dat")));
}

TEST_F(PoolNumbersTest, AFailedSettingsWriteIsReported) {
  PutPpi();
  ASSERT_EQ(BuildPoolNumberWorkbook(grid_).end, PoolNumberLoadEnd::Built);
  std::filesystem::create_directories(InCompany("ipicinfw.dat"));  // a folder in the file's place
  EXPECT_FALSE(SavePoolNumbers(grid_, PoolNumberLoadEnd::Built, false));
  ASSERT_EQ(fileMessages_.size(), 1u);  // the settings file's own message, naming it
  EXPECT_NE(fileMessages_[0].find("ipicinfw.dat"), String::npos);
}

TEST_F(PoolNumbersTest, ExcelCopyProposesTheNameInTheCompanyFolder) {
  PutCpi();
  ASSERT_EQ(BuildPoolNumberWorkbook(grid_).end, PoolNumberLoadEnd::Built);
  const struct {
    const char* prefix;
    const char* proposed;
  } cases[] = {{"", "IPICPoolNo.xlsx"}, {"ACME", "ACMEIPICPoolNo.xlsx"}};
  for (const auto& c : cases) {
    g.ReportFilePrefix = c.prefix;
    FileDialog dialog;
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFileCancel("Save IPIC Pool No Report To Excel");
    EXPECT_FALSE(SavePoolNumbersAsExcel(grid_, dialog));
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].fileRequest.fileName, c.proposed);
    EXPECT_EQ(dialogs.Shown()[0].fileRequest.initialDir, g.DiskDriveDefault);
  }
  // Written where the user chose; a folder that is not there is reported.
  FileDialog dialog;
  ScriptedDialogs dialogs;
  dialogs.ExpectSaveFile("Save IPIC Pool No Report To Excel", Out("pools.xlsx"));
  dialogs.ExpectSaveFile("Save IPIC Pool No Report To Excel", Out("missing/pools.xlsx"));
  dialogs.ExpectMsgBox("Save IPIC Pool No Report To Excel", TextMatch::Contains("missing/pools.xlsx"), vbOK);
  EXPECT_TRUE(SavePoolNumbersAsExcel(grid_, dialog));
  EXPECT_TRUE(FileThere(Out("pools.xlsx")));
  EXPECT_FALSE(SavePoolNumbersAsExcel(grid_, dialog));
}

TEST_F(PoolNumbersTest, PrintSettings) {
  PutCpi();
  ASSERT_EQ(BuildPoolNumberWorkbook(grid_).end, PoolNumberLoadEnd::Built);
  g.ReportFilePrefix = "ACME";
  SetupPoolNumberPrint(grid_);
  EXPECT_EQ(grid_.PrintRangeText(), "$A$1:$B$15");
  EXPECT_FALSE(grid_.LandscapePages());
  EXPECT_DOUBLE_EQ(grid_.PageMarginTop(), 0.75);
  EXPECT_EQ(grid_.PrintJobName(), "ACMEReportPoolNoMaint");
  EXPECT_EQ(grid_.PageFooterText(), "");
  EXPECT_EQ(grid_.RepeatTitlesText(), "");
}

}  // namespace
}  // namespace tw
