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

// The whole path the company's setup, as last read, gave for its current inputs file when
// another copy of the company wrote it (StoredInputsNameAsRead): the company reads and writes
// its own file of that name instead, and says so. "" when the setup names no such file; each
// read of the setup sets it, each write of the setup (which names the company's own file)
// and ResetSharedState clear it.
String& CurrentInputsFileOfAnotherCopy();

// Whether the company's setup, as last read or written, was written in the company folder
// open (its first line names that folder): the company was not moved or copied from
// anywhere, so a whole path it names for an inputs file is the file the company chose, and a
// file of that name in the company folder is never read in its place (InputsFileForRead).
// Each read of the setup sets it, each write sets it (a write names the folder open);
// ResetSharedState and a read of no setup clear it.
bool& SetupWrittenInCompanyFolder();

}  // namespace tw
