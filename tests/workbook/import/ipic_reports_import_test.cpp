// The import formatters of a saved IPIC reports workbook and their frame.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "tests/workbook/import/import_support.h"
#include "workbook/import/ipic_reports_import.h"

namespace tw {
namespace {

using testing::AlignAt;
using testing::FormatAt;
using testing::SavedBook;

TEST(ImportFrameTest, LeadingNumber) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1234.5*", 1234.5}, {"*", 0},        {" 1 2\t3\n4", 1234}, {"1.5E3", 1500}, {"1.5D3", 1500},
               {"-2.5x", -2.5},     {"1.2.3", 1.2},  {"", 0},             {"&H10", 0},     {"1e400", 0},
               {"12,345", 12},      {"+7", 7},       {".5", 0.5},         {"1E", 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
}

TEST(ImportFrameTest, FormatsPagesAndPageCounts) {
  EXPECT_EQ(DecimalPlacesFormat(2), "#,##0.00");
  EXPECT_EQ(DecimalPlacesFormat(0), "#,##0");
  EXPECT_EQ(DecimalPlacesFormat(6), "#,##0.000000");
  EXPECT_EQ(DecimalPlacesFormat(6, false), "");
  EXPECT_EQ(DecimalPlacesFormat(3), "");
  EXPECT_EQ(DecimalPlacesFormat(-1), "");
  const std::pair<Long, Integer> tall[] = {{0, 1}, {59, 1}, {60, 2}, {119, 2}, {120, 3}};
  for (auto [rows, pages] : tall) EXPECT_EQ(PagesTall(rows), pages) << rows;
  const std::pair<Long, Integer> counts[] = {{0, 1}, {65, 1}, {66, 2}, {130, 3}, {131, 3}, {200000, 3077}};
  for (auto [rows, pages] : counts) EXPECT_EQ(Report23PageCount(rows), pages) << rows;
}

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSharedState(); }
  ScriptedDialogs dialogs_;
  ExcelFileGrid spread_;
  WorkbookGrid grid_;
};

// Report 23S: fixed POOL headings, the row-1 cells kept, widths, number formats by
// decimals, the cost member's value-1 rule, notes below the totals line cut to column 1.
TEST_F(ImportTest, Report23SCostAndRetail) {
  for (bool retail : {false, true}) {
    SCOPED_TRACE(retail ? "retail" : "cost");
    SavedBook b;
    b.Text(1, 1, "ACME").Text(1, 3, "lost").Text(1, 5, "Run 12/31/2008").Text(1, 6, "PAGE 1");
    b.Text(6, 1, "NO.").Text(6, 2, "NAME");
    for (Long c = 1; c <= 9; ++c) b.Text(5, c, "H" + std::to_string(c));
    b.Text(8, 1, "1").Text(8, 2, "Hardware");
    b.Num(8, 3, 1.023, "0.000000").Num(8, 4, 1, "0").Num(8, 5, 1234567.5, "#,##0.00").Num(8, 6, 7, "0.000");
    b.Text(20, 2, "  Total/Averages").Num(20, 3, 5, "0");
    b.Text(22, 1, "Note one").Text(22, 3, "cut");
    ExcelFileGrid spread;
    WorkbookGrid grid;
    b.Load(spread);
    const ImportResult r = retail ? ImportReport23SRetail(spread, grid) : ImportReport23SCost(spread, grid);
    EXPECT_TRUE(r.ok()) << r.firstError;
    EXPECT_EQ(grid.TextRC(1, 1), "ACME");
    EXPECT_EQ(grid.TextRC(1, 3), "");
    EXPECT_EQ(grid.TextRC(1, 5), "Run 12/31/2008");
    EXPECT_EQ(grid.TextRC(1, 6), retail ? "PAGE 1" : "");
    EXPECT_EQ(grid.TextRC(6, 1), "POOL");
    EXPECT_EQ(grid.TextRC(6, 2), "   POOL");
    EXPECT_EQ(grid.ColWidthTwips(2), retail ? 3500 : 5200);
    EXPECT_EQ(grid.MaxCol(), 10);  // 9 used columns
    EXPECT_EQ(grid.TextRC(8, 3), retail ? "1.023" : "1.023000");  // retail knows no 6 places
    EXPECT_EQ(FormatAt(grid, 8, 3), retail ? "General" : "#,##0.000000");
    EXPECT_EQ(grid.CellTypeRC(8, 4), retail ? GridCellType::kNumber : GridCellType::kText);  // exactly 1
    EXPECT_EQ(grid.TextRC(8, 4), "1");
    EXPECT_EQ(grid.TextRC(8, 5), "1,234,567.50");
    EXPECT_EQ(AlignAt(grid, 8, 5), kHAlignRight);
    EXPECT_EQ(FormatAt(grid, 8, 6), "General");  // 3 decimals: the grid's own format
    EXPECT_EQ(grid.TextRC(20, 3), "5");
    EXPECT_EQ(grid.TextRC(22, 1), "Note one");
    EXPECT_EQ(grid.TextRC(22, 3), "");
    EXPECT_TRUE(grid.CellStyle(7, 11).bold);
    EXPECT_TRUE(grid.PrintSettings(1).landscape);
    EXPECT_EQ(grid.PrintSettings(1).fit_pages_tall, 1);
  }
}

