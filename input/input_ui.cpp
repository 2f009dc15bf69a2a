/*
 * Shared building blocks for the input screens: buttons, the bar and grid layout, menus, read-only
 * checks and printing. A screen makes its buttons, passes them in a row to LayOutBarAndGrid, and
 * gets back the grid that the entry rules and printing then work on. The layout comes first,
 * because the read-only notice is later looked up among the screen's children.
 */
#include "input/input_ui.h"

#include <QVBoxLayout>

#include "core/files/look_only.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/screen_leaving.h"
#include "platform/grid/view/grid_view.h"
#include "platform/print/printing.h"
#include "platform/ui/look_only_notice.h"

namespace tw {

QPushButton* MakeInputButton(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  QFont f = b->font();
  f.setBold(true);
  b->setFont(f);
  return b;
}

void SetInputBackColour(QWidget* screen) {
  QPalette p = screen->palette();
  p.setColor(QPalette::Window, QColor(0x22, 0x43, 0x89));
  // A child widget does not paint its palette's window colour unless auto fill is on.
  screen->setAutoFillBackground(true);
  screen->setPalette(p);
}

// Equal stretches at both ends keep the buttons centred at any width. The row has no parent until
// it is added to the screen's layout, which then owns it.
QHBoxLayout* CentredButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* bar = new QHBoxLayout();
  bar->addStretch();
  for (QPushButton* b : buttons) bar->addWidget(b);
  bar->addStretch();
  return bar;
}

GridView* LayOutBarAndGrid(QWidget* screen, QLayout* bar, int spacing) {
  auto* outer = new QVBoxLayout(screen);
  outer->setContentsMargins(4, 4, 4, 4);
  // A negative spacing keeps the style's own default.
  if (spacing >= 0) outer->setSpacing(spacing);
  outer->addWidget(MakeLookOnlyNotice(screen));
  outer->addLayout(bar);
  auto* grid = new GridView(screen);
  grid->setObjectName(QStringLiteral("F1Book1"));
  // Stretch 1 gives the grid the height left over by the notice and the bar.
  outer->addWidget(grid, 1);
  return grid;
}

QAction* AddPrintMenu(QMenu* file, std::function<void()> print, std::function<void()> page_setup) {
  QMenu* menu = file->addMenu(QStringLiteral("&Print"));
  AddMenuEntry(menu, "&Print", std::move(print), QKeySequence(Qt::CTRL | Qt::Key_P))
      ->setObjectName(QStringLiteral("PrintSel"));
  // Tested before the move below, since a moved-from function has no dependable state. Without a
  // handler the entry stays in the menu, disabled, with an empty action in its place.
  const bool enabled = static_cast<bool>(page_setup);
  if (!enabled) page_setup = [] {};
  QAction* pageSetup = AddMenuEntry(menu, "Page &Setup", std::move(page_setup));
  pageSetup->setObjectName(QStringLiteral("PageSetup"));
  pageSetup->setEnabled(enabled);
  return pageSetup;
}

void AddClipboardEntries(QMenu* edit, std::function<void()> cut, std::function<void()> copy,
                         std::function<void()> paste) {
  AddMenuEntry(edit, "Cu&t", std::move(cut), QKeySequence(Qt::CTRL | Qt::Key_X))->setObjectName(QStringLiteral("Cut"));
  AddMenuEntry(edit, "&Copy", std::move(copy), QKeySequence(Qt::CTRL | Qt::Key_C))
      ->setObjectName(QStringLiteral("Copy"));
  AddMenuEntry(edit, "&Paste", std::move(paste), QKeySequence(Qt::CTRL | Qt::Key_V))
      ->setObjectName(QStringLiteral("Paste"));
}

void ShowReadOnlyNotice(QWidget* screen) {
  ShowLookOnlyNotice(screen->findChild<QLabel*>(QStringLiteral("LookOnlyNotice")), OpenCompanyReadOnlyNotice());
}

// No is the default button, so pressing Enter keeps the screen; only Yes returns true.
bool ConfirmExitWithoutSaving(const String& unsaved) {
  return MsgBox(ScreenLeavingQuestion(unsaved, "Are you sure you want to Exit without saving file?"),
                vbYesNo + vbDefaultButton2, "Exit without saving file") == vbYes;
}

// Typed entries and pastes pass separate checks, so both need the read-only refusal.
// RefusedAsReadOnly is true when it refuses, hence the negation.
void TakeEntriesBySheetRule(GridView* view, const CellEntryReader& read, const void* owner) {
  view->SetEntryCheck([](Long, Long, const String&) { return !RefusedAsReadOnly(kEntryRefusedTitle); });
  view->SetPasteCheck([](const std::vector<GridEntry>&) { return !RefusedAsReadOnly(kEntryRefusedTitle); });
  DeclareSheetRule(view->Book(), read, owner);
}

// The setup runs inside the try, so its BasicError is handled like one from printing; other
// exceptions pass through. With SkipPrintDialog at 1, PrintWorkbook gets false and a failure shows
// no message box; at 0 it gets true and the box appears.
void PrintInputSheet(WorkbookGrid& book, void (*setup)(WorkbookGrid&), const char* screen) {
  try {
    setup(book);
    PrintWorkbook(book, g.SkipPrintDialog != 1.0f, false);
  } catch (const BasicError& e) {
    // A print that fails is said so (a PDF file refused, naming it); in automated printing
    // only the problem log hears it.
    LogTrace(String(" ") + screen + " print: " + e.Description());
    if (g.SkipPrintDialog != 1.0f) {
      MsgBox(book.EffectivePrintJobName() + " could not be printed:" + g.CrLf + e.Description(),
             vbOKOnly + vbExclamation, "Print");
    }
  }
}

}  // namespace tw
