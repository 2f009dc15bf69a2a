// brmeter's meter, in-process: its drawing, the put rules, the stored defaults, the hover
// tip and the mouse pointer, and the program's BRMeter driving it by DISPID.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "controls/brmeter/library/meter_ctrl.h"
#include "controls/brmeter/library/meter_window.h"
#include "controls/brmeter/library/module.h"
#include "controls/brmeter/meter.h"
#include "controls/com/ids.h"
#include "controls/com/loader.h"
#include "controls/com/stock_picture.h"
#include "tests/controls/control_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/events.h"

namespace tw::brmeter {
namespace {

namespace stdfs = std::filesystem;
using com::GetProperty;
using com::PutProperty;

using control_test::ErrorOf;

// Exercises the meter at several levels: the layout function alone, painting into an image,
// property puts and gets, the live window, and the program's wrapper. Most tests make a meter,
// change it by dispatch id and then read back properties, pixels or window state. This site stands
// in for the container: it answers whether the meter runs in user mode and records change notices
// in order. Stored defaults are taken up when a meter is made, so a test writes the file before it
// calls NewMeter. A site is a local of the test, and is detached before the test ends.
class NoticeSite : public com::Site {
 public:
  // Changing this tells the meter nothing by itself; a test sets the site again afterwards so that
  // the meter takes it up.
  bool userMode = true;
  // Ids are appended in the order they arrive and duplicates are kept, so a test can check both
  // order and count. Clear it first to leave out notices from the setup.
  std::vector<com::DispId> changed;
  bool UserMode() const override { return userMode; }
  void OnChanged(com::DispId id) override { changed.push_back(id); }
  void OnEvent(int, std::vector<Variant>&) override {}
};

// Each test has a configuration folder of its own (the defaults file lives there).
class Meter : public control_test::ConfigFolderTest {
 protected:
  Meter() : ConfigFolderTest("tw_brmeter") {}
  void WriteDefaults(const std::string& text) { WriteConfigFile("IniFile", text); }
  std::string ReadDefaults() const { return ReadConfigFile("IniFile"); }
  // A new meter as its class factory makes it.
  static com::ComPtr<CBRMeterCtrl> NewMeter() {
    auto* c = new CBRMeterCtrl(BRMeterModule(), &MeterDefaults());
    c->Reset();
    return com::ComPtr<CBRMeterCtrl>::Adopt(c);
  }
};

// ---- Drawing -------------------------------------------------------------------------------

constexpr QRgb kMagenta = 0xFFFF00FF;

// The magenta ground marks what Paint left alone: a pixel still magenta was not drawn. A null
// invalid rectangle stands for the whole image, while a given one is passed on to test partial
// repaints.
QImage Render(CBRMeterCtrl& c, int w, int h, QRect invalid = QRect()) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(kMagenta);
  QPainter p(&image);
  c.Paint(p, QRect(0, 0, w, h), invalid.isNull() ? QRect(0, 0, w, h) : invalid);
  return image;
}

// Colours as the meter is told them (0x00BBGGRR) and as an image holds them.
constexpr uint32_t kBlue = 0xFF0000, kYellow = 0x00FFFF, kLight = 0xC0C0C0, kDark = 0x404040;
// Red sits in the low byte of the meter's colours, so 0xFF0000 gives qRgb(0, 0, 255), which is
// blue. qRgb also sets full alpha, which lets the result be compared directly with ARGB32 pixels.
QRgb Rgb(uint32_t ole) { return qRgb(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF); }

TEST_F(Meter, FillAndTextInverseOverTheFill) {
  auto c = NewMeter();  // BackColor yellow, ForeColor blue
  PutProperty(*c, CBRMeterCtrl::kShowPercent, int16_t{1});
  PutProperty(*c, CBRMeterCtrl::kPercentValue, int16_t{45});
  // The text has to be wide enough to cross column 90, the end of the fill (45% of 200), or one of
  // the two ink counts below would stay 0.
  PutProperty(*c, CBRMeterCtrl::kFontSize, 28.0f);
  const QImage img = Render(*c, 200, 60);
  // A row clear of the text: the left 90 pixels ForeColor, the rest BackColor.
  for (int x = 0; x < 200; ++x) ASSERT_EQ(img.pixel(x, 1), Rgb(x < 90 ? kBlue : kYellow)) << x;
  // The text is centred: ForeColor over the unfilled part, BackColor over the fill.
  int inkOnFill = 0, inkOnBack = 0, minX = 200, maxX = 0;
  for (int y = 2; y < 58; ++y)
    for (int x = 0; x < 200; ++x) {
      const QRgb px = img.pixel(x, y);
      // Ink is whatever differs from the ground expected in that column, so softened glyph edges
      // count too. Row 1 was checked above to be plain ground, and the scan starts below it.
      const bool ink = x < 90 ? px != Rgb(kBlue) : px != Rgb(kYellow);
      if (!ink) continue;
      (x < 90 ? inkOnFill : inkOnBack)++;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  EXPECT_GT(inkOnFill, 0);
  EXPECT_GT(inkOnBack, 0);
  // Glyphs are not symmetric, so the middle of the ink may lie a few pixels away from the true
  // centre at 100.
  EXPECT_NEAR((minX + maxX) / 2.0, 100.0, 4.0);
}

TEST_F(Meter, FillTypesBordersAndRepaintOfTheInsideOnly) {
  struct Case {
    int16_t fillType, percent, effect, bevel, style;
    std::vector<std::tuple<int, int, uint32_t>> pixels;  // x, y, colour (0x01000000: black)
  };
  constexpr uint32_t kBlack = 0x01000000;
  // The image is 100 by 20. At 50% a vertical fill covers 10 rows: 10 to 19 for type 3, 0 to 9 for
  // type 2. Type 1 at 30% covers columns 70 to 99. Bevel 2 without an effect takes no room, so (0,
  // 0) is already fill. In the Pop case the corners (99, 0) and (0, 19) are dark, so the right and
  // bottom sides win where two sides meet.
  const std::vector<Case> cases = {
      // Fill type 3 at 100: the whole inside from the bottom; at 0 nothing.
      {3, 100, 0, 2, 0, {{0, 0, kBlue}, {99, 19, kBlue}}},
      {3, 50, 0, 2, 0, {{50, 0, kYellow}, {50, 9, kYellow}, {50, 10, kBlue}, {50, 19, kBlue}}},
      {2, 50, 0, 2, 0, {{50, 0, kBlue}, {50, 9, kBlue}, {50, 10, kYellow}}},
      {1, 30, 0, 2, 0, {{69, 0, kYellow}, {70, 0, kBlue}, {99, 0, kBlue}}},
      // Pop, bevel 2: two rings light top and left, dark right and bottom; inset 2.
      {0, 100, 1, 2, 0,
       {{0, 10, kLight}, {1, 10, kLight}, {10, 0, kLight}, {10, 1, kLight}, {99, 10, kDark}, {98, 10, kDark},
        {10, 19, kDark}, {10, 18, kDark}, {99, 0, kDark}, {0, 19, kDark}, {2, 2, kBlue}, {97, 17, kBlue}}},
      // Drop: the colours exchanged.
      {0, 100, 2, 2, 0, {{0, 10, kDark}, {1, 10, kDark}, {99, 10, kLight}, {10, 19, kLight}, {2, 10, kBlue}}},
      // Plain: the light colour all round.
      {0, 100, 3, 1, 0, {{0, 10, kLight}, {99, 10, kLight}, {10, 19, kLight}, {1, 10, kBlue}}},
      // No effect, BorderStyle 1: a black frame, inset 1; with an effect only the bevel.
      {0, 100, 0, 2, 1, {{0, 10, kBlack}, {99, 10, kBlack}, {10, 0, kBlack}, {10, 19, kBlack}, {1, 1, kBlue}}},
      {0, 100, 1, 2, 1, {{0, 10, kLight}, {99, 10, kDark}, {2, 2, kBlue}}},
  };
  for (const Case& k : cases) {
    // A new meter for each case, so no property from the case before can influence the pixels.
    auto c = NewMeter();
    PutProperty(*c, CBRMeterCtrl::kFillType, k.fillType);
    PutProperty(*c, CBRMeterCtrl::kPercentValue, k.percent);
    PutProperty(*c, CBRMeterCtrl::kBorderEffect, k.effect);
    PutProperty(*c, CBRMeterCtrl::kBevelWidth, k.bevel);
    PutProperty(*c, CBRMeterCtrl::kBorderStyle, k.style);
    const QImage img = Render(*c, 100, 20);
    for (const auto& [x, y, colour] : k.pixels)
      EXPECT_EQ(img.pixel(x, y), colour == kBlack ? qRgb(0, 0, 0) : Rgb(colour))
          << "fill " << k.fillType << " effect " << k.effect << " at " << x << "," << y;
  }
  // A repaint of a part strictly inside leaves the border alone.
  auto c = NewMeter();
  PutProperty(*c, CBRMeterCtrl::kBorderEffect, int16_t{1});
  // The rectangle covers 5 to 14 both ways, clear of the two-pixel bevel, so column 0 must stay
  // magenta. The next one begins at column 0 and so has to bring the border back.
  const QImage inside = Render(*c, 100, 20, QRect(5, 5, 10, 10));
  EXPECT_EQ(inside.pixel(0, 10), kMagenta);
  EXPECT_EQ(inside.pixel(5, 10), Rgb(kYellow));
  const QImage touching = Render(*c, 100, 20, QRect(0, 5, 10, 10));
  EXPECT_EQ(touching.pixel(0, 10), Rgb(kLight));
}

// The fill never divides by zero and stays inside: equal bounds from stored data fill
// nothing, 125% fills it all, a negative value nothing; an unknown fill type or border
// effect draws as 0; a negative bevel as none.
TEST(MeterLayout, ClampedFillAndUnknownValues) {
  struct Case {
    MeterLook look;
    int filledRight, inset;
  };
  // Mode 0 takes the percentage from pv; mode 1 works it out from user between min and max. The
  // trailing defaults give a left-to-right fill with no effect, so most rows spell out only the
  // numbers they test.
  auto look = [](int16_t mode, int16_t pv, int16_t min, int16_t max, int16_t user, int16_t fill = 0,
                 int16_t effect = 0, int16_t bevel = 2) {
    MeterLook l;
    l.percentMode = mode;
    l.percentValue = pv;
    l.minValue = min;
    l.maxValue = max;
    l.userValue = user;
    l.fillType = fill;
    l.borderEffect = effect;
    l.bevelWidth = bevel;
    return l;
  };
  // Widths are out of 200 pixels. 45% gives 90. In mode 1, 15 between 10 and 20 is 50%, which
  // gives 100. 50 over 0 to 40 is 125%, or 250 pixels, and is held at 200. The last row asks for
  // Pop with bevel -3, and the inset stays 0 instead of going negative.
  const std::vector<Case> cases = {
      {look(0, 45, 0, 100, 0), 90, 0},
      {look(1, 0, 10, 20, 15), 100, 0},
      {look(1, 0, 5, 5, 5), 0, 0},        // equal bounds
      {look(1, 0, 0, 40, 50), 200, 0},    // 125%
      {look(1, 0, 0, 40, -10), 0, 0},     // below the bounds
      {look(0, 50, 0, 100, 0, 7), 100, 0},        // fill type 7 as 0
      {look(0, 50, 0, 100, 0, 0, 9, 4), 100, 0},  // effect 9 as none
      {look(0, 100, 0, 100, 0, 0, 1, -3), 200, 0},
  };
  for (const Case& k : cases) {
    const MeterLayout m = LayOutMeter(k.look, Rect{0, 0, 200, 20}, 13);
    EXPECT_EQ(m.filled.right, k.filledRight) << k.look.percentMode << " " << k.look.userValue;
    EXPECT_EQ(m.inset, k.inset);
    EXPECT_EQ(m.filled.left, 0);
    // The two parts must meet exactly. A gap would leave old pixels on screen, and an overlap
    // would paint one part over the other.
    EXPECT_EQ(m.unfilled.left, m.filled.right);
  }
  // Text 13 high centred in 20 rows starts at (20 - 13) / 2, which integer division makes 3.
  EXPECT_EQ(LayOutMeter(look(0, 33, 0, 100, 0), Rect{0, 0, 200, 20}, 13).textTop, 3);
  MeterLook shown = look(0, 45, 0, 100, 0);
  shown.showPercent = 1;
  EXPECT_EQ(LayOutMeter(shown, Rect{0, 0, 200, 20}, 13).text, "45%");
  shown.showPercent = -1;  // accepted, but only 1 shows the text
  EXPECT_EQ(LayOutMeter(shown, Rect{0, 0, 200, 20}, 13).text, "");
}

// ---- Put rules -----------------------------------------------------------------------------

TEST_F(Meter, PutRulesErrorsAndRecomputedPercent) {
  auto c = NewMeter();
  NoticeSite site;
  c->SetSite(&site);
  std::string text;
  for (int16_t bad : {int16_t{101}, int16_t{-1}}) {
    EXPECT_EQ(ErrorOf([&] { PutProperty(*c, CBRMeterCtrl::kPercentValue, bad); }, &text), 380);
    EXPECT_EQ(text, "The PercentValue Property must be between 0 and 100 inclusive.");
  }
  PutProperty(*c, CBRMeterCtrl::kPercentValue, int16_t{100});
  // Equal bounds are refused from either side: a minimum of 100 against the maximum of 100, then a
  // maximum of 0 against the minimum of 0. A refused put leaves the old value in place.
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, CBRMeterCtrl::kMinValue, int16_t{100}); }, &text), 380);
  EXPECT_EQ(text, "The MinValue Property must be between -32768 and 32767 inclusive and less than or equal to MaxValue.");
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, CBRMeterCtrl::kMaxValue, int16_t{0}); }, &text), 380);
  EXPECT_NE(text.find("greater than or equal to MinValue"), std::string::npos);
  EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kMinValue).ToShort(), 0);

  // Mode 1 over 10 to 20.
  PutProperty(*c, CBRMeterCtrl::kMinValue, int16_t{10});
  PutProperty(*c, CBRMeterCtrl::kMaxValue, int16_t{20});
  site.changed.clear();
  // This one put also moves the user value and recomputes the percentage from 100 to 0. The
  // container must hear of all three changes, in a fixed order.
  PutProperty(*c, CBRMeterCtrl::kPercentMode, int16_t{1});  // UserValue 0 is below: moved to 10
  EXPECT_EQ(site.changed, (std::vector<com::DispId>{5, 2, 6}));
  EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kUserValue).ToShort(), 10);
  EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kPercentValue).ToShort(), 0);
  PutProperty(*c, CBRMeterCtrl::kUserValue, int16_t{15});
  // (15 - 10) * 100 / (20 - 10) = 50. The put of 25 that follows lies above the maximum of 20, so
  // it is refused and 15 stays.
  EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kPercentValue).ToShort(), 50);
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, CBRMeterCtrl::kUserValue, int16_t{25}); }, &text), 380);
  EXPECT_EQ(text, "PercentMode must be set to 1");
  EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kUserValue).ToShort(), 15);

  // Integer division: 1 over 0 to 3 is 33; moving the bounds moves the percentage past 100.
  PutProperty(*c, CBRMeterCtrl::kMinValue, int16_t{0});
  PutProperty(*c, CBRMeterCtrl::kMaxValue, int16_t{3});
  PutProperty(*c, CBRMeterCtrl::kUserValue, int16_t{1});
  EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kPercentValue).ToShort(), 33);
  PutProperty(*c, CBRMeterCtrl::kMaxValue, int16_t{100});
  PutProperty(*c, CBRMeterCtrl::kUserValue, int16_t{50});
  PutProperty(*c, CBRMeterCtrl::kMaxValue, int16_t{40});
  // 50 * 100 / 40 = 125. Lowering the maximum neither fails nor pulls UserValue down, and the
  // percentage is kept above 100; holding the fill inside the meter is left to the layout.
  EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kPercentValue).ToShort(), 125);

  // ShowPercent: 0, 1 and -1; a Boolean True is 1.
  PutProperty(*c, CBRMeterCtrl::kShowPercent, int16_t{-1});
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, CBRMeterCtrl::kShowPercent, int16_t{2}); }, &text), 380);
  EXPECT_EQ(text, "The ShowPercent Property must be 0-False or 1-True");
  // True has to arrive as 1, because the layout shows the text for 1 and not for -1.
  PutProperty(*c, CBRMeterCtrl::kShowPercent, true);
  EXPECT_EQ(c->Look().showPercent, 1);
  // The ranged ones.
  struct Bad {
    com::DispId id;
    int16_t value;
  };
  // Each value lies just outside its range. The check belongs to puts: a bevel of -1 is refused
  // here, yet a negative one from the defaults file is kept.
  for (const Bad& b : {Bad{CBRMeterCtrl::kFillType, 4}, Bad{CBRMeterCtrl::kBorderEffect, -1},
                       Bad{CBRMeterCtrl::kBevelWidth, -1}, Bad{CBRMeterCtrl::kBorderStyle, 2},
                       Bad{CBRMeterCtrl::kPercentMode, 2}})
    EXPECT_EQ(ErrorOf([&] { PutProperty(*c, b.id, b.value); }), 380) << b.id;
  // Failed conversions have their own numbers: 13 for a value of the wrong kind, 6 for a number
  // too large for 16 bits. A property's own rule gives 380.
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, CBRMeterCtrl::kPercentValue, "x"); }), 13);
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, CBRMeterCtrl::kMaxValue, int32_t{70000}); }), 6);
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, CBRMeterCtrl::kToolTip, int16_t{3}); }), 13);
  // The site was declared after the meter and is destroyed before it, so the meter must let go of
  // the pointer first.
  c->SetSite(nullptr);
}

