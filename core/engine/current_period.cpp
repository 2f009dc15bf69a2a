#include "core/engine/current_period.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/engine/engine_common.h"
#include "core/engine/engine_trace.h"
#include "core/state/layer_pricing.h"
#include "core/files/layer_history.h"
#include "core/helpers/inputs_fields.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"

namespace tw {

using engine_detail::BasePeriodOf;
using engine_detail::RetailMethodInUse;
using engine_detail::UnicapRun;

namespace {

using engine_detail::RoundToIndexPrecision;
using engine_detail::UnicapRateOf;

// The custom layer prices of period n and the pool (layer pricing method 4), by name:
// the items of Screen21Data they are stored in are given beside them. The layer is priced
// in up to three tiers, each an amount and its price index; entries outside the table
// read 0.
struct CustomTierFigures {
  Double tierAmount[3] = {};      // items 2, 3, 4: the amount of tier 1, 2, 3
  Double tierIndex[3] = {};       // items 6, 7, 8: the price index of tier 1, 2, 3
  Double amountLess = 0;          // item 9: taken off the tiers' amount
  Double amountPlus = 0;          // item 10: put back onto it
  Double layerAtCost = 0;         // item 12: the layer at cost (retail complement = cost / net amount)
  Double lifoCostComplement = 0;  // item 13: the LIFO cost complement given instead
  bool HasPrices() const { return tierIndex[0] > 0 || tierIndex[1] > 0 || tierIndex[2] > 0; }
};

CustomTierFigures ReadCustomTiers(Integer n, Integer pool) {
  auto item = [&](int i) { return g.Screen21Data.Get(n, pool, i); };
  CustomTierFigures f;
  for (int t = 0; t < 3; ++t) {
    f.tierAmount[t] = item(2 + t);
    f.tierIndex[t] = item(6 + t);
  }
  f.amountLess = item(9);
  f.amountPlus = item(10);
  f.layerAtCost = item(12);
  f.lifoCostComplement = item(13);
  return f;
}

// Prices an increment at the inflator index entered for the period: the prior cumulative
// index times the entered layer pricing index (1.0 when none was entered), or, for a
// closed period recomputed through an override, the inflator index stored for it.
void PriceCustomLayerAtEnteredIndex(CurrentPeriodValues& v, Integer pool, Integer p, Integer n, Integer lastClosed,
                                    bool overrideRun) {
  if (overrideRun && n <= lastClosed && g.InflatorIndex(n) > 0) {
    v.inflatorIndex = g.InflatorIndex(n);
  } else {
    if (v.layerPricingIndex <= 0) {
      engine_detail::TraceEngine(" ComputeCurrentPeriod: no layer pricing index for pool " +
                                 std::to_string(pool) + "; custom layer priced at the prior cumulative index");
      v.layerPricingIndex = 1.0;
    }
    v.inflatorIndex = RoundToIndexPrecision(g.CumulativeIndex(p) * v.layerPricingIndex);
  }
  v.layerChange = v.inflatorIndex * v.changeAtBase;
}

void CustomLayerPrices(CurrentPeriodValues& v, Integer pool, Integer p, Integer n, Integer lastClosed,
                       bool overrideRun) {
  const CustomTierFigures f = ReadCustomTiers(n, pool);
  const Double (&amount)[3] = f.tierAmount;
  const Double (&index)[3] = f.tierIndex;
  const Double c = v.changeAtBase;
  if (c > 0 && f.HasPrices()) {
    // The first two tiers at base prices; the change at base fills them in order.
    const Double t1 = index[0] > 0 ? amount[0] / index[0] : 0;
    const Double t2 = index[1] > 0 ? amount[1] / index[1] : 0;
    if (t1 + 0.001 >= c) {
      v.layerChange = c * index[0];
    } else if (t1 + t2 > c) {
      v.layerChange = amount[0] + (c - t1) * index[1];
    } else {
      v.layerChange = amount[0] + amount[1] + (c - t1 - t2) * index[2];
    }
    v.inflatorIndex = v.layerChange / c;
    if (v.layerChange == 0) {
      engine_detail::TraceEngine(" ComputeCurrentPeriod: Screen 21 figures price the layer of pool " +
                                 std::to_string(pool) + " at 0; the entered layer pricing index is used");
      PriceCustomLayerAtEnteredIndex(v, pool, p, n, lastClosed, overrideRun);
    }
  } else if (c > 0) {
    PriceCustomLayerAtEnteredIndex(v, pool, p, n, lastClosed, overrideRun);
  }

}

// The LIFO cost complement of period n under custom layer prices (the cost method keeps its
// complements of 1.0): the one the custom tier figures give (their layer at cost over their
// net amount, which becomes the pool's input, or the complement given with them); else the
// one given when above 0; else the latest one above 0 the pool's history stores from period
// p back to its base period b; else, for a pool with a FIFO inventory, the stand-in 0.5.
// Settled before the layer is priced, so that a new layer and a decrement alike leave the
// one complement the close stores with the period and Screen 3 and the reports show.
void SettleCustomLifoCostComplement(CurrentPeriodValues& v, Integer pool, Integer p, Integer n, Integer b) {
  if (!RetailMethodInUse()) return;
  const CustomTierFigures f = ReadCustomTiers(n, pool);
  const Double d = (f.tierAmount[0] + f.tierAmount[1] + f.tierAmount[2]) - (f.amountLess - f.amountPlus);
  if (d > 0) {
    v.lifoCostComplement = ParseNumber(FormatDecimals(f.layerAtCost / d, 4));
    if (g.InputLifoCostComplement.InBounds(pool)) g.InputLifoCostComplement(pool) = v.lifoCostComplement;
  } else if (f.lifoCostComplement > 0) {
    v.lifoCostComplement = f.lifoCostComplement;
  } else if (!(v.lifoCostComplement > 0)) {
    v.lifoCostComplement = LatestStoredLifoCostComplement(p, b, [](Integer k) { return g.LifoCostComplement(k); });
  }
  v.lifoCostComplement = LifoCostComplementAsGiven(v.lifoCostComplement, v.fifo);
}

std::function<void(Integer)>& CurrentPeriodHook() {
  static std::function<void(Integer)> hook;
  return hook;
}

// What every step of the computation works from: the pool, the period p before the one
// computed (n = p + 1), the pool's base period b, the company's last closed period and the
// kind of run.
struct PeriodContext {
  Integer pool = 0;
  Integer p = 0;
  Integer n = 0;
  Integer b = 0;
  Integer lastClosed = 0;
  bool overrideRun = false;
  bool unicapRun = false;
  bool pricedDecrements = false;  // a close or an override prices a decrement's layer change too
  LayerPricingRule pricing;
};

// Full liquidation (no FIFO worth half a rounding unit, or no positive index): every
// layer goes, and the whole UNICAP balance with them. The reserve becomes the FIFO at cost
// left (none when the FIFO is 0), as the close stores it, so the expense is its change.
CurrentPeriodValues Liquidate(CurrentPeriodValues v, const PeriodContext& c) {
  const Integer b = c.b;
  const Integer p = c.p;
  v.lifoInventory = 0;
  v.costFifoInventory = v.fifo * v.fifoCostComplement;
  v.lifoExpense = (v.costFifoInventory - v.lifoInventory) - g.LifoReserve(p);
  v.inventoryAtBase = 0;
  Double layers = 0;
  Double layersAtCost = 0;
  for (Integer k = b; k <= p; ++k) {
    layers = layers + g.LayerChange(k);
    layersAtCost = layersAtCost + g.LayerChangeAtCost(k);
  }
  v.layerChange = 0 - layers;  // 0, not minus zero, when no layer is left
  v.layerChangeAtCost = 0 - layersAtCost;
  if (c.unicapRun) {
    v.unicapLayer = b <= p ? -g.RemainingUnicapAux(b) : 0;
    v.pendingUnicapLayer = v.unicapLayer;
  }
  return v;
}

// Priced value of the remaining layers from each period b..p onward; element k - b, and
// element p + 1 - b is 0. All 0 unless decrements are priced.
std::vector<Double> PricedRemainingLayers(const PeriodContext& c) {
  const Integer b = c.b;
  const Integer p = c.p;
  std::vector<Double> priced(static_cast<size_t>(p >= b ? p - b + 2 : 1), 0.0);
  if (c.pricedDecrements && p >= b) {
    for (Integer k = p; k >= b; --k) {
      Double value = 0;
      if (g.ChangeAtBase(k) > 0) {
        if (RetailMethodInUse()) {
          if (g.LayerChangeAtCost(k) > 0 && g.LayerChange(k) > 0) {
            value = g.RemainingLayerAtCost(k) / (g.LayerChangeAtCost(k) / g.LayerChange(k));
          }
        } else {
          value = g.RemainingLayerAtCost(k);
        }
      }
      priced[static_cast<size_t>(k - b)] = value + priced[static_cast<size_t>(k + 1 - b)];
    }
  }
  return priced;
}

// The cumulative index of period n and its inflator index by the layer pricing method.
CurrentPeriodValues PriceIndexes(CurrentPeriodValues v, const PeriodContext& c) {
  const Integer p = c.p;
  if (v.inventoryAtBase > 0 && v.fifo > 0) {
    v.cumulativeIndex = RoundToIndexPrecision(v.fifo / v.inventoryAtBase);
  } else {
    v.cumulativeIndex = NextCumulativeIndex(g.CumulativeIndex(p), v.indexInput);
  }

  if (c.pricing.layerIndexEntered && v.layerPricingIndex <= 0) v.layerPricingIndex = 1.0;

  const Double priorIndex = g.CumulativeIndex(p);
  switch (c.pricing.inflator) {
    case InflatorBasis::OwnCumulative:
      v.inflatorIndex = v.cumulativeIndex;
      break;
    case InflatorBasis::PriorCumulative:
      v.inflatorIndex = priorIndex;
      break;
    case InflatorBasis::AverageCumulative:
      v.inflatorIndex = (priorIndex + v.cumulativeIndex) / 2;
      break;
    case InflatorBasis::CustomPrices:
      if (c.overrideRun) v.inflatorIndex = g.InflatorIndex(c.n);
      break;
    case InflatorBasis::PriorTimesLayerIndex:
      v.inflatorIndex = RoundToIndexPrecision(priorIndex * v.layerPricingIndex);
      break;
    case InflatorBasis::None:
      break;
  }
  return v;
}

// Inventory at base; a supplied one is kept when the recomputed one differs from it only
// by rounding. An index of exactly 1.0 keeps the prior cumulative index as it was entered.
CurrentPeriodValues FindInventoryAtBase(CurrentPeriodValues v, const PeriodContext& c) {
  const Integer p = c.p;
  const Double supplied = c.overrideRun ? v.inventoryAtBase : 0;
  if (v.cumulativeIndex > 0) v.inventoryAtBase = v.fifo / v.cumulativeIndex;
  if (c.overrideRun && v.inventoryAtBase != 0 && supplied != 0 &&
      std::fabs(v.inventoryAtBase - supplied) / v.inventoryAtBase < 0.000001) {
    v.inventoryAtBase = supplied;
  }

  if (v.indexInput == 1.0) {
    const Double priorIndex = g.CumulativeIndex(p);
    v.cumulativeIndex = Val(CStr(g.CumulativeIndex(p)));
    if (v.cumulativeIndex != 0) {
      v.inventoryAtBase = v.fifo / v.cumulativeIndex;
      if (c.pricing.inflator == InflatorBasis::OwnCumulative) v.inflatorIndex = v.cumulativeIndex;
      if (c.pricing.inflator == InflatorBasis::AverageCumulative) {
        v.inflatorIndex = (priorIndex + v.cumulativeIndex) / 2;
      }
    }
    if (v.fifo == g.CurrentYearCost(p)) v.inventoryAtBase = g.InventoryAtBase(p);
  }
  return v;
}

// An increment: the layer at LIFO cost and its UNICAP cost.
CurrentPeriodValues PriceIncrement(CurrentPeriodValues v, const PeriodContext& c) {
  if (RetailMethodInUse()) {
    v.lifoCostComplement = LifoCostComplementAsGiven(v.lifoCostComplement, v.fifo);
    v.fifoCostComplement = FifoCostComplementAsGiven(v.fifoCostComplement, v.fifo);
  }
  v.layerChangeAtCost = v.layerChange * v.lifoCostComplement;
  if (c.unicapRun) {
    const Double r = UnicapRateOf(c.pool, c.n);
    v.unicapLayer = (r >= 0 && r <= 1) ? r * v.layerChangeAtCost : 0;
  }
  return v;
}

// A decrement: taken from the latest layers first, each at its own price; `priced` is
// what PricedRemainingLayers gave.
CurrentPeriodValues PriceDecrement(CurrentPeriodValues v, const PeriodContext& c, const std::vector<Double>& priced) {
  const Integer p = c.p;
  const Integer n = c.n;
  const Integer b = c.b;
  const Integer pool = c.pool;
  const bool unicapRun = c.unicapRun;
  auto pricedFrom = [&](Integer k) -> Double {
    return (k >= b && k <= p + 1 && p >= b) ? priced[static_cast<size_t>(k - b)] : 0.0;
  };
  const Double change = v.changeAtBase;
  g.RemainingLayerAux1(n) = 0;
  g.RemainingLayerAux2(n) = 0;
  if (unicapRun) g.RemainingUnicapAux(n) = 0;
  bool found = false;
  for (Integer j = p; j >= b; --j) {
    if (!(g.RemainingLayerAux1(j) > -change)) continue;
    found = true;
    const Double layer = g.LayerChange(j);
    const Double layerAtCost = g.LayerChangeAtCost(j);
    const Double remaining = g.RemainingLayerAtBase(j);
    Double q = g.InflatorIndex(j);
    if (remaining > 0 && layerAtCost > 0 && layer > 0) {
      q = (g.RemainingLayerAtCost(j) / remaining) / (layerAtCost / layer);
    }
    const Double e = change + g.RemainingLayerAux1(j + 1);  // the part taken from layer j
    Double rate = 0;
    if (unicapRun) {
      rate = g.LayerUnicapRate(j);
      if (rate == 0) rate = UnicapRateOf(pool, j);
    }
    if (layer != 0) {
      v.layerChangeAtCost = e * q * (layerAtCost / layer) - g.RemainingLayerAux2(j + 1);
      if (unicapRun) {
        v.unicapLayer = (layerAtCost / layer) * e * q * rate - g.RemainingUnicapAux(j + 1);
      }
    } else {
      // A layer without a priced value goes at the unit cost of what is left of it.
      const Double unitCost = remaining > 0 ? g.RemainingLayerAtCost(j) / remaining : 0;
      v.layerChangeAtCost = e * unitCost - g.RemainingLayerAux2(j + 1);
      if (unicapRun) v.unicapLayer = unitCost * e * rate - g.RemainingUnicapAux(j + 1);
    }
    if (c.pricedDecrements) v.layerChange = e * q - pricedFrom(j + 1);
    break;
  }
  if (!found) {
    // No layer covers the decrement: every remaining layer is taken.
    engine_detail::TraceEngine(" ComputeCurrentPeriod: the decrement of pool " + std::to_string(pool) +
                               " exceeds its remaining layers; all remaining layers are taken");
    if (b <= p) {
      v.layerChangeAtCost = -g.RemainingLayerAux2(b);
      if (unicapRun) v.unicapLayer = -g.RemainingUnicapAux(b);
      if (c.pricedDecrements) v.layerChange = -pricedFrom(b);
    }
  }
  return v;
}

// The period's LIFO inventory, cost FIFO inventory and LIFO expense from its layer.
CurrentPeriodValues CloseTheBalances(CurrentPeriodValues v, const PeriodContext& c) {
  if (c.unicapRun) v.pendingUnicapLayer = v.unicapLayer;
  v.lifoInventory = g.LifoInventory(c.p) + v.layerChangeAtCost;
  if (c.unicapRun && g.Report18UnicapFlag == 0) v.lifoInventory = v.lifoInventory + v.unicapLayer;
  v.costFifoInventory = v.fifo * v.fifoCostComplement;
  v.lifoExpense = (v.costFifoInventory - v.lifoInventory) - g.LifoReserve(c.p);
  return v;
}

void Compute(const EngineRun& run, CurrentPeriodValues& v) {
  if (CurrentPeriodHook()) CurrentPeriodHook()(run.pool);
  const bool overrideRun = run.OverrideRun();
  // Without an override the pool's history is reloaded (a pool number of 0 means pool 1).
  const Integer pool = !overrideRun && run.pool == 0 ? Integer{1} : run.pool;
  if (!overrideRun) {
    FileResult loaded = GetLapse(pool, run.periodsClosed);
    if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
  }
  g.PoolIndex = pool;
  if (!RetailMethodInUse()) {
    v.lifoCostComplement = 1.0;
    v.fifoCostComplement = 1.0;
  }
  v.indexInput = IndexTheEngineTakes(v.indexInput);
  v.layerPricingIndex = IndexTheEngineTakes(v.layerPricingIndex);

  PeriodContext c;
  c.pool = pool;
  c.lastClosed = run.periodsClosed;
  c.p = overrideRun ? static_cast<Integer>(run.periodOverride - 1) : run.periodsClosed;
  c.n = c.p + 1;
  c.b = BasePeriodOf(pool);
  c.overrideRun = overrideRun;
  c.unicapRun = UnicapRun();
  c.pricedDecrements = g.ClosingInProgress == 1 || overrideRun;
  c.pricing = LayerPricingOf(g.LayerPricingMethod);

  if (PoolLiquidates(v.fifo, v.indexInput, g.RoundToThousands)) {
    v = Liquidate(v, c);
    return;
  }
  if (c.pricing.customPrices) SettleCustomLifoCostComplement(v, pool, c.p, c.n, c.b);
  const std::vector<Double> priced = PricedRemainingLayers(c);
  v = PriceIndexes(v, c);
  v = FindInventoryAtBase(v, c);

  // Change at base and the priced layer of an increment.
  v.changeAtBase = v.inventoryAtBase - g.InventoryAtBase(c.p);
  if (v.changeAtBase >= 0 && !c.pricing.customPrices) v.layerChange = v.inflatorIndex * v.changeAtBase;
  if (c.pricing.customPrices) CustomLayerPrices(v, pool, c.p, c.n, c.lastClosed, overrideRun);

  v = v.changeAtBase >= 0 ? PriceIncrement(v, c) : PriceDecrement(v, c, priced);
  v = CloseTheBalances(v, c);
}

}  // namespace

bool CustomTierFiguresPriceLayer(Integer n, Integer pool) { return ReadCustomTiers(n, pool).HasPrices(); }

Double NextCumulativeIndex(Double priorCumulative, Double currentIndex) {
  return RoundToIndexPrecision(priorCumulative * currentIndex);
}

CurrentPeriodValues CurrentPeriodValues::InputsFromSharedState() {
  CurrentPeriodValues v;
  v.fifo = g.CurrentFifo;
  v.indexInput = g.CurrentIndexInput;
  v.layerPricingIndex = g.CurrentLayerPricingIndex;
  v.lifoCostComplement = g.CurrentLifoCostComplement;
  v.fifoCostComplement = g.CurrentFifoCostComplement;
  v.inventoryAtBase = g.CurrentInventoryAtBase;
  return v;
}

void CurrentPeriodValues::Publish() const {
  g.CurrentFifo = fifo;
  g.CurrentIndexInput = indexInput;
  g.CurrentLayerPricingIndex = layerPricingIndex;
  g.CurrentLifoCostComplement = lifoCostComplement;
  g.CurrentFifoCostComplement = fifoCostComplement;
  g.CurrentInventoryAtBase = inventoryAtBase;
  g.CurrentCumulativeIndex = cumulativeIndex;
  g.CurrentInflatorIndex = inflatorIndex;
  g.CurrentChangeAtBase = changeAtBase;
  g.CurrentLayerChange = layerChange;
  g.CurrentLayerChangeAtCost = layerChangeAtCost;
  g.CurrentCostFifoInventory = costFifoInventory;
  g.CurrentLifoInventory = lifoInventory;
  g.CurrentLifoExpense = lifoExpense;
  g.CurrentUnicapLayer = unicapLayer;
  g.PendingUnicapLayer = pendingUnicapLayer;
}

namespace engine_detail {
CurrentPeriodValues ComputeCurrentPeriodOrThrow(const EngineRun& run, const CurrentPeriodValues& inputs) {
  CurrentPeriodValues v = inputs.Inputs();
  Compute(run, v);
  return v;
}

namespace {
// The run the screens ask for; without an override, pool 0 means the first pool.
EngineRun SharedStateRun() {
  if (g.PeriodOverride <= 0 && g.CurrentPool == 0) g.CurrentPool = 1;
  return EngineRun::FromSharedState();
}
}  // namespace

void ComputeCurrentPeriodOrThrow(const EngineRun& run) {
  ClearCurrentPeriodResults();
  ComputeCurrentPeriodOrThrow(run, CurrentPeriodValues::InputsFromSharedState()).Publish();
}

void ComputeCurrentPeriodOrThrow() { ComputeCurrentPeriodOrThrow(SharedStateRun()); }

void SetCurrentPeriodHook(std::function<void(Integer pool)> hook) { CurrentPeriodHook() = std::move(hook); }
}  // namespace engine_detail

void ClearCurrentPeriodResults() {
  g.CurrentCumulativeIndex = 0;
  g.CurrentInflatorIndex = 0;
  g.CurrentChangeAtBase = 0;
  g.CurrentLayerChange = 0;
  g.CurrentLayerChangeAtCost = 0;
  g.CurrentCostFifoInventory = 0;
  g.CurrentLifoInventory = 0;
  g.CurrentLifoExpense = 0;
  g.CurrentUnicapLayer = 0;
  g.PendingUnicapLayer = 0;
}

Double LifoCostComplementOfPool(Integer p) {
  if (!RetailMethodInUse()) return g.InputLifoCostComplement(p);
  return LifoCostComplementAsGiven(g.CurrentLifoCostComplement, g.InputFifo(p));
}

void SetCurrentInputsOfPool(Integer p) {
  g.CurrentFifo = g.InputFifo(p);
  g.CurrentIndexInput = CurrentIndexAsGiven(g.InputCurrentIndex(p), g.InputFifo(p));
  // Under custom layer prices the engine looks back through the pool's history for a
  // complement none was given for (SettleCustomLifoCostComplement).
  const Double complement = g.InputLifoCostComplement(p);
  const bool engineLooksBack = LayerPricingOf(g.LayerPricingMethod).customPrices;
  g.CurrentLifoCostComplement =
      RetailMethodInUse() && !engineLooksBack ? LifoCostComplementAsGiven(complement, g.InputFifo(p)) : complement;
  g.CurrentFifoCostComplement = g.InputFifoCostComplement(p);
  if (g.LayerPricingMethod == DualIndex || g.LayerPricingMethod == DualCustom) {
    g.CurrentLayerPricingIndex = g.InputLayerPricingIndex(p);
  }
  g.CurrentInventoryAtBase = 0;
}

NewPoolBaseValues NewPoolBasePeriod(Double fifo, Double lifoCostComplement, Double fifoCostComplement, bool retail) {
  NewPoolBaseValues v;
  if (!retail) {
    v.lifoInventory = fifo;
    v.costFifoInventory = fifo;
    return v;
  }
  v.lifoCostComplement = LifoCostComplementAsGiven(lifoCostComplement, fifo);
  const Double fifoComplement = FifoCostComplementAsGiven(fifoCostComplement, fifo);
  v.lifoInventory = v.lifoCostComplement * fifo;
  v.costFifoInventory = fifoComplement * fifo;
  v.lifoExpense = v.costFifoInventory - v.lifoInventory;
  return v;
}

EngineOutcome ComputeCurrentPeriod() { return ComputeCurrentPeriod(engine_detail::SharedStateRun()); }

EngineOutcome ComputeCurrentPeriod(const EngineRun& run) {
  try {
    engine_detail::ComputeCurrentPeriodOrThrow(run);
    return EngineOutcome{};
  } catch (const BasicError& e) {
    engine_detail::TraceEngineError("ComputeCurrentPeriod", e);
    return EngineOutcome{false, e.Description()};
  }
}

}  // namespace tw
