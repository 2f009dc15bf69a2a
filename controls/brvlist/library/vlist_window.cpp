/*
 * Paints a multi-column list and passes input to its VListModel, which holds the scroll position,
 * selection, caret and measured sizes. The constructor installs callbacks in the model, so its
 * changes come back here as repaints, bar placement or queued data events. A run-mode paint
 * measures, makes the bars if needed, draws headings, border and rows, and then updates the
 * horizontal thumb from the widths it has just drawn. Keys, mouse and bar actions go to the model
 * where it has a step for them, and the control fires the events. Handlers that need the control
 * do nothing once Detach has cleared control_.
 */
#include "controls/brvlist/library/vlist_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "controls/brvlist/library/vlist_ctrl.h"
#include "controls/com/ui/control_ui.h"
#include "platform/ui/qt_text.h"

namespace tw::brvlist {

namespace {
// The translated colour carries red in its lowest byte: 0x00FF8000 gives red 0, green 128 and blue
// 255.
QColor ColorOf(uint32_t ole) {
  const uint32_t rgb = com::TranslateColor(ole);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int Flags(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? VListModel::kShift : 0) | (m & Qt::ControlModifier ? VListModel::kCtrl : 0);
}

// The bits the events report, kept apart from the model's own flags above; Shift with Alt gives 1
// | 4 = 5.
int16_t ShiftState(Qt::KeyboardModifiers m) {
  return static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                              (m & Qt::AltModifier ? 4 : 0));
}

}  // namespace

// The key code KeyDown and KeyUp report: the virtual-key code the key has on the systems
// the list's users come from, one table for every key a keyboard sends. Letters report
// their capital's code and digits their own, whatever Shift does; a shifted punctuation
// key reports its key's code; a key of the number pad its own code; a key the table does
// not know reports 0.
int16_t VListKeyCode(const QKeyEvent* e) {
  const int key = e->key();
  const bool keypad = (e->modifiers() & Qt::KeypadModifier) != 0;
  // Qt uses the same key value for both sets of digits and tells them apart by the modifier, so
  // this test must come before the plain digits: 5 on the pad gives 0x65, 5 in the top row 0x35.
  if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(0x60 + (key - Qt::Key_0));
  // Qt's values for digits and capital letters equal their ASCII codes, so they pass through
  // unchanged.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(key);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>(key);
  // The function keys run on without a gap in both numberings: F5 gives 0x70 + 4 = 0x74.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<int16_t>(0x70 + (key - Qt::Key_F1));
  struct Code {
    int qt;
    int16_t code;
    bool keypadOnly;
  };
  // The first matching entry wins, so the number pad's entries must stay ahead of the general ones
  // for the same key. Plus on the pad stops at 0x6B; elsewhere that entry is passed over and the
  // later one gives 0xBB.
  static constexpr Code kCodes[] = {
      {Qt::Key_Asterisk, 0x6A, true}, {Qt::Key_Plus, 0x6B, true}, {Qt::Key_Minus, 0x6D, true},
      {Qt::Key_Period, 0x6E, true}, {Qt::Key_Comma, 0x6E, true}, {Qt::Key_Slash, 0x6F, true},
      {Qt::Key_Backspace, 0x08, false}, {Qt::Key_Tab, 0x09, false}, {Qt::Key_Backtab, 0x09, false},
      {Qt::Key_Clear, 0x0C, false}, {Qt::Key_Return, 0x0D, false}, {Qt::Key_Enter, 0x0D, false},
      {Qt::Key_Shift, 0x10, false}, {Qt::Key_Control, 0x11, false}, {Qt::Key_Alt, 0x12, false},
      {Qt::Key_AltGr, 0x12, false}, {Qt::Key_Pause, 0x13, false}, {Qt::Key_CapsLock, 0x14, false},
      {Qt::Key_Escape, 0x1B, false}, {Qt::Key_Space, 0x20, false}, {Qt::Key_PageUp, 0x21, false},
      {Qt::Key_PageDown, 0x22, false}, {Qt::Key_End, 0x23, false}, {Qt::Key_Home, 0x24, false},
      {Qt::Key_Left, 0x25, false}, {Qt::Key_Up, 0x26, false}, {Qt::Key_Right, 0x27, false},
      {Qt::Key_Down, 0x28, false}, {Qt::Key_Select, 0x29, false}, {Qt::Key_Printer, 0x2A, false},
      {Qt::Key_Execute, 0x2B, false}, {Qt::Key_Print, 0x2C, false}, {Qt::Key_Insert, 0x2D, false},
      {Qt::Key_Delete, 0x2E, false}, {Qt::Key_Help, 0x2F, false}, {Qt::Key_Meta, 0x5B, false},
      {Qt::Key_Super_L, 0x5B, false}, {Qt::Key_Super_R, 0x5C, false}, {Qt::Key_Menu, 0x5D, false},
      {Qt::Key_NumLock, 0x90, false}, {Qt::Key_ScrollLock, 0x91, false},
      // Punctuation keys, unshifted and shifted (US layout).
      {Qt::Key_Semicolon, 0xBA, false}, {Qt::Key_Colon, 0xBA, false}, {Qt::Key_Equal, 0xBB, false},
      {Qt::Key_Plus, 0xBB, false}, {Qt::Key_Comma, 0xBC, false}, {Qt::Key_Less, 0xBC, false},
      {Qt::Key_Minus, 0xBD, false}, {Qt::Key_Underscore, 0xBD, false}, {Qt::Key_Period, 0xBE, false},
      {Qt::Key_Greater, 0xBE, false}, {Qt::Key_Slash, 0xBF, false}, {Qt::Key_Question, 0xBF, false},
      {Qt::Key_QuoteLeft, 0xC0, false}, {Qt::Key_AsciiTilde, 0xC0, false}, {Qt::Key_BracketLeft, 0xDB, false},
      {Qt::Key_BraceLeft, 0xDB, false}, {Qt::Key_Backslash, 0xDC, false}, {Qt::Key_Bar, 0xDC, false},
      {Qt::Key_BracketRight, 0xDD, false}, {Qt::Key_BraceRight, 0xDD, false}, {Qt::Key_Apostrophe, 0xDE, false},
      {Qt::Key_QuoteDbl, 0xDE, false}, {Qt::Key_Exclam, 0x31, false}, {Qt::Key_At, 0x32, false},
      {Qt::Key_NumberSign, 0x33, false}, {Qt::Key_Dollar, 0x34, false}, {Qt::Key_Percent, 0x35, false},
      {Qt::Key_AsciiCircum, 0x36, false}, {Qt::Key_Ampersand, 0x37, false}, {Qt::Key_Asterisk, 0x38, false},
      {Qt::Key_ParenLeft, 0x39, false}, {Qt::Key_ParenRight, 0x30, false},
  };
  for (const Code& c : kCodes) {
    if (c.qt == key && (!c.keypadOnly || keypad)) return c.code;
  }
  return 0;
}

