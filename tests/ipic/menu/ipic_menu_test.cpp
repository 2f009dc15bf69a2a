// The IPIC menu: its load (the IPIC year and period, last year's reports workbook, the
// index files about, the captions), the load buttons and their steps, the return and the
// restore of temporary settings, the close box, activation, the audit box, Save Log File
// and the trace lines; offscreen, with the scripted dialog service answering.
#include <gtest/gtest.h>

#include <QApplication>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/look_only.h"
#include "core/files/ipic_info.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/frmPoolCC.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/datainput/logic/projection.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/show_help.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/leave_company.h"
#include "shell/logic/main_menu_hooks.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/problem_log_copy.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmSysInfo.h"
#include "tests/ipic/indexfiles/ftp_test_server.h"
#include "tests/ipic/indexfiles/index_files_support.h"
#include "tests/shell/mainmenu/mainmenu_test_support.h"
#include "tests/support/other_user.h"
#include "tests/support/recording_dialogs.h"
#include "workbook/import/data_input_sheet_import.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing_mainmenu::MainMenuTest;

String Caption(const QPushButton* button) { return FromQString(button->text()); }
String Text(const QLabel* label) { return FromQString(label->text()); }
bool Shown(const QWidget* widget) { return !widget->isHidden(); }
std::vector<String> Lines(const String& path) { return ReadTextLines(path); }

// The menu's buttons shown that lie over another control shown (the frame of the four load
// buttons aside, which holds them), each as "button over control".
std::vector<std::string> CoveredControls(const frmIpicMenu& menu) {
  std::vector<std::string> covered;
  const QList<QWidget*> controls = menu.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (const QWidget* button : controls) {
    if (qobject_cast<const QPushButton*>(button) == nullptr || !button->isVisible()) continue;
    for (const QWidget* other : controls) {
      if (other == button || other == menu.Frame1 || !other->isVisible()) continue;
      if (button->geometry().intersects(other->geometry()))
        covered.push_back(button->objectName().toStdString() + " over " + other->objectName().toStdString());
    }
  }
  return covered;
}

class IpicMenuTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    g.CompanyName = "ACME SUPPLY";
    g.ComputerName = "PC1";
    g.PeriodName(1) = "12/31/2011";
    g.PeriodName(2) = "12/31/2012";
    g.PeriodsClosed = 2;
  }
  // ipicinfw.dat written from the defaults with the year-end month, the index months and
  // cost complements as given.
  void WriteSettings(const String& yearEnd = "DECEMBER", const String& month = "DECEMBER",
                     const String& priorMonth = "DECEMBER", Integer costComplements = 0) {
    (void)GetIpicInfo();
    g.YearEndMonth() = yearEnd;
    g.IndexMonth() = month;
    g.PriorYearIndexMonth() = priorMonth;
    g.CostComplementsRequired() = costComplements;
    g.DisableWebDownloads = disableDownloads_;  // a company switch of the settings file
    ASSERT_TRUE(WriteIpicInfo().ok);
  }
  // The data input screen stand-in: records the load variables it was opened with.
  void RegisterDataInput() {
    RegisterMenuTarget(MenuTarget::IpicDataInput, [this] {
      seen_.push_back({g.HoldIpicButton, g.Use23ForProj, g.DISDontAutoLoadOption});
      g.LastIpicDataFile() = "C:\\data\\input.xls";
      g.IpicDataSheetName() = "Sheet1";
    });
  }
  struct Triple {
    Integer button, projection, autoLoad;
    bool operator==(const Triple&) const = default;
  };
  std::vector<Triple> seen_;
  Integer disableDownloads_ = 1;  // no test reaches for a server unless it says so
};

// ---- Temporary settings -----------------------------------------------------------------

TEST_F(IpicMenuTest, UndoTemporarySettingsRestoresMonthsAndTheTenPercentOption) {
  struct Case {
    String code;
    Integer pools0, opt2;             // before
    Integer expectPools, expectOpt2;  // every pool, BlsWeightsPoolTotal after
  };
  const std::vector<Case> cases = {
      {"1", 1, 1, 0, 1},   // off again; the denominator stays as it is
      {"2", 0, 0, 1, 1},   // on with the pool-dollar denominator
      {"3", 1, 1, 1, 0},   // on with the total-dollar denominator: a temporary "2" does not outlive it
      {"9", 1, 1, 1, 1},   // an unknown code changes no option
      {"", 0, 1, -1, 1},   // nothing put aside: nothing changes
  };
  for (const Case& c : cases) {
    g.ResizeTenPercentPools(3);
    for (long p = 0; p <= 3; ++p) g.TenPercentPools(p) = (p == 0) ? c.pools0 : 7;
    g.BlsWeightsPoolTotal() = c.opt2;
    g.IndexMonth() = "JUNE";
    g.PriorYearIndexMonth() = "MAY";
    g.PutAsideIndexMonth() = c.code.empty() ? "" : "DECEMBER";
    g.PutAsidePriorYearIndexMonth() = "";
    g.PutAsideBlsWeightsCode() = c.code;
    UndoTemporaryIpicSettings();
    EXPECT_EQ(g.IndexMonth(), c.code.empty() ? "JUNE" : "DECEMBER") << c.code;
    EXPECT_EQ(g.PriorYearIndexMonth(), "MAY") << c.code;  // PutAsidePriorYearIndexMonth empty: kept
    EXPECT_EQ(g.BlsWeightsPoolTotal(), c.expectOpt2) << c.code;
    for (long p = 1; p <= 3; ++p)
      EXPECT_EQ(g.TenPercentPools(p), c.expectPools < 0 ? 7 : c.expectPools) << c.code << " pool " << p;
    EXPECT_TRUE(g.PutAsideIndexMonth().empty() && g.PutAsidePriorYearIndexMonth().empty() && g.PutAsideBlsWeightsCode().empty()) << c.code;
  }
}

// ---- Load -------------------------------------------------------------------------------

