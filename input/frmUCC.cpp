#include "input/frmUCC.h"

#include "core/files/company_stamp.h"
#include "core/files/look_only.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/input_screens.h"
#include "input/input_ui.h"
#include "input/logic/ucc_sheet.h"
#include "platform/basic/dialogs.h"
#include "platform/grid/view/grid_dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/events.h"
#include "platform/ui/forms.h"
#include "platform/ui/show_help.h"

namespace tw {

namespace {
constexpr const char* kUccSaveTitle = "UNICAP RATES NOT SAVED";
constexpr const char* kUccScreenName = "The UNICAP rates screen";
}  // namespace

String frmUCC::LeavingName() const { return "the UNICAP rates screen"; }

frmUCC::frmUCC() {
  setObjectName(QStringLiteral("frmUCC"));
  SetCaption("UCC Form");
  SetWindowState(WindowState::Maximized);
  SetInputBackColour(this);

  Command3 = MakeInputButton(this, "Command3", "Print");
  Command1 = MakeInputButton(this, "Command1", "Exit and Save");
  Command2 = MakeInputButton(this, "Command2", "Exit and Don't Save");
  F1Book1 = LayOutBarAndGrid(this, CentredButtonRow({Command3, Command1, Command2}));

  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));

  QMenu* file = AddMenu("&File");
  AddMenuEntry(file, "&Save File", [this] { Save_File_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
  AddPrintMenu(file, [this] { Command3_Click(); }, [this] { PageSetup_Click(); });
  AddMenuEntry(file, "E&xit", [this] { Command1_Click(); });
  AddClipboardEntries(AddMenu("&Edit"), [this] { Cut_Click(); }, [this] { Copy_Click(); }, [this] { Paste_Click(); });
  AddMenuBarCommand(this, "&Insert", [this] { Insert_Click(); })->setObjectName(QStringLiteral("Insert"));
  QMenu* del = AddMenu("&Delete");
  AddMenuEntry(del, "Delete &Column", [this] { Delete_Column_Click(); });
  AddMenuEntry(del, "Delete Row", [this] { Delete_Row_Click(); });
  AddMenuBarCommand(this, "Save UCC Report as &Excel File", [] {})->setEnabled(false);
  AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); });

  F1Book1->Book().Events().edited = [this] { RunEventHandler([this] { F1Book1_Edited(); }); };
  // The cell keeps the number the rate's rule read, typed or pasted.
  TakeEntriesBySheetRule(
      F1Book1, [this](Long row, Long col, const String& entry) { return ReadUccRateEntry(Book(), row, col, entry); },
      this);
}

WorkbookGrid& frmUCC::Book() { return F1Book1->Book(); }

QPushButton* frmUCC::Button(int n) const {
  return n == 1 ? Command1 : n == 2 ? Command2 : n == 3 ? Command3 : nullptr;
}

void frmUCC::Form_Load() {
  LogTrace(" ........................ frmUCC entry..................... ");
  SetMainWindowCaption("UCC INPUT");
  SetCaption("");
  ShowReadOnlyNotice(this);
  loadedFrom_ = TakeCompanyStamp({UccRatesPath()});
  {
    const FileVersionsSeen read;
    OpenUccSheet(Book(), fpSpread1);
    TakeFilesAsRead(loadedFrom_, read);
  }
  SetCaption("UNICAP RATES SCREEN FOR " + g.CompanyName);
  Book().ClearPendingRecalc();
  Book().SetModified(false);
  dirty_ = false;
}

bool frmUCC::MayDropChanges() {
  if (!dirty_ || leaving_) return true;
  return ConfirmExitWithoutSaving("The UNICAP rates screen holds rates not saved in " + UccRatesPath() + ".");
}

bool frmUCC::AskToBeLeft() { return MayDropChanges(); }

bool frmUCC::LoadedBeforeAChange() const { return !CompanyChangedSince(loadedFrom_).empty(); }

void frmUCC::Form_Unload(Integer& cancel) {
  if (!LeaveAgreed()) cancel = 1;
}

