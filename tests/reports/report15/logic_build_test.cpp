// The Report 15 workbook: the shared pool history build in Report 15's configuration, and
// its five layer reserve columns.
#include <gtest/gtest.h>

#include <cmath>

#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report15/logic/report15_columns.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_sheets.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"

namespace tw {
namespace {

using histco::CompanyShape;
using histco::GrowingPool;
using histco::PoolHistory;

class Report15BuildTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetReport16StepHook(nullptr);
    ResetSharedState();
  }
  String Folder() const { return dir.path() + "/"; }
  void Write(const CompanyShape& shape) { histco::WriteCompany(Folder(), shape); }
  Report16BuildResult Build(WorkbookGrid& b) { return BuildPoolHistoryWorkbook(b, Report15BuildConfig()); }
  Report16BuildResult Build() { return Build(book); }
  testing::TempDir dir;
  WorkbookGrid book;
};

TEST_F(Report15BuildTest, PoolSheetsHeadingsAndFiveColumns) {
  struct Case {
    bool retail;
    int method;
    Long historyCols;  // before the five
    Long hidden;       // ColCumInvAtBase
    const char* col2row4;
  };
  // Layer pricing method 5 shows the current-year inflator index: one column more.
  for (const Case c : {Case{false, SingleIndex, 13, 17, " "}, Case{true, SingleIndex, 18, 22, " RETAIL  "},
                       Case{false, DualIndex, 14, 18, " "}}) {
    SCOPED_TRACE(std::string(c.retail ? "retail" : "cost") + " method " + std::to_string(c.method));
    CompanyShape shape;
    shape.retail = c.retail;
    shape.method = c.method;
    shape.periodsClosed = 4;
    shape.roundToThousands = -3;
    shape.pools = {GrowingPool("ONE", 1, 4, 1000), PoolHistory{}, GrowingPool("THREE", 2, 3, 3000)};
    Write(shape);
    g.PrintDataPath = 1;
    WorkbookGrid b;
    const Report16BuildResult r = Build(b);
    ASSERT_TRUE(r.completed) << r.failure;
    ASSERT_EQ(b.NumSheets(), 2);  // no Combined sheet
    EXPECT_EQ(b.SheetName(1), "1");
    EXPECT_EQ(b.SheetName(2), "3");
    for (Long s : {1, 2}) {
      b.SetSheet(s);
      EXPECT_EQ(b.TextRC(2, 1), kReport15Title);
      EXPECT_EQ(b.TextRC(2, 7), "Dollars balances in thousands");
      EXPECT_EQ(b.TextRC(3, 7), "Data path:" + Folder());
      EXPECT_EQ(b.TextRC(3, 2), "");
      EXPECT_EQ(b.TextRC(4, 2), c.col2row4);
      EXPECT_EQ(b.TextRC(5, 2), "FIFO");
      EXPECT_EQ(b.TextRC(6, 2), "INVENTORY ");
      EXPECT_EQ(b.MaxCol(), c.historyCols + 5);
      EXPECT_EQ(b.TextRC(6, c.historyCols + 1), "LAYER");
      EXPECT_EQ(b.TextRC(3, c.historyCols + 5), " FIFO BALANCE ");
      EXPECT_EQ(b.TextRC(4, c.historyCols + 5), " REQUIRED TO ");
      EXPECT_EQ(b.TextRC(5, c.historyCols + 5), "   ERODE ");
      EXPECT_EQ(b.TextRC(6, c.historyCols + 5), " THIS LAYER");
      EXPECT_TRUE(b.ColHiddenAt(c.hidden));
      EXPECT_FALSE(b.ColHiddenAt(c.hidden - 1));
    }
    b.SetSheet(1);
    EXPECT_EQ(b.TextRC(3, 3), "ONE");
    b.SetSheet(2);
    EXPECT_EQ(b.TextRC(3, 3), "THREE");
    EXPECT_EQ(b.TextRC(3, 1), "Pool: 3");
  }
}

