/*
 * Turns text into numbers and numbers into text, and holds the range checks behind checked
 * arithmetic, division and rounding. Two readers take text apart: ParseNumeric demands that the
 * whole text be a number, while Val takes the usable beginning and gives 0 when there is none.
 * Both gather a plain spelling for ParseClean and hand "&H" and "&O" digits to RadixValue. CInt,
 * CLng and CSng of a text go through TextToDouble and then the overload for Double, so text and
 * numbers share one rounding and range rule.
 */
#include "platform/basic/convert.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/basic/dates.h"
#include "platform/basic/numtext.h"

namespace tw {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Accepts hexadecimal digits whatever the base, so a caller reading octal must also refuse a digit
// that is not below its base.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whole number after "&H" or "&O": up to 16 bits of value in at most 4 hex (6 octal)
// digits reads as an Integer, up to 32 bits as a Long. More raises 6.
Double RadixValue(std::string_view digits, int base) {
  std::uint64_t v = 0;
  size_t n = 0;
  for (char c : digits) {
    int d = HexDigit(c);
    // Stopping here lets Val ignore whatever follows the digits; with no digits at all the result
    // is 0.
    if (d < 0 || d >= base) break;
    v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    // Tested after each digit, so v has at most 32 bits before the next multiplication and the
    // 64-bit product cannot wrap.
    if (v > 0xFFFFFFFFull) RaiseError(kErrOverflow);
    ++n;
  }
  const size_t shortDigits = base == 16 ? 4 : 6;
  // The casts reinterpret the bits as signed: &HFFFF has n = 4 and v = 65535 and gives -1, while
  // &H0FFFF has n = 5, skips this branch and gives 65535.
  if (n <= shortDigits && v <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

double ParseClean(const std::string& clean, bool& overflow) {
  errno = 0;
  double v = std::strtod(clean.c_str(), nullptr);
  // strtod also sets ERANGE for results too close to zero. Those are accepted as they come, so
  // 1e-400 is no overflow, while 1e400 comes back infinite and is one.
  overflow = !std::isfinite(v) || (errno == ERANGE && std::fabs(v) > 1.0);
  return v;
}

enum class ParseResult { kNotNumeric, kOk, kOverflow };

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

ParseResult ParseNumeric(std::string_view text, double& value) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  std::string_view s = text.substr(b, e - b);
  // Stays 0 unless the result is kOk, so callers must go by the result and not by the number.
  value = 0;
  if (s.empty()) return ParseResult::kNotNumeric;

  if (s[0] == '&') {
    if (s.size() < 3) return ParseResult::kNotNumeric;
    int base = (s[1] == 'H' || s[1] == 'h') ? 16 : (s[1] == 'O' || s[1] == 'o') ? 8 : 0;
    if (base == 0) return ParseResult::kNotNumeric;
    // Every digit is checked first because RadixValue would quietly stop at a wrong one and read
    // &H1G as 1.
    for (size_t i = 2; i < s.size(); ++i) {
      int d = HexDigit(s[i]);
      if (d < 0 || d >= base) return ParseResult::kNotNumeric;
    }
    // Counts digits, not value, so leading zeros count too. Octal text has no length limit here;
    // RadixValue raises on its value and the catch turns that into kOverflow.
    if (base == 16 && s.size() - 2 > 8) return ParseResult::kOverflow;
    try {
      value = RadixValue(s.substr(2), base);
    } catch (const BasicError&) {
      return ParseResult::kOverflow;
    }
    return ParseResult::kOk;
  }

  size_t i = 0;
  bool dollar = false, negative = false, sign = false, paren = false;
  // Prefix: "$", a sign or "(" in any order, blanks between.
  for (;;) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i >= s.size()) break;
    char c = s[i];
    if (c == '$' && !dollar) { dollar = true; ++i; continue; }
    // A sign and a parenthesis exclude each other, in the suffix loop as well: "-5", "5-" and
    // "(5)" are all -5, but "-(5)" is not numeric.
    if ((c == '+' || c == '-') && !sign && !paren) { sign = true; negative = c == '-'; ++i; continue; }
    if (c == '(' && !paren && !sign) { paren = true; ++i; continue; }
    break;
  }
  std::string clean;
  size_t digits = 0;
  bool lastDigit = false;
  while (i < s.size() && (IsDigit(s[i]) || s[i] == ',')) {
    if (s[i] == ',') {
      // A comma needs a digit just before it: "1,234" leaves 1234 in clean, while "1,,2" fails.
      // Group sizes are not checked.
      if (!lastDigit) return ParseResult::kNotNumeric;
      lastDigit = false;
    } else {
      clean.push_back(s[i]);
      ++digits;
      lastDigit = true;
    }
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    clean.push_back('.');
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      clean.push_back(s[i]);
      ++digits;
      ++i;
    }
  }
  if (digits == 0) return ParseResult::kNotNumeric;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    // strtod does not know "d" as an exponent letter, so both letters are written as "e".
    clean.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
      clean.push_back(s[i++]);
      ++expDigits;
    }
    if (expDigits == 0) return ParseResult::kNotNumeric;
  }
  // Suffix: "$", a trailing sign, ")" closing a leading "(", blanks between.
  bool closed = false;
  for (;;) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i >= s.size()) break;
    char c = s[i];
    if (c == '$' && !dollar) { dollar = true; ++i; continue; }
    if ((c == '+' || c == '-') && !sign && !paren) { sign = true; negative = c == '-'; ++i; continue; }
    if (c == ')' && paren && !closed) { closed = true; ++i; continue; }
    return ParseResult::kNotNumeric;
  }
  if (paren && !closed) return ParseResult::kNotNumeric;
  if (paren) negative = true;
  bool overflow = false;
  double v = ParseClean(clean, overflow);
  if (overflow) return ParseResult::kOverflow;
  value = negative ? -v : v;
  return ParseResult::kOk;
}

