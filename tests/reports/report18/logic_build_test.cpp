// The Report 18 workbook build over company folders written by the test fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/engine/current_period.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/strings.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/textfile.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "core/files/company_setup.h"
#include "core/files/file_result.h"
#include "reports/report16/logic/report_catalog.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18/logic/report18_columns.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/command_output.h"
#include "tests/support/history_company.h"

namespace tw {
namespace {

using histco::CompanyShape;
using histco::PoolHistory;
using histco::PoolInput;

class Report18BuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock([] { return DateSerial(2025, 3, 14) + 0.5; });
  }
  void TearDown() override {
    SetReport18StepHook(nullptr);
    SetClock(nullptr);
    ResetSharedState();
  }
  String Folder() const { return dir.path() + "/"; }
  // Three pools and three closed periods: ALPHA erodes its layer in period 3, BETA's
  // index falls (negative reserves), GAMMA starts in the unclosed period 4.
  CompanyShape Fixture(bool retail = false, int method = SingleIndex, int unicapMode = UnicapNone) {
    CompanyShape shape;
    shape.name = "FIXTURE CO";
    shape.retail = retail;
    shape.method = method;
    shape.unicapMode = unicapMode;
    shape.periodsClosed = 3;
    shape.pools = {PoolHistory{"ALPHA", 1, {1000, 1200, 1100}, {1.0, 1.05, 1.10}},
                  PoolHistory{"BETA", 1, {500, 600, 650}, {1.0, 0.95, 0.90}},
                  PoolHistory{"GAMMA", 4, {}, {}}};
    return shape;
  }
  void Write(const CompanyShape& shape, bool inputs = true) {
    histco::WriteCompany(Folder(), shape);
    if (inputs) {
      histco::WriteInputs(Folder() + "act12_04.prn",
                          {{1, 1300, 1.15, 1.02}, {2, 700, 0.92, 1.0}, {3, 300, 1.0, 1.0}});
    }
  }
  Report18BuildResult Build() {
    Report18BuildHooks hooks;
    hooks.status = [this](bool visible, const String& text) { status.emplace_back(visible, text); };
    return BuildReport18Workbook(book, hooks);
  }
  testing::TempDir dir;
  WorkbookGrid book;
  std::vector<std::pair<bool, String>> status;
};

// Heading rows 5 to 7 of a finished sheet, column by column.
std::vector<std::array<String, 3>> Headings(WorkbookGrid& book) {
  std::vector<std::array<String, 3>> out;
  for (Long c = 1; c <= book.MaxCol(); ++c) out.push_back({book.TextRC(5, c), book.TextRC(6, c), book.TextRC(7, c)});
  return out;
}

TEST_F(Report18BuildTest, SheetsHeaderBlockAndStatus) {
  CompanyShape shape = Fixture();
  shape.roundToThousands = -3;
  Write(shape);
  g.PrintDataPath = 1;
  g.ReportDateOffsetDays = 2;
  const Report18BuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(book.NumSheets(), 4);
  EXPECT_TRUE(r.projected);
  EXPECT_EQ(book.Sheet(), 2);  // the last closed period comes up first
  for (Long s = 1; s <= 4; ++s) EXPECT_EQ(book.SheetIsSelected(s), s == 2) << s;
  EXPECT_EQ(book.SheetName(1), "12-31-2004");
  EXPECT_EQ(book.SheetName(4), "12-31-2001");
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(1, 1), "FIXTURE CO");
  EXPECT_EQ(book.TextRC(2, 1), "ACTUAL YEAR-END LIFO CALCULATION SUMMARY    REPORT 18 ");
  EXPECT_EQ(book.TextRC(1, 7), GeneralDateText(DateSerial(2025, 3, 16) + 0.5));
  EXPECT_EQ(book.TextRC(3, 1), "12/31/2004 Projected balances-This year not yet closed");
  EXPECT_EQ(book.TextRC(4, 1), "Variables file used:" + Folder() + "act12_04.prn");
  EXPECT_EQ(book.TextRC(3, 5), " Data path:" + Folder());
  EXPECT_EQ(book.TextRC(4, 7), "Dollar balances rounded to thousands");
  book.SetSheet(3);
  EXPECT_EQ(book.TextRC(3, 1), "12/31/2002");  // the label keeps its slashes
  EXPECT_EQ(book.TextRC(3, 3), " Data path:" + Folder());
  EXPECT_EQ(book.TextRC(4, 5), "Dollar balances rounded to thousands");
  EXPECT_EQ(book.TextRC(4, 1), "");
  EXPECT_TRUE(book.CellStyle(5, 1).bold);
  EXPECT_EQ(book.FrozenRowCount(), 7);
  EXPECT_EQ(book.FrozenColCount(), 1);
  // The status line names the latest period and the one being built, then goes.
  ASSERT_EQ(status.size(), 5u);
  EXPECT_EQ(status[0], std::make_pair(true, String("Loading Year 12/31/2004 to 12/31/2004  ...Please Be Patient.")));
  EXPECT_EQ(status[3], std::make_pair(true, String("Loading Year 12/31/2004 to 12/31/2001  ...Please Be Patient.")));
  EXPECT_FALSE(status[4].first);
  EXPECT_EQ(g.PeriodOverride, 0);

  // Without the inputs file: the closed periods only, sheet 1 current.
  std::filesystem::remove(Folder() + "act12_04.prn");
  WorkbookGrid closedOnly;
  const Report18BuildResult c = BuildReport18Workbook(closedOnly);
  ASSERT_TRUE(c.completed);
  EXPECT_FALSE(c.projected);
  EXPECT_EQ(closedOnly.NumSheets(), 3);
  EXPECT_EQ(closedOnly.Sheet(), 1);
  EXPECT_EQ(closedOnly.SheetName(1), "12-31-2003");
}

