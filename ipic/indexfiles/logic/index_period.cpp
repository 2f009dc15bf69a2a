/*
 * Turns index-month settings into calendar years for an IPIC run and puts changed settings back
 * afterwards. Month text is first reduced to a number, where 0 means no month was named; the
 * refusal test relies on that 0, and year resolution expects months already checked. Only the
 * restore step touches shared state.
 */
#include "ipic/indexfiles/logic/index_period.h"

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

Integer IndexMonthNumber(const String& text) {
  const String upper = UCase(text);
  Integer found = 0;
  for (Integer m = 1; m <= 12; ++m) {
    if (InStr(upper, UCase(MonthName(m))) > 0) found = m;
  }
  return found;
}

IndexPeriod ResolveIndexPeriod(const IndexPeriodInput& in) {
  IndexPeriod period;
  // Run year 2009, year end 6 and index month 10 give index year 2008; prior month 10 then gives
  // 2007, or 2006 with moreThan12Months.
  period.indexYear = static_cast<Integer>(in.indexMonth > in.yearEndMonth ? in.runYear - 1 : in.runYear);
  period.priorIndexYear =
      static_cast<Integer>(in.priorMonth >= in.indexMonth ? period.indexYear - 1 : period.indexYear);
  if (in.moreThan12Months) period.priorIndexYear = static_cast<Integer>(period.priorIndexYear - 1);
  return period;
}

bool MonthSettingIsANumberAbove12(const String& text) {
  return IndexMonthNumber(text) == 0 && ParseNumber(text) > 12;
}

String MonthSettingAbove12Text(const String& settingName, const String& text, const String& br) {
  return "The " + settingName + " setting \"" + text + "\" is a number above 12, not a month." + br + br +
         "Type the name of the month (for example DECEMBER) in the IPIC METHODS SETTINGS screen (a button of the "
         "IPIC Menu), then start the calculation again.";
}

void RestoreIndexMonths(const String& indexMonth, const String& priorMonth) {
  g.IndexMonth() = indexMonth;
  g.PriorYearIndexMonth() = priorMonth;
  if (!g.SavedInflatorIndexMonth.empty()) g.InflatorIndexMonth() = g.SavedInflatorIndexMonth;
  if (!g.SavedInflatorPriorIndexMonth.empty()) g.InflatorPriorYearIndexMonth() = g.SavedInflatorPriorIndexMonth;
  // Cleared once used, so a later call cannot put back months from an earlier run.
  g.SavedInflatorIndexMonth.clear();
  g.SavedInflatorPriorIndexMonth.clear();
}

}  // namespace tw
