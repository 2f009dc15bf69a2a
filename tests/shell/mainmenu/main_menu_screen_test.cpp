// The main menu screen driven through its handlers, offscreen, with the scripted dialog
// service answering: its load and activation, close and unclose, the menu bar, the about
// box and the buttons whose screens are not part of this screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/layer_history.h"
#include "core/files/layer_history_record.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "mainmenu_test_support.h"
#include "platform/basic/runtime.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/held_folder.h"
#include "platform/grid/view/grid_view.h"
#include "platform/gridio/workbook_io.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/main_menu_checks.h"
#include "shell/logic/main_menu_hooks.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/report_buttons.h"
#include "shell/mainmenu/frmAbout.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/program_style.h"
#include "shell/screens/frmCoSelect.h"
#include "tests/support/other_user.h"
#include "tests/support/run_until_idle.h"

namespace tw {
namespace {

using testing_mainmenu::MainMenuTest;

String Title(const QGroupBox* frame) { return FromQString(frame->title()); }
String Caption(const QPushButton* button) { return FromQString(button->text()); }
String Value(const QLineEdit* edit) { return FromQString(edit->text()); }
bool Shown(const QWidget* widget) { return !widget->isHidden(); }

class MainMenuScreenTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    main_ = std::make_unique<MDIForm1>();
    main_->showMaximized();  // screens become active only in a shown frame
    g.ProgramVersion = "5.4.14";
  }
  void TearDown() override {
    main_.reset();
    MainMenuTest::TearDown();
  }
  frmMAIN* ShowMenu() {
    frmMAIN* menu = Forms::Show<frmMAIN>();
    EXPECT_NE(menu, nullptr);
    return menu;
  }
  // The menu shown in a main window of 800 by 600 and laid out.
  frmMAIN* ShowMenuAt800By600() {
    main_->showNormal();
    main_->setGeometry(0, 0, 800, 600);
    frmMAIN* menu = ShowMenu();
    test_support::RunUntilIdle();
    return menu;
  }
  std::unique_ptr<MDIForm1> main_;
};

TEST_F(MainMenuScreenTest, LoadAndActivationCaptions) {
  MakeSyntheticCompany(2, 3);
  WriteText(InCompany("uccrates.xlp"), "x");
  WriteText(InCompany("IPICRpts122001.xlp"), "x");
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(main_->Caption(), "MAIN MENU");
  EXPECT_EQ(menu->Caption(), "");
  EXPECT_EQ(Title(menu->Frame1), "HISTORICAL DATA(12/31/2000 to 12/31/2002)");
  EXPECT_EQ(FromQString(menu->Label4->text()), "Version 5.4.14");
  EXPECT_EQ(Caption(menu->Command9), "Close 12/31/2003");
  EXPECT_EQ(Caption(menu->Command10), "Unclose 12/31/2002");
  EXPECT_EQ(Caption(menu->Command11), "Enter Values For 12/31/2003 (Screen 3)");
  EXPECT_EQ(Title(menu->Frame5), "NON-IPIC METHOD DATA INPUT FOR 12/31/2003");
  EXPECT_EQ(Title(menu->Frame6), "PROJECTION(12/31/2003)Report");
  EXPECT_EQ(Value(menu->Text1), "ACME SUPPLY");
  EXPECT_EQ(Value(menu->Text2), "Data Path = " + g.DiskDriveDefault);
  EXPECT_EQ(Value(menu->Text3), "Last Period Closed=12/31/2002");
  EXPECT_TRUE(Shown(menu->Frame6));
  EXPECT_TRUE(Shown(menu->Command12));
  for (QPushButton* twin : {menu->Command23, menu->Command33, menu->Command24, menu->Command25, menu->Command18,
                            menu->Command26})
    EXPECT_TRUE(Shown(twin)) << FromQString(twin->objectName());
  EXPECT_TRUE(Shown(menu->Command31));
  EXPECT_EQ(Caption(menu->Command31), "Reports 23 and 24-IPIC Index Calculation Reports");
  EXPECT_FALSE(Shown(menu->Frame9));  // no IPIC settings file
  EXPECT_FALSE(menu->FIFOPools->menuAction()->isVisible());
  EXPECT_EQ(g.StartupState, 1);
  EXPECT_EQ(g.ComputerName, ComputerName());
  EXPECT_EQ(g.IpicReportsFile, g.DiskDriveDefault + "IPICRpts12002.xlp");  // no year-end month: month 1
  EXPECT_EQ(g.HoldXLPFound, "3 - .xlp file not found");

  // These tests register no report or input screen: their buttons stay disabled.
  for (QPushButton* button : {menu->Command5, menu->Command1, menu->Command2, menu->Command15, menu->Command20,
                              menu->Command31, menu->Command11, menu->Command7, menu->Command12, menu->Command22})
    EXPECT_FALSE(button->isEnabled()) << FromQString(button->objectName());
  for (QPushButton* button : {menu->Command9, menu->Command10, menu->Command3, menu->Command6, menu->Command8})
    EXPECT_TRUE(button->isEnabled()) << FromQString(button->objectName());
  EXPECT_FALSE(menu->AutoPrintReports->isEnabled());
}

