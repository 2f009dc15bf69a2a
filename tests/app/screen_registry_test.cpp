#include "app/screen_registry.h"

#include <gtest/gtest.h>

#include "shell/logic/menu_targets.h"

namespace tw {
namespace {

TEST(ScreenRegistry, InputScreensAreReachableFromTheMainMenu) {
  ClearMenuTargets();
  EXPECT_FALSE(MenuTargetAvailable(MenuTarget::Screen3));
  RegisterProgramScreens();
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Screen3));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::UnicapRates));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::UnicapRatesLoader));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Report18));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Report18a));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Report19));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Report1));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Report17));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Report16a));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicMenu));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicMethodSettings));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicDownloadChoice));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicReports));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicReportsOfRun));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicPoolNumbers));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicIndexHistory));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicDataInput));
  ClearMenuTargets();
}

}  // namespace
}  // namespace tw
