// A look at the grid view with a report-like workbook. Skipped unless TW_GRIDVIEW_DEMO
// holds the milliseconds to show it (run it on a real or virtual display, e.g. under
// xvfb-run with QT_QPA_PLATFORM=xcb); TW_GRIDVIEW_DEMO_PNG names a file for a picture.
#include <gtest/gtest.h>

#include <filesystem>

#include <QEventLoop>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "platform/grid/view/grid_view.h"
#include "platform/print/printing.h"
#include "tests/support/run_until_idle.h"

namespace tw {
namespace {

// Builds a three-sheet LIFO report from fixed formulas, shows it in a real GridView and saves
// pictures of it. FillSheet writes to whichever sheet is current, so FillDemoBook selects each
// sheet before filling it. One test lets timers change the view while an event loop runs; the
// other sends mouse events and checks the selection they leave. Both change the book first and
// then call Sync, because positions and scroll ranges are read from the view.
void FillSheet(WorkbookGrid& b, const String& pool, double fifo_base) {
  b.SetMaxRow(40);
  b.SetMaxCol(8);
  b.SetTextRC(1, 1, "ACME WHOLESALE SUPPLY CO.");
  b.SetTextRC(2, 1, "REPORT 16 - LIFO HISTORY BY POOL (Dollar-value, link-chain method)");
  b.SetTextRC(3, 1, pool);
  b.SetSelection(1, 1, 1, 1);
  b.SetSelectionFontBold(true);
  b.SetSelectionFontSize(12);
  b.SetSelection(2, 1, 3, 1);
  b.SetSelectionFontBold(true);
  const char* head1[] = {"Period", "FIFO Cost", "Cumulative", "Base-Year", "Layer at", "LIFO", "LIFO", "Notes"};
  const char* head2[] = {"Ending", "Inventory", "Index", "Cost", "Base Cost", "Inventory", "Reserve", ""};
  for (Long c = 1; c <= 8; ++c) {
    b.SetTextRC(5, c, head1[c - 1]);
    b.SetTextRC(6, c, head2[c - 1]);
  }
  b.SetSelection(5, 1, 6, 8);
  b.SetSelectionFontBold(true);
  b.AlignSelection(kHAlignCenter);
  b.FillSelection(1, 0xE0E0E0, 0xE0E0E0);
  b.DrawSelectionBorder(-1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0);
  b.SetSelection(6, 1, 6, 8);
  b.DrawSelectionBorder(-1, -1, -1, -1, 1, -1, 0, 0, 0, 0, 0);
  double fifo = fifo_base, index = 1.0, lifo = fifo_base;
  // The 24 periods fill rows 7 to 30. The number formats below, the totals row 31 and the print
  // range A1:H31 rely on that count.
  for (Long p = 0; p < 24; ++p) {
    const Long r = 7 + p;
    b.SetTextRC(r, 1, "12/31/" + std::to_string(2000 + p));
    // The change cycles through -4, 0, 4, 8 and 12 percent; a base of 1250000 gives 1200000 in the
    // first row.
    fifo *= 1.0 + 0.04 * ((p % 5) - 1);
    index *= 1.0 + 0.0123 * (p % 3);
    const double base = fifo / index;
    const double layer = p == 0 ? base : base * 0.07 * ((p % 4) - 1);
    lifo += layer * index;
    b.SetNumberRC(r, 2, fifo);
    b.SetNumberRC(r, 3, index);
    b.SetNumberRC(r, 4, base);
    b.SetNumberRC(r, 5, layer);
    b.SetNumberRC(r, 6, lifo);
    b.SetNumberRC(r, 7, fifo - lifo);
    if (p % 7 == 3) b.SetTextRC(r, 8, "decrement");
  }
  b.SetSelection(7, 2, 30, 2);
  b.SetNumberFormat("#,###,###,##0");
  b.SetSelection(7, 3, 30, 3);
  b.SetNumberFormat("#.000000");
  b.SetSelection(7, 4, 30, 7);
  b.SetNumberFormat("#,###,###,##0");
  b.SetSelection(31, 1, 31, 8);
  b.DrawSelectionBorder(-1, -1, -1, 6, -1, -1, 0, 0, 0, 0, 0);
  b.SetTextRC(31, 1, "Totals");
  b.SetSelectionFontBold(true);
  b.SetColWidth(1, 2800);
  for (Long c = 2; c <= 7; ++c) b.SetColWidth(c, 3400);
  b.SetColWidth(8, 3000);
  b.SetFrozenRowCount(6);
  b.PlaceActiveCell(9, 3);
}

void FillDemoBook(WorkbookGrid& b) {
  b.SetNumSheets(3);
  b.SetSheetName(1, "Pool 1");
  b.SetSheetName(2, "Pool 2");
  b.SetSheetName(3, "Combined");
  b.SetSheet(1);
  FillSheet(b, "Pool 1: Hardware and tools", 1250000.0);
  b.SetSheet(2);
  FillSheet(b, "Pool 2: Plumbing supplies", 873400.0);
  b.SetSheet(3);
  // The base is the sum of the two pools, 1250000 + 873400. Since every sheet uses the same rates,
  // each combined amount stays the sum of the pools' amounts, apart from rounding.
  FillSheet(b, "Combined: all pools", 2123400.0);
  b.SetSheet(1);
  b.SetSheetIsSelected(1, true);
  b.SetSheetIsSelected(3, true);
}

TEST(GridViewDemo, ShowsAReportWorkbook) {
  const char* ms = std::getenv("TW_GRIDVIEW_DEMO");
  if (ms == nullptr) GTEST_SKIP() << "set TW_GRIDVIEW_DEMO=<milliseconds> to show the demo";
  GridView view;
  FillDemoBook(view.Book());
  view.setWindowTitle(QStringLiteral("Grid view"));
  view.resize(1180, 700);
  view.move(10, 10);
  view.show();
  // Halfway: another sheet, scrolled below its frozen title rows, with a block selected.
  const int total = std::atoi(ms);
  // With 4000 milliseconds this runs at 2000, inside loop.exec() below. Sync comes before the
  // scroll bar is set, because setValue cuts the value to the range the bar has at that moment.
  // The value counts rows below the frozen ones, not pixels.
  QTimer::singleShot(total / 2, &view, [&view] {
    view.Book().UserSelectSheet(2, true);
    view.Book().SetSelection(9, 2, 12, 4);
    view.Book().SetZoomPercent(110);
    view.Sync();
    view.verticalScrollBar()->setValue(8);
  });
  QEventLoop loop;
  QTimer::singleShot(total, &loop, &QEventLoop::quit);
  loop.exec();
  // Taken after the loop has ended, so the picture shows the second sheet. The image format
  // follows the file name's suffix.
  if (const char* png = std::getenv("TW_GRIDVIEW_DEMO_PNG")) {
    EXPECT_TRUE(view.grab().save(QString::fromLocal8Bit(png)));
  }
}

// The gestures on the same book: headings turned upwards, two columns widened by
// dragging their heading borders, three ranges selected with Ctrl+click and Ctrl+drag.
// Skipped unless TW_GRIDVIEW_GESTURES_PNG names the picture to write; with
// TW_GRIDVIEW_GESTURES_PDF_DIR the sheet is also printed to "grid-gestures.pdf" there.
TEST(GridViewDemo, ShowsTheGestures) {
  const char* png = std::getenv("TW_GRIDVIEW_GESTURES_PNG");
  if (png == nullptr) GTEST_SKIP() << "set TW_GRIDVIEW_GESTURES_PNG=<file> to take the picture";
  GridView view;
  FillDemoBook(view.Book());
  WorkbookGrid& b = view.Book();
  b.SetFrozenRowCount(0);
  b.SetRowHeightAt(5, 1500);
  b.SetSelection(5, 2, 5, 7);
  // Orientation 2 turns the text upwards; the 1500 twips set above give it 75 points of height.
  b.AlignSelection(kHAlignCenter, false, kVAlignBottom, 2);
  b.PlaceActiveCell(1, 1);
  view.setWindowTitle(QStringLiteral("Grid view gestures"));
  view.resize(1180, 700);
  view.move(10, 10);
  view.show();
  view.Sync();
  QWidget* port = view.viewport();
  // Grabs the last pixel column of the cell, halfway down the heading above row 1. A cell at x 40
  // and 100 wide is grabbed at 139. Row 1 must be in view, or its rectangle is empty.
  auto drag_col = [&](Long col, int dx) {
    const QRect r = view.CellRect(1, col);
    const QPoint from(r.x() + r.width() - 1, r.y() / 2);
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QTest::mouseMove(port, from + QPoint(dx, 0));
    QTest::mouseRelease(port, Qt::LeftButton, {}, from + QPoint(dx, 0));
    // The next CellRect call must see the new width: widening column 1 moves the border of column
    // 8 too.
    view.Sync();
  };
  drag_col(1, 60);
  drag_col(8, 80);
  auto at = [&](Long r, Long c) { return view.CellRect(r, c).center(); };
  QTest::mousePress(port, Qt::LeftButton, {}, at(8, 2));
  QTest::mouseMove(port, at(11, 3));
  QTest::mouseRelease(port, Qt::LeftButton, {}, at(11, 3));
  QTest::mouseClick(port, Qt::LeftButton, Qt::ControlModifier, at(14, 5));
  // Ctrl on the press adds a third range and keeps the first two; the move then stretches only
  // this one.
  QTest::mousePress(port, Qt::LeftButton, Qt::ControlModifier, at(16, 4));
  QTest::mouseMove(port, at(19, 7));
  QTest::mouseRelease(port, Qt::LeftButton, Qt::ControlModifier, at(19, 7));
  view.Sync();
  EXPECT_EQ(b.Selection(), "B8:C11,E14,D16:G19");
  tw::test_support::RunUntilIdle();
  EXPECT_TRUE(view.grab().save(QString::fromLocal8Bit(png)));
  if (const char* pdf_dir = std::getenv("TW_GRIDVIEW_GESTURES_PDF_DIR")) {
    SetPdfPrintFolder(pdf_dir);
    std::filesystem::remove(std::string(pdf_dir) + "/grid-gestures.pdf");  // the picture of an earlier run
    b.SetPrintJobName("grid-gestures");
    // FillDemoBook left sheets 1 and 3 selected, so only sheet 1 remains for printing.
    b.SetSheetIsSelected(3, false);
    b.SetPrintRangeText("A1:H31");
    // An expectation that does not stop the test, so the printer choice below is reset even when
    // printing fails.
    EXPECT_FALSE(PrintWorkbook(b, false, false).empty());
    ResetPrinterChoice();
  }
}

}  // namespace
}  // namespace tw
