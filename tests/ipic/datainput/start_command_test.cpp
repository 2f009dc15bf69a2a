// The Start command through the row scan: the period of the sheet, the index years, the
// sheet's shape and grand total, the row scan and the PPI code repair, the one failure
// exit; on a stand-in screen holding the sheet.
#include <gtest/gtest.h>

#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "datainput_test_support.h"
#include "ipic/computations/report_common.h"
#include "ipic/datainput/logic/start_command.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "shell/logic/options_file.h"

namespace tw {
namespace {

using testing_datainput::DataInputTest;
using testing_datainput::FakeDataInputScreen;

class StartTest : public DataInputTest {
 protected:
  // A sheet: title, Row 2 date in C2, headings, data from row 8.
  void Sheet(const std::string& date, const std::vector<std::vector<std::string>>& data,
             const std::vector<std::vector<std::string>>& headings = {{"BLS", "FIFO $"}}) {
    std::vector<std::vector<std::string>> rows = {{"HARBOR HARDWARE IPIC DATA"}, {"For period ended:", "", date}, {""}};
    rows.push_back({""});
    for (const auto& h : headings) rows.push_back(h);
    while (rows.size() < 7) rows.push_back({""});
    for (const auto& d : data) rows.push_back(d);
    FillSheet(screen_.grid, rows);
  }
  StartOutcome Run() {
    context_ = StartContext();
    return RunStartThroughScan(screen_, context_);
  }
  FakeDataInputScreen screen_;
  StartContext context_;
};

// ---- Period ---------------------------------------------------------------------------------

TEST_F(StartTest, DecemberYearEndFastPath) {
  WriteCategoryList({"0121"});
  Sheet("12/31/2023", {{"0121", "100"}});
  ScriptedDialogs dialogs;
  EXPECT_EQ(Run(), StartOutcome::ScanDone);
  EXPECT_EQ(g.IpicPeriod, 3);
  EXPECT_EQ(g.IpicYear, 2023);
  EXPECT_EQ(g.IpicPeriodTitle, "DEC, 2023");
  EXPECT_EQ(g.YearEndMonthNumber(), 12);
}

TEST_F(StartTest, PeriodCases) {
  struct Case {
    const char* name;
    std::string row2;     // C2 ("" leaves Row 2 without a date)
    Integer year;
    String title;
    bool asks;            // "REPLACE PERIOD NAME?" (answered No)
  };
  const std::vector<Case> cases = {
      {"January flag", "01/05/2024", 2023, "DEC, 2023", false},
      {"two-digit year 39", "12/31/39", 2039, "12/31/2039", true},
      {"1940 accepted", "12/31/1940", 1940, "12/31/1940", true},
      {"2040 accepted", "12/31/2040", 2040, "12/31/2040", true},
      {"no date: the next label", "", 2023, "12/31/2023", false},
  };
  WriteCategoryList({"0121"});
  for (const Case& c : cases) {
    screen_.grid.Reset();
    Sheet(c.row2, {{"0121", "100"}});
    if (c.row2.empty()) screen_.grid.SetTextRC(2, 3, "");
    ScriptedDialogs dialogs;
    if (c.asks) dialogs.ExpectMsgBox("REPLACE PERIOD NAME?", TextMatch::Any(), vbNo);
    EXPECT_EQ(Run(), StartOutcome::ScanDone) << c.name;
    EXPECT_EQ(g.IpicYear, c.year) << c.name;
    EXPECT_EQ(g.IpicPeriod, 3) << c.name;
    EXPECT_EQ(g.IpicPeriodTitle, c.title) << c.name;
    if (c.row2.empty()) {
      EXPECT_EQ(screen_.grid.TextRC(2, 1), "For period ended:");
      EXPECT_EQ(screen_.grid.TextRC(2, 3), "12/31/2023");
    }
  }
}

TEST_F(StartTest, InvalidYearIsRefused) {
  Sheet("7/4/2041", {{"0121", "100"}});
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("INVALID YEAR SPECIFIED!", TextMatch::Contains("A valid year must be specified on Row 2"), vbOK);
  EXPECT_EQ(Run(), StartOutcome::Stopped);
}

TEST_F(StartTest, ReplacePeriodNameYesWritesTheSetupAndRenamesTheMainMenu) {
  MakeSyntheticCompany(2, 2);
  g.PeriodName(3) = "12/31/2023";
  g.YearEndMonth() = "DECEMBER";
  g.IndexMonth() = g.PriorYearIndexMonth() = "DECEMBER";
  ASSERT_TRUE(WriteCompanySetup().ok);
  WriteCategoryList({"0121"});
  Sheet("1/3/2024", {{"0121", "100"}});
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("REPLACE PERIOD NAME?", TextMatch::Contains("1/3/2024 is not the same as the 12/31/2023 date"),
                       vbYes, vbYesNoCancel + vbDefaultButton3);
  EXPECT_EQ(Run(), StartOutcome::ScanDone);
  EXPECT_EQ(g.IpicYear, 2023);
  EXPECT_EQ(g.PeriodName(3), "1/3/2024");
  EXPECT_EQ(screen_.captionRefreshes, 1);
  g.PeriodName(3).clear();
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(g.PeriodName(3), "1/3/2024");
}

TEST_F(StartTest, ReplacePeriodNameCancelEndsQuietlyAndTwoDigitMonthAsksNothing) {
  WriteCategoryList({"0121"});
  Sheet("1/3/2024", {{"0121", "100"}});
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("REPLACE PERIOD NAME?", TextMatch::Any(), vbCancel);
    EXPECT_EQ(Run(), StartOutcome::Stopped);
    EXPECT_EQ(g.PeriodName(3), "12/31/2023");
    EXPECT_EQ(CurrentDirectory(), Prog());  // the program folder again
  }
  screen_.grid.SetTextRC(2, 3, "01/03/2024");
  ScriptedDialogs dialogs;  // the fast path: no question
  EXPECT_EQ(Run(), StartOutcome::ScanDone);
  EXPECT_EQ(g.IpicYear, 2023);
}

TEST_F(StartTest, MidYearDateTakesTheNextPeriodAndTheMonthTitle) {
  WriteCategoryList({"0121"});
  Sheet("6/30/2024", {{"0121", "100"}});
  ScriptedDialogs dialogs;
  EXPECT_EQ(Run(), StartOutcome::ScanDone);
  EXPECT_EQ(g.IpicPeriod, 3);
  EXPECT_EQ(g.IpicYear, 2023);
  EXPECT_EQ(g.IpicPeriodTitle, "December, 2023");
}

// K1's days are read once, by the cell's rule its own words give: digits only (such as 3). A
// number of days above 0 is taken, an empty cell or 0 leaves the days as they were, and any
// other entry, or more days than the setting keeps, stops the Start naming the cell, with what
// the sheet shows where that is not the entry ("$3" shows as 3, "(3)" as -3).
// ("$3" was taken as 3, "3.7" as 4 days, "(3)" and "-3" silently left the days; "1e1" was
// tested as 11 and taken as 10; "3 days" ended in the failure exit.)
TEST_F(StartTest, ReportDateOffsetFromK1IsReadOnceOrRefusedNamingTheCell) {
  WriteCategoryList({"0121"});
  Sheet("12/31/2023", {{"0121", "100"}});
  struct Case {
    const char* k1;
    Integer days;  // the days after the Start; -1: refused
  };
  const Case cases[] = {{"3", 3},       {" 3 ", 3},     {"03", 3},     {"", 7},        {"0", 7},
                        {"32767", 32767}, {"$3", -1},   {"3.7", -1},   {"2.5", -1},    {"(3)", -1},
                        {"-3", -1},     {"+3", -1},     {"3,000", -1}, {"3 days", -1}, {"1e1", -1},
                        {"0x10", -1},   {"3%", -1},     {"three", -1}, {"32768", -1},  {"99999", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k1);
    g.ReportDateOffsetDays = 7;
    screen_.grid.SetEntryRC(1, 11, c.k1);
    ScriptedDialogs dialogs;
    if (c.days < 0) {
      const String shown = Trim(screen_.grid.TextRC(1, 11));
      if (String(c.k1) == "$3") {
        EXPECT_EQ(shown, "3");
      }
      if (String(c.k1) == "(3)") {
        EXPECT_EQ(shown, "-3");
      }
      dialogs.ExpectMsgBox(kUnreadableReportDateOffsetTitle,
                           TextMatch::Contains(String("Cell K1 of the IPIC data input sheet, \"") + c.k1 + "\"" +
                                               (shown == c.k1 ? String() : " (the sheet shows " + shown + ")") +
                                               ", is not a number of days"),
                           vbOK);
      EXPECT_EQ(Run(), StartOutcome::Stopped);
      EXPECT_EQ(g.ReportDateOffsetDays, 7);
    } else {
      EXPECT_EQ(Run(), StartOutcome::ScanDone);
      EXPECT_EQ(g.ReportDateOffsetDays, c.days);
    }
  }
}

// The total of the 10% test in the screen's box is read by its one rule: an amount is kept as
// the setting keeps it; any other text stops the Start naming the box where the 10% test is
// measured on the total inventory, and is left alone (the setting as it stands) where the run
// does not read it.
TEST_F(StartTest, TenPercentTotalBoxIsReadByItsRuleWhereTheTestUsesIt) {
  WriteCategoryList({"0121"});
  Sheet("12/31/2023", {{"0121", "100"}});
  struct Case {
    const char* typed;
    const char* stored;  // nullptr: refused
  };
  const Case cases[] = {{"2,500,000", "2,500,000"}, {"$2,500,000.60", "2,500,001"}, {"1", ""}, {"", ""},
                        {"1e6", nullptr},           {"12-5", nullptr},              {"2 500 000", nullptr}};
  for (const bool inUse : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (inUse ? " (total dollars option)" : " (pool dollars option)"));
      for (long p = 0; p <= g.TenPercentPools.UBound(); ++p) g.TenPercentPools(p) = 1;
      g.BlsWeightsPoolTotal() = inUse ? 0 : 1;
      g.TenPercentTestTotal() = "999,999";
      screen_.tenPercent = c.typed;
      ScriptedDialogs dialogs;
      if (c.stored != nullptr) {
        EXPECT_EQ(Run(), StartOutcome::ScanDone);
        EXPECT_EQ(g.TenPercentTestTotal(), c.stored);
      } else if (inUse) {
        dialogs.ExpectMsgBox("10% TEST TOTAL NOT TAKEN",
                             TextMatch::Contains(String("\"") + kTenPercentTestTotalLabel + "\": \"" + c.typed +
                                                 "\" is not an amount of dollars."),
                             vbOK);
        EXPECT_EQ(Run(), StartOutcome::Stopped);
        EXPECT_EQ(g.TenPercentTestTotal(), "999,999");
      } else {
        EXPECT_EQ(Run(), StartOutcome::ScanDone);
        EXPECT_EQ(g.TenPercentTestTotal(), "999,999");
      }
    }
  }
}

