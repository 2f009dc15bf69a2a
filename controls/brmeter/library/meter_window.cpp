/*
 * Hosts the meter in a Qt widget: painting goes to the control, while hover tips and the mouse
 * cursor are handled here. The tip moves through three states: a mouse move arms the timer and
 * goes from kIdle to kWaiting, and the timer's shot goes on to kShown. Leaving, a mouse press or a
 * focus change returns it to kIdle through HideTip. A time stamp shared by the meter windows
 * shortens the wait soon after earlier activity.
 */
#include "controls/brmeter/library/meter_window.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "controls/brmeter/library/meter_ctrl.h"
#include "controls/com/stock_picture.h"
#include "platform/basic/dates.h"
#include "platform/ui/qt_text.h"

namespace tw::brmeter {

long& LastTipActivity() {
  static long last = 0;
  return last;
}

// The cast drops the fraction, so times compare by whole seconds.
long TipClockSeconds() { return static_cast<long>(tw::Timer()); }

namespace {
// 8-pixel sans-serif, as the tip's font.
QFont TipFont() {
  // Used both to measure the text in ShowTip and to draw it, so the box fits what is painted. The
  // style hint guides the substitute when the family isn't installed.
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(8);
  return f;
}

class TipBoxWindow : public QWidget {
 public:
  explicit TipBoxWindow(QString text)
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), text_(std::move(text)) {
    // Showing the tip must not take the focus, since losing it makes the meter hide its tip.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("BRMeterTip"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom lines just outside the rectangle given, so it is
    // shrunk by one to keep them visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    p.fillRect(inside, QColor(0xFF, 0xFF, 0x80));
    p.setFont(TipFont());
    p.setClipRect(inside);
    // The text centred across, 4 pixels below the box's top.
    p.drawText(QRect(inside.left(), 4, inside.width(), inside.height()), Qt::AlignHCenter | Qt::AlignTop, text_);
  }

 private:
  QString text_;
};

Qt::CursorShape ShapeOf(int pointer) {
  switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;  // 0, 1 and 4 (icon)
  }
}
}  // namespace

MeterWindow::MeterWindow(CBRMeterCtrl* control, QWidget* parent) : QWidget(parent), control_(control), timer_(this, 0) {
  setObjectName(QStringLiteral("BRMeter"));
  // Without tracking, Qt reports moves only while a button is down, and hovering would not start a
  // tip.
  setMouseTracking(true);
  // Qt no longer clears the background, so the control's Paint has to cover the whole invalid
  // part.
  setAttribute(Qt::WA_OpaquePaintEvent);
  timer_.OnTimer([this] {
    // Stops the timer first, so each wait gives one shot.
    timer_.SetInterval(0);
    ShowTip();
  });
}

MeterWindow::~MeterWindow() {
  if (control_) control_->SetSite(nullptr);
}

void MeterWindow::paintEvent(QPaintEvent* event) {
  if (!control_) return;
  QPainter p(this);
  control_->Paint(p, rect(), event->rect());
}

// Moves during a wait don't restart it; they only update last_, so the tip appears at the latest
// position. While a button is held, moves can arrive from outside the widget, and those count as
// leaving.
void MeterWindow::TrackHover(const QPoint& client) {
  last_ = client;
  if (!control_ || !control_->Enabled()) return;
  QWidget* grabber = QWidget::mouseGrabber();
  if (state_ != kIdle || control_->ToolTip().empty() || (grabber && grabber != this)) {
    if (rect().contains(client)) return;
    CursorLeft();
    return;
  }
  const long now = TipClockSeconds();
  // Activity at 41.2 and a move at 41.9 both count as 41, so the wait is 250 ms; a move at 43.0
  // waits the full 1000.
  timer_.SetInterval(now - LastTipActivity() < 1 ? 250 : 1000);
  state_ = kWaiting;
}

void MeterWindow::CursorLeft() {
  // This point lies outside the widget, so ShowTip would refuse to open a tip for it.
  last_ = QPoint(-1, -1);
  if (state_ != kIdle) HideTip();
  LastTipActivity() = TipClockSeconds();
}

void MeterWindow::ShowTip() {
  if (!control_ || !rect().contains(last_)) {
    // Back to idle, so that the next move can arm the timer again.
    state_ = kIdle;
    return;
  }
  const QString text = ToQString(control_->ToolTip());
  const QFontMetrics fm(TipFont());
  const QPoint cursor = mapToGlobal(last_);
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // TipBox counts from the screen's corner, so the origin is taken off here and added back below:
  // on a screen starting at 1920, a cursor at 2000 is passed as 80.
  const Rect box = TipBox(cursor.x() - area.left(), cursor.y() - area.top(), fm.horizontalAdvance(text), fm.height(),
                          area.width(), area.height());
  tip_ = std::make_unique<TipBoxWindow>(text);
  tip_->setGeometry(area.left() + box.left, area.top() + box.top, box.Width(), box.Height());
  tip_->show();
  state_ = kShown;
}

// The state decides what to undo, an open tip or a running timer, so it is reset last.
void MeterWindow::HideTip() {
  if (state_ == kShown) tip_.reset();
  if (state_ == kWaiting) timer_.SetInterval(0);
  state_ = kIdle;
}

void MeterWindow::mouseMoveEvent(QMouseEvent* event) {
  TrackHover(event->position().toPoint());
  QWidget::mouseMoveEvent(event);
}

void MeterWindow::leaveEvent(QEvent* event) {
  CursorLeft();
  QWidget::leaveEvent(event);
}

void MeterWindow::mousePressEvent(QMouseEvent* event) {
  // A left press hides the tip but leaves the shared time stamp alone; the other buttons renew it.
  if (event->button() == Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    if (state_ != kIdle) HideTip();
    return;
  }
  if (state_ != kIdle) HideTip();
  LastTipActivity() = TipClockSeconds();
  QWidget::mousePressEvent(event);
}

void MeterWindow::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (state_ != kIdle) HideTip();
  LastTipActivity() = TipClockSeconds();
}

void MeterWindow::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (state_ != kIdle) HideTip();
  LastTipActivity() = TipClockSeconds();
}

// In design mode or with pointer 0 the widget has no cursor of its own and shows its parent's.
void MeterWindow::ApplyCursor() {
  if (!control_ || !control_->UserMode() || control_->MousePointer() == 0) {
    unsetCursor();
    return;
  }
  const int pointer = control_->MousePointer();
  if (pointer >= 0 && pointer <= 14) {
    setCursor(QCursor(ShapeOf(pointer)));
    return;
  }
  // 15, 99 and any other value: the mouse icon, when there is one.
  com::Dispatch* icon = control_->MouseIcon();
  const QPixmap pixmap(QString::fromUtf8(com::StockPicture::PathOf(icon).c_str()));
  // A picture of another type, or a file that doesn't load, falls back to the inherited cursor.
  if (com::StockPicture::TypeOf(icon) == com::StockPicture::kIcon && !pixmap.isNull())
    setCursor(QCursor(pixmap));
  else
    unsetCursor();
}

}  // namespace tw::brmeter
