/*
 * Keeps the menu's hooks in one slot picked by their type, which both functions share.
 */
#include "ipic/menu/logic/ipic_menu_hooks.h"

#include <utility>

#include "platform/basic/hook_slot.h"

namespace tw {

void RegisterIpicMenuHooks(IpicMenuHooks hooks) { HookSlot<IpicMenuHooks>() = std::move(hooks); }

// Returned by reference, so a caller that keeps it sees later registrations.
const IpicMenuHooks& CurrentIpicMenuHooks() { return HookSlot<IpicMenuHooks>(); }

}  // namespace tw