TEST_F(Report18BuildTest, TitlesAndLongDataPath) {
  Write(Fixture());
  struct Case {
    const char* withUnicap;
    bool ratesFile;
    const char* title;
  };
  const Case cases[] = {
      {" ", false, "ACTUAL YEAR-END LIFO CALCULATION SUMMARY    REPORT 18 "},
      {" ", true, "ACTUAL YEAR-END LIFO SUMMARY EXCLUDING UNICAP COSTS  REPORT 18 "},
      {"T", true, "ACTUAL YEAR-END LIFO SUMMARY WITH UNICAP COSTS  REPORT 18 "},
  };
  for (const Case& c : cases) {
    if (c.ratesFile) AtomicWriteFile(Folder() + "UCCRATES.XLP", "x");
    g.WithUnicap = c.withUnicap;
    WorkbookGrid b;
    ASSERT_TRUE(BuildReport18Workbook(b).completed);
    b.SetSheet(2);
    EXPECT_EQ(b.TextRC(2, 1), c.title);
  }
  // A data path of 86 characters is set in 9 points, one of 85 is not.
  g.PrintDataPath = 1;
  g.WithUnicap = " ";
  for (int length : {85, 86}) {
    const String saved = g.DiskDriveDefault;
    g.DiskDriveDefault = saved + String(static_cast<size_t>(length) - saved.size() - 1, 'x') + "/";
    ASSERT_EQ(Len(g.DiskDriveDefault), length);
    WorkbookGrid b;
    BuildReport18Workbook(b);  // the history is not found there; the header is what counts
    b.SetSheet(2);
    EXPECT_EQ(b.CellStyle(3, 3).font_size == 9.0, length == 86) << length;
    g.DiskDriveDefault = saved;
  }
}

// The finished columns of every variant: rows 5 to 7, blanks included.
TEST_F(Report18BuildTest, ColumnTablesOfTheVariants) {
  using H = std::array<String, 3>;
  const String L = "12/31/2003", P = "12/31/2002";
  const H no{" ", "POOL", " NO. "}, name{"  ", "   POOL ", "   NAME "}, defl{L, "  DEFLATOR  ", "  INDEX"},
      cumDefl{"  CUMLTV ", "  DEFLATOR  ", "  INDEX"}, cumInfl{"  CUMLTV ", " INFLATOR  ", "  INDEX"},
      lifo{"         ", "  LIFO ", "INVENTORY "}, reserve{L, "   LIFO ", "  RESERVE  "},
      prior{P, "   LIFO ", "  RESERVE  "}, expense{L, "  LIFO   ", "  EXPENSE  "},
      costFifo{" COST  ", " FIFO ", " INVENTORY "}, lcc{"LIFO", "COST", "COMP."}, fcc{"FIFO", "COST", "COMP."},
      applied{"UNICAP", " COSTS  ", "APPLIED "}, rate{"UNICAP", " COSTS ", " RATE "},
      curInfl{L, "  INFLATOR  ", "  INDEX"};
  H cost{" ", "CURRENT", "YEAR COST"}, retailCost{" RETAIL", "CURRENT", "YEAR COST"};
  struct Case {
    bool retail;
    int method;
    const char* withUnicap;
    int unicapMode;
    std::vector<H> columns;  // the sheet of period 3 (with the prior reserve)
  };
  const std::vector<Case> cases = {
      {false, 1, " ", 0, {no, name, cost, defl, cumDefl, cumInfl, lifo, reserve, prior, expense}},
      {false, 4, " ", 2, {no, name, cost, defl, cumDefl, cumInfl, lifo, reserve, prior, expense}},
      {true, 2, " ", 0, {no, name, retailCost, defl, cumDefl, cumInfl, lifo, reserve, prior, expense, costFifo, lcc, fcc}},
      {true, 5, "T", 2,
       {no, name, retailCost, defl, cumDefl, curInfl, cumInfl, lifo, reserve, prior, expense, costFifo, lcc, fcc, applied,
        rate}},
      {true, 5, "T", 1,
       {no, name, retailCost, defl, cumDefl, curInfl, cumInfl, lifo, reserve, prior, expense, costFifo, lcc, fcc,
        applied}},
      {false, 5, " ", 0, {no, name, cost, defl, cumDefl, curInfl, cumInfl, lifo, reserve, prior, expense}},
      {false, 3, "T", 2, {no, name, cost, defl, cumDefl, cumInfl, lifo, reserve, prior, expense, applied, rate}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "retail " << c.retail << " method " << c.method << " unicap '" << c.withUnicap
                                    << "' mode " << c.unicapMode);
    Write(Fixture(c.retail, c.method, c.unicapMode), false);
    g.WithUnicap = c.withUnicap;
    WorkbookGrid b;
    ASSERT_TRUE(BuildReport18Workbook(b).completed);
    b.SetSheet(1);
    EXPECT_EQ(Headings(b), c.columns);
    EXPECT_EQ(b.MaxCol(), static_cast<Long>(c.columns.size()));
    // The prior reserve column is as wide as the reserve column before it.
    const auto at = std::find(c.columns.begin(), c.columns.end(), prior) - c.columns.begin() + 1;
    EXPECT_EQ(b.ColWidth(at), b.ColWidth(at - 1));
    // Period 1's sheet has no prior reserve column.
    b.SetSheet(3);
    EXPECT_EQ(b.MaxCol(), static_cast<Long>(c.columns.size()) - 1);
    std::vector<H> first = c.columns;
    first.erase(std::find(first.begin(), first.end(), prior));
    for (H& h : first) {
      if (h[0] == L) h[0] = "12/31/2001";
    }
    EXPECT_EQ(Headings(b), first);
    // The finished column list agrees with the grid.
    const Report18Variant v = CurrentReport18Variant();
    EXPECT_EQ(Report18FinishedColumns(v, true).size(), c.columns.size());
  }
}

