// The export formatter frame and the Report 16 formatters, on sheets laid out by hand the
// way the Report 16 screen lays them out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/gridio/column_width.h"
#include "platform/gridio/excel_file_grid.h"
#include "workbook/export/export_frame.h"
#include "workbook/export/report16_export.h"

namespace tw {
namespace {

// A Report 16 sheet of `cols` columns: titles, headings, two period rows, a totals row.
void FillSheet(WorkbookGrid& grid, Long cols, const String& row6col9) {
  grid.SetTextRC(1, 1, "ACME HARDWARE");
  grid.SetTextRC(1, 9, "12/31/2024");
  grid.SetTextRC(2, 1, "LIFO INVENTORY HISTORY SCHEDULE     REPORT 16");
  grid.SetTextRC(3, 1, "Pool: 1");
  // Each heading carries its column number, so a heading that lands in the wrong column can be
  // told apart.
  for (Long c = 1; c <= cols; ++c) {
    grid.SetTextRC(4, c, " ");
    grid.SetTextRC(5, c, "HEAD");
    grid.SetTextRC(6, c, "COL" + std::to_string(c));
  }
  // Replaces the "COL9" the loop just wrote, so it has to come after the loop.
  grid.SetTextRC(6, 9, row6col9);
  for (Long c = 2; c <= cols; ++c) {
    // The number format applies to the current selection, so the selection must move to column c
    // first. Column 1 gets no format here.
    grid.SetSelection(-1, c, -1, c);
    grid.SetNumberFormat(c == 3 || c == 4 || c == 7 ? "#.000000" : "#,###,###,##0");
  }
  grid.SetTextRC(7, 1, "12/31/2023");
  grid.SetTextRC(8, 1, "12/31/2024");
  for (Long c = 2; c <= cols; ++c) {
    // A different amount per column shows up any mix-up of columns: column 2 holds 2469.1356,
    // column 3 holds 3703.7034.
    grid.SetNumberRC(7, c, 1234.5678 * static_cast<double>(c));
    grid.SetNumberRC(8, c, -98.7654321);
  }
  grid.SetNumberRC(8, 5, 0);  // a zero amount at base keeps its text
  // The totals row is filled in column 6 alone, with more decimals than its format shows, so
  // rounding would be noticed.
  grid.SetNumberRC(9, 6, 4321.987654);
  grid.SetMaxCol(cols);
}

// Resolves the style in two steps: the sheet gives the style id in effect at the cell, and the
// workbook turns that id into the style. The reference points into the workbook inside `spread`,
// so `spread` must outlive it.
const GridStyle& StyleOf(const ExcelFileGrid& spread, Long sheet, Long r, Long c) {
  const WorkbookGrid& b = spread.Book();
  return b.StyleById(b.SheetData(sheet).EffectiveStyleId(r, c));
}
// The result can be null where a cell was never written, so tests on possibly empty cells check
// the pointer before reading through it.
const GridCell* CellOf(const ExcelFileGrid& spread, Long sheet, Long r, Long c) {
  return spread.Book().SheetData(sheet).Cell(r, c);
}

TEST(ExportFrame, TrapRecordsFailuresAndGoesOn) {
  ExportTrap trap;
  int after = 0;
  EXPECT_TRUE(trap([] {}));
  EXPECT_FALSE(trap([] { RaiseError(380); }));
  EXPECT_FALSE(trap([] { throw std::runtime_error("disk full"); }));
  // The counter proves that the trap still runs its callable after two failures, rather than just
  // returning true.
  EXPECT_TRUE(trap([&] { ++after; }));
  EXPECT_EQ(after, 1);
  EXPECT_EQ(trap.Result().failures, 2);
  // The later "disk full" raises the count but does not replace the first error text.
  EXPECT_EQ(trap.Result().firstError, ErrorText(380));
  ExportFormatResult total;
  total.Add(trap.Result());
  // Adding a clean result must not wipe out the failures already summed.
  total.Add(ExportFormatResult{});
  EXPECT_EQ(total.failures, 2);
  EXPECT_FALSE(total.ok());
}

TEST(ExportFrame, TwipsWidthsAreConvertedToCharacters) {
  WorkbookGrid grid;
  // SetColWidth counts in 1/256 of a character, unlike the twips call below.
  grid.SetColWidth(1, 14 * 256);  // 14 characters
  grid.SetColWidthTwips(2, 150);  // a narrow column: 150 twips, not 150 characters
  ExcelFileGrid spread;
  ExportTrap trap;
  CopyColumnWidth(trap, grid, spread, 1);
  CopyColumnWidth(trap, grid, spread, 2);
  CopyColumnWidth(trap, grid, spread, 3, -100000);  // adjusted below nothing: no width
  EXPECT_TRUE(trap.Result().ok());
  EXPECT_NEAR(spread.ColumnWidth(1), 14.0, 0.01);
  EXPECT_NEAR(spread.ColumnWidth(2), 150.0 / GridTwipsPerCharacter(), 0.01);
  EXPECT_LT(spread.ColumnWidth(2), 2.0);
  // Compared with a fresh component, so the test does not depend on the default's actual figure.
  EXPECT_EQ(spread.ColumnWidth(3), ExcelFileGrid().ColumnWidth(3));  // the default, not hidden
  EXPECT_NEAR(ExportWidthFromTwips(GridTwipsPerCharacter() * 9.5), 9.5, 1e-9);
}

TEST(Report16Formatters, RegularLayout) {
  WorkbookGrid grid;
  FillSheet(grid, 13, " INVENTORY ");
  // Switched on beforehand so that finding it off afterwards shows the formatter did it.
  grid.SetShowColHeading(true);
  ExcelFileGrid spread;
  const ExportFormatResult r = ExportReport16Regular(grid, spread);
  // Stops the test here on failure, because several checks below read through cell pointers
  // without a null check.
  ASSERT_TRUE(r.ok()) << r.firstError;
  // The grid: print titles rows 4 to 7, heading bars hidden.
  EXPECT_EQ(grid.RepeatTitlesText(), "4:7");
  EXPECT_FALSE(grid.ShowColHeading());
  EXPECT_FALSE(grid.ShowRowHeading());
  EXPECT_EQ(spread.Book().PrintSettings(1).repeat_titles, "4:7");
  // One more than the last filled row, 9.
  EXPECT_EQ(spread.MaxRows(), 10);
  // Titles bold and left, headings centred static text.
  EXPECT_TRUE(StyleOf(spread, 1, 2, 1).bold);
  EXPECT_EQ(StyleOf(spread, 1, 2, 1).h_align, kHAlignLeft);
  // The date in the title row stays text and is not turned into a date number.
  EXPECT_EQ(CellOf(spread, 1, 1, 9)->type, GridCellType::kText);
  EXPECT_FALSE(StyleOf(spread, 1, 5, 4).bold);
  EXPECT_EQ(StyleOf(spread, 1, 5, 4).h_align, kHAlignCenter);
  EXPECT_EQ(CellOf(spread, 1, 6, 9)->text, " INVENTORY ");
  EXPECT_EQ(StyleOf(spread, 1, 7, 2).font_name, "Arial");
  EXPECT_EQ(StyleOf(spread, 1, 7, 2).font_size, 10.0);
  // Period labels stay text; amounts and indexes become numbers of the shown precision.
  EXPECT_EQ(CellOf(spread, 1, 7, 1)->type, GridCellType::kText);
  // `value` is the number stored in the cell, not just the one displayed. Column 8 holds 9876.5424
  // and must come out as 9877, while column 5 shows no decimals yet keeps 6172.839.
  struct Expect {
    Long col;
    const char* format;
    double value;
  };
  const Expect expected[] = {
      {2, "#,##0", 2469},           {3, "#,##0.000000", 3703.7034},  {4, "#,##0.000000", 4938.2712},
      {5, "#,##0", 1234.5678 * 5},  {6, "#,##0", 1234.5678 * 6},     {7, "#,##0.000000", 8641.9746},
      {8, "#,##0", 9877},           {9, "#,##0", 11111},             {10, "#,##0", 12346},
      {13, "#,##0", 16049},
  };
  for (const Expect& e : expected) {
    const GridCell* cell = CellOf(spread, 1, 7, e.col);
    // Ends the test on a missing cell, since the next lines dereference it.
    ASSERT_NE(cell, nullptr) << e.col;
    EXPECT_EQ(cell->type, GridCellType::kNumber) << e.col;
    EXPECT_NEAR(cell->number, e.value, 1e-9) << e.col;
    EXPECT_EQ(StyleOf(spread, 1, 7, e.col).number_format, e.format) << e.col;
    EXPECT_EQ(StyleOf(spread, 1, 7, e.col).h_align, kHAlignCenter) << e.col;
  }
  // Negative amounts are rounded to the nearest whole number too: -98.7654321 becomes -99, not
  // -98.
  EXPECT_NEAR(CellOf(spread, 1, 8, 2)->number, -99, 1e-9);
  // Columns 5 and 6 keep the full number; a zero is the number 0, not its text.
  EXPECT_EQ(CellOf(spread, 1, 9, 6)->number, 4321.987654);
  EXPECT_EQ(CellOf(spread, 1, 8, 5)->type, GridCellType::kNumber);
  EXPECT_EQ(CellOf(spread, 1, 8, 5)->number, 0.0);
  // Widths of the first sheet.
  EXPECT_NEAR(spread.ColumnWidth(1), 14.0, 0.01);
  EXPECT_NEAR(spread.ColumnWidth(2), 11.0, 0.01);
}

TEST(Report16Formatters, LaterSheetsAndBeyondTheLayout) {
  WorkbookGrid grid;
  grid.SetNumSheets(2);
  // FillSheet names no sheet in its calls, so the sheet must be selected before it runs.
  grid.SetSheet(2);
  FillSheet(grid, 15, " INVENTORY ");
  ExcelFileGrid spread;
  spread.SetSheetCount(2);
  // The component must have its second sheet and be on it before the export, as the checks below
  // look for the results on sheet 2.
  spread.SetActiveSheetNumber(2);
  ASSERT_TRUE(ExportReport16Regular(grid, spread).ok());
  // Narrower than on the first sheet, where the same columns get 14 and 11.
  EXPECT_NEAR(spread.ColumnWidth(1), 12.0, 0.01);
  EXPECT_NEAR(spread.ColumnWidth(2), 9.5, 0.01);
  // Titles and headings reach column 15, data rows stop at column 13.
  EXPECT_EQ(CellOf(spread, 2, 6, 15)->text, "COL15");
  // Passes both when the cell does not exist and when it exists without a value.
  EXPECT_FALSE(CellOf(spread, 2, 7, 14) && CellOf(spread, 2, 7, 14)->HasValue());
  // FillSheet gave column 14 a number format, so "General" shows that it was not carried over.
  EXPECT_EQ(StyleOf(spread, 2, 7, 14).number_format, "General");
  EXPECT_EQ(CellOf(spread, 2, 7, 13)->type, GridCellType::kNumber);
}

TEST(Report16Formatters, RetailAndUnicapDecimals) {
  struct Case {
    const char* name;
    ExportFormatResult (*format)(WorkbookGrid&, ExcelFileGrid&);
    // Columns expected to show six decimals. Unused places hold 0, which matches no column because
    // the loop below starts at 2.
    Long sixDecimals[5];
    Long lastTyped;
  };
  const Case cases[] = {
      {"retail", ExportReport16Retail, {3, 4, 7, 9, 13}, 19},
      {"unicap", ExportReport16Unicap, {3, 4, 7, 10, 0}, 19},
  };
  for (const Case& c : cases) {
    WorkbookGrid grid;
    // FillSheet gives six decimals to columns 3, 4 and 7 only, so those expected in 9, 10 or 13
    // must come from the formatter. Column 20 lies one past the last column checked for a format.
    FillSheet(grid, 20, "  COMP");
    ExcelFileGrid spread;
    ASSERT_TRUE(c.format(grid, spread).ok()) << c.name;
    for (Long col = 2; col <= 19; ++col) {
      const bool six = std::find(std::begin(c.sixDecimals), std::end(c.sixDecimals), col) != std::end(c.sixDecimals);
      const String& f = StyleOf(spread, 1, 7, col).number_format;
      // Compares in both directions: a listed column without the six decimals fails, and so does
      // an unlisted column that has them.
      EXPECT_EQ(f.find(".000000") != String::npos, six) << c.name << " column " << col << " " << f;
    }
    EXPECT_FALSE(CellOf(spread, 1, 7, 20) && CellOf(spread, 1, 7, 20)->HasValue()) << c.name;
    // Wrapped in String so that the text is compared and not the two pointers.
    if (String(c.name) == "unicap") {
      EXPECT_NEAR(spread.ColumnWidth(3), 10.0, 0.01);
    }
  }
}

}  // namespace
}  // namespace tw
