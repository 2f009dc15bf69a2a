// The pool loop: substitution and exclusion of missing indexes, the zero-weight PPI pass,
// each pool's wrap-up, and whole runs whose pool indexes are worked by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "driver_test_support.h"
#include "ipic/driver/ipic_run_pool_indexes.h"

namespace tw {
namespace {

using test_support::IpicDriverTest;

// Category rows 1..n with codes and levels, one pool, the per-row tables sized.
class PoolTables : public IpicDriverTest {
 protected:
  void Rows(const std::vector<std::string>& codes) {
    const long n = static_cast<long>(codes.size());
    g.FirstCategoryRow = 1;
    g.CategoryRowIndex = static_cast<Integer>(n);
    g.IpicPoolCount = 1;
    g.CategoryCode.ReDim(0, n);
    g.CategoryLevel.ReDim(0, n);
    g.CategoryWeight.ReDim(0, n);
    for (long r = 1; r <= n; ++r) {
      g.CategoryCode(r) = codes[static_cast<std::size_t>(r - 1)];
      g.CategoryLevel(r) = static_cast<Integer>(codes[static_cast<std::size_t>(r - 1)].size());
    }
    g.CategoryIndex.ReDim(1, 2, 0, n);
    g.InflatorCategoryIndex.ReDim(1, 2, 0, n);
    g.CategoryIndexFlags.ReDim(1, 5, 1, n);
    g.MissingIndexMarks.ReDim(1, n);
    g.InflatorMissingIndexMarks.ReDim(1, n);
    g.SubstituteCode.ReDim(1, n);
    g.InflatorSubstituteCode.ReDim(1, n);
    g.LineFifo.ReDim(0, 1, 0, n);
    g.IpicRowPool.ReDim(0, 1, 0, n);
    for (auto* t : {&g.RowIndexUse, &g.RowTenPctState, &g.TenPctMarkA, &g.TenPctMarkB}) t->ReDim(1, 1, 1, n);
    g.RolledUpFifo.ReDim(1, 1, 1, n);
    for (auto* t : {&g.LineWeightSum, &g.LineWeightedRelative, &g.LineIndexFifo}) t->ReDim(1, 1, 1, n);
    g.RollUpMarks.ReDim(1, 1, 1, n);
    for (auto* t : {&g.PoolWeightSum, &g.PoolWeightedRelative, &g.PoolIpicDollars, &g.PoolIndexFifo,
                    &g.InflatorPoolWeightSum, &g.InflatorPoolWeightedRelative, &g.InflatorPoolIpicDollars,
                    &g.InflatorPoolIndexFifo}) {
      t->ReDim(1, 1);
    }
    g.RunFlags.ReDim(0, 20);
    g.PoolIndex = 1;
    for (long r = 1; r <= n; ++r) g.IpicRowPool(1, r) = 1;
  }
  IpicRunContext run;
};

TEST(StripDollarMark, TextBeforeTheFirstDollar) {
  EXPECT_EQ(StripDollarMark("ab$c$"), "ab");
  EXPECT_EQ(StripDollarMark("$x"), "");
  EXPECT_EQ(StripDollarMark("0111"), "0111");
  EXPECT_EQ(StripDollarMark(""), "");
}

TEST_F(PoolTables, SubstitutionTakesTheNearestPresentLessDetailedCode) {
  struct Case {
    const char* name;
    std::vector<std::string> codes;
    std::vector<std::string> marks;  // per row before the call
    float current, prior;            // the last row's own indexes
    Integer flag;                    // the last row's kind-1 flag
    std::string substitute;          // "" none
    std::string newMarks;
  };
  const std::vector<Case> cases = {
      {"flag 0", {"11", "1101"}, {"", ""}, 0, 0, 0, "", ""},
      {"both missing", {"11", "1101"}, {"", "T4CP4C"}, 0, 0, 3, "11", "TP"},
      {"ancestor with marks skipped", {"11", "110", "1101"}, {"", "T", "T4CP4C"}, 0, 50, 1, "11", "T"},
      {"negative index has no T", {"11", "1101"}, {"", "T"}, -1, 50, 1, "11", ""},
      {"inside but not at the start", {"10", "1101"}, {"", "T"}, 0, 50, 1, "", "T"},
      {"empty code", {"", "1101"}, {"", "T"}, 0, 50, 1, "", "T"},
      {"first row", {"1101"}, {"T"}, 0, 50, 1, "", "T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rows(c.codes);
    const long last = static_cast<long>(c.codes.size());
    for (long r = 1; r <= last; ++r) {
      g.MissingIndexMarks(r) = c.marks[static_cast<std::size_t>(r - 1)];
      g.CategoryIndex(2, r) = 200;
      g.CategoryIndex(1, r) = 100 + static_cast<float>(r);
    }
    g.CategoryIndex(2, last) = c.current;
    g.CategoryIndex(1, last) = c.prior;
    g.CategoryIndexFlags(1, last) = c.flag;
    SubstituteMissingIndex(static_cast<Integer>(last), 1);
    EXPECT_EQ(g.SubstituteCode(last), c.substitute);
    EXPECT_EQ(g.MissingIndexMarks(last), c.substitute.empty() ? c.marks.back() : c.newMarks);
    if (!c.substitute.empty()) {
      EXPECT_EQ(g.CategoryIndexFlags(1, last), 0);
      EXPECT_FLOAT_EQ(g.CategoryIndex(2, last), 200.0f);
      EXPECT_FLOAT_EQ(g.CategoryIndex(1, last), 101.0f);
    } else {
      EXPECT_EQ(g.CategoryIndexFlags(1, last), c.flag);
      EXPECT_FLOAT_EQ(g.CategoryIndex(2, last), c.current);
    }
    EXPECT_EQ(g.InflatorSubstituteCode(last), "");  // the deflator mode leaves the inflator tables
  }
}

TEST_F(PoolTables, InflatorSubstitutionUsesTheInflatorTablesOnly) {
  g.LayerPricingMethod = 5;
  Rows({"11", "1101"});
  g.InflatorCategoryIndex(2, 1) = 150;
  g.InflatorCategoryIndex(1, 1) = 140;
  g.CategoryIndexFlags(4, 2) = 3;
  g.InflatorMissingIndexMarks(2) = "T P";
  g.MissingIndexMarks(1) = "T";  // the deflator marks do not bar the candidate
  SubstituteMissingIndex(2, 5);
  EXPECT_EQ(g.InflatorSubstituteCode(2), "11");
  EXPECT_EQ(g.InflatorMissingIndexMarks(2), "TP");
  EXPECT_FLOAT_EQ(g.InflatorCategoryIndex(2, 2), 150.0f);
  EXPECT_EQ(g.CategoryIndexFlags(4, 2), 0);
  EXPECT_EQ(g.SubstituteCode(2), "");
}

TEST_F(PoolTables, ExclusionSumsTheUnbrokenRunOfContainingCodes) {
  Rows({"0111", "011101", "011102", "0112", "011103"});
  g.IncludePpiMissingIndexes() = 0;
  g.LineFifo(1, 1) = 0;         // the start row's own dollars are 0
  g.LineFifo(1, 2) = 250;
  g.LineFifo(1, 3) = 0.00001;   // no more than the presence token
  g.LineFifo(1, 5) = 999;       // after the break
  EXPECT_DOUBLE_EQ(CheckRowMarker(1, 1, 0), 250);
  EXPECT_EQ(g.TenPctMarkA(1, 1), 1);
  EXPECT_EQ(g.RunFlags(10), 1);
  EXPECT_EQ(g.RunFlags(11), 0);
  EXPECT_DOUBLE_EQ(CheckRowMarker(3, 3, 1), 0);
  EXPECT_EQ(g.TenPctMarkB(1, 3), 0);
  EXPECT_DOUBLE_EQ(CheckRowMarker(6, 6, 0), 0);  // beyond the last row
  g.IncludePpiMissingIndexes() = 1;
  EXPECT_DOUBLE_EQ(CheckRowMarker(2, 2, 0), 0);
  EXPECT_EQ(g.TenPctMarkA(1, 2), 0);
}

TEST_F(PoolTables, ZeroWeightRowMovedOutOfItsLine) {
  // 0111 is a line with roll-ups; 011101 (weight 0) was rolled into it.
  Rows({"0111", "011101", "011102"});
  g.CategoryWeight(1) = 5;
  g.CategoryWeight(3) = 2;
  g.RowTenPctState(1, 1) = 1;
  g.RolledUpFifo(1, 1) = 300;
  g.LineFifo(1, 1) = 100;
  g.LineFifo(1, 2) = 200;
  g.RollUpMarks(1, 1) = "";  // no parent carries the mark
  g.RollUpMarks(1, 2) = "0111";
  g.CategoryIndexFlags(2, 2) = 2;
  MoveOutZeroWeightRows(1);
  EXPECT_EQ(g.RollUpMarks(1, 2), "011101!");
  EXPECT_EQ(g.RowIndexUse(1, 2), 1);
  EXPECT_DOUBLE_EQ(g.RolledUpFifo(1, 2), 200);
  EXPECT_DOUBLE_EQ(g.RolledUpFifo(1, 1), 100);
  EXPECT_EQ(g.RowTenPctState(1, 1), 1);
  EXPECT_EQ(g.CategoryIndexFlags(2, 2), 0);
  EXPECT_EQ(g.RunFlags(16), 1);

  // A line that falls to 0 is no line any more; a mark that is empty, or a row rolled into
  // an own line, stays; 0.00001 is no candidate; a parent of non-zero weight carrying the
  // mark keeps the row.
  struct Case {
    const char* name;
    std::string mark;
    Integer parentState;
    double fifo;
    bool moved;
  };
  for (const Case& c : {Case{"falls to 0", "0111", 1, 300, true}, Case{"empty mark", "", 1, 300, false},
                        Case{"own line", "0111$", -1, 300, false}, Case{"token", "0111", 1, 0.00001, false},
                        Case{"parent with weight", "0111", 1, 300, false}}) {
    SCOPED_TRACE(c.name);
    Rows({"0111", "011101"});
    g.CategoryWeight(1) = 5;
    g.RowTenPctState(1, 1) = c.parentState;
    g.RolledUpFifo(1, 1) = c.fifo;
    g.LineFifo(1, 2) = c.fifo;
    g.RollUpMarks(1, 2) = c.mark;
    if (std::string(c.name) == "parent with weight") g.RollUpMarks(1, 1) = "0111";
    MoveOutZeroWeightRows(1);
    EXPECT_EQ(g.RowIndexUse(1, 2), c.moved ? 1 : 0);
    if (c.moved) {
      EXPECT_EQ(g.RowTenPctState(1, 1), 0);
    }
  }
}

TEST_F(PoolTables, ParentOfWeightZeroWithOneMarkedRowIsReleased) {
  // 011 (weight 0) carries the mark "01"; only 0111 below it carries it too.
  for (const auto& [parentWeight, moved] : {std::pair<float, bool>{0, true}, {3, false}}) {
    Rows({"01", "011", "0111"});
    g.CategoryWeight(1) = 9;
    g.CategoryWeight(2) = parentWeight;
    g.RowTenPctState(1, 1) = 1;
    g.RolledUpFifo(1, 1) = 500;
    g.LineFifo(1, 3) = 100;
    g.RollUpMarks(1, 2) = "01";
    g.RollUpMarks(1, 3) = "01";
    MoveOutZeroWeightRows(1);
    EXPECT_EQ(g.RowIndexUse(1, 3), moved ? 1 : 0) << parentWeight;
    EXPECT_EQ(g.RollUpMarks(1, 2), moved ? "" : "01");
  }
}

TEST_F(PoolTables, WrapUpGivesThePoolIndexFromItsSums) {
  struct Case {
    const char* name;
    Integer harmonic;
    double weightSum, weightedRelative, indexFifo, fifoTotal;
    double usedBefore, ipicBefore;
    double indexFifoAfter, categoryTotalAfter;
    float poolIndex;  // 0: not written (stays at the 7 put there)
  };
  const std::vector<Case> cases = {
      {"no weights: dollars to the category total", 1, 0, 0, 400, 1400, 1000, 800, 0, 400, 1.25f},
      {"excess of exactly 2 kept", 0, 2, 2.2, 1002, 1000, 0, 0, 1002, 0, 1.1f},
      {"excess above 2 capped", 0, 2, 2.2, 1002.5, 1000, 0, 0, 1000, 0, 1.1f},
      {"nothing priced", 1, 0, 0, 0, 0, 0, 0, 0, 0, 7.0f},
      {"harmonic 1000 / 800", 1, 0, 0, 0, 1000, 1000, 800, 0, 0, 1.25f},
      {"arithmetic 1250 / 1000", 0, 0, 0, 0, 1000, 1000, 1250, 0, 0, 1.25f},
      {"harmonic remaining part", 1, 4, 4.4, 1100, 1100, 0, 0, 1100, 0, 1.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rows({"SA0"});
    g.HarmonicMean() = c.harmonic;
    g.PoolWeightSum(1) = c.weightSum;
    g.PoolWeightedRelative(1) = c.weightedRelative;
    g.PoolIndexFifo(1) = c.indexFifo;
    g.PoolFifoTotal(1) = c.fifoTotal;
    g.PoolIndexCategoryTotal(1) = 0;
    g.PoolIpicIndex(2, 1) = 7;
    g.InflatorPoolIpicIndex(2, 1) = 7;
    g.TotalIpicDollars = 0;
    run.PoolUsedFifoSum = c.usedBefore;
    run.PoolIpicDollarSum = c.ipicBefore;
    WrapUpPool(run, 1);
    EXPECT_DOUBLE_EQ(g.PoolIndexFifo(1), c.indexFifoAfter);
    EXPECT_DOUBLE_EQ(g.PoolIndexCategoryTotal(1), c.categoryTotalAfter);
    EXPECT_FLOAT_EQ(g.PoolIpicIndex(2, 1), c.poolIndex);
    EXPECT_DOUBLE_EQ(g.TotalIpicDollars, run.PoolIpicDollarSum);
    EXPECT_FLOAT_EQ(g.InflatorPoolIpicIndex(2, 1), 7.0f);  // method 1 touches no inflator table
  }
}

TEST_F(PoolTables, InflatorRemainingPartPricedFromItsOwnDollars) {
  g.LayerPricingMethod = 5;
  Rows({"SA0"});
  g.HarmonicMean() = 0;
  g.PoolFifoTotal(1) = 1000;
  g.PoolWeightSum(1) = 1;
  g.PoolWeightedRelative(1) = 1.1;
  g.PoolIndexFifo(1) = 1000;
  // A row excluded from the deflator part only: the inflator part keeps its 1,000.
  g.PoolIndexFifo(1) = 600;
  g.InflatorPoolWeightSum(1) = 1;
  g.InflatorPoolWeightedRelative(1) = 1.05;
  g.InflatorPoolIndexFifo(1) = 1000;
  WrapUpPool(run, 1);
  EXPECT_DOUBLE_EQ(g.PoolIpicDollars(1), 660);
  EXPECT_DOUBLE_EQ(g.InflatorPoolIpicDollars(1), 1050);
  EXPECT_FLOAT_EQ(g.PoolIpicIndex(2, 1), 1.1f);
  EXPECT_FLOAT_EQ(g.InflatorPoolIpicIndex(2, 1), 1.05f);
}

TEST_F(PoolTables, LinePricedFromItsOwnIndex) {
  struct Case {
    const char* name;
    Integer harmonic;
    float prior, current;
    double fifo;
    float ccPrior, ccCurrent;  // cost complements (0 0: none)
    double dollars;            // the line's IPIC dollars
    bool counted;
    double categoryTotal;      // dollars left unpriced
  };
  const std::vector<Case> cases = {
      {"harmonic", 1, 120, 132, 1000, 0, 0, 1000 / 1.1, true, 0},
      {"arithmetic", 0, 120, 132, 1000, 0, 0, 1100, true, 0},
      {"harmonic below 1 rounded", 1, 120, 132, 0.5, 0, 0, 0.4545455, true, 0},
      {"relative exactly 100", 0, 1, 100, 1000, 0, 0, 100000, true, 0},
      {"relative exactly 0.01", 0, 100, 1, 1000, 0, 0, 10, true, 0},
      {"relative above 100", 0, 1, 100.001f, 1000, 0, 0, 1000 * static_cast<double>(100.001f), false, 0},
      {"prior index 0: dollars left out", 0, 0, 132, 1000, 0, 0, 0, false, 1000},
      {"cost complement ratio", 0, 120, 132, 1000, 0.8f, 0.88f,
       ((132.0 / 120.0) * (static_cast<double>(0.88f) / static_cast<double>(0.8f))) * 1000, true, 0},
      {"harmonic cost complement 0", 1, 120, 132, 1000, 0.8f, 0, 0, false, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rows({"SEFA01"});
    g.PoolCategoryIndex.ReDim(0, 1, 1, 2, 0, 1);
    g.PoolCategoryIndex(1, 1, 1) = c.ccPrior;
    g.PoolCategoryIndex(1, 2, 1) = c.ccCurrent;
    g.CostCompsApplied = c.ccPrior > 0 ? 1 : 0;
    g.HarmonicMean() = c.harmonic;
    g.CategoryIndex(1, 1) = c.prior;
    g.CategoryIndex(2, 1) = c.current;
    g.LineFifo(1, 1) = c.fifo;
    g.RolledUpFifo(1, 1) = c.fifo;
    g.PoolIndexCategoryTotal(1) = 0;
    g.ErrorFlag = 0;
    run = IpicRunContext();
    PriceOwnIndexLine(run, 1, 1);
    EXPECT_NEAR(run.LineIpicDollars, c.dollars, 1e-9);
    EXPECT_DOUBLE_EQ(run.PoolUsedFifoSum, c.counted ? c.fifo : 0);
    EXPECT_DOUBLE_EQ(run.PoolIpicDollarSum, c.counted ? c.dollars : 0);
    EXPECT_DOUBLE_EQ(g.PoolIndexCategoryTotal(1), c.categoryTotal);
    const bool leftOut = !c.counted && c.prior > 0;
    EXPECT_EQ(g.ErrorFlag, leftOut && c.categoryTotal == 0 ? 1 : 0);
    EXPECT_EQ(run.LeftOutLines.size(), leftOut ? 1u : 0u);
  }
  EXPECT_EQ(run.LeftOutLines.at(0), "Pool 1, SEFA01: its cost complement for the index month is 0 (0.0000)");
}

TEST_F(PoolTables, LinePricedFromItsMembersWeights) {
  // Members 011101 (weight 2, 100 -> 110) and 011102 (weight 3, 100 -> 120) of line 0111
  // with 1,000 dollars: R = 2 x 1.1 + 3 x 1.2 = 5.8, W = 5.
  for (Integer harmonic : {0, 1}) {
    SCOPED_TRACE(harmonic);
    Rows({"0111", "011101", "011102"});
    g.HarmonicMean() = harmonic;
    g.PoolCategoryIndex.ReDim(0, 1, 1, 2, 0, 3);
    g.CategoryWeight(2) = 2;
    g.CategoryWeight(3) = 3;
    for (long r = 2; r <= 3; ++r) g.CategoryIndex(1, r) = 100;
    g.CategoryIndex(2, 2) = 110;
    g.CategoryIndex(2, 3) = 120;
    g.RolledUpFifo(1, 1) = 1000;
    run = IpicRunContext();
    PriceWeightedLine(run, 1, 1, {2, 3});
    const double r = 2 * (110.0 / 100.0) + 3 * (120.0 / 100.0);
    const double expected = harmonic != 0 ? 1000 / (r / 5) : (r * 1000) / 5;
    EXPECT_NEAR(run.LineIpicDollars, expected, 1e-9);
    EXPECT_NEAR(g.LineWeightedRelative(1, 1), r, 1e-12);
    EXPECT_DOUBLE_EQ(g.LineWeightSum(1, 1), 5);
    EXPECT_NEAR(g.LineIndexFifo(1, 1), expected, 1e-9);
    EXPECT_DOUBLE_EQ(run.PoolUsedFifoSum, 1000);
  }
}

TEST_F(PoolTables, MembersWithoutIndexesAreSetAside) {
  Rows({"0111", "011101", "011102", "011103"});
  g.PoolCategoryIndex.ReDim(0, 1, 1, 2, 0, 4);
  g.MissingIndexMarks(1) = "T4CP4C";  // no substitute
  g.CategoryIndexFlags(1, 2) = 3;
  g.CategoryIndexFlags(2, 2) = 2;
  g.CategoryIndexFlags(1, 3) = 10000;  // ten times would not fit: it stays
  g.CategoryIndexFlags(2, 3) = 20;     // ten times would reach 100: it stays
  g.CategoryWeight(4) = 1;             // flags 0 but no prior index: neither weight nor relative
  g.CategoryIndex(2, 4) = 120;
  g.RolledUpFifo(1, 1) = 1000;
  PriceWeightedLine(run, 1, 1, {2, 3, 4});
  EXPECT_EQ(g.CategoryIndexFlags(1, 2), 30);
  EXPECT_EQ(g.CategoryIndexFlags(2, 2), 20);
  EXPECT_EQ(g.CategoryIndexFlags(1, 3), 10000);
  EXPECT_EQ(g.CategoryIndexFlags(2, 3), 20);
  EXPECT_DOUBLE_EQ(run.LineIpicDollars, 0);
  EXPECT_DOUBLE_EQ(g.LineWeightSum(1, 1), 0);
  EXPECT_DOUBLE_EQ(g.PoolIndexCategoryTotal(1), 1000);
  EXPECT_DOUBLE_EQ(g.RolledUpFifo(1, 1), 0);
}

TEST_F(PoolTables, RemainingRowsGoToThePoolsRemainingPart) {
  Rows({"0111", "0112"});
  g.PoolCategoryIndex.ReDim(0, 1, 1, 2, 0, 2);
  g.CategoryWeight(1) = 2;
  g.CategoryIndex(1, 1) = 100;
  g.CategoryIndex(2, 1) = 110;
  g.LineFifo(1, 1) = 0.00001;  // the presence token: weight, no dollars
  g.RollUpMarks(1, 1) = "REMAINING";
  g.CategoryWeight(2) = 3;
  g.CategoryIndex(1, 2) = 100;
  g.CategoryIndex(2, 2) = 120;
  g.LineFifo(1, 2) = 700;      // dollars only
  g.RollUpMarks(1, 2) = "REMAINING$";
  PriceRemainingRow(1, 1);
  PriceRemainingRow(1, 2);
  EXPECT_DOUBLE_EQ(g.PoolWeightSum(1), 2);
  EXPECT_NEAR(g.PoolWeightedRelative(1), 2 * 1.1, 1e-12);
  EXPECT_DOUBLE_EQ(g.PoolIndexFifo(1), 700);
}

// Whole CPI runs over the real category list and weights, with index files written here:
// food (SEFA01) in pool 1, household furnishings (SEHJ01) in pool 2.
class CpiRunByHand : public IpicDriverTest {
 protected:
  void SetUp() override {
    IpicDriverTest::SetUp();
    CopyRealBlsFiles({"catname.cpi", "blswts.cpi"});
    g.CategoryPoolNumber(0, 1) = 1;
    g.CategoryPoolNumber(0, 3) = 2;
    PutCpiIndexes("SEFA01   132.000", "SEHJ01   99.000", "SEFA01   120.000", "SEHJ01   110.000");
  }
  void PutCpiIndexes(const std::string& food16, const std::string& home16, const std::string& food15,
                     const std::string& home15) {
    PutLines("indx2016.cpi", {"CPI-U 2016", "COMMCODE DEC2016", "SA0      1.000", "NEW CPI SERIES",
                              "COMMCODE DEC2016", food16, home16});
    PutLines("indx2015.cpi", {"CPI-U 2015", "COMMCODE DEC2015", "SA0      1.000", "NEW CPI SERIES",
                              "COMMCODE DEC2015", food15, home15});
  }
};

TEST_F(CpiRunByHand, PoolIndexesWorkedByHand) {
  struct Case {
    Integer harmonic;
    double dollars1, dollars2;  // IPIC dollars of the pools
  };
  for (const Case& c : {Case{0, 1100, 450}, Case{1, 1000 / 1.1, 500 / 0.9}}) {
    SCOPED_TRACE(c.harmonic);
    host_.meter.clear();
    host_.messages.clear();
    g.IpicYear = 2016;
    g.HarmonicMean() = c.harmonic;
    SetSheet({{"SEFA01", "1000"}, {"SEHJ01", "$500"}});
    RunIpicCalculation();
    ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    ASSERT_EQ(g.IpicYear, 2016);
    for (const auto& m : host_.messages) ADD_FAILURE() << m.title << ": " << m.prompt;
    EXPECT_EQ(host_.meter, (std::vector<Integer>{5, 10, 15, 20, 25, 30, 33, 35, 40, 45, 50, 55, 60, 65, 70, 75, 75,
                                                80, 85, 90, 95, 100}));
    // Pool 1: 132 / 120 = 1.1; pool 2: 99 / 110 = 0.9.
    EXPECT_NEAR(g.PoolIpicIndex(2, 1), 1.1, 1e-6);
    EXPECT_NEAR(g.PoolIpicIndex(2, 2), 0.9, 1e-6);
    EXPECT_NEAR(g.TotalIpicDollars, c.dollars1 + c.dollars2, 1e-3);
    EXPECT_TRUE(g.IpicRunErrors.empty());
  }
}

TEST_F(CpiRunByHand, MissingIndexSubstitutedOrExcluded) {
  // Household furnishings (SEHJ01) has no 2016 index; its less detailed category SEHJ has
  // both (100 and 105).
  PutLines("indx2016.cpi", {"CPI-U 2016", "COMMCODE DEC2016", "SA0      1.000", "NEW CPI SERIES", "COMMCODE DEC2016",
                            "SEFA01   132.000", "SEHJ     105.000", "SEHJ01   0"});
  PutLines("indx2015.cpi", {"CPI-U 2015", "COMMCODE DEC2015", "SA0      1.000", "NEW CPI SERIES", "COMMCODE DEC2015",
                            "SEFA01   120.000", "SEHJ     100.000", "SEHJ01   110.000"});
  struct Case {
    Integer option;
    const char* substitute;
    double categoryTotal;  // pool 2's dollars left unpriced
    double totalIpic;
  };
  for (const Case& c : {Case{1, "SEHJ", 0, 1100 + 525}, Case{0, "", 500, 1100}}) {
    SCOPED_TRACE(c.option);
    g.IpicYear = 2016;
    g.IncludePpiMissingIndexes() = c.option;
    SetSheet({{"SEFA01", "1000"}, {"SEHJ01", "$500"}});
    RunIpicCalculation();
    ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    ASSERT_EQ(g.IpicYear, 2016);
    long row = 0;
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      if (g.CategoryCode(r) == "SEHJ01") row = r;
    }
    ASSERT_NE(row, 0);
    EXPECT_EQ(g.MissingIndexMarks(row), "T");
    if (c.option != 0) {
      EXPECT_EQ(g.SubstituteCode(row), c.substitute);
      EXPECT_NEAR(g.PoolIpicIndex(2, 2), 1.05, 1e-6);
    }
    EXPECT_NEAR(g.PoolIpicIndex(2, 1), 1.1, 1e-6);
    EXPECT_DOUBLE_EQ(g.PoolIndexCategoryTotal(2), c.categoryTotal);
    EXPECT_NEAR(g.TotalIpicDollars, c.totalIpic, 1e-3);
  }
}

TEST_F(CpiRunByHand, HarmonicDollarsBelowOneAreRounded) {
  g.HarmonicMean() = 1;
  SetSheet({{"SEFA01", "0.5"}, {"SEHJ01", "$500"}});
  RunIpicCalculation();
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, 2016);
  // 0.5 / 1.1 = 0.454545...; pool 2: 500 / 0.9.
  EXPECT_DOUBLE_EQ(g.TotalIpicDollars, 0.4545455 + 500 / 0.9);
}

TEST_F(CpiRunByHand, LineOutsideTheRelativeTestIsLeftOutAndListed) {
  // A relative of exactly 100 passes; 100.001 does not.
  PutCpiIndexes("SEFA01   100.000", "SEHJ01   100.001", "SEFA01   1.000", "SEHJ01   1.000");
  g.ErrorFlag = 0;
  SetSheet({{"SEFA01", "1000"}, {"SEHJ01", "$500"}});
  RunIpicCalculation();
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, 2016);
  EXPECT_FLOAT_EQ(g.PoolIpicIndex(2, 1), 100.0f);
  EXPECT_EQ(g.ErrorFlag, 1);
  EXPECT_DOUBLE_EQ(g.TotalIpicDollars, 100000);
  // Pool 2's only line is left out: the pool has no index, which is said first.
  ASSERT_EQ(host_.Titles(), (std::vector<std::string>{"NO IPIC INDEX", "IPIC LINES LEFT OUT"}));
  EXPECT_NE(host_.messages[1].prompt.find("Pool 2, SEHJ01: its index relative is out of range (100.0010)"),
            String::npos)
      << host_.messages[1].prompt;
}

TEST_F(CpiRunByHand, CategoryOfTheListWithoutAnIndexIsMarkedCountedAndLeftOut) {
  // Cereals (SEFA02) is in the category list but the index files have no line for it.
  SetSheet({{"SEFA01", "1000"}, {"SEFA02", "100"}, {"SEHJ01", "$500"}});
  RunIpicCalculation();
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, 2016);
  EXPECT_NEAR(g.PoolIpicIndex(2, 1), 1.1, 1e-6);  // SEFA01's alone
  EXPECT_DOUBLE_EQ(g.PoolIndexCategoryTotal(1), 100);
  ASSERT_EQ(host_.Titles(), std::vector<std::string>{"IPIC CATEGORIES LEFT OUT"});
  EXPECT_NE(host_.messages[0].prompt.find("Pool 1, SEFA02: 100.00 (9.09% of the pool's FIFO $s), no index"),
            String::npos);
  // Report 23's pool 1 adds up: 1,000 priced and 100 left out of 1,100.
  bool tied = false, marked = false, counted = false;
  for (long r = 1; r <= g.Report23Table.UBound(1); ++r) {
    if (g.Report23Table.Get(r, 1).rfind("Pool 1 Totals", 0) == 0) {
      EXPECT_EQ(g.Report23Table.Get(r, 5), "1100");
      tied = g.Report23Table.Get(r, 7) == "1000";
    }
  }
  for (long r = 1; r <= g.Report24Table.UBound(1); ++r)
    marked = marked || (g.Report24Table.Get(r, 2) == "SEFA02" && g.Report24Table.Get(r, 8) == "MISSING INDEX");
  for (long r = 1; r <= g.Report23STable.UBound(1); ++r)
    counted = counted || g.Report23STable.Get(r, 1).rfind("There were missing indexes for one category: 0 priced", 0) == 0;
  EXPECT_TRUE(tied);
  EXPECT_TRUE(marked);
  EXPECT_TRUE(counted);
}

TEST_F(CpiRunByHand, RunWithoutAnyIndexSaysSoOnce) {
  // The index files hold no index of the sheet's categories for the index months.
  PutCpiIndexes("SEFA01   0", "SEHJ01   0", "SEFA01   120.000", "SEHJ01   110.000");
  SetSheet({{"SEFA01", "1000"}, {"SEHJ01", "$500"}});
  RunIpicCalculation();
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, 2016);
  EXPECT_FALSE(g.RunHasPoolIndex());
  EXPECT_FLOAT_EQ(g.PoolIpicIndex(2, 1), 0.0f);
  // One message, naming the cause; no list of every category left out for it, no advice
  // that does not fit.
  ASSERT_EQ(host_.Titles(), (std::vector<std::string>{"NO IPIC INDEX"}));
  EXPECT_EQ(host_.messages[0].prompt.rfind("No category of the sheet has an index for DEC 2016 and DEC 2015", 0), 0u)
      << host_.messages[0].prompt;
  EXPECT_NE(host_.messages[0].prompt.find("the period cannot be closed"), String::npos);
  EXPECT_EQ(host_.messages[0].prompt.find("Check the index months"), String::npos);
}

