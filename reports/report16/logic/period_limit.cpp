#include "reports/report16/logic/period_limit.h"

#include "core/state/shared_state.h"

namespace tw {

Integer ReportPeriod(Integer& selectedPeriod) {
  if (selectedPeriod < 1 || selectedPeriod > g.PeriodsClosed) selectedPeriod = g.PeriodsClosed;
  return selectedPeriod;
}

Integer ReportPeriod() { return ReportPeriod(g.SelectedPeriod); }

PeriodsLimitedToSelection::PeriodsLimitedToSelection(Integer& selectedPeriod) : saved_(g.PeriodsClosed) {
  g.PeriodsClosed = ReportPeriod(selectedPeriod);
}

PeriodsLimitedToSelection::PeriodsLimitedToSelection() : PeriodsLimitedToSelection(g.SelectedPeriod) {}

PeriodsLimitedToSelection::~PeriodsLimitedToSelection() { Restore(); }

void PeriodsLimitedToSelection::Restore() {
  if (restored_) return;
  restored_ = true;
  g.PeriodsClosed = saved_;
}

}  // namespace tw
