/*
 * Lets the base grid view paint first, then, on the periods sheet alone, paints over each
 * base-period mark in view with a check mark, in the cell's own colours.
 */
#include "shell/cosetup/check_mark_grid_view.h"

#include <QPainter>
#include <QPaintEvent>
#include <algorithm>

#include "shell/logic/pools_periods_sheets.h"

namespace tw {
namespace {

// Red sits in the lowest byte, so 0x0000FF becomes (255, 0, 0).
QColor ToQColor(GridColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

CheckMarkGridView::CheckMarkGridView(QWidget* parent) : GridView(parent) {}

QString CheckMarkGridView::CheckMarkGlyph() { return QString(QChar(0x2713)); }

void CheckMarkGridView::paintEvent(QPaintEvent* e) {
  GridView::paintEvent(e);
  const WorkbookGrid& book = Book();
  if (book.Sheet() != kPeriodsSheet) return;
  const GridSheet& sheet = book.CurrentSheetData();
  const QRect area = viewport()->rect();
  QPainter p(viewport());
  p.setClipRect(e->rect());
  QFont font = this->font();
  font.setBold(true);
  bool sized = false;
  for (Long col = 2; col <= sheet.MaxCol(); ++col) {
    for (Long row = 1; row <= sheet.MaxRow(); ++row) {
      if (!IsBaseMarkCell(book, row, col)) continue;
      const QRect r = CellRect(row, col);
      if (r.isEmpty() || !r.intersects(area)) continue;
      if (!sized) {
        // Set once, from the first mark in view: a row of 20 pixels gives 14, a very low one still
        // 9.
        font.setPixelSize(std::max(9, r.height() - 6));
        p.setFont(font);
        sized = true;
      }
      const GridStyle& style = book.CellStyle(row, col);
      const QColor fill = style.fill_pattern == 0 ? QColor(Qt::white) : ToQColor(style.fill_fore);
      // Hides the character the base class drew; the cell's outermost pixels stay as it painted
      // them.
      p.fillRect(r.adjusted(1, 1, -1, -1), fill);
      p.setPen(QColor(ToQColor(style.font_color)));
      p.drawText(r, Qt::AlignCenter, CheckMarkGlyph());
    }
  }
}

}  // namespace tw
