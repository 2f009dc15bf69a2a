// The LIFO result of the period after the last closed one, for one pool.
#pragma once
#include <functional>

#include "platform/basic/types.h"

namespace tw {

// What the quiet computation below tells its caller: whether the pool got a result, and
// when it did not, why (the text of the run-time error that ended it).
struct [[nodiscard]] EngineOutcome {
  bool ok = true;
  String reason;  // "" when ok
  explicit operator bool() const { return ok; }
};

// Computes period n = PeriodsClosed + 1 (or n = PeriodOverride while an override is
// active, from the history arrays as the caller left them) for pool CurrentPool, from
// the current-period inputs of `tw::g` (CurrentFifo, CurrentIndexInput,
// CurrentLayerPricingIndex, the two cost complements, CurrentInventoryAtBase: 0 or a
// supplied inventory at base) and leaves the results in the current-period variables
// (CurrentCumulativeIndex ... CurrentLifoExpense, CurrentUnicapLayer,
// PendingUnicapLayer). Every result is cleared on entry, so nothing of an earlier pool
// survives a path that does not set it. Without an override the pool's history is
// reloaded first (GetLapse). Writes no file and shows no message; a run-time error ends
// it quietly (trace line in the problem log) with PeriodsClosed restored, and the
// outcome says that the pool has no result and why.
EngineOutcome ComputeCurrentPeriod();

// Every result of the computation above to 0 (CurrentCumulativeIndex ...
// CurrentLifoExpense, CurrentUnicapLayer, PendingUnicapLayer): a pool whose history cannot
// be read has no result.
void ClearCurrentPeriodResults();

// The cumulative index the engine gives the period after the last closed one from the
// prior period's cumulative index and the current index input: their product at the
// company's index rounding precision. The history keeps it in single precision.
Double NextCumulativeIndex(Double priorCumulative, Double currentIndex);

namespace engine_detail {
// The same computation, letting a run-time error (tw::BasicError) through to the caller
// after PeriodsClosed has been restored. Period close uses it to stop cleanly.
void ComputeCurrentPeriodOrThrow();

// For tests: called at the start of each current-period computation with the pool; a
// hook that throws a tw::BasicError makes that computation fail. An empty function
// removes it.
void SetCurrentPeriodHook(std::function<void(Integer pool)> hook);
}  // namespace engine_detail

}  // namespace tw
