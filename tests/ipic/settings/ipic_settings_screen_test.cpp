// The IPIC method settings screen frmIpicInfo as the user meets it: opened from the IPIC
// menu and from the company setup screen, its rows shown and hidden by the choices, the
// three exits, the IPIC menu's cost-complements button; offscreen, with the scripted
// dialog service answering.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <functional>

#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "ipic/menu/frmIpicInfo.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/main_menu_checks.h"
#include "shell/logic/main_menu_hooks.h"
#include "shell/logic/menu_targets.h"
#include "tests/shell/mainmenu/mainmenu_test_support.h"
#include "tests/support/other_process_lock.h"

namespace tw {
namespace {

using testing_mainmenu::MainMenuTest;

String Text(const QComboBox* combo) { return FromQString(combo->currentText()); }
String Text(const QAbstractButton* button) { return FromQString(button->text()); }
bool Shown(const QWidget* widget) { return !widget->isHidden(); }

class IpicSettingsScreenTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    g.CompanyName = "ACME SUPPLY";
    g.PoolCount = 5;
    g.LayerPricingMethod = SingleIndex;
    g.DisableWebDownloads = 1;
    main_ = std::make_unique<MDIForm1>();
    main_->showMaximized();
    RegisterIpicMenuScreens();
    RegisterIpicSettingsScreens();
  }
  void TearDown() override {
    ForgetTemporaryIpicSettings();
    RegisterMainMenuHooks({});
    main_.reset();
    MainMenuTest::TearDown();
  }
  // ipicinfw.dat from the defaults with downloads off (no test reaches for a server).
  void WriteDefaults() {
    (void)GetIpicInfo();
    g.DisableWebDownloads = 1;
    ASSERT_TRUE(WriteIpicInfo().ok);
  }
  frmIpicInfo* OpenSettings() {
    EXPECT_TRUE(OpenMenuTarget(MenuTarget::IpicMethodSettings));
    return Forms::Find<frmIpicInfo>();
  }
  static void Choose(QComboBox* combo, const char* item) {
    combo->setCurrentIndex(combo->findText(QString::fromLatin1(item)));
    emit combo->activated(combo->currentIndex());
  }
  std::string File() { return Bytes(InCompany("ipicinfw.dat")); }
  std::unique_ptr<MDIForm1> main_;
};

// A factor typed into the box is saved as the percentage the run applies, and the screen
// opened again shows that percentage; the note beside the box says which factors it takes.
// A factor the regulations do not use is refused naming the field, and the file stays.
TEST_F(IpicSettingsScreenTest, ATypedFactorIsSavedAndShownAgainAsTheSameFactor) {
  struct Case {
    const char* typed;
    const char* stored;  // "" refused
    const char* shown;
  };
  const Case cases[] = {
      {"0.01", "1%", "1%"},    {"1%", "1%", "1%"},       {"80", "80%", kInflation80}, {"100", "100%", kInflation100},
      {"1.5", "1.5%", "1.5%"}, {"80.5", "80.5%", "80.5%"}, {"0.5", "50%", "50%"},     {"0.8", "80%", kInflation80},
      {"150", "", ""},
  };
  WriteDefaults();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScriptedDialogs dialogs;
    frmIpicInfo* s = OpenSettings();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Shown(s->Label31));
    EXPECT_EQ(FromQString(s->Label31->text()), kInflationFactorNote);
    const std::string before = File();
    s->Combo5->setEditText(QString::fromLatin1(c.typed));
    if (*c.stored == 0) {
      dialogs.ExpectMsgBox(kInflationFactorRefusedTitle,
                           TextMatch::Contains(std::string("\"") + kInflationFactorLabel + "\": the inflation factor \"" +
                                               c.typed + "\" is not one the regulations use"),
                           vbOK);
      s->Command1->click();
      EXPECT_TRUE(Forms::IsLoaded<frmIpicInfo>());  // the screen stays
      EXPECT_EQ(File(), before);
      s->Command2->click();
      continue;
    }
    s->Command1->click();
    EXPECT_FALSE(Forms::IsLoaded<frmIpicInfo>());
    EXPECT_NE(File().find(std::string("APPLIED(80 or 100):            ") + c.stored + "\r\n"), std::string::npos)
        << File();
    EXPECT_EQ(g.InflationFactorPercent(), c.stored);
    s = OpenSettings();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Text(s->Combo5), c.shown);
    EXPECT_FLOAT_EQ(InflationFactorOfPercent(InflationFactorOfBox(FromQString(s->Combo5->currentText()))),
                    InflationFactorOfPercent(c.stored));
    s->Command2->click();
  }
}

