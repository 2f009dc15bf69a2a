// The pool cost complements sheet: the year of a period label, the new and the converted
// sheet, edits, printing and saving.
#include <gtest/gtest.h>

#include <utility>

#include "input/frmPoolCC.h"
#include "input/input_screens.h"
#include "input/logic/poolcc_sheet.h"
#include "input/logic/rate_table_loader.h"
#include "input_test_support.h"
#include "platform/basic/format.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/heading_widths.h"
#include "platform/gridio/workbook_io.h"

namespace tw::input_test {
namespace {

TEST(PeriodLabelYearTest, Table) {
  struct Case {
    const char* label;
    int year;
  };
  for (const Case& k : {Case{"12/31/2009", 2009}, Case{"1/2/2010", 2009}, Case{"1/13/2010", 2010},
                        Case{"1/15/2010", 2010}, Case{"12/31/09", 2009}, Case{"12/31/39", 2039},
                        Case{"12/31/40", 1940}, Case{"12/31/1939", 2039}, Case{"FY99", 1999}, Case{"", 2000},
                        Case{"1-3-2011", 2010}, Case{"2009", 2009}, Case{"12/2009", 2009}}) {
    EXPECT_EQ(PeriodLabelYear(k.label), k.year) << k.label;
  }
}

class PoolCCSheetTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    Company c;
    c.pools = {{"One", 1, 1000}, {"Two", 1, 2000}, {"", 1, 0}, {"Four", 1, 4000}};
    Create(c);
    SetCurrentDirectory(Folder());
  }
  ScriptedDialogs dialogs_;
  WorkbookGrid grid_;
};

TEST_F(PoolCCSheetTest, AMissingFileIsCreatedOnlyOnYes) {
  dialogs_.ExpectMsgBox("MISSING FILE",
                        "Pool cost complements file(poolcc.xlp) not found.\n\rSelect Yes to Create file.", vbNo,
                        vbYesNo + vbDefaultButton2);
  EXPECT_EQ(OpenPoolCCSheet(grid_).status, PoolCCOpenStatus::kDeclined);
  EXPECT_EQ(g.PoolCCDeclined, 1);

  g.RateTableFile = "stale";
  dialogs_.ExpectMsgBox("MISSING FILE", TextMatch::Any(), vbYes);
  const PoolCCOpenResult r = OpenPoolCCSheet(grid_);
  ASSERT_EQ(r.status, PoolCCOpenStatus::kNewSheet);
  EXPECT_EQ(g.RateTableFile, "");
  EXPECT_EQ(grid_.TextRC(5, 1), "Period");
  EXPECT_EQ(grid_.TextRC(5, 2), "Pool 1");
  EXPECT_EQ(grid_.TextRC(5, 3), "Pool 2");
  EXPECT_EQ(grid_.TextRC(5, 4), "Pool 4");
  EXPECT_EQ(grid_.TextRC(4, 4), "Four");
  EXPECT_EQ(grid_.TextRC(6, 1), "12/31/2008");
  EXPECT_EQ(grid_.MaxRow(), 105);
  EXPECT_EQ(grid_.MaxCol(), 101);
  EXPECT_FALSE(Exists("poolcc.xlp"));
  EXPECT_TRUE(SavePoolCCSheet(grid_, r.target));
  EXPECT_TRUE(Exists("poolcc.xlp"));
}

// A stored heading the IPIC run's loader refuses (no one pool, a pool an earlier column
// heads) is named with the workbook and its cell when the screen opens, and the sheet shows
// it with its complements as stored, so that Exit and Save keeps them.
TEST_F(PoolCCSheetTest, AStoredHeadingTheLoaderRefusesIsNamedAtOpening) {
  WorkbookGrid book;
  book.SetTextRC(5, 1, "Period");
  const char* headings[] = {"Pool 1", "?", "Pool 2", "01"};
  for (Long c = 2; c <= 5; ++c) {
    book.SetTextRC(5, c, headings[c - 2]);
    book.SetNumberRC(8, c, 0.5 + 0.1 * static_cast<double>(c));
  }
  WriteWorkbook(book, Path("poolcc.xlp"));
  dialogs_.ExpectMsgBox("POOL COST COMPLEMENTS",
                        TextMatch::Contains(Path("poolcc.xlp") + " heads columns with a text that names no one pool"),
                        vbOK);
  ASSERT_EQ(OpenPoolCCSheet(grid_).status, PoolCCOpenStatus::kOpened);
  dialogs_.Verify();
  const String told = dialogs_.Shown().back().text;
  EXPECT_NE(told.find("Cell C5: \"?\": it names no one pool."), String::npos) << told;
  EXPECT_NE(told.find("Cell E5: \"01\": cell B5 already heads pool 1's column."), String::npos) << told;
  EXPECT_EQ(told.find("Cell D5"), String::npos) << told;
  for (Long c = 2; c <= 5; ++c) {
    EXPECT_EQ(grid_.TextRC(5, c), headings[c - 2]);
    EXPECT_DOUBLE_EQ(grid_.NumberRC(8, c), 0.5 + 0.1 * static_cast<double>(c));
  }
}

