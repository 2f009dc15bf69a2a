// brmeter's meter as the IPIC run drives it:
//   BM_IpicRunPuts  the 21 PercentValue puts of a run (5, 10, ... 75 once per pool, ...
//                   100) into a visible meter through the registry-made control, each
//                   repainting at once.
// Report medians with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true.
// Qt is loaded and its application object made before any timing, as in the program.
#include "bench/bench_qt_main.h"
#include "bench/bench_support.h"
#include <unistd.h>

#include <QApplication>
#include <filesystem>

#include "controls/brmeter/meter.h"

namespace tw {
namespace {

// The controls' registry of this program alone, in a folder removed when the program ends.
void UseOwnRegistry() {
  static bench::ScratchFolder scratch;
  if (!scratch.path.empty()) return;
  scratch.Create("tw_bench_brmeter");
  ::setenv("TW_CONFIG_DIR", scratch.path.c_str(), 1);
}

void BM_IpicRunPuts(benchmark::State& state) {
  UseOwnRegistry();
  QWidget screen;
  BRMeter meter(&screen);
  meter.resize(300, 24);
  screen.resize(320, 40);
  screen.show();
  meter.SetShowPercent(true);
  QApplication::processEvents();
  const Integer values[] = {5, 10, 15, 20, 25, 30, 33, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100};
  for (auto _ : state)
    for (Integer v : values) meter.SetPercentValue(v);
}
BENCHMARK(BM_IpicRunPuts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

TW_BENCHMARK_MAIN_WITH_QT()