TEST_F(Report18BuildTest, ClosedSheetsShowTheStoredHistory) {
  Write(Fixture(true), false);
  ASSERT_TRUE(Build().completed);
  for (Integer pool : {1, 2}) {
    g.CurrentPool = pool;
    ASSERT_TRUE(GetLapse().ok);
    for (Integer i = 1; i <= 3; ++i) {
      book.SetSheet(4 - i);
      const Long r = 7 + pool;
      const Long shift = i > 1 ? 1 : 0;  // the prior reserve column
      SCOPED_TRACE(::testing::Message() << "pool " << pool << " period " << i);
      EXPECT_EQ(book.TextRC(r, 1), CStr(pool));
      EXPECT_NEAR(book.NumberRC(r, 3), g.CurrentYearCost(i), 0.0005);
      EXPECT_NEAR(book.NumberRC(r, 4), g.CurrentYearIndex(i), 1e-6);
      EXPECT_NEAR(book.NumberRC(r, 5), g.CumulativeIndex(i), 1e-6);
      EXPECT_NEAR(book.NumberRC(r, 7), g.LifoInventory(i), 0.0005);
      EXPECT_NEAR(book.NumberRC(r, 8), g.LifoReserve(i), 0.0005);
      if (i > 1) {
        EXPECT_NEAR(book.NumberRC(r, 9), g.LifoReserve(i) - g.LifoExpense(i), 0.001);
      }
      EXPECT_NEAR(book.NumberRC(r, 9 + shift), g.LifoExpense(i), 0.0005);
      EXPECT_NEAR(book.NumberRC(r, 10 + shift), g.CostFifoInventory(i), 0.0005);
      EXPECT_NEAR(book.NumberRC(r, 11 + shift), g.LifoCostComplement(i), 1e-6);
      EXPECT_NEAR(book.NumberRC(r, 12 + shift), g.CostFifoInventory(i) / g.CurrentYearCost(i), 1e-9);
    }
  }
  // ALPHA erodes its layer in period 3: the inflator carries the E mark, right-aligned.
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(8, 6), "E   1.100000");
  EXPECT_EQ(book.CellStyle(8, 6).h_align, kHAlignRight);
  EXPECT_EQ(book.TextRC(9, 6), "0.900000");
}

TEST_F(Report18BuildTest, ProjectedSheetIsTheEngineResultAndANewPoolStartsAtBase) {
  Write(Fixture());
  const Report18BuildResult r = Build();
  ASSERT_TRUE(r.completed);
  book.SetSheet(1);
  // The engine on its own for period 4 of each existing pool.
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  for (Integer pool : {1, 2}) {
    g.CurrentPool = pool;
    g.CurrentFifo = g.InputFifo(pool);
    g.CurrentIndexInput = g.InputCurrentIndex(pool);
    g.CurrentInventoryAtBase = 0;
    g.PeriodOverride = 0;
    EXPECT_TRUE(ComputeCurrentPeriod().ok);
    const Long row = 7 + pool;
    EXPECT_NEAR(book.NumberRC(row, 3), g.InputFifo(pool), 0.0005);
    EXPECT_NEAR(book.NumberRC(row, 7), g.CurrentLifoInventory, 0.0005) << pool;
    EXPECT_NEAR(book.NumberRC(row, 10), g.CurrentLifoExpense, 0.0005) << pool;
    EXPECT_NEAR(book.NumberRC(row, 5), g.CurrentCumulativeIndex, 1e-6) << pool;
  }
  // GAMMA, based in the unclosed period: indexes 1, LIFO = FIFO, reserve = expense, and
  // nothing of BETA (the pool before it) in its row or in the sums.
  EXPECT_EQ(book.TextRC(10, 2), "GAMMA");
  for (Long c : {4, 5, 6}) EXPECT_EQ(book.NumberRC(10, c), 1.0) << c;
  EXPECT_EQ(book.NumberRC(10, 3), 300);
  EXPECT_EQ(book.NumberRC(10, 7), 300);
  EXPECT_EQ(book.NumberRC(10, 8), 0);
  EXPECT_EQ(book.NumberRC(10, 9), 0);   // prior reserve
  EXPECT_EQ(book.NumberRC(10, 10), 0);  // expense
  EXPECT_NEAR(book.NumberRC(11, 7), book.NumberRC(8, 7) + book.NumberRC(9, 7) + 300, 0.001);
  // Its base period is the one under way: it has no history to miss, and the sheet says
  // nothing of one (before, it said none had been entered beside the figures the close
  // stores).
  EXPECT_EQ(book.MaxRow(), r.rows[0].totalsRow);
  for (Report18RowKind kind : r.rows[0].kinds) EXPECT_NE(kind, Report18RowKind::kMissingHistory);
}