VListWindow::VListWindow(CBRVListCtrl* control, QWidget* parent) : QWidget(parent), control_(control) {
  setObjectName(QStringLiteral("BRVList"));
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the background before a paint, so paintEvent has to fill the whole window
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  VListModel& m = control_->Model();
  // The item number is ignored and the whole window is marked for painting; Qt merges such
  // requests, so a burst of model changes costs few paints. These callbacks hold a bare this, so
  // the model must not call them once the window is gone.
  m.view.redrawItem = [this](long, bool) { InvalidateList(false); };
  m.view.invalidateList = [this](bool erase) { InvalidateList(erase); };
  m.view.toggleFocusRect = [this] { InvalidateList(false); };
  m.view.repaint = [this] { update(); };
  // Focus on either scroll bar counts as focus on the list, which keeps the caret's rectangle
  // visible while a bar has it.
  m.view.hasFocus = [this] {
    QWidget* f = QApplication::focusWidget();
    return f && (f == this || f == vbar_ || f == hbar_);
  };
  m.view.barsChanged = [this] { PlaceBars(); };
  // The cursor's data events arrive later, as the window's own posted call.
  m.postDataEvent = [this](uint32_t flags) {
    // Detach may have cleared control_ by the time the call runs, and then the event is dropped.
    // The pointer is tested again after OnDataEvent because the window may be destroyed during
    // that call.
    QPointer<VListWindow> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, flags] {
          if (self && self->control_) self->control_->Model().OnDataEvent(flags, true);
          if (self) self->SyncBars();
        },
        Qt::QueuedConnection);
  };
  // Gives the model its first sizes before anything is painted.
  FontChanged();
}

