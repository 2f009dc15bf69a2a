/*
 * Snapshots shared state into run and span values, and rounds indexes through decimal text.
 */
#include "core/engine/engine_common.h"

#include "core/engine/engine_run.h"
#include "core/helpers/number_helpers.h"

namespace tw {

EngineRun EngineRun::FromSharedState() { return EngineRun{g.CurrentPool, g.PeriodsClosed, g.PeriodOverride}; }

LayerSpan LayerSpan::FromSharedState() {
  const Integer last = g.PeriodOverride > 0 ? g.PeriodOverride : g.PeriodsClosed;
  // The base follows PoolIndex while pool is CurrentPool, so set both first.
  return LayerSpan{g.CurrentPool, engine_detail::BasePeriod(), last, g.PeriodOverride > 0};
}

namespace engine_detail {

Double RoundToIndexPrecision(Double value) {
  const Integer decimals = g.IndexRoundingPrecision;
  if (decimals < 1 || decimals > 7) return value;
  // At 2 decimals, 1.23456 becomes text and returns as 1.23.
  return ParseNumber(FormatDecimals(value, decimals));
}

}  // namespace engine_detail
}  // namespace tw