TEST_F(Meter, SizeIsTheWindowsAndReadOnly) {
  auto c = NewMeter();
  QWidget parent;
  auto* w = static_cast<QWidget*>(c->Window(&parent));
  w->resize(120, 24);
  EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kHdnWidth).ToLong(), 120);
  EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kHdnHeight).ToLong(), 24);
  // Any error will do here; what counts is that the put fails and the window's own width is still
  // reported.
  EXPECT_NE(ErrorOf([&] { PutProperty(*c, CBRMeterCtrl::kHdnWidth, int32_t{5}); }), 0);
  EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kHdnWidth).ToLong(), 120);
}

TEST_F(Meter, PersistenceRoundTrip) {
  auto c = NewMeter();
  PutProperty(*c, CBRMeterCtrl::kMaxValue, int16_t{300});
  PutProperty(*c, CBRMeterCtrl::kFillType, int16_t{2});
  PutProperty(*c, CBRMeterCtrl::kToolTip, "Busy");
  PutProperty(*c, CBRMeterCtrl::kFontSize, 12.0f);
  EXPECT_TRUE(c->Modified());
  com::PropertyBag bag;
  c->Exchange(bag, false);
  // Made without defaults and without Reset, so the values put above can only have come out of the
  // bag. Exchange writes the bag when its flag is false and reads it when true.
  auto loaded = com::ComPtr<CBRMeterCtrl>::Adopt(new CBRMeterCtrl(BRMeterModule(), nullptr));
  loaded->Exchange(bag, true);
  EXPECT_EQ(GetProperty(*loaded, CBRMeterCtrl::kMaxValue).ToShort(), 300);
  EXPECT_EQ(GetProperty(*loaded, CBRMeterCtrl::kFillType).ToShort(), 2);
  EXPECT_EQ(GetProperty(*loaded, CBRMeterCtrl::kToolTip).ToText(), "Busy");
  EXPECT_EQ(GetProperty(*loaded, CBRMeterCtrl::kFontSize).ToSingle(), 12.0f);
  EXPECT_EQ(loaded->BackColor(), kYellow);
  EXPECT_FALSE(loaded->Modified());
  // Loaded values are not checked against the put rules, and nothing divides by zero.
  com::PropertyBag equal;
  equal.Set("MinValue", Variant(int16_t{5}));
  equal.Set("MaxValue", Variant(int16_t{5}));
  equal.Set("UserValue", Variant(int16_t{5}));
  equal.Set("PercentMode", Variant(int16_t{1}));
  equal.Set("PercentValue", Variant(int16_t{40}));
  loaded->Exchange(equal, true);
  // 5 is inside the bounds 5 to 5, so both puts pass. With a range of 0 there is nothing to divide
  // by, and the loaded percentage of 40 stays as it was.
  PutProperty(*loaded, CBRMeterCtrl::kUserValue, int16_t{5});
  PutProperty(*loaded, CBRMeterCtrl::kPercentMode, int16_t{1});
  EXPECT_EQ(GetProperty(*loaded, CBRMeterCtrl::kPercentValue).ToShort(), 40);
  const QImage img = Render(*loaded, 50, 10);
  // Both ends share a colour because nothing is filled. Had the stored 40 been drawn, 20 of the 50
  // columns would be filled and the two ends would differ.
  EXPECT_EQ(img.pixel(0, 5), img.pixel(49, 5));
}

