// BRMeter (CBRMeterCtrl): a horizontal or vertical progress meter. A rectangle filled in
// proportion to a percentage in one of four directions, an optional centred percent text
// that shows in inverse colours over the filled part, and an optional bevelled or plain
// border; its own hover tip, mouse pointer and mouse icon.
//
// Dispatch table (DISPID = position): 1 ShowPercent, 2 PercentValue, 3 MinValue,
// 4 MaxValue, 5 UserValue, 6 PercentMode, 7 FillType, 8 BorderEffect, 9 BevelWidth,
// 10 BorderStyle, 11 HdnHeight, 12 HdnWidth (read-only), 13 BorderColor, 14 ShadowColor,
// 15 ToolTip, 16 MousePointer, 17 MouseIcon, 18 FontName, 19 FontBold, 20 FontItalic,
// 21 FontUnderline, 22 FontSize, 23 FontStrikethru; stock BackColor, ForeColor, Enabled,
// Font, AboutBox. No events.
//
// Every successful put of 1 to 14 notifies the container, repaints at once (synchronously:
// the IPIC run does not yield between its values) and marks the control modified.
#pragma once
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>

#include "controls/brmeter/library/ini_defaults.h"
#include "controls/brmeter/library/meter_layout.h"
#include "controls/brmeter/library/meter_window.h"
#include "controls/com/object.h"
#include "controls/com/stock_font.h"

class QPainter;

namespace tw::brmeter {

using com::DispId;
using com::Variant;

class CBRMeterCtrl final : public com::ObjectBase<com::Control> {
 public:
  enum Id : DispId {
    kShowPercent = 1, kPercentValue, kMinValue, kMaxValue, kUserValue, kPercentMode, kFillType, kBorderEffect,
    kBevelWidth, kBorderStyle, kHdnHeight, kHdnWidth, kBorderColor, kShadowColor, kToolTip, kMousePointer,
    kMouseIcon, kFontName, kFontBold, kFontItalic, kFontUnderline, kFontSize, kFontStrikethru
  };

  // A control as persistence gives it (call Reset for a new one). `defaults` may be null.
  CBRMeterCtrl(com::Module& module, IniDefaults* defaults);
  ~CBRMeterCtrl() override;
  // A new control: the persisted defaults, then the stored defaults, then ToolTip "BRMeter".
  void Reset();

  com::HResult IdOfName(const std::string& name, DispId* id) override { return table_.IdOfName(name, id); }
  com::HResult Invoke(DispId id, com::InvokeKind kind, std::vector<Variant>& args, Variant* result,
                      com::ExcepInfo* error) override {
    return table_.Invoke(id, kind, args, result, error);
  }
  void SetSite(com::Site* site) override;
  com::HResult Exchange(com::PropertyBag& bag, bool loading) override;
  bool Modified() const override { return modified_; }
  com::Guid ClassId() const override;
  com::Guid DispatchIid() const override;
  com::Guid EventIid() const override;
  std::vector<com::Guid> PropertyPages() const override;
  void* Window(void* parent) override;
  const com::TypeLib& TypeLibrary() const override;

  // Drawing into any painter: `bounds` the control, `invalid` the part to repaint.
  void Paint(QPainter& painter, const QRect& bounds, const QRect& invalid) const;
  MeterLook Look() const;
  const com::FontValue& Font() const { return font_->Value(); }
  uint32_t BackColor() const { return backColor_; }
  uint32_t ForeColor() const { return foreColor_; }
  uint32_t BorderColor() const { return borderColor_; }
  uint32_t ShadowColor() const { return shadowColor_; }
  bool Enabled() const { return enabled_; }
  const std::string& ToolTip() const { return toolTip_; }
  int16_t MousePointer() const { return mousePointer_; }
  com::Dispatch* MouseIcon() const { return mouseIcon_.get(); }
  bool UserMode() const { return site_ ? site_->UserMode() : true; }
  // The initial size stored defaults ask for (0 by 0: the container's).
  int InitialWidth() const { return initialWidth_; }
  int InitialHeight() const { return initialHeight_; }
  MeterWindow* WindowWidget() const { return window_; }

 private:
  void Build();
  void Changed(DispId id);
  // After a put of 1 to 14: the notices, the repaint, the modified mark.
  void AfterPut(std::initializer_list<DispId> ids);
  void Repaint();
  void PutMinMax(bool max, int16_t value);
  void RecomputePercent();

  com::DispatchTable table_;
  com::Site* site_ = nullptr;
  IniDefaults* defaults_ = nullptr;
  bool modified_ = false;

  std::string toolTip_ = "BRMeter";
  int16_t mousePointer_ = 0;
  com::ComPtr<com::Dispatch> mouseIcon_;
  int32_t showPercent_ = 0;
  int16_t percentValue_ = 0;
  int16_t minValue_ = 0;
  int16_t maxValue_ = 100;
  int16_t userValue_ = 0;
  int16_t percentMode_ = 0;
  int16_t fillType_ = 0;
  int16_t borderEffect_ = 0;
  uint32_t borderColor_ = 0xC0C0C0;
  uint32_t shadowColor_ = 0x404040;
  int16_t bevelWidth_ = 2;
  int16_t borderStyle_ = 0;
  uint32_t backColor_ = 0x8000000F;
  uint32_t foreColor_ = 0x80000012;
  bool enabled_ = true;
  com::StockFont* font_ = nullptr;
  int initialWidth_ = 0, initialHeight_ = 0;
  QPointer<MeterWindow> window_;
};

// The error texts of refused puts.
namespace text {
inline constexpr const char* kShowPercent = "The ShowPercent Property must be 0-False or 1-True";
inline constexpr const char* kPercentValue = "The PercentValue Property must be between 0 and 100 inclusive.";
inline constexpr const char* kMinValue =
    "The MinValue Property must be between -32768 and 32767 inclusive and less than or equal to MaxValue.";
inline constexpr const char* kMaxValue =
    "The MaxValue Property must be between -32768 and 32767 inclusive and greater than or equal to MinValue.";
inline constexpr const char* kUserValue = "PercentMode must be set to 1";
inline constexpr const char* kPercentMode = "The PercentMode Property must be 0-Standard or 1-UserValue";
inline constexpr const char* kFillType =
    "The FillType Property must be 0-Left--Right, 1-Right--Left, 2-Top--Bottom or 3-Bottom--Top";
inline constexpr const char* kBorderEffect = "The BorderEffectProperty must be 0-None, 1-Pop, 2-Drop or  3-Plain";
inline constexpr const char* kBevelWidth = "The BevelWidth Property must be greater than or equal to zero.";
inline constexpr const char* kBorderStyle = "The BorderStyle Property must be 0-None or 1-Single";
inline constexpr const char* kMousePointer = "The MousePointer Property must be between 0 and 15, or 99-Custom";
inline constexpr const char* kMouseIcon = "The MouseIcon property must be an icon.";
}  // namespace text

}  // namespace tw::brmeter