// A Report 23S the program saved heads its pool columns with one ruler over NO. and NAME
// (row 6, or row 7 under the retail layouts' RETAIL row): viewed, it keeps them so, with
// no second POOL heading above or beside them.
TEST_F(ImportTest, Report23SKeepsTheSavedPoolRuler) {
  const String ruler = String(20, '-') + "POOL" + String(20, '-');
  for (const Long row : {6L, 7L}) {
    SCOPED_TRACE(row);
    SavedBook b;
    b.Text(1, 1, "ACME");
    if (row == 7) b.Text(6, 5, " RETAIL");
    b.Text(row, 1, ruler).Text(row + 1, 1, "NO.").Text(row + 1, 2, "   NAME");
    b.Text(row + 2, 1, "1").Text(row + 2, 2, "Hardware");
    ExcelFileGrid spread;
    WorkbookGrid grid;
    b.Load(spread);
    const ImportResult r = row == 7 ? ImportReport23SRetail(spread, grid) : ImportReport23SCost(spread, grid);
    EXPECT_TRUE(r.ok()) << r.firstError;
    EXPECT_EQ(grid.TextRC(row, 1), ruler);
    EXPECT_EQ(grid.TextRC(row, 2), "");
    EXPECT_EQ(grid.TextRC(row + 1, 1), "NO.");
    EXPECT_EQ(grid.TextRC(row + 1, 2), "   NAME");
    if (row == 7) {
      EXPECT_EQ(grid.TextRC(6, 1), "");
      EXPECT_EQ(grid.TextRC(6, 2), "");
    }
  }
}

TEST_F(ImportTest, Report23SSheetSizes) {
  const std::pair<Long, Long> cases[] = {{0, 10}, {9, 10}, {12, 12}};
  for (auto [used, maxCol] : cases) {
    SavedBook b;
    for (Long c = 1; c <= used; ++c) b.Text(2, c, "x");
    if (used == 0) b.Text(1, 1, "");
    ExcelFileGrid spread;
    WorkbookGrid grid;
    b.Load(spread);
    ImportReport23SCost(spread, grid);
    EXPECT_EQ(grid.MaxCol(), maxCol) << used;
    EXPECT_EQ(grid.MaxRow(), used == 0 ? 1 : 3);
  }
}

// A Report 23 sheet without BLS weights.
SavedBook& Report23Sheet(SavedBook& b) {
  b.Text(1, 1, "ACME").Text(1, 3, "RUN DATE").Text(1, 5, "lost").Text(3, 1, "IPICDATA.XLP");
  b.Text(6, 3, "INVENTORY").Text(7, 4, "INDEX");
  b.Text(8, 1, "POOL NUMBER: 1").Text(9, 1, "Food").Text(9, 2, "SAF11^");
  b.Num(9, 3, 0, "#,##0").Num(10, 3, 12345.6, "#,##0").Text(11, 3, "n/a");
  b.Text(9, 4, "12.50%").Num(9, 5, 0, "0.000000").Num(10, 5, 0, "0.00").Num(9, 6, 0, "#,##0").Num(10, 6, 17, "#,##0");
  b.Text(9, 7, "SAF11").Text(9, 8, "extra");
  b.Text(12, 1, "GRAND TOTAL INVENTORY DOLLARS").Num(12, 3, 99999, "#,##0").Text(12, 7, "kept");
  b.Text(13, 1, "Notes").Text(13, 3, "cut");
  return b;
}

