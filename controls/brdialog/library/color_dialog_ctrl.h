// ColorDialog (CBRColorDialogCtrl): the colour dialog with sixteen custom colours.
// Dispatch table: 1 DialogLeft, 2 DialogTop, 3 Flags, 4 Color, 5 InitColor,
// 6 DialogHeight, 7 DialogWidth, 8 Action, 9 CustomColor(index); 0 Action; BackColor,
// Enabled, AboutBox. Event 1 Help.
#pragma once
#include <array>

#include "controls/brdialog/library/frame.h"

namespace tw::brdialog {

class CBRColorDialogCtrl final : public DialogControl {
 public:
  static constexpr int32_t kFlagsMask = 0xF;
  explicit CBRColorDialogCtrl(com::Module& module);

 private:
  void ExchangeOwn(com::PropertyExchange& px) override;
  void ResetTransient() override { custom_.fill(0xFFFFFF); }
  void ShowColorDialog();

  uint32_t color_ = 0xFFFFFF;
  uint32_t initColor_ = 0xFFFFFF;
  std::array<uint32_t, 16> custom_{};
};

// The custom colours every colour dialog of the library shows and edits.
std::array<uint32_t, 16>& SavedCustomColors();

}  // namespace tw::brdialog
