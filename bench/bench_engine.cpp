// LIFO engine benchmarks on a company of 150 pools with 99 closed periods and UNICAP
// rates per pool:
//   BM_RecomputeCompany  ComputePoolLayers (UNICAP run) for every pool of the company;
//   BM_CloseAccepted     ClosePeriod of period 100, with every file write;
//   BM_CloseUnbatched    the same with history batches switched off (every pool's write
//                        rewrites layerhistory.dat), for comparison;
//   BM_UncloseAccepted   UnclosePeriod of period 99;
//   BM_CloseRefused      ClosePeriod when 100 periods are closed (refused);
//   BM_SaveCompanySetup  WriteCompanySetup of the company, as Company Setup saves it;
//   BM_ReadInputsFile    ReadLifoInputsFile of the period's inputs in the company folder,
//   BM_ReadOutsideInputsFile  and of the same file kept in a folder beside it;
//   BM_ReadInputsFileAmongManyFiles  the first read again, the company folder holding the
//                        inputs files and printed reports of 100 periods (1,000 files more),
//                        which every look at the folder's names walks.
// Report medians with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/engine/current_period.h"
#include "core/engine/period_close.h"
#include "core/engine/pool_layers.h"
#include "core/files/company_setup.h"
#include "core/files/file_result.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "bench/bench_support.h"
#include "platform/basic/dialogs.h"

