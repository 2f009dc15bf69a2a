// FileDialog (CBRFileDialogCtrl): the Open and Save As dialogs. Dispatch table, in order:
// 1 DialogLeft, 2 DialogTop, 3 DefaultExt, 4 DlgTitle, 5 FileName, 6 FileTitle, 7 Filter,
// 8 FilterIndex, 9 Flags, 10 InitialDir, 11 MaxFileSize, 12 DialogHeight, 13 DialogWidth,
// 14 Action; 0 Action; BackColor, Enabled, AboutBox. Event 1 Help.
#pragma once
#include "controls/brdialog/library/frame.h"

namespace tw::brdialog {

class CBRFileDialogCtrl final : public DialogControl {
 public:
  static constexpr int32_t kFlagsMask = 0xFA1F;
  static constexpr int16_t kMinFileSize = 256;
  explicit CBRFileDialogCtrl(com::Module& module);

  // The request an Action put hands to the dialog service.
  FileDialogRequest BuildRequest(FileDialogKind kind, const std::string& title) const;

 private:
  void ExchangeOwn(com::PropertyExchange& px) override;
  void SetAction(int16_t action);

  std::string defaultExt_ = "*.*";
  std::string dlgTitle_;
  std::string fileName_ = "*.*";
  std::string fileTitle_;
  std::string filter_;
  int16_t filterIndex_ = 0;
  std::string initialDir_;
  int16_t maxFileSize_ = kMinFileSize;
};

}  // namespace tw::brdialog
