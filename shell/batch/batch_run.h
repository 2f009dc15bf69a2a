// The work of the multi-company batch, without its screen: reading the batch input
// workbook, choosing the companies below a folder, and running projections,
// calculate-and-close or unclose over them one company at a time.
//
// The companies are those of the start screen's search (HoldFoundPath, CompanyListPeriod).
// Each company is processed through the company-file procedures and the period close and
// unclose of the data store, exactly as a user working on that company would; close and
// unclose run quietly (QuietMode 1). One company's failure never ends the run: the close
// and unclose put that company's files back as they were, the run goes on, and the
// summary lists every company with what became of it. A message the work on a company gives
// (an OK box: a file that cannot be read, a close's warning) does not stop the run in a box
// of its own: it is gathered into that company's lines of the summary. Questions are asked.
#pragma once
#include <utility>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// BatchMode values.
inline constexpr Integer kBatchIdle = 0;
inline constexpr Integer kBatchProjections = 3;
inline constexpr Integer kBatchCalculateAndClose = 4;
inline constexpr Integer kBatchUnclose = 5;

// A sheet holds at most this many data rows.
inline constexpr int kMaxBatchRows = 2000;

// ---- The batch input workbook ----

// One data row: the folder suffix (column 1, trimmed), the pool number (column 2, rounded),
// the FIFO inventory (column 3) and the current index (column 4).
struct BatchInputRow {
  Long sheetRow = 0;
  String suffix;
  Integer pool = 0;
  Double fifo = 0;
  Double index = 0;
};

// A row of the batch workbook that no company projected or closed, and why: no company
// folder of the run ends in its folder suffix, its company has no such pool (or one the batch
// never changes, or another row above it was taken for the pool), or its company was skipped
// or failed.
struct BatchRowNotUsed {
  Long sheetRow = 0;
  String suffix;
  Integer pool = 0;
  Double fifo = 0;
  String why;
};

struct BatchInputRows {
  std::vector<BatchInputRow> rows;  // in sheet order: the upper row first
  Long firstRow = 0;                // first data row (0: none found)
  Long lastRow = 0;                 // last row with a folder suffix
  // Rows that cannot be used as they stand (a folder name and a FIFO or index beside a
  // number in column 2 that is no whole pool number from 1 to 150, a FIFO or index that is
  // not a number, an index of 0, an index outside 0 to 10 as the engine takes it, an index
  // given as a percentage of 100% or more, or a number cell whose format shows other than it
  // holds), each "Row 12 (...): ..."; the run does not start while there are any.
  std::vector<String> problems;
  bool tooMany = false;             // more than kMaxBatchRows data rows
  // Rows with a FIFO or index but no folder name in column 1 or no number in column 2 (a
  // total, a note, a name left out), each with why: no company takes them, and the summary
  // names them.
  std::vector<BatchRowNotUsed> passedOver;
};

// Reads the data rows of the grid's current sheet: the FIFO inventory and the current index
// of each as the entry its cell shows, read by the field's rule as typed on Screen 3 (a number
// cell as the grid shows it under its format: "(3%)" is the index 0.97). They start at the
// first row, from row 4 down, whose column 2 holds a number above 0; `lastRow` is the last
// row whose column 1 is not empty. Every row from row 4 to the sheet's last is a data row
// taken, a problem, or passed over: rows with an empty column 1, and rows without a number in
// column 2, are passed over (headings, notes, totals), and those of them with a FIFO or index
// (above the first data row: one given as a number) are listed in passedOver, below the last
// row with a folder name too.
BatchInputRows ReadBatchInputRows(const WorkbookGrid& grid);

// The columns of the batch workbook a user types or pastes into, as ReadBatchInputRows
// reads them: the folder suffix, the pool number, the FIFO inventory and the current index
// each keep the entry as typed, which the batch reads by the field's rule as Screen 3 reads
// it typed ("0110" stays "0110", "2%" stays the text the index rule reads as 1.02). The
// other columns, which the batch never reads, take no entry.
void DeclareBatchColumnRules(WorkbookGrid& grid, const void* owner);

// ---- Companies and names ----

// True when `path` is `folder` itself or lies below it: a test on whole folder names
// (C:\DATA\A takes in C:\DATA\A\CO1 but not C:\DATA\AB\CO1), without regard to case and
// with "\" or "/" as separators.
bool PathInFolder(const String& path, const String& folder);
// True when the last folder names of `path` are the suffix's folder names: the suffix
// "CO1" matches ...\CO1 but not ...\XCO1; "DIV\CO1" matches ...\DIV\CO1. Without regard to
// case; an empty suffix matches nothing.
bool PathEndsWithFolderSuffix(const String& path, const String& suffix);
// The indices of the found companies (HoldFoundPath, up to its first empty entry) whose
// folder lies in `folder`.
std::vector<Integer> CompaniesInFolder(const String& folder);

// The base name of the inputs file from the name box: the text before its first "."
// (when that "." is not the first character); "act2010.xls" -> "act2010", ".x" -> ".x".
String BatchInputsFileBase(const String& nameBoxText);
// Why a base name cannot name a file in a company folder ("" when it can).
String BatchInputsFileProblem(const String& base);

