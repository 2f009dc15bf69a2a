// Automated printing of a large company into PDF files: 150 pools with 40 closed periods,
// cost, one UNICAP rate (uccrates.xlp), every report box ticked and "Print UCC Reports"
// on, through the screen and the main menu as a user runs it (offscreen, dialogs
// answered). Also each report alone, for the time per report.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <filesystem>
#include <utility>

#include "bench/bench_support.h"
#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "input/logic/rate_table_loader.h"
#include "input/logic/ucc_sheet.h"
#include "platform/basic/dialogs.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16a-17/frmRpt16a.h"
#include "reports/report18/frmRpt18.h"
#include "reports/report18a-19-1/report18a_19_1_screens.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/printing/frmSelectAppPrinter.h"
#include "tests/support/history_company.h"

namespace {

const int kPools = tw::bench::FixtureSize(150, 4);
const int kPeriods = tw::bench::FixtureSize(40, 3);

// One folder per process: two runs at once (CTest in two build trees) keep apart.
std::string Root() {
  return (std::filesystem::temp_directory_path() / ("tw-bench-autoprint_" + std::to_string(::getpid()))).string();
}
std::string PdfFolder() { return Root() + "/pdf"; }

// Answers as a user who prints into PDF files: the PDF choice, the folder, the first
// button of every message (counted: a report that complains is not measured as printed).
class PrintIntoPdfFiles : public tw::DialogService {
 public:
  int messages = 0;

 protected:
  int DoMsgBox(const tw::String&, int buttons, const tw::String&) override {
    ++messages;
    return tw::MsgBoxAnswers(buttons).front();
  }
  tw::String DoInputBox(const tw::String&, const tw::String&, const tw::String&) override { return tw::String(); }
  tw::FileDialogResult DoFileDialog(const tw::FileDialogRequest&) override {
    return tw::FileDialogResult::Chosen(PdfFolder());  // the folder chooser of the PDF files
  }
  tw::ControlDialogResult DoControlDialog(const tw::ControlDialogRequest&) override {
    return tw::ControlDialogResult{true, {{"Printer", tw::kPdfFilesChoice}}};
  }
};

// The company, written once, and opened with its main menu.
tw::frmMAIN* OpenCompany() {
  static const std::string folder = [] {
    const std::string dir = Root() + "/BigCo";
    std::filesystem::remove_all(Root());
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(PdfFolder());
    tw::histco::CompanyShape shape;
    shape.name = "BIG COMPANY";
    shape.periodsClosed = kPeriods;
    shape.firstYear = 1980;
    shape.unicapMode = tw::UnicapOneRate;
    for (int p = 1; p <= kPools; ++p) {
      shape.pools.push_back(tw::histco::GrowingPool("POOL " + std::to_string(p), 1, kPeriods, 1000.0 * p));
    }
    tw::histco::WriteCompany(dir + "/", shape);
    // One UNICAP rate for every period, saved as the rates screen saves it.
    for (long k = tw::g.PeriodUnicapRate.LBound(); k <= tw::g.PeriodUnicapRate.UBound(); ++k)
      tw::g.PeriodUnicapRate(k) = 0.02;
    tw::WorkbookGrid grid;
    tw::ExcelFileGrid spread;
    tw::OpenUccSheet(grid, spread);
    if (!tw::SaveUccSheetAsShown(grid)) tw::bench::Stop("the UNICAP rates were not saved");
    return dir + "/";
  }();
  tw::Forms::UnloadAll();
  tw::ResetSharedState();
  tw::g.WherePath = tw::g.DiskDriveDefault = folder;
  tw::g.WhereFile = folder + "coinfow.dat";
  tw::g.HoldGetCoinfoWhereFrom = "bench";
  if (!tw::ReadCompanySetup().ok) tw::bench::Stop("the company setup was not read");
  return tw::Forms::Show<tw::frmMAIN>();
}

void Run(benchmark::State& state, std::vector<tw::AutoPrintReport> reports, bool ucc) {
  PrintIntoPdfFiles dialogs;
  tw::DialogService* before = tw::SetDialogService(&dialogs);
  for (auto _ : state) {
    state.PauseTiming();
    tw::frmMAIN* menu = OpenCompany();
    // Each run prints anew: no file of the run before to be asked about.
    for (const auto& e : std::filesystem::directory_iterator(PdfFolder())) std::filesystem::remove(e.path());
    menu->AutoPrintReports_Click();
    tw::frmSelectAppPrinter* screen = tw::Forms::Find<tw::frmSelectAppPrinter>();
    if (!screen) {
      state.SkipWithError("the screen did not open");
      break;
    }
    for (const tw::AutoPrintBlock& b : tw::AutoPrintBlocks()) screen->BoxOf(b.report)->setChecked(false);
    for (tw::AutoPrintReport r : reports) screen->BoxOf(r)->setChecked(true);
    screen->UCCReports->setChecked(ucc);
    state.ResumeTiming();
    screen->Command1_Click();
  }
  tw::SetDialogService(before);
  if (dialogs.messages > 0) state.SkipWithError("a report showed a message");
}

using R = tw::AutoPrintReport;
void BM_AutoPrintEveryReportWithUcc(benchmark::State& state) {
  Run(state, {R::Report18, R::Report18a, R::Report16, R::Report16a, R::Report17, R::Report19, R::Ipic, R::Report1},
      true);
}
BENCHMARK(BM_AutoPrintEveryReportWithUcc)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(1))->Repetitions(tw::bench::Times(3));
void BM_AutoPrintReport18(benchmark::State& state) { Run(state, {R::Report18}, true); }
void BM_AutoPrintReport18a(benchmark::State& state) { Run(state, {R::Report18a}, true); }
void BM_AutoPrintReport16(benchmark::State& state) { Run(state, {R::Report16}, true); }
void BM_AutoPrintReport16a(benchmark::State& state) { Run(state, {R::Report16a}, true); }
void BM_AutoPrintReport17(benchmark::State& state) { Run(state, {R::Report17}, true); }
void BM_AutoPrintReport19(benchmark::State& state) { Run(state, {R::Report19}, true); }
// Each report alone, for the time per report; CTest's single run prints every report once
// through the run above and leaves these out.
void RegisterEachReportAlone() {
  using Bench = void (*)(benchmark::State&);
  const std::pair<const char*, Bench> each[] = {
      {"BM_AutoPrintReport18", BM_AutoPrintReport18},   {"BM_AutoPrintReport18a", BM_AutoPrintReport18a},
      {"BM_AutoPrintReport16", BM_AutoPrintReport16},   {"BM_AutoPrintReport16a", BM_AutoPrintReport16a},
      {"BM_AutoPrintReport17", BM_AutoPrintReport17},   {"BM_AutoPrintReport19", BM_AutoPrintReport19}};
  for (const auto& [name, run] : each) {
    benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tw::MDIForm1 frame;
  frame.showMaximized();
  tw::RegisterMenuTarget(tw::MenuTarget::UnicapRatesLoader, [] { tw::HiddenRateTableLoader(); });
  tw::RegisterReport16Screens();
  tw::RegisterReport16a17Screens();
  tw::RegisterReport18Screens();
  tw::RegisterReport18a19And1Screens();
  tw::RegisterAutoPrintScreen();
  if (tw::bench::FixtureSize(1, 0) == 1) RegisterEachReportAlone();
  benchmark::Initialize(&argc, argv);
  const int status = tw::bench::RunBenchmarks();
  benchmark::Shutdown();
  tw::Forms::UnloadAll();
  std::filesystem::remove_all(Root());
  return status;
}
