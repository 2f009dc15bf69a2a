// The columns of the Report 16 sheets: the 23 logical columns, the grid column each one
// takes in the variant shown (Report16ColumnMap), the three heading rows, the column
// widths and the number formats.
//
// Which logical columns are shown depends on three switches: the valuation basis (retail
// or cost), the With-UNICAP variant, and whether the layer pricing method is 5 (the
// current-year inflator index is shown only then). Shown columns always stand side by
// side from grid column 1 without gaps. Columns 1 to 6 are the same in every variant and
// are addressed by their numbers; every other column is addressed through the map.
#pragma once
#include <array>

#include "core/helpers/number_helpers.h"
#include "platform/basic/barray.h"
#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

enum Report16Column : Integer {
  ColPeriod = 1,              // the period label
  ColCurrentYearCost = 2,     // FIFO inventory at current-year cost (retail: at retail)
  ColCurYrDeflatorIndex = 3,  // current-year deflator index
  ColCumDeflatorIndex = 4,    // cumulative deflator index
  ColInventoryAtBase = 5,     // inventory at base-year prices
  ColChangeAtBase = 6,        // increase (decrease) at base prices
  ColCurYrInflatorIndex = 7,  // current-year inflator index (layer pricing method 5 only)
  ColCumInflatorIndex = 8,    // cumulative inflator index
  ColLayerChange = 9,         // the period's layer priced (retail: increase at retail)
  ColLifoCostComp = 10,       // LIFO cost complement (retail)
  ColLayerChangeAtCost = 11,  // increase (decrease) at cost (retail)
  ColUnicapRate = 12,         // UNICAP rate (With UNICAP)
  ColUnicapCostsApplied = 13, // UNICAP costs applied to the period's layer (With UNICAP)
  ColLifoInventory = 14,      // LIFO inventory (With UNICAP: plus UNICAP)
  ColCostFifoInventory = 15,  // FIFO inventory at cost (retail)
  ColFifoCostComp = 16,       // FIFO cost complement (retail)
  ColLifoReserve = 17,        // LIFO reserve
  ColLifoExpense = 18,        // LIFO expense
  ColLayerAtBase = 19,        // the period's layer at base still standing
  ColLayerAtRetail = 20,      // the standing layer at retail (retail)
  ColLayerAtCost = 21,        // the standing layer at cost, before UNICAP
  ColUnicapLayer = 22,        // UNICAP costs of the standing layer (With UNICAP)
  ColLayerWithUnicap = 23,    // the standing layer including UNICAP (With UNICAP)
};
inline constexpr Integer kReport16ColumnCount = 23;

// The three switches that choose the columns.
struct Report16Variant {
  bool retail = false;   // RetailOrCost = 1
  bool unicap = false;   // WithUnicap = "T"
  bool method5 = false;  // LayerPricingMethod = 5
};
// The variant of the company and report in the shared state.
Report16Variant CurrentReport16Variant();

// Logical column to grid column (0 = not shown), elements 1 to 23 (element 0 unused).
using Report16Map = BArray<Integer>;
Report16Map BuildReport16ColumnMap(const Report16Variant& variant);
// The number of shown columns: 23 - 5 (cost) - 4 (no UNICAP) - 1 (method below 5).
Integer Report16ShownColumns(const Report16Variant& variant);

// The layout a build gave its sheets, handed to what writes them: the variant, its column
// map (the UNICAP variants' sheets get one more column, the LIFO inventory without UNICAP,
// inserted in front of the UNICAP rate as each sheet is finished), and how many sheets,
// from the first, are laid out in those columns (their headings written; 0 for the note
// sheet of a workbook without a reportable pool).
struct Report16Layout {
  Report16Variant variant;
  Report16Map map{0, kReport16ColumnCount};
  Long sheets = 0;
};

// The map of the Report 16 screen: rebuilt by every build, read by the fill, the totals,
// the combined sheet, the editor and the export until the next build.
extern Report16Map Report16ColumnMap;

// Grid column of a logical column in the current map (0 = not shown).
inline Integer MapCol(Report16Column k) { return Report16ColumnMap.Get(k); }

// The heading rows 4, 5 and 6 of a shown column. `row4Written` is false where row 4 is
// left alone (the current-year cost of the cost variant).
struct Report16Heading {
  bool row4Written = true;
  std::array<String, 3> rows;  // rows 4, 5, 6
};
Report16Heading Report16HeadingOf(Report16Column k, const Report16Variant& variant);
// The headings of the LIFO inventory without UNICAP column that the UNICAP variants insert.
Report16Heading Report16InsertedHeading();
inline constexpr const char* kWithoutUnicapHeading = "W/O UNICAP";

// Column width (1/256 character) and number format ("" for the period column).
Long Report16ColumnWidth(Report16Column k);
String Report16ColumnFormat(Report16Column k);
inline constexpr Long kPeriodColumnWidth = 2800;
inline constexpr Long kIndexColumnWidth = 2400;
inline constexpr Long kAmountColumnWidth = 3100;
// An index or ratio: six decimals with a leading zero below 1 (0.990985 beside 1.000000).
inline constexpr const char* kIndexColumnFormat = kSixDecimalsFormat;
inline constexpr const char* kAmountColumnFormat = "#,###,###,##0";

// Whether logical column k holds an index or a ratio (shown in kIndexColumnFormat).
bool IsReport16IndexColumn(Report16Column k);

// A cell of an index or ratio column of the current sheet shows its figure as every index is
// shown (IndexFigureFormat): in six decimals, or, a figure above 0 too small for them, in its
// significant digits. Only a cell shown in another of these formats than its figure needs is
// written; a cell of another format (text, "N/A") keeps it.
void ShowIndexFigureDigits(WorkbookGrid& book, Long row, Long col);
// The same for every index or ratio cell of rows first..last of the current sheet, columns
// placed by `map`.
void ShowIndexFigureDigits(WorkbookGrid& book, const Report16Map& map, Long first, Long last);

}  // namespace tw
