// The company setup screen driven through its handlers, offscreen: loading the fields, the
// checks of "Main Menu" (nothing is taken or written before all of them pass), the write,
// the read-back and the main menu's captions, and a new company set up end to end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <filesystem>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/company_transaction.h"
#include "core/state/shared_state.h"
#include "mainmenu_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/cosetup/company_setup_hooks.h"
#include "shell/logic/company_setup_fields.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/pools_periods_sheets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/mainmenu/shell_screens.h"
#include "shell/screens/frmCoSelect.h"
#include "tests/support/other_process_lock.h"

namespace tw {
namespace {

using testing_mainmenu::MainMenuTest;

String Text(const QLineEdit* edit) { return FromQString(edit->text()); }
String Text(const QComboBox* combo) { return FromQString(combo->currentText()); }
bool Shown(const QWidget* widget) { return !widget->isHidden(); }

class CompanySetupScreenTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    RegisterShellScreens();  // the setup screen's way back to the main menu
    main_ = std::make_unique<MDIForm1>();
    main_->showMaximized();
  }
  void TearDown() override {
    main_.reset();
    MainMenuTest::TearDown();
  }
  // The company with its main menu open, then the setup screen from its button.
  FrmCoInfoA* OpenSetupFromMainMenu() {
    ScriptedDialogs dialogs;
    frmMAIN* menu = Forms::Show<frmMAIN>();
    EXPECT_NE(menu, nullptr);
    if (!menu) return nullptr;
    menu->Command3_Click();
    return Forms::Find<FrmCoInfoA>();
  }
  String SetupFile() const { return Bytes(InCompany("coinfow.dat")); }

  std::unique_ptr<MDIForm1> main_;
};

TEST_F(CompanySetupScreenTest, LoadShowsTheSettings) {
  MakeSyntheticCompany(3, 4);
  g.CompanyName = "Acme Tax Reporting";
  g.LayerPricingMethod = 0;
  g.IndexRoundingPrecision = 5;
  g.UnicapMode = UnicapMultipleRates;
  g.YearsOptionOff = 1;
  g.RoundToThousands = -3;
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(main_->Caption(), "COMPANY SETUP, METHODS SETTINGS & POOLS MAINTENANCE");
  EXPECT_EQ(Text(setup->CiInf60), "Acme Tax Reporting");
  EXPECT_EQ(Text(setup->CiInf65), "Single index, Inflator=deflator index");
  EXPECT_EQ(Text(setup->CiInf70), "5");
  EXPECT_EQ(Text(setup->CiInf67), "Multiple UNICAP rates used for at least one year");
  EXPECT_EQ(Text(setup->CiInf68), "Cost");
  EXPECT_EQ(Text(setup->CiInf69), "Yes");
  EXPECT_EQ(Text(setup->Combo1), "No");
  EXPECT_FALSE(Shown(setup->CiInf66));  // a "tax" company: no add-back choice
  EXPECT_FALSE(Shown(setup->lblCiInf66));
  EXPECT_FALSE(Shown(setup->CiInf61));  // the company has a layer history
  EXPECT_EQ(FromQString(setup->Command3->text()), "Go to Period Maintenance");
  EXPECT_EQ(FromQString(setup->Label3->text()), "POOLS MAINTENANCE TABLE");
  EXPECT_FALSE(setup->CalendarModeOn());
  EXPECT_EQ(g.BuilderWriting, 0);
  // Entries whose screen has registered no opener stay disabled.
  EXPECT_FALSE(setup->mnuIpicSettings->isEnabled());
  EXPECT_FALSE(setup->Command4->isEnabled());
}

TEST_F(CompanySetupScreenTest, FocusColoursMarkAChangedField) {
  MakeSyntheticCompany(1, 2);
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  setup->Field_GotFocus(setup->CiInf60);
  EXPECT_EQ(setup->CiInf60->property("twBackground").toString(), QStringLiteral("rgb(255, 255, 0)"));
  EXPECT_EQ(g.FieldTextOnFocus, "ACME SUPPLY");
  setup->Field_LostFocus(setup->CiInf60);
  EXPECT_EQ(setup->CiInf60->property("twBackground").toString(), QStringLiteral("rgb(255, 255, 255)"));
  setup->Field_GotFocus(setup->CiInf65);
  setup->CiInf65->setCurrentIndex(1);
  setup->Field_LostFocus(setup->CiInf65);
  EXPECT_EQ(setup->CiInf65->property("twBackground").toString(), QStringLiteral("rgb(255, 0, 0)"));
}

