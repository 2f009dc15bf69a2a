/*
 * Words the heading note and the message about mixed units; both only build text from the names
 * given, and no balance is converted here.
 */
#include "core/helpers/consolidated_units.h"

namespace tw {

namespace {
String NameList(const std::vector<String>& names, const String& separator) {
  String list;
  // The separator goes before every name but the first, so "A" and "B" give "A, B".
  for (size_t i = 0; i < names.size(); ++i) list += (i ? separator : String()) + names[i];
  return list;
}
}  // namespace

// The flag wins over the list: `converted` is not looked at when it is true.
String ConsolidatedUnitNote(bool everyCompanyInThousands, const std::vector<String>& converted) {
  if (everyCompanyInThousands) return "Dollar balances rounded to thousands";
  if (converted.empty()) return String();
  return "Dollar balances in dollars (kept in thousands and shown here in dollars: " + NameList(converted, ", ") + ")";
}

String ConsolidatedUnitsMessage(const std::vector<String>& converted) {
  if (converted.empty()) return String();
  return "Dollar balances are rounded to thousands for one or more companies but not for all!\r\n\r\n"
         "These companies keep their balances in thousands; this report shows their figures in dollars "
         "(multiplied by 1,000) so that the totals add dollars to dollars:\r\n" +
         NameList(converted, "\r\n");
}

}  // namespace tw