TEST_F(CpiRunByHand, PriorIndexZeroGivesNoDollarsAndNoError) {
  PutCpiIndexes("SEFA01   132.000", "SEHJ01   99.000", "SEFA01   120.000", "SEHJ01   0");
  g.ErrorFlag = 0;
  SetSheet({{"SEFA01", "1000"}, {"SEHJ01", "$500"}});
  RunIpicCalculation();
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, 2016);
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_NEAR(g.TotalIpicDollars, 1100, 1e-3);
  EXPECT_DOUBLE_EQ(g.PoolIndexCategoryTotal(2), 500);
}

TEST_F(CpiRunByHand, DualIndexRunPricesTheInflatorMonthsToo) {
  g.LayerPricingMethod = 5;
  g.InflatorIndexMonth() = "JUNE";
  g.InflatorPriorYearIndexMonth() = "JUNE";
  PutLines("indx2016.cpi", {"CPI-U 2016", "COMMCODE JUN2016 DEC2016", "SA0      1.000   1.000", "NEW CPI SERIES",
                            "COMMCODE JUN2016 DEC2016", "SEFA01   105.000 132.000", "SEHJ01   90.000  99.000"});
  PutLines("indx2015.cpi", {"CPI-U 2015", "COMMCODE JUN2015 DEC2015", "SA0      1.000   1.000", "NEW CPI SERIES",
                            "COMMCODE JUN2015 DEC2015", "SEFA01   100.000 120.000", "SEHJ01   100.000 110.000"});
  SetSheet({{"SEFA01", "1000"}, {"SEHJ01", "$500"}});
  RunIpicCalculation();
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, 2016);
  for (const auto& m : host_.messages) ADD_FAILURE() << m.title << ": " << m.prompt;
  EXPECT_NEAR(g.PoolIpicIndex(2, 1), 1.1, 1e-6);
  EXPECT_NEAR(g.PoolIpicIndex(2, 2), 0.9, 1e-6);
  // June to June: 105 / 100 and 90 / 100.
  EXPECT_NEAR(g.InflatorPoolIpicIndex(2, 1), 1.05, 1e-6);
  EXPECT_NEAR(g.InflatorPoolIpicIndex(2, 2), 0.9, 1e-6);
  bool report23i = false;
  for (long r = 0; r <= g.Report23ITable.UBound(1); ++r) {
    for (long c = 0; c <= g.Report23ITable.UBound(2); ++c) report23i = report23i || !g.Report23ITable(r, c).empty();
  }
  EXPECT_TRUE(report23i);
}

