// Special CPI lines, parents with open detail, presence placeholders, single-row general
// categories and lines with not-present detail.
#include "tests/ipic/computations/ten_percent_test_support.h"

namespace tw::test_support {
namespace {

using LinesTest = TenPercentTest;

// One row 312 per case: its member list text and dollars go in, and the own-index flag and
// rolled-up dollars expected afterwards come out. The expected mark is derived from `use` in the
// test.
struct SpecialCase {
  const char* recoding;
  Double fifo;
  Integer use;
  Double rolled;
};

class SpecialCpiLines : public TenPercentTest, public ::testing::WithParamInterface<SpecialCase> {};

// The member list has to match the row's number as text. "0312" and " 312" also read as 312 as
// numbers, yet neither keeps the line, so a numeric comparison in the step would fail here. The
// amount must be above zero as well: 0.00001 is enough, -0.00001 is not.
TEST_P(SpecialCpiLines, OwnNumberAsMemberListKeepsItsIndex) {
  const SpecialCase& k = GetParam();
  List(101, 320);
  g.CpiInUse = 1;
  Row(312, 1, "SS312", k.recoding, k.fifo);
  ASSERT_TRUE(Step("KeepSpecialCpiLines"));
  EXPECT_EQ(Use(312), k.use) << k.recoding << " " << k.fifo;
  EXPECT_EQ(Rolled(312), k.rolled) << k.recoding << " " << k.fifo;
  EXPECT_EQ(Mark(312), k.use != 0 ? "SS312" : "");
}

INSTANTIATE_TEST_SUITE_P(Lines, SpecialCpiLines,
                         ::testing::Values(SpecialCase{"312", 5, 1, 5}, SpecialCase{"0312", 5, 0, 0},
                                           SpecialCase{" 312", 5, 0, 0}, SpecialCase{"312", 0.00001, 1, 0.00001},
                                           SpecialCase{"312", -0.00001, 0, 0}, SpecialCase{"313", 5, 0, 0}));

// Same row and dollars as the first case of the CPI table, which keeps its index there; only the
// kind of run differs.
TEST_F(LinesTest, SpecialLinesOnlyInCpiRuns) {
  List(101, 320);
  Ppi();
  Row(312, 1, "SS312", "312", 5);
  ASSERT_TRUE(Step("KeepSpecialCpiLines"));
  EXPECT_EQ(Use(312), 0);
}

// `detailCode` and `detailFifo` describe the row directly below the parent. `parentMark` is
// written over whatever mark the earlier steps left on the parent.
struct ReleaseCase {
  const char* what;
  const char* detailCode;
  Double detailFifo;
  const char* parentMark;
  bool released;
};

class ParentsWithOpenDetail : public TenPercentTest, public ::testing::WithParamInterface<ReleaseCase> {};

// Row 2 wins its own index with 200 in steps 1 to 3, which the ASSERT on `Use(2)` secures: without
// it, the "released" cases could pass on a line that never had an index. Step 4 then runs alone.
// Releasing clears both the index flag and the rolled-up dollars.
TEST_P(ParentsWithOpenDetail, ReleaseOwnIndex) {
  const ReleaseCase& k = GetParam();
  List(1, 4);
  Ppi();
  Row(1, 0, "01", "", 0);
  Row(2, 1, "0111", "", 200);
  Row(3, 2, k.detailCode, "", k.detailFifo);
  Row(4, 1, "0112", "", 5);  // same level as the parent: ends the scan
  ASSERT_TRUE(Through(3));
  ASSERT_EQ(Use(2), 1);
  // Set between the steps because step 4 reads the mark: a "~" at its end is what protects the
  // line in the last case.
  g.RollUpMarks(1, 2) = k.parentMark;
  ASSERT_TRUE(Steps(4, 4));
  EXPECT_EQ(Use(2), k.released ? 0 : 1) << k.what;
  EXPECT_EQ(Rolled(2), k.released ? 0 : 200) << k.what;
  EXPECT_EQ(Mark(2), k.parentMark) << k.what;  // a released line keeps its mark
}

// Any nonzero amount on the detail row releases the parent, the negative placeholder included;
// exactly 0 does not. The row must also share the parent's general category: "02111" differs from
// "0111" in its first two characters and is ignored although it stands directly below.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParentsWithOpenDetail,
    ::testing::Values(ReleaseCase{"open detail with dollars", "01111", 5, "0111", true},
                      ReleaseCase{"open detail marked not present", "01111", -0.00001, "0111", true},
                      ReleaseCase{"detail without any amount", "01111", 0, "0111", false},
                      ReleaseCase{"detail of another general category", "02111", 5, "0111", false},
                      ReleaseCase{"a remainder line is never released", "01111", 5, "0111~", false}));

// Two rows below the parent that must not release it: row 3 reaches its own index with 150, so it
// is not open detail, and row 4 does not belong to pool 1.
TEST_F(LinesTest, DetailWithItsOwnIndexOrOutsideThePoolReleasesNothing) {
  List(1, 5, 2);
  Ppi();
  Row(1, 0, "01", "", 0);
  Row(2, 1, "0111", "", 200);
  Row(3, 2, "01111", "", 150);  // own index
  Row(4, 2, "01112", "", 5, 2); // another pool's row: passed over
  // Puts dollars in pool 1's column of a row that is in pool 2 only, so the row is passed over for
  // its membership and not for want of an amount.
  g.LineFifo(1, 4) = 5;
  Row(5, 1, "0112", "", 0);
  ASSERT_TRUE(Through(4));
  EXPECT_EQ(Use(2), 1);
  EXPECT_EQ(Use(3), 1);
}

// `own` is the parent's amount and `detail1` and `detail2` those of the two rows below it.
// `threshold` is the bar that one detail amount has to pass.
struct NoSpreadCase {
  const char* what;
  const char* code;
  Double own;
  Double detail1;
  Double detail2;
  Integer marker;  // RowPresentInPool of the first detail row
  Double threshold;
  bool marked;
};

class NoSpreadFamilies : public TenPercentTest, public ::testing::WithParamInterface<NoSpreadCase> {};

// Two conditions must hold together. The parent's own dollars are less than a tenth of the
// family's total: 9 / (9 + 45 + 46) = 0.09 passes, 10 / (10 + 45 + 45) = 0.10 does not. In
// addition a detail row lies above the bar or carries a marker. Row 4 ends the family, and row 5
// is listed but adds no dollars.
TEST_P(NoSpreadFamilies, MarkSmallOwnDollarsBesideWeightyDetail) {
  const NoSpreadCase& k = GetParam();
  List(1, 5, 1, 1, k.threshold);
  Ppi();
  Row(1, 1, k.code, "2+3+5", k.own);
  Row(2, 2, std::string(k.code) + "1", "", k.detail1);
  Row(3, 2, std::string(k.code) + "2", "", k.detail2);
  g.RowPresentInPool(1, 2) = k.marker;
  Row(4, 1, "99", "", 0);
  Row(5, 1, "077", "", 0);
  ASSERT_TRUE(Step("MarkNoSpreadFamilies"));
  EXPECT_EQ(Call().NoSpreadMark(1), k.marked ? 1 : 0) << k.what;
}

// With 45 and 46 as detail, a bar of 40 is passed and one of 50 is not; at 50 the marker on row 2
// alone turns the result to marked.
INSTANTIATE_TEST_SUITE_P(
    Lines, NoSpreadFamilies,
    ::testing::Values(NoSpreadCase{"10 of 100 is a tenth: unmarked", "011", 10, 45, 45, 0, 40, false},
                      NoSpreadCase{"9 of 100, detail above the bar", "011", 9, 45, 46, 0, 40, true},
                      NoSpreadCase{"9 of 100, no detail above the bar", "011", 9, 45, 46, 0, 50, false},
                      NoSpreadCase{"9 of 100, a detail row with a marker", "011", 9, 45, 46, 1, 50, true},
                      NoSpreadCase{"a two-character group is never marked", "01", 9, 45, 46, 0, 40, false},
                      NoSpreadCase{"no detail with dollars", "011", 9, 0.00001, 0, 0, 0.001, false}));

// The share condition holds too: 9 / (9 + 45 + 30 + 30) is about 0.08. Row 3 reaches 60 only with
// row 4 below it, 30 + 30.
TEST_F(LinesTest, NoSpreadListedRowsCountTheirOwnFamilies) {
  // Row 1 lists rows 1 (itself: skipped) and 3; row 3's family holds 60 above the bar of
  // 50 although no single detail row of row 1's family passes it.
  List(1, 5, 1, 1, 50);
  Ppi();
  Row(1, 1, "011", "1+3", 9);
  Row(2, 2, "0111", "", 45);
  Row(3, 2, "0112", "", 30);
  Row(4, 3, "01121", "", 30);
  Row(5, 1, "021", "", 0);
  ASSERT_TRUE(Step("MarkNoSpreadFamilies"));
  EXPECT_EQ(Call().NoSpreadMark(1), 1);
}

// The detail amounts 45 and 46 stay under the bar of 50, so the mark can come only from row 4 with
// its 60. Had the step stopped at the first unusable token, the mark would be missing.
TEST_F(LinesTest, NoSpreadTokensThatNameNoRowAreSkipped) {
  // "99999" does not fit a row number and "250" names no row of the list: both are passed
  // over, and the listed row 4 still counts.
  List(1, 5, 1, 1, 50);
  Ppi();
  Row(1, 1, "011", "99999+250+4", 9);
  Row(2, 2, "0111", "", 45);
  Row(3, 2, "0112", "", 46);
  Row(4, 1, "021", "", 60);
  Row(5, 1, "031", "", 0);
  ASSERT_TRUE(Step("MarkNoSpreadFamilies"));
  EXPECT_EQ(Call().NoSpreadMark(1), 1);
  EXPECT_EQ(g.ErrorFlag, 0);
}

// Row 255 holds 50 and its members show no split, so the rows below are marked present. The walk
// goes through 256 to that row's own members 257 and 258.
TEST_F(LinesTest, PlaceholdersSpreadBelowAMemberListWithDollars) {
  List(101, 260, 2);
  g.CpiInUse = 1;
  Row(255, 1, "SEF", "256+259", 50);
  Row(256, 2, "SEF01", "257+258", 0);
  Row(257, 3, "SEF011", "", 0, 2);  // another pool's row
  Row(258, 3, "SEF012", "", 0);
  Row(259, 2, "SEF02", "", 7);      // holds dollars: left alone
  Row(260, 1, "SEG", "", 0);        // ends the block
  ASSERT_TRUE(Steps(5, 5));
  EXPECT_EQ(Fifo(256), 0);          // a row with a member list never gets the placeholder
  EXPECT_EQ(Fifo(257), 0.00001);
  // Row 257 started in pool 2 only; receiving the placeholder also makes it a row of pool 1.
  EXPECT_EQ(g.IpicRowPool(1, 257), 1);
  EXPECT_EQ(Fifo(258), 0.00001);
  EXPECT_EQ(Fifo(259), 7);
  EXPECT_EQ(Fifo(260), 0);
}

// One obstacle stops the whole spread, not just its own row: with a marker on 259, row 256 stays
// at 0 too. In the second variant the flag sits on the parent 255.
TEST_F(LinesTest, PlaceholdersSpreadNotBelowUserMarkersOrFlaggedRows) {
  for (int variant = 0; variant < 2; ++variant) {
    call_.reset();
    List(101, 260);
    g.CpiInUse = 1;
    Row(255, 1, "SEF", "256+259", 50);
    Row(256, 2, "SEF01", "", 0);
    Row(259, 2, "SEF02", "", 0);
    Row(260, 1, "SEG", "", 0);
    if (variant == 0) g.RowPresentInPool(1, 259) = 2;  // "X"
    if (variant == 1) g.RowTenPctFlag(1, 255) = 1;
    ASSERT_TRUE(Steps(5, 5));
    EXPECT_EQ(Fifo(256), 0) << variant;
    EXPECT_EQ(Fifo(259), 0) << variant;
  }
}

TEST_F(LinesTest, NotPresentDetailRowKeepsItsRowsPresent) {
  // A detail row with a member list marked not present: the rows below it come out
  // present all the same (r's walk reaches them again); its own placeholder stays.
  List(101, 260);
  g.CpiInUse = 1;
  Row(255, 1, "SEF", "256+259", 50);
  // Only this row starts as not present; 257 starts empty and 258 already present, and both must
  // end at 0.00001.
  Row(256, 2, "SEF01", "257+258", -0.00001);
  Row(257, 3, "SEF011", "", 0);
  Row(258, 3, "SEF012", "", 0.00001);
  Row(260, 1, "SEG", "", 0);
  ASSERT_TRUE(Steps(5, 5));
  EXPECT_EQ(Fifo(256), -0.00001);
  EXPECT_EQ(Fifo(257), 0.00001);
  EXPECT_EQ(Fifo(258), 0.00001);
}

// Row 190 is the one coded row of its category and keeps its index. In the second variant, dollars
// on the uncoded row 191 take that away. Row 102 has no dollars but still counts as a coded row,
// which keeps 101 from being single.
TEST_F(LinesTest, SingleCodedRowOfAGeneralCategoryKeepsItsIndex) {
  // Old CPI series: rows 190 to 192 are general category 2, rows 101 to 189 category 1.
  for (int variant = 0; variant < 2; ++variant) {
    call_.reset();
    // The bar of 1000 lies above every amount here, so an index can come only from the single-row
    // rule and not from the size of the dollars.
    List(101, 200, 1, 1, 1000);
    g.CpiInUse = 1;
    Row(101, 0, "A1", "", 50);
    Row(102, 0, "A2", "", 0);
    Row(190, 0, "B", "", 5);
    if (variant == 1) g.LineFifo(1, 191) = 3;  // an uncoded row with dollars too
    ASSERT_TRUE(Through(6));
    EXPECT_EQ(Call().GeneralCategoryCount, 11);
    EXPECT_EQ(Use(190), variant == 0 ? 1 : 0) << variant;
    EXPECT_EQ(Mark(190), variant == 0 ? "B" : "") << variant;
    EXPECT_EQ(Use(101), 0) << variant;  // two coded rows
  }
}

// Each category has exactly one coded row with dollars, the situation that keeps the index in a
// CPI run, and still neither row keeps it.
TEST_F(LinesTest, PpiRunCountsFifteenCategoriesAndKeepsNoSingleRow) {
  List(1, 2, 1, 1, 1000);
  Ppi();
  Row(1, 0, "01", "", 5);
  Row(2, 0, "02", "", 5);
  ASSERT_TRUE(Through(6));
  EXPECT_EQ(Call().GeneralCategoryCount, 15);
  EXPECT_EQ(Use(1), 0);
  EXPECT_EQ(Use(2), 0);
}

struct NotPresentCase {
  const char* what;
  Double own;
  Double detail1;
  Double detail2;
  Integer detailPool;  // pool of the detail rows
  bool flagged;
};

class NotPresentDetail : public TenPercentTest, public ::testing::WithParamInterface<NotPresentCase> {};

// The flag needs a line below the bar of 100 whose detail mixes real dollars with a not-present
// placeholder. A line at exactly 100 is not flagged, and the presence placeholder 0.00001 does not
// count as dollars.
TEST_P(NotPresentDetail, FlagLineBelowTheBar) {
  const NotPresentCase& k = GetParam();
  List(1, 4, 2, 1, 100);
  Ppi();
  Row(1, 0, "01", "", 0);
  Row(2, 1, "011", "", k.own);
  Row(3, 2, "0111", "", 0, k.detailPool);
  Row(4, 2, "0112", "", 0, k.detailPool);
  // The amounts go straight into pool 1's column, so `detailPool` changes only the membership of
  // the detail rows.
  g.LineFifo(1, 3) = k.detail1;
  g.LineFifo(1, 4) = k.detail2;
  g.CategoryListNumber(2) = 0;  // not decided by the set-up
  ASSERT_TRUE(Step("FlagLinesWithNotPresentDetail"));
  EXPECT_EQ(Flag(2), k.flagged ? 1 : 0) << k.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NotPresentDetail,
    ::testing::Values(NotPresentCase{"dollars and not present below the bar", 50, 5, -0.00001, 1, true},
                      NotPresentCase{"detail rows of another pool count", 50, 5, -0.00001, 2, true},
                      NotPresentCase{"at the bar", 100, 5, -0.00001, 1, false},
                      NotPresentCase{"only dollars", 50, 5, 6, 1, false},
                      NotPresentCase{"only not present", 50, -0.00001, 0.00001, 1, false}));

// No row of the line's level follows row 3, so the scan has to end at the list's last row. The
// error flag would show a read beyond it.
TEST_F(LinesTest, NotPresentScanStopsAtTheLastRow) {
  List(1, 3);
  Ppi();
  Row(1, 0, "01", "", 0);
  Row(2, 1, "011", "", 50);
  Row(3, 2, "0111", "", 5);
  g.CategoryListNumber(2) = 0;
  ASSERT_TRUE(Step("FlagLinesWithNotPresentDetail"));
  EXPECT_EQ(Flag(2), 0);
  EXPECT_EQ(g.ErrorFlag, 0);
}

}  // namespace
}  // namespace tw::test_support
