// The merge of consecutive rows of one PPI category in the calculation input: rows of one
// code (and, on sheets with three columns per row, one column-2 text) that follow each
// other become one row with their dollars summed. The sheet in the grid is not changed.
#pragma once
#include <functional>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;
struct DroppedPpiRow;

// Where the data rows of a PPI sheet lie and whether two consecutive rows share a code.
struct DuplicateRowScan {
  bool ppiSheet = false;        // row 8 begins with "0" or "1"; false: no merge at all
  Single lastDataRow = 0;       // last row whose column-1 text reads as a number above 0
  Integer firstDataRow = 8;     // the row after the first "NUMBER" heading; 8 when below 5
  Integer duplicateCodeRows = 0;
};
DuplicateRowScan DetectDuplicateCodeRows(const WorkbookGrid& grid);

// Rebuilds g.InputSheet from the heading rows of the grid and one row per merged group,
// with one empty row at the end; runs only when scan.duplicateCodeRows is 1 and the sheet
// has 2 or 3 columns per row (sheetColumnCount). A code beginning 2 to 9 takes a leading
// "0" when `listed` knows that form; otherwise the row is dropped and recorded in
// `dropped`. g.MergedSheetRows then names the sheet rows of each rebuilt row, each with its
// own dollars (empty when nothing was rebuilt). True when the calculation input was rebuilt.
bool MergeDuplicateCategoryRows(const WorkbookGrid& grid, const DuplicateRowScan& scan, Integer sheetColumnCount,
                                const std::function<bool(const String&)>& listed,
                                std::vector<DroppedPpiRow>& dropped);

}  // namespace tw