TEST_F(CpiRunByHand, RowMissingOnlyItsInflatorIndexLeavesTheInflatorIndexOnly) {
  // Breakfast cereal (SEFA02) has no June 2016 index: the inflator index of pool 1 is
  // flour's alone (105 / 100), its deflator index takes both.
  g.LayerPricingMethod = 5;
  g.InflatorIndexMonth() = "JUNE";
  g.InflatorPriorYearIndexMonth() = "JUNE";
  PutLines("indx2016.cpi", {"CPI-U 2016", "COMMCODE JUN2016 DEC2016", "SA0      1.000   1.000", "NEW CPI SERIES",
                            "COMMCODE JUN2016 DEC2016", "SEFA01   105.000 132.000", "SEFA02           132.000",
                            "SEHJ01   90.000  99.000"});
  PutLines("indx2015.cpi", {"CPI-U 2015", "COMMCODE JUN2015 DEC2015", "SA0      1.000   1.000", "NEW CPI SERIES",
                            "COMMCODE JUN2015 DEC2015", "SEFA01   100.000 120.000", "SEFA02   100.000 120.000",
                            "SEHJ01   100.000 110.000"});
  SetSheet({{"SEFA01", "1000"}, {"SEFA02", "1000"}, {"SEHJ01", "$500"}});
  RunIpicCalculation();
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, 2016);
  EXPECT_NEAR(g.PoolIpicIndex(2, 1), 1.1, 1e-6);
  EXPECT_NEAR(g.InflatorPoolIpicIndex(2, 1), 1.05, 1e-6);
}