TEST_F(ImportTest, Report23ColumnRulesGrandTotalAndPageCount) {
  SavedBook b;
  Report23Sheet(b);
  b.Load(spread_);
  g.LastIpicDataFile() = "C:\\IPIC\\DATA.XLP";
  ImportResult r = ImportReport23(spread_, grid_);
  EXPECT_TRUE(r.ok()) << r.firstError;
  EXPECT_EQ(grid_.TextRC(1, 3), "RUN DATE");
  EXPECT_EQ(grid_.TextRC(1, 5), "");
  EXPECT_EQ(grid_.TextRC(3, 1), "IPICDATA.XLP");
  EXPECT_EQ(grid_.TextRC(6, 3), "INVENTORY");
  EXPECT_EQ(AlignAt(grid_, 6, 3), kHAlignCenter);
  EXPECT_EQ(grid_.TextRC(9, 3), "");  // zero
  EXPECT_EQ(grid_.CellTypeRC(10, 3), GridCellType::kNumber);
  EXPECT_EQ(grid_.NumberRC(10, 3), 12346);  // the value as saved with no decimals
  EXPECT_EQ(FormatAt(grid_, 10, 3), "#,###");
  EXPECT_EQ(AlignAt(grid_, 10, 3), kHAlignRight);
  EXPECT_EQ(grid_.TextRC(11, 3), "n/a");
  EXPECT_EQ(grid_.TextRC(9, 4), "12.50%");
  EXPECT_EQ(FormatAt(grid_, 9, 4), "###.##%");
  EXPECT_EQ(grid_.TextRC(9, 5), "");
  EXPECT_EQ(grid_.TextRC(10, 5), "0.00");
  EXPECT_EQ(grid_.TextRC(9, 6), "");
  EXPECT_EQ(grid_.TextRC(10, 6), "17");
  EXPECT_EQ(grid_.TextRC(9, 8), "extra");
  EXPECT_EQ(grid_.TextRC(12, 7), "kept");  // the grand total row is whole
  EXPECT_EQ(grid_.TextRC(13, 1), "Notes");
  EXPECT_EQ(grid_.TextRC(13, 3), "");
  EXPECT_EQ(grid_.MaxCol(), 8);
  EXPECT_EQ(grid_.ColWidthTwips(1), 8000);
  EXPECT_EQ(grid_.ColWidthTwips(7), 950);
  EXPECT_EQ(g.noPages23, 1);
  EXPECT_EQ(grid_.PageFooterText(), "");
  EXPECT_FALSE(grid_.PrintSettings(1).landscape);
}

TEST_F(ImportTest, Report23PageCountAndFooter) {
  const struct {
    Long rows;
    Integer before, after;
  } cases[] = {{65, 0, 1}, {66, 0, 2}, {130, 0, 3}, {131, 0, 3}, {20, 4, 4}};
  for (const auto& c : cases) {
    SavedBook b;
    b.Text(c.rows, 1, "last");
    ExcelFileGrid spread;
    WorkbookGrid grid;
    b.Load(spread);
    g.noPages23 = c.before;
    ImportReport23(spread, grid);
    EXPECT_EQ(g.noPages23, c.after) << c.rows;
    EXPECT_EQ(grid.PageFooterText(), c.after > 1 ? "&A     Page &P of &N" : "") << c.rows;
    EXPECT_EQ(grid.PrintSettings(1).fit_pages_tall, PagesTall(c.rows)) << c.rows;
  }
}

TEST_F(ImportTest, Report23GrandTotalThatIsNotTheLastLineCutsItsRow) {
  SavedBook b;
  b.Text(8, 1, "Food").Text(8, 2, "SAF11");
  b.Text(9, 1, "GRAND TOTAL POOL").Text(9, 2, "cut");
  b.Text(10, 1, "later").Text(10, 2, "cut");
  b.Load(spread_);
  ImportReport23(spread_, grid_);
  EXPECT_EQ(grid_.TextRC(8, 2), "SAF11");
  EXPECT_EQ(grid_.TextRC(9, 1), "GRAND TOTAL POOL");
  EXPECT_EQ(grid_.TextRC(9, 2), "");
  EXPECT_EQ(grid_.TextRC(10, 2), "");
  EXPECT_EQ(grid_.TextRC(10, 1), "later");
}

