// The IPIC data input screen without windows: an .xlsx data input workbook of 3 sheets x
// 20,000 rows x 6 columns read by the spreadsheet-file component and copied into the grid
// (target: under 1.5 s), and the Start command's phases through the row scan over a
// 20,000-row PPI sheet against a category list of 6,000 codes, half the sheet's codes
// repaired (target: under 200 ms), and through the steps before the run with discontinued
// categories (target: under 300 ms).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench_support.h"
#include "core/state/shared_state.h"
#include "ipic/datainput/logic/category_lookup.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "ipic/datainput/logic/excel_copy.h"
#include "ipic/datainput/logic/start_categories.h"
#include "ipic/datainput/logic/start_command.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"

namespace {

// The rows of a data input sheet (fewer when CTest only runs the program).
const tw::Long kSheetRows = tw::bench::FixtureSize(20000, 1200);

class BenchScreen : public tw::DataInputScreen {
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

// A listed code of the 6,000: "0" + five digits, the group 01..15.
std::string ListedCode(int i) {
  const int group = 1 + i % 15;
  char text[16];
  std::snprintf(text, sizeof text, "%02d%04d", group, i % 10000);
  return text;
}

// A code in the list's code field, 12 characters wide.
std::string Field(std::string code) {
  code.resize(12, ' ');
  return code;
}

// A company folder "co" in a scratch folder and the shared state of a cost company with
// three pools closing 12/31/2023, with a dialog service that answers the first button (the
// previous service comes back when this goes).
class BenchCompany {
 public:
  explicit BenchCompany(const std::string& stem) {
    using tw::g;
    scratch_.Create(stem);
    tw::ResetSharedState();
    previous_ = tw::SetDialogService(&dialogs_);
    folder = (scratch_.path / "co").string();
    std::filesystem::create_directories(folder);
    g.HoldSysInfoProg = scratch_.path.string();
    g.HoldSysInfoData = scratch_.path.string();
    g.DiskDriveDefault = folder + "/";
    g.ProgramVersion = tw::kProgramVersion;
    g.PeriodName(1) = "12/31/2022";
    g.PeriodName(2) = "12/31/2023";
    g.PeriodsClosed = 1;
    g.PoolCount = 3;
    g.RetailOrCost = tw::CostMethod;
    g.YearEndMonth() = g.IndexMonth() = g.PriorYearIndexMonth() = "DECEMBER";
  }
  ~BenchCompany() { tw::SetDialogService(previous_); }
  BenchCompany(const BenchCompany&) = delete;
  BenchCompany& operator=(const BenchCompany&) = delete;

  std::string folder;

