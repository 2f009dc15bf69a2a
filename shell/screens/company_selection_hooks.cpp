#include "shell/screens/company_selection_hooks.h"

#include <utility>

namespace tw {
namespace {

CompanySelectionHooks& Slot() {
  static CompanySelectionHooks hooks;
  return hooks;
}

}  // namespace

void RegisterCompanySelectionHooks(CompanySelectionHooks hooks) { Slot() = std::move(hooks); }

const CompanySelectionHooks& CurrentCompanySelectionHooks() { return Slot(); }

}  // namespace tw
