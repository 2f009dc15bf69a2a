// The meter's window: paints the control, shows its hover tip and its mouse pointer.
//
// The tip: a mouse move over an enabled meter with a ToolTip text starts the hover timer
// (1000 ms, or 250 ms within a second of the last tip activity of any meter of the
// process); when it fires with the cursor still inside, a borderless light-yellow box with
// a black frame shows the text near the cursor. Leaving the meter, a button press or a
// focus change hides it (or stops the timer). Qt's enter and leave events stand in for
// the mouse capture the tip holds while it waits or shows.
#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/ui/events.h"

namespace tw::brmeter {

class CBRMeterCtrl;

// The process-wide moment (whole seconds of the clock) of the last tip activity.
long& LastTipActivity();
long TipClockSeconds();

class MeterWindow : public QWidget {
 public:
  MeterWindow(CBRMeterCtrl* control, QWidget* parent);
  ~MeterWindow() override;
  void Detach() { control_ = nullptr; }

  enum TipState { kIdle = 0, kWaiting = 1, kShown = 2 };
  int State() const { return state_; }
  // The tip window while it shows, else null.
  QWidget* TipWindow() const { return tip_.get(); }
  int HoverDelay() const { return static_cast<int>(timer_.Interval()); }

  void TrackHover(const QPoint& client);
  void CursorLeft();
  void ShowTip();
  void HideTip();
  // The cursor for MousePointer and MouseIcon (the default at design time).
  void ApplyCursor();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CBRMeterCtrl* control_;
  int state_ = kIdle;
  tw::Timer timer_;
  QPoint last_{-1, -1};
  std::unique_ptr<QWidget> tip_;
};

}  // namespace tw::brmeter
