#include "input/input_ui.h"

#include <QVBoxLayout>

#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"

namespace tw {

void SetMainWindowCaption(const String& caption) {
  if (MDIForm1* main = MDIForm1::Instance()) main->SetCaption(caption);
}

String MainWindowCaption() {
  MDIForm1* main = MDIForm1::Instance();
  return main ? main->Caption() : String();
}

QAction* AddCommand(QMenu* menu, const String& caption, std::function<void()> handler, const QKeySequence& shortcut) {
  QAction* action = menu->addAction(ToQString(caption));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  QObject::connect(action, &QAction::triggered, menu, Guarded(std::move(handler)));
  return action;
}

QAction* AddMenuBarCommand(Form* form, const String& caption, std::function<void()> handler) {
  QMenu* menu = form->AddMenu(caption);
  QAction* action = menu->menuAction();
  action->setMenu(static_cast<QMenu*>(nullptr));
  QObject::connect(action, &QAction::triggered, form, Guarded(std::move(handler)));
  return action;
}

}  // namespace tw