// ---- Stored defaults ------------------------------------------------------------------------

TEST_F(Meter, NewMeterStartsFromTheStoredDefaults) {
  {
    auto c = NewMeter();  // no file
    EXPECT_EQ(c->BackColor(), 0x00FFFFu);
    EXPECT_EQ(c->ForeColor(), 0xFF0000u);
    EXPECT_EQ(c->Font().name, "MS Sans Serif");
    EXPECT_EQ(c->Font().Points(), 8.0f);
    EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kMaxValue).ToShort(), 100);
    EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kBevelWidth).ToShort(), 2);
    EXPECT_EQ(c->BorderColor(), 0xC0C0C0u);
    EXPECT_EQ(c->ShadowColor(), 0x404040u);
    EXPECT_EQ(c->ToolTip(), "BRMeter");
    EXPECT_EQ(c->InitialWidth(), 0);
  }
  // The bounds here are reversed, 80 over 50, and are still taken, since the put rules do not
  // apply to stored values. The empty FontName leaves the built-in font, and the ToolTip key is
  // not read. BackColor 255 is 0x0000FF, with red in the low byte.
  WriteDefaults(
      "[IniSection]\r\nBackColor=255\r\nMaxValue=50\r\nBevelWidth=4\r\nMinValue=80\r\nWidth=200\r\nHeight=20\r\n"
      "FontName=\r\nToolTip=Other\r\nFontSize=11.5\r\nFontStrikeThru=1\r\n");
  {
    auto c = NewMeter();
    EXPECT_EQ(c->BackColor(), 0x0000FFu);  // red
    EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kMaxValue).ToShort(), 50);
    EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kMinValue).ToShort(), 80);  // taken as stored
    EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kBevelWidth).ToShort(), 4);
    EXPECT_EQ(c->Font().name, "MS Sans Serif");
    EXPECT_EQ(c->Font().Points(), 11.5f);
    EXPECT_TRUE(c->Font().strikethrough);  // the key Save Default writes
    EXPECT_EQ(c->ToolTip(), "BRMeter");
    QWidget parent;
    auto* w = static_cast<QWidget*>(c->Window(&parent));
    EXPECT_EQ(w->size(), QSize(200, 20));
  }
  // Width and height count only as a pair: a height of 0 drops the width of 200 too. The two
  // strike-through keys disagree on purpose, to show which one decides.
  WriteDefaults("[IniSection]\r\nWidth=200\r\nHeight=0\r\nFontStrikethrough=0\r\nFontStrikeThru=1\r\n");
  {
    auto c = NewMeter();
    EXPECT_EQ(c->InitialWidth(), 0);
    EXPECT_FALSE(c->Font().strikethrough);  // the older key, when present, decides
  }
}

