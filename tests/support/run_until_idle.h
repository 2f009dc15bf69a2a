// Runs the Qt event loop until it has gone idle: the idle work of grids and views (it
// starts when the loop is about to wait) has run, and a further idle turn found nothing
// more to do.
#pragma once
#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace tw::test_support {

inline void RunUntilIdle() {
  QEventLoop loop;
  int idle = 0;
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
    if (++idle == 3)
      loop.quit();
    else
      QTimer::singleShot(0, &loop, [] {});  // wakes the loop for another turn
  });
  loop.exec();
}

}  // namespace tw::test_support
