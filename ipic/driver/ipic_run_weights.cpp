// Phase 8: the rows each pool needs the BLS weight of, and the weights read for them.
#include <cmath>
#include <string>

#include "core/state/shared_state.h"
#include "ipic/computations/bls_weights.h"
#include "ipic/computations/general_category.h"
#include "ipic/driver/ipic_run_internal.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

bool HasFifo(Integer p, long r) { return HasDollars(g.LineFifo(p, r)); }

void Mark(Integer p, long r) { g.RowInPool(p, r) = 1; }
void HandPool(Integer p, long r, long from) {
  // Only a row that has no pool yet (0) changes hands, so a walk for one pool can mark another
  // pool's row without taking it away.
  if (g.IpicRowPool(p, r) == 0) g.IpicRowPool(p, r) = g.IpicRowPool(p, from);
}

// The recoding walk: upward from r, every row whose recoding text names the cursor's row
// joins the pool; a pass that meets a top-level row with a code, reaches the first row or
// moves nothing ends it.
void FollowRecodings(Integer p, long r) {
  const long first = g.FirstCategoryRow;
  long cursor = r;
  bool found = false;
  while (true) {
    const long start = cursor;
    for (long r2 = cursor - 1; r2 >= first; --r2) {
      // The cursor moves within the pass, so a chain is climbed in one sweep. From row 50, with
      // row 40 recoded "50" and row 30 recoded "40", the sweep marks 40 and then 30.
      if (RecodingNamesRow(g.RowRecoding(r2), cursor)) {
        Mark(p, r2);
        if (!HasFifo(p, r2)) HandPool(p, r2, r);
        cursor = r2;
      }
      if (g.CategoryLevel(r2) == 0 && !g.CategoryCode(r2).empty()) found = true;
    }
    if (cursor - 1 <= first || found || cursor == start) break;
  }
}

// Starts from a row with dollars that no earlier walk has marked, marks the neighbours its level
// and list number call for, then climbs its recodings. A level 0 row marks itself alone here and
// leaves the rest of its category to SecondStructurePass.
void FirstStructurePass(IpicRunContext& run) {
  const long first = g.FirstCategoryRow;
  const long last = g.CategoryRowIndex;
  for (Integer p = run.FirstRunPool; p <= g.IpicPoolCount; ++p) {
    for (long r = first; r <= last; ++r) {
      if (g.IpicRowPool(p, r) != p || !HasFifo(p, r) || g.RowInPool(p, r) != 0) continue;
      const Integer level = g.CategoryLevel(r);
      Mark(p, r);
      if (level == 0) continue;
      if (g.CategoryListNumber(r) != 0) {
        for (long r2 = r + 1; r2 <= last; ++r2) {
          if (g.CategoryLevel(r2) == level) {
            // A row of the same level with dollars stays unmarked: the outer loop skips marked
            // rows, and this one still has to start a walk of its own.
            if (!HasFifo(p, r2)) {
              Mark(p, r2);
              HandPool(p, r2, r);
            }
          } else if (g.CategoryLevel(r2) < level && g.CategoryListNumber(r2) != 0) {
            Mark(p, r2);
            HandPool(p, r2, r);
          } else {
            break;
          }
        }
        // Rows above have already had their turn in the outer loop, so they can be marked with or
        // without dollars.
        for (long r2 = r - 1; r2 >= first && g.CategoryLevel(r2) == level; --r2) {
          Mark(p, r2);
          if (!HasFifo(p, r2)) HandPool(p, r2, r);
        }
      } else {
        // A row with a blank code does not end the branch, whatever its level.
        for (long r2 = r + 1; r2 <= last && (g.CategoryLevel(r2) > level || g.CategoryCode(r2).empty()); ++r2) {
          Mark(p, r2);
          if (!HasFifo(p, r2)) HandPool(p, r2, r);
        }
      }
      FollowRecodings(p, r);
    }
  }
}

