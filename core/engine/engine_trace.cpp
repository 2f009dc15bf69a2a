/*
 * Sends engine trace text, run-time errors included, to LogTrace.
 */
#include "core/engine/engine_trace.h"

#include "core/log/problem_log.h"

namespace tw::engine_detail {

void TraceEngineError(const char* procedure, const BasicError& error) {
  // Error 9 in P reads "P ended by error 9: " plus its description.
  TraceEngine(String(procedure) + " ended by error " + std::to_string(error.Number()) + ": " +
              error.Description());
}

void TraceEngine(const String& text) { LogTrace(text); }

}  // namespace tw::engine_detail
