// The special aggregate CPI lines (a member list that is the row's own number) keep their
// own index; a line with its own index gives it up while deeper rows of its general
// category still hold dollars that no line has taken.
#include <string>

#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"

namespace tw {

void KeepSpecialCpiLines(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  if (a.CpiInUse == 0) return;
  const Integer p = c.p;
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (a.RowRecoding(r) == std::to_string(r) && c.PoolRow(r) && a.LineFifo(p, r) > 0) {
      a.RowIndexUse(p, r) = p;
      a.RolledUpFifo(p, r) = a.LineFifo(p, r);
      a.RollUpMarks(p, r) = c.Code(r);
    }
  }
}

void ReleaseParentsWithOpenDetail(TenPercentCall& c) {
  const Integer p = c.p;
  if (g.TenPercentPools(p) <= 0) return;
  const TenPercentArgs& a = c.a;
  for (long r = c.first; r <= c.last; ++r) {
    c.Tick();
    c.place.row = static_cast<Integer>(r);
    if (!(a.RowIndexUse(p, r) != 0 && c.PoolRow(r) && !TenPercentCall::Has(a.RollUpMarks(p, r), "~"))) continue;
    const Integer category = c.GeneralCategory(r);
    for (long s = r + 1; s <= c.last; ++s) {
      if (!c.PoolRow(s)) continue;
      if (c.Level(s) <= c.Level(r)) break;
      if (a.LineFifo(p, s) == 0 || a.RowIndexUse(p, s) != 0 || a.RowTenPctState(p, s) != 0) continue;
      if (c.GeneralCategory(s) != category) continue;
      a.RowIndexUse(p, r) = 0;
      a.RolledUpFifo(p, r) = 0;
      break;
    }
  }
}

}  // namespace tw
