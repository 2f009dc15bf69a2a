// The main menu's captions, the visibility of its optional buttons and the report
// buttons' shared steps, on the shared state and the company folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/files/company_transaction.h"
#include "core/state/shared_state.h"
#include "mainmenu_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/workbook_grid.h"
#include "shell/logic/main_menu_captions.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/report_buttons.h"

namespace tw {
namespace {

using testing_mainmenu::MainMenuTest;

// Drives the main menu's caption, button-visibility and report-step functions directly, without a
// window. Each test writes the shared state `g` and puts files into the company folder, calls one
// of these functions, and then compares the returned texts or route and the flags left in `g`.
// ScriptedDialogs supplies the answers to message boxes, so a test queues the boxes it expects
// before the call that raises them. Flags and files outlive a single call, so tests with several
// steps reset or remove them in between; otherwise a later check could pass on an earlier result.
class MainMenuLogicTest : public MainMenuTest {
 protected:
  // Labels the first `count` periods with year ends, period k getting 1999 + k: period 1 is
  // 12/31/2000, period 3 is 12/31/2002 and period 100 is 12/31/2099. The loop runs on to
  // kMaxPeriods and blanks the rest, so no label from earlier state remains.
  static void Labels(int count) {
    for (int k = 1; k <= kMaxPeriods; ++k) g.PeriodName(k) = k <= count ? "12/31/" + std::to_string(1999 + k) : "";
  }
};

TEST_F(MainMenuLogicTest, LoadCaptionsNameFirstLastAndNextPeriod) {
  Labels(100);
  g.ProgramVersion = "5.4.14";
  // With three periods closed, the last closed is period 3 (12/31/2002) and the next is period 4
  // (12/31/2003). Closing, projecting and data entry name the next period, while unclosing and the
  // end of the historical range name the last closed one.
  g.PeriodsClosed = 3;
  MainMenuCaptions c = ComputeMainMenuCaptions();
  EXPECT_EQ(c.frame1, "HISTORICAL DATA(12/31/2000 to 12/31/2002)");
  EXPECT_EQ(c.label4, "Version 5.4.14");
  EXPECT_EQ(c.frame6, "PROJECTION(12/31/2003)Report");
  EXPECT_EQ(c.command9, "Close 12/31/2003");
  EXPECT_EQ(c.command10, "Unclose 12/31/2002");
  EXPECT_EQ(c.command11, "Enter Values For 12/31/2003 (Screen 3)");
  EXPECT_EQ(c.frame5, "NON-IPIC METHOD DATA INPUT FOR 12/31/2003");
  EXPECT_EQ(c.text3, "Last Period Closed=12/31/2002");
  EXPECT_EQ(c.command20, "IPIC(Simplified LIFO) Data input/calc/reports/methods");

  // With nothing closed there is no range to show, so the frame title loses its parentheses. The
  // next period is period 1, and "Unclose " ends in its blank because no closed period can follow
  // it.
  g.PeriodsClosed = 0;
  c = ComputeMainMenuCaptions();
  EXPECT_EQ(c.frame1, "HISTORICAL DATA");
  EXPECT_EQ(c.command9, "Close 12/31/2000");
  EXPECT_EQ(c.command10, "Unclose ");
}

TEST_F(MainMenuLogicTest, CaptionsAfterThePeriodsChangedReadAsTheLoadWritesThem) {
  // A close or an unclose refreshes the captions from the same texts as the load: one
  // wording whatever changed the periods.
  Labels(100);
  // One more closed period than in the load test moves both ends on by a year: last closed 1999 +
  // 4 = 2003, next 2004.
  g.PeriodsClosed = 4;
  const MainMenuCaptions c = ComputeMainMenuCaptions();
  EXPECT_EQ(c.text3, "Last Period Closed=12/31/2003");
  EXPECT_EQ(c.frame1, "HISTORICAL DATA(12/31/2000 to 12/31/2003)");
  EXPECT_EQ(c.frame5, "NON-IPIC METHOD DATA INPUT FOR 12/31/2004");
  EXPECT_EQ(c.frame6, "PROJECTION(12/31/2004)Report");
  EXPECT_EQ(c.command11, "Enter Values For 12/31/2004 (Screen 3)");
  EXPECT_EQ(c.command9, "Close 12/31/2004");
  EXPECT_EQ(c.command10, "Unclose 12/31/2003");
}

TEST_F(MainMenuLogicTest, WithAllHundredPeriodsClosedNoCaptionNamesAPeriod101) {
  Labels(100);
  // Period 100 is the last one that can be closed, so captions that normally name the next period
  // need a wording of their own, while those naming the last closed period still read 12/31/2099.
  g.PeriodsClosed = 100;
  EXPECT_FALSE(NextPeriodExists());
  const MainMenuCaptions load = ComputeMainMenuCaptions();
  EXPECT_EQ(load.command9, "No Further Period to Close");
  EXPECT_EQ(load.command10, "Unclose 12/31/2099");
  EXPECT_EQ(load.frame1, "HISTORICAL DATA(12/31/2000 to 12/31/2099)");
  // By the numbering of Labels a period 101 would be 1999 + 101 = 2100, so finding that year in a
  // caption would mean it had looked past the last period.
  for (const String& text : {load.frame6, load.frame5}) {
    EXPECT_EQ(text.find("2100"), String::npos) << text;
    EXPECT_NE(text.find("all 100 periods closed"), String::npos) << text;
  }
  EXPECT_EQ(load.command11, "No Further Period to Enter (Screen 3)");
  EXPECT_EQ(MenuPeriodLabel(101), "");
}

TEST_F(MainMenuLogicTest, OptionalButtonsFollowTheCompanyFiles) {
  struct Case {
    bool rates, history, shown;
  };
  // The buttons need both files, the rates and the history; either one alone keeps them hidden.
  // The two cases with a history come last, so a file written by one of them cannot affect a case
  // that expects none.
  for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                       Case{true, true, true}}) {
    std::filesystem::remove(InCompany("uccrates.xlp"));
    std::filesystem::remove(InCompany("bhist.dat"));
    if (c.rates) WriteText(InCompany("uccrates.xlp"), "x");
    // Written in capitals and left empty: the file counts by being there, whatever the case of its
    // name and without a look at its contents.
    if (c.history) WriteText(InCompany("BHIST.DAT"), "");
    EXPECT_EQ(UnicapButtonsShown(), c.shown) << c.rates << c.history;
  }
  EXPECT_FALSE(IpicReportsButtonShown());
  // A workbook whose name merely ends in Rpts.xlp does not bring up the button; the IPICRpts name
  // written next does.
  WriteText(InCompany("xRpts.xlp"), "x");
  EXPECT_FALSE(IpicReportsButtonShown());
  WriteText(InCompany("IPICRpts122015.xlp"), "x");
  EXPECT_TRUE(IpicReportsButtonShown());

