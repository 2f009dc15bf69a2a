// Automated printing's run, with stand-in report screens: the order of the presses, the
// flags during and after the run, the outcomes and the closing message, the boxes the
// screen offers, the prefix check and Report 18's sheet selection.
#include "shell/logic/auto_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/path.h"
#include "platform/grid/print_journal.h"
#include "platform/print/print_file.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

using R = AutoPrintReport;

// Stand-in report screens: the main-menu button "opens" a report's screen unless told not
// to; its print handler records a print, its return handler closes it.
class AutoPrintRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    for (const AutoPrintBlock& block : AutoPrintBlocks()) {
      const String key = block.key;
      AutoPrintHandlers h;
      h.screenOpen = [this, key] { return open.count(key) > 0; };
      for (const char* step : block.steps) {
        const String name = step;
        // These three steps are no screen commands: the pause goes to the host, and sheet
        // selection and release have handlers of their own below.
        if (name == kPauseStep || name == kSelectSheetsStep || name == kReleaseStep) continue;
        h.commands[name] = [this, key, name] {
          presses.push_back(key + "." + name);
          if (throwing.count(key + "." + name)) RaiseError(5, "stand-in failure");
          if (PrintsOn(key, name)) {
            // With the prefix "ACME-" and the key 18a the job is ACME-Report18a, and its file
            // /pdf/ACME-Report18a.pdf.
            const String job = g.ReportFilePrefix + "Report" + key;
            PrintRecord print{job, "/pdf/" + job + ".pdf", "", {}};
            if (failingPrints.count(key)) {
              // A print without a file has an empty path and an error text. A kept file looks the
              // same except for its kept flag, which lets the run tell a user's decision from a
              // failure.
              print.pdf_file.clear();
              print.error = "The PDF file cannot be written: " + job + ".pdf";
            } else if (keeping.count(key)) {  // the user kept the earlier file
              print.pdf_file.clear();
              print.error = KeptPdfFileText(job + ".pdf");
              print.kept = true;
            } else {
              print.replaced = replacing.count(key) > 0;
            }
            RecordPrint(print);
            // Taken at the moment of printing, once for each print that gets this far. A command
            // that throws leaves no entry.
            flagsSeen.push_back({g.AutoPrintMode, g.SkipPrintDialog, g.PrintDataPath, g.ReportFilePrefix});
          }
        };
      }
      // Both record under "18." whatever the key, because of the blocks only Report 18 is expected
      // to have these steps.
      h.selectSheets = [this] { presses.push_back("18.select"); };
      h.release = [this] { presses.push_back("18.release"); };
      RegisterAutoPrintHandlers(key, std::move(h));
    }
    host.pressMainMenuButton = [this](const String& button) {
      presses.push_back("menu." + button);
      for (const AutoPrintBlock& b : AutoPrintBlocks()) {
        // The plain and the with-UNICAP button of a block open the same screen. A key in refusing
        // leaves it closed, as when the real menu has nothing to show.
        if ((button == b.button || button == b.uccButton) && !refusing.count(b.key)) open.insert(b.key);
      }
      // Command5 is Report 16's plain button. The message box needs a scripted answer, so a test
      // that refuses "16" must expect it.
      if (button == "Command5" && refusing.count("16")) MsgBox("No History File Available For This Company");
    };
    host.pause = [this] { presses.push_back("pause"); };
    host.choosePrinter = [this] {
      presses.push_back("printer choice");
      return !cancelPrinter;
    };
    host.useDefaultPrinter = [this] { presses.push_back("default printer"); };
    host.defaultPrinterAvailable = [this] { return haveDefaultPrinter; };
    host.endPrinterChoice = [this] { ++choiceEnded; };
  }
  void TearDown() override {
    ClearAutoPrintHandlers();
    ResetSharedState();
  }

  // The print command of each stand-in, as the run presses it.
  static bool PrintsOn(const String& key, const String& command) {
    // A report added to the block table needs an entry here too, since at() throws for an unknown
    // key. Commands that are not listed only record their press.
    static const std::map<String, String> print = {{"18", "Command2"}, {"18a", "Command2"}, {"16", "Command4"},
                                                   {"16a", "Command3"}, {"17", "Command3"}, {"19", "Command3"},
                                                   {"IPIC", "Command4"}, {"1", "Command2"}};
    return print.at(key) == command;
  }

  static AutoPrintChoice All() {
    AutoPrintChoice c;
    // The order of this list has no effect on the run, which goes by the block table: Report 18
    // comes first and Report 1 last.
    c.reports = {R::Report1, R::Report19, R::Report18, R::Report16, R::Report16a, R::Report17, R::Report18a, R::Ipic};
    c.prefix = "ACME-";
    return c;
  }

  // The shared settings a report would see while it prints, kept so that a test can check them
  // after the run has put them back.
  struct Flags {
    Integer autoPrint;
    Single skip;
    Integer dataPath;
    String prefix;
  };

 public:  // the cases of a table arrange them
  std::vector<String> presses;
  std::vector<Flags> flagsSeen;
  // All hold report keys such as "16a", except throwing, which holds key and command, such as
  // "17.Command3". open is filled by the menu buttons; a test fills the others before its run.
  std::set<String> open, refusing, throwing, failingPrints, replacing, keeping;
  bool cancelPrinter = false;
  int choiceEnded = 0;
  bool haveDefaultPrinter = true;
  AutoPrintHost host;
};

