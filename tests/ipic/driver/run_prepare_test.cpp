// The run's preparation and the input sheet scan.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/files/company_transaction.h"
#include "core/files/ipic_info.h"
#include "driver_test_support.h"
#include "platform/fs/held_folder.h"
#include "tests/support/other_user.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

using test_support::IpicDriverTest;

class RunPrepare : public IpicDriverTest {
 protected:
  IpicRunContext run;
};

TEST_F(RunPrepare, ReportSummaryTablesTakeTheLayoutOfTheRetailOption) {
  g.CostLifoButRetail() = 2;
  g.LayerPricingMethod = 5;
  ASSERT_TRUE(PrepareRun(run));
  EXPECT_EQ(g.Report23STable.UBound(1), 60);
  EXPECT_EQ(g.Report23STable.UBound(2), 14);
  EXPECT_EQ(g.Report23SITable.UBound(1), 60);
  EXPECT_EQ(g.Report23SITable.UBound(2), 14);
  EXPECT_EQ(host_.meter, std::vector<Integer>{5});
  EXPECT_EQ(run.CategoryLineCount, 7000);
}

TEST_F(RunPrepare, InflationFactorFromTheSetting) {
  struct Case {
    const char* setting;
    Single factor;
    const char* text;
  };
  // No factor at all is the 100% of a company that has chosen none, the list's entries their
  // percentages, as the settings screen and the settings file read them.
  for (const Case& c : {Case{"80", 0.8f, "80%"}, Case{"100%", 1.0f, "100%"}, Case{"1", 1.0f, "100%"},
                        Case{"", 1.0f, "100%"}, Case{"80%-Old Regs.", 0.8f, "80%"}}) {
    g.InflationFactorPercent() = c.setting;
    ASSERT_TRUE(PrepareRun(run)) << c.setting;
    EXPECT_FLOAT_EQ(g.InflationFactor, c.factor) << c.setting;
    EXPECT_EQ(g.InflationFactorText, c.text) << c.setting;
  }
  // A factor the regulations do not use ends the run before anything is read, back to the
  // IPIC menu.
  for (const char* setting : {"0%", "101", "20000"}) {
    SCOPED_TRACE(setting);
    host_.messages.clear();
    host_.screens.clear();
    g.InflationFactorPercent() = setting;
    g.InflationFactor = 0.5f;
    EXPECT_FALSE(PrepareRun(run));
    EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
    EXPECT_FLOAT_EQ(g.InflationFactor, 0.5f);  // never applied
    EXPECT_EQ(host_.Titles(), std::vector<std::string>{"IPIC INFLATION FACTOR NOT TAKEN"});
    EXPECT_EQ(host_.screens, (std::vector<std::string>{"close data", "menu"}));
  }
}

// A line of the settings file the read refused (a pools list "3.6", a pool number row "2  3 5")
// ends the run before anything is read, naming the file, the line and the value, until the
// setting is chosen anew.
TEST_F(RunPrepare, SettingsTheFileReadRefusedEndTheRunNamingThem) {
  const String file = g.DiskDriveDefault + "ipicinfw.dat";
  test_support::WriteTextFile(file, "File named x\r\n\r\n"
                                    "BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):        3.6\r\n");
  ASSERT_FALSE(GetIpicInfo().ok);
  EXPECT_FALSE(PrepareRun(run));
  EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
  ASSERT_EQ(host_.Titles(), std::vector<std::string>{"IPIC SETTINGS NOT TAKEN"});
  const String said = host_.messages[0].prompt;
  EXPECT_NE(said.find(file + " holds settings the calculation does not take"), String::npos) << said;
  EXPECT_NE(said.find("Line 3: the pools list of the 10% method: the entry \"3.6\" is refused"), String::npos) << said;
  EXPECT_EQ(host_.screens, (std::vector<std::string>{"close data", "menu"}));
  // Chosen anew (the settings screen's pools list 3): the run goes on.
  host_.messages.clear();
  g.TenPercentPools(3) = 3;
  EXPECT_TRUE(PrepareRun(run));
  EXPECT_TRUE(host_.messages.empty());
}

