// Pool assignment, presence markers and general-category totals, the weights' rows, the
// result tables, the summary and the PPI roll-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files/ipic_info.h"
#include "driver_test_support.h"

namespace tw {
namespace {

using test_support::IpicDriverTest;

// The value of a settings file line: the text after the key and its padding.
std::string SettingValue(const std::string& file, const std::string& key) {
  // An absent key gives the text "(no line)" instead of an exception, so a failed comparison shows
  // that the line itself was missing. The first match counts, so a key that also ends a longer key
  // needs something in front to tell them apart.
  const std::size_t at = file.find(key);
  if (at == std::string::npos) return "(no line)";
  // Only spaces are skipped. A key with nothing after its padding stops at the "\r" of its own
  // line and gives an empty value, not the text of the next line.
  std::size_t from = file.find_first_not_of(' ', at + key.size());
  return file.substr(from, file.find("\r\n", from) - from);
}

// A run over category rows first.. with codes and levels, `pools` pools, tables sized as
// the category-name phase leaves them.
class RunRows : public IpicDriverTest {
 protected:
  // Call this after setting PoolCount and the settings that should count as the starting ones, and
  // before filling amounts or pool marks, since the tables get their bounds here. Five rows from
  // 1001 give the range 1001 to 1005.
  void Rows(Integer first, const std::vector<std::pair<std::string, Integer>>& rows, Integer pools) {
    g.FirstCategoryRow = first;
    g.CategoryRowIndex = first + static_cast<Integer>(rows.size()) - 1;
    g.IpicPoolCount = pools;
    const long last = g.CategoryRowIndex;
    for (auto* a : {&g.CategoryCode, &g.CategoryName, &g.RowRecoding}) a->ReDim(first, last);
    for (auto* a : {&g.CategoryLevel, &g.CategoryListNumber}) a->ReDim(first, last);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      g.CategoryCode(first + static_cast<long>(i)) = rows[i].first;
      g.CategoryLevel(first + static_cast<long>(i)) = rows[i].second;
      // The maximum only rises, so a test that calls Rows several times keeps the deepest level of
      // all its calls.
      run.MaxCategoryLevel = std::max(run.MaxCategoryLevel, rows[i].second);
    }
    // The two index tables start one slot before the first row, at 1000 when the rows start at
    // 1001.
    g.CategoryIndex.ReDim(1, 2, first - 1, last);
    g.PoolCategoryIndex.ReDim(0, pools, 1, 2, first - 1, last);
    // Slot 0 of the pool dimension takes the amounts of lines that have no pool number yet; the
    // missing pool number tests put their dollars there.
    g.LineFifo.ReDim(0, pools, first, last);
    g.LineSecondFifo.ReDim(0, pools, first, last);
    g.RowPresentInPool.ReDim(0, pools, first, last);
    g.IpicRowPool.ReDim(1, pools, first, last);
    g.RowInPool.ReDim(0, pools, first, last);
    g.CategoryIndexFlags.ReDim(1, 5, first, last);
    run.FirstRunPool = 1;
    // This is a copy taken now. Settings changed after Rows are the run's own and must not reach
    // the saved settings file.
    run.SettingsAtStart = IpicSettingsAtStart{IpicSettings(g), g.TenPercentPools, g.CategoryPoolNumber};
    run.CompanyPoolCount = g.PoolCount;
  }
  void Ppi() {
    g.PpiInUse = 1;
    g.PpiCodesFound = 1;
  }
  IpicRunContext run;
};

TEST_F(RunRows, PpiTreeLeafMarksAndComponents) {
  Ppi();
  Rows(1001, {{"01", 0}, {"011", 1}, {"0111", 2}, {"0112", 2}, {"012", 1}}, 2);
  g.AutoPoolNumbers() = 0;
  ASSERT_TRUE(AssignPools(run));
  // A row with rows below it gets list number 0, and a leaf gets its own level: 2 for 0111 and
  // 0112, but 1 for 012, which has nothing beneath it.
  EXPECT_EQ(g.CategoryListNumber(1001), 0);
  EXPECT_EQ(g.CategoryListNumber(1002), 0);
  EXPECT_EQ(g.CategoryListNumber(1003), 2);
  EXPECT_EQ(g.CategoryListNumber(1004), 2);
  EXPECT_EQ(g.CategoryListNumber(1005), 1);
  // A heading's recoding joins the row numbers of its direct children only, so 01 names 011 and
  // 012 (1002 and 1005) and leaves out the grandchildren 1003 and 1004.
  EXPECT_EQ(g.RowRecoding(1002), "1003+1004");
  EXPECT_EQ(g.RowRecoding(1001), "1002+1005");
  EXPECT_EQ(host_.meter, (std::vector<Integer>{30, 33}));
}

TEST_F(RunRows, MissingPoolNumbersAnsweredYesPoolsAutomaticallyAndSavesTheStartingSettings) {
  Ppi();
  g.PoolCount = 2;
  Rows(1001, {{"01", 0}, {"02", 0}, {"03", 0}, {"04", 0}, {"05", 0}}, 2);
  for (long r = 1001; r <= 1005; ++r) g.LineFifo(0, r) = 100;
  // A pool number table that gives group 01 pool 1: its line keeps no second copy.
  g.CategoryPoolNumber(2, 1) = 1;
  g.LineFifo(1, 1001) = 100;
  g.IpicRowPool(1, 1001) = 1;
  // Set after Rows has copied the starting settings, so the copy still holds DECEMBER while the
  // live setting says JUN.
  g.IndexMonth() = "JUN";  // the run's own replacement of the index month
  host_.answers = {vbYes};
  ASSERT_TRUE(AssignPools(run));
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].title, "MISSING POOL NUMBERS");
  EXPECT_NE(host_.messages[0].prompt.find("pool numbers to the PPI General Categories or let"), String::npos);
  EXPECT_EQ(g.AutoPoolNumbers(), 1);
  EXPECT_EQ(g.IpicPoolCount, 5);  // five groups of 20%: five pools, beyond the company's two
  // Group 01 was entered both without a pool and in pool 1. Counting both copies would give 600;
  // 500 shows that each group is counted once.
  EXPECT_EQ(g.TotalPoolFifo, 500);
  for (Integer p = 1; p <= 5; ++p) EXPECT_EQ(g.PoolFifoTotal(p), 100) << p;
  // The settings are written with the run's other files once its reports are built.
  EXPECT_TRUE(run.PoolingSettingsPending);
  // Pooling only marks the settings as pending. The file must not exist until WritePoolingSettings
  // runs, which also clears the mark.
  EXPECT_FALSE(std::filesystem::exists(root_ / "data/ACME/ipicinfw.dat"));
  ASSERT_TRUE(WritePoolingSettings(run).ok);
  EXPECT_FALSE(run.PoolingSettingsPending);
  // Binary mode keeps the "\r\n" line ends as written, which SettingValue searches for.
  std::ifstream in((root_ / "data/ACME/ipicinfw.dat").string(), std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(SettingValue(file, "AUTOMATIC POOL NUMBERS ASSIGNMENT FOR PLANNING(N/Y)?:"), "Y");
  // The leading newline ties the key to the start of a line, so a longer key ending in the same
  // words cannot match.
  EXPECT_EQ(SettingValue(file, "\nINDEX MONTH:"), "DECEMBER");
  EXPECT_EQ(file.find("JUN"), std::string::npos);
  EXPECT_EQ(g.IndexMonth(), "JUN");
}

