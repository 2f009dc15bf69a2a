// The IPIC reports window's load without windows: a dual-index render of 150 pools with
// Reports 23 and 23-I of 5,000 lines, 24 and 24-I of 1,500, Report 25 of 200 rows and
// Report 26, saved to the company folder (target under 1 s); and the view-only open of
// that workbook (target under 500 ms).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/basic/convert.h"
#include "platform/grid/workbook_grid.h"
#include "tests/ipic/reportswindow/reports_fixtures.h"

namespace tw {
namespace {

const int kPools = tw::bench::FixtureSize(150, 6);

// Opens the workbook it was given in every file dialog.
class OpenGivenFile : public bench::AnswerFirstButton {
 public:
  String path;

 protected:
  // The path is read when the dialog is asked for, so a benchmark can set it after the fixture is
  // built; until then it is empty.
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Chosen(path); }
};

// Installs its own dialogs member as the dialog service, so it must stay at one address; Shared
// hands it out by reference for that reason.
struct Fixture {
  bench::ScratchFolder folder;
  String company;
  OpenGivenFile dialogs;
  DialogService* previous = nullptr;

  Fixture() {
    previous = SetDialogService(&dialogs);
    folder.Create("tw_bench_ipic_reports");
    company = folder.path.string() + "/";
    histco::CompanyShape shape;
    shape.name = "BENCH IPIC CO";
    shape.method = DualIndex;
    shape.periodsClosed = 3;
    for (int p = 1; p <= kPools; ++p) {
      histco::PoolHistory pool;
      pool.name = "POOL " + CStr(p);
      // Three values each, one for each closed period: pool 1 goes from 100,001 through 105,001 to
      // 110,001, and its input for the fourth period below is 120,001.
      pool.fifo = {100000.0 + p, 105000.0 + p, 110000.0 + p};
      pool.index = {1.0, 1.03, 1.06};
      shape.pools.push_back(pool);
    }
    histco::WriteCompany(company, shape);
    std::vector<histco::PoolInput> inputs;
    for (int p = 1; p <= kPools; ++p) inputs.push_back({static_cast<Integer>(p), 120000.0 + p, 1.04, 1.05, 0.6, 0.75});
    // The name carries month 12 and year 04, which must agree with the year-end month and IpicYear
    // set below.
    histco::WriteInputs(company + "act12_04.prn", inputs);
    g.IpicYear = 2004;
    g.IpicPeriod = 4;
    g.YearEndMonthNumber() = 12;
    g.InflationFactorPercent() = "80";
    g.InflationFactor = 0.8f;
    g.Multiply80PercentCumulative() = 1;
    g.IndexKindLabel = "CPI";
    g.CpiInUse = 1;
    g.TenPercentPools(0) = 1;
    g.IpicPeriodTitle = "12/31/2004";
    g.InflationRatesNote = "CPI";
    g.Report26Enabled = 1;
    g.Report26Kind = 1;
    g.GeneralCategoryTotals.ReDim(0, 8);
    for (long k = 1; k <= 8; ++k) g.GeneralCategoryTotals(k) = 1000000.0 * static_cast<double>(k);
    for (IpicReportTable* t : {&g.Report23STable, &g.Report23SITable}) {
      rwtest::Summary23SHeadings(*t, "IPIC LIFO INDEX SUMMARY BY POOL  REPORT 23S");
      for (int p = 1; p <= kPools; ++p) {
        // Pool 1 goes on row 8, below the headings, the row on which the lines of the detail
        // tables also start.
        rwtest::PutRows(*t, 7 + p, {{CStr(p), "POOL " + CStr(p), "120,000", "1.050000", "1.040000"}});
      }
    }
    IpicReportTable& r23 = g.Report23Table;
    IpicReportTable& r23i = g.Report23ITable;
    for (IpicReportTable* t : {&r23, &r23i}) {
      // Rows 8 to 5007 are the 5,000 lines; the rows before them are left for titles and headings.
      // Column 0 stays unused, as the eleven texts go in columns 1 to 11.
      t->ReDim(0, 5007, 0, 11);
      (*t)(2, 1) = "DETAIL OF IPIC LIFO INDEX CALCULATIONS BY POOL  REPORT 23 ";
      for (long r = 8; r <= 5007; ++r) {
        // Each row divisible by 7, the first being 14, is a remaining-items line; the others carry
        // r % 50. The String conversion gives both arms of the choice one type.
        rwtest::PutRows(*t, r, {{"Category line " + CStr(r), "SEHA" + CStr(r % 97), "1.234", "1.052310", "600,000",
                                 "12.5%", "600,000", r % 7 == 0 ? String("REMAINING ><") : CStr(r % 50), "0.012987",
                                 "1.052310", "570,177"}});
      }
    }
    for (IpicReportTable* t : {&g.Report24Table, &g.Report24ITable}) {
      // Laid out like Report 23: rows 8 to 1507 are the 1,500 lines, with eight texts in columns 1
      // to 8.
      t->ReDim(0, 1507, 0, 8);
      (*t)(2, 1) = "DETAIL OF IPIC LIFO INFLATION INDEXES     REPORT 24 ";
      for (long r = 8; r <= 1507; ++r) {
        rwtest::PutRows(*t, r, {{"Category " + CStr(r), "SEHA" + CStr(r % 97), "1.234", "102.3", "97.214", "1.052310",
                                 "1.041848", String(r % 3 == 0 ? "INDEX USED(SEH)" : "INDEX USED")}});
      }
    }
    std::vector<rwtest::Reassignment> rows;
    for (int i = 1; i <= 200; ++i) {
      // Months run from 1 to 12 and years from 2010 to 2014: i = 11 gives 12/2011 and i = 12 gives
      // 1/2012.
      rows.push_back({"SEHB" + CStr(i), "SEHC" + CStr(i), CStr(1 + i % 12) + "/20" + CStr(10 + i % 5), 1000.0 * i});
    }
    rwtest::SetReassignments(rows);
  }
  ~Fixture() { SetDialogService(previous); }
};

// The company and tables are built on the first call, by whichever benchmark runs first, and then
// shared. Both call this before their loop, so the building is not timed.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// The dual-index render of the fixture, saved to the company folder as the workbook
// IPICRpts122004.xlp: "" when it ran, else why not.
String RenderAndSave(IpicReportsHost& host) {
  // Set on each call because BM_ViewOnlyOpen leaves the year at 0 and the view-only flag at 1.
  g.IpicYear = 2004;
  g.IpicRunViewOnly = 0;
  g.Report26Kind = 1;
  WorkbookGrid grid;
  IpicReportsLoad load(grid, host);
  // A load that fails without a message gets a general one, since callers take an empty result to
  // mean success.
  if (!load.Run()) return load.failure.empty() ? String("the render did not run") : load.failure;
  benchmark::DoNotOptimize(grid.NumSheets());
  return String();
}

void BM_DualIndexRenderWithSave(benchmark::State& state) {
  Shared();
  IpicReportsHost host;
  for (auto _ : state) {
    if (const String failure = RenderAndSave(host); !failure.empty()) state.SkipWithError(failure.c_str());
  }
}
// The count is fixed here, so the library does not pick one by running the slow render until
// enough time has passed.
BENCHMARK(BM_DualIndexRenderWithSave)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(3));