TEST_F(ImportTest, Report23WithBlsWeights) {
  SavedBook b;
  b.Text(1, 1, "ACME").Text(1, 3, "lost").Text(1, 5, "RUN").Text(7, 3, "WEIGHT");
  b.Text(8, 1, "Food").Text(8, 2, "SAF11").Text(8, 3, "      Present in Inventory").Text(8, 4, "cut");
  b.Text(9, 1, "Beef").Text(9, 2, "SAF111").Num(9, 3, 1234.4, "0.000").Num(9, 5, 1234567.4, "0.00");
  b.Text(9, 6, "1234").Num(9, 7, 17, "0").Text(9, 8, "12><").Text(9, 9, "0.5");
  b.Text(10, 1, " Totals/Weighted average pool index").Text(10, 8, "x").Text(10, 9, "y");
  b.Num(11, 3, 0, "0").Num(11, 6, 0, "0");
  b.Load(spread_);
  ImportResult r = ImportReport23BlsWeights(spread_, grid_);
  EXPECT_TRUE(r.ok()) << r.firstError;
  EXPECT_EQ(grid_.TextRC(1, 5), "RUN");
  EXPECT_EQ(grid_.TextRC(1, 3), "");
  EXPECT_EQ(grid_.TextRC(8, 3), "      Present in Inventory");
  EXPECT_EQ(grid_.TextRC(8, 4), "");
  EXPECT_DOUBLE_EQ(grid_.NumberRC(9, 3), 1234.4);  // read at full precision
  EXPECT_EQ(FormatAt(grid_, 9, 3), "#,###");
  EXPECT_EQ(grid_.TextRC(9, 5), "1,234,567");
  EXPECT_EQ(FormatAt(grid_, 9, 6), "#,###,###,###");
  EXPECT_EQ(AlignAt(grid_, 9, 7), kHAlignRight);
  EXPECT_EQ(AlignAt(grid_, 9, 8), kHAlignLeft);
  EXPECT_EQ(grid_.TextRC(10, 8), "Pool");
  EXPECT_EQ(AlignAt(grid_, 10, 8), kHAlignRight);
  EXPECT_EQ(grid_.TextRC(10, 9), "Index==>");
  EXPECT_EQ(AlignAt(grid_, 10, 9), kHAlignLeft);
  EXPECT_EQ(grid_.TextRC(11, 3), "");
  EXPECT_EQ(grid_.TextRC(11, 6), "");
  EXPECT_EQ(grid_.MaxCol(), 11);
  EXPECT_EQ(grid_.ColWidthTwips(3), 1500);
  EXPECT_EQ(g.noPages23, 0);  // only read
}

