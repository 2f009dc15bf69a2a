// The report tables at the end of an IPIC run: Reports 23S, 23 and 24 with their inflator
// twins for 150 pools of 33 category lines each (about 5,000 lines in Reports 23 and 24),
// and the hand-over of the pool results with its two file writes (the inputs file and
// coinfow.dat).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "ipic/computations/report23.h"
#include "ipic/computations/report23s.h"
#include "ipic/computations/report24.h"
#include "ipic/computations/report_common.h"

namespace {

using namespace tw;

const Integer kPools = static_cast<Integer>(bench::FixtureSize(150, 6));
// More category rows than a pool has lines: rows 34 to 40 are in the category tables, but no pool
// has dollars in them.
constexpr Integer kRows = 40;
constexpr Integer kLinesPerPool = 33;

// Kept at namespace scope because the paths put in g by PrepareRun are still used after it
// returns, when the hand-over writes its files.
bench::ScratchFolder folder;

// Builds in g the state an IPIC run would leave for the reports. It starts from a reset because
// the totals below are built with +=, and a second call, as each repetition makes, would otherwise
// add to the first one's sums. Tables are sized before the loops at the end fill them.
void PrepareRun() {
  ResetSharedState();
  folder.Create("tw_bench_ipic_reports");
  g.DiskDriveDefault = folder.path.string() + "/";
  g.HoldSysInfoProg = folder.path.string();
  g.ProgramVersion = "5.4.14";
  g.CompanyName = "BENCH";
  g.IpicPoolCount = kPools;
  g.PoolCount = kPools;
  g.LayerPricingMethod = 5;
  g.RetailOrCost = 2;
  g.SizeIpicPoolTables(kPools);
  g.ResizePoolInputArrays(kPools);
  g.ResizePoolCostComplement(kPools);
  g.IpicPoolName.ReDimPreserve(kPools);
  g.PoolInRun.ReDim(0, kPools);
  for (BArray<Double>* a : {&g.PoolIndexFifo, &g.InflatorPoolIndexFifo, &g.PoolWeightSum, &g.InflatorPoolWeightSum,
                            &g.PoolWeightedRelative, &g.InflatorPoolWeightedRelative, &g.PoolIpicDollars,
                            &g.InflatorPoolIpicDollars})
    a->ReDim(1, kPools);
  g.FirstCategoryRow = 1;
  g.CategoryRowIndex = kRows;
  for (BArray<String>* a : {&g.CategoryCode, &g.CategoryName, &g.MissingIndexMarks, &g.InflatorMissingIndexMarks,
                            &g.SubstituteCode, &g.InflatorSubstituteCode})
    a->ReDim(1, kRows);
  g.CategoryLevel.ReDim(1, kRows);
  g.CategoryListNumber.ReDim(1, kRows);
  g.CategoryWeight.ReDim(0, kRows);
  g.CategoryIndex.ReDim(1, 2, 0, kRows);
  g.InflatorCategoryIndex.ReDim(1, 2, 0, kRows);
  g.CategoryIndexFlags.ReDim(1, 5, 1, kRows);
  // These two tables have a pool 0 besides the real pools; the fill loop marks row r there as
  // well, since a line present in a pool is also present in the run as a whole.
  for (BArray2<Integer>* a : {&g.RowInPool, &g.RowPresentInPool}) a->ReDim(0, kPools, 1, kRows);
  for (BArray2<Integer>* a : {&g.RowCompanyPool, &g.RowIndexUse, &g.RowTenPctState, &g.RowTenPctFlag, &g.TenPctMarkA,
                              &g.TenPctMarkB, &g.IpicRowPool})
    a->ReDim(1, kPools, 1, kRows);
  g.LineFifo.ReDim(0, kPools, 1, kRows);
  for (BArray2<Double>* a : {&g.RolledUpFifo, &g.InflatorRolledUpFifo, &g.LineWeightSum, &g.InflatorLineWeightSum,
                             &g.LineWeightedRelative, &g.InflatorLineWeightedRelative, &g.LineIndexFifo,
                             &g.InflatorLineIndexFifo})
    a->ReDim(1, kPools, 1, kRows);
  g.RollUpMarks.ReDim(1, kPools, 1, kRows);
  g.PoolCategoryIndex.ReDim(0, kPools, 1, 2, 0, kRows);
  // The same 80% is held as a number, as a text with the sign and, below, as a text without it;
  // change them together.
  g.InflationFactor = 0.8f;
  g.InflationFactorText = "80%";
  g.IndexMonth() = "DECEMBER";
  g.PriorYearIndexMonth() = "DECEMBER";
  g.InflationFactorPercent() = "80";
  g.LastIpicDataFile() = "C:\\DATA\\IPIC2019.XLS";
  g.IndexYear = 2019;
  g.PriorIndexYear = 2018;
  g.PpiInUse = 1;
  g.TenPercentPools(0) = 1;
  g.PrintDataPath = 1;
  g.PeriodsClosed = 3;
  for (Integer r = 1; r <= kRows; ++r) {
    // Row 1 gets the code 024101 and row 40 the code 024140.
    g.CategoryCode(r) = "02" + std::to_string(4100 + r);
    g.CategoryName(r) = "CATEGORY " + g.CategoryCode(r);
    g.CategoryListNumber(r) = 1;
    g.CategoryLevel(r) = 1 + r % 3;
    g.CategoryWeight(r) = 0.25f * static_cast<Single>(r % 7 + 1);
    g.CategoryIndex(1, r) = 100;
    // The second index runs from 100 to 108 against a first of 100, so the price change varies by
    // row from none (r = 9) to 8% (r = 8).
    g.CategoryIndex(2, r) = 100 + static_cast<Single>(r % 9);
    g.InflatorCategoryIndex(1, r) = 200;
    g.InflatorCategoryIndex(2, r) = 205 + static_cast<Single>(r % 5);
  }
  for (Integer p = 1; p <= kPools; ++p) {
    g.PoolName(p) = "POOL " + std::to_string(p);
    g.IpicPoolName(p) = g.PoolName(p);
    g.PoolInRun(p) = 1;
    g.PoolIpicIndex(2, p) = 1.04f;
    g.InflatorPoolIpicIndex(2, p) = 1.03f;
    g.PoolWeightSum(p) = 2;
    g.PoolWeightedRelative(p) = 2.1;
    g.PoolIpicDollars(p) = 525;
    for (Integer r = 1; r <= kLinesPerPool; ++r) {
      // Lines of 1,001 to 1,033 dollars add up to 33,561 for each pool, and to 5,034,150 for 150
      // pools in the two grand totals.
      const Double fifo = 1000 + r;
      g.IpicRowPool(p, r) = p;
      g.RowInPool(p, r) = 1;
      g.RowInPool(0, r) = 1;
      g.LineFifo(p, r) = fifo;
      g.PoolFifoTotal(p) += fifo;
      g.GrandTotalFifo += fifo;
      g.TotalPoolFifo += fifo;
      g.PoolCategoryIndex(p, 1, r) = 1;
      g.PoolCategoryIndex(p, 2, r) = 1;
      // The remainder deals the 33 lines out evenly, 11 to each case, so the reports meet all
      // three kinds of line in each pool.
      switch (r % 3) {
        case 0:  // its own index
          g.RowIndexUse(p, r) = p;
          g.RolledUpFifo(p, r) = fifo;
          g.RollUpMarks(p, r) = g.CategoryCode(r);
          break;
        case 1:  // an index category with roll-ups
          g.RowTenPctState(p, r) = 1;
          g.LineIndexFifo(p, r) = fifo;
          g.RolledUpFifo(p, r) = fifo;
          g.LineWeightSum(p, r) = 1.5;
          g.LineWeightedRelative(p, r) = 1.6;
          g.InflatorLineWeightSum(p, r) = 1.5;
          g.InflatorLineWeightedRelative(p, r) = 1.55;
          break;
        default:  // rolled up into another line; its dollars in the remaining items
          // The smallest r here is 2, so r - 1 is a valid row, and it falls in case 1, the
          // category with roll-ups: row 2 is marked 024101$.
          g.RollUpMarks(p, r) = g.CategoryCode(r - 1) + "$";
          // Eleven lines, 1,002 to 1,032 in steps of three, bring this to 11,187 for each pool.
          g.PoolIndexFifo(p) += fifo;
          break;
      }
    }
  }
}

// Sizes the tables as the driver does and builds the three reports with their twins.
void BuildAll() {
  // PrepareRun closes 3 periods, so 4 would be the next one; BM_HandOver sets exactly that to have
  // its files written.
  g.IpicPeriod = 0;  // not the next period: nothing written
  // Each report's tables are sized just before it is built, and this is repeated on each call, so
  // the timing includes the sizing.
  SizeReport23STables();
  BuildReport23S();
  SizeReport23Tables();
  BuildReport23("C:\\TARNWICK\\BLS");
  SizeReport24Tables();
  BuildReport24();
}

void BM_ReportTables(benchmark::State& state) {
  bench::AnswerFirstButton dialogs;
  SetDialogService(&dialogs);
  PrepareRun();
  // One untimed build comes first: it shows whether the reports succeed and supplies the row
  // counts. The timed loop repeats it on the same input without checking again.
  BuildAll();
  if (g.ErrorFlag != 0 || g.IpicStatus == IpicRunReferenceFileMissing) {
    state.SkipWithError("a report failed");
    // The dialogs object is local, so it is taken out of service on this early return as well as
    // at the end.
    SetDialogService(nullptr);
    return;
  }
  state.counters["report23_rows"] = static_cast<double>(g.Report23Table.UBound(1));
  state.counters["report24_rows"] = static_cast<double>(g.Report24Table.UBound(1));
  for (auto _ : state) {
    BuildAll();
    benchmark::DoNotOptimize(g.Report24ITable(9, 1));
  }
  SetDialogService(nullptr);
}
BENCHMARK(BM_ReportTables)->Unit(benchmark::kMillisecond)->Repetitions(tw::bench::Times(5))->ReportAggregatesOnly(true);

void BM_HandOver(benchmark::State& state) {
  bench::AnswerFirstButton dialogs;
  SetDialogService(&dialogs);
  PrepareRun();
  // Period 4 after 3 closed ones, the next period, which is what makes the hand-over write.
  g.IpicPeriod = g.PeriodsClosed + 1;
  for (auto _ : state) {
    // One iteration is the complete sequence: the inputs are prepared, absent pools are passed
    // over, each pool is handed over and the result is saved. PrepareRun is not repeated, so later
    // iterations work on the state the earlier ones left.
    PrepareLifoInputs();
    AbsentPoolsPass();
    for (Integer p = 1; p <= kPools; ++p) HandOverPoolInputs(p);
    if (!SaveLifoInputs()) {
      state.SkipWithError("the inputs were not saved");
      break;
    }
  }
  SetDialogService(nullptr);
}
BENCHMARK(BM_HandOver)->Unit(benchmark::kMillisecond)->Repetitions(tw::bench::Times(5))->ReportAggregatesOnly(true);

}  // namespace

TW_BENCHMARK_MAIN()