TEST_F(IpicMenuTest, YearPeriodAndLastYearsReportsWorkbook) {
  struct Case {
    const char* name;
    String yearEnd, lastLabel;
    std::vector<String> files;  // in the company folder
    Integer month, year;
    String title;
    Integer period;
    String workbook;
    Single lastYearFound;
    bool command13;
    String command13Caption;
  };
  const std::vector<Case> cases = {
      {"december, found", "DECEMBER", "01/03/2013", {"IPICRpts122012.xlp"}, 12, 2012, "DEC, 2012", 2,
       "IPICRpts122012.xlp", 0, true, "Use 12/2012 Year end Report 23 for Projection"},
      // The one January rule: 1/03/2013 reads as 01/03/2013 does.
      {"short month", "DECEMBER", "1/03/2013", {"IPICRpts122012.xlp"}, 12, 2012, "DEC, 2012", 2,
       "IPICRpts122012.xlp", 0, true, "Use 12/2012 Year end Report 23 for Projection"},
      {"early january, missing", "DECEMBER", "01/10/2013", {}, 12, 2012, "DEC, 2012", 2, "IPICRpts122011.xlp", 1,
       true, "Use 12/2011 Year end Report 23 for Projection"},
      {"mid january, missing", "DECEMBER", "01/15/2013", {"ipicold.xlp"}, 12, 2012, "DEC, 2012", 2,
       "IPICRpts122012.xlp", 0, false, ""},
      {"june", "JUNE", "06/30/2012", {}, 6, 2012, "JUN, 2012", 2, "IPICRpts62012.xlp", 0, false, ""},
      // A year-end no month holds is refused by the read: the month of a line without one.
      {"no month name", "FISCAL", "06/30/2012", {}, 12, 2012, "DEC, 2012", 2, "IPICRpts122012.xlp", 0, false, ""},
      {"not a date", "DECEMBER", "JAN2013", {}, 12, 2012, "DEC, 2012", 2, "IPICRpts122012.xlp", 0, false, ""},
      {"short label", "DECEMBER", "ab", {}, 12, 1999, "OLD", 0, "IPICRpts120.xlp", 0, false, ""},
      {"year beyond", "DECEMBER", "12/31/2090", {}, 12, 1999, "OLD", 0, "IPICRpts120.xlp", 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(Company())) fs::remove(entry.path());
    WriteSettings(c.yearEnd);
    for (const String& f : c.files) WriteText(InCompany(f), "x");
    g.PeriodName(2) = c.lastLabel;
    g.IpicYear = 1999;
    g.IpicPeriodTitle = "OLD";
    g.IpicPeriod = 5;
    ScriptedDialogs dialogs;
    const IpicMenuLoad load = LoadIpicMenu();
    EXPECT_EQ(g.YearEndMonthNumber(), c.month);
    EXPECT_EQ(g.IpicYear, c.year);
    EXPECT_EQ(g.IpicPeriodTitle, c.title);
    EXPECT_EQ(g.IpicPeriod, c.period);
    EXPECT_EQ(g.IpicReportsFile, g.DiskDriveDefault + c.workbook);
    EXPECT_EQ(g.LastYearReportsFound, c.lastYearFound);
    EXPECT_EQ(load.command13Visible, c.command13);
    if (c.command13) {
      EXPECT_EQ(load.command13Caption, c.command13Caption);
    }
    // The reports and the projection from a picked workbook need some "i*.xlp".
    EXPECT_EQ(load.command2Visible, !c.files.empty());
    EXPECT_EQ(load.command12Visible, !c.files.empty());
    EXPECT_EQ(g.HoldIpicButton, 0);
    EXPECT_EQ(g.Use23ForProj, 0);
  }
}

TEST_F(IpicMenuTest, LoadCaptionsAndLabels) {
  WriteSettings("DECEMBER", "DECEMBER", "DECEMBER", 0);
  g.LastIpicDataFile() = "C:\\in\\data.xls";
  ScriptedDialogs dialogs;
  IpicMenuLoad load = LoadIpicMenu();
  EXPECT_FALSE(load.command5Visible);
  EXPECT_EQ(load.command5Caption, "");
  EXPECT_EQ(load.command7Caption, "Web Download of CPI or PPI files\r\n\r\nInternet connection required!!!!!");
  EXPECT_EQ(load.label1, "Last Excel Input File Loaded:");
  EXPECT_EQ(load.label3, "Program file path= " + g.HoldSysInfoProg);
  EXPECT_EQ(load.label4, "Current directory= " + Prog());
  EXPECT_EQ(load.label5, "Top level data file path= " + g.HoldSysInfoData);
  EXPECT_EQ(load.label9, "Company data path: " + g.DiskDriveDefault);
  EXPECT_EQ(IpicMenuMainCaption(), "IPIC MENU FOR                      ACME SUPPLY");
  WriteSettings("DECEMBER", "DECEMBER", "DECEMBER", 1);
  load = LoadIpicMenu();
  EXPECT_TRUE(load.command5Visible);
  EXPECT_EQ(load.command5Caption, "INPUT COST COMPLEMENTS BY POOL(If applicable)");

  // The caption names the types of the files found, whatever types a run last used.
  struct ListCase {
    Integer cpiFound, ppiFound, cpiInUse, ppiInUse;
    const char* caption;
  };
  for (const ListCase& c : std::vector<ListCase>{{1, 0, 0, 0, "List of CPI files available:"},
                                                 {0, 1, 0, 0, "List of PPI files available:"},
                                                 {2, 1, 0, 0, "List of CPI and PPI files available:"},
                                                 {1, 1, 0, -1, "List of CPI and PPI files available:"},
                                                 {1, 1, -1, 0, "List of CPI and PPI files available:"},
                                                 {0, 1, -1, 0, "List of PPI files available:"},
                                                 {0, 0, 0, 0, "List of CPI and PPI files available:"}}) {
    g.CpiHistoryState = c.cpiFound;
    g.PpiHistoryState = c.ppiFound;
    g.CpiInUse = c.cpiInUse;
    g.PpiInUse = c.ppiInUse;
    EXPECT_EQ(IpicFileListCaption(), c.caption) << c.cpiFound << c.ppiFound << c.cpiInUse << c.ppiInUse;
  }
}

TEST_F(IpicMenuTest, IndexFilesInTheFivePlacesAndTheFinalIndexWarning) {
  const String warning = "You have specified that Final Indexes to be used, but there are no Final index files available!";
  struct Case {
    const char* name;
    std::vector<String> files;  // relative to the test's root
    String current, prior;      // CurrentYearIndexType, PriorYearIndexType
    Integer ppi, cpi, final;
    bool warns;
  };
  const std::vector<Case> cases = {
      {"none", {}, "", "", 0, 0, 0, false},
      {"current folder", {"prog/indx2012.cpi"}, "", "", 0, 1, 0, false},
      {"current bls", {"prog/bls/indx2012.ppi"}, "", "Final", 1, 0, 0, true},
      {"company folder", {"data/co/indx2012final.ppi"}, "Final", "", 1, 0, 1, false},
      // Read as the settings screen shows it: "final" is Final.
      {"data bls", {"data/bls/indx2012.ppi"}, "final", "", 1, 0, 0, true},
      {"data root", {"data/indx2012.ppi", "data/indx2012.cpi"}, "Final", "Final", 1, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* place : {"prog/bls", "data/bls"}) fs::remove_all(root_ / place);
    for (const char* f : {"prog/indx2012.cpi", "data/co/indx2012final.ppi", "data/indx2012.ppi", "data/indx2012.cpi"})
      fs::remove(root_ / f);
    for (const String& f : c.files) WriteText((root_ / f).string(), "x");
    WriteSettings();
    g.CurrentYearIndexType() = c.current;
    g.PriorYearIndexType() = c.prior;
    ASSERT_TRUE(WriteIpicInfo().ok);
    ScriptedDialogs dialogs;
    if (c.warns) dialogs.ExpectMsgBox("Final Indexes Specified", warning, vbOK);
    const IpicMenuLoad load = LoadIpicMenu();
    EXPECT_EQ(g.PpiHistoryState, c.ppi);
    EXPECT_EQ(g.CpiHistoryState, c.cpi);
    EXPECT_EQ(g.FinalPpiFilesFound, c.final);
    EXPECT_EQ(load.command8Visible, c.ppi != 0);
    EXPECT_EQ(load.command9Visible, c.cpi != 0);
  }
}

