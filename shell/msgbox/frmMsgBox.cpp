/*
 * Shows a message or input box as a hand-painted Qt widget and turns clicks and keys into a result
 * string. ShowMsgBox stores the settings, has ComputeMsgBoxLayout place everything and then shows
 * the window; painting and hit testing both read that stored layout. Modal and timed boxes wait in
 * a nested event loop that lives on ShowMsgBox's stack and is published through loop_, by which
 * the handlers tell a waiting box from a modeless one. Finish stores the result and quits the
 * loop; ShowMsgBox then resumes, and Release detaches the box from the shared pointer and
 * schedules its deletion.
 */
#include "shell/msgbox/frmMsgBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "platform/basic/convert.h"
#include "platform/basic/dialog_script.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/runtime.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "shell/msgbox/msgbox_script.h"

namespace tw {

namespace {

constexpr double kCornerRadius = 12.5;  // corners 25 x 25
constexpr double kButtonCornerRadius = 3.0;  // corners 6 x 6

// The QPointer turns null when the widget is destroyed, for instance together with its parent
// form, so Get and Find see null rather than a dangling pointer.
QPointer<frmMsgBox>& Instance() {
  static QPointer<frmMsgBox> instance;
  return instance;
}

// An empty optional makes CurrentScreen measure the real desktop.
std::optional<MsgBoxScreen>& ScreenOverride() {
  static std::optional<MsgBoxScreen> screen;
  return screen;
}

std::function<void(int)>& BeepHook() {
  static std::function<void(int)> hook;
  return hook;
}

QColor ToColor(const MsgBoxRgb& c) { return QColor(c.red, c.green, c.blue); }

// An empty name falls back to Arial and a size of zero or less to 8 points. Any nonzero bold or
// italic value, such as -1, switches the attribute on.
QFont MakeFont(const String& name, Integer size, Integer bold, Integer italic) {
  QFont font(name.empty() ? QStringLiteral("Arial") : ToQString(name));
  font.setPointSize(size > 0 ? size : 8);
  font.setBold(bold != 0);
  font.setItalic(italic != 0);
  return font;
}

// Used for measuring as well as for painting, so the X is drawn at the size its hit area was
// computed for.
QFont CloseMarkFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(8);
  font.setBold(true);
  return font;
}

// The box measures its texts with the fonts it draws them in.
class FontMeasure : public MsgBoxMeasure {
 public:
  FontMeasure(const QFont& title, const QFont& prompt, const QFont& button)
      : metrics_{QFontMetrics(title), QFontMetrics(prompt), QFontMetrics(button), QFontMetrics(CloseMarkFont())} {}
  int LineWidth(MsgBoxFont font, const String& line) const override {
    return Of(font).horizontalAdvance(ToQString(line));
  }
  int LineHeight(MsgBoxFont font) const override { return Of(font).height(); }

