#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/files/ipic_info.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "core/state/ipic_report_table.h"
#include "core/state/shared_state.h"
#include "ipic/computations/report23s.h"
#include "ipic/computations/report_text.h"
#include "ipic/computations/run_hooks.h"
#include "platform/fs/path.h"
#include "ipic_test_support.h"
#include "report_test_support.h"

namespace tw {
namespace {

using test_support::RecordingHost;

TEST(IpicReportTable, GrowsOnWriteAndKeepsItsCells) {
  IpicReportTable t;
  t.ReDim(0, 60, 0, 7);
  t(1, 1) = "A";
  t(60, 7) = "B";
  t(75, 9) = "C";  // past the sized rows and columns
  EXPECT_EQ(t.UBound(1), 75);
  EXPECT_EQ(t.UBound(2), 9);
  EXPECT_EQ(t(1, 1), "A");
  EXPECT_EQ(t(60, 7), "B");
  EXPECT_EQ(t(75, 9), "C");
  EXPECT_EQ(t.Get(200, 200), "");
  const IpicReportTable& ct = t;
  EXPECT_EQ(ct(500, 1), "");
  EXPECT_THROW(t(-1, 1), BasicError);
}

TEST(ReportText, NumbersEnterTheTableAsTheirTexts) {
  EXPECT_EQ(ReportText(Single(1.0523f)), "1.0523");
  EXPECT_EQ(ReportText(Double(1234567.891)), "1234567.891");
  EXPECT_EQ(ReportText(Double(-0.5)), "-0.5");
  // never in exponent form, which ParseNumber would misread (1E-05 as 105)
  EXPECT_EQ(ReportText(Double(0.00001)), "0.00001");
  EXPECT_EQ(ReportText(Double(-1.5e-7)), "-0.00000015");
  EXPECT_EQ(ReportText(Single(12345678.0f)), "12345680");
  EXPECT_EQ(ReportText(Double(1e16)), "10000000000000000");
  EXPECT_EQ(ReportText(Double(1.25e17)), "125000000000000000");
  EXPECT_EQ(ParseNumber(ReportText(Double(0.00002))), 0.00002);
  struct Case {
    String cell, picture, text;
  } cases[] = {
      {"1", "0.######", "1."},       {"1.04184", "0.######", "1.04184"}, {"0.1234567", "0.######", "0.123457"},
      {"", "0.######", ""},          {"0", "0.######", "0."},            {"1234.5", "#,###", "1,235"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportPicture(c.cell, c.picture), c.text) << c.cell << " " << c.picture;
  EXPECT_EQ(ReportRounded(1234.567891, 3), 1234.568);
}

TEST(LifoInputsBaseName, FileNameUpToItsLastDot) {
  struct Case {
    String path, name;
  } cases[] = {{"C:\\DATA\\IPIC2019.XLS", "IPIC2019"},
               {"C:\\DATA.V2\\IPICDATA", "IPICDATA"},
               {"C:\\DATA\\A.B.XLSX", "A.B"},
               {"/home/x/IPIC.xls", "IPIC"},
               {"C:\\DATA\\", ""},
               {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(LifoInputsBaseName(c.path), c.name) << c.path;
}

class Report23STest : public test_support::ReportRunTest {
 protected:
  // A run of `pools` pools, each in the run with FIFO 100 and index 1.
  void Pools(Integer pools, Integer layout = 0) {
    g.IpicPoolCount = pools;
    g.PoolCount = pools;
    g.SizeIpicPoolTables(pools);
    g.PoolInRun.ReDim(0, pools);
    g.ResizePoolInputArrays(pools);
    g.ResizePoolCostComplement(pools);
    if (pools > g.IpicPoolName.UBound()) g.IpicPoolName.ReDimPreserve(pools);  // the driver's sizing
    g.CostLifoButRetail() = layout;
    const Integer columns = layout == 0 ? 7 : (layout == 1 ? 13 : 14);
    g.Report23STable.ReDim(0, 60, 0, columns);
    g.Report23SITable.ReDim(0, 60, 0, columns);
    g.InflationFactor = 0.8f;
    g.InflationFactorText = "80%";
    g.CompanyName = "ACME";
    for (Integer p = 1; p <= pools; ++p) {
      g.PoolName(p) = "POOL " + std::to_string(p);
      g.IpicPoolName(p) = "NAME" + std::to_string(p);
      g.PoolInRun(p) = 1;
      g.PoolFifoTotal(p) = 100;
      g.PoolIpicIndex(2, p) = 1;
    }
  }
  const IpicReportTable& T() const { return g.Report23STable; }
};

TEST_F(Report23STest, Layout0HeadingsAndPoolRows) {
  Pools(2);
  g.RetailOrCost = 1;
  g.IpicPeriodTitle = "12/31/2019";
  g.PoolIpicIndex(2, 1) = 1.0523f;
  g.PoolIpicIndex(2, 2) = 0;
  BuildReport23S();
  EXPECT_EQ(g.ErrorFlag, 0);
  struct Cell {
    Integer r, c;
    String text;
  } cells[] = {
      {1, 1, "ACME"},
      {2, 1, "SUMMARY OF IPIC LIFO INDEX CALCULATIONS BY POOL SUMMARY REPORT 23S"},
      {3, 1, "FOR PERIOD ENDED 12/31/2019"},
      {5, 3, "      RETAIL"},
      {6, 1, String(20, '-') + "POOL" + String(20, '-')},
      {6, 3, "  CURRENT  "},
      {6, 4, " INDEX"},
      {7, 1, "NO."},
      {7, 3, "YEAR COST"},
      {7, 4, "AT 100%"},
      {7, 5, " AT 80%"},
      {8, 1, "1"},
      {8, 2, "NAME1"},
      {8, 3, "100"},
      {8, 4, "1.0523"},
      {8, 5, "1.04184"},
      {9, 1, "2"},
      {9, 4, ""},
      {9, 5, ""},  // a pool without an index shows none (no 0, never 1 - F at the factor)
      {10, 3, "200"},
  };
  for (const Cell& c : cells) EXPECT_EQ(T()(c.r, c.c), c.text) << c.r << "," << c.c;
  EXPECT_FALSE(T()(1, 6).empty());
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), 1.04184);
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(2), 0);
  EXPECT_DOUBLE_EQ(g.InputFifo(1), 100);
}

TEST_F(Report23STest, WideRulerWithOption15) {
  Pools(1);
  g.Multiply80PercentCumulative() = 1;
  BuildReport23S();
  EXPECT_EQ(T()(6, 1), String(30, '-') + "POOL" + String(30, '-'));
}

TEST_F(Report23STest, AllPoolsLineArithmeticAndHarmonic) {
  Pools(2);
  g.PoolFifoTotal(1) = 100;
  g.PoolIpicIndex(2, 1) = 1.1f;
  g.PoolFifoTotal(2) = 300;
  g.PoolIpicIndex(2, 2) = 1.2f;
  BuildReport23S();
  EXPECT_EQ(T()(10, 3), "400");
  EXPECT_EQ(T()(10, 4), "1.17500004172325");
  EXPECT_EQ(T()(10, 5), "1.14000007510185");
  g.HarmonicMean() = 1;
  Pools(2);
  g.PoolIpicIndex(2, 1) = 0.5f;
  g.PoolIpicIndex(2, 2) = 0.5f;
  BuildReport23S();
  EXPECT_EQ(T()(10, 4), "0.5");
}

// A pool without an index (no category of it priced) holding most of the FIFO: the
// all-pools index is the mean over the pool that has one, by either mean, never its index
// sums over every pool's dollars (15 by the harmonic mean, 0.15 by the arithmetic one);
// the notes name the pool left out, and that such a run saves nothing and books none of its
// LIFO figures. Its own index stays 0 at the factor, never 1 - F.
TEST_F(Report23STest, ZeroIndexPoolIsLeftOutOfTheAllPoolsIndexAndNamedInTheNotes) {
  for (const Integer harmonic : {0, 1}) {
    SCOPED_TRACE(harmonic);
    Pools(2);
    g.HarmonicMean() = harmonic;
    g.PoolFifoTotal(1) = 900;
    g.PoolIpicIndex(2, 1) = 0;
    g.PoolIpicIndex(2, 2) = 1.5f;
    BuildReport23S();
    EXPECT_EQ(T()(8, 5), "");
    EXPECT_EQ(T()(10, 3), "1000");  // the FIFO total stays every pool's
    EXPECT_NEAR(ParseNumber(T()(10, 4)), 1.5, 1e-6);
    EXPECT_NEAR(ParseNumber(T()(10, 5)), 1.4, 1e-6);
    EXPECT_EQ(T()(14, 1), "Pool 1 ($900) left out of the all-pools index: no category of it has an index. Nothing of "
                          "this run is saved, and its LIFO figures are not booked.");
  }
  // Two pools without an index, one with: the note lists both.
  Pools(3);
  g.PoolIpicIndex(2, 1) = 0;
  g.PoolIpicIndex(2, 3) = 0;
  BuildReport23S();
  EXPECT_EQ(T()(11, 4), "1");
  EXPECT_EQ(T()(15, 1), "Pools 1 ($100), 3 ($100) left out of the all-pools index: no category of them has an index. "
                        "Nothing of this run is saved, and its LIFO figures are not booked.");
}

// A company pool without layer history that the sheet gives no line (FIFO 0, no index of
// the run): Report 23S shows it with no dollars and no index, and it hands over the index its
// inputs are taken at when read back (1, the inflator's too), not a 0 that reads as a
// missing index.
TEST_F(Report23STest, PoolWithNothingToValueHandsOverTheIndexItIsTakenAt) {
  Pools(2);
  g.LayerPricingMethod = 5;
  g.SheetHasPoolColumn = 1;
  g.PoolInRun(2) = 0;
  g.PoolFifoTotal(2) = 0;
  g.PoolIpicIndex(2, 2) = 0;
  g.InputCurrentIndex(2) = 0;
  g.InputLayerPricingIndex(2) = 0;
  BuildReport23S();
  EXPECT_EQ(T()(9, 1), "2");
  EXPECT_EQ(T()(9, 3), "0");
  EXPECT_EQ(T()(9, 4), "");
  EXPECT_EQ(T()(9, 5), "");
  EXPECT_EQ(g.InputFifo(2), 0);
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(2), CurrentIndexAsGiven(0, 0));
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(2), 1);
  EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(2), LayerPricingIndexAsGiven(0));
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), 1);
}

