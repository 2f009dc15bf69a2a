// Random run states within the values a run can hold, built through the three report
// builders in the driver's order: nothing fails, every numeric cell reads back through
// ParseNumber, and nothing reaches the disk unless the run is for the next period.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/computations/report23.h"
#include "ipic/computations/report23s.h"
#include "ipic/computations/report24.h"
#include "ipic/computations/report_common.h"
#include "ipic/computations/run_index.h"
#include "platform/basic/convert.h"
#include "report_test_support.h"

namespace tw {
namespace {

class ReportTablesProperty : public test_support::ReportRunTest {
 protected:
  // Seeded at the start of each test, so a failing run can be repeated from its seed.
  std::mt19937 rng_;

  // Both ends are included. The standard fixes the output of mt19937 but not the way the
  // distribution uses it, so one seed may give different runs under another standard library.
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }
  // Favours awkward amounts: zero, the presence limit on either side of zero, and tiny sums from
  // 0.00002 to 0.00008. Dividing by 7 or 3 gives values with long decimal tails, which test the
  // reading back of cells. Two draws in eight are plain amounts up to 10,000.
  Double Dollars() {
    switch (Pick(0, 7)) {
      case 0: return 0;
      case 1: return PresenceEpsilon;
      case 2: return -PresenceEpsilon;
      case 3: return 0.00002 * Pick(1, 4);
      case 4: return -Pick(1, 5000) / 7.0;
      case 5: return Pick(1, 1000000000) / 3.0;
      default: return Pick(1, 100000) / 10.0;
    }
  }
  // One draw in six is zero and one in six is negative, down to -50; the others lie between 0.001
  // and 500.
  Single Index() {
    switch (Pick(0, 5)) {
      case 0: return 0;
      case 1: return static_cast<Single>(-Pick(1, 50));
      default: return static_cast<Single>(Pick(1, 500000) / 1000.0);
    }
  }
  String Code() {
    static const char* codes[] = {"01", "011", "0111", "0112", "02", "0241", "02411", "SAG", "SS4501", "   ", "T5"};
    // The upper bound must stay one below the number of codes. Rows draw independently, so a run
    // can hold the same code twice, or the code of blanks.
    return codes[Pick(0, 10)];
  }

