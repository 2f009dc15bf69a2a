// The editing commands of the Report 16 screen, without the screen: Edit Data Mode, View
// Only Mode, Calculate, Save New Data (also from the small save button and from the
// questions when leaving a sheet or the screen), Alt. Display, the grid's edit and
// sheet-change events, Paste, and the question before an export. The screen owns one
// Report16Editor over its grid, forwards its menu clicks and grid events to it and shows
// the menu states it keeps (menusChanged tells it when they changed).
//
// Unsaved history is tracked by a flag of its own (UnsavedHistory): it is set when
// Calculate has recomputed a pool and cleared when that history is saved or the user
// gives it up. Entries typed or pasted since a sheet's last Calculate are tracked per
// sheet (TypedSheets). Save New Data saves what the sheet shows: a sheet with such entries
// is calculated first, and nothing is saved when that calculation fails. Every way out
// (another sheet, Main Menu, the close box, the export's rebuild) asks while calculated
// history or typed entries are not saved; a sheet whose work the user gives up on leaving
// it shows the saved history again, so no sheet keeps figures nobody will save. A print
// never puts typed entries beside figures worked out without them: such a sheet is
// calculated first, or nothing is printed. Calculate never changes SelectedPeriod, so a
// rebuild of the screen (the export) always shows the report for the period the user
// chose.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/files/company_stamp.h"
#include "core/state/pool_history_state.h"
#include "platform/basic/screen_leaving.h"
#include "platform/basic/types.h"
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/logic/pool_history_config.h"

namespace tw {

class WorkbookGrid;

// The menus of the screen that the commands switch.
struct Report16EditMenus {
  bool editHdVisible = true;   // "Historical &Data Edit" shown
  bool editDataMode = false;   // "&Edit Data Mode" ticked
  bool viewOnlyMode = true;    // "&View Only Mode" ticked
  bool calculate = false;      // "&Calculate" enabled
  bool saveNewData = false;    // "&Save New Data" enabled
  bool displayLcc = true;      // "&Alt. Display" enabled
  bool operator==(const Report16EditMenus&) const = default;
};

inline constexpr const char* kUnsavedHistoryTitle = "History data has been changed but not saved!";
inline constexpr const char* kHistoryNotSavedTitle = "HISTORY NOT SAVED";
inline constexpr const char* kSaveNewDataTitle = "SAVE NEW DATA";
inline constexpr const char* kEntriesNotCalculatedTitle = "ENTRIES NOT CALCULATED";
inline constexpr const char* kUnicapEditRefusal =
    "Cannot edit historical data in Report 16 with UNICAP. Go to Report 16 without UNICAP to edit historical "
    "LIFO data.";

inline constexpr const char* kViewOnlyEntryRefusal =
    "Report 16 is in View Only Mode: the cells cannot be changed. Tick Edit Data Mode in the Historical Data "
    "Edit menu to edit the history.";

inline constexpr const char* kReport16ProblemLogPrompt =
    "Enter the problem you have identified.  Use as much room as you need to fully explain the problem.  ALSO, "
    "PLEASE DO A SCREEN PRINT AND PLACE IN THE C:\\ FOLDER:";

// The texts and steps in which one report's editor differs (Report 16's by default).
struct HistoryEditorConfig {
  String reportName = "Report 16";
  String screenName = "frmRpt16";  // in the banner of a saved problem log
  String unicapEditRefusal = kUnicapEditRefusal;
  // The rules of the totals row Calculate writes.
  PoolSheetRules sheetRules;
  // After a successful Calculate, on the calculated sheet, before any message about the
  // calculation is shown.
  std::function<void(WorkbookGrid&)> afterCalculate;
  // The headings of the report's columns, as its refusals name them (Report 16's when empty).
  HistoryHeadingFn heading;
};

// The refusal of a typed entry in View Only Mode.
String ViewOnlyEntryRefusal(const String& reportName);

// What Save New Data did.
enum class SaveNewDataOutcome { Saved, Declined, Failed };

class Report16Editor {
 public:
  // Every column of the grid but the period's takes what a user types or pastes by the
  // history cells' one rule (JudgeHistoryEntry): the grid keeps the number it read.
  explicit Report16Editor(WorkbookGrid& grid, HistoryEditorConfig config = {});
  ~Report16Editor();
  Report16Editor(const Report16Editor&) = delete;
  Report16Editor& operator=(const Report16Editor&) = delete;
  const HistoryEditorConfig& Config() const { return config_; }

  Report16EditMenus& Menus() { return menus_; }
  const Report16EditMenus& Menus() const { return menus_; }
  // Calculated history waits to be saved.
  bool UnsavedHistory() const { return unsaved_; }
  // The pool and sheet whose calculated history waits (0 when none).
  Integer PendingPool() const { return pendingPool_; }
  Long PendingSheet() const { return pendingSheet_; }
  // The pool sheets with entries typed or pasted since the build or their last Calculate.
  const std::set<Long>& TypedSheets() const { return typed_; }
  // Calculated history or typed entries wait to be saved.
  bool UnsavedWork() const { return unsaved_ || !typed_.empty(); }

  // Told after a command changed the menus (the screen shows them).
  std::function<void()> menusChanged;
  // Told after a save with the main menu's new Screen 3 caption (the one the menu's load
  // writes): the main menu shows its Screen 3 button with it.
  std::function<void(const String& caption)> screen3ButtonChanged;
  // The way the save writes the history files: the company's other screens are ended for it
  // first and the change is noted (the screen's WriteCompanyFilesBy). Without it the save
  // writes alone.
  CompanyWriteRoad writeRoad;
  // Called after a pool's history was saved (the combined sheet follows it).
  std::function<void()> historySaved;
  // Shows pool sheet `sheet` with the pool's saved history again, as the report's build
  // shows it (what was typed or calculated on it since is gone); raises a failure. Without
  // it a sheet keeps what it shows.
  std::function<void(Long sheet)> showSavedHistory;

