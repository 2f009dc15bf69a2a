// What one run of the LIFO engine works on: the pool, the company's count of closed
// periods and the period of an override. The engine takes these as arguments, so a run
// never changes the company's own period count.
#pragma once

#include "platform/basic/types.h"

namespace tw {

struct EngineRun {
  Integer pool = 0;            // the pool computed
  Integer periodsClosed = 0;   // the company's closed periods (or the count a close works towards)
  Integer periodOverride = 0;  // a period recomputed from the history as the caller left it; 0: none

  bool OverrideRun() const { return periodOverride > 0; }

  // The run the screens ask for: CurrentPool, PeriodsClosed and PeriodOverride of `tw::g`.
  static EngineRun FromSharedState();
};

// The span of a pool's history one stage of the engine works on: base..last, the last
// period being the override period while an override is active.
struct LayerSpan {
  Integer pool = 0;
  Integer base = 1;
  Integer last = 0;
  bool overrideRun = false;

  // The span of the pool PoolIndex (UNICAP rates of CurrentPool) through the override
  // period, or PeriodsClosed without an override.
  static LayerSpan FromSharedState();
};

}  // namespace tw