// Typed entries are not dropped on the way out: the window's close button and leaving
// the program ask (No keeps the screen, and the program, with the entry); an unchanged
// screen goes without a question; Yes leaves the company as it was on disk.
TEST_F(CompanySetupScreenTest, LeavingWithUnsavedEntriesAsksFirst) {
  MakeSyntheticCompany(2, 2);
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  const std::string before = SetupFile();
  EXPECT_FALSE(setup->EntriesChanged());
  setup->CiInf60->setText(QStringLiteral("ACME SUPPLY WEST"));
  setup->Book().SetSheet(1);
  setup->Book().UserEdit(3, 2, "FASTENERS");
  ASSERT_TRUE(setup->EntriesChanged());

  const char* title = "COMPANY SETUP NOT SAVED";
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(title, TextMatch::Contains("have not been saved"), vbNo,
                         vbYesNo + vbDefaultButton2 + vbExclamation);
    setup->close();
    QApplication::processEvents();
  }
  ASSERT_TRUE(Forms::IsLoaded<FrmCoInfoA>());
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(title, TextMatch::Any(), vbNo);
    EXPECT_FALSE(main_->close());  // the program stays open
  }
  ASSERT_TRUE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(Text(setup->CiInf60), "ACME SUPPLY WEST");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(title, TextMatch::Any(), vbYes);
    setup->close();
    QApplication::processEvents();
  }
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(SetupFile(), before);

  // Saved by "Main Menu": nothing more to ask.
  setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  setup->CiInf60->setText(QStringLiteral("ACME SUPPLY EAST"));
  {
    ScriptedDialogs dialogs;
    setup->cmdContinuea_Click();
  }
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(Trim(g.CompanyName), "ACME SUPPLY EAST");
}

// The number of closed periods is read as the setup file reads it: digits only, 1 to 100.
// An entry the file would refuse, or read as another count, is refused naming the entry.
TEST_F(CompanySetupScreenTest, NumberOfClosedPeriodsIsReadAsTheSetupFileReadsIt) {
  MakeSyntheticCompany(1, 3);
  std::filesystem::remove(InCompany("bhist.dat"));  // without history the number can be changed
  ASSERT_TRUE(ReadCompanySetup().ok);               // the company as the program opens it
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  ASSERT_TRUE(Shown(setup->CiInf61));
  EXPECT_EQ(Text(setup->CiInf61), "3");
  struct Case {
    const char* entry;
    int taken;  // 0: refused
  };
  const Case cases[] = {{"1e1", 0},  {"0x10", 0}, {"1,0", 0}, {"3.5", 0}, {"", 0},  {"-1", 0},
                        {"+3", 0},   {"0", 0},    {"101", 0}, {"999999", 0},  // the field holds six characters
                        {"11", 11},  {" 3 ", 3},  {"100", 100}};
  Integer marked = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    setup->CiInf61->setText(QString::fromLatin1(c.entry));
    ScriptedDialogs dialogs;
    if (c.taken == 0) {
      dialogs.ExpectMsgBox(TextMatch::Any(),
                           String("Invalid year entry.\r\nThe number of LIFO periods closed \"") + Trim(c.entry) +
                               "\" is not taken: it is a whole number from 1 to 100, in digits only (such as 11)."
                               "\r\nPlease re-enter.",
                           vbOK, vbOKOnly);
    }
    setup->CiInf61_LostFocus();
    dialogs.Verify();
    if (c.taken != 0) marked = static_cast<Integer>(c.taken);
    setup->Book().SetSheet(kPeriodsSheet);
    EXPECT_EQ(setup->Book().RowHeadingText(marked), std::to_string(marked) + " *");
  }
  EXPECT_EQ(g.PeriodsClosed, 3);  // taken only by "Main Menu"

  // "Main Menu" refuses what the field refuses, and takes and writes nothing.
  const std::string before = SetupFile();
  for (const char* bad : {"101", "1e1", "3.5"}) {
    SCOPED_TRACE(bad);
    setup->CiInf61->setText(QString::fromLatin1(bad));
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains(String("\"") + bad + "\" is not taken"), vbOK);
    setup->cmdContinuea_Click();
    dialogs.Verify();
    EXPECT_TRUE(Forms::IsLoaded<FrmCoInfoA>());
    EXPECT_EQ(SetupFile(), before);
    EXPECT_EQ(g.PeriodsClosed, 3);
  }
  setup->CiInf61->setText(QStringLiteral(" 7 "));
  ScriptedDialogs dialogs;
  setup->cmdContinuea_Click();
  EXPECT_EQ(g.PeriodsClosed, 7);
  EXPECT_NE(SetupFile().find("Number of LIFO periods closed:7\r\n"), std::string::npos);
}