TEST_F(Report23STest, Layouts1And2BandAndPoolRows) {
  for (Integer layout : {1, 2}) {
    SCOPED_TRACE(layout);
    Pools(1, layout);
    g.IndexYear = 2019;
    g.PriorIndexYear = 2018;
    g.PoolIpicIndex(2, 1) = 1.1f;
    g.PoolCostComplement(1, 1) = 0.6f;
    g.PoolCostComplement(1, 2) = 0;  // no positive CC2: the adjusted index is 0
    const Integer s = layout == 2 ? 1 : 0;
    BuildReport23S();
    EXPECT_EQ(g.ErrorFlag, 0);
    EXPECT_EQ(T()(6, 5), " RETAIL");
    EXPECT_EQ(T()(6, 7), "2019");
    EXPECT_EQ(T()(6, 8), "2018");
    EXPECT_EQ(T()(7, 1), String(20, '-') + "POOL" + String(20, '-'));
    EXPECT_EQ(T()(8, 1), "NO.");
    EXPECT_EQ(T()(8, s + 6), " AT 80%");
    EXPECT_EQ(T()(9, 1), "1");
    EXPECT_EQ(T()(9, 4), "60.000002");  // the Single cost complement times the dollars
    EXPECT_EQ(T()(9, s + 5), "1.1");
    EXPECT_EQ(T()(9, s + 6), "1.08");
    EXPECT_EQ(T()(9, s + 7), "0.6");
    EXPECT_EQ(T()(9, s + 9), "");
    EXPECT_EQ(T()(9, s + 10), "0.");
    EXPECT_EQ(T()(9, s + 11), "0.");
    EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), 0);
    if (layout == 2) {
      EXPECT_EQ(T()(8, 5), "   COST $s");
    }
    EXPECT_EQ(T()(10, 3), "100");
  }
}

