// brvlist's list box over 10,000,000 unbound items (texts from QueryItem):
//   BM_PaintWarm     a paint of 50 rows whose texts are cached;
//   BM_PaintCold     a paint of 50 rows none of which is cached (each asks QueryItem);
//   BM_PageDowns     1,000 Page Down keys, each repainting; the counter cache_max is the
//                    largest number of cached texts seen (never above CacheSize).
// Report medians with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true.
// Qt is loaded and its application object made before any timing, as in the program.
#include "bench/bench_support.h"
#include "bench/bench_qt_main.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPixmap>

#include "controls/brvlist/library/module.h"
#include "controls/brvlist/library/vlist_ctrl.h"
#include "controls/brvlist/library/vlist_window.h"

namespace tw {
namespace {

using brvlist::CBRVListCtrl;

class Site : public com::Site {
 public:
  bool UserMode() const override { return true; }
  void OnChanged(com::DispId) override {}
  void OnEvent(int number, std::vector<com::Variant>& args) override {
    if (number != 1) return;
    const long item = args[0].ToLong();
    args[1].Deref() = com::Variant("Item " + std::to_string(item) + "\tsecond column\t" + std::to_string(item % 977));
  }
};

struct List {
  Site site;
  QWidget parent;
  com::ComPtr<CBRVListCtrl> list = com::ComPtr<CBRVListCtrl>::Adopt(new CBRVListCtrl(brvlist::BRVListModule()));
  brvlist::VListWindow* window;
  List() {
    list->Reset();
    list->SetSite(&site);
    window = static_cast<brvlist::VListWindow*>(list->Window(&parent));
    const int row = QFontMetrics(window->ListFont()).height();
    window->resize(400, row * 49 + 8);  // 50 rows, the last one partly
    parent.resize(420, row * 50 + 20);
    parent.show();
    com::PutProperty(*list, CBRVListCtrl::kListCount, int32_t{10000000});
    QApplication::processEvents();
    target = QPixmap(window->size());
  }
  void Paint() { window->render(&target); }
  QPixmap target;
};

void BM_PaintWarm(benchmark::State& state) {
  List l;
  l.Paint();
  for (auto _ : state) l.Paint();
  state.counters["rows"] = l.list->Model().VisibleRows();
}
BENCHMARK(BM_PaintWarm)->Unit(benchmark::kMillisecond);

void BM_PaintCold(benchmark::State& state) {
  List l;
  long top = 0;
  for (auto _ : state) {
    state.PauseTiming();
    top += 5000;
    com::PutProperty(*l.list, CBRVListCtrl::kTopIndex, static_cast<int32_t>(top));
    state.ResumeTiming();
    l.Paint();
  }
}
BENCHMARK(BM_PaintCold)->Unit(benchmark::kMillisecond);

void BM_PageDowns(benchmark::State& state) {
  List l;
  size_t most = 0;
  for (auto _ : state) {
    for (int i = 0; i < bench::FixtureSize(1000, 20); ++i) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
      QApplication::sendEvent(l.window, &key);
      l.Paint();
      most = std::max(most, l.list->Model().cache.Count());
    }
  }
  state.counters["cache_max"] = static_cast<double>(most);
  state.counters["cache_size"] = static_cast<double>(l.list->Model().cacheSize);
}
BENCHMARK(BM_PageDowns)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

TW_BENCHMARK_MAIN_WITH_QT()