// Automatic pooling formed five pools for a company of two: the summary hands every
// formed pool over to the LIFO inputs (none is dropped at the company's count), while the
// company keeps its own pool count for its setup.
TEST_F(RunRows, PoolsFormedBeyondTheCompanysCountAreHandedOverByTheSummary) {
  Ppi();
  g.PoolCount = 2;
  Rows(1001, {{"01", 0}, {"02", 0}, {"03", 0}, {"04", 0}, {"05", 0}}, 2);
  // The groups get 100, 200, 300, 400 and 500, together 1500. Even the smallest has about 6.7% of
  // the total, and a pool lost on the way would show in the sum.
  for (long r = 1001; r <= 1005; ++r) g.LineFifo(0, r) = 100.0 * static_cast<double>(r - 1000);
  host_.answers = {vbYes};
  ASSERT_TRUE(AssignPools(run));
  ASSERT_EQ(g.IpicPoolCount, 5);
  g.InflationFactor = 1.0f;
  for (Integer p = 1; p <= 5; ++p) g.PoolIpicIndex(2, p) = 1.02f;
  // The pooling question is dropped here, so the empty list checked below speaks for the summary
  // alone.
  host_.messages.clear();
  ASSERT_TRUE(BuildSummary(run));
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(g.PoolCount, 2);
  double handedOver = 0;
  for (Integer p = 1; p <= 5; ++p) {
    SCOPED_TRACE(p);
    EXPECT_GT(g.PoolFifoTotal(p), 0);
    EXPECT_DOUBLE_EQ(g.InputFifo(p), g.PoolFifoTotal(p));
    // The pool index is a Single, and 1.02f widened directly is about 1.01999998, too far from
    // 1.02 for this comparison. The handover therefore has to give the decimal value, not the
    // widened one.
    EXPECT_DOUBLE_EQ(g.InputCurrentIndex(p), 1.02);
    handedOver += g.InputFifo(p);
  }
  EXPECT_DOUBLE_EQ(handedOver, 1500);
}