// One reading of the inflation factor on both roads: typed into the screen's box and saved,
// or standing on the settings file's line and read, each value gives one figure, the same on
// both, or one refusal quoting it as it was typed (a full-width 8 by its Unicode number, never
// as "?"), the file's naming the file and the line as the run's box does.
TEST_F(IpicSettingsScreenTest, AFactorReadsAsOneFigureOrOneRefusalInTheBoxAndInTheFile) {
  struct Case {
    const char* typed;   // UTF-8, as typed into the box, or into the file by an editor
    const char* stored;  // the percentage taken; "" refused
    const char* quoted;  // how the refusal quotes it
  };
  const Case cases[] = {
      {"100%-New Regs.", "100%", ""}, {"80%-Old Regs.", "80%", ""}, {"", "100%", ""},
      {" 80 ", "80%", ""},            {"80%", "80%", ""},           {"0.8", "80%", ""},
      {"1e2", "", "1e2"},             {"\xEF\xBC\x98" "0", "", "<U+FF18>0"},
  };
  const std::string key = "INFLATION FACTOR PERCENTAGE APPLIED(80 or 100):";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const bool taken = *c.stored != 0;
    const std::string refusal = std::string("the inflation factor \"") + c.quoted + "\"";

    // The screen's box.
    std::filesystem::remove(InCompany("ipicinfw.dat"));
    WriteDefaults();
    const std::string before = File();
    fileMessages_.clear();
    ScriptedDialogs dialogs;
    frmIpicInfo* s = OpenSettings();
    ASSERT_NE(s, nullptr);
    s->Combo5->setEditText(QString::fromUtf8(c.typed));
    if (!taken) dialogs.ExpectMsgBox(kInflationFactorRefusedTitle, TextMatch::Contains(refusal), vbOK);
    s->Command1->click();
    EXPECT_EQ(dialogs.Remaining(), 0u);
    EXPECT_EQ(Forms::IsLoaded<frmIpicInfo>(), !taken);
    if (taken) {
      EXPECT_NE(File().find(key + std::string(59 - key.size(), ' ') + c.stored + "\r\n"), std::string::npos) << File();
      EXPECT_EQ(g.InflationFactorPercent(), c.stored);
    } else {
      EXPECT_EQ(File(), before);
      s->Command2->click();
    }

    // The settings file's line.
    std::string text = File();
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    const long line = static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
    text.replace(at, text.find("\r\n", at) - at, key + std::string(59 - key.size(), ' ') + c.typed);
    WriteText(InCompany("ipicinfw.dat"), text);
    fileMessages_.clear();
    const FileResult read = GetIpicInfo();
    EXPECT_EQ(read.ok, taken);
    if (taken) {
      EXPECT_TRUE(fileMessages_.empty()) << fileMessages_.front();
      EXPECT_EQ(InflationFactorRefusal(), "");
      EXPECT_EQ(InflationFactorPercentText(InflationFactorOfPercent(g.InflationFactorPercent())), c.stored);
    } else {
      const std::string where = "ipicinfw.dat, line " + std::to_string(line) + ": " + refusal;
      ASSERT_EQ(fileMessages_.size(), 1u);
      EXPECT_NE(fileMessages_[0].find(where), String::npos) << fileMessages_[0];
      EXPECT_NE(InflationFactorRefusal().find(where), String::npos) << InflationFactorRefusal();
    }
  }
}

