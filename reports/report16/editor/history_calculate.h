// The history editor's Calculate on the current sheet of the Report 16 grid: refuses the
// "Combined" sheet, takes the pool from the sheet's name, reloads its stored history,
// rebuilds the layer cost ratios, completes the typed sheet (history_rules.h), recalculates
// it through the LIFO engine and writes it back (history_recalc.h). Nothing is saved.
//
// Each engine computation is given its pool and period as a run (core/engine/engine_run.h).
// Whatever happens, LayerPricingMethod holds the company's setting again and the report's
// period option PeriodOverride is 0 when it returns, so that no later engine use or setup
// write can see a temporary value. A failure is reported in a message box that names the
// pool and what failed; the screen then keeps Save New Data disabled.
#pragma once

#include <functional>
#include <vector>

#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/history_rules.h"
#include "reports/report16/logic/pool_history_config.h"
#include "reports/report16/logic/report16_columns.h"

namespace tw {

class WorkbookGrid;

inline constexpr const char* kCombinedSheetName = "Combined";
inline constexpr const char* kCannotEditCombinedTitle = "CANNOT EDIT COMBINED SHEET of REPORT 16";
inline constexpr const char* kCannotEditCombinedText =
    "The Combined Report 16 sheet cannot be edited. The data in this sheet are simply the all pool totals.";
inline constexpr const char* kCalculateFailedTitle = "HISTORY NOT CALCULATED";
inline constexpr const char* kTypedFiguresReplacedTitle = "TYPED FIGURES NOT TAKEN";
inline constexpr const char* kTypedIndexesTakenTitle = "TYPED INDEXES";
inline constexpr const char* kTypedComplementsTakenTitle = "TYPED COST COMPLEMENTS";
inline constexpr const char* kTypedIndexesAndComplementsTakenTitle = "TYPED INDEXES AND COST COMPLEMENTS";
inline constexpr const char* kFiguresFilledInTitle = "FIGURES FILLED IN";
inline constexpr const char* kEntriesTakenTitle = "TYPED ENTRIES AND FIGURES FILLED IN";
inline constexpr const char* kLiquidationQuestionTitle = "LIQUIDATE THE POOL?";

enum class HistoryCalculateOutcome {
  Refused,     // the Combined sheet: message shown, nothing changed
  Failed,      // a step failed: message shown; the sheet may be partly completed
  Calculated,  // the pool's history is recalculated in the arrays and on the sheet
  Declined,    // the user declined a liquidation the entries make: the sheet is as typed
};

struct HistoryCalculateResult {
  HistoryCalculateOutcome outcome = HistoryCalculateOutcome::Failed;
  Integer pool = 0;   // the sheet's pool (CurrentPool)
  Long sheet = 0;     // the sheet that was calculated
  String message;     // the text shown (Refused, Failed)
  // Calculated: the layer balance message of the totals check ("" when the last period's
  // LIFO inventory equals the sum of the standing layers).
  String balanceMessage;
  // Calculated: the figures typed into computed columns since the last Calculate that the
  // calculation replaced, one line each ("DEC2002, LIFO INVENTORY: typed 1,400,000,
  // calculated 1,388,000"); they were shown in a message box.
  std::vector<String> replacedFigures;
  // The typed indexes taken otherwise than written, one line each ("DEC2015, CUR. YR.
  // DEFLATOR INDEX: typed -0.03, taken as 1.970000 (...)"); shown in a message box.
  std::vector<String> indexReadings;
  // The typed LIFO and FIFO cost complements taken otherwise than written, one line each;
  // shown in the same message box, whose title names what it lists.
  std::vector<String> complementReadings;
  // The figures the calculation put in place of what cells held, one line each with the
  // figure and where it came from: a cost cleared since the last Calculate ("DEC2011, CURRENT
  // YEAR COST: cleared, carried down from DEC2010 as 1,402,900 ..."), a current-year index the
  // row showed worked out anew from figures typed beside it; shown in the same message box.
  std::vector<String> filledFigures;
};

// The message listing how typed indexes and cost complements were taken and the figures
// filled in ("" when none), and its title: "TYPED INDEXES", "TYPED COST COMPLEMENTS" or both;
// "FIGURES FILLED IN" for filled figures alone, "TYPED ENTRIES AND FIGURES FILLED IN" for
// filled figures beside readings.
String TypedIndexesTakenText(Integer pool, const std::vector<String>& indexLines,
                             const std::vector<String>& complementLines = {},
                             const std::vector<String>& filledLines = {});
const char* TypedIndexesTakenTitle(const std::vector<String>& indexLines, const std::vector<String>& complementLines,
                                   const std::vector<String>& filledLines = {});

// The message listing the typed figures Calculate replaced ("" when none).
String ReplacedFiguresText(Integer pool, const std::vector<String>& lines);

// The texts of one sheet's period rows (row 7 on, every column) as the report's build or
// the last Calculate left them. Calculate takes a cell whose text still equals its text
// here as unchanged: retyped as it showed, it is the figure the sheet showed, which
// changes nothing.
class HistorySheetTexts {
 public:
  HistorySheetTexts() = default;
  // The texts of sheet `sheet` of the grid as they stand now.
  HistorySheetTexts(const WorkbookGrid& grid, Long sheet);
  Long Sheet() const { return sheet_; }
  // The cell shows the text it showed when the texts were taken (a cell beyond the texts
  // taken: it is still empty).
  bool Unchanged(const WorkbookGrid& grid, Long row, Long col) const;
  // The first period row from row 7 on with a cell that no longer shows its text (a row
  // after `lastRow` when none does).
  Long FirstChangedRow(const WorkbookGrid& grid, Long lastRow) const;
  // The text the cell showed ("" beyond the texts taken).
  String ShownText(Long row, Long col) const;