// Long pool names over the columns show and print whole: a name beside another is given the
// width it needs (it once showed "CEREALS" and "MEATS & E").
TEST_F(PoolCCSheetTest, PoolNamesShowWhole) {
  Company c;
  c.pools = {{"CEREALS & BREAD", 1, 1000}, {"MEATS & BAKED SWEETS", 1, 2000}, {"DAIRY & FRUIT", 1, 3000}};
  Create(c);
  dialogs_.ExpectMsgBox("MISSING FILE", TextMatch::Any(), vbYes);
  ASSERT_EQ(OpenPoolCCSheet(grid_).status, PoolCCOpenStatus::kNewSheet);
  for (Long col = 2; col <= 3; ++col) {
    const String name = grid_.TextRC(4, col);
    ASSERT_FALSE(name.empty()) << col;
    EXPECT_GE(grid_.ColWidth(col), GenerousTextWidth(name, grid_.CellStyle(4, col).font_size, grid_.CellStyle(4, col).bold))
        << name;
  }
}

TEST_F(PoolCCSheetTest, ATransposedWorkbookIsConverted) {
  WorkbookGrid old;
  old.SetTextRC(4, 1, "POOL");
  old.SetEntryRC(4, 2, "12/31/2008");
  old.SetEntryRC(4, 3, "1/2/2010");  // counts for 2009
  old.SetEntryRC(4, 4, "12/31/1990");  // no period of that year: dropped
  old.SetNumberRC(5, 1, 1);
  old.SetNumberRC(5, 2, 0.25);
  old.SetNumberRC(5, 3, 0.26);
  old.SetNumberRC(6, 1, 4);
  old.SetNumberRC(6, 3, 0.4);
  WriteWorkbook(old, Path("poolcc.xlp"));
  const PoolCCOpenResult r = OpenPoolCCSheet(grid_);
  ASSERT_EQ(r.status, PoolCCOpenStatus::kOpened);
  EXPECT_EQ(grid_.TextRC(4, 1), " ");
  EXPECT_EQ(grid_.TextRC(5, 1), "Period");
  EXPECT_EQ(grid_.TextRC(5, 4), "Pool 4");
  EXPECT_FLOAT_EQ(static_cast<float>(grid_.NumberRC(6, 2)), 0.25f);  // pool 1, period 1
  EXPECT_FLOAT_EQ(static_cast<float>(grid_.NumberRC(7, 2)), 0.26f);  // pool 1, period 2
  EXPECT_FLOAT_EQ(static_cast<float>(grid_.NumberRC(7, 4)), 0.4f);   // pool 4, period 2
  EXPECT_EQ(grid_.TextRC(6, 4), "");
  grid_.SetSelection(6, 2, 6, 2);
  EXPECT_EQ(grid_.NumberFormat(), "#.00000000");
  EXPECT_EQ(g.RateTableFile, r.source);
}

