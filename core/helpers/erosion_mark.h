// The erosion mark of a closed period: one rule for Reports 18, 18c and 19.
#pragma once

#include "platform/basic/types.h"

namespace tw {

// Whether a closed period is marked as eroding the pool's layers (Report 18's and 18c's "E"
// beside the inflator index, Report 19's mark): it added no layer (its change at base is 0
// or below), unless the pool had nothing to erode, being liquidated before the period and
// left unchanged by it (nothing at base, no change).
bool PeriodErodesLayers(Double changeAtBase, Double inventoryAtBase);

}  // namespace tw