TEST_F(IpicSettingsScreenTest, ShowsTheSettingsAndTheRowsFollowTheChoices) {
  WriteDefaults();
  ScriptedDialogs dialogs;
  frmIpicInfo* s = OpenSettings();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(main_->Caption(), "IPIC METHOD SETTINGS FOR            ACME SUPPLY");
  EXPECT_EQ(s->GetWindowState(), WindowState::Maximized);
  EXPECT_EQ(s->Combo1->count(), 12);
  EXPECT_EQ(Text(s->Combo1), "December");
  EXPECT_EQ(Text(s->Combo3), kTenPercentOff);
  EXPECT_EQ(Text(s->Combo5), "100%-New Regs.");
  EXPECT_EQ(Text(s->Command3), "Exit and Use These Settings for Next Calculation but Don't Save Settings");
  EXPECT_FALSE(s->Combo1->isEditable());
  EXPECT_TRUE(s->Combo4->isEditable());
  // Rows the screen never shows.
  for (QWidget* w : std::initializer_list<QWidget*>{s->Check8, s->Check5, s->Check2, s->Check11, s->Check10})
    EXPECT_FALSE(Shown(w)) << FromQString(w->objectName());
  // The missing index option is offered with both its choices.
  EXPECT_TRUE(Shown(s->List3) && Shown(s->Label20));
  EXPECT_EQ(s->List3->count(), 2);
  // Beside the choice: what neither choice reaches under the 10% method.
  EXPECT_TRUE(Shown(s->Label30));
  EXPECT_EQ(FromQString(s->Label30->text()), kMissingPpiTenPercentNote);
  EXPECT_FALSE(Shown(s->Text1) || Shown(s->List1) || Shown(s->Label11) || Shown(s->Combo8) || Shown(s->Check4));

  Choose(s->Combo3, kTenPercentTotalDollars);
  EXPECT_TRUE(Shown(s->Text1) && Shown(s->Label10) && Shown(s->Label18) && Shown(s->List1));
  Choose(s->Combo3, kTenPercentPoolList);
  EXPECT_TRUE(Shown(s->Text2) && Shown(s->Label25));
  EXPECT_FALSE(Shown(s->Text1));
  Choose(s->Combo3, kTenPercentOff);
  EXPECT_FALSE(Shown(s->Text2) || Shown(s->Text1) || Shown(s->List1));
  Choose(s->Combo5, kInflation80);
  EXPECT_TRUE(Shown(s->Combo8) && Shown(s->Label16));
  Choose(s->Combo5, kInflation100);
  EXPECT_FALSE(Shown(s->Combo8));
  s->Check3->click();
  EXPECT_TRUE(Shown(s->Check4) && Shown(s->Label7) && Shown(s->Label17));
  EXPECT_EQ(FromQString(s->Label8->text()), kCostLifoRetailCaption);
  s->Check3->click();
  EXPECT_FALSE(Shown(s->Check4));

  // A pools list naming a pool the company lacks is refused: the screen stays, the file too.
  Choose(s->Combo2, "June");
  Choose(s->Combo3, kTenPercentPoolList);
  s->Text2->setText(QStringLiteral("3 5;7"));
  {
    const std::string unchanged = File();
    ScriptedDialogs refusal;
    refusal.ExpectMsgBox(kTenPercentPoolListRefusedTitle,
                         TextMatch::Contains("the entry \"3 5;7\" is refused: \"7\" is not a pool of the company"),
                         vbOK, vbOKOnly + vbExclamation);
    s->Command1->click();
    refusal.Verify();
    EXPECT_TRUE(Forms::IsLoaded<frmIpicInfo>());
    EXPECT_EQ(File(), unchanged);
  }
  // Saved: the choices reach the file and the screen goes.
  s->Text2->setText(QStringLiteral("3 5;5"));
  s->Command1->click();
  EXPECT_FALSE(Forms::IsLoaded<frmIpicInfo>());
  // The month as the settings file has always held it, upper case.
  EXPECT_NE(File().find("INDEX MONTH:                                               JUNE\r\n"), std::string::npos);
  EXPECT_NE(File().find("USE FOR):        3,5\r\n"), std::string::npos);
  // Opened again, it shows the file.
  s = OpenSettings();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Text(s->Combo2), "June");
  EXPECT_EQ(FromQString(s->Text2->text()), "3,5");
  EXPECT_TRUE(Shown(s->Text2));
  // Leaving without saving keeps the file.
  const std::string before = File();
  Choose(s->Combo2, "July");
  s->Command2->click();
  EXPECT_FALSE(Forms::IsLoaded<frmIpicInfo>());
  EXPECT_EQ(File(), before);
}