Double TextToDouble(const String& text) {
  double v = 0;
  switch (ParseNumeric(text, v)) {
    case ParseResult::kOk: return v;
    case ParseResult::kOverflow: RaiseError(kErrOverflow);
    case ParseResult::kNotNumeric: break;
  }
  RaiseError(kErrTypeMismatch);
}

}  // namespace

Integer CheckInteger(long long value) {
  if (value < -32768 || value > 32767) RaiseError(kErrOverflow);
  return static_cast<Integer>(value);
}

Long CheckLong(long long value) {
  if (value < INT32_MIN || value > INT32_MAX) RaiseError(kErrOverflow);
  return static_cast<Long>(value);
}

Double CheckDouble(Double value) {
  if (!std::isfinite(value)) RaiseError(kErrOverflow);
  return value;
}

Double Divide(Double x, Double y) {
  // Tested before dividing, because x / 0 would give infinity, which CheckDouble can only report
  // as 6.
  if (y == 0) RaiseError(x == 0 || std::isnan(x) ? kErrOverflow : kErrDivisionByZero);
  return CheckDouble(x / y);
}

Single DivideSingle(Single x, Single y) {
  if (y == 0) RaiseError(x == 0 || std::isnan(x) ? kErrOverflow : kErrDivisionByZero);
  // Dividing in Single makes a quotient that would fit a Double but not a Single, such as 1E38 /
  // 0.01, raise 6.
  Single r = x / y;
  if (!std::isfinite(r)) RaiseError(kErrOverflow);
  return r;
}

Long IntDiv(Double x, Double y) {
  Long a = CLng(x), b = CLng(y);
  if (b == 0) RaiseError(kErrDivisionByZero);
  // The quotient 2147483648 does not fit a Long, and the C++ division would be undefined.
  if (a == INT32_MIN && b == -1) RaiseError(kErrOverflow);
  return a / b;
}

Long Mod(Double x, Double y) {
  Long a = CLng(x), b = CLng(y);
  if (b == 0) RaiseError(kErrDivisionByZero);
  // Division by -1 leaves no remainder. Returning early avoids INT32_MIN % -1, which is undefined
  // in C++.
  if (b == -1) return 0;
  return a % b;
}

