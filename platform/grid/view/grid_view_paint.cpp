// GridView's painting: the panes, each row's cells with their texts, fills and borders,
// the selection and the headings.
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
// Painting

void GridView::paintEvent(QPaintEvent*) {
  // Sync runs before anything is measured, so the panes and positions read below are those it
  // leaves behind. painting_ is up for just that call and down again when drawing starts.
  painting_ = true;
  Sync();
  painting_ = false;
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), kOutsideColor);
  // PaintRow refills this list while the cells are drawn and the frozen line below reads it, so
  // the gaps of the previous paint must go first.
  frozen_line_gaps_.clear();
  const auto row_panes = RowPanes();
  const auto col_panes = ColPanes();
  // While the scrolled columns show from the first one after the frozen columns, the two
  // column panes meet without a gap and the cells are drawn as one stretch: a text of a
  // frozen column runs on over the empty cells to its right, across the frozen line, as
  // it does without frozen columns. Scrolled away, each pane keeps its texts to itself.
  const bool joined = col_panes.size() == 2 && cols_.ScrollIndex() == 0;
  for (const Pane& rp : row_panes) {
    if (joined) {
      // The joined pane starts as the frozen one and takes its far end from the scrolled one:
      // columns 1 to 2 and 3 to 9 are drawn as 1 to 9.
      Pane both = col_panes[0];
      both.last = col_panes[1].last;
      both.max_item = col_panes[1].max_item;
      both.end = col_panes[1].end;
      PaintCells(p, rp, both);
    } else {
      for (const Pane& cp : col_panes) PaintCells(p, rp, cp);
    }
    // The selection goes over the finished cells, pane by pane even when these were joined,
    // because PaintSelection cuts its blocks to the item range of one pane.
    for (const Pane& cp : col_panes) {
      const QRect clip = PaneClip(rp, cp);
      if (clip.isEmpty()) continue;
      p.setClipRect(clip);
      PaintSelection(p, rp, cp);
    }
  }
  p.setClipping(false);
  PaintHeadings(p, row_panes, col_panes);

  // The edges of the frozen panes.
  p.setPen(kFrozenLineColor);
  if (rows_.Frozen() > 0 && rows_.FrozenExtent() > 0) {
    const int y = rows_.HeadingExtent() + rows_.FrozenExtent() - 1;
    // The line stops at the end of the last column if that comes before the viewport's edge:
    // heading 40, frozen extent 160 and 300 from column Top() to the end give x2 = 500.
    const int x2 = std::min(viewport()->width(), cols_.HeadingExtent() + cols_.FrozenExtent() +
                                                     cols_.Offset(cols_.Count() + 1) - cols_.Offset(cols_.Top()));
    p.drawLine(0, y, x2 - 1, y);
  }
  if (cols_.Frozen() > 0 && cols_.FrozenExtent() > 0) {
    const int x = cols_.HeadingExtent() + cols_.FrozenExtent() - 1;
    const int y2 = std::min(viewport()->height(), rows_.HeadingExtent() + rows_.FrozenExtent() +
                                                      rows_.Offset(rows_.Count() + 1) - rows_.Offset(rows_.Top()));
    // Not through a text that runs on over it (a heading line of the report): the line
    // would cut the text in two.
    std::sort(frozen_line_gaps_.begin(), frozen_line_gaps_.end());
    // from is the first pixel not yet dealt with, and both ends of a gap belong to it. A gap of 40
    // to 58 gives a line from 0 to 39 and moves from to 59. The max keeps from in place when a row
    // was noted twice, once by each column pane.
    int from = 0;
    for (const auto& [gap_top, gap_bottom] : frozen_line_gaps_) {
      if (gap_top > from) p.drawLine(x, from, x, std::min(gap_top, y2) - 1);
      from = std::max(from, gap_bottom + 1);
    }
    if (from <= y2 - 1) p.drawLine(x, from, x, y2 - 1);
  }
}

