// The first marks of rolled rows: a rolled row follows its parents up to the first roll-up
// line and takes that line's code; in a 10% pool a rolled row still without a mark belongs
// to the remaining items.
#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"
#include "platform/basic/strings.h"

namespace tw {

void MarkRolledRowsWithLineCode(TenPercentCall& c) {
  if (g.TenPercentPools(0) == 0) return;
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  for (long r = c.first; r <= c.last; ++r) {
    c.hooks.Pump();
    c.place.row = static_cast<Integer>(r);
    if (!(c.PoolRow(r) && c.RolledIntoRow(r) != 0 && a.RollUpMarks(p, r).empty() && a.RowIndexUse(p, r) == 0 &&
          a.RowTenPctState(p, r) == 0)) {
      continue;
    }
    bool stop = false;
    long cur = r;
    for (int pass = 0; pass < kMaxChainPasses; ++pass) {
      const long before = cur;
      for (long j = cur - 1; j >= c.first; --j) {
        c.hooks.Pump();
        if (c.Lists(j, cur)) {
          if (a.RowTenPctState(p, j) != 0) {
            if (a.RowRecoding(r).empty() || a.LineFifo(p, r) != 0) a.RollUpMarks(p, r) = c.Code(j);
            stop = true;
          } else {
            cur = j;
          }
          break;
        }
        if ((c.Level(j) == 0 && !c.Code(j).empty()) || cur - 1 == c.first ||
            (a.PpiInUse != 0 && Left(c.Code(r), 2) != Left(c.Code(j), 2))) {
          stop = true;
        }
      }
      // A pass that found no parent would find none again.
      if (stop || cur == c.first || cur == before) break;
    }
  }
}

void MarkRemainingRows(TenPercentCall& c) {
  if (g.TenPercentPools(0) == 0) return;
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (c.PoolRow(r) && c.RolledIntoRow(r) != 0 && a.RollUpMarks(p, r).empty() && g.TenPercentPools(p) > 0 &&
        (a.RowRecoding(r).empty() || a.LineFifo(p, r) != 0)) {
      a.RollUpMarks(p, r) = "REMAINING";
    }
  }
}

}  // namespace tw
