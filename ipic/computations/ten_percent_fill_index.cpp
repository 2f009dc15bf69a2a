// Borrowing a missing pool category index from a related row: a neighbour on the same
// level, the chain of rows whose member lists list the row, the chain of its members, or the
// first index of its general category.
#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"

namespace tw {

namespace {

// 1.0 is the no-index placeholder.
bool Usable(Single v) { return v != 0 && v != 1.0F; }

bool Candidate(TenPercentCall& c, long j) { return c.PoolRow(j) && c.a.RowInPool(c.p, j) != 0; }

void FillSameLevel(TenPercentCall& c, long y, long r) {
  BArray3<Single>& index = c.a.PoolCategoryIndex;
  const Integer p = c.p;
  for (long j = r + 1; j <= c.last; ++j) {
    if (!Candidate(c, j)) continue;
    if (c.Level(j) != c.Level(r) && !c.Code(j).empty()) break;
    if (index(p, y, j) != 0) {
      index(p, y, r) = index(p, y, j);
      break;
    }
  }
  if (Usable(index(p, y, r))) return;
  for (long j = r - 1; j >= c.first; --j) {
    if (!Candidate(c, j)) continue;
    if (c.Level(j) != c.Level(r) && !c.Code(j).empty()) return;
    if (Usable(index(p, y, j))) {
      index(p, y, r) = index(p, y, j);
      return;
    }
  }
}

void FillParentChain(TenPercentCall& c, long y, long r) {
  BArray3<Single>& index = c.a.PoolCategoryIndex;
  const Integer p = c.p;
  long cur = r;
  for (;;) {
    // The nearest row of the pool before cur that lists cur.
    const std::vector<Integer>& listers = c.Listers(cur);
    long found = -1;
    for (auto it = listers.rbegin(); it != listers.rend(); ++it) {
      if (*it < cur && c.PoolRow(*it)) {
        found = *it;
        break;
      }
    }
    if (found < 0) return;
    if (Usable(index(p, y, found))) {
      index(p, y, r) = index(p, y, found);
      return;
    }
    cur = found;
    if (found == c.first) return;
  }
}

void FillMemberChain(TenPercentCall& c, long y, long r) {
  BArray3<Single>& index = c.a.PoolCategoryIndex;
  const Integer p = c.p;
  long cur = r;
  for (;;) {
    long found = -1;
    for (Integer m : c.Members(cur)) {
      if (m > cur && c.PoolRow(m)) {
        found = m;
        break;
      }
    }
    if (found < 0) return;
    if (Usable(index(p, y, found))) {
      index(p, y, r) = index(p, y, found);
      return;
    }
    cur = found;
    if (found == c.last) return;
  }
}

void FillGeneralCategory(TenPercentCall& c, long y, long r) {
  const Integer category = c.GeneralCategory(r);
  // A category the table has no entry for lends nothing.
  if (category <= 0 || category > c.GeneralCategoryCount) return;
  if (c.GeneralCategoryIndex(y, category) > 0) c.a.PoolCategoryIndex(c.p, y, r) = c.GeneralCategoryIndex(y, category);
}

}  // namespace

void BuildGeneralCategoryIndex(TenPercentCall& c) {
  const long slot = c.a.CurrentYearSlot;
  c.GeneralCategoryIndex.ReDim(slot - 1, slot, 1, c.GeneralCategoryCount);
  BArray3<Single>& index = c.a.PoolCategoryIndex;
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    const Integer category = c.GeneralCategory(r);
    if (category <= 0 || category > c.GeneralCategoryCount) continue;
    if (c.GeneralCategoryIndex(slot, category) == 0 && index(c.p, slot, r) > 0) {
      c.GeneralCategoryIndex(slot, category) = index(c.p, slot, r);
      c.GeneralCategoryIndex(slot - 1, category) = index(c.p, slot - 1, r);
    }
  }
}

void FillMissingPoolIndex(TenPercentCall& c, FillMode mode, long y, long r) {
  switch (mode) {
    case FillMode::SameLevel: FillSameLevel(c, y, r); break;
    case FillMode::ParentChain: FillParentChain(c, y, r); break;
    case FillMode::MemberChain: FillMemberChain(c, y, r); break;
    case FillMode::GeneralCategory: FillGeneralCategory(c, y, r); break;
  }
}

}  // namespace tw
