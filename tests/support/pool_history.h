// A pool's history as figures, and the same history made again by closes: what the history
// editors' tests compare a Save with.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/engine/period_close.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"

namespace tw::test_support {

// Every figure of pool `pool`'s history arrays as they stand, in the order of the record.
inline std::vector<double> PoolHistoryFigures(Integer pool) {
  std::vector<double> h;
  for (Integer p = g.PoolBasePeriod(pool); p <= g.PeriodsClosed; ++p) {
    for (double v : {g.CurrentYearCost(p), double{g.CurrentYearIndex(p)}, double{g.CumulativeIndex(p)},
                     g.InventoryAtBase(p), g.ChangeAtBase(p), double{g.InflatorIndex(p)}, g.LayerChange(p),
                     double{g.LifoCostComplement(p)}, g.LayerChangeAtCost(p), g.LifoInventory(p), g.LifoReserve(p),
                     g.LifoExpense(p), g.CostFifoInventory(p), g.RemainingLayerAtBase(p), g.RemainingLayerAtCost(p)})
      h.push_back(v);
  }
  return h;
}

// Pool `pool`'s period named `period` (its number, 0 when the history has none) after a
// complement `complement` was taken: its layer priced at it, and the layers standing adding
// up to the last LIFO inventory.
inline Integer ExpectLayerPricedAtComplement(Integer pool, const String& period, double complement) {
  const Integer base = g.PoolBasePeriod(pool);
  Integer p = 0;
  for (Integer k = base; k <= g.PeriodsClosed; ++k)
    if (g.PeriodName(k) == period) p = k;
  EXPECT_GT(p, 0) << period;
  if (p == 0) return 0;
  EXPECT_NEAR(g.LayerChangeAtCost(p), complement * g.LayerChange(p), 0.005);
  double standing = 0;
  for (Integer k = base; k <= g.PeriodsClosed; ++k) standing += g.RemainingLayerAtCost(k);
  EXPECT_NEAR(standing, g.LifoInventory(g.PeriodsClosed), 0.005);
  return p;
}

// The open company's periods from `from` on unclosed and closed again, period `changed`'s
// inputs giving pool `pool` the LIFO cost complement `complement` (callers check
// HasFatalFailure()).
inline void CloseAgainWithComplement(Integer from, Integer changed, Integer pool, double complement) {
  const Integer last = g.PeriodsClosed;
  while (g.PeriodsClosed >= from) {
    g.QuietMode = 1;
    UnclosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
  }
  while (g.PeriodsClosed < last) {
    g.ResizePoolInputArrays(g.PoolCount);
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    if (g.PeriodsClosed + 1 == changed) {
      g.InputLifoCostComplement(pool) = complement;
      ASSERT_TRUE(WriteLifoInputsFile().ok);
    }
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
  }
}

}  // namespace tw::test_support
