// Screen 3's calculation on a company of 150 pools with 99 closed periods (period 100
// under way), retail method with dual-index layer pricing (the widest sheet):
//   BM_CalcScreen3Pass   one full CalcScreen3 pass, every pool's history from the cache
//                        (what every edit costs);
//   BM_Screen3Edit       a typed FIFO through the grid's events (edit + one pass);
//   BM_CalcScreen3Cold   the first pass with an empty cache (every history read once).
// Report medians with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/engine/current_period.h"
#include "core/engine/pool_layers.h"
#include "core/files/company_setup.h"
#include "core/files/file_result.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "bench/bench_support.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_load.h"
#include "platform/basic/dialogs.h"
#include "platform/fs/fs.h"

namespace tw {
namespace {

// Both sizes are read from the environment while statics are initialised, before main: 150 pools
// with 99 closed periods for the figures, 10 pools with 20 under TW_BENCH_SMOKE. The rows that
// BM_Screen3Edit types into follow from kPools, so the two cannot drift apart.
const int kPools = bench::FixtureSize(150, 10);
const int kClosed = bench::FixtureSize(99, 20);

using bench::Require;
using FirstButton = bench::AnswerFirstButton;

// A level that rises with pool and period, swung by up to 12% either way so that some periods fall
// and others grow. Pool 1 goes from about 892 in period 1 to about 855 in period 2, although its
// level before the swing rises from 855 to 910.
double Fifo(int p, int k) { return (800.0 * p + 55.0 * k) * (1.0 + 0.12 * std::cos(0.9 * k + 0.3 * p)); }
// Stays between 1.00 and 1.06: pool 1 in period 3 gives 16 % 7 = 2, so 1.02.
double Index(int p, int k) { return 1.0 + 0.01 * ((k * 5 + p) % 7); }

// The history of CurrentPool for periods 1..kClosed, period by period as closes leave it.
void Simulate(int p) {
  g.ResizePeriodHistoryArrays(kClosed);
  const double f = Fifo(p, 1);
  // Period 1 has no earlier layer to build on, so it is filled in by hand: at an index of 1, every
  // base amount equals the FIFO. LIFO is 0.6 of it and FIFO at cost 0.75, which leaves the reserve
  // at 0.15.
  g.CurrentYearCost(1) = f;
  g.CurrentYearIndex(1) = g.CumulativeIndex(1) = g.InflatorIndex(1) = 1.0f;
  g.InventoryAtBase(1) = g.ChangeAtBase(1) = g.LayerChange(1) = f;
  g.RemainingLayerAtBase(1) = g.RemainingLayerAux1(1) = f;
  g.LifoInventory(1) = g.LayerChangeAtCost(1) = 0.6 * f;
  g.RemainingLayerAtCost(1) = g.RemainingLayerAux2(1) = 0.6 * f;
  g.CostFifoInventory(1) = 0.75 * f;
  g.LifoReserve(1) = g.LifoExpense(1) = 0.15 * f;
  g.LifoCostComplement(1) = 0.6f;
  for (int k = 2; k <= kClosed; ++k) {
    // The two engine calls of a period need different settings. ComputeCurrentPeriod runs with all
    // the periods counted as closed and k as the override; ComputePoolLayers runs with the
    // override cleared, k as the last closed period and the closing flag up. Each pass therefore
    // sets PeriodsClosed twice.
    g.PeriodsClosed = kClosed;
    g.PeriodOverride = static_cast<Integer>(k);
    g.CurrentFifo = Fifo(p, k);
    g.CurrentIndexInput = Index(p, k);
    g.CurrentLayerPricingIndex = 1.0 + 0.005 * (k % 3);
    g.CurrentLifoCostComplement = 0.6;
    g.CurrentFifoCostComplement = 0.75;
    // Cleared so that the amount computed for period k - 1 is not still there when period k is
    // computed.
    g.CurrentInventoryAtBase = 0;
    Require(ComputeCurrentPeriod());
    g.PeriodOverride = 0;
    // The results go into the period arrays before ComputePoolLayers runs, and before the next
    // pass overwrites the Current fields.
    g.CurrentYearCost(k) = g.CurrentFifo;
    g.CurrentYearIndex(k) = static_cast<Single>(g.CurrentIndexInput);
    g.InventoryAtBase(k) = g.CurrentInventoryAtBase;
    g.LayerChange(k) = g.CurrentLayerChange;
    g.LayerChangeAtCost(k) = g.CurrentLayerChangeAtCost;
    g.CostFifoInventory(k) = g.CurrentCostFifoInventory;
    g.LifoCostComplement(k) = 0.6f;
    g.PeriodsClosed = static_cast<Integer>(k);
    g.ClosingInProgress = 1;
    ComputePoolLayers();
    g.ClosingInProgress = 0;
  }
  g.PeriodsClosed = kClosed;
}

struct Company {
  bench::ScratchFolder scratch;
};

void Build(Company& c) {
  c.scratch.Create("tw_bench_screen3");
  bench::WriteBenchCompanySetup(c.scratch.path.string() + "/",
                                {"BENCH RETAIL COMPANY", DualIndex, RetailMethod, UnicapNone, 1925, kClosed, kPools,
                                 [](int p) { return "Department " + std::to_string(p); },
                                 [](int) { return Integer{1}; }});
  for (int p = 1; p <= kPools; ++p) {
    // Simulate and WriteLayerHistory take no pool from each other: the history arrays hold one
    // pool at a time, so each pool is written out before the next one is simulated.
    g.CurrentPool = g.PoolIndex = static_cast<Integer>(p);
    Simulate(p);
    Require(WriteLayerHistory());
  }
  // The inputs are filled in after this read, so that nothing it loads can replace them.
  Require(ReadCompanySetup());
  for (int p = 1; p <= kPools; ++p) {
    // Every third pool shrinks, so that decrements are priced through the layers.
    g.InputFifo(p) = Fifo(p, kClosed) * (p % 3 == 0 ? 0.8 : 1.06);
    // The index of the period under way, one past the last closed: with 99 closed, pool 1 gets 501
    // % 7 = 4, so 1.04.
    g.InputCurrentIndex(p) = Index(p, kClosed + 1);
    g.InputLayerPricingIndex(p) = 1.01;
    g.InputLifoCostComplement(p) = 0.61;
    g.InputFifoCostComplement(p) = 0.76;
  }
}

struct Sheet {
  WorkbookGrid grid;
  Screen3Session session;
};

// Builds the company and the sheet on the first call and hands the same sheet to every benchmark,
// so edits made by one remain for the next. The objects are static because the dialog service and
// the grid's events go on using them after the build.
Sheet& TheSheet() {
  static Company company;
  static FirstButton dialogs;
  static Sheet sheet;
  static const bool built = [] {
    SetDialogService(&dialogs);
    Build(company);
    BuildScreen3Sheet(sheet.grid, sheet.session);
    // The events are set only after BuildScreen3Sheet. Their handlers call TheSheet(), and
    // entering it again while `built` is still being initialised is undefined behaviour.
    sheet.grid.Events().edited = [] { Screen3CellsEdited(TheSheet().grid, TheSheet().session); };
    sheet.grid.Events().end_recalc = [] { CalcScreen3(TheSheet().grid, TheSheet().session); };
    return true;
  }();
  (void)built;
  return sheet;
}

void BM_CalcScreen3Pass(benchmark::State& state) {
  Sheet& s = TheSheet();
  for (auto _ : state) CalcScreen3(s.grid, s.session);
  // Read once the loop is over, so the counters add nothing to the measured time.
  state.counters["pools"] = static_cast<double>(s.session.layout.n());
  state.counters["lifo_k"] = s.grid.NumberRC(s.session.layout.T, s.session.layout.c + 1) / 1000.0;
}
BENCHMARK(BM_CalcScreen3Pass)->Unit(benchmark::kMillisecond);

void BM_Screen3Edit(benchmark::State& state) {
  Sheet& s = TheSheet();
  long k = 0;
  for (auto _ : state) {
    // Each pool takes two rows from row 7 on: pool 1 is row 7, pool 2 row 9, pool 150 row 305. The
    // number typed grows with k, so when a run comes back to row 7 at k = 150 it types 10150 over
    // 10000, a real change.
    s.grid.UserEdit(7 + 2 * (k % kPools), 4, std::to_string(10000 + k));
    ++k;
  }
}
BENCHMARK(BM_Screen3Edit)->Unit(benchmark::kMillisecond);

void BM_CalcScreen3Cold(benchmark::State& state) {
  Sheet& s = TheSheet();
  for (auto _ : state) {
    // Clearing the cache is inside the timed loop, so its cost is part of the figure.
    s.session.history.Clear();
    CalcScreen3(s.grid, s.session);
  }
}
BENCHMARK(BM_CalcScreen3Cold)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

TW_BENCHMARK_MAIN()
