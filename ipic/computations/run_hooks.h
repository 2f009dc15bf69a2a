// The host of an IPIC run: the one interface through which the run's steps reach the
// world outside the shared state. The program binds it to its windows (pending events,
// the platform's beep, message boxes through the dialog service); tests bind it to a
// recorder. Results never depend on it: yielding only lets the window repaint.
#pragma once
#include <chrono>

#include "platform/basic/types.h"

namespace tw {

class RunHooks {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~RunHooks() = default;

  // Called at every line and row of the long loops. Lets pending window events run
  // (Yield) at most once per YieldInterval, so a loop over thousands of rows costs almost
  // nothing while the window stays live.
  void Pump();

  // Lets pending window events run now.
  virtual void Yield() {}
  // The platform's attention sound.
  virtual void Beep() {}
  // A message box; the default goes through the dialog service (scripted in tests).
  virtual int Message(const String& prompt, int buttons, const String& title);

  static constexpr std::chrono::milliseconds YieldInterval{50};

 protected:
  // The time Pump measures against; a test host may replace it.
  virtual Clock::time_point Now() const { return Clock::now(); }

 private:
  Clock::time_point last_yield_{};
  bool yielded_ = false;
};

// The host of the run in progress. Without one installed, a plain host that never yields
// and sends messages to the dialog service is used.
RunHooks& IpicRunHooks();
// Installs a host (nullptr puts the plain one back); returns the one it replaces.
RunHooks* SetIpicRunHooks(RunHooks* hooks);

}  // namespace tw
