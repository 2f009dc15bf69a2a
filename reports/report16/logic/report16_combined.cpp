// CalcConsolidated and AddPoolToTotals: the combined sheet of all pools.
#include <cmath>
#include <vector>

#include "core/helpers/report_totals.h"

#include "core/helpers/number_helpers.h"
#include "core/state/pool_names.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/logic/report16_sheets.h"

namespace tw {

namespace {

constexpr const char* kRatePicture = "#.0000000000";
constexpr const char* kAmountPicture = "#,###,###,##0.000";

// The average current-year index of period q over the pools added so far: the cost of the
// pools with an index and that cost deflated (the prior-year cost).
FifoWeightedIndex CurrentYearIndexOfTotals(long q) { return {g.TotalIndexedCost(q), g.TotalPriorYearCost(q)}; }

// The amount columns whose all-pool figure is the pools' figures added up.
constexpr Report16Column kAddedColumns[] = {
    ColCurrentYearCost,    ColInventoryAtBase, ColChangeAtBase,      ColLayerChange, ColLayerChangeAtCost,
    ColUnicapCostsApplied, ColLifoInventory,   ColCostFifoInventory, ColLifoReserve, ColLifoExpense,
    ColLayerAtBase,        ColLayerAtCost,     ColUnicapLayer,       ColLayerWithUnicap};

// Beside the all-pool sums: per period, per column, the pools' figures as their sheets show
// them, to tell whether the combined figure shown is those added up.
std::vector<std::vector<ShownTotal>>& ShownAcrossPools() {
  static std::vector<std::vector<ShownTotal>> shown;
  return shown;
}

ShownTotal& ShownAcrossPools(long q, Report16Column k) {
  auto& shown = ShownAcrossPools();
  if (q < 0) q = 0;
  if (shown.size() <= static_cast<size_t>(q)) shown.resize(static_cast<size_t>(q) + 1);
  auto& period = shown[static_cast<size_t>(q)];
  if (period.size() <= static_cast<size_t>(kReport16ColumnCount)) period.resize(kReport16ColumnCount + 1);
  return period[static_cast<size_t>(k)];
}

// The pool's figure of column k in period q, as loaded.
Double PoolFigure(long q, Report16Column k) {
  switch (k) {
    case ColCurrentYearCost: return g.CurrentYearCost(q);
    case ColInventoryAtBase: return g.InventoryAtBase(q);
    case ColChangeAtBase: return g.ChangeAtBase(q);
    case ColLayerChange: return g.LayerChange(q);
    case ColLayerChangeAtCost: return g.LayerChangeAtCost(q);
    case ColUnicapCostsApplied: return g.UnicapLayer(q);
    case ColLifoInventory: return g.LifoInventory(q);
    case ColCostFifoInventory: return g.CostFifoInventory(q);
    case ColLifoReserve: return g.LifoReserve(q);
    case ColLifoExpense: return g.LifoExpense(q);
    case ColLayerAtBase: return g.RemainingLayerAtBase(q);
    case ColLayerAtCost: return g.RemainingLayerAtCost(q);
    case ColUnicapLayer: return g.RemainingUnicapCost(q);
    case ColLayerWithUnicap: return g.RemainingLayerAtCost(q) + g.RemainingUnicapCost(q);
    default: return 0;
  }
}

}  // namespace

bool ReportablePool(Integer p, Integer lastPeriod) {
  const String& name = g.PoolName(p);
  if (Trim(name).empty()) return false;
  if (FifoPoolLeftOut(name)) return false;
  return g.PoolBasePeriod(p) <= lastPeriod;
}

bool ReportablePool(Integer p) { return ReportablePool(p, g.PeriodsClosed); }

bool PoolHasHistory() { return PoolHasHistory(g.PeriodsClosed); }

bool PoolHasHistory(Integer closed) {
  auto holds = [](Double v) { return v != 0 && v + 1 > 1.0001 && v < 1.5E10; };
  for (long q = 1; q <= closed; ++q) {
    if (holds(g.LifoInventory(q)) || holds(g.CurrentYearCost(q))) return true;
  }
  return false;
}

void AddPoolToTotals(Integer pool) { AddPoolToTotals(pool, g.PeriodsClosed); }

void StartPoolTotals(Integer closed) {
  g.ResizeReportTotals(closed);
  ShownAcrossPools().clear();
}

void AddPoolToTotals(Integer pool, Integer closed) {
  for (long q = g.PoolBasePeriod(pool); q <= closed; ++q) {
    for (Report16Column k : kAddedColumns) ShownAcrossPools(q, k).Add(PoolFigure(q, k));
    g.TotalCurrentYearCost(q) += g.CurrentYearCost(q);
    FifoWeightedIndex index = CurrentYearIndexOfTotals(q);
    index.AddPeriod(g.CurrentYearCost(q), g.CurrentYearIndex(q), g.InventoryAtBase(q));
    g.TotalIndexedCost(q) = index.fifo;
    g.TotalPriorYearCost(q) = index.deflated;
    g.TotalInventoryAtBase(q) += g.InventoryAtBase(q);
    g.TotalChangeAtBase(q) += g.ChangeAtBase(q);
    g.TotalLayerChange(q) += g.LayerChange(q);
    g.TotalLayerChangeAtCost(q) += g.LayerChangeAtCost(q);
    g.TotalUnicapLayer(q) += g.UnicapLayer(q);
    g.TotalLifoInventory(q) += g.LifoInventory(q);
    g.TotalLifoReserve(q) += g.LifoReserve(q);
    g.TotalLifoExpense(q) += g.LifoExpense(q);
    g.TotalCostFifoInventory(q) += g.CostFifoInventory(q);
    g.TotalRemainingLayerAtBase(q) += g.RemainingLayerAtBase(q);
    g.TotalRemainingLayerAtCost(q) += g.RemainingLayerAtCost(q);
    if (std::fabs(g.RemainingLayerAtBase(q) - g.ChangeAtBase(q)) < 0.5) {
      g.TotalRemainingLayerPriced(q) += g.LayerChange(q);  // the layer stands whole
    } else if (g.LayerChangeAtCost(q) != 0 && g.LayerChange(q) > 0) {
      g.TotalRemainingLayerPriced(q) += g.RemainingLayerAtCost(q) / (g.LayerChangeAtCost(q) / g.LayerChange(q));
    }
    g.TotalRemainingUnicapCost(q) += g.RemainingUnicapCost(q);
    g.TotalRemainingLayerWithUnicap(q) += g.RemainingLayerAtCost(q) + g.RemainingUnicapCost(q);
    if (g.ChangeAtBase(q) > 0) {
      g.TotalIncrementAtBase(q) += g.ChangeAtBase(q);
      g.TotalIncrementLayer(q) += g.LayerChange(q);
      g.TotalIncrementLayerAtCost(q) += g.LayerChangeAtCost(q);
    }
  }
}

bool CalcConsolidated(WorkbookGrid& book) { return CalcConsolidated(book, g.PeriodsClosed); }

bool CalcConsolidated(WorkbookGrid& book, Integer closed) {
  const bool unicap = g.WithUnicap == "T";
  Double unicapToDate = 0;
  // Values are entered as a user would type them; the grid stores the number.
  auto enter = [&book](Long row, Report16Column k, const String& text) {
    const Integer col = k <= ColChangeAtBase ? static_cast<Integer>(k) : MapCol(k);
    if (col != 0) book.SetEntryRC(row, col, text);
  };
  auto general = [](Double v) { return CStr(v); };
  auto amount = [](Double v) { return Format(v, kAmountPicture); };

  for (long i = 1; i <= closed; ++i) {
    const Long r = 6 + i;
    const Double cost = g.TotalCurrentYearCost(i);
    const Double atBase = g.TotalInventoryAtBase(i);
    const Double change = g.TotalChangeAtBase(i);
    const Double layer = g.TotalLayerChange(i);
    const Double layerAtCost = g.TotalLayerChangeAtCost(i);

    book.SetTextRC(r, ColPeriod, g.PeriodName(i));
    enter(r, ColCurrentYearCost, general(cost));
    // Only a period whose combined cost and inventory at base agree (every pool at its
    // base prices) has a cumulative deflator index of its own here.
    if (atBase != 0 && std::fabs(cost - atBase) < std::fabs(0.000002 * cost)) {
      enter(r, ColCumDeflatorIndex, general(Divide(cost, atBase)));
    }
    // The current-year index of all pools: the one average index, so a pool liquidated by
    // the index -2 counts neither above the line nor below it.
    if (const FifoWeightedIndex index = CurrentYearIndexOfTotals(i); r > 7 && index.HasAverage()) {
      enter(r, ColCurYrDeflatorIndex, general(index.Average()));
    }
    enter(r, ColInventoryAtBase, general(atBase));
    enter(r, ColChangeAtBase, general(change));
    enter(r, ColCumInflatorIndex, change != 0 ? general(Divide(layer, change)) : String("0"));
    enter(r, ColLayerChange, general(layer));
    if (MapCol(ColLifoCostComp) != 0) {
      enter(r, ColLifoCostComp, layer != 0 ? general(Divide(layerAtCost, layer)) : String("0"));
    }
    enter(r, ColLayerChangeAtCost, general(layerAtCost));
    if (MapCol(ColUnicapRate) != 0) {
      String rate = "0";
      if (layerAtCost != 0) {
        const Double remainingAtCost = g.TotalRemainingLayerAtCost(i);
        const Double v = remainingAtCost > 0 ? Divide(g.TotalRemainingUnicapCost(i), remainingAtCost)
                                             : Divide(g.TotalUnicapLayer(i), layerAtCost);
        rate = Format(v, kRatePicture);
      }
      enter(r, ColUnicapRate, rate);
    }
    enter(r, ColUnicapCostsApplied, general(g.TotalUnicapLayer(i)));
    if (unicap) {
      unicapToDate += g.TotalUnicapLayer(i);
      enter(r, ColLifoInventory, general(g.TotalLifoInventory(i) + unicapToDate));
    } else {
      enter(r, ColLifoInventory, general(g.TotalLifoInventory(i)));
    }
    enter(r, ColCostFifoInventory, general(g.TotalCostFifoInventory(i)));
    if (MapCol(ColFifoCostComp) != 0 && cost > 0) {
      enter(r, ColFifoCostComp, Format(Divide(g.TotalCostFifoInventory(i), cost), kRatePicture));
    }
    enter(r, ColLifoReserve, amount(g.TotalLifoReserve(i)));
    enter(r, ColLifoExpense, amount(g.TotalLifoExpense(i)));
    enter(r, ColLayerAtBase, amount(g.TotalRemainingLayerAtBase(i)));
    enter(r, ColLayerAtRetail, amount(g.TotalRemainingLayerPriced(i)));
    enter(r, ColLayerAtCost, amount(g.TotalRemainingLayerAtCost(i)));
    enter(r, ColUnicapLayer, amount(g.TotalRemainingUnicapCost(i)));
    enter(r, ColLayerWithUnicap, amount(g.TotalRemainingLayerWithUnicap(i)));
  }
  // The pools' figures as shown against the combined figure shown, for every column the
  // sheet shows (the LIFO inventory With UNICAP adds the UNICAP costs to date, no pool's figure).
  bool addUp = true;
  const auto& shown = ShownAcrossPools();
  for (size_t q = 1; q < shown.size() && q <= static_cast<size_t>(closed); ++q) {
    for (Report16Column k : kAddedColumns) {
      if (shown[q].empty()) continue;
      if (k == ColLifoInventory && unicap) continue;
      const Integer col = k <= ColChangeAtBase ? static_cast<Integer>(k) : MapCol(k);
      if (col == 0) continue;
      addUp = addUp && shown[q][static_cast<size_t>(k)].RowsAddUp();
    }
  }
  return addUp;
}

}  // namespace tw