TEST_F(StartTest, AFailureNamesItsPhaseAndMakesTheProgramFolderCurrent) {
  SetCurrentDirectory(Company());
  const std::vector<StartPhase> phases = {
      {"Period of the data sheet", [](DataInputScreen&, StartContext&) -> bool { throw BasicError(13); }}};
  StartContext context;
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("IPIC CALCULATION NOT STARTED", TextMatch::Contains("\"Period of the data sheet\""), vbOK);
  EXPECT_EQ(RunStartPhases(screen_, context, phases), StartOutcome::Failed);
  EXPECT_EQ(CurrentDirectory(), Prog());
}

// ---- Index years and sheet shape ------------------------------------------------------------

TEST_F(StartTest, IndexYears) {
  struct Case {
    const char* name;
    String yearEnd, month, prior;
    std::string row2;
    Integer inflation;
    Integer indexYear, priorYear, drugState;
  };
  const std::vector<Case> cases = {
      {"DEC/DEC", "DECEMBER", "DECEMBER", "DECEMBER", "12/31/2023", 0, 2023, 2022, 1},
      {"more than 12 months", "DECEMBER", "DECEMBER", "DECEMBER", "12/31/2023", 1, 2023, 2021, 1},
      {"June, March year-end", "MARCH", "JUNE", "JUNE", "3/31/2024", 0, 2023, 2022, 1},
      {"prior December 2009", "DECEMBER", "DECEMBER", "DECEMBER", "12/31/2010", 0, 2010, 2009, 1},
      {"prior November 2009", "DECEMBER", "DECEMBER", "NOVEMBER", "12/31/2009", 0, 2009, 2009, 0},
      {"prior names no month", "DECEMBER", "JUNE", "none", "12/31/2023", 0, 2023, 2022, 1},
  };
  WriteCategoryList({"0121"});
  for (const Case& c : cases) {
    g.YearEndMonth() = c.yearEnd;
    g.IndexMonth() = c.month;
    g.PriorYearIndexMonth() = c.prior;
    g.MoreThan12MonthsInflation = c.inflation;
    g.PeriodName(3) = c.row2;
    screen_.grid.Reset();
    Sheet(c.row2, {{"0121", "100"}});
    ScriptedDialogs dialogs;
    ASSERT_EQ(Run(), StartOutcome::ScanDone) << c.name;
    EXPECT_EQ(g.IndexYear, c.indexYear) << c.name;
    EXPECT_EQ(g.PriorIndexYear, c.priorYear) << c.name;
    EXPECT_EQ(g.CpiDrugIndexState, c.drugState) << c.name;
  }
}

// A prior index month typed as a number above 12 is refused by the Start, naming the
// setting, before any index year is worked out; the run refuses it the same way.
TEST_F(StartTest, PriorMonthTypedAsANumberAbove12IsRefused) {
  WriteCategoryList({"0121"});
  g.YearEndMonth() = g.IndexMonth() = "DECEMBER";
  g.PriorYearIndexMonth() = "24";
  g.IndexYear = g.PriorIndexYear = 77;
  g.PeriodName(3) = "12/31/2023";
  Sheet("12/31/2023", {{"0121", "100"}});
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("IPIC MONTH SETTING NOT RECOGNISED",
                       TextMatch::Contains("The PRIOR YEAR INDEX MONTH setting \"24\" is a number above 12"), vbOK);
  EXPECT_NE(Run(), StartOutcome::ScanDone);
  EXPECT_EQ(g.PriorYearIndexMonth(), "24");
  EXPECT_EQ(g.PriorIndexYear, 77);
}

TEST_F(StartTest, OtherPeriodWithAHistoryAsksAndNoEnds) {
  WriteCategoryList({"0121"});
  WriteText(InCompany("bhist.dat"), "");
  Sheet("12/31/2022", {{"0121", "100"}});
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("IPIC CALCULATION TO BE RUN FOR PERIOD OTHER THAN 12/31/2023",
                       TextMatch::Contains("will be run for DEC, 2022 but the next period to be closed is 12/31/2023"),
                       vbNo);
  EXPECT_EQ(Run(), StartOutcome::Stopped);
}

