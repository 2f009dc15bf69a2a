/*
 * Checks the date type, its arithmetic and the reading and writing of date texts. A date is a
 * serial: whole days from 30 December 1899, with the time of day as the fraction, so DateSerial
 * and TimeSerial results combine by plain addition and the part functions take them apart again.
 * Errors are compared by number through ErrorOf: 5 for a bad argument, 6 for a date out of range,
 * 13 for a text that is no date. A ScopedFixedClock sets the current moment until its block ends.
 */
#include "platform/basic/dates.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "tests/support/error_of.h"

namespace tw {
namespace {

using test_support::ErrorOf;

TEST(Dates, SerialsCountDaysFromTheEpoch) {
  EXPECT_EQ(DateSerial(1899, 12, 30).serial, 0);
  EXPECT_EQ(DateSerial(1900, 1, 1).serial, 2);
  EXPECT_EQ(DateSerial(2009, 12, 31).serial, 40178);
  EXPECT_EQ(DateSerial(1899, 12, 29).serial, -1);
  // Year 100 is the first one taken as written; smaller years such as 29 go through the two-digit
  // window.
  EXPECT_EQ(DateSerial(100, 1, 1).serial, -657434);
  EXPECT_EQ(DateSerial(9999, 12, 31).serial, 2958465);
  // Months and days roll over.
  EXPECT_EQ(DateSerial(2009, 13, 1), DateSerial(2010, 1, 1));
  // Day 0 is the day before the 1st, so 0 March is 28 February; month 0 is likewise December of
  // the year before, and month -1 its November.
  EXPECT_EQ(DateSerial(2010, 3, 0), DateSerial(2010, 2, 28));
  EXPECT_EQ(DateSerial(2010, 0, 1), DateSerial(2009, 12, 1));
  EXPECT_EQ(DateSerial(2010, -1, 1), DateSerial(2009, 11, 1));
  EXPECT_EQ(DateSerial(2008, 2, 30), DateSerial(2008, 3, 1));
  // Two-digit years follow the runtime's window.
  EXPECT_EQ(Year(DateSerial(29, 1, 1)), 2029);
  EXPECT_EQ(Year(DateSerial(30, 1, 1)), 1930);
  EXPECT_EQ(ErrorOf([] { DateSerial(10000, 1, 1); }), 6);

  const DateTime t = DateSerial(2009, 12, 31) + TimeSerial(15, 4, 5).serial;
  EXPECT_EQ(Year(t), 2009);
  EXPECT_EQ(Month(t), 12);
  EXPECT_EQ(Day(t), 31);
  EXPECT_EQ(Hour(t), 15);
  EXPECT_EQ(Minute(t), 4);
  EXPECT_EQ(Second(t), 5);
  EXPECT_EQ(Weekday(t), 5);  // Thursday
  EXPECT_EQ(Weekday(DateTime(0)), 7);  // 30 December 1899 was a Saturday
  EXPECT_EQ(DatePart(t).serial, 40178);
  EXPECT_NEAR(TimePart(t).serial, (15 * 3600 + 4 * 60 + 5) / 86400.0, 1e-12);
  // Before the epoch the time still counts forward from midnight.
  const DateTime before(-1.25);
  // The whole part is cut towards zero: -1.25 is day -1, 29 December, and a quarter day past
  // midnight, 6:00. Rounding down to -2 would give the 28th.
  EXPECT_EQ(Day(before), 29);
  EXPECT_EQ(Hour(before), 6);
  EXPECT_EQ(MonthNameOf(2), "February");
  EXPECT_EQ(MonthNameOf(9, true), "Sep");
  // Month names don't roll over as DateSerial's months do: 13 is an error.
  EXPECT_EQ(ErrorOf([] { MonthNameOf(13); }), 5);
}

TEST(Dates, CalendarArithmeticRoundTripsAndKnowsLeapYears) {
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
  // These day counts start at 1 January 1970, so a serial is the count plus 25569.
  EXPECT_EQ(DaysFromCivil(1899, 12, 30), -25569);
  EXPECT_EQ(DaysFromCivil(2000, 3, 1) - DaysFromCivil(2000, 2, 28), 2);  // 2000 is a leap year
  EXPECT_EQ(DaysFromCivil(1900, 3, 1) - DaysFromCivil(1900, 2, 28), 1);  // 1900 is not
  // The counts sit on edges: 1 March of year 0, the serial epoch, both sides of 1970, 1 March 1970
  // (59), the last day of 1999 (10956) and 31 December 9999.
  for (long days : {-719468L, -25569L, -1L, 0L, 59L, 10956L, 2932896L}) {
    long y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    EXPECT_EQ(DaysFromCivil(y, m, d), days) << y << "-" << m << "-" << d;
  }
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
}

TEST(Dates, DateTextsAreReadTheRuntimeWay) {
  // A text without a year takes the clock's year, so "12/31" is a 2026 date only while this clock
  // is held.
  const ScopedFixedClock clock(DateSerial(2026, 3, 15));
  struct Case {
    const char* text;
    int y, m, d;  // y 0: not a date
    double time;  // fraction of the day
  };
  // Numbers are read month first; "31/12/2009" turns to day first because 31 can't be a month,
  // while "13/13/2009" fits neither order. A month and year alone give the 1st. A lone number is
  // not a date.
  const Case cases[] = {
      {"12/31/2009", 2009, 12, 31, 0},
      {"12/31/09", 2009, 12, 31, 0},
      {"6/30/2010", 2010, 6, 30, 0},
      {"06/30/2010", 2010, 6, 30, 0},
      {"1/1/30", 1930, 1, 1, 0},
      {"1/1/29", 2029, 1, 1, 0},
      {"12-31-2009", 2009, 12, 31, 0},
      {"2009-12-31", 2009, 12, 31, 0},
      {"2009/12/31", 2009, 12, 31, 0},
      {"31/12/2009", 2009, 12, 31, 0},
      {"12/31", 2026, 12, 31, 0},
      {"12/2009", 2009, 12, 1, 0},
      {"Dec 31, 2009", 2009, 12, 31, 0},
      {"december 31 2009", 2009, 12, 31, 0},
      {"31-Dec-2009", 2009, 12, 31, 0},
      {"31 DEC 09", 2009, 12, 31, 0},
      {"Dec 2009", 2009, 12, 1, 0},
      {" 12/31/2009 ", 2009, 12, 31, 0},
      {"12/31/2009 3:04:05 PM", 2009, 12, 31, (15 * 3600 + 4 * 60 + 5) / 86400.0},
      {"12/31/2009 15:04", 2009, 12, 31, (15 * 3600 + 4 * 60) / 86400.0},
      {"2/29/2008", 2008, 2, 29, 0},
      {"2/29/2009", 0, 0, 0, 0},
      {"13/13/2009", 0, 0, 0, 0},
      {"2009", 0, 0, 0, 0},
      {"12", 0, 0, 0, 0},
      {"1.5", 0, 0, 0, 0},
      {"Period 5", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},
      {"abc", 0, 0, 0, 0},
      {"12//2009", 0, 0, 0, 0},
      {"12/31/2009/", 0, 0, 0, 0},
      {"/12/31", 0, 0, 0, 0},
      {"12/31/2009 25:00", 0, 0, 0, 0},
      {"12/31/2009 13:00 PM", 0, 0, 0, 0},
      {"12/31/99999", 0, 0, 0, 0},
      {"Dec Jan 2009", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsDate(c.text), c.y != 0);
    if (c.y == 0) {
      EXPECT_EQ(ErrorOf([&] { CDate(c.text); }), 13);
      continue;
    }
    DateTime d = CDate(c.text);
    EXPECT_EQ(Year(d), c.y);
    EXPECT_EQ(Month(d), c.m);
    EXPECT_EQ(Day(d), c.d);
    EXPECT_NEAR(TimePart(d).serial, c.time, 1e-9);
  }
  // A time alone has day 0, so the serial is just the fraction: 10.5 / 24 = 0.4375.
  EXPECT_NEAR(CDate("10:30").serial, 0.4375, 1e-12);
  EXPECT_NEAR(CDate("3 PM").serial, 0.625, 1e-12);
  EXPECT_NEAR(CDate("12:00 AM").serial, 0, 1e-12);
  EXPECT_EQ(DateValue("12/31/2009 3:00 PM").serial, 40178);
  EXPECT_NEAR(TimeValue("12/31/2009 3:00 PM").serial, 0.625, 1e-12);
  EXPECT_EQ(ErrorOf([] { DateValue("x"); }), 13);
}

TEST(Dates, ArithmeticAndGeneralTexts) {
  const DateTime jan31 = DateSerial(2010, 1, 31);
  EXPECT_EQ(jan31 + 5, DateSerial(2010, 2, 5));
  EXPECT_EQ(jan31 - 31, DateSerial(2009, 12, 31));
  EXPECT_EQ(DateSerial(2010, 1, 1) - DateSerial(2009, 12, 31), 1);

  // A part that is zero is left out: 40178.5 shows both, 40178 only the date, 0.25 only the time.
  // Serial 0 has neither and shows as midnight.
  EXPECT_EQ(GeneralDateText(DateTime(40178.5)), "12/31/2009 12:00:00 PM");
  EXPECT_EQ(GeneralDateText(DateTime(40178)), "12/31/2009");
  EXPECT_EQ(GeneralDateText(DateTime(0.25)), "6:00:00 AM");
  EXPECT_EQ(GeneralDateText(DateTime(0)), "12:00:00 AM");
  EXPECT_EQ(CStr(DateTime(40178)), "12/31/2009");
  // The time is dropped, not rounded: 0.9 of a day later is still 5 January.
  EXPECT_EQ(ShortDateText(DateSerial(2010, 1, 5) + 0.9), "1/5/2010");
  EXPECT_EQ(LongTimeText(TimeSerial(23, 59, 59)), "11:59:59 PM");
  // The last serial is 2958465, 31 December 9999, so 3000000 is out of range.
  EXPECT_EQ(ErrorOf([] { CDate(3e6); }), 6);
}

TEST(Dates, TheClockCanBeFixed) {
  {
    // The extra 0.4 second tells the functions apart: Now and Time drop it, Timer keeps it and
    // gives 47045.4.
    const ScopedFixedClock clock(DateSerial(2026, 1, 5) + TimeSerial(13, 4, 5).serial + 0.4 / 86400);
    EXPECT_EQ(Now(), DateSerial(2026, 1, 5) + TimeSerial(13, 4, 5).serial);
    EXPECT_EQ(Date(), DateSerial(2026, 1, 5));
    EXPECT_EQ(Time(), TimeSerial(13, 4, 5));
    EXPECT_NEAR(Timer(), 13 * 3600 + 4 * 60 + 5.4, 0.01);
    EXPECT_EQ(DateStr(), "01-05-2026");
    EXPECT_EQ(TimeStr(), "13:04:05");
  }
  // Back on the system clock: some date after the time this was written.
  EXPECT_GT(Now().serial, DateSerial(2024, 1, 1).serial);
  EXPECT_EQ(DateStr().size(), 10u);
}

}  // namespace
}  // namespace tw
