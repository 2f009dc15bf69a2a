// The run's frame: the phases in order with the meter, the early ends, the error handler
// and the settings an early end puts back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver_test_support.h"
#include "platform/basic/dialog_script.h"
#include "ipic/driver/ipic_run_internal.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "platform/basic/error.h"

namespace tw {
namespace {

using test_support::IpicDriverTest;

// Runs the whole calculation over stored BLS files copied into the test's own folder, then checks
// the status, the meter, the messages and the settings left in g. The copies can be removed or
// replaced without touching the stored ones.
class RunFrame : public IpicDriverTest {
 protected:
  void SetUp() override {
    IpicDriverTest::SetUp();
    CopyRealBlsFiles({"catname.cpi", "blswts.cpi", "indx2016.cpi", "indx2015.cpi"});
    // New CPI series: food in pool 1, household furnishings in pool 2.
    g.CategoryPoolNumber(0, 1) = 1;
    // The first subscript is the series, 0 being the new CPI one, and the second the category
    // group. SEFA01 so goes to pool 1 and SEHJ01 to pool 2.
    g.CategoryPoolNumber(0, 3) = 2;
    SetSheet({{"SEFA01", "1000"}, {"SEHJ01", "$500"}});
  }
};

// Dollars left without an index do not end the run. It warns twice, reaches 100 on the meter and
// still counts the 500 in pool 2's total.
TEST_F(RunFrame, CompletedRunMovesTheMeterThroughEveryPhaseAndKeepsTheYear) {
  RunIpicCalculation();
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  EXPECT_EQ(g.IpicYear, 2016);
  // SEHJ01 has no index in the files: pool 2 has no index and its dollars are left out, and
  // the run says so.
  ASSERT_EQ(host_.Titles(), (std::vector<std::string>{"NO IPIC INDEX", "IPIC CATEGORIES LEFT OUT"}));
  // A search from position 0 that returns 0 means the prompt begins with this text.
  EXPECT_EQ(host_.messages[0].prompt.rfind("Pool(s) 2 of this run have no IPIC index", 0), 0u);
  EXPECT_NE(host_.messages[1].prompt.find("Pool 2, SEHJ01: 500.00 (100.00% of the pool's FIFO $s), no index"),
            String::npos);
  // The exact sequence is pinned, including the two steps that both report 75, so adding, dropping
  // or moving a phase shows up here.
  EXPECT_EQ(host_.meter, (std::vector<Integer>{5, 10, 15, 20, 25, 30, 33, 35, 40, 45, 50, 55, 60, 65, 70, 75, 75, 80,
                                              85, 90, 95, 100}));
  EXPECT_EQ(g.PoolFifoTotal(1), 1000);
  EXPECT_EQ(g.PoolFifoTotal(2), 500);
  EXPECT_EQ(g.IndexKindLabel, "CPI");
  EXPECT_TRUE(host_.screens.empty());
  EXPECT_EQ(OpenIpicReferenceFileCount(), 0);
}

// Whatever the run does to the cost complement settings while it computes, both must read 1 again
// once it has completed.
TEST_F(RunFrame, CostComplementsAppliedAfterTheIndexAreOnAgainAfterTheRun) {
  g.CostComplementsRequired() = 1;
  g.PoolCostCompsAfterIndex() = 1;
  g.ResizePoolCostComplement(g.PoolCount);
  RunIpicCalculation();
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  EXPECT_EQ(g.IpicYear, 2016);
  EXPECT_EQ(g.CostCompsApplied, 1);
  EXPECT_EQ(g.CostComplementsRequired(), 1);
}

// The same two lines are sent to pools 150 and 120 instead of 1 and 2, so a table sized for fewer
// pools would fail. The totals and warnings must match those of the small company apart from the
// pool numbers.
TEST_F(RunFrame, CompanyOfOneHundredFiftyPools) {
  g.PoolCount = 150;
  for (Integer p = 1; p <= 150; ++p) g.PoolName(p) = "POOL " + std::to_string(p);
  // The input arrays are grown to the new pool count before the run, which puts dollars into pool
  // 150.
  g.ResizePoolInputArrays(150);
  g.CategoryPoolNumber(0, 1) = 150;
  g.CategoryPoolNumber(0, 3) = 120;
  RunIpicCalculation();
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  EXPECT_EQ(g.IpicYear, 2016);
  ASSERT_EQ(host_.Titles(), (std::vector<std::string>{"NO IPIC INDEX", "IPIC CATEGORIES LEFT OUT"}));
  EXPECT_EQ(host_.messages[0].prompt.rfind("Pool(s) 120 of this run have no IPIC index", 0), 0u);
  EXPECT_NE(host_.messages[1].prompt.find("Pool 120, SEHJ01: 500.00"), String::npos);
  EXPECT_EQ(g.IpicPoolCount, 150);
  EXPECT_EQ(g.PoolFifoTotal(150), 1000);
  EXPECT_EQ(g.PoolFifoTotal(120), 500);
  EXPECT_EQ(g.PoolCount, 150);
}

// The 2017 file ends in October, so answer "1" replaces both index months early in the run. The
// run then stops over a missing pool number, and both months must be DECEMBER again, just as if it
// had completed.
TEST_F(RunFrame, EarlyEndPutsBackTheMonthsTheRunReplaced) {
  CopyRealBlsFiles({"indx2017.cpi"});
  g.IpicYear = 2017;
  // SEHJ01 now has dollars but no pool, which leads to the offer of automatic pooling. Declining
  // it is what ends the run.
  g.CategoryPoolNumber(0, 3) = 0;  // household furnishings without a pool
  host_.boxAnswers = {"1"};        // the latest 12 months
  host_.answers = {vbNo};          // no automatic pooling
  RunIpicCalculation();
  EXPECT_EQ(g.IpicStatus, IpicRunPoolNumbersNeeded);
  EXPECT_EQ(g.IpicYear, 2017);  // the run's year outlives its early end
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].button2, "Use the latest 12 months ended OCT2017 indexes.");
  EXPECT_EQ(host_.Titles(), std::vector<std::string>{"MISSING POOL NUMBERS"});
  EXPECT_EQ(g.IndexMonth(), "DECEMBER");
  EXPECT_EQ(g.PriorYearIndexMonth(), "DECEMBER");
  EXPECT_EQ(g.PoolCount, 2);
}

