// Reports 19 and 1 give every engine run its own period: the screens' "report for period
// n" option stays as the user set it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/engine/current_period.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18a-19-1/logic/report19_run.h"
#include "reports/report18a-19-1/logic/report1_matrix.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

// What a build shows, cell by cell; empty when it did not complete.
using Shown = std::vector<String>;

// Report 19 of both pools for the period under way (period 4), a row per pool.
Shown Report19OfTheUnclosedPeriod() {
  Report19Parameters p;
  p.firstPool = 1;
  p.lastPool = 2;
  p.firstPeriod = p.lastPeriod = 4;
  p.rowsFor = "P";
  WorkbookGrid book;
  const Report19RunResult r = RunReport19(book, p);
  Shown shown;
  if (!r.completed) return shown;
  for (Long row = 1; row <= book.MaxRow(); ++row)
    for (Long col = 1; col <= book.MaxCol(); ++col) shown.push_back(book.TextRC(row, col));
  return shown;
}

// The Report 1 matrix of pool 1 with the default ranges.
Shown Report1OfPoolOne() {
  const Report1Matrix m = CalcReport1Matrix(1, {});
  Shown shown;
  if (!m.ok) return shown;
  for (const auto& row : m.expense)
    for (const Double expense : row) shown.push_back(CStr(expense));
  return shown;
}

class SharedReportPeriodTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClock([] { return DateSerial(2025, 3, 14) + 0.5; }); }
  void TearDown() override {
    engine_detail::SetCurrentPeriodHook(nullptr);
    SetClock(nullptr);
    ResetSharedState();
  }
};

// The build is the same whatever the option says, the option is the same afterwards and
// during every engine run, also when the engine fails on its second run of the build (the
// build goes on without that result).
TEST_F(SharedReportPeriodTest, NeitherUsedNorChangedByReports19And1) {
  struct Case {
    const char* name;
    bool retail;  // Report 19 projects a retail decrease twice (priced layer by layer)
    std::function<Shown()> build;
  };
  const std::vector<Case> cases = {
      {"Report 19, cost", false, Report19OfTheUnclosedPeriod},
      {"Report 19, retail", true, Report19OfTheUnclosedPeriod},
      {"Report 1", false, Report1OfPoolOne},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    histco::CompanyShape shape;
    shape.retail = c.retail;
    shape.pools = {histco::PoolHistory{"SHRINKING", 1, {1000, 1210, 5000000}, {1.0, 1.1, 1.1}},
                   histco::PoolHistory{"GROWING", 1, {500, 600, 700}, {1.0, 1.1, 1.1}}};
    histco::WriteCompany(dir.path() + "/", shape);
    histco::WriteInputs(dir.path() + "/act.prn", {{1, 4800000, 1.02}, {2, 800, 1.01}});

    g.PeriodOverride = 0;
    const Shown expected = c.build();
    ASSERT_FALSE(expected.empty());

    g.PeriodOverride = 2;
    std::vector<Integer> seen;
    engine_detail::SetCurrentPeriodHook([&seen](Integer) { seen.push_back(g.PeriodOverride); });
    EXPECT_EQ(c.build(), expected);
    EXPECT_EQ(g.PeriodOverride, 2);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen, std::vector<Integer>(seen.size(), 2));

    int runs = 0;
    engine_detail::SetCurrentPeriodHook([&runs](Integer) {
      if (++runs == 2) RaiseError(6, "Overflow");
    });
    const Shown failed = c.build();
    EXPECT_GE(runs, 2);
    EXPECT_FALSE(failed.empty());
    EXPECT_NE(failed, expected);
    EXPECT_EQ(g.PeriodOverride, 2);

    engine_detail::SetCurrentPeriodHook(nullptr);
    ResetSharedState();
  }
}

// A Report 19 run that stops (its inputs file is damaged) leaves the option as it was.
TEST_F(SharedReportPeriodTest, AStoppedReport19LeavesItAsItWas) {
  testing::TempDir dir;
  histco::CompanyShape shape;
  shape.pools = {histco::PoolHistory{"SHRINKING", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}}};
  histco::WriteCompany(dir.path() + "/", shape);
  const String inputs = dir.path() + "/act.prn";
  histco::WriteInputs(inputs, {{1, 900, 1.02}});
  test_support::WriteTextFile(inputs, std::string("1,\0\0\r\n", 6));

  g.PeriodOverride = 2;
  EXPECT_TRUE(Report19OfTheUnclosedPeriod().empty());
  EXPECT_EQ(g.PeriodOverride, 2);
}

}  // namespace
}  // namespace tw
