// The sample companies through a whole IPIC run, as the data input screen's Start takes
// them: a copy of the company folder, its setup and IPIC settings read, its data input
// workbook loaded and taken through the Start's phases before the run, then
// RunIpicCalculation with the recorder host answering, and the route after it. HarborHardware
// is the PPI company, LakesideStores the CPI one (retail, dual index, so the inflator twins
// run too).
//
// Each company's period under way falls in the years of the bundled BLS index files (2015
// to October 2017), and the Start finds its run year from the company's own labels:
// HarborHardware December 2016 over December 2015, LakesideStores January 2017 over January
// 2016, with the files as they are shipped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/history_gaps.h"
#include "core/files/layer_history.h"
#include "core/files/ipic_info.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "driver_test_support.h"
#include "tests/support/first_button_dialogs.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/kill_test.h"
#include "tests/support/test_files.h"
#include "ipic/computations/automatic_pools.h"
#include "ipic/datainput/logic/after_run.h"
#include "ipic/datainput/logic/data_input_load.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "ipic/datainput/logic/projection.h"
#include "ipic/datainput/logic/start_categories.h"
#include "ipic/datainput/logic/start_command.h"
#include "ipic/indexfiles/logic/data_sheet_cells.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_commands.h"
#include "input/logic/screen3_load.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/format.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "reports/report18/logic/report18_build.h"
#include "shell/logic/report_buttons.h"
#include "workbook/import/data_input_sheet_import.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test_support::IpicDriverTest;

const fs::path kSampleData = fs::path(TW_SOURCE_DIR) / "sample-data";

using SampleScreen = test_support::WorkbookDataInputScreen;

struct SampleCompany {
  const char* folder;
  const char* workbook;
  Integer runYear;  // a year the sample index files cover
  const char* indexKind;
  int pools;
  int handPool;
  double handIndex;
  bool blsWeights = false;  // the BLS weights option switched on for every pool
  std::vector<std::string> missingIndex = {};  // the Report 24 rows marked MISSING INDEX
  // The LIFO expense, inventory and reserve the close of the run's period books in all, with
  // the settings as shipped and at the 80% factor (as Report 18 of the period shows them).
  std::array<std::string, 3> bookedTotals = {};
  std::array<std::string, 3> bookedTotalsAt80 = {};
};

// How many rows of the table have a first cell starting with the text.
int RowsStarting(const IpicReportTable& table, const std::string& text) {
  int n = 0;
  for (long r = 1; r <= table.UBound(1); ++r) n += table.Get(r, 1).rfind(text, 0) == 0 ? 1 : 0;
  return n;
}

// The data input screen's load of the company's workbook, on the company's own setup and
// IPIC settings: `settings` changes them once they are read.
void LoadSample(SampleScreen& screen, const SampleCompany& company, const std::function<void()>& settings = {}) {
  ASSERT_TRUE(ReadCompanySetup().ok);
  ASSERT_TRUE(GetIpicInfo().ok);
  g.IpicCheckBox1 = 0;
  if (settings) settings();
  screen.workbook = g.DiskDriveDefault + company.workbook;
  ASSERT_EQ(LoadDataInputWorkbook(screen), DataInputLoadEnd::Loaded);
}

// The load (LoadSample) and the Start up to the run: `rows` types into the loaded sheet;
// `started`, when given, gets what the Start found.
void StartSample(SampleScreen& screen, const SampleCompany& company, const std::function<void()>& settings = {},
                 const std::function<void()>& rows = {}, StartContext* started = nullptr) {
  ASSERT_NO_FATAL_FAILURE(LoadSample(screen, company, settings));
  if (rows) rows();
  StartContext start;
  ASSERT_EQ(RunStartBeforeRun(screen, start), StartOutcome::ScanDone);
  if (started != nullptr) *started = start;
}

// The Start pressed on the loaded sheet: false when it stops with the one message naming
// `named` (a line it does not take), true when it goes on to the run without a word.
bool StartGoesOnToTheRun(SampleScreen& screen, const char* named) {
  ScriptedDialogs dialogs;
  if (*named != 0)
    dialogs.ExpectMsgBox(kFaultySheetLinesTitle, TextMatch::Contains(String("\n\r") + named + "\n\r"), vbOK,
                         vbOKOnly);
  StartContext start;
  const StartOutcome outcome = RunStartBeforeRun(screen, start);
  if (*named != 0) {
    EXPECT_EQ(outcome, StartOutcome::Stopped);
    EXPECT_EQ(dialogs.Remaining(), 0u);
    return false;
  }
  EXPECT_EQ(outcome, StartOutcome::ScanDone);
  EXPECT_TRUE(dialogs.Shown().empty());
  return outcome == StartOutcome::ScanDone;
}

// The copy of a sample company already made (`folder`, under root/data), opened again with
// fresh settings, none of them read yet.
void ReopenSampleCopy(const fs::path& folder) {
  ResetSharedState();  // the company's own settings only
  const fs::path root = folder.parent_path().parent_path();
  g.HoldSysInfoProg = (root / "prog").string();
  g.HoldSysInfoData = (root / "data").string();
  g.ProgramVersion = "5.4.14";
  g.WherePath = g.DiskDriveDefault = folder.string() + "/";
  g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
  g.HoldGetCoinfoWhereFrom = "sample run";
}

// The company's files put back as a run saved them (`saved`, a snapshot of `folder`), the
// company opened again and its period closed from Screen 3 on the current inputs file, as a
// user closes it there; `loaded` looks at the inputs once Screen 3 shows them.
void CloseFromScreen3(const fs::path& folder, const std::map<String, std::string>& saved,
                      const std::function<void()>& loaded = {}) {
  test_support::RestoreFolder(folder, saved);
  ReopenSampleCopy(folder);
  ASSERT_TRUE(ReadCompanySetup().ok);
  const Integer next = g.PeriodsClosed + 1;
  FileDialog dialog;
  WorkbookGrid grid;
  Screen3Session session;
  g.DataModified = 1;  // the current inputs file, without the dialog
  ASSERT_EQ(PrepareScreen3Inputs(dialog, session.history), Screen3LoadStatus::kLoaded);
  ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
  g.DataModified = 0;
  if (loaded) loaded();
  EXPECT_EQ(CloseYearCommand(dialog), CloseYearResult::kClosed);
  ASSERT_EQ(g.PeriodsClosed, next);
}

// A copy of the sample company `folder` under `root`/data, the bundled BLS files in the
// program's BLS folder, and the company open (its settings only, not yet read).
void OpenSampleCopy(const fs::path& root, const char* folder) {
  fs::copy(kSampleData / folder, root / "data" / folder, fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(kSampleData / "bls")) {
    fs::copy_file(entry.path(), root / "prog/bls" / entry.path().filename());
  }
  ReopenSampleCopy(root / "data" / folder);
}

// The reports window a run's route opens: its grid, its host and its load.
struct ReportsWindow {
  WorkbookGrid reports;
  IpicReportsHost host;
  IpicReportsLoad load{reports, host};

  // The route's openers: the reports open with the window's load, run as the window's would.
  RunRouteOpeners Openers() {
    RunRouteOpeners openers;
    openers.reports = [this] { EXPECT_TRUE(load.Run()) << load.failure; };
    return openers;
  }
};

// The route's openers noting each screen opened: "menu", "pools" or "reports".
RunRouteOpeners NotingOpened(std::vector<std::string>& opened) {
  return {[&opened] { opened.push_back("menu"); }, [&opened] { opened.push_back("pools"); },
          [&opened] { opened.push_back("reports"); }};
}

// The calculation as the program runs it, every phase its own.
void ProgramsOwnRun() { RunIpicCalculation(); }

// The run and all that follows it, as the Start hands over to them once it has found the
// sheet good: `calculation` is the run (the program's own unless a test reads the indexes
// its own way), `openers` the screens the route opens. The route taken is returned.
RunRoute RunAndFollowUp(const RunRouteOpeners& openers, const std::function<void()>& calculation = ProgramsOwnRun,
                        Integer reassignmentRequired = 0) {
  IpicRunFollowUp hooks;
  hooks.runCalculation = calculation;
  hooks.openers = openers;
  return RunCalculationAndFollowUp(1, 1, "Sheet1", reassignmentRequired, hooks);
}

class SampleCompaniesRun : public IpicDriverTest, public ::testing::WithParamInterface<SampleCompany> {
 protected:
  void SetUp() override {
    IpicDriverTest::SetUp();
    OpenSampleCopy(root_, GetParam().folder);
  }

  // Runs the sheet the screen holds into the reports window and expects the run to stop with
  // the figures' out-of-range message, writing nothing into `folder`: its words ("" when none).
  String RunStoppedOnFigures(const fs::path& folder) {
    const auto filesBefore = test_support::FolderSnapshot(folder);
    host_.messages.clear();
    ReportsWindow window;
    EXPECT_NE(RunAndFollowUp(window.Openers()), RunRoute::Reports);
    EXPECT_EQ(test_support::FolderSnapshot(folder), filesBefore);
    for (const auto& m : host_.messages)
      if (m.title == "IPIC FIGURES OUT OF RANGE") return m.prompt;
    ADD_FAILURE() << "no IPIC FIGURES OUT OF RANGE: " << ::testing::PrintToString(host_.Titles());
    return String();
  }
};

TEST_P(SampleCompaniesRun, RunsToTheYearWithFilledReportTables) {
  const SampleCompany& company = GetParam();
  ScriptedDialogs dialogs;

  // The screen's load and its Start up to the run (the row scan, the merge of rows, the
  // discontinued categories).
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartSample(screen, company));
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, company.runYear);
  ASSERT_EQ(g.IpicPeriod, g.PeriodsClosed + 1);

  // The sheet's own dollars, by pool where it has a POOL column, as the run is handed them.
  std::map<Integer, double> sheetPools;
  double sheetTotal = 0;
  const long dollarColumn = 2 + g.SheetHasPoolColumn;
  for (long r = 8; r <= g.InputSheet.UBound(1); ++r) {
    if (Trim(g.InputSheet(r, 1)).empty()) continue;
    const double dollars = ParseNumber(g.InputSheet(r, dollarColumn));
    if (!std::isfinite(dollars)) continue;
    sheetTotal += dollars;
    if (g.SheetHasPoolColumn == 1) sheetPools[static_cast<Integer>(ParseNumber(g.InputSheet(r, 2)))] += dollars;
  }
  ASSERT_GT(sheetTotal, 0);

  RunIpicCalculation();
  // HarborHardware's 1017, 101704 and 062 have no index in the files: their 652,350 dollars
  // are left out of the pool indexes, and the run says so; nothing else is told.
  std::vector<std::string> told;
  for (const auto& m : host_.messages) told.push_back(m.title + ": " + m.prompt);
  if (std::string(company.folder) == "HarborHardware") {
    EXPECT_EQ(told, std::vector<std::string>{
                        "IPIC CATEGORIES LEFT OUT: The FIFO dollars of these categories were left out of their pool's "
                        "IPIC index:\n\rPool 1, 1017: 412,500.00 (54.89% of the pool's FIFO $s), no index\n\rPool 1, "
                        "101704: 96,250.00 (12.81% of the pool's FIFO $s), no index\n\rPool 4, 062: 143,600.00 (70.91% "
                        "of the pool's FIFO $s), no index"});
  } else {
    EXPECT_TRUE(told.empty()) << told.front();
  }
  for (const auto& b : host_.boxes) ADD_FAILURE() << "custom box: " << b.title;
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, company.runYear);
  EXPECT_EQ(g.IndexKindLabel, company.indexKind);
  EXPECT_EQ(host_.meter.back(), 100);
  EXPECT_TRUE(g.IpicRunErrors.empty());

  // Every pool has its index, finite and plausible, and its row of Report 23S.
  const bool dual = g.LayerPricingMethod > 4;
  for (Integer p = 1; p <= company.pools; ++p) {
    SCOPED_TRACE("pool " + std::to_string(p));
    const double index = g.PoolIpicIndex(2, p);
    EXPECT_TRUE(std::isfinite(index));
    EXPECT_GT(index, 0.5);
    EXPECT_LT(index, 2.0);
    EXPECT_EQ(g.Report23STable.Get(7 + p, 1), std::to_string(p));
    EXPECT_FALSE(g.Report23STable.Get(7 + p, 4).empty());
    if (dual) {
      const double inflator = g.InflatorPoolIpicIndex(2, p);
      EXPECT_TRUE(std::isfinite(inflator));
      EXPECT_GT(inflator, 0.5);
      EXPECT_LT(inflator, 2.0);
    }
  }
  EXPECT_GT(g.TotalIpicDollars, 0);
  // Report 24 (and its inflator twin) marks MISSING INDEX only on the categories the
  // bundled files hold no index for: every other category is priced by the files.
  for (const IpicReportTable* table : {&g.Report24Table, &g.Report24ITable}) {
    if (table == &g.Report24ITable && !dual) continue;
    std::vector<std::string> missing;
    for (long r = 1; r <= table->UBound(1); ++r)
      for (long c = 2; c <= table->UBound(2); ++c)
        if (table->Get(r, c) == "MISSING INDEX") missing.push_back(Trim(table->Get(r, 2)));
    EXPECT_EQ(missing, company.missingIndex);
  }
  // Reports 23 and 24: a heading row per pool; Report 23 closes each pool with its totals.
  for (Integer p = 1; p <= company.pools; ++p) {
    const std::string heading = "POOL NUMBER:" + std::to_string(p) + " " + g.PoolName(p);
    EXPECT_EQ(RowsStarting(g.Report23Table, heading), 1) << heading;
    EXPECT_EQ(RowsStarting(g.Report24Table, heading), 1) << heading;
    EXPECT_EQ(RowsStarting(g.Report23Table, "Pool " + std::to_string(p) + " Totals"), 1) << p;
  }
  // Every dollar of Report 23 is priced or left out with its reason: each pool's priced
  // dollars (its totals row) and left-out dollars (the row below) add to its FIFO, and each
  // line the index files have no index for says why in its INDEX CATEGORY TOTAL cell.
  const IpicReportTable& t23 = g.Report23Table;
  for (Integer p = 1; p <= company.pools; ++p) {
    SCOPED_TRACE("Report 23 pool " + std::to_string(p));
    const std::string pool = "Pool " + std::to_string(p);
    double fifo = -1, priced = 0, leftOut = 0;
    for (long r = 1; r <= t23.UBound(1); ++r) {
      if (t23.Get(r, 1).rfind(pool + " Totals", 0) == 0) {
        fifo = ParseNumber(t23.Get(r, 5));
        priced = ParseNumber(t23.Get(r, 7));
      }
      if (t23.Get(r, 1).rfind(pool + " dollars left out of the pool index", 0) == 0) leftOut = ParseNumber(t23.Get(r, 7));
    }
    EXPECT_NEAR(priced + leftOut, fifo, 1.5) << priced << " + " << leftOut;
    EXPECT_NEAR(leftOut, g.PoolIndexCategoryTotal(p), 0.5);
    // ... and its FIFO is the sheet's own dollars of the pool, to the cent.
    EXPECT_DOUBLE_EQ(fifo, g.PoolFifoTotal(p));
    if (g.SheetHasPoolColumn == 1) {
      EXPECT_DOUBLE_EQ(g.PoolFifoTotal(p), sheetPools[p]);
    }
  }
  double pools = 0;
  for (Integer p = 1; p <= company.pools; ++p) pools += g.PoolFifoTotal(p);
  EXPECT_DOUBLE_EQ(pools, sheetTotal);
  for (const std::string& code : company.missingIndex) {
    for (long r = 1; r <= t23.UBound(1); ++r) {
      if (Trim(t23.Get(r, 2)) != code || ParseNumber(t23.Get(r, 5)) == 0) continue;
      EXPECT_NE(t23.Get(r, 7).find("no index"), std::string::npos) << code << ": " << t23.Get(r, 7);
      EXPECT_EQ(t23.Get(r, 4), "") << code;
    }
  }
  // The Start goes on to the reports.
  std::vector<std::string> opened;
  const RunRoute route = RouteByRunStatus(NotingOpened(opened));
  EXPECT_EQ(route, RunRoute::Reports);
  EXPECT_EQ(opened, std::vector<std::string>{"reports"});
  // One pool worked by hand (harmonic mean of the categories' relatives, the index files'
  // values as printed).
  EXPECT_NEAR(g.PoolIpicIndex(2, company.handPool), company.handIndex, 1e-5);
}

// Pool 5: 1132 and 113211 (priced from 1132, 171.6 / 169.8) for 357,100, 1215 (263.5 / 258.1)
// for 47,600.
// 1017, 101704 and 062 are the sheet's categories the files hold no index for.
const SampleCompany kHarborHardware{"HarborHardware", "IPICDataInput2016.xlsx", 2016, "PPI", 5, 5,
                                    404700 / (357100 / (171.6 / 169.8) + 47600 / (263.5 / 258.1)), false,
                                    {"1017", "101704", "062"},
                                    {"-466,366", "1,763,698", "432,102"},
                                    {"-468,146", "1,765,477", "430,323"}};
// Pool 4: SEFL01 (332.772 / 326.236) for 233,500, SEFM02 (147.6 / 147.622) for 176,900.
// The sheet has no cost dollars: each pool's cost FIFO is its FIFO at the FIFO cost complement
// of its last closed period.
const SampleCompany kLakesideStores{"LakesideStores",
                                    "IPICDataInput2017.xlsx",
                                    2017,
                                    "CPI",
                                    4,
                                    4,
                                    410400 / (233500 / (332.772 / 326.236) + 176900 / (147.6 / 147.622)),
                                    false,
                                    {},
                                    {"-624,920", "2,102,424", "470,952"},
                                    {"-621,136", "2,098,639", "474,737"}};

// The Start's hand-over of HarborHardware's sheet, worked by hand: every line's code, pool
// and dollars as the sheet gives them (none of its codes is discontinued in the sample
// category list), and one line added with a code the list discontinued in 10/2015 in favour
// of 101702: rewritten to 101702 and listed once in Report 25 with its dollars.
using SampleStartByHand = SampleCompaniesRun;

TEST_P(SampleStartByHand, HandsOverTheSheetAndReassignsADiscontinuedCode) {
  ScriptedDialogs dialogs;
  SampleScreen screen;
  StartContext start;
  ASSERT_NO_FATAL_FAILURE(StartSample(
      screen, GetParam(), {},
      [&] {
        ASSERT_EQ(screen.grid.TextRC(24, 1), "GRAND TOTAL");
        screen.grid.SetTextRC(23, 1, "10170205");
        screen.grid.SetNumberRC(23, 2, 1);
        screen.grid.SetNumberRC(23, 3, 10000);
        screen.grid.SetNumberRC(24, 3, 2195800 + 10000);  // the GRAND TOTAL sums the lines still
      },
      &start));

  struct Line {
    const char* code;
    const char* pool;
    double dollars;
  };
  const Line lines[] = {{"1017", "1", 412500},  {"101704", "1", 96250}, {"1074", "1", 188400},
                        {"107408", "1", 54300}, {"105", "2", 233100},   {"1054", "2", 121800},
                        {"105402", "2", 64900}, {"106301", "2", 38250}, {"117", "3", 301700},
                        {"1061", "3", 77400},   {"062", "4", 143600},   {"062301", "4", 58900},
                        {"1132", "5", 265300},  {"113211", "5", 91800}, {"1215", "5", 47600},
                        {"101702", "1", 10000}};
  for (int i = 0; i < 16; ++i) {
    const long row = 8 + i;
    SCOPED_TRACE(row);
    EXPECT_EQ(g.InputSheet(row, 1), lines[i].code);
    EXPECT_EQ(g.InputSheet(row, 2), lines[i].pool);
    EXPECT_DOUBLE_EQ(ParseNumber(g.InputSheet(row, 3)), lines[i].dollars);
  }
  ASSERT_EQ(g.Report25RowCount, 1);
  EXPECT_EQ(g.DiscontinuedCode(1), "10170205");
  EXPECT_EQ(g.DiscontinuedDate(1), "10/2015");
  EXPECT_EQ(g.ReplacementCategoryCode(1), "101702");
  EXPECT_DOUBLE_EQ(g.ReassignedFifo(1), 10000);
  EXPECT_EQ(start.reassignmentRequired, 0);
}

// The row of a report table whose column holds the text (0 when none).
long RowWith(const IpicReportTable& table, long column, const std::string& text) {
  for (long r = 1; r <= table.UBound(1); ++r)
    if (table.Get(r, column) == text) return r;
  return 0;
}

// The first row of a report table whose column 1 begins with the text (0 when none).
long RowStartingWith(const IpicReportTable& table, const std::string& text) {
  for (long r = 1; r <= table.UBound(1); ++r)
    if (table.Get(r, 1).rfind(text, 0) == 0) return r;
  return 0;
}

// HarborHardware with the 10% method and BLS weights, and one line added with 01110209, a
// code the category list discontinues in 4/2017 in favour of 011102 (moved here to 4/2015,
// before the run's prior index month, December 2015, so that the Start rewrites the row):
// the replacement row (50,000 of pool 1, below a tenth of the pool) is rolled up to line 01,
// whose own member 0111 has neither index nor weight. The line is priced by 011102's own
// weight and relative, the index Report 24 shows for the row, and pool 1's index takes its
// dollars.
TEST_P(SampleStartByHand, ReplacementRowIsPricedByTheIndexReport24ShowsForIt) {
  const std::string categories = (root_ / "prog/bls/catname.ppi").string();
  std::ifstream in(categories, std::ios::binary);
  std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string entry = "01110209     4/2017  011102";
  ASSERT_NE(list.find(entry), std::string::npos);
  list.replace(list.find(entry), entry.size(), "01110209     4/2015  011102");
  std::ofstream(categories, std::ios::binary | std::ios::trunc) << list;
  ScriptedDialogs dialogs;
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartSample(
      screen, GetParam(), [] { for (long i = 0; i <= g.TenPercentPools.UBound(); ++i) g.TenPercentPools(i) = 1; },
      [&] {
        screen.grid.SetTextRC(23, 1, "01110209");
        screen.grid.SetNumberRC(23, 2, 1);
        screen.grid.SetNumberRC(23, 3, 50000);
        screen.grid.SetNumberRC(24, 3, 2195800 + 50000);  // the GRAND TOTAL sums the lines still
      }));
  ASSERT_EQ(g.Report25RowCount, 1);
  ASSERT_EQ(g.ReplacementCategoryCode(1), "011102");
  g.IpicYear = GetParam().runYear;
  RunIpicCalculation();
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, GetParam().runYear);

  // Report 24: the replacement row's own index, December 2016 over December 2015.
  const long shown = RowWith(g.Report24Table, 2, "011102@");
  ASSERT_NE(shown, 0);
  const double report24 = std::stod(g.Report24Table.Get(shown, 6));
  EXPECT_NEAR(report24, 127.2 / 119.8, 1e-5);
  // Report 23: the row's dollars on line 01, priced at that index.
  const long row = RowWith(g.Report23Table, 2, "011102@");
  ASSERT_NE(row, 0);
  EXPECT_EQ(g.Report23Table.Get(row, 8), "01$");
  const long line = RowWith(g.Report23Table, 2, "01");
  ASSERT_NE(line, 0);
  EXPECT_EQ(g.Report23Table.Get(line, 7), "50000");
  EXPECT_NEAR(std::stod(g.Report23Table.Get(line, 10)), report24, 1e-5);
  const double relative = static_cast<double>(127.2f) / static_cast<double>(119.8f);  // as the files store them
  EXPECT_NEAR(std::stod(g.Report23Table.Get(line, 11)), 50000 / relative, 1e-3);
  for (const IpicLeftOutDollars& d : g.IpicLeftOut) {
    EXPECT_NE(g.CategoryCode(d.row), "01") << d.reason;
    EXPECT_NE(g.CategoryCode(d.row), "011102") << d.reason;
  }
  // Pool 1: 1074's line (242,700) and line 01 priced; the pool index is their FIFO over
  // their harmonic dollars, as Report 23S shows it.
  const long totals = RowWith(g.Report23Table, 1, "Pool 1 Totals/Weighted average pool index");
  ASSERT_NE(totals, 0);
  EXPECT_EQ(g.Report23Table.Get(totals, 7), "292700");
  const double harmonic = std::stod(g.Report23Table.Get(totals, 11));
  EXPECT_NEAR(harmonic, 50000 / report24 + 242700 / 1.017048, 1);
  EXPECT_NEAR(g.PoolIpicIndex(2, 1), 292700 / harmonic, 1e-6);
  EXPECT_NEAR(std::stod(g.Report23STable.Get(8, 4)), g.PoolIpicIndex(2, 1), 1e-6);
}

