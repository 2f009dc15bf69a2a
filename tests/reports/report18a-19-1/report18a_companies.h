// Companies that the Report 18a tests, with and without the screen, build their sheets from.
#pragma once
#include <gtest/gtest.h>

#include "core/engine/period_close.h"
#include "core/state/shared_state.h"
#include "tests/support/test_company.h"

namespace tw::report18a_test {

// A retail company of two pools based in 12/31/2009, written into `folder` (ending in "/")
// and closed once, through 12/31/2010: NO LIFO COST, whose base layer stands at a LIFO cost
// complement of 0 (its inventory at base kept, at the index 1.061193), and NEGATIVE,
// liquidated by a negative FIFO of -132.02. Run it under ASSERT_NO_FATAL_FAILURE.
inline void CloseRetailCompanyWithoutLifoCost(const String& folder,
                                              const String& name = test_support::CompanyShape{}.name) {
  test_support::CompanyShape shape;
  shape.name = name;
  shape.basis = RetailMethod;
  shape.labels = {"12/31/2009", "12/31/2010", "12/31/2011"};
  shape.pools = {{"NO LIFO COST", 1, 2032861.91, 0, 0.65}, {"NEGATIVE", 1, 1000, 0.6, 0.65}};
  ASSERT_TRUE(test_support::WriteCompanyFolder(folder, shape).ok);
  ASSERT_TRUE(test_support::WriteInputsFile("inputs2010.prn",
                                            {{1, {2100000, 1.061193, 1, 0, 0.66}}, {2, {-132.02, 0.989337, 1, 0.6, 0.65}}},
                                            1).ok);
  g.QuietMode = 1;
  ClosePeriod();
  ASSERT_EQ(g.PeriodsClosed, 2);
}

}  // namespace tw::report18a_test
