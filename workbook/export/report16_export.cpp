#include "workbook/export/report16_export.h"

#include "platform/basic/convert.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

enum class Layout { kRegular, kRetail, kUnicap };

struct ColumnFormat {
  Integer decimals = 0;
  Integer leadingZero = 1;
};

// The last column of the data rows that a layout types.
Long DataLastColumn(Layout layout) { return layout == Layout::kRegular ? 13 : 19; }

ColumnFormat FormatOf(Layout layout, Long col) {
  switch (layout) {
    case Layout::kRegular:
      if (col == 3 || col == 4 || col == 7) return {6, 1};
      return {0, static_cast<Integer>(col <= 9 ? 1 : 2)};
    case Layout::kRetail:
      if (col == 3 || col == 4 || col == 7 || col == 9) return {6, 1};
      if (col == 13) return {6, 2};
      return {0, static_cast<Integer>(col <= 9 ? 1 : 2)};
    case Layout::kUnicap:
      if (col == 3 || col == 4 || col == 7 || col == 10) return {6, 1};
      if (col == 8) return {0, 2};
      return {0, static_cast<Integer>(col <= 9 ? 1 : 2)};
  }
  return {};
}

ExportFormatResult ExportReport16Sheet(WorkbookGrid& grid, ExcelFileGrid& t, Layout layout) {
  ExportTrap trap;
  PutReport16PrintTitles(trap, grid, t);

  Long lastRow = 0;
  trap([&] { lastRow = grid.LastUsedRow() + 1; });
  trap([&] { t.SetMaxRows(lastRow); });
  Integer lastCol = 0;
  trap([&] { lastCol = CheckInteger(grid.LastCol()); });

  bool firstSheet = false;
  trap([&] { firstSheet = grid.Sheet() == 1; });
  for (Long c = 1; c <= lastCol; ++c) {
    const double width = c == 1 ? (firstSheet ? 14.0 : 12.0) : (firstSheet ? 11.0 : 9.5);
    trap([&] { t.SetColumnWidth(c, width); });
  }
  PutArial10(trap, t);

  const Long dataLast = DataLastColumn(layout);
  for (Long r = 1; r <= lastRow; ++r) {
    PutArial10(trap, t);
    // The heading block is centred again at the start of every row.
    trap([&] { t.SetRow(4); });
    trap([&] { t.SetBlockEndRow(6); });
    trap([&] { t.SetCol(3); });
    trap([&] { t.SetBlockEndCol(lastCol); });
    trap([&] { t.SetTypeHAlign(2); });

    for (Long c = 1; c <= lastCol; ++c) {
      trap([&] { t.SetRow(r); });
      trap([&] { t.SetCol(c); });
      auto text = [&] {
        String s;
        trap([&] { s = grid.TextRC(r, c); });
        return s;
      };
      if (r <= 3) {
        // Title lines: bold static text, left.
        PutArial10(trap, t);
        trap([&] { t.SetFontBold(true); });
        trap([&] { t.SetTypeHAlign(0); });
        trap([&] { t.SetCellType(ExcelFileGrid::kCellTypeStaticText); });
        const String s = text();
        trap([&] { t.SetValue(s); });
        continue;
      }
      trap([&] { t.SetFontBold(false); });
      PutArial10(trap, t);
      trap([&] { t.SetTypeHAlign(2); });
      if (r <= 6) {
        // Column headings: static text, centred.
        trap([&] { t.SetCellType(ExcelFileGrid::kCellTypeStaticText); });
        const String s = text();
        trap([&] { t.SetValue(s); });
        continue;
      }
      if (c > dataLast) continue;  // beyond the layout: no type, no value
      PutArial10(trap, t);
      if (c == 1) {
        // A line under the table (the rounded-figures note, the layer balance message) stays
        // left-aligned, running on to the right over the empty cells, not cut at the left.
        bool left = false;
        trap([&] { left = grid.CellStyle(r, c).h_align == kHAlignLeft; });
        if (left) trap([&] { t.SetTypeHAlign(0); });
        trap([&] { t.SetCellType(ExcelFileGrid::kCellTypeStaticText); });
        const String s = text();
        trap([&] { t.SetValue(s); });
        continue;
      }
      const ColumnFormat f = FormatOf(layout, c);
      if (c >= 2 && c <= 4) {
        if (layout == Layout::kUnicap && c == 3) trap([&] { t.SetColumnWidth(3, 10.0); });
        if (layout == Layout::kRegular && c == 4) trap([&] { t.SetCellOption4(true); });
        if (c == 4) trap([&] { t.SetTypeHAlign(2); });
        trap([&] { t.SetCellType(ExcelFileGrid::kCellTypeNumber); });
        PutNumberSettings(trap, t, f.leadingZero, f.decimals);
        trap([&] { t.SetCellType(ExcelFileGrid::kCellTypeNumber); });
        const String s = text();
        trap([&] { t.SetValue(s); });
        continue;
      }
      PutNumberSettings(trap, t, f.leadingZero, f.decimals);
      if (c == 5 || c == 6) {
        // Amounts at base prices keep the grid's full number; a zero (a pool liquidated to
        // nothing at base) is the number 0 as well, and a blank cell stays blank.
        bool nonZero = true;
        trap([&] { nonZero = grid.NumberRC(r, c) != 0; });
        if (nonZero) {
          trap([&] { t.SetCellType(ExcelFileGrid::kCellTypeNumber); });
          trap([&] { t.SetValue(grid.NumberRC(r, c)); });
        } else {
          const String s = text();
          if (!Trim(s).empty()) trap([&] { t.SetCellType(ExcelFileGrid::kCellTypeNumber); });
          trap([&] { t.SetValue(s); });
        }
        continue;
      }
      trap([&] { t.SetCellType(ExcelFileGrid::kCellTypeNumber); });
      const String s = text();
      trap([&] { t.SetValue(s); });
    }
  }
  return trap.Result();
}

}  // namespace

ExportFormatResult ExportReport16Regular(WorkbookGrid& grid, ExcelFileGrid& target) {
  return ExportReport16Sheet(grid, target, Layout::kRegular);
}

ExportFormatResult ExportReport16Retail(WorkbookGrid& grid, ExcelFileGrid& target) {
  return ExportReport16Sheet(grid, target, Layout::kRetail);
}

ExportFormatResult ExportReport16Unicap(WorkbookGrid& grid, ExcelFileGrid& target) {
  return ExportReport16Sheet(grid, target, Layout::kUnicap);
}

}  // namespace tw
