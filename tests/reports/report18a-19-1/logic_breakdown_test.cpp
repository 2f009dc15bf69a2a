// The breakdown of a pool's LIFO expense into its effects, on hand-made histories.
#include <gtest/gtest.h>

#include "reports/report18a-19-1/logic/report19_breakdown.h"

namespace tw {
namespace {

struct PeriodValues {
  double cost = 0, atBase = 0, change = 0, layer = 0, layerAtCost = 0, lifo = 0, reserve = 0, expense = 0,
         costFifo = 0, unicap = 0;
  float curIndex = 0, cumIndex = 0, inflator = 0, lifoCc = 0;
};

PoolHistoryCopy Make(const std::vector<PeriodValues>& periods) {
  PoolHistoryCopy h = PoolHistoryCopy::Empty(static_cast<long>(periods.size()) + 1);
  for (size_t i = 0; i < periods.size(); ++i) {
    const long k = static_cast<long>(i) + 1;
    const PeriodValues& v = periods[i];
    PoolHistoryCopy::Put(h.cost, k, v.cost);
    PoolHistoryCopy::Put(h.inventoryAtBase, k, v.atBase);
    PoolHistoryCopy::Put(h.changeAtBase, k, v.change);
    PoolHistoryCopy::Put(h.layerChange, k, v.layer);
    PoolHistoryCopy::Put(h.layerChangeAtCost, k, v.layerAtCost);
    PoolHistoryCopy::Put(h.lifoInventory, k, v.lifo);
    PoolHistoryCopy::Put(h.reserve, k, v.reserve);
    PoolHistoryCopy::Put(h.expense, k, v.expense);
    PoolHistoryCopy::Put(h.costFifo, k, v.costFifo);
    PoolHistoryCopy::Put(h.unicapLayer, k, v.unicap);
    PoolHistoryCopy::Put(h.currentIndex, k, v.curIndex);
    PoolHistoryCopy::Put(h.cumulativeIndex, k, v.cumIndex);
    PoolHistoryCopy::Put(h.inflatorIndex, k, v.inflator);
    PoolHistoryCopy::Put(h.lifoCostComplement, k, v.lifoCc);
  }
  return h;
}

// The worked example: P1 1000 at base 1000; P2 1210 at 1.1 (layer 110, reserve 100);
// P3 1080 at a current index of 1.0 (base 981.818, LIFO 981.818, reserve 98.182).
PoolHistoryCopy WorkedExample() {
  const double base3 = 1080 / 1.1;
  return Make({{1000, 1000, 1000, 1000, 1000, 1000, 0, 0, 1000, 0, 1.0f, 1.0f, 1.0f, 1.0f},
               {1210, 1100, 100, 110, 110, 1110, 100, 100, 1210, 0, 1.1f, 1.1f, 1.1f, 1.0f},
               {1080, base3, base3 - 1100, -128.182, -128.182, base3, 1080 - base3, 1080 - base3 - 100, 1080, 0, 1.0f,
                1.1f, 1.1f, 1.0f}});
}

BreakdownOptions CostOptions(Integer closed = 3) {
  BreakdownOptions o;
  o.periodsClosed = closed;
  o.basePeriod = 1;
  return o;
}

double Shown(const BreakdownComponents& c, bool retail) {
  double s = c.index + c.inflator + c.erosion;
  if (retail) s += c.quantity + c.lifoComplement + c.fifoComplement;
  return s;
}

TEST(Report19Breakdown, WorkedExampleByHand) {
  const PoolHistoryCopy h = WorkedExample();
  struct Case {
    Integer p;
    double index, erosion, expense;
    bool mark;
  };
  for (const Case& c : {Case{2, 100, 0, 100, false}, Case{3, 0, -1.818, -1.818, true}}) {
    SCOPED_TRACE(c.p);
    const BreakdownComponents b = BreakdownPoolPeriod(h, c.p, nullptr, CostOptions());
    EXPECT_NEAR(b.index, c.index, 0.001);
    EXPECT_NEAR(b.erosion, c.erosion, 0.001);
    EXPECT_NEAR(b.expense, c.expense, 0.001);
    EXPECT_NEAR(b.inflator, 0, 1e-9);
    EXPECT_EQ(b.erosionMark, c.mark);
  }
  // The base period shows its reserve as the index effect and no mark.
  PoolHistoryCopy based = h;
  PoolHistoryCopy::Put(based.reserve, 1, 25.0);
  const BreakdownComponents b = BreakdownPoolPeriod(based, 1, nullptr, CostOptions());
  EXPECT_DOUBLE_EQ(b.index, 25.0);
  EXPECT_FALSE(b.erosionMark);
}

// Closed periods after the base period: the shown columns add up to the expense less the
// UNICAP effect, in increment, decrement and liquidation years, retail and cost.
TEST(Report19Breakdown, ClosedPeriodsAddUpToTheExpense) {
  struct Case {
    const char* name;
    bool retail;
    PeriodValues p2;
  };
  const PeriodValues p1{1000, 1000, 1000, 1000, 600, 600, 150, 150, 750, 30, 1.0f, 1.0f, 1.0f, 0.6f};
  const std::vector<Case> cases = {
      {"retail increment", true, {1320, 1200, 200, 220, 130, 730, 260, 110, 1000, 12, 1.1f, 1.1f, 1.05f, 0.59f}},
      {"retail decrement", true, {900, 818.18, -181.82, -181.82, -109.09, 490.9, 190, 40, 680.9, 0, 1.1f, 1.1f, 1.0f, 0.6f}},
      {"retail liquidation", true, {0, 0, -1000, -1000, -600, 0, 0, -150, 0, 0, 1.0f, 1.0f, 1.0f, 0.6f}},
      {"cost increment", false, {1320, 1200, 200, 220, 220, 1220, 100, -50, 1320, 7, 1.1f, 1.1f, 1.1f, 1.0f}},
      {"cost decrement", false, {900, 818.18, -181.82, -181.82, -181.82, 418.2, 481.8, 331.8, 900, 0, 1.1f, 1.1f, 1.1f, 1.0f}},
      {"cost liquidation", false, {0, 0, -1000, -1000, -1000, 0, 0, -150, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f}},
      // Liquidated by the index -2 with a FIFO to keep: no LIFO inventory, the FIFO all
      // reserve, whatever indexes the period stores.
      {"cost liquidation keeping its FIFO", false,
       {1100, 0, -1000, -1000, -1000, 0, 1100, 950, 1100, 0, 0.0f, 0.0f, 0.0f, 1.0f}},
      {"cost liquidation keeping its FIFO, index carried", false,
       {1100, 0, -1000, -1000, -1000, 0, 1100, 950, 1100, 0, 1.0f, 1.0f, 1.0f, 1.0f}},
      {"retail liquidation keeping its FIFO", true,
       {1100, 0, -1000, -1000, -600, 0, 825, 675, 825, 0, 0.0f, 0.0f, 0.0f, 0.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PoolHistoryCopy h = Make({p1, c.p2});
    BreakdownOptions o = CostOptions(2);
    o.retail = c.retail;
    o.withUnicap = true;
    const BreakdownComponents b = BreakdownPoolPeriod(h, 2, nullptr, o);
    EXPECT_NEAR(Shown(b, c.retail), b.expense - b.unicap, 1e-9);
    EXPECT_DOUBLE_EQ(b.expense, c.p2.expense);
    if (c.p2.lifo == 0) {
      // Full liquidation: the erosion is the whole expense, nothing else has a share.
      EXPECT_DOUBLE_EQ(b.erosion, c.p2.expense);
      EXPECT_EQ(b.index, 0);
      EXPECT_EQ(b.inflator, 0);
      EXPECT_EQ(b.quantity, 0);
      EXPECT_EQ(b.fifoComplement, 0);
      EXPECT_EQ(b.unicap, 0);
      EXPECT_TRUE(b.erosionMark);
    }
  }
}

// The first period after a liquidation that kept its FIFO (index -2): the pool starts over
// without a LIFO inventory, so nothing is inflated or eroded; the expense (the prior reserve,
// all FIFO, released, and the new layer's reserve) is the index effect, closed or projected,
// also where the FIFO fell below last period's at this period's index.
TEST(Report19Breakdown, ThePeriodAfterALiquidationStartsOver) {
  const PeriodValues p1{1000, 1000, 1000, 1000, 1000, 1000, 0, 0, 1000, 0, 1.0f, 1.0f, 1.0f, 1.0f};
  const PeriodValues liquidated{1100, 0, -1000, -1000, -1000, 0, 1100, 1100, 1100, 0, 1.0f, 1.0f, 1.0f, 1.0f};
  const PeriodValues again{500, 500 / 1.03, 500 / 1.03, 500, 500, 500, 0, -1100, 500, 0, 1.03f, 1.03f, 1.03f, 1.0f};
  BreakdownComponents b = BreakdownPoolPeriod(Make({p1, liquidated, again}), 3, nullptr, CostOptions(3));
  EXPECT_NEAR(b.index, -1100, 1e-9);
  EXPECT_EQ(b.erosion, 0);
  EXPECT_EQ(b.inflator, 0);
  EXPECT_FALSE(b.erosionMark);
  ProjectedPeriod next;
  next.inputFifo = next.fifo = 500;
  next.indexInput = 1.03;
  next.inventoryAtBase = 500 / 1.03;
  next.layerChangeAtCost = 500;
  next.lifoInventory = 500;
  next.lifoExpense = -1100;
  b = BreakdownPoolPeriod(Make({p1, liquidated}), 3, &next, CostOptions(2));
  EXPECT_NEAR(b.index, -1100, 1e-9);
  EXPECT_EQ(b.erosion, 0);
  EXPECT_NEAR(b.expense, -1100, 1e-9);
}

TEST(Report19Breakdown, ThresholdsOfTheRetailMethod) {
  const PeriodValues p1{1000, 1000, 1000, 1000, 600, 600, 150, 150, 750, 0, 1.0f, 1.0f, 1.0f, 0.6f};
  BreakdownOptions o = CostOptions(2);
  o.retail = true;
  // A decrement between -0.4999 and 0: no erosion priced, no LIFO complement effect.
  PeriodValues small{999.7, 999.7, -0.3, -0.3, -0.18, 599.82, 150.0, 0.0, 749.775, 0, 1.0f, 1.0f, 1.0f, 0.6f};
  BreakdownComponents b = BreakdownPoolPeriod(Make({p1, small}), 2, nullptr, o);
  EXPECT_EQ(b.erosion, 0);
  EXPECT_EQ(b.lifoComplement, 0);
  EXPECT_NEAR(b.quantity, b.expense - b.index - b.fifoComplement, 1e-9);
  // A FIFO cost complement that moved by less than 0.00001: no FIFO complement effect.
  PeriodValues same{1100, 1100, 100, 100, 60, 660, 165, 15, 1100 * 0.750005, 0, 1.0f, 1.0f, 1.0f, 0.6f};
  b = BreakdownPoolPeriod(Make({p1, same}), 2, nullptr, o);
  EXPECT_EQ(b.fifoComplement, 0);
  // A closed change at base of exactly 0 is marked as an erosion.
  PeriodValues none{1000, 1000, 0, 0, 0, 600, 150, 0, 750, 0, 1.0f, 1.0f, 1.0f, 0.6f};
  EXPECT_TRUE(BreakdownPoolPeriod(Make({p1, none}), 2, nullptr, o).erosionMark);
}

// The base period's expense is its reserve, counted once in the row: in the retail method
// the difference of its FIFO and LIFO cost complements (the LIFO column), in the cost method
// the index effect; the shown columns add up to the expense less the UNICAP effect.
TEST(Report19Breakdown, TheBasePeriodCountsItsExpenseOnce) {
  struct Case {
    const char* name;
    bool retail;
    PeriodValues p1;
    double index, lifoComplement;
  };
  const Case cases[] = {
      // Retail 1,000,000 at a FIFO cost complement of .65 and a LIFO one of .3653: 284,700.
      {"retail", true, {1000000, 1000000, 1000000, 1000000, 365300, 365300, 284700, 284700, 650000, 0, 1, 1, 1, 0.3653f},
       0, 284700},
      {"cost with a reserve", false, {1000, 1000, 1000, 1000, 1000, 975, 25, 25, 1000, 0, 1, 1, 1, 1}, 25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BreakdownOptions o = CostOptions(1);
    o.retail = c.retail;
    const BreakdownComponents b = BreakdownPoolPeriod(Make({c.p1}), 1, nullptr, o);
    EXPECT_DOUBLE_EQ(b.expense, c.p1.expense);
    EXPECT_DOUBLE_EQ(b.index, c.index);
    EXPECT_NEAR(b.lifoComplement, c.lifoComplement, 1e-6);
    EXPECT_NEAR(Shown(b, c.retail), b.expense - b.unicap, 1e-6);
    EXPECT_FALSE(b.erosionMark);
  }
}

// A period erodes layers when it adds none, but a pool liquidated before the period that
// the period leaves as it was (nothing at base, no change) has nothing to erode: no mark.
TEST(Report19Breakdown, APoolLiquidatedBeforeThePeriodAndLeftUnchangedIsNotMarked) {
  const PeriodValues p1{1000, 1000, 1000, 1000, 1000, 1000, 0, 0, 1000, 0, 1.0f, 1.0f, 1.0f, 1.0f};
  const PeriodValues gone{0, 0, -1000, -1000, -1000, 0, 0, 0, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f};
  const PeriodValues still{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f};
  EXPECT_TRUE(BreakdownPoolPeriod(Make({p1, gone}), 2, nullptr, CostOptions(2)).erosionMark);
  EXPECT_FALSE(BreakdownPoolPeriod(Make({p1, gone, still}), 3, nullptr, CostOptions(3)).erosionMark);
}

// The two kinds of period without a LIFO inventory, closed and projected: a retail pool whose
// base layer stands at a LIFO cost complement of 0 keeps its inventory at base and is broken
// down as any pool (its index effect the rise of its prices on last period's cost FIFO); a
// pool liquidated by a negative FIFO (nothing left at base) puts its whole expense into the
// liquidation's erosion, cost or retail.
TEST(Report19Breakdown, APeriodWithoutLifoInventoryIsALiquidationOnlyWithNothingLeftAtBase) {
  // Retail, 2,032,861.91 at base at no LIFO cost, cost FIFO at .65; then 2,100,000 at
  // 1.061193: at base 1,978,906.49, no LIFO inventory still, cost FIFO at .66.
  const double base = 2032861.91;
  const double atBase2 = 2100000 / 1.061193;
  const PeriodValues noCost1{base, base, base, base, 0, 0, base * 0.65, base * 0.65, base * 0.65, 0,
                             1.0f, 1.0f, 1.0f, 0.0f};
  const PeriodValues noCost2{2100000, atBase2, atBase2 - base, atBase2 - base, 0, 0, 1386000,
                             1386000 - base * 0.65, 1386000, 0, 1.061193f, 1.061193f, 1.061193f, 0.0f};
  // Cost and retail: 1,000 at base, then a negative FIFO at 0.989337.
  const PeriodValues cost1{1000, 1000, 1000, 1000, 1000, 1000, 0, 0, 1000, 0, 1.0f, 1.0f, 1.0f, 1.0f};
  const PeriodValues costNegative{-132.02, 0, -1000, -1000, -1000, 0, -132.02, -132.02, -132.02, 0,
                                  0.989337f, 0.989337f, 0.989337f, 1.0f};
  const PeriodValues retail1{1000, 1000, 1000, 1000, 600, 600, 50, 50, 650, 0, 1.0f, 1.0f, 1.0f, 0.6f};
  const PeriodValues retailNegative{-132.02, 0, -1000, -1000, -600, 0, -86, -136, -86, 0,
                                    0.989337f, 0.989337f, 0.989337f, 0.6f};
  struct Case {
    const char* name;
    bool retail;
    PeriodValues p1, p2;
    bool liquidated;
  };
  const Case cases[] = {
      {"retail base layer at no LIFO cost", true, noCost1, noCost2, false},
      {"cost, negative FIFO", false, cost1, costNegative, true},
      {"retail, negative FIFO", true, retail1, retailNegative, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BreakdownOptions o = CostOptions(2);
    o.retail = c.retail;
    const BreakdownComponents closed = BreakdownPoolPeriod(Make({c.p1, c.p2}), 2, nullptr, o);
    // Projected: the same period under way, as the engine leaves it.
    ProjectedPeriod j;
    j.inputFifo = j.fifo = c.p2.cost;
    j.indexInput = c.p2.curIndex;
    j.lifoCostComplement = c.p2.lifoCc;
    j.fifoCostComplement = c.p2.cost != 0 ? c.p2.costFifo / c.p2.cost : 0;
    j.inventoryAtBase = c.p2.atBase;
    j.layerChange = c.p2.layer;
    j.layerChangeAtCost = c.p2.layerAtCost;
    j.lifoInventory = c.p2.lifo;
    j.lifoExpense = c.p2.expense;
    o.periodsClosed = 1;
    const BreakdownComponents projected = BreakdownPoolPeriod(Make({c.p1}), 2, &j, o);
    for (const BreakdownComponents& b : {closed, projected}) {
      EXPECT_NEAR(b.expense, c.p2.expense, 1e-6);
      EXPECT_NEAR(Shown(b, c.retail), b.expense - b.unicap, 1e-6);
      if (c.liquidated) {
        EXPECT_NEAR(b.erosion, c.p2.expense, 1e-6);
        EXPECT_EQ(b.index, 0);
      } else {
        // 6.1193% on last period's cost FIFO of 1,321,360.24: 80,858.
        EXPECT_NEAR(b.index, 0.061193 * base * 0.65, 1.0);
        EXPECT_NE(b.erosion, c.p2.expense);
      }
    }
  }
}

TEST(Report19Breakdown, ProjectedPeriod) {
  const PoolHistoryCopy h = WorkedExample();
  BreakdownOptions o = CostOptions(3);
  // An empty projected FIFO: the erosion and the expense are minus last period's reserve.
  ProjectedPeriod gone;
  gone.lifoExpense = -(1080 - 1080 / 1.1);
  gone.indexInput = 1.0;
  BreakdownComponents b = BreakdownPoolPeriod(h, 4, &gone, o);
  EXPECT_NEAR(b.erosion, -(1080 - 1080 / 1.1), 1e-9);
  EXPECT_NEAR(b.expense, b.erosion, 1e-9);
  EXPECT_EQ(b.index, 0);
  EXPECT_TRUE(b.erosionMark);
  // The index -2 with a FIFO to keep: the engine leaves no LIFO inventory and books the
  // FIFO as reserve; the whole expense is the liquidation's erosion.
  ProjectedPeriod byIndex;
  byIndex.inputFifo = byIndex.fifo = 1200;
  byIndex.indexInput = 0;
  byIndex.layerChangeAtCost = -(1080 / 1.1);
  byIndex.lifoExpense = 1200 - (1080 - 1080 / 1.1);
  b = BreakdownPoolPeriod(h, 4, &byIndex, o);
  EXPECT_NEAR(b.erosion, byIndex.lifoExpense, 1e-9);
  EXPECT_NEAR(b.expense, byIndex.lifoExpense, 1e-9);
  EXPECT_EQ(b.index, 0);
  EXPECT_EQ(b.inflator, 0);
  // Balances in thousands: a FIFO of 0.3 (300 dollars) leaves a LIFO inventory, no
  // liquidation; the components add up to the engine's expense.
  ProjectedPeriod small;
  small.inputFifo = small.fifo = 0.3;
  small.indexInput = 1.0;
  small.inventoryAtBase = 0.3 / 1.1;
  small.lifoInventory = small.inventoryAtBase;
  small.lifoExpense = 0.3 - small.inventoryAtBase - (1080 - 1080 / 1.1);
  b = BreakdownPoolPeriod(h, 4, &small, o);
  EXPECT_NEAR(b.index + b.inflator + b.erosion, b.expense, 1e-9);
  // Increment at an unchanged index.
  ProjectedPeriod grow;
  grow.inputFifo = grow.fifo = 1200;
  grow.indexInput = 1.0;
  grow.inventoryAtBase = 1200 / 1.1;
  grow.layerChangeAtCost = 1200 - 1080;
  grow.lifoInventory = 1080 / 1.1 + grow.layerChangeAtCost;
  grow.lifoExpense = 0;
  b = BreakdownPoolPeriod(h, 4, &grow, o);
  EXPECT_FALSE(b.erosionMark);
  EXPECT_NEAR(b.index + b.erosion, b.expense, 1e-9);
}

}  // namespace
}  // namespace tw