TEST_F(CpiRunByHand, TwoCategoriesOfAPoolAverageTheirRelatives) {
  PutLines("indx2016.cpi", {"CPI-U 2016", "COMMCODE DEC2016", "SA0      1.000", "NEW CPI SERIES", "COMMCODE DEC2016",
                            "SEFA01   132.000", "SEFA02   126.000", "SEHJ01   99.000"});
  PutLines("indx2015.cpi", {"CPI-U 2015", "COMMCODE DEC2015", "SA0      1.000", "NEW CPI SERIES", "COMMCODE DEC2015",
                            "SEFA01   120.000", "SEFA02   120.000", "SEHJ01   110.000"});
  for (Integer harmonic : {0, 1}) {
    g.IpicYear = 2016;
    g.HarmonicMean() = harmonic;
    SetSheet({{"SEFA01", "1000"}, {"SEFA02", "3000"}, {"SEHJ01", "$500"}});
    RunIpicCalculation();
    ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    ASSERT_EQ(g.IpicYear, 2016);
    // Each category is priced by its own index: 1,000 at 132 / 120 and 3,000 at 126 / 120.
    const double expected = harmonic != 0 ? 4000 / (1000 / 1.1 + 3000 / 1.05) : (1100.0 + 3150.0) / 4000;
    EXPECT_NEAR(g.PoolIpicIndex(2, 1), expected, 1e-6) << harmonic;
  }
}