// Falls back to the widget's own font after Detach, when there is no control to ask.
QFont VListWindow::ListFont() const {
  if (!control_) return font();
  return com::ToQFont(control_->Font());
}

void VListWindow::Measure() {
  if (!control_) return;
  VListModel& m = control_->Model();
  m.width = width();
  m.height = height();
  const QFontMetrics fm(ListFont());
  // The floor of 1 matters: with a height of 0 the paint loop would stop at its first row, and
  // with a character width of 0 DrawRow would skip the columns as having no width.
  m.rowHeight = std::max(1, fm.ascent() + fm.descent());
  // The unit of the widths: the window's own font, not the list font.
  m.avgCharWidth = std::max(1, QFontMetrics(font()).averageCharWidth());
  m.scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  m.scrollBarHeight = m.scrollBarWidth;
}

void VListWindow::FontChanged() {
  Measure();
  update();
}

// The erase flag makes no difference, since paintEvent fills the background each time.
void VListWindow::InvalidateList(bool) { update(); }

void VListWindow::EnsureBars() {
  // Run on each run-mode paint, so it must return early once both bars exist; PlaceBars at the end
  // asks for another paint.
  if (!control_ || (vbar_ && hbar_)) return;
  VListModel& m = control_->Model();
  Measure();
  if (!vbar_) {
    vbar_ = new QScrollBar(Qt::Vertical, this);
    vbar_->setObjectName(QStringLiteral("VerticalBar"));
    // The range is fixed and does not follow the number of items, so the model's thumbs have to be
    // on the same scale of 0 to 100.
    vbar_->setRange(0, 100);
    // The signal is actionTriggered and not valueChanged because setValue does not emit it; the
    // values SyncBars sets therefore do not come back as scroll steps.
    connect(vbar_, &QScrollBar::actionTriggered, this, [this](int action) { OnBar(true, action); });
  }
  if (!hbar_) {
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    hbar_->setObjectName(QStringLiteral("HorizontalBar"));
    hbar_->setRange(0, 100);
    connect(hbar_, &QScrollBar::actionTriggered, this, [this](int action) { OnBar(false, action); });
  }
  m.barsExist = true;
  m.UpdateVertThumb();
  PlaceBars();
}

void VListWindow::PlaceBars() {
  if (!control_ || !vbar_ || !hbar_) return;
  VListModel& m = control_->Model();
  Measure();
  const int W = width(), H = height(), cx = m.scrollBarWidth, cy = m.scrollBarHeight;
  // Where both bars show, each gives up room to the other, which leaves the corner that DrawBorder
  // fills.
  const int Hv = m.hScroll ? H - cy : H;
  const int Wh = m.vertBarVisible ? W - cx : W;
  QRect v, h;  // left, top, right, bottom as rectangles
  // Right and bottom are exclusive here, and a window too small for its bars gives an empty box,
  // not a negative size.
  auto box = [](int l, int t, int r, int b) { return QRect(l, t, std::max(0, r - l), std::max(0, b - t)); };
  // The offsets keep the bars inside the lines DrawBorder draws for the same effect, so change the
  // two together. Without a border, a window of 200 by 100 with both bars 16 thick has Hv = 84 and
  // Wh = 184: the vertical bar covers x 184 to 200 and y 0 to 84, the horizontal one x 0 to 183
  // and y 84 to 100.
  switch (m.borderEffect) {
    case 1: v = box(W - cx - 1, 2, W - 1, Hv - 2); h = box(2, H - cy - 2, Wh, H - 2); break;
    case 2: v = box(W - cx - 2, 2, W - 2, Hv - 2); h = box(2, H - cy - 2, Wh - 1, H - 2); break;
    case 3: v = box(W - cx - 2, 0, W - 2, Hv - 2); h = box(0, H - cy - 2, Wh - 1, H - 2); break;
    case 4: v = box(W - cx - 4, 3, W - 4, Hv - 2); h = box(3, H - cy - 2, Wh - 2, H - 2); break;
    default: v = box(W - cx, 0, W, Hv); h = box(0, H - cy, Wh - 1, H); break;
  }
  vbar_->setGeometry(v);
  hbar_->setGeometry(h);
  // In design mode the bars stay hidden whatever the model says.
  vbar_->setVisible(m.vertBarVisible && control_->UserMode());
  hbar_->setVisible(m.hScroll && control_->UserMode());
  SyncBars();
}

