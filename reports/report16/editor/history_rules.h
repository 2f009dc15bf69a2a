// Completing a typed or pasted pool history on its Report 16 sheet: every cell that the
// identities of a LIFO history derive from the cells around it is filled in (cumulative
// index = cost / inventory at base, inventory at base = prior inventory at base + change,
// layer = LIFO inventory - prior LIFO inventory, ...) and typed conventions are normalised
// (an index typed as a percentage, a negative index, the "W" marker that stores a typed
// inflator index or cost complement directly into the history).
//
// The rules form two ordered tables. The row rules R1 to R40 run for each period row from
// row 7 down, strictly in table order; each reads the cells as they stand, so it sees what
// earlier rules wrote in its row and in the rows above. The base-row rules B1 to B11 then
// run on row 7 alone, twice over. A rule whose conditions do not all hold does nothing;
// every division is guarded by its rule's own conditions.
// Each rule's function carries its number, which fixes its place in the order, and what
// it does (R14ChangeAtBaseFromInventories, B4CumIndexFromCurYr).
//
// Besides the sheet, the rules change a few entries of the pool's history arrays (typed
// inflator indexes under DualCustom, "W" values), LayerCostRatio, PeriodOverride (the
// period of the row being completed) and collect the typed inflator indexes of the rows
// after the base row for the recalculation.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/helpers/inputs_fields.h"
#include "core/state/program_state.h"
#include "platform/basic/barray.h"
#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/history_edit_sheet.h"

namespace tw {

// One run of the history editor on one pool sheet.
struct HistoryEditRun {
  Integer pool = 0;
  Integer base = 0;                       // the pool's base period (row 7)
  Long lastRow = 0;                       // PeriodsClosed - base + 7
  Report16Column layer = ColLayerChange;  // L: the layer column (retail: at cost)
  bool retail = false;
  Integer method = SingleIndex;           // LayerPricingMethod
  // The typed inflator indexes of the rows after row 7 (0 where none), 1..PeriodsClosed.
  BArray<Double> enteredCumInflator;
  BArray<Double> enteredCurInflator;
  // The first row the recalculation takes from the sheet: the rows above it show the stored
  // history unchanged and keep it as stored (row 7: every row is taken).
  Long firstRecalculatedRow = kFirstPeriodRow;
  // The rows whose LIFO cost complement nobody changed and whose period stores none above 0:
  // the recalculation leaves the period's stored complement as it is (the cell shows the
  // ratio of the layers instead, which no one gave as the period's complement).
  std::vector<Long> storedComplementKept;
  // The inflator index each period from the base period on stores, as the stored history was
  // loaded (a custom layer price nobody typed is priced as a close prices it).
  std::vector<Single> storedInflatorIndex;
  // Each period's layer from the base period on, at base prices and at cost, as the stored
  // history was loaded (a layer priced otherwise is valued at its new unit cost later on).
  std::vector<std::pair<Double, Double>> storedLayer;
  // The rules that applied, in order ("R14@7": rule R14 on row 7; "B5@7/1": B5 in the
  // first base-row pass).
  std::vector<std::string> applied;

  Integer PeriodOfRow(Long row) const { return static_cast<Integer>(base + row - kFirstPeriodRow); }
};

// A run for pool `pool` from the shared state (base period, PeriodsClosed, valuation
// basis, layer pricing method); the two inflator arrays are created all 0.
HistoryEditRun NewHistoryEditRun(Integer pool);

// The state a row rule sees: the sheet, the run, the row and its period, and which rules
// of this row have applied so far (for the rules that run only "otherwise").
class HistoryRuleRow {
 public:
  HistoryRuleRow(HistoryEditSheet& sheet, HistoryEditRun& run, Long row);

  HistoryEditSheet& sheet;
  HistoryEditRun& run;
  const Long r;
  const Integer p;

  // Readings of the row (n, t) and of the row above (nu, tu).
  double n(Report16Column c) const { return sheet.Number(r, c); }
  double nu(Report16Column c) const { return sheet.Number(r - 1, c); }
  String t(Report16Column c) const { return sheet.Text(r, c); }
  bool blank(Report16Column c) const { return sheet.Blank(r, c); }
  bool filled(Report16Column c) const { return sheet.Filled(r, c); }
  bool filledAbove(Report16Column c) const { return sheet.Filled(r - 1, c); }
  bool empty(Report16Column c) const { return sheet.Empty(r, c); }
  void put(Report16Column c, double v) { sheet.SetNumber(r, c, v); }
  bool first() const { return r == kFirstPeriodRow; }
  bool last() const { return r == run.lastRow; }

