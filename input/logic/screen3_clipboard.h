// Screen 3's clipboard without its window: what Copy puts on the clipboard, where each
// value of a pasted block lands, and the check of the whole block before any cell changes.
//
// The sheet hides rows and columns the user does not see (the provision rows, and in the
// retail method the last-year columns): a copy takes only the cells shown, and a paste
// lands its values on shown cells only, so what is copied and pasted is what the user saw.
#pragma once

#include <optional>
#include <vector>

#include "input/logic/screen3_calc.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

// The values of a clipboard text: rows at line ends (CR LF, LF or CR), columns at tabs;
// the empty lines at its end are left out.
using ClipboardBlock = std::vector<std::vector<String>>;
ClipboardBlock ReadClipboardBlock(const String& text);

// What Edit > Copy takes: the shown cells of the selected block as they are shown
// (columns at tabs, each row ended by CR LF); hidden rows and columns are left out. Several
// selected blocks are not copied (`taken` false): a copy takes one block.
struct Screen3Copy {
  bool taken = false;
  String text;
};
Screen3Copy Screen3CopyOfSelection(const WorkbookGrid& grid);
inline constexpr const char* kScreen3CopyTitle = "Copy";
inline constexpr const char* kScreen3CopyOneBlock =
    "Copy takes one block of cells. Select one block (click its first cell, then Shift+click its last) and copy "
    "again.";

enum class Screen3PasteMode {
  // Edit > Paste: the pasted rows go to the pool rows from the active cell down, one value
  // per pool (the provision row below each pool takes none).
  kSpreadOverPools,
  // Paste from this Screen: the pasted rows go to the shown rows from the active cell
  // down, as they were copied.
  kAsCopied,
};

// Where each value of `block` lands from the cell (anchorRow, anchorCol): the pasted
// columns go to the shown columns from the anchor's on; the rows as `mode` says, on shown
// rows only. Spreading over the pools, a value that comes before the first pool row at
// or below the anchor lands on the row it reaches (a heading or provision row, which
// takes no entry), and one after the last pool below the pools. A blank value changes
// nothing and is left out.
std::vector<GridEntry> Screen3PasteLanding(const WorkbookGrid& grid, const Screen3Layout& layout, Long anchorRow,
                                           Long anchorCol, const ClipboardBlock& block, Screen3PasteMode mode);

// The paste of `entries` read as typed entries are read in their cells (ReadScreen3Entry;
// Screen3PasteProblem for a cell that takes none), one reading per entry; none when any
// value is refused, after one message that names every cell and value refused. With the
// screen's `grid`, a value is also judged for the FIFO cost complement it makes its row work
// out from the cost FIFO (HeldCostFifoProblem), as its column's rule judges a typed one.
std::optional<std::vector<Screen3EntryReading>> ReadScreen3Paste(const Screen3Layout& layout,
                                                                 const std::vector<GridEntry>& entries,
                                                                 const WorkbookGrid* grid = nullptr);
// Whether the paste of `entries` is taken (ReadScreen3Paste).
bool Screen3PasteTaken(const Screen3Layout& layout, const std::vector<GridEntry>& entries);

// A paste at the active cell: lands the clipboard's values (Screen3PasteLanding), reads
// the whole block (ReadScreen3Paste) and writes the number each value was read as, or, when
// any value is refused, writes nothing. Returns the number of cells written.
long PasteOnScreen3(WorkbookGrid& grid, const Screen3Session& session, const String& clipboardText,
                    Screen3PasteMode mode);

// Edit > Paste: PasteOnScreen3 spreading over the pools.
long PasteSpreadOverPools(WorkbookGrid& grid, const Screen3Session& session, const String& clipboardText);

}  // namespace tw
