// The fill of Screen 3's grid that the LIFO inputs reader runs after a read while
// DataModified is -1: one row per named pool with last period's figures beside the inputs
// just read, each pool's LIFO expense and inventory for the next period, a hidden row
// below each pool and a totals row. Screen 3 installs it (SetScreen3FillHook) for its
// grid; its own load does not rely on these cells.
#pragma once

#include "core/files/lifo_inputs.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

// The current index pool p's cell shows: the one read, but for a pool without FIFO the
// index its line writes, as it was typed and saved (the reader takes 1 for such a pool, and
// so does the calculation; an index of 0 or none is 1).
Double IndexShown(Integer p, const IndexesAsWritten& asWritten);

// Writes the rows from row 7 (see above) and sets DataModified to 0. A failure sets
// ErrorFlag to 1 and leaves the sheet unlocked, DataModified at -1 and the rows written.
// `asWritten` holds each pool's current index as the file writes it (IndexShown).
void FillScreen3FromInputs(WorkbookGrid& grid, const IndexesAsWritten& asWritten = {});

}  // namespace tw