TEST_F(AutoPrintRunTest, PressesEachReportsButtonsInOrderWithTheFlagsSetAndPutsThemBack) {
  // Starting at 0 while the choice asks for 1 makes both changes visible: 1 during each print and
  // 0 again at the end.
  g.PrintDataPath = 0;
  AutoPrintChoice choice = All();
  choice.printDataPath = true;
  AutoPrintResult result;
  {
    ScriptedDialogs none;
    result = RunAutomatedPrinting(choice, host);
  }
  ASSERT_TRUE(result.started);
  // The steps differ by report: Report 18 selects its sheets before printing and releases after
  // its return, and Report 19 has to run with Command1 before it can print.
  const std::vector<String> expected = {
      "printer choice",
      "menu.Command1", "18.select", "18.Command2", "pause", "18.Command1", "18.release",
      "menu.Command34", "pause", "18a.Command2", "pause", "18a.Command1",
      "menu.Command5", "pause", "16.Command4", "pause", "16.Command2",
      "menu.Command32", "pause", "16a.Command3", "pause", "16a.Command2",
      "menu.Command2", "pause", "17.Command3", "pause", "17.Command2",
      "menu.Command15", "19.Command1", "pause", "19.Command3", "pause", "19.Command4",
      "menu.Command31", "IPIC.Command4", "pause", "IPIC.Command2",
      "menu.Command12", "1.Command2", "pause", "1.Command3"};
  EXPECT_EQ(presses, expected);
  ASSERT_EQ(flagsSeen.size(), 8u);
  for (const Flags& f : flagsSeen) {
    EXPECT_EQ(f.autoPrint, 1);
    EXPECT_EQ(f.skip, 1.0f);
    EXPECT_EQ(f.dataPath, 1);
    EXPECT_EQ(f.prefix, "ACME-");
  }
  ASSERT_EQ(result.outcomes.size(), 8u);
  // Outcomes follow the order of the run, not that of the choice, so Report 18 is the first.
  EXPECT_EQ(result.outcomes[0].title, "Report 18");
  EXPECT_EQ(result.outcomes[0].files, std::vector<String>{"/pdf/ACME-Report18.pdf"});
  for (const AutoPrintOutcome& o : result.outcomes) EXPECT_TRUE(o.printed) << o.title << ": " << o.why;
  // An empty summary means there is nothing to tell: no report failed and no earlier file was
  // replaced.
  EXPECT_EQ(AutoPrintSummary(result.outcomes), "");
  EXPECT_EQ(g.AutoPrintMode, 0);
  EXPECT_EQ(g.SkipPrintDialog, 0.0f);
  EXPECT_EQ(g.PrintDataPath, 0);
  EXPECT_EQ(g.ReportFilePrefix, "");
}

