// Each brdialog control placed in the test container, offscreen: design and user mode,
// the Properties frame with its pages and the About box.
#include "controls/testcontainer/container.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <memory>

#include "controls/com/dispatch.h"
#include "controls/com/stock_picture.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/qt_dialogs.h"
#include "tests/controls/inspecting_file_dialog.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw::testcontainer {
namespace {

// One row per control: the ProgID to place, the captions its Properties frame must list, and the
// title its About box must carry. The captions are compared as a whole vector, so their order
// counts too.
struct Placed {
  const char* progId;
  std::vector<std::string> pages;
  const char* about;
};

// Each row ends with the Color page, and General comes first; tests further down rely on this when
// they take page 0 or the last page of a dialog control.
const std::vector<Placed> kControls = {
    {"BRDIALOG.BRFileDialogCtrl.1", {"General", "Flags", "Color"}, "About BRDialog File Dialog Custom Control"},
    {"BRDIALOG.BRColorDialogCtrl.1", {"General", "Color"}, "About BRDialog Color Dialog Custom Control"},
    {"BRDIALOG.BRFontDialogCtrl.1", {"General", "Flags", "Color"}, "About BRDialog Font Dialog Custom Control"},
    {"BRDIALOG.BRPrintDialogCtrl.1", {"General", "Flags", "Color"}, "About BRDialog Print Dialog Custom Control"},
    {"BRDIALOG.BRFindDialogCtrl.1", {"General", "Color"}, "About BRDialog Find/Replace Dialog Custom Control"},
};

// Each round builds a new script, container and frame, so nothing carries over from one control to
// the next. The control is placed in design mode, switched to user mode and back, and then its
// pages and boxes are opened.
TEST(TestContainer, EachControlInDesignAndUserModeWithPagesAndAbout) {
  for (const Placed& p : kControls) {
    ScriptedDialogs script;
    // The two expectations stand in the order in which the end of the loop opens the boxes:
    // ShowAbout first, then ShowProperties.
    script.ExpectControlDialog("About", p.about, {});
    script.ExpectControlDialog("Properties", TextMatch::Contains("Properties"), {});
    Container container;
    std::string message;
    ASSERT_TRUE(container.Place(p.progId, &message)) << message;
    QWidget* w = container.ControlWindow();
    ASSERT_NE(w, nullptr);
    // isHidden is asked here instead of isVisible because this container is never shown; a Qt
    // widget does not count as visible until its ancestors are shown.
    EXPECT_FALSE(w->isHidden()) << p.progId;
    EXPECT_EQ(w->size(), QSize(28, 28));
    // The control keeps its size: a resize to 60 by 60 must leave it at 28 by 28.
    w->resize(60, 60);
    EXPECT_EQ(w->size(), QSize(28, 28));
    container.SetUserMode(true);
    EXPECT_TRUE(w->isHidden()) << p.progId;
    container.SetUserMode(false);

    PropertyFrame frame(*container.Placed(), "libbrdialog.so");
    // The captions are collected first and compared in one go, so a failure prints both whole
    // lists.
    std::vector<std::string> captions;
    for (size_t i = 0; i < frame.PageCount(); ++i) captions.push_back(frame.Page(i).Caption());
    EXPECT_EQ(captions, p.pages) << p.progId;
    EXPECT_TRUE(frame.Apply()) << p.progId;  // unchanged pages write the values back
    container.ShowAbout();
    EXPECT_TRUE(container.ShowProperties());
  }
}

// Types a bad value, then a good one, into the same field of the same frame. A refused Apply
// leaves the property as it was and the frame usable, so the corrected text goes through without
// reopening anything.
TEST(TestContainer, APageThatRefusesShowsTheRuntimeMessage) {
  ScriptedDialogs script;
  script.ExpectMsgBox(TextMatch::Any(), "Default Ext: Please enter no more than 3 characters.", vbOK);
  Container container;
  std::string message;
  // The ProgID is in lower case on purpose: Place must find the control whatever the case.
  ASSERT_TRUE(container.Place("brdialog.brfiledialogctrl.1", &message)) << message;
  PropertyFrame frame(*container.Placed(), "libbrdialog.so");
  // Page 0 is General. Its fields carry numbers as Qt object names, and findChild looks them up by
  // that name; "220" is the default extension.
  auto* general = static_cast<QWidget*>(frame.Page(0).Widget(nullptr));
  QLineEdit* ext = general->findChild<QLineEdit*>("220");
  ASSERT_NE(ext, nullptr);
  // Four characters, one over the limit of three named in the expected message.
  ext->setText("xlsx");
  EXPECT_FALSE(frame.Apply());
  // Id 3 is DefaultExt, as the log line checked below shows. It still holds the value it had
  // before the Apply, "*.*".
  EXPECT_EQ(com::GetProperty(*container.Placed(), 3).ToText(), "*.*");
  ext->setText("xls");
  EXPECT_TRUE(frame.Apply());
  EXPECT_EQ(com::GetProperty(*container.Placed(), 3).ToText(), "xls");
  // The change notices reached the container, by name.
  EXPECT_NE(std::find(container.Site().log.begin(), container.Site().log.end(), "changed DefaultExt (3)"),
            container.Site().log.end());
}

TEST(TestContainer, UnknownProgIdAndHelpPages) {
  Container container;
  std::string message;
  // Place reports failure through its result and a message; the message must name the ProgID asked
  // for, so that the user can see which one was wrong.
  EXPECT_FALSE(container.Place("BRDIALOG.NoSuchCtrl.1", &message));
  EXPECT_NE(message.find("BRDIALOG.NoSuchCtrl.1"), std::string::npos);
  namespace stdfs = std::filesystem;
  // The process id in the folder name keeps test programs running at the same time out of each
  // other's files.
  const stdfs::path dir = stdfs::temp_directory_path() / ("tw_help_" + std::to_string(::getpid()));
  stdfs::create_directories(dir / "Help" / "BRDlg");
  std::ofstream(dir / "Help" / "BRDlg" / "4002.html") << "<html></html>";
  // The help page is sought beside the library, as Help/BRDlg/<number>.html. The library itself is
  // not created here, so the lookup depends on its path alone. Page 4002 exists and gives its full
  // path; 4003 does not and gives an empty string.
  EXPECT_EQ(PropertyFrame::HelpPage((dir / "libbrdialog.so").string(), 4002), (dir / "Help" / "BRDlg" / "4002.html").string());
  EXPECT_EQ(PropertyFrame::HelpPage((dir / "libbrdialog.so").string(), 4003), "");
  stdfs::remove_all(dir);
}

// Every control of the three libraries shows its window when placed; a dialog control hides
// it at run time, the meter and the list stay on view.
TEST(TestContainer, EachLibrarysControlIsSeenWhenPlaced) {
  // seenInUserMode is the expected rule for user mode alone; in design mode each of these controls
  // must be seen.
  const struct {
    const char* progId;
    bool seenInUserMode;
  } cases[] = {
      {"BRDIALOG.BRFileDialogCtrl.1", false}, {"BRDIALOG.BRColorDialogCtrl.1", false},
      {"BRDIALOG.BRFontDialogCtrl.1", false}, {"BRDIALOG.BRPrintDialogCtrl.1", false},
      {"BRDIALOG.BRFindDialogCtrl.1", false}, {"BRMETER.BRMeterCtrl.1", true},
      {"BRVListLib.BRVList", true},
  };
  // One container serves all fourteen placements (seven controls, two modes), so this also covers
  // placing a control where another one already stands.
  Container container;
  container.resize(320, 200);
  // Needed for the isVisible checks below: in a container that is not shown, they would be false
  // even for a control that is not hidden.
  container.show();
  for (const auto& c : cases) {
    for (bool userMode : {false, true}) {
      // The mode is set before placing, so the control must take up the container's current mode
      // as it arrives, not only when the mode is switched later.
      container.SetUserMode(userMode);
      std::string message;
      ASSERT_TRUE(container.Place(c.progId, &message)) << message;
      QWidget* w = container.ControlWindow();
      ASSERT_NE(w, nullptr);
      // For the file dialog control this gives true in design mode and false in user mode; for the
      // meter it gives true in both.
      const bool seen = !userMode || c.seenInUserMode;
      EXPECT_EQ(w->isVisible(), seen) << c.progId << " user mode " << userMode;
      if (seen) {
        EXPECT_FALSE(w->size().isEmpty()) << c.progId;
      }
      // Switching modes after placing keeps the same rule.
      container.SetUserMode(!userMode);
      // The mode is now the opposite of userMode, so the rule above turns round. When userMode was
      // true the container is back in design mode and the control must show; when it was false,
      // only the meter and the list may stay.
      EXPECT_EQ(w->isVisible(), userMode || c.seenInUserMode) << c.progId;
    }
  }
}

// Puts a colour into the control, opens its General page and clicks the button, then compares the
// sample label's background with the expected colour.
TEST(TestContainer, ShowColorPaintsTheSampleInTheControlsColor) {
  Container container;
  std::string message;
  ASSERT_TRUE(container.Place("BRDIALOG.BRColorDialogCtrl.1", &message)) << message;
  const struct {
    // Colours hold red in the lowest byte: 0x804020 is red 0x20, green 0x40, blue 0x80, and
    // 0x0000FF is pure red. With the top bit set the value names a system colour instead;
    // 0x80000005, the window background, must follow the application palette's Base.
    int32_t color;
    QColor shown;
  } cases[] = {{0x0000FF, QColor(255, 0, 0)}, {0x804020, QColor(0x20, 0x40, 0x80)},
               {static_cast<int32_t>(0x80000005u), QApplication::palette().color(QPalette::Base)}};
  for (const auto& c : cases) {
    // The colour is put before the frame is built, and each round builds a new frame, so the page
    // opens on the colour of that round.
    com::PutProperty(*container.Placed(), com::IdOfNameOrThrow(*container.Placed(), "Color"), c.color);
    PropertyFrame frame(*container.Placed(), "libbrdialog.so");
    auto* general = static_cast<QWidget*>(frame.Page(0).Widget(nullptr));
    auto* button = general->findChild<QPushButton*>("201");
    auto* sample = general->findChild<QLabel*>("207");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(button->text(), "Show Color");
    button->click();
    EXPECT_EQ(sample->palette().color(QPalette::Window), c.shown) << c.color;
    // The page widget was asked for without a parent, so no parent widget will delete it.
    delete general;
  }
}

// Checks the two conversions against each other first, then the same rules through the Color page
// of a placed control.
TEST(TestContainer, ColorsShowSystemColorsByName) {
  // Each pair must convert both ways. 0x80000019 is a system colour without a name here, so it
  // appears as a signed 32-bit number: -2147483648 + 25 = -2147483623. Plain colours appear as
  // decimal numbers.
  const struct {
    uint32_t color;
    const char* text;
  } cases[] = {{0x8000000F, "Button Face"}, {0x80000005, "Window Background"}, {0x80000008, "Window Text"},
               {0x80000018, "ToolTip"}, {0x80000019, "-2147483623"}, {255, "255"}, {0, "0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ColorText(c.color), c.text);
    // Starts at a value that is in none of the cases, so a conversion that reports success without
    // storing a result is caught, even for colour 0.
    uint32_t back = 1;
    EXPECT_TRUE(ColorOfText(c.text, &back)) << c.text;
    EXPECT_EQ(back, c.color) << c.text;
  }
  uint32_t color = 7;
  // Names are matched without regard to case or to spaces around them.
  EXPECT_TRUE(ColorOfText(" button face ", &color));
  EXPECT_EQ(color, 0x8000000Fu);
  // Refused are empty text, an unknown name, a number with letters after it, 16777216 (one more
  // than 0xFFFFFF, the largest plain colour) and -5, a negative number that is no system colour.
  for (const char* refused : {"", "Mauve", "12x", "16777216", "-5"}) EXPECT_FALSE(ColorOfText(refused, &color)) << refused;

  // The Color page of a placed control: BackColor by name, written back by name or number.
  ScriptedDialogs script;
  // One message box is expected in the whole test, for the single refused Apply; the two accepted
  // ones must stay silent.
  script.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("Mauve"), vbOK);
  Container container;
  std::string message;
  ASSERT_TRUE(container.Place("BRDIALOG.BRFileDialogCtrl.1", &message)) << message;
  PropertyFrame frame(*container.Placed(), "libbrdialog.so");
  // Color is the last page of this control; the caption check guards that assumption before the
  // fields are used.
  com::PropertyPage& page = frame.Page(frame.PageCount() - 1);
  ASSERT_EQ(page.Caption(), "Color");
  auto* widget = static_cast<QWidget*>(page.Widget(nullptr));
  auto* back = widget->findChild<QLineEdit*>("BackColor");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text(), "Button Face");
  back->setText("Window Background");
  EXPECT_TRUE(frame.Apply());
  EXPECT_EQ(com::GetProperty(*container.Placed(), com::kDispIdBackColor).ToLong(), static_cast<int32_t>(0x80000005u));
  // After a successful Apply the field still reads as the name, not as the number that was stored.
  EXPECT_EQ(back->text(), "Window Background");
  back->setText("Mauve");
  EXPECT_FALSE(frame.Apply());
  // The refused name leaves the colour of the Apply before it in place.
  EXPECT_EQ(com::GetProperty(*container.Placed(), com::kDispIdBackColor).ToLong(), static_cast<int32_t>(0x80000005u));
  back->setText("255");
  EXPECT_TRUE(frame.Apply());
  EXPECT_EQ(com::GetProperty(*container.Placed(), com::kDispIdBackColor).ToLong(), 255);
  delete widget;
}

