// A CPI general category with one coded row and one row with dollars keeps that row's own
// index; a row below the bar whose detail holds both dollars and a category marked not
// present becomes a remainder line.
#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"

namespace tw {

void KeepSingleRowGeneralCategories(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  c.GeneralCategoryCount = 0;
  if (a.CpiInUse != 0) c.GeneralCategoryCount = 11;
  if (g.NewCpiSeries != 0) c.GeneralCategoryCount = 12;
  const bool ppiWithCodes = (a.PpiInUse & a.PpiCodesFound) != 0;
  if (ppiWithCodes) c.GeneralCategoryCount = 15;
  if (ppiWithCodes) return;
  for (Integer category = 1; category <= c.GeneralCategoryCount; ++category) {
    int codedRows = 0;
    int rowsWithFifo = 0;
    for (long r = c.first; r <= c.last; ++r) {
      c.place.row = static_cast<Integer>(r);
      if (c.GeneralCategory(r) != category) continue;
      if (!c.Code(r).empty()) ++codedRows;
      if (c.WithFifo(r)) ++rowsWithFifo;
    }
    if (codedRows != 1 || rowsWithFifo != 1) continue;
    for (long r = c.first; r <= c.last; ++r) {
      c.place.row = static_cast<Integer>(r);
      if (c.GeneralCategory(r) != category || !c.WithFifo(r)) continue;
      a.RowIndexUse(p, r) = p;
      a.RolledUpFifo(p, r) = a.LineFifo(p, r);
      a.RollUpMarks(p, r) = c.Code(r);
    }
  }
}

void FlagLinesWithNotPresentDetail(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  const Integer p = c.p;
  if (g.TenPercentPools(p) <= 0) return;
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (!(c.PoolRow(r) && a.RowIndexUse(p, r) == 0 && g.RowTenPctFlag(p, r) == 0 && c.WithFifo(r))) continue;
    bool fifoDetail = false;
    bool notPresentDetail = false;
    // Every deeper row counts, whatever its pool (its amount in this pool is 0 when it
    // holds nothing here).
    for (long s = r + 1; s <= c.last && c.Level(s) > c.Level(r); ++s) {
      if (c.WithFifo(s)) fifoDetail = true;
      if (a.LineFifo(p, s) == -PresenceEpsilon) notPresentDetail = true;
    }
    if (fifoDetail && notPresentDetail && a.LineFifo(p, r) < a.TenPercentThreshold) g.RowTenPctFlag(p, r) = p;
  }
}

}  // namespace tw