// The cash-flow of the add-back lines: two pools based before period i - 1 with reserves
// 100 and -30 (last period 80 and -10) and expenses 20 and -20.
TEST_F(Report18BuildTest, NegativeReserveAddBackLines) {
  CompanyShape shape;
  shape.periodsClosed = 3;
  shape.pools = {histco::GrowingPool("ONE", 1, 3, 1000), histco::GrowingPool("TWO", 1, 3, 500)};
  Write(shape, false);
  using F = LayerField;
  auto patch = [this](Integer pool, int period, F f, double v) { histco::PatchHistory(Folder(), pool, 1, period, f, v); };
  patch(1, 3, F::LifoReserve, 100);
  patch(1, 3, F::LifoExpense, 20);
  patch(1, 2, F::LifoReserve, 80);
  patch(2, 3, F::LifoReserve, -30);
  patch(2, 3, F::LifoExpense, -20);
  patch(2, 2, F::LifoReserve, -10);
  g.NegativeReserveAddback = 1;
  const Report18BuildResult r = Build();
  ASSERT_TRUE(r.completed);
  book.SetSheet(1);
  const Long T = r.rows[0].totalsRow;
  ASSERT_EQ(T, 10);
  EXPECT_EQ(book.TextRC(11, 1), "Add back negative LIFO Reserve effect");
  EXPECT_EQ(book.TextRC(12, 1), "Balances excluding negative LIFO Reserves");
  // Columns: 7 LIFO inventory, 8 reserve, 9 prior reserve, 10 expense.
  EXPECT_EQ(book.NumberRC(11, 7), 30);
  EXPECT_EQ(book.NumberRC(11, 8), 30);
  EXPECT_EQ(book.NumberRC(11, 10), 20);
  EXPECT_EQ(book.NumberRC(11, 9), 10);
  EXPECT_NEAR(book.NumberRC(12, 7), book.NumberRC(10, 7) - 30, 1e-6);
  EXPECT_EQ(book.NumberRC(12, 8), 100);
  EXPECT_EQ(book.NumberRC(12, 10), 20);
  EXPECT_EQ(book.NumberRC(12, 9), 80);
  // The FIFO rows 1,166 and 583 (1,166.4 and 583.2) do not add to their total 1,750: the
  // line under the table says so.
  EXPECT_EQ(book.TextRC(13, 1), kRoundedFiguresNote);
  EXPECT_EQ(book.MaxRow(), 13);

  // A negative reserve last period alone is enough; none at all gives no lines; the
  // option off gives none either.
  patch(2, 3, F::LifoReserve, 5);
  WorkbookGrid lastOnly;
  ASSERT_TRUE(BuildReport18Workbook(lastOnly).completed);
  lastOnly.SetSheet(1);
  EXPECT_EQ(lastOnly.TextRC(11, 1), "Add back negative LIFO Reserve effect");
  patch(2, 2, F::LifoReserve, 5);
  WorkbookGrid none;
  ASSERT_TRUE(BuildReport18Workbook(none).completed);
  none.SetSheet(1);
  EXPECT_EQ(none.TextRC(11, 1), kRoundedFiguresNote);
  EXPECT_EQ(none.MaxRow(), 11);
}

TEST_F(Report18BuildTest, TotalsRowRatiosAndAnEmptySheet) {
  Write(Fixture(true), false);
  const Report18BuildResult r = Build();
  ASSERT_TRUE(r.completed);
  book.SetSheet(1);  // period 3: columns 9 prior, 10 expense, 11 cost FIFO, 12 LCC, 13 FCC
  const Long T = 10;
  EXPECT_EQ(book.TextRC(T, 2), "   Totals ");
  const double cost = book.NumberRC(8, 3) + book.NumberRC(9, 3);
  EXPECT_NEAR(book.NumberRC(T, 3), cost, 1e-6);
  EXPECT_NEAR(book.NumberRC(T, 4), cost / (book.NumberRC(8, 3) / book.NumberRC(8, 4) + book.NumberRC(9, 3) / book.NumberRC(9, 4)),
              1e-5);
  EXPECT_NEAR(book.NumberRC(T, 12), 0.6, 1e-6);   // LIFO cost complement weighted by cost
  EXPECT_NEAR(book.NumberRC(T, 13), 0.75, 1e-6);  // cost FIFO / FIFO
  EXPECT_EQ(book.TextRC(T, 5), "");               // no ratio there

  // No pool listed: row 8 with the totals text and zeros, no divided values.
  for (Integer p = 1; p <= g.PoolCount; ++p) g.PoolName(p) = "  " + g.PoolName(p);  // two blanks: never listed
  WorkbookGrid b;
  ASSERT_TRUE(BuildReport18Workbook(b).completed);
  b.SetSheet(1);
  EXPECT_EQ(b.TextRC(8, 2), "   Totals ");
  EXPECT_EQ(b.TextRC(8, 1), "");
  for (Long c : {3, 7, 8, 10}) {
    EXPECT_EQ(b.CellTypeRC(8, c), GridCellType::kNumber) << c;
    EXPECT_EQ(b.NumberRC(8, c), 0) << c;
  }
  for (Long c : {4, 12, 13}) EXPECT_EQ(b.TextRC(8, c), "") << c;
}

// A pool without current-year cost in a period has no FIFO cost complement there: the cell
// says "N/A", as Report 18c's does, rather than staying blank.
TEST_F(Report18BuildTest, ZeroCostShowsNoFifoCostComplement) {
  Write(Fixture(true), false);
  histco::PatchHistory(Folder(), 2, 1, 3, LayerField::CurrentYearCost, 0);
  ASSERT_TRUE(Build().completed);
  book.SetSheet(1);  // period 3: 13 is the FIFO cost complement
  EXPECT_EQ(Trim(book.TextRC(9, 13)), "N/A");
  EXPECT_NE(book.TextRC(8, 13), "");
  EXPECT_EQ(book.TextRC(9, 3), "0");
}