TEST_F(RunRows, MissingPoolNumbersAnsweredNoNeedsPoolNumbers) {
  Ppi();
  Rows(1001, {{"01", 0}}, 2);
  g.LineFifo(0, 1001) = 100;
  host_.answers = {vbNo};
  EXPECT_FALSE(AssignPools(run));
  // Answering No is not an error: the run stops with a status asking for pool numbers, and no
  // settings are written.
  EXPECT_EQ(g.IpicStatus, IpicRunPoolNumbersNeeded);
  EXPECT_FALSE(std::filesystem::exists(root_ / "data/ACME/ipicinfw.dat"));
}

TEST_F(RunRows, GrandTotalOfTheTenPercentTest) {
  struct Case {
    const char* setting;
    Double total;
  };
  // The sheet holds 600 + 400 = 1000. A factor above 1 multiplies (1000 x 1.25 = 1250) and one
  // below 1 divides (1000 / 0.8 = 1250, 1000 / 0.125 = 8000), with or without a percent sign. A
  // large number is the total itself, but 500 is below the sheet's own 1000 and is ignored, as is
  // text that is no number.
  for (const Case& c : {Case{"", 1000}, Case{"1.25", 1250}, Case{"0.8", 1250}, Case{"125%", 1250}, Case{"80%", 1250},
                        Case{"1.0", 1000}, Case{"100%", 1000}, Case{"5,000,000", 5000000}, Case{"500", 1000},
                        Case{"12.5%", 8000}, Case{"abc", 1000}}) {
    Ppi();
    g.AutoPoolNumbers() = 0;
    g.SheetPoolNumber = 1;
    Rows(1001, {{"01", 0}, {"02", 0}}, 2);
    g.LineFifo(1, 1001) = 600;
    g.LineFifo(1, 1002) = 400;
    g.LineFifo(2, 1002) = PresenceEpsilon;  // a placeholder only: pool 2 is not in the run
    g.TenPercentTestTotal() = c.setting;
    ASSERT_TRUE(AssignPools(run));
    EXPECT_DOUBLE_EQ(g.GrandTotalFifo, c.total) << c.setting;
    EXPECT_EQ(g.PoolInRun(1), 1);
    EXPECT_EQ(g.PoolInRun(2), 0);
  }
}