// HarborHardware with the 10% method and BLS weights, the 10% test on total inventory or on
// each pool's own dollars: 107408 and 113211 have no index in the files and their dollars
// are rolled up into 1074's and 1132's lines, so they are priced with those less detailed
// categories' indexes whichever choice is made, which Report 23S counts. Report 23 gives
// each its line's reference ("1132$" also where the 10% method set none) with the "><"
// mark, and Report 24 names the code whose index was used, under either choice (the
// exclusion does not reach them, and the footnotes of both reports say so); each row's share
// is of its own balance, so each pool's shares add to 100%. Every line with dollars shows them priced, names the line they are priced in, or
// says why not: 101704 and 1017 are left out with their reason and share; 062 is priced
// with its pool's remaining items on total inventory and left out on its pool's dollars.
// 121 (no dollars, no weight, no index) shows no weight, index or extension of 0, and
// 1215, whose own index priced line 12, reads "INDEX USED" on Report 24.
TEST_P(SampleStartByHand, SubstitutedRowsAreMarkedOnReports23And24) {
  struct Case {
    Integer option;  // substitute (1) or exclude (0)
    Integer poolBase;  // the 10% test on each pool's dollars (1) or on total inventory (0)
    const char* note;
  };
  for (const Case& c : {Case{1, 0, "4 categories: 2 priced with the next less detailed category's index, 2 left out"},
                        Case{0, 0, "4 categories: 2 priced with the next less detailed category's index, 2 left out"},
                        Case{1, 1, "5 categories: 2 priced with the next less detailed category's index, 3 left out"},
                        Case{0, 1, "5 categories: 2 priced with the next less detailed category's index, 3 left out"}}) {
    SCOPED_TRACE(std::string(c.option != 0 ? "substitute" : "exclude") + (c.poolBase != 0 ? ", pool" : ", total"));
    ScriptedDialogs dialogs;
    SampleScreen screen;
    ASSERT_NO_FATAL_FAILURE(StartSample(screen, GetParam(), [c] {
      for (long i = 0; i <= g.TenPercentPools.UBound(); ++i) g.TenPercentPools(i) = 1;
      g.IncludePpiMissingIndexes() = c.option;
      g.BlsWeightsPoolTotal() = c.poolBase;
    }));
    RunIpicCalculation();
    ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    ASSERT_EQ(g.IpicYear, GetParam().runYear);
    EXPECT_NE(RowWith(g.Report23STable, 1,
                      std::string("There were missing indexes for ") + c.note + ". See Reports 23 & 24."),
              0);
    // 101704 has no index and neither has 1017, the less detailed category its dollars are
    // rolled up to: either way its own 96,250 are left out on its row, which says why, and
    // pool 1's priced and left-out dollars add up to its FIFO.
    std::map<std::string, double> leftOut;
    double poolLeftOut = 0;
    for (const IpicLeftOutDollars& d : g.IpicLeftOut) {
      if (d.pool != 1) continue;
      leftOut[Trim(g.CategoryCode(d.row)) + ": " + d.reason] += d.dollars;
      poolLeftOut += d.dollars;
    }
    EXPECT_EQ(leftOut, (std::map<std::string, double>{{"1017: no index", 412500}, {"101704: no index", 96250}}));
    const IpicReportTable& t23 = g.Report23Table;
    const String reason = " Dollars left out of the pool index: no index";  // one wording for one reason
    for (const char* code : {"1017", "101704"}) {
      const long row = RowWith(t23, 2, code);
      ASSERT_NE(row, 0) << code;
      EXPECT_EQ(t23.Get(row, 7), reason) << code;
      EXPECT_FALSE(t23.Get(row, 6).empty()) << code;  // its share of the base
      for (const long col : {4L, 8L, 9L, 10L, 11L}) EXPECT_EQ(t23.Get(row, col), "") << code << " " << col;
    }
    const long totals = RowWith(t23, 1, "Pool 1 Totals/Weighted average pool index");
    const long leftOutRow = RowStartingWith(t23, "Pool 1 dollars left out of the pool index");
    ASSERT_NE(totals, 0);
    ASSERT_NE(leftOutRow, 0);
    EXPECT_EQ(t23.Get(leftOutRow, 7), "508750");
    EXPECT_DOUBLE_EQ(poolLeftOut, 508750);
    EXPECT_DOUBLE_EQ(ParseNumber(t23.Get(totals, 7)) + poolLeftOut, ParseNumber(t23.Get(totals, 5)));
    const long row062 = RowWith(t23, 2, "062");
    ASSERT_NE(row062, 0);
    EXPECT_EQ(t23.Get(row062, 5), "143600");
    EXPECT_EQ(t23.Get(row062, 4), "");
    if (c.poolBase == 0) {
      // 062 (pool 4) priced with pool 4's remaining items: no index of 0 nor an extension
      // of one, and its extension's place says how it was priced; pool 4's totals foot.
      EXPECT_EQ(t23.Get(row062, 9), " Dollars priced with the remaining items' index: no index");
      EXPECT_EQ(t23.Get(row062, 7), "");
      EXPECT_EQ(t23.Get(row062, 8), "REMAINING");
      const long totals4 = RowWith(t23, 1, "Pool 4 Totals/Weighted average pool index");
      ASSERT_NE(totals4, 0);
      EXPECT_EQ(t23.Get(totals4, 5), "202500");
      EXPECT_EQ(t23.Get(totals4, 7), "202500");
      EXPECT_EQ(RowStartingWith(t23, "Pool 4 dollars left out of the pool index"), 0);
    } else {
      EXPECT_EQ(t23.Get(row062, 7), reason);
      EXPECT_EQ(t23.Get(row062, 8), "");
    }
    // Every line with dollars accounts for them, and none shows an index of 0.
    for (long r = 8; r <= t23.UBound(1); ++r) {
      if (t23.Get(r, 2).empty() || t23.Get(r, 5).empty()) continue;
      EXPECT_NE(t23.Get(r, 4), "0") << t23.Get(r, 2);
      const bool accounted = !t23.Get(r, 7).empty() || t23.Get(r, 8).find('$') != std::string::npos ||
                             !t23.Get(r, 9).empty() || t23.Get(r, 8) == "REMAINING";
      EXPECT_TRUE(accounted) << t23.Get(r, 2);
    }
    // 107408 and 113211 name the line whose index priced their dollars, with the mark its
    // footnote explains, whichever missing-index choice was made: the exclusion does not
    // reach dollars the 10% method rolls up to a line (pool 5 is 1.011804 either way).
    EXPECT_EQ(t23.Get(RowWith(t23, 2, "107408"), 8), "1074$ ><");
    EXPECT_EQ(t23.Get(RowWith(t23, 2, "113211^"), 8), "1132$ ><");
    if (c.poolBase != 0) {
      EXPECT_NEAR(g.PoolIpicIndex(2, 5), kHarborHardware.handIndex, 1e-5);
      // Each row's share is of the balance it shows: a pool's shares add to 100%.
      for (Integer p = 1; p <= 5; ++p) {
        SCOPED_TRACE("pool " + std::to_string(p));
        const long head = RowStartingWith(t23, "POOL NUMBER:" + std::to_string(p) + " ");
        const long totals = RowStartingWith(t23, "Pool " + std::to_string(p) + " Totals");
        ASSERT_GT(head, 0);
        ASSERT_GT(totals, head);
        double shares = 0, balances = 0;
        for (long r = head + 1; r < totals; ++r) {
          if (t23.Get(r, 6).empty()) continue;
          shares += ParseNumber(t23.Get(r, 6));
          balances += ParseNumber(t23.Get(r, 5));
          EXPECT_EQ(t23.Get(r, 6), Format(ParseNumber(t23.Get(r, 5)) / g.PoolFifoTotal(p) * 100, "##0.00") + "%")
              << t23.Get(r, 2);
        }
        EXPECT_NEAR(shares, 100, 0.02);
        EXPECT_DOUBLE_EQ(balances, g.PoolFifoTotal(p));
      }
    }
    if (c.poolBase == 0) {
      // 121: no dollars, no weight, no index: nothing of 0 beside its reference.
      const long row121 = RowWith(t23, 2, "121");
      ASSERT_NE(row121, 0);
      for (const long col : {3L, 4L, 9L}) EXPECT_EQ(t23.Get(row121, col), "") << col;
      EXPECT_EQ(t23.Get(row121, 8), "12");
    }
    // Report 23: the rows with dollars that carry the mark, by code, and their references.
    std::map<std::string, std::string> marked23;
    for (long r = 8; r <= t23.UBound(1); ++r)
      if (!t23.Get(r, 5).empty() && t23.Get(r, 8).find("><") != std::string::npos)
        marked23[Trim(t23.Get(r, 2))] = t23.Get(r, 8);
    // Report 24: the rows whose index-use column names a code in parentheses.
    std::map<std::string, std::string> named24;
    const IpicReportTable& t24 = g.Report24Table;
    const long w = t24.UBound(2);
    for (long r = 8; r <= t24.UBound(1); ++r)
      if (t24.Get(r, w).find('(') != std::string::npos) named24[Trim(t24.Get(r, 2))] = t24.Get(r, w);
    EXPECT_EQ(marked23, (std::map<std::string, std::string>{{"107408", "1074$ ><"}, {"113211^", "1132$ ><"}}));
    EXPECT_EQ(named24,
              (std::map<std::string, std::string>{{"107408", "INDEX USED(1074) TP"}, {"113211^", "INDEX USED(1132) TP"}}));
    // The footnotes of both reports stand below the marked rows; under the exclusion they
    // say that the choice does not reach these rows.
    EXPECT_NE(RowStartingWith(t23, ">< No index published for this category."), 0);
    EXPECT_NE(RowStartingWith(t24, "No index published for categories above with PPI Code in parenthesis"), 0);
    EXPECT_EQ(RowStartingWith(t23, "With the 10% method the missing index option") != 0, c.option == 0);
    EXPECT_EQ(RowStartingWith(t24, "With the 10% method the missing index option") != 0, c.option == 0);
    // Report 24: 1215's own index took part (in line 12, priced from it); weights the files
    // do not hold (101704) are not shown as 0.
    EXPECT_EQ(Trim(t24.Get(RowWith(t24, 2, "1215^"), w)), "INDEX USED");
    EXPECT_EQ(t24.Get(RowWith(t24, 2, "101704"), 3), "");
  }
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleStartByHand, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleCompaniesRun, ::testing::Values(kHarborHardware, kLakesideStores),
                         [](const auto& info) { return std::string(info.param.folder); });

// What the window's Report 23S (sheet 1 of `reports`, just loaded after a run for the period
// the company closes next) shows in its LIFO columns against what the close of that period
// then books, read from the closed history: each pool's expense, inventory and reserve and
// each total to the dollar, the totals being `totals`. Where a pool's rounded figures do not
// add to a total, the sheet says which figures are booked. A retail company's reserve is the
// FIFO at cost less the LIFO inventory, never the retail dollars less it.
void ExpectReport23SIsWhatTheCloseBooks(WorkbookGrid& reports, const SampleCompany& company,
                                        const std::array<std::string, 3>& totals) {
  const Integer next = g.PeriodsClosed + 1;
  reports.SetSheet(1);
  // The LIFO columns by their headings: expense, inventory, reserve.
  std::array<Long, 3> col{};
  for (Long c = 1; c <= reports.MaxCol(); ++c) {
    const String heading = Trim(reports.TextRC(7, c));
    if (heading == "EXPENSE") col[0] = c;
    if (heading == "INVENTORY") col[1] = c;
    if (heading == "RESERVE") col[2] = c;
  }
  for (const Long c : col) ASSERT_GT(c, 0);
  std::map<Integer, std::array<std::string, 3>> shown;
  std::array<std::string, 3> shownTotal;
  std::array<double, 3> rowsAsShown{};  // the sums of the whole dollars the pool rows show
  for (Long r = 8; r <= reports.LastUsedRow(); ++r) {
    if (reports.TextRC(r, 2) == kTotalsLabel) {
      for (size_t k = 0; k < 3; ++k) shownTotal[k] = reports.TextRC(r, col[k]);
      break;
    }
    const Integer pool = SummaryRowPool(reports.TextRC(r, 1));
    if (pool <= 0) continue;
    for (size_t k = 0; k < 3; ++k) {
      shown[pool][k] = reports.TextRC(r, col[k]);
      rowsAsShown[k] += ParseNumber(reports.TextRC(r, col[k]));
    }
  }
  ASSERT_EQ(shown.size(), static_cast<size_t>(company.pools));
  bool noted = false;
  for (Long r = 8; r <= reports.LastUsedRow(); ++r) noted = noted || reports.TextRC(r, 1) == kLifoTotalsNote;

  g.QuietMode = 1;
  ClosePeriod();
  ASSERT_EQ(g.ErrorFlag, 0);
  ASSERT_EQ(g.PeriodsClosed, next);
  std::array<double, 3> booked{};
  for (const auto& [pool, figures] : shown) {
    SCOPED_TRACE("pool " + std::to_string(pool));
    g.CurrentPool = pool;
    ASSERT_TRUE(GetLapse().ok);
    const std::array<double, 3> closed = {g.LifoExpense(next), g.LifoInventory(next), g.LifoReserve(next)};
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(figures[k], Format(closed[k], "#,##0")) << k;
      booked[k] += closed[k];
    }
    EXPECT_DOUBLE_EQ(g.LifoReserve(next), g.CostFifoInventory(next) - g.LifoInventory(next));
    if (g.RetailOrCost == RetailMethod) {
      EXPECT_LT(g.LifoReserve(next), g.CurrentYearCost(next) - g.LifoInventory(next));  // never the retail dollars
    }
  }
  bool foots = true;
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(shownTotal[k], Format(booked[k], "#,##0")) << k;
    foots = foots && ParseNumber(shownTotal[k]) == rowsAsShown[k];
  }
  EXPECT_EQ(noted, !foots);
  EXPECT_EQ(shownTotal, totals);
}

// Each sample company run as shipped for the period it closes next (HarborHardware December
// 2016, LakesideStores January 2017), from the program folder, then that period closed:
// Report 23S shows what the close books. The close computes from the inputs file the run
// saved: LakesideStores' cost FIFO there is in whole dollars (pool 1's 1,275,500 x 0.615 is
// booked as 784,433, its expense as -185,452), and HarborHardware's totals are the sums of
// its unrounded pool figures (reserve 432,102), which its rounded rows miss by a dollar.
using SampleLifoThenClose = SampleCompaniesRun;

TEST_P(SampleLifoThenClose, Report23SShowsWhatTheCloseBooks) {
  const SampleCompany& company = GetParam();
  const bool ppi = std::string(company.indexKind) == "PPI";
  struct InFolder {
    fs::path previous;
    explicit InFolder(const fs::path& folder) : previous(test_support::EnterFolder(folder)) {}
    ~InFolder() { fs::current_path(previous); }
  } inProgramFolder(root_ / "prog");
  ScriptedDialogs dialogs;
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartSample(screen, company));
  EXPECT_EQ(g.RetailOrCost == RetailMethod, !ppi);
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, company.runYear);
  RunIpicCalculation();
  // HarborHardware's sheet holds three categories the index files have no index for: the
  // run lists them; nothing else is said.
  for (const auto& m : host_.messages)
    if (!(ppi && m.title == "IPIC CATEGORIES LEFT OUT")) ADD_FAILURE() << m.title << ": " << m.prompt;
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, company.runYear);
  ASSERT_EQ(g.IpicPeriod, g.PeriodsClosed + 1);

  ReportsWindow window;
  ASSERT_TRUE(window.load.Run()) << window.load.failure;
  ASSERT_EQ(window.load.LifoResultsShown, 1);
  EXPECT_EQ(window.load.IndexBlockShown, 1);  // both samples multiply the factor times the cumulative index
  ExpectReport23SIsWhatTheCloseBooks(window.reports, company, company.bookedTotals);
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleLifoThenClose, ::testing::Values(kHarborHardware, kLakesideStores),
                         [](const auto& info) { return std::string(info.param.folder); });

// Next year's data input sheet projected from a run's saved reports workbook: the run's
// reports rendered and saved through the export formatters (as the reports window does),
// the data input screen's projection load of that workbook's Report 23 sheet, then the
// Start and the run of the projected sheet.
class SampleCompaniesProjection : public SampleCompaniesRun {
 protected:
  // The sheet in the screen taken through the Start up to the run, then the run for the
  // company's run year; it must end with results.
  void StartAndRun(SampleScreen& screen) {
    StartContext start;
    ASSERT_EQ(RunStartBeforeRun(screen, start), StartOutcome::ScanDone);
    ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    ASSERT_EQ(g.IpicYear, GetParam().runYear);
    RunIpicCalculation();
    // Categories and pools without an index are told of (the run test checks what); with the
    // BLS weights HarborHardware's pool 4 has none (its dollars fall to its remaining items,
    // which have no index or weight).
    for (const auto& m : host_.messages)
      if (m.title != "IPIC CATEGORIES LEFT OUT" && m.title != "NO IPIC INDEX") ADD_FAILURE() << m.title << ": " << m.prompt;
    for (const auto& b : host_.boxes) ADD_FAILURE() << "custom box: " << b.title;
    host_.messages.clear();
    host_.boxes.clear();
    ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    ASSERT_EQ(g.IpicYear, GetParam().runYear);  // not abandoned (-1) nor short of a file (-3)
  }
};

// The balances of the "Pool p Totals..." rows of the run's Report 23 table, by pool.
std::map<int, double> PoolTotalsOf(const IpicReportTable& table) {
  std::map<int, double> totals;
  for (long r = 1; r <= table.UBound(1); ++r) {
    const std::string& line = table.Get(r, 1);
    if (line.rfind("Pool ", 0) == 0 && line.find(" Totals") != std::string::npos)
      totals[std::stoi(line.substr(5))] = ParseNumber(table.Get(r, 5));
  }
  return totals;
}

// The same read from the "Report 23" sheet of a saved workbook, under its "BALANCE" heading
// (column 3, or 5 with the BLS weights), with the grand total.
std::map<int, double> PoolTotalsOf(ExcelFileGrid& book, double& grandTotal) {
  std::map<int, double> totals;
  for (Long s = 1; s <= book.SheetCount(); ++s) {
    book.SetActiveSheetNumber(s);
    if (book.SheetName() != "Report 23") continue;
    Long balanceCol = 0;
    book.SetRow(7);
    for (Long c = 1; c <= book.UsedColCount() && balanceCol == 0; ++c) {
      book.SetCol(c);
      if (book.Text() == "BALANCE") balanceCol = c;
    }
    if (balanceCol == 0) break;
    for (Long r = 8; r <= book.UsedRowCount(); ++r) {
      book.SetRow(r);
      book.SetCol(1);
      const String line = book.Text();
      book.SetCol(balanceCol);
      book.SetTypeNumberDecPlaces(12);
      if (line.rfind("Pool ", 0) == 0 && line.find(" Totals") != String::npos)
        totals[std::stoi(line.substr(5))] = LeadingNumber(book.Value());
      if (line == "GRAND TOTAL INVENTORY DOLLARS") grandTotal = LeadingNumber(book.Value());
    }
  }
  return totals;
}

// The projected balances of the category lines (a code, a number in column 3) by their
// pool, with the grand total's balance; the pool totals lines (no code) are not counted.
std::map<int, double> ProjectedBalances(const WorkbookGrid& sheet, double& grandTotal, Long& lines) {
  std::map<int, double> totals;
  for (Long r = 8; r <= sheet.LastUsedRow(); ++r) {
    if (sheet.TextRC(r, 4).find("GRAND TOTAL") != String::npos) {
      EXPECT_TRUE(sheet.TextRC(r, 1).empty()) << r;  // no code: never read as a line
      grandTotal = sheet.NumberRC(r, 3);
      EXPECT_EQ(r, sheet.LastUsedRow());
      break;
    }
    if (sheet.TextRC(r, 1).empty() || sheet.CellTypeRC(r, 3) != GridCellType::kNumber) continue;
    totals[std::stoi(sheet.TextRC(r, 2))] += sheet.NumberRC(r, 3);
    ++lines;
  }
  return totals;
}

TEST_P(SampleCompaniesProjection, GivesThePoolTotalsOfTheSavedReport23AndRunsToThem) {
  const SampleCompany& company = GetParam();
  ScriptedDialogs dialogs;
  SampleScreen first;
  ASSERT_NO_FATAL_FAILURE(LoadSample(first, company, [&company] {
    if (company.blsWeights)
      for (long i = 0; i <= g.TenPercentPools.UBound(); ++i) g.TenPercentPools(i) = 1;
    g.UseSpread8 = 1;  // as the main menu sets it: the reports are written through the export formatters
  }));
  StartAndRun(first);
  if (HasFatalFailure()) return;
  const std::map<int, double> runTotals = PoolTotalsOf(g.Report23Table);
  ASSERT_EQ(runTotals.size(), static_cast<size_t>(company.pools));

  // The route to the reports window, whose load renders the reports and saves them.
  ReportsWindow window;
  RouteByRunStatus(window.Openers());
  const String saved = window.load.savedPath;
  ASSERT_FALSE(saved.empty());
  ExcelFileGrid book;
  ASSERT_TRUE(book.ImportWorkbook(saved));
  double savedGrandTotal = 0;
  const std::map<int, double> savedTotals = PoolTotalsOf(book, savedGrandTotal);
  EXPECT_EQ(savedTotals, runTotals);
  EXPECT_GT(savedGrandTotal, 0);

  // The IPIC menu's projection with the workbook chosen in the dialog, through the import
  // formatters as the program registers them.
  SetDataInputSheetImporters([](ExcelFileGrid& s, WorkbookGrid& t) { ImportIpicDataInputSheetWeighted(s, t); },
                             [](ExcelFileGrid& s, WorkbookGrid& t) { ImportIpicDataInputSheet(s, t); });
  g.HoldIpicButton = 4;
  g.Use23ForProj = 1;
  SampleScreen projected;
  projected.workbook = saved;
  const DataInputLoadEnd end = LoadDataInputWorkbook(projected);

  // The saved Report 23 names the sheet's GRAND TOTAL below its notes as a total of the lines
  // above it; the projection takes nothing of that note: the saved workbook with the note's
  // rows emptied projects the same sheet, cell for cell.
  Long noteRows = 0;
  String named;
  for (Long s = 1; s <= book.SheetCount(); ++s) {
    book.SetActiveSheetNumber(s);
    if (book.SheetName() != "Report 23") continue;
    bool inNote = false;
    for (Long r = 8; r <= book.UsedRowCount(); ++r) {
      book.SetRow(r);
      book.SetCol(1);
      const String text = book.Text();
      if (text.rfind("These rows of the data input sheet are totals of the category lines above them", 0) == 0)
        inNote = true;
      else if (inNote && text.rfind("Row ", 0) != 0)
        inNote = false;
      if (!inNote) continue;
      named += text;
      ++noteRows;
      book.SetText("");
    }
  }
  EXPECT_EQ(noteRows, 2);
  EXPECT_NE(named.find(": GRAND TOTAL, $" + Format(savedGrandTotal, "#,##0.00") + "."), String::npos) << named;
  const String withoutNote = (root_ / "without-note.xlp").string();
  ASSERT_TRUE(book.ExportWorkbook(withoutNote)) << book.LastError();
  SampleScreen plain;
  plain.workbook = withoutNote;
  ASSERT_EQ(LoadDataInputWorkbook(plain), DataInputLoadEnd::Loaded);
  SetDataInputSheetImporters(nullptr, nullptr);
  ASSERT_EQ(end, DataInputLoadEnd::Loaded);
  ASSERT_EQ(plain.grid.LastUsedRow(), projected.grid.LastUsedRow());
  // Row 3 names the workbook each was projected from.
  EXPECT_EQ(plain.grid.TextRC(3, 1), withoutNote);
  for (Long r = 1; r <= projected.grid.LastUsedRow(); ++r)
    for (Long c = 1; c <= 4 && r != 3; ++c)
      EXPECT_EQ(plain.grid.TextRC(r, c), projected.grid.TextRC(r, c)) << r << ", " << c;
  EXPECT_EQ(projected.grid.TextRC(1, 1).rfind("IPIC DATA INPUT SHEET FOR ", 0), 0u);
  double projectedGrandTotal = 0;
  Long lines = 0;
  const std::map<int, double> projectedTotals = ProjectedBalances(projected.grid, projectedGrandTotal, lines);
  EXPECT_GT(lines, company.pools);
  EXPECT_EQ(projectedTotals, savedTotals);
  EXPECT_EQ(projectedGrandTotal, savedGrandTotal);

  // The projected sheet through the Start and the run: the run takes every line and ends
  // with the same totals by pool.
  StartAndRun(projected);
  if (HasFatalFailure()) return;
  EXPECT_EQ(PoolTotalsOf(g.Report23Table), projectedTotals);
  EXPECT_EQ(g.GrandTotalFifo, projectedGrandTotal);
  EXPECT_EQ(RouteByRunStatus({[] {}, [] {}, [] {}}), RunRoute::Reports);
}