// Opens the saved workbook; it is saved first when no run of the render before saved it (the
// benchmark run alone).
void BM_ViewOnlyOpen(benchmark::State& state) {
  Fixture& f = Shared();
  IpicReportsHost host;
  f.dialogs.path = f.company + "IPICRpts122004.xlp";
  if (!FileExists(f.dialogs.path)) {
    if (const String failure = RenderAndSave(host); !failure.empty()) {
      state.SkipWithError(("the workbook to open was not saved: " + failure).c_str());
      return;
    }
  }
  for (auto _ : state) {
    // RenderAndSave leaves 2004 and 0 in these two, so both are set before each open: no year, and
    // view only.
    g.IpicYear = 0;
    g.IpicRunViewOnly = 1;
    // A new grid and load for each open, so nothing in them carries over from the previous
    // iteration.
    WorkbookGrid grid;
    IpicReportsLoad load(grid, host);
    if (!load.Run()) {
      state.SkipWithError((load.failure.empty() ? String("the workbook was not opened") : load.failure).c_str());
      break;
    }
    benchmark::DoNotOptimize(grid.NumSheets());
  }
}
BENCHMARK(BM_ViewOnlyOpen)->Unit(benchmark::kMillisecond)->Iterations(tw::bench::Times(5));

}  // namespace
}  // namespace tw

TW_BENCHMARK_MAIN()
