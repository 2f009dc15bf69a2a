/*
 * Runs event handlers with their errors reported to an installed handler or in a message box, and
 * holds back user input while it must not start anything. During busy work, and for the rest of a
 * double click, a filter on the application object swallows input before its widget sees it.
 * Timers and delayed calls run on Qt's timers, or on a manual clock while one is active, which
 * fires them in due order as its time is advanced. Timer ticks share the handlers' error
 * reporting; delayed calls run as given. The shared state sits in unlocked statics, so it belongs
 * to the GUI thread.
 */
#include "platform/ui/events.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QInputEvent>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/basic/dates.h"
#include "platform/basic/error.h"
#include "platform/basic/dialogs.h"

namespace tw {

// The flag makes repeated calls harmless. The yield hook processes all events, user input
// included, so code that yields can be re-entered by a click unless a BusyGuard is alive.
void InstallQtRuntime() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetYieldHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
  SetBeepHook([] { QApplication::beep(); });
}

// ---- Handlers ----

namespace {
std::function<void(int, const String&)>& UnhandledHandler() {
  static std::function<void(int, const String&)> handler;
  return handler;
}

void ReportUnhandled(int number, const String& text) {
  if (auto& handler = UnhandledHandler()) {
    handler(number, text);
    return;
  }
  String heading = number ? "Run-time error '" + std::to_string(number) + "':" : String("Run-time error:");
  MsgBox(heading + "\r\n\r\n" + text, vbCritical);
}
}  // namespace

// The order of the clauses matters: NoDialogServiceError comes first so that it reaches the caller
// instead of being reported, and bad_alloc must stand before std::exception, its base class.
// Exceptions of other C++ types are not caught here.
void RunEventHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const BasicError& e) {
    ReportUnhandled(e.Number(), e.Description());
  } catch (const std::bad_alloc&) {
    ReportUnhandled(7, ErrorText(7));
  } catch (const std::exception& e) {
    // Number 0 marks an error without a BASIC number, so the default message box leaves the number
    // out of its heading.
    ReportUnhandled(0, e.what());
  }
}

std::function<void()> Guarded(std::function<void()> handler) {
  return [handler = std::move(handler)] { RunEventHandler(handler); };
}

void SetUnhandledErrorHandler(std::function<void(int, const String&)> handler) {
  UnhandledHandler() = std::move(handler);
}

// Hiding a window sends it no close event, so no close handler can object. exit() only tells the
// event loop to stop: control comes back to the caller, and code after the call still runs.
void EndProgram(int exitCode) {
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  QCoreApplication::exit(exitCode);
}

// ---- BusyGuard ----

namespace {

// Shared by all nested guards: one filter serves them, installed by the outermost. The QPointers
// turn null when their widget is destroyed, so a window closed during the busy time leaves no
// dangling entry.
struct BusyState {
  int depth = 0;
  std::vector<QPointer<QWidget>> allowed;
  std::vector<QPointer<QWidget>> bases;  // the modal window each guard started under
  QObject* filter = nullptr;
};

BusyState& Busy() {
  static BusyState state;
  return state;
}

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// An allowed widget admits itself and its descendants. Otherwise input passes only into the active
// modal window, and only when no guard started under it: with a guard begun under dialog A, clicks
// in A are dropped, while a message box opened later from A takes them.
bool InputAllowed(QWidget* target) {
  BusyState& s = Busy();
  for (const auto& w : s.allowed)
    if (w && (w == target || w->isAncestorOf(target))) return true;
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return false;
  for (const auto& base : s.bases)
    if (base == modal) return false;  // the window the busy handler itself runs in
  return target && target->window() == modal;
}

class BusyFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    QEvent::Type type = event->type();
    // Only a close that comes from the window system, such as the title bar button, counts as user
    // input; the program's own close() calls pass.
    bool closing = type == QEvent::Close && event->spontaneous();
    if (!closing && !IsUserInput(type)) return false;
    if (watched->isWidgetType()) return !InputAllowed(static_cast<QWidget*>(watched));
    // A shortcut reaches its action, not a widget: it runs only inside a modal window
    // opened during the busy time.
    if (type == QEvent::Shortcut) {
      if (auto* action = qobject_cast<QAction*>(watched)) {
        for (QObject* o : action->associatedObjects())
          if (o->isWidgetType() && InputAllowed(static_cast<QWidget*>(o))) return false;
      }
      return true;
    }
    return false;  // window-level delivery: the widget it goes to is filtered
  }
};

}  // namespace

// The modal window is noted at the start, because later it could no longer be told from one opened
// during the busy time. It is null when none is open, and such an entry blocks nothing. Without an
// application object the guard only counts.
BusyGuard::BusyGuard() {
  BusyState& s = Busy();
  baseModal_ = QApplication::activeModalWidget();
  s.bases.push_back(baseModal_);
  if (s.depth++ == 0 && qApp) {
    s.filter = new BusyFilter;
    qApp->installEventFilter(s.filter);
  }
}

