// The IPIC menu on a sample company as a user sees it: set TW_IPIC_MENU_SHOTS to a folder
// to get a screenshot (run it under xvfb-run with QT_QPA_PLATFORM=xcb to see real fonts).
#include <gtest/gtest.h>

#include <cstdlib>

#include "ipic/menu/frmIpicMenu.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/sample_company_look.h"

namespace tw {
namespace {

TEST(IpicMenuLook, SampleCompany) {
  const char* shots = std::getenv("TW_IPIC_MENU_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_IPIC_MENU_SHOTS=<folder> for the screenshot";
  test_support::SampleCompanyLook look(shots, "HarborHardware", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterIpicMenuScreens();
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  menu->Command20_Click();
  ASSERT_NE(Forms::Find<frmIpicMenu>(), nullptr);
  EXPECT_TRUE(look.Shot("ipic-menu.png"));
}

}  // namespace
}  // namespace tw
