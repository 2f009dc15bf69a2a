// The Report 19 run: the selection of the form turned into the run's pools, periods and
// row order, the title and heading rows, the breakdown of every selected pool and period
// into detail rows with company totals, and for the consolidated Report 19c the walk over
// the listed companies, the grand total, the "Company Totals Only" sheet and the return to
// the company open before the consolidation.
#pragma once
#include <functional>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// The form's choices (list indexes as the lists show them).
struct Report19Selection {
  Integer pool = 0;          // 0: "All pools", else the pool number chosen
  Integer yearOption = 0;    // List2: 0 last closed, 1 all closed, 2 range, 3 unclosed, 4 all years
  Integer fromIndex = 0;     // List3 ("From year"), latest first
  Integer toIndex = 0;       // List4 ("To year"), latest first
  bool rowsForPools = false; // List5 says "Pools" (else "Years")
};

struct Report19Parameters {
  Integer firstPool = 0, lastPool = 0, firstPeriod = 0, lastPeriod = 0;
  String rowsFor;  // "Y" rows per year, "P" rows per pool, "" not chosen (run per pool)
};

// Whether the "Show Rows for" choice is shown: all pools over several years.
bool Report19ShowsRowsFor(const Report19Selection& s);

// The period range and row order of a single-company run (Report 19c runs set no periods:
// each company's own period comes from ConsolPeriodIndex). `highestPool` is PoolCount, or
// in Report 19c the highest reportable pool number of the listed companies.
Report19Parameters Report19ParametersOf(Report19Selection s, Integer periodsClosed, bool inputsFileExists,
                                        Integer highestPool, bool autoPrint, bool consolidated);

// The year options of List2 for the current company.
std::vector<String> Report19YearOptions();
// The period labels of List3 and List4, latest first.
std::vector<String> Report19PeriodLabels();
// The pool entries of List1 after "All pools": "Pool 3" ... In Report 19c the union of the
// listed companies' reportable pools (1 to 150); loading them leaves the last readable
// listed company's setup loaded.
std::vector<String> Report19PoolEntries(bool consolidated);

struct Report19Hooks {
  // A message for the user (the screen shows it, or in automated printing logs it).
  std::function<void(const String& text)> message;
  // The company meter of Report 19c: visible or not, with its percentage.
  std::function<void(bool visible, Integer percent)> meter;
  // The main menu's status line ("Data Path = ...").
  std::function<void(const String& text)> status;
  // Lets the window system run between companies.
  std::function<void()> events;
};

struct Report19RunResult {
  bool completed = false;
  String failure;       // why the run stopped
  Long detailRow = 0;   // last row written on the detail sheet
  bool erosionSeen = false;
};

// Runs the report into `book` (one sheet, or two for Report 19c when ConsolidatedReport19
// is set). The run leaves the current company as it found it (Report 19c: the company of
// ConsolSavedCompany, also after a failure). No company file is written. Each computation
// is given its period: the shared report option PeriodOverride is never changed.
Report19RunResult RunReport19(WorkbookGrid& book, const Report19Parameters& run, const Report19Hooks& hooks = {});

// The print layout of the detail sheet (the current sheet): print width and last row as the
// used cells say, pages tall, margins, footer, titles and scaling; returns the pages tall
// and gives the print width in `printWidth`.
Integer Report19PrintSetup(WorkbookGrid& book, Long* printWidth = nullptr);

// Makes the company open before the consolidation was chosen (ConsolSavedCompany) current
// again, with WherePath and the status line ("Data Path = <folder>"). Nothing happens when
// no company was saved.
void RestoreCompanyBeforeConsolidation(const Report19Hooks& hooks);

}  // namespace tw