  // Run comes first and the options are drawn before the rows, because the row loop reads
  // IncludePpiMissingIndexes to decide whether a substitute may be set.
  void RandomRun() {
    // About three runs in a hundred have 150 pools, which is beyond the 100 that the loop over
    // TenPercentPools fills.
    const Integer pools = Chance(3) ? 150 : static_cast<Integer>(Pick(1, 6));
    const Integer rows = static_cast<Integer>(Pick(1, 24));
    Run(pools, rows);
    g.LayerPricingMethod = static_cast<Integer>(Pick(1, 5));
    g.RetailOrCost = static_cast<Integer>(Pick(1, 2));
    g.RoundToThousands = Chance(20) ? -3 : 0;
    g.SecondDollarColumn = static_cast<Integer>(Pick(0, 1));
    g.PrintDataPath = static_cast<Integer>(Pick(0, 1));
    for (Integer* o : {&g.BlsWeightsPoolTotal(), &g.AutoPoolNumbers(), &g.CostComplementsRequired(), &g.PoolCostCompsAfterIndex(),
                        &g.UnroundedForIpic(), &g.Multiply80PercentCumulative(), &g.HarmonicMean(), &g.IncludePpiMissingIndexes()})
      *o = Chance(30) ? 1 : 0;
    g.CostLifoButRetail() = static_cast<Integer>(Pick(0, 2));
    g.BlsWeightsYear() = 2022;
    g.SubstituteBlsWeightsYear() = Chance(30) ? 2021 : 0;
    g.CpiInUse = static_cast<Integer>(Pick(0, 1));
    // PPI is forced on when CPI is off, so a run has at least one of the two in use.
    g.PpiInUse = g.CpiInUse != 0 ? static_cast<Integer>(Pick(0, 1)) : 1;
    g.NewCpiSeries = static_cast<Integer>(Pick(0, 1));
    g.CostCompsApplied = static_cast<Integer>(Pick(0, 1));
    g.MissingIndexInUse = static_cast<Integer>(Pick(0, 1));
    g.MissingIndexNote = static_cast<Integer>(Pick(-1, 1));
    g.SheetHasPoolColumn = static_cast<Integer>(Pick(0, 1));
    g.TenPercentPools(0) = static_cast<Integer>(Pick(0, 2));
    for (Integer p = 1; p <= std::min<Integer>(pools, 100); ++p) g.TenPercentPools(p) = Chance(50) ? 1 : 0;
    for (Integer f = 9; f <= 16; ++f) g.RunFlags(f) = Chance(20) ? 1 : 0;
    g.InflationFactor = Chance(50) ? 0.8f : 1.0f;
    // This text and the percent below are derived from the factor, so that the three cannot
    // disagree.
    g.InflationFactorText = g.InflationFactor == 1.0f ? "100%" : "80%";
    g.InflationFactorPercent() = g.InflationFactor == 1.0f ? "100" : "80";
    g.IndexMonth() = "DECEMBER";
    g.PriorYearIndexMonth() = "DECEMBER";
    g.LastIpicDataFile() = "C:\\DATA\\IPIC2019.XLS";
    g.IpicDataSheetName() = Chance(30) ? "Sheet1" : "";
    g.CurrentYearIndexType() = Chance(50) ? "Final" : "Prelim";
    g.IndexYear = 2019;
    g.PriorIndexYear = 2018;
    g.InputGrandTotal = Chance(20) ? Dollars() : 0;
    g.CategoryLinesPresent = g.CategoryLinesUsed = Chance(10) ? 1 : 0;
    g.CategoryCodeLines(1) = "T5";
    g.CategoryNameLines(1) = "TABLE 5 TEXT";
    if (Chance(15)) {
      g.Report25RowCount = 2;
      // The arrays are sized to match Report25RowCount before their entries are written.
      for (BArray<String>* a : {&g.ReplacementCategoryCode, &g.DiscontinuedCode}) a->ReDim(1, 2);
      g.ManualReassignment.ReDim(1, 2);
      for (long k = 1; k <= 2; ++k) {
        g.ReplacementCategoryCode(k) = Code();
        g.DiscontinuedCode(k) = Code();
        g.ManualReassignment(k) = static_cast<Integer>(Pick(0, 1));
      }
      g.RecodedNewCode(1) = Code();
    }
    for (Integer r = 1; r <= rows; ++r) {
      Row(r, Code(), Pick(0, 1), Pick(0, 3));
      // Very long names are rare but deliberate; the next line may still clear one, so both
      // extremes are met.
      if (Chance(2)) g.CategoryName(r) = String(10000, 'N');
      if (Chance(5)) g.CategoryName(r).clear();
      g.CategoryWeight(r) = Chance(20) ? 0 : static_cast<Single>(Pick(1, 5000) / 1000.0);
      for (Integer y = 1; y <= 2; ++y) {
        g.CategoryIndex(y, r) = Index();
        g.InflatorCategoryIndex(y, r) = Index();
      }
      for (Integer k = 1; k <= 5; ++k) g.CategoryIndexFlags(k, r) = Chance(70) ? 0 : static_cast<Integer>(Pick(1, 20));
      const char* marks[] = {"", "T", "P", "TP", "T0241"};
      g.MissingIndexMarks(r) = marks[Pick(0, 4)];
      g.InflatorMissingIndexMarks(r) = marks[Pick(0, 4)];
      // A substitute code is given only while the option is on, which keeps the state within what
      // a run can hold.
      if (g.IncludePpiMissingIndexes() != 0 && Chance(20)) g.SubstituteCode(r) = Code();
      if (g.IncludePpiMissingIndexes() != 0 && Chance(20)) g.InflatorSubstituteCode(r) = Code();
    }
    for (Integer p = 1; p <= pools; ++p) {
      g.IpicPoolName(p) = Chance(5) ? String(10000, 'P') : (Chance(10) ? String() : "POOL");
      g.PoolInRun(p) = Chance(85) ? 1 : 0;
      g.SheetPoolUsed(p) = Chance(20) ? p : 0;
      g.PoolIpicIndex(2, p) = Index();
      g.InflatorPoolIpicIndex(2, p) = Index();
      g.PoolCostComplement(p, 1) = Chance(30) ? 0 : static_cast<Single>(Pick(1, 1000) / 1000.0);
      g.PoolCostComplement(p, 2) = Chance(30) ? 0 : static_cast<Single>(Pick(-100, 1000) / 1000.0);
      g.PoolIndexFifo(p) = Chance(50) ? 0 : Dollars();
      g.PoolWeightSum(p) = Chance(30) ? 0 : Pick(0, 5000) / 1000.0;
      g.PoolWeightedRelative(p) = Pick(0, 5000) / 1000.0;
      g.PoolIpicDollars(p) = Dollars();
      // The inflator's totals copy the main ones, apart from the dollars, which are drawn
      // separately.
      g.InflatorPoolIndexFifo(p) = g.PoolIndexFifo(p);
      g.InflatorPoolWeightSum(p) = g.PoolWeightSum(p);
      g.InflatorPoolWeightedRelative(p) = g.PoolWeightedRelative(p);
      g.InflatorPoolIpicDollars(p) = Dollars();
      for (Integer r = 1; r <= rows; ++r) {
        if (Chance(40)) continue;
        Member(p, r, Dollars());
        // Comes after Member so that this zero has the last word; the other fields of the pair are
        // filled all the same.
        if (Chance(10)) g.RowInPool(p, r) = 0;
        g.RowPresentInPool(p, r) = static_cast<Integer>(Pick(-2, 2));
        g.RowCompanyPool(p, r) = Chance(10) ? 1 : 0;
        g.RowIndexUse(p, r) = Chance(30) ? p : 0;
        g.RowTenPctState(p, r) = static_cast<Integer>(Pick(-1, 1));
        g.RowTenPctFlag(p, r) = Chance(20) ? 1 : 0;
        g.TenPctMarkA(p, r) = Chance(20) ? 1 : 0;
        g.TenPctMarkB(p, r) = Chance(20) ? 1 : 0;
        const char* rollUps[] = {"", "0241", "0241$", "REMAINING", "REMAINING$"};
        g.RollUpMarks(p, r) = rollUps[Pick(0, 4)];
        g.RolledUpFifo(p, r) = Chance(30) ? 0 : Dollars();
        g.InflatorRolledUpFifo(p, r) = g.RolledUpFifo(p, r);
        g.LineIndexFifo(p, r) = Chance(30) ? 0 : Dollars();
        g.InflatorLineIndexFifo(p, r) = g.LineIndexFifo(p, r);
        g.LineWeightSum(p, r) = Chance(30) ? 0 : Pick(0, 3000) / 1000.0;
        g.InflatorLineWeightSum(p, r) = g.LineWeightSum(p, r);
        g.LineWeightedRelative(p, r) = Pick(0, 3000) / 1000.0;
        g.InflatorLineWeightedRelative(p, r) = g.LineWeightedRelative(p, r);
        // Index can itself return zero, so the share of zeros is 0.2 + 0.8 / 6, about one in
        // three.
        for (Integer y = 1; y <= 2; ++y) g.PoolCategoryIndex(p, y, r) = Chance(20) ? 0 : Index();
      }
    }
    // Done after the rows are filled, which gives a zero total while rows may still hold dollars.
    if (Chance(20)) g.GrandTotalFifo = 0;
    g.PeriodsClosed = 3;
    // Period 4 is the one after the three closed, so about one run in ten is for the next period
    // and may write files.
    g.IpicPeriod = Chance(10) ? 4 : 3;
  }

