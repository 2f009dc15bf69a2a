// The custom message box as a real widget: results of every mode, driven by mouse and key
// events through the message-box script; colours, icon, position, hover, dragging, beeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <set>

#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/events.h"
#include "shell/msgbox/frmMsgBox.h"
#include "shell/msgbox/scripted_msgbox.h"

namespace tw {
namespace {

// One ShowMsgBox call with every one of its 31 arguments.
struct Call {
  // The defaults make a two-button question that stays silent and can be dragged, so a test sets
  // only the fields it is about.
  String title = "A question";
  String prompt = "Do you want to go on?";
  Integer mode = 1;
  // Colours are nine digits, three each for red, green and blue: "128000000" is read back as (128,
  // 0, 0) in TheIpicDriversCall.
  String titleColor = "000000000";
  String promptColor = "000000000";
  Integer style = 0;
  Integer bodyGradient = 0;
  Integer icon = 0;
  Integer left = -1;
  Integer top = -1;
  String defaultInput;
  String caption1 = "Yes";
  String caption2 = "No";
  String caption3;
  Integer draggable = -1;
  Integer beep = -1;
  String titleFont = "Arial";
  Integer titleSize = 10, titleBold = 0, titleItalic = 0;
  String promptFont = "Arial";
  Integer promptSize = 10, promptBold = 0, promptItalic = 0;
  String buttonTextColor = "000000000";
  String buttonHoverColor = "255000000";
  String buttonFont = "Arial";
  Integer buttonSize = 9, buttonBold = 0, buttonItalic = 0;
  // Counts for the timed mode 4: with 30, the box closes once 30000 ms have passed on the test's
  // clock.
  Integer seconds = 1;

  // Title and prompt are handed over as the members themselves, and the box writes its inserted
  // line breaks back into them. A Call shown twice therefore starts the second time from the
  // changed text.
  String Show() {
    // The arguments go by position, and many neighbours share a type, so two swapped Integers or
    // Strings would still compile.
    return frmMsgBox::Get().ShowMsgBox(title, prompt, mode, titleColor, promptColor, style, bodyGradient, icon, left,
                                       top, defaultInput, caption1, caption2, caption3, draggable, beep, titleFont,
                                       titleSize, titleBold, titleItalic, promptFont, promptSize, promptBold,
                                       promptItalic, buttonTextColor, buttonHoverColor, buttonFont, buttonSize,
                                       buttonBold, buttonItalic, seconds);
  }
};

// Delivers the event synchronously, so its effect can be checked on the next line. `at` is in the
// widget's own coordinates; `button` is the one that caused the event and `buttons` those held
// down during it. The global point is worked out from where the widget stands at the time of the
// call.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The limits leave room for the blended edge pixels of red text. Pure red (255, 0, 0) passes;
// white fails on green and blue, and black fails on red.
bool Reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }

// Leaves out the outermost pixels of the rectangle so that its border does not count: with left 10
// and right 50, columns 13 to 47 are read. The rectangle is in box coordinates, so the image must
// be a grab of the whole box.
int CountReddish(const QImage& image, const MsgBoxRect& r) {
  int n = 0;
  for (int y = r.top + 3; y < r.bottom - 2; ++y)
    for (int x = r.left + 3; x < r.right - 2; ++x) n += Reddish(image.pixel(x, y)) ? 1 : 0;
  return n;
}

class MsgBoxWidgetTest : public ::testing::Test {
 protected:
  // A fixed screen makes positions and widths the same on any machine. The work area is 40 pixels
  // lower than the screen, so centring by the wrong height would show.
  void SetUp() override {
    MsgBoxScreen s;
    s.work = {0, 0, 1024, 728};
    s.width = 1024;
    s.height = 768;
    frmMsgBox::SetScreenOverride(s);
  }
  // A modeless box, or one left by a failed assertion, is closed first, while the test's screen
  // still applies. The screen and the beep hook are static and would otherwise carry over into the
  // next test; the hook may also hold a reference to a local of the test that has just ended.
  void TearDown() override {
    if (frmMsgBox* box = frmMsgBox::Find()) box->CloseWithoutResult();
    // Deferred deletes are asked for by type because no event loop is running here to carry them
    // out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmMsgBox::SetScreenOverride(std::nullopt);
    frmMsgBox::SetBeepHook(nullptr);
  }
};

// In mode 1 the result is the clicked button's index as text, counted from 0. With three buttons
// the close mark gives "3", Enter counts as the first button, and a double click ends the box with
// empty text.
TEST_F(MsgBoxWidgetTest, ButtonModeResults) {
  struct Case {
    const char* name;
    std::function<void(MsgBoxScript&)> act;
    const char* expected;
  };
  const Case cases[] = {
      {"first button", [](MsgBoxScript& s) { s.ClickButton(0); }, "0"},
      {"second button", [](MsgBoxScript& s) { s.ClickButton(1); }, "1"},
      {"third button", [](MsgBoxScript& s) { s.ClickButton(2); }, "2"},
      {"close mark", [](MsgBoxScript& s) { s.ClickCloseMark(); }, "3"},
      {"Enter", [](MsgBoxScript& s) { s.PressEnter(); }, "0"},
      {"double click", [](MsgBoxScript& s) { s.DoubleClick(); }, ""},
  };
  for (const Case& c : cases) {
    // The steps are queued before Show, which does not return until the box has ended. A fresh
    // script per case keeps Shown() at one entry.
    ScriptedMsgBox script;
    c.act(script);
    Call call;
    // The third button exists only with a caption, and ClickButton(2) needs it.
    call.caption3 = "Maybe";
    EXPECT_EQ(call.Show(), c.expected) << c.name;
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].result, c.expected);
    EXPECT_EQ(frmMsgBox::Find(), nullptr) << "the box is released after " << c.name;
  }
}