// A closed period run again is titled by its year-end month and year, as the run of the
// next period is, whichever date its sheet gives: Report 23S heads both alike.
TEST_F(StartTest, AClosedPeriodRunAgainIsTitledAsTheNextPeriodIs) {
  WriteCategoryList({"0121"});
  Sheet("12/31/2022", {{"0121", "100"}});
  ScriptedDialogs dialogs;
  EXPECT_EQ(Run(), StartOutcome::ScanDone);
  EXPECT_EQ(g.IpicPeriod, 2);
  EXPECT_EQ(g.IpicYear, 2022);
  EXPECT_EQ(g.IpicPeriodTitle, "DEC, 2022");
  EXPECT_EQ(ReportPeriodTitle(), "FOR PERIOD ENDED DEC, 2022");
}

TEST_F(StartTest, SheetShape) {
  struct Case {
    const char* name;
    Integer retailOrCost, costComplements;
    std::vector<std::vector<std::string>> headings;  // from row 4
    Integer poolNumber, poolColumn, second, columns;
  };
  const std::vector<Case> cases = {
      {"POOL NUMBER: 3", CostMethod, 0, {{"POOL NUMBER:", "3"}}, 3, 0, 0, 2},
      {"POOL 3 alone", CostMethod, 0, {{"", "", "POOL 3"}}, 3, 0, 0, 2},
      {"POOL column, retail", RetailMethod, 0, {{""}, {"BLS", "POOL", "RETAIL", "COST"}}, 0, 1, 1, 4},
      {"retail without COST", RetailMethod, 0, {{""}, {"BLS", "RETAIL", "FIFO"}}, 0, 0, 0, 2},
      {"cost complements and POOL", CostMethod, 1, {{""}, {"BLS", "POOL", "FIFO"}}, 0, 1, 0, 5},
  };
  WriteCategoryList({"0121"});
  for (const Case& c : cases) {
    g.RetailOrCost = c.retailOrCost;
    g.CostComplementsRequired() = c.costComplements;
    screen_.grid.Reset();
    std::vector<std::vector<std::string>> rows = {{"T"}, {"For period ended:", "", "12/31/2023"}, {""}};
    for (const auto& h : c.headings) rows.push_back(h);
    while (rows.size() < 7) rows.push_back({""});
    rows.push_back({"0121", "1", "100", "90"});
    FillSheet(screen_.grid, rows);
    ScriptedDialogs dialogs;
    ASSERT_EQ(Run(), StartOutcome::ScanDone) << c.name;
    EXPECT_EQ(g.SheetPoolNumber, c.poolNumber) << c.name;
    EXPECT_EQ(g.SheetHasPoolColumn, c.poolColumn) << c.name;
    EXPECT_EQ(g.SecondDollarColumn, c.second) << c.name;
    EXPECT_EQ(context_.sheetColumnCount, c.columns) << c.name;
    EXPECT_EQ(g.InputSheet.UBound(2), 4 + c.poolColumn) << c.name;
  }
}

// The one pool number of a sheet without a POOL column (row 4, after its "POOL" heading) is
// a whole number from 1 up, one of the company's pools, read as the run takes it; a cell
// that names no pool of the company ("five" and 0 among them, which would leave the lines to
// the 5% test) stops the Start, naming the cell, before any line is read.
TEST_F(StartTest, ASheetPoolNumberItCannotReadStopsTheStartNamingTheCell) {
  struct Case {
    std::vector<std::string> row4;
    Integer pool;       // the sheet's pool number when the Start goes on
    const char* named;  // the stop's cell and text ("" when it goes on)
  };
  const Case cases[] = {
      {{"POOL NUMBER:", "3"}, 3, ""},
      {{"", "", "POOL 3"}, 3, ""},
      {{"", "", "Pool #4"}, 4, ""},
      {{"POOL NUMBER:", "", "5"}, 5, ""},
      {{"POOL NUMBER:", "0"}, 0, "Cell B4 of the IPIC data input sheet, \"0\", is not a pool number"},
      {{"POOL NUMBER:", "five"}, 0, "Cell B4 of the IPIC data input sheet, \"five\", is not a pool number"},
      {{"POOL NUMBER:", "", "none"}, 0, "Cell C4 of the IPIC data input sheet, \"none\", is not a pool number"},
      {{"POOL NUMBER:", "6"}, 0,
       "Cell B4 of the IPIC data input sheet, \"6\", is not a pool of the company (pools 1 to 5)"},
      {{"", "", "POOL 0"}, 0, "Cell C4 of the IPIC data input sheet, \"POOL 0\", is not a pool number"},
      {{"POOL NUMBER:", "2.5"}, 0, "Cell B4 of the IPIC data input sheet, \"2.5\", is not a pool number"},
      {{"POOL NUMBER:", "3.5"}, 0, "Cell B4 of the IPIC data input sheet, \"3.5\", is not a pool number"},
      {{"", "", "POOL 2.5"}, 0, "Cell C4 of the IPIC data input sheet, \"POOL 2.5\", is not a pool number"},
      {{"POOL NUMBER:", "-1"}, 0, "Cell B4 of the IPIC data input sheet, \"-1\", is not a pool number"},
      {{"POOL NUMBER:", "3 and 4"}, 0, "Cell B4 of the IPIC data input sheet, \"3 and 4\", is not a pool number"},
  };
  WriteCategoryList({"0121"});
  g.PoolCount = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row4.back());
    screen_.grid.Reset();
    FillSheet(screen_.grid, {{"T"}, {"For period ended:", "", "12/31/2023"}, {""}, c.row4, {""}, {""}, {""},
                             {"0121", "100"}});
    ScriptedDialogs dialogs;
    if (*c.named != 0)
      dialogs.ExpectMsgBox(kUnreadableSheetPoolNumberTitle, TextMatch::Contains(c.named), vbOK, vbOKOnly);
    EXPECT_EQ(Run(), *c.named != 0 ? StartOutcome::Stopped : StartOutcome::ScanDone);
    EXPECT_EQ(dialogs.Remaining(), 0u);
    if (*c.named == 0) {
      EXPECT_EQ(g.SheetPoolNumber, c.pool);
    }
  }
}

TEST_F(StartTest, GrandTotalCheck) {
  WriteCategoryList({"0121"});
  g.IpicCheckBox1 = 1;
  g.RetailOrCost = RetailMethod;
  std::vector<std::vector<std::string>> rows = {{"T"}, {"For period ended:", "", "12/31/2023"}, {""}, {""},
                                                {"BLS", "POOL", "RETAIL", "COST"}, {""}, {""}};
  for (int r = 8; r < 20; ++r) rows.push_back({"0121", "1", "10", "9"});
  rows.push_back({"GRAND TOTAL", "", "", "108"});  // the COST column's total
  FillSheet(screen_.grid, rows);
  screen_.grid.SetSelection(20, 4, 20, 4);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Invalid Grand total sum cell selected!",
                         TextMatch::Contains("greater than zero in column C"), vbNo);
    EXPECT_EQ(Run(), StartOutcome::ScanDone);
    EXPECT_EQ(g.InputGrandTotal, 0);
  }
  for (int answer : {vbYes, vbCancel}) {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Invalid Grand total sum cell selected!", TextMatch::Any(), answer);
    EXPECT_EQ(Run(), StartOutcome::Stopped);
  }
  screen_.grid.SetEntryRC(20, 3, "120");
  screen_.grid.SetSelection(20, 3, 20, 3);
  ScriptedDialogs dialogs;
  EXPECT_EQ(Run(), StartOutcome::ScanDone);
  EXPECT_EQ(g.InputGrandTotal, 120);
}