// While another user's interrupted change stands in the company folder, or a file that is no
// journal lies at a journal's name, the main menu says so on its face (whose change, and that
// the figures shown may be undone; or what to remove) and offers no close or unclose; asked
// for all the same, each is refused before any question. Once that change is finished, or
// the file removed, the menu is as ever.
TEST_F(MainMenuScreenTest, WhatStandsAtTheJournalsNameShowsTheMenuAsLookOnly) {
  MakeSyntheticCompany(2, 3);
  const String journal = InCompany(kTransactionJournalName);
  const String colleague = TheUser(testsupport::kOtherUser);
  struct Case {
    const char* name;
    std::string text;  // what lies at the journal's name
    bool colleagues;   // another user's
    std::vector<String> says;
  };
  const Case cases[] = {
      {"another user's journal", "Tarnwick company transaction\r\ncommitted:0\r\nfile:coinfow.dat|coinfow.dat.twbak\r\n",
       true,
       {"LOOK ONLY: a change of this company by " + colleague,
        "the figures shown may still be put back as they were before it", "until " + colleague + " opens the company"}},
      {"a file of the user's that is no journal", "Things to ask the client\r\n", false,
       {"LOOK ONLY: " + journal + " is named as a change's journal but is no journal",
        "nothing can be changed until it is removed or given another name"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.colleagues && ::geteuid() != 0) continue;  // another user's file needs the tests to run as root
    WriteText(journal, c.text);
    if (c.colleagues) {
      ASSERT_EQ(::chown(journal.c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
    }
    ScriptedDialogs dialogs;
    frmMAIN* menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    menu->RefreshAvailability();
    ASSERT_TRUE(Shown(menu->LookOnlyNotice));
    const String notice = FromQString(menu->LookOnlyNotice->text());
    for (const String& part : c.says) EXPECT_NE(notice.find(part), String::npos) << notice;
    EXPECT_FALSE(menu->Command9->isEnabled());
    EXPECT_FALSE(menu->Command10->isEnabled());
    // The figures are shown as they are on disk, with the notice beside them.
    EXPECT_EQ(Value(menu->Text3), "Last Period Closed=12/31/2002");

    const String reason = CompanyReadOnlyReason(g.DiskDriveDefault);
    ASSERT_FALSE(reason.empty());
    dialogs.ExpectMsgBox("CLOSE PERIOD END", reason, vbOK);
    menu->Command9_Click();
    dialogs.ExpectMsgBox("UNCLOSE PERIOD END", reason, vbOK);
    menu->Command10_Click();
    dialogs.Verify();

    std::filesystem::remove(journal);
    menu->RefreshAvailability();
    EXPECT_FALSE(Shown(menu->LookOnlyNotice));
    EXPECT_TRUE(menu->Command9->isEnabled());
    EXPECT_TRUE(menu->Command10->isEnabled());
  }
}

// A new company's first history save shows the data input frame: it names the period it is
// for, as the load's captions do (it once read "DATA INPUT FOR " with no period).
TEST_F(MainMenuScreenTest, TheFirstHistorySaveShowsTheDataInputFrameWithItsPeriod) {
  MakeSyntheticCompany(2, 3);
  std::filesystem::remove(InCompany("bhist.dat"));
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(Shown(menu->Frame5));
  WriteText(InCompany("bhist.dat"), "");
  ASSERT_TRUE(static_cast<bool>(CurrentMainMenuHooks().refresh_after_history_report));
  CurrentMainMenuHooks().refresh_after_history_report();
  EXPECT_TRUE(Shown(menu->Frame5));
  EXPECT_EQ(Title(menu->Frame5), "NON-IPIC METHOD DATA INPUT FOR 12/31/2003");
  EXPECT_EQ(Caption(menu->Command11), "Enter Values For 12/31/2003 (Screen 3)");
}

TEST_F(MainMenuScreenTest, RetailCompanyWithoutRatesOrIpicReportsShowsFewerButtons) {
  MakeSyntheticCompany(1, 2, /*retail=*/true);
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(Shown(menu->Frame6));
  EXPECT_FALSE(Shown(menu->Command12));
  EXPECT_FALSE(Shown(menu->Command23));
  EXPECT_FALSE(Shown(menu->Command26));
  EXPECT_FALSE(Shown(menu->Command31));
  // Layer pricing method 1: Report 15 stays.
  EXPECT_TRUE(Shown(menu->Command30));
}

// On a screen of 800 by 600 the menu of a company showing every button lays them out
// side by side: no button covers another, and none is squeezed below its caption's width.
TEST_F(MainMenuScreenTest, At800By600NoButtonCoversAnother) {
  MakeSyntheticCompany(2, 3);
  WriteText(InCompany("uccrates.xlp"), "x");
  WriteText(InCompany("IPICRpts122001.xlp"), "x");
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenuAt800By600();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Shown(menu->Command7));
  std::vector<std::pair<QPushButton*, QRect>> shown;
  for (QPushButton* b : menu->findChildren<QPushButton*>()) {
    if (b->isVisibleTo(menu)) shown.push_back({b, QRect(b->mapTo(menu, QPoint(0, 0)), b->size())});
  }
  ASSERT_GT(shown.size(), 10u);
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto& [button, rect] = shown[i];
    const int least = button->minimumWidth() > 0 ? button->minimumWidth() : button->minimumSizeHint().width();
    EXPECT_GE(rect.width(), least) << Caption(button);
    for (size_t j = i + 1; j < shown.size(); ++j) {
      EXPECT_FALSE(rect.intersects(shown[j].second)) << Caption(button) << " / " << Caption(shown[j].first);
    }
  }
}

// Scrolled at 800 by 600, the menu keeps the program's dark blue: in its margin and in the
// corner between its two scroll bars, with the version written in white on it.
TEST_F(MainMenuScreenTest, At800By600TheScrollingMenuKeepsTheProgramBackground) {
  MakeSyntheticCompany(2, 3);
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenuAt800By600();
  ASSERT_NE(menu, nullptr);
  auto* area = menu->findChild<QScrollArea*>(QStringLiteral("MenuArea"));
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(area->verticalScrollBar()->isVisible());
  ASSERT_TRUE(area->horizontalScrollBar()->isVisible());
  const QImage shot = menu->grab().toImage();
  const QRgb blue = kProgramBackground.rgb();
  EXPECT_EQ(shot.pixel(area->viewport()->mapTo(menu, QPoint(4, 4))), blue) << "margin";
  EXPECT_EQ(shot.pixel(area->mapTo(menu, QPoint(area->width() - 3, area->height() - 3))), blue) << "corner";
  const QImage version =
      shot.copy(QRect(menu->Label4->mapTo(menu, QPoint(0, 0)), menu->Label4->size())).convertToFormat(QImage::Format_RGB32);
  int white = 0;
  int darker = 0;  // than the background: dark text
  for (int y = 0; y < version.height(); ++y) {
    for (int x = 0; x < version.width(); ++x) {
      const QRgb p = version.pixel(x, y);
      if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) ++white;
      if (qGray(p) + 10 < qGray(blue)) ++darker;
    }
  }
  EXPECT_GT(white, 0);
  EXPECT_EQ(darker, 0);
}