// In mode 0 the first button returns the text in the field, while the second button and the close
// mark return empty text whatever was typed.
TEST_F(MsgBoxWidgetTest, InputModeResults) {
  Call call;
  call.mode = 0;
  call.caption1 = "OK";
  call.caption2 = "Cancel";
  call.caption3 = "Clear";
  {
    ScriptedMsgBox script;
    script.TypeText("hello").ClickButton(0);
    EXPECT_EQ(call.Show(), "hello");
  }
  {
    ScriptedMsgBox script;  // the close mark gives empty text even with text typed
    script.TypeText("typed").ClickCloseMark();
    EXPECT_EQ(call.Show(), "");
  }
  {
    ScriptedMsgBox script;
    script.TypeText("typed").ClickButton(1);
    EXPECT_EQ(call.Show(), "");
  }
  {
    // The third button empties the field and the box stays; Enter in the field does
    // nothing.
    ScriptedMsgBox script;
    bool stillWaiting = false;
    // Starts as a value the field cannot give here, so the test fails if the inspection does not
    // run.
    String afterClear = "?";
    script.TypeText("abc").ClickButton(2).Inspect([&](frmMsgBox& box) {
      stillWaiting = box.Waiting();
      afterClear = box.UserInputTxt()->text().toStdString();
    });
    // The && keeps the earlier finding: a box that had stopped waiting after the third button is
    // not covered up by this second look.
    script.TypeText("new").PressEnter().Inspect([&](frmMsgBox& box) { stillWaiting = stillWaiting && box.Waiting(); });
    script.ClickButton(0);
    EXPECT_EQ(call.Show(), "new");
    EXPECT_TRUE(stillWaiting);
    EXPECT_EQ(afterClear, "");
  }
  {
    ScriptedMsgBox script;
    script.ClickButton(0);
    // Set in the last block because all blocks share one Call, and the preset would otherwise be
    // in the field for the later ones.
    call.defaultInput = "preset";
    EXPECT_EQ(call.Show(), "preset");
  }
}

