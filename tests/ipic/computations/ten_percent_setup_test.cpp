#include "tests/ipic/computations/ten_percent_test_support.h"

namespace tw::test_support {
namespace {

using SetUpTest = TenPercentTest;

struct OwnIndexCase {
  const char* what;
  bool tenPercent;
  Integer listNumber;
  Double fifo;
  Integer use;       // RowIndexUse expected
  Double rolled;     // RolledUpFifo expected
  const char* mark;  // RollUpMarks expected
};

class OwnIndexLines : public TenPercentTest, public ::testing::WithParamInterface<OwnIndexCase> {};

TEST_P(OwnIndexLines, DecideFromOwnDollars) {
  const OwnIndexCase& k = GetParam();
  List(1, 2, 1, 1, 100);
  if (!k.tenPercent) g.TenPercentPools(1) = 0;
  Row(1, 0, "01", "", 1);
  Row(2, 1, "011", "", k.fifo);
  g.CategoryListNumber(2) = k.listNumber;
  ASSERT_TRUE(Through(2));
  EXPECT_EQ(Use(2), k.use) << k.what;
  EXPECT_EQ(Rolled(2), k.rolled) << k.what;
  EXPECT_EQ(Mark(2), k.mark) << k.what;
}

INSTANTIATE_TEST_SUITE_P(
    SetUp, OwnIndexLines,
    ::testing::Values(OwnIndexCase{"outside the 10% list: any dollars", false, 1, 3, 1, 3, ""},
                      OwnIndexCase{"outside the 10% list: a negative amount", false, 1, -3, 1, -3, ""},
                      OwnIndexCase{"outside the 10% list: the placeholder", false, 1, 0.00001, 0, 0, ""},
                      OwnIndexCase{"at the bar", true, 1, 100, 1, 100, "011"},
                      OwnIndexCase{"a cent below the bar", true, 1, 99.99, 0, 0, ""},
                      OwnIndexCase{"above the bar, list number 0", true, 0, 500, 0, 0, ""}));

TEST_F(SetUpTest, BlankCodeLeavesThePoolAndTopLevelCountsCodedRows) {
  List(1, 4);
  Row(1, 0, "01", "", 0);
  Row(2, 0, "", "", 0);
  Row(3, 0, "02", "", 0);
  Row(4, 1, "021", "", 0);
  ASSERT_TRUE(Through(2));
  EXPECT_EQ(g.RowInPool(1, 2), 0);
  EXPECT_EQ(g.RowInPool(1, 1), 1);
  EXPECT_EQ(Call().TopLevelCount, 2);
}

TEST_F(SetUpTest, RemainderFlagsFromMarkerAndNegativeDollars) {
  List(1, 4, 2);
  Row(1, 0, "01", "", 5);
  g.RowPresentInPool(1, 1) = -2;  // "~"
  Row(2, 0, "02", "", -5);
  Row(3, 0, "03", "", -0.00001);
  Row(4, 0, "04", "", 0, 2);      // another pool's row: its amount in pool 1 counts
  g.LineFifo(1, 4) = -5;
  ASSERT_TRUE(Through(3));
  EXPECT_EQ(Flag(1), 1);
  EXPECT_EQ(Flag(2), 1);
  EXPECT_EQ(Flag(3), 0);
  EXPECT_EQ(Flag(4), 1);
}

TEST_F(SetUpTest, Table5CodeUsesItsOwnIndexWhateverItsDollars) {
  List(1, 2);
  Row(1, 0, "01", "", 1);
  Row(2, 0, "0999", "", 2);
  g.CategoryLinesUsed = 1;
  g.CategoryLinesPresent = 1;
  g.CategoryCodeLines(4) = "0999";
  ASSERT_TRUE(Through(3));
  EXPECT_EQ(Use(2), 1);
  EXPECT_EQ(Rolled(2), 2);
  EXPECT_EQ(Mark(2), "0999");
  EXPECT_EQ(Use(1), 0);
  g.CategoryLinesPresent = 0;  // both switches needed
  g.RowIndexUse(1, 2) = 0;
  ASSERT_TRUE(Steps(3, 3));
  EXPECT_EQ(Use(2), 0);
}

TEST_F(SetUpTest, AncestorsBelowTheBarAreFlaggedUpToLevelZero) {
  List(1, 6);
  Row(1, 0, "01", "", 50);      // level 0 ends the walk unmarked
  Row(2, 1, "011", "", 50);     // level 1, below the bar, code in "0111201": flagged
  Row(3, 2, "01112", "", 50);   // level 2, below the bar: flagged
  Row(4, 3, "0111201", "", 300);
  Row(5, 3, "0111202", "", 1);
  Row(6, 1, "099", "", 50);     // after the line: never walked
  ASSERT_TRUE(Through(2));
  EXPECT_EQ(Use(4), 1);
  EXPECT_EQ(Flag(3), 1);
  EXPECT_EQ(Flag(2), 1);
  EXPECT_EQ(Flag(1), 0);
  EXPECT_EQ(Flag(6), 0);
}

TEST_F(SetUpTest, AncestorWalkDropsTheLevelBarAtEveryLessDetailedRow) {
  // Walking up from row 4 the level bar drops at row 3 (level 1) although its code is
  // another branch's; row 2 at level 1 is then no longer below the bar.
  List(1, 4);
  Row(1, 0, "01", "", 0);
  Row(2, 1, "011", "", 50);
  Row(3, 1, "012", "", 50);
  Row(4, 2, "0111", "", 300);
  ASSERT_TRUE(Through(2));
  EXPECT_EQ(Use(4), 1);
  EXPECT_EQ(Flag(2), 0);
  EXPECT_EQ(Flag(3), 0);
}

TEST_F(SetUpTest, AncestorWithOwnIndexIsSkippedAndTheLevelBarDrops) {
  List(1, 5);
  Row(1, 0, "01", "", 0);
  Row(2, 1, "011", "", 50);       // flagged
  Row(3, 2, "0111", "", 50);      // not below the bar once row 4 lowered it to 2
  Row(4, 2, "01111", "", 200);    // own index: skipped
  Row(5, 3, "011111", "", 150);   // own index
  ASSERT_TRUE(Through(2));
  EXPECT_EQ(Use(4), 1);
  EXPECT_EQ(Use(5), 1);
  EXPECT_EQ(Flag(2), 1);
  EXPECT_EQ(Flag(3), 0);
  EXPECT_EQ(Flag(4), 0);
}

TEST_F(SetUpTest, AncestorAtTheBarIsFlaggedOnlyBelowTheLastRowOfABranch) {
  // Row 3 reaches the bar on its own dollars and then row 4 (the last of its branch,
  // and the last row of the list) becomes a line: row 2 at the bar is flagged.
  List(1, 4);
  Row(1, 0, "01", "", 0);
  Row(2, 1, "011", "", 120);
  g.CategoryListNumber(2) = 0;  // stays open in the set-up
  Row(3, 2, "0111", "", 10);
  Row(4, 2, "0112", "", 150);
  ASSERT_TRUE(Through(2));
  EXPECT_EQ(Use(4), 1);
  EXPECT_EQ(Flag(2), 1);
  EXPECT_EQ(g.ErrorFlag, 0);
}

TEST_F(SetUpTest, AncestorAtTheBarIsNotFlaggedInsideABranch) {
  List(1, 4);
  Row(1, 0, "01", "", 0);
  Row(2, 1, "011", "", 120);
  g.CategoryListNumber(2) = 0;
  Row(3, 2, "0111", "", 150);
  Row(4, 2, "0112", "", 10);
  ASSERT_TRUE(Through(2));
  EXPECT_EQ(Use(3), 1);
  EXPECT_EQ(Flag(2), 0);
}

TEST_F(SetUpTest, OutsideTheTenPercentListNothingIsFlagged) {
  List(1, 3);
  g.TenPercentPools(1) = 0;
  Row(1, 0, "01", "", 0);
  Row(2, 1, "011", "", 5);
  Row(3, 2, "0111", "", 150);
  ASSERT_TRUE(Through(2));
  EXPECT_EQ(Use(2), 1);
  EXPECT_EQ(Use(3), 1);
  EXPECT_EQ(Flag(2), 0);
}

}  // namespace
}  // namespace tw::test_support
