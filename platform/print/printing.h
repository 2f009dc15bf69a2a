// Printing a workbook grid (PrintWorkbook) through Qt, to a printer or to PDF files.
//
// What is printed: the selected sheets (the current sheet when none is selected), each
// with its print area (the used area when it has none), without hidden rows and columns,
// the cells' displayed texts in their fonts and alignment, fills and borders, the column
// widths and row heights, the rows repeated at the top of each page, the page header and
// footer (&L &C &R sections, &A sheet name, &P page, &N pages of the sheet, &D date,
// &T time, &F print-job name, && an ampersand), margins, orientation, letter or legal
// paper, the scale or the fit to so many pages wide and tall, and the page breaks.
// A number that does not fit its column prints as "#" marks (never cut short).
//
// Where prints go: the run's printer choice. Until something is chosen, PrintWorkbook
// uses the system's default printer, after the system print dialog when asked to show
// it. PrinterSetupDialog lets the user choose a printer or PDF files in a folder; that
// choice holds for the rest of the run, and the folder chosen is held open from the choice
// to its end, so that every print of the run goes into that very folder: a folder another
// user or program renamed or moved to its name since is refused naming it. With PDF files,
// every print becomes the file "<print-job name>.pdf" in that folder, without a print dialog
// (automated printing relies on this). The system print dialog is asked through the dialog
// service (ControlDialog, kind "Print"); when its user chooses a print to a file, that PDF
// file is written as every PDF of the program is. A relative name typed there is taken in
// the folder the dialog proposed (SetPrintFileFolder, as the rule moves it), never in the
// program's current folder; with no folder proposed it is refused naming it.
//
// How a PDF file is written, whichever road chose it: the rule the program installs
// (SetPrintFileRule) refuses a file where no save may go (the folder of a company that can
// only be looked at), and the file's place is checked as the writer checks it (a link out of
// its folder or one another user could have put there, a folder, a pipe), before anything is
// asked or drawn; only then is a file already at the name, in any letter case, replaced after
// a question (JudgePdfFile, MayReplacePdfFile, print_file.h), kept when the user says No.
// The folder is held from that check to the write: one renamed or moved to its name
// meanwhile (while the question stands) is refused naming it, and nothing is written into
// it. The pages are drawn in memory and the bytes written by the program's one file writer
// (AtomicWriteFile, platform/fs) through the folder held.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/basic/types.h"
#include "platform/grid/print_journal.h"
#include "platform/grid/workbook_grid.h"
#include "platform/print/print_file.h"

class QPrintDialog;
class QPrinter;

