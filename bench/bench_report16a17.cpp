// Reports 17 and 16a on large companies, the workbook model only: 150 pools of 100 closed
// periods, retail With UNICAP at a rate per pool (Report 17 about 4 million cells), and a
// company of 30 pools of 20 periods. Each pool's history is read once per build. Then
// the cost of the whole-row and whole-column inserts and deletes the sheets are shaped by.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <memory>

#include "bench/bench_support.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialog_script.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16a-17/logic/report16a_build.h"
#include "reports/report16a-17/logic/report17_build.h"
#include "tests/support/history_company.h"

namespace {

struct Company {
  int pools;
  int periods;
};

std::string FolderPath(const Company& c) {
  return (std::filesystem::temp_directory_path() /
          ("tw-bench-report16a17-" + std::to_string(c.pools) + "x" + std::to_string(c.periods) + "_" +
           std::to_string(::getpid())))
      .string();
}

void Prepare(const Company& c) {
  static std::string written;
  const std::string dir = FolderPath(c);
  if (written != dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    tw::histco::CompanyShape shape;
    shape.periodsClosed = c.periods;
    shape.firstYear = 1925;
    shape.retail = true;
    shape.method = tw::DualIndex;
    shape.unicapMode = tw::UnicapMultipleRates;
    for (int p = 1; p <= c.pools; ++p) {
      shape.pools.push_back(tw::histco::GrowingPool("POOL " + std::to_string(p), 1, c.periods, 1000.0 * p));
    }
    tw::histco::WriteCompany(dir + "/", shape);
    written = dir;
  }
  tw::g.DiskDriveDefault = dir + "/";
  tw::g.WherePath = dir + "/";
  tw::g.PeriodsClosed = static_cast<tw::Integer>(c.periods);
  tw::g.SelectedPeriod = 0;
  tw::g.WithUnicap = "T";
  tw::g.SavingAsExcel = 0;
  tw::g.ResizePoolUnicapRate();
  for (int p = 1; p <= c.pools; ++p)
    for (int k = 1; k <= c.periods; ++k) tw::g.PoolUnicapRate(p, k) = 0.01 + 0.0001 * p;
}

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_Report17Build(benchmark::State& state) {
  const Company c{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  Prepare(c);
  long cells = 0;
  for (auto _ : state) {
    tw::WorkbookGrid book;
    const tw::Report17BuildResult r = tw::BuildReport17Workbook(book);
    if (!r.completed || r.sheets != c.pools + 1) state.SkipWithError("build failed");
    cells = 0;
    for (tw::Long s = 1; s <= book.NumSheets(); ++s) {
      book.SheetData(s).ForEachCell([&](tw::Long, tw::Long, const tw::GridCell&) { ++cells; });
    }
  }
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_Report17Build)->Args({tw::bench::FixtureSize(30, 3), tw::bench::FixtureSize(20, 3)})
    ->Args({tw::bench::FixtureSize(150, 4), tw::bench::FixtureSize(100, 4)})
    ->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

void BM_Report16aBuild(benchmark::State& state) {
  const Company c{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  Prepare(c);
  for (auto _ : state) {
    tw::WorkbookGrid book;
    const tw::Report16aBuildResult r = tw::BuildReport16aWorkbook(book);
    if (!r.completed || r.sheets != c.pools) state.SkipWithError("build failed");
    benchmark::DoNotOptimize(book.NumSheets());
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_Report16aBuild)->Args({tw::bench::FixtureSize(30, 3), tw::bench::FixtureSize(20, 3)})
    ->Args({tw::bench::FixtureSize(150, 4), tw::bench::FixtureSize(100, 4)})
    ->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

// The reports open, delete and hide whole rows and columns of finished sheets. A whole
// row or column inserted and removed again must cost what it moves (the rows below it,
// the cells right of it in every row), not what the sheet holds: the same insert near the
// end of a sheet of 20,000 rows takes as long as on one of 600. Every row carries a
// format and a height, as the reports' sheets do.
tw::WorkbookGrid& FilledSheet(tw::Long rows, tw::Long cols) {
  static std::map<std::pair<tw::Long, tw::Long>, std::unique_ptr<tw::WorkbookGrid>> books;
  auto& book = books[{rows, cols}];
  if (!book) {
    book = std::make_unique<tw::WorkbookGrid>();
    for (tw::Long r = 1; r <= rows; ++r) {
      for (tw::Long c = 1; c <= cols; ++c) book->SetNumberRC(r, c, static_cast<double>(r * 1000 + c));
      book->SetSelection(r, -1, r, -1);
      book->SetNumberFormat("#,##0.000");
      book->SetRowHeightAt(r, 240 + static_cast<int>(r % 7));
    }
  }
  return *book;
}

void BM_WholeRowInsertDelete(benchmark::State& state) {
  const tw::Long rows = state.range(0), moved = state.range(1), cols = 101;
  tw::WorkbookGrid& book = FilledSheet(rows, cols);
  const tw::Long at = rows - moved + 1;
  for (auto _ : state) {
    book.InsertCells(at, -1, at, -1, tw::kShiftRows);
    book.RemoveCells(at, -1, at, -1, tw::kShiftRows);
  }
  if (book.NumberRC(rows, cols) != static_cast<double>(rows * 1000 + cols)) state.SkipWithError("rows moved wrongly");
  state.counters["moved_cells"] = static_cast<double>(2 * moved * cols);
}
const tw::Long kLongSheet = tw::bench::FixtureSize(20000, 1200);
BENCHMARK(BM_WholeRowInsertDelete)
    ->Args({600, 1})->Args({600, 60})->Args({600, 600})
    ->Args({kLongSheet, 1})->Args({kLongSheet, 60})->Args({kLongSheet, 600})->Args({kLongSheet, kLongSheet})
    ->Unit(benchmark::kMicrosecond);

void BM_WholeColumnInsertDelete(benchmark::State& state) {
  const tw::Long cols = state.range(0), moved = state.range(1), rows = 528;
  tw::WorkbookGrid& book = FilledSheet(rows, cols);
  const tw::Long at = cols - moved + 1;
  for (auto _ : state) {
    book.InsertCells(-1, at, -1, at, tw::kShiftColumns);
    book.RemoveCells(-1, at, -1, at, tw::kShiftColumns);
  }
  if (book.NumberRC(rows, cols) != static_cast<double>(rows * 1000 + cols)) state.SkipWithError("columns moved wrongly");
  state.counters["moved_cells"] = static_cast<double>(2 * moved * rows);
}
BENCHMARK(BM_WholeColumnInsertDelete)
    ->Args({101, 1})->Args({101, 10})->Args({101, 101})->Args({250, 1})->Args({250, 10})->Args({250, 250})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  tw::DialogScript noDialogs;  // any dialog would be a failure: answered and recorded
  benchmark::Initialize(&argc, argv);
  const int status = tw::bench::RunBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(FolderPath({tw::bench::FixtureSize(30, 3), tw::bench::FixtureSize(20, 3)}));
  std::filesystem::remove_all(FolderPath({tw::bench::FixtureSize(150, 4), tw::bench::FixtureSize(100, 4)}));
  return noDialogs.Failures().empty() ? status : 1;
}