TEST_F(RunRows, PresenceMarkersBecomeTokensHandedToTheLeaves) {
  Ppi();
  g.AutoPoolNumbers() = 1;
  g.TenPercentPools(0) = 1;
  // Two trees share pool 1: rows 1001 to 1006 test a marker on each leaf, rows 1007 to 1011 a
  // marker on the heading 021 that has to travel down.
  Rows(1001, {{"01", 0}, {"0111", 2}, {"0112", 2}, {"0113", 2}, {"0114", 2}, {"0115", 2}, {"02", 0}, {"021", 1},
              {"0211", 2}, {"0212", 2}, {"0213", 2}},
       1);
  g.RowRecoding(1001) = "1002+1003+1004+1005+1006";
  g.RowRecoding(1008) = "1009+1010+1011";
  for (long r = 1001; r <= 1011; ++r) g.IpicRowPool(1, r) = 1;
  g.RowPresentInPool(1, 1002) = 1;   // "#"
  g.RowPresentInPool(1, 1003) = -1;  // "*"
  g.RowPresentInPool(1, 1004) = 2;   // "X"
  g.RowPresentInPool(1, 1005) = -2;  // "~"
  g.RowPresentInPool(1, 1008) = -1;  // a heading marked "*": its leaves until one with dollars
  g.LineFifo(1, 1011) = 50;
  ASSERT_TRUE(CheckPresence(run));
  // "#" and "X" both become the positive token, "*" the negative one, and "~" leaves no amount at
  // all.
  EXPECT_EQ(g.LineFifo(1, 1002), PresenceEpsilon);
  EXPECT_EQ(g.LineFifo(1, 1003), -PresenceEpsilon);
  EXPECT_EQ(g.LineFifo(1, 1004), PresenceEpsilon);
  EXPECT_EQ(g.LineFifo(1, 1005), 0);
  // The heading keeps no token of its own. Its "*" goes to 1009 and 1010 and stops at 1011, whose
  // 50 dollars stay untouched.
  EXPECT_EQ(g.LineFifo(1, 1008), 0);
  EXPECT_EQ(g.LineFifo(1, 1009), -PresenceEpsilon);
  EXPECT_EQ(g.RowPresentInPool(1, 1010), -1);
  EXPECT_EQ(g.LineFifo(1, 1011), 50);
}

TEST_F(RunRows, InconsistentEntryAsksAndNoMakesTheLeavesPresent) {
  for (int answer : {vbNo, vbYes}) {
    host_.messages.clear();
    host_.screens.clear();
    g.IpicYear = 2016;
    // The status is reset on each pass, so the one checked after Yes was set by that pass.
    g.IpicStatus = IpicRunNoEarlyEnd;
    Ppi();
    g.AutoPoolNumbers() = 1;
    g.TenPercentPools(0) = 1;
    Rows(1001, {{"01", 0}, {"0111", 2}, {"0112", 2}}, 1);
    g.RowRecoding(1001) = "1002+1003";
    for (long r = 1001; r <= 1003; ++r) g.IpicRowPool(1, r) = 1;
    // The heading has 500 dollars while both its leaves are marked "*"; this contradiction raises
    // the question.
    g.LineFifo(1, 1001) = 500;
    g.RowPresentInPool(1, 1002) = -1;
    g.RowPresentInPool(1, 1003) = -1;
    host_.answers = {answer};
    const bool goesOn = CheckPresence(run);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].title, "INCONSISTENT DATA ENTRY FOR CATEGORY 01");
    if (answer == vbYes) {
      // The run stops for the sheet to be corrected: the data input screen stays as it is
      // (no screen closed or shown) and the leaves keep their "*".
      EXPECT_FALSE(goesOn);
      EXPECT_EQ(g.IpicStatus, IpicRunSheetToCorrect);
      EXPECT_TRUE(host_.screens.empty());
      EXPECT_EQ(g.RowPresentInPool(1, 1002), -1);
      EXPECT_EQ(g.LineFifo(1, 1003), -PresenceEpsilon);
    } else {
      EXPECT_TRUE(goesOn);
      // With No the run settles the contradiction itself: the negative tokens turn positive and
      // the "*" markers are cleared.
      EXPECT_EQ(g.LineFifo(1, 1002), PresenceEpsilon);
      EXPECT_EQ(g.RowPresentInPool(1, 1003), 0);
    }
  }
}

TEST_F(RunRows, PpiCategoryCountsAndTheFivePercentTest) {
  Ppi();
  g.AutoPoolNumbers() = 1;
  g.PoolCount = 3;
  g.CategoryPoolNumber(2, 1) = 1;
  g.CategoryPoolNumber(2, 2) = 1;
  g.CategoryPoolNumber(2, 3) = 2;
  Rows(1001, {{"01", 0}, {"02", 0}, {"03", 0}}, 3);
  ASSERT_TRUE(CheckPresence(run));
  // The counts are kept by category, not by pool: 01 and 02 share pool 1, so both read 2, while 03
  // is alone in pool 2 and reads 1.
  EXPECT_EQ(g.GeneralCategoryCounts(1), 2);
  EXPECT_EQ(g.GeneralCategoryCounts(2), 2);
  EXPECT_EQ(g.GeneralCategoryCounts(3), 1);
  EXPECT_EQ(g.GeneralCategoryCounts(4), 11);  // the other categories without a pool number
  EXPECT_EQ(g.IndexKindLabel, "PPI");
}

