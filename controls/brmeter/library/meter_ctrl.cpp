/*
 * Implements the meter control: the property table a container works through, the loading and
 * saving of its values, and the painting. Build fills the table; a typical setter checks the
 * value, stores it, tells the site and repaints at once. Exchange moves the same fields to and
 * from a property bag, and Reset gives them their starting values from an empty bag and the
 * defaults file. Paint hands the fields to LayOutMeter through Look. The window comes into being
 * on the first call of Window, so window_ and site_ can be null in the other methods.
 */
#include "controls/brmeter/library/meter_ctrl.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "controls/brmeter/library/meter_window.h"
#include "controls/brmeter/library/module.h"
#include "controls/com/ids.h"
#include "controls/com/stock_picture.h"
#include "controls/com/ui/control_ui.h"
#include "platform/ui/qt_text.h"

namespace tw::brmeter {

namespace {
constexpr int kErrInvalidValue = 380;

// The translated colour holds red in its low byte and blue in the third, so 0xFF0000 becomes pure
// blue.
QColor ColorOf(uint32_t ole) {
  const uint32_t rgb = com::TranslateColor(ole);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
// Rect ends one past its last pixel, while QRect::right() is the last pixel itself; hence left
// plus width here.
Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// A short argument: a Boolean reaches the setter as 0 or 1.
int32_t Whole(const Variant& v) {
  if (v.Deref().type() == Variant::Type::Bool) return v.ToBool() ? 1 : 0;
  return v.ToLong();
}
// Through this, True passes the 0 to 1 checks of PercentMode and BorderStyle as 1.
int16_t Short(const Variant& v) {
  if (v.Deref().type() == Variant::Type::Bool) return v.ToBool() ? 1 : 0;
  return v.ToShort();
}

// Whole percent, cut off and not rounded: 2 between 0 and 3 gives 66. The caller must make sure
// that max and min differ, or this divides by zero.
int16_t PercentOf(long value, long min, long max) {
  return static_cast<int16_t>((value - min) * 100 / (max - min));
}
}  // namespace

CBRMeterCtrl::CBRMeterCtrl(com::Module& module, IniDefaults* defaults)
    : ObjectBase(module, {com::kIidDispatch, com::kIidControl, com::kIidDBRMeter}), defaults_(defaults) {
  // The notice captures this, which is why the destructor detaches the font before letting go of
  // it. It does for the font what AfterPut does for the other properties.
  font_ = com::StockFont::Create(com::FontValue{}, [this] {
    Changed(com::kDispIdFont);
    Repaint();
    modified_ = true;
  });
  if (defaults_) {
    defaults_->Reload();
    const int w = defaults_->ReadInt(key::kWidth, 0), h = defaults_->ReadInt(key::kHeight, 0);
    // Both sides must be usable, otherwise neither is taken. Only the size is read here; the other
    // defaults wait for Reset.
    if (w > 0 && h > 0 && w <= 32767 && h <= 32767) {
      initialWidth_ = w;
      initialHeight_ = h;
    }
  }
  Build();
}

// The window is detached before it is deleted, so that it no longer refers to a control that is
// going away. The font may live on, because the Font property hands it out; it is therefore
// detached first and then released, not deleted.
CBRMeterCtrl::~CBRMeterCtrl() {
  if (window_) {
    window_->Detach();
    delete window_;
  }
  font_->Detach();
  font_->Release();
}

com::Guid CBRMeterCtrl::ClassId() const { return com::kClsidBRMeter; }
com::Guid CBRMeterCtrl::DispatchIid() const { return com::kIidDBRMeter; }
com::Guid CBRMeterCtrl::EventIid() const { return com::kIidDBRMeterEvents; }
std::vector<com::Guid> CBRMeterCtrl::PropertyPages() const {
  return {com::kClsidBRMeterPropPage, com::kClsidStockColorPage, com::kClsidStockFontPage,
          com::kClsidStockPicturePage};
}
const com::TypeLib& CBRMeterCtrl::TypeLibrary() const { return BRMeterTypeLib(); }

void CBRMeterCtrl::SetSite(com::Site* site) {
  site_ = site;
  if (window_) window_->ApplyCursor();
}

// Later calls return the same window and ignore their parent. The stored size is applied only at
// creation, so it never overrides a size given afterwards.
void* CBRMeterCtrl::Window(void* parent) {
  if (!window_) {
    window_ = new MeterWindow(this, static_cast<QWidget*>(parent));
    if (initialWidth_ > 0 && initialHeight_ > 0) window_->resize(initialWidth_, initialHeight_);
    window_->ApplyCursor();
  }
  return window_;
}

// Without a site the notice is dropped.
void CBRMeterCtrl::Changed(DispId id) {
  if (site_) site_->OnChanged(id);
}

void CBRMeterCtrl::Repaint() {
  // At once: the caller may not return to the event loop before its next value.
  if (window_ && window_->isVisible()) window_->repaint();
}

// Call this after the field is stored: the site may read the property back during the notice, and
// the repaint draws from the fields immediately.
void CBRMeterCtrl::AfterPut(std::initializer_list<DispId> ids) {
  for (DispId id : ids) Changed(id);
  Repaint();
  modified_ = true;
}

// Sets one bound, which must stay strictly on its side of the other, so the difference PercentOf
// divides by is not zero. In percent mode 1 the percentage is worked out with the new bound before
// that bound is stored: with MinValue 0 and UserValue 50, raising MaxValue from 100 to 200 changes
// PercentValue from 50 to 25. A refused value leaves both bounds and the percentage as they were.
void CBRMeterCtrl::PutMinMax(bool max, int16_t value) {
  if (max ? value <= minValue_ : value >= maxValue_)
    com::ThrowAutomation(kErrInvalidValue, max ? text::kMaxValue : text::kMinValue, max ? -392198 : -392197);
  bool recomputed = false;
  if (percentMode_ == 1) {
    percentValue_ = max ? PercentOf(userValue_, minValue_, value) : PercentOf(userValue_, value, maxValue_);
    recomputed = true;
  }
  (max ? maxValue_ : minValue_) = value;
  if (recomputed) Changed(kPercentValue);
  AfterPut({max ? kMaxValue : kMinValue});
}

// Registers the properties and their handlers. AddProperty is given no number, so the calls must
// stay in the order of the numbers noted beside them; AddFixedProperty and AddFixedMethod name
// their own. The handlers capture this and live in table_, a member of the same object.
void CBRMeterCtrl::Build() {
  auto refuse = [](const char* what, int help) { com::ThrowAutomation(kErrInvalidValue, what, help); };
  // 1 ShowPercent.
  table_.AddProperty(
      "ShowPercent", [this](const auto&) { return Variant(showPercent_ != 0); },
      [this, refuse](const auto&, const Variant& v) {
        const int32_t value = Whole(v);
        // A numeric -1 is accepted and kept as -1, whereas a Boolean True arrives as 1; the getter
        // reports both as True.
        if (value != 0 && value != 1 && value != -1) refuse(text::kShowPercent, -392187);
        showPercent_ = value;
        AfterPut({kShowPercent});
      });
  // 2 PercentValue.
  table_.AddProperty(
      "PercentValue", [this](const auto&) { return Variant(percentValue_); },
      [this, refuse](const auto&, const Variant& v) {
        const int16_t value = Short(v);
        if (value < 0 || value > 100) refuse(text::kPercentValue, -392189);
        // Stored whatever the percent mode. In mode 1 the next change of UserValue or of a bound
        // works it out again.
        percentValue_ = value;
        AfterPut({kPercentValue});
      });
  // 3 MinValue, 4 MaxValue.
  table_.AddProperty(
      "MinValue", [this](const auto&) { return Variant(minValue_); },
      [this](const auto&, const Variant& v) { PutMinMax(false, Short(v)); });
  table_.AddProperty(
      "MaxValue", [this](const auto&) { return Variant(maxValue_); },
      [this](const auto&, const Variant& v) { PutMinMax(true, Short(v)); });
  // 5 UserValue.
  table_.AddProperty(
      "UserValue", [this](const auto&) { return Variant(userValue_); },
      [this, refuse](const auto&, const Variant& v) {
        const int16_t value = Short(v);
        // Both bounds are allowed values. With bounds 0 and 200 in percent mode 1, a UserValue of
        // 50 makes PercentValue 25.
        if (value < minValue_ || value > maxValue_) refuse(text::kUserValue, -392181);
        userValue_ = value;
        // Equal bounds (from stored data) give no percentage: PercentValue stays.
        if (percentMode_ == 1 && maxValue_ != minValue_) {
          percentValue_ = PercentOf(userValue_, minValue_, maxValue_);
          Changed(kPercentValue);
        }
        AfterPut({kUserValue});
      });
  // 6 PercentMode.
  table_.AddProperty(
      "PercentMode", [this](const auto&) { return Variant(percentMode_); },
      [this, refuse](const auto&, const Variant& v) {
        const int16_t value = Short(v);
        if (value != 0 && value != 1) refuse(text::kPercentMode, -392190);
        percentMode_ = value;
        // Turning the mode on brings the percentage in line with UserValue, which is first raised
        // to the minimum if it lies below: with bounds 10 and 20 and UserValue 0, UserValue
        // becomes 10 and PercentValue 0. Turning it off keeps the last percentage.
        if (value == 1) {
          if (userValue_ <= minValue_) {
            userValue_ = minValue_;
            Changed(kUserValue);
          }
          if (maxValue_ != minValue_) {
            percentValue_ = PercentOf(userValue_, minValue_, maxValue_);
            Changed(kPercentValue);
          }
        }
        AfterPut({kPercentMode});
      });
  // 7 FillType, 8 BorderEffect, 9 BevelWidth, 10 BorderStyle.
  struct Ranged {
    DispId id;
    const char* name;
    // Pointer to the member, so one pair of handlers can serve all rows.
    int16_t CBRMeterCtrl::*field;
    int16_t low, high;
    const char* text;
    int help;
  };
  const Ranged ranged[] = {
      {kFillType, "FillType", &CBRMeterCtrl::fillType_, 0, 3, text::kFillType, -392204},
      {kBorderEffect, "BorderEffect", &CBRMeterCtrl::borderEffect_, 0, 3, text::kBorderEffect, -392211},
      {kBevelWidth, "BevelWidth", &CBRMeterCtrl::bevelWidth_, 0, 32767, text::kBevelWidth, -392213},
      {kBorderStyle, "BorderStyle", &CBRMeterCtrl::borderStyle_, 0, 1, text::kBorderStyle, 0},
  };
  // The handlers copy r, because the array is gone when Build returns while they are called later.
  for (const Ranged& r : ranged)
    table_.AddProperty(
        r.name, [this, r](const auto&) { return Variant(this->*r.field); },
        [this, r, refuse](const auto&, const Variant& v) {
          const int16_t value = Short(v);
          if (value < r.low || value > r.high) refuse(r.text, r.help);
          this->*r.field = value;
          AfterPut({r.id});
        });
  // 11 HdnHeight, 12 HdnWidth: the window's size in pixels, read-only.
  table_.AddProperty(
      "HdnHeight", [this](const auto&) { return Variant(static_cast<int32_t>(window_ ? window_->height() : initialHeight_)); },
      nullptr);
  // Before there is a window, both sizes answer with the one taken from the defaults file.
  table_.AddProperty(
      "HdnWidth", [this](const auto&) { return Variant(static_cast<int32_t>(window_ ? window_->width() : initialWidth_)); },
      nullptr);
  // 13 BorderColor, 14 ShadowColor.
  table_.AddProperty(
      "BorderColor", [this](const auto&) { return Variant(static_cast<int32_t>(borderColor_)); },
      [this](const auto&, const Variant& v) {
        borderColor_ = static_cast<uint32_t>(v.ToLong());
        AfterPut({kBorderColor});
      });
  table_.AddProperty(
      "ShadowColor", [this](const auto&) { return Variant(static_cast<int32_t>(shadowColor_)); },
      [this](const auto&, const Variant& v) {
        shadowColor_ = static_cast<uint32_t>(v.ToLong());
        AfterPut({kShadowColor});
      });
  // 15 ToolTip: no repaint.
  table_.AddProperty(
      "ToolTip", [this](const auto&) { return Variant(toolTip_); },
      [this](const auto&, const Variant& v) {
        toolTip_ = v.ToText();
        // A tip already on screen would go on showing the old text.
        if (window_) window_->HideTip();
        modified_ = true;
        Changed(kToolTip);
      });
  // 16 MousePointer.
  table_.AddProperty(
      "MousePointer", [this](const auto&) { return Variant(mousePointer_); },
      [this](const auto&, const Variant& v) {
        const int16_t value = Short(v);
        // Checked before anything is stored, so a refused value leaves the pointer as it was.
        if (!((value >= 0 && value <= 15) || value == 99)) com::ThrowAutomation(kErrInvalidValue, text::kMousePointer);
        mousePointer_ = value;
        if (window_) window_->ApplyCursor();
        modified_ = true;
        Changed(kMousePointer);
      });
  // 17 MouseIcon: an icon or no picture.
  table_.AddProperty(
      "MouseIcon",
      [this](const auto&) {
        // In user mode the first read creates an empty picture and keeps it, so the caller gets an
        // object to work with. Otherwise an unset icon is answered as a null object.
        if (UserMode() && !mouseIcon_) mouseIcon_ = com::ComPtr<com::Dispatch>::Adopt(com::StockPicture::Create(0, ""));
        return Variant(mouseIcon_.get());
      },
      [this](const auto&, const Variant& v) {
        // An empty value removes the icon. The type is checked before the old picture is replaced,
        // so a refused picture changes nothing.
        com::Dispatch* picture = v.Deref().IsEmpty() ? nullptr : v.ToObject();
        const int16_t type = com::StockPicture::TypeOf(picture);
        if (type != com::StockPicture::kNone && type != com::StockPicture::kIcon)
          com::ThrowAutomation(481, text::kMouseIcon);
        mouseIcon_ = com::ComPtr<com::Dispatch>(picture);
        if (window_) window_->ApplyCursor();
        modified_ = true;
        Changed(kMouseIcon);
      });
  // 18 to 23: the stock font's attributes (its change notice repaints and marks modified).
  com::AddFontMemberProperties(table_, *font_);
  // Stock properties.
  auto color = [this](DispId id, const char* name, uint32_t CBRMeterCtrl::*field) {
    // The id and the member pointer are captured by value, since they are parameters of this
    // helper and end with its call.
    table_.AddFixedProperty(
        id, name, [this, field](const auto&) { return Variant(static_cast<int32_t>(this->*field)); },
        [this, id, field](const auto&, const Variant& v) {
          this->*field = static_cast<uint32_t>(v.ToLong());
          AfterPut({id});
        });
  };
  color(com::kDispIdBackColor, "BackColor", &CBRMeterCtrl::backColor_);
  color(com::kDispIdForeColor, "ForeColor", &CBRMeterCtrl::foreColor_);
  table_.AddFixedProperty(
      com::kDispIdEnabled, "Enabled", [this](const auto&) { return Variant(enabled_); },
      [this](const auto&, const Variant& v) {
        enabled_ = v.ToBool();
        if (!enabled_ && window_) window_->HideTip();
        AfterPut({com::kDispIdEnabled});
      });
  table_.AddFixedProperty(
      com::kDispIdFont, "Font", [this](const auto&) { return Variant(static_cast<com::Dispatch*>(font_)); },
      [this](const auto&, const Variant& v) {
        com::Dispatch* other = v.ToObject();
        if (!other) com::ThrowAutomation(kErrInvalidValue, "Invalid property value");
        // Copies the other font's values into the meter's own font object, so callers that already
        // hold that object keep a valid one. There is no AfterPut here: the font's change notice
        // does that work.
        font_->Set(com::StockFont::Read(*other));
      });
  table_.AddFixedMethod(com::kDispIdAboutBox, "AboutBox", [this](auto&) {
    com::ShowAboutBox("About BRMeter Custom Control", module_.LibraryPath());
    return Variant();
  });
}

// One list of fields serves both directions: loading overwrites the members, saving writes them
// out. The last argument of each call is the default. Values loaded here are not checked against
// the ranges the setters enforce, so other code must cope with equal bounds or an unknown
// BorderEffect.
com::HResult CBRMeterCtrl::Exchange(com::PropertyBag& bag, bool loading) {
  com::PropertyExchange px(bag, loading);
  px.Version(4, 0);
  // The runtime's own: colours, Enabled and the font.
  int32_t back = static_cast<int32_t>(backColor_), fore = static_cast<int32_t>(foreColor_);
  // Long works on signed 32-bit variables, so the unsigned colours travel through locals and are
  // cast back afterwards.
  px.Long("BackColor", back, static_cast<int32_t>(0x8000000F));
  px.Long("ForeColor", fore, static_cast<int32_t>(0x80000012));
  backColor_ = static_cast<uint32_t>(back);
  foreColor_ = static_cast<uint32_t>(fore);
  px.Bool("Enabled", enabled_, true);
  font_->Exchange(px, com::FontValue{});
  px.Short("BorderStyle", borderStyle_, 0);
  px.Text("ToolTip", toolTip_, "BRMeter");
  px.Long("ShowPercent", showPercent_, 0);
  px.Short("PercentValue", percentValue_, 0);
  px.Short("MinValue", minValue_, 0);
  px.Short("MaxValue", maxValue_, 100);
  px.Short("UserValue", userValue_, 0);
  px.Short("PercentMode", percentMode_, 0);
  px.Short("FillType", fillType_, 0);
  px.Short("BorderEffect", borderEffect_, 0);
  int32_t border = static_cast<int32_t>(borderColor_), shadow = static_cast<int32_t>(shadowColor_);
  px.Long("BorderColor", border, 0xC0C0C0);
  px.Long("ShadowColor", shadow, 0x404040);
  borderColor_ = static_cast<uint32_t>(border);
  shadowColor_ = static_cast<uint32_t>(shadow);
  px.Short("BevelWidth", bevelWidth_, 2);
  px.Short("MousePointer", mousePointer_, 0);
  // The icon travels as text. When saving, this description is what gets stored; when loading, the
  // stored text replaces it and is parsed below.
  std::string icon = com::StockPicture::Describe(mouseIcon_.get());
  px.Text("MouseIcon", icon, "");
  if (loading) {
    // A picture that cannot be read becomes an empty one; loading goes on.
    com::StockPicture* picture = com::StockPicture::Parse(icon);
    mouseIcon_ = com::ComPtr<com::Dispatch>::Adopt(picture ? picture : com::StockPicture::Create(0, ""));
    modified_ = false;
    if (window_) {
      window_->ApplyCursor();
      // Queues one paint for later, unlike the immediate repaint of the setters.
      window_->update();
    }
  }
  return com::kOk;
}

// Gives the meter its starting state in two layers: first Exchange with an empty bag sets the
// built-in defaults, then the values of the defaults file, if there is one to read from, replace
// them.
void CBRMeterCtrl::Reset() {
  com::PropertyBag none;
  Exchange(none, true);
  if (defaults_) {
    IniDefaults& d = *defaults_;
    d.Reload();
    // Keeps the low 16 bits instead of limiting the number: 65636 becomes 100 and 65535 becomes
    // -1.
    auto low16 = [](int v) { return static_cast<int16_t>(v & 0xFFFF); };
    mousePointer_ = low16(d.ReadInt(key::kMousePointer, 0));
    showPercent_ = d.ReadInt(key::kShowPercent, 0);
    percentValue_ = low16(d.ReadInt(key::kPercentValue, 0));
    minValue_ = low16(d.ReadInt(key::kMinValue, 0));
    maxValue_ = low16(d.ReadInt(key::kMaxValue, 100));
    userValue_ = low16(d.ReadInt(key::kUserValue, 0));
    percentMode_ = low16(d.ReadInt(key::kPercentMode, 0));
    fillType_ = low16(d.ReadInt(key::kFillType, 0));
    borderEffect_ = low16(d.ReadInt(key::kBorderEffect, 0));
    borderColor_ = static_cast<uint32_t>(d.ReadInt(key::kBorderColor, 0xC0C0C0));
    shadowColor_ = static_cast<uint32_t>(d.ReadInt(key::kShadowColor, 0x404040));
    bevelWidth_ = low16(d.ReadInt(key::kBevelWidth, 2));
    borderStyle_ = low16(d.ReadInt(key::kBorderStyle, 0));
    // ReadLong is used because colours above the signed 32-bit range are valid here; ReadInt would
    // answer them with the default.
    backColor_ = static_cast<uint32_t>(d.ReadLong(key::kBackColor, 0x00FFFF));
    foreColor_ = static_cast<uint32_t>(d.ReadLong(key::kForeColor, 0xFF0000));
    com::FontValue f;
    f.name = kDefaultFontName;
    // Leaves the name set above untouched when the file has none.
    d.ReadString(key::kFontName, f.name);
    const double size = d.ReadDouble(key::kFontSize, 8.0f);
    // A size no font can have keeps the built-in one.
    f.size = com::FontValue::SizeOf(size > 0.0 && size <= 32767.0 ? static_cast<float>(size) : 8.0f);
    f.bold = d.ReadInt(key::kFontBold, 0) != 0;
    f.italic = d.ReadInt(key::kFontItalic, 0) != 0;
    f.underline = d.ReadInt(key::kFontUnderline, 0) != 0;
    // The key Save Default writes is read when the older one is absent.
    const int strike = d.ReadInt(key::kFontStrikethrough, -1);
    // Here -1 marks an absent key, so a stored 0 counts as an answer and the other key is not
    // asked.
    f.strikethrough = (strike == -1 ? d.ReadInt(key::kFontStrikeThru, 0) : strike) != 0;
    font_->Set(f);
  }
  toolTip_ = "BRMeter";
  // Has to follow font_->Set, whose change notice marks the meter as modified.
  modified_ = false;
  if (window_) {
    window_->ApplyCursor();
    window_->update();
  }
}

// Copies the values the layout depends on, so LayOutMeter works without access to the control.
MeterLook CBRMeterCtrl::Look() const {
  MeterLook l;
  l.showPercent = showPercent_;
  l.percentValue = percentValue_;
  l.minValue = minValue_;
  l.maxValue = maxValue_;
  l.userValue = userValue_;
  l.percentMode = percentMode_;
  l.fillType = fillType_;
  l.borderEffect = borderEffect_;
  l.bevelWidth = bevelWidth_;
  l.borderStyle = borderStyle_;
  return l;
}

// Draws the two parts of the bar with the text over them, then the border on top. The text is
// drawn once per part with the colours swapped and clipped to that part, so a character lying
// across the edge of the bar changes colour exactly there.
void CBRMeterCtrl::Paint(QPainter& p, const QRect& bounds, const QRect& invalid) const {
  const QFont font = com::ToQFont(font_->Value());
  p.save();
  p.setFont(font);
  const Rect b = FromQRect(bounds);
  // The text height is measured for the device being painted on, so the layout matches the
  // resolution in use.
  const MeterLayout m = LayOutMeter(Look(), b, QFontMetrics(font, p.device()).height());
  const QString text = ToQString(m.text);
  const QColor fore = ColorOf(foreColor_), back = ColorOf(backColor_);
  // The text box: centred on the bounds across, from the text's top down.
  const QRect textBox(b.left, m.textTop, b.Width(), bounds.height());
  auto part = [&](const Rect& r, const QColor& fill, const QColor& ink) {
    if (r.Empty()) return;
    p.setClipRect(ToQRect(r));
    p.fillRect(ToQRect(r), fill);
    p.setPen(ink);
    if (!text.isEmpty()) p.drawText(textBox, Qt::AlignHCenter | Qt::AlignTop, text);
  };
  part(m.filled, fore, back);
  part(m.unfilled, back, fore);
  // Without this the border would be cut to the part drawn last.
  p.setClipping(false);
  // Loaded data can hold an effect outside 0 to 3; it is drawn as 0.
  const int effect = borderEffect_ >= 0 && borderEffect_ <= 3 ? borderEffect_ : 0;
  if (BorderNeedsDrawing(b, FromQRect(invalid))) {
    if (effect != 0) {
      const QColor light = ColorOf(borderColor_), dark = ColorOf(shadowColor_);
      // Effect 1 has light top and left edges and dark bottom and right ones, effect 2 the
      // reverse, and effect 3 is light all round.
      const QColor topLeft = effect == 2 ? dark : light;
      const QColor bottomRight = effect == 1 ? dark : effect == 2 ? light : light;
      Rect r = b;
      // Each ring is one pixel wide and lies inside the one before: after two rings, bounds of 100
      // by 20 leave 96 by 16. The loop stops early when nothing is left of a small meter. The
      // right and bottom edges are painted last, so the corners they share with the top and left
      // take their colour.
      for (int ring = 0; ring < m.inset && !r.Empty(); ++ring) {
        p.fillRect(QRect(r.left, r.top, 1, r.Height()), topLeft);
        p.fillRect(QRect(r.left, r.top, r.Width(), 1), topLeft);
        p.fillRect(QRect(r.right - 1, r.top, 1, r.Height()), bottomRight);
        p.fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), bottomRight);
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
      }
    } else if (borderStyle_ == 1) {
      p.setPen(Qt::black);
      p.setBrush(Qt::NoBrush);
      // A one-pixel outline reaches one pixel beyond the width and height given to drawRect, so
      // both are reduced by one to keep it inside the bounds.
      p.drawRect(QRect(b.left, b.top, b.Width() - 1, b.Height() - 1));
    }
  }
  p.restore();
}

}  // namespace tw::brmeter
