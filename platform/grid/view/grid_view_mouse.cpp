// GridView's mouse: selecting cells, headings and sheets, dragging heading borders and
// double clicks.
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

// Turns mouse presses, moves, releases and double clicks into selections, heading sizes and cell
// edits. A press records in drag_ what the drag is for, along with its anchor or starting size;
// moves read that state to scroll, extend the selection or resize, and the release applies a last
// size and clears it. The book is changed inside Act, whose handlers may destroy the view, so Sync
// runs only if the view still exists.
void GridView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(e);
    return;
  }
  QPointer<GridView> self(this);
  if (editing_) {
    // The open entry is committed before the position is looked up, since the commit can scroll
    // the grid. The click is dropped if a handler destroyed the view or an entry is open again.
    CommitEdit(EditMove::None);
    if (!self || editing_) return;
  }
  setFocus(Qt::MouseFocusReason);
  Sync();
  const QPoint pos = e->position().toPoint();
  // A border between two headings: sizing, not selecting.
  if (const Long col = ColBorderAt(pos)) {
    // The press position and starting size stay fixed for the whole drag, so each move computes
    // the size afresh and rounding does not build up.
    drag_ = Drag::ColSize;
    resize_item_ = col;
    resize_press_ = pos.x();
    resize_start_ = cols_.Size(col);
    return;
  }
  if (const Long row = RowBorderAt(pos)) {
    drag_ = Drag::RowSize;
    resize_item_ = row;
    resize_press_ = pos.y();
    resize_start_ = rows_.Size(row);
    return;
  }
  Long r = 0, c = 0;
  CellAt(pos, r, c);
  const bool shift = (e->modifiers() & Qt::ShiftModifier) != 0;
  const bool ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
  // Row 0 stands for the column headings and column 0 for the row headings, so both zero is the
  // corner, which selects the whole sheet. In SetSelection, -1 leaves that direction unbounded.
  if (r == 0 && c == 0) {
    drag_ = Drag::None;
    if (Act([&] { book_->SetSelection(-1, -1, -1, -1); })) Sync();
    return;
  }
  if (r == 0 && c > 0) {  // a column heading: whole columns
    Long from = c;
    if (shift) {
      // Shift extends from the first selected range: if that starts at column 3, a click on
      // heading 6 selects columns 3 to 6. A whole-row range gives no useful starting column, so
      // the clicked one is used.
      const GridRange& g = book_->SelectionRanges().front();
      from = g.WholeRows() ? c : g.col1;
    }
    drag_ = Drag::Cols;
    anchor_col_ = from;
    if (Act([&] { book_->SetSelection(-1, from, -1, c); })) Sync();
    return;
  }
  if (c == 0 && r > 0) {  // a row heading: whole rows
    Long from = r;
    if (shift) {
      const GridRange& g = book_->SelectionRanges().front();
      from = g.WholeColumns() ? r : g.row1;
    }
    drag_ = Drag::Rows;
    anchor_row_ = from;
    if (Act([&] { book_->SetSelection(from, -1, r, -1); })) Sync();
    return;
  }
  if (r < 0 || c < 0) return;
  drag_ = Drag::Cells;
  if (shift) {
    ExtendTo(r, c);
    return;
  }
  if (ctrl) {  // one more range; the active cell stays where it is
    anchor_row_ = end_row_ = r;
    anchor_col_ = end_col_ = c;
    if (!Act([&] { book_->RangeCommandA(r, c, r, c); })) return;
    extended_ = GridRange{r, c, r, c};
    Sync();
    return;
  }
  // mouseMoveEvent compares the pointer's cell with end_row_ and end_col_, so small movements
  // inside the pressed cell do not extend the selection.
  anchor_row_ = end_row_ = r;
  anchor_col_ = end_col_ = c;
  extended_ = GridRange{r, c, r, c};
  if (!Act([&] { book_->UserClick(r, c); })) return;
  Sync();
}

void GridView::UpdateResizeCursor(const QPoint& pos) {
  if (ColBorderAt(pos)) viewport()->setCursor(Qt::SplitHCursor);
  else if (RowBorderAt(pos)) viewport()->setCursor(Qt::SplitVCursor);
  else viewport()->unsetCursor();
}

void GridView::ResizeDragTo(const QPoint& pos) {
  const bool col = drag_ == Drag::ColSize;
  // The new size is the starting size plus the distance travelled, but at least kMinDragPixels: a
  // start of 64 pressed at 200 and dragged to 230 gives 94.
  const int pixels = std::max(kMinDragPixels, resize_start_ + (col ? pos.x() : pos.y()) - resize_press_);
  if (pixels == (col ? cols_.Size(resize_item_) : rows_.Size(resize_item_))) return;
  // The book stores sizes without zoom, so the pixels are divided by it. The lower bound of 1
  // percent prevents a division by zero.
  const double zoom = std::max(1, zoom_) / 100.0;
  if (!Act([&] {
        if (col) {
          // One character of the default font is 105 twips (the book's unit of widths).
          const double chars = pixels / (char_width_ * zoom);
          // With a char_width_ of 7 at 100 percent, 70 pixels are 10 characters, stored as 1050
          // twips. The cap is 255 characters.
          book_->SetColWidthTwips(resize_item_, std::min<Long>(255 * 105, std::lround(chars * 105.0)));
        } else {
          // Pixels become points at 72 to the inch, then twips at 20 to the point: at 96 dpi and
          // 100 percent, 40 pixels give 30 points, or 600 twips.
          const double points = pixels * 72.0 / logicalDpiY() / zoom;
          book_->SetRowHeightAt(resize_item_, std::min<Long>(8192, std::lround(points * 20.0)));
        }
      }))
    return;
  Sync();
  // repaint draws at once instead of queueing an update, so the border keeps up with the pointer.
  viewport()->repaint();
}

