// The general category of a category row: which of the CPI's 11 (old series), 12 (new
// series) or 8 major groups (after automatic pooling), or which two-digit PPI commodity
// group (1..15), a row of the loaded category list belongs to.
//
// The answer is left in `generalCategory` only when a rule covers the row; otherwise the
// caller's value comes back unchanged (a loop that keeps one variable gives such a row the
// category of the row before it). No trap of its own: a row outside CategoryCode's or
// CategoryName's bounds raises error 9 in the caller.
#pragma once
#include "platform/basic/barray.h"
#include "platform/basic/types.h"

namespace tw {

// cpiInUse: 0 none, 1 a CPI run, 2 CPI classified into the 8 major groups.
// ppiInUse: not 0 for a PPI run (consulted only when cpiInUse is 0).
// Reads g.NewCpiSeries and, for the heading walk, g.CategoryName (rows 101 upward).
void GeneralCategoryOfRow(Integer cpiInUse, Integer ppiInUse, Integer row, Integer& generalCategory,
                          const BArray<String>& categoryCode);

}  // namespace tw