namespace tw {
namespace {

const int kPools = bench::FixtureSize(150, 12);
const int kClosed = bench::FixtureSize(99, 25);

using bench::Require;
using AnswerYes = bench::AnswerFirstButton;

// A deterministic FIFO and index for pool p in period k: growth with dips.
double FifoOf(int p, int k) {
  const double trend = 1000.0 * p + 40.0 * k;
  return trend * (1.0 + 0.15 * std::sin(0.7 * k + p));
}
double IndexOf(int p, int k) { return 1.0 + 0.01 * ((k * 7 + p * 3) % 6); }

// Fills the history of CurrentPool for periods base..last as successive closes would.
void SimulatePool(int p, int base, int last) {
  g.ResizePeriodHistoryArrays(kClosed);
  const double f = FifoOf(p, base);
  g.CurrentYearCost(base) = f;
  g.CurrentYearIndex(base) = g.CumulativeIndex(base) = g.InflatorIndex(base) = 1.0f;
  g.InventoryAtBase(base) = g.ChangeAtBase(base) = g.LayerChange(base) = f;
  g.RemainingLayerAtBase(base) = g.RemainingLayerAux1(base) = f;
  g.LifoInventory(base) = g.LayerChangeAtCost(base) = f;
  g.RemainingLayerAtCost(base) = g.RemainingLayerAux2(base) = f;
  g.CostFifoInventory(base) = f;
  g.LifoCostComplement(base) = 1.0f;
  for (int k = base + 1; k <= last; ++k) {
    g.PeriodsClosed = static_cast<Integer>(last);
    g.PeriodOverride = static_cast<Integer>(k);
    g.CurrentFifo = FifoOf(p, k);
    g.CurrentIndexInput = IndexOf(p, k);
    g.CurrentLifoCostComplement = g.CurrentFifoCostComplement = 1.0;
    g.CurrentInventoryAtBase = 0;
    Require(ComputeCurrentPeriod());
    g.PeriodOverride = 0;
    g.CurrentYearCost(k) = g.CurrentFifo;
    g.InventoryAtBase(k) = g.CurrentInventoryAtBase;
    g.LayerChange(k) = g.CurrentLayerChange;
    g.LayerChangeAtCost(k) = g.CurrentLayerChangeAtCost;
    g.CostFifoInventory(k) = g.CurrentCostFifoInventory;
    g.LifoCostComplement(k) = 1.0f;
    g.PeriodsClosed = static_cast<Integer>(k);
    g.ClosingInProgress = 1;
    ComputePoolLayers();
    g.ClosingInProgress = 0;
  }
  g.PeriodsClosed = static_cast<Integer>(last);
}

struct Company {
  bench::ScratchFolder scratch;
  std::filesystem::path folder;
  std::vector<PoolHistoryState> pools;  // history of each pool after the last close
};

// Writes the company through the program's writers: setup, layerhistory.dat, an empty
// bhist.dat (the marker of a company with a history) and the inputs of period 100.
void BuildCompany(Company& c);

Company& TheCompany() {
  static Company company;
  static const bool built = (BuildCompany(company), true);
  (void)built;
  return company;
}

void BuildCompany(Company& c) {
  {
    c.scratch.Create("tw_bench_engine");
    c.folder = c.scratch.path;
    std::filesystem::create_directories(c.folder / "template");
    SetFileMessageSink(nullptr);
    bench::WriteBenchCompanySetup(
        (c.folder / "template").string() + "/",
        {"BENCH COMPANY", SingleIndex, CostMethod, UnicapMultipleRates, 1930, kClosed, kPools,
         [](int p) { return "POOL " + std::to_string(p); },
         [](int p) { return static_cast<Integer>(p % 10 == 0 ? 20 : 1); }});
    c.pools.resize(kPools + 1);
    {
      LayerHistoryBatch batch;
      for (int p = 1; p <= kPools; ++p) {
        g.CurrentPool = g.PoolIndex = static_cast<Integer>(p);
        SimulatePool(p, g.PoolBasePeriod(p), kClosed);
        Require(WriteLayerHistory());
        c.pools[p] = static_cast<PoolHistoryState&>(g);
      }
      Require(batch.Commit());
    }
    g.ResizePoolInputArrays(kPools);
    for (int p = 1; p <= kPools; ++p) {
      g.InputFifo(p) = FifoOf(p, kClosed + 1);
      g.InputCurrentIndex(p) = IndexOf(p, kClosed + 1);
    }
    g.CurrentInputsFile = g.DiskDriveDefault + "inputs100.prn";
    Require(WriteLifoInputsFile());
    Require(WriteCompanySetup());
  }
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::remove_all(to);
  std::filesystem::create_directories(to);
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    std::filesystem::copy_file(entry.path(), to / entry.path().filename());
  }
}

// A fresh copy of the company in "work", opened.
void OpenWorkCopy(const Company& company) {
  const std::filesystem::path work = company.folder / "work";
  CopyFolder(company.folder / "template", work);
  ResetSharedState();
  g.DiskDriveDefault = work.string() + "/";
  Require(ReadCompanySetup());
}

void BM_RecomputeCompany(benchmark::State& state) {
  Company& company = TheCompany();
  g.WithUnicap = "T";
  g.UnicapMode = UnicapMultipleRates;
  for (int p = 1; p <= kPools; ++p) {
    for (int k = 1; k <= kMaxPeriods; ++k) g.PoolUnicapRate(p, k) = 0.02 + 0.001 * (k % 10);
  }
  for (auto _ : state) {
    for (int p = 1; p <= kPools; ++p) {
      static_cast<PoolHistoryState&>(g) = company.pools[p];
      g.CurrentPool = static_cast<Integer>(p);
      g.PeriodsClosed = kClosed;
      ComputePoolLayers();
    }
    benchmark::DoNotOptimize(g.RemainingUnicapAux(1));
  }
  g.WithUnicap = " ";
}
BENCHMARK(BM_RecomputeCompany)->Unit(benchmark::kMillisecond);

void RunClose(benchmark::State& state, bool batches) {
  Company& company = TheCompany();
  AnswerYes answers;
  SetDialogService(&answers);
  SetLayerHistoryBatchesEnabled(batches);
  const std::filesystem::path work = company.folder / "work";
  for (auto _ : state) {
    state.PauseTiming();
    CopyFolder(company.folder / "template", work);
    ResetSharedState();
    g.DiskDriveDefault = work.string() + "/";
    Require(ReadCompanySetup());
    g.CurrentInputsFile = g.DiskDriveDefault + "inputs100.prn";
    g.QuietMode = 1;
    state.ResumeTiming();
    ClosePeriod();
    if (g.PeriodsClosed != kClosed + 1) state.SkipWithError("the close did not happen");
  }
  SetLayerHistoryBatchesEnabled(true);
  SetDialogService(nullptr);
}

void BM_CloseAccepted(benchmark::State& state) { RunClose(state, true); }
BENCHMARK(BM_CloseAccepted)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(5));

void BM_CloseUnbatched(benchmark::State& state) { RunClose(state, false); }
BENCHMARK(BM_CloseUnbatched)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

void BM_UncloseAccepted(benchmark::State& state) {
  Company& company = TheCompany();
  AnswerYes answers;
  SetDialogService(&answers);
  const std::filesystem::path work = company.folder / "work";
  for (auto _ : state) {
    state.PauseTiming();
    CopyFolder(company.folder / "template", work);
    ResetSharedState();
    g.DiskDriveDefault = work.string() + "/";
    Require(ReadCompanySetup());
    g.QuietMode = 1;
    state.ResumeTiming();
    UnclosePeriod();
    if (g.PeriodsClosed != kClosed - 1) state.SkipWithError("the unclose did not happen");
  }
  SetDialogService(nullptr);
}
BENCHMARK(BM_UncloseAccepted)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(5));

