// Remainder lines: a flagged line's own dollars are priced as an index category of their
// own ("~"), apart from any roll-up line on the same row; a roll-up line made of nothing
// but its own dollars at the bar becomes one too.
#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"

namespace tw {

namespace {

// A later row marked with r's code that lies inside r's code family.
bool HasRolledDetail(TenPercentCall& c, long r) {
  for (long j = r + 1; j <= c.last; ++j) {
    if (c.a.RollUpMarks(c.p, j) == c.Code(r)) return c.ContainsCode(j, r);
  }
  return false;
}

}  // namespace

void MarkRemainderLines(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  if (g.TenPercentPools(p) <= 0) return;
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (!c.PoolRow(r)) continue;
    if (g.RowTenPctFlag(p, r) != 0) {
      a.RollUpMarks(p, r) = c.Code(r) + "~";
      a.RunFlags(13) = 1;
      if (a.RowTenPctState(p, r) == 0) {
        a.RowIndexUse(p, r) = p;
        a.RolledUpFifo(p, r) = a.LineFifo(p, r);
      } else if (a.RolledUpFifo(p, r) != a.LineFifo(p, r)) {
        a.RolledUpFifo(p, r) = a.RolledUpFifo(p, r) - a.LineFifo(p, r);
        a.RunFlags(14) = 1;
      } else {
        g.RowTenPctFlag(p, r) = 0;
      }
    } else if (a.RowTenPctState(p, r) > 0 && a.RolledUpFifo(p, r) == a.LineFifo(p, r) &&
               a.RolledUpFifo(p, r) >= a.TenPercentThreshold && !HasRolledDetail(c, r)) {
      g.RowTenPctFlag(p, r) = p;
      a.RowTenPctState(p, r) = 0;
      a.RowIndexUse(p, r) = p;
      a.RollUpMarks(p, r) = c.Code(r) + "~";
      a.RunFlags(13) = 1;
    }
  }
}

}  // namespace tw
