#include "reports/report16/logic/picture_round.h"

#include <cmath>

#include "platform/basic/convert.h"
#include "platform/basic/format.h"

namespace tw {

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxPow = 22;

String Picture(int decimals) { return decimals > 0 ? "0." + String(static_cast<size_t>(decimals), '0') : "0"; }

// A rounded zero is a plain zero (a negative value that rounds to nothing shows no sign).
Double Clean(Double v) { return v == 0 ? 0.0 : v; }

// Rounds x >= 0 half away from zero to a whole number, unless x lies so close to a half
// that the decimal text the picture rounds could fall on the other side: false then.
bool RoundClearOfHalf(double x, double margin, double& whole) {
  const double fl = std::floor(x);
  const double frac = x - fl;
  if (std::fabs(frac - 0.5) <= margin) return false;
  whole = frac > 0.5 ? fl + 1 : fl;
  return true;
}

}  // namespace

Double PictureRoundByFormat(Double value, int decimals) {
  return Clean(CDbl(Format(value, Picture(decimals))));
}

Double PictureRoundByFormat(Single value, int decimals) {
  return Clean(CDbl(Format(value, Picture(decimals))));
}

Double PictureRound(Double value, int decimals) {
  if (decimals >= 0 && decimals <= kMaxPow && std::isfinite(value)) {
    if (value == 0) return 0.0;
    const double ax = std::fabs(value) * kPow10[decimals];
    // Below 1e12 the product and the 15-digit text agree to within 1e-3 of a unit.
    double whole = 0;
    if (ax < 1e12 && RoundClearOfHalf(ax, 1e-3, whole)) {
      const double r = whole / kPow10[decimals];
      return Clean(value < 0 ? -r : r);
    }
  }
  return PictureRoundByFormat(value, decimals);
}

Double PictureRound(Single value, int decimals) {
  if (decimals >= 0 && decimals <= kMaxPow && std::isfinite(value)) {
    if (value == 0) return 0.0;
    const double a = std::fabs(static_cast<double>(value));
    int e = static_cast<int>(std::floor(std::log10(a)));
    // The 7 significant digits of the Single: n7 x 10^(e - 6).
    for (int tries = 0; tries < 2; ++tries) {
      const int shift = 6 - e;
      if (shift < -kMaxPow || shift > kMaxPow) break;
      const double y = shift >= 0 ? a * kPow10[shift] : a / kPow10[-shift];
      if (y < 1e6) { --e; continue; }  // log10 was one too high
      if (y >= 1e7) { ++e; continue; }          // one too low
      double n7 = 0;
      if (!RoundClearOfHalf(y, 1e-6, n7)) break;
      // The text has no more decimals than the picture: it is read back as it is.
      if (shift > decimals) break;
      const double r = shift >= 0 ? n7 / kPow10[shift] : n7 * kPow10[-shift];
      return Clean(value < 0 ? -r : r);
    }
  }
  return PictureRoundByFormat(value, decimals);
}

}  // namespace tw
