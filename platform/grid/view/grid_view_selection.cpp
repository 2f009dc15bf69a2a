// GridView's sheets and selection: the sheet tabs' choice, moving the active cell and
// extending the selection, the jumps to the edge of the data and the Tab order.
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

// ---------------------------------------------------------------------------------------
// Sheets

void GridView::SelectSheetFromTab(int index, Qt::KeyboardModifiers mods) {
  if (index < 0 || index >= book_->NumSheets()) return;
  if (editing_) {
    CommitEdit(EditMove::None);
    if (editing_) return;
  }
  const Long sheet = index + 1;
  const bool alive = Act([&] {
    if (mods & Qt::ShiftModifier) {
      // The sheets from the current one to the clicked one become the selected ones.
      const Long current = book_->Sheet();
      for (Long i = 1; i <= book_->NumSheets(); ++i)
        book_->SetSheetIsSelected(i, i >= std::min(current, sheet) && i <= std::max(current, sheet));
    } else if (mods & Qt::ControlModifier) {
      if (sheet != book_->Sheet() && book_->SheetIsSelected(sheet)) book_->SetSheetIsSelected(sheet, false);
      else book_->UserSelectSheet(sheet, true);
    } else {
      book_->UserSelectSheet(sheet, false);
    }
  });
  if (!alive) return;
  Sync();
}

bool GridView::CellEditable(Long row, Long col) const {
  if (!book_->ColumnTakesEntries(col)) return false;  // a column its screen declared no rule for
  return CellOpensToTyping(row, col);
}

bool GridView::CellOpensToTyping(Long row, Long col) const {
  if (row < 1 || col < 1 || row > max_row_ || col > max_col_) return false;
  if (rows_.Size(row) == 0 || cols_.Size(col) == 0) return false;
  return !(book_->SheetLocked() && book_->CellStyle(row, col).locked);
}

void GridView::MoveActive(Long row, Long col, bool) {
  row = std::clamp<Long>(row, 1, std::max<Long>(1, max_row_));
  col = std::clamp<Long>(col, 1, std::max<Long>(1, max_col_));
  if (!Act([&] { book_->PlaceActiveCell(row, col); })) return;
  anchor_row_ = end_row_ = row;
  anchor_col_ = end_col_ = col;
  extended_ = GridRange{row, col, row, col};
  Sync();
  EnsureVisible(row, col);
}

void GridView::ExtendTo(Long row, Long col) {
  const auto& ranges = book_->SelectionRanges();
  // The range the view set last still stands: it is the one that stretches (the last of
  // several that Ctrl+click added).
  const bool anchored = !ranges.empty() && ranges.back() == extended_;
  const bool several = anchored && ranges.size() > 1;
  if (!anchored) {
    book_->ReadActiveCell(anchor_row_, anchor_col_);
  }
  end_row_ = std::clamp<Long>(row, 1, std::max<Long>(1, max_row_));
  end_col_ = std::clamp<Long>(col, 1, std::max<Long>(1, max_col_));
  const GridRange stretched{std::min(anchor_row_, end_row_), std::min(anchor_col_, end_col_),
                            std::max(anchor_row_, end_row_), std::max(anchor_col_, end_col_)};
  if (several) {
    ReplaceLastRange(stretched);
    return;
  }
  if (!Act([&] { book_->SetSelection(anchor_row_, anchor_col_, end_row_, end_col_); })) return;
  extended_ = stretched;
  Sync();
}

void GridView::ReplaceLastRange(const GridRange& range) {
  const std::vector<GridRange> kept(book_->SelectionRanges().begin(), book_->SelectionRanges().end() - 1);
  if (!Act([&] {
        if (kept.empty()) {
          book_->SetSelection(range.row1, range.col1, range.row2, range.col2);
          return;
        }
        const GridRange& f = kept.front();
        book_->SetSelection(f.row1, f.col1, f.row2, f.col2);
        for (size_t i = 1; i < kept.size(); ++i)
          book_->RangeCommandA(kept[i].row1, kept[i].col1, kept[i].row2, kept[i].col2);
        book_->RangeCommandA(range.row1, range.col1, range.row2, range.col2);
      }))
    return;
  extended_ = range;
  Sync();
}

Long GridView::DataEdge(Long from, Long fixed, int step, bool rows) const {
  const GridSheet& s = book_->CurrentSheetData();
  const GridAxis& axis = rows ? rows_ : cols_;
  auto filled = [&](Long i) {
    const GridCell* cell = rows ? s.Cell(i, fixed) : s.Cell(fixed, i);
    return cell != nullptr && cell->HasValue();
  };
  Long next = axis.NextVisible(from, step);
  if (next == from || next < 1 || next > axis.Count()) return from;  // at the edge already
  if (filled(from) && filled(next)) {
    // Along the filled block to its last cell.
    for (;;) {
      const Long after = axis.NextVisible(next, step);
      if (after == next || !filled(after)) return next;
      next = after;
    }
  }
  // To the next filled cell, or the sheet's edge.
  for (;;) {
    if (filled(next)) return next;
    const Long after = axis.NextVisible(next, step);
    if (after == next) return next;
    next = after;
  }
}

