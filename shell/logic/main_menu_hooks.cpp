/*
 * Both functions go through the same HookSlot, so callers see the set registered last.
 */
#include "shell/logic/main_menu_hooks.h"

#include <utility>

#include "platform/basic/hook_slot.h"

namespace tw {

void RegisterMainMenuHooks(MainMenuHooks hooks) { HookSlot<MainMenuHooks>() = std::move(hooks); }

const MainMenuHooks& CurrentMainMenuHooks() { return HookSlot<MainMenuHooks>(); }

}  // namespace tw