// The part of a pane that holds cells. With the pane's end at 800 and a last column at 600 that is
// 80 wide, right is 680. The result can be empty, and callers then skip the pane.
QRect GridView::PaneClip(const Pane& rp, const Pane& cp) const {
  const int right = std::min(cp.end, cols_.PanePosition(cp.last) + cols_.Size(cp.last));
  const int bottom = std::min(rp.end, rows_.PanePosition(rp.last) + rows_.Size(rp.last));
  return QRect(cp.start, rp.start, right - cp.start, bottom - rp.start);
}

void GridView::PaintCells(QPainter& p, const Pane& rp, const Pane& cp) {
  const QRect clip = PaneClip(rp, cp);
  if (clip.isEmpty()) return;
  p.setClipRect(clip);
  std::vector<Long> cols;
  // Columns beyond the visible ones are taken in too, since a long text that starts there may run
  // into view; the clip cuts off the rest. The pane's own limits still hold.
  const Long c1 = std::max(cp.min_item, cp.first - kOverflowReach);
  const Long c2 = std::min(cp.max_item, cp.last + kOverflowAhead);
  // Hidden columns are left out, so neighbours in cols are neighbours on the screen. PlaceRowTexts
  // relies on this when it looks at the next cell for room.
  for (Long c = c1; c <= c2; ++c)
    if (cols_.Size(c) > 0) cols.push_back(c);
  for (Long r = rp.first; r <= rp.last; ++r) {
    const int h = rows_.Size(r);
    if (h == 0) continue;
    PaintRow(p, r, rows_.PanePosition(r), h, cols, cp);
  }
}

// The order matters: PlaceRowTexts decides which right-hand grid lines fall away and
// PaintRowBackgrounds reads that. Borders follow once the whole row has its backgrounds, and texts
// come last, so no neighbour's fill covers a border or a text that runs over it.
void GridView::PaintRow(QPainter& p, Long row, int y, int h, const std::vector<Long>& cols, const Pane&) {
  std::vector<RowCell> cells = RowCells(row, cols);
  PlaceRowTexts(row, cells);
  if (cols_.Frozen() > 0 && cols_.FrozenExtent() > 0) {
    // A single-line text drawn across the frozen columns' line: the line leaves the row out.
    const int line = cols_.HeadingExtent() + cols_.FrozenExtent() - 1;
    for (const RowCell& rc : cells) {
      if (!rc.has_text || rc.style->orientation != 0 || rc.style->word_wrap) continue;
      const int box_w = rc.text_x2 - rc.text_x1 + 1;
      // This must give the same x as the single-line branch of PaintRowTexts, or the gap would not
      // match the text.
      int x = rc.text_x1;
      if (rc.align == kHAlignRight) x = rc.text_x2 + 1 - rc.text_w;
      else if (rc.align == kHAlignCenter) x = rc.text_x1 + (box_w - rc.text_w) / 2;
      // With line at 199, a text from 150 that is 80 wide reaches 230 and is noted. One such text
      // settles the row. The gap ends at y + h - 2, so the frozen line still meets the row's
      // bottom grid line.
      if (x < line && x + std::min(rc.text_w, box_w) > line) {
        frozen_line_gaps_.emplace_back(y, y + h - 2);
        break;
      }
    }
  }
  PaintRowBackgrounds(p, cells, y, h);
  PaintRowBorders(p, cells, y, h);
  PaintRowTexts(p, cells, y, h);
}