// The PPI company's report without BLS weights, the CPI company's with them (the two
// layouts of Report 23, read by the two projection members).
INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleCompaniesProjection,
                         ::testing::Values(kHarborHardware,
                                           // Line 1017 has no BLS weight: left out of the index, its
                                           // balance still belongs to pool 1.
                                           SampleCompany{"HarborHardware", "IPICDataInput2016.xlsx", 2016, "PPI", 5, 5,
                                                         0, true},
                                           SampleCompany{"LakesideStores", "IPICDataInput2017.xlsx",
                                                         2017, "CPI", 4, 4, 0, true}),
                         [](const auto& info) {
                           return std::string(info.param.folder) + (info.param.blsWeights ? "BlsWeights" : "");
                         });

// A run in which no category of the sheet has an index (every category index taken away
// after the index files are read): one message names that cause, and the run, its
// reports window and the steps after it leave every file of the company as it was: the
// period's inputs file, the setup, the IPIC settings and the saved reports workbook.
using SampleNoIndexRun = SampleCompaniesRun;

// The index files read by the program's own reading, then `takeAway` clears some indexes.
bool LoadIndexesThen(IpicRunContext& run, const std::function<void()>& takeAway) {
  IpicRunStep self = std::move(run.LoadIndexes);  // the program's own reading, once
  const bool loaded = LoadIndexes(run);
  run.LoadIndexes = std::move(self);
  if (loaded) takeAway();
  return loaded;
}

// The run with its index phase replaced by `load`.
void RunReadingIndexesBy(bool (*load)(IpicRunContext&)) {
  IpicRunContext run;
  run.LoadIndexes = load;
  RunIpicCalculation(run);
}

bool LoadNoIndexes(IpicRunContext& run) {
  return LoadIndexesThen(run, [] {
    for (BArray2<Single>* table : {&g.CategoryIndex, &g.InflatorCategoryIndex}) {
      if (table->UBound(1) < table->LBound(1)) continue;
      for (long k = table->LBound(1); k <= table->UBound(1); ++k)
        for (long r = table->LBound(2); r <= table->UBound(2); ++r) (*table)(k, r) = 0;
    }
  });
}

TEST_P(SampleNoIndexRun, WritesNothingAndSaysWhyOnce) {
  const SampleCompany& company = GetParam();
  test_support::FirstButtonDialogs answers;  // the questions after the run, answered as OK/Yes
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartSample(screen, company));
  ASSERT_EQ(g.IpicPeriod, g.PeriodsClosed + 1);  // a run whose inputs would be saved
  const fs::path folder = root_ / "data" / company.folder;
  const auto before = test_support::FolderSnapshot(folder);

  ReportsWindow window;
  EXPECT_EQ(RunAndFollowUp(window.Openers(), [] { RunReadingIndexesBy(LoadNoIndexes); }), RunRoute::Reports);

  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].title, "NO IPIC INDEX");
  EXPECT_EQ(host_.messages[0].prompt.rfind("No category of the sheet has an index for ", 0), 0u)
      << host_.messages[0].prompt;
  EXPECT_EQ(host_.messages[0].prompt.find("Check the index months"), String::npos);
  // Report 23S shows no index for any pool.
  for (long r = 8; r <= g.Report23STable.UBound(1); ++r) {
    if (ParseNumber(g.Report23STable.Get(r, 1)) <= 0) continue;
    EXPECT_EQ(g.Report23STable.Get(r, 4), "") << r;
    EXPECT_EQ(g.Report23STable.Get(r, 5), "") << r;
  }
  // Nor does the window's Report 23S (or 23S-I) show one of 0 (a full liquidation on Screen
  // 3) in a pool row or the totals row, nor a figure left unformatted.
  for (Long sheet : {1L, 4L}) {
    if (sheet > window.reports.NumSheets()) continue;
    window.reports.SetSheet(sheet);
    for (Long r = 8; r <= window.reports.LastUsedRow(); ++r) {
      const bool totals = window.reports.TextRC(r, 2).find("Total/Averages") != String::npos;
      if (!(window.reports.NumberRC(r, 1) > 0) && !totals) continue;
      for (Long c = 4; c <= window.reports.LastCol(); ++c) {
        if (window.reports.CellTypeRC(r, c) != GridCellType::kNumber) continue;
        const String shown = window.reports.TextRC(r, c);
        EXPECT_NE(window.reports.NumberRC(r, c), 0.0)
            << window.reports.SheetName(sheet) << " row " << r << " column " << c;
        const size_t point = shown.find('.');
        EXPECT_TRUE(point == String::npos || shown.size() - point - 1 <= 6)
            << window.reports.SheetName(sheet) << " row " << r << " column " << c << ": " << shown;
      }
      if (totals) break;
    }
  }
  EXPECT_EQ(test_support::FolderSnapshot(folder), before);
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleNoIndexRun, ::testing::Values(kHarborHardware, kLakesideStores),
                         [](const auto& info) { return std::string(info.param.folder); });

// HarborHardware run as shipped and saved, then a second run from a copy of its workbook
// (Pool4NoIndex.xlsx) in which none of pool 4's categories has an index: the second run
// saves nothing (no Pool4NoIndex.prn, the setup, the settings and the first run's reports
// workbook as they were), its one message says so and what the close then takes, and the
// close from the main menu books what the first run's Report 23S showed, pool by pool and
// in total: the inputs current after both runs are the first run's, whole.
using SamplePoolWithoutIndexRun = SampleCompaniesRun;

// The index files read as they are, then every index of pool 4's categories taken away.
bool LoadWithoutPool4Indexes(IpicRunContext& run) {
  return LoadIndexesThen(run, [] {
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      if (g.IpicRowPool.Get(4, r) != 4) continue;
      for (BArray2<Single>* table : {&g.CategoryIndex, &g.InflatorCategoryIndex})
        for (long k = table->LBound(1); k <= table->UBound(1); ++k)
          if (table->InBounds(k, r)) (*table)(k, r) = 0;
    }
  });
}

TEST_P(SamplePoolWithoutIndexRun, SavesNothingAndTheCloseBooksTheRunSavedBefore) {
  const SampleCompany& company = GetParam();
  test_support::FirstButtonDialogs answers;  // the questions after each run, answered as OK/Yes
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  const fs::path folder = root_ / "data" / company.folder;
  const fs::path program = root_ / "prog";
  const fs::path before = test_support::EnterFolder(program);  // started from the program folder

  // The first run, as shipped, with its reports: its inputs file becomes current.
  SampleScreen first;
  ASSERT_NO_FATAL_FAILURE(StartSample(first, company));
  ReportsWindow firstWindow;
  ASSERT_EQ(RunAndFollowUp(firstWindow.Openers()), RunRoute::Reports);
  ASSERT_FALSE(firstWindow.load.savedPath.empty());
  ASSERT_TRUE(firstWindow.load.closeButtonsShown);
  ASSERT_EQ(BaseName(g.CurrentInputsFile), "IPICDataInput2016.prn");
  host_.messages.clear();

  // The second run, from the copy of the workbook, pool 4 without any index.
  fs::copy_file(folder / company.workbook, folder / "Pool4NoIndex.xlsx");
  SampleScreen second;
  SampleCompany copy = company;
  copy.workbook = "Pool4NoIndex.xlsx";
  ASSERT_NO_FATAL_FAILURE(StartSample(second, copy));
  const auto filesBefore = test_support::FolderSnapshot(folder);  // the copy's load recorded it in the settings
  ReportsWindow secondWindow;
  ASSERT_EQ(RunAndFollowUp(secondWindow.Openers(), [] { RunReadingIndexesBy(LoadWithoutPool4Indexes); }),
            RunRoute::Reports);
  for (Integer p = 1; p <= company.pools; ++p) EXPECT_EQ(g.PoolHasIpicIndex(p), p != 4) << p;

  // One message on the pool: nothing saved, and the close takes the inputs saved before.
  std::vector<String> noIndex;
  for (const auto& m : host_.messages)
    if (m.title == "NO IPIC INDEX") noIndex.push_back(m.prompt);
  ASSERT_EQ(noIndex.size(), 1u);
  EXPECT_EQ(noIndex[0].rfind("Pool(s) 4 of this run have no IPIC index", 0), 0u) << noIndex[0];
  EXPECT_NE(noIndex[0].find("Nothing of this run was saved"), String::npos) << noIndex[0];
  EXPECT_NE(noIndex[0].find("Close 12/31/2016 (main menu or Screen 3) books the LIFO inputs saved before, in "
                            "IPICDataInput2016.prn, which this run has not changed."),
            String::npos)
      << noIndex[0];
  EXPECT_EQ(noIndex[0].find("keep the LIFO inputs they had"), String::npos);
  EXPECT_FALSE(secondWindow.load.closeButtonsShown);  // no close from this run's reports
  EXPECT_TRUE(secondWindow.load.savedPath.empty());
  EXPECT_EQ(test_support::FolderSnapshot(folder), filesBefore);
  EXPECT_FALSE(fs::exists(folder / "Pool4NoIndex.prn"));
  EXPECT_EQ(BaseName(g.CurrentInputsFile), "IPICDataInput2016.prn");

  // The main menu's close takes the current inputs: the first run's, as its Report 23S showed.
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_TRUE(NextPeriodInputsFileSaved());
  ExpectReport23SIsWhatTheCloseBooks(firstWindow.reports, company, company.bookedTotals);
  fs::current_path(before);
}

// The 10% option without a value, its line left empty or taken out of the settings file, is
// off for every pool, as Report 23S says: the run books what the shipped "OFF" books, the
// settings file the run writes says "OFF", and the same sheet run again books the same
// figures. (Read as on for every pool, HarborHardware's first run booked an expense of
// -464,396 while its Report 23S said "10% Method not used", and the next run -466,366.)
using SampleTenPercentWithoutValue = SampleCompaniesRun;

TEST_P(SampleTenPercentWithoutValue, IsOffAsReport23SSaysOnEveryRun) {
  const SampleCompany& company = GetParam();
  test_support::FirstButtonDialogs answers;  // the questions after each run, answered as OK/Yes
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  const fs::path folder = root_ / "data" / company.folder;
  const fs::path before = test_support::EnterFolder(root_ / "prog");  // started from the program folder
  const std::string key = "BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):";
  const auto asShipped = test_support::FolderSnapshot(folder);
  const std::string shipped = asShipped.at("ipicinfw.dat");
  const size_t at = shipped.find(key);
  ASSERT_NE(at, std::string::npos);
  const size_t end = shipped.find("\r\n", at) + 2;
  ASSERT_EQ(shipped.substr(at + 59, end - at - 61), "OFF");
  for (const std::string& line : {key + "\r\n", std::string()}) {
    SCOPED_TRACE(line.empty() ? "the line taken out" : "the line left empty");
    std::map<String, std::string> beforeRun = asShipped;
    beforeRun["ipicinfw.dat"] = shipped.substr(0, at) + line + shipped.substr(end);
    std::string settings = beforeRun["ipicinfw.dat"];
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      test_support::RestoreFolder(folder, beforeRun);
      test_support::WriteTextFile(folder / "ipicinfw.dat", settings);  // as the run before left it
      ReopenSampleCopy(folder);
      host_.messages.clear();
      SampleScreen screen;
      ASSERT_NO_FATAL_FAILURE(StartSample(screen, company));
      long underTheMethod = 0;
      for (long p = 0; p <= g.TenPercentPools.UBound(); ++p) underTheMethod += g.TenPercentPools(p) != 0 ? 1 : 0;
      EXPECT_EQ(underTheMethod, 0);
      ReportsWindow window;
      ASSERT_EQ(RunAndFollowUp(window.Openers()), RunRoute::Reports);
      settings = ReadFileBytes((folder / "ipicinfw.dat").string());
      EXPECT_NE(settings.find(key + std::string(59 - key.size(), ' ') + "OFF\r\n"), std::string::npos) << settings;
      window.reports.SetSheet(1);
      bool notUsed = false;
      for (Long r = 1; r <= window.reports.LastUsedRow(); ++r)
        notUsed = notUsed || window.reports.TextRC(r, 1) == "10% Method used(BLS Weights used)?: 10% Method not used";
      EXPECT_TRUE(notUsed);
      ExpectReport23SIsWhatTheCloseBooks(window.reports, company, company.bookedTotals);
    }
  }
  fs::current_path(before);
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleTenPercentWithoutValue, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

// The total inventory dollars of the 10% test (the 10% method on the total dollars) have one
// reading whether they stand in the settings file or are typed in the data input screen's box:
// the amount the run measures the 10% test on, or the Start stopped naming the box and the
// value ("1e6" was 16, "12-5" 125).
using SampleTenPercentTotal = SampleCompaniesRun;

TEST_P(SampleTenPercentTotal, HasOneReadingInTheFileAndTheBox) {
  const SampleCompany& company = GetParam();
  const fs::path folder = root_ / "data" / company.folder;
  const auto asShipped = test_support::FolderSnapshot(folder);
  const std::string shipped = asShipped.at("ipicinfw.dat");
  const auto withLine = [](const std::string& text, const std::string& key, const std::string& value) {
    const size_t at = text.find(key);
    const size_t end = text.find("\r\n", at);
    return text.substr(0, at) + key + std::string(59 - key.size(), ' ') + value + text.substr(end);
  };
  const std::string totalDollars = withLine(shipped, "BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):", "ON-TOTAL INV.");
  struct Case {
    const char* value;
    double grandTotal;  // 0: refused; -1: the sheet's own total
  };
  const Case cases[] = {{"$9,000,000.40", 9000000.4}, {"", -1}, {"1e6", 0}, {"12-5", 0}, {"9 000 000", 0}};
  for (const bool typed : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.value) + (typed ? ", typed in the box" : ", in the settings file"));
      std::map<String, std::string> files = asShipped;
      files["ipicinfw.dat"] =
          typed ? totalDollars
                : withLine(totalDollars, "TOTAL INV. $s FOR 10% TEST(IPIC $s NOT 100% OF INV.):", c.value);
      test_support::RestoreFolder(folder, files);
      ReopenSampleCopy(folder);
      host_.messages.clear();
      std::vector<String> told;
      const FileMessageSink previous = CurrentFileMessageSink();
      SetFileMessageSink([&told](const String& message, const String&) { told.push_back(message); });
      ASSERT_TRUE(ReadCompanySetup().ok);
      EXPECT_EQ(GetIpicInfo().ok, typed || c.grandTotal != 0);
      SetFileMessageSink(previous);
      if (!typed && c.grandTotal == 0) {
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("ipicinfw.dat, line 15, the total inventory dollars of the 10% test: \"" +
                               std::string(c.value) + "\" is not an amount of dollars."),
                  String::npos)
            << told[0];
      }
      ASSERT_EQ(g.TenPercentPools(0), 1);
      ASSERT_EQ(g.BlsWeightsPoolTotal(), 0);
      g.IpicCheckBox1 = 0;
      SampleScreen screen;
      screen.workbook = g.DiskDriveDefault + company.workbook;
      {
        ScriptedDialogs loading;
        ASSERT_EQ(LoadDataInputWorkbook(screen), DataInputLoadEnd::Loaded);
      }
      if (typed) screen.tenPercent = c.value;
      EXPECT_EQ(screen.tenPercent, c.grandTotal == 0 || typed ? String(c.value)
                                   : c.grandTotal < 0         ? String()
                                                              : Format(c.grandTotal, String("###,###")));
      ScriptedDialogs dialogs;
      StartContext start;
      if (c.grandTotal == 0) {
        dialogs.ExpectMsgBox("10% TEST TOTAL NOT TAKEN",
                             TextMatch::Contains(String("\"") + kTenPercentTestTotalLabel + "\": \"" + c.value +
                                                 "\" is not an amount of dollars."),
                             vbOK);
        EXPECT_EQ(RunStartBeforeRun(screen, start), StartOutcome::Stopped);
        continue;
      }
      ASSERT_EQ(RunStartBeforeRun(screen, start), StartOutcome::ScanDone);
      RunIpicCalculation();
      ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
      EXPECT_DOUBLE_EQ(g.GrandTotalFifo, c.grandTotal < 0 ? g.TotalPoolFifo : std::round(c.grandTotal));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleTenPercentTotal, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

// A sheet line with dollars under a code the category list does not hold would leave its
// dollars on no pool and no report: the run stops before anything of it is saved, naming the
// line's row, code, pool and dollars. 105499 adds to pool 2, which has priced lines; 101799
// to pool 4.
using SampleUnlistedCodeRun = SampleCompaniesRun;

TEST_P(SampleUnlistedCodeRun, ALineWhoseCodeTheListLacksStopsTheRunNamingIt) {
  struct Case {
    const char* code;
    int pool;
    double dollars;
    const char* named;
  };
  const fs::path folder = root_ / "data" / GetParam().folder;
  for (const Case& c : {Case{"105499", 2, 38000, "Row 23: 105499, pool 2, $38,000.00"},
                        Case{"101799", 4, 58900, "Row 23: 101799, pool 4, $58,900.00"}}) {
    SCOPED_TRACE(c.code);
    ScriptedDialogs dialogs;
    SampleScreen screen;
    ASSERT_NO_FATAL_FAILURE(StartSample(screen, GetParam(), {}, [&] {
      ASSERT_EQ(screen.grid.TextRC(24, 1), "GRAND TOTAL");
      screen.grid.SetTextRC(23, 1, c.code);
      screen.grid.SetNumberRC(23, 2, c.pool);
      screen.grid.SetNumberRC(23, 3, c.dollars);
      screen.grid.SetNumberRC(24, 3, 2195800 + c.dollars);  // the GRAND TOTAL sums the lines still
    }));
    ASSERT_EQ(g.InputSheet(23, 1), c.code);
    const auto filesBefore = test_support::FolderSnapshot(folder);
    host_.messages.clear();
    RunIpicCalculation();
    EXPECT_EQ(g.IpicStatus, IpicRunSheetToCorrect);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].title, "CATEGORY CODES NOT IN THE LIST");
    EXPECT_NE(host_.messages[0].prompt.find(String("\n\r") + c.named + "\n\r"), String::npos) << host_.messages[0].prompt;
    EXPECT_NE(host_.messages[0].prompt.find("(catname.ppi)"), String::npos);
    EXPECT_NE(host_.messages[0].prompt.find("Nothing of this run was saved"), String::npos);
    EXPECT_EQ(test_support::FolderSnapshot(folder), filesBefore);
    g.IpicStatus = IpicRunNoEarlyEnd;
  }
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleUnlistedCodeRun, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

// A sheet line whose POOL cell names a pool the company does not have (HarborHardware has
// pools 1 to 5) would leave its dollars on no pool of the company, and the run would save
// the other pools' inputs as the period's: the run stops before anything of it is saved,
// naming the line's row, code, pool and dollars. Row 22 is 1215, $47,600 in pool 5 as
// shipped; with a line of an unlisted code as well, both kinds are told before the one end.
// The Start stops such a sheet before the run (SampleSheetLineRun); this is the run's own
// check behind it, on a calculation input that names such a pool.
using SampleSheetPoolRun = SampleCompaniesRun;

TEST_P(SampleSheetPoolRun, ALineOfAPoolTheCompanyLacksStopsTheRunNamingIt) {
  struct Case {
    const char* pool;
    const char* unlistedCode;  // typed into row 23 with $38,000 ("" none)
    std::vector<std::string> titles;
  };
  const fs::path folder = root_ / "data" / GetParam().folder;
  for (const Case& c : {Case{"7", "", {kNoCompanyPoolTitle}}, Case{"6", "", {kNoCompanyPoolTitle}},
                        Case{"-2", "", {kNoCompanyPoolTitle}},
                        Case{"7", "105499", {"CATEGORY CODES NOT IN THE LIST", kNoCompanyPoolTitle}}}) {
    SCOPED_TRACE(std::string("pool ") + c.pool + " " + c.unlistedCode);
    ScriptedDialogs dialogs;
    SampleScreen screen;
    ASSERT_NO_FATAL_FAILURE(StartSample(screen, GetParam(), {}, [&] {
      ASSERT_EQ(screen.grid.TextRC(22, 1), "1215");
      if (*c.unlistedCode != 0) {
        screen.grid.SetTextRC(23, 1, c.unlistedCode);
        screen.grid.SetNumberRC(23, 2, 2);
        screen.grid.SetNumberRC(23, 3, 38000);
        screen.grid.SetNumberRC(24, 3, 2195800 + 38000);  // the GRAND TOTAL sums the lines still
      }
    }));
    ASSERT_EQ(g.InputSheet(22, 1), "1215");
    g.InputSheet(22, 2) = c.pool;
    const auto filesBefore = test_support::FolderSnapshot(folder);
    host_.messages.clear();
    RunIpicCalculation();
    EXPECT_EQ(g.IpicStatus, IpicRunSheetToCorrect);
    EXPECT_EQ(host_.Titles(), c.titles);
    ASSERT_FALSE(host_.messages.empty());
    const String told = host_.messages.back().prompt;
    EXPECT_NE(told.find(String("\n\rRow 22: 1215, pool ") + c.pool + ", $47,600.00\n\r"), String::npos) << told;
    EXPECT_NE(told.find("(its pools are 1 to 5)"), String::npos) << told;
    EXPECT_NE(told.find("Nothing of this run was saved"), String::npos);
    EXPECT_EQ(test_support::FolderSnapshot(folder), filesBefore);
    g.IpicStatus = IpicRunNoEarlyEnd;
  }
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleSheetPoolRun, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

// The data input screen's Start and, when it goes on, the run and what follows it, as the
// Start button does them; the reports window's load runs as the window's would. What the
// Start ended with is returned.
StartOutcome StartAndRun(SampleScreen& screen) {
  StartContext start;
  const StartOutcome outcome = RunStartBeforeRun(screen, start);
  if (outcome != StartOutcome::ScanDone) return outcome;
  ReportsWindow window;
  (void)RunAndFollowUp(window.Openers(), ProgramsOwnRun, start.reassignmentRequired);
  return outcome;
}

// Every line of HarborHardware's sheet with dollars lands in a pool or the Start stops,
// naming the line's row, code, POOL cell and dollars, and nothing is calculated or saved:
// the inputs file, the setup and every other company file stay byte for byte. Row 22 is
// 1215 with $47,600 in pool 5, row 10 1074 with $188,400 in pool 1 (automatic pooling off,
// as shipped).
using SampleSheetLineRun = SampleCompaniesRun;

TEST_P(SampleSheetLineRun, EveryLineWithDollarsLandsInAPoolOrTheStartStopsNamingIt) {
  struct Case {
    Long row;
    Long column;
    const char* typed;  // "" empties the cell
    const char* named;
  };
  const Case cases[] = {
      {22, 2, "", "Row 22: 1215, POOL blank, $47,600.00: no pool number"},
      {10, 2, "", "Row 10: 1074, POOL blank, $188,400.00: no pool number"},
      {22, 2, "0", "Row 22: 1215, POOL \"0\", $47,600.00: not a pool of the company (pools 1 to 5)"},
      {22, 2, "five", "Row 22: 1215, POOL \"five\", $47,600.00: not a pool of the company (pools 1 to 5)"},
      {22, 2, "-2", "Row 22: 1215, POOL \"-2\", $47,600.00: not a pool of the company (pools 1 to 5)"},
      {22, 2, "101", "Row 22: 1215, POOL \"101\", $47,600.00: not a pool of the company (pools 1 to 5)"},
      // The sheet's POOL column shows whole numbers: the cell is named as shown, and by its number.
      {22, 2, "2.5",
       "Row 22: 1215, POOL \"3\" (the cell holds 2.5), $47,600.00: no whole number, so no pool of the company (pools 1 to 5)"},
      {22, 2, "7", "Row 22: 1215, POOL \"7\", $47,600.00: not a pool of the company (pools 1 to 5)"},
      {22, 3, "forty-seven thousand",
       "Row 22: 1215, POOL \"5\", \"forty-seven thousand\": the FIFO $ cell is not an amount"},
      {22, 1, "", "Row 22: (no code), POOL \"5\", $47,600.00: no category code"},
  };
  const fs::path folder = root_ / "data" / GetParam().folder;
  test_support::FirstButtonDialogs anyOther;
  const tw::test_support::ScopedDialogsAndFolder restore(&anyOther);
  test_support::EnterFolder(root_ / "prog");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    SampleScreen screen;
    ASSERT_NO_FATAL_FAILURE(LoadSample(screen, GetParam()));
    ASSERT_EQ(screen.grid.TextRC(22, 1), "1215");
    ASSERT_EQ(screen.grid.TextRC(10, 1), "1074");
    screen.grid.SetEntryRC(c.row, c.column, c.typed);
    const auto filesBefore = test_support::FolderSnapshot(folder);
    const String inputsBefore = g.CurrentInputsFile;
    host_.messages.clear();
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kFaultySheetLinesTitle, TextMatch::Contains(String("\n\r") + c.named + "\n\r"), vbOK,
                         vbOKOnly);
    EXPECT_EQ(StartAndRun(screen), StartOutcome::Stopped);
    EXPECT_EQ(dialogs.Remaining(), 0u);
    // The one message names that line alone, and says that nothing was calculated or saved.
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    const String& told = dialogs.Shown()[0].text;
    EXPECT_EQ(told.find("\n\rRow ", told.find("\n\rRow ") + 1), String::npos) << told;
    EXPECT_NE(told.find("Nothing was calculated or saved"), String::npos) << told;
    EXPECT_TRUE(host_.messages.empty());  // the run never started
    EXPECT_EQ(test_support::FolderSnapshot(folder), filesBefore);
    EXPECT_EQ(g.CurrentInputsFile, inputsBefore);
  }
}

