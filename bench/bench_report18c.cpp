// Report 18c over 20 companies of 150 pools with 40 closed periods each, With UNICAP at a
// rate per pool (the build into the grid model), and the consolidation tree over 1,500
// found company folders.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_support.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialog_script.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "reports/report18/logic/report18c_build.h"
#include "tests/support/history_company.h"

namespace {

const int kCompanies = tw::bench::FixtureSize(20, 3);
const int kPools = tw::bench::FixtureSize(150, 5);
const int kPeriods = tw::bench::FixtureSize(40, 5);

std::string FolderPath() { return (std::filesystem::temp_directory_path() / "tw-bench-report18c").string(); }

// The company folders, written once for the whole run.
const std::vector<std::string>& CompanyFolders() {
  static const std::vector<std::string> folders = [] {
    std::vector<std::string> out;
    std::filesystem::remove_all(FolderPath());
    for (int c = 0; c < kCompanies; ++c) {
      // The path ends in a slash because it is handed on as it stands, both to WriteCompany and
      // later as the company path in the shared state.
      const std::string dir = FolderPath() + "/CO" + std::to_string(c) + "/";
      std::filesystem::create_directories(dir);
      tw::histco::CompanyShape shape;
      shape.name = "COMPANY " + std::to_string(c);
      shape.periodsClosed = kPeriods;
      shape.firstYear = 1980;
      // Odd-numbered companies are retail and even-numbered ones are not, so the consolidation
      // mixes both kinds: 10 of each with 20 companies.
      shape.retail = c % 2 == 1;
      shape.unicapMode = tw::UnicapMultipleRates;
      for (int p = 1; p <= kPools; ++p) {
        shape.pools.push_back(tw::histco::GrowingPool("POOL " + std::to_string(p), 1, kPeriods, 1000.0 * p));
      }
      tw::histco::WriteCompany(dir, shape);
      out.push_back(dir);
    }
    return out;
  }();
  return folders;
}

void BM_Report18cBuildModel(benchmark::State& state) {
  const std::vector<std::string>& folders = CompanyFolders();
  // The folders are fetched before this reset, so the setup below starts from a reset state even
  // when this call has just written them.
  tw::ResetSharedState();
  for (int c = 0; c < kCompanies; ++c) {
    // Companies are indexed from 0 here, while pools and periods in the rate table below start at
    // 1.
    tw::g.ConsolCompanyPaths(c) = folders[static_cast<size_t>(c)];
    tw::g.ConsolPeriodIndex(c) = kPeriods;
  }
  tw::g.ConsolLastCompanyPath = folders.back();
  tw::Report18cHooks hooks;
  // The build gets its rates through this hook. The rate depends on the pool alone: 0.01 + 0.0001
  // * p gives 0.0101 for pool 1 and 0.025 for pool 150, the same in each period up to the one
  // after the last closed.
  hooks.loadUnicapRates = [] {
    for (int p = 1; p <= kPools; ++p)
      for (int k = 1; k <= kPeriods + 1; ++k) tw::g.PoolUnicapRate(p, k) = 0.01 + 0.0001 * p;
  };
  for (auto _ : state) {
    // Both flags are set again for each pass, so every build starts with the same values whatever
    // the one before left in them.
    tw::g.WithUnicap = "T";
    tw::g.Report18UnicapFlag = 1;
    tw::WorkbookGrid book;
    const tw::Report18cBuildResult r = tw::BuildReport18cWorkbook(book, hooks);
    // A company left out would make the build shorter than the one meant to be measured, so it
    // counts as a failure too.
    if (!r.completed || !r.leftOut.empty()) state.SkipWithError("build failed");
    benchmark::DoNotOptimize(book.MaxRow());
  }
}
BENCHMARK(BM_Report18cBuildModel)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(5))->Repetitions(tw::bench::Times(3))->ReportAggregatesOnly(true);

void BM_ConsolidationTree1500(benchmark::State& state) {
  tw::ResetSharedState();
  // Integer division nests the paths: 10 companies to a region and 5 regions to a group, giving
  // 150 regions in 30 groups. Entry 1234 becomes GROUP24, REGION123, CO1234. The paths are only
  // strings in the shared state; no folders are created for them.
  for (long i = 0; i < 1500; ++i) {
    tw::g.HoldFoundPath(i) = "C:\\LIFO\\GROUP" + std::to_string(i / 50) + "\\REGION" + std::to_string(i / 10) +
                             "\\CO" + std::to_string(i);
    tw::g.CompanyListName(i) = "COMPANY " + std::to_string(i);
    tw::g.CompanyListPeriod(i) = "12/31/2023";
  }
  for (auto _ : state) {
    const std::vector<tw::ConsolTreeItem> items = tw::BuildConsolidationTree();
    // The expansion works on the items just built, so each pass times both steps together.
    const std::vector<bool> expanded = tw::ConsolTreeExpansion(items);
    benchmark::DoNotOptimize(expanded.size());
  }
}
BENCHMARK(BM_ConsolidationTree1500)->Unit(benchmark::kMillisecond)->Repetitions(tw::bench::Times(3))->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  tw::DialogScript noDialogs;  // any dialog would be a failure: answered and recorded
  benchmark::Initialize(&argc, argv);
  const int status = tw::bench::RunBenchmarks();
  benchmark::Shutdown();
  // When a filter leaves out the build benchmark the folder was never created; remove_all accepts
  // a missing path.
  std::filesystem::remove_all(FolderPath());
  return noDialogs.Failures().empty() ? status : 1;
}
