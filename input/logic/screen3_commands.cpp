#include "input/logic/screen3_commands.h"

#include <cmath>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/bls_folders.h"
#include "core/files/company_setup.h"
#include "core/files/company_stamp.h"
#include "core/files/lifo_inputs.h"
#include "core/files/look_only.h"
#include "core/files/outside_folder.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_load.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/gridio/workbook_io.h"
#include "platform/kestrix/kestrix.h"

namespace tw {
namespace {

constexpr const char* kExcelFilter = "Excel files(.xlsx)|*.xlsx|ALL FILES|*.*||";

String Label(long period) { return g.PeriodName.Get(period); }

// Runs the dialog; false when the user cancelled it.
bool RunDialog(FileDialog& dialog, Integer action) {
  try {
    dialog.SetAction(action);
    return true;
  } catch (const BasicError& e) {
    if (e.Number() != kErrCancel) throw;
    return false;
  }
}

// The folder of the file a Save As dialog answered is the one written in: a folder another
// user or program moves or renames to its name before the write (while a question stands) is
// refused, named, and nothing is written into it. The answer never stands for the folder the
// screen read its inputs file from: a folder renamed to that folder's name since the read is
// refused at once, before any question about a file it holds. False when refused (the user
// is told).
bool FolderAnsweredMayBeWritten(const AnsweredFolder& answered, const String& path) {
  if (answered.Refusal().empty()) return true;
  MsgBox("The LIFO inputs file " + path + " was not saved: " + answered.Refusal() + ".", vbOKOnly + vbExclamation,
         kSaveInputsTitle);
  return false;
}

// Records the dialogs the period close shows, passing them on to the installed service.
class DialogRecorder : public InterposedDialogs {
 public:
  bool declined = false;  // a Yes/No question was answered No
  bool told = false;      // a message was shown

