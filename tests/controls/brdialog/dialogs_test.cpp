// The colour, font, print and find controls and the property pages, in-process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPrintDialog>
#include <sys/stat.h>
#include <QScreen>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "controls/brdialog/library/color_dialog_ctrl.h"
#include "controls/brdialog/library/find_dialog_ctrl.h"
#include "controls/brdialog/library/font_dialog_ctrl.h"
#include "controls/brdialog/library/module.h"
#include "controls/brdialog/library/pages.h"
#include "controls/brdialog/library/print_dialog_ctrl.h"
#include "controls/brdialog/library/file_dialog_ctrl.h"
#include "controls/com/ids.h"
#include "platform/basic/scripted_dialogs.h"
#include "tests/controls/control_test_support.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw::brdialog {
namespace {

namespace stdfs = std::filesystem;
using com::GetProperty;
using com::PutProperty;

template <class T>
com::ComPtr<T> Make() {
  return com::ComPtr<T>::Adopt(new T(BRDialogModule()));
}

using control_test::ErrorOf;

class Site : public com::Site {
 public:
  bool userMode = true;
  std::vector<int> events;
  std::vector<std::vector<std::string>> eventArgs;
  std::function<void(int, std::vector<Variant>&)> handler;
  bool UserMode() const override { return userMode; }
  void OnChanged(com::DispId) override {}
  void OnEvent(int number, std::vector<Variant>& args) override {
    events.push_back(number);
    std::vector<std::string> texts;
    for (const Variant& a : args) texts.push_back(a.Deref().type() == Variant::Type::Text ? a.ToText() : std::to_string(a.ToLong()));
    eventArgs.push_back(texts);
    if (handler) handler(number, args);
  }
};

// A configuration folder (win.ini) of each test's own.
class Dialogs : public control_test::ConfigFolderTest {
 protected:
  Dialogs() : ConfigFolderTest("tw_dialogs") {}
  void WriteWinIni(const std::string& text) { WriteConfigFile("win.ini", text); }
  std::string ReadWinIni() { return ReadConfigFile("win.ini"); }
};

// ---- Colour -------------------------------------------------------------------------------

TEST_F(Dialogs, ColorDialogFlagsCustomColoursAndInitialColour) {
  ScriptedDialogs script;
  script.ExpectControlDialog("Color", "Color", {{"Color", "255"}, {"Custom3", "65280"}});
  script.ExpectControlDialogCancel("Color", "Color");
  auto c = Make<CBRColorDialogCtrl>();
  PutProperty(*c, 3, int32_t{0x13});
  EXPECT_EQ(GetProperty(*c, 7).ToLong(), 532 * 15);  // full width while 0x2 is set
  PutProperty(*c, 5, int32_t(0x80000005u));
  PutProperty(*c, 9, int32_t{0x123456}, {Variant(int16_t{0})});
  PutProperty(*c, 8, int16_t{0});  // any value shows the dialog
  EXPECT_EQ(GetProperty(*c, 3).ToLong(), 0x3);
  EXPECT_EQ(GetProperty(*c, 4).ToLong(), 255);
  EXPECT_EQ(GetProperty(*c, 9, {Variant(int16_t{3})}).ToLong(), 65280);
  const auto& shown = script.Shown()[0].controlRequest.values;
  EXPECT_EQ(shown.at("Color"), std::to_string(TranslateColor(0x80000005u)));  // the system colour 5
  EXPECT_EQ(shown.at("Flags"), std::to_string(0x13));
  EXPECT_EQ(shown.at("Custom0"), std::to_string(0x123456));
  // Cancel: 32755, the colour as it was.
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, 0, int16_t{1}); }), 32755);
  EXPECT_EQ(GetProperty(*c, 4).ToLong(), 255);
  PutProperty(*c, 3, int32_t{0});
  EXPECT_EQ(GetProperty(*c, 7).ToLong(), 264 * 15);
}

TEST_F(Dialogs, ColorDialogCustomColourIndexesAndPersistence) {
  auto c = Make<CBRColorDialogCtrl>();
  for (int16_t bad : {int16_t{16}, int16_t{-1}}) {
    EXPECT_EQ(ErrorOf([&] { GetProperty(*c, 9, {Variant(bad)}); }), 381);
    EXPECT_EQ(ErrorOf([&] { PutProperty(*c, 9, int32_t{0xFF}, {Variant(bad)}); }), 0);
  }
  PutProperty(*c, 9, int32_t{0xFF}, {Variant(int16_t{0})});
  EXPECT_EQ(GetProperty(*c, 9, {Variant(int16_t{0})}).ToLong(), 0xFF);
  com::PropertyBag bag;
  ASSERT_EQ(c->Exchange(bag, false), com::kOk);
  EXPECT_EQ(GetProperty(*c, 9, {Variant(int16_t{0})}).ToLong(), 0xFFFFFF);
  EXPECT_FALSE(bag.Has("CustomColor"));
}

