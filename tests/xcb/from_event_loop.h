// A user's click as the program's own event loop delivers it, for the look tests under X.
#pragma once
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace tw::test_support {

// Runs `act` from within an event loop, as the program's own loop delivers a user's click: a
// screen the click unloads is deleted once the click's handling has ended.
inline void FromEventLoop(const std::function<void()>& act) {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    act();
    loop.quit();
  });
  loop.exec();
}

}  // namespace tw::test_support