// The cells of the row in the columns drawn: where each stands, its style and font.
std::vector<GridView::RowCell> GridView::RowCells(Long row, const std::vector<Long>& cols) {
  const GridSheet& s = book_->CurrentSheetData();
  const size_t n = cols.size();
  std::vector<RowCell> cells(n);
  for (size_t i = 0; i < n; ++i) {
    RowCell& rc = cells[i];
    rc.col = cols[i];
    rc.x = cols_.PanePosition(rc.col);
    rc.w = cols_.Size(rc.col);
    rc.cell = s.Cell(row, rc.col);
    const std::uint32_t id = s.EffectiveStyleId(row, rc.col);
    // Style and font are kept as pointers until the row is painted, so looking up a later cell's
    // style or font must not move the earlier ones.
    rc.style = &book_->StyleById(id);
    rc.font = &FontForId(id);
    // Both ends belong to the text box. If the pad were 3, a cell at 100 that is 50 wide would
    // hold its text in 103 to 146, which is 44 pixels.
    rc.text_x1 = rc.x + kTextPad;
    rc.text_x2 = rc.x + rc.w - kTextPad - 1;
  }
  return cells;
}

// The texts of the row, and how far each may reach over empty neighbours.
void GridView::PlaceRowTexts(Long row, std::vector<RowCell>& cells) {
  const Long sheet = book_->Sheet();
  const size_t n = cells.size();
  // Emptiness goes by the value, not by what shows: a cell whose value displays as nothing draws
  // no text but still stops its neighbours' texts.
  auto empty = [&](size_t j) { return !cells[j].cell || !cells[j].cell->HasValue(); };

  for (size_t i = 0; i < n; ++i) {
    RowCell& rc = cells[i];
    if (empty(i)) continue;
    rc.text = ToQ(book_->DisplayText(sheet, row, rc.col));
    if (rc.text.isEmpty()) continue;
    rc.has_text = true;
    rc.align = EffectiveHAlign(rc.cell, *rc.style);
    if (rc.style->orientation != 0) continue;  // turned texts stay inside their cell
    const QFontMetrics& fm = static_cast<const FontEntry*>(rc.font)->metrics;
    // One less than the box width PaintRowTexts works with, so a text that just fills the box
    // already counts as too long here: 103 to 146 gives a room of 43.
    const int room = rc.text_x2 - rc.text_x1;
    int need = fm.horizontalAdvance(rc.text);
    rc.text_w = need;
    if (rc.align == kHAlignFill) {
      // As many whole copies as fit, and at least one: a room of 100 and a text 30 wide give
      // three.
      rc.text = rc.text.repeated(std::max(1, room / std::max(1, need)));
      rc.text_w = fm.horizontalAdvance(rc.text);
      continue;
    }
    if (rc.cell->type == GridCellType::kNumber) {
      // A number that does not fit shows as a row of "#", never cut.
      if (need > room) {
        // With a room of 43 and a "#" 8 wide this gives five. At least one shows, however narrow
        // the column.
        rc.text = QString(std::max(1, room / std::max(1, fm.horizontalAdvance(QLatin1Char('#')))), QLatin1Char('#'));
        rc.text_w = fm.horizontalAdvance(rc.text);
      }
      continue;
    }
    if (rc.style->word_wrap) continue;
    if (rc.align == kHAlignCenterAcross) {
      // The text spreads over the empty cells after it that have the same alignment, whether it
      // needs the room or not. The covered marks then keep the growth below from going further
      // right.
      for (size_t j = i + 1; j < n && empty(j) && cells[j].style->h_align == kHAlignCenterAcross; ++j) {
        cells[j - 1].no_right_line = true;
        cells[j].covered = true;
        rc.text_x2 = cells[j].x + cells[j].w - kTextPad - 1;
      }
      rc.align = kHAlignCenter;
    }
    if (need <= rc.text_x2 - rc.text_x1) continue;
    size_t left = i, right = i;
    // A right-aligned text grows to the left, a centred one both ways by turns, others to the
    // right. Cells are handled from left to right, so the text further left has first claim on the
    // empty cells between two long texts.
    bool grow_left = rc.align == kHAlignRight || rc.align == kHAlignCenter;
    bool grow_right = rc.align != kHAlignRight;
    while (need > rc.text_x2 - rc.text_x1 && (grow_left || grow_right)) {
      // With a pad of 3 and columns 50 wide, a text needing 130 from 103 goes from x2 = 146 to 196
      // (room 93) and 246 (room 143), then stops.
      if (grow_right) {
        if (right + 1 < n && empty(right + 1) && !cells[right + 1].covered) {
          ++right;
          // The line between two cells belongs to the left one. Growing right therefore clears it
          // on the cell just left behind, growing left on the cell just taken.
          cells[right - 1].no_right_line = true;
          cells[right].covered = true;
          rc.text_x2 = cells[right].x + cells[right].w - kTextPad - 1;
        } else {
          grow_right = false;
        }
      }
      if (grow_left && need > rc.text_x2 - rc.text_x1) {
        if (left > 0 && empty(left - 1) && !cells[left - 1].covered) {
          --left;
          cells[left].no_right_line = true;
          cells[left].covered = true;
          rc.text_x1 = cells[left].x + kTextPad;
        } else {
          grow_left = false;
        }
      }
    }
  }
}

