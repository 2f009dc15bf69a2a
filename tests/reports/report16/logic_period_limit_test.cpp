// The shared limit of the closed periods to a report's selected period.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/state/shared_state.h"
#include "reports/report16/logic/period_limit.h"

namespace tw {
namespace {

TEST(PeriodLimitTest, SelectedPeriodIsCorrectedAndPeriodsClosedRestored) {
  struct Case {
    Integer closed, selected, lowered;
  };
  const Case cases[] = {{8, 5, 5}, {8, 8, 8}, {8, 0, 8}, {8, -3, 8}, {8, 9, 8}, {1, 0, 1}};
  for (const Case& c : cases) {
    g.PeriodsClosed = c.closed;
    g.SelectedPeriod = c.selected;
    {
      PeriodsLimitedToSelection limit;
      EXPECT_EQ(g.PeriodsClosed, c.lowered) << c.selected;
      EXPECT_EQ(g.SelectedPeriod, c.lowered) << c.selected;
      EXPECT_EQ(limit.SavedClosed(), c.closed);
    }
    EXPECT_EQ(g.PeriodsClosed, c.closed) << c.selected;
  }
}

TEST(PeriodLimitTest, RestoresOnAnExceptionAndAfterAnEarlyRestore) {
  g.PeriodsClosed = 10;
  Integer ownSelection = 4;  // a report with its own selected-period variable
  try {
    PeriodsLimitedToSelection limit(ownSelection);
    EXPECT_EQ(g.PeriodsClosed, 4);
    throw std::runtime_error("build failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(g.PeriodsClosed, 10);

  {
    PeriodsLimitedToSelection limit(ownSelection);
    limit.Restore();
    EXPECT_EQ(g.PeriodsClosed, 10);
    g.PeriodsClosed = 12;  // a later change is not undone by the destructor
  }
  EXPECT_EQ(g.PeriodsClosed, 12);
}

}  // namespace
}  // namespace tw
