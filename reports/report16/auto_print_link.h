// How a report screen offers its print and return handlers to automated printing
// (shell/logic/auto_print.h): the handlers are methods of the screen class, pressed on the
// loaded screen; a screen that is not loaded is never loaded for them.
#pragma once
#include <initializer_list>
#include <utility>

#include "platform/basic/error.h"
#include "platform/ui/forms.h"
#include "shell/logic/auto_print.h"

namespace tw {

template <class Screen>
AutoPrintHandlers AutoPrintHandlersOf(std::initializer_list<std::pair<const char*, void (Screen::*)()>> commands) {
  AutoPrintHandlers handlers;
  handlers.screenOpen = [] {
    Screen* screen = Forms::Find<Screen>();
    return screen && screen->IsLoaded();
  };
  for (const auto& [name, method] : commands) {
    const String command = name;
    handlers.commands[command] = [method = method, command] {
      Screen* screen = Forms::Find<Screen>();
      if (!screen || !screen->IsLoaded()) RaiseError(91, "The report's screen closed before " + command + ".");
      (screen->*method)();
    };
  }
  return handlers;
}

}  // namespace tw