 private:
  Long sheet_ = 0;
  Long rows_ = 0;
  Long cols_ = 0;
  std::vector<String> texts_;  // rows 7 .. 7 + rows_ - 1, columns 1 .. cols_
};

// Whether column `c` of a period row is one of the row's inputs, which Calculate takes as
// they stand: the current-year cost and index; under DualIndex the current-year inflator
// index; under DualCustom the cumulative inflator index (the price of the period's
// layer); in the retail method the LIFO and the FIFO cost complements. Every other column
// is derived from the inputs.
bool IsHistoryInputColumn(Report16Column c, Integer layerPricingMethod, bool retail);

// Runs the whole command on the grid's current sheet with the given column map; the
// totals row follows the report's sheet rules (Report 16's by default). `report` names
// the report in the trace line of a failure.
// `settled`: the sheet's texts as the build or the last Calculate left them. Every derived
// cell of a period row that still holds that text is emptied first, so that it is derived
// afresh from the row's inputs: a Calculate after an edit gives what a first Calculate on
// the same inputs gives, and a typed index is never replaced by one derived from stale
// amounts. Cells typed since (a LIFO inventory, an inventory at base ...) are kept as
// entries: the rules complete the row from them where it lacks what they follow from. A
// typed figure the calculation then works out otherwise is listed in a message (titled
// kTypedFiguresReplacedTitle) and in the result. Without `settled` (or for another sheet)
// every cell counts as an entry.
// `finishSheet`: the report's own last step on the calculated sheet (Report 15's columns of
// its own), run before any message about the calculation is shown, so that the sheet behind
// the message is complete; a failure of it is logged and the calculation stands.
// `stored`: the sheet's texts as they showed the pool's stored history (the build's, or
// those of a calculation since saved). What nobody changed then stays as stored: the rows
// above the first row that shows something else are not recalculated, and in the rows
// below it an input cell that still shows its text enters as the stored figure it shows.
// Without it (or for another sheet, or a pool without stored history) every row is
// recalculated from what the sheet shows.
HistoryCalculateResult CalculateHistorySheet(WorkbookGrid& grid, const Report16Map& map,
                                             const PoolSheetRules& rules = {}, const String& report = "Report 16",
                                             const HistorySheetTexts* settled = nullptr,
                                             const std::function<void(WorkbookGrid&)>& finishSheet = {},
                                             const HistorySheetTexts* stored = nullptr);
// The same with the screen's Report16ColumnMap.
HistoryCalculateResult CalculateHistorySheet(WorkbookGrid& grid);

// Rebuilds LayerCostRatio (0..PeriodsClosed, all 0) from the loaded history of
// CurrentPool: RemainingLayerAtCost / RemainingLayerAtBase for its periods from the base
// period on whose remaining layer at base is above 0.
void RebuildLayerCostRatios(Integer base);

// Notes in the run the inflator index and the layer (at base and at cost) of each of the
// pool's periods as the loaded history holds them.
void NoteStoredInflatorIndexes(HistoryEditRun& run);

}  // namespace tw
