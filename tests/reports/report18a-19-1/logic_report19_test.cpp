// The Report 19 run over company folders written by the test fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/engine/period_close.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/report_totals.h"
#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18a-19-1/logic/report19_run.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"

namespace tw {
namespace {

using histco::CompanyShape;
using histco::PoolHistory;

class Report19RunTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClock([] { return DateSerial(2025, 3, 14) + 0.5; }); }
  void TearDown() override {
    SetClock(nullptr);
    ResetSharedState();
  }
  String Folder() const { return dir.path() + "/"; }
  // The worked example (P1 1000, P2 1210 at 1.1, P3 1080 at 1.1) and a growing second pool.
  CompanyShape Example(bool secondPool) {
    CompanyShape shape;
    shape.name = "EXAMPLE CO";
    shape.periodsClosed = 3;
    shape.pools = {PoolHistory{"SHRINKING", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}}};
    if (secondPool) shape.pools.push_back(PoolHistory{"GROWING", 1, {500, 600, 700}, {1.0, 1.1, 1.1}});
    return shape;
  }
  Report19RunResult Run(const Report19Selection& s, bool autoPrint = false) {
    const Report19Parameters p = Report19ParametersOf(s, g.PeriodsClosed, false, g.PoolCount, autoPrint, false);
    Report19Hooks hooks;
    hooks.message = [this](const String& text) { messages.push_back(text); };
    return RunReport19(book, p, hooks);
  }
  testing::TempDir dir;
  WorkbookGrid book;
  std::vector<String> messages;
};

TEST_F(Report19RunTest, WorkedExampleByYearOnePool) {
  histco::WriteCompany(Folder(), Example(false));
  Report19Selection s;
  s.pool = 1;
  s.yearOption = 1;  // all closed years
  const Report19RunResult r = Run(s);
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_EQ(book.TextRC(1, 1), "EXAMPLE CO");
  EXPECT_EQ(book.TextRC(2, 1), "BREAKDOWN OF LIFO EXPENSE COMPONENTS    REPORT 19 ");
  EXPECT_EQ(book.TextRC(3, 1), "Pool:1    SHRINKING");
  EXPECT_EQ(book.TextRC(9, 1), "YEAR");
  EXPECT_EQ(book.TextRC(8, 3), "INFLATION");
  // Cost, method 1: columns 10, 6 to 9 and 4 are gone: year, name, index, erosion,
  // expense, mark.
  EXPECT_EQ(book.MaxCol(), 7);
  struct Row {
    Long row;
    const char* year;
    double index, erosion, expense;
    const char* mark;
  };
  for (const Row& w : {Row{11, "12/31/2002", 100, 0, 100, "   "}, Row{12, "12/31/2003", 0, -1.818, -1.818, "E  "}}) {
    SCOPED_TRACE(w.year);
    EXPECT_EQ(book.TextRC(w.row, 1), w.year);
    EXPECT_NEAR(book.NumberRC(w.row, 3), w.index, 0.001);
    EXPECT_NEAR(book.NumberRC(w.row, 4), w.erosion, 0.001);
    EXPECT_NEAR(book.NumberRC(w.row, 5), w.expense, 0.001);
    EXPECT_EQ(book.TextRC(w.row, 6), w.mark);
  }
  EXPECT_EQ(Trim(book.TextRC(13, 2)), "TOTAL");
  EXPECT_EQ(book.TextRC(14, 1), "E-Layer erosion.");
  EXPECT_EQ(book.MaxRow(), 12 + 3);
  EXPECT_EQ(book.PrintRangeText(), "$A$1:$g$15");
  EXPECT_TRUE(messages.empty());
}

TEST_F(Report19RunTest, AllPoolsByPoolTotalsAndNoErosionNote) {
  histco::WriteCompany(Folder(), Example(true));
  Report19Selection s;
  s.yearOption = 1;
  s.rowsForPools = true;
  const Report19RunResult r = Run(s);
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_EQ(book.TextRC(3, 1), "YEARS:12/31/2001 THROUGH 12/31/2003");
  EXPECT_EQ(book.TextRC(9, 1), "NO.");
  EXPECT_EQ(book.TextRC(10, 1), "1");
  EXPECT_EQ(book.TextRC(10, 2), "SHRINKING");
  EXPECT_EQ(book.TextRC(11, 2), "GROWING");
  // Totals: the exact sum of the pool rows, rounded once by the cell, in every amount column.
  bool addUp = true;
  for (Long c : {3, 4, 5}) {
    EXPECT_NEAR(book.NumberRC(12, c), book.NumberRC(10, c) + book.NumberRC(11, c), 1e-9) << c;
    if (RoundedAsShown(book.NumberRC(10, c)) + RoundedAsShown(book.NumberRC(11, c)) != RoundedAsShown(book.NumberRC(12, c)))
      addUp = false;
  }
  // Several pools over several periods: no marks, no footnote; the rounded rows add to the
  // rounded totals, so no line under the table either.
  EXPECT_TRUE(addUp);
  EXPECT_EQ(book.TextRC(10, 6), "");
  EXPECT_EQ(book.TextRC(13, 1), "");
  EXPECT_EQ(book.MaxRow(), 12 + 2);
}