// ---- Font ---------------------------------------------------------------------------------

TEST(FontUnits, HeightAndPointSizeAt96Dpi) {
  struct Case {
    float size;
    long height;
    int points;
  };
  for (const Case& c : {Case{12, -16, 120}, Case{10, -13, 100}, Case{8.25f, -11, 82}})
    EXPECT_EQ(std::make_pair(FontHeightFor(c.size, 96), PointSizeFor(c.size)), std::make_pair(c.height, c.points))
        << c.size;
}

TEST_F(Dialogs, FontDialogResultsFlagsAndLimits) {
  ScriptedDialogs script;
  script.ExpectControlDialog("Font", "Font",
                             {{"PointSize", "105"}, {"Weight", "700"}, {"FaceName", std::string(60, 'F')}, {"Italic", "1"}});
  script.ExpectControlDialog("Font", "Font", {{"Weight", "600"}});
  script.ExpectControlDialog("Font", "Font", {{"Weight", "800"}});
  auto c = Make<CBRFontDialogCtrl>();
  Site site;
  c->SetSite(&site);
  PutProperty(*c, 12, 12.0f);
  PutProperty(*c, 3, int32_t{-1});
  PutProperty(*c, 4, int16_t{72});
  PutProperty(*c, 6, int16_t{99});
  EXPECT_EQ(GetProperty(*c, 3).ToLong(), 524039);
  const auto& v = script.Shown()[0].controlRequest.values;
  EXPECT_EQ(v.at("Flags"), std::to_string(0x7FF4F));
  EXPECT_EQ(v.at("Height"), "-16");
  EXPECT_EQ(v.at("PointSize"), "120");
  EXPECT_EQ(GetProperty(*c, 12).ToSingle(), 10.5f);
  EXPECT_TRUE(GetProperty(*c, 10).ToBool());
  EXPECT_TRUE(GetProperty(*c, 11).ToBool());
  EXPECT_EQ(GetProperty(*c, 9).ToText(), std::string(60, 'F'));  // a long face name passes whole
  PutProperty(*c, 6, int16_t{0});
  EXPECT_FALSE(GetProperty(*c, 10).ToBool());
  PutProperty(*c, 6, int16_t{1});
  EXPECT_FALSE(GetProperty(*c, 10).ToBool());

  // CF_LIMITSIZE with Min above Max.
  PutProperty(*c, 3, int32_t{0x2000});
  PutProperty(*c, 5, int16_t{12});
  PutProperty(*c, 4, int16_t{8});
  std::string text;
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, 6, int16_t{1}); }, &text), 24573);
  EXPECT_EQ(text, "Maximum font size less than minimum size");

  // Design mode: the font properties cannot be read, but can be written.
  site.userMode = false;
  EXPECT_EQ(ErrorOf([&] { GetProperty(*c, 12); }), 394);
  PutProperty(*c, 12, 9.0f);
  site.userMode = true;
  EXPECT_EQ(GetProperty(*c, 12).ToSingle(), 9.0f);
  c->SetSite(nullptr);
}