TEST_F(CompanySetupScreenTest, NoNamedPoolAsksToEnterPoolData) {
  MakeSyntheticCompany(2, 2);
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  setup->Book().SetSheet(kPoolsSheet);
  setup->Book().SetTextRC(1, 1, "");
  setup->Book().SetTextRC(2, 1, "  ");
  const std::string before = SetupFile();
  {
    ScriptedDialogs dialogs;
    // The two pools have layer history: each goes only when the user says so.
    for (const char* pool : {"pool 1", "pool 2"})
      dialogs.ExpectMsgBox(kPoolLeavingTitle, TextMatch::Contains(String("The name of ") + pool), vbYes);
    dialogs.ExpectMsgBox("ENTER POOL DATA",
                         "Pool names and base years must be entered before entering LIFO historical data.\r\n\r\n"
                         "These need not be entered to run IPIC index calculations.\r\n\r\n"
                         "Do you want to enter these now?",
                         vbYes, vbYesNo + vbCritical);
    setup->cmdContinuea_Click();
  }
  EXPECT_TRUE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(SetupFile(), before);
  EXPECT_EQ(g.PoolName(1), "Pool 1");
  // No: saved without pools.
  ScriptedDialogs dialogs;
  for (int pool = 1; pool <= 2; ++pool) dialogs.ExpectMsgBox(kPoolLeavingTitle, TextMatch::Any(), vbYes);
  dialogs.ExpectMsgBox("ENTER POOL DATA", TextMatch::Any(), vbNo);
  setup->cmdContinuea_Click();
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(g.PoolCount, 0);
}

// Clearing the name of a pool with layer history takes it out of the company only after a
// question that names it and its LIFO inventory: Yes removes it (the setup file loses the
// pool and its base-period mark, and keeps it as a pool taken out with its history), No keeps it and saves the other changes, Cancel saves
// nothing and the screen stays. A pool without history goes without a question.
TEST_F(CompanySetupScreenTest, ClearingTheNameOfAPoolWithHistoryAsksFirst) {
  struct Case {
    const char* name;
    int answer;
    bool saved;
    bool kept;
  } cases[] = {{"cancel", vbCancel, false, true}, {"no", vbNo, true, true}, {"yes", vbYes, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forms::UnloadAll();
    ForgetCompanyOnDisk(Company());
    MakeSyntheticCompany(3, 1);
    FrmCoInfoA* setup = OpenSetupFromMainMenu();
    ASSERT_NE(setup, nullptr);
    setup->CiInf60->setText(QStringLiteral("ACME SUPPLY WEST"));
    setup->Book().SetSheet(kPoolsSheet);
    setup->Book().SetTextRC(3, 1, "");
    const std::string before = SetupFile();
    ASSERT_NE(before.find("Base period for pools:1,2,3\r\n"), std::string::npos) << before;
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(kPoolLeavingTitle,
                           TextMatch::Contains("The name of pool 3 - Pool 3 has been cleared. Its layer history runs "
                                               "to 12/31/2000, with a LIFO inventory of $30,000."),
                           c.answer, vbYesNoCancel + vbExclamation + vbDefaultButton2);
      setup->cmdContinuea_Click();
    }
    EXPECT_EQ(Forms::IsLoaded<FrmCoInfoA>(), !c.saved);
    const std::string after = SetupFile();
    if (!c.saved) {
      EXPECT_EQ(after, before);
    }
    EXPECT_EQ(after.find("Company name:ACME SUPPLY WEST") != std::string::npos, c.saved);
    EXPECT_EQ(after.find("\r\n3   Pool 3") != std::string::npos, c.kept) << after;
    // Removed, the pool is kept with its base period and name: named again, it takes its
    // history back.
    EXPECT_EQ(after.find("\r\nPool taken out with its layer history:3,1,Pool 3\r\n") != std::string::npos,
              c.saved && !c.kept)
        << after;
    EXPECT_EQ(after.find(c.kept ? "Base period for pools:1,2,3\r\n" : "Base period for pools:1,2\r\n") !=
                  std::string::npos,
              true)
        << after;
  }
  // A pool whose base period is the period under way has no history: no question.
  Forms::UnloadAll();
  ForgetCompanyOnDisk(Company());
  MakeSyntheticCompany(3, 1);
  g.PoolBasePeriod(3) = 2;
  ASSERT_TRUE(WriteCompanySetup().ok);
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  setup->Book().SetSheet(kPoolsSheet);
  setup->Book().SetTextRC(3, 1, "");
  ScriptedDialogs dialogs;
  setup->cmdContinuea_Click();
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(SetupFile().find("\r\n3   Pool 3"), std::string::npos);
}

