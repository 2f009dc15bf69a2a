#include "shell/logic/main_menu_hooks.h"

#include <utility>

namespace tw {
namespace {

MainMenuHooks& Slot() {
  static MainMenuHooks hooks;
  return hooks;
}

}  // namespace

void RegisterMainMenuHooks(MainMenuHooks hooks) { Slot() = std::move(hooks); }

const MainMenuHooks& CurrentMainMenuHooks() { return Slot(); }

}  // namespace tw
