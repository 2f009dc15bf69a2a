/*
 * Plays a fixed table of report blocks as if a user were pressing the buttons.
 * RunAutomatedPrinting checks the prefix and the printer, sets the run's flags in g, and hands
 * each ticked block to RunBlock, which presses the main-menu button and works through the block's
 * steps with the handlers registered under its key. Whether a report was printed is judged by the
 * print journal, not by how the steps went. A step's ordinary failure is recorded and the run goes
 * on; guard objects put the flags back and end the printer choice.
 */
#include "shell/logic/auto_print.h"

#include <exception>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/print_journal.h"
#include "platform/print/print_file.h"

namespace tw {

// ---- The blocks ----

const std::vector<AutoPrintBlock>& AutoPrintBlocks() {
  using R = AutoPrintReport;
  // The order of the rows is the order of printing, and the steps of a row run from left to right.
  // An empty second button name means that the report has no UNICAP twin.
  static const std::vector<AutoPrintBlock> blocks = {
      {R::Report18, "18", "Report 18", "Command1", "Command25",
       {kSelectSheetsStep, "Command2", kPauseStep, "Command1", kReleaseStep}},
      {R::Report18a, "18a", "Report 18a", "Command34", "Command18", {kPauseStep, "Command2", kPauseStep, "Command1"}},
      {R::Report16, "16", "Report 16", "Command5", "Command23", {kPauseStep, "Command4", kPauseStep, "Command2"}},
      {R::Report16a, "16a", "Report 16a", "Command32", "Command33", {kPauseStep, "Command3", kPauseStep, "Command2"}},
      {R::Report17, "17", "Report 17", "Command2", "Command24", {kPauseStep, "Command3", kPauseStep, "Command2"}},
      {R::Report19, "19", "Report 19", "Command15", "", {"Command1", kPauseStep, "Command3", kPauseStep, "Command4"}},
      {R::Ipic, "IPIC", "IPIC Reports", "Command31", "", {"Command4", kPauseStep, "Command2"}},
      {R::Report1, "1", "Report 1", "Command12", "", {"Command2", kPauseStep, "Command3"}},
  };
  return blocks;
}

// ---- The handlers the report screens register ----

namespace {
std::map<String, AutoPrintHandlers>& Handlers() {
  // Built on first use, so a registration made while other static objects are still being set up
  // finds the map ready.
  static std::map<String, AutoPrintHandlers> handlers;
  return handlers;
}
}  // namespace

void RegisterAutoPrintHandlers(const String& key, AutoPrintHandlers handlers) {
  // Only these two members decide whether the set counts as empty; selectSheets or release alone
  // does not keep an entry.
  if (!handlers.screenOpen && handlers.commands.empty()) {
    Handlers().erase(key);
  } else {
    Handlers()[key] = std::move(handlers);
  }
}

const AutoPrintHandlers* AutoPrintHandlersFor(const String& key) {
  auto it = Handlers().find(key);
  return it == Handlers().end() ? nullptr : &it->second;
}

void ClearAutoPrintHandlers() { Handlers().clear(); }

void SelectReport18AutoPrintSheets(WorkbookGrid& book) {
  const Long sheets = book.NumSheets();
  if (sheets >= 1 && book.SheetIsSelected(1)) {
    if (sheets >= 2) book.SetSheetIsSelected(2, true);
    return;
  }
  for (Long s = 2; s <= 3 && s <= sheets; ++s) book.SetSheetIsSelected(s, true);
}

// ---- The screen's boxes ----

AutoPrintDefaults ComputeAutoPrintDefaults(const AutoPrintCompany& company) {
  using R = AutoPrintReport;
  // Without a callback every report counts as available.
  auto available = [&](R r) { return !company.available || company.available(r); };
  AutoPrintDefaults d;
  // These seven start ticked, and the rules below override them in turn, so a later rule wins: a
  // retail company with one pool gets Report 1 from the pool count and loses it again in the next
  // step.
  for (R r : {R::Report18, R::Report18a, R::Report16, R::Report16a, R::Report17, R::Report19, R::Ipic}) {
    d.reports[r] = AutoPrintBox{true, true};
  }
  if (company.poolCount == 1) {
    d.reports[R::Report1] = AutoPrintBox{true, true};
    // The one-pool rule of Report 18: printed only beside the UNICAP reports.
    d.reports[R::Report18] = company.unicapButtonShown ? AutoPrintBox{true, true} : AutoPrintBox{false, false};
  } else {
    d.reports[R::Report1] = AutoPrintBox{false, false};
  }
  // A retail company has no Report 1, whatever its pool count.
  if (!company.report1ButtonShown) d.reports[R::Report1] = AutoPrintBox{false, false};
  if (!company.ipicWorkbookPresent) d.reports[R::Ipic] = AutoPrintBox{false, false};
  // A report whose screen cannot be opened here is never offered.
  for (auto& [report, box] : d.reports) {
    if (!available(report)) box = AutoPrintBox{false, false};
  }
  d.uccReports = AutoPrintBox{false, company.unicapButtonShown};
  return d;
}

// ---- The run ----

String CheckReportFilePrefix(const String& prefix) {
  if (prefix.size() > 200) {
    return "The report prefix is " + CStr(static_cast<Long>(prefix.size())) +
           " characters long; it starts the name of every file printed, so it may have 200 at most.";
  }
  // Read as unsigned, because an accented letter such as 0xE9 would be negative in a signed char
  // and be refused as a control character.
  for (unsigned char c : prefix) {
    if (c == '/' || c == '\\') {
      return "The report prefix cannot contain \"/\" or \"\\\": it starts the name of every file printed, and "
             "these characters separate folders.";
    }
    if (c < 0x20 || c == 0x7F) {
      return "The report prefix contains a control character (such as a tab); it starts the name of every file "
             "printed, which cannot hold one.";
    }
  }
  return String();
}

namespace {

// The flags of the run, set for it and put back on every way out.
class RunFlags {
 public:
  // Only PrintDataPath is remembered. The destructor gives the other flags fixed values, so a run
  // expects to start with both modes at 0 and an empty prefix.
  explicit RunFlags(bool printDataPath) : savedDataPath_(g.PrintDataPath) {
    g.AutoPrintMode = 1;
    g.PrintDataPath = printDataPath ? 1 : 0;
    g.SkipPrintDialog = 1.0f;
  }
  ~RunFlags() {
    g.ReportFilePrefix.clear();
    g.PrintDataPath = savedDataPath_;
    g.AutoPrintMode = 0;
    g.SkipPrintDialog = 0;
  }
  RunFlags(const RunFlags&) = delete;
  RunFlags& operator=(const RunFlags&) = delete;

