// Current-period computation, one table. Each case builds a short pool history with the
// recomputation, then computes the period after it through an override of that period
// (the arrays as built are used, as report screens do for the unclosed period).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/engine/current_period.h"
#include "core/engine/pool_layers.h"
#include "engine_test_support.h"

namespace tw {
namespace {

using engine_test::Facts;
using engine_test::NewCompany;
using engine_test::StoreFacts;

constexpr double kNot = std::numeric_limits<double>::quiet_NaN();  // not checked

// Cost history, base period 1:
//   P1 FIFO 100 at base 100 (index 1.00): base layer 100, at cost 100
//   P2 FIFO 165 at base 150 (index 1.10): layer 50 at base priced 55, at cost 55
// Recomputed: LIFO 100, 155; reserve 0, 10; remaining 100 and 50 at base, 100 and 55 at
// cost; balances Aux1 150, 50 and Aux2 155, 55.
void CostHistory() {
  StoreFacts({{100, 100, 100, 100, 0, 0}, {165, 150, 55, 55, 0, 0}});
}

// Retail history, one period: retail 100 at base 100, layer 100 at cost 60, cost FIFO 70
// (LIFO 60, reserve 10, remaining 100 at base and 60 at cost).
void RetailHistory() { StoreFacts({{100, 100, 100, 60, 70, 0.6f}}); }

struct Inputs {
  double fifo = 0;
  double index = 1.0;
  double pricingIndex = 0;
  double lifoCc = 0;
  double fifoCc = 0;
  double atBase = 0;
};

struct Expected {
  double cumIndex = kNot;
  double inflator = kNot;
  double atBase = kNot;
  double change = kNot;
  double layer = kNot;
  double layerAtCost = kNot;
  double lifo = kNot;
  double costFifo = kNot;
  double expense = kNot;
  double unicap = kNot;
};

struct CurrentCase {
  const char* name;
  int basis;
  int method;
  int periods;                   // closed periods of the history
  std::function<void()> history; // stored facts
  std::function<void()> setup;   // company switches, rates, figures, after the recomputation
  Inputs in;
  Expected out;
};

const CurrentCase kCases[] = {
    // Index 1.0 keeps the prior index 1.1 (through its text): at base 88 / 1.1 = 80,
    // change -70. Balances from the end: P2 50 does not exceed 70, P1 150 does: j = 1,
    // price (100/100)/(100/100) = 1, e = -70 + 50 = -20; at cost -20 x 1 x 1 - 55 = -75;
    // priced -20 x 1 - 55 = -75; LIFO 155 - 75 = 80; expense (88 - 80) - 10 = -2.
    {"decrement_reaches_the_base_layer", CostMethod, SingleIndex, 2, CostHistory, nullptr,
     {88, 1.0}, {1.1, kNot, 80, -70, -75, -75, 80, 88, -2}},
    // At base 143 / 1.1 = 130, change -20: P2's 50 covers it; price (55/50)/(55/55) = 1.1;
    // e = -20; at cost -20 x 1.1 x 1 - 0 = -22; LIFO 133.
    {"decrement_within_the_latest_layer", CostMethod, SingleIndex, 2, CostHistory, nullptr,
     {143, 1.0}, {kNot, kNot, 130, -20, -22, -22, 133, 143, 0}},
    // Same FIFO at index 1.0: the stored inventory at base, no change, no layer.
    {"index_one_with_unchanged_fifo", CostMethod, SingleIndex, 2, CostHistory, nullptr,
     {165, 1.0}, {1.1, 1.1, 150, 0, 0, 0, 155, 165, 0}},
    // Retail increment, FIFO 100 at index 0.8: at base 100 / 0.8 = 125, change 25 priced
    // 0.8 x 25 = 20; LIFO cost complement 0 becomes 0.5: at cost 10; LIFO 70; cost FIFO
    // 100 x 0.7 = 70; expense (70 - 70) - 10 = -10.
    {"retail_increment_uses_half_for_a_zero_cost_complement", RetailMethod, SingleIndex, 1, RetailHistory, nullptr,
     {100, 0.8, 0, 0, 0.7}, {0.8, 0.8, 125, 25, 20, 10, 70, 70, -10}},
    // Retail decrement with FIFO cost complement 0: the 0.5 default is for increments only.
    // Change -20 from the base layer at (60/100)/(60/100) = 1: at cost -20 x 1 x 0.6 = -12.
    {"retail_decrement_keeps_a_zero_fifo_cost_complement", RetailMethod, SingleIndex, 1, RetailHistory, nullptr,
     {80, 1.0, 0, 0, 0}, {kNot, kNot, 80, -20, -20, -12, 48, 0, -58}},
    // Full liquidation: LIFO 0, layers reversed; the reserve becomes the FIFO at cost left
    // (0.49), as the close stores it: expense 0.49 - the prior reserve 10.
    {"fifo_049_liquidates", CostMethod, SingleIndex, 2, CostHistory, nullptr,
     {0.49, 1.0}, {kNot, kNot, 0, kNot, -155, -155, 0, 0.49, 0.49 - 10}},
    // 0.5 is half a unit: at base 0.5 / 1.1; the decrement takes all but that from the layers.
    {"fifo_050_is_kept", CostMethod, SingleIndex, 2, CostHistory, nullptr,
     {0.5, 1.0}, {kNot, kNot, 0.5 / 1.1, kNot, kNot, kNot, 0.5 / 1.1, 0.5, kNot}},
    {"thousands_00004_liquidates", CostMethod, SingleIndex, 2, CostHistory, [] { g.RoundToThousands = -3; },
     {0.0004, 1.0}, {kNot, kNot, 0, kNot, -155, -155, 0, 0.0004, 0.0004 - 10}},
    {"thousands_00005_is_kept", CostMethod, SingleIndex, 2, CostHistory, [] { g.RoundToThousands = -3; },
     {0.0005, 1.0}, {kNot, kNot, 0.0005 / 1.1, kNot, kNot, kNot, 0.0005 / 1.1, 0.0005, kNot}},
    // -0.05 is read as 1.95: cumulative 1.1 x 1.95 = 2.145; at base 429 / 2.145 = 200,
    // change +50 priced 2.145 x 50 = 107.25.
    {"negative_index_reads_as_two_less", CostMethod, SingleIndex, 2, CostHistory, nullptr,
     {429, -0.05}, {2.145, 2.145, 200, 50, 107.25, 107.25, 262.25, 429, kNot}},
    // -2.5 becomes -0.5: liquidation; the FIFO of 300 kept is the reserve.
    {"index_minus_2_5_liquidates", CostMethod, SingleIndex, 2, CostHistory, nullptr,
     {300, -2.5}, {kNot, kNot, 0, kNot, -155, -155, 0, 300, 300 - 10}},
    {"index_minus_2_liquidates", CostMethod, SingleIndex, 2, CostHistory, nullptr,
     {300, -2}, {kNot, kNot, 0, kNot, -155, -155, 0, 300, 300 - 10}},
    // Method 5 without a layer pricing index: prior cumulative 1.1 x 1.0. At base 220/1.1 =
    // 200, change 50 priced 1.1 x 50 = 55.
    {"dual_index_without_pricing_index", CostMethod, DualIndex, 2, CostHistory, nullptr,
     {220, 1.0, 0}, {1.1, 1.1, 200, 50, 55, 55, 210, 220, kNot}},
    // Method 5 with 1.2: inflator 1.1 x 1.2 = 1.32; layer 50 x 1.32 = 66.
    {"dual_index_with_pricing_index", CostMethod, DualIndex, 2, CostHistory, nullptr,
     {220, 1.0, 1.2}, {1.1, 1.32, 200, 50, 66, 66, 221, 220, kNot}},
    // Method 3 at index 1.0: (1.1 + 1.1) / 2.
    {"dual_average_increment", CostMethod, DualAverage, 2, CostHistory, nullptr,
     {220, 1.0}, {1.1, 1.1, 200, 50, 55, 55, 210, 220, kNot}},
    // Method 2: the prior index 1.1 although the cumulative index is 1.1 x 1.2 = 1.32.
    // At base 264 / 1.32 = 200, change 50 priced 1.1 x 50 = 55.
    {"dual_prior_year_end_increment", CostMethod, DualPriorYearEnd, 2, CostHistory, nullptr,
     {264, 1.2}, {1.32, 1.1, 200, 50, 55, 55, 210, 264, kNot}},
    // Supplied inventory at base 1000; indexes rounded to 2 decimals: 1100.00055 / 1000 =
    // 1.10000055 -> 1.10; recomputed 1100.00055 / 1.1 = 1000.0005: within one millionth,
    // the supplied 1000 stays.
    {"override_keeps_supplied_inventory_at_base", CostMethod, SingleIndex, 2, CostHistory,
     [] { g.IndexRoundingPrecision = 2; }, {1100.00055, 1.05, 0, 0, 0, 1000}, {1.1, kNot, 1000}},
    // 1102.2 / 1000 = 1.1022 -> 1.10; recomputed 1102.2 / 1.1 = 1002 replaces 1000.
    {"override_replaces_supplied_inventory_at_base", CostMethod, SingleIndex, 2, CostHistory,
     [] { g.IndexRoundingPrecision = 2; }, {1102.2, 1.05, 0, 0, 0, 1000}, {1.1, kNot, 1002}},
    // A decrement that the remaining layers do not cover (their balance 120 was left by an
    // inconsistent history): every remaining layer is taken, at cost -125.
    {"uncovered_decrement_takes_every_remaining_layer", CostMethod, SingleIndex, 2, CostHistory,
     [] {
       g.RemainingLayerAtBase(1) = 70;
       g.RemainingLayerAtCost(1) = 70;
       g.RemainingLayerAux1(1) = 120;
       g.RemainingLayerAux2(1) = 125;
     },
     {11, 1.0}, {kNot, kNot, 10, -140, -125, -125, 30, 11, kNot}},
    // Method 4 for a pool above 40 (no custom figures there): the entered layer pricing
    // index prices the layer: 1.1 x 1.2 = 1.32; 50 x 1.32 = 66.
    {"custom_prices_pool_above_40_use_the_entered_index", CostMethod, DualCustom, 2, CostHistory,
     [] {
       g.PoolName(41) = "POOL 41";
       g.PoolBasePeriod(41) = 1;
       g.CurrentPool = 41;
       g.Screen21Data(3, 40, 6) = 9;  // pool 40's figures are not pool 41's
     },
     {220, 1.0, 1.2}, {kNot, 1.32, 200, 50, 66, 66, 221, kNot, kNot}},
    // Method 4 without figures and without an entered index: the prior index 1.1.
    {"custom_prices_without_figures_or_index", CostMethod, DualCustom, 2, CostHistory, nullptr,
     {220, 1.0, 0}, {kNot, 1.1, 200, 50, 55, 55, 210, kNot, kNot}},
    // Method 4 with Screen 21 tiers (retail): tier 1 12 at 1.2 (10 at base), tier 2 13 at
    // 1.3 (10 at base), beyond at 1.4. Change 20 + 7.5: 12 + 13 + 7.5 x 1.4 = 35.5.
    // Cost complement 15 / (12 + 13 + 0) = 0.6: at cost 21.3; stored in the pool's input.
    {"custom_prices_from_screen21_tiers", RetailMethod, DualCustom, 1, RetailHistory,
     [] {
       g.Screen21Data(2, 1, 2) = 12;
       g.Screen21Data(2, 1, 6) = 1.2;
       g.Screen21Data(2, 1, 3) = 13;
       g.Screen21Data(2, 1, 7) = 1.3;
       g.Screen21Data(2, 1, 8) = 1.4;
       g.Screen21Data(2, 1, 12) = 15;
     },
     {127.5, 1.0, 0, 0.5, 0.7}, {kNot, 35.5 / 27.5, 127.5, 27.5, 35.5, 21.3, 81.3, kNot, kNot}},
    // UNICAP, one rate: the rate the rate loader gives the pool for period 3 (25%):
    // increment 55 at cost -> UNICAP 13.75, inside the LIFO inventory.
    {"unicap_one_rate_from_the_loaded_rates", CostMethod, SingleIndex, 2, CostHistory,
     [] {
       g.WithUnicap = "T";
       g.UnicapMode = UnicapOneRate;
       g.PoolUnicapRate(1, 3) = 0.25;
     },
     {220, 1.0}, {kNot, kNot, 200, 50, 55, 55, 155 + 55 + 13.75, kNot, kNot, 13.75}},
    {"unicap_one_rate_from_the_period_rate", CostMethod, SingleIndex, 2, CostHistory,
     [] {
       g.WithUnicap = "T";
       g.UnicapMode = UnicapOneRate;
       g.PeriodUnicapRate(3) = 0.25f;
     },
     {220, 1.0}, {kNot, kNot, 200, 50, 55, 55, 155 + 55 + 13.75, kNot, kNot, 13.75}},
    // Report 18's UNICAP run leaves the UNICAP layer out of the LIFO inventory.
    {"unicap_outside_lifo_for_report18", CostMethod, SingleIndex, 2, CostHistory,
     [] {
       g.WithUnicap = "T";
       g.UnicapMode = UnicapMultipleRates;
       g.PoolUnicapRate(1, 3) = 0.25;
       g.Report18UnicapFlag = 1;
     },
     {220, 1.0}, {kNot, kNot, 200, 50, 55, 55, 210, kNot, kNot, 13.75}},
    // UNICAP decrement from P2 (rate 25%): (55/55) x -20 x 1.1 x 0.25 - 0 = -5.5.
    {"unicap_decrement_at_the_layer_rate", CostMethod, SingleIndex, 2, CostHistory,
     [] {
       g.WithUnicap = "T";
       g.UnicapMode = UnicapMultipleRates;
       g.PoolUnicapRate(1, 2) = 0.25;
     },
     {143, 1.0}, {kNot, kNot, 130, -20, -22, -22, 133 - 5.5, kNot, kNot, -5.5}},
    // UNICAP full liquidation: the UNICAP balance (here 30) is reversed.
    {"unicap_liquidation_reverses_the_balance", CostMethod, SingleIndex, 2, CostHistory,
     [] {
       g.WithUnicap = "T";
       g.UnicapMode = UnicapMultipleRates;
       g.RemainingUnicapAux(1) = 30;
     },
     {0, 1.0}, {kNot, kNot, 0, kNot, -155, -155, 0, 0, -10, -30}},
};

void Check(const char* what, double actual, double expected) {
  if (std::isnan(expected)) return;
  EXPECT_NEAR(actual, expected, 1e-6 * (1 + std::fabs(expected))) << what;
}

class CurrentPeriodTable : public ::testing::TestWithParam<CurrentCase> {};

TEST_P(CurrentPeriodTable, ComputesThePeriodAfterTheHistory) {
  const CurrentCase& c = GetParam();
  NewCompany(c.periods, 1, c.basis, c.method);
  c.history();
  ComputePoolLayers();
  if (c.setup) c.setup();
  // Values an earlier pool left behind must not survive any path.
  g.CurrentCumulativeIndex = g.CurrentInflatorIndex = g.CurrentLayerChange = 777;
  g.CurrentLayerChangeAtCost = g.CurrentUnicapLayer = g.PendingUnicapLayer = 777;
  g.CurrentLifoInventory = g.CurrentCostFifoInventory = g.CurrentLifoExpense = 777;

  g.CurrentFifo = c.in.fifo;
  g.CurrentIndexInput = c.in.index;
  g.CurrentLayerPricingIndex = c.in.pricingIndex;
  g.CurrentLifoCostComplement = c.in.lifoCc;
  g.CurrentFifoCostComplement = c.in.fifoCc;
  g.CurrentInventoryAtBase = c.in.atBase;
  g.PeriodOverride = static_cast<Integer>(c.periods + 1);

  EXPECT_TRUE(ComputeCurrentPeriod().ok);

  EXPECT_EQ(g.PeriodsClosed, c.periods);
  Check("CurrentCumulativeIndex", g.CurrentCumulativeIndex, c.out.cumIndex);
  Check("CurrentInflatorIndex", g.CurrentInflatorIndex, c.out.inflator);
  Check("CurrentInventoryAtBase", g.CurrentInventoryAtBase, c.out.atBase);
  Check("CurrentChangeAtBase", g.CurrentChangeAtBase, c.out.change);
  Check("CurrentLayerChange", g.CurrentLayerChange, c.out.layer);
  Check("CurrentLayerChangeAtCost", g.CurrentLayerChangeAtCost, c.out.layerAtCost);
  Check("CurrentLifoInventory", g.CurrentLifoInventory, c.out.lifo);
  Check("CurrentCostFifoInventory", g.CurrentCostFifoInventory, c.out.costFifo);
  Check("CurrentLifoExpense", g.CurrentLifoExpense, c.out.expense);
  const bool unicapRun = g.WithUnicap == "T";
  Check("CurrentUnicapLayer", g.CurrentUnicapLayer, unicapRun ? c.out.unicap : 0);
  Check("PendingUnicapLayer", g.PendingUnicapLayer, unicapRun ? c.out.unicap : 0);
  // Nothing of the earlier values is left anywhere.
  for (double v : {g.CurrentCumulativeIndex, g.CurrentInflatorIndex, g.CurrentLayerChange,
                   g.CurrentLayerChangeAtCost, g.CurrentUnicapLayer, g.PendingUnicapLayer,
                   g.CurrentLifoInventory, g.CurrentCostFifoInventory, g.CurrentLifoExpense}) {
    EXPECT_NE(v, 777.0);
  }
}

INSTANTIATE_TEST_SUITE_P(CurrentPeriod, CurrentPeriodTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CurrentCase>& info) { return std::string(info.param.name); });

TEST(ComputeCurrentPeriod, NegativeIndexesAreStoredBack) {
  NewCompany(2, 1, CostMethod, DualIndex);
  CostHistory();
  ComputePoolLayers();
  g.CurrentFifo = 200;
  g.CurrentIndexInput = -0.05;
  g.CurrentLayerPricingIndex = -0.1;
  g.PeriodOverride = 3;
  EXPECT_TRUE(ComputeCurrentPeriod().ok);
  EXPECT_DOUBLE_EQ(g.CurrentIndexInput, 1.95);
  EXPECT_DOUBLE_EQ(g.CurrentLayerPricingIndex, 1.9);
}

TEST(ComputeCurrentPeriod, OverrideRestoresPeriodsClosedAlsoOnError) {
  NewCompany(2);
  CostHistory();
  g.PeriodOverride = 2;
  g.CurrentPool = 200;  // outside the pool table: the computation fails
  g.CurrentFifo = 100;
  g.CurrentIndexInput = 1.0;
  const EngineOutcome outcome = ComputeCurrentPeriod();
  EXPECT_EQ(g.PeriodsClosed, 2);
  // The failure is told to the caller, with its reason.
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.reason.empty());
}

}  // namespace
}  // namespace tw
