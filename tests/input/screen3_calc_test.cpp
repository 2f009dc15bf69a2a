// Screen 3's sheet and its calculation on the grid model: the layout, the load's rows,
// the normalised inputs, the LIFO results, the provision components and the totals.
#include <gtest/gtest.h>

#include "core/helpers/number_helpers.h"
#include "core/engine/current_period.h"
#include "core/files/layer_history.h"
#include "input/logic/screen3_fill.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_clipboard.h"
#include "input/logic/screen3_load.h"
#include "input_test_support.h"
#include "platform/grid/view/grid_view.h"
#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"

namespace tw::input_test {
namespace {

class Screen3CalcTest : public CompanyTest {
 protected:
  // Builds the sheet from the inputs in memory, as the load does after reading the file.
  Screen3LoadStatus Build() { return BuildScreen3Sheet(grid_, session_); }
  // The user types into a cell (the grid's edit and recalculation events run the pass).
  // The user types into a cell: the entry as the screen's check reads it (the cell keeps the
  // number the field's rule read), then the grid's edit and recalculation events.
  void Type(Long row, Long col, const String& text) {
    const Screen3EntryReading reading = ReadScreen3Entry(session_.layout, row, col, text);
    ASSERT_TRUE(reading.problem.empty()) << reading.problem;
    const String entry = reading.number ? GridView::EntryOfNumber(*reading.number) : text;
    ASSERT_TRUE(grid_.UserEdit(row, col, entry)) << "cell " << row << "," << col << " refused the edit";
  }
  void WireEvents() {
    grid_.Events().edited = [this] { Screen3CellsEdited(grid_, session_); };
    grid_.Events().end_recalc = [this] { CalcScreen3(grid_, session_); };
  }
  Company CostCompany(int pools) {
    Company c;
    for (int p = 1; p <= pools; ++p) c.pools.push_back({"Pool " + std::to_string(p), 1, 1000.0 * p});
    return c;
  }

  // A fresh shared state and a cost company of `pools` pools in the test's folder, the
  // inputs of pool p a FIFO of 1000 p at index 1.
  void FreshCostCompanyWithInputs(int pools) {
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    Create(CostCompany(pools));
    std::map<int, Input> in;
    for (int p = 1; p <= pools; ++p) in[p] = {1000.0 * p, 1.0};
    SetInputs(in);
  }

