// The category steps of an IPIC run on a large PPI list: the weights reading (10,000
// weight lines against 5,000 category rows) and the 5% pooling test over 5,000 rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.h"
#include "core/state/shared_state.h"
#include "ipic/computations/bls_weights.h"
#include "ipic/computations/five_percent_pooling.h"
#include "ipic/indexfiles/logic/reference_opener.h"

namespace {

using namespace tw;

// The category rows run from kFirst to kFirst + kRows - 1, that is 1001 to 6000, and both
// benchmarks pass these bounds on.
constexpr Integer kRows = 5000;
constexpr Integer kFirst = 1001;

// Eight digits: a group from 01 to 15, then i in six places. Code(0) is "01000000" and Code(16) is
// "02000016", so different numbers below 1,000,000 give different codes.
std::string Code(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%06d", 1 + i % 15, i);
  return buf;
}

// A run state of kRows PPI rows (every row in use) and a weights file of 10,000 lines in
// a folder of its own.
std::filesystem::path PrepareRun() {
  // The reset comes first, since it would otherwise undo the settings and arrays filled in below.
  ResetSharedState();
  const auto folder = std::filesystem::temp_directory_path() / "tw_bench_ipic";
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / "blswts.ppi", std::ios::binary | std::ios::trunc);
  out << "PPI WEIGHTS\r\nCOMMCODE____  DEC14   DEC15   DEC16\r\n";
  for (int i = 0; i < 10000; ++i) {
    std::string code = Code(i * 2 % 12000);
    code.resize(12, ' ');
    out << code << "  1.234   2.345   3.456\r\n";
  }
  out.close();
  g.DiskDriveDefault = folder.string() + "/";
  g.HoldSysInfoProg = folder.string();
  g.HoldSysInfoData = folder.string();
  g.ProgramVersion = "5.4.14";
  const Integer last = kFirst + kRows - 1;
  g.CategoryCode.ReDim(kFirst, last);
  g.CategoryName.ReDim(kFirst, last);
  // The lower bound is 1000 here, one below the first category row, as in the last dimension of
  // PoolCategoryIndex.
  g.CategoryWeight.ReDim(kFirst - 1, last);
  g.CategoryIndexFlags.ReDim(1, 5, kFirst, last);
  g.RowInPool.ReDim(0, 15, kFirst, last);
  g.IpicRowPool.ReDim(1, 15, kFirst, last);
  g.LineFifo.ReDim(0, 15, kFirst, last);
  g.LineSecondFifo.ReDim(0, 15, kFirst, last);
  g.RowPresentInPool.ReDim(0, 15, kFirst, last);
  g.PoolCategoryIndex.ReDim(0, 15, 1, 2, kFirst - 1, last);
  for (Integer r = kFirst; r <= last; ++r) {
    g.CategoryCode(r) = Code(r - kFirst);
    g.CategoryName(r) = "CATEGORY " + g.CategoryCode(r);
    g.RowInPool(0, r) = 1;
    // The amounts vary between 1000 and 2296 in steps of 13.5: row 1001 has remainder 31 and gets
    // 1418.5.
    g.LineFifo(0, r) = 1000.0 + (r % 97) * 13.5;
  }
  for (Integer k = 0; k <= 15; ++k) g.PpiGroupPresent(k) = k;
  g.BlsWeightsYear() = 2015;
  return folder;
}

void BM_ReadBlsWeights(benchmark::State& state) {
  const auto folder = PrepareRun();
  for (auto _ : state) {
    // Declared inside the loop so that a pass starts from the same values. The clock covers
    // opening, reading and closing the file.
    Integer cpi = 0, ppi = 1, codes = 1;
    OpenIpicReferenceFile(kIpicBlsWeights, cpi, ppi);
    ReadBlsWeights(g, 2, cpi, ppi, codes, kFirst, kFirst + kRows - 1, g.CategoryWeight, g.CategoryCode);
    CloseIpicReferenceFile(g.FileNumber);
    benchmark::DoNotOptimize(g.CategoryWeight(kFirst));
  }
  // The library may call this function several times while it settles the iteration count. Each
  // call builds the folder again in PrepareRun, so it can be removed here.
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadBlsWeights)->Unit(benchmark::kMillisecond);

void BM_RunPoolingTest(benchmark::State& state) {
  const auto folder = PrepareRun();
  for (auto _ : state) {
    state.PauseTiming();
    // The arrays are sized again before a pass with the clock stopped, so this work stays out of
    // the figure.
    g.IpicPoolName.ReDim(0, 100);
    g.CategoryPoolNumber.ReDim(0, 2, 1, 15);
    g.IpicRowPool.ReDim(1, 15, kFirst, kFirst + kRows - 1);
    state.ResumeTiming();
    Integer cpi = 0, ppi = 1, count = 0, rest = 0;
    RunPoolingTest(g.RunFlags, cpi, ppi, kFirst, kFirst + kRows - 1, g.IpicRowPool, g.LineFifo, g.PoolCategoryIndex,
                   count, rest, g.IpicPoolName, g.CategoryName, g.CategoryCode);
    benchmark::DoNotOptimize(count);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RunPoolingTest)->Unit(benchmark::kMillisecond);

}  // namespace

TW_BENCHMARK_MAIN()
