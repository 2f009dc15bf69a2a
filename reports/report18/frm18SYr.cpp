/*
 * Lets the user settle which period each listed company contributes to a consolidated Report 18 or
 * 19. Loading fills one book and the list of year options; option and spin clicks then change that
 * same book, which the grid shows, and Continue or Back unloads the screen before the next one
 * opens. The shared flag g.ConsolidatedReport19 chooses the wording and the report Continue leads
 * to, and Back clears it. The opener for Report 18c has to be registered before the screen loads,
 * because the Continue button is enabled or disabled only then.
 */
#include "reports/report18/frm18SYr.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/show_help.h"
#include "reports/report16/report_form_frame.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "shell/logic/menu_targets.h"
#include "shell/screens/frmCoSelect.h"

namespace tw {

namespace {

// The function-local static is built on first use, so an opener can be registered at any point of
// start-up. Returning a reference lets the setter and the readers share the one object.
std::function<void()>& Report18cOpener() {
  static std::function<void()> opener;
  return opener;
}

// With the flag non-zero the menu's target for Report 19 decides; with 0 the answer is whether an
// opener is held, since an empty std::function converts to false.
bool ContinueAvailable() {
  return g.ConsolidatedReport19 != 0 ? MenuTargetAvailable(MenuTarget::Report19) : static_cast<bool>(Report18cOpener());
}

QLabel* WrappedLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Replaces any opener set before. A screen already loaded keeps its button state until its next
// load.
void frm18SYr::SetReport18cOpener(std::function<void()> opener) { Report18cOpener() = std::move(opener); }

frm18SYr::frm18SYr() {
  setObjectName(QStringLiteral("frm18SYr"));
  SetWindowState(WindowState::Maximized);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 8, 12, 8);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  Label1 = WrappedLabel(this, "Label1", QStringLiteral("Run Consolidated Report 18 for:"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setMaximumWidth(260);
  left->addWidget(Label1);
  left->addWidget(List1);
  auto* right = new QVBoxLayout;
  Label2 = WrappedLabel(this, "Label2", QString());
  Label3 = WrappedLabel(this, "Label3", QString());
  Label4 = WrappedLabel(this, "Label4", QString());
  right->addWidget(Label2);
  right->addWidget(Label3);
  right->addWidget(Label4);
  SpinButton1 = new SpinButton(this);
  SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
  SpinButton1->Down()->setArrowType(Qt::LeftArrow);
  SpinButton1->Up()->setArrowType(Qt::RightArrow);
  // The text above speaks of a left (earlier year) and a right (later year) button.
  SpinButton1->PlaceSideBySide(QSize(56, 36));
  right->addWidget(SpinButton1);
  right->addStretch();
  top->addLayout(left);
  top->addLayout(right, 1);
  outer->addLayout(top);
  F1Book1 = new GridView(this);
  F1Book1->setObjectName(QStringLiteral("F1Book1"));
  // The view works on the form's own book_, so the handlers below can change the book directly and
  // need not copy values to the grid.
  F1Book1->SetBook(&book_);
  DeclareConsolPeriodColumns(book_, this);
  outer->addWidget(F1Book1, 1);
  auto* buttons = new QHBoxLayout;
  Command2 = new QPushButton(QStringLiteral("Back"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command1 = new QPushButton(QStringLiteral("Continue"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  buttons->addStretch();
  buttons->addWidget(Command2);
  buttons->addWidget(Command1);
  outer->addLayout(buttons);

  QMenu* edit = AddMenu("&Edit");
  AddMenuEntry(edit, "Cu&t", [this] { Cut_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
  AddMenuEntry(edit, "&Copy", [this] { Copy_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
  AddMenuEntry(edit, "&Paste", [this] { Paste_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
  AddMenuBarCommand(this, "&Print", [this] { Print_Click(); });
  AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); });

  // itemClicked comes from the mouse only, so selecting a row in code does not apply a year
  // option.
  connect(List1, &QListWidget::itemClicked, this,
          Guarded([this] { List1_Click(List1->currentRow()); }));
  SpinButton1->OnSpinDown([this] { SpinButton1_SpinDown(); });
  SpinButton1->OnSpinUp([this] { SpinButton1_SpinUp(); });
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
}

frm18SYr::~frm18SYr() {
  // The view is a child widget and is deleted by the base class destructor, after the member book_
  // is already gone. Detaching it here keeps it from holding a pointer to a destroyed book.
  if (F1Book1) F1Book1->SetBook(nullptr);
}

void frm18SYr::Form_Load() {
  SetMainWindowCaption("Consolidated Report Year Selection");
  SetCaption(String());
  // While this is set List1_Click returns at once, so filling the list cannot overwrite the
  // periods just loaded.
  loading_ = true;
  const ConsolPeriodSheet sheet = LoadConsolPeriodSheet(book_);
  List1->clear();
  for (const String& option : sheet.options) List1->addItem(ToQString(option));
  // Rows count from 0, so this marks the second option. It is only highlighted: no option is
  // applied to the book until the user clicks one.
  List1->setCurrentRow(1);
  loading_ = false;
  Label2->setText(QStringLiteral("Selections from list at left change years to be used for all companies listed."));
  Label3->setText(QStringLiteral(
      "Years for individual companies can be changed by clicking left spin button(<-) below for earlier year or "
      "right(->) button for later year for the company on which the cursor is on."));
  Label4->setText(QStringLiteral(
      "If years or pools are selected that are outside of the range for which layers exist, they will be "
      "excluded from the report."));
  if (g.ConsolidatedReport19 != 0) Label1->setText(QStringLiteral("Run Consolidated Report 19 for:"));
  Command1->setEnabled(ContinueAvailable());
  F1Book1->Sync();
  // Told last, when the screen is already filled, and in one box: two unreadable folders give the
  // heading and two further lines. The load is not stopped by them.
  if (!sheet.unreadable.empty()) {
    String text = "The company setup of these folders could not be read; they have no period to report:";
    for (const String& folder : sheet.unreadable) text += g.CrLf + folder;
    MsgBox(text, vbOKOnly + vbExclamation, "Consolidated Report Year Selection");
  }
}

void frm18SYr::List1_Click(int position) {
  // currentRow() is -1 when the list has no current row; such a call must not reach the year
  // options.
  if (loading_ || position < 0) return;
  ApplyConsolYearOption(book_, static_cast<Integer>(position), static_cast<Integer>(List1->count()));
}

void frm18SYr::SpinButton1_SpinDown() { SpinConsolPeriod(book_, -1); }

void frm18SYr::SpinButton1_SpinUp() { SpinConsolPeriod(book_, 1); }

void frm18SYr::Command1_Click() {
  // Checked again because the button's state dates from the load and this method is public.
  // Calling an empty opener further down would throw std::bad_function_call.
  if (!ContinueAvailable()) return;
  SetMainWindowCaption("CONSOLIDATED REPORT YEAR SELECTION");
  SetCaption(String());
  // The flag and the opener are copied to locals before Unload, so the step after it uses neither
  // the form nor anything that unloading might change.
  const bool report19 = g.ConsolidatedReport19 != 0;
  const std::function<void()> open18c = Report18cOpener();
  Forms::Unload(this);
  if (report19) {
    OpenMenuTarget(MenuTarget::Report19);
  } else {
    open18c();
  }
}

void frm18SYr::Command2_Click() {
  // While the flag is non-zero this screen words itself for Report 19 and continues to it, so
  // leaving the selection resets it. The home company is restored before the company selection is
  // shown, and the result of that call is not used: the screen closes either way.
  g.ConsolidatedReport19 = 0;
  (void)RestoreConsolidationHome("frm18SYr-Back");
  Forms::Unload(this);
  Forms::Show<frmCoSelect>();
}

void frm18SYr::Print_Click() {
  // The job name is the report prefix followed directly by "ReportB"; a prefix of "AB" gives
  // "ABReportB".
  book_.SetPrintJobName(g.ReportFilePrefix + "ReportB");
  ReportFormFrame::PrintGrid(book_, true, false, "Consolidated Report Year Selection");
  book_.SetFocus();
}

void frm18SYr::Cut_Click() { F1Book1->Cut(); }
void frm18SYr::Copy_Click() { book_.CopyToClipboard(); }
// The grid's own paste, as Ctrl+V pastes: a refusal is told in the column rule's words.
void frm18SYr::Paste_Click() { F1Book1->Paste(); }
void frm18SYr::HelpFile_Click() { ShowHelp(); }

// An open copy is unloaded first so that Form_Load runs again for the companies collected last.
// The pointer is tested because Show may return no screen.
void ShowConsolidationPeriods() {
  Forms::Unload<frm18SYr>();
  if (frm18SYr* screen = Forms::Show<frm18SYr>()) {
    screen->SetWindowState(WindowState::Maximized);
    screen->Book().SetFocus();
  }
}

}  // namespace tw
