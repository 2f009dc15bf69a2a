// Screen 3 worked by keyboard and mouse as a user works it, on a copy of LakesideStores: a
// click on pool 2's row, the arrow keys to its LIFO cost complement, typed complements and
// Enter, a current index typed as "(3%)", then the Close Year button. Set TW_SHOTS_DIR to a folder for the screenshots and run
// it under xvfb-run with QT_QPA_PLATFORM=xcb; the questions asked are written beside them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "app/screen_registry.h"
#include "core/state/shared_state.h"
#include "core/files/layer_history.h"
#include "input/frmScreen3.h"
#include "input/logic/screen3_layout.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/qt_dialogs.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

// Clicks the cell of `row` in column 1, then walks right with the arrow key to `column`.
void GoTo(GridView& view, Long row, Long column) {
  view.Sync();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.CellRect(row, 1).center());
  Long r = 0, c = 0;
  for (int step = 0; step < 60; ++step) {
    view.Book().ReadActiveCell(r, c);
    if (c >= column) break;
    QTest::keyClick(&view, Qt::Key_Right);
  }
  view.Book().ReadActiveCell(r, c);
  ASSERT_EQ(r, row);
  ASSERT_EQ(c, column);
}

TEST(Screen3KeyboardLook, TypedCostComplementsAndTheClose) {
  const char* shots = std::getenv("TW_SHOTS_DIR");
  if (shots == nullptr) GTEST_SKIP() << "set TW_SHOTS_DIR=<folder> for the screenshots";
  test_support::SampleCompanyLook look(shots, "LakesideStores", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterProgramScreens();
  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);
  {
    ScriptedDialogs open;
    open.ExpectOpenFile("LOAD LIFO DATA FILE", g.DiskDriveDefault + "inputs1_31_2017.prn");
    main->Command11_Click();
  }
  frmScreen3* screen = Forms::Find<frmScreen3>();
  ASSERT_NE(screen, nullptr);
  GridView& view = *screen->Grid();
  const Screen3Layout layout = screen->Session().layout;
  const Long row = layout.PoolRow(4);
  const Long complement = layout.c0 + 1;
  std::ofstream questions(std::string(shots) + "/screen3-keyboard-questions.txt");

  // A negative complement, and a complement or a layer pricing index above 0 that the
  // inputs file would write as 0, are refused when typed; the cell keeps what it held.
  const String before = view.Book().TextRC(row, complement);
  const Double expenseBefore = view.Book().NumberRC(row, layout.c);
  const struct {
    Long column;
    const char* entry;
    const char* shot;
  } refused[] = {
      {complement, "-0.3", "screen3-typed-negative-complement.png"},
      {complement, "0.000000004", "screen3-typed-complement-kept-as-none.png"},
      {kScreen3LayerPricingIndexCol, "0.000000004", "screen3-typed-layer-index-kept-as-none.png"},
  };
  for (const auto& k : refused) {
    SCOPED_TRACE(k.entry);
    const String held = view.Book().TextRC(row, k.column);
    QtDialogService real;
    std::vector<std::string> asked;
    const test_support::ScopedDialogsAndFolder onScreen(&real);
    GoTo(view, row, k.column);
    test_support::AnswerNextQuestion(shots, asked, k.shot, QMessageBox::Ok);
    QTest::keyClicks(&view, k.entry);
    QTest::keyClick(&view, Qt::Key_Return);
    QApplication::processEvents();
    for (const std::string& q : asked) questions << q << "\n\n";
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(view.Book().TextRC(row, k.column), held);
  }
  EXPECT_DOUBLE_EQ(view.Book().NumberRC(row, layout.c), expenseBefore);

  // Text typed and then Esc: the edit is dropped without a word, and Tab walks on.
  GoTo(view, row, complement);
  QTest::keyClicks(&view, "Abc%");
  QTest::keyClick(&view, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(view.Book().TextRC(row, complement), before);
  QTest::keyClick(&view, Qt::Key_Tab);
  Long r = 0, c = 0;
  view.Book().ReadActiveCell(r, c);
  EXPECT_GT(c, complement);

  // A complement of 0 is none given: the layer is priced at .5, and the close books what
  // the screen shows.
  GoTo(view, row, complement);
  QTest::keyClicks(&view, "0");
  QTest::keyClick(&view, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(look.Shot("screen3-typed-zero-complement.png"));
  EXPECT_NE(view.Book().NumberRC(row, layout.c), expenseBefore);
  EXPECT_DOUBLE_EQ(view.Book().NumberRC(row, complement), 0.5);

  // A current index typed as a fall in brackets, "(3%)": the cell keeps the index the rule
  // read, 0.97, as an inputs file or a batch row gives the same text.
  GoTo(view, row, kScreen3CurrentIndexCol);
  QTest::keyClicks(&view, "(3%)");
  QTest::keyClick(&view, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(look.Shot("screen3-typed-bracketed-percent-index.png"));
  EXPECT_DOUBLE_EQ(view.Book().NumberRC(row, kScreen3CurrentIndexCol), 0.97);
  EXPECT_EQ(view.Book().TextRC(row, kScreen3CurrentIndexCol), "0.970000");

  // A FIFO cost complement typed as 0 gives none: the cell shows the complement the pool is
  // priced at, and the cost FIFO beside it is what the close books.
  GoTo(view, row, layout.c0 + 3);
  QTest::keyClicks(&view, "0");
  QTest::keyClick(&view, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(look.Shot("screen3-typed-zero-fifo-complement.png"));
  const Double shownCostFifo = view.Book().NumberRC(row, layout.c0 + 4);
  const Double shown = view.Book().NumberRC(row, layout.c);

  const Integer closedBefore = g.PeriodsClosed;
  {
    test_support::RecordingDialogs answers;  // Yes to each question; the save keeps the file's name
    answers.file = g.DiskDriveDefault + "inputs1_31_2017.prn";
    QTest::mouseClick(screen->Button(3), Qt::LeftButton);
    QApplication::processEvents();
    for (const std::string& q : answers.boxes) questions << q << "\n\n";
  }
  g.CurrentPool = 4;
  ASSERT_TRUE(GetLapse().ok);
  ASSERT_EQ(g.PeriodsClosed, closedBefore + 1);
  EXPECT_NEAR(g.LifoExpense(g.PeriodsClosed), shown, 0.005);
  EXPECT_NEAR(g.CostFifoInventory(g.PeriodsClosed), shownCostFifo, 0.005);
}

}  // namespace
}  // namespace tw