// With automatic pooling the 5% test places every line: a blank POOL cell (or one that names
// no pool) is the test's to fill, and the run's pools hold every dollar of the sheet, its
// grand total of $2,195,800 (row 24). The company declines the new pools, so nothing is saved.
TEST_P(SampleSheetLineRun, AutomaticPoolingPlacesTheLinesWhateverTheirPoolCell) {
  const fs::path folder = root_ / "data" / GetParam().folder;
  test_support::FirstButtonDialogs answers;
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  test_support::EnterFolder(root_ / "prog");
  for (const char* typed : {"", "0"}) {
    SCOPED_TRACE(std::string("POOL \"") + typed + "\"");
    SampleScreen screen;
    ASSERT_NO_FATAL_FAILURE(LoadSample(screen, GetParam(), [] { g.AutoPoolNumbers() = 1; }));
    ASSERT_EQ(screen.grid.TextRC(10, 1), "1074");
    screen.grid.SetEntryRC(10, 2, typed);
    ASSERT_EQ(screen.grid.NumberRC(24, 3), 2195800);
    const auto filesBefore = test_support::FolderSnapshot(folder);
    host_.messages.clear();
    host_.answerTo = {{kSavePoolingTitle, vbNo}};
    EXPECT_EQ(StartAndRun(screen), StartOutcome::ScanDone);
    EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    for (const auto& m : host_.messages) EXPECT_NE(m.title, kNoCompanyPoolTitle);
    EXPECT_DOUBLE_EQ(g.TotalPoolFifo, 2195800);
    Double placed = 0;  // 1074's dollars, in the pool the test formed for it
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      if (g.CategoryCode(r) != "1074") continue;
      for (Integer p = 1; p <= g.IpicPoolCount; ++p) placed += g.LineFifo(p, r);
    }
    EXPECT_DOUBLE_EQ(placed, 188400);
    EXPECT_EQ(test_support::FolderSnapshot(folder), filesBefore);
  }
}

// Each cell of a data sheet line over a table of values, typed as text into HarborHardware's
// row 22 (1215, POOL 5, $47,600; the sheet's other lines hold $2,148,200, pool 5 $357,100 of
// it): the Start and the run read the cell alike, so that the sheet's dollars are the
// dollars the run lands in its pools plus the dollars a stop names. A line lands with the
// dollars the Start read from it ("(47,600)" is -47,600, "47600x" 47,600 with a mark, a mark
// alone none), or the Start stops before the run, naming the row, what its code cell holds
// and those dollars. A code cell of no category code is no code whatever the pooling.
TEST_P(SampleSheetLineRun, EachCellOfALineIsReadAlikeByTheStartAndTheRun) {
  struct Case {
    Long column;        // 1 code, 2 POOL, 3 FIFO $
    const char* typed;  // as text ("" empties the cell)
    double dollars;     // the line's dollars as read: landed, or named by the stop
    const char* named;  // the stop's line ("" when the line lands)
    bool automatic = false;
  };
  const Case cases[] = {
      {1, "1215", 47600, ""},
      {1, "S1215", 47600, "Row 22: S1215, POOL \"5\", $47,600.00: not a category code"},
      {1, "Total 2023", 47600, "Row 22: Total 2023, POOL \"5\", $47,600.00: not a category code"},
      {1, "0", 47600, "Row 22: 0, POOL \"5\", $47,600.00: not a category code"},
      {1, "0000", 47600, "Row 22: 0000, POOL \"5\", $47,600.00: not a category code"},
      {1, "Note 5", 47600, "Row 22: Note 5, POOL \"5\", $47,600.00: not a category code"},
      // A note that begins as a CPI code would, and a CPI code, on a PPI sheet.
      {1, "see note", 47600, "Row 22: see note, POOL \"5\", $47,600.00: not a category code"},
      {1, "SAF11", 47600, "Row 22: SAF11, POOL \"5\", $47,600.00: not a category code"},
      {1, "", 47600, "Row 22: (no code), POOL \"5\", $47,600.00: no category code"},
      {1, "S1215", 47600, "Row 22: S1215, POOL \"5\", $47,600.00: not a category code", true},
      {1, "0000", 47600, "Row 22: 0000, POOL \"5\", $47,600.00: not a category code", true},
      {1, "1215", 47600, "", true},
      {2, " 5 ", 47600, ""},
      {2, "05", 47600, ""},
      {2, "5.0", 47600, ""},
      {2, "2.5", 47600, "Row 22: 1215, POOL \"2.5\", $47,600.00: no whole number, so no pool of the company (pools 1 to 5)"},
      {3, "47600", 47600, ""},
      {3, "47,600", 47600, ""},
      {3, "$47,600", 47600, ""},
      {3, "(47,600)", -47600, ""},
      {3, "-47,600", -47600, ""},
      {3, "47600x", 47600, ""},
      {3, "*", 0, ""},
      {3, "#", 0, ""},
      {3, "~", 0, ""},
      {3, "", 0, ""},
      {3, "n/a", 0, "Row 22: 1215, POOL \"5\", \"n/a\": the FIFO $ cell is not an amount"},
      {3, "(47,600", 0, "Row 22: 1215, POOL \"5\", \"(47,600\": the FIFO $ cell is not an amount"},
      // A code copied with a non-breaking space beside it is the code, on either side.
      {1, "1215\xA0", 47600, ""},
      {1, "\xA0" "1215", 47600, ""},
      {1, "\xA0" "1215\xA0", 47600, ""},
      // Dollars are not written with an exponent: the lenient reader would take "1e5" as 15.
      {3, "1e5", 0, "Row 22: 1215, POOL \"5\", \"1e5\": the FIFO $ cell is not an amount"},
      {3, "4.76E4", 0, "Row 22: 1215, POOL \"5\", \"4.76E4\": the FIFO $ cell is not an amount"},
      // An amount no FIFO inventory can be is named with its row, before the run.
      {3, "900000000000000", 9e14,
       "Row 22: 1215, POOL \"5\", $900,000,000,000,000.00: the $ cell holds more than a FIFO inventory can be (at "
       "most $9,999,999,999,999)"},
      {3, "100000000000000000000", 1e20,
       "Row 22: 1215, POOL \"5\", $100,000,000,000,000,000,000.00: the $ cell holds more than a FIFO inventory can "
       "be (at most $9,999,999,999,999)"},
      {3, "9,999,999,000,000", 9999999000000, ""},
  };
  const fs::path folder = root_ / "data" / GetParam().folder;
  test_support::FirstButtonDialogs anyOther;
  const tw::test_support::ScopedDialogsAndFolder restore(&anyOther);
  test_support::EnterFolder(root_ / "prog");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("column ") + std::to_string(c.column) + " \"" + c.typed + "\"" +
                 (c.automatic ? " (automatic pooling)" : ""));
    // A fresh copy of the company for each line, whatever the run before it saved.
    fs::remove_all(folder);
    fs::copy(kSampleData / GetParam().folder, folder, fs::copy_options::recursive);
    ReopenSampleCopy(folder);
    SampleScreen screen;
    ASSERT_NO_FATAL_FAILURE(LoadSample(screen, GetParam(), [&] { g.AutoPoolNumbers() = c.automatic ? 1 : 0; }));
    ASSERT_EQ(screen.grid.TextRC(22, 1), "1215");
    screen.grid.SetTextRC(22, c.column, c.typed);
    // The GRAND TOTAL sums the lines still (a line of no amount leaves it unchecked).
    if (c.column == 3) screen.grid.SetNumberRC(24, 3, 2148200 + c.dollars);
    host_.messages.clear();
    host_.answerTo = {{kSavePoolingTitle, vbNo}};
    if (!StartGoesOnToTheRun(screen, c.named)) continue;
    RunIpicCalculation();
    for (const auto& m : host_.messages) {
      EXPECT_NE(m.title, kNoCompanyPoolTitle);
      EXPECT_NE(m.title, "CATEGORY CODES NOT IN THE LIST");
    }
    EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    EXPECT_DOUBLE_EQ(g.TotalPoolFifo, 2148200 + c.dollars);
    if (!c.automatic) {
      EXPECT_DOUBLE_EQ(g.PoolFifoTotal(5), 357100 + c.dollars);
    }
  }
}

// A POOL cell's text over a table of values, typed as text into HarborHardware's row 22
// (1215, $47,600, pools 1 to 5): the pool ReadSheetLinePoolCell says the text names is the
// pool the run books the line's dollars in, and the pool whose out-of-range stop names the
// line's cell; a text that names no pool of the company, a fraction or a blank cell stops
// the Start, naming the line, before the run reads it.
TEST_P(SampleSheetLineRun, APoolCellPutsItsLineInThePoolItsTextNamesOnEveryRoad) {
  struct Case {
    const char* typed;
    Integer pool;       // ReadSheetLinePoolCell(typed).PoolAmong(1, 5)
    const char* named;  // the Start's stop ("" when the line lands in `pool`)
    const char* numberFormat = nullptr;  // a number cell of `typed` shown in this format
  };
  const Case cases[] = {
      {"5", 5, ""},
      {" 5 ", 5, ""},
      {"5.0", 5, ""},
      {"05", 5, ""},
      {"$5", 5, ""},
      {"$2", 2, ""},
      {"5%", 0, "Row 22: 1215, POOL \"5%\", $47,600.00: not a pool of the company (pools 1 to 5)"},
      {"2.5", 2, "Row 22: 1215, POOL \"2.5\", $47,600.00: no whole number, so no pool of the company (pools 1 to 5)"},
      {"five", 0, "Row 22: 1215, POOL \"five\", $47,600.00: not a pool of the company (pools 1 to 5)"},
      {"0", 0, "Row 22: 1215, POOL \"0\", $47,600.00: not a pool of the company (pools 1 to 5)"},
      {"-2", 0, "Row 22: 1215, POOL \"-2\", $47,600.00: not a pool of the company (pools 1 to 5)"},
      {"", 0, "Row 22: 1215, POOL blank, $47,600.00: no pool number"},
      {"1e1", 0, "Row 22: 1215, POOL \"1e1\", $47,600.00: not a pool of the company (pools 1 to 5)"},
      // A number cell is its number, whatever its format shows ("500%", "$5.00").
      {"5", 5, "", "0%"},
      {"5", 5, "", "$#,##0.00"},
      {"2.5", 2,
       "Row 22: 1215, POOL \"250%\" (the cell holds 2.5), $47,600.00: no whole number, so no pool of the company "
       "(pools 1 to 5)",
       "0%"},
  };
  const fs::path folder = root_ / "data" / GetParam().folder;
  test_support::FirstButtonDialogs anyOther;
  const tw::test_support::ScopedDialogsAndFolder restore(&anyOther);
  test_support::EnterFolder(root_ / "prog");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("POOL \"") + c.typed + "\"" + (c.numberFormat ? std::string(" as ") + c.numberFormat : ""));
    const auto enter = [&](WorkbookGrid& grid) {
      if (c.numberFormat == nullptr) return grid.SetTextRC(22, 2, c.typed);
      grid.SetNumberRC(22, 2, ParseNumber(c.typed));
      grid.PlaceActiveCell(22, 2);
      grid.SetNumberFormat(c.numberFormat);
    };
    EXPECT_EQ(ReadSheetLinePoolCell(c.typed).PoolAmong(1, 5), c.pool);
    // The run books the line's dollars in that pool, and in no other.
    {
      fs::remove_all(folder);
      fs::copy(kSampleData / GetParam().folder, folder, fs::copy_options::recursive);
      ReopenSampleCopy(folder);
      SampleScreen screen;
      ASSERT_NO_FATAL_FAILURE(LoadSample(screen, GetParam()));
      ASSERT_EQ(screen.grid.TextRC(22, 1), "1215");
      enter(screen.grid);
      host_.messages.clear();
      if (!StartGoesOnToTheRun(screen, c.named)) continue;
      RunIpicCalculation();
      for (const auto& m : host_.messages) EXPECT_NE(m.title, kNoCompanyPoolTitle);
      ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
      long row = 0;
      for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex && row == 0; ++r)
        if (g.CategoryCode(r) == "1215") row = r;
      ASSERT_NE(row, 0);
      for (Integer p = 1; p <= 5; ++p) {
        EXPECT_EQ(g.LineFifo(p, row), p == c.pool ? 47600 : 0) << "pool " << p;
        EXPECT_EQ(g.IpicRowPool(p, row) == p, p == c.pool) << "pool " << p;
      }
      EXPECT_DOUBLE_EQ(g.TotalPoolFifo, 2195800);
    }
    // The line's cell is among the cells the stop names behind that pool's FIFO.
    fs::remove_all(folder);
    fs::copy(kSampleData / GetParam().folder, folder, fs::copy_options::recursive);
    ReopenSampleCopy(folder);
    SampleScreen screen;
    ASSERT_NO_FATAL_FAILURE(StartSample(screen, GetParam(), {}, [&] {
      enter(screen.grid);
      screen.grid.SetTextRC(22, 3, "9,999,999,999,999");
      screen.grid.SetEntryRC(24, 3, "");
    }));
    const String told = RunStoppedOnFigures(folder);
    const String pool = "Pool " + std::to_string(c.pool) + " (";
    ASSERT_NE(told.find(pool), String::npos) << told;
    EXPECT_NE(told.find("C22 (9,999,999,999,999.00)", told.find(pool)), String::npos) << told;
  }
}

// Each cell within the largest amount, but pool 5's FIFO (357,100 and row 22's
// 9,999,999,999,999) beyond what the LIFO inputs take: the run stops before anything is
// saved, naming the pool's FIFO and its largest cells on the data sheet, and sends the user
// to the sheet, not to the inflation factor or the index files.
TEST_P(SampleSheetLineRun, APoolsFifoBeyondTheLargestNamesItsLargestCells) {
  const fs::path folder = root_ / "data" / GetParam().folder;
  test_support::FirstButtonDialogs anyOther;
  const tw::test_support::ScopedDialogsAndFolder restore(&anyOther);
  test_support::EnterFolder(root_ / "prog");
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartSample(screen, GetParam(), {}, [&] {
    ASSERT_EQ(screen.grid.TextRC(22, 1), "1215");
    screen.grid.SetTextRC(22, 3, "9,999,999,999,999");
    // No GRAND TOTAL: the sum of the lines would itself be beyond the largest FIFO.
    screen.grid.SetEntryRC(24, 3, "");
  }));
  const String told = RunStoppedOnFigures(folder);
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told.find("Pool 5 ("), String::npos) << told;
  EXPECT_NE(told.find("the FIFO inventory 10,000,000,357,099"), String::npos) << told;
  EXPECT_NE(told.find("the sum of the pool's FIFO $ cells on the data sheet, the largest C22 "
                      "(9,999,999,999,999.00)"),
            String::npos)
      << told;
  EXPECT_EQ(told.find("inflation factor in the IPIC method settings"), String::npos) << told;
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleSheetLineRun, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

// Data input sheets generated from HarborHardware's lines (15 lines, pools 1 to 5, $2,195,800)
// and saved as a program that does not calculate saves them (python3-openpyxl: a formula is
// kept without its value), each put in place of the company's data input workbook, loaded by
// the data input screen's load and started as a user starts it: formula cells without values,
// note and total lines without a pool number on sheets with and without a POOL column, a
// category code above the first data line, row 4's pool cell of every kind, pool subtotals
// and a GRAND TOTAL that tie to the lines above them (a note above them too), and rows with
// dollars below the last code row. Every dollar of a sheet lands in a pool
// of the run, is named by a stop, or is named on the run's Report 23 as a total: the lines a
// stop names are taken out of the sheet, as a user corrects it, and Start pressed again until
// the run goes; the sheet's dollars are then the run's pools' dollars plus the dollars the
// stops named plus the totals Report 23 names, each total once and no line of the pools among
// them. A workbook or a row-4 cell that is refused is named by its cell.
using SampleGeneratedSheetRun = SampleCompaniesRun;

struct GeneratedLine {
  std::string code, pool, dollars;  // the cells as python literals ("None" leaves one empty)
  double value = 0;                 // the dollars the line holds
  bool total = false;               // the total of the lines above it (none of the pools' dollars)
};

struct GeneratedSheet {
  const char* name;
  bool poolColumn = true;
  bool automatic = false;
  std::vector<std::string> row4 = {};             // row 4's cells, python literals
  std::string headingCode = "None";               // column A of row 7, above the first data line
  std::vector<GeneratedLine> before = {};         // lines before the sample's first
  std::map<int, GeneratedLine> edits = {};        // sample lines (from 0) written otherwise
  std::vector<GeneratedLine> after = {};          // lines after the sample's last
  std::string grandTotal = "2195800";             // the GRAND TOTAL line's dollars ("" for no such line)
  const char* refused = "";                       // what the refusal names (nothing runs)
  double named = 0;                               // the dollars the stops name
  Integer wholePool = 0;                          // the pool the row-4 pool number puts every line in
  std::multimap<int, GeneratedLine> below = {};   // lines right below sample line i (from 0)
  std::vector<GeneratedLine> bottom = {};         // lines below a blank row after the last code row
  // Values stored with formulas, by cell ("C22": "0"), as a spreadsheet program keeps them, and
  // whether the workbook asks to be recalculated when it is opened (the writer asks it).
  std::map<std::string, std::string> stored = {};
  bool recalculate = true;
};

// The sample's lines: code, pool, dollars.
const std::vector<GeneratedLine>& HarborHardwareLines() {
  static const std::vector<GeneratedLine> lines = [] {
    const std::vector<std::tuple<const char*, int, double>> rows = {
        {"1017", 1, 412500},  {"101704", 1, 96250}, {"1074", 1, 188400}, {"107408", 1, 54300},
        {"105", 2, 233100},   {"1054", 2, 121800},  {"105402", 2, 64900}, {"106301", 2, 38250},
        {"117", 3, 301700},   {"1061", 3, 77400},   {"62", 4, 143600},    {"62301", 4, 58900},
        {"1132", 5, 265300},  {"113211", 5, 91800}, {"1215", 5, 47600}};
    std::vector<GeneratedLine> out;
    for (const auto& [code, pool, dollars] : rows) {
      std::ostringstream d;
      d << static_cast<long long>(dollars);
      out.push_back({std::string("'") + code + "'", std::to_string(pool), d.str(), dollars});
    }
    return out;
  }();
  return lines;
}

// The lines of a generated sheet, in row order from row 8.
std::vector<GeneratedLine> LinesOf(const GeneratedSheet& s) {
  std::vector<GeneratedLine> lines = s.before;
  const auto& sample = HarborHardwareLines();
  for (int i = 0; i < static_cast<int>(sample.size()); ++i) {
    const auto edit = s.edits.find(i);
    lines.push_back(edit != s.edits.end() ? edit->second : sample[static_cast<std::size_t>(i)]);
    const auto [first, last] = s.below.equal_range(i);
    for (auto it = first; it != last; ++it) lines.push_back(it->second);
  }
  lines.insert(lines.end(), s.after.begin(), s.after.end());
  return lines;
}

// The python rows of a generated sheet: headings in rows 1 to 7, the lines from row 8, a blank
// row and the GRAND TOTAL line, a blank row and the lines below the last code row.
// The writer of the generated sheets, by the independent writer (openpyxl): save() writes a
// sheet's rows, with a number format for the cells named; store() puts into the saved file
// the values a spreadsheet program stores with formulas, and takes the request to recalculate
// when opened out where the sheet has none.
const char kSheetWriterPython[] =
    "import openpyxl, re, zipfile\n"
    "def save(path, rows, formats={}):\n"
    "    wb = openpyxl.Workbook()\n"
    "    ws = wb.active\n"
    "    ws.title = 'DIS'\n"
    "    for r, row in enumerate(rows, 1):\n"
    "        for c, v in enumerate(row, 1):\n"
    "            if v is not None: ws.cell(r, c, v)\n"
    "    for ref, fmt in formats.items(): ws[ref].number_format = fmt\n"
    "    wb.save(path)\n"
    "def store(path, values, recalculate):\n"
    "    with zipfile.ZipFile(path) as z:\n"
    "        parts = [(n, z.read(n)) for n in z.namelist()]\n"
    "    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:\n"
    "        for n, data in parts:\n"
    "            text = data.decode()\n"
    "            if n == 'xl/worksheets/sheet1.xml':\n"
    "                for ref, v in values.items():\n"
    "                    text, k = re.subn('(<c r=\"' + ref + '\"[^>]*><f>[^<]*</f>)<v></v>', r'\\g<1><v>' + v + '</v>', text)\n"
    "                    assert k == 1, ref\n"
    "            if n == 'xl/workbook.xml':\n"
    "                assert 'fullCalcOnLoad=\"1\"' in text\n"
    "                if not recalculate: text = text.replace(' fullCalcOnLoad=\"1\"', '')\n"
    "            z.writestr(n, text.encode())\n";

bool HasOpenpyxl() { return std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0; }