// Guards must end in the reverse order of their start, since the last base is the one removed.
// Widgets allowed under an inner guard stay allowed until the outermost one ends; before that,
// only entries of destroyed widgets are dropped.
BusyGuard::~BusyGuard() {
  BusyState& s = Busy();
  if (!s.bases.empty()) s.bases.pop_back();
  if (--s.depth == 0) {
    if (s.filter) {
      if (qApp) qApp->removeEventFilter(s.filter);
      delete s.filter;
      s.filter = nullptr;
    }
    s.allowed.clear();
  }
  s.allowed.erase(std::remove_if(s.allowed.begin(), s.allowed.end(), [](const auto& w) { return w.isNull(); }),
                  s.allowed.end());
}

void BusyGuard::Allow(QWidget* widget) {
  if (widget) Busy().allowed.push_back(widget);
}

bool BusyGuard::Active() { return Busy().depth > 0; }

// ---- The rest of a click that opened a screen ----

namespace {

bool IsMouseButtonEvent(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick;
}

// Swallows mouse button events stamped up to the deadline, then removes itself at the first later
// one. With a deadline of 1400, a press at 1300 is dropped, and so is its release at 1500, which
// ends the filter; with nothing dropped before, a press at 1450 ends it and goes through.
class RestOfClickFilter : public QObject {
 public:
  void Arm(std::uint64_t until) {
    until_ = until;
    pressDropped_ = false;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Widgets only: the window a mouse event reaches first hands it on to the widget.
    if (!watched->isWidgetType() || !IsMouseButtonEvent(event->type())) return false;
    const auto stamp = static_cast<const QInputEvent*>(event)->timestamp();
    // A widget must not get a release whose press it never saw, so this release is dropped even
    // after the deadline.
    const bool releaseOfDropped = event->type() == QEvent::MouseButtonRelease && pressDropped_;
    if (stamp <= until_ || releaseOfDropped) {
      if (event->type() != QEvent::MouseButtonRelease) pressDropped_ = true;
      if (releaseOfDropped && stamp > until_) End();
      return true;
    }
    End();
    return false;
  }
  void End() {
    if (qApp) qApp->removeEventFilter(this);
    active_ = false;
  }
  void Start() {
    if (!active_ && qApp) qApp->installEventFilter(this);
    active_ = true;
  }
  bool Active() const { return active_; }

 private:
  std::uint64_t until_ = 0;
  bool pressDropped_ = false;
  bool active_ = false;
};

RestOfClickFilter& RestOfClick() {
  static auto* filter = new RestOfClickFilter;  // lives as long as the program
  return *filter;
}

}  // namespace

// Arming again while the filter is active moves the deadline without installing it twice. A click
// stamped 1000 with a double-click interval of 400 ms gives the deadline 1400.
void DropRestOfClick(std::uint64_t clickTimestamp) {
  RestOfClickFilter& filter = RestOfClick();
  filter.Arm(clickTimestamp + static_cast<std::uint64_t>(std::max(0, QApplication::doubleClickInterval())));
  filter.Start();
}

bool DroppingRestOfClick() { return RestOfClick().Active(); }

ClickTimestamp::ClickTimestamp(QWidget* widget) : QObject(widget) {
  if (widget) widget->installEventFilter(this);
}

bool ClickTimestamp::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) last_ = static_cast<const QInputEvent*>(event)->timestamp();
  return false;
}

// ---- Pointer ----

HourglassCursor::HourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
HourglassCursor::~HourglassCursor() { QApplication::restoreOverrideCursor(); }

namespace {
bool g_screenHourglass = false;
}

