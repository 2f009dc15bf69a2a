/*
 * Answers dialogs from a queue of expected entries instead of drawing them. The Expect methods
 * append to expected_; a request then arrives through the Do overrides, which describe it as a
 * ShownDialog and hand it to Take. Take moves next_ along the queue and compares: on a match the
 * override uses the scripted answer, otherwise it keeps the safe one it started with. The request
 * is then added to shown_, whose size numbers the dialogs in failure messages. Entries must be
 * queued before the code that raises their dialogs runs.
 */
#include "platform/basic/dialog_script.h"

#include <algorithm>
#include <utility>

namespace tw {

bool TextMatch::Matches(const String& text) const {
  switch (mode_) {
    case Mode::Any: return true;
    case Mode::Exact: return text == text_;
    case Mode::Contains: return text.find(text_) != String::npos;
  }
  return false;
}

std::string TextMatch::Describe() const {
  switch (mode_) {
    case Mode::Any: return "any text";
    case Mode::Exact: return "\"" + text_ + "\"";
    case Mode::Contains: return "containing \"" + text_ + "\"";
  }
  return {};
}

DialogScript::DialogScript(FailureSink sink) : sink_(std::move(sink)) {
  previous_ = SetDialogService(this);
}

// Verify may call the sink from here, so what the sink refers to must outlive the script, and it
// must not throw: an exception leaving a destructor ends the program. Nested scripts must end in
// reverse order, as previous_ is put back whatever is installed by then.
DialogScript::~DialogScript() {
  Verify();
  SetDialogService(previous_);
}

DialogScript& DialogScript::Expect(Expected expected) {
  expected_.push_back(std::move(expected));
  return *this;
}

// DialogService::MsgBox replaces an empty title before the script sees it, so an exact match then
// needs the application title.
DialogScript& DialogScript::ExpectMsgBox(TextMatch title, TextMatch text, int answer) {
  // The braces fill Expected by position, so a change to its field order must be carried through
  // these calls.
  return Expect({DialogKind::MsgBox, std::move(title), std::move(text), answer, -1, {}, false, {}});
}

DialogScript& DialogScript::ExpectMsgBox(TextMatch title, TextMatch text, int answer, int buttons) {
  return Expect({DialogKind::MsgBox, std::move(title), std::move(text), answer, buttons, {}, false, {}});
}

DialogScript& DialogScript::ExpectInputBox(TextMatch title, TextMatch prompt, const String& answer) {
  return Expect({DialogKind::InputBox, std::move(title), std::move(prompt), 0, -1, answer, false, {}});
}

DialogScript& DialogScript::ExpectInputBoxCancel(TextMatch title, TextMatch prompt) {
  return Expect({DialogKind::InputBox, std::move(title), std::move(prompt), 0, -1, {}, true, {}});
}

DialogScript& DialogScript::ExpectOpenFile(TextMatch title, const String& path) {
  // The proposed file name is recorded in the shown dialog but not compared, hence Any for the
  // text.
  return Expect({DialogKind::OpenFile, std::move(title), TextMatch::Any(), 0, -1, path, false, {}});
}

DialogScript& DialogScript::ExpectOpenFileCancel(TextMatch title) {
  return Expect({DialogKind::OpenFile, std::move(title), TextMatch::Any(), 0, -1, {}, true, {}});
}

DialogScript& DialogScript::ExpectSaveFile(TextMatch title, const String& path) {
  return Expect({DialogKind::SaveFile, std::move(title), TextMatch::Any(), 0, -1, path, false, {}});
}

DialogScript& DialogScript::ExpectSaveFileCancel(TextMatch title) {
  return Expect({DialogKind::SaveFile, std::move(title), TextMatch::Any(), 0, -1, {}, true, {}});
}

DialogScript& DialogScript::ExpectControlDialog(const String& kind, TextMatch title, std::map<String, String> answer) {
  // The kind travels in the text field, where DoControlDialog puts request.kind, and must match
  // exactly.
  Expected e{DialogKind::Control, std::move(title), TextMatch(kind), 0, -1, {}, false, {}};
  e.values = std::move(answer);
  return Expect(std::move(e));
}

DialogScript& DialogScript::ExpectControlDialogCancel(const String& kind, TextMatch title) {
  return Expect({DialogKind::Control, std::move(title), TextMatch(kind), 0, -1, {}, true, {}});
}

void DialogScript::Verify() {
  // With three entries and one dialog taken, next_ is 1 and entries #2 and #3 are reported.
  for (size_t i = next_; i < expected_.size(); ++i)
    Fail("Expected dialog #" + std::to_string(i + 1) + " was never shown: " + Describe(expected_[i]));
  // Marks the leftovers as reported, so the destructor's call after an explicit Verify does not
  // repeat them.
  next_ = expected_.size();
}

void DialogScript::Fail(const std::string& message) {
  failures_.push_back(message);
  if (sink_) sink_(message);
}

std::string DialogScript::Describe(const ShownDialog& s) {
  std::string d = std::string(DialogKindName(s.kind)) + " titled \"" + s.title + "\"";
  if (s.kind == DialogKind::MsgBox || s.kind == DialogKind::InputBox) d += " with text \"" + s.text + "\"";
  if (s.kind == DialogKind::Control) d += " of kind \"" + s.text + "\"";
  if (s.kind == DialogKind::MsgBox) d += " (buttons " + std::to_string(s.buttons) + ")";
  return d;
}

std::string DialogScript::Describe(const Expected& e) {
  std::string d = std::string(DialogKindName(e.kind)) + " titled " + e.title.Describe();
  if (e.kind == DialogKind::MsgBox || e.kind == DialogKind::InputBox) d += " with text " + e.text.Describe();
  if (e.kind == DialogKind::Control) d += " of kind " + e.text.Describe();
  if (e.buttons >= 0) d += " (buttons " + std::to_string(e.buttons) + ")";
  return d;
}

bool DialogScript::Take(const ShownDialog& shown, Expected& out) {
  size_t number = shown_.size() + 1;  // shown_ does not hold this dialog yet
  if (next_ >= expected_.size()) {
    Fail("Unexpected dialog #" + std::to_string(number) + ": " + Describe(shown));
    return false;
  }
  // An entry is used up even when it does not match, which keeps the rest in step: with A and B
  // expected, showing X and then B fails once. After a false return the callers ignore out.
  out = expected_[next_++];
  bool ok = out.kind == shown.kind && out.title.Matches(shown.title) && out.text.Matches(shown.text) &&
            (out.buttons < 0 || out.buttons == shown.buttons);
  if (!ok) {
    Fail("Dialog #" + std::to_string(number) + " does not match the script: expected " + Describe(out) +
         ", shown " + Describe(shown));
    return false;
  }
  return true;
}

int DialogScript::DoMsgBox(const String& prompt, int buttons, const String& title) {
  ShownDialog s;
  s.kind = DialogKind::MsgBox;
  s.title = title;
  s.text = prompt;
  s.buttons = buttons;
  s.answer = MsgBoxSafeAnswer(buttons);
  Expected e;
  if (Take(s, e)) {
    std::vector<int> offered = MsgBoxAnswers(buttons);
    // A vbYesNo box scripted with vbOK fails here and keeps its safe answer, vbNo.
    if (std::find(offered.begin(), offered.end(), e.answer) != offered.end()) {
      s.answer = e.answer;
    } else {
      Fail("Dialog #" + std::to_string(shown_.size() + 1) + ": scripted answer " + std::to_string(e.answer) +
           " is not a button of " + Describe(s));
    }
  }
  shown_.push_back(s);
  return s.answer;
}

String DialogScript::DoInputBox(const String& prompt, const String& title, const String& defaultText) {
  ShownDialog s;
  s.kind = DialogKind::InputBox;
  s.title = title;
  s.text = prompt;
  s.defaultText = defaultText;
  s.multiLine = MultiLineInputWanted();
  // Stays true when the box is unexpected or mismatched, so a failure reads as a cancel.
  s.cancelled = true;
  Expected e;
  if (Take(s, e) && !e.cancel) {
    s.cancelled = false;
    s.textAnswer = e.textAnswer;
  }
  SetInputBoxCancelled(s.cancelled);
  shown_.push_back(s);
  return s.textAnswer;
}

FileDialogResult DialogScript::DoFileDialog(const FileDialogRequest& request) {
  ShownDialog s;
  s.kind = request.kind == FileDialogKind::Open ? DialogKind::OpenFile : DialogKind::SaveFile;
  s.title = request.title;
  s.text = request.fileName;
  s.fileRequest = request;
  s.cancelled = true;
  Expected e;
  if (Take(s, e) && !e.cancel) {
    s.cancelled = false;
    s.textAnswer = e.textAnswer;
  }
  shown_.push_back(s);
  return s.cancelled ? FileDialogResult::Cancelled() : FileDialogResult::Chosen(s.textAnswer);
}

ControlDialogResult DialogScript::DoControlDialog(const ControlDialogRequest& request) {
  ShownDialog s;
  s.kind = DialogKind::Control;
  s.title = request.title;
  s.text = request.kind;
  s.controlRequest = request;
  s.cancelled = true;
  ControlDialogResult result;
  Expected e;
  if (Take(s, e) && !e.cancel) {
    s.cancelled = false;
    result.ok = true;
    result.answer = request.values;
    // request.show is not called. Starting values Color=0, Size=8 with a scripted Color=255 give
    // Color=255, Size=8.
    for (const auto& [k, v] : e.values) result.answer[k] = v;
  }
  shown_.push_back(s);
  return result;
}

}  // namespace tw
