/*
 * Reads the period label in g.IpicPeriodName into month, day and year, and answers month-name
 * questions for other code. CheckSheetPeriod has ParseDate try a slash, then a dash, then a bare
 * number and month names, and stores the result in g.PeriodDateParts and g.SheetDateParts.
 * ShiftEarlyJanuaryDate adjusts the stored SheetDateParts, so it belongs after that call.
 */
#include "ipic/datainput/logic/sheet_period.h"

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/index_period.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

Integer LeadingInteger(std::string_view text) { return CInt(LeadingNumber(text)); }

namespace {

struct DateParts {
  Integer month = 0, day = 0, year = 0;
  String separator;   // the separator whose parse counted
  bool separatorOnce = false;
};

// The separator parse of one separator (first and last occurrence).
void ParseDateBySeparator(const String& text, const char* sep, DateParts& d) {
  // In "12/31/2016" p1 is 3 and p2 is 6, giving month 12, day 31, year 2016. In "12/2016" both are
  // 3 and the day stays unset.
  const Long p1 = InStr(text, sep);
  const Long p2 = InStrRev(text, sep);
  if (p1 >= 3) {
    d.month = LeadingInteger(Mid(text, p1 - 2, 2));
  } else if (p1 == 2) {
    d.month = LeadingInteger(Mid(text, 1, 1));
  }
  Integer year = LeadingInteger(Mid(text, p2 + 1));
  // Two-digit years split at 40: 39 becomes 2039 and 40 becomes 1940.
  if (year < 100) year = static_cast<Integer>(year < 40 ? 2000 + year : 1900 + year);
  if (year < 1940) year = static_cast<Integer>(year + 100);
  d.year = year;
  if (p2 > p1) d.day = LeadingInteger(Mid(text, p1 + 1, p2 - p1 - 1));
  if (d.year > 0 && d.month > 0) {
    d.separator = sep;
    d.separatorOnce = p1 == p2;
  }
}

DateParts ParseDate(const String& text) {
  DateParts d;
  if (InStr(text, "/") > 0) ParseDateBySeparator(text, "/", d);
  if (d.year <= 0 && InStr(text, "-") > 0) ParseDateBySeparator(text, "-", d);
  if (d.year <= 0) {
    const Double n = ParseNumber(text);
    if (n != 0) {
      // The number 312016 gives year 2016 and day 31; the number 2016 gives the year alone.
      const String digits = CStr(n);
      if (Len(digits) == 4) {
        const Double v = LeadingNumber(digits);
        if (v > 1940 && v < 2040) d.year = CInt(v);
      } else if (Len(digits) > 4) {
        const Integer y = LeadingInteger(Right(digits, 4));
        if (y > 1940 && y < 2040) d.year = y;
        const Integer day = LeadingInteger(Left(digits, Len(digits) - 4));
        if (day > 0 && day <= 31) d.day = day;
      }
    }
    // Month names count in capitals only: the sheet's text reaches here upper-cased.
    for (Integer k = 1; k <= 12; ++k) {
      if (InStr(text, UCase(MonthName(k))) > 0) {
        d.month = k;
        break;
      }
    }
  }
  // A text without a month takes the year-end month. Its separator is still empty, so
  // CheckSheetPeriod leaves the name as it was.
  if (d.month <= 0 && g.YearEndMonthNumber() >= 0 && g.YearEndMonthNumber() <= 12) d.month = g.YearEndMonthNumber();
  return d;
}

}  // namespace

void CheckSheetPeriod() {
  DateParts d;
  try {
    d = ParseDate(g.IpicPeriodName);
  } catch (const BasicError&) {
    return;  // a part too large: nothing is stored
  }
  if (!d.separator.empty()) {
    // "12/31/16" is rewritten as "12/31/2016", and "12/16" as "12/2016".
    g.IpicPeriodName = d.separatorOnce ? CStr(d.month) + d.separator + CStr(d.year)
                                       : CStr(d.month) + d.separator + CStr(d.day) + d.separator + CStr(d.year);
  }
  // These parts are overwritten until all three are above zero, then stay fixed. SheetDateParts
  // below takes each part that is in range and keeps the old value of the others.
  if (!(g.PeriodDateParts(1) > 0 && g.PeriodDateParts(2) > 0 && g.PeriodDateParts(3) > 0)) {
    g.PeriodDateParts(1) = d.month;
    g.PeriodDateParts(2) = d.day;
    g.PeriodDateParts(3) = d.year;
  }
  if (d.month >= 1 && d.month <= 12) g.SheetDateParts(1) = d.month;
  if (d.day >= 1 && d.day <= 31) g.SheetDateParts(2) = d.day;
  if (d.year > 0) g.SheetDateParts(3) = d.year;
}

// With year-end month 12, 1/5/2017 becomes 12/5/2016: the day stays. A second call changes
// nothing, since the month is then 12.
void ShiftEarlyJanuaryDate() {
  if (g.SheetDateParts(1) == 1 && g.SheetDateParts(2) >= 1 && g.SheetDateParts(2) <= 12 && g.YearEndMonthNumber() == 12) {
    g.SheetDateParts(1) = 12;
    g.SheetDateParts(3) = static_cast<Integer>(g.SheetDateParts(3) - 1);
  }
}

Integer FirstMonthIn(const String& text) {
  const String upper = UCase(text);
  // Calendar order decides, not the place in the text: "March to January" gives 1.
  for (Integer k = 1; k <= 12; ++k)
    if (InStr(upper, UCase(MonthName(k))) > 0) return k;
  return 0;
}

Integer LastMonthIn(const String& text) { return IndexMonthNumber(text); }

String FullMonthName(Integer month) {
  static const char* const kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? String(kNames[month - 1]) : String();
}

Integer ParseIndexMonth(const String& text, Integer fallback) {
  const Integer m = IndexMonthNumber(text);
  return m > 0 ? m : fallback;
}

bool JanuaryLabel(const String& label) {
  if (UCase(Left(g.YearEndMonth(), 3)) != "DEC") return false;
  if (InStr(UCase(label), "JAN") > 0) return true;
  const Long slash = InStr(label, "/");
  // The whole text before the slash is read, so "1/2016" counts as January and "11/2016" does not.
  return slash >= 2 && ParseNumber(Left(label, slash - 1)) == 1;
}

}  // namespace tw
