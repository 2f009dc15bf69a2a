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

// Puts the index-month settings (the current-year and the prior-year index month) back to
// what they held before the run changed them.
void RestoreIndexMonths(const String& indexMonth, const String& priorMonth);

}  // namespace tw
