// Reports 23 and 24 and their inflator twins 23-I and 24-I: the report tables copied cell
// for cell, the numeric cells of the data rows turned into numbers with the format of
// their column, fonts, widths and frozen headings.
#include <cmath>

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

namespace {

const char* Report23Format(long col) {
  switch (col) {
    case 4:
    case 9:
    case 10:
      return kIndexCellFormat;
    case 5:
    case 7:
    case 11:
      return "#,###";
    default:
      return "";
  }
}

// The number a data cell spells, when it is one worth putting: a zero only when the cell
// is the number 0 itself (a total of nothing priced is the number 0, right-aligned as the
// figures around it).
bool NumberOf(const String& text, Double& value) {
  value = ParseNumber(text);
  if (!std::isfinite(value)) return false;
  return value != 0 || IsNumeric(Trim(text));
}

}  // namespace

void IpicReportsLoad::FillReport23Sheet(bool inflator) {
  const IpicReportTable& table = inflator ? g.Report23ITable : g.Report23Table;
  grid_.SetSheet(inflator ? kSheet23I : kSheet23);
  grid_.SetZoomPercent(90);
  const long rows = table.UBound(1);
  const long cols = table.UBound(2);
  for (long i = 1; i <= rows; ++i) {
    host_.Yield();
    const bool poolCostComplements =
        InStr(UCase(table(i, 1)), "POOL COST COMPLEMENT") > 0 && g.PoolCostCompsAfterIndex() != 0;
    for (long j = 1; j <= cols; ++j) {
      const String& text = table(i, j);
      if (text.empty()) continue;
      grid_.SetTextRC(i, j, text);
      if (poolCostComplements) {
        grid_.SetSelection(i, 1, i, 7);
        grid_.AlignSelection(kHAlignRight, false, kVAlignBottom, 0);
        grid_.SetSelection(i, 10, i, 10);
        grid_.AlignSelection(kHAlignRight, false, kVAlignBottom, 0);
      } else if (i >= 8 && j == 3) {
        // A BLS weight (the 10% layout's) is a number (one the following year's weights gave,
        // "&", and a line's "=Wts Sum" stay their text), as on Report 24.
        Double value = 0;
        if (IsNumeric(Trim(text)) && NumberOf(text, value)) {
          grid_.SetNumberRC(i, j, value);
          SelectRange(grid_, i, i, j, j);
          grid_.SetNumberFormat("##.000");
        }
      } else if (i >= 8 && j > 2 && j != 3 && j != 6 && j != 8) {
        Double value = 0;
        const bool number = NumberOf(text, value);
        if (number) grid_.SetNumberRC(i, j, value);
        if (*Report23Format(j) != '\0') {
          SelectRange(grid_, i, i, j, j);
          // "#,###" would show a dollar total of 0 as nothing: it shows as 0.
          const bool zeroDollars = number && value == 0 && String(Report23Format(j)) == "#,###";
          grid_.SetNumberFormat(zeroDollars ? "#,##0" : Report23Format(j));
        }
      }
    }
    const String& mark = table(i, 8);
    if (i >= 8 && InStr(mark, "><") > 0 && InStr(UCase(mark), "REMAINING") > 0) {
      grid_.SetSelection(i, 8, i, 8);
      grid_.SetSelectionFontSize(8);
    }
  }
  if (!inflator) {
    for (long r = rows; r >= 1; --r) {
      if (!table(r, 1).empty()) {
        g.Report23Rows = static_cast<Integer>(r);
        break;
      }
    }
    g.noPages23 = PagesFor(g.Report23Rows, RowsPerPage);
  }
  SelectRange(grid_, 1, 4, 1, 1);
  grid_.SetSelectionFontBold(true);
  if (g.Report23Rows >= 4) {
    grid_.RangeCommandC(4, 4, g.Report23Rows, 6, true);
    grid_.RangeCommandC(4, 9, g.Report23Rows, 11, true);
  }
  grid_.SizeColumns(7, 7, 3100);
  if (inflator) {
    grid_.SetColWidth(7, grid_.ColWidth(5));
    grid_.SetColWidth(11, grid_.ColWidth(5));
    grid_.SizeColumns(8, 8, 3100);
    grid_.SizeColumns(1, 1, 11000);
    grid_.SizeColumns(2, 2, 2600);
  } else {
    if (grid_.ColWidth(7) < grid_.ColWidth(5)) grid_.SetColWidth(7, grid_.ColWidth(5));
    if (grid_.ColWidth(11) < grid_.ColWidth(5)) grid_.SetColWidth(11, grid_.ColWidth(5));
    grid_.SizeColumns(8, 8, 3300);
    grid_.SizeColumns(1, 1, g.TenPercentPools(0) > 0 ? 20000 : 15000);
    grid_.SizeColumns(2, 2, 3200);
  }
  // A category name longer than its column (the whole tree of the 10% layout holds some)
  // would stop at the code beside it, on screen and in print: the column holds it whole.
  if (g.Report23Rows >= 8) WidenColumnsToTheirHeadings(grid_, 8, g.Report23Rows, 1);
  SelectRange(grid_, 4, 7, 2, inflator ? 12 : 13);
  grid_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  HideHeadingBars(grid_);
  grid_.SetMaxCol(11);
  grid_.SetFrozenColCount(2);
  grid_.SetFrozenRowCount(7);
}