TEST_F(Report23STest, TieCheck) {
  struct Case {
    Double grand;
    Double fifo;
    String prompt;  // "" no box
  } cases[] = {
      {0, 100, ""},
      {101.5, 100, ""},
      {101.51, 100, "The Report 23S FIFO $s grand total of $100 does not tie to the Excel input file total of $102 which is a difference of $2"},
      {5, 0, "The Report 23S FIFO $s grand total of $ does not tie to the Excel input file total of $5 which is a difference of $5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grand);
    host_.boxes.clear();
    host_.beeps = 0;
    Pools(1);
    g.PoolFifoTotal(1) = c.fifo;
    g.SheetPoolUsed(1) = 1;
    g.InputGrandTotal = c.grand;
    BuildReport23S();
    if (c.prompt.empty()) {
      EXPECT_TRUE(host_.boxes.empty());
      EXPECT_EQ(host_.beeps, 0);
    } else {
      ASSERT_EQ(host_.boxes.size(), 1u);
      EXPECT_EQ(host_.boxes[0].prompt, c.prompt);
      EXPECT_EQ(host_.boxes[0].title, "IMBALANCE IN TARNWICK REPORT 23S");
      EXPECT_EQ(host_.beeps, 1);
    }
  }
}

TEST_F(Report23STest, NonLifoPoolsLeftOutOfTheLifoTotal) {
  Pools(2);
  g.PoolName(2) = "~FIFO";
  g.PoolFifoTotal(2) = 50;
  BuildReport23S();
  EXPECT_EQ(T()(10, 3), "150");
  EXPECT_EQ(T()(11, 2), "  LIFO pools total");
  EXPECT_EQ(T()(11, 3), "100");
}

TEST_F(Report23STest, SkippedLastPoolLeavesNoNumberOnTheAllPoolsLine) {
  Pools(2);
  g.PoolFifoTotal(2) = 0;  // no dollars, not on the sheet: gives up its row
  g.PoolIpicIndex(2, 2) = 1.3f;
  BuildReport23S();
  EXPECT_EQ(T()(9, 1), "");
  EXPECT_EQ(T()(9, 2), "");
  EXPECT_EQ(T()(9, 3), "100");
}

TEST_F(Report23STest, TableGrowsPastItsSizedRows) {
  Pools(80);
  BuildReport23S();
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_EQ(T()(87, 1), "80");
  EXPECT_EQ(T()(88, 3), "8000");
}

TEST_F(Report23STest, OptionFourteenDividesByAThousand) {
  Pools(1);
  g.UnroundedForIpic() = 1;
  g.PoolFifoTotal(1) = 1234567.891;
  BuildReport23S();
  EXPECT_EQ(T()(8, 3), "1234.568");
  EXPECT_EQ(T()(9, 3), "1234.568");
  EXPECT_DOUBLE_EQ(g.InputFifo(1), 1234.568);
}

TEST_F(Report23STest, RetailCostDollarsGiveTheCostComplements) {
  Pools(1);
  g.RetailOrCost = 1;
  g.SecondDollarColumn = 1;
  g.PoolFifoTotal(1) = 1000;
  g.PoolSecondFifoTotal(1) = 600;
  BuildReport23S();
  EXPECT_DOUBLE_EQ(g.InputFifoCostComplement(1), 0.6);
  EXPECT_DOUBLE_EQ(g.InputLifoCostComplement(1), 0.6);
}

TEST_F(Report23STest, DualIndexLayerPricingInput) {
  Pools(2);
  g.LayerPricingMethod = 5;
  g.InflatorPoolIpicIndex(2, 1) = 1.0523f;
  g.InflatorPoolIpicIndex(2, 2) = 0;
  BuildReport23S();
  EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(1), 1.04184);
  EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(2), 0);  // never 1 - F
  EXPECT_EQ(g.Report23SITable(8, 5), "1.04184");
  EXPECT_EQ(g.Report23SITable(9, 5), "1.");  // no inflator index: the deflator's cell
}