  g.RetailOrCost = RetailMethod;
  EXPECT_FALSE(ProjectionShown());
  g.RetailOrCost = CostMethod;
  EXPECT_TRUE(ProjectionShown());

  EXPECT_FALSE(FifoPoolsNamed());
  // This single name, far up the pool table in slot 150, turns the answer from false to true, so
  // the search must reach that slot.
  g.PoolName(150) = "~Imports";
  EXPECT_TRUE(FifoPoolsNamed());
}

// Screen 3's button: with a history file, or, before any history, when a pool's base
// period is the next period (its base data are entered on Screen 3).
TEST_F(MainMenuLogicTest, ScreenThreeButtonShowsWithHistoryOrAPoolBasedInTheNextPeriod) {
  Labels(100);
  // One closed period makes period 2 the next one, so without a history file a case shows the
  // button exactly when one of the base periods below is 2.
  g.PeriodsClosed = 1;
  g.PoolCount = 2;
  g.PoolName(1) = "Hardware";
  g.PoolName(2) = "Paint";
  struct Case {
    Integer base1, base2;
    bool history, shown;
  } cases[] = {
      {1, 1, false, false},  // history to be entered first, in the history editor
      {1, 2, false, true},   // pool 2 starts in the next period
      {2, 2, false, true},
      {3, 3, false, false},  // not before the period after next
      {1, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.base1) + " " + std::to_string(c.base2) + " " + std::to_string(c.history));
    std::filesystem::remove(InCompany("bhist.dat"));
    if (c.history) WriteText(InCompany("bhist.dat"), "");
    g.PoolBasePeriod(1) = c.base1;
    g.PoolBasePeriod(2) = c.base2;
    EXPECT_EQ(NonIpicInputShown(), c.shown);
  }
  std::filesystem::remove(InCompany("bhist.dat"));
  // Pool 2 is again based in the next period, which showed the button above; only its blank name
  // now makes the answer false.
  g.PoolBasePeriod(2) = 2;
  g.PoolName(2) = "  ";  // a pool without a name counts for nothing
  EXPECT_FALSE(PoolBasedInNextPeriod());
  EXPECT_FALSE(NonIpicInputShown());
}