TEST_F(CpiRunByHand, LastYearsFileStandingInPricesOnlyTheLatestTwelveMonths) {
  // A December 2018 run without indx2018.cpi: indx2017.cpi (to October) stands in. The
  // period starts at December 2017, after the latest month there is, so the box offers only
  // the latest 12 months, October 2017 over October 2016; nothing prices the year before.
  CopyRealBlsFiles({"indx2017.cpi", "indx2016.cpi"}, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(root_ / "data/ACME/indx2016.cpi");
  std::filesystem::remove(root_ / "data/ACME/indx2015.cpi");
  g.IpicYear = 2018;
  g.IpicPeriodLabel = "DECEMBER 31, 2018";
  host_.boxAnswers = {"0"};
  SetSheet({{"SEFA01", "1000"}, {"SEHJ01", "$500"}});
  RunIpicCalculation();
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, 2018);
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].button1, "Use the latest 12 months ended OCT2017 indexes.");
  EXPECT_EQ(host_.boxes[0].button2, " Cancel");
  EXPECT_EQ(g.IndexYear, 2017);
  EXPECT_EQ(g.PriorIndexYear, 2016);
  // indx2017.cpi and indx2016.cpi, new series: SEFA01 OCT2017 235.462, OCT2016 236.596.
  EXPECT_NEAR(g.PoolIpicIndex(2, 1), 235.462 / 236.596, 1e-6);
}

