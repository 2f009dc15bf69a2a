// FillGrid, CalcTotals and CalcConsolidated on a grid, from history arrays set directly.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/helpers/number_helpers.h"
#include "core/state/pool_names.h"
#include "core/state/shared_state.h"
#include "input/logic/screen3_layout.h"
#include "platform/basic/convert.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/picture_round.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/logic/report16_sheets.h"

namespace tw {
namespace {

// One pool (number `pool`, base period 1) with `periods` closed periods, the map of the
// variant, and a one-sheet grid named after the pool.
class SheetTest : public ::testing::Test {
 protected:
  void Setup(int periods, Report16Variant v, Integer pool = 1, Integer base = 1) {
    ResetSharedState();
    g.PeriodsClosed = static_cast<Integer>(periods);
    g.PoolCount = pool;
    g.PoolName(pool) = "POOL";
    g.PoolBasePeriod(pool) = base;
    g.RetailOrCost = v.retail ? RetailMethod : CostMethod;
    g.LayerPricingMethod = v.method5 ? DualIndex : SingleIndex;
    g.WithUnicap = v.unicap ? "T" : " ";
    g.ResizePeriodHistoryArrays(g.PeriodsClosed);
    g.ResizeUnicapRateTables();
    g.ResizeSheetArrays(1);
    g.ResizeReportTotals(g.PeriodsClosed);
    for (int k = 1; k <= periods; ++k) g.PeriodName(k) = "12/31/" + std::to_string(2000 + k);
    Report16ColumnMap = BuildReport16ColumnMap(v);
    g.CurrentPool = g.GridPoolNumber = pool;
    book.SetSheetName(1, CStr(pool));
    book.SetMaxCol(Report16ShownColumns(v));
  }
  Long Col(Report16Column k) { return MapCol(k); }
  WorkbookGrid book;
};

TEST(PictureRound, FastPathAgreesWithFormat) {
  std::mt19937_64 rng(16);
  std::uniform_real_distribution<double> mant(-1.0, 1.0);
  std::uniform_int_distribution<int> exp(-9, 13);
  for (int i = 0; i < 4000; ++i) {
    const double v = mant(rng) * std::pow(10.0, exp(rng));
    for (int d : {3, 6, 10}) {
      ASSERT_EQ(PictureRound(v, d), PictureRoundByFormat(v, d)) << v << " " << d;
      const Single f = static_cast<Single>(v);
      ASSERT_EQ(PictureRound(f, d), PictureRoundByFormat(f, d)) << f << " " << d;
    }
  }
  // Halves round away from zero on the decimal text; a Single keeps its 7 digits.
  EXPECT_EQ(PictureRound(1.2125, 3), 1.213);
  EXPECT_EQ(PictureRound(-2.5, 0), -3.0);
  EXPECT_EQ(PictureRound(1.1f, 10), 1.1);
  EXPECT_EQ(PictureRound(-0.0001, 3), 0.0);
  EXPECT_FALSE(std::signbit(PictureRound(-0.0001, 3)));
}

TEST_F(SheetTest, CumulativeDeflatorIsCostOverBase) {
  Setup(2, {false, false, false});
  g.CurrentYearCost(1) = 1000;
  g.InventoryAtBase(1) = 1000;
  g.CumulativeIndex(1) = 1.0f;
  g.CurrentYearCost(2) = 1100;
  g.InventoryAtBase(2) = 1000;
  g.CumulativeIndex(2) = 1.05f;  // stored, replaced by cost / base
  FillGrid(book);
  EXPECT_EQ(book.NumberRC(8, ColCumDeflatorIndex), 1.1);
  EXPECT_EQ(book.TextRC(7, ColPeriod), "12/31/2001");
  EXPECT_EQ(book.TextRC(8, ColPeriod), "12/31/2002");
  // Current-year deflator: (1100 / 1000) / (1000 / 1000) at six decimals.
  EXPECT_EQ(book.NumberRC(8, ColCurYrDeflatorIndex), 1.1);
  // An inventory at base that rounds to 0 keeps the stored cumulative index.
  g.InventoryAtBase(2) = 0.0000004;
  FillGrid(book);
  EXPECT_EQ(book.NumberRC(8, ColCumDeflatorIndex), 1.05);
}

TEST_F(SheetTest, CurrentYearInflatorNotApplicable) {
  Setup(4, {false, false, true});  // method 5: the current-year inflator index is shown
  ASSERT_EQ(Col(ColCurYrInflatorIndex), 7);
  for (int k = 1; k <= 4; ++k) {
    g.CumulativeIndex(k) = 1.0f + 0.1f * static_cast<float>(k - 1);
    g.LifoInventory(k) = 100.0 * k;
  }
  g.InflatorIndex(1) = 1.0f;
  g.ChangeAtBase(1) = 100;
  g.LayerChange(1) = 100;
  g.InflatorIndex(2) = 1.1f;  // an increment: 1.1 / prior cumulative 1.0
  g.ChangeAtBase(2) = 50;
  g.LayerChange(2) = 55;
  g.InflatorIndex(3) = 0;  // no inflator stored
  g.ChangeAtBase(3) = 10;
  g.LayerChange(3) = 12;
  g.InflatorIndex(4) = 1.1f;  // a decrement priced at the inflator itself
  g.ChangeAtBase(4) = -100;
  g.LayerChange(4) = -110;
  FillGrid(book);
  EXPECT_EQ(book.NumberRC(7, 7), 1.0);
  EXPECT_NEAR(book.NumberRC(8, 7), 1.1, 1e-9);
  EXPECT_EQ(book.TextRC(9, 7), "N/A");
  EXPECT_EQ(book.TextRC(10, 7), "N/A");
}

TEST_F(SheetTest, ZeroPriorCumulativeIndexGivesNotApplicableAndTheFillGoesOn) {
  Setup(3, {false, false, true});
  for (int k = 1; k <= 3; ++k) {
    g.InflatorIndex(k) = 1.2f;
    g.ChangeAtBase(k) = 10;
    g.LayerChange(k) = 12;
    g.LifoInventory(k) = 100.0 * k;
  }
  g.CumulativeIndex(1) = 1.0f;
  g.CumulativeIndex(2) = 0;  // period 3 has nothing to divide by
  g.CumulativeIndex(3) = 1.2f;
  EXPECT_NO_THROW(FillGrid(book));
  EXPECT_EQ(book.TextRC(9, 7), "N/A");
  EXPECT_EQ(book.NumberRC(9, Col(ColLifoInventory)), 300);  // the rest of the row
  EXPECT_EQ(book.NumberRC(8, Col(ColLifoInventory)), 200);  // and the rows above it
  EXPECT_EQ(book.NumberRC(7, Col(ColLifoInventory)), 100);
}

TEST_F(SheetTest, LayerAtRetailOfWholeAndErodedLayers) {
  Setup(2, {true, false, false});
  // Period 1: the layer stands whole (base within 0.5 of its change): its full retail layer.
  g.LayerChange(1) = 200;
  g.LayerChangeAtCost(1) = 120;
  g.ChangeAtBase(1) = 100.3;
  g.RemainingLayerAtBase(1) = 100;
  g.RemainingLayerAtCost(1) = 60;
  // Period 2: half eroded: remaining cost over the layer's cost complement.
  g.LayerChange(2) = 200;
  g.LayerChangeAtCost(2) = 120;
  g.ChangeAtBase(2) = 100;
  g.RemainingLayerAtBase(2) = 50;
  g.RemainingLayerAtCost(2) = 60;
  FillGrid(book);
  EXPECT_EQ(book.NumberRC(7, Col(ColLayerAtRetail)), 200);
  EXPECT_EQ(book.NumberRC(8, Col(ColLayerAtRetail)), 100);
  EXPECT_EQ(book.NumberRC(7, Col(ColLifoCostComp)), 0.6);
}

TEST_F(SheetTest, UnicapInventoryIncludesTheUnicapLayersToDate) {
  Setup(3, {false, true, false});
  const double lifo[] = {100, 150, 170}, unicap[] = {10, 5, 2};
  for (int k = 1; k <= 3; ++k) {
    g.LifoInventory(k) = lifo[k - 1];
    g.UnicapLayer(k) = unicap[k - 1];
    g.LayerChangeAtCost(k) = 50;
    g.RemainingLayerAtCost(k) = 40;
    g.RemainingUnicapCost(k) = 4;
  }
  g.PoolUnicapRate(1, 1) = 0.25;
  g.LayerChangeAtCost(1) = 0;  // no layer at cost: the pool's rate
  FillGrid(book);
  EXPECT_EQ(book.NumberRC(7, Col(ColLifoInventory)), 110);
  EXPECT_EQ(book.NumberRC(8, Col(ColLifoInventory)), 165);
  EXPECT_EQ(book.NumberRC(9, Col(ColLifoInventory)), 187);
  EXPECT_EQ(book.NumberRC(7, Col(ColUnicapRate)), 0.25);
  EXPECT_EQ(book.NumberRC(8, Col(ColUnicapRate)), 0.1);
  EXPECT_EQ(book.NumberRC(9, Col(ColLayerWithUnicap)), 44);
}

TEST_F(SheetTest, NewHistorySheetGetsLabelsOnly) {
  Setup(2, {false, false, false});
  g.SheetHasNewHistory(1) = 1;
  g.CurrentYearCost(1) = 500;
  FillGrid(book);
  EXPECT_EQ(book.TextRC(7, 1), "12/31/2001");
  EXPECT_EQ(book.TextRC(8, 1), "12/31/2002");
  EXPECT_EQ(book.CellTypeRC(7, 2), GridCellType::kEmpty);
}

TEST_F(SheetTest, BasePeriodAfterTheReportWritesNothing) {
  Setup(2, {false, false, false}, 1, 3);
  FillGrid(book);
  EXPECT_EQ(book.LastUsedRow(), 0);
}

// ---- CalcTotals -----------------------------------------------------------------

class TotalsTest : public SheetTest {
 protected:
  // Pool `pool` (cost, no UNICAP, method below 5), two periods with layers 100 and 50
  // over changes at base 90 and 45, standing layers at cost 60 and 40; the last period's
  // LIFO inventory is the layers plus `difference`.
  void Rows(Double difference, Integer pool = 7) {
    Setup(2, {false, false, false}, pool);
    FormatGridColumn(book, 1, static_cast<Integer>(Col(ColCumInflatorIndex)), "", kIndexColumnFormat,
                     kIndexColumnWidth);
    book.SetNumberRC(7, 6, 90);
    book.SetNumberRC(8, 6, 45);
    book.SetNumberRC(7, Col(ColLayerChange), 100);
    book.SetNumberRC(8, Col(ColLayerChange), 50);
    book.SetNumberRC(7, Col(ColLayerAtCost), 60);
    book.SetNumberRC(8, Col(ColLayerAtCost), 40);
    book.SetNumberRC(8, Col(ColLifoInventory), 100 + difference);
  }
};

TEST_F(TotalsTest, TotalsAndInflatorIndexOfTheTotals) {
  Rows(0);
  CalcTotals(book);
  EXPECT_EQ(book.NumberRC(9, Col(ColLayerChange)), 150);
  EXPECT_EQ(book.NumberRC(9, 6), 135);
  EXPECT_EQ(book.TextRC(9, Col(ColCumInflatorIndex)), "1.111111");
  EXPECT_EQ(book.NumberRC(9, Col(ColLayerAtCost)), 100);
  EXPECT_EQ(book.MaxRow(), 9);
}

TEST_F(TotalsTest, BalanceCheckTolerances) {
  struct Case {
    Double difference;
    Integer thousands;
    const char* message;  // nullptr: none
  };
  const Case cases[] = {
      {5.0, 0, nullptr},
      {-5.0, 0, nullptr},
      {5.1, 0, "The LIFO inventory balance is higher than the sum of the LIFO layers by $5 for pool number 7"},
      {-5.1, 0, "The LIFO inventory balance is less than the sum of the LIFO layers by $5 for pool number 7"},
      {1.5, -3, nullptr},
      {1.6, -3, "The LIFO inventory balance is higher than the sum of the LIFO layers by $2 for pool number 7"},
      {1.5e10, 0,
       "The LIFO inventory balance is higher than the sum of the LIFO layers by $15,000,000,000 for pool number 7"},
      {-4.2e12, 0,
       "The LIFO inventory balance is less than the sum of the LIFO layers by $4,200,000,000,000 for pool number 7"},
  };
  for (const Case& c : cases) {
    Rows(c.difference);
    g.RoundToThousands = c.thousands;
    ScriptedDialogs dialogs;
    if (c.message) dialogs.ExpectMsgBox(TextMatch::Any(), c.message, vbOK, vbOKOnly);
    CalcTotals(book);
    if (c.message) {
      EXPECT_EQ(book.TextRC(10, 1), c.message);
      EXPECT_EQ(book.MaxRow(), 10);
    } else {
      EXPECT_EQ(book.MaxRow(), 9) << c.difference;
    }
  }
}

TEST_F(TotalsTest, CombinedSheetWording) {
  Rows(7.0);
  book.SetNumSheets(2);
  book.SetSheetName(2, "Combined");
  book.SetSheet(2);
  g.PeriodsClosed = 2;  // the combined sheet starts with period 1 whatever the bases
  book.SetMaxCol(13);
  book.SetNumberRC(8, Col(ColLifoInventory), 107);
  book.SetNumberRC(7, Col(ColLayerAtCost), 60);
  book.SetNumberRC(8, Col(ColLayerAtCost), 40);
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(),
                       "The grand total(all pools) LIFO inventory balance is higher than the sum of the LIFO "
                       "layers by $7",
                       vbOK);
  CalcTotals(book);
}

TEST_F(TotalsTest, TwiceGivesTheSameRow) {
  Rows(9.0);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("higher"), vbOK);
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("higher"), vbOK);
    CalcTotals(book);
    std::vector<double> first;
    for (Long c = 1; c <= 13; ++c) first.push_back(book.NumberRC(9, c));
    CalcTotals(book);
    for (Long c = 1; c <= 13; ++c) EXPECT_EQ(book.NumberRC(9, c), first[static_cast<size_t>(c - 1)]) << c;
    EXPECT_EQ(book.MaxRow(), 10);
  }
  // Balanced now: the row count goes back to the totals row.
  book.SetNumberRC(8, Col(ColLifoInventory), 100);
  CalcTotals(book);
  EXPECT_EQ(book.MaxRow(), 9);
  EXPECT_EQ(book.NumberRC(9, Col(ColLayerChange)), 150);
}