  ScriptedDialogs dialogs_;
  WorkbookGrid grid_;
  Screen3Session session_;
};

TEST_F(Screen3CalcTest, CostLayoutFollowsThePoolCount) {
  struct Case {
    int pools;
    Long totals, maxRow;
  };
  for (const Case& k : {Case{12, 31, 39}, Case{11, 29, 38}, Case{0, 7, 38}}) {
    SCOPED_TRACE(k.pools);
    FreshCostCompanyWithInputs(k.pools);
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    EXPECT_EQ(session.layout.T, k.totals);
    EXPECT_EQ(grid.MaxRow(), k.maxRow);
    EXPECT_EQ(grid.MaxCol(), 9);
    EXPECT_EQ(grid.TextRC(k.totals, 2), "   TOTALS OR WTD AVG");
    for (int j = 1; j <= k.pools; ++j) {
      EXPECT_EQ(grid.NumberRC(5 + 2 * j, 1), j);
      EXPECT_TRUE(grid.RowHiddenAt(6 + 2 * j));
    }
    Long r = 0, c = 0;
    grid.ReadActiveCell(r, c);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(c, 4);
    EXPECT_FALSE(session.hideLastYearColumns);
    EXPECT_FALSE(grid.ColHiddenAt(3));
    EXPECT_TRUE(grid.SheetLocked());
  }
}

// Opening Screen 3, a pass with an empty cache and the fill from the inputs file each read
// every history file once, not once per pool.
TEST_F(Screen3CalcTest, EachWholeCompanyLoopReadsTheHistoryFilesOnce) {
  FreshCostCompanyWithInputs(5);
  const std::map<std::string, long> once{{"bhist.dat", 1}};
  ResetLayerHistoryReadCounts();
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  EXPECT_EQ(LayerHistoryReadCounts(), once);
  const Double expense = grid_.NumberRC(7, 7);

  session_.history.Clear();
  ResetLayerHistoryReadCounts();
  CalcScreen3(grid_, session_);
  EXPECT_EQ(LayerHistoryReadCounts(), once);
  EXPECT_EQ(grid_.NumberRC(7, 7), expense);

  ResetLayerHistoryReadCounts();
  WorkbookGrid filled;
  FillScreen3FromInputs(filled);
  EXPECT_EQ(LayerHistoryReadCounts(), once);
  EXPECT_EQ(filled.NumberRC(7 + 2 * 4, 1), 5);
}

TEST_F(Screen3CalcTest, RetailDualIndexLayoutHidesTheLastYearColumns) {
  Company c;
  c.basis = RetailMethod;
  c.method = DualIndex;
  c.pools = {{"Hardware", 1, 1000, 0.6, 0.8}};
  Create(c);
  SetInputs({{1, {1100, 1.02, 1.01, 0.6, 0.8}}});
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  EXPECT_EQ(grid_.MaxCol(), 16);
  EXPECT_EQ(session_.layout.c0, 9);
  EXPECT_EQ(session_.layout.c, 14);
  EXPECT_EQ(session_.layout.flag, 16);
  EXPECT_TRUE(session_.hideLastYearColumns);
  for (Long col : {3, 5, 7, 9, 11}) EXPECT_TRUE(grid_.ColHiddenAt(col)) << col;
  for (Long col : {4, 6, 8, 10, 12, 13, 14, 15}) EXPECT_FALSE(grid_.ColHiddenAt(col)) << col;
  EXPECT_EQ(grid_.TextRC(4, 5), "DEFLATOR");
  EXPECT_EQ(grid_.TextRC(4, 7), "INFLATOR");
  EXPECT_EQ(grid_.TextRC(6, 3), "12/31/2008");
  EXPECT_EQ(grid_.TextRC(6, 4), "12/31/2009");
  // Input cells are open, last-year and result cells are locked.
  for (Long col : {4, 6, 8, 10, 12, 13}) EXPECT_FALSE(grid_.CellStyle(7, col).locked) << col;
  for (Long col : {1, 2, 3, 5, 7, 9, 11, 14, 15, 16}) EXPECT_TRUE(grid_.CellStyle(7, col).locked) << col;
}

TEST_F(Screen3CalcTest, ShownPoolsLeaveOutFifoPoolsAndPoolsBasedLater) {
  Company c = CostCompany(0);
  c.pools = {{"Alpha", 1, 1000}, {"~Fifo pool", 1, 2000}, {"Later", 3, 0}, {"A~B", 1, 500}, {"", 1, 0}};
  Create(c);
  SetInputs({{1, {1000, 1}}, {2, {2000, 1}}, {4, {500, 1}}});
  g.ExcludeFifoPools = 1;
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  EXPECT_EQ(session_.layout.pools, (std::vector<Integer>{1, 4}));
  EXPECT_EQ(session_.layout.T, 11);
  EXPECT_EQ(grid_.TextRC(11, 2), "   TOTALS OR WTD AVG");

  g.ExcludeFifoPools = 0;
  WorkbookGrid grid;
  Screen3Session session;
  ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
  EXPECT_EQ(session.layout.pools, (std::vector<Integer>{1, 2, 4}));
}

TEST_F(Screen3CalcTest, TwoNewPoolsAreAskedAboutOnceAndStartAtBase) {
  Company c = CostCompany(1);
  c.pools.push_back({"New one", 2, 0});
  c.pools.push_back({"New two", 2, 0});
  Create(c);
  SetInputs({{1, {1000, 1}}, {2, {500, 0}}, {3, {700, 0}}});
  dialogs_.ExpectMsgBox("NEW POOL ADDED", TextMatch::Contains("12/31/2009 is the Base Period for Pool 2."), vbYes,
                        vbYesNo);
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  for (Long row : {9, 11}) {
    EXPECT_EQ(grid_.TextRC(row, 3), "   Base");
    EXPECT_EQ(grid_.TextRC(row, 5), "   Base");
    EXPECT_EQ(grid_.NumberRC(row, 6), 1);
    EXPECT_EQ(grid_.TextRC(row, 9), " ");
  }
  // Cost method: a new pool's LIFO inventory is its FIFO, its expense 0.
  EXPECT_EQ(grid_.NumberRC(9, 8), 500);
  EXPECT_EQ(grid_.NumberRC(9, 7), 0);

  WorkbookGrid grid;
  Screen3Session session;
  dialogs_.ExpectMsgBox("NEW POOL ADDED", TextMatch::Any(), vbNo);
  EXPECT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kNewPoolDeclined);
}

TEST_F(Screen3CalcTest, APoolWithoutLayerHistoryEndsTheLoad) {
  Company c = CostCompany(1);
  c.pools.push_back({"Empty", 1, 0});
  Create(c);
  // Close 12/31/2009 so that the empty pool's history runs over two periods.
  dialogs_.ExpectMsgBox("INCOMPLETE POOL LAYERS HISTORY", TextMatch::Any(), vbYes);
  CloseWith({{1, {1100, 1.05}}});
  SetInputs({{1, {1200, 1.05}}});
  dialogs_.ExpectMsgBox("NEW POOL ADDED WITHOUT INPUT OF LAYERS HISTORY",
                        TextMatch::Exactly(
                            "Pool 2 -Empty, is a pool listed in the Pool Maintenance Screen with a base period of "
                            "12/31/2008.\r\n\r\nThis screen is for data input for all pools for the period ended "
                            "12/31/2010.\r\n\r\nData cannot be entered in this screen before the layers history for "
                            "this pool has been entered for 12/31/2008 through 12/31/2009.\r\n\r\nClick OK to return "
                            "to Main Menu and click Input/Edit Historical Data button to input layers history for "
                            "this pool or delete this pool in the Pool Maintenance Screen."),
                        vbOK, vbOKOnly);
  EXPECT_EQ(Build(), Screen3LoadStatus::kPoolWithoutHistory);
}

TEST_F(Screen3CalcTest, RetailNewPoolTakesItsWholeExpenseAsFifoCostComplementComponent) {
  Company c;
  c.basis = RetailMethod;
  c.pools = {{"Old", 1, 2000, 0.6, 0.7}, {"Brand new", 2, 0}};
  Create(c);
  SetInputs({{1, {0, 1, 1, 0.6, 0.7}}, {2, {1000, 1, 1, 0.6, 0.65}}});
  g.CostFifoConstant = 0;
  dialogs_.ExpectMsgBox("NEW POOL ADDED", TextMatch::Any(), vbYes);
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  const Screen3Layout& L = session_.layout;
  const Long r = 9;
  EXPECT_NEAR(grid_.NumberRC(r, L.c), 50, 1e-9);
  EXPECT_NEAR(grid_.NumberRC(r, L.c + 1), 600, 1e-9);
  EXPECT_NEAR(grid_.NumberRC(r + 1, L.c0 + 3), 50, 1e-9);
  EXPECT_NEAR(grid_.NumberRC(r + 1, 4), 0, 1e-9);
  EXPECT_NEAR(grid_.NumberRC(L.T, L.c0 + 4), 650, 1e-9);
  // Pool 1 is fully liquidated (FIFO 0): its component 1 is minus last year's reserve.
  EXPECT_NEAR(grid_.NumberRC(8, 4), -(1400.0 - 1200.0), 1e-6);
  EXPECT_NEAR(grid_.NumberRC(L.T + 2, L.c), 50 + grid_.NumberRC(7, L.c), 1e-6);
}

// A new retail pool given no FIFO cost complement (0 in its inputs file) shows on Screen 3
// the stand-in its base period is closed with, 0.5, and the cost FIFO and LIFO figures of
// it; closing the period from that same file books those figures. Without FIFO it shows 0.
TEST_F(Screen3CalcTest, ANewPoolsFifoCostComplementOfZeroShowsTheStandInTheCloseBooks) {
  Company c;
  c.basis = RetailMethod;
  c.pools = {{"Old", 1, 2000, 0.6, 0.7}, {"Brand new", 2, 0}, {"Empty new", 2, 0}};
  Create(c);
  WriteInputs("inputs12_31_2009.prn", {{1, {2100, 1.02, 1, 0.6, 0.7}}, {2, {1000, 1, 1, 0.6, 0}}, {3, {0, 1, 1, 0.6, 0}}});
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  dialogs_.ExpectMsgBox("NEW POOL ADDED", TextMatch::Any(), vbYes);
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  const Screen3Layout& L = session_.layout;
  const Long r = 9;  // pool 2
  EXPECT_EQ(grid_.NumberRC(r, L.c0 + 3), 0.5);
  EXPECT_NEAR(grid_.NumberRC(r, L.c0 + 4), 500, 1e-9);
  EXPECT_NEAR(grid_.NumberRC(r, L.c), 500 - 600, 1e-9);
  EXPECT_NEAR(grid_.NumberRC(r, L.c + 1), 600, 1e-9);
  EXPECT_EQ(grid_.NumberRC(11, L.c0 + 3), 0);  // pool 3, no FIFO: nothing stands in
  EXPECT_EQ(grid_.NumberRC(11, L.c0 + 4), 0);
  const Double shownExpense = grid_.NumberRC(r, L.c);
  const Double shownTotal = grid_.NumberRC(L.T, L.c);

  g.QuietMode = 1;
  ClosePeriod();
  ASSERT_EQ(g.PeriodsClosed, 2);
  Double bookedTotal = 0;
  for (Integer p = 1; p <= 3; ++p) {
    g.CurrentPool = p;
    ASSERT_TRUE(GetLapse().ok);
    bookedTotal += g.LifoExpense(2);
    if (p != 2) continue;
    EXPECT_NEAR(g.CostFifoInventory(2), 500, 1e-6);
    EXPECT_NEAR(g.LifoInventory(2), 600, 1e-6);
    EXPECT_NEAR(g.LifoExpense(2), shownExpense, 1e-6);
  }
  EXPECT_NEAR(bookedTotal, shownTotal, 1e-6);
}

// An existing retail pool given no FIFO cost complement (0 in its inputs file): on an
// increment the engine prices it at the stand-in 0.5, as the close does, and Screen 3 shows
// that complement and its cost FIFO, in the row and in the totals; on a decrement none stands
// in and the cost FIFO is 0. The close from that same file books what the screen shows.
TEST_F(Screen3CalcTest, AFifoCostComplementOfZeroShowsWhatThePoolIsPricedAt) {
  Company c;
  c.basis = RetailMethod;
  c.pools = {{"Grows", 1, 2000, 0.6, 0.7}, {"Shrinks", 1, 2000, 0.6, 0.7}};
  Create(c);
  WriteInputs("inputs12_31_2009.prn", {{1, {2101, 1.02, 1, 0.6, 0}}, {2, {1500, 1.02, 1, 0.6, 0}}});
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  const Screen3Layout& L = session_.layout;
  const Long rows[] = {7, 9};
  EXPECT_EQ(grid_.NumberRC(7, L.c0 + 3), 0.5);
  EXPECT_NEAR(grid_.NumberRC(7, L.c0 + 4), 1050.5, 1e-9);
  EXPECT_EQ(grid_.NumberRC(9, L.c0 + 3), 0);
  EXPECT_EQ(grid_.NumberRC(9, L.c0 + 4), 0);
  EXPECT_NEAR(grid_.NumberRC(L.T, L.c0 + 4), 1050.5, 1e-9);
  Double shownCostFifo[2], shownExpense[2];
  for (int k = 0; k < 2; ++k) {
    shownCostFifo[k] = grid_.NumberRC(rows[k], L.c0 + 4);
    shownExpense[k] = grid_.NumberRC(rows[k], L.c);
  }

  g.QuietMode = 1;
  ClosePeriod();
  ASSERT_EQ(g.PeriodsClosed, 2);
  for (Integer p = 1; p <= 2; ++p) {
    SCOPED_TRACE("pool " + std::to_string(p));
    g.CurrentPool = p;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_NEAR(g.CostFifoInventory(2), shownCostFifo[p - 1], 1e-6);
    EXPECT_NEAR(g.LifoExpense(2), shownExpense[p - 1], 1e-6);
  }
}

// A LIFO cost complement of 0.0000001 is taken (its rule takes any above 0) and its cell
// shows its digits, not 0.000000 beside the LIFO inventory priced at it; a complement typed
// over it shows six decimals as any other.
TEST_F(Screen3CalcTest, ATinyCostComplementTakenShowsItsDigits) {
  Company c;
  c.basis = RetailMethod;
  c.pools = {{"One", 1, 1000, 0.6, 0.8}};
  Create(c);
  SetInputs({{1, {1200, 1, 1, 0.0000001, 0.8}}});
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  WireEvents();
  const Screen3Layout& L = session_.layout;
  const Long lcc = L.c0 + 1;
  EXPECT_EQ(g.InputLifoCostComplement(1), 0.0000001);
  EXPECT_EQ(grid_.DisplayText(grid_.Sheet(), 7, lcc), "0.0000001");
  EXPECT_NEAR(grid_.NumberRC(7, L.c + 1), 600 + 200 * 0.0000001, 1e-9);  // the new layer at that complement
  Type(7, lcc, "0.65");
  EXPECT_EQ(g.InputLifoCostComplement(1), 0.65);
  EXPECT_EQ(grid_.DisplayText(grid_.Sheet(), 7, lcc), "0.650000");
  // A FIFO cost complement that follows a cost FIFO of 1 on a FIFO of 3,400,000 shows six
  // digits of it, as the column shows six of every other complement (before, sixteen
  // decimals: 0.0000002941176471).
  const Long fcc = L.c0 + 3;
  Type(7, 4, "3,400,000");
  Type(7, L.c0 + 4, "1");
  EXPECT_DOUBLE_EQ(g.InputFifoCostComplement(1), 1.0 / 3400000);
  EXPECT_EQ(grid_.DisplayText(grid_.Sheet(), 7, fcc), "0.000000294118");
  Type(7, L.c0 + 4, "2,380,000");
  EXPECT_EQ(grid_.DisplayText(grid_.Sheet(), 7, fcc), "0.700000");
}

// A current or layer pricing index of 0.0000001 is taken (the inputs file writes it to nine
// and eight decimals) and its cell shows its digits, read from the file and typed, never
// 0.000000 beside the LIFO figures worked out from it; an index typed over it shows six
// decimals as any other.
TEST_F(Screen3CalcTest, ATinyIndexTakenShowsItsDigits) {
  struct Case {
    Long col;
    const char* name;
  };
  const Case cases[] = {{kScreen3CurrentIndexCol, "current index"},
                        {kScreen3LayerPricingIndexCol, "layer pricing index"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    Company c = CostCompany(1);
    c.method = DualIndex;
    Create(c);
    const bool current = k.col == kScreen3CurrentIndexCol;
    SetInputs({{1, {1200, current ? 0.0000001 : 1.02, current ? 1.01 : 0.0000001}}});
    // The case's own sheet, loaded and typed into as the screen does.
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    grid.Events().edited = [&] { Screen3CellsEdited(grid, session); };
    grid.Events().end_recalc = [&] { CalcScreen3(grid, session); };
    const auto type = [&](const String& text) {
      const Screen3EntryReading reading = ReadScreen3Entry(session.layout, 7, k.col, text);
      ASSERT_TRUE(reading.problem.empty()) << reading.problem;
      ASSERT_TRUE(grid.UserEdit(7, k.col, reading.number ? GridView::EntryOfNumber(*reading.number) : text));
    };
    const auto taken = [current] { return current ? g.InputCurrentIndex(1) : g.InputLayerPricingIndex(1); };
    EXPECT_EQ(taken(), 0.0000001);
    EXPECT_EQ(grid.DisplayText(grid.Sheet(), 7, k.col), "0.0000001");
    type("1.05");
    EXPECT_EQ(taken(), 1.05);
    EXPECT_EQ(grid.DisplayText(grid.Sheet(), 7, k.col), "1.050000");
    type("0.0000004");
    EXPECT_EQ(taken(), 0.0000004);
    EXPECT_EQ(grid.DisplayText(grid.Sheet(), 7, k.col), "0.0000004");
  }
}

TEST_F(Screen3CalcTest, RetailLifoCostComplementOfZeroBecomesHalfOnlyWithFifo) {
  Company c;
  c.basis = RetailMethod;
  c.pools = {{"One", 1, 1000, 0.6, 0.8}, {"Two", 1, 1000, 0.6, 0.8}};
  Create(c);
  SetInputs({{1, {1000, 1, 1, 0, 0.8}}, {2, {0, 1, 1, 0, 0.8}}});
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  const Long lcc = session_.layout.c0 + 1;
  EXPECT_EQ(grid_.NumberRC(7, lcc), 0.5);
  EXPECT_EQ(g.InputLifoCostComplement(1), 0.5);
  EXPECT_EQ(grid_.NumberRC(9, lcc), 0);
}

// Each index refused with its own words: a layer pricing index of -2 (which counts as 0) or
// -3 says what a layer pricing index is, never the current index's advice that -2 liquidates
// the pool; a current index of 0 keeps that advice.
TEST_F(Screen3CalcTest, ARefusedIndexGetsItsOwnAdvice) {
  Company c = CostCompany(1);
  c.method = DualIndex;
  Create(c);
  SetInputs({{1, {1000, 1, 1}}});
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  const Screen3Layout& L = session_.layout;
  for (const char* entry : {"-2", "0"}) {
    SCOPED_TRACE(entry);
    const String layer = Screen3EntryProblem(L, 7, kScreen3LayerPricingIndexCol, entry);
    EXPECT_NE(layer.find("A layer pricing index of 0 (or -2, which counts as 0) is not taken"), String::npos) << layer;
    EXPECT_EQ(layer.find("current index of -2"), String::npos) << layer;
  }
  const String below = Screen3EntryProblem(L, 7, kScreen3LayerPricingIndexCol, "-3");
  EXPECT_NE(below.find("A layer pricing index is this period's prices of a new layer"), String::npos) << below;
  EXPECT_EQ(below.find("liquidates the pool"), String::npos) << below;
  EXPECT_NE(Screen3EntryProblem(L, 7, kScreen3CurrentIndexCol, "0").find(kZeroIndexRule), String::npos);
  EXPECT_EQ(Screen3EntryProblem(L, 7, kScreen3CurrentIndexCol, "-2"), "");  // the liquidating index
}

TEST_F(Screen3CalcTest, IndexEntriesAreNormalised) {
  Company c = CostCompany(1);
  c.method = DualIndex;
  Create(c);
  SetInputs({{1, {1000, 1, 1}}});
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  WireEvents();
  struct Case {
    Long col;
    const char* typed;
    double expected;
    const char* format;
    const char* shown;  // an index below 1 with its leading zero, as beside 1.000000
  };
  const Case cases[] = {
      {6, "-0.05", 1.95, "0.000000", "1.950000"}, {6, "5%", 1.05, "0.000000", "1.050000"},
      {6, "-3%", 0.97, "0.000000", "0.970000"},   {8, "-0.05", 1.95, nullptr, "1.95"},
      {8, "5%", 1.05, nullptr, "1.05"},           {8, "-3%", 0.97, nullptr, "0.97"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.typed) + " in column " + std::to_string(k.col));
    if (k.col == 8) {
      grid_.SetSheetLocked(false);
      grid_.SetSelection(7, 8, 7, 8);
      grid_.SetNumberFormat("0.00");
      grid_.SetSheetLocked(true);
    }
    Type(7, k.col, k.typed);
    EXPECT_NEAR(grid_.NumberRC(7, k.col), k.expected, 1e-12);
    EXPECT_EQ(grid_.CellTypeRC(7, k.col), GridCellType::kNumber);
    grid_.SetSelection(7, k.col, 7, k.col);
    EXPECT_EQ(grid_.NumberFormat(), k.format ? String(k.format) : String("0.00"));
    EXPECT_EQ(grid_.TextRC(7, k.col), k.shown);
    EXPECT_NEAR(k.col == 6 ? g.InputCurrentIndex(1) : g.InputLayerPricingIndex(1), k.expected, 1e-12);
  }
}

// A fully liquidated pool, by a FIFO below half a dollar or by the liquidating index with
// its FIFO kept, shows its whole expense (the FIFO at cost left, in whole dollars as the
// inputs file keeps it and the close books it, less last year's reserve of 200) as the layer
// component and no other component.
TEST_F(Screen3CalcTest, FullLiquidationShowsItsWholeExpenseAsTheLayerComponent) {
  Company c;
  c.basis = RetailMethod;
  c.pools = {{"Liquidated", 1, 1000, 0.6, 0.8}};
  Create(c);
  struct Case {
    double fifo, index, expense;
  } cases[] = {{0.4, 1.05, 0 - 200}, {500, -2, 500 * 0.8 - 200}};  // 0.4 x 0.8 is 0 whole dollars
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fifo);
    SetInputs({{1, {k.fifo, k.index, 1, 0.6, 0.8}}});
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    const Screen3Layout& L = session.layout;
    EXPECT_EQ(grid.NumberRC(7, L.c + 1), 0);
    EXPECT_NEAR(grid.NumberRC(7, L.c), k.expense, 1e-9);
    EXPECT_NEAR(grid.NumberRC(8, 4), k.expense, 1e-9);
    EXPECT_EQ(grid.NumberRC(8, 6), 0);
    EXPECT_EQ(grid.NumberRC(8, L.c0 + 1), 0);
    EXPECT_EQ(grid.NumberRC(8, L.c0 + 3), 0);
    EXPECT_NEAR(session.provisionComponents(1, kProvisionLayer), k.expense, 1e-9);
  }
}

