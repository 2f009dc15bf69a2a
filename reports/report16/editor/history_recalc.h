// The recalculation half of the history editor's Calculate: the completed sheet is copied
// into the pool's history arrays row by row (the LIFO engine computes every row that still
// lacks one of its key amounts, and recomputes the pool's layers through that row's
// period), the recalculated history is written back into the sheet rounded by fixed
// number pictures, and the sheet gets its totals, formats and borders again. Nothing is
// written to a file: Save New Data stores the arrays.
#pragma once

#include <functional>

#include "platform/basic/types.h"
#include "reports/report16/editor/history_rules.h"
#include "reports/report16/logic/pool_history_config.h"

namespace tw {

class WorkbookGrid;

// CopyGridToHistory. A run whose first recalculated row is after the last leaves the loaded
// history as it is. The rows above the run's first recalculated row keep the loaded
// history's figures (only the pool's layers are recomputed through each of their periods,
// so that the rows below start from the layers standing then). Each row takes the layer pricing index and the current index that
// the engine may use for it from the row itself (nothing is carried over from earlier rows
// or from earlier engine use). Under custom layer prices a row after the base row that
// adds no layer stores no inflator index, as a close of its entries stores it, unless a
// price was typed for it. Under SingleIndex a row with a layer pricing index of its
// own is computed as DualIndex; the method is put back right after the engine call, also
// when the call fails. Each engine call is given the row's period as its run
// (core/engine/engine_run.h): the shared PeriodOverride is neither read nor changed. An
// engine failure is raised (tw::BasicError) to the caller.
void CopyGridToHistory(HistoryEditSheet& sheet, const HistoryEditRun& run);

// WriteBackHistory: rows from the last data row up to row 7, every shown column of the
// table, each value rounded through its picture. A current-year inflator index whose
// prior cumulative index is 0 has no value and reads "N/A".
void WriteBackHistory(HistoryEditSheet& sheet, const HistoryEditRun& run);

// FormatCalculatedSheet (current sheet of the grid): totals row and layer balance check
// (CalcTotals), the sheet unlocked, column formats and widths (columns whose row-6
// heading holds "RATE", "COMP" or "INDEX" at least 2400 wide, the others at least 3100),
// the period rows' borders, cell (7, 2) selected and the focus asked for.
// `rules` are the report's totals rules (Report 16's by default). Returns the layer
// balance message the totals check showed ("" when the layers balance).
String FormatCalculatedSheet(WorkbookGrid& grid, const Report16Map& map, const PoolSheetRules& rules = {});

// The minimum width of a column by its row-6 heading (2400 for "RATE", "COMP", "INDEX",
// else 3100).
Long MinimumCalculatedColumnWidth(const String& heading);
// Raises every column 2 to MaxCol of the current sheet that is narrower than its minimum
// to that minimum; wider columns keep their width.
void RaiseCalculatedColumnWidths(WorkbookGrid& grid);

// For tests: told before each engine call of the recalculation ("ComputeCurrentPeriod" or
// "ComputePoolLayers", with the period of the row); a hook that throws a tw::BasicError
// makes that call fail. An empty function removes it.
using HistoryEngineHook = std::function<void(const char* call, Integer period)>;
void SetHistoryEngineHook(HistoryEngineHook hook);

}  // namespace tw
