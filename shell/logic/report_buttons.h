// The steps the main menu's report buttons share, and each report button's own checks,
// apart from showing the report screens (those belong to the report screens, see
// menu_targets.h). Each step works on the shared state: it checks the company's files,
// sets the report options that the report screens read (ReportSelector, WithUnicap,
// SelectedPeriod, NoHistoryFileFlag, Report18UnicapFlag ...) and tells the caller which
// screen to open next. Messages and questions go through the dialog service.
#pragma once
#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// What a report button opens after its checks.
enum class ReportRoute {
  Stop,             // a check ended the handler (or the user declined): nothing opens
  PeriodSelection,  // the period selection (frm16Year / frm15Year), which opens the report
  ReportAtOnce,     // the report itself, for the last closed period (SelectedPeriod 0)
};

// RequireHistoryFile: DiskDriveDefault := WherePath; WhereFile := DiskDriveDefault &
// "bhist.dat". When that file is missing: "No History File Available For This Company"
// (OK, titled "Tarnwick"), NoHistoryFileFlag := 1, false.
bool RequireHistoryFile();

// LoadUnicapRates: WithUnicap := "T"; RateTableRequest := 16; the hidden UNICAP rates
// loader runs (MenuTarget::UnicapRatesLoader; nothing when it is not registered). False when
// it refused the rates workbook (told, UnicapRatesRefusal): no With-UNICAP report is built
// then, so that none shows the rates the table held before. Every With-UNICAP step below
// stops on it.
bool LoadUnicapRates();

// The period choice is skipped (the report opens at once for the last closed period)
// while automated printing runs (SkipPrintDialog exactly 1.0) or when the company's
// years option is off.
bool PeriodChoiceSkipped();

// Report 16 (Command5; Command16 sets ReportSelector 5 first): pools check ("POOLS NOT YET
// DEFINED!"), the history file in DiskDriveDefault (missing: "Do you want to create history
// file?", Yes sets NoHistoryFileFlag), then ReportSelector 1 and the period choice; editing
// (ReportSelector 5) or a history still to be created opens the report at once.
ReportRoute Report16Step();
// Report 16 With UNICAP (Command23): "MISSING LIFO HISTORY FILE" without bhist.dat (the
// no-history flag untouched); else ReportSelector 2 and the period choice; opening at once
// loads the UNICAP rates first.
ReportRoute Report16UnicapStep();
// Reports 16a (Command32, Command33 with `unicap`) and 17 (Command2, Command24).
ReportRoute Report16aStep(bool unicap);
ReportRoute Report17Step(bool unicap);
// Report 18 (Command1; Command25 with `unicap`): true when the report is to be shown. With
// `unicap` Report18UnicapFlag is 1 while the report builds; call Report18Finished after
// the report was shown (or when this returned false) to set it back to 0.
bool Report18Step(bool unicap);
void Report18Finished();
// Report 18a (Command34; Command18 with `unicap`).
bool Report18aStep(bool unicap);
// Report 15 (Command30): as Report 16 with Report15SelectedPeriod 0, the create question
// only when neither bhist.dat nor layerhistory.dat exists, and no report when the history
// is still to be created, lives in layerhistory.dat alone, or editing was asked for.
ReportRoute Report15Step();

// StartConsolidation, steps before the consolidation selection is shown:
// OrigDiskDriveDefault := DiskDriveDefault (or the first found company folder & "\" when
// that is blank); WherePath := OrigDiskDriveDefault.
void StartConsolidationFolders();
// "Consol. Rpt. 19" (Command29): ConsolidatedReport19 := 1 and the company to come back to
// in ConsolSavedCompany (1: DiskDriveDefault, 2: RetailOrCost as text).
void PrepareConsolidatedReport19();

// The IPIC button's check of the pools' histories (when DiskDriveDefault holds bhist.dat):
// the first named pool whose current-year cost is 0 in every period from its base period
// to the last closed one is named in a warning (Yes/No, No the default, "INCOMPLETE POOL
// LAYERS HISTORY"). False when the user answered No.
// The histories are read only when the HistoryReadKey (main_menu_checks.h) changed since
// the last press; otherwise that press's findings are told again.
bool WarnIncompletePoolHistory();
// Forgets what the check found (ForgetHistoryChecks calls it).
void ForgetIncompletePoolCheck();
// The warning's text for pool p (four paragraphs separated by empty lines). `runStops`:
// the pool's records are still to be entered (FindHistoryGaps), so the IPIC calculation
// stops before it starts, as Yes is told.
String IncompletePoolHistoryWarning(Integer pool, bool runStops);
// The IPIC button's clearing before the IPIC menu: the index-file download bookkeeping
// (ResetIndexFileChecks: AutoDownloadOff, both stale counts and the per-type download
// marks, so that each press may download again) and Use23ForProj := 0.
void PrepareIpicMenu();

// FinishReportGrid, for report screens with one grid, after the screen is shown: option I
// off and on, sheet tabs mode 2, keyboard focus to the grid.
void FinishReportGrid(WorkbookGrid& grid);
// SkipYearSel's grid steps on the Report 16 / 15 grid: zoom 85 %, ReportZoom := the zoom
// the grid then reports, sheet tabs mode 2, focus. Returns the zoom box text
// ("Zoom 85 %").
String ApplyReportZoom(WorkbookGrid& grid);

}  // namespace tw
