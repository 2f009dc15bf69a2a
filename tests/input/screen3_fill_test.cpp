// The fill of Screen 3's grid that the LIFO inputs reader runs when DataModified is -1.
#include <gtest/gtest.h>

#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "core/helpers/report_totals.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_load.h"
#include "input/logic/screen3_fill.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"

namespace tw::input_test {
namespace {

class Screen3FillTest : public CompanyTest {
 protected:
  void TearDown() override {
    SetScreen3FillHook(nullptr);
    CompanyTest::TearDown();
  }
  ScriptedDialogs dialogs_;
  WorkbookGrid grid_;
};

TEST_F(Screen3FillTest, CostRowsForTheNamedPools) {
  Company c;
  c.pools = {{"One", 1, 1000}, {"", 1, 0}, {"Three", 1, 3000}};
  Create(c);
  WriteInputs("in.prn", {{1, {900, 1.05}}, {3, {3300, 1.05}}});
  SetScreen3FillHook([this](const IndexesAsWritten& w) { FillScreen3FromInputs(grid_, w); });
  g.DataModified = -1;
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_EQ(g.DataModified, 0);
  EXPECT_EQ(grid_.NumberRC(7, 1), 1);
  EXPECT_EQ(grid_.NumberRC(9, 1), 3);
  EXPECT_TRUE(grid_.RowHiddenAt(8));
  EXPECT_TRUE(grid_.RowHiddenAt(10));
  EXPECT_EQ(grid_.TextRC(11, 2), "   TOTALS OR WTD AVG");
  EXPECT_EQ(grid_.MaxCol(), 9);
  EXPECT_EQ(grid_.TextRC(7, 9), "E");  // 1000 x 1.05 above 900
  EXPECT_EQ(grid_.TextRC(9, 9), " ");
  EXPECT_EQ(grid_.NumberRC(11, 3), 4000);
  EXPECT_NEAR(grid_.NumberRC(11, 8), grid_.NumberRC(7, 8) + grid_.NumberRC(9, 8), 1e-9);
  EXPECT_TRUE(grid_.SheetLocked());
}

// A pool without FIFO is calculated at an index of 1 (the reader takes 1 for it), while its
// cell shows the index its line writes, as typed and saved; a pool with FIFO shows the one read.
TEST_F(Screen3FillTest, APoolWithoutFifoShowsItsIndexAsTheFileWritesIt) {
  Company c;
  c.pools = {{"One", 1, 1000}, {"Two", 1, 2000}};
  Create(c);
  WriteInputs("in.prn", {{1, {0, 1.05}}, {2, {2100, 1.03}}});
  SetScreen3FillHook([this](const IndexesAsWritten& w) { FillScreen3FromInputs(grid_, w); });
  g.DataModified = -1;
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_EQ(g.InputCurrentIndex(1), 1);
  EXPECT_NEAR(grid_.NumberRC(7, 6), 1.05, 1e-9);
  EXPECT_NEAR(grid_.NumberRC(9, 6), 1.03, 1e-9);
}

TEST_F(Screen3FillTest, RetailDualIndexColumns) {
  Company c;
  c.basis = RetailMethod;
  c.method = DualIndex;
  c.pools = {{"One", 1, 1000, 0.6, 0.8}};
  Create(c);
  WriteInputs("in.prn", {{1, {1100, 1.02, 1.01, 0.62, 0.79}}});
  SetScreen3FillHook([this](const IndexesAsWritten& w) { FillScreen3FromInputs(grid_, w); });
  g.DataModified = -1;
  EXPECT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_FLOAT_EQ(static_cast<float>(grid_.NumberRC(7, 9)), 0.6f);
  EXPECT_NEAR(grid_.NumberRC(7, 10), 0.62, 1e-9);
  EXPECT_NEAR(grid_.NumberRC(7, 11), 0.8, 1e-9);
  EXPECT_NEAR(grid_.NumberRC(7, 12), 0.79, 1e-6);
  EXPECT_EQ(grid_.NumberRC(7, 13), 800);
  EXPECT_NE(grid_.NumberRC(7, 15), 0);
  EXPECT_EQ(grid_.MaxCol(), 16);
  // Without DataModified -1 the reader leaves the grid alone.
  WorkbookGrid untouched;
  SetScreen3FillHook([&untouched](const IndexesAsWritten& w) { FillScreen3FromInputs(untouched, w); });
  EXPECT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_EQ(untouched.LastUsedRow(), 0);
}

// After an inputs read the totals row holds the exact sums of the pools' LIFO figures, and
// the note under it says so where the rounded rows do not add to them, as after a
// calculation: LIFO inventories of 1,000.60 and 2,000.60 show 1,001 and 2,001 beside a
// total of 3,001.
TEST_F(Screen3FillTest, TotalsFollowTheOneTotallingRuleWithItsNote) {
  struct Case {
    const char* name;
    double fifo1, fifo2;
    bool noted;
  };
  const Case cases[] = {
      {"whole dollars add up", 1000, 2000, false},
      {"cents round apart", 1000.6, 2000.6, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    Company c;
    c.pools = {{"One", 1, 1000}, {"Two", 1, 2000}};
    Create(c);
    WriteInputs("in.prn", {{1, {k.fifo1, 1.0}}, {2, {k.fifo2, 1.0}}});
    WorkbookGrid grid;
    SetScreen3FillHook([&grid](const IndexesAsWritten& w) { FillScreen3FromInputs(grid, w); });
    g.DataModified = -1;
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    const Long totals = 11, inventory = 8;
    ASSERT_EQ(grid.TextRC(totals, 2), "   TOTALS OR WTD AVG");
    EXPECT_NEAR(grid.NumberRC(totals, inventory), k.fifo1 + k.fifo2, 1e-6);
    Screen3Layout L;
    L.T = totals;
    EXPECT_EQ(grid.TextRC(L.RoundedFiguresNoteRow(), 2), k.noted ? String(kRoundedFiguresNote) : String());
  }
}

// "E" by one rule on every road that fills Screen 3: last period's FIFO at this period's
// index above this period's FIFO, but never for a pool the last period liquidated by the
// index -2 (no layer is left to erode) nor for a pool new this period.
TEST_F(Screen3FillTest, ErosionFlagFollowsOneRuleAfterALiquidation) {
  Company c;
  c.pools = {{"Kept", 1, 1000}, {"Liquidated", 1, 1000}};
  Create(c);
  CloseWith({{1, {1320, 1.1}}, {2, {1320, 1.1}}});
  CloseWith({{1, {1300, 1.0}}, {2, {1300, kLiquidatingIndex}}});
  // 1,300 x 1.05 = 1,365 is above 1,155 for both pools.
  WriteInputs("in.prn", {{1, {1155, 1.05}}, {2, {1155, 1.05}}});
  const char* expected[] = {"E", " "};

  // The fill after an inputs read.
  WorkbookGrid filled;
  SetScreen3FillHook([&filled](const IndexesAsWritten& w) { FillScreen3FromInputs(filled, w); });
  g.DataModified = -1;
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  SetScreen3FillHook(nullptr);
  // The load and its calculation.
  WorkbookGrid loaded;
  Screen3Session session;
  ASSERT_EQ(BuildScreen3Sheet(loaded, session), Screen3LoadStatus::kLoaded);
  for (Integer p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    const Long r = 5 + 2 * p;
    EXPECT_EQ(filled.TextRC(r, 9), expected[p - 1]) << "fill";
    EXPECT_EQ(loaded.TextRC(r, session.layout.flag), expected[p - 1]) << "load";
    g.CurrentPool = p;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_EQ(PoolLayersErode(p, false, 1300), p == 1);
    EXPECT_FALSE(PoolLayersErode(p, true, 1300)) << "a pool new this period";
  }
}

}  // namespace
}  // namespace tw::input_test