TEST_F(Report19RunTest, SelectionRules) {
  struct Case {
    const char* name;
    Report19Selection s;
    bool autoPrint;
    Integer first, last;
    const char* rowsFor;
  };
  auto sel = [](Integer pool, Integer option, Integer from, Integer to, bool pools) {
    Report19Selection s;
    s.pool = pool;
    s.yearOption = option;
    s.fromIndex = from;
    s.toIndex = to;
    s.rowsForPools = pools;
    return s;
  };
  // Five closed periods, no inputs file; lists run latest first.
  const std::vector<Case> cases = {
      {"last closed, all pools", sel(0, 0, 0, 0, true), false, 5, 5, ""},
      {"all closed, rows per pool", sel(0, 1, 0, 0, true), false, 1, 5, "P"},
      {"range, rows per year", sel(0, 2, 3, 1, false), false, 2, 4, "Y"},
      {"range reversed runs the From year", sel(0, 2, 1, 3, true), false, 4, 4, ""},
      {"one pool over years", sel(2, 1, 0, 0, true), false, 1, 5, "Y"},
      {"batch: all closed years by year", sel(0, 0, 0, 0, true), true, 1, 5, "Y"},
      {"batch keeps a range", sel(0, 2, 2, 0, true), true, 3, 5, "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Report19Parameters p = Report19ParametersOf(c.s, 5, false, 7, c.autoPrint, false);
    EXPECT_EQ(p.firstPeriod, c.first);
    EXPECT_EQ(p.lastPeriod, c.last);
    EXPECT_EQ(p.rowsFor, c.rowsFor);
    EXPECT_EQ(p.lastPool, c.s.pool == 0 ? 7 : c.s.pool);
  }
}

// Every printed row foots: its parts (index, inflator, erosion, the cost complements' total
// in the retail method, the UNICAP effect in a With-UNICAP run) add to the expense it shows,
// and each total is the sum of its rows; closed periods and the one under way alike.
TEST_F(Report19RunTest, EveryRowAddsToTheExpenseItShows) {
  struct Case {
    const char* name;
    bool retail, unicap;
  };
  for (const Case& c : {Case{"cost", false, false}, Case{"cost with UNICAP", false, true},
                        Case{"retail", true, false}, Case{"retail with UNICAP", true, true}}) {
    SCOPED_TRACE(c.name);
    testing::TempDir company;
    const String folder = company.path() + "/";
    CompanyShape shape = Example(true);
    shape.retail = c.retail;
    shape.unicapMode = c.unicap ? UnicapOneRate : UnicapNone;
    histco::WriteCompany(folder, shape);
    histco::WriteInputs(folder + "act.prn", {{1, 900, 1.02, 1, 0.62, 0.74}, {2, 800, 1.01, 1, 0.61, 0.76}});
    g.WithUnicap = c.unicap ? "T" : " ";
    for (Integer p = 1; p <= 2; ++p) {
      for (int k = 1; k <= 4; ++k) g.PoolUnicapRate(p, k) = 0.1;
    }
    for (const Integer pool : {Integer{1}, Integer{2}}) {
      SCOPED_TRACE(pool);
      WorkbookGrid out;
      Report19Selection s;
      s.pool = pool;
      s.yearOption = 4;  // every year, the one under way too
      const Report19Parameters p = Report19ParametersOf(s, g.PeriodsClosed, true, g.PoolCount, false, false);
      ASSERT_TRUE(RunReport19(out, p, {}).completed);
      // The columns as printed, found by their headings.
      Long expense = 0, unicap = 0, retailTotal = 0;
      for (Long col = 1; col <= out.MaxCol(); ++col) {
        if (out.TextRC(9, col) == "  EXPENSE  ") expense = col;
        if (out.TextRC(8, col) == "  UNICAP  ") unicap = col;
        if (out.TextRC(9, col) == "   TOTAL   ") retailTotal = col;
      }
      ASSERT_GT(expense, 0);
      EXPECT_EQ(unicap > 0, c.unicap);
      EXPECT_EQ(retailTotal > 0, c.retail);
      std::vector<Long> parts = {3, 4};  // index and erosion (single index: no inflator)
      if (retailTotal > 0) parts.push_back(retailTotal);
      if (unicap > 0) parts.push_back(unicap);
      std::vector<double> columnSums(static_cast<size_t>(out.MaxCol() + 1), 0);
      int rows = 0;
      double unicapSeen = 0;
      for (Long r = 10; r <= out.MaxRow(); ++r) {
        const String label = Trim(out.TextRC(r, 2));
        if (out.TextRC(r, 1).empty() && label.empty()) continue;
        if (out.CellTypeRC(r, expense) != GridCellType::kNumber) continue;
        double sum = 0;
        for (Long col : parts) sum += out.NumberRC(r, col);
        EXPECT_NEAR(sum, out.NumberRC(r, expense), 1e-6) << "row " << r << " " << out.TextRC(r, 1);
        if (label == "TOTAL") {
          for (Long col : parts) EXPECT_NEAR(out.NumberRC(r, col), columnSums[static_cast<size_t>(col)], 1e-6) << col;
          EXPECT_NEAR(out.NumberRC(r, expense), columnSums[static_cast<size_t>(expense)], 1e-6);
          continue;
        }
        ++rows;
        for (Long col : parts) columnSums[static_cast<size_t>(col)] += out.NumberRC(r, col);
        columnSums[static_cast<size_t>(expense)] += out.NumberRC(r, expense);
        if (unicap > 0) unicapSeen += std::fabs(out.NumberRC(r, unicap));
      }
      EXPECT_EQ(rows, 4);  // three closed years and the one under way
      if (c.unicap) {
        EXPECT_GT(unicapSeen, 0);  // the fixture reaches the UNICAP layers
      }
    }
  }
}

TEST_F(Report19RunTest, UnclosedPeriodWithoutInputsFile) {
  histco::WriteCompany(Folder(), Example(true));
  g.CurrentInputsFile = Folder() + "gone.prn";
  Report19Parameters p;
  p.firstPool = 1;
  p.lastPool = 2;
  p.firstPeriod = p.lastPeriod = 4;
  Report19Hooks hooks;
  hooks.message = [this](const String& text) { messages.push_back(text); };
  const Report19RunResult r = RunReport19(book, p, hooks);
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "12/31/2004 not Available for EXAMPLE CO and will not be included in totals.");
  EXPECT_EQ(book.TextRC(9, 1),
            "EXAMPLE CO  Data path:" + Folder() + "  No LIFO inputs file exists for this company yet.");
  EXPECT_EQ(book.TextRC(10, 2), "");
}

