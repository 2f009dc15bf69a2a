// The history of the pool in memory, the engine's values for the period being
// calculated, the per-pool inputs of the current period, the rate tables, the custom
// layer prices and the all-pool totals per period of the history reports.
#pragma once

#include <map>
#include <vector>

#include "core/state/barray3.h"
#include "core/state/kept_lines.h"
#include "core/state/program_state.h"
#include "platform/basic/barray.h"
#include "platform/basic/types.h"

namespace tw {

// The per-pool inputs of the current period (PoolHistoryState's InputFifo ...
// InputLayerPricingIndex) and the lines of pools not named kept with them, as a screen
// holds its own copy of them: a save of the screen puts its copy back before it writes, so
// that it writes what the screen shows whatever road refilled or cleared the shared ones.
struct PoolInputsCopy {
  BArray<Double> fifo{0, 0};
  BArray<Double> currentIndex{0, 0};
  BArray<Double> lifoCostComplement{0, 0};
  BArray<Double> fifoCostComplement{0, 0};
  BArray<Double> layerPricingIndex{0, 0};
  std::map<Integer, KeptInputsLine> linesNotNamed;
  bool taken = false;  // false: nothing copied yet (nothing is put back)
};

// The per-period history arrays of one pool (PoolHistoryState's CurrentYearCost ...
// RemainingUnicapAux, in the order of its table of them), as a screen holds its own copy of
// the history it calculated: its save puts the copy back before it writes, so that it writes
// what the screen shows whatever road refilled or cleared the shared arrays since.
struct HistoryArraysCopy {
  Integer pool = 0;           // the pool whose history the arrays hold
  Integer periodsClosed = 0;  // the periods closed when it was taken
  std::vector<BArray<Double>> doubles;
  std::vector<BArray<Single>> singles;
  bool taken = false;  // false: nothing copied (nothing is put back)
};

struct PoolHistoryState {
  // ---- Per-period history of CurrentPool: element k = period k, 0..PeriodsClosed + 10.
  // The company read re-sizes them (all 0); the history loader fills one pool.
  // Start bounds follow PeriodsClosed = 0, i.e. 0..10.
  BArray<Double> CurrentYearCost{0, kHistoryPeriodMargin};
  BArray<Single> CurrentYearIndex{0, kHistoryPeriodMargin};
  BArray<Single> CumulativeIndex{0, kHistoryPeriodMargin};
  BArray<Double> InventoryAtBase{0, kHistoryPeriodMargin};
  BArray<Double> ChangeAtBase{0, kHistoryPeriodMargin};
  BArray<Single> InflatorIndex{0, kHistoryPeriodMargin};
  BArray<Double> LayerChange{0, kHistoryPeriodMargin};
  BArray<Single> LifoCostComplement{0, kHistoryPeriodMargin};
  BArray<Double> LayerChangeAtCost{0, kHistoryPeriodMargin};
  BArray<Single> LayerUnicapRate{0, kHistoryPeriodMargin};   // not stored; always 0
  BArray<Double> UnicapLayer{0, kHistoryPeriodMargin};       // not stored
  BArray<Double> LifoInventory{0, kHistoryPeriodMargin};
  BArray<Double> LifoReserve{0, kHistoryPeriodMargin};
  BArray<Double> LifoExpense{0, kHistoryPeriodMargin};
  BArray<Double> CostFifoInventory{0, kHistoryPeriodMargin};
  BArray<Double> RemainingLayerAtBase{0, kHistoryPeriodMargin};
  BArray<Double> RemainingLayerAux1{0, kHistoryPeriodMargin};
  BArray<Double> RemainingLayerAtCost{0, kHistoryPeriodMargin};
  BArray<Double> RemainingLayerAux2{0, kHistoryPeriodMargin};
  BArray<Double> RemainingUnicapCost{0, kHistoryPeriodMargin};  // not stored
  BArray<Double> RemainingUnicapAux{0, kHistoryPeriodMargin};   // not stored

  // Per period RemainingLayerAtCost / RemainingLayerAtBase, 0..PeriodsClosed; sized by the
  // pool recomputation (keeping earlier elements) and by the history reports' Calculate.
  BArray<Double> LayerCostRatio{0, 0};

  // ---- Values of the period being calculated (engine inputs and results) ----
  Double CurrentFifo = 0;
  Double CurrentIndexInput = 0;
  Double CurrentLayerPricingIndex = 0;
  Double CurrentLifoCostComplement = 0;
  Double CurrentFifoCostComplement = 0;
  Double CurrentInventoryAtBase = 0;
  Double CurrentCumulativeIndex = 0;
  Double CurrentInflatorIndex = 0;
  Double CurrentChangeAtBase = 0;
  Double CurrentLayerChange = 0;
  Double CurrentLayerChangeAtCost = 0;
  Double CurrentCostFifoInventory = 0;
  Double CurrentLifoInventory = 0;
  Double CurrentLifoExpense = 0;
  Double CurrentUnicapLayer = 0;
  Double PendingUnicapLayer = 0;

