// What the company setup screen asks of the main menu above it: to be shown again, loaded
// first when it is not (a new company's first main menu). The main menu's folder registers
// the hook at start-up (RegisterShellScreens, shell/mainmenu/shell_screens.h), so the setup
// screen never includes the main menu; the refresh of a loaded main menu after a save goes
// through the main menu's own hooks (shell/logic/main_menu_hooks.h). Until the hook is
// registered the "Main Menu" button stays disabled.
#pragma once
#include <functional>

namespace tw {

struct CompanySetupHooks {
  // The main menu maximised and shown, loaded first when it is not (nothing when its load
  // gives up).
  std::function<void()> show_main_menu;
};

// Installs the hooks (replacing any installed before).
void RegisterCompanySetupHooks(CompanySetupHooks hooks);
// The hooks in place (every one empty before any was registered).
const CompanySetupHooks& CurrentCompanySetupHooks();

}  // namespace tw
