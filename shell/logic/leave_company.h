// Work that belongs to the open company and must be finished before another company is
// opened or the program ends (the IPIC settings' temporary values, for one). Parts of the
// program above the shell register their step by name; the company selection, the
// data-path screen and the program's end run them all, in the order registered.
#pragma once
#include <functional>

#include "platform/basic/types.h"

namespace tw {

// Registers (or, with an empty function, removes) the step of that name.
void RegisterLeaveCompanyStep(const String& name, std::function<void()> step);
// Runs every registered step.
void RunLeaveCompanySteps();

}  // namespace tw