TEST_F(MainMenuLogicTest, RequireHistoryFileRefusesWithoutBhistAndSetsTheFlag) {
  // A folder other than the company's, to prove that the check puts DiskDriveDefault back to
  // WherePath even when it refuses.
  g.DiskDriveDefault = "/elsewhere/";
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Tarnwick", "No History File Available For This Company", vbOK, vbOKOnly);
    EXPECT_FALSE(RequireHistoryFile());
  }
  EXPECT_EQ(g.NoHistoryFileFlag, 1);
  EXPECT_EQ(g.DiskDriveDefault, g.WherePath);

  // A history held in layerhistory.dat alone is no history for these reports.
  g.NoHistoryFileFlag = 0;
  WriteText(InCompany("layerhistory.dat"), "");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Tarnwick", "No History File Available For This Company", vbOK);
    EXPECT_EQ(Report16aStep(false), ReportRoute::Stop);
  }
  EXPECT_EQ(g.NoHistoryFileFlag, 1);

  // An empty bhist.dat is enough, since the check asks only whether the file exists. On success it
  // also leaves the full path in WhereFile.
  WriteText(InCompany("bhist.dat"), "");
  ScriptedDialogs quiet;
  EXPECT_TRUE(RequireHistoryFile());
  EXPECT_EQ(g.WhereFile, g.WherePath + "bhist.dat");
}

// This step refuses with a message of its own and leaves NoHistoryFileFlag at 0, whereas
// RequireHistoryFile sets it to 1 when it refuses.
TEST_F(MainMenuLogicTest, Report16WithUnicapRefusesWithoutHistoryAndLeavesTheFlag) {
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("MISSING LIFO HISTORY FILE", "No LIFO history file exists. LIFO history data must first be input.",
                       vbOK, vbOKOnly);
  EXPECT_EQ(Report16UnicapStep(), ReportRoute::Stop);
  EXPECT_EQ(g.NoHistoryFileFlag, 0);
}

TEST_F(MainMenuLogicTest, Report16ChecksPoolsThenOffersToCreateTheHistory) {
  // Neither pools nor a history exist here, yet only the message about pools is expected: the pool
  // check comes first and ends the step before the question about the history.
  g.PoolCount = 0;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("POOLS NOT YET DEFINED!",
                         "No pools have been defined yet.\r\n\r\nGo to Company Setup screen to enter pool names.", vbOK,
                         vbOKOnly);
    EXPECT_EQ(Report16Step(), ReportRoute::Stop);
  }
  g.PoolCount = 2;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("No LIFO history file exists", "Do you want to create history file?", vbNo, vbYesNo);
    EXPECT_EQ(Report16Step(), ReportRoute::Stop);
  }
  // Declining stops the step without touching the flag. Only the Yes below sets it to 1 and sends
  // the user straight to the report.
  EXPECT_EQ(g.NoHistoryFileFlag, 0);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("No LIFO history file exists", "Do you want to create history file?", vbYes);
    EXPECT_EQ(Report16Step(), ReportRoute::ReportAtOnce);
  }
  EXPECT_EQ(g.NoHistoryFileFlag, 1);

  // The next company has its history: the mark the previous one left is gone.
  WriteText(InCompany("bhist.dat"), "");
  {
    ScriptedDialogs dialogs;
    // The route is ignored because it depends on the period options; this call matters only for
    // clearing the flag that the Yes above left at 1.
    Report16Step();
  }
  EXPECT_EQ(g.NoHistoryFileFlag, 0);
}