// The Font page reads the control's Font object, so its fields are filled in design mode
// too; bold and italic are check boxes.
TEST(TestContainer, FontPageShowsAndWritesTheControlsFont) {
  // The list's font starts as the stock font's default, the meter's from its stored defaults.
  const struct {
    const char* progId;
    const char* size;
  } cases[] = {{"BRVListLib.BRVList", "8.25"}, {"BRMETER.BRMeterCtrl.1", "8"}};
  // Each control is tried in both modes with a container of its own, so the Arial 12 written in
  // one round cannot become the starting font of the next.
  for (const auto& [progId, startSize] : cases) {
    for (bool userMode : {false, true}) {
      Container container;
      container.SetUserMode(userMode);
      std::string message;
      ASSERT_TRUE(container.Place(progId, &message)) << message;
      PropertyFrame frame(*container.Placed(), "");
      // Points at a page owned by the frame, so it is good only while the frame lives. It stays
      // null when no page is captioned Font, which the check after the loop reports.
      com::PropertyPage* font = nullptr;
      for (size_t i = 0; i < frame.PageCount(); ++i)
        if (frame.Page(i).Caption() == "Font") font = &frame.Page(i);
      ASSERT_NE(font, nullptr) << progId;
      auto* widget = static_cast<QWidget*>(font->Widget(nullptr));
      auto* name = widget->findChild<QLineEdit*>("FontName");
      auto* size = widget->findChild<QLineEdit*>("FontSize");
      auto* bold = widget->findChild<QCheckBox*>("FontBold");
      auto* italic = widget->findChild<QCheckBox*>("FontItalic");
      ASSERT_TRUE(name && size && bold && italic) << progId;
      EXPECT_EQ(name->text(), "MS Sans Serif") << progId;
      EXPECT_EQ(size->text(), startSize) << progId;
      EXPECT_FALSE(bold->isChecked());
      EXPECT_FALSE(italic->isChecked());
      name->setText("Arial");
      size->setText("12");
      bold->setChecked(true);
      EXPECT_TRUE(frame.Apply()) << progId;
      // The result is read back through the control's Font object and not from the page, which
      // proves that Apply reached the font itself. Italic was left alone and must still be false.
      com::Dispatch* object = com::GetProperty(*container.Placed(), com::kDispIdFont).ToObject();
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(com::GetProperty(*object, com::IdOfNameOrThrow(*object, "Name")).ToText(), "Arial");
      EXPECT_FLOAT_EQ(com::GetProperty(*object, com::IdOfNameOrThrow(*object, "Size")).ToSingle(), 12.0f);
      EXPECT_TRUE(com::GetProperty(*object, com::IdOfNameOrThrow(*object, "Bold")).ToBool());
      EXPECT_FALSE(com::GetProperty(*object, com::IdOfNameOrThrow(*object, "Italic")).ToBool());
      EXPECT_TRUE(bold->isChecked());  // reloaded after Apply
      delete widget;
    }
  }
}