 protected:
  void OnMsgBox(const String& prompt, int buttons, const String& title, int answer) override {
    if (MsgBoxButtonSet(buttons) == vbYesNo || MsgBoxButtonSet(buttons) == vbYesNoCancel) {
      if (answer != vbYes) declined = true;
    } else {
      told = true;
    }
  }
};

bool PoolRowNumber(const WorkbookGrid& grid, Long row) {
  const double v = grid.NumberRC(row, 1);
  return v > 0 && v <= g.PoolCount;
}

}  // namespace

String InputsFileOfSaveAnswer(const String& answer) {
  const String name = BaseName(answer);
  if (name.empty() || name.find('.') != String::npos) return answer;
  return answer + ".prn";
}

String InputsFileFolder() {
  const String& f = g.CurrentInputsFile;
  const size_t last = f.find_last_of("\\/");
  // A name without a folder is a file of the company folder.
  return last == String::npos ? g.DiskDriveDefault : f.substr(0, last + 1);
}

String CloseYearTitle() { return "Close " + Label(g.PeriodsClosed + 1) + " period end"; }

SaveStepResult SaveCurrentDataFile(FileDialog& dialog, const String& initialDir) {
  CurrentDirectoryGuard directory;
  dialog.InitialDir = initialDir;
  dialog.DlgTitle = kSaveInputsTitle;
  dialog.Filter = kLifoInputsFilter;
  dialog.FileName = ProposedInputsFile(false);
  if (!RunDialog(dialog, 2)) return SaveStepResult::kCancelled;
  const String chosen = InputsFileOfSaveAnswer(dialog.FileName);
  AnsweredFolder answered(g.DiskDriveDefault, chosen);
  if (!FolderAnsweredMayBeWritten(answered, chosen)) return SaveStepResult::kFailed;
  if (!ConfirmInputsOverwrite(chosen)) return SaveStepResult::kCancelled;
  // The inputs file and the setup file that names it: both saved, or neither.
  if (!SaveLifoInputsFileAndSetup(chosen).ok) return SaveStepResult::kFailed;
  answered.Keep();
  g.DataModified = 0;
  return SaveStepResult::kSaved;
}

String Screen3InputsFileOnDisk() {
  try {
    String refusal;
    return LifoInputsPath(g.CurrentInputsFile, &refusal, true);
  } catch (const std::exception&) {
    return String();  // no file: the save refuses it by its own rule
  }
}

bool Screen3HoldsUnsavedInputs(const Screen3Session& session) {
  if (session.changed || !session.lastPeriodInputs.empty()) return true;
  return g.DataModified != 0 && !LifoInputsFileExists(g.CurrentInputsFile);
}

std::vector<Integer> PoolsWithoutLineShown(const Screen3Session& session) {
  std::vector<Integer> pools;
  for (const auto& [p, cells] : session.lastPeriodInputs) pools.push_back(p);
  return pools;
}

namespace {

// The part of the question on pools new for the period without inputs: the close would store
// their base period on none, as every road to a close names them.
String NewPoolsWithoutInputsPart(const std::vector<Integer>& pools) {
  constexpr const char* kParagraph = "\r\n\r\n";
  const bool one = pools.size() == 1;
  String list;
  for (Integer p : pools) list += "\r\nPool " + std::to_string(p) + " - " + Trim(g.PoolName.Get(p));
  return "If the " + Label(g.PeriodsClosed + 1) + " period is closed, " +
         PoolsClosedOnNoInputsText(pools, "no line in its current LIFO inputs file " + g.CurrentInputsFile +
                                              " and none entered on this screen:") +
         list + kParagraph + (one ? "It is a pool" : "They are pools") + " new for the period: if Yes is selected, " +
         (one ? "its" : "their") + " base period is saved into the LIFO inputs file with a FIFO inventory of 0 (the "
         "save dialog follows) and the close stores it so. If No is selected, nothing is saved or closed: enter " +
         (one ? "its" : "their") + " base period figures first.";
}

}  // namespace

String SaveShownFiguresBeforeCloseQuestion(const std::vector<Integer>& all) {
  constexpr const char* kParagraph = "\r\n\r\n";
  std::vector<Integer> pools, fresh;
  for (Integer p : all) (g.PoolBasePeriod.Get(p) > g.PeriodsClosed ? fresh : pools).push_back(p);
  const String freshPart = fresh.empty() ? String() : NewPoolsWithoutInputsPart(fresh);
  if (pools.empty()) return freshPart + kParagraph + "Do you want to close this period end?";
  const bool one = pools.size() == 1;
  const String these = one ? "this pool" : "these pools";
  String list;
  for (Integer p : pools) {
    list += "\r\nPool " + std::to_string(p) + " - " + Trim(g.PoolName.Get(p)) + ": FIFO " + Format(g.InputFifo.Get(p), "#,##0") +
            ", index " + Format(g.InputCurrentIndex.Get(p), "0.000000");
  }
  return "The LIFO inputs file " + g.CurrentInputsFile + " has no line for " + these + ", which the screen shows at " +
         "the last period's (" + Label(g.PeriodsClosed) + ") figures and counts in its totals:" + list + kParagraph +
         "The period is closed on the figures the screen shows. If Yes is selected, " + (one ? "its" : "their") +
         " figures are saved into the LIFO inputs file with the others first (the save dialog follows), and the " +
         Label(g.PeriodsClosed + 1) + " period end is closed on them. If No is selected, nothing is saved or closed: " +
         "type this period's figures for " + these + " first." + kParagraph +
         (freshPart.empty() ? String() : freshPart + kParagraph) + "Do you want to close this period end?";
}

bool SaveInputsFileIfChanged(Screen3Session& session) {
  if (!session.changed && session.lastPeriodInputs.empty()) return false;
  // A closed period's file is written over only after the question.
  if (ClosedPeriodOfInputsFile(g.CurrentInputsFile) != 0 && !ConfirmInputsOverwrite(g.CurrentInputsFile)) {
    return false;
  }
  // The setup file names the file saved in the same change: a file chosen on the screen
  // (Load Different File, or when the screen opened) is the one every later road reads, the
  // close after a restart too.
  if (!SaveLifoInputsFileAndSetup(g.CurrentInputsFile).ok) return false;
  session.changed = false;
  session.lastPeriodInputs.clear();  // every pool shown now has its line
  g.DataModified = 0;
  return true;
}

SaveStepResult SaveInputsFileAs(WorkbookGrid& grid, FileDialog& dialog, Screen3Session& session) {
  CurrentDirectoryGuard directory;
  dialog.InitialDir = g.DiskDriveDefault;
  dialog.DlgTitle = kSaveInputsTitle;
  dialog.Filter = kLifoInputsFilter;
  dialog.FileName = ProposedInputsFile(false);
  if (!RunDialog(dialog, 2)) return SaveStepResult::kCancelled;
  const String chosen = InputsFileOfSaveAnswer(dialog.FileName);
  AnsweredFolder answered(g.DiskDriveDefault, chosen);
  if (!FolderAnsweredMayBeWritten(answered, chosen)) return SaveStepResult::kFailed;
  if (!ConfirmInputsOverwrite(chosen)) return SaveStepResult::kCancelled;
  // The file saved becomes the period's inputs file: the setup file names it in the same
  // change, so that every later road reads it, after a restart too.
  if (!SaveLifoInputsFileAndSetup(chosen).ok) return SaveStepResult::kFailed;
  answered.Keep();
  grid.SetTextRC(3, 2, "DATA FILE NAME:" + g.CurrentInputsFile);
  grid.ClearPendingRecalc();
  session.changed = false;
  session.lastPeriodInputs.clear();  // every pool shown now has its line
  return SaveStepResult::kSaved;
}

bool ChooseDifferentInputsFile(FileDialog& dialog, const CompanyWriteRoad& road) {
  if (g.DataModified != 0) {
    // Yes saves first, No loads another file without saving, Cancel stays with the entries.
    const int answer = MsgBox("Do you want to save this file before loading another?", vbYesNoCancel + vbQuestion,
                              "SAVE THIS FILE?");
    if (answer != vbYes && answer != vbNo) return false;
    if (answer == vbYes && !road(kScreen3SaveWords, [&] {
          return SaveCurrentDataFile(dialog, InputsFileFolder()) == SaveStepResult::kSaved;
        }))
      return false;
  }
  {
    CurrentDirectoryGuard directory;
    dialog.DlgTitle = "LOAD LIFO DATA FILE";
    dialog.FileName = ProposedInputsFile(true);
    dialog.InitialDir = g.DiskDriveDefault;
    dialog.Filter = kLifoInputsFilter;
    if (!RunDialog(dialog, 1)) return false;
  }
  if (dialog.FileName.find("*.") != String::npos) return false;
  // The file chosen is the one the screen shows and saves to; the setup file names it once
  // it is saved (SaveLifoInputsFileAndSetup, by every save of the screen), as a file chosen
  // when the screen opens: only looked at, with the screen left without saving, the setup
  // file is not written.
  TakeInputsFileChosen(dialog.FileName);
  // The file is chosen: the reload reads it without showing the dialog again.
  g.DataModified = 1;
  return true;
}

bool BlsdsiFileFound() {
  std::vector<String> folders;
  folders.push_back(g.DiskDriveDefault);
  if (!Trim(g.HoldSysInfoProg).empty()) {
    folders.push_back(g.HoldSysInfoProg + "\\bls\\");
    folders.push_back(g.HoldSysInfoProg + "\\");
  }
  if (!Trim(g.HoldSysInfoData).empty()) {
    folders.push_back(g.HoldSysInfoData + "\\bls\\");
    folders.push_back(g.HoldSysInfoData + "\\");
  }
  FolderFileLook passed;
  for (const char* name : {"blsdsi.xlp", "blsdsi.xls"}) {
    try {
      const FolderFileLook look = LookInFolders(folders, name);
      if (!look.path.empty()) return true;
      if (passed.passedOver.empty()) passed = look;
    } catch (const std::exception&) {
      // Not there.
    }
  }
  if (passed.passedOver.empty()) return false;
  // A folder that could not be listed may hold it spelt in another case: the close goes
  // through the save step as if it did, and says so.
  TellBlsFilesMayBeThere(passed, "blsdsi.xlp or blsdsi.xls", "the inputs are saved before the period is closed");
  return true;
}

CloseYearResult CloseYearCommand(FileDialog& dialog, bool unsavedEntries, const std::vector<Integer>& withoutLine) {
  // The close asks its own question (the one every road to a close asks), after the save:
  // the screen asks none before it.
  const String title = CloseYearTitle();
  if (!withoutLine.empty()) {
    // The close books what the screen shows: the figures shown for pools the file has no
    // line for are saved first, once the user has agreed.
    if (MsgBox(SaveShownFiguresBeforeCloseQuestion(withoutLine), vbYesNo + vbDefaultButton2 + vbExclamation,
               kPoolsMissingTitle) != vbYes) {
      return CloseYearResult::kDeclined;
    }
    unsavedEntries = true;
  }
  if (BlsdsiFileFound()) g.DataModified = 1;
  // What the screen shows and no file holds yet is saved before the close reads the file.
  if (unsavedEntries || !LifoInputsFileExists(g.CurrentInputsFile)) g.DataModified = 1;
  if (g.DataModified != 0) {
    switch (SaveCurrentDataFile(dialog, InputsFileFolder())) {
      case SaveStepResult::kCancelled:
        return CloseYearResult::kSaveCancelled;
      case SaveStepResult::kFailed:
        return CloseYearResult::kSaveFailed;
      case SaveStepResult::kSaved:
        break;
    }
  }
  const Integer before = g.PeriodsClosed;
  const String next = Label(before + 1);
  bool declined = false;
  bool told = false;
  {
    DialogRecorder recorder;
    ClosePeriod();
    declined = recorder.declined;
    told = recorder.told;
  }
  if (g.PeriodsClosed > before) return CloseYearResult::kClosed;
  if (declined) {
    LogTrace(" Close Year: the " + next + " period end was not closed; the close was declined");
    return CloseYearResult::kDeclined;
  }
  if (!told) {
    MsgBox("The " + next + " period end was not closed.", vbOKOnly + vbExclamation, title);
  }
  LogTrace(" Close Year: the " + next + " period end was not closed");
  return CloseYearResult::kNotClosed;
}

namespace {

// The entries a command writes, stored by their column's rule, or none (the refusal).
Screen3CommandResult WriteByRules(WorkbookGrid& grid, const std::vector<GridEntry>& entries, const String& command) {
  Screen3CommandResult result;
  result.refusal = grid.SetEntriesByRules(entries, command + " changed nothing");
  result.changed = result.refusal.empty();
  return result;
}

}  // namespace

Screen3CommandResult CopyLastEditDown(WorkbookGrid& grid, const Screen3Session& session) {
  const Long row = g.ActiveCell.Get(0);
  const Long col = g.ActiveCell.Get(2);
  if (!session.edited || row < kScreen3FirstPoolRow || !session.layout.IsInputColumn(col)) return {};
  const String entry = grid.EntryRC(row, col);
  std::vector<GridEntry> entries;
  const Long last = grid.LastUsedRow();
  for (Long r = row; r <= last; ++r) {
    if (PoolRowNumber(grid, r)) entries.push_back({r, col, entry});
  }
  return WriteByRules(grid, entries, "Global Var > Copy");
}

Screen3CommandResult MultiplyLastYear(WorkbookGrid& grid, const Screen3Session& session) {
  const Long row = g.ActiveCell.Get(0);
  const Long col = g.ActiveCell.Get(2);
  if (!session.edited || row < kScreen3FirstPoolRow || !session.layout.HasLastYearPartner(col)) return {};
  const double factor = grid.NumberRC(row, col);
  std::vector<GridEntry> entries;
  const Long last = grid.LastUsedRow();
  for (Long r = row; r <= last; ++r) {
    if (!PoolRowNumber(grid, r)) continue;
    if (grid.CellTypeRC(r, col - 1) != GridCellType::kNumber) continue;  // "   Base", blank
    double product = grid.NumberRC(r, col - 1) * factor;
    // A current index is kept to six decimals, as its rule takes it.
    if (col == kScreen3CurrentIndexCol) product = std::round(product * 1e6) / 1e6;
    entries.push_back({r, col, GridEntryOfNumber(product)});
  }
  return WriteByRules(grid, entries, "Global Var > Mult x L/Y");
}

void ShowThisPoolProvision(WorkbookGrid& grid) {
  Long row = 0, col = 0;
  grid.ReadActiveCell(row, col);
  if (grid.NumberRC(row, 1) > 0) grid.SetRowHiddenAt(row + 1, false);
}

void HideThisPoolProvision(WorkbookGrid& grid) {
  Long row = 0, col = 0;
  grid.ReadActiveCell(row, col);
  if (grid.NumberRC(row, 1) > 0) {
    grid.SetRowHiddenAt(row + 1, true);
  } else {
    grid.SetRowHiddenAt(row, true);
  }
}

namespace {
void SetAllProvisionRows(WorkbookGrid& grid, bool hidden) {
  const Long last = grid.LastUsedRow();
  for (Long r = kScreen3FirstPoolRow; r <= last; ++r) {
    if (grid.NumberRC(r, 1) == 0 && grid.NumberRC(r - 1, 1) > 0) grid.SetRowHiddenAt(r, hidden);
  }
}
}  // namespace

void ShowAllProvisionRows(WorkbookGrid& grid) { SetAllProvisionRows(grid, false); }
void HideAllProvisionRows(WorkbookGrid& grid) { SetAllProvisionRows(grid, true); }

bool SaveReport3AsExcel(const WorkbookGrid& grid, FileDialog& dialog) {
  CurrentDirectoryGuard directory;
  g.SavingAsExcel = 1;
  g.SaveAsFileName = g.ReportFilePrefix + "Report3.xlsx";
  dialog.InitialDir = g.DiskDriveDefault;
  dialog.DlgTitle = "Save Report 3 To Excel";
  dialog.Filter = kExcelFilter;
  dialog.FileName = g.SaveAsFileName;
  StartSaveOutsideLookOnlyCompany(dialog.InitialDir, dialog.FileName);
  bool saved = false;
  if (RunDialog(dialog, 2)) {
    try {
      // A company that can only be looked at keeps its folder as it is.
      if (const String refused = LookOnlyCompanyFolderRefusal(dialog.FileName, "Report 3"); !refused.empty()) {
        MsgBox(refused, vbOKOnly + vbExclamation, "Save Report 3 To Excel");
        g.SavingAsExcel = 0;
        return false;
      }
      WriteWorkbook(grid, dialog.FileName,
                    g.SaveFileType == kFileTypeExcel95 ? kWorkbookTypeExcel5 : kWorkbookTypeDefault);
      RememberSaveDialogFolder(dialog.FileName);
      saved = true;
    } catch (const BasicError& e) {
      MsgBox("Report 3 could not be saved to " + dialog.FileName + ": " + e.Description() + ".",
             vbOKOnly + vbExclamation, "Save Report 3 To Excel");
    }
  }
  g.SavingAsExcel = 0;
  return saved;
}

void PrepareReport3Print(WorkbookGrid& grid) {
  GridPageSetup setup = grid.PageSetupObject();
  setup.PaperSizeCode = g.LegalSizePaper != 0 ? 5 : 1;
  grid.ApplyPageSetup(setup);
  grid.SetPageOptionD(true);
  grid.SetPrintJobName(g.ReportFilePrefix + "Report3");
}

}  // namespace tw