TEST_F(MainMenuLogicTest, PeriodChoiceIsSkippedDuringAutomatedPrintingOrWithTheYearsOptionOff) {
  WriteText(InCompany("bhist.dat"), "");
  g.PoolCount = 1;
  struct Case {
    Single skip;
    Integer yearsOff;
    ReportRoute route;
  };
  // The period choice is skipped at a skip value of 1 or with the years option off. The value 0.5
  // still leads to the choice, so a test for any nonzero value would break the last case.
  for (const Case c : {Case{0.0f, 0, ReportRoute::PeriodSelection}, Case{1.0f, 0, ReportRoute::ReportAtOnce},
                       Case{0.0f, 1, ReportRoute::ReportAtOnce}, Case{0.5f, 0, ReportRoute::PeriodSelection}}) {
    g.SkipPrintDialog = c.skip;
    g.YearsOptionOff = c.yearsOff;
    ScriptedDialogs dialogs;
    // Cleared on each pass so that the value checked next must come from Report16Step, not from
    // the Report 16a step of the pass before.
    g.ReportSelector = 0;
    EXPECT_EQ(Report16Step(), c.route) << c.skip << " " << c.yearsOff;
    EXPECT_EQ(g.ReportSelector, HistoryReport16);
    EXPECT_EQ(Report17Step(false), c.route);
    EXPECT_EQ(g.ReportSelector, HistoryReport17);
    EXPECT_EQ(Report16aStep(false), c.route);
    EXPECT_EQ(g.ReportSelector, HistoryReport16a);
    EXPECT_EQ(Report15Step(), c.route);
    EXPECT_EQ(g.Report15SelectedPeriod, 0);
  }
  // Editing opens Report 16 at once whatever the option says.
  g.SkipPrintDialog = 0;
  g.YearsOptionOff = 0;
  // Both options would allow the period choice here, so the edit selector alone causes the direct
  // route. The step must also keep that selector instead of replacing it with HistoryReport16, as
  // it does above.
  g.ReportSelector = HistoryEdit;
  ScriptedDialogs dialogs;
  EXPECT_EQ(Report16Step(), ReportRoute::ReportAtOnce);
  EXPECT_EQ(g.ReportSelector, HistoryEdit);
}

TEST_F(MainMenuLogicTest, UnicapTwinsLoadTheRatesThroughTheRegisteredLoader) {
  WriteText(InCompany("bhist.dat"), "");
  int loads = 0;
  // The expectations inside the loader run at the moment it is called, so they prove that the rate
  // request and the "T" mark are set before the rates are loaded, not merely by the time the step
  // returns.
  RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [&] {
    ++loads;
    EXPECT_EQ(g.RateTableRequest, 16);
    EXPECT_EQ(g.WithUnicap, "T");
  });
  ScriptedDialogs dialogs;
  // Turns the period choice off, which is why the Report 16 step below goes to the report at once.
  g.YearsOptionOff = 1;
  EXPECT_TRUE(Report18Step(true));
  EXPECT_EQ(g.Report18UnicapFlag, 1);
  Report18Finished();
  EXPECT_EQ(g.Report18UnicapFlag, 0);
  EXPECT_EQ(Report16UnicapStep(), ReportRoute::ReportAtOnce);
  EXPECT_EQ(g.ReportSelector, HistoryReport16Unicap);
  // One load for Report 18 with Unicap and one for Report 16 with Unicap. Report18Finished clears
  // the flag between them without loading anything.
  EXPECT_EQ(loads, 2);
  EXPECT_TRUE(Report18aStep(false));
  EXPECT_EQ(g.WithUnicap, " ");
}