TEST_F(MsgBoxWidgetTest, NoButtonModeEndsOnEnterOrCloseMark) {
  Call call;
  call.mode = 2;
  {
    ScriptedMsgBox script;
    // Starts true, so an inspection that did not run would fail the check below.
    bool buttons = true;
    script.Inspect([&](frmMsgBox& box) { buttons = box.Layout().hasButtons; }).PressEnter();
    EXPECT_EQ(call.Show(), "");
    EXPECT_FALSE(buttons);
  }
  {
    ScriptedMsgBox script;
    script.ClickCloseMark();
    EXPECT_EQ(call.Show(), "");
  }
}

TEST_F(MsgBoxWidgetTest, ModelessBoxReturnsAtOnceAndStaysUntilDoubleClicked) {
  // No dialog service and no script: a modeless box still never waits.
  Call call;
  call.mode = 3;
  EXPECT_EQ(call.Show(), "");
  frmMsgBox* box = frmMsgBox::Find();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(box->isModal());
  EXPECT_FALSE(box->Waiting());
  EXPECT_FALSE(box->Layout().hasCloseMark);
  SendMouse(box, QEvent::MouseButtonDblClick, QPoint(box->width() / 2, box->height() - 4), Qt::LeftButton,
            Qt::LeftButton);
  // Find gives null straight after the double click, without waiting for the event loop to delete
  // the widget.
  EXPECT_EQ(frmMsgBox::Find(), nullptr);
}

TEST_F(MsgBoxWidgetTest, TimedBoxClosesItselfAfterItsSeconds) {
  // The clock starts at 09:00:00 and moves only by Advance, so the 30 seconds pass without real
  // waiting.
  ScopedManualTime time(DateSerial(2024, 3, 1) + TimeSerial(9, 0, 0).serial);
  Call call;
  call.mode = 4;
  call.seconds = 30;
  bool shownUntilDue = false, stillWaitingAtDue = false, leftOpen = false;
  QElapsedTimer wallClock;
  wallClock.start();
  // Runs inside the box's wait: the box stays up to its last millisecond, then goes.
  QTimer::singleShot(0, [&] {
    // One millisecond short of the 30000 the box was given.
    time.Advance(29999);
    frmMsgBox* box = frmMsgBox::Find();
    shownUntilDue = box != nullptr && box->isVisible();
    // The next turn of the box's wait comes only while the box still waits.
    QTimer::singleShot(0, box, [&, box] {
      stillWaitingAtDue = true;
      // 29999 + 1 = 30000 ms: the box is now due to close.
      time.Advance(1);
      QTimer::singleShot(0, box, [&, box] {  // still waiting now: a failure, not a hang
        leftOpen = true;
        // Ends the wait so that Show returns and the failure is reported through leftOpen.
        box->close();
      });
    });
  });
  EXPECT_EQ(call.Show(), "");
  EXPECT_LT(wallClock.elapsed(), 20000);  // test time, not the wall clock
  EXPECT_TRUE(shownUntilDue);
  EXPECT_TRUE(stillWaitingAtDue);
  EXPECT_FALSE(leftOpen);
  EXPECT_EQ(time.Elapsed(), 30000);
  EXPECT_EQ(TimeStr(), "09:00:30");
  EXPECT_EQ(frmMsgBox::Find(), nullptr);
  // The timers above hold references to this test's locals, so none may still be pending when the
  // test returns. Deleting the box drops those that have it as their context.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the box, and with it what waits on it
  QCoreApplication::processEvents();
}

TEST_F(MsgBoxWidgetTest, ModalBoxWithNobodyToAnswerIsRefusedNotShown) {
  Call call;
  // Mode 1 waits for an answer, and with no script nobody could give one. The call throws instead
  // of hanging the test run.
  EXPECT_THROW(call.Show(), NoDialogServiceError);
  EXPECT_EQ(frmMsgBox::Find(), nullptr);
  ScriptedDialogs dialogs;  // a test's dialog script answers message boxes, not this box
  EXPECT_THROW(call.Show(), NoDialogServiceError);
}