// Runs `script` (the sheet writer and its calls) from a file in `generated`.
::testing::AssertionResult RunSheetWriter(const fs::path& generated, const std::string& script) {
  const fs::path scriptFile = generated / "write.py";
  std::ofstream(scriptFile) << script;
  if (std::system(("/usr/bin/python3 " + scriptFile.string()).c_str()) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the sheet writer failed:\n" << script;
}

// A code of the sheet the Start shortens to a listed code ("0110" is read as 01, Farm
// products, which the index files do not carry) runs to the end of the run, typed into the
// loaded sheet or stored so in the workbook, on any row: the run's box of categories left out
// and Report 23's note name it as the cell shows it (blanks around it and the apostrophe of
// a text entry are no part of it), with the dollars of its row. Where the code read is typed
// as it is on another row of its pool ("10170" on row 9 read as 1017, typed so on row 8),
// the box names each row with its own typing beside its own dollars, then their total. The
// run's category rows of a PPI run start at row 1001 of its tables, far past the sheet's rows.
using SampleShortenedCodeRun = SampleCompaniesRun;

TEST_P(SampleShortenedCodeRun, AShortenedCodeRunsToTheEndNamedAsTyped) {
  struct Case {
    long row;
    std::string cell;  // the code cell's text
    bool stored;       // written so into the workbook, else typed into the loaded sheet
    std::string code;  // the listed code the Start reads it as
    std::string line;  // the box's line of the code: "Pool p, <named>: <dollars> (", or all of it
    bool whole;        // the line is all of it, and the box is known whole
    std::string note;  // Report 23's note of the row
  };
  const std::string farm = " read as 01 (Farm products)";
  const std::vector<Case> cases = {
      {22, "0110", false, "01", "Pool 5, 01 (typed 0110 on row 22): 47,600.00 (", false, "Row 22: 0110" + farm},
      {12, "0110", false, "01", "Pool 2, 01 (typed 0110 on row 12): 233,100.00 (", false, "Row 12: 0110" + farm},
      {21, "0110", false, "01", "Pool 5, 01 (typed 0110 on row 21): 91,800.00 (", false, "Row 21: 0110" + farm},
      {22, "0110", true, "01", "Pool 5, 01 (typed 0110 on row 22): 47,600.00 (", false, "Row 22: 0110" + farm},
      {12, "0110", true, "01", "Pool 2, 01 (typed 0110 on row 12): 233,100.00 (", false, "Row 12: 0110" + farm},
      {22, "'0110", false, "01", "Pool 5, 01 (typed 0110 on row 22): 47,600.00 (", false, "Row 22: 0110" + farm},
      {22, " 0110", false, "01", "Pool 5, 01 (typed 0110 on row 22): 47,600.00 (", false, "Row 22: 0110" + farm},
      {9, "10170", false, "1017",
       "Pool 1, 1017 (row 8: 412,500.00; typed 10170 on row 9: 96,250.00): 508,750.00 (67.70% of the pool's FIFO $s), "
       "no index",
       true, "Row 9: 10170 read as 1017 ("},
  };
  const fs::path folder = root_ / "data" / GetParam().folder;
  const bool openpyxl = HasOpenpyxl();
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " \"" + c.cell + "\"" + (c.stored ? ", stored" : ", typed"));
    if (c.stored && !openpyxl) continue;
    fs::remove_all(folder);
    fs::copy(kSampleData / GetParam().folder, folder, fs::copy_options::recursive);
    if (c.stored) {
      const std::string script = "import openpyxl\nwb = openpyxl.load_workbook('" +
                                 (folder / GetParam().workbook).string() + "')\nwb.active['A" +
                                 std::to_string(c.row) + "'] = '" + c.cell + "'\nwb.save('" +
                                 (folder / GetParam().workbook).string() + "')\n";
      const fs::path generated = root_ / "generated";
      fs::create_directories(generated);
      ASSERT_TRUE(RunSheetWriter(generated, script));
    }
    ReopenSampleCopy(folder);
    ScriptedDialogs dialogs;
    SampleScreen screen;
    ASSERT_NO_FATAL_FAILURE(StartSample(screen, GetParam(), {}, [&] {
      if (!c.stored) screen.grid.SetTextRC(c.row, 1, c.cell);
    }));
    ASSERT_EQ(g.ShortenedSheetCodes.size(), 1u);
    EXPECT_EQ(g.ShortenedSheetCodes[0].code, c.code);
    host_.messages.clear();
    ReportsWindow window;
    EXPECT_EQ(RunAndFollowUp(window.Openers()), RunRoute::Reports);
    EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    bool named = false;
    for (const auto& m : host_.messages) {
      EXPECT_NE(m.title, "IPIC CALCULATION NOT COMPLETE") << m.prompt;
      if (m.title != "IPIC CATEGORIES LEFT OUT") continue;
      if (c.whole) {
        // The code of rows 8 and 9 in one line of the box, with 062 (pool 4) as without them.
        EXPECT_EQ(m.prompt, "The FIFO dollars of these categories were left out of their pool's IPIC index:\n\r" +
                                c.line + "\n\rPool 4, 062: 143,600.00 (70.91% of the pool's FIFO $s), no index");
        named = m.prompt.find("\n\r" + c.line + "\n\r") != String::npos;
      } else {
        named = m.prompt.find("\n\r" + c.line) != String::npos;
      }
      EXPECT_TRUE(named) << m.prompt;
    }
    EXPECT_TRUE(named) << ::testing::PrintToString(host_.Titles());
    // Report 23's note names the row, the code as the cell shows it and the listed code with
    // its name.
    long noted = 0;
    for (long r = 1; r <= g.Report23Table.UBound(1); ++r)
      noted += g.Report23Table.Get(r, 1).find(c.note) != String::npos ? 1 : 0;
    EXPECT_EQ(noted, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleShortenedCodeRun, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

// The company setup names the period's inputs file in a folder outside the company's, where
// it is missing (the company's own file of that name holds other inputs): its reader refuses
// it, naming the file, the run's box says so once, and the run stops there: nothing is
// written, in the company folder or in the outside one. The setup is written in the company's
// folder, so the path is this
// company's own choice and not one another copy of the company wrote (which the company
// reads as its own file of that name).
using SampleInputsFileOutsideRun = SampleCompaniesRun;

TEST_P(SampleInputsFileOutsideRun, AnInputsFileItsReaderRefusesStopsTheRunWritingNothing) {
  const fs::path folder = root_ / "data" / GetParam().folder;
  const fs::path outside = root_ / "outside";
  fs::create_directories(outside);
  test_support::WriteTextFile(outside / "other.prn", "kept\r\n");
  const fs::path named = outside / "inputs12_31_2016.prn";
  std::string setup = ReadFileBytes((folder / "coinfow.dat").string(), 1 << 20);
  const std::string line = "LAST CURRENT DATA FILE SAVED:     inputs12_31_2016.prn";
  ASSERT_NE(setup.find(line), std::string::npos);
  setup.replace(setup.find(line), line.size(), "LAST CURRENT DATA FILE SAVED:     " + named.string());
  const size_t titleEnd = setup.find("coinfow.dat containing");
  ASSERT_EQ(setup.rfind("File named ", 0), 0u);
  ASSERT_NE(titleEnd, std::string::npos);
  setup.replace(0, titleEnd + std::string("coinfow.dat").size(), "File named " + (folder / "coinfow.dat").string());
  test_support::WriteTextFile(folder / "coinfow.dat", setup);

  test_support::FirstButtonDialogs anyOther;
  const tw::test_support::ScopedDialogsAndFolder restore(&anyOther);
  std::vector<String> told;
  const FileMessageSink previous = CurrentFileMessageSink();
  SetFileMessageSink([&told](const String& message, const String&) { told.push_back(message); });
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartSample(screen, GetParam()));
  ASSERT_EQ(g.CurrentInputsFile, named.string());
  const auto companyBefore = test_support::FolderSnapshot(folder);
  const auto outsideBefore = test_support::FolderSnapshot(outside);
  host_.messages.clear();
  ReportsWindow window;
  const RunRoute route = RunAndFollowUp(window.Openers());
  SetFileMessageSink(previous);
  EXPECT_NE(route, RunRoute::Reports);
  EXPECT_EQ(test_support::FolderSnapshot(folder), companyBefore);
  EXPECT_EQ(test_support::FolderSnapshot(outside), outsideBefore);
  // Said once, in the run's box, with the read's words: the read shows no box of its own.
  EXPECT_TRUE(told.empty()) << ::testing::PrintToString(told);
  ASSERT_EQ(host_.messages.size(), 1u) << ::testing::PrintToString(host_.Titles());
  EXPECT_EQ(host_.messages[0].title, "IPIC CALCULATION NOT COMPLETE");
  EXPECT_NE(host_.messages[0].prompt.find("The LIFO inputs file " + named.string() +
                                          " could not be read: it does not exist"),
            String::npos)
      << host_.messages[0].prompt;
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleInputsFileOutsideRun, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

std::string PythonRows(const GeneratedSheet& s) {
  const auto row = [&](const std::string& code, const std::string& pool, const std::string& dollars) {
    return "[" + code + (s.poolColumn ? ", " + pool : std::string()) + ", " + dollars + "],";
  };
  std::string rows = "[['HARBOR HARDWARE SUPPLY CO. - IPIC DATA INPUT SHEET'], ['For period ended:', None, '12/31/2016'],"
                     " ['IPICDataInput2016.xlsx'], [";
  for (const std::string& cell : s.row4) rows += cell + ", ";
  rows += "], ['BLS'], " + row("'CATEGORY NUMBER'", "'POOL'", "'FIFO $'") + " [" + s.headingCode + "],";
  for (const GeneratedLine& l : LinesOf(s)) rows += row(l.code, l.pool, l.dollars);
  if (!s.grandTotal.empty()) rows += "[], " + row("'GRAND TOTAL'", "None", s.grandTotal);
  if (!s.bottom.empty()) rows += "[], ";
  for (const GeneratedLine& l : s.bottom) rows += row(l.code, l.pool, l.dollars);
  return rows + "]";
}

// The data input screen whose Open dialog gives the workbook once, then is cancelled (a load
// that refuses the workbook asks for another).
class OnceAskedScreen : public SampleScreen {
 public:
  String ShowOpenDialog(const DataInputDialogRequest&) override {
    String chosen = workbook;
    workbook.clear();
    return chosen;
  }
};

// The rows a stop's message names, and the dollars of each ("Row 23: see note, POOL blank,
// $54,272.00: ..."), as the message shows them.
std::map<Long, double> RowsNamed(const std::string& box) {
  std::map<Long, double> rows;
  for (std::size_t at = box.find("\n\rRow "); at != std::string::npos; at = box.find("\n\rRow ", at + 1)) {
    const std::size_t end = box.find("\n\r", at + 2);
    const std::string line = box.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    const std::size_t dollar = line.rfind(", $");
    const std::size_t colon = line.find(": ", dollar == std::string::npos ? 0 : dollar);
    rows[static_cast<Long>(std::stol(line.substr(4)))] =
        dollar == std::string::npos ? 0 : DollarsOf(line.substr(dollar + 2, colon - dollar - 2));
  }
  return rows;
}

// The rows Report 23 names as totals of the data sheet's lines, with their dollars, as its note
// shows them ("Row 24: GRAND TOTAL, $2,195,800.00;   Row 30: ...").
std::map<Long, double> TotalsNamed(const IpicReportTable& t) {
  std::map<Long, double> rows;
  long r = 1;
  while (r <= t.UBound(1) && t.Get(r, 1).rfind("These rows of the data input sheet are totals", 0) != 0) ++r;
  for (++r; r <= t.UBound(1) && t.Get(r, 1).rfind("Row ", 0) == 0; ++r) {
    const std::string text = t.Get(r, 1);
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t next = text.find(";   ", at);
      const std::string entry = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
      const std::size_t dollar = entry.rfind(", $");
      EXPECT_NE(dollar, std::string::npos) << entry;
      if (dollar == std::string::npos) break;
      const Long row = static_cast<Long>(std::stol(entry.substr(4)));
      EXPECT_EQ(rows.count(row), 0u) << "row " << row << " named twice";
      rows[row] = DollarsOf(entry.substr(dollar + 2, entry.find_first_of(";.", entry.size() - 1) - dollar - 2));
      at = next == std::string::npos ? next : next + 4;
    }
  }
  return rows;
}

TEST_P(SampleGeneratedSheetRun, EveryDollarOfTheSheetLandsInAPoolOrIsNamed) {
  const auto line = [](const char* code, const char* pool, const char* dollars, double value) {
    return GeneratedLine{code, pool, dollars, value};
  };
  // A line that totals the lines above it: the pool's own subtotal.
  const auto total = [](const char* code, const char* pool, double value) {
    std::ostringstream d;
    d << static_cast<long long>(value);
    return GeneratedLine{code, pool, d.str(), value, true};
  };
  // The sample's lines with each pool's subtotal below its last line, written `code`.
  const auto poolSubtotals = [&](const char* code) {
    return std::multimap<int, GeneratedLine>{{3, total(code, "None", 751450)},
                                             {7, total(code, "None", 458050)},
                                             {9, total(code, "None", 379100)},
                                             {11, total(code, "None", 202500)},
                                             {14, total(code, "None", 404700)}};
  };
  const std::string reopen = "Open the workbook in the spreadsheet program and save it there";
  const std::vector<GeneratedSheet> sheets = {
      {"plain-number formulas without their values", true, false, {}, "None", {},
       {{14, line("'1215'", "'=5'", "'=47600'", 47600)}, {2, line("'1074'", "1", "'=+188400'", 188400)}}},
      {"a negative formula without its value", true, false, {}, "None", {},
       {{14, line("'1215'", "5", "'=-47600'", -47600)}}, {}, ""},
      {"a total formula without its value", true, false, {}, "None", {}, {}, {}, "'=SUM(C8:C22)'",
       "cell C24 of the sheet \"DIS\" holds the formula =SUM(C8:C22) without its value"},
      {"a pool formula without its value", true, false, {}, "None", {},
       {{14, line("'1215'", "'=MAX(B8:B21)'", "47600", 47600)}}, {}, "2195800",
       "cell B22 of the sheet \"DIS\" holds the formula =MAX(B8:B21) without its value"},
      {"a note line, POOL blank, automatic pooling", true, true, {}, "None", {}, {},
       {line("'see note'", "None", "54272", 54272)}, "", "", 54272},
      {"a total of no lines, POOL blank", true, false, {}, "None", {}, {},
       {line("'Total 2023'", "None", "32606", 32606)}, "", "", 32606},
      {"a total of no lines, no POOL column, row 4's pool 5", false, false, {"'POOL NUMBER:'", "5"}, "None", {}, {},
       {line("'Total 2023'", "None", "'=32606'", 32606)}, "", "", 32606, 5},
      {"a GRAND TOTAL of the lines, no POOL column, row 4's pool 5", false, false, {"'POOL NUMBER:'", "5"}, "None", {},
       {}, {}, "2195800", "", 0, 5},
      {"a GRAND TOTAL of the lines, automatic pooling", true, true},
      {"a CPI code with POOL and FIFO blank before the first PPI line", true, false, {}, "None",
       {line("'SEFA01'", "None", "None", 0)}, {}, {}, "2195800"},
      {"a CPI code in the row above the data lines", true, false, {}, "'SEFA01'", {}, {}, {}, "2195800",
       "The sheet is read as a CPI sheet from its first category code, SEFA01 in row 7"},
      {"row 4's pool as a heading of its own", false, false, {"'POOL 3'"}, "None", {}, {}, {}, "2195800", "", 0, 3},
      {"row 4's pool as a formula without its value", false, false, {"'POOL NUMBER:'", "'=5'"}, "None", {}, {}, {},
       "2195800", "", 0, 5},
      {"row 4's pool in words", false, false, {"'POOL NUMBER:'", "'five'"}, "None", {}, {}, {}, "2195800",
       "Cell B4 of the IPIC data input sheet, \"five\", is not a pool number"},
      {"row 4's pool 0", false, false, {"'POOL NUMBER:'", "0"}, "None", {}, {}, {}, "2195800",
       "Cell B4 of the IPIC data input sheet, \"0\", is not a pool number"},
      {"row 4's pool 2.5", false, false, {"'POOL NUMBER:'", "2.5"}, "None", {}, {}, {}, "2195800",
       "Cell B4 of the IPIC data input sheet, \"2.5\", is not a pool number"},
      {"row 4's pool the company lacks", false, false, {"'POOL NUMBER:'", "7"}, "None", {}, {}, {}, "2195800",
       "Cell B4 of the IPIC data input sheet, \"7\", is not a pool of the company (pools 1 to 5)"},
      {"row 4's pool as a sum without its value", false, false, {"'POOL NUMBER:'", "'=2+3'"}, "None", {}, {}, {},
       "2195800", "cell B4 of the sheet \"DIS\" holds the formula =2+3 without its value"},
      {"pool subtotals and a GRAND TOTAL that tie, POOL blank beside them", true, false, {}, "None", {}, {}, {},
       "2195800", "", 0, 0, poolSubtotals("'Pool total'")},
      {"pool subtotals without a code and a GRAND TOTAL, automatic pooling", true, true, {}, "None", {}, {}, {},
       "2195800", "", 0, 0, poolSubtotals("None")},
      {"pool subtotals and a GRAND TOTAL, no POOL column, row 4's pool 5", false, false, {"'POOL NUMBER:'", "5"},
       "None", {}, {}, {}, "2195800", "", 0, 5, poolSubtotals("'TOTAL'")},
      // A note or a total of its own above a GRAND TOTAL that ties: the note alone is named.
      {"a note line above a GRAND TOTAL that ties", true, false, {}, "None", {}, {},
       {line("'see note'", "None", "47600", 47600)}, "2195800", "", 47600},
      {"a total of no lines above the lines and a GRAND TOTAL that ties, no POOL column", false, false,
       {"'POOL NUMBER:'", "5"}, "None", {line("'Total 2015'", "None", "1500000", 1500000)}, {}, {}, "2195800", "",
       1500000, 5},
      // Rows below the last code row: each is read by the line rule.
      {"a row without a code below the GRAND TOTAL, $50,000", true, false, {}, "None", {}, {}, {}, "2195800", "", 50000,
       0, {}, {line("None", "None", "50000", 50000)}},
      {"a total $1 off without a code below the last code row", true, false, {}, "None", {}, {}, {}, "", "", 2195801,
       0, {}, {line("None", "None", "2195801", 2195801)}},
      {"a total without a code below the last code row, automatic pooling", true, true, {}, "None", {}, {}, {}, "",
       "", 0, 0, {}, {total("None", "None", 2195800)}},
      {"a total and a line of its own below the last code row, no POOL column, row 4's pool 5", false, false,
       {"'POOL NUMBER:'", "5"}, "None", {}, {}, {}, "", "", 12345, 5, {},
       {total("None", "None", 2195800), line("None", "None", "12345", 12345)}},
      // Formulas with the values a spreadsheet program stored: taken as they are, unless the
      // workbook asks to be recalculated, when a stored 0 is no value (as a program that does not
      // calculate stores it).
      {.name = "formulas with their stored values",
       .edits = {{14, line("'1215'", "5", "'=SUM(40000,7600)'", 47600)}, {2, line("'1074'", "1", "'=188400*1'", 188400)}},
       .stored = {{"C22", "47600"}, {"C10", "188400"}},
       .recalculate = false},
      {.name = "plain-number formulas with a stale stored 0, to be recalculated",
       .edits = {{14, line("'1215'", "'=5'", "'=47600'", 47600)}, {2, line("'1074'", "1", "'=+188400'", 188400)}},
       .stored = {{"C22", "0"}, {"B22", "0"}, {"C10", "0"}}},
      {.name = "a total formula with a stale stored 0, to be recalculated",
       .grandTotal = "'=SUM(C8:C22)'",
       .refused = "cell C24 of the sheet \"DIS\" holds the formula =SUM(C8:C22), and the workbook asks to be "
                  "recalculated when it is opened",
       .stored = {{"C24", "0"}}},
      {.name = "row 4's pool as a formula with a stale stored 0, to be recalculated",
       .poolColumn = false,
       .row4 = {"'POOL NUMBER:'", "'=5'"},
       .edits = {{14, line("'1215'", "None", "'=47600'", 47600)}},
       .wholePool = 5,
       .stored = {{"B4", "0"}, {"B22", "0"}}},
  };

  // Every sheet written at once, by the independent writer.
  const fs::path generated = root_ / "generated";
  fs::create_directories(generated);
  std::string script = kSheetWriterPython;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const std::string path = "'" + (generated / (std::to_string(i) + ".xlsx")).string() + "'";
    script += "save(" + path + ", " + PythonRows(sheets[i]) + ")\n";
    if (sheets[i].stored.empty() && sheets[i].recalculate) continue;
    script += "store(" + path + ", {";
    for (const auto& [cell, value] : sheets[i].stored) script += "'" + cell + "': '" + value + "', ";
    script += std::string("}, ") + (sheets[i].recalculate ? "True" : "False") + ")\n";
  }
  if (!HasOpenpyxl()) GTEST_SKIP() << "no openpyxl";
  ASSERT_TRUE(RunSheetWriter(generated, script));

  const fs::path folder = root_ / "data" / GetParam().folder;
  test_support::FirstButtonDialogs anyOther;
  const tw::test_support::ScopedDialogsAndFolder restore(&anyOther);
  test_support::EnterFolder(root_ / "prog");
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const GeneratedSheet& s = sheets[i];
    SCOPED_TRACE(s.name);
    fs::remove_all(folder);
    fs::copy(kSampleData / GetParam().folder, folder, fs::copy_options::recursive);
    fs::copy_file(generated / (std::to_string(i) + ".xlsx"), folder / GetParam().workbook,
                  fs::copy_options::overwrite_existing);
    ReopenSampleCopy(folder);
    // The dollars of the sheet's lines and, apart, of its totals by row (the GRAND TOTAL below a
    // blank row after the last line).
    double sheetDollars = 0;
    std::map<Long, double> totals;
    const std::vector<GeneratedLine> lines = LinesOf(s);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (lines[k].total) totals[static_cast<Long>(8 + k)] = lines[k].value;
      else sheetDollars += lines[k].value;
    }
    if (!s.grandTotal.empty() && s.grandTotal.find_first_not_of("0123456789") == std::string::npos)
      totals[static_cast<Long>(8 + lines.size() + 1)] = std::stod(s.grandTotal);
    const std::size_t firstBottom = 8 + lines.size() + (s.grandTotal.empty() ? 0 : 2) + 1;
    for (std::size_t k = 0; k < s.bottom.size(); ++k) {
      if (s.bottom[k].total) totals[static_cast<Long>(firstBottom + k)] = s.bottom[k].value;
      else sheetDollars += s.bottom[k].value;
    }

    test_support::RecordingDialogs dialogs;
    const auto shown = [&](const std::string& text) {
      for (const std::string& box : dialogs.boxes)
        if (box.find(text) != std::string::npos) return true;
      return false;
    };
    OnceAskedScreen screen;
    ASSERT_TRUE(ReadCompanySetup().ok);
    ASSERT_TRUE(GetIpicInfo().ok);
    g.IpicCheckBox1 = 0;
    g.AutoPoolNumbers() = s.automatic ? 1 : 0;
    screen.workbook = g.DiskDriveDefault + GetParam().workbook;
    const bool loaded = LoadDataInputWorkbook(screen) == DataInputLoadEnd::Loaded;
    if (!loaded) {
      EXPECT_TRUE(*s.refused != 0 && shown(s.refused)) << ::testing::PrintToString(dialogs.boxes);
      EXPECT_TRUE(*s.refused != 0 && shown(reopen));
      continue;
    }
    // The Start, pressed again with the lines each stop named taken out, until it goes on.
    double named = 0;
    StartOutcome outcome = StartOutcome::Stopped;
    for (int press = 0; press < 3 && outcome != StartOutcome::ScanDone; ++press) {
      dialogs.boxes.clear();
      StartContext start;
      outcome = RunStartBeforeRun(screen, start);
      if (outcome == StartOutcome::ScanDone) break;
      if (*s.refused != 0) break;
      ASSERT_EQ(dialogs.boxes.size(), 1u) << ::testing::PrintToString(dialogs.boxes);
      ASSERT_EQ(dialogs.boxes[0].rfind(std::string(kFaultySheetLinesTitle) + ": ", 0), 0u) << dialogs.boxes[0];
      for (const auto& [row, dollars] : RowsNamed(dialogs.boxes[0])) {
        named += dollars;
        for (Long col = 1; col <= 3; ++col) screen.grid.SetEntryRC(row, col, "");
      }
    }
    if (*s.refused != 0) {
      EXPECT_EQ(outcome, StartOutcome::Stopped);
      EXPECT_TRUE(shown(s.refused)) << ::testing::PrintToString(dialogs.boxes);
      continue;
    }
    ASSERT_EQ(outcome, StartOutcome::ScanDone);
    EXPECT_DOUBLE_EQ(named, s.named);
    host_.messages.clear();
    host_.answerTo = {{kSavePoolingTitle, vbNo}};
    RunIpicCalculation();
    EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd) << ::testing::PrintToString(host_.Titles());
    EXPECT_DOUBLE_EQ(g.TotalPoolFifo + named, sheetDollars);
    // The totals the Start passed are named on Report 23, each once with its dollars, none of
    // them a line the stops named or the pools took.
    EXPECT_EQ(TotalsNamed(g.Report23Table), totals);
    if (s.wholePool != 0) {
      EXPECT_DOUBLE_EQ(g.PoolFifoTotal(s.wholePool), sheetDollars - named);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleGeneratedSheetRun, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

// One dollar cell (row 22, code 1215, pool 5) in the forms a workbook gives it: a number
// whatever its format shows ("#,##0" shows 47,600.40 as 47,600, a percent format as
// 4760040%), and a plain-number formula whose stored value is a stale 0, whether or not the
// workbook asks to be recalculated when it is opened. Each is booked at its number, to the
// cent: the pool's FIFO, the inputs file the run saves and the period's close.
TEST_P(SampleGeneratedSheetRun, ADollarCellIsBookedAtItsNumberWhateverItsForm) {
  struct CellForm {
    const char* name;
    const char* cell;    // python literal
    const char* format;  // the cell's number format
    const char* stored;  // the value stored with a formula ("" none)
    bool recalculate;
    double dollars;
  };
  const CellForm forms[] = {
      {"a number with cents, General", "47600.4", "General", "", true, 47600.4},
      {"a number with cents, #,##0", "47600.4", "#,##0", "", true, 47600.4},
      {"a number with cents, #,##0.00", "47600.4", "#,##0.00", "", true, 47600.4},
      {"a number with cents, a percent format", "47600.4", "0%", "", true, 47600.4},
      {"=47600 with a stale 0, recalculated when opened", "'=47600'", "#,##0", "0", true, 47600},
      {"=47600 with a stale 0, no recalculation asked", "'=47600'", "#,##0", "0", false, 47600},
  };
  const fs::path generated = root_ / "generated";
  fs::create_directories(generated);
  std::string script = kSheetWriterPython;
  for (std::size_t i = 0; i < std::size(forms); ++i) {
    GeneratedSheet sheet{forms[i].name};
    sheet.edits = {{14, GeneratedLine{"'1215'", "5", forms[i].cell, forms[i].dollars}}};
    sheet.grandTotal = "";
    const std::string path = "'" + (generated / (std::to_string(i) + ".xlsx")).string() + "'";
    script += "save(" + path + ", " + PythonRows(sheet) + ", {'C22': '" + forms[i].format + "'})\n";
    const std::string stored = *forms[i].stored ? std::string("{'C22': '") + forms[i].stored + "'}" : "{}";
    script += "store(" + path + ", " + stored + ", " + (forms[i].recalculate ? "True" : "False") + ")\n";
  }
  if (!HasOpenpyxl()) GTEST_SKIP() << "no openpyxl";
  ASSERT_TRUE(RunSheetWriter(generated, script));

  const fs::path folder = root_ / "data" / GetParam().folder;
  test_support::FirstButtonDialogs anyOther;
  const tw::test_support::ScopedDialogsAndFolder restore(&anyOther);
  test_support::EnterFolder(root_ / "prog");
  for (std::size_t i = 0; i < std::size(forms); ++i) {
    const CellForm& form = forms[i];
    SCOPED_TRACE(form.name);
    fs::remove_all(folder);
    fs::copy(kSampleData / GetParam().folder, folder, fs::copy_options::recursive);
    fs::copy_file(generated / (std::to_string(i) + ".xlsx"), folder / GetParam().workbook,
                  fs::copy_options::overwrite_existing);
    ReopenSampleCopy(folder);
    const double poolFive = 265300 + 91800 + form.dollars;
    SampleScreen screen;
    ASSERT_NO_FATAL_FAILURE(StartSample(screen, GetParam()));
    host_.messages.clear();
    host_.answerTo = {{kSavePoolingTitle, vbNo}};
    RunIpicCalculation();
    ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd) << ::testing::PrintToString(host_.Titles());
    EXPECT_DOUBLE_EQ(g.PoolFifoTotal(5), poolFive);
    // The inputs file the run saved: pool 5's FIFO as the sheet's cells sum it.
    std::string fifo;
    std::istringstream inputs(ReadFileBytes((folder / "IPICDataInput2016.prn").string()));
    for (std::string line; std::getline(inputs, line);) {
      std::istringstream values(line);
      std::string pool, value;
      if (values >> pool >> value && pool == "5") fifo = value;
    }
    EXPECT_EQ(fifo, Format(poolFive, "#,###.###"));
    // The period closed from that file books the same figure.
    ASSERT_TRUE(ReadCompanySetup().ok);
    const Integer next = g.PeriodsClosed + 1;
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
    ASSERT_TRUE(ReadCompanySetup().ok);
    ASSERT_EQ(g.PeriodsClosed, next);
    ASSERT_TRUE(GetLapse(5, next).ok);
    EXPECT_DOUBLE_EQ(g.CurrentYearCost(next), poolFive);
  }
}

