/*
 * Moves a workbook opened in the spreadsheet-file component into the on-screen grid, sheet by
 * sheet under the same numbers. The load first sizes the sheets and columns, then checks the row
 * count, and only then copies names, values, alignment and number formats. All three steps walk
 * the source by changing its active sheet, so they share that position and cannot be interleaved.
 * The copy picks each numeric format from the source cell's decimals and its place on the sheet.
 */
#include "ipic/datainput/logic/excel_copy.h"

#include <cmath>

#include "core/log/problem_log.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"

namespace tw {

namespace {

// Two places give "#,##0.00"; zero or fewer give no decimal point.
String DecimalsFormat(Integer places) {
  return places <= 0 ? String("#,##0") : "#,##0." + StringOf(places, '0');
}

bool Contains(const String& text, const char* what) { return text.find(what) != String::npos; }

void SelectCell(WorkbookGrid& grid, Long r, Long c, int align) {
  grid.SetSelection(r, c, r, c);
  grid.AlignSelection(align, false, kVAlignBottom, 0);
}

}  // namespace

void CopySpreadColumnWidths(ExcelFileGrid& source, WorkbookGrid& grid) {
  grid.SetNumSheets(source.SheetCount());
  for (Long s = 1; s <= source.SheetCount(); ++s) {
    source.SetActiveSheetNumber(s);
    grid.SetSheet(s);
    // Includes one column past the last used one, up to the grid's limit.
    const Long lastCol = std::min<Long>(source.UsedColCount() + 1, kMaxGridCols);
    for (Long c = 1; c <= lastCol; ++c) {
      const double width = source.ColumnWidth(c);
      grid.RangeCommandF(c, c, source.WidthToTwips(width), false);
    }
  }
}

// Stops at the first sheet over the limit and puts the active sheet back, so the check leaves the
// source's position unchanged.
bool SpreadHasTooManyRows(ExcelFileGrid& source) {
  const Long active = source.ActiveSheetNumber();
  bool tooMany = false;
  for (Long s = 1; s <= source.SheetCount() && !tooMany; ++s) {
    source.SetActiveSheetNumber(s);
    tooMany = source.UsedRowCount() > kMaxDataInputRows;
  }
  source.SetActiveSheetNumber(active);
  return tooMany;
}

// An empty result tells the caller to leave the cell's format alone. Five places in row 10 give
// "#,##0.00" in column 3 but "###0.00000" in column 6.
String DataInputNumberFormat(bool headingArea, Integer places, bool showSeparator, Long option371, Long row, Long col) {
  const bool middleColumns = col >= 2 && col <= 4;
  if (headingArea) {
    if (places >= 0 && places <= 4) return DecimalsFormat(places);
    if (option371 > 0) return "###0.000000";
    if (places > 5) return middleColumns ? "#,##0.00" : "###0.00000";
    return String();
  }
  if (places == 0) return showSeparator ? "#,###" : "####";
  if (places >= 1 && places <= 4) return DecimalsFormat(places);
  if (places == 5) {
    // The copy counts rows 1 to 7 as headings only from column 2 on, so its calls reach this case
    // only for column 1.
    if (row < 8) return "###0";
    return middleColumns ? "#,##0.00" : "###0.00000";
  }
  if (places > 5) return "###0.00000";
  return option371 > 0 ? "###0.000" : String();
}

void CopySpreadSheetsToGrid(ExcelFileGrid& source, WorkbookGrid& grid, Long activeSheet,
                            const std::function<void(const String&)>& progress) {
  LogStamped("//////////////// MOVE DATA TO FORMULA 1 //////////////// ");
  grid.SetNumSheets(source.SheetCount());
  if (progress) progress("File loading-1...");
  bool poolColumnMarked = false;
  for (Long s = 1; s <= source.SheetCount(); ++s) {
    bool complementsMarked = false;
    source.SetActiveSheetNumber(s);
    grid.SetSheet(s);
    // Empty source cells are never written below, so old values would otherwise show through.
    grid.ClearCells(-1, -1, -1, -1, kClearValues);
    grid.SetSheetName(s, source.SheetName());
    const Long lastRow = std::min<Long>(source.UsedRowCount(), kMaxGridRows);
    const Long lastCol = std::min<Long>(source.UsedColCount(), kMaxGridCols);
    const String sheetText = "File load-" + CStr(s) + " - ";
    for (Long r = 1; r <= lastRow; ++r) {
      if (progress) progress(sheetText + CStr(r));
      for (Long c = 1; c <= lastCol; ++c) {
        source.SetRow(r);
        source.SetCol(c);
        if (r >= 5 && r <= 7) {
          source.SetCellType(ExcelFileGrid::kCellTypeStaticText);
          source.SetTypeHAlign(2);
          if (c == 2) {
            const String v = source.Value();
            if (Contains(v, "Pool") || Contains(v, "POOL")) poolColumnMarked = true;
          }
        }
        const bool headingArea = r < 8 && c > 1;
        if (headingArea && source.Value().empty()) continue;
        // Column 1 is read before column 2, so the mark already holds for this row's column 2 and
        // for the rows below on this sheet.
        if (!headingArea && c == 1 && Contains(source.Value(), "Complements")) complementsMarked = true;
        SpreadCellValue cell;
        source.ReadCellText(c, r, cell);
        if (cell.IsNumber()) {
          const double number = cell.number;
          const bool whole = std::floor(number) == number;
          SelectCell(grid, r, c, kHAlignRight);
          // Must come before the format is chosen: 1500 in row 10, column 3 then gets "#,###", and
          // in heading row 6 "#,##0".
          if (whole) {
            source.SetTypeNumberDecPlaces(0);
            if (!headingArea) source.SetTypeNumberShowSep(true);
          }
          const String format = DataInputNumberFormat(headingArea, source.TypeNumberDecPlaces(),
                                                      source.TypeNumberShowSep(), source.SpreadOption371(), r, c);
          if (!format.empty()) grid.SetNumberFormat(format);
          // Numeric codes are stored as text cut at the point, so "1012.0" becomes "1012"; the
          // continue keeps the number from overwriting it.
          if (c == 1 && !headingArea) {
            SelectCell(grid, r, c, kHAlignLeft);
            const String value = source.Value();
            const Long dot = InStr(value, ".");
            grid.SetTextRC(r, 1, dot > 0 ? Left(value, dot - 1) : value);
            continue;
          }
          // These override the general format, and the last condition that holds wins.
          if (c == 2) {
            if (poolColumnMarked) grid.SetNumberFormat("#,##0");
            if (complementsMarked && !headingArea) grid.SetNumberFormat("####.000000");
            if (source.SpreadOption355() > 0) grid.SetNumberFormat("#,##0.00");
          }
          grid.SetNumberRC(r, c, number);
        } else {
          SelectCell(grid, r, c, kHAlignLeft);
          const String value = source.Value();
          if (!value.empty()) grid.SetTextRC(r, c, value);
        }
      }
    }
  }
  // A number outside the sheets leaves the last copied sheet current.
  if (activeSheet >= 1 && activeSheet <= grid.NumSheets()) grid.SetSheet(activeSheet);
}

}  // namespace tw
