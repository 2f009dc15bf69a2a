// The set-up of a 10% call: blank codes out of the pool, the lines that reach the bar on
// their own dollars, the remainder flags, the TABLE 5 lines, and the flagging of small open
// ancestors above a row that has just become a line.
#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"
#include "platform/basic/convert.h"

namespace tw {

void ExcludeBlankCodeRows(TenPercentCall& c) {
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (c.PoolRow(r) && c.Code(r).empty()) c.a.RowInPool(c.p, r) = 0;
  }
}

void MarkOwnIndexLines(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (!c.PoolRow(r)) continue;
    if (c.Level(r) == 0 && !c.Code(r).empty()) c.TopLevelCount = IntegerAdd(c.TopLevelCount, 1);
    const Double own = a.LineFifo(p, r);
    if (g.TenPercentPools(p) == 0) {
      if (c.WithFifo(r)) {
        a.RowIndexUse(p, r) = p;
        a.RolledUpFifo(p, r) = own;
      }
    } else if (a.RowIndexUse(p, r) == 0 && a.CategoryListNumber(r) != 0 && own >= a.TenPercentThreshold &&
               c.WithFifo(r)) {
      a.RowIndexUse(p, r) = p;
      a.RollUpMarks(p, r) = c.Code(r);
      a.RolledUpFifo(p, r) = own;
      FlagAncestorLines(c, r);
    }
  }
}

void FlagRemainderRows(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    // The input sheet's "~" marker.
    if (c.PoolRow(r) && g.RowTenPctFlag(p, r) == 0 && g.RowPresentInPool(p, r) == -2) g.RowTenPctFlag(p, r) = 1;
    // A negative amount (not the not-present placeholder), in any pool's row.
    if (a.LineFifo(p, r) < -PresenceEpsilon) g.RowTenPctFlag(p, r) = 1;
  }
}

void KeepTable5Lines(TenPercentCall& c) {
  if (!(g.CategoryLinesUsed > 0 && g.CategoryLinesPresent > 0)) return;
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (!c.PoolRow(r)) continue;
    for (long k = 1; k <= 10; ++k) {
      if (c.Code(r) == g.CategoryCodeLines(k)) {
        a.RowIndexUse(p, r) = a.IpicRowPool(p, r);
        a.RolledUpFifo(p, r) = a.LineFifo(p, r);
        a.RollUpMarks(p, r) = c.Code(r);
      }
    }
  }
}

void FlagAncestorLines(TenPercentCall& c, long r) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  if (g.TenPercentPools(p) <= 0) return;
  const Integer rowLevel = c.Level(r);
  // r is the last row of its branch when the row after it is less detailed; the last row
  // of the list ends its branch.
  const bool branchEnds = r >= c.last || c.Level(r + 1) < rowLevel;
  long lvl = rowLevel;
  for (long k = r - 1; k >= c.first; --k) {
    c.Tick();
    if (!(c.PoolRow(k) && c.Level(k) < lvl)) continue;
    lvl -= 1;
    if (c.Level(k) == 0) return;
    const Double own = a.LineFifo(p, k);
    if (own <= PresenceEpsilon || a.RowIndexUse(p, k) != 0 || a.RowTenPctState(p, k) != 0) continue;
    if (own < a.TenPercentThreshold) {
      if (c.ContainsCode(r, k)) g.RowTenPctFlag(p, k) = p;
    } else if (c.Level(k) < rowLevel && branchEnds && c.ContainsCode(r, k)) {
      g.RowTenPctFlag(p, k) = p;
    }
  }
}

}  // namespace tw