// The inputs file the batch writes for the period labelled `periodLabel`: the name box's
// base followed by the period as Screen 3 names a period's own inputs file ("act" and
// 12/31/2010 give act12_31_2010.prn, "inputs" gives inputs12_31_2010.prn as Screen 3 does;
// "proj" and 2021 give proj2021.prn). Each company gets the name of its own next period.
// Never the name the close gives its archive of the period, which the close would write
// over the batch's file: "act" and 2021 give act_2021.prn.
String BatchInputsFileName(const String& fileBase, const String& periodLabel);

// The two-digit year of a period label: Val of its last two characters ("12/31/2009" -> 9).
Integer LabelTwoDigitYear(const String& label);
// The year shown for a two-digit year: below 40 in the 2000s, otherwise in the 1900s.
Integer DisplayYear(Integer twoDigitYear);

struct UncloseYearCheck {
  Integer reference = 0;  // the first non-zero two-digit year of the companies
  bool agree = true;      // every company ends in that year
};
UncloseYearCheck CheckUncloseYears(const std::vector<Integer>& companies);

// ---- Running ----

enum class BatchOutcome { kClosed, kProjected, kUnclosed, kSkipped, kFailed, kNotProcessed };
const char* BatchOutcomeName(BatchOutcome outcome);  // "closed", "projected", ...

struct BatchCompanyResult {
  Integer index = 0;  // entry of the found-company lists
  String folder;
  String company;     // the company name, when its setup file was read
  BatchOutcome outcome = BatchOutcome::kNotProcessed;
  String detail;      // what was done, or why not
  // Skipped because the run had nothing to do for it (no row of the batch workbook is for
  // it, it has no pools, or its last year-end is not the one unclosed): as asked, not a
  // problem.
  bool nothingToDo = false;
  // The messages the work on this company gave (a file that could not be read, a close's
  // warning), each once: the run shows none of them in a box of its own while it works, the
  // summary lists them under the company.
  std::vector<String> messages;
  // The rows of a projections or calculate-and-close run (places in the row list the run was
  // given) whose FIFO and index its pools took, and those with its folder suffix that none of
  // its pools took, each with why ("the company has no pool 7").
  std::vector<size_t> rowsTaken;
  std::vector<std::pair<size_t, String>> rowsLeft;
};

struct BatchSummary {
  Integer mode = kBatchIdle;
  String folder;
  std::vector<BatchCompanyResult> companies;
  bool stopped = false;  // the user stopped the run
  // Projections and calculate and close: every row of the batch workbook that was neither
  // projected nor closed, in sheet order. Each row is projected, closed or listed here.
  std::vector<BatchRowNotUsed> rowsNotUsed;
  // The rows the reading of the workbook passed over (BatchInputRows::passedOver).
  std::vector<BatchRowNotUsed> rowsPassedOver;

  int Count(BatchOutcome outcome) const;
  bool Changed() const;  // some company was closed or unclosed
  // Every company was done as asked: none failed, none was left unprocessed or skipped for
  // a reason the user must see to (only for having nothing to do), every row of the batch
  // workbook was used, and the run was not stopped. The summary then informs; otherwise it
  // warns.
  bool AllDoneAsAsked() const;
  // The summary as the user reads it: a count line, then one line per company, each followed
  // by the messages its work gave that the line does not already say, then each row of the
  // batch workbook not used with its company and why; after `maxLines` companies (or rows)
  // the rest are counted only (0: no limit).
  String Text(size_t maxLines = 0) const;
};

// Told about the run's progress; may stop it between companies.
class BatchProgress {
 public:
  virtual ~BatchProgress() = default;
  // Before each company: its place (from 1), the number of companies, its folder.
  virtual void Starting(int number, int total, const String& folder) {}
  // After each company: true ends the run there.
  virtual bool StopRequested() { return false; }
};

// Projections (mode 3) or calculate and close (mode 4) over `companies`: for each
// company the pools take FIFO and index from the first matching row (same folder suffix
// and pool number; pools named "~..." never), a new inputs file (BatchInputsFileName of
// `fileBase` and the company's next period) is written and named in the setup file, in
// the form the setup file held (a bare file name or a path), and in mode 4 the next
// period is closed quietly. Every row no company projected or closed is listed in the
// summary's rowsNotUsed with why. A company no row speaks for is skipped; so is a company whose
// folder already holds a file of that name (the batch writes over none), and in mode 4 a
// company with a pool that would be closed on no inputs at all (no row and no line in its
// current inputs file).
BatchSummary RunBatchInputs(Integer mode, const std::vector<Integer>& companies,
                            const std::vector<BatchInputRow>& rows, const String& fileBase,
                            BatchProgress* progress = nullptr);

// Uncloses the last closed period of each company whose two-digit year is
// `referenceYear`; the others are skipped.
BatchSummary RunBatchUnclose(const std::vector<Integer>& companies, Integer referenceYear,
                             BatchProgress* progress = nullptr);

}  // namespace tw
