#include "ipic/computations/run_hooks.h"

#include "platform/basic/dialogs.h"

namespace tw {

namespace {
RunHooks plainHooks;
RunHooks* installed = nullptr;
}  // namespace

void RunHooks::Pump() {
  const Clock::time_point now = Now();
  if (yielded_ && now - last_yield_ < YieldInterval) return;
  yielded_ = true;
  last_yield_ = now;
  Yield();
}

int RunHooks::Message(const String& prompt, int buttons, const String& title) {
  return MsgBox(prompt, buttons, title);
}

RunHooks& IpicRunHooks() { return installed != nullptr ? *installed : plainHooks; }

RunHooks* SetIpicRunHooks(RunHooks* hooks) {
  RunHooks* previous = installed;
  installed = hooks;
  return previous;
}

}  // namespace tw
