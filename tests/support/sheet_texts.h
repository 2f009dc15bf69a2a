// What the current sheet of a grid shows, cell by cell, for tests that look at how numbers
// are shown rather than at their values.
#pragma once

#include <string>
#include <vector>

#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"

namespace tw::test_support {

// The cells of the current sheet whose text starts with its decimal point (".990000",
// "-.500000"), each as "row,column text"; an index below 1 shows its leading zero.
inline std::vector<std::string> CellsWithoutLeadingZero(const WorkbookGrid& book) {
  std::vector<std::string> cells;
  for (Long r = 1; r <= book.MaxRow(); ++r) {
    for (Long c = 1; c <= book.MaxCol(); ++c) {
      const String text = Trim(book.TextRC(r, c));
      if (text.rfind(".", 0) == 0 || text.rfind("-.", 0) == 0)
        cells.push_back(std::to_string(r) + "," + std::to_string(c) + " " + text);
    }
  }
  return cells;
}

// Whether some cell of the current sheet shows `text` (blanks around it aside).
inline bool SheetShows(const WorkbookGrid& book, const String& text) {
  for (Long r = 1; r <= book.MaxRow(); ++r)
    for (Long c = 1; c <= book.MaxCol(); ++c)
      if (Trim(book.TextRC(r, c)) == text) return true;
  return false;
}

}  // namespace tw::test_support
