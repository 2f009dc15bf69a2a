/*
 * Replaces an out-of-range selection in place: with 12 periods closed, 0 and 13 become 12, 5
 * stays.
 */
#include "reports/report16/logic/period_limit.h"

#include "core/state/shared_state.h"

namespace tw {

Integer ReportPeriod(Integer& selectedPeriod) {
  if (selectedPeriod < 1 || selectedPeriod > g.PeriodsClosed) selectedPeriod = g.PeriodsClosed;
  return selectedPeriod;
}

Integer ReportPeriod() { return ReportPeriod(g.SelectedPeriod); }

}  // namespace tw
