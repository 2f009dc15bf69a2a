// The roll-up marks: marks above marked detail cleared, passed-up amounts of rows that
// became no line cleared, the "$" marks of rows whose own dollars went into another line
// through the member lists, and the fixed CPI rows 114 to 136.
#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

constexpr long kFirstFixedCpiRow = 114;
constexpr long kFixedCpiTotalRow = 136;

// Row r's own dollars stand in line t: t's code with "$", or "REMAINING$" when t is the
// remaining items' line and no withdrawn roll-up line stands on r's chain.
void MarkDollarsInto(TenPercentCall& c, long r, long t) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  if (TenPercentCall::Has(a.RollUpMarks(p, t), "REMAINING")) {
    a.RollUpMarks(p, r) = CheckWithdrawnChain(c, r) ? c.Code(t) + "$" : String("REMAINING$");
  } else {
    a.RollUpMarks(p, r) = c.Code(t) + "$";
  }
}

}  // namespace

void ClearMarksOverMarkedDetail(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  if (g.TenPercentPools(p) <= 0) return;
  for (long lvl = a.PoolMaxLevel(p); lvl >= 0; --lvl) {
    for (long r = c.first; r <= c.last; ++r) {
      c.place.row = static_cast<Integer>(r);
      if (!(c.PoolRow(r) && c.Level(r) == lvl && a.RowInPool(p, r) == 1 && !a.RollUpMarks(p, r).empty() &&
            !a.RowRecoding(r).empty())) {
        continue;
      }
      for (long j = r + 1; j <= c.last; ++j) {
        if (a.PpiInUse != 0 && !c.ContainsCode(j, r)) break;
        if (c.Level(j) > c.Level(r)) {
          if (!a.RollUpMarks(p, j).empty() && a.RowIndexUse(p, r) == 0) {
            a.RollUpMarks(p, r).clear();
            break;
          }
        } else if (!c.Code(j).empty()) {
          break;
        }
      }
    }
  }
}

void ClearPassedUpAmounts(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (!c.PoolRow(r)) continue;
    if (a.RolledUpFifo(p, r) != 0 && a.RowTenPctState(p, r) == 0 && a.RowIndexUse(p, r) == 0 &&
        !TenPercentCall::Has(a.RollUpMarks(p, r), "REMAINING")) {
      a.RolledUpFifo(p, r) = 0;
    }
    if (g.TenPercentPools(p) == 0 && !a.RollUpMarks(p, r).empty()) a.RollUpMarks(p, r).clear();
  }
}

void MarkRolledLines(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  for (long r = c.first; r <= c.last; ++r) {
    c.Tick();
    c.place.row = static_cast<Integer>(r);
    if (!(c.PoolRow(r) && c.WithFifo(r) && a.RowTenPctState(p, r) == 0 && a.RollUpMarks(p, r).empty())) continue;
    const long t = c.RolledIntoRow(r);
    if (t == 0) continue;
    if (a.RolledUpFifo(p, t) > 0) {
      a.RunFlags(9) = 1;
      MarkDollarsInto(c, r, t);
      continue;
    }
    // The line holds no dollars: climb the member lists to the first row that does.
    long cur = r;
    bool stop = false;
    int passes = 0;
    for (;;) {
      const long before = cur;
      for (long j = cur - 1; j >= c.first; --j) {
        if (c.Lists(j, cur)) {
          if (a.RolledUpFifo(p, j) != 0) {
            a.RunFlags(9) = 1;
            stop = true;
            MarkDollarsInto(c, r, j);
          } else {
            cur = j;
          }
          break;
        }
        if (c.Level(j) == 0 && !c.Code(j).empty()) stop = true;
      }
      if (cur - 1 == c.first) ++passes;
      // A pass that moved nowhere would repeat itself.
      if (stop || cur - 1 < c.first || passes >= kMaxChainPasses || cur == before) break;
    }
    if (a.RollUpMarks(p, r).empty() && !a.RowRecoding(r).empty()) {
      for (long j = r + 1; j <= c.last; ++j) {
        if (c.Level(j) > c.Level(r)) {
          if (a.RollUpMarks(p, j) == "REMAINING") {
            a.RollUpMarks(p, r) = "REMAINING$";
            break;
          }
        } else if (!c.Code(j).empty()) {
          break;
        }
      }
    }
  }
  if (a.CpiInUse == 0) return;
  // The fixed CPI rows, as far as the list has them.
  if (kFixedCpiTotalRow < c.first || kFixedCpiTotalRow > c.last) return;
  for (long r = kFixedCpiTotalRow - 1; r >= kFirstFixedCpiRow; --r) {
    if (r < c.first || r > c.last) continue;
    c.place.row = static_cast<Integer>(r);
    const String& mark = a.RollUpMarks(p, r);
    String& total = a.RollUpMarks(p, kFixedCpiTotalRow);
    if (!mark.empty() && !TenPercentCall::Has(mark, "$") && TenPercentCall::Has(total, "$")) {
      total = total.substr(0, total.find('$'));
    }
  }
}

bool CheckWithdrawnChain(TenPercentCall& c, long g0) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  if (a.RowTenPctState(p, g0) < 0) return true;
  const long offset = a.CpiInUse != 0 ? 1 : 0;
  long cur = g0;
  bool done = false;
  for (int pass = 0; pass < kMaxChainPasses; ++pass) {
    const long before = cur;
    bool withdrawn = false;
    for (long k = cur - 1; k >= c.first; --k) {
      if (c.Lists(k, cur)) {
        if (a.RowTenPctState(p, k) < 0) {
          withdrawn = true;
          done = true;
        } else {
          cur = k;
        }
        break;
      }
      if (c.Level(k) == 0 && !c.Code(k).empty()) done = true;
      if (cur - 1 == c.first) done = true;
      if (a.PpiInUse != 0 && Left(c.Code(g0), 2) != Left(c.Code(k), 2)) done = true;
    }
    if (withdrawn) return true;
    if (done || cur - 1 < c.first + offset || cur == before) break;
  }
  return false;
}

}  // namespace tw
