/*
 * Shows the pool cost complements sheet in a grid and writes it back to the company's workbook.
 * Loading stamps the company's files, opens the sheet and clears the change mark; the grid's
 * edited event sets that mark again. Both saves pass the stamp to a CompanySave, which can refuse,
 * and then write through one shared helper. The change mark and the leaving mark decide whether
 * going away asks first, so a save settles them before the screen closes.
 */
#include "input/frmPoolCC.h"

#include "core/files/company_stamp.h"
#include "core/files/look_only.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/input_screens.h"
#include "input/input_ui.h"
#include "input/logic/poolcc_sheet.h"
#include "platform/grid/view/grid_dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/events.h"
#include "platform/ui/forms.h"
#include "platform/ui/show_help.h"

namespace tw {

namespace {
constexpr const char* kPoolCCSaveTitle = "POOL COST COMPLEMENTS NOT SAVED";
constexpr const char* kPoolCCScreenName = "The pool cost complements screen";

// The save of the sheet as the company's pool cost complements workbook, after the company's
// other screens are ended for it.
bool SaveThroughOtherScreens(frmPoolCC* screen, const Form* openedFrom, const String& target) {
  // The list names the screens that stay open during the save: this one and its opener, which may
  // be null when none was recorded or it is gone.
  return WriteCompanyFilesBy(
      kPoolCostComplementsSaveWords, kPoolCCSaveTitle, {screen, openedFrom},
      [&] { return SavePoolCCSheet(screen->Book(), target); }, NoteCompanyChange);
}
}  // namespace

String frmPoolCC::LeavingName() const { return "the pool cost complements screen"; }

frmPoolCC::frmPoolCC() {
  setObjectName(QStringLiteral("frmPoolCC"));
  SetCaption("IpicPoolCC");
  SetWindowState(WindowState::Maximized);
  SetInputBackColour(this);

  Command1 = MakeInputButton(this, "Command1", "Print");
  Command2 = MakeInputButton(this, "Command2", "Exit and Save");
  F1Book1 = LayOutBarAndGrid(this, CentredButtonRow({Command1, Command2}));

  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));

  QMenu* file = AddMenu("&File");
  AddMenuEntry(file, "&Save File", [this] { Save_File_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
  AddPrintMenu(file, [this] { Command1_Click(); }, [this] { PageSetup_Click(); });
  AddMenuEntry(file, "E&xit", [this] { Exit_Click(); });
  AddClipboardEntries(AddMenu("&Edit"), [this] { Cut_Click(); }, [this] { Copy_Click(); }, [this] { Paste_Click(); });
  // A placeholder in the menu bar: its action is empty and it is disabled at once.
  AddMenuBarCommand(this, "Save IPICPoolCC as &Excel File", [] {})->setEnabled(false);
  AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); });

  GridEvents& events = F1Book1->Book().Events();
  events.edited = [this] { RunEventHandler([this] { F1Book1_Edited(); }); };
  events.end_recalc = [this] { RunEventHandler([this] { F1Book1_EndRecalc(); }); };
  // The cell keeps the number the cost complement's rule read, typed or pasted.
  TakeEntriesBySheetRule(
      F1Book1, [this](Long row, Long col, const String& entry) { return ReadPoolCCEntry(Book(), row, col, entry); },
      this);
}

WorkbookGrid& frmPoolCC::Book() { return F1Book1->Book(); }

void frmPoolCC::Form_Load() {
  LogTrace(" ........................ frmPoolCC entry..................... ");
  SetMainWindowCaption("IPIC POOL CC");
  SetCaption("");
  ShowReadOnlyNotice(this);
  // Stamped before the sheet is opened; taken afterwards, a change made on disk during the read
  // would count as already loaded.
  loadedFrom_ = TakeCompanyStamp({PoolCCTargetOf(g.DiskDriveDefault)});
  // When this screen is itself the active form, the opener found earlier is kept, so the screen
  // never records itself as the place to return to.
  if (Forms::ActiveForm() != this) openedFrom_ = Forms::ActiveForm();
  // Has to exist before the sheet is opened, since it is handed on below as the record of that
  // read.
  const FileVersionsSeen read;
  const PoolCCOpenResult opened = OpenPoolCCSheet(Book());
  TakeFilesAsRead(loadedFrom_, read);
  target_ = opened.target;
  if (opened.status == PoolCCOpenStatus::kDeclined) {
    // Set so that a later unload of this hidden screen asks nothing.
    leaving_ = true;
    Hide();
    return;
  }
  SetCaption("COST COMPLEMENTS BY POOL FOR " + g.CompanyName);
  Command1->setText(QStringLiteral("Print Sheet"));
  Command2->setText(QStringLiteral("Exit and Save"));
  // The marks are cleared last, so that whatever filling the sheet set off does not count as the
  // user's change.
  Book().ClearPendingRecalc();
  Book().SetModified(false);
  dirty_ = false;
}

