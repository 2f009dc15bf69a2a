// The level-by-level roll-up: from the pool's deepest level up to level 0, every open row
// takes its own dollars and what deeper rows passed up to it; at the bar it becomes a line
// of its own made of those dollars, below the bar it passes them to the nearest row before
// it whose member list lists it.
#include <cmath>

#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"

namespace tw {

namespace {

Double LineAmountOf(Double own, Double rolled) {
  if (own == 0 && rolled == 0) return 0;
  if (std::fabs(own) > PresenceEpsilon && rolled != 0) return own + rolled;
  if (own != 0 && rolled != 0) return rolled;  // own is a placeholder
  if (own != 0) return own;
  return rolled;
}

void MakeLine(TenPercentCall& c, long r, Double amount) {
  c.a.RowTenPctState(c.p, r) = c.p;
  c.a.RolledUpFifo(c.p, r) = amount;
  FlagAncestorLines(c, r);
}

}  // namespace

void RollUpByLevel(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  const Integer deepest = a.PoolMaxLevel(p);
  for (long level = deepest; level >= 0; --level) {
    for (long r = c.first; r <= c.last; ++r) {
      c.place.row = static_cast<Integer>(r);
      if (!(c.PoolRow(r) && c.Level(r) == level && a.RowIndexUse(p, r) == 0 && a.RowTenPctState(p, r) == 0 &&
            c.RolledIntoRow(r) == 0)) {
        continue;
      }
      const Double own = a.LineFifo(p, r);
      Double amount = LineAmountOf(own, a.RolledUpFifo(p, r));
      if (amount == 0 || amount == -PresenceEpsilon) continue;
      const Integer flag = g.RowTenPctFlag(p, r);
      if (amount >= a.TenPercentThreshold) {
        if (flag == 0 || amount > own) MakeLine(c, r, amount);
        continue;
      }
      if (level == 0 && c.TopLevelCount > 1) {
        MakeLine(c, r, amount);
        continue;
      }
      if (level == 0 && c.TopLevelCount == 1 && own != 0) {
        MakeLine(c, r, amount);
        continue;
      }
      const std::optional<long> parent = c.NearestListerBefore(r, r);
      if (!parent) continue;
      if (std::fabs(amount) != PresenceEpsilon) {
        if (flag != 0 && std::fabs(own) > PresenceEpsilon) amount -= own;
        a.RolledUpFifo(p, *parent) += amount;
      }
      if (flag == 0) c.RolledIntoRow(r) = static_cast<Integer>(*parent);
    }
  }
}

}  // namespace tw
