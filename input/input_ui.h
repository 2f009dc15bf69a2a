// Small pieces the input screens share: the main window's caption, menu entries with
// shortcuts, and the two-arrow spin button.
#pragma once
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
class SpinButton : public QWidget {
  Q_OBJECT
 public:
  explicit SpinButton(QWidget* parent = nullptr);
  void OnSpinUp(std::function<void()> handler);
  void OnSpinDown(std::function<void()> handler);
  QToolButton* Up() const { return up_; }
  QToolButton* Down() const { return down_; }

 private:
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
};

}  // namespace tw