// The period after a pool was liquidated by the index -2 with its FIFO kept: the FIFO
// forms a new layer on the index the liquidated period carried (1.1 x 1.05 = 1.155, at base
// 1155 / 1.155 = 1000, priced at 1.155 with layer pricing method 1), so the LIFO inventory
// is the 1155 and the expense 0 less the liquidated period's reserve of 1300; no layer is
// eroded. The same when the liquidated period was stored with a cumulative index of 0, as
// an older version of the program closed it.
TEST_F(Screen3CalcTest, ThePeriodAfterALiquidationByTheIndexMinusTwoFormsALayer) {
  for (const bool olderStore : {false, true}) {
    SCOPED_TRACE(olderStore ? "stored by an older version" : "closed now");
    ResetSharedState();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    g.DiskDriveDefault = folder_.string() + "/";
    Create(CostCompany(1));
    CloseWith({{1, {1320, 1.1}}});
    CloseWith({{1, {1300, -2}}});
    if (olderStore) {
      g.CurrentPool = 1;
      ASSERT_TRUE(GetLapse().ok);
      g.CumulativeIndex(3) = 0;
      g.CurrentYearIndex(3) = 0;
      g.InflatorIndex(3) = 0;
      ASSERT_TRUE(WriteLayerHistory().ok);
    }
    SetInputs({{1, {1155, 1.05}}});
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    const Screen3Layout& L = session.layout;
    EXPECT_NEAR(grid.NumberRC(7, L.c + 1), 1155, 0.005);
    EXPECT_NEAR(grid.NumberRC(7, L.c), -1300, 0.005);
    EXPECT_EQ(Trim(grid.TextRC(7, L.flag)), "");
  }
}

