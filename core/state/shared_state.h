// The one process-wide shared state. Every screen and procedure reads and writes it
// directly through `tw::g` (g.PeriodsClosed, g.LifoInventory(t), ...); screens pass
// nothing to each other by parameter. Single thread: nothing is locked.
#pragma once

#include "core/state/ipic_state.h"
#include "core/state/pool_history_state.h"
#include "core/state/program_state.h"
#include "core/state/report_options_state.h"

namespace tw {

struct SharedState : ProgramState, PoolHistoryState, ReportOptionsState, IpicState {};

extern SharedState g;

// Marks the grid writes that follow as a builder's own (BuilderWriting 1), so a sheet's
// edit event does not take them for the user's. On leaving, the mark found is back, unless
// KeepMark (the mark outlives the scope: the pool history build leaves it for the screen's
// load to clear once every sheet is built) or ClearMark (the mark goes: the sheet is built).
class BuilderWritesScope {
 public:
  BuilderWritesScope() : found_(g.BuilderWriting) { g.BuilderWriting = 1; }
  ~BuilderWritesScope() {
    if (!settled_) g.BuilderWriting = found_;
  }
  BuilderWritesScope(const BuilderWritesScope&) = delete;
  BuilderWritesScope& operator=(const BuilderWritesScope&) = delete;
  void KeepMark() { settled_ = true; }
  void ClearMark() {
    g.BuilderWriting = 0;
    settled_ = true;
  }

 private:
  const Integer found_;
  bool settled_ = false;
};

// Restores every start value and every array's start bounds (for tests).
void ResetSharedState();

// The re-sizing the company read does after reading a setup file (all elements 0):
// every per-period history array to 0..PeriodsClosed + 10, PoolUnicapRate to
// 0..150 by 0..100, PeriodUnicapRate to 0..100 and, when PoolCount > 0, the per-pool
// input arrays to 0..PoolCount (with PoolCount 0 they keep their size and contents).
void ResizeCompanyArrays();

// Empties the company's period table (labels, years, double- and no-calculation years)
// and pool table (names, base periods, BLS groups, base-year texts, unnamed pools).
void ClearPeriodAndPoolTables();

}  // namespace tw
