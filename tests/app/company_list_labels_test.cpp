// The company selection shows each company at the period its setup file holds, every time it
// is shown: after a close or an unclose on the main menu, after Company Setup renames the last
// closed period, and after a close made while the list lay under another screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <filesystem>
#include <functional>

#include "app_test_support.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_text.h"
#include "platform/fs/path.h"
#include "shell/batch/frmFlem.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/company_search.h"
#include "shell/logic/company_tree.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmCopyR.h"

namespace tw {
namespace {

class CompanyListLabelsTest : public app_test::SampleCompaniesTest {
 protected:
  // The company selection, once the start screen's search (when one runs) has handed over.
  frmCoSelect* List() {
    if (frmCopyR* start = Forms::Find<frmCopyR>()) start->Timer1_Timer();
    QApplication::processEvents();
    return Forms::Find<frmCoSelect>();
  }
  // The item the list shows for the company in `folder` ("" when it shows none).
  static String Item(const frmCoSelect* list, const String& folder) {
    for (const CompanyTreeItem& item : list->TreeItems())
      if (item.entry >= 0 && item.text.rfind(folder + " - ", 0) == 0) return item.text;
    return String();
  }
  frmMAIN* Open(frmCoSelect* list, const String& folder) {
    for (std::size_t i = 0; i < list->TreeItems().size(); ++i)
      if (list->TreeItems()[i].text.rfind(folder + " - ", 0) == 0) list->SelectTreeItem(static_cast<int>(i));
    list->Command1_Click();
    return Forms::Find<frmMAIN>();
  }
};

TEST_F(CompanyListLabelsTest, TheListShowsThePeriodTheSetupFileHoldsAfterEveryChange) {
  const String harbor = "HarborHardware - HARBOR HARDWARE SUPPLY CO. - ";
  const String lakeside = "LakesideStores - LAKESIDE DEPARTMENT STORES, INC. - ";
  struct Road {
    const char* what;
    std::function<void(frmCoSelect*, ScriptedDialogs&)> change;
    String folder;
    String shown;
  };
  const Road roads[] = {
      {"the main menu's close",
       [this](frmCoSelect* list, ScriptedDialogs& dialogs) {
         frmMAIN* menu = Open(list, "HarborHardware");
         ASSERT_NE(menu, nullptr);
         dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
         menu->Command9_Click();
         menu->Command6_Click();  // Select different company
       },
       "HarborHardware", harbor + "12/31/2016"},
      {"the main menu's unclose",
       [this](frmCoSelect* list, ScriptedDialogs& dialogs) {
         frmMAIN* menu = Open(list, "HarborHardware");
         ASSERT_NE(menu, nullptr);
         dialogs.ExpectMsgBox("UNCLOSE PERIOD END", TextMatch::Any(), vbYes);
         dialogs.ExpectMsgBox("UNCLOSE PERIOD END", TextMatch::Contains(" is unclosed: "), vbOK);
         menu->Command10_Click();
         menu->Command6_Click();
       },
       "HarborHardware", harbor + "12/31/2015"},
      {"Company Setup renaming the last closed period",
       [this](frmCoSelect* list, ScriptedDialogs&) {
         frmMAIN* menu = Open(list, "LakesideStores");
         ASSERT_NE(menu, nullptr);
         menu->Command3_Click();
         FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
         ASSERT_NE(setup, nullptr);
         setup->Command3_Click();  // the periods sheet
         ASSERT_EQ(setup->Book().TextRC(6, 1), "1/31/2016");
         ASSERT_TRUE(setup->Book().UserEdit(6, 1, "JAN 2016"));
         setup->cmdContinuea_Click();
         menu = Forms::Find<frmMAIN>();
         ASSERT_NE(menu, nullptr);
         menu->Command6_Click();
       },
       "LakesideStores", lakeside + "JAN 2016"},
      {"a close made while the list lay under the batch",
       [](frmCoSelect* list, ScriptedDialogs&) {
         for (QAction* action : list->findChildren<QAction*>())
           if (action->text() == QStringLiteral("Multi-Company &Batch")) action->trigger();
         frmFlem* batch = Forms::Find<frmFlem>();
         ASSERT_NE(batch, nullptr);
         // The batch makes each company current in turn and closes its period.
         for (const CompanyTreeItem& item : list->TreeItems())
           if (item.text.rfind("HarborHardware - ", 0) == 0) g.DiskDriveDefault = WithTrailingSeparator(item.path);
         g.WherePath = g.DiskDriveDefault;
         g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
         ASSERT_TRUE(ReadCompanySetup().ok);
         g.QuietMode = 1;
         ClosePeriod();
         g.QuietMode = 0;
         ASSERT_EQ(g.PeriodsClosed, 9);
         batch->Command2_Click();  // Exit: the list comes back
         // The window system makes the list's window the active one again (the offscreen
         // platform activates no window by itself).
         list->Form_Activate();
       },
       "HarborHardware", harbor + "12/31/2016"},
  };

  ScriptedDialogs dialogs;
  Forms::Get<frmCopyR>();
  frmCoSelect* list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(Item(list, "HarborHardware"), harbor + "12/31/2015");
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    road.change(list, dialogs);
    list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(Item(list, road.folder), road.shown);
    // ... which is what the company's setup file holds.
    EXPECT_EQ(ReadCompanyListFacts(JoinPath(JoinPath(g.HoldSysInfoData, road.folder), "coinfow.dat")).period,
              road.shown.substr(road.shown.rfind(" - ") + 3));
  }
}

}  // namespace
}  // namespace tw