// The period under way's inputs file spelt on disk in another letter case than the company
// setup names it: Report 19's heading and the close's question name it as the disk spells it.
TEST_F(Report19RunTest, TheInputsFileIsNamedAsTheDiskSpellsIt) {
  struct Case {
    const char* setup;
    const char* disk;
  };
  for (const Case c : {Case{"inputs12_31_2004.prn", "INPUTS12_31_2004.PRN"},
                       Case{"INPUTS12_31_2004.PRN", "inputs12_31_2004.prn"}}) {
    SCOPED_TRACE(c.setup);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry);
    histco::WriteCompany(Folder(), Example(true));
    histco::WriteInputs(Folder() + c.disk, {{1, 1300, 1.14}, {2, 800, 1.02}});
    g.CurrentInputsFile = c.setup;
    ASSERT_TRUE(std::filesystem::exists(dir.path() + "/" + c.disk));
    ASSERT_FALSE(std::filesystem::exists(dir.path() + "/" + c.setup));
    EXPECT_EQ(InputsFileNameAsSpelt(c.setup), c.disk);
    Report19Parameters p;
    p.firstPool = 1;
    p.lastPool = 2;
    p.firstPeriod = p.lastPeriod = 4;
    WorkbookGrid sheet;
    ASSERT_TRUE(RunReport19(sheet, p).completed);
    EXPECT_EQ(sheet.TextRC(4, 1), String("12/31/2004 Projection Variables File Name: ") + c.disk);
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains(String("\n") + c.disk + " LIFO inputs file."), vbNo);
    ClosePeriod();
    dialogs.Verify();
    EXPECT_EQ(g.PeriodsClosed, 3);
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Report 19c over company folders: each listed company reports its own period.
class Report19cRunTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClock([] { return DateSerial(2025, 3, 14) + 0.5; }); }
  void TearDown() override {
    SetClock(nullptr);
    ResetSharedState();
  }
  String Write(const char* name, const char* company, int closed, bool retail = false, bool thousands = false) {
    const String folder = dir.path() + "/" + name + "/";
    std::filesystem::create_directories(folder);
    CompanyShape shape;
    shape.name = company;
    shape.periodsClosed = closed;
    shape.retail = retail;
    if (thousands) shape.roundToThousands = -3;
    shape.pools = {PoolHistory{"SHRINKING", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}},
                   PoolHistory{"GROWING", 1, {500, 600, 700}, {1.0, 1.1, 1.1}}};
    histco::WriteCompany(folder, shape);
    return folder;
  }
  Report19RunResult Run() {
    Report19Parameters p;
    p.firstPool = 1;
    p.lastPool = 0;  // all pools: the run finds the highest
    p.rowsFor = "P";
    Report19Hooks hooks;
    hooks.message = [this](const String& text) { messages.push_back(text); };
    hooks.status = [this](const String& text) { status = text; };
    return RunReport19(book, p, hooks);
  }
  testing::TempDir dir;
  WorkbookGrid book;
  std::vector<String> messages;
  String status;
};

