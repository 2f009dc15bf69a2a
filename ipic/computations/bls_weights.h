// Reading the BLS relative-importance weights of a run's category rows from the weights
// file (blswts.cpi or blswts.ppi) that the driver has opened under g.FileNumber.
//
// The weight column is the wanted weight year's (BlsWeightsYear); when the header has no
// such column the first column (wanted year before it) or the last column (at or after
// it) is used and its year goes to SubstituteBlsWeightsYear. A data line's code (its first
// CodeWidth characters) is matched to the first row in use (RowInPool(0, row) not 0) with that code;
// a later line with the same code overwrites the weight. A blank weight with a next column
// takes the next column's weight and sets CategoryIndexFlags(5, row) = 1. Old CPI series
// runs stop at the "NEW CPI" line; a new CPI series run with year labels reads the header
// of the new section and then reads the file again from its first line. PPI runs skip the
// lines of groups absent from the sheet (and lines whose first two characters are no group
// 0..15), take over the weights of recoded categories, and mark a row in use still without
// weight in CategoryIndexFlags(2, row): 1 its line was found, 2 no line carried its code.
//
// Runs under the IPIC trap: a runtime error ends the reading with ErrorFlag 1 and a
// recorded IpicRunError; the weights read so far stay.
#pragma once
#include "core/state/report_options_state.h"
#include "platform/basic/barray.h"
#include "platform/basic/types.h"

namespace tw {

// Arguments as the driver hands them; the run state (RowInPool, PpiGroupPresent, the
// recoded tables, CategoryIndexFlags, CodeWidth, NewCpiSeries, FileNumber) is read and
// written in g.
void ReadBlsWeights(IpicSettings& settings, Integer currentYearSlot, Integer& cpiInUse, Integer& ppiInUse,
                    Integer& ppiCodesFound, Integer firstCategoryRow, Integer lastCategoryRow,
                    BArray<Single>& categoryWeight, const BArray<String>& categoryCode);

// A two-digit weight-label year widened to four digits: below 40 in the 2000s, 40 to 99
// (and any other value below 1940) in the 1900s.
Integer WidenWeightLabelYear(Integer year);

}  // namespace tw
