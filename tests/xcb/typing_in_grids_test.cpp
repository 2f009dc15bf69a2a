// Typing into every editing grid under a real X server: company setup's pools and periods
// sheets, Screen 3 and the Report 16 history editor. Keys go to the window the way the X
// server delivers them (to the focused widget, then up the widget tree when unused), with
// Shift pressed and released around capitals and symbols as a user's keyboard does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "company_builder.h"
#include "core/files/company_setup.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/frmScreen3.h"
#include "input/input_screens.h"
#include "ipic/datainput/frmIpicData.h"
#include "platform/gridio/workbook_io.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/pools_periods_sheets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/test_company.h"
#include "tests/support/screen_test_end.h"
#include "tests/support/test_files.h"
#include "tests/xcb/click_cell.h"

namespace tw {
namespace {

// Types `text` into the window as a keyboard does: Shift goes down before a capital or a
// shifted symbol and up after it.
void TypeKeys(QWindow* w, const char* text) {
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    const bool shifted = (c >= 'A' && c <= 'Z') || std::strchr("()$%!&*", c) != nullptr;
    if (shifted) QTest::keyPress(w, Qt::Key_Shift);
    QTest::keyClick(w, c, shifted ? Qt::ShiftModifier : Qt::NoModifier);
    if (shifted) QTest::keyRelease(w, Qt::Key_Shift, Qt::ShiftModifier);
  }
}

void ModifierAlone(QWindow* w, Qt::Key key) {
  QTest::keyPress(w, key);
  QTest::keyRelease(w, key);
}

struct TypedCase {
  const char* what;
  std::function<void(QWindow*)> keys;
  const char* text;   // the entry the keys make
  bool numeric;       // an entry a number cell takes
};

std::vector<TypedCase> Cases() {
  return {
      {"a mixed-case name", [](QWindow* w) { TypeKeys(w, "Outdoor Power Equipment"); }, "Outdoor Power Equipment",
       false},
      {"a bracketed negative", [](QWindow* w) { TypeKeys(w, "(1,000)"); }, "(1,000)", true},
      {"a percentage", [](QWindow* w) { TypeKeys(w, "12.5%"); }, "12.5%", true},
      {"a dollar amount", [](QWindow* w) { TypeKeys(w, "$5"); }, "$5", true},
      {"Shift, Ctrl and Alt alone",
       [](QWindow* w) {
         TypeKeys(w, "1");
         for (Qt::Key k : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Meta}) ModifierAlone(w, k);
         // Alt alone puts the menu bar in keyboard mode, as on Windows; Esc leaves it and
         // the entry goes on.
         ModifierAlone(w, Qt::Key_Alt);
         QTest::keyClick(w, Qt::Key_Escape);
         TypeKeys(w, "2");
       },
       "12", true},
      {"Ctrl+C and Ctrl+V inside the cell",
       [](QWindow* w) {
         TypeKeys(w, "34");
         QTest::keyClick(w, Qt::Key_Home, Qt::ShiftModifier);  // select the entry
         QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
         QTest::keyClick(w, Qt::Key_End);
         QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
       },
       "3434", true},
  };
}

class TypingInGridsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    ClearMenuTargets();
    root_ = test_support::FreshTempFolder("tw_xcb_", {"prog", "co"});
    savedCwd_ = test_support::EnterFolder(root_ / "prog");
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.HoldSysInfoData = root_.string();
    test_support::CaptureFileMessages(messages_);
    frame_ = std::make_unique<MDIForm1>();
    frame_->resize(1200, 900);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
  }
  void TearDown() override { test_support::EndScreenTest(frame_, savedCwd_, root_); }
  String Folder() const { return (root_ / "co").string() + "/"; }

  // Clicks the cell, runs the case's keys through the window and checks the entry as the
  // editor holds it; Enter keeps it, Esc drops it.
  void TypeCase(GridView* view, Long row, Long col, const TypedCase& c, bool keep) {
    SCOPED_TRACE(c.what);
    QPointer<GridView> alive(view);
    QWindow* w = nullptr;
    test_support::ClickCellToType(view, row, col, &w);
    ASSERT_FALSE(HasFatalFailure());
    c.keys(w);
    ASSERT_TRUE(alive);
    ASSERT_TRUE(view->IsEditing());
    EXPECT_EQ(view->Editor()->text(), QString::fromLatin1(c.text));
    QTest::keyClick(w, keep ? Qt::Key_Return : Qt::Key_Escape);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(view->IsEditing());
  }

  std::filesystem::path root_, savedCwd_;
  std::unique_ptr<MDIForm1> frame_;
  std::vector<String> messages_;
};

TEST_F(TypingInGridsTest, CompanySetupPoolsAndPeriodsSheets) {
  std::filesystem::create_directories(root_ / "co");
  g.DiskDriveDefault = Folder();
  g.WherePath = Folder();
  g.CompanyName.clear();
  g.PeriodsClosed = 0;
  ShowCompanySetupForNewCompany();
  FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
  ASSERT_NE(setup, nullptr);
  GridView* view = setup->findChild<GridView*>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const auto cases = Cases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Long row = static_cast<Long>(i + 1);
    TypeCase(view, row, 1, cases[i], true);
    EXPECT_EQ(setup->Book().EntryRC(row, 1), cases[i].text) << cases[i].what;
  }

  setup->CiInf61->setText(QStringLiteral("2"));
  {
    ScriptedDialogs dialogs;
    setup->CiInf61_LostFocus();
    setup->Command3_Click();  // on to the periods sheet
  }
  ASSERT_EQ(setup->Book().Sheet(), kPeriodsSheet);
  TypeCase(view, 1, 1, {"a mixed-case label", [](QWindow* w) { TypeKeys(w, "Dec 31 Fiscal"); }, "Dec 31 Fiscal", false},
           true);
  EXPECT_EQ(setup->Book().EntryRC(1, 1), "Dec 31 Fiscal");
  TypeCase(view, 2, 1, cases[4], false);
  TypeCase(view, 2, 1, cases[5], false);
}