// LakesideStores' sheet made a retail and cost sheet: column C the retail FIFO $ (headed
// "RETAIL $"), column D the cost FIFO $ (headed "COST $") at 0.6 of the retail. Pool 4 holds
// row 17 (SEFL01, retail 233,500) and row 18 (SEFM02, retail 176,900), at a cost of 246,240.
class SampleRetailCostRun : public SampleCompaniesRun {
 protected:
  // Every question answered with its first button, from the program's folder.
  void SetUp() override {
    SampleCompaniesRun::SetUp();
    restore_.emplace(&anyOther_);
    test_support::EnterFolder(root_ / "prog");
  }
  void TearDown() override {
    restore_.reset();
    SampleCompaniesRun::TearDown();
  }
  // The sample sheet loaded (after `before`, where given), made a retail and cost sheet,
  // changed by `edit` and started.
  void StartRetailAndCost(SampleScreen& screen, const std::function<void()>& edit,
                          const std::function<void()>& before = {}) {
    ASSERT_NO_FATAL_FAILURE(StartSample(screen, GetParam(), before, [&] {
      RetailAndCost(screen);
      edit();
    }));
  }
  static void RetailAndCost(SampleScreen& screen) {
    screen.grid.SetTextRC(6, 3, "RETAIL $");
    screen.grid.SetTextRC(6, 4, "COST $");
    for (Long r = 8; r <= 18; ++r) screen.grid.SetEntryRC(r, 4, Format(0.6 * screen.grid.NumberRC(r, 3), "0"));
  }
  // The sheet without its POOL column: the headings and lines (rows 6 to `last`) moved one
  // column left, and row 4 putting every line into pool `pool`.
  static void WithoutPoolColumn(SampleScreen& screen, Long last, Integer pool) {
    for (Long r = 6; r <= last; ++r) {
      for (Long col = 2; col <= 3; ++col) screen.grid.SetEntryRC(r, col, screen.grid.EntryRC(r, col + 1));
      screen.grid.SetEntryRC(r, 4, "");
    }
    screen.grid.SetTextRC(4, 1, "POOL NUMBER:");
    screen.grid.SetNumberRC(4, 2, pool);
  }

  test_support::FirstButtonDialogs anyOther_;
  std::optional<test_support::ScopedDialogsAndFolder> restore_;
};

// A line with cost dollars and no retail dollars counts in its pool, but the token amount
// that counts it is no retail dollar: the pool's retail FIFO, the figure handed to the LIFO
// inputs and the inputs file saved hold the sheet's retail to the cent.
TEST_P(SampleRetailCostRun, ACostOnlyLineAddsNoRetailDollar) {
  const fs::path folder = root_ / "data" / GetParam().folder;
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartRetailAndCost(screen, [&] {
    ASSERT_EQ(screen.grid.TextRC(18, 1), "SEFM02");
    screen.grid.SetEntryRC(18, 3, "");
    screen.grid.SetNumberRC(20, 3, 4245700 - 176900);  // the GRAND TOTAL sums the lines still
  }));
  ASSERT_EQ(g.SecondDollarColumn, 1);
  const auto filesBefore = test_support::FolderSnapshot(folder);
  host_.messages.clear();
  ReportsWindow window;
  EXPECT_EQ(RunAndFollowUp(window.Openers()), RunRoute::Reports);
  EXPECT_DOUBLE_EQ(g.PoolFifoTotal(4), 233500);
  EXPECT_DOUBLE_EQ(g.PoolSecondFifoTotal(4), 246240);
  EXPECT_DOUBLE_EQ(g.InputFifo(4), 233500);
  EXPECT_DOUBLE_EQ(g.TotalPoolFifo, 4245700 - 176900);
  // The inputs file the run saved holds the pool's retail as the sheet does.
  bool saved = false;
  for (const auto& [name, bytes] : test_support::FolderSnapshot(folder)) {
    if (UCase(name).find(".PRN") == String::npos) continue;
    const auto before = filesBefore.find(name);
    if (before != filesBefore.end() && before->second == bytes) continue;
    saved = true;
    EXPECT_NE(bytes.find("\n4   233,500.   "), std::string::npos) << name << "\n" << bytes;
    EXPECT_EQ(bytes.find(".001"), std::string::npos) << name << "\n" << bytes;
  }
  EXPECT_TRUE(saved);
}

// Row 18 (SEFM02) with its retail left blank and its cost of 106,140 kept: the line counts in
// pool 4 with its cost alone, so the pool's cost complement is its cost of 246,240 over the
// retail of its other line, 233,500: 1.054561, above 1. With automatic pooling off and on, and
// without the POOL column (row 4 putting every line in pool 4), the run says so, naming the line, its pool and the
// complement it made; Report 23 names the line; the pools hold the sheet's retail and cost to
// the cent, and the inputs file saved holds the complement the message names.
TEST_P(SampleRetailCostRun, ACostOnlyLineIsNamedWithTheCostComplementItMakes) {
  const fs::path folder = root_ / "data" / GetParam().folder;
  const struct {
    const char* name;
    bool automatic;
    bool withoutPoolColumn;
  } cases[] = {{"pools as assigned", false, false}, {"automatic pooling", true, false}, {"no POOL column", false, true}};
  for (const auto& c : cases) {
    const bool automatic = c.automatic;
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::copy(kSampleData / GetParam().folder, folder, fs::copy_options::recursive);
    ReopenSampleCopy(folder);
    SampleScreen screen;
    double retail = 0, cost = 0;
    ASSERT_NO_FATAL_FAILURE(StartRetailAndCost(
        screen,
        [&] {
          ASSERT_EQ(screen.grid.TextRC(18, 1), "SEFM02");
          screen.grid.SetEntryRC(18, 3, "");
          screen.grid.SetNumberRC(20, 3, 4245700 - 176900);
          for (Long r = 8; r <= 18; ++r) {
            retail += screen.grid.NumberRC(r, 3);
            cost += screen.grid.NumberRC(r, 4);
          }
          if (c.withoutPoolColumn) WithoutPoolColumn(screen, 20, 4);
        },
        [automatic] { g.AutoPoolNumbers() = automatic ? 1 : 0; }));
    ASSERT_DOUBLE_EQ(screen.grid.NumberRC(18, c.withoutPoolColumn ? 3 : 4), 106140);
    ASSERT_EQ(g.SheetHasPoolColumn, c.withoutPoolColumn ? 0 : 1);
    host_.messages.clear();
    host_.answerTo = {{kSavePoolingTitle, vbNo}};
    ReportsWindow window;
    EXPECT_EQ(RunAndFollowUp(window.Openers()), RunRoute::Reports);
    // Every dollar of the sheet in the pools, and the pool that holds the line's cost (the 5%
    // test forms pools of its own).
    double pooledRetail = 0, pooledCost = 0;
    for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
      if (g.PoolInRun(p) == 0) continue;
      pooledRetail += g.PoolFifoTotal(p);
      pooledCost += g.PoolSecondFifoTotal(p);
    }
    EXPECT_DOUBLE_EQ(pooledRetail, retail);
    EXPECT_DOUBLE_EQ(pooledCost, cost);
    Integer pool = 0;
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      if (Trim(g.CategoryCode(r)) != "SEFM02") continue;
      for (Integer p = 1; p <= g.IpicPoolCount; ++p)
        if (g.PoolInRun(p) != 0 && g.LineSecondFifo(p, r) != 0) pool = p;
    }
    ASSERT_NE(pool, 0);
    const double poolRetail = g.PoolFifoTotal(pool), poolCost = g.PoolSecondFifoTotal(pool);
    const bool asShipped = !automatic && !c.withoutPoolColumn;
    if (!automatic) {
      EXPECT_EQ(pool, 4);
    }
    if (asShipped) {
      EXPECT_DOUBLE_EQ(poolRetail, 233500);
      EXPECT_DOUBLE_EQ(poolCost, 246240);
    }
    const String line = "Row 18: SEFM02, pool " + CStr(pool) + ", $106,140.00 cost";
    String told;
    for (const auto& m : host_.messages)
      if (m.title == kCostOnlyLinesTitle) told = m.prompt;
    EXPECT_NE(told.find("\n\r" + line + "\n\r"), String::npos) << ::testing::PrintToString(host_.Titles()) << told;
    const String complement = Format(poolCost / poolRetail, "0.######");
    if (asShipped) {
      EXPECT_EQ(complement, "1.054561");
    }
    EXPECT_NE(told.find("Pool " + CStr(pool) + ": $" + Format(poolCost, "#,##0.00") + " cost over $" +
                        Format(poolRetail, "#,##0.00") + " retail, a cost complement of " + complement),
              String::npos)
        << told;
    EXPECT_EQ(RowsStarting(g.Report23Table, line + "."), 1) << line;
    // The run's pools are saved only as the user saves them; the company's pools save their
    // inputs file, which holds that complement as the pool's LIFO cost complement too.
    if (automatic) continue;
    EXPECT_NE(told.find(complement + " (the FIFO and LIFO cost complement of its LIFO inputs)."), String::npos) << told;
    bool saved = false;
    for (const auto& [name, bytes] : test_support::FolderSnapshot(folder)) {
      if (UCase(name) != "IPICDATAINPUT2017.PRN") continue;
      saved = true;
      const std::size_t at = bytes.find("\n" + CStr(pool) + "   " + Format(poolRetail, "#,###.###") + " ");
      ASSERT_NE(at, std::string::npos) << bytes;
      const std::string poolLine = bytes.substr(at + 1, bytes.find('\n', at + 1) - at - 1);
      EXPECT_NE(poolLine.find(" " + Format(poolCost / poolRetail, "0.########") + " "), std::string::npos) << poolLine;
    }
    EXPECT_TRUE(saved);
  }
}

// Both of pool 4's lines with their retail left blank: the pool has cost dollars and no FIFO
// inventory that could carry them. The run stops before anything is saved, naming both lines
// with their pool and cost, the dollars the sheet's pools did not take.
TEST_P(SampleRetailCostRun, APoolOfCostOnlyLinesStopsTheRunNamingThem) {
  const fs::path folder = root_ / "data" / GetParam().folder;
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartRetailAndCost(screen, [&] {
    ASSERT_EQ(screen.grid.TextRC(17, 1), "SEFL01");
    screen.grid.SetEntryRC(17, 3, "");
    screen.grid.SetEntryRC(18, 3, "");
    screen.grid.SetNumberRC(20, 3, 4245700 - 233500 - 176900);
  }));
  const auto filesBefore = test_support::FolderSnapshot(folder);
  host_.messages.clear();
  ReportsWindow window;
  EXPECT_NE(RunAndFollowUp(window.Openers()), RunRoute::Reports);
  EXPECT_EQ(test_support::FolderSnapshot(folder), filesBefore);
  String told;
  for (const auto& m : host_.messages)
    if (m.title == kCostOnlyLinesTitle) told = m.prompt;
  EXPECT_NE(told.find("\n\rRow 17: SEFL01, pool 4, $140,100.00 cost\n\rRow 18: SEFM02, pool 4, $106,140.00 cost\n\r"),
            String::npos)
      << ::testing::PrintToString(host_.Titles()) << told;
  EXPECT_NE(told.find("Nothing of this run was saved."), String::npos) << told;
}

// A retail cell of (176,900) leaves pool 4 a retail FIFO of 56,600 beside its cost of
// 246,240: a LIFO cost complement of 4.35 the LIFO inputs do not take. The run stops before
// anything is saved, naming the pool's cost and retail and the retail cell below 0 with its
// amount, and sends the user to the data sheet, not to the inflation factor or the index files.
TEST_P(SampleRetailCostRun, ACostComplementOutOfRangeNamesTheCellsItComesFrom) {
  const fs::path folder = root_ / "data" / GetParam().folder;
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartRetailAndCost(screen, [&] {
    screen.grid.SetTextRC(18, 3, "(176,900)");
    screen.grid.SetNumberRC(20, 3, 4245700 - 2 * 176900);  // the GRAND TOTAL sums the lines still
  }));
  const String told = RunStoppedOnFigures(folder);
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told.find("Pool 4 ("), String::npos) << told;
  EXPECT_NE(told.find("the LIFO cost complement 4.35053 is not taken"), String::npos) << told;
  EXPECT_NE(told.find("the pool's cost FIFO $246,240.00 over its retail FIFO $56,600.00 on the data sheet, whose "
                      "retail cells below 0 are C18 ((176,900.00))"),
            String::npos)
      << told;
  EXPECT_NE(told.find("correct the data sheet's cells named above"), String::npos) << told;
  EXPECT_EQ(told.find("inflation factor in the IPIC method settings"), String::npos) << told;
}

// Row 18's retail left blank beside a cost of 300,000: pool 4's cost complement, 440,100 over
// 233,500, is above what the LIFO inputs take. The stop names the cost cell without retail
// dollars that pulls the cost over the retail.
TEST_P(SampleRetailCostRun, ACostComplementOutOfRangeNamesTheCostCellsWithoutRetail) {
  const fs::path folder = root_ / "data" / GetParam().folder;
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartRetailAndCost(screen, [&] {
    screen.grid.SetEntryRC(18, 3, "");
    screen.grid.SetNumberRC(18, 4, 300000);
    screen.grid.SetNumberRC(20, 3, 4245700 - 176900);
  }));
  const String told = RunStoppedOnFigures(folder);
  EXPECT_NE(told.find("the pool's cost FIFO $440,100.00 over its retail FIFO $233,500.00 on the data sheet, whose "
                      "cost cells without retail dollars are D18 (300,000.00)"),
            String::npos)
      << told;
}

// The retail and cost GRAND TOTAL (row 20): with its cost figure $1 off the Start names that
// cost figure, not the retail figure that ties; once it ties, Report 23 names the row with both
// figures as a total not counted again.
TEST_P(SampleRetailCostRun, AGrandTotalIsToldByTheFigureThatDoesNotTieAndNamedWithBoth) {
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(LoadSample(screen, GetParam()));
  RetailAndCost(screen);
  ASSERT_EQ(screen.grid.TextRC(20, 1), "GRAND TOTAL");
  double cost = 0;
  for (Long r = 8; r <= 18; ++r) cost += screen.grid.NumberRC(r, 4);
  screen.grid.SetNumberRC(20, 4, cost + 1);
  const String off = "Row 20: GRAND TOTAL, POOL blank, $" + Format(cost + 1, "#,##0.00") +
                     " cost: not a category code, nor the total of the lines above it";
  EXPECT_FALSE(StartGoesOnToTheRun(screen, off.c_str()));
  screen.grid.SetNumberRC(20, 4, cost);
  ASSERT_TRUE(StartGoesOnToTheRun(screen, ""));
  host_.messages.clear();
  ReportsWindow window;
  EXPECT_EQ(RunAndFollowUp(window.Openers()), RunRoute::Reports);
  const String named = "Row 20: GRAND TOTAL, $4,245,700.00 retail and $" + Format(cost, "#,##0.00") + " cost.";
  EXPECT_EQ(RowsStarting(g.Report23Table, named), 1) << named;
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleRetailCostRun, ::testing::Values(kLakesideStores),
                         [](const auto& info) { return std::string(info.param.folder); });

// HarborHardware as shipped with automatic pooling on: the 5% test forms the run's pools, and
// the question whether the company keeps them comes before anything of the run is saved.
// No: every company file stays byte for byte, the run says that the close books the inputs
// saved before, and the inputs in memory (Screen 3's) are that file's. Yes: the pools, their
// names, the settings with automatic pooling off and the run's inputs are saved together, and
// the inputs file (what Screen 3 shows and the close books) holds Report 23S's pools.
using SampleAutomaticPoolsRun = SampleCompaniesRun;

TEST_P(SampleAutomaticPoolsRun, TheCompanyKeepsThePoolsOnlyWhenItSaysSo) {
  const SampleCompany& company = GetParam();
  test_support::FirstButtonDialogs answers;  // the questions after the run, answered as OK/Yes
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  const fs::path folder = root_ / "data" / company.folder;
  test_support::EnterFolder(root_ / "prog");
  const auto shipped = test_support::FolderSnapshot(folder);
  for (const int answer : {vbNo, vbYes}) {
    SCOPED_TRACE(answer == vbYes ? "Yes" : "No");
    test_support::RestoreFolder(folder, shipped);
    ReopenSampleCopy(folder);
    SampleScreen screen;
    // Automatic pooling saved as the company's setting (a load writes no settings file).
    ASSERT_NO_FATAL_FAILURE(StartSample(screen, company, [] {
      g.AutoPoolNumbers() = 1;
      ASSERT_TRUE(WriteIpicInfo().ok);
    }));
    const auto filesBefore = test_support::FolderSnapshot(folder);
    const String inputsBefore = g.CurrentInputsFile;
    const bool inputsSaved = NextPeriodInputsFileSaved();
    host_.messages.clear();
    host_.answerTo = {{kSavePoolingTitle, answer}};
    ReportsWindow window;
    ASSERT_EQ(RunAndFollowUp(window.Openers()), RunRoute::Reports);
    const Integer formed = g.IpicPoolCount;
    ASSERT_GE(formed, 1);
    // The question comes once, in the run, and before the run's results are saved.
    int asked = 0;
    for (const auto& m : host_.messages) asked += m.title == kSavePoolingTitle ? 1 : 0;
    EXPECT_EQ(asked, 1);
    if (answer == vbNo) {
      EXPECT_EQ(test_support::FolderSnapshot(folder), filesBefore);
      EXPECT_TRUE(window.load.savedPath.empty());
      EXPECT_EQ(g.CurrentInputsFile, inputsBefore);
      String told;
      for (const auto& m : host_.messages)
        if (m.title == "IPIC RESULTS NOT SAVED") told = m.prompt;
      EXPECT_NE(told.find("nothing of this run was saved"), String::npos) << told;
      EXPECT_NE(told.find(CloseAfterRunSavedNothing()), String::npos) << told;
      if (inputsSaved) {
        // Screen 3 works from the inputs file the close books, not from the run's pools.
        const BArray<Double> inMemory = g.InputFifo;
        ASSERT_TRUE(ReadLifoInputsFile().ok);
        for (Integer p = 1; p <= g.PoolCount; ++p) EXPECT_DOUBLE_EQ(inMemory.Get(p), g.InputFifo.Get(p)) << p;
      }
      // The window shows the declined run alone: its pools with their FIFO dollars as Report
      // 23S's table holds them, no LIFO figure worked out from the inputs of the company's
      // pools beside them, and a note that nothing of the run is booked.
      EXPECT_EQ(window.load.LifoResultsShown, 0);
      window.reports.SetSheet(1);
      std::map<Integer, String> fifoShown;
      bool noted = false;
      for (Long r = 1; r <= window.reports.LastUsedRow(); ++r) {
        for (Long c = 3; c <= window.reports.MaxCol(); ++c) {
          const String heading = Trim(window.reports.TextRC(r, c));
          EXPECT_TRUE(heading != "EXPENSE" && heading != "INVENTORY" && heading != "RESERVE") << r << ", " << c;
        }
        noted = noted || window.reports.TextRC(r, 1) == kRunNotKeptNote;
        if (r >= 8 && SummaryRowPool(window.reports.TextRC(r, 1)) > 0)
          fifoShown[SummaryRowPool(window.reports.TextRC(r, 1))] = Trim(window.reports.TextRC(r, 3));
      }
      EXPECT_TRUE(noted);
      // Beside the run's pools, HarborHardware's pools 4 and 5, which have layer history and
      // no category under the run's pooling, with no dollars.
      EXPECT_EQ(fifoShown.size(), static_cast<size_t>(formed) + 2);
      for (const Integer p : {4, 5}) EXPECT_EQ(fifoShown[p], "0") << p;
      for (const auto& [pool, fifo] : fifoShown) {
        long row = 0;
        for (long r = 8; r <= g.Report23STable.UBound(1) && row == 0; ++r)
          if (Trim(g.Report23STable.Get(r, 1)) == CStr(pool)) row = r;
        ASSERT_GT(row, 0) << pool;
        EXPECT_DOUBLE_EQ(ParseNumber(fifo), ParseNumber(g.Report23STable.Get(row, 3))) << pool;
      }
      // The pool numbers in memory, which the pool number screen shows and its save writes,
      // are the stored ones, not those the declined pooling filled in.
      const BArray2<Integer> shownNumbers = g.CategoryPoolNumber;
      ASSERT_TRUE(GetIpicInfo().ok);
      EXPECT_EQ(g.AutoPoolNumbers(), 1);
      for (long list = 0; list <= 2; ++list) {
        for (long k = 1; k <= 15; ++k) EXPECT_EQ(shownNumbers.Get(list, k), g.CategoryPoolNumber.Get(list, k)) << k;
      }
      continue;
    }
    // Yes: the setup holds the run's pools and names the run's inputs file, the settings have
    // automatic pooling off, and the inputs file holds Report 23S's pools, dollar for dollar.
    std::map<Integer, std::pair<String, String>> shown;  // pool: FIFO and index at the factor
    for (long r = 8; r <= g.Report23STable.UBound(1); ++r) {
      const String pool = Trim(g.Report23STable.Get(r, 1));
      if (pool.empty() || !IsNumeric(pool)) continue;
      shown[static_cast<Integer>(ParseNumber(pool))] = {g.Report23STable.Get(r, 3), g.Report23STable.Get(r, 5)};
    }
    ASSERT_EQ(shown.size(), static_cast<size_t>(formed) + 2);  // and pools 4 and 5, left out
    // Every pool of HarborHardware has layer history: each keeps its name, under which its
    // closed periods are reported, and the pools the run left out stay the company's.
    const BArray2<Integer> numbersInMemory = g.CategoryPoolNumber;
    ASSERT_TRUE(ReadCompanySetup().ok);
    EXPECT_EQ(g.PoolCount, 5);
    const std::vector<String> shippedNames = {"HARDWARE", "PLUMBING", "ELECTRICAL", "PAINT & SUNDRIES",
                                              "OUTDOOR POWER EQUIPMENT"};
    for (Integer p = 1; p <= 5; ++p) EXPECT_EQ(Trim(g.PoolName(p)), shippedNames[static_cast<size_t>(p - 1)]) << p;
    EXPECT_EQ(BaseName(g.CurrentInputsFile), "IPICDataInput2016.prn");
    ASSERT_TRUE(GetIpicInfo().ok);
    EXPECT_EQ(g.AutoPoolNumbers(), 0);
    // The pool numbers the pooling gave the general categories are saved with its pools: the
    // file holds what the pool number screen shows.
    for (long list = 0; list <= 2; ++list) {
      for (long k = 1; k <= 15; ++k) EXPECT_EQ(numbersInMemory.Get(list, k), g.CategoryPoolNumber.Get(list, k)) << k;
    }
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    for (const auto& [pool, figures] : shown) {
      SCOPED_TRACE("pool " + std::to_string(pool));
      EXPECT_DOUBLE_EQ(g.InputFifo(pool), ParseNumber(figures.first));
      // A left-out pool, without inventory, is closed at the index 1.
      EXPECT_NEAR(g.InputCurrentIndex(pool), pool > formed ? 1.0 : ParseNumber(figures.second), 5e-7);
    }
    EXPECT_FALSE(window.load.savedPath.empty());
  }
}

