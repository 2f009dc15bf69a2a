/*
 * Builds the pool number screen and joins its buttons, menus and grid to the pool number steps,
 * which do the loading, the saving and the question on leaving. Form_Load fills the grid and keeps
 * two results for later: loadEnd_, handed to each pool number save and leaving question, and
 * loadedFrom_, the company stamp those writes are checked against. Save, Save File and a save
 * chosen while leaving go through WriteThroughOtherScreens. leaving_ is set once leaving is
 * settled, so that the unload which follows asks nothing again.
 */
#include "ipic/menu/frmIpicPoolNo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/files/company_stamp.h"
#include "core/files/ipic_info.h"
#include "core/files/look_only.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/input_ui.h"
#include "ipic/menu/frmIpicMenu.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/grid/view/grid_dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/print/printing.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/show_help.h"

namespace tw {

// The pool numbers screen as its refused save names it.
constexpr const char* kPoolNumbersScreenName = "The pool numbers screen";

frmIpicPoolNo::frmIpicPoolNo() {
  setObjectName(QStringLiteral("frmIpicPoolNo"));
  SetWindowState(WindowState::Maximized);
  SetInputBackColour(this);
  SetCaption("IPIC Pool Number Maintenance");

  Command1 = MakeInputButton(this, "Command1", "Exit and Save");
  Command2 = MakeInputButton(this, "Command2", "Exit and Don't Save");
  Label1 = new QLabel(QStringLiteral("Label1"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(QStringLiteral("Label2"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  for (QLabel* label : {Label1, Label2}) {
    // QLabel guesses the format by default and would show a text that looks like HTML as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  }
  auto* bar = new QVBoxLayout();
  bar->addLayout(CentredButtonRow({Command1, Command2}));
  bar->addWidget(Label1);
  bar->addWidget(Label2);
  F1Book1 = LayOutBarAndGrid(this, bar);

  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));

  QMenu* file = AddMenu("&File");
  AddMenuEntry(file, "&Save File", [this] { Save_File_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S))
      ->setObjectName(QStringLiteral("Save_File"));
  AddPrintMenu(file, [this] { PrintSel_Click(); }, [this] { PageSetup_Click(); });
  AddMenuEntry(file, "E&xit", [this] { Exit_Click(); })->setObjectName(QStringLiteral("Exit"));
  AddClipboardEntries(AddMenu("&Edit"), [this] { Cut_Click(); }, [this] { Copy_Click(); }, [this] { Paste_Click(); });
  AddMenuBarCommand(this, "Save IPIC Pool Number Maint as &Excel File", [this] { SaveasExcelFile_Click(); })
      ->setObjectName(QStringLiteral("SaveasExcelFile"));
  AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); })->setObjectName(QStringLiteral("HelpFile"));

  GridEvents& events = F1Book1->Book().Events();
  // Turning to another sheet and editing a cell run the same handler, which only sets whether
  // Label2 shows.
  events.sheet_changed = [this] { RunEventHandler([this] { F1Book1_SheetChanged(); }); };
  events.edited = [this] { RunEventHandler([this] { F1Book1_SheetChanged(); }); };
  // A check answers true to let the entry in, hence the negation. A paste is judged once as a
  // whole, not cell by cell.
  F1Book1->SetEntryCheck([](Long, Long, const String&) { return !RefusedAsReadOnly(kEntryRefusedTitle); });
  F1Book1->SetPasteCheck([](const std::vector<GridEntry>&) { return !RefusedAsReadOnly(kEntryRefusedTitle); });
}

WorkbookGrid& frmIpicPoolNo::Book() { return F1Book1->Book(); }

void frmIpicPoolNo::Form_Load() {
  SetMainWindowCaption(kPoolNumberMainCaption);
  SetCaption("");
  ShowReadOnlyNotice(this);
  // The order matters: the stamp is taken and `read` is set up before the workbook is built, and
  // TakeFilesAsRead joins them afterwards. A stamp taken after the build could describe a company
  // other than the one the grid was filled from.
  loadedFrom_ = TakeCompanyStamp({IpicInfoFilePath()});
  const FileVersionsSeen read;
  const PoolNumberLoad load = BuildPoolNumberWorkbook(Book());
  TakeFilesAsRead(loadedFrom_, read);
  loadEnd_ = load.end;
  SetMainWindowCaption(load.mainCaption);
  if (load.end != PoolNumberLoadEnd::Built) return;  // the design captions stay
  Command1->setText(QStringLiteral("Save"));
  Command2->setText(QStringLiteral("Exit"));
  Label1->setText(ToQString(kPoolNumberLabel1));
  Label2->setText(ToQString(kPoolNumberLabel2));
  // At load the label goes by CpiInUse; from the next sheet change or edit on it goes by the
  // sheet's name.
  Label2->setVisible(g.CpiInUse != 0);
  // Hidden but still needed: the Exit menu entry runs Command2_Click.
  Command2->hide();
}

void frmIpicPoolNo::CloseToIpicMenu() {
  // Set before the unload, so that Form_Unload returns at once: it neither asks again nor shows
  // the menu a second time.
  leaving_ = true;
  Forms::Unload(this);
  ShowIpicMenuAgain();
}

String frmIpicPoolNo::LeavingName() const { return "the pool numbers screen"; }

// `write` is not started when the first company check refuses. False stands for a refusal and for
// a failed write alike, and the callers then keep the screen open.
bool frmIpicPoolNo::WriteThroughOtherScreens(const String& road, const std::function<bool()>& write) {
  // Refused when the company changed since the load (the save's words shown), then again
  // under the lock as the write takes it.
  const CompanySave save(loadedFrom_, kPoolNumbersScreenName, kNotSavedPoolNumbersTitle);
  return !save.Refused() && WriteCompanyFilesBy(road, kNotSavedPoolNumbersTitle, {this, Forms::Find<frmIpicMenu>()},
                                                write, NoteCompanyChange);
}

bool frmIpicPoolNo::AskToBeLeft() {
  return leaving_ || MayLeavePoolNumbers(Book(), loadEnd_, [this](const String& road, const std::function<bool()>& write) {
           return WriteThroughOtherScreens(road, write);
         });
}

// Setting cancel to 1 keeps the screen and its entries. When leaving is agreed this method shows
// the menu itself, since CloseToIpicMenu has not run on this path.
void frmIpicPoolNo::Form_Unload(Integer& cancel) {
  if (leaving_) return;
  if (!LeaveAgreed()) {
    cancel = 1;
    return;
  }
  leaving_ = true;
  ShowIpicMenuAgain();
}

void frmIpicPoolNo::Command1_Click() {
  // While the company can only be looked at, nothing changed leaves without a word.
  const ReadOnlySave readOnly = SaveWhileReadOnly(Book().Modified(), kNotSavedPoolNumbersTitle);
  if (readOnly == ReadOnlySave::Refused) return;
  // A refused cell or a failed write has been reported; the screen stays with the entries.
  if (readOnly == ReadOnlySave::Allowed && !SaveAsLoaded(true)) return;
  // Reached after a successful save, or without any save when readOnly is neither Refused nor
  // Allowed.
  CloseToIpicMenu();
}

void frmIpicPoolNo::Command2_Click() {
  // Cancel, or a save that failed: the entries stay.
  if (!MayLeavePoolNumbers(Book(), loadEnd_, [this](const String& road, const std::function<bool()>& write) {
        return WriteThroughOtherScreens(road, write);
      }))
    return;
  CloseToIpicMenu();
}
void frmIpicPoolNo::Exit_Click() { Command2_Click(); }

// Saves with derive false, where the Save button passes true, and the screen stays open whatever
// the result.
void frmIpicPoolNo::Save_File_Click() { (void)SaveAsLoaded(false); }

// SavePoolNumbers runs inside the callback, so the grid is not written until the company checks
// have passed.
bool frmIpicPoolNo::SaveAsLoaded(bool derive) {
  return WriteThroughOtherScreens(kPoolNumbersSaveWords, [this, derive] { return SavePoolNumbers(Book(), loadEnd_, derive); });
}

void frmIpicPoolNo::SaveasExcelFile_Click() { (void)SavePoolNumbersAsExcel(Book(), FileDialog1); }

void frmIpicPoolNo::PrintSel_Click() {
  try {
    SetupPoolNumberPrint(Book());
    PrintWorkbook(Book(), true, false);  // a cancelled print dialog prints nothing, silently
  } catch (const BasicError& e) {
    LogTrace(" frmIpicPoolNo print: " + e.Description());
    MsgBox("The pool numbers could not be printed: " + e.Description() + ".", vbOKOnly + vbExclamation,
           "IPIC POOL NUMBERS NOT PRINTED");
  }
  // Reached after a print, a cancelled dialog and a reported error alike, so the focus returns to
  // the workbook each time.
  Book().SetFocus();
}

void frmIpicPoolNo::PageSetup_Click() { RunPageSetupDialog(Book(), this); }

// The grid's own cut, as Ctrl+X cuts: each cell emptied by its column's rule.
void frmIpicPoolNo::Cut_Click() { F1Book1->Cut(); }
void frmIpicPoolNo::Copy_Click() { Book().CopyToClipboard(); }
// The grid's own paste, as Ctrl+V pastes: each cell judged by its column's rule.
void frmIpicPoolNo::Paste_Click() { F1Book1->Paste(); }

void frmIpicPoolNo::HelpFile_Click() { ShowHelp(); }

// The whole name must match: on "Old(Pre 1998) CPI" the label is hidden.
void frmIpicPoolNo::F1Book1_SheetChanged() { Label2->setVisible(Book().SheetName(Book().Sheet()) == "CPI"); }

// The result may be null when no screen was shown; the focus is then left alone and the caller
// gets the null.
frmIpicPoolNo* ShowIpicPoolNumbers() {
  frmIpicPoolNo* screen = Forms::Show<frmIpicPoolNo>();
  if (screen != nullptr) {
    screen->Book().SetFocus();
    screen->Grid()->setFocus();
  }
  return screen;
}

}  // namespace tw