 private:
  const QFontMetrics& Of(MsgBoxFont font) const { return metrics_[static_cast<size_t>(font)]; }
  // Indexed by the numeric value of MsgBoxFont, so the constructor's order (title, prompt, button,
  // close mark) has to match the order of the enumerators.
  std::array<QFontMetrics, 4> metrics_;
};

// The system icons of the icon codes 1..6.
QIcon SystemIcon(Integer kind) {
  QStyle* style = QApplication::style();
  switch (kind) {
    case 1: {
      // Without an application icon, the style's title-bar menu icon stands in.
      const QIcon app = QApplication::windowIcon();
      return app.isNull() ? style->standardIcon(QStyle::SP_TitleBarMenuButton) : app;
    }
    case 2: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case 3: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case 4: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case 5: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case 6: return style->standardIcon(QStyle::SP_ComputerIcon);
    default: return {};
  }
}

// A gradient drawn line by line from row y1 to row y2, each line from x1 to x2.
void DrawGradient(QPainter& p, int x1, int y1, int x2, int y2, const MsgBoxRgb& from, const MsgBoxRgb& to) {
  // n counts steps, not rows: both end rows are painted, so y1 = 0 and y2 = 23 draw 24 lines, the
  // first in the from colour and the last in the to colour. A band of less than one step draws
  // nothing.
  const int n = y2 - y1;
  if (n < 1) return;
  for (int i = 0; i <= n; ++i) {
    p.setPen(ToColor(GradientRowColor(from, to, i, n)));
    p.drawLine(x1, y1 + i, x2, y1 + i);
  }
}

// Text lines from (x, y) downwards, each line one font height below the last.
void DrawLines(QPainter& p, const QFont& font, const QColor& color, int x, int y, const String& text) {
  p.setFont(font);
  p.setPen(color);
  const QFontMetrics fm(font);
  int top = y;
  for (const String& line : SplitMsgBoxLines(text)) {
    // drawText expects the baseline, hence the ascent on top of the line's upper edge. The step of
    // height() below is the same value FontMeasure reports as line height, so the text fills the
    // space laid out for it.
    p.drawText(x, top + fm.ascent(), ToQString(line));
    top += fm.height();
  }
}

// Someone can answer a modal box: a test's script, or the user of the real program (a
// dialog service is installed and it is not a test's dialog script).
bool SomeoneToAnswer() {
  if (MsgBoxScript::Active()) return true;
  // Setting a service returns the one it replaces, so the current service is read by swapping it
  // out and putting it straight back. The two calls belong together: without the second, the
  // program would be left with no dialog service.
  DialogService* current = SetDialogService(nullptr);
  SetDialogService(current);
  return current != nullptr && dynamic_cast<DialogScript*>(current) == nullptr;
}

}  // namespace

// Once Release has cleared the pointer or the parent has destroyed the box, the next call builds a
// new one. A modeless box still on screen keeps its object and gets new contents from ShowMsgBox.
frmMsgBox& frmMsgBox::Get() {
  if (!Instance()) Instance() = new frmMsgBox();
  return *Instance();
}

frmMsgBox* frmMsgBox::Find() { return Instance().data(); }

void frmMsgBox::SetScreenOverride(std::optional<MsgBoxScreen> screen) { ScreenOverride() = screen; }

void frmMsgBox::SetBeepHook(std::function<void(int)> hook) { BeepHook() = std::move(hook); }

// With the MDI form as parent, Qt deletes the box when that form is destroyed, even in the middle
// of a wait; ShowMsgBox watches for this.
frmMsgBox::frmMsgBox() : QWidget(MDIForm1::Instance(), Qt::Tool | Qt::FramelessWindowHint) {
  InstallQtRuntime();
  setObjectName(QStringLiteral("frmMsgBox"));
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(8.4);
  setFont(font);
  // Without tracking, Qt reports mouse moves only while a button is held, and items would not
  // light up under the pointer.
  setMouseTracking(true);
  // Lets the box itself hold the keyboard focus, which Enter needs in the modes without an input
  // field.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_DeleteOnClose, false);
  input_ = new QLineEdit(this);
  input_->setObjectName(QStringLiteral("UserInputTxt"));
  input_->hide();
}

// If the box is deleted while it waits, this ends the nested loop so that ShowMsgBox can return to
// its caller.
frmMsgBox::~frmMsgBox() {
  if (loop_) loop_->quit();
}

MsgBoxScreen frmMsgBox::CurrentScreen() {
  if (ScreenOverride()) return *ScreenOverride();
  MsgBoxScreen s;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect work = screen->availableGeometry();
    const QRect whole = screen->geometry();
    if (work.isValid()) {
      // Right and bottom are computed as left plus width and top plus height, because
      // QRect::right() is one less: a work area from 0 with width 1920 gives 1920 here, not 1919.
      s.work = {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()};
    } else {
      s.work = {0, 0, whole.width(), whole.height()};
    }
    s.width = whole.width();
    s.height = whole.height();
    return s;
  }
  // With no screen at all, a fixed desktop size keeps the layout's limits above zero.
  s.work = {0, 0, 1024, 768};
  s.width = 1024;
  s.height = 768;
  return s;
}