// Answers the close's question about pools without a line in the inputs file No, keeping
// its text, and every other box with its first button.
class MissingPoolsAnsweredNo : public test_support::FirstButtonDialogs {
 public:
  std::vector<String> asked;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    if (title != "POOLS MISSING FROM LIFO INPUTS FILE") return FirstButtonDialogs::DoMsgBox(prompt, buttons, title);
    asked.push_back(prompt);
    return vbNo;
  }
};

// Every cell of Report 18's closed-period sheets, with each sheet's name (the projection of
// the period under way left out), from the company's files as they stand.
std::vector<std::vector<String>> ClosedReport18Sheets() {
  std::vector<std::vector<String>> sheets;
  if (!ReadCompanySetup().ok) {
    ADD_FAILURE() << "setup not read";
    return sheets;
  }
  g.PrintDataPath = 0;  // a printing choice of the session (the run's Start sets it), not of the company
  WorkbookGrid book;
  const Report18BuildResult built = BuildReport18Workbook(book);
  EXPECT_TRUE(built.completed) << built.failure;
  for (Long s = built.projected ? 2 : 1; s <= built.sheets; ++s) {
    book.SetSheet(s);
    std::vector<String> cells{book.SheetName(s)};
    for (Long r = 1; r <= book.LastUsedRow(); ++r)
      for (Long c = 1; c <= book.MaxCol(); ++c) cells.push_back(book.TextRC(r, c));
    sheets.push_back(std::move(cells));
  }
  return sheets;
}

// HarborHardware (pools 1 to 4 with layer history since 2008, pool 5 since 2011) with
// automatic pooling on, answered Yes: the 5% test forms three pools. The question names every
// pool with history, its LIFO inventory at 12/31/2015 and what the pooling does to it; pools
// 4 and 5, which it leaves out, stay the company's with their names, base periods and
// history. No closed period changes: bhist.dat and every closed sheet of Report 18 are as they
// were, byte for byte. The inputs saved give pools 4 and 5 a line of no inventory, so the close
// of 12/31/2016 liquidates them without a question about pools without a line. Row 22's POOL 7, a pool
// the company does not have, does not stop a run whose pooling places every line itself.
TEST_P(SampleAutomaticPoolsRun, YesChangesNoClosedPeriodAndKeepsThePoolsTheRunLeavesOut) {
  const SampleCompany& company = GetParam();
  MissingPoolsAnsweredNo answers;
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  const ScopedFixedClock clock(DateSerial(2017, 2, 1));  // Report 18's print date
  const fs::path folder = root_ / "data" / company.folder;
  test_support::EnterFolder(root_ / "prog");
  const auto report18Before = ClosedReport18Sheets();
  ASSERT_FALSE(report18Before.empty());
  const String historyBefore = test_support::FolderSnapshot(folder).at("bhist.dat");
  const String closedLabel = Trim(g.PeriodName(g.PeriodsClosed));
  ASSERT_EQ(closedLabel, "12/31/2015");
  std::map<Integer, Double> inventory;
  for (Integer p = 1; p <= 5; ++p) {
    ASSERT_TRUE(GetLapse(p, g.PeriodsClosed).ok);
    inventory[p] = g.LifoInventory(g.PeriodsClosed);
  }

  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartSample(screen, company, [] { g.AutoPoolNumbers() = 1; }, [&] {
    ASSERT_EQ(screen.grid.TextRC(22, 1), "1215");
    screen.grid.SetTextRC(22, 2, "7");
  }));
  host_.messages.clear();
  host_.answerTo = {{kSavePoolingTitle, vbYes}};
  ReportsWindow window;
  ASSERT_EQ(RunAndFollowUp(window.Openers()), RunRoute::Reports);
  ASSERT_EQ(g.IpicPoolCount, 3);

  String asked;
  for (const auto& m : host_.messages) {
    if (m.title == kSavePoolingTitle) asked = m.prompt;
    EXPECT_NE(m.title, kNoCompanyPoolTitle);
  }
  const std::vector<String> names = {"HARDWARE", "PLUMBING", "ELECTRICAL", "PAINT & SUNDRIES",
                                     "OUTDOOR POWER EQUIPMENT"};
  // Reports 23S, 23 and 24 name each pool the run forms as the question and the company do.
  for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
    const String name = names[static_cast<size_t>(p - 1)];
    bool in23S = false;
    for (long r = 8; r <= g.Report23STable.UBound(1); ++r)
      in23S = in23S || (g.Report23STable.Get(r, 1) == CStr(p) && Trim(g.Report23STable.Get(r, 2)) == name);
    EXPECT_TRUE(in23S) << p << " " << name;
    EXPECT_EQ(RowsStarting(g.Report23Table, "POOL NUMBER:" + CStr(p) + " " + name), 1) << p;
    EXPECT_EQ(RowsStarting(g.Report24Table, "POOL NUMBER:" + CStr(p) + " " + name), 1) << p;
  }
  for (Integer p = 1; p <= 5; ++p) {
    const String line = "\n\rPool " + CStr(p) + ": " + names[static_cast<size_t>(p - 1)] + ", LIFO inventory $" +
                        Format(inventory[p], "#,##0") + " at 12/31/2015: ";
    EXPECT_NE(asked.find(line), String::npos) << line << "\n" << asked;
    if (p >= 4) {
      EXPECT_NE(asked.find(line + "left out of the new pools; it keeps its name, base period and history, and "
                                  "holds no inventory at 12/31/2016: the LIFO inputs saved with the new pools give "
                                  "it a FIFO of 0, so the close of 12/31/2016 liquidates it, as Report 23S shows"),
                String::npos)
          << asked;
    }
  }

  // The company keeps all five pools, each with its name and base period.
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(g.PoolCount, 5);
  for (Integer p = 1; p <= 5; ++p) {
    EXPECT_EQ(Trim(g.PoolName(p)), names[static_cast<size_t>(p - 1)]) << p;
    EXPECT_EQ(g.PoolBasePeriod(p), p == 5 ? 4 : 1) << p;
  }
  const auto filesAfter = test_support::FolderSnapshot(folder);
  EXPECT_TRUE(filesAfter.at("bhist.dat") == historyBefore);
  EXPECT_EQ(ClosedReport18Sheets(), report18Before);
  // The inputs saved: a line for each of the run's pools, and for pools 4 and 5, which hold
  // no inventory.
  std::vector<int> linesOf;
  std::istringstream inputs(filesAfter.at("IPICDataInput2016.prn"));
  for (std::string line; std::getline(inputs, line);) {
    const String head = Trim(Left(line, 4));
    if (!head.empty() && IsNumeric(head)) linesOf.push_back(static_cast<int>(ParseNumber(head)));
  }
  EXPECT_EQ(linesOf, (std::vector<int>{1, 2, 3, 4, 5}));

  // The close of 12/31/2016 has a line for every pool with history: it asks about none and
  // closes, liquidating pools 4 and 5.
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.QuietMode = 1;
  ClosePeriod();
  g.QuietMode = 0;
  EXPECT_TRUE(answers.asked.empty());
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(g.PeriodsClosed, 9);
  for (Integer p = 4; p <= 5; ++p) {
    ASSERT_TRUE(GetLapse(p, g.PeriodsClosed).ok);
    EXPECT_EQ(g.CurrentYearCost(g.PeriodsClosed), 0) << p;
    EXPECT_EQ(g.LifoInventory(g.PeriodsClosed), 0) << p;
  }
}

// What the close of the period under way booked, from the closed history: the LIFO expense
// and the FIFO of every pool with history, and each pool's LIFO inventory.
struct Booked {
  double expense = 0;
  double fifo = 0;
  std::map<Integer, double> inventory;
};
Booked BookedByTheClose(Integer period) {
  Booked b;
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    if (Trim(g.PoolName(p)).empty() || g.PoolBasePeriod(p) > period) continue;
    g.CurrentPool = p;
    EXPECT_TRUE(GetLapse().ok) << p;
    b.expense += g.LifoExpense(period);
    b.fifo += g.CurrentYearCost(period);
    b.inventory[p] = g.LifoInventory(period);
  }
  return b;
}

// Each sample company with automatic pooling on, answered Yes: the 5% test leaves pools with
// layer history out (HarborHardware's 4 and 5). They hold none of the sheet's dollars, so the
// run states what becomes of them: Report 23S shows each with a FIFO of 0 and the LIFO
// figures of its liquidation, says so in a note, and the inputs file saved gives each a line
// of FIFO 0 at the index 1. Report 23S's total LIFO expense is then what the close of that
// file books on either road, the main menu's Close and Screen 3's, neither asking about a
// pool without a line; the FIFO booked is the sheet's total; Report 18 projects the same.
using SampleAutomaticPoolsClose = SampleCompaniesRun;

TEST_P(SampleAutomaticPoolsClose, Report23SShowsWhatEitherCloseBooksOfEveryPoolWithHistory) {
  const SampleCompany& company = GetParam();
  test_support::FirstButtonDialogs answers;
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  const fs::path folder = root_ / "data" / company.folder;
  test_support::EnterFolder(root_ / "prog");
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartSample(screen, company, [] { g.AutoPoolNumbers() = 1; }));
  host_.messages.clear();
  host_.answerTo = {{kSavePoolingTitle, vbYes}};
  ReportsWindow window;
  ASSERT_EQ(RunAndFollowUp(window.Openers()), RunRoute::Reports);
  ASSERT_EQ(window.load.LifoResultsShown, 1);
  const Integer formed = g.IpicPoolCount;
  const double sheetTotal = g.GrandTotalFifo;
  ASSERT_GT(sheetTotal, 0);
  const Integer next = g.PeriodsClosed + 1;

  // Report 23S: a row for every pool with history, the left-out ones with no dollars.
  window.reports.SetSheet(1);
  Long expenseCol = 0, inventoryCol = 0;  // the LIFO columns by their headings
  for (Long c = 3; c <= window.reports.MaxCol(); ++c) {
    if (Trim(window.reports.TextRC(7, c)) == "EXPENSE") expenseCol = c;
    if (Trim(window.reports.TextRC(7, c)) == "INVENTORY") inventoryCol = c;
  }
  ASSERT_GT(expenseCol, 0);
  ASSERT_GT(inventoryCol, 0);
  std::vector<Integer> leftOut;
  String shownExpense;
  double shownFifo = 0;
  bool noted = false;
  for (Long r = 8; r <= window.reports.LastUsedRow(); ++r) {
    const String first = window.reports.TextRC(r, 1);
    noted = noted || (first.rfind("Pool", 0) == 0 && first.find("the close liquidates") != String::npos);
    if (window.reports.TextRC(r, 2) == kTotalsLabel) {
      shownExpense = window.reports.TextRC(r, expenseCol);
      shownFifo = window.reports.NumberRC(r, 3);
    }
    const Integer pool = SummaryRowPool(first);
    if (pool <= formed || shownExpense.size() > 0) continue;
    leftOut.push_back(pool);
    EXPECT_EQ(Trim(window.reports.TextRC(r, 2)), Trim(g.PoolName(pool)));
    EXPECT_EQ(window.reports.NumberRC(r, 3), 0) << pool;
    EXPECT_EQ(window.reports.NumberRC(r, inventoryCol), 0) << pool;
    EXPECT_LT(window.reports.NumberRC(r, expenseCol), 0) << pool;  // the reserve released
  }
  ASSERT_FALSE(leftOut.empty());
  EXPECT_TRUE(noted);
  ASSERT_FALSE(shownExpense.empty());
  EXPECT_NEAR(shownFifo, sheetTotal, 1.5);

  // The inputs file saved: a line of FIFO 0 at the index 1 for each left-out pool.
  const auto saved = test_support::FolderSnapshot(folder);
  ASSERT_TRUE(ReadCompanySetup().ok);
  IndexesAsWritten written;
  ASSERT_TRUE(ReadLifoInputsFile(&written).ok);
  for (const Integer p : leftOut) {
    SCOPED_TRACE("pool " + std::to_string(p));
    ASSERT_EQ(written.count(p), 1u);
    EXPECT_EQ(written[p], 1);
    EXPECT_EQ(g.InputFifo(p), 0);
    // A retail pool keeps its LIFO cost complement, which the close stores with the period.
    if (g.RetailOrCost == RetailMethod) {
      EXPECT_GT(g.InputLifoCostComplement(p), 0);
    }
  }

  // Report 18 projects the period from the same file: the same expense.
  {
    g.PrintDataPath = 0;
    WorkbookGrid book;
    const Report18BuildResult built = BuildReport18Workbook(book);
    ASSERT_TRUE(built.completed) << built.failure;
    ASSERT_TRUE(built.projected);
    book.SetSheet(1);
    Long col = 0;
    for (Long c = 3; c <= book.MaxCol() && col == 0; ++c)
      for (Long r = 1; r < built.rows.at(0).totalsRow && col == 0; ++r)
        if (Trim(book.TextRC(r, c)) == "EXPENSE") col = c;
    ASSERT_GT(col, 0);
    EXPECT_EQ(Format(book.NumberRC(built.rows.at(0).totalsRow, col), "#,##0"), shownExpense);
  }

  // What a close booked: Report 23S's expense and the sheet's FIFO, the pools the run left out
  // liquidated, and no question about pools without a line on the way.
  const auto expectBookedAsShown = [&](const char* road) {
    SCOPED_TRACE(road);
    for (const String& title : answers.titles) EXPECT_NE(title, "POOLS MISSING FROM LIFO INPUTS FILE");
    const Booked booked = BookedByTheClose(next);
    EXPECT_EQ(Format(booked.expense, "#,##0"), shownExpense);
    EXPECT_NEAR(booked.fifo, sheetTotal, 1.5);
    for (const Integer p : leftOut) EXPECT_EQ(booked.inventory.at(p), 0) << p;
  };

  // The main menu's Close.
  answers.titles.clear();
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.QuietMode = 1;
  ClosePeriod();
  g.QuietMode = 0;
  ASSERT_EQ(g.ErrorFlag, 0);
  ASSERT_EQ(g.PeriodsClosed, next);
  expectBookedAsShown("main menu's Close");

  // Screen 3's Close, from the files the run saved.
  answers.titles.clear();
  ASSERT_NO_FATAL_FAILURE(CloseFromScreen3(folder, saved, [&] {
    for (const Integer p : leftOut) EXPECT_EQ(g.InputFifo(p), 0) << p;
  }));
  ASSERT_EQ(g.PeriodsClosed, next);
  expectBookedAsShown("Screen 3's Close");
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleAutomaticPoolsClose, ::testing::Values(kHarborHardware, kLakesideStores),
                         [](const auto& info) { return std::string(info.param.folder); });

// HarborHardware with its own pooling (automatic pooling off, as shipped) and pool 4's two
// lines (062, 062301) deleted from the sheet, the lines below moving up: pool 4 has layer
// history but none of the sheet's dollars. As for a pool the automatic pooling leaves out,
// Report 23S shows it in its place with a FIFO of 0 and the LIFO figures of its
// liquidation, and says so in a note; the inputs file saved gives it a line of FIFO 0 at the
// index 1; the reports window offers the close; and Report 23S's totals are what the main
// menu's Close (and Screen 3's) then books, pool by pool.
using SamplePoolWithoutLineRun = SampleCompaniesRun;

TEST_P(SamplePoolWithoutLineRun, Report23SShowsTheLiquidationTheCloseBooks) {
  const SampleCompany& company = GetParam();
  test_support::FirstButtonDialogs answers;
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  const fs::path folder = root_ / "data" / company.folder;
  test_support::EnterFolder(root_ / "prog");
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartSample(screen, company, {}, [&] {
    // 062 and 062301, pool 4's two lines.
    ASSERT_EQ(screen.grid.NumberRC(18, 2), 4);
    ASSERT_EQ(screen.grid.NumberRC(18, 3), 143600);
    ASSERT_EQ(screen.grid.NumberRC(19, 2), 4);
    ASSERT_EQ(screen.grid.NumberRC(19, 3), 58900);
    ASSERT_EQ(screen.grid.TextRC(24, 1), "GRAND TOTAL");
    const double total = screen.grid.NumberRC(24, 3) - 143600 - 58900;
    for (Long r = 18; r <= 24; ++r)
      for (Long c = 1; c <= 3; ++c) screen.grid.SetEntryRC(r, c, r + 2 <= 24 ? screen.grid.EntryRC(r + 2, c) : "");
    ASSERT_EQ(screen.grid.TextRC(22, 1), "GRAND TOTAL");
    screen.grid.SetNumberRC(22, 3, total);
  }));
  ASSERT_EQ(g.AutoPoolNumbers(), 0);
  host_.messages.clear();
  ReportsWindow window;
  ASSERT_EQ(RunAndFollowUp(window.Openers()), RunRoute::Reports);
  for (const auto& m : host_.messages) EXPECT_NE(m.title, "NO IPIC INDEX") << m.prompt;
  ASSERT_EQ(window.load.LifoResultsShown, 1);
  EXPECT_TRUE(window.load.closeButtonsShown);  // Close and Go to Screen 3, as for any saved run
  EXPECT_TRUE(window.load.PoolsWithoutIndex.empty());

  // Report 23S: pool 4 in its place, no dollars, liquidated; the note says why.
  window.reports.SetSheet(1);
  Long expenseCol = 0, inventoryCol = 0;
  for (Long c = 3; c <= window.reports.MaxCol(); ++c) {
    if (Trim(window.reports.TextRC(7, c)) == "EXPENSE") expenseCol = c;
    if (Trim(window.reports.TextRC(7, c)) == "INVENTORY") inventoryCol = c;
  }
  ASSERT_GT(expenseCol, 0);
  ASSERT_GT(inventoryCol, 0);
  std::vector<Integer> pools;
  String note;
  for (Long r = 8; r <= window.reports.LastUsedRow(); ++r) {
    const String first = window.reports.TextRC(r, 1);
    if (first.rfind("Pool 4 ", 0) == 0) note = first;
    const Integer pool = SummaryRowPool(first);
    if (pool <= 0 || window.reports.TextRC(r, 2) == kTotalsLabel) continue;
    pools.push_back(pool);
    if (pool != 4) continue;
    EXPECT_EQ(Trim(window.reports.TextRC(r, 2)), Trim(g.PoolName(4)));
    EXPECT_EQ(window.reports.NumberRC(r, 3), 0);
    EXPECT_EQ(window.reports.NumberRC(r, inventoryCol), 0);
    EXPECT_LT(window.reports.NumberRC(r, expenseCol), 0);  // the reserve released
  }
  EXPECT_EQ(pools, (std::vector<Integer>{1, 2, 3, 4, 5}));
  EXPECT_EQ(note, "Pool 4 has layer history but no line with FIFO dollars on the data sheet: it holds no inventory "
                  "at 12/31/2016 (FIFO 0) and the close liquidates it.");

  // The inputs file saved and current: pool 4 at FIFO 0 and the index 1.
  const auto saved = test_support::FolderSnapshot(folder);
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(BaseName(g.CurrentInputsFile), "IPICDataInput2016.prn");
  IndexesAsWritten written;
  ASSERT_TRUE(ReadLifoInputsFile(&written).ok);
  ASSERT_EQ(written.count(4), 1u);
  EXPECT_EQ(written[4], 1);
  EXPECT_EQ(g.InputFifo(4), 0);

  // The main menu's Close books Report 23S's figures, pool 4's liquidation among them.
  ExpectReport23SIsWhatTheCloseBooks(window.reports, company, {"-499,488", "1,594,319", "398,981"});
  g.QuietMode = 0;
  const Booked byMenu = BookedByTheClose(g.PeriodsClosed);
  EXPECT_EQ(byMenu.inventory.at(4), 0);

  // Screen 3's Close of the same files books the same, asking about no pool without a line.
  answers.titles.clear();
  ASSERT_NO_FATAL_FAILURE(CloseFromScreen3(folder, saved));
  const Integer next = g.PeriodsClosed;
  for (const String& title : answers.titles) EXPECT_NE(title, "POOLS MISSING FROM LIFO INPUTS FILE");
  const Booked byScreen3 = BookedByTheClose(next);
  EXPECT_EQ(Format(byScreen3.expense, "#,##0"), Format(byMenu.expense, "#,##0"));
  EXPECT_EQ(byScreen3.inventory, byMenu.inventory);
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SamplePoolWithoutLineRun, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

// HarborHardware with automatic pooling on and every FIFO cell of the sheet a presence mark
// "x": no line has dollars, so the run has no pool. It asks nothing about keeping pools,
// writes no company file (no inputs file, setup, IPIC settings or reports workbook: the
// folder byte for byte), says that no line has FIFO dollars, and the company's next run of
// its own workbook goes through as before.
using SampleMarksOnlyRun = SampleCompaniesRun;