TEST_F(CpiRunByHand, NextPeriodRunWritesTheInputsFileWithThePoolIndexes) {
  g.PeriodsClosed = 0;
  g.IpicPeriod = 1;
  g.LastIpicDataFile() = "C:\\IPIC\\run2016.xlsx";
  SetSheet({{"SEFA01", "1000"}, {"SEHJ01", "$500"}});
  RunIpicCalculation();
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, 2016);
  for (const auto& m : host_.messages) ADD_FAILURE() << m.title << ": " << m.prompt;
  EXPECT_TRUE(std::filesystem::exists(root_ / "data/ACME/run2016.prn"));
  // 132 / 120 and 99 / 110 at the factor of 100%.
  EXPECT_NEAR(g.InputCurrentIndex(1), 1.1, 1e-6);
  EXPECT_NEAR(g.InputCurrentIndex(2), 0.9, 1e-6);
  EXPECT_DOUBLE_EQ(g.InputFifo(1), 1000);
}

// A PPI run over the real BLS files of 2015 and 2016: farm products (group 01) in pool 1,
// processed foods (group 02) in pool 2, one category each, so each pool's index is its
// category's December to December relative as the files print it.
class PpiRealFiles : public IpicDriverTest {
 protected:
  void SetUp() override {
    IpicDriverTest::SetUp();
    CopyRealBlsFiles({"catname.ppi", "blswts.ppi", "indx2016.ppi", "indx2015.ppi"});
    g.CategoryPoolNumber(2, 1) = 1;
    g.CategoryPoolNumber(2, 2) = 2;
  }
};

TEST_F(PpiRealFiles, PoolIndexesAreTheCategoriesRelatives) {
  for (Integer tenPercent : {1, 0}) {
    for (Integer harmonic : {0, 1}) {
      SCOPED_TRACE(std::to_string(tenPercent) + " " + std::to_string(harmonic));
      g.IpicYear = 2016;
      g.TenPercentPools(0) = tenPercent;
      g.HarmonicMean() = harmonic;
      SetSheet({{"011102", "1000"}, {"0214", "800"}});
      RunIpicCalculation();
      ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
      ASSERT_EQ(g.IpicYear, 2016);
      // indx2016.ppi / indx2015.ppi, December: 011102 127.2 / 119.8, 0214 228.3 / 231.2.
      EXPECT_NEAR(g.PoolIpicIndex(2, 1), 127.2 / 119.8, 1e-6);
      EXPECT_NEAR(g.PoolIpicIndex(2, 2), 228.3 / 231.2, 1e-6);
      const double ipic1 = harmonic != 0 ? 1000 / (127.2 / 119.8) : 1000 * (127.2 / 119.8);
      const double ipic2 = harmonic != 0 ? 800 / (228.3 / 231.2) : 800 * (228.3 / 231.2);
      EXPECT_NEAR(g.TotalIpicDollars, ipic1 + ipic2, 1e-3);
      // Report 23S: each pool's current-year cost and index.
      EXPECT_EQ(g.Report23STable.Get(8, 1), "1");
      EXPECT_EQ(g.Report23STable.Get(8, 3), "1000");
      EXPECT_EQ(g.Report23STable.Get(8, 4), "1.06177");
      EXPECT_EQ(g.Report23STable.Get(9, 4), "0.987457");
    }
  }
}

