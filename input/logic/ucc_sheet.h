// The UNICAP rates workbook uccrates.xlp and the sheet of the UNICAP rates screen:
// company name in A1, "UNICAP RATES SCREEN" in A2, "Period" in A4, the period labels in
// A5 to A104 (period p in row p + 4) and the rates from column B: with one rate for all
// pools (UNICAP mode 1) the single column "Rate"; with rates per pool (mode 2) one column
// per named pool in pool order, headed "Pool n" in row 4 with the pool's name in row 3.
// A rate belongs to the pool whose number heads its column.
#pragma once

#include <vector>

#include "input/logic/cell_entry_reading.h"
#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"

namespace tw {

// The name of the UNICAP rates sheet, on screen and in uccrates.xlp.
inline constexpr const char* kUccRatesSheetName = "UNICAP Rates";

inline constexpr const char* kUccRatesFileName = "uccrates.xlp";
inline constexpr const char* kUccRatesBackupName = "uccratesBackup.xls";

// The company's uccrates.xlp (spelled as on disk when it exists).
String UccRatesPath();
String UccRatesBackupPath();

// The opening of the UNICAP rates screen on its grid: the workbook read through the
// spreadsheet-file component and the import formatter (or, without one, column B seeded
// from PeriodUnicapRate), then the layout rebuilt for the company's UNICAP mode, rates
// kept by their pool numbers (mode 2 also fills PoolUnicapRate), the cursor on the rate of
// the first open period. A company that keeps no UNICAP rates yet (UNICAP mode 0) gets
// the per-pool layout, so that its pools are shown. Every rate the workbook holds, as a
// number or as text (an older or a foreign workbook's), is read by the rate's rule
// (ReadUccRateCell): taken, the cell keeps the number read; refused, the cell shows it as
// the workbook holds it and one message names the workbook and each such cell. A column
// whose heading the heading's rule refuses among the others (PoolHeadingProblem: no one
// pool, a pool the company lacks, a pool an earlier column heads) is shown as it is after
// the pools' columns and named in one message, so that no save drops its rates. Returns
// false, after a message, when an existing workbook could not be read (the sheet is then
// laid out without its rates).
bool OpenUccSheet(WorkbookGrid& grid, ExcelFileGrid& spread);

// An entry typed or pasted into a rate cell (rows 5 on, columns 2 on) as the rate's one
// rule reads it: a rate is a fraction from 0 to 1 (0.045 for 4.5%), written as a grid cell
// takes a number ("$+0.05" is 0.05), never a percentage. Taken, the cell keeps the number
// the rule read, which the workbook stores; refused, the message names the pool (or the one
// rate of every pool) and the period as the sheet labels them, and the cell keeps its rate.
// A heading of row 4 (column B on), from which the rates loader reads each column's pool, by
// the pool heading's rule among the sheet's headings (ReadPoolHeadingEntry): kept as typed,
// or refused naming the cell when it names no one pool ("?", "Pool", "2.6"), a pool the
// company lacks, a pool another column heads, or no pool over a column of rates. With one
// rate for every pool (mode 1) the loader reads column B whatever heads it: only a heading
// that names no one pool is refused. The titles and the pools' names (rows 1 to 3) and
// column A ("Period" and the period labels) are the screen's own, written from the company
// setup at every opening: an entry there other than what the cell holds is refused naming
// the cell (a "5" in A5 would be saved as a date, and a title typed over would be saved as
// the sheet's).
CellEntryReading ReadUccRateEntry(const WorkbookGrid& grid, Long row, Long col, const String& entry);
// A rate cell (rows 5 on, columns 2 on) as stored, by the same rule: a text read as typed, a
// number taken when it is a fraction from 0 to 1 and refused otherwise, in the typed rate's
// words; nothing for an empty cell.
CellEntryReading ReadUccRateCell(const WorkbookGrid& grid, Long row, Long col);

// Delete Row and Delete Column on the sheet: a period's rates are found by its row (period p
// in row p + 4) and a rate's pool by the heading over its column, so no row or column moves.
// Delete Row: the rows selected are those of periods (rows 5 on); `question` asks to clear
// their rates, naming the periods (rows `first` to `last`, columns 2 on). Delete Column: the
// columns selected are those of rates (columns 2 on); `question` asks to clear their rates,
// naming each column's pool (or the one rate of every pool) and the periods it holds rates
// for (rows 5 on of columns `firstCol` to `lastCol`); a column whose heading names no pool
// of the company's (a column the sheet shows as the workbook held it) loses its heading and
// name too. The titles, the headings of the pools' columns and the period labels stay. Or
// `refusal` says why nothing is done: the rows selected reach the titles and headings of
// rows 1 to 4, or the columns selected reach column A, the periods' labels and the titles.
struct UccDeletion {
  String refusal;
  String question;
  Long first = 0, last = 0;        // the rows whose rates are cleared
  Long firstCol = 2, lastCol = 0;  // the columns (0: to the sheet's last)
  std::vector<Long> headingsCleared;  // columns heading no pool: heading and name cleared too
};
using UccRowDeletion = UccDeletion;
UccDeletion PlanUccRowDeletion(const WorkbookGrid& grid);
UccDeletion PlanUccColumnDeletion(const WorkbookGrid& grid);
inline constexpr const char* kUccDeleteRowTitle = "DELETE ROW";
inline constexpr const char* kUccDeleteColumnTitle = "DELETE COLUMN";
// Empties the rate cells of rows `first` to `last`, the rows staying where they are.
void ClearUccRates(WorkbookGrid& grid, Long first, Long last);
// Empties what a deletion's plan names, no row or column moving.
void ClearUccRates(WorkbookGrid& grid, const UccDeletion& plan);

// Insert on the sheet, before it is made: a period's rates are found by its row and a rate's
// pool by its column (by the heading over it with rates per pool, by column B with one rate
// for every pool), so an insert that would move a cell of a period's row (a rate or the
// period's label) to another row, or a rate to another column, is refused naming the cell,
// its period and where it would land. With rates per pool, entire columns may be inserted
// right of the labels: each rate goes with its heading. The block is as the grid's insert
// takes it (InsertCellsByRules: -1 for whole rows or columns, kShiftHorizontal,
// kShiftVertical, kShiftRows or kShiftColumns). "" when the insert moves no such cell.
String UccInsertRefusal(const WorkbookGrid& grid, Long row1, Long col1, Long row2, Long col2, int shift);
inline constexpr const char* kUccInsertTitle = "Insert";

// The sum of every number in rows 1 to MaxRow, columns 2 to MaxCol is exactly 0.
bool UccSheetIsBlank(const WorkbookGrid& grid);

enum class UccSaveStatus { kSaved, kDeclinedBlank, kFailed };

// "Exit and Save" short of closing the screen: a rate cell still holding what the rate's
// rule refuses (as an opened workbook held it), or with rates per pool a heading the
// heading's rule refuses among the others (PoolHeadingProblem), stops the save naming each
// such cell; then the blank-sheet question (default No), the backup copy of the old
// workbook as uccratesBackup.xls, the export formatter and the workbook written through a
// temporary file. kFailed comes after a message; the old workbook then stays as it was.
UccSaveStatus SaveUccRatesWorkbook(WorkbookGrid& grid, ExcelFileGrid& spread);

// "Save File": the grid writes itself as uccrates.xlp. False after a message.
bool SaveUccSheetAsShown(const WorkbookGrid& grid);

// The main menu's With-UNICAP buttons are shown while uccrates.xlp and the layer history
// (WherePath & "Bhist.dat") exist, or could not be looked for (FileMayExist).
bool WithUnicapButtonsVisible();

// The print setup of the sheet (width, last row, margins, orientation, paper, job
// "ReportUNICAPRates"); places the cursor on the first open period's rate.
void SetupUccPrint(WorkbookGrid& grid);

}  // namespace tw
