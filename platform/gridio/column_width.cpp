#include "platform/gridio/column_width.h"

#include <cmath>

#include "platform/grid/workbook_grid.h"

namespace tw {

namespace {

constexpr Long kMaxGridWidth = 255 * 256;

Long ClampGridWidth(double w) {
  if (!(w > 0)) return 0;
  if (w >= kMaxGridWidth) return kMaxGridWidth;
  return static_cast<Long>(std::lround(w));
}

}  // namespace

double GridTwipsPerCharacter() {
  // Asked of the grid itself, so that the two conversions can never disagree.
  static const double twips = [] {
    WorkbookGrid probe;
    probe.SetColWidth(1, 100 * 256);
    return static_cast<double>(probe.ColWidthTwips(1)) / 100.0;
  }();
  return twips;
}

Long ComponentWidthToGridWidth(double width) {
  if (!(width > 0)) return 0;
  double characters = width > 255 ? width / GridTwipsPerCharacter() : width;
  return ClampGridWidth(characters * 256.0);
}

double GridWidthToComponentWidth(Long grid_width) { return static_cast<double>(grid_width) / 256.0; }

double GridWidthToExcelWidth(Long grid_width) {
  if (grid_width <= 0) return 0.0;
  // Whole 1/256 steps throughout, so that the truncation is exact.
  long long k = grid_width;
  long long stored256 = k >= 256 ? k + (5 * 256) / 7 : (k * 12) / 7;
  return static_cast<double>(stored256) / 256.0;
}

Long ExcelWidthToGridWidth(double stored) {
  if (!(stored > 0)) return 0;
  double s256 = stored * 256.0;
  double estimate = s256 >= 256.0 + (5 * 256) / 7 ? s256 - (5 * 256) / 7 : s256 * 7.0 / 12.0;
  Long k0 = ClampGridWidth(estimate);
  // The width that gives exactly this stored value, when there is one.
  for (Long d : {0, 1, -1, 2, -2}) {
    Long k = k0 + d;
    if (k < 0 || k > kMaxGridWidth) continue;
    if (GridWidthToExcelWidth(k) == stored) return k;
  }
  return k0;
}

}  // namespace tw
