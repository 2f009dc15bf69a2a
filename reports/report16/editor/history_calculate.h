// The history editor's Calculate on the current sheet of the Report 16 grid: refuses the
// "Combined" sheet, takes the pool from the sheet's name, reloads its stored history,
// rebuilds the layer cost ratios, completes the typed sheet (history_rules.h), recalculates
// it through the LIFO engine and writes it back (history_recalc.h). Nothing is saved.
//
// Whatever happens, PeriodOverride is 0 and LayerPricingMethod holds the company's
// setting again when it returns, so that no later engine use or setup write can see the
// temporary values. A failure is reported in a message box that names the pool and what
// failed; the screen then keeps Save New Data disabled.
#pragma once

#include "platform/basic/types.h"
#include "reports/report16/logic/pool_history_config.h"
#include "reports/report16/logic/report16_columns.h"

namespace tw {

class WorkbookGrid;

inline constexpr const char* kCombinedSheetName = "Combined";
inline constexpr const char* kCannotEditCombinedTitle = "CANNOT EDIT COMBINED SHEET of REPORT 16";
inline constexpr const char* kCannotEditCombinedText =
    "The Combined Report 16 sheet cannot be edited. The data in this sheet are simply the all pool totals.";
inline constexpr const char* kCalculateFailedTitle = "HISTORY NOT CALCULATED";

enum class HistoryCalculateOutcome {
  Refused,     // the Combined sheet: message shown, nothing changed
  Failed,      // a step failed: message shown; the sheet may be partly completed
  Calculated,  // the pool's history is recalculated in the arrays and on the sheet
};

struct HistoryCalculateResult {
  HistoryCalculateOutcome outcome = HistoryCalculateOutcome::Failed;
  Integer pool = 0;   // the sheet's pool (CurrentPool)
  Long sheet = 0;     // the sheet that was calculated
  String message;     // the text shown (Refused, Failed)
};

// Runs the whole command on the grid's current sheet with the given column map; the
// totals row follows the report's sheet rules (Report 16's by default). `report` names
// the report in the trace line of a failure.
HistoryCalculateResult CalculateHistorySheet(WorkbookGrid& grid, const Report16Map& map,
                                             const PoolSheetRules& rules = {}, const String& report = "Report 16");
// The same with the screen's Report16ColumnMap.
HistoryCalculateResult CalculateHistorySheet(WorkbookGrid& grid);

// Rebuilds LayerCostRatio (0..PeriodsClosed, all 0) from the loaded history of
// CurrentPool: RemainingLayerAtCost / RemainingLayerAtBase for its periods from the base
// period on whose remaining layer at base is above 0.
void RebuildLayerCostRatios(Integer base);

}  // namespace tw
