// The Report 18a workbook, "CALCULATION OF LIFO RESERVE": one sheet per period, the latest
// first (the period under way first when its LIFO inputs file exists), every reportable
// pool of the period in a column of its own, the numbered line items down the sheet, the
// detail of the decrements (which layers a decrease took, latest first), in the cost
// method the proof of the period's LIFO expense, the TOTALS/AVG. column, and a "Row" and a
// "Formula/Source" column that tell where each line comes from.
//
// The build reads each pool's history once (one LayerHistoryBatch for the build) and never
// writes a company file. A failure stops the build with "Error " and its description; the
// sheets built stay, the status line is hidden and PeriodsClosed is what it was. Each
// computation is given its period: the shared report option PeriodOverride is never changed.
#pragma once
#include <functional>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

struct Report18aBuildHooks {
  // The main menu's status line: shown with its text while the sheets are built; hidden at
  // the end.
  std::function<void(bool visible, const String& text)> status;
  // The zoom box of the screen ("Zoom 100 %").
  std::function<void(const String& text)> zoomText;
  // Lets the window system run (once per sheet).
  std::function<void()> events;
  // A message for the user (the screen shows it, or logs it in automated printing).
  std::function<void(const String& text)> message;
};

struct Report18aBuildResult {
  bool completed = false;
  Long sheets = 0;              // sheets built
  bool projected = false;       // sheet 1 is the projection of the period under way
  String failure;               // the message of a build that stopped or had nothing to show
  std::vector<Long> sheetRows;  // per sheet (index s - 1): its last row (what Print Report reads)
};

Report18aBuildResult BuildReport18aWorkbook(WorkbookGrid& tblRpt18a, const Report18aBuildHooks& hooks = {});

// The layers a pool's decrease at base takes, latest first: from period `period` - 1 down
// to the pool's base period, layers with a remainder above 0, whole until the last one
// reached, which gives the rest. A decrease beyond every layer takes each positive layer
// whole. `remaining` is indexed by period.
struct ErodedLayer {
  Integer period = 0;
  Double takenAtBase = 0;
};
std::vector<ErodedLayer> AllocateDecrement(Double decreaseAtBase, Integer period, Integer basePeriod,
                                           const std::vector<Double>& remaining);

// "Loading Year 12/31/2004 to 12/31/2002  ...Please Be Patient."
String Report18aLoadingText(const String& fromLabel, const String& toLabel);

// Tests: called before each pool of each sheet (pool 0: the sheet itself); a hook that
// throws a tw::BasicError makes the build fail there. Empty: none.
void SetReport18aStepHook(std::function<void(Integer period, Integer pool)> hook);

}  // namespace tw

namespace tw {

// The print layout "Print Report" gives the current sheet of the Report 18a workbook, from
// the last rows of the selected sheets (`sheetRows`, per sheet). Returns the pages tall the
// footer depends on.
struct Report18aPrintLayout {
  Long maxRows = 0;
  Integer pagesTall = 1;   // the footer's test
  Integer fitTall = 0;     // pages tall given to FitPrintToPages (0: not called)
  Integer fitWide = 0;
  bool wide = false;       // two or more pools: landscape branch
};
Report18aPrintLayout Report18aPrintSetup(WorkbookGrid& book, const std::vector<Long>& sheetRows);

}  // namespace tw
