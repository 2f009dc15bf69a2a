#include "reports/report16/editor/history_calculate.h"

#include <stdexcept>

#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/history_edit_sheet.h"
#include "reports/report16/editor/history_recalc.h"
#include "reports/report16/editor/history_rules.h"

namespace tw {
namespace {

// PeriodOverride and LayerPricingMethod as the command found them, put back on every way
// out (PeriodOverride is 0 for any caller that does not set it).
class EngineSettingsGuard {
 public:
  EngineSettingsGuard() : method_(g.LayerPricingMethod) {}
  ~EngineSettingsGuard() {
    g.PeriodOverride = 0;
    g.LayerPricingMethod = method_;
  }
  EngineSettingsGuard(const EngineSettingsGuard&) = delete;
  EngineSettingsGuard& operator=(const EngineSettingsGuard&) = delete;

 private:
  Integer method_;
};

}  // namespace

void RebuildLayerCostRatios(Integer base) {
  const Integer last = g.PeriodsClosed < 0 ? Integer{0} : g.PeriodsClosed;
  g.LayerCostRatio.ReDim(0, last);
  for (Integer v = last; v >= base && v >= 0; --v) {
    if (g.RemainingLayerAtBase(v) > 0) g.LayerCostRatio(v) = g.RemainingLayerAtCost(v) / g.RemainingLayerAtBase(v);
  }
}

HistoryCalculateResult CalculateHistorySheet(WorkbookGrid& grid) { return CalculateHistorySheet(grid, Report16ColumnMap); }

HistoryCalculateResult CalculateHistorySheet(WorkbookGrid& grid, const Report16Map& map, const PoolSheetRules& rules,
                                             const String& report) {
  HistoryCalculateResult result;
  result.sheet = grid.Sheet();
  const String name = grid.SheetName(result.sheet);
  if (name == kCombinedSheetName) {
    MsgBox(kCannotEditCombinedText, vbOKOnly, kCannotEditCombinedTitle);
    result.outcome = HistoryCalculateOutcome::Refused;
    result.message = kCannotEditCombinedText;
    return result;
  }

  EngineSettingsGuard guard;
  const Double poolNumber = ParseNumber(name);
  String step = "reading the sheet";
  try {
    if (!(poolNumber >= 1 && poolNumber <= g.PoolCount && poolNumber <= kMaxPools)) {
      RaiseError(kErrSubscript, "sheet \"" + name + "\" names no pool of the company");
    }
    g.CurrentPool = CInt(poolNumber);
    result.pool = g.CurrentPool;
    HistoryEditRun run = NewHistoryEditRun(g.CurrentPool);
    if (run.base < 1 || run.lastRow < kFirstPeriodRow) {
      RaiseError(kErrSubscript, "the pool has no period up to the last closed one");
    }
    step = "loading the stored history";
    const FileResult loaded = GetLapse();
    if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
    RebuildLayerCostRatios(run.base);

    GridHistoryEditSheet sheet(grid, map);
    step = "completing the sheet";
    FillMissingHistoryCells(sheet, run);
    step = "recalculating the history";
    CopyGridToHistory(sheet, run);
    step = "writing the results into the sheet";
    WriteBackHistory(sheet, run);
    step = "formatting the sheet";
    FormatCalculatedSheet(grid, map, rules);
  } catch (const std::runtime_error& e) {
    String text = "The history of pool " + CStr(result.pool) + " could not be calculated (" + step + "): " +
                  e.what() + g.CrLf + g.CrLf + "Nothing has been saved. Correct the entries and choose Calculate again.";
    if (result.pool == 0) {
      text = "The sheet \"" + name + "\" could not be calculated (" + step + "): " + e.what() + g.CrLf + g.CrLf +
             "Nothing has been saved.";
    }
    LogTrace(" " + report + " Calculate failed: " + text);
    result.outcome = HistoryCalculateOutcome::Failed;
    result.message = text;
    MsgBox(text, vbOKOnly + vbCritical, kCalculateFailedTitle);
    return result;
  }
  result.outcome = HistoryCalculateOutcome::Calculated;
  return result;
}

}  // namespace tw
