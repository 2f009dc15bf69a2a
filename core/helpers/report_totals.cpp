#include "core/helpers/report_totals.h"

#include <algorithm>
#include <cmath>

#include "core/helpers/number_helpers.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

namespace {

// The powers of ten a picture's decimals divide by, each exact as a Double.
constexpr Double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The figure through the cell's picture itself: formatted (to 15 significant digits, then
// rounded half away from zero to the picture's decimals) and read back.
Double RoundedThroughPicture(Double value, int decimals) {
  String picture = "0";
  if (decimals > 0) picture += "." + String(static_cast<size_t>(decimals), '0');
  return ParseNumber(Format(value, picture));
}

}  // namespace

Double RoundedAsShown(Double value, int decimals) {
  if (!std::isfinite(value)) return value;
  if (value == 0) return 0.0;  // the picture shows no sign on a zero
  if (decimals < 0 || decimals > 22) return RoundedThroughPicture(value, decimals);
  // The picture rounds the value's 15 significant digits, half away from zero. The value in
  // units of the last decimal shown, `scaled`, differs from those digits' by less than
  // 5.2e-15 of itself (the 15 digits' rounding and this product's), so unless its fraction
  // lies that close to a half, it rounds to the same whole number of units. Those few (and
  // values too large for the fraction to tell) go through the picture.
  const Double scale = kPowersOfTen[decimals];
  const Double scaled = std::fabs(value) * scale;
  if (!(scaled < 1e13)) return RoundedThroughPicture(value, decimals);
  const Double whole = std::floor(scaled);
  const Double fraction = scaled - whole;  // exact
  if (std::fabs(fraction - 0.5) <= scaled * 1e-14) return RoundedThroughPicture(value, decimals);
  const Double units = fraction > 0.5 ? whole + 1 : whole;
  if (units == 0) return 0.0;  // the picture shows no sign on a figure that rounds to 0
  // The text read back is units / 10^decimals correctly rounded, as this quotient of two
  // exact Doubles is.
  return value < 0 ? -(units / scale) : units / scale;
}

bool AllRowsAddUp(std::initializer_list<const ShownTotal*> totals) {
  for (const ShownTotal* t : totals) {
    if (t != nullptr && !t->RowsAddUp()) return false;
  }
  return true;
}

void PutRoundedFiguresNote(WorkbookGrid& book, Long totalsRow, Long column) {
  Long row = totalsRow + 1;
  for (; !Trim(book.TextRC(row, column)).empty(); ++row) {
    if (book.TextRC(row, column) == kRoundedFiguresNote) return;
  }
  if (book.MaxRow() < row) book.SetMaxRow(row);
  book.SetTextRC(row, column, kRoundedFiguresNote);
  // Left-aligned, whatever its column's alignment, so that it runs on to the right over the
  // empty cells beside it instead of off the sheet's left edge; no line of the table's frame
  // runs down through it (the row keeps its outer edges).
  const String selection = book.Selection();
  book.SetSelection(row, column, row, column);
  book.AlignSelection(kHAlignLeft, false, kVAlignBottom, 0);
  const Long last = std::max(book.MaxCol(), column);
  const GridBorderEdge outerLeft = book.CellStyle(row, column).border_left;
  const GridBorderEdge outerRight = book.CellStyle(row, last).border_right;
  book.SetSelection(row, column, row, last);
  book.DrawSelectionBorder(-1, 0, 0, -1, -1, 0, kColorBlack, kColorBlack, kColorBlack, kColorBlack, kColorBlack);
  book.SetSelection(row, column, row, column);
  book.DrawSelectionBorder(-1, outerLeft.style, -1, -1, -1, 0, kColorBlack, outerLeft.color, kColorBlack, kColorBlack,
                           kColorBlack);
  book.SetSelection(row, last, row, last);
  book.DrawSelectionBorder(-1, -1, outerRight.style, -1, -1, 0, kColorBlack, kColorBlack, outerRight.color,
                           kColorBlack, kColorBlack);
  book.SetSelection(selection);
}

void ClearRoundedFiguresNote(WorkbookGrid& book, Long totalsRow, Long column) {
  for (Long row = totalsRow + 1; row <= book.MaxRow(); ++row) {
    if (book.TextRC(row, column) == kRoundedFiguresNote) book.SetTextRC(row, column, String());
  }
}

}  // namespace tw