// The stock font (DISPID -512) is the object behind FontName ... FontUnderline: a change
// through either shows in the other, notifies Font and marks the control modified; a put of
// another font object takes its attributes; the font persists with the control.
TEST_F(Dialogs, StockFontObjectBehindTheFontProperties) {
  auto c = Make<CBRFontDialogCtrl>();
  struct NoticeSite : Site {
    std::vector<com::DispId> changed;
    void OnChanged(com::DispId id) override { changed.push_back(id); }
  } site;
  c->SetSite(&site);
  com::Dispatch* font = GetProperty(*c, com::kDispIdFont).ToObject();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetProperty(*font, com::IdOfNameOrThrow(*font, "Name")).ToText(), "MS Sans Serif");
  EXPECT_EQ(GetProperty(*font, com::IdOfNameOrThrow(*font, "Size")).ToSingle(), 8.25f);
  EXPECT_FALSE(c->Modified());

  PutProperty(*c, 9, "Liberation Sans");
  PutProperty(*c, 12, 12.0f);
  EXPECT_EQ(GetProperty(*font, com::IdOfNameOrThrow(*font, "name")).ToText(), "Liberation Sans");
  EXPECT_EQ(GetProperty(*font, com::IdOfNameOrThrow(*font, "Size")).ToSingle(), 12.0f);
  PutProperty(*font, com::IdOfNameOrThrow(*font, "Bold"), true);
  PutProperty(*font, com::IdOfNameOrThrow(*font, "Underline"), true);
  EXPECT_TRUE(GetProperty(*c, 10).ToBool());
  EXPECT_TRUE(GetProperty(*c, 14).ToBool());
  EXPECT_EQ(site.changed, (std::vector<com::DispId>{com::kDispIdFont, com::kDispIdFont, com::kDispIdFont,
                                                    com::kDispIdFont}));
  EXPECT_TRUE(c->Modified());
  // The same value again is no change.
  PutProperty(*c, 10, true);
  EXPECT_EQ(site.changed.size(), 4u);
  // Sizes that are no size are refused and change nothing.
  for (float bad : {0.0f, -3.0f, 1e9f})
    EXPECT_EQ(ErrorOf([&] { PutProperty(*c, 12, bad); }), 380) << bad;
  EXPECT_EQ(GetProperty(*c, 12).ToSingle(), 12.0f);

  // Another control's font put as this one's: its attributes are taken.
  auto other = Make<CBRFontDialogCtrl>();
  PutProperty(*other, 9, "Courier");
  PutProperty(*other, 11, true);
  PutProperty(*c, com::kDispIdFont, GetProperty(*other, com::kDispIdFont));
  EXPECT_EQ(GetProperty(*c, 9).ToText(), "Courier");
  EXPECT_TRUE(GetProperty(*c, 11).ToBool());
  EXPECT_EQ(GetProperty(*c, 12).ToSingle(), 8.25f);
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, com::kDispIdFont, "Arial"); }), 13);

  // Persistence: the font travels with the control.
  com::PropertyBag bag;
  ASSERT_EQ(c->Exchange(bag, false), com::kOk);
  auto loaded = Make<CBRFontDialogCtrl>();
  ASSERT_EQ(loaded->Exchange(bag, true), com::kOk);
  EXPECT_EQ(loaded->Font(), c->Font());
  c->SetSite(nullptr);
}

TEST_F(Dialogs, NewFontDialogDefaults) {
  auto c = Make<CBRFontDialogCtrl>();
  EXPECT_EQ(GetProperty(*c, 1).ToShort(), -1);
  EXPECT_EQ(GetProperty(*c, 2).ToShort(), -1);
  EXPECT_EQ(GetProperty(*c, 3).ToLong(), 0);
  EXPECT_EQ(GetProperty(*c, 4).ToShort(), 1);
  EXPECT_EQ(GetProperty(*c, 5).ToShort(), 1);
}

// ---- Property pages -----------------------------------------------------------------------

struct FlagsCase {
  com::Guid page;
  int32_t before;
  std::vector<int> ticked;
  int32_t after;
};

template <class Ctrl>
void CheckFlagsPage(const FlagsCase& c) {
  auto control = Make<Ctrl>();
  PutProperty(*control, com::IdOfNameOrThrow(*control, "Flags"), c.before);
  TablePage page(BRDialogModule(), *FindPage(c.page));
  page.SetObjects({control.get()});
  page.Load();
  std::vector<int> ticked;
  for (const PageField& f : page.Spec().fields)
    if (f.kind == PageField::Kind::FlagBox && page.Value(f.id) == "1") ticked.push_back(f.id);
  std::sort(ticked.begin(), ticked.end());
  EXPECT_EQ(ticked, c.ticked) << std::hex << c.before;
  std::string message;
  ASSERT_TRUE(page.Apply(&message)) << message;
  EXPECT_EQ(GetProperty(*control, com::IdOfNameOrThrow(*control, "Flags")).ToLong(), c.after) << std::hex << c.before;
}

TEST(PropertyPages, FlagsPagesLoadAndSave) {
  CheckFlagsPage<CBRFileDialogCtrl>({com::kClsidFileDialogFlagsPropPage, 0x1006, {208, 210, 216}, 0x1006});
  CheckFlagsPage<CBRFileDialogCtrl>({com::kClsidFileDialogFlagsPropPage, 0x80002, {216}, 0x2});
  CheckFlagsPage<CBRColorDialogCtrl>({com::kClsidColorDialogPropPage, 0x4, {}, 0});
  CheckFlagsPage<CBRColorDialogCtrl>({com::kClsidColorDialogPropPage, 0x8, {204}, 0x8});
  CheckFlagsPage<CBRFontDialogCtrl>({com::kClsidFontDialogFlagsPropPage, 0x1, {230, 240}, 0x3});
  CheckFlagsPage<CBRFontDialogCtrl>({com::kClsidFontDialogFlagsPropPage, 0x20002, {230, 238, 239}, 0x20003});
  CheckFlagsPage<CBRFontDialogCtrl>({com::kClsidFontDialogFlagsPropPage, 0x48, {}, 0});
  CheckFlagsPage<CBRPrintDialogCtrl>({com::kClsidPrintDialogFlagsPropPage, 0x1C0FFF,
                                      {204, 253, 254, 255, 256, 257, 258, 259, 261, 262, 263, 264, 265, 266},
                                      0x1C0BFF});
  CheckFlagsPage<CBRPrintDialogCtrl>({com::kClsidPrintDialogFlagsPropPage, 1024, {}, 0});
  CheckFlagsPage<CBRFindDialogCtrl>({com::kClsidFindDialogPropPage, 0x40, {}, 0});
  CheckFlagsPage<CBRFindDialogCtrl>({com::kClsidFindDialogPropPage, 0x4, {277}, 0x4});
}

