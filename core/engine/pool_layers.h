// Recomputation of the current pool's derived layer history.
#pragma once

namespace tw {

// Recomputes the pool CurrentPool (history arrays of `tw::g`) from its base period through
// PeriodsClosed, or through PeriodOverride while an override is active (PeriodsClosed is
// lowered for the call and restored on every way out). The mode follows the run flags:
//   UncloseRecalc 1      remaining layers and the repairs around the last period only;
//   PeriodOverride n     indexes of period n only, LIFO values base..n;
//   ClosingInProgress 1  indexes and LIFO values from the first period whose stored LIFO
//                        inventory is not positive (only the new period when all are);
//   otherwise            everything from the base period.
// In UNICAP report runs (WithUnicap "T", UnicapMode > 0, neither close nor unclose) the
// UNICAP layers are recomputed too. Reads and writes no file and shows nothing; a run-time
// error ends it quietly (trace line in the problem log).
void ComputePoolLayers();

namespace engine_detail {
// The same computation, letting a run-time error (tw::BasicError) through to the caller
// after PeriodsClosed has been restored. Period close uses it to stop cleanly.
void ComputePoolLayersOrThrow();
}  // namespace engine_detail

}  // namespace tw
