// The Start command of the IPIC data input screen (Command3_Click), from its entry to the
// end of the row scan: the period of the data sheet, the index years, the sheet's shape
// and grand total, the empty calculation input and the scan of the sheet's rows into it
// with the PPI codes repaired. It runs as phases over one context that holds the
// command's own values; the values the calculation reads go to the shared state.
//
// One failure exit: a runtime error in a phase shows one message naming the phase and the
// error, then the program folder becomes the current folder. A step that has already told
// the user why it stopped (the BLS file opener) ends the command without a second message;
// the designed stops (an invalid year, the grand-total question, Cancel of "REPLACE PERIOD
// NAME?", No to the run for another period, lines with dollars no pool would take) say
// what they have to say and no more.
#pragma once
#include <functional>
#include <vector>

#include "ipic/datainput/logic/category_codes.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/data_sheet_cells.h"
#include "platform/basic/types.h"

namespace tw {

class DataInputScreen;

// A data row left out because neither its code nor the code with a leading "0" is in the
// category list.
struct DroppedPpiRow {
  Long row = 0;
  String code;
  String dollars;
};

// A data line with dollars that no pool would take, as the Start tells it before anything
// is calculated: a line with a POOL number but no category code, a line whose code cell holds
// a text of no category code form where a POOL number or the text ("S1215", "0") makes it a
// category line, a line with neither whose dollars are not the total of the lines above it
// ("see note", "Total 2023" beside dollars of their own), a dollar cell that holds no amount,
// or a POOL cell that names none of the company's pools (blank included, unless the 5% test
// pools the lines).
enum class SheetLineFault {
  None,
  NoCode,            // dollars and a POOL number on a line whose code cell is empty
  NotACategoryCode,  // dollars on a category line whose code cell holds no category code
  DollarsNotAmount,  // a dollar cell that is neither an amount nor a presence mark
  DollarsTooLarge,   // a dollar cell whose amount is beyond the largest a FIFO inventory can be
  PoolBlank,         // a blank POOL cell while the company's own pools are used
  NotACompanyPool,   // a POOL cell that names no pool of the company ("0", "101", "five")
  NotAWholeNumber,   // a POOL cell holding a number that is not whole ("3.6"): no pool at all
  NotATotal,         // dollars on a line of no category code that are not the total of the lines above it
};

// What one data line of a sheet gives: `code` as the scan left it (cleaned, upper case),
// `poolCell` the POOL cell as typed (ignored without a POOL column) and, for a number cell,
// its number (which its format may show rounded), its dollar cells as ReadDollarCell reads
// them as the scan keeps them (a number cell by its number, whatever its format shows; a text
// cell as it shows), which the run books (the second one Empty on a one-column
// sheet). `automaticPools`: the 5% test places every line, so no
// POOL cell is read; `companyPools`: the company's pool count.
struct SheetLine {
  String code;
  // The form of the sheet's first code (None while no code came before): a code of the
  // other form is no category code of this sheet.
  CategoryCodeForm sheetKind = CategoryCodeForm::None;
  String poolCell;
  bool poolNumberCell = false;
  Double poolNumber = 0;
  DollarCell first;
  DollarCell second;
  // A line of no category code whose dollars are the total of the category lines above it
  // (since the last such total, or all of them).
  bool totalOfLinesAbove = false;
};
SheetLineFault SheetLineFaultOf(const SheetLine& line, bool hasPoolColumn, bool automaticPools, Integer companyPools);

// A faulty line as told: its sheet row, code, POOL cell as the sheet shows it, dollars (the
// amount, or the dollar cell's text) and fault.
struct FaultySheetLine {
  Long row = 0;
  String code;
  String poolCell;
  String poolHolds;  // a POOL number cell's number where its format shows another ("" else)
  String dollars;
  SheetLineFault fault = SheetLineFault::None;
};
// The screen as the refusals of its Start and its saves name it, and the title of a Start
// that calculated nothing.
inline constexpr const char* kDataInputScreenName = "The IPIC data input screen";
inline constexpr const char* kIpicStartNotStartedTitle = "IPIC CALCULATION NOT STARTED";
inline constexpr const char* kFaultySheetLinesTitle = "DATA SHEET LINES NO POOL WOULD TAKE";
// The Start's stop on a pool number of row 4 it cannot read (a sheet without a POOL column).
inline constexpr const char* kUnreadableSheetPoolNumberTitle = "SHEET POOL NUMBER NOT READ";
inline constexpr const char* kUnreadableReportDateOffsetTitle = "REPORT DATE DAYS NOT READ";
// The Start's stop on a LIFO cost complement row below the lines it cannot take.
inline constexpr const char* kUnreadableLifoCostComplementsTitle = "LIFO COST COMPLEMENTS NOT READ";
// Cell K1's days are kept as a 16-bit Integer: more days are refused.
inline constexpr double kLargestReportDateOffset = 32767;
// The Start's message for the faulty lines, one line each.
String FaultySheetLinesMessage(const std::vector<FaultySheetLine>& lines, bool hasPoolColumn, Integer companyPools);

struct StartContext {
  // ---- The period (entry and first phase) ----
  Integer entryIpicPeriod = 0;
  String dateText;
  Integer sheetMonth = 0;
  Integer sheetYear = 0;
  // ---- Index years and sheet shape ----
  Integer indexMonth = 0;       // m6
  Integer priorIndexMonth = 0;  // m7
  Single lastSheetRow = 0;
  Integer sheetColumnCount = 0;
  // ---- Row scan and code repair ----
  Integer ppiRowsPresent = 0;
  String previousPpiCode;
  String leadingZeroCode;
  std::vector<DroppedPpiRow> droppedRows;
  std::vector<String> usedUpCodes;  // codes no shortening made a listed code of (kept as typed)
  std::vector<FaultySheetLine> faultyLines;  // lines with dollars no pool would take (the Start stops)
  PpiCodeLookup categoryList;
  // ---- Discontinued categories ----
  Integer reassignmentRequired = 0;  // a row with several candidates already applies
  // ---- Where the command is ----
  String phase;
};

enum class StartOutcome {
  ScanDone,       // the calculation input is built through the row scan
  Stopped,        // a designed stop (its message, if any, has been shown)
  Failed,         // the failure exit (reported once)
};

// The phases in their order, each with its name (named in the failure message).
struct StartPhase {
  const char* name;
  // false: the command ends (designed stop); a raise: the failure exit.
  std::function<bool(DataInputScreen&, StartContext&)> run;
};
const std::vector<StartPhase>& StartPhases();

// Runs the phases through the row scan.
StartOutcome RunStartThroughScan(DataInputScreen& screen, StartContext& context);
// Runs the given phases in order with the command's failure handling.
StartOutcome RunStartPhases(DataInputScreen& screen, StartContext& context, const std::vector<StartPhase>& phases);

// ---- The phases (for tests) ----
bool StartEntryAndPeriod(DataInputScreen& screen, StartContext& c);
bool StartIndexYearsAndShape(DataInputScreen& screen, StartContext& c);
bool StartRowScan(DataInputScreen& screen, StartContext& c);

// The repair of one data row's PPI code (row r of g.InputSheet), with the grid cell
// rewritten where the code changed.
void RepairPpiCode(DataInputScreen& screen, StartContext& c, Long r);

// Check1_Click: the grand-total check's options-file line rewritten (every other line
// kept) and IpicCheckBox1 set. False when the file could not be written (reported).
bool GrandTotalCheckChanged(bool ticked);

}  // namespace tw
