// The shell's ways up: the company selection and the company setup screen reach the
// screens above them (the multi-folder batch, a new company's setup, the about box, the main
// menu) only through hooks (shell/screens/company_selection_hooks.h,
// shell/cosetup/company_setup_hooks.h), so their folders include nothing above them. This
// registers those hooks; the program calls it once at start-up (app/screen_registry.cpp).
#pragma once

namespace tw {

void RegisterShellScreens();

}  // namespace tw