 private:
  Integer savedDataPath_;
};

// Ends the run's printer choice on every way out of the run.
class PrinterChoiceEnd {
 public:
  explicit PrinterChoiceEnd(const AutoPrintHost& host) : host_(host) {}
  ~PrinterChoiceEnd() {
    // Called from a destructor, so the callback must not let an exception out: that would end the
    // program.
    if (host_.endPrinterChoice) host_.endPrinterChoice();
  }
  PrinterChoiceEnd(const PrinterChoiceEnd&) = delete;
  PrinterChoiceEnd& operator=(const PrinterChoiceEnd&) = delete;

 private:
  // A reference, not a copy: the host must outlive this object.
  const AutoPrintHost& host_;
};

// Passes every dialog on and keeps the last message a report screen showed.
class MessageWatch : public InterposedDialogs {
 public:
  String last;

 protected:
  void OnMsgBox(const String& prompt, int buttons, const String& title, int answer) override {
    // Only the first line is kept, since the text ends up in a one-line entry: the title "Report
    // 18" with "No data", a line break and more text gives "Report 18: No data". Without a line
    // break the whole prompt is taken.
    String first = prompt.substr(0, prompt.find_first_of("\r\n"));
    last = Trim(title.empty() ? first : title + ": " + first);
  }
};

String ErrorText(const std::exception& e) {
  if (auto* be = dynamic_cast<const BasicError*>(&e)) return be->Description();
  return e.what();
}

// Runs one step under its guard: a failure is kept (the first one of the block) and the
// run goes on with the next step.
void Guarded(const String& step, const std::function<void()>& run, AutoPrintOutcome& outcome) {
  String error;
  bool failed = false;
  try {
    run();
  } catch (const NoDialogServiceError&) {
    // Caught ahead of the general handler so that it is not recorded as the failure of one step:
    // it leaves the block and ends the whole run.
    throw;
  } catch (const std::exception& e) {
    failed = true;
    error = ErrorText(e);
  }
  // Later failures may only follow from the first one, so they do not replace it.
  if (failed && outcome.step.empty()) {
    outcome.step = step;
    outcome.why = error;
  }
}

void TraceReport16(bool uccReports) {
  LogSeparator(2);
  LogStamped("1616161616161616161616 Report 16 Selected to Print from Auto Reports ///////////   " + g.CompanyName +
             "  ");
  const Integer last = g.PeriodsClosed;
  // The period number is checked before the lookup; with no closed period, or a number above
  // kMaxPeriods, an empty name is logged.
  LogValue(" PeriodName(endyear) = ", last >= 1 && last <= kMaxPeriods ? g.PeriodName(last) : String());
  LogValue(" HoldSysInfoProg = ", g.HoldSysInfoProg);
  LogValue(" HoldSysInfoData = ", g.HoldSysInfoData);
  LogValue(" CurDir = ", CurrentDirectory());
  LogValue(" DiskDriveDefault = ", g.DiskDriveDefault);
  LogValue(" WherePathHold = ", g.WherePathHold);
  LogValue(" OrigDiskDriveDefault = ", g.OrigDiskDriveDefault);
  LogValue(" IPICYear = ", g.IpicYear);
  LogTrace(" UCCReports =  " + String(uccReports ? "1" : "0"));
  LogSeparator(2);
}

void LogOutcome(const AutoPrintOutcome& o) {
  if (o.printed) {
    String files;
    for (const String& f : o.files) files += (files.empty() ? "" : ", ") + f;
    LogTrace(" Automated printing: " + o.title + " printed" + (files.empty() ? String() : ": " + files));
  } else {
    LogTrace(" Automated printing: " + o.title + " NOT printed (" + o.step + "): " + o.why);
  }
}

AutoPrintOutcome RunBlock(const AutoPrintBlock& block, const AutoPrintChoice& choice, const AutoPrintHost& host,
                          const ScopedPrintJournal& journal) {
  AutoPrintOutcome outcome;
  outcome.title = block.title;
  // The test looks at the first character of the twin's name. With UCC reports on, Report 16 takes
  // "Command23", while Report 19, whose twin is empty, stays with "Command15".
  const String button = choice.uccReports && *block.uccButton ? block.uccButton : block.button;
  if (block.report == AutoPrintReport::Report16) TraceReport16(choice.uccReports);

  // In place before the button is pressed, so that the message of a screen that gives up while
  // opening is caught too.
  MessageWatch messages;
  const size_t printsBefore = journal.Size();
  // Looked up before the press, so the handlers must be registered by then. The pointer leads into
  // the map, and removing the entry during the block would leave it dangling.
  const AutoPrintHandlers* handlers = AutoPrintHandlersFor(block.key);
  Guarded("main menu " + button, [&] { host.pressMainMenuButton(button); }, outcome);
  if (!handlers || !handlers->screenOpen || !handlers->screenOpen()) {
    // An error from the press itself is kept; otherwise the screen's last message, if there was
    // one, serves as the reason.
    if (outcome.step.empty()) {
      outcome.step = "main menu " + button;
      outcome.why = messages.last.empty() ? String("its screen did not open") : messages.last;
    }
    return outcome;
  }
  // A failed step does not end the loop, so the command that returns from the screen still gets
  // its turn after a failed print.
  for (const char* step : block.steps) {
    const String name = step;
    if (name == kPauseStep) {
      if (host.pause) host.pause();
    } else if (name == kSelectSheetsStep) {
      if (handlers->selectSheets) Guarded("sheet selection", handlers->selectSheets, outcome);
    } else if (name == kReleaseStep) {
      if (handlers->release) Guarded("release", handlers->release, outcome);
    } else {
      auto it = handlers->commands.find(name);
      // Unlike the optional sheet selection and release, a missing command counts as a failure.
      if (it == handlers->commands.end() || !it->second) {
        if (outcome.step.empty()) {
          outcome.step = String(block.title) + " " + name;
          outcome.why = "the screen has no such command";
        }
      } else {
        Guarded(String(block.title) + " " + name, it->second, outcome);
      }
    }
  }

  bool printFailed = false;
  bool printed = false;
  for (const PrintRecord& r : journal.Since(printsBefore)) {
    if (!r.error.empty()) {
      // The first print error replaces a step failure noted earlier, as it names the job that went
      // wrong; further print errors leave it alone.
      if (!printFailed) {
        outcome.step = "printing " + r.job;
        outcome.why = r.error;
      }
      printFailed = true;
    } else {
      printed = true;
      if (!r.pdf_file.empty()) outcome.files.push_back(r.pdf_file);
      if (r.replaced && !r.pdf_file.empty()) outcome.replaced.push_back(r.pdf_file);
    }
  }
  // One failed record is enough to make the report count as not printed, even when others
  // succeeded; the files that were written stay listed.
  outcome.printed = printed && !printFailed;
  if (!outcome.printed && outcome.step.empty()) {
    outcome.step = String(block.title) + " print";
    outcome.why = messages.last.empty() ? String("nothing was printed") : messages.last;
  }
  return outcome;
}

}  // namespace

AutoPrintResult RunAutomatedPrinting(const AutoPrintChoice& choice, const AutoPrintHost& host) {
  AutoPrintResult result;
  // Created before the first check, so that a refused or cancelled run ends the printer choice as
  // well.
  const PrinterChoiceEnd choiceEnd(host);
  result.refusal = CheckReportFilePrefix(choice.prefix);
  if (!result.refusal.empty()) return result;
  if (!choice.toPdf && !(host.defaultPrinterAvailable && host.defaultPrinterAvailable())) {
    result.refusal = kNoDefaultPrinterText;
    return result;
  }

  // Set before the printer is chosen, so the flags already hold during that choice, and a
  // cancelled one still passes through the destructor that puts them back.
  RunFlags flags(choice.printDataPath);
  if (choice.toPdf) {
    // With started false and no refusal text, the caller can tell a cancelled run from a refused
    // one. A host without this callback counts as cancelled.
    if (!host.choosePrinter || !host.choosePrinter()) return result;  // cancelled: nothing printed
  } else if (host.useDefaultPrinter) {
    host.useDefaultPrinter();
  }
  g.ReportFilePrefix = choice.prefix;
  result.started = true;

  // One journal spans the run; each block notes its size at the start and reads only the records
  // added since.
  ScopedPrintJournal journal;
  const ScopedPdfReplaceBatch oneQuestion(kAutoPrintTitle);
  for (const AutoPrintBlock& block : AutoPrintBlocks()) {
    bool ticked = false;
    // The outer loop goes over the table, so a report listed twice in the choice is still printed
    // once.
    for (AutoPrintReport r : choice.reports) ticked = ticked || r == block.report;
    if (!ticked) continue;
    AutoPrintOutcome outcome = RunBlock(block, choice, host, journal);
    LogOutcome(outcome);
    result.outcomes.push_back(std::move(outcome));
  }
  return result;
}

String AutoPrintSummary(const std::vector<AutoPrintOutcome>& outcomes) {
  String list;
  String replaced;
  for (const AutoPrintOutcome& o : outcomes) {
    // Collected before printed reports are passed over, so a report that replaced one file and
    // then failed appears in both lists.
    for (const String& file : o.replaced) replaced += g.CrLf + BaseName(file);
    if (o.printed) continue;
    list += g.CrLf + o.title + ": " + o.why;
  }
  String text;
  if (!list.empty()) {
    text = "These reports were not printed:" + list + g.CrLf + g.CrLf + "The problem log has the details of each step.";
  }
  if (!replaced.empty()) {
    text += (text.empty() ? "" : g.CrLf + g.CrLf) + "These files of an earlier print were replaced:" + replaced;
  }
  return text;
}

}  // namespace tw
