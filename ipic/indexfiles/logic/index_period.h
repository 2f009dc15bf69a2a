// The index period of an IPIC calculation: the month and calendar year of the current-year
// index and of the prior-year index, worked out from the index-month settings, the run year
// and the company's year-end month. The data input screen's Start and the calculation run
// both resolve it here, with the one month parser, and put the index-month settings back
// after a run through `RestoreIndexMonths`.
#pragma once
#include "platform/basic/types.h"

namespace tw {

// The number 1..12 of the month an index-month setting names: the upper-cased text holds
// the month's three-letter name ("JUN" in "June", "JUNE", "jun."); when it holds several,
// the last month of the year found wins. 0 when it names none (a number such as "6" too).
Integer IndexMonthNumber(const String& text);

struct IndexPeriodInput {
  Integer runYear = 0;          // the year of the IPIC calculation
  Integer yearEndMonth = 0;     // the company's year-end month, 1..12
  Integer indexMonth = 0;       // the current-year index month, 1..12
  Integer priorMonth = 0;       // the prior-year index month, 1..12
  bool moreThan12Months = false;  // the prior index is one more year back
};

struct IndexPeriod {
  Integer indexYear = 0;
  Integer priorIndexYear = 0;
};

// An index month after the year-end month lies in the calendar year before the run year;
// a prior index month equal to or after the index month lies in the year before the index
// year (with `moreThan12Months` one year further back).
IndexPeriod ResolveIndexPeriod(const IndexPeriodInput& in);

// A month setting that names no month and holds a number above 12 (a count of months typed
// where a month is asked for). Such a setting names no month of the index files, and which
// month it would mean is nobody's guess: the data input screen's Start and the calculation
// run both refuse it, with `MonthSettingAbove12Text`, before resolving any index year.
bool MonthSettingIsANumberAbove12(const String& text);

// The refusal of such a setting: which setting, what it holds and where to correct it;
// `br` is the caller's line break.
String MonthSettingAbove12Text(const String& settingName, const String& text, const String& br);

// Puts the index-month settings (the current-year and the prior-year index month) back to
// what they held before the run changed them, and the inflator months (dual index) the run's
// index month choice replaced (SavedInflatorIndexMonth, SavedInflatorPriorIndexMonth).
void RestoreIndexMonths(const String& indexMonth, const String& priorMonth);

}  // namespace tw
