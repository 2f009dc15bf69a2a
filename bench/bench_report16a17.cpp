// Reports 17 and 16a on large companies, the workbook model only: 150 pools of 100 closed
// periods, retail With UNICAP at a rate per pool (Report 17 about 4 million cells), and a
// company of 30 pools of 20 periods. Each pool's history is read once per build.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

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
          ("tw-bench-report16a17-" + std::to_string(c.pools) + "x" + std::to_string(c.periods)))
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
BENCHMARK(BM_Report17Build)->Args({30, 20})->Args({150, 100})->Unit(benchmark::kMillisecond)->Iterations(3);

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
BENCHMARK(BM_Report16aBuild)->Args({30, 20})->Args({150, 100})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  tw::DialogScript noDialogs;  // any dialog would be a failure: answered and recorded
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(FolderPath({30, 20}));
  std::filesystem::remove_all(FolderPath({150, 100}));
  return noDialogs.Failures().empty() ? 0 : 1;
}
