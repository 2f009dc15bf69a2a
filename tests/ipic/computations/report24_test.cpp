/*
 * Checks the text that BuildReport24 writes into its report table, and into the inflator table
 * when the dual index is on. Each test fills the shared state g through the fixture helpers,
 * changes single fields, runs the builder and compares cells by row and column. The expected rows
 * follow one layout: headings in rows 2 to 7, the first pool heading in row 8, its categories from
 * row 9, then two rows below the last section a line for the data file, with notes under it.
 * Columns depend on whether cost complements are required, so the index-use text stands in column
 * 8 or in column 12.
 */
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "ipic/computations/report23.h"
#include "ipic/computations/report24.h"
#include "ipic/computations/report_common.h"
#include "report_test_support.h"

namespace tw {
namespace {

// T reads the main table and TI the inflator table, which the tests look at only with
// LayerPricingMethod set to 5. Both return references into g, so they show whatever the latest
// build wrote.
class Report24Test : public test_support::ReportRunTest {
 protected:
  const IpicReportTable& T() const { return g.Report24Table; }
  const IpicReportTable& TI() const { return g.Report24ITable; }
  // One pool, one category "0241" at indexes 100 and 105 whose own index takes part.
  void OneRow() {
    Run(1, 1);
    Row(1, "0241");
    Member(1, 1, 100);
    // The third argument is the prior index and the fourth the current one: 100 and 105 appear in
    // columns 5 and 4, and 105 / 100 gives the 1.05 of column 6.
    Indexes(1, 1, 100, 105);
    // A roll-up mark equal to the row's own code lets its own index count. Other tests overwrite
    // this with "0100$" for a row rolled up to another line, so they must set it after calling
    // OneRow.
    g.RollUpMarks(1, 1) = "0241";
  }
};

TEST_F(Report24Test, TitleAndBothHeadingLayouts) {
  struct Cell {
    long r, c;
    String text;
  };
  const std::vector<Cell> common = {
      {2, 1, "DETAIL OF IPIC LIFO INFLATION INDEXES     REPORT 24 "},
      {3, 1, "FOR PERIOD ENDED 12/31/2019"},
      {4, 4, "Final"},
      {4, 5, "Prelim"},
      {4, 6, "CUR YEAR"},
      {5, 3, "2021"},
      {5, 6, "INFLATION"},
      {6, 1, "-------------------PPI CATEGORY------------------"},
      {6, 2, " CATEGORY "},
      {6, 3, "BLS"},
      {6, 4, "DEC"},
      {6, 5, "JUN"},
      {6, 6, "INDEX"},
      {7, 1, "-----------------------NAME------------------------"},
      {7, 2, "NUMBER"},
      {7, 3, "WEIGHT"},
      {7, 4, "2019"},
      {7, 5, "2018"},
      {7, 6, "To Report 23"},
  };
  // The empty strings are checks too: without cost complements, row 5 of column 7 and the headings
  // of column 8 have to stay blank.
  const std::vector<Cell> plain = {{6, 7, "80%"}, {7, 7, "ALLOWED"}, {5, 7, ""}, {6, 8, ""}, {7, 8, ""}};
  const std::vector<Cell> cost = {{5, 7, "----COST COMPLEMENTS----"},
                                  {6, 7, "THIS"},
                                  {7, 7, "YEAR"},
                                  {6, 8, "LAST"},
                                  {7, 8, "YEAR"},
                                  {6, 9, "THIS"},
                                  {7, 9, "/LAST"},
                                  {6, 10, "--COST INFLATION--"},
                                  {7, 10, "100%"},
                                  {7, 11, "80%"},
                                  {7, 12, ""}};
  for (bool costLayout : {false, true}) {
    SCOPED_TRACE(costLayout);
    Run(1, 1);
    // Has to be set before SizeReport24Tables, which takes the width from it: last column 12 with
    // cost complements, 8 without.
    g.CostComplementsRequired() = costLayout ? 1 : 0;
    g.BlsWeightsYear() = 2020;
    // The substitute year wins over BlsWeightsYear when both are set, so the weight heading in row
    // 5 reads 2021 and not 2020.
    g.SubstituteBlsWeightsYear() = 2021;
    g.IndexMonth() = "DECEMBER";
    g.PriorYearIndexMonth() = "JUNE";
    g.CurrentYearIndexType() = "Final";
    // Lower case on purpose: only the current year's "Final" is shown as Final, while "final"
    // comes out as "Prelim" in column 5.
    g.PriorYearIndexType() = "final";
    g.IndexYear = 2019;
    g.PriorIndexYear = 2018;
    SizeReport24Tables();
    EXPECT_EQ(g.Report24Table.UBound(2), costLayout ? 12 : 8);
    BuildReport24();
    EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    EXPECT_EQ(T()(1, 1), "ACME");
    EXPECT_FALSE(T()(1, 5).empty());
    for (const Cell& c : common) EXPECT_EQ(T()(c.r, c.c), c.text) << c.r << "," << c.c;
    for (const Cell& c : costLayout ? cost : plain) EXPECT_EQ(T()(c.r, c.c), c.text) << c.r << "," << c.c;
    for (long c = 0; c <= 12; ++c) EXPECT_EQ(T()(0, c), "");
  }
  // With no pool section the data-file line keeps off the headings.
  g.PrintDataPath = 1;
  // The state is still that of the loop's last pass. Headings end in row 7, so the line goes to
  // row 9, with row 8 left blank between them.
  g.LastIpicDataFile() = "C:\\DATA\\IPIC.XLS";
  BuildReport24();
  EXPECT_EQ(T()(7, 1), "-----------------------NAME------------------------");
  EXPECT_EQ(T()(8, 1), "");
  EXPECT_EQ(T()(9, 1), "IPIC data file used for calculations:C:\\DATA\\IPIC.XLS");
}

TEST_F(Report24Test, PoolSectionsWeightsAndIndexes) {
  Run(3, 3);
  // Pool 1 is in the 10% list and pool 3 is not, which is why weights are expected in the first
  // section alone.
  g.TenPercentPools(1) = 1;
  Row(1, "0241");
  Row(2, "0242");
  Row(3, "0243");
  Member(1, 1, 100);
  Member(1, 2, 50);
  Member(3, 3, 10);
  // Pool 2 is given dollars but taken out of the run on the next line, which shows that dollars
  // alone do not earn a pool a section.
  g.PoolFifoTotal(2) = 5;
  g.PoolInRun(2) = 0;  // not in the run: no section
  // Weights print with three decimals and no leading zero, so 0.25 becomes ".250".
  g.CategoryWeight(1) = 0.25f;
  g.CategoryWeight(2) = 0;
  Indexes(1, 1, 100, 105);
  Indexes(1, 2, 0, 105);  // no prior index: no values
  Indexes(3, 3, 100, 110);
  g.IpicPoolName(3) = "GROCERY";
  BuildReport24();
  EXPECT_EQ(T()(8, 1), "POOL NUMBER:1 POOL1");
  EXPECT_EQ(T()(9, 1), "0241 NAME");
  EXPECT_EQ(T()(9, 2), "0241");
  EXPECT_EQ(T()(9, 3), ".250");
  EXPECT_EQ(T()(9, 4), "105");
  EXPECT_EQ(T()(9, 5), "100");
  EXPECT_EQ(T()(9, 6), "1.05");
  // Column 7 keeps 80% of the change: 1 + 0.05 x 0.8 = 1.04.
  EXPECT_EQ(T()(9, 7), "1.04");
  EXPECT_EQ(T()(10, 3), "");  // no weight in the files: none shown (never a weight of 0)
  for (long c = 4; c <= 7; ++c) EXPECT_EQ(T()(10, c), "") << c;
  EXPECT_EQ(T()(11, 1), "");
  EXPECT_EQ(T()(12, 1), "");
  // Pool 1 fills rows 8 to 10, and two blank rows follow, so the next section begins in row 13.
  // Pool 2 leaves no gap of its own.
  EXPECT_EQ(T()(13, 1), "POOL NUMBER:3 GROCERY");
  EXPECT_EQ(T()(14, 3), "");  // a pool outside the 10% list shows no weight
  EXPECT_EQ(T()(14, 6), "1.1");
}

// Column 9 is this year's complement over last year's: 0.66 / 0.6 = 1.1. Column 10 multiplies it
// by the index, 1.05 x 1.1 = 1.155. Column 11 takes 80% of that combined change, 1 + 0.155 x 0.8 =
// 1.124, and not 1.04 x 1.1 = 1.144. With no complement this year all of these stay blank; with a
// negative one last year the ratio falls back to 1.
TEST_F(Report24Test, CostComplementColumns) {
  struct Case {
    Single now, before;
    String c7, c9, c10, c11;
  } cases[] = {
      {0.66f, 0.6f, "0.66", "1.1", "1.155", "1.124"},
      {0, 0.6f, "", "", "", ""},
      {0.6f, -0.5f, "0.6", "1", "1.05", "1.04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c9);
    OneRow();
    g.CostComplementsRequired() = 1;
    // The middle subscript is the year: 2 for this year and 1 for last year.
    g.PoolCategoryIndex(1, 2, 1) = c.now;
    g.PoolCategoryIndex(1, 1, 1) = c.before;
    BuildReport24();
    EXPECT_EQ(T()(9, 6), "1.05");
    EXPECT_EQ(T()(9, 7), c.c7);
    EXPECT_EQ(T()(9, 9), c.c9);
    EXPECT_EQ(T()(9, 10), c.c10);
    EXPECT_EQ(T()(9, 11), c.c11);
    EXPECT_EQ(T()(9, 12), "INDEX USED");
  }
}

// The text in column 8 depends on the flags, the roll-up mark, the missing-index marks and the
// substitute together. Once marks are in use, two spaces and the row's mark follow "INDEX USED",
// so an empty mark leaves two trailing spaces. A "T" blanks the current index and a "P" the prior
// one, unless a substitute was chosen, in which case the values stay and its code is named in
// brackets.
TEST_F(Report24Test, IndexUseColumn) {
  struct Case {
    const char* what;
    Integer useOwn, flag1, flag2, inUse, option18;
    String marks, rollUp, substitute, use;
    bool c4, c5, c6;  // the value cells that stay
  } cases[] = {
      {"used", 0, 0, 0, 0, 0, "", "0241", "", "INDEX USED", true, true, true},
      {"weight left out", 0, 0, 10, 0, 0, "", "0241", "", "INDEX NOT USED", true, true, true},
      {"index left out, prior missing", 0, 10, 0, 1, 0, "P", "0241", "", "MISSING INDEX", true, false, false},
      {"own index with a missing one", 1, 1, 0, 0, 0, "", "", "", "INDEX NOT USED", true, true, true},
      {"marks in use, none here", 0, 0, 0, 1, 0, "", "0241", "", "INDEX USED  ", true, true, true},
      {"substituted", 0, 0, 0, 1, 1, "TP", "0241", "0241", "INDEX USED(0241) TP", true, true, true},
      {"this year's missing", 1, 1, 0, 1, 0, "T", "", "", "MISSING INDEX", false, true, false},
      {"rolled up elsewhere", 0, 0, 0, 1, 0, "P", "0100$", "", "", true, false, false},
      // A row whose dollars are rolled up to another line and priced with a substitute
      // index names the code whose index was used, as the substitution note says.
      {"rolled up elsewhere, substituted", 0, 0, 0, 1, 1, "TP", "0100$", "0100", "INDEX USED(0100) TP", true, true, true},
      {"rolled up elsewhere, substitute not chosen", 0, 0, 0, 1, 0, "TP", "0100$", "0100", "", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneRow();
    g.RowIndexUse(1, 1) = c.useOwn;
    g.CategoryIndexFlags(1, 1) = c.flag1;
    g.CategoryIndexFlags(2, 1) = c.flag2;
    g.MissingIndexInUse = c.inUse;
    g.IncludePpiMissingIndexes() = c.option18;
    g.MissingIndexMarks(1) = c.marks;
    g.RollUpMarks(1, 1) = c.rollUp;
    g.SubstituteCode(1) = c.substitute;
    BuildReport24();
    EXPECT_EQ(T()(9, 8), c.use);
    EXPECT_EQ(T()(9, 4).empty(), !c.c4);
    EXPECT_EQ(T()(9, 5).empty(), !c.c5);
    EXPECT_EQ(T()(9, 6).empty(), !c.c6);
    // Columns 6 and 7 both need the current and the prior index, so they go blank together as soon
    // as one of the two is missing.
    EXPECT_EQ(T()(9, 7).empty(), !c.c6);
  }
}

// Under the dual index each table names its own substitute: a rolled-up row substituted
// only for the inflator months is marked in Report 24-I alone.
TEST_F(Report24Test, RolledUpRowSubstitutedForOneTableIsMarkedInThatTableOnly) {
  // The first pass puts the substitute and its mark in the main fields, the second in the inflator
  // fields; the table that was not given them must keep its column 8 empty.
  for (const bool inflator : {false, true}) {
    SCOPED_TRACE(inflator);
    OneRow();
    g.LayerPricingMethod = 5;
    g.IncludePpiMissingIndexes() = 1;
    g.InflatorCategoryIndex(1, 1) = 200;
    g.InflatorCategoryIndex(2, 1) = 220;
    g.RollUpMarks(1, 1) = "0100$";
    (inflator ? g.InflatorSubstituteCode : g.SubstituteCode)(1) = "0100";
    (inflator ? g.InflatorMissingIndexMarks : g.MissingIndexMarks)(1) = "T";
    BuildReport24();
    EXPECT_EQ(T()(9, 8), inflator ? "" : "INDEX USED(0100) T");
    EXPECT_EQ(TI()(9, 8), inflator ? "INDEX USED(0100) T" : "");
    // Holds in both passes: 220 / 200 = 1.1, whether or not the inflator table has a substitute.
    EXPECT_EQ(TI()(9, 6), "1.1");
  }
  // Without dollars in the pool the row names no substitute.
  OneRow();
  g.IncludePpiMissingIndexes() = 1;
  g.LineFifo(1, 1) = 0;
  g.RollUpMarks(1, 1) = "0100$";
  g.SubstituteCode(1) = "0100";
  BuildReport24();
  EXPECT_EQ(T()(9, 8), "");
}

TEST_F(Report24Test, CpiRowsAndTheSeriesNote) {
  struct Case {
    Integer flag2, inUse;
    String marks, use;
    bool note;
  } cases[] = {
      {10, 0, "", "", false},         // INDEX NOT USED: the row's values go
      {0, 0, "", "INDEX USED", false},
      {0, 1, "T", "INDEX USED  T", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use);
    OneRow();
    g.CpiInUse = 1;
    // With CPI alone in use, a flag of 10 clears the row's values and its use text. The same flag
    // in IndexUseColumn leaves the values in place and prints "INDEX NOT USED".
    g.PpiInUse = 0;
    // The years feed the wording of the note, but do not bring it by themselves: the second case
    // has the same years and no mark, and expects no note.
    g.IndexYear = 1998;
    g.PriorIndexYear = 1997;
    g.CategoryIndexFlags(2, 1) = c.flag2;
    g.MissingIndexInUse = c.inUse;
    g.MissingIndexMarks(1) = c.marks;
    BuildReport24();
    EXPECT_EQ(T()(9, 8), c.use);
    EXPECT_EQ(T()(9, 6).empty(), c.flag2 != 0);
    EXPECT_EQ(T()(11, 1), "");  // the data-file line, two rows below the section
    if (c.note) {
      EXPECT_EQ(T()(12, 1), "One or more 1998 indexes are missing because certain pre-1998 CPI index series indexes are "
                            "not available after 1997. These");
      EXPECT_EQ(T()(13, 1), "missing indexes for both 1998 and 1997 were replaced by the indexes of the next less "
                            "detailed index containing the missing index ");
    } else {
      EXPECT_EQ(T()(12, 1), "");
    }
  }
}

// The missing-index note of Report 23S is taken back only by its exact text.
TEST_F(Report24Test, MissingIndexesNoteAndTheReport23SCell) {
  for (bool notUsed : {false, true}) {
    SCOPED_TRACE(notUsed);
    OneRow();
    g.MissingIndexInUse = 1;
    g.MissingIndexMarks(1) = "T0241";  // the driver's mark with a code
    g.CategoryIndexFlags(2, 1) = notUsed ? 10 : 0;
    // Report 23S is not built here, so its table is sized by hand to give the two cells a place.
    g.Report23STable.ReDim(0, 60, 0, 7);
    // The path contains "MISSING" to show that a loose search for the word is not enough: this
    // cell has to survive in both passes.
    g.Report23STable(11, 1) = "IPIC data file used for calculations:C:\\MISSING\\IPIC.XLS";
    g.Report23STable(12, 1) = "There were missing indexes for one or more category. See Reports 23 & 24 for details";
    BuildReport24();
    EXPECT_EQ(T()(12, 1), "One or more indexes was missing from index files.");
    EXPECT_EQ(g.Report23STable(11, 1), "IPIC data file used for calculations:C:\\MISSING\\IPIC.XLS");
    // The note goes when the one row with a missing index is not used, and stays when it is.
    // Report 24's own note in row 12 is printed either way.
    EXPECT_EQ(g.Report23STable(12, 1).empty(), !notUsed);
  }
}

TEST_F(Report24Test, CodeMarkNotes) {
  OneRow();
  g.TenPercentPools(1) = 1;
  g.CategoryWeight(1) = 2.5f;
  // Flag 5 brings the "&" after the weight. Its note names the year after BlsWeightsYear, 2022 + 1
  // = 2023.
  g.CategoryIndexFlags(5, 1) = 1;
  g.BlsWeightsYear() = 2022;
  g.PriorYearIndexMonth() = "DEC";
  g.PriorIndexYear = 2023;
  g.Report25RowCount = 1;
  g.ReplacementCategoryCode.ReDim(1, 1);
  g.DiscontinuedCode.ReDim(1, 1);
  g.ManualReassignment.ReDim(1, 1);
  // A code found in this list gets the "#". The note takes its "DEC 2023" from the prior year's
  // index month and year, and comes before the "&" note, each over two rows.
  g.DiscontinuedCode(1) = "0241";
  g.ManualReassignment(1) = 1;
  BuildReport24();
  EXPECT_EQ(T()(9, 2), "0241#");
  EXPECT_EQ(T()(9, 3), "2.500&");
  EXPECT_EQ(T()(12, 1), "# This category has been discontinued after DEC 2023. The FIFO $s that would otherwise be "
                        "assigned to this category should be assigned");
  EXPECT_EQ(T()(13, 1), "to a valid category shown on Report 25, but not until next year.");
  EXPECT_EQ(T()(14, 1), "& There was no BLS Weight published for this category until 2023, so the 2023 BLS Weight "
                        "was used instead of the 2022 BLS Weight");
  EXPECT_EQ(T()(15, 1), "that would otherwise be used as per the IRS Regs.");
}

TEST_F(Report24Test, DataFileLineAndSubstitutionNotesInBothTables) {
  OneRow();
  g.LayerPricingMethod = 5;
  g.IncludePpiMissingIndexes() = 1;
  g.InflatorSubstituteCode(1) = "02";
  g.PrintDataPath = 1;
  g.LastIpicDataFile() = "C:\\DATA\\IPIC.XLS";
  // The sheet name is joined to the path with a hyphen, and the hyphen is absent where no sheet is
  // named.
  g.IpicDataSheetName() = "Sheet1";
  BuildReport24();
  EXPECT_EQ(T()(11, 1), "IPIC data file used for calculations:C:\\DATA\\IPIC.XLS-Sheet1");
  EXPECT_EQ(T()(12, 1), "");  // only the inflator table substituted
  // Finding the text at position 0 makes this a test of how the cell begins, so the rest of the
  // long note is not pinned down.
  EXPECT_EQ(TI()(12, 1).rfind("No index published for categories above", 0), 0u);
  EXPECT_EQ(TI()(14, 1).rfind("rightmost column indicates", 0), 0u);
  EXPECT_EQ(TI()(11, 1), T()(11, 1));
}

TEST_F(Report24Test, InflatorTwin) {
  OneRow();
  g.LayerPricingMethod = 5;
  g.InflatorCategoryIndex(1, 1) = 200;
  g.InflatorCategoryIndex(2, 1) = 220;
  // The inflator has its own months and years, and the headings of its table come from these
  // fields: "JUN" over "2019" in column 4.
  g.InflatorIndexMonth() = "JUNE";
  g.InflatorPriorYearIndexMonth() = "JUNE";
  g.InflatorIndexYear = 2019;
  g.InflatorPriorIndexYear = 2018;
  BuildReport24();
  EXPECT_EQ(T()(2, 1), "DETAIL OF IPIC LIFO DEFLATOR INDEXES        REPORT 24 ");
  EXPECT_EQ(TI()(2, 1), "DETAIL OF IPIC LIFO INFLATOR INDEXES         REPORT 24-I ");
  EXPECT_EQ(TI()(6, 4), "JUN");
  EXPECT_EQ(TI()(7, 4), "2019");
  EXPECT_EQ(TI()(7, 6), "To Report 23");
  EXPECT_EQ(TI()(9, 1), "0241 NAME");
  EXPECT_EQ(TI()(9, 4), "220");
  EXPECT_EQ(TI()(9, 6), "1.1");
  // The factor 0.8 held as a Single is 0.800000011920929, so 1 + 0.1 x 0.800000011920929 prints
  // these extra digits instead of 1.08.
  EXPECT_EQ(TI()(9, 7), "1.08000000119209");  // the factor at its single value
  EXPECT_EQ(TI()(9, 8), "INDEX USED");
}

TEST_F(Report24Test, ReportTwentyThreesBracketMarkShowsOnce) {
  Run(2, 1);
  g.TenPercentPools(0) = 1;
  Row(1, "0241");
  for (Integer p = 1; p <= 2; ++p) {
    Member(p, 1, 5);
    g.RowTenPctState(p, 1) = 1;
    g.RowTenPctFlag(p, 1) = 1;
    g.LineIndexFifo(p, 1) = 5;
    g.RolledUpFifo(p, 1) = 5;
  }
  g.GrandTotalFifo = 1000;  // 5 of 1000: below a tenth in both pools
  Indexes(1, 1, 100, 105);
  // Built first because the bracket comes from Report 23. Both pools share the one category, and
  // each section must still show a single "]" after the code.
  BuildReport23("");
  BuildReport24();
  EXPECT_EQ(T()(9, 2), "0241]");
  EXPECT_EQ(T()(13, 2), "0241]");
}

// Ten pools of two rows need 57 rows, more than the driver's 41: the table grows and the
// build does not fail.
TEST_F(Report24Test, TableGrowsPastTheDriversRows) {
  Run(10, 20);
  for (Integer p = 1; p <= 10; ++p)
    for (Integer k = 0; k < 2; ++k) {
      // Gives each pool two rows of its own: pool 1 has rows 1 and 2, pool 10 has rows 19 and 20.
      const Integer r = (p - 1) * 2 + k + 1;
      Row(r, "C" + std::to_string(r));
      Member(p, r, 10);
      Indexes(p, r, 100, 104);
    }
  g.PrintDataPath = 1;
  g.LastIpicDataFile() = "C:\\DATA\\IPIC.XLS";
  SizeReport24Tables();
  ASSERT_EQ(T().UBound(1), 41);
  g.IpicYear = 2019;
  BuildReport24();
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  EXPECT_EQ(g.IpicYear, 2019);
  EXPECT_TRUE(host_.boxes.empty());
  // A section takes five rows: a heading, two categories and two blanks. Pool 10 therefore starts
  // at 8 + 9 x 5 = 53, its second category is in row 55 and the data-file line in row 57.
  EXPECT_EQ(T()(53, 1), "POOL NUMBER:10 POOL10");
  EXPECT_EQ(T()(55, 6), "1.04");
  EXPECT_EQ(T()(57, 1), "IPIC data file used for calculations:C:\\DATA\\IPIC.XLS");
}

TEST_F(Report24Test, NoPoolInTheRun) {
  OneRow();
  g.PoolInRun(1) = 0;
  BuildReport24();
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  // RowStarting gives 0 when no row begins with the text, so this says that no section was
  // written.
  EXPECT_EQ(RowStarting(T(), "POOL NUMBER:"), 0);
  BuildReport23("");
  EXPECT_EQ(g.ErrorFlag, 0);
  // With no pools to list, the grand total of Report 23 moves up to row 8, the first row below the
  // headings.
  EXPECT_EQ(g.Report23Table(8, 1), "GRAND TOTAL INVENTORY DOLLARS");
}

TEST_F(Report24Test, AnErrorIsReportedAndEndsTheRunWithMinusThree) {
  OneRow();
  g.RowInPool.ReDim(0, 0, 1, 1);  // pool 1 beyond its bounds
  g.IpicYear = 2019;
  BuildReport24();
  EXPECT_EQ(g.IpicStatus, IpicRunReferenceFileMissing);
  EXPECT_EQ(g.IpicYear, 2019);  // the run's year outlives its failure
  // An ASSERT and not an EXPECT, since the next lines read boxes[0], which must exist.
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].prompt, "An error occurred in IPIC Report 24.");
  EXPECT_EQ(host_.boxes[0].title, "REPORT 24 ERROR");
  // The heading is written before RowInPool is read for the pool, so it is there when the build
  // fails, while the category row is not.
  EXPECT_EQ(T()(8, 1), "POOL NUMBER:1 POOL1");  // what was written stays
  EXPECT_EQ(T()(9, 1), "");
  ASSERT_FALSE(g.IpicRunErrors.empty());
  EXPECT_EQ(g.IpicRunErrors.back().procedure, "BuildReport24");
}

}  // namespace
}  // namespace tw