// Scrolled at 800 by 600, the menu's scroll bars are drawn as the desktop draws a scroll bar
// of their size and place: the program's background does not darken their edges.
TEST_F(MainMenuScreenTest, At800By600TheScrollBarsAreTheDesktopsOwn) {
  MakeSyntheticCompany(2, 3);
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenuAt800By600();
  ASSERT_NE(menu, nullptr);
  auto* area = menu->findChild<QScrollArea*>(QStringLiteral("MenuArea"));
  ASSERT_NE(area, nullptr);
  for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
    ASSERT_TRUE(bar->isVisible());
    QScrollBar desktops(bar->orientation());
    desktops.setRange(bar->minimum(), bar->maximum());
    desktops.setPageStep(bar->pageStep());
    desktops.setValue(bar->value());
    desktops.resize(bar->size());
    EXPECT_EQ(bar->grab().toImage().convertToFormat(QImage::Format_RGB32),
              desktops.grab().toImage().convertToFormat(QImage::Format_RGB32))
        << (bar->orientation() == Qt::Horizontal ? "horizontal" : "vertical");
  }
}

TEST_F(MainMenuScreenTest, ARegisteredScreenEnablesItsButtonWhichOpensIt) {
  MakeSyntheticCompany(1, 2);
  int opened = 0;
  RegisterMenuTarget(MenuTarget::Report18, [&] {
    ++opened;
    EXPECT_EQ(g.WithUnicap, " ");
  });
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Command1->isEnabled());
  EXPECT_FALSE(menu->Command25->isEnabled());  // needs the UNICAP rates loader too
  menu->Command1->click();
  EXPECT_EQ(opened, 1);
}

