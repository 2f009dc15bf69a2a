/*
 * Turns numbers, dates and texts into the strings a format picture describes. A picture is split
 * at its semicolons, each part is parsed once into tokens plus counts and flags, and the result is
 * kept in a cache shared by the process. To render, Format picks a section by the value's sign,
 * then the token list is walked again, through RenderDate for dates and RenderNumber for numbers.
 * Fixed-decimal and mantissa digits come from RoundDecimal, which works on a 15-digit decimal text
 * rather than on the binary double. Calendar dates pass through serial numbers that count a 29
 * February 1900, so both conversion functions must shift by one day at the same place.
 */
#include "platform/grid/number_format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "platform/basic/dates.h"

namespace tw {

namespace {

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Indexed from 0 for Sunday, which is the numbering RenderDate's weekday formula yields; the short
// names are the first three letters.
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF, which a plain char above 127 can be.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Returns false, without reading past the end, when `s` stops before `word` does.
bool StartsWithNoCase(const String& s, size_t pos, const char* word) {
  for (size_t i = 0; word[i]; ++i) {
    if (pos + i >= s.size() || Lower(s[pos + i]) != Lower(word[i])) return false;
  }
  return true;
}

// 15 significant digits of |value| and its decimal exponent: |value| = D1.D2...D15 x 10^exp10.
void SignificantDigits(double value, String& digits, int& exp10) {
  char buf[64];
  // One digit before the point and 14 after it give the 15 digits. 1.2125 becomes
  // "1.21250000000000e+00", so a later rounding step sees a true 5 even where the double lies
  // slightly below it.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  digits.clear();
  const char* p = buf;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  }
  exp10 = 0;
  // from_chars accepts a leading minus but not a plus, so a plus is stepped over while a minus
  // stays part of the number.
  if (p < res.ptr && *p == 'e') std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, exp10);
}

}  // namespace

// Empty digit strings count as zero, which matches RoundDecimal leaving `int_digits` empty for
// values below one.
bool DecimalDigits::IsZero() const {
  for (char c : int_digits) if (c != '0') return false;
  for (char c : frac_digits) if (c != '0') return false;
  return true;
}

// Zero, infinities and NaN all give an empty integer part and `decimals` zeros, so callers must
// deal with non-finite values first. `negative` follows the input's sign even when all the digits
// round away: -0.001 at two decimals is negative and IsZero at once.
DecimalDigits RoundDecimal(double value, int decimals) {
  DecimalDigits out;
  if (decimals < 0) decimals = 0;
  out.negative = std::signbit(value) && value != 0.0;
  if (value == 0.0 || !std::isfinite(value)) {
    out.frac_digits.assign(static_cast<size_t>(decimals), '0');
    return out;
  }
  String digits;
  int exp10 = 0;
  SignificantDigits(value, digits, exp10);
  // Digit i of `digits` stands at the place 10^(exp10 - i). Keeping the places down to
  // 10^-decimals leaves `keep` digits; the result is the integer K of those digits (rounded
  // half away from zero on the next digit), the value being K x 10^-decimals.
  const int keep = exp10 + 1 + decimals;
  String k;
  // The value is below a tenth of the last kept place and cannot round up to it: 0.001 at one
  // decimal has exp10 -3, so keep is -1.
  if (keep < 0) {
    k.assign(1, '0');
  } else if (keep == 0) {
    // The first significant digit stands just after the last kept place and decides alone: 0.07 at
    // one decimal gives keep 0, and the 7 rounds it up to 0.1.
    k.assign(1, digits[0] >= '5' ? '1' : '0');
  } else if (keep >= static_cast<int>(digits.size())) {
    // More places are asked for than there are significant digits, so the rest are zeros and
    // nothing is rounded.
    k = digits + String(static_cast<size_t>(keep) - digits.size(), '0');
  } else {
    k = digits.substr(0, static_cast<size_t>(keep));
    if (digits[static_cast<size_t>(keep)] >= '5') {
      // The carry runs left through the nines. 9.99 at one decimal keeps "99", the next 9 rounds
      // it to "00", and the loop leaves with i at -1, so a 1 goes in front: "100", which splits
      // into "10" and "0".
      int i = keep - 1;
      for (; i >= 0; --i) {
        char& c = k[static_cast<size_t>(i)];
        if (c == '9') { c = '0'; } else { ++c; break; }
      }
      if (i < 0) k.insert(k.begin(), '1');
    }
  }
  // Zeros in front guarantee at least one digit left of the split. For 0.01 at two decimals k is
  // "1" and becomes "001", that is "0" and "01"; without them the length subtraction below would
  // wrap around.
  if (k.size() < static_cast<size_t>(decimals) + 1) k = String(static_cast<size_t>(decimals) + 1 - k.size(), '0') + k;
  String int_part = k.substr(0, k.size() - static_cast<size_t>(decimals));
  String frac_part = k.substr(k.size() - static_cast<size_t>(decimals));
  // Leading zeros are dropped so that the caller decides how many to show: "#.00" shows 0.5 as
  // ".50", while "0.00" pads it to "0.50".
  size_t nz = 0;
  while (nz < int_part.size() && int_part[nz] == '0') ++nz;
  out.int_digits = int_part.substr(nz);
  out.frac_digits = frac_part;
  return out;
}

