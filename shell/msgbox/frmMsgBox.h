// frmMsgBox: the program's own message and input box. A borderless, custom-drawn window
// with rounded corners and no task-bar entry: a title band and optional body in a colour
// gradient, an optional system icon, the prompt, an optional input field, up to three
// buttons and a close mark "X"; items light up under the mouse and the box can be
// dragged. Its default font is Arial 8.4.
//
//   String title = "...", prompt = "...";
//   Integer mode = 1;
//   String answer = frmMsgBox::Get().ShowMsgBox(title, prompt, mode, "128000000", "255255255",
//       4, 0, 5, 100, 500, "", caption1, caption2, caption3, -1, -1, "Arial", 10, 0, 0,
//       "Arial", 10, 0, 0, "000000000", "000000000", "Arial", 9, 0, 0, 5);
//
// Modes: 0 input field and buttons (modal), 1 buttons (modal), 2 no buttons (modal),
// 3 modeless (returns at once, the box stays until double-clicked or its owner closes),
// 4 timed (closes itself after DisplaySeconds).
//
// Who answers a modal box: the user, when the program runs with its real dialog service;
// in tests a MsgBoxScript (shell/msgbox/msgbox_script.h) clicks, types and presses keys
// on the real box through mouse and key events. A modal box that nobody can answer (no
// dialog service installed, or a test's dialog script without a message-box script) is
// never shown: ShowMsgBox raises NoDialogServiceError instead of waiting for ever.
#pragma once
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/basic/types.h"
#include "shell/msgbox/msgbox_layout.h"

class QLineEdit;
class QEventLoop;

namespace tw {

class frmMsgBox : public QWidget {
  Q_OBJECT
 public:
  // The box, created on its first use (a modeless box still on screen is used again).
  static frmMsgBox& Get();
  // The box when one exists (shown modeless, or in use), else nullptr.
  static frmMsgBox* Find();

  // Lays out, draws and shows the box, and returns what the user chose:
  //  mode 1: "0", "1" or "2" for the buttons, "3" for the close mark, "0" for Enter;
  //  mode 0: the input field's text for the first button, "" for the second button or
  //          the close mark (the third button empties the field and the box stays);
  //  mode 2: "" for the close mark or Enter; modes 3 and 4: "";
  //  a double click on the box: "".
  // Title and Prompt come back with the line breaks the wrapping inserted. Invalid colour
  // texts fall back to their defaults ("000000000"; the hover colour "255000000"); a
  // style outside 0..3 draws style 0, an icon above 6 none; BeepKind -1 plays nothing.
  String ShowMsgBox(String& Title, String& Prompt, Integer& Mode, const String& TitleColor,
                    const String& PromptColor, Integer GradientStyle, Integer BodyGradient, Integer IconKind,
                    Integer BoxLeft, Integer BoxTop, const String& DefaultInput, const String& Button1Caption,
                    const String& Button2Caption, const String& Button3Caption, Integer Draggable,
                    Integer BeepKind, const String& TitleFontName, Integer TitleFontSize, Integer TitleFontBold,
                    Integer TitleFontItalic, const String& PromptFontName, Integer PromptFontSize,
                    Integer PromptFontBold, Integer PromptFontItalic, const String& ButtonTextColor,
                    const String& ButtonHoverColor, const String& ButtonFontName, Integer ButtonFontSize,
                    Integer ButtonFontBold, Integer ButtonFontItalic, Integer DisplaySeconds);

  // Moves the box to (x, y) in pixels: x below -1 becomes 0 and beyond the screen the
  // screen width (y likewise), -1 centres it in the work area, and the box is kept inside
  // the work area. x and y come back with the first of these clamps.
  void MoveBox(Integer& x, Integer& y);

  // ---- What the box holds while it is shown (for tests and the script) ----
  struct Settings {
    Integer mode = 0;
    MsgBoxRgb titleColor, promptColor, buttonTextColor, buttonHoverColor;
    Integer style = 0;
    bool bodyGradient = false;
    Integer icon = 0;  // 0 none, 1..6
    bool draggable = false;
    QFont titleFont, promptFont, buttonFont;
    MsgBoxScreen screen;
  };
  const Settings& CurrentSettings() const { return settings_; }
  const MsgBoxLayout& Layout() const { return layout_; }
  int HoveredItem() const { return hovered_; }
  // True while a modal box waits for the user.
  bool Waiting() const { return loop_ != nullptr; }
  QLineEdit* UserInputTxt() const { return input_; }
  // The centre of an item (0..2 a button, 3 the close mark), in box coordinates.
  QPoint ItemCentre(int item) const;
  // Closes the box as a double click does (no result).
  void CloseWithoutResult();

  // ---- Seams for tests ----
  // Replaces the desktop the box lays itself out in (nullopt: the primary screen).
  static void SetScreenOverride(std::optional<MsgBoxScreen> screen);
  // Receives the beep kind (0..4) instead of the system sound (nullptr: the system beep).
  static void SetBeepHook(std::function<void(int kind)> hook);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmMsgBox();
  ~frmMsgBox() override;

  void SetHovered(int item);
  void Act(int item);
  void Finish(const String& result);
  void Release();
  void ApplyWindowShape();
  static MsgBoxScreen CurrentScreen();

  Settings settings_;
  MsgBoxLayout layout_;
  QLineEdit* input_ = nullptr;
  int hovered_ = -1;
  bool dragging_ = false;
  QPoint dragOffset_;
  QEventLoop* loop_ = nullptr;  // the wait of a modal or timed box
  std::optional<String> result_;
};

}  // namespace tw
