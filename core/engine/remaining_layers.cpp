#include "core/engine/remaining_layers.h"

#include <vector>

#include "core/engine/engine_common.h"
#include "core/engine/engine_run.h"
#include "core/state/shared_state.h"

namespace tw {

using engine_detail::BasePeriod;

void ErodeLayers(Integer t) { ErodeLayers(BasePeriod(), t); }

void ErodeLayers(Integer b, Integer t) {
  // s carries the part of later decrements that no later layer absorbed (0 or negative).
  Double s = 0;
  for (Integer k = t; k >= b; --k) {
    const Double change = g.ChangeAtBase(k);
    if (change < 0) s = s + change;
    if (change <= 0) g.RemainingLayerAtBase(k) = 0;
    if (change > 0) g.RemainingLayerAtBase(k) = s + change;
    if (g.RemainingLayerAtBase(k) < 0) s = g.RemainingLayerAtBase(k);  // layer used up
    if (g.RemainingLayerAtBase(k) > 0) s = 0;                          // decrement absorbed
    if (-change == s) s = 0;  // an increment that cancels the carry exactly
    if (s < 0) g.RemainingLayerAtBase(k) = 0;
  }
}

void ValueRemainingLayers() { ValueRemainingLayers(LayerSpan::FromSharedState()); }

void ValueRemainingLayers(const LayerSpan& span) {
  const Integer b = span.base;
  const Integer t = span.last;
  const bool overrideRun = span.overrideRun;
  const Integer pool = span.pool;

  // Unit cost of each layer as it stood before this valuation (layer pricing method 4
  // keeps it); in override runs the history report prepared it in LayerCostRatio.
  std::vector<Double> unitCost(static_cast<size_t>(t >= b ? t - b + 1 : 0), 0.0);
  for (Integer k = t; k >= b; --k) {
    Double u = 0;
    if (g.RemainingLayerAtBase(k) > 0) {
      u = overrideRun ? g.LayerCostRatio.Get(k) : g.RemainingLayerAtCost(k) / g.RemainingLayerAtBase(k);
    }
    unitCost[static_cast<size_t>(k - b)] = u;
  }

  ErodeLayers(b, t);

  for (Integer k = t; k >= b; --k) {
    const Double remaining = g.RemainingLayerAtBase(k);
    const Double layer = g.LayerChange(k);
    const Double layerAtCost = g.LayerChangeAtCost(k);
    if (remaining > 0 && layer > 0 && layerAtCost > 0) {
      if (k == t && (!overrideRun || t == g.PeriodsClosed)) {
        // The latest layer is whole: so the close stores it, and so a recomputation of the
        // last closed period values it.
        g.RemainingLayerAtCost(k) = layerAtCost;
      } else if (g.LayerPricingMethod == DualCustom) {
        // A layer the history holds no unit cost for (used up, standing again once the
        // periods that used it are unclosed) stands at the unit cost it was added at, its
        // layer at cost over its change at base: the one the close that first took part of it
        // valued the rest at. Its inflator index, a Single, would value it in other last bits,
        // and a decrement closed again from it would take another figure.
        const Double u = unitCost[static_cast<size_t>(k - b)];
        g.RemainingLayerAtCost(k) = (u != 0 ? u : layerAtCost / g.ChangeAtBase(k)) * remaining;
      } else {
        g.RemainingLayerAtCost(k) = (layer / g.ChangeAtBase(k)) * remaining * layerAtCost / layer;
      }
      g.RemainingUnicapCost(k) = engine_detail::UnicapRateOf(pool, k) * g.RemainingLayerAtCost(k);
    } else {
      g.RemainingLayerAtCost(k) = 0;
      g.RemainingUnicapCost(k) = 0;
    }
  }

  if (g.CurrentYearCost(t) < 0 || g.LifoInventory(t) < 0) {
    for (Integer k = b; k <= t; ++k) {
      g.RemainingLayerAtBase(k) = 0;
      g.RemainingLayerAtCost(k) = 0;
      g.RemainingUnicapCost(k) = 0;
    }
  }
}

void AccumulateRemainingBalances() { AccumulateRemainingBalances(LayerSpan::FromSharedState()); }

void AccumulateRemainingBalances(const LayerSpan& span) {
  const Integer b = span.base;
  const Integer t = span.last;
  g.RemainingLayerAux1(t + 1) = 0;
  g.RemainingLayerAux2(t + 1) = 0;
  g.RemainingUnicapAux(t + 1) = 0;
  for (Integer k = t; k >= b; --k) {
    g.RemainingLayerAux1(k) = g.RemainingLayerAtBase(k) + g.RemainingLayerAux1(k + 1);
    g.RemainingLayerAux2(k) = g.RemainingLayerAtCost(k) + g.RemainingLayerAux2(k + 1);
    g.RemainingUnicapAux(k) = g.RemainingUnicapCost(k) + g.RemainingUnicapAux(k + 1);
  }
}

void RecomputeUnicapLayers() { RecomputeUnicapLayers(LayerSpan::FromSharedState()); }

void RecomputeUnicapLayers(const LayerSpan& span) {
  const Integer b = span.base;
  const Integer t = span.last;
  const Integer pool = span.pool;
  for (Integer i = b; i <= t; ++i) {
    ErodeLayers(b, i);
    for (Integer k = i; k >= b; --k) {
      if (g.RemainingLayerAtBase(k) > 0) {
        const Double layer = g.LayerChange(k);
        if (layer > 0) {
          g.RemainingLayerAtCost(k) =
              (layer / g.ChangeAtBase(k)) * g.RemainingLayerAtBase(k) * g.LayerChangeAtCost(k) / layer;
        }
        g.RemainingUnicapCost(k) = engine_detail::UnicapRateOf(pool, k) * g.RemainingLayerAtCost(k);
      } else {
        g.RemainingLayerAtCost(k) = 0;
        g.RemainingUnicapCost(k) = 0;
      }
    }
    if (g.ChangeAtBase(i) >= 0 && g.CurrentYearCost(i) > 0) {
      g.UnicapLayer(i) = g.LayerChangeAtCost(i) * engine_detail::UnicapRateOf(pool, i);
    } else {
      // The change of the UNICAP balance; a liquidated period reverses all of it.
      Double balance = 0;
      if (g.CurrentYearCost(i) > 0) {
        for (Integer m = b; m <= i; ++m) balance = balance + g.RemainingUnicapCost(m);
      }
      // The layers of this pass before period i; nothing before the base period counts (the
      // recomputation has cleared it), so that a base period recomputed on its own, with
      // another pool's figures before it, comes out as in the pool's whole recomputation.
      Double before = 0;
      for (Integer m = b; m <= i - 1; ++m) before = before + g.UnicapLayer(m);
      g.UnicapLayer(i) = balance - before;
    }
  }
}

}  // namespace tw
