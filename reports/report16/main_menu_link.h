// What the report screens do to the main menu (frmMAIN): its status line while a report
// builds, the refresh of its buttons when a history report returns, and its window state
// on return. Without a loaded main menu nothing happens.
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
