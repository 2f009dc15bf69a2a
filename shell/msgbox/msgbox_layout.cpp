/*
 * Works out the size of the message box and the place of its parts from texts, font measurements
 * and screen, without touching a window. ComputeMsgBoxLayout settles the width first, wrapping the
 * texts again whenever the buttons force a wider box, and stacks the heights after that, since
 * they depend on the wrapped lines. Hit testing and window placement then work on the finished
 * numbers. The functions keep no state between calls.
 */
#include "shell/msgbox/msgbox_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/basic/strings.h"

namespace tw {

namespace {

// Floor division, as Int() of a quotient.
int FloorDiv(int a, int b) {
  int q = a / b;
  // C++ division truncates toward zero, so -5 / 2 gives -2; the remainder and the differing signs
  // turn that into -3. Negative values arise when something is larger than the room it is centred
  // in.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Reads three characters unchecked, so the text must have passed IsValidColorText. Values above
// 255 are cut: "999" gives 255.
int Triple(const String& text, size_t at) {
  const int value = (text[at] - '0') * 100 + (text[at + 1] - '0') * 10 + (text[at + 2] - '0');
  return std::min(value, 255);
}

}  // namespace

// ---- Colours ----

bool IsValidColorText(const String& text) {
  if (text.size() != 9) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

String ValidColorText(const String& text, const String& fallback) {
  return IsValidColorText(text) ? text : fallback;
}

// "128000000" is read at 0, 3 and 6 as red 128, green 0 and blue 0.
MsgBoxRgb ColorFromText(const String& text) {
  if (!IsValidColorText(text)) return {};
  return {Triple(text, 0), Triple(text, 3), Triple(text, 6)};
}

Integer ClampGradientStyle(Integer style) { return style >= 0 && style <= 3 ? style : Integer{0}; }

MsgBoxRgb StyleColor(Integer style) {
  switch (ClampGradientStyle(style)) {
    case 1: return {214, 214, 214};
    case 2: return {173, 198, 239};
    case 3: return {64, 128, 128};
    default: return {255, 255, 255};
  }
}

MsgBoxRgb OutlineColor(Integer style) {
  const MsgBoxRgb c = StyleColor(style);
  // Style 0 is white, as its title band is, so its outline turns grey to stay visible.
  return c == kMsgBoxWhite ? kMsgBoxLightGrey : c;
}

MsgBoxRgb GradientRowColor(const MsgBoxRgb& from, const MsgBoxRgb& to, int i, int n) {
  // Also keeps the division below from dividing by zero.
  if (n < 1) return from;
  auto channel = [&](int a, int b) {
    // Row 0 gives from and row n gives to. Between 255 and 64 with n = 10, row 5 is 159.5, which
    // rounds to 160.
    return static_cast<int>(std::nearbyint(a + static_cast<double>(b - a) * i / n));
  };
  return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)};
}

// ---- Texts ----

std::vector<String> SplitMsgBoxLines(const String& text) {
  // The result holds at least one line: an empty text gives one empty line and so still has a
  // height, and "a" followed by a break gives "a" and an empty line.
  std::vector<String> lines;
  String line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // Skips the second half of a CR LF pair, which would otherwise count as two breaks.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

int MsgBoxTextWidth(const MsgBoxMeasure& m, MsgBoxFont font, const String& text) {
  int width = 0;
  for (const String& line : SplitMsgBoxLines(text)) width = std::max(width, m.LineWidth(font, line));
  return width;
}

int MsgBoxTextHeight(const MsgBoxMeasure& m, MsgBoxFont font, const String& text) {
  return m.LineHeight(font) * static_cast<int>(SplitMsgBoxLines(text).size());
}

// Lines that fit are kept as they are, while in broken lines runs of blanks shrink to one. A word
// wider than the limit stays whole on its own line, so the result can still exceed the width.
String WrapToWidth(const MsgBoxMeasure& m, MsgBoxFont font, const String& text, int width) {
  std::vector<String> out;
  for (const String& line : SplitMsgBoxLines(text)) {
    if (m.LineWidth(font, line) <= width) {
      out.push_back(line);
      continue;
    }
    // Each long line is broken on its own: the segment starts empty for every line.
    String segment;
    size_t pos = 0;
    // pos can equal the length after a trailing blank; the word is then empty and skipped. After
    // the last word pos lies one past the length, which ends the loop.
    while (pos <= line.size()) {
      size_t blank = line.find(' ', pos);
      if (blank == String::npos) blank = line.size();
      const String word = line.substr(pos, blank - pos);
      pos = blank + 1;
      if (word.empty()) continue;
      const String candidate = segment.empty() ? word : segment + " " + word;
      // A joined line must stay below the width: at 10 pixels a character and width 50, "aaa bb
      // cc" breaks into three lines, because "bb cc" measures exactly 50.
      if (segment.empty() || m.LineWidth(font, candidate) < width) {
        segment = candidate;
      } else {
        out.push_back(segment);
        segment = word;
      }
    }
    out.push_back(segment);
  }
  String joined;
  for (size_t i = 0; i < out.size(); ++i) {
    if (i > 0) joined += "\r\n";
    joined += out[i];
  }
  return joined;
}

// ---- Layout ----

MsgBoxLayout ComputeMsgBoxLayout(const MsgBoxMeasure& m, const MsgBoxLayoutRequest& request) {
  MsgBoxLayout L;
  const MsgBoxRect& work = request.screen.work;
  const Integer mode = request.mode;
  L.maxW = static_cast<int>(std::floor(0.9 * work.Width()));
  L.maxH = static_cast<int>(std::floor(0.9 * work.Height()));

  // Width from the title and the prompt.
  L.titleW = MsgBoxTextWidth(m, MsgBoxFont::kTitle, request.title);
  L.promptW = MsgBoxTextWidth(m, MsgBoxFont::kPrompt, request.prompt);
  int W;
  // A title 100 wide with a prompt 200 wide gives 216, since 200 reaches 188; with a prompt of 150
  // the title decides and W is 188. Mode 3 has no close mark and gets by with 20 less.
  if (L.promptW >= L.titleW + 88) {
    W = L.promptW + 16;
  } else {
    W = L.titleW + (mode == 3 ? 68 : 88);
  }
  W = std::min(W, L.maxW);

  // Wrapping always starts from the caller's texts, so that a box widened for its
  // buttons wraps its texts to the final width.
  auto wrap = [&] {
    // titleW and promptW remain the widths of the unwrapped texts, so a later call with a larger W
    // can drop breaks made by an earlier one.
    L.title = L.titleW + 40 > W ? WrapToWidth(m, MsgBoxFont::kTitle, request.title, W - 88) : request.title;
    L.prompt = L.promptW + 16 > W ? WrapToWidth(m, MsgBoxFont::kPrompt, request.prompt, W - 18) : request.prompt;
  };
  wrap();

  // Buttons.
  L.hasButtons = mode == 0 || mode == 1;
  if (L.hasButtons) {
    for (int i = 0; i < 3; ++i) L.captions[i] = Trim(request.captions[i]);
    // Ensures at least one button, so the divisions by count below cannot meet zero.
    if (L.captions[0].empty()) L.captions[0] = "OK";
    static const char* const kFallback[3] = {"OK", "Cancel", "Retry"};
    // Repeats until captions and width agree. Captions are replaced at most once, guarded by
    // captionsReplaced, and after a widening the next pass finds need equal to W, so the loop
    // ends.
    for (;;) {
      L.btnW = 0;
      L.btnH = 0;
      L.count = 0;
      for (int i = 0; i < 3; ++i) {
        if (L.captions[i].empty()) continue;
        L.btnW = std::max(L.btnW, MsgBoxTextWidth(m, MsgBoxFont::kButton, L.captions[i]));
        L.btnH = std::max(L.btnH, MsgBoxTextHeight(m, MsgBoxFont::kButton, L.captions[i]));
        ++L.count;
      }
      // All buttons share the width of the widest caption: three captions of at most 60 need 68 *
      // 3 + 16 = 220.
      const int need = (L.btnW + 8) * L.count + 16;
      if (need > L.maxW) {
        if (!L.captionsReplaced) {
          for (int i = 0; i < 3; ++i)
            if (!L.captions[i].empty()) L.captions[i] = kFallback[i];
          L.captionsReplaced = true;
          continue;
        }
        // Even the short captions do not fit: the box takes its largest width and each
        // caption is wrapped to its share of it (a word that still does not fit is cut
        // off at the button's edge when drawn).
        const int avail = std::max(1, (L.maxW - 16) / L.count - 8);
        L.btnW = 0;
        L.btnH = 0;
        for (int i = 0; i < 3; ++i) {
          if (L.captions[i].empty()) continue;
          L.captions[i] = WrapToWidth(m, MsgBoxFont::kButton, L.captions[i], avail);
          L.btnW = std::max(L.btnW, MsgBoxTextWidth(m, MsgBoxFont::kButton, L.captions[i]));
          L.btnH = std::max(L.btnH, MsgBoxTextHeight(m, MsgBoxFont::kButton, L.captions[i]));
        }
        // A single long word can exceed its share; the cap keeps the row of buttons within maxW.
        L.btnW = std::min(L.btnW, avail);
        L.captionsWrapped = true;
        W = L.maxW;
        wrap();
        break;
      }
      if (need > W) {
        W = need;
        wrap();
        continue;
      }
      break;
    }
  }
  L.W = W;
  L.titleH = MsgBoxTextHeight(m, MsgBoxFont::kTitle, L.title);
  L.promptH = MsgBoxTextHeight(m, MsgBoxFont::kPrompt, L.prompt);

  // Vertical layout.
  const int inputH = request.inputHeight;
  L.titlePos = {request.icon ? 48 : 8, 5};
  const int promptTop = std::max(request.icon ? 42 : 0, L.titleH + 10);
  L.promptPos = {8, promptTop};
  int inputTop = promptTop + L.promptH + 13;
  L.inputVisible = mode == 0;
  // A hidden field is moved up by its own height, so the buttons close the gap. With promptTop 30,
  // promptH 16 and inputH 22 a visible field spans 59 to 81 with buttons at 86; hidden, its bottom
  // is 59 and the buttons start at 64.
  if (!L.inputVisible) inputTop -= inputH;
  L.input = {8, inputTop, 8 + W - 15, inputTop + inputH};
  const int buttonsTop = L.input.bottom + 5;
  int H = promptTop + L.promptH + 10 + inputH + 10 + L.btnH + 15;
  // With the same numbers and btnH 16, H is 119 in mode 0 and 97 in mode 1. The modes without
  // buttons also drop the 15 below them.
  if (mode == 1) {
    H -= inputH;
  } else if (mode != 0) {
    H -= inputH + 15;
  }
  L.H = std::min(H, L.maxH);

  if (L.hasButtons) {
    // The spare width is split evenly around the buttons: W 400 and two buttons of 68 leave gaps
    // of 88, so they start at 88 and 244.
    L.gap = FloorDiv(W - L.count * (L.btnW + 8), L.count + 1);
    int left = L.gap;
    for (int i = 0; i < 3; ++i) {
      if (L.captions[i].empty()) continue;  // no button: its slot stays clear
      MsgBoxButtonMetrics& b = L.metrics[i];
      // Height comes before width in this initialiser.
      b = {left, buttonsTop, L.btnH + 8, L.btnW + 8};
      L.hit[i] = {b.left, b.top, b.left + b.width, b.top + b.height};
      L.captionW[i] = std::min(MsgBoxTextWidth(m, MsgBoxFont::kButton, L.captions[i]), L.btnW);
      L.captionH[i] = MsgBoxTextHeight(m, MsgBoxFont::kButton, L.captions[i]);
      L.captionPos[i] = {b.left + FloorDiv(b.width - L.captionW[i], 2), b.top + FloorDiv(b.height - L.captionH[i], 2)};
      left += L.btnW + 8 + L.gap;
    }
  }

  L.hasCloseMark = mode != 3 && mode != 4;
  if (L.hasCloseMark) {
    L.captions[kMsgBoxCloseMark] = "X";
    const int wX = m.LineWidth(MsgBoxFont::kCloseMark, "X");
    const int hX = m.LineHeight(MsgBoxFont::kCloseMark);
    const int x = W - wX - 12;
    // Centres the mark on the title, whose top is also at 5.
    const int y = 5 + FloorDiv(L.titleH - hX, 2);
    L.captionW[kMsgBoxCloseMark] = wX;
    L.captionH[kMsgBoxCloseMark] = hX;
    L.captionPos[kMsgBoxCloseMark] = {x, y};
    L.metrics[kMsgBoxCloseMark] = {x - 4, y - 2, hX + 4, wX + 8};
    L.hit[kMsgBoxCloseMark] = {x - 4, y - 2, x + wX + 4, y + hX + 2};
  }
  return L;
}

int MsgBoxItemAt(const MsgBoxLayout& layout, int x, int y) {
  // Tested first, so the close mark wins where it overlaps a button.
  if (layout.hasCloseMark && layout.hit[kMsgBoxCloseMark].Contains(x, y)) return kMsgBoxCloseMark;
  if (!layout.hasButtons) return -1;
  for (int i = 0; i < 3; ++i) {
    const MsgBoxRect& r = layout.hit[i];
    // The test below includes the right and bottom edges, where the outline is drawn, so an empty
    // slot has to be skipped or its corner point would count as a hit.
    if (r.Empty()) continue;
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return i;
  }
  return -1;
}

int ClampRequestedX(int x, const MsgBoxScreen& screen) {
  // -1 passes through, because Place reads it as the request to centre; -5 becomes 0.
  if (x < -1) return 0;
  return x > screen.width ? screen.width : x;
}

int ClampRequestedY(int y, const MsgBoxScreen& screen) {
  if (y < -1) return 0;
  return y > screen.height ? screen.height : y;
}

namespace {
int Place(int requested, int size, int low, int high) {
  if (requested == -1) return low + FloorDiv(high - low - size, 2);
  // The lower bound is applied last, so a box larger than the range starts at low and overhangs at
  // the far end. In 0 to 1920 a box 400 wide requested at 1800 lands at 1520, and centred at 760.
  return std::max(low, std::min(requested, high - size));
}
}  // namespace

int ComputeLeft(int x, int size, const MsgBoxScreen& screen) {
  return Place(ClampRequestedX(x, screen), size, screen.work.left, screen.work.right);
}

int ComputeTop(int y, int size, const MsgBoxScreen& screen) {
  return Place(ClampRequestedY(y, screen), size, screen.work.top, screen.work.bottom);
}

}  // namespace tw