TEST_F(MainMenuLogicTest, IncompletePoolHistoryWarnsAboutTheFirstEmptyPoolOnly) {
  MakeHistoryCompany({"Hardware", "Paint", "Lumber"}, 3);
  // Pools 2 and 3 get an empty history.
  for (Integer p : {Integer{2}, Integer{3}}) {
    // WriteLayerHistory stores the shared arrays under the pool in CurrentPool, so the pool is
    // chosen before the write. Zero costs in all three closed periods are what makes a pool's
    // history count as empty here.
    g.CurrentPool = p;
    for (int k = 1; k <= 3; ++k) g.CurrentYearCost(k) = 0;
    ASSERT_TRUE(WriteLayerHistory().ok);
  }
  g.CrLf = "\r\n";
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("INCOMPLETE POOL LAYERS HISTORY", TextMatch::Contains("Pool 2 -Paint, is a pool listed"),
                         vbNo, vbYesNo + vbDefaultButton2);
    // The answer decides the result: No returns false, to go back to the menu, and Yes returns
    // true, to go on. Pool 3 is just as empty, but no second box is queued for it in either run.
    EXPECT_FALSE(WarnIncompletePoolHistory());
  }
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("INCOMPLETE POOL LAYERS HISTORY", TextMatch::Contains("Pool 2"), vbYes);
  EXPECT_TRUE(WarnIncompletePoolHistory());
  EXPECT_EQ(IncompletePoolHistoryWarning(2, false),
            "Pool 2 -Paint, is a pool listed in the Pool Maintenance Screen with a base year of 12/31/1951.\r\n\r\n"
            "If you wish to exit and enter the layers history for this pool for 12/31/1951 through 12/31/1953,Click "
            "No to return to Main Menu and \r\n\r\nclick Input/Edit Historical Data button to input layers history "
            "for this pool or delete this pool from the Pool Maintenance Screen.\r\n\r\nIf you wish to continue, "
            "click Yes.");
}