// A page's edits show the control's text and give it back in the program's one conversion
// (program text is CP1252): accented text round-trips unchanged; a text with characters
// CP1252 cannot hold is refused naming the field, and nothing is written.
TEST(PropertyPages, TextsRoundTripThroughTheEditsAndWhatCp1252CannotHoldIsRefused) {
  auto file = Make<CBRFileDialogCtrl>();
  TablePage general(BRDialogModule(), *FindPage(com::kClsidFileDialogPropPage));
  general.SetObjects({file.get()});
  general.Load();
  QWidget parent;
  general.Widget(&parent);
  auto edit = [&](const char* property) {
    for (const PageField& f : general.Spec().fields)
      if (f.property == property) return parent.findChild<QLineEdit*>(QString::number(f.id));
    return static_cast<QLineEdit*>(nullptr);
  };
  struct Case {
    const char* property;
    QString typed;
    std::string kept;  // CP1252; empty: refused
  };
  const Case cases[] = {
      {"FileName", QString::fromUtf8("\xC3\x9C" "bersicht caf\xC3\xA9.txt"), "\xDC" "bersicht caf\xE9.txt"},
      {"DlgTitle", QString::fromUtf8("Caf\xC3\xA9 \xC3\xBC \xE2\x82\xAC"), "Caf\xE9 \xFC \x80"},
      {"InitialDir", QString::fromUtf8("/home/\xC3\xB8le"), "/home/\xF8le"},
      {"FileName", QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC.txt"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    const com::DispId id = com::IdOfNameOrThrow(*file, c.property);
    PutProperty(*file, id, Variant(std::string("before")));
    general.Load();
    QLineEdit* field = edit(c.property);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("before"));
    field->setText(c.typed);
    std::string message;
    EXPECT_EQ(general.Apply(&message), !c.kept.empty()) << message;
    if (c.kept.empty()) {
      // The refusal names the field it refuses.
      EXPECT_EQ(message, "FileName: Please enter only characters of the Western European character set (Windows-1252).");
      EXPECT_EQ(general.FailedField(), field->objectName().toInt());
      EXPECT_EQ(GetProperty(*file, id).ToText(), "before");
      continue;
    }
    EXPECT_EQ(GetProperty(*file, id).ToText(), c.kept);
    general.Load();
    EXPECT_EQ(field->text(), c.typed);  // shown as typed, not as UTF-8 bytes read as Latin-1
  }
}

TEST(PropertyPages, ValidationRefusesAndWritesNothing) {
  auto file = Make<CBRFileDialogCtrl>();
  TablePage general(BRDialogModule(), *FindPage(com::kClsidFileDialogPropPage));
  general.SetObjects({file.get()});
  general.Load();
  EXPECT_EQ(general.Value(223), "256");
  EXPECT_EQ(general.Value(224), "*.*");
  struct Case {
    int field;
    std::string value;
    std::string message;
  };
  for (const Case& c : {Case{220, "xlsx", "Default Ext: Please enter no more than 3 characters."},
                        Case{223, "abc", "Max File Size: Please enter an integer."},
                        Case{205, "", "Dialog Left: Please enter an integer."}}) {
    general.Load();
    general.SetValue(221, "New title");
    general.SetValue(c.field, c.value);
    std::string message;
    EXPECT_FALSE(general.Apply(&message));
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(general.FailedField(), c.field);
    EXPECT_EQ(GetProperty(*file, 4).ToText(), "");  // nothing written
  }
  general.Load();
  general.SetValue(223, "100");  // stored as typed; raised only when a dialog runs
  general.SetValue(220, "xls");
  std::string message;
  ASSERT_TRUE(general.Apply(&message)) << message;
  EXPECT_EQ(GetProperty(*file, 11).ToShort(), 100);
  EXPECT_EQ(GetProperty(*file, 3).ToText(), "xls");

  // The font General page's own fields change nothing on the control.
  auto font = Make<CBRFontDialogCtrl>();
  TablePage fontPage(BRDialogModule(), *FindPage(com::kClsidFontDialogPropPage));
  fontPage.SetObjects({font.get()});
  fontPage.Load();
  fontPage.SetValue(205, "720");
  fontPage.SetValue(248, "Courier");
  fontPage.SetValue(244, "1");
  ASSERT_TRUE(fontPage.Apply(&message)) << message;
  EXPECT_EQ(GetProperty(*font, 1).ToShort(), 720);
  EXPECT_EQ(GetProperty(*font, 9).ToText(), "MS Sans Serif");
  EXPECT_FALSE(GetProperty(*font, 10).ToBool());
  fontPage.SetValue(249, "big");
  EXPECT_FALSE(fontPage.Apply(&message));
  EXPECT_EQ(message, "Font Size: Please enter a number.");

  // Print General: Copies 0 and Printer Default.
  auto print = Make<CBRPrintDialogCtrl>();
  TablePage printPage(BRDialogModule(), *FindPage(com::kClsidPrintDialogPropPage));
  printPage.SetObjects({print.get()});
  printPage.Load();
  printPage.SetValue(268, "0");
  printPage.SetValue(267, "1");
  ASSERT_TRUE(printPage.Apply(&message)) << message;
  EXPECT_EQ(GetProperty(*print, 1).ToShort(), 0);
  EXPECT_TRUE(GetProperty(*print, 8).ToBool());
}

