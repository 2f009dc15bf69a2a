// The look tests' sample company with the real message boxes under the X server: each box is
// pictured (the whole screen, so where it stands shows) as it shows, its words and place
// noted, and answered; keys typed and buttons clicked as a user does. Pictures go to the
// folder TW_SHOTS_DIR names; without it the tests skip themselves.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "core/files/file_result.h"
#include "core/log/problem_log.h"
#include "ipic/menu/frmIpicMenu.h"
#include "platform/basic/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_text.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/scoped_dialogs_and_folder.h"
#include "tests/xcb/from_event_loop.h"

namespace tw::test_support {

namespace fs = std::filesystem;

// A message box as it was shown: its words, the picture of the screen with it, and whether it
// stood whole on the screen over the main window.
struct BoxSeen {
  String title;
  String text;
  std::string picture;
  bool onScreen = false;     // the box's frame inside the screen
  bool overWindow = false;   // its centre inside the main window
};

// Types `text` as a keyboard does: Shift down around a capital or a shifted symbol.
inline void TypeKeys(QWindow* w, const char* text) {
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    const bool shifted = (c >= 'A' && c <= 'Z') || std::strchr("()$%!&*+", c) != nullptr;
    if (shifted) QTest::keyPress(w, Qt::Key_Shift);
    QTest::keyClick(w, c, shifted ? Qt::ShiftModifier : Qt::NoModifier);
    if (shifted) QTest::keyRelease(w, Qt::Key_Shift, Qt::ShiftModifier);
  }
}

inline void Click(QWidget* button) {
  ASSERT_TRUE(button->isVisible() && button->isEnabled()) << FromQString(button->objectName());
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// A click that may unload its screen, delivered from the event loop as the program's own loop
// delivers it (the screen goes once the click's handling has ended).
inline void ClickFromLoop(QWidget* button) {
  ASSERT_TRUE(button->isVisible() && button->isEnabled()) << FromQString(button->objectName());
  FromEventLoop(
      [button] { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center()); });
}

// A sample company read from a copy of the sample data, with the real message boxes: each box
// is pictured as `<Name()>-<n>.png` as it shows, noted, and answered with OK (a question with
// its default button).
class PicturedBoxesLook : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("TW_SHOTS_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the pictures";
    shots_ = dir;
  }
  void TearDown() override {
    watcher_.stop();
    if (look_) SetFileMessageSink(sink_);
    SetFileBeepSink(nullptr);  // as before a start-up installed its own
    restore_.reset();
    look_.reset();
    CloseProblemLog();  // a start-up's log lay in the test's program folder
  }

  // `company` of the sample data open on `today`, the BLS files in the data folder only.
  void Open(const std::string& company, DateTime today) {
    look_.emplace(shots_.string(), company, today);
    ASSERT_TRUE(look_->CompanyRead());
    RegisterProgramScreens();
    restore_.emplace(&real_);
    // The company files' messages shown as the program's start routes them.
    sink_ = CurrentFileMessageSink();
    SetFileMessageSink([](const String& message, const String& title) { MsgBox(message, vbOKOnly + vbExclamation, title); });
    QObject::connect(&watcher_, &QTimer::timeout, [this] { AnswerBox(); });
    watcher_.start(20);
    // Boxes before a test names its own (the opening's) are pictured under the test's name.
    Name(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-opening");
    look_->Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&look_->Frame()));
  }

  void AnswerBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    // The box on the screen before its picture: mapped and drawn by the X server.
    if (box->windowHandle() != nullptr) (void)QTest::qWaitForWindowExposed(box->windowHandle());
    QApplication::processEvents();
    BoxSeen seen;
    seen.title = FromQString(box->windowTitle());
    seen.text = FromQString(box->text());
    seen.picture = name_ + "-" + std::to_string(++boxes_) + ".png";
    const QRect frame = box->frameGeometry();
    seen.onScreen = QApplication::primaryScreen()->geometry().contains(frame);
    const QRect window(look_->Frame().mapToGlobal(QPoint(0, 0)), look_->Frame().size());
    seen.overWindow = window.contains(frame.center());
    QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString((shots_ / seen.picture).string()));
    said_.push_back(seen);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
    else if (QAbstractButton* chosen = box->defaultButton()) chosen->click();
    else box->accept();
  }

  // The boxes from here on are pictured under `name`.
  void Name(const std::string& name) {
    name_ = name;
    boxes_ = 0;
  }
  // The one box titled `title` shown since `from` (a failure, and an empty one, when none or
  // several were).
  BoxSeen OneBoxTitled(const String& title, std::size_t from) {
    std::vector<BoxSeen> found;
    for (std::size_t i = from; i < said_.size(); ++i)
      if (said_[i].title == title) found.push_back(said_[i]);
    if (found.size() != 1) {
      ADD_FAILURE() << found.size() << " boxes titled \"" << title << "\" among " << said_.size() - from;
      return BoxSeen{};
    }
    EXPECT_TRUE(found[0].onScreen) << found[0].picture;
    EXPECT_TRUE(found[0].overWindow) << found[0].picture;
    return found[0];
  }
  std::size_t Said() const { return said_.size(); }

  frmMAIN* ShowMainMenu() {
    frmMAIN* menu = Forms::Show<frmMAIN>();
    if (menu) QApplication::processEvents();
    return menu;
  }
  // The main menu's IPIC button pressed; the IPIC menu it opens.
  frmIpicMenu* PressIpic(frmMAIN* menu) {
    Click(menu->Command20);
    return Forms::Find<frmIpicMenu>();
  }

  fs::path shots_;
  std::optional<SampleCompanyLook> look_;
  RealBoxesChosenFile real_;
  std::optional<ScopedDialogsAndFolder> restore_;
  FileMessageSink sink_;
  QTimer watcher_;
  std::string name_ = "box";
  int boxes_ = 0;
  std::vector<BoxSeen> said_;
};

}  // namespace tw::test_support
