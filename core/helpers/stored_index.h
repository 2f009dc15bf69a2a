// The indexes a closed period stores, read back as the inputs that closed it state them, so
// that every screen, report and editor showing them, and a close of the period again, take
// the same figure.
#pragma once
#include "platform/basic/types.h"

namespace tw {

// The layer pricing index a closed period stores (its current-year inflator index): the
// period's inflator index over the prior period's cumulative index, taken as a Single
// quotient and read as an index is stated (six decimals), so the 1.0512 a period was
// closed with comes back as 1.0512, and closing the period again at it gives the same
// inflator index. 0 where either index is not above 0 (there is none).
Double StoredLayerPricingIndex(Single inflatorIndex, Single priorCumulativeIndex);

// A stored index as an inputs line states it: its decimal text to six decimals. The 1 a
// period was closed with, stored as a quotient of two Singles (0.9999997), comes back as 1,
// so that closing the period again at it gives its history again. An index too small for six
// decimals (0.0000001) is stated as an inputs file keeps it (nine decimals; a layer pricing
// index eight), never as 0, which an inputs file reads as no index given.
Double IndexAsStated(Single stored);

// A stored LIFO cost complement as an inputs line states it: its decimal text (seven
// significant digits), so the 0.586 a period was closed with comes back as 0.586, not as the
// 0.58600003 of the Single, and closing the period again at it gives its history again.
Double CostComplementAsStated(Single stored);

}  // namespace tw