// ---- Print --------------------------------------------------------------------------------

TEST(PrintRecords, DevNamesOffsetsAndFieldBits) {
  const std::string r = BuildDevNames({"P", "Drv12345", "LPT1:"});
  ASSERT_EQ(r.size(), 25u);
  auto at = [&r](size_t i) { return static_cast<unsigned char>(r[i]) | (static_cast<unsigned char>(r[i + 1]) << 8); };
  EXPECT_EQ(at(2), 8);   // device
  EXPECT_EQ(at(0), 10);  // driver
  EXPECT_EQ(at(4), 19);  // output
  PrinterNames n;
  ASSERT_TRUE(ReadDevNames(r, &n));
  EXPECT_EQ(n.driver, "Drv12345");
  auto c = Make<CBRPrintDialogCtrl>();
  PutProperty(*c, 4, int32_t{0xFFFF});
  EXPECT_EQ(static_cast<CBRPrintDialogCtrl*>(c.get())->CurrentDevMode().fields, 0x5E1Fu);
}

const char* kWinIni =
    "[windows]\r\ndevice=Office,winspool,Ne00:\r\n\r\n[devices]\r\nOffice=winspool,Ne00:\r\nP=Drv12345,LPT1:\r\n";

TEST_F(Dialogs, PrintSetsTheDefaultPrinterOnlyForAKnownPrinter) {
  WriteWinIni(kWinIni);
  auto c = Make<CBRPrintDialogCtrl>();
  PutProperty(*c, 12, "P");
  PutProperty(*c, 23, "Drv12345");
  PutProperty(*c, 22, "LPT1:");
  PutProperty(*c, 24, int16_t{2});
  EXPECT_NE(ReadWinIni().find("device=P,Drv12345,LPT1:"), std::string::npos) << ReadWinIni();

  // An unknown printer: 32766 and win.ini as it was.
  const std::string before = ReadWinIni();
  PutProperty(*c, 12, "Nowhere");
  std::string text;
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, 24, int16_t{2}); }, &text), 32766);
  EXPECT_EQ(text, "Unsupported Common Dialog function");
  EXPECT_EQ(ReadWinIni(), before);
}

TEST_F(Dialogs, PrintListsPrintersWithoutLimit) {
  auto c = Make<CBRPrintDialogCtrl>();
  WriteWinIni("[devices]\r\nA=x\r\nB=y\r\n");
  PutProperty(*c, 24, int16_t{3});
  EXPECT_EQ(GetProperty(*c, 10).ToText(), "A=x|B=y||");
  WriteWinIni("[windows]\r\ndevice=,,,\r\n");
  PutProperty(*c, 24, int16_t{3});
  EXPECT_EQ(GetProperty(*c, 10).ToText(), "|");
  std::string many = "[devices]\r\n", expected;
  for (int i = 0; i < 300; ++i) {
    many += "Printer number " + std::to_string(i) + "=" + std::string(100, 'v') + "\r\n";
    expected += "Printer number " + std::to_string(i) + "=" + std::string(100, 'v') + "|";
  }
  WriteWinIni(many);
  PutProperty(*c, 24, int16_t{3});
  EXPECT_EQ(GetProperty(*c, 10).ToText(), expected + "|");
  for (int16_t bad : {int16_t{0}, int16_t{4}}) EXPECT_EQ(ErrorOf([&] { PutProperty(*c, 24, bad); }), 380);
  WriteWinIni("[devices]\r\nthis line is damaged\r\n");
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, 24, int16_t{3}); }), 28669);
}

