// Event-loop helpers of the user interface: the busy guard that keeps a handler from
// being entered again while a long loop yields, the hourglass pointer, and the timer.
//
// DoEvents, Beep and ComputerName are in the Qt-free platform/ui/runtime.h.
#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "platform/basic/types.h"
#include "platform/ui/runtime.h"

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
  bool Running() const { return timer_.isActive(); }

 private:
  void Restart();
  void Tick();

  QTimer timer_;
  Long interval_ = 0;
  bool enabled_ = true;
  bool inHandler_ = false;
  std::function<void()> handler_;
};

}  // namespace tw
