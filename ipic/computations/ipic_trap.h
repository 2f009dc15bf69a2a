// The error trap of the IPIC run's category steps. A runtime error inside a step (an
// index outside an array's bounds, an overflow, a division by zero, a text that does not
// convert) ends the step at once: ErrorFlag becomes 1, what the step wrote so far stays,
// no message is shown, and one IpicRunError (step, pool, row, error) is added to
// g.IpicRunErrors so that the driver can tell the user which step failed where.
#pragma once
#include <functional>

#include "platform/basic/types.h"

namespace tw {

// Where a step is working; the step keeps it up to date in its loops.
struct IpicTrapPlace {
  Integer pool = 0;
  Integer row = 0;
  String detail;
};

// Runs `body` under the trap. True when it ran to its end.
bool RunUnderIpicTrap(const char* procedure, IpicTrapPlace& place, const std::function<void()>& body);

}  // namespace tw