TEST_F(MsgBoxWidgetTest, TheIpicDriversCall) {
  Call call;
  call.title = "Indexes not found in indx2016.cpi";
  call.prompt = "The current year appropriate index month selected is DECEMBER.\r\n\r\n The DECEMBER 2016 indexes "
                "were not found.\r\n\r\n";
  call.mode = 1;
  call.titleColor = "128000000";
  call.promptColor = "255255255";
  call.style = 4;
  call.icon = 5;
  call.left = 100;
  call.top = 500;
  call.caption1 = "Use indexes from DEC2015 to NOV 2016.";
  call.caption2 = "Use the latest 12 months ended NOV 2016 indexes.";
  call.caption3 = " Cancel";
  call.draggable = -1;
  call.beep = -1;
  call.buttonHoverColor = "000000000";
  call.seconds = 5;

  ScriptedMsgBox script;
  // Copies are taken during the inspection because the box is gone once Show has returned.
  frmMsgBox::Settings settings;
  MsgBoxLayout layout;
  QPoint position;
  QImage image;
  script.Inspect([&](frmMsgBox& box) {
    settings = box.CurrentSettings();
    layout = box.Layout();
    position = box.pos();
    image = box.grab().toImage();
  });
  script.ClickButton(2);
  EXPECT_EQ(call.Show(), "2");

  EXPECT_EQ(settings.titleColor, (MsgBoxRgb{128, 0, 0}));
  EXPECT_EQ(settings.promptColor, (MsgBoxRgb{255, 255, 255}));
  EXPECT_EQ(settings.buttonHoverColor, (MsgBoxRgb{0, 0, 0}));
  EXPECT_EQ(settings.style, 0);
  EXPECT_EQ(settings.icon, 5);
  EXPECT_TRUE(settings.draggable);
  EXPECT_EQ(settings.titleFont.pointSize(), 10);
  EXPECT_EQ(settings.buttonFont.pointSize(), 9);
  EXPECT_EQ(position, QPoint(100, 500));
  EXPECT_EQ(layout.count, 3);
  EXPECT_EQ(layout.captions[2], "Cancel");
  // The icon takes columns 6 to 37, so a title at 48 leaves ten pixels between them; without an
  // icon the title starts at 8.
  EXPECT_EQ(layout.titlePos.x, 48);  // beside the icon
  ASSERT_FALSE(image.isNull());
  // White title band at the top (style 4 draws style 0), the screens' blue below the prompt.
  EXPECT_EQ(image.pixelColor(layout.W / 2, 2), QColor(255, 255, 255));
  const int belowPrompt = layout.promptPos.y + layout.promptH + 2;
  EXPECT_EQ(image.pixelColor(6, belowPrompt), QColor(34, 67, 137));
}

TEST_F(MsgBoxWidgetTest, HoverHighlightsOneItemAtATime) {
  ScriptedMsgBox script;
  Call call;
  call.caption3 = "Maybe";
  int hoveredOn = -2, hoveredOff = -2;
  int redBefore = -1, redOn = -1;
  // Both shapes start as the opposite of what is expected, so an inspection that did not run
  // cannot pass.
  Qt::CursorShape shapeOn = Qt::ArrowCursor;
  Qt::CursorShape shapeOff = Qt::PointingHandCursor;
  script.Inspect([&](frmMsgBox& box) {
    const MsgBoxRect r = box.Layout().hit[1];
    // The baseline: button text is black until hovered, so red pixels found later come from the
    // hover colour 255000000.
    redBefore = CountReddish(box.grab().toImage(), r);
    SendMouse(&box, QEvent::MouseMove, box.ItemCentre(1), Qt::NoButton, Qt::NoButton);
    hoveredOn = box.HoveredItem();
    shapeOn = box.cursor().shape();
    redOn = CountReddish(box.grab().toImage(), r);
    SendMouse(&box, QEvent::MouseMove, QPoint(3, box.Layout().promptPos.y), Qt::NoButton, Qt::NoButton);
    hoveredOff = box.HoveredItem();
    shapeOff = box.cursor().shape();
  });
  script.ClickButton(0);
  EXPECT_EQ(call.Show(), "0");
  EXPECT_EQ(hoveredOn, 1);
  EXPECT_EQ(shapeOn, Qt::PointingHandCursor);
  EXPECT_EQ(redBefore, 0);
  EXPECT_GT(redOn, 0);
  EXPECT_EQ(hoveredOff, -1);
  EXPECT_EQ(shapeOff, Qt::ArrowCursor);
}

