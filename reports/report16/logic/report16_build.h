// The Report 16 workbook build: one sheet per reportable pool, named by the pool number,
// and a last sheet "Combined" when there is more than one, each showing the LIFO history
// period by period. The build runs every time the Report 16 screen loads, from the shared
// state (`tw::g`): it builds for the selected period (ReportPeriod), loads each
// pool's history, recomputes the layers where needed (an earlier period or the UNICAP
// variant), fills the pool's sheet, adds its totals row and layer balance check and the
// pool into the all-pool sums, and finally fills the combined sheet.
//
// SavingAsExcel = 1 builds the export view (no grid colour, no heading shading, heading
// bars shown) that the Save-as-Excel command writes.
//
// A failure anywhere in the build is reported: a message names the pool and the step,
// the status text is hidden, BuilderWriting gets its value back, and the
// sheets built so far stay on the screen. A completed build leaves BuilderWriting 1: the
// screen's load clears it once the build is done, so that every later write to the sheets
// (the user's entries) counts as an edit.
#pragma once
#include <functional>

#include "platform/basic/types.h"
#include "reports/report16/logic/pool_history_config.h"

namespace tw {

class WorkbookGrid;

struct Report16BuildHooks {
  // The main menu's status box: shown with its text while the sheets are built, and
  // refreshed at once; hidden (visible false) at the end.
  std::function<void(bool visible, const String& text)> status;
};

struct Report16BuildResult {
  bool completed = false;      // every sheet was built
  Long sheets = 0;             // the number of sheets (pools + Combined)
  bool hidePrintAll = false;   // a single pool: "Print all Pools" is hidden, the other reads "Print"
  bool hideEditMenus = false;  // an earlier period or the UNICAP variant: the editing menus are hidden
  String failure;              // the message shown when the build stopped ("" when completed)
  // Pools whose base period lies before the last period shown but that have no history in
  // an existing history file (a file cut short, or history never entered): the warning the
  // screen shows when it opens ("" when every such pool has its history).
  String historyWarning;
  // Of those, the pools whose history is still to be entered (a pool added after its base
  // period was closed, FindHistoryGaps): the main menu's message for them
  // (HistoryToEnterText, titled kHistoryToEnterTitle), shown instead of the warning above.
  String historyToEnter;
  // The sheets' layout, for the workbook writer (WriteReport16Workbook).
  Report16Layout layout;
  // The period the report shows (its selected period corrected to the closed periods).
  Integer period = 0;
};

// The warning for those pools, naming them and the history file ("" for none, or when the
// company has no history file yet).
String MissingHistoryWarning(const std::vector<Integer>& pools, Integer closed);

Report16BuildResult BuildReport16Workbook(WorkbookGrid& tblRpt16, const Report16BuildHooks& hooks = {});
// The same build for any pool history report (Report 16 is Report16BuildConfig()).
Report16BuildResult BuildPoolHistoryWorkbook(WorkbookGrid& book, const PoolHistoryBuildConfig& config,
                                             const Report16BuildHooks& hooks = {});

// Fills the Combined sheet (when the workbook has one) again from the saved history of the
// pool sheets that have history, as the build does: after Save New Data on a pool its
// totals follow. The current sheet and CurrentPool's history are as before afterwards.
void RefreshCombinedSheet(WorkbookGrid& book, const PoolHistoryBuildConfig& config);

// Builds pool sheet `sheet` again, as the build of the report for period `period` made it,
// from the pool's saved history: what the user typed on it since is gone, and a sheet the
// build left waiting for new history waits again. The Combined sheet and its totals are
// not touched (nothing saved has changed). The sheet keeps its zoom, protection and tab
// selection; the current sheet, CurrentPool with its loaded history, ReportZoom and the
// running mark are as before afterwards. Raises the failure of a step (the history file
// could not be read ...). Does nothing for a sheet that names no pool ("Combined").
void RebuildPoolSheet(WorkbookGrid& book, const PoolHistoryBuildConfig& config, Long sheet, Integer period);

// The status text for pool p: "Loading Pool  7 of 12...Please Be Patient." (the pool
// number with the blank of its sign position).
String LoadingStatusText(Integer pool, Integer poolCount);

// The title of the sheets: "LIFO INVENTORY HISTORY SCHEDULE     REPORT 16", or with
// UNICAP "LIFO HISTORY WITH UNICAP COSTS     REPORT 16 ".
String Report16Title(bool unicap);

inline constexpr const char* kReport16MainWindowCaption = "REPORT 16(Pool Histories)";
inline constexpr const char* kNewHistoryNote =
    "Enter layers history data in appropriate columns(Refer to Online Help) & then Click on Calculate menu "
    "option to calculate all fields & then Save New Data if input is correct.";
inline constexpr const char* kThousandsNote = "Dollars balances in thousands";

// Tests: called before each step of a pool sheet with the pool and the step's name; a
// hook that throws makes that step fail. Empty: none.
void SetReport16StepHook(std::function<void(Integer pool, const String& step)> hook);

}  // namespace tw
