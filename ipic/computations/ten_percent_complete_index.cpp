// Completing the pool's category indexes: every row that takes part in the pool leaves with
// an index for both years, borrowed from a related row (when cost complements are
// required), taken from the nearest row above, or 1.0 for both years.
#include <cmath>

#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"

namespace tw {

namespace {

bool Participating(TenPercentCall& c, long r) { return c.PoolRow(r) && c.a.RowInPool(c.p, r) != 0; }

// A member list and, before the next coded row at the row's level or above, a deeper row
// with dollars in the pool (a placeholder counts).
bool HasDeeperFifo(TenPercentCall& c, long r) {
  if (c.a.RowRecoding(r).empty()) return false;
  for (long j = r + 1; j <= c.last; ++j) {
    if (c.Level(j) > c.Level(r)) {
      if (std::fabs(c.a.LineFifo(c.p, j)) > 0) return true;
    } else if (!c.Code(j).empty()) {
      return false;
    }
  }
  return false;
}

}  // namespace

void CompleteMissingPoolIndexes(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  if (a.Settings.CostComplementsRequired() != 1) return;
  BuildGeneralCategoryIndex(c);
  const Integer p = c.p;
  const long slot = a.CurrentYearSlot;
  static constexpr FillMode kOwnIndex[] = {FillMode::SameLevel, FillMode::ParentChain, FillMode::GeneralCategory};
  static constexpr FillMode kLineWithFifo[] = {FillMode::SameLevel, FillMode::ParentChain, FillMode::MemberChain,
                                               FillMode::GeneralCategory};
  static constexpr FillMode kParentsFirst[] = {FillMode::ParentChain, FillMode::SameLevel, FillMode::GeneralCategory,
                                               FillMode::MemberChain};
  for (long y = slot - 1; y <= slot; ++y) {
    for (long r = c.first; r <= c.last; ++r) {
      c.Tick();
      c.place.row = static_cast<Integer>(r);
      if (!Participating(c, r)) continue;
      const FillMode* modes = nullptr;
      int count = 0;
      if (a.RowIndexUse(p, r) != 0) {
        modes = kOwnIndex;
        count = 3;
      } else if (a.RowTenPctState(p, r) != 0 && a.LineFifo(p, r) != 0) {
        modes = kLineWithFifo;
        count = 4;
      } else if (a.RowTenPctState(p, r) != 0) {
        modes = kParentsFirst;
        count = 4;
      } else if (c.RolledIntoRow(r) != 0 || HasDeeperFifo(c, r)) {
        modes = kParentsFirst;
        count = 4;
      }
      for (int i = 0; i < count; ++i) {
        if (a.PoolCategoryIndex(p, y, r) == 0) FillMissingPoolIndex(c, modes[i], y, r);
      }
    }
  }
}

void TakePrecedingPoolIndex(TenPercentCall& c) {
  BArray3<Single>& index = c.a.PoolCategoryIndex;
  const Integer p = c.p;
  const long slot = c.a.CurrentYearSlot;
  for (long y = slot - 1; y <= slot; ++y) {
    for (long r = c.first; r <= c.last; ++r) {
      c.place.row = static_cast<Integer>(r);
      if (!Participating(c, r) || index(p, y, r) != 0) continue;
      for (long j = r - 1; j >= c.first; --j) {
        if (index(p, y, j) > 0) {
          index(p, y, r) = index(p, y, j);
          break;
        }
      }
    }
  }
}

void SetNoIndexPlaceholders(TenPercentCall& c) {
  BArray3<Single>& index = c.a.PoolCategoryIndex;
  const Integer p = c.p;
  const long slot = c.a.CurrentYearSlot;
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (!Participating(c, r)) continue;
    if (index(p, slot, r) == 0 || index(p, slot - 1, r) == 0) {
      index(p, slot, r) = 1.0F;
      index(p, slot - 1, r) = 1.0F;
    }
  }
}

}  // namespace tw
