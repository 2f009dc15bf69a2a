// FindDialog (CBRFindDialogCtrl): the modeless Find and Replace dialogs. Dispatch table:
// 1 Flags, 2 FindWhat, 3 ReplaceWith, 4 DialogLeft, 5 DialogTop, 6 Action,
// 7 DialogHeight, 8 DialogWidth; 0 Action; BackColor, Enabled, AboutBox. Events:
// 1 Cancel, 2 Find(FindText, Flags), 3 Help, 4 Replace(FindText, ReplaceText, Flags).
#pragma once
#include "controls/brdialog/library/frame.h"

class QDialog;

namespace tw::brdialog {

class FindDialogBox;

class CBRFindDialogCtrl final : public DialogControl {
 public:
  static constexpr size_t kMaxText = 127;  // the dialog's fields take at most this many characters
  explicit CBRFindDialogCtrl(com::Module& module);
  ~CBRFindDialogCtrl() override;

  // 0 no dialog, 1 Find open, 2 Replace open.
  int ActiveDialog() const { return active_; }
  QDialog* OpenDialog() const;

  // From the dialog box: a button was pressed (flags: the dialog's FR_ bits), or it closed.
  void OnFindReplace(long flags, const std::string& findText, const std::string& replaceText);
  void OnDialogTerm();

 private:
  void ExchangeOwn(com::PropertyExchange& px) override;
  void AfterLeftTop() override;
  void Show(int which);

  int active_ = 0;
  FindDialogBox* box_ = nullptr;
  std::string findWhat_;
  std::string replaceWith_;
};

}  // namespace tw::brdialog