// ---- Load buttons ---------------------------------------------------------------------------

TEST_F(IpicMenuTest, WithoutSettingsFileTheLoadStopsAtTheSettingsMessage) {
  RegisterDataInput();
  int settingsShown = 0;
  RegisterMenuTarget(MenuTarget::IpicMethodSettings, [&] { ++settingsShown; });
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("IPIC METHOD SETTINGS NOT YET SELECTED!",
                       "Click on the Yes button to go to the IPIC Settings Menu to specify and save the proper method "
                       "settings and pool number assignments.",
                       vbOK, vbOKOnly);
  EXPECT_EQ(IpicLoadDifferentDataFile({}), IpicLoadStepsEnd::NoSettings);
  EXPECT_EQ(settingsShown, 1);
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ((Triple{g.HoldIpicButton, g.Use23ForProj, g.DISDontAutoLoadOption}), (Triple{0, 0, 0}));
}

TEST_F(IpicMenuTest, DifferentIndexMonthsAskAndEachAnswerLeadsOn) {
  const String question =
      "The current and prior year index months are different which will result in less than 12 months inflation "
      "being calculated for the index calculations.\n\r\n\rClick Yes if this is correct.\n\r\n\rClick on No for more "
      "than 12 months inflation.\n\r\n\rClick on Cancel if neither is not correct and you wish to select different "
      "index months in the IPIC Settings Screen.";
  struct Case {
    int answer;  // 0: equal months, no question
    IpicLoadStepsEnd end;
    Integer moreThan12;
    int dataScreens, settingsScreens;
  };
  for (const Case& c : std::vector<Case>{{0, IpicLoadStepsEnd::DataScreen, 0, 1, 0},
                                         {vbYes, IpicLoadStepsEnd::DataScreen, 0, 1, 0},
                                         {vbNo, IpicLoadStepsEnd::DataScreen, 1, 1, 0},
                                         {vbCancel, IpicLoadStepsEnd::SettingsChosen, 0, 0, 1}}) {
    SCOPED_TRACE(c.answer);
    seen_.clear();
    RegisterDataInput();
    int settingsShown = 0;
    RegisterMenuTarget(MenuTarget::IpicMethodSettings, [&] { ++settingsShown; });
    WriteSettings("DECEMBER", "DECEMBER", c.answer == 0 ? "DECEMBER" : "NOVEMBER");
    g.MoreThan12MonthsInflation = 1;
    g.HoldIpicButton = 0;
    ScriptedDialogs dialogs;
    if (c.answer != 0)
      dialogs.ExpectMsgBox("DIFFERENT CURRENT AND PRIOR YEAR INDEX MONTHS!", question, c.answer, vbYesNoCancel);
    std::vector<String> texts;
    IpicLoadStepsView view;
    view.setText1 = [&](const String& t) { texts.push_back(t); };
    EXPECT_EQ(IpicLoadLastDataFile(view), c.end);
    EXPECT_EQ(g.MoreThan12MonthsInflation, c.moreThan12);
    EXPECT_EQ(static_cast<int>(seen_.size()), c.dataScreens);
    EXPECT_EQ(settingsShown, c.settingsScreens);
    EXPECT_EQ(g.HoldIpicButton, 1);  // set from 0 and left at 1
    if (c.dataScreens == 1) {
      EXPECT_EQ(texts, (std::vector<String>{"IPIC Data Input file now loading...", "C:/data/input.xls  (sheet Sheet1)"}));
    }
  }
}

// A first Load Last that fell back to the file dialog (no file remembered) leaves the
// data screen's "ask" mark (2) and the button number behind; the next press of Load Last
// still hands over "load the remembered file".
TEST_F(IpicMenuTest, LoadLastAgainAfterADialogFallbackLoadsTheRememberedFile) {
  WriteSettings();
  RegisterDataInput();
  ScriptedDialogs dialogs;
  g.HoldIpicButton = 1;
  g.DISDontAutoLoadOption = 2;
  IpicLoadLastDataFile({});
  EXPECT_EQ(seen_, (std::vector<Triple>{{1, 0, 0}}));
}

TEST_F(IpicMenuTest, EachLoadButtonHandsItsTripleToTheDataScreenAndRestsAfterwards) {
  WriteSettings();
  RegisterDataInput();
  ScriptedDialogs dialogs;
  g.HoldIpicButton = 0;
  IpicLoadLastDataFile({});
  IpicLoadDifferentDataFile({});
  IpicLoadLastYearReport23({});
  IpicLoadDifferentReport23({});
  EXPECT_EQ(seen_, (std::vector<Triple>{{1, 0, 0}, {2, 0, 2}, {3, 2, 1}, {4, 1, 1}}));
  EXPECT_EQ((Triple{g.HoldIpicButton, g.Use23ForProj, g.DISDontAutoLoadOption}), (Triple{0, 0, 0}));
  // Without a data screen the steps end there, and the triple rests as well.
  ClearMenuTargets();
  EXPECT_EQ(IpicLoadLastYearReport23({}), IpicLoadStepsEnd::NoDataScreen);
  EXPECT_EQ((Triple{g.HoldIpicButton, g.Use23ForProj, g.DISDontAutoLoadOption}), (Triple{0, 0, 0}));
}

// ---- Return, close box, activation, audit ---------------------------------------------------

TEST_F(IpicMenuTest, ReturnRestoresTemporarySettingsAndWritesThemAFailedWriteKeepsThem) {
  WriteSettings("DECEMBER", "JUNE", "JUNE");
  g.IndexMonth() = "MARCH";  // a temporary month
  g.PutAsideIndexMonth() = "JUNE";
  EXPECT_TRUE(IpicMenuReturn());
  EXPECT_EQ(g.IndexMonth(), "JUNE");
  EXPECT_NE(Bytes(InCompany("ipicinfw.dat")).find("JUNE"), std::string::npos);
  EXPECT_EQ(Bytes(InCompany("ipicinfw.dat")).find("MARCH"), std::string::npos);

  // A company folder that is gone: the write fails, one message names the file and why,
  // and the settings stay in memory.
  g.DiskDriveDefault = (root_ / "gone").string() + "/";
  g.PutAsideIndexMonth() = "APRIL";
  fileMessages_.clear();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kIpicSettingsNotSavedTitle, TextMatch::Contains("ipicinfw.dat"), vbOK);
    EXPECT_FALSE(IpicMenuReturn());
  }
  EXPECT_TRUE(fileMessages_.empty());  // told once, in the return's own message
  EXPECT_EQ(g.IndexMonth(), "APRIL");
}

