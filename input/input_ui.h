// Small pieces the input screens share: the main window's caption, menu entries with
// shortcuts, and the two-arrow spin button.
#pragma once
#include "platform/ui/spin_button.h"
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "platform/basic/types.h"
#include "platform/ui/forms.h"

namespace tw {

// Sets the main window's caption (nothing without a main window, as in tests).
void SetMainWindowCaption(const String& caption);
String MainWindowCaption();

// A menu entry running `handler` under the event-handler guard.
QAction* AddCommand(QMenu* menu, const String& caption, std::function<void()> handler,
                    const QKeySequence& shortcut = QKeySequence());
// A menu-bar entry that is a command of its own (no entries below it).
QAction* AddMenuBarCommand(Form* form, const String& caption, std::function<void()> handler);

// Up and down arrows stacked, as the spin button beside a grid.

}  // namespace tw