// Rounding to whole numbers is half to even: std::nearbyint under the default
// rounding mode (round to nearest, ties to even).
Integer CInt(Double value) {
  if (!std::isfinite(value)) RaiseError(kErrOverflow);
  double r = std::nearbyint(value);
  // The limit applies to the rounded number: 32767.4 becomes 32767 and fits, 32767.5 goes to the
  // even 32768 and raises 6, and -32768.5 goes to -32768 and fits.
  if (r < -32768.0 || r > 32767.0) RaiseError(kErrOverflow);
  return static_cast<Integer>(r);
}

Long CLng(Double value) {
  if (!std::isfinite(value)) RaiseError(kErrOverflow);
  double r = std::nearbyint(value);
  if (r < -2147483648.0 || r > 2147483647.0) RaiseError(kErrOverflow);
  return static_cast<Long>(r);
}

Single CSng(Double value) {
  if (!std::isfinite(value)) RaiseError(kErrOverflow);
  if (std::fabs(value) > static_cast<double>(FLT_MAX)) {
    // Values that round down to the largest Single still fit.
    if (!std::isfinite(static_cast<float>(value))) RaiseError(kErrOverflow);
  }
  return static_cast<Single>(value);
}

Integer CInt(const String& text) { return CInt(TextToDouble(text)); }
Long CLng(const String& text) { return CLng(TextToDouble(text)); }
Single CSng(const String& text) { return CSng(TextToDouble(text)); }
Double CDbl(const String& text) { return TextToDouble(text); }

Double Int(Double value) { return std::floor(value); }
Single Int(Single value) { return std::floor(value); }
Double Fix(Double value) { return std::trunc(value); }
Single Fix(Single value) { return std::trunc(value); }

Double Val(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
  }
  if (s.size() >= 2 && s[0] == '&') {
    if (s[1] == 'H' || s[1] == 'h') return RadixValue(std::string_view(s).substr(2), 16);
    if (s[1] == 'O' || s[1] == 'o') return RadixValue(std::string_view(s).substr(2), 8);
    return 0;
  }
  std::string clean;
  size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
  while (i < s.size() && IsDigit(s[i])) { clean.push_back(s[i++]); ++digits; }
  if (i < s.size() && s[i] == '.') {
    clean.push_back(s[i++]);
    while (i < s.size() && IsDigit(s[i])) { clean.push_back(s[i++]); ++digits; }
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::string exp = "e";
    // The exponent is collected apart and joined only if it has digits, so "12E+" reads as 12
    // here, where ParseNumeric refuses it.
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    size_t expDigits = 0;
    while (j < s.size() && IsDigit(s[j])) { exp.push_back(s[j++]); ++expDigits; }
    if (expDigits > 0) clean += exp;
  }
  bool overflow = false;
  double v = ParseClean(clean, overflow);
  if (overflow) RaiseError(kErrOverflow);
  return v;
}

bool IsNumeric(std::string_view text) {
  double v;
  // A number too large for a Double still counts as numeric: for "1E400" this is true, while
  // TryParseNumeric is false and CDbl raises 6.
  return ParseNumeric(text, v) != ParseResult::kNotNumeric;
}

bool TryParseNumeric(std::string_view text, Double& value) {
  return ParseNumeric(text, value) == ParseResult::kOk;
}

String CStr(Double value) {
  return numtext::GeneralText(numtext::FromDouble(value, 15), 15, true);
}

String CStr(Single value) {
  // Widening is exact, and the 7-digit limit hides the binary tail it exposes: 0.1f widens to
  // about 0.10000000149 and is still written 0.1.
  return numtext::GeneralText(numtext::FromDouble(static_cast<double>(value), 7), 7, true);
}

Double SingleAsDecimal(Single value) { return Val(CStr(value)); }

String CStr(bool value) { return value ? "True" : "False"; }

String CStr(const DateTime& value) { return GeneralDateText(value); }

String Str(Double value) {
  String t = numtext::GeneralText(numtext::FromDouble(value, 15), 15, false);
  return t[0] == '-' ? t : " " + t;
}

String Str(Single value) {
  String t = numtext::GeneralText(numtext::FromDouble(static_cast<double>(value), 7), 7, false);
  return t[0] == '-' ? t : " " + t;
}

}  // namespace tw