// Writes up to 15 significant digits without trailing zeros. Plain decimal form covers exponents
// -9 to 14; outside that range the text turns scientific, so 1E15 gives "1E+15" and 0.000000001 is
// still written out.
String NumberEntryText(double value) {
  if (std::isnan(value)) return "#NUM!";
  if (std::isinf(value)) return value > 0 ? "#NUM!" : "-#NUM!";
  if (value == 0.0) return "0";
  String digits;
  int exp10 = 0;
  SignificantDigits(value, digits, exp10);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  String out = value < 0 ? "-" : "";
  if (exp10 >= 15 || exp10 < -9) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    return out + buf;
  }
  if (exp10 < 0) {
    // An exponent of -1 needs no zero after the point: 0.1 has the digits "1" and gives "0.1",
    // while 0.001 has exponent -3 and gets two zeros.
    out += "0." + String(static_cast<size_t>(-exp10 - 1), '0') + digits;
    return out;
  }
  // The number of digits before the point. 1200 has the digits "12" and n_int 4, so two zeros are
  // put back; 1234.5 has "12345" and n_int 4, so the point falls after the 4.
  const size_t n_int = static_cast<size_t>(exp10) + 1;
  if (digits.size() <= n_int) {
    out += digits + String(n_int - digits.size(), '0');
  } else {
    out += digits.substr(0, n_int) + "." + digits.substr(n_int);
  }
  return out;
}

String FormatGeneralNumber(double value) { return NumberEntryText(value); }

// ---- Dates (1900 system with its phantom 29 February 1900) ----

namespace {
const long kEpoch = DaysFromCivil(1899, 12, 31);  // serial 0
}  // namespace

// Months and days outside their usual ranges roll over, since the day is only added as an offset
// to the first of the month: day 0 is the last day of the month before.
double GridDateSerial(int year, int month, int day) {
  // Normalise the month so that month 13 is January of the next year.
  year += (month - 1) / 12;
  month = (month - 1) % 12 + 1;
  // C++ division truncates towards zero, so month 0 leaves the year alone above and arrives here
  // as 0; it becomes December of the year before.
  if (month <= 0) { month += 12; --year; }
  long serial = DaysFromCivil(year, month, 1) + (day - 1) - kEpoch;
  // 1 March 1900 is real day 60 and becomes 61. The result is thus never 60, the serial that
  // GridSerialToDate shows as 29 February 1900.
  if (serial >= 60) ++serial;  // the phantom 29 February 1900
  return static_cast<double>(serial);
}

