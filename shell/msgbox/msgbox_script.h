// Answers the custom message box (frmMsgBox) in tests, so that a modal box never waits.
//
// A test lists, in order, what the user does; each modal box the code under test shows
// takes the next actions until it closes. The actions reach the real box as mouse and
// key events (a click moves the mouse onto the item, presses and releases it), so the
// box's own hit testing, highlighting and results are what the test sees.
//
//   MsgBoxScript script;           // installs itself for its lifetime
//   script.ClickButton(1);         // the next modal box: its second button
//   ... code that calls frmMsgBox::Get().ShowMsgBox(...) ...
//   EXPECT_EQ(script.Shown()[0].result, "1");
//
// A modal box left waiting with no action left is a failure and is closed without a
// result; actions left when the script ends are failures too. Boxes of modes 3 and 4
// take no actions; every box shown while the script lives is recorded in Shown().
// In GoogleTest code use ScriptedMsgBox (shell/msgbox/scripted_msgbox.h).
#pragma once
#include <QPointer>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class frmMsgBox;

// One box as it was shown.
struct ShownMsgBox {
  String title;   // with the line breaks the wrapping inserted
  String prompt;
  Integer mode = 0;
  std::array<String, 3> captions;  // the buttons as laid out ("" for none)
  String result;                   // what ShowMsgBox returned
};

class MsgBoxScript {
 public:
  using FailureSink = std::function<void(const std::string& message)>;

  explicit MsgBoxScript(FailureSink sink = nullptr);
  ~MsgBoxScript();
  MsgBoxScript(const MsgBoxScript&) = delete;
  MsgBoxScript& operator=(const MsgBoxScript&) = delete;

  // A click on button 0..2.
  MsgBoxScript& ClickButton(int index);
  // A click on the close mark "X".
  MsgBoxScript& ClickCloseMark();
  // The Enter key, sent to what has the keyboard focus (the input field in mode 0).
  MsgBoxScript& PressEnter();
  // A double click on the body of the box.
  MsgBoxScript& DoubleClick();
  // Replaces the text of the input field (the box stays open).
  MsgBoxScript& TypeText(const String& text);
  // Looks at the box while it is shown (the box stays open).
  MsgBoxScript& Inspect(std::function<void(frmMsgBox&)> look);

  void Verify();  // actions left are failures (and are forgotten)
  size_t Remaining() const { return actions_.size() - next_; }
  const std::vector<std::string>& Failures() const { return failures_; }
  const std::vector<ShownMsgBox>& Shown() const { return shown_; }

  // ---- Used by the box ----
  static MsgBoxScript* Active();
  // A modal box has been shown: its actions start once its wait begins.
  void Drive(frmMsgBox& box);
  void Record(const ShownMsgBox& shown);

 private:
  enum class Kind { kClick, kEnter, kDoubleClick, kType, kInspect };
  struct Action {
    Kind kind;
    int item = 0;
    String text;
    std::function<void(frmMsgBox&)> look;
  };
  MsgBoxScript& Add(Action action);
  void Step(QPointer<frmMsgBox> box);
  void Fail(const std::string& message);

  FailureSink sink_;
  MsgBoxScript* previous_ = nullptr;
  std::vector<Action> actions_;
  size_t next_ = 0;
  std::vector<std::string> failures_;
  std::vector<ShownMsgBox> shown_;
};

}  // namespace tw