TEST_F(CompanySetupScreenTest, TwoBasePeriodsForAPoolAreRefusedAndNothingIsWritten) {
  MakeSyntheticCompany(3, 4);
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  setup->CiInf60->setText(QStringLiteral("Renamed Co"));
  {
    ScriptedDialogs dialogs;
    setup->Command3_Click();  // to the periods sheet
  }
  ASSERT_TRUE(setup->PeriodsSheetShown());
  setup->Book().SetTextRC(3, 4, kBaseMark);  // pool 3: a second mark
  const std::string before = SetupFile();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), "Multiple Base periods for Pool 3 Please Correct.", vbOK, vbOKOnly);
    setup->cmdContinuea_Click();
  }
  EXPECT_TRUE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(SetupFile(), before);
  EXPECT_EQ(g.CompanyName, "ACME SUPPLY");  // nothing taken
  EXPECT_EQ(g.PoolBasePeriod(3), 1);
  EXPECT_EQ(g.PeriodsChanged, 0);
}

TEST_F(CompanySetupScreenTest, MainMenuWritesReadsBackAndRefreshesTheMainMenu) {
  MakeSyntheticCompany(2, 3);
  // Pool 2 holds no record yet (the synthetic company's records cleared), so that its mark
  // moves without the question about a pool's stored records.
  g.CurrentPool = 2;
  ASSERT_TRUE(GetLapse().ok);
  for (long k = 1; k <= g.PeriodsClosed; ++k) ClearHistoryPeriod(k);
  ASSERT_TRUE(WriteLayerHistory().ok);
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  setup->CiInf60->setText(QStringLiteral(" acme supply "));  // letter case and blanks only
  setup->CiInf65->setCurrentIndex(1);                        // "Dual index"
  setup->Combo1->setCurrentIndex(1);                         // years option off
  setup->List2->setCurrentIndex(1);
  {
    ScriptedDialogs dialogs;
    setup->Command3_Click();
  }
  WorkbookGrid& book = setup->Book();
  ASSERT_TRUE(book.UserEdit(3, 1, "FY 2002"));
  book.UserDoubleClick(2, 3);  // pool 2 based in period 2
  g.PeriodsChanged = 0;
  {
    ScriptedDialogs dialogs;
    setup->cmdContinuea_Click();
  }
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(g.PeriodsChanged, 0);
  EXPECT_EQ(g.HoldGetCoinfoWhereFrom, "frmCoInfoA-1");
  // What the file now holds, read back.
  EXPECT_EQ(g.CompanyName, "acme supply");
  EXPECT_EQ(g.LayerPricingMethod, DualIndex);
  EXPECT_EQ(g.YearsOptionOff, 1);
  EXPECT_EQ(g.LegalSizePaper, 1);
  EXPECT_EQ(g.PoolBasePeriod(2), 2);
  EXPECT_EQ(g.PoolBasePeriod(1), 1);
  EXPECT_EQ(g.PeriodName(3), "FY 2002");
  EXPECT_EQ(g.SaveFileType, kFileTypeDefault);
  frmMAIN* menu = Forms::Find<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Visible());
  EXPECT_EQ(main_->Caption(), "MAIN MENU");
  EXPECT_EQ(Text(menu->Text3), "Last Period Closed=FY 2002");
  EXPECT_EQ(FromQString(menu->Frame1->title()), "HISTORICAL DATA(12/31/2000 to FY 2002)");
  EXPECT_EQ(FromQString(menu->Command10->text()), "Unclose FY 2002");
  EXPECT_FALSE(Shown(menu->Command30));  // layer pricing method 5: no Report 15

  // A real rename marks the company list stale.
  setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  setup->CiInf60->setText(QStringLiteral("Acme Supply West"));
  ScriptedDialogs dialogs;
  setup->cmdContinuea_Click();
  EXPECT_EQ(g.PeriodsChanged, 1);
}

