// "Alt. Display" of the Report 16 screen: switches every pool sheet between two displays
// of its cumulative inflator index, LIFO cost complement (retail) and UNICAP rate (With
// UNICAP) columns, and marks the headings of the alternate display with "~".
//
//   normal display: each ratio as the period's own amounts give it (the layer over the
//                   change at base, the layer at cost over the layer, ...);
//   alternate:      the value stored in the history (InflatorIndex, LifoCostComplement,
//                   the pool's UNICAP rate of the period).
//
// Going back to the normal display recomputes the decrement rows from the sheet's own
// cells; other rows keep their value. Every change is made on the pool sheet it belongs
// to; the "Combined" sheet and sheets waiting for new history are never written.
#pragma once

#include "platform/basic/types.h"
#include "reports/report16/logic/report16_columns.h"

namespace tw {

class WorkbookGrid;

inline constexpr const char* kAltDisplayFailedTitle = "ALT. DISPLAY";

// Toggles the display (AltDisplay 0 -> 1 -> 0) on every pool sheet that does not wait for
// new history, then makes the starting sheet current again. CurrentPool and the history
// arrays are left holding the last pool processed. On a failure a message is shown,
// AltDisplay keeps its value and false is returned.
bool ToggleAltDisplay(WorkbookGrid& grid, const Report16Map& map);
bool ToggleAltDisplay(WorkbookGrid& grid);

// A pool sheet built afresh shows the normal display: while the other pool sheets show the
// alternate one (AltDisplay 1), this switches sheet `sheet` to it too (nothing else
// changes; AltDisplay keeps its value). Raises the failure of a step. CurrentPool and the
// history arrays are left holding the sheet's pool.
void ShowAltDisplayOnRebuiltSheet(WorkbookGrid& grid, Long sheet, const Report16Map& map);
void ShowAltDisplayOnRebuiltSheet(WorkbookGrid& grid, Long sheet);

// The period of a row of a pool sheet: k (1 to 100) when the row's column-1 text equals
// period label k exactly (the first match), else 0. An empty text matches no period.
Integer PeriodOfRowLabel(const String& label);

}  // namespace tw
