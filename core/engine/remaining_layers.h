// LIFO erosion of the current pool's layers: what is left of each period's layer after
// the later decrements (latest layers used up first), its value at cost and its UNICAP
// cost, and the cumulative balances the current-period computation searches when it
// prices a new decrement. These are stages of ComputePoolLayers (pool_layers.h); they
// work on the history arrays of `tw::g` for the span's pool, from its base period B
// through its last period T. Each stage without a span works on LayerSpan::FromSharedState()
// (the pool PoolIndex through PeriodsClosed, or the override period while an override is
// active).
#pragma once

#include "core/engine/engine_run.h"
#include "platform/basic/types.h"

namespace tw {

// Remaining layers at base as of period t, from t down to the base period b (without b:
// the base period of the pool PoolIndex).
void ErodeLayers(Integer b, Integer t);
void ErodeLayers(Integer t);

// RemainingLayerAtCost and RemainingUnicapCost as of T (runs ErodeLayers(T) first).
// The latest positive layer keeps its own cost; earlier ones keep their share of it.
// A negative FIFO or LIFO inventory in period T leaves no remaining layer at all.
void ValueRemainingLayers(const LayerSpan& span);
void ValueRemainingLayers();

// RemainingLayerAux1, RemainingLayerAux2 and RemainingUnicapAux: each period's remaining
// value plus that of every later period through T; element T + 1 is 0.
void AccumulateRemainingBalances(const LayerSpan& span);
void AccumulateRemainingBalances();

// UNICAP report runs: for every period i from B to T, the erosion as of i and the UNICAP
// layer of period i as the change of the UNICAP balance. It reads no UNICAP figure it has
// not written itself in the pass, and nothing before B. The UNICAP layer of an increment
// is its layer at cost times the pool's UNICAP rate of the period (UnicapRateOf).
void RecomputeUnicapLayers(const LayerSpan& span);
void RecomputeUnicapLayers();

}  // namespace tw
