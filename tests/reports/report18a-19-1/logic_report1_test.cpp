// Report 1: the FIFO and index ranges and the matrix of projected expenses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/engine/current_period.h"
#include "core/engine/period_close.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18a-19-1/logic/report1_matrix.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"

namespace tw {
namespace {

TEST(Report1Range, FirstValueIncrementAndRows) {
  struct Case {
    double lastFifo, step, first, increment;
  };
  const std::vector<Case> cases = {
      {5000000, 1e6, 3000000, 100000},
      {1234567, 1e6, 800000, 50000},
      {1000, 1000, 0, 50},
      {0, 1000, 0, 50},
      {7.5e9, 1e10, 5e9, 5e8},  // beyond the old table: the steps go on
      {1e12, 1e12, 7e11, 5e10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastFifo);
    EXPECT_EQ(Report1StepSize(c.lastFifo), c.step);
    double first = -1, increment = -1;
    Report1FifoRange(c.lastFifo, first, increment);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(increment, c.increment);
  }
}

class Report1MatrixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock([] { return DateSerial(2025, 3, 14) + 0.5; });
    histco::CompanyShape shape;
    shape.name = "EXAMPLE CO";
    shape.periodsClosed = 3;
    shape.pools = {histco::PoolHistory{"SHRINKING", 1, {1000, 1210, 5000000}, {1.0, 1.1, 1.1}},
                   histco::PoolHistory{"EMPTY", 2, {}, {}}};
    histco::WriteCompany(dir.path() + "/", shape);
  }
  void TearDown() override {
    SetClock(nullptr);
    ResetSharedState();
  }
  testing::TempDir dir;
};

TEST_F(Report1MatrixTest, MatrixAndGrid) {
  const Report1Matrix m = CalcReport1Matrix(1, {});
  ASSERT_TRUE(m.ok) << m.message;
  EXPECT_EQ(m.lastFifo, 5000000);
  ASSERT_EQ(m.fifo.size(), 40u);
  EXPECT_EQ(m.fifo.back(), 6900000);
  EXPECT_EQ(m.index[3], 1.0f);
  EXPECT_EQ(m.shown.text[0], "3,000,000");
  EXPECT_EQ(m.shown.text[1], "100,000");
  EXPECT_EQ(m.shown.text[2], ".97");
  // Method 1, column 1.00: every FIFO above the last balance shows 0.
  for (size_t r = 0; r < m.fifo.size(); ++r) {
    if (m.fifo[r] > m.lastFifo) {
      EXPECT_EQ(m.expense[r][3], 0) << m.fifo[r];
    }
  }
  // A cell is the engine's projection of that FIFO and index, rounded.
  g.CurrentPool = 1;
  g.CurrentFifo = m.fifo[5];
  g.CurrentIndexInput = 0.97;
  g.CurrentLayerPricingIndex = 0.97;
  g.CurrentInventoryAtBase = 0;
  ASSERT_TRUE(ComputeCurrentPeriod().ok);
  EXPECT_EQ(m.expense[5][0], std::nearbyint(g.CurrentLifoExpense));

  WorkbookGrid book;
  FillReport1Grid(book, 1, m);
  EXPECT_EQ(book.SheetName(1), "Report 1");  // in the saved workbook too, not "Sheet1"
  EXPECT_EQ(book.TextRC(3, 1), "PROJECTION FOR:12/31/2004    For Pool 1  SHRINKING");
  EXPECT_EQ(book.TextRC(6, 2), ".97");
  EXPECT_EQ(book.TextRC(6, 11), "1.06");
  EXPECT_EQ(book.TextRC(48, 1), "Actual FIFO balance at 12/31/2003 year end: 5,000,000");
  EXPECT_EQ(book.TextRC(51, 1), "12/31/2004 Minimum FIFO balance required to avoid LIFO layer erosions:");
  EXPECT_NEAR(book.NumberRC(52, 2), 0.97 * 5000000, 1e-3);
}