// Through the screen, as a user does it: Delete on the label of closed period 2, on the periods
// sheet, and a 3 by 3 block pasted with Ctrl+V on pool 2's name of a cost company (its BLS group
// column hidden): each refused in one box naming what it would have changed, and the Main Menu
// then writes coinfow.dat with the label, the pool's name and its BLS group as they were
// (read back as the next opening reads it, and on the main menu).
TEST_F(CompanySetupScreenTest, AClosedLabelIsNotEmptiedAndAPasteNeverReachesAHiddenColumn) {
  MakeSyntheticCompany(2, 3);
  ASSERT_TRUE(ReadCompanySetup().ok);
  const String label = g.PeriodName(2);
  const String name = g.PoolName(2);
  const String group = g.PoolBlsGroup(2);
  ASSERT_FALSE(Trim(label).empty());
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  WorkbookGrid& book = setup->Book();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kGridEntryRefusedTitle,
                         TextMatch::Contains("Nothing was pasted: the block of 3 row(s) by 3 column(s) pasted at A2"),
                         vbOK);
    book.SetSelection(2, 1, 2, 1);
    book.PlaceActiveCell(2, 1);
    setup->F1Book1->Sync();
    setup->F1Book1->setFocus();
    CurrentGridClipboard().SetText("a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n");
    QTest::keyClick(setup->F1Book1, Qt::Key_V, Qt::ControlModifier);
    dialogs.Verify();
    EXPECT_NE(dialogs.Shown().at(0).text.find("column B (BLS Group) is hidden"), String::npos);
  }
  EXPECT_EQ(book.TextRC(2, 1), Trim(name));
  setup->Command3_Click();
  ASSERT_EQ(book.Sheet(), kPeriodsSheet);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kGridEntryRefusedTitle,
                         TextMatch::Contains("The label of period 2 (" + Trim(label) + ") in row 2"), vbOK);
    book.SetSelection(2, 1, 2, 1);
    book.PlaceActiveCell(2, 1);
    setup->F1Book1->Sync();
    setup->F1Book1->setFocus();
    QTest::keyClick(setup->F1Book1, Qt::Key_Delete);
    dialogs.Verify();
  }
  EXPECT_EQ(book.TextRC(2, 1), Trim(label));
  {
    ScriptedDialogs dialogs;
    setup->cmdContinuea_Click();
  }
  ASSERT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  ASSERT_TRUE(ReadCompanySetup().ok);  // the file as the next opening reads it
  EXPECT_EQ(g.PeriodName(2), Trim(label));
  EXPECT_EQ(Trim(g.PoolName(2)), Trim(name));
  EXPECT_EQ(Trim(g.PoolBlsGroup(2)), Trim(group));
}

// Through the screen, as a user renames periods: on a company of three closed periods
// (12/31/2000 to 12/31/2002), closed period 3 given period 1's label typed, with Ctrl+V (in
// other spellings: "12-31-2000", " 12/31/00 ") or picked from the calendar is refused in one box
// naming both periods, and the cell keeps its label; the Main Menu then leaves coinfow.dat as it
// was, byte for byte, and the labels read back are the company's. A duplicate that reaches the
// sheet by no door of the user's is refused by the Main Menu itself, naming both periods, and
// nothing is written.
TEST_F(CompanySetupScreenTest, APeriodLabelAnotherPeriodHoldsIsRefusedByEveryDoor) {
  MakeSyntheticCompany(2, 3);
  ASSERT_TRUE(ReadCompanySetup().ok);
  ASSERT_EQ(g.PeriodName(1), "12/31/2000");
  ASSERT_EQ(g.PeriodName(3), "12/31/2002");
  const std::string before = SetupFile();
  enum class Door { kTyped, kKeyPaste, kCalendar };
  struct Case {
    Door door;
    const char* entry;
  };
  const Case cases[] = {{Door::kTyped, "12/31/2000"},
                        {Door::kKeyPaste, "12-31-2000"},
                        {Door::kKeyPaste, " 12/31/00 "},
                        {Door::kCalendar, ""}};
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  WorkbookGrid& book = setup->Book();
  {
    ScriptedDialogs dialogs;
    setup->Command3_Click();
  }
  ASSERT_EQ(book.Sheet(), kPeriodsSheet);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door == Door::kTyped ? "typed" : c.door == Door::kKeyPaste ? "Ctrl+V" : "calendar");
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kGridEntryRefusedTitle,
                         TextMatch::Contains("for period 3 (now 12/31/2002) in row 3 of the Period Labels is the label of "
                                             "period 1 (12/31/2000) in row 1"),
                         vbOK);
    book.SetSelection(3, 1, 3, 1);
    book.PlaceActiveCell(3, 1);
    switch (c.door) {
      case Door::kTyped:  // the cell's editor opened (F2), holding the entry, Enter
        setup->F1Book1->Sync();
        setup->F1Book1->setFocus();
        QTest::keyClick(setup->F1Book1, Qt::Key_F2);
        ASSERT_TRUE(setup->F1Book1->IsEditing());
        setup->F1Book1->Editor()->setText(QString::fromStdString(c.entry));
        QTest::keyClick(setup->F1Book1->Editor(), Qt::Key_Return);
        break;
      case Door::kKeyPaste:
        setup->F1Book1->Sync();
        setup->F1Book1->setFocus();
        CurrentGridClipboard().SetText(String(c.entry) + "\r\n");
        QTest::keyClick(setup->F1Book1, Qt::Key_V, Qt::ControlModifier);
        break;
      case Door::kCalendar:
        setup->Calendar1_DblClick(QDate(2000, 12, 31));
        break;
    }
    dialogs.Verify();
    EXPECT_EQ(book.EntryRC(3, 1), "12/31/2002");
  }
  {
    ScriptedDialogs dialogs;
    setup->cmdContinuea_Click();
  }
  ASSERT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(SetupFile(), before);
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(g.PeriodName(1), "12/31/2000");
  EXPECT_EQ(g.PeriodName(3), "12/31/2002");

  // A duplicate on the sheet by no door of the user's: the Main Menu refuses it, naming both.
  setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  {
    ScriptedDialogs dialogs;
    setup->Command3_Click();
  }
  setup->Book().SetTextRC(2, 1, "12/31/2000");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Contains("NOT SAVED"),
                         TextMatch::Contains("The label \"12/31/2000\" for period 2 in row 2 of the Period Labels is "
                                             "the label of period 1 (12/31/2000) in row 1"),
                         vbOK);
    setup->cmdContinuea_Click();
  }
  EXPECT_TRUE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(SetupFile(), before);
}

