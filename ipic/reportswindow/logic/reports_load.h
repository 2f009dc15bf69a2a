// The load of the IPIC reports window: the reports workbook of a finished IPIC run built
// from the report tables in the shared state (render mode, IpicYear holding the run's
// year), or a saved reports workbook opened for viewing (IpicRunViewOnly 1; the load leaves
// IpicYear 0).
//
// A render builds, in this order: Report 23S-I (dual index only), Report 23S with the
// LIFO expense, inventory and reserve of each pool and, with the cumulative index option
// or the 100% factor, the block of cumulative and current indexes whose resulting index the
// run has already handed to the period's LIFO inputs file (IndexBlockShown and the block's
// figures are the run's own rules, ipic/computations/index_block.h); Reports 23 and 24 and
// their twins; the page setup of every sheet; then the workbook is saved in the company
// folder, the one file the load writes. The load changes no setting: where it decides not
// to show the cumulative index block, that is a flag of the load, and
// Multiply80PercentCumulative stays as it was read.
//
// Every step runs under one trap. An error reported as "Invalid file." is passed over;
// any other ends the load with IpicStatus -1 and a message naming the step and the error
// (in automated printing only the problem log hears it). Cancelling the view-only file
// dialog ends the load silently.
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "core/helpers/report_totals.h"

#include "ipic/computations/index_block.h"
#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// What the window does for its load; a test gives its own.
class IpicReportsHost {
 public:
  virtual ~IpicReportsHost() = default;
  // Once per table row of the big sheets: the window lets the event loop run (at most
  // every 50 ms).
  virtual void Yield() {}
  // The main window's caption.
  virtual void SetFrameCaption(const String& caption) { (void)caption; }
  // The close button's caption ("Close " & the period's label).
  virtual void SetCloseCaption(const String& caption) { (void)caption; }
  // The data input screen is hidden and unloaded (after the methods notes).
  virtual void CloseDataInputScreen() {}
  // After a save: the IPIC menu's view button and the main menu's Reports 23 and 24 button.
  virtual void ShowReportsButtons() {}
};

// The sheet numbers of the workbook.
inline constexpr Long kSheet23S = 1;
inline constexpr Long kSheet23 = 2;
inline constexpr Long kSheet24 = 3;
inline constexpr Long kSheet23SI = 4;
inline constexpr Long kSheet23I = 5;
inline constexpr Long kSheet24I = 6;

inline constexpr const char* kTotalsLabel = "  Total/Averages";
// The number formats of the reports' index cells and LIFO dollar cells: an index below 1
// shows its leading zero (0.996262) as the saved workbook shows it when viewed, and a LIFO
// expense, inventory or reserve of 0 shows 0, never an empty cell.
inline constexpr const char* kIndexCellFormat = "0.000000";
inline constexpr const char* kLifoDollarsFormat = "#,##0";

// Below Report 23S's LIFO columns when a total differs from the sum of the rounded pool
// figures above it: the totals are the sums the close books, of the unrounded figures.
// Below the notes of Reports 23S and 23S-I after a run whose automatic pools the company did
// not keep: the sheet shows that run alone, and none of it is booked.
inline constexpr const char* kRunNotKeptNote =
    "NOTHING OF THIS RUN IS BOOKED: the company kept its own pools, so these pools are the run's, shown for a look";
inline constexpr const char* kRunNotKeptNote2 =
    "only, without LIFO figures. The close takes the LIFO inputs saved before this run.";

inline constexpr const char* kLifoTotalsNote =
    "LIFO totals are the sums of the unrounded pool figures, as the close books them; the rounded pool figures may "
    "not add to them.";

// The reports state what the run computed and what the close books: every sheet is shown
// look-only (a key typed or a paste changes no figure; copying still works).
void LockReportSheets(WorkbookGrid& grid);

class IpicReportsLoad {
 public:
  IpicReportsLoad(WorkbookGrid& grid, IpicReportsHost& host);

  // Runs the load. True when the workbook is shown; false when the load was abandoned
  // (IpicStatus -1: a failure was told, or the view-only dialog was cancelled).
  bool Run();

  // ---- What the load leaves (read by the window and by tests) ----
  bool cancelled = false;          // the view-only dialog was cancelled
  String failure;                  // the message of an abandoned load ("" otherwise)
  bool closeButtonsShown = true;   // Command3 and Command5 stay visible
  String savedPath;                // the workbook written by a render ("" when none)

  // ---- Load-wide state ----
  Integer RowsPerPage = 65;
  Integer IndexBlockShown = 0;
  Integer ProFormaLoaded = 0;
  Integer FullFactorNoProForma = 0;
  Integer LifoResultsShown = 0;
  // The 80% option as this load uses it: Multiply80PercentCumulative, cleared here (never in the
  // settings) when the run is not for the next period or pool numbers are automatic.
  Integer CumulativeOption = 0;
  Long SummaryTotalsRow = 0;
  Long IndexTotalsRow = 0;
  Long Report25Rows = 0;
  bool HistoryPresent = false;
  // Pools of Report 23S that got no LIFO figures because they have no IPIC index: the close
  // is not offered while there is one.
  std::vector<Integer> PoolsWithoutIndex;

