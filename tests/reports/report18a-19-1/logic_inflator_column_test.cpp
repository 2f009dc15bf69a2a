// Report 19's column 4, the inflator effect, under the dual index methods that price a
// new layer at an index of their own: the entered layer pricing index (method 5) and the
// custom layer prices (method 4). Figures worked by hand on one cost pool: 1,000 at base
// in period 1; period 2 brings a FIFO of 1,320 at a current-year index of 1.1, so the
// cumulative index is 1.1, the inventory at base 1,200 and the new layer 200 at base,
// worth 220 at the deflator index. The index effect is 10% on last period's 1,000.
// Indexes are stored in single precision: figures agree to a tenth of a cent.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/engine/period_close.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "reports/report18a-19-1/logic/pool_history_copy.h"
#include "reports/report18a-19-1/logic/report19_breakdown.h"
#include "tests/support/test_company.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

struct Case {
  const char* name;
  int method;
  double pricingIndex;               // the layer pricing index entered for period 2
  double tier1Amount, tier1Index;    // method 4: the custom tier prices of period 2
  double tier2Amount, tier2Index;
  double layer;                      // the new layer as priced
  double inflatorEffect;             // 220 less the layer
  double expense;                    // 1,320 less (1,000 + the layer)
};

const Case kCases[] = {
    // 200 at base x 1.0 x 1.04 = 208; 220 - 208 = 12; reserve 1,320 - 1,208 = 112.
    {"method 5, layer index 1.04", DualIndex, 1.04, 0, 0, 0, 0, 208, 12, 112},
    // Priced at the deflator index itself: no inflator effect.
    {"method 5, layer index 1.1", DualIndex, 1.1, 0, 0, 0, 0, 220, 0, 100},
    // No custom prices: the entered index, 200 x 1.03 = 206; 220 - 206 = 14.
    {"method 4, entered layer index 1.03", DualCustom, 1.03, 0, 0, 0, 0, 206, 14, 114},
    // Custom prices: 102 at 1.02 is 100 at base, the other 100 at base at 1.08 is 108;
    // the layer is 210 (an inflator index of 1.05); 220 - 210 = 10.
    {"method 4, custom tier prices", DualCustom, 1.0, 102, 1.02, 216, 1.08, 210, 10, 110},
};

class InflatorColumnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    root_ = test_support::FreshTempFolder("tw_r19inflator_", {});
  }
  void TearDown() override {
    std::filesystem::remove_all(root_);
    ResetSharedState();
  }
  // The company of the example, and the inputs of period 2.
  void Company(const Case& c, const std::string& name) {
    std::filesystem::create_directories(root_ / name);
    test_support::CompanyShape shape;
    shape.method = c.method;
    shape.labels = {"12/31/2001", "12/31/2002", "12/31/2003"};
    shape.pools = {{"HARDWARE", 1, 1000}};
    const FileResult written = test_support::WriteCompanyFolder((root_ / name).string() + "/", shape);
    ASSERT_TRUE(written.ok) << written.message;
    g.ResizeScreen21Data();
    g.Screen21Data(2, 1, 2) = c.tier1Amount;
    g.Screen21Data(2, 1, 6) = c.tier1Index;
    g.Screen21Data(2, 1, 3) = c.tier2Amount;
    g.Screen21Data(2, 1, 7) = c.tier2Index;
    const FileResult inputs =
        test_support::WriteInputsFile("act2002.prn", {{1, {1320, 1.1, c.pricingIndex}}}, 0);
    ASSERT_TRUE(inputs.ok) << inputs.message;
  }
  static BreakdownOptions Options() {
    BreakdownOptions o;
    o.periodsClosed = g.PeriodsClosed;
    o.basePeriod = 1;
    o.layerPricingMethod = g.LayerPricingMethod;
    return o;
  }
  static void ExpectFigures(const BreakdownComponents& b, const Case& c) {
    EXPECT_NEAR(b.inflator, c.inflatorEffect, 0.001);
    EXPECT_NEAR(b.index, 100, 0.001);
    EXPECT_NEAR(b.erosion, 0, 0.001);
    EXPECT_NEAR(b.expense, c.expense, 0.001);
  }
  std::filesystem::path root_;
};