void VListWindow::SyncBars() {
  // setValue emits signals, and syncing_ stops a call that comes back in through them.
  if (!control_ || !vbar_ || !hbar_ || syncing_) return;
  syncing_ = true;
  const VListModel& m = control_->Model();
  vbar_->setValue(m.vertThumb);
  hbar_->setValue(m.horzThumb);
  syncing_ = false;
  update();
}

// Both bars share the model's step names, so on the horizontal bar LineUp and LineDown mean a step
// towards its minimum or maximum.
void VListWindow::OnBar(bool vertical, int action) {
  if (!control_) return;
  VListModel& m = control_->Model();
  using S = VListModel::Scroll;
  S what;
  QScrollBar* bar = vertical ? vbar_ : hbar_;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: what = S::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: what = S::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: what = S::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: what = S::PageDown; break;
    case QAbstractSlider::SliderToMinimum: what = S::Top; break;
    case QAbstractSlider::SliderToMaximum: what = S::Bottom; break;
    case QAbstractSlider::SliderMove: what = S::Track; break;
    default: return;
  }
  // Qt emits the signal after moving the slider position but before changing the value, so the
  // position written back below is the one the bar ends up with.
  vertical ? m.VertScroll(what, bar->sliderPosition()) : m.HorzScroll(what, bar->sliderPosition());
  // The bar shows the model's thumb, not its own step.
  bar->setSliderPosition(vertical ? m.vertThumb : m.horzThumb);
  update();
}

void VListWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // PlaceBars measures too, but returns early while there are no bars; this call keeps the model's
  // size current until then.
  Measure();
  PlaceBars();
}

void VListWindow::DrawRow(QPainter& p, const QRect& row, bool selected, const std::vector<std::string>& columns) {
  VListModel& m = control_->Model();
  const QColor back = selected ? palette().color(QPalette::Highlight) : ColorOf(control_->BackColor());
  const QColor ink = selected ? palette().color(QPalette::HighlightedText) : ColorOf(control_->ForeColor());
  // A row without columns is still painted over its full width, in the selection colour if
  // selected.
  if (columns.empty()) {
    p.fillRect(row, back);
    return;
  }
  // Scrolling right moves the start left. With an offset of 30 and columns of 70 and 50 pixels,
  // the first cell begins at -30 and the second at 40, while total still reaches 120.
  int x = -m.horzOffset, total = 0, lastRight = 0;
  bool drawn = false;
  for (size_t k = 0; k < columns.size(); ++k) {
    // Column widths count average characters: a width of 10 at 7 pixels gives 70. A column of
    // width 0 is hidden and takes no room.
    const int w = static_cast<int16_t>(m.ColWidth(static_cast<int>(k)) * m.avgCharWidth);
    if (w == 0) continue;
    // The cell box from the control's left edge; the text starts at the row's left plus x
    // and is cut at the box (drawText clips to its rectangle).
    const QRect cell = QRect(x, row.top(), w, row.height()).intersected(row);
    p.fillRect(cell, back);
    const QRect textBox = QRect(QPoint(row.left() + x, row.top()), cell.bottomRight()).intersected(cell);
    if (!columns[k].empty() && !textBox.isEmpty()) {
      p.setPen(ink);
      p.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQString(columns[k]));
    }
    total += w;
    x += w;
    // QRect::right() is the last pixel inside the cell, so one more gives the edge where the next
    // begins.
    lastRight = cell.right() + 1;
    drawn = true;
  }
  if (drawn && lastRight < row.right() + 1)
    p.fillRect(QRect(QPoint(lastRight - m.avgCharWidth + 1, row.top()), QPoint(row.right(), row.bottom())), back);
  // total holds the unclipped widths, so the widest row is known even when part of it is scrolled
  // out of sight.
  m.maxRowWidth = std::max(m.maxRowWidth, total);
}