// A choice line of the settings screen the read refused (an index month no month holds, a Y/N
// option that is neither) ends the run the same way, every run while it stands; a write keeps
// the lines as the file holds them, and the run goes on once the screen has chosen anew.
TEST_F(RunPrepare, ChoiceLinesTheFileReadRefusedEndEveryRunAndStayInTheFile) {
  const String file = g.DiskDriveDefault + "ipicinfw.dat";
  const std::string month = "INDEX MONTH:                                               13";
  const std::string cost = "COST COMPLEMENTS REQUIRED(Y/N)?:                           MAYBE";
  PutLines("ipicinfw.dat", {"File named x", "", month, cost});
  for (int run_number = 0; run_number < 2; ++run_number) {
    SCOPED_TRACE(run_number);
    host_.messages.clear();
    ASSERT_FALSE(GetIpicInfo().ok);
    EXPECT_FALSE(PrepareRun(run));
    EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
    ASSERT_EQ(host_.Titles(), std::vector<std::string>{"IPIC SETTINGS NOT TAKEN"});
    const String said = host_.messages[0].prompt;
    EXPECT_NE(said.find(file + " holds settings the calculation does not take"), String::npos) << said;
    // Lines 3 and 4 as put there; where the writer puts them on the second run.
    const String monthLine = run_number == 0 ? "Line 3" : "Line 4";
    const String costLine = run_number == 0 ? "Line 4" : "Line 11";
    EXPECT_NE(said.find(monthLine + ": the index month \"13\" is refused"), String::npos) << said;
    EXPECT_NE(said.find(costLine + ": the cost complements option \"MAYBE\" is refused"), String::npos) << said;
    // Another screen's write keeps both lines.
    const FileResult written = WriteIpicInfo();
    ASSERT_TRUE(written.ok) << written.message;
    const std::string held = test_support::RawFileBytes(root_ / "data/ACME/ipicinfw.dat");
    EXPECT_NE(held.find(month + "\r\n"), std::string::npos) << held;
    EXPECT_NE(held.find(cost + "\r\n"), std::string::npos) << held;
  }
  // Chosen anew on the settings screen: the run goes on.
  host_.messages.clear();
  ForgetRefusedIpicChoices();
  EXPECT_TRUE(PrepareRun(run));
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(RunPrepare, CostComplementsAppliedAfterTheIndexAreOffDuringTheRun) {
  g.CostComplementsRequired() = 1;
  g.PoolCostCompsAfterIndex() = 1;
  ASSERT_TRUE(PrepareRun(run));
  EXPECT_EQ(g.CostCompsApplied, 1);
  EXPECT_EQ(g.CostComplementsRequired(), 0);
  g.CostComplementsRequired() = 1;
  g.PoolCostCompsAfterIndex() = 0;
  ASSERT_TRUE(PrepareRun(run));
  EXPECT_EQ(g.CostComplementsRequired(), 1);
}

TEST_F(RunPrepare, CompanyWithoutPoolsPoolsAutomatically) {
  g.PoolCount = 0;
  ASSERT_TRUE(PrepareRun(run));
  EXPECT_EQ(g.AutoPoolNumbers(), 1);
}

TEST_F(RunPrepare, SavedPoolCountIsTheCompanysCountBeforeAutomaticPooling) {
  test_support::WriteTextFile(root_ / "data/ACME/bhist.dat", "");  // a layer history, no pool's records yet
  g.PoolCount = 12;
  g.AutoPoolNumbers() = 1;
  ASSERT_TRUE(PrepareRun(run));
  EXPECT_EQ(g.PoolCount, 0);
  EXPECT_EQ(g.SavedPoolCount, 12);
  EXPECT_EQ(run.CompanyPoolCount, 12);
}

// A layer history that cannot be read (here cut short: 3 bytes, no whole record) ends the
// run before anything is read, with one message naming the file and the pools, and back to
// the IPIC menu; a company without any history runs.
TEST_F(RunPrepare, UnreadableLayerHistoryEndsTheRunWithOneMessage) {
  std::vector<String> told;
  test_support::CaptureFileMessages(told);
  PutLines("bhist.dat", {"x"});
  g.IpicStatus = IpicRunNoEarlyEnd;
  EXPECT_FALSE(PrepareRun(run));
  EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(host_.screens, (std::vector<std::string>{"close data", "menu"}));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("LAYER HISTORY NOT READ: The layer history of pools 1 and 2 could not be read:", 0), 0u)
      << told[0];
  EXPECT_NE(told[0].find(g.DiskDriveDefault + "bhist.dat"), String::npos) << told[0];
  EXPECT_NE(told[0].find("The IPIC calculation was not run, and nothing was saved"), String::npos) << told[0];
  std::filesystem::remove(root_ / "data/ACME/bhist.dat");
  told.clear();
  EXPECT_TRUE(PrepareRun(run));
  EXPECT_TRUE(told.empty());
  test_support::ReleaseFileMessages();
}