TEST_F(TypingInGridsTest, ScreenThree) {
  test_support::CompanyShape shape;
  shape.labels = {"12/31/2008", "12/31/2009"};
  shape.pools = {{"Hardware", 1, 1000}, {"Paint", 1, 2000}};
  ASSERT_TRUE(test_support::WriteCompanyFolder(Folder(), shape).ok);
  g.ResizePoolInputArrays(g.PoolCount);
  ASSERT_TRUE(test_support::WriteInputsFile("current.prn", {{1, {1100, 1.05, 1}}, {2, {2100, 1.02, 1}}}, 1).ok);
  g.DataModified = 0;
  ScriptedDialogs dialogs;
  dialogs.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "current.prn");
  frmScreen3* s = ShowScreen3();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(s->Grid()->window()));
  for (const TypedCase& c : Cases()) TypeCase(s->Grid(), 7, 4, c, false);
  TypeCase(s->Grid(), 7, 4, Cases()[3], true);  // "$5" into pool 1's FIFO
  EXPECT_EQ(s->Book().NumberRC(7, 4), 5);
}

TEST_F(TypingInGridsTest, HistoryEditor) {
  test_support::CompanyShape shape;
  shape.labels = {"DEC2021", "DEC2022", "DEC2023", "DEC2024"};
  shape.pools = {{"HARDWARE", 2, 0}};
  ASSERT_TRUE(test_support::WriteCompanyFolder(Folder(), shape).ok);
  g.PoolBasePeriod(1) = 1;
  g.PeriodsClosed = 3;
  ASSERT_TRUE(WriteCompanySetup().ok);
  g.HoldGetCoinfoWhereFrom = "test";
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.WherePath = Folder();
  RegisterReport16Screens();
  RegisterPeriodSelectionScreens();
  ScriptedDialogs dialogs;
  // A new company's history is still to be entered: the main menu says so once.
  dialogs.ExpectMsgBox("LAYER HISTORY TO BE ENTERED", TextMatch::Contains("pool 1 is still to be entered"), vbOK);
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  menu->Command16_Click();  // Input/Edit Historical Data
  frmRpt16* report = Forms::Find<frmRpt16>();
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(report->Grid()->window()));
  for (const TypedCase& c : Cases()) TypeCase(report->Grid(), 7, 2, c, false);
  TypeCase(report->Grid(), 7, 2, Cases()[2 + 2], true);  // "12", typed with modifiers between
  EXPECT_EQ(report->Book().NumberRC(7, 2), 12);
}

// The IPIC data input sheet: what the keys make in a cell, then the window closed with the
// typed entry in the sheet: the question keeps the screen on Cancel and lets it go on No.
TEST_F(TypingInGridsTest, IpicDataInputSheet) {
  g.DiskDriveDefault = Folder();
  g.PeriodName(1) = "12/31/2022";
  g.PeriodName(2) = "12/31/2023";
  g.PeriodsClosed = 1;
  g.YearEndMonth() = "DECEMBER";
  WorkbookGrid book;
  book.SetTextRC(1, 1, "HARBOR");
  book.SetTextRC(2, 3, "12/31/2023");
  book.SetTextRC(8, 1, "0121");
  book.SetNumberRC(8, 2, 100);
  WriteWorkbook(book, Folder() + "input.xlsx");
  g.HoldIpicButton = 2;
  g.DISDontAutoLoadOption = 2;
  g.IpicCheckBox1 = 0;
  RegisterIpicDataInputScreens();
  ScriptedDialogs dialogs;
  dialogs.ExpectOpenFile(TextMatch::Any(), Folder() + "input.xlsx");
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicDataInput));
  QPointer<frmIpicData> screen = Forms::Find<frmIpicData>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(screen->F1Book1->window()));
  for (const TypedCase& c : Cases()) TypeCase(screen->F1Book1, 9, 1, c, false);
  TypeCase(screen->F1Book1, 9, 1, Cases()[0], true);  // a mixed-case text kept in A9
  EXPECT_EQ(screen->Grid().TextRC(9, 1), "Outdoor Power Equipment");
  QTest::keyClick(screen->F1Book1->window()->windowHandle(), Qt::Key_Tab);
  ASSERT_TRUE(screen->Grid().Modified());
  dialogs.ExpectMsgBox("IPIC DATA INPUT SHEET NOT SAVED", TextMatch::Any(), vbCancel);
  screen->close();
  ASSERT_TRUE(screen && screen->IsLoaded());
  dialogs.ExpectMsgBox("IPIC DATA INPUT SHEET NOT SAVED", TextMatch::Any(), vbNo);
  screen->close();
  EXPECT_TRUE(!screen || !screen->IsLoaded());
}

}  // namespace
}  // namespace tw
