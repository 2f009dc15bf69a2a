#include "input/frmPoolCC.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/input_screens.h"
#include "input/input_ui.h"
#include "input/logic/poolcc_sheet.h"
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

}  // namespace

frmPoolCC::frmPoolCC() {
  setObjectName(QStringLiteral("frmPoolCC"));
  SetCaption("IpicPoolCC");
  SetWindowState(WindowState::Maximized);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0x22, 0x43, 0x89));
  setAutoFillBackground(true);
  setPalette(p);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QHBoxLayout();
  Command1 = MakeButton(this, "Command1", "Print");
  Command2 = MakeButton(this, "Command2", "Exit and Save");
  bar->addStretch();
  bar->addWidget(Command1);
  bar->addWidget(Command2);
  bar->addStretch();
  outer->addLayout(bar);
  F1Book1 = new GridView(this);
  F1Book1->setObjectName(QStringLiteral("F1Book1"));
  outer->addWidget(F1Book1, 1);

  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));

  QMenu* file = AddMenu("&File");
  AddCommand(file, "&Save File", [this] { Save_File_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
  QMenu* print = file->addMenu(QStringLiteral("&Print"));
  AddCommand(print, "&Print", [this] { Command1_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
  AddCommand(print, "Page &Setup", [] {})->setEnabled(false);
  AddCommand(file, "E&xit", [this] { Exit_Click(); });
  QMenu* edit = AddMenu("&Edit");
  AddCommand(edit, "Cu&t", [this] { Cut_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
  AddCommand(edit, "&Copy", [this] { Copy_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
  AddCommand(edit, "&Paste", [this] { Paste_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
  AddMenuBarCommand(this, "Save IPICPoolCC as &Excel File", [] {})->setEnabled(false);
  AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); });

  GridEvents& events = F1Book1->Book().Events();
  events.edited = [this] { RunEventHandler([this] { F1Book1_Edited(); }); };
  events.end_recalc = [this] { RunEventHandler([this] { F1Book1_EndRecalc(); }); };
}

WorkbookGrid& frmPoolCC::Book() { return F1Book1->Book(); }

void frmPoolCC::Form_Load() {
  LogTrace(" ........................ frmPoolCC entry..................... ");
  SetMainWindowCaption("IPIC POOL CC");
  SetCaption("");
  const PoolCCOpenResult opened = OpenPoolCCSheet(Book());
  target_ = opened.target;
  if (opened.status == PoolCCOpenStatus::kDeclined) {
    leaving_ = true;
    Hide();
    return;
  }
  SetCaption("COST COMPLEMENTS BY POOL FOR " + g.CompanyName);
  Command1->setText(QStringLiteral("Print Sheet"));
  Command2->setText(QStringLiteral("Exit and Save"));
  Book().ClearPendingRecalc();
  Book().SetModified(false);
  dirty_ = false;
}

bool frmPoolCC::MayDropChanges() {
  if (!dirty_ || leaving_) return true;
  return MsgBox("Are you sure you want to Exit without saving file?", vbYesNo + vbDefaultButton2,
                "Exit without saving file") == vbYes;
}

void frmPoolCC::Form_Unload(Integer& cancel) {
  if (!MayDropChanges()) cancel = 1;
}

void frmPoolCC::Command1_Click() {
  try {
    SetupPoolCCPrint(Book());
    PrintWorkbook(Book(), g.SkipPrintDialog != 1.0f, false);
  } catch (const BasicError& e) {
    LogTrace(" frmPoolCC print: " + e.Description());
  }
}

void frmPoolCC::Command2_Click() {
  if (!SavePoolCCSheet(Book(), target_)) return;
  dirty_ = false;
  leaving_ = true;
  Forms::Unload(this);
}

void frmPoolCC::Save_File_Click() {
  if (!SavePoolCCSheet(Book(), target_)) return;
  dirty_ = false;
  Hide();
  ShowIpicMenuFromInput();
}

void frmPoolCC::Exit_Click() { Forms::Unload(this); }

void frmPoolCC::Cut_Click() {
  try {
    Book().CutToClipboard();
    dirty_ = true;
  } catch (const BasicError&) {
    QApplication::beep();
  }
}

void frmPoolCC::Copy_Click() { Book().CopyToClipboard(); }

void frmPoolCC::Paste_Click() {
  try {
    Book().PasteFromClipboard();
    dirty_ = true;
  } catch (const BasicError&) {
    QApplication::beep();
  }
}

void frmPoolCC::HelpFile_Click() { ShowHelp(); }

void frmPoolCC::F1Book1_Edited() {
  PoolCCCellEdited(Book());
  dirty_ = true;
}

void frmPoolCC::F1Book1_EndRecalc() { Book().RangeCommandC(5, 2, Book().MaxRow(), Book().MaxCol(), true); }

}  // namespace tw