void IpicReportsLoad::FillReport24Sheet(bool inflator) {
  const IpicReportTable& table = inflator ? g.Report24ITable : g.Report24Table;
  grid_.SetSheet(inflator ? kSheet24I : kSheet24);
  grid_.SetZoomPercent(90);
  // Index values carry three decimals on CPI runs and one on PPI runs, on both twins.
  const char* indexFormat = g.CpiInUse != 0 ? "###.000" : "###.0";
  const long rows = table.UBound(1);
  const long cols = table.UBound(2);
  for (long i = 1; i <= rows; ++i) {
    host_.Yield();
    for (long j = 1; j <= cols; ++j) {
      const String& text = table(i, j);
      if (text.empty()) continue;
      grid_.SetTextRC(i, j, text);
      if (i >= 8 && j == 3) {
        // A BLS weight is a number (one the following year's weights gave, "&", stays its text).
        Double value = 0;
        if (IsNumeric(text) && NumberOf(text, value)) {
          grid_.SetNumberRC(i, j, value);
          SelectRange(grid_, i, i, j, j);
          grid_.SetNumberFormat("##.000");
        }
      }
      if (i < 8 || j <= 3) continue;
      bool marked = InStr(text, "INDEX") > 0 || InStr(text, "W") > 0 || InStr(text, "T") > 0 || InStr(text, "P") > 0;
      if (!inflator) marked = marked || InStr(text, "SE") > 0 || InStr(text, "SA") > 0 || InStr(text, "SS") > 0;
      if (marked) continue;
      Double value = 0;
      if (NumberOf(text, value)) grid_.SetNumberRC(i, j, value);
      if (j == 4 || j == 5) {
        SelectRange(grid_, i, i, j, j);
        grid_.SetNumberFormat(indexFormat);
      } else if (j >= 6 && j <= 11) {
        SelectRange(grid_, i, i, j, j);
        grid_.SetNumberFormat(kIndexCellFormat);
      }
    }
  }
  if (!inflator) {
    for (long r = rows; r >= 1; --r) {
      if (!table(r, 1).empty()) {
        g.Report24Rows = static_cast<Integer>(r);
        break;
      }
    }
  }
  SelectRange(grid_, 1, 4, 1, 1);
  grid_.SetSelectionFontBold(true);
  const bool wide = g.CostComplementsRequired() == 1 && g.PoolCostCompsAfterIndex() == 0;
  const Long lastCol = wide ? 12 : 8;
  if (rows >= 4) grid_.RangeCommandC(4, 4, rows, lastCol, true);
  grid_.SizeColumns(1, 1, inflator ? 11000 : 15000);
  if (!inflator) grid_.SizeColumns(2, 2, 3200);
  grid_.SizeColumns(4, 4, 2000);

  if (wide && InStr(grid_.TextRC(inflator ? 4 : 7, 7), "ALLOWED") == 0) {
    grid_.SizeColumns(7, 7, 2200);
    grid_.SizeColumns(10, 10, 2500);
  }
  SelectRange(grid_, 4, 7, 2, lastCol);
  grid_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  for (const auto& [r, c] : {std::pair<Long, Long>{5, 4}, {5, 7}, {6, 10}}) {
    SelectRange(grid_, r, r, c, c);
    grid_.AlignSelection(kHAlignLeft, false, kVAlignBottom, 0);
  }
  HideHeadingBars(grid_);
  grid_.SetMaxCol(lastCol);
  grid_.SetFrozenColCount(2);
  grid_.SetFrozenRowCount(7);
  if (inflator) {
    grid_.SetSelection(7, 3, 7, 3);
    grid_.PlaceActiveCell(7, 3);
  } else {
    grid_.PlaceActiveCell(6, 3);
  }
}

}  // namespace tw