TEST_F(Screen3CalcTest, ErosionIsFlaggedAndNoted) {
  Create(CostCompany(2));
  SetInputs({{1, {1000, 1.05}}, {2, {2100, 1.05}}});
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  EXPECT_EQ(grid_.TextRC(7, 9), "E");
  EXPECT_EQ(grid_.TextRC(9, 9), " ");
  EXPECT_EQ(grid_.TextRC(session_.layout.T + 4, 2), "E-Layer erosion occurs for this pool.");
}

// A pool whose LIFO result cannot be computed does not pass for a pool without expense:
// its row carries the mark and the reason is kept, the other pools are computed, and the
// mark goes once the computation works again.
TEST_F(Screen3CalcTest, APoolWhoseComputationFailsIsMarked) {
  Create(CostCompany(3));
  SetInputs({{1, {1100, 1.0}}, {2, {2200, 1.0}}, {3, {3300, 1.0}}});
  bool failPool2 = true;
  struct HookGuard {
    ~HookGuard() { engine_detail::SetCurrentPeriodHook(nullptr); }
  } guard;
  engine_detail::SetCurrentPeriodHook([&failPool2](Integer pool) {
    if (failPool2 && pool == 2) RaiseError(kErrOverflow, "Overflow");
  });
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  const Screen3Layout& L = session_.layout;
  EXPECT_EQ(grid_.TextRC(9, L.flag), kPoolNotComputedMark);
  EXPECT_EQ(grid_.TextRC(7, L.flag), " ");
  EXPECT_EQ(grid_.TextRC(11, L.flag), " ");
  ASSERT_EQ(session_.notComputed.size(), 1u);
  EXPECT_NE(session_.notComputed.at(2).find("Overflow"), String::npos);
  EXPECT_NEAR(grid_.NumberRC(7, L.c + 1), 1100, 1e-6);
  EXPECT_NEAR(grid_.NumberRC(11, L.c + 1), 3300, 1e-6);

  CalcScreen3(grid_, session_);
  EXPECT_EQ(grid_.TextRC(9, L.flag), kPoolNotComputedMark);
  failPool2 = false;
  CalcScreen3(grid_, session_);
  EXPECT_EQ(grid_.TextRC(9, L.flag), " ");
  EXPECT_TRUE(session_.notComputed.empty());
  EXPECT_NEAR(grid_.NumberRC(9, L.c + 1), 2200, 1e-6);
}