TEST_F(Report23STest, InflationNotes) {
  struct Case {
    Integer ppi;
    String type;
    Integer costComps;
    String note;
  } cases[] = {
      {0, "", 0, "Inflation rates are DEC 2019 CPI indexes divided by DEC 2018 indexes as shown on Report 24"},
      {1, "Final", 0, "Inflation rates are DEC 2019 PPI Final indexes divided by DEC 2018 Final indexes as shown on Report 24"},
      {1, "final", 1, "Inflation rates are DEC 2019 PPI Prelim indexes divided by DEC 2018 Prelim indexes & adjusted by Cost Comp.s as shown on Report 24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Pools(1);
    g.CpiInUse = c.ppi == 0 ? 1 : 0;
    g.PpiInUse = c.ppi;
    g.CurrentYearIndexType() = c.type;
    g.PriorYearIndexType() = c.type;
    g.CostComplementsRequired() = c.costComps;
    g.IndexMonth() = "DECEMBER";
    g.PriorYearIndexMonth() = "DECEMBER";
    g.IndexYear = 2019;
    g.PriorIndexYear = 2018;
    BuildReport23S();
    EXPECT_EQ(T()(11, 1), c.note);
    EXPECT_EQ(g.InflationRatesNote, c.ppi == 0 ? "DEC 2019 and DEC 2018 CPI" : "DEC 2019 and DEC 2018 PPI");
  }
}

TEST_F(Report23STest, SubstituteNotesOneOrMany) {
  for (Integer n : {1, 2}) {
    Pools(1);
    g.IncludePpiMissingIndexes() = 1;
    g.SubstituteCode.ReDim(1, 3);
    for (Integer i = 1; i <= n; ++i) g.SubstituteCode(i) = "X";
    BuildReport23S();
    EXPECT_EQ(T()(13, 1), n == 1 ? "There were missing indexes for one category. Indexes used were those for the next less detailed category."
                                 : "There were missing indexes for 2 categories. Indexes used were those for the next less detailed category.");
  }
}

TEST_F(Report23STest, Report25AllManualGivesOnlyTheReassignLines) {
  Pools(1);
  g.Report25RowCount = 2;
  g.ManualReassignment.ReDim(1, 2);
  g.ReplacementCategoryCode.ReDim(1, 2);
  g.ManualReassignment(1) = 1;
  g.ManualReassignment(2) = 1;
  BuildReport23S();
  // the last note is the data-file row 12
  EXPECT_EQ(T()(13, 1), "");
  EXPECT_EQ(T()(14, 1),
            "FIFO balances are assigned to PPI categories that have since been discontinued and will need to be reassigned for future");
  EXPECT_EQ(T()(15, 1), "periods. See Report 25 for details.");
}

TEST_F(Report23STest, WeightsNoteWithoutReport25RowsKeepsTheCompanyName) {
  Pools(1);
  g.BlsWeightsYear() = 2022;
  g.SubstituteBlsWeightsYear() = 2021;
  BuildReport23S();
  EXPECT_EQ(T()(1, 1), "ACME");
  EXPECT_EQ(T()(13, 1), "No BLS Weights data present for 2022 so Weights for 2021 were used.");
}

TEST_F(Report23STest, DualTwinTakesTheCellsItLacksAndBothGetTheirTitles) {
  Pools(2);
  g.LayerPricingMethod = 5;
  g.PrintDataPath = 1;
  g.LastIpicDataFile() = "C:\\DATA\\IPIC.XLS";
  g.IpicDataSheetName() = "Sheet1";
  g.InflatorPoolIpicIndex(2, 1) = 1.5f;
  BuildReport23S();
  const IpicReportTable& ti = g.Report23SITable;
  EXPECT_EQ(T()(2, 1), "SUMMARY OF IPIC LIFO DEFLATOR INDEX CALCULATIONS BY POOL SUMMARY REPORT 23S");
  EXPECT_EQ(ti(2, 1), "SUMMARY OF IPIC LIFO INFLATOR INDEX CALCULATIONS BY POOL  SUMMARY REPORT 23S-I");
  EXPECT_EQ(ti(1, 1), "ACME");
  EXPECT_EQ(ti(8, 5), "1.4");    // its own index
  EXPECT_EQ(ti(9, 5), "1.");     // pool 2 has no inflator index: the deflator's cell
  EXPECT_EQ(ti(9, 2), "NAME2");
  EXPECT_EQ(T()(13, 1), "IPIC data file used for calculations:C:\\DATA\\IPIC.XLS-Sheet1");
  EXPECT_EQ(ti(13, 1), T()(13, 1));
}

// A run on a month other than the company's: the temporary month's mark stands on a line of
// its own under the inflation-rates note (run on after the note it would reach past the
// report's last column), on the inflator sheet as on the deflator sheet, and the notes after
// it follow on both sheets in the same rows.
TEST_F(Report23STest, TemporaryMonthMarkStandsOnALineOfItsOwn) {
  const String mark = " <<<<<<<<<<<Temporary Index month used for pro forma calculation >>>>>>>>>>>";
  for (const bool temporary : {false, true}) {
    SCOPED_TRACE(temporary ? "temporary month" : "the company's month");
    Pools(1);
    g.LayerPricingMethod = 5;
    g.CpiInUse = 1;
    g.IndexMonth() = temporary ? "OCT" : "JANUARY";
    g.PriorYearIndexMonth() = "JANUARY";
    g.SavedIndexMonth = "JANUARY";
    g.SavedPriorIndexMonth = "JANUARY";
    g.InflatorIndexMonth() = g.IndexMonth();
    g.InflatorPriorYearIndexMonth() = "JANUARY";
    g.IndexYear = g.InflatorIndexYear = 2017;
    g.PriorIndexYear = g.InflatorPriorIndexYear = 2017;
    g.RunFlags(12) = temporary ? 1 : 0;
    g.PrintDataPath = 1;
    g.LastIpicDataFile() = "C:\\DATA\\IPIC.XLS";
    BuildReport23S();
    const IpicReportTable& ti = g.Report23SITable;
    const Integer after = temporary ? 12 : 11;  // the inflation-rates note's line, or the mark's
    for (const IpicReportTable* table : {&T(), &ti}) {
      SCOPED_TRACE(table == &ti ? "23S-I" : "23S");
      const IpicReportTable& sheet = *table;
      EXPECT_EQ(sheet(11, 1).find("Temporary"), String::npos) << sheet(11, 1);
      EXPECT_EQ(sheet(11, 1).rfind("Inflation rates are ", 0), 0u) << sheet(11, 1);
      EXPECT_EQ(sheet(12, 1), temporary ? mark : String("IPIC data file used for calculations:C:\\DATA\\IPIC.XLS"));
      if (temporary) {
        EXPECT_EQ(sheet(13, 1), "This is not this company's index month(Appropriate month).");
      }
      EXPECT_EQ(sheet(after + (temporary ? 2 : 1), 1), "IPIC data file used for calculations:C:\\DATA\\IPIC.XLS");
      Integer marks = 0;
      for (long r = 1; r <= sheet.UBound(1); ++r) marks += sheet(r, 1).find("Temporary") != String::npos ? 1 : 0;
      EXPECT_EQ(marks, temporary ? 1 : 0);
    }
  }
}

// The data file line names the workbook the run read: a name the settings store without a
// folder (a workbook of the company folder) with the company folder, any other as stored.
TEST_F(Report23STest, DataFileLineNamesTheWorkbookWithItsFolder) {
  const String folder = g.DiskDriveDefault;
  ASSERT_FALSE(folder.empty());
  struct Case {
    String stored, shown;
  };
  const Case cases[] = {{"IPICDataInput2017.xlsx", NormalizeSeparators(JoinPath(folder, "IPICDataInput2017.xlsx"))},
                        {"C:\\DATA\\IPIC.XLS", "C:\\DATA\\IPIC.XLS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Pools(1);
    g.PrintDataPath = 1;
    g.LastIpicDataFile() = c.stored;
    BuildReport23S();
    EXPECT_EQ(T()(12, 1), "IPIC data file used for calculations:" + c.shown);
    EXPECT_EQ(IpicDataFileShown(), c.shown);
    EXPECT_EQ(g.LastIpicDataFile(), c.stored);  // the stored name as it was
  }
}

TEST_F(Report23STest, WithoutAnInputsFileTheInputsComeFromTheHistory) {
  Pools(2);
  g.RetailOrCost = 1;
  g.SecondDollarColumn = 1;
  g.PoolInRun(1) = 0;  // pool 1 keeps what its history gives
  g.PoolFifoTotal(2) = 1000;
  g.PoolSecondFifoTotal(2) = 600;
  g.PeriodsClosed = 1;
  g.ResizePeriodHistoryArrays(1);
  for (Integer p = 1; p <= 2; ++p) {
    g.PoolBasePeriod(p) = 1;
    g.CurrentPool = p;
    g.CurrentYearCost(1) = p == 1 ? 500 : 0;
    g.CurrentYearIndex(1) = 1.05f;
    g.CumulativeIndex(1) = 1.05f;
    g.LifoCostComplement(1) = p == 1 ? 0.7f : 1.0f;
    g.CostFifoInventory(1) = p == 1 ? 400 : 0;
    ASSERT_TRUE(WriteLayerHistory().ok);
  }
  BuildReport23S();
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_DOUBLE_EQ(g.InputFifo(1), 500);
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), 1.05);  // through its text, not 1.0499999523
  EXPECT_DOUBLE_EQ(g.InputLifoCostComplement(1), 0.7);
  EXPECT_DOUBLE_EQ(g.InputFifoCostComplement(1), 0.8);
  // pool 2: handed over; its last LIFO cost complement of exactly 1 stays 1
  EXPECT_DOUBLE_EQ(g.InputFifo(2), 1000);
  EXPECT_DOUBLE_EQ(g.InputFifoCostComplement(2), 0.6);
  EXPECT_DOUBLE_EQ(g.InputLifoCostComplement(2), 1);
}