TEST_F(AutoPrintRunTest, UccReportsUseTheWithUnicapButtonsOfTheHistoryReportsOnly) {
  AutoPrintChoice choice = All();
  choice.uccReports = true;
  {
    ScriptedDialogs none;
    RunAutomatedPrinting(choice, host);
  }
  std::vector<String> buttons;
  for (const String& p : presses) {
    if (p.rfind("menu.", 0) == 0) buttons.push_back(p.substr(5));
  }
  // The first five buttons differ from those of the plain run. Reports 19, IPIC and 1 keep
  // Command15, Command31 and Command12.
  EXPECT_EQ(buttons, (std::vector<String>{"Command25", "Command18", "Command23", "Command33", "Command24", "Command15",
                                          "Command31", "Command12"}));
}

TEST_F(AutoPrintRunTest, AReportWhoseScreenDidNotOpenIsPassedOverAndNamedAtTheEnd) {
  // Three kinds of failure in one run: a screen that never opens, a command that raises an error,
  // and a print that reports one. The other five reports must still print.
  refusing = {"16"};
  throwing = {"17.Command3"};
  failingPrints = {"19"};
  AutoPrintResult result;
  {
    ScriptedDialogs dialogs;
    // The text of this box is expected again below as the reason given for Report 16.
    dialogs.ExpectMsgBox(TextMatch::Any(), "No History File Available For This Company", vbOK);
    result = RunAutomatedPrinting(All(), host);
  }
  // Report 16's screen never opened: none of its handlers was pressed.
  for (const String& p : presses) EXPECT_NE(p.substr(0, 3), "16.") << p;
  std::map<String, AutoPrintOutcome> by;
  for (const AutoPrintOutcome& o : result.outcomes) by[o.title] = o;
  EXPECT_FALSE(by["Report 16"].printed);
  EXPECT_NE(by["Report 16"].why.find("No History File Available For This Company"), String::npos);
  EXPECT_FALSE(by["Report 17"].printed);
  // The outcome names the step that failed by report title and command, so the user can see how
  // far the report came.
  EXPECT_EQ(by["Report 17"].step, "Report 17 Command3");
  EXPECT_NE(by["Report 17"].why.find("stand-in failure"), String::npos);
  // The failing step is passed and the return is still pressed.
  EXPECT_NE(std::find(presses.begin(), presses.end(), "17.Command2"), presses.end());
  EXPECT_FALSE(by["Report 19"].printed);
  EXPECT_NE(by["Report 19"].why.find("cannot be written"), String::npos);
  for (const char* ok : {"Report 18", "Report 18a", "Report 16a", "IPIC Reports", "Report 1"}) {
    EXPECT_TRUE(by[ok].printed) << ok;
  }
  const String summary = AutoPrintSummary(result.outcomes);
  EXPECT_NE(summary.find("Report 16: "), String::npos) << summary;
  EXPECT_NE(summary.find("Report 17: "), String::npos);
  EXPECT_NE(summary.find("Report 19: "), String::npos);
  // The colon belongs to the search: without it, a line about Report 18a would count as one about
  // Report 18.
  EXPECT_EQ(summary.find("Report 18:"), String::npos);
  EXPECT_EQ(g.AutoPrintMode, 0);
  EXPECT_EQ(g.SkipPrintDialog, 0.0f);
}

// Files of an earlier print: the closing message names the files the run replaced, and a
// report whose earlier file the user kept as not printed, saying why.
TEST_F(AutoPrintRunTest, TheClosingMessageNamesTheFilesReplacedAndTheReportsWhoseFileWasKept) {
  replacing = {"17", "19"};
  keeping = {"16"};
  AutoPrintResult result;
  {
    ScriptedDialogs none;
    result = RunAutomatedPrinting(All(), host);
  }
  // The kept file counts as a report not printed, while replaced files come in a paragraph of
  // their own, named without their folder. The hint about the problem log belongs to the first
  // part only.
  EXPECT_EQ(AutoPrintSummary(result.outcomes),
            "These reports were not printed:\r\n"
            "Report 16: ACME-Report16.pdf was there from an earlier print and was kept (not replaced)\r\n\r\n"
            "The problem log has the details of each step.\r\n\r\n"
            "These files of an earlier print were replaced:\r\nACME-Report17.pdf\r\nACME-Report19.pdf");
  // With no file kept, Report 16 prints in the second run, and the whole part about reports not
  // printed has to disappear along with the log hint.
  keeping.clear();
  {
    ScriptedDialogs none;
    result = RunAutomatedPrinting(All(), host);
  }
  EXPECT_EQ(AutoPrintSummary(result.outcomes),
            "These files of an earlier print were replaced:\r\nACME-Report17.pdf\r\nACME-Report19.pdf");
}