// The log starts afresh with each control and names each change and event with its arguments.
TEST(TestContainer, LogNamesChangesAndEventsWithArguments) {
  ScriptedDialogs script;
  script.ExpectControlDialog("Find", "Find", {});
  Container container;
  // Counts the calls of onLog, which is called for each new line and also when the log is cleared.
  // The callback is set before Place so that the clearing done by Place is counted.
  int shown = 0;
  container.Site().onLog = [&shown] { ++shown; };
  std::string message;
  ASSERT_TRUE(container.Place("BRDIALOG.BRFindDialogCtrl.1", &message)) << message;
  com::Dispatch& find = *container.Placed();
  com::PutProperty(find, com::IdOfNameOrThrow(find, "FindWhat"), "stock");
  // Comparing the whole log shows that placing the control left no lines of its own. The number in
  // brackets is the property's id.
  EXPECT_EQ(container.Site().log, (std::vector<std::string>{"changed FindWhat (2)"}));
  container.SetUserMode(true);
  // This put opens the Find box and returns while the box is still open, so the test can go on to
  // work its buttons.
  com::PutProperty(find, com::IdOfNameOrThrow(find, "Action"), int16_t{1});
  QDialog* box = nullptr;
  // The control hands out no pointer to its box, so the box is picked from the application's
  // top-level windows as the dialog that has a findNext button.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->findChild<QPushButton*>("findNext")) box = d;
  ASSERT_NE(box, nullptr);
  box->findChild<QPushButton*>("findNext")->click();
  ASSERT_FALSE(container.Site().log.empty());
  // rfind with position 0 gives 0 only when the line begins with this text. The search text is
  // checked as the first argument; the arguments after it are left open.
  EXPECT_EQ(container.Site().log.back().rfind("event Find(\"stock\", ", 0), 0u) << container.Site().log.back();
  box->close();
  // Lets Qt deliver what closing the box has queued before the log is read.
  QApplication::processEvents();
  EXPECT_EQ(container.Site().log.back(), "event Cancel()");
  const int before = shown;
  EXPECT_EQ(before, static_cast<int>(container.Site().log.size()) + 1);  // one for each line, one for the clearing

  ASSERT_TRUE(container.Place("BRMETER.BRMeterCtrl.1", &message)) << message;
  EXPECT_TRUE(container.Site().log.empty());
  // The second Place clears the log and adds no line, so the callback runs exactly once more.
  EXPECT_EQ(shown, before + 1);
}