// A pool name or BLS group typed into the pools sheet, pasted with Ctrl+V in the grid or with
// Edit > Paste is kept as it was typed, whatever it spells: "0110" was once saved as "110",
// "1,000" as "1000", "12-2015" as "12/1/2015" and "1e3" as "1000". Read where the user reads
// them: the sheet, and the setup file the Main Menu button writes, read back.
TEST_F(CompanySetupScreenTest, PoolNamesAndBlsGroupsAreKeptAsTyped) {
  MakeSyntheticCompany(2, 3);
  const char* const names[] = {"0110", "1,000", "12-2015", "1e3", "5%", " Paint "};
  const char* const groups[] = {"0120", "2,000", "1-2016", "2e1", "(5)", "07"};
  constexpr Long kNames = static_cast<Long>(std::size(names));
  enum class Road { kTyped, kKeyPaste, kMenuPaste };
  const Road roads[] = {Road::kTyped, Road::kKeyPaste, Road::kMenuPaste};
  for (size_t r = 0; r < std::size(roads); ++r) {
    const Road road = roads[r];
    SCOPED_TRACE(road == Road::kTyped ? "typed" : road == Road::kKeyPaste ? "Ctrl+V" : "Edit > Paste");
    FrmCoInfoA* setup = OpenSetupFromMainMenu();
    ASSERT_NE(setup, nullptr);
    WorkbookGrid& book = setup->Book();
    ASSERT_EQ(book.Sheet(), kPoolsSheet);
    // The BLS group column shows for a new company only, or once Retail is chosen: a paste of
    // two columns reaches it only where it is shown (into a hidden column it is refused).
    if (road != Road::kTyped) ShowBlsGroupColumn(book, true);
    const Long first = 3 + static_cast<Long>(r) * kNames;
    for (Long k = 0; k < kNames; ++k) {
      const Long row = first + k;
      book.SetSelection(row, 1, row, 1);
      book.PlaceActiveCell(row, 1);
      setup->F1Book1->Sync();
      setup->F1Book1->setFocus();
      if (road == Road::kTyped) {
        QTest::keyClicks(setup->F1Book1, QString::fromLatin1(names[k]));
        QTest::keyClick(setup->F1Book1, Qt::Key_Return);
        ASSERT_TRUE(book.UserEdit(row, 2, groups[k]));  // the hidden column, as a user's entry
      } else {
        CurrentGridClipboard().SetText(String(names[k]) + "\t" + groups[k] + "\r\n");
        if (road == Road::kKeyPaste) QTest::keyClick(setup->F1Book1, Qt::Key_V, Qt::ControlModifier);
        else setup->mnuPaste_Click();
      }
      EXPECT_EQ(book.CellTypeRC(row, 1), GridCellType::kText) << names[k];
      EXPECT_EQ(book.TextRC(row, 1), names[k]);
      EXPECT_EQ(book.TextRC(row, 2), groups[k]);
    }
    {
      ScriptedDialogs dialogs;
      setup->cmdContinuea_Click();
    }
    ASSERT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
    ASSERT_TRUE(ReadCompanySetup().ok);  // the file as the next opening reads it
    for (Long k = 0; k < kNames; ++k) {
      EXPECT_EQ(Trim(g.PoolName(first + k)), Trim(names[k]));  // kept in a field of its own width
      EXPECT_EQ(Trim(g.PoolBlsGroup(first + k)), Trim(groups[k]));
    }
  }
}

// (A layer pricing method outside the list's 1 to 5 is refused by the setup file's reader,
// so only the rounding precision can stand outside its list.)
TEST_F(CompanySetupScreenTest, SettingsTheListsDoNotOfferAreKept) {
  MakeSyntheticCompany(1, 2);
  g.IndexRoundingPrecision = 9;
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadCompanySetup().ok);
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->CiInf70->currentIndex(), -1);
  ScriptedDialogs dialogs;
  setup->cmdContinuea_Click();
  EXPECT_EQ(g.IndexRoundingPrecision, 9);
  EXPECT_NE(SetupFile().find("Rounding precision for cumulative indexes:9"), std::string::npos);
}