void frmUCC::Command1_Click() {
  const ReadOnlySave readOnly = SaveWhileReadOnly(dirty_, kUccSaveTitle);
  if (readOnly == ReadOnlySave::Unneeded) {
    leaving_ = true;
    Forms::Unload(this);
  }
  if (readOnly != ReadOnlySave::Allowed) return;
  const CompanySave save(loadedFrom_, kUccScreenName, kUccSaveTitle);
  if (save.Refused()) return;
  // The save changes what every other screen of the company was loaded from: they go first.
  UccSaveStatus saved = UccSaveStatus::kFailed;
  WriteCompanyFilesBy(
      kUnicapRatesSaveWords, kUccSaveTitle, {this},
      [&] {
        saved = SaveUccRatesWorkbook(Book(), fpSpread1);
        return saved == UccSaveStatus::kSaved;
      },
      NoteCompanyChange);
  switch (saved) {
    case UccSaveStatus::kDeclinedBlank:
      Hide();
      return;
    case UccSaveStatus::kFailed:
      F1Book1->setFocus();
      return;
    case UccSaveStatus::kSaved:
      break;
  }
  dirty_ = false;
  RefreshUnicapButtonsFromInput();
  leaving_ = true;
  Forms::Unload(this);
}

void frmUCC::Command2_Click() {
  if (!MayDropChanges()) return;
  leaving_ = true;
  Forms::Unload(this);
}

void frmUCC::Command3_Click() {
  PrintInputSheet(Book(), SetupUccPrint, "frmUCC");
  F1Book1->setFocus();
}

void frmUCC::Save_File_Click() {
  if (RefusedAsReadOnly(kUccSaveTitle)) return;
  const CompanySave save(loadedFrom_, kUccScreenName, kUccSaveTitle);
  if (save.Refused()) return;
  if (!WriteCompanyFilesBy(kUnicapRatesSaveWords, kUccSaveTitle, {this}, [&] { return SaveUccSheetAsShown(Book()); },
                           NoteCompanyChange))
    return;
  dirty_ = false;
  Hide();
}

// The grid's own cut, as Ctrl+X cuts: each cell emptied by its column's rule (the edited
// event marks the sheet changed).
void frmUCC::Cut_Click() { F1Book1->Cut(); }

void frmUCC::Copy_Click() { Book().CopyToClipboard(); }

// The grid's own paste, as Ctrl+V pastes (the edited event marks the sheet changed).
void frmUCC::Paste_Click() { F1Book1->Paste(); }

// A pool's rates are found by the heading over its column: no column moves. The rates of the
// columns selected are cleared after a question that names their pools and periods.
void frmUCC::Delete_Column_Click() { DeleteSelectedLines(kShiftColumns); }

// A period's rates are found by its row: no row moves. The rates of the periods selected are
// cleared after a question that names them.
void frmUCC::Delete_Row_Click() { DeleteSelectedLines(kShiftRows); }

void frmUCC::DeleteSelectedLines(int shift) {
  if (RefusedAsReadOnly(kEntryRefusedTitle)) return;
  const bool columns = shift == kShiftColumns;
  const UccDeletion plan = columns ? PlanUccColumnDeletion(Book()) : PlanUccRowDeletion(Book());
  if (!plan.refusal.empty()) {
    MsgBox(plan.refusal, vbOKOnly + vbExclamation, kGridEntryRefusedTitle);
    return;
  }
  if (plan.question.empty()) return;
  if (MsgBox(plan.question, vbYesNo + vbQuestion + vbDefaultButton2, columns ? kUccDeleteColumnTitle : kUccDeleteRowTitle) !=
      vbYes)
    return;
  ClearUccRates(Book(), plan);
  dirty_ = true;
}

void frmUCC::HelpFile_Click() { ShowHelp(); }

void frmUCC::PageSetup_Click() { RunPageSetupDialog(Book(), this); }

// The insert dialog, refusing an insert that would move a period's rates to another period
// or a rate to another pool (the rates are found by row and column).
void frmUCC::Insert_Click() {
  if (RefusedAsReadOnly(kEntryRefusedTitle)) return;
  const InsertCheck check = [](const WorkbookGrid& grid, const InsertBlock& b) {
    return UccInsertRefusal(grid, b.row1, b.col1, b.row2, b.col2, b.shift);
  };
  if (RunInsertCellsDialog(Book(), this, check)) dirty_ = true;
}

void frmUCC::F1Book1_Edited() { dirty_ = true; }

}  // namespace tw
