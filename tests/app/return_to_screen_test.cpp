// Screens in a window of their own (the period selection) give the main window back to the
// screen beneath them: its menu bar and its caption return with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>

#include "app_test_support.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/history_company.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

class ReturnFromPeriodSelectionTest : public app_test::ProgramScreensTest {
 protected:
  void SetUp() override {
    ProgramScreensTest::SetUp();
    histco::CompanyShape shape;
    shape.periodsClosed = 3;
    shape.pools = {histco::GrowingPool("HARDWARE", 1, 3, 1000), histco::GrowingPool("PAINT", 1, 3, 2000)};
    std::filesystem::create_directories(root_ / "co");
    histco::WriteCompany((root_ / "co").string() + "/", shape);
    g.HoldSysInfoProg = (root_ / "prog").string();  // the company's writer reset the state
    frame_->show();
  }
  bool MenuBarShown() const { return !frame_->menuBar()->actions().isEmpty(); }
};

TEST_F(ReturnFromPeriodSelectionTest, ReturnToMainMenuGivesBackItsMenuBarAndCaption) {
  ScriptedDialogs dialogs;
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(MenuBarShown());
  menu->Command5_Click();  // Report 16: the period selection first
  frm16Year* selection = Forms::Find<frm16Year>();
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(frame_->Caption(), "REPORT 16 PERIOD SELECTION");
  selection->Command2_Click();  // Return to Main Menu
  EXPECT_FALSE(Forms::IsLoaded<frm16Year>());
  EXPECT_EQ(Forms::ActiveForm(), menu);
  EXPECT_EQ(frame_->Caption(), "MAIN MENU");
  EXPECT_TRUE(MenuBarShown());
}

TEST_F(ReturnFromPeriodSelectionTest, AfterTheRebaseQuestionCompanySetupKeepsItsMenuBarAndCaption) {
  ScriptedDialogs dialogs;
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  menu->Command3_Click();  // company setup
  FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
  ASSERT_NE(setup, nullptr);
  ASSERT_EQ(Forms::ActiveForm(), setup);
  setup->Command4_Click();  // Rebase: the period selection in rebase mode
  frm16Year* selection = Forms::Find<frm16Year>();
  ASSERT_NE(selection, nullptr);
  selection->SetComboText("12/31/2002");
  dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Any(), vbNo);  // the rebase question: not now
  selection->Command1_Click();
  EXPECT_FALSE(Forms::IsLoaded<frm16Year>());
  EXPECT_EQ(Forms::ActiveForm(), setup);
  EXPECT_EQ(frame_->Caption(), "COMPANY SETUP, METHODS SETTINGS & POOLS MAINTENANCE");
  EXPECT_TRUE(MenuBarShown());
}

}  // namespace
}  // namespace tw