TEST_F(MainMenuScreenTest, CloseAndUncloseRefreshTheCaptionsInPlace) {
  // Close 2 -> 3, then unclose twice (3 -> 1): after each, every caption that names a
  // period reads as a menu loaded afresh on that period would show it.
  MakeSyntheticCompany(2, 2);
  frmMAIN* menu = nullptr;
  {
    ScriptedDialogs dialogs;
    menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
  }
  struct Step {
    const char* question;
    int closedAfter;
    const char* last;
    const char* next;
  };
  for (const Step& step : {Step{"CLOSE PERIOD END", 3, "12/31/2002", "12/31/2003"},
                           Step{"UNCLOSE PERIOD END", 2, "12/31/2001", "12/31/2002"},
                           Step{"UNCLOSE PERIOD END", 1, "12/31/2000", "12/31/2001"}}) {
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(step.question, TextMatch::Any(), vbYes);
      if (String(step.question) == "CLOSE PERIOD END") {
        menu->Command9_Click();
      } else {
        // The unclose then says what it did.
        dialogs.ExpectMsgBox("UNCLOSE PERIOD END", TextMatch::Contains(" is unclosed: "), vbOK);
        menu->Command10_Click();
      }
    }
    ASSERT_EQ(g.PeriodsClosed, step.closedAfter) << step.question;
    const String last = step.last, next = step.next;
    EXPECT_EQ(Value(menu->Text3), "Last Period Closed=" + last);
    EXPECT_EQ(Title(menu->Frame1), "HISTORICAL DATA(12/31/2000 to " + last + ")");
    EXPECT_EQ(Title(menu->Frame6), "PROJECTION(" + next + ")Report");
    EXPECT_EQ(Title(menu->Frame5), "NON-IPIC METHOD DATA INPUT FOR " + next);
    EXPECT_EQ(Caption(menu->Command11), "Enter Values For " + next + " (Screen 3)");
    EXPECT_EQ(Caption(menu->Command9), "Close " + next);
    EXPECT_EQ(Caption(menu->Command10), "Unclose " + last);

    // A menu loaded afresh shows the same.
    const std::vector<String> refreshed{Value(menu->Text3),      Title(menu->Frame1),     Title(menu->Frame5),
                                        Title(menu->Frame6),     Caption(menu->Command9), Caption(menu->Command10),
                                        Caption(menu->Command11)};
    Forms::Unload<frmMAIN>();
    {
      ScriptedDialogs dialogs;
      menu = ShowMenu();
      ASSERT_NE(menu, nullptr);
    }
    EXPECT_EQ(refreshed, (std::vector<String>{Value(menu->Text3), Title(menu->Frame1), Title(menu->Frame5),
                                              Title(menu->Frame6), Caption(menu->Command9), Caption(menu->Command10),
                                              Caption(menu->Command11)}));
  }
}

