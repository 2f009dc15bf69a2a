/*
 * Forwards the report screens' requests to the main menu's hooks, fetching the current set on each
 * call and keeping no copy here.
 */
#include "reports/report16/main_menu_link.h"

#include "shell/logic/main_menu_hooks.h"

namespace tw {

void ShowMainMenuStatus(bool visible, const String& text) {
  if (const auto& hook = CurrentMainMenuHooks().show_status) hook(visible, text);
}

void RefreshMainMenuAfterHistoryReport() {
  if (const auto& hook = CurrentMainMenuHooks().refresh_after_history_report) hook();
}

// Each hook is tested on its own, so one left unset does not disable the others.
void ShowMainMenuWindow(bool minimised) {
  if (const auto& hook = CurrentMainMenuHooks().show_window) hook(minimised);
}

}  // namespace tw
