// Workbook files at report size: 150 sheets of 110 rows by 24 columns of formatted cells
// (numbers with six number formats, a bold title row, column widths, print setup),
// written as xlsx and read back into a grid.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"

namespace {

// The number of sheets of the workbook (a few when CTest only runs the program).
const int kSheets = tw::bench::FixtureSize(150, 4);

const char* const kPictures[] = {"#,###,###,##0", "#.000000", "#,###", "$###,###", "0.00%", "#,##0.000"};

void FillBook(tw::WorkbookGrid& g) {
  g.SetNumSheets(kSheets);
  for (tw::Long s = 1; s <= kSheets; ++s) {
    g.SetSheet(s);
    g.SetSheetName(s, "Pool " + std::to_string(s));
    for (tw::Long c = 1; c <= 24; ++c) {
      g.SetColWidth(c, 1200 + 16 * c);
      g.SetTextRC(1, c, "HEADING " + std::to_string(c));
    }
    g.SetSelection(1, 1, 1, 24);
    g.SetSelectionFontBold(true);
    for (tw::Long r = 2; r <= 110; ++r)
      for (tw::Long c = 1; c <= 24; ++c) g.SetNumberRC(r, c, (r * 1000.0 + c) / 7.0 * (s % 3 == 0 ? -1 : 1));
    for (tw::Long c = 1; c <= 24; ++c) {
      g.SetSelection(2, c, 110, c);
      g.SetNumberFormat(kPictures[c % 6]);
    }
    g.SetLandscapePages(true);
    g.SetRepeatTitlesText("a1:iv1");
    g.FitPrintToPages(400, true, 2, 1);
    g.SetPageFooterText("&A     Page &P of &N");
  }
  g.SetSheet(1);
}

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_WriteWorkbook(benchmark::State& state) {
  tw::WorkbookGrid g;
  FillBook(g);
  const std::string path = TempPath("tw-bench-write.xlsx");
  for (auto _ : state) tw::WriteWorkbook(g, path);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteWorkbook)->Unit(benchmark::kMillisecond);

void BM_ReadWorkbook(benchmark::State& state) {
  tw::WorkbookGrid g;
  FillBook(g);
  const std::string path = TempPath("tw-bench-read.xlsx");
  tw::WriteWorkbook(g, path);
  for (auto _ : state) {
    tw::WorkbookGrid back;
    tw::Integer type = 0;
    tw::ReadWorkbook(back, path, type);
    benchmark::DoNotOptimize(back.NumSheets());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond);

void BM_ComponentImport(benchmark::State& state) {
  tw::WorkbookGrid g;
  FillBook(g);
  const std::string path = TempPath("tw-bench-import.xlsx");
  tw::WriteWorkbook(g, path);
  for (auto _ : state) {
    tw::ExcelFileGrid f;
    benchmark::DoNotOptimize(f.ImportWorkbook(path));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ComponentImport)->Unit(benchmark::kMillisecond);

}  // namespace

TW_BENCHMARK_MAIN()
