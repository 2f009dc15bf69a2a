// Member lists, sub-category coverage, roll-up marks and remainder lines.
#include <random>

#include "tests/ipic/computations/ten_percent_test_support.h"

namespace tw::test_support {
namespace {

using CoverageTest = TenPercentTest;

// Membership is decided by digit substring, not by the numbers between the plus signs: 25 counts
// as listed because "256" begins with it, while 26 appears nowhere, since the "+" separates the 6
// from the next 2.
TEST_F(CoverageTest, MemberListListsEveryNumberItsTextContains) {
  List(1, 300);
  g.RowRecoding(255) = "256+259";
  const std::vector<Integer> expected{2, 5, 6, 9, 25, 56, 59, 256, 259};
  EXPECT_EQ(Call().Members(255), expected);
  EXPECT_TRUE(Call().Lists(255, 25));
  EXPECT_FALSE(Call().Lists(255, 26));
  // The second argument is an exclusive bound. Searching below 300 finds row 255, and searching
  // below 255 finds nothing, although row 255 itself lists 25.
  EXPECT_EQ(Call().NearestListerBefore(25, 300), 255);
  EXPECT_EQ(Call().NearestListerBefore(25, 255), std::nullopt);
}

// The fixed seed gives the same texts on each run, so a failing pair of row and number can be
// reproduced.
TEST_F(CoverageTest, ListingAnswersAsThePlainTextSearch) {
  // Random member lists, with the bad input the sheets bring: "+", "++5", letters, leading
  // zeros, long digit runs.
  std::mt19937 random(20261212);
  // The pieces are joined without separators, so numbers also arise across a seam: "1" followed by
  // "2" lists 12, and "0312" alone lists 3, 31 and 312. A text of no pieces is empty and lists
  // nothing.
  const char* pieces[] = {"+", "++", "0", "1", "2", "5", "9", "12", "105", "0312", "A", "x7", " ", "99999", "3001"};
  List(1, 320);
  for (Integer r = 1; r <= 320; ++r) {
    std::string text;
    const int n = static_cast<int>(random() % 6);
    for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
    g.RowRecoding(r) = text;
  }
  for (Integer j = 1; j <= 320; ++j) {
    for (Integer m = 1; m <= 320; ++m) {
      const bool plain = g.RowRecoding(j).find(std::to_string(m)) != std::string::npos;
      ASSERT_EQ(Call().Lists(j, m), plain) << "row " << j << " '" << g.RowRecoding(j) << "' and " << m;
    }
  }
}

// An expected value of 2 means that the line lacks one of its sub-categories; 1 means that its
// membership is left as it was.
struct CoverageCase {
  const char* what;
  std::vector<String> codes;  // the pool's code list, as read (untrimmed)
  const char* laterCode;      // a later row of the pool
  Integer expected;           // RowInPool of the level-2 row "0111"
};

class SubCategoryCoverage : public TenPercentTest, public ::testing::WithParamInterface<CoverageCase> {};

// The step has to trim the padded codes, pick those of six characters that begin with "0111", and
// look for each among the pool's rows. It also has to leave the code list empty, so that the codes
// of one pool do not carry over.
TEST_P(SubCategoryCoverage, MarkLineWithAMissingSubCategory) {
  const CoverageCase& k = GetParam();
  List(1, 3);
  Ppi();
  Row(1, 0, "01", "", 0);
  Row(2, 2, "0111", "", 0);
  Row(3, 3, k.laterCode, "", 0);
  Call().PoolPpiCodeList = k.codes;
  ASSERT_TRUE(Step("CheckSubCategoryCoverage"));
  EXPECT_EQ(g.RowInPool(1, 2), k.expected) << k.what;
  EXPECT_TRUE(Call().PoolPpiCodeList.empty());
}

// In the first case "011101" extends "0111" but the later row is "011102", so row 2 goes to 2. The
// "0111" entry is the line's own code and asks for no further row.
INSTANTIATE_TEST_SUITE_P(
    Marks, SubCategoryCoverage,
    ::testing::Values(CoverageCase{"a six-character sub-category absent", {"0111        ", "011101      "}, "011102", 2},
                      CoverageCase{"present in a later row", {"011101      "}, "011101", 1},
                      CoverageCase{"seven characters are no sub-category", {"0111011     "}, "011102", 1},
                      CoverageCase{"another branch's code", {"011201      "}, "011102", 1}));

struct ResolveCase {
  const char* what;
  Single memberIndex;   // current-year index of member row 3 (the line's is 110)
  // A value of -0.00001 stands for a row that is not present; ResetAbsentPlaceholders turns it
  // back into 0.
  Double memberFifo;    // own dollars of member row 3
  Integer lineState;    // RowTenPctState of the line row 1 before the step
  const char* lineMark; // its mark before
  const char* expectLineMark;
  const char* expectMemberMark;
  Integer expectState;
};

class MemberLists : public TenPercentTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(MemberLists, TakeOverOrBlock) {
  const ResolveCase& k = GetParam();
  List(1, 4);
  Ppi();
  Row(1, 1, "A", "2+3", 0);
  Row(2, 2, "A1", "", 10);
  Row(3, 2, "A2", "", k.memberFifo);
  Row(4, 1, "B", "", 0);
  for (Integer r = 1; r <= 4; ++r) {
    g.PoolCategoryIndex(1, 1, r) = 100;
    g.PoolCategoryIndex(1, 2, r) = 110;
  }
  // This must follow the loop, which gives all four rows 100 and 110. Row 3 can then differ from
  // its line in the current year alone.
  g.PoolCategoryIndex(1, 2, 3) = k.memberIndex;
  g.RollUpMarks(1, 2) = "Z";
  g.RollUpMarks(1, 3) = "Z";
  g.RollUpMarks(1, 1) = k.lineMark;
  g.RowTenPctState(1, 1) = k.lineState;
  ASSERT_TRUE(Step("ResolveMemberLists"));
  EXPECT_EQ(Mark(1), k.expectLineMark) << k.what;
  EXPECT_EQ(Mark(3), k.expectMemberMark) << k.what;
  EXPECT_EQ(State(1), k.expectState) << k.what;
  ASSERT_TRUE(Step("ResetAbsentPlaceholders"));
  // The exact comparison with -0.00001 works because the case table uses the same literal. Real
  // dollars such as 20 must come through the step unchanged.
  EXPECT_EQ(Fifo(3), k.memberFifo == -0.00001 ? 0 : k.memberFifo) << k.what;
}

// A roll-up line (state 1) whose members agree goes to -1 and takes no mark, while a line with
// state 0 takes "Z". In the last case the index 110.1 blocks the line, but its members hold 10 and
// 20 dollars, so its state stays 1.
INSTANTIATE_TEST_SUITE_P(
    Marks, MemberLists,
    ::testing::Values(ResolveCase{"members agree: the line takes their mark", 110, 20, 0, "Q", "Z", "", 0},
                      ResolveCase{"a roll-up line is withdrawn", 110, 20, 1, "", "", "", -1},
                      ResolveCase{"an index differing in one digit blocks", 110.1F, 20, 0, "Q", "", "Z", 0},
                      ResolveCase{"a deeper not-present placeholder blocks", 110, -0.00001, 0, "Q", "", "Z", 0},
                      ResolveCase{"blocked roll-up line with content stays", 110.1F, 20, 1, "", "", "Z", 1}));

// This is the counterpart of the blocked line that stays: the members are blocked here too but
// hold 0 dollars, so the state goes from 1 to -1. The 5 dollars of row 4 do not help, because row
// 1 does not list that row.
TEST_F(CoverageTest, EmptyRollUpLineIsWithdrawn) {
  List(1, 4);
  Ppi();
  Row(1, 1, "A", "2+3", 0);
  Row(2, 2, "A1", "", 0);  // no mark: blocks, and no content
  Row(3, 2, "A2", "", 0);
  Row(4, 1, "B", "", 5);
  g.RowTenPctState(1, 1) = 1;
  ASSERT_TRUE(Step("ResolveMemberLists"));
  EXPECT_EQ(State(1), -1);
}

class RollUpMarksTest : public TenPercentTest {
 protected:
  // Row 3 rolled into line 2 (with dollars), line 2 listed by row 1.
  void Lines(Double rolledInto2, const char* mark2) {
    List(1, 4);
    Ppi();
    Row(1, 0, "T", "2", 0);
    Row(2, 1, "T1", "3", 0);
    Row(3, 2, "T11", "", 5);
    Row(4, 0, "U", "", 0);
    g.RowTenPctState(1, 2) = 1;
    g.RolledUpFifo(1, 2) = rolledInto2;
    g.RollUpMarks(1, 2) = mark2;
    // The roll-up target is reached through the call object and not through g, so tests that build
    // the rows repeatedly reset call_ first.
    Call().RolledIntoRow(3) = 2;
  }
};

TEST_F(RollUpMarksTest, DollarMarks) {
  struct Case {
    const char* what;
    Double rolled2;
    const char* mark2;
    Integer state1;
    Double rolled1;
    Double own3;
    const char* expected;
    // RunFlags(9) is expected to be 1 exactly in the cases where row 3 receives a "$" mark.
    Integer flag9;
  };
  for (const Case& k : {Case{"into a line with dollars", 40, "T1", 0, 0, 5, "T1$", 1},
                        Case{"into the remaining items", 40, "REMAINING", 0, 0, 5, "REMAINING$", 1},
                        Case{"into the remaining items, withdrawn chain", 40, "REMAINING", -1, 0, 5, "T1$", 1},
                        Case{"own dollars a placeholder", 40, "T1", 0, 0, 0.00001, "", 0},
                        Case{"line without dollars: its lister holds them", 0, "T1", 0, 60, 5, "T$", 1},
                        Case{"line without dollars and nothing above", 0, "T1", 0, 0, 5, "", 0}}) {
    call_.reset();
    Lines(k.rolled2, k.mark2);
    g.RowTenPctState(1, 1) = k.state1;
    g.RolledUpFifo(1, 1) = k.rolled1;
    g.RollUpMarks(1, 1) = k.rolled1 != 0 ? "T" : "";
    g.LineFifo(1, 3) = k.own3;
    // Cleared for each case, so that a 1 found afterwards was set by this step and not left by the
    // case before.
    g.RunFlags(9) = 0;
    ASSERT_TRUE(Step("MarkRolledLines"));
    EXPECT_EQ(Mark(3), k.expected) << k.what;
    EXPECT_EQ(g.RunFlags(9), k.flag9) << k.what;
  }
}

TEST_F(RollUpMarksTest, ChainWalksWithoutAParentEnd) {
  // A CPI list where nothing lists row 12 and no coded level-0 row lies above it: both the
  // climb of a line without dollars and the withdrawn-chain check end after a pass that
  // found no parent.
  for (const char* targetMark : {"B", "REMAINING"}) {
    call_.reset();
    List(10, 12);
    g.CpiInUse = 1;
    Row(10, 1, "A", "", 0);
    Row(11, 1, "B", "", 0);
    Row(12, 2, "B1", "", 5);
    g.RollUpMarks(1, 11) = targetMark;
    // With 0 dollars in row 11 the step must climb further and finds no holder, so row 12 stays
    // unmarked. With 40 dollars it only checks for a withdrawn parent, finds none and keeps the
    // "REMAINING" wording.
    g.RolledUpFifo(1, 11) = targetMark[0] == 'B' ? 0 : 40;  // chain case / direct case
    Call().RolledIntoRow(12) = 11;
    ASSERT_TRUE(Step("MarkRolledLines")) << targetMark;
    EXPECT_EQ(Mark(12), targetMark[0] == 'B' ? "" : "REMAINING$") << targetMark;
  }
}

// Row 2 rolls into row 4, which has neither dollars nor a mark, so the target supplies nothing.
// The expected mark comes from row 3, a member of row 2 that is itself a remaining item.
TEST_F(RollUpMarksTest, RowWithMembersUnderRemainingItemsGetsRemainingDollar) {
  Lines(0, "");
  g.RowTenPctState(1, 2) = 0;
  g.LineFifo(1, 2) = 8;
  Call().RolledIntoRow(2) = 4;  // rolled into a row that holds nothing
  g.RollUpMarks(1, 3) = "REMAINING";
  ASSERT_TRUE(Step("MarkRolledLines"));
  EXPECT_EQ(Mark(2), "REMAINING$");
}

// The "REMAINING" mark decides whether rolled dollars survive, even though the mark itself is
// removed: row 1 keeps its 30, while row 4 holds the same 30 without that mark and drops to 0.
TEST_F(RollUpMarksTest, PoolOutsideTheMethodLosesEveryMarkButKeepsRemainingDollars) {
  Lines(40, "T1");
  g.TenPercentPools(1) = 0;
  // Lines made row 2 a roll-up line; setting the state back to 0 lets its 40 dollars count as
  // merely passed up.
  g.RowTenPctState(1, 2) = 0;
  g.RollUpMarks(1, 1) = "REMAINING";
  g.RolledUpFifo(1, 1) = 30;
  g.RolledUpFifo(1, 4) = 30;
  ASSERT_TRUE(Step("ClearPassedUpAmounts"));
  EXPECT_EQ(Mark(1), "");
  EXPECT_EQ(Mark(2), "");
  EXPECT_EQ(Rolled(1), 30);
  EXPECT_EQ(Rolled(2), 0);
  EXPECT_EQ(Rolled(4), 0);
}

TEST_F(RollUpMarksTest, MarkAboveMarkedDetailIsCleared) {
  Lines(40, "T1");
  g.RollUpMarks(1, 1) = "T";
  g.RollUpMarks(1, 3) = "T1";
  ASSERT_TRUE(Step("ClearMarksOverMarkedDetail"));
  EXPECT_EQ(Mark(1), "");
  EXPECT_EQ(Mark(2), "");  // row 2 had its own mark "T1": cleared as well (row 3 marked)
  // The second run works on the state the first one left; just row 1's mark and its index use are
  // set anew.
  g.RollUpMarks(1, 1) = "T";
  g.RowIndexUse(1, 1) = 1;  // a line with its own index keeps its mark
  ASSERT_TRUE(Step("ClearMarksOverMarkedDetail"));
  EXPECT_EQ(Mark(1), "T");
}

// The mark of row 136 is cut at its "$", so "AB$CD" becomes "AB". The list ending at row 130 has
// no such row, and the step must then finish without raising ErrorFlag.
TEST_F(RollUpMarksTest, FixedCpiRowsCutTheTotalRowsDollarMark) {
  for (Integer last : {140, 130}) {
    call_.reset();
    List(101, last);
    g.CpiInUse = 1;
    g.RollUpMarks(1, 120) = "X";
    if (last >= 136) g.RollUpMarks(1, 136) = "AB$CD";
    ASSERT_TRUE(Step("MarkRolledLines")) << last;
    if (last >= 136) {
      EXPECT_EQ(Mark(136), "AB");
    }
    EXPECT_EQ(g.ErrorFlag, 0) << last;
  }
}

struct RemainderCase {
  const char* what;
  Integer flag;
  Integer state;
  Double own;
  Double rolled;
  const char* markOfRow3;  // a later row marked with the line's code
  Integer expectFlag;
  Integer expectState;
  Integer expectUse;
  Double expectRolled;
  const char* expectMark;
  // Expected to be 1 in the cases whose line ends with a "~" mark, whereas RunFlags(14) is 1 only
  // where own dollars are split off from a larger rolled amount.
  Integer flag13;
  Integer flag14;
};

class RemainderLines : public TenPercentTest, public ::testing::WithParamInterface<RemainderCase> {};

// Row 2 is the line under test. Its starting mark is its own code "A1", so a result of "A1" means
// untouched and "A1~" means marked as a remainder line.
TEST_P(RemainderLines, Mark) {
  const RemainderCase& k = GetParam();
  List(1, 3);
  Ppi();
  Row(1, 0, "A", "", 0);
  Row(2, 1, "A1", "", k.own);
  Row(3, 2, "A11", "", 0);
  g.RowTenPctFlag(1, 2) = k.flag;
  g.RowTenPctState(1, 2) = k.state;
  g.RolledUpFifo(1, 2) = k.rolled;
  g.RollUpMarks(1, 2) = "A1";
  g.RollUpMarks(1, 3) = k.markOfRow3;
  ASSERT_TRUE(Step("MarkRemainderLines"));
  EXPECT_EQ(Flag(2), k.expectFlag) << k.what;
  EXPECT_EQ(State(2), k.expectState) << k.what;
  EXPECT_EQ(Use(2), k.expectUse) << k.what;
  EXPECT_EQ(Rolled(2), k.expectRolled) << k.what;
  EXPECT_EQ(Mark(2), k.expectMark) << k.what;
  EXPECT_EQ(g.RunFlags(13), k.flag13) << k.what;
  EXPECT_EQ(g.RunFlags(14), k.flag14) << k.what;
}

// For the flagged line holding 130, its own 30 are taken out and 100 remain rolled up. When own
// and rolled are both 130 nothing would remain, so the amount stays and the flag is dropped
// instead. An unflagged line with 100 of its own reaches the bar and turns from a roll-up line
// (state 1 to 0) into one using its own index.
INSTANTIATE_TEST_SUITE_P(
    Marks, RemainderLines,
    ::testing::Values(
        RemainderCase{"flagged, no roll-up line", 1, 0, 30, 0, "", 1, 0, 1, 30, "A1~", 1, 0},
        RemainderCase{"flagged roll-up line holding more", 1, 1, 30, 130, "", 1, 1, 0, 100, "A1~", 1, 1},
        RemainderCase{"flagged roll-up line holding its own only", 1, 1, 130, 130, "", 0, 1, 0, 130, "A1~", 1, 0},
        RemainderCase{"own dollars at the bar, no rolled detail", 0, 1, 100, 100, "", 1, 0, 1, 100, "A1~", 1, 0},
        RemainderCase{"a cent below the bar", 0, 1, 99.99, 99.99, "", 0, 1, 0, 99.99, "A1", 0, 0},
        RemainderCase{"rolled detail marked with its code", 0, 1, 100, 100, "A1", 0, 1, 0, 100, "A1", 0, 0}));

// The row carries the flag that earns a "~" inside the method, so the zero in TenPercentPools is
// what keeps its mark empty.
TEST_F(CoverageTest, PoolOutsideTheMethodGetsNoRemainderMarks) {
  List(1, 1);
  Ppi();
  Row(1, 0, "A", "", 30);
  g.TenPercentPools(1) = 0;
  g.RowTenPctFlag(1, 1) = 1;
  ASSERT_TRUE(Step("MarkRemainderLines"));
  EXPECT_EQ(Mark(1), "");
}

}  // namespace
}  // namespace tw::test_support