// The period under way, projected by the engine, and the same period once closed.
TEST_F(InflatorColumnTest, ProjectedAndClosedPeriodAgainstTheHandWorkedTable) {
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Company(c, "co" + std::to_string(++n));
    const ProjectedPeriod projected = ProjectPoolPeriod(1);
    EXPECT_NEAR(projected.layerChangeAtCost, c.layer, 0.001);
    g.CurrentPool = 1;
    ASSERT_TRUE(GetLapse().ok);
    ExpectFigures(BreakdownPoolPeriod(PoolHistoryCopy::FromSharedState(g.PeriodsClosed + 1), 2, &projected, Options()),
                  c);

    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
    ASSERT_EQ(g.PeriodsClosed, 2);
    g.CurrentPool = 1;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_NEAR(g.LayerChangeAtCost(2), c.layer, 0.001);
    ExpectFigures(BreakdownPoolPeriod(PoolHistoryCopy::FromSharedState(g.PeriodsClosed + 1), 2, nullptr, Options()), c);
    ResetSharedState();
  }
}

// A closed period whose cost is 0 (the pool sold out) is read as 1.0 in its own
// breakdown only: the next period, which stocks the pool again, shows no FIFO cost
// complement effect (there was no complement to change from), and its components add up
// to its expense through the quantity change.
TEST(Report19ZeroCostPeriod, TheNextPeriodReadsTheStoredCost) {
  PoolHistoryCopy h = PoolHistoryCopy::Empty(4);
  auto put = [&](long k, double cost, double atBase, double change, double layer, double layerAtCost, double lifo,
                 double reserve, double expense, double costFifo, float cur, float cum, float inflator, float lifoCc) {
    PoolHistoryCopy::Put(h.cost, k, cost);
    PoolHistoryCopy::Put(h.inventoryAtBase, k, atBase);
    PoolHistoryCopy::Put(h.changeAtBase, k, change);
    PoolHistoryCopy::Put(h.layerChange, k, layer);
    PoolHistoryCopy::Put(h.layerChangeAtCost, k, layerAtCost);
    PoolHistoryCopy::Put(h.lifoInventory, k, lifo);
    PoolHistoryCopy::Put(h.reserve, k, reserve);
    PoolHistoryCopy::Put(h.expense, k, expense);
    PoolHistoryCopy::Put(h.costFifo, k, costFifo);
    PoolHistoryCopy::Put(h.currentIndex, k, cur);
    PoolHistoryCopy::Put(h.cumulativeIndex, k, cum);
    PoolHistoryCopy::Put(h.inflatorIndex, k, inflator);
    PoolHistoryCopy::Put(h.lifoCostComplement, k, lifoCc);
  };
  // Retail: 1,000 at 0.6 LIFO and 0.75 FIFO; sold out; 1,100 at 1.1, cost FIFO 825.
  put(1, 1000, 1000, 1000, 1000, 600, 600, 150, 150, 750, 1.0f, 1.0f, 1.0f, 0.6f);
  put(2, 0, 0, -1000, -1000, -600, 0, 0, -150, 0, 1.0f, 1.0f, 1.0f, 0.6f);
  put(3, 1100, 1000, 1000, 1100, 660, 660, 165, 165, 825, 1.1f, 1.1f, 1.1f, 0.6f);
  BreakdownOptions o;
  o.periodsClosed = 3;
  o.retail = true;
  o.layerPricingMethod = SingleIndex;
  // The rows by years and by pools read the periods in either order: the same figures.
  const BreakdownComponents first = BreakdownPoolPeriod(h, 3, nullptr, o);
  (void)BreakdownPoolPeriod(h, 2, nullptr, o);
  const BreakdownComponents after = BreakdownPoolPeriod(h, 3, nullptr, o);
  for (const BreakdownComponents& b : {first, after}) {
    EXPECT_EQ(b.fifoComplement, 0);
    EXPECT_NEAR(b.index + b.inflator + b.erosion + b.quantity + b.lifoComplement + b.fifoComplement, 165, 1e-9);
  }
  EXPECT_EQ(first.quantity, after.quantity);
  EXPECT_DOUBLE_EQ(PoolHistoryCopy::At(h.cost, 2), 0.0);
}

}  // namespace
}  // namespace tw
