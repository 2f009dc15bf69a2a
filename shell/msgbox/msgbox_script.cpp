/*
 * Plays a scripted user against a real message box while the box waits. Drive posts a zero-delay
 * timer. Step then takes the next action, sends it to the box and posts itself again for as long
 * as the box waits, so one action runs per turn of the event loop. next_ divides used from unused
 * actions, and Step and Verify both move it. Scripts nest: a new one becomes current and its
 * destructor puts the previous one back, so they have to end in reverse order of creation.
 */
#include "shell/msgbox/msgbox_script.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "platform/ui/qt_text.h"
#include "shell/msgbox/frmMsgBox.h"

namespace tw {

namespace {

MsgBoxScript*& Current() {
  static MsgBoxScript* current = nullptr;
  return current;
}

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  const QPointF local(at);
  const QPointF global(target->mapToGlobal(at));
  QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

MsgBoxScript::MsgBoxScript(FailureSink sink) : sink_(std::move(sink)), previous_(Current()) { Current() = this; }

MsgBoxScript::~MsgBoxScript() {
  Verify();
  Current() = previous_;
}

MsgBoxScript* MsgBoxScript::Active() { return Current(); }

MsgBoxScript& MsgBoxScript::Add(Action action) {
  actions_.push_back(std::move(action));
  return *this;
}

MsgBoxScript& MsgBoxScript::ClickButton(int index) { return Add({Kind::kClick, index, {}, {}}); }
MsgBoxScript& MsgBoxScript::ClickCloseMark() { return Add({Kind::kClick, kMsgBoxCloseMark, {}, {}}); }
MsgBoxScript& MsgBoxScript::PressEnter() { return Add({Kind::kEnter, 0, {}, {}}); }
MsgBoxScript& MsgBoxScript::DoubleClick() { return Add({Kind::kDoubleClick, 0, {}, {}}); }
MsgBoxScript& MsgBoxScript::TypeText(const String& text) { return Add({Kind::kType, 0, text, {}}); }
MsgBoxScript& MsgBoxScript::Inspect(std::function<void(frmMsgBox&)> look) {
  return Add({Kind::kInspect, 0, {}, std::move(look)});
}

void MsgBoxScript::Verify() {
  for (size_t i = next_; i < actions_.size(); ++i)
    Fail("message box script: action " + std::to_string(i + 1) + " was never used (no box was waiting)");
  // Counting them as used keeps the destructor's Verify from reporting the same actions again
  // after an explicit call.
  next_ = actions_.size();
}

void MsgBoxScript::Fail(const std::string& message) {
  failures_.push_back(message);
  if (sink_) sink_(message);
}

void MsgBoxScript::Record(const ShownMsgBox& shown) { shown_.push_back(shown); }

void MsgBoxScript::Drive(frmMsgBox& box) {
  QPointer<frmMsgBox> guard(&box);
  // The box is the timer's context, so Qt drops the call if the box is destroyed first. The script
  // is captured as a bare pointer and has to outlive the wait.
  QTimer::singleShot(0, &box, [this, guard] { Step(guard); });
}

void MsgBoxScript::Step(QPointer<frmMsgBox> box) {
  // Returning before an action is taken leaves it for the next box.
  if (!box || !box->Waiting()) return;
  if (next_ >= actions_.size()) {
    Fail("message box \"" + box->Layout().title + "\" was left waiting: the script has no action left");
    box->CloseWithoutResult();
    return;
  }
  // A copy, because an Inspect callback may add actions and so move the vector's storage.
  const Action action = actions_[next_++];
  switch (action.kind) {
    case Kind::kClick: {
      const bool known = action.item >= 0 && action.item <= kMsgBoxCloseMark;
      // The range test comes first because it guards the index into hit. A failed click is used up
      // all the same, and the waiting box gets the next action.
      if (!known || box->Layout().hit[static_cast<size_t>(action.item)].Empty()) {
        Fail("message box \"" + box->Layout().title + "\" has no " +
             (action.item == kMsgBoxCloseMark ? std::string("close mark") : "button " + std::to_string(action.item)));
        break;
      }
      const QPoint at = box->ItemCentre(action.item);
      SendMouse(box, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
      // Handling an event may destroy the box. The QPointer is then null and the rest of the click
      // is skipped.
      if (box) SendMouse(box, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
      if (box) SendMouse(box, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
      break;
    }
    case Kind::kEnter: {
      QWidget* target = box->UserInputTxt()->isVisibleTo(box) ? static_cast<QWidget*>(box->UserInputTxt())
                                                               : static_cast<QWidget*>(box);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QApplication::sendEvent(target, &press);
      break;
    }
    case Kind::kDoubleClick: {
      const MsgBoxLayout& L = box->Layout();
      const QPoint at(L.W / 2, L.promptPos.y);
      SendMouse(box, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
      break;
    }
    case Kind::kType:
      box->UserInputTxt()->setText(ToQString(action.text));
      break;
    case Kind::kInspect:
      if (action.look) action.look(*box);
      break;
  }
  if (box && box->Waiting()) QTimer::singleShot(0, box.data(), [this, box] { Step(box); });
}

}  // namespace tw