// Both missing index choices are made on the screen and saved; the screen shows the saved one.
// The missing index choice is kept in the settings file as made, whether or not the company
// has a PPI index file where the program looks for one (a company without one lost "Exclude"
// at its next save).
TEST_F(IpicSettingsScreenTest, BothMissingIndexChoicesAreMadeOnTheScreen) {
  ScriptedDialogs dialogs;
  WriteDefaults();
  for (const bool ppiFile : {false, true}) {
    if (ppiFile) WriteText(InCompany("indx2024.ppi"), "x");
    for (const auto& [choice, included] : {std::pair<const char*, Integer>{kMissingPpiExclude, 0},
                                           {kMissingPpiSubstitute, 1}}) {
      SCOPED_TRACE(std::string(choice) + (ppiFile ? ", with a .ppi file" : ", without a .ppi file"));
      frmIpicInfo* s = OpenSettings();
      ASSERT_NE(s, nullptr);
      const auto found = s->List3->findItems(QString::fromLatin1(choice), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      s->List3->setCurrentItem(found.first());
      s->Command1->click();
      EXPECT_FALSE(Forms::IsLoaded<frmIpicInfo>());
      EXPECT_EQ(g.IncludePpiMissingIndexes(), included);
      EXPECT_EQ(File().find("PPI MISSING INDEX OPTION:" + std::string(34, ' ') + "Exclude\r\n") != std::string::npos,
                included == 0)
          << File();
      // Another save that does not touch the choice keeps it.
      s = OpenSettings();
      ASSERT_NE(s, nullptr);
      Choose(s->Combo2, "June");
      s->Command1->click();
      EXPECT_EQ(g.IncludePpiMissingIndexes(), included);
      s = OpenSettings();
      ASSERT_NE(s, nullptr);
      ASSERT_NE(s->List3->currentItem(), nullptr);
      EXPECT_EQ(FromQString(s->List3->currentItem()->text()), choice);
      s->Command2->click();
    }
  }
}

// The pool numbers of the general categories stay in the settings file through a save of the
// screen when no .cpi or .ppi file stands where the program looks for one (files moved away
// for a while): the file read after holds them, row for row, and the settings read them.
TEST_F(IpicSettingsScreenTest, ASaveWithoutIndexFilesKeepsThePoolNumbers) {
  ScriptedDialogs dialogs;
  WriteDefaults();
  ASSERT_FALSE(CpiReferenceFileFound() || PpiReferenceFileFound());
  std::string tables = "\r\nPOOL NUMBERS FOR CPI GENERAL CATEGORIES:\r\n";
  for (int c = 1; c <= 11; ++c) tables += std::to_string(c) + (c < 10 ? "  " : " ") + "2\r\n";
  tables += "\r\nPOOL NUMBERS FOR NEW CPI GENERAL CATEGORIES:\r\n";
  for (int c = 1; c <= 12; ++c) tables += std::to_string(c) + (c < 10 ? "  " : " ") + "1\r\n";
  tables += "\r\nPOOL NUMBERS FOR PPI GENERAL CATEGORIES:\r\n";
  for (int c = 1; c <= 15; ++c) tables += std::to_string(c) + (c < 10 ? "  " : " ") + (c % 2 ? "3" : "5") + "\r\n";
  WriteText(InCompany("ipicinfw.dat"), File() + tables);

  frmIpicInfo* s = OpenSettings();
  ASSERT_NE(s, nullptr);
  Choose(s->Combo2, "June");
  s->Command1->click();  // Exit and Save Settings
  EXPECT_FALSE(Forms::IsLoaded<frmIpicInfo>());
  const std::string saved = File();
  EXPECT_NE(saved.find("JUNE"), std::string::npos) << saved;
  ASSERT_GE(saved.size(), tables.size());
  EXPECT_EQ(saved.substr(saved.size() - tables.size()), tables) << saved;

  ASSERT_TRUE(GetIpicInfo().ok);
  for (int c = 1; c <= 15; ++c) EXPECT_EQ(g.CategoryPoolNumber(2, c), c % 2 ? 3 : 5) << c;
  EXPECT_EQ(g.CategoryPoolNumber(1, 11), 2);
  EXPECT_EQ(g.CategoryPoolNumber(0, 12), 1);
}

// A box one types into keeps what is typed, key by key, for the field's rule to read: "JU"
// typed into the prior year month box is not completed to "JUne" (the save refuses it,
// naming the box, and nothing changes), nor "8" in the inflation factor box to "80%-Old
// Regs." (8% is saved).
TEST_F(IpicSettingsScreenTest, ATypedBoxKeepsWhatIsTypedWithoutCompletion) {
  WriteDefaults();
  const std::string before = File();
  ScriptedDialogs dialogs;
  frmIpicInfo* s = OpenSettings();
  ASSERT_NE(s, nullptr);
  s->Combo4->lineEdit()->clear();
  QTest::keyClicks(s->Combo4->lineEdit(), "JU");
  EXPECT_EQ(Text(s->Combo4), "JU");
  dialogs.ExpectMsgBox(kIpicMonthRefusedTitle,
                       TextMatch::Contains("\"Prior year appropriate index month\": the month \"JU\" is not taken: "
                                           "it could be JUNE or JULY"),
                       vbOK);
  s->Command1->click();
  EXPECT_TRUE(Forms::IsLoaded<frmIpicInfo>());
  EXPECT_EQ(File(), before);
  s->Combo4->lineEdit()->clear();
  QTest::keyClicks(s->Combo4->lineEdit(), "Jul");
  s->Combo5->lineEdit()->clear();
  QTest::keyClicks(s->Combo5->lineEdit(), "8");
  EXPECT_EQ(Text(s->Combo5), "8");
  s->Command1->click();
  EXPECT_FALSE(Forms::IsLoaded<frmIpicInfo>());
  EXPECT_EQ(g.PriorYearIndexMonth(), "JULY");
  EXPECT_EQ(g.InflationFactorPercent(), "8%");
}

// A month has one reading wherever it is given: typed into the prior year month box and
// saved, typed there for the next calculation only, or standing in the settings file. What
// the rule takes is the month itself, the same in memory (what the run uses), in the file, on
// the main menu and on the screen opened again; a text that no month or more than one month
// holds ("JU": JUNE or JULY) is refused on every road, naming it, and nothing changes.
TEST_F(IpicSettingsScreenTest, AMonthTypedOrInTheFileHasOneReading) {
  struct Case {
    const char* typed;
    const char* month;  // nullptr: refused
    const char* says;
  };
  const Case cases[] = {
      {"July", "JULY", ""},  {"Jul", "JULY", ""},  {"jun", "JUNE", ""},  {" Sept ", "SEPTEMBER", ""},
      {"JU", nullptr, "it could be JUNE or JULY"}, {"Ma", nullptr, "it could be MARCH or MAY"},
      {"13", nullptr, "no month, January to December, holds it"},
  };
  const std::string key = "PRIOR YEAR INDEX MONTH:";
  const std::string keyed = key + std::string(59 - key.size(), ' ');
  enum Door { kSave, kNextCalculation, kFile };
  for (const Case& c : cases) {
    for (const Door door : {kSave, kNextCalculation, kFile}) {
      SCOPED_TRACE(std::string("\"") + c.typed + "\" by door " + std::to_string(door));
      ForgetTemporaryIpicSettings();
      std::filesystem::remove(std::filesystem::path(InCompany("ipicinfw.dat")));
      WriteDefaults();
      const std::string before = File();
      ASSERT_NE(before.find(keyed + "DECEMBER\r\n"), std::string::npos);
      ScriptedDialogs dialogs;
      fileMessages_.clear();
      frmIpicInfo* s = nullptr;
      if (door == kFile) {
        std::string text = before;
        text.replace(text.find(keyed + "DECEMBER"), keyed.size() + 8, keyed + c.typed);
        WriteText(InCompany("ipicinfw.dat"), text);
        s = OpenSettings();
        ASSERT_NE(s, nullptr);
        if (!c.month) {
          ASSERT_EQ(fileMessages_.size(), 1u);
          EXPECT_NE(fileMessages_[0].find("ipicinfw.dat, line 5, the prior year index month \"" + Trim(c.typed) +
                                          "\" is refused: " + c.says),
                    String::npos)
              << fileMessages_[0];
          EXPECT_NE(IpicSettingsRefusal().find("\"" + Trim(c.typed) + "\""), String::npos);  // the run is refused
          EXPECT_EQ(Text(s->Combo4), "December");  // as a line without a month
          s->Command2->click();
          continue;
        }
        EXPECT_TRUE(fileMessages_.empty());
        s->Command1->click();  // saved as it stands
      } else {
        s = OpenSettings();
        ASSERT_NE(s, nullptr);
        s->Combo4->setEditText(QString::fromLatin1(c.typed));
        if (!c.month) {
          dialogs.ExpectMsgBox(kIpicMonthRefusedTitle,
                               TextMatch::Contains("\"Prior year appropriate index month\": the month \"" +
                                                   Trim(c.typed) + "\" is not taken: " + c.says),
                               vbOK);
          (door == kSave ? s->Command1 : s->Command3)->click();
          EXPECT_TRUE(Forms::IsLoaded<frmIpicInfo>());  // the screen stays
          EXPECT_EQ(g.PriorYearIndexMonth(), "DECEMBER");
          EXPECT_EQ(File(), before);
          s->Command2->click();
          continue;
        }
        (door == kSave ? s->Command1 : s->Command3)->click();
      }
      EXPECT_FALSE(Forms::IsLoaded<frmIpicInfo>());
      // The month the run uses is the one the file and the screens show.
      EXPECT_EQ(g.PriorYearIndexMonth(), c.month);
      if (door == kNextCalculation) {
        EXPECT_EQ(File(), before);  // in memory only
      } else {
        EXPECT_NE(File().find(keyed + c.month + "\r\n"), std::string::npos) << File();
        EXPECT_NE(FillIpicSettingsPanel().label2.find(std::string("P/Y ") + c.month), String::npos);
        EXPECT_EQ(g.PriorYearIndexMonth(), c.month);
      }
      s = OpenSettings();
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(UCase(Text(s->Combo4)), c.month);
      s->Command2->click();
    }
  }
}

TEST_F(IpicSettingsScreenTest, TheMenusCostComplementsButtonFollowsASaveWhenTheMenuIsOpen) {
  WriteDefaults();
  ScriptedDialogs dialogs;
  // Without the IPIC menu the save does not create it.
  frmIpicInfo* s = OpenSettings();
  ASSERT_NE(s, nullptr);
  s->Check3->click();
  s->Command1->click();
  EXPECT_FALSE(Forms::IsLoaded<frmIpicMenu>());
  EXPECT_EQ(g.CostComplementsRequired(), 1);

  frmIpicMenu* menu = Forms::Show<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Command3->isEnabled());  // the settings screen is registered
  menu->Command3->click();
  s = Forms::Find<frmIpicInfo>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->Check3->isChecked());
  s->Check3->click();
  s->Command1->click();
  EXPECT_FALSE(Shown(menu->Command5));
  EXPECT_EQ(Text(menu->Command5), "");
  menu->Command3->click();
  s = Forms::Find<frmIpicInfo>();
  ASSERT_NE(s, nullptr);
  s->Check3->click();
  s->Command1->click();
  EXPECT_TRUE(Shown(menu->Command5));
  EXPECT_EQ(Text(menu->Command5), kIpicMenuCommand5Caption);  // the caption the menu's own load gives it
  EXPECT_TRUE(menu->isVisible());
}