// A transposed workbook's pool numbers and complements are read by their rules, on the
// screen's opening and by the IPIC run's loader alike: a complement written as text is read
// ("0.6" was once 0 without a word); a pool number that is not whole ("2.6" was once pool 3),
// or a complement the rule refuses, refuses the workbook naming the cell, and nothing is
// taken from it; a row that names no pool is passed over.
TEST_F(PoolCCSheetTest, ATransposedWorkbookIsReadByItsRulesOnBothRoads) {
  struct Cell {
    bool number;
    double value;
    const char* text;
  };
  const struct {
    Cell pool, complement;
    const char* refusedCell;  // "" when the workbook is taken
    Integer takenPool;
    float taken;
  } cases[] = {
      {{false, 0, "1"}, {false, 0, "0.6"}, "", 1, 0.6f},
      {{false, 0, "4"}, {false, 0, " $0.25 "}, "", 4, 0.25f},
      {{true, 2, ""}, {true, 0.75, ""}, "", 2, 0.75f},
      {{false, 0, "TOTAL"}, {true, 0.5, ""}, "", 0, 0},  // no pool: passed over
      {{true, 2.6, ""}, {true, 0.5, ""}, "cell A5", 0, 0},
      {{false, 0, "2.6"}, {true, 0.5, ""}, "cell A5", 0, 0},
      {{false, 0, "$1"}, {true, 0.5, ""}, "cell A5", 0, 0},
      {{true, 1, ""}, {false, 0, "abc"}, "cell B5", 0, 0},
      {{true, 1, ""}, {false, 0, "60%"}, "cell B5", 0, 0},
      {{true, 1, ""}, {true, 2, ""}, "cell B5", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.pool.number ? Format(c.pool.value) : c.pool.text) + " / " +
                 (c.complement.number ? Format(c.complement.value) : c.complement.text));
    WorkbookGrid old;
    old.SetTextRC(4, 1, "POOL");
    old.SetEntryRC(4, 2, "12/31/2008");
    for (const auto& [col, cell] : {std::pair<Long, Cell>{1, c.pool}, std::pair<Long, Cell>{2, c.complement}}) {
      if (cell.number) old.SetNumberRC(5, col, cell.value);
      else old.SetTextRC(5, col, cell.text);
    }
    WriteWorkbook(old, Path("poolcc.xlp"));
    const bool refused = *c.refusedCell != '\0';
    // The screen's opening.
    g.PoolCostComplement.ReDim(0, 4, 0, 100);
    g.PoolCostComplement(1, 1) = 0.125f;  // what a refused workbook leaves as it was
    WorkbookGrid grid;
    {
      ScriptedDialogs dialogs;
      if (refused) dialogs.ExpectMsgBox("POOL COST COMPLEMENTS", TextMatch::Contains(c.refusedCell), vbOK);
      const PoolCCOpenResult r = OpenPoolCCSheet(grid);
      dialogs.Verify();
      EXPECT_EQ(r.status, refused ? PoolCCOpenStatus::kDeclined : PoolCCOpenStatus::kOpened);
    }
    g.PoolCCDeclined = 0;
    if (refused) {
      EXPECT_EQ(g.PoolCostComplement(1, 1), 0.125f);
    } else if (c.takenPool != 0) {
      EXPECT_EQ(g.PoolCostComplement(c.takenPool, 1), c.taken);
      const Long col = c.takenPool == 4 ? 4 : 1 + c.takenPool;  // pool 3 has no name, no column
      EXPECT_EQ(static_cast<float>(grid.NumberRC(6, col)), c.taken);
    }
    // The IPIC run's loader.
    g.PoolCostComplement.ReDim(0, 4, 1, 2);
    g.PoolCostComplement(1, 1) = 0.125f;
    g.RateTableRequest = 3;
    g.RateTableFile = Path("poolcc.xlp");
    g.IpicPeriod = 1;
    {
      ScriptedDialogs dialogs;
      if (refused) dialogs.ExpectMsgBox("POOL COST COMPLEMENTS", TextMatch::Contains(c.refusedCell), vbOK);
      const RateTableLoadResult loaded = HiddenRateTableLoader();
      dialogs.Verify();
      EXPECT_EQ(loaded.loaded, !refused);
      EXPECT_EQ(loaded.failed, refused);
    }
    if (refused) {
      EXPECT_EQ(g.PoolCostComplement(1, 1), 0.125f);
    } else if (c.takenPool != 0) {
      EXPECT_EQ(g.PoolCostComplement(c.takenPool, 1), c.taken);
    }
  }
}

