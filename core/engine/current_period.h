// The LIFO result of the period after the last closed one, for one pool.
#pragma once

namespace tw {

// Computes period n = PeriodsClosed + 1 (or n = PeriodOverride while an override is
// active, from the history arrays as the caller left them) for pool CurrentPool, from
// the current-period inputs of `tw::g` (CurrentFifo, CurrentIndexInput,
// CurrentLayerPricingIndex, the two cost complements, CurrentInventoryAtBase: 0 or a
// supplied inventory at base) and leaves the results in the current-period variables
// (CurrentCumulativeIndex ... CurrentLifoExpense, CurrentUnicapLayer,
// PendingUnicapLayer). Every result is cleared on entry, so nothing of an earlier pool
// survives a path that does not set it. Without an override the pool's history is
// reloaded first (GetLapse). Writes no file and shows no message; a run-time error ends
// it quietly (trace line in the problem log) with PeriodsClosed restored.
void ComputeCurrentPeriod();

// Every result of the computation above to 0 (CurrentCumulativeIndex ...
// CurrentLifoExpense, CurrentUnicapLayer, PendingUnicapLayer): a pool whose history cannot
// be read has no result.
void ClearCurrentPeriodResults();

namespace engine_detail {
// The same computation, letting a run-time error (tw::BasicError) through to the caller
// after PeriodsClosed has been restored. Period close uses it to stop cleanly.
void ComputeCurrentPeriodOrThrow();
}  // namespace engine_detail

}  // namespace tw
