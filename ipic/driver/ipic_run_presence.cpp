// Phase 7: general categories spread over the pools, presence markers turned into token
// amounts, the consistency question, and the general-category totals of Report 26.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/state/shared_state.h"
#include "ipic/driver/ipic_run_internal.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

// A row whose recoding text is empty counts as a leaf. Tokens are only placed on leaves, and only
// leaves' marks decide the consistency question.
bool Leaf(long r) { return g.RowRecoding(r).empty(); }

// Rows of a general category take part in every pool that holds dollars in it.
void SpreadGeneralCategories(IpicRunContext& run) {
  // One entry for each category row, counted from FirstCategoryRow, so a row number must have
  // FirstCategoryRow subtracted before it indexes this vector.
  const std::vector<Integer> categories = GeneralCategoriesOfRows(g.CpiInUse, g.PpiInUse);
  std::map<Integer, std::vector<long>> rowsOf;
  for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
    rowsOf[categories[static_cast<std::size_t>(r - g.FirstCategoryRow)]].push_back(r);
  }
  for (Integer p = run.FirstRunPool; p <= g.IpicPoolCount; ++p) {
    std::set<Integer> done;
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      Host().Pump();
      if (g.LineFifo(p, r) == 0) continue;
      const Integer category = categories[static_cast<std::size_t>(r - g.FirstCategoryRow)];
      // The first row with an amount brings in its whole category for this pool, so later rows of
      // the same category have nothing to add.
      if (!done.insert(category).second) continue;
      for (long r2 : rowsOf[category]) {
        // Row r takes part in pool p when IpicRowPool(p, r) equals p; the token and consistency
        // passes skip rows that fail this test.
        g.IpicRowPool(p, r2) = p;
        if (g.PpiInUse != 0) g.RowInPool(p, r2) = 1;
      }
    }
  }
}

// Gives marked rows without an amount a tiny signed amount, negative for mark -1 and positive for
// marks 1 and 2. A mark on a row that is not a leaf is handed down to the leaves below it. Rows
// run top down, so a parent's mark reaches its leaves before their own marks are looked at.
void PlacePresenceTokens(IpicRunContext& run) {
  for (Integer p = run.FirstRunPool; p <= g.IpicPoolCount; ++p) {
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      if (g.IpicRowPool(p, r) != p) continue;
      Host().Pump();
      const Integer mark = g.RowPresentInPool(p, r);
      if (!(mark == 1 || mark == -1 || mark == 2) || g.LineFifo(p, r) != 0) continue;
      const Double token = mark == -1 ? -PresenceEpsilon : PresenceEpsilon;
      if (Leaf(r)) {
        g.LineFifo(p, r) = token;
        continue;
      }
      for (long r2 = r + 1; r2 <= g.CategoryRowIndex; ++r2) {
        // A larger level means more detail, so a row at the same or a smaller level ends the block
        // under r. A row with an empty code does not end it.
        if (g.CategoryLevel(r2) <= g.CategoryLevel(r) && !g.CategoryCode(r2).empty()) break;
        // An amount already present, a token from an earlier row included, ends the handing down;
        // leaves further on get nothing from this mark.
        if (g.LineFifo(p, r2) != 0) break;
        if (!Leaf(r2)) continue;
        g.LineFifo(p, r2) = token;
        // The mark is copied along with the token because CheckConsistency reads the leaves'
        // marks, not their amounts.
        g.RowPresentInPool(p, r2) = mark;
        if (g.IpicRowPool(p, r2) == 0) g.IpicRowPool(p, r2) = p;
      }
    }
  }
}

