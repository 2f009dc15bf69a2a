// A dialog service that answers every box with its first button (Yes / OK), leaves input
// boxes empty and cancels file dialogs: for tests that only want the questions answered.
// It keeps the titles of the boxes it answered, the first first.
#pragma once
#include <vector>

#include "platform/basic/dialogs.h"

namespace tw::test_support {

class FirstButtonDialogs : public DialogService {
 public:
  std::vector<String> titles;

 protected:
  int DoMsgBox(const String&, int buttons, const String& title) override {
    titles.push_back(title);
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Cancelled(); }
};

}  // namespace tw::test_support