TEST_F(Report23STest, FailingNotesStillSaveTheHandedOverInputs) {
  Pools(1);
  g.Report25RowCount = 3;  // ManualReassignment never sized: the notes step fails
  g.LastIpicDataFile() = "C:\\DATA.V2\\IPICDATA";
  g.IpicPeriod = 1;
  BuildReport23S();
  EXPECT_EQ(g.ErrorFlag, 1);
  EXPECT_FALSE(std::filesystem::exists(root_ / "data/ACME/IPICDATA.prn"));  // the builder writes nothing
  EXPECT_TRUE(SaveLifoInputs());
  EXPECT_TRUE(std::filesystem::exists(root_ / "data/ACME/IPICDATA.prn"));
  EXPECT_EQ(g.DataModified, 1);
}

TEST_F(Report23STest, HundredFiftyPoolsWithoutIndexesAndOddNames) {
  Pools(150);
  for (Integer p = 1; p <= 150; ++p) {
    g.PoolIpicIndex(2, p) = 0;
    g.IpicPoolName(p) = p % 2 == 0 ? String() : String(10000, 'N');
  }
  BuildReport23S();
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_EQ(T()(157, 1), "150");
  EXPECT_EQ(T()(157, 4), "");  // a pool without an index shows none
  EXPECT_EQ(T()(157, 5), "");
  EXPECT_EQ(T()(158, 3), "15000");
  EXPECT_EQ(T()(158, 4), "");  // no pool has an index: no all-pools index
  // nothing is handed over, and the run has nothing to save
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(150), 0);
  EXPECT_DOUBLE_EQ(g.InputFifo(150), 0);
  g.IpicPeriod = g.PeriodsClosed + 1;
  g.LastIpicDataFile() = "C:\\DATA\\IPIC2019.XLS";
  EXPECT_FALSE(LifoInputsToSave());
}

