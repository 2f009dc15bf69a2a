/*
 * Holds the two hooks in function-local statics, created at first use, so they can be set whatever
 * the order in which other statics are initialised. DoEvents and Beep call theirs when it is not
 * empty.
 */
#include "platform/basic/runtime.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace tw {

namespace {
std::function<void()>& YieldHook() {
  static std::function<void()> hook;
  return hook;
}
std::function<void()>& BeepHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void DoEvents() {
  if (auto& hook = YieldHook()) hook();
}

void Beep() {
  if (auto& hook = BeepHook()) hook();
}

String ComputerName() {
  if (const char* name = std::getenv("COMPUTERNAME"); name && *name) return name;
  // Zeroed, with its last byte withheld from gethostname, so the text ends in a zero even if the
  // name is cut.
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) != 0) return String();
  return host;
}

void SetYieldHook(std::function<void()> hook) { YieldHook() = std::move(hook); }
void SetBeepHook(std::function<void()> hook) { BeepHook() = std::move(hook); }

}  // namespace tw
