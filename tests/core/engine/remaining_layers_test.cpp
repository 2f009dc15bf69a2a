// Erosion, valuation and cumulative balances of the remaining layers, one table.
#include <gtest/gtest.h>

#include <vector>

#include "core/engine/remaining_layers.h"
#include "engine_test_support.h"

namespace tw {
namespace {

using engine_test::ExpectPeriods;
using engine_test::NewCompany;

struct ErosionCase {
  const char* name;
  std::vector<double> change;       // ChangeAtBase of periods 1..T
  std::vector<double> layer;        // LayerChange
  std::vector<double> layerAtCost;  // LayerChangeAtCost
  double lastFifo;                  // CurrentYearCost(T)
  double lastLifo;                  // LifoInventory(T)
  int method;
  std::vector<double> priorAtBase;  // RemainingLayerAtBase / AtCost before the run (method 4)
  std::vector<double> priorAtCost;
  std::vector<float> inflator;      // InflatorIndex (method 4 without a noted unit cost: not used)
  // Expected, periods 1..T.
  std::vector<double> atBase;
  std::vector<double> aux1;
  std::vector<double> atCost;
  std::vector<double> aux2;
};

const ErosionCase kCases[] = {
    // Carry s runs from period 4 down: +30 stands (s 0); -70 -> s -70; +50 -> -20 used up
    // (s -20); +100 -> 80 left. Balances from the end: 30, 30, 30, 30 + 80 = 110.
    // At cost: period 4 whole (36); period 1 (100/100) x 80 x 100/100 = 80.
    {"decrement reaches into the base layer",
     {100, 50, -70, 30}, {100, 55, -77, 36}, {100, 55, -77, 36}, 200, 116, SingleIndex, {}, {}, {},
     {80, 0, 0, 30}, {110, 30, 30, 30}, {80, 0, 0, 36}, {116, 36, 36, 36}},
    // Period 3: s -40; period 2: +40 - 40 = 0 and -(+40) equals s: s back to 0; period 1 whole.
    {"increment cancelling the carry exactly leaves 0 and no carry",
     {100, 40, -40}, {100, 44, -44}, {100, 44, -44}, 100, 100, SingleIndex, {}, {}, {},
     {100, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 0, 0}},
    // -200 exceeds 50 + 100: every layer used up, the carry never absorbed.
    {"decrement larger than every layer",
     {100, 50, -200}, {100, 55, -155}, {100, 55, -155}, 0.5, 0, SingleIndex, {}, {}, {},
     {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"negative FIFO in the last period zeroes everything",
     {100, 50, 20}, {100, 55, 24}, {100, 55, 24}, -5, 179, SingleIndex, {}, {}, {},
     {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"negative LIFO inventory in the last period zeroes everything",
     {100, 50, 20}, {100, 55, 24}, {100, 55, 24}, 190, -2.9e-11, SingleIndex, {}, {}, {},
     {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    // Retail: period 1 at cost 60 of 100; 80 left -> (100/100) x 80 x 60/100 = 48.
    // Period 2: the latest layer at its own cost 4.62 exactly, although
    // (7.7/7) x 7 x 4.62/7.7 gives 4.620000000000001.
    {"latest positive layer at its own cost exactly",
     {100, -20, 7}, {100, -20, 7.7}, {60, -12, 4.62}, 300, 52.62, SingleIndex, {}, {}, {},
     {80, 0, 7}, {87, 7, 7}, {48, 0, 4.62}, {52.62, 4.62, 4.62}},
    // Method 4 keeps the unit cost each layer had before: 70/100 = 0.7 x 80 = 56.
    {"custom layer prices keep the noted unit cost",
     {100, -20, 7}, {100, -20, 7.7}, {60, -12, 4.62}, 300, 60.62, DualCustom, {100, 0, 0}, {70, 0, 0}, {},
     {80, 0, 7}, {87, 7, 7}, {56, 0, 4.62}, {60.62, 4.62, 4.62}},
    // Without a noted unit cost (a layer used up, standing again once the periods that used it
    // are unclosed): the unit cost it was added at, 60/100 x 80 = 48, as the close that first
    // took part of it valued the rest; not its inflator index (1.25 x 80 x 60/100 = 60).
    {"custom layer prices without a noted unit cost stand at the cost they were added at",
     {100, -20, 7}, {100, -20, 7.7}, {60, -12, 4.62}, 300, 52.62, DualCustom, {}, {}, {1.25f, 0, 1.1f},
     {80, 0, 7}, {87, 7, 7}, {48, 0, 4.62}, {52.62, 4.62, 4.62}},
};

class ErosionTable : public ::testing::TestWithParam<ErosionCase> {};

TEST_P(ErosionTable, RemainingLayersAndBalances) {
  const ErosionCase& c = GetParam();
  const int t = static_cast<int>(c.change.size());
  NewCompany(t, 1, CostMethod, c.method);
  for (int k = 1; k <= t; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    g.ChangeAtBase(k) = c.change[i];
    g.LayerChange(k) = c.layer[i];
    g.LayerChangeAtCost(k) = c.layerAtCost[i];
    if (i < c.priorAtBase.size()) g.RemainingLayerAtBase(k) = c.priorAtBase[i];
    if (i < c.priorAtCost.size()) g.RemainingLayerAtCost(k) = c.priorAtCost[i];
    if (i < c.inflator.size()) g.InflatorIndex(k) = c.inflator[i];
  }
  g.CurrentYearCost(t) = c.lastFifo;
  g.LifoInventory(t) = c.lastLifo;
  g.RemainingLayerAux1(t + 1) = 999;  // stale: the balances end with 0 after T

  ValueRemainingLayers();
  AccumulateRemainingBalances();

  ExpectPeriods("RemainingLayerAtBase", g.RemainingLayerAtBase, c.atBase);
  ExpectPeriods("RemainingLayerAux1", g.RemainingLayerAux1, c.aux1);
  ExpectPeriods("RemainingLayerAtCost", g.RemainingLayerAtCost, c.atCost);
  ExpectPeriods("RemainingLayerAux2", g.RemainingLayerAux2, c.aux2);
  EXPECT_EQ(g.RemainingLayerAux1(t + 1), 0.0);
  EXPECT_EQ(g.RemainingLayerAux2(t + 1), 0.0);
  // The latest positive layer is taken at exactly its own cost.
  if (c.atBase.back() > 0) {
    EXPECT_EQ(g.RemainingLayerAtCost(t), c.layerAtCost.back());
  }
}

INSTANTIATE_TEST_SUITE_P(Erosion, ErosionTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ErosionCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

TEST(ErodeLayers, AsOfAnEarlierPeriodLeavesLaterPeriodsAlone) {
  NewCompany(4);
  const double changes[] = {100, 50, -70, 30};
  for (int k = 1; k <= 4; ++k) g.ChangeAtBase(k) = changes[k - 1];
  g.RemainingLayerAtBase(4) = 12345;
  ErodeLayers(3);  // as of period 3: +50 used up, 80 of the base left
  ExpectPeriods("RemainingLayerAtBase", g.RemainingLayerAtBase, {80, 0, 0, 12345});
}

}  // namespace
}  // namespace tw