// While another user's unfinished change of the company stands, the run is refused at once,
// naming that user: nothing is calculated (the meter never moves), back to the IPIC menu.
TEST_F(RunPrepare, ACompanyAnotherUsersChangeHoldsIsRefusedBeforeAnythingIsCalculated) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's journal needs the tests to run as root";
  const auto journal = root_ / "data/ACME" / kTransactionJournalName;
  test_support::WriteTextFile(journal, "Tarnwick company transaction\r\ncommitted:0\r\n");
  ASSERT_EQ(::chown(journal.c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
  g.IpicStatus = IpicRunNoEarlyEnd;
  EXPECT_FALSE(PrepareRun(run));
  EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
  EXPECT_TRUE(host_.meter.empty());
  ASSERT_EQ(host_.Titles(), std::vector<std::string>{"IPIC CALCULATION NOT RUN"});
  EXPECT_NE(host_.messages[0].prompt.find("belongs to " + TheUser(testsupport::kOtherUser)), String::npos)
      << host_.messages[0].prompt;
  EXPECT_NE(host_.messages[0].prompt.find("The calculation was not run; nothing was saved."), String::npos);
  EXPECT_EQ(host_.screens, (std::vector<std::string>{"close data", "menu"}));
}

TEST_F(RunPrepare, TenPercentMethodOffUsesThePoolDenominator) {
  g.TenPercentPools(0) = 0;
  g.BlsWeightsPoolTotal() = 0;
  ASSERT_TRUE(PrepareRun(run));
  EXPECT_EQ(g.BlsWeightsPoolTotal(), 1);
  g.TenPercentPools(0) = 1;
  g.BlsWeightsPoolTotal() = 0;
  ASSERT_TRUE(PrepareRun(run));
  EXPECT_EQ(g.BlsWeightsPoolTotal(), 0);
}

class SheetScan : public IpicDriverTest {
 protected:
  bool Scan() {
    PrepareRun(run);
    return ScanInputSheet(run);
  }
  IpicRunContext run;
};

TEST_F(SheetScan, PpiSheetListsItsCodesAmountsAndMarkers) {
  SetSheet({{"0511", "250"}, {"0512", "*"}, {"0513", "x"}, {"0514", ""}});
  ASSERT_TRUE(Scan());
  EXPECT_EQ(g.PpiInUse, 1);
  EXPECT_EQ(g.CpiInUse, 0);
  EXPECT_EQ(run.FirstSheetRow, 5);
  ASSERT_EQ(run.SheetPpiCodes.size(), 4u);
  EXPECT_EQ(run.SheetPpiCodes[1], "0511");
  EXPECT_EQ(run.SheetPpiAmounts[1], 250);
  EXPECT_EQ(run.SheetPpiCodes[2], "0512");
  EXPECT_EQ(run.SheetPpiAmounts[2], -1);
  EXPECT_EQ(run.SheetPpiCodes[3], "0513");
  EXPECT_EQ(run.SheetPpiAmounts[3], -2);
  for (Integer group = 1; group <= 15; ++group) EXPECT_EQ(g.PpiGroupPresent(group), group == 5 ? 5 : 0) << group;
}

TEST_F(SheetScan, DollarCellsWithCurrencySignsReadAsTheirAmounts) {
  SetSheet({{"0511", "$1,000"}, {"0512", "$ 1,000.50"}, {"0513", "(5)"}, {"0514", "12,3,4"}});
  ASSERT_TRUE(Scan());
  ASSERT_EQ(run.SheetPpiAmounts.size(), 5u);
  EXPECT_EQ(run.SheetPpiAmounts[1], 1000);
  EXPECT_EQ(run.SheetPpiAmounts[2], 1000.5);
  EXPECT_EQ(run.SheetPpiAmounts[3], -5);  // in brackets a negative, as the data input's Start reads it
  EXPECT_EQ(run.SheetPpiAmounts[4], 1234);
}

// The pools a PPI sheet with a POOL column uses (its lines of 0 dollars among them) are read
// from each line's POOL cell by the cell's one rule (ReadSheetLinePoolCell), as the Start and the run's placing of the line read
// it: "1e1" is pool 10, "2.5" pool 2, and "(3)", "Pool 4" or a pool beyond the run's name none.
TEST_F(SheetScan, ThePoolsASheetUsesAreReadByThePoolCellsRule) {
  g.SheetHasPoolColumn = 1;
  SetSheet({{"0511", "1e1", "0"}, {"0512", "2.5", "0"}, {"0513", "(3)", "0"}, {"0514", "Pool 4", "0"},
            {"0515", " 6 ", "0"}, {"0516", "999", "0"}});
  ASSERT_TRUE(Scan());
  std::vector<long> used;
  for (long p = 1; p <= g.SheetPoolUsed.UBound(); ++p)
    if (g.SheetPoolUsed(p) != 0) used.push_back(p);
  EXPECT_EQ(used, (std::vector<long>{2, 6, 10}));
}

TEST_F(SheetScan, RetailRowWithOnlyTheSecondAmountGetsAToken) {
  g.SecondDollarColumn = 1;
  SetSheet({{"0511", "", "100"}, {"0512", "", "*"}});
  ASSERT_TRUE(Scan());
  EXPECT_EQ(g.InputSheet(5, 2), ".001");
  ASSERT_EQ(run.SheetPpiAmounts.size(), 3u);
  EXPECT_DOUBLE_EQ(run.SheetPpiAmounts[1], 0.001);
  EXPECT_EQ(run.SheetPpiAmounts[2], -1);  // a marker in the second cell alone lists the row too
}

TEST_F(SheetScan, CpiSeriesFromTheFirstCode) {
  struct Case {
    const char* code;
    Integer newSeries;
  };
  for (const Case& c : {Case{"SA0", 0}, Case{"SEFA01", 1}}) {
    g.IndexMonth() = "JUNE";
    g.PriorYearIndexMonth() = "JUNE";
    g.IpicYear = 1998;
    g.YearEndMonthNumber() = 12;
    SetSheet({{"", ""}, {c.code, "100"}});
    ASSERT_TRUE(Scan()) << c.code;
    EXPECT_EQ(g.CpiInUse, 1);
    EXPECT_EQ(g.NewCpiSeries, c.newSeries) << c.code;
    EXPECT_EQ(run.FirstSheetRow, 6);
  }
}

TEST_F(SheetScan, IndexYearsFromTheMonths) {
  struct Case {
    Integer yearEnd;
    const char* index;
    const char* prior;
    Integer over12;
    Integer indexYear;
    Integer priorYear;
  };
  for (const Case& c : {Case{6, "DECEMBER", "DECEMBER", 0, 2015, 2014}, Case{6, "MARCH", "MARCH", 0, 2016, 2015},
                        Case{6, "MARCH", "MARCH", 1, 2016, 2014}, Case{12, "DEC", "JUN", 0, 2016, 2016}}) {
    g.YearEndMonthNumber() = c.yearEnd;
    g.IndexMonth() = c.index;
    g.PriorYearIndexMonth() = c.prior;
    g.MoreThan12MonthsInflation = c.over12;
    SetSheet({{"0511", "250"}});
    ASSERT_TRUE(Scan());
    EXPECT_EQ(g.IndexYear, c.indexYear) << c.index;
    EXPECT_EQ(g.PriorIndexYear, c.priorYear) << c.prior;
    EXPECT_EQ(g.MoreThan12MonthsInflation, 0);
  }
}

TEST_F(SheetScan, WeightYear) {
  struct Case {
    Integer yearEnd;
    Integer recent;
    Integer tenPercent;
    Integer weightYear;
  };
  for (const Case& c : {Case{12, 0, 0, 2015}, Case{3, 0, 0, 2014}, Case{3, 1, 0, 2015}, Case{6, 0, 1, 2014},
                        Case{6, 0, 0, 2015}}) {
    g.YearEndMonthNumber() = c.yearEnd;
    g.RecentBlsWeights() = c.recent;
    g.TenPercentPools(0) = c.tenPercent;
    SetSheet({{"0511", "250"}});
    ASSERT_TRUE(Scan());
    EXPECT_EQ(g.BlsWeightsYear(), c.weightYear) << c.yearEnd << " " << c.recent;
  }
}

TEST_F(SheetScan, PeriodLabelWhenTheCallerLeftItEmpty) {
  struct Case {
    const char* yearEnd;
    Integer yearEndNumber;
    const char* index;
    const char* label;
  };
  for (const Case& c : {Case{"DECEMBER", 12, "DECEMBER", "DECEMBER,  2016"}, Case{"JUNE", 6, "DECEMBER", "Jun.,  2016"},
                        Case{"JUNE", 6, "MARCH", "Jun.,  2017"}}) {
    g.IpicPeriodLabel.clear();
    g.YearEndMonth() = c.yearEnd;
    g.YearEndMonthNumber() = c.yearEndNumber;
    g.IndexMonth() = c.index;
    g.PriorYearIndexMonth() = c.index;
    SetSheet({{"0511", "250"}});
    ASSERT_TRUE(Scan());
    EXPECT_EQ(g.IpicPeriodLabel, c.label);
  }
}

TEST_F(SheetScan, SeriesThatTheIndexFilesCannotServeEndTheRun) {
  struct Case {
    const char* code;
    const char* index;
    Integer year;
    const char* title;  // "" = no message
  };
  for (const Case& c :
       {Case{"SEFA01", "DECEMBER", 1997, "NEW 1998 CPI SERIES CATEGORIES INCOMPATIBLE WITH PRIOR INDEX YEAR SELECTED"},
        Case{"SA0", "JULY", 1998, "OLD(PRE-1998) CPI SERIES CATEGORIES INCOMPATIBLE WITH INDEX MONTH & YEAR SELECTED"},
        Case{"SA0", "JUNE", 1998, ""}}) {
    host_.messages.clear();
    host_.screens.clear();
    g.IpicYear = c.year;
    g.IpicStatus = IpicRunNoEarlyEnd;
    g.IndexMonth() = c.index;
    g.PriorYearIndexMonth() = c.index;
    SetSheet({{c.code, "100"}});
    const bool goesOn = Scan();
    if (std::string(c.title).empty()) {
      EXPECT_TRUE(goesOn);
      EXPECT_TRUE(host_.messages.empty());
      continue;
    }
    EXPECT_FALSE(goesOn);
    EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].title, c.title);
    EXPECT_EQ(host_.screens, (std::vector<std::string>{"unload reports", "close data", "menu"}));
  }
  EXPECT_NE(host_.messages.size(), 1u);
}