// Qt keeps override cursors on a stack. Ignoring an unchanged value keeps one push to one pop, so
// a repeated call cannot remove a cursor that an HourglassCursor has set.
void SetScreenHourglass(bool hourglass) {
  if (hourglass == g_screenHourglass) return;
  g_screenHourglass = hourglass;
  if (hourglass)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

bool ScreenHourglass() { return g_screenHourglass; }

// ---- Timer ----

Timer::Timer(QObject* parent, Long interval, bool enabled) : QObject(parent), enabled_(enabled) {
  timer_.setTimerType(Qt::CoarseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  SetInterval(interval);
}

// Accepts 0 to 65535; anything else raises the error before the old interval is touched. 0 is
// valid and keeps the timer stopped even when enabled. Setting the same interval again still
// starts the countdown afresh.
void Timer::SetInterval(Long milliseconds) {
  if (milliseconds < 0 || milliseconds > 65535) RaiseError(kErrInvalidProperty);
  interval_ = milliseconds;
  Restart();
}

// Enabling a timer that is already enabled does not restart its countdown.
void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void Timer::Restart() {
  timer_.stop();
  ScopedManualTime* manual = ScopedManualTime::Active();
  if (manual) manual->CancelTicks(this);
  if (!enabled_ || interval_ <= 0) return;
  if (manual)
    manual->ScheduleTick(this, manual->Elapsed() + interval_);
  else
    timer_.start(static_cast<int>(interval_));
}

// Both sources are asked, because a timer started before manual time began stays on its Qt timer
// until its next restart.
bool Timer::Running() const {
  if (timer_.isActive()) return true;
  const ScopedManualTime* manual = ScopedManualTime::Active();
  return manual && manual->TickScheduled(this);
}

// A tick that arrives while the handler is still running, for instance because it yields or shows
// a dialog, is skipped and not made up for later.
void Timer::Tick() {
  if (inHandler_ || !handler_) return;
  inHandler_ = true;
  // The handler may delete this timer, so inHandler_ is reset only while the pointer is still set,
  // also when an exception passes through.
  QPointer<Timer> self(this);
  std::function<void()> handler = handler_;  // the handler may unload the screen that owns this timer
  try {
    RunEventHandler(handler);
  } catch (...) {
    if (self) inHandler_ = false;
    throw;
  }
  if (self) inHandler_ = false;
}

// ---- Delayed calls and test time ----

namespace {
ScopedManualTime*& ActiveManualTime() {
  static ScopedManualTime* active = nullptr;
  return active;
}
}  // namespace

// A delay of zero or less goes to Qt's event loop even under manual time, so it needs no Advance.
// Delays beyond the range of int are cut to its maximum.
void CallAfter(std::int64_t milliseconds, QObject* context, std::function<void()> handler) {
  if (milliseconds > 0) {
    if (ScopedManualTime* manual = ScopedManualTime::Active()) {
      manual->ScheduleCall(milliseconds, context, std::move(handler));
      return;
    }
  }
  const int delay = static_cast<int>(std::clamp<std::int64_t>(milliseconds, 0, std::numeric_limits<int>::max()));
  QTimer::singleShot(delay, context, std::move(handler));
}

ScopedManualTime::ScopedManualTime() : ScopedManualTime(Now()) {}

// The check comes before anything is installed, so a refused second instance leaves the active one
// and its clock as they were.
ScopedManualTime::ScopedManualTime(DateTime start) : start_(start), previousClock_(InstalledClock()) {
  if (ActiveManualTime()) throw std::logic_error("ScopedManualTime: another one is active");
  ActiveManualTime() = this;
  // Date serials count days, so elapsed milliseconds are divided by those in a day: 43200000 adds
  // 0.5, twelve hours.
  SetClock([this] { return DateTime(start_.serial + static_cast<double>(now_) / 86400000.0); });
}

ScopedManualTime::~ScopedManualTime() {
  ActiveManualTime() = nullptr;
  SetClock(previousClock_);
}

ScopedManualTime* ScopedManualTime::Active() { return ActiveManualTime(); }

// The running order number decides between entries due at the same moment: the one scheduled first
// runs first.
void ScopedManualTime::ScheduleTick(class Timer* timer, std::int64_t due) {
  Pending p;
  p.due = due;
  p.order = order_++;
  p.timer = timer;
  pending_.push_back(std::move(p));
}

void ScopedManualTime::CancelTicks(const class Timer* timer) {
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [timer](const Pending& p) { return p.timer == timer; }),
                 pending_.end());
}

bool ScopedManualTime::TickScheduled(const class Timer* timer) const {
  return std::any_of(pending_.begin(), pending_.end(), [timer](const Pending& p) { return p.timer == timer; });
}

void ScopedManualTime::ScheduleCall(std::int64_t delay, QObject* context, std::function<void()> call) {
  Pending p;
  p.due = now_ + delay;
  p.order = order_++;
  p.context = context;
  p.call = std::move(call);
  pending_.push_back(std::move(p));
}

// Time jumps from one due entry to the next, so a handler sees the clock at its own due time. With
// a 100 ms timer started at 0, Advance(250) ticks at 100 and 200, leaves the next tick pending for
// 300 and ends at 250. A negative amount counts as 0.
void ScopedManualTime::Advance(std::int64_t milliseconds) {
  const std::int64_t target = now_ + std::max<std::int64_t>(0, milliseconds);
  for (;;) {
    // Drop what belongs to objects that are gone, then take the earliest due.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](const Pending& p) { return p.call ? p.context.isNull() : p.timer.isNull(); }),
                   pending_.end());
    auto next = std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next == pending_.end() || next->due > target) break;
    // The entry is moved out and erased before it runs, because the handler may schedule or cancel
    // others and so invalidate the iterator.
    Pending due = std::move(*next);
    pending_.erase(next);
    now_ = due.due;
    if (due.call) {
      due.call();
    } else if (class Timer* timer = due.timer) {
      ScheduleTick(timer, now_ + timer->Interval());  // the next tick; a handler that restarts the timer replaces it
      timer->Tick();
    }
  }
  now_ = std::max(now_, target);  // a handler may have advanced the time further itself
}

}  // namespace tw