TEST_F(ImportTest, Report24) {
  SavedBook b;
  b.Text(1, 1, "ACME").Text(1, 4, "RUN").Text(2, 2, "lost").Text(5, 3, "x").Text(5, 4, "y").Text(6, 2, "H");
  b.Text(8, 1, "Food").Text(8, 2, "SAF11").Num(8, 3, 1234.56, "0.000").Num(8, 4, 0, "0.000");
  b.Num(8, 5, 12.34, "0.000000").Num(8, 6, 1234567, "0").Text(8, 7, "INDEX USED");
  b.Text(9, 1, "Beef").Text(9, 3, "n/a").Text(9, 6, "none");
  b.Text(10, 1, "IPIC data file: X.XLP").Text(10, 2, "cut");
  b.Text(11, 1, "more notes").Text(11, 2, "cut");
  b.Load(spread_);
  g.noPages23 = 2;
  ImportResult r = ImportReport24(spread_, grid_);
  EXPECT_EQ(r.failures, 1);  // "n/a" is no number
  EXPECT_EQ(grid_.TextRC(1, 4), "RUN");
  EXPECT_EQ(grid_.TextRC(2, 2), "");
  EXPECT_EQ(grid_.TextRC(5, 3), "-BLS");
  EXPECT_EQ(AlignAt(grid_, 5, 3), kHAlignRight);
  EXPECT_EQ(grid_.TextRC(5, 4), "INDEXES-");
  EXPECT_EQ(AlignAt(grid_, 5, 4), kHAlignLeft);
  EXPECT_EQ(AlignAt(grid_, 6, 2), kHAlignCenter);
  EXPECT_EQ(grid_.TextRC(8, 3), "1,234.6");
  EXPECT_EQ(FormatAt(grid_, 8, 4), "General");  // a zero keeps its copy
  EXPECT_EQ(grid_.TextRC(8, 5), "12.340000");
  EXPECT_EQ(FormatAt(grid_, 8, 5), "###.0");
  EXPECT_EQ(grid_.TextRC(8, 6), "1,234,567");
  EXPECT_EQ(grid_.TextRC(9, 3), "n/a");
  EXPECT_EQ(AlignAt(grid_, 9, 3), kHAlignRight);
  EXPECT_EQ(AlignAt(grid_, 9, 6), kHAlignLeft);
  EXPECT_EQ(grid_.TextRC(10, 2), "");
  EXPECT_EQ(grid_.TextRC(11, 1), "more notes");
  EXPECT_EQ(grid_.TextRC(11, 2), "");
  EXPECT_EQ(grid_.MaxCol(), 7);
  EXPECT_EQ(grid_.ColWidthTwips(6), 2500);
  EXPECT_DOUBLE_EQ(grid_.PageMarginTop(), 0.5);
  EXPECT_DOUBLE_EQ(grid_.PageMarginBottom(), 0.9);
  EXPECT_DOUBLE_EQ(grid_.FooterMargin(), 0.4);
  EXPECT_EQ(grid_.PageFooterText(), "&A     Page &P of &N");
}

TEST_F(ImportTest, Report24WithBlsWeightsSetsTheIndexKindAsAPair) {
  for (bool cpi : {true, false}) {
    SCOPED_TRACE(cpi ? "CPI" : "PPI");
    SavedBook b;
    b.Text(1, 5, "RUN").Text(6, 1, cpi ? "CPI CATEGORIES" : "PPI COMMODITIES").Text(7, 3, "WEIGHT");
    b.Text(8, 1, "Food").Num(8, 3, 12.5, "0.0").Num(8, 4, 101.25, "0.000").Num(8, 5, 99, "0.0");
    b.Num(8, 6, 1.0123456, "0.000000").Text(8, 7, "INDEX USED");
    ExcelFileGrid spread;
    WorkbookGrid grid;
    b.Load(spread);
    g.CpiInUse = cpi ? 0 : 1;
    g.PpiInUse = cpi ? 1 : 0;
    ImportReport24BlsWeights(spread, grid);
    EXPECT_EQ(g.CpiInUse, cpi ? 1 : 0);
    EXPECT_EQ(g.PpiInUse, cpi ? 0 : 1);
    EXPECT_EQ(grid.TextRC(5, 4), "-BLS");
    EXPECT_EQ(grid.TextRC(5, 5), "INDEXES-");
    EXPECT_EQ(grid.TextRC(1, 5), "RUN");
    EXPECT_EQ(grid.TextRC(8, 3), "12.500");
    EXPECT_EQ(AlignAt(grid, 8, 3), kHAlignRight);  // a weight is a number, right-aligned as the run shows it
    EXPECT_EQ(grid.TextRC(8, 4), cpi ? "101.250" : "101.3");
    EXPECT_EQ(FormatAt(grid, 8, 6), "#.000000");
    EXPECT_EQ(grid.TextRC(8, 6), "1.012346");
    EXPECT_EQ(grid.MaxCol(), 8);  // 7 used columns
    EXPECT_EQ(grid.ColWidthTwips(1), 6100);
  }
}

