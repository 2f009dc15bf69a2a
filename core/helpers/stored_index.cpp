#include "core/helpers/stored_index.h"

#include "core/helpers/number_helpers.h"
#include "platform/basic/convert.h"

namespace tw {

Double IndexAsStated(Single stored) { return Val(FormatDecimals(Val(CStr(stored)), 6)); }

Double CostComplementAsStated(Single stored) { return Val(CStr(stored)); }

Double StoredLayerPricingIndex(Single inflatorIndex, Single priorCumulativeIndex) {
  if (!(inflatorIndex > 0) || !(priorCumulativeIndex > 0)) return 0;
  return IndexAsStated(DivideSingle(inflatorIndex, priorCumulativeIndex));
}

}  // namespace tw