// The totals row's index is the FIFO-weighted harmonic mean of the pools' indexes: each
// pool's FIFO counts with its own deflated FIFO, so a liquidated pool (a FIFO of 0, or the
// liquidating index -2 with its FIFO kept) adds to neither and the mean lies among the other
// pools' indexes; the FIFO total holds every pool.
TEST_F(Screen3CalcTest, TotalsWeighTheIndexByFifo) {
  Create(CostCompany(3));
  struct Case {
    const char* name;
    std::map<int, Input> inputs;
    double totalFifo;
    double index;
    const char* shown;
  } cases[] = {
      {"three pools", {{1, {1000, 1.00}}, {2, {1000, 1.25}}, {3, {2000, 1.25}}}, 4000, 4000.0 / 3400.0, "1.176471"},
      {"one liquidated by a FIFO of 0",
       {{1, {0, 1.00}}, {2, {820400, 1.024}}, {3, {1222600, 1.02}}},
       2043000, 2043000.0 / (820400 / 1.024 + 1222600 / 1.02), "1.021603"},
      {"one liquidated by the index -2",
       {{1, {1745200, -2}}, {2, {820400, 1.024}}, {3, {1222600, 1.02}}},
       3788200, 2043000.0 / (820400 / 1.024 + 1222600 / 1.02), "1.021603"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetInputs(c.inputs);
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    const Long T = session.layout.T;
    EXPECT_EQ(grid.NumberRC(T, 4), c.totalFifo);
    EXPECT_NEAR(grid.NumberRC(T, 6), c.index, 1e-12);
    EXPECT_EQ(grid.TextRC(T, 6), c.shown);
  }
}

TEST_F(Screen3CalcTest, ProvisionComponentsAddUpToTheExpense) {
  Company c;
  c.basis = RetailMethod;
  c.method = DualIndex;
  c.pools = {{"Grows", 1, 1000, 0.6, 0.8}, {"Shrinks", 1, 2000, 0.55, 0.75}};
  Create(c);
  SetInputs({{1, {1300, 1.04, 1.02, 0.62, 0.78}}, {2, {1500, 1.03, 1.01, 0.5, 0.7}}});
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  for (Integer p : {1, 2}) {
    SCOPED_TRACE(p);
    const auto& comp = session_.provisionComponents;
    const double sum = comp(p, 1) + comp(p, 2) + comp(p, 3) + comp(p, 4) + comp(p, 5);
    EXPECT_NEAR(sum, comp(p, 0), 1e-6);
    EXPECT_NEAR(comp(p, 0), grid_.NumberRC(5 + 2 * p, session_.layout.c), 1e-9);
    // Component 2: (index - 1) x last year's cost FIFO.
    EXPECT_NEAR(comp(p, 2), (g.InputCurrentIndex(p) - 1) * (p == 1 ? 800.0 : 1500.0), 1e-4);
  }
  // Pool 1 grows: the LIFO cost complement component is the change of complement on the
  // increment at this year's prices; pool 2 shrinks and has none.
  EXPECT_NEAR(session_.provisionComponents(1, 4), (0.6 - 0.62) * (1300 - 1.04 * 1000), 1e-4);
  EXPECT_EQ(session_.provisionComponents(2, 4), 0);
  EXPECT_EQ(session_.provisionComponents(2, 3), 0);
  EXPECT_NE(session_.provisionComponents(1, 3), 0);
}

// Indexes of 0 in memory (no index given) are shown and taken as 1, as an inputs file reads
// them, and the pass goes through every pool: the current index of pool 1 and the layer
// pricing index of pool 2.
TEST_F(Screen3CalcTest, IndexesOfZeroAreShownAndTakenAsOne) {
  Company c = CostCompany(3);
  c.method = DualIndex;
  Create(c);
  SetInputs({{1, {1000, 0, 1}}, {2, {2500, 1.1, 0}}, {3, {3600, 1.2, 1}}});
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  const Screen3Layout& L = session_.layout;
  EXPECT_EQ(grid_.NumberRC(7, 6), 1);
  EXPECT_EQ(g.InputCurrentIndex(1), 1);
  EXPECT_EQ(grid_.NumberRC(9, 8), 1);
  EXPECT_EQ(g.InputLayerPricingIndex(2), 1);
  EXPECT_NEAR(grid_.NumberRC(7, L.c + 1), 1000, 1e-6);  // pool 1 is not liquidated
  EXPECT_NEAR(grid_.NumberRC(11, L.c + 1), 3000, 1e-6);
  EXPECT_EQ(grid_.NumberRC(L.T, 4), 7100);
  EXPECT_NEAR(grid_.NumberRC(L.T, 6), 7100.0 / (1000 + 2500 / 1.1 + 3600 / 1.2), 1e-9);
  EXPECT_NEAR(grid_.NumberRC(L.T, 8), 1, 1e-12);
  // Pool 2 grows with its layer priced at the prior cumulative index: the layer pricing
  // component is the repricing at this period's index, and the components add up.
  const auto& comp = session_.provisionComponents;
  EXPECT_GT(comp(2, kProvisionLayerPrice), 0);
  EXPECT_NEAR(comp(2, 1) + comp(2, 2) + comp(2, 3), comp(2, 0), 1e-6);
  EXPECT_EQ(grid_.TextRC(L.T + 2, 2), "  Provision breakdown==>");
  EXPECT_EQ(session_.passes, 1);
}

TEST_F(Screen3CalcTest, OneEditGivesExactlyOnePass) {
  Create(CostCompany(3));
  SetInputs({{1, {1000, 1}}, {2, {2000, 1}}, {3, {3000, 1}}});
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  grid_.ClearPendingRecalc();
  WireEvents();
  const long before = session_.passes;
  Type(9, 4, "2500");
  EXPECT_EQ(session_.passes, before + 1);
  EXPECT_FALSE(grid_.ProcessPendingRecalc());
  EXPECT_EQ(session_.passes, before + 1);
  EXPECT_EQ(g.InputFifo(2), 2500);
  EXPECT_EQ(g.DataModified, 1);
  // The cursor comes back on the next pool's row.
  Long r = 0, c = 0;
  grid_.ReadActiveCell(r, c);
  EXPECT_EQ(r, 11);
  EXPECT_EQ(c, 4);
}

TEST_F(Screen3CalcTest, RetailCostFifoAndComplementFollowTheConstantMode) {
  Company c;
  c.basis = RetailMethod;
  c.pools = {{"One", 1, 1000, 0.6, 0.8}};
  Create(c);
  SetInputs({{1, {1000, 1, 1, 0.6, 0.8}}});
  g.CostFifoConstant = 1;  // cost FIFO $ held constant
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  WireEvents();
  const Long fcc = session_.layout.c0 + 3;
  EXPECT_EQ(grid_.TextRC(5, fcc + 1), "*COST FIFO");
  EXPECT_EQ(grid_.TextRC(5, fcc), "FIFO CC");
  Type(7, 4, "1600");
  EXPECT_NEAR(grid_.NumberRC(7, fcc), 800.0 / 1600.0, 1e-12);
  EXPECT_NEAR(grid_.NumberRC(7, fcc + 1), 800, 1e-9);

  g.CostFifoConstant = 0;  // FIFO cost complement held constant
  Type(7, 4, "2000");
  EXPECT_NEAR(grid_.NumberRC(7, fcc + 1), 0.5 * 2000, 1e-9);
  EXPECT_EQ(grid_.TextRC(5, fcc), "*FIFO CC");
  EXPECT_EQ(grid_.TextRC(5, fcc + 1), "COST FIFO");
}

// The FIFO cost complement Screen 3 works out from the cost FIFO (the cost FIFO held constant
// and a FIFO typed, or a cost FIFO typed) passes the complement's rule, 0 to 1.5, as a typed
// complement does: an entry that would make it more is refused naming the pool and the
// complement, and nothing changes (the cells, the inputs the save writes). A command that
// writes several pools' FIFO (Global Var > Copy, Mult x L/Y) is judged by the same rule: every
// pool or none, the refused pools named.
TEST_F(Screen3CalcTest, AComplementWorkedOutFromTheCostFifoPassesTheComplementsRule) {
  struct Case {
    const char* what;
    int held;      // CostFifoConstant
    Long col;      // 4 the FIFO, 0 the cost FIFO
    const char* typed;
    double fifo, complement;  // pool 1 afterwards
    const char* named;        // "" taken
  };
  const Case cases[] = {
      {"FIFO 500, cost held", 1, 4, "500", 1000, 0.8, "would make the pool's FIFO cost complement 1.600000"},
      {"FIFO 534, cost held", 1, 4, "534", 534, 800.0 / 534, ""},
      {"FIFO 500, complement held", 0, 4, "500", 500, 0.8, ""},
      {"cost FIFO 1,600", 0, 0, "1,600", 1000, 0.8, "would make the pool's FIFO cost complement 1.600000"},
      {"cost FIFO 1,500", 1, 0, "1500", 1000, 1.5, ""},
  };
  // The two retail pools loaded on the screen, the cost held as `held` says.
  const auto load = [this](int held) {
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    Company c;
    c.basis = RetailMethod;
    c.pools = {{"One", 1, 1000, 0.6, 0.8}, {"Two", 1, 2000, 0.6, 0.5}};
    Create(c);
    SetInputs({{1, {1000, 1, 1, 0.6, 0.8}}, {2, {2000, 1, 1, 0.6, 0.5}}});
    g.CostFifoConstant = held;
    grid_.Reset();
    return Build();
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_EQ(load(k.held), Screen3LoadStatus::kLoaded);
    DeclareScreen3Rules(grid_, session_, this);
    WireEvents();
    const Long fcc = session_.layout.c0 + 3;
    const Long col = k.col == 0 ? fcc + 1 : k.col;
    const bool taken = grid_.UserEdit(7, col, k.typed);
    EXPECT_EQ(taken, *k.named == '\0') << grid_.RefusedEntry();
    EXPECT_NE(grid_.RefusedEntry().find(k.named), String::npos) << grid_.RefusedEntry();
    if (!taken) {
      EXPECT_NE(grid_.RefusedEntry().find("for pool 1 (One)"), String::npos) << grid_.RefusedEntry();
    }
    EXPECT_NEAR(grid_.NumberRC(7, 4), k.fifo, 1e-9);
    EXPECT_NEAR(grid_.NumberRC(7, fcc), k.complement, 1e-9);
    CalcScreen3(grid_, session_);
    EXPECT_NEAR(g.InputFifo(1), k.fifo, 1e-9);
    EXPECT_NEAR(g.InputFifoCostComplement(1), k.complement, 1e-9);
  }
  // Two pools' FIFO written at once under the cost held (as Global Var > Copy and Mult x L/Y
  // write them): pool 2's complement would be 1,000 / 600, so neither pool changes.
  ASSERT_EQ(load(1), Screen3LoadStatus::kLoaded);
  DeclareScreen3Rules(grid_, session_, this);
  const String refusal = grid_.SetEntriesByRules({{7, 4, "600"}, {9, 4, "600"}}, "Global Var > Copy changed nothing");
  EXPECT_EQ(refusal.rfind("Global Var > Copy changed nothing: one cell", 0), 0u) << refusal;
  EXPECT_NE(refusal.find("for pool 2 (Two)"), String::npos) << refusal;
  EXPECT_NE(refusal.find("1.666667"), String::npos) << refusal;
  EXPECT_EQ(grid_.NumberRC(7, 4), 1000);
  EXPECT_EQ(grid_.NumberRC(9, 4), 2000);
  // Pasted (Edit > Paste) on pool 1's FIFO: refused as typed, nothing written.
  grid_.PlaceActiveCell(7, 4);
  dialogs_.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains("would make the pool's FIFO cost complement 1.600000"),
                        vbOK);
  EXPECT_EQ(PasteOnScreen3(grid_, session_, "500", Screen3PasteMode::kSpreadOverPools), 0);
  dialogs_.Verify();
  EXPECT_EQ(grid_.NumberRC(7, 4), 1000);
}