TEST_F(ImportTest, Report25) {
  for (Integer kind : {0, 2}) {
    SavedBook b;
    b.Text(1, 1, "ACME").Text(1, 4, "RUN").Text(5, 2, "HEAD");
    b.Text(7, 1, "COMBINED POOL").Text(7, 2, "SAF11").Text(7, 3, "Old").Num(7, 5, 39448, "m/d/yyyy");
    b.Num(7, 6, 1234567, "0").Text(7, 7, "why");
    b.Text(8, 1, "Single").Text(8, 3, "not copied");
    b.Text(9, 1, "Other").Text(9, 2, "SAF12").Text(9, 6, "n/a");
    ExcelFileGrid spread;
    WorkbookGrid grid;
    b.Load(spread);
    g.Report26Kind = kind;
    ImportReport25(spread, grid);
    EXPECT_EQ(grid.TextRC(1, 4), "RUN");
    EXPECT_EQ(grid.CellStyle(7, 1).font_size, 8);
    EXPECT_EQ(grid.CellStyle(9, 1).font_size, 9);
    EXPECT_EQ(grid.TextRC(7, 5), "1/1/2008");
    EXPECT_EQ(grid.TextRC(7, 6), "1,234,567");
    EXPECT_EQ(grid.TextRC(8, 1), "Single");
    EXPECT_EQ(grid.TextRC(8, 3), "");
    EXPECT_EQ(grid.TextRC(9, 6), "n/a");
    EXPECT_EQ(AlignAt(grid, 9, 6), kHAlignRight);
    EXPECT_EQ(grid.MaxCol(), 8);
    EXPECT_EQ(grid.PrintRangeText(), kind > 0 ? "A1:G10" : "A1:G9");
    EXPECT_EQ(grid.RepeatTitlesText(), "a4:d7");
  }
}

TEST_F(ImportTest, Report26) {
  SavedBook b;
  b.Text(1, 1, "ACME").Text(1, 4, "RUN").Text(4, 2, "HEAD");
  b.Text(5, 1, "CURRENT-YEAR COST:").Text(5, 2, "cut");
  b.Num(6, 1, 12, "0").Text(6, 2, "Group").Text(6, 3, "0").Num(6, 4, 0, "0.0%");
  b.Text(7, 1, "NO").Text(7, 2, "Group").Num(7, 3, 5000, "#,##0").Num(7, 4, 0.237, "0.0%").Text(7, 6, "n/a");
  b.Text(8, 1, "X").Text(8, 3, "gone");
  b.Load(spread_);
  ImportReport26(spread_, grid_);
  EXPECT_EQ(grid_.TextRC(1, 4), "RUN");
  EXPECT_EQ(grid_.TextRC(5, 2), "");
  EXPECT_EQ(grid_.TextRC(6, 1), "12");
  EXPECT_EQ(FormatAt(grid_, 6, 1), "###");
  EXPECT_EQ(grid_.TextRC(6, 3), "");
  EXPECT_EQ(grid_.TextRC(6, 4), "");
  EXPECT_EQ(grid_.TextRC(7, 3), "5,000");
  EXPECT_EQ(grid_.TextRC(7, 4), "23.7%");
  EXPECT_EQ(grid_.TextRC(7, 6), "n/a");
  EXPECT_EQ(grid_.TextRC(8, 3), "");
  EXPECT_EQ(grid_.MaxCol(), 9);
  EXPECT_EQ(grid_.ColWidthTwips(2), 5500);
  EXPECT_FALSE(grid_.PrintSettings(1).landscape);
  EXPECT_EQ(grid_.RepeatTitlesText(), "a1:d4");
}

TEST_F(ImportTest, Report26SizesAndTheNoRow) {
  const std::pair<Long, Long> sizes[] = {{7, 9}, {8, 8}, {10, 10}};
  for (auto [used, maxCol] : sizes) {
    SavedBook b;
    b.Text(4, used, "x");
    ExcelFileGrid spread;
    WorkbookGrid grid;
    b.Load(spread);
    ImportReport26(spread, grid);
    EXPECT_EQ(grid.MaxCol(), maxCol) << used;
  }
  SavedBook b;
  b.Text(5, 1, "NO").Text(5, 2, "Group").Num(5, 3, 9, "0").Num(5, 4, 0, "0.0");
  b.Text(6, 1, "YES").Text(6, 2, "Group").Num(6, 3, 9, "0").Num(6, 4, 0, "0.0");
  b.Load(spread_);
  ImportReport26(spread_, grid_);
  EXPECT_EQ(grid_.TextRC(5, 4), "");
  EXPECT_EQ(grid_.TextRC(6, 4), ".0%");
}

