// The sums Reports 18 and 18c keep over their pool rows and the ratios of their totals lines.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "reports/report18/logic/report18_totals.h"

namespace tw {
namespace {

Report18PoolAmounts Pool(Double fifo, Single lifoCostComplement) {
  Report18PoolAmounts p;
  p.fifo = fifo;
  p.lifoCostComplement = lifoCostComplement;
  return p;
}

Report18Totals Sum(const std::vector<Report18PoolAmounts>& pools) {
  Report18Totals t;
  for (const auto& p : pools) t.Add(p);
  return t;
}

// The LIFO cost complement is averaged by FIFO over the pools that carry one, on Report 18
// and on Report 18c alike: a pool without a complement adds no FIFO to the divisor.
TEST(Report18Totals, LifoCostComplementIsAveragedOverThePoolsThatCarryOne) {
  struct Case {
    const char* what;
    std::vector<Report18PoolAmounts> pools;
    std::optional<Double> ofPoolsWithOne;
  };
  const Case cases[] = {
      {"retail pools only", {Pool(100, 0.8f), Pool(300, 0.6f)}, (0.8f * 100.0 + 0.6f * 300.0) / 400},
      {"a retail pool beside a cost pool", {Pool(100, 0.5f), Pool(300, 0)}, 0.5},
      {"cost pools only", {Pool(100, 0), Pool(300, 0)}, std::nullopt},
      {"no FIFO at all", {Pool(0, 0.5f)}, std::nullopt},
      {"no pool", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const Report18Totals t = Sum(c.pools);
    EXPECT_EQ(t.LifoCostComplementOfPoolsWithOne(), c.ofPoolsWithOne) << c.what;
  }
}

// A pool of a cost-method company shows the complement 1, which is no ratio of cost to
// retail: both complements of a totals line average the retail pools alone, and a line of
// cost-method pools alone shows their 1.
TEST(Report18Totals, CostMethodPoolsStayOutOfTheComplementAverages) {
  auto retail = [](Double fifo, Single lifoCc, Double costFifo) {
    Report18PoolAmounts p = Pool(fifo, lifoCc);
    p.costFifoInventory = costFifo;
    return p;
  };
  auto atCost = [](Double fifo) {
    Report18PoolAmounts p = Pool(fifo, 1);
    p.costFifoInventory = fifo;
    p.costMethod = true;
    return p;
  };
  struct Case {
    const char* what;
    std::vector<Report18PoolAmounts> pools;
    std::optional<Double> lifoCc, fifoCc;
  };
  const Case cases[] = {
      {"retail beside cost", {retail(100, 0.5f, 60), atCost(900)}, 0.5, 0.6},
      {"two retail beside cost",
       {retail(100, 0.5f, 60), atCost(900), retail(300, 0.75f, 240)},
       (0.5 * 100 + 0.75 * 300) / 400,
       300.0 / 400},
      {"cost pools alone", {atCost(100), atCost(300)}, 1.0, 1.0},
      {"a retail pool without FIFO beside cost", {retail(0, 0.5f, 0), atCost(300)}, 1.0, 1.0},
      {"a retail pool without a complement beside cost", {retail(100, 0, 60), atCost(300)}, std::nullopt, 0.6},
      {"cost pools without FIFO", {atCost(0)}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const Report18Totals t = Sum(c.pools);
    EXPECT_EQ(t.LifoCostComplementOfPoolsWithOne(), c.lifoCc) << c.what;
    EXPECT_EQ(t.FifoCostComplement(), c.fifoCc) << c.what;
  }
}

TEST(Report18Totals, EachSumTakesOnlyThePoolsItsConditionNames) {
  Report18PoolAmounts a = Pool(200, 0);
  a.currentIndex = 2;
  a.inventoryAtBase = 100;
  a.inflator = 1.5f;
  a.currentInflator = 1.25;
  a.lifoInventory = 150;
  a.lifoReserve = -10;
  a.lifoExpense = 4;
  a.costFifoInventory = 180;
  a.unicapCounts = true;
  a.unicapApplied = 7;
  a.unicapAppliedLastYear = 5;
  a.unicapRate = 0.02;
  a.hasPriorYear = true;
  a.priorYearAfterBase = true;
  a.priorReserve = -3;

  Report18PoolAmounts b = Pool(100, 0);
  b.currentIndex = 1;          // liquidated by -2 while keeping its FIFO: the carried index 1,
  b.inventoryAtBase = 0;       // nothing at base, counts in no index average
  b.inflator = 0;              // no inflator: its own inflator is not counted
  b.currentInflator = 9;
  b.lifoReserve = 6;
  b.unicapCounts = false;      // its UNICAP amounts stay out
  b.unicapApplied = 1000;
  b.unicapRate = 0.5;
  b.hasPriorYear = true;
  b.priorYearAfterBase = false;  // last year was its base year or before
  b.priorReserve = -40;

  const Report18Totals t = Sum({a, b});
  EXPECT_EQ(t.fifo, 300);
  EXPECT_EQ(t.deflator.deflated, 100);
  EXPECT_EQ(t.DeflatorIndex(), 2.0);  // pool a's own index: b's FIFO has no deflated FIFO
  EXPECT_EQ(t.fifoWithInflator, 200);
  EXPECT_EQ(t.inflator.fifo, 200);      // pool a's FIFO, with its own deflated FIFO
  EXPECT_EQ(t.inflator.deflated, 160);  // 200 / 1.25
  EXPECT_EQ(t.CurrentInflator(), 1.25);
  EXPECT_EQ(t.lifoReserve, -4);
  EXPECT_EQ(t.negativeReserve, -10);
  EXPECT_EQ(t.unicapApplied, 7);
  EXPECT_EQ(t.unicapAppliedLastYear, 5);
  EXPECT_EQ(t.fifoWithUnicapRate, 200);
  EXPECT_EQ(t.UnicapRate(), 0.02 * 200 / 200);
  EXPECT_EQ(t.negativePriorReserve, -3);
  EXPECT_EQ(t.priorReserveAfterBase, -3);
  EXPECT_EQ(t.priorReserve, -43);
  EXPECT_EQ(t.FifoCostComplement(), 180.0 / 300);
}

// The year's own inflator and the deflator index are averaged by the one rule (the
// FIFO-weighted harmonic mean): where each pool's two indexes are equal, so are the totals
// line's two averages, whatever the pools' FIFO.
TEST(Report18Totals, InflatorAndDeflatorAveragesAgreeWhereEachPoolsIndexesAgree) {
  const std::vector<std::pair<Double, Single>> pools = {{1200000, 0.97f}, {350000, 1.02f}, {80000, 0.9903f}};
  Report18Totals t;
  for (const auto& [fifo, index] : pools) {
    Report18PoolAmounts p = Pool(fifo, 0);
    p.currentIndex = index;
    p.inventoryAtBase = fifo;
    p.inflator = 1;
    p.currentInflator = index;
    t.Add(p);
  }
  ASSERT_TRUE(t.DeflatorIndex().has_value());
  ASSERT_TRUE(t.CurrentInflator().has_value());
  EXPECT_DOUBLE_EQ(*t.CurrentInflator(), *t.DeflatorIndex());
  // The harmonic mean, not the FIFO-weighted arithmetic one (which lies above it).
  const Double arithmetic = (1200000 * 0.97f + 350000 * 1.02f + 80000 * 0.9903f) / 1630000.0;
  EXPECT_LT(*t.CurrentInflator(), arithmetic);
}

// The totals line's money columns are the exact sums of the pools' amounts; they tell whether
// the rows, as their cells round them, add up to the sums as rounded once.
TEST(Report18Totals, PrintedColumnsTellWhetherTheRoundedRowsAddUp) {
  struct Case {
    const char* what;
    std::vector<Double> reserves;
    bool addUp;
  };
  const Case cases[] = {
      {"whole amounts", {100, 250, -30}, true},
      {"halves rounding up three times", {0.5, 0.5, 0.5}, false},  // rows 1 + 1 + 1, total 2 (1.5)
      {"fractions that cancel", {10.4, 20.6}, true},
      {"a negative half", {-0.5, 1.2}, false},                      // rows -1 + 1, total 1 (0.7)
  };
  for (const Case& c : cases) {
    Report18Totals t;
    for (const Double r : c.reserves) {
      Report18PoolAmounts p = Pool(0, 0);
      p.lifoReserve = r;
      t.Add(p);
    }
    EXPECT_EQ(t.printed.RowsAddUp(), c.addUp) << c.what;
    Double sum = 0;
    for (const Double r : c.reserves) sum += r;
    EXPECT_DOUBLE_EQ(t.lifoReserve, sum) << c.what;
    EXPECT_DOUBLE_EQ(t.printed.lifoReserve.Exact(), sum) << c.what;
  }
}

// The total including UNICAP costs is the exact sum of the LIFO inventory and the UNICAP
// costs, rounded once; its rows are those two totals as their lines show them, so a line of
// 101 under 101 and 1 says the rounded figures do not add.
TEST(Report18Totals, TotalIncludingUnicapIsRoundedOnceAndKnowsWhetherItsTwoLinesAdd) {
  struct Case {
    const char* what;
    Double lifoInventory, unicapApplied;
    Double shown;
    bool addUp;
  };
  const Case cases[] = {
      {"both round up", 100.6, 0.6, 101, false},   // 101 + 1 shown over 101 (101.2)
      {"fractions that cancel", 100.4, 0.6, 101, true},
      {"whole amounts", 100, 7, 107, true},
      {"no UNICAP costs", 100.6, 0, 101, true},
  };
  for (const Case& c : cases) {
    Report18PoolAmounts p = Pool(0, 0);
    p.lifoInventory = c.lifoInventory;
    p.unicapCounts = true;
    p.unicapApplied = c.unicapApplied;
    const Report18Totals t = Sum({p});
    const ShownTotal including = t.IncludingUnicap();
    EXPECT_DOUBLE_EQ(including.Exact(), c.lifoInventory + c.unicapApplied) << c.what;
    EXPECT_EQ(including.Shown(), c.shown) << c.what;
    EXPECT_EQ(including.RowsAddUp(), c.addUp) << c.what;
  }
}

}  // namespace
}  // namespace tw
