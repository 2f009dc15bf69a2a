// The sheet procedures of the Report 16 workbook: the pool sheet fill, the totals row with
// the layer balance check, the combined sheet and the all-pool sums behind it. Each works
// on the current sheet of the Report 16 grid and on the shared state (`tw::g`): the
// history arrays of CurrentPool, the period the report shows (`closed`; PeriodsClosed
// where none is given), the pool table, and Report16ColumnMap.
#pragma once
#include "platform/basic/types.h"
#include "reports/report16/logic/pool_history_config.h"

namespace tw {

class WorkbookGrid;

// Writes the history of pool GridPoolNumber (held in the history arrays) into the current
// sheet: one row per period from the pool's base period (row 7) to PeriodsClosed, each
// value rounded through its picture. Ratio columns are recomputed from the row's amounts
// where the amounts allow it. A sheet flagged in SheetHasNewHistory gets its period labels
// only. A current-year inflator index that would divide by a zero prior cumulative index
// reads "N/A" like the other rows without one. A failure of the grid or of a period
// outside the label table is raised to the caller.
// `rules` say whether the LIFO inventory carries the UNICAP layers (Report 16's by default).
void FillGrid(WorkbookGrid& tblRpt16, const PoolSheetRules& rules = {});
void FillGrid(WorkbookGrid& tblRpt16, const PoolSheetRules& rules, Integer closed);

// Two figures of a period row of the current pool's loaded history as the sheet shows
// them, written so by the build and by the history editor's Calculate alike: the
// cumulative deflator index (the cost over the inventory at base, else the stored
// cumulative index) and the layer still standing at retail (retail method: the remaining
// layer at cost over the layer's cost complement, the whole layer at retail while the layer
// is whole, else 0).
Double ShownCumDeflatorIndex(long p);
Double ShownLayerAtRetail(long p);

// The totals row T (below the last period row) of the current sheet, the ratio cells of
// that row, and the check that the last period's LIFO inventory equals the sum of the
// standing layers. A difference above the tolerance (5.0, or 1.5 with balances in
// thousands) is written in row T + 1 and shown in a message box, whatever its size.
// Calling it again on the same sheet gives the same row. The sheet's row count becomes T
// (balanced) or T + 1. Returns the message shown ("" when the layers balance).
// `rules` say whether the last sheet is the all-pool sheet and whether the message names
// the pool (Report 16's by default).
String CalcTotals(WorkbookGrid& tblRpt16, const PoolSheetRules& rules = {});
String CalcTotals(WorkbookGrid& tblRpt16, const PoolSheetRules& rules, Integer closed);

// The texts of the layer balance message (without the amount's "$" picture applied).
String LayerBalanceMessage(bool combined, Double difference, Integer pool, bool namePool = true);
// The tolerance of the check: 1.5 with balances in thousands, else 5.0.
Single LayerBalanceTolerance();
// Whether a difference D (LIFO inventory minus the layers) is reported.
bool LayerBalanceFails(Double difference);

// Fills the period rows of the combined sheet (the current sheet) from the all-pool sums,
// each the exact sum of the pools' unrounded figures. Whether every amount shown is the
// figures of the pools added since StartPoolTotals added up as their sheets show them (else
// the sheet carries the note of rounded figures under its totals).
bool CalcConsolidated(WorkbookGrid& tblRpt16);
bool CalcConsolidated(WorkbookGrid& tblRpt16, Integer closed);

// Sets the all-pool sums to 0 for periods 0 .. closed, before the pools are added.
void StartPoolTotals(Integer closed);

// Adds pool p's history (the arrays as loaded and recomputed) into the all-pool sums for
// its periods base .. PeriodsClosed.
void AddPoolToTotals(Integer pool);
void AddPoolToTotals(Integer pool, Integer closed);

// Whether pool p is reported: a name that is not blank, not a FIFO pool (a name beginning
// with "~") while ExcludeFifoPools is 1 (the rule of FifoPoolLeftOut, which Screen 3
// applies too), and a base period not after `lastPeriod` (PeriodsClosed by default; a
// report of the unclosed period passes PeriodsClosed + 1). Every report builds its own
// pool choice on this test.
bool ReportablePool(Integer pool, Integer lastPeriod);
bool ReportablePool(Integer pool);

// Whether the loaded history of the current pool holds anything: a LIFO inventory or a
// current-year cost above 0.0001 and below 1.5E10 in any period 1 .. PeriodsClosed.
bool PoolHasHistory();
bool PoolHasHistory(Integer closed);

}  // namespace tw
