// What a damaged or hostile file may cost each reader: the time and the peak memory of
// refusing it (or of reading the largest file the reader must still take), measured per
// read and held against the reader's bounds. A hostile file taken, or a read beyond its
// memory bound, ends the benchmark with an error, so `make bench` shows it; a read slower
// than its time bound is told (the counter over_time_bound and a line on the error output)
// and ends nothing, since a loaded machine is slow. The counters give the figures:
//   options file   : 200 MB tarnwick.ini refused, 1 MiB of empty lines read   (<= 0.2 s, <= 64 MB)
//   profile        : 100,000 keys within the 1 MiB bound                       (< 100 ms)
//   BLS index file : a 60 MB header of 7.5 million labels refused               (<= 1 s, <= 300 MB)
//                    an options file at its bound without the IPIC line: its completion
//                    refused, the file left as it was                           (<= 0.2 s, <= 64 MB)
//   setup file     : 150 pools and a repeated pool line refused                (<= 0.1 s, <= 16 MB)
//   inputs file    : 1 MiB of NULs refused                                      (<= 0.1 s, <= 16 MB)
//                    1 MiB of prose (no heading) refused                        (<= 0.1 s, <= 32 MB)
//   workbooks      : attribute-heavy parts refused                             (<= 2 s, <= 700 MB)
//                    10.3 million CDATA sections and texts refused (128 MB)     (<= 2 s, <= 400 MB)
//                    9.2 million texts between elements refused (46 MB)         (<= 2 s, <= 400 MB)
//                    5,000 sheets refused                                       (<= 0.5 s, <= 64 MB)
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
#include <iterator>
#include <string>

#include "bench_support.h"
#include "controls/com/profile_file.h"
#include "core/files/company_setup.h"
#include "core/files/lifo_inputs.h"
#include "core/files/options_report26.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/menu/logic/index_history.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "tests/support/generated_workbook.h"
#include "shell/logic/options_file.h"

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

// Runs `read` once per iteration (it gives what went wrong, or nullptr) and holds its slowest
// time and largest memory against the bounds. What went wrong ends the benchmark once,
// after its loop, as the library asks.
void Bounded(benchmark::State& state, double maxSeconds, double maxMb, const std::function<const char*()>& read) {
  double slowest = 0;
  double largest = 0;
  const char* failure = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const char* wrong = read();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    if (failure == nullptr) failure = wrong;
    slowest = std::max(slowest, seconds);
    largest = std::max(largest, (StatusKb("VmHWM:") - before) / 1024.0);
    state.ResumeTiming();
  }
  state.counters["slowest_ms"] = slowest * 1000;
  state.counters["peak_MB"] = largest;
  state.counters["over_time_bound"] = slowest > maxSeconds ? 1 : 0;
  std::fprintf(stderr, "slowest %.1f ms, peak %.0f MB%s\n", slowest * 1000, largest,
               slowest > maxSeconds ? " (slower than the reader's bound)" : "");
  if (failure == nullptr && largest > maxMb) failure = "more memory than the reader's bound";
  if (failure != nullptr) state.SkipWithError(failure);
}

// A read that must be refused with the given kind of error: what went wrong, or nullptr.
template <class Error, class F>
const char* Refused(F&& read) {
  try {
    read();
    return "a hostile file was accepted";
  } catch (const Error&) {
    return nullptr;
  }
}

void BM_OptionsFileOverTheBound(benchmark::State& state) {
  static const std::string path = Write(
      "tarnwick.ini",
      std::string(static_cast<std::size_t>(tw::bench::FixtureSize(200 << 20, static_cast<int>(tw::kOptionsFileMaxBytes) + 1)), 'Y'));
  Bounded(state, 0.2, 64, [&] { return Refused<tw::BasicError>([] { tw::ReadOptionsFileLines(path); }); });
}
BENCHMARK(BM_OptionsFileOverTheBound)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

