#include "reports/report16/editor/history_calculate.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/state/layer_pricing.h"
#include "core/helpers/stored_index.h"
#include "core/files/layer_history.h"
#include "core/helpers/inputs_fields.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/history_edit_sheet.h"
#include "reports/report16/editor/history_recalc.h"
#include "reports/report16/editor/history_rules.h"
#include "reports/report16/logic/report16_sheets.h"

namespace tw {
namespace {

// What the current-year inflator index cell shows for a period without one.
constexpr const char* kNoInflatorIndexText = "N/A";

// LayerPricingMethod as the command found it, put back on every way out. The report's
// period option PeriodOverride is the user's: no computation of the command reads or sets
// it (each is given its period as a run).
class EngineSettingsGuard {
 public:
  EngineSettingsGuard() : method_(g.LayerPricingMethod) {}
  ~EngineSettingsGuard() { g.LayerPricingMethod = method_; }
  EngineSettingsGuard(const EngineSettingsGuard&) = delete;
  EngineSettingsGuard& operator=(const EngineSettingsGuard&) = delete;

 private:
  Integer method_;
};

// A cell of a period row that shows what it showed when the sheet's texts were taken
// (without them every cell counts as typed).
bool Settled(const GridHistoryEditSheet& sheet, const HistorySheetTexts* settled, Long r, Report16Column c) {
  const Long col = sheet.GridColumn(c);
  return settled != nullptr && col > 0 && settled->Unchanged(sheet.Grid(), r, col);
}

// A row without an index of its own: no current-year deflator index, and no cumulative
// one but what the last calculation derived. Its index is worked out from its cost and
// its inventory at base (the cumulative index is their quotient).
bool RowWithoutIndex(const GridHistoryEditSheet& sheet, const HistorySheetTexts* settled, Long r) {
  return sheet.Blank(r, ColCurYrDeflatorIndex) &&
         (sheet.Blank(r, ColCumDeflatorIndex) || Settled(sheet, settled, r, ColCumDeflatorIndex));
}

// Empties every derived cell of the period rows that shows what it showed when the
// sheet's texts were taken (a value retyped as it showed included), except the inventory at base of a row without an index, which
// its index is worked out from. A cumulative index changed since is the row's index: the
// current-year index the row showed goes, to be derived from it.
void ClearDerivedCells(GridHistoryEditSheet& sheet, const HistoryEditRun& run, const HistorySheetTexts& settled) {
  WorkbookGrid& grid = sheet.Grid();
  for (Long r = kFirstPeriodRow; r <= run.lastRow; ++r) {
    const bool withoutIndex = RowWithoutIndex(sheet, &settled, r);
    const bool cumulativeTyped =
        !sheet.Blank(r, ColCumDeflatorIndex) && !Settled(sheet, &settled, r, ColCumDeflatorIndex);
    if (cumulativeTyped && Settled(sheet, &settled, r, ColCurYrDeflatorIndex)) sheet.Clear(r, ColCurYrDeflatorIndex);
    for (Integer k = ColCurrentYearCost; k <= kReport16ColumnCount; ++k) {
      const auto c = static_cast<Report16Column>(k);
      if (IsHistoryInputColumn(c, run.method, run.retail)) continue;
      if (withoutIndex && c == ColInventoryAtBase) continue;
      const Long col = sheet.GridColumn(c);
      if (col <= 0 || !settled.Unchanged(grid, r, col)) continue;
      sheet.Clear(r, c);
    }
  }
}

// Every period row after the base row is valued at an index: the one typed for it, else
// the one its cost and inventory at base give (typed, kept from the last calculation, or
// from its change at base or standing layer typed). A row with a cost but neither is
// refused, named, rather than valued at prices unchanged. A FIFO inventory of 0 liquidates
// the pool whatever the index, and needs none; a row without a cost carries the period
// above down, its cost and its index alike.
void CheckRowsHaveIndexOrBase(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                              const HistorySheetTexts* settled) {
  auto typed = [&](Long r, Report16Column c) {
    return sheet.GridColumn(c) > 0 && !sheet.Blank(r, c) && !Settled(sheet, settled, r, c);
  };
  for (Long r = kFirstPeriodRow; r <= run.lastRow; ++r) {
    if (!RowWithoutIndex(sheet, settled, r)) continue;
    // An inventory at base of 0 or below works no index out of a cost: the row's index
    // would be negative or none.
    if (!sheet.Blank(r, ColInventoryAtBase) && !(sheet.Number(r, ColInventoryAtBase) > 0) &&
        sheet.Number(r, ColCurrentYearCost) > 0) {
      RaiseError(kErrInvalidProperty,
                 "the period " + Trim(sheet.Text(r, ColPeriod)) + " has no index (neither a " +
                     HistoryColumnHeading(ColCurYrDeflatorIndex) + " nor a " + HistoryColumnHeading(ColCumDeflatorIndex) +
                     ") and its " + HistoryColumnHeading(ColInventoryAtBase) + " " +
                     Trim(sheet.Text(r, ColInventoryAtBase)) + " works none out from its cost (an inventory at base is above 0). Type its current-year index "
                     "(1 for prices unchanged) or an inventory at base above 0.");
    }
    if (r == kFirstPeriodRow) continue;
    if (!sheet.Blank(r, ColInventoryAtBase) || typed(r, ColChangeAtBase) || typed(r, ColLayerAtBase)) continue;
    if (sheet.Blank(r, ColCurrentYearCost) || sheet.Number(r, ColCurrentYearCost) == 0) continue;
    RaiseError(kErrInvalidProperty,
               "the period " + Trim(sheet.Text(r, ColPeriod)) + " has no index (neither a " +
                   HistoryColumnHeading(ColCurYrDeflatorIndex) + " nor a " + HistoryColumnHeading(ColCumDeflatorIndex) +
                   ") and no " + HistoryColumnHeading(ColInventoryAtBase) +
                   " to work one out from its cost. Type its current-year index (1 for prices unchanged) or its "
                   "inventory at base.");
  }
}

// An inventory at base of 0 or below typed on the base row, which has an index, is no figure
// its index can be worked out from: it is worked out from the row's cost and index instead, as
// on every other row, and listed as not taken with the figures typed into computed columns.
// (A row without an index and such an inventory at base is refused: CheckRowsHaveIndexOrBase.)
void WorkOutBaseRowInventoryBelowZero(HistoryEditSheet& s) {
  const Long r = kFirstPeriodRow;
  if (s.Blank(r, ColInventoryAtBase) || s.Number(r, ColInventoryAtBase) > 0) return;
  if (!(s.Number(r, ColCurrentYearCost) > 0)) return;
  s.Clear(r, ColInventoryAtBase);
}

// The base period's index is its cost over its inventory at base. An index the cost and
// inventory at base on its row contradict (beyond the index's six shown decimals) is
// refused with them named, never replaced by their quotient.
void CheckBasePeriodIndex(const HistoryEditSheet& s, const HistoryEditRun& run) {
  const Long r = kFirstPeriodRow;
  const double cost = s.Number(r, ColCurrentYearCost);
  const double atBase = s.Number(r, ColInventoryAtBase);
  if (!(cost > 0 && atBase > 0)) return;
  const double implied = cost / atBase;
  // At the base period the current-year index is the cumulative one: each is checked.
  double typed = 0;
  for (Report16Column c : {ColCurYrDeflatorIndex, ColCumDeflatorIndex}) {
    // A percentage ("5%") is the index it stands for, as the rules read it.
    const double index = TypedIndexValue(s, r, c);
    if (index > 0 && std::fabs(implied - index) > 1e-6 * std::max(1.0, index)) {
      typed = index;
      break;
    }
  }
  if (typed == 0) return;
  RaiseError(kErrInvalidProperty, "the index " + Format(typed, "0.000000") + " of the base period " +
                                      g.PeriodName.Get(run.base) + " is not its cost " + Format(cost, "#,##0.000") +
                                      " divided by its inventory at base " + Format(atBase, "#,##0.000") + " (" +
                                      Format(implied, "0.000000") +
                                      "); correct the index, the cost or the inventory at base, or leave the "
                                      "inventory at base blank to have it worked out from the cost and the index.");
}

// The base period's layer is what a close makes of the row's cost: its inventory at base
// priced at its own cumulative index. With a cost on the base row, a priced layer, a
// cumulative inflator index that is no input of the company's layer pricing method, or (at
// cost) a LIFO inventory typed there would price the base layer at a figure no close takes:
// each is worked out from the row instead (a typed one is then listed as not taken, as on
// every other row). Without a cost the row's cost is worked out from its layer.
void DeriveBaseRowLayer(HistoryEditSheet& s, const HistoryEditRun& run) {
  const Long r = kFirstPeriodRow;
  if (s.Blank(r, ColCurrentYearCost)) return;
  s.Clear(r, ColLayerChange);
  if (!IsHistoryInputColumn(ColCumInflatorIndex, run.method, run.retail)) s.Clear(r, ColCumInflatorIndex);
  if (!run.retail) s.Clear(r, ColLifoInventory);
}

// A figure typed into a computed column since the sheet's texts were taken.
struct TypedFigure {
  Long row = 0;
  Report16Column column = ColPeriod;
  double value = 0;  // as the calculation reads it (an index: IndexOfEntry)
  String typed;      // the entry as the user typed it
};

// A figure of a computed column as it is shown after Calculate: an index or ratio to six
// decimals (one too small for them by its digits), an amount in whole dollars.
String ShownFigure(Report16Column c, double value) {
  return IsReport16IndexColumn(c) ? Format(value, IndexFigureFormat(value)) : Format(value, "#,##0");
}

// The figures typed into computed columns of the period rows since `settled` was taken
// (a "W" marked value that its rule stores as typed excepted, whatever the cell shows
// after).
std::vector<TypedFigure> TypedComputedFigures(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                              const HistorySheetTexts& settled, const WorkbookGrid& grid) {
  std::vector<TypedFigure> typed;
  for (Long r = kFirstPeriodRow; r <= run.lastRow; ++r) {
    for (Integer k = ColCurrentYearCost; k <= kReport16ColumnCount; ++k) {
      const auto c = static_cast<Report16Column>(k);
      if (IsHistoryInputColumn(c, run.method, run.retail)) continue;
      const Long col = sheet.GridColumn(c);
      if (col <= 0 || settled.Unchanged(grid, r, col) || sheet.Blank(r, c)) continue;
      const String text = sheet.Text(r, c);
      if (WMarkStoredAsTyped(c, text, run.method, run.retail)) continue;
      const double value = IsTypedIndexColumn(c) ? TypedIndexValue(sheet, r, c)
                           : grid.CellTypeRC(r, col) == GridCellType::kText
                               ? HistoryEntryValue(c, Trim(grid.EntryRC(r, col)), run.method, run.retail)
                               : sheet.Number(r, c);
      typed.push_back({r, c, value, Trim(grid.EntryRC(r, col))});
    }
  }
  return typed;
}

// The typed figures the calculation did not keep (shown otherwise than typed), one line
// each: the period, the column, what was typed and what the sheet shows now.
std::vector<String> ReplacedFigures(const GridHistoryEditSheet& sheet, const std::vector<TypedFigure>& typed) {
  std::vector<String> lines;
  for (const TypedFigure& f : typed) {
    const String was = ShownFigure(f.column, f.value);
    const String now = ShownFigure(f.column, sheet.Number(f.row, f.column));
    if (was == now) continue;
    // What the user typed, as typed (not as the column's picture rounds it: 0.6 is not "1");
    // an index also with what it counts as.
    String typedText = !f.typed.empty() ? f.typed : was;
    if (const String reading = TypedIndexReading(f.column, f.typed); !reading.empty())
      typedText += " (" + reading + ")";
    lines.push_back(Trim(sheet.Text(f.row, ColPeriod)) + ", " + HistoryColumnHeading(f.column) + ": typed " +
                    typedText + ", calculated " + now);
  }
  return lines;
}

// A value marked "W" to be stored as typed (a custom price, a LIFO cost complement) that is
// the value the cell showed, to the six decimals it showed, is the value retyped as shown:
// it changes nothing, as the same value typed without the "W" changes nothing. The cell
// holds the value, and shows what it showed.
void TakeWMarkedValuesRetypedAsShown(GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                     const HistorySheetTexts* settled) {
  if (settled == nullptr) return;
  for (Long r = kFirstPeriodRow; r <= run.lastRow; ++r) {
    for (Report16Column c : {ColCumInflatorIndex, ColLifoCostComp}) {
      const Long col = sheet.GridColumn(c);
      if (col <= 0) continue;
      const String text = sheet.Text(r, c);
      if (!WMarkStoredAsTyped(c, text, run.method, run.retail)) continue;
      const String shown = Trim(settled->ShownText(r, col));
      const double w = WMarkedValue(text);
      if (shown.empty() || !(w > 0) || Format(w, IndexFigureFormat(w)) != shown) continue;
      sheet.SetNumber(r, c, w);
    }
  }
}

// The index cells and the cells of the pool input fields (HistoryInputsField) of the period
// rows typed since `settled` was taken (without `settled`: every one that is text, or an
// index that is negative, the cells no build writes), with the entry as typed.
struct TypedIndexCell {
  Long row = 0;
  Report16Column column = ColPeriod;
  String entry;
};
std::vector<TypedIndexCell> TypedIndexCells(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                            const HistorySheetTexts* settled, const WorkbookGrid& grid) {
  std::vector<TypedIndexCell> cells;
  for (Long r = kFirstPeriodRow; r <= run.lastRow; ++r) {
    for (Report16Column c : {ColCurrentYearCost, ColCurYrDeflatorIndex, ColCumDeflatorIndex, ColCurYrInflatorIndex,
                             ColCumInflatorIndex, ColLifoCostComp, ColFifoCostComp, ColCostFifoInventory}) {
      if (!IsTypedIndexColumn(c) && !HistoryInputsField(c, run.method, run.retail)) continue;
      const Long col = sheet.GridColumn(c);
      if (col <= 0 || sheet.Blank(r, c)) continue;
      // The build's "N/A" (no current-year inflator index), and a value marked "W" that its
      // rule stores as typed, are no index to read here.
      if (c == ColCurYrInflatorIndex && Trim(sheet.Text(r, c)) == kNoInflatorIndexText) continue;
      if (WMarkStoredAsTyped(c, sheet.Text(r, c), run.method, run.retail)) continue;
      if (settled != nullptr) {
        if (settled->Unchanged(grid, r, col)) continue;
      } else if (grid.CellTypeRC(r, col) != GridCellType::kText && (!IsTypedIndexColumn(c) || !(sheet.Number(r, c) < 0))) {
        // (A negative inventory a sheet shows is a stored one: an inputs file may hold it.)
        continue;
      }
      cells.push_back({r, c, Trim(grid.EntryRC(r, col))});
    }
  }
  return cells;
}

// A typed entry its column's rule refuses (a pool input field's, an index's: an index of 0,
// one out of range, a LIFO cost complement of -0.3, no number) stops the command with the
// cell and the entry named, in the words the cell gives where it is typed.
void CheckTypedIndexes(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                       const std::vector<TypedIndexCell>& cells) {
  for (const TypedIndexCell& cell : cells) {
    const String place = HistoryCellPlace(run.pool, sheet.Text(cell.row, ColPeriod), cell.column);
    if (const String problem = HistoryCellProblem(cell.column, cell.entry, place, run.method, run.retail,
                                                  RowFifo(sheet.Grid(), cell.row, run.method, run.retail));
        !problem.empty()) {
      RaiseError(kErrInvalidProperty, problem);
    }
  }
}

// Each typed entry is the number its column's rule read (HistoryEntryValue): the cell holds
// it from here on, so that the rules and the recalculation read that number and nothing
// reads the text again ("(3%)" is 0.97, "$-0.03" 1.97, "$-2" the liquidating -2, " 1.02 "
// 1.02).
void TakeTypedEntries(GridHistoryEditSheet& sheet, const HistoryEditRun& run, const std::vector<TypedIndexCell>& cells) {
  for (const TypedIndexCell& cell : cells) {
    const double value = HistoryEntryValue(cell.column, cell.entry, run.method, run.retail);
    if (sheet.Grid().CellTypeRC(cell.row, sheet.GridColumn(cell.column)) == GridCellType::kNumber &&
        sheet.Number(cell.row, cell.column) == value)
      continue;
    sheet.SetNumber(cell.row, cell.column, value);
  }
}

// Under custom layer prices a cumulative inflator index typed without the "W" on a period
// row after the base row is the price of the period's layer all the same: stored as a "W"
// stores it (the row's layer is then priced at it), not left to the price the period stores.
void TakeTypedCustomPrices(GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                           const std::vector<TypedIndexCell>& cells) {
  if (!LayerPricingOf(run.method).customPrices) return;
  for (const TypedIndexCell& cell : cells) {
    if (cell.column != ColCumInflatorIndex || cell.row <= kFirstPeriodRow) continue;
    const double price = sheet.Number(cell.row, ColCumInflatorIndex);
    if (price > 0) StoreCustomPrice(run.PeriodOfRow(cell.row), price);
  }
}

// A deflator index cleared since the sheet's texts were taken, and where Calculate works
// it out from: the other deflator index of the row (with the cumulative index above it), or,
// where the row has none, its cost and inventory at base.
struct ClearedDeflatorIndex {
  Long row = 0;
  Report16Column column = ColPeriod;
  bool fromOtherIndex = false;
};
std::vector<ClearedDeflatorIndex> ClearedDeflatorIndexes(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                                         const HistorySheetTexts* settled) {
  std::vector<ClearedDeflatorIndex> cleared;
  if (settled == nullptr) return cleared;
  for (Long r = kFirstPeriodRow; r <= run.lastRow; ++r) {
    for (Report16Column c : {ColCurYrDeflatorIndex, ColCumDeflatorIndex}) {
      const Long col = sheet.GridColumn(c);
      if (col <= 0 || !sheet.Blank(r, c) || Trim(settled->ShownText(r, col)).empty()) continue;
      const Report16Column other = c == ColCurYrDeflatorIndex ? ColCumDeflatorIndex : ColCurYrDeflatorIndex;
      // The current-year index goes with a cumulative one typed; a cumulative index the row
      // still shows is derived, and gives way to the cost and inventory at base.
      const bool fromOther =
          !sheet.Blank(r, other) && (c == ColCumDeflatorIndex || !Settled(sheet, settled, r, other));
      cleared.push_back({r, c, fromOther});
    }
  }
  return cleared;
}

// What Calculate took for each cleared deflator index (the sheet calculated), one line each.
std::vector<String> ClearedDeflatorIndexLines(const GridHistoryEditSheet& sheet,
                                              const std::vector<ClearedDeflatorIndex>& cleared) {
  std::vector<String> lines;
  for (const ClearedDeflatorIndex& k : cleared) {
    const String from =
        !k.fromOtherIndex ? String("the row's cost and inventory at base")
        : k.column == ColCumDeflatorIndex
            ? "the row's " + HistoryColumnHeading(ColCurYrDeflatorIndex) + " and the cumulative index above it"
            : "the row's " + HistoryColumnHeading(ColCumDeflatorIndex) + " and the one above it";
    lines.push_back(Trim(sheet.Text(k.row, ColPeriod)) + ", " + HistoryColumnHeading(k.column) +
                    ": cleared, worked out from " + from + " as " + Format(sheet.Number(k.row, k.column), "0.000000"));
  }
  return lines;
}

// The rows whose current-year cost was cleared since the sheet's texts were taken. Calculate
// fills each in by the rules that complete a history: a period left without a cost is taken at
// the cost of the period before it, unless the figures typed beside it give its own.
std::vector<Long> ClearedCosts(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                               const HistorySheetTexts* settled) {
  std::vector<Long> rows;
  const Long col = sheet.GridColumn(ColCurrentYearCost);
  if (settled == nullptr || col <= 0) return rows;
  for (Long r = kFirstPeriodRow; r <= run.lastRow; ++r) {
    if (sheet.Blank(r, ColCurrentYearCost) && !Trim(settled->ShownText(r, col)).empty()) rows.push_back(r);
  }
  return rows;
}

// What Calculate filled in for each cleared cost (the sheet calculated), one line each: the
// cell, where the figure came from and the figure.
std::vector<String> ClearedCostLines(const GridHistoryEditSheet& sheet, const std::vector<Long>& rows) {
  std::vector<String> lines;
  for (const Long r : rows) {
    const double figure = sheet.Number(r, ColCurrentYearCost);
    const String shown = ShownFigure(ColCurrentYearCost, figure);
    const bool carried = r > kFirstPeriodRow && shown == ShownFigure(ColCurrentYearCost, sheet.Number(r - 1, ColCurrentYearCost));
    lines.push_back(Trim(sheet.Text(r, ColPeriod)) + ", " + HistoryColumnHeading(ColCurrentYearCost) + ": cleared, " +
                    (carried ? "carried down from " + Trim(sheet.Text(r - 1, ColPeriod)) + " as " + shown +
                                   " (a period left without a cost is taken at the cost of the period before it)"
                             : "worked out from the figures beside it as " + shown));
  }
  return lines;
}

// A current-year deflator index a row after the base row showed, which nobody typed or
// cleared since the sheet's texts were taken, beside a cumulative index nobody typed either
// (a typed one is the row's index, and its current-year index follows from it): Calculate
// keeps it, unless a computed figure typed in the row gives the row's index otherwise (an
// inventory at base beside its cost), when it is worked out anew from it over the index the
// period stores.
struct ShownDeflatorIndex {
  Long row = 0;
  String shown;  // as the row showed it
  String from;   // the cells typed in the row the index follows from ("INVENTORY AT BASE PRICES typed 146231")
};
std::vector<ShownDeflatorIndex> ShownDeflatorIndexes(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                                     const HistorySheetTexts* settled) {
  std::vector<ShownDeflatorIndex> found;
  const Long col = sheet.GridColumn(ColCurYrDeflatorIndex);
  if (settled == nullptr || col <= 0) return found;
  for (Long r = kFirstPeriodRow + 1; r <= run.lastRow; ++r) {
    if (sheet.Blank(r, ColCurYrDeflatorIndex) || !Settled(sheet, settled, r, ColCurYrDeflatorIndex)) continue;
    if (!sheet.Blank(r, ColCumDeflatorIndex) && !Settled(sheet, settled, r, ColCumDeflatorIndex)) continue;
    String from;
    for (Report16Column c : {ColInventoryAtBase, ColChangeAtBase, ColLayerAtBase}) {
      if (sheet.GridColumn(c) <= 0 || sheet.Blank(r, c) || Settled(sheet, settled, r, c)) continue;
      from += (from.empty() ? "" : ", ") + HistoryColumnHeading(c) + " typed " +
              Trim(sheet.Grid().EntryRC(r, sheet.GridColumn(c)));
    }
    found.push_back({r, Trim(settled->ShownText(r, col)), from});
  }
  return found;
}

// The current-year deflator indexes the calculation put in place of the ones the rows showed
// (the sheet calculated), one line each: the cell, the index shown before, what it was worked
// out from and the index now.
std::vector<String> DeflatorIndexesWorkedOutAnewLines(const GridHistoryEditSheet& sheet,
                                                      const std::vector<ShownDeflatorIndex>& shown) {
  std::vector<String> lines;
  for (const ShownDeflatorIndex& k : shown) {
    const String now = Trim(sheet.Text(k.row, ColCurYrDeflatorIndex));
    if (now == k.shown) continue;
    lines.push_back(Trim(sheet.Text(k.row, ColPeriod)) + ", " + HistoryColumnHeading(ColCurYrDeflatorIndex) +
                    ": showed " + k.shown + ", worked out anew from " +
                    (k.from.empty() ? String("the row's figures") : "the " + k.from) + " as " + now +
                    " (a period's cumulative index is its cost over its inventory at base)");
  }
  return lines;
}

Report16Column LayerPriceIndexColumn(Integer method);

// The price of the base period's layer typed on the base row with the "W" that stores a price
// as typed (custom layer prices), since the sheet's texts were taken: no rule reads it, and
// the base period's layer is priced at its own cumulative index all the same.
std::vector<TypedIndexCell> BaseRowMarkedPrices(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                                const HistorySheetTexts* settled, const WorkbookGrid& grid) {
  std::vector<TypedIndexCell> cells;
  const Report16Column c = ColCumInflatorIndex;
  const Long col = sheet.GridColumn(c);
  const Long r = kFirstPeriodRow;
  if (!LayerPricingOf(run.method).customPrices || col <= 0 || sheet.Blank(r, c)) return cells;
  if (!WMarkStoredAsTyped(c, sheet.Text(r, c), run.method, run.retail)) return cells;
  if (settled != nullptr && settled->Unchanged(grid, r, col)) return cells;
  cells.push_back({r, c, Trim(grid.EntryRC(r, col))});
  return cells;
}

// The index that prices layers typed on the base row (the sheet calculated) that the row does
// not keep, one line each: a close prices the base period's layer at its own cumulative index,
// and a layer pricing index (DualIndex) or a custom price (custom layer prices, with its "W"
// or without) prices only the layers of the periods after it. `cells`: the typed index cells
// and the base row's marked prices.
std::vector<String> BaseRowLayerIndexLines(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                           const std::vector<TypedIndexCell>& cells) {
  std::vector<String> lines;
  const Report16Column c = LayerPriceIndexColumn(run.method);
  if (c == ColPeriod || !IsHistoryInputColumn(c, run.method, run.retail)) return lines;
  const String what = c == ColCumInflatorIndex ? "a custom price" : "a layer pricing index";
  for (const TypedIndexCell& cell : cells) {
    if (cell.row != kFirstPeriodRow || cell.column != c) continue;
    const String taken = Format(sheet.Number(cell.row, cell.column), "0.000000");
    if (HasWMarker(cell.entry)) {
      if (Format(WMarkedValue(cell.entry), "0.000000") == taken) continue;
    } else {
      const NumberEntry n = ReadInputsNumber(cell.entry, true);
      if (Format(IndexOfEntry(n.value, n.percent), "0.000000") == taken) continue;
    }
    lines.push_back(Trim(sheet.Text(cell.row, ColPeriod)) + ", " + HistoryColumnHeading(cell.column) + ": typed " +
                    cell.entry + ", taken as " + taken +
                    " (the base period's layer is priced at its own cumulative index; " + what +
                    " prices the layers of the periods after it)");
  }
  return lines;
}

// A cost complement that gives none, in a row with a cost (retail): a LIFO or FIFO cost
// complement typed as 0 since the sheet's texts were taken, or one cleared (the cell showed
// one, and the row's layer at cost, or cost FIFO, is not typed to work it out from). Each
// stands for no complement, and Calculate takes what a close takes then (StandInTaken), and
// says so.
struct StandInComplement {
  Long row = 0;
  Report16Column column = ColLifoCostComp;
  bool cleared = false;
};
// The cost row `r` is calculated at: its own, or where it was left blank the one carried down
// to it from the rows above (a period without a cost is taken at the cost of the one before).
double RowCost(const GridHistoryEditSheet& sheet, Long r) {
  while (r > kFirstPeriodRow && sheet.Blank(r, ColCurrentYearCost)) --r;
  return sheet.Number(r, ColCurrentYearCost);
}

std::vector<StandInComplement> StandInComplements(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                                  const HistorySheetTexts* settled) {
  std::vector<StandInComplement> found;
  if (!run.retail) return found;
  for (Long r = kFirstPeriodRow; r <= run.lastRow; ++r) {
    if (!(RowCost(sheet, r) > 0)) continue;
    for (Report16Column c : {ColLifoCostComp, ColFifoCostComp}) {
      const Long col = sheet.GridColumn(c);
      if (col <= 0) continue;
      if (sheet.Blank(r, c)) {
        // The figure at cost the complement is worked out from, where it is typed.
        const Report16Column atCost = c == ColLifoCostComp ? ColLayerChangeAtCost : ColCostFifoInventory;
        const bool atCostTyped = sheet.GridColumn(atCost) > 0 && !sheet.Blank(r, atCost) && !Settled(sheet, settled, r, atCost);
        if (settled != nullptr && !Trim(settled->ShownText(r, col)).empty() && !atCostTyped)
          found.push_back({r, c, true});
        continue;
      }
      if (Settled(sheet, settled, r, c) || HasWMarker(sheet.Text(r, c))) continue;
      if (HistoryEntryValue(c, Trim(sheet.Grid().EntryRC(r, col)), run.method, run.retail) != 0) continue;
      found.push_back({r, c, false});
    }
  }
  return found;
}

// The LIFO cost complement the recalculation leaves with the period of row `r`, as a later
// period given none looks back at it: one typed there since the sheet's texts were taken (a
// "W" marked one included); for one typed 0 or cleared, what it is taken as in turn; else the
// one the period stores (TakeStoredInputs keeps it). Without the texts every cell counts as
// typed, and the sheet is the history.
Double ComplementLeftWithRow(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                             const HistorySheetTexts* settled, Long r);

// What a LIFO cost complement that gives none in row `row` is taken as: what a close takes for
// none given, the stand-in, under custom layer prices the latest one above 0 that the history
// holds for the periods before it first (LatestStoredLifoCostComplement, the close's own
// look-back), each period as the recalculation leaves it and stores it, in single precision.
Double ZeroCostComplementTaken(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                               const HistorySheetTexts* settled, Long row) {
  const auto above = [&](Integer k) {
    return static_cast<Single>(ComplementLeftWithRow(sheet, run, settled, kFirstPeriodRow + (k - run.base)));
  };
  const Double lookedBack = LayerPricingOf(run.method).customPrices
                                ? LatestStoredLifoCostComplement(static_cast<Integer>(run.PeriodOfRow(row) - 1), run.base, above)
                                : 0;
  return LifoCostComplementAsGiven(lookedBack, RowCost(sheet, row));
}

Double ComplementLeftWithRow(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                             const HistorySheetTexts* settled, Long r) {
  const Integer p = run.PeriodOfRow(r);
  const Long col = sheet.GridColumn(ColLifoCostComp);
  if (col <= 0) return g.LifoCostComplement(p);
  if (settled == nullptr) return sheet.Number(r, ColLifoCostComp);
  if (sheet.Blank(r, ColLifoCostComp)) {
    if (Trim(settled->ShownText(r, col)).empty()) return g.LifoCostComplement(p);
    return ZeroCostComplementTaken(sheet, run, settled, r);
  }
  if (Settled(sheet, settled, r, ColLifoCostComp)) return g.LifoCostComplement(p);
  const Double typed = HistoryEntryValue(ColLifoCostComp, Trim(sheet.Grid().EntryRC(r, col)), run.method, run.retail);
  return typed > 0 ? typed : ZeroCostComplementTaken(sheet, run, settled, r);
}

// What a complement that gives none is taken as: the LIFO one by ZeroCostComplementTaken, the
// FIFO one the stand-in.
Double StandInTaken(const GridHistoryEditSheet& sheet, const HistoryEditRun& run, const HistorySheetTexts* settled,
                    const StandInComplement& k) {
  return k.column == ColLifoCostComp ? ZeroCostComplementTaken(sheet, run, settled, k.row) : kStandInCostComplement;
}

std::vector<String> StandInComplementLines(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                           const HistorySheetTexts* settled,
                                           const std::vector<StandInComplement>& found) {
  std::vector<String> lines;
  for (const StandInComplement& k : found) {
    const String what = k.column == ColLifoCostComp ? "LIFO" : "FIFO";
    const Double taken = StandInTaken(sheet, run, settled, k);
    lines.push_back(Trim(sheet.Text(k.row, ColPeriod)) + ", " + HistoryColumnHeading(k.column) + ": " +
                    (k.cleared ? String("cleared") : String("typed 0")) + ", taken as " + Format(taken, "0.000000") +
                    " (a " + what + " cost complement " + (k.cleared ? String("left empty") : String("of 0")) +
                    " is none given, which a close takes as " +
                    (taken == kStandInCostComplement ? Format(kStandInCostComplement, "0.0")
                                                     : String("the latest one above 0 of the periods before it")) +
                    ")");
  }
  return lines;
}

// The rows of periods stored as liquidated while they kept their FIFO (by the index -2)
// whose indexes show what they showed (a cost typed, or an index retyped as it showed,
// leaves the -2 where it is): the sheet shows such a period at the index it carries,
// which would value it anew as not liquidated.
std::vector<Long> StoredLiquidationRows(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                        const HistorySheetTexts* settled) {
  std::vector<Long> rows;
  if (settled == nullptr) return rows;
  for (Long r = kFirstPeriodRow + 1; r <= run.lastRow; ++r) {
    const Integer p = run.PeriodOfRow(r);
    if (!PeriodLiquidatedKeepingFifo(g.CurrentYearCost(p), g.InventoryAtBase(p), g.RoundToThousands) ||
        !PeriodLiquidatesPool(g.LifoInventory(p), g.InventoryAtBase(p)))
      continue;
    if (Settled(sheet, settled, r, ColCurYrDeflatorIndex) && Settled(sheet, settled, r, ColCumDeflatorIndex))
      rows.push_back(r);
  }
  return rows;
}

// The stored figure behind an input cell of period p as the sheet shows it rounded, or
// nothing where the period stores none of its own (an inflator index shown as "N/A").
std::optional<double> StoredInput(const GridHistoryEditSheet& sheet, const HistoryEditRun& run, Long r,
                                  Report16Column c) {
  const Integer p = run.PeriodOfRow(r);
  switch (c) {
    case ColCurrentYearCost:
      return g.CurrentYearCost(p);
    case ColCurYrDeflatorIndex:
      // As the inputs of the period state it, which a close of the period takes again.
      if (g.CurrentYearIndex(p) > 0) return IndexAsStated(g.CurrentYearIndex(p));
      return std::nullopt;
    case ColCurYrInflatorIndex: {
      if (Trim(sheet.Text(r, c)) == kNoInflatorIndexText || !(g.InflatorIndex(p) > 0)) return std::nullopt;
      if (r == kFirstPeriodRow) return static_cast<double>(g.InflatorIndex(p));
      const Double stored = StoredLayerPricingIndex(g.InflatorIndex(p), g.CumulativeIndex(p - 1));
      if (!(stored > 0)) return std::nullopt;
      return stored;
    }
    case ColLifoCostComp:
      // As the inputs of the period state it, which a close of the period takes again.
      if (g.LifoCostComplement(p) > 0) return CostComplementAsStated(g.LifoCostComplement(p));
      return std::nullopt;
    case ColFifoCostComp:
      if (g.CurrentYearCost(p) != 0) return g.CostFifoInventory(p) / g.CurrentYearCost(p);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The input cells of the rows recalculated that show what they showed hold the stored
// figures they show, not the rounded figures shown: an input nobody changed enters the
// calculation as stored (a decrement's LIFO cost complement is the one the period stores,
// not the ratio of the layers it took).
void TakeStoredInputs(GridHistoryEditSheet& sheet, HistoryEditRun& run, const HistorySheetTexts& settled) {
  run.storedComplementKept.clear();
  for (Long r = std::max(run.firstRecalculatedRow, kFirstPeriodRow); r <= run.lastRow; ++r) {
    for (Integer k = ColCurrentYearCost; k <= kReport16ColumnCount; ++k) {
      const auto c = static_cast<Report16Column>(k);
      if (!IsHistoryInputColumn(c, run.method, run.retail) || c == ColCumInflatorIndex) continue;
      const Long col = sheet.GridColumn(c);
      if (col <= 0 || sheet.Blank(r, c) || HasWMarker(sheet.Text(r, c)) || !settled.Unchanged(sheet.Grid(), r, col))
        continue;
      // A period that stores no LIFO cost complement above 0 shows the ratio of its layers in
      // the cell: the cell prices the row's layer, and the period keeps its own complement.
      if (c == ColLifoCostComp && !(g.LifoCostComplement(run.PeriodOfRow(r)) > 0)) run.storedComplementKept.push_back(r);
      const std::optional<double> stored = StoredInput(sheet, run, r, c);
      if (stored && sheet.Number(r, c) != *stored) sheet.SetNumber(r, c, *stored);
    }
    // A row without an index is valued at its inventory at base: as stored where it shows it.
    const Long col = sheet.GridColumn(ColInventoryAtBase);
    if (col > 0 && r > kFirstPeriodRow && RowWithoutIndex(sheet, &settled, r) && !sheet.Blank(r, ColInventoryAtBase) &&
        settled.Unchanged(sheet.Grid(), r, col))
      sheet.SetNumber(r, ColInventoryAtBase, g.InventoryAtBase(run.PeriodOfRow(r)));
  }
}

// The first row the recalculation takes from the sheet: the first row that no longer
// shows the stored history it showed (`stored`); every row where it is not known to have
// shown it.
Long FirstRecalculatedRow(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                          const HistorySheetTexts* stored) {
  if (stored == nullptr) return kFirstPeriodRow;
  return stored->FirstChangedRow(sheet.Grid(), run.lastRow);
}

// The index column that prices a period's layer under the company's method and is typed
// there: the current-year inflator index under DualIndex, the cumulative inflator index
// under custom layer prices; ColPeriod under the other methods (their inflator index is
// worked out from the indexes).
Report16Column LayerPriceIndexColumn(Integer method) {
  const LayerPricingRule pricing = LayerPricingOf(method);
  if (pricing.layerIndexEntered) return ColCurYrInflatorIndex;
  if (pricing.customPrices) return ColCumInflatorIndex;
  return ColPeriod;
}

// A layer's price index the user cleared, and what Calculate takes for it.
struct ClearedLayerIndex {
  Long row = 0;
  Report16Column column = ColPeriod;
  double stored = 0;  // the stored index kept (0: the row gives the index)
};

// The layer price indexes cleared since the sheet's texts were taken (the cell showed an
// index, not "N/A", and is blank now), in the rows after the base row. Each is worked out
// from its row where the row gives it: a cumulative inflator index (under DualIndex) or a
// priced layer and change at base typed in the row. Else the index stored for the period
// is kept. A period with neither is refused, naming it and the column.
std::vector<ClearedLayerIndex> ClearedLayerIndexes(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                                   const HistorySheetTexts* settled) {
  std::vector<ClearedLayerIndex> cleared;
  const Report16Column c = LayerPriceIndexColumn(run.method);
  const Long col = sheet.GridColumn(c);
  if (settled == nullptr || c == ColPeriod || col <= 0) return cleared;
  auto typed = [&](Long r, Report16Column k) {
    return sheet.GridColumn(k) > 0 && !sheet.Blank(r, k) && !Settled(sheet, settled, r, k);
  };
  for (Long r = kFirstPeriodRow + 1; r <= run.lastRow; ++r) {
    const String was = Trim(settled->ShownText(r, col));
    if (!sheet.Blank(r, c) || was.empty() || was == kNoInflatorIndexText) continue;
    const bool byCumulative = c == ColCurYrInflatorIndex && typed(r, ColCumInflatorIndex) &&
                              TypedIndexValue(sheet, r, ColCumInflatorIndex) > 0;
    const bool byLayer = typed(r, ColLayerChange) && typed(r, ColChangeAtBase) &&
                         sheet.Number(r, ColChangeAtBase) != 0 && sheet.Number(r, ColLayerChange) > 0;
    if (byCumulative || byLayer) {
      cleared.push_back({r, c, 0});
      continue;
    }
    const Integer p = run.PeriodOfRow(r);
    double stored = 0;
    if (PoolHasHistory(g.PeriodsClosed) && g.InflatorIndex(p) > 0) {
      if (c == ColCumInflatorIndex) {
        stored = g.InflatorIndex(p);
      } else {
        stored = StoredLayerPricingIndex(g.InflatorIndex(p), g.CumulativeIndex(p - 1));
      }
    }
    if (stored > 0) {
      cleared.push_back({r, c, stored});
      continue;
    }
    RaiseError(kErrInvalidProperty,
               "the " + HistoryColumnHeading(c) + " of the period " + Trim(sheet.Text(r, ColPeriod)) +
                   " was cleared, its row gives none (" +
                   (c == ColCurYrInflatorIndex ? "neither a " + HistoryColumnHeading(ColCumInflatorIndex) + " nor a "
                                               : String("no ")) +
                   HistoryColumnHeading(ColLayerChange) + " with its " + HistoryColumnHeading(ColChangeAtBase) +
                   ") and none is stored for the period. Type the index that prices the period's layer.");
  }
  return cleared;
}

// What Calculate took for each cleared layer price index, one line each.
std::vector<String> ClearedLayerIndexLines(const GridHistoryEditSheet& sheet,
                                           const std::vector<ClearedLayerIndex>& cleared) {
  std::vector<String> lines;
  for (const ClearedLayerIndex& k : cleared) {
    lines.push_back(Trim(sheet.Text(k.row, ColPeriod)) + ", " + HistoryColumnHeading(k.column) + ": cleared, " +
                    (k.stored > 0 ? "the row does not give it, so the stored index " + Format(k.stored, "0.000000") +
                                        " is kept"
                                  : String("worked out from the row")));
  }
  return lines;
}

// One line for each typed index taken otherwise than written (a negative index, a
// percentage): the period, the column, the entry and what it counts as.
// The readings of the typed cells of the one kind asked: the cost complements or the indexes.
std::vector<String> IndexReadings(const GridHistoryEditSheet& sheet, const std::vector<TypedIndexCell>& cells,
                                  bool complements) {
  std::vector<String> lines;
  for (const TypedIndexCell& cell : cells) {
    if ((cell.column == ColLifoCostComp || cell.column == ColFifoCostComp) != complements) continue;
    const String reading = TypedIndexReading(cell.column, cell.entry);
    if (reading.empty()) continue;
    lines.push_back(Trim(sheet.Text(cell.row, ColPeriod)) + ", " + HistoryColumnHeading(cell.column) + ": typed " +
                    cell.entry + ", " + reading);
  }
  return lines;
}

// The period rows' cells as they stand, to be put back when the user declines what the
// calculation would do: Calculate then leaves the sheet as it was typed.
class PeriodRowsSnapshot {
 public:
  PeriodRowsSnapshot(WorkbookGrid& grid, Long firstRow, Long lastRow) : grid_(grid), first_(firstRow), last_(lastRow) {
    const GridSheet& data = grid.CurrentSheetData();
    cols_ = data.LastUsedCol();
    for (Long r = first_; r <= last_; ++r) {
      for (Long c = 1; c <= cols_; ++c) {
        const GridCell* cell = data.Cell(r, c);
        cells_.push_back(cell != nullptr ? *cell : GridCell{});
      }
    }
  }
  // The cell (row, col) as it stood; an empty one outside the rows or columns taken.
  GridCell Was(Long row, Long col) const {
    if (row < first_ || row > last_ || col < 1 || col > cols_) return GridCell{};
    return cells_[static_cast<size_t>((row - first_) * cols_ + (col - 1))];
  }
  void Restore() {
    const GridSheet& data = grid_.CurrentSheetData();
    const Long cols = std::max(cols_, data.LastUsedCol());
    size_t at = 0;
    for (Long r = first_; r <= last_; ++r) {
      for (Long c = 1; c <= cols; ++c) {
        const GridCell was = c <= cols_ ? cells_[at++] : GridCell{};
        switch (was.type) {
          case GridCellType::kEmpty:
            if (grid_.CellTypeRC(r, c) != GridCellType::kEmpty) grid_.SetTextRC(r, c, String());
            break;
          case GridCellType::kNumber:
            if (!was.text.empty()) grid_.SetEntryRC(r, c, was.text);
            if (grid_.CellTypeRC(r, c) != GridCellType::kNumber || grid_.NumberRC(r, c) != was.number)
              grid_.SetNumberRC(r, c, was.number);
            break;
          case GridCellType::kText:
            if (was.formula) grid_.SetEntryRC(r, c, was.text);
            else grid_.SetTextRC(r, c, was.text);
            break;
        }
      }
    }
  }

 private:
  WorkbookGrid& grid_;
  Long first_, last_, cols_ = 0;
  std::vector<GridCell> cells_;
};

// A figure the recalculation works out is stored in the history (or shown as what it is
// stored from) where a typed figure of its column would be, and a close takes it as typed: it
// must lie within the range of the rule a typed entry in its column meets. One rule per
// column; each gives the rule's words when the figure is outside it ("" when it is within).
// A period that liquidates the pool (a FIFO inventory of 0 or below, the index -2) needs no
// index.
struct WorkedOutRow {
  Integer period = 0;
  bool liquidates = false;
  bool retail = false;  // the cost complements and the cost FIFO are fields of a retail pool's inputs
};
using WorkedOutFigureRule = String (*)(double figure, const WorkedOutRow& row);

// The range of an index rule: a figure worked out has the decimals it has (the rule's six
// are the typist's).
String IndexOutOfRange(double figure, IndexKind kind, Report16Column c) {
  const IndexEntryVerdict verdict = EnteredIndexVerdict(figure, false, kind);
  if (verdict != IndexEntryVerdict::kOutOfRange && verdict != IndexEntryVerdict::kNoIndex) return String();
  return TypedIndexRule(c);
}
// A field of the period's inputs, by the road it is taken by: an entered one, or one of a
// period closed with a FIFO inventory below 0 as its inputs file holds it.
String InputsFieldOutOfRange(InputsField field, double figure, const WorkedOutRow& row) {
  const Double fifo = g.CurrentYearCost(row.period);
  const InputsFieldReading reading =
      JudgeInputsField(field, fifo < 0 ? InputsRoad::kFile : InputsRoad::kEntered, figure, false, fifo);
  if (reading.verdict != InputsVerdict::kOutOfRange) return String();
  return reading.rule;
}
String AmountOutOfRange(double figure, const WorkedOutRow&) {
  if (std::fabs(figure) <= kLargestNumberEntry) return String();
  return "A number here lies between -9,999,999,999,999 and 9,999,999,999,999.";
}

const std::vector<std::pair<Report16Column, WorkedOutFigureRule>>& WorkedOutFigureRules() {
  static const std::vector<std::pair<Report16Column, WorkedOutFigureRule>> rules = {
      {ColCurrentYearCost,
       [](double v, const WorkedOutRow& row) { return InputsFieldOutOfRange(InputsField::kFifo, v, row); }},
      {ColCurYrDeflatorIndex,
       [](double v, const WorkedOutRow& row) {
         return row.liquidates ? String() : IndexOutOfRange(v, IndexKind::kCurrent, ColCurYrDeflatorIndex);
       }},
      {ColCumDeflatorIndex,
       [](double v, const WorkedOutRow& row) {
         return row.liquidates || v > 0 ? AmountOutOfRange(v, row) : TypedIndexRule(ColCumDeflatorIndex);
       }},
      {ColCurYrInflatorIndex,
       [](double v, const WorkedOutRow&) { return IndexOutOfRange(v, IndexKind::kLayerPricing, ColCurYrInflatorIndex); }},
      // A period without a layer shows the index stored for it, which may be none.
      {ColCumInflatorIndex,
       [](double v, const WorkedOutRow& row) {
         return row.liquidates || std::fabs(g.ChangeAtBase(row.period)) <= 1e-7 || v > 0
                    ? AmountOutOfRange(v, row)
                    : TypedIndexRule(ColCumInflatorIndex);
       }},
      {ColLifoCostComp,
       [](double v, const WorkedOutRow& row) {
         return row.retail ? InputsFieldOutOfRange(InputsField::kLifoCostComplement, v, row) : AmountOutOfRange(v, row);
       }},
      {ColFifoCostComp,
       [](double v, const WorkedOutRow& row) {
         return row.retail ? InputsFieldOutOfRange(InputsField::kFifoCostComplement, v, row) : AmountOutOfRange(v, row);
       }},
      // A cost FIFO worked out under half a dollar is a matter of decimals (kept as the whole
      // dollars it rounds to), not a figure out of range.
      {ColCostFifoInventory,
       [](double v, const WorkedOutRow& row) {
         if (row.retail && v >= 0 && v < 0.5) return String();
         return row.retail ? InputsFieldOutOfRange(InputsField::kCostFifo, v, row) : AmountOutOfRange(v, row);
       }},
      {ColInventoryAtBase, AmountOutOfRange},
      {ColChangeAtBase, AmountOutOfRange},
      {ColLayerChange, AmountOutOfRange},
      {ColLayerChangeAtCost, AmountOutOfRange},
      {ColLifoInventory, AmountOutOfRange},
      {ColLifoReserve, AmountOutOfRange},
      {ColLifoExpense, AmountOutOfRange},
      {ColLayerAtBase, AmountOutOfRange},
      {ColLayerAtRetail, AmountOutOfRange},
      {ColLayerAtCost, AmountOutOfRange},
  };
  return rules;
}

bool IsIndexLikeColumn(Report16Column c) {
  return IsTypedIndexColumn(c) || c == ColLifoCostComp || c == ColFifoCostComp;
}

// The first figure of the recalculated rows, written into the sheet, that its column's rule
// refuses (a figure the sheet held before, typed or stored, is not judged again): its cell,
// the figure and the cells typed since the sheet's texts were taken that it was worked out
// from (those of its row, else every one above it), and the rule's words. "" when none.
String FirstWorkedOutFigureRefused(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                   const PeriodRowsSnapshot& before, const std::vector<TypedIndexCell>& typedIndexes,
                                   const std::vector<TypedFigure>& typed) {
  const WorkbookGrid& grid = sheet.Grid();
  for (Long r = std::max(run.firstRecalculatedRow, kFirstPeriodRow); r <= run.lastRow; ++r) {
    WorkedOutRow row;
    row.period = run.PeriodOfRow(r);
    row.liquidates = !(g.CurrentYearCost(row.period) > 0) ||
                     FifoLiquidatesPool(g.CurrentYearCost(row.period), g.RoundToThousands) ||
                     g.CurrentYearIndex(row.period) == kLiquidatingIndex;
    row.retail = run.retail;
    for (const auto& [c, rule] : WorkedOutFigureRules()) {
      const Long col = sheet.GridColumn(c);
      if (col <= 0 || grid.CellTypeRC(r, col) != GridCellType::kNumber) continue;
      const double shown = grid.NumberRC(r, col);
      const GridCell was = before.Was(r, col);
      if (was.type == GridCellType::kNumber && was.number == shown) continue;
      // The current-year index as the history stores it (the sheet shows it rounded).
      const double figure = c == ColCurYrDeflatorIndex ? g.CurrentYearIndex(row.period) : shown;
      const String words = rule(figure, row);
      if (words.empty()) continue;
      const String period = Trim(sheet.Text(r, ColPeriod));
      // The cells it was worked out from: typed in its row, else in the rows above it.
      const auto from = [&](bool ownRow) {
        String cells;
        // A typed index is among the typed figures too: each cell is named once.
        std::vector<std::pair<Long, Report16Column>> named;
        const auto add = [&](Long at, Report16Column k, const String& entry) {
          if (ownRow ? at != r : at > r) return;
          if (std::find(named.begin(), named.end(), std::make_pair(at, k)) != named.end()) return;
          named.emplace_back(at, k);
          cells += (cells.empty() ? "" : ", ") + HistoryColumnHeading(k) + " typed " + entry +
                   (ownRow ? String() : " (" + Trim(sheet.Text(at, ColPeriod)) + ")");
        };
        for (const TypedIndexCell& k : typedIndexes) add(k.row, k.column, k.entry);
        for (const TypedFigure& k : typed) add(k.row, k.column, k.typed);
        return cells;
      };
      String cells = from(true);
      if (cells.empty()) cells = from(false);
      const bool index = IsIndexLikeColumn(c);
      return "the " + HistoryColumnHeading(c) + " of the period " + period + " works out at " +
             Format(figure, index ? "#,##0.000000" : "#,##0.00") + (cells.empty() ? String() : " from " + cells) +
             (c == ColCurYrDeflatorIndex ? ", which is no index the period can be stored at"
                                         : ", which is no figure its column can hold") +
             " (typed, it would be refused). " + words + " Correct the figures it is worked out from.";
    }
  }
  return String();
}

// The periods in which the calculated history liquidates the pool (nothing left at base nor
// of the LIFO inventory, after a period that had one) where the stored history did not
// (`stored`: the LIFO inventory and inventory at base of each period from the base): every
// layer standing before goes. One line each, naming the period, what goes and what
// liquidates it.
std::vector<String> NewLiquidations(const GridHistoryEditSheet& sheet, const HistoryEditRun& run,
                                    const std::vector<std::pair<Double, Double>>& stored) {
  std::vector<String> lines;
  for (Integer p = run.base + 1; p <= g.PeriodsClosed; ++p) {
    const size_t k = static_cast<size_t>(p - run.base);
    if (!(PeriodLiquidatesPool(g.LifoInventory(p), g.InventoryAtBase(p)) && g.LifoInventory(p - 1) > 0)) continue;
    if (PeriodLiquidatesPool(stored[k].first, stored[k].second) && stored[k - 1].first > 0) continue;  // stored so already
    const Long r = static_cast<Long>(p - run.base) + kFirstPeriodRow;
    String cause = "the entries leave no inventory at base";
    if (sheet.Number(r, ColCurYrDeflatorIndex) == kLiquidatingIndex) {
      cause = "the current-year index -2 liquidates the pool";
    } else if (g.CurrentYearCost(p) < 0) {
      cause = "a negative FIFO inventory liquidates the pool";
    } else if (FifoLiquidatesPool(g.CurrentYearCost(p), g.RoundToThousands)) {
      cause = "a FIFO inventory of 0 liquidates the pool";
    }
    lines.push_back(g.PeriodName.Get(p) + ": " + cause + "; every layer standing at " + g.PeriodName.Get(p - 1) +
                    " goes (LIFO inventory " + Format(g.LifoInventory(p - 1), "#,##0") + ", " +
                    Format(g.InventoryAtBase(p - 1), "#,##0") + " at base prices), the LIFO inventory becomes 0 "
                    "and the LIFO reserve " + Format(g.LifoReserve(p), "#,##0") + ".");
  }
  return lines;
}

bool ConfirmLiquidations(Integer pool, const std::vector<String>& lines) {
  const String poolName = g.PoolName.InBounds(pool) ? Trim(g.PoolName(pool)) : String();
  String text = "Pool " + CStr(pool) + (poolName.empty() ? String() : " (" + poolName + ")") +
                ": the history as typed liquidates the pool." + g.CrLf;
  for (const String& line : lines) text += g.CrLf + line;
  text += g.CrLf + g.CrLf +
          "Calculate with the pool liquidated? No leaves the sheet as typed and nothing is calculated; correct the "
          "entries (a negative index counts as the index + 2, so -0.03 is 1.97) and choose Calculate again.";
  return MsgBox(text, vbYesNo + vbExclamation + vbDefaultButton2, kLiquidationQuestionTitle) == vbYes;
}

}  // namespace

String ReplacedFiguresText(Integer pool, const std::vector<String>& lines) {
  if (lines.empty()) return String();
  constexpr size_t kMostListed = 12;
  String text = "Pool " + CStr(pool) +
                ": Calculate works the computed columns out from each row's cost and index, so these figures "
                "typed into them were not taken:" + g.CrLf;
  for (size_t i = 0; i < lines.size() && i < kMostListed; ++i) text += g.CrLf + lines[i];
  if (lines.size() > kMostListed) text += g.CrLf + "... and " + CStr(static_cast<long>(lines.size() - kMostListed)) + " more";
  text += g.CrLf + g.CrLf +
          "The sheet shows the calculated figures. To change one, correct the cost or the index of its row and "
          "choose Calculate again.";
  return text;
}

String TypedIndexesTakenText(Integer pool, const std::vector<String>& indexLines,
                             const std::vector<String>& complementLines, const std::vector<String>& filledLines) {
  if (indexLines.empty() && complementLines.empty() && filledLines.empty()) return String();
  const bool readings = !indexLines.empty() || !complementLines.empty();
  const String what = complementLines.empty() ? "indexes"
                      : indexLines.empty()    ? "cost complements"
                                              : "indexes and cost complements";
  String text = "Pool " + CStr(pool) +
                (!readings           ? String(": Calculate filled these cells in:")
                 : filledLines.empty() ? ": Calculate read these typed " + what + " as follows:"
                                       : String(": Calculate took these entries as follows:")) +
                g.CrLf;
  for (const String& line : indexLines) text += g.CrLf + line;
  for (const String& line : complementLines) text += g.CrLf + line;
  for (const String& line : filledLines) text += g.CrLf + line;
  text += g.CrLf + g.CrLf +
          (!filledLines.empty()
               ? String("The sheet shows each figure as it was taken or filled in, and Save New Data stores it so. To "
                        "store another figure, type it in its cell and choose Calculate again.")
           : complementLines.empty() ? String("The sheet shows each index as it was taken.")
                                     : String("The sheet shows each as it was taken."));
  return text;
}

const char* TypedIndexesTakenTitle(const std::vector<String>& indexLines, const std::vector<String>& complementLines,
                                   const std::vector<String>& filledLines) {
  if (!filledLines.empty())
    return indexLines.empty() && complementLines.empty() ? kFiguresFilledInTitle : kEntriesTakenTitle;
  if (complementLines.empty()) return kTypedIndexesTakenTitle;
  return indexLines.empty() ? kTypedComplementsTakenTitle : kTypedIndexesAndComplementsTakenTitle;
}

HistorySheetTexts::HistorySheetTexts(const WorkbookGrid& grid, Long sheet) : sheet_(sheet) {
  const GridSheet& data = grid.SheetData(sheet);
  // The cells that hold a value: a cell beyond them is empty, and an empty cell is the same
  // to Calculate whether it was empty before or counts as an entry (there is nothing in it
  // to keep or to clear). So a grid not built yet (16384 rows by 256 columns) costs nothing.
  const Long lastRow = std::min(data.MaxRow(), data.LastUsedRow());
  rows_ = lastRow >= kFirstPeriodRow ? lastRow - kFirstPeriodRow + 1 : 0;
  cols_ = std::min(data.MaxCol(), data.LastUsedCol());
  texts_.reserve(static_cast<size_t>(rows_ * cols_));
  for (Long r = 0; r < rows_; ++r) {
    for (Long c = 1; c <= cols_; ++c) texts_.push_back(grid.DisplayText(sheet, kFirstPeriodRow + r, c));
  }
}

bool HistorySheetTexts::Unchanged(const WorkbookGrid& grid, Long row, Long col) const {
  if (sheet_ <= 0 || row < kFirstPeriodRow || col < 1) return false;
  const String now = grid.DisplayText(sheet_, row, col);
  if (row >= kFirstPeriodRow + rows_ || col > cols_) return now.empty();
  return now == texts_[static_cast<size_t>((row - kFirstPeriodRow) * cols_ + (col - 1))];
}

String HistorySheetTexts::ShownText(Long row, Long col) const {
  if (row < kFirstPeriodRow || row >= kFirstPeriodRow + rows_ || col < 1 || col > cols_) return String();
  return texts_[static_cast<size_t>((row - kFirstPeriodRow) * cols_ + (col - 1))];
}

Long HistorySheetTexts::FirstChangedRow(const WorkbookGrid& grid, Long lastRow) const {
  const GridSheet& data = grid.SheetData(sheet_);
  const Long cols = std::max(cols_, std::min(data.MaxCol(), data.LastUsedCol()));
  for (Long r = kFirstPeriodRow; r <= lastRow; ++r) {
    for (Long c = 1; c <= cols; ++c) {
      if (!Unchanged(grid, r, c)) return r;
    }
  }
  return lastRow + 1;
}

bool IsHistoryInputColumn(Report16Column c, Integer layerPricingMethod, bool retail) {
  switch (c) {
    case ColCurrentYearCost:
    case ColCurYrDeflatorIndex:
      return true;
    case ColCurYrInflatorIndex:
      return LayerPricingOf(layerPricingMethod).layerIndexEntered;
    case ColCumInflatorIndex:
      return LayerPricingOf(layerPricingMethod).customPrices;
    case ColLifoCostComp:
    case ColFifoCostComp:
      return retail;
    default:
      return false;
  }
}

void NoteStoredInflatorIndexes(HistoryEditRun& run) {
  run.storedInflatorIndex.clear();
  run.storedLayer.clear();
  for (Integer p = run.base; p <= g.PeriodsClosed; ++p) {
    run.storedInflatorIndex.push_back(g.InflatorIndex(p));
    run.storedLayer.emplace_back(g.ChangeAtBase(p), g.LayerChangeAtCost(p));
  }
}

void RebuildLayerCostRatios(Integer base) {
  const Integer last = g.PeriodsClosed < 0 ? Integer{0} : g.PeriodsClosed;
  g.LayerCostRatio.ReDim(0, last);
  for (Integer v = last; v >= base && v >= 0; --v) {
    if (g.RemainingLayerAtBase(v) > 0) g.LayerCostRatio(v) = g.RemainingLayerAtCost(v) / g.RemainingLayerAtBase(v);
  }
}

HistoryCalculateResult CalculateHistorySheet(WorkbookGrid& grid) { return CalculateHistorySheet(grid, Report16ColumnMap); }

HistoryCalculateResult CalculateHistorySheet(WorkbookGrid& grid, const Report16Map& map, const PoolSheetRules& rules,
                                             const String& report, const HistorySheetTexts* settled,
                                             const std::function<void(WorkbookGrid&)>& finishSheet,
                                             const HistorySheetTexts* stored) {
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
    Long firstRecalculatedRow = kFirstPeriodRow;
    if (run.base < 1 || run.lastRow < kFirstPeriodRow) {
      RaiseError(kErrSubscript, "the pool has no period up to the last closed one");
    }
    step = "loading the stored history";
    const FileResult loaded = GetLapse();
    if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
    RebuildLayerCostRatios(run.base);
    NoteStoredInflatorIndexes(run);

    GridHistoryEditSheet sheet(grid, map);
    const HistorySheetTexts* settledHere =
        settled != nullptr && settled->Sheet() == result.sheet ? settled : nullptr;
    TakeWMarkedValuesRetypedAsShown(sheet, run, settledHere);
    // Before anything is changed: a refused sheet stays as it was typed.
    step = "reading the typed indexes";
    const std::vector<TypedIndexCell> typedIndexes = TypedIndexCells(sheet, run, settledHere, grid);
    CheckTypedIndexes(sheet, run, typedIndexes);
    std::vector<TypedIndexCell> baseRowPrices = typedIndexes;
    for (const TypedIndexCell& cell : BaseRowMarkedPrices(sheet, run, settledHere, grid)) baseRowPrices.push_back(cell);
    step = "checking the rows' indexes";
    CheckRowsHaveIndexOrBase(sheet, run, settledHere);
    result.indexReadings = IndexReadings(sheet, typedIndexes, false);
    result.complementReadings = IndexReadings(sheet, typedIndexes, true);
    step = "checking the cleared indexes";
    const std::vector<ClearedLayerIndex> clearedIndexes = ClearedLayerIndexes(sheet, run, settledHere);
    for (const String& line : ClearedLayerIndexLines(sheet, clearedIndexes)) result.indexReadings.push_back(line);
    const std::vector<ClearedDeflatorIndex> clearedDeflators = ClearedDeflatorIndexes(sheet, run, settledHere);
    const std::vector<StandInComplement> standIns = StandInComplements(sheet, run, settledHere);
    const std::vector<Long> clearedCosts = ClearedCosts(sheet, run, settledHere);
    const std::vector<ShownDeflatorIndex> shownIndexes = ShownDeflatorIndexes(sheet, run, settledHere);
    for (const String& line : StandInComplementLines(sheet, run, settledHere, standIns)) {
      result.complementReadings.push_back(line);
    }
    std::vector<std::pair<Double, Double>> storedLifo;  // LIFO inventory, inventory at base
    for (Integer p = run.base; p <= g.PeriodsClosed; ++p) storedLifo.emplace_back(g.LifoInventory(p), g.InventoryAtBase(p));
    const std::vector<Long> storedLiquidations = StoredLiquidationRows(sheet, run, settledHere);
    // What nobody changed stays as stored: the rows above the first row changed are not
    // recalculated, and the inputs of the rows below it that show what they showed are
    // taken as stored.
    const HistorySheetTexts* storedHere =
        stored != nullptr && stored->Sheet() == result.sheet && PoolHasHistory(g.PeriodsClosed) ? stored : nullptr;
    firstRecalculatedRow = FirstRecalculatedRow(sheet, run, storedHere);
    run.firstRecalculatedRow = firstRecalculatedRow;
    PeriodRowsSnapshot asTyped(grid, kFirstPeriodRow, run.lastRow);
    std::vector<TypedFigure> typed;
    if (settledHere != nullptr) typed = TypedComputedFigures(sheet, run, *settledHere, grid);
    // Completes the typed sheet and recalculates the history from it into the arrays.
    const auto completeAndRecalculate = [&] {
      if (settledHere != nullptr) ClearDerivedCells(sheet, run, *settledHere);
      if (storedHere != nullptr) TakeStoredInputs(sheet, run, *storedHere);
      // A cleared layer price index the row does not give keeps its stored figure.
      for (const ClearedLayerIndex& k : clearedIndexes) {
        if (k.stored > 0) sheet.SetNumber(k.row, k.column, k.stored);
      }
      // A period stored as liquidated by the index -2 stays liquidated.
      for (const Long r : storedLiquidations) sheet.SetNumber(r, ColCurYrDeflatorIndex, kLiquidatingIndex);
      TakeTypedEntries(sheet, run, typedIndexes);
      TakeTypedCustomPrices(sheet, run, typedIndexes);
      for (const StandInComplement& k : standIns) sheet.SetNumber(k.row, k.column, StandInTaken(sheet, run, settledHere, k));
      step = "checking the base period's index";
      WorkOutBaseRowInventoryBelowZero(sheet);
      CheckBasePeriodIndex(sheet, run);
      DeriveBaseRowLayer(sheet, run);
      step = "completing the sheet";
      FillMissingHistoryCells(sheet, run);
      step = "recalculating the history";
      CopyGridToHistory(sheet, run);
    };
    // The stored history again, as the command found it.
    const auto reloadStoredHistory = [&] {
      const FileResult reloaded = GetLapse();
      if (!reloaded.ok) RaiseError(kErrPathFileAccess, reloaded.message);
      RebuildLayerCostRatios(run.base);
    };
    completeAndRecalculate();
    // No period's layers go without the user's word. The question is asked over the sheet
    // as typed; Yes calculates it again.
    if (const std::vector<String> liquidations = NewLiquidations(sheet, run, storedLifo); !liquidations.empty()) {
      LogTrace(" " + report + " Calculate: pool " + CStr(result.pool) + " liquidated by the entries in " +
               CStr(static_cast<long>(liquidations.size())) + " period(s); the user is asked");
      step = "putting the sheet back as typed";
      asTyped.Restore();
      reloadStoredHistory();
      if (!ConfirmLiquidations(result.pool, liquidations)) {
        LogTrace(" " + report + " Calculate: the liquidation was declined; nothing calculated");
        result.outcome = HistoryCalculateOutcome::Declined;
        return result;
      }
      run = NewHistoryEditRun(g.CurrentPool);
      run.firstRecalculatedRow = firstRecalculatedRow;
      NoteStoredInflatorIndexes(run);
      completeAndRecalculate();
    }
    step = "writing the results into the sheet";
    WriteBackHistory(sheet, run);
    step = "checking the figures worked out";
    if (const String refused = FirstWorkedOutFigureRefused(sheet, run, asTyped, typedIndexes, typed);
        !refused.empty()) {
      // Nothing of it stays: the sheet as typed, the history as stored.
      asTyped.Restore();
      reloadStoredHistory();
      RaiseError(kErrInvalidProperty, refused);
    }
    for (const String& line : ClearedDeflatorIndexLines(sheet, clearedDeflators)) result.indexReadings.push_back(line);
    result.filledFigures = ClearedCostLines(sheet, clearedCosts);
    for (const String& line : DeflatorIndexesWorkedOutAnewLines(sheet, shownIndexes)) result.filledFigures.push_back(line);
    for (const String& line : BaseRowLayerIndexLines(sheet, run, baseRowPrices)) result.indexReadings.push_back(line);
    result.replacedFigures = ReplacedFigures(sheet, typed);
    step = "formatting the sheet";
    result.balanceMessage = FormatCalculatedSheet(grid, map, rules);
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
  if (finishSheet) {
    try {
      finishSheet(grid);
    } catch (const BasicError& e) {
      LogTrace(" " + report + " Calculate, last step: " + e.Description());
    }
  }
  if (!result.indexReadings.empty() || !result.complementReadings.empty() || !result.filledFigures.empty()) {
    const String text =
        TypedIndexesTakenText(result.pool, result.indexReadings, result.complementReadings, result.filledFigures);
    LogTrace(" " + report + " Calculate: " + text);
    MsgBox(text, vbOKOnly + vbInformation,
           TypedIndexesTakenTitle(result.indexReadings, result.complementReadings, result.filledFigures));
  }
  if (!result.replacedFigures.empty()) {
    const String text = ReplacedFiguresText(result.pool, result.replacedFigures);
    LogTrace(" " + report + " Calculate: " + text);
    MsgBox(text, vbOKOnly + vbInformation, kTypedFiguresReplacedTitle);
  }
  return result;
}

}  // namespace tw