TEST_F(CompanySetupScreenTest, AFailedWriteKeepsTheScreenAndTheCompanyAsTheyWere) {
  MakeSyntheticCompany(2, 3);
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  setup->CiInf60->setText(QStringLiteral("New Name Inc"));
  setup->Book().SetSheet(kPoolsSheet);
  setup->Book().SetTextRC(4, 1, "Paint");
  {
    // Another program holds the company: the write cannot take the company's lock.
    test_support::LockHeldElsewhere other(g.DiskDriveDefault);
    ASSERT_TRUE(other.Held());
    ScriptedDialogs dialogs;
    setup->cmdContinuea_Click();
  }
  ASSERT_EQ(fileMessages_.size(), 1u);
  // Refused before anything is written, as the company's lock cannot be taken.
  EXPECT_NE(fileMessages_[0].find(kCompanyBusyMessage), String::npos) << fileMessages_[0];
  EXPECT_NE(fileMessages_[0].find("was not written"), String::npos) << fileMessages_[0];
  EXPECT_TRUE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(Text(setup->CiInf60), "New Name Inc");
  EXPECT_EQ(setup->Book().TextRC(4, 1), "Paint");
  EXPECT_EQ(g.CompanyName, "ACME SUPPLY");
  EXPECT_EQ(g.PoolCount, 2);
  EXPECT_EQ(g.PoolName(4), "");
  EXPECT_EQ(g.PeriodsChanged, 0);
  // The company free again: the same entries are saved.
  ScriptedDialogs dialogs;
  setup->cmdContinuea_Click();
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(g.CompanyName, "New Name Inc");
  EXPECT_EQ(Trim(g.PoolName(4)), "Paint");
}

// "Main Menu" leads to the main menu above the setup screen, through the hook the main
// menu's folder registers: until then it stays disabled.
TEST_F(CompanySetupScreenTest, MainMenuButtonWaitsForTheMainMenuToBeRegistered) {
  MakeSyntheticCompany(1, 2);
  RegisterCompanySetupHooks({});
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  EXPECT_FALSE(setup->cmdContinuea->isEnabled());
  Forms::Unload<FrmCoInfoA>();
  RegisterShellScreens();
  setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  EXPECT_TRUE(setup->cmdContinuea->isEnabled());
}

TEST_F(CompanySetupScreenTest, RegisteredScreensEnableRebaseAndIpicSettings) {
  MakeSyntheticCompany(1, 2);
  int rebase = 0, settings = 0;
  RegisterMenuTarget(MenuTarget::Rebase, [&] {
    ++rebase;
    EXPECT_EQ(g.RebaseMode, 1);
  });
  RegisterMenuTarget(MenuTarget::IpicMethodSettings, [&] { ++settings; });
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  EXPECT_TRUE(setup->Command4->isEnabled());
  EXPECT_TRUE(setup->mnuIpicSettings->isEnabled());
  setup->Command4_Click();
  EXPECT_EQ(rebase, 1);
  EXPECT_TRUE(Forms::IsLoaded<FrmCoInfoA>());
  const std::string before = SetupFile();
  setup->CiInf60->setText(QStringLiteral("Not saved"));
  {
    ScriptedDialogs dialogs;  // the typed name is let go only when the user says so
    dialogs.ExpectMsgBox("COMPANY SETUP NOT SAVED", TextMatch::Any(), vbNo);
    setup->mnuIpicSettings_Click();
    EXPECT_EQ(settings, 0);
    dialogs.ExpectMsgBox("COMPANY SETUP NOT SAVED", TextMatch::Any(), vbYes);
    setup->mnuIpicSettings_Click();
  }
  EXPECT_EQ(settings, 1);
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(SetupFile(), before);
}