// The check for the inflator's months comes at the first meter step, before any table is sized. An
// upper bound one below the lower bound is how an empty table shows.
TEST_F(RunFrame, DualIndexRunWithoutInflatorMonthsStopsAtTheStart) {
  g.LayerPricingMethod = 5;
  RunIpicCalculation();
  EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
  EXPECT_EQ(host_.meter, std::vector<Integer>{5});
  EXPECT_EQ(host_.Titles(), std::vector<std::string>{"INFLATOR INDEX MONTHS NOT SPECIFIED!"});
  EXPECT_EQ(host_.screens, (std::vector<std::string>{"close data", "menu"}));
  EXPECT_EQ(g.CategoryCode.UBound(), g.CategoryCode.LBound() - 1);  // no table filled
}

TEST_F(RunFrame, MissingCategoryListEndsTheRunWithItsStatus) {
  std::filesystem::remove(root_ / "prog/bls/catname.cpi");
  // The missing file message is expected through this script and not through host_.messages, so
  // the script has to exist before the run starts.
  DialogScript script;
  script.ExpectMsgBox("MISSING Tarnwick IPIC FILE", TextMatch::Contains("catname.cpi"), vbOK);
  RunIpicCalculation();
  EXPECT_EQ(g.IpicStatus, IpicRunReferenceFileMissing);
  // The meter stops at 20, the phase in which the category list is read.
  EXPECT_EQ(host_.meter, (std::vector<Integer>{5, 10, 15, 20}));
}

// The weights are read later than the category list: this run gets as far as 45 before it stops,
// against 20 for a missing list.
TEST_F(RunFrame, MissingWeightsFileEndsTheRunAtOnce) {
  std::filesystem::remove(root_ / "prog/bls/blswts.cpi");
  DialogScript script;
  script.ExpectMsgBox("MISSING Tarnwick IPIC FILE", TextMatch::Contains("blswts.cpi"), vbOK);
  RunIpicCalculation();
  EXPECT_EQ(g.IpicStatus, IpicRunReferenceFileMissing);
  EXPECT_EQ(host_.meter.back(), 45);
}

