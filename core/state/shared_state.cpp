#include "core/state/shared_state.h"

namespace tw {

SharedState g;

void ResetSharedState() { g = SharedState{}; }

void ResizeCompanyArrays() {
  g.ResizePeriodHistoryArrays(g.PeriodsClosed);
  g.ResizeUnicapRateTables();
  if (g.PoolCount > 0) g.ResizePoolInputArrays(g.PoolCount);
}

}  // namespace tw