void BM_OptionsFileOfEmptyLines(benchmark::State& state) {
  static const std::string path = Write("empty_lines.ini", std::string(tw::kOptionsFileMaxBytes, '\n'));
  Bounded(state, 0.2, 64, [&] {
    benchmark::DoNotOptimize(tw::ReadOptionsFileLines(path).size());
    return nullptr;
  });
}
BENCHMARK(BM_OptionsFileOfEmptyLines)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

// An options file at its bound without the IPIC line: the start-up's completion would take
// it past the bound, so it is refused and the file stays as it was.
void BM_OptionsFileAtTheBoundCompleted(benchmark::State& state) {
  const std::string bytes = "ENABLE REPORT 26 FOR ALL COMPANIES = NO\r\n" +
                            std::string(tw::kOptionsFileMaxBytes - 19 - 41 - 2, 'x') + "\r\n";
  tw::g.HoldSysInfoProg = Scratch().string();
  const std::string path = Write("tarnwick.ini", bytes);
  Bounded(state, 0.2, 64, [&] {
    return tw::ReadOptionsFileAtStartup().ok ? "the options file was written past its bound" : nullptr;
  });
  std::ifstream in(path, std::ios::binary);
  if (!state.error_occurred() &&
      std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) != bytes)
    state.SkipWithError("the options file was changed");
}
BENCHMARK(BM_OptionsFileAtTheBoundCompleted)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

// A setup file of 150 pools whose last pool line repeats pool 2: refused, naming the line.
void BM_SetupFileOfARepeatedPool(benchmark::State& state) {
  tw::ResetSharedState();
  tw::g.DiskDriveDefault = Scratch().string() + "/";
  std::string text = "File named x\r\n\r\nCompany name:Pools Co\r\nNumber of LIFO periods closed:1\r\n"
                     "Period name for last period closed:12/31/2010\r\nLayer Pricing Method:1\r\n\r\n"
                     "Pools data:\r\nNo. Name\r\n";
  for (int p = 1; p <= 150; ++p) text += std::to_string(p) + std::string(p < 10 ? 3 : p < 100 ? 2 : 1, ' ') + "Pool\r\n";
  text += "2   Again\r\n\r\nPeriod end labels:\r\nPeriod 1  12/31/2010\r\n";
  Write("coinfow.dat", text);
  tw::bench::AnswerFirstButton answers;
  tw::DialogService* previous = tw::SetDialogService(&answers);
  Bounded(state, 0.1, 16, [&] { return tw::ReadCompanySetup().ok ? "a repeated pool line was read" : nullptr; });
  tw::SetDialogService(previous);
}
BENCHMARK(BM_SetupFileOfARepeatedPool)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

void BM_ProfileOfManyKeys(benchmark::State& state) {
  static const std::string path = [] {
    std::string text = "[Meter]\n";
    for (int k = 0; k < tw::bench::FixtureSize(100000, 5000); ++k) text += "k" + std::to_string(k) + "=1\n";
    return Write("many_keys.ini", text);
  }();
  Bounded(state, 0.1, 256, [&] {
    benchmark::DoNotOptimize(tw::com::ProfileFile::Load(path).Entries("Meter").size());
    return nullptr;
  });
}
BENCHMARK(BM_ProfileOfManyKeys)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(5));

void BM_BlsHeaderOfManyLabels(benchmark::State& state) {
  static const std::string path = [] {
    std::string text = "PPI\r\nCOMMCODE____";
    while (text.size() < static_cast<std::size_t>(tw::bench::FixtureSize(60 << 20, 64 << 10))) text += " JAN2016";
    return Write("indx2016.ppi", text + "\r\n01           100.0\r\n");
  }();
  Bounded(state, 1.0, 300, [&] { return Refused<tw::BasicError>([] { tw::BlsIndexFile::Load(path); }); });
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
  Bounded(state, 0.1, 16, [&] { return tw::ReadLifoInputsFile().ok ? "a file of NULs was read" : nullptr; });
  tw::SetDialogService(previous);
}
BENCHMARK(BM_InputsFileOfNuls)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

