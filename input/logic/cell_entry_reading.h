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
  bool text = false;  // kept as the text typed, read as nothing else (a pool heading)
};
using CellEntryReader = std::function<CellEntryReading(Long row, Long col, const String& entry)>;

// The period a value cell's row stands for, as a refusal names it: "period " and the label
// column A shows on that row, or "row " and its number when the row has no label (a
// workbook opened as it was written, without the period labels).
String PeriodOfRow(const WorkbookGrid& grid, Long row);

// A value cell as a workbook stores it, read by its sheet's rule: a text as that text typed
// (`typed`), a number by `number` (the rule's judgement of a typed entry's number); nothing
// for an empty cell.
CellEntryReading ReadStoredValueCell(const WorkbookGrid& grid, Long row, Long col,
                                     const std::function<CellEntryReading(const String& text)>& typed,
                                     const std::function<CellEntryReading(Double number)>& number);

// What the grid keeps of an entry its sheet's rule read: refused with the rule's words, the
// number the rule read, or the entry as typed (an empty one clears the cell; a heading or a
// label cell the rule does not read).
GridEntryVerdict VerdictOfReading(const CellEntryReading& reading);

// A rate sheet's column heading as the pool it names, read by the one rule of a pool number
// written as text (PoolOfPoolNumber): "Pool 3" ("Pool" in any case) or "3", blanks around
// them aside, names pool 3 ("03" too). The sheets' own headings of other columns ("Period",
// "Rate") and an empty heading name none. Any other heading names no one pool and is
// `refused`: "Pool", "?", a full-width "３", "Pool 0", "2.6", "Pool 2, 3", "1e0", "3x",
// "12-2015", "Pool -1". A whole number above `poolCount` is `above`.
struct PoolHeading {
  long pool = 0;  // 0: names no pool
  bool above = false;
  bool refused = false;
};
PoolHeading ReadPoolHeading(const String& heading, long poolCount);
// What a pool heading takes, as its refusals end.
extern const char* const kPoolHeadingRule;
// Why the heading of column `col` in a sheet's heading row `row` is refused among the
// sheet's other headings: it names no one pool, a pool above `poolCount`, or a pool an
// earlier column's heading names (a pool's rates stand in one column: the loaders would take
// one column and the screen another). "" when it is taken. `heading` is the text read there.
String PoolHeadingProblem(const WorkbookGrid& grid, Long row, Long col, const String& heading, long poolCount);
// A heading typed or pasted into a sheet's pool heading row `row` (the values below it from
// `firstValueRow`): kept as typed when it names one of the company's `poolCount` pools that
// no other column heads, or names no pool over a column without values; refused naming the
// cell otherwise (it names no one pool, a pool the company lacks, a pool another column
// heads, or no pool over values that would belong to none).
CellEntryReading ReadPoolHeadingEntry(const WorkbookGrid& grid, Long row, Long col, const String& entry,
                                      Long firstValueRow, long poolCount);

// Declares `read` the rule of every column of the sheet (WorkbookGrid::SetColumnRule), so
// that a typed entry and every paste (Ctrl+V, the Edit menu) keep what it read.
void DeclareSheetRule(WorkbookGrid& grid, const CellEntryReader& read, const void* owner);

}  // namespace tw
