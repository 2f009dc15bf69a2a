// Menu entries that run a screen's handlers: an entry of a drop-down menu (with its
// shortcut key), and a menu-bar entry that is a command of its own.
#pragma once
#include <QAction>
#include <QKeySequence>
#include <functional>

#include "platform/basic/types.h"

class QMenu;

namespace tw {

class Form;

// The key of every screen's "Save Log File" entry: Ctrl+L, since Ctrl+A selects all in
// the grids and text boxes.
inline QKeySequence SaveLogFileShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_L); }

// An entry of `menu` that runs `handler` under the event-handler guard when chosen. With a
// shortcut, the key chooses it while the screen's window is active. The entry open in a
// cell of the menu's screen is ended first (EndOpenEntries), as every exit ends it.
QAction* AddMenuEntry(QMenu* menu, const String& caption, std::function<void()> handler,
                      const QKeySequence& shortcut = QKeySequence());

// A menu-bar entry that is a command of its own (a menu without entries, clicked or chosen
// with its Alt key): adds it to the screen's menus and runs `handler` (guarded) when it is
// chosen.
QAction* AddMenuBarCommand(Form* form, const String& title, std::function<void()> handler);

}  // namespace tw
