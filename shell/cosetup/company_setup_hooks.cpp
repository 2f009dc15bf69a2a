/*
 * Keeps one set of hooks for the program in a HookSlot; registering overwrites the whole set.
 */
#include "shell/cosetup/company_setup_hooks.h"

#include <utility>

#include "platform/basic/hook_slot.h"

namespace tw {

void RegisterCompanySetupHooks(CompanySetupHooks hooks) { HookSlot<CompanySetupHooks>() = std::move(hooks); }

const CompanySetupHooks& CurrentCompanySetupHooks() { return HookSlot<CompanySetupHooks>(); }

}  // namespace tw