TEST_F(StartTest, LastSheetRowAndStatus) {
  WriteCategoryList({"0121"});
  std::vector<std::vector<std::string>> data;
  for (int r = 8; r <= 250; ++r) data.push_back({"0121", "1"});
  Sheet("12/31/2023", data);
  screen_.grid.SetNumberFormat("#,##0");
  screen_.grid.SetMaxRow(400);
  ScriptedDialogs dialogs;
  EXPECT_EQ(Run(), StartOutcome::ScanDone);
  EXPECT_EQ(context_.lastSheetRow, 250);
  EXPECT_EQ(g.InputSheet.UBound(1), 250);
  ASSERT_FALSE(screen_.statuses.empty());
  EXPECT_EQ(screen_.statuses.back(), "Calculating...");
}

TEST_F(StartTest, CheckBoxRewritesOnlyItsLine) {
  WriteText(InProg("tarnwick.ini"), "REPORT 26 = NO, extra\r\nIPICCheckBox1 = NO\r\nMyKey = 1\r\n");
  ASSERT_TRUE(GrandTotalCheckChanged(true));
  EXPECT_EQ(Bytes(InProg("tarnwick.ini")), "REPORT 26 = NO, extra\r\nIPICCheckBox1 = YES\r\nMyKey = 1\r\n");
  EXPECT_EQ(g.IpicCheckBox1, 1);
}

TEST_F(StartTest, MatchedPeriod70IsTakenAsTheNextPeriod) {
  // Kept as it always was: a label matched at index 70 gives the next period.
  WriteCategoryList({"0121"});
  g.PeriodName(70) = "6/30/2031";
  Sheet("6/30/2031", {{"0121", "100"}});
  ScriptedDialogs dialogs;
  EXPECT_EQ(Run(), StartOutcome::ScanDone);
  EXPECT_EQ(g.IpicPeriod, 3);   // the search stopped at label 70
  EXPECT_EQ(g.IpicYear, 2030);  // June of a December year-end company
  EXPECT_EQ(g.IpicPeriodTitle, "December, 2030");
}

// ---- Row scan and code repair -----------------------------------------------------------------

TEST_F(StartTest, CodeCleanUpAndPoolCheck) {
  WriteCategoryList({"0121", "0122"});
  struct Row {
    std::string code, pool;
    String expectCode;  // InputSheet(r, 1) after the scan ("" emptied)
  };
  // The lines emptied (no code, or a POOL cell of no pool) hold a presence mark, no
  // dollars: they take no part (a line with dollars there stops the Start, below). So do
  // the CPI codes on this PPI sheet (its first code is 0121): with dollars they would stop it.
  const std::vector<Row> rows = {
      {"'0121", "3", "0121"}, {"*0121", "3", "0121"}, {"**0121", "3", ""}, {"sa123", "3", "SA123"},
      {"GRAND TOTAL", "3", ""}, {"SAF", "3", "SAF"},   {"SA011", "3", "SA011"},  {"SUM", "3", ""},
      {"0121", "0", ""},        {"0121", "", ""},      {"0121", "101", ""},      {"0121", "X", ""},
      {"0121", "100", "0121"},
  };
  std::vector<std::vector<std::string>> data;
  for (const Row& r : rows) {
    const bool ppiCode = !r.expectCode.empty() && r.expectCode[0] >= '0' && r.expectCode[0] <= '9';
    data.push_back({r.code, r.pool, ppiCode ? "1,000" : "*"});
  }
  g.PoolCount = 100;
  Sheet("12/31/2023", data, {{"BLS", "POOL", "FIFO"}});
  ScriptedDialogs dialogs;
  ASSERT_EQ(Run(), StartOutcome::ScanDone);
  ASSERT_EQ(g.SheetHasPoolColumn, 1);
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(g.InputSheet(static_cast<long>(8 + i), 1), rows[i].expectCode) << rows[i].code << " pool " << rows[i].pool;
}