TEST_F(MainMenuScreenTest, HundredClosedPeriodsDisableTheClose) {
  MakeSyntheticCompany(1, 100);
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->Command9->isEnabled());
  EXPECT_EQ(Caption(menu->Command9), "No Further Period to Close");
  menu->Command9_Click();  // nothing happens, nothing is asked
  EXPECT_EQ(g.PeriodsClosed, 100);
}

TEST_F(MainMenuScreenTest, EveryActivationChecksTheBalanceAndFillsThePanel) {
  MakeHistoryCompany({"Hardware", "~Imports"}, 3);
  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  g.LifoReserve(3) = 1234567.4 - 20.0;  // pool 2 holds 20
  g.LifoInventory(3) += 5;
  ASSERT_TRUE(WriteLayerHistory().ok);
  WriteText(InCompany("ipicinfw.dat"), "MONTH OF COMPANY YEAR-END:DECEMBER\r\nINDEX MONTH:DECEMBER\r\n");
  frmMAIN* menu = nullptr;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Layer History Imbalance Warning!",
                         "The LIFO inventory balance differs from the sum of the LIFO layers for pool number 1", vbOK);
    menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
  }
  EXPECT_TRUE(Shown(menu->Frame9));
  EXPECT_EQ(FromQString(menu->Label1->text()), "Year end month: DECEMBER");
  EXPECT_EQ(FromQString(menu->Label2->text()), "C/Y and P/Y Appropriate month: DECEMBER");
  EXPECT_EQ(FromQString(menu->Label5->text()), "Grand total of last yr. closed(12/31/1953) LIFO Reserve :$1,234,567");
  EXPECT_EQ(g.HoldXLPFound, "3 - .xlp file not found");
  // The FIFO pool switch.
  EXPECT_TRUE(menu->FIFOPools->menuAction()->isVisible());
  EXPECT_TRUE(menu->InFIFO->isChecked());
  menu->ExFIFO_Click();
  EXPECT_EQ(g.ExcludeFifoPools, 1);
  EXPECT_TRUE(menu->ExFIFO->isChecked());
  EXPECT_FALSE(menu->InFIFO->isChecked());
  // Back from another screen: the warning again.
  menu->Hide();
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Layer History Imbalance Warning!", TextMatch::Contains("pool number 1"), vbOK);
  menu->Show();
  EXPECT_TRUE(menu->ExFIFO->isChecked());
}