  bool Applied(int rule) const { return applied_[static_cast<size_t>(rule)]; }
  void MarkApplied(int rule) { applied_[static_cast<size_t>(rule)] = true; }

  // Snapshots taken where a block of rules starts: the cumulative deflator index 0 before
  // R16 (R16 to R19 run when it held, R20 and R21 when it did not), and the cost FIFO
  // gate of R36 to R39.
  bool cumDeflatorWasZero = false;
  bool costFifoBlock = false;

 private:
  std::array<bool, 41> applied_{};
};

using HistoryRowRuleFn = bool (*)(HistoryRuleRow& row);  // true when the rule applied

struct HistoryRowRule {
  int number;      // 1..40 for R1..R40
  const char* id;  // "R1" ...
  HistoryRowRuleFn apply;
};
struct HistoryBaseRule {
  int number;      // 1..11 for B1..B11
  const char* id;  // "B1" ...
  HistoryRowRuleFn apply;
};

// The row rules R1..R40 and the base-row rules B1..B11, in the order they run.
const std::vector<HistoryRowRule>& HistoryRowRules();
const std::vector<HistoryBaseRule>& HistoryBaseRules();

// The rules on one row (the row pass for row `row`), limited to the ids in `only` when it
// is not empty. Sets PeriodOverride to the row's period first.
void ApplyHistoryRowRules(HistoryEditSheet& sheet, HistoryEditRun& run, Long row,
                          const std::set<std::string>& only = {});
// One base-row pass on row 7 (`pass` 1 or 2 names it in the run's trace).
void ApplyHistoryBaseRules(HistoryEditSheet& sheet, HistoryEditRun& run, int pass,
                           const std::set<std::string>& only = {});

// FillMissingHistoryCells: the row pass for rows 7 to the last data row, then the base-row
// pass twice.
void FillMissingHistoryCells(HistoryEditSheet& sheet, HistoryEditRun& run, const std::set<std::string>& only = {});

// The "W" marker: the text, upper-cased, contains "W".
bool HasWMarker(const String& text);
// The entry of a cell without its "W" marker ("1.100527W" is "1.100527"; "W" alone stays).
String WithoutWMarker(const String& text);
// The number a cell marked "W" holds, as an entry is read (0 for none).
double WMarkedValue(const String& text);

// The field of a pool's inputs that a column of the sheet takes, where it takes one: the
// FIFO inventory (current-year cost), the current index (the current-year deflator index),
// the layer pricing current index (the current-year inflator index where the company's
// method has it typed) and, in the retail method, the LIFO and FIFO cost complements and
// the cost FIFO. Such a column takes an entry by the field's one rule.
std::optional<InputsField> HistoryInputsField(Report16Column c, Integer layerPricingMethod, bool retail);

// The number a taken entry of column `c` stands for on the sheet and in the calculation:
// a pool input field the number its rule read (an index as the engine takes it, a negative
// one + 2, the liquidating current-year index -2 as typed); another index column the index
// it counts as; a value marked "W" to be stored as typed its number; else the number.
double HistoryEntryValue(Report16Column c, const String& entry, Integer layerPricingMethod, bool retail);

// The value of an index cell (IsTypedIndexColumn) as the typed conventions of R1 to R4 read
// it, the one reading of an entered index (IndexOfEntry): a negative number the number + 2
// (-0.03 as 1.97), a percentage ("5%") 1 plus that fraction, a value marked "W" the value,
// else the number.
double TypedIndexValue(const HistoryEditSheet& sheet, Long row, Report16Column c);

// Whether a column is one of the index columns a user types an index into: the current-year
// and cumulative deflator and inflator indexes. Each reads an entry one way (IndexOfEntry).
bool IsTypedIndexColumn(Report16Column c);

// Whether the "W" marker in the text of a cell of column `c` stores the typed value as it is
// (rules R8 and R9): a cumulative inflator index under custom layer prices, a LIFO cost
// complement in the retail method.
bool WMarkStoredAsTyped(Report16Column c, const String& text, Integer layerPricingMethod, bool retail);

// Why `entry`, typed into an index cell at `place` (IsTypedIndexColumn: the current-year
// or cumulative deflator or inflator index), cannot be taken, or "" when it can. It is read
// as Screen 3 reads an entered index: a number or a percentage ("5%" for 1.05, "-2.5%" for
// 0.975), a negative number counting as the number + 2; what it comes to lies above 0 and
// at most kLargestIndex (a cumulative index: above 0), except the current-year deflator
// index -2, which liquidates the pool. An index that comes to 0 is no index and is
// refused. The "W" marker stores a cumulative inflator index only under custom layer
// prices (the caller takes that one, WMarkStoredAsTyped); in an index cell otherwise it
// is refused, under another layer pricing method naming the method. The message quotes
// the entry as typed and says what it counts as.
String TypedIndexProblem(Report16Column c, const String& entry, const String& place);
// What a typed index of column `c` (one of the four index columns) takes, as its refusals end.
String TypedIndexRule(Report16Column c);

// How a taken index entry is read, for the screen to say so, or "" when it is taken as
// written: "taken as 1.970000 (a negative index counts as the index + 2)".
String TypedIndexReading(Report16Column c, const String& entry);

// The headings of a report's columns (Report 16's when empty).
using HistoryHeadingFn = std::function<Report16Heading(Report16Column, const Report16Variant&)>;

// The column's heading as the sheet shows it, in one line ("LIFO INVENTORY").
String HistoryColumnHeading(Report16Column c, const HistoryHeadingFn& heading = {});

// The place of a cell of a period row as a message names it: "for pool 4 (HARDWARE),
// period 12/31/2015, CUR. YR. DEFLATOR INDEX".
String HistoryCellPlace(Integer pool, const String& period, Report16Column c, const HistoryHeadingFn& heading = {});

// Why an entry typed into a period row of a pool's history sheet (the current sheet of
// `book`, named by its pool number) cannot be taken, or "" when it can: every column but
// the period takes a number, the FIFO inventory at current-year cost and at cost none
// below 0; the deflator indexes as TypedIndexProblem reads them; the cumulative inflator
// index and the LIFO cost complement also take one marked with "W". The message names the
// pool, the period and the column as the sheet labels them (`heading`: the report's
// headings). Nothing is taken on the "Combined" sheet (kCannotEditCombinedText). The figure a
// cell shows, retyped as it shows it, is taken whatever it is: it changes nothing (Calculate
// keeps the figure behind it), so a stored figure its field would refuse when typed (an index
// too small to keep) never stands in the way of retyping a row as shown.
String HistoryEntryProblem(const WorkbookGrid& book, Long row, Long col, const String& entry,
                           const HistoryHeadingFn& heading = {});

// What an entry typed or pasted into a cell of a pool's history sheet (the current sheet of
// `book`) comes to, the one reading every road keeps: refused as HistoryEntryProblem refuses
// it; a value marked "W" that its column stores as typed kept with its marker; an empty entry
// clearing the cell; the figure the cell shows retyped as shown the figure behind it; any
// other entry the number its column's rule reads (HistoryEntryValue), which the cell keeps.
// The heading rows and the period column take their entries as typed.
GridEntryVerdict JudgeHistoryEntry(const WorkbookGrid& book, Long row, Long col, const String& entry,
                                   const HistoryHeadingFn& heading = {});

// The same for column `column` of a period row at `place`, under the company's layer
// pricing method and valuation basis: a pool input field (HistoryInputsField) by its rule,
// in Screen 3's words; an index column by TypedIndexProblem; any other column a number.
// `rowFifo`, the row's FIFO inventory where it has one: a FIFO cost complement is kept as the
// cost FIFO it gives the row (FifoCostComplementKept).
String HistoryCellProblem(Report16Column column, const String& entry, const String& place, Integer layerPricingMethod,
                          bool retail, std::optional<double> rowFifo = std::nullopt);

// Under custom layer prices: `w` is the price of period p's layer, stored as typed (a value
// marked "W", or one typed without it): the period's inflator index, and what stands of its
// layer at cost at that price.
void StoreCustomPrice(Integer p, double w);

// The FIFO inventory of period row `row` of the current sheet of `book` as its rule reads it,
// none for an empty cell.
std::optional<double> RowFifo(const WorkbookGrid& book, Long row, Integer layerPricingMethod, bool retail);

}  // namespace tw