TEST_F(TotalsTest, RoundingNoiseAndRetailComplement) {
  Setup(2, {true, false, false}, 3);
  book.SetNumberRC(7, 6, 0.3);
  book.SetNumberRC(8, 6, -0.1);
  book.SetNumberRC(7, Col(ColLayerChange), 0.4);
  book.SetNumberRC(7, Col(ColLayerChangeAtCost), 0.2);
  CalcTotals(book);
  EXPECT_EQ(book.NumberRC(9, 6), 0);
  EXPECT_EQ(book.NumberRC(9, Col(ColLayerChange)), 0);
  EXPECT_EQ(book.NumberRC(9, Col(ColLayerChangeAtCost)), 0);
  EXPECT_EQ(book.NumberRC(9, Col(ColCumInflatorIndex)), 0);
  EXPECT_EQ(book.NumberRC(9, Col(ColLifoCostComp)), 0);
}

// ---- CalcConsolidated -------------------------------------------------------------

TEST_F(SheetTest, CombinedRowsFromTheSums) {
  Setup(3, {false, true, false});
  for (int i = 1; i <= 3; ++i) {
    g.TotalCurrentYearCost(i) = 1000.0 * i;
    g.TotalInventoryAtBase(i) = 1000.0 * i;
    g.TotalChangeAtBase(i) = i == 2 ? 0 : 100;
    g.TotalLayerChange(i) = 110;
    g.TotalLifoInventory(i) = 500.0 * i;
    g.TotalUnicapLayer(i) = 10.0 * i;
    g.TotalLayerChangeAtCost(i) = 110;
    g.TotalRemainingLayerAtCost(i) = i == 3 ? 0 : 200;
    g.TotalRemainingUnicapCost(i) = 20;
    g.TotalLifoReserve(i) = 1234.5678;
  }
  g.TotalPriorYearCost(2) = 1600;  // period 2's cost of 2000 deflated
  g.TotalIndexedCost(2) = 2000;
  CalcConsolidated(book);
  EXPECT_EQ(book.TextRC(7, 1), "12/31/2001");
  EXPECT_EQ(book.NumberRC(7, ColCumDeflatorIndex), 1.0);  // cost and base agree
  EXPECT_EQ(book.CellTypeRC(7, ColCurYrDeflatorIndex), GridCellType::kEmpty);  // never on the first row
  EXPECT_EQ(book.NumberRC(8, ColCurYrDeflatorIndex), 1.25);
  EXPECT_EQ(book.NumberRC(8, Col(ColCumInflatorIndex)), 0);  // no change at base
  EXPECT_EQ(book.NumberRC(7, Col(ColCumInflatorIndex)), 1.1);
  // The LIFO inventory with UNICAP holds the UNICAP layers to date.
  EXPECT_EQ(book.NumberRC(7, Col(ColLifoInventory)), 510);
  EXPECT_EQ(book.NumberRC(8, Col(ColLifoInventory)), 1030);
  EXPECT_EQ(book.NumberRC(9, Col(ColLifoInventory)), 1560);
  // The UNICAP rate prefers the standing layer's rate.
  EXPECT_EQ(book.NumberRC(7, Col(ColUnicapRate)), 0.1);
  EXPECT_NEAR(book.NumberRC(9, Col(ColUnicapRate)), 30.0 / 110.0, 1e-10);
  EXPECT_EQ(book.NumberRC(7, Col(ColLifoReserve)), 1234.568);
}