TEST_F(Report15BuildTest, HeadingTextsDifferFromReportSixteenWhereTheyShould) {
  struct Case {
    Report16Column k;
    bool retail, unicap;
    const char *r4, *r5, *r6;
  };
  const Case cases[] = {
      {ColCurrentYearCost, false, false, " ", "FIFO", "INVENTORY "},
      {ColCurrentYearCost, true, false, " RETAIL  ", "FIFO", "INVENTORY "},
      {ColChangeAtBase, false, false, "  INC(DEC) ", "  AT BASE ", "  PRICES"},
      {ColLayerChange, true, false, " ", " INC(DEC) ", " AT RETAIL "},
      {ColLayerChangeAtCost, true, false, " ", "  INC(DEC)", "  AT COST"},
      {ColLifoInventory, false, false, "             ", "    LIFO     ", " INVENTORY "},
      {ColLifoInventory, false, true, "    LIFO     ", " INVENTORY ", "PLUS UNICAP"},
      {ColLifoReserve, false, false, " ", "  LIFO", "  RESERVE  "},
      {ColLifoReserve, true, true, "  LIFO", "  RESERVE  ", "BEFORE UNICAP"},
      {ColLifoExpense, false, false, " ", "  LIFO", "  EXPENSE  "},
      {ColLifoExpense, false, true, "  LIFO", "  RESERVE  ", "WITH UNICAP"},
      {ColLayerAtCost, false, false, "", " LAYER AT ", "  COST  "},
      {ColLayerAtCost, false, true, "LAYER AT ", "COST BEFORE", " UNICAP  "},
      {ColLayerWithUnicap, true, true, "    LAYER ", "  INCLUDING", "   UNICAP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.k) + (c.retail ? " retail" : " cost") + (c.unicap ? " unicap" : ""));
    Report16Variant v;
    v.retail = c.retail;
    v.unicap = c.unicap;
    const Report16Heading h = Report15HeadingOf(c.k, v);
    EXPECT_TRUE(h.row4Written);
    EXPECT_EQ(h.rows[0], c.r4);
    EXPECT_EQ(h.rows[1], c.r5);
    EXPECT_EQ(h.rows[2], c.r6);
  }
}

// A cost sheet laid out by hand: periods 1 to 4 in rows 7 to 10, the totals in row 11.
class LayerColumnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    g.PeriodsClosed = 4;
    g.PoolCount = 1;
    g.PoolBasePeriod(1) = 1;
    g.RetailOrCost = CostMethod;
    Report16ColumnMap = BuildReport16ColumnMap(Report16Variant{});
    book.SetSheetName(1, "1");
    book.SetMaxRow(11);
    book.SetMaxCol(13);
    const Long lb = MapCol(ColLayerAtBase), inf = MapCol(ColCumInflatorIndex);
    const double layers[][2] = {{200, 1.10}, {400, 1.20}, {0, 1.22}, {100, 1.25}};
    for (int i = 0; i < 4; ++i) {
      book.SetNumberRC(7 + i, lb, layers[i][0]);
      book.SetNumberRC(7 + i, inf, layers[i][1]);
    }
    book.SetNumberRC(10, 4, 1.25);   // IDX: the cumulative deflator index of the last period
    book.SetNumberRC(11, lb, 700);   // totals row: the layers at base
    book.SetNumberRC(11, inf, 1.2);  // and the ratio of the totals row
  }
  void TearDown() override { ResetSharedState(); }
  WorkbookGrid book;
};

TEST_F(LayerColumnsTest, EachLayerAtTheChosenPeriodsPrices) {
  PoolSheetDone done;
  done.sheet = 1;
  done.pool = 1;
  AddLayerReserveColumns(book, done);
  EXPECT_EQ(book.MaxCol(), 18);
  // Row 7: layer 200 at INF 1.10 with IDX 1.25.
  EXPECT_DOUBLE_EQ(book.NumberRC(7, 14), 250);
  EXPECT_NEAR(book.NumberRC(7, 15), 0.15, 1e-12);
  EXPECT_NEAR(book.NumberRC(7, 16), 30, 1e-9);
  EXPECT_DOUBLE_EQ(book.NumberRC(7, 17), 200);
  EXPECT_DOUBLE_EQ(book.NumberRC(7, 18), 250);
  // Row 8: the cumulative inventory at base is 600, its FIFO balance 750.
  EXPECT_DOUBLE_EQ(book.NumberRC(8, 17), 600);
  EXPECT_DOUBLE_EQ(book.NumberRC(8, 18), 750);
  // Row 9: a layer of exactly 0.
  EXPECT_DOUBLE_EQ(book.NumberRC(9, 14), 0);
  EXPECT_EQ(book.TextRC(9, 14), "0");
  EXPECT_EQ(book.TextRC(9, 15), "");
  EXPECT_EQ(book.TextRC(9, 16), "");
  EXPECT_DOUBLE_EQ(book.NumberRC(9, 17), 600);
  EXPECT_EQ(book.TextRC(9, 18), "");
  EXPECT_DOUBLE_EQ(book.NumberRC(10, 18), 875);
  // Totals row: the FIFO value of all layers and the reserve on all of them only, each the
  // exact sum of the layers' figures (30 + 20 + 0, not 700 x (1.25 - 1.20)); they add up as
  // printed, so no note under the table.
  EXPECT_DOUBLE_EQ(book.NumberRC(11, 14), 875);
  EXPECT_NEAR(book.NumberRC(11, 16), 50, 1e-9);
  for (Long r = 12; r <= book.MaxRow(); ++r) EXPECT_NE(book.TextRC(r, 1), kRoundedFiguresNote) << r;
  for (Long c : {15, 17, 18}) EXPECT_EQ(book.TextRC(11, c), "") << c;
  EXPECT_TRUE(book.ColHiddenAt(17));
  // Each column at least an index's or an amount's width, and as wide as its heading needs.
  EXPECT_EQ(book.ColWidth(15), Report15ExtraWidth(ColLayerInflationDiff));
  EXPECT_GE(book.ColWidth(15), kIndexColumnWidth);
  EXPECT_EQ(book.ColWidth(14), Report15ExtraWidth(ColFifoLayer));
  EXPECT_GE(book.ColWidth(14), kAmountColumnWidth);
}