TEST_F(Dialogs, PrintDialogDefaultsFlagsAndResults) {
  WriteWinIni(kWinIni);
  ScriptedDialogs script;
  script.ExpectControlDialog("Print", "Print", {{"Printer", "P"}, {"Copies", "3"}, {"Fields", "0"}});
  script.ExpectControlDialog("Print", "Print", {{"Printer", "Office"}});
  auto c = Make<CBRPrintDialogCtrl>();
  PutProperty(*c, 13, int16_t{2});  // Orientation, reset by a device mode without its bit
  // 1024 alone: no dialog, the default printer's names, page and copy properties kept.
  PutProperty(*c, 4, int32_t{1024});
  PutProperty(*c, 1, int16_t{4});
  PutProperty(*c, 5, int16_t{2});
  PutProperty(*c, 24, int16_t{1});
  EXPECT_EQ(GetProperty(*c, 12).ToText(), "Office");
  EXPECT_EQ(GetProperty(*c, 23).ToText(), "winspool");
  EXPECT_EQ(GetProperty(*c, 22).ToText(), "Ne00:");
  EXPECT_EQ(GetProperty(*c, 1).ToShort(), 4);
  EXPECT_EQ(GetProperty(*c, 5).ToShort(), 2);
  EXPECT_EQ(GetProperty(*c, 4).ToLong(), 1024);
  EXPECT_EQ(GetProperty(*c, 27).ToShort(), 0);
  // Every bit: stored masked, and the return-default bit fails with a default printer.
  PutProperty(*c, 4, int32_t(0xFFFFFFFFu));
  std::string text;
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, 24, int16_t{1}); }, &text), 28668);
  EXPECT_EQ(text, "Error using PD_RETURNDEFAULT flag");
  EXPECT_EQ(GetProperty(*c, 4).ToLong(), 0x1C0FFF);
  EXPECT_TRUE(script.Shown().empty());
  // The dialog: results, names from the profile, a printer object only when asked for.
  PutProperty(*c, 4, int32_t{0x100});
  PutProperty(*c, 24, int16_t{1});
  EXPECT_EQ(GetProperty(*c, 1).ToShort(), 3);
  EXPECT_EQ(GetProperty(*c, 12).ToText(), "P");
  EXPECT_EQ(GetProperty(*c, 23).ToText(), "Drv12345");
  EXPECT_EQ(GetProperty(*c, 22).ToText(), "LPT1:");
  EXPECT_EQ(GetProperty(*c, 13).ToShort(), 0);
  EXPECT_NE(GetProperty(*c, 27).ToShort(), 0);
  EXPECT_EQ(script.Shown()[0].controlRequest.values.at("Flags"), std::to_string(0x3100));
  PutProperty(*c, 4, int32_t{0});
  PutProperty(*c, 24, int16_t{1});
  EXPECT_EQ(GetProperty(*c, 27).ToShort(), 0);
  EXPECT_EQ(GetProperty(*c, 4).ToLong() & 0x3000, 0);
}

// With no printer installed and none in win.ini the dialog still runs: PDF output counts as
// a device, and the chosen file comes back as the output port of the device "PDF".
TEST_F(Dialogs, PrintDialogWithoutPrintersOffersPdfOutput) {
  WriteWinIni("[windows]\r\ndevice=,,,\r\n");
  ScriptedDialogs script;
  script.ExpectControlDialog("Print", "Print", {{"Printer", "PDF"}, {"OutputFile", "/home/user/Report \xE9t\xE9.pdf"}});
  auto c = Make<CBRPrintDialogCtrl>();
  PutProperty(*c, 24, int16_t{1});
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].controlRequest.values.at("Printer"), "");
  EXPECT_EQ(GetProperty(*c, 12).ToText(), "PDF");
  EXPECT_EQ(GetProperty(*c, 22).ToText(), "/home/user/Report \xE9t\xE9.pdf");
}

// Runs a control's real dialog, and acts in it as a user once it shows (Act, given the modal
// dialog); every message box is answered with `answer` and noted.
class RealControlDialogs : public DialogService {
 public:
  int answer = vbOK;
  std::vector<std::string> boxes;

 protected:
  virtual void Act(QWidget* dialog) = 0;
  int DoMsgBox(const String& prompt, int, const String&) override {
    boxes.push_back(prompt);
    return answer;
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Cancelled(); }
  ControlDialogResult DoControlDialog(const ControlDialogRequest& request) override {
    ControlDialogResult result;
    result.answer = request.values;
    QTimer::singleShot(0, [this] {
      if (QWidget* w = QApplication::activeModalWidget()) Act(w);
    });
    result.ok = request.show(result.answer);
    return result;
  }
};

// The real print and print setup dialogs get a Help button with PD_SHOWHELP (0x800), and it
// raises the Help event; without the bit there is none.
class HelpPressingService : public RealControlDialogs {
 public:
  int helpButtons = 0;

 protected:
  void Act(QWidget* w) override {
    if (auto* box = w->findChild<QDialogButtonBox*>())
      if (QPushButton* help = box->button(QDialogButtonBox::Help)) {
        ++helpButtons;
        help->click();
      }
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  }
};

