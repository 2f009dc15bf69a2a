// The value types of the runtime the program's procedures are written against.
#pragma once
#include <compare>
#include <cstdint>
#include <string>

namespace tw {

using Integer = std::int16_t;  // 16-bit; arithmetic that leaves the range raises error 6
using Long = std::int32_t;
using Single = float;
using Double = double;

// Text is held as CP1252 ("ANSI") bytes, one byte per character, exactly as the
// company files store it. Conversion to UTF-8 happens only at the Qt and xlsx edges.
using String = std::string;

// A date and time as the runtime holds it: the number of days since 30 December 1899
// (whole part) plus the fraction of the day (fractional part). 1 January 1900 is 2,
// 31 December 2009 is 40178; noon is .5. Dates before 30 December 1899 are negative
// (the fraction still counts forward from midnight). See platform/basic/dates.h.
struct DateTime {
  double serial = 0;

  constexpr DateTime() = default;
  constexpr explicit DateTime(double s) : serial(s) {}
  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
};

}  // namespace tw