void VListWindow::DrawBorder(QPainter& p) {
  VListModel& m = control_->Model();
  const QPalette pal = palette();
  const QColor A = pal.color(QPalette::Dark), B = pal.color(QPalette::Shadow), C = pal.color(QPalette::Light),
               D = Qt::black, S = ColorOf(m.shadowColor);
  // R and Bo lie one past the last pixel, so the outermost visible lines are at R - 1 and Bo - 1.
  const int L = 0, T = 0, R = width(), Bo = height();
  // Fills the square between the two bars, which neither of them covers.
  if (vbar_ && hbar_ && vbar_->isVisible() && hbar_->isVisible())
    p.fillRect(QRect(hbar_->width() + 1, vbar_->height(), vbar_->width(), vbar_->height()), pal.color(QPalette::Button));
  // Joins each point to the next, so n points give n - 1 lines of one pixel.
  auto lines = [&p](const QColor& c, std::initializer_list<QPoint> pts) {
    p.setPen(QPen(c, 1));
    const std::vector<QPoint> v(pts);
    for (size_t i = 1; i < v.size(); ++i) p.drawLine(v[i - 1], v[i]);
  };
  // Strokes overlap at the corners and the later one wins, so their order is part of the look.
  // Effect 1 is two nested frames, light at the outer left and top and shadow at the outer right
  // and bottom; effect 2 swaps those sides and looks sunken.
  switch (m.borderEffect) {
    case 1:
      lines(A, {{L + 1, Bo - 1}, {L + 1, T}, {L + 1, T + 1}, {R - 1, T + 1}});
      lines(C, {{L, Bo - 2}, {L, T}, {R - 1, T}});
      lines(D, {{R - 2, T + 1}, {R - 2, Bo - 1}, {R - 2, Bo - 2}, {L + 1, Bo - 2}});
      lines(B, {{R - 1, T}, {R - 1, Bo}, {R - 1, Bo - 1}, {L, Bo - 1}});
      break;
    case 2:
      lines(A, {{R - 2, T + 2}, {R - 2, Bo - 1}, {R - 2, Bo - 2}, {L, Bo - 2}});
      lines(D, {{L + 1, Bo - 2}, {L + 1, T}, {L + 1, T + 1}, {R - 1, T + 1}});
      lines(B, {{L, Bo - 1}, {L, T}, {R, T}});
      lines(C, {{R - 1, T + 1}, {R - 1, Bo}, {R - 1, Bo - 1}, {L, Bo - 1}});
      break;
    case 3:
      // The black frame stops three pixels short at the right and bottom. Two lines in the shadow
      // colour fill that strip, starting further in than the frame to look cast by it, and the
      // last four strokes paint the notches left at the top right and bottom left.
      lines(D, {{L, T}, {R - 3, T}, {R - 3, T}, {R - 3, Bo - 2}, {R - 3, Bo - 3}, {L, Bo - 3}, {L, Bo - 3}, {L, T}});
      lines(S, {{L + 1, Bo - 2}, {R - 1, Bo - 2}, {R - 2, Bo - 2}, {R - 2, T + 2}});
      lines(S, {{L + 2, Bo - 1}, {R, Bo - 1}, {R - 1, Bo - 1}, {R - 1, T + 3}});
      lines(A, {{R - 2, T}, {R - 2, T + 2}});
      lines(A, {{R - 1, T}, {R - 1, T + 3}});
      lines(A, {{L, Bo - 2}, {L + 1, Bo - 2}});
      lines(A, {{L, Bo - 1}, {L + 2, Bo - 1}});
      break;
    case 4:
      lines(B, {{L, T}, {R - 2, T}, {R - 2, T}, {R - 2, Bo - 1}, {R - 2, Bo - 2}, {L, Bo - 2}, {L, Bo - 2}, {L, T}});
      lines(C, {{L + 1, T + 1}, {R, T + 1}, {R - 1, T + 1}, {R - 1, Bo}, {R - 1, Bo - 1}, {L, Bo - 1}, {L - 1, Bo - 1},
                {L - 1, T + 1}});
      lines(A, {{L + 2, Bo - 2}, {L + 2, T + 2}, {L + 2, T + 2}, {R - 2, T + 2}});
      lines(A, {{R - 1, T}, {R - 1, T + 1}});
      break;
    default: break;
  }
}

