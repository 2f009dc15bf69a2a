// What the company selection asks of the screens above it: the multi-folder batch, the
// company setup screen for a new company and the about box. They register these hooks at
// start-up (RegisterShellScreens, shell/mainmenu/shell_screens.h), so the company selection
// never includes them. Until a hook is registered the control that leads there stays
// disabled, and a folder without company files is not offered as a new company.
#pragma once
#include <functional>

namespace tw {

struct CompanySelectionHooks {
  // The multi-folder batch screen frmFlem.
  std::function<void()> show_batch;
  // The company setup screen for a new company in DiskDriveDefault (NewCompanyFlag set).
  std::function<void()> set_up_new_company;
  // The about box; its OK runs `return_to` (no company is open, so not the main menu).
  std::function<void(std::function<void()> return_to)> show_about_box;
};

// Installs the hooks (replacing any installed before).
void RegisterCompanySelectionHooks(CompanySelectionHooks hooks);
// The hooks in place (every one empty before any was registered).
const CompanySelectionHooks& CurrentCompanySelectionHooks();

}  // namespace tw
