// Small pieces the shell's screens share: the main window's caption and menu-bar commands.
#pragma once
#include <QAction>
#include <functional>

#include "platform/basic/types.h"
#include "platform/ui/forms.h"

namespace tw {

// Sets the main window's caption (nothing when there is no main window, as in tests).
void SetMainCaption(const String& caption);
// The main window's caption ("" without a main window).
String MainCaption();

// A menu-bar entry that is a command of its own (a menu without entries, clicked or
// chosen with its Alt key): adds it to the screen's menus and runs `handler` (guarded)
// when it is chosen.
QAction* AddMenuCommand(Form* form, const String& title, std::function<void()> handler);

}  // namespace tw