 private:
  tw::bench::ScratchFolder scratch_;
  tw::bench::AnswerFirstButton dialogs_;
  tw::DialogService* previous_ = nullptr;
};

// catname.ppi in `folder`: the 6,000 listed codes and the heading of the discontinued
// section, whose entries the caller may write to the stream returned.
std::ofstream WriteCategoryList(const std::string& folder) {
  std::ofstream list(folder + "/catname.ppi", std::ios::binary);
  list << "PPI COMMODITY CATEGORIES\r\nCOMMCODE____ COMMODITY NAME\r\n";
  for (int i = 0; i < 6000; ++i) list << Field(ListedCode(i)) << " Category " << i << "\r\n";
  list << "DISCONTINUED PPI CATEGORIES (OLD CODE / DATE / REPLACEMENT CODES)\r\n";
  return list;
}

void CopyXlsxIntoGrid(benchmark::State& state) {
  tw::bench::ScratchFolder scratch;
  scratch.Create("tw_bench_datainput_xlsx");
  const tw::String path = (scratch.path / "input.xlsx").string();
  {
    tw::WorkbookGrid book;
    book.SetNumSheets(3);
    for (tw::Long s = 1; s <= 3; ++s) {
      book.SetSheet(s);
      book.SetTextRC(1, 1, "DATA INPUT");
      book.SetTextRC(6, 2, "Pool");
      for (tw::Long r = 8; r < 8 + kSheetRows; ++r) {
        book.SetTextRC(r, 1, ListedCode(static_cast<int>(r)));
        book.SetNumberRC(r, 2, static_cast<double>(r % 7 + 1));
        book.SetNumberRC(r, 3, 1000.0 + static_cast<double>(r));
        book.SetNumberRC(r, 4, 12.25);
        book.SetNumberRC(r, 5, 0.5);
        book.SetTextRC(r, 6, "Category name");
      }
    }
    tw::WriteWorkbook(book, path);
  }
  for (auto _ : state) {
    BenchScreen screen;
    if (!screen.spread.OpenXlsxWorkbook(path)) tw::bench::Stop("the data input workbook was not opened");
    tw::CopySpreadColumnWidths(screen.spread, screen.grid);
    tw::CopySpreadSheetsToGrid(screen.spread, screen.grid, 1, [](const tw::String&) {});
    benchmark::DoNotOptimize(screen.grid.NumberRC(20007, 3));
  }
}
BENCHMARK(CopyXlsxIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

// Row 2 12/31/2023; 20,000 PPI rows, half of them typed without their leading zero (groups
// 02..09) or with a trailing zero added.
void FillPpiSheet(tw::WorkbookGrid& sheet) {
  sheet.SetTextRC(1, 1, "DATA INPUT");
  sheet.SetTextRC(2, 1, "For period ended:");
  sheet.SetTextRC(2, 3, "12/31/2023");
  for (tw::Long r = 8; r < 8 + kSheetRows; ++r) {
    const std::string code = ListedCode(static_cast<int>(r * 7 % 6000));
    std::string typed = code;
    if (r % 2 == 0) typed = code[1] >= '2' && code[1] <= '9' && code[0] == '0' ? code.substr(1) : code + "0";
    sheet.SetTextRC(r, 1, typed);
    sheet.SetNumberRC(r, 2, 1000.0 + static_cast<double>(r));
  }
}

void StartThroughRowScan(benchmark::State& state) {
  using tw::g;
  BenchCompany company("tw_bench_datainput_scan");
  WriteCategoryList(company.folder);
  for (auto _ : state) {
    state.PauseTiming();
    BenchScreen screen;
    FillPpiSheet(screen.grid);
    tw::StartContext context;
    state.ResumeTiming();
    if (tw::RunStartThroughScan(screen, context) != tw::StartOutcome::ScanDone) tw::bench::Stop("the Start stopped before its scan");
    benchmark::DoNotOptimize(g.InputSheet(7 + kSheetRows, 1));
  }
}
BENCHMARK(StartThroughRowScan)->Unit(benchmark::kMillisecond);

// The Start command through the steps before the run: a 20,000-row PPI sheet in runs of two
// rows of one code, 500 of its codes discontinued, against a category list of 6,000 codes with
// 2,000 revision entries (target: under 300 ms).

// The 6,000-code category list with 2,000 revision entries in `folder`.
void WriteRevisedCategoryList(const std::string& folder) {
  std::ofstream list = WriteCategoryList(folder);
  // Codes 0..499 discontinued (by one code, or by two from every fifth), 500..1999 later.
  for (int i = 0; i < 2000; ++i) {
    const std::string replacement = i % 5 == 0 ? ListedCode(i + 3000) + "," + ListedCode(i + 3001) : ListedCode(i + 3000);
    list << Field(ListedCode(i)) << (i < 500 ? " 1/2015  " : " 1/2030  ") << replacement << "\r\n";
  }
}

void StartThroughCategorySteps(benchmark::State& state) {
  using tw::g;
  BenchCompany company("tw_bench_datainput_categories");
  WriteRevisedCategoryList(company.folder);
  for (auto _ : state) {
    state.PauseTiming();
    BenchScreen screen;
    screen.grid.SetTextRC(1, 1, "DATA INPUT");
    screen.grid.SetTextRC(2, 1, "For period ended:");
    screen.grid.SetTextRC(2, 3, "12/31/2023");
    for (tw::Long r = 8; r < 8 + kSheetRows; ++r) {
      screen.grid.SetTextRC(r, 1, ListedCode(static_cast<int>((r - 8) / 2 % 6000)));
      screen.grid.SetNumberRC(r, 2, 1000.0 + static_cast<double>(r));
    }
    tw::StartContext context;
    state.ResumeTiming();
    if (tw::RunStartBeforeRun(screen, context) != tw::StartOutcome::ScanDone) tw::bench::Stop("the Start stopped before the run");
    if (g.Report25RowCount < 500) tw::bench::Stop("Report 25 holds too few rows");
    benchmark::DoNotOptimize(g.InputSheet(kSheetRows / 4, 1));
  }
}
BENCHMARK(StartThroughCategorySteps)->Unit(benchmark::kMillisecond);

// Lookup Category Names over a 20,000-row PPI sheet against the 6,000-code list, without
// painting (target: under 300 ms).
void LookupCategoryNamesOf20000Rows(benchmark::State& state) {
  BenchCompany company("tw_bench_datainput_lookup");
  WriteRevisedCategoryList(company.folder);
  for (auto _ : state) {
    state.PauseTiming();
    BenchScreen screen;
    screen.grid.SetTextRC(1, 1, "DATA INPUT");
    screen.grid.SetTextRC(5, 1, "BLS");
    screen.grid.SetTextRC(5, 3, "CATEGORY");
    for (tw::Long r = 6; r < 6 + kSheetRows; ++r) {
      screen.grid.SetTextRC(r, 1, ListedCode(static_cast<int>((r - 6) * 7 % 6000)));
      screen.grid.SetNumberRC(r, 2, 1000.0 + static_cast<double>(r));
    }
    state.ResumeTiming();
    if (tw::LookupCategoryNames(screen) != tw::LookupOutcome::Done) tw::bench::Stop("the category names were not looked up");
    benchmark::DoNotOptimize(screen.grid.TextRC(10000, 3));
  }
}
BENCHMARK(LookupCategoryNamesOf20000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

TW_BENCHMARK_MAIN()