// The Properties frame of a placed control, with the container's site, and a page by caption.
struct Framed {
  // Declared before the frame, so it is destroyed after it: the frame works on a control that
  // belongs to this container.
  Container container;
  std::unique_ptr<PropertyFrame> frame;
  // Uses EXPECT because the ASSERT macros return from the function they stand in, which a
  // constructor does not allow.
  explicit Framed(const char* progId) {
    std::string message;
    EXPECT_TRUE(container.Place(progId, &message)) << message;
    // Unlike the frames built directly in the tests above, this one also gets the container's
    // site, whose log the tests below read after an Apply.
    frame = std::make_unique<PropertyFrame>(*container.Placed(), "", &container.Site());
  }
  // Finds a page by its caption, so a test does not depend on the page order. An unknown caption
  // records a failure and gives nullptr.
  QWidget* Page(const std::string& caption) {
    for (size_t i = 0; i < frame->PageCount(); ++i)
      if (frame->Page(i).Caption() == caption) return static_cast<QWidget*>(frame->Page(i).Widget(nullptr));
    ADD_FAILURE() << "no page " << caption;
    return nullptr;
  }
  // Reads the property from the control itself by name, so a test sees what was stored and not
  // what a page's field shows.
  com::Variant Get(const char* name) {
    return com::GetProperty(*container.Placed(), com::IdOfNameOrThrow(*container.Placed(), name));
  }
};

