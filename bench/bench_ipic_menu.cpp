// The IPIC menu's load and activation with the index-file survey, without windows, on a
// company whose five places hold 60 index files and whose release schedule has 200 lines
// (target: under 100 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "platform/basic/dates.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "platform/inet/inet.h"

namespace {

namespace fs = std::filesystem;

// Gives the index-file service a real grid of 200 rows by 4 columns, while the progress texts,
// button visibility and event calls do nothing, so the timing holds no window work.
class BenchScreen : public tw::IndexFilesScreen {
 public:
  BenchScreen() {
    grid.SetMaxCol(4);
    grid.SetMaxRow(200);
  }
  tw::WorkbookGrid& FileGrid() override { return grid; }
  void SetCommand7Visible(bool) override {}
  void SetCommand8Visible(bool) override {}
  void ShowDownloadProgress(const tw::String&, const tw::String&, const tw::String&, const tw::String&) override {}
  void SetDownloadText(const tw::String&) override {}
  void HideDownloadProgress() override {}
  void ShowBlsDownloadText(const tw::String&) override {}
  void DoEvents() override {}
  tw::WorkbookGrid grid;
};

// The file is a title, a heading naming January and December of the year, and 200 rows whose codes
// run from 011000 (c = 0) to 011199 (c = 199). Binary mode keeps each CR LF pair as written.
void WriteIndexFile(const fs::path& path, int year) {
  std::ofstream out(path, std::ios::binary);
  out << "TITLE\r\nCOMMCODE____ JAN" << year << " DEC" << year << "\r\n";
  for (int c = 0; c < 200; ++c) out << "01" << 1000 + c << "       101.5   102.5\r\n";
}

void BM_IpicMenuLoadAndActivation(benchmark::State& state) {
  tw::bench::ScratchFolder scratch;
  scratch.Create("tw_bench_ipic_menu");
  const fs::path root = scratch.path;
  // The five places: the current directory and its bls, the company folder, the data
  // root's bls and the data root; twelve index files in each.
  for (const char* f : {"prog/bls", "data/bls", "data/co"}) fs::create_directories(root / f);
  const fs::path places[] = {root / "prog", root / "prog/bls", root / "data/co", root / "data/bls", root / "data"};
  int year = 1960;
  for (const fs::path& place : places) {
    // The year is not reset between places: six years in each of the five run from 1960 to 1989,
    // and a .cpi and a .ppi for each year make the 60 files with no name repeated.
    for (int k = 0; k < 6; ++k, ++year) {
      WriteIndexFile(place / ("indx" + std::to_string(year) + ".cpi"), year);
      WriteIndexFile(place / ("indx" + std::to_string(year) + ".ppi"), year);
    }
  }
  {
    std::ofstream out(root / "prog/bls/dates.bls", std::ios::binary);
    out << "CPI AND PPI INDEX FILE RELEASE DATES\r\nMONTH         PPI RELEASE  CPI RELEASE\r\n";
    // With the two heading lines above, 198 rows make the 200 lines.
    for (int k = 0; k < 198; ++k) out << "Jan      2030 02-09-2030  02-10-2030\r\n";
  }
  const fs::path saved = fs::current_path();
  fs::current_path(root / "prog");
  tw::ResetSharedState();
  tw::bench::AnswerFirstButton dialogs;
  tw::DialogService* previous = tw::SetDialogService(&dialogs);
  tw::g.HoldSysInfoProg = (root / "prog").string();
  tw::g.HoldSysInfoData = (root / "data").string();
  // Ends in a slash, unlike the two folders above, because file names are appended to it directly.
  tw::g.DiskDriveDefault = (root / "data/co").string() + "/";
  tw::g.CompanyName = "BENCH CO";
  tw::g.PeriodName(1) = "12/31/2019";
  tw::g.PeriodsClosed = 1;
  tw::g.DisableWebDownloads = 1;
  tw::bench::Require(tw::WriteIpicInfo());
  // Today is held at 1 June 2020, after the period end of 12/31/2019 and before the schedule's
  // February 2030 dates, so the result does not shift with the calendar.
  tw::ScopedFixedClock clock(tw::DateSerial(2020, 6, 1));
  BenchScreen screen;
  tw::Inet inet;
  tw::IndexFileService service(screen, inet);
  tw::SetIpicMenuIndexFiles(&service);
  for (auto _ : state) {
    const tw::IpicMenuLoad load = tw::LoadIpicMenu();
    tw::IpicMenuActivated();
    service.CheckIndexFiles();
    benchmark::DoNotOptimize(load.command8Visible);
  }
  // The service is a local of this function, so the menu's pointer to it is cleared before it goes
  // out of scope.
  tw::SetIpicMenuIndexFiles(nullptr);
  tw::SetDialogService(previous);
  fs::current_path(saved);
}
BENCHMARK(BM_IpicMenuLoadAndActivation)->Unit(benchmark::kMillisecond);

}  // namespace

TW_BENCHMARK_MAIN()