TEST_F(AutoPrintRunTest, ReportsNotTickedAreNotPressedAndNothingTickedPrintsNothing) {
  AutoPrintChoice choice;
  choice.reports = {R::Report17};
  {
    ScriptedDialogs none;
    RunAutomatedPrinting(choice, host);
  }
  EXPECT_EQ(presses, (std::vector<String>{"printer choice", "menu.Command2", "pause", "17.Command3", "pause",
                                          "17.Command2"}));
  presses.clear();
  choice.reports.clear();
  AutoPrintResult result;
  {
    ScriptedDialogs none;
    result = RunAutomatedPrinting(choice, host);
  }
  // An empty choice still counts as a started run; it just has no outcomes, and the mode flag is
  // cleared as usual.
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(result.outcomes.empty());
  EXPECT_EQ(g.AutoPrintMode, 0);
}

TEST_F(AutoPrintRunTest, CancelledPrinterChoiceOrNoDefaultPrinterEndsTheRunBeforeAnythingPrints) {
  // The shared value and the choice differ on purpose: a run cancelled at the printer must leave
  // PrintDataPath at 1 and not carry over the choice's false.
  g.PrintDataPath = 1;
  cancelPrinter = true;
  AutoPrintChoice choice = All();
  choice.printDataPath = false;
  AutoPrintResult result = RunAutomatedPrinting(choice, host);
  EXPECT_FALSE(result.started);
  // The user cancelled, so there is nothing to explain. A missing default printer, further down,
  // does return a text to show.
  EXPECT_EQ(result.refusal, "");
  EXPECT_EQ(presses, std::vector<String>{"printer choice"});
  EXPECT_EQ(g.AutoPrintMode, 0);
  EXPECT_EQ(g.SkipPrintDialog, 0.0f);
  EXPECT_EQ(g.PrintDataPath, 1);

  presses.clear();
  haveDefaultPrinter = false;
  // Without PDF output the run takes the default printer and asks for no choice. Its availability
  // is checked first, so the list stays empty when there is none.
  choice.toPdf = false;
  result = RunAutomatedPrinting(choice, host);
  EXPECT_FALSE(result.started);
  EXPECT_EQ(result.refusal, kNoDefaultPrinterText);
  EXPECT_TRUE(presses.empty());

  haveDefaultPrinter = true;
  {
    ScriptedDialogs none;
    result = RunAutomatedPrinting(choice, host);
  }
  EXPECT_TRUE(result.started);
  EXPECT_EQ(presses.front(), "default printer");
}

