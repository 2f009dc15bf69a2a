// The 10% method over every pool of a run: a CPI run (rows 101 to 400, 12 pools) and a
// PPI run (5,000 rows, 20 pools of 250 rows with dollars, the category list read once per
// run). Targets: CPI under 20 ms, PPI under 400 ms for all pools.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_method.h"
#include "ipic/indexfiles/logic/reference_opener.h"

namespace {

using namespace tw;

// The arrays a call writes, kept to start every iteration from the same state.
struct Written {
  // Take fills these by position, so the order here must match its list. Two arrays of the same
  // type swapped would still compile and be restored into each other's place.
  BArray2<Integer> use, state, flag, ipicRowPool, rowInPool;
  BArray2<Double> fifo, rolled;
  BArray2<String> marks;
  BArray3<Single> index;
  static Written Take() {
    return {g.RowIndexUse, g.RowTenPctState, g.RowTenPctFlag, g.IpicRowPool, g.RowInPool,
            g.LineFifo,    g.RolledUpFifo,   g.RollUpMarks,   g.PoolCategoryIndex};
  }
  // Puts back all nine arrays that Take copied. Without it, the second iteration would start from
  // what the first one left.
  void Restore() const {
    g.RowIndexUse = use;
    g.RowTenPctState = state;
    g.RowTenPctFlag = flag;
    g.IpicRowPool = ipicRowPool;
    g.RowInPool = rowInPool;
    g.LineFifo = fifo;
    g.RolledUpFifo = rolled;
    g.RollUpMarks = marks;
    g.PoolCategoryIndex = index;
  }
};

// A run state of rows first..last in `pools` pools of consecutive rows: a code tree
// (level 0 starts a group), member lists naming each row's next-level rows, dollars on
// two rows in three, pool indexes on half the rows.
void PrepareList(Integer first, Integer last, Integer pools, bool ppi) {
  // A fixed seed, with a plain remainder instead of a library distribution, gives the same list on
  // every run and with every standard library.
  std::mt19937 random(99);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  g.FirstCategoryRow = first;
  g.CategoryRowIndex = last;
  g.IpicPoolCount = pools;
  g.CategoryCode.ReDim(first, last);
  g.CategoryName.ReDim(first, last);
  g.CategoryLevel.ReDim(first, last);
  g.CategoryListNumber.ReDim(first, last);
  g.RowRecoding.ReDim(first, last);
  g.RowInPool.ReDim(0, pools, first, last);
  g.IpicRowPool.ReDim(1, pools, first, last);
  g.LineFifo.ReDim(0, pools, first, last);
  g.RowPresentInPool.ReDim(0, pools, first, last);
  g.PoolCategoryIndex.ReDim(0, pools, 1, 2, first - 1, last);
  g.RowIndexUse.ReDim(1, pools, first, last);
  g.RowTenPctState.ReDim(1, pools, first, last);
  g.RowTenPctFlag.ReDim(1, pools, first, last);
  g.RollUpMarks.ReDim(1, pools, first, last);
  g.RolledUpFifo.ReDim(1, pools, first, last);
  g.PoolMaxLevel.Clear();
  const int rows = last - first + 1;
  // Rounded up, so that no row falls past the last pool: 300 rows in 12 pools give 311 / 12 = 25,
  // and 5,000 in 20 give 250.
  const int perPool = (rows + pools - 1) / pools;
  std::vector<std::string> stack;
  int group = 0;
  int level = 0;
  for (Integer r = first; r <= last; ++r) {
    const bool newGroup = r == first || pick(40) == 0;
    // A row goes at most one level deeper than the row before it, and never below level 5: after
    // level 0 comes 1, after level 2 comes 1 to 3. So the code of the level above is always on the
    // stack when a row needs it.
    level = newGroup ? 0 : 1 + pick(std::min(level, 4) + 1);
    stack.resize(static_cast<std::size_t>(level) + 1);
    std::string code;
    if (level == 0) {
      // Groups run from 1 to 15 and then start again at 1, so a long list repeats its group codes.
      group = group % 15 + 1;
      code = (group < 10 ? "0" : "") + std::to_string(group);
    } else {
      // The parent's code plus one digit, with a further "1" at level 3. In the PPI list, 01 may
      // lead to 014, 0142 and then 014271; level 5 is the longest, at 8 characters.
      code = stack[static_cast<std::size_t>(level) - 1] + std::to_string(pick(10)) + (level == 3 ? "1" : "");
    }
    if (!ppi) code = "S" + code;
    stack[static_cast<std::size_t>(level)] = code;
    g.CategoryCode(r) = code;
    g.CategoryName(r) = r % 37 == 0 ? "APPAREL" : "ITEM";
    g.CategoryLevel(r) = static_cast<Integer>(level);
    g.CategoryListNumber(r) = static_cast<Integer>(1 + pick(20));
    // Rows are dealt out in consecutive blocks: with 25 to a pool, row 125 is the last of pool 1
    // and row 126 the first of pool 2. The code tree takes no notice of these borders, so a group
    // may run on into the next pool.
    const Integer p = static_cast<Integer>(1 + (r - first) / perPool);
    g.IpicRowPool(p, r) = p;
    g.RowInPool(p, r) = 1;
    g.RowInPool(0, r) = 1;
    if (pick(3) != 0) g.LineFifo(p, r) = 10 + pick(5000);
    if (pick(2) == 0) {
      g.PoolCategoryIndex(p, 1, r) = static_cast<Single>(100 + pick(20));
      g.PoolCategoryIndex(p, 2, r) = static_cast<Single>(110 + pick(20));
    }
    if (level > g.PoolMaxLevel(p)) g.PoolMaxLevel(p) = static_cast<Integer>(level);
  }
  // A second pass, since a row's list needs the levels of the rows after it. The scan ends at the
  // first row that is not deeper. With levels 0, 1, 2, 1, 0 on rows 101 to 105, row 101 gets
  // "102+104", row 102 gets "103" and row 103 an empty list.
  for (Integer r = first; r <= last; ++r) {
    std::string list;
    for (Integer s = static_cast<Integer>(r + 1); s <= last && g.CategoryLevel(s) > g.CategoryLevel(r); ++s) {
      if (g.CategoryLevel(s) == g.CategoryLevel(r) + 1) list += (list.empty() ? "" : "+") + std::to_string(s);
    }
    g.RowRecoding(r) = list;
  }
  g.TenPercentPools.Clear();
  g.TenPercentPools(0) = 1;
  for (Integer p = 1; p <= pools; ++p) g.TenPercentPools(p) = 1;
  g.BlsWeightsPoolTotal() = 1;
  g.CostComplementsRequired() = 1;
  g.CurrentYearSlot = 2;
  g.RunFlags.Clear();
}

// Adds up the dollars of the rows that IpicRowPool assigns to the pool, going through the whole
// list.
Double PoolFifo(Integer p) {
  Double sum = 0;
  for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
    if (g.IpicRowPool(p, r) == p) sum += g.LineFifo(p, r);
  }
  return sum;
}