// A history file that is no file (a folder, a pipe) is told once at the IPIC button, naming
// the file and why and every pool, in the user's words: never one box per pool, never the
// name of a routine.
TEST_F(MainMenuLogicTest, AHistoryThatIsNoFileIsToldOnceAtTheIpicButton) {
  struct Case {
    const char* name;
    bool pipe;
    const char* why;
  };
  const Case cases[] = {
      {"a folder", false, " is a folder, not a file, so it is not read"},
      {"a pipe", true, " is not a regular file, so it is not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous pass left a folder or a pipe under this name, so it is cleared, and what is
    // remembered of the company is dropped, before a regular history is built again.
    std::filesystem::remove_all(InCompany("bhist.dat").c_str());
    ForgetCompanyOnDisk(Company());
    MakeHistoryCompany({"Hardware", "Paint", "Lumber", "Tools", "Garden"}, 3);
    std::filesystem::remove(InCompany("bhist.dat").c_str());
    // Opening a pipe for reading normally blocks until a writer appears, so the kind of file has
    // to be checked before it is read; otherwise this case would hang instead of failing.
    if (c.pipe) ASSERT_EQ(::mkfifo(InCompany("bhist.dat").c_str(), 0600), 0);
    else std::filesystem::create_directories(InCompany("bhist.dat").c_str());
    fileMessages_.clear();
    ScriptedDialogs dialogs;  // no question and no other box
    // An unreadable history is not an empty one: the check tells the problem through the file
    // message, asks nothing and returns true, so the button's action goes on.
    EXPECT_TRUE(WarnIncompletePoolHistory());
    ASSERT_EQ(fileMessages_.size(), 1u);
    const String& told = fileMessages_[0];
    for (const String& part : {String("The layer history of pools 1, 2, 3, 4 and 5 could not be read"),
                               InCompany("bhist.dat") + c.why})
      EXPECT_NE(told.find(part), String::npos) << part << "\n" << told;
    for (const char* internal : {"GetLapse", "Pool:"})
      EXPECT_EQ(told.find(internal), String::npos) << internal << "\n" << told;
  }
  std::filesystem::remove_all(InCompany("bhist.dat").c_str());
}

// The IPIC button's check reads each history file once, however many pools it loads.
TEST_F(MainMenuLogicTest, IncompletePoolHistoryCheckReadsEachHistoryFileOnce) {
  MakeHistoryCompany({"Hardware", "Paint", "Lumber", "Tools", "Garden"}, 3);
  // Reset after the company is built, so that only reads made by the check are counted. Three
  // periods need only bhist.dat, which is why bhist1.dat has no entry in the expected counts.
  ResetLayerHistoryReadCounts();
  {
    ScriptedDialogs dialogs;
    EXPECT_TRUE(WarnIncompletePoolHistory());  // every pool has a history: no question
  }
  EXPECT_EQ(LayerHistoryReadCounts(), (std::map<std::string, long>{{"bhist.dat", 1}}));
  // With the last pool empty, the warning names it after the same single read.
  g.CurrentPool = 5;
  // Emptying the last of the five pools makes the check pass the other four before it warns, so a
  // count of one covers the whole run through the pools.
  for (int k = 1; k <= 3; ++k) g.CurrentYearCost(k) = 0;
  ASSERT_TRUE(WriteLayerHistory().ok);
  ResetLayerHistoryReadCounts();
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("INCOMPLETE POOL LAYERS HISTORY", TextMatch::Contains("Pool 5 -Garden"), vbNo);
  EXPECT_FALSE(WarnIncompletePoolHistory());
  EXPECT_EQ(g.CurrentPool, 5);
  EXPECT_EQ(LayerHistoryReadCounts(), (std::map<std::string, long>{{"bhist.dat", 1}}));
}

TEST_F(MainMenuLogicTest, ConsolidationFoldersAndReportGridSteps) {
  // A blank default folder makes the start fall back on the first found path. A backslash is added
  // to it, and both the original folder and WherePath receive the result.
  g.DiskDriveDefault = "  ";
  g.HoldFoundPath(0) = "/data/acme";
  StartConsolidationFolders();
  EXPECT_EQ(g.OrigDiskDriveDefault, "/data/acme\\");
  EXPECT_EQ(g.WherePath, "/data/acme\\");
  // Changed after the start, so the saved company in slot 1 must be the folder current at this
  // call and not the original one recorded above.
  g.DiskDriveDefault = "/data/beta/";
  g.RetailOrCost = RetailMethod;
  PrepareConsolidatedReport19();
  EXPECT_EQ(g.ConsolidatedReport19, 1);
  EXPECT_EQ(g.ConsolSavedCompany(1), "/data/beta/");
  EXPECT_EQ(g.ConsolSavedCompany(2), "1");

  WorkbookGrid grid;
  grid.SetSheetTabsMode(0);
  EXPECT_EQ(ApplyReportZoom(grid), "Zoom 85 %");
  EXPECT_EQ(g.ReportZoom, 85);
  EXPECT_EQ(grid.SheetTabsMode(), 2);
  EXPECT_TRUE(grid.TakeFocusRequest());
  // Set back to 0 because ApplyReportZoom has already made it 2; without this the last check would
  // pass even if FinishReportGrid left the tabs alone.
  grid.SetSheetTabsMode(0);
  FinishReportGrid(grid);
  EXPECT_TRUE(grid.GridOptionI());
  EXPECT_EQ(grid.SheetTabsMode(), 2);
}

}  // namespace
}  // namespace tw
