// Trace lines of the LIFO engine in the problem log.
#pragma once

#include "platform/basic/error.h"
#include "platform/basic/types.h"

namespace tw::engine_detail {

// A run-time error that ended an engine procedure quietly.
void TraceEngineError(const char* procedure, const BasicError& error);
// Any other trace line of the engine (a label and its value, or a warning).
void TraceEngine(const String& text);

}  // namespace tw::engine_detail