TEST_F(Meter, DamagedDefaultsGiveSoundValues) {
  struct Case {
    std::string file;
    std::function<void(CBRMeterCtrl&)> check;
  };
  // Bad input is met in different ways. Text without a leading number reads as 0, except that the
  // font size goes back to 8. A number too large to hold keeps the built-in value. A font name is
  // cut to 255 characters, and a file without the section changes nothing.
  const std::vector<Case> cases = {
      {"[IniSection]\r\nMaxValue=abc\r\nBackColor=xyz\r\nFontSize=big\r\n",
       [](CBRMeterCtrl& c) {
         EXPECT_EQ(GetProperty(c, CBRMeterCtrl::kMaxValue).ToShort(), 0);  // no leading number
         EXPECT_EQ(c.BackColor(), 0u);
         EXPECT_EQ(c.Font().Points(), 8.0f);
       }},
      {"[IniSection]\r\nMaxValue=1000000000000\r\nBackColor=1000000000000\r\n",
       [](CBRMeterCtrl& c) {
         EXPECT_EQ(GetProperty(c, CBRMeterCtrl::kMaxValue).ToShort(), 100);
         EXPECT_EQ(c.BackColor(), 0x00FFFFu);
       }},
      {"[IniSection]\r\nBevelWidth=-5\r\nBorderEffect=1\r\nFontName=" + std::string(300, 'F') + "\r\n",
       [](CBRMeterCtrl& c) {
         EXPECT_EQ(GetProperty(c, CBRMeterCtrl::kBevelWidth).ToShort(), -5);
         EXPECT_EQ(c.Font().name, std::string(255, 'F'));
         const QImage img = Render(c, 40, 10);
         EXPECT_EQ(img.pixel(0, 5), Rgb(kYellow));  // drawn as no bevel
       }},
      {"this line is damaged\r\n", [](CBRMeterCtrl& c) { EXPECT_EQ(c.BackColor(), 0x00FFFFu); }},
  };
  for (const Case& k : cases) {
    // The file must be in place before NewMeter runs, as a finished meter does not show later
    // changes here.
    WriteDefaults(k.file);
    auto c = NewMeter();
    k.check(*c);
  }
}

