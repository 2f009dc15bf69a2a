// What each layer pricing method does, in one table. The engine's current-period
// computation, its recomputation of a pool's history and the history editor ask the
// table instead of switching on the method number.
//
//   method               inflator index of a period (prices its layer)      layer pricing  custom
//                                                                            index entered  prices
//   1 SingleIndex        the period's own cumulative index                   no             no
//   2 DualPriorYearEnd   the prior period's cumulative index                 no             no
//   3 DualAverage        the average of the prior and the own cumulative     no             no
//   4 DualCustom         from the custom tier prices; a stored one is kept   no             yes
//   5 DualIndex          the prior cumulative index x the layer pricing      yes            no
//                        index entered for the period
// A stored method outside 1 to 5 has no rule: no inflator index is derived for it.
#pragma once
#include "core/state/program_state.h"
#include "platform/basic/types.h"

namespace tw {

enum class InflatorBasis {
  None,                  // a method outside the table
  OwnCumulative,         // the period's own cumulative index
  PriorCumulative,       // the prior period's cumulative index
  AverageCumulative,     // (prior + own) / 2
  CustomPrices,          // priced from the custom tier figures
  PriorTimesLayerIndex,  // prior cumulative index x the entered layer pricing index
};

struct LayerPricingRule {
  InflatorBasis inflator = InflatorBasis::None;
  bool layerIndexEntered = false;  // a layer pricing index is entered per period
  bool customPrices = false;       // layers are priced from the custom tier figures
};

// The rule of layer pricing method `method` (LayerPricingMethod).
inline LayerPricingRule LayerPricingOf(Integer method) {
  switch (method) {
    case SingleIndex: return {InflatorBasis::OwnCumulative, false, false};
    case DualPriorYearEnd: return {InflatorBasis::PriorCumulative, false, false};
    case DualAverage: return {InflatorBasis::AverageCumulative, false, false};
    case DualCustom: return {InflatorBasis::CustomPrices, false, true};
    case DualIndex: return {InflatorBasis::PriorTimesLayerIndex, true, false};
    default: return {};
  }
}

}  // namespace tw
