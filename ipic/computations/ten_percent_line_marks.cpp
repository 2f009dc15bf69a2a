// The first marks of rolled rows: a rolled row follows its parents up to the first roll-up
// line and takes that line's code; in a 10% pool a rolled row still without a mark belongs
// to the remaining items.
#include <string_view>
#include <vector>

#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

// The first two characters of a code (fewer when it is shorter).
std::string_view GroupOf(const String& code) { return std::string_view(code).substr(0, 2); }

}  // namespace

void MarkRolledRowsWithLineCode(TenPercentCall& c) {
  if (g.TenPercentPools(0) == 0) return;
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  const bool ppi = a.PpiInUse != 0;
  // What the scan between a row and its parent looks at, once per call: how many coded
  // level-0 rows lie up to each row, and where each run of rows with the same first two
  // code characters begins.
  const std::size_t n = c.last >= c.first ? static_cast<std::size_t>(c.last - c.first + 1) : 0;
  std::vector<int> topRows(n + 1, 0);  // [j - first + 1]: coded level-0 rows first..j
  std::vector<long> runStart(n, c.first);
  for (long j = c.first; j <= c.last; ++j) {
    const std::size_t i = static_cast<std::size_t>(j - c.first);
    topRows[i + 1] = topRows[i] + (c.Level(j) == 0 && !c.Code(j).empty() ? 1 : 0);
    runStart[i] = j > c.first && GroupOf(c.Code(j)) == GroupOf(c.Code(j - 1)) ? runStart[i - 1] : j;
  }
  for (long r = c.first; r <= c.last; ++r) {
    c.Tick();
    c.place.row = static_cast<Integer>(r);
    if (!(c.PoolRow(r) && c.RolledIntoRow(r) != 0 && a.RollUpMarks(p, r).empty() && a.RowIndexUse(p, r) == 0 &&
          a.RowTenPctState(p, r) == 0)) {
      continue;
    }
    long cur = r;
    for (int pass = 0; pass < kMaxChainPasses; ++pass) {
      c.Tick();
      // The scan from cur - 1 upward meets the nearest row that lists cur (whatever its
      // pool); the rows it passes before that may end the walk after this scan. A scan
      // that meets no parent would meet none again.
      const std::optional<long> parent = c.NearestListerBefore(cur, cur);
      if (!parent) break;
      const long k = *parent;
      if (a.RowTenPctState(p, k) != 0) {
        if (a.RowRecoding(r).empty() || a.LineFifo(p, r) != 0) a.RollUpMarks(p, r) = c.Code(k);
        break;
      }
      bool stop = false;
      if (k < cur - 1) {
        const long from = k + 1;
        const long to = cur - 1;
        const std::size_t f = static_cast<std::size_t>(from - c.first);
        const std::size_t t = static_cast<std::size_t>(to - c.first);
        stop = cur - 1 == c.first || topRows[t + 1] - topRows[f] > 0 ||
               (ppi && !(GroupOf(c.Code(to)) == GroupOf(c.Code(r)) && runStart[t] <= from));
      }
      cur = k;
      if (stop || cur == c.first) break;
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