TEST_F(PpiRealFiles, SmallCategoriesPricedOnTheirParentsLineFromItsWeight) {
  // With the 10% method, 0131, 0132 and 0133 (1,000 of 10,000) go to their parent 013,
  // a line priced from 013's weight and index (147.6 / 159.7); 011102 keeps its own.
  g.TenPercentPools(0) = 1;
  g.TenPercentPools(1) = 1;
  for (Integer harmonic : {0, 1}) {
    SCOPED_TRACE(harmonic);
    g.IpicYear = 2016;
    g.HarmonicMean() = harmonic;
    SetSheet({{"011102", "9000"}, {"0131", "300"}, {"0132", "300"}, {"0133", "400"}});
    RunIpicCalculation();
    ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    ASSERT_EQ(g.IpicYear, 2016);
    long line = 0;
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      if (g.CategoryCode(r) == "013") line = r;
    }
    ASSERT_NE(line, 0);
    const double w = static_cast<double>(0.429f);
    EXPECT_DOUBLE_EQ(g.LineWeightSum(1, line), w);
    EXPECT_NEAR(g.LineWeightedRelative(1, line), w * 147.6 / 159.7, 1e-6);
    const double own = 127.2 / 119.8;
    const double parent = 147.6 / 159.7;
    EXPECT_NEAR(g.LineIndexFifo(1, line), harmonic != 0 ? 1000 / parent : 1000 * parent, 1e-3);
    const double expected =
        harmonic != 0 ? 10000 / (9000 / own + 1000 / parent) : (9000 * own + 1000 * parent) / 10000;
    EXPECT_NEAR(g.PoolIpicIndex(2, 1), expected, 1e-6);
  }
}


// The row of a category code in the run's list (0 when none).
long RowOfCode(const std::string& code) {
  for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r)
    if (g.CategoryCode(r) == code) return r;
  return 0;
}

// Report 23's index category total of a pool (column 7 of its "Pool p Totals" row).
double Report23CategoryTotal(Integer p) {
  const std::string head = "Pool " + std::to_string(p) + " Totals";
  for (long r = 1; r <= g.Report23Table.UBound(1); ++r)
    if (g.Report23Table.Get(r, 1).rfind(head, 0) == 0) return std::stod(g.Report23Table.Get(r, 7));
  ADD_FAILURE() << "no totals row of pool " << p;
  return 0;
}

TEST_F(PpiRealFiles, LineWithoutItsOwnIndexIsPricedFromTheCategoriesRolledUpToIt) {
  // With the 10% method, 011301, 011303 and 011306 (750,000 of 3,250,000) roll up to 0113,
  // which has a BLS weight but no index in the files, nor a less detailed category with one.
  g.TenPercentPools(0) = 1;
  g.TenPercentPools(1) = 1;
  for (Integer option : {1, 0}) {
    SCOPED_TRACE(option != 0 ? "substitute" : "exclude");
    host_.messages.clear();
    g.IpicYear = 2016;
    g.IncludePpiMissingIndexes() = option;
    g.HarmonicMean() = 1;
    SetSheet({{"011102", "2500000"}, {"011301", "250000"}, {"011303", "250000"}, {"011306", "250000"}});
    RunIpicCalculation();
    ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    ASSERT_EQ(g.IpicYear, 2016);
    for (const auto& m : host_.messages) ADD_FAILURE() << m.title << ": " << m.prompt;
    // Priced from the members' weights and relatives (December 2016 over December 2015).
    double relativeSum = 0, weightSum = 0;
    auto single = [](float v) { return static_cast<double>(v); };  // the index files' values as stored
    for (const auto& [code, now, before] : {std::tuple<const char*, float, float>{"011301", 191.3f, 158.5f},
                                            {"011303", 137.4f, 142.4f}, {"011306", 79.5f, 84.6f}}) {
      const double w = g.CategoryWeight(RowOfCode(code));
      ASSERT_GT(w, 0) << code;
      relativeSum += w * single(now) / single(before);
      weightSum += w;
    }
    const long line = RowOfCode("0113");
    const double lineIpic = 750000 / (relativeSum / weightSum);
    EXPECT_NEAR(g.LineIndexFifo(1, line), lineIpic, 1e-3);
    EXPECT_NEAR(g.PoolIpicIndex(2, 1), 3250000 / (2500000 / (single(127.2f) / single(119.8f)) + lineIpic), 1e-6);
    // Report 23 shows the line with the weight sum and weighted relative of its members.
    bool shown = false;
    for (long r = 1; r <= g.Report23Table.UBound(1); ++r) {
      if (g.Report23Table.Get(r, 2) != "0113") continue;
      shown = true;
      EXPECT_NEAR(std::stod(g.Report23Table.Get(r, 10)), relativeSum / weightSum, 1e-5);
      EXPECT_EQ(g.Report23Table.Get(r, 7), "750000");
    }
    EXPECT_TRUE(shown);
    // Every dollar priced: Report 23's index category column holds the whole pool.
    EXPECT_DOUBLE_EQ(g.PoolIndexCategoryTotal(1), 0);
    EXPECT_DOUBLE_EQ(Report23CategoryTotal(1), 3250000);
    EXPECT_TRUE(g.IpicLeftOut.empty());
  }
}

TEST_F(PpiRealFiles, EveryDollarIsPricedOrListedAsLeftOutAndReport23Ties) {
  // 0111 (200,000) has no index and no less detailed category with one; 0181 (300,000)
  // lacks its December 2016 index and rolls up with 0183 to 018, which has none; 0122
  // (100,000) goes to the remaining items with 012, which has none, and is priced there by
  // its own index and weight, as Report 24 shows them.
  g.TenPercentPools(0) = 1;
  g.TenPercentPools(1) = 1;
  struct Case {
    Integer option;
    double leftOut;
    std::vector<std::string> listed;
  };
  const std::vector<Case> cases = {
      {1, 200000, {"Pool 1, 0111: 200,000.00 (5.88% of the pool's FIFO $s), no index"}},
      {0, 500000,
       {"Pool 1, 0111: 200,000.00 (5.88% of the pool's FIFO $s), no index",
        "Pool 1, 0181: 300,000.00 (8.82% of the pool's FIFO $s), no index"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option != 0 ? "substitute" : "exclude");
    host_.messages.clear();
    g.IpicYear = 2016;
    g.IncludePpiMissingIndexes() = c.option;
    g.HarmonicMean() = 1;
    SetSheet({{"011102", "2500000"}, {"0111", "200000"}, {"0181", "300000"}, {"0183", "300000"}, {"0122", "100000"}});
    RunIpicCalculation();
    ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    ASSERT_EQ(g.IpicYear, 2016);
    EXPECT_DOUBLE_EQ(g.PoolFifoTotal(1), 3400000);
    EXPECT_DOUBLE_EQ(g.PoolIndexCategoryTotal(1), c.leftOut);
    EXPECT_NEAR(Report23CategoryTotal(1) + c.leftOut, 3400000, 1e-6);
    double listed = 0;
    for (const IpicLeftOutDollars& d : g.IpicLeftOut) listed += d.dollars;
    EXPECT_NEAR(listed, c.leftOut, 1e-3);
    // One message after the run names them, with their share of the pool.
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].title, "IPIC CATEGORIES LEFT OUT");
    String expected = "The FIFO dollars of these categories were left out of their pool's IPIC index:";
    for (const std::string& line : c.listed) expected += kRunBreak + line;
    EXPECT_EQ(host_.messages[0].prompt, expected);
    // Report 23S counts the categories without an index in two numbers.
    bool noted = false;
    for (long r = 1; r <= g.Report23STable.UBound(1); ++r) {
      noted = noted || g.Report23STable.Get(r, 1) ==
                           (c.option != 0 ? "There were missing indexes for one category: 0 priced with the next "
                                            "less detailed category's index, 1 left out. See Reports 23 & 24."
                                          : "There were missing indexes for 2 categories: 0 priced with the next "
                                            "less detailed category's index, 2 left out. See Reports 23 & 24.");
    }
    EXPECT_TRUE(noted);
    // The remaining items (0122's dollars) at 0122's relative, December 2016 over 2015.
    EXPECT_DOUBLE_EQ(g.PoolWeightSum(1), static_cast<double>(g.CategoryWeight(RowOfCode("0122"))));
    EXPECT_NEAR(g.PoolIpicDollars(1),
                100000 / (static_cast<double>(137.4f) / static_cast<double>(152.8f)), 1e-3);
  }
}

