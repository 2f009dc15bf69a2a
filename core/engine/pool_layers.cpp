#include "core/engine/pool_layers.h"

#include <cmath>

#include "core/engine/engine_common.h"
#include "core/engine/engine_run.h"
#include "core/engine/engine_trace.h"
#include "core/state/layer_pricing.h"
#include "core/engine/remaining_layers.h"
#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/error.h"

namespace tw {

using engine_detail::BasePeriodOf;

namespace {

enum class Mode { Ordinary, Close, Unclose, Override };

// Current-year index of period k from the cumulative indexes.
void CurrentYearIndexOf(Integer k, Integer b) {
  const Single cum = g.CumulativeIndex(k);
  const Single prior = g.CumulativeIndex(k - 1);
  if (cum > 0 && prior > 0) {
    g.CurrentYearIndex(k) = k == b ? cum : static_cast<Single>(static_cast<Double>(cum) / prior);
  }
  if (cum > 0 && prior == 0) {
    // The latest earlier period with an index gives the change over the gap.
    for (Integer m = k - 2; m >= b; --m) {
      if (g.CumulativeIndex(m) > 0) {
        g.CurrentYearIndex(k) = static_cast<Single>(static_cast<Double>(cum) / g.CumulativeIndex(m));
        break;
      }
    }
  }
  if (cum == 0) g.CurrentYearIndex(k) = 0;
}

// The periods the recomputation starts from: of the index section and of the LIFO values.
struct FirstPeriods {
  Integer index = 0;
  Integer lifo = 0;
};

FirstPeriods FirstPeriodsOf(Mode mode, Integer b, Integer t) {
  FirstPeriods first{b, b};
  if (mode == Mode::Override) {
    first.index = t;
  } else if (mode == Mode::Close) {
    // Only the new period needs revaluing when every stored period before it has a
    // positive LIFO inventory (period T itself is not computed yet); a period liquidated,
    // or a layer at no LIFO cost, has the history valued again from the base.
    bool allPositive = true;
    for (Integer k = b; k <= t - 1; ++k) {
      if (!(g.LifoInventory(k) > 0)) {
        allPositive = false;
        break;
      }
    }
    first.index = allPositive ? t : b;
    first.lifo = first.index;
  }
  return first;
}

// The index section of period k: cumulative and current-year index, change at base,
// inflator index by the layer pricing method and the LIFO cost complement of an
// increment. `calculatesNewPeriod`: period t is the one being calculated now (the new
// period of a close, or the not yet closed period of an override); only it takes the
// entered layer pricing index and the repricing of custom layers.
void RecomputeIndexesOf(Integer k, Mode mode, Integer b, Integer t, const LayerPricingRule& pricing,
                        bool calculatesNewPeriod) {
  // Cumulative index.
  if (g.CurrentYearCost(k) > 0 && g.InventoryAtBase(k) > 0) {
    g.CumulativeIndex(k) = static_cast<Single>(g.CurrentYearCost(k) / g.InventoryAtBase(k));
  } else if (k == t) {
    if (g.CurrentIndexInput > 0) {
      g.CumulativeIndex(t) = static_cast<Single>(g.CumulativeIndex(t - 1) * g.CurrentIndexInput);
    } else if (g.CumulativeIndex(t) == 0 && t > b) {
      // Liquidated by its index (-2 taken as 0): no prices were given, so the period
      // carries the index before it, which the periods after it build on.
      g.CumulativeIndex(t) = CarriedCumulativeIndex(t, b);
    }
    if (g.CurrentLifoCostComplement > 0) {
      g.LifoCostComplement(t) = static_cast<Single>(g.CurrentLifoCostComplement);
    }
  }
  CurrentYearIndexOf(k, b);

  // Change at base.
  g.ChangeAtBase(k) = k == b ? g.InventoryAtBase(k) : g.InventoryAtBase(k) - g.InventoryAtBase(k - 1);

  // Inflator index.
  const Double change = g.ChangeAtBase(k);
  if (change > 0) {
    if (!pricing.customPrices || calculatesNewPeriod) {
      g.InflatorIndex(k) = static_cast<Single>(g.LayerChange(k) / change);
    }
  } else {
    const Double cum = g.CumulativeIndex(k);
    const Double prior = g.CumulativeIndex(k - 1);
    switch (pricing.inflator) {
      case InflatorBasis::OwnCumulative:
        g.InflatorIndex(k) = static_cast<Single>(cum);
        break;
      case InflatorBasis::PriorCumulative:
        g.InflatorIndex(k) = static_cast<Single>(k == b ? cum : prior);
        break;
      case InflatorBasis::AverageCumulative:
        g.InflatorIndex(k) = static_cast<Single>(k == b ? cum : (cum + prior) / 2);
        break;
      case InflatorBasis::PriorTimesLayerIndex:
        if (k == b) {
          g.InflatorIndex(k) = static_cast<Single>(cum);
        } else if (calculatesNewPeriod && k == t) {
          if (g.CurrentLayerPricingIndex != 0) {
            g.InflatorIndex(k) = static_cast<Single>(prior * g.CurrentLayerPricingIndex);
          }
          if (mode == Mode::Close && g.CurrentYearCost(k) == 0 && g.InventoryAtBase(k) == 0) {
            g.InflatorIndex(k) = g.CurrentLayerPricingIndex > 0
                                     ? static_cast<Single>(prior * g.CurrentLayerPricingIndex)
                                     : g.InflatorIndex(k - 1);
          }
        }
        break;
      default:  // custom layer prices keep their stored inflator
        break;
    }
  }

  // LIFO cost complement of an increment.
  if (change > 0 && g.LayerChange(k) > 0 && g.LayerChangeAtCost(k) > 0) {
    g.LifoCostComplement(k) = static_cast<Single>(g.LayerChangeAtCost(k) / g.LayerChange(k));
  }
  if (!engine_detail::RetailMethodInUse()) g.CostFifoInventory(k) = g.CurrentYearCost(k);
}

// The LIFO inventory of period k from the layers: the base layer's cost, nothing after a
// liquidation (a negative FIFO), else the prior period's LIFO inventory and the period's
// layer at cost.
Double LifoInventoryFromLayers(Integer k, Integer b) {
  if (k == b) return g.LayerChangeAtCost(b);
  if (g.CurrentYearCost(k) < 0) return 0;
  return g.LifoInventory(k - 1) + g.LayerChangeAtCost(k);
}

// LIFO inventory, reserve and expense of period k from the layers.
void RecomputeLifoValuesOf(Integer k, Integer b) {
  if (k == b) {
    g.LifoInventory(b) = LifoInventoryFromLayers(b, b);
    g.LifoReserve(b) = g.CostFifoInventory(b) - g.LifoInventory(b);
    g.LifoExpense(b) = g.LifoReserve(b);
    g.CurrentYearIndex(b) = g.CumulativeIndex(b);
  } else if (g.CurrentYearCost(k) < 0) {
    // Liquidation: the period's layer takes back every earlier layer.
    g.LifoInventory(k) = 0;
    g.LifoReserve(k) = g.CostFifoInventory(k);
    g.LifoExpense(k) = g.LifoReserve(k) - g.LifoReserve(k - 1);
    Double layers = 0;
    Double layersAtCost = 0;
    for (Integer m = b; m <= k - 1; ++m) {
      layers = layers + g.LayerChange(m);
      layersAtCost = layersAtCost + g.LayerChangeAtCost(m);
    }
    g.LayerChange(k) = 0 - layers;  // 0, not minus zero, when no layer is left
    g.LayerChangeAtCost(k) = 0 - layersAtCost;
  } else {
    g.LifoInventory(k) = LifoInventoryFromLayers(k, b);
    g.LifoReserve(k) = g.CostFifoInventory(k) - g.LifoInventory(k);
    g.LifoExpense(k) = g.LifoReserve(k) - g.LifoReserve(k - 1);
  }
}

// An unclose keeps the LIFO inventories as stored, but the history file reads a figure of
// kSmallestHistoryValue or less as 0: a layer used up at cost to a residue of the
// arithmetic (-5.82e-11) comes back as 0, and the remaining layers valued from it would
// stand where the close that stored the period, which valued them from the residue, left
// none (a negative LIFO inventory leaves no remaining layer). Each period read as 0 whose
// layers give such a residue gets it back, as the close computed it.
void GiveBackLifoResidues(Integer b, Integer t) {
  for (Integer k = b; k <= t; ++k) {
    if (g.LifoInventory(k) != 0) continue;
    const Double residue = LifoInventoryFromLayers(k, b);
    if (residue != 0 && std::abs(residue) <= kSmallestHistoryValue) g.LifoInventory(k) = residue;
  }
}

// Repairs around the last period t: an empty period t - 1 holds no LIFO inventory, and
// period t after it (or an empty period t) is valued on its own.
void RepairAroundLastPeriod(Integer t) {
  if (g.CurrentYearCost(t - 1) == 0) {
    g.LifoInventory(t - 1) = 0;
    g.LifoReserve(t - 1) = g.CostFifoInventory(t - 1);
    if (t > 1) g.LifoExpense(t - 1) = g.LifoReserve(t - 1) - g.LifoReserve(t - 2);
  }
  // Only a period left at exactly 0: a negative LIFO inventory (a history typed so) is kept
  // as the layers give it, so that the balance check tells it.
  if (g.LifoInventory(t - 1) == 0) {
    g.LifoInventory(t) = g.LayerChangeAtCost(t);
    g.LifoReserve(t) = g.CostFifoInventory(t) - g.LifoInventory(t);
    g.LifoExpense(t) = g.LifoReserve(t) - g.LifoReserve(t - 1);
  }
  if (g.CurrentYearCost(t) == 0) {
    g.LifoInventory(t) = 0;
    g.LifoReserve(t) = g.CostFifoInventory(t);
    g.LifoExpense(t) = g.LifoReserve(t) - g.LifoReserve(t - 1);
  }
}

void ComputeLayers(Mode mode, const EngineRun& run) {
  const bool overrideRun = mode == Mode::Override;
  const Integer t = overrideRun ? run.periodOverride : run.periodsClosed;
  const Integer b = BasePeriodOf(run.pool);
  const LayerSpan span{run.pool, b, t, run.OverrideRun()};
  const LayerPricingRule pricing = LayerPricingOf(g.LayerPricingMethod);

  if (g.WithUnicap == "T") {
    for (Integer k = 1; k <= t; ++k) {
      g.UnicapLayer(k) = 0;
      g.RemainingUnicapCost(k) = 0;
    }
  }
  g.ResizeLayerCostRatio(t);
  if (t < b) return;  // the pool's history starts after the period asked for

  // The base period's predecessor counts as empty.
  g.InventoryAtBase(b - 1) = 0;
  g.ChangeAtBase(b - 1) = 0;
  g.LifoInventory(b - 1) = 0;
  g.LifoReserve(b - 1) = 0;

  const bool calculatesNewPeriod = (mode == Mode::Close) ||
                                   (overrideRun && run.periodOverride == run.periodsClosed + 1);
  const FirstPeriods first = FirstPeriodsOf(mode, b, t);
  if (mode != Mode::Unclose) {
    for (Integer k = first.index; k <= t; ++k) RecomputeIndexesOf(k, mode, b, t, pricing, calculatesNewPeriod);
  }
  if (engine_detail::UnicapRun() && g.ClosingInProgress != 1 && g.UncloseRecalc != 1) {
    RecomputeUnicapLayers(span);
  }
  if (mode != Mode::Unclose) {
    for (Integer k = first.lifo; k <= t; ++k) RecomputeLifoValuesOf(k, b);
  } else {
    GiveBackLifoResidues(b, t);
  }
  ValueRemainingLayers(span);
  AccumulateRemainingBalances(span);
  RepairAroundLastPeriod(t);
}

// Empty periods (no FIFO and no inventory at base) carry the prior cumulative index,
// get a current-year index of 1 and an inflator index by the layer pricing method.
void FillEmptyPeriods(Integer pool, Integer periodsClosed) {
  const Integer b = BasePeriodOf(pool);
  for (Integer k = b; k <= periodsClosed; ++k) {
    if (g.CurrentYearCost(k) != 0 || g.InventoryAtBase(k) != 0) continue;
    if (g.CumulativeIndex(k) == 0 && k > 1 && g.CumulativeIndex(k - 1) > 0) {
      g.CumulativeIndex(k) = g.CumulativeIndex(k - 1);
    }
    if (g.CurrentYearIndex(k) == 0) g.CurrentYearIndex(k) = 1.0f;
    if (g.InflatorIndex(k) == 0) {
      if (LayerPricingOf(g.LayerPricingMethod).inflator == InflatorBasis::PriorCumulative) {
        if (k > 1) g.InflatorIndex(k) = g.CumulativeIndex(k - 1);
      } else {
        g.InflatorIndex(k) = g.CumulativeIndex(k);
      }
    }
  }
}

}  // namespace

namespace engine_detail {

void ComputePoolLayersOrThrow(const EngineRun& run) {
  g.PoolIndex = run.pool;
  Mode mode = Mode::Ordinary;
  if (g.UncloseRecalc == 1) {
    mode = Mode::Unclose;
  } else if (run.OverrideRun()) {
    mode = Mode::Override;
  } else if (g.ClosingInProgress == 1) {
    mode = Mode::Close;
  }
  ComputeLayers(mode, run);
  FillEmptyPeriods(run.pool, run.periodsClosed);
}

void ComputePoolLayersOrThrow() { ComputePoolLayersOrThrow(EngineRun::FromSharedState()); }

}  // namespace engine_detail

void ComputePoolLayers(const EngineRun& run) {
  try {
    engine_detail::ComputePoolLayersOrThrow(run);
  } catch (const BasicError& e) {
    engine_detail::TraceEngineError("ComputePoolLayers", e);
  }
}

void ComputePoolLayers() { ComputePoolLayers(EngineRun::FromSharedState()); }

}  // namespace tw