TEST_F(LayerColumnsTest, RecomputedFromTheSheetAfterItChanges) {
  PoolSheetDone done;
  done.sheet = 1;
  done.pool = 1;
  AddLayerReserveColumns(book, done);
  // A Calculate rewrote the layers and cleared the totals of every column.
  book.SetNumberRC(7, MapCol(ColLayerAtBase), 300);
  book.SetNumberRC(9, MapCol(ColLayerAtBase), 50);
  for (Long c = 6; c <= book.MaxCol(); ++c) book.SetNumberRC(11, c, 0);
  book.SetNumberRC(11, MapCol(ColLayerAtBase), 850);
  book.SetNumberRC(11, MapCol(ColCumInflatorIndex), 1.2);
  RecomputeLayerReserveColumns(book);
  EXPECT_DOUBLE_EQ(book.NumberRC(7, 14), 375);
  EXPECT_NEAR(book.NumberRC(9, 15), 0.03, 1e-12);
  EXPECT_DOUBLE_EQ(book.NumberRC(9, 17), 750);
  // Never a zero total beside new history; each total is the exact sum, rounded once by its
  // cell: 375 + 500 + 62.5 + 125 = 1,062.5 and 45 + 20 + 1.5 + 0 = 66.5; the rows as printed
  // (63 and 2) add to the totals as printed (1,063 and 67): no note.
  EXPECT_NEAR(book.NumberRC(11, 14), 1062.5, 1e-9);
  EXPECT_NEAR(book.NumberRC(11, 16), 66.5, 1e-9);
  auto notes = [&] {
    Long n = 0;
    for (Long r = 12; r <= book.MaxRow(); ++r) n += book.TextRC(r, 1) == kRoundedFiguresNote ? 1 : 0;
    return n;
  };
  EXPECT_EQ(notes(), 0);
  // A second half-unit layer: 375 + 502.5 + 62.5 + 125 = 1,065 printed under rows that show
  // 375 + 503 + 63 + 125 = 1,066: one line under the table says so, also after another pass.
  book.SetNumberRC(8, MapCol(ColLayerAtBase), 402);
  RecomputeLayerReserveColumns(book);
  EXPECT_NEAR(book.NumberRC(11, 14), 1065, 1e-9);
  EXPECT_EQ(notes(), 1);
  RecomputeLayerReserveColumns(book);
  EXPECT_EQ(notes(), 1);
}

TEST_F(Report15BuildTest, EveryBalanceMessageEndsWithTheAmount) {
  EXPECT_EQ(LayerBalanceMessage(false, 700.40, 3, false),
            "The LIFO inventory balance is higher than the sum of the LIFO layers by $700");
  EXPECT_EQ(LayerBalanceMessage(false, -700.40, 3, false),
            "The LIFO inventory balance is less than the sum of the LIFO layers by $700");
  g.RoundToThousands = -3;
  EXPECT_FALSE(LayerBalanceFails(1.5));
  EXPECT_TRUE(LayerBalanceFails(1.6));
  g.RoundToThousands = 0;
  EXPECT_FALSE(LayerBalanceFails(-5.0));
  EXPECT_TRUE(LayerBalanceFails(5.1));
}