TEST_F(Report19cRunTest, CompanyBlocksGrandTotalAndTheCompanyBefore) {
  const String home = Write("home", "HOME CO", 3);
  const String a = Write("a", "ALPHA CO", 3);
  const String b = Write("b", "BRAVO CO", 3);
  const String c = Write("c", "CHARLIE CO", 3);
  // A listed folder as the list stores it, ending in "\" (its line shows it with "/").
  g.ConsolCompanyPaths(0) = a.substr(0, a.size() - 1) + "\\";
  g.ConsolPeriodIndex(0) = 3;
  g.ConsolCompanyPaths(1) = b;
  g.ConsolPeriodIndex(1) = 9;  // no such period
  g.ConsolCompanyPaths(2) = c;
  g.ConsolPeriodIndex(2) = 3;
  g.ConsolSavedCompany(1) = home;
  g.ConsolSavedCompany(2) = "2";
  g.ConsolidatedReport19 = 1;
  g.DiskDriveDefault = c;  // the last listed company is loaded when the form opens
  g.PrintDataPath = 1;
  const Report19RunResult r = Run();
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "No data exists for this period for BRAVO CO and will not be included in totals.");
  book.SetSheet(1);
  EXPECT_EQ(book.SheetName(1), "Pools Detail");
  EXPECT_EQ(book.TextRC(1, 1), "CONSOLIDATED REPORT 19");
  EXPECT_EQ(book.TextRC(2, 1), "BREAKDOWN OF LIFO EXPENSE COMPONENTS    REPORT 19c ");
  EXPECT_EQ(book.TextRC(3, 1), "LIFO SUMMARY FOR 12/31/2003     ALL POOLS ");
  EXPECT_EQ(book.TextRC(10, 1), "ALPHA CO 12/31/2003  Data path:" + a);
  EXPECT_EQ(book.TextRC(13, 2), "  TOTAL");
  EXPECT_EQ(book.TextRC(14, 1), "CHARLIE CO 12/31/2003  Data path:" + c);
  EXPECT_EQ(book.TextRC(17, 2), "  TOTAL");
  EXPECT_EQ(book.TextRC(18, 2), "GRAND TOTAL");
  // Cost method 1 everywhere: year/pool, name, index, erosion, expense, mark remain.
  const Long expense = 5;
  EXPECT_NEAR(book.NumberRC(18, expense), book.NumberRC(13, expense) + book.NumberRC(17, expense), 1e-9);
  EXPECT_NEAR(book.NumberRC(11, expense), -1.818, 1e-3);  // the worked example's pool
  // A company's total is the exact sum of its rows.
  EXPECT_NEAR(book.NumberRC(13, expense), book.NumberRC(11, expense) + book.NumberRC(12, expense), 1e-9);
  EXPECT_EQ(book.PrintRangeText().substr(0, 6), "$A$1:$");
  EXPECT_EQ(book.PrintRangeText()[6], 'g');
  book.SetSheet(2);
  EXPECT_EQ(book.SheetName(2), "Company Totals Only");
  EXPECT_EQ(book.TextRC(10, 1), "ALPHA CO 12/31/2003");
  EXPECT_EQ(book.TextRC(11, 1), "CHARLIE CO 12/31/2003");
  EXPECT_EQ(book.TextRC(12, 1), "GRAND TOTAL");
  EXPECT_EQ(book.PrintRangeText()[6], 'f');
  // The company open before the consolidation is current again.
  EXPECT_EQ(g.DiskDriveDefault, home);
  EXPECT_EQ(g.WherePath, home);
  EXPECT_EQ(g.CompanyName, "HOME CO");
  EXPECT_EQ(status, "Data Path = " + home);
}

TEST_F(Report19cRunTest, ACompanyKeptInThousandsIsAddedInDollars) {
  // Two companies with the same history, ALPHA kept in thousands: its components are
  // 1,000 times CHARLIE's in dollars (the worked example's pool: -1.818 thousand is
  // -1,818 dollars), and the grand total adds dollars to dollars.
  const String home = Write("home", "HOME CO", 3);
  const String a = Write("a", "ALPHA CO", 3, false, true);
  const String c = Write("c", "CHARLIE CO", 3);
  g.ConsolCompanyPaths(0) = a;
  g.ConsolPeriodIndex(0) = 3;
  g.ConsolCompanyPaths(1) = c;
  g.ConsolPeriodIndex(1) = 3;
  g.ConsolSavedCompany(1) = home;
  g.ConsolSavedCompany(2) = "2";
  g.ConsolidatedReport19 = 1;
  g.DiskDriveDefault = c;
  const Report19RunResult r = Run();
  ASSERT_TRUE(r.completed) << r.failure;
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(4, 1), "Dollar balances in dollars (kept in thousands and shown here in dollars: ALPHA CO)");
  EXPECT_EQ(book.TextRC(10, 1), "ALPHA CO 12/31/2003");
  EXPECT_EQ(book.TextRC(14, 1), "CHARLIE CO 12/31/2003");
  const Long expense = 5;
  EXPECT_NEAR(book.NumberRC(11, expense), -1818, 1);
  EXPECT_NEAR(book.NumberRC(15, expense), -1.818, 1e-3);
  for (Long row : {11L, 12L}) EXPECT_NEAR(book.NumberRC(row, expense), 1000 * book.NumberRC(row + 4, expense), 1e-6);
  // Each total is the exact sum of the rows above it (ALPHA's in dollars), rounded once by
  // its cell; the grand total adds the exact company totals.
  for (Long total : {13L, 17L})
    EXPECT_NEAR(book.NumberRC(total, expense), book.NumberRC(total - 2, expense) + book.NumberRC(total - 1, expense),
                1e-6);
  EXPECT_NEAR(book.NumberRC(18, expense), book.NumberRC(13, expense) + book.NumberRC(17, expense), 1e-6);
}

// The number a cell shows ("1,234", "(1,234)" or "-1,234"), as a reader adds it up.
double Shown(const WorkbookGrid& book, Long sheet, Long row, Long col) {
  String text = book.DisplayText(sheet, row, col);
  bool negative = false;
  String digits;
  for (char ch : text) {
    if (ch == '-' || ch == '(') negative = true;
    if (ch >= '0' && ch <= '9') digits += ch;
  }
  const double v = digits.empty() ? 0 : std::stod(digits);
  return negative ? -v : v;
}