void VListWindow::paintEvent(QPaintEvent*) {
  if (!control_) return;
  QPainter p(this);
  VListModel& m = control_->Model();
  const QColor back = ColorOf(control_->BackColor());
  p.fillRect(rect(), back);
  p.setFont(ListFont());
  if (!control_->UserMode()) {
    // Design mode: the container's name for the control, nothing else.
    p.setPen(ColorOf(control_->ForeColor()));
    // drawText takes the baseline at a point, so adding the ascent puts the top of the text 4
    // pixels down.
    p.drawText(QPoint(4, 4 + QFontMetrics(ListFont()).ascent()), ToQString(control_->DisplayName()));
    return;
  }
  EnsureBars();
  // The areas and the row count below are asked of the model, so its sizes must be current first.
  Measure();
  const Area a = m.ListArea();
  if (!m.headingList.empty()) {
    const Area h = m.HeadingArea();
    DrawRow(p, QRect(h.left, h.top, h.width, h.height), false, m.headingList);
  }
  DrawBorder(p);
  const long rows = m.VisibleRows();
  // The vertical bar only when the items do not fit.
  const bool wanted = !(m.listCount < rows - 1);
  // PlaceBars ends in update(), so calling it without a change would make each paint ask for the
  // next. After a change that extra paint is needed, because the list area above was taken with
  // the old setting.
  if (wanted != m.vertBarVisible) {
    m.vertBarVisible = wanted;
    PlaceBars();
  }
  p.save();
  const QRect list(a.left, a.top, a.width, a.height);
  // Keeps the rows off the border already drawn.
  p.setClipRect(list);
  // Reset after the headings are drawn, so that just the item rows shown decide the width used for
  // horizontal scrolling.
  m.maxRowWidth = 0;
  const bool focused = m.view.hasFocus && m.view.hasFocus();
  for (long r = 0; r < rows; ++r) {
    // The loop does not stop at listCount: 3 items in 10 visible rows ask the model about items 3
    // to 9 as well, so both of its calls below must accept indexes past the end.
    const long item = m.topIndex + r;
    const int top = a.top + static_cast<int>(r) * m.rowHeight;
    // The last row is cut at the end of the area. Rows 16 high in an area of 40 start at 0, 16 and
    // 32, the third keeps 8 pixels, and a fourth would come out negative and end the loop.
    const QRect row(a.left, top, a.width, std::min(m.rowHeight, a.Bottom() - top));
    if (row.height() <= 0) break;
    DrawRow(p, row, m.IsItemSelected(item), m.GetItemColumns(item));
    if (item == m.caret && focused) {
      QPen dotted(palette().color(QPalette::Text), 1, Qt::DotLine);
      p.setPen(dotted);
      p.setBrush(Qt::NoBrush);
      // A pen of one pixel draws the outline one pixel beyond the rectangle's width and height,
      // hence the adjustment.
      p.drawRect(row.adjusted(0, 0, -1, -1));
    }
  }
  p.restore();
  // Has to follow the loop, which is what finds maxRowWidth.
  m.UpdateHorzThumb();
  // Compared first because SyncBars asks for another paint; without the test, painting would never
  // settle.
  if (hbar_ && hbar_->value() != m.horzThumb) SyncBars();
}

void VListWindow::keyPressEvent(QKeyEvent* e) {
  if (!control_) return;
  VListModel& m = control_->Model();
  using K = VListModel::Key;
  K key = K::Other;
  switch (e->key()) {
    case Qt::Key_Up: key = K::Up; break;
    case Qt::Key_Down: key = K::Down; break;
    case Qt::Key_PageUp: key = K::PageUp; break;
    case Qt::Key_PageDown: key = K::PageDown; break;
    default: break;
  }
  bool click = false;
  // A key the model uses fires no KeyDown or KeyPress; the container hears at most a Click, when
  // the model sets the flag.
  if (m.KeyDown(key, Flags(e->modifiers()), &click)) {
    SyncBars();
    if (click) {
      std::vector<com::Variant> none;
      control_->Fire(kEventClick, none);
    }
    e->accept();
    return;
  }
  SyncBars();
  // The keys the list does not use go to the container as KeyDown, then KeyPress when the
  // key types a character. Delete types none, though the window system gives it the text
  // DEL (127); only Ctrl+Backspace types that one.
  com::Variant code(VListKeyCode(e));
  // The key code goes by reference to a local variable, so the arguments are valid for this call
  // alone, and a value the handler puts there is not read back.
  std::vector<com::Variant> args{com::Variant::RefTo(&code), com::Variant(ShiftState(e->modifiers()))};
  control_->Fire(kEventKeyDown, args);
  const bool typesDel = e->key() == Qt::Key_Backspace && (e->modifiers() & Qt::ControlModifier) != 0;
  // KeyPress carries the first character of the text, and just when its code fits in one byte.
  if (!e->text().isEmpty() && e->text().at(0).unicode() < 256 && (e->text().at(0).unicode() != 0x7F || typesDel)) {
    com::Variant ascii(static_cast<int16_t>(e->text().at(0).unicode()));
    std::vector<com::Variant> press{com::Variant::RefTo(&ascii)};
    control_->Fire(kEventKeyPress, press);
  }
  e->accept();
}