// A pool liquidated in period 2 and left as it was in period 3: neither period has an index
// of its own for it (the close keeps the index before), so its index cells say N/A in both,
// as Report 18a's do, without the erosion mark.
TEST_F(Report18BuildTest, APoolLiquidatedBeforeThePeriodAndLeftUnchangedIsNotMarkedEroded) {
  CompanyShape shape = Fixture();
  shape.pools = {PoolHistory{"ALPHA", 1, {1000, 1200, 1100}, {1.0, 1.05, 1.10}},
                 PoolHistory{"GONE", 1, {1000, 0, 0}, {1.0, 1.05, 1.10}}};
  Write(shape, false);
  ASSERT_TRUE(Build().completed);
  for (const Long sheet : {2, 1}) {  // period 2: the liquidation; period 3: nothing left, nothing changed
    book.SetSheet(sheet);
    for (const Long c : {4, 5, 6}) EXPECT_EQ(book.TextRC(9, c), "       N/A") << "sheet " << sheet << " column " << c;
  }
  EXPECT_EQ(book.TextRC(8, 6), "E   1.100000");  // ALPHA still erodes
}

// Each total is the exact sum of the pools' figures, rounded once by its cell; where the
// rounded pool rows do not add to it, one line under the table says so (and only then).
TEST_F(Report18BuildTest, TheTableSaysWhereItsRoundedRowsDoNotAddToItsTotals) {
  struct Case {
    const char* what;
    std::vector<PoolHistory> pools;
    Double reserve;  // the exact total of the period-2 sheet
    bool note;
  };
  const Case cases[] = {
      {"whole figures", {PoolHistory{"A", 1, {1000, 1210}, {1.0, 1.1}}, PoolHistory{"B", 1, {1000, 1210}, {1.0, 1.1}}},
       200, false},
      // Each reserve 100.5 shows as 101; the total 301.5 shows as 302, not 303.
      {"three halves",
       {PoolHistory{"A", 1, {1005, 1210}, {1.0, 1.1}}, PoolHistory{"B", 1, {1005, 1210}, {1.0, 1.1}},
        PoolHistory{"C", 1, {1005, 1210}, {1.0, 1.1}}},
       301.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CompanyShape shape = Fixture();
    shape.periodsClosed = 2;
    shape.pools = c.pools;
    Write(shape, false);
    WorkbookGrid sheet;
    const Report18BuildResult r = BuildReport18Workbook(sheet);
    ASSERT_TRUE(r.completed) << r.failure;
    sheet.SetSheet(1);
    const Long T = r.rows[0].totalsRow;
    EXPECT_NEAR(sheet.NumberRC(T, 8), c.reserve, 1e-6);
    EXPECT_NEAR(sheet.NumberRC(T, 10), c.reserve, 1e-6);  // the expense, after the prior reserve column
    if (c.note) {
      EXPECT_EQ(sheet.TextRC(T + 1, 1), kRoundedFiguresNote);
      EXPECT_EQ(r.rows[0].KindOf(T + 1), Report18RowKind::kRoundedFigures);
      EXPECT_EQ(sheet.MaxRow(), T + 1);
    } else {
      EXPECT_EQ(sheet.MaxRow(), T);
    }
  }
}

TEST_F(Report18BuildTest, InflatorCellsByRule) {
  // A zero inflator in an eroded period, layer pricing method 4 and a zero previous
  // cumulative index.
  CompanyShape shape = Fixture(false, DualCustom);
  Write(shape, false);
  WorkbookGrid m4;
  ASSERT_TRUE(BuildReport18Workbook(m4).completed);
  m4.SetSheet(1);
  EXPECT_EQ(m4.TextRC(8, 6), "       N/A");  // eroded, method 4

  Write(Fixture(false, DualIndex), false);
  histco::PatchHistory(Folder(), 1, 1, 3, LayerField::InflatorIndex, 0, true);
  histco::PatchHistory(Folder(), 2, 1, 2, LayerField::CumulativeIndex, 0, true);
  WorkbookGrid b;
  ASSERT_TRUE(BuildReport18Workbook(b).completed);
  b.SetSheet(1);  // period 3; method 5: 6 current-year inflator, 7 cumulative inflator
  EXPECT_EQ(b.TextRC(8, 7), "       N/A");
  EXPECT_EQ(b.TextRC(8, 6), "       N/A");
  EXPECT_EQ(b.TextRC(9, 6), "");  // the previous cumulative index is 0
  b.SetSheet(3);                  // period 1, the base period: the inflator itself
  EXPECT_EQ(b.NumberRC(8, 6), 1.0);
}

TEST_F(Report18BuildTest, WithUnicapSummaryLines) {
  Write(Fixture(true, SingleIndex, UnicapOneRate), false);
  g.WithUnicap = "T";
  g.ResizePoolUnicapRate();
  for (Integer pool = 1; pool <= 3; ++pool) {
    g.PoolUnicapRate(pool, 1) = 0.05;
    g.PoolUnicapRate(pool, 2) = 0.04;
  }
  const Report18BuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  // Period 3 (rate 0, BETA grew): the rate is shown as 0 formatted.
  book.SetSheet(1);
  const Long T = r.rows[0].totalsRow;
  EXPECT_EQ(book.TextRC(T, 2), " Totals excluding UNICAP costs");
  EXPECT_EQ(book.TextRC(T + 1, 2), " Total UNICAP costs");
  EXPECT_EQ(book.TextRC(T + 2, 2), " Totals including UNICAP costs");
  // Columns: 7 LIFO inventory, 8 reserve, 9 prior, 10 expense, 11-13 retail, 14 UNICAP costs applied.
  EXPECT_NEAR(book.NumberRC(T + 1, 7), book.NumberRC(T, 14), 1e-9);
  EXPECT_GT(book.NumberRC(T + 1, 7), 0);
  EXPECT_NEAR(book.NumberRC(T + 2, 7), book.NumberRC(T, 7) + book.NumberRC(T + 1, 7), 1e-9);
  EXPECT_EQ(book.TextRC(T + 3, 2), "UNICAP costs ratio for this year: .0");
  EXPECT_EQ(book.TextRC(T + 4, 2), "12/31/2002 (last year) UNICAP costs applied");
  EXPECT_EQ(book.TextRC(T + 5, 2), "12/31/2003 Increase(decrease) in UNICAP costs applied");
  EXPECT_EQ(book.TextRC(T + 6, 2), "12/31/2003 LIFO expense(income) excluding UNICAP costs applied");
  EXPECT_EQ(book.TextRC(T + 7, 2), "12/31/2003 LIFO reserve before UNICAP costs applied");
  EXPECT_EQ(book.TextRC(T + 8, 2), "12/31/2003 LIFO inventory balance before UNICAP costs applied");
  EXPECT_NEAR(book.NumberRC(T + 7, 14), book.NumberRC(T, 8), 0.001);
  EXPECT_NEAR(book.NumberRC(T + 6, 14), book.NumberRC(T, 10), 0.001);
  EXPECT_EQ(book.MaxRow(), T + 8);
  // Period 2: rate .04; period 1: three empty rows before the reserve line.
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(r.rows[1].totalsRow + 3, 2), "UNICAP costs ratio for this year: .04");
  book.SetSheet(3);
  const Long T1 = r.rows[2].totalsRow;
  EXPECT_EQ(book.TextRC(T1 + 3, 2), "UNICAP costs ratio for this year: .05");
  for (Long k = 4; k <= 6; ++k) EXPECT_EQ(book.TextRC(T1 + k, 2), "") << k;
  EXPECT_EQ(book.TextRC(T1 + 7, 2), "12/31/2001 LIFO reserve before UNICAP costs applied");
  EXPECT_GE(book.ColWidthTwips(2), 3000);
  // Zero rate on a sheet before the last closed period: the N/A sentence.
  g.PoolUnicapRate(3, 1) = 0;
  WorkbookGrid na;
  ASSERT_TRUE(BuildReport18Workbook(na).completed);
  na.SetSheet(3);
  EXPECT_EQ(na.TextRC(T1 + 3, 2),
            "UNICAP costs ratio for this year: N/A because there are no pools with increments this year.");
}