// Two companies one after the other: the second company's screen shows its own file, not
// what was saved for the first; leaving without saving writes no file; and the write a run
// makes keeps the second company's file as it was saved (its empty inflation factor and its
// Spread 8 "N" included), with no switch of the first company.
TEST_F(IpicSettingsScreenTest, EachCompanyShowsAndKeepsOnlyItsOwnSettings) {
  WriteDefaults();
  ScriptedDialogs dialogs;
  frmIpicInfo* s = OpenSettings();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(Shown(s->Check12));
  s->Check12->click();  // Report 26 for the first company
  s->Command1->click();
  const std::string first = File();
  ASSERT_NE(first.find("Report 26 enabled?:"), std::string::npos);

  const String second = (root_ / "data" / "co2").string();
  std::filesystem::create_directories(second);
  UseCompanyFolder(second);
  g.CompanyName = "LAKESIDE STORES";
  const String path = second + "/ipicinfw.dat";
  const auto row = [](const String& key, const String& value) {
    return key + String(59 - key.size(), ' ') + value + "\r\n";
  };
  const std::string saved =
      "File named " + path + " containing IPIC setup data for Tarnwick for Windows for LAKESIDE STORES\r\n\r\n" +
      row("MONTH OF COMPANY YEAR-END:", "JANUARY") + row("INDEX MONTH:", "JANUARY") +
      row("PRIOR YEAR INDEX MONTH:", "JANUARY") + row("CURRENT YEAR INDEX TYPE (PRELIM/FINAL):", "") +
      row("PRIOR YEAR INDEX TYPE (PRELIM/FINAL):", "") +
      row("AUTOMATIC POOL NUMBERS ASSIGNMENT FOR PLANNING(N/Y)?:", "N") +
      row("BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):", "OFF") +
      row("INFLATION FACTOR PERCENTAGE APPLIED(80 or 100):", "") +
      row("MULTIPLY 80% TIMES CUMULATIVE INDEX:", "Y") + row("COST COMPLEMENTS REQUIRED(Y/N)?:", "N") +
      row("USE MOST RECENT AVAILABLE YEAR'S BLS WEIGHTS(Y/N)?:", "N") +
      row("WEIGHTED HARMONIC MEAN METHOD USED?:", "Y") +
      row("TOTAL INV. $s FOR 10% TEST(IPIC $s NOT 100% OF INV.):", "") +
      row("DISABLE AUTOMATIC WEB DOWNLOADS(N/Y)?:", "N") + row("Use Spread 8 To Write .xls file?:", "N");
  WriteText(path, saved);

  s = OpenSettings();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->Check12->isChecked());
  EXPECT_FALSE(s->Check6->isChecked());  // downloads of this company stay allowed
  EXPECT_EQ(Text(s->Combo1), "January");
  s->Command2->click();  // Exit and Don't Save Settings
  EXPECT_FALSE(Forms::IsLoaded<frmIpicInfo>());
  EXPECT_EQ(Bytes(path), saved);
  EXPECT_EQ(File(), first);
  EXPECT_EQ(g.Report26Enabled, 0);

  // The run reads the settings and writes them back after its calculation.
  ASSERT_TRUE(GetIpicInfo().ok);
  ASSERT_TRUE(WriteIpicInfo().ok);
  EXPECT_EQ(Bytes(path), saved);
  EXPECT_EQ(File(), first);
}

