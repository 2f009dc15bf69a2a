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
//
// The questions the screens, reports and the IPIC run ask of a company's method are the
// named predicates below the table; each answers for the number as stored, so a number
// outside 1 to 5 (a hand-edited setup file) is answered as the program always has.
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

// No method is stored (a new company, or a setup file without the line); reading the
// company takes it as SingleIndex, and the setup screen shows no method chosen.
inline bool LayerPricingUnset(Integer method) { return method == 0; }

// Any method stored (a number above 0): the history reports 16a and 17 show the
// cumulative inflator index and the layer change rows.
inline bool ShowsInflatorRows(Integer method) { return method > 0; }

// Method 1, single index: a layer's inflator is the period's own cumulative index, so the
// reports show no inflator index of their own (a number of 0 is not single index here).
inline bool IsSingleIndexPricing(Integer method) { return method == SingleIndex; }

// Methods 2 to 5, dual index (and any stored number above 5): a layer is priced at an
// inflator index other than the period's own cumulative index, so the inputs carry a
// layer pricing index per pool and the reports show it beside the cumulative index.
inline bool IsDualIndexPricing(Integer method) { return method > SingleIndex; }

// Method 4: layers are priced from the custom tier figures.
inline bool PricesFromCustomTiers(Integer method) { return LayerPricingOf(method).customPrices; }

// Method 5 exactly: the layer is priced at the prior cumulative index x a layer pricing
// index of the period, which the user enters or the IPIC run computes from its own
// inflator index months and BLS series.
inline bool HasLayerPricingIndex(Integer method) { return LayerPricingOf(method).layerIndexEntered; }

// Method 5 as the IPIC settings, run and reports window have always read it (5 and any
// stored number above): the run works out an inflator index beside the deflator index,
// the settings file keeps the inflator index months, and the reports add their
// inflator sheets (23S-I, 23-I, 24-I).
inline bool RunsInflatorIndex(Integer method) { return method > DualCustom; }

}  // namespace tw