// The consistency question for rows with dollars whose leaves are all marked not present:
// Yes stops the run for the sheet to be corrected, No makes those leaves present.
bool CheckConsistency(IpicRunContext& run) {
  for (Integer p = run.FirstRunPool; p <= g.IpicPoolCount; ++p) {
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      if (g.IpicRowPool(p, r) != p || !HasDollars(g.LineFifo(p, r))) continue;
      // The flag ends at -1 only if at least one leaf lies below and each of them is marked -1.
      // One leaf with another mark resets it to 0, and a row with no leaves below keeps 0, so
      // neither raises the question.
      Integer flag = 0;
      for (long r2 = r + 1; r2 <= g.CategoryRowIndex && g.CategoryLevel(r2) > g.CategoryLevel(r); ++r2) {
        if (!Leaf(r2)) continue;
        if (g.RowPresentInPool(p, r2) != -1) {
          flag = 0;
          break;
        }
        flag = -1;
      }
      if (flag != -1) continue;
      const String code = g.CategoryCode(r);
      const String text =
          "FIFO $s have been entered on the " + code +
          " category row but asterisks have been entered on all categories this category contains to designate "
          "these categories as not present in inventory. At least one of the more detailed categories " + code +
          " contains must be designated as present in inventory. Do you want to change the data input to correct "
          "this situation?" + kRunBreak + kRunBreak + "Click on Yes to return to the IPIC Data Input screen. " +
          kRunBreak + kRunBreak +
          "Click on No to continue without changing data input, in which case Tarnwick will automatically specify "
          "that all categories " + code + " contains are present in inventory. ";
      // Yes: back on the data input screen, which stays open with the sheet as typed.
      if (Host().Message(text, vbYesNo, "INCONSISTENT DATA ENTRY FOR CATEGORY " + code) == vbYes) {
        return EndRun(run, IpicRunSheetToCorrect);
      }
      // Clearing the marks to 0 also keeps a more detailed row with dollars in the same block from
      // raising the question again for these leaves.
      for (long r2 = r + 1; r2 <= g.CategoryRowIndex && g.CategoryLevel(r2) > g.CategoryLevel(r); ++r2) {
        if (Leaf(r2) && g.RowPresentInPool(p, r2) == -1) {
          g.LineFifo(p, r2) = PresenceEpsilon;
          g.RowPresentInPool(p, r2) = 0;
        }
      }
    }
  }
  return true;
}

// How many general categories share each category's pool number in the table's series.
std::vector<Integer> SharedPoolCounts(Integer series, Integer categories) {
  std::vector<Integer> counts(static_cast<std::size_t>(categories) + 1, 0);
  for (Integer c = 1; c <= categories; ++c) {
    const Integer n = CategoryPool(series, c);
    // A category counts itself only if its pool number is positive. With pools 1, 1 and 2 for
    // three categories the counts are 2, 2 and 1, so 1 means a pool of its own.
    Integer count = n > 0 ? 1 : 0;
    for (Integer c2 = 1; c2 <= categories; ++c2) {
      if (c2 != c && CategoryPool(series, c2) == n) ++count;
    }
    counts[static_cast<std::size_t>(c)] = count;
  }
  return counts;
}

// New CPI series: a folded group's count from its categories' counts.
Integer FoldedCount(const std::vector<Integer>& c, std::initializer_list<Integer> members, bool sameFirst) {
  const Integer lead = *members.begin();
  // The members count as one when sameFirst holds; otherwise the count starts at 2 and can never
  // read as an unshared pool. Categories outside the group are then compared with the first
  // member's pool only.
  Integer count = sameFirst ? 1 : 2;
  for (Integer k = 1; k <= 12; ++k) {
    if (std::find(members.begin(), members.end(), k) != members.end()) continue;
    if (CategoryPool(0, k) == CategoryPool(0, lead)) ++count;
  }
  (void)c;
  return count;
}

