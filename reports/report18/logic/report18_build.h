// The Report 18 workbook build: one sheet per period, the latest first (the unclosed
// period's projected balances when its LIFO inputs file exists), each with a row per
// listed pool, a totals row and the summary lines below it, from the shared state
// (`tw::g`). Pool histories are read once per build (the history files through one
// LayerHistoryBatch, each pool's stored or With-UNICAP-recomputed history kept for every
// closed sheet); the unclosed period is projected from the inputs file with the engine.
//
// SavingAsExcel = 1 builds the export view (heading bars, no heading shading) that the
// Save-as-Excel command writes.
//
// A failure anywhere in the build is reported: a message names the sheet, the pool and
// the step, the status line is hidden, and the result says the workbook is incomplete.
// Each computation is given its period, so the shared report option PeriodOverride is
// never changed (0, as every screen leaves it, when the build returns). An inputs file that exists but cannot be read is reported too;
// the closed periods' sheets are then built without the projected sheet.
#pragma once
#include <functional>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// What a row below the column headings holds. Rows are known by their kind, never by
// their text (a pool may be named "Totals Store").
enum class Report18RowKind {
  kPool,
  kTotals,             // "   Totals " (With UNICAP: " Totals excluding UNICAP costs")
  kAddBack,            // "Add back negative LIFO Reserve effect"
  kBalancesExcluding,  // "Balances excluding negative LIFO Reserves"
  kUnicapLine,         // the UNICAP summary lines
  kRoundedFigures,     // the note that the rounded rows do not add to the totals (under the table)
  kMissingHistory,     // the note about a pool without layers history
  kLinesLeftOut,       // the projected sheet's note of the inputs file's lines it leaves out
};

struct Report18SheetRows {
  Integer period = 0;             // the sheet's period i
  Long totalsRow = 0;             // T
  std::vector<Report18RowKind> kinds;  // kinds[r - 8] is the kind of row r (8 on)

  Report18RowKind KindOf(Long row) const { return kinds.at(static_cast<size_t>(row - 8)); }
};

struct Report18BuildHooks {
  // The main menu's status line: shown with its text while the sheets are built; hidden
  // (visible false) at the end.
  std::function<void(bool visible, const String& text)> status;
  // The zoom box of the screen ("Zoom 100 %").
  std::function<void(const String& text)> zoomText;
  // Lets the window system run (once per sheet and pass).
  std::function<void()> events;
};

struct Report18BuildResult {
  bool completed = false;          // every sheet was built
  Long sheets = 0;
  bool projected = false;          // sheet 1 is the unclosed period's projection
  String failure;                  // the message shown when the build stopped or had nothing to show
  std::vector<Report18SheetRows> rows;  // per sheet (index s - 1)
};

Report18BuildResult BuildReport18Workbook(WorkbookGrid& tblRpt18, const Report18BuildHooks& hooks = {});

// Whether pool p gets a row on the sheet of `period`: ReportablePool up to that period (a
// name, not a FIFO pool left out, based no later than the period), and a name that does
// not begin with two blanks.
bool Report18ListsPool(Integer pool, Integer period);

// "Loading Year 12/31/2006 to 12/31/2004  ...Please Be Patient."
String Report18LoadingText(const String& fromLabel, const String& toLabel);

// The sheet name of a period label: each "/" becomes "-". The grid takes any non-empty
// name as it is (names need not be unique nor valid in a workbook file; the workbook
// writer makes them so when it writes); a label that leaves nothing gets "Period <i>".
String Report18SheetName(const String& label, Integer period);

inline constexpr const char* kReport18NoPeriods =
    "Report 18 has nothing to show: the company has no closed period and no LIFO inputs file for the "
    "period under way.";

// Tests: called before each step of a sheet with the period, the pool (0 outside a pool)
// and the step's name; a hook that throws makes that step fail. Empty: none.
void SetReport18StepHook(std::function<void(Integer period, Integer pool, const String& step)> hook);

}  // namespace tw
