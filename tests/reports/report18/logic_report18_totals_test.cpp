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
  EXPECT_EQ(t.inflatorTimesFifo, 250);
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

}  // namespace
}  // namespace tw
