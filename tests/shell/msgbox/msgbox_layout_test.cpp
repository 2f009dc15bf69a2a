// The arithmetic of the custom message box, measured with fixed character widths so that
// every pixel value can be worked out by hand.
#include <gtest/gtest.h>

#include <sstream>

#include "shell/msgbox/msgbox_layout.h"

namespace tw {
namespace {

// Title and prompt: 7 pixels a character, 14 high; buttons: 6 a character, 12 high;
// the close mark: 8 wide, 12 high.
class FixedMeasure : public MsgBoxMeasure {
 public:
  int LineWidth(MsgBoxFont font, const String& line) const override {
    const int n = static_cast<int>(line.size());
    switch (font) {
      case MsgBoxFont::kButton: return n * buttonChar;
      case MsgBoxFont::kCloseMark: return n * 8;
      default: return n * 7;
    }
  }
  int LineHeight(MsgBoxFont font) const override {
    return font == MsgBoxFont::kButton || font == MsgBoxFont::kCloseMark ? 12 : 14;
  }
  int buttonChar = 6;
};

MsgBoxScreen Screen(int width, int height) {
  MsgBoxScreen s;
  s.work = {0, 0, width, height};
  s.width = width;
  s.height = height;
  return s;
}

MsgBoxLayoutRequest Request(const String& title, const String& prompt, Integer mode,
                            std::array<String, 3> captions = {"", "", ""}, bool icon = false) {
  MsgBoxLayoutRequest r;
  r.title = title;
  r.prompt = prompt;
  r.mode = mode;
  r.captions = captions;
  r.icon = icon;
  r.inputHeight = 20;
  r.screen = Screen(1000, 800);  // maxW 900, maxH 720
  return r;
}

std::vector<String> Words(const String& text) {
  std::vector<String> words;
  for (const String& line : SplitMsgBoxLines(text)) {
    std::istringstream in(line);
    String w;
    while (in >> w) words.push_back(w);
  }
  return words;
}

TEST(MsgBoxColors, ValidTextsGiveTheirChannelsAndInvalidOnesTheirDefault) {
  struct Case {
    const char* text;
    const char* fallback;
    MsgBoxRgb expected;
  };
  const Case cases[] = {
      {"128000255", kMsgBoxBlack, {128, 0, 255}},
      {"012034056", kMsgBoxBlack, {12, 34, 56}},
      {"12345", kMsgBoxBlack, {0, 0, 0}},          // five characters: the default
      {"abc", kMsgBoxRed, {255, 0, 0}},            // hover colour default
      {"", kMsgBoxRed, {255, 0, 0}},
      {"+12000000", kMsgBoxBlack, {0, 0, 0}},      // a sign is not a digit
      {"12.000000", kMsgBoxBlack, {0, 0, 0}},      // nor a point
      {" 12000000", kMsgBoxBlack, {0, 0, 0}},
      {"1280002550", kMsgBoxBlack, {0, 0, 0}},     // ten characters
      {"999300256", kMsgBoxBlack, {255, 255, 255}},  // triples above 255 count as 255
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorFromText(ValidColorText(c.text, c.fallback)), c.expected) << c.text;
  }
  EXPECT_EQ(ValidColorText("12345", kMsgBoxBlack), "000000000");
  EXPECT_EQ(ValidColorText("abc", kMsgBoxRed), "255000000");
}

TEST(MsgBoxColors, StylesAndOutlines) {
  EXPECT_EQ(StyleColor(0), (MsgBoxRgb{255, 255, 255}));
  EXPECT_EQ(StyleColor(1), (MsgBoxRgb{214, 214, 214}));
  EXPECT_EQ(StyleColor(2), (MsgBoxRgb{173, 198, 239}));
  EXPECT_EQ(StyleColor(3), (MsgBoxRgb{64, 128, 128}));
  // Style 4 (as the IPIC driver passes it) and -1 draw style 0: white, light-grey outlines.
  for (Integer style : {Integer{4}, Integer{-1}, Integer{0}}) {
    EXPECT_EQ(ClampGradientStyle(style), 0);
    EXPECT_EQ(OutlineColor(style), (MsgBoxRgb{192, 192, 192}));
  }
  EXPECT_EQ(OutlineColor(3), (MsgBoxRgb{64, 128, 128}));
}

TEST(MsgBoxColors, GradientRowsRunFromStartToEndRounded) {
  const MsgBoxRgb white{255, 255, 255};
  const MsgBoxRgb teal{64, 128, 128};
  EXPECT_EQ(GradientRowColor(white, teal, 0, 10), white);
  EXPECT_EQ(GradientRowColor(white, teal, 10, 10), teal);
  // 255 + (64 - 255) * 3 / 10 = 197.7 -> 198; 255 - 127 * 0.3 = 216.9 -> 217
  EXPECT_EQ(GradientRowColor(white, teal, 3, 10), (MsgBoxRgb{198, 217, 217}));
}

TEST(MsgBoxWrap, LongLinesBreakAtBlanksBelowTheWidth) {
  FixedMeasure m;
  // 7 pixels a character: a width of 100 takes lines of at most 14 characters.
  const String text = "the quick brown fox jumps over the lazy dog";
  const String wrapped = WrapToWidth(m, MsgBoxFont::kPrompt, text, 100);
  EXPECT_EQ(wrapped, "the quick\r\nbrown fox\r\njumps over the\r\nlazy dog");
  // A line that fits stays whole; a word wider than the width stands alone.
  EXPECT_EQ(WrapToWidth(m, MsgBoxFont::kPrompt, "short", 100), "short");
  EXPECT_EQ(WrapToWidth(m, MsgBoxFont::kPrompt, "a Pneumonoultramicroscopic b", 100),
            "a\r\nPneumonoultramicroscopic\r\nb");
}

TEST(MsgBoxWrap, EachLineWrapsOnItsOwnWithoutRepeatingWords) {
  FixedMeasure m;
  const String first = "alpha beta gamma delta epsilon zeta eta theta";
  const String second = "iota kappa lambda mu nu xi omicron pi rho";
  const String wrapped = WrapToWidth(m, MsgBoxFont::kPrompt, first + "\r\n" + second, 120);
  for (const String& line : SplitMsgBoxLines(wrapped)) EXPECT_LT(static_cast<int>(line.size()) * 7, 120) << line;
  std::vector<String> expected = Words(first);
  for (const String& w : Words(second)) expected.push_back(w);
  EXPECT_EQ(Words(wrapped), expected);
  // No line mixes words of the two source lines.
  for (const String& line : SplitMsgBoxLines(wrapped)) {
    const bool fromFirst = first.find(line) != String::npos;
    const bool fromSecond = second.find(line) != String::npos;
    EXPECT_TRUE(fromFirst || fromSecond) << line;
  }
}

TEST(MsgBoxLayoutTest, WidthFollowsTitleOrPrompt) {
  FixedMeasure m;
  // Prompt 40 chars = 280 >= title 10 chars (70) + 88: W = 296.
  MsgBoxLayout a = ComputeMsgBoxLayout(m, Request(String(10, 't'), String(40, 'p'), 2));
  EXPECT_EQ(a.W, 296);
  // Prompt 20 chars = 140 < 70 + 88: W = 158; in mode 3, 70 + 68 = 138.
  EXPECT_EQ(ComputeMsgBoxLayout(m, Request(String(10, 't'), String(20, 'p'), 2)).W, 158);
  EXPECT_EQ(ComputeMsgBoxLayout(m, Request(String(10, 't'), String(20, 'p'), 3)).W, 138);
  // Capped at 90% of the work area.
  EXPECT_EQ(ComputeMsgBoxLayout(m, Request("t", String(200, 'p'), 2)).W, 900);
}

TEST(MsgBoxLayoutTest, PromptMuchWiderThanTheWorkAreaWrapsToItsMaximum) {
  FixedMeasure m;
  String prompt;
  for (int i = 0; i < 60; ++i) prompt += (i ? " " : "") + String("word") + std::to_string(i);
  const MsgBoxLayout L = ComputeMsgBoxLayout(m, Request("Title", prompt, 2));
  EXPECT_EQ(L.W, 900);
  const auto lines = SplitMsgBoxLines(L.prompt);
  EXPECT_GT(lines.size(), 1u);
  for (const String& line : lines) EXPECT_LT(static_cast<int>(line.size()) * 7, L.W - 18) << line;
  EXPECT_EQ(Words(L.prompt), Words(prompt));
  EXPECT_EQ(L.promptH, 14 * static_cast<int>(lines.size()));
  EXPECT_EQ(L.title, "Title");  // the title fits and stays as it was
}

TEST(MsgBoxLayoutTest, ButtonModeVerticalLayoutInPixels) {
  FixedMeasure m;
  // Mode 1 with an icon: title one line (14), prompt two lines (28).
  const MsgBoxLayout L = ComputeMsgBoxLayout(m, Request("Title", "line one\r\nline two", 1, {"Yes", "No", ""}, true));
  EXPECT_EQ(L.titlePos.x, 48);
  EXPECT_EQ(L.titlePos.y, 5);
  EXPECT_EQ(L.promptPos.y, 42);  // max(42, 14 + 10)
  EXPECT_EQ(L.promptPos.x, 8);
  EXPECT_FALSE(L.inputVisible);
  EXPECT_EQ(L.input.top, 42 + 28 + 13 - 20);  // moved up by its own height
  EXPECT_EQ(L.btnW, 18);                      // "Yes" 3 x 6
  EXPECT_EQ(L.btnH, 12);
  EXPECT_EQ(L.metrics[0].top, L.input.bottom + 5);
  EXPECT_EQ(L.metrics[0].height, 20);
  EXPECT_EQ(L.metrics[0].width, 26);
  EXPECT_EQ(L.H, 42 + 28 + 10 + 20 + 10 + 12 + 15 - 20);
  // The buttons end 9 pixels above the bottom.
  EXPECT_EQ(L.H - (L.metrics[0].top + L.metrics[0].height), 9);
  // Caption centred: "No" (12 wide) in a 26-wide button.
  EXPECT_EQ(L.captionPos[1].x, L.metrics[1].left + 7);
  EXPECT_EQ(L.captionPos[1].y, L.metrics[1].top + 4);
  // Close mark: x = W - 8 - 12, y = 5 + Int((14 - 12) / 2); frame 4 and 2 around it.
  EXPECT_EQ(L.captionPos[kMsgBoxCloseMark].x, L.W - 20);
  EXPECT_EQ(L.captionPos[kMsgBoxCloseMark].y, 6);
  EXPECT_EQ(L.hit[kMsgBoxCloseMark], (MsgBoxRect{L.W - 24, 4, L.W - 8, 20}));
}

TEST(MsgBoxLayoutTest, InputModeAndNoButtonModes) {
  FixedMeasure m;
  const MsgBoxLayout in = ComputeMsgBoxLayout(m, Request("T", "prompt", 0, {"OK", "Cancel", "Clear"}));
  EXPECT_TRUE(in.inputVisible);
  EXPECT_EQ(in.input, (MsgBoxRect{8, 24 + 14 + 13, 8 + in.W - 15, 24 + 14 + 13 + 20}));
  EXPECT_EQ(in.H, 24 + 14 + 10 + 20 + 10 + 12 + 15);
  EXPECT_EQ(in.count, 3);

  const MsgBoxLayout two = ComputeMsgBoxLayout(m, Request("T", "prompt", 2, {"A", "B", "C"}));
  EXPECT_FALSE(two.hasButtons);
  EXPECT_TRUE(two.hasCloseMark);
  EXPECT_EQ(two.H, 24 + 14 + 20);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(two.hit[static_cast<size_t>(i)].Empty());
  EXPECT_FALSE(ComputeMsgBoxLayout(m, Request("T", "prompt", 3)).hasCloseMark);
  EXPECT_FALSE(ComputeMsgBoxLayout(m, Request("T", "prompt", 4)).hasCloseMark);
}

TEST(MsgBoxLayoutTest, TwoCaptionsGiveTwoButtonsWithThreeEqualGaps) {
  FixedMeasure m;
  const MsgBoxLayout L = ComputeMsgBoxLayout(m, Request("Question", "Go on?", 1, {"Y", "N", ""}));
  EXPECT_EQ(L.count, 2);
  EXPECT_TRUE(L.captions[2].empty());
  EXPECT_TRUE(L.hit[2].Empty());
  const int leftGap = L.metrics[0].left;
  const int middleGap = L.metrics[1].left - (L.metrics[0].left + L.metrics[0].width);
  const int rightGap = L.W - (L.metrics[1].left + L.metrics[1].width);
  EXPECT_EQ(leftGap, L.gap);
  EXPECT_EQ(middleGap, L.gap);
  EXPECT_GE(rightGap, L.gap);
  EXPECT_LE(rightGap, L.gap + 2);  // what the whole-pixel gap leaves over
  // An empty first caption becomes "OK"; captions are trimmed.
  const MsgBoxLayout ok = ComputeMsgBoxLayout(m, Request("T", "p", 1, {"", " Cancel", ""}));
  EXPECT_EQ(ok.captions[0], "OK");
  EXPECT_EQ(ok.captions[1], "Cancel");
}

TEST(MsgBoxLayoutTest, ButtonsWidenTheBoxUpToTheMaximum) {
  FixedMeasure m;
  // Captions of 30 characters: need = (180 + 8) x 3 + 16 = 580 > W (158) but <= 900.
  const MsgBoxLayout L =
      ComputeMsgBoxLayout(m, Request("T", "p", 1, {String(30, 'a'), String(30, 'b'), String(30, 'c')}));
  EXPECT_FALSE(L.captionsReplaced);
  EXPECT_EQ(L.W, 580);
  EXPECT_LE(L.metrics[2].left + L.metrics[2].width, L.W);
}

TEST(MsgBoxLayoutTest, CaptionsTooWideFallBackToOkCancelRetry) {
  FixedMeasure m;
  // 80 characters: (480 + 8) x 2 + 16 > 900.
  const MsgBoxLayout L = ComputeMsgBoxLayout(m, Request("T", "p", 1, {String(80, 'a'), "", String(80, 'c')}));
  EXPECT_TRUE(L.captionsReplaced);
  EXPECT_FALSE(L.captionsWrapped);
  EXPECT_EQ(L.captions[0], "OK");
  EXPECT_EQ(L.captions[1], "");  // an empty caption stays empty
  EXPECT_EQ(L.captions[2], "Retry");
  EXPECT_EQ(L.count, 2);
}

TEST(MsgBoxLayoutTest, EvenTheShortCaptionsTooWideEndWithACappedWrappedLayout) {
  FixedMeasure m;
  m.buttonChar = 200;  // "Cancel" alone needs 1,200 pixels
  MsgBoxLayoutRequest r = Request("Title", "A prompt with several words in it", 1, {"first", "second", "third"});
  const MsgBoxLayout L = ComputeMsgBoxLayout(m, r);  // must return
  EXPECT_TRUE(L.captionsReplaced);
  EXPECT_TRUE(L.captionsWrapped);
  EXPECT_EQ(L.W, L.maxW);
  EXPECT_EQ(L.count, 3);
  for (int i = 0; i < 3; ++i) {
    const auto& b = L.metrics[static_cast<size_t>(i)];
    EXPECT_GE(b.left, 0);
    EXPECT_LE(b.left + b.width, L.W) << i;
  }
  EXPECT_LE(L.H, L.maxH);
}

TEST(MsgBoxLayoutTest, TitleWrapsToWidthLess88AndHeightsFollow) {
  FixedMeasure m;
  String title;
  for (int i = 0; i < 40; ++i) title += (i ? " " : "") + String("title") + std::to_string(i);
  const MsgBoxLayout L = ComputeMsgBoxLayout(m, Request(title, "p", 2));
  EXPECT_EQ(L.W, 900);
  const auto lines = SplitMsgBoxLines(L.title);
  for (const String& line : lines) EXPECT_LT(static_cast<int>(line.size()) * 7, 900 - 88);
  EXPECT_EQ(L.titleH, 14 * static_cast<int>(lines.size()));
  EXPECT_EQ(L.promptPos.y, L.titleH + 10);
}

TEST(MsgBoxLayoutTest, ItemsUnderThePointer) {
  FixedMeasure m;
  const MsgBoxLayout L = ComputeMsgBoxLayout(m, Request("T", "p", 1, {"Yes", "No", "Maybe"}));
  for (int i = 0; i < 3; ++i) {
    const MsgBoxRect& r = L.hit[static_cast<size_t>(i)];
    EXPECT_EQ(MsgBoxItemAt(L, (r.left + r.right) / 2, (r.top + r.bottom) / 2), i);
  }
  const MsgBoxRect& x = L.hit[kMsgBoxCloseMark];
  EXPECT_EQ(MsgBoxItemAt(L, x.left + 1, x.top + 1), kMsgBoxCloseMark);
  EXPECT_EQ(MsgBoxItemAt(L, 1, L.promptPos.y), -1);
  EXPECT_EQ(MsgBoxItemAt(L, L.metrics[0].left - 1, L.metrics[0].top + 2), -1);  // in the gap
}

TEST(MsgBoxPlacement, RequestedPositionsAreClampedAndCentred) {
  MsgBoxScreen s;
  s.work = {0, 0, 1024, 728};  // a task bar of 40 pixels below
  s.width = 1024;
  s.height = 768;
  struct Case {
    int requested;
    int expected;
  };
  const Case lefts[] = {{-5, 0}, {-1, (1024 - 300) / 2}, {5000, 1024 - 300}, {100, 100}, {900, 724}};
  for (const Case& c : lefts) EXPECT_EQ(ComputeLeft(c.requested, 300, s), c.expected) << c.requested;
  EXPECT_EQ(ClampRequestedX(-5, s), 0);
  EXPECT_EQ(ClampRequestedX(5000, s), 1024);
  EXPECT_EQ(ClampRequestedX(-1, s), -1);
  EXPECT_EQ(ComputeTop(-1, 200, s), (728 - 200) / 2);
  EXPECT_EQ(ComputeTop(700, 200, s), 528);  // kept above the task bar
  // A work area that does not start at 0.
  s.work = {50, 30, 1024, 768};
  EXPECT_EQ(ComputeLeft(-1, 300, s), 50 + (974 - 300) / 2);
  EXPECT_EQ(ComputeLeft(-5, 300, s), 50);
  EXPECT_EQ(ComputeTop(0, 200, s), 30);
}

}  // namespace
}  // namespace tw