TEST_F(Dialogs, PrintDialogsShowHelpWithTheirFlag) {
  WriteWinIni(kWinIni);
  HelpPressingService service;
  const tw::test_support::ScopedDialogsAndFolder restore(&service);
  auto c = Make<CBRPrintDialogCtrl>();
  Site site;
  c->SetSite(&site);
  for (int32_t flags : {0x800, 0x840, 0x0, 0x40}) {
    PutProperty(*c, 4, flags);
    EXPECT_EQ(ErrorOf([&] { PutProperty(*c, 24, int16_t{1}); }), 32755) << flags;
  }
  EXPECT_EQ(service.helpButtons, 2);
  EXPECT_EQ(site.events, (std::vector<int>{1, 1}));
  c->SetSite(nullptr);
}

// The user at the control's real print dialog: takes "Print to File (PDF)", types `typed`
// and presses OK; a dialog still open after that (the name refused, or the earlier file kept)
// is cancelled.
class PrintToFileUser : public RealControlDialogs {
 public:
  QString typed;
  bool stayedOpen = false;

 protected:
  void Act(QWidget* w) override {
    auto* dialog = qobject_cast<QPrintDialog*>(w);
    if (dialog == nullptr) return;
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (printers == nullptr || field == nullptr || buttons == nullptr) {
      ADD_FAILURE() << "the print dialog has not the form the program drives";
      dialog->reject();
      return;
    }
    printers->setCurrentIndex(printers->count() - 1);  // Print to File (PDF)
    field->setText(typed);
    buttons->button(QDialogButtonBox::Ok)->click();
    stayedOpen = dialog->isVisible();
    if (stayedOpen) dialog->reject();
  }
};

