/*
 * Builds the sheet of pool rows from the period's LIFO inputs and stored history. Each named pool
 * is made current in the shared state, loaded by GetLapse, written to its row and then valued by
 * ComputePoolProvision. The running sums gathered on the way feed the totals row written after the
 * loop. The order matters, because the pool's figures are read from shared state that the next
 * pass loads anew.
 */
#include "input/logic/screen3_fill.h"

#include <exception>

#include "core/engine/current_period.h"
#include "core/state/layer_pricing.h"
#include "core/helpers/stored_index.h"
#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/logic/pool_history_cache.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_layout.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"

namespace tw {
namespace {

bool Unnamed(Integer pool) {
  // Bounded by the array's upper bound as well as the count, so a count larger than the array
  // reads nothing past its end.
  for (Integer i = 1; i <= g.UnnamedPoolCount && i <= g.UnnamedPools.UBound(); ++i) {
    if (g.UnnamedPools(i) == pool) return true;
  }
  return false;
}

}  // namespace

Double IndexShown(Integer p, const IndexesAsWritten& asWritten) { return IndexAsSaved(p, asWritten); }

void FillScreen3FromInputs(WorkbookGrid& grid, const IndexesAsWritten& asWritten) {
  try {
    grid.SetSheetLocked(false);
    const Integer pc = g.PeriodsClosed;
    const bool retail = g.RetailOrCost == RetailMethod;
    const bool layerIndex = IsDualIndexPricing(g.LayerPricingMethod);
    const Long cc = layerIndex ? 9 : 7;  // first cost complement column (retail)
    // Retail puts five columns before the expense: with a layer index cc is 9 and e is 14, without
    // one 7 and 12. Otherwise e equals cc. The erosion flag or the not-computed mark goes in e +
    // 2.
    const Long e = retail ? cc + 5 : cc;  // LIFO expense column

    // The row before the first pool, as r is raised before each write. A loaded pool takes two
    // rows (7 and 8, then 9 and 10); one that fails to load takes one, so the next pool follows
    // directly.
    Long r = 6;
    // The last period's average indexes are the one average index, as the load shows them.
    Double sumCost = 0, sumLifoCc = 0, sumCostFifo = 0;
    FifoWeightedIndex lastYearIndex, lastYearLayerIndex;
    ShownTotal totalExpense, totalInventory;  // by the one totalling rule, as the calculation totals
    LayerHistoryBatch historyReadOnce;  // every pool's history from one read of the files
    PoolHistoryCache history;
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      if (Unnamed(p)) continue;
      g.CurrentPool = p;
      const FileResult loaded = GetLapse();
      ++r;
      if (!loaded.ok) {
        // No figures of another pool on this row: only the pool and the mark.
        grid.SetNumberRC(r, 1, p);
        grid.SetTextRC(r, 2, g.PoolName(p));
        grid.SetMaxCol(e + 2);
        MarkPoolNotComputed(grid, r, e + 2, p, loaded.message, nullptr);
        continue;
      }
      const Double cost = g.CurrentYearCost.Get(pc);
      grid.SetNumberRC(r, 1, p);
      grid.SetTextRC(r, 2, g.PoolName(p));
      grid.SetNumberRC(r, 3, cost);
      grid.SetNumberRC(r, 4, g.InputFifo(p));
      grid.SetNumberRC(r, 5, SingleAsDecimal(g.CurrentYearIndex.Get(pc)));
      grid.SetNumberRC(r, 6, IndexShown(p, asWritten));
      if (layerIndex) {
        // Period 0 has no earlier cumulative index. Without a nonzero one the cell stays blank and
        // the pool is left out of the weighted average too.
        if (pc != 0 && g.CumulativeIndex.Get(pc - 1) != 0) {
          const Double value = StoredLayerPricingIndex(g.InflatorIndex(pc), g.CumulativeIndex(pc - 1));
          grid.SetNumberRC(r, 7, value);
          lastYearLayerIndex.Add(cost, value);
        }
        grid.SetNumberRC(r, 8, g.InputLayerPricingIndex(p));
      }
      if (retail) {
        grid.SetNumberRC(r, cc, SingleAsDecimal(g.LifoCostComplement.Get(pc)));
        grid.SetNumberRC(r, cc + 1, g.InputLifoCostComplement(p));
        if (cost != 0) grid.SetNumberRC(r, cc + 2, g.CostFifoInventory.Get(pc) / cost);
        grid.SetNumberRC(r, cc + 3, g.InputFifoCostComplement(p));
        grid.SetNumberRC(r, cc + 4, g.CostFifoInventory.Get(pc));
      }

      // The pool's inputs as the close takes them, valued as the calculation values them: a
      // pool added for this period at its base period as the close will store it.
      const EngineOutcome computed =
          ComputePoolProvision(grid, history, p, r, e, IsNewPoolOnScreen3(p), retail);
      grid.SetMaxCol(e + 2);
      grid.SetTextRC(r, e + 2, ErosionFlagText(PoolLayersErode(p, IsNewPoolOnScreen3(p), cost)));
      if (!computed) MarkPoolNotComputed(grid, r, e + 2, p, computed.reason, nullptr);

      sumCost += cost;
      lastYearIndex.AddPeriod(cost, g.CurrentYearIndex.Get(pc), g.InventoryAtBase.Get(pc));
      if (retail) {
        // Weighted by cost and divided by total cost below: complements 0.6 and 0.5 on costs 100
        // and 300 give 210 / 400 = 0.525.
        sumLifoCc += static_cast<Double>(g.LifoCostComplement.Get(pc)) * cost;
        sumCostFifo += g.CostFifoInventory.Get(pc);
      }
      totalExpense.Add(g.CurrentLifoExpense);
      totalInventory.Add(g.CurrentLifoInventory);

      ++r;
      // Column 1 stays empty on this second row; the commands that show or hide provision rows
      // find it by that, beneath a numbered pool row.
      grid.SetRowHiddenAt(r, true);
      grid.SetSelection(r, 1, r, e + 2);
      grid.SetNumberFormat("#,###");
      auto formatOne = [&](Long col) {
        grid.SetSelection(r, col, r, col);
        grid.SetNumberFormat("#,###");
      };
      formatOne(6);
      if (layerIndex) formatOne(8);
      if (retail) {
        formatOne(cc + 1);
        formatOne(cc + 3);
      }
    }

    ++r;
    grid.SetTextRC(r, 2, "   TOTALS OR WTD AVG");
    grid.SetNumberRC(r, 3, sumCost);
    Screen3Layout totals;
    totals.T = r;
    totals.c = e;
    WriteScreen3LifoTotals(grid, totals, totalExpense, totalInventory);
    if (lastYearIndex.HasAverage()) grid.SetNumberRC(r, 5, lastYearIndex.Average());
    if (layerIndex && lastYearLayerIndex.HasAverage()) grid.SetNumberRC(r, 7, lastYearLayerIndex.Average());
    if (sumCost != 0) {
      if (retail) {
        grid.SetNumberRC(r, cc, sumLifoCc / sumCost);
        grid.SetNumberRC(r, cc + 2, sumCostFifo / sumCost);
      }
    }
    grid.SetSheetLocked(true);
    g.DataModified = 0;
  } catch (const BasicError& e) {
    // Nothing is returned, so this flag and the trace line are how a failed fill is known.
    g.ErrorFlag = 1;
    LogTrace(" Screen 3 fill from the LIFO inputs file: " + e.Description());
  }
}

}  // namespace tw