// An error raised inside a step must come back as an abandoned run with the error flag set, one
// message and the data closed. The cost complement setting, which the run changes for itself, must
// be 1 again.
TEST_F(RunFrame, RuntimeErrorEndsTheRunNotTheProgram) {
  g.CostComplementsRequired() = 1;
  g.PoolCostCompsAfterIndex() = 1;
  IpicRunContext run;
  // The return type is spelled out because the body just raises an error and returns nothing from
  // which bool could be deduced.
  run.LoadIndexes = [](IpicRunContext&) -> bool { RaiseError(kErrSubscript); };
  RunIpicCalculation(run);
  EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
  EXPECT_EQ(g.ErrorFlag, 1);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_NE(host_.messages[0].prompt.find("Subscript out of range An Error has occurred.  Please write down"),
            String::npos);
  EXPECT_NE(host_.messages[0].prompt.find("call Tarnwick at 1-800-555-0199 to report the problem."), String::npos);
  EXPECT_EQ(host_.screens, std::vector<std::string>{"close data"});
  EXPECT_EQ(g.CostComplementsRequired(), 1);  // the run's own change put back
}

// A BLS file the run reads found damaged (error 321), raised by the read or recorded by a
// step's read, ends the run under its own title, naming the file as its reader does, saying
// nothing was saved and what to do; it is not told as a fault of the program to report.
TEST_F(RunFrame, ADamagedBlsFileEndsTheRunNamingItNotAsTheProgramsFault) {
  // The bad value has a letter O where a digit belongs. The reader's sentence must open the
  // message unchanged, so it is kept here once for both ways of failing.
  const String said = "The file indx2016.ppi is damaged: line 3 holds \"1O5.2\" as the value for JAN2016, which is "
                      "not a number; it was not read.";
  // The first pass raises the error out of the step, and the second records it and lets the step
  // return. The user must be told the same in both.
  for (const bool recorded : {false, true}) {
    SCOPED_TRACE(recorded ? "recorded by a step" : "raised");
    host_.messages.clear();
    host_.screens.clear();
    g.IpicRunErrors.clear();
    IpicRunContext run;
    if (recorded) {
      run.LoadIndexes = [said](IpicRunContext& r) -> bool {
        // The number of recorded errors is taken before the new one is added, so that
        // NoRecordedFailure can tell this step's failure from earlier entries.
        const std::size_t before = g.IpicRunErrors.size();
        g.IpicRunErrors.push_back(IpicRunError{"ReadBlsWeights", 0, 101, kDamagedBlsFileError, said, "SAF"});
        return NoRecordedFailure(r, before);
      };
    } else {
      run.LoadIndexes = [said](IpicRunContext&) -> bool { RaiseError(kDamagedBlsFileError, said); };
    }
    RunIpicCalculation(run);
    EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].title, "BLS FILE NOT READ");
    EXPECT_EQ(host_.messages[0].prompt.rfind(said, 0), 0u) << host_.messages[0].prompt;
    EXPECT_NE(host_.messages[0].prompt.find("The calculation was not run; nothing was saved."), String::npos);
    EXPECT_EQ(host_.messages[0].prompt.find("report the problem"), String::npos) << host_.messages[0].prompt;
    if (!recorded) {
      EXPECT_EQ(host_.screens, std::vector<std::string>{"close data"});  // as any stop by an error
    }
  }
}

// The replaced step returns normally and just records an error, so the run has to notice the new
// entry by itself. It stops at 90, and the message gives the pool, the row and the code taken from
// that entry.
TEST_F(RunFrame, FailureRecordedByACategoryStepEndsTheRunNamingIt) {
  IpicRunContext run;
  run.BuildReport23 = [] { g.IpicRunErrors.push_back(IpicRunError{"BuildReport23", 2, 117, 9, "Subscript out of range", "SEFA01"}); };
  RunIpicCalculation(run);
  EXPECT_EQ(g.IpicStatus, IpicRunReferenceFileMissing);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].title, "IPIC CALCULATION NOT COMPLETE");
  // The step as the user knows it, never the program's own name of it.
  EXPECT_EQ(host_.messages[0].prompt.find("BuildReport23"), String::npos) << host_.messages[0].prompt;
  EXPECT_NE(host_.messages[0].prompt.find("stopped in Report 23 at pool 2, category row 117 (SEFA01): Subscript out of range"),
            String::npos);
  EXPECT_EQ(host_.meter.back(), 90);
}

TEST_F(RunFrame, ReportTwentyFourFailureIsToldOnceByItsBuilder) {
  IpicRunContext run;
  run.BuildReport24 = [] {
    g.IpicRunErrors.push_back(IpicRunError{"BuildReport24", 1, 0, 9, "Subscript out of range", ""});
    g.IpicStatus = -3;
  };
  RunIpicCalculation(run);
  EXPECT_EQ(g.IpicStatus, IpicRunReferenceFileMissing);
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(host_.meter.back(), 95);
}