TEST_F(RunRows, ReportTwentySixKindFromTheFivePercentTest) {
  struct Case {
    Double first;
    Double third;
    Integer poolColumn;
    Integer kind;
  };
  // 03 has a pool of its own: at exactly 5% that is no exception, below it is one.
  for (const Case& c : {Case{950, 50, 0, 2}, Case{951, 49, 0, 1}, Case{950, 50, 1, 3}}) {
    Ppi();
    g.AutoPoolNumbers() = 1;
    g.PoolCount = 3;
    g.PoolNumbersAssigned = 1;
    g.SheetHasPoolColumn = c.poolColumn;
    g.CategoryPoolNumber(2, 1) = 1;
    g.CategoryPoolNumber(2, 3) = 2;
    Rows(1001, {{"01", 0}, {"02", 0}, {"03", 0}}, 3);
    g.LineFifo(1, 1001) = c.first;
    g.LineFifo(2, 1003) = c.third;
    ASSERT_TRUE(CheckPresence(run));
    EXPECT_EQ(g.GeneralCategoryTotals(1), c.first);
    EXPECT_EQ(g.Report26Kind, c.kind) << c.third;
  }
}

TEST_F(RunRows, CpiRunsAreLabelledCpi) {
  g.CpiInUse = 1;
  g.AutoPoolNumbers() = 1;
  Rows(101, {{"SAF", 0}}, 1);
  ASSERT_TRUE(CheckPresence(run));
  EXPECT_EQ(g.IndexKindLabel, "CPI");
  EXPECT_EQ(g.GeneralCategoryTotals.UBound(), 11);
}

TEST_F(RunRows, PpiWeightsOnlyFromTheirOwnFile) {
  Ppi();
  Rows(1001, {{"01", 0}}, 1);
  g.RowInPool(1, 1001) = 1;
  g.PpiGroupPresent(1) = 1;
  // Both files have a line for code 01, with different weights. The expected 9.6 can only come
  // from the PPI file, and from its DEC15 column for weights year 2015, not from the 9.524 of
  // DEC14.
  PutLines("blswts.ppi", {"PPI WEIGHTS", "COMMCODE____  DEC14   DEC15", "01            9.524   9.600"});
  PutLines("blswts.cpi", {"CPI WEIGHTS", "COMMCODE   DEC14   DEC15", "01           1.000   1.000"});
  g.BlsWeightsYear() = 2015;
  ASSERT_TRUE(LoadBlsWeights(run));
  EXPECT_FLOAT_EQ(g.CategoryWeight(1001), 9.6f);
  EXPECT_EQ(g.RowInPool(0, 1001), 1);
  EXPECT_EQ(host_.meter, (std::vector<Integer>{40, 45}));
  EXPECT_EQ(OpenIpicReferenceFileCount(), 1);  // left open for the index phase
}

TEST_F(RunRows, CpiTopLevelRowWithDollarsMarksItsGeneralCategory) {
  g.CpiInUse = 1;
  g.NewCpiSeries = 0;
  Rows(101, {{"SAF", 0}, {"SAF1", 1}, {"SAF11", 2}, {"SEHA", 0}}, 1);
  g.CategoryListNumber(102) = 1;
  g.CategoryListNumber(103) = 1;
  g.IpicRowPool(1, 101) = 1;
  g.LineFifo(1, 101) = 1000;
  // The file has headings but no category lines; loading still succeeds, so the marks checked
  // below do not depend on a weight being found.
  PutLines("blswts.cpi", {"CPI WEIGHTS", "COMMCODE  DEC14   DEC15"});
  ASSERT_TRUE(LoadBlsWeights(run));
  // Only row 101 has dollars. Rows 102 and 103 join pool 1 because they lie under the same level 0
  // row, before SEHA begins the next one.
  for (long r = 101; r <= 103; ++r) {
    EXPECT_EQ(g.RowInPool(1, r), 1) << r;
    EXPECT_EQ(g.IpicRowPool(1, r), 1) << r;
  }
}

