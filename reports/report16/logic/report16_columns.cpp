/*
 * Works out which of the 23 logical columns a Report 16 sheet shows, where each one stands, and
 * how it is headed, sized and formatted. The variant is read from the shared state, and the map,
 * the shown count and the headings all follow from it, so one sheet needs the same variant for all
 * three. Width, format and digit display depend instead on whether a column holds an index. The
 * digit functions work on cells already filled, because the format they choose depends on the
 * stored figure.
 */
#include "reports/report16/logic/report16_columns.h"

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

Report16Map Report16ColumnMap{0, kReport16ColumnCount};

// Reads the shared state at the moment of the call, so a variant kept from before a change of
// company or report no longer matches. Any WithUnicap value other than exactly "T" counts as
// without UNICAP.
Report16Variant CurrentReport16Variant() {
  Report16Variant v;
  v.retail = g.RetailOrCost == RetailMethod;
  v.unicap = g.WithUnicap == "T";
  v.method5 = g.LayerPricingMethod == DualIndex;
  return v;
}

// Starts with every column at its own number, then moves columns left past each hidden group. The
// running shift s carries over from group to group, and each loop rewrites its columns from k, not
// from their earlier place. With cost, no UNICAP and a method below 5, column 21 goes 19, 17, 15,
// 14 and ends at 13.
Report16Map BuildReport16ColumnMap(const Report16Variant& v) {
  Report16Map map(0, kReport16ColumnCount);
  const bool cost = !v.retail;
  const bool noUnicap = !v.unicap;
  const bool below5 = !v.method5;
  Integer s = 0;
  for (Integer k = 1; k <= kReport16ColumnCount; ++k) map(k) = k;
  if (cost) {
    s += 2;
    for (Integer k = 10; k <= 23; ++k) map(k) = k - s;
  }
  if (noUnicap) {
    s += 2;
    for (Integer k = 12; k <= 23; ++k) map(k) = k - s;
  }
  if (cost) {
    s += 2;
    for (Integer k = 15; k <= 23; ++k) map(k) = k - s;
    s += 1;
    for (Integer k = 20; k <= 23; ++k) map(k) = k - s;
  }
  // Column 7 lies left of all the other hidden ones, so this shift is taken from the places
  // already found, not from k.
  if (below5) {
    const Report16Map copy = map;
    for (Integer k = 7; k <= 23; ++k) map(k) = copy(k) - 1;
  }
  // Hidden columns are zeroed only after all shifts; zeroed earlier, they would be given a nonzero
  // place again.
  if (cost) {
    for (Integer k : {10, 11, 15, 16, 20}) map(k) = 0;
  }
  if (noUnicap) {
    for (Integer k : {12, 13, 22, 23}) map(k) = 0;
  }
  if (below5) map(ColCurYrInflatorIndex) = 0;
  return map;
}

// Must equal the highest place in the map: cost without UNICAP below method 5 gives 23 - 5 - 4 - 1
// = 13, the place of ColLayerAtCost.
Integer Report16ShownColumns(const Report16Variant& v) {
  return static_cast<Integer>(kReport16ColumnCount - (v.retail ? 0 : 5) - (v.unicap ? 0 : 4) - (v.method5 ? 0 : 1));
}