void VListWindow::keyReleaseEvent(QKeyEvent* e) {
  if (!control_) return;
  com::Variant code(VListKeyCode(e));
  std::vector<com::Variant> args{com::Variant::RefTo(&code), com::Variant(ShiftState(e->modifiers()))};
  // Fired for keys the list used itself too, so releasing Up gives a KeyUp that had no KeyDown
  // before it.
  control_->Fire(kEventKeyUp, args);
}

bool VListWindow::event(QEvent* e) {
  // Arrow and page keys stay with the list (the container does not navigate with them).
  if (e->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Accepting the override makes Qt deliver the key as an ordinary key press and not as a
    // shortcut. Left and Right are included although the model has no step for them here; they
    // reach the container as KeyDown.
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right ||
        key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
      e->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

void VListWindow::MouseEvent(int event, QMouseEvent* e) {
  // While the mouse moves, Qt reports no single button, so MouseMove carries 0 even during a drag.
  const int16_t button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 0;
  std::vector<com::Variant> args{com::Variant(button), com::Variant(ShiftState(e->modifiers())),
                                 com::Variant(static_cast<float>(e->position().x())),
                                 com::Variant(static_cast<float>(e->position().y()))};
  control_->Fire(event, args);
}

void VListWindow::mousePressEvent(QMouseEvent* e) {
  if (!control_) return;
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  // Other buttons skip the model, so they change no selection and just report MouseDown.
  if (e->button() != Qt::LeftButton) {
    MouseEvent(kEventMouseDown, e);
    return;
  }
  const QPoint pt = e->position().toPoint();
  // When the model turns the press down, there is no repaint and no MouseDown.
  if (!control_->Model().MousePress(pt.x(), pt.y(), Flags(e->modifiers()))) return;
  update();
  MouseEvent(kEventMouseDown, e);
}

void VListWindow::mouseMoveEvent(QMouseEvent* e) {
  if (!control_) return;
  // buttons() gives the buttons held down; button() would be empty during a move.
  if (e->buttons() & Qt::LeftButton) {
    const QPoint pt = e->position().toPoint();
    control_->Model().MouseMove(pt.x(), pt.y(), Flags(e->modifiers()));
    update();
  }
  MouseEvent(kEventMouseMove, e);
}

void VListWindow::mouseReleaseEvent(QMouseEvent* e) {
  if (!control_) return;
  if (e->button() == Qt::LeftButton) {
    const QPoint pt = e->position().toPoint();
    // The model finishes the press before the events go out, so handlers for MouseUp and then
    // Click see the final state.
    control_->Model().MouseRelease(pt.x(), pt.y());
    update();
  }
  MouseEvent(kEventMouseUp, e);
  if (e->button() == Qt::LeftButton) {
    std::vector<com::Variant> none;
    control_->Fire(kEventClick, none);
  }
}

void VListWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!control_) return;
  std::vector<com::Variant> none;
  control_->Fire(kEventDblClick, none);
  // Qt's default handler passes the event on to mousePressEvent, so the second press still reaches
  // the model, after DblClick has fired.
  QWidget::mouseDoubleClickEvent(e);
}

void VListWindow::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // The caret's rectangle depends on the focus, so gaining or losing it needs a repaint.
  update();
}

void VListWindow::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

}  // namespace tw::brvlist