namespace tw {

class HeldFolder;

// ---- The run's printer choice ----
enum class PrinterKind { kDefault, kNamedPrinter, kPdfFolder };
struct PrinterChoice {
  PrinterKind kind = PrinterKind::kDefault;
  String printer_name;  // kNamedPrinter
  String pdf_folder;    // kPdfFolder
  // kPdfFolder: the folder chosen, held open since the choice (the folder now at the name
  // `pdf_folder` must be this one for a print to go there).
  std::shared_ptr<const HeldFolder> held_pdf_folder;
};
const PrinterChoice& CurrentPrinterChoice();
// Every print of the run becomes a PDF file in `folder`, held open from now on (raises 76
// when it does not exist, 75 naming it when it cannot be opened: a link on its way that
// another user could have put there, a folder the user may not open).
void SetPdfPrintFolder(const String& folder);
void SetNamedPrinter(const String& printer_name);
void ResetPrinterChoice();
// True when this computer has a default printer (the printer a run prints to when nothing
// else was chosen).
bool DefaultPrinterAvailable();

// The printer-choice dialog: the system's printers and "PDF files in a folder", asked
// through the dialog service (a control dialog of kind "PrinterChoice" whose answer
// "Printer" is kPdfFilesChoice or a printer's name). For PDF files the folder is asked for
// next (a folder chooser starting in the folder chosen there last, also in an earlier run
// whose choice has ended or an earlier start of the program (SetPdfFolderMemory), else in
// `start_folder`; the rule's `start` moves it). A relative folder given there is taken in the
// folder the chooser started in. A folder the rule's `folderRefusal` refuses is told and
// chosen again. Returns false when the user cancels either (the earlier
// choice stays).
inline constexpr const char* kPdfFilesChoice = "PDF files in a folder";
bool PrinterSetupDialog(const String& start_folder);

// Where the folder chosen last for PDF files is kept: `recall` gives it, `keep` stores a
// new choice. The program keeps it in its options file, so that the chooser starts there
// after a restart too; without this it is kept for the run of the program only. Null
// functions go back to that.
void SetPdfFolderMemory(std::function<String()> recall, std::function<void(const String&)> keep);

// The folder the system print dialog proposes for its "Print to File (PDF)" entry: the
// folder `folder` names each time the dialog opens (the program gives the open company's
// folder), as the rule's `start` moves it, when it exists; otherwise the dialog's own
// proposal (the home folder) stands. The proposal never selects the file entry: a printer
// stays the dialog's choice.
void SetPrintFileFolder(std::function<String()> folder);

// Where a printed PDF file may go, as the program rules it for every file it saves. Each part
// may be empty (no rule: every folder is taken as it is).
struct PrintFileRule {
  // Why the PDF file `file` is not written ("" when it may be); `what` names it ("The PDF
  // file"). Asked before anything else, the question about an earlier file included.
  std::function<String(const String& file, const String& what)> fileRefusal;
  // Why no PDF file of `what` ("The PDF files of the reports") goes into `folder` ("" when they
  // may): asked of the folder chosen for PDF files, which is then chosen again.
  std::function<String(const String& folder, const String& what)> folderRefusal;
  // The folder a print dialog or the PDF folder chooser starts in instead of `folder`.
  std::function<String(const String& folder)> start;
  // The file whose read and write permissions a new PDF file `file` gets, as the files of the
  // company it was printed for have them ("" for those of any new file of the user).
  std::function<String(const String& file)> permissionsLike;
};
void SetPrintFileRule(PrintFileRule rule);

// The system print dialog through the dialog service: ControlDialog of kind kPrintDialogKind,
// titled with the print-job name, starting values kPrinterValue (the printer's name),
// kPrintToFileValue ("0") and kOutputFileValue (the PDF file proposed, "" for none). An answer
// of kPrintToFileValue "1" prints into the PDF file kOutputFileValue names (a relative name
// taken in the folder proposed, PdfFileOfAnswer); any other prints on the printer
// kPrinterValue names (the one chosen when empty). The real dialog leaves a print to a file
// to the program: its OK takes the name as typed, without the toolkit's own look at the file
// (which would open it for appending, through a link at its name too, and ask its own
// question about a file already there before the program could refuse the name):
// TakePrintToFileAsTyped (print_file.h). A dialog of another form than the one the program
// knows offers no print to a file.
inline constexpr const char* kPrintDialogKind = "Print";
inline constexpr const char* kPrinterValue = "Printer";
inline constexpr const char* kPrintToFileValue = "PrintToFile";
inline constexpr const char* kOutputFileValue = "OutputFile";

// Puts "<folder>/<print-job name>.pdf" into the print dialog's output-file field when the
// folder exists (the name as PdfFileForJob makes it). Returns false when the folder does
// not exist or the dialog has no such field (it is then left as it was).
bool ProposePrintFile(QPrintDialog& dialog, const String& folder, const String& job_name);

// The PDF file a print job becomes in the chosen folder: the job name without the
// characters a file name cannot hold ("Tarnwick" when nothing is left), then ".pdf".
String PdfFileForJob(const String& folder, const String& job_name);

// Prints the grid (see above). `show_dialog`: show the system print dialog first (not
// for PDF files); a cancelled dialog prints nothing. A PDF file the rule refuses, one the
// writer refuses (a link out of its folder, another user's link, a folder, a pipe), or one
// whose folder is no longer the folder chosen (another renamed or moved to its name since)
// raises 75 naming it, and nothing is written. `selection` is accepted and has no
// further effect: the selected sheets are printed whole (their print areas) either way.
// Returns the PDF file written, or "" when the print went to a printer or was cancelled.
// Raises BasicError 75 when a PDF file cannot be written and 482 when there is no printer.
String PrintWorkbook(const WorkbookGrid& grid, bool show_dialog, bool selection);

// Renders the sheets to a printer the caller set up (page size and orientation are set
// here, sheet by sheet). Returns the number of pages. With `cut_texts`, the texts the pages
// cut short are added to it (see PrintRecord).
int RenderSheets(const WorkbookGrid& grid, const std::vector<Long>& sheets, QPrinter& printer,
                 std::vector<String>* cut_texts = nullptr);

// The sheets PrintWorkbook prints.
std::vector<Long> SheetsToPrint(const WorkbookGrid& grid);

}  // namespace tw