// Rows are known by kind: a pool named "Totals Store" does not end the prior reserve.
TEST_F(Report18BuildTest, PoolNamedTotalsKeepsThePriorReserveGoing) {
  CompanyShape shape = Fixture();
  shape.pools[0].name = "Totals Store";
  Write(shape, false);
  const Report18BuildResult r = Build();
  ASSERT_TRUE(r.completed);
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(8, 2), "Totals Store");
  EXPECT_NEAR(book.NumberRC(9, 9), book.NumberRC(9, 8) - book.NumberRC(9, 10), 1e-6);
  EXPECT_NE(book.TextRC(9, 9), "");
  EXPECT_NEAR(book.NumberRC(10, 9), book.NumberRC(10, 8) - book.NumberRC(10, 10), 1e-6);
  EXPECT_EQ(r.rows[0].KindOf(8), Report18RowKind::kPool);
  EXPECT_EQ(r.rows[0].KindOf(10), Report18RowKind::kTotals);
}

TEST_F(Report18BuildTest, RememberedZoomAndNameColumn) {
  struct Case {
    bool retail;
    const char* unicap;
    Integer mode;
    Integer zoom;
  };
  for (const Case& c : {Case{true, " ", 0, 90}, Case{true, "T", 1, 80}, Case{true, "T", 2, 75}, Case{false, " ", 2, 115},
                        Case{false, "T", 1, 105}, Case{false, "T", 0, 95}}) {
    Report18Variant v;
    v.retail = c.retail;
    v.unicap = String(c.unicap) == "T";
    v.unicapMode = c.mode;
    EXPECT_EQ(Report18RememberedZoom(v, 2000), c.zoom);
  }
  Report18Variant retailPlain;
  retailPlain.retail = true;
  EXPECT_EQ(Report18RememberedZoom(retailPlain, 5000), 74);
  EXPECT_EQ(Report18RememberedZoom(retailPlain, 3000), 90);

  // A zoom of 0 left behind reads 100 on the sheets; the name column is at least 1800.
  Write(Fixture(true), false);
  g.ReportZoom = 0;
  ASSERT_TRUE(Build().completed);
  book.SetSheet(1);
  EXPECT_EQ(book.ZoomPercent(), 100);
  EXPECT_EQ(g.ReportZoom, 90);
  EXPECT_EQ(book.ColWidthTwips(2), 1800);  // twips
  // A long pool name widens the column and lowers the remembered zoom.
  CompanyShape wide = Fixture(true);
  wide.pools[1].name = "A VERY LONG POOL NAME THAT NEEDS A WIDE COLUMN";
  Write(wide, false);
  WorkbookGrid b;
  ASSERT_TRUE(BuildReport18Workbook(b).completed);
  b.SetSheet(3);
  ASSERT_GT(b.ColWidthTwips(2), 3000);
  EXPECT_EQ(g.ReportZoom, Report18RememberedZoom(retailPlain, b.ColWidthTwips(2)));
  EXPECT_LT(g.ReportZoom, 90);
}

