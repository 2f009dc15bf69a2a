// The fields of the company setup screen as values: the items of each list with the
// setting each item stands for, what loading shows for the company's settings, and the
// settings the screen's "Main Menu" takes from the fields.
#pragma once
#include <optional>
#include <vector>

#include "core/files/company_setup.h"
#include "platform/basic/barray.h"
#include "platform/basic/types.h"

namespace tw {

// One item of a list field: its text and the value it stands for.
struct SetupItem {
  const char* text;
  Integer value;
};

const std::vector<SetupItem>& RetailOrCostItems();    // CiInf68: "Cost" 0, "Retail" 1
const std::vector<SetupItem>& LayerPricingItems();    // CiInf65: 1, 5, 2, 3, 4
const std::vector<SetupItem>& UnicapModeItems();      // CiInf67: 1, 2, 0
const std::vector<SetupItem>& PrecisionItems();       // CiInf70: "Unlimited" 0, "3" .. "7"
const std::vector<SetupItem>& RoundThousandsItems();  // CiInf69: "No" 0, "Yes" -3
const std::vector<SetupItem>& AddbackItems();         // CiInf66: "No" 0, "Yes" 1
const std::vector<SetupItem>& LegalSizeItems();       // List2: "No" 0, "Yes" 1
const std::vector<SetupItem>& YearsOptionItems();     // Combo1: "Yes" 0, "No" 1 (YearsOptionOff)

// Index of the first item standing for `value`, -1 when none does.
int SetupItemIndex(const std::vector<SetupItem>& items, Integer value);

// The fields' contents. A list index of -1 is a list without a selection.
struct CompanySetupFields {
  String companyName;         // CiInf60
  int retailOrCost = 0;       // CiInf68
  int layerPricing = -1;      // CiInf65
  int unicapMode = 2;         // CiInf67
  int precision = -1;         // CiInf70
  String periodsClosedText;   // CiInf61
  bool periodsClosedShown = true;
  int roundThousands = 0;     // CiInf69
  int addback = 0;            // CiInf66
  bool addbackShown = true;
  int legalSize = 0;          // List2
  int yearsOption = 0;        // Combo1
  bool operator==(const CompanySetupFields&) const = default;
};

// What loading shows for the shared settings: the method 0 shows the first item, a method or
// precision the lists do not hold shows no selection; the number of closed periods is shown
// only for a company without layer history (`hasLayerHistory` false) and is empty while
// none is closed; a company whose name holds "TAX" (any case) has no add-back choice.
CompanySetupFields LoadCompanySetupFields(bool hasLayerHistory);

// The number of closed periods typed into CiInf61, read as the setup file reads it
// (ClosedPeriodsStated: digits only, blanks around them): the number when it lies from 1 to
// 100, none otherwise ("", "0", "1e1", "0x10", "1,0", "3.5", "-1").
std::optional<Integer> PeriodsClosedEntry(const String& text);
// "Invalid year entry.", on the next line what the field takes, naming `entry`, and on the
// last "Please re-enter."
String InvalidPeriodsClosedMessage(const String& entry);

// The settings "Main Menu" takes from the fields.
struct CompanySetupValues : CompanySettings {
  bool renamed = false;  // the name differs from the loaded one beyond case and blanks
};
// Takes the settings from valid fields. A list without a selection keeps the value loaded
// (a layer pricing method or precision the list does not offer stays as it was). The
// number of closed periods is taken when CiInf61 is shown and holds a valid number, and is
// at least 1. The caller has checked CiInf61 with PeriodsClosedEntry first.
CompanySetupValues CompanySetupValuesFromFields(const CompanySetupFields& fields);
// Puts the values into the shared state through SetOpenCompanySettings (PeriodsChanged := 1
// for a rename).
void ApplyCompanySetupValues(const CompanySetupValues& values);

}  // namespace tw
