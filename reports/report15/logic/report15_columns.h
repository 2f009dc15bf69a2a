// Report 15, the LIFO reserve by layer schedule: the pool history workbook of Report 16
// configured as Report 15, with five columns of its own to the right of the history
// columns on every pool sheet. For each layer (period row) they show its value at the
// prices of the chosen period, the gap between the chosen period's cumulative deflator
// index and the layer's cumulative inflator index, the LIFO reserve the layer carries,
// and the FIFO balance below which the layer would start to be eroded.
//
// With IDX the cumulative deflator index of the last period row L, LB(r) the layer at base
// of row r and INF(r) its cumulative inflator index:
//   ColFifoLayer           LB(r) x IDX                         rows 7 .. R (R the totals row)
//   ColLayerInflationDiff  IDX - INF(r), blank when LB(r) = 0  rows 7 .. L
//   ColReserveForLayer     LB(r) x (IDX - INF(r)), blank ...   rows 7 .. R
//   ColCumInvAtBase        LB(7) + ... + LB(r) (hidden)        rows 7 .. L
//   ColFifoToErodeLayer    ColCumInvAtBase(r) x IDX, blank ... rows 7 .. L
// In the totals row ColFifoLayer and ColReserveForLayer show the exact sums of the layers'
// figures, rounded once by their cells (core/helpers/report_totals.h); where the rounded
// layer figures do not add to them, a line under the table says so. A sheet without period
// rows takes LB as the sum of the layers at base and INF as the ratio of the totals row.
// Qt-free.
#pragma once
#include <array>

#include "platform/basic/types.h"
#include "reports/report16/logic/pool_history_config.h"
#include "reports/report16/logic/report16_columns.h"

namespace tw {

class WorkbookGrid;

enum Report15ExtraColumn : Integer {
  ColFifoLayer = 0,
  ColLayerInflationDiff = 1,
  ColReserveForLayer = 2,
  ColCumInvAtBase = 3,  // hidden: it serves ColFifoToErodeLayer
  ColFifoToErodeLayer = 4,
};
inline constexpr Integer kReport15ExtraColumnCount = 5;

// Headings of an added column: rows 3 to 6 (row 3 "" where it is not written).
struct Report15ExtraHeading {
  std::array<String, 4> rows;  // rows 3, 4, 5, 6
};
Report15ExtraHeading Report15ExtraHeadingOf(Report15ExtraColumn k);
String Report15ExtraFormat(Report15ExtraColumn k);
// The column's width: that of an index or an amount column, and at least what the longest
// line of its heading takes (in the grid's 1/256 of a character, with room for the bold
// heading font and a margin), so that the heading shows whole on the screen and the page.
Long Report15ExtraWidth(Report15ExtraColumn k);

// The grid column of the first added column (ColFifoLayer) in a variant: right after the
// history columns; in the UNICAP variant one further right, as the inventory before UNICAP
// column is inserted among the history columns after the five are added.
Long Report15FirstExtraColumn(const Report16Variant& variant);

// The Report 15 headings of the history columns (rows 4, 5, 6).
Report16Heading Report15HeadingOf(Report16Column k, const Report16Variant& variant);

// The steps after a pool sheet's totals: the five columns with their headings, values,
// formats, shading (screen view only) and borders; in the UNICAP variant the inventory
// before UNICAP column; ColCumInvAtBase hidden. Used as the build's finishSheet.
void AddLayerReserveColumns(WorkbookGrid& book, const PoolSheetDone& sheet);

// Writes the values of the five columns on the current sheet again from the sheet as it
// stands (after the history editor's Calculate): the pool from the sheet's name, its
// totals row T = PeriodsClosed - base + 8 and last period row T - 1.
void RecomputeLayerReserveColumns(WorkbookGrid& book);

// Report 15's configuration of the shared build, and its sheet rules (every sheet a pool
// sheet, the LIFO inventory without UNICAP, the balance message without the pool).
PoolHistoryBuildConfig Report15BuildConfig();
PoolSheetRules Report15SheetRules();

inline constexpr const char* kReport15Title = "LIFO Reserve by Layer Schedule     REPORT 15";
inline constexpr const char* kReport15TitleUnicap = "LIFO HISTORY WITH UNICAP COSTS     REPORT 15 ";
inline constexpr const char* kReport15UnicapEditRefusal =
    "Cannot edit historical data in Report 15 with UNICAP. Go to Report 15 without UNICAP to edit historical "
    "LIFO data.";

}  // namespace tw
