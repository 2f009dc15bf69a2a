// brdialog's file dialog through the registry:
//   BM_FirstCreate      the first creation in a process (registry read, library load,
//                       class factory), measured once;
//   BM_DriveFileDialogs 1,000 FileDialogs created by class identifier, driven (six puts,
//                       one get) and released.
// Report medians with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true.
// Qt is loaded and its application object made before any timing, as in the program.
#include "bench/bench_support.h"
#include "bench/bench_qt_main.h"

#include <QApplication>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "controls/com/ids.h"
#include "controls/com/loader.h"

namespace tw {
namespace {

// The controls' registry of this program alone, in a folder removed when the program ends.
void UseOwnRegistry() {
  static bench::ScratchFolder scratch;
  if (!scratch.path.empty()) return;
  scratch.Create("tw_bench_brdialog");
  ::setenv("TW_CONFIG_DIR", scratch.path.c_str(), 1);
}

com::ComPtr<com::Control> Create() { return com::CreateControl(com::kClsidFileDialog, "libbrdialog.so"); }

void Drive(com::Control& c) {
  com::PutProperty(c, 3, "xlsx");
  com::PutProperty(c, 4, "Save Report");
  com::PutProperty(c, 5, "Report16.xlsx");
  com::PutProperty(c, 7, "Excel files(.xlsx)|*.xlsx|ALL FILES|*.*||");
  com::PutProperty(c, 10, "/data/company");
  com::PutProperty(c, 9, int32_t{0x2});
  benchmark::DoNotOptimize(com::GetProperty(c, 5));
}

void BM_FirstCreate(benchmark::State& state) {
  UseOwnRegistry();
  for (auto _ : state) {
    com::ComPtr<com::Control> c = Create();
    Drive(*c);
  }
}
BENCHMARK(BM_FirstCreate)->Iterations(tw::bench::Times(1))->Unit(benchmark::kMillisecond);

void BM_DriveFileDialogs(benchmark::State& state) {
  UseOwnRegistry();
  Create();  // the library is loaded once
  for (auto _ : state) {
    for (int i = 0; i < bench::FixtureSize(1000, 50); ++i) {
      com::ComPtr<com::Control> c = Create();
      Drive(*c);
    }
  }
}
BENCHMARK(BM_DriveFileDialogs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

TW_BENCHMARK_MAIN_WITH_QT()