TEST_F(IpicSettingsScreenTest, TemporaryUseThenReturnToTheMainMenu) {
  WriteDefaults();
  ScriptedDialogs dialogs;
  bool mainShown = false;
  MainMenuHooks hooks;
  hooks.show_window = [&](bool minimised) { mainShown = !minimised; };
  RegisterMainMenuHooks(hooks);
  frmIpicMenu* menu = Forms::Show<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  menu->Command3->click();
  frmIpicInfo* s = Forms::Find<frmIpicInfo>();
  ASSERT_NE(s, nullptr);
  const std::string saved = File();
  Choose(s->Combo2, "June");
  Choose(s->Combo3, kTenPercentPoolDollars);
  s->Command3->click();
  EXPECT_FALSE(Forms::IsLoaded<frmIpicInfo>());
  EXPECT_EQ(g.PutAsideIndexMonth(), "DECEMBER");
  EXPECT_EQ(g.PutAsideBlsWeightsCode(), "1");
  EXPECT_EQ(g.IndexMonth(), "JUNE");  // the month the box names, as a save keeps it
  EXPECT_EQ(File(), saved);  // in memory only
  menu->Command6->click();  // RETURN TO MAIN MENU
  EXPECT_TRUE(mainShown);
  EXPECT_FALSE(Forms::IsLoaded<frmIpicMenu>());
  EXPECT_EQ(File().find("June"), std::string::npos);
  EXPECT_NE(File().find("USE FOR):        OFF\r\n"), std::string::npos);
  EXPECT_TRUE(g.PutAsideIndexMonth().empty() && g.PutAsideBlsWeightsCode().empty());
}