void GridView::JumpToDataEdge(int drow, int dcol, bool extend) {
  Long r = 1, c = 1;
  const auto& ranges = book_->SelectionRanges();
  if (extend && !ranges.empty() && ranges.back() == extended_) {
    r = end_row_;
    c = end_col_;
  } else {
    book_->ReadActiveCell(r, c);
  }
  r = std::clamp<Long>(r, 1, std::max<Long>(1, max_row_));
  c = std::clamp<Long>(c, 1, std::max<Long>(1, max_col_));
  if (drow != 0) r = DataEdge(r, c, drow, true);
  else c = DataEdge(c, r, dcol, false);
  if (extend) {
    ExtendTo(r, c);
    EnsureVisible(r, c);
  } else {
    MoveActive(r, c, false);
  }
}

void GridView::MoveBy(int drow, int dcol, bool extend) {
  Long r = 1, c = 1;
  if (extend) {
    const auto& ranges = book_->SelectionRanges();
    if (ranges.size() == 1 && ranges.front() == extended_) {
      r = end_row_;
      c = end_col_;
    } else {
      book_->ReadActiveCell(r, c);
    }
  } else {
    book_->ReadActiveCell(r, c);
  }
  r = std::clamp<Long>(r, 1, std::max<Long>(1, max_row_));
  c = std::clamp<Long>(c, 1, std::max<Long>(1, max_col_));
  for (int i = 0; i < std::abs(drow); ++i) r = rows_.NextVisible(r, drow > 0 ? 1 : -1);
  for (int i = 0; i < std::abs(dcol); ++i) c = cols_.NextVisible(c, dcol > 0 ? 1 : -1);
  if (extend) {
    ExtendTo(r, c);
    EnsureVisible(r, c);
  } else {
    MoveActive(r, c, false);
  }
}

void GridView::TabBy(int dcol) {
  Long r = 1, c = 1;
  book_->ReadActiveCell(r, c);
  TabFrom(r, c, dcol);
}

void GridView::TabFrom(Long r, Long c, int dcol) {
  r = std::clamp<Long>(r, 1, std::max<Long>(1, max_row_));
  c = std::clamp<Long>(c, 1, std::max<Long>(1, max_col_));
  const int step = dcol > 0 ? 1 : -1;
  Long to_row = r;
  Long to = cols_.NextVisible(c, step);  // one cell on, as any move
  // On a locked sheet Tab goes to the next cell that takes input, on along the row and then
  // on the rows after it (before it for Shift+Tab), as in a protected worksheet; a sheet
  // that takes input nowhere is moved over cell by cell.
  if (book_->SheetLocked()) NextInputCell(r, c, step, true, to_row, to);
  MoveActive(to_row, to, false);
}

bool GridView::NextInputCell(Long r, Long c, int step, bool along_rows, Long& to_row, Long& to_col) const {
  // The cells looked at: every column, the rows down to the last one used (or the one the
  // search starts from) and one more, where a new entry may go.
  const Long rows = std::min<Long>(std::max<Long>(1, max_row_), std::max(book_->LastUsedRow(), r) + 1);
  const Long cols = std::max<Long>(1, max_col_);
  if (r < 1 || c < 1 || r > rows || c > cols) return false;
  const long long total = static_cast<long long>(rows) * cols;
  const long long start = along_rows ? static_cast<long long>(r - 1) * cols + (c - 1)
                                     : static_cast<long long>(c - 1) * rows + (r - 1);
  for (long long k = 1; k <= total; ++k) {
    const long long i = ((start + step * k) % total + total) % total;
    const Long row = static_cast<Long>(along_rows ? i / cols : i % rows) + 1;
    const Long col = static_cast<Long>(along_rows ? i % cols : i / rows) + 1;
    if (CellEditable(row, col)) {
      to_row = row;
      to_col = col;
      return true;
    }
  }
  return false;
}

void GridView::EnterBy(int drow) {
  Long r = 1, c = 1;
  book_->ReadActiveCell(r, c);
  Long to_row = r, to_col = c;
  // On a locked sheet Enter goes down the column to the next cell that takes input, and from
  // the column's last one to the first of the next column that has one (Shift+Enter: up and
  // back); a sheet that takes input nowhere is moved over cell by cell.
  if (book_->SheetLocked() && NextInputCell(r, c, drow > 0 ? 1 : -1, false, to_row, to_col)) {
    MoveActive(to_row, to_col, false);
    return;
  }
  MoveBy(drow, 0, false);
}

}  // namespace tw