// The recoding walk joins a row to the pool of the row its recoding names by number: "154+156"
// names row 156; "1156+2159" names rows 1156 and 2159, never 156, whose digits it only holds.
TEST_F(RunRows, RecodingWalkTakesTheRowsARecodingNamesByNumber) {
  for (const auto& [recoding, joins] : std::vector<std::pair<String, bool>>{{"154+156", true}, {"1156+2159", false}}) {
    SCOPED_TRACE(recoding);
    g.CpiInUse = 1;
    std::vector<std::pair<std::string, Integer>> rows;
    // Row 150 is the level 0 row and the others lie below it. The rows end at 160, so 1156 and
    // 2159 name no row of this run.
    for (int r = 150; r <= 160; ++r) rows.push_back({"SE" + std::to_string(r), r == 150 ? 0 : 1});
    Rows(150, rows, 1);
    g.RowRecoding(152) = recoding;
    g.CategoryListNumber(152) = 1;
    g.CategoryListNumber(156) = 1;
    g.IpicRowPool(1, 156) = 1;
    g.LineFifo(1, 156) = 100;
    g.CategoryLevel(155) = 2;
    g.CategoryLevel(157) = 2;
    PutLines("blswts.cpi", {"CPI WEIGHTS", "COMMCODE  DEC14   DEC15"});
    ASSERT_TRUE(LoadBlsWeights(run));
    EXPECT_EQ(g.RowInPool(1, 152), 1);  // among the pool's general category either way
    // Being in the pool's general category sets RowInPool alone. IpicRowPool needs the recoding to
    // name a row of the pool, which is why row 151, without a recoding, stays at 0.
    EXPECT_EQ(g.IpicRowPool(1, 152), joins ? 1 : 0);
    EXPECT_EQ(g.IpicRowPool(1, 151), 0);
  }
}

TEST_F(RunRows, DeepestLevelOfEachPoolInTheRun) {
  Ppi();
  Rows(1001, {{"01", 2}, {"02", 4}, {"03", 3}, {"04", 9}}, 2);
  g.PoolInRun.ReDim(1, 2);
  g.PoolInRun(1) = 1;
  for (long r = 1001; r <= 1003; ++r) g.IpicRowPool(1, r) = 1;
  // The deepest row, level 9, belongs to pool 2, which is not in the run. Its level must not reach
  // pool 1, whose rows have levels 2, 4 and 3, and pool 2 itself stays at 0.
  g.IpicRowPool(2, 1004) = 2;
  g.MissingIndexInUse = 0;
  ASSERT_TRUE(PrepareResults(run));
  EXPECT_EQ(g.PoolMaxLevel(1), 4);
  EXPECT_EQ(g.PoolMaxLevel(2), 0);
  EXPECT_EQ(host_.meter, (std::vector<Integer>{55, 60, 65, 70}));
  EXPECT_EQ(g.RollUpMarks.UBound(1), 2);
  EXPECT_EQ(g.MissingIndexInUse, 0);
}

TEST_F(RunRows, DetailTablesSizedForTheLinesOfThePools) {
  struct Case {
    int lines;
    long rows;
    Integer cost;
    Integer after;
    long columns;
  };
  for (const Case& c : {Case{10, 30, 1, 0, 12}, Case{30, 52, 1, 1, 8}, Case{0, 20, 0, 0, 8}}) {
    // At least one row is created even for 0 lines, since an empty list would put the last row
    // before the first. In that case the row simply joins no pool.
    std::vector<std::pair<std::string, Integer>> rows(static_cast<std::size_t>(std::max(c.lines, 1)), {"SAF", 0});
    g.CpiInUse = 1;
    Rows(101, rows, 1);
    g.PoolInRun.ReDim(1, 1);
    for (int i = 0; i < c.lines; ++i) g.IpicRowPool(1, 101 + i) = 1;
    g.CostComplementsRequired() = c.cost;
    g.PoolCostCompsAfterIndex() = c.after;
    // PrepareRun normally sets this from the setting; it is not called here, so the test sets it
    // by hand.
    g.CostCompsApplied = c.cost;
    ASSERT_TRUE(PrepareResults(run));
    ASSERT_TRUE(BuildSummary(run));
    EXPECT_EQ(g.Report23Table.UBound(1), c.rows) << c.lines;
    EXPECT_EQ(g.Report23Table.UBound(2), 11);
    EXPECT_EQ(g.Report24Table.UBound(1), c.rows);
    // The table has 12 columns only when cost complements are required and not applied after the
    // index; the second case requires them but applies them afterwards, and gets 8 like the case
    // without them.
    EXPECT_EQ(g.Report24Table.UBound(2), c.columns) << c.lines;
  }
}