TEST_P(SampleMarksOnlyRun, SavesNothingSaysWhyAndTheNextRunWorks) {
  const SampleCompany& company = GetParam();
  test_support::FirstButtonDialogs answers;
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  const fs::path folder = root_ / "data" / company.folder;
  test_support::EnterFolder(root_ / "prog");
  std::map<String, std::string> filesBefore;
  {
    SampleScreen screen;
    ASSERT_NO_FATAL_FAILURE(StartSample(screen, company, [] { g.AutoPoolNumbers() = 1; }, [&] {
      ASSERT_EQ(screen.grid.TextRC(24, 1), "GRAND TOTAL");
      for (Long r = 8; r <= 22; ++r) screen.grid.SetEntryRC(r, 3, "x");
      screen.grid.SetEntryRC(24, 3, "");
    }));
    filesBefore = test_support::FolderSnapshot(folder);
    host_.messages.clear();
    host_.answerTo = {{kSavePoolingTitle, vbYes}};
    ReportsWindow window;
    (void)RunAndFollowUp(window.Openers());
    std::vector<std::string> titles;
    for (const auto& m : host_.messages) titles.push_back(m.title);
    EXPECT_EQ(titles, std::vector<std::string>{kNoPoolTitle});
    ASSERT_FALSE(host_.messages.empty());
    EXPECT_EQ(host_.messages[0].prompt.rfind("No line of the data sheet has FIFO dollars", 0), 0u)
        << host_.messages[0].prompt;
    EXPECT_NE(host_.messages[0].prompt.find("Nothing of this run was saved"), String::npos);
    EXPECT_TRUE(window.load.savedPath.empty());
    // Nothing to close or hand over to Screen 3: those would take inputs of no run of these.
    EXPECT_FALSE(window.load.closeButtonsShown);
  }
  // Whatever the run's settings in memory, the folder is as it was.
  EXPECT_EQ(test_support::FolderSnapshot(folder), filesBefore);

  // The company's next run of its own workbook, from its files.
  ReopenSampleCopy(folder);
  SampleScreen next;
  ASSERT_NO_FATAL_FAILURE(StartSample(next, company));
  host_.messages.clear();
  ReportsWindow window;
  EXPECT_EQ(RunAndFollowUp(window.Openers()), RunRoute::Reports);
  for (const auto& m : host_.messages) EXPECT_NE(m.title, "INCONSISTENT POOL NUMBERS!") << m.prompt;
  for (const String& title : answers.titles) EXPECT_NE(title, "INCONSISTENT POOL NUMBERS!");
  EXPECT_FALSE(window.load.savedPath.empty());
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleMarksOnlyRun, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleAutomaticPoolsRun, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

INSTANTIATE_TEST_SUITE_P(SampleIpic, SamplePoolWithoutIndexRun, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

// The run with the layer history unreadable (bhist.dat a folder, or a pipe): it stops before
// it starts with one message naming the file and why, the Start goes back to the IPIC menu,
// and every file of the company is as it was.
struct UnreadableHistory {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* why;  // what the message says of the file
};

class SampleUnreadableHistoryRun : public IpicDriverTest, public ::testing::WithParamInterface<UnreadableHistory> {
 protected:
  void SetUp() override {
    IpicDriverTest::SetUp();
    OpenSampleCopy(root_, kHarborHardware.folder);
  }
};

TEST_P(SampleUnreadableHistoryRun, SavesNothingAndSaysWhyOnce) {
  test_support::FirstButtonDialogs answers;
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  const fs::path folder = root_ / "data" / kHarborHardware.folder;
  const fs::path before = test_support::EnterFolder(root_ / "prog");
  fs::remove(folder / "bhist.dat");
  GetParam().make(folder / "bhist.dat");
  const auto kind = fs::symlink_status(folder / "bhist.dat").type();

  std::vector<String> fileMessages;
  test_support::CaptureFileMessages(fileMessages);
  // The data input workbook loaded (its load records it in the IPIC settings) and the Start
  // up to the run; from there on nothing is written.
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartSample(screen, kHarborHardware));
  const auto filesBefore = test_support::FolderSnapshot(folder);
  std::vector<std::string> opened;
  EXPECT_EQ(RunAndFollowUp(NotingOpened(opened)), RunRoute::IpicMenu);
  test_support::ReleaseFileMessages();

  EXPECT_EQ(opened, std::vector<std::string>{"menu"});
  EXPECT_TRUE(host_.messages.empty()) << host_.messages.front().title << ": " << host_.messages.front().prompt;
  ASSERT_EQ(fileMessages.size(), 1u);
  const String& told = fileMessages[0];
  EXPECT_EQ(told.rfind("LAYER HISTORY NOT READ: The layer history of pools 1, 2, 3, 4 and 5 could not be read:", 0), 0u) << told;
  EXPECT_NE(told.find((folder / "bhist.dat").string()), String::npos) << told;
  EXPECT_NE(told.find((folder / "bhist.dat").string() + GetParam().why), String::npos) << told;
  EXPECT_NE(told.find("nothing was saved"), String::npos) << told;
  EXPECT_EQ(test_support::FolderSnapshot(folder), filesBefore);
  EXPECT_EQ(fs::symlink_status(folder / "bhist.dat").type(), kind);
  fs::current_path(before);
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleUnreadableHistoryRun,
                         ::testing::Values(UnreadableHistory{"Folder", [](const fs::path& p) { fs::create_directory(p); },
                                                             " is a folder, not a file, so it is not read"},
                                           UnreadableHistory{"Pipe",
                                                             [](const fs::path& p) {
                                                               ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
                                                             },
                                                             " is not a regular file, so it is not read"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pools whose base period is closed but whose history the file never held are told as the
// main menu and the IPIC menu tell them (FindHistoryGaps): their history is still to be
// entered. The run stops before it starts with that one message, never calling the file
// damaged, and every company file stays as it was. Pool 6 added in the setup with its base
// period closed; and an empty bhist.dat, which holds no pool's records yet.
using SampleHistoryToEnterRun = SampleCompaniesRun;

TEST_P(SampleHistoryToEnterRun, AHistoryStillToBeEnteredStopsTheRunSayingSo) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::vector<Integer> toEnter;
  };
  const Case cases[] = {
      {"pool 6 added",
       [](const fs::path&) {
         g.PoolCount = 6;
         g.PoolName(6) = "FASTENERS";
         g.PoolBasePeriod(6) = g.PeriodsClosed;
         ASSERT_TRUE(WriteCompanySetup().ok);
       },
       {6}},
      {"empty history file",
       [](const fs::path& folder) { std::ofstream(folder / "bhist.dat", std::ios::binary | std::ios::trunc); },
       {1, 2, 3, 4, 5}},
  };
  const fs::path folder = root_ / "data" / GetParam().folder;
  test_support::FirstButtonDialogs answers;
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  test_support::EnterFolder(root_ / "prog");
  const auto shipped = test_support::FolderSnapshot(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::RestoreFolder(folder, shipped);
    ReopenSampleCopy(folder);
    ASSERT_TRUE(ReadCompanySetup().ok);
    ASSERT_NO_FATAL_FAILURE(c.make(folder));
    // What the main menu and the IPIC menu find and say.
    ASSERT_TRUE(ReadCompanySetup().ok);
    const HistoryGaps gaps = FindHistoryGaps();
    EXPECT_EQ(gaps.toEnter, c.toEnter);
    EXPECT_TRUE(gaps.cut.empty());
    const String menusSay = HistoryToEnterText(gaps.toEnter);
    // The IPIC button's warning says that its Yes leads to no calculation.
    {
      ForgetIncompletePoolCheck();
      ScriptedDialogs warned;
      warned.ExpectMsgBox("INCOMPLETE POOL LAYERS HISTORY",
                          TextMatch::Contains("the IPIC calculation is not run until the layers history of this pool "
                                              "is entered or the pool deleted."),
                          vbYes, vbYesNo + vbDefaultButton2);
      EXPECT_TRUE(WarnIncompletePoolHistory());
      EXPECT_EQ(warned.Remaining(), 0u);
    }

    SampleScreen screen;
    ASSERT_NO_FATAL_FAILURE(StartSample(screen, GetParam()));
    const auto filesBefore = test_support::FolderSnapshot(folder);
    std::vector<String> fileMessages;
    test_support::CaptureFileMessages(fileMessages);
    host_.messages.clear();
    std::vector<std::string> opened;
    EXPECT_EQ(RunAndFollowUp(NotingOpened(opened)), RunRoute::IpicMenu);
    test_support::ReleaseFileMessages();
    EXPECT_EQ(opened, std::vector<std::string>{"menu"});
    EXPECT_TRUE(fileMessages.empty()) << fileMessages.front();
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].title, kHistoryToEnterTitle);
    const String& told = host_.messages[0].prompt;
    EXPECT_EQ(told.rfind(menusSay, 0), 0u) << told;
    EXPECT_NE(told.find("The IPIC calculation was not run, and nothing was saved"), String::npos) << told;
    EXPECT_EQ(told.find("damaged"), String::npos) << told;
    EXPECT_EQ(test_support::FolderSnapshot(folder), filesBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleHistoryToEnterRun, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

// A reports workbook the reports window saves ("IPICRpts122016.xlp"): the one file its load
// writes, on its own after the run's change.
bool ReportsWorkbook(const String& name) { return name.rfind("IPICRpts", 0) == 0; }

// The run's files (the period's inputs file, with the indexes of the cumulative index block
// the samples ship with, at the 80% factor, and the setup naming it) are one change of the
// company, which the reports window's load after the run leaves as it is: the run and the
// load killed before any change they make on disk leave the folder, once read again, as
// before the run or as after a whole one, never with an inputs file lacking the block's
// indexes.
using SampleRunKilled = SampleCompaniesRun;

TEST_P(SampleRunKilled, RunFilesAreOneChangeKilledAtAnyStep) {
  const SampleCompany& company = GetParam();
  const fs::path folder = root_ / "data" / company.folder;
  SampleScreen screen;
  // The Start before the run records the data file in the IPIC settings: done once first,
  // so that the folder before the change is the one the run starts from.
  const auto prepare = [&] {
    ReopenSampleCopy(folder);
    // At 80% the block's indexes differ from the run's own.
    ASSERT_NO_FATAL_FAILURE(StartSample(screen, company, [] { g.InflationFactorPercent() = "80"; }));
  };
  {
    test_support::FirstButtonDialogs answers;
    const tw::test_support::ScopedDialogsAndFolder restore(&answers);
    prepare();
  }
  const auto summary = test_support::ExpectChangeSurvivesKills(
      folder, prepare,
      [] {
        RunIpicCalculation();
        EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
        ReportsWindow window;
        EXPECT_TRUE(window.load.Run()) << window.load.failure;
        EXPECT_EQ(window.load.IndexBlockShown, 1);
      },
      {}, ReportsWorkbook);
  EXPECT_GT(summary.endedBefore, 0);
  EXPECT_GT(summary.endedAfter, 0);
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleRunKilled, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

// The samples run with the cumulative index option they ship with, at the 80% factor (at
// 100% column 10 is the run's own index): the inputs file the run saves holds, for every
// pool, column 10 of the block Report 23S shows (and, for the dual index company, column 10
// of Report 23S-I as its layer pricing index), and the reports window's load changes no
// company file: it writes its reports workbook only. The LIFO figures Report 23S shows from
// those indexes are the ones the close of the period then books.
using SampleIndexBlockRun = SampleCompaniesRun;

TEST_P(SampleIndexBlockRun, RunSavesTheBlocksIndexesAndTheWindowWritesNoCompanyFile) {
  const SampleCompany& company = GetParam();
  test_support::FirstButtonDialogs answers;
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(StartSample(screen, company, [] {
    ASSERT_NE(g.Multiply80PercentCumulative(), 0);
    g.InflationFactorPercent() = "80";
  }));
  RunIpicCalculation();
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  const fs::path folder = root_ / "data" / company.folder;
  const auto companyFiles = [&folder] {
    auto files = test_support::FolderSnapshot(folder);
    std::erase_if(files, [](const auto& file) { return ReportsWorkbook(file.first); });
    return files;
  };
  const auto afterRun = companyFiles();

  ReportsWindow window;
  std::vector<String> changed;
  SetFileChangeHook([&changed](const char*, const String& path) { changed.push_back(path); });
  const bool shown = window.load.Run();
  SetFileChangeHook(nullptr);
  ASSERT_TRUE(shown) << window.load.failure;
  ASSERT_EQ(window.load.IndexBlockShown, 1);
  ASSERT_FALSE(window.load.savedPath.empty());
  for (const String& path : changed) EXPECT_TRUE(ReportsWorkbook(fs::path(path).filename().string())) << path;
  EXPECT_EQ(companyFiles(), afterRun);

  g.ResizePoolInputArrays(g.PoolCount);
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  const bool dual = g.LayerPricingMethod > 4;
  for (const Long sheet : {kSheet23S, kSheet23SI}) {
    if (sheet == kSheet23SI && !dual) continue;
    SCOPED_TRACE(sheet == kSheet23S ? "Report 23S" : "Report 23S-I");
    window.reports.SetSheet(sheet);
    int pools = 0;
    bool replaced = false;  // some pool's column 10 differs from the run's own index (column 9)
    for (Long r = 8; r <= window.reports.LastUsedRow(); ++r) {
      const Integer pool = SummaryRowPool(window.reports.TextRC(r, 1));
      if (pool <= 0) continue;
      SCOPED_TRACE("pool " + std::to_string(pool));
      ++pools;
      const double shownIndex = window.reports.NumberRC(r, 10);
      EXPECT_GT(shownIndex, 0.5);
      EXPECT_NEAR(sheet == kSheet23S ? g.InputCurrentIndex(pool) : g.InputLayerPricingIndex(pool), shownIndex, 5e-7);
      replaced = replaced || std::fabs(shownIndex - window.reports.NumberRC(r, 9)) > 5e-7;
    }
    EXPECT_EQ(pools, company.pools);
    EXPECT_TRUE(replaced);
  }
  // The LIFO figures of the block's indexes are the ones the close then books.
  ExpectReport23SIsWhatTheCloseBooks(window.reports, company, company.bookedTotalsAt80);
}

// A pool added for the period under way (pool 6, FASTENERS, its base period the run's)
// takes row 22's 1215 ($47,600) from pool 5. Its row of Report 23S's index block shows as
// its prior cumulative index the cumulative index its base period is booked with, as the
// history reads back after the close, and as the cumulative and current index used those
// its base period is booked with (1), as Screen 3 and Report 18 show them; the totals row
// averages them as Screen 3 does (FifoWeightedIndex of the inputs), and the inputs file the
// run saves holds that index for the pool. The rates the run found for the pool's categories
// stay in the calculated columns. Pools 1 to 4, which the new pool does not touch, show what
// a run without it shows. At the factor the sample ships with (100%, the block's used
// columns alone) and at 80% (the whole block).
using SampleNewPoolIndexBlockRun = SampleCompaniesRun;

TEST_P(SampleNewPoolIndexBlockRun, ANewPoolsPriorCumulativeIndexIsTheBaseIndexTheCloseBooks) {
  struct Case {
    const char* factor;  // "" as shipped
    Long priorColumn;    // the prior cumulative index used
    Long usedColumn;     // the current index used
    // the new pool's row, the prior cumulative index aside: the base period takes the FIFO
    // whole at base, at the indexes it is booked with
    std::vector<String> row;
  };
  const Case cases[] = {
      // pool, name, current year cost, cumulative index before and of the period, current
      // year index, LIFO expense, inventory, reserve
      {"", 4, 6, {"6", "FASTENERS", "47,600", "", "1.000000", "1.000000", "0", "47,600", "0", "", "", "", ""}},
      // pool, name, current year cost, cumulative indexes (4) to (7), current indexes (8)
      // to (10), LIFO expense, inventory, reserve
      {"80", 5, 10,
       {"6", "FASTENERS", "47,600", "", "", "", "1.000000", "1.020922", "1.016738", "1.000000", "0", "47,600", "0"}},
  };
  const SampleCompany& company = GetParam();
  test_support::FirstButtonDialogs answers;
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  test_support::EnterFolder(root_ / "prog");
  const fs::path folder = root_ / "data" / company.folder;
  const auto shipped = test_support::FolderSnapshot(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.factor != 0 ? std::string(c.factor) + "%" : std::string("as shipped"));
    std::map<Integer, std::vector<String>> rows[2];  // Report 23S's pool rows as shown: without, with pool 6
    for (const bool newPool : {false, true}) {
      SCOPED_TRACE(newPool ? "pool 6 new" : "without pool 6");
      test_support::RestoreFolder(folder, shipped);
      ReopenSampleCopy(folder);
      if (newPool) {
        ASSERT_TRUE(ReadCompanySetup().ok);
        g.PoolCount = 6;
        g.PoolName(6) = "FASTENERS";
        g.PoolBasePeriod(6) = g.PeriodsClosed + 1;
        ASSERT_TRUE(WriteCompanySetup().ok);
      }
      SampleScreen screen;
      ASSERT_NO_FATAL_FAILURE(StartSample(
          screen, company, [&] { if (*c.factor != 0) g.InflationFactorPercent() = c.factor; },
          [&] {
            ASSERT_EQ(screen.grid.TextRC(22, 1), "1215");
            if (newPool) screen.grid.SetTextRC(22, 2, "6");
          }));
      RunIpicCalculation();
      ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
      ASSERT_EQ(g.IpicPeriod, g.PeriodsClosed + 1);
      ReportsWindow window;
      ASSERT_TRUE(window.load.Run()) << window.load.failure;
      ASSERT_EQ(window.load.IndexBlockShown, 1);
      window.reports.SetSheet(kSheet23S);
      EXPECT_EQ(Trim(window.reports.TextRC(7, c.priorColumn)), g.PeriodName(g.PeriodsClosed));
      FifoWeightedIndex asScreen3;  // the average index of the inputs, as Screen 3 shows it
      for (Integer p = 1; p <= g.PoolCount; ++p) asScreen3.Add(g.InputFifo(p), g.InputCurrentIndex(p));
      if (newPool) {
        EXPECT_EQ(g.InputCurrentIndex(6), 1);
        IndexesAsWritten written;
        ASSERT_TRUE(ReadLifoInputsFile(&written).ok);
        EXPECT_EQ(written[6], 1);  // the inputs file saved holds the index the close books
      }
      bool totals = false;
      for (Long r = 8; r <= window.reports.LastUsedRow(); ++r) {
        if (window.reports.TextRC(r, 2) == kTotalsLabel) {
          totals = true;
          EXPECT_EQ(window.reports.TextRC(r, c.usedColumn), Format(asScreen3.Average(), "0.000000"));
        }
        const Integer pool = SummaryRowPool(window.reports.TextRC(r, 1));
        if (pool <= 0) continue;
        std::vector<String>& cells = rows[newPool][pool];
        for (Long col = 1; col <= 13; ++col) cells.push_back(window.reports.TextRC(r, col));
      }
      EXPECT_TRUE(totals);
    }
    for (Integer p = 1; p <= 4; ++p) EXPECT_EQ(rows[1][p], rows[0][p]) << "pool " << p;
    ASSERT_EQ(rows[1].count(6), 1u);
    const std::vector<String>& added = rows[1][6];
    for (Long col = 1; col <= 13; ++col) {
      if (col == c.priorColumn) continue;
      EXPECT_EQ(added[col - 1], c.row[col - 1]) << "column " << col;
    }
    // The close books the new pool's base period; its cumulative index is what the row shows.
    const Integer next = g.PeriodsClosed + 1;
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
    ASSERT_EQ(g.PeriodsClosed, next);
    g.CurrentPool = 6;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_GT(g.CumulativeIndex(next), 0);
    EXPECT_EQ(added[c.priorColumn - 1], Format(g.CumulativeIndex(next), "0.000000"));
    EXPECT_DOUBLE_EQ(g.LifoInventory(next), 47600);
  }
}

// A category list of the index folder with a line the calculation cannot read: on
// HarborHardware's sheet (row 17 coded 10610112) the PPI list's discontinued entry of
// 10610112 dated "12/31/10000", which runs past the date's columns; on LakesideStores's the
// CPI list's row 103 with a date among its recoding's rows. The Start stops naming the list's
// file by its full path (a company folder may hold a list of that name too) and its line before it writes any code of the list's revisions into the sheet (row 17
// keeps 10610112, never "000 106101"), and the sheet keeps its codes.
using SampleDamagedListStart = SampleCompaniesRun;

TEST_P(SampleDamagedListStart, TheStartStopsNamingTheLineAndKeepsTheSheet) {
  const SampleCompany& company = GetParam();
  const bool ppi = String(company.indexKind) == "PPI";
  const fs::path list = root_ / "prog/bls" / (ppi ? "catname.ppi" : "catname.cpi");
  const std::string shipped = ppi ? "10610112     7/2014  106101" : "103 SAF11    0 2 104+114+134+139+154+162 Food at home";
  const std::string damaged =
      ppi ? "10610112     12/31/10000 106101" : "103 SAF11    0 2 104+1D3112/2009+154+162 Food at home";
  const char* fault = ppi ? " dates a revision \"12/31/10000\", which runs past the date's columns 14 to 20"
                          : " holds the recoding \"104+1D3112/2009+154+162\", which is no rows joined by \"+\"";
  std::string bytes = ReadFileBytes(list.string());
  const std::size_t at = bytes.find("\r\n" + shipped + "\r\n");
  ASSERT_NE(at, std::string::npos);
  const long line = std::count(bytes.begin(), bytes.begin() + static_cast<long>(at) + 2, '\n') + 1;
  bytes.replace(at + 2, shipped.size(), damaged);
  test_support::WriteTextFile(list, bytes);
  const tw::test_support::ScopedDialogsAndFolder restore;
  test_support::EnterFolder(root_ / "prog");

  SampleScreen screen;
  ASSERT_NO_FATAL_FAILURE(LoadSample(screen, company));
  if (ppi) screen.grid.SetEntryRC(17, 1, "10610112");
  // The codes as the Start's scan leaves them (it writes HarborHardware's 62 as 062).
  std::vector<String> codes;
  for (Long r = 8; r <= 24; ++r) codes.push_back(screen.grid.TextRC(r, 1));
  if (ppi) {
    codes[10] = "062";
    codes[11] = "062301";
  }
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("IPIC CALCULATION NOT STARTED",
                       TextMatch::Contains("category list " + NormalizeSeparators(list.string()) + " is damaged: line " +
                                           std::to_string(line) + fault + ". The list was not used."),
                       vbOK, vbOKOnly);
  StartContext start;
  EXPECT_EQ(RunStartBeforeRun(screen, start), StartOutcome::Failed);
  EXPECT_EQ(dialogs.Remaining(), 0u);
  std::vector<String> after;
  for (Long r = 8; r <= 24; ++r) after.push_back(screen.grid.TextRC(r, 1));
  EXPECT_EQ(after, codes);
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleDamagedListStart, ::testing::Values(kHarborHardware, kLakesideStores),
                         [](const auto& info) { return std::string(info.param.folder); });

// LakesideStores's sheet run four times in one session. As shipped: pool 4's lines, $410,400,
// at the FIFO cost complement of its last closed period (668,453 / 1,185,200 in its history),
// a cost FIFO of 231,466, although the company's inputs file for the period
// (inputs1_31_2017.prn) states another (695,289 / 1,230,600). Then with pool 4's two lines in
// pool 3: pool 4 is liquidated, and the inputs file this run saves (the company's inputs file
// from then on) gives it a FIFO and a cost FIFO of 0, which states no complement. Then as
// shipped again: the same inputs file and the same Report 23S as the first run, whatever ran
// in between. Then, after the company setup was saved with a pool 5 added for the period under
// way and read again (as the Company Setup screen does), as shipped again: the run works out
// every pool from its own sheet and the company's files, whatever the runs before left in
// memory; its inputs file and Report 23S are those of the same sheet run on the same files in
// a session of its own.
using SampleRunsOfOneSession = SampleCompaniesRun;

struct RunOfASheet {
  std::string inputsFile;                   // the inputs file saved, byte for byte
  std::vector<std::vector<String>> report;  // Report 23S and its inflator twin, cell by cell
};

TEST_P(SampleRunsOfOneSession, ALaterRunTakesNothingOfAnEarlierOne) {
  const SampleCompany& company = GetParam();
  test_support::FirstButtonDialogs answers;
  const tw::test_support::ScopedDialogsAndFolder restore(&answers);
  test_support::EnterFolder(root_ / "prog");
  const fs::path folder = root_ / "data" / company.folder;
  const ScopedFixedClock clock(Now());  // one date on every run's reports
  const auto run = [&](bool poolFourInPoolThree) {
    RunOfASheet ran;
    SampleScreen screen;
    StartSample(screen, company, {}, [&] {
      if (!poolFourInPoolThree) return;
      for (const Long r : {17, 18}) {
        ASSERT_EQ(screen.grid.NumberRC(r, 2), 4) << r;
        screen.grid.SetEntryRC(r, 2, "3");
      }
    });
    if (::testing::Test::HasFatalFailure()) return ran;
    RunIpicCalculation();
    EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    ran.inputsFile = ReadFileBytes((folder / "IPICDataInput2017.prn").string());
    for (const IpicReportTable* table : {&g.Report23STable, &g.Report23SITable})
      for (long r = 1; r <= table->UBound(1); ++r) {
        ran.report.emplace_back();
        for (long c = 1; c <= table->UBound(2); ++c) ran.report.back().push_back(table->Get(r, c));
      }
    return ran;
  };
  // The cost FIFO the inputs file gives pool 4 ("" when it has no line for it).
  const auto poolFourCostFifo = [](const std::string& inputsFile) {
    std::istringstream lines(inputsFile);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream values(line);
      std::vector<std::string> v{std::istream_iterator<std::string>(values), std::istream_iterator<std::string>()};
      if (!v.empty() && v.front() == "4") return v.back();
    }
    return std::string();
  };

  const RunOfASheet first = run(false);
  ASSERT_FALSE(first.inputsFile.empty());
  EXPECT_EQ(poolFourCostFifo(first.inputsFile), "231,466");
  const RunOfASheet second = run(true);
  EXPECT_EQ(poolFourCostFifo(second.inputsFile), "0");
  const RunOfASheet again = run(false);
  EXPECT_EQ(again.inputsFile, first.inputsFile);
  EXPECT_EQ(again.report, first.report);
  // Company Setup: pool 5 added, its base period the period under way; the setup saved and read.
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.PoolCount = 5;
  g.PoolName(5) = "HOME GOODS";
  g.PoolBasePeriod(5) = g.PeriodsClosed + 1;
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadCompanySetup().ok);
  const auto beforeThird = test_support::FolderSnapshot(folder);
  const RunOfASheet third = run(false);
  EXPECT_EQ(poolFourCostFifo(third.inputsFile), "231,466");

  // The same sheet on the same files, in a session of its own.
  test_support::RestoreFolder(folder, beforeThird);
  ReopenSampleCopy(folder);
  const RunOfASheet own = run(false);
  EXPECT_EQ(third.inputsFile, own.inputsFile);
  EXPECT_EQ(third.report, own.report);
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleRunsOfOneSession, ::testing::Values(kLakesideStores),
                         [](const auto& info) { return std::string(info.param.folder); });

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleNewPoolIndexBlockRun, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleIndexBlockRun, ::testing::Values(kHarborHardware, kLakesideStores),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace tw

