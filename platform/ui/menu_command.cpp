#include "platform/ui/menu_command.h"

#include <QMenu>

#include "platform/ui/events.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_text.h"

namespace tw {

QAction* AddMenuEntry(QMenu* menu, const String& caption, std::function<void()> handler,
                      const QKeySequence& shortcut) {
  QAction* action = menu->addAction(ToQString(caption));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  QObject::connect(action, &QAction::triggered, menu, Guarded(std::move(handler)));
  return action;
}

QAction* AddMenuBarCommand(Form* form, const String& title, std::function<void()> handler) {
  QMenu* menu = form->AddMenu(title);
  QAction* action = menu->menuAction();
  // Without a menu behind it, the menu bar treats the entry as a command and triggers it.
  action->setMenu(static_cast<QMenu*>(nullptr));
  QObject::connect(action, &QAction::triggered, form, Guarded(std::move(handler)));
  return action;
}

}  // namespace tw
