// The IPIC reports workbook saved through the spreadsheet-file component, at the size of a
// dual-index run: Reports 23S and 23S-I of 150 pools, Reports 23 and 23-I of 5,000 rows by
// 11 columns (BLS weights), Reports 24 and 24-I of 1,500 rows by 12 columns, Report 25 of
// 200 rows and Report 26. The whole save (formatters and the write) against the
// formatters alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "bench/ipic_reports_workbook.h"
#include "platform/gridio/excel_file_grid.h"
#include "workbook/export/ipic_reports_export.h"

namespace {

using tw::Long;

tw::IpicExportSettings Settings() {
  tw::IpicExportSettings o;
  o.retailOrCost = 2;
  o.tenPercentPools0 = 1;
  o.cpiInUse = 1;
  return o;
}

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// The whole save: every sheet through its formatter, then the workbook written.
void BM_SpreadRouteSave(benchmark::State& state) {
  tw::WorkbookGrid g;
  tw::bench::DualIndexWorkbook(g);
  const std::string path = TempPath("IPICRpts122008.xlp");
  for (auto _ : state) {
    const tw::IpicReportsSaveResult r = tw::WriteIpicReportsWorkbook(g, Settings(), {path});
    if (!r.ok() || r.formats.failures != 0) state.SkipWithError("the save failed");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_SpreadRouteSave)->Unit(benchmark::kMillisecond);

// The formatters alone: the same sheets into a component, nothing written.
void BM_FormattersOnly(benchmark::State& state) {
  tw::WorkbookGrid g;
  tw::bench::DualIndexWorkbook(g);
  const tw::IpicExportSettings o = Settings();
  for (auto _ : state) {
    tw::ExcelFileGrid spread;
    spread.SetSheetCount(g.NumSheets());
    for (Long s = 1; s <= g.NumSheets(); ++s) {
      spread.SetActiveSheetNumber(s);
      g.SetSheet(s);
      tw::ExportIpicSheet(tw::IpicSheetFormatFor(s, g.SheetName(s), o), g, spread, o);
    }
    benchmark::DoNotOptimize(spread.SheetCount());
  }
}
BENCHMARK(BM_FormattersOnly)->Unit(benchmark::kMillisecond);

}  // namespace

TW_BENCHMARK_MAIN()
