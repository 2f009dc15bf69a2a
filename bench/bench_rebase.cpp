// The base-year rebase of a company of 150 pools with 100 closed periods, from the
// question to the last write: every pool's history checked, the backups copied, every pool
// restated, recomputed and written. The history files are put back before each run.
// Report medians with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "core/engine/current_period.h"
#include "core/engine/pool_layers.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "bench/bench_support.h"
#include "platform/basic/dialogs.h"
#include "platform/fs/fs.h"
#include "reports/report16/rebase/base_year_rebase.h"

namespace tw {
namespace {

const int kPools = bench::FixtureSize(150, 10);
const int kClosed = bench::FixtureSize(100, 60);

using bench::Require;
using FirstButton = bench::AnswerFirstButton;

double Fifo(int p, int k) { return (800.0 * p + 55.0 * k) * (1.0 + 0.12 * std::cos(0.9 * k + 0.3 * p)); }
double Index(int p, int k) { return 1.0 + 0.01 * ((k * 5 + p) % 7); }

// The history of CurrentPool for periods 1..kClosed, period by period as closes leave it.
void Simulate(int p) {
  g.ResizePeriodHistoryArrays(kClosed);
  const double f = Fifo(p, 1);
  g.CurrentYearCost(1) = f;
  g.CurrentYearIndex(1) = g.CumulativeIndex(1) = g.InflatorIndex(1) = 1.0f;
  g.InventoryAtBase(1) = g.ChangeAtBase(1) = g.LayerChange(1) = f;
  g.RemainingLayerAtBase(1) = g.RemainingLayerAux1(1) = f;
  g.LifoInventory(1) = g.LayerChangeAtCost(1) = f;
  g.RemainingLayerAtCost(1) = g.RemainingLayerAux2(1) = f;
  for (int k = 2; k <= kClosed; ++k) {
    g.PeriodsClosed = kClosed;
    g.PeriodOverride = static_cast<Integer>(k);
    g.CurrentFifo = Fifo(p, k);
    g.CurrentIndexInput = Index(p, k);
    g.CurrentInventoryAtBase = 0;
    Require(ComputeCurrentPeriod());
    g.PeriodOverride = 0;
    g.CurrentYearCost(k) = g.CurrentFifo;
    g.CurrentYearIndex(k) = static_cast<Single>(g.CurrentIndexInput);
    g.InventoryAtBase(k) = g.CurrentInventoryAtBase;
    g.LayerChange(k) = g.CurrentLayerChange;
    g.LayerChangeAtCost(k) = g.CurrentLayerChangeAtCost;
    g.PeriodsClosed = static_cast<Integer>(k);
    g.ClosingInProgress = 1;
    ComputePoolLayers();
    g.ClosingInProgress = 0;
  }
  g.PeriodsClosed = kClosed;
}

struct Company {
  bench::ScratchFolder scratch;
  std::map<std::string, std::string> files;  // the history files as built
};

Company& TheCompany() {
  static FirstButton dialogs;
  static Company c;
  static const bool built = [] {
    SetDialogService(&dialogs);
    c.scratch.Create("tw_bench_rebase");
    bench::WriteBenchCompanySetup(c.scratch.path.string() + "/",
                                  {"BENCH REBASE COMPANY", SingleIndex, CostMethod, UnicapNone, 1925, kClosed, kPools,
                                   [](int p) { return "Department " + std::to_string(p); },
                                   [](int) { return Integer{1}; }});
    {
      LayerHistoryBatch batch;
      for (int p = 1; p <= kPools; ++p) {
        g.CurrentPool = g.PoolIndex = static_cast<Integer>(p);
        Simulate(p);
        Require(WriteLayerHistory());
      }
      Require(batch.Commit());
    }
    Require(ReadCompanySetup());
    for (const char* name : {kBhistFileName, kLayerHistoryFileName})
      c.files[name] = ReadFileBytes(g.DiskDriveDefault + name);
    return true;
  }();
  (void)built;
  return c;
}

void BM_RebaseWholeCompany(benchmark::State& state) {
  Company& c = TheCompany();
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& [name, bytes] : c.files) AtomicWriteFile(g.DiskDriveDefault + name, bytes);
    // Opened again, as a user would after the files were put back from elsewhere.
    Require(ReadCompanySetup());
    g.SelectedPeriod = 50;
    state.ResumeTiming();
    const RebaseResult result = UpdateBaseYear();
    if (result.outcome != RebaseOutcome::Rebased) state.SkipWithError(result.message.c_str());
  }
  state.counters["history_mb"] = static_cast<double>(c.files[kLayerHistoryFileName].size()) / 1e6;
}
BENCHMARK(BM_RebaseWholeCompany)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

TW_BENCHMARK_MAIN()