// A field holding what its property cannot take is refused with a message that says what the
// property takes, and nothing of the Apply is written.
TEST(TestContainer, StockFieldsSayWhatTheyTake) {
  // The messages end with the refused text itself. "12pt" shows that a number at the start is not
  // enough: the whole field must be a number.
  const struct {
    const char* page;
    const char* field;
    const char* text;
    const char* message;
  } cases[] = {
      {"Font", "FontSize", "abc", "FontSize takes a number, such as 8.25: abc"},
      {"Font", "FontSize", "12pt", "FontSize takes a number, such as 8.25: 12pt"},
      {"Color", "BackColor", "Mauve",
       "BackColor takes a colour: a system colour by name (such as Button Face) or a number: Mauve"},
      {"Picture", "MouseIcon", "notes.txt",
       "MouseIcon takes a picture file (.ico, .cur, .bmp, .dib, .wmf, .emf) or nothing: notes.txt"},
  };
  for (const auto& c : cases) {
    ScriptedDialogs script;
    script.ExpectMsgBox(TextMatch::Any(), c.message, vbOK);
    Framed f("BRMETER.BRMeterCtrl.1");
    QWidget* page = f.Page(c.page);
    ASSERT_NE(page, nullptr);
    auto* field = page->findChild<QLineEdit*>(c.field);
    ASSERT_NE(field, nullptr) << c.field;
    field->setText(c.text);
    EXPECT_FALSE(f.frame->Apply()) << c.text;
    EXPECT_TRUE(f.container.Site().log.empty()) << c.text;
    // 8 is the meter's starting size, so the refused sizes left it alone, and so did the refusals
    // on other pages.
    EXPECT_FLOAT_EQ(f.Get("FontSize").ToSingle(), 8.0f);
  }
}