// Every line with dollars lands in a pool or stops the Start, named with its row, code,
// POOL cell and dollars, before anything is calculated; the company has pools 1 to 3. With
// automatic pooling the 5% test places every line whatever its POOL cell holds (a blank
// one is its to fill), so only a line without a code or with dollars that are no amount
// stops; lines without dollars (a mark, nothing, a note) never do, nor does a total (a text
// or nothing in column A, no POOL number) of the lines above it (row 8's $500); a line of
// neither code nor POOL number with dollars of its own stops under either pooling. The rows
// the Start reads end with the last row holding a code or dollars (here GRAND TOTAL).
TEST_F(StartTest, LinesWithDollarsNoPoolWouldTakeStopTheStartNamed) {
  WriteCategoryList({"0121", "0122"});
  struct Case {
    std::vector<std::string> line;  // row 9: code, POOL, FIFO $
    const char* told;               // "" when the Start goes on
    const char* toldAutomatic;      // the same with automatic pooling
  };
  const Case cases[] = {
      {{"0122", "", "1,000"}, "Row 9: 0122, POOL blank, $1,000.00: no pool number", ""},
      {{"0122", "0", "1,000"}, "Row 9: 0122, POOL \"0\", $1,000.00: not a pool of the company (pools 1 to 3)", ""},
      {{"0122", "five", "1,000"}, "Row 9: 0122, POOL \"five\", $1,000.00: not a pool of the company (pools 1 to 3)", ""},
      {{"0122", "-2", "1,000"}, "Row 9: 0122, POOL \"-2\", $1,000.00: not a pool of the company (pools 1 to 3)", ""},
      {{"0122", "101", "1,000"}, "Row 9: 0122, POOL \"101\", $1,000.00: not a pool of the company (pools 1 to 3)", ""},
      {{"0122", "2.5", "1,000"}, "Row 9: 0122, POOL \"2.5\", $1,000.00: no whole number, so no pool of the company (pools 1 to 3)", ""},
      {{"0122", "4", "1,000"}, "Row 9: 0122, POOL \"4\", $1,000.00: not a pool of the company (pools 1 to 3)", ""},
      {{"0122", "2", "one thousand"}, "Row 9: 0122, POOL \"2\", \"one thousand\": the FIFO $ cell is not an amount",
       "Row 9: 0122, POOL \"2\", \"one thousand\": the FIFO $ cell is not an amount"},
      {{"", "2", "1,000"}, "Row 9: (no code), POOL \"2\", $1,000.00: no category code",
       "Row 9: (no code), POOL \"2\", $1,000.00: no category code"},
      // A code cell of no category code on a line that names a pool, or that only a code
      // would begin so, whatever the pooling.
      {{"S1215", "2", "1,000"}, "Row 9: S1215, POOL \"2\", $1,000.00: not a category code",
       "Row 9: S1215, POOL \"2\", $1,000.00: not a category code"},
      {{"Total 2023", "2", "(1,000)"}, "Row 9: Total 2023, POOL \"2\", $-1,000.00: not a category code",
       "Row 9: Total 2023, POOL \"2\", $-1,000.00: not a category code"},
      {{"0000", "2", "1,000"}, "Row 9: 0000, POOL \"2\", $1,000.00: not a category code",
       "Row 9: 0000, POOL \"2\", $1,000.00: not a category code"},
      {{"**0121", "2", "1,000"}, "Row 9: **0121, POOL \"2\", $1,000.00: not a category code",
       "Row 9: **0121, POOL \"2\", $1,000.00: not a category code"},
      {{"SB1", "2", "1,000 *"}, "Row 9: SB1, POOL \"2\", $1,000.00: not a category code",
       "Row 9: SB1, POOL \"2\", $1,000.00: not a category code"},
      // A note that begins as a CPI code would, and a CPI code, on this PPI sheet.
      {{"see note", "2", "1,000"}, "Row 9: see note, POOL \"2\", $1,000.00: not a category code",
       "Row 9: see note, POOL \"2\", $1,000.00: not a category code"},
      {{"SAF11", "2", "1,000"}, "Row 9: SAF11, POOL \"2\", $1,000.00: not a category code",
       "Row 9: SAF11, POOL \"2\", $1,000.00: not a category code"},
      {{"GRAND TOTAL", "2", "see below"}, "Row 9: GRAND TOTAL, POOL \"2\", \"see below\": not a category code",
       "Row 9: GRAND TOTAL, POOL \"2\", \"see below\": not a category code"},
      {{"0122", "", "-250"}, "Row 9: 0122, POOL blank, $-250.00: no pool number", ""},
      // Lines that land in a pool, or hold no dollars.
      {{"0122", "3", "$1,234.50"}, "", ""},
      {{"0122", " 2 ", "(12)"}, "", ""},
      {{"0122", "2", "1000 X"}, "", ""},
      {{"0122", "", "*"}, "", ""},
      {{"0122", "five", "x"}, "", ""},
      {{"0122", "", "0"}, "", ""},
      {{"0122", "", "$ -"}, "", ""},
      {{"GRAND TOTAL", "", "500"}, "", ""},
      {{"Total 2023", "", "$500.00"}, "", ""},
      {{"", "", "500"}, "", ""},  // a pool total of a projected sheet
      {{"GRAND TOTAL", "", "2,000"},
       "Row 9: GRAND TOTAL, POOL blank, $2,000.00: not a category code, nor the total of the lines above it",
       "Row 9: GRAND TOTAL, POOL blank, $2,000.00: not a category code, nor the total of the lines above it"},
      {{"Total 2023", "", "2,000"},
       "Row 9: Total 2023, POOL blank, $2,000.00: not a category code, nor the total of the lines above it",
       "Row 9: Total 2023, POOL blank, $2,000.00: not a category code, nor the total of the lines above it"},
      {{"see note", "", "1,000"},
       "Row 9: see note, POOL blank, $1,000.00: not a category code, nor the total of the lines above it",
       "Row 9: see note, POOL blank, $1,000.00: not a category code, nor the total of the lines above it"},
      {{"S1215", "2", "*"}, "", ""},
      {{"", "", "1,500"}, "Row 9: (no code), POOL blank, $1,500.00: not a category code, nor the total of the lines above it",
       "Row 9: (no code), POOL blank, $1,500.00: not a category code, nor the total of the lines above it"},
      {{"", "", "see below"}, "", ""},
  };
  for (const bool automatic : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line[0] + " | " + c.line[1] + " | " + c.line[2] + (automatic ? " (automatic pooling)" : ""));
      screen_.grid.Reset();
      Sheet("12/31/2023", {{"0121", "1", "500"}, c.line, {"GRAND TOTAL"}}, {{"BLS", "POOL", "FIFO $"}});
      g.AutoPoolNumbers() = automatic ? 1 : 0;
      const String told = automatic ? c.toldAutomatic : c.told;
      ScriptedDialogs dialogs;
      if (!told.empty())
        dialogs.ExpectMsgBox(kFaultySheetLinesTitle, TextMatch::Contains("\n\r" + told + "\n\r"), vbOK, vbOKOnly);
      const StartOutcome outcome = Run();
      if (!told.empty()) {
        EXPECT_EQ(outcome, StartOutcome::Stopped);
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        const String& text = dialogs.Shown()[0].text;
        EXPECT_NE(text.find("Nothing was calculated or saved"), String::npos) << text;
        // Row 8 lands in pool 1 and is not named.
        EXPECT_EQ(text.find("Row 8"), String::npos) << text;
        // A blank POOL cell says when the 5% test fills it.
        EXPECT_EQ(text.find("Pool numbers already assigned?") != String::npos, told.find("no pool number") != String::npos)
            << text;
        continue;
      }
      EXPECT_EQ(outcome, StartOutcome::ScanDone);
      EXPECT_EQ(g.InputSheet(8, 1), "0121");
      // With automatic pooling a line with dollars keeps its code and dollars for the test.
      if (automatic && c.line[0] == "0122" && ParseNumber(c.line[2]) != 0) {
        EXPECT_EQ(g.InputSheet(9, 1), c.line[0]);
        EXPECT_EQ(g.InputSheet(9, 3), screen_.grid.TextRC(9, 3));
      }
    }
  }
}

// A POOL cell holding a number is named as the sheet shows it, and by its number where its
// format shows another: 0.05 in a percent format is the "5%" the user sees, and 2.5 shown "3"
// under "0" is "3" (the line is judged by its number, which is no whole pool).
TEST_F(StartTest, APoolCellIsNamedAsTheSheetShowsIt) {
  WriteCategoryList({"0121", "0122"});
  struct Case {
    double pool;
    const char* picture;
    const char* shown;
    const char* named;  // past POOL
    const char* why;    // why it names no pool
  };
  const Case cases[] = {{0.05, "0%", "5%", "\"5%\" (the cell holds 0.05)", "no whole number, so no pool of the company"},
                        {2.5, "0", "3", "\"3\" (the cell holds 2.5)", "no whole number, so no pool of the company"},
                        {7, "General", "7", "\"7\"", "not a pool of the company"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    screen_.grid.Reset();
    Sheet("12/31/2023", {{"0121", "1", "500"}, {"0122", "1", "1,000"}, {"GRAND TOTAL"}}, {{"BLS", "POOL", "FIFO $"}});
    screen_.grid.SetSelection(9, 2, 9, 2);
    screen_.grid.SetNumberFormat(c.picture);
    screen_.grid.SetNumberRC(9, 2, c.pool);
    ASSERT_EQ(screen_.grid.TextRC(9, 2), c.shown);
    g.AutoPoolNumbers() = 0;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kFaultySheetLinesTitle,
                         TextMatch::Contains(String("\n\rRow 9: 0122, POOL ") + c.named + ", $1,000.00: " + c.why +
                                             " (pools 1 to 3)\n\r"),
                         vbOK, vbOKOnly);
    EXPECT_EQ(Run(), StartOutcome::Stopped);
    EXPECT_EQ(dialogs.Remaining(), 0u);
  }
}

// Several lines are told in one message, in row order, so that one correction of the
// sheet does; a row whose PPI code the list lacks is told by its own message only.
TEST_F(StartTest, FaultyLinesAreToldTogetherOnce) {
  WriteCategoryList({"0121", "0122"});
  Sheet("12/31/2023",
        {{"0121", "", "188,400"}, {"0122", "2", "50"}, {"355", "", "70"}, {"", "1", "30"}, {"0122", "0", "47,600"}},
        {{"BLS", "POOL", "FIFO $"}});
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("PPI CODES NOT FOUND", TextMatch::Contains("Row 10:  355"), vbOK);
  dialogs.ExpectMsgBox(kFaultySheetLinesTitle,
                       TextMatch::Contains("\n\rRow 8: 0121, POOL blank, $188,400.00: no pool number\n\rRow 11: (no "
                                           "code), POOL \"1\", $30.00: no category code\n\rRow 12: 0122, POOL \"0\", $47,600.00: "
                                           "not a pool of the company (pools 1 to 3)\n\r\n\r"),
                       vbOK);
  EXPECT_EQ(Run(), StartOutcome::Stopped);
  EXPECT_EQ(context_.faultyLines.size(), 3u);
}