// The row's backgrounds and grid lines.
void GridView::PaintRowBackgrounds(QPainter& p, const std::vector<RowCell>& cells, int y, int h) {
  const QColor grid = ToQColor(book_->ScreenGridColor());
  for (const RowCell& rc : cells) p.fillRect(rc.x, y, rc.w, h, Qt::white);
  p.setPen(grid);
  for (const RowCell& rc : cells) {
    p.drawLine(rc.x, y + h - 1, rc.x + rc.w - 1, y + h - 1);
    if (!rc.no_right_line) p.drawLine(rc.x + rc.w - 1, y, rc.x + rc.w - 1, y + h - 1);
  }
  // Fills come after the grid lines, so a filled cell hides its own lines.
  for (const RowCell& rc : cells) {
    const GridStyle& st = *rc.style;
    if (st.fill_pattern == 0) continue;
    const QRect r(rc.x, y, rc.w, h);
    if (st.fill_pattern == 1) {
      p.fillRect(r, ToQColor(st.fill_fore));
    } else {
      // A pattern brush leaves its gaps unpainted, so the back colour has to be laid down first.
      p.fillRect(r, ToQColor(st.fill_back));
      p.fillRect(r, QBrush(ToQColor(st.fill_fore), FillBrush(st.fill_pattern)));
    }
  }
}

// The row's cell borders: each edge over the grid line it replaces.
void GridView::PaintRowBorders(QPainter& p, const std::vector<RowCell>& cells, int y, int h) {
  for (const RowCell& rc : cells) {
    const GridStyle& st = *rc.style;
    auto edge = [&](const GridBorderEdge& e, int x1, int y1, int x2, int y2, bool vertical) {
      if (e.style <= 0) return;
      QPen pen(ToQColor(e.color), BorderWidth(e.style), BorderPenStyle(e.style));
      // Qt's default square cap would carry a thick line past the ends of its edge.
      pen.setCapStyle(Qt::FlatCap);
      p.setPen(pen);
      if (e.style == 6) {  // double
        if (vertical) {
          p.drawLine(x1 - 1, y1, x2 - 1, y2);
          p.drawLine(x1 + 1, y1, x2 + 1, y2);
        } else {
          p.drawLine(x1, y1 - 1, x2, y2 - 1);
          p.drawLine(x1, y1 + 1, x2, y2 + 1);
        }
      } else {
        p.drawLine(x1, y1, x2, y2);
      }
    };
    // Left and top edges lie one pixel outside the cell, on the neighbour's grid line, so a shared
    // edge falls on the same pixels from both sides: a cell at 50 that is 50 wide has its right
    // edge at 99, as the cell at 100 has its left.
    const int x1 = rc.x - 1, x2 = rc.x + rc.w - 1, y1 = y - 1, y2 = y + h - 1;
    edge(st.border_top, x1, y1, x2, y1, false);
    edge(st.border_bottom, x1, y2, x2, y2, false);
    edge(st.border_left, x1, y1, x1, y2, true);
    edge(st.border_right, x2, y1, x2, y2, true);
  }
}

