// Around the calculation run of the IPIC data input screen: the data sheet recorded, the
// route by the run's status, the warnings after a run, the base-period layer, the pooling
// of the 5% test and the Report 26 exception.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "datainput_test_support.h"
#include "ipic/computations/automatic_pools.h"
#include "ipic/datainput/logic/after_run.h"
#include "core/files/ipic_info.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"

namespace tw {
namespace {

using testing_datainput::DataInputTest;

class AfterRunTest : public DataInputTest {};

TEST_F(AfterRunTest, DataSheetRecorded) {
  g.IpicDataSheetName() = "old";
  RecordDataSheet(1, 1, "Sheet1");
  EXPECT_EQ(g.IpicDataSheetName(), "");
  EXPECT_EQ(g.IpicDataSheetNumber(), 1);
  RecordDataSheet(3, 2, "Second");
  EXPECT_EQ(g.IpicDataSheetName(), "Second");
  EXPECT_EQ(g.IpicDataSheetNumber(), 2);
}

// Every route leaves the status at 0 and the run's year as it was.
TEST_F(AfterRunTest, RouteByStatus) {
  struct Case {
    Integer status;
    RunRoute route;
  };
  const std::vector<Case> cases = {{IpicRunAbandoned, RunRoute::IpicMenu},
                                   {IpicRunReferenceFileMissing, RunRoute::IpicMenu},
                                   {IpicRunPoolNumbersNeeded, RunRoute::PoolNumbers},
                                   {IpicRunSheetToCorrect, RunRoute::DataScreen},
                                   {IpicRunNoEarlyEnd, RunRoute::Reports}};
  for (const Case& c : cases) {
    std::vector<std::string> opened;
    const RunRouteOpeners openers{[&] { opened.push_back("menu"); }, [&] { opened.push_back("pools"); },
                                  [&] { opened.push_back("reports"); }};
    g.IpicYear = 2023;
    g.IpicStatus = c.status;
    EXPECT_EQ(RouteByRunStatus(openers), c.route) << c.status;
    EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    EXPECT_EQ(g.IpicYear, 2023);
    // Back on the data input screen, which stays as it is: nothing is opened.
    const std::vector<std::string> expect = c.route == RunRoute::IpicMenu      ? std::vector<std::string>{"menu"}
                                            : c.route == RunRoute::PoolNumbers ? std::vector<std::string>{"pools"}
                                            : c.route == RunRoute::Reports     ? std::vector<std::string>{"reports"}
                                                                               : std::vector<std::string>{};
    EXPECT_EQ(opened, expect) << c.status;
  }
}

TEST_F(AfterRunTest, RegsAndReassignmentWarnings) {
  for (Integer opt : {1, 2}) {
    g.RegsMethodWarning() = opt;
    g.SheetHasPoolColumn = 1;
    g.SecondDollarColumn = 2;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(opt == 1 ? "Warning!-Old Regs. Method used for New Regs. Period"
                                  : "Warning!-New Regs. Method used for Old Regs. Period",
                         TextMatch::Exactly("See notes at bottom of Report 23S"), vbOK);
    dialogs.ExpectMsgBox("REASSIGNMENT OF PPI CATEGORIES REQUIRED!",
                         TextMatch::Contains("Manual reassignment of categorie(s) are required for these on the Excel"),
                         vbOK);
    ShowRunWarnings(1);
    EXPECT_EQ(g.RegsMethodWarning(), 0);
    EXPECT_EQ(g.SheetHasPoolColumn, 0);
    EXPECT_EQ(g.SecondDollarColumn, 0);
  }
  ScriptedDialogs quiet;  // nothing to say
  ShowRunWarnings(0);
}

class CostComplementTest : public AfterRunTest {
 protected:
  // Pools whose last LIFO cost complement is `lifo` and FIFO cost complement `fifo`.
  void History(const std::vector<std::pair<Single, Double>>& pools) {
    std::vector<String> names;
    for (std::size_t i = 0; i < pools.size(); ++i) names.push_back("Pool " + std::to_string(i + 1));
    MakeHistoryCompany(names, 1);
    for (std::size_t i = 0; i < pools.size(); ++i) {
      g.CurrentPool = static_cast<Integer>(i + 1);
      ASSERT_TRUE(GetLapse().ok);
      g.CurrentYearCost(1) = 1000;
      g.LifoCostComplement(1) = pools[i].first;
      g.CostFifoInventory(1) = 1000 * pools[i].second;
      ASSERT_TRUE(WriteLayerHistory().ok);
    }
  }
};

TEST_F(CostComplementTest, CountedPools) {
  History({{0.6f, 0.65}, {0.6f, 0.65}, {1.0f, 0.65}, {0.65f, 0.65}});
  EXPECT_EQ(CountCostComplementChanges(), 2);
}

TEST_F(CostComplementTest, OnePoolIsWarnedToo) {
  History({{0.6f, 0.65}});
  g.SecondDollarColumn = 1;
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Entry of LIFO Cost Complements is required!",
                       TextMatch::Contains("entered either in Screen 3 or at the bottom of Excel FIFO input file."), vbOK);
  ShowRunWarnings(0);
}

class BaseLayerTest : public AfterRunTest {
 protected:
  void Company(bool retail) {
    g.CompanyName = "BASE CO";
    g.PoolCount = 4;
    for (long p = 1; p <= 4; ++p) {
      g.PoolName(p) = "Pool " + std::to_string(p);
      g.PoolBasePeriod(p) = p == 4 ? 2 : 1;
    }
    g.PeriodName(1) = "12/31/2022";
    g.PeriodName(2) = "12/31/2023";
    g.PeriodsClosed = 1;
    g.IpicPeriod = 1;
    g.RetailOrCost = retail ? RetailMethod : CostMethod;
    ASSERT_TRUE(WriteCompanySetup().ok);
    ASSERT_TRUE(ReadCompanySetup().ok);
    g.IpicPeriod = 1;
    g.InputFifo.ReDim(0, 4);
    g.InputFifoCostComplement.ReDim(0, 4);
    for (long p = 1; p <= 4; ++p) {
      g.InputFifo(p) = 100.0 * p;
      g.InputFifoCostComplement(p) = 0.5;
    }
  }
  int refreshes = 0;
  std::function<void()> refresh = [this] { ++refreshes; };
};

// Yes: period 1 of each pool based there holds its dollars; a pool based in period 2 gets nothing.
void ExpectBaseLayers(bool retail) {
  for (Integer p = 1; p <= 4; ++p) {
    g.CurrentPool = p;
    ASSERT_TRUE(GetLapse().ok);
    const Double dollars = p == 4 ? 0 : 100.0 * p;
    EXPECT_DOUBLE_EQ(g.CurrentYearCost(1), dollars) << p;
    EXPECT_DOUBLE_EQ(g.InventoryAtBase(1), dollars) << p;
    EXPECT_DOUBLE_EQ(g.LayerChange(1), dollars) << p;
    EXPECT_DOUBLE_EQ(g.LayerChangeAtCost(1), retail ? dollars * 0.5 : dollars) << p;
  }
}

TEST_F(BaseLayerTest, YesWritesPeriodOneOfThePoolsBasedThere) {
  Company(false);
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("CREATE BASE PERIOD LAYER FROM IPIC CALCULATION DOLLARS BY POOL?",
                       TextMatch::Contains("to create the 12/31/2022 base layer."), vbYes, vbYesNo + vbDefaultButton2);
  ASSERT_TRUE(CreateBaseLayerFromIpic(refresh));
  ExpectBaseLayers(false);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(BaseLayerTest, RetailLayerAtCostFromTheFifoCostComplement) {
  Company(true);
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("CREATE BASE PERIOD LAYER FROM IPIC CALCULATION DOLLARS BY POOL?", TextMatch::Any(), vbYes);
  ASSERT_TRUE(CreateBaseLayerFromIpic(refresh));
  ExpectBaseLayers(true);
}

TEST_F(BaseLayerTest, WhenNotAsked) {
  Company(false);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CREATE BASE PERIOD LAYER FROM IPIC CALCULATION DOLLARS BY POOL?", TextMatch::Any(), vbNo);
    EXPECT_FALSE(CreateBaseLayerFromIpic(refresh));
    EXPECT_FALSE(FileThere(InCompany("bhist.dat")));
  }
  ScriptedDialogs none;  // no question in any of these
  g.InputFifo(4) = 0;
  EXPECT_FALSE(CreateBaseLayerFromIpic(refresh));
  g.InputFifo(4) = 400;
  g.IpicPeriod = 2;
  EXPECT_FALSE(CreateBaseLayerFromIpic(refresh));
  g.IpicPeriod = 1;
  WriteText(InCompany("layerhistory.dat"), "");
  EXPECT_FALSE(CreateBaseLayerFromIpic(refresh));
  EXPECT_EQ(refreshes, 0);
}

TEST_F(AfterRunTest, SavePoolingInformation) {
  g.CompanyName = "POOLING CO";
  g.PoolCount = 2;
  g.PoolName(1) = "Old 1";
  g.PoolName(2) = "Old 2";
  g.PoolBasePeriod(1) = 1;
  ASSERT_TRUE(WriteCompanySetup().ok);
  g.AutoPoolNumbers() = 1;
  g.IpicPoolCount = 4;  // the pools the run formed
  g.IpicPoolName(1) = "Hardware";
  g.IpicPoolName(2) = " Paint ";
  g.IpicPoolName(4) = "Garden";
  g.IpicPoolName(5) = "Left from an earlier run";  // beyond the run's pools: not taken
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("SAVE POOLING INFORMATION?", TextMatch::Contains("Do you want to save these?"), vbYes);
  ASSERT_EQ(SaveAutomaticPooling(), AutomaticPoolsSave::Saved);
  EXPECT_EQ(g.AutoPoolNumbers(), 0);
  EXPECT_EQ(g.PoolCount, 4);
  EXPECT_EQ(g.PoolName(2), "Paint");
  EXPECT_EQ(g.PoolName(3), "");
  EXPECT_EQ(g.UnnamedPoolCount, 1);
  EXPECT_EQ(g.PoolBasePeriod(3), 0);  // a pool without a name gets no base period
  EXPECT_TRUE(FileThere(InCompany("ipicinfw.dat")));
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(g.PoolCount, 4);
  EXPECT_EQ(Trim(g.PoolName(4)), "Garden");
}

// A pool the pooling adds to a company with closed periods starts in the period under way,
// as a pool added in company setup does: the next close makes its inputs its base layer.
// The pools already there keep their base periods.
TEST_F(AfterRunTest, APoolThePoolingAddsStartsInThePeriodUnderWay) {
  MakeHistoryCompany({"Hardware", "Paint"}, 3);
  g.PoolBasePeriod(2) = 2;
  ASSERT_TRUE(WriteCompanySetup().ok);
  g.AutoPoolNumbers() = 1;
  g.IpicPoolCount = 4;  // the pools the run formed
  g.IpicPoolName(1) = "Hardware";
  g.IpicPoolName(2) = "Paint";
  g.IpicPoolName(4) = "Garden";
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("SAVE POOLING INFORMATION?", TextMatch::Contains("Do you want to save these?"), vbYes);
  ASSERT_EQ(SaveAutomaticPooling(), AutomaticPoolsSave::Saved);
  for (const bool reread : {false, true}) {
    SCOPED_TRACE(reread ? "read again" : "as saved");
    if (reread) {
      ASSERT_TRUE(ReadCompanySetup().ok);
    }
    EXPECT_EQ(g.PoolCount, 4);
    EXPECT_EQ(Trim(g.PoolName(4)), "Garden");
    EXPECT_EQ(g.PoolBasePeriod(4), 4);
    EXPECT_EQ(g.PoolBasePeriod(1), 1);
    EXPECT_EQ(g.PoolBasePeriod(2), 2);
  }
}

// The pooling writes ipicinfw.dat and coinfow.dat as one change of the company: a company
// another program saved after this one read it refuses it whole, with a message.
TEST_F(AfterRunTest, PoolingOfACompanyChangedElsewhereWritesNothing) {
  g.CompanyName = "POOLING CO";
  g.PoolCount = 1;
  g.PoolName(1) = "Old 1";
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadCompanySetup().ok);
  const String setup = InCompany("coinfow.dat");
  WriteText(setup, ReadFileBytes(setup) + "\n");  // another program saves the company meanwhile
  const std::string before = ReadFileBytes(setup);
  g.AutoPoolNumbers() = 1;
  g.IpicPoolCount = 4;  // the pools the run formed
  g.IpicPoolName(1) = "Hardware";
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("SAVE POOLING INFORMATION?", TextMatch::Contains("Do you want to save these?"), vbYes);
  dialogs.ExpectMsgBox("SAVE POOLING INFORMATION?", TextMatch::Contains(kCompanyChangedMessage), vbOK);
  EXPECT_EQ(SaveAutomaticPooling(), AutomaticPoolsSave::Failed);
  EXPECT_EQ(g.AutoPoolNumbers(), 1);
  EXPECT_EQ(g.PoolName(1), "Old 1");
  EXPECT_FALSE(FileThere(InCompany("ipicinfw.dat")));
  EXPECT_EQ(ReadFileBytes(setup), before);
}

