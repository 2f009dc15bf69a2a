// The IPIC reports formatters on small sheets laid out the way the IPIC reports window
// lays them out, cell by cell: type, value, number format, alignment, weight and width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "platform/gridio/column_width.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/workbook/export/export_checks.h"
#include "workbook/export/ipic_reports_export.h"

namespace tw {
namespace {

using namespace exportcheck;

// ---- Report 23S ------------------------------------------------------------------------

void Report23SCostSheet(WorkbookGrid& g) {
  // Titles fills rows 1 to 3 of column 1. The date in row 4 stands alone and, unlike the titles,
  // is expected without bold.
  Titles(g, "IPIC LIFO INDEX SUMMARY    REPORT 23S");
  g.SetTextRC(4, 1, "12/31/2008");
  Headings(g, 5, 7, 10);
  // The amounts are written as texts, some with separators or brackets, so a number in the result
  // can come only from reading the shown text. Entry c - 1 goes to column c.
  const char* row8[] = {"1", "HARDWARE", "2", "1.052310", "1.10", "2.5", "1,234,567", "-1,234", "(12)", "7.5"};
  for (Long c = 1; c <= 10; ++c) g.SetTextRC(8, c, row8[c - 1]);
  Widths(g, 10);
}

// The sheet holds texts throughout, so the numbers expected here are read from what is shown:
// "1,234,567" becomes 1234567 and "(12)" becomes -12. The "1" in column 1 stays a text, because
// the cell type follows the column and not the look of the text.
TEST(IpicReportsExport, Report23SCost) {
  WorkbookGrid g;
  Report23SCostSheet(g);
  // Turned on before the export, so that the check after it shows the formatter switched the
  // source sheet's headings off and did not merely find them off.
  g.SetShowColHeading(true);
  ExcelFileGrid t;
  const ExportFormatResult r = ExportReport23SCost(g, t);
  ASSERT_TRUE(r.ok()) << r.firstError;
  EXPECT_FALSE(g.ShowColHeading());
  EXPECT_FALSE(g.ShowRowHeading());
  // An entry reads row, column, cell type, kind, number, text, format, alignment, bold. CheckCells
  // compares the number only for kNumber and the text only for kText, so the 0 and nullptr in
  // other entries are fillers.
  CheckCells(t, 1,
             {
                 {1, 1, kT, V::kText, 0, "ACME HARDWARE", nullptr, 0, 1},
                 {3, 1, kT, V::kText, 0, "FOR THE YEAR ENDED 12/31/2008", nullptr, 0, 1},
                 {4, 1, kT, V::kText, 0, "12/31/2008", nullptr, 0, 0},
                 {5, 4, kT, V::kText, 0, "H5.4", nullptr, 2, 0},
                 {7, 10, kT, V::kText, 0, "H7.10", nullptr, 2, 0},
                 {8, 1, kT, V::kText, 0, "1", nullptr, -1, 0},
                 {8, 2, kT, V::kText, 0, "HARDWARE", nullptr, -1, 0},
                 {8, 3, kN, V::kNumber, 2, nullptr, "#,##0", 2, 0},
                 {8, 4, kN, V::kNumber, 1.05231, nullptr, "#,##0.000000", -1, 0},
                 // Number cells the layout gives no decimals show those the grid shows.
                 {8, 5, kN, V::kNumber, 1.1, nullptr, "#,##0.00", -1, 0},
                 {8, 6, kN, V::kNumber, 2.5, nullptr, "#,##0.0", -1, 0},
                 {8, 7, kN, V::kNumber, 1234567, nullptr, "#,##0", -1, 0},
                 {8, 8, kN, V::kNumber, -1234, nullptr, "#,##0", -1, 0},
                 {8, 9, kN, V::kNumber, -12, nullptr, "#,##0", -1, 0},
                 {8, 10, kN, V::kNumber, 7.5, nullptr, "#,##0.0", -1, 0},
                 // The row after the last used row: typed, empty.
                 {9, 2, kT, V::kEmpty, 0, nullptr, nullptr, -1, 0},
                 {9, 3, kN, V::kEmpty, 0, nullptr, "#,##0", 2, 0},
                 {9, 4, kN, V::kEmpty, 0, nullptr, "#,##0.000000", -1, 0},
             });
  // CheckCells leaves the component on its last entry, here row 9, column 4, so the row and column
  // are set again before Text is read. Text gives the value as its format shows it: 1.05231 with
  // six decimals is "1.052310".
  t.SetRow(8);
  t.SetCol(4);
  EXPECT_EQ(t.Text(), "1.052310");
  // Widths gave column c 1200 + 100 c twips. Columns 1 and 9 keep their 1300 and 2100, while
  // column 2 is expected 1000 twips narrower than its 1400.
  EXPECT_NEAR(t.ColumnWidth(1), WidthOf(1300), 0.01);
  EXPECT_NEAR(t.ColumnWidth(2), WidthOf(1400 - 1000), 0.01);
  EXPECT_NEAR(t.ColumnWidth(9), WidthOf(2100), 0.01);
  // A newly made component supplies the default width, so the check needs no fixed number for it.
  EXPECT_EQ(t.ColumnWidth(10), ExcelFileGrid().ColumnWidth(10));  // no width from column 10 on
}

// A retail Report 23S of 11 columns: two pools, the totals row, a note and a later row
// that reads like a totals row.
void Report23SRetailSheet(WorkbookGrid& g, const char* row5col4) {
  Titles(g, "IPIC LIFO INDEX SUMMARY    REPORT 23S");
  Headings(g, 5, 7, 11);
  // Must come after Headings, which writes "H5.4" into the same cell. This text decides which
  // layout ExportReport23SRetail uses, as the two retail tests show.
  g.SetTextRC(5, 4, row5col4);
  g.SetTextRC(8, 1, "1");
  g.SetTextRC(8, 2, "HARDWARE");
  // Entry c - 3 goes to column c. The zeros in columns 5, 7, 8 and 10 are there because a zero is
  // treated by column: without the cost column it is emptied in column 5 but stays 0 in the other
  // three.
  const double row8[] = {100, 1.05, 0, 1.2, 0, 0, 300, 0, 42};
  for (Long c = 3; c <= 11; ++c) g.SetNumberRC(8, c, row8[c - 3]);
  g.SetTextRC(9, 1, "2");
  g.SetTextRC(9, 2, "PAINT");
  // A stored 0 in column 4 beside a column 3 that is never written lets the tests tell a zero that
  // gets emptied from a cell that was empty from the start.
  g.SetNumberRC(9, 4, 0);
  g.SetTextRC(9, 5, " N/A");
  g.SetNumberRC(9, 7, 5000);
  // This label, with its two leading blanks, ends the pool lines. The rows below it no longer
  // follow the column rules.
  g.SetTextRC(10, 2, "  Total/Averages");
  g.SetNumberRC(10, 3, 100);
  g.SetNumberRC(10, 4, 2.5);
  g.SetNumberRC(10, 5, 1.5);
  g.SetTextRC(11, 1, "Notes: pools without a name are FIFO pools.");
  // Column 3 shows whole dollars in the pool lines, so a format with one decimal here reveals
  // whether a row after the totals keeps what the grid shows: 12.5 is expected under "#,##0.0".
  NumberWithFormat(g, 11, 3, 12.5, "0.0");
  // Repeats the label of row 10 to show that a second one has no effect: the 3 in column 4 is
  // expected as "#,##0", not with the six decimals that column 4 has in row 10.
  g.SetTextRC(12, 2, "  Total/Averages");
  g.SetNumberRC(12, 4, 3);
  Widths(g, 11);
}

// "Cost" differs from "COST" in case and " COST" by a leading blank. Both must give the same
// result as "INDEX", so the heading has to match exactly before column 4 counts as the cost
// column.
TEST(IpicReportsExport, Report23SRetailWithoutTheCostColumn) {
  for (const char* head : {"INDEX", "Cost", " COST"}) {
    SCOPED_TRACE(head);
    WorkbookGrid g;
  Report23SRetailSheet(g, head);
    ExcelFileGrid t;
    const ExportFormatResult r = ExportReport23SRetail(g, t);
    ASSERT_TRUE(r.ok()) << r.firstError;
    CheckCells(t, 1,
               {
                   {2, 1, kT, V::kText, 0, "IPIC LIFO INDEX SUMMARY    REPORT 23S", nullptr, -1, 1},
                   {4, 1, -1, V::kEmpty, 0, nullptr, nullptr, -1, 0},
                   {6, 3, kT, V::kText, 0, "H6.3", nullptr, 2, 0},
                   {8, 2, -1, V::kText, 0, "HARDWARE", nullptr, -1, 0},
                   {8, 3, kN, V::kNumber, 100, nullptr, "#,##0", 1, 0},
                   {8, 4, kN, V::kNumber, 1.05, nullptr, "#,##0.000000", 1, 0},
                   {8, 5, kN, V::kEmpty, 0, nullptr, "#,##0.000000", 1, 0},  // a zero index: empty
                   {8, 6, kN, V::kNumber, 1.2, nullptr, "#,##0.000000", 1, 0},
                   {8, 7, kN, V::kNumber, 0, nullptr, "#,##0", 1, 0},  // dollars: a zero is 0
                   {8, 8, kN, V::kNumber, 0, nullptr, "#,##0", 1, 0},
                   {8, 9, kN, V::kNumber, 300, nullptr, "#,##0", -1, 0},
                   {8, 10, kN, V::kNumber, 0, nullptr, "#,##0", -1, 0},
                   {8, 11, -1, V::kNumber, 42, nullptr, "#,##0", -1, 0},  // beyond the layout: as shown
                   {9, 3, kN, V::kEmpty, 0, nullptr, "#,##0", 1, 0},      // an empty cell is not 0
                   {9, 4, kN, V::kEmpty, 0, nullptr, "#,##0.000000", 1, 0},
                   {9, 5, kN, V::kText, 0, " N/A", "#,##0.000000", 1, 0},  // a text stays text
                   {9, 7, kN, V::kNumber, 5000, nullptr, "#,##0", 1, 0},
                   // The totals row: columns 4 and 5 follow their column's rule.
                   {10, 2, -1, V::kText, 0, "  Total/Averages", nullptr, -1, 0},
                   {10, 4, kN, V::kNumber, 2.5, nullptr, "#,##0.000000", 1, 0},
                   {10, 5, kN, V::kNumber, 1.5, nullptr, "#,##0.000000", 1, 0},
                   // After it every cell as it shows; a second totals text is only text.
                   {11, 1, kT, V::kText, 0, "Notes: pools without a name are FIFO pools.", nullptr, -1, 0},
                   {11, 3, kN, V::kNumber, 12.5, nullptr, "#,##0.0", -1, 0},
                   {12, 2, kT, V::kText, 0, "  Total/Averages", nullptr, -1, 0},
                   {12, 4, kN, V::kNumber, 3, nullptr, "#,##0", -1, 0},
               });
    // Column 6 keeps its 1800 twips, while columns 7 to 10 are widened by 100: column 7 goes from
    // 1900 to 2000.
    EXPECT_NEAR(t.ColumnWidth(6), WidthOf(1800), 0.01);
    for (Long c : {7, 8, 9, 10}) EXPECT_NEAR(t.ColumnWidth(c), WidthOf(1200 + 100 * c + 100), 0.01) << c;
    // Read at the cell where CheckCells stopped, row 12, column 4, which lies below the totals
    // row.
    EXPECT_EQ(t.FontName(), "Arial");
  }
}

// With "COST" above column 4 that column turns to dollars and the index columns reach one further
// right, to column 7. Only the format changes: the 1.05 in column 4 keeps its decimals as a value
// although "#,##0" doesn't show them.
TEST(IpicReportsExport, Report23SRetailWithTheCostColumn) {
  WorkbookGrid g;
  Report23SRetailSheet(g, "COST");
  // Replaces the 0 that the shared sheet holds there, so that the cell has a fraction to check the
  // index format on.
  g.SetNumberRC(8, 7, 1.1);
  ExcelFileGrid t;
  ASSERT_TRUE(ExportReport23SRetail(g, t).ok());
  CheckCells(t, 1,
             {
                 {8, 4, kN, V::kNumber, 1.05, nullptr, "#,##0", 1, 0},  // cost dollars
                 {9, 4, kN, V::kEmpty, 0, nullptr, "#,##0", 1, 0},      // a zero: empty
                 {8, 7, kN, V::kNumber, 1.1, nullptr, "#,##0.000000", 1, 0},
                 {9, 7, kN, V::kNumber, 5000, nullptr, "#,##0.000000", 1, 0},
                 {8, 8, kN, V::kNumber, 0, nullptr, "#,##0", 1, 0},
             });
  // The widening starts one column later than without the cost column: column 7 keeps 1900 twips,
  // and column 8 goes from 2000 to 2100.
  EXPECT_NEAR(t.ColumnWidth(7), WidthOf(1900), 0.01);
  EXPECT_NEAR(t.ColumnWidth(8), WidthOf(2100), 0.01);
}

// ---- Report 23 -------------------------------------------------------------------------

// Report 23 without BLS weights: 7 columns after the weight columns are removed.
void Report23Sheet(WorkbookGrid& g) {
  Titles(g, "IPIC LIFO INDEX CALCULATION    REPORT 23");
  Headings(g, 4, 7, 7);
  g.SetTextRC(8, 1, "HARDWARE");
  g.SetTextRC(8, 2, "101");
  NumberWithFormat(g, 8, 3, 1234, "#,##0");
  // The share is a text with a percent sign. It must arrive as the number 0.125 in a percent cell,
  // or the component could show it but not calculate with it.
  g.SetTextRC(8, 4, "12.50%");
  NumberWithFormat(g, 8, 5, 1.05231, "0.000000");
  g.SetNumberRC(8, 6, 5000);
  g.SetNumberRC(9, 3, 0);
  // A share of zero here and a negative one in row 10 are both expected to leave their percent
  // cells empty, whereas the zero amounts in columns 3 and 6 of this row stay 0.
  g.SetTextRC(9, 4, "0.00%");
  // Three spellings of the pool index label stand in rows 9 to 11. The one with two leading blanks
  // and this case makes its cell a text cell; the other two stay texts inside number cells with
  // the index format.
  g.SetTextRC(9, 5, "  Pool index");
  g.SetNumberRC(9, 6, 0);
  g.SetTextRC(9, 7, "><");
  g.SetTextRC(10, 4, "-1.00%");
  g.SetTextRC(10, 5, "Pool index");
  g.SetTextRC(11, 1, "TOOLS");
  g.SetTextRC(11, 5, "  POOL INDEX");
  Widths(g, 7);
}

TEST(IpicReportsExport, Report23WithoutWeights) {
  WorkbookGrid g;
  Report23Sheet(g);
  ExcelFileGrid t;
  const ExportFormatResult r = ExportReport23(g, t);
  ASSERT_TRUE(r.ok()) << r.firstError;
  // Row 11 is the last used row, and the component gets one row more, typed by the layout but
  // empty.
  EXPECT_EQ(t.MaxRows(), 12);
  CheckCells(t, 1,
             {
                 {2, 1, kT, V::kText, 0, "IPIC LIFO INDEX CALCULATION    REPORT 23", nullptr, -1, 1},
                 {4, 3, kT, V::kText, 0, "H4.3", nullptr, 2, 0},
                 {7, 7, kT, V::kText, 0, "H7.7", nullptr, 2, 0},
                 {8, 1, kT, V::kText, 0, "HARDWARE", nullptr, -1, 0},
                 {8, 2, kT, V::kText, 0, "101", nullptr, -1, 0},
                 {8, 3, kN, V::kNumber, 1234, nullptr, "#,##0", 2, 0},
                 {8, 4, kP, V::kNumber, 0.125, nullptr, "0.00%", -1, 0},  // the share as a percent
                 {8, 5, kN, V::kNumber, 1.05231, nullptr, "#,##0.000000", -1, 0},
                 {8, 6, kN, V::kNumber, 5000, nullptr, "#,##0", -1, 0},
                 {9, 3, kN, V::kNumber, 0, nullptr, "#,##0", 2, 0},
                 {9, 4, kP, V::kEmpty, 0, nullptr, "0.00%", -1, 0},
                 {10, 4, kP, V::kEmpty, 0, nullptr, "0.00%", -1, 0},
                 {9, 5, kT, V::kText, 0, "  Pool index", nullptr, -1, 0},
                 {10, 5, kN, V::kText, 0, "Pool index", "#,##0.000000", -1, 0},  // a number cell, its text kept
                 {11, 5, kN, V::kText, 0, "  POOL INDEX", "#,##0.000000", -1, 0},
                 {9, 6, kN, V::kNumber, 0, nullptr, "#,##0", -1, 0},
                 {9, 7, kT, V::kText, 0, "><", nullptr, -1, 0},
                 {11, 3, kN, V::kEmpty, 0, nullptr, "#,##0", 2, 0},  // an empty amount is not 0
                 {12, 5, -1, V::kEmpty, 0, nullptr, nullptr, -1, 0},
             });
  // Columns 1 and 7 lose 1000 twips, 1300 to 300 and 1900 to 900, while column 5 keeps 1200 + 500
  // = 1700.
  EXPECT_NEAR(t.ColumnWidth(1), WidthOf(1300 - 1000), 0.01);
  EXPECT_NEAR(t.ColumnWidth(5), WidthOf(1700), 0.01);  // the last row sets the plain width
  EXPECT_NEAR(t.ColumnWidth(7), WidthOf(1900 - 1000), 0.01);
}

// Report 23 with BLS weights: 11 headed columns and a twelfth of roll-up marks.
void Report23WeightsSheet(WorkbookGrid& g) {
  Titles(g, "IPIC LIFO INDEX CALCULATION    REPORT 23");
  Headings(g, 4, 7, 11);
  // The nullptr leaves column 5 out of the loop below. That column gets real numbers instead, one
  // positive, one negative and one zero, because the zero is expected to come out differently from
  // the other two.
  const char* row8[] = {"HARDWARE", "101", "0.123", "1.052310", nullptr, "12.50%", "5,000", "3", "0.250000",
                        "1.100000", "12,345"};
  for (Long c = 1; c <= 11; ++c)
    if (row8[c - 1]) g.SetTextRC(8, c, row8[c - 1]);
  NumberWithFormat(g, 8, 5, 1234, "#,##0");
  NumberWithFormat(g, 9, 5, -1234, "#,##0");
  NumberWithFormat(g, 10, 5, 0, "#,##0");
  // Column 12 lies beyond the headings, which end at column 11, so its row 7 stays empty. It holds
  // a number and a text to show that both are still saved.
  NumberWithFormat(g, 8, 12, 7, "0.00");
  g.SetTextRC(9, 12, "><");
  Widths(g, 12);
}

TEST(IpicReportsExport, Report23WithWeights) {
  WorkbookGrid g;
  Report23WeightsSheet(g);
  ExcelFileGrid t;
  const ExportFormatResult r = ExportReport23BlsWeights(g, t);
  ASSERT_TRUE(r.ok()) << r.firstError;
  // Looked up on the source sheet g, not on the component: the rows to repeat on printed pages are
  // the four heading rows, 4 to 7.
  EXPECT_EQ(g.RepeatTitlesText(), "4:7");
  CheckCells(t, 1,
             {
                 {5, 3, kT, V::kText, 0, "H5.3", nullptr, 2, 0},
                 {7, 11, kT, V::kText, 0, "H7.11", nullptr, 2, 0},
                 {8, 1, kT, V::kText, 0, "HARDWARE", nullptr, -1, 0},
                 {8, 3, kT, V::kText, 0, "0.123", nullptr, -1, 0},
                 {8, 4, kN, V::kNumber, 1.05231, nullptr, "#,##0.000000", 2, 0},
                 {8, 5, kN, V::kNumber, 1234, nullptr, "#,##0", -1, 0},
                 {9, 5, kN, V::kNumber, -1234, nullptr, "#,##0", -1, 0},
                 {10, 5, -1, V::kText, 0, "0", nullptr, -1, 0},  // a zero balance: the grid's text
                 {8, 6, kP, V::kNumber, 0.125, nullptr, "0.00%", -1, 0},  // the share as a number
                 {8, 7, kN, V::kNumber, 5000, nullptr, "#,##0", -1, 0},
                 {8, 8, kT, V::kText, 0, "3", nullptr, -1, 0},
                 {8, 9, kN, V::kNumber, 0.25, nullptr, "#,##0.000000", -1, 0},
                 {8, 10, kN, V::kNumber, 1.1, nullptr, "#,##0.000000", -1, 0},
                 {8, 11, kN, V::kNumber, 12345, nullptr, "#,##0", -1, 0},
                 // Every headed column is saved, and what lies beyond as it shows.
                 {8, 12, kN, V::kNumber, 7, nullptr, "#,##0.00", -1, 0},
                 {9, 12, kT, V::kText, 0, "><", nullptr, -1, 0},
             });
  EXPECT_NEAR(t.ColumnWidth(1), WidthOf(300), 0.01);
}

// The expected bounds follow one rule: one less than the rightmost empty column of row 7, or the
// last column when none is empty. Empty cells in 6 and 12 therefore give 11, while an empty 6
// alone gives 5.
TEST(IpicReportsExport, HeadingBoundOfTheWeightsLayouts) {
  struct Case {
    const char* name;
    Long lastCol;
    std::vector<Long> emptyInRow7;
    Long bound;
  };
  const Case cases[] = {
      {"row 7 filled to 11 of 12", 12, {12}, 11},
      {"empty in 6 and 12", 12, {6, 12}, 11},
      {"only 6 empty", 12, {6}, 5},
      {"every column headed", 11, {}, 11},
      {"Report 24 twin: notes in 8", 8, {8}, 7},
      {"blanks count as filled", 9, {}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkbookGrid g;
    for (Long col = 1; col <= c.lastCol; ++col) {
      // Row 8 is filled up to lastCol so that the sheet is that wide even where row 7 has no
      // heading in its last column.
      g.SetTextRC(8, col, "x");
      // The blanks are chosen by comparing the case's name. If that case is renamed here or in the
      // table alone, it gets "HEAD" like the others and no longer tests blanks.
      if (std::find(c.emptyInRow7.begin(), c.emptyInRow7.end(), col) == c.emptyInRow7.end())
        g.SetTextRC(7, col, String(c.name) == "blanks count as filled" ? "  " : "HEAD");
    }
    EXPECT_EQ(IpicHeadingBound(g), c.bound);
  }
  // Only 6 empty: the headings are centred to column 5 and all twelve columns are saved.
  WorkbookGrid g;
  Report23WeightsSheet(g);
  g.SetTextRC(7, 6, "");
  ExcelFileGrid t;
  ASSERT_TRUE(ExportReport23BlsWeights(g, t).ok());
  CheckCells(t, 1,
             {
                 {8, 11, kN, V::kNumber, 12345, nullptr, "#,##0", -1, 0},
                 {8, 12, kN, V::kNumber, 7, nullptr, "#,##0.00", -1, 0},
             });
}

// ---- Report 24 -------------------------------------------------------------------------

void Report24Sheet(WorkbookGrid& g, Long cols) {
  Titles(g, "IPIC INFLATION INDEXES    REPORT 24");
  Headings(g, 4, 7, cols);
  // Must follow Headings, which fills this cell. With 8 columns the empty cell brings
  // IpicHeadingBound to 7.
  g.SetTextRC(7, cols, "");  // the note column has no heading in row 7
  // Holds eight texts, so cols may be 8 at most. With 7 the note "CPI used" is left out and the
  // "5" stands in the last column.
  const char* row8[] = {"HARDWARE", "101", "102.3", "102.3", "1.052310", "text", "5", "CPI used"};
  for (Long c = 1; c <= cols; ++c) g.SetTextRC(8, c, row8[c - 1]);
  Widths(g, cols);
}

// The value 102.3 is the same in the three cases and only its format differs: kind 0 shows one
// decimal, kinds 1 and 2 show three. Checking Text as well as the format proves that the component
// really shows "102.300".
TEST(IpicReportsExport, Report24IndexDecimalsFollowTheIndexKind) {
  struct Case {
    Integer cpiInUse;
    const char* format;
    const char* shown;
  };
  for (const Case& c : {Case{0, "#,##0.0", "102.3"}, Case{1, "#,##0.000", "102.300"}, Case{2, "#,##0.000", "102.300"}}) {
    SCOPED_TRACE(c.cpiInUse);
    WorkbookGrid g;
  Report24Sheet(g, 7);
    ExcelFileGrid t;
    ASSERT_TRUE(ExportReport24(g, t, c.cpiInUse).ok());
    CheckCells(t, 1,
               {
                   {1, 1, kT, V::kText, 0, "ACME HARDWARE", nullptr, -1, 1},
                   {6, 2, kT, V::kText, 0, "H6.2", nullptr, 2, 0},
                   {8, 1, kT, V::kText, 0, "HARDWARE", nullptr, -1, 0},
                   {8, 3, kN, V::kNumber, 102.3, nullptr, c.format, 2, 0},
                   {8, 4, kN, V::kNumber, 102.3, nullptr, c.format, -1, 0},
                   {8, 5, kN, V::kNumber, 1.05231, nullptr, "#,##0.000000", -1, 0},
                   {8, 6, kT, V::kText, 0, "text", nullptr, -1, 0},
                   {8, 7, kN, V::kNumber, 5, nullptr, "General", -1, 0},
               });
    t.SetRow(8);
    t.SetCol(3);
    EXPECT_EQ(t.Text(), c.shown);
    EXPECT_EQ(t.ColumnWidth(1), ExcelFileGrid().ColumnWidth(1));  // 1300 - 1500 twips: default, not hidden
    // Unlike column 1, this column isn't narrowed and keeps 1200 + 500 twips.
    EXPECT_NEAR(t.ColumnWidth(5), WidthOf(1700), 0.01);
  }
}

TEST(IpicReportsExport, Report24WithWeights) {
  WorkbookGrid g;
  Report24Sheet(g, 8);
  // Wide enough to survive the 1500 twips taken from column 1: 4000 leaves 2500. The 1300 that
  // Widths sets would go below zero and give the default width, as in the test before.
  g.SetColWidthTwips(1, 4000);
  ExcelFileGrid t;
  // The last argument is the index kind, so columns 4 and 5 show three decimals. In this layout
  // column 3 is a text column, and its "102.3" must not become a number.
  ASSERT_TRUE(ExportReport24BlsWeights(g, t, 1).ok());
  EXPECT_EQ(IpicHeadingBound(g), 7);
  CheckCells(t, 1,
             {
                 {5, 8, kT, V::kText, 0, "H5.8", nullptr, 2, 0},
                 {8, 3, kT, V::kText, 0, "102.3", nullptr, -1, 0},
                 {8, 4, kN, V::kNumber, 102.3, nullptr, "#,##0.000", -1, 0},
                 {8, 5, kN, V::kNumber, 1.05231, nullptr, "#,##0.000", -1, 0},
                 {8, 6, kN, V::kText, 0, "text", "#,##0.000000", -1, 0},
                 {8, 7, kT, V::kText, 0, "5", nullptr, -1, 0},
                 {8, 8, kT, V::kText, 0, "CPI used", nullptr, -1, 0},  // the notes are kept
             });
  // Column 1 is narrowed from 4000 to 2500 and column 7 keeps 1900. The notes column has the
  // default width, although Widths gave it 2000 twips.
  EXPECT_NEAR(t.ColumnWidth(1), WidthOf(2500), 0.01);
  EXPECT_NEAR(t.ColumnWidth(7), WidthOf(1900), 0.01);
  EXPECT_EQ(t.ColumnWidth(8), ExcelFileGrid().ColumnWidth(8));
}

// ---- Reports 25 and 26 -----------------------------------------------------------------

TEST(IpicReportsExport, Report25) {
  WorkbookGrid g;
  Titles(g, "CATEGORY REASSIGNMENTS    REPORT 25");
  Headings(g, 5, 6, 6);
  // "0102" and "0101" must stay texts, or their leading zeros would be lost, and "12/2008" must
  // not be read as a date or a number. Column 6 is the one expected as a number.
  const char* row7[] = {"NEW CAT", "0102", "OLD CAT", "0101", "12/2008", "12,345"};
  for (Long c = 1; c <= 6; ++c) g.SetTextRC(7, c, row7[c - 1]);
  Widths(g, 6);
  ExcelFileGrid t;
  ASSERT_TRUE(ExportReport25(g, t).ok());
  CheckCells(t, 1,
             {
                 {3, 1, kT, V::kText, 0, "FOR THE YEAR ENDED 12/31/2008", nullptr, -1, 1},
                 {5, 1, kT, V::kText, 0, "H5.1", nullptr, -1, 0},
                 {6, 6, kT, V::kText, 0, "H6.6", nullptr, -1, 0},
                 {7, 2, kT, V::kText, 0, "0102", nullptr, -1, 0},
                 {7, 5, kT, V::kText, 0, "12/2008", nullptr, -1, 0},
                 {7, 6, kN, V::kNumber, 12345, nullptr, "#,##0", -1, 0},
                 {8, 6, kN, V::kEmpty, 0, nullptr, "#,##0", -1, 0},
             });
  EXPECT_NEAR(t.ColumnWidth(6), WidthOf(1800), 0.01);

  // Five used rows: text only, no widths.
  WorkbookGrid shortSheet;
  Titles(shortSheet, "CATEGORY REASSIGNMENTS    REPORT 25");
  // Only row 5 gets headings, so the sheet ends before the first data row. Row 6 then has to be
  // plain text cells, where the longer sheet above has number cells in column 6 from row 7 on.
  Headings(shortSheet, 5, 5, 6);
  // Set so that the default width found at the end shows the export passed these over.
  Widths(shortSheet, 6);
  ExcelFileGrid s;
  ASSERT_TRUE(ExportReport25(shortSheet, s).ok());
  CheckCells(s, 1, {{6, 6, kT, V::kEmpty, 0, nullptr, nullptr, -1, 0}, {5, 6, kT, V::kText, 0, "H5.6", nullptr, -1, 0}});
  EXPECT_EQ(s.ColumnWidth(6), ExcelFileGrid().ColumnWidth(6));
}

// Rows 5 to 8 show when a label in column 1 empties the amount beside it. The first heading and
// the "NOTE" line lose their 5 and 7, while "HARDWARE" and "No pools" keep 1000 and 8, so capitals
// alone are not the reason.
TEST(IpicReportsExport, Report26) {
  WorkbookGrid g;
  Report26Sheet(g);
  ExcelFileGrid t;
  ASSERT_TRUE(ExportReport26(g, t).ok());
  CheckCells(t, 1,
             {
                 {2, 1, kT, V::kText, 0, "IPIC POOLING METHOD    REPORT 26", nullptr, -1, 1},
                 {5, 1, kT, V::kText, 0, "CURRENT-YEAR COST FOR EXISTING LIFO POOLS:", nullptr, -1, 0},
                 {5, 3, kN, V::kEmpty, 0, nullptr, "#,##0", 2, 0},  // a section heading keeps no number
                 {6, 3, kN, V::kNumber, 1000, nullptr, "#,##0", 2, 0},
                 {6, 4, kP, V::kNumber, 0.237, nullptr, "0.0%", 2, 0},
                 {6, 5, kN, V::kNumber, 3, nullptr, "General", 2, 0},
                 {7, 3, kN, V::kEmpty, 0, nullptr, "#,##0", 2, 0},  // NOTE holds NO
                 {8, 3, kN, V::kNumber, 8, nullptr, "#,##0", -1, 0},  // "No" does not clear
                 {9, 3, kN, V::kNumber, 700, nullptr, "#,##0", -1, 0},  // a column-2 label keeps its numbers
                 {9, 4, kN, V::kNumber, 0, nullptr, "#,##0.0", -1, 0},
                 {10, 3, kN, V::kEmpty, 0, nullptr, "#,##0", -1, 0},  // no labels: emptied
                 {10, 4, kN, V::kEmpty, 0, nullptr, "#,##0.0", -1, 0},
                 {11, 3, kN, V::kText, 0, "AMOUNT", "#,##0", -1, 0},  // a text is never 0
             });
  // The grid's "#.0%" was replaced by "0.0%", under which 0.237 reads 23.7%.
  t.SetRow(6);
  t.SetCol(4);
  EXPECT_EQ(t.Text(), "23.7%");
  // The row stays at 6, and SetCol alone moves along the four columns that the layout sets.
  for (Long c = 1; c <= 4; ++c) {
    t.SetCol(c);
    EXPECT_EQ(t.FontName(), "Arial") << c;
    EXPECT_EQ(t.FontSize(), 10.0) << c;
  }
  // Column 4 keeps its 1600 twips, while column 5 has the default width in place of its 1700.
  EXPECT_NEAR(t.ColumnWidth(4), WidthOf(1600), 0.01);
  EXPECT_EQ(t.ColumnWidth(5), ExcelFileGrid().ColumnWidth(5));
}

// ---- Bad input -------------------------------------------------------------------------

using Member = ExportFormatResult (*)(WorkbookGrid&, ExcelFileGrid&);
// ExportReport24 and ExportReport24BlsWeights take the index kind as a third argument. These two
// wrappers fix it, at 0 here and at 1 below, so that they fit the Member pointer type.
ExportFormatResult Report24Ppi(WorkbookGrid& g, ExcelFileGrid& t) { return ExportReport24(g, t, 0); }
ExportFormatResult Report24WeightsCpi(WorkbookGrid& g, ExcelFileGrid& t) { return ExportReport24BlsWeights(g, t, 1); }

// The formatters that the next test runs through the same bad input. A failure names its member by
// the position in this table, counted from 0, so a new entry is best added at the end.
const Member kMembers[] = {ExportReport23SCost, ExportReport23SRetail, ExportReport23, ExportReport23BlsWeights,
                           Report24Ppi,         Report24WeightsCpi,    ExportReport25, ExportReport26,
                           ExportPlainSheet};

// Runs each formatter in kMembers on two kinds of sheet: first one that ends within its title
// rows, then one with extreme widths and with texts that look like numbers or formulas. A
// formatter has to succeed on both, as no input here counts as an error.
TEST(IpicReportsExport, ShortSheetsOddWidthsAndHostileTexts) {
  for (Long rows = 0; rows <= 3; ++rows) {
    for (size_t m = 0; m < std::size(kMembers); ++m) {
      SCOPED_TRACE(std::to_string(rows) + " rows, member " + std::to_string(m));
      WorkbookGrid g;
      // The text goes into column 2, which leaves column 1 empty on these sheets, and zero rows
      // means a grid nothing was written to.
      for (Long r = 1; r <= rows; ++r) g.SetTextRC(r, 2, "T" + std::to_string(r));
      ExcelFileGrid t;
      const ExportFormatResult r = kMembers[m](g, t);
      EXPECT_TRUE(r.ok()) << r.firstError;
      // With no rows there is no text to look for, and success is all that is asked.
      if (rows > 0) {
        t.SetRow(1);
        t.SetCol(2);
        EXPECT_EQ(t.Value(), "T1");
      }
    }
  }
  // Longer than the 32767 characters an Excel cell can hold, so that it has to be cut.
  const String huge(40000, 'x');
  for (size_t m = 0; m < std::size(kMembers); ++m) {
    SCOPED_TRACE("member " + std::to_string(m));
    WorkbookGrid g;
    Headings(g, 1, 7, 12);
    // "1e400" is written like a number but is beyond the range of a double, and "=SUM(A1:A3)"
    // would be a formula if it were entered as one. They are repeated across the row so that they
    // meet columns of different types in each layout.
    const char* texts[] = {"1e400", "12,3,4", " N/A", "=SUM(A1:A3)", "x", "1e400", " N/A", "=SUM(A1:A3)",
                           "1e400", " N/A", "=SUM(A1:A3)", "1e400"};
    for (Long c = 1; c <= 12; ++c) g.SetTextRC(8, c, texts[c - 1]);
    g.SetTextRC(9, 1, huge);
    // Widths of 0 and 400 twips are less than the 1000 or 1500 that some layouts take from a
    // column, so the subtraction would go below zero.
    g.SetColWidthTwips(1, 0);
    g.SetColWidthTwips(2, 400);
    // The widest column the grid keeps (255 characters); widened by 100 twips it is still
    // no wider in the component.
    for (Long c = 3; c <= 12; ++c) g.SetColWidthTwips(c, 255 * 105);
    ExcelFileGrid t;
    const ExportFormatResult r = kMembers[m](g, t);
    EXPECT_TRUE(r.ok()) << r.firstError;
    // No width hides a column or passes the widest a sheet has.
    for (Long c = 1; c <= 12; ++c) {
      // These two bounds together cover the narrow columns 1 and 2 and the widest ones from 3 on:
      // more than zero keeps a column visible, and 255 characters is the most an Excel column can
      // have.
      EXPECT_GT(t.ColumnWidth(c), 0.0) << c;
      EXPECT_LE(t.ColumnWidth(c), 255.0) << c;
    }
    // Texts that show no number stay text; nothing becomes a formula or 0.
    for (Long c = 3; c <= 12; ++c) {
      SpreadCellValue v;
      if (!t.ReadCellText(c, 8, v)) continue;  // a cell a layout leaves out
      if (String(texts[c - 1]) == "12,3,4") continue;
      EXPECT_TRUE(v.IsText()) << c;
      EXPECT_EQ(v.text, texts[c - 1]) << c;
    }
    SpreadCellValue v;
    // ReadCellText takes the column before the row, the reverse of SetTextRC, so this is the huge
    // text in row 9, column 1.
    ASSERT_TRUE(t.ReadCellText(1, 9, v));
    EXPECT_EQ(v.text.size(), 32767u);
    // Asserted and not merely expected, because the next check reads notes[0]. Being exactly one
    // also shows that the odd texts and widths cause no notes of their own.
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_NE(r.notes[0].find("40000 characters is cut to 32767"), String::npos) << r.notes[0];
  }
}

// ---- Sheet choice and the workbook -----------------------------------------------------

TEST(IpicReportsExport, SheetToFormatter) {
  using F = IpicSheetFormat;
  struct Case {
    Long sheet;
    const char* name;
    Integer retailOrCost, tenPercent;
    F format;
  };
  // retailOrCost 1 gives the retail layout of Report 23S and 2 the cost one. tenPercent 1 and 2
  // choose the weights layouts, 0 the ones without, and 3 leaves Report 23 plain. Reports 25 and
  // 26 stand at two sheet numbers each with the same outcome, and the blank after "Report 26 " is
  // enough to make the sheet plain.
  const Case cases[] = {
      {1, "Report 23S", 1, 0, F::kReport23SRetail},
      {1, "Report 23S", 2, 0, F::kReport23SCost},
      {2, "Report 23", 2, 0, F::kReport23},
      {2, "Report 23", 2, 1, F::kReport23BlsWeights},
      {2, "Report 23", 2, 2, F::kReport23BlsWeights},
      {2, "Report 23", 2, 3, F::kPlain},
      {3, "Report 24", 2, 0, F::kReport24},
      {3, "Report 24", 2, 2, F::kReport24BlsWeights},
      {4, "Report 23S-I", 1, 0, F::kReport23SRetail},
      {5, "Report 23-I", 2, 1, F::kReport23BlsWeights},
      {6, "Report 24-I", 2, 0, F::kReport24},
      {4, "Report 25", 2, 0, F::kReport25},
      {7, "Report 25", 2, 0, F::kReport25},
      {4, "Report 26", 2, 0, F::kReport26},
      {8, "Report 26", 2, 0, F::kReport26},
      {5, "Report 26 ", 2, 0, F::kPlain},
      {5, "Notes", 2, 0, F::kPlain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sheet) + " " + c.name);
    // Made anew for each case, so that the fields not set here keep their defaults and nothing
    // carries over.
    IpicExportSettings o;
    o.retailOrCost = c.retailOrCost;
    o.tenPercentPools0 = c.tenPercent;
    EXPECT_EQ(IpicSheetFormatFor(c.sheet, c.name, o), c.format);
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

using namespace exportcheck;

// Prints one tab-separated line per sheet and per cell that holds a value, which ReadBack splits
// again. The workbook is first copied to the second path because openpyxl goes by the file
// extension and refuses one it doesn't know, such as .xlp.
const char* kReadBack = R"PY(
import sys, shutil, openpyxl
shutil.copy(sys.argv[1], sys.argv[2])
wb = openpyxl.load_workbook(sys.argv[2])
for si, ws in enumerate(wb.worksheets, 1):
    print("SHEET\t%d\t%s" % (si, ws.title))
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            kind = "s" if isinstance(c.value, str) else "n"
            print("CELL\t%d\t%d\t%d\t%s\t%s\t%s" % (si, c.row, c.column, kind, c.value, c.number_format))
)PY";

// Returns the first interpreter that can import openpyxl, or an empty text when neither can, which
// the caller takes as the sign to skip its test.
String PythonWithOpenpyxl() {
  for (const char* py : {"/usr/bin/python3", "python3"}) {
    // The output is thrown away because only the exit status counts: it is 0 when the import
    // worked, and not 0 when the module or the interpreter itself is missing.
    const String cmd = String(py) + " -c \"import openpyxl\" >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) return py;
  }
  return String();
}

// Writes the script into the test's folder, runs it on the workbook and returns its output as
// lines of fields. A line "SHEET", "1", "Report 23S" has three fields and a "CELL" line seven, the
// last being the number format.
std::vector<std::vector<String>> ReadBack(const String& python, testing::TempDir& dir, const String& path) {
  dir.Write("read.py", kReadBack);
  const String cmd = python + " " + (dir / "read.py") + " '" + path + "' " + (dir / "copy.xlsx");
  FILE* p = ::popen(cmd.c_str(), "r");
  String text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  // pclose waits for the script and gives its exit status, which is not 0 when Python stopped with
  // an error. The check doesn't end the function, so the lines printed up to then are still
  // returned.
  EXPECT_EQ(::pclose(p), 0) << "openpyxl could not read " << path;
  std::vector<std::vector<String>> lines;
  std::istringstream in(text);
  String line;
  while (std::getline(in, line)) {
    // Starts with one empty field so that back() is valid from the first character. Two tabs in a
    // row give an empty field and don't shift the ones after it.
    std::vector<String> fields(1);
    for (char ch : line) {
      if (ch == '\t') fields.emplace_back();
      else fields.back() += ch;
    }
    lines.push_back(fields);
  }
  return lines;
}

// The dual-index workbook of a cost company without BLS weights, a long sheet name
// among its sheets.
void DualIndexBook(WorkbookGrid& book) {
  const char* names[] = {"Report 23S", "Report 23", "Report 24", "Report 23S-I", "Report 23-I",
                         "Report 24-I", "Report 25", "Report 26", "Notes on the pools: a name too long"};
  book.SetNumSheets(9);
  for (Long s = 1; s <= 9; ++s) {
    book.SetSheetName(s, names[s - 1]);
    // The sheet builders write to the current sheet, so it has to be chosen before they are
    // called.
    book.SetSheet(s);
    // The contents repeat every three sheets whatever the name says. Sheet 7, "Report 25", holds
    // Report 23S cells and sheet 8, "Report 26", holds Report 23 cells, which lets the test show
    // that the name chooses the formatter.
    switch ((s - 1) % 3) {
      case 0: Report23SCostSheet(book); break;
      case 1: Report23Sheet(book); break;
      default: Report24Sheet(book, 7); break;
    }
  }
  book.SetSheet(8);
  // Report23Sheet left the heading "H6.4" in this cell. It is cleared and replaced by a percentage
  // that Report 26's layout shows as "0.0%".
  book.SetTextRC(6, 4, "");
  NumberWithFormat(book, 6, 4, 0.237, "#.0%");
  // Leaves a sheet other than the first current, so that the test can see the save end on sheet 1.
  book.SetSheet(5);
}

// Saves one book to two paths in a single call and reads both files with a library independent of
// the component, so that an error shared by the component's writer and reader can't hide. Without
// that library the test is skipped, not failed.
TEST(IpicReportsWorkbook, SavedThroughTheComponentAndReadBackByOpenpyxl) {
  const String python = PythonWithOpenpyxl();
  if (python.empty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
  testing::TempDir dir;
  WorkbookGrid book;
  DualIndexBook(book);
  IpicExportSettings o;
  o.retailOrCost = 2;
  o.cpiInUse = 1;
  const String plain = dir / "IPICRpts122008.xlp", labelled = dir / "IPICRpts122008PPI.xlp";
  const IpicReportsSaveResult r = WriteIpicReportsWorkbook(book, o, {plain, labelled});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.formats.failures, 0) << r.formats.firstError;
  EXPECT_EQ(IpicReportsSaveMessage(r), "");
  ASSERT_EQ(r.written.size(), 2u);
  EXPECT_EQ(r.written[0], plain);
  // DualIndexBook left sheet 5 current, so this shows that the save itself moved the book to sheet
  // 1.
  EXPECT_EQ(book.Sheet(), 1);
  ASSERT_EQ(r.formats.notes.size(), 1u);
  // Excel allows 31 characters in a sheet name and no colon. The name has 35, so the colon becomes
  // "_" and the last four characters, "long", are dropped, which leaves a blank at the end.
  EXPECT_EQ(r.formats.notes[0],
            "Sheet \"Notes on the pools: a name too long\" is written as \"Notes on the pools_ a name too \"");

  for (const String& path : {plain, labelled}) {
    SCOPED_TRACE(path);
    std::vector<String> sheets;
    std::map<String, std::vector<String>> cells;  // "sheet row col" -> kind, value, format
    for (const auto& f : ReadBack(python, dir, path)) {
      if (f[0] == "SHEET") sheets.push_back(f[2]);
      // The key joins sheet, row and column as printed, so "2 8 4" is sheet 2, row 8, column 4.
      // Empty cells are not printed and have no key.
      if (f[0] == "CELL") cells[f[1] + " " + f[2] + " " + f[3]] = {f[4], f[5], f[6]};
    }
    ASSERT_EQ(sheets.size(), 9u);
    EXPECT_EQ(sheets[0], "Report 23S");
    EXPECT_EQ(sheets[4], "Report 23-I");
    EXPECT_EQ(sheets[7], "Report 26");
    struct Expect {
      const char* key;
      const char* kind;
      const char* value;
      const char* format;
    };
    // The values are written as Python prints the stored number: no separators, no trailing zeros
    // and no percent sign, so a share shown as 12.50% reads 0.125 here.
    const Expect expected[] = {
        {"1 8 7", "n", "1234567", "#,##0"},          // Report 23S: amounts from the shown text
        {"1 8 4", "n", "1.05231", "#,##0.000000"},   // an index
        {"1 8 2", "s", "HARDWARE", "General"},
        {"2 8 4", "n", "0.125", "0.00%"},            // Report 23's share as a percent
        {"2 8 5", "n", "1.05231", "#,##0.000000"},
        {"3 8 3", "n", "102.3", "#,##0.000"},        // Report 24, a CPI run
        {"4 8 7", "n", "1234567", "#,##0"},          // the twins are formatted like their report
        {"5 8 4", "n", "0.125", "0.00%"},
        {"6 8 5", "n", "1.05231", "#,##0.000000"},
        {"8 6 4", "n", "0.237", "0.0%"},             // Report 26 by its name
        {"9 8 4", "s", "102.3", "General"},           // a sheet without a formatter: as it shows
    };
    for (const Expect& e : expected) {
      SCOPED_TRACE(e.key);
      // Has to stop the test when the key is missing: operator[] would add an empty vector, and
      // reading its entry 0 would be undefined.
      ASSERT_TRUE(cells.count(e.key));
      EXPECT_EQ(cells[e.key][0], e.kind);
      EXPECT_EQ(cells[e.key][1], e.value);
      EXPECT_EQ(cells[e.key][2], e.format);
    }
  }
}

TEST(IpicReportsWorkbook, AFailedWriteNamesTheFileInOneMessage) {
  testing::TempDir dir;
  WorkbookGrid book;
  Report23SCostSheet(book);
  // The folder "missing" is never made, so the file cannot be created and the save has to fail.
  const String path = dir / "missing/i1220083.xlp";
  const IpicReportsSaveResult r = WriteIpicReportsWorkbook(book, IpicExportSettings{}, {path});
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.written.empty());
  EXPECT_NE(r.error.find("i1220083.xlp"), String::npos) << r.error;
  // The text for the user is one fixed sentence followed by the error, which already names the
  // file. After a good save the same function gives an empty text, as the test above checks.
  EXPECT_EQ(IpicReportsSaveMessage(r), "The IPIC reports were not saved. " + r.error);
  // A save that succeeds replaces the old workbook whole.
  const String good = dir / "i1220083.xlp";
  ASSERT_TRUE(WriteIpicReportsWorkbook(book, IpicExportSettings{}, {good}).ok());
  ExcelFileGrid back;
  ASSERT_TRUE(back.ImportWorkbook(good));
  SpreadCellValue v;
  // Column 7 of row 8, since the column comes first. The sheet held it as the text "1,234,567", so
  // finding the number shows that the formatted component was saved and not the grid's texts.
  ASSERT_TRUE(back.ReadCellText(7, 8, v));
  EXPECT_EQ(v.number, 1234567);
}

}  // namespace
}  // namespace tw