// The file work inside a close, for comparison: one GetLapse and one WriteLayerHistory
// of every pool of the company (layerhistory.dat of 150 pools x 150 periods).
void BM_LoadEveryPool(benchmark::State& state) {
  Company& company = TheCompany();
  ResetSharedState();
  g.DiskDriveDefault = (company.folder / "template").string() + "/";
  Require(ReadCompanySetup());
  for (auto _ : state) {
    for (int p = 1; p <= kPools; ++p) {
      g.CurrentPool = static_cast<Integer>(p);
      Require(GetLapse());
    }
  }
}
BENCHMARK(BM_LoadEveryPool)->Unit(benchmark::kMillisecond);

void BM_WriteEveryPool(benchmark::State& state) {
  Company& company = TheCompany();
  OpenWorkCopy(company);
  for (auto _ : state) {
    for (int p = 1; p <= kPools; ++p) {
      g.CurrentPool = static_cast<Integer>(p);
      static_cast<PoolHistoryState&>(g) = company.pools[p];
      Require(WriteLayerHistory());
    }
  }
}
BENCHMARK(BM_WriteEveryPool)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

// The same inside one batch: one load and one write of layerhistory.dat.
void BM_WriteEveryPoolBatched(benchmark::State& state) {
  Company& company = TheCompany();
  OpenWorkCopy(company);
  for (auto _ : state) {
    LayerHistoryBatch batch;
    for (int p = 1; p <= kPools; ++p) {
      g.CurrentPool = static_cast<Integer>(p);
      static_cast<PoolHistoryState&>(g) = company.pools[p];
      Require(WriteLayerHistory());
    }
    if (!batch.Commit().ok) state.SkipWithError("the batch was not written");
  }
}
BENCHMARK(BM_WriteEveryPoolBatched)->Unit(benchmark::kMillisecond);

void BM_CloseRefused(benchmark::State& state) {
  TheCompany();
  AnswerYes answers;
  SetDialogService(&answers);
  for (auto _ : state) {
    g.PeriodsClosed = kMaxPeriods;
    ClosePeriod();
  }
  SetDialogService(nullptr);
}
BENCHMARK(BM_CloseRefused)->Unit(benchmark::kMicrosecond);

void BM_SaveCompanySetup(benchmark::State& state) {
  Company& company = TheCompany();
  OpenWorkCopy(company);
  for (auto _ : state) Require(WriteCompanySetup());
}
BENCHMARK(BM_SaveCompanySetup)->Unit(benchmark::kMicrosecond)->Iterations(tw::bench::Times(200));

// Reads the current inputs file `stored` of the open work copy, as Screen 3, the reports and
// the close read it.
void ReadInputs(benchmark::State& state, const String& stored) {
  g.CurrentInputsFile = stored;
  for (auto _ : state) Require(ReadLifoInputsFile());
}

void BM_ReadInputsFile(benchmark::State& state) {
  OpenWorkCopy(TheCompany());
  ReadInputs(state, "inputs100.prn");
}
BENCHMARK(BM_ReadInputsFile)->Unit(benchmark::kMicrosecond)->Iterations(tw::bench::Times(200));

void BM_ReadOutsideInputsFile(benchmark::State& state) {
  Company& company = TheCompany();
  OpenWorkCopy(company);
  const std::filesystem::path outside = company.folder / "outside";
  std::filesystem::remove_all(outside);
  std::filesystem::create_directories(outside);
  std::filesystem::copy_file(company.folder / "template" / "inputs100.prn", outside / "inputs100.prn");
  ReadInputs(state, (outside / "inputs100.prn").string());
}
BENCHMARK(BM_ReadOutsideInputsFile)->Unit(benchmark::kMicrosecond)->Iterations(tw::bench::Times(200));

void BM_ReadInputsFileAmongManyFiles(benchmark::State& state) {
  Company& company = TheCompany();
  OpenWorkCopy(company);
  const std::filesystem::path work = company.folder / "work";
  for (int k = 1; k <= tw::bench::FixtureSize(100, 5); ++k) {
    const std::string period = std::to_string(k);
    std::filesystem::copy_file(work / "inputs100.prn", work / ("act12_" + period + ".prn"));
    for (int report = 1; report <= 9; ++report)
      std::filesystem::copy_file(work / "inputs100.prn", work / ("report1" + std::to_string(report) + "_" + period + ".pdf"));
  }
  ReadInputs(state, "inputs100.prn");
}
BENCHMARK(BM_ReadInputsFileAmongManyFiles)->Unit(benchmark::kMicrosecond)->Iterations(tw::bench::Times(200));

}  // namespace
}  // namespace tw

TW_BENCHMARK_MAIN()
