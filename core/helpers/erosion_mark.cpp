/*
 * A positive change decides alone; inventory matters only when change is 0.
 */
#include "core/helpers/erosion_mark.h"

namespace tw {

bool PeriodErodesLayers(Double changeAtBase, Double inventoryAtBase) {
  if (changeAtBase > 0) return false;
  return !(changeAtBase == 0 && inventoryAtBase == 0);
}

}  // namespace tw
