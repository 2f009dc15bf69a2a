/*
 * Keeps lists of company folders, one per sheet of a workbook, checks the sheet shown against the
 * disk and starts a consolidated report from it. Loading reads the list workbook that was found or
 * lays out an empty one; after that, edits and sheet changes arrive through the grid's events and
 * end in RecalcSS, which validates. The shared g.DataModified steers this: -1 while the screen
 * itself writes, so that its own events start nothing, 0 after loading, and 1 once the user has
 * changed something. SaveList and the exit question read the same flag. Run validates once more
 * and saves before it unloads this screen and the tree and shows the periods.
 */
#include "reports/report18/frmConslist.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "core/files/look_only.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/fs/path.h"
#include "platform/gridio/workbook_io.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/show_help.h"
#include "reports/report16/report_form_frame.h"
#include "reports/report18/frm18SYr.h"
#include "reports/report18/frm18sl.h"
#include "reports/report18/logic/consolidation_list.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "shell/screens/dir_list_box.h"

namespace tw {

namespace {

constexpr const char* kTitle = "LIST OF COMPANIES TO INCLUDE FOR CONSOLIDATED REPORTS";

QPushButton* NamedButton(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

// Builds the screen in code and wires it last, so that no handler can run before the widgets it
// uses exist. Menu entries and buttons share their methods: Print in the menu is Command7_Click,
// and Exit in the menu is Command2_Click, the way out without saving.
frmConslist::frmConslist() {
  setObjectName(QStringLiteral("frmConslist"));
  SetWindowState(WindowState::Maximized);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  F1Book1 = new GridView(this);
  F1Book1->setObjectName(QStringLiteral("F1Book1"));
  F1Book1->SetBook(&book_);
  // A company folder typed or pasted into column A is kept as typed ("0110" stays "0110");
  // the names and periods beside it are the list's own and take no entry.
  book_.SetColumnRule(1, GridTextRule(), this);
  outer->addWidget(F1Book1, 1);
  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  outer->addWidget(Label3);

  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::StyledPanel);
  auto* frame = new QVBoxLayout(Frame1);
  frame->addWidget(new QLabel(QStringLiteral("Drive and Directories"), Frame1));
  frame->addWidget(new QLabel(QStringLiteral("Directories:"), Frame1));
  Dir1 = new DirListBox(Frame1);
  Dir1->setObjectName(QStringLiteral("Dir1"));
  frame->addWidget(Dir1, 1);
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  frame->addWidget(Text1);
  auto* frameButtons = new QHBoxLayout;
  Command4 = NamedButton(Frame1, "Command4", "Add This Path");
  Command6 = NamedButton(Frame1, "Command6", "Cancel");
  frameButtons->addWidget(Command4);
  frameButtons->addWidget(Command6);
  frame->addLayout(frameButtons);
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setReadOnly(true);
  outer->addWidget(Frame1);
  outer->addWidget(Text2);

  auto* buttons = new QHBoxLayout;
  Command5 = NamedButton(this, "Command5", "Run Consolidated Report 18 Using this List");
  Command3 = NamedButton(this, "Command3", "Browse");
  Command7 = NamedButton(this, "Command7", "Print List");
  Command1 = NamedButton(this, "Command1", "Exit and Save");
  Command2 = NamedButton(this, "Command2", "Exit Without Saving");
  for (QPushButton* b : {Command5, Command3, Command7, Command1, Command2}) buttons->addWidget(b);
  buttons->addStretch();
  outer->addLayout(buttons);

  QMenu* file = AddMenu("&File");
  AddMenuEntry(file, "&Save File", [this] { Save_File_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
  AddMenuEntry(file, "&Print", [this] { Command7_Click(); });
  AddMenuEntry(file, "E&xit", [this] { Command2_Click(); });
  QMenu* edit = AddMenu("&Edit");
  AddMenuEntry(edit, "Cu&t", [this] { Cut_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
  AddMenuEntry(edit, "&Copy", [this] { Copy_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
  AddMenuEntry(edit, "&Paste", [this] { Paste_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
  AddMenuEntry(edit, "Insert &Row", [this] { InsertRow_Click(); });
  AddMenuEntry(edit, "Insert &Sheet", [this] { InsertSheet_Click(); });
  AddMenuEntry(edit, "Delete &Row", [this] { Delete_Row_Click(); });
  AddMenuEntry(edit, "Delete &Sheet", [this] { DeleteSheet_Click(); });
  QMenu* excel = AddMenu("Save Consolidated List as &Excel File");
  AddMenuEntry(excel, "Save Consolidated List as Excel File", [this] { saveasexcelfile_Click(); },
               QKeySequence(Qt::CTRL | Qt::Key_E));
  AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); });

  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  connect(Command4, &QPushButton::clicked, this, Guarded([this] { Command4_Click(); }));
  connect(Command5, &QPushButton::clicked, this, Guarded([this] { Command5_Click(); }));
  connect(Command6, &QPushButton::clicked, this, Guarded([this] { Command6_Click(); }));
  connect(Command7, &QPushButton::clicked, this, Guarded([this] { Command7_Click(); }));
  // Text1 only mirrors the folder list here. Command4_Click reads Dir1 itself, so the row it adds
  // comes from the folder list and not from the text box.
  Dir1->OnChange([this] {
    Text1->setText(ToQString(Dir1->Path()));
    DataPath();
  });
  Dir1->OnKeyPress([this](int) {
    Text1->setText(ToQString(Dir1->Path()));
    DataPath();
  });
  book_.Events().end_recalc = [this] { ContentChanged(); };
  book_.Events().sheet_changed = [this] { SheetChanged(); };
}

// The handlers capture this screen, and book_ is a member, so it is destroyed before the base
// class deletes the child widgets. The view F1Book1 therefore outlives the book for a moment and
// must let go of it here.
frmConslist::~frmConslist() {
  book_.Events().end_recalc = nullptr;
  book_.Events().sheet_changed = nullptr;
  if (F1Book1) F1Book1->SetBook(nullptr);
}

// Runs with g.DataModified at -1 from before the read until the last steps, so that reading,
// laying out and validating are not taken for the user's edits. Setting it to 0 earlier would let
// those writes mark an untouched list as changed.
void frmConslist::Form_Load() {
  SetMainWindowCaption(kTitle);
  SetCaption(String());
  g.DataModified = -1;
  const String found = FindConsolidationListFile();
  bool fresh = true;
  if (!found.empty()) {
    // Set before the read, so it names the file even when reading fails. SaveList then still asks
    // before an unreadable list is overwritten by the new, empty one.
    g.ConsolidationListPath = found;
    try {
      Integer type = 0;
      ReadWorkbook(book_, found, type);
      g.ReadFileType = type;
      fresh = false;
    } catch (const NoDialogServiceError&) {
      throw;
    } catch (const BasicError& e) {
      String detail = e.Description();
      // A workbook error carries its own detail text; for other errors the cast gives null and the
      // plain description stands.
      if (const auto* w = dynamic_cast<const WorkbookFileError*>(&e)) detail = w->Detail();
      LogTrace(" frmConslist: " + found + " cannot be read: " + detail);
      MsgBox("The list of company folders " + found + " cannot be read:" + g.CrLf + detail + g.CrLf + g.CrLf +
                 "A new, empty list is shown. The file stays as it is unless you save this list over it.",
             vbOKOnly + vbExclamation, kTitle);
    }
  }
  // Reached both when no list was found and when reading one failed. Going back to one sheet
  // clears away further sheets a broken read may have left.
  if (fresh) {
    book_.SetNumSheets(1);
    book_.SetSheet(1);
    g.LastActiveSheet = 1;
    FormatConsolListSheet(book_, true);
  } else {
    book_.SetSheet(1);
    g.LastActiveSheet = 1;
    FormatConsolListSheet(book_, false);
  }
  book_.SetModified(false);
  ShowPickers(false);
  // An empty target means there is no folder to save the list in. The label then says so instead
  // of giving the help text, and SaveList refuses with the same message.
  const String target = ConsolidationListSaveTarget();
  Label3->setText(
      ToQString(target.empty() ? ConsolListNoFolderMessage() : ConsolListHelpText(target, ConsolListDataFolder())));
  // The button is built with the Report 18 text; the report this selection was opened for decides
  // what it says.
  Command5->setText(g.ConsolidatedReport19 != 0 ? QStringLiteral("Run Consolidated Report 19 Using this List")
                                                 : QStringLiteral("Run Consolidated Report 18 Using this List"));
  // The validation writes to the sheet, so the modified mark has to be cleared again after it, and
  // only then is g.DataModified released to 0.
  RecalcSS();
  book_.SetModified(false);
  g.DataModified = 0;
  F1Book1->Sync();
}

// Validates the sheet shown and puts g.DataModified back as it was: a call from ContentChanged
// goes 1, -1, 1, while the call in Form_Load stays at -1 throughout. The message about rows beyond
// the limit comes after the flag is back. Command5_Click passes false because it puts its own
// question about rows left out.
ConsolListCheck frmConslist::RecalcSS(bool tellBeyond) {
  const int dataModified = g.DataModified;
  g.DataModified = -1;  // the validation's own writes start no validation
  const ConsolListCheck check = ValidateConsolList(book_, ConsolListDataFolder());
  // The validation's writes are the screen's own: they change nothing the user did, so the
  // grid's end-of-recalculation event is not to follow them (it would mark an untouched
  // list as changed).
  book_.ClearPendingRecalc();
  g.DataModified = static_cast<Integer>(dataModified);
  if (tellBeyond && check.beyond > 0) MsgBox(ConsolListBeyondMessage(check.beyond), vbOKOnly + vbExclamation, kTitle);
  return check;
}

// The flag is set to 1 before RecalcSS, because RecalcSS restores the value it finds. At -1 the
// change is the screen's own and is ignored.
void frmConslist::ContentChanged() {
  if (g.DataModified == -1) return;
  g.DataModified = 1;
  RecalcSS();
  book_.SetModified(false);
}

// Acts only when the sheet number differs from g.LastActiveSheet. Going from sheet 1 to sheet 2
// lays out and validates sheet 2 and counts as a change to the list; the 2 is then recorded, so a
// repeated event does nothing more. While the flag is -1 only the number is recorded.
void frmConslist::SheetChanged() {
  if (book_.Sheet() != g.LastActiveSheet && g.DataModified != -1) {
    g.DataModified = -1;
    // A sheet shown for the first time is given the list's layout; one with rows already
    // keeps them (never shrunk).
    FormatConsolListSheet(book_, book_.LastUsedRow() == 0);
    g.DataModified = 1;
    RecalcSS();
  }
  g.LastActiveSheet = static_cast<Integer>(book_.Sheet());
}

void frmConslist::DataPath() {
  Text2->setText(ToQString(ConsolListFolderVerdict(Dir1->Path())));
  if (Dir1->isVisible()) Dir1->setFocus();
}

// Text2 is a child of the screen and not of Frame1, so hiding the frame would leave it showing; it
// is switched separately.
void frmConslist::ShowPickers(bool on) {
  Frame1->setVisible(on);
  Frame1->setEnabled(on);
  Text2->setVisible(on);
  Text2->setEnabled(on);
}

// Starts from g.HoldSysInfoData and falls back to the current directory when that folder cannot be
// set. The pickers are shown before DataPath runs, since DataPath gives the folder list the focus
// only while it is visible.
void frmConslist::Command3_Click() {
  if (!Dir1->SetPath(g.HoldSysInfoData)) Dir1->SetPath(CurrentDirectory());
  ShowPickers(true);
  Text1->setText(ToQString(Dir1->Path()));
  DataPath();
  Dir1->setFocus();
}

// The folder goes into column 1 of the active row whatever the active column: with cell (5, 3)
// active it is written to (5, 1), replacing what was there. Without an active row it goes to row
// 1.
void frmConslist::Command4_Click() {
  Long row = 0;
  Long col = 0;
  book_.ReadActiveCell(row, col);
  if (row < 1) row = 1;
  book_.SetTextRC(row, 1, Dir1->Path());
  Text1->setText(ToQString(Dir1->Path()));
  ContentChanged();
  book_.SetFocus();
}

void frmConslist::Command6_Click() { ShowPickers(false); }

// With nothing changed it returns true without writing, so callers may go on. A false result means
// they must stay on the screen, because the changes are not on disk.
bool frmConslist::SaveList(bool ask) {
  if (g.DataModified == 0) return true;
  const String target = ConsolidationListSaveTarget();
  if (target.empty()) {
    LogTrace(" frmConslist: " + ConsolListNoFolderMessage());
    MsgBox(ConsolListNoFolderMessage(), vbOKOnly + vbExclamation, kTitle);
    return false;
  }
  // Asked too when the list goes to a file that is there and is neither the one read nor one
  // this screen saved (the list read could not be looked for, and another folder's list is
  // the target).
  const bool overAnother = !SamePath(target, savedTo_) && FileMayExist(target);
  // Example: no list was found at loading and the target does not exist, so the first save asks
  // nothing; the second finds the file but savedTo_ equals the target, so it asks nothing either.
  // If a list was found and its file still exists, each save with `ask` puts the question.
  if (ask && ((!g.ConsolidationListPath.empty() && FileExists(g.ConsolidationListPath)) || overAnother)) {
    const int answer = MsgBox("OVERWRITE EXISTING FILE?", vbYesNo,
                              "Clicking on Yes will overwrite existing file containing path list. Click Yes to save file.");
    if (answer != vbYes) return false;
  }
  try {
    const Integer type = g.SaveFileType == kWorkbookTypeExcel5 ? kWorkbookTypeExcel5 : kWorkbookTypeDefault;
    const String written = WriteWorkbook(book_, target, type);
    // Recorded only once the write has returned, so a failed save does not make the target count
    // as this screen's own file.
    savedTo_ = target;
    LogTrace(" frmConslist: list saved to " + written);
    return true;
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const BasicError& e) {
    LogTrace(" frmConslist: saving " + target + " failed: " + e.Description());
    MsgBox("The list of company folders could not be saved to " + target + ":" + g.CrLf + e.Description(),
           vbOKOnly + vbExclamation, kTitle);
    return false;
  }
}

// Nothing of this object is used after the unload. If the tree screen is not loaded, no screen is
// shown in its place.
void frmConslist::CloseToTree() {
  Forms::Unload(this);
  if (frm18sl* tree = Forms::Find<frm18sl>()) {
    tree->SetWindowState(WindowState::Maximized);
    tree->Show();
  }
}

void frmConslist::Command1_Click() {
  if (!SaveList(true)) return;
  CloseToTree();
}

void frmConslist::Save_File_Click() { (void)SaveList(true); }

void frmConslist::Form_CloseBox() { Command2_Click(); }

// Also serves the window's close box and the menu's Exit. No is the default button, so pressing
// Enter at the question keeps the screen and the changes.
void frmConslist::Command2_Click() {
  if (g.DataModified != 0) {
    const int answer = MsgBox("Are you sure you want to Exit without saving file?", vbYesNo + vbDefaultButton2,
                              "Exit without saving file");
    if (answer != vbYes) return;
  }
  CloseToTree();
}

void frmConslist::Command5_Click() {
  if (ConsolListCount() == 0) {
    MsgBox("No paths were listed in selected sheet. Click OK to continue.", vbOKOnly,
           "NO PATHS LISTED IN SHEET SELECTED");
    CloseToTree();
    return;
  }
  // Rows that name no company are not dropped without a word.
  const String leftOut = ConsolListLeftOutMessage(RecalcSS(false));
  // An empty text means no row was left out and no question is needed. Any answer but OK keeps the
  // list open for correction.
  if (!leftOut.empty() && MsgBox(leftOut, vbOKCancel + vbExclamation, kTitle) != vbOK) return;
  // Saved without the overwrite question, but a failed save still stops the run. This has to come
  // before the unload, which closes the screen holding the list.
  if (!SaveList(false)) return;
  Forms::Unload(this);
  Forms::Unload<frm18sl>();
  ShowConsolidationPeriods();
}

void frmConslist::Command7_Click() {
  PrepareConsolListPrint(book_);
  ReportFormFrame::PrintGrid(book_, true, false, kTitle);
  book_.SetFocus();
}

// The grid's rules may refuse the insertion; the reason is then shown and the list is not marked
// as changed. Delete_Row_Click works the same way.
void frmConslist::InsertRow_Click() {
  Long row = 0;
  Long col = 0;
  book_.ReadActiveCell(row, col);
  if (row < 1) row = 1;
  if (!book_.InsertCellsByRules(row, -1, row, -1, kShiftRows)) {
    MsgBox(book_.RefusedEntry(), vbOKOnly + vbExclamation, kGridEntryRefusedTitle);
    return;
  }
  ContentChanged();
}

// The new sheet follows the one shown: from sheet 2 it becomes sheet 3 and is selected. Its layout
// is left to SheetChanged, which formats a sheet without rows as new.
void frmConslist::InsertSheet_Click() {
  const Long after = book_.Sheet() + 1;
  book_.AddSheets(after, 1);
  book_.UserSelectSheet(after);
  F1Book1->Sync();
}

void frmConslist::Delete_Row_Click() {
  if (!book_.RemoveSelectedLinesByRules(kShiftRows)) {
    MsgBox(book_.RefusedEntry(), vbOKOnly + vbExclamation, kGridEntryRefusedTitle);
    return;
  }
  ContentChanged();
}

void frmConslist::DeleteSheet_Click() {
  if (book_.NumSheets() <= 1) return;  // a list workbook keeps one sheet at least
  book_.RemoveSheets(book_.Sheet(), 1);
  // Forces SheetChanged to see a difference. Deleting sheet 2 of 3 can leave another sheet shown
  // under the same number 2, and comparing 2 with 2 would skip its layout and validation.
  g.LastActiveSheet = -1;
  SheetChanged();
  F1Book1->Sync();
}

// Exports a copy only: g.DataModified and savedTo_ stay as they are, so the list itself still
// counts as unsaved. Refusals and failures are held in strings and told after the current
// directory has been put back.
void frmConslist::saveasexcelfile_Click() {
  const String folder = CurrentDirectory();
  String failure;
  String refused;
  try {
    FileDialog1.InitialDir = g.DiskDriveDefault;
    FileDialog1.DlgTitle = "Save Consolidated List To Excel";
    FileDialog1.Filter = kExcelSaveFilter;
    FileDialog1.FileName = g.ReportFilePrefix + "ConsolidatedList.xls";
    StartSaveOutsideLookOnlyCompany(FileDialog1.InitialDir, FileDialog1.FileName);
    FileDialog1.SetAction(2);
    // A company that can only be looked at keeps its folder as it is.
    refused = LookOnlyCompanyFolderRefusal(FileDialog1.FileName, "The list");
    if (refused.empty()) {
      const Integer type = g.SaveFileType == kWorkbookTypeExcel5 ? kWorkbookTypeExcel5 : kWorkbookTypeDefault;
      WriteWorkbook(book_, FileDialog1.FileName, type);
      RememberSaveDialogFolder(FileDialog1.FileName);
    }
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const BasicError& e) {
    // Cancelling the dialog arrives as an error too; it leaves `failure` empty, so nothing is
    // reported.
    if (e.Number() != kErrCancel) failure = e.Description();
  }
  try {
    // A directory that cannot be restored is passed over, so that the outcome of the save is still
    // told.
    if (!folder.empty()) SetCurrentDirectory(folder);
  } catch (const BasicError&) {
  }
  if (!refused.empty()) {
    MsgBox(refused, vbOKOnly + vbExclamation, kTitle);
  } else if (!failure.empty()) {
    LogTrace(" frmConslist: Save as Excel failed: " + failure);
    MsgBox("The list could not be saved as a workbook:" + g.CrLf + failure, vbOKOnly + vbExclamation, kTitle);
  }
}

void frmConslist::Cut_Click() {
  F1Book1->Cut();
  book_.SetFocus();
}
void frmConslist::Copy_Click() {
  book_.CopyToClipboard();
  book_.SetFocus();
}
// The grid's own paste, as Ctrl+V pastes: each cell judged by its column's rule.
void frmConslist::Paste_Click() {
  F1Book1->Paste();
  book_.SetFocus();
}
void frmConslist::HelpFile_Click() { ShowHelp(); }

}  // namespace tw
