// Event-loop helpers of the user interface: the busy guard that keeps a handler from
// being entered again while a long loop yields, the hourglass pointer, and the timer.
//
// DoEvents, Beep and ComputerName are in the Qt-free platform/basic/runtime.h.
#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/basic/types.h"
#include "platform/basic/runtime.h"

class QWidget;

namespace tw {

// Makes DoEvents process Qt events and Beep sound the system beep. Called by the
// program at start; the forms registry and the real dialog service call it as well.
// Safe to call more than once.
void InstallQtRuntime();

// Runs an event handler (a click, a timer tick, a menu command). A runtime error or any
// other exception that leaves the handler must not unwind through Qt's event loop:
// it is passed to the unhandled-error handler, and the event is over. The default
// handler shows "Run-time error 'n':" and the error's text in a message box (critical
// icon, application title) and the program carries on; the handler's work stops where
// the error arose. Dialog-service failures (no service installed) are not caught.
void RunEventHandler(const std::function<void()>& handler);
// Wraps a handler for connecting to a Qt signal: [=] { RunEventHandler(handler); }.
std::function<void()> Guarded(std::function<void()> handler);
// Replaces the unhandled-error handler (nullptr restores the default).
void SetUnhandledErrorHandler(std::function<void(int number, const String& text)> handler);

// Ends the program (the runtime's End): every window closes and the event loops stop;
// no unload handler runs. The handler that calls it should return right away.
void EndProgram(int exitCode = 0);

// While a BusyGuard lives, user input to the program's windows is dropped: mouse
// clicks, wheel, keys, shortcuts and the windows' close buttons. Repaints and timers go
// on, so a long loop that calls DoEvents keeps the screens drawn, yet no button handler,
// menu command or close can start in the middle of it. Input that arrives meanwhile is
// discarded, not delivered later: a click made while the program was busy does nothing.
//
// Two exceptions keep the program usable:
//  - a modal window opened while the guard lives (a message box, a modal screen)
//    gets its input, so questions asked inside the loop can be answered;
//  - widgets passed to Allow() (a Stop button) keep their input.
// Guards nest; input returns when the last one ends.
class BusyGuard {
 public:
  BusyGuard();
  ~BusyGuard();
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

  // Lets `widget` and its children take input while this guard lives.
  void Allow(QWidget* widget);
  static bool Active();

 private:
  QPointer<QWidget> baseModal_;
};

// A click that opens another screen may be the first click of a double-click. The rest
// of that double-click (the second press, its double-click event and its release) must
// not press whatever the new screen shows under the pointer: DropRestOfClick drops every
// mouse button event whose timestamp lies within the double-click interval of
// `clickTimestamp` (the first click's release, in the events' own milliseconds), and the
// release of a press so dropped. The first mouse event after that ends it; keys are never
// dropped. ClickTimestampOf records the release timestamp of the last click on `widget`
// (a list's viewport) for the handler its click runs.
void DropRestOfClick(std::uint64_t clickTimestamp);
bool DroppingRestOfClick();
class ClickTimestamp : public QObject {
 public:
  explicit ClickTimestamp(QWidget* widget);
  std::uint64_t Last() const { return last_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::uint64_t last_ = 0;
};

// The hourglass pointer over every window of the program for the life of the object.
class HourglassCursor {
 public:
  HourglassCursor();
  ~HourglassCursor();
  HourglassCursor(const HourglassCursor&) = delete;
  HourglassCursor& operator=(const HourglassCursor&) = delete;
};

// The program-wide pointer as one switch (set in one handler, reset in another):
// hourglass on or off. Setting the state it already has does nothing.
void SetScreenHourglass(bool hourglass);
bool ScreenHourglass();

// A timer with the runtime's semantics: while Enabled and Interval > 0 it calls its
// handler every Interval milliseconds. Interval 0 stops it. Setting Interval, or
// switching Enabled on, starts the count again. A tick that falls due while the handler
// of the previous tick is still running (it yielded) is skipped.
// While a ScopedManualTime lives, a timer started meanwhile counts in that time.
class Timer : public QObject {
  Q_OBJECT
 public:
  explicit Timer(QObject* parent = nullptr, Long interval = 0, bool enabled = true);

  void SetInterval(Long milliseconds);
  Long Interval() const { return interval_; }
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  // The handler (the screen's Timer1_Timer).
  void OnTimer(std::function<void()> handler) { handler_ = std::move(handler); }
  bool Running() const;

 private:
  friend class ScopedManualTime;
  void Restart();
  void Tick();

  QTimer timer_;
  Long interval_ = 0;
  bool enabled_ = true;
  bool inHandler_ = false;
  std::function<void()> handler_;
};

// Calls `handler` once, `milliseconds` from now, unless `context` is gone by then. A
// delay of 0 (or less) calls it as soon as the event loop runs again. While a
// ScopedManualTime lives, a delay counts in that time.
void CallAfter(std::int64_t milliseconds, QObject* context, std::function<void()> handler);

// Test time for the timers and the clock. While an object of this class lives, Timer
// ticks and CallAfter calls with a delay wait for Advance instead of the wall clock,
// and the clock behind Now, Date, Time and Timer (platform/basic/dates.h) reads the start
// plus the time advanced. A test so sees what happens after 2.5 seconds without waiting
// them. One at a time; the clock installed before it comes back when it ends.
class ScopedManualTime {
 public:
  // Starts at the clock's present reading, or at `start`.
  ScopedManualTime();
  explicit ScopedManualTime(DateTime start);
  ~ScopedManualTime();
  ScopedManualTime(const ScopedManualTime&) = delete;
  ScopedManualTime& operator=(const ScopedManualTime&) = delete;

  // Moves the time on by `milliseconds`. Every tick and call that falls due on the way
  // runs at its own time, earliest first (the clock reads that time meanwhile); a timer
  // whose interval passes several times ticks several times.
  void Advance(std::int64_t milliseconds);
  // Milliseconds advanced since the start.
  std::int64_t Elapsed() const { return now_; }

  static ScopedManualTime* Active();

 private:
  friend class Timer;  // the class, not the runtime's Timer function
  friend void CallAfter(std::int64_t, QObject*, std::function<void()>);
  struct Pending {
    std::int64_t due = 0;
    std::uint64_t order = 0;  // ties run in the order they were set up
    QPointer<class Timer> timer;  // a tick, or
    QPointer<QObject> context;
    std::function<void()> call;  // a single call
  };
  void ScheduleTick(class Timer* timer, std::int64_t due);
  void CancelTicks(const class Timer* timer);
  bool TickScheduled(const class Timer* timer) const;
  void ScheduleCall(std::int64_t delay, QObject* context, std::function<void()> call);

  DateTime start_;
  std::int64_t now_ = 0;
  std::uint64_t order_ = 0;
  std::vector<Pending> pending_;
  std::function<DateTime()> previousClock_;  // the clock installed before
};

}  // namespace tw