  // The build hides the editing menus (an earlier period or the UNICAP variant) for as
  // long as the screen shows that build: typing or pasting on a sheet of new history
  // does not bring them back.
  void HideEditMenus();
  // The main menu's "Input/Edit Historical Data": Edit Data Mode ticked, View Only Mode
  // unticked (the sheets are not unlocked); the first entry cell of the sheet shown is the
  // active cell and the grid takes the focus.
  void OpenedForEditing();
  // The workbook was built (again): what its sheets hold now is what nobody has typed
  // (taken by the constructor too, for a workbook built before the editor).
  void SheetsBuilt();

  void EditDataMode_Click();
  void ViewOnlyMode_Click();
  void Calculate_Click();
  SaveNewDataOutcome SaveNewData_Click();
  // The small save button: Save New Data while Edit Data Mode is on and calculated history
  // waits to be saved.
  void Command5_Click();
  void DisplayLcc_Click();
  // The grid's paste through the cells' rule: a refused paste is shown (titled
  // kEntryRefusedTitle) and changes nothing.
  void Paste_Click();
  // "Save Log File": the problem log is saved under a new name of its own (as the main
  // menu saves it) after the user has described the problem; the log starts again only
  // after the copy was made. False when no copy was made (the reason was shown).
  bool WriteLogFile_Click();
  // The grid's events.
  void Edited();
  // The sheet-change event after the frame has applied the zoom to the new sheet. Leaving
  // a sheet with calculated history or typed entries not saved asks whether to save them:
  // Yes saves them (a save that fails, or whose calculation fails, keeps the user on the
  // sheet with the work as it was); No gives them up and the sheet shows the saved history
  // again (so does Yes answered No at the overwrite question); Cancel keeps the user on the
  // sheet with everything as it was.
  void SheetChanged();
  // Before a print of `sheets`: entries typed since the last Calculate on any of them
  // would print beside figures worked out without them, so the user is asked to calculate
  // those sheets first. True when the print may go on (nothing to calculate, or every such
  // sheet was calculated); false (nothing is to be printed) on No or a failed calculation.
  bool ReadyForPrint(const std::vector<Long>& sheets);

  // The return command's question: with history or typed entries waiting, asks whether
  // to save them (Yes, No, Cancel). False to go on returning (No); true when the screen is
  // to stay open (Yes, which saves them and stays; Cancel).
  bool KeepScreenForUnsavedHistory();
  // The screen closed by its window's close button or with the program: calculated
  // history or typed entries not yet saved are offered for saving first. False (the
  // screen stays) when the user cancelled, or chose the save and it failed.
  bool MayCloseWithUnsavedHistory();
  // Before Save as Excel rebuilds the screen: with history or typed entries waiting, the
  // user is offered to save them first. True when the export may go on (nothing waits,
  // or it was saved).
  bool ReadyForExport();

 private:
  // "Do you want to save modified data before exiting screen?": Yes, No (gives up the
  // calculated history) or Cancel (nothing changes).
  enum class LeaveAnswer { Save, Discard, Stay };
  LeaveAnswer AskToSaveBeforeLeaving();
  void Changed();
  void ClearPending();
  // Everything unsaved given up: the calculated history and the typed entries.
  void GiveUpUnsavedWork();
  // The sheet Save New Data calculates before saving: the sheet of the calculated history
  // when it has entries typed since, else (nothing calculated) the current sheet or the
  // first sheet with typed entries; 0 when no sheet waits for a calculation.
  Long SheetToCalculateBeforeSave() const;
  // Calculate on sheet `sheet`, the current sheet kept: true when it calculated.
  bool CalculateSheetBeforeSave(Long sheet);
  // The sheets show the saved history again (showSavedHistory), for as many of them as are
  // pool sheets; a failure is told.
  void ShowSavedHistoryOn(const std::vector<Long>& sheets);
  // Back on sheet `stay` after the user moved to sheet `moved`: the move is undone.
  void StayOnSheet(Long stay, Long moved);
  bool IsPoolSheet(Long sheet) const;
  // Save New Data with `typedSheet` (0: none) calculated first.
  SaveNewDataOutcome SaveNewData(Long typedSheet);
  Long SavedPoolSheet() const;

  WorkbookGrid& grid_;
  std::intptr_t gridHandle_ = 0;  // the grid's BookHandle, to know whether it is still there
  HistoryEditorConfig config_;
  Report16EditMenus menus_;
  // The build hid the editing menus: no edit or paste brings them back on this screen.
  bool editingHidden_ = false;
  bool unsaved_ = false;
  CompanyStamp loadedFrom_;  // the company the sheets were built from
  Integer pendingPool_ = 0;
  Long pendingSheet_ = 0;
  // The calculated history's layers do not balance: the message of the totals check
  // ("" when they do). Such a history is not saved.
  String pendingBalance_;
  // The calculated history waiting to be saved, as Calculate left it in the history arrays:
  // the save writes it, put back after the company's other screens went (their leaving, or
  // the main menu's read of the company meanwhile, may have refilled or cleared the arrays).
  HistoryArraysCopy calculated_;
  // Per sheet, its texts as the build or the last Calculate left them.
  std::map<Long, HistorySheetTexts> settled_;
  // Per sheet, its texts as they showed the pool's stored history (the build's, or those of
  // a calculation since saved).
  std::map<Long, HistorySheetTexts> stored_;
  // The pool sheets typed or pasted on since the build or their last Calculate.
  std::set<Long> typed_;
};

// The main menu's Screen 3 caption after a save, as the main menu words it.
String Screen3ButtonCaption();

}  // namespace tw