// Produces the counts and dollar totals per general category, then derives Report26Kind from them.
// Counts and totals must use the same numbering, since the 5% test pairs them by index.
void SetGeneralCategoryTotals(IpicRunContext& run) {
  g.CategoryIndexFlags.ReDim(1, 5, g.FirstCategoryRow, g.CategoryRowIndex);
  g.RowCompanyPool.ReDim(1, std::max<Integer>({g.PoolCount, g.IpicPoolCount, 1}), g.FirstCategoryRow,
                         g.CategoryRowIndex);
  if (g.SheetHasPoolColumn > 0) g.PoolNumbersAssigned = 0;

  // Counts and the number of groups.
  Integer groups = 0;
  std::vector<Integer> counts;
  if (g.PpiInUse != 0) {
    groups = kPpiGroupCount;
    counts = SharedPoolCounts(2, kPpiGroupCount);
  } else if (g.NewCpiSeries != 0) {
    groups = 12;
    const std::vector<Integer> c = SharedPoolCounts(0, 12);
    // Twelve categories become eight groups here; the placement must agree with kMajorGroup, which
    // folds the totals below.
    counts.assign(9, 0);
    counts[1] = c[1];
    counts[3] = c[4];
    counts[4] = c[5];
    counts[5] = c[6];
    counts[6] = c[7];
    counts[2] = FoldedCount(c, {2, 3}, c[2] == c[3] || c[2] <= 0);
    counts[7] = FoldedCount(c, {8, 9}, c[8] == c[9] || c[8] <= 0);
    // The cast keeps the fraction: counts 1, 1 and 2 average 1.33, which differs from 1, where
    // integer division would give 1 and call them equal.
    counts[8] = FoldedCount(c, {10, 11, 12}, static_cast<Double>(c[10] + c[11] + c[12]) / 3 == c[10]);
  } else {
    groups = 11;
    counts = SharedPoolCounts(1, 11);
  }
  g.GeneralCategoryCounts.ReDim(0, static_cast<long>(counts.empty() ? 0 : counts.size() - 1));
  for (std::size_t k = 0; k < counts.size(); ++k) g.GeneralCategoryCounts(static_cast<long>(k)) = counts[k];

  // Totals: a CPI run counts by the series' own categories (1 to 11 or 12), even after
  // the pooling test has classified it into the major groups.
  std::vector<Double> totals(static_cast<std::size_t>(groups) + 1, 0.0);
  Double total = 0;
  const Integer cpiKind = g.CpiInUse != 0 ? 1 : 0;
  const std::vector<Integer> categories = GeneralCategoriesOfRows(cpiKind, g.PpiInUse);
  for (Integer p = run.FirstRunPool; p <= g.IpicPoolCount; ++p) {
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      Host().Pump();
      if (!HasDollars(g.LineFifo(p, r))) continue;
      Integer c = categories[static_cast<std::size_t>(r - g.FirstCategoryRow)];
      // A category outside the range goes to slot 0. Its dollars still raise the total behind the
      // 5% limit, but slot 0 itself is not tested.
      if (c < 0 || c > groups) c = 0;
      totals[static_cast<std::size_t>(c)] += g.LineFifo(p, r);
      total += g.LineFifo(p, r);
    }
  }
  if (g.NewCpiSeries != 0) {
    static constexpr Integer kMajorGroup[13] = {0, 1, 2, 2, 3, 4, 5, 6, 7, 7, 8, 8, 8};
    std::vector<Double> folded(9, 0.0);
    // Amounts of 100, 50 and 25 in categories 10, 11 and 12 give group 8 a total of 175.
    for (Integer c = 1; c <= 12; ++c) folded[static_cast<std::size_t>(kMajorGroup[c])] += totals[static_cast<std::size_t>(c)];
    totals = folded;
    groups = 8;
  }
  g.GeneralCategoryTotals.ReDim(0, groups);
  for (Integer c = 0; c <= groups; ++c) g.GeneralCategoryTotals(c) = totals[static_cast<std::size_t>(c)];

  // The 5% test on the pools the settings give.
  const Double fivePercent = 0.05 * total;
  g.Report26Kind = 0;
  bool largeSharedMet = false;
  for (Integer c = 1; c <= groups; ++c) {
    const Double t = totals[static_cast<std::size_t>(c)];
    const Integer count = static_cast<std::size_t>(c) < counts.size() ? counts[static_cast<std::size_t>(c)] : 0;
    if (t >= fivePercent && count != 1) {
      if (largeSharedMet) {
        g.Report26Kind = 1;
        break;
      }
      Double sum = t;
      for (Integer c2 = 1; c2 <= groups; ++c2) {
        const Integer count2 = static_cast<std::size_t>(c2) < counts.size() ? counts[static_cast<std::size_t>(c2)] : 0;
        if (c2 != c && count2 > 1) sum += totals[static_cast<std::size_t>(c2)];
      }
      if (!(fivePercent > sum)) {
        g.Report26Kind = 1;
        break;
      }
      g.Report26Kind = 0;
      largeSharedMet = true;
    } else if (t < fivePercent && count == 1) {
      g.Report26Kind = 1;
      break;
    }
  }
  // A run over a single pool, or a company with one pool, is treated as having no assigned
  // numbers, and so ends as kind 3 whatever the test found.
  if (run.FirstRunPool == g.IpicPoolCount || g.PoolCount == 1) g.PoolNumbersAssigned = 0;
  if (g.PoolNumbersAssigned != 0) {
    // Kind 0 is only an interim result: the function leaves 1 or 2 when pool numbers are assigned
    // and 3 otherwise.
    if (g.Report26Kind == 0) g.Report26Kind = 2;
  } else {
    g.Report26Kind = 3;
  }
  g.IndexKindLabel = g.CpiInUse != 0 ? "CPI" : "PPI";
}

}  // namespace

// The order matters. Spreading comes first because it takes any nonzero amount as the pool's own,
// which tokens would be, and because tokens are only placed on rows already in the pool. When the
// consistency check returns false, the totals are not computed.
bool CheckPresence(IpicRunContext& run) {
  Host().PercentValue(35);
  if (g.AutoPoolNumbers() == 0) SpreadGeneralCategories(run);
  if (g.TenPercentPools(0) > 0) {
    PlacePresenceTokens(run);
    if (!CheckConsistency(run)) return false;
  }
  SetGeneralCategoryTotals(run);
  return true;
}

}  // namespace tw