bool frmPoolCC::MayDropChanges() {
  // No question when nothing was edited, or when a save or a declined load has already settled the
  // leaving.
  if (!dirty_ || leaving_) return true;
  return ConfirmExitWithoutSaving("The pool cost complements screen holds entries not saved in " + target_ + ".");
}

bool frmPoolCC::AskToBeLeft() { return MayDropChanges(); }

void frmPoolCC::Form_Unload(Integer& cancel) {
  // Written only on a refusal; otherwise the caller's value stands.
  if (!LeaveAgreed()) cancel = 1;
}

void frmPoolCC::Command1_Click() { PrintInputSheet(Book(), SetupPoolCCPrint, "frmPoolCC"); }

void frmPoolCC::Command2_Click() {
  // Three outcomes: Refused stays on the screen, Allowed saves first, and the remaining one, with
  // nothing to save, skips the block and just leaves.
  const ReadOnlySave readOnly = SaveWhileReadOnly(dirty_, kPoolCCSaveTitle);
  if (readOnly == ReadOnlySave::Refused) return;
  if (readOnly == ReadOnlySave::Allowed) {
    // Lives only to the end of this block, so it is gone before the screen unloads and the menu
    // appears. A refusal or failed write returns with the change mark still set, and the entries
    // stay on screen.
    const CompanySave save(loadedFrom_, kPoolCCScreenName, kPoolCCSaveTitle);
    if (save.Refused() || !SaveThroughOtherScreens(this, openedFrom_.data(), target_)) return;
  }
  // Both marks must be settled before Unload, or the unload could ask about entries just saved.
  dirty_ = false;
  leaving_ = true;
  Forms::Unload(this);
  ShowIpicMenuFromInput();  // back where the screen was opened from
}

void frmPoolCC::Save_File_Click() {
  // Stricter than the exit button: a read-only company is refused here even when nothing was
  // edited. Otherwise the sheet is written whether or not it changed.
  if (RefusedAsReadOnly(kPoolCCSaveTitle)) return;
  {
    const CompanySave save(loadedFrom_, kPoolCCScreenName, kPoolCCSaveTitle);
    if (save.Refused() || !SaveThroughOtherScreens(this, openedFrom_.data(), target_)) return;
  }
  dirty_ = false;
  // Hidden, not unloaded, so the unload question does not arise here.
  Hide();
  ShowIpicMenuFromInput();
}

// The leaving mark is not set here, so unsaved entries bring up the question during the unload.
void frmPoolCC::Exit_Click() { Forms::Unload(this); }

// The grid's own cut, as Ctrl+X cuts: each cell emptied by its column's rule (the edited
// event marks the sheet changed).
void frmPoolCC::Cut_Click() { F1Book1->Cut(); }

void frmPoolCC::Copy_Click() { Book().CopyToClipboard(); }

// The grid's own paste, as Ctrl+V pastes (the edited event marks the sheet changed).
void frmPoolCC::Paste_Click() { F1Book1->Paste(); }

void frmPoolCC::HelpFile_Click() { ShowHelp(); }

void frmPoolCC::PageSetup_Click() { RunPageSetupDialog(Book(), this); }

void frmPoolCC::F1Book1_Edited() {
  // Any edit marks the sheet changed; old and new values are not compared, so retyping the same
  // number counts too.
  PoolCCCellEdited(Book());
  dirty_ = true;
}

// Starts at row 5, column 2, leaving out the rows above and the column before. The far corner is
// read afresh at each recalculation, so it follows the sheet's current size.
void frmPoolCC::F1Book1_EndRecalc() { Book().RangeCommandC(5, 2, Book().MaxRow(), Book().MaxCol(), true); }

}  // namespace tw
