// Where the meter draws: the inner rectangle, the filled and unfilled parts, the percent
// text and its place, and whether the border is drawn. Rectangles are left, top and an
// exclusive right and bottom, in pixels.
#pragma once
#include <cstdint>
#include <string>

namespace tw::brmeter {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const Rect&) const = default;
};

// What the drawing reads of the meter.
struct MeterLook {
  int32_t showPercent = 0;
  int16_t percentValue = 0;
  int16_t minValue = 0;
  int16_t maxValue = 100;
  int16_t userValue = 0;
  int16_t percentMode = 0;
  int16_t fillType = 0;
  int16_t borderEffect = 0;
  int16_t bevelWidth = 2;
  int16_t borderStyle = 0;
};

struct MeterLayout {
  int inset = 0;
  Rect inner;     // the bounds less the border
  Rect filled;    // drawn in ForeColor, the text over it in BackColor
  Rect unfilled;  // drawn in BackColor, the text over it in ForeColor
  std::string text;  // "45%" when ShowPercent holds 1, else empty
  int textCentreX = 0;
  int textTop = 0;
};

// The fill follows PercentValue (mode 0) or UserValue between MinValue and MaxValue
// (mode 1), clamped to the inner rectangle: a value above 100% fills it all, a negative
// one nothing, equal MinValue and MaxValue nothing. A fill type or border effect outside
// 0 to 3 draws as 0; a negative bevel as none.
MeterLayout LayOutMeter(const MeterLook& look, const Rect& bounds, int textHeight);

// The border is drawn unless the part to repaint lies strictly inside the bounds.
bool BorderNeedsDrawing(const Rect& bounds, const Rect& invalid);

}  // namespace tw::brmeter

namespace tw::brmeter {

// The hover tip's box for the cursor at (x, y) on a screen of width by height pixels and a
// text of textWidth by textHeight: (textWidth + 32) by (textHeight + 8), its top-left
// corner 10 right of and 18 below the cursor, moved in so it stays 10 and 18 pixels inside
// the screen's right and bottom edges.
Rect TipBox(int x, int y, int textWidth, int textHeight, int screenWidth, int screenHeight);

}  // namespace tw::brmeter
