// Recomputation of the current pool's derived layer history.
#pragma once

#include "core/engine/engine_run.h"

namespace tw {

// Recomputes the run's pool (history arrays of `tw::g`) from its base period through the
// run's closed periods, or through its override period while an override is active; the
// company's PeriodsClosed is not touched. The mode follows the run flags:
//   UncloseRecalc 1      remaining layers and the repairs around the last period only
//                        (a LIFO inventory the history file read as 0 where its layers give
//                        a residue of at most kSmallestHistoryValue gets that residue back,
//                        so the remaining layers stand as the close valued them);
//   override period n    indexes of period n only, LIFO values base..n;
//   ClosingInProgress 1  indexes and LIFO values from the first period whose stored LIFO
//                        inventory is not positive (only the new period when all are);
//   otherwise            everything from the base period.
// In UNICAP report runs (WithUnicap "T", UnicapMode > 0, neither close nor unclose) the
// UNICAP layers are recomputed too. Reads and writes no file and shows nothing; a run-time
// error ends it quietly (trace line in the problem log).
void ComputePoolLayers(const EngineRun& run);
// The same for EngineRun::FromSharedState() (CurrentPool, PeriodsClosed, PeriodOverride).
void ComputePoolLayers();

namespace engine_detail {
// The same computation, letting a run-time error (tw::BasicError) through to the caller.
// Period close uses it to stop cleanly.
void ComputePoolLayersOrThrow(const EngineRun& run);
void ComputePoolLayersOrThrow();
}  // namespace engine_detail

}  // namespace tw