// Another program changed the company (its setup) while the IPIC menu was open: the return
// cannot write the settings file, but the user leaves all the same, told in one message
// which settings of the visit were not saved; a file that already holds the settings in
// memory is not written at all, and a settings file edited by hand is never written over.
TEST_F(IpicMenuTest, ReturnAfterTheCompanyChangedOutsideLeavesAndSaysWhatWasNotSaved) {
  MakeSyntheticCompany(2, 2);
  WriteSettings();
  const std::string saved = Bytes(InCompany("ipicinfw.dat"));
  // Another program saves the company's setup.
  WriteText(InCompany("coinfow.dat"), Bytes(InCompany("coinfow.dat")) + "\r\n");
  // Nothing to save: no write, no message.
  {
    ScriptedDialogs dialogs;
    EXPECT_TRUE(IpicMenuReturn());
  }
  EXPECT_EQ(Bytes(InCompany("ipicinfw.dat")), saved);
  // A setting of the visit the file does not hold: named as not saved.
  g.TenPercentTestTotal() = "5,000,000";
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kIpicSettingsNotSavedTitle,
                         TextMatch::Contains("changed by another user or program after it was opened here"), vbOK);
    EXPECT_FALSE(IpicMenuReturn());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].text.find("TOTAL INV. $s FOR 10% TEST(IPIC $s NOT 100% OF INV.): 5,000,000"),
              String::npos)
        << dialogs.Shown()[0].text;
  }
  EXPECT_EQ(Bytes(InCompany("ipicinfw.dat")), saved);
  EXPECT_TRUE(fileMessages_.empty());

  // The settings file edited by hand after it was read: not written over.
  ASSERT_TRUE(ReadCompanySetup().ok);  // the company as it is now
  (void)GetIpicInfo();
  g.TenPercentTestTotal() = "5,000,000";
  const std::string edited = saved + "Report 26 enabled?:                                        Y\r\n";
  WriteText(InCompany("ipicinfw.dat"), edited);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kIpicSettingsNotSavedTitle, TextMatch::Contains("TOTAL INV. $s FOR 10% TEST"), vbOK);
    EXPECT_FALSE(IpicMenuReturn());
  }
  EXPECT_EQ(Bytes(InCompany("ipicinfw.dat")), edited);
}

TEST_F(IpicMenuTest, ActivationAndAuditBox) {
  for (Integer attempt : {4, 3, 0}) {
    g.DownloadAttempt = attempt;
    IpicMenuActivated();
    EXPECT_EQ(g.DownloadAttempt, attempt == 4 ? 0 : attempt);
  }
  g.HoldXLPFound = "1 - .xlp Found";
  g.HoldXLPReserveAmt = 1234.5;
  g.HoldGTReserve = 99;
  g.HoldXLPMonth = "DEC";
  g.HoldApprMonth = "DECEMBER";
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Tarnwick .XLP Audit",
                       "Company Data Path = " + g.DiskDriveDefault +
                           "\r\nHoldXLPFound = 1 - .xlp Found\r\nHoldXLPReserveAmt = 1234.5\r\nHoldGTReserve = "
                           "99\r\nHoldXLPMonth = DEC\r\nHoldApprMonth = DECEMBER",
                       vbOK, vbOKOnly);
  ShowIpicAudit();
}

TEST_F(IpicMenuTest, IndexHistoryButtonsWithoutFilesSaySo) {
  int built = 0;
  RegisterMenuTarget(MenuTarget::IpicIndexHistory, [&] { ++built; });
  struct Case {
    bool ppi;
    Integer state;
    const char* message;  // "" when the builder opens
  };
  for (const Case& c : std::vector<Case>{{true, 0, "No PPI files are available to create this report."},
                                         {true, 2, "No PPI files are available to create this report."},
                                         {false, 0, "No CPI files are available to create this report."},
                                         {true, 1, ""},
                                         {false, 1, ""}}) {
    g.PpiHistoryState = g.CpiHistoryState = c.state;
    built = 0;
    ScriptedDialogs dialogs;
    if (*c.message) dialogs.ExpectMsgBox(TextMatch::Any(), c.message, vbOK);
    IpicIndexHistory(c.ppi);
    EXPECT_EQ(built, *c.message ? 0 : 1);
    EXPECT_EQ(c.ppi ? g.PpiHistoryState : g.CpiHistoryState, *c.message ? c.state : 2);
  }
}

// ---- The trace of a visit -------------------------------------------------------------------

TEST_F(IpicMenuTest, TraceLinesOfLoadCommand1AndReturn) {
  ScopedFixedClock clock(DateSerial(2024, 3, 15) + 0.5);
  WriteSettings();
  RegisterDataInput();
  ASSERT_TRUE(OpenProblemLogForOutput());
  g.HoldSysInfoData = "D:\\data";
  g.OrigDiskDriveDefault = "D:\\orig\\";
  g.HoldXLPFound = "0";
  ScriptedDialogs dialogs;
  LogTrace("start");
  (void)LoadIpicMenu();
  IpicLoadLastDataFile({});
  ASSERT_TRUE(IpicMenuReturn());
  const String t = LogTimeText();
  const String co = "ACME SUPPLY  Computer Name = PC1   " + t;
  const String dd = g.DiskDriveDefault;
  const String workbook = dd + "IPICRpts122012.xlp";
  const std::vector<String> expected = {
      "start", "  ", "+++++++++++++++ Entry frmIpicMenu Form Load ++++++++++++++++   " + co,
      " CompanyName = ACME SUPPLY", " HoldSysInfoData = D:\\data", " DiskDriveDefault = " + dd,
      " HoldIpicButton = 0   DISDontAutoLoadOption = 0", " S$(9)= ", "  ",
      "+++++++++++++++ Entry frmIpicMenu Form Load ++++++++++++++++ ACME SUPPLY", "HoldXLPFound = 0",
      "HoldXLPReserveAmt = 0", "HoldGTReserve = 0", "HoldXLPMonth = ", "HoldApprMonth = ", "   ",
      "----- CHECK TO SEE IF CALCULATED .XLP FILE IS AVAILABLE -----  " + workbook, "   ",
      "     ----- Check for 52-53 week year -----  " + workbook,
      "     ----- CALCULATED .XLP FILE IS NOT AVAILABLE -----  ",
      // Command1
      "Entry Selection " + String(71, '1'), "+++++++++++++++ frmIpicMenu button 1 click Entry ++++++++++++++++   " + co,
      " CompanyName = ACME SUPPLY", " HoldSysInfoData = D:\\data", " DiskDriveDefault = " + dd,
      " OrigDiskDriveDefault = D:\\orig\\", " S$(9)= ", "  ", "   ", "------------COMMAND 1 PRESSED --------------------------",
      "HoldIpicButton = 1  DISdontAutoLoadOption = 0  Use23ForProj = 0   ", "   ",
      "HoldIpicButton = 1  DISdontAutoLoadOption = 0", " CompanyName = ACME SUPPLY", " HoldSysInfoData = D:\\data",
      " DiskDriveDefault = " + dd, " S$(9)= C:\\data\\input.xls", "Exit Selection " + String(71, '1'), "  ",
      // Return
      "   ", "============= Leaving frmIpicMenu Screen ============S$(9) = C:\\data\\input.xls",
      "HoldIpicButton = 1  DISdontAutoLoadOption = 0  Use23ForProj = 0   C:\\data\\input.xls", "   "};
  std::vector<String> lines = Lines(InProg("TWSLogFile.txt"));
  // The log may hold lines of the settings reader before "start".
  const auto start = std::find(lines.begin(), lines.end(), String("start"));
  ASSERT_NE(start, lines.end());
  lines.erase(lines.begin(), start);
  // The settings reader's own line is its business.
  std::erase_if(lines, [](const String& l) { return l.find("AFTER Change in GetIpicInfo") != String::npos; });
  EXPECT_EQ(lines, expected);
}

