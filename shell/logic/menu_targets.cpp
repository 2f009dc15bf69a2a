/*
 * Keeps one opener per screen in a map that registration fills and the availability check and
 * opening read.
 */
#include "shell/logic/menu_targets.h"

#include <map>

namespace tw {
namespace {

std::map<MenuTarget, std::function<void()>>& Openers() {
  static std::map<MenuTarget, std::function<void()>> openers;
  return openers;
}

}  // namespace

void RegisterMenuTarget(MenuTarget target, std::function<void()> open) {
  if (open) {
    Openers()[target] = std::move(open);
  } else {
    Openers().erase(target);
  }
}

bool MenuTargetAvailable(MenuTarget target) { return Openers().count(target) != 0; }

bool OpenMenuTarget(MenuTarget target) {
  auto it = Openers().find(target);
  if (it == Openers().end()) return false;
  // Running a copy keeps the function alive even if the opener replaces or erases its own map
  // entry.
  const std::function<void()> open = it->second;  // the opener may register others
  open();
  return true;
}

void ClearMenuTargets() { Openers().clear(); }

}  // namespace tw
