// The UNICAP rates workbook uccrates.xlp and the sheet of the UNICAP rates screen:
// company name in A1, "UNICAP RATES SCREEN" in A2, "Period" in A4, the period labels in
// A5 to A104 (period p in row p + 4) and the rates from column B: with one rate for all
// pools (UNICAP mode 1) the single column "Rate"; with rates per pool (mode 2) one column
// per named pool in pool order, headed "Pool n" in row 4 with the pool's name in row 3.
// A rate belongs to the pool whose number heads its column.
#pragma once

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
// the per-pool layout, so that its pools are shown. A rate the workbook holds as text (an
// older or a foreign workbook's) is read by the rate's rule (ReadUccRateEntry): taken, the
// cell keeps the number read; refused, the cell shows it as written and one message names
// the workbook and each such cell with what was written. Returns false, after a message,
// when an existing workbook could not be read (the sheet is then laid out without its rates).
bool OpenUccSheet(WorkbookGrid& grid, ExcelFileGrid& spread);

// An entry typed or pasted into a rate cell (rows 5 on, columns 2 on) as the rate's one
// rule reads it: a rate is a fraction from 0 to 1 (0.045 for 4.5%), written as a grid cell
// takes a number ("$+0.05" is 0.05), never a percentage. Taken, the cell keeps the number
// the rule read, which the workbook stores; refused, the message names the pool (or the one
// rate of every pool) and the period as the sheet labels them, and the cell keeps its rate.
// A heading of row 4, from which the rates loader reads each column's pool, by the pool
// heading's rule (ReadPoolHeadingEntry): kept as typed, or refused naming the cell when it
// names no one pool ("2.6", "Pool 2, 3"). Any other cell keeps its entry as typed.
CellEntryReading ReadUccRateEntry(const WorkbookGrid& grid, Long row, Long col, const String& entry);

// The sum of every number in rows 1 to MaxRow, columns 2 to MaxCol is exactly 0.
bool UccSheetIsBlank(const WorkbookGrid& grid);

enum class UccSaveStatus { kSaved, kDeclinedBlank, kFailed };

// "Exit and Save" short of closing the screen: a rate cell still holding a text the rate's
// rule refuses (as an opened workbook wrote it) stops the save naming each such cell, since
// the workbook stores numbers only; then the blank-sheet question (default No),
// the backup copy of the old workbook as uccratesBackup.xls, the export formatter and the
// workbook written through a temporary file. kFailed comes after a message; the old
// workbook then stays as it was.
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