// "Exit and Don't Save Settings" saves nothing and writes nothing, on the sample company
// LakesideStores as shipped (its settings file has no title line of this folder and no pool
// number sections, which a write would add) with the sample BLS files where the program looks,
// whichever way the screen was opened, nor does the IPIC menu's return after it: the
// company's folder stays byte for byte.
TEST_F(IpicSettingsScreenTest, ExitAndDontSaveWritesNothingOnTheSampleCompany) {
  namespace fs = std::filesystem;
  const fs::path sample = fs::path(TW_SOURCE_DIR) / "sample-data";
  fs::create_directories(root_ / "prog" / "bls");
  for (const auto& entry : fs::directory_iterator(sample / "bls"))
    fs::copy_file(entry.path(), root_ / "prog" / "bls" / entry.path().filename());
  struct Opener {
    const char* name;
    std::function<frmIpicInfo*()> open;
  };
  frmIpicMenu* menu = nullptr;
  const Opener openers[] = {
      {"the menu target", [this] { return OpenSettings(); }},
      {"the IPIC menu",
       [&menu] {
         menu = Forms::Show<frmIpicMenu>();
         menu->Command3->click();
         return Forms::Find<frmIpicInfo>();
       }},
      {"the company setup screen",
       [] {
         ShowCompanySetup();
         FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
         if (setup == nullptr) return static_cast<frmIpicInfo*>(nullptr);
         setup->mnuIpicSettings->trigger();
         return Forms::Find<frmIpicInfo>();
       }},
  };
  for (const Opener& o : openers) {
    SCOPED_TRACE(o.name);
    fs::remove_all(Company());
    fs::copy(sample / "LakesideStores", Company().c_str());
    ResetSharedState();
    g.HoldSysInfoProg = Prog();
    g.HoldSysInfoData = (root_ / "data").string();
    UseCompanyFolder(Company());
    ASSERT_TRUE(ReadCompanySetup().ok);
    ASSERT_TRUE(GetIpicInfo().ok);
    const auto before = test_support::FolderSnapshot(Company().c_str());
    ScriptedDialogs dialogs;
    frmIpicInfo* s = o.open();
    ASSERT_NE(s, nullptr);
    Choose(s->Combo2, "June");  // changed, and left
    s->Command2->click();
    EXPECT_FALSE(Forms::IsLoaded<frmIpicInfo>());
    EXPECT_EQ(test_support::FolderSnapshot(Company().c_str()), before);
    EXPECT_EQ(g.IndexMonth(), "JANUARY");
    // Nor does the IPIC menu's return after it: the settings in memory are the file's.
    if (menu != nullptr && Forms::IsLoaded<frmIpicMenu>()) {
      menu->Command6->click();
      EXPECT_FALSE(Forms::IsLoaded<frmIpicMenu>());
      EXPECT_EQ(test_support::FolderSnapshot(Company().c_str()), before);
    }
    Forms::UnloadAll();
  }
}

