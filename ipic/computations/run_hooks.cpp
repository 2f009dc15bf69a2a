/*
 * Keeps the pointer to the current run's host, with a plain host as fallback, and supplies the
 * defaults a host inherits: throttled yielding and message boxes.
 */
#include "ipic/computations/run_hooks.h"

#include "platform/basic/dialogs.h"

namespace tw {

namespace {
RunHooks plainHooks;
RunHooks* installed = nullptr;
}  // namespace

void RunHooks::Pump() {
  const Clock::time_point now = Now();
  // The flag lets the first call through whatever the clock reads; after that, 49 ms is too soon
  // and 50 ms yields.
  if (yielded_ && now - last_yield_ < YieldInterval) return;
  yielded_ = true;
  // Stored before Yield, so a Pump nested inside it returns early within the interval.
  last_yield_ = now;
  Yield();
}

int RunHooks::Message(const String& prompt, int buttons, const String& title) {
  return MsgBox(prompt, buttons, title);
}

String RunHooks::ShowMsgBox(const CustomMsgBoxRequest& box) {
  String prompt = box.prompt;
  const String* captions[] = {&box.button1, &box.button2, &box.button3};
  const char* keys[] = {"Yes", "No", "Cancel"};
  for (int i = 0; i < 3; ++i) {
    // MsgBox shows its own button names, so each non-empty caption is spelled out in the prompt.
    if (!captions[i]->empty()) prompt += "\r\n" + String(keys[i]) + ": " + *captions[i];
  }
  switch (MsgBox(prompt, vbYesNoCancel, box.title)) {
    case vbYes: return "0";
    case vbNo: return "1";
    case vbCancel: return "2";
    default: return "3";
  }
}

RunHooks& IpicRunHooks() { return installed != nullptr ? *installed : plainHooks; }

RunHooks* SetIpicRunHooks(RunHooks* hooks) {
  // The pointer is not owned: the host must outlive its installation, and passing the returned
  // value back restores the earlier state, nullptr included.
  RunHooks* previous = installed;
  installed = hooks;
  return previous;
}

}  // namespace tw
