// Whether an IPIC run priced anything: the one test the run, its reports window and the
// steps after it use to write nothing for a run without any index.
#pragma once
#include "core/state/shared_state.h"

namespace tw {

// True when the run had pools and none of them got an IPIC index: such a run writes no
// file of the company (no inputs file, no setup, no reports workbook) but the settings file
// when the user answered during the run to turn automatic pooling on (EndRun keeps that
// answer however the run ends).
inline bool RunLacksEveryPoolIndex() {
  bool anyPool = false;
  for (Integer p = 1; p <= g.IpicPoolCount; ++p) anyPool = anyPool || (g.PoolInRun.InBounds(p) && g.PoolInRun(p) != 0);
  return anyPool && !g.RunHasPoolIndex();
}

// A pool of the run with dollars that got no IPIC index: it hands nothing over, so the
// inputs it kept say nothing of this run.
inline bool RunPoolWithoutIndex(Integer pool) {
  return g.PoolInRun.InBounds(pool) && g.PoolInRun(pool) != 0 && g.PoolFifoTotal.Get(pool) != 0 &&
         !g.PoolHasIpicIndex(pool);
}

}  // namespace tw
