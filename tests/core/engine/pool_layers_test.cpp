// Pool history recomputation: golden multi-period histories computed by hand.
//
// Every case starts from the stored facts of a pool (FIFO, inventory at base, the layer
// priced and at cost, and in the retail method the FIFO at cost and cost complement),
// runs ComputePoolLayers and compares the derived arrays. The stored facts are the same
// for every layer pricing method: the recomputation takes each period's layer as stored,
// so the methods differ only in the inflator index they give the decrement period.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/engine/pool_layers.h"
#include "core/helpers/number_helpers.h"
#include "engine_test_support.h"

namespace tw {
namespace {

using engine_test::ExpectPeriods;
using engine_test::Facts;
using engine_test::NewCompany;
using engine_test::StoreFacts;

// Cost method, base period 1, four closed periods:
//   P1 FIFO 1000 at base 1000 (index 1.00): base layer 1000, at cost 1000
//   P2 FIFO 1320 at base 1200 (index 1.10): increment 200 priced 220, at cost 220
//   P3 FIFO 1150 at base 1000 (index 1.15): decrement 200, takes back the P2 layer (-220)
//   P4 FIFO 1560 at base 1200 (index 1.30): increment 200 priced 260, at cost 260
const std::vector<Facts> kCostFacts = {
    {1000, 1000, 1000, 1000, 0, 0}, {1320, 1200, 220, 220, 0, 0},
    {1150, 1000, -220, -220, 0, 0}, {1560, 1200, 260, 260, 0, 0}};

// Retail method, the same pool at retail; LIFO cost complements 0.6, 0.6, -, 0.5:
//   P1 retail 2000 at base 2000, layer 2000 at cost 1200, cost FIFO 1300
//   P2 retail 2640 at base 2400, layer 440 at cost 264, cost FIFO 1700
//   P3 retail 2300 at base 2000, decrement -440 at cost -264, cost FIFO 1500
//   P4 retail 3120 at base 2400, layer 520 at cost 260, cost FIFO 2000
const std::vector<Facts> kRetailFacts = {
    {2000, 2000, 2000, 1200, 1300, 0.6f}, {2640, 2400, 440, 264, 1700, 0.6f},
    {2300, 2000, -440, -264, 1500, 0.6f}, {3120, 2400, 520, 260, 2000, 0.5f}};

enum class RunMode { Ordinary, Close, Unclose, Override3 };

struct Expect {
  const char* array;
  std::vector<double> values;  // periods 1, 2, ...
};

struct PoolCase {
  const char* name;
  int basis;
  int method;
  int unicap;  // 0 none, 1 one rate (PeriodUnicapRate), 2 per-pool rates (PoolUnicapRate)
  RunMode mode;
  const std::vector<Facts>* facts;
  std::function<void()> setup;  // stale or stored values the case starts from
  std::vector<Expect> expect;
};

// Rates of the UNICAP cases: 12.5% in periods 1-3, 25% in period 4 (exact in single
// precision, in which the one-rate table holds them).
void SetRates(int unicap) {
  const double rates[] = {0.125, 0.125, 0.125, 0.25};
  g.WithUnicap = "T";
  g.UnicapMode = static_cast<Integer>(unicap);
  for (int k = 1; k <= 4; ++k) {
    if (unicap == 2) g.PoolUnicapRate(1, k) = rates[k - 1];
    if (unicap == 1) g.PeriodUnicapRate(k) = static_cast<float>(rates[k - 1]);
  }
}

// Derived values every ordinary cost-method run must give (the methods differ in II(3)):
//   CumulativeIndex  = FIFO / at base: 1.00, 1.10, 1.15, 1.30
//   CurrentYearIndex = index / prior index: 1.00 (base), 1.10/1.00, 1.15/1.10, 1.30/1.15
//   ChangeAtBase     = 1000 (base), 1200-1000, 1000-1200, 1200-1000
//   InflatorIndex of increments = layer / change: 1000/1000, 220/200, -, 260/200
//   LIFO inventory   = 1000, 1000+220, 1220-220, 1000+260
//   reserve = FIFO - LIFO: 0, 100, 150, 300; expense = change of reserve: 0, 100, 50, 150
//   erosion as of 4: +200 stands; -200 uses up P2's 200; base 1000 whole
//   remaining at cost: P4 whole 260, base (1000/1000) x 1000 x 1000/1000 = 1000
const std::vector<Expect> kCostCommon = {
    {"CumulativeIndex", {1.0, 1.1, 1.15, 1.3}},
    {"CurrentYearIndex", {1.0, 1.1 / 1.0, 1.15 / 1.1, 1.3 / 1.15}},
    {"ChangeAtBase", {1000, 200, -200, 200}},
    {"CostFifoInventory", {1000, 1320, 1150, 1560}},
    {"LifoInventory", {1000, 1220, 1000, 1260}},
    {"LifoReserve", {0, 100, 150, 300}},
    {"LifoExpense", {0, 100, 50, 150}},
    {"LifoCostComplement", {1, 1, 0, 1}},
    {"RemainingLayerAtBase", {1000, 0, 0, 200}},
    {"RemainingLayerAux1", {1200, 200, 200, 200}},
    {"RemainingLayerAtCost", {1000, 0, 0, 260}},
    {"RemainingLayerAux2", {1260, 260, 260, 260}},
};

std::vector<Expect> With(std::vector<Expect> base, const std::vector<Expect>& more) {
  for (const Expect& e : more) base.push_back(e);
  return base;
}

const PoolCase kCases[] = {
    // ---- the five layer pricing methods, cost method, ordinary run ----
    {"cost_single_index", CostMethod, SingleIndex, 0, RunMode::Ordinary, &kCostFacts, nullptr,
     // decrement P3 at its own index 1.15
     With(kCostCommon, {{"InflatorIndex", {1.0, 1.1, 1.15, 1.3}}})},
    {"cost_dual_prior_year_end", CostMethod, DualPriorYearEnd, 0, RunMode::Ordinary, &kCostFacts, nullptr,
     // decrement P3 at the prior index 1.10
     With(kCostCommon, {{"InflatorIndex", {1.0, 1.1, 1.1, 1.3}}})},
    {"cost_dual_average", CostMethod, DualAverage, 0, RunMode::Ordinary, &kCostFacts, nullptr,
     // decrement P3 at (1.15 + 1.10) / 2 = 1.125
     With(kCostCommon, {{"InflatorIndex", {1.0, 1.1, 1.125, 1.3}}})},
    {"cost_dual_custom", CostMethod, DualCustom, 0, RunMode::Ordinary, &kCostFacts,
     [] {
       const float stored[] = {1.0f, 1.05f, 1.12f, 1.25f};  // custom layer prices as entered
       for (int k = 1; k <= 4; ++k) g.InflatorIndex(k) = stored[k - 1];
     },
     // custom prices are kept for every period outside a close
     With(kCostCommon, {{"InflatorIndex", {1.0, 1.05, 1.12, 1.25}}})},
    {"cost_dual_index", CostMethod, DualIndex, 0, RunMode::Ordinary, &kCostFacts,
     [] {
       g.InflatorIndex(3) = 1.122f;         // stored: 1.10 x entered 1.02
       g.CurrentLayerPricingIndex = 1.5;    // left over from an earlier caller
     },
     // the decrement keeps its stored inflator (not 1.10 x 1.5)
     With(kCostCommon, {{"InflatorIndex", {1.0, 1.1, 1.122, 1.3}}})},

    // ---- retail method ----
    // CumulativeIndex 2640/2400 = 1.10, 2300/2000 = 1.15, 3120/2400 = 1.30
    // LIFO 1200, 1200+264, 1464-264, 1200+260; reserve = cost FIFO - LIFO:
    // 1300-1200, 1700-1464, 1500-1200, 2000-1460; expense 100, 136, 64, 240
    // cost complement of increments = at cost / priced: 0.6, 0.6, (kept), 0.5
    // remaining at cost: base (2000/2000) x 2000 x 1200/2000 = 1200; P4 whole 260
    {"retail_single_index", RetailMethod, SingleIndex, 0, RunMode::Ordinary, &kRetailFacts, nullptr,
     {{"CumulativeIndex", {1.0, 1.1, 1.15, 1.3}},
      {"ChangeAtBase", {2000, 400, -400, 400}},
      {"InflatorIndex", {1.0, 1.1, 1.15, 1.3}},
      {"LifoCostComplement", {0.6, 0.6, 0.6, 0.5}},
      {"CostFifoInventory", {1300, 1700, 1500, 2000}},
      {"LifoInventory", {1200, 1464, 1200, 1460}},
      {"LifoReserve", {100, 236, 300, 540}},
      {"LifoExpense", {100, 136, 64, 240}},
      {"RemainingLayerAtBase", {2000, 0, 0, 400}},
      {"RemainingLayerAtCost", {1200, 0, 0, 260}},
      {"RemainingLayerAux2", {1460, 260, 260, 260}}}},
    {"retail_dual_prior_year_end", RetailMethod, DualPriorYearEnd, 0, RunMode::Ordinary, &kRetailFacts, nullptr,
     {{"InflatorIndex", {1.0, 1.1, 1.1, 1.3}}, {"LifoInventory", {1200, 1464, 1200, 1460}}}},

    // ---- UNICAP report runs ----
    // Rates 12.5%, 12.5%, 12.5%, 25%. Period by period (erosion as of i):
    //   i=1 increment: 1000 x 12.5% = 125
    //   i=2 increment: 220 x 12.5% = 27.5
    //   i=3 decrement: balance after = base 1000 at 12.5% = 125; before = 125 + 27.5 -> -27.5
    //   i=4 increment: 260 x 25% = 65
    // remaining UNICAP cost as of 4: 125, 0, 0, 65; balances 190, 65, 65, 65
    {"cost_unicap_per_pool_rates", CostMethod, SingleIndex, 2, RunMode::Ordinary, &kCostFacts, nullptr,
     With(kCostCommon, {{"UnicapLayer", {125, 27.5, -27.5, 65}},
                        {"RemainingUnicapCost", {125, 0, 0, 65}},
                        {"RemainingUnicapAux", {190, 65, 65, 65}}})},
    {"cost_unicap_one_rate", CostMethod, SingleIndex, 1, RunMode::Ordinary, &kCostFacts, nullptr,
     With(kCostCommon, {{"UnicapLayer", {125, 27.5, -27.5, 65}},
                        {"RemainingUnicapCost", {125, 0, 0, 65}},
                        {"RemainingUnicapAux", {190, 65, 65, 65}}})},
    // Retail: 1200 x 12.5% = 150; 264 x 12.5% = 33; P3: 1200 x 12.5% - (150 + 33) = -33;
    // 260 x 25% = 65.
    {"retail_unicap_per_pool_rates", RetailMethod, DualAverage, 2, RunMode::Ordinary, &kRetailFacts, nullptr,
     {{"UnicapLayer", {150, 33, -33, 65}},
      {"RemainingUnicapCost", {150, 0, 0, 65}},
      {"RemainingUnicapAux", {215, 65, 65, 65}},
      {"LifoInventory", {1200, 1464, 1200, 1460}}}},
    // A close never recomputes the UNICAP layers: the stored UNICAP layer stays.
    {"close_leaves_unicap_layers", CostMethod, SingleIndex, 2, RunMode::Close, &kCostFacts,
     [] {
       for (int k = 1; k <= 4; ++k) g.UnicapLayer(k) = 7;
       g.WithUnicap = " ";
     },
     {{"UnicapLayer", {7, 7, 7, 7}}}},

    // ---- close, unclose and override ----
    // Close: periods 1-3 are stored with positive LIFO inventories, so only period 4 (as
    // the close stored its facts, other values stale) is revalued; the stale inflator 1.05
    // of period 2 stays.
    {"close_revalues_the_new_period_only", CostMethod, SingleIndex, 0, RunMode::Close, &kCostFacts,
     [] {
       const double lifo[] = {1000, 1220, 1000};
       for (int k = 1; k <= 3; ++k) {
         g.LifoInventory(k) = lifo[k - 1];
         g.LifoReserve(k) = g.CurrentYearCost(k) - lifo[k - 1];
         g.CumulativeIndex(k) = static_cast<float>(g.CurrentYearCost(k) / g.InventoryAtBase(k));
       }
       g.ChangeAtBase(1) = 1000;
       g.ChangeAtBase(2) = 200;
       g.ChangeAtBase(3) = -200;
       g.InflatorIndex(2) = 1.05f;
       g.CumulativeIndex(4) = 7;  // left by another pool
       g.LifoInventory(4) = 0;    // cleared by the close: not part of the test of F
     },
     {{"InflatorIndex", {0, 1.05, 0, 1.3}},
      {"CumulativeIndex", {1.0, 1.1, 1.15, 1.3}},
      {"LifoInventory", {1000, 1220, 1000, 1260}},
      {"LifoReserve", {0, 100, 150, 300}},
      {"LifoExpense", {0, 0, 0, 150}},
      {"RemainingLayerAux2", {1260, 260, 260, 260}}}},
    // Close with a stored period whose LIFO inventory is 0: everything from the base.
    {"close_recomputes_from_base_after_a_zero_lifo", CostMethod, SingleIndex, 0, RunMode::Close, &kCostFacts,
     [] {
       g.LifoInventory(1) = 1000;
       g.LifoInventory(2) = 0;
       g.LifoInventory(3) = 1000;
       g.InflatorIndex(2) = 1.05f;
     },
     With(kCostCommon, {{"InflatorIndex", {1.0, 1.1, 1.15, 1.3}}})},
    // Close with the dual index method: only the new period takes the entered index.
    // P4 here is a decrement (at base 900): inflator = prior index 1.15 x entered 1.2.
    {"close_dual_index_prices_only_the_new_period", CostMethod, DualIndex, 0, RunMode::Close, &kCostFacts,
     [] {
       g.CurrentYearCost(4) = 1170;
       g.InventoryAtBase(4) = 900;
       g.LayerChange(4) = -100;
       g.LayerChangeAtCost(4) = -100;
       g.InflatorIndex(3) = 1.122f;
       g.CurrentLayerPricingIndex = 1.2;
     },
     {{"InflatorIndex", {1.0, 1.1, 1.122, 1.15 * 1.2}},
      {"ChangeAtBase", {1000, 200, -200, -100}},
      {"LifoInventory", {1000, 1220, 1000, 900}}}},
    // Unclose: indexes and LIFO values stay as stored (here deliberately odd), the
    // remaining layers are recomputed.
    {"unclose_recomputes_remaining_layers_only", CostMethod, SingleIndex, 0, RunMode::Unclose, &kCostFacts,
     [] {
       for (int k = 1; k <= 4; ++k) g.ChangeAtBase(k) = (k == 1) ? 1000 : (k == 3 ? -200 : 200);
       g.CumulativeIndex(3) = 9;
       g.LifoInventory(1) = 1000;
       g.LifoInventory(2) = 1220;
       g.LifoInventory(3) = 777;
       g.LifoInventory(4) = 1260;
     },
     {{"CumulativeIndex", {0, 0, 9, 0}},
      {"LifoInventory", {1000, 1220, 777, 1260}},
      {"RemainingLayerAtBase", {1000, 0, 0, 200}},
      {"RemainingLayerAux2", {1260, 260, 260, 260}}}},
    // Override 3: period 3 only in the index section, LIFO values 1..3, remaining layers
    // as of 3 (base 1000 whole: (1000/1000) x 1000 x 1000/1000); period 4 untouched.
    {"override_recomputes_as_of_the_period", CostMethod, DualAverage, 0, RunMode::Override3, &kCostFacts,
     [] {
       g.CumulativeIndex(1) = 1.0f;
       g.CumulativeIndex(2) = 1.1f;
       g.ChangeAtBase(1) = 1000;
       g.ChangeAtBase(2) = 200;
       g.LifoInventory(4) = 4444;
     },
     {{"CumulativeIndex", {1.0, 1.1, 1.15, 0}},
      {"ChangeAtBase", {1000, 200, -200, 0}},
      {"InflatorIndex", {0, 0, 1.125, 0}},
      {"LifoInventory", {1000, 1220, 1000, 4444}},
      {"RemainingLayerAtBase", {1000, 0, 0}},
      {"RemainingLayerAux1", {1000, 0, 0, 0}},
      {"RemainingLayerAux2", {1000, 0, 0, 0}}}},

    // ---- empty period ----
    // P3 has no FIFO and no inventory at base: its decrement of 1200 takes every layer;
    // afterwards its cumulative index is carried from P2 (1.10), its current-year index
    // becomes 1.0 and its inflator the carried index. P4's current-year index is taken
    // over the gap: 1.30 / 1.10. Repairs: P3 LIFO 0, reserve 0, expense 0 - 100;
    // P4 LIFO = its own layer at cost 1560, reserve 0, expense 0.
    {"empty_period_carries_the_index", CostMethod, SingleIndex, 0, RunMode::Ordinary, &kCostFacts,
     [] {
       g.CurrentYearCost(3) = 0;
       g.InventoryAtBase(3) = 0;
       g.LayerChange(3) = -1220;
       g.LayerChangeAtCost(3) = -1220;
       g.LayerChange(4) = 1560;
       g.LayerChangeAtCost(4) = 1560;
     },
     {{"CumulativeIndex", {1.0, 1.1, 1.1, 1.3}},
      {"CurrentYearIndex", {1.0, 1.1, 1.0, 1.3 / 1.1}},
      {"InflatorIndex", {1.0, 1.1, 1.1, 1.3}},
      {"LifoInventory", {1000, 1220, 0, 1560}},
      {"LifoReserve", {0, 100, 0, 0}},
      {"LifoExpense", {0, 100, -100, 0}},
      {"RemainingLayerAtBase", {0, 0, 0, 1200}},
      {"RemainingLayerAux2", {1560, 1560, 1560, 1560}}}},
};

double Value(const char* array, long k) {
  const std::map<std::string, std::function<double(long)>> arrays = {
      {"CumulativeIndex", [](long i) { return static_cast<double>(g.CumulativeIndex(i)); }},
      {"CurrentYearIndex", [](long i) { return static_cast<double>(g.CurrentYearIndex(i)); }},
      {"InflatorIndex", [](long i) { return static_cast<double>(g.InflatorIndex(i)); }},
      {"LifoCostComplement", [](long i) { return static_cast<double>(g.LifoCostComplement(i)); }},
      {"ChangeAtBase", [](long i) { return g.ChangeAtBase(i); }},
      {"CostFifoInventory", [](long i) { return g.CostFifoInventory(i); }},
      {"LifoInventory", [](long i) { return g.LifoInventory(i); }},
      {"LifoReserve", [](long i) { return g.LifoReserve(i); }},
      {"LifoExpense", [](long i) { return g.LifoExpense(i); }},
      {"RemainingLayerAtBase", [](long i) { return g.RemainingLayerAtBase(i); }},
      {"RemainingLayerAux1", [](long i) { return g.RemainingLayerAux1(i); }},
      {"RemainingLayerAtCost", [](long i) { return g.RemainingLayerAtCost(i); }},
      {"RemainingLayerAux2", [](long i) { return g.RemainingLayerAux2(i); }},
      {"UnicapLayer", [](long i) { return g.UnicapLayer(i); }},
      {"RemainingUnicapCost", [](long i) { return g.RemainingUnicapCost(i); }},
      {"RemainingUnicapAux", [](long i) { return g.RemainingUnicapAux(i); }},
  };
  return arrays.at(array)(k);
}

bool IsSingle(const std::string& array) {
  return array == "CumulativeIndex" || array == "CurrentYearIndex" || array == "InflatorIndex" ||
         array == "LifoCostComplement";
}

class PoolLayersTable : public ::testing::TestWithParam<PoolCase> {};

TEST_P(PoolLayersTable, GoldenHistory) {
  const PoolCase& c = GetParam();
  NewCompany(4, 1, c.basis, c.method);
  StoreFacts(*c.facts);
  if (c.unicap > 0) SetRates(c.unicap);
  if (c.setup) c.setup();
  switch (c.mode) {
    case RunMode::Close: g.ClosingInProgress = 1; break;
    case RunMode::Unclose: g.UncloseRecalc = 1; break;
    case RunMode::Override3: g.PeriodOverride = 3; break;
    case RunMode::Ordinary: break;
  }

  ComputePoolLayers();

  EXPECT_EQ(g.PeriodsClosed, 4);
  EXPECT_EQ(g.PoolIndex, 1);
  for (const Expect& e : c.expect) {
    for (size_t i = 0; i < e.values.size(); ++i) {
      const long k = static_cast<long>(i) + 1;
      if (IsSingle(e.array)) {
        EXPECT_FLOAT_EQ(static_cast<float>(Value(e.array, k)), static_cast<float>(e.values[i]))
            << e.array << "(" << k << ")";
      } else {
        EXPECT_NEAR(Value(e.array, k), e.values[i], 1e-9) << e.array << "(" << k << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Recomputation, PoolLayersTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PoolCase>& info) { return std::string(info.param.name); });

TEST(ComputePoolLayers, OverrideRestoresPeriodsClosedAlsoOnError) {
  NewCompany(4);
  StoreFacts(kCostFacts);
  g.PeriodOverride = 3;
  g.CurrentPool = 151;  // no such pool: the recomputation fails at once
  ComputePoolLayers();
  EXPECT_EQ(g.PeriodsClosed, 4);
  g.PeriodOverride = 2;
  EXPECT_THROW(engine_detail::ComputePoolLayersOrThrow(), BasicError);
  EXPECT_EQ(g.PeriodsClosed, 4);
}

TEST(ComputePoolLayers, OverrideSizesTheLayerCostRatioKeepingItsValues) {
  NewCompany(4);
  StoreFacts(kCostFacts);
  g.ResizeLayerCostRatio(4);
  g.LayerCostRatio(1) = 0.75;
  g.ChangeAtBase(1) = 1000;
  g.ChangeAtBase(2) = 200;
  g.PeriodOverride = 3;
  ComputePoolLayers();
  EXPECT_EQ(g.LayerCostRatio.UBound(), 3);
  EXPECT_EQ(g.LayerCostRatio(1), 0.75);
  // The override valuation took the prepared unit cost for the base layer only when the
  // method keeps unit costs (method 4); the single index method takes its share of cost.
  EXPECT_NEAR(g.RemainingLayerAtCost(1), 1000, 1e-9);
}

TEST(ComputePoolLayers, BasePeriodZeroIsTakenAsOne) {
  NewCompany(4, 1);
  StoreFacts(kCostFacts);
  g.PoolBasePeriod(1) = 0;  // a setup file that named no base period for the pool
  ComputePoolLayers();
  EXPECT_NEAR(g.LifoInventory(4), 1260, 1e-9);
  EXPECT_NEAR(g.RemainingLayerAux2(1), 1260, 1e-9);
}

TEST(ComputePoolLayers, NegativeFifoLiquidatesTheLaterPeriod) {
  NewCompany(4);
  StoreFacts(kCostFacts);
  g.CurrentYearCost(4) = -1;
  g.CostFifoInventory(4) = -1;
  ComputePoolLayers();
  // Its layer is minus all earlier layers: -(1000 + 220 - 220); LIFO 0.
  EXPECT_NEAR(g.LayerChange(4), -1000, 1e-9);
  EXPECT_NEAR(g.LayerChangeAtCost(4), -1000, 1e-9);
  EXPECT_EQ(g.LifoInventory(4), 0.0);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(g.RemainingLayerAux1(k), 0.0) << k;
}

// Retail, custom layer prices: a base layer at no cost and two layers at cost 0.1 and 0.2,
// which a decrement uses up at cost, leaving the LIFO inventory at a residue of the
// arithmetic (0.1 + 0.2 - 0.3000000000000001, or + 0.3 the other way). The history file reads
// a residue that small as 0; the unclose's recomputation reads it as the recomputation that
// stored the period did: a negative residue leaves no remaining layer, a positive one the
// base layer and what is left of the first, as there.
TEST(ComputePoolLayers, UncloseReadsALifoResidueAsTheRecomputationThatStoredIt) {
  for (const double layerAtCost4 : {-0.3000000000000001, -0.3}) {
    const std::vector<Facts> facts = {{1000, 1000, 1000, 0, 600, 0},
                                      {1100, 1100, 100, 0.1, 700, 0.6f},
                                      {1200, 1200, 100, 0.2, 800, 0.6f},
                                      {1050, 1050, -150, layerAtCost4, 650, 0.6f}};
    NewCompany(4, 1, RetailMethod, DualCustom);
    StoreFacts(facts);
    ComputePoolLayers();
    const double residue = g.LifoInventory(4);
    SCOPED_TRACE("residue " + std::to_string(residue * 1e17) + "e-17");
    ASSERT_NE(residue, 0);
    ASSERT_LE(std::abs(residue), kSmallestHistoryValue);
    std::vector<double> stored[3];  // remaining at base, at cost, and the first balance
    for (long k = 1; k <= 4; ++k) {
      stored[0].push_back(g.RemainingLayerAtBase(k));
      stored[1].push_back(g.RemainingLayerAtCost(k));
      stored[2].push_back(g.RemainingLayerAux1(k));
    }
    EXPECT_EQ(stored[2][0] > 0, residue > 0);  // only a negative residue leaves no layer

    g.LifoInventory(4) = 0;  // as the history file reads it
    g.UncloseRecalc = 1;
    ComputePoolLayers();
    g.UncloseRecalc = 0;
    EXPECT_EQ(g.LifoInventory(4), residue);
    for (long k = 1; k <= 4; ++k) {
      EXPECT_EQ(g.RemainingLayerAtBase(k), stored[0][static_cast<size_t>(k - 1)]) << k;
      EXPECT_EQ(g.RemainingLayerAtCost(k), stored[1][static_cast<size_t>(k - 1)]) << k;
      EXPECT_EQ(g.RemainingLayerAux1(k), stored[2][static_cast<size_t>(k - 1)]) << k;
    }
  }
}

}  // namespace
}  // namespace tw