TEST_F(Report18BuildTest, PrintSetupAndViews) {
  Write(Fixture(), false);
  g.LegalSizePaper = 1;
  ASSERT_TRUE(Build().completed);
  book.SetSheet(2);
  EXPECT_TRUE(book.LandscapePages());
  EXPECT_EQ(book.PageMarginLeft(), 0.5);
  EXPECT_EQ(book.PageMarginRight(), 0.5);
  EXPECT_EQ(book.PageMarginTop(), 1.1);
  EXPECT_EQ(book.PaperSize(), 5);
  EXPECT_EQ(book.Selection(), "C8");
  EXPECT_FALSE(book.ShowColHeading());
  EXPECT_EQ(book.CellStyle(6, 3).fill_pattern, 2);
  EXPECT_EQ(book.CellStyle(6, 3).fill_back, 0xFFFF80u);

  g.SavingAsExcel = 1;
  WorkbookGrid b;
  ASSERT_TRUE(BuildReport18Workbook(b).completed);
  g.SavingAsExcel = 0;
  EXPECT_TRUE(b.ShowColHeading());
  EXPECT_TRUE(b.ShowRowHeading());
  EXPECT_EQ(b.RowHeadingWidth(), 300);
  EXPECT_EQ(b.CellStyle(6, 3).fill_pattern, 0);
}

// A failure names the sheet, the pool and the step; the status line goes, PeriodOverride
// is 0 and the workbook is not complete.
TEST_F(Report18BuildTest, FailureIsToldAndLeavesNoCompleteWorkbook) {
  Write(Fixture());
  SetReport18StepHook([](Integer period, Integer pool, const String& step) {
    if (period == 4 && pool == 2 && step == "projecting the unclosed period") RaiseError(7, "Out of memory");
  });
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Report 18", TextMatch::Contains("the sheet 12/31/2004 (sheet 1), pool 2 (projecting the unclosed period)"),
                       vbOK);
  const Report18BuildResult r = Build();
  EXPECT_FALSE(r.completed);
  EXPECT_NE(r.failure.find("Out of memory"), String::npos);
  ASSERT_FALSE(status.empty());
  EXPECT_FALSE(status.back().first);
  EXPECT_EQ(g.PeriodOverride, 0);
}

// The screens' "report for period n" option is the user's: the build neither reads it
// (the projection is the same) nor changes it, also when the engine fails in the middle
// of projecting a pool.
TEST_F(Report18BuildTest, TheSharedReportPeriodIsNeitherUsedNorChanged) {
  Write(Fixture());
  ASSERT_TRUE(Build().completed);
  book.SetSheet(1);
  const Double alpha = book.NumberRC(8, 7), beta = book.NumberRC(9, 7);

  g.PeriodOverride = 2;
  WorkbookGrid again;
  ASSERT_TRUE(BuildReport18Workbook(again).completed);
  EXPECT_EQ(g.PeriodOverride, 2);
  again.SetSheet(1);
  EXPECT_EQ(again.NumberRC(8, 7), alpha);
  EXPECT_EQ(again.NumberRC(9, 7), beta);

  struct HookGuard {
    ~HookGuard() { engine_detail::SetCurrentPeriodHook(nullptr); }
  } guard;
  engine_detail::SetCurrentPeriodHook([](Integer pool) {
    if (pool == 2) RaiseError(6, "Overflow");
  });
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Report 18", TextMatch::Contains("pool 2 (projecting the unclosed period)"), vbOK);
  EXPECT_FALSE(Build().completed);
  EXPECT_EQ(g.PeriodOverride, 2);
}

// An inputs file that exists but cannot be read: a message, no projected sheet, the
// closed sheets built.
TEST_F(Report18BuildTest, UnreadableInputsFileLeavesOutTheProjection) {
  Write(Fixture());
  AtomicWriteFile(g.CurrentInputsFile,
                  "File named x\r\n\r\nData fields included in file:Pool number,FIFO,Current index\r\n\r\n"
                  "1 2 3 4 5 6 7 8 9 10 11 12 13\r\n");
  std::vector<String> fileMessages;
  SetFileMessageSink([&](const String& m, const String&) { fileMessages.push_back(m); });
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Report 18", TextMatch::Contains("could not be read"), vbOK);
  const Report18BuildResult r = Build();
  SetFileMessageSink(nullptr);
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_FALSE(r.projected);
  EXPECT_EQ(book.NumSheets(), 3);
  EXPECT_EQ(book.SheetName(1), "12-31-2003");
}

