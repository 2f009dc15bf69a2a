// What a damaged or hostile file may cost each reader: the time and the peak memory of
// refusing it (or of reading the largest file the reader must still take), measured per
// read and held against the reader's bounds. A read beyond its bound ends the benchmark
// with an error, so `make bench` shows it; the counters give the figures:
//   options file   : 200 MB tarnwick.ini refused, 1 MiB of empty lines read   (<= 0.2 s, <= 64 MB)
//   profile        : 100,000 keys within the 1 MiB bound                       (< 100 ms)
//   BLS index file : a 60 MB header of 7.5 million labels refused               (<= 1 s, <= 300 MB)
//   inputs file    : 1 MiB of NULs refused                                      (<= 0.1 s, <= 16 MB)
//   workbooks      : attribute-heavy parts refused                             (<= 2 s, <= 700 MB)
//                    the 10,000-category index history read                     (<= 700 MB: its text
//                    is 99 MB and its cells 160 MB; its rows are parsed a piece at a time)
// Peak memory is the resident high-water mark (VmHWM) over the read, less what the process
// held before it (the mark is reset through /proc/self/clear_refs).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench_support.h"
#include "controls/com/profile_file.h"
#include "core/files/lifo_inputs.h"
#include "core/files/options_report26.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/menu/logic/index_history.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch() {
  static tw::bench::ScratchFolder folder;
  if (folder.path.empty()) folder.Create("tw_bench_hostile");
  return folder.path;
}

std::string Write(const std::string& name, const std::string& bytes) {
  const fs::path path = Scratch() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path.string();
}

long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  }
  return 0;
}

// Runs `read` once per iteration and holds its slowest time and largest memory against the
// bounds.
void Bounded(benchmark::State& state, double maxSeconds, double maxMb, const std::function<void()>& read) {
  double slowest = 0;
  double largest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    read();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    slowest = std::max(slowest, seconds);
    largest = std::max(largest, (StatusKb("VmHWM:") - before) / 1024.0);
    state.ResumeTiming();
  }
  state.counters["slowest_ms"] = slowest * 1000;
  state.counters["peak_MB"] = largest;
  std::fprintf(stderr, "slowest %.1f ms, peak %.0f MB\n", slowest * 1000, largest);
  if (slowest > maxSeconds) state.SkipWithError("slower than the reader's bound");
  if (largest > maxMb) state.SkipWithError("more memory than the reader's bound");
}

// A read that must be refused with the given kind of error.
template <class Error, class F>
void Refused(benchmark::State& state, F&& read) {
  try {
    read();
    state.SkipWithError("a hostile file was accepted");
  } catch (const Error&) {
  }
}

void BM_OptionsFileOverTheBound(benchmark::State& state) {
  static const std::string path = Write(
      "tarnwick.ini",
      std::string(static_cast<std::size_t>(tw::bench::FixtureSize(200 << 20, static_cast<int>(tw::kOptionsFileMaxBytes) + 1)), 'Y'));
  Bounded(state, 0.2, 64, [&] { Refused<tw::BasicError>(state, [] { tw::ReadOptionsFileLines(path); }); });
}
BENCHMARK(BM_OptionsFileOverTheBound)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

void BM_OptionsFileOfEmptyLines(benchmark::State& state) {
  static const std::string path = Write("empty_lines.ini", std::string(tw::kOptionsFileMaxBytes, '\n'));
  Bounded(state, 0.2, 64, [&] { benchmark::DoNotOptimize(tw::ReadOptionsFileLines(path).size()); });
}
BENCHMARK(BM_OptionsFileOfEmptyLines)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

void BM_ProfileOfManyKeys(benchmark::State& state) {
  static const std::string path = [] {
    std::string text = "[Meter]\n";
    for (int k = 0; k < tw::bench::FixtureSize(100000, 5000); ++k) text += "k" + std::to_string(k) + "=1\n";
    return Write("many_keys.ini", text);
  }();
  Bounded(state, 0.1, 256, [&] { benchmark::DoNotOptimize(tw::com::ProfileFile::Load(path).Entries("Meter").size()); });
}
BENCHMARK(BM_ProfileOfManyKeys)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(5));

