// The data input sheet projected from last year's Report 23, in both layouts.
#include <gtest/gtest.h>

#include <map>

#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "tests/workbook/import/import_support.h"
#include "workbook/import/data_input_sheet_import.h"

namespace tw {
namespace {

using testing::FormatAt;
using testing::SavedBook;

class ProjectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    g.PeriodsClosed = 3;
    g.PeriodName(4) = "12/31/2009";
    g.LastIpicDataFile() = "C:\\ACME\\IPICRpts122008.xlp";
  }
  ScriptedDialogs dialogs_;
  ExcelFileGrid spread_;
  WorkbookGrid grid_;
};

TEST_F(ProjectionTest, PlainLayout) {
  SavedBook b({"Report 24", "Report 23"});
  b.Sheet(2).Text(1, 1, "ACME HARDWARE").Text(7, 3, "BALANCE");
  b.Text(8, 1, "Before any pool").Text(8, 2, "SAF1").Num(8, 3, 10, "#,##0");
  b.Text(9, 1, "POOL NUMBER: 123");
  b.Text(10, 1, "Beef").Text(10, 2, "12345^").Num(10, 3, 1234.5678, "#,##0");
  b.Text(11, 1, "Dropped: text in 5").Text(11, 2, "SAF2").Num(11, 3, 99, "#,##0").Text(11, 5, "X");
  b.Text(12, 1, "Pork").Text(12, 2, "SAF3>>").Num(12, 3, 1e308, "0");
  b.Text(13, 1, "SUM OF REMAINING ITEMS").Text(13, 2, "REM").Num(13, 3, 50, "0");
  b.Text(14, 1, "Dropped: no balance").Text(14, 2, "SAF4");
  b.Text(15, 1, "POOL NUMBER: X1");
  b.Text(16, 1, "Lamb").Text(16, 2, "SAF5").Num(16, 3, 7, "0");
  b.Text(17, 1, "No balance before the total").Text(17, 2, "SAF6");
  b.Text(18, 1, "GRAND TOTAL INVENTORY DOLLARS").Num(18, 3, 2345.25, "#,##0");
  b.Text(19, 1, "Notes").Text(19, 2, "SAF7").Num(19, 3, 1, "0");
  b.Load(spread_);
  EXPECT_TRUE(ProjectFromReport23Sheets(spread_, grid_));
  EXPECT_EQ(grid_.TextRC(1, 1), "IPIC DATA INPUT SHEET FOR ACME HARDWARE");
  EXPECT_EQ(grid_.TextRC(2, 1), "FOR YEAR ENDED: 12/31/2009");
  EXPECT_EQ(grid_.TextRC(3, 1), "C:\\ACME\\IPICRpts122008.xlp");
  EXPECT_EQ(grid_.TextRC(5, 1), "BLS");
  EXPECT_EQ(grid_.TextRC(6, 1), "CATEGORY ");
  EXPECT_EQ(grid_.TextRC(7, 2), "ASSIGNMENT");
  EXPECT_EQ(grid_.TextRC(7, 3), "BALANCE");
  EXPECT_EQ(grid_.TextRC(7, 4), "CATEGORY DESCRIPTION");
  EXPECT_EQ(grid_.ColWidthTwips(4), 2500);
  const struct {
    const char* code;
    const char* pool;
    double balance;
    const char* description;
  } rows[] = {{"SAF1", "0", 10, "Before any pool"},
              {"12345", "123", 1234.5678, "Beef"},
              {"SAF3>", "123", 1e308, "Pork"},
              {"REM", "123", 50, "SUM OF REMAINING ITEMS"},
              {"SAF5", "123", 7, "Lamb"},
              {"", "", 2345.25, "GRAND TOTAL INVENTORY DOLLARS"}};
  Long r = 8;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.description);
    EXPECT_EQ(grid_.TextRC(r, 1), row.code);
    EXPECT_EQ(grid_.TextRC(r, 2), row.pool);
    EXPECT_EQ(grid_.NumberRC(r, 3), row.balance);
    EXPECT_EQ(FormatAt(grid_, r, 3), "#,###.00");
    EXPECT_EQ(grid_.TextRC(r, 4), row.description);
    ++r;
  }
  for (Long c = 1; c <= 4; ++c) EXPECT_EQ(grid_.TextRC(r, c), "") << c;  // nothing below
  EXPECT_EQ(grid_.LastUsedRow(), r - 1);
}

TEST_F(ProjectionTest, WeightedLayout) {
  SavedBook b({"Report 23 "});
  b.Text(1, 1, "ACME").Text(7, 3, "WEIGHT");
  b.Text(8, 1, "POOL NUMBER:7");
  b.Text(9, 1, "Marked").Text(9, 2, "SAF1^").Text(9, 5, "X");
  b.Text(10, 1, "Weight mark").Text(10, 2, "SAF2^").Text(10, 3, "0.50*");
  b.Text(11, 1, "SUM OF REMAINING ITEMS").Num(11, 5, 40, "0");
  b.Text(12, 1, "Plain").Text(12, 2, "SAF3").Num(12, 3, 0.5, "0.000").Num(12, 5, 1500.75, "#,##0");
  b.Text(13, 1, "Balance mark").Text(13, 2, "SAF4#").Text(13, 5, "100x");
  b.Text(14, 1, "GRAND TOTAL INVENTORY DOLLARS").Text(14, 5, "$(1,600.75)");
  b.Load(spread_);
  EXPECT_TRUE(ProjectFromReport23Sheets(spread_, grid_));
  EXPECT_EQ(grid_.TextRC(8, 1), "SAF1^");
  EXPECT_EQ(grid_.TextRC(8, 2), "7");
  EXPECT_EQ(grid_.TextRC(8, 3), "X");
  EXPECT_EQ(FormatAt(grid_, 8, 3), "General");
  EXPECT_EQ(grid_.TextRC(9, 1), "SAF2^");
  EXPECT_EQ(grid_.TextRC(9, 3), "*");
  EXPECT_EQ(FormatAt(grid_, 9, 3), "#,###.00");
  EXPECT_EQ(grid_.TextRC(10, 1), "SAF3");
  EXPECT_EQ(grid_.NumberRC(10, 3), 1500.75);
  EXPECT_EQ(grid_.TextRC(11, 1), "SAF4#");
  EXPECT_EQ(grid_.NumberRC(11, 3), 100);  // the mark shown, then the balance read over it
  EXPECT_EQ(grid_.NumberRC(12, 3), -1600.75);
  EXPECT_EQ(grid_.TextRC(12, 1), "");
  EXPECT_EQ(grid_.TextRC(12, 4), "GRAND TOTAL INVENTORY DOLLARS");
}

