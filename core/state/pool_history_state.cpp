#include "core/state/pool_history_state.h"

#include "core/state/kept_lines.h"

namespace tw {

void PoolHistoryState::ResizePeriodHistoryArrays(long periodsClosed) {
  const long upper = periodsClosed + kHistoryPeriodMargin;
  for (BArray<Double>* a :
       {&CurrentYearCost, &InventoryAtBase, &ChangeAtBase, &LayerChange, &LayerChangeAtCost,
        &UnicapLayer, &LifoInventory, &LifoReserve, &LifoExpense, &CostFifoInventory,
        &RemainingLayerAtBase, &RemainingLayerAux1, &RemainingLayerAtCost, &RemainingLayerAux2,
        &RemainingUnicapCost, &RemainingUnicapAux}) {
    a->ReDim(0, upper);
  }
  for (BArray<Single>* a :
       {&CurrentYearIndex, &CumulativeIndex, &InflatorIndex, &LifoCostComplement, &LayerUnicapRate}) {
    a->ReDim(0, upper);
  }
}

void PoolHistoryState::ResizePoolInputArrays(long poolCount) {
  for (BArray<Double>* a : {&InputFifo, &InputCurrentIndex, &InputLifoCostComplement,
                            &InputFifoCostComplement, &InputLayerPricingIndex}) {
    a->ReDim(0, poolCount);
  }
  // The lines kept of the pools not named belong to the inputs read into them.
  InputLinesOfPoolsNotNamed().clear();
}

PoolInputsCopy PoolHistoryState::CopyPoolInputs() const {
  return PoolInputsCopy{InputFifo,           InputCurrentIndex,      InputLifoCostComplement,
                        InputFifoCostComplement, InputLayerPricingIndex, InputLinesOfPoolsNotNamed(),
                        true};
}

void PoolHistoryState::PutPoolInputs(const PoolInputsCopy& copy) {
  if (!copy.taken) return;
  InputFifo = copy.fifo;
  InputCurrentIndex = copy.currentIndex;
  InputLifoCostComplement = copy.lifoCostComplement;
  InputFifoCostComplement = copy.fifoCostComplement;
  InputLayerPricingIndex = copy.layerPricingIndex;
  InputLinesOfPoolsNotNamed() = copy.linesNotNamed;
}

void PoolHistoryState::ResizePoolUnicapRate() { PoolUnicapRate.ReDim(0, kMaxPools, 0, kMaxPeriods); }

void PoolHistoryState::ResizeUnicapRateTables() {
  ResizePoolUnicapRate();
  PeriodUnicapRate.ReDim(0, kMaxPeriods);
}

void PoolHistoryState::ResizePoolCostComplement(long poolCount) {
  PoolCostComplement.ReDim(0, poolCount, 1, 2);
}

void PoolHistoryState::ResizeLayerCostRatio(long periodsClosed) {
  if (periodsClosed < LayerCostRatio.LBound()) {
    LayerCostRatio.ReDim(0, periodsClosed);
    return;
  }
  LayerCostRatio.ReDimPreserve(periodsClosed);
}

void PoolHistoryState::ResizeReportTotals(long periodsClosed) {
  for (BArray<Double>* a :
       {&TotalCurrentYearCost, &TotalPriorYearCost, &TotalIndexedCost, &TotalInventoryAtBase, &TotalChangeAtBase,
        &TotalLayerChange, &TotalLayerChangeAtCost, &TotalUnicapLayer, &TotalLifoInventory,
        &TotalLifoReserve, &TotalLifoExpense, &TotalCostFifoInventory, &TotalRemainingLayerAtBase,
        &TotalRemainingLayerAtCost, &TotalRemainingUnicapCost, &TotalRemainingLayerWithUnicap,
        &TotalRemainingLayerPriced, &TotalIncrementAtBase, &TotalIncrementLayer,
        &TotalIncrementLayerAtCost}) {
    a->ReDim(0, periodsClosed);
  }
}

void PoolHistoryState::ResizeReport17Matrices(long periodsClosed) {
  TotalRemainingUnicapCostMatrix.ReDim(0, periodsClosed, 0, periodsClosed);
  TotalRemainingLayerWithUnicapMatrix.ReDim(0, periodsClosed, 0, periodsClosed);
}

void PoolHistoryState::ResizeScreen21Data() { Screen21Data.ReDim(1, kMaxPeriods, 0, 40, 0, 15); }

}  // namespace tw