TEST_F(Report23STest, NextPeriodSavesTheInputsFileNamedAfterTheDataFile) {
  Pools(1);
  g.PeriodsClosed = 0;
  g.LastIpicDataFile() = "C:\\DATA\\IPIC2019.XLS";
  g.IpicPeriod = 2;  // not the next period: nothing on disk
  BuildReport23S();
  EXPECT_TRUE(SaveLifoInputs());
  EXPECT_FALSE(std::filesystem::exists(root_ / "data/ACME/IPIC2019.prn"));
  EXPECT_EQ(g.DataModified, 0);
  g.IpicPeriod = 1;
  BuildReport23S();
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_FALSE(std::filesystem::exists(root_ / "data/ACME/IPIC2019.prn"));  // the builder writes nothing
  EXPECT_TRUE(SaveLifoInputs());
  EXPECT_TRUE(std::filesystem::exists(root_ / "data/ACME/IPIC2019.prn"));
  EXPECT_EQ(g.CurrentInputsFile, "IPIC2019.prn");  // a file of the company folder, by its name
  EXPECT_EQ(g.DataModified, 1);
  // the file reads back as the inputs of the run
  g.InputFifo(1) = 0;
  EXPECT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_DOUBLE_EQ(g.InputFifo(1), 100);
}

// Automatic pooling formed five pools for a company of three: every formed pool is handed
// over to the LIFO inputs and written to the inputs file, while the company setup keeps
// its three pools until the pooling is saved.
TEST_F(Report23STest, PoolsFormedBeyondTheCompanysCountAreHandedOver) {
  Pools(5);
  g.PoolCount = 3;
  g.PoolName(4).clear();  // the company has no pools 4 and 5 yet
  g.PoolName(5).clear();
  g.AutoPoolNumbers() = 1;
  g.PeriodsClosed = 0;
  for (Integer p = 1; p <= 5; ++p) {
    g.PoolFifoTotal(p) = 1000 * p;
    g.PoolIpicIndex(2, p) = 1.05f;
  }
  g.LastIpicDataFile() = "C:\\DATA\\IPIC2019.XLS";
  g.IpicPeriod = 1;
  BuildReport23S();
  EXPECT_EQ(g.ErrorFlag, 0);
  ASSERT_TRUE(SaveLifoInputs());
  EXPECT_TRUE(host_.boxes.empty());
  EXPECT_EQ(g.PoolCount, 3);
  for (Integer p = 1; p <= 5; ++p) {
    EXPECT_DOUBLE_EQ(g.InputFifo(p), 1000 * p) << p;
    EXPECT_DOUBLE_EQ(g.InputCurrentIndex(p), 1.04) << p;
  }
  // The inputs file holds every formed pool, for the company the saved pooling makes.
  for (Integer p = 1; p <= 5; ++p) g.InputFifo(p) = 0;
  g.PoolCount = 5;
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  for (Integer p = 1; p <= 5; ++p) EXPECT_DOUBLE_EQ(g.InputFifo(p), 1000 * p) << p;
}

