// DialogScript: a dialog service for tests. A test states, in order, the dialogs it
// expects (kind, title, text, answer). An unexpected dialog, a mismatch, an answer the
// box does not offer, or an expected dialog never shown is a failure: it is recorded,
// reported to the failure sink, and the dialog gets its safe answer (Cancel, No, Abort,
// OK, "" or cancelled) — nothing ever blocks. Scripts nest: the constructor installs the
// script, the destructor verifies it and puts the previous service back.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/basic/dialogs.h"

namespace tw {

// How a scripted title or text is compared with the one shown.
class TextMatch {
 public:
  enum class Mode { Any, Exact, Contains };
  TextMatch() = default;  // any text
  TextMatch(const char* text) : mode_(Mode::Exact), text_(text) {}       // NOLINT: implicit by design
  TextMatch(const String& text) : mode_(Mode::Exact), text_(text) {}     // NOLINT: implicit by design
  static TextMatch Any() { return TextMatch(); }
  static TextMatch Exactly(const String& text) { return TextMatch(text); }
  static TextMatch Contains(const String& text) {
    TextMatch m(text);
    m.mode_ = Mode::Contains;
    return m;
  }
  bool Matches(const String& text) const;
  std::string Describe() const;

 private:
  Mode mode_ = Mode::Any;
  String text_;
};

// A dialog as it was shown, with the answer it got.
struct ShownDialog {
  DialogKind kind = DialogKind::MsgBox;
  String title;
  String text;  // the prompt; the proposed file name for file dialogs
  int buttons = 0;
  String defaultText;
  bool multiLine = false;  // an input box for several lines
  FileDialogRequest fileRequest;
  ControlDialogRequest controlRequest;
  int answer = 0;
  String textAnswer;
  bool cancelled = false;
};

class DialogScript : public DialogService {
 public:
  using FailureSink = std::function<void(const std::string&)>;

  explicit DialogScript(FailureSink sink = nullptr);
  ~DialogScript() override;
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  DialogScript& ExpectMsgBox(TextMatch title, TextMatch text, int answer);
  // Also checks the style (buttons + icon + default) the box was shown with.
  DialogScript& ExpectMsgBox(TextMatch title, TextMatch text, int answer, int buttons);
  DialogScript& ExpectInputBox(TextMatch title, TextMatch prompt, const String& answer);
  DialogScript& ExpectInputBoxCancel(TextMatch title, TextMatch prompt);
  DialogScript& ExpectOpenFile(TextMatch title, const String& path);
  DialogScript& ExpectOpenFileCancel(TextMatch title);
  DialogScript& ExpectSaveFile(TextMatch title, const String& path);
  DialogScript& ExpectSaveFileCancel(TextMatch title);
  // A control library's dialog of that kind ("Color", "Font", "About" ...): OK with the
  // answer values (merged over the starting values), or cancelled.
  DialogScript& ExpectControlDialog(const String& kind, TextMatch title, std::map<String, String> answer);
  DialogScript& ExpectControlDialogCancel(const String& kind, TextMatch title);

  // Reports every expected dialog not yet shown (the destructor calls it).
  void Verify();
  size_t Remaining() const { return expected_.size() - next_; }
  const std::vector<std::string>& Failures() const { return failures_; }
  const std::vector<ShownDialog>& Shown() const { return shown_; }

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override;
  String DoInputBox(const String& prompt, const String& title, const String& defaultText) override;
  FileDialogResult DoFileDialog(const FileDialogRequest& request) override;
  ControlDialogResult DoControlDialog(const ControlDialogRequest& request) override;

 private:
  struct Expected {
    DialogKind kind = DialogKind::MsgBox;
    TextMatch title;
    TextMatch text;
    int answer = 0;
    int buttons = -1;  // -1: not checked
    String textAnswer;
    bool cancel = false;
    std::map<String, String> values;
  };
  // Appends one expected dialog to the script.
  DialogScript& Expect(Expected expected);
  bool Take(const ShownDialog& shown, Expected& out);
  void Fail(const std::string& message);
  static std::string Describe(const ShownDialog& shown);
  static std::string Describe(const Expected& expected);

  FailureSink sink_;
  DialogService* previous_ = nullptr;
  std::vector<Expected> expected_;
  size_t next_ = 0;
  std::vector<std::string> failures_;
  std::vector<ShownDialog> shown_;
};

}  // namespace tw
