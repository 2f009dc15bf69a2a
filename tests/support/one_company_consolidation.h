// The consolidation's choice of one company at one period, as its selection screen leaves it
// for the consolidated reports (18c, 19c).
#pragma once

#include "core/state/shared_state.h"
#include "reports/report18/logic/consolidation_selection.h"

namespace tw::test_support {

inline void ChooseOneCompanyAt(const String& folder, Integer period) {
  KeepConsolidationHome();
  g.ConsolCompanyPaths.Clear();
  g.ConsolPeriodIndex.Clear();
  g.ConsolCompanyPaths(0) = folder;
  g.ConsolPeriodIndex(0) = period;
  g.ConsolLastCompanyPath = folder;
}

}  // namespace tw::test_support
