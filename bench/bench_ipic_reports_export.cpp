// The IPIC reports workbook saved through the spreadsheet-file component, at the size of a
// dual-index run: Reports 23S and 23S-I of 150 pools, Reports 23 and 23-I of 5,000 rows by
// 11 columns (BLS weights), Reports 24 and 24-I of 1,500 rows by 12 columns, Report 25 of
// 200 rows and Report 26. The whole save (formatters and the write) against the
// formatters alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/gridio/excel_file_grid.h"
#include "workbook/export/ipic_reports_export.h"

namespace {

using tw::Long;

void Format(tw::WorkbookGrid& g, Long r1, Long c, Long r2, const char* picture) {
  g.SetSelection(r1, c, r2, c);
  g.SetNumberFormat(picture);
}

void Titles(tw::WorkbookGrid& g, Long headingFirst, Long cols) {
  g.SetTextRC(1, 1, "ACME HARDWARE");
  g.SetTextRC(2, 1, "IPIC LIFO INDEX CALCULATION");
  g.SetTextRC(3, 1, "FOR THE YEAR ENDED 12/31/2008");
  for (Long r = headingFirst; r <= 7; ++r)
    for (Long c = 1; c <= cols; ++c) g.SetTextRC(r, c, "HEAD " + std::to_string(c));
  for (Long c = 1; c <= cols; ++c) g.SetColWidthTwips(c, 1100 + 60 * c);
}

void Report23S(tw::WorkbookGrid& g) {
  Titles(g, 5, 10);
  const Long last = 8 + 150;
  for (Long r = 8; r < last; ++r) {
    g.SetTextRC(r, 1, std::to_string(r - 7));
    g.SetTextRC(r, 2, "POOL " + std::to_string(r - 7));
    for (Long c = 3; c <= 10; ++c) g.SetNumberRC(r, c, (c == 4 || c == 5 || c == 6) ? 1.0 + r / 1000.0 : r * 1234.5);
  }
  for (Long c = 3; c <= 10; ++c) Format(g, 8, c, last, c == 4 || c == 5 || c == 6 ? "0.000000" : "#,##0");
  g.SetTextRC(last, 2, "  Total/Averages");
  g.SetTextRC(last + 1, 1, "Notes: FIFO pools are not indexed.");
}

void Report23(tw::WorkbookGrid& g) {
  Titles(g, 4, 11);
  const Long last = 8 + 5000;
  for (Long r = 8; r < last; ++r) {
    g.SetTextRC(r, 1, "CATEGORY " + std::to_string(r));
    g.SetTextRC(r, 2, std::to_string(1000 + r));
    g.SetTextRC(r, 3, "0.1234");
    g.SetNumberRC(r, 4, 1.0 + r / 100000.0);
    g.SetNumberRC(r, 5, r * 321.0);
    g.SetTextRC(r, 6, "1.25%");
    g.SetNumberRC(r, 7, r * 17.0);
    g.SetTextRC(r, 8, std::to_string(r % 40));
    g.SetNumberRC(r, 9, 0.25 + r / 1e6);
    g.SetNumberRC(r, 10, 1.05 + r / 1e6);
    g.SetNumberRC(r, 11, r * 19.0);
  }
  for (Long c : {4L, 9L, 10L}) Format(g, 8, c, last, "0.000000");
  for (Long c : {5L, 7L, 11L}) Format(g, 8, c, last, "#,##0");
}

void Report24(tw::WorkbookGrid& g) {
  Titles(g, 4, 12);
  g.SetTextRC(7, 12, "");
  const Long last = 8 + 1500;
  for (Long r = 8; r < last; ++r) {
    g.SetTextRC(r, 1, "CATEGORY " + std::to_string(r));
    g.SetTextRC(r, 2, std::to_string(1000 + r));
    g.SetTextRC(r, 3, "0.1234");
    for (Long c = 4; c <= 11; ++c) g.SetNumberRC(r, c, 100.0 + (r + c) / 10.0);
    g.SetTextRC(r, 12, "CPI used");
  }
  for (Long c = 4; c <= 11; ++c) Format(g, 8, c, last, c <= 5 ? "0.000" : "0.000000");
}

void Report25(tw::WorkbookGrid& g) {
  Titles(g, 5, 6);
  for (Long r = 7; r < 7 + 200; ++r) {
    for (Long c = 1; c <= 5; ++c) g.SetTextRC(r, c, "CELL " + std::to_string(r * c));
    g.SetNumberRC(r, 6, r * 1000.0);
  }
  Format(g, 7, 6, 207, "#,###");
}

void Report26(tw::WorkbookGrid& g) {
  Titles(g, 4, 4);
  g.SetTextRC(5, 1, "CURRENT-YEAR COST FOR EXISTING LIFO POOLS:");
  for (Long r = 6; r < 6 + 60; ++r) {
    g.SetTextRC(r, 1, "GROUP " + std::to_string(r));
    g.SetNumberRC(r, 3, r * 5000.0);
    g.SetNumberRC(r, 4, r / 1000.0);
  }
  Format(g, 6, 4, 66, "#.0%");
}

void DualIndexWorkbook(tw::WorkbookGrid& g) {
  const char* names[] = {"Report 23S", "Report 23", "Report 24", "Report 23S-I",
                         "Report 23-I", "Report 24-I", "Report 25", "Report 26"};
  g.SetNumSheets(8);
  for (Long s = 1; s <= 8; ++s) {
    g.SetSheetName(s, names[s - 1]);
    g.SetSheet(s);
    switch (s) {
      case 1:
      case 4: Report23S(g); break;
      case 2:
      case 5: Report23(g); break;
      case 3:
      case 6: Report24(g); break;
      case 7: Report25(g); break;
      default: Report26(g); break;
    }
  }
  g.SetSheet(1);
}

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
  DualIndexWorkbook(g);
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
  DualIndexWorkbook(g);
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

BENCHMARK_MAIN();