// The order matters: fonts, input field and screen feed the layout, and the layout's size feeds
// the window shape and MoveBox. Any mode other than 3 and 4 takes the modal path at the end.
String frmMsgBox::ShowMsgBox(String& Title, String& Prompt, Integer& Mode, const String& TitleColor,
                             const String& PromptColor, Integer GradientStyle, Integer BodyGradient,
                             Integer IconKind, Integer BoxLeft, Integer BoxTop, const String& DefaultInput,
                             const String& Button1Caption, const String& Button2Caption,
                             const String& Button3Caption, Integer Draggable, Integer BeepKind,
                             const String& TitleFontName, Integer TitleFontSize, Integer TitleFontBold,
                             Integer TitleFontItalic, const String& PromptFontName, Integer PromptFontSize,
                             Integer PromptFontBold, Integer PromptFontItalic, const String& ButtonTextColor,
                             const String& ButtonHoverColor, const String& ButtonFontName, Integer ButtonFontSize,
                             Integer ButtonFontBold, Integer ButtonFontItalic, Integer DisplaySeconds) {
  // Set-up.
  Settings& s = settings_;
  s.mode = Mode;
  if (BeepKind >= 0 && BeepKind <= 4) {
    // Without a hook the five kinds sound alike, since Beep() is called without the kind.
    if (BeepHook())
      BeepHook()(BeepKind);
    else
      Beep();
  }
  s.draggable = Draggable != 0;
  s.style = ClampGradientStyle(GradientStyle);
  s.bodyGradient = BodyGradient != 0;
  s.titleColor = ColorFromText(ValidColorText(TitleColor, kMsgBoxBlack));
  s.promptColor = ColorFromText(ValidColorText(PromptColor, kMsgBoxBlack));
  s.buttonTextColor = ColorFromText(ValidColorText(ButtonTextColor, kMsgBoxBlack));
  s.buttonHoverColor = ColorFromText(ValidColorText(ButtonHoverColor, kMsgBoxRed));
  s.icon = IconKind >= 1 && IconKind <= 6 ? IconKind : Integer{0};
  s.titleFont = MakeFont(TitleFontName, TitleFontSize, TitleFontBold, TitleFontItalic);
  s.promptFont = MakeFont(PromptFontName, PromptFontSize, PromptFontBold, PromptFontItalic);
  s.buttonFont = MakeFont(ButtonFontName, ButtonFontSize, ButtonFontBold, ButtonFontItalic);
  input_->setText(ToQString(DefaultInput));
  s.screen = CurrentScreen();

  // Layout.
  MsgBoxLayoutRequest request;
  request.title = Title;
  request.prompt = Prompt;
  request.mode = Mode;
  request.icon = s.icon != 0;
  request.captions = {Button1Caption, Button2Caption, Button3Caption};
  // Passed in every mode; the layout takes this height out again where the field is hidden.
  request.inputHeight = input_->sizeHint().height();
  request.screen = s.screen;
  const FontMeasure measure(s.titleFont, s.promptFont, s.buttonFont);
  layout_ = ComputeMsgBoxLayout(measure, request);
  // The caller gets the wrapped texts back before any waiting, so also when the call ends in the
  // exception below, whose message uses them.
  Title = layout_.title;
  Prompt = layout_.prompt;

  setFixedSize(layout_.W, layout_.H);
  ApplyWindowShape();
  const MsgBoxRect& in = layout_.input;
  input_->setGeometry(in.left, in.top, in.Width(), in.Height());
  input_->setVisible(layout_.inputVisible);
  Integer x = BoxLeft;
  Integer y = BoxTop;
  MoveBox(x, y);
  // A modeless box that is used again may still carry a lit item, a drag in progress or an old
  // result, so these are reset for each call.
  hovered_ = -1;
  dragging_ = false;
  result_.reset();
  unsetCursor();

  // Reports the captions as laid out, after trimming, replacing and wrapping, and does nothing
  // without an active script. It reads layout_, so it may run only while the box still exists.
  auto record = [&](const String& result) {
    if (MsgBoxScript* script = MsgBoxScript::Active()) {
      ShownMsgBox shown;
      shown.title = layout_.title;
      shown.prompt = layout_.prompt;
      shown.mode = Mode;
      for (int i = 0; i < 3; ++i) shown.captions[static_cast<size_t>(i)] = layout_.captions[static_cast<size_t>(i)];
      shown.result = result;
      script->Record(shown);
    }
  };

  // Modeless: shown and left on screen.
  if (Mode == 3) {
    // loop_ is not set on this path, which is how a later double click knows to release the box
    // instead of ending a wait.
    setWindowModality(Qt::NonModal);
    show();
    raise();
    // Paints immediately instead of queuing, so the contents appear even if the caller works on
    // without returning to the event loop.
    repaint();
    record(String());
    return String();
  }

  // The box may be destroyed while a loop below runs. self is then null, and no member may be
  // touched after that, which is why it is checked first when exec returns.
  QPointer<frmMsgBox> self(this);
  QEventLoop loop;

  // Timed: shown for DisplaySeconds, then closed.
  if (Mode == 4) {
    setWindowModality(Qt::NonModal);
    show();
    raise();
    repaint();
    // Published so that a double click or a close from the window system can end the wait before
    // the time is up.
    loop_ = &loop;
    // Negative times count as zero, and the product is formed in 64 bits so that a large number of
    // seconds does not overflow: 5 seconds become 5000.
    CallAfter(std::max<std::int64_t>(0, DisplaySeconds) * 1000, &loop, [&loop] { loop.quit(); });
    loop.exec();
    if (!self) return String();
    // The loop is a local variable, while the box is deleted later. Left set, the pointer would
    // make the destructor call quit() on a loop that no longer exists.
    loop_ = nullptr;
    record(String());
    Release();
    return String();
  }

  // Modal: waits for the user (or the test's script).
  if (!SomeoneToAnswer()) {
    // The box is given up before the throw, so the next Get starts with a new one; a box left over
    // from a modeless call is hidden as well.
    Release();
    throw NoDialogServiceError("No one to answer the message box \"" + Title + "\": " + Prompt);
  }
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  if (layout_.inputVisible)
    input_->setFocus();
  else
    setFocus();
  // Has to be set before the script gets the box, because Act and keyPressEvent ignore input while
  // loop_ is null.
  loop_ = &loop;
  if (MsgBoxScript* script = MsgBoxScript::Active()) script->Drive(*this);
  loop.exec();
  if (!self) return String();  // its owner closed it while it waited
  loop_ = nullptr;
  // No stored result means the loop ended without Finish; the caller then gets an empty string.
  // The value is copied out before Release gives up the box.
  const String result = result_.value_or(String());
  record(result);
  Release();
  return result;
}