// The meter's Picture page edits its MouseIcon: an icon file or nothing; the meter refuses a bitmap.
TEST(TestContainer, MetersPicturePageEditsTheMouseIcon) {
  namespace stdfs = std::filesystem;
  const stdfs::path dir = stdfs::temp_directory_path() / ("tw_icons_" + std::to_string(::getpid()));
  stdfs::create_directories(dir);
  // The files hold plain words, not images, so the icon and the bitmap can be told apart by their
  // extension alone.
  const std::string icon = (dir / "hand.ico").string(), bitmap = (dir / "hand.bmp").string();
  std::ofstream(icon) << "icon";
  std::ofstream(bitmap) << "bitmap";
  ScriptedDialogs script;
  // This wording comes from the meter, with the property's name put in front. A .bmp is among the
  // files the field accepts, so the bitmap gets past the field's own check and is refused only
  // when the property is put.
  script.ExpectMsgBox(TextMatch::Any(), "MouseIcon: The MouseIcon property must be an icon.", vbOK);
  Framed f("BRMETER.BRMeterCtrl.1");
  QWidget* page = f.Page("Picture");
  ASSERT_NE(page, nullptr);
  for (QLabel* label : page->findChildren<QLabel*>()) EXPECT_FALSE(label->text().contains("no such properties"));
  auto* field = page->findChild<QLineEdit*>("MouseIcon");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "");
  field->setText(QString::fromStdString(icon));
  EXPECT_TRUE(f.frame->Apply());
  // Describe gives the picture's type, a colon and its path. The same text is expected again after
  // the refused bitmap, so the old icon must survive the failure.
  EXPECT_EQ(com::StockPicture::Describe(f.Get("MouseIcon").ToObject()), "3:" + icon);
  EXPECT_EQ(f.container.Site().log, (std::vector<std::string>{"changed MouseIcon (17)"}));
  field->setText(QString::fromStdString(bitmap));
  EXPECT_FALSE(f.frame->Apply());
  EXPECT_EQ(com::StockPicture::Describe(f.Get("MouseIcon").ToObject()), "3:" + icon);
  field->setText("");
  EXPECT_TRUE(f.frame->Apply());
  // An empty field is a valid entry: it takes the icon away, and that is logged as a change like
  // setting one.
  EXPECT_EQ(com::StockPicture::TypeOf(f.Get("MouseIcon").ToObject()), com::StockPicture::kNone);
  EXPECT_EQ(f.container.Site().log.back(), "changed MouseIcon (17)");
  stdfs::remove_all(dir);
}

