#include "controls/brdialog/library/file_dialog_ctrl.h"

#include <QFileDialog>
#include <QPalette>

#include "controls/brdialog/filter_text.h"
#include "platform/fs/path.h"

namespace tw::brdialog {

CBRFileDialogCtrl::CBRFileDialogCtrl(com::Module& module)
    : DialogControl(module, DialogControlInfo{com::kClsidFileDialog,
                                              com::kIidDFileDialog,
                                              com::kIidDFileDialogEvents,
                                              {com::kClsidFileDialogPropPage, com::kClsidFileDialogFlagsPropPage,
                                               com::kClsidStockColorPage},
                                              "About BRDialog File Dialog Custom Control",
                                              1,
                                              247,
                                              472,
                                              CentreRule::WindowRect,
                                              'F'}) {
  AddLeftTop();
  AddStoredText("DefaultExt", defaultExt_);
  AddStoredText("DlgTitle", dlgTitle_);
  AddStoredText("FileName", fileName_);
  AddStoredText("FileTitle", fileTitle_);
  AddStoredText("Filter", filter_);
  AddStoredShort("FilterIndex", filterIndex_);
  AddFlags();
  AddStoredText("InitialDir", initialDir_);
  AddStoredShort("MaxFileSize", maxFileSize_);
  AddDialogSizes([] { return 247; }, [] { return 472; });
  AddAction([this](int16_t a) { SetAction(a); });
  AddStock();
}

void CBRFileDialogCtrl::ExchangeOwn(com::PropertyExchange& px) {
  px.Text("DefaultExt", defaultExt_, "*.*");
  px.Text("FileTitle", fileTitle_, "");
  px.Text("Filter", filter_, "");
  px.Short("FilterIndex", filterIndex_, 0);
  px.Text("FileName", fileName_, "*.*");
  px.Text("DlgTitle", dlgTitle_, "");
  px.Text("InitialDir", initialDir_, "");
  px.Short("MaxFileSize", maxFileSize_, kMinFileSize);
}

FileDialogRequest CBRFileDialogCtrl::BuildRequest(FileDialogKind kind, const std::string& title) const {
  FileDialogRequest r;
  r.kind = kind;
  r.title = title;
  // A dialog starts in its folder: a full file path (as an earlier OK leaves it) means
  // the folder that holds the file.
  r.initialDir = initialDir_;
  if (!initialDir_.empty() && FileExists(initialDir_)) r.initialDir = ParentPath(initialDir_);
  r.filters = ParseFilterText(filter_);
  r.filterIndex = filterIndex_;
  const size_t maxName = static_cast<size_t>(std::max(maxFileSize_, kMinFileSize)) - 1;
  // A path stored on another machine ("C:\DATA\ACME\x.prn") is proposed as the file it
  // names here (the same name in the starting folder when the drive is not mapped).
  std::string proposed = fileName_;
  if (!IsBareStoredName(proposed)) {
    try {
      const std::string local = CompanyFileOfStoredName(proposed, r.initialDir, false);
      if (!local.empty()) proposed = local;
    } catch (const std::exception&) {
      // A folder on its way that links out of the starting folder: proposed as it stands.
    }
  }
  r.fileName = proposed.size() > maxName ? proposed.substr(0, maxName) : proposed;
  r.defaultExt = defaultExt_;
  r.flags = flags_ & kFlagsMask;
  return r;
}

void CBRFileDialogCtrl::SetAction(int16_t action) {
  if (action != 1 && action != 2) com::ThrowAutomation(380);
  const FileDialogKind kind = action == 1 ? FileDialogKind::Open : FileDialogKind::Save;
  // An empty title shows the dialog's own ("File Open", "Save As") but is not stored, so
  // a Save As after an Open still reads "Save As".
  const std::string title = dlgTitle_.empty() ? (action == 1 ? "File Open" : "Save As") : dlgTitle_;
  // Written before the dialog runs; they keep their values whatever its outcome.
  if (maxFileSize_ < kMinFileSize) maxFileSize_ = kMinFileSize;
  flags_ &= kFlagsMask;

  FileDialogRequest request = BuildRequest(kind, title);
  const bool help = (flags_ & 0x10) != 0;
  const uint32_t back = TranslateColor(BackColor());
  request.customize = [this, help, back](void* widget) {
    auto* dialog = static_cast<QFileDialog*>(widget);
    KeepPlaced(dialog, this, CentreRule::WindowRect);
    // The dialog's own background and its labels and buttons in BackColor; edit fields
    // and lists keep their colours.
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
    pal.setColor(QPalette::Button, pal.color(QPalette::Window));
    dialog->setPalette(pal);
    if (help) AddHelpButton(dialog);
  };
  const FileDialogResult result = Dialogs().FileDialog(std::move(request));
  if (result.cancelled) RaiseCommDlgError(0);
  // The name must fit the buffer the program allowed, and be a name at all.
  if (result.path.empty() || result.path.find('\0') != std::string::npos) RaiseCommDlgError(kFnErrInvalidFileName);
  if (result.path.size() > static_cast<size_t>(maxFileSize_) - 1) RaiseCommDlgError(kFnErrBufferTooSmall);
  fileName_ = result.path;
  fileTitle_ = BaseName(result.path);
  initialDir_ = result.path;
}

}  // namespace tw::brdialog
