// A dialog service that answers every box with its first button (Yes / OK), leaves input
// boxes empty and cancels file dialogs: for tests that only want the questions answered.
#pragma once
#include "platform/basic/dialogs.h"

namespace tw::test_support {

class FirstButtonDialogs : public DialogService {
 protected:
  int DoMsgBox(const String&, int buttons, const String&) override { return MsgBoxAnswers(buttons).front(); }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Cancelled(); }
};

}  // namespace tw::test_support
