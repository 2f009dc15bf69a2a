/*
 * Pins how the five percent test turns general categories into pools on PPI and CPI sheets. A case
 * fills the shared row tables, with the FIFO dollars in slot 0, then calls Run and reads back
 * pools and names. A group with at least 5% of the total becomes a pool; the smaller ones join the
 * largest pool, or form one more pool when together they pass 5%.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/shared_state.h"
#include "ipic/computations/five_percent_pooling.h"
#include "ipic_test_support.h"

namespace tw {
namespace {

struct SheetRow {
  const char* code;
  const char* name;
  Double fifo;
};

class PoolingTest : public test_support::IpicRunTest {
 protected:
  // A PPI run over the rows given (rows 1001..), per-pool tables sized for 15 groups.
  void PpiSheet(const std::vector<SheetRow>& rows) {
    SizeRows(1001, 1000 + static_cast<Integer>(rows.size()), 15);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Integer row = 1001 + static_cast<Integer>(i);
      g.CategoryCode(row) = rows[i].code;
      g.CategoryName(row) = rows[i].name;
      g.LineFifo(0, row) = rows[i].fifo;
    }
    cpi_ = 0;
    ppi_ = 1;
  }
  void Run() {
    RunPoolingTest(g.RunFlags, cpi_, ppi_, g.FirstCategoryRow, g.CategoryRowIndex, g.IpicRowPool, g.LineFifo,
                   g.PoolCategoryIndex, g.IpicPoolCount, restPool_, g.IpicPoolName, g.CategoryName, g.CategoryCode);
  }
  // Slot p of a row holds p itself when the row belongs to pool p; 0 means no pool has the row.
  Integer PoolOf(Integer row) const {
    for (Integer p = 1; p <= g.IpicRowPool.UBound(1); ++p) {
      if (g.IpicRowPool(p, row) == p) return p;
    }
    return 0;
  }
  Integer cpi_ = 0;
  Integer ppi_ = 0;
  // Starts at -1, which no test expects, so a 1 or 3 must come from the run.
  Integer restPool_ = -1;
};

// Of 100, group 01 has 40 + 20 = 60 and group 02 has 35. Groups 03 and 04 hold 3 + 2 = 5, exactly
// 5%, which is not enough for the rest to stand alone.
TEST_F(PoolingTest, SmallGroupsJoinTheLargestPool) {
  PpiSheet({{"01", "FARM PRODUCTS:", 40}, {"0111", "Fruits", 20}, {"02", "PROCESSED FOODS", 35},
            {"03", "TEXTILES", 3}, {"04", "HIDES", 2}});
  g.PoolCount = 3;
  g.ResizePoolInputArrays(3);
  g.InputFifo(2) = 7;
  Run();
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_EQ(g.IpicPoolCount, 2);
  EXPECT_EQ(restPool_, 1);
  EXPECT_EQ(PoolOf(1001), 1);
  EXPECT_EQ(PoolOf(1002), 1);
  EXPECT_EQ(PoolOf(1003), 2);
  EXPECT_EQ(PoolOf(1004), 1);
  EXPECT_EQ(PoolOf(1005), 1);
  EXPECT_EQ(g.IpicPoolName(1), "FARM PRODUCTS & ALL OTHER");
  EXPECT_EQ(g.IpicPoolName(2), "PROCESSED FOODS");
  EXPECT_EQ(g.CategoryPoolNumber(2, 1), 1);
  EXPECT_EQ(g.CategoryPoolNumber(2, 2), 2);
  EXPECT_EQ(g.CategoryPoolNumber(2, 3), 1);
  EXPECT_EQ(g.CategoryPoolNumber(2, 4), 1);
  // The pool's slots of the row tables.
  EXPECT_EQ(g.LineFifo(2, 1003), 35);
  EXPECT_EQ(g.RowInPool(2, 1003), 1);
  EXPECT_EQ(g.RowInPool(1, 1003), 0);
  EXPECT_EQ(g.RunFlags(7), 1);
  EXPECT_EQ(cpi_, 0);
  // The company's pools grow to the group count, keeping the inputs.
  EXPECT_EQ(g.PoolCount, 15);
  EXPECT_EQ(g.InputFifo.UBound(), 15);
  EXPECT_EQ(g.InputFifo(2), 7);
}

// The rest is 2.5 + 2.6 = 5.1 of 100, so it becomes pool 3 and the largest pool keeps its plain
// name.
TEST_F(PoolingTest, RestAboveFivePercentIsAPoolOfItsOwn) {
  PpiSheet({{"01", "FARM PRODUCTS", 60}, {"02", "PROCESSED FOODS", 34.9}, {"03", "TEXTILES", 2.5},
            {"04", "HIDES", 2.6}});
  Run();
  EXPECT_EQ(g.IpicPoolCount, 3);
  EXPECT_EQ(restPool_, 3);
  EXPECT_EQ(PoolOf(1003), 3);
  EXPECT_EQ(PoolOf(1004), 3);
  EXPECT_EQ(g.IpicPoolName(1), "FARM PRODUCTS");
  EXPECT_EQ(g.IpicPoolName(3), "ALL OTHER");
}

TEST_F(PoolingTest, ThresholdEdges) {
  struct Case {
    const char* what;
    std::vector<SheetRow> rows;
    Integer pools;
    std::vector<Integer> poolOfRow;  // rows 1001..
  };
  // Pools are numbered by group, not by row: in the last case group 05 on row 1001 gets pool 2.
  // The zero total yields all 15 groups the tables are sized for. With the negatives the total is
  // 92, and the -8 left over joins the only pool.
  const Case cases[] = {
      {"exactly 5% qualifies", {{"01", "A", 95}, {"02", "B", 5}}, 2, {1, 2}},
      {"of two equal groups the first is the largest", {{"01", "A", 50}, {"02", "B", 50}, {"03", "C", 0}}, 2, {1, 2, 1}},
      {"a zero total makes every group a pool", {{"01", "A", 0}, {"02", "B", 0}}, 15, {1, 2}},
      {"negative amounts count", {{"01", "A", 100}, {"02", "B", -4}, {"03", "C", -4}}, 1, {1, 1, 1}},
      // A later row of a lower group no longer hides the groups above it.
      {"all groups are tested", {{"05", "E", 50}, {"02", "B", 50}}, 2, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSharedState();
    PpiSheet(c.rows);
    Run();
    EXPECT_EQ(g.ErrorFlag, 0);
    EXPECT_EQ(g.IpicPoolCount, c.pools);
    for (std::size_t i = 0; i < c.poolOfRow.size(); ++i) EXPECT_EQ(PoolOf(1001 + static_cast<Integer>(i)), c.poolOfRow[i]) << i;
  }
}

// The 2 left over joins pool 1, so its name is rebuilt from the group's heading and GROCERY is
// lost.
TEST_F(PoolingTest, CompanyNamesStayButTheLargestTakesTheRestsName) {
  PpiSheet({{"01", "FARM PRODUCTS", 60}, {"02", "PROCESSED FOODS", 38}, {"03", "TEXTILES", 2}});
  g.IpicPoolName(1) = "GROCERY";
  g.IpicPoolName(2) = "BAKERY";
  Run();
  EXPECT_EQ(g.IpicPoolName(1), "FARM PRODUCTS & ALL OTHER");
  EXPECT_EQ(g.IpicPoolName(2), "BAKERY");
}

// Row 102 counts under the heading on row 101. The amounts 50, 30 and 20 leave no dollars over,
// yet the largest pool still gets the suffix.
TEST_F(PoolingTest, NewCpiSeriesMajorGroupsAndCategoryPoolNumbers) {
  SizeRows(101, 285, 12);
  g.CategoryName(101) = "FOOD & BEVERAGES:";
  g.CategoryName(190) = "FUEL OIL & OTHER FUELS";
  g.CategoryName(285) = "TOBACCO & SMOKING PRODUCTS";
  g.LineFifo(0, 102) = 50;
  g.LineFifo(0, 190) = 30;
  g.LineFifo(0, 285) = 20;
  g.NewCpiSeries = 1;
  cpi_ = 1;
  ppi_ = 0;
  Run();
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_EQ(cpi_, 2);
  EXPECT_EQ(g.IpicPoolCount, 3);
  EXPECT_EQ(g.IpicPoolName(1), "FOOD & BEVERAGES & ALL OTHER");
  EXPECT_EQ(g.IpicPoolName(2), "HOUSEHOLD");
  EXPECT_EQ(g.IpicPoolName(3), "OTHER GOODS & SERVICES");
  EXPECT_EQ(PoolOf(150), 1);
  EXPECT_EQ(PoolOf(200), 2);
  EXPECT_EQ(g.RowInPool(1, 102), 0);  // CPI rows are marked later, by the weights step
  // Element 0 is padding, so the index equals the category number.
  const Integer expected[13] = {0, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  for (Integer c = 1; c <= 12; ++c) EXPECT_EQ(g.CategoryPoolNumber(0, c), expected[c]) << c;
}

// A1 gives no group number, so its 10 dollars have no category to go to, and Basic's subscript
// error 9 is recorded with the row.
TEST_F(PoolingTest, DollarsWithoutAGeneralCategoryFailAndAreRecorded) {
  PpiSheet({{"01", "FARM PRODUCTS", 60}, {"A1", "ODD CODE", 10}});
  Run();
  EXPECT_EQ(g.ErrorFlag, 1);
  ASSERT_EQ(g.IpicRunErrors.size(), 1u);
  EXPECT_EQ(g.IpicRunErrors[0].procedure, "RunPoolingTest");
  EXPECT_EQ(g.IpicRunErrors[0].row, 1002);
  EXPECT_EQ(g.IpicRunErrors[0].detail, "A1");
  EXPECT_EQ(g.IpicRunErrors[0].number, 9);
}

}  // namespace
}  // namespace tw
