// "Go to Screen 3" from the IPIC reports window: Screen 3 opens with the inputs the run
// handed over from the block the window shows, counted as changed for the close's save.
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

TEST_F(ReportsScreen3Test, Screen3ShowsTheHandedOverIndexesAsChanged) {
  ScriptedDialogs dialogs;
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.Multiply80PercentCumulative() = 1;
  // The run hands the block's column 10 over and saves the inputs before the window opens.
  HandOverIndexBlockOf(g.Report23STable, false);
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  RegisterIpicReportsScreens();
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  frmIpicRpts* window = Forms::Find<frmIpicRpts>();
  ASSERT_NE(window, nullptr);
  g.InputCurrentIndex(1) = 0;  // Screen 3 reads the inputs file anew
  window->Command5_Click();
  QApplication::processEvents();
  frmScreen3* screen3 = Forms::Find<frmScreen3>();
  ASSERT_NE(screen3, nullptr);
  EXPECT_EQ(g.DataModified, 1);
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

}  // namespace
}  // namespace tw
