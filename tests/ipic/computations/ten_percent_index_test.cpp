// Only-child merges, blank-code rows, the pool's category indexes and the first marks.
#include "tests/ipic/computations/ten_percent_test_support.h"

namespace tw::test_support {
namespace {

class MergeTest : public TenPercentTest {
 protected:
  // The worked example: rows 10 to 13 of a PPI pool, rows 10, 11 and 13 roll-up lines.
  void Example(Integer last = 14) {
    List(10, last, 2);
    Ppi();
    Row(10, 1, "0121", "", 0);
    Row(11, 2, "01211", "", 0);
    Row(12, 3, "012111", "", 0);
    Row(13, 1, "0122", "", 0);
    g.RowTenPctState(1, 10) = 1;
    g.RolledUpFifo(1, 10) = 50;
    g.RowTenPctState(1, 11) = 1;
    g.RolledUpFifo(1, 11) = 300;
    Call().RolledIntoRow(12) = 11;
    g.RowTenPctState(1, 13) = 1;
    g.RolledUpFifo(1, 13) = 200;
  }
};

TEST_F(MergeTest, OnlyChildLineIsFoldedIntoItsParent) {
  Example();
  ASSERT_TRUE(Step("MergeOnlyChildLines"));
  EXPECT_EQ(Rolled(10), 350);
  EXPECT_EQ(State(10), 1);
  EXPECT_EQ(State(11), 0);
  EXPECT_EQ(Rolled(11), 0);
  EXPECT_EQ(Into(12), 10);
  EXPECT_EQ(State(13), 1);
}

TEST_F(MergeTest, ALaterSiblingOfThePoolPreventsTheMerge) {
  struct Case {
    const char* code;
    Integer pool;
    bool merged;
  };
  for (const Case& k : {Case{"01213", 1, false}, Case{"10121", 1, false}, Case{"01213", 2, true},
                        Case{"012131", 1, true}}) {
    call_.reset();
    Example();
    Row(14, 2, k.code, "", 0, k.pool);
    ASSERT_TRUE(Step("MergeOnlyChildLines"));
    EXPECT_EQ(State(11), k.merged ? 0 : 1) << k.code << " pool " << k.pool;
  }
}

TEST_F(MergeTest, ChainOfOnlyChildrenMergesItsFirstLinkOnly) {
  Example();
  g.RowTenPctState(1, 12) = 1;
  g.RolledUpFifo(1, 12) = 7;
  Call().RolledIntoRow(12) = 0;
  ASSERT_TRUE(Step("MergeOnlyChildLines"));
  EXPECT_EQ(State(11), 0);
  EXPECT_EQ(State(12), 1);  // compared with row 13, not with row 10
  EXPECT_EQ(State(13), 0);
  EXPECT_EQ(Rolled(12), 207);
  EXPECT_EQ(Rolled(10), 350);
}

TEST_F(MergeTest, LastRowOfTheListIsNoChildLine) {
  Example(13);
  g.RowTenPctState(1, 12) = 0;
  ASSERT_TRUE(Step("MergeOnlyChildLines"));
  EXPECT_EQ(State(13), 1);
  EXPECT_EQ(g.ErrorFlag, 0);
}

TEST_F(MergeTest, BlankCodeRowLosesItsDecisionsButKeepsDollarsAndMark) {
  Example();
  g.CategoryCode(13) = "   ";
  g.RowIndexUse(1, 13) = 1;
  g.RollUpMarks(1, 13) = "X";
  g.LineFifo(1, 13) = 9;
  Call().RolledIntoRow(13) = 10;
  ASSERT_TRUE(Step("ClearBlankCodeRows"));
  EXPECT_EQ(State(13), 0);
  EXPECT_EQ(Use(13), 0);
  EXPECT_EQ(Rolled(13), 0);
  EXPECT_EQ(Into(13), 0);
  EXPECT_EQ(Fifo(13), 9);
  EXPECT_EQ(Mark(13), "X");
}

class IndexTest : public TenPercentTest {
 protected:
  // The worked example of the borrowing modes: rows 20 to 42, the ones shown in pool 1,
  // every row between them in pool 2.
  void Example() {
    List(20, 42, 2);
    Ppi();
    for (Integer r = 20; r <= 42; ++r) Row(r, 1, "99", "", 0, 2);
    Row(20, 0, "S", "30+42", 0);
    Row(30, 1, "S1", "40+41", 0);
    Row(40, 2, "S11", "", 0);
    Row(41, 2, "S12", "", 0);
    Row(42, 1, "S2", "", 0);
    Index(20, 2) = 183.5F;
    Index(41, 2) = 1.0F;
    Index(42, 2) = 150.2F;
  }
  Single& Index(Integer r, Integer y) { return g.PoolCategoryIndex(g.PoolIndex, y, r); }
};

TEST_F(IndexTest, BorrowingModesOfTheWorkedExample) {
  struct Case {
    FillMode mode;
    Single expected;
  };
  for (const Case& k : {Case{FillMode::SameLevel, 1.0F}, Case{FillMode::ParentChain, 183.5F},
                        Case{FillMode::MemberChain, 0.0F}}) {
    call_.reset();
    Example();
    FillMissingPoolIndex(Call(), k.mode, 2, 40);
    EXPECT_EQ(Index(40, 2), k.expected) << static_cast<int>(k.mode);
  }
}

TEST_F(IndexTest, MemberChainFollowsTheNearestListedMemberOnly) {
  Example();
  FillMissingPoolIndex(Call(), FillMode::MemberChain, 2, 20);  // 30 (no index), then 40 (none)
  EXPECT_EQ(Index(20, 2), 183.5F);
  Index(30, 2) = 0;
  Index(20, 2) = 0;
  Index(40, 2) = 120.25F;
  FillMissingPoolIndex(Call(), FillMode::MemberChain, 2, 20);
  EXPECT_EQ(Index(20, 2), 120.25F);
}

TEST_F(IndexTest, GeneralCategoryLendsItsFirstPositiveCurrentYearIndex) {
  List(1, 4);
  Ppi();
  Row(1, 0, "01", "", 0);
  Row(2, 1, "011", "", 0);
  Row(3, 1, "012", "", 0);
  Row(4, 1, "021", "", 0);
  Index(2, 2) = 140;  // no prior-year index: lends 0 for the prior year
  Index(3, 2) = 150;
  Index(3, 1) = 130;
  Call().GeneralCategoryCount = 15;
  BuildGeneralCategoryIndex(Call());
  FillMissingPoolIndex(Call(), FillMode::GeneralCategory, 2, 1);
  FillMissingPoolIndex(Call(), FillMode::GeneralCategory, 1, 1);
  FillMissingPoolIndex(Call(), FillMode::GeneralCategory, 2, 4);
  EXPECT_EQ(Index(1, 2), 140);
  EXPECT_EQ(Index(1, 1), 0);
  EXPECT_EQ(Index(4, 2), 0);  // group 2 has no index
}

TEST_F(IndexTest, GeneralCategoryTableWithoutEntriesLendsNothing) {
  List(1, 2);
  Ppi();
  Row(1, 0, "01", "", 0);
  Row(2, 1, "011", "", 0);
  Index(2, 2) = 140;
  Call().GeneralCategoryCount = 0;  // neither CPI nor PPI with codes
  BuildGeneralCategoryIndex(Call());
  FillMissingPoolIndex(Call(), FillMode::GeneralCategory, 2, 1);
  EXPECT_EQ(Index(1, 2), 0);
}

TEST_F(IndexTest, WithoutCostComplementsEveryRowEndsWithOneOrAPrecedingIndex) {
  List(1, 4, 2);
  Ppi();
  Row(1, 0, "01", "", 0);
  Row(2, 1, "011", "", 0);
  Row(3, 1, "012", "", 0);
  Row(4, 1, "013", "", 0, 2);  // another pool's row above row 5
  g.CostComplementsRequired() = 0;
  ASSERT_TRUE(Steps(9, 9));
  for (Integer r = 1; r <= 3; ++r) {
    EXPECT_EQ(Index(r, 1), 1.0F) << r;
    EXPECT_EQ(Index(r, 2), 1.0F) << r;
  }
  // Pass 2 takes a row above whatever its pool; current year only ends 1.0/1.0.
  call_.reset();
  List(1, 4, 2);
  Ppi();
  Row(1, 0, "01", "", 0);
  Row(2, 1, "011", "", 0, 2);
  Row(3, 1, "012", "", 0);
  Row(4, 1, "013", "", 0);
  Index(2, 1) = 90;
  Index(2, 2) = 95;
  Index(4, 2) = 120;  // current year only
  ASSERT_TRUE(Steps(9, 9));
  EXPECT_EQ(Index(3, 1), 90);
  EXPECT_EQ(Index(3, 2), 95);
  EXPECT_EQ(Index(4, 1), 90);  // pass 2 fills the prior year from row 2
  EXPECT_EQ(Index(4, 2), 120);
  EXPECT_EQ(Index(1, 1), 1.0F);
  EXPECT_EQ(Index(1, 2), 1.0F);
}

TEST_F(IndexTest, CurrentYearOnlyEndsWithOneForBothYears) {
  List(1, 1);
  Ppi();
  Row(1, 0, "01", "", 0);
  Index(1, 2) = 120;
  ASSERT_TRUE(Steps(9, 9));
  EXPECT_EQ(Index(1, 1), 1.0F);
  EXPECT_EQ(Index(1, 2), 1.0F);
}

TEST_F(IndexTest, OwnIndexLineNeverBorrowsFromItsMembers) {
  for (int ownIndex = 0; ownIndex < 2; ++ownIndex) {
    call_.reset();
    List(1, 3);
    Ppi();
    g.CostComplementsRequired() = 1;
    Row(1, 0, "01", "2+3", 0);
    Row(2, 1, "021", "", 0);  // another general category: lends nothing to row 1
    Row(3, 1, "022", "", 0);
    Index(2, 1) = 80;
    Index(2, 2) = 88;
    g.RowInPool(1, 2) = 0;  // no candidate for the same-level search
    g.RowInPool(1, 3) = 0;
    if (ownIndex == 1) {
      g.RowIndexUse(1, 1) = 1;
    } else {
      g.RowTenPctState(1, 1) = 1;
      g.LineFifo(1, 1) = 5;
    }
    Call().GeneralCategoryCount = 15;
    ASSERT_TRUE(Step("CompleteMissingPoolIndexes"));
    EXPECT_EQ(Index(1, 2), ownIndex == 1 ? 0 : 88) << ownIndex;
    EXPECT_EQ(Index(1, 1), ownIndex == 1 ? 0 : 80) << ownIndex;
  }
}

class MarksTest : public TenPercentTest {
 protected:
  void Example() {
    List(10, 12);
    Ppi();
    Row(10, 0, "S", "11+20", 0);
    Row(11, 1, "S1", "12+13", 0);
    Row(12, 2, "S11", "", 20);
    g.RowTenPctState(1, 10) = 1;
    Call().RolledIntoRow(11) = 10;
    Call().RolledIntoRow(12) = 11;
  }
};

TEST_F(MarksTest, RolledRowTakesTheCodeOfTheFirstLineUpItsChain) {
  Example();
  ASSERT_TRUE(Steps(10, 10));
  EXPECT_EQ(Mark(12), "S");
  EXPECT_EQ(Mark(11), "");
}

TEST_F(MarksTest, RollUpMarksOnlyWhenTheMethodIsOnForTheRun) {
  Example();
  g.TenPercentPools(0) = 0;
  ASSERT_TRUE(Steps(10, 10));
  EXPECT_EQ(Mark(12), "");
  EXPECT_EQ(Mark(11), "");
}

TEST_F(MarksTest, RowRolledIntoNoLineIsARemainingItem) {
  Example();
  g.RowTenPctState(1, 10) = 0;
  g.LineFifo(1, 11) = 0.00001;  // a placeholder counts as dollars of its own
  ASSERT_TRUE(Steps(10, 10));
  EXPECT_EQ(Mark(12), "REMAINING");
  EXPECT_EQ(Mark(11), "REMAINING");
  g.TenPercentPools(1) = 0;  // the remaining items belong to 10% pools only
  g.RollUpMarks(1, 12) = "";
  ASSERT_TRUE(Step("MarkRemainingRows"));
  EXPECT_EQ(Mark(12), "");
}

TEST_F(MarksTest, WalkEndsAfterAScanThatPassedATopRowOrAnotherGroup) {
  // Row 13's parent 11 is no line; the scan to it passed row 12 (a coded level-0 row, or
  // a row of another group): the walk ends there, and line 10 above is never reached.
  for (const char* between : {"BB", "AB12"}) {
    call_.reset();
    List(10, 13);
    Ppi();
    Row(10, 0, "AA", "11", 0);
    Row(11, 1, "AA1", "13", 0);
    Row(12, between[2] == 0 ? 0 : 2, between, "", 0);
    Row(13, 2, "AA11", "", 5);
    g.RowTenPctState(1, 10) = 1;
    Call().RolledIntoRow(11) = 10;
    Call().RolledIntoRow(13) = 11;
    ASSERT_TRUE(Step("MarkRolledRowsWithLineCode"));
    EXPECT_EQ(Mark(13), "") << between;
    g.CategoryCode(12) = "AA12";  // a row of the same group, not at level 0
    g.CategoryLevel(12) = 2;
    ASSERT_TRUE(Step("MarkRolledRowsWithLineCode"));
    EXPECT_EQ(Mark(13), "AA") << between;
  }
}

TEST_F(MarksTest, WalkWithoutAnyParentEnds) {
  // Nothing lists row 12 and nothing above it ends the scan: the walk ends after a pass
  // that found no parent.
  List(10, 12);
  g.CpiInUse = 1;
  Row(10, 1, "S", "", 0);
  Row(11, 1, "S1", "", 0);
  Row(12, 2, "S11", "", 20);
  Call().RolledIntoRow(12) = 11;  // no row lists 12
  ASSERT_TRUE(Step("MarkRolledRowsWithLineCode"));
  EXPECT_EQ(Mark(12), "");
}

}  // namespace
}  // namespace tw::test_support