// The run's printer choice ends with the run, whichever way the run ends, so that a later
// print asks for its printer again.
TEST_F(AutoPrintRunTest, ThePrinterChoiceEndsWithTheRunOnEveryPath) {
  // arrange receives the fixture and the choice, so each row can break one thing. started is
  // compared only for rows that do not throw.
  struct Case {
    const char* path;
    std::function<void(AutoPrintRunTest&, AutoPrintChoice&)> arrange;
    bool started;
    bool throws;
  };
  const std::vector<Case> cases = {
      {"PDF files, every report printed", [](AutoPrintRunTest&, AutoPrintChoice&) {}, true, false},
      {"the default printer",
       [](AutoPrintRunTest&, AutoPrintChoice& c) { c.toPdf = false; }, true, false},
      {"a report that fails on the way",
       [](AutoPrintRunTest& t, AutoPrintChoice&) { t.throwing.insert("17.Command3"); }, true, false},
      {"the printer choice cancelled", [](AutoPrintRunTest& t, AutoPrintChoice&) { t.cancelPrinter = true; },
       false, false},
      {"a prefix that cannot name a file", [](AutoPrintRunTest&, AutoPrintChoice& c) { c.prefix = "a/b"; }, false,
       false},
      {"no default printer",
       [](AutoPrintRunTest& t, AutoPrintChoice& c) {
         c.toPdf = false;
         t.haveDefaultPrinter = false;
       },
       false, false},
      {"a failure that ends the run",
       [](AutoPrintRunTest& t, AutoPrintChoice&) {
         // Unlike the raised error of 17.Command3, which the run records before going on, this
         // error leaves RunAutomatedPrinting. The printer choice and the mode flag must be put
         // back even then.
         t.host.pressMainMenuButton = [](const String&) { throw NoDialogServiceError("no dialog service"); };
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Rebuilds the handlers, the host and the shared state for each row, because a row may have
    // replaced a host function, as the last one does.
    SetUp();
    AutoPrintChoice choice = All();
    c.arrange(*this, choice);
    ScriptedDialogs none;
    AutoPrintResult result;
    if (c.throws) {
      EXPECT_THROW(RunAutomatedPrinting(choice, host), NoDialogServiceError);
    } else {
      result = RunAutomatedPrinting(choice, host);
      EXPECT_EQ(result.started, c.started);
    }
    // Exactly one call is expected, also where the run is refused before any printer was chosen; a
    // second call would fail as well.
    EXPECT_EQ(choiceEnded, 1);
    EXPECT_EQ(g.AutoPrintMode, 0);
    // SetUp does not touch the counter, the switches or the sets, so they are cleared by hand.
    // Keys left in open would make a screen seem open before its button is pressed.
    choiceEnded = 0;
    cancelPrinter = false;
    haveDefaultPrinter = true;
    throwing.clear();
    presses.clear();
    open.clear();
  }
}

TEST_F(AutoPrintRunTest, Report16IsTracedInTheProblemLogBeforeItsButton) {
  testing::TempDir dir;
  SetCurrentDirectory(dir.path());
  ASSERT_TRUE(OpenProblemLogForOutput());
  g.CompanyName = "ACME CORP";
  g.PeriodsClosed = 2;
  // The index equals PeriodsClosed: the trace is expected to show the name of the last closed
  // period as PeriodName(endyear).
  g.PeriodName(2) = "12/31/2023";
  g.IpicYear = 0;
  g.DiskDriveDefault = "/data/ACME/";
  AutoPrintChoice choice;
  choice.reports = {R::Report16};
  choice.uccReports = true;
  {
    ScriptedDialogs none;
    RunAutomatedPrinting(choice, host);
  }
  // The file is read while the log is still open, so its lines must have reached the file by the
  // end of the run.
  std::ifstream in(ProblemLogPath(), std::ios::binary);
  const String log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CloseProblemLog();
  const size_t at = log.find("1616161616161616161616 Report 16 Selected to Print from Auto Reports ///////////   ACME CORP  ");
  ASSERT_NE(at, String::npos) << log;
  for (const char* line : {"\r\n PeriodName(endyear) = 12/31/2023\r\n", "\r\n DiskDriveDefault = /data/ACME/\r\n",
                           "\r\n IPICYear = 0\r\n", "\r\n UCCReports =  1\r\n  \r\n", "\r\n HoldSysInfoProg = ",
                           "\r\n CurDir = ", "\r\n WherePathHold = ", "\r\n OrigDiskDriveDefault = "}) {
    // Searching from the heading's position makes sure that each value is part of this trace and
    // does not come from an earlier line.
    EXPECT_NE(log.find(line, at), String::npos) << line;
  }
  EXPECT_NE(log.find(" Automated printing: Report 16 printed: /pdf/Report16.pdf"), String::npos);
}

TEST(AutoPrintPrefix, ThePrefixMustBeAbleToStartAFileName) {
  struct Case {
    String prefix;
    bool ok;
  };
  // Blanks and an ampersand may stand in a prefix, while slashes of either kind and a tab may not.
  // The length limit is tested on both sides: 200 characters pass and 201 do not.
  for (const Case& c : {Case{"", true}, Case{"ACME-", true}, Case{"Smith & Sons 2024 ", true},
                        Case{"a/b", false}, Case{"a\\b", false}, Case{"tab\there", false},
                        Case{String(200, 'x'), true}, Case{String(201, 'x'), false}}) {
    // CheckReportFilePrefix returns the complaint as text, so an empty result means the prefix is
    // accepted.
    EXPECT_EQ(CheckReportFilePrefix(c.prefix).empty(), c.ok) << c.prefix;
  }
}

TEST(AutoPrintDefaults, TheBoxesFollowTheCompany) {
  struct Case {
    const char* what;
    Integer pools;
    bool unicap, report1Button, ipicFile;
    AutoPrintBox r18, r1, ipic, ucc;
  };
  // The first value is the tick and the second whether the box can be used. free is a box the user
  // may tick but that starts unticked.
  const AutoPrintBox on{true, true}, off{false, false}, free{false, true};
  for (const Case& c : {
           // Report 1 stays off here although its button is shown, because there are three pools;
           // the next row has the same button with one pool and gets it. Report 18 goes the other
           // way, and IPIC follows its workbook.
           Case{"three pools", 3, true, true, true, on, off, on, free},
           Case{"one pool, no UNICAP", 1, false, true, false, off, on, off, off},
           Case{"one pool with UNICAP", 1, true, true, true, on, on, on, free},
           Case{"one pool retail", 1, false, false, true, off, off, on, off},
       }) {
    AutoPrintCompany company;
    company.poolCount = c.pools;
    company.unicapButtonShown = c.unicap;
    company.report1ButtonShown = c.report1Button;
    company.ipicWorkbookPresent = c.ipicFile;
    const AutoPrintDefaults d = ComputeAutoPrintDefaults(company);
    auto same = [](AutoPrintBox a, AutoPrintBox b) { return a.ticked == b.ticked && a.enabled == b.enabled; };
    EXPECT_TRUE(same(d.reports.at(R::Report18), c.r18)) << c.what;
    EXPECT_TRUE(same(d.reports.at(R::Report1), c.r1)) << c.what;
    EXPECT_TRUE(same(d.reports.at(R::Ipic), c.ipic)) << c.what;
    EXPECT_TRUE(same(d.uccReports, c.ucc)) << c.what;
    // In every row these five are ticked and usable, whatever the pools, UNICAP or the workbook.
    for (R r : {R::Report18a, R::Report16, R::Report16a, R::Report17, R::Report19}) {
      EXPECT_TRUE(same(d.reports.at(r), on)) << c.what;
    }
  }
  // A report whose screen cannot be opened is never offered.
  AutoPrintCompany company;
  company.poolCount = 2;
  company.ipicWorkbookPresent = true;
  // The workbook is present, which was enough for an IPIC box in the table above, so only this
  // function can turn it off. The rows above leave it unset, and their reports are still offered.
  company.available = [](R r) { return r != R::Ipic; };
  EXPECT_FALSE(ComputeAutoPrintDefaults(company).reports.at(R::Ipic).enabled);
}

TEST(AutoPrintReport18Sheets, OnlySheetsTheWorkbookHasAreSelected) {
  struct Case {
    Long sheets;
    bool firstSelected;
    std::vector<bool> after;
  };
  // A selected first sheet gives sheets 1 and 2, and an unselected one gives 2 and 3, cut to what
  // the workbook has: two sheets leave only sheet 2, and a single unselected sheet leaves none.
  for (const Case& c : {Case{3, true, {true, true, false}}, Case{3, false, {false, true, true}},
                        Case{1, true, {true}}, Case{1, false, {false}}, Case{2, false, {false, true}}}) {
    WorkbookGrid book;
    book.SetNumSheets(c.sheets);
    // Clearing all sheets first leaves the first sheet's state as the only input, so any other
    // selected sheet was chosen by the function.
    for (Long s = 1; s <= c.sheets; ++s) book.SetSheetIsSelected(s, false);
    book.SetSheetIsSelected(1, c.firstSelected);
    SelectReport18AutoPrintSheets(book);
    for (Long s = 1; s <= c.sheets; ++s) EXPECT_EQ(book.SheetIsSelected(s), c.after[s - 1]) << c.sheets << "/" << s;
  }
}

}  // namespace
}  // namespace tw