// Works from the marks FirstStructurePass left, so it has to run second. The categories hold one
// entry for each row, counted from the first category row.
void SecondStructurePass(IpicRunContext& run, const std::vector<Integer>& categories) {
  const long first = g.FirstCategoryRow;
  const long last = g.CategoryRowIndex;
  const auto categoryOf = [&](long r) { return categories[static_cast<std::size_t>(r - first)]; };
  for (Integer p = run.FirstRunPool; p <= g.IpicPoolCount; ++p) {
    for (long r = first; r <= last; ++r) {
      if (g.IpicRowPool(p, r) != p) continue;
      const Integer level = g.CategoryLevel(r);
      if (HasFifo(p, r) && level == 0) {
        const Integer c = categoryOf(r);
        const Integer q = g.IpicRowPool(p, r);
        for (long r2 = r + 1; r2 <= last; ++r2) {
          if (categoryOf(r2) != c) continue;
          Mark(p, r2);
          if (g.IpicRowPool(p, r2) == 0) g.IpicRowPool(p, r2) = q;
        }
      }
      if (g.RowInPool(p, r) != 0 && g.CategoryListNumber(r) == 0 && level > 0) {
        const Integer c = categoryOf(r);
        const Integer q = g.IpicRowPool(p, r);
        // Rows below r that join the pool here are met later in the outer loop and spread in their
        // turn; rows above are not visited again.
        for (long r2 = first; r2 <= last; ++r2) {
          if (r2 == r || g.CategoryLevel(r2) != level || categoryOf(r2) != c) continue;
          Mark(p, r2);
          if (g.IpicRowPool(p, r2) == 0) g.IpicRowPool(p, r2) = q;
        }
      }
    }
  }
}

void MarkGeneralCategories(IpicRunContext& run, const std::vector<Integer>& categories) {
  const long first = g.FirstCategoryRow;
  const long lastConsidered = std::min<long>(g.NewCpiSeries == 1 ? 296 : 299, g.CategoryRowIndex);
  // The flags are shared by the run's pools: dollars in category 5 of one pool mark the coded rows
  // of category 5 for the others too. Ownership of the rows is left alone.
  bool flagged[16] = {};
  for (Integer p = run.FirstRunPool; p <= g.IpicPoolCount; ++p) {
    for (long r = first; r <= g.CategoryRowIndex; ++r) {
      const Integer c = categories[static_cast<std::size_t>(r - first)];
      if (HasFifo(p, r) && c > 0 && c <= 15) flagged[c] = true;
    }
  }
  for (Integer p = run.FirstRunPool; p <= g.IpicPoolCount; ++p) {
    for (long r = first; r <= lastConsidered; ++r) {
      const Integer c = categories[static_cast<std::size_t>(r - first)];
      if (!g.CategoryCode(r).empty() && c > 0 && c <= 15 && flagged[c]) Mark(p, r);
    }
  }
}

}  // namespace

bool LoadBlsWeights(IpicRunContext& run) {
  Host().PercentValue(40);
  const bool cpiRun = g.PpiInUse == 0 && g.CpiInUse != 0;
  std::vector<Integer> categories;
  if (g.CpiInUse != 0) categories = GeneralCategoriesOfRows(g.CpiInUse, g.PpiInUse);
  if (cpiRun) {
    FirstStructurePass(run);
    SecondStructurePass(run, categories);
  }
  Host().PercentValue(45);
  if (g.CpiInUse != 0) MarkGeneralCategories(run, categories);
  for (Integer p = run.FirstRunPool; p <= g.IpicPoolCount; ++p) {
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      // Slot 0 gathers the rows that at least one of the run's pools needs.
      if (g.RowInPool(p, r) > 0) g.RowInPool(0, r) = 1;
    }
  }
  g.CategoryWeight.ReDim(g.FirstCategoryRow - 1, g.CategoryRowIndex);
  bool opened = false;
  if (g.CpiInUse != 0) {
    OpenIpicReferenceFile(kIpicBlsWeights, g.CpiInUse, g.PpiInUse);
    opened = true;
  }
  if ((g.PpiInUse & g.PpiCodesFound) != 0 && g.IpicStatus != IpicRunReferenceFileMissing) {
    // A run that uses both series has the CPI weights open at this point, so that file is closed
    // before the next one is opened.
    if (opened) CloseIpicReferenceFile(g.FileNumber);
    OpenIpicReferenceFile(kIpicBlsWeights, g.CpiInUse, g.PpiInUse);
  }
  // Without its weights file the run cannot price its lines: it ends here.
  if (g.IpicStatus == IpicRunReferenceFileMissing) return EndRun(run, IpicRunReferenceFileMissing);
  // Taken just before the read, so that errors recorded earlier in the run are not counted against
  // it.
  const std::size_t before = g.IpicRunErrors.size();
  ReadBlsWeights(g, run.CurrentSlot, g.CpiInUse, g.PpiInUse, g.PpiCodesFound, g.FirstCategoryRow,
                 g.CategoryRowIndex, g.CategoryWeight, g.CategoryCode);
  return NoRecordedFailure(run, before);
}

}  // namespace tw
