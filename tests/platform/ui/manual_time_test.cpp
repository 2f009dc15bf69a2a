// Test time: the program's timers and delayed calls, and the clock, moved on by the test
// instead of by the wall clock. (`class Timer` is the timer; plain Timer is the
// runtime's seconds-since-midnight function of platform/basic/dates.h.)
#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/basic/dates.h"
#include "platform/ui/events.h"

namespace tw {
namespace {

// Test time: a timer ticks when the test advances the time past its interval, each tick
// at its own moment, and the clock reads that moment.
TEST(ScopedManualTime, TimersTickAtTheirIntervalsAsTheTimeIsAdvanced) {
  ScopedManualTime time(DateSerial(2024, 3, 1) + TimeSerial(23, 59, 58).serial);
  class Timer timer(nullptr, 0, true);
  std::vector<String> ticks;
  timer.OnTimer([&] { ticks.push_back(TimeStr()); });
  timer.SetInterval(1000);
  EXPECT_TRUE(timer.Running());
  time.Advance(999);
  EXPECT_TRUE(ticks.empty());
  time.Advance(1);
  time.Advance(2500);  // two more ticks on the way, past midnight
  EXPECT_EQ(ticks, (std::vector<String>{"23:59:59", "00:00:00", "00:00:01"}));
  EXPECT_EQ(DateStr(), "03-02-2024");
  EXPECT_EQ(time.Elapsed(), 3500);

  // Off: no ticks. On again: the count starts from there.
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Running());
  time.Advance(5000);
  EXPECT_EQ(ticks.size(), 3u);
  timer.SetEnabled(true);
  time.Advance(999);
  EXPECT_EQ(ticks.size(), 3u);
  time.Advance(1);
  EXPECT_EQ(ticks.size(), 4u);

  // A handler that sets the interval to 0 ticks once (the start screen's timer).
  timer.OnTimer([&] {
    ticks.push_back("once");
    timer.SetInterval(0);
  });
  time.Advance(10000);
  EXPECT_EQ(ticks.back(), "once");
  EXPECT_EQ(ticks.size(), 5u);
  EXPECT_FALSE(timer.Running());
}

TEST(ScopedManualTime, ATickThatFallsDueWhileTheHandlerYieldsIsSkipped) {
  ScopedManualTime time;
  class Timer timer(nullptr, 10, true);
  int ticks = 0, depth = 0, maxDepth = 0;
  timer.OnTimer([&] {
    ++ticks;
    maxDepth = std::max(maxDepth, ++depth);
    if (ticks == 1) time.Advance(35);  // three ticks fall due while this one runs
    --depth;
  });
  time.Advance(10);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(time.Elapsed(), 45);
  time.Advance(5);  // the next one after the skipped ones
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(maxDepth, 1);
}

TEST(ScopedManualTime, DelayedCallsRunWhenDueInOrderAndNotForAContextThatIsGone) {
  ScopedManualTime time;
  std::vector<int> calls;
  QObject here;
  auto gone = std::make_unique<QObject>();
  CallAfter(300, &here, [&] { calls.push_back(300); });
  CallAfter(100, &here, [&] { calls.push_back(100); });
  CallAfter(200, gone.get(), [&] { calls.push_back(200); });
  CallAfter(100, &here, [&] { calls.push_back(101); });  // same time: in the order set up
  gone.reset();
  time.Advance(299);
  EXPECT_EQ(calls, (std::vector<int>{100, 101}));
  time.Advance(1);
  EXPECT_EQ(calls, (std::vector<int>{100, 101, 300}));
  // No delay: the next turn of the event loop, whatever the time.
  CallAfter(0, &here, [&] { calls.push_back(0); });
  QCoreApplication::processEvents();
  EXPECT_EQ(calls.back(), 0);
}

TEST(ScopedManualTime, TheClockInstalledBeforeComesBack) {
  ScopedFixedClock fixed(DateSerial(2020, 1, 1) + TimeSerial(12, 0, 0).serial);
  {
    ScopedManualTime time;
    EXPECT_EQ(TimeStr(), "12:00:00");
    time.Advance(24 * 3600 * 1000);
    EXPECT_EQ(DateStr(), "01-02-2020");
    EXPECT_THROW(ScopedManualTime(), std::logic_error);  // one at a time
  }
  EXPECT_EQ(DateStr(), "01-01-2020");
  EXPECT_EQ(TimeStr(), "12:00:00");
}

}  // namespace
}  // namespace tw