// A pool of the run with no place among the company's pools is named, never dropped
// without a word.
TEST_F(Report23STest, PoolWithoutAPlaceInTheCompanyIsNamed) {
  Pools(3);
  g.PoolCount = 2;
  g.PoolFifoTotal(3) = 1234.4;
  BuildReport23S();
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].title, "IPIC POOLS NOT HANDED OVER");
  EXPECT_NE(host_.boxes[0].prompt.find("Pool 3 NAME3: FIFO $1,234"), String::npos) << host_.boxes[0].prompt;
  EXPECT_DOUBLE_EQ(g.InputFifo(2), 100);
  EXPECT_DOUBLE_EQ(g.InputFifo(3), 0);
}

TEST_F(Report23STest, FailedHandOverWritesNothingAndIsRecorded) {
  Pools(2);
  g.ResizePoolInputArrays(1);  // the inputs stop short of pool 2
  g.PoolCount = 2;
  g.LastIpicDataFile() = "C:\\DATA\\IPIC2019.XLS";
  g.IpicPeriod = 1;
  BuildReport23S();
  EXPECT_EQ(g.ErrorFlag, 1);
  EXPECT_FALSE(LifoInputsToSave());
  EXPECT_TRUE(SaveLifoInputs());
  ASSERT_FALSE(g.IpicRunErrors.empty());
  EXPECT_EQ(g.IpicRunErrors.back().procedure, "BuildReport23S");
  EXPECT_FALSE(std::filesystem::exists(root_ / "data/ACME/IPIC2019.prn"));
}