// Relies on the screen and size stored by ShowMsgBox, so a layout must have been computed. The
// second clamp, into the work area, moves the window but is not reported back.
void frmMsgBox::MoveBox(Integer& x, Integer& y) {
  const MsgBoxScreen& screen = settings_.screen;
  x = static_cast<Integer>(ClampRequestedX(x, screen));
  y = static_cast<Integer>(ClampRequestedY(y, screen));
  move(ComputeLeft(x, layout_.W, screen), ComputeTop(y, layout_.H, screen));
}

// The mask is cut from the current layout size, so it has to be renewed after each layout. Besides
// hiding the corners, it keeps them from receiving mouse events.
void frmMsgBox::ApplyWindowShape() {
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, layout_.W, layout_.H), kCornerRadius, kCornerRadius);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// Numbers outside the four items give the point (0, 0).
QPoint frmMsgBox::ItemCentre(int item) const {
  if (item < 0 || item > kMsgBoxCloseMark) return {};
  const MsgBoxRect& r = layout_.hit[static_cast<size_t>(item)];
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The shared pointer is cleared at once, so a Get before the deferred deletion builds a new box.
// Deletion is deferred because this can run inside one of the box's own event handlers.
void frmMsgBox::Release() {
  if (Instance() == this) Instance() = nullptr;
  hide();
  deleteLater();
}

// The result must be stored before the loop is told to quit. The box stays alive here, since
// ShowMsgBox still has to read the result and release it.
void frmMsgBox::Finish(const String& result) {
  result_ = result;
  if (loop_) loop_->quit();
}

void frmMsgBox::CloseWithoutResult() {
  if (loop_) {
    Finish(String());
  } else {
    Release();  // a modeless box
  }
}

void frmMsgBox::Act(int item) {
  if (!loop_) return;
  switch (settings_.mode) {
    case 1:
      Finish(CStr(item));  // "0".."2", "3" for the close mark
      break;
    case 0:
      if (item == 0) {
        Finish(FromQString(input_->text()));
      } else if (item == 2) {
        input_->clear();
        input_->setFocus();
      } else {
        Finish(String());
      }
      break;
    default:
      // The remaining modes have no buttons, so the close mark is the one item that can answer.
      if (item == kMsgBoxCloseMark) Finish(String());
      break;
  }
}

// Returning early when nothing changed spares a repaint on each mouse move. The value also decides
// in mouseReleaseEvent whether a release counts as a click; -1 means no item.
void frmMsgBox::SetHovered(int item) {
  if (item == hovered_) return;
  hovered_ = item;
  if (item >= 0)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
  update();
}

void frmMsgBox::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    // Global coordinates are needed because the box moves along with the pointer, which would
    // shift positions relative to the box.
    move(event->globalPosition().toPoint() - dragOffset_);
    return;
  }
  const QPoint at = event->position().toPoint();
  SetHovered(MsgBoxItemAt(layout_, at.x(), at.y()));
}

void frmMsgBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  if (MsgBoxItemAt(layout_, at.x(), at.y()) < 0 && settings_.draggable) {
    dragging_ = true;
    // Keeps the pointer's distance from the box's corner: a press at (300, 200) on a box at (250,
    // 180) stores (50, 20), and moving to (310, 205) puts the box at (260, 185).
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  }
}

void frmMsgBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The release that ends a drag is not a click, even if an item lies under the pointer.
  if (dragging_) {
    dragging_ = false;
    return;
  }
  const QPoint at = event->position().toPoint();
  const int item = MsgBoxItemAt(layout_, at.x(), at.y());
  // hovered_ is set by mouse moves, so the pointer must have moved onto the item before a release
  // there acts.
  if (item >= 0 && item == hovered_) Act(item);
}

void frmMsgBox::mouseDoubleClickEvent(QMouseEvent*) { CloseWithoutResult(); }

// Without this the last item would stay lit after the pointer has left the box.
void frmMsgBox::leaveEvent(QEvent*) { SetHovered(-1); }

void frmMsgBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter counts only while the box itself has the focus: in the input field it does
  // nothing.
  if (!enter || layout_.inputVisible || !loop_ || settings_.mode == 4) {
    event->ignore();
    return;
  }
  // In mode 1 Enter stands for the first button; the other modes that get this far end with an
  // empty result.
  Finish(settings_.mode == 1 ? String("0") : String());
}

void frmMsgBox::closeEvent(QCloseEvent* event) {
  // Closed by the window system: as a double click, no result.
  event->ignore();
  CloseWithoutResult();
}