TEST_F(PpiRealFiles, ACategoryWithoutAnIndexIsLeftOutOnceWhenItsMembersStandOnTheirOwnLines) {
  // A category without an index (0113, 0111) whose member categories stand in the pool on
  // lines of their own (011301, and 011303 in the remaining items; 011102): the exclusion
  // walk under the category takes only its own dollars out, never its members' again, so
  // under either option the pool's dollars are priced or left out exactly once.
  g.TenPercentPools(0) = 1;
  g.TenPercentPools(1) = 1;
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> sheet;
    const char* leftOutCode;
    double leftOut;
  };
  const std::vector<Case> cases = {
      {"member on its own line", {{"011102", "600000"}, {"0113", "100000"}, {"011301", "500000"}}, "0113", 100000},
      {"members on a line and in the remaining items",
       {{"011102", "1000000"}, {"0113", "20000"}, {"011301", "400000"}, {"011303", "50000"}, {"011306", "50000"}},
       "0113", 20000},
      {"parent of a line priced by its own index",
       {{"0111", "50000"}, {"011102", "1000000"}, {"011301", "400000"}, {"011303", "50000"}},
       "0111", 50000},
  };
  for (const Case& c : cases) {
    for (Integer option : {1, 0}) {
      SCOPED_TRACE(std::string(c.name) + (option != 0 ? ", substitute" : ", exclude"));
      host_.messages.clear();
      g.IpicYear = 2016;
      g.IncludePpiMissingIndexes() = option;
      g.HarmonicMean() = 1;
      SetSheet(c.sheet);
      RunIpicCalculation();
      ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
      ASSERT_EQ(g.IpicYear, 2016);
      double fifo = 0;
      for (const auto& row : c.sheet) fifo += std::stod(row[1]);
      EXPECT_DOUBLE_EQ(g.PoolFifoTotal(1), fifo);
      EXPECT_DOUBLE_EQ(g.PoolIndexCategoryTotal(1), c.leftOut);
      EXPECT_NEAR(Report23CategoryTotal(1), fifo - c.leftOut, 1e-6);
      ASSERT_EQ(g.IpicLeftOut.size(), 1u);
      EXPECT_EQ(g.CategoryCode(g.IpicLeftOut[0].row), c.leftOutCode);
      EXPECT_DOUBLE_EQ(g.IpicLeftOut[0].dollars, c.leftOut);
    }
  }
}

// 0111 has no index, nor a less detailed category with one: the box after the run names its
// dollars left out by the sheet rows that hold them. The Start read "01110" as 0111 (the list
// lacks it; it begins with 0111) and the sheet holds 0111 on that row since. Sheet rows start
// at row 5.
TEST_F(PpiRealFiles, ALeftOutCategoryIsNamedByTheSheetRowsHoldingItsDollars) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> sheet;
    std::vector<IpicShortenedCode> shortened;
    Integer automatic;  // the 5% test forms the pools
    std::string listed;
  };
  const std::vector<std::vector<std::string>> oneRow = {{"011102", "2500000"}, {"0111", "200000"}};
  const std::vector<std::vector<std::string>> twoRows = {{"011102", "2500000"}, {"0111", "150000"}, {"0111", "50000"}};
  const std::string share = ": 200,000.00 (7.41% of the pool's FIFO $s), no index";
  const std::vector<Case> cases = {
      {"one row as typed", oneRow, {}, 0, "Pool 1, 0111" + share},
      {"one row typed longer", oneRow, {{6, "01110", "0111"}}, 0, "Pool 1, 0111 (typed 01110 on row 6)" + share},
      {"one code typed two ways", twoRows, {{7, "01110", "0111"}}, 0,
       "Pool 1, 0111 (row 6: 150,000.00; typed 01110 on row 7: 50,000.00)" + share},
      {"one code typed two ways, pools of the 5% test", twoRows, {{6, "01110", "0111"}}, 1,
       "Pool 1, 0111 (typed 01110 on row 6: 150,000.00; row 7: 50,000.00)" + share},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.messages.clear();
    g.IpicYear = 2016;
    g.AutoPoolNumbers() = c.automatic;
    // Pools of the 5% test: no pool of the company's table holds the farm products.
    g.CategoryPoolNumber(2, 1) = c.automatic != 0 ? 0 : 1;
    SetSheet(c.sheet);
    g.ShortenedSheetCodes = c.shortened;
    RunIpicCalculation();
    ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    ASSERT_EQ(g.IpicYear, 2016);
    EXPECT_DOUBLE_EQ(g.PoolFifoTotal(1), 2700000);
    EXPECT_DOUBLE_EQ(g.PoolIndexCategoryTotal(1), 200000);
    // The pools the 5% test formed are offered for saving first.
    ASSERT_FALSE(host_.messages.empty());
    if (c.automatic == 0) ASSERT_EQ(host_.Titles(), std::vector<std::string>{"IPIC CATEGORIES LEFT OUT"});
    EXPECT_EQ(host_.messages.back().title, "IPIC CATEGORIES LEFT OUT");
    EXPECT_EQ(host_.messages.back().prompt,
              "The FIFO dollars of these categories were left out of their pool's IPIC index:" + kRunBreak + c.listed);
  }
}

TEST_F(IpicDriverTest, CpiRunOverTheRealFiles) {
  CopyRealBlsFiles({"catname.cpi", "blswts.cpi", "indx2016.cpi", "indx2015.cpi"});
  g.CategoryPoolNumber(0, 1) = 1;
  SetSheet({{"SEFA01", "1000"}, {"SEFA02", "500"}});
  RunIpicCalculation();
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, 2016);
  // CPI-U new series, December: SEFA01 228.792 / 233.272, SEFA02 227.769 / 231.211.
  const double second = 227.769 / 231.211;
  EXPECT_NEAR(g.PoolIpicIndex(2, 1), (1000 * (228.792 / 233.272) + 500 * second) / 1500, 1e-6);
}

}  // namespace
}  // namespace tw