// Apply is all or none: when a later page refuses, what the pages before it wrote is put back
// and the log stays empty.
TEST(TestContainer, ApplyWritesAllPagesOrNone) {
  namespace stdfs = std::filesystem;
  const stdfs::path bitmap = stdfs::temp_directory_path() / ("tw_bitmap_" + std::to_string(::getpid()) + ".bmp");
  std::ofstream(bitmap) << "bitmap";
  // Each row is refused at a different stage: text that is no number, a number the font will not
  // take, and a file of the wrong kind that the meter turns down. In the last two the refusal
  // comes from the property put itself, when earlier pages may already have been written.
  const struct {
    const char* page;
    const char* field;
    std::string text;
    const char* message;
  } laterRefusals[] = {
      {"Font", "FontSize", "big", "FontSize takes a number, such as 8.25: big"},  // the container's check
      {"Font", "FontSize", "40000", "FontSize: Invalid property value"},          // the font refuses
      {"Picture", "MouseIcon", bitmap.string(), "MouseIcon: The MouseIcon property must be an icon."},  // the meter
  };
  for (const auto& c : laterRefusals) {
    ScriptedDialogs script;
    script.ExpectMsgBox(TextMatch::Any(), c.message, vbOK);
    Framed f("BRMETER.BRMeterCtrl.1");
    QWidget* general = f.Page("General");
    QWidget* colors = f.Page("Color");
    ASSERT_TRUE(general && colors);
    // Read before anything is edited, so the checks after the refused Apply compare with the
    // control's real starting values.
    const int32_t backColor = f.Get("BackColor").ToLong();
    const int32_t bevelWidth = f.Get("BevelWidth").ToLong();
    // Valid edits on the General and Color pages go along with the bad one, so there is something
    // that must not remain after the refusal.
    general->findChild<QLineEdit*>("201")->setText("Loading");  // ToolTip
    general->findChild<QLineEdit*>("213")->setText("7");        // BevelWidth
    colors->findChild<QLineEdit*>("BackColor")->setText("255");
    f.Page(c.page)->findChild<QLineEdit*>(c.field)->setText(QString::fromStdString(c.text));
    EXPECT_FALSE(f.frame->Apply()) << c.text;
    EXPECT_EQ(f.Get("ToolTip").ToText(), "BRMeter") << c.text;
    EXPECT_EQ(f.Get("BevelWidth").ToLong(), bevelWidth) << c.text;
    EXPECT_EQ(f.Get("BackColor").ToLong(), backColor) << c.text;
    EXPECT_FLOAT_EQ(f.Get("FontSize").ToSingle(), 8.0f) << c.text;
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty log.
    EXPECT_TRUE(f.container.Site().log.empty()) << c.text << ": " << f.container.Site().log.front();
    // Mended, the same Apply writes every page.
    f.Page(c.page)->findChild<QLineEdit*>(c.field)->setText(c.page == std::string("Font") ? "8" : "");
    // The edits on the other pages were not typed again: the refused Apply put the properties back
    // but left the fields as the user had them. The script expects one message box, so this Apply
    // must succeed silently.
    EXPECT_TRUE(f.frame->Apply()) << c.text;
    EXPECT_EQ(f.Get("ToolTip").ToText(), "Loading");
    EXPECT_EQ(f.Get("BevelWidth").ToLong(), 7);
    EXPECT_EQ(f.Get("BackColor").ToLong(), 255);
  }
  // Removed only after the last round, since the Picture case needs its path.
  stdfs::remove(bitmap);
}