// ---- The screen ---------------------------------------------------------------------------------

class IpicMenuScreenTest : public IpicMenuTest {
 protected:
  void SetUp() override {
    IpicMenuTest::SetUp();
    main_ = std::make_unique<MDIForm1>();
    main_->showMaximized();
    RegisterIpicMenuScreens();
  }
  void TearDown() override {
    main_.reset();
    IpicMenuTest::TearDown();
  }

  // PPI files a month behind the release schedule where `local` puts them (the program's bls
  // folder or the company's), and the server's folder holding the month that is due, its
  // earlier years, the category list and the weights.
  void WritePpiFilesAMonthBehind(const std::function<String(const String&)>& local) {
    const std::string schedule =
        test_support::Schedule({test_support::ScheduleLine("Oct", 2025, "11-13-2025", "11-14-2025"),
                                test_support::ScheduleLine("Nov", 2025, "12-11-2025", "12-10-2025"),
                                test_support::ScheduleLine("Dec", 2025, "01-14-2026", "01-13-2026")});
    WriteText(local("indx2025.ppi"), test_support::PpiIndexThrough(2025, 10));
    WriteText(local("indx2024.ppi"), test_support::PpiIndexThrough(2024, 12));
    WriteText(local("blswts.ppi"), "OLD WEIGHTS\r\n");
    WriteText(local("dates.bls"), schedule);
    const fs::path remote = root_ / "srv" / "www" / "bls2010";
    WriteText((remote / "dates.bls").string(), schedule);
    for (const int year : {2023, 2024, 2025})
      WriteText((remote / ("indx" + std::to_string(year) + ".ppi")).string(),
                test_support::PpiIndexThrough(year, year == 2025 ? 11 : 12));
    WriteText((remote / "catname.ppi").string(), test_support::ServerFile("catname.ppi"));
    WriteText((remote / "blswts.ppi").string(), test_support::ServerFile("blswts.ppi"));
  }
  std::unique_ptr<MDIForm1> main_;
};

TEST_F(IpicMenuScreenTest, OpenedFromTheMainMenuTheSurveyFillsTheGrid) {
  WriteSettings("DECEMBER", "DECEMBER", "DECEMBER", 1);
  WriteText(InCompany("IPICRpts122012.xlp"), "x");
  g.PeriodName(2) = "12/31/2012";
  fs::create_directories(root_ / "data" / "bls");
  WriteText((root_ / "data" / "bls" / "catname.ppi").string(), "x");
  ScriptedDialogs dialogs;
  // No release schedule beside the file: the survey says newer files may be due.
  dialogs.ExpectMsgBox(TextMatch::Contains("automatic downloads are disabled"), TextMatch::Any(), vbOK);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicMenu));
  frmIpicMenu* menu = Forms::Find<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(main_->Caption(), "IPIC MENU FOR                      ACME SUPPLY");
  EXPECT_EQ(menu->GetWindowState(), WindowState::Maximized);
  EXPECT_EQ(Caption(menu->Command13), "Use 12/2012 Year end Report 23 for Projection");
  EXPECT_TRUE(Shown(menu->Command13) && Shown(menu->Command2) && Shown(menu->Command12));
  EXPECT_TRUE(Shown(menu->Command5));
  EXPECT_FALSE(Shown(menu->Command7));
  EXPECT_TRUE(Shown(menu->Command8));
  EXPECT_FALSE(Shown(menu->Command9));
  EXPECT_EQ(Text(menu->Label1), "Last Excel Input File Loaded:");
  // Screens of later parts are not registered: their buttons stay disabled.
  for (QPushButton* b : {menu->Command1, menu->Command11, menu->Command12, menu->Command13, menu->Command2,
                         menu->Command3, menu->Command4, menu->Command8, menu->Command9})
    EXPECT_FALSE(b->isEnabled()) << FromQString(b->objectName());
  for (QPushButton* b : {menu->Command5, menu->Command6, menu->Command7}) EXPECT_TRUE(b->isEnabled());
  const WorkbookGrid& grid = menu->F1Book1->Book();
  EXPECT_EQ(grid.ColHeadingText(1), "File Name");
  EXPECT_EQ(grid.ColHeadingText(2), "Earliest\r\nPeriod");
  EXPECT_FALSE(grid.ShowRowHeading());
  EXPECT_EQ(grid.MaxCol(), 4);
  EXPECT_NE(grid.TextRC(1, 1).find("bls"), String::npos);  // the survey listed the data root's bls folder
}

// Once the data input screen is registered, the load buttons open it through the
// registry (never by knowing the screen): each with its own hand-over of the load
// variables, which rest at 0 again afterwards. The projection buttons wait for their run.
TEST_F(IpicMenuScreenTest, LoadButtonsOpenTheRegisteredDataInputScreen) {
  WriteSettings();
  RegisterDataInput();
  ScriptedDialogs dialogs;
  frmIpicMenu* menu = Forms::Show<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->Command1->isEnabled());
  ASSERT_TRUE(menu->Command11->isEnabled());
  EXPECT_FALSE(menu->Command12->isEnabled());
  EXPECT_FALSE(menu->Command13->isEnabled());
  g.HoldIpicButton = 0;
  menu->Command1->click();
  menu->Command11->click();
  EXPECT_EQ(seen_, (std::vector<Triple>{{1, 0, 0}, {2, 0, 2}}));
  EXPECT_EQ((Triple{g.HoldIpicButton, g.Use23ForProj, g.DISDontAutoLoadOption}), (Triple{0, 0, 0}));
  EXPECT_EQ(FromQString(menu->Text1->text()), "C:/data/input.xls  (sheet Sheet1)");  // shown, not stored
  // The file list's fourth heading is blank, not the column's letter.
  const String heading = menu->F1Book1->Book().ColHeadingText(4);
  EXPECT_FALSE(heading.empty());
  EXPECT_EQ(Trim(heading), "");
}

