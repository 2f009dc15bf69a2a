/*
 * Derives the grid's shape from the shared company state. ComputeScreen3Layout sets the two method
 * flags first, because the column positions follow from them, then collects the shown pools, whose
 * count fixes the totals row. The column queries read only the stored layout, so it must be
 * computed again when pools or methods change.
 */
#include "input/logic/screen3_layout.h"

#include <algorithm>
#include <cmath>

#include "core/state/pool_names.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"

namespace tw {

std::vector<Long> Screen3Layout::LastYearColumns() const {
  std::vector<Long> cols{3, 5};
  if (dualIndex) cols.push_back(7);
  if (retail) {
    cols.push_back(c0);
    cols.push_back(c0 + 2);
  }
  return cols;
}

std::vector<Long> Screen3Layout::InputColumns() const {
  std::vector<Long> cols{4, 6};
  if (dualIndex) cols.push_back(8);
  if (retail) {
    cols.push_back(c0 + 1);
    cols.push_back(c0 + 3);
    cols.push_back(c0 + 4);
  }
  return cols;
}

bool Screen3Layout::IsInputColumn(Long col) const {
  const std::vector<Long> cols = InputColumns();
  return std::find(cols.begin(), cols.end(), col) != cols.end();
}

bool Screen3Layout::HasLastYearPartner(Long col) const {
  return IsInputColumn(col) && !(retail && col == c0 + 4);
}

bool PoolShownOnScreen3(Integer pool) {
  // Must come first: the name below is read by this number.
  if (pool < 1 || pool > g.PoolCount || !g.PoolName.InBounds(pool)) return false;
  const String& name = g.PoolName(pool);
  if (Trim(name).empty()) return false;
  if (FifoPoolLeftOut(name)) return false;
  return g.PoolBasePeriod(pool) <= g.PeriodsClosed + 1;
}

bool IsNewPoolOnScreen3(Integer pool) { return g.PoolBasePeriod(pool) == g.PeriodsClosed + 1; }

Screen3Layout ComputeScreen3Layout() {
  Screen3Layout layout;
  layout.retail = g.RetailOrCost == RetailMethod;
  layout.dualIndex = g.LayerPricingMethod == DualIndex;
  layout.c0 = layout.dualIndex ? 9 : 7;
  // Retail with dual index gives c0 = 9, c = 14, flag = 16.
  layout.c = layout.retail ? layout.c0 + 5 : layout.c0;
  layout.flag = layout.c + 2;
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    if (PoolShownOnScreen3(p)) layout.pools.push_back(p);
  }
  layout.T = 2 * layout.n() + 7;
  // Eleven pools give T = 29 and 38 rows; twelve give T = 31 and 39, still past the last note on T
  // + 7.
  layout.maxRow = layout.T <= 30 ? 38 : layout.T + 8;
  return layout;
}

}  // namespace tw