// Every company's history is read at activation, not only one with IPIC settings: a
// history cut short at a whole record is told naming the pools and the file (no imbalance
// check without IPIC settings); a pool added after its base period was closed is told as
// history still to be entered, once a run, and never as damage.
TEST_F(MainMenuScreenTest, ActivationTellsEveryCompanyOfItsHistoryGaps) {
  struct Case {
    const char* name;
    bool ipic;
    bool cut;  // bhist.dat cut inside pool 3's records; else pool 4 added with its base period closed
  };
  const Case cases[] = {
      {"cut, without IPIC settings", false, true},
      {"cut, with IPIC settings", true, true},
      {"new pool, without IPIC settings", false, false},
      {"new pool, with IPIC settings", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forms::UnloadAll();
    std::filesystem::remove(InCompany("bhist.dat").c_str());
    std::filesystem::remove(InCompany("ipicinfw.dat").c_str());
    ForgetCompanyOnDisk(Company());
    MakeHistoryCompany({"Hardware", "Paint", "Lumber"}, 4);
    if (c.ipic) WriteText(InCompany("ipicinfw.dat"), "MONTH OF COMPANY YEAR-END:DECEMBER\r\nINDEX MONTH:DECEMBER\r\n");
    if (c.cut) {
      std::filesystem::resize_file(InCompany("bhist.dat").c_str(), kLayerHistoryRecordSize * 102);
    } else {
      g.PoolCount = 4;
      g.PoolName(4) = "Tools";
      g.PoolBasePeriod(4) = 2;
      ASSERT_TRUE(WriteCompanySetup().ok);
      ASSERT_TRUE(ReadCompanySetup().ok);
    }
    fileMessages_.clear();
    frmMAIN* menu = nullptr;
    {
      ScriptedDialogs dialogs;  // nothing else: no imbalance warning
      if (!c.cut)
        dialogs.ExpectMsgBox(kHistoryToEnterTitle,
                             TextMatch::Contains("The layer history of pool 4 is still to be entered"), vbOK,
                             vbOKOnly + vbInformation);
      menu = ShowMenu();
      ASSERT_NE(menu, nullptr);
    }
    if (c.cut) {
      ASSERT_EQ(fileMessages_.size(), 1u);
      for (const String& part : {String(kHistoryNotReadTitle), String("The layer history of pool 3 could not be read"),
                                 InCompany("bhist.dat"), String("ends before the record of pool 3 for period 3")})
        EXPECT_NE(fileMessages_[0].find(part), String::npos) << part << "\n" << fileMessages_[0];
      // Once on this visit: the IPIC button's check and the panel again (as after a close
      // that changed nothing) do not tell it a second time.
      {
        ScriptedDialogs dialogs;
        EXPECT_TRUE(WarnIncompletePoolHistory());
        CheckLayerHistoryReads();
        static_cast<void>(CheckLayerBalance());
      }
      EXPECT_EQ(fileMessages_.size(), 1u);
    } else {
      EXPECT_TRUE(fileMessages_.empty()) << fileMessages_[0];  // no damage told
    }
    EXPECT_EQ(Shown(menu->Frame9), c.ipic);
    if (c.ipic) {
      EXPECT_EQ(FromQString(menu->Label5->text()),
                c.cut ? "Grand total of last yr. closed(12/31/1954) LIFO Reserve :"
                        "N/A because the layer history of pool 3 could not be read"
                      : "Grand total of last yr. closed(12/31/1954) LIFO Reserve :"
                        "N/A because the layer history of pool 4 is still to be entered");
    }
    // Back from another screen: damage is told again, history to enter is not.
    fileMessages_.clear();
    menu->Hide();
    {
      ScriptedDialogs dialogs;
      menu->Show();
    }
    EXPECT_EQ(fileMessages_.size(), c.cut ? 1u : 0u);
  }
}

TEST_F(MainMenuScreenTest, ActivationMovesAFortyNinePeriodHistory) {
  MakeHistoryCompany({"Hardware"}, 49);
  ScriptedDialogs dialogs;
  ASSERT_NE(ShowMenu(), nullptr);
  EXPECT_TRUE(FileThere(InCompany("layerhistory.dat")));
  EXPECT_TRUE(FileThere(InCompany("bhist.dat")));
}

// The main menu stays drawn behind the about box (the main window is never left empty),
// cannot be used until the box's OK, and is activated again by it.
TEST_F(MainMenuScreenTest, AboutBoxStandsOverTheMainMenuAndBringsItBack) {
  MakeSyntheticCompany(1, 2);
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  menu->About_Box_Click();
  frmAbout* about = Forms::Find<frmAbout>();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(menu->Visible());
  EXPECT_FALSE(menu->isEnabled());
  EXPECT_EQ(about->Caption(), "About Tarnwick");
  EXPECT_EQ(FromQString(about->Label4->text()), "Version 5.4.14");
  EXPECT_EQ(FromQString(about->Text1->text()), Prog());
  about->Command2_Click();
  EXPECT_EQ(g.Report18aTrimSheets, 1);
  main_->SetCaption("About");
  about->Command1_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmAbout>());
  EXPECT_TRUE(menu->Visible());
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_EQ(main_->Caption(), "MAIN MENU");
}

// The main window with the about box open, as a user sees it: set TW_SHOTS_DIR=<folder>
// and run under xvfb-run with QT_QPA_PLATFORM=xcb.
TEST_F(MainMenuScreenTest, AboutBoxLook) {
  const char* shots = std::getenv("TW_SHOTS_DIR");
  if (shots == nullptr) GTEST_SKIP() << "set TW_SHOTS_DIR=<folder> for the screenshots";
  MakeSyntheticCompany(1, 2);
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  const auto shot = [&](const char* name) {
    test_support::RunUntilIdle();
    QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(std::string(shots) + "/" + name));
  };
  shot("main-menu.png");
  menu->About_Box_Click();
  shot("about-box-open.png");
  Forms::Find<frmAbout>()->Command1_Click();
  shot("about-box-closed.png");
}

