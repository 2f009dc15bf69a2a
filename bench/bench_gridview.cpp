// The grid view over a large report workbook (150 sheets of 110 rows x 24 columns, the
// size of a Report 16 with every pool): opening it in the view, and going through all
// of its sheets as the user does with the tabs (each switch laid out and painted).
// Runs offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <cstdlib>
#include <memory>

#include "bench/bench_support.h"
#include "platform/grid/view/grid_view.h"

namespace {

// The number of sheets of the workbook (a few when CTest only runs the program).
const int kSheets = tw::bench::FixtureSize(150, 4);

// Counts the paintings of the cells, to be sure each switch really paints.
class PaintCounter : public QObject {
 public:
  long count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

tw::WorkbookGrid& LargeBook() {
  static std::unique_ptr<tw::WorkbookGrid> book = [] {
    auto b = std::make_unique<tw::WorkbookGrid>();
    b->SetNumSheets(kSheets);
    for (tw::Long s = 1; s <= kSheets; ++s) {
      b->SetSheet(s);
      b->SetSheetName(s, "Pool " + std::to_string(s));
      b->SetMaxRow(110);
      b->SetMaxCol(24);
      b->SetTextRC(1, 1, "REPORT 16 - LIFO HISTORY BY POOL");
      for (tw::Long r = 7; r <= 110; ++r) {
        b->SetTextRC(r, 1, "12/31/" + std::to_string(1900 + r));
        for (tw::Long c = 2; c <= 24; ++c) b->SetNumberRC(r, c, (r * 1000.0 + c) * 1.0137);
      }
      b->SetSelection(-1, 2, -1, 2);
      b->SetNumberFormat("#,###,###,##0");
      b->SetSelection(-1, 3, -1, 3);
      b->SetNumberFormat("#.000000");
      b->SetSelection(-1, 4, -1, 24);
      b->SetNumberFormat("#,###,###,##0");
      b->SetFrozenRowCount(6);
      b->PlaceActiveCell(7, 2);
    }
    b->SetSheet(1);
    return b;
  }();
  return *book;
}

void BM_OpenLargeWorkbook(benchmark::State& state) {
  tw::WorkbookGrid& book = LargeBook();
  PaintCounter paints;
  for (auto _ : state) {
    tw::GridView view;
    view.viewport()->installEventFilter(&paints);
    view.SetBook(&book);
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();  // the window is shown (exposed) and painted
    view.Sync();
  }
  if (paints.count < state.iterations()) state.SkipWithError("the view did not paint");
}
BENCHMARK(BM_OpenLargeWorkbook)->Unit(benchmark::kMillisecond);

void BM_SwitchThroughAllSheets(benchmark::State& state) {
  tw::WorkbookGrid& book = LargeBook();
  tw::GridView view;
  view.SetBook(&book);
  view.resize(1200, 800);
  view.show();
  QApplication::processEvents();
  view.Sync();
  PaintCounter paints;
  view.viewport()->installEventFilter(&paints);
  for (auto _ : state) {
    for (tw::Long s = 1; s <= book.NumSheets(); ++s) {
      book.UserSelectSheet(s);
      view.Sync();
      view.viewport()->repaint();
    }
  }
  if (paints.count < state.iterations() * book.NumSheets()) state.SkipWithError("the view did not paint");
  state.counters["per_sheet"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * book.NumSheets(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  book.SetSheet(1);
}
BENCHMARK(BM_SwitchThroughAllSheets)->Unit(benchmark::kMillisecond);

// One step of a column drag at a heading border on a 110 x 24 sheet: the width goes into
// the book and the view is laid out and painted again (what each mouse move costs).
void BM_ColumnDragStep(benchmark::State& state) {
  tw::WorkbookGrid& book = LargeBook();
  book.SetSheet(1);
  tw::GridView view;
  view.SetBook(&book);
  view.resize(1200, 800);
  view.show();
  QApplication::processEvents();
  view.Sync();
  QWidget* port = view.viewport();
  const QRect cell = view.CellRect(7, 3);
  const QPoint border(cell.x() + cell.width() - 1, cell.y() > 0 ? view.CellRect(1, 3).y() / 2 : 5);
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), port->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(port, &e);
  };
  send(QEvent::MouseButtonPress, border, Qt::LeftButton, Qt::LeftButton);
  PaintCounter paints;
  port->installEventFilter(&paints);
  int dx = 0;
  for (auto _ : state) {
    dx = dx >= 60 ? 1 : dx + 1;
    send(QEvent::MouseMove, border + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
  }
  send(QEvent::MouseButtonRelease, border, Qt::LeftButton, Qt::NoButton);
  if (paints.count < state.iterations()) state.SkipWithError("the drag did not repaint");
}
BENCHMARK(BM_ColumnDragStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const int status = tw::bench::RunBenchmarks();
  benchmark::Shutdown();
  return status;
}