TEST_F(ProjectionTest, AGrandTotalThatIsNoNumberIsNamedAndLeftOut) {
  SavedBook b({"Report 23"});
  b.Text(8, 1, "Beef").Text(8, 2, "SAF1").Num(8, 3, 5, "0");
  b.Text(9, 1, "GRAND TOTAL INVENTORY DOLLARS").Text(9, 3, "see notes");
  b.Load(spread_);
  dialogs_.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("row 9"), vbOK);
  EXPECT_TRUE(ProjectFromReport23Sheets(spread_, grid_));
  EXPECT_EQ(grid_.TextRC(8, 1), "SAF1");
  EXPECT_EQ(grid_.TextRC(9, 4), "");
  EXPECT_EQ(grid_.LastUsedRow(), 8);
}

// A Report 23 of 300 rows: 12 pools of 20 category lines with balances, 5 more in the
// first ten pools, and 20 lines without balance, a remaining-items line per pool, the
// grand total and notes below it. Every balance reaches its pool; the pool sums equal the
// source's.
TEST_F(ProjectionTest, ThreeHundredRows) {
  SavedBook b({"Report 23"});
  Long r = 8;
  std::map<Long, double> poolSums;
  Long retained = 0;
  double total = 0;
  for (Long pool = 1; pool <= 12; ++pool) {
    b.Text(r++, 1, "POOL NUMBER: " + std::to_string(pool * 10));
    const Long lines = 20 + (pool <= 10 ? 5 : 0);
    for (Long i = 1; i <= lines; ++i, ++r) {
      b.Text(r, 1, "Category " + std::to_string(i)).Text(r, 2, "SA" + std::to_string(100 + i) + "^");
      const double balance = 1000.25 * i + pool;
      b.Num(r, 3, balance, "#,##0");
      poolSums[pool * 10] += balance;
      total += balance;
      ++retained;
    }
    for (Long i = 0; i < (pool <= 8 ? 2 : 1); ++i, ++r) b.Text(r, 1, "No balance").Text(r, 2, "SA999");
    b.Text(r, 1, "SUM OF REMAINING ITEMS").Text(r, 2, "REM").Num(r, 3, 1, "#,##0");
    ++r;
    poolSums[pool * 10] += 1;
    total += 1;
    ++retained;
  }
  b.Text(r, 1, "GRAND TOTAL INVENTORY DOLLARS").Num(r, 3, total, "#,##0.00");
  const Long grandRow = r;
  ++r;
  for (; r <= 300; ++r) b.Text(r, 1, "Note").Text(r, 2, "SA1").Num(r, 3, 5, "0");
  ASSERT_GE(grandRow, 280);
  b.Load(spread_);
  EXPECT_TRUE(ProjectFromReport23Sheets(spread_, grid_));
  std::map<Long, double> got;
  for (Long out = 8; out < 8 + retained; ++out) {
    ASSERT_FALSE(grid_.TextRC(out, 1).empty()) << out;
    EXPECT_EQ(grid_.TextRC(out, 1).back() == '^', false);
    got[static_cast<Long>(grid_.NumberRC(out, 2))] += grid_.NumberRC(out, 3);
  }
  for (const auto& [pool, sum] : poolSums) EXPECT_NEAR(got[pool], sum, 1e-6) << pool;
  const Long grand = 8 + retained;
  EXPECT_EQ(grid_.TextRC(grand, 4), "GRAND TOTAL INVENTORY DOLLARS");
  EXPECT_NEAR(grid_.NumberRC(grand, 3), total, 1e-6);
  EXPECT_EQ(grid_.LastUsedRow(), grand);
}

TEST_F(ProjectionTest, GrandTotalAmount) {
  const struct {
    const char* text;
    bool ok;
    double amount;
  } cases[] = {{"1234.5", true, 1234.5},   {"$ 1,234.50", true, 1234.5}, {"(12)", true, -12}, {"-7", true, -7},
               {"7-", true, -7},           {"", false, 0},               {"n/a", false, 0},   {"1e5", false, 0},
               {"(-3)", false, 0},         {"1.2.3", false, 0}};
  for (const auto& c : cases) {
    double amount = 0;
    EXPECT_EQ(GrandTotalAmount(c.text, amount), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(amount, c.amount) << c.text;
    }
  }
}

TEST_F(ProjectionTest, AWorkbookWithoutReport23ProjectsNothing) {
  SavedBook b({"Report 23S", "Report 23  "});
  b.Text(1, 1, "x");
  b.Load(spread_);
  grid_.SetTextRC(1, 1, "kept");
  EXPECT_FALSE(ProjectFromReport23Sheets(spread_, grid_));
  EXPECT_EQ(grid_.TextRC(1, 1), "kept");
}

}  // namespace
}  // namespace tw