// The row's texts. A single line is placed by hand (much cheaper than a text layout); a
// cut or wrapped text goes through the layout with its box as the limit.
void GridView::PaintRowTexts(QPainter& p, const std::vector<RowCell>& cells, int y, int h) {
  const void* font_set = nullptr;
  for (const RowCell& rc : cells) {
    if (!rc.has_text) continue;
    const GridStyle& st = *rc.style;
    const auto* fe = static_cast<const FontEntry*>(rc.font);
    if (font_set != fe) {
      p.setFont(fe->font);
      font_set = fe;
    }
    p.setPen(ToQColor(st.font_color));
    if (st.orientation != 0) {
      DrawOrientedText(p, QRectF(rc.x + 1, y + 1, rc.w - 3, h - 3), st.orientation, rc.align, st.v_align, rc.text);
      continue;
    }
    const int box_w = rc.text_x2 - rc.text_x1 + 1;
    if (!st.word_wrap && rc.text_w <= box_w && h - 3 >= fe->metrics.height()) {
      int x = rc.text_x1;
      if (rc.align == kHAlignRight) x = rc.text_x2 + 1 - rc.text_w;
      else if (rc.align == kHAlignCenter) x = rc.text_x1 + (box_w - rc.text_w) / 2;
      int baseline;
      // With y = 40, h = 20, ascent 12 and descent 3 the baseline is 53 at the top, 54 in the
      // centre and 55 at the bottom.
      switch (st.v_align) {
        case kVAlignTop: baseline = y + 1 + fe->metrics.ascent(); break;
        case kVAlignCenter: baseline = y + (h - 1 - fe->metrics.height()) / 2 + fe->metrics.ascent(); break;
        default: baseline = y + h - 2 - fe->metrics.descent(); break;
      }
      p.drawText(QPoint(x, baseline), rc.text);
      continue;
    }
    int flags = 0;
    switch (rc.align) {
      case kHAlignRight: flags |= Qt::AlignRight; break;
      case kHAlignCenter: flags |= Qt::AlignHCenter; break;
      default: flags |= Qt::AlignLeft; break;
    }
    switch (st.v_align) {
      case kVAlignTop: flags |= Qt::AlignTop; break;
      case kVAlignCenter: flags |= Qt::AlignVCenter; break;
      default: flags |= Qt::AlignBottom; break;
    }
    if (st.word_wrap) flags |= Qt::TextWordWrap;
    const QRect box(rc.text_x1, y + 1, rc.text_x2 - rc.text_x1 + 1, h - 3);
    p.drawText(box, flags, rc.text);
  }
}

