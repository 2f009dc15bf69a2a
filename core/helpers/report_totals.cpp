#include "core/helpers/report_totals.h"

#include <cmath>

#include "core/helpers/number_helpers.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

Double RoundedAsShown(Double value, int decimals) {
  if (!std::isfinite(value)) return value;
  // Through the picture itself, so that the figure is the one the cell shows.
  String picture = "0";
  if (decimals > 0) picture += "." + String(static_cast<size_t>(decimals), '0');
  return ParseNumber(Format(value, picture));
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
}

void ClearRoundedFiguresNote(WorkbookGrid& book, Long totalsRow, Long column) {
  for (Long row = totalsRow + 1; row <= book.MaxRow(); ++row) {
    if (book.TextRC(row, column) == kRoundedFiguresNote) book.SetTextRC(row, column, String());
  }
}

}  // namespace tw