// The question names every pool with layer history, its LIFO inventory at the last closed
// period and what the pooling does to it. No changes nothing; Yes keeps every pool with
// history under its own name, also pool 3, which the run names no pool (left out), and a
// pool without history beyond the run's is dropped.
TEST_F(AfterRunTest, PoolingNamesEveryPoolWithHistoryAndYesKeepsThem) {
  for (const int answer : {vbNo, vbYes}) {
    SCOPED_TRACE(answer == vbYes ? "Yes" : "No");
    MakeHistoryCompany({"Hardware", "Paint", "Garden", "New"}, 2);
    g.PoolBasePeriod(4) = 3;  // added in the period under way: no history
    ASSERT_TRUE(WriteCompanySetup().ok);
    g.AutoPoolNumbers() = 1;
    g.IpicPoolCount = 2;  // the pools the run formed
    g.IpicPoolName(1) = "Hardware";
    g.IpicPoolName(2) = "Tools";
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(
        "SAVE POOLING INFORMATION?",
        TextMatch::Contains("whatever the answer, their closed periods keep their figures:\n\r"
                            "Pool 1: Hardware, LIFO inventory $102 at 12/31/1952: keeps its name\n\r"
                            "Pool 2: Paint, LIFO inventory $202 at 12/31/1952: the new pooling names it Tools, but "
                            "it keeps its name, under which its closed periods are reported\n\r"
                            "Pool 3: Garden, LIFO inventory $302 at 12/31/1952: left out of the new pools; it keeps "
                            "its name, base period and history"),
        answer);
    const bool kept = answer == vbYes;
    EXPECT_EQ(SaveAutomaticPooling(), kept ? AutomaticPoolsSave::Saved : AutomaticPoolsSave::Declined);
    EXPECT_EQ(g.AutoPoolNumbers(), kept ? 0 : 1);
    ASSERT_TRUE(ReadCompanySetup().ok);
    EXPECT_EQ(g.PoolCount, kept ? 3 : 4);
    for (Integer p = 1; p <= 3; ++p) {
      EXPECT_EQ(Trim(g.PoolName(p)), (std::vector<String>{"Hardware", "Paint", "Garden"}[static_cast<size_t>(p - 1)]));
      EXPECT_EQ(g.PoolBasePeriod(p), 1) << p;
    }
  }
}

