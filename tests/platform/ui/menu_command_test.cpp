// Menu entries that run a screen's handlers: drop-down entries with shortcut keys, and
// menu-bar entries that are commands of their own.
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "platform/basic/error.h"
#include "platform/ui/events.h"
#include "platform/ui/forms.h"
#include "platform/ui/menu_command.h"

namespace tw {
namespace {

TEST(MenuCommand, MenuBarCommandHasNoMenuAndRunsItsHandlerGuarded) {
  Form form;
  int runs = 0;
  QAction* help = AddMenuBarCommand(&form, "&Help", [&runs] { ++runs; });
  ASSERT_EQ(form.Menus().size(), 1);
  EXPECT_EQ(form.Menus().front()->menuAction(), help);
  EXPECT_EQ(help->menu(), nullptr);  // the menu bar triggers it instead of opening a menu
  EXPECT_EQ(help->text(), QStringLiteral("&Help"));
  help->trigger();
  EXPECT_EQ(runs, 1);

  // A runtime error in the handler goes to the unhandled-error handler, not through Qt.
  int reported = 0;
  SetUnhandledErrorHandler([&reported](int number, const String&) { reported = number; });
  QAction* failing = AddMenuBarCommand(&form, "&Fail", [] { RaiseError(9); });
  failing->trigger();
  SetUnhandledErrorHandler(nullptr);
  EXPECT_EQ(reported, 9);
}

TEST(MenuCommand, MenuEntryTakesItsCaptionAndShortcut) {
  Form form;
  QMenu* edit = form.AddMenu("&Edit");
  int cuts = 0;
  QAction* cut = AddMenuEntry(edit, "Cu&t", [&cuts] { ++cuts; }, QKeySequence(Qt::CTRL | Qt::Key_X));
  QAction* plain = AddMenuEntry(edit, "&Paste", [] {});
  ASSERT_EQ(edit->actions().size(), 2);
  EXPECT_EQ(edit->actions().front(), cut);
  EXPECT_EQ(cut->text(), QStringLiteral("Cu&t"));
  EXPECT_EQ(cut->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
  EXPECT_EQ(cut->shortcutContext(), Qt::WindowShortcut);
  EXPECT_TRUE(plain->shortcut().isEmpty());
  cut->trigger();
  EXPECT_EQ(cuts, 1);
}

}  // namespace
}  // namespace tw
