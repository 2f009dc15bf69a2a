#include "core/helpers/stored_index.h"

#include "core/helpers/number_helpers.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"

namespace tw {

namespace {
// The stored index as its decimal text to six decimals; one too small for six decimals (which
// would state it as 0, no index given) as an inputs line states it, through `picture`.
Double StatedIndex(Single stored, const char* picture) {
  const Double value = Val(CStr(stored));
  const Double six = Val(FormatDecimals(value, 6));
  if (six != 0 || value == 0) return six;
  return Val(Format(value, picture));
}
}  // namespace

Double IndexAsStated(Single stored) { return StatedIndex(stored, kInputsFileIndexPicture); }

Double CostComplementAsStated(Single stored) { return Val(CStr(stored)); }

Double StoredLayerPricingIndex(Single inflatorIndex, Single priorCumulativeIndex) {
  if (!(inflatorIndex > 0) || !(priorCumulativeIndex > 0)) return 0;
  return StatedIndex(DivideSingle(inflatorIndex, priorCumulativeIndex), kInputsFileRatioPicture);
}

}  // namespace tw
