// The consolidated Report 18 (Report 18c): for every company of ConsolCompanyPaths, at the
// period chosen for it in ConsolPeriodIndex, a header line, one line per reportable pool
// and the company's total lines, then the grand lines over all companies; sheet 1 "Pool
// Detail" holds every line, sheet 2 "Company Totals Only" the total and grand lines
// (the With-UNICAP variant, WithUnicap "T", keeps sheet 1 only). The columns are those of
// Report 18 with the prior-year LIFO reserve after this year's; columns no listed company
// needs are left out.
//
// The build makes each listed company current in turn (its setup and histories are read
// once, each company's history files through one LayerHistoryBatch) and makes the company
// the consolidation began with current again on every way out (RestoreConsolidationHome).
// A company whose folder, setup, inputs file or history cannot be read is left out and
// named in one message at the end; any other failure stops the build with a message that
// names the company, the pool and the step. Report18UnicapFlag is 0 afterwards. Each
// computation is given its period: the shared report option PeriodOverride is never changed.
#pragma once
#include <functional>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// What a line of the Pool Detail sheet is. Lines are known by their kind, never by their
// text (a pool may be named "Grand Rapids", a company "Total Foods").
enum class Report18cRowKind {
  kCompanyHeader,
  kPool,
  kCompanyTotal,         // "Totals" / " Total excluding UNICAP costs"
  kUnicapCosts,          // " Total UNICAP costs"
  kIncludingUnicap,      // " Total including UNICAP costs"
  kAddBack,              // "Add back negative LIFO Reserve effect"
  kBalancesExcluding,    // "Balances excluding negative LIFO Reserves"
  kGrandTotal,
  kGrandUnicapCosts,
  kGrandIncludingUnicap,
  kGrandAddBack,
  kGrandBalancesExcluding,
  kRoundedFigures,       // the note that the rounded lines do not add to the totals
  kCostComplementsNote,  // a line of the note on what the total lines' cost complements average
  kBlank,
  kUnclosedNote,
  kLinesLeftOut,         // a line of the note of what a company's projection leaves out
  kCompanyLeftOut,       // a line of the note naming a listed company the totals leave out
};

// Under the grand lines wherever the cost complement columns are shown, one line each: what
// the LIFO and FIFO cost complements of a company's total line and of the grand line average
// (Report18Totals: the retail pools only, so that a line holding pools on the cost method
// does not show its own cost FIFO over its current year cost).
inline constexpr const char* kReport18cCostComplementNotes[] = {
    "Cost complements of the total lines cover the retail pools only (a line of pools on the cost method alone shows 1).",
    "  LIFO COST COMP.: the retail pools' LIFO cost complements above 0, averaged weighted by the pools' current year cost.",
    "  FIFO COST COMP.: the retail pools' cost FIFO over their current year cost (the line's own ratio only where all its "
    "pools are retail).",
};

struct Report18cHooks {
  // Loads the UNICAP rates of the company now current into PoolUnicapRate (the hidden
  // rate-table loader with RateTableRequest 16). Empty: the rates stay as the setup read
  // left them (zero). A workbook it refuses (UnicapRatesRefusal) leaves the company out.
  std::function<void()> loadUnicapRates;
  // Lets the window system run (once per company).
  std::function<void()> events;
};

struct Report18cBuildResult {
  bool completed = false;
  String failure;                        // the message of a build that stopped
  // "<folder>: <why>" per company left out: told in a box when the build ends, and written
  // under the table of every sheet as the notes below are, after them.
  std::vector<String> leftOut;
  // Per company whose inputs file has lines for pools its setup does not name, what the
  // projection of its period under way leaves out: "<company folder>: " and LinesLeftOutNote
  // (the folder tells apart companies of the same name). Told in a box when the build ends,
  // and written under the table of every sheet (a blank row, then the notes in lines as wide
  // as the sheet's columns), so that the sheet and its printed page say which lines their
  // totals do not hold.
  std::vector<String> linesLeftOut;
  std::vector<Report18cRowKind> kinds;   // Pool Detail rows from 8 on
  Long lastRow = 0;                      // MaxRow of the Pool Detail sheet
  Integer imbalanceWarnings = 0;
  bool anyRetail = false;
  bool anyDualIndex = false;
  Integer highestUnicapMode = 0;
  // The companies kept in thousands whose figures were brought to dollars because other
  // listed companies keep dollars (company names, in list order).
  std::vector<String> convertedToDollars;

  Report18cRowKind KindOf(Long row) const { return kinds.at(static_cast<size_t>(row - 8)); }
};

Report18cBuildResult BuildReport18cWorkbook(WorkbookGrid& book, const Report18cHooks& hooks = {});

// The message the screen shows once when it opens on a build that converted companies
// from thousands to dollars ("" when none was converted).
String Report18cUnitsMessage(const Report18cBuildResult& result);

// The print settings of "Print Report" on the current sheet: pages tall by 70 rows,
// landscape below 30 rows, footer with page numbers on more than one page, titles rows
// 5 to 7, the print area "a1:" & the last column's letter & MaxRow, paper, job name
// ReportFilePrefix & "Report18S".
void PrepareReport18cPrint(WorkbookGrid& book);
// "a1:h25" for 25 rows and 8 columns; the letter follows every column count.
String Report18cPrintRange(Long maxRow, Long maxCol);

// Tests: called before each step with the company's folder, the pool (0 outside a pool)
// and the step's name; a hook that throws makes that step fail. Empty: none.
void SetReport18cStepHook(std::function<void(const String& company, Integer pool, const String& step)> hook);

}  // namespace tw