  static std::set<std::string> FolderListing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  }

  // Both bounds are included, row 0 and column 0 as well. Cells that are empty or not numeric are
  // passed over.
  void ExpectNumericCellsReadBack(const IpicReportTable& t, const char* table) {
    for (long r = 0; r <= t.UBound(1); ++r)
      for (long c = 0; c <= t.UBound(2); ++c) {
        const String& text = t(r, c);
        Double value = 0;
        if (text.empty() || !TryParseNumeric(text, value)) continue;
        const Double back = ParseNumber(text);
        // The tolerance is 1e-9 up to a value of 1 and grows with the value above that: for
        // 1,000,000 it is 0.001. A failure here leaves only this helper, which is why the caller
        // looks at HasFailure.
        ASSERT_LE(std::fabs(back - value), 1e-9 * std::max(1.0, std::fabs(value)))
            << table << " (" << r << ", " << c << ") \"" << text << "\"";
      }
  }

  // `count` random runs from `seed`, each built through the three builders.
  void RandomRunsBuildWholeTablesThatReadBack(unsigned seed, int count);
};

// The generator is seeded once for the whole series, so each run depends on the draws of those
// before it: to see run 57 again, start from the seed and go through the earlier ones.
void ReportTablesProperty::RandomRunsBuildWholeTablesThatReadBack(unsigned seed, int count) {
  rng_.seed(seed);
  const std::filesystem::path company = root_ / "data/ACME";
  for (int run = 0; run < count; ++run) {
    SCOPED_TRACE(run);
    RandomRun();
    // Worked out before the builders run, so the expectation rests on the state as it was drawn.
    const bool nextPeriod = g.IpicPeriod == g.PeriodsClosed + 1;
    // The company folder is emptied for each run; otherwise files saved by an earlier one would be
    // counted as this run's.
    for (const auto& e : std::filesystem::directory_iterator(company)) std::filesystem::remove_all(e.path());
    host_.boxes.clear();
    // Each table is sized before its report is built, and the reports go in the order 23S, 23, 24,
    // as Report 24 may change what the earlier ones left in the shared state.
    SizeReport23STables();
    BuildReport23S();
    SizeReport23Tables();
    BuildReport23("C:\\BLS");
    SizeReport24Tables();
    BuildReport24();
    ASSERT_TRUE(SaveLifoInputs());  // the run saves once its reports are built
    ASSERT_EQ(g.ErrorFlag, 0) << (g.IpicRunErrors.empty() ? String() : g.IpicRunErrors.back().procedure + " " +
                                                                             g.IpicRunErrors.back().text);
    ASSERT_NE(g.IpicStatus, IpicRunReferenceFileMissing);
    // Other message boxes are allowed, since a random state may well bring one up; the error box
    // of Report 24 is not.
    for (const test_support::RecordedBox& box : host_.boxes) {
      EXPECT_NE(box.title, "REPORT 24 ERROR");
    }
    ExpectNumericCellsReadBack(g.Report23STable, "23S");
    ExpectNumericCellsReadBack(g.Report23Table, "23");
    ExpectNumericCellsReadBack(g.Report24Table, "24");
    // Pricing methods are drawn from 1 to 5, so this means method 5, the dual index, under which
    // the inflator tables are filled.
    if (g.LayerPricingMethod > 4) {
      ExpectNumericCellsReadBack(g.Report23SITable, "23S-I");
      ExpectNumericCellsReadBack(g.Report23ITable, "23-I");
      ExpectNumericCellsReadBack(g.Report24ITable, "24-I");
    }
    const std::set<std::string> files = FolderListing(company);
    // A run that left a pool without an index saves nothing.
    if (nextPeriod && !RunSavesNothing()) {
      EXPECT_TRUE(files.count("IPIC2019.prn") == 1 && files.count("coinfow.dat") == 1);
    } else {
      // The message is evaluated only when the expectation fails, and then the set has at least
      // one name, so begin() can be read.
      EXPECT_TRUE(files.empty()) << *files.begin();
    }
    // Stops at the first run that fails, so that later runs do not bury its messages.
    if (HasFailure()) return;
  }
}

// Three seeds of a hundred runs each, so that no one case takes long.
TEST_F(ReportTablesProperty, RandomRunsFirstSeed) { RandomRunsBuildWholeTablesThatReadBack(20241212, 100); }
// Each test seeds the generator for itself, so its runs are the same whether it is started alone
// or with the others.
TEST_F(ReportTablesProperty, RandomRunsSecondSeed) { RandomRunsBuildWholeTablesThatReadBack(7, 100); }
TEST_F(ReportTablesProperty, RandomRunsThirdSeed) { RandomRunsBuildWholeTablesThatReadBack(31337, 100); }

}  // namespace
}  // namespace tw
