// Reports 18a, 19, 19c and 1 on large companies, model only (no screens): Report 18a for
// 150 pools x 100 periods (retail, With UNICAP, inputs file present) and 30 x 20; Report
// 19 all pools, all years, by year, 150 x 100, without and with UNICAP (which recomputes
// the UNICAP layers of the closed periods); Report 19 of the period under way for 150 pools
// of which 50 are added for it (each a base period as the close stores it), without and
// with UNICAP; Report 19c over 20 companies of 30 pools x 20 periods; Report 1 with 500
// rows, for a pool with history and for a pool added for the period.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_support.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialog_script.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18a-19-1/logic/report18a_build.h"
#include "reports/report18a-19-1/logic/report19_run.h"
#include "reports/report18a-19-1/logic/report1_matrix.h"
#include "tests/support/history_company.h"

namespace {

// One folder per process: two runs at once (CTest in two build trees) keep apart.
std::string Root() {
  return (std::filesystem::temp_directory_path() / ("tw-bench-report18a_" + std::to_string(::getpid()))).string();
}

// A company folder of `pools` growing pools over `periods` closed periods, the last `added`
// of them added for the period under way (no history), with the inputs file of the period
// under way; written once per shape.
std::string Company(const std::string& name, int pools, int periods, bool retail, bool unicap, int added = 0) {
  const std::string dir = Root() + "/" + name;
  if (!std::filesystem::exists(dir + "/coinfow.dat")) {
    std::filesystem::create_directories(dir);
    tw::histco::CompanyShape shape;
    shape.name = name;
    shape.periodsClosed = periods;
    shape.firstYear = 1925;
    shape.retail = retail;
    shape.unicapMode = unicap ? tw::UnicapMultipleRates : tw::UnicapNone;
    for (int p = 1; p <= pools; ++p) {
      if (p > pools - added) {
        shape.pools.push_back(tw::histco::PoolHistory{"ADDED " + std::to_string(p), periods + 1, {}, {}});
        continue;
      }
      shape.pools.push_back(tw::histco::GrowingPool("POOL " + std::to_string(p), 1, periods, 1000.0 * p));
    }
    tw::histco::WriteCompany(dir + "/", shape);
    std::vector<tw::histco::PoolInput> inputs;
    for (int p = 1; p <= pools; ++p) inputs.push_back({static_cast<tw::Integer>(p), 2000.0 * p, 1.03, 1.01});
    tw::histco::WriteInputs(dir + "/act.prn", inputs);
  }
  return dir + "/";
}

void Open(const std::string& folder, bool unicap) {
  tw::ResetSharedState();
  tw::g.DiskDriveDefault = folder;
  tw::g.WherePath = folder;
  tw::g.HoldGetCoinfoWhereFrom = "bench";
  if (!tw::ReadCompanySetup().ok) tw::bench::Stop("the company setup was not read");
  tw::g.CurrentInputsFile = folder + "act.prn";
  tw::g.WithUnicap = unicap ? "T" : "";
  tw::g.ResizePoolUnicapRate();
  for (int p = 1; p <= tw::g.PoolCount; ++p)
    for (int k = 1; k <= tw::g.PeriodsClosed + 1; ++k) tw::g.PoolUnicapRate(p, k) = 0.01 + 0.0001 * p;
}

void Report18a(benchmark::State& state, int pools, int periods) {
  const std::string folder = Company("r18a-" + std::to_string(pools) + "x" + std::to_string(periods), pools, periods,
                                     true, true);
  Open(folder, true);
  for (auto _ : state) {
    tw::WorkbookGrid book;
    const tw::Report18aBuildResult r = tw::BuildReport18aWorkbook(book);
    if (!r.completed) state.SkipWithError("build failed");
    benchmark::DoNotOptimize(book.NumSheets());
  }
}
void BM_Report18a_150x100(benchmark::State& state) { Report18a(state, tw::bench::FixtureSize(150, 4), tw::bench::FixtureSize(99, 4)); }
void BM_Report18a_30x20(benchmark::State& state) { Report18a(state, tw::bench::FixtureSize(30, 3), tw::bench::FixtureSize(19, 3)); }
BENCHMARK(BM_Report18a_150x100)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(5));
BENCHMARK(BM_Report18a_30x20)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(10));

void Report19AllYears(benchmark::State& state, bool unicap) {
  const int pools = tw::bench::FixtureSize(150, 4);
  const int periods = tw::bench::FixtureSize(99, 4);
  const std::string name = std::string(unicap ? "r19u-" : "r19-") + std::to_string(pools) + "x" + std::to_string(periods);
  Open(Company(name, pools, periods, false, unicap), unicap);
  tw::Report19Selection s;
  s.yearOption = 1;
  const tw::Report19Parameters p = tw::Report19ParametersOf(s, tw::g.PeriodsClosed, true, tw::g.PoolCount, false, false);
  for (auto _ : state) {
    tw::WorkbookGrid book;
    if (!tw::RunReport19(book, p).completed) state.SkipWithError("run failed");
  }
}
void BM_Report19_AllYearsByYear_150x100(benchmark::State& state) { Report19AllYears(state, false); }
// With UNICAP: every pool's UNICAP layers of the closed periods are recomputed.
void BM_Report19_WithUnicap_AllYearsByYear_150x100(benchmark::State& state) { Report19AllYears(state, true); }
BENCHMARK(BM_Report19_AllYearsByYear_150x100)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(10));
BENCHMARK(BM_Report19_WithUnicap_AllYearsByYear_150x100)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(5));

