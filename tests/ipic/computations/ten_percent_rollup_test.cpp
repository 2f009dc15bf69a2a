/*
 * Checks how dollars of detail rows pass up a category list until a row reaches the bar and
 * becomes a line. Each test sizes the run state with List, fills it with Row, runs the method's
 * steps in order up to 7 on one call, then reads back State, Rolled and Into for the current pool.
 * Into gives the row an amount was passed to, with 0 for none.
 */
#include "tests/ipic/computations/ten_percent_test_support.h"

namespace tw::test_support {
namespace {

class RollUpTest : public TenPercentTest {
 protected:
  // The worked example: rows 1 to 5 of a PPI pool with bar 100, one coded level-0 row.
  void Example(Double row5) {
    // List must come first: it sizes the arrays and sets the current pool that Row writes to.
    List(1, 5);
    Ppi();
    Row(1, 0, "A", "2+5", 0);
    Row(2, 1, "A1", "3+4", 0);
    Row(3, 2, "A11", "", 30);
    Row(4, 2, "A12", "", 40);
    Row(5, 1, "A2", "", row5);
  }
};

TEST_F(RollUpTest, WorkedExampleBecomesOneLine) {
  Example(60);
  ASSERT_TRUE(Through(7));
  // 30 + 40 = 70 is below 100, so row 2 passes it on; with row 5's 60 the top row gets 130 and
  // becomes the line.
  EXPECT_EQ(Rolled(2), 70);
  EXPECT_EQ(Into(3), 2);
  EXPECT_EQ(Into(4), 2);
  EXPECT_EQ(Into(2), 1);
  EXPECT_EQ(Into(5), 1);
  EXPECT_EQ(State(1), 1);
  EXPECT_EQ(Rolled(1), 130);
  EXPECT_EQ(State(2), 0);
}

TEST_F(RollUpTest, WorkedExampleBelowTheBarStaysOpen) {
  Example(20);
  ASSERT_TRUE(Through(7));
  // 70 + 20 = 90 misses the bar, and a level-0 row has no parent to pass it to.
  EXPECT_EQ(Rolled(1), 90);
  EXPECT_EQ(State(1), 0);
  EXPECT_EQ(Into(1), 0);
}

struct JudgeCase {
  const char* what;
  Double own;       // the judged row's own dollars (level 1)
  Double passed;    // what its detail passes up to it
  bool flagged;
  Integer state;    // expected RowTenPctState
  Double rolled;    // expected RolledUpFifo
  Double toParent;  // expected RolledUpFifo of its parent (level 0)
  Integer into;     // expected RolledIntoRow
};

class JudgeRow : public TenPercentTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(JudgeRow, LineOrPassUp) {
  const JudgeCase& k = GetParam();
  List(1, 4);
  Ppi();
  Row(1, 0, "A", "2", 0);
  Row(2, 1, "A1", "3", k.own);
  // With list number 0 the set-up makes no line of the row even at 120, so step 7 gets to judge
  // it.
  g.CategoryListNumber(2) = 0;  // left open by the set-up
  Row(3, 2, "A11", "", k.passed);
  g.CategoryListNumber(3) = 0;
  Row(4, 0, "B", "", 0);        // a second level-0 row without a code
  g.CategoryCode(4) = "";
  g.PoolMaxLevel(1) = 2;
  ASSERT_TRUE(Through(6));
  // Set between steps 6 and 7 of the same call, so the case alone decides the flags step 7 sees.
  g.RowTenPctFlag(1, 2) = k.flagged ? 1 : 0;
  g.RowTenPctFlag(1, 3) = 0;
  ASSERT_TRUE(Steps(7, 7));
  EXPECT_EQ(State(2), k.state) << k.what;
  EXPECT_EQ(Rolled(2), k.rolled) << k.what;
  EXPECT_EQ(Rolled(1), k.toParent) << k.what;
  EXPECT_EQ(Into(2), k.into) << k.what;
}

// Rolled keeps only what was received unless the row becomes a line: 30 + 40 sends 70 up but
// leaves 40, while 60 + 40 makes a line of 100.
INSTANTIATE_TEST_SUITE_P(
    RollUp, JudgeRow,
    ::testing::Values(JudgeCase{"at the bar", 60, 40, false, 1, 100, 0, 0},
                      JudgeCase{"below the bar passes up", 30, 40, false, 0, 40, 70, 1},
                      JudgeCase{"flagged, own at the bar, nothing passed", 120, 0, true, 0, 0, 0, 0},
                      JudgeCase{"flagged, something passed up", 120, 5, true, 1, 125, 0, 0},
                      JudgeCase{"flagged below the bar passes what it received", 30, 40, true, 0, 40, 40, 0},
                      JudgeCase{"own placeholder: judged on what was passed", 0.00001, 40, false, 0, 40, 40, 1},
                      JudgeCase{"only the present placeholder links without adding", 0.00001, 0, false, 0, 0, 0, 1},
                      JudgeCase{"only the not-present placeholder stays open", -0.00001, 0, false, 0, 0, 0, 0}));

TEST_F(RollUpTest, ParentFoundBySubstringOfItsMemberList) {
  List(1, 12);
  Ppi();
  // Both members contain the digits 12, though neither equals it.
  Row(1, 0, "A", "112+120", 0);  // lists 12 by its text "112"
  Row(12, 1, "A9", "", 30);
  g.CategoryListNumber(12) = 0;
  ASSERT_TRUE(Through(7));
  EXPECT_EQ(Into(12), 1);
  EXPECT_EQ(Rolled(1), 30);
}

TEST_F(RollUpTest, TwoCodedTopRowsMakeEveryTopAmountALine) {
  List(1, 4);
  Ppi();
  Row(1, 0, "A", "2", 0);
  Row(2, 1, "A1", "", 5);
  Row(3, 0, "B", "4", 0);
  Row(4, 1, "B1", "", 0.00001);
  ASSERT_TRUE(Through(7));
  // 5 is far below the bar of 100, yet it becomes a line because a second level-0 row has a code.
  EXPECT_EQ(State(1), 1);
  EXPECT_EQ(Rolled(1), 5);
  EXPECT_EQ(State(3), 0);  // only the placeholder was linked: its amount is 0
  EXPECT_EQ(Into(4), 3);
}

TEST_F(RollUpTest, OneCodedTopRowWithOwnDollarsBecomesALine) {
  List(1, 2);
  Ppi();
  Row(1, 0, "A", "2", 7);
  Row(2, 1, "A1", "", 5);
  ASSERT_TRUE(Through(7));
  EXPECT_EQ(State(1), 1);
  // 7 + 5 = 12 is a line below the bar, unlike the 90 above, where the top row had no dollars of
  // its own.
  EXPECT_EQ(Rolled(1), 12);
}

TEST_F(RollUpTest, RowDeeperThanThePoolsDeepestLevelIsNeverJudged) {
  List(1, 3);
  Ppi();
  Row(1, 0, "A", "2+3", 0);
  Row(2, 1, "A1", "", 500);
  g.CategoryListNumber(2) = 0;
  Row(3, 2, "A11", "", 400);
  g.CategoryListNumber(3) = 0;
  // Must follow the Row calls, which raise this to 2 for row 3.
  g.PoolMaxLevel(1) = 1;
  ASSERT_TRUE(Through(7));
  EXPECT_EQ(State(3), 0);
  EXPECT_EQ(Into(3), 0);
  EXPECT_EQ(State(2), 1);
  // Row 3's 400 is not included.
  EXPECT_EQ(Rolled(2), 500);
}

}  // namespace
}  // namespace tw::test_support
