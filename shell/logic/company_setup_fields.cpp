/*
 * Converts between the shared company settings in g and list positions on the setup screen.
 * Loading finds the index of each setting, and the way back looks the chosen index up in the same
 * item tables, falling back to the loaded setting. Several conversions use literal indices, so the
 * order of the items matters as much as their values. Shared state is written only by the final
 * apply step.
 */
#include "shell/logic/company_setup_fields.h"

#include "core/files/company_setup.h"
#include "core/state/layer_pricing.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"

namespace tw {
namespace {

// The list's value at `index`, or `loaded` when nothing is selected.
Integer ValueOr(const std::vector<SetupItem>& items, int index, Integer loaded) {
  // Covers -1 for no selection as well as an index past the end; with the precision items, index 2
  // gives 4.
  if (index < 0 || index >= static_cast<int>(items.size())) return loaded;
  return items[static_cast<std::size_t>(index)].value;
}

}  // namespace

const std::vector<SetupItem>& RetailOrCostItems() {
  static const std::vector<SetupItem> items{{"Cost", 0}, {"Retail", 1}};
  return items;
}

const std::vector<SetupItem>& LayerPricingItems() {
  // The single index item has to stay first, because loading shows index 0 for an unset method.
  static const std::vector<SetupItem> items{
      {"Single index, Inflator=deflator index", SingleIndex},
      {"Dual index", DualIndex},
      {"Dual index, Inflator=Prior y/e index", DualPriorYearEnd},
      {"Dual index, Inflator=Simple average of c/y & l/y indexes", DualAverage},
      {"Dual index, Custom", DualCustom},
  };
  return items;
}

const std::vector<SetupItem>& UnicapModeItems() {
  // Loading picks these by the literal positions 0, 1 and 2, so reordering them means changing it
  // too.
  static const std::vector<SetupItem> items{
      {"One UNICAP rate used for all pools", UnicapOneRate},
      {"Multiple UNICAP rates used for at least one year", UnicapMultipleRates},
      {"N/A or UNICAP Costs not calculated by Tarnwick", UnicapNone},
  };
  return items;
}

const std::vector<SetupItem>& PrecisionItems() {
  static const std::vector<SetupItem> items{{"Unlimited", 0}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {"7", 7}};
  return items;
}

const std::vector<SetupItem>& RoundThousandsItems() {
  static const std::vector<SetupItem> items{{"No", 0}, {"Yes", -3}};
  return items;
}

const std::vector<SetupItem>& AddbackItems() {
  static const std::vector<SetupItem> items{{"No", 0}, {"Yes", 1}};
  return items;
}

const std::vector<SetupItem>& LegalSizeItems() {
  static const std::vector<SetupItem> items{{"No", 0}, {"Yes", 1}};
  return items;
}

const std::vector<SetupItem>& YearsOptionItems() {
  // Here position and value coincide, which lets loading and saving use the index directly as the
  // flag.
  static const std::vector<SetupItem> items{{"Yes", 0}, {"No", 1}};
  return items;
}

int SetupItemIndex(const std::vector<SetupItem>& items, Integer value) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].value == value) return static_cast<int>(i);
  return -1;
}

CompanySetupFields LoadCompanySetupFields(bool hasLayerHistory) {
  CompanySetupFields f;
  f.companyName = g.CompanyName;
  if (g.PeriodsClosed > 0) f.periodsClosedText = CStr(g.PeriodsClosed);
  // Hidden only when both hold: a company with layer history but no closed period still gets the
  // field.
  f.periodsClosedShown = !(g.PeriodsClosed > 0 && hasLayerHistory);
  f.yearsOption = g.YearsOptionOff == 1 ? 1 : 0;
  // An unset method shows item 0 and is therefore taken back as SingleIndex, while an unknown one
  // gives -1 and survives unchanged.
  f.layerPricing = LayerPricingUnset(g.LayerPricingMethod) ? 0 : SetupItemIndex(LayerPricingItems(), g.LayerPricingMethod);
  f.addback = g.NegativeReserveAddback != 0 ? 1 : 0;
  f.addbackShown = InStr(UCase(g.CompanyName), "TAX") == 0;
  f.unicapMode = g.UnicapMode == UnicapOneRate ? 0 : (g.UnicapMode == UnicapMultipleRates ? 1 : 2);
  f.retailOrCost = g.RetailOrCost == RetailMethod ? 1 : 0;
  f.roundThousands = g.RoundToThousands != 0 ? 1 : 0;
  // Precision 5 gives index 3; 9 is not offered and gives -1.
  f.precision = g.IndexRoundingPrecision == 0 ? 0 : SetupItemIndex(PrecisionItems(), g.IndexRoundingPrecision);
  f.legalSize = g.LegalSizePaper == 1 ? 1 : 0;
  return f;
}

std::optional<Integer> PeriodsClosedEntry(const String& text) {
  const long closed = ClosedPeriodsStated(text);
  // The range is checked while the number is still a long, so the narrowing below cannot lose
  // digits.
  if (closed < 1 || closed > kMaxPeriods) return std::nullopt;
  return static_cast<Integer>(closed);
}

String InvalidPeriodsClosedMessage(const String& entry) {
  return "Invalid year entry." + g.CrLf + "The number of LIFO periods closed \"" + Trim(entry) +
         "\" is not taken: it is a whole number from 1 to 100, in digits only (such as 11)." + g.CrLf +
         "Please re-enter.";
}

CompanySetupValues CompanySetupValuesFromFields(const CompanySetupFields& f) {
  CompanySetupValues v;
  // Needs the loaded name still in g, so this must run before the values are applied. "Acme "
  // against "ACME" is no rename, yet the typed spelling is still stored.
  v.renamed = UCase(Trim(f.companyName)) != UCase(Trim(g.CompanyName));
  v.yearsOptionOff = f.yearsOption == 1 ? 1 : 0;
  v.companyName = f.companyName;
  v.periodsClosed = g.PeriodsClosed;
  if (f.periodsClosedShown) {
    if (const std::optional<Integer> entry = PeriodsClosedEntry(f.periodsClosedText)) v.periodsClosed = *entry;
  }
  // A company with no closed period and an empty field comes out with 1.
  if (v.periodsClosed < 1) v.periodsClosed = 1;
  v.layerPricingMethod = ValueOr(LayerPricingItems(), f.layerPricing, g.LayerPricingMethod);
  v.negativeReserveAddback = ValueOr(AddbackItems(), f.addback, g.NegativeReserveAddback);
  // The list holds 0 and 1 rather than the method constants, so the loaded method is mapped to
  // those first and the result mapped back.
  const Integer basis = ValueOr(RetailOrCostItems(), f.retailOrCost, g.RetailOrCost == RetailMethod ? 1 : 0);
  v.retailOrCost = basis == 0 ? CostMethod : RetailMethod;
  v.roundToThousands = ValueOr(RoundThousandsItems(), f.roundThousands, g.RoundToThousands);
  v.indexRoundingPrecision = ValueOr(PrecisionItems(), f.precision, g.IndexRoundingPrecision);
  v.saveFileType = kFileTypeDefault;
  v.legalSizePaper = ValueOr(LegalSizeItems(), f.legalSize, g.LegalSizePaper);
  v.unicapMode = ValueOr(UnicapModeItems(), f.unicapMode, g.UnicapMode);
  return v;
}

void ApplyCompanySetupValues(const CompanySetupValues& v) {
  g.SelectedPeriod = 0;
  if (v.renamed) g.PeriodsChanged = 1;
  SetOpenCompanySettings(v);
}

}  // namespace tw
