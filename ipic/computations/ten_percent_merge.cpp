// Tidying the roll-up: (PPI) a roll-up line whose next row is its only child line takes
// that child in; a pool row with a blank code loses every line decision.
#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"
#include "platform/basic/strings.h"

namespace tw {

void MergeOnlyChildLines(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  if (a.PpiInUse == 0) return;
  const Integer p = c.p;
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (!(c.PoolRow(r) && a.RowTenPctState(p, r) == p)) continue;
    // The last row of the list has no next row, so no child line.
    if (r + 1 > c.last || a.RowTenPctState(p, r + 1) != p) continue;
    const Long childLength = Len(c.Code(r + 1));
    bool sibling = false;
    for (long j = r + 2; j <= c.last && !sibling; ++j) {
      sibling = c.PoolRow(j) && Len(c.Code(j)) == childLength && c.ContainsCode(j, r);
    }
    if (sibling) continue;
    a.RowTenPctState(p, r + 1) = 0;
    a.RolledUpFifo(p, r) = a.RolledUpFifo(p, r) + a.RolledUpFifo(p, r + 1);
    a.RolledUpFifo(p, r + 1) = 0;
    for (long j = r + 2; j <= c.last; ++j) {
      if (c.PoolRow(j) && c.RolledIntoRow(j) == r + 1) c.RolledIntoRow(j) = static_cast<Integer>(r);
    }
  }
}

void ClearBlankCodeRows(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (!(c.PoolRow(r) && Trim(c.Code(r)).empty())) continue;
    a.RowIndexUse(p, r) = 0;
    a.RowTenPctState(p, r) = 0;
    c.RolledIntoRow(r) = 0;
    a.RolledUpFifo(p, r) = 0;
  }
}

}  // namespace tw
