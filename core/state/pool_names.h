// The one rule for FIFO pools, shared by every report and by Screen 3: a FIFO pool is a
// pool whose name begins with "~", and such a pool is left out exactly when
// ExcludeFifoPools is 1. A "~" anywhere else in a name ("A~B") means nothing.
#pragma once
#include "platform/basic/types.h"

namespace tw {

// The name marks a FIFO pool: its first character is "~".
bool IsFifoPoolName(const String& name);

// The pool of this name is left out because it is a FIFO pool and ExcludeFifoPools is 1.
bool FifoPoolLeftOut(const String& name);

}  // namespace tw
