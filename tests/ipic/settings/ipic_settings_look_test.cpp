// The IPIC method settings and the download choice on a sample company as a user meets
// them: set TW_IPIC_SETTINGS_SHOTS to a folder to get the screenshots (run it under
// xvfb-run with QT_QPA_PLATFORM=xcb to see real fonts). The settings are saved, used for
// the next calculation only, and put back by the IPIC menu's return to the main menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "core/state/shared_state.h"
#include "ipic/menu/frmBLS.h"
#include "ipic/menu/frmIpicInfo.h"
#include "ipic/menu/frmIpicMenu.h"
#include "platform/fs/fs.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/sample_company_look.h"

namespace tw {
namespace {

void Choose(QComboBox* combo, const char* item) {
  combo->setCurrentIndex(combo->findText(QString::fromLatin1(item)));
  emit combo->activated(combo->currentIndex());
}

TEST(IpicSettingsLook, SampleCompany) {
  const char* shots = std::getenv("TW_IPIC_SETTINGS_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_IPIC_SETTINGS_SHOTS=<folder> for the screenshots";
  test_support::SampleCompanyLook look(shots, "HarborHardware", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterIpicMenuScreens();
  RegisterIpicSettingsScreens();
  const auto file = [] { return ReadFileBytes(g.DiskDriveDefault + "ipicinfw.dat"); };

  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);
  main->Command20_Click();
  frmIpicMenu* menu = Forms::Find<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  menu->Command3->click();
  frmIpicInfo* s = Forms::Find<frmIpicInfo>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(look.Shot("settings-loaded.png"));

  Choose(s->Combo3, kTenPercentTotalDollars);
  s->Text1->setText(QStringLiteral("1234567.4"));
  Choose(s->Combo5, kInflation80);
  s->Check3->click();
  EXPECT_TRUE(look.Shot("settings-choices.png"));
  s->Command1->click();
  EXPECT_TRUE(look.Shot("menu-after-save.png"));
  EXPECT_TRUE(menu->Command5->isVisible());
  std::cout << "---- saved ----\n" << file() << std::endl;

  menu->Command3->click();
  s = Forms::Find<frmIpicInfo>();
  ASSERT_NE(s, nullptr);
  Choose(s->Combo2, "June");
  Choose(s->Combo3, kTenPercentPoolDollars);
  s->Command3->click();  // for the next calculation only
  std::cout << "---- temporary ----\n" << file() << std::endl;
  menu->Command3->click();
  s = Forms::Find<frmIpicInfo>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(look.Shot("settings-temporary.png"));
  s->Command2->click();
  menu->Command6->click();  // RETURN TO MAIN MENU
  EXPECT_TRUE(look.Shot("main-after-return.png"));
  std::cout << "---- after the return ----\n" << file() << std::endl;

  frmBLS* choice = ShowIndexDownloadChoice();
  ASSERT_NE(choice, nullptr);
  EXPECT_TRUE(look.Shot("download-choice.png"));
  choice->ShowDownloadText("Downloading file: indx2018.cpi");
  EXPECT_TRUE(look.Shot("download-progress.png"));
}

}  // namespace
}  // namespace tw
