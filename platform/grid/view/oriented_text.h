// Drawing a cell's text in the orientation its format holds (shared by the grid view and
// printing): 1 letters stacked one under another, 2 reading upwards (turned a quarter to
// the left), 3 reading downwards (turned a quarter to the right). The text stays inside
// its cell. Along the text, the cell's vertical alignment places it (bottom: the text of
// an upward cell starts at the cell's bottom); across it, the horizontal alignment.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>

#include "platform/grid/workbook_grid.h"

namespace tw {

// `h_align` is the alignment the cell shows with (General already resolved).
inline void DrawOrientedText(QPainter& p, const QRectF& box, int orientation, int h_align, int v_align,
                             const QString& text) {
  if (box.width() <= 0 || box.height() <= 0) return;
  p.save();
  p.setClipRect(box, Qt::IntersectClip);
  const int across_center = h_align == kHAlignCenter || h_align == kHAlignCenterAcross;
  if (orientation == 1) {
    QString stacked;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (i > 0) stacked += QLatin1Char('\n');
      stacked += text.at(i);
    }
    int flags = Qt::AlignHCenter;
    flags |= v_align == kVAlignTop ? Qt::AlignTop : v_align == kVAlignCenter ? Qt::AlignVCenter : Qt::AlignBottom;
    p.drawText(box, flags, stacked);
    p.restore();
    return;
  }
  const bool upwards = orientation != 3;
  p.translate(box.center());
  p.rotate(upwards ? -90.0 : 90.0);
  // In the turned frame the text runs along the cell's height.
  const QRectF turned(-box.height() / 2, -box.width() / 2, box.height(), box.width());
  int flags = 0;
  // Along the text: where it starts follows the vertical alignment.
  if (v_align == kVAlignCenter) flags |= Qt::AlignHCenter;
  else if ((v_align == kVAlignTop) == upwards) flags |= Qt::AlignRight;
  else flags |= Qt::AlignLeft;
  // Across the text: the cell's left side is the turned frame's top when reading upwards.
  if (across_center) flags |= Qt::AlignVCenter;
  else if ((h_align == kHAlignRight) == upwards) flags |= Qt::AlignBottom;
  else flags |= Qt::AlignTop;
  p.drawText(turned, flags, text);
  p.restore();
}

}  // namespace tw