// The control's print dialog takes a print to a file by the program's one road: the name as
// typed, judged before the dialog closes, never opened by Qt's own look at it. A pipe at the
// name is refused (never waited on), a dangling link is refused and nothing is made where it
// points, an earlier file at the name in any letter case is asked about once, by the program,
// naming it as it lies on disk (No keeps the dialog open, Yes reports that file); a new name is
// reported as typed. The control writes no file itself.
TEST_F(Dialogs, PrintToAFileIsJudgedByTheProgramsRoadBeforeTheDialogCloses) {
  WriteWinIni(kWinIni);
  struct Case {
    const char* what;
    const char* typed;  // in the folder
    std::function<void(const stdfs::path& folder, const stdfs::path& elsewhere)> make;
    int answer;
    const char* box;       // in the one box shown ("" for none)
    const char* reported;  // the file OutputPort reports ("" when the dialog was cancelled)
  };
  const Case cases[] = {
      {"a pipe at the name", "Report.pdf",
       [](const stdfs::path& folder, const stdfs::path&) { ASSERT_EQ(::mkfifo((folder / "Report.pdf").c_str(), 0600), 0); },
       vbNo, "is not a regular file", ""},
      {"a dangling link at the name", "Report.pdf",
       [](const stdfs::path& folder, const stdfs::path& elsewhere) {
         stdfs::create_symlink(elsewhere / "made.pdf", folder / "Report.pdf");
       },
       vbNo, "Report.pdf is a link", ""},
      {"an earlier file in another letter case, kept", "REPORT.PDF",
       [](const stdfs::path& folder, const stdfs::path&) { std::ofstream(folder / "Report.pdf") << "EARLIER"; }, vbNo,
       "already holds Report.pdf from an earlier print", ""},
      {"an earlier file in another letter case, replaced", "REPORT.PDF",
       [](const stdfs::path& folder, const stdfs::path&) { std::ofstream(folder / "Report.pdf") << "EARLIER"; }, vbYes,
       "already holds Report.pdf from an earlier print", "Report.pdf"},
      {"a new file", "New.pdf", [](const stdfs::path&, const stdfs::path&) {}, vbNo, "", "New.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const stdfs::path folder = dir_ / "pdfs";
    const stdfs::path elsewhere = dir_ / "elsewhere";
    stdfs::remove_all(folder);
    stdfs::remove_all(elsewhere);
    stdfs::create_directories(folder);
    stdfs::create_directories(elsewhere);
    c.make(folder, elsewhere);
    std::vector<std::string> before;
    for (const auto& e : stdfs::directory_iterator(folder)) before.push_back(e.path().filename().string());
    PrintToFileUser user;
    user.typed = QString::fromStdString((folder / c.typed).string());
    user.answer = c.answer;
    const tw::test_support::ScopedDialogsAndFolder restore(&user);
    auto control = Make<CBRPrintDialogCtrl>();
    const int error = ErrorOf([&] { PutProperty(*control, 24, int16_t{1}); });
    if (*c.box == '\0') {
      EXPECT_EQ(user.boxes, std::vector<std::string>{});
    } else {
      ASSERT_EQ(user.boxes.size(), 1u);
      EXPECT_NE(user.boxes[0].find(c.box), std::string::npos) << user.boxes[0];
    }
    if (*c.reported == '\0') {
      EXPECT_TRUE(user.stayedOpen);
      EXPECT_EQ(error, 32755);  // cancelled after the refusal
    } else {
      EXPECT_EQ(error, 0);
      EXPECT_EQ(GetProperty(*control, 12).ToText(), "PDF");
      EXPECT_EQ(GetProperty(*control, 22).ToText(), (folder / c.reported).string());
    }
    std::vector<std::string> after;
    for (const auto& e : stdfs::directory_iterator(folder)) after.push_back(e.path().filename().string());
    EXPECT_EQ(after, before);  // nothing made, nothing replaced: the control writes no file
    EXPECT_TRUE(stdfs::is_empty(elsewhere));
  }
}

// ---- Find ---------------------------------------------------------------------------------

QPushButton* Button(QDialog* d, const char* name) { return d->findChild<QPushButton*>(name); }

TEST_F(Dialogs, FindDialogEventsAndStates) {
  ScriptedDialogs script;
  script.ExpectControlDialog("Find", "Find", {});
  script.ExpectControlDialog("Replace", "Replace", {});
  auto c = Make<CBRFindDialogCtrl>();
  auto* find = static_cast<CBRFindDialogCtrl*>(c.get());
  Site site;
  site.handler = [](int number, std::vector<Variant>& args) {
    if (number == 2) args[0].Deref() = Variant("changed by the handler");
  };
  c->SetSite(&site);
  PutProperty(*c, 2, std::string(200, 'w'));
  PutProperty(*c, 1, int32_t{0x5});  // down, match case
  PutProperty(*c, 6, int16_t{1});
  ASSERT_EQ(find->ActiveDialog(), 1);
  QDialog* box = find->OpenDialog();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->findChild<QLineEdit*>("findWhat")->text().size(), 127);
  std::string text;
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, 6, int16_t{2}); }, &text), 32764);
  EXPECT_EQ(text, "Dialog is already active");
  for (int16_t ignored : {int16_t{0}, int16_t{3}}) EXPECT_EQ(ErrorOf([&] { PutProperty(*c, 6, ignored); }), 0);

  Button(box, "findNext")->click();
  ASSERT_EQ(site.events, (std::vector<int>{2}));
  EXPECT_EQ(site.eventArgs[0][1], "13");
  EXPECT_EQ(GetProperty(*c, 2).ToText(), std::string(200, 'w'));  // the handler's change is discarded

  // DialogLeft -1 while open centres on a client width of 423.
  const QRect desk = box->screen()->geometry();
  PutProperty(*c, 4, int16_t{-1});
  EXPECT_EQ(box->pos().x(), (desk.right() + 1 - 423) / 2);

  box->close();
  EXPECT_EQ(site.events.back(), 1);
  EXPECT_EQ(find->ActiveDialog(), 0);
  QApplication::processEvents();

  PutProperty(*c, 3, "with");
  PutProperty(*c, 2, "what");
  PutProperty(*c, 6, int16_t{2});
  ASSERT_EQ(find->ActiveDialog(), 2);
  box = find->OpenDialog();
  Button(box, "replaceAll")->click();
  ASSERT_EQ(site.events.back(), 4);
  EXPECT_EQ(site.eventArgs.back()[0], "what");
  EXPECT_EQ(site.eventArgs.back()[1], "with");
  EXPECT_EQ(std::stoi(site.eventArgs.back()[2]) & 0x20, 0x20);
  PutProperty(*c, 4, int16_t{-1});
  EXPECT_EQ(box->pos().x(), (desk.right() + 1 - 413) / 2);
  box->close();
  QApplication::processEvents();
  c->SetSite(nullptr);
}

TEST_F(Dialogs, FindDialogThatFailsToOpenLeavesNothingActive) {
  ScriptedDialogs script;
  script.ExpectControlDialogCancel("Find", "Find");
  script.ExpectControlDialog("Find", "Find", {});
  auto c = Make<CBRFindDialogCtrl>();
  auto* find = static_cast<CBRFindDialogCtrl*>(c.get());
  std::string text;
  EXPECT_EQ(ErrorOf([&] { PutProperty(*c, 6, int16_t{1}); }, &text), 32767);
  EXPECT_EQ(text, "Unknown Common Dialog error");
  EXPECT_EQ(find->ActiveDialog(), 0);
  EXPECT_EQ(find->OpenDialog(), nullptr);
  PutProperty(*c, 6, int16_t{1});
  EXPECT_EQ(find->ActiveDialog(), 1);
}

}  // namespace
}  // namespace tw::brdialog
