/*
 * Turns the meter's settings and bounds into pixel rectangles, text and a tip position by integer
 * arithmetic alone; it keeps no state and touches no painter, so the same input gives the same
 * layout.
 */
#include "controls/brmeter/library/meter_layout.h"

#include <algorithm>

namespace tw::brmeter {

MeterLayout LayOutMeter(const MeterLook& look, const Rect& b, int textHeight) {
  MeterLayout m;
  const int effect = look.borderEffect >= 0 && look.borderEffect <= 3 ? look.borderEffect : 0;
  const int fillType = look.fillType >= 0 && look.fillType <= 3 ? look.fillType : 0;
  if (effect != 0)
    m.inset = std::max<int>(0, look.bevelWidth);
  else if (look.borderStyle == 1)
    m.inset = 1;
  // The inset never turns the inner rectangle inside out.
  m.inset = std::min(m.inset, std::max(0, std::min(b.Width(), b.Height()) / 2));
  // With bounds of 10 by 5 and a bevel of 4, the cap of 5 / 2 lowers the inset to 2 and leaves an
  // inner rectangle of 6 by 1.
  m.inner = {b.left + m.inset, b.top + m.inset, b.right - m.inset, b.bottom - m.inset};
  if (look.showPercent == 1) m.text = std::to_string(look.percentValue) + "%";

  const Rect& r = m.inner;
  const long span = (fillType == 0 || fillType == 1) ? r.Width() : r.Height();
  long t = 0;
  if (look.percentMode == 1) {
    const long range = static_cast<long>(look.maxValue) - look.minValue;
    if (range != 0) t = (static_cast<long>(look.userValue) - look.minValue) * span / range;
  } else {
    // The division drops the fraction: 45 percent of a span of 33 is 1485 / 100, so 14 pixels.
    t = static_cast<long>(look.percentValue) * span / 100;
  }
  t = static_cast<int16_t>(t);
  t = std::clamp(t, 0L, span);
  const int fill = static_cast<int>(t);

  // Both parts start as the whole inner rectangle and each case moves one edge of each to the same
  // coordinate, so they meet without gap or overlap.
  m.filled = r;
  m.unfilled = r;
  switch (fillType) {
    case 0:
      m.filled.right = r.left + fill;
      m.unfilled.left = m.filled.right;
      break;
    case 1:
      m.filled.left = r.right - fill;
      m.unfilled.right = m.filled.left;
      break;
    case 2:
      m.filled.bottom = r.top + fill;
      m.unfilled.top = m.filled.bottom;
      break;
    default:
      m.filled.top = r.bottom - fill;
      m.unfilled.bottom = m.filled.top;
      break;
  }
  m.textCentreX = (b.left + b.right) / 2;
  m.textTop = b.top + (b.Height() - textHeight) / 2;
  return m;
}

bool BorderNeedsDrawing(const Rect& b, const Rect& inv) {
  const bool strictlyInside = inv.left > b.left && inv.top > b.top && inv.right < b.right && inv.bottom < b.bottom;
  return !strictlyInside;
}

}  // namespace tw::brmeter

namespace tw::brmeter {

Rect TipBox(int x, int y, int textWidth, int textHeight, int screenWidth, int screenHeight) {
  const int cx = textWidth + 32, cy = textHeight + 8;
  // On a screen 1024 wide, a text of 68 gives cx = 100; a cursor at 1000 is pulled back to 914,
  // and the box spans 924 to 1024.
  if (x + cx + 10 > screenWidth) x = screenWidth - cx - 10;
  if (y + cy + 18 > screenHeight) y = screenHeight - cy - 18;
  return {x + 10, y + 18, x + 10 + cx, y + 18 + cy};
}

}  // namespace tw::brmeter
