// The pool cost complements workbook poolcc.xlp and its sheet: one column per named pool
// from column B ("Pool n" in row 5, the pool's name in row 4), one period per row from
// row 6 (period p in row p + 5, its label in column A), the cost complement of the pool
// and period in the cell (blank = 0). Older workbooks hold the transposed layout (pools
// down, period years across) and are converted when read.
#pragma once

#include "input/logic/cell_entry_reading.h"
#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

inline constexpr const char* kPoolCCFileName = "poolcc.xlp";
inline constexpr Long kPoolCCMaxCol = 101;   // 100 pool columns
inline constexpr Long kPoolCCMaxRow = 105;   // periods 1 to 100
inline constexpr const char* kPoolCCValueFormat = "#.00000000";
inline constexpr const char* kPoolCCLoaderValueFormat = "#.0#######";

// The year a period label stands for: "12/31/2009" 2009, "1/2/2010" 2009 (a label in the
// first days of January counts for the year before), "1/13/2010" 2010, "12/31/09" 2009,
// "12/31/39" 2039, "12/31/40" 1940, "FY99" 1999, "" 2000. Raises 6 beyond the Integer range.
Integer PeriodLabelYear(const String& label);

// Rewrites a grid holding a transposed sheet (heading row h: period labels from column B,
// pool numbers in column A below it) into the current layout, within the grid's MaxCol and
// MaxRow, filling PoolCostComplement (0..PoolCount, 0..100). Rows that name no pool of the
// company (empty, a label, a pool outside 0..PoolCount) are passed over; each complement is
// read by the cost complement's rule on the file road, as a number cell or as a text. A pool
// number that is not whole ("2.6", "$3") or a complement the rule refuses ("abc", "60%")
// refuses the workbook: the message naming `file` and the cell is returned and neither the
// grid nor PoolCostComplement changes. "" when converted. Rebuilt non-zero values get
// `valueFormat`.
String ConvertTransposedPoolCC(WorkbookGrid& grid, Long h, const String& file, const String& valueFormat = kPoolCCValueFormat);

// The layout check: A5 or A4 holds "POOL" (any case). Returns the heading row (5 or 4),
// or 0 for a sheet of the current layout.
Long TransposedPoolCCHeadingRow(const WorkbookGrid& grid);

// A new sheet: "Period" in A5, the named pools' headings in rows 4 and 5, the period
// labels in column A (date labels formatted "m/d/yyyy"). No value.
void BuildNewPoolCCSheet(WorkbookGrid& grid);

enum class PoolCCOpenStatus { kOpened, kNewSheet, kDeclined, kFailed };
struct PoolCCOpenResult {
  PoolCCOpenStatus status = PoolCCOpenStatus::kFailed;
  String source;  // the workbook read ("" for a new sheet)
  String target;  // where the screen saves: always the open company's poolcc.xlp
};

// The opening of the pool cost complements screen on its grid: the company's poolcc.xlp,
// else one in the current directory, else (after "MISSING FILE", Yes) a new sheet; the
// sheet is sized 101 columns by 105 rows and laid out for editing. Sets RateTableFile to
// the workbook read ("" for a new sheet). A workbook taken from the current directory is
// named to the user when the sheet opens: its figures become the company's own only when
// the user saves them. A pool heading the heading's rule refuses (PoolHeadingProblem: no one
// pool, a pool the company lacks, a pool an earlier column heads), and a complement the
// typed rule refuses (ReadPoolCCCell: 1.6, -0.01, "5%", a text), are named with the workbook
// and each cell in one message each, and shown as stored; a text the rule takes keeps the
// number read. A company workbook that cannot be looked for (a folder on its way
// cannot be listed) is told, naming the folder, and the screen closes (kDeclined): no other
// workbook stands in for it and no new one is offered.
PoolCCOpenResult OpenPoolCCSheet(WorkbookGrid& grid);
// The company's own poolcc.xlp in `companyFolder`, the screen's target.
String PoolCCTargetOf(const String& companyFolder);

// An entry typed or pasted into a value cell (rows 6 on, columns 2 on) as a cost
// complement's one rule reads it, the rule of the FIFO cost complement Screen 3 takes
// (ReadEnteredInputsField: a number from 0 to 1.5, such as 0.6 or $0.6; "60%" and "(0.6)"
// are refused): taken, the cell keeps the number read; refused, the message names the
// pool and the period and the cell keeps its value. A pool heading of row 5 (columns 2 on),
// from which the loader reads each column's pool, by the pool heading's rule among the
// sheet's headings (ReadPoolHeadingEntry: refused when it names no one pool, a pool the
// company lacks, a pool another column heads, or no pool over a column of complements). Any
// other cell (a period label, the titles) keeps the entry as
// typed.
CellEntryReading ReadPoolCCEntry(const WorkbookGrid& grid, Long row, Long col, const String& entry);

// A complement cell (rows 6 on, columns 2 on) as stored, by the same rule: a text read as
// typed, a number taken when the rule takes it and refused otherwise, in the typed entry's
// words; nothing for an empty cell.
CellEntryReading ReadPoolCCCell(const WorkbookGrid& grid, Long row, Long col);

// The cells a typed value or a paste changed: each number other than 0 gets the number
// format "#.00000000", and the pool columns stay wide enough to show it.
void PoolCCCellEdited(WorkbookGrid& grid);
// Widens each pool column (a heading in row 5) to show the largest complement the rule takes
// in the format "#.00000000" (1.50000000) whole, never as "#" signs.
void WidenPoolCCValueColumns(WorkbookGrid& grid);

// The print setup of the sheet (range, orientation, margins, fit, paper, job "ReportA").
void SetupPoolCCPrint(WorkbookGrid& grid);

// Writes the sheet to `target` (through a temporary file). False, after a message, when a
// heading or a complement holds what its typed rule refuses (as an opened workbook held it;
// the message names each cell) or the sheet could not be written; the old file then stays
// as it was.
bool SavePoolCCSheet(const WorkbookGrid& grid, const String& target);

}  // namespace tw
