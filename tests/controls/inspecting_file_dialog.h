// A dialog service for tests that look at the file dialog the program's Qt service builds
// (with a control's customisation applied) instead of running it: `inspect` is handed the
// dialog, and the request ends as cancelled. Message and input boxes answer OK and "".
#pragma once
#include <QFileDialog>
#include <functional>
#include <memory>

#include "platform/basic/dialogs.h"
#include "platform/ui/qt_dialogs.h"

namespace tw::control_test {

class InspectingService : public DialogService {
 public:
  std::function<void(QFileDialog&)> inspect;

 protected:
  int DoMsgBox(const String&, int, const String&) override { return vbOK; }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest& request) override {
    std::unique_ptr<QFileDialog> dialog = BuildFileDialog(request);
    if (request.customize) request.customize(dialog.get());
    inspect(*dialog);
    return FileDialogResult::Cancelled();
  }
};

}  // namespace tw::control_test
