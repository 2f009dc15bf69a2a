// The PPI index history of 20 yearly files of 8,000 codes by 12 months and an 8,000-line
// category list (about 2 million cells): the build to the filled sheet model (target: under
// 1.5 s) and the save of that sheet as a workbook (target: under 5 s). The save is also
// measured for 4,000 codes: the workbook writer keeps each part of the file within 64 MiB,
// and the sheet of 8,000 codes is beyond that, so its save is refused (with a message on
// the screen).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/index_history.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"

namespace {

namespace fs = std::filesystem;
constexpr int kCodes = 8000;
constexpr int kFewerCodes = 4000;
constexpr int kFirstYear = 2006;
constexpr int kYears = 20;

std::string Code(int c) {
  std::string code = "01" + std::to_string(100000 + c);
  code.resize(12, ' ');
  return code;
}

// The program folder with its "bls" folder of files of `codes` codes, written once per process.
fs::path Folder(int codes) {
  static std::map<int, fs::path> roots;
  if (roots.count(codes) != 0) return roots[codes];
  const fs::path root = [codes] {
    const fs::path r =
        fs::temp_directory_path() / ("tw_bench_history_" + std::to_string(::getpid()) + "_" + std::to_string(codes));
    fs::create_directories(r / "bls");
    std::ofstream list(r / "bls" / "catname.ppi", std::ios::binary);
    list << "PPI COMMODITY CATEGORIES (BENCH)\r\nCOMMCODE____ COMMODITY NAME\r\n";
    for (int c = 0; c < codes; ++c) list << Code(c) << " Commodity number " << c << "\r\n";
    static const char* m[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int y = kFirstYear; y < kFirstYear + kYears; ++y) {
      std::ofstream out(r / "bls" / ("indx" + std::to_string(y) + ".ppi"), std::ios::binary);
      out << "PRODUCER PRICE INDEXES " << y << " (BENCH)\r\nCOMMCODE____";
      for (int k = 0; k < 12; ++k) out << " " << m[k] << y;
      out << "\r\n";
      for (int c = 0; c < codes; ++c) {
        out << Code(c) << " ";
        for (int k = 0; k < 12; ++k) {
          out << 100 + (c % 50) << "." << (k + y) % 10 << (k == 11 ? "" : "   ");
        }
        out << "\r\n";
      }
    }
    return r;
  }();
  roots[codes] = root;
  return root;
}

void Setup(int codes) {
  tw::ResetSharedState();
  const fs::path root = Folder(codes);
  tw::g.HoldSysInfoProg = root.string();
  tw::g.HoldSysInfoData = root.string();
  tw::g.DiskDriveDefault = (root / "company").string() + "/";
  tw::g.PriorCalendarYear = std::to_string(kFirstYear + 19);
}

void BM_BuildPpiHistory(benchmark::State& state) {
  Setup(kCodes);
  for (auto _ : state) {
    auto grid = std::make_unique<tw::WorkbookGrid>();
    const tw::IndexHistoryBuild build = tw::BuildIndexHistory(*grid, tw::IndexHistoryType::Ppi);
    if (!build.built || grid->MaxCol() != 2 + 12 * kYears || grid->MaxRow() != 4 + kCodes) {
      state.SkipWithError("the history was not built whole");
      break;
    }
    state.PauseTiming();
    grid.reset();  // the grid's own destruction is not part of the build
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildPpiHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SavePpiHistory(benchmark::State& state) {
  const int codes = static_cast<int>(state.range(0));
  Setup(codes);
  tw::WorkbookGrid grid;
  if (!tw::BuildIndexHistory(grid, tw::IndexHistoryType::Ppi).built) {
    state.SkipWithError("the history was not built");
    return;
  }
  grid.SetFrozenRowCount(4);
  grid.SetFrozenColCount(2);
  const std::string path = (Folder(codes) / "history.xlsx").string();
  for (auto _ : state) {
    try {
      tw::WriteWorkbook(grid, path);
    } catch (const tw::BasicError& e) {
      state.SkipWithError(e.Description().c_str());
      break;
    }
  }
}
BENCHMARK(BM_SavePpiHistory)->Arg(kFewerCodes)->Arg(kCodes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
