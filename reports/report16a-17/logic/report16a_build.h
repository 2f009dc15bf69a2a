// The Report 16a workbook build ("LIFO Layer History Proof"): one sheet per reportable
// pool based by the period shown, named by its number. Each sheet shows the layer blocks
// (at base, at retail, at LIFO cost, UNICAP costs, including UNICAP costs): in the column
// of a layer period, the layer as built on its own period's row and what each later
// decrement took from it on that period's row; a " Layer remaining" row per block; a
// right-hand column with each period's net change and the total remaining; the prices of
// each block's periods above it; and the periods before the pool's base and those that
// built no layer taken out of view. The build shows the selected period (ReportPeriod);
// PrintDataPath is left as the user set it.
//
// A failure anywhere ends the build with "Error " and the error's description (a message
// box, or the problem log while reports are printed automatically); the sheets built so far
// stay.
#pragma once
#include <functional>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

struct Report16aBuildHooks {
  std::function<void(bool visible, const String& text)> status;
};

struct Report16aBuildResult {
  bool completed = false;
  Long sheets = 0;
  std::vector<Integer> pools;  // the pool of each sheet (empty: a single empty sheet)
  String failure;
};

Report16aBuildResult BuildReport16aWorkbook(WorkbookGrid& tblRpt16a, const Report16aBuildHooks& hooks = {});

String Report16aTitle(bool unicap);
inline constexpr const char* kReport16aMainWindowCaption = "REPORT 16a(LIFO Layer History Proof)";

// The rows of a sheet before the restructuring: 2PC+15, +2 with a layer pricing method,
// +PC+5 retail, +2PC+5 With UNICAP.
Long Report16aMaxRow(Integer periods, bool retail, bool unicap, Integer layerPricingMethod);

// Tests: called before each step of a sheet with the pool and the step's name; a hook that
// throws makes that step fail. Empty: none.
void SetReport16aStepHook(std::function<void(Integer pool, const String& step)> hook);

}  // namespace tw
