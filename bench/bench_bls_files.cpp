// Reading the BLS reference files: one month's value for every code of a 10,000-code PPI
// index file (target: under 30 ms, the file indexed once), and the survey of a folder set
// holding 60 index files (target: under 50 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/bench_support.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "platform/basic/dates.h"
#include "platform/grid/workbook_grid.h"
#include "platform/inet/inet.h"

namespace {

namespace fs = std::filesystem;

// A PPI index file of `codes` codes, twelve months, written once per process into a scratch
// folder that is removed when the program ends.
std::string BigIndexFile(int codes) {
  static tw::bench::ScratchFolder scratch;
  if (scratch.path.empty()) scratch.Create("tw_bench_indx2020");
  const fs::path path = scratch.path / "indx2020.ppi";
  // The name does not carry the number of codes, so the first call fixes the size of the file and
  // later calls get that same file back.
  if (!fs::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    out << "PRODUCER PRICE INDEXES 2020 (BENCH)\r\nCOMMCODE____";
    static const char* m[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int k = 0; k < 12; ++k) out << " " << m[k] << "2020";
    out << "\r\n";
    for (int c = 0; c < codes; ++c) {
      // Starting at 100000 keeps the codes equally long: c = 42 gives "01100042", which the next
      // line pads to the 12 characters of COMMCODE____.
      std::string code = "01" + std::to_string(100000 + c);
      code.resize(12, ' ');
      out << code << " ";
      // A value of five characters and three blanks fills the eight columns of a heading such as "
      // JAN2020", so each value starts under its month's name. December, the last, needs no blanks
      // after it.
      for (int k = 0; k < 12; ++k) out << "101.5" << (k == 11 ? "" : "   ");
      out << "\r\n";
    }
  }
  return path.string();
}

void BM_ReadOneMonthForEveryCode(benchmark::State& state) {
  const std::string path = BigIndexFile(10000);
  for (auto _ : state) {
    // Loading inside the loop makes each pass pay for reading and indexing the file as well as for
    // the 10,000 lookups.
    const tw::BlsIndexFile f = tw::BlsIndexFile::Load(path);
    double sum = 0;
    for (const tw::String& code : f.Codes()) sum += f.Read(code, "DEC2020").value;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadOneMonthForEveryCode)->Unit(benchmark::kMillisecond);

// Gives the service a real grid to work on and ignores the other screen calls, so that no drawing
// is timed.
class BenchScreen : public tw::IndexFilesScreen {
 public:
  BenchScreen() { grid.SetMaxCol(4); grid.SetMaxRow(200); }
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

void BM_SurveyOfSixtyIndexFiles(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("tw_bench_survey_" + std::to_string(::getpid()));
  // Clears what an earlier process with the same number may have left behind.
  fs::remove_all(root);
  fs::create_directories(root / "prog/bls");
  fs::create_directories(root / "data");
  for (int y = 1990; y < 2020; ++y) {
    for (const char* e : {".cpi", ".ppi"}) {
      // Years before 2000 take two digits and later ones four: 1990 gives indx90.cpi, 2000 gives
      // indx2000.cpi. Thirty years of two kinds make the sixty files.
      const std::string name = "indx" + (y < 2000 ? std::to_string(y % 100) : std::to_string(y)) + e;
      std::ofstream out(root / "prog/bls" / name, std::ios::binary);
      out << "TITLE\r\nCOMMCODE____ JAN" << y << " DEC" << y << "\r\n";
      // Six characters of code and seven blanks put the first value at offset 13, under JAN; the
      // second starts at 21, under DEC.
      for (int c = 0; c < 200; ++c) out << "01" << 1000 + c << "       101.5   102.5\r\n";
    }
  }
  // The unnamed stream closes at the end of this statement, so dates.bls is complete before the
  // survey runs.
  std::ofstream(root / "prog/bls/dates.bls", std::ios::binary)
      << "H\r\nH\r\nJan      2030 02-09-2030  02-10-2030\r\n";
  // The reset comes before the two folders are set, so that it cannot undo them.
  tw::ResetSharedState();
  tw::g.HoldSysInfoProg = (root / "prog").string();
  tw::g.HoldSysInfoData = (root / "data").string();
  // Pins today to 1 June 2020 until the function returns, so the result does not depend on the day
  // of the run.
  tw::ScopedFixedClock clock(tw::DateSerial(2020, 6, 1));
  BenchScreen screen;
  tw::Inet inet;
  tw::IndexFileService service(screen, inet);
  for (auto _ : state) service.CheckIndexFiles();
  fs::remove_all(root);
}
BENCHMARK(BM_SurveyOfSixtyIndexFiles)->Unit(benchmark::kMillisecond);

}  // namespace

TW_BENCHMARK_MAIN()
