// Screen 3's provision rows and totals for pools liquidated by the index -2 against the
// expense breakdown of Reports 18a and 19 (their logic, on the same company): the period
// after such a liquidation is split alike, and a pool the period under way liquidates has
// no place in the average indexes.
#include <gtest/gtest.h>

#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_load.h"
#include "input_test_support.h"
#include "reports/report18a-19-1/logic/pool_history_copy.h"
#include "reports/report18a-19-1/logic/report19_breakdown.h"

namespace tw::input_test {
namespace {

class Screen3AgreesWithReportsTest : public CompanyTest {
 protected:
  // A fresh company of three cost pools of `method`: pool 1 grows at 1.1, then is
  // liquidated by the index -2 with its FIFO kept; pools 2 and 3 grow.
  void LiquidatedCompany(int method) {
    ResetSharedState();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    g.DiskDriveDefault = folder_.string() + "/";
    Company c;
    c.method = method;
    c.pools = {{"PLUMBING", 1, 1000}, {"TOOLS", 1, 2000}, {"PAINT", 1, 3000}};
    Create(c);
    CloseWith({{1, {1320, 1.1, 1.05}}, {2, {2100, 1.02, 1.01}}, {3, {3150, 1.03, 1.02}}});
    CloseWith({{1, {1300, -2, 1.03}}, {2, {2200, 1.03, 1.02}}, {3, {3300, 1.04, 1.01}}});
  }

  // Report 19's breakdown of the period under way for pool `pool`, projected from the
  // inputs in memory.
  BreakdownComponents ReportBreakdown(Integer pool, int method, bool retail = false) {
    g.CurrentPool = pool;
    EXPECT_TRUE(GetLapse().ok);
    const PoolHistoryCopy h = PoolHistoryCopy::FromSharedState(g.PeriodsClosed);
    const ProjectedPeriod j = ProjectPoolPeriod(pool);
    BreakdownOptions o;
    o.periodsClosed = g.PeriodsClosed;
    o.basePeriod = g.PoolBasePeriod(pool);
    o.retail = retail;
    o.layerPricingMethod = method;
    return BreakdownPoolPeriod(h, g.PeriodsClosed + 1, &j, o);
  }
};

// The period after the liquidation: the FIFO kept forms a new layer, and the expense (the
// prior reserve released, the new layer's reserve) has nothing to inflate or erode. Screen
// 3's index component is the reports' index effect, its layer pricing component (dual
// index) the reports' inflator effect, and its layer component the reports' erosion: 0.
// Last year's average indexes (deflator and layer pricing) leave the liquidated pool out.
TEST_F(Screen3AgreesWithReportsTest, ThePeriodAfterALiquidationSplitsAsTheReportsDo) {
  for (const int method : {static_cast<int>(SingleIndex), static_cast<int>(DualIndex)}) {
    SCOPED_TRACE(method);
    LiquidatedCompany(method);
    SetInputs({{1, {1400, 1.05, 1.02}}, {2, {2300, 1.02, 1.01}}, {3, {3400, 1.01, 1.01}}});
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    Double comp[6];
    for (int k = 0; k <= 5; ++k) comp[k] = session.provisionComponents(1, k);

    const BreakdownComponents b = ReportBreakdown(1, method);
    EXPECT_NEAR(comp[kProvisionWhole], b.expense, 1e-6);
    EXPECT_NE(b.expense, 0);
    EXPECT_EQ(b.erosion, 0);
    EXPECT_NEAR(comp[kProvisionIndex], b.index, 1e-6);
    EXPECT_NEAR(comp[kProvisionLayerPrice], b.inflator, 1e-6);
    EXPECT_NEAR(comp[kProvisionLayer], b.erosion + b.quantity, 1e-6);
    if (method == DualIndex) {
      EXPECT_NE(b.inflator, 0);
    }
    // The row shows them: under FIFO the layer, under INDEX the index component.
    EXPECT_NEAR(grid.NumberRC(8, 4), comp[kProvisionLayer], 1e-9);
    EXPECT_NEAR(grid.NumberRC(8, 6), comp[kProvisionIndex], 1e-9);
    // Last year's averages leave out pool 1, which last year liquidated with its FIFO kept.
    const Long T = session.layout.T;
    const double f2 = grid.NumberRC(9, 3), f3 = grid.NumberRC(11, 3);
    EXPECT_NEAR(grid.NumberRC(T, 5), (f2 + f3) / (f2 / grid.NumberRC(9, 5) + f3 / grid.NumberRC(11, 5)), 1e-6);
    if (method == DualIndex) {
      EXPECT_NEAR(grid.NumberRC(T, 7), (f2 + f3) / (f2 / grid.NumberRC(9, 7) + f3 / grid.NumberRC(11, 7)), 1e-6);
    }
  }
}

// A pool the period under way liquidates by the index -2, its FIFO and its layer pricing
// index kept: the reports count all of its expense as the liquidation's, and neither of
// Screen 3's average indexes counts it (the layer pricing average lies among the other
// pools' layer pricing indexes).
TEST_F(Screen3AgreesWithReportsTest, APoolLiquidatedByMinusTwoIsLeftOutOfTheAverages) {
  LiquidatedCompany(DualIndex);
  SetInputs({{1, {1400, 1.05, 1.02}}, {2, {2300, 1.02, 1.01}}, {3, {3400, -2, 1.5}}});
  WorkbookGrid grid;
  Screen3Session session;
  ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
  const Long T = session.layout.T;
  FifoWeightedIndex index, layerIndex;
  index.Add(1400, 1.05);
  index.Add(2300, 1.02);
  layerIndex.Add(1400, 1.02);
  layerIndex.Add(2300, 1.01);
  EXPECT_NEAR(grid.NumberRC(T, 6), index.Average(), 1e-12);
  EXPECT_NEAR(grid.NumberRC(T, 8), layerIndex.Average(), 1e-12);
  EXPECT_EQ(grid.NumberRC(T, 4), 1400 + 2300 + 3400);

  const BreakdownComponents b = ReportBreakdown(3, DualIndex);
  EXPECT_NEAR(session.provisionComponents(3, kProvisionWhole), b.expense, 1e-6);
  EXPECT_NEAR(session.provisionComponents(3, kProvisionLayer), b.erosion, 1e-6);
  EXPECT_EQ(session.provisionComponents(3, kProvisionIndex), b.index);
  EXPECT_EQ(session.provisionComponents(3, kProvisionLayerPrice), b.inflator);
}

// The two kinds of pool without a LIFO inventory last period, in a retail company: NO LIFO
// COST, whose base layer stands at a LIFO cost complement of 0 (2,032,861.91 at base, never
// liquidated), and NEGATIVE, liquidated by a negative FIFO. The first keeps its layers: the
// period under way inflates its cost FIFO (the index component is Report 19's index effect,
// 1% of 1,386,000), erodes them (E) and counts in both average indexes; the second left
// nothing at base: no E, and no place in last year's average index.
TEST_F(Screen3AgreesWithReportsTest, APoolWithoutLifoCostKeepsItsLayersAndANegativeFifoLeftNone) {
  Company c;
  c.basis = RetailMethod;
  c.pools = {{"NO LIFO COST", 1, 2032861.91, 0, 0.65}, {"NEGATIVE", 1, 1000, 0.6, 0.65}, {"ORDINARY", 1, 3000, 0.6, 0.65}};
  Create(c);
  CloseWith({{1, {2100000, 1.061193, 1, 0, 0.66}}, {2, {-132.02, 0.989337, 1, 0.6, 0.65}}, {3, {3150, 1.03, 1, 0.6, 0.65}}});
  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  ASSERT_EQ(g.LifoInventory(2), 0);
  ASSERT_GT(g.InventoryAtBase(2), 1978000);
  SetInputs({{1, {2050000, 1.01, 1, 0, 0.67}}, {2, {1400, 1.02, 1, 0.61, 0.66}}, {3, {3300, 1.04, 1, 0.6, 0.65}}});
  WorkbookGrid grid;
  Screen3Session session;
  ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);

