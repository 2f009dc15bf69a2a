// GridView's keyboard: Tab kept from focus changes and every key of the grid.
#include "platform/grid/view/grid_view.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/basic/encoding.h"
#include "platform/grid/view/grid_view_detail.h"
#include "platform/grid/view/oriented_text.h"
#include "platform/grid/view/system_clipboard.h"

namespace tw {

using namespace grid_view_detail;

// Turns key presses on the grid into cursor moves, paging, clipboard work and cell entries. Tab
// and Backtab are taken before the base class can use them to move the focus, and join the other
// keys in keyPressEvent. There an open entry gets the key first; otherwise the view is synced, the
// book's active cell is read, and the key is tried as a navigation or editing key, then as a
// clipboard shortcut, then as printable text. A key that fits none of these goes to the base class
// unaccepted.
bool GridView::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      keyPressEvent(k);
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

void GridView::keyPressEvent(QKeyEvent* e) {
  if (editing_) {
    // Keys sent here while the entry is open belong to it. A key the editor does not take
    // (Shift, Ctrl or Alt alone, say) travels back up to this view while it is being
    // handed over: it goes on to the screen, never to the editor again.
    if (key_to_editor_) {
      e->ignore();
      return;
    }
    key_to_editor_ = true;
    QCoreApplication::sendEvent(editor_, e);
    key_to_editor_ = false;
    e->accept();  // the editor's delivery has already passed it up to the screen if unused
    return;
  }
  Sync();
  const Qt::KeyboardModifiers mods = e->modifiers();
  const bool shift = (mods & Qt::ShiftModifier) != 0;
  const bool ctrl = (mods & Qt::ControlModifier) != 0;
  // Meta counts as Alt here, so a Meta combination does not start an entry by typing.
  const bool alt = (mods & (Qt::AltModifier | Qt::MetaModifier)) != 0;
  Long ar = 1, ac = 1;
  book_->ReadActiveCell(ar, ac);
  // Finds the first visible item after the frozen ones: with 2 frozen rows and row 3 hidden it
  // gives row 4. If nothing visible follows them, it looks again from item 1, and the result stays
  // at 1 or above even on an empty axis.
  auto first_unfrozen = [](const GridAxis& axis) {
    Long i = axis.FirstVisibleFrom(axis.Frozen() + 1);
    if (i > axis.Count()) i = axis.FirstVisibleFrom(1);
    return std::max<Long>(1, std::min(i, axis.Count()));
  };
  // Accepted in advance because the handled branches simply return; the fall-through at the end
  // takes it back.
  e->accept();
  switch (e->key()) {
    case Qt::Key_Up: ctrl ? JumpToDataEdge(-1, 0, shift) : MoveBy(-1, 0, shift); return;
    case Qt::Key_Down: ctrl ? JumpToDataEdge(1, 0, shift) : MoveBy(1, 0, shift); return;
    case Qt::Key_Left: ctrl ? JumpToDataEdge(0, -1, shift) : MoveBy(0, -1, shift); return;
    case Qt::Key_Right: ctrl ? JumpToDataEdge(0, 1, shift) : MoveBy(0, 1, shift); return;
    case Qt::Key_Tab: TabBy(shift ? -1 : 1); return;
    case Qt::Key_Backtab: TabBy(-1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: EnterBy(shift ? -1 : 1); return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      // The scroll position and the cursor move by the same number of items, so the cursor keeps
      // roughly its place on the screen.
      const int page = rows_.WholeScrolledItems(viewport()->height());
      const int sign = e->key() == Qt::Key_PageDown ? 1 : -1;
      rows_.SetScrollIndex(rows_.ScrollIndex() + sign * page);
      UpdateScrollBars();
      MoveBy(sign * page, 0, shift);
      return;
    }
    case Qt::Key_Home:
      if (ctrl) {
        rows_.SetScrollIndex(0);
        cols_.SetScrollIndex(0);
        UpdateScrollBars();
        MoveActive(first_unfrozen(rows_), first_unfrozen(cols_), false);
      } else {
        cols_.SetScrollIndex(0);
        UpdateScrollBars();
        MoveActive(ar, first_unfrozen(cols_), false);
      }
      return;
    case Qt::Key_End: {
      const Long last_col = std::max<Long>(1, book_->LastCol());
      if (ctrl) MoveActive(std::max<Long>(1, book_->LastUsedRow()), last_col, false);
      else MoveActive(ar, last_col, false);
      return;
    }
    case Qt::Key_F2:
      // Passing false keeps Left and Right moving the caret inside the editor; an entry begun by
      // typing is committed by them instead.
      if (CellEditable(ar, ac)) StartEdit(ToQ(book_->EntryRC(ar, ac)), false);
      else QApplication::beep();
      return;
    case Qt::Key_Delete:
      Clear();
      return;
    default:
      break;
  }
  if (e->matches(QKeySequence::Copy)) {
    if (Act([&] { book_->CopyToClipboard(); })) Sync();
    return;
  }
  if (e->matches(QKeySequence::Cut)) {
    Cut();
    return;
  }
  if (e->matches(QKeySequence::Paste)) {
    Paste();
    return;
  }
  const QString text = e->text();
  // The typed character becomes the whole initial text, replacing the cell's content. The isPrint
  // test keeps out control characters such as Backspace.
  if (!ctrl && !alt && !text.isEmpty() && text.at(0).isPrint()) {
    if (CellOpensToTyping(ar, ac)) StartEdit(text, true);
    else QApplication::beep();
    return;
  }
  e->ignore();
  QAbstractScrollArea::keyPressEvent(e);
}

}  // namespace tw
