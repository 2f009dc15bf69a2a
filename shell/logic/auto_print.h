// Automated printing: a company's standard reports printed in one run, usually each into a
// PDF file of its own. The run prints nothing by itself; it presses, report by report, the
// buttons a user would press: the main-menu button that opens the report (or its "With
// UNICAP" twin), the report screen's print button, then its return button. While it runs,
// AutoPrintMode 1 and SkipPrintDialog 1.0 tell the main menu and the report screens that
// nobody is watching: no period selection, no print dialog, errors to the problem log.
//
// The report screens belong to libraries built on top of the shell, so the run cannot call
// them directly: each report screen registers its print and return handlers here, under
// its catalog key ("18", "16a" ... "IPIC"), when it registers its screen. A report whose
// screen did not open is passed over; it is never loaded just to call one of its handlers.
//
// Every report's outcome is recorded: printed (with the PDF files it wrote), or not
// printed with the step and the error or the message its screen gave. The outcomes go to
// the problem log, and the reports not printed are listed in one message at the end.
//
// A PDF file of an earlier print is replaced only after one question for the whole run
// (ScopedPdfReplaceBatch): Yes replaces every such file of the run, and the closing
// message names them; No keeps them all, and the reports that would have replaced them
// are named as not printed.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

inline constexpr const char* kAutoPrintTitle = "Automated Report Printing";
inline constexpr const char* kAutoPrintMainCaption = "CREATE CUSTOMER PDF REPORT FILES";
inline constexpr const char* kAutoPrinterJobName = "ToSetPrinterDeleteWhenFinished";
inline constexpr const char* kNoDefaultPrinterText =
    "No default printer is set up on this computer. Tick 'Print to PDF' to print to files.";

// ---- The reports of a run, in the order they are printed ----

enum class AutoPrintReport { Report18, Report18a, Report16, Report16a, Report17, Report19, Ipic, Report1 };

struct AutoPrintBlock {
  AutoPrintReport report;
  const char* key;        // the catalog key its screen registers under ("18" ... "IPIC")
  const char* title;      // "Report 18"
  const char* button;     // the main-menu button that opens it
  const char* uccButton;  // its "With UNICAP" twin ("" when "Print UCC Reports" does not apply)
  // What follows the button: a handler of the report screen ("Command2"), or one of the
  // run's own steps kPauseStep, kSelectSheetsStep, kReleaseStep.
  std::vector<const char*> steps;
};
inline constexpr const char* kPauseStep = "pause";               // window messages processed once
inline constexpr const char* kSelectSheetsStep = "select sheets";  // Report 18's sheet selection
inline constexpr const char* kReleaseStep = "release";          // the screen released

const std::vector<AutoPrintBlock>& AutoPrintBlocks();

// ---- What the report screens register ----

struct AutoPrintHandlers {
  std::function<bool()> screenOpen;                       // its screen is loaded
  std::map<String, std::function<void()>> commands;       // "Command2" -> the handler
  std::function<void()> selectSheets;                     // Report 18 only
  std::function<void()> release;                          // Report 18 only
};
// Registers (or, with empty handlers, removes) a report's handlers under its catalog key.
void RegisterAutoPrintHandlers(const String& key, AutoPrintHandlers handlers);
// The handlers of a report, nullptr when its screen has registered none.
const AutoPrintHandlers* AutoPrintHandlersFor(const String& key);
void ClearAutoPrintHandlers();

// Report 18's sheets for the run: with the first sheet selected the second one too,
// otherwise the second and third; only sheets the workbook has.
void SelectReport18AutoPrintSheets(WorkbookGrid& book);

// ---- The screen's boxes when it opens ----

struct AutoPrintBox {
  bool ticked = false;
  bool enabled = false;
};
struct AutoPrintCompany {
  Integer poolCount = 0;
  bool unicapButtonShown = false;    // the main menu's "With UNICAP" button beside Report 16
  bool report1ButtonShown = false;   // the main menu's Report 1 button (cost companies)
  bool ipicWorkbookPresent = false;  // an "i*.xlp" file in the company folder
  // Whether a report's screen can be opened and printed at all (registered, its main-menu
  // button available).
  std::function<bool(AutoPrintReport)> available;
};
struct AutoPrintDefaults {
  std::map<AutoPrintReport, AutoPrintBox> reports;
  AutoPrintBox uccReports;
};
AutoPrintDefaults ComputeAutoPrintDefaults(const AutoPrintCompany& company);

// ---- The run ----

struct AutoPrintChoice {
  std::vector<AutoPrintReport> reports;  // the ticked reports (any order)
  bool uccReports = false;
  bool printDataPath = true;
  bool toPdf = true;
  String prefix;
};

// What the run needs of the screens around it.
struct AutoPrintHost {
  std::function<void(const String& button)> pressMainMenuButton;
  std::function<void()> pause;                  // window messages processed once
  std::function<bool()> choosePrinter;          // the printer choice; false: cancelled
  std::function<void()> useDefaultPrinter;      // prints go to the system's default printer
  // The run's printer choice ends: later prints ask for their printer as before. Called on
  // every way out of the run.
  std::function<void()> endPrinterChoice;
  std::function<bool()> defaultPrinterAvailable;
};

struct AutoPrintOutcome {
  String title;                // "Report 18"
  bool printed = false;
  std::vector<String> files;   // the PDF files written
  std::vector<String> replaced;  // those of them that replaced a file of an earlier print
  String step;                 // where it failed
  String why;                  // the error, or the message its screen gave
};

struct AutoPrintResult {
  bool started = false;    // false: refused or cancelled before anything printed
  String refusal;          // why it did not start ("" when cancelled or started)
  std::vector<AutoPrintOutcome> outcomes;
};

// "" when the prefix can start a file name, else why not.
String CheckReportFilePrefix(const String& prefix);

// The whole run: checks, flags, printer choice, the ticked reports' blocks, flags back.
// The flags (AutoPrintMode, SkipPrintDialog, ReportFilePrefix, PrintDataPath) are back as
// before the run, and the printer choice ended, on every path.
AutoPrintResult RunAutomatedPrinting(const AutoPrintChoice& choice, const AutoPrintHost& host);

// The closing message: the reports not printed and why, and the files of an earlier print
// the run replaced; "" when every report printed and nothing was replaced.
String AutoPrintSummary(const std::vector<AutoPrintOutcome>& outcomes);

}  // namespace tw
