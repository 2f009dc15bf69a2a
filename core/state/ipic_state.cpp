/*
 * Sizes the run's per-pool tables and answers from PoolIpicIndex which pools have an index.
 */
#include "core/state/ipic_state.h"

#include <algorithm>

namespace tw {

void IpicState::SizeIpicPoolTables(long poolCount) {
  const long pools = std::clamp<long>(poolCount, kMaxIpicPools, kMaxPools);
  PoolMaxLevel.ReDim(0, pools);
  PoolFifoTotal.ReDim(0, pools);
  PoolSecondFifoTotal.ReDim(0, pools);
  SheetPoolUsed.ReDim(0, pools);
  PoolIndexCategoryTotal.ReDim(0, pools);
  PoolIpicIndex.ReDim(1, 2, 0, pools);
  InflatorPoolIpicIndex.ReDim(1, 2, 0, pools);
  ProFormaCumIndex.ReDim(1, 2, 0, pools);
}

bool IpicState::PoolHasIpicIndex(long pool) const {
  // Slot 2 is the current year; a pool outside the table answers false instead of raising error 9.
  return PoolIpicIndex.InBounds(2, pool) && PoolIpicIndex(2, pool) > 0;
}

bool IpicState::RunHasPoolIndex() const {
  for (long p = 1; p <= IpicPoolCount; ++p)
    if (PoolInRun.InBounds(p) && PoolInRun(p) != 0 && PoolHasIpicIndex(p)) return true;
  // Also reached while PoolInRun is still empty.
  return false;
}

}  // namespace tw