TEST_F(PoolCCSheetTest, TypedValuesGetEightDecimals) {
  dialogs_.ExpectMsgBox("MISSING FILE", TextMatch::Any(), vbYes);
  ASSERT_EQ(OpenPoolCCSheet(grid_).status, PoolCCOpenStatus::kNewSheet);
  grid_.Events().edited = [this] { PoolCCCellEdited(grid_); };
  ASSERT_TRUE(grid_.UserEdit(8, 2, "0.25"));
  EXPECT_EQ(grid_.TextRC(8, 2), ".25000000");
  grid_.SetSelection(9, 3, 9, 3);
  grid_.SetNumberFormat("0.0");
  ASSERT_TRUE(grid_.UserEdit(9, 3, "0"));
  grid_.SetSelection(9, 3, 9, 3);
  EXPECT_EQ(grid_.NumberFormat(), "0.0");
}

TEST_F(PoolCCSheetTest, AllHundredPeriodsAreKeptAndRead) {
  dialogs_.ExpectMsgBox("MISSING FILE", TextMatch::Any(), vbYes);
  const PoolCCOpenResult r = OpenPoolCCSheet(grid_);
  grid_.SetNumberRC(76, 2, 0.71);   // period 71
  grid_.SetNumberRC(105, 2, 0.99);  // period 100
  grid_.SetNumberRC(104, 2, 0.98);
  ASSERT_TRUE(SavePoolCCSheet(grid_, r.target));
  WorkbookGrid again;
  ASSERT_EQ(OpenPoolCCSheet(again).status, PoolCCOpenStatus::kOpened);
  EXPECT_EQ(again.NumberRC(105, 2), 0.99);
  EXPECT_EQ(again.TextRC(105, 1), g.PeriodName(100));
  g.RateTableRequest = 3;
  g.RateTableFile = r.target;
  g.IpicPeriod = 100;
  ASSERT_TRUE(HiddenRateTableLoader().loaded);
  EXPECT_FLOAT_EQ(g.PoolCostComplement(1, 1), 0.99f);
  EXPECT_FLOAT_EQ(g.PoolCostComplement(1, 2), 0.98f);
  g.IpicPeriod = 71;
  HiddenRateTableLoader();
  EXPECT_FLOAT_EQ(g.PoolCostComplement(1, 1), 0.71f);
}

TEST_F(PoolCCSheetTest, AWorkbookFromTheCurrentFolderIsSavedIntoTheCompanyFolder) {
  std::filesystem::create_directories(folder_ / "elsewhere");
  WorkbookGrid other;
  other.SetTextRC(5, 1, "Period");
  other.SetTextRC(5, 2, "Pool 1");
  other.SetNumberRC(6, 2, 0.5);
  WriteWorkbook(other, Path("elsewhere/poolcc.xlp"));
  const std::string otherBytes = Bytes("elsewhere/poolcc.xlp");
  SetCurrentDirectory(Path("elsewhere"));
  // The file the figures come from is named before they are saved as the company's own.
  dialogs_.ExpectMsgBox("POOL COST COMPLEMENTS FROM ANOTHER FOLDER", TextMatch::Contains(Path("elsewhere/poolcc.xlp")),
                        vbOK);
  const PoolCCOpenResult r = OpenPoolCCSheet(grid_);
  ASSERT_EQ(r.status, PoolCCOpenStatus::kOpened);
  EXPECT_EQ(grid_.NumberRC(6, 2), 0.5);
  EXPECT_EQ(r.target, Folder() + "poolcc.xlp");
  g.RateTableFile = Path("elsewhere/poolcc.xlp");  // someone else's path in the shared state
  grid_.SetNumberRC(6, 2, 0.6);
  ASSERT_TRUE(SavePoolCCSheet(grid_, r.target));
  EXPECT_EQ(Bytes("elsewhere/poolcc.xlp"), otherBytes);
  EXPECT_TRUE(Exists("poolcc.xlp"));
}

TEST_F(PoolCCSheetTest, AFailedSaveIsReported) {
  std::filesystem::create_directories(folder_ / "poolcc.xlp");
  dialogs_.ExpectMsgBox("POOL COST COMPLEMENTS NOT SAVED", TextMatch::Contains("could not be saved"), vbOK);
  EXPECT_FALSE(SavePoolCCSheet(grid_, Folder() + "poolcc.xlp"));
}