// The IPIC panel of a company kept in thousands, as a user sees it: set TW_SHOTS_DIR=<folder>
// and run under xvfb-run with QT_QPA_PLATFORM=xcb. The reserve says it is in thousands.
TEST_F(MainMenuScreenTest, ReserveInThousandsLook) {
  const char* shots = std::getenv("TW_SHOTS_DIR");
  if (shots == nullptr) GTEST_SKIP() << "set TW_SHOTS_DIR=<folder> for the screenshots";
  MakeHistoryCompany({"Hardware", "Paint"}, 3);
  WriteText(InCompany("ipicinfw.dat"), "MONTH OF COMPANY YEAR-END:DECEMBER\r\nINDEX MONTH:DECEMBER\r\n");
  g.RoundToThousands = -3;
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadCompanySetup().ok);
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(FromQString(menu->Label5->text()).find("(dollars in thousands)"), String::npos);
  test_support::RunUntilIdle();
  QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(std::string(shots) + "/main-menu-thousands.png"));
}

TEST_F(MainMenuScreenTest, CompanySelectionButtonGoesBackToTheCompanyList) {
  MakeSyntheticCompany(1, 2);
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  g.PeriodsChanged = 0;
  menu->Command6_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmMAIN>());
  EXPECT_TRUE(Forms::IsLoaded<frmCoSelect>());
  EXPECT_EQ(main_->Caption(), "COMPANY SELECTION MENU");
}

TEST_F(MainMenuScreenTest, SaveLogFileKeepsACopyOfTheProblemLog) {
  MakeSyntheticCompany(1, 2);
  ASSERT_TRUE(OpenProblemLogForOutput());
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  // Ctrl+L: Ctrl+A selects all everywhere else.
  EXPECT_EQ(menu->WriteLogFile->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
  dialogs.ExpectInputBox("Tarnwick Problem Log", TextMatch::Any(), "Report 16 totals look wrong");
  dialogs.ExpectMsgBox("Tarnwick Problem Log", TextMatch::Contains("The problem log was saved as "), vbOK);
  menu->WriteLogFile_Click();
  bool copied = false;
  for (const auto& entry : std::filesystem::directory_iterator(Prog())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("TWSLogFileACME SUPPLY-", 0) == 0) {
      copied = true;
      EXPECT_NE(ReadFileBytes(entry.path().string()).find("Report 16 totals look wrong"), std::string::npos);
    }
  }
  EXPECT_TRUE(copied);
}

TEST_F(MainMenuScreenTest, ExitProgramEndsAtOnceWithoutSaving) {
  MakeSyntheticCompany(1, 2);
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  const std::string setup = Bytes(InCompany("coinfow.dat"));
  ASSERT_TRUE(main_->isVisible());
  menu->Command8_Click();
  EXPECT_FALSE(main_->isVisible());
  EXPECT_EQ(Bytes(InCompany("coinfow.dat")), setup);
}

TEST_F(MainMenuScreenTest, PictureButtonShowsTheSpreadsheetComponentsSheets) {
  MakeSyntheticCompany(1, 2);
  WorkbookGrid book;
  book.SetNumSheets(2);
  book.SetSheetName(1, "Report 23S");
  book.SetSheetName(2, "Report 24");
  book.SetTextRC(7, 5, "RESERVE");
  WriteWorkbook(book, InCompany("reports.xlp"));
  ScriptedDialogs dialogs;
  frmMAIN* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->fpSpread1.ImportWorkbook(InCompany("reports.xlp")));
  EXPECT_FALSE(Shown(menu->fpSpread1View));
  menu->Command28_Click();
  ASSERT_TRUE(Shown(menu->fpSpread1View));
  EXPECT_EQ(menu->fpSpread1View->Book().NumSheets(), 2);
  EXPECT_EQ(menu->fpSpread1View->Book().SheetName(2), "Report 24");
  EXPECT_EQ(menu->fpSpread1View->Book().DisplayText(1, 7, 5), "RESERVE");
  menu->Command28_Click();
  EXPECT_FALSE(Shown(menu->fpSpread1View));
}

}  // namespace
}  // namespace tw
