#include "reports/report16/logic/period_limit.h"

#include "core/state/shared_state.h"

namespace tw {

PeriodsLimitedToSelection::PeriodsLimitedToSelection(Integer& selectedPeriod) : saved_(g.PeriodsClosed) {
  if (selectedPeriod < 1 || selectedPeriod > g.PeriodsClosed) selectedPeriod = g.PeriodsClosed;
  g.PeriodsClosed = selectedPeriod;
}

PeriodsLimitedToSelection::PeriodsLimitedToSelection() : PeriodsLimitedToSelection(g.SelectedPeriod) {}

PeriodsLimitedToSelection::~PeriodsLimitedToSelection() { Restore(); }

void PeriodsLimitedToSelection::Restore() {
  if (restored_) return;
  restored_ = true;
  g.PeriodsClosed = saved_;
}

}  // namespace tw
