/*
 * Turns a runtime error in a step into a flag, a stored record and a trace line, so the caller
 * goes on with a false result.
 */
#include "ipic/computations/ipic_trap.h"

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/error.h"

#include <string>

namespace tw {

// Exceptions other than BasicError pass through, and success does not reset ErrorFlag.
bool RunUnderIpicTrap(const char* procedure, IpicTrapPlace& place, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const BasicError& e) {
    g.ErrorFlag = 1;
    g.IpicRunErrors.push_back(IpicRunError{procedure, place.pool, place.row, e.Number(), e.Description(), place.detail});
    LogTrace(String(procedure) + " stopped at pool " + std::to_string(place.pool) + ", row " +
             std::to_string(place.row) + (place.detail.empty() ? String() : " (" + place.detail + ")") + ": error " +
             std::to_string(e.Number()) + " " + e.Description());
    return false;
  }
}

}  // namespace tw
