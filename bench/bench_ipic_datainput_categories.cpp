// The IPIC data input screen's Start command through the steps before the run: a 20,000-row
// PPI sheet in runs of two rows of one code, 500 of its codes discontinued, against a
// category list of 6,000 codes with 2,000 revision entries (target: under 300 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "core/state/shared_state.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "ipic/datainput/logic/start_categories.h"
#include "ipic/datainput/logic/start_command.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"

namespace {

// Stands in for the window: the two grids are real objects, while calls that would paint, set a
// caption or ask for a file do nothing or return an empty string. The time measured is therefore
// that of the logic and not of a display.
class QuietScreen : public tw::DataInputScreen {
 public:
  tw::WorkbookGrid grid;
  tw::ExcelFileGrid spread;
  tw::WorkbookGrid& Grid() override { return grid; }
  tw::ExcelFileGrid& Spread() override { return spread; }
  tw::String ShowOpenDialog(const tw::DataInputDialogRequest&) override { return tw::String(); }
  void SetMainCaption(const tw::String&) override {}
  void SetCommand3Caption(const tw::String&) override {}
  void SetCommand7Visible(bool) override {}
  void SetCheck1(tw::Integer) override {}
  void ShowTenPercentTotal(bool, const tw::String&) override {}
  tw::String TenPercentText() override { return tw::String(); }
  void SetLabel2(const tw::String&) override {}
  void SetPeriodLabels(bool, const tw::String&, const tw::String&) override {}
  void SetStatus(bool, const tw::String&) override {}
  void SetZoomText(const tw::String&) override {}
  void SetHourglass(bool) override {}
  void RefreshMainMenuCaptions() override {}
};

// Listed code i of the 6,000: "01" .. "15" and four digits.
std::string Code(int i) {
  // The last four digits are i itself, so the codes stay distinct for i up to 9999. Code(16) is
  // "020016".
  char text[16];
  std::snprintf(text, sizeof text, "%02d%04d", 1 + i % 15, i);
  return text;
}

// Brings a code to the 12 columns of the list's code field; a longer text would be cut to 12.
std::string Field(std::string code) {
  code.resize(12, ' ');
  return code;
}

void StartThroughCategorySteps(benchmark::State& state) {
  using tw::g;
  tw::bench::ScratchFolder scratch;
  scratch.Create("tw_bench_datainput_categories");
  // Must come before the settings below, which the reset would otherwise clear.
  tw::ResetSharedState();
  tw::bench::AnswerFirstButton dialogs;
  // The previous service is kept because `dialogs` lives only as long as this function; it is put
  // back at the end.
  tw::DialogService* previous = tw::SetDialogService(&dialogs);
  const std::string company = (scratch.path / "co").string();
  std::filesystem::create_directories(company);
  g.HoldSysInfoProg = scratch.path.string();
  g.HoldSysInfoData = scratch.path.string();
  g.DiskDriveDefault = company + "/";
  g.ProgramVersion = tw::kProgramVersion;
  g.PeriodName(1) = "12/31/2022";
  g.PeriodName(2) = "12/31/2023";
  g.PeriodsClosed = 1;
  g.PoolCount = 3;
  g.RetailOrCost = tw::CostMethod;
  g.YearEndMonth() = g.IndexMonth() = g.PriorYearIndexMonth() = "DECEMBER";
  {
    // The enclosing block closes the stream, so the whole list is on disk before the Start command
    // reads it.
    std::ofstream list(company + "/catname.ppi", std::ios::binary);
    list << "PPI COMMODITY CATEGORIES\r\nCOMMCODE____ COMMODITY NAME\r\n";
    for (int i = 0; i < 6000; ++i) list << Field(Code(i)) << " Category " << i << "\r\n";
    list << "DISCONTINUED PPI CATEGORIES (OLD CODE / DATE / REPLACEMENT CODES)\r\n";
    // Codes 0..499 discontinued (by one code, or by two from every fifth), 500..1999 later.
    for (int i = 0; i < 2000; ++i) {
      // For i = 5 the entry is "060005" with "063005,073006" as replacements; for i = 6 it is one
      // code, "073006". The highest number used is 4999, so the replacements are themselves among
      // the 6,000 listed codes.
      const std::string replacement = i % 5 == 0 ? Code(i + 3000) + "," + Code(i + 3001) : Code(i + 3000);
      // The dates lie on either side of the period end 12/31/2023: 1/2015 is before it and 1/2030
      // after it.
      list << Field(Code(i)) << (i < 500 ? " 1/2015  " : " 1/2030  ") << replacement << "\r\n";
    }
  }
  for (auto _ : state) {
    // Building the screen and its 20,000 rows is kept off the clock. A new screen and context
    // serve each pass, so nothing written to them carries over.
    state.PauseTiming();
    QuietScreen screen;
    screen.grid.SetTextRC(1, 1, "DATA INPUT");
    screen.grid.SetTextRC(2, 1, "For period ended:");
    screen.grid.SetTextRC(2, 3, "12/31/2023");
    for (tw::Long r = 8; r < 8 + 20000; ++r) {
      // Integer division gives two neighbouring rows one code: rows 8 and 9 get code 0, rows 10
      // and 11 code 1. The 10,000 pairs pass 6,000 once, so code 0 returns at rows 12008 and
      // 12009, and the 500 discontinued codes fill 2,000 rows in all.
      screen.grid.SetTextRC(r, 1, Code(static_cast<int>((r - 8) / 2 % 6000)));
      screen.grid.SetNumberRC(r, 2, 1000.0 + static_cast<double>(r));
    }
    tw::StartContext context;
    state.ResumeTiming();
    // A Start that ends early would give a short and misleading time, so the program stops instead
    // of reporting one.
    if (tw::RunStartBeforeRun(screen, context) != tw::StartOutcome::ScanDone) std::abort();
    if (g.Report25RowCount < 500) std::abort();
    benchmark::DoNotOptimize(g.InputSheet(5000, 1));
  }
  // Done before `dialogs` is destroyed, so that the shared pointer does not outlive the object.
  tw::SetDialogService(previous);
}
BENCHMARK(StartThroughCategorySteps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