// A refused inputs file is told in one message box, the report's own, naming the file and why
// and what the report shows instead: the reader's message is not shown as a box of its own
// before it. The table: a file whose lines cannot be read, and a file saved outside the company
// folder that is gone from there while the company folder holds one of that name.
TEST_F(Report18BuildTest, ARefusedInputsFileIsToldInOneBox) {
  struct Case {
    const char* what;
    bool outside;
    const char* why;
  };
  const Case cases[] = {
      {"lines that cannot be read", false, " could not be read: "},
      {"outside and gone", true, " could not be read: it does not exist, and "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(Fixture());
    String named = g.CurrentInputsFile;
    if (c.outside) {
      const String outside = dir.path() + "/outside/";
      std::filesystem::create_directories(outside);
      named = outside + "act12_04.prn";  // saved there once, gone since
      g.CurrentInputsFile = named;
      ASSERT_TRUE(WriteCompanySetup().ok);
    } else {
      AtomicWriteFile(named, "File named x\r\n\r\nData fields included in file:Pool number,FIFO,Current index\r\n\r\n"
                             "1 2 3 4 5 6 7 8 9 10 11 12 13\r\n");
    }
    ScriptedDialogs dialogs;  // every box is the script's: a second one fails the test
    dialogs.ExpectMsgBox("Report 18",
                         TextMatch::Contains("The LIFO inputs file " + named + c.why),
                         vbOK, vbOKOnly + vbExclamation);
    const Report18BuildResult r = Build();
    dialogs.Verify();
    ASSERT_TRUE(r.completed) << r.failure;
    EXPECT_FALSE(r.projected);
    EXPECT_EQ(book.NumSheets(), 3);
  }
}

TEST_F(Report18BuildTest, NothingToShow) {
  CompanyShape shape = Fixture();
  shape.periodsClosed = 0;
  for (PoolHistory& p : shape.pools) p.fifo.clear(), p.index.clear();
  Write(shape, false);
  g.PeriodsClosed = 0;  // the setup reader counts at least one period
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Report 18", kReport18NoPeriods, vbOK);
  const Report18BuildResult r = Build();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.sheets, 0);
}

// The saved workbook holds numbers as numbers: the pool number, and the inflator index of
// an eroded layer, whose "E" mark is its number format's (the cell reads as on screen);
// Excel's reading (openpyxl) sees a number with that format.
TEST_F(Report18BuildTest, TheWorkbookKeepsThePoolNumbersAndMarkedIndexesAsNumbers) {
  Write(Fixture(true), false);
  ASSERT_TRUE(Build().completed);
  const String path = Folder() + "numbers.xlsx";
  WriteWorkbook(book, path);
  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, path, type);
  back.SetSheet(1);
  struct Cell {
    Long row, col;
    double number;
    const char* shown;
  } cells[] = {{8, 1, 1, "1"}, {9, 1, 2, "2"}, {8, 6, 1.1, "E   1.100000"}, {9, 6, 0.9, "0.900000"}};
  for (const Cell& c : cells) {
    SCOPED_TRACE(::testing::Message() << "R" << c.row << "C" << c.col);
    EXPECT_EQ(back.CellTypeRC(c.row, c.col), GridCellType::kNumber);
    EXPECT_DOUBLE_EQ(back.NumberRC(c.row, c.col), c.number);
    EXPECT_EQ(back.TextRC(c.row, c.col), c.shown);
  }
  if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0) return;
  const std::string out = test_support::RunCommand(
      "/usr/bin/python3 -c \"import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]; "
      "print([(ws.cell(r,c).value, ws.cell(r,c).number_format) for r,c in ((8,1),(8,6))])\" '" + path + "'");
  EXPECT_NE(out.find("(1, 'General'), (1.1, '\"E   \"0.000000')"), std::string::npos) << out;
}

// Labels that are no valid sheet names still give a sheet each, and the workbook writes
// and reads back with one sheet per period; the cells keep the labels.
TEST_F(Report18BuildTest, OddPeriodLabelsStillWriteAWorkbook) {
  Write(Fixture(), false);
  g.PeriodName(1) = "Q1:2001 [a]";
  g.PeriodName(2) = "Q1:2001 [a]";
  g.PeriodName(3) = "A very long period label over thirty-one characters? *";
  ASSERT_TRUE(Build().completed);
  ASSERT_EQ(book.NumSheets(), 3);
  EXPECT_EQ(book.SheetName(2), "Q1:2001 [a]");
  const String path = Folder() + "odd.xlsx";
  WriteWorkbook(book, path);
  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, path, type);
  ASSERT_EQ(back.NumSheets(), 3);
  EXPECT_NE(back.SheetName(2), back.SheetName(3));
  back.SetSheet(1);
  EXPECT_EQ(back.TextRC(3, 1), "A very long period label over thirty-one characters? *");
  book.SetSheet(1);
  EXPECT_EQ(back.NumberRC(8, 3), book.NumberRC(8, 3));
}

// The report catalog's row for Report 18, as the screen and the main menu use it.
TEST(Report18Catalog, RowMatchesTheScreen) {
  const ReportCatalogEntry& e = ReportCatalogFor("18");
  EXPECT_EQ(e.screen, "frmRpt18");
  EXPECT_EQ(e.mainWindowTitle, "REPORT 18 (Year Histories)");
  EXPECT_EQ(e.printJobAll, "Report18");
  EXPECT_EQ(e.printJobSelected, "");
  EXPECT_EQ(e.exportFile, "Report18.xlsx");
  EXPECT_EQ(e.saveDialogTitle, "Save Report 18 To Excel");
  EXPECT_EQ(e.saveMenuCaption, "Save Report 18 as E&xcel File");
  EXPECT_EQ(e.mainMenuButton, "Command1");
  EXPECT_EQ(e.mainMenuCaption, "Report 18-All pools, by year");
  EXPECT_EQ(e.mainMenuButtonUnicap, "Command25");
  EXPECT_EQ(e.periodSelection, "");
  EXPECT_EQ(e.autoPrintButtons, (std::vector<String>{"Command2", "Command1"}));
  EXPECT_EQ(Report18Title(false, false), "ACTUAL YEAR-END LIFO CALCULATION SUMMARY    REPORT 18 ");
}

}  // namespace
}  // namespace tw
