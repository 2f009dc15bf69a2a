// What a sheet's rule makes of an entry typed or pasted into one of its cells, and a paste
// written by that rule: the cell keeps the number the rule read, never its own reading of
// the text.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

// Why the entry is refused ("" when it is taken), and the number the cell keeps when the
// rule read one. Neither for an empty entry (the cell is cleared) or a cell the rule does
// not read (a heading or a label), which keeps the entry as typed.
struct CellEntryReading {
  String problem;
  std::optional<Double> number;
};
using CellEntryReader = std::function<CellEntryReading(Long row, Long col, const String& entry)>;

// The period a value cell's row stands for, as a refusal names it: "period " and the label
// column A shows on that row, or "row " and its number when the row has no label (a
// workbook opened as it was written, without the period labels).
String PeriodOfRow(const WorkbookGrid& grid, Long row);

// A paste of `entries` read as typed entries are, each once by `read`: when every one is
// taken, each cell is written (the number read, else the entry as typed) and "" returned;
// otherwise nothing is written and the one message naming every refused cell is returned.
String WritePasteByRule(WorkbookGrid& grid, const std::vector<GridEntry>& entries, const CellEntryReader& read);

}  // namespace tw
