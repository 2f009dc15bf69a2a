#include "core/engine/engine_common.h"

#include "core/helpers/number_helpers.h"

namespace tw::engine_detail {

Double RoundToIndexPrecision(Double value) {
  const Integer decimals = g.IndexRoundingPrecision;
  if (decimals < 1 || decimals > 7) return value;
  return ParseNumber(FormatDecimals(value, decimals));
}

}  // namespace tw::engine_detail
