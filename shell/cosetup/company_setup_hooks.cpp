#include "shell/cosetup/company_setup_hooks.h"

#include <utility>

namespace tw {
namespace {

CompanySetupHooks& Slot() {
  static CompanySetupHooks hooks;
  return hooks;
}

}  // namespace

void RegisterCompanySetupHooks(CompanySetupHooks hooks) { Slot() = std::move(hooks); }

const CompanySetupHooks& CurrentCompanySetupHooks() { return Slot(); }

}  // namespace tw