// The log names what really changed: an Apply logs only the properties whose values it changed,
// and the list's notice that some properties changed (-1) is logged in words.
TEST(TestContainer, LogNamesWhatReallyChanged) {
  {
    Framed f("BRMETER.BRMeterCtrl.1");
    // An Apply without edits must leave the log empty, so writing back equal values does not count
    // as a change.
    EXPECT_TRUE(f.frame->Apply());
    EXPECT_TRUE(f.container.Site().log.empty());  // nothing changed
    f.Page("General")->findChild<QLineEdit*>("201")->setText("Loading");
    f.Page("Font")->findChild<QCheckBox*>("FontBold")->setChecked(true);
    EXPECT_TRUE(f.frame->Apply());
    // Making the font bold gives two lines, one for FontBold and one for the Font property it
    // belongs to. The lines follow the page order, General before Font.
    EXPECT_EQ(f.container.Site().log, (std::vector<std::string>{"changed ToolTip (15)", "changed FontBold (19)",
                                                                "changed Font (-512)"}));
  }
  {
    Framed f("BRVListLib.BRVList");
    EXPECT_TRUE(f.frame->Apply());
    EXPECT_TRUE(f.container.Site().log.empty());
    f.Page("General")->findChild<QLineEdit*>("209")->setText(";");  // ColDelim
    EXPECT_TRUE(f.frame->Apply());
    // An edit made through the frame is logged by the property's own name, while the direct put
    // below, which bypasses the frame, leaves only the list's general notice.
    EXPECT_EQ(f.container.Site().log, (std::vector<std::string>{"changed ColDelim (4)"}));
    // A program's put: the list says only that some properties changed.
    f.container.Site().ClearLog();
    com::PutProperty(*f.container.Placed(), com::IdOfNameOrThrow(*f.container.Placed(), "ColWidths"), "100;50");
    EXPECT_EQ(f.container.Site().log, (std::vector<std::string>{"changed some properties"}));
  }
  {
    Framed f("BRDIALOG.BRFileDialogCtrl.1");
    EXPECT_TRUE(f.frame->Apply());
    EXPECT_TRUE(f.container.Site().log.empty());
    f.Page("General")->findChild<QLineEdit*>("220")->setText("xls");
    EXPECT_TRUE(f.frame->Apply());
    EXPECT_EQ(f.container.Site().log, (std::vector<std::string>{"changed DefaultExt (3)"}));
  }
}

// The placed file dialog's window as the program's dialog service builds it, looked at
// instead of run.
using control_test::InspectingService;

// The file dialog opened from the container is wide, and its Size, Type and Date columns
// take the width of what they show while the name takes the rest.
TEST(TestContainer, FileDialogShowsItsColumnsWhole) {
  // Declared before the guard that takes its address, so the guard is gone before the service is
  // destroyed.
  InspectingService service;
  const tw::test_support::ScopedDialogsAndFolder restore(&service);
  // The checks sit in a callback, which would pass unnoticed if it were never called; the count
  // compared at the end proves that it ran for both actions.
  int inspected = 0;
  service.inspect = [&inspected](QFileDialog& dialog) {
    ++inspected;
    EXPECT_GE(dialog.width(), kFileDialogWidth);
    // The detail view inside Qt's own file dialog goes by this object name.
    auto* list = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(list, nullptr);
    QHeaderView* header = list->header();
    ASSERT_EQ(header->count(), 4);
    // Column 0 is the name. It stretches over the width left by the other three, so the last
    // column must not be set to stretch as well.
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Stretch);
    for (int column : {1, 2, 3}) EXPECT_EQ(header->sectionResizeMode(column), QHeaderView::ResizeToContents) << column;
    EXPECT_FALSE(header->stretchLastSection());
  };
  {
    Container container;
    container.SetUserMode(true);
    std::string message;
    ASSERT_TRUE(container.Place("BRDIALOG.BRFileDialogCtrl.1", &message)) << message;
    // Actions 1 and 2 each bring up a file dialog, so the inspector must run twice.
    for (int16_t action : {int16_t{1}, int16_t{2}}) {
      try {
        com::PutProperty(*container.Placed(), com::IdOfNameOrThrow(*container.Placed(), "Action"), action);
      } catch (const com::AutomationError& e) {
        // The service answers each request as cancelled. The control may report that as an
        // automation error; if it does, the error must carry this text, and the loop goes on to
        // the next action.
        EXPECT_EQ(e.Description(), "Cancel was selected");
      }
    }
  }
  EXPECT_EQ(inspected, 2);
}

}  // namespace
}  // namespace tw::testcontainer