TEST_F(RunRows, MissingIndexNoteOnlyForCountedRows) {
  Ppi();
  Rows(1001, {{"01", 0}, {"02", 0}}, 1);
  g.PoolInRun.ReDim(1, 1);
  g.IpicRowPool(1, 1001) = 1;
  g.RowInPool(1, 1001) = 1;
  ASSERT_TRUE(PrepareResults(run));
  // The marks are filled in after PrepareResults because that call sizes RollUpMarks, which Rows
  // does not do.
  g.MissingIndexMarks.ReDim(1001, 1002);
  g.MissingIndexMarks(1002) = "T";  // a row outside every pool
  g.MissingIndexInUse = 1;
  g.RollUpMarks(1, 1001) = "01";
  ASSERT_TRUE(BuildSummary(run));
  // The flag was raised by hand, but the only mark is on row 1002, which no pool counts, so the
  // summary has to lower it again.
  EXPECT_EQ(g.MissingIndexInUse, 0);
}

TEST_F(RunRows, RollUpPassAMovesThePlaceholderToTheChainsTop) {
  Ppi();
  Rows(1001, {{"051", 1}, {"0511", 2}, {"051101", 3}, {"05110101", 5}, {"052", 1}}, 1);
  for (long r = 1001; r <= 1005; ++r) {
    g.IpicRowPool(1, r) = 1;
    g.RowInPool(1, r) = 1;
  }
  // The placeholder sits at the bottom of the chain 0511, 051101, 05110101. It moves up to 0511
  // and no further, not to 051, and the two rows beneath leave the pool.
  g.LineFifo(1, 1004) = PresenceEpsilon;
  g.LineFifo(1, 1005) = 100;
  // Rows does not size this table, so it has to exist before AdjustPpiRollUps records the pool of
  // the chain's top in it.
  g.RowCompanyPool.ReDim(1, 1, 1001, 1005);
  AdjustPpiRollUps(run);
  EXPECT_EQ(g.RowCompanyPool(1, 1002), 1);
  EXPECT_EQ(g.CategoryListNumber(1002), 1);
  EXPECT_EQ(g.LineFifo(1, 1002), PresenceEpsilon);
  EXPECT_EQ(g.LineFifo(1, 1004), 0);
  EXPECT_EQ(g.RowInPool(1, 1002), 1);
  EXPECT_EQ(g.RowInPool(1, 1003), 0);
  EXPECT_EQ(g.RowInPool(1, 1004), 0);
}

TEST_F(RunRows, RollUpPassBTakesOutEmptyHeadingsChildrenAndTableFiveLines) {
  Ppi();
  Rows(1001, {{"0511", 2}, {"051101", 3}, {"051102", 3}, {"0512", 2}, {"051201", 3}, {"0513", 2}, {"0514", 2}}, 1);
  for (long r = 1001; r <= 1007; ++r) {
    g.IpicRowPool(1, r) = 1;
    g.RowInPool(1, r) = 1;
  }
  g.LineFifo(1, 1005) = 10;  // 0512 has a child with dollars: nothing changes
  g.CategoryName(1006) = "--Table 5 line";
  g.CategoryName(1007) = "--TABLE 5 LINE";
  g.RowCompanyPool.ReDim(1, 1, 1001, 1007);
  AdjustPpiRollUps(run);
  // 0511 and both its children are empty: the heading stays to represent them, and the children
  // are taken out.
  EXPECT_EQ(g.RowInPool(1, 1001), 1);
  EXPECT_EQ(g.RowInPool(1, 1002), 0);
  EXPECT_EQ(g.RowInPool(1, 1003), 0);
  EXPECT_EQ(g.RowInPool(1, 1005), 1);
  // The name is compared with case: "--Table 5 line" is taken out, while the same words in
  // capitals on row 1007 stay.
  EXPECT_EQ(g.RowInPool(1, 1006), 0);
  EXPECT_EQ(g.RowInPool(1, 1007), 1);
}

}  // namespace
}  // namespace tw