// An index typed for a pool stays in its cell through a FIFO of 0 and back: the pool is
// calculated as liquidated at an index of 1 while it has no FIFO, the note under the totals
// names the pool and the index it shows, and the FIFO typed back is calculated at the typed
// index again, to the same expense. Saved with the FIFO of 0, the file keeps the typed
// index; read back, the reader takes 1 for the pool without FIFO, and the close stores the
// liquidation at the carried index.
TEST_F(Screen3CalcTest, ATypedIndexOutlivesAFifoOfZero) {
  Create(CostCompany(2));
  CloseWith({{1, {1320, 1.1}}, {2, {2000, 1.0}}});  // pool 1: LIFO 1220, a reserve of 100
  SetInputs({{1, {1300, 1.0}}, {2, {2000, 1.0}}});
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  WireEvents();
  const Screen3Layout& L = session_.layout;
  Type(7, 6, "1.05");
  const double expense = grid_.NumberRC(7, L.c);
  EXPECT_NE(expense, 0);
  EXPECT_EQ(grid_.TextRC(L.IndexNoteRow(), 2), "");
  EXPECT_EQ(grid_.PrintRangeText(), "A1:I15");

  Type(7, 4, "0");
  EXPECT_EQ(grid_.NumberRC(7, 6), 1.05);
  EXPECT_EQ(grid_.TextRC(7, 6), "1.050000");
  EXPECT_EQ(g.InputCurrentIndex(1), 1.05);
  EXPECT_EQ(grid_.NumberRC(7, L.c + 1), 0);  // liquidated
  EXPECT_NEAR(grid_.NumberRC(7, L.c), -100, 1e-6);  // last year's reserve released
  EXPECT_EQ(grid_.TextRC(L.IndexNoteRow(), 2),
            "Pool 1 (Pool 1) has no FIFO: calculated as liquidated, at an index of 1; its index 1.050000 counts once "
            "a FIFO is entered.");
  EXPECT_EQ(grid_.PrintRangeText(), "A1:I16");  // printed with the sheet

  // Saved now: the file holds the FIFO of 0 beside the typed index.
  g.CurrentInputsFile = "typed.prn";
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  EXPECT_NE(LifoInputsPoolLine(1).find("1.05"), String::npos) << LifoInputsPoolLine(1);

  Type(7, 4, "1300");
  EXPECT_EQ(grid_.NumberRC(7, 6), 1.05);
  EXPECT_EQ(g.InputCurrentIndex(1), 1.05);
  EXPECT_EQ(grid_.NumberRC(7, L.c), expense);
  EXPECT_EQ(grid_.TextRC(L.IndexNoteRow(), 2), "");

  // Read back and closed: the reader takes an index of 1 for the pool without FIFO, and the
  // close liquidates it, its cumulative index carried at 1 x the last one.
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_EQ(g.InputFifo(1), 0);
  EXPECT_EQ(g.InputCurrentIndex(1), 1);
  g.QuietMode = 1;
  ClosePeriod();
  ASSERT_EQ(g.PeriodsClosed, 3);
  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_EQ(g.LifoInventory(3), 0);
  EXPECT_EQ(g.CurrentYearIndex(3), 1.0f);
  EXPECT_EQ(g.CumulativeIndex(3), g.CumulativeIndex(2));
}