// A plain text of 1 MiB, no inputs file: refused (it has no heading) before any value is read.
void BM_InputsFileOfProse(benchmark::State& state) {
  tw::ResetSharedState();
  tw::g.DiskDriveDefault = Scratch().string() + "/";
  tw::g.PoolCount = 2;
  tw::ResizeCompanyArrays();
  std::string text;
  while (text.size() + 64 < tw::kLifoInputsFileMaxBytes) text += "1 The stock was counted on the last day of the year.\r\n";
  tw::g.CurrentInputsFile = Write("notes.prn", text);
  tw::bench::AnswerFirstButton answers;
  tw::DialogService* previous = tw::SetDialogService(&answers);
  Bounded(state, 0.1, 32, [&] { return tw::ReadLifoInputsFile().ok ? "a text without a heading was read" : nullptr; });
  tw::SetDialogService(previous);
}
BENCHMARK(BM_InputsFileOfProse)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

// The bombs' shared strings are deflated hard, so a few bytes of file unpack to many.
std::string GeneratedWorkbook(int sheets, const std::string& sheet, const std::string& strings) {
  return tw::testsupport::GeneratedWorkbook(sheets, sheet, strings, 9);
}

std::string Repeated(const std::string& piece, int times) {
  return tw::testsupport::Repeated(piece, static_cast<std::size_t>(times));
}

const std::string kOneCellSheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>";

void GeneratedHostileWorkbook(benchmark::State& state, const std::string& bytes, double maxSeconds, double maxMb) {
  Bounded(state, maxSeconds, maxMb,
          [&] { return Refused<tw::WorkbookFileError>([&] { tw::ReadWorkbookBytes(bytes, "hostile.xlsx"); }); });
}

// The shared strings of a 0.26 MB file: "<![CDATA[]]>a" 10.3 million times, 20.6 million
// nodes once parsed (1.3 GB); refused from its count.
void BM_WorkbookOfCdataSections(benchmark::State& state) {
  static const std::string bytes = GeneratedWorkbook(
      1, kOneCellSheet,
      "<sst><si><t>" + Repeated("<![CDATA[]]>a", tw::bench::FixtureSize(10'300'000, 4'800'000)) + "</t></si></sst>");
  GeneratedHostileWorkbook(state, bytes, 2.0, 400);
}
BENCHMARK(BM_WorkbookOfCdataSections)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

// 9.2 million texts between empty elements: the elements alone stay within the budget, the
// texts beside them do not.
void BM_WorkbookOfTextRuns(benchmark::State& state) {
  static const std::string bytes = GeneratedWorkbook(
      1, "<worksheet><sheetData/>" + Repeated("<a/>b", tw::bench::FixtureSize(9'200'000, 4'800'000)) + "</worksheet>",
      "<sst/>");
  GeneratedHostileWorkbook(state, bytes, 2.0, 400);
}
BENCHMARK(BM_WorkbookOfTextRuns)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

void BM_WorkbookOfManySheets(benchmark::State& state) {
  static const std::string bytes = GeneratedWorkbook(5000, kOneCellSheet, "<sst/>");
  GeneratedHostileWorkbook(state, bytes, 0.5, 64);
}
BENCHMARK(BM_WorkbookOfManySheets)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

void HostileWorkbook(benchmark::State& state, const char* file) {
  const std::string path = std::string(TW_SOURCE_DIR) + "/tests/fixtures/workbook/hostile/" + file;
  Bounded(state, 2.0, 700, [&] { return Refused<tw::WorkbookFileError>([&] { tw::ReadWorkbookFile(path); }); });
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
    return nullptr;
  });
}
BENCHMARK(BM_LargestIndexHistoryRead)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(1));

}  // namespace

TW_BENCHMARK_MAIN()
