// Viewing a saved IPIC reports workbook: the read and every sheet through its import
// formatter, for the workbook of the export benchmark (a dual-index run with BLS weights);
// and the data input sheet projected from a Report 23 of 6,000 rows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "bench/ipic_reports_workbook.h"
#include "core/state/shared_state.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "workbook/export/ipic_reports_export.h"
#include "workbook/import/data_input_sheet_import.h"
#include "workbook/import/ipic_reports_import.h"

namespace {

using tw::Long;

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// The view-only open: the workbook read into the component, every sheet rebuilt.
void BM_ViewSavedReportsWorkbook(benchmark::State& state) {
  tw::WorkbookGrid rendered;
  tw::bench::DualIndexWorkbook(rendered);
  tw::IpicExportSettings o;
  o.retailOrCost = 2;
  o.tenPercentPools0 = 1;
  o.cpiInUse = 1;
  const std::string path = TempPath("IPICRpts122008-bench.xlp");
  if (!tw::WriteIpicReportsWorkbook(rendered, o, {path}).ok()) state.SkipWithError("the save failed");
  tw::g.RetailOrCost = 2;
  for (auto _ : state) {
    tw::ExcelFileGrid spread;
    tw::WorkbookGrid view;
    const tw::IpicReportsImport r = tw::ImportIpicReportsWorkbook(path, spread, view);
    if (!r.read) state.SkipWithError("the read failed");
    benchmark::DoNotOptimize(view.NumSheets());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ViewSavedReportsWorkbook)->Unit(benchmark::kMillisecond);

// A plain Report 23 of 6,000 rows: 60 pools of 98 category lines and a total each.
void Report23Of6000Rows(tw::WorkbookGrid& g) {
  g.SetSheetName(1, "Report 23");
  g.SetTextRC(1, 1, "ACME HARDWARE");
  g.SetTextRC(7, 3, "BALANCE");
  Long r = 8;
  for (int pool = 1; pool <= 60; ++pool) {
    g.SetTextRC(r++, 1, "POOL NUMBER: " + std::to_string(pool));
    for (int line = 1; line <= 98; ++line, ++r) {
      g.SetTextRC(r, 1, "CATEGORY " + std::to_string(line));
      g.SetTextRC(r, 2, "SAF" + std::to_string(1000 + line) + (line % 7 == 0 ? "^" : ""));
      g.SetNumberRC(r, 3, 1000.0 + r);
      g.SetNumberRC(r, 4, 0.0125);
    }
    g.SetTextRC(r++, 1, "SUM OF REMAINING ITEMS");
  }
  g.SetTextRC(r, 1, "GRAND TOTAL INVENTORY DOLLARS");
  g.SetNumberRC(r, 3, 123456789.0);
  g.SetSelection(8, 3, r, 3);
  g.SetNumberFormat("#,##0");
}

// The projection alone, from the sheet already read.
void BM_ProjectDataInputSheet(benchmark::State& state) {
  tw::WorkbookGrid source;
  Report23Of6000Rows(source);
  const std::string path = TempPath("IPICRpts122008-proj.xlp");
  tw::WriteWorkbook(source, path);
  tw::ExcelFileGrid spread;
  if (!spread.ImportWorkbook(path)) state.SkipWithError("the read failed");
  for (auto _ : state) {
    tw::WorkbookGrid grid;
    tw::ProjectFromReport23Sheets(spread, grid);
    benchmark::DoNotOptimize(grid.LastUsedRow());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ProjectDataInputSheet)->Unit(benchmark::kMillisecond);

// The read of the workbook and the projection together.
void BM_ReadAndProjectDataInputSheet(benchmark::State& state) {
  tw::WorkbookGrid source;
  Report23Of6000Rows(source);
  const std::string path = TempPath("IPICRpts122008-proj2.xlp");
  tw::WriteWorkbook(source, path);
  for (auto _ : state) {
    tw::ExcelFileGrid spread;
    if (!spread.ImportWorkbook(path)) state.SkipWithError("the read failed");
    tw::WorkbookGrid grid;
    tw::ProjectFromReport23Sheets(spread, grid);
    benchmark::DoNotOptimize(grid.LastUsedRow());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadAndProjectDataInputSheet)->Unit(benchmark::kMillisecond);

}  // namespace

TW_BENCHMARK_MAIN()
