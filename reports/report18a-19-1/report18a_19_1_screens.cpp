/*
 * Connects Reports 18a, 19 and 1 to the main menu and to automated printing by filling two
 * registries, one keyed by menu target and one by report number. Nothing is opened here: the menu
 * entries are lambdas that open a screen only when called.
 */
#include "reports/report18a-19-1/report18a_19_1_screens.h"

#include "reports/report18a-19-1/frmRpt1.h"
#include "reports/report18a-19-1/frmRpt19.h"
#include "reports/report18a-19-1/frmrpt18a.h"
#include "reports/report16/auto_print_link.h"
#include "shell/logic/menu_targets.h"

namespace tw {

void RegisterReport18a19And1Screens() {
  RegisterMenuTarget(MenuTarget::Report18a, [] { OpenReport18aScreen(); });
  RegisterMenuTarget(MenuTarget::Report19, [] { OpenReport19Screen(); });
  RegisterMenuTarget(MenuTarget::Report1, [] { OpenReport1Screen(); });
  // Each button name is plain text paired with a member function, so the compiler cannot notice a
  // mismatch: renaming a handler leaves its text key unchanged.
  RegisterAutoPrintHandlers("18a", AutoPrintHandlersOf<frmrpt18a>({{"Command2", &frmrpt18a::Command2_Click},
                                                                   {"Command1", &frmrpt18a::Command1_Click}}));
  RegisterAutoPrintHandlers("19", AutoPrintHandlersOf<frmRpt19>({{"Command1", &frmRpt19::Command1_Click},
                                                                 {"Command3", &frmRpt19::Command3_Click},
                                                                 {"Command4", &frmRpt19::Command4_Click}}));
  RegisterAutoPrintHandlers("1", AutoPrintHandlersOf<frmRpt1>({{"Command2", &frmRpt1::Command2_Click},
                                                               {"Command3", &frmRpt1::Command3_Click}}));
}

}  // namespace tw
