// The pool cost complements screen on the retail sample company, reached the one way the
// program offers it: the IPIC menu's "IPIC POOL COST COMPLEMENTS" button, which shows once
// the company's IPIC settings require cost complements. LakesideStores is opened from the
// main menu; its settings are ticked and saved on the settings screen, the button shows, and
// the screen comes up with a column for each of the company's pools. With TW_SHOTS_DIR set,
// screenshots of the menu and the screen are kept there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>

#include "app/screen_registry.h"
#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "input/frmPoolCC.h"
#include "ipic/menu/frmIpicInfo.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "ipic/menu/logic/ipic_settings.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/qt_text.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/sample_company_look.h"

namespace tw {
namespace {

TEST(PoolCostComplementsRoad, TheRetailSampleCompanyReachesTheScreenThroughItsIpicSettings) {
  testing::TempDir shotsFallback;
  const char* shots = std::getenv("TW_SHOTS_DIR");
  test_support::SampleCompanyLook look(shots ? shots : shotsFallback.path(), "LakesideStores",
                                       DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  const String folder = g.DiskDriveDefault;
  RegisterProgramScreens();
  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);
  main->Command20_Click();  // IPIC
  frmIpicMenu* menu = Forms::Find<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  const bool alreadyOn = g.CostComplementsRequired() != 0;
  EXPECT_EQ(menu->Command5->isVisibleTo(menu), alreadyOn);

  if (!alreadyOn) {
    // The settings screen: "Cost complements required?" ticked, Exit and Save Settings.
    menu->Command3_Click();
    frmIpicInfo* settings = Forms::Find<frmIpicInfo>();
    ASSERT_NE(settings, nullptr);
    settings->Check3->setChecked(true);
    settings->Check3_Click();
    settings->Command1_Click();
    EXPECT_FALSE(Forms::IsLoaded<frmIpicInfo>());
  }
  ASSERT_EQ(Forms::Find<frmIpicMenu>(), menu);
  EXPECT_TRUE(menu->Command5->isVisibleTo(menu));
  EXPECT_FALSE(menu->Command5->text().isEmpty());
  if (shots) {
    EXPECT_TRUE(look.Shot("pool-cc-ipic-menu-lakeside.png"));
  }

  // The company's settings file says so for the next visit.
  g.CostComplementsRequired() = 0;
  ASSERT_TRUE(GetIpicInfo().ok);
  EXPECT_EQ(g.CostComplementsRequired(), 1);

  // The button: no poolcc.xlp yet, the question answered Yes, a new sheet of the pools.
  menu->Command5->click();
  frmPoolCC* screen = Forms::Find<frmPoolCC>();
  ASSERT_NE(screen, nullptr);
  WorkbookGrid& sheet = screen->Book();
  EXPECT_EQ(sheet.TextRC(5, 1), "Period");
  Long column = 1;
  for (Integer pool = 1; pool <= g.PoolCount; ++pool) {
    if (Trim(g.PoolName.Get(pool)).empty()) continue;
    ++column;
    EXPECT_EQ(sheet.TextRC(5, column), "Pool " + CStr(pool));
  }
  EXPECT_GT(column, 1);  // the sample company has pools
  EXPECT_EQ(screen->Target(), folder + "poolcc.xlp");
  if (shots) {
    EXPECT_TRUE(look.Shot("pool-cc-screen-lakeside.png"));
  }
  // Exit and Save saves and lands on the IPIC menu the screen was opened from.
  screen->Button(2)->click();
  EXPECT_EQ(Forms::Find<frmPoolCC>(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(std::string(folder + "poolcc.xlp")));
  ASSERT_EQ(Forms::Find<frmIpicMenu>(), menu);
  EXPECT_EQ(Forms::ActiveForm(), menu);
  EXPECT_EQ(FromQString(menu->Command5->text()), kIpicMenuCommand5Caption);  // one caption, whichever way it came
}

}  // namespace
}  // namespace tw