// Without a POOL column the lines' pools come from the pool number table, so only dollars
// that are no amount stop the Start; on a retail sheet both the RETAIL and the COST cell
// are dollar cells.
TEST_F(StartTest, DollarsThatAreNoAmountStopTheStartInEveryDollarColumn) {
  WriteCategoryList({"0121", "0122"});
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> headings;
    std::vector<std::string> line;  // row 9
    const char* told;               // "" when the Start goes on
  };
  const std::vector<std::vector<std::string>> retail = {{"BLS", "POOL", "RETAIL", "COST"}};
  const Case cases[] = {
      {"no POOL column, text", {{"BLS", "FIFO $"}}, {"0122", "n/a"}, "Row 9: 0122, \"n/a\": the FIFO $ cell"},
      {"no POOL column, blank code", {{"BLS", "FIFO $"}}, {"", "1,000"},
       "Row 9: (no code), $1,000.00: not a category code, nor the total of the lines above it"},
      {"no POOL column, blank code, a total", {{"BLS", "FIFO $"}}, {"", "500"}, ""},
      {"no POOL column, amount", {{"BLS", "FIFO $"}}, {"0122", "1,000"}, ""},
      {"no POOL column, S1215", {{"BLS", "FIFO $"}}, {"S1215", "1,000"}, "Row 9: S1215, $1,000.00: not a category code"},
      {"no POOL column, 0", {{"BLS", "FIFO $"}}, {"0", "1,000"}, "Row 9: 0, $1,000.00: not a category code"},
      {"no POOL column, a total", {{"BLS", "FIFO $"}}, {"Total 2023", "500"}, ""},
      {"no POOL column, a line of its own", {{"BLS", "FIFO $"}}, {"Total 2023", "1,000"},
       "Row 9: Total 2023, $1,000.00: not a category code, nor the total of the lines above it"},
      {"no POOL column, a note", {{"BLS", "FIFO $"}}, {"see note", "1,000"},
       "Row 9: see note, $1,000.00: not a category code, nor the total of the lines above it"},
      {"retail, cost as text", retail, {"0122", "2", "1,000", "eight hundred"},
       "Row 9: 0122, POOL \"2\", \"eight hundred\": the FIFO $ cell"},
      {"retail, cost only, blank POOL", retail, {"0122", "", "", "800"}, "Row 9: 0122, POOL blank, $800.00 cost: no pool"},
      {"retail, both amounts", retail, {"0122", "2", "1,000", "800"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen_.grid.Reset();
    g.RetailOrCost = c.headings == retail ? RetailMethod : CostMethod;
    std::vector<std::string> first = {"0121", "1", "500", "400"};
    if (c.headings[0].size() == 2) first = {"0121", "500"};
    Sheet("12/31/2023", {first, c.line, {"GRAND TOTAL"}}, c.headings);
    ScriptedDialogs dialogs;
    if (*c.told != 0) dialogs.ExpectMsgBox(kFaultySheetLinesTitle, TextMatch::Contains(c.told), vbOK, vbOKOnly);
    EXPECT_EQ(Run(), *c.told != 0 ? StartOutcome::Stopped : StartOutcome::ScanDone);
  }
}

// A line of no code is a total when its dollars are those of the category lines above it:
// the lines the run takes and those a stop names for a correction that makes them category
// lines (a blank POOL cell), with or without a note or a total of its own that a stop names
// too, so a correct GRAND TOTAL below such a line is not named. A total that does not tie is told by the
// column that does not (retail or cost). Every row with dollars is read, below the last code
// row too. The company has pools 1 to 3.
TEST_F(StartTest, TotalsAreJudgedAgainstTheCategoryLinesOnEveryRowWithDollars) {
  WriteCategoryList({"0121", "0122"});
  using Rows = std::vector<std::vector<std::string>>;
  const Rows oneColumn = {{"BLS", "FIFO $"}};
  const Rows poolColumn = {{"BLS", "POOL", "FIFO $"}};
  const Rows retail = {{"BLS", "POOL", "RETAIL $", "COST $"}};
  struct Case {
    const char* name;
    Rows headings;
    Rows lines;                      // from row 8
    std::vector<std::string> named;  // the lines the stop names, in order (none: the Start goes on)
    std::vector<std::string> totals = {};  // "row: dollars" of the totals passed (when it goes on)
  };
  const Case cases[] = {
      {"a note above a GRAND TOTAL that ties",
       oneColumn,
       {{"0121", "500"}, {"0122", "300"}, {"see note", "1,000"}, {"GRAND TOTAL", "800"}},
       {"Row 10: see note, $1,000.00: not a category code, nor the total of the lines above it"}},
      {"a note counted in a GRAND TOTAL that ties",
       oneColumn,
       {{"0121", "500"}, {"see note", "1,000"}, {"0122", "300"}, {"GRAND TOTAL", "1,800"}},
       {"Row 9: see note, $1,000.00: not a category code, nor the total of the lines above it"}},
      {"a note and a GRAND TOTAL that ties neither with it nor without it",
       oneColumn,
       {{"0121", "500"}, {"see note", "1,000"}, {"0122", "300"}, {"GRAND TOTAL", "1,700"}},
       {"Row 9: see note, $1,000.00: not a category code, nor the total of the lines above it",
        "Row 11: GRAND TOTAL, $1,700.00: not a category code, nor the total of the lines above it"}},
      {"a total above the lines, a GRAND TOTAL that ties",
       oneColumn,
       {{"Total 2022", "750"}, {"0121", "500"}, {"0122", "300"}, {"GRAND TOTAL", "800"}},
       {"Row 8: Total 2022, $750.00: not a category code, nor the total of the lines above it"}},
      {"a line with a blank POOL cell counts in the GRAND TOTAL",
       poolColumn,
       {{"0121", "1", "500"}, {"0122", "", "300"}, {"GRAND TOTAL", "", "800"}},
       {"Row 9: 0122, POOL blank, $300.00: no pool number"}},
      {"a pool subtotal and a GRAND TOTAL beside a note",
       poolColumn,
       {{"0121", "1", "500"}, {"Pool 1", "", "500"}, {"see note", "", "20"}, {"0122", "2", "300"},
        {"GRAND TOTAL", "", "800"}},
       {"Row 10: see note, POOL blank, $20.00: not a category code, nor the total of the lines above it"}},
      {"retail and cost totals that tie",
       retail,
       {{"0121", "1", "500", "400"}, {"0122", "2", "1,000", "800"}, {"GRAND TOTAL", "", "1,500", "1,200"}},
       {},
       {"10: $1,500.00 retail and $1,200.00 cost"}},
      {"a cost total $1 off",
       retail,
       {{"0121", "1", "500", "400"}, {"0122", "2", "1,000", "800"}, {"GRAND TOTAL", "", "1,500", "1,201"}},
       {"Row 10: GRAND TOTAL, POOL blank, $1,201.00 cost: not a category code, nor the total of the lines above "
        "it"}},
      {"a retail total $1 off",
       retail,
       {{"0121", "1", "500", "400"}, {"0122", "2", "1,000", "800"}, {"GRAND TOTAL", "", "1,501", "1,200"}},
       {"Row 10: GRAND TOTAL, POOL blank, $1,501.00 retail: not a category code, nor the total of the lines above "
        "it"}},
      {"both totals off",
       retail,
       {{"0121", "1", "500", "400"}, {"0122", "2", "1,000", "800"}, {"GRAND TOTAL", "", "1,501", "1,201"}},
       {"Row 10: GRAND TOTAL, POOL blank, $1,501.00 retail and $1,201.00 cost: not a category code, nor the "
        "total of the lines above it"}},
      {"a cost-only line with a blank POOL cell",
       retail,
       {{"0121", "1", "500", "400"}, {"0122", "", "", "800"}},
       {"Row 9: 0122, POOL blank, $800.00 cost: no pool number"}},
      {"a line without a code below the last code row, $1 off",
       oneColumn,
       {{"0121", "500"}, {"0122", "300"}, {""}, {"", "801"}},
       {"Row 11: (no code), $801.00: not a category code, nor the total of the lines above it"}},
      {"a line of its own below the GRAND TOTAL",
       poolColumn,
       {{"0121", "1", "500"}, {"0122", "2", "300"}, {"GRAND TOTAL", "", "800"}, {""}, {"", "", "50,000"}},
       {"Row 12: (no code), POOL blank, $50,000.00: not a category code, nor the total of the lines above it"}},
      {"a total without a code below the last code row",
       oneColumn,
       {{"0121", "500"}, {"0122", "300"}, {""}, {"", "800"}},
       {},
       {"11: $800.00"}},
      {"a cost total without a code below the last code row",
       retail,
       {{"0121", "1", "500", "400"}, {"0122", "2", "1,000", "800"}, {""}, {"", "", "", "1,300"}},
       {"Row 11: (no code), POOL blank, $1,300.00 cost: not a category code, nor the total of the lines above it"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen_.grid.Reset();
    g.RetailOrCost = c.headings == retail ? RetailMethod : CostMethod;
    Sheet("12/31/2023", c.lines, c.headings);
    ScriptedDialogs dialogs;
    String told;
    for (const std::string& line : c.named) told += "\n\r" + line;
    if (!c.named.empty())
      dialogs.ExpectMsgBox(kFaultySheetLinesTitle, TextMatch::Contains(told + "\n\r\n\rNothing was calculated"), vbOK,
                           vbOKOnly);
    EXPECT_EQ(Run(), c.named.empty() ? StartOutcome::ScanDone : StartOutcome::Stopped);
    EXPECT_EQ(dialogs.Remaining(), 0u);
    if (!c.named.empty()) {
      // Those lines alone are named.
      ASSERT_EQ(dialogs.Shown().size(), 1u);
      EXPECT_EQ(context_.faultyLines.size(), c.named.size()) << dialogs.Shown()[0].text;
      continue;
    }
    std::vector<std::string> totals;
    for (const IpicSheetTotalLine& t : g.SheetTotalLines) totals.push_back(CStr(t.row) + ": " + t.dollars);
    EXPECT_EQ(totals, c.totals);
  }
}

TEST_F(StartTest, TextsWithoutPoolColumnAndDollarTexts) {
  WriteCategoryList({"0121"});
  Sheet("12/31/2023",
        {{"0121", "1234.5"}, {"GRAND TOTAL", " 1,234.50 "}, {"SUM", "X"}, {"", "see below"}, {"0121", "*"}});
  screen_.grid.SetTextRC(3, 1, "  C:\\data\\input.xls  ");
  screen_.grid.SetTextRC(9, 2, " 1,234.50 ");
  ScriptedDialogs dialogs;
  ASSERT_EQ(Run(), StartOutcome::ScanDone);
  EXPECT_EQ(g.InputSheet(9, 1), "RAND TOTAL");
  EXPECT_EQ(g.InputSheet(9, 2), " 1,234.50 ");
  EXPECT_EQ(g.InputSheet(10, 1), "SUM");
  EXPECT_EQ(g.InputSheet(10, 2), "X");
  EXPECT_EQ(g.InputSheet(11, 2), "");  // an empty code empties the row (a note, no dollars)
  EXPECT_EQ(g.InputSheet(12, 2), "*");
  EXPECT_EQ(g.InputSheet(3, 1), "C:\\data\\input.xls");
}

TEST_F(StartTest, LifoCostComplementBlock) {
  WriteCategoryList({"0121"});
  g.PoolCount = 5;
  Sheet("12/31/2023",
        {{"0121", "100"},
         {"LIFO COST COMPLEMENTS"},
         {"POOL", "COMPLEMENT"},  // a heading row: passed over
         {"2", "0.75"},
         {"4", "$0.5"},
         {"1", "0"},
         {"5", ""},
         {"see note 3"}});
  g.InputLifoCostComplement.ReDim(0, 5);
  g.InputLifoCostComplement(1) = 0.3;
  g.InputLifoCostComplement(5) = 0.4;
  ScriptedDialogs dialogs;
  ASSERT_EQ(Run(), StartOutcome::ScanDone);
  EXPECT_EQ(g.SecondDollarColumn, 2);
  EXPECT_EQ(g.InputLifoCostComplement(2), 0.75);
  EXPECT_EQ(g.InputLifoCostComplement(4), 0.5);
  EXPECT_EQ(g.InputLifoCostComplement(1), 0.3);  // a value of 0 leaves it
  EXPECT_EQ(g.InputLifoCostComplement(5), 0.4);  // so does an empty cell
  EXPECT_EQ(g.InputSheet(9, 1), "");              // the block takes no part
  EXPECT_EQ(g.InputSheet(10, 1), "");
}

// Every value a complement row may hold, in its complement cell and in its pool cell, through
// the Start: the complement is taken by the LIFO cost complement's rule as Screen 3 takes it,
// the pool by the POOL cell's rule; anything either refuses stops the Start naming the cell
// and what was written, and no complement is taken.
TEST_F(StartTest, LifoCostComplementRowsAreReadByTheirRules) {
  struct Case {
    std::string pool;
    std::string complement;
    double taken;        // pool 2's complement afterwards (0.3 before): when refused, unchanged
    const char* named;   // the refused cell as the message names it, "" when taken
  };
  const std::vector<Case> cases = {
      {"2", "", 0.3, ""},
      {"2", "0", 0.3, ""},
      {"2", "0.6", 0.6, ""},
      {"2", ".6", 0.6, ""},
      {"2", "$0.6", 0.6, ""},
      {"2", "1.5", 1.5, ""},
      {"2", "-0.6", 0.3, "Cell B10, \"-0.6\": not a LIFO cost complement"},
      {"2", "(0.6)", 0.3, "Cell B10, \"(0.6)\": not a LIFO cost complement"},
      {"2", "60%", 0.3, "Cell B10, \"60%\": not a LIFO cost complement"},
      {"2", "(3%)", 0.3, "Cell B10, \"(3%)\": not a LIFO cost complement"},
      {"2", "3.6", 0.3, "Cell B10, \"3.6\": not a LIFO cost complement"},
      {"2", "1e1", 0.3, "Cell B10, \"1e1\": not a LIFO cost complement"},
      {"2", "2187x", 0.3, "Cell B10, \"2187x\": not a LIFO cost complement"},
      {"2", "sixty", 0.3, "Cell B10, \"sixty\": not a LIFO cost complement"},
      {"2", "99999999999999999", 0.3, "Cell B10, \"99999999999999999\": not a LIFO cost complement"},
      {"", "0.6", 0.3, "Cell A10, blank: no pool number"},
      {"3.6", "0.6", 0.3, "Cell A10, \"3.6\": no whole number, so no pool of the company (pools 1 to 5)"},
      {"0", "0.6", 0.3, "Cell A10, \"0\": not a pool of the company"},
      {"-2", "0.6", 0.3, "Cell A10, \"-2\": not a pool of the company"},
      {"6", "0.6", 0.3, "Cell A10, \"6\": not a pool of the company"},
      {"1e1", "0.6", 0.3, "Cell A10, \"1e1\": not a pool of the company"},
      {"2187x", "0.6", 0.3, "Cell A10, \"2187x\": not a pool of the company"},
      {"60%", "0.6", 0.3, "Cell A10, \"60%\": not a pool of the company"},
      {"five", "0.6", 0.3, "Cell A10, \"five\": not a pool of the company"},
  };
  WriteCategoryList({"0121"});
  g.PoolCount = 5;
  for (const Case& c : cases) {
    const std::string name = "pool \"" + c.pool + "\", complement \"" + c.complement + "\"";
    screen_.grid.Reset();
    Sheet("12/31/2023", {{"0121", "100"}, {"LIFO COST COMPLEMENTS"}, {c.pool, c.complement}});
    g.InputLifoCostComplement.ReDim(0, 5);
    g.InputLifoCostComplement(2) = 0.3;
    ScriptedDialogs dialogs;
    const bool refused = *c.named != '\0';
    if (refused) dialogs.ExpectMsgBox(kUnreadableLifoCostComplementsTitle, TextMatch::Contains(c.named), vbOK);
    EXPECT_EQ(Run(), refused ? StartOutcome::Stopped : StartOutcome::ScanDone) << name;
    EXPECT_EQ(g.InputLifoCostComplement(2), c.taken) << name;
    if (refused && !dialogs.Shown().empty()) {
      EXPECT_NE(dialogs.Shown()[0].text.find("below row 9 of the IPIC data input sheet"), String::npos) << name;
    }
  }
}

TEST_F(StartTest, PpiCodeRepair) {
  WriteCategoryList({"0120", "0121", "0211", "11", "012345678901", "0121A", "0400"},
                    {{"1011", "3311"}});
  g.CategoryLinesPresent = 0;
  g.CodeWidth = 12;
  g.CategoryCodeLines(1) = "1011";
  g.CategoryNameLines(1) = "3311";
  g.CategoryLinesPresent = 1;
  struct Row {
    std::string code;
    String expect;  // InputSheet(r, 1)
    String cell;    // the grid's cell afterwards
  };
  const std::vector<Row> rows = {
      {"0120", "0120", "0120"},   {"01210", "0121", "0121"}, {"10", "10", "10"},     {"110", "11", "11"},
      {"211", "0211", "0211"},    {"211", "0211", "0211"},   {"355", "", "355"},     {"355", "", "355"},
      {"3311", "1011", "3311"},   {"0121#X", "0121", "0121#X"}, {"0121^", "0121", "0121^"}, {"0121@2", "0121", "0121@2"},
      {"012A", "012A", "012A"},   {"400", "0400", "0400"},   {"7770", "", "7770"},
  };
  std::vector<std::vector<std::string>> data;
  for (const Row& r : rows) data.push_back({r.code, "100"});
  Sheet("12/31/2023", data);
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("PPI CODES NOT FOUND", TextMatch::Contains("Row 14:  355"), vbOK);
  ASSERT_EQ(Run(), StartOutcome::ScanDone);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const long r = static_cast<long>(8 + i);
    EXPECT_EQ(g.InputSheet(r, 1), rows[i].expect) << rows[i].code;
    EXPECT_EQ(screen_.grid.TextRC(r, 1), rows[i].cell) << rows[i].code;
  }
  EXPECT_EQ(g.CategoryLinesUsed, 1);
  EXPECT_EQ(context_.ppiRowsPresent, 1);
  EXPECT_EQ(context_.droppedRows.size(), 3u);
  EXPECT_EQ(context_.usedUpCodes, (std::vector<String>{"400", "7770"}));
  // The codes read as a shorter listed code are kept as typed, for the run's messages and
  // Report 23 to name: "01210" (row 9) as 0121, "110" (row 11) as 11.
  ASSERT_EQ(g.ShortenedSheetCodes.size(), 2u);
  EXPECT_EQ(g.ShortenedSheetCodes[0].row, 9);
  EXPECT_EQ(g.ShortenedSheetCodes[0].typed, "01210");
  EXPECT_EQ(g.ShortenedSheetCodes[0].code, "0121");
  EXPECT_EQ(g.ShortenedSheetCodes[1].row, 11);
  EXPECT_EQ(g.ShortenedSheetCodes[1].typed, "110");
  EXPECT_EQ(g.ShortenedSheetCodes[1].code, "11");
  EXPECT_EQ(g.CodeWidth, 12);
  EXPECT_EQ(g.PpiInUse, 0);
}

// A code the Start reads as a shorter listed code is kept as its cell shows it, for the run's
// messages and Report 23 to name: blanks around it and the apostrophe that marks a text entry
// ("'0110", which a spreadsheet shows as 0110) are no part of it, and a first character the
// scan drops ("X01210") is. Each row keeps its own code and its own dollars.
TEST_F(StartTest, ShortenedCodesAreKeptAsTheSheetShowsThem) {
  WriteCategoryList({"01", "0121", "0211"});
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> rows;  // from sheet row 8: code, FIFO $
    std::vector<String> codes;                   // InputSheet(r, 1) of each row afterwards
    std::vector<IpicShortenedCode> kept;         // g.ShortenedSheetCodes
  };
  const std::vector<Case> cases = {
      {"one row as typed", {{"0121", "412500"}}, {"0121"}, {}},
      {"one row typed longer", {{"01210", "96250"}}, {"0121"}, {{8, "01210", "0121"}}},
      {"one code typed two ways", {{"0121", "412500"}, {"01210", "96250"}}, {"0121", "0121"}, {{9, "01210", "0121"}}},
      {"apostrophe", {{"0211", "100"}, {"'0110", "96250"}}, {"0211", "01"}, {{9, "0110", "01"}}},
      {"apostrophe, listed code", {{"'0121", "96250"}}, {"0121"}, {}},
      {"leading blank", {{" 01210", "96250"}}, {"0121"}, {{8, "01210", "0121"}}},
      {"first character dropped", {{"X01210", "96250"}}, {"0121"}, {{8, "X01210", "0121"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen_.grid.Reset();
    Sheet("12/31/2023", c.rows);
    ScriptedDialogs dialogs;
    ASSERT_EQ(Run(), StartOutcome::ScanDone);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const long r = static_cast<long>(8 + i);
      EXPECT_EQ(g.InputSheet(r, 1), c.codes[i]) << "row " << r;
      // Each row's dollars stay beside it.
      EXPECT_EQ(g.InputSheet(r, 2), c.rows[i][1]) << "row " << r;
    }
    ASSERT_EQ(g.ShortenedSheetCodes.size(), c.kept.size());
    for (std::size_t i = 0; i < c.kept.size(); ++i) {
      EXPECT_EQ(g.ShortenedSheetCodes[i].row, c.kept[i].row);
      EXPECT_EQ(g.ShortenedSheetCodes[i].typed, c.kept[i].typed);
      EXPECT_EQ(g.ShortenedSheetCodes[i].code, c.kept[i].code);
      // The run takes the code read: the cell holds it now.
      EXPECT_EQ(screen_.grid.TextRC(c.kept[i].row, 1), c.kept[i].code);
    }
  }
}

TEST_F(StartTest, MissingCategoryListStopsWithTheOpenersMessageOnly) {
  Sheet("12/31/2023", {{"01210", "100"}});
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("MISSING Tarnwick IPIC FILE", TextMatch::Contains("catname.ppi"), vbOK);
  EXPECT_EQ(Run(), StartOutcome::Failed);
  EXPECT_EQ(g.IpicStatus, IpicRunReferenceFileMissing);
}

TEST_F(StartTest, CpiSheetNeverReadsTheCategoryList) {
  Sheet("12/31/2023", {{"SA0", "100"}, {"SAF11^", "50"}});
  ScriptedDialogs dialogs;
  EXPECT_EQ(Run(), StartOutcome::ScanDone);
  EXPECT_EQ(g.InputSheet(9, 1), "SAF11^");
  EXPECT_FALSE(context_.categoryList.Loaded());
}

}  // namespace
}  // namespace tw