// ---- Tip, pointer, font ---------------------------------------------------------------------

TEST(MeterTip, BoxStaysInsideTheScreen) {
  // The box starts 10 right of and 18 below the cursor, and is 32 wider and 8 higher than its
  // text: 40 by 13 gives 72 by 21.
  EXPECT_EQ(TipBox(100, 100, 40, 13, 1024, 768), (Rect{110, 118, 182, 139}));
  // Near the bottom-right corner it moves up and left.
  const Rect r = TipBox(1020, 760, 40, 13, 1024, 768);
  // Unmoved, the right edge would be 1020 + 10 + 72 = 1102. It is held at 1024, so the left is
  // 952; likewise the bottom is held at 768 and the top becomes 747.
  EXPECT_EQ(r, (Rect{952, 747, 1024, 768}));
}

TEST_F(Meter, HoverTipTimingAndHiding) {
  // Time moves only through Advance, so the delays are checked to the millisecond without waiting.
  ScopedManualTime time;
  auto c = NewMeter();
  NoticeSite site;
  c->SetSite(&site);
  QWidget parent;
  auto* w = static_cast<MeterWindow*>(c->Window(&parent));
  w->resize(100, 20);
  parent.show();
  // This value belongs to no single meter, so a tip from an earlier test could shorten the first
  // delay to 250. Setting it back ensures the full 1000.
  LastTipActivity() = -100;
  w->TrackHover(QPoint(5, 5));
  EXPECT_EQ(w->State(), MeterWindow::kWaiting);
  EXPECT_EQ(w->HoverDelay(), 1000);
  time.Advance(999);
  EXPECT_EQ(w->State(), MeterWindow::kWaiting);
  time.Advance(1);
  ASSERT_EQ(w->State(), MeterWindow::kShown);
  ASSERT_NE(w->TipWindow(), nullptr);
  const QPoint cursor = w->mapToGlobal(QPoint(5, 5));
  EXPECT_EQ(w->TipWindow()->pos(), cursor + QPoint(10, 18));
  // Leaving hides it; coming back within a second waits a quarter of a second.
  w->TrackHover(QPoint(150, 5));
  EXPECT_EQ(w->State(), MeterWindow::kIdle);
  EXPECT_EQ(w->TipWindow(), nullptr);
  w->TrackHover(QPoint(5, 5));
  EXPECT_EQ(w->HoverDelay(), 250);
  // Leaving before the timer fires cancels the tip.
  w->CursorLeft();
  // 2000 is longer than either delay, so a timer still running would have shown the tip by now.
  time.Advance(2000);
  EXPECT_EQ(w->State(), MeterWindow::kIdle);
  EXPECT_EQ(w->TipWindow(), nullptr);
  // A ToolTip put hides it; an empty ToolTip never starts the timer.
  w->TrackHover(QPoint(5, 5));
  PutProperty(*c, CBRMeterCtrl::kToolTip, "");
  EXPECT_EQ(w->State(), MeterWindow::kIdle);
  w->TrackHover(QPoint(6, 6));
  EXPECT_EQ(w->State(), MeterWindow::kIdle);
  // A disabled meter offers none.
  PutProperty(*c, CBRMeterCtrl::kToolTip, "Tip");
  PutProperty(*c, com::kDispIdEnabled, false);
  w->TrackHover(QPoint(5, 5));
  EXPECT_EQ(w->State(), MeterWindow::kIdle);
  c->SetSite(nullptr);
}