// Each combined figure is the exact sum of the pools' unrounded figures, rounded once by its
// cell; CalcConsolidated tells whether the pools' figures as their sheets show them add up
// to every combined figure shown. Reserves of 0.25 and 0.25 show 0 and 0 but add to 0.5,
// shown 1; of 10.2 and 20.2 they add to 30.4, shown 30 like their rows.
TEST_F(SheetTest, CombinedFiguresAddTheUnroundedPoolsAndTellWhereTheRowsDoNotAddUp) {
  struct Case {
    const char* what;
    Report16Column column;
    double first, second;
    bool addUp;
  };
  const Case cases[] = {{"reserves of a quarter", ColLifoReserve, 0.25, 0.25, false},
                        {"expenses over a half", ColLifoExpense, 10.4, 20.4, false},
                        {"costs over a half", ColCurrentYearCost, 1000.4, 2000.4, false},
                        {"reserves that foot", ColLifoReserve, 10.2, 20.2, true},
                        {"whole costs", ColCurrentYearCost, 1000, 2000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Setup(1, {false, false, false}, 2);
    g.PoolName(1) = "FIRST";
    g.PoolBasePeriod(1) = 1;
    StartPoolTotals(1);
    for (const double figure : {c.first, c.second}) {
      g.CurrentYearCost(1) = g.InventoryAtBase(1) = 5000;
      g.LifoReserve(1) = g.LifoExpense(1) = 0;
      if (c.column == ColLifoReserve) g.LifoReserve(1) = figure;
      if (c.column == ColLifoExpense) g.LifoExpense(1) = figure;
      if (c.column == ColCurrentYearCost) g.CurrentYearCost(1) = g.InventoryAtBase(1) = figure;
      AddPoolToTotals(figure == c.first ? 1 : 2, 1);
    }
    EXPECT_EQ(CalcConsolidated(book, 1), c.addUp);
    EXPECT_NEAR(book.NumberRC(7, Col(c.column)), c.first + c.second, 1e-9);
  }
}

// Only a leading "~" marks a FIFO pool, and only ExcludeFifoPools 1 leaves it out: a
// "~" in second place ("A~B") once dropped the pool from the reports while FIFO pools
// were included. Reports and Screen 3 apply the one rule.
TEST(ReportablePoolTest, FifoPoolsAreNamesBeginningWithTilde) {
  struct Case {
    const char* name;
    Integer exclude;
    bool reportable;
  };
  const Case cases[] = {
      {"ONE", 0, true},        {"ONE", 1, true},         {"~USED", 0, true}, {"~USED", 1, false},
      {"A~B", 0, true},        {"A~B", 1, true},         {"~", 1, false},    {" ~X", 1, true},
      {"   ", 0, false},       {"", 0, false},
  };
  for (const Case& c : cases) {
    ResetSharedState();
    g.PeriodsClosed = 2;
    g.PoolCount = 1;
    g.PoolName(1) = c.name;
    g.PoolBasePeriod(1) = 1;
    g.ExcludeFifoPools = c.exclude;
    EXPECT_EQ(ReportablePool(1), c.reportable) << "'" << c.name << "' exclude " << c.exclude;
    EXPECT_EQ(FifoPoolLeftOut(c.name), c.exclude == 1 && c.name[0] == '~') << c.name;
    EXPECT_EQ(PoolShownOnScreen3(1), c.reportable) << "'" << c.name << "' exclude " << c.exclude;
  }
  ResetSharedState();
}

}  // namespace
}  // namespace tw
