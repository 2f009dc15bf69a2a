/*
 * Handles dates as serials: whole days from 30 December 1899 with the time of day as a fraction.
 * Split and FromDaysSeconds take serials apart and build them, and DaysFromCivil and CivilFromDays
 * tie day numbers to the calendar. Text is read in order: Tokenize cuts it up, TakeTime removes
 * the time of day, and ParseDateTokens reads the rest as a date. The current time comes through
 * ReadClock, which prefers the function in ClockSlot to the system clock; that shared slot also
 * decides the year of a date text written without one.
 */
#include "platform/basic/dates.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/strings.h"

namespace tw {

// Counts days from 1 January 1970. Years are taken to begin in March, so the leap day falls at the
// end, and each block of 400 years has 146097 days. For 30 December 1899: era 4, yoe 299, doy 304,
// doe 109511, and 4 * 146097 + 109511 - 719468 = -25569.
long DaysFromCivil(long y, long m, long d) {
  y -= m <= 2 ? 1 : 0;
  // Subtracting 399 makes the division round down for negative years, which keeps yoe in 0 to 399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, negative day numbers included. Day -25569 becomes z = 693899, era 4,
// doe 109511, yoe 299, doy 304 and mp 9, hence 30 December 1899.
void CivilFromDays(long z, long& y, long& m, long& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

bool IsLeapYear(long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

long DaysInMonth(long y, long m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12 because it indexes the table; ValidDate tests the month before it calls
  // this.
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

namespace {

constexpr long kSecondsPerDay = 86400;
constexpr long kMinSerial = -657434;  // 1 January 100
constexpr long kMaxSerial = 2958465;  // 31 December 9999

const long kEpoch = DaysFromCivil(1899, 12, 30);

long SerialOfDate(long y, long m, long d) { return DaysFromCivil(y, m, d) - kEpoch; }

// Meant for years 0 to 99: 29 becomes 2029 and 30 becomes 1930.
long WindowYear(long y) { return y < 30 ? 2000 + y : 1900 + y; }

// Splits a serial into the day number and the seconds since that day's midnight
// (rounded to the nearest second).
void Split(double serial, long& days, long& secs) {
  double whole = std::trunc(serial);
  // The fraction runs forward from midnight even below zero: -1.25 is day -1 at 6:00, not 18:00 on
  // day -2.
  double frac = std::fabs(serial - whole);
  days = static_cast<long>(whole);
  secs = std::lround(frac * kSecondsPerDay);
  // Rounding can reach a full day, as at 23:59:59.6. The carry moves to the next day, below zero
  // too, and keeps secs under 86400.
  if (secs >= kSecondsPerDay) {
    secs -= kSecondsPerDay;
    days += 1;
  }
}

DateTime FromDaysSeconds(long days, long secs) {
  if (days < kMinSerial || days > kMaxSerial) RaiseError(kErrOverflow);
  double frac = static_cast<double>(secs) / kSecondsPerDay;
  // Below zero the time is subtracted, so day -1 with 21600 seconds gives -1.25, which Split reads
  // back as the same pair.
  return DateTime(days >= 0 ? days + frac : days - frac);
}

// t is seconds on an even line from midnight of day 0. The division rounds down so that secs is
// never negative: t = -3600 gives day -1 and 82800 seconds, which is 23:00, stored as -1.958333.
DateTime FromTimeline(long long t) {
  long long days = t >= 0 ? t / kSecondsPerDay : -((-t + kSecondsPerDay - 1) / kSecondsPerDay);
  long long secs = t - days * kSecondsPerDay;
  if (days < kMinSerial || days > kMaxSerial) RaiseError(kErrOverflow);
  return FromDaysSeconds(static_cast<long>(days), static_cast<long>(secs));
}

void DateParts(const DateTime& d, long& y, long& m, long& day, long& secs) {
  long days;
  Split(d.serial, days, secs);
  CivilFromDays(days + kEpoch, y, m, day);
}

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// ---------------------------------------------------------------------------
// Reading date texts.

struct Token {
  enum Kind { kNum, kWord, kSep } kind;
  std::string text;  // digits, upper-case letters, or the separator character
};

bool Tokenize(std::string_view text, std::vector<Token>& out) {
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      size_t j = i;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      // Nine digits always fit a long, so the std::stol calls on these tokens cannot go out of
      // range.
      if (j - i > 9) return false;
      out.push_back({Token::kNum, std::string(text.substr(i, j - i))});
      i = j;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      size_t j = i;
      std::string w;
      while (j < text.size() && ((text[j] >= 'A' && text[j] <= 'Z') || (text[j] >= 'a' && text[j] <= 'z'))) {
        w.push_back(UCaseChar(text[j]));
        ++j;
      }
      out.push_back({Token::kWord, w});
      i = j;
    } else if (c == '/' || c == '-' || c == ',' || c == ':' || c == ' ' || c == '\t') {
      out.push_back({Token::kSep, std::string(1, c == '\t' ? ' ' : c)});
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// Expects upper case, as Tokenize leaves words. Only the full name or its first three letters
// match: "SEP" is 9, "SEPT" is 0, meaning no month.
int MonthOfWord(const std::string& w) {
  if (w.size() < 3) return 0;
  for (int k = 0; k < 12; ++k) {
    std::string full = UCase(kMonthNames[k]);
    if (w == full || w == full.substr(0, 3)) return k + 1;
  }
  return 0;
}

bool IsSpace(const Token& t) { return t.kind == Token::kSep && t.text == " "; }

// Removes the time of day from the tokens; false when a time is malformed.
bool TakeTime(std::vector<Token>& toks, bool& hasTime, long& seconds) {
  hasTime = false;
  seconds = 0;
  size_t start = toks.size(), end = 0;
  // An h of -1 means that no hour has been found; the search for a bare hour runs only then.
  long h = -1, mi = 0, s = 0;
  for (size_t i = 0; i + 2 < toks.size(); ++i) {
    if (toks[i].kind == Token::kNum && toks[i + 1].kind == Token::kSep && toks[i + 1].text == ":" &&
        toks[i + 2].kind == Token::kNum) {
      h = std::stol(toks[i].text);
      mi = std::stol(toks[i + 2].text);
      start = i;
      end = i + 3;
      if (end + 1 < toks.size() && toks[end].kind == Token::kSep && toks[end].text == ":" &&
          toks[end + 1].kind == Token::kNum) {
        s = std::stol(toks[end + 1].text);
        end += 2;
      }
      break;
    }
  }
  // "3 PM": an hour followed by AM or PM.
  auto isAmPm = [](const Token& t) {
    return t.kind == Token::kWord && (t.text == "AM" || t.text == "PM" || t.text == "A" || t.text == "P");
  };
  if (h < 0) {
    for (size_t i = 0; i < toks.size(); ++i) {
      if (toks[i].kind != Token::kNum) continue;
      size_t j = i + 1;
      while (j < toks.size() && IsSpace(toks[j])) ++j;
      if (j < toks.size() && isAmPm(toks[j])) {
        h = std::stol(toks[i].text);
        start = i;
        end = i + 1;
        break;
      }
    }
  }
  // A text without a time is fine, unless a stray colon or AM/PM marker remains.
  if (h < 0) {
    for (const Token& t : toks) {
      if ((t.kind == Token::kSep && t.text == ":") || isAmPm(t)) return false;
    }
    return true;
  }
  size_t j = end;
  while (j < toks.size() && IsSpace(toks[j])) ++j;
  if (j < toks.size() && isAmPm(toks[j])) {
    // With a marker the hour is on the 12-hour clock: 12 AM becomes 0, 12 PM stays 12, 3 PM
    // becomes 15, and 15 PM is refused.
    if (h < 1 || h > 12) return false;
    bool pm = toks[j].text[0] == 'P';
    if (h == 12) h = 0;
    if (pm) h += 12;
    end = j + 1;
  }
  if (h > 23 || mi > 59 || s > 59) return false;
  // Taken out so that ParseDateTokens does not read hours and minutes as days or months; blanks
  // left behind do it no harm. A second time in the text fails the check that follows.
  toks.erase(toks.begin() + static_cast<long>(start), toks.begin() + static_cast<long>(end));
  for (const Token& t : toks) {
    if ((t.kind == Token::kSep && t.text == ":") || isAmPm(t)) return false;
  }
  hasTime = true;
  seconds = h * 3600 + mi * 60 + s;
  return true;
}

// digits is the length as written, leading zeros included, because more than two digits mark a
// year and keep YearOf from applying the two-digit window.
struct DateNum {
  long value;
  size_t digits;
};

long YearOf(const DateNum& n) { return n.digits <= 2 ? WindowYear(n.value) : n.value; }

bool ValidDate(long y, long m, long d) {
  return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// Goes through the installed clock, so under a ScopedFixedClock a text such as "3/4" takes the
// fixed year.
long TodayYear() {
  long y, m, d, s;
  DateParts(Date(), y, m, d, s);
  return y;
}

// Returning true with hasDate false means that nothing but blanks was left, as after a lone time;
// serial is then not written.
bool ParseDateTokens(const std::vector<Token>& toks, bool& hasDate, long& serial) {
  hasDate = false;
  std::vector<DateNum> nums;
  int month = 0;
  size_t monthIndex = 0;  // number of numbers before the month name
  // pendingSep notes any separator since the last item, and sepRun holds the single non-blank one
  // allowed there, so "3 / 4" passes and "3//4" does not.
  bool pendingSep = false;
  std::string sepRun;
  bool anyItem = false;
  for (const Token& t : toks) {
    if (t.kind == Token::kSep) {
      if (t.text != " ") {
        if (!sepRun.empty() || !anyItem) return false;  // "//" or a leading separator
        sepRun = t.text;
      }
      pendingSep = true;
      continue;
    }
    // A number needs a separator before it but a word does not: "5Mar" is read, "Mar5" is refused.
    if (anyItem && !pendingSep && t.kind == Token::kNum) return false;
    pendingSep = false;
    sepRun.clear();
    anyItem = true;
    if (t.kind == Token::kNum) {
      nums.push_back({std::stol(t.text), t.text.size()});
    } else {
      int mo = MonthOfWord(t.text);
      if (mo == 0 || month != 0) return false;
      month = mo;
      monthIndex = nums.size();
    }
  }
  if (!sepRun.empty()) return false;  // trailing "/" or "-"
  if (!anyItem) return true;          // no date part
  long y = 0, m = 0, d = 0;
  if (month != 0) {
    m = month;
    if (nums.size() == 2) {
      const DateNum& a = nums[0];
      const DateNum& b = nums[1];
      // More than two digits or a value above 31 cannot be a day, so "2020 Mar 5" has its year
      // first and "5 Mar 20" has it last.
      if (a.digits > 2 || a.value > 31) {
        y = YearOf(a);
        d = b.value;
      } else {
        d = a.value;
        y = YearOf(b);
      }
    } else if (nums.size() == 1) {
      const DateNum& a = nums[0];
      // "Mar 2020" is 1 March 2020, while "Mar 5" is 5 March of the current year.
      if (a.digits > 2 || a.value > 31) {
        y = YearOf(a);
        d = 1;
      } else {
        d = a.value;
        y = TodayYear();
      }
    } else {
      return false;
    }
    (void)monthIndex;
  } else if (nums.size() == 3) {
    if (nums[0].digits > 2) {
      y = nums[0].value;
      m = nums[1].value;
      d = nums[2].value;
    } else {
      m = nums[0].value;
      d = nums[1].value;
      y = YearOf(nums[2]);
      // The month comes first unless it cannot be one: "3/4/2020" is 4 March, and "25/12/2020" is
      // swapped to 25 December.
      if (m > 12 && d <= 12) std::swap(m, d);
    }
  } else if (nums.size() == 2) {
    // A number that can only be a year makes the pair a year and month with day 1: "2020-3",
    // "3/2020" and "3/45", which is March 1945. Otherwise the pair is a day of the current year.
    if (nums[0].digits > 2) {
      y = nums[0].value;
      m = nums[1].value;
      d = 1;
    } else if (nums[1].digits > 2 || nums[1].value > 31) {
      m = nums[0].value;
      y = YearOf(nums[1]);
      d = 1;
    } else {
      m = nums[0].value;
      d = nums[1].value;
      if (m > 12 && d <= 12) std::swap(m, d);
      y = TodayYear();
    }
  } else {
    return false;
  }
  if (!ValidDate(y, m, d)) return false;
  hasDate = true;
  serial = SerialOfDate(y, m, d);
  return true;
}

// ---------------------------------------------------------------------------
// The clock.

DateTime SystemNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  // std::tm holds whole seconds only, so the milliseconds come from the count since the epoch.
  long ms = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  long days = SerialOfDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  double frac = (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec + ms / 1000.0) / kSecondsPerDay;
  return DateTime(days + frac);
}

ClockFunction& ClockSlot() {
  // An empty function means the system clock. Being local to the function, the slot is constructed
  // on first use, whichever caller comes first.
  static ClockFunction clock;
  return clock;
}

DateTime ReadClock() {
  const ClockFunction& c = ClockSlot();
  return c ? c() : SystemNow();
}

String TwoDigits(long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02ld", v);
  return buf;
}

}  // namespace

DateTime DateSerial(Long year, Long month, Long day) {
  long y = year;
  // The window applies to the year as given, before months carry into it: DateSerial(99, 13, 1) is
  // 1 January 2000.
  if (y >= 0 && y <= 99) y = WindowYear(y);
  long m0 = static_cast<long>(month) - 1;
  // Months outside 1 to 12 carry into the year, rounding down: month 13 gives yAdd 1 and m 1,
  // month 0 gives yAdd -1 and m 12.
  long yAdd = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
  y += yAdd;
  long m = m0 - yAdd * 12 + 1;
  if (y < 100 || y > 9999) RaiseError(kErrOverflow);
  // The day is an offset from the first of the month, so day 0 is the last day of the month before
  // and 30 February 2023 is 2 March. Such days can leave the range, hence the second check.
  long serial = SerialOfDate(y, m, 1) + (static_cast<long>(day) - 1);
  if (serial < kMinSerial || serial > kMaxSerial) RaiseError(kErrOverflow);
  return DateTime(static_cast<double>(serial));
}

DateTime TimeSerial(Long hour, Long minute, Long second) {
  // Summed in long long because hour * 3600 can exceed a Long. Parts may pass their usual limits:
  // 25 hours give serial 1.041667.
  long long t = static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60 + second;
  return FromTimeline(t);
}

bool TryParseDate(std::string_view text, DateTime& result) {
  std::vector<Token> toks;
  if (!Tokenize(text, toks)) return false;
  bool hasTime = false;
  long seconds = 0;
  if (!TakeTime(toks, hasTime, seconds)) return false;
  bool hasDate = false;
  long serial = 0;
  if (!ParseDateTokens(toks, hasDate, serial)) return false;
  if (!hasDate && !hasTime) return false;
  // A time alone keeps serial 0 and so lies on day 0; a date alone keeps 0 seconds, midnight. On
  // failure result is left untouched.
  result = FromDaysSeconds(serial, seconds);
  return true;
}

bool IsDate(std::string_view text) {
  DateTime d;
  return TryParseDate(text, d);
}

DateTime CDate(std::string_view text) {
  DateTime d;
  if (!TryParseDate(text, d)) RaiseError(kErrTypeMismatch);
  return d;
}

DateTime CDate(Double serial) {
  // The upper bound is one day past the last serial, so that times during 31 December 9999 are
  // accepted.
  if (!std::isfinite(serial) || serial < kMinSerial || serial >= kMaxSerial + 1.0) RaiseError(kErrOverflow);
  return DateTime(serial);
}

DateTime DateValue(std::string_view text) { return DatePart(CDate(text)); }
DateTime TimeValue(std::string_view text) { return TimePart(CDate(text)); }

Integer Year(const DateTime& d) {
  long y, m, day, s;
  DateParts(d, y, m, day, s);
  return static_cast<Integer>(y);
}

Integer Month(const DateTime& d) {
  long y, m, day, s;
  DateParts(d, y, m, day, s);
  return static_cast<Integer>(m);
}

Integer Day(const DateTime& d) {
  long y, m, day, s;
  DateParts(d, y, m, day, s);
  return static_cast<Integer>(day);
}

Integer Hour(const DateTime& d) {
  long days, secs;
  // Hour, Minute and Second all take the rounded seconds of Split and so agree: 9:59:59.7 gives
  // 10, 0 and 0.
  Split(d.serial, days, secs);
  return static_cast<Integer>(secs / 3600);
}

Integer Minute(const DateTime& d) {
  long days, secs;
  Split(d.serial, days, secs);
  return static_cast<Integer>(secs / 60 % 60);
}

Integer Second(const DateTime& d) {
  long days, secs;
  Split(d.serial, days, secs);
  return static_cast<Integer>(secs % 60);
}

Integer Weekday(const DateTime& d) {
  long days, secs;
  Split(d.serial, days, secs);
  // Adding 7 lifts a negative remainder back into 0 to 6: serial 0 gives 6 and so returns 7,
  // Saturday.
  long w = ((days - 1) % 7 + 7) % 7;  // serial 1 (31 December 1899) was a Sunday
  return static_cast<Integer>(w + 1);
}

String MonthNameOf(Integer month, bool abbreviate) {
  if (month < 1 || month > 12) RaiseError(5);
  String n = kMonthNames[month - 1];
  return abbreviate ? n.substr(0, 3) : n;
}

String WeekdayNameOf(Integer weekday, bool abbreviate) {
  if (weekday < 1 || weekday > 7) RaiseError(5);
  String n = kDayNames[weekday - 1];
  return abbreviate ? n.substr(0, 3) : n;
}

DateTime DatePart(const DateTime& d) {
  long days, secs;
  // Because Split carries, an instant that rounds up to midnight gives the next day here and 0 in
  // TimePart.
  Split(d.serial, days, secs);
  return DateTime(static_cast<double>(days));
}

DateTime TimePart(const DateTime& d) {
  long days, secs;
  Split(d.serial, days, secs);
  return DateTime(static_cast<double>(secs) / kSecondsPerDay);
}

String ShortDateText(const DateTime& d) {
  long y, m, day, s;
  DateParts(d, y, m, day, s);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld/%ld/%ld", m, day, y);
  return buf;
}

String LongTimeText(const DateTime& d) {
  long days, secs;
  Split(d.serial, days, secs);
  long h = secs / 3600;
  long h12 = h % 12 == 0 ? 12 : h % 12;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld %s", h12, secs / 60 % 60, secs % 60, h < 12 ? "AM" : "PM");
  return buf;
}

String GeneralDateText(const DateTime& d) {
  long days, secs;
  Split(d.serial, days, secs);
  // Day 0 marks a time without a date, so only the time is shown, even for serial 0, which is
  // "12:00:00 AM". On other days midnight is left out.
  if (days == 0) return LongTimeText(d);
  if (secs == 0) return ShortDateText(d);
  return ShortDateText(d) + " " + LongTimeText(d);
}

void SetClock(ClockFunction clock) { ClockSlot() = std::move(clock); }
ClockFunction InstalledClock() { return ClockSlot(); }

DateTime Now() {
  DateTime t = ReadClock();
  long days, secs;
  double whole = std::trunc(t.serial);
  double frac = std::fabs(t.serial - whole);
  days = static_cast<long>(whole);
  // Drops the fraction of a second instead of rounding as Split does: 23:59:59.7 stays on its day,
  // where Split would move to the next.
  secs = static_cast<long>(std::floor(frac * kSecondsPerDay + 1e-7));
  if (secs >= kSecondsPerDay) secs = kSecondsPerDay - 1;
  return FromDaysSeconds(days, secs);
}

// Date and Time each read the clock, so two calls can fall on either side of midnight; a matching
// pair has to come from one Now().
DateTime Date() { return DatePart(Now()); }
DateTime Time() { return TimePart(Now()); }

Single Timer() {
  // Reads the clock directly because Now would drop the fraction of a second.
  DateTime t = ReadClock();
  double frac = std::fabs(t.serial - std::trunc(t.serial));
  return static_cast<Single>(frac * kSecondsPerDay);
}

String DateStr() {
  long y, m, d, s;
  DateParts(Now(), y, m, d, s);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld-%02ld-%04ld", m, d, y);
  return buf;
}

String TimeStr() {
  long days, secs;
  Split(Now().serial, days, secs);
  return TwoDigits(secs / 3600) + ":" + TwoDigits(secs / 60 % 60) + ":" + TwoDigits(secs % 60);
}

// Saves the earlier clock before replacing it, and the destructor puts it back, so nested scopes
// must end in reverse order of creation.
ScopedFixedClock::ScopedFixedClock(DateTime fixed) : previous_(InstalledClock()) {
  SetClock([fixed] { return fixed; });
}

ScopedFixedClock::~ScopedFixedClock() { SetClock(std::move(previous_)); }

}  // namespace tw