TEST_F(Meter, MousePointerAndIcon) {
  auto c = NewMeter();
  NoticeSite site;
  c->SetSite(&site);
  QWidget parent;
  auto* w = static_cast<MeterWindow*>(c->Window(&parent));
  std::string text;
  // 0 to 15 and 99 are the valid pointers; 16 and 98 test both ends of the gap between them.
  for (int16_t bad : {int16_t{16}, int16_t{-1}, int16_t{98}}) {
    EXPECT_EQ(ErrorOf([&] { PutProperty(*c, CBRMeterCtrl::kMousePointer, bad); }, &text), 380) << bad;
    EXPECT_EQ(text, text::kMousePointer);
  }
  PutProperty(*c, CBRMeterCtrl::kMousePointer, int16_t{11});
  EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
  // An icon shows for 15 and 99 in user mode; a bitmap is refused.
  const std::string iconFile = (dir_ / "pointer.png").string();
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::red);
  icon.save(QString::fromStdString(iconFile));
  auto* bitmap = com::StockPicture::Create(com::StockPicture::kBitmap, iconFile);
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, CBRMeterCtrl::kMouseIcon, static_cast<com::Dispatch*>(bitmap)); }, &text), 481);
  EXPECT_EQ(text, "The MouseIcon property must be an icon.");
  bitmap->Release();
  auto* ico = com::StockPicture::Create(com::StockPicture::kIcon, iconFile);
  PutProperty(*c, CBRMeterCtrl::kMouseIcon, static_cast<com::Dispatch*>(ico));
  // The test gives up its own reference here, yet the loop below still needs the picture, so the
  // meter must hold one of its own.
  ico->Release();
  for (int16_t custom : {int16_t{15}, int16_t{99}}) {
    PutProperty(*c, CBRMeterCtrl::kMousePointer, custom);
    EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor) << custom;
  }
  PutProperty(*c, CBRMeterCtrl::kMouseIcon, Variant());  // no picture
  // MousePointer is still 99, but without an icon there is nothing to show. Qt clears this
  // attribute when a widget's cursor is unset, and the widget then takes its parent's cursor.
  EXPECT_FALSE(w->testAttribute(Qt::WA_SetCursor));
  // At design time the default cursor, whatever MousePointer says.
  PutProperty(*c, CBRMeterCtrl::kMousePointer, int16_t{11});
  site.userMode = false;
  // Setting the same site again makes the meter ask for the mode anew. Pointer 11 gave the wait
  // cursor in user mode above; here it must give none.
  c->SetSite(&site);
  EXPECT_FALSE(w->testAttribute(Qt::WA_SetCursor));
  // The font properties.
  PutProperty(*c, CBRMeterCtrl::kFontSize, 12.0f);
  EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kFontSize).ToSingle(), 12.0f);
  PutProperty(*c, CBRMeterCtrl::kFontName, "Courier");
  EXPECT_EQ(GetProperty(*c, CBRMeterCtrl::kFontName).ToText(), "Courier");
  c->SetSite(nullptr);
}

