// The list's window: lays out and paints the rows, columns, headings, focus rectangle and
// border effect from the model, owns the two scroll bars (range 0 to 100, made at the first
// run-mode paint), and turns keys, mouse and scroll-bar actions into the model's steps and
// the control's events.
#pragma once
#include <QFont>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <cstdint>

class QKeyEvent;

namespace tw::brvlist {

// The key code the list's KeyDown and KeyUp events report for a key: the virtual-key code
// (Shift 16, Ctrl 17, Alt 18, Delete 46, F1 112, "A" 65 ...); 0 for a key it does not know.
int16_t VListKeyCode(const QKeyEvent* e);

class CBRVListCtrl;

class VListWindow : public QWidget {
 public:
  VListWindow(CBRVListCtrl* control, QWidget* parent);
  void Detach() { control_ = nullptr; }

  QFont ListFont() const;
  // Row height and column unit from the fonts; rows that fit.
  void FontChanged();
  void InvalidateList(bool erase);
  // Moves the bars to their places and their thumbs to the model's values.
  void PlaceBars();
  void SyncBars();
  QScrollBar* VerticalBar() const { return vbar_; }
  QScrollBar* HorizontalBar() const { return hbar_; }
  // Makes the bars (what the first run-mode paint does).
  void EnsureBars();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Measure();
  void DrawRow(class QPainter& p, const QRect& row, bool selected, const std::vector<std::string>& columns);
  void DrawBorder(class QPainter& p);
  void OnBar(bool vertical, int action);
  void MouseEvent(int event, class QMouseEvent* e);

  CBRVListCtrl* control_;
  QPointer<QScrollBar> vbar_, hbar_;
  bool syncing_ = false;
};

}  // namespace tw::brvlist
