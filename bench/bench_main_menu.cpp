// Opening a company's main menu as the program does after the company selection: the menu
// loaded, shown maximised in the main window and run until the event loop is idle (its
// layout, its activation's checks and its painting done). In a main window of 800 by 600,
// where the menu does not fit and scrolls, and of 1280 by 1024, where it fits. The company
// is small (10 pools, 5 closed periods), so the menu's own work is what is measured.
// Under callgrind, --toggle-collect='*OpenMainMenu*' counts the opens alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/history_company.h"
#include "tests/support/run_until_idle.h"

namespace {

const std::string& Company() {
  static const std::string folder = [] {
    const std::string dir = (tw::bench::kProgramFolder.Path() / "MenuCo").string();
    std::filesystem::create_directories(dir);
    tw::histco::CompanyShape shape;
    shape.name = "MENU COMPANY";
    shape.periodsClosed = 5;
    shape.firstYear = 2010;
    for (int p = 1; p <= 10; ++p)
      shape.pools.push_back(tw::histco::GrowingPool("POOL " + std::to_string(p), 1, 5, 1000.0 * p));
    tw::histco::WriteCompany(dir + "/", shape);
    return dir + "/";
  }();
  return folder;
}

// The open measured: the menu shown and every event it gave rise to handled.
[[gnu::noinline]] tw::frmMAIN* OpenMainMenu() {
  tw::frmMAIN* menu = tw::Forms::Show<tw::frmMAIN>();
  tw::test_support::RunUntilIdle();
  return menu;
}

void Open(benchmark::State& state, int width, int height) {
  tw::bench::AnswerFirstButton answers;
  tw::DialogService* before = tw::SetDialogService(&answers);
  tw::MDIForm1 frame;
  frame.showNormal();
  frame.setGeometry(0, 0, width, height);
  tw::test_support::RunUntilIdle();
  for (auto _ : state) {
    state.PauseTiming();
    tw::Forms::UnloadAll();
    tw::test_support::RunUntilIdle();
    tw::ResetSharedState();
    tw::g.WherePath = tw::g.DiskDriveDefault = Company();
    tw::g.WhereFile = Company() + "coinfow.dat";
    tw::g.HoldGetCoinfoWhereFrom = "bench";
    if (!tw::ReadCompanySetup().ok) tw::bench::Stop("the company setup was not read");
    state.ResumeTiming();
    if (OpenMainMenu() == nullptr) state.SkipWithError("the main menu did not open");
  }
  tw::Forms::UnloadAll();
  tw::SetDialogService(before);
}

void BM_MainMenuOpen_800x600(benchmark::State& state) { Open(state, 800, 600); }
void BM_MainMenuOpen_1280x1024(benchmark::State& state) { Open(state, 1280, 1024); }
BENCHMARK(BM_MainMenuOpen_800x600)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(20));
BENCHMARK(BM_MainMenuOpen_1280x1024)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(20));

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const int status = tw::bench::RunBenchmarks();
  benchmark::Shutdown();
  return status;
}
