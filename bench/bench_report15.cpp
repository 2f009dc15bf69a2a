// Report 15 on a large retail company: 150 pools with 100 closed periods each. The
// workbook build into the grid model (the history read once for the build), and the
// history editor's Calculate of one pool of 100 periods on its built sheet, with the
// layer reserve columns written again afterwards.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_support.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialog_script.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report15/logic/report15_columns.h"
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/logic/report16_build.h"
#include "tests/support/history_company.h"

namespace {

const int kPools = tw::bench::FixtureSize(150, 6);
const int kPeriods = tw::bench::FixtureSize(100, 8);

// The company folder, written once for the whole run; the company is the current one
// afterwards.
const std::string& CompanyFolder() {
  static const std::string folder = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "tw-bench-report15").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    tw::histco::CompanyShape shape;
    shape.retail = true;
    shape.periodsClosed = kPeriods;
    shape.firstYear = 1925;
    for (int p = 1; p <= kPools; ++p) {
      shape.pools.push_back(tw::histco::GrowingPool("POOL " + std::to_string(p), 1, kPeriods, 1000.0 * p));
    }
    tw::histco::WriteCompany(dir + "/", shape);
    return dir + "/";
  }();
  return folder;
}

void Prepare() {
  const std::string& folder = CompanyFolder();
  tw::g.DiskDriveDefault = folder;
  tw::g.WherePath = folder;
  tw::g.Report15SelectedPeriod = 0;
  tw::g.WithUnicap = " ";
  tw::g.SavingAsExcel = 0;
}

void BM_Report15BuildModel(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    tw::WorkbookGrid book;
    const tw::Report16BuildResult r = tw::BuildPoolHistoryWorkbook(book, tw::Report15BuildConfig());
    if (!r.completed) state.SkipWithError("build failed");
    benchmark::DoNotOptimize(book.NumSheets());
  }
}
BENCHMARK(BM_Report15BuildModel)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(10));

void BM_Report15CalculateOnePool(benchmark::State& state) {
  Prepare();
  tw::WorkbookGrid book;
  if (!tw::BuildPoolHistoryWorkbook(book, tw::Report15BuildConfig()).completed) {
    state.SkipWithError("build failed");
    return;
  }
  book.SetSheet(1);
  for (auto _ : state) {
    const tw::HistoryCalculateResult r =
        tw::CalculateHistorySheet(book, tw::Report16ColumnMap, tw::Report15SheetRules(), "Report 15");
    if (r.outcome != tw::HistoryCalculateOutcome::Calculated) state.SkipWithError("calculate failed");
    tw::RecomputeLayerReserveColumns(book);
  }
}
BENCHMARK(BM_Report15CalculateOnePool)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(20));

}  // namespace

int main(int argc, char** argv) {
  tw::DialogScript noDialogs;  // any dialog would be a failure: answered and recorded
  benchmark::Initialize(&argc, argv);
  const int status = tw::bench::RunBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "tw-bench-report15");
  return noDialogs.Failures().empty() ? status : 1;
}