// The row under a sheet's table that holds `text` in column 1 (0 when none does).
Long RowWithText(const WorkbookGrid& book, const String& text) {
  for (Long row = 10; row <= book.MaxRow(); ++row) {
    if (book.TextRC(row, 1) == text) return row;
  }
  return 0;
}

// Report 19c over three companies whose totals each end in a fraction of a dollar: every
// TOTAL is the exact sum of the unrounded rows above it and the GRAND TOTAL that of the
// company totals, as the close books them (rounded once by their cells), on the detail sheet
// and on "Company Totals Only", column by column; where the rounded rows printed do not add
// to a printed total, the sheet says so in one line under its table.
TEST_F(Report19cRunTest, EveryTotalIsTheExactSumAndTheSheetSaysWhereTheRoundedRowsDoNotAddUp) {
  const String home = Write("home", "HOME CO", 3);
  const char* names[] = {"ALPHA CO", "BRAVO CO", "CHARLIE CO"};
  std::vector<String> folders;
  for (Integer k = 0; k < 3; ++k) {
    const String folder = dir.path() + "/c" + std::to_string(k) + "/";
    std::filesystem::create_directories(folder);
    CompanyShape shape;
    shape.name = names[k];
    shape.periodsClosed = 3;
    shape.pools = {PoolHistory{"SHRINKING", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}},
                   PoolHistory{"GROWING", 1, {500, 600, 700.4 + 0.3 * k}, {1.0, 1.1, 1.13}},
                   PoolHistory{"THIRD", 1, {800, 900, 1001.7}, {1.0, 1.05, 1.07}}};
    histco::WriteCompany(folder, shape);
    folders.push_back(folder);
  }
  for (Integer k = 0; k < 3; ++k) {
    g.ConsolCompanyPaths(k) = folders[static_cast<size_t>(k)];
    g.ConsolPeriodIndex(k) = 3;
  }
  g.ConsolSavedCompany(1) = home;
  g.ConsolSavedCompany(2) = "2";
  g.ConsolidatedReport19 = 1;
  g.DiskDriveDefault = g.ConsolCompanyPaths(2);
  const Report19RunResult r = Run();
  ASSERT_TRUE(r.completed) << r.failure;
  // Detail sheet: three pool rows under each company line, then its TOTAL.
  book.SetSheet(1);
  std::vector<Long> companyTotals;
  Long grand = 0;
  bool roundingShows = false;  // the unrounded figures would add to another total somewhere
  for (Long row = 10; row <= book.MaxRow(); ++row) {
    const String label = Trim(book.TextRC(row, 2));
    if (label == "TOTAL") companyTotals.push_back(row);
    if (label == "GRAND TOTAL") grand = row;
  }
  for (const String& m : messages) ADD_FAILURE() << m;
  ASSERT_EQ(companyTotals.size(), 3u);
  ASSERT_NE(grand, 0);
  bool companiesShowOff = false;  // the printed company totals do not add to the grand total
  for (Long col = 3; col <= book.MaxCol(); ++col) {
    if (book.NumberRC(companyTotals[0], col) == 0 && book.NumberRC(companyTotals[0] - 1, col) == 0) continue;
    double grandShown = 0, grandExact = 0;
    for (Long total : companyTotals) {
      double shown = 0, exact = 0;
      for (Long row = total - 3; row < total; ++row) {
        shown += Shown(book, 1, row, col);
        exact += book.NumberRC(row, col);
      }
      EXPECT_NEAR(book.NumberRC(total, col), exact, 1e-6) << "row " << total << " column " << col;
      if (Shown(book, 1, total, col) != shown) roundingShows = true;
      grandShown += Shown(book, 1, total, col);
      grandExact += book.NumberRC(total, col);
    }
    EXPECT_NEAR(book.NumberRC(grand, col), grandExact, 1e-6) << "column " << col;
    if (Shown(book, 1, grand, col) != grandShown) {
      roundingShows = true;
      companiesShowOff = true;
    }
  }
  EXPECT_TRUE(roundingShows) << "the fixture should hold figures whose rounding matters";
  // One line under the table says so, below the grand total.
  const Long note = RowWithText(book, kRoundedFiguresNote);
  EXPECT_GT(note, grand);
  // "Company Totals Only": the company lines and the GRAND TOTAL below them, as on the detail
  // sheet; its note stands where its own rows do not add up.
  book.SetSheet(2);
  ASSERT_EQ(book.TextRC(13, 1), "GRAND TOTAL");
  for (Long col = 2; col <= book.MaxCol(); ++col) {
    book.SetSheet(1);
    const double detail = book.NumberRC(grand, col + 1);
    book.SetSheet(2);
    EXPECT_DOUBLE_EQ(book.NumberRC(13, col), detail) << "column " << col;
  }
  EXPECT_EQ(RowWithText(book, kRoundedFiguresNote) != 0, companiesShowOff);
  if (companiesShowOff) {
    EXPECT_EQ(RowWithText(book, kRoundedFiguresNote), 14);
  }
}