TEST_F(IpicSettingsScreenTest, AFailedSaveKeepsTheScreenOpen) {
  WriteDefaults();
  ScriptedDialogs dialogs;
  frmIpicInfo* s = OpenSettings();
  ASSERT_NE(s, nullptr);
  fileMessages_.clear();
  {
    // Another program holds the company: the write cannot take the company's lock.
    test_support::LockHeldElsewhere other(g.DiskDriveDefault);
    ASSERT_TRUE(other.Held());
    s->Command1->click();
  }
  EXPECT_TRUE(Forms::IsLoaded<frmIpicInfo>());
  ASSERT_EQ(fileMessages_.size(), 1u);
  EXPECT_NE(fileMessages_[0].find("ipicinfw.dat"), String::npos) << fileMessages_[0];
  EXPECT_NE(fileMessages_[0].find("was not written"), String::npos) << fileMessages_[0];
  s->close();  // the close box leaves without saving
  QApplication::processEvents();
  EXPECT_FALSE(Forms::IsLoaded<frmIpicInfo>());
}

TEST_F(IpicSettingsScreenTest, TheCompanySetupScreensMenuOpensTheSettings) {
  MakeSyntheticCompany(2, 2);
  WriteDefaults();
  ScriptedDialogs dialogs;
  ShowCompanySetup();
  FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
  ASSERT_NE(setup, nullptr);
  ASSERT_TRUE(setup->mnuIpicSettings->isEnabled());
  setup->mnuIpicSettings->trigger();
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  frmIpicInfo* s = Forms::Find<frmIpicInfo>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(main_->Caption(), "IPIC METHOD SETTINGS FOR            " + g.CompanyName);
}

}  // namespace
}  // namespace tw
