// Sub-category coverage (PPI: a line some of whose next-level BLS categories are missing
// from the pool), member-list resolution (a line takes over its members' mark, or is
// withdrawn as a roll-up line) and the reset of the not-present placeholders.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"
#include "platform/basic/strings.h"

namespace tw {

void CheckSubCategoryCoverage(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  if (!(a.PpiInUse != 0 && a.PpiCodesFound != 0)) return;
  const Integer p = c.p;
  // The last row taking part in the pool for each trimmed code (participation only grows
  // here: 1 becomes 2).
  std::unordered_map<String, long> lastRowOfCode;
  for (long j = c.first; j <= c.last; ++j) {
    if (a.RowInPool(p, j) != 0) lastRowOfCode[Trim(c.Code(j))] = j;
  }
  // The list's codes, trimmed, by length and in order, so that the codes of one length
  // that begin with a row's code are found by a search (the marks do not depend on the
  // order in which the codes are tried).
  std::unordered_map<Long, std::vector<String>> codesByLength;
  for (const String& code : c.PoolPpiCodeList) {
    String trimmed = Trim(code);
    codesByLength[Len(trimmed)].push_back(std::move(trimmed));
  }
  for (auto& [length, codes] : codesByLength) std::sort(codes.begin(), codes.end());
  for (long r = c.first; r <= c.last; ++r) {
    c.Tick();
    c.place.row = static_cast<Integer>(r);
    if (!(c.PoolRow(r) && a.RowInPool(p, r) != 0 && c.Level(r) < 3 && !c.Code(r).empty())) continue;
    const Integer level = c.Level(r);
    const Long width = level == 0 ? 3 : level == 1 ? 4 : level == 2 ? 6 : 0;
    auto bucket = codesByLength.find(width);
    if (bucket == codesByLength.end()) continue;
    const std::vector<String>& codes = bucket->second;
    const String& own = c.Code(r);
    for (auto it = std::lower_bound(codes.begin(), codes.end(), own);
         it != codes.end() && it->compare(0, own.size(), own) == 0; ++it) {
      auto hit = lastRowOfCode.find(*it);
      if (hit == lastRowOfCode.end() || hit->second <= r) a.RowInPool(p, r) = 2;
    }
  }
  c.PoolPpiCodeList.clear();
  c.PoolPpiCodeList.shrink_to_fit();
}

void ResolveMemberLists(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  if (g.TenPercentPools(p) <= 0) return;
  const long slot = a.CurrentYearSlot;
  std::vector<Integer> accepted;  // the members accepted for the row being examined
  for (long lvl = a.PoolMaxLevel(p); lvl >= 0; --lvl) {
    for (long r = c.first; r <= c.last; ++r) {
      c.Tick();
      c.place.row = static_cast<Integer>(r);
      if (!(c.PoolRow(r) && c.Level(r) == lvl && a.RowInPool(p, r) != 0 && !a.RowRecoding(r).empty())) continue;
      bool blocked = g.RowTenPctFlag(p, r) != 0;
      String carried;
      bool memberMarked = false;
      accepted.clear();
      // A deeper line of its own, before the next row at r's level or above.
      for (long j = r + 1; j <= c.last && c.Level(j) > c.Level(r); ++j) {
        if (a.RowIndexUse(p, j) != 0 || a.RowTenPctState(p, j) != 0) {
          blocked = true;
          break;
        }
      }
      std::vector<Integer> members;
      for (Integer m : c.Members(r)) {
        if (m > r) members.push_back(m);
      }
      for (Integer m : members) {
        if (!a.RollUpMarks(p, m).empty() && a.RowIndexUse(p, m) == 0 && a.RowTenPctState(p, m) == 0) memberMarked = true;
      }
      for (Integer j : members) {
        if (a.RowIndexUse(p, j) != 0 || a.RowTenPctState(p, j) != 0) {
          blocked = true;
          break;
        }
        if (a.RollUpMarks(p, j).empty()) {
          blocked = true;
          break;
        }
        if (a.PoolCategoryIndex(p, slot, j) != a.PoolCategoryIndex(p, slot, r) ||
            a.PoolCategoryIndex(p, slot - 1, j) != a.PoolCategoryIndex(p, slot - 1, r)) {
          blocked = true;
          break;
        }
        if (g.CustomerCategoryList != 0 && c.WithFifo(j)) blocked = true;
        if (Len(c.Code(j)) > 8 && c.WithFifo(j)) {
          // The rows before j within j's code family: one of them must hold dollars.
          bool familyFifo = false;
          for (long k = j - 1; k >= c.first && c.ContainsCode(j, k); --k) {
            if (c.WithFifo(k)) {
              familyFifo = true;
              break;
            }
          }
          if (!familyFifo) {
            blocked = true;
            break;
          }
        }
        if (!blocked) {
          accepted.push_back(j);
          carried = a.RollUpMarks(p, j);
        }
      }
      for (long j = r + 1; j <= c.last && c.Level(j) > c.Level(r); ++j) {
        if (a.LineFifo(p, j) == -PresenceEpsilon) {
          blocked = true;
          break;
        }
      }
      if (!blocked) {
        for (Integer j : accepted) {
          if (a.RowIndexUse(p, j) == 0) a.RollUpMarks(p, j).clear();
        }
        if (a.RowTenPctState(p, r) != 0) {
          a.RowTenPctState(p, r) = static_cast<Integer>(-p);
        } else if (a.RowIndexUse(p, r) == 0) {
          a.RollUpMarks(p, r) = carried;
        }
      } else if (memberMarked && a.RowIndexUse(p, r) == 0) {
        a.RollUpMarks(p, r).clear();
      }
      // A roll-up line whose category holds nothing more is withdrawn.
      if (a.RowTenPctState(p, r) > 0) {
        bool content = false;
        const Integer category = a.PpiInUse != 0 ? 0 : c.GeneralCategory(r);
        for (long j = r + 1; j <= c.last; ++j) {
          if (a.PpiInUse != 0) {
            if (!c.ContainsCode(j, r)) break;
          } else if (c.GeneralCategory(j) != category) {
            break;
          }
          if (a.LineFifo(p, j) != 0 || !a.RollUpMarks(p, j).empty()) {
            content = true;
            break;
          }
        }
        if (!content) a.RowTenPctState(p, r) = static_cast<Integer>(-p);
      }
    }
  }
}

void ResetAbsentPlaceholders(TenPercentCall& c) {
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (c.PoolRow(r) && c.a.LineFifo(c.p, r) == -PresenceEpsilon) c.a.LineFifo(c.p, r) = 0;
  }
}

}  // namespace tw