  const BreakdownComponents b = ReportBreakdown(1, SingleIndex, true);
  EXPECT_NEAR(session.provisionComponents(1, kProvisionWhole), b.expense, 1e-6);
  // Alike to the dollar shown (the report works the rate out of the stored cumulative indexes).
  EXPECT_NEAR(b.index, 0.01 * 1386000, 0.5);
  EXPECT_NEAR(session.provisionComponents(1, kProvisionIndex), b.index, 0.5);
  const Long c0 = session.layout.c;
  EXPECT_EQ(grid.TextRC(kScreen3FirstPoolRow, c0 + 2), "E");
  EXPECT_EQ(grid.TextRC(kScreen3FirstPoolRow + 2, c0 + 2), " ");

  const Long T = session.layout.T;
  FifoWeightedIndex thisYear;
  thisYear.Add(2050000, 1.01);
  thisYear.Add(1400, 1.02);
  thisYear.Add(3300, 1.04);
  EXPECT_NEAR(grid.NumberRC(T, 6), thisYear.Average(), 1e-9);
  const double f1 = grid.NumberRC(kScreen3FirstPoolRow, 3), f3 = grid.NumberRC(kScreen3FirstPoolRow + 4, 3);
  EXPECT_NEAR(grid.NumberRC(T, 5),
              (f1 + f3) / (f1 / grid.NumberRC(kScreen3FirstPoolRow, 5) + f3 / grid.NumberRC(kScreen3FirstPoolRow + 4, 5)),
              1e-6);
}

}  // namespace
}  // namespace tw::input_test