TEST_F(Report15BuildTest, LastSheetIsAPoolSheetAndAnUnbalancedOneGetsTheShortMessage) {
  CompanyShape shape;
  shape.periodsClosed = 10;
  shape.pools = {GrowingPool("ONE", 1, 10, 1000), GrowingPool("LATE", 3, 8, 2000)};
  Write(shape);
  // Pool 2's stored LIFO inventory of the last period is 700.40 above its layers.
  g.CurrentPool = 2;
  ASSERT_TRUE(GetLapse().ok);
  g.LifoInventory(10) += 700.40;
  ASSERT_TRUE(WriteLayerHistory().ok);
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(), "The LIFO inventory balance is higher than the sum of the LIFO layers by $700",
                       vbOK, vbOKOnly);
  const Report16BuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(14, 1), "12/31/2010");  // rows 7 to 14, totals in row 15
  EXPECT_NE(book.NumberRC(15, MapCol(ColLayerAtCost)), 0);
  EXPECT_EQ(book.TextRC(16, 1), "The LIFO inventory balance is higher than the sum of the LIFO layers by $700");
  // The five columns take IDX from the last period row, not from the message or totals.
  const Long idxRow = 14;
  Double exact = 0;
  for (Long r = 7; r <= idxRow; ++r) {
    EXPECT_NEAR(book.NumberRC(r, 14), book.NumberRC(r, MapCol(ColLayerAtBase)) * book.NumberRC(idxRow, 4), 1e-6);
    exact += book.NumberRC(r, 14);
  }
  EXPECT_NEAR(book.NumberRC(15, 14), exact, 1e-6);  // the exact sum of the layers, rounded once
  EXPECT_NEAR(book.NumberRC(15, 14), book.NumberRC(15, MapCol(ColLayerAtBase)) * book.NumberRC(idxRow, 4), 1e-6);
  EXPECT_EQ(book.TextRC(16, 14), "");
}

TEST_F(Report15BuildTest, LifoInventoryWithoutUnicapCosts) {
  g.PeriodsClosed = 2;
  g.PoolCount = 1;
  g.PoolBasePeriod(1) = 1;
  g.PeriodName(1) = "P1";
  g.PeriodName(2) = "P2";
  g.RetailOrCost = CostMethod;
  g.WithUnicap = "T";
  g.ResizePeriodHistoryArrays(2);
  g.ResizeSheetArrays(1);
  g.LifoInventory(1) = 100;
  g.LifoInventory(2) = 150;
  g.UnicapLayer(1) = 10;
  g.UnicapLayer(2) = 5;
  g.GridPoolNumber = 1;
  g.CurrentPool = 1;
  Report16ColumnMap = BuildReport16ColumnMap(CurrentReport16Variant());
  FillGrid(book, Report15SheetRules());
  EXPECT_DOUBLE_EQ(book.NumberRC(8, MapCol(ColLifoInventory)), 150);
  FillGrid(book);  // Report 16 adds the UNICAP costs so far
  EXPECT_DOUBLE_EQ(book.NumberRC(8, MapCol(ColLifoInventory)), 165);
}

TEST_F(Report15BuildTest, EarlierPeriodEmptyHistoryAndNoPool) {
  CompanyShape shape;
  shape.periodsClosed = 41;
  shape.pools = {GrowingPool("ONE", 1, 41, 1000), PoolHistory{"NEW", 3, {}, {}}};
  Write(shape);
  const Report16BuildResult full = Build();
  ASSERT_TRUE(full.completed) << full.failure;
  EXPECT_FALSE(full.hideEditMenus);
  EXPECT_DOUBLE_EQ(book.PageMarginTop(), 0.65);
  // The new pool's sheet: its note in MaxRow, no figures (no FIFO layer of 0 either).
  book.SetSheet(2);
  const Long note = 41 + 8;
  EXPECT_EQ(book.MaxRow(), note);
  EXPECT_EQ(book.TextRC(note, 1),
            "Enter layers history data in appropriate columns(Refer to Online Help) & then Click on Calculate menu "
            "option to calculate all fields & then Save New Data if input is correct.");
  EXPECT_EQ(book.TextRC(7, 2), "");
  EXPECT_EQ(book.TextRC(7, 14), "");
  EXPECT_EQ(book.TextRC(7, 16), "");

  // As of period 3: rows 7 to 9, the editor's menus hidden, PeriodsClosed back at 41.
  g.Report15SelectedPeriod = 3;
  WorkbookGrid earlier;
  const Report16BuildResult r = Build(earlier);
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_TRUE(r.hideEditMenus);
  EXPECT_EQ(g.PeriodsClosed, 41);
  earlier.SetSheet(1);
  EXPECT_EQ(earlier.TextRC(9, 1), "12/31/2003");
  EXPECT_EQ(earlier.TextRC(10, 1), "");

  // No pool reportable as of period 1 but pool 1 ... and none at all without names.
  g.PoolName(1) = "";
  g.PoolName(2) = "";
  g.Report15SelectedPeriod = 0;
  WorkbookGrid none;
  const Report16BuildResult n = Build(none);
  ASSERT_TRUE(n.completed) << n.failure;
  EXPECT_EQ(none.NumSheets(), 1);
  EXPECT_EQ(none.TextRC(7, 1), kNoReportablePoolNote);
}

