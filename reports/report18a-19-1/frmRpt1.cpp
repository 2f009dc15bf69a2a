/*
 * Lays out the Report 1 screen and turns the chosen pool and the typed entries into a matrix on
 * the grid. Choosing a pool and pressing the recalculation button both lead to CalcRpt1, which
 * hands the box texts and their edited flags to CalcReport1Matrix and shows what comes back.
 * CurrentPool and the static edited flags outlive the form, so the flags go back to 0 when the
 * pool changes and when the screen is left through Main Menu. Form_Load fills the pool list and
 * builds the first matrix.
 */
#include "reports/report18a-19-1/frmRpt1.h"

#include <QGridLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/logic/report16_sheets.h"

namespace tw {

namespace {

void Tell(const String& text) {
  // Automated printing never waits for a message: the problem log keeps it.
  if (g.AutoPrintMode == 1) {
    LogTrace(" Report 1 (automated printing): " + text);
    return;
  }
  MsgBox(text, vbOKOnly + vbExclamation, "Report 1");
}

}  // namespace

// One array serves every instance of the form and lives until the program ends; closing the screen
// does not reset it.
std::array<Integer, 5>& frmRpt1::Report1Edited() {
  static std::array<Integer, 5> edited{};
  return edited;
}

frmRpt1::frmRpt1() : ReportFormFrame("1", false) {
  Grid()->setObjectName(QStringLiteral("F1Book1"));
  // This class declares its own Text1, so the frame's box has to be named with its class; the
  // plain name is still null here.
  ReportFormFrame::Text1->hide();
  SpinButton1->hide();
  Command2 = PrintAllButton;
  Command2->setObjectName(QStringLiteral("Command2"));
  Command3 = MainMenuButton;
  Command3->setObjectName(QStringLiteral("Command3"));
  // Drops whatever the frame connected to the button, so that a click runs Command3_Click alone.
  // It has to come before the new connect, which it would otherwise remove as well.
  Command3->disconnect();
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  Command1 = new QPushButton(QStringLiteral("Recalculate LIFO Values"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  ButtonRow()->insertWidget(0, Command1);

  auto* selection = new QWidget(this);
  auto* row = new QHBoxLayout(selection);
  Frame1 = new QGroupBox(QStringLiteral("Pool Selection"), selection);
  List1 = new QListWidget(Frame1);
  List1->setObjectName(QStringLiteral("List1"));
  (new QVBoxLayout(Frame1))->addWidget(List1);
  auto box = [](QGroupBox* frame, const char* name) {
    auto* edit = new QLineEdit(frame);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
  };
  Frame2 = new QGroupBox(QStringLiteral("FIFO Values"), selection);
  auto* fifo = new QGridLayout(Frame2);
  Label2 = new QLabel(Frame2);
  Text1 = box(Frame2, "Text1");
  Text2 = box(Frame2, "Text2");
  fifo->addWidget(new QLabel(QStringLiteral("Last Year FIFO:"), Frame2), 0, 0);
  fifo->addWidget(Label2, 0, 1);
  fifo->addWidget(new QLabel(QStringLiteral("First FIFO Value:"), Frame2), 1, 0);
  fifo->addWidget(Text1, 1, 1);
  fifo->addWidget(new QLabel(QStringLiteral("FIFO Value Increments:"), Frame2), 2, 0);
  fifo->addWidget(Text2, 2, 1);
  Frame3 = new QGroupBox(QStringLiteral("Index Values:"), selection);
  auto* index = new QGridLayout(Frame3);
  Label8 = new QLabel(Frame3);
  Text3 = box(Frame3, "Text3");
  Text4 = box(Frame3, "Text4");
  index->addWidget(new QLabel(QStringLiteral("Last Year Index:"), Frame3), 0, 0);
  index->addWidget(Label8, 0, 1);
  index->addWidget(new QLabel(QStringLiteral("First Index:"), Frame3), 1, 0);
  index->addWidget(Text3, 1, 1);
  index->addWidget(new QLabel(QStringLiteral("Index Increments:"), Frame3), 2, 0);
  index->addWidget(Text4, 2, 1);
  row->addWidget(Frame1);
  row->addWidget(Frame2);
  row->addWidget(Frame3);
  row->addStretch(1);
  selection->setMaximumHeight(150);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, selection);

  const std::array<QLineEdit*, 4> boxes = {Text1, Text2, Text3, Text4};
  for (size_t k = 0; k < 4; ++k) {
    // textChanged fires for text set by code as well as for typing, so values that CalcRpt1 writes
    // back mark their boxes too. Box k has flag k + 1, because [0] serves another purpose.
    connect(boxes[k], &QLineEdit::textChanged, this, [k] { Report1Edited()[k + 1] = 1; });
  }
  connect(List1, &QListWidget::itemClicked, this, Guarded([this] { List1_Click(); }));
  AddFrameTailMenus();
}

void frmRpt1::Form_Load() {
  SetMainWindowCaption(Catalog().mainWindowTitle);
  SetCaption(String());
  SetWindowState(WindowState::Maximized);
  Integer first = 0;
  for (Integer pool = 1; pool <= g.PoolCount; ++pool) {
    if (!ReportablePool(pool, 32767)) continue;
    List1->addItem(ToQString("Pool " + CStr(pool) + " " + Trim(g.PoolName(pool))));
    if (first == 0) first = pool;
  }
  if (List1->count() > 0) {
    List1->setCurrentRow(0);
    // On the first load of a program run [0] is still 0, so this call sets CurrentPool without
    // calculating and the matrix comes from CalcRpt1 below.
    List1_Click();
  }
  // With no reportable pool this is 0, and CalcRpt1 then returns at once.
  g.CurrentPool = first;
  CalcRpt1();
  Report1Edited()[0] = 1;
}

void frmRpt1::List1_Click() {
  const QListWidgetItem* item = List1->currentItem();
  if (!item) return;
  // The number is read back from the entry's text as Form_Load wrote it: "Pool 12 Parts" is cut to
  // "Pool 12 " and gives 12. A change to that text has to be made in both places.
  const String t = Left(FromQString(item->text()), 8);
  const Integer chosen = CInt(ParseNumber(t));
  if (g.CurrentPool > 0 && chosen != g.CurrentPool) {
    for (QLineEdit* b : {Text1, Text2, Text3, Text4}) b->clear();
    // The flags are reset after the boxes are cleared, because clear() fires textChanged, which
    // sets them to 1.
    for (size_t k = 1; k <= 4; ++k) Report1Edited()[k] = 0;
  }
  g.CurrentPool = chosen;
  if (Report1Edited()[0] == 1) CalcRpt1();
}

void frmRpt1::CalcRpt1() {
  if (g.CurrentPool < 1) return;
  Report1Entries entries;
  const std::array<QLineEdit*, 4> boxes = {Text1, Text2, Text3, Text4};
  for (size_t k = 0; k < 4; ++k) {
    entries.text[k] = FromQString(boxes[k]->text());
    entries.edited[k] = Report1Edited()[k + 1] == 1;
  }
  const Integer pool = g.CurrentPool;
  Report1Matrix m = CalcReport1Matrix(pool, entries);
  // The chosen pool is put back, whatever value the calculation left in the shared CurrentPool.
  g.CurrentPool = pool;
  if (!m.ok) {
    // A refused entry keeps the pool's matrix; another pool's figures never stand beside
    // this pool's name.
    if (matrix_.ok && shownPool_ != pool) {
      Label2->clear();
      Label8->clear();
      // The lower bounds of 3 rows and 11 columns keep the range from ending before it begins when
      // the sheet is empty.
      Book().ClearCells(3, 1, std::max<Long>(Book().LastUsedRow(), 3), std::max<Long>(Book().MaxCol(), 11), 3);
      Book().SetTextRC(3, 1, Report1Title(pool));
      matrix_ = Report1Matrix{};
    }
    Tell(m.message);
    return;
  }
  matrix_ = std::move(m);
  shownPool_ = pool;
  Label2->setText(ToQString(Format(matrix_.lastFifo, "###,###")));
  // A pool added for the period had no last year: no index stands beside it.
  Label8->setText(matrix_.newPool ? QString() : ToQString(Format(matrix_.lastIndex, "#.00#")));
  for (size_t k = 0; k < 4; ++k) boxes[k]->setText(ToQString(matrix_.shown.text[k]));
  FillReport1Grid(Book(), pool, matrix_);
  // A matrix that was accepted can still carry a message; it is told after the grid is filled, so
  // the user reads it beside the new figures.
  if (!matrix_.message.empty()) Tell(matrix_.message);
}

void frmRpt1::Command1_Click() { CalcRpt1(); }

void frmRpt1::Command2_Click() { PrintRanges(JobName(Catalog().printJobAll), 7, 2); }

void frmRpt1::Command3_Click() {
  // The flags are static: left at 1, they would make the next screen pass its own box texts as
  // edited entries.
  for (size_t k = 1; k <= 4; ++k) Report1Edited()[k] = 0;
  ReturnToMainMenu();
}

void OpenReport1Screen() {
  Forms::Unload<frmRpt1>();
  Forms::Show<frmRpt1>();
}

}  // namespace tw