TEST_F(CompanySetupScreenTest, ANewCompanyIsSetUpEndToEnd) {
  // A company opened before leaves nothing behind in the new one.
  MakeSyntheticCompany(3, 4);
  const String newFolder = Company() + "/newco";
  std::filesystem::create_directories(newFolder);
  UseCompanyFolder(newFolder);
  g.CompanyName.clear();
  g.PeriodsClosed = 0;
  ShowCompanySetupForNewCompany();
  FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(g.NewCompanyFlag, 1);
  EXPECT_EQ(Text(setup->CiInf60), "");
  EXPECT_TRUE(Shown(setup->CiInf61));
  EXPECT_EQ(Text(setup->CiInf61), "");
  WorkbookGrid& book = setup->Book();
  EXPECT_EQ(book.TextRC(1, 1), "");  // no pool of the company before
  EXPECT_FALSE(book.ColHiddenAt(2));  // the BLS group column for a new company

  setup->CiInf60->setText(QStringLiteral("Beta Retail Co"));
  setup->CiInf68->setCurrentIndex(1);  // Retail
  setup->CiInf68_Click();
  setup->CiInf65->setCurrentIndex(2);  // "Dual index, Inflator=Prior y/e index"
  setup->CiInf61->setText(QStringLiteral("2"));
  {
    ScriptedDialogs dialogs;
    setup->CiInf61_LostFocus();
  }
  ASSERT_TRUE(book.UserEdit(1, 1, "Apparel"));
  ASSERT_TRUE(book.UserEdit(1, 2, "3"));
  ASSERT_TRUE(book.UserEdit(2, 1, "Home"));
  {
    ScriptedDialogs dialogs;
    setup->Command3_Click();
  }
  ASSERT_TRUE(book.UserEdit(1, 1, "1/31/2015"));
  ASSERT_TRUE(book.UserEdit(2, 1, "1/31/2016"));
  book.UserDoubleClick(1, 2);
  book.UserDoubleClick(2, 3);
  {
    ScriptedDialogs dialogs;
    setup->cmdContinuea_Click();
  }
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  ASSERT_TRUE(FileThere(newFolder + "/coinfow.dat"));
  EXPECT_EQ(g.CompanyName, "Beta Retail Co");
  EXPECT_EQ(g.RetailOrCost, RetailMethod);
  EXPECT_EQ(g.LayerPricingMethod, DualPriorYearEnd);
  EXPECT_EQ(g.PeriodsClosed, 2);
  EXPECT_EQ(g.PoolCount, 2);
  EXPECT_EQ(Trim(g.PoolName(1)), "Apparel");
  EXPECT_EQ(g.PoolBlsGroup(1), "3");
  EXPECT_EQ(g.PoolBasePeriod(2), 2);
  EXPECT_EQ(g.PoolName(3), "");
  EXPECT_EQ(g.PeriodName(2), "1/31/2016");
  frmMAIN* menu = Forms::Find<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Visible());
  EXPECT_EQ(Text(menu->Text1), "Beta Retail Co");
  EXPECT_EQ(Text(menu->Text3), "Last Period Closed=1/31/2016");
  EXPECT_FALSE(Shown(menu->Frame6));  // retail
}

TEST_F(CompanySetupScreenTest, Report26SwitchForAllCompaniesLivesInTheOptionsFile) {
  MakeSyntheticCompany(1, 2);
  WriteText(InProg("tarnwick.ini"), "enable report 26 for all companies = yes\r\nIPICCheckBox1 = NO\r\n");
  FrmCoInfoA* setup = OpenSetupFromMainMenu();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(g.GlobalReport26, 1);
  EXPECT_TRUE(setup->EnableReport26forallcompaniesOn->isChecked());
  EXPECT_FALSE(setup->EnableReport26forallcompaniesOff->isChecked());
  setup->EnableReport26forallcompaniesOff_Click();
  EXPECT_EQ(g.GlobalReport26, 0);
  EXPECT_TRUE(setup->EnableReport26forallcompaniesOff->isChecked());
  EXPECT_FALSE(setup->EnableReport26forallcompaniesOn->isChecked());
  EXPECT_NE(Bytes(InProg("tarnwick.ini")).find("ENABLE REPORT 26 FOR ALL COMPANIES = NO"), std::string::npos);
}

TEST_F(CompanySetupScreenTest, CompanySelectionLeadsANewCompanyThroughSetupToTheMainMenu) {
  const String folder = Company() + "/fresh";
  WriteText(folder + "/notes.txt", "x");
  frmCoSelect* selection = nullptr;
  {
    ScriptedDialogs dialogs;
    selection = Forms::Show<frmCoSelect>();
    ASSERT_NE(selection, nullptr);
    dialogs.ExpectOpenFile(TextMatch::Any(), folder + "/notes.txt");
    dialogs.ExpectMsgBox("CREATE NEW Tarnwick COMPANY DATA FILES", TextMatch::Any(), vbYes);
    selection->Command2_Click();
  }
  FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(g.DiskDriveDefault, folder + "/");
  setup->CiInf60->setText(QStringLiteral("Fresh Foods"));
  setup->Book().SetSheet(kPoolsSheet);
  ASSERT_TRUE(setup->Book().UserEdit(1, 1, "Grocery"));
  ScriptedDialogs dialogs;
  setup->cmdContinuea_Click();
  EXPECT_TRUE(FileThere(folder + "/coinfow.dat"));
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_FALSE(Forms::IsLoaded<frmCoSelect>());
  frmMAIN* menu = Forms::Find<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Text(menu->Text1), "Fresh Foods");
  EXPECT_EQ(g.PeriodsClosed, 1);
  EXPECT_EQ(g.PeriodsChanged, 1);  // the company list gains a company
}

}  // namespace
}  // namespace tw