// The status an earlier run left (a missing BLS file) does not end the next run.
TEST_F(RunFrame, EachRunStartsWithoutTheStatusOfTheRunBefore) {
  g.IpicStatus = IpicRunReferenceFileMissing;
  RunIpicCalculation();
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  EXPECT_EQ(host_.meter.back(), 100);
}

TEST_F(RunFrame, CompletedRunFillsTheDetailTables) {
  RunIpicCalculation();
  // The run must have completed before the tables are worth reading, so a failure here stops the
  // test.
  ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(g.IpicYear, 2016);
  bool report23 = false;
  bool report24 = false;
  // Each table's own bounds are used, both ends included, and a single cell with text is enough.
  // The test shows that the tables are filled, not what they contain.
  for (long r = 0; r <= g.Report23Table.UBound(1); ++r) {
    for (long c = 0; c <= g.Report23Table.UBound(2); ++c) report23 = report23 || !g.Report23Table(r, c).empty();
  }
  for (long r = 0; r <= g.Report24Table.UBound(1); ++r) {
    for (long c = 0; c <= g.Report24Table.UBound(2); ++c) report24 = report24 || !g.Report24Table(r, c).empty();
  }
  EXPECT_TRUE(report23);
  EXPECT_TRUE(report24);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The counterpart of the CPI frame for the PPI files. Series 2 of the pool table sends codes
// beginning with 01 to pool 1 and those beginning with 02 to pool 2.
class PpiRunFrame : public test_support::IpicDriverTest {
 protected:
  void SetUp() override {
    IpicDriverTest::SetUp();
    CopyRealBlsFiles({"catname.ppi", "blswts.ppi", "indx2016.ppi", "indx2015.ppi"});
    g.CategoryPoolNumber(2, 1) = 1;
    g.CategoryPoolNumber(2, 2) = 2;
    g.TenPercentPools(0) = 1;
    // Pool 1 gets 1000 and 500, which makes the 1500 checked later. Pool 2 gets 800 from 0214,
    // while 021130 carries a mark and no dollars.
    SetSheet({{"011102", "1000"}, {"011306", "$500"}, {"021130", "*"}, {"0214", "800"}});
  }
};

TEST_F(PpiRunFrame, CompletedPpiRunOverTheSampleFiles) {
  RunIpicCalculation();
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  EXPECT_EQ(g.IpicYear, 2016);
  // No message is expected. Turning each one into a failure prints its title and text, which a
  // bare count would not.
  for (const auto& m : host_.messages) ADD_FAILURE() << m.title << ": " << m.prompt;
  EXPECT_EQ(host_.meter, (std::vector<Integer>{5, 10, 15, 20, 25, 30, 33, 35, 40, 45, 50, 55, 60, 65, 70, 75, 75, 80,
                                              85, 90, 95, 100}));
  EXPECT_EQ(g.CodeWidth, 12);
  EXPECT_EQ(g.FirstCategoryRow, 1001);
  EXPECT_EQ(g.PoolFifoTotal(1), 1500);
  EXPECT_EQ(g.PoolFifoTotal(2), 800);
  EXPECT_EQ(g.IndexKindLabel, "PPI");
  // The sheet's codes are category rows of their pools.
  bool found = false;
  // The row of a code depends on which codes the list pass kept, so it is searched for instead of
  // being fixed. The found flag keeps the test from passing when the code has no row at all.
  for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
    if (g.CategoryCode(r) == "021130") {
      found = true;
      EXPECT_EQ(g.RowPresentInPool(2, r), -1);
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(OpenIpicReferenceFileCount(), 0);
}

// The heading here is COMMCODE without the four underscores, an eight character code column. The
// run refuses it at the second meter step, earlier than the step at 20 where a missing list is
// noticed.
TEST_F(PpiRunFrame, EightCharacterCategoryListEndsTheRun) {
  PutLines("catname.ppi", {"PPI LIST", "COMMCODE COMMODITY NAME", "01       Farm products"});
  DialogScript script;
  script.ExpectMsgBox("INCOMPATIBLE .PPI FILE FORMAT", TextMatch::Any(), vbOK);
  RunIpicCalculation();
  EXPECT_EQ(g.IpicStatus, IpicRunReferenceFileMissing);
  EXPECT_EQ(host_.meter, (std::vector<Integer>{5, 10}));
}

}  // namespace
}  // namespace tw
