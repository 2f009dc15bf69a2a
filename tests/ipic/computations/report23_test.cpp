#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/computations/report23.h"
#include "ipic/computations/report24.h"
#include "ipic/computations/report_common.h"
#include "report_test_support.h"

namespace tw {
namespace {

class Report23Test : public test_support::ReportRunTest {
 protected:
  void Build() { BuildReport23("C:\\TARNWICK\\BLS"); }
  const IpicReportTable& T() const { return g.Report23Table; }
  const IpicReportTable& TI() const { return g.Report23ITable; }
  // A run of one pool with one own-index line "0241" of `fifo` dollars at ratio now/prior.
  void OneLine(Double fifo, Single prior = 1, Single now = 1.25f) {
    Run(1, 1);
    Row(1, "0241");
    Member(1, 1, fifo);
    OwnIndex(1, 1, prior, now);
  }
};

TEST_F(Report23Test, TitleAndHeadings) {
  struct Case {
    Integer harmonic, year12, year13, flag10, cpi, ppi;
    String c4_11, c5_3, c5_7, c6_1;
  } cases[] = {
      {0, 2019, 0, 0, 0, 1, " ARITHMETIC", "2019", "INDEX", "-------------------PPI CATEGORY------------------"},
      {1, 2019, 2021, 1, 1, 1, "HARMONIC", "2021", "INDEx", "-------------------CPI CATEGORY------------------"},
      {0, 2019, 0, 0, 0, 0, " ARITHMETIC", "2019", "INDEX", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c4_11 + c.c5_3);
    g.Report23Table.ReDim(0, 30, 0, 11);
    Run(1, 1);
    g.HarmonicMean() = c.harmonic;
    g.BlsWeightsYear() = c.year12;
    g.SubstituteBlsWeightsYear() = c.year13;
    g.RunFlags(10) = c.flag10;
    g.CpiInUse = c.cpi;
    g.PpiInUse = c.ppi;
    Build();
    EXPECT_EQ(g.ErrorFlag, 0);
    EXPECT_EQ(T()(4, 11), c.c4_11);
    EXPECT_EQ(T()(5, 3), c.c5_3);
    EXPECT_EQ(T()(5, 7), c.c5_7);
    EXPECT_EQ(T()(6, 1), c.c6_1);
  }
  EXPECT_EQ(T()(1, 1), "ACME");
  EXPECT_FALSE(T()(1, 5).empty());
  EXPECT_EQ(T()(2, 1), "DETAIL OF IPIC LIFO INDEX CALCULATIONS BY POOL  REPORT 23 ");
  EXPECT_EQ(T()(3, 1), "FOR PERIOD ENDED 12/31/2019");
  EXPECT_EQ(T()(5, 11), "DOLLARS");
  EXPECT_EQ(T()(6, 10), "FROM");
  EXPECT_EQ(T()(7, 10), "REPORT 24");
  EXPECT_EQ(T()(7, 1), "--------------------NAME--------------------");
  for (long c = 0; c <= 11; ++c) EXPECT_EQ(T()(0, c), "");
  for (long r = 0; r <= T().UBound(1); ++r) EXPECT_EQ(T()(r, 0), "");
}

TEST_F(Report23Test, RunStateLeftForTheRestOfTheRun) {
  Run(1, 2);
  Row(1, "0241");
  Row(2, "T5CODE");
  Member(1, 1, 100);
  Member(1, 2, 50);
  g.MinimumCategoryLines() = 1;
  g.IpicPeriodLabel = "";
  g.CategoryLinesPresent = 1;
  g.CategoryLinesUsed = 1;
  g.CategoryCodeLines(3) = "T5CODE";
  g.CategoryNameLines(3) = "TABLE 5 LINE";
  g.RoundToThousands = -3;
  Build();
  EXPECT_EQ(g.MinimumCategoryLines(), 1);  // a setting of the company's file, written back after the run
  EXPECT_EQ(g.IpicPeriodLabel, "12/31/2019");
  EXPECT_EQ(g.CategoryCode(2), "TABLE 5 LINE");
  EXPECT_EQ(T()(10, 2), "TABLE 5 LINE");
  EXPECT_EQ(T()(3, 6), "Dollar balances rounded to thousands");
  EXPECT_EQ(g.PoolIndex, 2);
}

TEST_F(Report23Test, MembershipPassesBeforeTheTitle) {
  // PPI substitute indexes: a row without dollars leaves the pool, the row whose index
  // substitutes for a row with dollars joins it.
  Run(1, 3);
  g.IncludePpiMissingIndexes() = 1;
  Row(1, "02");
  Row(2, "0241");
  Row(3, "0242");
  g.IpicRowPool(1, 1) = 1;
  Member(1, 2, 100);
  Member(1, 3, 0);
  g.SubstituteCode(2) = "02";
  Build();
  EXPECT_EQ(g.RowInPool(1, 1), 1);
  EXPECT_EQ(g.RowInPool(1, 2), 1);
  EXPECT_EQ(g.RowInPool(1, 3), 0);
  EXPECT_EQ(T()(9, 2), "02");
  EXPECT_EQ(T()(10, 2), "0241");
  EXPECT_EQ(T()(11, 1), "Pool 1 Totals/Weighted average pool index");
  // Excluding missing indexes lists the same lines with dollars, never the whole tree.
  Run(1, 3);
  g.IncludePpiMissingIndexes() = 0;
  Row(1, "02");
  Row(2, "0241");
  Row(3, "0242");
  g.IpicRowPool(1, 1) = 1;
  Member(1, 2, 100);
  Member(1, 3, 0);
  Build();
  EXPECT_EQ(g.RowInPool(1, 1), 0);
  EXPECT_EQ(g.RowInPool(1, 2), 1);
  EXPECT_EQ(g.RowInPool(1, 3), 0);
  EXPECT_EQ(T()(9, 2), "0241");
  EXPECT_EQ(T()(10, 1), "Pool 1 Totals/Weighted average pool index");
  // New CPI series: the aggregate lines count only with dollars.
  Run(1, 2);
  g.CpiInUse = 1;
  g.PpiInUse = 0;
  g.NewCpiSeries = 1;
  Row(1, "SAG");
  Row(2, "SS4501");
  Member(1, 1, 0);
  Member(1, 2, 10);
  Build();
  EXPECT_EQ(g.RowInPool(1, 1), 0);
  EXPECT_EQ(g.RowInPool(1, 2), 1);
  EXPECT_EQ(T()(9, 2), "SS4501");
}

TEST_F(Report23Test, PoolHeadersOnlyForPoolsWithDollars) {
  Run(3, 3);
  Row(1, "01");
  Row(2, "02");
  Row(3, "03");
  Member(1, 1, 10);
  Member(2, 2, 0);  // no dollars: no header, no lines
  Member(3, 3, 30);
  g.IpicPoolName(3) = "GROCERY";
  g.CategoryCode(2) = "   ";
  Build();
  EXPECT_EQ(T()(8, 1), "POOL NUMBER:1 POOL1");
  EXPECT_EQ(T()(9, 1), "01 NAME");
  EXPECT_EQ(RowOf(T(), "POOL NUMBER:2 POOL2"), 0);
  const long header = RowOf(T(), "POOL NUMBER:3 GROCERY");
  ASSERT_GT(header, 0);
  EXPECT_EQ(T()(header + 1, 1), "03 NAME");
  EXPECT_EQ(T()(header + 2, 1), "Pool 3 Totals/Weighted average pool index");
}

TEST_F(Report23Test, CodeMarks) {
  struct Case {
    const char* what;
    Integer companyPool;
    String replacement, discontinued, recoded;
    Integer manual1, manual2;
    String cell;
  } cases[] = {
      {"caret", 1, "", "", "", 0, 0, "0241^"},
      {"replaced", 0, "0241", "", "", 0, 0, "0241@"},
      {"replaced and discontinued", 0, "0241", "0241", "", 0, 1, "0241#"},
      {"recoded and replaced", 0, "0241", "", "0241", 0, 0, "0241>"},
      {"recoded only", 1, "", "", "0241", 0, 0, "0241^"},
      {"caret and replaced", 1, "0241", "", "", 0, 0, "0241@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneLine(100);
    g.RowCompanyPool(1, 1) = c.companyPool;
    g.Report25RowCount = 2;
    g.ReplacementCategoryCode.ReDim(1, 2);
    g.DiscontinuedCode.ReDim(1, 2);
    g.ManualReassignment.ReDim(1, 2);
    g.ReplacementCategoryCode(1) = c.replacement;
    g.DiscontinuedCode(2) = c.discontinued;
    g.ManualReassignment(1) = c.manual1;
    g.ManualReassignment(2) = c.manual2;
    g.RecodedNewCode.Clear();
    g.RecodedNewCode(7) = c.recoded;
    g.RecodedNoteRow = 0;
    Build();
    EXPECT_EQ(T()(9, 2), c.cell);
    EXPECT_EQ(g.RecodedNoteRow, c.cell == "0241>" ? 1 : 0);
  }
}

TEST_F(Report23Test, PresenceTexts) {
  Run(1, 4);
  g.TenPercentPools(0) = 1;
  g.TenPercentPools(1) = 1;
  Row(1, "01");     // marked not present on the sheet, outside the pool
  Row(2, "011");    // bare: its detail below holds dollars
  Row(3, "0111");
  Row(4, "02");     // present without dollars, "X" on the sheet
  g.RowPresentInPool(1, 1) = -1;
  Member(1, 2, 0);
  Member(1, 3, 40);
  Member(1, 4, 0);
  g.LineFifo(1, 4) = PresenceEpsilon;
  g.RowPresentInPool(1, 4) = 2;
  Build();
  EXPECT_EQ(T()(9, 3), "*");
  EXPECT_EQ(T()(10, 5), "40");
  EXPECT_EQ(T()(11, 3), "      Present in InventoryX");
  EXPECT_GT(RowStarting(T(), "X Category specified as Present in Data Input File."), 0);
  EXPECT_GT(RowStarting(T(), "* Category specified as Not Present in Data Input File."), 0);
}

TEST_F(Report23Test, OwnIndexLineWithAMissingIndexShowsOnlyItsDollars) {
  Run(1, 2);
  Row(1, "0241");
  Row(2, "0242");
  Member(1, 1, 25);
  Member(1, 2, 175);
  OwnIndex(1, 1, 1, 1.1f);
  g.MissingIndexMarks(1) = "T";
  g.CategoryIndexFlags(1, 1) = 1;
  g.RollUpMarks(1, 1) = "0241";
  Build();
  EXPECT_EQ(T()(9, 5), "25");
  EXPECT_EQ(T()(9, 6), "12.50%");
  EXPECT_EQ(T()(9, 7), " Index & dollars not used because of missing index");
  for (long c : {4, 8, 9, 10, 11}) EXPECT_EQ(T()(9, c), "") << c;
}

// Every dollar of a pool is priced or left out with its reason: a line the run left out
// says why in its INDEX CATEGORY TOTAL cell (no index "0"), whichever missing-index choice
// is made, and the pool's totals show the priced dollars and, below, the left-out dollars,
// which add up to the pool's FIFO.
TEST_F(Report23Test, LeftOutLinesSayWhyAndThePoolTotalsAddToItsFifo) {
  for (const Integer substitute : {0, 1}) {
    SCOPED_TRACE(substitute);
    Run(1, 3);
    Row(1, "0241");
    Row(2, "0242");
    Row(3, "0243");
    Member(1, 1, 100);
    Member(1, 2, 300);
    Member(1, 3, 50);
    OwnIndex(1, 1, 1, 1.1f);
    OwnIndex(1, 2, 0, 0);  // no index: the pool loop left its dollars out
    OwnIndex(1, 3, 1, 1.2f);
    g.RolledUpFifo(1, 2) = 0;
    g.CategoryIndexFlags(2, 3) = 20;  // and 0243 has no BLS weight
    g.RolledUpFifo(1, 3) = 0;
    g.IncludePpiMissingIndexes() = substitute;
    g.PoolIndexCategoryTotal(1) = 350;
    g.IpicLeftOut = {{1, 2, 300, "no index"}, {1, 3, 50, "no BLS weight"}};
    g.PoolIpicIndex(2, 1) = 1.1f;
    Build();
    EXPECT_EQ(T()(9, 7), "100");
    EXPECT_EQ(T()(10, 5), "300");
    EXPECT_EQ(T()(10, 7), " Dollars left out of the pool index: no index");
    EXPECT_EQ(T()(10, 4), "");  // no index "0"
    EXPECT_EQ(T()(11, 5), "50");
    // One wording for every reason, whichever road left the dollars out.
    EXPECT_EQ(T()(11, 7), " Dollars left out of the pool index: no BLS weight");
    EXPECT_EQ(T()(11, 3), "");  // no weight of 0
    const long totals = RowOf(T(), "Pool 1 Totals/Weighted average pool index");
    ASSERT_GT(totals, 0);
    EXPECT_EQ(T()(totals, 5), "450");
    EXPECT_EQ(T()(totals, 7), "100");
    long leftOut = 0;
    for (long r = totals; r <= totals + 3; ++r)
      if (T()(r, 1).rfind("Pool 1 dollars left out of the pool index", 0) == 0) leftOut = r;
    ASSERT_GT(leftOut, totals);
    EXPECT_EQ(T()(leftOut, 7), "350");
    EXPECT_DOUBLE_EQ(ParseNumber(T()(totals, 7)) + ParseNumber(T()(leftOut, 7)), ParseNumber(T()(totals, 5)));
  }
}

// The 10% method: an index category line whose dollars were left out shows the reason on
// its "[" row where its dollars would be priced, and they stay out of the priced total.
TEST_F(Report23Test, TenPercentLineLeftOutSaysWhyAndStaysOutOfThePricedTotal) {
  Run(1, 2);
  Row(1, "0241");
  Row(2, "0242");
  Member(1, 1, 100);
  Member(1, 2, 300);
  OwnIndex(1, 1, 1, 1.1f);
  g.RowTenPctState(1, 2) = -1;  // an index category of the 10% test without an index
  g.RowTenPctFlag(1, 2) = 1;
  g.TenPercentPools(0) = 1;
  g.TenPercentPools(1) = 1;
  g.PoolIndexCategoryTotal(1) = 300;
  g.IpicLeftOut = {{1, 2, 300, "no index"}};
  g.PoolIpicIndex(2, 1) = 1.1f;
  Build();
  long second = 0;
  for (long r = 1; r <= T().UBound(1); ++r)
    if (T()(r, 2).rfind("0242[", 0) == 0) second = r;
  ASSERT_GT(second, 0);
  EXPECT_EQ(T()(second, 5), "300");
  EXPECT_EQ(T()(second, 7), " Dollars left out of the pool index: no index");
  EXPECT_EQ(T()(second, 4), "");
  const long totals = RowOf(T(), "Pool 1 Totals/Weighted average pool index");
  ASSERT_GT(totals, 0);
  EXPECT_EQ(T()(totals, 7), "100");
  EXPECT_EQ(T()(totals, 5), "400");
  EXPECT_TRUE(host_.boxes.empty());  // the tie check finds priced + left out = FIFO
  long leftOut = 0;
  for (long r = totals; r <= totals + 3; ++r)
    if (T()(r, 1).rfind("Pool 1 dollars left out of the pool index", 0) == 0) leftOut = r;
  ASSERT_GT(leftOut, 0);
  EXPECT_EQ(T()(leftOut, 7), "300");
}

// A line whose dollars were priced with a substitute index carries the "><" the
// substitution footnote explains, whatever kind of line it is; a line not substituted, or
// left out, or a run without the substitute choice, carries none.
TEST_F(Report23Test, SubstitutedLinesCarryTheMarkOthersDoNot) {
  struct Case {
    const char* what;
    Integer option, tenPctState, method;
    String rollUp, substitute, inflatorSubstitute;
    bool leftOut;
    String c8, twin8;
  } cases[] = {
      {"rolled up to a line", 1, 0, 0, "02$", "02", "", false, "02$ ><", ""},
      {"rolled up, not substituted", 1, 0, 0, "02$", "", "", false, "02$", ""},
      {"rolled up, substitute not chosen", 0, 0, 0, "02$", "02", "", false, "02$", ""},
      // Left out: no reference to a line its dollars did not reach; the reason reads whole.
      {"rolled up, left out", 1, 0, 0, "02$", "02", "", true, "", ""},
      {"index category line", 1, -1, 0, "", "02", "", false, "><", ""},
      {"index category line, not substituted", 1, -1, 0, "", "", "", false, "", ""},
      {"inflator months only", 1, 0, 5, "02$", "", "02", false, "02$", "02$ ><"},
      {"both months", 1, 0, 5, "02$", "02", "02", false, "02$ ><", "02$ ><"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(1, 1);
    Row(1, "0241");
    Member(1, 1, 100);
    Indexes(1, 1, 1, 1.1f);
    g.IncludePpiMissingIndexes() = c.option;
    g.RollUpMarks(1, 1) = c.rollUp;
    g.SubstituteCode(1) = c.substitute;
    g.InflatorSubstituteCode(1) = c.inflatorSubstitute;
    g.RowTenPctState(1, 1) = c.tenPctState;
    g.RolledUpFifo(1, 1) = 100;
    g.LineIndexFifo(1, 1) = 100;
    if (c.leftOut) g.IpicLeftOut = {{1, 1, 100, "no index"}};
    g.LayerPricingMethod = c.method;
    if (c.method == 5) {
      g.Report23ITable.ReDim(0, 30, 0, 11);
      g.InflatorCategoryIndex(1, 1) = 1;
      g.InflatorCategoryIndex(2, 1) = 1.2f;
    }
    Build();
    EXPECT_EQ(g.ErrorFlag, 0);
    EXPECT_EQ(T()(9, 2), "0241");
    EXPECT_EQ(T()(9, 8), c.c8);
    if (c.method == 5) {
      EXPECT_EQ(TI()(9, 8), c.twin8);
    }
  }
}

// A category without an index whose dollars the 10% method rolled up to a line priced by
// that line's own index (113211 into 1132) took the line's index under either missing-index
// choice: Reports 23 and 24 name the line on its row, and under the exclusion both say the
// choice does not reach it.
TEST_F(Report23Test, RowPricedWithItsLinesIndexNamesTheLineUnderEitherChoice) {
  for (const Integer option : {1, 0}) {
    SCOPED_TRACE(option != 0 ? "substitute" : "exclude");
    Run(1, 2);
    Row(1, "1132", 1, 1);
    Row(2, "113211", 1, 2);
    Member(1, 1, 265300);
    Member(1, 2, 91800);
    OwnIndex(1, 1, 169.8f, 171.6f);
    g.RollUpMarks(1, 1) = "1132";
    g.RolledUpFifo(1, 1) = 357100;
    g.RollUpMarks(1, 2) = "1132$";
    g.MissingIndexMarks(2) = "TP";
    g.CategoryIndexFlags(1, 2) = 3;
    g.IncludePpiMissingIndexes() = option;
    g.TenPercentPools(0) = 1;
    g.TenPercentPools(1) = 1;
    Build();
    BuildReport24();
    const long row23 = RowOf(T(), "113211 NAME");
    ASSERT_GT(row23, 0);
    EXPECT_EQ(T()(row23, 8), "1132$ ><");
    EXPECT_EQ(T()(row23, 5), "91800");
    const long note23 = RowStarting(T(), ">< No index published for this category.");
    ASSERT_GT(note23, 0);
    const long exclusion23 = RowStarting(T(), "With the 10% method the missing index option");
    EXPECT_EQ(exclusion23 != 0, option == 0);
    if (option == 0) {
      EXPECT_EQ(exclusion23, note23 + 2);
      EXPECT_NE(T()(exclusion23, 1).find("\"Exclude category from pool index calculation\" does not reach a category "
                                         "marked ><:"),
                String::npos);
      EXPECT_EQ(T()(exclusion23 + 1, 1).rfind("its dollars are rolled up to the 10% line it names", 0), 0u);
    }
    const IpicReportTable& t24 = g.Report24Table;
    const long row24 = RowOf(t24, "113211 NAME");
    ASSERT_GT(row24, 0);
    EXPECT_EQ(t24(row24, t24.UBound(2)), "INDEX USED(1132) TP");
    const long note24 = RowStarting(t24, "No index published for categories above with PPI Code in parenthesis");
    ASSERT_GT(note24, 0);
    const long exclusion24 = RowStarting(t24, "With the 10% method the missing index option");
    EXPECT_EQ(exclusion24 != 0, option == 0);
    if (option == 0) {
      EXPECT_EQ(exclusion24, note24 + 3);
      EXPECT_NE(t24(exclusion24, 1).find("a category with its PPI Code in parenthesis:"), String::npos);
    }
  }
}

// The period title of a run whose year-end month was chosen on the settings screen
// ("December", not the file's "DECEMBER") reads as before on every report.
TEST_F(Report23Test, PeriodTitleInUpperCaseWhicheverWayTheMonthWasWritten) {
  for (const String& title : {String("Dec, 2016"), String("DEC, 2016")}) {
    OneLine(100);
    g.IpicPeriodTitle = title;
    Build();
    BuildReport24();
    EXPECT_EQ(T()(3, 1), "FOR PERIOD ENDED DEC, 2016");
    EXPECT_EQ(g.Report24Table(3, 1), "FOR PERIOD ENDED DEC, 2016");
    EXPECT_EQ(ReportPeriodTitle(), "FOR PERIOD ENDED DEC, 2016");
  }
}

TEST_F(Report23Test, OwnIndexLineDollarExtensions) {
  struct Case {
    Integer harmonic;
    Double fifo;
    Single now;
    String c11;
  } cases[] = {
      {1, 0.5, 1.25f, ".400)"},
      {1, 500, 1.25f, "400"},
      {0, 500, 1.25f, "625"},
      {1, 500, 0, ""},  // a current index of 0: no harmonic amount, and the build goes on
      {0, 500, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c11);
    OneLine(c.fifo, 1, c.now);
    g.HarmonicMean() = c.harmonic;
    Build();
    EXPECT_EQ(g.ErrorFlag, 0);
    EXPECT_EQ(T()(9, 11), c.c11);
    EXPECT_EQ(T()(10, 1), "Pool 1 Totals/Weighted average pool index");
  }
}

TEST_F(Report23Test, IndexCategoryGate) {
  struct Case {
    Double rolled;
    bool passes;
  } cases[] = {{100, true}, {0.01, true}, {100.5, false}, {0.0099, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rolled);
    Run(1, 1);
    Row(1, "0241");
    Member(1, 1, 10);
    Indexes(1, 1, 1, 1.1f);
    g.RowTenPctState(1, 1) = -1;
    g.LineIndexFifo(1, 1) = 1;
    g.RolledUpFifo(1, 1) = c.rolled;
    Build();
    EXPECT_EQ(T()(9, 4), c.passes ? "1.1" : "");
    EXPECT_EQ(T()(9, 7).empty(), !c.passes);
    // The line's balance shows either way: the lines add up to the pool's total.
    EXPECT_EQ(T()(9, 5), "10");
  }
}

TEST_F(Report23Test, IndexCategoryLineWithAZeroPriorIndexShowsZero) {
  Run(1, 1);
  Row(1, "0241");
  Member(1, 1, 10);
  Indexes(1, 1, 0, 1.1f);
  g.RowTenPctState(1, 1) = -1;
  g.LineIndexFifo(1, 1) = 10;
  g.RolledUpFifo(1, 1) = 10;
  g.RowTenPctFlag(1, 1) = 1;
  g.TenPercentPools(0) = 1;
  g.HarmonicMean() = 1;
  Build();
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_EQ(T()(9, 4), "0");
  EXPECT_EQ(T()(10, 2), "0241[");
  EXPECT_EQ(T()(10, 4), "0");
  EXPECT_EQ(T()(10, 11), "");  // no harmonic amount at a ratio of 0
}

TEST_F(Report23Test, WeightLineAndItsTwin) {
  Run(1, 1);
  g.LayerPricingMethod = 5;
  g.Report23ITable.ReDim(0, 30, 0, 11);
  g.TenPercentPools(1) = 1;
  Row(1, "0241");
  Member(1, 1, 10);
  g.RowTenPctState(1, 1) = 1;
  g.LineIndexFifo(1, 1) = 10;
  g.RolledUpFifo(1, 1) = 10;
  g.LineWeightSum(1, 1) = 0.5;
  g.LineWeightedRelative(1, 1) = 0.55;
  g.InflatorLineWeightSum(1, 1) = 0.5;
  g.InflatorLineWeightedRelative(1, 1) = 0.6;
  Build();
  EXPECT_EQ(T()(9, 3), ".500=Wts Sum");
  EXPECT_EQ(TI()(9, 3), "0.500=Wts Sum");
  EXPECT_EQ(T()(9, 9), "0.550000");
  EXPECT_EQ(T()(9, 10), "1.1");
  EXPECT_EQ(TI()(9, 10), "1.2");
  EXPECT_EQ(T()(9, 5), "10");
}

TEST_F(Report23Test, SecondRowOnlyWithAFlagAndTheTenPercentOption) {
  for (Integer option : {0, 1}) {
    SCOPED_TRACE(option);
    Run(1, 1);
    Row(1, "0241");
    Member(1, 1, 10);
    Indexes(1, 1, 1, 1.1f);
    g.RowTenPctState(1, 1) = -1;
    g.RowTenPctFlag(1, 1) = 1;
    g.LineIndexFifo(1, 1) = 10;
    g.RolledUpFifo(1, 1) = 10;
    g.TenPercentPools(0) = option;
    Build();
    EXPECT_EQ(T()(10, 2), option != 0 ? "0241[" : "");
    EXPECT_EQ(T()(10, 1), option != 0 ? "0241 NAME" : "Pool 1 Totals/Weighted average pool index");
  }
}

// "]" follows a code once, in the later pools of Report 23, and never keeps the code from
// its Report 25 mark.
TEST_F(Report23Test, BracketMarkShownOnceAndReport25MarksKept) {
  Run(3, 2);
  g.TenPercentPools(0) = 1;
  Row(1, "0241");
  Row(2, "0999");
  for (Integer p = 1; p <= 3; ++p) {
    Member(p, 1, 5);
    Member(p, 2, 995);
    g.RowTenPctState(p, 1) = 1;
    g.RowTenPctFlag(p, 1) = 1;
    g.LineIndexFifo(p, 1) = 5;
    g.RolledUpFifo(p, 1) = 5;  // 5 of 3000: below a tenth
  }
  g.Report25RowCount = 1;
  g.ReplacementCategoryCode.ReDim(1, 1);
  g.DiscontinuedCode.ReDim(1, 1);
  g.ManualReassignment.ReDim(1, 1);
  g.ReplacementCategoryCode(1) = "0241";
  Build();
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_EQ(g.RunFlags(15), 1);
  EXPECT_EQ(g.CategoryCode(1), "0241");
  EXPECT_EQ(T()(9, 2), "0241@]");
  EXPECT_EQ(T()(10, 2), "0241@[");
  const long second = RowOf(T(), "POOL NUMBER:2 POOL2");
  EXPECT_EQ(T()(second + 1, 2), "0241]@");
  const long third = RowOf(T(), "POOL NUMBER:3 POOL3");
  EXPECT_EQ(T()(third + 1, 2), "0241]@");
  EXPECT_GT(RowStarting(T(), "]The row above that with the [ tickmark"), 0);
  EXPECT_GT(RowStarting(T(), "@ This category replaced the category"), 0);
}

TEST_F(Report23Test, LineTailNotes) {
  struct Case {
    Integer indexFlag, weightFlag, option18;
    String note;
  } cases[] = {
      {0, 10, 0, " Index & weight not used because BLS Weight is zero"},
      {0, 20, 0, " Index & weight not used because of missing BLS Weight"},
      {0, 15, 0, " Index & weight not used because "},
      {10, 0, 0, " Index & weight not used because of missing index"},
      {10, 0, 1, " Index & weight not used because of missing index"},  // nor a less detailed one's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Run(1, 1);
    g.TenPercentPools(0) = 1;
    g.TenPercentPools(1) = 1;
    Row(1, "0241");
    Member(1, 1, 100);
    Indexes(1, 1, 1, 1.1f);
    g.RollUpMarks(1, 1) = "0241";
    g.CategoryWeight(1) = 2.5f;
    g.CategoryIndexFlags(1, 1) = c.indexFlag;
    g.CategoryIndexFlags(2, 1) = c.weightFlag;
    g.IncludePpiMissingIndexes() = c.option18;
    Build();
    EXPECT_EQ(T()(9, 7), c.note);
    EXPECT_EQ(T()(9, 3), c.indexFlag >= 10 ? "2.500" : "");
    for (long col : {4, 8, 9}) EXPECT_EQ(T()(9, col), "") << col;
  }
  // without dollars the index columns stay (a line without dollars listed as asked)
  Run(1, 1);
  g.KeepLinesWithoutDollars() = 1;
  Row(1, "0241");
  Member(1, 1, 0);
  Indexes(1, 1, 1, 1.1f);
  g.RollUpMarks(1, 1) = "0241";
  g.CategoryIndexFlags(1, 1) = 10;
  g.PoolFifoTotal(1) = 1;
  Build();
  EXPECT_EQ(T()(9, 4), "1.1");
  EXPECT_EQ(T()(9, 7), "");
}

// A weighted line of the remaining items with dollars and no index of its own for the
// deflator or the inflator months: that table shows no index of 0 (nor its extension) and
// says the dollars are priced with the remaining items' index; the other keeps its index.
TEST_F(Report23Test, RemainingLineWithoutAnIndexSaysHowItIsPriced) {
  const String text = " Dollars priced with the remaining items' index: no index";
  struct Case {
    bool deflatorIndex, inflatorIndex;
  } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.deflatorIndex) + std::to_string(c.inflatorIndex));
    Run(1, 1);
    g.LayerPricingMethod = 5;
    g.Report23ITable.ReDim(0, 30, 0, 11);
    g.TenPercentPools(0) = 1;
    g.TenPercentPools(1) = 1;
    Row(1, "062");
    Member(1, 1, 143600);
    Indexes(1, 1, c.deflatorIndex ? 1 : 0, c.deflatorIndex ? 1.1f : 0);
    g.InflatorCategoryIndex(1, 1) = c.inflatorIndex ? 1 : 0;
    g.InflatorCategoryIndex(2, 1) = c.inflatorIndex ? 1.2f : 0;
    g.CategoryIndexFlags(1, 1) = c.deflatorIndex ? 0 : 3;
    g.CategoryIndexFlags(4, 1) = c.inflatorIndex ? 0 : 3;
    g.RollUpMarks(1, 1) = "REMAINING";
    g.CategoryWeight(1) = 0.159f;
    Build();
    for (const auto& [table, has, ratio] :
         {std::tuple{&T(), c.deflatorIndex, "1.1"}, std::tuple{&TI(), c.inflatorIndex, "1.2"}}) {
      SCOPED_TRACE(table == &T() ? "deflator" : "inflator");
      EXPECT_EQ((*table)(9, 5), "143600");
      EXPECT_EQ((*table)(9, 8), "REMAINING");
      EXPECT_EQ((*table)(9, 4), has ? ratio : "");
      EXPECT_NE((*table)(9, 7), text);
      if (has) {
        EXPECT_NE((*table)(9, 9).find_first_not_of(' '), String::npos);
        EXPECT_NE((*table)(9, 9), text);
      } else {
        EXPECT_EQ((*table)(9, 9), text);
      }
    }
  }
}

TEST_F(Report23Test, PoolCloseRows) {
  struct Case {
    Integer option2;
    String s8;
    Single index;
    String share, factorRow, factorIndex;
  } cases[] = {
      {0, "80", 1.1f, "53.50%", "            Index at   80%==>", "1.08"},
      {1, "80", 0, "100.00%", "            Index at   80%==>", "no index"},
      {0, "100", 1.1f, "53.50%", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share + c.s8);
    Run(3, 2);
    Row(1, "0241");
    Row(2, "0242");
    Member(3, 1, 100);
    Member(1, 2, 100);
    OwnIndex(3, 1, 1, 1.1f);
    g.PoolInRun(1) = 0;
    g.PoolInRun(2) = 0;
    g.BlsWeightsPoolTotal() = c.option2;
    g.InflationFactorPercent() = c.s8;
    g.PoolIpicIndex(2, 3) = c.index;
    g.PoolIndexFifo(3) = 7;
    Build();
    const long remaining = RowOf(T(), "SUM OF REMAINING ITEMS");
    ASSERT_EQ(remaining, 10);
    EXPECT_EQ(T()(remaining, 10), "DIVby0");
    EXPECT_EQ(T()(remaining, 7), "7");
    const long totals = remaining + 1;
    EXPECT_EQ(T()(totals, 1), "Pool 3 Totals/Weighted average pool index");
    EXPECT_EQ(T()(totals, 6), c.share);
    EXPECT_EQ(T()(totals, 7), "107");
    EXPECT_EQ(T()(totals, 8), "               Pool index==>");
    // The lines' column 11 summed; a pool without an index shows no weighted dollars either.
    EXPECT_EQ(T()(totals, 11), c.index != 0 ? "110.000002384186" : "");
    EXPECT_EQ(T()(totals, 10), c.index != 0 ? "1.1" : "no index");
    EXPECT_EQ(T()(totals + 1, 8), c.factorRow);
    EXPECT_EQ(T()(totals + 1, 10), c.factorIndex.empty() ? "  Pool index" : c.factorIndex);
  }
}

TEST_F(Report23Test, PoolTieCheck) {
  struct Case {
    Double indexed;
    int boxes, beeps;
  } cases[] = {{98.5, 0, 0}, {98.49, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.indexed);
    host_.boxes.clear();
    host_.beeps = 0;
    Run(1, 1);
    g.TenPercentPools(0) = 1;
    Row(1, "0241");
    Member(1, 1, 100);
    OwnIndex(1, 1, 1, 1.1f);
    g.RolledUpFifo(1, 1) = c.indexed;
    Build();
    ASSERT_EQ(static_cast<int>(host_.boxes.size()), c.boxes);
    EXPECT_EQ(host_.beeps, c.beeps);
    if (c.boxes > 0) {
      EXPECT_EQ(host_.boxes[0].title, "IMBALANCE IN TARNWICK REPORT 23");
    }
    EXPECT_GT(RowOf(T(), "GRAND TOTAL INVENTORY DOLLARS"), 0);  // the build went on
  }
}

TEST_F(Report23Test, GrandTotalsAndTheInflationNote) {
  struct Case {
    Integer cpi, year, newSeries, ppi;
    String s14;
    Double extra;  // dollars outside the pools
    String note;
    String month = "DECEMBER";
  } cases[] = {
      {1, 1997, 0, 0, "", 0, "Inflation rates are DEC 1997 CPI indexes divided by DEC 1996 indexes as shown on Report 24."},
      {1, 1998, 1, 0, "", 5,
       "Inflation rates are DEC 1998 CPI(New Series) indexes divided by DEC 1997 indexes as shown on Report 24."},
      {1, 1998, 0, 0, "", 0,
       "Inflation rates are DEC 1998 CPI(Old Series) indexes divided by DEC 1997 indexes as shown on Report 24."},
      {0, 2023, 0, 1, "final", 0,
       "Inflation rates are DEC 2023 PPI Prelim indexes divided by DEC 2022 Prelim indexes as shown on Report 24."},
      // A month chosen on the settings screen ("December") reads as one from the file.
      {0, 2023, 0, 1, "Final", 0,
       "Inflation rates are DEC 2023 PPI Final indexes divided by DEC 2022 Final indexes as shown on Report 24.",
       "December"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    OneLine(100);
    g.CpiInUse = c.cpi;
    g.PpiInUse = c.ppi;
    g.NewCpiSeries = c.newSeries;
    g.CurrentYearIndexType() = c.s14;
    g.PriorYearIndexType() = c.s14;
    g.IndexMonth() = c.month;
    g.PriorYearIndexMonth() = c.month;
    g.IndexYear = c.year;
    g.PriorIndexYear = c.year - 1;
    g.GrandTotalFifo += c.extra;
    Build();
    const long total = RowOf(T(), "TOTAL IPIC INVENTORY DOLLARS");
    const long grand = RowOf(T(), "GRAND TOTAL INVENTORY DOLLARS");
    ASSERT_GT(grand, 0);
    EXPECT_EQ(total != 0, c.extra != 0);
    if (total != 0) {
      EXPECT_EQ(T()(total, 5), "100");
      EXPECT_EQ(T()(total, 6), "95.24%");
    }
    EXPECT_EQ(T()(grand, 6), "100.00%");
    EXPECT_EQ(T()(grand + 1, 1), c.note);
  }
}

TEST_F(Report23Test, ZeroGrandTotalLeavesTheSharesEmpty) {
  OneLine(100);
  g.GrandTotalFifo = 0;
  Build();
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_EQ(T()(9, 6), "");
  EXPECT_EQ(T()(10, 6), "");
  const long total = RowOf(T(), "TOTAL IPIC INVENTORY DOLLARS");
  ASSERT_GT(total, 0);
  EXPECT_EQ(T()(total, 6), "");
}

TEST_F(Report23Test, FootnotesInTheirFixedOrder) {
  OneLine(100);
  for (Integer f : {9, 10, 13, 14, 15, 16}) g.RunFlags(f) = 1;
  g.RowCompanyPool(1, 1) = 1;
  g.LastIpicDataFile() = "C:\\DATA\\IPIC.XLS";
  g.IpicDataSheetName() = "Sheet1";
  g.PrintDataPath = 1;
  g.CustomerCategoryList = 1;
  g.SheetTotalLines = {{24, "GRAND TOTAL", "$2,195,800.00"}};
  Build();
  const long data = RowOf(T(), "IPIC data file used for calculations:C:\\DATA\\IPIC.XLS-Sheet1");
  ASSERT_GT(data, 0);
  const char* starts[] = {
      "A $ sign following Index Category Line Number",
      "an index for a less detailed category is used because all items comprising such category are included in "
      "inventory.",
      "@The summation of $s for the 10% test",
      "weighted average pool indexes",
      "column $s(other than",
      "should be the same whether",
      "~ This category is treated as an index category",
      " BLS Weights because",
      "[ A second row for this category",
      "(the more detailed FIFO $s that roll up to this category are greater than 10% of total inventory) and the other",
      "~ footnote above.",
      "]The row above",
      "than 10% of total inventory because",
      "total inventory or because this category is the least detailed category within this PPI General Category.",
      "! The BLS Weight for this category is zero",
      "This treatment is prescribed",
      "^This category subsumes",
      "the inflation rate is identical",
      "These rows of the data input sheet are totals of the category lines above them; their dollars are not counted "
      "again:",
      "Row 24: GRAND TOTAL, $2,195,800.00.",
      "Company data folder= ",
      "TARNWICK software version used: 5.4.14.  Program file path= ",
      "BLS folder= C:/TARNWICK/BLSa",
  };
  long row = data;
  for (const char* start : starts) {
    ++row;
    EXPECT_EQ(T()(row, 1).rfind(start, 0), 0u) << row << ": " << T()(row, 1);
  }
  EXPECT_EQ(T()(row + 1, 1), "");
}

TEST_F(Report23Test, DualIndexTwin) {
  OneLine(100);
  g.LayerPricingMethod = 5;
  g.Report23ITable.ReDim(0, 30, 0, 11);
  g.InflatorCategoryIndex(1, 1) = 1;
  g.InflatorCategoryIndex(2, 1) = 1.2f;
  g.CategoryIndexFlags(2, 1) = 10;  // weight left out: the twin's index cells stay empty
  g.PoolIpicIndex(2, 1) = 1.25f;
  g.InflatorPoolIpicIndex(2, 1) = 0;
  g.RunFlags(11) = 1;
  g.InflatorIndexMonth() = "JUNE";
  g.InflatorPriorYearIndexMonth() = "JUNE";
  g.InflatorIndexYear = 2019;
  g.InflatorPriorIndexYear = 2018;
  g.SheetTotalLines = {{24, "GRAND TOTAL", "$2,195,800.00"}};
  Build();
  EXPECT_EQ(T()(2, 1), "DETAIL OF IPIC LIFO DEFLATOR INDEX CALCULATIONS BY POOL   REPORT 23 ");
  EXPECT_EQ(TI()(2, 1), "DETAIL OF IPIC LIFO INFLATOR INDEX CALCULATIONS BY POOL   REPORT 23-I ");
  EXPECT_EQ(TI()(5, 7), "INDEx");
  EXPECT_EQ(T()(5, 7), "INDEX");
  EXPECT_EQ(TI()(1, 1), "ACME");
  EXPECT_EQ(TI()(9, 2), "0241");
  EXPECT_EQ(TI()(9, 4), "");  // one blank in the tail ends empty, not the deflator's value
  EXPECT_EQ(TI()(9, 7), " Index & weight not used because BLS Weight is zero");
  EXPECT_EQ(T()(11, 10), "1.2");
  EXPECT_EQ(TI()(11, 10), "no index");  // no inflator index: none at the factor, never 1 - F
  const long note = RowStarting(TI(), "Inflation rates are JUN 2019");
  EXPECT_GT(note, 0);
  EXPECT_EQ(T()(note, 1).rfind("Inflation rates are  0", 0), 0u);
  EXPECT_EQ(TI()(note + 2, 1), "@The summation of $s for the 10% test excludes $s for those categories for which the "
                               "index & BLS Weights are not used because of missing indexes or weights so that the");
  const long totals = RowStarting(TI(), "These rows of the data input sheet are totals");
  ASSERT_GT(totals, note);
  EXPECT_EQ(T()(totals, 1), TI()(totals, 1));
  EXPECT_EQ(TI()(totals + 1, 1), "Row 24: GRAND TOTAL, $2,195,800.00.");
}

// The sheet's lines the Start took as totals of the lines above them are named below the
// notes, a few to a line, no line wider than the report's other notes; none, no note.
TEST_F(Report23Test, SheetTotalLinesNamedAFewToALine) {
  const String heading =
      "These rows of the data input sheet are totals of the category lines above them; their dollars are not counted "
      "again:";
  const String longCode = "TOTAL OF POOL 3 HARDWARE, TOOLS AND FASTENERS BOUGHT IN 2016";
  struct Case {
    const char* name;
    std::vector<IpicSheetTotalLine> totals;
    std::vector<String> rows;  // the note's rows after the heading
  } cases[] = {
      {"none", {}, {}},
      {"a GRAND TOTAL", {{24, "GRAND TOTAL", "$2,195,800.00"}}, {"Row 24: GRAND TOTAL, $2,195,800.00."}},
      {"a total per pool of a projected sheet and the GRAND TOTAL",
       {{12, "", "$751,450.00"},
        {17, "", "$457,950.00"},
        {20, "", "$379,100.00"},
        {23, "", "$202,500.00"},
        {27, "", "$404,800.00"},
        {29, "GRAND TOTAL", "$2,195,800.00"}},
       {"Row 12: (no code), $751,450.00;   Row 17: (no code), $457,950.00;   Row 20: (no code), $379,100.00;   "
        "Row 23: (no code), $202,500.00;",
        "Row 27: (no code), $404,800.00;   Row 29: GRAND TOTAL, $2,195,800.00."}},
      {"a code cell longer than a line has room for",
       {{12, longCode, "$301,700.00"}, {13, longCode, "$77,400.00"}, {14, "Total", "$379,100.00"}},
       {"Row 12: TOTAL OF POOL 3 HARDWARE, TOOLS AND F..., $301,700.00;   "
        "Row 13: TOTAL OF POOL 3 HARDWARE, TOOLS AND F..., $77,400.00;",
        "Row 14: Total, $379,100.00."}},
      {"a long code cell cut before a character, not inside it",
       {{30, "Summe Lagerbestände Eisenwaren 16: übrige Waren", "$581,600.00"}},
       {"Row 30: Summe Lagerbestände Eisenwaren 16:..., $581,600.00."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneLine(100);
    g.SheetTotalLines = c.totals;
    Build();
    const long data = RowStarting(T(), "Inflation rates are") + 1;  // the data file's row
    ASSERT_GT(data, 1);
    const long note = RowOf(T(), heading);
    if (c.rows.empty()) {
      EXPECT_EQ(note, 0);
      EXPECT_EQ(T()(data + 1, 1), "");
      continue;
    }
    ASSERT_EQ(note, data + 1);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(T()(note + 1 + static_cast<long>(i), 1), c.rows[i]);
    }
    EXPECT_EQ(T()(note + 1 + static_cast<long>(c.rows.size()), 1), "");
  }
}

// A code of the data sheet that the category list does not hold, which the Start read as the
// listed code it begins with, is named below the notes as typed, with the code it was read as.
TEST_F(Report23Test, ShortenedSheetCodesNamedAsTyped) {
  OneLine(100);
  g.ShortenedSheetCodes = {{12, "02410", "0241"}, {15, "024100", "0241"}};
  Build();
  const long note = RowOf(T(), "These codes of the data input sheet are in no line of the category list; each was read "
                               "as the listed code it begins with:");
  ASSERT_GT(note, 0);
  const String line = T()(note + 1, 1);
  EXPECT_EQ(line.rfind("Row 12: 02410 read as 0241", 0), 0u) << line;
  EXPECT_NE(line.find("Row 15: 024100 read as 0241"), String::npos) << line;
  g.SheetLineDollars = {{12, 1, 1, 60}, {15, 1, 1, 40}};
  EXPECT_EQ(SheetCodeAsTyped(1, 1), "0241 (typed 02410 on row 12: 60.00; typed 024100 on row 15: 40.00)");
}

// The run's messages name a category of a pool by the sheet lines that hold its dollars
// there: the code alone when each was typed as the code, the typing of one line read as the
// code, or, for several lines one of which was typed otherwise, each line with its own
// typing beside its own dollars (the message gives their total after it).
TEST_F(Report23Test, CategoryNamedByTheSheetLinesHoldingItsDollars) {
  OneLine(508750);
  struct Case {
    const char* name;
    std::vector<IpicSheetLineDollars> lines;  // sheet row, pool, category row, dollars
    std::vector<IpicShortenedCode> shortened;
    String named;
  };
  const std::vector<Case> cases = {
      {"one row as typed", {{8, 1, 1, 508750}}, {}, "0241"},
      {"one row typed longer", {{12, 1, 1, 508750}}, {{12, "02410", "0241"}}, "0241 (typed 02410 on row 12)"},
      {"one code typed two ways",
       {{8, 1, 1, 412500}, {9, 1, 1, 96250}},
       {{9, "02410", "0241"}},
       "0241 (row 8: 412,500.00; typed 02410 on row 9: 96,250.00)"},
      {"typed two ways, the longer first",
       {{8, 1, 1, 96250}, {9, 1, 1, 412500}},
       {{8, "02410", "0241"}},
       "0241 (typed 02410 on row 8: 96,250.00; row 9: 412,500.00)"},
      {"two rows as typed", {{8, 1, 1, 412500}, {9, 1, 1, 96250}}, {}, "0241"},
      {"the longer typing in another pool", {{8, 1, 1, 412500}, {9, 2, 1, 96250}}, {{9, "02410", "0241"}}, "0241"},
      {"the longer typing without dollars", {{8, 1, 1, 508750}, {9, 1, 1, 0}}, {{9, "02410", "0241"}}, "0241"},
      {"only the longer typing with dollars",
       {{8, 1, 1, 0}, {9, 1, 1, 508750}},
       {{9, "02410", "0241"}},
       "0241 (typed 02410 on row 9)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.SheetLineDollars = c.lines;
    g.ShortenedSheetCodes = c.shortened;
    EXPECT_EQ(SheetCodeAsTyped(1, 1), c.named);
  }
}

// Ten pools of two lines outgrow the driver's 41 rows; the report is whole.
TEST_F(Report23Test, TableGrowsPastTheDriversRows) {
  Run(10, 20);
  for (Integer p = 1; p <= 10; ++p)
    for (Integer k = 0; k < 2; ++k) {
      const Integer r = (p - 1) * 2 + k + 1;
      Row(r, "C" + std::to_string(r));
      Member(p, r, 10);
      OwnIndex(p, r, 1, 1.1f);
    }
  EXPECT_EQ(DetailReportRowCount(), 41);
  SizeReport23Tables();
  g.PrintDataPath = 1;
  Build();
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_GT(T().UBound(1), 41);
  EXPECT_EQ(T()(RowStarting(T(), "BLS folder= "), 1), "BLS folder= C:/TARNWICK/BLS");
}

TEST(DetailReportRows, FivePercentAndTwentyRoundedHalfToEven) {
  ResetSharedState();
  struct Case {
    Integer pairs, rows;
  } cases[] = {{0, 20}, {10, 30}, {30, 52}, {20, 41}};
  for (const Case& c : cases) {
    g.IpicPoolCount = 1;
    g.PoolInRun.ReDim(0, 1);
    g.PoolInRun(1) = 1;
    g.FirstCategoryRow = 1;
    g.CategoryRowIndex = 40;
    g.IpicRowPool.ReDim(1, 1, 1, 40);
    for (Integer r = 1; r <= c.pairs; ++r) g.IpicRowPool(1, r) = 1;
    EXPECT_EQ(DetailReportRowCount(), c.rows) << c.pairs;
  }
  ResetSharedState();
}

}  // namespace
}  // namespace tw