void RunAllPools(benchmark::State& state, const Written& start) {
  for (auto _ : state) {
    state.PauseTiming();
    start.Restore();
    // Makes each iteration read the category list again, as a new run would; otherwise only the
    // first would pay for it.
    ForgetPpiCodeList();
    state.ResumeTiming();
    for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
      g.PoolIndex = p;
      // A tenth of the pool's dollars, so 1,200 for a pool of 12,000. It is worked out just before
      // the pool's call, and its scan of the list counts in the time.
      g.TenPercentThreshold = PoolFifo(p) / 10;
      ApplyTenPercentMethod(TenPercentArgsOfRun());
    }
    benchmark::DoNotOptimize(g.RolledUpFifo);
  }
  if (g.ErrorFlag != 0) state.SkipWithError("the method failed");
}

void BM_TenPercentCpiRun(benchmark::State& state) {
  ResetSharedState();
  g.CpiInUse = 1;
  g.NewCpiSeries = 1;
  PrepareList(101, 400, 12, false);
  // The copy is taken after PrepareList has filled the arrays, and lasts until RunAllPools
  // returns.
  RunAllPools(state, Written::Take());
}
BENCHMARK(BM_TenPercentCpiRun)->Unit(benchmark::kMillisecond);

void BM_TenPercentPpiRun(benchmark::State& state) {
  ResetSharedState();
  g.PpiInUse = 1;
  g.PpiCodesFound = 1;
  constexpr Integer kFirst = 1001;
  constexpr Integer kLast = kFirst + 4999;
  PrepareList(kFirst, kLast, 20, true);
  // ProgramFolder has pointed TMPDIR at the program's own folder, so this one lies inside it and
  // goes at exit even if the run stops early.
  const auto folder = std::filesystem::temp_directory_path() / "tw_bench_ten_percent";
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "catname.ppi", std::ios::binary | std::ios::trunc);
    out << "PPI COMMODITY CATEGORIES\r\nCOMMCODE____ NAME\r\n";
    for (Integer r = kFirst; r <= kLast; ++r) {
      std::string code = g.CategoryCode(r);
      // Pads the code to the 12 characters of the COMMCODE____ heading, so that the names line up
      // in one column.
      code.resize(12, ' ');
      out << code << " CATEGORY\r\n";
    }
  }
  g.DiskDriveDefault = folder.string() + "/";
  g.HoldSysInfoProg = folder.string();
  g.HoldSysInfoData = folder.string();
  g.ProgramVersion = "5.4.14";
  RunAllPools(state, Written::Take());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TenPercentPpiRun)->Unit(benchmark::kMillisecond);

}  // namespace

TW_BENCHMARK_MAIN()
