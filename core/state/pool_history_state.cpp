/*
 * Sizes the arrays of a pool's history, inputs and report totals, and takes and restores copies of
 * the first two. The history arrays are reached through two lists of member pointers, so resizing,
 * copying and restoring walk the same members in the same order. The pool inputs travel together
 * with the kept lines of pools not named, which live outside this class.
 */
#include "core/state/pool_history_state.h"

#include <cstddef>

#include "core/state/kept_lines.h"

namespace tw {

namespace {

// The per-period history arrays, every one: re-sized together, copied and put back together.
constexpr BArray<Double> PoolHistoryState::* kPeriodDoubles[] = {
    &PoolHistoryState::CurrentYearCost,      &PoolHistoryState::InventoryAtBase,
    &PoolHistoryState::ChangeAtBase,         &PoolHistoryState::LayerChange,
    &PoolHistoryState::LayerChangeAtCost,    &PoolHistoryState::UnicapLayer,
    &PoolHistoryState::LifoInventory,        &PoolHistoryState::LifoReserve,
    &PoolHistoryState::LifoExpense,          &PoolHistoryState::CostFifoInventory,
    &PoolHistoryState::RemainingLayerAtBase, &PoolHistoryState::RemainingLayerAux1,
    &PoolHistoryState::RemainingLayerAtCost, &PoolHistoryState::RemainingLayerAux2,
    &PoolHistoryState::RemainingUnicapCost,  &PoolHistoryState::RemainingUnicapAux};
constexpr BArray<Single> PoolHistoryState::* kPeriodSingles[] = {
    &PoolHistoryState::CurrentYearIndex, &PoolHistoryState::CumulativeIndex, &PoolHistoryState::InflatorIndex,
    &PoolHistoryState::LifoCostComplement, &PoolHistoryState::LayerUnicapRate};

}  // namespace

void PoolHistoryState::ResizePeriodHistoryArrays(long periodsClosed) {
  // The margin leaves room for elements beyond the last closed period.
  const long upper = periodsClosed + kHistoryPeriodMargin;
  for (const auto a : kPeriodDoubles) (this->*a).ReDim(0, upper);
  for (const auto a : kPeriodSingles) (this->*a).ReDim(0, upper);
}

HistoryArraysCopy PoolHistoryState::CopyHistoryArrays(Integer pool, Integer periodsClosed) const {
  HistoryArraysCopy copy;
  copy.pool = pool;
  copy.periodsClosed = periodsClosed;
  // The copy holds arrays by position, not by name: element 0 is CurrentYearCost because it stands
  // first in the list.
  for (const auto a : kPeriodDoubles) copy.doubles.push_back(this->*a);
  for (const auto a : kPeriodSingles) copy.singles.push_back(this->*a);
  copy.taken = true;
  return copy;
}

void PoolHistoryState::PutHistoryArrays(const HistoryArraysCopy& copy) {
  // A copy that was never filled leaves the history as it is. The pool and period count in the
  // copy are not compared here, so a caller that needs them to match checks them first.
  if (!copy.taken) return;
  std::size_t i = 0;
  for (const auto a : kPeriodDoubles) this->*a = copy.doubles.at(i++);
  // The singles are numbered from 0 again in their own vector.
  i = 0;
  for (const auto a : kPeriodSingles) this->*a = copy.singles.at(i++);
}

// Run this before reading inputs, not after, since it also drops the kept lines; a caller that
// wants the present inputs back takes CopyPoolInputs first.
void PoolHistoryState::ResizePoolInputArrays(long poolCount) {
  for (BArray<Double>* a : {&InputFifo, &InputCurrentIndex, &InputLifoCostComplement,
                            &InputFifoCostComplement, &InputLayerPricingIndex}) {
    a->ReDim(0, poolCount);
  }
  // The lines kept of the pools not named belong to the inputs read into them.
  InputLinesOfPoolsNotNamed().clear();
}

PoolInputsCopy PoolHistoryState::CopyPoolInputs() const {
  // The values are matched to the fields of PoolInputsCopy by position. The five arrays share one
  // type, so a swapped pair would still compile; the closing true marks the copy as taken.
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
  // An upper bound below the lower one leaves nothing to preserve, so the array is dimensioned
  // anew from 0.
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
    // Unlike the history arrays, the totals get no margin: the last element is periodsClosed
    // itself.
    a->ReDim(0, periodsClosed);
  }
}

void PoolHistoryState::ResizeReport17Matrices(long periodsClosed) {
  // Both matrices are square and grow with the square of the period count: 10 closed periods take
  // 11 * 11 = 121 elements each.
  TotalRemainingUnicapCostMatrix.ReDim(0, periodsClosed, 0, periodsClosed);
  TotalRemainingLayerWithUnicapMatrix.ReDim(0, periodsClosed, 0, periodsClosed);
}

// Periods count from 1, the other two dimensions from 0, which makes 41 * 16 = 656 elements per
// period.
void PoolHistoryState::ResizeScreen21Data() { Screen21Data.ReDim(1, kMaxPeriods, 0, 40, 0, 15); }

}  // namespace tw
