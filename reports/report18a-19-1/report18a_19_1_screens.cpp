#include "reports/report18a-19-1/report18a_19_1_screens.h"

#include "reports/report18a-19-1/frmRpt1.h"
#include "reports/report18a-19-1/frmRpt19.h"
#include "reports/report18a-19-1/frmrpt18a.h"
#include "shell/logic/menu_targets.h"

namespace tw {

void RegisterReport18a19And1Screens() {
  RegisterMenuTarget(MenuTarget::Report18a, [] { OpenReport18aScreen(); });
  RegisterMenuTarget(MenuTarget::Report19, [] { OpenReport19Screen(); });
  RegisterMenuTarget(MenuTarget::Report1, [] { OpenReport1Screen(); });
}

}  // namespace tw