TEST_F(PoolCCSheetTest, PrintRules) {
  struct Case {
    Long lastCol, lastRow;
    bool landscape;
    bool fitted;
  };
  for (const Case& k : {Case{21, 20, true, false}, Case{21, 30, false, false}, Case{7, 60, false, true}}) {
    SCOPED_TRACE(k.lastRow);
    WorkbookGrid grid;
    grid.SetMaxRow(105);
    grid.SetMaxCol(101);
    grid.SetTextRC(5, 1, "Period");
    grid.SetNumberRC(k.lastRow, k.lastCol, 0.5);
    SetupPoolCCPrint(grid);
    EXPECT_EQ(grid.LandscapePages(), k.landscape);
    EXPECT_EQ(grid.PrintRangeText(), "A1:" + GridColumnLetters(k.lastCol + 2) + std::to_string(k.lastRow));
    EXPECT_EQ(grid.CurrentSheetData().Print().fit_to_pages, k.fitted);
    EXPECT_EQ(grid.PrintJobName(), "ReportA");
  }
}

// Only the user's No closes the screen: marks other screens leave behind (Screen 3's gave-up
// load, a run's status, a builder's mark left after its sheet was built) are no decline.
TEST_F(PoolCCSheetTest, OtherScreensMarksDoNotCloseTheScreen) {
  g.Screen3LoadGaveUp = 1;
  g.IpicStatus = IpicRunAbandoned;
  g.BuilderWriting = 1;
  dialogs_.ExpectMsgBox("MISSING FILE", TextMatch::Any(), vbYes);
  frmPoolCC* s = ShowPoolCostComplements();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(Forms::IsLoaded<frmPoolCC>());
  EXPECT_EQ(g.PoolCCDeclined, 0);
  Forms::UnloadAll();
}

TEST_F(PoolCCSheetTest, TheScreenAsksBeforeDroppingTypedValues) {
  dialogs_.ExpectMsgBox("MISSING FILE", TextMatch::Any(), vbYes);
  frmPoolCC* s = ShowPoolCostComplements();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->Book().UserEdit(7, 2, "0.3"));
  EXPECT_TRUE(s->Dirty());
  dialogs_.ExpectMsgBox("Exit without saving file", TextMatch::Any(), vbNo, vbYesNo + vbDefaultButton2);
  s->Exit_Click();
  EXPECT_TRUE(Forms::IsLoaded<frmPoolCC>());
  s->Command2_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmPoolCC>());
  WorkbookGrid saved;
  Integer type = 0;
  ReadWorkbook(saved, Path("poolcc.xlp"), type);
  EXPECT_EQ(saved.NumberRC(7, 2), 0.3);

  // Declining to create the file closes the screen and puts PoolCCDeclined back.
  std::filesystem::remove(folder_ / "poolcc.xlp");
  dialogs_.ExpectMsgBox("MISSING FILE", TextMatch::Any(), vbNo);
  EXPECT_EQ(ShowPoolCostComplements(), nullptr);
  EXPECT_FALSE(Forms::IsLoaded<frmPoolCC>());
  EXPECT_EQ(g.PoolCCDeclined, 0);
  Forms::UnloadAll();
}