TEST_F(MsgBoxWidgetTest, DraggingMovesOnlyADraggableBox) {
  for (Integer draggable : {Integer{-1}, Integer{0}}) {
    ScriptedMsgBox script;
    QPoint before, after;
    script.Inspect([&](frmMsgBox& box) {
      before = box.pos();
      const QPoint at(box.width() / 2, box.Layout().promptPos.y);  // body, no item
      const QPoint global = box.mapToGlobal(at);
      // The events are built by hand because the global points must follow the mouse, not the box.
      // After the box has moved by (30, 20), SendMouse would map the release point to global +
      // (60, 40).
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(&box, &press);
      QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(30, 20)), QPointF(global + QPoint(30, 20)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&box, &move);
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at + QPoint(30, 20)), QPointF(global + QPoint(30, 20)),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(&box, &release);
      after = box.pos();
    });
    script.ClickButton(1);
    Call call;
    // Starts away from the top left edges, so the expected move is not confused with placement at
    // an edge.
    call.left = 200;
    call.top = 100;
    call.draggable = draggable;
    EXPECT_EQ(call.Show(), "1");
    // -1 counts as true and expects the full move; 0 expects none. The result "1" above also shows
    // that a drag does not end the box.
    EXPECT_EQ(after - before, draggable ? QPoint(30, 20) : QPoint(0, 0)) << draggable;
  }
}

TEST_F(MsgBoxWidgetTest, BeepsBeforeShowingOnlyForKindsZeroToFour) {
  std::vector<int> beeps;
  frmMsgBox::SetBeepHook([&](int kind) { beeps.push_back(kind); });
  for (Integer kind : {Integer{3}, Integer{-1}, Integer{5}, Integer{0}}) {
    Call call;
    // The modeless mode returns at once, so no script is needed to answer.
    call.mode = 3;
    call.beep = kind;
    call.Show();
    frmMsgBox::Find()->CloseWithoutResult();
  }
  EXPECT_EQ(beeps, (std::vector<int>{3, 0}));
}

TEST_F(MsgBoxWidgetTest, RoundedBorderlessToolWindowPlacedInTheWorkArea) {
  Call call;
  call.mode = 3;
  call.left = -5;
  call.top = -1;
  call.Show();
  frmMsgBox* box = frmMsgBox::Find();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->windowFlags() & Qt::Tool);  // no task-bar entry
  EXPECT_TRUE(box->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(box->mask().contains(QPoint(0, 0)));  // rounded corners
  EXPECT_TRUE(box->mask().contains(QPoint(box->width() / 2, box->height() / 2)));
  EXPECT_EQ(box->pos().x(), 0);                             // -5 becomes 0
  EXPECT_EQ(box->pos().y(), (728 - box->height()) / 2);     // -1 centres
  // MoveBox takes both values by reference and writes the limited ones back: 5000 becomes the
  // screen width 1024 and -7 becomes 0. The box itself is then set so that its right edge meets
  // 1024, so x afterwards is not the box's left edge.
  Integer x = 5000, y = -7;
  box->MoveBox(x, y);
  EXPECT_EQ(x, 1024);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(box->pos(), QPoint(1024 - box->width(), 0));
}