Report16Heading Report16HeadingOf(Report16Column k, const Report16Variant& v) {
  auto h = [](const char* r4, const char* r5, const char* r6) {
    Report16Heading x;
    x.rows = {r4, r5, r6};
    return x;
  };
  switch (k) {
    case ColPeriod: return h(" ", " ", "PERIOD");
    case ColCurrentYearCost: {
      if (v.retail) return h(" RETAIL  ", "CURRENT", "YEAR COST");
      Report16Heading x = h("", "CURRENT", "YEAR COST");
      x.row4Written = false;
      return x;
    }
    case ColCurYrDeflatorIndex: return h(" CUR. YR. ", " DEFLATOR ", "  INDEX");
    case ColCumDeflatorIndex: return h(" CUMLTV.", " DEFLATOR ", " INDEX");
    case ColInventoryAtBase: return h(" INVENTORY ", "  AT BASE ", "  PRICES");
    case ColChangeAtBase: return h("  INC(DEC) ", "  AT BASE ", "  PRICES");
    case ColCurYrInflatorIndex: return h(" CUR. YR.", " INFLATOR ", "  INDEX");
    case ColCumInflatorIndex: return h(" CUMLTV.", " INFLATOR ", "  INDEX");
    case ColLayerChange:
      return v.retail ? h(" ", " INC(DEC) ", " AT RETAIL ") : h(" ", "   PRICED ", "  INC(DEC)");
    case ColLifoCostComp: return h("  LIFO ", "  COST", "  COMP");
    case ColLayerChangeAtCost: return h(" ", "  INC(DEC)", "  AT COST");
    case ColUnicapRate: return h(" ", "  UNICAP ", "   RATE");
    case ColUnicapCostsApplied: return h("  UNICAP ", "   COSTS", "  APPLIED");
    case ColLifoInventory:
      return v.unicap ? h("    LIFO     ", " INVENTORY ", "PLUS UNICAP")
                      : h("             ", "    LIFO     ", " INVENTORY ");
    case ColCostFifoInventory: return h("   COST    ", "   FIFO    ", " INVENTORY ");
    case ColFifoCostComp: return h("  FIFO ", "  COST", "  COMP");
    case ColLifoReserve:
      return v.unicap ? h("  LIFO", "  RESERVE  ", "W/O UNICAP") : h(" ", "  LIFO", "  RESERVE  ");
    case ColLifoExpense: return h(" ", "  LIFO", "  EXPENSE  ");
    case ColLayerAtBase: return h(" ", "  LAYER", "  AT BASE ");
    case ColLayerAtRetail: return h(" ", "  LAYER", " AT RETAIL ");
    case ColLayerAtCost: return v.unicap ? h("LAYER AT ", "COST BEFORE", " UNICAP  ") : h("", " LAYER AT ", "  COST  ");
    case ColUnicapLayer: return h("  UNICAP ", "  COSTS", " APPLIED");
    case ColLayerWithUnicap: return h("    LAYER ", "  INCLUDING", "   UNICAP");
  }
  // Reached only for a value outside the enum, which gets three empty rows.
  return Report16Heading{};
}

Report16Heading Report16InsertedHeading() {
  Report16Heading x;
  x.rows = {"    LIFO     ", " INVENTORY ", kWithoutUnicapHeading};
  return x;
}

bool IsReport16IndexColumn(Report16Column k) {
  switch (k) {
    case ColCurYrDeflatorIndex:
    case ColCumDeflatorIndex:
    case ColCurYrInflatorIndex:
    case ColCumInflatorIndex:
    case ColLifoCostComp:
    case ColUnicapRate:
    case ColFifoCostComp:
      return true;
    default:
      return false;
  }
}

Long Report16ColumnWidth(Report16Column k) {
  if (k == ColPeriod) return kPeriodColumnWidth;
  return IsReport16IndexColumn(k) ? kIndexColumnWidth : kAmountColumnWidth;
}

String Report16ColumnFormat(Report16Column k) {
  if (k == ColPeriod) return String();
  return IsReport16IndexColumn(k) ? kIndexColumnFormat : kAmountColumnFormat;
}

// The prefix test leaves other number formats alone, and a hidden column (0) is skipped.
void ShowIndexFigureDigits(WorkbookGrid& book, Long row, Long col) {
  if (col <= 0 || book.CellTypeRC(row, col) != GridCellType::kNumber) return;
  const GridStyle& style = book.CellStyle(row, col);
  // Only the formats of this rule are changed by it.
  if (style.number_format.rfind(kSixDecimalsFormat, 0) != 0) return;
  const String wanted = IndexFigureFormat(book.NumberRC(row, col));
  if (style.number_format == wanted) return;
  // Changes a copy, so the cell keeps the rest of its style.
  GridStyle shown = style;
  shown.number_format = wanted;
  book.SetCellStyleId(book.Sheet(), row, col, book.InternStyle(shown));
}

void ShowIndexFigureDigits(WorkbookGrid& book, const Report16Map& map, Long first, Long last) {
  for (Integer k = ColCurrentYearCost; k <= kReport16ColumnCount; ++k) {
    const auto column = static_cast<Report16Column>(k);
    if (!IsReport16IndexColumn(column)) continue;
    // Columns up to 6 stand at their own number in every variant; the others need a map that fits
    // the sheet as it stands now, including any inserted column.
    const Long col = k <= ColChangeAtBase ? k : map.Get(k);
    if (col <= 0) continue;
    for (Long r = first; r <= last; ++r) ShowIndexFigureDigits(book, r, col);
  }
}

}  // namespace tw
