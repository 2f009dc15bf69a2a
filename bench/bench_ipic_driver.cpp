// The IPIC run's phases 1 to 8 (preparation to BLS weights; the index and pool phases are
// left out): a PPI run over a 7,000-line catname.ppi and a 2,000-line sheet, and a CPI run
// over the BLS sample files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/state/shared_state.h"
#include "ipic/computations/run_hooks.h"
#include "ipic/driver/ipic_run.h"
#include "ipic/indexfiles/logic/reference_opener.h"

namespace tw::bench {
namespace {

constexpr const char* kBlsData = "/work/shared/data/bls/";

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& l : lines) out << l << "\r\n";
}

struct RunFixture {
  ScratchFolder folder;
  std::vector<std::vector<std::string>> sheet;
  bool ppi = true;

  void Setup(bool ppiRun) {
    ppi = ppiRun;
    folder.Create(ppi ? "tw_bench_driver_ppi" : "tw_bench_driver_cpi");
    if (ppi) {
      std::vector<std::string> list = ReadLines(std::filesystem::path(kBlsData) / "large/catname.ppi");
      list.resize(7000);
      WriteLines(folder.path / "catname.ppi", list);
      std::filesystem::copy_file(std::filesystem::path(kBlsData) / "blswts.ppi", folder.path / "blswts.ppi");
      // Every third code of the list on the sheet: 2,000 lines with amounts and markers.
      for (std::size_t i = 2; i < list.size() && sheet.size() < 2000; i += 3) {
        const std::string code = list[i].substr(0, list[i].find(' '));
        const std::string cell = sheet.size() % 10 == 9 ? "*" : std::to_string(100 + sheet.size());
        sheet.push_back({code, cell});
      }
    } else {
      for (const char* name : {"catname.cpi", "blswts.cpi", "indx2016.cpi"}) {
        std::filesystem::copy_file(std::filesystem::path(kBlsData) / name, folder.path / name);
      }
      for (const char* code : {"SEFA01", "SEFA02", "SEFB01", "SEFC01", "SEHJ01", "SEHJ02", "SEFV01", "SEFJ01"}) {
        sheet.push_back({code, "1000"});
      }
    }
  }

  void State() {
    ResetSharedState();
    g.DiskDriveDefault = folder.path.string() + "/";
    g.HoldSysInfoProg = folder.path.string();
    g.HoldSysInfoData = folder.path.string();
    g.ProgramVersion = "5.4.14";
    g.IpicYear = 2016;
    g.IpicPeriodLabel = "DECEMBER 31, 2016";
    g.YearEndMonth() = "DECEMBER";
    g.IpicOpt(10) = 12;
    g.S(6) = "DECEMBER";
    g.S(7) = "DECEMBER";
    g.S(8) = "100%";
    g.PoolCount = 2;
    g.PoolName(1) = "ONE";
    g.PoolName(2) = "TWO";
    g.TenPercentPools(0) = 1;
    for (Integer c = 1; c <= 15; ++c) {
      g.CategoryPoolNumber(2, c) = c <= 5 ? 1 : 2;
      g.CategoryPoolNumber(0, c) = c <= 6 ? 1 : 2;
    }
    g.InputSheet.ReDim(0, static_cast<long>(sheet.size()) + 4, 0, 4);
    for (std::size_t r = 0; r < sheet.size(); ++r) {
      for (std::size_t c = 0; c < sheet[r].size(); ++c) g.InputSheet(static_cast<long>(r) + 5, static_cast<long>(c) + 1) = sheet[r][c];
    }
  }
};

bool PhasesOneToEight(IpicRunContext& run) {
  run.SettingsAtStart = IpicSettingsAtStart{g.IpicOpt, g.S, g.TenPercentPools, g.CategoryPoolNumber};
  run.CompanyPoolCount = g.PoolCount;
  return PrepareRun(run) && ScanInputSheet(run) && LoadCategoryList(run) && LoadCategoryNames(run) &&
         CheckPoolNumbers(run) && AssignPools(run) && CheckPresence(run) && LoadBlsWeights(run);
}

void RunPhases(benchmark::State& state, bool ppi) {
  AnswerFirstButton answers;
  DialogService* previous = SetDialogService(&answers);
  RunFixture fixture;
  fixture.Setup(ppi);
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fixture.State();
    IpicRunContext run;
    state.ResumeTiming();
    const bool done = PhasesOneToEight(run);
    state.PauseTiming();
    if (!done || g.IpicYear != 2016) state.SkipWithError("the run ended early");
    rows = static_cast<std::size_t>(g.CategoryRowIndex - g.FirstCategoryRow + 1);
    while (OpenIpicReferenceFileCount() > 0) CloseIpicReferenceFile(g.FileNumber--);
    state.ResumeTiming();
  }
  state.counters["category_rows"] = static_cast<double>(rows);
  SetDialogService(previous);
}

void BM_IpicRunPhases1To8Ppi(benchmark::State& state) { RunPhases(state, true); }
void BM_IpicRunPhases1To8Cpi(benchmark::State& state) { RunPhases(state, false); }

BENCHMARK(BM_IpicRunPhases1To8Ppi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IpicRunPhases1To8Cpi)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw::bench

BENCHMARK_MAIN();