void BM_BlsHeaderOfManyLabels(benchmark::State& state) {
  static const std::string path = [] {
    std::string text = "PPI\r\nCOMMCODE____";
    while (text.size() < static_cast<std::size_t>(tw::bench::FixtureSize(60 << 20, 64 << 10))) text += " JAN2016";
    return Write("indx2016.ppi", text + "\r\n01           100.0\r\n");
  }();
  Bounded(state, 1.0, 300, [&] { Refused<tw::BasicError>(state, [] { tw::BlsIndexFile::Load(path); }); });
}
BENCHMARK(BM_BlsHeaderOfManyLabels)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

void BM_InputsFileOfNuls(benchmark::State& state) {
  tw::ResetSharedState();
  tw::g.DiskDriveDefault = Scratch().string() + "/";
  tw::g.PoolCount = 2;
  tw::ResizeCompanyArrays();
  tw::g.CurrentInputsFile = Write("act12_25.prn", std::string(tw::kLifoInputsFileMaxBytes, '\0'));
  tw::bench::AnswerFirstButton answers;
  tw::DialogService* previous = tw::SetDialogService(&answers);
  Bounded(state, 0.1, 16, [&] {
    if (tw::ReadLifoInputsFile().ok) state.SkipWithError("a file of NULs was read");
  });
  tw::SetDialogService(previous);
}
BENCHMARK(BM_InputsFileOfNuls)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

void HostileWorkbook(benchmark::State& state, const char* file) {
  const std::string path = std::string(TW_SOURCE_DIR) + "/tests/fixtures/workbook/hostile/" + file;
  Bounded(state, 2.0, 700, [&] { Refused<tw::WorkbookFileError>(state, [&] { tw::ReadWorkbookFile(path); }); });
}
void BM_WorkbookOfAttributes(benchmark::State& state) { HostileWorkbook(state, "440_attributes_100MB.xlsx"); }
BENCHMARK(BM_WorkbookOfAttributes)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));
void BM_WorkbookOfCellsWithAttributes(benchmark::State& state) {
  HostileWorkbook(state, "441_cells_with_attributes_100MB.xlsx");
}
BENCHMARK(BM_WorkbookOfCellsWithAttributes)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

// The largest workbook the program writes: the index history of 10,000 categories by 254
// months, laid out as the history screen saves it. It must still be read.
void BM_LargestIndexHistoryRead(benchmark::State& state) {
  static const std::string bytes = [] {
    tw::WorkbookGrid grid;
    grid.SetTextRC(1, 1, "PPI INDEX HISTORY");
    for (tw::Long c = 3; c <= tw::kMaxGridCols; ++c) {
      grid.SetTextRC(3, c, "Sep");
      grid.SetTextRC(4, c, "2026");
    }
    const tw::Long kCategories = tw::bench::FixtureSize(10000, 200);
    for (tw::Long r = 5; r < 5 + kCategories; ++r) {
      grid.SetTextRC(r, 1, "01" + std::to_string(100000 + r));
      grid.SetTextRC(r, 2, "Commodity number " + std::to_string(r) + std::string(70, '.'));
      for (tw::Long c = 3; c <= tw::kMaxGridCols; ++c) grid.SetNumberRC(r, c, 99999.9);
    }
    grid.SetSelection(3, 3, 4 + kCategories, tw::kMaxGridCols);
    grid.SetNumberFormat(tw::kIndexHistoryNumberFormat);
    grid.SetFrozenRowCount(4);
    grid.SetFrozenColCount(2);
    return tw::WorkbookToXlsx(grid);
  }();
  Bounded(state, 60, 700, [&] {
    const tw::WorkbookData data = tw::ReadWorkbookBytes(bytes, "history.xlsx");
    benchmark::DoNotOptimize(data.sheets.size());
  });
}
BENCHMARK(BM_LargestIndexHistoryRead)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(1));

}  // namespace

BENCHMARK_MAIN();
