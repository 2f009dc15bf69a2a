#include "platform/ui/open_entry.h"

#include <QPointer>
#include <QWidget>
#include <vector>

namespace tw {

void EndOpenEntries(QWidget* screen) {
  if (screen == nullptr) return;
  std::vector<QPointer<QWidget>> widgets{QPointer<QWidget>(screen)};
  for (QWidget* w : screen->findChildren<QWidget*>()) widgets.emplace_back(w);
  for (const QPointer<QWidget>& w : widgets) {
    // An entry's handlers may take widgets away (a screen unloaded goes later, not now).
    if (!w) continue;
    if (auto* holder = dynamic_cast<OpenEntryHolder*>(w.data())) holder->EndOpenEntry();
  }
}

}  // namespace tw
