// Helpers shared by the grid view's source files (grid_view*.cpp), not part of its
// interface: the text and colour conversions and the private structures of the painting;
// `Act`, which runs a screen's handler so that a failure does not take the event loop
// down; and the in-place editor, which the keys, the editing and the view's construction
// all reach.
#pragma once
#include <QColor>
#include <QFont>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <exception>

#include "platform/basic/encoding.h"
#include "platform/grid/view/grid_view.h"

namespace tw {

namespace grid_view_detail {

inline QString ToQ(const String& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }
inline String FromQ(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

inline QColor ToQColor(GridColor c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Colours of the parts the book does not colour.
inline const QColor kOutsideColor(0xD4, 0xD4, 0xD4);   // beyond the sheet's last row / column
inline const QColor kHeadingColor(0xF0, 0xF0, 0xF0);
inline const QColor kHeadingSelectedColor(0xD2, 0xD2, 0xD2);
inline const QColor kHeadingLineColor(0xA0, 0xA0, 0xA0);
inline const QColor kFrozenLineColor(0x60, 0x60, 0x60);
inline const QColor kSelectionColor(0x21, 0x73, 0x46);  // outline and active cell
inline const QColor kSelectionFill(0x21, 0x73, 0x46, 0x30);

inline constexpr int kTextPad = 2;        // pixels between a cell's edge and its text
inline constexpr Long kOverflowReach = 16;  // columns left of the view whose text may reach into it
inline constexpr Long kOverflowAhead = 4;

inline Qt::PenStyle BorderPenStyle(int style) {
  switch (style) {
    case 3: return Qt::DashLine;
    case 4: return Qt::DotLine;
    case 7: return Qt::DotLine;
    default: return Qt::SolidLine;
  }
}
inline int BorderWidth(int style) {
  switch (style) {
    case 2: return 2;
    case 5: return 3;
    default: return 1;
  }
}

inline Qt::BrushStyle FillBrush(int pattern) {
  switch (pattern) {
    case 1: return Qt::SolidPattern;
    case 2: return Qt::Dense4Pattern;
    case 3: return Qt::Dense2Pattern;
    case 4: return Qt::Dense6Pattern;
    case 5: return Qt::HorPattern;
    case 6: return Qt::VerPattern;
    case 7: return Qt::FDiagPattern;
    case 8: return Qt::BDiagPattern;
    case 9: return Qt::CrossPattern;
    case 10: return Qt::DiagCrossPattern;
    default: return Qt::Dense5Pattern;
  }
}

}  // namespace grid_view_detail

struct GridView::FontEntry {
  QFont font;
  QFontMetrics metrics;
  explicit FontEntry(const QFont& f) : font(f), metrics(f) {}
};

// One stretch of rows or columns drawn together: the frozen items or the scrolled ones.
struct GridView::Pane {
  Long first = 1, last = 0;         // items shown
  Long min_item = 1, max_item = 0;  // the items this pane can ever show
  int start = 0, end = 0;           // its extent in view coordinates
};

// One cell of a row being drawn.
struct GridView::RowCell {
  Long col = 0;
  int x = 0, w = 0;
  const GridCell* cell = nullptr;
  const GridStyle* style = nullptr;
  const void* font = nullptr;  // the FontEntry of the style
  QString text;
  int text_w = 0;
  int text_x1 = 0, text_x2 = 0;  // where the text may stand (it may reach over empty neighbours)
  int align = kHAlignLeft;
  bool has_text = false;
  bool no_right_line = false;  // a text runs over this cell's right edge
  bool covered = false;        // a neighbour's text runs over this (empty) cell
};

template <typename Fn>
bool GridView::Act(Fn&& fn) {
  QPointer<GridView> self(this);
  try {
    fn();
  } catch (const std::exception& e) {
    // A screen's handler that fails must not take the event loop down with it.
    qWarning("grid view: %s", e.what());
  }
  return !self.isNull();
}

// ---------------------------------------------------------------------------------------
// The in-place editor. Enter, Tab and (for an entry begun by typing) the arrows end the
// entry and move on; Esc drops it; leaving the editor for elsewhere ends it in place.

class GridCellEditor : public QLineEdit {
 public:
  explicit GridCellEditor(GridView* view) : QLineEdit(view->viewport()), view_(view) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    hide();
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        keyPressEvent(k);
        return true;
      }
    } else if (e->type() == QEvent::ShortcutOverride) {
      auto* k = static_cast<QKeyEvent*>(e);
      switch (k->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
          e->accept();
          return true;
        default:
          break;
      }
    }
    return QLineEdit::event(e);
  }

  void keyPressEvent(QKeyEvent* k) override {
    const bool shift = (k->modifiers() & Qt::ShiftModifier) != 0;
    using Move = GridView::EditMove;
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        view_->CommitEdit(shift ? Move::EnterUp : Move::Enter);
        return;
      case Qt::Key_Tab:
        view_->CommitEdit(shift ? Move::BackTab : Move::Tab);
        return;
      case Qt::Key_Backtab:
        view_->CommitEdit(Move::BackTab);
        return;
      case Qt::Key_Escape:
        view_->CancelEdit();
        return;
      case Qt::Key_Up:
        view_->CommitEdit(Move::Up);
        return;
      case Qt::Key_Down:
        view_->CommitEdit(Move::Down);
        return;
      case Qt::Key_Left:
        if (view_->edit_by_typing_) {
          view_->CommitEdit(Move::Left);
          return;
        }
        break;
      case Qt::Key_Right:
        if (view_->edit_by_typing_) {
          view_->CommitEdit(Move::Right);
          return;
        }
        break;
      default:
        break;
    }
    QLineEdit::keyPressEvent(k);
  }

  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    // A menu opened, another window in front or Alt alone (the menu bar's keyboard mode)
    // keep the entry open; Esc in the menu bar comes back to it.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason ||
        e->reason() == Qt::MenuBarFocusReason)
      return;
    view_->CommitEdit(GridView::EditMove::None);
  }

 private:
  GridView* view_;
};

}  // namespace tw