// A scripted driver: it records that it ran and leaves the status.
TEST_F(AfterRunTest, RunAndFollowUpByStatus) {
  g.CompanyName = "HARBOR HARDWARE";
  g.PoolCount = 0;
  for (Integer status : {-1, -2, -3}) {
    int runs = 0;
    std::vector<std::string> opened;
    IpicRunFollowUp hooks;
    hooks.runCalculation = [&] {
      ++runs;
      g.IpicStatus = status;
    };
    hooks.openers = {[&] { opened.push_back("menu"); }, [&] { opened.push_back("pools"); },
                     [&] { opened.push_back("reports"); }};
    ScriptedDialogs none;
    RunCalculationAndFollowUp(1, 1, "Sheet1", 1, hooks);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    EXPECT_EQ(opened, (std::vector<std::string>{status == -2 ? "pools" : "menu"}));
    EXPECT_FALSE(FileThere(InCompany("ipicinfw.dat")));  // nothing saved
  }
}

TEST_F(AfterRunTest, TemporarySettingsUndoneAfterARunWithResults) {
  g.CompanyName = "HARBOR HARDWARE";
  g.PoolCount = 0;
  g.IndexMonth() = "JUNE";
  g.PriorYearIndexMonth() = "JUNE";
  g.PutAsideIndexMonth() = "DECEMBER";
  g.PutAsidePriorYearIndexMonth() = "DECEMBER";
  g.RegsMethodWarning() = 1;
  g.SecondDollarColumn = 2;
  IpicRunFollowUp hooks;
  hooks.runCalculation = [] {
    g.IpicYear = 2023;
    g.IndexYear = 2023;
    g.PriorIndexYear = 2022;
  };
  int reports = 0, focus = 0;
  hooks.openers.reports = [&] { ++reports; };
  hooks.focusReports = [&] { ++focus; };
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Warning!-Old Regs. Method used for New Regs. Period", TextMatch::Any(), vbOK);
  dialogs.ExpectMsgBox("REASSIGNMENT OF PPI CATEGORIES REQUIRED!", TextMatch::Any(), vbOK);
  EXPECT_EQ(RunCalculationAndFollowUp(3, 2, "Second", 1, hooks), RunRoute::Reports);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(focus, 1);
  EXPECT_EQ(g.IpicDataSheetName(), "Second");
  EXPECT_EQ(g.IpicDataSheetNumber(), 2);
  EXPECT_EQ(g.IndexMonth(), "DECEMBER");
  EXPECT_EQ(g.PriorYearIndexMonth(), "DECEMBER");
  EXPECT_EQ(g.PutAsideIndexMonth(), "");
  EXPECT_EQ(g.PutAsidePriorYearIndexMonth(), "");
  EXPECT_EQ(g.IndexYear, 2023);  // the run's years are kept
  EXPECT_EQ(g.PriorIndexYear, 2022);
  EXPECT_EQ(g.SecondDollarColumn, 0);
  ASSERT_TRUE(FileThere(InCompany("ipicinfw.dat")));
  g.IndexMonth() = "MAY";
  ASSERT_TRUE(GetIpicInfo().ok);
  EXPECT_EQ(g.IndexMonth(), "DECEMBER");
}

