// DoEvents, the busy guard, the timer, event-handler errors and the computer's name.
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/basic/error.h"
#include "platform/ui/events.h"
#include "platform/basic/scripted_dialogs.h"

namespace tw {
namespace {

// A user's click, delivered the way the window system delivers it.
void Click(QWidget* w) {
  QPointF pos(w->width() / 2.0, w->height() / 2.0);
  QPointF global = w->mapToGlobal(pos);
  QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

TEST(DoEvents, RunsPendingEvents) {
  InstallQtRuntime();
  bool ran = false;
  QTimer::singleShot(0, [&ran] { ran = true; });
  DoEvents();
  EXPECT_TRUE(ran);
}

TEST(BusyGuard, AHandlerCannotBeEnteredAgainWhileItsLoopYields) {
  InstallQtRuntime();
  QPushButton button("Search");
  button.resize(100, 30);
  button.show();
  int entered = 0, reentered = 0;
  bool running = false;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    if (running) ++reentered;
    ++entered;
    running = true;
    BusyGuard busy;
    for (int i = 0; i < 3; ++i) {
      Click(&button);  // the impatient user clicks again while the loop runs
      DoEvents();
    }
    running = false;
  });
  Click(&button);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(reentered, 0);
  EXPECT_FALSE(BusyGuard::Active());
  Click(&button);  // input is back once the guard has ended
  EXPECT_EQ(entered, 2);
}

TEST(BusyGuard, AllowedWidgetsAndDialogsOpenedMeanwhileKeepTheirInput) {
  QPushButton stop("Stop"), other("Other");
  stop.show();
  other.show();
  int stops = 0, others = 0;
  QObject::connect(&stop, &QPushButton::clicked, [&] { ++stops; });
  QObject::connect(&other, &QPushButton::clicked, [&] { ++others; });
  {
    BusyGuard outer;
    {
      BusyGuard inner;  // guards nest
      inner.Allow(&stop);
      Click(&stop);
      Click(&other);
    }
    EXPECT_TRUE(BusyGuard::Active());
    Click(&other);

    // A modal window opened during the busy time is answerable.
    QDialog dialog;
    QPushButton* ok = new QPushButton("OK", &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QTimer::singleShot(0, [ok] { Click(ok); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  }
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(others, 0);
}

TEST(BusyGuard, AModalWindowTheBusyHandlerRunsInIsBlockedToo) {
  QDialog dialog;
  QPushButton* go = new QPushButton("Go", &dialog);
  int clicks = 0;
  QObject::connect(go, &QPushButton::clicked, [&] {
    ++clicks;
    BusyGuard busy;
    Click(go);  // the same modal window: no re-entry
    dialog.accept();
  });
  QTimer::singleShot(0, [go] { Click(go); });
  dialog.exec();
  EXPECT_EQ(clicks, 1);
}

TEST(Timer, TicksWhileEnabledWithAnIntervalAndIsNeverReentered) {
  ScopedManualTime time;
  Timer timer(nullptr, 0, true);
  EXPECT_FALSE(timer.Running());  // interval 0: off
  int ticks = 0, depth = 0, maxDepth = 0;
  timer.OnTimer([&] {
    ++ticks;
    maxDepth = std::max(maxDepth, ++depth);
    time.Advance(30);  // the next ticks fall due while this one runs
    --depth;
  });
  timer.SetInterval(10);
  EXPECT_TRUE(timer.Running());
  time.Advance(100);
  EXPECT_EQ(ticks, 3);  // at 10, 50 and 90: those due while a tick ran were not taken
  EXPECT_EQ(maxDepth, 1);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Running());
  EXPECT_THROW(timer.SetInterval(-1), BasicError);
  EXPECT_THROW(timer.SetInterval(65536), BasicError);
  EXPECT_EQ(timer.Interval(), 10);
}

TEST(RunEventHandler, ShowsARuntimeErrorAndCarriesOn) {
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Tarnwick", "Run-time error '53':\r\n\r\nFile not found", vbOK, vbCritical);
  bool after = false;
  RunEventHandler([] { RaiseError(kErrFileNotFound); });
  after = true;
  EXPECT_TRUE(after);
}

TEST(ComputerName, PrefersTheEnvironmentVariable) {
  const char* saved = std::getenv("COMPUTERNAME");
  std::string keep = saved ? saved : "";
  setenv("COMPUTERNAME", "ACCT-PC7", 1);
  EXPECT_EQ(ComputerName(), "ACCT-PC7");
  unsetenv("COMPUTERNAME");
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(ComputerName(), host);
  setenv("COMPUTERNAME", "", 1);
  EXPECT_EQ(ComputerName(), host);
  if (saved) setenv("COMPUTERNAME", keep.c_str(), 1); else unsetenv("COMPUTERNAME");
}

}  // namespace
}  // namespace tw
