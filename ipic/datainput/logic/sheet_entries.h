// What the data input sheet keeps of an entry typed or pasted into it: the sheet's readers
// (a line's code by its text, ReadDollarCell, ReadSheetLinePoolCell, the period's reader)
// read each cell by their own rules, so the grid keeps nothing its own reading made of an
// entry that those rules would read otherwise.
#pragma once

#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

// An entry of the data input sheet: a number written plainly ("47600", "47,600", "-12.5",
// "0.6": digits, thousands commas, a point, a leading minus, no leading zero) is kept as
// that number, which every reader of the sheet reads from it alike; anything else is kept
// as it was typed ("0110" a code, "5%", "$47,600", "47600x", "12-2015", "1e3", "12/31/2016"),
// for the cell's reader to take or refuse. An empty entry clears the cell.
GridEntryVerdict JudgeDataSheetEntry(const String& entry);

// Declares that rule on every column of the sheet's grid (every sheet of the book).
void DeclareDataSheetRules(WorkbookGrid& grid, const void* owner);

}  // namespace tw