  // ---- Per-pool inputs of the current period: 0..PoolCount, element p = pool p ----
  BArray<Double> InputFifo{0, 0};
  BArray<Double> InputCurrentIndex{0, 0};
  BArray<Double> InputLifoCostComplement{0, 0};
  BArray<Double> InputFifoCostComplement{0, 0};
  BArray<Double> InputLayerPricingIndex{0, 0};
  Integer CostFifoConstant = 0;  // retail Screen 3: 1 "Cost FIFO $ Constant", 0 "FIFO CC % Constant"

  // ---- Rate tables ----
  BArray2<Double> PoolUnicapRate{0, kMaxPools, 0, kMaxPeriods};  // [pool, period]
  BArray<Single> PeriodUnicapRate{0, kMaxPeriods};
  // [pool, 1 or 2]; the cost-complements loader sizes it to the pool count. It starts
  // with room for every pool number so that a read before any load gives 0.
  BArray2<Single> PoolCostComplement{0, kMaxPools, 1, 2};

  // ---- Custom layer prices (layer pricing method 4): [period, pool, item] ----
  BArray3<Double> Screen21Data{1, kMaxPeriods, 0, 40, 0, 15};
  Integer Screen21State = 0;

  // ---- All-pool totals per period of the history reports: 0..PeriodsClosed ----
  BArray<Double> TotalCurrentYearCost{0, 0};
  BArray<Double> TotalPriorYearCost{0, 0};  // the cost over its current-year index, of the pools with one
  BArray<Double> TotalIndexedCost{0, 0};    // the cost of those pools (the average index's numerator)
  BArray<Double> TotalInventoryAtBase{0, 0};
  BArray<Double> TotalChangeAtBase{0, 0};
  BArray<Double> TotalLayerChange{0, 0};
  BArray<Double> TotalLayerChangeAtCost{0, 0};
  BArray<Double> TotalUnicapLayer{0, 0};
  BArray<Double> TotalLifoInventory{0, 0};
  BArray<Double> TotalLifoReserve{0, 0};
  BArray<Double> TotalLifoExpense{0, 0};
  BArray<Double> TotalCostFifoInventory{0, 0};
  BArray<Double> TotalRemainingLayerAtBase{0, 0};
  BArray<Double> TotalRemainingLayerAtCost{0, 0};
  BArray<Double> TotalRemainingUnicapCost{0, 0};
  BArray<Double> TotalRemainingLayerWithUnicap{0, 0};
  BArray<Double> TotalRemainingLayerPriced{0, 0};
  BArray<Double> TotalIncrementAtBase{0, 0};
  BArray<Double> TotalIncrementLayer{0, 0};
  BArray<Double> TotalIncrementLayerAtCost{0, 0};
  // Report 17's layer table re-dimensions the two UNICAP totals as period-by-period
  // matrices; a typed array cannot change its rank, so the matrices live beside them.
  BArray2<Double> TotalRemainingUnicapCostMatrix{0, 0, 0, 0};
  BArray2<Double> TotalRemainingLayerWithUnicapMatrix{0, 0, 0, 0};

  // ---- Re-sizing (every element becomes 0) ----
  // Every per-period history array to 0..periodsClosed + 10 (the company read).
  void ResizePeriodHistoryArrays(long periodsClosed);
  // The per-period history arrays as they stand, as the history of `pool` with `periodsClosed`
  // periods closed; and put back from a copy (nothing when none was taken).
  HistoryArraysCopy CopyHistoryArrays(Integer pool, Integer periodsClosed) const;
  void PutHistoryArrays(const HistoryArraysCopy& copy);
  // InputFifo ... InputLayerPricingIndex to 0..poolCount (the company read, when PoolCount > 0).
  void ResizePoolInputArrays(long poolCount);
  // The per-pool inputs and the lines of pools not named, copied; and put back from a copy
  // (nothing when none was taken).
  PoolInputsCopy CopyPoolInputs() const;
  void PutPoolInputs(const PoolInputsCopy& copy);
  // PoolUnicapRate to 0..150 by 0..100 (the company read and the UNICAP rates screen).
  void ResizePoolUnicapRate();
  // PoolUnicapRate and PeriodUnicapRate 0..100 (the company read).
  void ResizeUnicapRateTables();
  // PoolCostComplement to 0..poolCount by 1..2 (the cost-complements loader).
  void ResizePoolCostComplement(long poolCount);
  // LayerCostRatio to 0..periodsClosed keeping the elements that stay inside.
  void ResizeLayerCostRatio(long periodsClosed);
  // Every Total... array to 0..periodsClosed (the loads of the history reports).
  void ResizeReportTotals(long periodsClosed);
  // The two Report 17 matrices to 0..periodsClosed by 0..periodsClosed.
  void ResizeReport17Matrices(long periodsClosed);
  // Screen21Data to 1..100 by 0..40 by 0..15 (the main menu's activation).
  void ResizeScreen21Data();
};

}  // namespace tw
