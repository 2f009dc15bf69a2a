// A dialog service for tests that walk a screen as a user going on would: every box shown
// is noted and answered with its first button; a file dialog chooses `file`.
#pragma once
#include <string>
#include <vector>

#include "platform/basic/dialogs.h"

namespace tw::test_support {

// Installed while it lives; `boxes` holds "<title>: <text>" of each box and "file dialog:
// <title>" of each file dialog.
class RecordingDialogs : public DialogService {
 public:
  RecordingDialogs() { previous_ = SetDialogService(this); }
  ~RecordingDialogs() override { SetDialogService(previous_); }
  std::vector<std::string> boxes;  // "<title>: <text>"
  String file;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    boxes.push_back(title + ": " + prompt);
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest& request) override {
    boxes.push_back("file dialog: " + request.title);
    return file.empty() ? FileDialogResult::Cancelled() : FileDialogResult::Chosen(file);
  }

 private:
  DialogService* previous_ = nullptr;
};

}  // namespace tw::test_support
