// The screens the main menu and the company setup screen open that belong to other parts
// of the program: the reports, the period selections, the input screens, the IPIC road,
// automated printing. Each such screen registers here how it is opened, and the button or
// menu entry that leads to it is enabled only once it has registered; until then the
// control stays disabled and nothing pretends to be that screen.
//
// The main menu runs its own steps first (history file checks, report options in the
// shared state, the period choice) and then calls the target's opener, which shows the
// screen and does what the screen itself needs after it is shown (its grid's zoom, sheet
// tabs and focus; unloading it again when its load gave up).
#pragma once
#include <functional>

namespace tw {

enum class MenuTarget {
  Report16,                 // frmRpt16 (reads ReportSelector, WithUnicap, SelectedPeriod, NoHistoryFileFlag;
                            // ReportSelector 5 opens it in edit mode)
  Report16PeriodSelection,  // frm16Year for Reports 16, 16a and 17 (reads ReportSelector)
  Report16a,                // frmRpt16a
  Report17,                 // frmRpt17
  Report18,                 // frmRpt18 (reads WithUnicap, Report18UnicapFlag)
  Report18a,                // frmrpt18a
  Report19,                 // frmRpt19
  Report1,                  // frmRpt1
  Report15,                 // frmrpt15
  Report15PeriodSelection,  // frm15Year
  ConsolidationSelection,   // frm18sl (reads OrigDiskDriveDefault, WherePath, ConsolidatedReport19)
  IpicMenu,                 // frmIpicMenu, then CheckIndexFiles and the download choice frmBLS
  IpicReports,              // frmIpicRpts viewing a saved workbook (IpicRunViewOnly)
  Screen3,                  // frmScreen3
  UnicapRates,              // frmUCC
  UnicapRatesLoader,        // frmTemp: the hidden loader of the UNICAP rates (RateTableRequest)
  AutoPrintReports,         // frmSelectAppPrinter
  Rebase,                   // frm16Year with RebaseMode 1
  IpicMethodSettings,       // frmIpicInfo
  IpicDataInput,            // frmIpicData (reads HoldIpicButton, Use23ForProj, DISDontAutoLoadOption)
  IpicPoolNumbers,          // frmIpicPoolNo, focus on its grid
  IpicIndexHistory,         // frmPPIHistory (reads PpiHistoryState, CpiHistoryState)
  IpicDownloadChoice,       // frmBLS: which index files to download
  IpicReportsOfRun,         // frmIpicRpts after a finished run, a new window each time
};

// Registers (or, with an empty function, removes) the opener of a screen.
void RegisterMenuTarget(MenuTarget target, std::function<void()> open);
// True once the screen's opener is registered.
bool MenuTargetAvailable(MenuTarget target);
// Runs the opener; false (nothing happens) when none is registered.
bool OpenMenuTarget(MenuTarget target);
// Removes every opener (tests).
void ClearMenuTargets();

}  // namespace tw