// Every provision row is labelled, and none is shaded as the input cells are: they are the
// calculation's, as the totals row is; the pool rows' input cells are shaded.
TEST_F(Screen3CalcTest, ProvisionRowsAreLabelledAndNotShadedAsInputs) {
  Company c = CostCompany(3);
  c.method = DualIndex;
  Create(c);
  SetInputs({{1, {1000, 1.02, 1}}, {2, {2100, 1.03, 1}}, {3, {2900, 1.01, 1}}});
  ASSERT_EQ(Build(), Screen3LoadStatus::kLoaded);
  const Screen3Layout& L = session_.layout;
  for (Long k = 1; k <= L.n(); ++k) {
    const Long r = L.PoolRow(k);
    SCOPED_TRACE(r);
    EXPECT_EQ(grid_.TextRC(r + 1, 2), "  Provision breakdown==>");
    for (Long col : L.InputColumns()) {
      EXPECT_EQ(grid_.CellStyle(r, col).fill_pattern, 2);
      EXPECT_EQ(grid_.CellStyle(r, col).fill_back, static_cast<GridColor>(0xFFFF80));
      EXPECT_EQ(grid_.CellStyle(r + 1, col).fill_pattern, grid_.CellStyle(L.T, col).fill_pattern);
      EXPECT_EQ(grid_.CellStyle(r + 1, col).fill_back, grid_.CellStyle(L.T, col).fill_back);
    }
  }
  EXPECT_EQ(grid_.CellStyle(L.T, 4).fill_pattern, 0);
}

TEST_F(Screen3CalcTest, Report3PageSetupFollowsTheLastRow) {
  struct Case {
    int pools;
    const char* range;
    bool landscape;
    int tall;
    const char* footer;
  };
  for (const Case& k : {Case{0, "A1:I11", true, 1, ""}, Case{20, "A1:I51", false, 1, ""},
                        Case{35, "A1:I81", false, 2, "&A     Page &P of &N"}}) {
    SCOPED_TRACE(k.pools);
    FreshCostCompanyWithInputs(k.pools);
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    const GridPrintSettings& print = grid.CurrentSheetData().Print();
    EXPECT_EQ(grid.PrintRangeText(), k.range);
    EXPECT_EQ(print.landscape, k.landscape);
    EXPECT_EQ(print.fit_pages_tall, k.tall);
    EXPECT_EQ(print.fit_pages_wide, 1);
    EXPECT_EQ(print.footer_text, k.footer);
    if (k.tall > 1) {
      EXPECT_EQ(print.repeat_titles, "5:6");
    }
  }
}

}  // namespace
}  // namespace tw::input_test
