// What the report screens ask of the main menu: its status line while a report builds,
// the refresh of its buttons when a history report returns, and its window state on
// return. They go through the hooks the main menu registers (shell/logic/main_menu_hooks.h);
// without a main menu nothing happens.
#pragma once
#include "platform/basic/types.h"

namespace tw {

// The status line txtStatus: shown with `text`, repainted at once; or hidden.
void ShowMainMenuStatus(bool visible, const String& text);
// The "With UNICAP" buttons, and with a history file the Screen 3 button and its caption.
void RefreshMainMenuAfterHistoryReport();
// The main menu window minimised (automated printing) or maximised.
void ShowMainMenuWindow(bool minimised);

}  // namespace tw