// The projection buttons follow the import formatters' registration of the projection.
TEST_F(IpicMenuScreenTest, ProjectionButtonsFollowTheRegisteredImport) {
  WriteSettings();
  RegisterDataInput();
  SetDataInputSheetImporters([](ExcelFileGrid& s, WorkbookGrid& t) { ImportIpicDataInputSheetWeighted(s, t); },
                             [](ExcelFileGrid& s, WorkbookGrid& t) { ImportIpicDataInputSheet(s, t); });
  ScriptedDialogs dialogs;
  frmIpicMenu* menu = Forms::Show<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Command12->isEnabled());
  EXPECT_TRUE(menu->Command13->isEnabled());
  SetDataInputSheetImporters(nullptr, nullptr);
}

// The web download button run against a local FTP server: the program's PPI files are a
// month behind and automatic downloads are off for the company, so the survey only says
// so; the button (shown after a failed download) then fetches the files, the survey runs
// again and lists the new month, and the progress texts and the button go.
TEST_F(IpicMenuScreenTest, WebDownloadButtonFetchesTheIndexFilesFromTheServer) {
  ScopedFixedClock clock(DateSerial(2025, 12, 11));
  WritePpiFilesAMonthBehind([&](const String& name) { return InProg("bls/" + name); });
  test_support::FtpServer server(root_ / "srv", root_);
  ASSERT_GT(server.Port(), 0);
  WriteText(InProg("indexdownload.ini"),
            "HOST = 127.0.0.1\r\nPORT = " + std::to_string(server.Port()) + "\r\nTIMEOUT SECONDS = 5\r\n");
  WriteSettings();  // automatic downloads off for this company
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Contains("automatic downloads are disabled"), TextMatch::Any(), vbOK);
  frmIpicMenu* menu = ShowIpicMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(server.Log().empty());  // nothing fetched by itself

  menu->SetCommand7Visible(true);
  EXPECT_EQ(FromQString(menu->Command7->text()), "Web Download of CPI or PPI files\n\nInternet connection required!!!!!");
  // Shown, the button covers no other one ("Create PPI Indexes History Excel File" among them).
  ASSERT_TRUE(menu->Command8->isVisible());
  EXPECT_EQ(CoveredControls(*menu), std::vector<std::string>{});
  dialogs.ExpectMsgBox(TextMatch::Any(), "Update of CPI or PPI files from Tarnwick Web site Completed!", vbOK, vbOKOnly);
  menu->Command7->click();
  dialogs.Verify();
  EXPECT_EQ(Bytes(InProg("bls/indx2025.ppi")), test_support::PpiIndexThrough(2025, 11));
  EXPECT_EQ(Bytes(InProg("bls/blswts.ppi")), Bytes((root_ / "srv" / "www" / "bls2010" / "blswts.ppi").string()));
  EXPECT_TRUE(FileThere(InProg("bls/indx2023.ppi")));
  const std::vector<std::string> log = server.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "RETR /www/bls2010/indx2025.ppi"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "QUIT"), log.end());
  EXPECT_FALSE(Shown(menu->Command7));
  for (const QWidget* w : std::initializer_list<const QWidget*>{menu->Label6, menu->Label7, menu->Label8, menu->Text2})
    EXPECT_FALSE(Shown(w));
  EXPECT_EQ(g.IndexFolderTable(2, 2), "202511");  // the survey after the download
  const WorkbookGrid& grid = menu->F1Book1->Book();
  bool listed = false;
  for (Long r = 1; r <= 20; ++r) listed = listed || (grid.TextRC(r, 1) == "indx2025.ppi" && grid.TextRC(r, 3) == "NOV2025");
  EXPECT_TRUE(listed);
  EXPECT_NE(g.InetState, 0);  // the transfer component's state reached the menu
}

// Every entry of a folder as a user would compare it: its name, owner, group, mode, inode and,
// for a file, its bytes.
std::map<std::string, std::string> FolderState(const fs::path& folder) {
  std::map<std::string, std::string> state;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat st {};
    EXPECT_EQ(::lstat(entry.path().c_str(), &st), 0);
    std::string seen = std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " mode " +
                       std::to_string(st.st_mode) + " inode " + std::to_string(st.st_ino);
    if (entry.is_regular_file()) seen += " " + ReadFileBytes(entry.path().string());
    state[entry.path().filename().string()] = seen;
  }
  return state;
}

// The index files kept in the company folder, a month behind a server that offers the new
// ones, downloads allowed, and another user's change of the company standing unfinished: the
// company can only be looked at, so its folder is written by nothing. Opening the IPIC menu
// says once why nothing was downloaded there; the web download button says it again; the
// server is never asked, and no entry of the folder changes (names, bytes, owners).
TEST_F(IpicMenuScreenTest, NothingIsDownloadedIntoTheFolderOfACompanyThatCanOnlyBeLookedAt) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's journal needs the tests to run as root";
  ScopedFixedClock clock(DateSerial(2025, 12, 11));
  WritePpiFilesAMonthBehind([&](const String& name) { return InCompany(name); });
  test_support::FtpServer server(root_ / "srv", root_);
  ASSERT_GT(server.Port(), 0);
  WriteText(InProg("indexdownload.ini"),
            "HOST = 127.0.0.1\r\nPORT = " + std::to_string(server.Port()) + "\r\nTIMEOUT SECONDS = 5\r\n");
  disableDownloads_ = 0;
  WriteSettings();
  const String journal = InCompany(kTransactionJournalName);
  WriteText(journal, "Tarnwick company transaction\r\ncommitted:0\r\nfile:coinfow.dat|coinfow.dat.twbak\r\n");
  ASSERT_EQ(::chown(journal.c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
  const String reason = OpenCompanyReadOnlyReason();
  ASSERT_FALSE(reason.empty());
  const auto before = FolderState(Company());
  const std::string refusal = std::string(kIndexFilesNotDownloadedTitle) +
                              ": The CPI or PPI index files due are not downloaded into your " + Company() +
                              "/ folder: it is the folder of this company, which can only be looked at, so nothing "
                              "is written there.\r\n\r\n" + reason;

  test_support::RecordingDialogs dialogs;
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicMenu));
  frmIpicMenu* menu = Forms::Find<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(dialogs.boxes, std::vector<std::string>{refusal});
  EXPECT_EQ(g.IndexFolderTable(0, 0), Company() + "/");  // the survey found the files there
  EXPECT_EQ(g.IndexFileList(6), "indx2025.ppi");          // and found them due
  EXPECT_FALSE(Shown(menu->Label7));                      // no download under way

  // The same visit: the menu opened again says nothing; the web download button says why.
  dialogs.boxes.clear();
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicMenu));
  EXPECT_EQ(dialogs.boxes, std::vector<std::string>{});
  menu->SetCommand7Visible(true);
  menu->Command7->click();
  EXPECT_EQ(dialogs.boxes, std::vector<std::string>{refusal});
  dialogs.boxes.clear();
  menu->Command6->click();  // back to the main menu, nothing to save
  EXPECT_EQ(dialogs.boxes, std::vector<std::string>{});

  EXPECT_EQ(server.Log(), std::vector<std::string>{});
  EXPECT_EQ(FolderState(Company()), before);
}

