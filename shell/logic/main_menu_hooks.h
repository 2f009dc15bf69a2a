// What other screens may ask of the main menu: its status line, the refresh of its buttons
// after a history report or a saved company setup, its window state. The main menu registers these hooks when it is
// created, and they act on the loaded main menu; a screen that needs the main menu calls
// them and so never reaches into its widgets. Before any main menu the hooks are empty,
// and with no main menu loaded they do nothing.
#pragma once
#include <functional>

#include "platform/basic/types.h"

namespace tw {

struct MainMenuHooks {
  // The status line: shown with `text` and repainted at once, or hidden.
  std::function<void(bool visible, const String& text)> show_status;
  // The "With UNICAP" buttons, and with a history file the Screen 3 button and its caption.
  std::function<void()> refresh_after_history_report;
  // After the company setup was saved: the projection, the buttons, the FIFO pools menu and,
  // with pools and a closed period, the period captions.
  std::function<void()> refresh_after_company_setup;
  // The main menu window minimised (automated printing) or maximised and shown.
  std::function<void(bool minimised)> show_window;
};

// Installs the hooks (replacing any installed before).
void RegisterMainMenuHooks(MainMenuHooks hooks);
// The hooks in place (every one empty before a main menu registered them).
const MainMenuHooks& CurrentMainMenuHooks();

}  // namespace tw
