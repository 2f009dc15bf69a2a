// The breakdown of one pool's LIFO expense of one period into its effects: the rise of the
// cumulative index on last period's FIFO at cost, the inflator (layer pricing) index of a
// new layer, the inflation released by eroded layers, and in the retail method the
// quantity change and the two cost complement effects; minus the period's UNICAP layer in
// a With-UNICAP run.
//
// BreakdownPoolPeriod is a pure function of the pool's history, the period, the projection
// of the period under way (when that period is asked for) and the company's options. The
// components of a closed period add up to its expense less the UNICAP effect exactly
// (through the quantity change in the retail method, through the erosion effect, or the
// index effect in an increment year, in the cost method); those of a period that liquidates
// the pool, closed or projected, are its whole expense as the erosion effect.
#pragma once
#include "platform/basic/types.h"
#include "reports/report18a-19-1/logic/pool_history_copy.h"

namespace tw {

// The engine's projection of the period under way for the pool (ComputeCurrentPeriod),
// with the inputs as the engine leaves them. `closing` holds the second run with the
// decrease priced layer by layer (ClosingInProgress 1); the retail method uses it for a
// decrease.
struct ProjectedPeriod {
  Double inputFifo = 0;  // the pool's FIFO as the inputs file gives it
  Double fifo = 0, indexInput = 0, lifoCostComplement = 0, fifoCostComplement = 0;
  Double inventoryAtBase = 0, layerChange = 0, layerChangeAtCost = 0, lifoExpense = 0, pendingUnicapLayer = 0;
  Double inflatorIndex = 0;  // the period's cumulative inflator index
  Double lifoInventory = 0;  // the period's LIFO inventory (0: the pool is liquidated)
  bool closingRun = false;
  Double closingInventoryAtBase = 0, closingLayerChange = 0, closingLayerChangeAtCost = 0, closingLifoExpense = 0;
};

struct BreakdownOptions {
  Integer periodsClosed = 0;  // P: the period under way is P + 1
  Integer basePeriod = 1;     // the pool's base period
  bool retail = false;        // the company's valuation basis (retail: FIFO cost complement effect too)
  Integer layerPricingMethod = 1;
  bool withUnicap = false;
};

struct BreakdownComponents {
  Double index = 0;       // column 3
  Double inflator = 0;    // column 4
  Double erosion = 0;     // column 5
  Double quantity = 0;    // column 6
  Double lifoComplement = 0;  // column 7
  Double fifoComplement = 0;  // column 8
  Double unicap = 0;      // totals only
  Double expense = 0;     // column 11
  bool erosionMark = false;  // "E  " in column 12
};

// PeriodLiquidatesPool (whether a stored period liquidated its pool) is core's rule, in
// core/helpers/number_helpers.h.
// Whether a pool starts a period without a LIFO inventory (`priorLifoInventory`, that of the
// period before): in its first period, or in the first after a liquidation. Its expense then
// holds the prior reserve released (the FIFO kept without a LIFO value) and the new layer's
// reserve: no inventory was there to inflate or erode, so the cost method puts the expense
// less the new layer's inflator effect into the index effect.
bool StartsWithoutLifoInventory(Double priorLifoInventory);

// NewLayerInflatorEffect (a new layer's inflator effect) is core's rule, in
// core/helpers/number_helpers.h, shared with Screen 3's provision rows.

// The components of pool history `h` for period p (1 .. P + 1). `projection` is read only
// for p = P + 1 after the pool's base period (null: nothing projected, all inputs 0).
BreakdownComponents BreakdownPoolPeriod(const PoolHistoryCopy& h, Integer p, const ProjectedPeriod* projection,
                                        const BreakdownOptions& options);

// Projects the period under way for pool `pool` with the inputs of the inputs file already
// read into InputFifo ... (ComputeCurrentPeriod, then, in the retail method, the run with
// the decrease priced layer by layer). The shared input arrays are not changed. Each run
// is given its period, the one after PeriodsClosed: the shared report option
// PeriodOverride is neither read nor changed.
ProjectedPeriod ProjectPoolPeriod(Integer pool);

}  // namespace tw