TEST_F(SheetScan, NewSeriesMessageNamesThePriorMonthAndYear) {
  g.IpicYear = 1997;
  SetSheet({{"SEFA01", "100"}});
  EXPECT_FALSE(Scan());
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_NE(host_.messages[0].prompt.find("indexes for DECEMBER 1996.\n\rOld(Pre-1998)"), String::npos);
}

TEST_F(SheetScan, DualIndexMethodWithoutInflatorMonthsEndsTheRun) {
  g.LayerPricingMethod = 5;
  SetSheet({{"0511", "250"}});
  EXPECT_FALSE(Scan());
  EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].title, "INFLATOR INDEX MONTHS NOT SPECIFIED!");
  EXPECT_EQ(host_.screens, (std::vector<std::string>{"close data", "menu"}));
}

TEST_F(SheetScan, MonthSettingThatNamesNoMonthEndsTheRun) {
  for (String& (IpicSettings::*setting)() : {&IpicSettings::IndexMonth, &IpicSettings::PriorYearIndexMonth}) {
    host_.messages.clear();
    g.IpicYear = 2016;
    g.IpicStatus = IpicRunNoEarlyEnd;
    g.IndexMonth() = "DECEMBER";
    g.PriorYearIndexMonth() = "DECEMBER";
    (g.*setting)() = "XYZ";
    SetSheet({{"0511", "250"}});
    EXPECT_FALSE(Scan());
    EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_NE(host_.messages[0].prompt.find("\"XYZ\" names no month"), String::npos);
    EXPECT_EQ((g.*setting)(), "XYZ");
  }
}