// Paints from back to front, so the order of the steps matters. Positions come from the same
// layout that MsgBoxItemAt tests, which keeps drawing and clicking in agreement.
void frmMsgBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const MsgBoxLayout& L = layout_;
  const Settings& s = settings_;
  const int W = L.W;
  const int H = L.H;
  const MsgBoxRgb style = StyleColor(s.style);

  p.fillRect(rect(), ToColor(kMsgBoxBackground));
  // Title band: a black box and the gradient inside it.
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, W, L.titleH + 8);
  // Covers the upper and left edges of the rectangle just drawn and leaves its bottom line as the
  // divider: with titleH 16 the gradient fills rows 0 to 23, the black line is row 24 and the body
  // starts at row 25.
  DrawGradient(p, 0, 0, W - 1, L.titleH + 7, kMsgBoxWhite, style);
  if (s.bodyGradient) DrawGradient(p, 1, L.titleH + 9, W - 1, H - 1, kMsgBoxWhite, style);
  // Two rounded outlines.
  p.setPen(ToColor(OutlineColor(s.style)));
  // The outlines come after the gradients, which would otherwise paint over them.
  p.drawRoundedRect(QRectF(0, 0, W - 1, H - 1), kCornerRadius, kCornerRadius);
  p.drawRoundedRect(QRectF(1, 1, W - 3, H - 3), kCornerRadius, kCornerRadius);

  // The icon ends at pixel 38 both ways, clear of the title at x 48 and the prompt at y 42 or
  // lower that the layout uses with an icon.
  if (s.icon != 0) p.drawPixmap(QRect(6, 6, 32, 32), SystemIcon(s.icon).pixmap(32, 32));
  DrawLines(p, s.titleFont, ToColor(s.titleColor), L.titlePos.x, L.titlePos.y, L.title);
  DrawLines(p, s.promptFont, ToColor(s.promptColor), L.promptPos.x, L.promptPos.y, L.prompt);

  auto captionColor = [&](int item) { return ToColor(hovered_ == item ? s.buttonHoverColor : s.buttonTextColor); };

  if (L.hasButtons) {
    const int half = L.btnH / 2;
    for (int i = 0; i < 3; ++i) {
      const size_t k = static_cast<size_t>(i);
      if (L.captions[k].empty()) continue;
      const MsgBoxButtonMetrics& b = L.metrics[k];
      p.setBrush(Qt::NoBrush);
      p.setPen(Qt::black);
      p.drawRoundedRect(QRectF(b.left, b.top, b.width, b.height), kButtonCornerRadius, kButtonCornerRadius);
      // Red edge lines set the first button apart, the one Enter picks in mode 1.
      p.setPen(i == 0 ? QColor(255, 0, 0) : ToColor(style));
      p.drawLine(b.left + 2, b.top + 1, b.left + b.width - 2, b.top + 1);
      p.drawLine(b.left + 2, b.top + b.height - 2, b.left + b.width - 2, b.top + b.height - 2);
      // Two fades meet in the middle. With btnH 16 the button is 24 high and half is 8: rows 2 to
      // 12 go from the style colour to white and rows 13 to 21 back again, between the edge lines
      // at rows 1 and 22.
      DrawGradient(p, b.left + 1, b.top + 2, b.left + b.width - 1, b.top + 4 + half, style, kMsgBoxWhite);
      DrawGradient(p, b.left + 1, b.top + 5 + half, b.left + b.width - 1, b.top + b.height - 3, kMsgBoxWhite, style);
      // Each caption line centred in the button; a caption too wide is cut at its edges.
      p.save();
      p.setClipRect(QRect(b.left + 1, b.top + 1, b.width - 1, b.height - 1));
      p.setFont(s.buttonFont);
      p.setPen(captionColor(i));
      const QFontMetrics fm(s.buttonFont);
      int top = L.captionPos[k].y;
      for (const String& line : SplitMsgBoxLines(L.captions[k])) {
        const QString text = ToQString(line);
        // For a line wider than the button the offset turns negative, so both ends are cut alike:
        // width 60 and text 80 start 10 pixels left of the button.
        p.drawText(b.left + (b.width - fm.horizontalAdvance(text)) / 2, top + fm.ascent(), text);
        top += fm.height();
      }
      // Lifts the clip, without which the next button would be cut to this one's area.
      p.restore();
    }
  }

  if (L.hasCloseMark) {
    const size_t k = kMsgBoxCloseMark;
    const int x = L.captionPos[k].x;
    const int y = L.captionPos[k].y;
    const int wX = L.captionW[k];
    const int hX = L.captionH[k];
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    p.drawRoundedRect(QRectF(x - 4, y - 2, wX + 8, hX + 4), kButtonCornerRadius, kButtonCornerRadius);
    // With y 5 and hX 14 the frame spans rows 3 to 21 and mid is 12, so rows 4 to 12 fade to white
    // and rows 13 to 20 fade back.
    const int mid = y - 2 + (hX + 4) / 2;
    DrawGradient(p, x - 2, y - 1, x + wX + 2, mid, style, kMsgBoxWhite);
    DrawGradient(p, x - 2, mid + 1, x + wX + 2, y + hX + 1, kMsgBoxWhite, style);
    DrawLines(p, CloseMarkFont(), captionColor(kMsgBoxCloseMark), x, y, "X");
  }
}

}  // namespace tw
