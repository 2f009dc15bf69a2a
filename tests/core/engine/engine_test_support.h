// Shared set-up of the engine tests: one company in memory with one pool whose history
// arrays the tests fill period by period.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/state/shared_state.h"

namespace tw::engine_test {

// Stored facts of one period of a pool (what a close stores and the history file keeps).
struct Facts {
  double fifo = 0;           // CurrentYearCost
  double atBase = 0;         // InventoryAtBase
  double layer = 0;          // LayerChange
  double layerAtCost = 0;    // LayerChangeAtCost
  double costFifo = 0;       // CostFifoInventory (retail; the cost method recomputes it)
  float lifoCostComplement = 0;
};

// A company with pool 1 ("POOL ONE", base period `base`) and `periodsClosed` periods;
// every array sized as the company read sizes them.
inline void NewCompany(int periodsClosed, int base = 1, int retailOrCost = CostMethod, int method = SingleIndex) {
  ResetSharedState();
  g.PeriodsClosed = static_cast<Integer>(periodsClosed);
  g.PoolCount = 1;
  g.PoolName(1) = "POOL ONE";
  g.PoolBasePeriod(1) = static_cast<Integer>(base);
  g.RetailOrCost = static_cast<Integer>(retailOrCost);
  g.LayerPricingMethod = static_cast<Integer>(method);
  g.ResizePeriodHistoryArrays(g.PeriodsClosed);
  g.ResizeUnicapRateTables();
  g.ResizePoolInputArrays(g.PoolCount);
  g.CurrentPool = 1;
  g.PoolIndex = 1;
  g.WithUnicap = " ";
}

// Puts the facts of periods base, base + 1, ... into the history arrays.
inline void StoreFacts(const std::vector<Facts>& periods, int base = 1) {
  for (size_t i = 0; i < periods.size(); ++i) {
    const long k = base + static_cast<long>(i);
    g.CurrentYearCost(k) = periods[i].fifo;
    g.InventoryAtBase(k) = periods[i].atBase;
    g.LayerChange(k) = periods[i].layer;
    g.LayerChangeAtCost(k) = periods[i].layerAtCost;
    g.CostFifoInventory(k) = periods[i].costFifo;
    g.LifoCostComplement(k) = periods[i].lifoCostComplement;
  }
}

// Expected values of periods 1..n of an array (a test fails on the first that differs).
inline void ExpectPeriods(const char* what, const BArray<Double>& a, const std::vector<double>& expected,
                          int first = 1, double tolerance = 1e-9) {
  for (size_t i = 0; i < expected.size(); ++i) {
    const long k = first + static_cast<long>(i);
    EXPECT_NEAR(a(k), expected[i], tolerance) << what << "(" << k << ")";
  }
}
inline void ExpectPeriods(const char* what, const BArray<Single>& a, const std::vector<double>& expected,
                          int first = 1) {
  for (size_t i = 0; i < expected.size(); ++i) {
    const long k = first + static_cast<long>(i);
    EXPECT_FLOAT_EQ(a(k), static_cast<float>(expected[i])) << what << "(" << k << ")";
  }
}

}  // namespace tw::engine_test
