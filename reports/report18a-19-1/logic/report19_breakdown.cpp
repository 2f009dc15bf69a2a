#include "reports/report18a-19-1/logic/report19_breakdown.h"

#include <cmath>

#include "core/engine/current_period.h"
#include "core/helpers/erosion_mark.h"
#include "core/helpers/number_helpers.h"
#include "core/state/layer_pricing.h"
#include "core/state/shared_state.h"

namespace tw {

namespace {

using H = PoolHistoryCopy;

constexpr Double kNoInventory = 1.0;
constexpr Double kLeastIncrement = 0.5;
constexpr Double kLeastPricedDecrement = -0.4999;
constexpr Double kLeastComplementChange = 1e-05;

// Spreads what is left of the expense over the balancing component.
void Balance(BreakdownComponents& c, Double expense, Double realChange, bool retail) {
  c.quantity = expense - (c.inflator + c.index + c.lifoComplement + c.fifoComplement + c.unicap + c.erosion);
  if (!retail) {
    c.erosion = expense - c.index - c.inflator - c.unicap;
    if (realChange > 0 && c.erosion != 0) {
      c.index += c.erosion;
      c.erosion = 0;
    }
  }
}

// A period that liquidates the pool: its whole expense is the liquidation's erosion.
BreakdownComponents Liquidation(BreakdownComponents c, Double expense) {
  const bool mark = c.erosionMark;
  c = BreakdownComponents{};
  c.erosion = expense;
  c.expense = expense;
  c.erosionMark = mark;
  return c;
}

BreakdownComponents BaseCase(const H& h, Integer p, const BreakdownOptions& o) {
  BreakdownComponents c;
  Double cost = H::At(h.cost, p);
  if (p <= o.periodsClosed && cost <= 0) cost = kNoInventory;
  const Double expense = H::At(h.expense, p);
  c.unicap = o.withUnicap ? -H::At(h.unicapLayer, p) : 0;
  if (!o.retail && expense != 0) c.quantity = expense;
  c.expense = expense;
  if (o.retail) c.lifoComplement = c.expense - (c.inflator + c.index + c.quantity + c.fifoComplement + c.unicap);
  if (c.expense == 0 && cost <= 0) {
    const Double unicap = c.unicap;
    c = BreakdownComponents{};
    c.unicap = unicap;
  }
  // The base period's reserve is its expense, counted once: in the retail method it is the
  // difference of the FIFO and LIFO cost complements (the LIFO column above), in the cost
  // method the index effect.
  if (p == o.basePeriod && H::At(h.reserve, p) != 0 && !o.retail) {
    c.index = H::At(h.reserve, p);
    c.quantity = 0;
  }
  // The base layer's UNICAP cost shows in the UNICAP column of a With-UNICAP run; the row
  // still adds to the expense it shows: the cost method's index column balances it, as the
  // retail method's LIFO column does above.
  if (!o.retail && c.unicap != 0) {
    c.index = c.expense - c.inflator - c.erosion - c.unicap;
    c.quantity = 0;
  }
  return c;
}

BreakdownComponents ClosedCase(const H& h, Integer p, const BreakdownOptions& o) {
  BreakdownComponents c;
  // A cost of 0 or below (the pool sold out) counts as 1.0 in this period's own figures
  // only. The next period reads the stored cost: carried over as 1.0 it would pass the
  // test for a prior inventory, and the restocked period would show its whole FIFO at
  // cost as an effect of a FIFO cost complement rising from 0, offset by an equal and
  // opposite quantity change; the figures would also differ between rows by pools and
  // rows by years, which read the periods in different orders.
  Double cost = H::At(h.cost, p);
  if (cost <= 0) cost = kNoInventory;
  const Double prevCost = H::At(h.cost, p - 1);
  const Double atBase = H::At(h.inventoryAtBase, p);
  const Double prevAtBase = H::At(h.inventoryAtBase, p - 1);
  const Double change = H::At(h.changeAtBase, p);
  const Double prevCostFifo = H::At(h.costFifo, p - 1);
  const Double costFifo = H::At(h.costFifo, p);
  const Double expense = H::At(h.expense, p);
  const Double cum = H::At(h.cumulativeIndex, p);
  const Double inflator = H::At(h.inflatorIndex, p);

  c.erosionMark = PeriodErodesLayers(change, atBase);
  if (PeriodLiquidatesPool(H::At(h.lifoInventory, p), atBase)) return Liquidation(c, expense);
  c.unicap = o.withUnicap ? -H::At(h.unicapLayer, p) : 0;
  if (!o.retail && StartsWithoutLifoInventory(H::At(h.lifoInventory, p - 1))) {
    // The pool starts over after a liquidation: the new layer and the released reserve.
    const Double layer = H::At(h.layerChangeAtCost, p);
    c.inflator = layer > 0 ? NewLayerInflatorEffect(layer, inflator, cum) : 0;
    c.index = expense - c.inflator - c.unicap;
    c.expense = expense;
    return c;
  }
  Double rate = 0;
  if (atBase != 0 && prevAtBase != 0 && prevCost != 0) rate = (cost / atBase) / (prevCost / prevAtBase) - 1;
  c.index = rate != 0 && prevCostFifo > 0 ? rate * prevCostFifo : 0;
  Double real = cost - static_cast<Double>(H::At(h.currentIndex, p)) * prevCost;
  if (cost <= kNoInventory && change < 0) real = -prevCost;
  c.inflator = 0;
  if (real >= 0) {
    c.lifoComplement = o.retail ? (static_cast<Double>(H::At(h.lifoCostComplement, p - 1)) -
                                   static_cast<Double>(H::At(h.lifoCostComplement, p))) *
                                      real
                                : 0;
    if (real >= kLeastIncrement) c.inflator = NewLayerInflatorEffect(H::At(h.layerChangeAtCost, p), inflator, cum);
    c.erosion = 0;
  } else {
    c.lifoComplement = 0;
    c.erosion = 0;
    const Double layer = H::At(h.layerChange, p);
    if (real < kLeastPricedDecrement && o.retail && layer < 0) {
      c.erosion = (cum * change - layer) * (H::At(h.layerChangeAtCost, p) / layer);
    }
  }
  c.fifoComplement = 0;
  if (o.retail && cost > 0 && prevCost > 0) {
    const Double d = costFifo / cost - prevCostFifo / prevCost;
    if (std::fabs(d) >= kLeastComplementChange && costFifo > kNoInventory) c.fifoComplement = d * cost;
  }
  Balance(c, expense, real, o.retail);
  c.expense = expense;
  if (c.expense == 0 && cost <= kNoInventory && prevCost <= kNoInventory) {
    c.quantity = c.index = c.lifoComplement = c.fifoComplement = c.erosion = c.inflator = 0;
  }
  return c;
}

BreakdownComponents UnclosedCase(const H& h, Integer p, const ProjectedPeriod& j, const BreakdownOptions& o) {
  BreakdownComponents c;
  const Integer P = o.periodsClosed;
  const Double prevCost = H::At(h.cost, p - 1);
  const Double prevAtBase = H::At(h.inventoryAtBase, p - 1);
  const Double prevCostFifo = H::At(h.costFifo, p - 1);
  const Double prevCum = H::At(h.cumulativeIndex, p - 1);
  const Double fifo = j.fifo;
  Double expense = j.lifoExpense;

  const Double priorAtCurrentPrices = j.indexInput * H::At(h.inventoryAtBase, P) * H::At(h.cumulativeIndex, P);
  c.erosionMark = priorAtCurrentPrices > fifo;
  // The inputs are never changed: an empty FIFO counts as 1.0 in the no-data test only.
  const Double inputFifo = j.inputFifo <= 0 ? kNoInventory : j.inputFifo;

  Double rate = 0;
  if (j.inventoryAtBase != 0 && prevAtBase != 0 && prevCost != 0) {
    rate = (fifo / j.inventoryAtBase) / (prevCost / prevAtBase) - 1;
  }
  c.index = rate != 0 && prevCostFifo > 0 ? rate * prevCostFifo : 0;
  if (prevCost <= 0 && expense != 0) c.index = expense;
  c.unicap = o.withUnicap ? -j.pendingUnicapLayer : 0;
  const Double real = fifo - j.indexInput * prevCost;
  // The layer as the engine priced it: at the inflator index it worked out for the period by
  // the company's method (the prior cumulative index, the average of the two, the prior one
  // times the entered layer pricing index, or the custom prices); the history holds no
  // inflator index for the period under way. Without one the layer counts as priced at the
  // prior cumulative index.
  auto layerInflatorEffect = [&] {
    if (!IsDualIndexPricing(o.layerPricingMethod) || !(j.layerChangeAtCost > 0)) return 0.0;
    const Double inflator = j.inflatorIndex > 0 ? j.inflatorIndex : prevCum;
    return NewLayerInflatorEffect(j.layerChangeAtCost, inflator, prevCum * j.indexInput);
  };
  if (!o.retail && fifo > 0 && StartsWithoutLifoInventory(H::At(h.lifoInventory, p - 1)) &&
      !PeriodLiquidatesPool(j.lifoInventory, j.inventoryAtBase)) {
    // The pool starts over after a liquidation: the new layer and the released reserve.
    c.inflator = layerInflatorEffect();
    c.index = expense - c.inflator - c.unicap;
    c.expense = expense;
    return c;
  }
  if (real >= 0) {
    c.lifoComplement =
        o.retail ? (static_cast<Double>(H::At(h.lifoCostComplement, p - 1)) - j.lifoCostComplement) * real : 0;
    c.inflator = real >= kLeastIncrement ? layerInflatorEffect() : 0;
    c.erosion = 0;
  } else {
    c.lifoComplement = c.inflator = c.erosion = 0;
    if (real < kLeastPricedDecrement && o.retail && j.closingRun) {
      // The decrease priced layer by layer: the engine's results are those of that run.
      expense = j.closingLifoExpense;
      if (j.closingLayerChange != 0) {
        c.erosion = ((j.closingInventoryAtBase - H::At(h.inventoryAtBase, P)) * H::At(h.cumulativeIndex, P) *
                         j.indexInput -
                     j.closingLayerChange) *
                    (j.closingLayerChangeAtCost / j.closingLayerChange);
      }
    }
  }
  c.fifoComplement = 0;
  if (o.retail && prevCost > 0) {
    const Double d = j.fifoCostComplement - prevCostFifo / prevCost;
    if (std::fabs(d) >= kLeastComplementChange && fifo > kNoInventory) c.fifoComplement = d * fifo;
  }
  if (fifo > 0) Balance(c, expense, real, o.retail);
  c.expense = expense;
  if (c.expense == 0 && prevCost <= 0 && inputFifo <= kNoInventory) {
    c.quantity = c.index = c.fifoComplement = c.erosion = c.inflator = 0;
  }
  if (PeriodLiquidatesPool(j.lifoInventory, j.inventoryAtBase)) return Liquidation(c, expense);
  return c;
}

}  // namespace

bool StartsWithoutLifoInventory(Double priorLifoInventory) { return !(priorLifoInventory > 0); }

BreakdownComponents BreakdownPoolPeriod(const PoolHistoryCopy& h, Integer p, const ProjectedPeriod* projection,
                                        const BreakdownOptions& options) {
  if (p - 1 < options.basePeriod) return BaseCase(h, p, options);
  if (p == options.periodsClosed + 1) {
    const ProjectedPeriod none;
    return UnclosedCase(h, p, projection ? *projection : none, options);
  }
  return ClosedCase(h, p, options);
}

ProjectedPeriod ProjectPoolPeriod(Integer pool) {
  ProjectedPeriod j;
  auto setInputs = [pool] {
    g.CurrentPool = pool;
    g.PoolIndex = pool;
    SetCurrentInputsOfPool(pool);  // as the close takes them
  };
  setInputs();
  j.inputFifo = g.InputFifo.Get(pool);
  const EngineRun run{pool, g.PeriodsClosed, 0};
  const EngineOutcome first = ComputeCurrentPeriod(run);
  (void)first;  // a pool the engine cannot compute projects nothing (results cleared)
  j.fifo = g.CurrentFifo;
  j.indexInput = g.CurrentIndexInput;
  j.lifoCostComplement = g.CurrentLifoCostComplement;
  j.fifoCostComplement = g.CurrentFifoCostComplement;
  j.inventoryAtBase = g.CurrentInventoryAtBase;
  j.layerChange = g.CurrentLayerChange;
  j.layerChangeAtCost = g.CurrentLayerChangeAtCost;
  j.lifoExpense = g.CurrentLifoExpense;
  j.pendingUnicapLayer = g.PendingUnicapLayer;
  j.inflatorIndex = g.CurrentInflatorIndex;
  j.lifoInventory = g.CurrentLifoInventory;
  if (g.RetailOrCost == RetailMethod) {
    const Integer closing = g.ClosingInProgress;
    setInputs();
    g.ClosingInProgress = 1;
    const EngineOutcome second = ComputeCurrentPeriod(run);
    (void)second;
    g.ClosingInProgress = closing;
    j.closingRun = true;
    j.closingInventoryAtBase = g.CurrentInventoryAtBase;
    j.closingLayerChange = g.CurrentLayerChange;
    j.closingLayerChangeAtCost = g.CurrentLayerChangeAtCost;
    j.closingLifoExpense = g.CurrentLifoExpense;
  }
  return j;
}

}  // namespace tw
