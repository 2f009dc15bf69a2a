// The period a history report shows, shared by every history report build (Reports 15,
// 16, 16a, 17): the selected period corrected to the closed periods. The build takes it
// as its own period; the company's PeriodsClosed is never lowered for it.
#pragma once
#include "platform/basic/types.h"

namespace tw {

// The period a history report shows: its selected period, or PeriodsClosed when the
// selection is below 1 or above PeriodsClosed (the correction is written back into the
// selection). PeriodsClosed is not changed.
Integer ReportPeriod(Integer& selectedPeriod);
Integer ReportPeriod();  // with g.SelectedPeriod

}  // namespace tw
