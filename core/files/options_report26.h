// The Report 26 switch of the options file "tarnwick.ini": any line naming "REPORT 26"
// with "YES" (any case) turns Report 26 on.
#pragma once
#include "platform/basic/types.h"

namespace tw {

// True when a line of the options file at `path` turns Report 26 on. The file is read
// whole through the bounded text reader: a missing, oversized or unreadable file raises
// BasicError naming it.
bool OptionsFileAsksForReport26(const String& path);

}  // namespace tw
