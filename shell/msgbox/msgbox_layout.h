// The arithmetic of the custom message box (frmMsgBox): colour texts, text wrapping, the
// pixel layout of title, prompt, input field, buttons and close mark, the gradients and the
// placing of the window in the work area.
//
// Nothing here touches a window: texts are measured through MsgBoxMeasure, which the box
// implements with the fonts it draws with and tests implement with fixed widths. All
// values are pixels.
#pragma once
#include <array>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

// ---- Colours ----

struct MsgBoxRgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const MsgBoxRgb&) const = default;
};

inline constexpr const char* kMsgBoxBlack = "000000000";
inline constexpr const char* kMsgBoxRed = "255000000";
// Where no gradient covers it the box shows the background of the program's screens.
inline constexpr MsgBoxRgb kMsgBoxBackground{34, 67, 137};
// The outline colour used instead of white (style 0).
inline constexpr MsgBoxRgb kMsgBoxLightGrey{192, 192, 192};
inline constexpr MsgBoxRgb kMsgBoxWhite{255, 255, 255};

// A colour text is nine decimal digits, three each for red, green and blue. A text of any
// other length, or holding anything but digits (a sign, a point, a blank), is invalid.
bool IsValidColorText(const String& text);
// The colour text itself when valid, otherwise `fallback`.
String ValidColorText(const String& text, const String& fallback);
// Red, green and blue of a valid colour text; a triple above 255 counts as 255. An invalid
// text gives black.
MsgBoxRgb ColorFromText(const String& text);

// The style's colour; every gradient runs between it and white. A style outside 0..3
// counts as 0.
Integer ClampGradientStyle(Integer style);
MsgBoxRgb StyleColor(Integer style);
// The outline colour of a style: light grey for the white style, else the style colour.
MsgBoxRgb OutlineColor(Integer style);

// The colour of row i (0..n) of a gradient from `from` to `to` over n rows:
// from + (to - from) * i / n per channel, rounded.
MsgBoxRgb GradientRowColor(const MsgBoxRgb& from, const MsgBoxRgb& to, int i, int n);

// ---- Texts ----

enum class MsgBoxFont { kTitle, kPrompt, kButton, kCloseMark };

// Measures one line of text (no line breaks) in one of the box's fonts.
class MsgBoxMeasure {
 public:
  virtual ~MsgBoxMeasure() = default;
  virtual int LineWidth(MsgBoxFont font, const String& line) const = 0;
  virtual int LineHeight(MsgBoxFont font) const = 0;
};

// A text split at its line breaks (CR LF; a lone CR or LF also breaks a line).
std::vector<String> SplitMsgBoxLines(const String& text);
// Width of a text (its widest line) and height (line height times the number of lines;
// an empty text is one line high).
int MsgBoxTextWidth(const MsgBoxMeasure& m, MsgBoxFont font, const String& text);
int MsgBoxTextHeight(const MsgBoxMeasure& m, MsgBoxFont font, const String& text);

// Wraps a text to a width: every line wider than `width` is broken at blanks into lines
// that stay below it (a single word wider than that stands on a line of its own); the
// lines are joined with CR LF, without one at the end. Lines that fit stay as they are.
String WrapToWidth(const MsgBoxMeasure& m, MsgBoxFont font, const String& text, int width);

// ---- Layout ----

struct MsgBoxRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool Empty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const MsgBoxRect&) const = default;
};

// The desktop: the work area (the screen without task bars) and the whole screen.
struct MsgBoxScreen {
  MsgBoxRect work;
  int width = 0;   // screen width
  int height = 0;  // screen height
};

// Left, top, height and width of a button (the close mark's frame in the fourth row).
struct MsgBoxButtonMetrics {
  int left = 0;
  int top = 0;
  int height = 0;
  int width = 0;
};

struct MsgBoxPoint {
  int x = 0;
  int y = 0;
};

inline constexpr int kMsgBoxCloseMark = 3;  // the fourth item: the close mark "X"

struct MsgBoxLayoutRequest {
  String title;
  String prompt;
  Integer mode = 1;       // 0 input, 1 buttons, 2 no buttons, 3 modeless, 4 timed
  bool icon = false;      // an icon is drawn at (6, 6)
  std::array<String, 3> captions;  // as the caller gave them
  int inputHeight = 20;   // height of the input field
  MsgBoxScreen screen;
};

struct MsgBoxLayout {
  int maxW = 0;  // 90% of the work area
  int maxH = 0;
  int W = 0;     // window width and height
  int H = 0;
  String title;   // with the line breaks wrapping inserted
  String prompt;
  int titleW = 0, titleH = 0;     // width before wrapping, height after
  int promptW = 0, promptH = 0;
  MsgBoxPoint titlePos;           // (8 or 48, 5)
  MsgBoxPoint promptPos;          // (8, promptTop)
  MsgBoxRect input;               // the input field (left, top, right, bottom)
  bool inputVisible = false;
  bool hasButtons = false;        // modes 0 and 1
  bool hasCloseMark = false;      // every mode but 3 and 4
  std::array<String, 4> captions;  // three buttons and "X"; empty: no such item
  int btnW = 0, btnH = 0;          // largest caption width and height
  int count = 0;                   // buttons shown
  int gap = 0;                     // space between buttons and at both ends
  std::array<MsgBoxButtonMetrics, 4> metrics;  // one row per item
  std::array<MsgBoxRect, 4> hit;               // hit rectangles (empty: no item)
  std::array<MsgBoxPoint, 4> captionPos;       // top-left of each caption text
  std::array<int, 4> captionW{};               // measured caption sizes
  std::array<int, 4> captionH{};
  bool captionsReplaced = false;   // captions too wide: "OK", "Cancel", "Retry"
  bool captionsWrapped = false;    // even those too wide: width capped, captions wrapped
};

// Lays the box out (width, wrapping, buttons, vertical positions, close mark).
MsgBoxLayout ComputeMsgBoxLayout(const MsgBoxMeasure& m, const MsgBoxLayoutRequest& request);

// The item (0..2 a button, 3 the close mark, -1 none) under a point of the box. A button
// counts over the whole button row (the first button's top to its bottom).
int MsgBoxItemAt(const MsgBoxLayout& layout, int x, int y);

// The position a requested left edge (or top edge) gives a box of width (height) `size`:
// below -1 it becomes 0 and beyond the screen size the screen size; -1 centres the box in
// the work area; any other value is kept inside the work area.
int ComputeLeft(int x, int size, const MsgBoxScreen& screen);
int ComputeTop(int y, int size, const MsgBoxScreen& screen);
// The requested position after the first step of the above (the by-reference values
// MoveBox hands back): below -1 becomes 0, beyond the screen the screen size.
int ClampRequestedX(int x, const MsgBoxScreen& screen);
int ClampRequestedY(int y, const MsgBoxScreen& screen);

}  // namespace tw