// A listed company with closed periods but no history file is named on the detail sheet
// with why, told, and left out of the totals, instead of a block of zeros.
TEST_F(Report19cRunTest, ACompanyWithoutHistoryIsNamedAndLeftOutOfTheTotals) {
  const String home = Write("home", "HOME CO", 3);
  const String a = Write("a", "ALPHA CO", 3);
  const String b = Write("b", "BRAVO CO", 3);
  for (const char* name : {"bhist.dat", "bhist1.dat", "layerhistory.dat"}) std::filesystem::remove(b + name);
  g.ConsolCompanyPaths(0) = b;
  g.ConsolPeriodIndex(0) = 3;
  g.ConsolCompanyPaths(1) = a;
  g.ConsolPeriodIndex(1) = 3;
  g.ConsolSavedCompany(1) = home;
  g.ConsolSavedCompany(2) = "2";
  g.ConsolidatedReport19 = 1;
  const Report19RunResult r = Run();
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "No history file exists for BRAVO CO; the company is not included in totals.");
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(10, 1), "BRAVO CO 12/31/2003  No history file exists for this company.");
  EXPECT_EQ(book.TextRC(11, 1), "ALPHA CO 12/31/2003");
  EXPECT_EQ(book.TextRC(14, 2), "  TOTAL");
  EXPECT_EQ(book.TextRC(15, 2), "GRAND TOTAL");
  const Long expense = 5;
  EXPECT_NEAR(book.NumberRC(15, expense), book.NumberRC(14, expense), 1e-9);
  EXPECT_NEAR(book.NumberRC(12, expense), -1.818, 1e-3);
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(10, 1), "ALPHA CO 12/31/2003");
  EXPECT_EQ(book.TextRC(11, 1), "GRAND TOTAL");
  EXPECT_EQ(g.CompanyName, "HOME CO");
}

// A listed company whose current inputs file is refused (named in a folder outside its own that
// no longer holds it, its own folder holding a file of that name) reports nothing for the period
// under way: it is left out, named on its line and in a note under the detail sheet and told
// once, and the walk goes on. Every other company, the grand total and "Company Totals Only" are
// those of the run without it. Before, the run stopped at it with a half-built sheet.
TEST_F(Report19cRunTest, ACompanyWhoseInputsFileIsRefusedIsLeftOutAndNamedAndTheOthersAreWhole) {
  const String home = Write("home", "HOME CO", 3);
  std::vector<String> others;
  for (const char* company : {"ALPHA CO", "CHARLIE CO"}) {
    others.push_back(Write(company[0] == 'A' ? "a" : "c", company, 3));
    histco::WriteInputs(others.back() + "inputs12_31_2004.prn", {{1, 1300, 1.04}, {2, 800, 1.02}});
    ASSERT_TRUE(WriteCompanySetup().ok);
  }
  const String a = others[0], c = others[1];
  const String b = Write("b", "BRAVO CO", 3);
  histco::WriteInputs(b + "inputs12_31_2004.prn", {{1, 5000, 1.5}, {2, 5000, 1.5}});
  const String outside = dir.path() + "/outside/";
  std::filesystem::create_directories(outside);
  g.CurrentInputsFile = outside + "inputs12_31_2004.prn";  // saved there once, gone since
  ASSERT_TRUE(WriteCompanySetup().ok);

  auto run = [&](const std::vector<String>& folders) {
    ResetSharedState();
    book.Reset();
    messages.clear();
    for (size_t k = 0; k < folders.size(); ++k) {
      g.ConsolCompanyPaths(static_cast<long>(k)) = folders[k];
      g.ConsolPeriodIndex(static_cast<long>(k)) = 4;  // each company's period under way
    }
    g.ConsolSavedCompany(1) = home;
    g.ConsolSavedCompany(2) = "2";
    g.ConsolidatedReport19 = 1;
    return Run();
  };
  ASSERT_TRUE(run({a, c}).completed);
  ASSERT_TRUE(messages.empty()) << messages[0];
  // Every text and figure of both sheets of the run without BRAVO CO.
  std::vector<std::vector<std::vector<std::pair<String, double>>>> without(2);
  for (Long sheet = 1; sheet <= 2; ++sheet) {
    book.SetSheet(sheet);
    for (Long row = 10; row <= book.MaxRow(); ++row) {
      std::vector<std::pair<String, double>> cells;
      for (Long col = 1; col <= book.MaxCol(); ++col) cells.emplace_back(book.TextRC(row, col), book.NumberRC(row, col));
      without[static_cast<size_t>(sheet - 1)].push_back(cells);
    }
  }

  const Report19RunResult r = run({a, b, c});
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(messages.size(), 1u);
  const String why = "BRAVO CO is not included in totals: The LIFO inputs file " + outside +
                     "inputs12_31_2004.prn could not be read: it does not exist";
  EXPECT_EQ(messages[0].rfind(why, 0), 0u) << messages[0];
  book.SetSheet(1);
  // ALPHA's block, BRAVO's line, then CHARLIE's block and the grand total as without BRAVO.
  const auto& detail = without[0];
  const Long bravo = 14;
  EXPECT_EQ(book.TextRC(bravo, 1), "BRAVO CO 12/31/2004  Its LIFO inputs file cannot be read (see the note below).");
  size_t grand = 0;
  while (grand < detail.size() && detail[grand][1].first != "GRAND TOTAL") ++grand;
  ASSERT_EQ(grand, 8u);  // ALPHA's line, two pools and total; CHARLIE's
  for (size_t i = 0; i <= grand; ++i) {
    const Long row = 10 + static_cast<Long>(i) + (10 + static_cast<Long>(i) >= bravo ? 1 : 0);
    for (Long col = 1; col <= book.MaxCol(); ++col) {
      EXPECT_EQ(book.TextRC(row, col), detail[i][static_cast<size_t>(col - 1)].first) << row << "," << col;
      EXPECT_EQ(book.NumberRC(row, col), detail[i][static_cast<size_t>(col - 1)].second) << row << "," << col;
    }
  }
  EXPECT_EQ(book.TextRC(19, 2), "GRAND TOTAL");
  EXPECT_NE(book.NumberRC(19, 5), 0);
  // The note under the table names the company and why, in lines as wide as the sheet.
  String notes;
  for (Long row = 20; row <= book.MaxRow(); ++row) notes += book.TextRC(row, 1) + " ";
  EXPECT_NE(notes.find("BRAVO CO is not included in totals: The LIFO inputs file"), String::npos) << notes;
  EXPECT_NE(notes.find("inputs12_31_2004.prn could not be read: it does not exist"), String::npos) << notes;
  EXPECT_NE(book.PrintRangeText().find(CStr(book.MaxRow())), String::npos) << book.PrintRangeText();
  // "Company Totals Only": the two companies and the grand total, as without BRAVO CO.
  book.SetSheet(2);
  const auto& totals = without[1];
  for (size_t i = 0; i < totals.size(); ++i) {
    for (Long col = 1; col <= book.MaxCol(); ++col) {
      EXPECT_EQ(book.TextRC(10 + static_cast<Long>(i), col), totals[i][static_cast<size_t>(col - 1)].first);
      EXPECT_EQ(book.NumberRC(10 + static_cast<Long>(i), col), totals[i][static_cast<size_t>(col - 1)].second);
    }
  }
  EXPECT_EQ(book.TextRC(10, 1), "ALPHA CO 12/31/2004");
  EXPECT_EQ(book.TextRC(11, 1), "CHARLIE CO 12/31/2004");
  EXPECT_EQ(book.TextRC(12, 1), "GRAND TOTAL");
  EXPECT_EQ(g.CompanyName, "HOME CO");
}

