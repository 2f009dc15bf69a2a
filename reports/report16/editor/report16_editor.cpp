#include "reports/report16/editor/report16_editor.h"

#include <algorithm>

#include "core/files/company_stamp.h"
#include "core/files/company_transaction.h"
#include "core/files/layer_history.h"
#include "core/files/look_only.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/screen_leaving.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/alt_display.h"
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/editor/history_edit_sheet.h"
#include "shell/logic/main_menu_captions.h"
#include "shell/logic/problem_log_copy.h"

namespace tw {

namespace {
constexpr const char* kEditDataModeTitle = "EDIT DATA MODE";
constexpr const char* kCalculateTitle = "CALCULATE";
}  // namespace

String Screen3ButtonCaption() { return ComputeMainMenuCaptions().command11; }

String ViewOnlyEntryRefusal(const String& reportName) {
  return reportName +
         " is in View Only Mode: the cells cannot be changed. Tick Edit Data Mode in the Historical Data Edit menu to "
         "edit the history.";
}

Report16Editor::Report16Editor(WorkbookGrid& grid, HistoryEditorConfig config)
    : grid_(grid), gridHandle_(grid.BookHandle()), config_(std::move(config)) {
  for (Long col = 2; col <= kMaxGridCols; ++col) {
    grid_.SetColumnRule(
        col,
        [this](Long row, Long c, const String& entry) {
          return JudgeHistoryEntry(grid_, row, c, entry, config_.heading);
        },
        this);
  }
  SheetsBuilt();
}

Report16Editor::~Report16Editor() {
  // The grid may have gone first (a test's); a grid still there keeps no rule of this editor.
  if (WorkbookGrid::FromHandle(gridHandle_) == &grid_) grid_.ClearColumnRules(this);
}

void Report16Editor::SheetsBuilt() {
  loadedFrom_ = TakeCompanyStamp();
  settled_.clear();
  typed_.clear();
  stored_.clear();
  for (Long s = 1; s <= grid_.NumSheets(); ++s) {
    settled_.insert_or_assign(s, HistorySheetTexts(grid_, s));
    stored_.insert_or_assign(s, settled_[s]);
  }
}

void Report16Editor::Changed() {
  if (menusChanged) menusChanged();
}

bool Report16Editor::IsPoolSheet(Long sheet) const {
  return sheet >= 1 && sheet <= grid_.NumSheets() && grid_.SheetName(sheet) != kCombinedSheetName;
}

void Report16Editor::GiveUpUnsavedWork() {
  ClearPending();
  typed_.clear();
}

void Report16Editor::ClearPending() {
  unsaved_ = false;
  pendingPool_ = 0;
  pendingSheet_ = 0;
  pendingBalance_.clear();
  calculated_ = {};
  menus_.saveNewData = false;
}

void Report16Editor::HideEditMenus() {
  editingHidden_ = true;
  menus_.editHdVisible = false;
  menus_.calculate = false;
  menus_.saveNewData = false;
  Changed();
}

void Report16Editor::OpenedForEditing() {
  // A company that can only be looked at opens in View Only Mode, under its notice.
  if (!OpenCompanyReadOnlyReason().empty()) {
    grid_.SetFocus();
    Changed();
    return;
  }
  menus_.editDataMode = true;
  menus_.viewOnlyMode = false;
  // Typing goes into the sheet at once: the first entry cell (the base period's inventory
  // at current-year cost) is the active cell and the grid has the focus.
  const Long column = GridHistoryEditSheet(grid_).GridColumn(ColCurrentYearCost);
  if (column > 0) {
    grid_.PlaceActiveCell(kFirstPeriodRow, column);
    grid_.ScrollToActiveCell();
  }
  grid_.SetFocus();
  Changed();
}

void Report16Editor::EditDataMode_Click() {
  if (RefusedAsReadOnly(kEditDataModeTitle)) {
    Changed();  // the menu shows View Only Mode still ticked
    return;
  }
  if (g.WithUnicap == "T") {
    MsgBox(config_.unicapEditRefusal, vbOKOnly);
    return;
  }
  // Every sheet takes typing (a locked sheet would refuse the entries).
  const Long current = grid_.Sheet();
  for (Long s = 1; s <= grid_.NumSheets(); ++s) {
    grid_.SetSheet(s);
    grid_.SetSheetLocked(false);
  }
  grid_.SetSheet(current);
  menus_.viewOnlyMode = false;
  menus_.editDataMode = true;
  // Calculated history still waiting can be saved again.
  menus_.saveNewData = unsaved_ && !editingHidden_;
  Changed();
}

void Report16Editor::ViewOnlyMode_Click() {
  menus_.viewOnlyMode = true;
  menus_.editDataMode = false;
  menus_.calculate = false;
  menus_.saveNewData = false;
  // The calculated history and the typed entries stay what they are: the ways out still
  // offer to save them.
  Changed();
}

void Report16Editor::Calculate_Click() {
  if (RefusedAsReadOnly(kCalculateTitle)) {
    Changed();
    return;
  }
  const auto settled = settled_.find(grid_.Sheet());
  const auto stored = stored_.find(grid_.Sheet());
  const HistoryCalculateResult result =
      CalculateHistorySheet(grid_, Report16ColumnMap, config_.sheetRules, config_.reportName,
                            settled == settled_.end() ? nullptr : &settled->second, config_.afterCalculate,
                            stored == stored_.end() ? nullptr : &stored->second);
  switch (result.outcome) {
    case HistoryCalculateOutcome::Refused:
      menus_.calculate = false;
      ClearPending();
      break;
    case HistoryCalculateOutcome::Failed:
    case HistoryCalculateOutcome::Declined:
      // Nothing half-calculated may be saved; a declined liquidation leaves the entries
      // as typed, for Calculate again.
      ClearPending();
      break;
    case HistoryCalculateOutcome::Calculated:
      typed_.erase(result.sheet);
      menus_.calculate = false;
      menus_.saveNewData = true;
      menus_.displayLcc = false;
      unsaved_ = true;
      pendingPool_ = result.pool;
      pendingSheet_ = result.sheet;
      pendingBalance_ = result.balanceMessage;
      calculated_ = g.CopyHistoryArrays(result.pool, g.PeriodsClosed);
      // What the sheet shows now is the calculation's, not the user's entries, and not yet
      // the stored history.
      settled_.insert_or_assign(result.sheet, HistorySheetTexts(grid_, result.sheet));
      break;
  }
  Changed();
}

Long Report16Editor::SavedPoolSheet() const {
  if (pendingSheet_ > 0 && pendingSheet_ <= grid_.NumSheets()) return pendingSheet_;
  for (Long s = 1; s <= grid_.NumSheets(); ++s) {
    if (grid_.SheetName(s) != kCombinedSheetName && Val(grid_.SheetName(s)) == g.CurrentPool) return s;
  }
  return grid_.Sheet();
}


Long Report16Editor::SheetToCalculateBeforeSave() const {
  if (typed_.empty()) return 0;
  if (unsaved_) return typed_.count(pendingSheet_) > 0 ? pendingSheet_ : 0;
  const Long current = grid_.Sheet();
  return typed_.count(current) > 0 ? current : *typed_.begin();
}

bool Report16Editor::CalculateSheetBeforeSave(Long sheet) {
  const Long current = grid_.Sheet();
  if (sheet != current) grid_.SetSheet(sheet);
  LogTrace(" " + config_.reportName + " Save New Data: sheet " + grid_.SheetName(sheet) +
           " has entries typed since the last Calculate; it is calculated first");
  Calculate_Click();
  if (sheet != current) grid_.SetSheet(current);
  return unsaved_ && pendingSheet_ == sheet && typed_.count(sheet) == 0;
}

SaveNewDataOutcome Report16Editor::SaveNewData_Click() { return SaveNewData(SheetToCalculateBeforeSave()); }

SaveNewDataOutcome Report16Editor::SaveNewData(Long typedSheet) {
  // A company that can only be looked at is refused before any calculation or question.
  if (RefusedAsReadOnly(kSaveNewDataTitle)) {
    Changed();
    return SaveNewDataOutcome::Failed;
  }
  // A history loaded before a close, an unclose or another change of the company would be
  // written over the company as it is now.
  const CompanySave save(loadedFrom_, config_.reportName + "'s Edit Data Mode", kSaveNewDataTitle);
  if (save.Refused()) {
    Changed();
    return SaveNewDataOutcome::Failed;
  }
  // What is saved is what the sheet shows: entries typed since the last Calculate are
  // calculated first (the calculation's own message says why when it cannot be).
  if (typedSheet > 0 && !CalculateSheetBeforeSave(typedSheet)) {
    LogTrace(" " + config_.reportName + " Save New Data: nothing saved, the sheet was not calculated");
    Changed();
    return SaveNewDataOutcome::Failed;
  }
  if (unsaved_ && !pendingBalance_.empty()) {
    // A history whose last LIFO inventory is not the sum of its standing layers would be
    // stored as wrong figures; the sheet stays as it is to be corrected.
    const String text = "The history of pool " + CStr(pendingPool_) + " is not saved: " + pendingBalance_ + "." +
                        g.CrLf + g.CrLf + "Correct the entries and choose Calculate again.";
    LogTrace(" " + config_.reportName + " Save New Data refused: " + pendingBalance_);
    MsgBox(text, vbOKOnly + vbExclamation, kHistoryNotSavedTitle);
    Changed();
    return SaveNewDataOutcome::Failed;
  }
  if (!unsaved_ || !calculated_.taken) {
    // Nothing calculated waits: there is no history of the screen's own to write.
    LogTrace(" " + config_.reportName + " Save New Data: nothing saved, no calculated history waits");
    Changed();
    return SaveNewDataOutcome::Failed;
  }
  // The question is about the file WriteLayerHistory writes: layerhistory.dat when the
  // company keeps one, else bhist.dat (one that cannot be looked for may be there: asked too).
  const bool historyFileExists = FileMayExist(g.DiskDriveDefault + kLayerHistoryFileName) ||
                                 FileMayExist(g.DiskDriveDefault + kBhistFileName);
  const Long sheet = SavedPoolSheet();
  if (g.SheetHasNewHistory.Get(sheet) == 0 && historyFileExists) {
    const String title = g.LastActiveSheet == pendingPool_ ? "Pool " + CStr(pendingPool_) + " history already exists!"
                                                             : String("History file already exists!");
    const String question = "Saving will overwrite existing history file." + g.CrLf + g.CrLf +
                            "Are you sure you want to overwrite existing history file?";
    if (MsgBox(question, vbYesNo + vbQuestion + vbDefaultButton2, title) != vbYes) {
      // Nothing is written, and nothing is given up: the calculation and the entries stay on
      // the screen, to be saved later or given up when the screen is left.
      LogTrace(" " + config_.reportName + " Save New Data: the overwrite was declined; the calculated history of pool " +
               CStr(pendingPool_) + " stays on the screen unsaved");
      Changed();
      return SaveNewDataOutcome::Declined;
    }
  }
  // The pool's history can span two files (bhist.dat and bhist1.dat): they are replaced
  // together or not at all. The company's other screens (the other history editor among them)
  // go first: the history they were loaded from changes. What is written is the history this
  // screen calculated and shows, put back into the history arrays after the others went.
  FileResult written;
  written.ok = false;
  written.message = "a screen of the company was kept open";
  const auto write = [&] {
    try {
      CompanyTransaction tx;
      tx.ProtectCompanyFiles();
      g.PutHistoryArrays(calculated_);
      g.CurrentPool = calculated_.pool;
      written = WriteLayerHistory(calculated_.pool, calculated_.periodsClosed);
      if (written.ok) tx.Commit();
    } catch (const CompanyBusyError& e) {
      written.ok = false;
      written.message = String(e.what()) + " The layer history was not saved.";
      MsgBox(written.message, vbOKOnly + vbExclamation, kSaveNewDataTitle);
    } catch (const std::exception& e) {
      written.ok = false;
      written.message = "The layer history could not be saved: " + String(e.what()) +
                        ". The history files keep their previous contents.";
      MsgBox(written.message, vbOKOnly + vbExclamation, kSaveNewDataTitle);
    }
    return written.ok;
  };
  const String road = config_.reportName + "'s Save New Data";
  if (writeRoad) (void)writeRoad(road, write);
  else (void)write();
  if (!written.ok) {
    // WriteLayerHistory has shown what failed; the calculated history stays on the screen
    // and can be saved again.
    LogTrace(" " + config_.reportName + " Save New Data failed: " + written.message);
    Changed();
    return SaveNewDataOutcome::Failed;
  }
  if (g.SheetHasNewHistory.InBounds(sheet)) g.SheetHasNewHistory(sheet) = 0;
  // The calculation saved is the stored history now, as the sheet showed it.
  if (const auto settled = settled_.find(sheet); settled != settled_.end())
    stored_.insert_or_assign(settled->first, settled->second);
  g.NoHistoryFileFlag = 0;  // the company has its history file now
  ClearPending();
  menus_.displayLcc = true;
  if (historySaved) {
    try {
      historySaved();
    } catch (const BasicError& e) {
      LogTrace(" " + config_.reportName + " Save New Data, combined sheet: " + e.Description());
    }
  }
  if (screen3ButtonChanged) screen3ButtonChanged(Screen3ButtonCaption());
  grid_.SetFocus();
  g.SelectedPeriod = 0;
  Changed();
  return SaveNewDataOutcome::Saved;
}

void Report16Editor::Command5_Click() {
  // The shortcut saves calculated history only: without any, it would write back whatever
  // the history arrays happen to hold.
  if (menus_.editDataMode && !menus_.viewOnlyMode && menus_.saveNewData) SaveNewData_Click();
}

void Report16Editor::DisplayLcc_Click() { ToggleAltDisplay(grid_); }

bool Report16Editor::WriteLogFile_Click() {
  return SaveProblemLog(kReport16ProblemLogPrompt, ProblemLogSavedBanner(config_.screenName)).saved;
}

void Report16Editor::Paste_Click() {
  if (RefusedAsReadOnly(kEntryRefusedTitle)) return;
  const Long s = grid_.Sheet();
  if (!editingHidden_ && g.SheetHasNewHistory.Get(s) != 0) {
    menus_.viewOnlyMode = false;
    menus_.editDataMode = true;
    menus_.editHdVisible = true;
  }
  // Pasted as the user's own entries, each cell judged by its rule as a typed entry is
  // ("5%" as an index is 1.05); the grid reports the paste as an edit of the sheet.
  bool pasted = false;
  String failed;
  try {
    pasted = grid_.UserPaste();
  } catch (const BasicError& e) {
    LogTrace(" " + config_.reportName + " Paste: " + e.Description());
    failed = "Nothing was pasted: " + e.Description();
  }
  if (!pasted) {
    // A paste the grid refuses (a locked sheet, or a cell's rule) changes nothing, and says why.
    const String why = grid_.RefusedEntry().empty() ? failed : grid_.RefusedEntry();
    if (!why.empty()) MsgBox(why, vbOKOnly + vbExclamation, kEntryRefusedTitle);
    Changed();
    return;
  }
  if (!editingHidden_ && IsPoolSheet(s)) {
    typed_.insert(s);
  }
  if (menus_.editDataMode && !editingHidden_) menus_.calculate = true;
  Changed();
}

void Report16Editor::Edited() {
  // The build's new-history marks stay as they are: an edit on another sheet must not
  // make a pool without history look like one with history.
  // Calculate is offered from the first entry on the sheet typed on: a sheet change has
  // already taken it away from the sheet left (SheetChanged).
  const Long s = grid_.Sheet();
  if (!editingHidden_ && g.BuilderWriting == 0 && IsPoolSheet(s)) {
    typed_.insert(s);
  }
  if (!editingHidden_ && g.BuilderWriting == 0 && g.SheetHasNewHistory.UBound() > 0) {
    if (g.SheetHasNewHistory.Get(s) != 0) {
      menus_.viewOnlyMode = false;
      menus_.editDataMode = true;
      menus_.editHdVisible = true;
      menus_.calculate = true;
    } else if (menus_.editDataMode) {
      menus_.calculate = true;
    }
  }
  g.ReportSelector = static_cast<Integer>(s);
  grid_.SetModified(false);
  Changed();
}

void Report16Editor::ShowSavedHistoryOn(const std::vector<Long>& sheets) {
  if (!showSavedHistory) return;
  std::set<Long> done;
  for (const Long sheet : sheets) {
    if (!IsPoolSheet(sheet) || !done.insert(sheet).second) continue;
    String why;
    if (!RunCatchingError([&] { showSavedHistory(sheet); }, why)) {
      LogTrace(" " + config_.reportName + ": the saved history of sheet " + grid_.SheetName(sheet) +
               " could not be shown again: " + why);
      MsgBox("The saved history of pool " + CStr(Val(grid_.SheetName(sheet))) + " could not be shown again: " + why +
                 g.CrLf + g.CrLf + "Its sheet may show figures that are not saved; open " + config_.reportName +
                 " again to see the saved history.",
             vbOKOnly + vbExclamation, kHistoryNotSavedTitle);
    }
    settled_.insert_or_assign(sheet, HistorySheetTexts(grid_, sheet));
    stored_.insert_or_assign(sheet, settled_[sheet]);
  }
}

void Report16Editor::StayOnSheet(Long stay, Long moved) {
  grid_.SetSheet(stay);
  if (moved != stay && moved >= 1 && moved <= grid_.NumSheets()) grid_.SetSheetIsSelected(moved, false);
  grid_.SetSheetIsSelected(stay, true);
  Changed();
}

void Report16Editor::SheetChanged() {
  const Long s = grid_.Sheet();
  const Long last = g.LastActiveSheet;
  const bool left = s != last && last > 0;
  const bool typedOnLeft = typed_.count(last) > 0;
  if (left && (unsaved_ || typedOnLeft)) {
    const String question = "Tarnwick pool history data is saved to file one pool at a time." + g.CrLf + g.CrLf +
                            "Do you want to save modified data for pool " +
                            CStr(Val(grid_.SheetName(last))) + " before leaving sheet for this pool?";
    const int answer = MsgBox(question, vbYesNoCancel + vbQuestion, kUnsavedHistoryTitle);
    if (answer != vbYes && answer != vbNo) {
      // Cancel (or the box closed): back on the sheet, with everything as it was.
      StayOnSheet(last, s);
      return;
    }
    // The sheets whose figures go back to the saved history when the work is given up.
    const std::vector<Long> worked{last, pendingSheet_};
    if (answer == vbYes) {
      const SaveNewDataOutcome outcome = SaveNewData(typedOnLeft ? last : 0);
      if (outcome != SaveNewDataOutcome::Saved) {
        // A failure's message said why, and an overwrite declined keeps the work: it stays on
        // its sheet to be corrected or saved again.
        StayOnSheet(last, s);
        return;
      }
    } else {
      ClearPending();
      typed_.erase(last);
      ShowSavedHistoryOn(worked);
    }
    g.SelectedPeriod = 0;
  }
  if (left) menus_.calculate = false;
  g.LastActiveSheet = static_cast<Integer>(s);
  Changed();
}

bool Report16Editor::ReadyForPrint(const std::vector<Long>& sheets) {
  std::vector<Long> typed;
  for (const Long sheet : sheets) {
    if (typed_.count(sheet) > 0 && std::find(typed.begin(), typed.end(), sheet) == typed.end()) typed.push_back(sheet);
  }
  if (typed.empty()) return true;
  String pools;
  for (size_t i = 0; i < typed.size(); ++i) {
    pools += (i == 0 ? "" : i + 1 == typed.size() ? " and " : ", ") + CStr(Val(grid_.SheetName(typed[i])));
  }
  const bool one = typed.size() == 1;
  const String question = "The entries typed for pool" + String(one ? " " : "s ") + pools +
                          " have not been calculated: the sheet" + (one ? " shows them" : "s show them") +
                          " beside figures worked out without them." + g.CrLf + g.CrLf +
                          "Do you want to calculate " + (one ? "the sheet" : "these sheets") +
                          " now and print the calculated figures? (No prints nothing.)";
  if (MsgBox(question, vbYesNo + vbQuestion, kEntriesNotCalculatedTitle) != vbYes) return false;
  for (const Long sheet : typed) {
    if (!CalculateSheetBeforeSave(sheet)) {
      LogTrace(" " + config_.reportName + " print: nothing printed, sheet " + grid_.SheetName(sheet) +
               " was not calculated");
      Changed();
      return false;
    }
  }
  Changed();
  return true;
}

Report16Editor::LeaveAnswer Report16Editor::AskToSaveBeforeLeaving() {
  const String what = pendingPool_ > 0 || typed_.empty()
                          ? "the history of pool " + CStr(pendingPool_)
                          : "entries on sheet " + Trim(grid_.SheetName(*typed_.begin()));
  const String file = FileMayExist(g.DiskDriveDefault + kLayerHistoryFileName) ? kLayerHistoryFileName : kBhistFileName;
  const String unsaved =
      config_.reportName + "'s Edit Data Mode holds " + what + " not saved in " + g.DiskDriveDefault + file + ".";
  const int answer = MsgBox(ScreenLeavingQuestion(unsaved, "Do you want to save modified data before exiting screen?"),
                            vbYesNoCancel + vbQuestion, kUnsavedHistoryTitle);
  if (answer == vbYes) {
    g.SelectedPeriod = 0;
    return LeaveAnswer::Save;
  }
  if (answer == vbNo) {
    g.SelectedPeriod = 0;
    GiveUpUnsavedWork();
    Changed();
    return LeaveAnswer::Discard;
  }
  return LeaveAnswer::Stay;  // Cancel (or the box closed): the screen stays as it is
}

// The Main Menu button: Yes saves the history and the screen stays, showing what was saved
// (Main Menu again then goes); No lets it go unsaved; Cancel stays. An overwrite declined or a
// failed save keeps the work to be saved again.
bool Report16Editor::KeepScreenForUnsavedHistory() {
  if (!UnsavedWork()) return false;
  switch (AskToSaveBeforeLeaving()) {
    case LeaveAnswer::Save:
      SaveNewData_Click();
      return true;
    case LeaveAnswer::Discard:
      return false;
    case LeaveAnswer::Stay:
      return true;
  }
  return true;
}

// The window's close box: saved, the screen goes; an overwrite declined or a failed save
// keeps it with the work to be saved again.

bool Report16Editor::MayCloseWithUnsavedHistory() {
  if (!UnsavedWork()) return true;
  switch (AskToSaveBeforeLeaving()) {
    case LeaveAnswer::Save:
      return SaveNewData_Click() == SaveNewDataOutcome::Saved;
    case LeaveAnswer::Discard:
      return true;
    case LeaveAnswer::Stay:
      return false;
  }
  return false;
}

bool Report16Editor::ReadyForExport() {
  if (!UnsavedWork()) return true;
  const Long typedSheet = SheetToCalculateBeforeSave();
  const String what = unsaved_ && typedSheet == 0
                          ? "The recalculated history of pool " + CStr(pendingPool_) + " has not been saved yet."
                          : "The entries typed for pool " +
                                CStr(Val(grid_.SheetName(typedSheet > 0 ? typedSheet : *typed_.begin()))) +
                                " have not been calculated and saved yet.";
  const String question = what + g.CrLf + g.CrLf +
                          config_.reportName + " is saved as an Excel file from the saved history. Do you want to save the " +
                          "new history now?";
  if (MsgBox(question, vbYesNo + vbQuestion, kUnsavedHistoryTitle) != vbYes) return false;
  return SaveNewData_Click() == SaveNewDataOutcome::Saved;
}

}  // namespace tw
