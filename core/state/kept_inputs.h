// The inputs files unclosures found current, one for each unclosed period not yet closed
// again, the earliest unclose's first: each is the inputs of the period after the one its
// unclose unclosed, current again once that period is closed again ("" where the unclose
// found none). Part of the shared state: the company's setup file keeps them, one line
// each, and ResetSharedState clears them.
#pragma once
#include <vector>

#include "platform/basic/types.h"

namespace tw {

std::vector<String>& KeptInputsFiles();

// The file the next close makes current again: the latest unclose's, "" when none waits.
String KeptNextInputsFile();

// An unclose keeps `file` (may be ""); a close takes the latest kept file back (returns it
// and forgets it; "" when none waits).
void KeepInputsFile(const String& file);
String TakeKeptInputsFile();

}  // namespace tw
