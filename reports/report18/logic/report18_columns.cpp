/*
 * Settles which columns a Report 18 sheet has, in what order, and how each is headed, formatted
 * and sized. The report settings are copied from the shared state into a variant once; the
 * finished column list and the zoom are then worked out from that copy. Headings, formats and
 * widths go by the column's identity, not by its place in the grid. The functions only return
 * values and leave the grid to their callers.
 */
#include "reports/report18/logic/report18_columns.h"

#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "reports/report16/logic/report_catalog.h"

namespace tw {

namespace {

constexpr const char* kAmountFormat = "###,###,##0";
constexpr const char* kIndexFormat = "0.000000";  // a leading zero below 1, as beside 1.000000

}  // namespace

// Any pricing method from DualIndex upward counts as method5, not just that one value. The copy
// does not follow later changes to the settings, so take a new one after another company is
// opened.
Report18Variant CurrentReport18Variant() {
  Report18Variant v;
  v.retail = g.RetailOrCost == RetailMethod;
  v.method5 = g.LayerPricingMethod >= DualIndex;
  v.unicap = g.WithUnicap == "T";
  v.unicapMode = g.UnicapMode;
  return v;
}

Report18Heading Report18HeadingOf(Report18Column column, bool retail, const String& label,
                                  const String& priorLabel) {
  switch (column) {
    case R18PoolNumber: return {{" ", "POOL", " NO. "}};
    case R18PoolName: return {{"  ", "   POOL ", "   NAME "}};
    case R18CurrentYearCost: return {{retail ? " RETAIL" : " ", "CURRENT", "YEAR COST"}};
    case R18CurYrDeflatorIndex: return {{label, "  DEFLATOR  ", "  INDEX"}};
    case R18CumDeflatorIndex: return {{"  CUMLTV ", "  DEFLATOR  ", "  INDEX"}};
    case R18CumInflatorIndex: return {{"  CUMLTV ", " INFLATOR  ", "  INDEX"}};
    case R18LifoInventory: return {{"         ", "  LIFO ", "INVENTORY "}};
    case R18LifoReserve: return {{label, "   LIFO ", "  RESERVE  "}};
    case R18LifoExpense: return {{label, "  LIFO   ", "  EXPENSE  "}};
    case R18CostFifoInventory: return {{" COST  ", " FIFO ", " INVENTORY "}};
    case R18LifoCostComp: return {{"LIFO", "COST", "COMP."}};
    case R18FifoCostComp: return {{"FIFO", "COST", "COMP."}};
    case R18UnicapCostsApplied: return {{"UNICAP", " COSTS  ", "APPLIED "}};
    case R18UnicapRate: return {{"UNICAP", " COSTS ", " RATE "}};
    case R18CurYrInflatorIndex: return {{label, "  INFLATOR  ", "  INDEX"}};
    case R18PriorLifoReserve: return {{priorLabel, "   LIFO ", "  RESERVE  "}};
  }
  // Reached only with a value outside the enumeration; all three heading rows are then empty.
  return {};
}

// An empty result means no number format. The prior reserve gets it too, through the default,
// since it is not a first-pass column.
String Report18ColumnFormat(Report18Column column) {
  switch (column) {
    case R18CurrentYearCost:
    case R18LifoInventory:
    case R18LifoReserve:
    case R18LifoExpense:
    case R18CostFifoInventory:
    case R18UnicapCostsApplied:
      return kAmountFormat;
    case R18CurYrDeflatorIndex:
    case R18CumDeflatorIndex:
    case R18CumInflatorIndex:
    case R18LifoCostComp:
    case R18FifoCostComp:
    case R18UnicapRate:
    case R18CurYrInflatorIndex:
      return kIndexFormat;
    default:
      return String();
  }
}

Long Report18ColumnWidth(Report18Column column) {
  switch (column) {
    case R18PoolNumber: return 600;
    case R18PoolName: return 500;
    case R18CurrentYearCost:
    case R18LifoInventory:
    case R18CostFifoInventory:
      return 1600;
    case R18LifoReserve:
    case R18LifoExpense:
    case R18PriorLifoReserve:
      return 1500;
    case R18UnicapCostsApplied: return 1400;
    default: return 1200;
  }
}

// The order of the pushes is the grid order. At cost, without method 5, UNICAP or a prior column,
// nine columns result; with everything on and a rate per pool, all sixteen.
std::vector<Report18Column> Report18FinishedColumns(const Report18Variant& v, bool priorColumn) {
  std::vector<Report18Column> cols = {R18PoolNumber, R18PoolName, R18CurrentYearCost, R18CurYrDeflatorIndex,
                                      R18CumDeflatorIndex};
  if (v.method5) cols.push_back(R18CurYrInflatorIndex);
  cols.push_back(R18CumInflatorIndex);
  cols.push_back(R18LifoInventory);
  cols.push_back(R18LifoReserve);
  if (priorColumn) cols.push_back(R18PriorLifoReserve);
  cols.push_back(R18LifoExpense);
  if (v.retail) {
    cols.push_back(R18CostFifoInventory);
    cols.push_back(R18LifoCostComp);
    cols.push_back(R18FifoCostComp);
  }
  if (v.unicap) {
    cols.push_back(R18UnicapCostsApplied);
    if (v.unicapMode != UnicapOneRate) cols.push_back(R18UnicapRate);
  }
  return cols;
}

Integer Report18RememberedZoom(const Report18Variant& v, Long nameColumnWidth) {
  Integer zoom;
  if (v.retail) {
    zoom = !v.unicap ? 90 : (v.unicapMode == UnicapOneRate ? 80 : 75);
  } else {
    zoom = !v.unicap ? 115 : (v.unicapMode == UnicapOneRate ? 105 : 95);
  }
  // The reduction starts with a step: width 3000 keeps the zoom, while 3001 already has a factor
  // of about 0.954. At width 4000 it is 12400 / 14000, about 0.886, so 90 becomes 79.7 and is
  // returned as 80.
  if (nameColumnWidth > 3000) {
    const Single factor = 12400.0f / static_cast<Single>(nameColumnWidth + 10000);
    zoom = CInt(static_cast<Double>(static_cast<Single>(zoom) * factor));
  }
  return zoom;
}

String Report18Title(bool unicap, bool ratesWorkbookPresent) {
  const ReportCatalogEntry& e = ReportCatalogFor("18");
  // The With UNICAP title wins, so a rates workbook matters only without UNICAP.
  if (unicap) return e.sheetTitleUnicap;
  return ratesWorkbookPresent ? e.sheetTitleExcludingUnicap : e.sheetTitle;
}

}  // namespace tw
