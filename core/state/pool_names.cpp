/*
 * Classifies pools by name and one shared switch.
 */
#include "core/state/pool_names.h"

#include "core/state/shared_state.h"

namespace tw {

// An empty name returns false before front() is reached.
bool IsFifoPoolName(const String& name) { return !name.empty() && name.front() == '~'; }

bool FifoPoolLeftOut(const String& name) { return g.ExcludeFifoPools == 1 && IsFifoPoolName(name); }

}  // namespace tw
