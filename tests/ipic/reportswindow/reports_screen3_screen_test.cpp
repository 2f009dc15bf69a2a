// "Go to Screen 3" from the IPIC reports window: Screen 3 opens with the inputs the run
// handed over from the block the window shows, which the run has saved: nothing is asked to
// be saved again, and Screen 3's Close asks the close's one question.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "ipic/computations/index_block.h"
#include "input/frmScreen3.h"
#include "ipic/reportswindow/frmIpicRpts.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/forms.h"
#include "shell/logic/menu_targets.h"
#include "tests/ipic/reportswindow/reports_fixtures.h"
#include "tests/support/company_folder_test.h"

namespace tw {
namespace {

class ReportsScreen3Test : public test_support::CompanyFolderTest {
 protected:
  ReportsScreen3Test() : CompanyFolderTest("tw_ipicrpts3_") {}
  void TearDown() override {
    Forms::UnloadAll();
    ClearMenuTargets();
    CompanyFolderTest::TearDown();
  }
};

// The run's window open, its inputs handed over from the block and saved, as a run leaves
// them; Screen 3 opened through "Go to Screen 3".
frmScreen3* GoToScreen3FromARun(const String& folder) {
  rwtest::WriteTwoPoolCompany(folder);
  rwtest::TwoPoolSummary();
  g.Multiply80PercentCumulative() = 1;
  // The run hands the block's column 10 over and saves the inputs before the window opens.
  HandOverIndexBlockOf(g.Report23STable, false);
  EXPECT_TRUE(WriteLifoInputsFile().ok);
  RegisterIpicReportsScreens();
  if (!OpenMenuTarget(MenuTarget::IpicReportsOfRun)) return nullptr;
  frmIpicRpts* window = Forms::Find<frmIpicRpts>();
  if (window == nullptr) return nullptr;
  g.InputCurrentIndex(1) = 0;  // Screen 3 reads the inputs file anew
  window->Command5_Click();
  QApplication::processEvents();
  return Forms::Find<frmScreen3>();
}

TEST_F(ReportsScreen3Test, Screen3ShowsTheHandedOverIndexesAsSaved) {
  ScriptedDialogs dialogs;
  frmScreen3* screen3 = GoToScreen3FromARun(Folder());
  ASSERT_NE(screen3, nullptr);
  EXPECT_EQ(g.DataModified, 0);
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), 1.040909);
  EXPECT_NE(Forms::Find<frmIpicRpts>(), nullptr);  // the reports window stays beneath
  // The file the screen read holds the handed-over inputs: with nothing typed "Exit and
  // Don't Save" leaves without a question.
  screen3->Command4_Click();
  QApplication::processEvents();
  EXPECT_EQ(Forms::Find<frmScreen3>(), nullptr);
  EXPECT_TRUE(dialogs.Shown().empty());
  dialogs.Verify();
}

// Close on Screen 3 with nothing typed after "Go to Screen 3": no save dialog (the file holds
// what the screen shows) and one question, the close's own with No the default. No keeps
// the period open and Screen 3 on screen; Yes closes the period.
TEST_F(ReportsScreen3Test, CloseAfterGoToScreen3AsksTheClosesQuestionOnly) {
  for (const int answer : {vbNo, vbYes}) {
    SCOPED_TRACE(answer == vbYes ? "Yes" : "No");
    ScriptedDialogs dialogs;
    frmScreen3* screen3 = GoToScreen3FromARun(Folder());
    ASSERT_NE(screen3, nullptr);
    const Integer closed = g.PeriodsClosed;
    dialogs.ExpectMsgBox("CLOSE PERIOD END",
                         "If Yes is selected, the 12/31/2004 period will be closed using the \r\n" +
                             g.CurrentInputsFile + " LIFO inputs file.\r\n\r\nDo you want to close this period end?",
                         answer, vbYesNo + vbDefaultButton2);
    screen3->Command3_Click();
    QApplication::processEvents();
    dialogs.Verify();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(g.PeriodsClosed, answer == vbYes ? closed + 1 : closed);
    EXPECT_EQ(Forms::Find<frmScreen3>() != nullptr, answer == vbNo);
    Forms::UnloadAll();
  }
}

}  // namespace
}  // namespace tw
