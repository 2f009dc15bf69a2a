// Presence placeholders below member lists: a row with a member list and dollars of its own
// makes the detail below it present (+PresenceEpsilon, taken into the pool), unless the
// user marked a detail row "X", or (PPI) the row's own dollars are small beside a detail
// that carries weight of its own.
#include <cmath>

#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"
#include "platform/basic/strings.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

namespace {

// The rows after r whose code contains r's code, up to the first that does not.
long FamilyEnd(TenPercentCall& c, long r) {
  long s = r + 1;
  while (s <= c.last && c.ContainsCode(s, r)) ++s;
  return s;  // one past the family
}

// The rows after r that are more detailed or have no code, up to the first coded row at
// r's level or above.
long BlockEnd(TenPercentCall& c, long r) {
  long s = r + 1;
  while (s <= c.last && (c.Level(s) > c.Level(r) || c.Code(s).empty())) ++s;
  return s;
}

// The dollars of row n and its code family, counting only rows with FIFO $.
Double FamilyFifo(TenPercentCall& c, long n) {
  Double sum = 0;
  const long end = FamilyEnd(c, n);
  for (long s = n; s < end; ++s) {
    if (c.WithFifo(s)) sum += c.a.LineFifo(c.p, s);
  }
  return sum;
}

// Rule of the walk: a row without a member list and without any amount becomes present.
void MakePresent(TenPercentCall& c, long s) {
  if (c.a.RowRecoding(s).empty() && c.a.LineFifo(c.p, s) == 0) {
    c.a.LineFifo(c.p, s) = PresenceEpsilon;
    c.a.IpicRowPool(c.p, s) = c.p;
  }
}

bool NoSpreadHolds(TenPercentCall& c, long r, long familyEnd) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  for (long s = r + 1; s < familyEnd; ++s) {
    if (std::fabs(a.LineFifo(p, s)) > a.TenPercentThreshold) return true;
  }
  for (long s = r + 1; s < familyEnd; ++s) {
    if (g.RowPresentInPool(p, s) != 0) return true;
  }
  const String& list = a.RowRecoding(r);
  Integer position = 1;
  do {
    const String token = ParseString(position, list, "+");
    const std::optional<long> n = c.TokenRow(token);
    if (!n || *n <= r) continue;
    if (FamilyFifo(c, *n) > a.TenPercentThreshold) return true;
  } while (position != 0);
  return false;
}

}  // namespace

void MarkNoSpreadFamilies(TenPercentCall& c) {
  c.NoSpreadMark.ReDim(c.first, c.last);
  if (c.a.PpiInUse == 0) return;
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  for (long r = c.first; r <= c.last; ++r) {
    c.Tick();
    c.place.row = static_cast<Integer>(r);
    if (!(c.PoolRow(r) && !a.RowRecoding(r).empty() && c.WithFifo(r))) continue;
    const long end = FamilyEnd(c, r);
    bool detailWithFifo = false;
    for (long s = r + 1; s < end && !detailWithFifo; ++s) detailWithFifo = c.WithFifo(s);
    if (!detailWithFifo) continue;
    const Double familySum = FamilyFifo(c, r);
    if (a.LineFifo(p, r) >= 0.1 * familySum) continue;
    if (NoSpreadHolds(c, r, end) && Len(c.Code(r)) > 2) c.NoSpreadMark(r) = static_cast<Integer>(r);
  }
}

void SpreadPresencePlaceholders(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  for (long r = c.first; r <= c.last; ++r) {
    c.Tick();
    c.place.row = static_cast<Integer>(r);
    if (!(c.PoolRow(r) && !a.RowRecoding(r).empty() && c.WithFifo(r) && g.RowTenPctFlag(p, r) == 0 &&
          c.NoSpreadMark(r) == 0)) {
      continue;
    }
    const long end = BlockEnd(c, r);
    // The user's "X" markers decide for the block; the check ends at a row of another pool
    // that has a member list.
    bool userMarked = false;
    for (long s = r + 1; s < end; ++s) {
      if (!c.PoolRow(s) && !a.RowRecoding(s).empty()) break;
      if (!c.Code(s).empty() && c.Level(s) > c.Level(r) && g.RowPresentInPool(p, s) == 2) {
        userMarked = true;
        break;
      }
    }
    if (userMarked) continue;
    for (long s = r + 1; s < end; ++s) {
      c.place.row = static_cast<Integer>(s);
      if (a.RowRecoding(s).empty()) {
        MakePresent(c, s);
      } else if (a.LineFifo(p, s) == PresenceEpsilon) {
        const long inner = BlockEnd(c, s);
        for (long t = s + 1; t < inner; ++t) MakePresent(c, t);
      } else if (a.LineFifo(p, s) == -PresenceEpsilon) {
        // A detail row marked not present: its own detail goes back to no amount; the walk
        // of r's block then reaches those rows again and makes them present once more.
        const long inner = BlockEnd(c, s);
        for (long t = s + 1; t < inner; ++t) {
          if (a.RowRecoding(t).empty() && a.LineFifo(p, t) == PresenceEpsilon) a.LineFifo(p, t) = 0;
        }
      }
    }
  }
  c.NoSpreadMark.ReDim(0, -1);
}

}  // namespace tw
