/*
 * Fills two hook tables with small lambdas and moves each into its registration function. No
 * screen opens here: the lambdas run when a lower screen calls its hook, so registration has to
 * come before those screens are used.
 */
#include "shell/mainmenu/shell_screens.h"

#include <utility>

#include "shell/batch/frmFlem.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/cosetup/company_setup_hooks.h"
#include "shell/mainmenu/frmAbout.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/company_selection_hooks.h"

namespace tw {

void RegisterShellScreens() {
  CompanySelectionHooks selection;
  selection.show_batch = [] { ShowMultiFolderBatch(); };
  selection.set_up_new_company = [] { ShowCompanySetupForNewCompany(); };
  selection.show_about_box = [](std::function<void()> returnTo) { ShowAboutBox(std::move(returnTo)); };
  RegisterCompanySelectionHooks(std::move(selection));

  CompanySetupHooks setup;
  setup.show_main_menu = [] { ReturnToMainMenu(); };
  RegisterCompanySetupHooks(std::move(setup));
}

}  // namespace tw