// The pool cost complements button (a declined creation of poolcc.xlp closes the screen
// and leaves PoolCCDeclined at 0), the data path menu and Help, through the menu's handlers.
TEST_F(IpicMenuScreenTest, PoolCostComplementsDataPathAndHelp) {
  WriteSettings("DECEMBER", "DECEMBER", "DECEMBER", 1);
  ScriptedDialogs dialogs;
  frmIpicMenu* menu = Forms::Show<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Shown(menu->Command5));
  const String missing = "Pool cost complements file(poolcc.xlp) not found.\n\rSelect Yes to Create file.";
  dialogs.ExpectMsgBox("MISSING FILE", missing, vbNo);
  menu->Command5->click();
  EXPECT_FALSE(Forms::IsLoaded<frmPoolCC>());
  EXPECT_EQ(g.PoolCCDeclined, 0);
  dialogs.ExpectMsgBox("MISSING FILE", missing, vbYes);
  menu->Command5->click();
  EXPECT_TRUE(Forms::IsLoaded<frmPoolCC>());
  dialogs.Verify();
  Forms::Unload<frmPoolCC>();

  // "&Specify Top Level Data Path": the last data file is forgotten and the data path
  // screen shows maximised.
  g.LastIpicDataFile() = "C:\\data\\input.xls";
  menu->ChangeTopLevel->trigger();
  EXPECT_TRUE(g.LastIpicDataFile().empty());
  frmSysInfo* dataPath = Forms::Find<frmSysInfo>();
  ASSERT_NE(dataPath, nullptr);
  EXPECT_EQ(dataPath->GetWindowState(), WindowState::Maximized);
  Forms::Unload<frmSysInfo>();

  // Help opens the program's help page.
  const fs::path help = root_ / "help";
  WriteText((help / "index.html").string(), "<html></html>");
  SetHelpFolder(QString::fromStdString(help.string()));
  std::vector<QUrl> opened;
  SetHelpOpener([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  menu->activateWindow();
  menu->HelpFile->trigger();
  SetHelpOpener(nullptr);
  SetHelpFolder(QString());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].isLocalFile());
}

// The menu left loaded behind a screen that went to the main menu, and the main menu's
// IPIC button pressed for another company: the menu shows that company's folder, last data
// file and projection, not the first company's.
TEST_F(IpicMenuScreenTest, ShownAgainForAnotherCompanyItShowsThatCompany) {
  (void)GetIpicInfo();
  g.DisableWebDownloads = 1;
  g.LastIpicDataFile() = "C:\\harbor\\IPICDataInput2023.xlsx";
  ASSERT_TRUE(WriteIpicInfo().ok);
  WriteText(InCompany("IPICRpts122012.xlp"), "x");
  ScriptedDialogs dialogs;
  frmIpicMenu* menu = ShowIpicMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(FromQString(menu->Text1->text()), "C:/harbor/IPICDataInput2023.xlsx");
  EXPECT_TRUE(Shown(menu->Command13));
  menu->Hide();  // a sub-screen went to the main menu; the menu stays loaded

  const String other = (root_ / "data" / "co2").string();
  fs::create_directories(other);
  UseCompanyFolder(other);
  g.CompanyName = "LAKESIDE STORES";
  (void)GetIpicInfo();
  g.DisableWebDownloads = 1;
  g.LastIpicDataFile() = "C:\\lakeside\\IPICDataInput2022.xlsx";
  ASSERT_TRUE(WriteIpicInfo().ok);
  g.LastIpicDataFile().clear();  // what the company's selection leaves: the menu reads the file

  ASSERT_EQ(ShowIpicMenu(), menu);
  EXPECT_EQ(main_->Caption(), "IPIC MENU FOR                      LAKESIDE STORES");
  EXPECT_EQ(FromQString(menu->Text1->text()), "C:/lakeside/IPICDataInput2022.xlsx");
  EXPECT_EQ(Text(menu->Label9), "Company data path: " + other + "/");
  EXPECT_FALSE(Shown(menu->Command13));  // no reports workbook in this company's folder
  EXPECT_EQ(g.IpicReportsFile, other + "/IPICRpts122012.xlp");
}

// Newer index files due while automatic downloads are disabled: said at the first IPIC entry
// of a company visit only, and again once the company was left; the list's caption names the
// types of the files listed.
TEST_F(IpicMenuScreenTest, TheDisabledDownloadsMessageOncePerCompanyVisit) {
  WriteSettings();
  fs::create_directories(root_ / "data" / "bls");
  WriteText((root_ / "data" / "bls" / "catname.ppi").string(), "x");
  WriteText((root_ / "data" / "bls" / "catname.cpi").string(), "x");
  g.CpiInUse = 0;
  g.PpiInUse = -1;  // the last run used PPI files only
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Contains("automatic downloads are disabled"), TextMatch::Any(), vbOK);
    ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicMenu));
    dialogs.Verify();
  }
  EXPECT_EQ(Text(Forms::Find<frmIpicMenu>()->Label2), "List of CPI and PPI files available:");
  {
    ScriptedDialogs dialogs;  // the same visit: nothing said
    ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicMenu));
    Forms::Find<frmIpicMenu>()->Command6->click();
    ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicMenu));
  }
  RegisterIpicMenuScreens();  // the leave-company step of the menu
  RunLeaveCompanySteps();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Contains("automatic downloads are disabled"), TextMatch::Any(), vbOK);
    ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicMenu));
  }
}

TEST_F(IpicMenuScreenTest, WithDownloadsAllowedAndNoIndexFolderTheProgramsBlsIsNamed) {
  disableDownloads_ = 0;
  WriteSettings();
  int choices = 0;
  RegisterMenuTarget(MenuTarget::IpicDownloadChoice, [&] { ++choices; });
  ScriptedDialogs dialogs;
  ASSERT_NE(ShowIpicMenu(), nullptr);
  EXPECT_EQ(g.IndexFolderTable(0, 0), g.HoldSysInfoProg + "\\bls\\");
  EXPECT_EQ(choices, 1);
}