// ---- The library and the program's meter ------------------------------------------------------

TEST_F(Meter, ProgramDrivesTheMeterByDispatchOnly) {
  ScriptedDialogs script;
  QWidget screen;
  BRMeter meter(&screen);
  meter.resize(200, 20);
  meter.SetShowPercent(true);
  // An ASSERT, because the control is dereferenced further down and would be null if it could not
  // be created.
  ASSERT_NE(meter.Control(), nullptr);
  for (Integer v : {5, 10, 15, 100}) meter.SetPercentValue(v);
  EXPECT_EQ(meter.PercentValue(), 100);
  EXPECT_TRUE(meter.ShowPercent());
  std::string text;
  // The control's refusal has to come through the wrapper as an error, with 100 still in place
  // afterwards.
  EXPECT_EQ(ErrorOf([&] { meter.SetPercentValue(101); }, &text), 380);
  EXPECT_EQ(meter.PercentValue(), 100);
  // Created through the registry: the library file and its About box.
  script.ExpectControlDialog("About", "About BRMeter Custom Control", {});
  com::CallMethod(*meter.Control(), com::kDispIdAboutBox);
  EXPECT_EQ(script.Shown()[0].controlRequest.values.at("Control:"), "libbrmeter.so");
  const com::Registry reg = com::Registry::Load(com::DefaultRegistryPath());
  // The control is found under two names and its property page under a third; all three must be in
  // the registry.
  ASSERT_NE(reg.FindByName("BRMeteLib.BRMeter"), nullptr);
  EXPECT_NE(reg.FindByName("BRMETER.BRMeterCtrl.1"), nullptr);
  EXPECT_NE(reg.FindByName("BRMETER.BRMeterPropPage.1"), nullptr);
}

}  // namespace
}  // namespace tw::brmeter
