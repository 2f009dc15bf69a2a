#include "input/frmUCC.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/input_screens.h"
#include "input/input_ui.h"
#include "input/logic/ucc_sheet.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/grid/view/grid_view.h"
#include "platform/print/printing.h"
#include "platform/ui/events.h"
#include "platform/ui/show_help.h"

namespace tw {
namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  QFont f = b->font();
  f.setBold(true);
  b->setFont(f);
  return b;
}

void SetBackColour(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, QColor(0x22, 0x43, 0x89));
  w->setAutoFillBackground(true);
  w->setPalette(p);
}

}  // namespace

frmUCC::frmUCC() {
  setObjectName(QStringLiteral("frmUCC"));
  SetCaption("UCC Form");
  SetWindowState(WindowState::Maximized);
  SetBackColour(this);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QHBoxLayout();
  Command3 = MakeButton(this, "Command3", "Print");
  Command1 = MakeButton(this, "Command1", "Exit and Save");
  Command2 = MakeButton(this, "Command2", "Exit and Don't Save");
  bar->addStretch();
  bar->addWidget(Command3);
  bar->addWidget(Command1);
  bar->addWidget(Command2);
  bar->addStretch();
  outer->addLayout(bar);
  F1Book1 = new GridView(this);
  F1Book1->setObjectName(QStringLiteral("F1Book1"));
  outer->addWidget(F1Book1, 1);

  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));

  QMenu* file = AddMenu("&File");
  AddCommand(file, "&Save File", [this] { Save_File_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
  QMenu* print = file->addMenu(QStringLiteral("&Print"));
  AddCommand(print, "&Print", [this] { Command3_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
  // No page-setup dialog: the print settings come from the sheet.
  AddCommand(print, "Page &Setup", [] {})->setEnabled(false);
  AddCommand(file, "E&xit", [this] { Command1_Click(); });
  QMenu* edit = AddMenu("&Edit");
  AddCommand(edit, "Cu&t", [this] { Cut_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
  AddCommand(edit, "&Copy", [this] { Copy_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
  AddCommand(edit, "&Paste", [this] { Paste_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
  // The grid has no insert dialog; inserting is not offered.
  AddMenuBarCommand(this, "&Insert", [] {})->setEnabled(false);
  QMenu* del = AddMenu("&Delete");
  AddCommand(del, "Delete &Column", [this] { Delete_Column_Click(); });
  AddCommand(del, "Delete Row", [this] { Delete_Row_Click(); });
  AddMenuBarCommand(this, "Save UCC Report as &Excel File", [] {})->setEnabled(false);
  AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); });

  F1Book1->Book().Events().edited = [this] { RunEventHandler([this] { F1Book1_Edited(); }); };
}

WorkbookGrid& frmUCC::Book() { return F1Book1->Book(); }

QPushButton* frmUCC::Button(int n) const {
  return n == 1 ? Command1 : n == 2 ? Command2 : n == 3 ? Command3 : nullptr;
}

void frmUCC::Form_Load() {
  LogTrace(" ........................ frmUCC entry..................... ");
  SetMainWindowCaption("UCC INPUT");
  SetCaption("");
  OpenUccSheet(Book(), fpSpread1);
  SetCaption("UNICAP RATES SCREEN FOR " + g.CompanyName);
  Book().ClearPendingRecalc();
  Book().SetModified(false);
  dirty_ = false;
}

bool frmUCC::MayDropChanges() {
  if (!dirty_ || leaving_) return true;
  return MsgBox("Are you sure you want to Exit without saving file?", vbYesNo + vbDefaultButton2,
                "Exit without saving file") == vbYes;
}

void frmUCC::Form_Unload(Integer& cancel) {
  if (!MayDropChanges()) cancel = 1;
}

void frmUCC::Command1_Click() {
  switch (SaveUccRatesWorkbook(Book(), fpSpread1)) {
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
  try {
    SetupUccPrint(Book());
    PrintWorkbook(Book(), g.SkipPrintDialog != 1.0f, false);
  } catch (const BasicError& e) {
    LogTrace(" frmUCC print: " + e.Description());
  }
  F1Book1->setFocus();
}

void frmUCC::Save_File_Click() {
  if (!SaveUccSheetAsShown(Book())) return;
  dirty_ = false;
  Hide();
}

void frmUCC::Cut_Click() {
  try {
    Book().CutToClipboard();
    dirty_ = true;
  } catch (const BasicError&) {
    QApplication::beep();
  }
}

void frmUCC::Copy_Click() { Book().CopyToClipboard(); }

void frmUCC::Paste_Click() {
  try {
    Book().PasteFromClipboard();
    dirty_ = true;
  } catch (const BasicError&) {
    QApplication::beep();
  }
}

void frmUCC::Delete_Column_Click() {
  Book().RemoveSelectedLines(4);
  dirty_ = true;
}

void frmUCC::Delete_Row_Click() {
  Book().RemoveSelectedLines(3);
  dirty_ = true;
}

void frmUCC::HelpFile_Click() { ShowHelp(); }

void frmUCC::F1Book1_Edited() { dirty_ = true; }

}  // namespace tw
