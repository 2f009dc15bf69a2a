// Dates and times as the runtime holds them (DateTime, platform/basic/types.h: days
// since 30 December 1899 plus the fraction of the day), their parts, the date
// functions, and the clock behind Now, Date, Time and Timer.
//
// Calendar: proleptic Gregorian, years 100 to 9999. A date outside that range raises
// 6 (DateSerial, CDate of a number) or is not a date (CDate of a text raises 13).
// Two-digit years (in texts and in DateSerial) follow the runtime's window:
// 0-29 are 2000-2029, 30-99 are 1930-1999. Procedures that window years themselves
// work on the numbers before calling here.
#pragma once
#include <functional>
#include <string_view>

#include "platform/basic/types.h"

namespace tw {

// ---------------------------------------------------------------------------
// Building dates.

// DateSerial(year, month, day): months and days outside their ranges roll over
// (DateSerial(2009, 13, 1) is 1/1/2010, DateSerial(2010, 3, 0) is 2/28/2010).
// A year 0-99 is windowed as above.
DateTime DateSerial(Long year, Long month, Long day);
// TimeSerial(hour, minute, second): the fraction of a day; values roll over.
DateTime TimeSerial(Long hour, Long minute, Long second);

// A date text as the runtime reads it (US order). Accepted forms:
//   m/d/y, m-d-y (y of 1, 2 or 4 digits, windowed when 1-2 digits); when m cannot be
//   a month but d can (31/12/2009), day and month are swapped;
//   y/m/d, y-m-d when the first number has 3 or 4 digits;
//   m/d (the year of the clock's today), m/yyyy (day 1);
//   month names or their first three letters in any case: "Dec 31, 2009",
//   "31-Dec-2009", "December 31 2009", "Dec 2009", "31 Dec 09";
//   any of those optionally followed by a time, or a time alone:
//   h:mm, h:mm:ss, with optional "AM"/"PM" (or "A"/"P"), "3 PM".
// A plain number ("2009", "12") is not a date, nor is a decimal number ("1.5"): the
// point is not taken as a date separator.
bool IsDate(std::string_view text);
// CDate of a text; a text that is not a date raises 13.
DateTime CDate(std::string_view text);
// CDate of a number: the serial itself (outside the date range raises 6).
DateTime CDate(Double serial);
// DateValue: the date part of a date text (the time is dropped); 13 when not a date.
DateTime DateValue(std::string_view text);
// TimeValue: the time part of a date text; 13 when not a date.
DateTime TimeValue(std::string_view text);
// Tries to read a date text; false when it is not one.
bool TryParseDate(std::string_view text, DateTime& result);

// ---------------------------------------------------------------------------
// Calendar arithmetic on the proleptic Gregorian calendar (any year), for the layers that
// count dates from other days.

// Days from 1 January 1970 to year/month/day (month 1-12), and the date of such a count.
long DaysFromCivil(long year, long month, long day);
void CivilFromDays(long days, long& year, long& month, long& day);
bool IsLeapYear(long year);
long DaysInMonth(long year, long month);  // month 1-12

// ---------------------------------------------------------------------------
// Parts of a date.
Integer Year(const DateTime& d);
Integer Month(const DateTime& d);
Integer Day(const DateTime& d);
Integer Hour(const DateTime& d);
Integer Minute(const DateTime& d);
Integer Second(const DateTime& d);
Integer Weekday(const DateTime& d);  // 1 = Sunday ... 7 = Saturday
String MonthNameOf(Integer month, bool abbreviate = false);   // "January" / "Jan"; 1..12 else 5
String WeekdayNameOf(Integer weekday, bool abbreviate = false);  // 1 = "Sunday"; 1..7 else 5

// The date with its time dropped; the time with its date dropped.
DateTime DatePart(const DateTime& d);
DateTime TimePart(const DateTime& d);

// Date arithmetic. Adding a number of days is plain addition of serials.
inline DateTime operator+(const DateTime& d, double days) { return DateTime(d.serial + days); }
inline DateTime operator-(const DateTime& d, double days) { return DateTime(d.serial - days); }
inline double operator-(const DateTime& a, const DateTime& b) { return a.serial - b.serial; }

// General date text: "m/d/yyyy h:mm:ss AM" (the date alone when the time is
// midnight, the time alone when the date part is 0). Short date: "m/d/yyyy".
String GeneralDateText(const DateTime& d);
String ShortDateText(const DateTime& d);
String LongTimeText(const DateTime& d);  // "h:mm:ss AM"

// ---------------------------------------------------------------------------
// The clock. Now, Date and Time read the local date and time through the clock
// function; tests install a fixed one with SetClock and put the system clock back
// with SetClock(nullptr). Test time that moves on with the program's timers is
// ScopedManualTime (platform/ui/events.h).
using ClockFunction = std::function<DateTime()>;
void SetClock(ClockFunction clock);
ClockFunction InstalledClock();  // the installed clock function; empty for the system clock
DateTime Now();     // date and time of day, to the second
DateTime Date();    // today, time 0
DateTime Time();    // the time of day, date 0
Single Timer();     // seconds since midnight
String DateStr();   // Date$: today as "mm-dd-yyyy"
String TimeStr();   // Time$: the time as "hh:mm:ss" (24 hours)

// Installs a fixed time for as long as the object lives (tests); the clock installed
// before it comes back when it ends.
class ScopedFixedClock {
 public:
  explicit ScopedFixedClock(DateTime fixed);
  ~ScopedFixedClock();
  ScopedFixedClock(const ScopedFixedClock&) = delete;
  ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;

 private:
  ClockFunction previous_;
};

}  // namespace tw
