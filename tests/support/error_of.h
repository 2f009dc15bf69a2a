// The runtime error a piece of code raises, for tests of the Qt-free layers.
#pragma once
#include <functional>

#include "platform/basic/error.h"

namespace tw::test_support {

// Runs f and returns the runtime error number it raised (0 when none).
inline int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const BasicError& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace tw::test_support