TEST_F(MsgBoxWidgetTest, StyleGradientsAndIcons) {
  // Style 3 with a body gradient: both gradients run from white to (64, 128, 128).
  Call call;
  call.mode = 3;
  call.style = 3;
  call.bodyGradient = 1;
  call.icon = 0;
  call.Show();
  frmMsgBox* box = frmMsgBox::Find();
  ASSERT_NE(box, nullptr);
  const MsgBoxLayout L = box->Layout();
  const QImage image = box->grab().toImage();
  const int x = L.W / 2;
  // Uses the drawing code's own colour function, so these checks cover which row gets which step;
  // the fixed colours below pin the end of the gradient.
  auto expected = [](int i, int n) {
    const MsgBoxRgb c = GradientRowColor(kMsgBoxWhite, MsgBoxRgb{64, 128, 128}, i, n);
    return QColor(c.red, c.green, c.blue);
  };
  // Rows 0 and 1 carry the rounded outlines; the gradients show between them.
  EXPECT_EQ(image.pixelColor(x, 2), expected(2, L.titleH + 7));
  EXPECT_EQ(image.pixelColor(x, L.titleH + 7), QColor(64, 128, 128));
  EXPECT_EQ(image.pixelColor(x, L.titleH + 8), QColor(0, 0, 0));  // the title band's edge
  EXPECT_EQ(image.pixelColor(x, L.titleH + 9), QColor(255, 255, 255));
  // Steps from the first body row, titleH + 9, to the last row, H - 1. With titleH 20 and H 120, n
  // is 119 - 29 = 90, and row H - 4 = 116 is step 87, which is n - 3.
  const int n = (L.H - 1) - (L.titleH + 9);
  EXPECT_EQ(image.pixelColor(x, L.H - 4), expected(n - 3, n));
  EXPECT_EQ(image.pixelColor(x, L.H - 1), QColor(64, 128, 128));  // the outline
  box->CloseWithoutResult();

  // Icons 1 to 6 are drawn 32 x 32 at (6, 6); above 6 there is none. An empty title
  // leaves that square to the icon.
  QImage plain;
  // 7 must come first: it draws no icon, and its picture is what the other six are compared with.
  for (Integer icon : {Integer{7}, Integer{1}, Integer{2}, Integer{3}, Integer{4}, Integer{5}, Integer{6}}) {
    Call withIcon;
    withIcon.mode = 3;
    withIcon.title.clear();
    withIcon.prompt.clear();
    withIcon.icon = icon;
    withIcon.Show();
    frmMsgBox* b = frmMsgBox::Find();
    ASSERT_NE(b, nullptr);
    const QImage shot = b->grab().toImage();
    if (icon > 6) {
      EXPECT_EQ(b->CurrentSettings().icon, 0);
      EXPECT_EQ(b->Layout().titlePos.x, 8);
      plain = shot;
    } else {
      EXPECT_EQ(b->CurrentSettings().icon, icon);
      EXPECT_EQ(b->Layout().titlePos.x, 48);
      // The pixel loops read both pictures at the same places, so the widths must agree.
      ASSERT_EQ(shot.width(), plain.width());
      int changed = 0;
      for (int y = 6; y < 38; ++y)
        for (int xx = 6; xx < 38; ++xx) changed += shot.pixel(xx, y) != plain.pixel(xx, y) ? 1 : 0;
      // The icon square has 32 x 32 = 1024 pixels; more than 60 changed ones show that something
      // was really drawn.
      EXPECT_GT(changed, 60) << "icon " << icon;
      // Right of the icon, from column 40 on, the top 38 rows must match the picture without an
      // icon.
      int outside = 0;
      for (int y = 0; y < 38; ++y)
        for (int xx = 40; xx < shot.width(); ++xx) outside += shot.pixel(xx, y) != plain.pixel(xx, y) ? 1 : 0;
      EXPECT_EQ(outside, 0) << "icon " << icon;
    }
    b->CloseWithoutResult();
  }
}

TEST_F(MsgBoxWidgetTest, TitleAndPromptComeBackWithTheInsertedLineBreaks) {
  Call call;
  call.mode = 3;
  call.prompt.clear();
  // 200 times five characters makes 1000, too long for one line, so breaks have to be inserted.
  for (int i = 0; i < 200; ++i) call.prompt += "word ";
  call.Show();
  EXPECT_NE(call.prompt.find("\r\n"), String::npos);
  EXPECT_EQ(call.title, "A question");
  // The long prompt brings the box to nine tenths of the screen width: 0.9 x 1024 = 921.6, cut to
  // 921.
  EXPECT_EQ(frmMsgBox::Find()->width(), static_cast<int>(0.9 * 1024));
}

}  // namespace
}  // namespace tw
