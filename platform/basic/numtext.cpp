/*
 * Turns a double into a string of decimal digits, rounds that string, and writes it out as text,
 * so rounding works on decimal digits and not on the binary value. A Decimal made by FromDouble
 * can be shortened in place by RoundHalfAway and is read by GeneralText. Each step leaves no
 * leading or trailing zeros and empty digits for zero, which the next one relies on when it tests
 * for empty digits or takes the first.
 */
#include "platform/basic/numtext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tw::numtext {

Decimal FromDouble(double value, int significant) {
  Decimal d;
  // Infinities and NaN come back as plain zero, and -0.0 loses its sign here.
  if (value == 0 || !std::isfinite(value)) return d;
  d.negative = value < 0;
  // The value's exact decimal expansion rounded to `significant` digits, as printf's "%.*e"
  // gives it, without the cost of printf.
  char buf[64];
  const std::to_chars_result written =
      std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, significant - 1);
  *written.ptr = '\0';
  // buf: d.ddddde[+-]XX
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  }
  int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  size_t lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  if (lead == digits.size()) return Decimal{};
  d.digits = digits.substr(lead);
  // The scientific form has one digit before its point, hence the + 1: 1234.5 (1.2345e+03) gives
  // digits "12345" with point 4, and 0.05 (5e-02) gives "5" with point -1.
  d.point = exp10 + 1 - static_cast<int>(lead);
  return d;
}

void RoundHalfAway(Decimal& d, int decimals) {
  if (d.digits.empty()) return;
  long keep = static_cast<long>(d.point) + decimals;  // digits that stay
  if (keep >= static_cast<long>(d.digits.size())) return;
  // The first dropped place is a zero standing before the digits, so nothing can round up: 0.004
  // to one decimal has point -2 and keep -1. The sign stays, so a caller can still see that the
  // value was negative. With keep 0 the first digit still decides: 0.05 becomes 0.1.
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    long i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
      d.digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    // The carry ran past the first digit: 9.96 to one decimal keeps "99", which becomes "00", then
    // "100" with point 2, and is trimmed to "1", meaning 10.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.point += 1;
    } else {
      d.digits[static_cast<size_t>(i)]++;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

std::string GeneralText(const Decimal& d, int significant, bool leadingZero) {
  if (d.digits.empty()) return "0";
  std::string out;
  if (d.negative) out.push_back('-');
  int exp10 = d.point - 1;
  if (exp10 < -4 || exp10 >= significant) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back('.');
      out.append(d.digits, 1, std::string::npos);
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    out += buf;
    return out;
  }
  const int n = static_cast<int>(d.digits.size());
  // 0.05 has point -1, so one zero goes between the point and the digits; in the next branch, "12"
  // with point 4 is filled up to "1200".
  if (d.point <= 0) {
    if (leadingZero) out.push_back('0');
    out.push_back('.');
    out.append(static_cast<size_t>(-d.point), '0');
    out += d.digits;
  } else if (d.point >= n) {
    out += d.digits;
    out.append(static_cast<size_t>(d.point - n), '0');
  } else {
    out.append(d.digits, 0, static_cast<size_t>(d.point));
    out.push_back('.');
    out.append(d.digits, static_cast<size_t>(d.point), std::string::npos);
  }
  return out;
}

}  // namespace tw::numtext
