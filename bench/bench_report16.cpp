// Report 16 on a large company: 150 pools with 100 closed periods each. The workbook
// build into the grid model alone, the build into a grid shown by a GridView (offscreen),
// and the Excel export of the built workbook through the formatters.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/bench_support.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialog_script.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_export.h"
#include "tests/support/history_company.h"

namespace {

const int kPools = tw::bench::FixtureSize(150, 6);
const int kPeriods = tw::bench::FixtureSize(100, 8);

// The company folder, written once for the whole run.
const std::string& CompanyFolder() {
  // The initializer runs on the first call only, which comes from Prepare, so the writing stays
  // outside the timed loops and later benchmarks reuse the same files.
  static const std::string folder = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "tw-bench-report16").string();
    // The folder name is the same for each run, so files left by an interrupted run are cleared
    // before the company is written.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    tw::histco::CompanyShape shape;
    shape.periodsClosed = kPeriods;
    shape.firstYear = 1925;
    for (int p = 1; p <= kPools; ++p) {
      // The last argument grows with the pool number, 1000 for pool 1 and 150,000 for pool 150, so
      // no two pools get the same figures to work from.
      shape.pools.push_back(tw::histco::GrowingPool("POOL " + std::to_string(p), 1, kPeriods, 1000.0 * p));
    }
    tw::histco::WriteCompany(dir + "/", shape);
    return dir + "/";
  }();
  return folder;
}

// Sets the process-wide state again ahead of each benchmark, so that none depends on which one ran
// before it.
void Prepare() {
  const std::string& folder = CompanyFolder();
  tw::g.DiskDriveDefault = folder;
  tw::g.WherePath = folder;
  tw::g.SelectedPeriod = 0;
  tw::g.WithUnicap = " ";
  tw::g.SavingAsExcel = 0;
}

void BM_Report16BuildModel(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    // A new book for each pass means the build starts from an empty grid; creating and destroying
    // the book is part of the measured time.
    tw::WorkbookGrid book;
    tw::Report16BuildResult r = tw::BuildReport16Workbook(book);
    if (!r.completed) state.SkipWithError("build failed");
    benchmark::DoNotOptimize(book.NumSheets());
  }
}
BENCHMARK(BM_Report16BuildModel)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(15));

void BM_Report16BuildWithView(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    // The view is created, shown and destroyed within the pass, so those costs are in the figure
    // as well as the build.
    tw::GridView view;
    view.resize(1200, 700);
    view.show();
    tw::Report16BuildResult r = tw::BuildReport16Workbook(view.Book());
    view.Sync();
    // No event loop runs here, so pending Qt events are handled by this call, inside the measured
    // time.
    QApplication::processEvents();
    if (!r.completed) state.SkipWithError("build failed");
  }
}
BENCHMARK(BM_Report16BuildWithView)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(15));

void BM_Report16Export(benchmark::State& state) {
  Prepare();
  // The flag is 1 only while the book is built, and goes back to 0 before the export is timed.
  tw::g.SavingAsExcel = 1;
  tw::WorkbookGrid book;
  const tw::Report16BuildResult built = tw::BuildReport16Workbook(book);
  // An error set before the loop keeps the loop from running, so a failed build is never exported.
  if (!built.completed) state.SkipWithError("build failed");
  tw::g.SavingAsExcel = 0;
  // The file lies in the company folder, so main removes it with the rest; each pass writes to
  // this same path.
  const std::string path = CompanyFolder() + "Report16.xlsx";
  for (auto _ : state) {
    tw::ExcelFileGrid spread;
    tw::Report16ExportResult r = tw::WriteReport16Workbook(book, spread, path, built.layout);
    if (!r.written) state.SkipWithError("export failed");
  }
}
BENCHMARK(BM_Report16Export)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(5));

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform plugin when the QApplication is constructed, so this must come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tw::DialogScript noDialogs;  // any dialog would be a failure: answered and recorded
  benchmark::Initialize(&argc, argv);
  const int status = tw::bench::RunBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "tw-bench-report16");
  // A recorded dialog failure turns the exit code into 1 even when the benchmarks themselves
  // returned 0.
  return noDialogs.Failures().empty() ? status : 1;
}
