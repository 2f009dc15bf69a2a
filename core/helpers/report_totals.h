// How every report, screen and workbook totals money amounts. A total is the exact sum of
// the unrounded amounts, rounded once where it is shown: the figure the close books, so one
// company's total reserve or expense reads alike on every report, screen, printed page and
// workbook and on the main menu. A total is never the sum of the rounded figures printed
// above it: those may not add to it, and a table whose rounded rows do not add to one of its
// totals says so in one line under the table (kRoundedFiguresNote).
#pragma once

#include <initializer_list>

#include "platform/basic/types.h"

namespace tw {

// `value` as a cell whose picture shows `decimals` decimals shows it ("#,##0" for 0):
// rounded half away from zero.
Double RoundedAsShown(Double value, int decimals = 0);

// One total column of a table. Each row's unrounded amount goes in through Add; a total of
// totals (a company's total among the grand total's) through AddTotal, which counts the
// other total's exact sum and, as its row, the other total as shown.
class ShownTotal {
 public:
  ShownTotal() = default;
  // Rows and total shown with `decimals` decimals.
  explicit ShownTotal(int decimals) : decimals_(decimals) {}

  void Add(Double amount) {
    exact_ += amount;
    shownRows_ += RoundedAsShown(amount, decimals_);
  }
  void AddTotal(const ShownTotal& other) {
    exact_ += other.exact_;
    shownRows_ += other.Shown();
  }
  // The total to put in its cell (the cell rounds it once).
  Double Exact() const { return exact_; }
  // The total as its cell shows it.
  Double Shown() const { return RoundedAsShown(exact_, decimals_); }
  // Whether the rows as shown add to the total as shown.
  bool RowsAddUp() const { return RoundedAsShown(shownRows_, decimals_) == Shown(); }

 private:
  int decimals_ = 0;
  Double exact_ = 0;
  Double shownRows_ = 0;
};

// Whether every total given adds up from its rows as shown.
bool AllRowsAddUp(std::initializer_list<const ShownTotal*> totals);

// The line under a table whose rounded rows do not add to one of its totals.
inline constexpr const char* kRoundedFiguresNote =
    "Totals add the unrounded figures, as the close books them; the rounded figures shown may not add to them.";

class WorkbookGrid;

// Sheets whose notes follow their totals row (Reports 15 and 16): the note goes into column
// `column` of the first row below `totalsRow` whose cell there is empty, the sheet growing
// to it; a note already there stays (one line, whichever columns need it).
void PutRoundedFiguresNote(WorkbookGrid& book, Long totalsRow, Long column);
// Clears the note below `totalsRow` (a sheet totalled again).
void ClearRoundedFiguresNote(WorkbookGrid& book, Long totalsRow, Long column);

}  // namespace tw
