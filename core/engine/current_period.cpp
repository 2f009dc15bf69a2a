#include "core/engine/current_period.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/engine/engine_common.h"
#include "core/engine/engine_trace.h"
#include "core/engine/layer_pricing.h"
#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"

namespace tw {

using engine_detail::BasePeriod;
using engine_detail::PeriodsClosedGuard;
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
void PriceCustomLayerAtEnteredIndex(Integer p, Integer n, Integer lastClosed, bool overrideRun) {
  if (overrideRun && n <= lastClosed && g.InflatorIndex(n) > 0) {
    g.CurrentInflatorIndex = g.InflatorIndex(n);
  } else {
    if (g.CurrentLayerPricingIndex <= 0) {
      engine_detail::TraceEngine(" ComputeCurrentPeriod: no layer pricing index for pool " +
                                 std::to_string(g.CurrentPool) + "; custom layer priced at the prior cumulative index");
      g.CurrentLayerPricingIndex = 1.0;
    }
    g.CurrentInflatorIndex = RoundToIndexPrecision(g.CumulativeIndex(p) * g.CurrentLayerPricingIndex);
  }
  g.CurrentLayerChange = g.CurrentInflatorIndex * g.CurrentChangeAtBase;
}

void CustomLayerPrices(Integer p, Integer n, Integer b, Integer lastClosed, bool overrideRun) {
  const Integer pool = g.CurrentPool;
  const CustomTierFigures f = ReadCustomTiers(n, pool);
  const Double (&amount)[3] = f.tierAmount;
  const Double (&index)[3] = f.tierIndex;
  const Double c = g.CurrentChangeAtBase;
  if (c > 0 && f.HasPrices()) {
    // The first two tiers at base prices; the change at base fills them in order.
    const Double t1 = index[0] > 0 ? amount[0] / index[0] : 0;
    const Double t2 = index[1] > 0 ? amount[1] / index[1] : 0;
    if (t1 + 0.001 >= c) {
      g.CurrentLayerChange = c * index[0];
    } else if (t1 + t2 > c) {
      g.CurrentLayerChange = amount[0] + (c - t1) * index[1];
    } else {
      g.CurrentLayerChange = amount[0] + amount[1] + (c - t1 - t2) * index[2];
    }
    g.CurrentInflatorIndex = g.CurrentLayerChange / c;
    if (g.CurrentLayerChange == 0) {
      engine_detail::TraceEngine(" ComputeCurrentPeriod: Screen 21 figures price the layer of pool " +
                                 std::to_string(pool) + " at 0; the entered layer pricing index is used");
      PriceCustomLayerAtEnteredIndex(p, n, lastClosed, overrideRun);
    }
  } else if (c > 0) {
    PriceCustomLayerAtEnteredIndex(p, n, lastClosed, overrideRun);
  }

  // LIFO cost complement of the period (the cost method keeps its complements of 1.0).
  if (!RetailMethodInUse()) return;
  const Double d = (amount[0] + amount[1] + amount[2]) - (f.amountLess - f.amountPlus);
  if (d > 0) {
    g.CurrentLifoCostComplement = ParseNumber(FormatDecimals(f.layerAtCost / d, 4));
    if (g.InputLifoCostComplement.InBounds(pool)) g.InputLifoCostComplement(pool) = g.CurrentLifoCostComplement;
  } else if (f.lifoCostComplement > 0) {
    g.CurrentLifoCostComplement = f.lifoCostComplement;
  } else if (g.CurrentLifoCostComplement <= 0) {
    for (Integer k = p; k >= b; --k) {
      if (g.LifoCostComplement(k) > 0) {
        g.CurrentLifoCostComplement = g.LifoCostComplement(k);
        break;
      }
    }
  }
}

std::function<void(Integer)>& CurrentPeriodHook() {
  static std::function<void(Integer)> hook;
  return hook;
}

void Compute() {
  ClearCurrentPeriodResults();
  if (CurrentPeriodHook()) CurrentPeriodHook()(g.CurrentPool);
  const bool overrideRun = g.PeriodOverride > 0;
  if (!overrideRun) {
    FileResult loaded = GetLapse();
    if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
  }
  g.PoolIndex = g.CurrentPool;
  if (!RetailMethodInUse()) {
    g.CurrentLifoCostComplement = 1.0;
    g.CurrentFifoCostComplement = 1.0;
  }

  PeriodsClosedGuard guard;
  const Integer lastClosed = guard.Saved();
  if (overrideRun) g.PeriodsClosed = g.PeriodOverride - 1;
  if (g.CurrentIndexInput < 0) g.CurrentIndexInput = g.CurrentIndexInput + 2.0;
  if (g.CurrentLayerPricingIndex < 0) g.CurrentLayerPricingIndex = g.CurrentLayerPricingIndex + 2.0;

  const Integer p = g.PeriodsClosed;
  const Integer n = p + 1;
  const Integer b = BasePeriod();
  const Integer pool = g.CurrentPool;
  const LayerPricingRule pricing = LayerPricingOf(g.LayerPricingMethod);
  const bool unicapRun = UnicapRun();
  const bool pricedDecrements = g.ClosingInProgress == 1 || overrideRun;

  // Full liquidation: no FIFO worth half a rounding unit, or no positive index.
  const Double units = g.CurrentFifo * 1000 / std::pow(10.0, g.RoundToThousands + 3);
  if (!(units >= 0.5 && g.CurrentIndexInput > 0)) {
    g.CurrentLifoInventory = 0;
    g.CurrentCostFifoInventory = g.CurrentFifo * g.CurrentFifoCostComplement;
    g.CurrentLifoExpense = -g.LifoReserve(p);
    g.CurrentInventoryAtBase = 0;
    Double layers = 0;
    Double layersAtCost = 0;
    for (Integer k = b; k <= p; ++k) {
      layers = layers + g.LayerChange(k);
      layersAtCost = layersAtCost + g.LayerChangeAtCost(k);
    }
    g.CurrentLayerChange = -layers;
    g.CurrentLayerChangeAtCost = -layersAtCost;
    if (unicapRun) {
      // The whole UNICAP balance goes with the layers.
      g.CurrentUnicapLayer = b <= p ? -g.RemainingUnicapAux(b) : 0;
      g.PendingUnicapLayer = g.CurrentUnicapLayer;
    }
    return;
  }

  // Priced value of the remaining layers from each period onward (L(p + 1) = 0).
  std::vector<Double> priced(static_cast<size_t>(p >= b ? p - b + 2 : 1), 0.0);
  auto pricedFrom = [&](Integer k) -> Double {
    return (k >= b && k <= p + 1 && p >= b) ? priced[static_cast<size_t>(k - b)] : 0.0;
  };
  if (pricedDecrements && p >= b) {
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

  // Cumulative index.
  if (g.CurrentInventoryAtBase > 0 && g.CurrentFifo > 0) {
    g.CurrentCumulativeIndex = RoundToIndexPrecision(g.CurrentFifo / g.CurrentInventoryAtBase);
  } else {
    g.CurrentCumulativeIndex = NextCumulativeIndex(g.CumulativeIndex(p), g.CurrentIndexInput);
  }

  if (pricing.layerIndexEntered && g.CurrentLayerPricingIndex <= 0) g.CurrentLayerPricingIndex = 1.0;

  // Inflator index by layer pricing method.
  const Double priorIndex = g.CumulativeIndex(p);
  switch (pricing.inflator) {
    case InflatorBasis::OwnCumulative:
      g.CurrentInflatorIndex = g.CurrentCumulativeIndex;
      break;
    case InflatorBasis::PriorCumulative:
      g.CurrentInflatorIndex = priorIndex;
      break;
    case InflatorBasis::AverageCumulative:
      g.CurrentInflatorIndex = (priorIndex + g.CurrentCumulativeIndex) / 2;
      break;
    case InflatorBasis::CustomPrices:
      if (overrideRun) g.CurrentInflatorIndex = g.InflatorIndex(n);
      break;
    case InflatorBasis::PriorTimesLayerIndex:
      g.CurrentInflatorIndex = RoundToIndexPrecision(priorIndex * g.CurrentLayerPricingIndex);
      break;
    case InflatorBasis::None:
      break;
  }

  // Inventory at base; a supplied one is kept when the recomputed one differs from it
  // only by rounding.
  const Double supplied = overrideRun ? g.CurrentInventoryAtBase : 0;
  if (g.CurrentCumulativeIndex > 0) g.CurrentInventoryAtBase = g.CurrentFifo / g.CurrentCumulativeIndex;
  if (overrideRun && g.CurrentInventoryAtBase != 0 && supplied != 0 &&
      std::fabs(g.CurrentInventoryAtBase - supplied) / g.CurrentInventoryAtBase < 0.000001) {
    g.CurrentInventoryAtBase = supplied;
  }

  // An index of exactly 1.0 keeps the prior cumulative index as it was entered.
  if (g.CurrentIndexInput == 1.0) {
    g.CurrentCumulativeIndex = Val(CStr(g.CumulativeIndex(p)));
    if (g.CurrentCumulativeIndex != 0) {
      g.CurrentInventoryAtBase = g.CurrentFifo / g.CurrentCumulativeIndex;
      if (pricing.inflator == InflatorBasis::OwnCumulative) g.CurrentInflatorIndex = g.CurrentCumulativeIndex;
      if (pricing.inflator == InflatorBasis::AverageCumulative) {
        g.CurrentInflatorIndex = (priorIndex + g.CurrentCumulativeIndex) / 2;
      }
    }
    if (g.CurrentFifo == g.CurrentYearCost(p)) g.CurrentInventoryAtBase = g.InventoryAtBase(p);
  }

  // Change at base and the priced layer of an increment.
  g.CurrentChangeAtBase = g.CurrentInventoryAtBase - g.InventoryAtBase(p);
  if (g.CurrentChangeAtBase >= 0 && !pricing.customPrices) {
    g.CurrentLayerChange = g.CurrentInflatorIndex * g.CurrentChangeAtBase;
  }
  if (pricing.customPrices) CustomLayerPrices(p, n, b, lastClosed, overrideRun);

  if (g.CurrentChangeAtBase >= 0) {
    // Increment: the layer at LIFO cost and its UNICAP cost.
    if (RetailMethodInUse()) {
      if (g.CurrentLifoCostComplement == 0 && g.CurrentFifo > 0) g.CurrentLifoCostComplement = 0.5;
      if (g.CurrentFifoCostComplement == 0 && g.CurrentFifo > 0) g.CurrentFifoCostComplement = 0.5;
    }
    g.CurrentLayerChangeAtCost = g.CurrentLayerChange * g.CurrentLifoCostComplement;
    if (unicapRun) {
      const Double r = UnicapRateOf(pool, n);
      g.CurrentUnicapLayer = (r >= 0 && r <= 1) ? r * g.CurrentLayerChangeAtCost : 0;
    }
  } else {
    // Decrement: taken from the latest layers first, each at its own price.
    const Double c = g.CurrentChangeAtBase;
    g.RemainingLayerAux1(n) = 0;
    g.RemainingLayerAux2(n) = 0;
    if (unicapRun) g.RemainingUnicapAux(n) = 0;
    bool found = false;
    for (Integer j = p; j >= b; --j) {
      if (!(g.RemainingLayerAux1(j) > -c)) continue;
      found = true;
      const Double layer = g.LayerChange(j);
      const Double layerAtCost = g.LayerChangeAtCost(j);
      const Double remaining = g.RemainingLayerAtBase(j);
      Double q = g.InflatorIndex(j);
      if (remaining > 0 && layerAtCost > 0 && layer > 0) {
        q = (g.RemainingLayerAtCost(j) / remaining) / (layerAtCost / layer);
      }
      const Double e = c + g.RemainingLayerAux1(j + 1);  // the part taken from layer j
      Double rate = 0;
      if (unicapRun) {
        rate = g.LayerUnicapRate(j);
        if (rate == 0) rate = UnicapRateOf(pool, j);
      }
      if (layer != 0) {
        g.CurrentLayerChangeAtCost = e * q * (layerAtCost / layer) - g.RemainingLayerAux2(j + 1);
        if (unicapRun) {
          g.CurrentUnicapLayer = (layerAtCost / layer) * e * q * rate - g.RemainingUnicapAux(j + 1);
        }
      } else {
        // A layer without a priced value goes at the unit cost of what is left of it.
        const Double unitCost = remaining > 0 ? g.RemainingLayerAtCost(j) / remaining : 0;
        g.CurrentLayerChangeAtCost = e * unitCost - g.RemainingLayerAux2(j + 1);
        if (unicapRun) g.CurrentUnicapLayer = unitCost * e * rate - g.RemainingUnicapAux(j + 1);
      }
      if (pricedDecrements) g.CurrentLayerChange = e * q - pricedFrom(j + 1);
      break;
    }
    if (!found) {
      // No layer covers the decrement: every remaining layer is taken.
      engine_detail::TraceEngine(" ComputeCurrentPeriod: the decrement of pool " + std::to_string(pool) +
                                 " exceeds its remaining layers; all remaining layers are taken");
      if (b <= p) {
        g.CurrentLayerChangeAtCost = -g.RemainingLayerAux2(b);
        if (unicapRun) g.CurrentUnicapLayer = -g.RemainingUnicapAux(b);
        if (pricedDecrements) g.CurrentLayerChange = -pricedFrom(b);
      }
    }
  }

  if (unicapRun) g.PendingUnicapLayer = g.CurrentUnicapLayer;
  g.CurrentLifoInventory = g.LifoInventory(p) + g.CurrentLayerChangeAtCost;
  if (unicapRun && g.Report18UnicapFlag == 0) g.CurrentLifoInventory = g.CurrentLifoInventory + g.CurrentUnicapLayer;
  g.CurrentCostFifoInventory = g.CurrentFifo * g.CurrentFifoCostComplement;
  g.CurrentLifoExpense = (g.CurrentCostFifoInventory - g.CurrentLifoInventory) - g.LifoReserve(p);
}

}  // namespace

Double NextCumulativeIndex(Double priorCumulative, Double currentIndex) {
  return RoundToIndexPrecision(priorCumulative * currentIndex);
}

namespace engine_detail {
void ComputeCurrentPeriodOrThrow() { Compute(); }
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

EngineOutcome ComputeCurrentPeriod() {
  const Integer saved = g.PeriodsClosed;
  try {
    Compute();
    return EngineOutcome{};
  } catch (const BasicError& e) {
    g.PeriodsClosed = saved;
    engine_detail::TraceEngineError("ComputeCurrentPeriod", e);
    return EngineOutcome{false, e.Description()};
  }
}

}  // namespace tw
