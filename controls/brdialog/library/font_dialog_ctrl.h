// FontDialog (CBRFontDialogCtrl): the font dialog. Dispatch table: 1 DialogLeft,
// 2 DialogTop, 3 Flags, 4 Max, 5 Min, 6 Action, 7 DialogHeight, 8 DialogWidth,
// 9 FontName, 10 FontBold, 11 FontItalic, 12 FontSize, 13 FontStrikethru,
// 14 FontUnderline; 0 Action; BackColor, Enabled, ForeColor, Font, AboutBox. Event 1 Help.
#pragma once
#include "controls/brdialog/library/frame.h"
#include "controls/com/stock_font.h"

namespace tw::brdialog {

// The record the font dialog starts from and returns.
struct LogFont {
  std::string faceName;  // any length: nothing is cut
  long height = 0;       // lfHeight: minus the size in pixels
  int pointSize = 0;     // iPointSize: tenths of a point
  int weight = 400;
  bool italic = false, strikeOut = false, underline = false;
};
// FontSize and the screen's vertical resolution to the dialog's record fields.
long FontHeightFor(float fontSize, int logPixelsY);
int PointSizeFor(float fontSize);

class CBRFontDialogCtrl final : public DialogControl {
 public:
  static constexpr int32_t kFlagsMask = 0x7FF07;
  static constexpr int32_t kAddedFlags = 0x48;
  explicit CBRFontDialogCtrl(com::Module& module);
  ~CBRFontDialogCtrl() override;
  const com::FontValue& Font() const { return font_->Value(); }

 private:
  void ExchangeOwn(com::PropertyExchange& px) override;
  void ShowFontDialog();
  void RequireRunMode() const;

  int16_t max_ = 1;
  int16_t min_ = 1;
  uint32_t foreColor_ = 0x80000012;  // the system's button text
  // The stock font (DISPID -512), the object behind FontName ... FontUnderline.
  com::StockFont* font_ = nullptr;
};

}  // namespace tw::brdialog
