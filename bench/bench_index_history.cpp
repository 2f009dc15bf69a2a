// The PPI index history of 20 yearly files of 8,000 codes by 12 months and an 8,000-line
// category list (about 2 million cells): the build to the filled sheet model (target: under
// 1.5 s), the save of that sheet as a workbook (target: under 5 s; its sheet part is about
// 70 MB) and the workbook's read back into a grid, as a user would open the saved file.
// Each runs five times: the median is the figure to read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/bench_support.h"
#include "core/state/shared_state.h"
#include "ipic/menu/logic/index_history.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"

namespace {

namespace fs = std::filesystem;
const int kCodes = tw::bench::FixtureSize(8000, 200);
constexpr int kFirstYear = 2006;
const int kYears = tw::bench::FixtureSize(20, 3);

std::string Code(int c) {
  std::string code = "01" + std::to_string(100000 + c);
  code.resize(12, ' ');
  return code;
}

// The folders written, removed when the program ends.
struct Folders {
  std::map<int, fs::path> roots;
  ~Folders() {
    std::error_code ec;
    for (const auto& [codes, root] : roots) fs::remove_all(root, ec);
  }
};

// The program folder with its "bls" folder of files of `codes` codes, written once per process.
fs::path Folder(int codes) {
  static Folders folders;
  std::map<int, fs::path>& roots = folders.roots;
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
BENCHMARK(BM_BuildPpiHistory)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(1))->Repetitions(tw::bench::Times(5));

// The history as the screen saves it: built, the top 4 rows and left 2 columns frozen.
const tw::WorkbookGrid* SaveableHistory() {
  static std::unique_ptr<tw::WorkbookGrid> grid = [] {
    Setup(kCodes);
    auto g = std::make_unique<tw::WorkbookGrid>();
    if (!tw::BuildIndexHistory(*g, tw::IndexHistoryType::Ppi).built) return std::unique_ptr<tw::WorkbookGrid>();
    g->SetFrozenRowCount(4);
    g->SetFrozenColCount(2);
    return g;
  }();
  return grid.get();
}

std::string SavedPath() { return (Folder(kCodes) / "history.xlsx").string(); }

void BM_SavePpiHistory(benchmark::State& state) {
  const tw::WorkbookGrid* grid = SaveableHistory();
  if (grid == nullptr) {
    state.SkipWithError("the history was not built");
    return;
  }
  for (auto _ : state) {
    try {
      tw::WriteWorkbook(*grid, SavedPath());
    } catch (const tw::BasicError& e) {
      state.SkipWithError(e.Description().c_str());
      break;
    }
  }
  state.counters["file_MB"] = static_cast<double>(fs::file_size(SavedPath())) / (1 << 20);
}
BENCHMARK(BM_SavePpiHistory)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(1))->Repetitions(tw::bench::Times(5));

void BM_ReadSavedPpiHistory(benchmark::State& state) {
  const tw::WorkbookGrid* grid = SaveableHistory();
  if (grid == nullptr || !fs::exists(SavedPath())) {
    state.SkipWithError("the history was not saved");
    return;
  }
  for (auto _ : state) {
    auto read = std::make_unique<tw::WorkbookGrid>();
    try {
      tw::Integer type = 0;
      tw::ReadWorkbook(*read, SavedPath(), type);
    } catch (const tw::WorkbookFileError& e) {
      state.SkipWithError(e.Detail().c_str());
      break;
    } catch (const tw::BasicError& e) {
      state.SkipWithError(e.Description().c_str());
      break;
    }
    if (read->MaxCol() < grid->MaxCol() || read->NumberRC(4 + kCodes, 2 + 12 * kYears) != grid->NumberRC(4 + kCodes, 2 + 12 * kYears)) {
      state.SkipWithError("the history did not read back whole");
      break;
    }
    state.PauseTiming();
    read.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadSavedPpiHistory)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(1))->Repetitions(tw::bench::Times(5));

}  // namespace

TW_BENCHMARK_MAIN()
