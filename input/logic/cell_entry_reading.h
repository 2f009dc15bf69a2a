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

// What the grid keeps of an entry its sheet's rule read: refused with the rule's words, the
// number the rule read, or the entry as typed (an empty one clears the cell; a heading or a
// label cell the rule does not read).
GridEntryVerdict VerdictOfReading(const CellEntryReading& reading);

// Declares `read` the rule of every column of the sheet (WorkbookGrid::SetColumnRule), so
// that a typed entry and every paste (Ctrl+V, the Edit menu) keep what it read.
void DeclareSheetRule(WorkbookGrid& grid, const CellEntryReader& read, const void* owner);

}  // namespace tw
