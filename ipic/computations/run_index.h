// Whether an IPIC run priced anything: the one test the run, its reports window and the
// steps after it use to write nothing for a run that left a pool without an index.
#pragma once
#include "core/state/shared_state.h"

namespace tw {

// True when the run had pools and none of them got an IPIC index.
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

// True when the run left some pool without an IPIC index (every pool, or one with dollars):
// such a run writes no file of the company (no inputs file, no setup, no settings, no
// reports workbook), so that the inputs a close books and the reports saved with them stay
// the ones of one run, and no pool's inputs are booked from another run beside this one's.
inline bool RunSavesNothing() {
  if (RunLacksEveryPoolIndex()) return true;
  for (Integer p = 1; p <= g.IpicPoolCount; ++p)
    if (RunPoolWithoutIndex(p)) return true;
  return false;
}

}  // namespace tw