// The dispatcher: every sheet in order under its name, the known ones formatted, the rest
// copied plainly; the layout of Reports 23 and 24 from the sheet.
TEST_F(ImportTest, DispatcherSendsEachSheetToItsFormatter) {
  SavedBook b({"Report 23S", "Report 23 ", "Report 24", "Report 23S-I", "Report 25 ", "Report 25", "Report 26"});
  b.Sheet(1).Text(6, 1, "NO.");
  b.Sheet(2).Text(7, 3, "WEIGHT").Text(10, 1, " Totals/Weighted average pool index").Text(10, 9, "x");
  for (Long r = 11; r <= 70; ++r) b.Text(r, 1, "line");
  b.Sheet(3).Text(5, 3, "x").Text(8, 1, "Food");
  b.Sheet(4).Text(1, 1, "twin").Num(8, 3, 1234.5, "#,##0.0");
  b.Sheet(5).Text(1, 1, "lower").Text(1, 2, "kept");
  b.Sheet(6).Text(1, 1, "R25").Text(1, 2, "cut");
  b.Sheet(7).Text(1, 1, "R26").Text(1, 2, "cut");
  b.Load(spread_);
  g.RetailOrCost = 2;
  g.noPages23 = 7;
  IpicReportsImport r = ImportIpicReportsWorkbook(b.Path("IPICRpts122008.xlp"), spread_, grid_);
  ASSERT_TRUE(r.read);
  ASSERT_EQ(grid_.NumSheets(), 7);
  const char* names[] = {"Report 23S", "Report 23 ", "Report 24", "Report 23S-I", "Report 25 ", "Report 25", "Report 26"};
  for (Long s = 1; s <= 7; ++s) EXPECT_EQ(grid_.SheetName(s), names[s - 1]);
  EXPECT_EQ(g.noPages23, 2);  // this workbook's Report 23: 70 rows
  grid_.SetSheet(1);
  EXPECT_EQ(grid_.TextRC(6, 1), "POOL");
  grid_.SetSheet(2);
  EXPECT_EQ(grid_.TextRC(10, 8), "Pool");  // the weighted layout, read from the sheet
  EXPECT_EQ(grid_.PageFooterText(), "&A     Page &P of &N");
  grid_.SetSheet(3);
  EXPECT_EQ(grid_.TextRC(5, 3), "-BLS");
  grid_.SetSheet(4);
  EXPECT_EQ(grid_.TextRC(1, 1), "twin");
  EXPECT_EQ(grid_.TextRC(8, 3), "1,234.5");
  grid_.SetSheet(5);
  EXPECT_EQ(grid_.TextRC(1, 2), "kept");
  grid_.SetSheet(6);
  EXPECT_EQ(grid_.TextRC(1, 1), "R25");
  EXPECT_EQ(grid_.TextRC(1, 2), "");
  grid_.SetSheet(7);
  EXPECT_EQ(grid_.TextRC(1, 2), "");
}