// A prior index month typed as a number above 12 (a count of months) names no month: the
// run ends naming the setting, as the data input screen's Start does, and changes nothing.
TEST_F(SheetScan, PriorMonthTypedAsANumberAbove12EndsTheRunNamingTheSetting) {
  for (const auto& [method, setting, name] :
       {std::tuple{1, &IpicSettings::PriorYearIndexMonth, "PRIOR YEAR INDEX MONTH"},
        std::tuple{5, &IpicSettings::InflatorPriorYearIndexMonth, "INFLATOR PRIOR YEAR INDEX MONTH"}}) {
    host_.messages.clear();
    g.IpicYear = 2016;
    g.IpicStatus = IpicRunNoEarlyEnd;
    g.LayerPricingMethod = static_cast<Integer>(method);
    g.IndexMonth() = g.PriorYearIndexMonth() = "DECEMBER";
    g.InflatorIndexMonth() = g.InflatorPriorYearIndexMonth() = "JUNE";
    (g.*setting)() = "15";
    g.IndexYear = g.PriorIndexYear = g.InflatorPriorIndexYear = 77;
    SetSheet({{"0511", "250"}});
    EXPECT_FALSE(Scan()) << name;
    EXPECT_EQ(g.IpicStatus, IpicRunAbandoned) << name;
    ASSERT_EQ(host_.messages.size(), 1u) << name;
    EXPECT_EQ(host_.messages[0].title, "IPIC MONTH SETTING NOT RECOGNISED");
    EXPECT_NE(host_.messages[0].prompt.find(std::string("The ") + name + " setting \"15\" is a number above 12"),
              String::npos)
        << host_.messages[0].prompt;
    EXPECT_EQ((g.*setting)(), "15") << name;
    EXPECT_EQ(method == 1 ? g.PriorIndexYear : g.InflatorPriorIndexYear, 77) << name;  // no year resolved
  }
  g.LayerPricingMethod = 1;
}

TEST_F(SheetScan, SheetWithoutCategoryCodesEndsTheRun) {
  SetSheet({{"", "100"}, {"Total", "100"}});
  EXPECT_FALSE(Scan());
  EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].title, "NO IPIC CATEGORIES ON THE DATA INPUT SHEET");
}

TEST_F(SheetScan, HostileCellsGiveAStatusNeverACrash) {
  const std::string longCode(200, '7');
  SetSheet({{"0511", "1e400"}, {longCode, "5"}, {"0512", std::string(20, '9')}});
  PrepareRun(run);
  try {
    (void)ScanInputSheet(run);
    FAIL() << "an amount beyond a currency must be refused";
  } catch (const BasicError& e) {
    EXPECT_NE(e.Description().find("row 7"), std::string::npos);
  }
}

}  // namespace
}  // namespace tw
