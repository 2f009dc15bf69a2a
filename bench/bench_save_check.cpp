// A screen's save check with nothing changed on a company of 30 pools: the check as the save
// starts (CompanySave), and the check under the company's lock as the save's write takes it
// (CompanySave with LockCompanyForWrite, released unwritten), in the company folder alone and
// among 1,000 more files (the folder listing no history file bhist1.dat):
//   BM_SaveCheck/<more files>          the check as the save starts;
//   BM_SaveCheckUnderLock/<more files> the same, then the lock taken and released;
//   BM_SetupSave/<more files>          the company setup screen's whole save as its Main Menu
//                                      button makes it: the check, coinfow.dat written under
//                                      the lock, and the setup read back.
// Report medians with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "core/files/company_setup.h"
#include "core/files/company_stamp.h"
#include "core/files/company_transaction.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/fs/fs.h"

namespace tw {
namespace {

using bench::Require;

struct Company {
  bench::ScratchFolder scratch;
  CompanyStamp stamp;
};

// The company, with `more` files beside its own, opened as the company selection opens it,
// and the stamp a screen takes of it with its inputs file.
Company& TheCompany(int more) {
  static bench::AnswerFirstButton dialogs;
  static Company companies[2];
  Company& c = companies[more > 0 ? 1 : 0];
  if (!c.scratch.path.empty()) {
    g.DiskDriveDefault = c.scratch.path.string() + "/";
    g.HoldGetCoinfoWhereFrom = "bench";
    Require(ReadCompanySetup());
    return c;
  }
  SetDialogService(&dialogs);
  c.scratch.Create(more > 0 ? "tw_bench_save_check_more" : "tw_bench_save_check");
  const String folder = c.scratch.path.string() + "/";
  bench::WriteBenchCompanySetup(folder, {"BENCH SAVE CHECK", SingleIndex, CostMethod, UnicapNone, 1990, 20, 30,
                                         [](int p) { return "Pool " + std::to_string(p); },
                                         [](int) { return Integer{1}; }});
  AtomicWriteFile(folder + "inputs12_31_2011.prn", std::string("File named inputs12_31_2011.prn\r\n"));
  for (int i = 0; i < more; ++i) AtomicWriteFile(folder + "other" + std::to_string(i) + ".txt", std::string("x"));
  g.HoldGetCoinfoWhereFrom = "bench";
  Require(ReadCompanySetup());
  c.stamp = TakeCompanyStamp({folder + "inputs12_31_2011.prn"});
  return c;
}

// One of each, out of line, so that a profile (callgrind --toggle-collect=*SaveCheckOnce*)
// counts each by itself: the cost of one is that of all its calls over their number.
[[gnu::noinline]] bool SaveCheckOnce(CompanyStamp& stamp) {
  const CompanySave save(stamp, "Screen 3", "bench");
  return !save.Refused();
}

[[gnu::noinline]] bool SaveCheckUnderLockOnce(CompanyStamp& stamp) {
  const CompanySave save(stamp, "Screen 3", "bench");
  if (save.Refused()) return false;
  const auto lock = LockCompanyForWrite(g.DiskDriveDefault);
  return true;
}

// The company setup screen's Main Menu save, and the setup read back as the screen reads it.
[[gnu::noinline]] bool SetupSaveOnce(CompanyStamp& stamp) {
  {
    const CompanySave save(stamp, "The company setup screen", "bench");
    if (save.Refused() || !WriteCompanySetup().ok) return false;
  }
  g.HoldGetCoinfoWhereFrom = "bench";
  return ReadCompanySetup().ok;
}

void BM_SaveCheck(benchmark::State& state) {
  Company& c = TheCompany(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!SaveCheckOnce(c.stamp)) state.SkipWithError("refused");
  }
}
BENCHMARK(BM_SaveCheck)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SaveCheckUnderLock(benchmark::State& state) {
  Company& c = TheCompany(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!SaveCheckUnderLockOnce(c.stamp)) state.SkipWithError("refused");
  }
}
BENCHMARK(BM_SaveCheckUnderLock)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SetupSave(benchmark::State& state) {
  TheCompany(static_cast<int>(state.range(0)));
  CompanyStamp stamp = TakeCompanyStamp();
  for (auto _ : state) {
    if (!SetupSaveOnce(stamp)) state.SkipWithError("not saved");
  }
}
BENCHMARK(BM_SetupSave)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

TW_BENCHMARK_MAIN()