void GridView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (drag_ == Drag::ColSize || drag_ == Drag::RowSize) {
    if (e->buttons() & Qt::LeftButton) ResizeDragTo(pos);
    return;
  }
  if (drag_ == Drag::None || !(e->buttons() & Qt::LeftButton)) {
    if (!(e->buttons() & Qt::LeftButton)) UpdateResizeCursor(pos);
    return;
  }
  // Each move event scrolls at most one step per axis. While column headings are dragged the
  // pointer normally lies above the rows, which would otherwise scroll them back on every move;
  // row headings have the same exception for columns.
  const QSize vp = viewport()->size();
  // Dragging past an edge scrolls that way.
  if (pos.y() >= vp.height() && rows_.ScrollIndex() < verticalScrollBar()->maximum()) {
    verticalScrollBar()->setValue(rows_.ScrollIndex() + 1);
  } else if (pos.y() < rows_.HeadingExtent() + rows_.FrozenExtent() && rows_.ScrollIndex() > 0 &&
             drag_ != Drag::Cols) {
    verticalScrollBar()->setValue(rows_.ScrollIndex() - 1);
  }
  if (pos.x() >= vp.width() && cols_.ScrollIndex() < hbar_->maximum()) {
    hbar_->setValue(cols_.ScrollIndex() + 1);
  } else if (pos.x() < cols_.HeadingExtent() + cols_.FrozenExtent() && cols_.ScrollIndex() > 0 &&
             drag_ != Drag::Rows) {
    hbar_->setValue(cols_.ScrollIndex() - 1);
  }
  // Maps a pointer outside the cells to the nearest shown item: with a heading of 20 and an extent
  // of 400, 450 becomes 399 and 5 becomes 20. Space beyond the last item counts as the last item.
  auto item_at = [](const GridAxis& axis, int p, int extent) {
    p = std::clamp(p, axis.HeadingExtent(), std::max(axis.HeadingExtent(), extent - 1));
    Long i = axis.ItemAt(p);
    if (i > axis.Count()) i = axis.Count();
    return std::max<Long>(1, i);
  };
  const Long r = item_at(rows_, pos.y(), vp.height());
  const Long c = item_at(cols_, pos.x(), vp.width());
  if (drag_ == Drag::Cells) {
    if (r != end_row_ || c != end_col_) ExtendTo(r, c);
  } else if (drag_ == Drag::Cols) {
    if (Act([&] { book_->SetSelection(-1, anchor_col_, -1, c); })) Sync();
  } else if (drag_ == Drag::Rows) {
    if (Act([&] { book_->SetSelection(anchor_row_, -1, r, -1); })) Sync();
  }
}

void GridView::mouseReleaseEvent(QMouseEvent* e) {
  if ((drag_ == Drag::ColSize || drag_ == Drag::RowSize) && e->button() == Qt::LeftButton)
    ResizeDragTo(e->position().toPoint());
  drag_ = Drag::None;
  QAbstractScrollArea::mouseReleaseEvent(e);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  Sync();
  // A double-click on a column's right border fits the column to its texts.
  if (const Long col = ColBorderAt(e->position().toPoint())) {
    // The double click takes the place of a second press, so drag_ is cleared to keep the moves
    // before the release from selecting or sizing.
    drag_ = Drag::None;
    if (Act([&] { book_->RangeCommandE(col, col); })) Sync();
    return;
  }
  if (RowBorderAt(e->position().toPoint())) {
    drag_ = Drag::None;
    return;
  }
  Long r = 0, c = 0;
  CellAt(e->position().toPoint(), r, c);
  if (r < 1 || c < 1) return;
  drag_ = Drag::None;
  // A screen's double-click handler that changes the book (marks a cell, opens a
  // calendar and highlights the cell...) has taken the double-click; otherwise it edits
  // the cell as in any spreadsheet.
  const std::uint64_t before = book_->Revision();
  if (!Act([&] { book_->UserDoubleClick(r, c); })) return;
  // Compared before Sync and before any editing, so a difference comes from the double-click call
  // itself.
  const bool taken = book_->Revision() != before;
  Sync();
  if (taken || editing_) return;
  Long ar = 0, ac = 0;
  book_->ReadActiveCell(ar, ac);
  // StartEdit works on the active cell, not on a given one, so it is called only if the handler
  // left the clicked cell active.
  if (ar == r && ac == c && CellEditable(r, c)) StartEdit(ToQ(book_->EntryRC(r, c)), false);
}

}  // namespace tw
