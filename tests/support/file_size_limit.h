// Runs a function while the process may write at most `bytes` per file, so that a larger
// write fails like a full disk (error 61) for every user, root included.
#pragma once
#include <signal.h>
#include <sys/resource.h>

#include <cstddef>
#include <functional>

namespace tw::test_support {

inline void WithFileSizeLimit(std::size_t bytes, const std::function<void()>& fn) {
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
  try {
    fn();
  } catch (...) {
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    throw;
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
}

}  // namespace tw::test_support
