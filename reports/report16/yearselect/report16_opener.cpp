#include "reports/report16/yearselect/report16_opener.h"

#include "shell/logic/menu_targets.h"

namespace tw {

void OpenReport16AtReportZoom() {
  // The Report 16 screen's opener shows it and applies the report zoom, the sheet tabs and
  // the focus, as for the main menu's buttons.
  OpenMenuTarget(MenuTarget::Report16);
}

}  // namespace tw