// A viewed workbook shows each number in the format the file holds for it, the one the
// run showed it in, whichever formatter rebuilt the sheet; a number the file holds in the
// general form keeps the formatter's picture.
TEST_F(ImportTest, DispatcherKeepsTheNumberFormatsTheFileHolds) {
  for (const Integer basis : {2, 1}) {
    SCOPED_TRACE(basis == 2 ? "cost" : "retail");
    SavedBook b({"Report 23S", "Report 24"});
    b.Text(6, 1, "NO.").Text(8, 1, "1").Text(8, 2, "Hardware");
    b.Num(8, 3, 0.98496, "#,##0.000000").Num(8, 4, 1, "#,##0.000000").Num(8, 5, 1.5, "0.00%");
    b.Num(8, 6, 1234567.5, "#,##0.00").Num(8, 7, 1.25);
    b.Text(9, 2, "  Total/Averages");
    b.Sheet(2).Text(6, 1, "CPI CATEGORY").Text(8, 1, "Beef").Text(8, 2, "SAF111");
    b.Num(8, 3, 239.922, "#,##0.000").Num(8, 4, 245.8, "#,##0.000").Num(8, 5, 0.976086, "#,##0.000000");
    b.Load(spread_);
    g.RetailOrCost = basis;
    const IpicReportsImport r = ImportIpicReportsWorkbook(b.Path("IPICRpts122008.xlp"), spread_, grid_);
    ASSERT_TRUE(r.read) << r.message;
    grid_.SetSheet(1);
    EXPECT_EQ(grid_.TextRC(8, 3), "0.984960");
    EXPECT_EQ(grid_.TextRC(8, 4), "1.000000");
    EXPECT_EQ(grid_.CellTypeRC(8, 4), GridCellType::kNumber);
    EXPECT_EQ(grid_.TextRC(8, 5), "150.00%");
    EXPECT_EQ(grid_.TextRC(8, 6), "1,234,567.50");
    EXPECT_EQ(grid_.TextRC(8, 7), "1.25");
    EXPECT_EQ(FormatAt(grid_, 8, 7), "General");
    grid_.SetSheet(2);
    EXPECT_EQ(grid_.TextRC(8, 3), "239.922");
    EXPECT_EQ(grid_.TextRC(8, 4), "245.800");
    EXPECT_EQ(grid_.TextRC(8, 5), "0.976086");
  }
}

TEST_F(ImportTest, DispatcherFallsBackToTheOptionOnlyWithoutARow7) {
  for (Integer option : {0, 2}) {
    SavedBook b({"Report 23"});
    b.Text(5, 1, "short").Text(5, 9, "x");
    ExcelFileGrid spread;
    WorkbookGrid grid;
    b.Load(spread);
    g.TenPercentPools(0) = option;
    EXPECT_EQ(SheetHasBlsWeights(spread), option != 0);
    ImportIpicReportsWorkbook(b.Path("IPICRpts122008.xlp"), spread, grid);
    EXPECT_EQ(grid.MaxCol(), option != 0 ? 11 : 9);
  }
  SavedBook b({"Report 23"});
  b.Text(7, 3, "NOT WEIGHT");
  b.Load(spread_);
  g.TenPercentPools(0) = 1;
  EXPECT_FALSE(SheetHasBlsWeights(spread_));
}

TEST_F(ImportTest, ALowerCaseNameIsCopiedPlainly) {
  SavedBook b({"report 25"});
  b.Text(1, 1, "lower").Text(1, 2, "kept");
  b.Load(spread_);
  ImportIpicReportsWorkbook(b.Path("IPICRpts122008.xlp"), spread_, grid_);
  EXPECT_EQ(grid_.SheetName(1), "report 25");
  EXPECT_EQ(grid_.TextRC(1, 2), "kept");
}

TEST_F(ImportTest, RetailOrCostZeroCopiesReport23SPlainly) {
  SavedBook b({"Report 23S"});
  b.Text(6, 1, "NO.");
  b.Load(spread_);
  g.RetailOrCost = 0;
  ImportIpicReportsWorkbook(b.Path("IPICRpts122008.xlp"), spread_, grid_);
  EXPECT_EQ(grid_.TextRC(6, 1), "NO.");
}

TEST_F(ImportTest, AnUnreadableFileIsNamedAndChangesNothing) {
  testing::TempDir dir;
  dir.Write("IPICRpts1.xlp", "this is a text file, not a workbook");
  dir.Write("IPICRpts2.xlp", "");
  dir.Write("IPICRpts3.xlp", std::string("PK\x03\x04", 4) + std::string(40, 'x'));
  grid_.SetSheetName(1, "Mine");
  grid_.SetTextRC(1, 1, "kept");
  for (const char* name : {"IPICRpts1.xlp", "IPICRpts2.xlp", "IPICRpts3.xlp", "missing.xlp"}) {
    IpicReportsImport r = ImportIpicReportsWorkbook(dir / name, spread_, grid_);
    EXPECT_FALSE(r.read) << name;
    EXPECT_NE(r.message.find(name), String::npos) << r.message;
  }
  EXPECT_EQ(grid_.NumSheets(), 1);
  EXPECT_EQ(grid_.SheetName(1), "Mine");
  EXPECT_EQ(grid_.TextRC(1, 1), "kept");
}

}  // namespace
}  // namespace tw
