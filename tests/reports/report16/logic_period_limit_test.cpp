// The period a history report shows: the selection corrected to the closed periods, the
// company's closed-period count left as it is.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "reports/report16/logic/period_limit.h"

namespace tw {
namespace {

TEST(PeriodLimitTest, SelectedPeriodIsCorrectedAndPeriodsClosedLeftAlone) {
  struct Case {
    Integer closed, selected, lowered;
  };
  const Case cases[] = {{8, 5, 5}, {8, 8, 8}, {8, 0, 8}, {8, -3, 8}, {8, 9, 8}, {1, 0, 1}};
  for (const Case& c : cases) {
    g.PeriodsClosed = c.closed;
    g.SelectedPeriod = c.selected;
    EXPECT_EQ(ReportPeriod(), c.lowered) << c.selected;
    EXPECT_EQ(g.SelectedPeriod, c.lowered) << c.selected;
    EXPECT_EQ(g.PeriodsClosed, c.closed) << c.selected;
  }
}

TEST(PeriodLimitTest, AReportWithItsOwnSelectionCorrectsOnlyThat) {
  g.PeriodsClosed = 10;
  g.SelectedPeriod = 7;
  Integer ownSelection = 4;  // a report with its own selected-period variable
  EXPECT_EQ(ReportPeriod(ownSelection), 4);
  ownSelection = 12;
  EXPECT_EQ(ReportPeriod(ownSelection), 10);
  EXPECT_EQ(ownSelection, 10);
  EXPECT_EQ(g.SelectedPeriod, 7);
  EXPECT_EQ(g.PeriodsClosed, 10);
}

}  // namespace
}  // namespace tw