// A pool based in the period the report is built for has one period row (L = 7) and its
// totals in row 8: the five columns take IDX from row 7; the running sum of the layers
// at base starts and ends in row 7, so no formula gives that hidden column a format.
TEST_F(Report15BuildTest, APoolBasedInTheChosenPeriod) {
  struct Case {
    int base;
    Integer selected;
  };
  for (const Case c : {Case{3, 3}, Case{4, 0}}) {
    SCOPED_TRACE(c.base);
    CompanyShape shape;
    shape.periodsClosed = 4;
    shape.pools = {GrowingPool("ONE", 1, 4, 1000), GrowingPool("NEW LINE", c.base, 5 - c.base, 2500, 0.08, 0.1)};
    Write(shape);
    g.Report15SelectedPeriod = c.selected;
    WorkbookGrid b;
    const Report16BuildResult r = Build(b);
    ASSERT_TRUE(r.completed) << r.failure;
    ASSERT_EQ(b.NumSheets(), 2);
    b.SetSheet(2);
    EXPECT_EQ(b.SheetName(2), "2");
    EXPECT_EQ(b.TextRC(7, 1), g.PeriodName(c.base));
    EXPECT_EQ(b.TextRC(8, 1), "");  // the totals row has no label
    EXPECT_EQ(b.MaxRow(), 8);
    const Long lb = MapCol(ColLayerAtBase), inf = 7;
    const double layer = b.NumberRC(7, lb), idx = b.NumberRC(7, 4);
    ASSERT_GT(layer, 0);
    ASSERT_GT(idx, 0);
    EXPECT_DOUBLE_EQ(b.NumberRC(7, 14), layer * idx);                               // FIFO layer
    EXPECT_DOUBLE_EQ(b.NumberRC(7, 15), idx - b.NumberRC(7, inf));                  // inflation difference
    EXPECT_DOUBLE_EQ(b.NumberRC(7, 16), layer * (idx - b.NumberRC(7, inf)));        // reserve of the layer
    EXPECT_DOUBLE_EQ(b.NumberRC(7, 17), layer);                                     // cumulative, hidden
    EXPECT_EQ(b.CellStyle(7, 17).number_format, "General");
    EXPECT_TRUE(b.ColHiddenAt(17));
    EXPECT_DOUBLE_EQ(b.NumberRC(7, 18), layer * idx);                               // FIFO to erode it
    // The totals row: the FIFO value and the reserve of all layers only.
    EXPECT_DOUBLE_EQ(b.NumberRC(8, 14), b.NumberRC(8, lb) * idx);
    EXPECT_DOUBLE_EQ(b.NumberRC(8, 16), b.NumberRC(8, lb) * (idx - b.NumberRC(8, inf)));
    for (Long col : {15, 17, 18}) EXPECT_EQ(b.TextRC(8, col), "") << col;
    EXPECT_EQ(b.TextRC(9, 14), "");
    EXPECT_EQ(g.PeriodsClosed, 4);
    ResetSharedState();
  }
}

TEST_F(Report15BuildTest, FailureNamesThePoolAndRestoresTheState) {
  CompanyShape shape;
  shape.periodsClosed = 4;
  shape.pools = {GrowingPool("ONE", 1, 4, 1000), GrowingPool("TWO", 1, 4, 2000)};
  Write(shape);
  g.BuilderWriting = 0;
  g.Report15SelectedPeriod = 2;
  SetReport16StepHook([](Integer pool, const String& step) {
    if (pool == 2 && step == "filling the sheet") RaiseError(kErrDivisionByZero, "Division by zero");
  });
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Report 15", TextMatch::Contains("Report 15 stopped while building pool 2 (filling the sheet)"),
                       vbOK, vbOKOnly + vbCritical);
  const Report16BuildResult r = Build();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(g.PeriodsClosed, 4);
  EXPECT_EQ(g.BuilderWriting, 0);
}

}  // namespace
}  // namespace tw