// The index a pool hands over, at the inflation factor, against the range the LIFO inputs
// take: above 0 (0 only for a pool without dollars, which it liquidates) and at most 10,
// never negative. A factor the regulations do not use may still give an index in range
// (200 with 1.017048): the run refuses such a factor before it starts.
TEST_F(Report23STest, HandedOverIndexesOutsideTheRangeAreNamedWithTheirIpicIndex) {
  struct Case {
    Single factor;
    const char* factorText;
    Single index;
    Double fifo;
    String problem;  // "" taken
  };
  const Case cases[] = {
      {1.0f, "100%", 1.017048f, 100, ""},
      {0.8f, "80%", 0.990985f, 100, ""},
      {1.0f, "100%", 10.0f, 100, ""},
      {1.0f, "100%", 0, 0, ""},  // no dollars: the 0 of no index, a liquidation
      {200.0f, "20000%", 1.017048f, 100, ""},
      {200.0f, "20000%", 0.990985f, 100,
       "\n\rPool 1 (NAME1): the current index -0.803005 is no index from 0 to 10 (it is negative); its IPIC index is "
       "0.990985 at an inflation factor of 20000%."},
      {1000.0f, "100000%", 1.017048f, 100,
       "\n\rPool 1 (NAME1): the current index 18.048 is no index from 0 to 10; its IPIC index is 1.017048 at an "
       "inflation factor of 100000%."},
      {1.0f, "100%", 14.22f, 100,
       "\n\rPool 1 (NAME1): the current index 14.22 is no index from 0 to 10; its IPIC index is 14.22 at an inflation "
       "factor of 100%."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.factorText) + " " + std::to_string(c.index));
    Pools(1);
    g.InflationFactor = c.factor;
    g.InflationFactorText = c.factorText;
    g.PoolIpicIndex(2, 1) = c.index;
    g.PoolFifoTotal(1) = c.fifo;
    BuildReport23S();
    EXPECT_EQ(HandOverRangeProblems(), c.problem);
  }
}

}  // namespace
}  // namespace tw
