/*
 * Both functions work on the same HookSlot object, so a registration replaces the whole set,
 * including hooks left empty.
 */
#include "shell/screens/company_selection_hooks.h"

#include <utility>

#include "platform/basic/hook_slot.h"

namespace tw {

void RegisterCompanySelectionHooks(CompanySelectionHooks hooks) { HookSlot<CompanySelectionHooks>() = std::move(hooks); }

const CompanySelectionHooks& CurrentCompanySelectionHooks() { return HookSlot<CompanySelectionHooks>(); }

}  // namespace tw