// A figure or heading the workbook holds that the typed rule refuses (1.6, -0.01, "5%", a
// text; a heading "Pool 4.0" or of a pool the company lacks) is named with the workbook and
// its cell when the screen opens and shown as stored; Exit and Save then refuses naming the
// cell, and the workbook stays byte for byte as it was (before, the 1.6 was saved with no
// word, and so was a heading named at opening). A text the rule takes ("0.6") keeps the number
// read and is saved as that number. The IPIC run's loader refuses the same figures.
TEST_F(PoolCCSheetTest, ALoadedFigureOrHeadingTheTypedRuleRefusesIsNamedAndNeverSaved) {
  struct Case {
    Long row, col;
    bool number;
    double value;
    const char* text;
    const char* opening;  // in the opening's message; "" when taken
  };
  const Case cases[] = {
      {11, 2, true, 1.6, "", "Cell B11: The entry \"1.6\" for Pool 1 (One), period "},
      {11, 2, true, -0.01, "", "Cell B11: The entry \"-0.01\" for Pool 1 (One)"},
      {11, 2, false, 0, "5%", "Cell B11: The entry \"5%\" for Pool 1 (One)"},
      {11, 2, false, 0, "1.6", "Cell B11: The entry \"1.6\" for Pool 1 (One)"},
      {11, 2, false, 0, "abc", "Cell B11: The entry \"abc\" for Pool 1 (One)"},
      {5, 4, false, 0, "Pool 4.0", "Cell D5: \"Pool 4.0\": it names no one pool."},
      {5, 4, false, 0, "Pool 9", "Cell D5: \"Pool 9\": the company has no such pool"},
      {11, 2, false, 0, "0.6", ""},
      {11, 2, true, 0.6, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number ? Format(c.value) : String(c.text));
    WorkbookGrid book;
    book.SetTextRC(5, 1, "Period");
    const char* headings[] = {"Pool 1", "Pool 2", "Pool 4"};
    const char* names[] = {"One", "Two", "Four"};
    for (Long k = 2; k <= 4; ++k) {
      book.SetTextRC(4, k, names[k - 2]);
      book.SetTextRC(5, k, headings[k - 2]);
    }
    for (Long p = 1; p <= 10; ++p) book.SetTextRC(p + 5, 1, g.PeriodName(p));
    book.SetNumberRC(10, 2, 0.5);
    book.SetNumberRC(11, 3, 0.7);
    if (c.number) {
      book.SetNumberRC(c.row, c.col, c.value);
    } else {
      book.SetTextRC(c.row, c.col, c.text);
    }
    WriteWorkbook(book, Path("poolcc.xlp"));
    const std::string onDisk = ReadFileBytes(Path("poolcc.xlp"));
    const bool refused = *c.opening != '\0';
    frmPoolCC* s = nullptr;
    {
      ScriptedDialogs dialogs;
      if (refused) dialogs.ExpectMsgBox("POOL COST COMPLEMENTS", TextMatch::Contains(c.opening), vbOK);
      s = ShowPoolCostComplements();
      dialogs.Verify();
    }
    ASSERT_NE(s, nullptr);
    // Shown as the workbook holds it; a text taken as the number the rule read.
    if (c.number) {
      EXPECT_EQ(s->Book().NumberRC(c.row, c.col), c.value);
    } else if (refused) {
      EXPECT_EQ(s->Book().TextRC(c.row, c.col), c.text);
    } else {
      EXPECT_EQ(s->Book().CellTypeRC(c.row, c.col), GridCellType::kNumber);
      EXPECT_EQ(s->Book().NumberRC(c.row, c.col), 0.6);
    }
    {
      ScriptedDialogs dialogs;
      const String cell = GridColumnLetters(c.col) + std::to_string(c.row);
      if (refused) dialogs.ExpectMsgBox("POOL COST COMPLEMENTS NOT SAVED", TextMatch::Contains("Cell " + cell + ": "), vbOK);
      s->Command2_Click();
      dialogs.Verify();
    }
    if (refused) {
      EXPECT_TRUE(Forms::IsLoaded<frmPoolCC>());
      EXPECT_EQ(ReadFileBytes(Path("poolcc.xlp")), onDisk);
      s->Exit_Click();
    }
    ASSERT_FALSE(Forms::IsLoaded<frmPoolCC>());
    WorkbookGrid saved;
    Integer type = 0;
    ReadWorkbook(saved, Path("poolcc.xlp"), type);
    if (!refused) {
      EXPECT_EQ(saved.CellTypeRC(11, 2), GridCellType::kNumber);
      EXPECT_EQ(saved.NumberRC(11, 2), 0.6);
    }
    EXPECT_EQ(saved.NumberRC(10, 2), 0.5);
    EXPECT_EQ(saved.NumberRC(11, 3), 0.7);
    // The IPIC run's loader, for period 6 (row 11) and the one before.
    if (c.row != 11) continue;
    g.RateTableRequest = 3;
    g.RateTableFile = Path("poolcc.xlp");
    g.IpicPeriod = 6;
    ScriptedDialogs dialogs;
    if (refused) dialogs.ExpectMsgBox("POOL COST COMPLEMENTS", TextMatch::Contains("in cell B11"), vbOK);
    EXPECT_EQ(HiddenRateTableLoader().loaded, !refused);
    dialogs.Verify();
    if (!refused) EXPECT_FLOAT_EQ(g.PoolCostComplement(1, 1), 0.6f);
  }
  Forms::UnloadAll();
}

}  // namespace
}  // namespace tw::input_test
