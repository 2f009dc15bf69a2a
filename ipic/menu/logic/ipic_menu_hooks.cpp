#include "ipic/menu/logic/ipic_menu_hooks.h"

#include <utility>

namespace tw {
namespace {

IpicMenuHooks& Slot() {
  static IpicMenuHooks hooks;
  return hooks;
}

}  // namespace

void RegisterIpicMenuHooks(IpicMenuHooks hooks) { Slot() = std::move(hooks); }

const IpicMenuHooks& CurrentIpicMenuHooks() { return Slot(); }

}  // namespace tw