void GridView::PaintSelection(QPainter& p, const Pane& rp, const Pane& cp) {
  const GridSheet& s = book_->CurrentSheetData();
  // The rectangle of a block within this pane (empty when the block misses the pane).
  auto block_rect = [&](Long r1, Long c1, Long r2, Long c2) -> QRect {
    // A block is cut to the pane's items: rows 2 to 10 with rows 1 to 3 frozen become 2 to 3 here
    // and 4 to 10 in the other pane. Hidden rows or columns alone give an empty rectangle.
    if (r2 < rp.min_item || r1 > rp.max_item || c2 < cp.min_item || c1 > cp.max_item) return QRect();
    const Long ra = std::max(r1, rp.min_item), rb = std::min(r2, rp.max_item);
    const Long ca = std::max(c1, cp.min_item), cb = std::min(c2, cp.max_item);
    const int y1 = rows_.PanePosition(ra), y2 = rows_.PanePosition(rb) + rows_.Size(rb);
    const int x1 = cols_.PanePosition(ca), x2 = cols_.PanePosition(cb) + cols_.Size(cb);
    if (y2 <= y1 || x2 <= x1) return QRect();
    return QRect(x1, y1, x2 - x1, y2 - y1);
  };
  const Long ar = s.ActiveRow(), ac = s.ActiveCol();
  const QRect active = block_rect(ar, ac, ar, ac);
  for (const GridRange& g : s.SelectionRanges()) {
    Long r1 = g.row1, r2 = g.row2, c1 = g.col1, c2 = g.col2;
    if (g.WholeColumns()) { r1 = 1; r2 = max_row_; }
    if (g.WholeRows()) { c1 = 1; c2 = max_col_; }
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    // A range that is just the active cell gets no fill, only the frame drawn at the end.
    if (r1 == r2 && c1 == c2 && r1 == ar && c1 == ac) continue;
    const QRect r = block_rect(r1, c1, r2, c2);
    if (r.isEmpty()) continue;
    QRegion region(r);
    // The active cell is cut out of the fill, which leaves up to four pieces around it.
    if (!active.isEmpty()) region -= QRegion(active);
    for (const QRect& piece : region) p.fillRect(piece, kSelectionFill);
    p.setPen(QPen(kSelectionColor, 1));
    p.setBrush(Qt::NoBrush);
    // drawRect with a pen covers one pixel more than the rectangle's size, hence the -1.
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  if (!active.isEmpty()) {
    p.setPen(QPen(kSelectionColor, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(active.adjusted(0, 0, -1, -1));
  }
}

void GridView::PaintHeadings(QPainter& p, const std::vector<Pane>& row_panes, const std::vector<Pane>& col_panes) {
  const GridSheet& s = book_->CurrentSheetData();
  const int hh = rows_.HeadingExtent();
  const int hw = cols_.HeadingExtent();
  if (hh == 0 && hw == 0) return;
  p.setFont(HeadingFont());
  const auto& ranges = s.SelectionRanges();
  // A range of whole rows crosses all columns, so it marks every column heading; row_selected
  // mirrors this.
  auto col_selected = [&](Long c) {
    for (const GridRange& g : ranges)
      if (g.WholeRows() || (c >= std::min(g.col1, g.col2) && c <= std::max(g.col1, g.col2))) return true;
    return false;
  };
  auto row_selected = [&](Long r) {
    for (const GridRange& g : ranges)
      if (g.WholeColumns() || (r >= std::min(g.row1, g.row2) && r <= std::max(g.row1, g.row2))) return true;
    return false;
  };
  auto cell = [&](const QRect& r, const QString& text, bool selected) {
    p.fillRect(r, selected ? kHeadingSelectedColor : kHeadingColor);
    p.setPen(kHeadingLineColor);
    // Right and bottom lines are enough, since the heading before supplies the other two.
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.setPen(Qt::black);
    p.drawText(r.adjusted(kTextPad, 0, -kTextPad, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
  };
  if (hh > 0) {
    for (const Pane& cp : col_panes) {
      // The clip keeps a partly scrolled column's heading from running over the frozen headings.
      p.setClipRect(QRect(cp.start, 0, cp.end - cp.start, hh));
      for (Long c = cp.first; c <= cp.last; ++c) {
        const int w = cols_.Size(c);
        if (w == 0) continue;
        const String& custom = s.ColHeadingText(c);
        cell(QRect(cols_.PanePosition(c), 0, w, hh), custom.empty() ? ToQ(GridColumnLetters(c)) : ToQ(custom),
             col_selected(c));
      }
    }
  }
  if (hw > 0) {
    for (const Pane& rp : row_panes) {
      p.setClipRect(QRect(0, rp.start, hw, rp.end - rp.start));
      for (Long r = rp.first; r <= rp.last; ++r) {
        const int h = rows_.Size(r);
        if (h == 0) continue;
        const String& custom = s.RowHeadingText(r);
        cell(QRect(0, rows_.PanePosition(r), hw, h), custom.empty() ? QString::number(r) : ToQ(custom),
             row_selected(r));
      }
    }
  }
  p.setClipping(false);
  if (hh > 0 && hw > 0) cell(QRect(0, 0, hw, hh), ToQ(book_->CornerHeadingText()), false);
}

}  // namespace tw