// Every way a listed company is left out of the totals (its folder gone by the time of the run,
// its setup damaged, no data for its period, no history file, its inputs file in two spellings):
// each sheet that carries the grand total, "Pools Detail" and "Company Totals Only", names the
// company and why under its rows, within its print range, and the grand total is ALPHA CO's
// alone. Before, "Company Totals Only" said nothing of any of them, and the detail sheet nothing
// of a company whose setup was gone or that had no data for its period.
TEST_F(Report19cRunTest, EverySheetWithTheGrandTotalNamesEachCompanyItLeavesOutAndWhy) {
  const String home = Write("home", "HOME CO", 3);
  const String a = Write("a", "ALPHA CO", 3);
  struct Case {
    const char* what;
    Integer period;                            // the left-out company's period
    std::function<void(const String&)> spoil;  // its folder made so
    const char* why;                           // the words naming it and why
  };
  const Case cases[] = {
      {"its folder gone", 3, [](const String& f) { std::filesystem::remove_all(f); },
       "No company setup file exists in "},
      {"its setup damaged", 3,
       [](const String& f) {
         std::ofstream(f + "coinfow.dat", std::ios::binary | std::ios::trunc) << std::string("File named\0\0\r\n", 14);
       },
       "is not included in totals: "},
      {"no data for its period", 9, [](const String&) {},
       "No data exists for this period for BRAVO CO and will not be included in totals."},
      {"no history file", 3,
       [](const String& f) {
         for (const char* name : {"bhist.dat", "bhist1.dat", "layerhistory.dat"}) std::filesystem::remove(f + name);
       },
       "No history file exists for BRAVO CO; the company is not included in totals."},
      {"its inputs file in two spellings", 4,
       [](const String& f) { std::filesystem::copy_file(f + "inputs12_31_2004.prn", f + "INPUTS12_31_2004.PRN"); },
       "BRAVO CO is not included in totals: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const String b = Write("b", "BRAVO CO", 3);
    histco::WriteInputs(b + "inputs12_31_2004.prn", {{1, 5000, 1.5}, {2, 5000, 1.5}});
    ASSERT_TRUE(WriteCompanySetup().ok);
    c.spoil(b);
    ResetSharedState();
    book.Reset();
    messages.clear();
    g.ConsolCompanyPaths(0) = b.substr(0, b.size() - 1) + "\\";  // as the list stores a folder
    g.ConsolPeriodIndex(0) = c.period;
    g.ConsolCompanyPaths(1) = a;
    g.ConsolPeriodIndex(1) = 3;
    g.ConsolSavedCompany(1) = home;
    g.ConsolSavedCompany(2) = "2";
    g.ConsolidatedReport19 = 1;
    const Report19RunResult r = Run();
    ASSERT_TRUE(r.completed) << r.failure;
    const Long expense = 5;
    for (Long sheet = 1; sheet <= 2; ++sheet) {
      SCOPED_TRACE(sheet);
      book.SetSheet(sheet);
      Long grand = 0, alpha = 0;
      for (Long row = 10; row <= book.MaxRow(); ++row) {
        if (Trim(book.TextRC(row, sheet == 1 ? 2 : 1)) == "GRAND TOTAL") grand = row;
        if (sheet == 1 ? Trim(book.TextRC(row, 2)) == "TOTAL" : book.TextRC(row, 1).rfind("ALPHA CO", 0) == 0)
          alpha = row;
      }
      ASSERT_GT(grand, 0);
      ASSERT_GT(alpha, 0);
      EXPECT_NEAR(book.NumberRC(grand, sheet == 1 ? expense : expense - 1),
                  book.NumberRC(alpha, sheet == 1 ? expense : expense - 1), 1e-9);
      // Under the grand total: the company named and why, whole and printed.
      String notes;
      Long last = 0;
      for (Long row = grand + 1; row <= book.MaxRow(); ++row) {
        if (book.TextRC(row, 1).empty()) continue;
        notes += book.TextRC(row, 1) + " ";
        last = row;
      }
      EXPECT_NE(notes.find(c.why), String::npos) << notes;
      if (String(c.why).rfind("No company setup", 0) == 0) {
        EXPECT_NE(notes.find(c.why + b + ";"), String::npos) << notes;
      }
      const String range = book.PrintRangeText();
      EXPECT_EQ(range.substr(range.rfind('$') + 1), CStr(last)) << range;
    }
    EXPECT_EQ(g.CompanyName, "HOME CO");
  }
}

TEST_F(Report19cRunTest, UnreadableFolderIsSkippedAndTheListEndsAtSlot200) {
  const String home = Write("home", "HOME CO", 3);
  const String a = Write("a", "ALPHA CO", 3);
  // Every slot is used: the list ends at slot 200 all the same.
  for (Integer k = 0; k <= kMaxConsolCompanies; ++k) {
    g.ConsolCompanyPaths(k) = k == 0 ? a : dir.path() + "/missing" + std::to_string(k) + "/";
    g.ConsolPeriodIndex(k) = 3;
  }
  g.ConsolSavedCompany(1) = home;
  g.ConsolSavedCompany(2) = "2";
  g.ConsolidatedReport19 = 1;
  const Report19RunResult r = Run();
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(messages.size(), static_cast<size_t>(kMaxConsolCompanies));
  EXPECT_NE(messages[0].find("missing1/"), String::npos);
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(10, 1), "ALPHA CO 12/31/2003");
  EXPECT_EQ(book.TextRC(11, 1), "GRAND TOTAL");
  EXPECT_EQ(g.CompanyName, "HOME CO");
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(Report19Print, PagesTallFooterAndTitles) {
  struct Case {
    Long lastRow;
    Integer pages;
    const char* footer;
  };
  for (const Case& c : {Case{70, 1, ""}, Case{71, 2, "    Page &P of &N"}, Case{140, 3, "    Page &P of &N"}}) {
    SCOPED_TRACE(c.lastRow);
    WorkbookGrid book;
    book.SetMaxRow(c.lastRow + 2);
    book.SetMaxCol(7);
    book.SetTextRC(1, 5, "12/12/2026");
    book.SetTextRC(c.lastRow, 1, "12/31/2003");
    book.SetNumberRC(c.lastRow, 4, 5);
    Long width = 0;
    EXPECT_EQ(Report19PrintSetup(book, &width), c.pages);
    EXPECT_EQ(width, 6);  // one column beyond the title's date
    EXPECT_EQ(book.PageFooterText(), c.footer);
    EXPECT_EQ(book.RepeatTitlesText(), "a7:iv9");
    EXPECT_FALSE(book.LandscapePages());
  }
}

TEST_F(Report19RunTest, HeadingVariants) {
  struct Case {
    bool retail;
    int method;
    const char* col3row7;
    const char* col3row8;
    const char* erosionRow9;
    bool complements;
  };
  const std::vector<Case> cases = {
      {false, 1, "", "INFLATION", "  EFFECT  ", false},
      {true, 1, "", "INDEX", "(INFLATION)", true},
      {false, 2, "DEFLATOR", "INDEX", "  EFFECT  ", false},
      {true, 2, "DEFLATOR", "INDEX", "(INFLATION)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.retail) + " " + std::to_string(c.method));
    CompanyShape shape = Example(true);
    shape.retail = c.retail;
    shape.method = c.method;
    histco::WriteCompany(Folder(), shape);
    WorkbookGrid sheet;
    Report19Selection s;
    s.yearOption = 0;
    const Report19Parameters p = Report19ParametersOf(s, g.PeriodsClosed, false, g.PoolCount, false, false);
    ASSERT_TRUE(RunReport19(sheet, p).completed);
    EXPECT_EQ(sheet.TextRC(7, 3), c.col3row7);
    EXPECT_EQ(sheet.TextRC(8, 3), c.col3row8);
    // The erosion column is 5, or 4 once the inflator column went (method 1).
    EXPECT_EQ(sheet.TextRC(9, c.method > 1 ? 5 : 4), c.erosionRow9);
    EXPECT_EQ(sheet.TextRC(9, c.method > 1 ? 9 : 8) == "   TOTAL   ", c.complements);
    // A single period: "LIFO SUMMARY FOR".
    EXPECT_EQ(sheet.TextRC(3, 1), "LIFO SUMMARY FOR 12/31/2003");
  }
}

}  // namespace
}  // namespace tw