TEST_F(IpicMenuScreenTest, ReturnGoesBackToTheMainMenuCloseBoxRestoresSettingsWritingNothing) {
  WriteSettings("DECEMBER", "JUNE", "JUNE");
  ScriptedDialogs dialogs;
  frmIpicMenu* menu = Forms::Show<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  // Nothing put aside: the close box writes nothing.
  std::string before = Bytes(InCompany("ipicinfw.dat"));
  menu->close();
  QApplication::processEvents();
  EXPECT_FALSE(Forms::IsLoaded<frmIpicMenu>());
  EXPECT_EQ(Bytes(InCompany("ipicinfw.dat")), before);
  // A temporary month in force (in memory only): the close box puts the month back in
  // memory, and the file, which never held it, is not written.
  menu = Forms::Show<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  g.IndexMonth() = "MARCH";
  g.PutAsideIndexMonth() = "JUNE";
  before = Bytes(InCompany("ipicinfw.dat"));
  menu->close();  // the close box
  QApplication::processEvents();
  EXPECT_FALSE(Forms::IsLoaded<frmIpicMenu>());
  EXPECT_EQ(g.IndexMonth(), "JUNE");
  EXPECT_TRUE(g.PutAsideIndexMonth().empty());
  EXPECT_EQ(Bytes(InCompany("ipicinfw.dat")), before);

  bool mainShown = false;
  MainMenuHooks hooks;
  hooks.show_window = [&](bool minimised) { mainShown = !minimised; };
  RegisterMainMenuHooks(hooks);
  menu = Forms::Show<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  menu->Command6->click();
  EXPECT_FALSE(Forms::IsLoaded<frmIpicMenu>());
  EXPECT_TRUE(mainShown);
  RegisterMainMenuHooks({});
}

// Another program changed the company while its IPIC menu was open: RETURN TO MAIN MENU
// leaves at the first press, with one message saying what was not saved. The way out through
// Specify Top Level Data Path does not leave the old menu behind: once another data folder is
// taken (the company left), the menu is gone and nothing shows it again.
TEST_F(IpicMenuScreenTest, ReturnAfterTheCompanyChangedOutsideLeavesAndTheOldMenuNeverComesBack) {
  MakeSyntheticCompany(2, 2);
  WriteSettings();
  const std::string saved = Bytes(InCompany("ipicinfw.dat"));
  bool mainShown = false;
  MainMenuHooks hooks;
  hooks.show_window = [&](bool minimised) { mainShown = !minimised; };
  RegisterMainMenuHooks(hooks);
  {
    ScriptedDialogs dialogs;
    frmIpicMenu* menu = Forms::Show<frmIpicMenu>();
    ASSERT_NE(menu, nullptr);
    g.TenPercentTestTotal() = "5,000,000";  // typed on the data input screen, not yet saved
    WriteText(InCompany("coinfow.dat"), Bytes(InCompany("coinfow.dat")) + "\r\n");  // another program
    dialogs.ExpectMsgBox(kIpicSettingsNotSavedTitle,
                         TextMatch::Contains("TOTAL INV. $s FOR 10% TEST(IPIC $s NOT 100% OF INV.): 5,000,000"), vbOK,
                         vbOKOnly + vbExclamation);
    menu->Command6->click();
  }
  EXPECT_FALSE(Forms::IsLoaded<frmIpicMenu>());
  EXPECT_TRUE(mainShown);
  EXPECT_EQ(Bytes(InCompany("ipicinfw.dat")), saved);
  RegisterMainMenuHooks({});

  ASSERT_TRUE(ReadCompanySetup().ok);
  {
    ScriptedDialogs dialogs;
    frmIpicMenu* menu = Forms::Show<frmIpicMenu>();
    ASSERT_NE(menu, nullptr);
    menu->ChangeTopLevel->trigger();
    ASSERT_NE(Forms::Find<frmSysInfo>(), nullptr);
    RunLeaveCompanySteps();  // another data folder taken: the company is left
    EXPECT_EQ(Forms::Find<frmIpicMenu>(), nullptr);
    ShowIpicMenuAgain();  // what a closing IPIC screen calls
    EXPECT_EQ(Forms::Find<frmIpicMenu>(), nullptr);
  }
  Forms::Unload<frmSysInfo>();
}

// Another program renamed the company while its IPIC menu was open: RETURN TO MAIN MENU
// shows the main menu with the company as its files now hold it, and the company selection
// lists the folders anew.
TEST_F(IpicMenuScreenTest, ReturnShowsTheMainMenuWithTheCompanyAsItsFilesHoldIt) {
  MakeHistoryCompany({"Hardware", "Imports"}, 2);
  WriteSettings();
  ScriptedDialogs dialogs;
  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(FromQString(main->Text1->text()), "HISTORY CO");
  frmIpicMenu* menu = Forms::Show<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  std::string setup = Bytes(InCompany("coinfow.dat"));
  const std::string::size_type at = setup.find("Company name:HISTORY CO");
  ASSERT_NE(at, std::string::npos);
  setup.insert(at + std::string("Company name:HISTORY CO").size(), " WEST");
  WriteText(InCompany("coinfow.dat"), setup);  // another program
  g.PeriodsChanged = 0;
  menu->Command6->click();
  QApplication::processEvents();
  EXPECT_FALSE(Forms::IsLoaded<frmIpicMenu>());
  EXPECT_TRUE(main->Visible());
  EXPECT_EQ(g.CompanyName, "HISTORY CO WEST");
  EXPECT_EQ(FromQString(main->Text1->text()), "HISTORY CO WEST");
  EXPECT_EQ(g.PeriodsChanged, 1);
  for (const String& m : fileMessages_) ADD_FAILURE() << m;
}

TEST_F(IpicMenuScreenTest, SaveLogFileWithItsPromptAndBanner) {
  WriteSettings();
  ASSERT_TRUE(OpenProblemLogForOutput());
  ScriptedDialogs dialogs;
  frmIpicMenu* menu = Forms::Show<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  g.CompanyName = "A/B";  // not a safe file name
  dialogs.ExpectInputBox(
      "Tarnwick Problem Log",
      "Enter the problem you have identified.  Use as much room as you need to fully explain the problem.  ALSO, "
      "PLEASE DO A SCREEN PRINT AND PLACE IN THE C:\\ FOLDER:",
      "");
  dialogs.ExpectMsgBox("Tarnwick Problem Log", TextMatch::Contains("The problem log was saved as "), vbOK);
  EXPECT_EQ(menu->savelogfile->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
  menu->savelogfile->trigger();
  dialogs.Verify();
  const std::vector<String> live = Lines(InProg("TWSLogFile.txt"));
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].rfind("+++++++++++++++ LOG FILE SAVED IN frmIpicMenu ++++++++++++++++A/B  Computer Name", 0), 0u);
  bool copied = false;
  for (const auto& e : fs::directory_iterator(root_ / "prog"))
    copied = copied || e.path().filename().string().rfind("TWSLogFileA_B-", 0) == 0;
  EXPECT_TRUE(copied);
}

}  // namespace
}  // namespace tw
