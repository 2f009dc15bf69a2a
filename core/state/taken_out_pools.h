// The pools taken out of the company (their names cleared in the company setup) while their
// layer history held closed periods: their records stay in the history file, in the pool's
// block, from the base period the pool had. Each is kept with that base period and the name
// it had, so that the pool named again takes its history back (or is told about it) and no
// close writes a new pool's base period over those records. Part of the shared state: the
// company's setup file keeps them, one line each, and ResetSharedState clears them.
#pragma once
#include <vector>

#include "platform/basic/types.h"

namespace tw {

struct TakenOutPool {
  Integer pool = 0;
  Integer basePeriod = 0;  // the base period its records start at
  String name;             // the name it had
  bool operator==(const TakenOutPool&) const = default;
};

std::vector<TakenOutPool>& TakenOutPools();
// The entry of pool `pool`; nullptr when it was not taken out with its history.
const TakenOutPool* TakenOutPoolOf(Integer pool);
// Pool `pool` taken out again (an entry before for it is replaced) or, with Forget, named
// again with its history (its entry goes).
void KeepTakenOutPool(const TakenOutPool& pool);
void ForgetTakenOutPool(Integer pool);

}  // namespace tw