// The run takes the pool cost complements of this company's workbook and nothing else: none
// of an earlier load or of a company opened before (the complements in memory are cleared),
// without a workbook none at all, and with one that was not loaded no run.
TEST_F(AfterRunTest, PoolCostComplementsFromThisCompanyOnly) {
  g.CostComplementsRequired() = 1;
  g.RateTableFile = "C:\\other company\\poolcc.xlp";
  const auto leftInMemory = [] {
    g.ResizePoolCostComplement(kMaxPools);
    g.PoolCostComplement(1, 1) = 0.61f;  // another company's, loaded before the switch
    g.PoolCostComplement(1, 2) = 0.58f;
  };
  {
    leftInMemory();
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("POOL COST COMPLEMENTS NOT FOUND",
                         TextMatch::Contains("The calculation goes on without pool cost complements."), vbOK);
    EXPECT_TRUE(LoadPoolCostComplements());
    EXPECT_EQ(g.RateTableFile, "");
    EXPECT_EQ(g.PoolCostComplement(1, 1), 0.0f);
    EXPECT_EQ(g.PoolCostComplement(1, 2), 0.0f);
  }
  WriteText(InCompany("poolcc.xlp"), "not a workbook");
  WriteText(InProg("poolcc.xlp"), "not a workbook");
  {
    leftInMemory();
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Any(), vbOK);  // the loader's own report of the damaged file
    dialogs.ExpectMsgBox("POOL COST COMPLEMENTS NOT LOADED",
                         TextMatch::Contains("The IPIC calculation was not run: it takes the pool cost complements of " +
                                             InCompany("poolcc.xlp")),
                         vbOK);
    EXPECT_FALSE(LoadPoolCostComplements());
    EXPECT_EQ(g.RateTableFile, InCompany("poolcc.xlp"));
    EXPECT_EQ(g.RateTableRequest, 3);
    EXPECT_EQ(g.PoolCostComplement(1, 1), 0.0f);
    // Nothing runs: the data input screen stays as it is.
    leftInMemory();
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Any(), vbOK);
    dialogs.ExpectMsgBox("POOL COST COMPLEMENTS NOT LOADED", TextMatch::Any(), vbOK);
    IpicRunFollowUp hooks;
    int runs = 0;
    hooks.runCalculation = [&runs] { ++runs; };
    EXPECT_EQ(RunCalculationAndFollowUp(1, 1, "", 0, hooks), RunRoute::DataScreen);
    EXPECT_EQ(runs, 0);
    dialogs.Verify();
  }
  {
    // Without the company's own, the current folder's file is named before the run takes it.
    std::filesystem::remove(std::filesystem::path(InCompany("poolcc.xlp")));
    ScriptedDialogs named;
    named.ExpectMsgBox("POOL COST COMPLEMENTS FROM ANOTHER FOLDER", TextMatch::Contains(InProg("poolcc.xlp")), vbOK);
    named.ExpectMsgBox(TextMatch::Any(), TextMatch::Any(), vbOK);  // the loader's report of the damaged file
    named.ExpectMsgBox("POOL COST COMPLEMENTS NOT LOADED", TextMatch::Contains("poolcc.xlp, which were not loaded"), vbOK);
    EXPECT_FALSE(LoadPoolCostComplements());
    named.Verify();
    EXPECT_EQ(g.RateTableFile, InProg("poolcc.xlp"));
  }
  g.CostComplementsRequired() = 0;
  g.RateTableFile.clear();
  EXPECT_TRUE(LoadPoolCostComplements());  // not in use: nothing
  EXPECT_EQ(g.RateTableFile, "");
}

TEST_F(AfterRunTest, Report26Exception) {
  struct Case {
    const char* line;  // tarnwick.ini with the gate file; nullptr: no gate file
    Integer kind, global;
    bool message;
  };
  const std::vector<Case> cases = {
      {"report 26 printed = yes", 1, 0, true}, {"REPORT 26 = NO", 1, 0, false}, {nullptr, 1, 0, false},
      {nullptr, 1, 1, true},                   {"REPORT 26 = YES", 2, 0, false}, {"REPORT 26 = YES", 3, 0, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(InProg("sstarnwick.ini"));
    if (c.line != nullptr) {
      WriteText(InProg("sstarnwick.ini"), "");
      WriteText(InProg("tarnwick.ini"), std::string("other\r\n") + c.line + "\r\n");
    }
    g.Report26Kind = c.kind;
    g.GlobalReport26 = c.global;
    ScriptedDialogs dialogs;
    if (c.message)
      dialogs.ExpectMsgBox("IPIC POOLING METHOD EXCEPTION - SEE REPORT 26", TextMatch::Contains("Report 26 sheet."), vbOK);
    ShowReport26Exception();
  }
}

}  // namespace
}  // namespace tw