  // ---- Steps (public for tests; Run calls them in order) ----
  void Prelude();               // steps 1 to 8 of both modes
  void NameSheets();
  void FillReport23SISheet();   // sheet 4, with its inflator index block
  void SetSummaryColumnWidths();
  void FillReport23SSheet();    // sheet 1, LIFO columns and index block
  void FillReport23Sheet(bool inflator);  // sheet 2, or 5 for the inflator twin
  void FillReport24Sheet(bool inflator);  // sheet 3, or 6
  void AdjustReportColumns();   // columns removed or added by the run's options
  void WriteIpicMethodsNotes(); // the methods notes below Report 23S
  void FillReport25Sheet();     // the category reassignments, when the run left any
  void FillReport26Sheet();     // the 5% pooling proof, when switched on
  void SetUpReportPages();
  void SaveWorkbook();          // the render's save (or nothing for a closed period's re-run)
  void Tail();                  // the totals row shown without its cumulative averages
  bool OpenSavedWorkbook();     // view-only: false when cancelled

 private:
  // The cell rule of the summary sheets: text, and in the data rows from column 3 on the
  // number it spells with its format.
  void PutSummaryCell(Long row, Long col, const String& text);
  void SummaryNoteSizes(Long row, bool inflator);
  void LifoResultsOfRow(Long row);
  void IndexBlockPass(bool inflator);
  void FormatIndexBlock(bool firstSheet);
  void AddCostDollarsColumn();
  void SortReport25Section(int section, Long first, Long last);
  void Render();
  void ViewOnly();
  void Tell(const String& text, const String& title);

  WorkbookGrid& grid_;
  IpicReportsHost& host_;
  // Expense, inventory and reserve since the last totals row, by the one totalling rule: the
  // sums as booked, and whether the whole dollars the rows show add up to them.
  std::array<ShownTotal, 3> lifoSums_{};
  Integer lifoRows_ = 0;              // pool rows with LIFO figures since the last totals row
  bool lifoTotalsOffRows_ = false;    // some LIFO total differs from the sum of its rows as shown
  bool fifoTotalOffRows_ = false;     // some FIFO total of the index block differs likewise
};

// The close refuses a period whose handed-over inputs give a pool with FIFO dollars a
// current index of 0 (or less): the message saying which pools, "" when none has one.
String ZeroIndexCloseRefusal();

// The regulations of a period by its title ("12/31/2001", "DECEMBER 31, 2001"): the New
// Regs. from December 2001 on; periods from December 2001 to November 2002 may defer them.
struct IpicRegulations {
  bool newRegs = false;
  bool deferralWindow = false;
};
IpicRegulations RegulationsOfPeriod(const String& title);

// The pools listed for the 10% method: "2& 5" for two pools, "2, 5, 7" for more.
String TenPercentPoolList();

// The sort key of a Report 25 row by its date "m/yyyy" (a trailing "*" ignored): the year
// then the two-digit month; a date without "/" takes the month of the row before (`month`).
String Report25SortKey(const String& date, String& month);

// Report 26 is made: the options file "tarnwick.ini" of the program folder holds a line
// with "REPORT 26" and "YES" (read only when its gate file "sstarnwick.ini" is beside it),
// or the company's or the global setting switches it on.
bool Report26SwitchedOn();

// The row heading width and, unless the sheets are built for an export, no heading bars.
void HideHeadingBars(WorkbookGrid& grid);
// The grid's display for the reports: option I, no heading bars, the sheet tabs.
void ApplyGridDisplay(WorkbookGrid& grid);
// The widths of Report 23S's columns 3 and up fitted to rows 6 on, at least 2800 for a
// dollar column and 2600 for an index column.
void FitSummaryColumnWidths(WorkbookGrid& grid);
// The pool names of the current summary sheet (Report 23S or 23S-I) whole in column 2, and
// the ruler over the pool columns ("----POOL----") no longer than columns 1 and 2: only
// dashes go, the word stays in the middle.
void FitSummaryPoolColumns(WorkbookGrid& grid);
// The current summary sheet of a viewed workbook laid out as the run lays out its own: the
// column widths, the pool columns and the alignment of the index block's headings.
void LayOutViewedSummarySheet(WorkbookGrid& grid);

// The grid's formatting range: rows r1 to r2, columns c1 to c2.
void SelectRange(WorkbookGrid& grid, Long r1, Long r2, Long c1, Long c2);

// Pages of a report of `rows` rows at `rowsPerPage` a page: 1 when it fits, else
// rows \ rowsPerPage + 1 (an exact multiple counts one page more).
Integer PagesFor(Long rows, Integer rowsPerPage);

}  // namespace tw
