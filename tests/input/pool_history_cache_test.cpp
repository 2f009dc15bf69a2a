// The history cache gives the engine exactly what reading the history file gives it.
#include <gtest/gtest.h>

#include "core/engine/current_period.h"
#include "input/logic/pool_history_cache.h"
#include "input/logic/screen3_load.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"

namespace tw::input_test {
namespace {

// Runs the same period calculation twice from identical inputs, once through the engine's own
// history read and once through the cache, and compares what each leaves in the shared state. Both
// paths work on the globals in g, so inputs are set before each run and results copied out before
// the next one overwrites them. A second test removes the history file to show when a kept copy is
// used and when it is not.
class PoolHistoryCacheTest : public CompanyTest {
 protected:
  struct Results {
    double inventory, expense, layerAtCost, atBase, cumIndex, lifoCc, index, pricingIndex, costFifo;
  };
  // Must run before each computation: the index, pricing index and LIFO complement set here are
  // also read back by Take as results, so a second run could otherwise start from the first run's
  // output.
  static void SetEngineInputs(const Input& in) {
    g.CurrentFifo = in.fifo;
    g.CurrentIndexInput = in.index;
    g.CurrentLayerPricingIndex = in.pricingIndex;
    g.CurrentLifoCostComplement = in.lifoCc;
    g.CurrentFifoCostComplement = in.fifoCc;
    g.CurrentInventoryAtBase = 0;
  }
  static Results Take() {
    return {g.CurrentLifoInventory,      g.CurrentLifoExpense, g.CurrentLayerChangeAtCost,
            g.CurrentInventoryAtBase,    g.CurrentCumulativeIndex, g.CurrentLifoCostComplement,
            g.CurrentIndexInput,         g.CurrentLayerPricingIndex, g.CurrentCostFifoInventory};
  }
  ScriptedDialogs dialogs_;
};

TEST_F(PoolHistoryCacheTest, CachedResultsEqualTheEnginesOwnRead) {
  for (int basis : {CostMethod, RetailMethod}) {
    for (int method = SingleIndex; method <= DualIndex; ++method) {
      SCOPED_TRACE("basis " + std::to_string(basis) + " method " + std::to_string(method));
      // The fixture has already run SetUp once, so that folder is dropped first; each basis and
      // method pair then starts from a new folder and reset state.
      TearDown();
      SetUp();
      Company c;
      c.basis = basis;
      c.method = method;
      c.pools = {{"Steady", 1, 1000, 0.6, 0.8}, {"Shrinking", 1, 5000, 0.55, 0.75}};
      Create(c);
      CloseWith({{1, {1200, 1.05, 1.02, 0.6, 0.8}}, {2, {6000, 1.04, 1.01, 0.55, 0.75}}});
      // Steady's FIFO rises from 1200 to 1500 while Shrinking's falls from 6000 to 4000, so the
      // history covers growth and decline.
      CloseWith({{1, {1500, 1.03, 1.01, 0.62, 0.79}}, {2, {4000, 1.02, 1.03, 0.57, 0.74}}});

      PoolHistoryCache cache;
      const Input cases[] = {
          {1800, 1.04, 1.02, 0.61, 0.8},  // increment
          {900, 1.06, 1.01, 0.6, 0.78},   // decrement into earlier layers
          {0.3, 1.02, 1, 0.6, 0.8},       // full liquidation
          {1600, -0.97, -0.99, 0, 0},     // negative indexes, missing complements
          {1500, 1, 1, 0.62, 0.79},       // index 1.0
      };
      for (Integer pool : {1, 2}) {
        for (const Input& in : cases) {
          SCOPED_TRACE("pool " + std::to_string(pool) + " fifo " + std::to_string(in.fifo));
          g.CurrentPool = pool;
          SetEngineInputs(in);
          EXPECT_TRUE(ComputeCurrentPeriod().ok);
          const Results direct = Take();
          SetEngineInputs(in);
          EXPECT_TRUE(ComputeCurrentPeriodCached(cache, pool).ok);
          const Results cached = Take();
          // These comparisons have no tolerance: a difference in the last bit fails.
          EXPECT_EQ(cached.inventory, direct.inventory);
          EXPECT_EQ(cached.expense, direct.expense);
          EXPECT_EQ(cached.layerAtCost, direct.layerAtCost);
          EXPECT_EQ(cached.atBase, direct.atBase);
          EXPECT_EQ(cached.cumIndex, direct.cumIndex);
          EXPECT_EQ(cached.lifoCc, direct.lifoCc);
          EXPECT_EQ(cached.index, direct.index);
          EXPECT_EQ(cached.pricingIndex, direct.pricingIndex);
          EXPECT_EQ(cached.costFifo, direct.costFifo);
          // Create leaves one period closed and the two closes make three; neither computation may
          // leave that count changed.
          EXPECT_EQ(g.PeriodsClosed, 3);
          EXPECT_EQ(g.PeriodOverride, 0);
        }
      }
      // Ten cached computations, five per pool, leave one entry per pool.
      EXPECT_EQ(cache.Size(), 2u);
    }
  }
}

TEST_F(PoolHistoryCacheTest, HistoryIsReadOncePerPool) {
  Company c;
  c.pools = {{"One", 1, 1000}};
  Create(c);
  PoolHistoryCache cache;
  ASSERT_TRUE(cache.Load(1).ok);
  EXPECT_EQ(g.CurrentYearCost(1), 1000);
  // With the history file gone the kept copy still serves.
  std::filesystem::remove(folder_ / kBhistFileName);
  // Clears the figure from the first load, so the 1000 below can only come from the second.
  g.CurrentYearCost(1) = 0;
  ASSERT_TRUE(cache.Load(1).ok);
  EXPECT_EQ(g.CurrentYearCost(1), 1000);
  // Another last closed period is another history.
  g.PeriodsClosed = 2;
  g.ResizePeriodHistoryArrays(2);
  static_cast<void>(cache.Load(1));  // what it leaves in the arrays is what counts here
  // A copy matched by pool alone would put 1000 back here.
  EXPECT_EQ(g.CurrentYearCost(1), 0);
}

}  // namespace
}  // namespace tw::input_test