TEST_F(Report1MatrixTest, EntriesThatGiveNoMatrix) {
  struct Case {
    const char* name;
    Integer pool;
    size_t box;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"letters", 1, 0, "abc"},          {"negative increment", 1, 1, "-5"}, {"zero increment", 1, 1, "0"},
      {"zero index step", 1, 3, "0"},     {"pool without history", 2, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Report1Entries e;
    if (c.text[0] != 0) {
      e.text[c.box] = c.text;
      e.edited[c.box] = true;
    }
    const Report1Matrix m = CalcReport1Matrix(c.pool, e);
    EXPECT_FALSE(m.ok);
    EXPECT_FALSE(m.message.empty());
  }
  // A small increment: rows stop at 500, with a note.
  Report1Entries e;
  e.text[1] = "1";
  e.edited[1] = true;
  const Report1Matrix m = CalcReport1Matrix(1, e);
  ASSERT_TRUE(m.ok);
  EXPECT_EQ(m.fifo.size(), 500u);
  EXPECT_FALSE(m.message.empty());
}

// A pool added for the period under way has no history: its projection is the base period
// the close books from its inputs, at any index, under the pool's own title and balances.
TEST(Report1NewPool, ShowsTheBasePeriodTheCloseBooks) {
  struct Case {
    const char* name;
    bool retail;
    double expectedExpense;  // booked for the pool's FIFO of 400,000
  };
  const std::vector<Case> cases = {{"cost", false, 0}, {"retail", true, 25000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    SetClock([] { return DateSerial(2025, 3, 14) + 0.5; });
    histco::CompanyShape shape;
    shape.name = "EXAMPLE CO";
    shape.periodsClosed = 3;
    shape.retail = c.retail;
    shape.pools = {histco::GrowingPool("GROWING", 1, 3, 500000), histco::PoolHistory{"ADDED", 4, {}, {}}};
    histco::WriteCompany(dir.path() + "/", shape);
    histco::WriteInputs(dir.path() + "/inputs2004.prn", {{1, 560000, 1.03, 1, 0.6, 0.75}, {2, 400000, 1.0, 1, 0.75, 0.8125}});

    const Report1Matrix m = CalcReport1Matrix(2, {});
    ASSERT_TRUE(m.ok) << m.message;
    EXPECT_TRUE(m.newPool);
    EXPECT_EQ(m.lastFifo, 0);  // the pool's own last year: it had none
    EXPECT_EQ(m.lastIndex, 0);
    const auto at = std::find(m.fifo.begin(), m.fifo.end(), 400000.0);
    ASSERT_NE(at, m.fifo.end()) << "the default rows spread around the pool's FIFO";
    const size_t row = static_cast<size_t>(at - m.fifo.begin());
    WorkbookGrid book;
    FillReport1Grid(book, 1, CalcReport1Matrix(1, {}));  // the screen showed pool 1 before
    FillReport1Grid(book, 2, m);
    EXPECT_EQ(book.TextRC(3, 1), "PROJECTION FOR:12/31/2004    For Pool 2  ADDED");
    EXPECT_EQ(book.TextRC(static_cast<Long>(m.fifo.size()) + 8, 1), "Actual FIFO balance at 12/31/2003 year end: ");

    // The close books the pool's base period; the projection of its FIFO is that figure
    // in every index column, and any FIFO is booked at index 1 the same way.
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
    ASSERT_EQ(g.PeriodsClosed, 4);
    g.CurrentPool = 2;
    g.PoolIndex = 2;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_EQ(g.LifoInventory(4), c.retail ? 300000 : 400000);
    const double booked = g.LifoExpense(4);
    EXPECT_NEAR(booked, c.expectedExpense, 1e-6);
    for (size_t col = 0; col < 10; ++col) EXPECT_EQ(m.expense[row][col], std::nearbyint(booked)) << col;
    for (size_t r = 0; r < m.fifo.size(); ++r) {
      const double expected = c.retail ? std::nearbyint((0.8125 - 0.75) * m.fifo[r]) : 0.0;
      const double shown = std::fabs(expected) < 10 ? 0.0 : expected;
      for (size_t col = 0; col < 10; ++col) ASSERT_EQ(m.expense[r][col], shown) << m.fifo[r] << " column " << col;
    }
    SetClock(nullptr);
    ResetSharedState();
  }
}

// The four boxes read an entry as the field it holds is read everywhere: the FIFO values as
// a FIFO inventory, the first index as a current index, the index increment as a number.
TEST_F(Report1MatrixTest, EntriesAreReadByTheirFieldsRules) {
  struct Case {
    size_t box;
    const char* text;
    bool taken;
    double value;  // the first FIFO, the increment, the first index or its step
  };
  const std::vector<Case> cases = {
      {2, "(3%)", true, 0.97},        {2, "3%", true, 1.03},          {2, "-3%", true, 0.97},
      {2, "1.02", true, 1.02},        {2, "1e1", false, 0},           {2, "0", false, 0},
      {2, "abc", false, 0},           {3, "0.02", true, 0.02},        {3, "1e1", false, 0},
      {3, "2%", false, 0},            {3, "(0.01)", true, -0.01},     {0, "$4,000,000", true, 4000000},
      {0, "(3%)", false, 0},          {0, "1e6", false, 0},           {0, "(500)", false, 0},
      {0, "4,000,000.", true, 4000000}, {1, "250,000", true, 250000}, {1, "1,00", false, 0},
      {0, "  ", false, 0},
      // The first index shown in a percent format ("99.5%" the index 0.995) is no change of
      // one period, refused as on every road that takes a current index.
      {2, "99.5%", false, 0},         {2, "(50%)", false, 0},         {2, "49%", true, 1.49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("box ") + std::to_string(c.box + 1) + " \"" + c.text + "\"");
    Report1Entries e;
    e.text[c.box] = c.text;
    e.edited[c.box] = true;
    const Report1Matrix m = CalcReport1Matrix(1, e);
    if (!c.taken) {
      EXPECT_FALSE(m.ok);
      EXPECT_FALSE(m.message.empty());
      if (std::string(c.text) == "99.5%") {
        EXPECT_NE(m.message.find("99.5% would give the index 1.995; it may well be the index 0.995"), String::npos)
            << m.message;
      }
      continue;
    }
    if (c.value < 0) {  // a negative step is read, then refused as a step
      EXPECT_FALSE(m.ok);
      EXPECT_EQ(m.message, "The index increment must be above 0.");
      continue;
    }
    ASSERT_TRUE(m.ok) << m.message;
    switch (c.box) {
      case 0: EXPECT_EQ(m.fifo[0], c.value); break;
      case 1: EXPECT_EQ(m.fifo[1] - m.fifo[0], c.value); break;
      case 2: EXPECT_EQ(m.index[0], static_cast<float>(c.value)); break;
      case 3: EXPECT_EQ(m.index[1] - m.index[0], static_cast<float>(0.97f + static_cast<float>(c.value)) - 0.97f); break;
    }
  }
}

// A company that keeps its balances in thousands: a projected expense shows as 0 only
// below 0.01 (ten dollars), not below 10 (ten thousand dollars). Each cell is checked
// against the engine's own projection of its FIFO value and index.
TEST(Report1Thousands, SmallExpensesFollowTheScaleOfTheBalances) {
  testing::TempDir dir;
  histco::CompanyShape shape;
  shape.roundToThousands = -3;
  shape.pools = {histco::PoolHistory{"SMALL", 1, {100, 105, 110}, {1.0, 1.02, 1.04}}};
  histco::WriteCompany(dir.path() + "/", shape);
  Report1Entries e;
  e.text[0] = "100";  // FIFO values 100, 101, ... thousand around the last balance
  e.text[1] = "1";
  e.edited[0] = e.edited[1] = true;
  for (const Integer scale : {Integer{-3}, Integer{0}}) {
    SCOPED_TRACE(scale);
    g.RoundToThousands = scale;
    const Report1Matrix m = CalcReport1Matrix(1, e);
    ASSERT_TRUE(m.ok) << m.message;
    int small = 0;  // cells whose expense lies between 0.5 and 10
    for (size_t r = 0; r < m.fifo.size(); ++r) {
      for (size_t c = 0; c < 10; ++c) {
        const double index = std::nearbyint(m.index[c] * 1000.0) / 1000.0;
        if (index == 1.0 && m.fifo[r] > m.lastFifo) continue;  // shown as 0 by its own rule
        g.CurrentPool = 1;
        g.CurrentFifo = m.fifo[r];
        g.CurrentIndexInput = index;
        g.CurrentLayerPricingIndex = index;
        g.CurrentInventoryAtBase = 0;
        ASSERT_TRUE(ComputeCurrentPeriod().ok);
        const double expense = g.CurrentLifoExpense;
        if (std::fabs(expense) >= 0.5 && std::fabs(expense) < 10) ++small;
        const double least = scale == -3 ? 0.01 : 10.0;
        EXPECT_EQ(m.expense[r][c], std::fabs(expense) < least ? 0.0 : std::nearbyint(expense))
            << m.fifo[r] << " at " << index;
      }
    }
    EXPECT_GT(small, 0);  // the fixture reaches the cells the two scales show differently
  }
  ResetSharedState();
}

}  // namespace
}  // namespace tw
