/*
 * Divides the inflator index by the prior cumulative index; either one at or below 0, or NaN,
 * gives 0.
 */
#include "core/state/layer_pricing.h"

#include "core/helpers/number_helpers.h"
#include "platform/basic/convert.h"

namespace tw {

Double StoredLayerPricingIndex(Single inflatorIndex, Single priorCumulativeIndex) {
  if (!(inflatorIndex > 0) || !(priorCumulativeIndex > 0)) return 0;
  return Val(FormatDecimals(Val(CStr(DivideSingle(inflatorIndex, priorCumulativeIndex))), 6));
}

}  // namespace tw