void GridSerialToDate(double serial, int& year, int& month, int& day) {
  // The time of day is dropped by rounding down, which also holds for negative serials.
  long s = static_cast<long>(std::floor(serial));
  if (s == 60) { year = 1900; month = 2; day = 29; return; }
  // Undoes the shift of GridDateSerial: 61 goes back to real day 60, 1 March 1900.
  if (s > 60) --s;
  long y = 0, m = 0, d = 0;
  CivilFromDays(s + kEpoch, y, m, d);
  year = static_cast<int>(y);
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

// ---- Picture sections ----

struct NumberPicture::Section {
  // kComma exists only while ParseSection runs; before it returns, each comma has become a
  // literal, either empty or ",".
  enum Kind { kDigit, kPoint, kLiteral, kPercent, kExp, kDate, kText, kGeneral, kComma };
  struct Token {
    Kind kind;
    String text;  // literal text, date token, exponent sign, digit char
  };
  std::vector<Token> tokens;
  bool has_condition = false;
  int int_placeholders = 0;
  int frac_placeholders = 0;
  int exp_placeholders = 0;
  int min_int_digits = 0;  // count of placeholders from the first '0' on
  bool grouping = false;
  // Each one divides the value by 1000 before rounding.
  int scale_commas = 0;
  int percents = 0;
  bool is_date = false;
  bool has_exp = false;
  bool is_general = false;
  bool has_digits = false;
  // Holds for the whole section, so hours go to the 12-hour clock even though the marker usually
  // comes after them.
  bool has_ampm = false;
  bool has_text = false;
  // Position i here belongs to digit i of the rounded fraction, which is how RenderNumber knows
  // which trailing zeros to drop or blank.
  String frac_kinds;  // the fraction placeholders in order ('0', '#', '?')
};

namespace {

using Section = NumberPicture::Section;

// A semicolon inside quotes or after a backslash does not split. Quotes and backslashes stay in
// the parts because ParseSection has to see them again. The result has at least one part, and a
// trailing semicolon adds an empty one.
std::vector<String> SplitSections(const String& picture) {
  std::vector<String> parts(1);
  bool quoted = false;
  for (size_t i = 0; i < picture.size(); ++i) {
    char c = picture[i];
    if (quoted) {
      parts.back() += c;
      if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') { quoted = true; parts.back() += c; continue; }
    if (c == '\\' && i + 1 < picture.size()) { parts.back() += c; parts.back() += picture[++i]; continue; }
    if (c == ';') { parts.emplace_back(); continue; }
    parts.back() += c;
  }
  return parts;
}

// Reads the section from left to right into tokens, then makes further passes for what needs the
// whole list: the role of the commas, the kinds of fraction placeholder and the minimum number of
// integer digits. The order of the tests in the loop matters, since the first match consumes the
// character.
std::shared_ptr<Section> ParseSection(const String& src) {
  auto sec = std::make_shared<Section>();
  auto& t = sec->tokens;
  // Neighbouring literal characters are merged into one token.
  auto literal = [&](const String& s) {
    if (!t.empty() && t.back().kind == Section::kLiteral) t.back().text += s;
    else t.push_back({Section::kLiteral, s});
  };
  bool seen_point = false;
  bool in_exp = false;
  // Commas are resolved after the placeholders are known.
  std::vector<size_t> comma_positions;  // index in tokens where a comma would sit
  std::vector<bool> comma_after_int;    // comma seen in the integer part
  bool last_was_hour = false;
  for (size_t i = 0; i < src.size(); ++i) {
    char c = src[i];
    char lc = Lower(c);
    if (c == '"') {
      String lit;
      ++i;
      while (i < src.size() && src[i] != '"') lit += src[i++];
      literal(lit);
      continue;
    }
    if (c == '\\') {
      if (i + 1 < src.size()) literal(String(1, src[++i]));
      continue;
    }
    if (c == '_') { if (i + 1 < src.size()) ++i; literal(" "); continue; }
    if (c == '*') { if (i + 1 < src.size()) ++i; continue; }
    if (c == '[') {
      size_t end = src.find(']', i);
      // An unclosed bracket swallows the rest of the section.
      if (end == String::npos) end = src.size() - 1;
      String inside = src.substr(i + 1, end - i - 1);
      if (!inside.empty() && (inside[0] == '<' || inside[0] == '>' || inside[0] == '=')) sec->has_condition = true;
      i = end;
      continue;
    }
    if (StartsWithNoCase(src, i, "General")) {
      sec->is_general = true;
      t.push_back({Section::kGeneral, ""});
      // Six are added here and the seventh letter is passed by the loop's own step.
      i += 6;
      continue;
    }
    if (c == '0' || c == '#' || c == '?') {
      sec->has_digits = true;
      t.push_back({Section::kDigit, String(1, c)});
      if (in_exp) ++sec->exp_placeholders;
      else if (seen_point) ++sec->frac_placeholders;
      else ++sec->int_placeholders;
      continue;
    }
    // Once a date token has been seen, or after a first point, a further point falls through to
    // the plain literals at the end of the loop.
    if (c == '.' && !in_exp && !seen_point && !sec->is_date) {
      // A point followed by no digit placeholder in a date picture would be literal; in a
      // number picture it is the decimal point.
      seen_point = true;
      t.push_back({Section::kPoint, "."});
      continue;
    }
    if (c == ',' && !in_exp) {
      // The token's index is noted because its role depends on placeholders not yet read.
      comma_positions.push_back(t.size());
      comma_after_int.push_back(!seen_point);
      t.push_back({Section::kComma, ""});  // resolved below
      continue;
    }
    if (c == '%') { ++sec->percents; t.push_back({Section::kPercent, "%"}); continue; }
    // An E counts as an exponent only after a digit placeholder and before a sign; otherwise it is
    // literal text.
    if ((c == 'E' || c == 'e') && i + 1 < src.size() && (src[i + 1] == '+' || src[i + 1] == '-') && sec->has_digits) {
      sec->has_exp = true;
      in_exp = true;
      t.push_back({Section::kExp, String(1, src[i + 1])});
      ++i;
      continue;
    }
    if (c == '@') { sec->has_text = true; t.push_back({Section::kText, "@"}); continue; }
    // Must come before the date letters, or the M of "AM/PM" would be taken for a month.
    if (StartsWithNoCase(src, i, "AM/PM") || StartsWithNoCase(src, i, "A/P")) {
      size_t n = StartsWithNoCase(src, i, "AM/PM") ? 5 : 3;
      sec->is_date = true;
      sec->has_ampm = true;
      t.push_back({Section::kDate, src.substr(i, n)});
      i += n - 1;
      continue;
    }
    if (lc == 'y' || lc == 'd' || lc == 'm' || lc == 'h' || lc == 's') {
      size_t j = i;
      while (j < src.size() && Lower(src[j]) == lc) ++j;
      // Stored in lower case whatever the picture uses, so that RenderDate can compare single
      // letters.
      String tok(j - i, lc);
      // "m" right after an hour (or before seconds) means minutes.
      if (lc == 'm' && tok.size() <= 2) {
        size_t k = j;
        while (k < src.size() && (src[k] == ':' || src[k] == ' ')) ++k;
        bool before_seconds = k < src.size() && Lower(src[k]) == 's';
        // Minutes are renamed to "n" to keep them apart from months. In "h:mm" the hour before
        // decides, in "mm:ss" the seconds after; in "m/d/yyyy" neither applies and the m stays a
        // month.
        if (last_was_hour || before_seconds) tok = tok.size() == 1 ? "n" : "nn";
      }
      last_was_hour = (lc == 'h');
      sec->is_date = true;
      t.push_back({Section::kDate, tok});
      i = j - 1;
      continue;
    }
    // A colon, blank or slash keeps the hour in mind for a following m; another plain character
    // such as "-" ends it.
    if (c != ':' && c != ' ' && c != '/') last_was_hour = false;
    literal(String(1, c));
  }
  // Commas: a comma with a digit placeholder on both sides in the integer part groups
  // thousands; commas right after the last integer placeholder (before the point or the
  // end) scale by 1000; any other comma is literal.
  for (size_t k = 0; k < comma_positions.size(); ++k) {
    size_t pos = comma_positions[k];
    bool digit_before = false, digit_after = false;
    for (size_t j = 0; j < pos; ++j) if (t[j].kind == Section::kDigit) digit_before = true;
    // A run of commas is judged by what follows the whole run. In "0,," both commas find no digit
    // after them and both scale, so 1234567 is divided by a million and shows as "1".
    size_t j = pos + 1;
    while (j < t.size() && t[j].kind == Section::kComma) ++j;
    if (j < t.size() && t[j].kind == Section::kDigit) digit_after = true;
    bool before_point = true;
    for (size_t q = 0; q < pos; ++q) if (t[q].kind == Section::kPoint) before_point = false;
    // Grouping and scaling commas become empty literals instead of being erased, which would shift
    // the positions stored for the commas still to come.
    t[pos].kind = Section::kLiteral;
    if (digit_before && digit_after && before_point && comma_after_int[k]) {
      sec->grouping = true;
      t[pos].text.clear();
    } else if (digit_before && !digit_after && before_point) {
      ++sec->scale_commas;
      t[pos].text.clear();
    } else {
      t[pos].text.assign(1, ',');
    }
  }
  {
    bool after_point = false;
    for (auto& tok : t) {
      if (tok.kind == Section::kPoint) after_point = true;
      else if (tok.kind == Section::kExp) break;
      else if (after_point && tok.kind == Section::kDigit) sec->frac_kinds += tok.text[0];
    }
  }
  // Minimum integer digits: the placeholders from the first '0' of the integer part on.
  int seen = 0;
  bool zero_seen = false;
  for (auto& tok : t) {
    if (tok.kind == Section::kPoint || tok.kind == Section::kExp) break;
    if (tok.kind == Section::kDigit) {
      ++seen;
      if (tok.text == "0" && !zero_seen) {
        zero_seen = true;
        // In "#,##0" the only zero is the fourth of four placeholders, giving 4 - 4 + 1 = 1; in
        // "0,000" it is the first, giving 4, so 12 shows as "0,012".
        sec->min_int_digits = sec->int_placeholders - seen + 1;
      }
    }
  }
  return sec;
}

// Counts the digits still to come, so groups form from the right: in "1234567" six remain after
// the 1 and three after the 4, giving "1,234,567".
String InsertGrouping(const String& digits) {
  String out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    out += digits[i];
    size_t left = n - i - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

String RenderDate(const Section& sec, double value) {
  // Negative, non-finite and too large serials show ten # marks, whatever the picture.
  if (value < 0 || !std::isfinite(value) || value >= 2958466.0) return String(10, '#');
  int y = 0, mo = 0, d = 0;
  // Round to the second first so that 0.99999999 shows the next day at 0:00:00.
  double secs_total = std::floor(value * 86400.0 + 0.5);
  double day_part = std::floor(secs_total / 86400.0);
  long secs = static_cast<long>(secs_total - day_part * 86400.0);
  GridSerialToDate(day_part, y, mo, d);
  long serial = static_cast<long>(day_part);
  // Counting the phantom day makes the weekdays right from 1 March 1900 on: serial 61 gives 67 % 7
  // = 4, a Thursday. Earlier dates come out one weekday early.
  int weekday = static_cast<int>((serial + 6) % 7);  // serial 1 (1/1/1900) was a Sunday in this system
  int hh = static_cast<int>(secs / 3600), nn = static_cast<int>(secs / 60 % 60), ss = static_cast<int>(secs % 60);
  String out;
  char buf[32];
  for (auto& tok : sec.tokens) {
    switch (tok.kind) {
      case Section::kDate: {
        const String& k = tok.text;
        if (k[0] == 'y') {
          // One or two letters give two digits, three or more give four.
          if (k.size() <= 2) std::snprintf(buf, sizeof buf, "%02d", y % 100);
          else std::snprintf(buf, sizeof buf, "%04d", y);
          out += buf;
        } else if (k[0] == 'm') {
          // One letter gives the plain number, two a padded one, three the short name and five the
          // initial; other lengths give the full name.
          if (k.size() == 1) out += std::to_string(mo);
          else if (k.size() == 2) { std::snprintf(buf, sizeof buf, "%02d", mo); out += buf; }
          else if (k.size() == 3) out += String(kMonthNames[mo - 1]).substr(0, 3);
          else if (k.size() == 5) out += String(kMonthNames[mo - 1]).substr(0, 1);
          else out += kMonthNames[mo - 1];
        } else if (k[0] == 'd') {
          if (k.size() == 1) out += std::to_string(d);
          else if (k.size() == 2) { std::snprintf(buf, sizeof buf, "%02d", d); out += buf; }
          else if (k.size() == 3) out += String(kDayNames[weekday]).substr(0, 3);
          else out += kDayNames[weekday];
        } else if (k[0] == 'h') {
          int h = hh;
          // Midnight and noon both leave 0 after the modulo and must show as 12.
          if (sec.has_ampm) { h = hh % 12; if (h == 0) h = 12; }
          if (k.size() == 1) out += std::to_string(h);
          else { std::snprintf(buf, sizeof buf, "%02d", h); out += buf; }
        } else if (k[0] == 'n') {
          if (k.size() == 1) out += std::to_string(nn);
          else { std::snprintf(buf, sizeof buf, "%02d", nn); out += buf; }
        } else if (k[0] == 's') {
          if (k.size() == 1) out += std::to_string(ss);
          else { std::snprintf(buf, sizeof buf, "%02d", ss); out += buf; }
        } else {
          // AM/PM or A/P
          bool pm = hh >= 12;
          // "AM/PM" is written in capitals however the picture spells it, whereas "A/P" keeps the
          // case of the letter it picks.
          if (k.size() == 5) out += pm ? "PM" : "AM";
          else out += pm ? (k[2] == 'p' ? "p" : "P") : (k[0] == 'a' ? "a" : "A");
        }
        break;
      }
      case Section::kLiteral: out += tok.text; break;
      case Section::kPoint: out += '.'; break;
      case Section::kPercent: out += '%'; break;
      default: break;
    }
  }
  return out;
}

// Renders |value| (sign handled by the caller) under a number section.
String RenderNumber(const Section& sec, double magnitude) {
  double v = magnitude;
  // Scaling comes before rounding, and RoundsToZero has to repeat the same steps so that the minus
  // sign agrees with the digits shown.
  for (int i = 0; i < sec.percents; ++i) v *= 100.0;
  for (int i = 0; i < sec.scale_commas; ++i) v /= 1000.0;

  String int_str;   // the integer digits as they will be shown (with padding and grouping)
  String frac_str;  // the fraction digits as shown
  String exp_str;   // exponent digits with sign
  if (sec.has_exp) {
    int exponent = 0;
    int lead = sec.int_placeholders > 0 ? sec.int_placeholders : 1;
    if (v != 0.0) {
      // Chosen so that the mantissa has `lead` integer digits: 12345 under "0.00E+00" gets
      // exponent 4 and mantissa 1.2345, shown as "1.23E+04".
      exponent = static_cast<int>(std::floor(std::log10(v))) - (lead - 1);
      // Engineering-style pictures ("##0.0E+0") keep the exponent a multiple of the count.
      if (sec.int_placeholders > 1 && sec.min_int_digits < sec.int_placeholders) {
        int e = static_cast<int>(std::floor(std::log10(v)));
        // Adding `lead` and taking the remainder again keeps it non-negative for small numbers.
        // Under "##0.0E+0", 12345 has e 4 and remainder 1, so exponent 3 and "12.3E+3"; 0.012 has
        // e -2, also remainder 1, so exponent -3 and "12.0E-3".
        exponent = e - ((e % lead) + lead) % lead;
      }
    }
    double mant = v / std::pow(10.0, exponent);
    DecimalDigits dd = RoundDecimal(mant, sec.frac_placeholders);
    // Rounding can add a digit: 9.999 under "0.00E+00" first becomes 10.00, so the exponent goes
    // up by one and the mantissa is worked out again as 1.00.
    if (static_cast<int>(dd.int_digits.size()) > lead && !(sec.int_placeholders > 1 && sec.min_int_digits < sec.int_placeholders)) {
      ++exponent;
      dd = RoundDecimal(v / std::pow(10.0, exponent), sec.frac_placeholders);
    }
    int_str = dd.int_digits;
    if (static_cast<int>(int_str.size()) < sec.min_int_digits)
      int_str = String(static_cast<size_t>(sec.min_int_digits) - int_str.size(), '0') + int_str;
    frac_str = dd.frac_digits;
    String e = std::to_string(std::abs(exponent));
    if (static_cast<int>(e.size()) < sec.exp_placeholders)
      e = String(static_cast<size_t>(sec.exp_placeholders) - e.size(), '0') + e;
    exp_str = e;
    if (exponent < 0) exp_str = "-" + exp_str;
    else exp_str = "+" + exp_str;  // sign chosen per token below
  } else {
    DecimalDigits dd = RoundDecimal(v, sec.frac_placeholders);
    int_str = dd.int_digits;
    // Padding precedes grouping so that the added zeros are grouped too.
    if (static_cast<int>(int_str.size()) < sec.min_int_digits)
      int_str.insert(0, static_cast<size_t>(sec.min_int_digits) - int_str.size(), '0');
    if (sec.grouping && int_str.size() > 3) int_str = InsertGrouping(int_str);
    frac_str = dd.frac_digits;
  }
  // Integer part: '?' placeholders beyond the digits become blanks.
  {
    int q = 0;
    int digits_len = 0;
    for (char c : int_str) if (c != ',') ++digits_len;
    int count = 0;
    for (auto& tok : sec.tokens) {
      if (tok.kind == Section::kPoint || tok.kind == Section::kExp) break;
      if (tok.kind == Section::kDigit) {
        ++count;
        if (tok.text == "?" && sec.int_placeholders - count + 1 > digits_len) ++q;
      }
    }
    if (q > 0) int_str.insert(0, static_cast<size_t>(q), ' ');
  }
  // Fraction part: trailing zeros under '#' vanish, under '?' become blanks.
  {
    const String& ph = sec.frac_kinds;
    String& f = frac_str;
    for (int i = static_cast<int>(ph.size()) - 1; i >= 0 && i < static_cast<int>(f.size()); --i) {
      if (f[static_cast<size_t>(i)] != '0' || ph[static_cast<size_t>(i)] == '0') break;
      if (ph[static_cast<size_t>(i)] == '#') f.erase(static_cast<size_t>(i));
      else f[static_cast<size_t>(i)] = ' ';
    }
  }
  // Compose: the integer part appears at the first integer placeholder, the fraction at
  // the point, the exponent at the exponent mark.
  String out;
  bool int_done = false;
  bool after_point = false;
  bool in_exp = false;
  for (auto& tok : sec.tokens) {
    switch (tok.kind) {
      case Section::kDigit:
        if (in_exp || after_point) break;
        if (!int_done) { out += int_str; int_done = true; }
        break;
      case Section::kPoint:
        // A picture such as ".00" has no integer placeholder, yet the integer digits must not be
        // lost: 12.5 shows as "12.50".
        if (!int_done) { out += int_str; int_done = true; }
        // The point stays even when all the fraction digits were dropped, so 3 under "0.##" shows
        // as "3.".
        out += '.';
        out += frac_str;
        after_point = true;
        break;
      case Section::kExp:
        if (!int_done) { out += int_str; int_done = true; }
        out += 'E';
        if (exp_str[0] == '-') out += exp_str;
        else out += (tok.text == "+" ? exp_str : exp_str.substr(1));
        in_exp = true;
        break;
      case Section::kPercent: out += '%'; break;
      case Section::kLiteral: out += tok.text; break;
      case Section::kText: break;
      // Uses the unscaled magnitude, so percent signs and commas in the section do not affect it.
      case Section::kGeneral: out += NumberEntryText(magnitude); int_done = true; break;
      case Section::kDate: break;
      case Section::kComma: break;
    }
  }
  if (!int_done && !after_point && sec.has_digits) out += int_str;
  return out;
}

// Tells whether the digits shown would all be zero: -0.004 does so under "0.00" but not under
// "0.00%", where it is 0.40. With an exponent only an exact zero qualifies, because the mantissa
// is scaled to the value.
bool RoundsToZero(const Section& sec, double magnitude) {
  if (sec.is_date || sec.is_general || !sec.has_digits) return magnitude == 0.0;
  double v = magnitude;
  for (int i = 0; i < sec.percents; ++i) v *= 100.0;
  for (int i = 0; i < sec.scale_commas; ++i) v /= 1000.0;
  if (sec.has_exp) return v == 0.0;
  return RoundDecimal(v, sec.frac_placeholders).IsZero();
}

// `signed_minus` is true only when the first section serves the value; a section meant for
// negatives carries its own sign or brackets. The minus goes before the whole body, literals
// included: -5 under "$0.00" is "-$5.00".
String RenderSection(const Section& sec, double value, bool signed_minus) {
  double magnitude = std::fabs(value);
  String body;
  if (sec.is_date) {
    // Gets the signed value, not the magnitude, since RenderDate recognises negative dates by
    // their sign.
    body = RenderDate(sec, value);
    return body;  // dates of negative values show ####
  }
  if (!sec.has_digits && !sec.is_general) {
    // A picture of literals only shows the literals.
    for (auto& tok : sec.tokens) {
      if (tok.kind == Section::kLiteral) body += tok.text;
      else if (tok.kind == Section::kPercent) body += '%';
      else if (tok.kind == Section::kPoint) body += '.';
    }
  } else {
    body = RenderNumber(sec, magnitude);
  }
  // A minus sign for a negative value whose shown digits are not all zero (a value that
  // rounds to zero shows no "-0").
  if (signed_minus && value < 0 && !RoundsToZero(sec, magnitude)) body = "-" + body;
  return body;
}

}  // namespace

NumberPicture::NumberPicture(const String& picture) : source_(picture) {
  String trimmed = picture;
  // Only an empty picture or the bare word, in either case, takes this way out, leaving
  // `sections_` empty; "General" with anything around it is parsed like other pictures.
  if (trimmed.empty() || (StartsWithNoCase(trimmed, 0, "General") && trimmed.size() == 7)) {
    general_ = true;
    return;
  }
  for (auto& part : SplitSections(picture)) sections_.push_back(ParseSection(part));
  // Sections after the fourth are dropped.
  if (sections_.size() > 4) sections_.resize(4);
}

// Only the first section is looked at; a general picture has none, hence the test for emptiness.
bool NumberPicture::IsDate() const { return !sections_.empty() && sections_[0]->is_date; }
bool NumberPicture::IsPercent() const { return !sections_.empty() && sections_[0]->percents > 0; }

String NumberPicture::Format(double value) const {
  if (!std::isfinite(value)) return "#NUM!";
  if (general_) return NumberEntryText(value);
  const size_t n = sections_.size();
  // A text-only picture ("@") shows the number in General form.
  const Section& first = *sections_[0];
  if (n == 1 && first.has_text && !first.has_digits) return NumberEntryText(value);
  // The section is chosen by the exact value, before rounding: -0.001 under "0.00;(0.00)" shows as
  // "(0.00)".
  if (value < 0 && n >= 2) {
    const Section& neg = *sections_[1];
    // An empty second section, as in "0;", hides negative numbers.
    if (neg.tokens.empty()) return "";
    return RenderSection(neg, value, false);
  }
  if (value == 0 && n >= 3) {
    return RenderSection(*sections_[2], value, false);
  }
  return RenderSection(first, value, true);
}

// The fourth section applies, or a lone section holding "@"; otherwise the text comes back
// unchanged. An empty fourth section hides the text.
String NumberPicture::FormatText(const String& text) const {
  if (general_) return text;
  const Section* sec = nullptr;
  if (sections_.size() >= 4) sec = sections_[3].get();
  else if (sections_.size() == 1 && sections_[0]->has_text) sec = sections_[0].get();
  if (!sec) return text;
  String out;
  for (auto& tok : sec->tokens) {
    if (tok.kind == Section::kText) out += text;
    else if (tok.kind == Section::kLiteral) out += tok.text;
  }
  return out;
}

// The lock is held during parsing too, so a new picture makes other callers wait but is parsed
// once.
std::shared_ptr<const NumberPicture> CachedNumberPicture(const String& picture) {
  static std::mutex mutex;
  static std::unordered_map<String, std::shared_ptr<const NumberPicture>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(picture);
  if (it != cache.end()) return it->second;
  // Keeps the cache from growing without bound. Pictures already handed out live on after the
  // clearing, because each caller holds a shared pointer.
  if (cache.size() > 4096) cache.clear();
  auto p = std::make_shared<const NumberPicture>(picture);
  cache.emplace(picture, p);
  return p;
}

String FormatNumber(double value, const String& picture) {
  return CachedNumberPicture(picture)->Format(value);
}

}  // namespace tw
