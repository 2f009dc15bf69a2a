// The remaining-layer and layer-movement matrices shared by Reports 16a and 17.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "reports/report16a-17/logic/layer_matrix.h"
#include "tests/support/history_company.h"

namespace tw {
namespace {

// Loads a history of `changes` and `inventories` at base (LIFO cost = base) into the arrays.
void LoadHistory(const std::vector<double>& changes, const std::vector<double>& inventories) {
  // g is shared by all tests of the program, so figures of an earlier case would otherwise remain.
  ResetSharedState();
  g.PeriodsClosed = static_cast<Integer>(changes.size());
  // The arrays must have their size before the loop writes to them.
  g.ResizePeriodHistoryArrays(g.PeriodsClosed);
  for (size_t i = 0; i < changes.size(); ++i) {
    // Periods count from 1, so changes[0] is the change of period 1.
    const long k = static_cast<long>(i + 1);
    g.ChangeAtBase(k) = changes[i];
    // Every figure at cost is twice the one at base, so a matrix that read the wrong array would
    // show: a layer of 100 at base is 200 at cost.
    g.LayerChangeAtCost(k) = changes[i] * 2;
    g.LayerChange(k) = changes[i] * 2;
    g.InventoryAtBase(k) = inventories[i];
    g.LifoInventory(k) = inventories[i] * 2;
  }
}

// In the first case the decrement of 30 in period 3 comes out of layer 2, which falls from 50 to
// 20, while layer 1 keeps its 100. Layer 3 is 0, as a decrement builds none, and period 4 adds 20.
// The last column then adds up to 100 + 20 + 0 + 20 = 140, the inventory of period 4.
TEST(LayerMatrixTest, RemainingLayersPeriodByPeriod) {
  struct Case {
    const char* what;
    std::vector<double> changes, inventories;
    std::vector<std::vector<double>> rows;  // row i: layer i in periods i..P
  };
  const Case cases[] = {
      {"a decrement takes the newest layer first",
       {100, 50, -30, 20},
       {100, 150, 120, 140},
       {{100, 100, 100, 100}, {50, 20, 20}, {0, 0}, {20}}},
      {"a layer that exactly fits stays whole", {100, 50, -50}, {100, 150, 100}, {{100, 100, 100}, {50, 0}, {0}}},
      {"an inventory of 0 clears every layer from that period on",
       {100, 50, -150, 0, 30},
       {100, 150, 0, 0, 30},
       {{100, 100, 0, 0, 0}, {50, 0, 0, 0}, {0, 0, 0}, {0, 0}, {30}}},
      {"an erosion in two later periods",
       {100, 30, -20, 40},
       {100, 130, 110, 150},
       {{100, 100, 100, 100}, {30, 10, 10}, {0, 0}, {40}}},
  };
  for (const Case& c : cases) {
    LoadHistory(c.changes, c.inventories);
    const Integer pc = g.PeriodsClosed;
    const LayerRemaining r = LayerRemainingMatrix(pc, 1);
    for (Integer i = 1; i <= pc; ++i) {
      for (Integer j = i; j <= pc; ++j) {
        // A layer does not exist before its own period, so row i starts at period i: layer 2 in
        // period 4 is the third entry, index 2.
        const double want = c.rows[static_cast<size_t>(i - 1)][static_cast<size_t>(j - i)];
        EXPECT_DOUBLE_EQ(r.atBase(i, j), want) << c.what << " layer " << i << " period " << j;
        EXPECT_DOUBLE_EQ(r.atCost(i, j), 2 * want) << c.what << " layer " << i << " period " << j;
      }
    }
  }
}

// A movement is the change in a layer's remaining amount from one period to the next. Layer 2
// remains at 30, 10 and 10 in periods 2 to 4, so it moves by 30, -20 and 0.
TEST(LayerMatrixTest, MovementsAndTheirMeasures) {
  LoadHistory({100, 30, -20, 40}, {100, 130, 110, 150});
  g.RetailOrCost = RetailMethod;
  g.LayerChange(2) = 36;        // retail price 1.2 of layer 2
  g.LayerChangeAtCost(2) = 27;  // cost price 0.9
  // The rate of the layer's own period also prices a later erosion: 27 * 0.1 = 2.7 when layer 2 is
  // built, and -18 * 0.1 = -1.8 when period 3 takes from it.
  g.PoolUnicapRate(1, 2) = 0.1;
  const LayerRemaining r = LayerRemainingMatrix(4, 1);
  const LayerMovement d = LayerMovementMatrix(r.atBase, 4, 1, true, true);
  EXPECT_DOUBLE_EQ(d.atBase(2, 2), 30);
  EXPECT_DOUBLE_EQ(d.atBase(2, 3), -20);
  EXPECT_DOUBLE_EQ(d.atBase(2, 4), 0);  // nothing moves in period 4
  EXPECT_DOUBLE_EQ(d.atBase(3, 3), 0);  // a decrement builds no layer
  EXPECT_DOUBLE_EQ(d.atRetail(2, 2), 36);
  // An erosion is valued at the prices of the layer it takes from, not of its own period: -20 *
  // 1.2 = -24 at retail and -20 * 0.9 = -18 at cost.
  EXPECT_DOUBLE_EQ(d.atRetail(2, 3), -24);
  EXPECT_DOUBLE_EQ(d.atCost(2, 3), -18);
  EXPECT_DOUBLE_EQ(d.unicap(2, 2), 2.7);
  EXPECT_NEAR(d.unicap(2, 3), -1.8, 1e-12);
  EXPECT_DOUBLE_EQ(d.atBase(4, 4), 40);
}

// The last column equals the engine's own remaining layers of the same pool.
TEST(LayerMatrixTest, LastColumnIsTheEnginesRemainingLayers) {
  for (bool retail : {false, true}) {
    ResetSharedState();
    g.PeriodsClosed = 12;
    g.RetailOrCost = retail ? RetailMethod : CostMethod;
    g.LayerPricingMethod = SingleIndex;
    g.PoolBasePeriod(1) = 2;
    // Eleven periods from base period 2 end at period 12, the last one closed.
    histco::PoolHistory pool = histco::GrowingPool("P", 2, 11, 1000, 0.06, 0.04);
    // The model run puts the pool's history into g, so it has to come before the matrix is taken.
    histco::ModelPool(1, pool, retail);
    const LayerRemaining r = LayerRemainingMatrix(12, 2);
    for (Integer k = 2; k <= 12; ++k) {
      EXPECT_NEAR(r.atBase(k, 12), g.RemainingLayerAtBase(k), 1e-6) << "layer " << k;
      EXPECT_NEAR(r.atCost(k, 12), g.RemainingLayerAtCost(k), 1e-4) << "layer " << k;
    }
  }
}

}  // namespace
}  // namespace tw
