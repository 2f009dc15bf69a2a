// The inputs file an unclose found current (the inputs of the period after the one it
// unclosed): current again once the unclosed period is closed again, "" when none waits.
// Part of the shared state: the company's setup file keeps it, ResetSharedState clears it.
#pragma once
#include "platform/basic/types.h"

namespace tw {

String& KeptNextInputsFile();

}  // namespace tw