// The period under way of 150 pools, 50 of them added for it: each added pool's base period
// is put as the close stores it (with UNICAP, its UNICAP layer recomputed too).
void Report19UnderWayWithNewPools(benchmark::State& state, bool unicap) {
  const int pools = tw::bench::FixtureSize(150, 4);
  const int added = tw::bench::FixtureSize(50, 2);
  const int periods = tw::bench::FixtureSize(20, 3);
  const std::string name = std::string(unicap ? "r19nu-" : "r19n-") + std::to_string(pools) + "x" + std::to_string(periods);
  Open(Company(name, pools, periods, false, unicap, added), unicap);
  tw::Report19Selection s;
  s.yearOption = 3;  // the period under way
  const tw::Report19Parameters p = tw::Report19ParametersOf(s, tw::g.PeriodsClosed, true, tw::g.PoolCount, false, false);
  for (auto _ : state) {
    tw::WorkbookGrid book;
    if (!tw::RunReport19(book, p).completed) state.SkipWithError("run failed");
  }
}
void BM_Report19_UnderWay_NewPools_150(benchmark::State& state) { Report19UnderWayWithNewPools(state, false); }
void BM_Report19_WithUnicap_UnderWay_NewPools_150(benchmark::State& state) { Report19UnderWayWithNewPools(state, true); }
BENCHMARK(BM_Report19_UnderWay_NewPools_150)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(10));
BENCHMARK(BM_Report19_WithUnicap_UnderWay_NewPools_150)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(10));

void BM_Report19c_20Companies(benchmark::State& state) {
  const int companies = tw::bench::FixtureSize(20, 3);
  const int periods = tw::bench::FixtureSize(20, 3);
  std::vector<std::string> folders;
  for (int c = 0; c < companies; ++c) {
    folders.push_back(Company("r19c-" + std::to_string(c), tw::bench::FixtureSize(30, 3), periods, c % 2 == 0, false));
  }
  Open(folders[0], false);
  tw::g.ConsolidatedReport19 = 1;
  tw::g.ConsolSavedCompany(1) = folders[0];
  tw::g.ConsolSavedCompany(2) = "1";
  for (int c = 0; c < companies; ++c) {
    tw::g.ConsolCompanyPaths(c) = folders[static_cast<size_t>(c)];
    tw::g.ConsolPeriodIndex(c) = static_cast<tw::Integer>(periods);
  }
  tw::Report19Parameters p;
  p.firstPool = 1;
  p.lastPool = 0;
  p.rowsFor = "P";
  for (auto _ : state) {
    tw::WorkbookGrid book;
    if (!tw::RunReport19(book, p).completed) state.SkipWithError("run failed");
  }
  tw::g.ConsolidatedReport19 = 0;
}
BENCHMARK(BM_Report19c_20Companies)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(10));

void BM_Report1_500Rows(benchmark::State& state) {
  Open(Company("r1", 3, 20, false, false), false);
  tw::Report1Entries e;
  e.text[1] = "1";
  e.edited[1] = true;  // a small increment: the 500-row cap
  for (auto _ : state) {
    const tw::Report1Matrix m = tw::CalcReport1Matrix(2, e);
    if (!m.ok || m.fifo.size() != 500) state.SkipWithError("no matrix");
    tw::WorkbookGrid book;
    tw::FillReport1Grid(book, 2, m);
  }
}
BENCHMARK(BM_Report1_500Rows)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(10));

// A pool added for the period: every cell is its base period as the close stores it.
void BM_Report1_NewPool_500Rows(benchmark::State& state) {
  Open(Company("r1n", 3, 20, false, false, 1), false);
  tw::Report1Entries e;
  e.text[1] = "1";
  e.edited[1] = true;
  for (auto _ : state) {
    const tw::Report1Matrix m = tw::CalcReport1Matrix(3, e);
    if (!m.ok || !m.newPool || m.fifo.size() != 500) state.SkipWithError("no matrix");
    tw::WorkbookGrid book;
    tw::FillReport1Grid(book, 3, m);
  }
}
BENCHMARK(BM_Report1_NewPool_500Rows)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(10));

}  // namespace

int main(int argc, char** argv) {
  tw::DialogScript noDialogs;  // any dialog would be a failure: answered and recorded
  benchmark::Initialize(&argc, argv);
  const int status = tw::bench::RunBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Root());
  return noDialogs.Failures().empty() ? status : 1;
}
