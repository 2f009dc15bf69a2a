#include "shell/screens/shell_ui.h"

#include <QMenu>

#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"

namespace tw {

void SetMainCaption(const String& caption) {
  if (MDIForm1* main = MDIForm1::Instance()) main->SetCaption(caption);
}

String MainCaption() {
  MDIForm1* main = MDIForm1::Instance();
  return main ? main->Caption() : String();
}

QAction* AddMenuCommand(Form* form, const String& title, std::function<void()> handler) {
  QMenu* menu = form->AddMenu(title);
  QAction* action = menu->menuAction();
  // Without a menu behind it, the menu bar treats the entry as a command and triggers it.
  action->setMenu(static_cast<QMenu*>(nullptr));
  QObject::connect(action, &QAction::triggered, form, Guarded(std::move(handler)));
  return action;
}

}  // namespace tw
