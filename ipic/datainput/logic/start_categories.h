// The Start command's steps between the row scan and the run: the merge of consecutive
// rows of one category, the discontinued and recoded PPI categories, and the Report 25
// names with the CPI drug categories. Each is a phase of the command (see start_command.h).
#pragma once
#include <vector>

#include "ipic/datainput/logic/start_command.h"
#include "platform/basic/types.h"

namespace tw {

// The phases through the row scan followed by these steps, and their run: the calculation
// input as the run takes it. While the company can only be looked at the run is refused
// (Stopped, the reason shown) before any phase.
const std::vector<StartPhase>& StartPhasesBeforeRun();
StartOutcome RunStartBeforeRun(DataInputScreen& screen, StartContext& context);

bool StartMergeDuplicateRows(DataInputScreen& screen, StartContext& c);
bool StartDiscontinuedCategories(DataInputScreen& screen, StartContext& c);
bool StartCpiDrugCategories(DataInputScreen& screen, StartContext& c);
// A CPI sheet's category list as the calculation reads its rows (CpiCategoryRowsFault): a
// list with a row it cannot read stops the Start naming the file and the line, before the
// sheet is changed (DamagedCategoryListError); a missing list is left to the calculation.
bool StartCpiCategoryList(DataInputScreen& screen, StartContext& c);

}  // namespace tw
