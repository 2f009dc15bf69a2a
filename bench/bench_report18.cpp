// Report 18 on a large company: 150 pools with 99 closed periods and the inputs file of
// the period under way (100 sheets, the most the period table holds), With UNICAP at a
// rate per pool. The workbook build into the grid model, the screen's opening through the
// main menu's opener (offscreen) and the workbook write of Save as Excel.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "bench/bench_support.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialog_script.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "reports/report18/frmRpt18.h"
#include "reports/report18/logic/report18_build.h"
#include "tests/support/history_company.h"

namespace {

const int kPools = tw::bench::FixtureSize(150, 6);
const int kPeriods = tw::bench::FixtureSize(99, 8);

std::string FolderPath() { return (std::filesystem::temp_directory_path() / "tw-bench-report18").string(); }

// The company folder, written once for the whole run.
const std::string& CompanyFolder() {
  static const std::string folder = [] {
    std::string dir = FolderPath();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    tw::histco::CompanyShape shape;
    shape.periodsClosed = kPeriods;
    shape.firstYear = 1925;
    shape.retail = true;
    shape.method = tw::DualIndex;
    shape.unicapMode = tw::UnicapMultipleRates;
    for (int p = 1; p <= kPools; ++p) {
      shape.pools.push_back(tw::histco::GrowingPool("POOL " + std::to_string(p), 1, kPeriods, 1000.0 * p));
    }
    tw::histco::WriteCompany(dir + "/", shape);
    std::vector<tw::histco::PoolInput> inputs;
    for (int p = 1; p <= kPools; ++p) inputs.push_back({static_cast<tw::Integer>(p), 2000.0 * p, 1.03, 1.01});
    tw::histco::WriteInputs(dir + "/next.prn", inputs);
    return dir + "/";
  }();
  return folder;
}

void Prepare() {
  const std::string& folder = CompanyFolder();
  tw::g.DiskDriveDefault = folder;
  tw::g.WherePath = folder;
  tw::g.CurrentInputsFile = folder + "next.prn";
  tw::g.WithUnicap = "T";
  tw::g.Report18UnicapFlag = 1;
  tw::g.SavingAsExcel = 0;
  tw::g.ResizePoolUnicapRate();
  for (int p = 1; p <= kPools; ++p)
    for (int k = 1; k <= kPeriods + 1; ++k) tw::g.PoolUnicapRate(p, k) = 0.01 + 0.0001 * p;
}

void BM_Report18BuildModel(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    tw::WorkbookGrid book;
    tw::Report18BuildResult r = tw::BuildReport18Workbook(book);
    if (!r.completed || r.sheets != kPeriods + 1) state.SkipWithError("build failed");
    benchmark::DoNotOptimize(book.NumSheets());
  }
}
BENCHMARK(BM_Report18BuildModel)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(10));

void BM_Report18OpenScreen(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    tw::OpenReport18Screen();
    QApplication::processEvents();
    if (!tw::Forms::IsLoaded<tw::frmRpt18>()) state.SkipWithError("screen not open");
  }
  tw::Forms::Unload<tw::frmRpt18>();
}
BENCHMARK(BM_Report18OpenScreen)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(5));

void BM_Report18SaveAsExcel(benchmark::State& state) {
  Prepare();
  tw::g.SavingAsExcel = 1;
  tw::WorkbookGrid book;
  if (!tw::BuildReport18Workbook(book).completed) state.SkipWithError("build failed");
  tw::g.SavingAsExcel = 0;
  const std::string path = CompanyFolder() + "Report18.xlsx";
  for (auto _ : state) tw::WriteWorkbook(book, path);
}
BENCHMARK(BM_Report18SaveAsExcel)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(5));

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tw::MDIForm1 frame;
  frame.showMaximized();
  tw::DialogScript noDialogs;  // any dialog would be a failure: answered and recorded
  benchmark::Initialize(&argc, argv);
  const int status = tw::bench::RunBenchmarks();
  benchmark::Shutdown();
  tw::Forms::UnloadAll();
  std::filesystem::remove_all(FolderPath());
  return noDialogs.Failures().empty() ? status : 1;
}
