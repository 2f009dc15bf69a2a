// The fill of Screen 3's grid that the LIFO inputs reader runs when DataModified is -1.
#include <gtest/gtest.h>

#include "core/files/lifo_inputs.h"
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

}  // namespace
}  // namespace tw::input_test
