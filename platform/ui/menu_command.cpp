#include "platform/ui/menu_command.h"

#include <QMenu>
#include <QPointer>

#include "platform/ui/events.h"
#include "platform/ui/forms.h"
#include "platform/ui/open_entry.h"
#include "platform/ui/qt_text.h"

namespace tw {

namespace {

// The screen whose menu `widget` is (a drop-down menu of its bar, or a submenu of one).
Form* ScreenOfMenu(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (auto* form = qobject_cast<Form*>(w)) return form;
  return nullptr;
}

// A menu command of `screen` starts as every exit does: the entry open in a cell is ended
// first (taken or refused) and the command sees it; a screen that went with it runs nothing.
std::function<void()> AfterOpenEntry(QWidget* menu, std::function<void()> handler) {
  return [screen = QPointer<Form>(ScreenOfMenu(menu)), handler = std::move(handler)] {
    if (screen) {
      const bool loaded = screen->IsLoaded();
      EndOpenEntries(screen);
      if (!screen || (loaded && !screen->IsLoaded())) return;
    }
    handler();
  };
}

}  // namespace

QAction* AddMenuEntry(QMenu* menu, const String& caption, std::function<void()> handler,
                      const QKeySequence& shortcut) {
  QAction* action = menu->addAction(ToQString(caption));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  QObject::connect(action, &QAction::triggered, menu, Guarded(AfterOpenEntry(menu, std::move(handler))));
  return action;
}

QAction* AddMenuBarCommand(Form* form, const String& title, std::function<void()> handler) {
  QMenu* menu = form->AddMenu(title);
  QAction* action = menu->menuAction();
  // Without a menu behind it, the menu bar treats the entry as a command and triggers it.
  action->setMenu(static_cast<QMenu*>(nullptr));
  QObject::connect(action, &QAction::triggered, form, Guarded(AfterOpenEntry(form, std::move(handler))));
  return action;
}

}  // namespace tw
