// Decimal digit strings of numbers, shared by the number-to-text conversions and
// Format. Internal to platform/basic.
#pragma once
#include <string>

namespace tw::numtext {

// A number as a decimal digit string: value = 0.d1d2...dn x 10^point, with the sign
// apart. digits has no leading and no trailing zeros; zero has empty digits.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// The value correctly rounded to `significant` digits (trailing zeros dropped).
Decimal FromDouble(double value, int significant);

// Rounds to `decimals` digits after the decimal point, a half away from zero.
// decimals may be negative (rounds to tens, hundreds ...).
void RoundHalfAway(Decimal& d, int decimals);

// The runtime's general text (CStr form) of a Decimal with `significant` digits:
// exponent form when the exponent is below -4 or at least `significant`.
std::string GeneralText(const Decimal& d, int significant, bool leadingZero);

}  // namespace tw::numtext
