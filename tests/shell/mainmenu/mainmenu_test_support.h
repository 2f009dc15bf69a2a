// A program folder (the current directory) and a company folder of their own for each
// test, the shared state reset around it, the company files' messages captured, no screen
// registered for the main menu's other targets, and helpers that write companies with a
// layer history through the company-file writers.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/file_result.h"
#include "core/files/layer_history.h"
#include "core/files/synthetic_company.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/fs/fs.h"
#include "platform/ui/forms.h"
#include "shell/logic/menu_targets.h"
#include "tests/support/test_files.h"

namespace tw::testing_mainmenu {

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    ClearMenuTargets();
    root_ = test_support::FreshTempFolder("tw_mainmenu_", {"prog", std::filesystem::path("data") / "co"});
    savedCwd_ = test_support::EnterFolder(root_ / "prog");
    g.HoldSysInfoProg = Prog();
    g.HoldSysInfoData = (root_ / "data").string();
    UseCompanyFolder(Company());
    test_support::CaptureFileMessages(fileMessages_);
  }
  void TearDown() override {
    Forms::UnloadAll();
    ClearMenuTargets();
    CloseProblemLog();
    test_support::ReleaseFileMessages();
    test_support::LeaveAndRemove(savedCwd_, root_);
    ResetSharedState();
  }

  String Prog() const { return (root_ / "prog").string(); }
  String Company() const { return (root_ / "data" / "co").string(); }
  String InCompany(const String& name) const { return (root_ / "data" / "co" / name).string(); }
  String InProg(const String& name) const { return (root_ / "prog" / name).string(); }

  static void UseCompanyFolder(const String& folder) {
    g.DiskDriveDefault = folder + "/";
    g.WherePath = g.DiskDriveDefault;
  }

  static void WriteText(const String& path, const std::string& text) { test_support::WriteTextFile(path, text); }
  static bool FileThere(const String& path) { return std::filesystem::exists(path); }
  static std::string Bytes(const String& path) { return ReadFileBytes(path); }

  // The synthetic company (pools "Pool 1" ..., labels 12/31/2000 ...) in the company folder,
  // read back so that every array is sized; WherePath = DiskDriveDefault.
  void MakeSyntheticCompany(int pools, int periods, bool retail = false) {
    SyntheticCompanyShape shape;
    shape.folder = Company();
    shape.name = "ACME SUPPLY";
    shape.pools = pools;
    shape.periodsClosed = periods;
    shape.retail = retail;
    const FileResult made = CreateSyntheticCompany(shape);
    ASSERT_TRUE(made.ok) << made.message;
    UseCompanyFolder(Company());
  }

  // A company of `periods` closed periods whose named pools (base period 1) have a history
  // in every period written through the history writer (the older pair while it has room).
  // Pool names "" leave a pool without name. In period k pool p holds
  // CurrentYearCost 1000 p + k, LifoInventory 100 p + k and RemainingLayerAtCost of
  // LifoInventory / k in each period, so that its layers sum to its LIFO inventory.
  void MakeHistoryCompany(const std::vector<String>& poolNames, int periods) {
    g.CompanyName = "HISTORY CO";
    g.PoolCount = static_cast<Integer>(poolNames.size());
    g.PoolName.Clear();
    g.PoolBasePeriod.Clear();
    g.PeriodName.Clear();
    for (std::size_t i = 0; i < poolNames.size(); ++i) {
      g.PoolName(static_cast<long>(i + 1)) = poolNames[i];
      g.PoolBasePeriod(static_cast<long>(i + 1)) = 1;
    }
    for (int k = 1; k <= periods; ++k) g.PeriodName(k) = "12/31/" + std::to_string(1950 + k);
    g.PeriodsClosed = static_cast<Integer>(periods);
    g.RetailOrCost = CostMethod;
    g.LayerPricingMethod = SingleIndex;
    ASSERT_TRUE(WriteCompanySetup().ok);
    ASSERT_TRUE(ReadCompanySetup().ok);
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      if (g.PoolName(p).empty()) continue;
      g.CurrentPool = p;
      for (int k = 1; k <= periods; ++k) {
        g.CurrentYearCost(k) = 1000.0 * p + k;
        g.LifoInventory(k) = 100.0 * p + periods;
        g.LifoReserve(k) = 10.0 * p;
        g.RemainingLayerAtCost(k) = (100.0 * p + periods) / periods;
      }
      ASSERT_TRUE(WriteLayerHistory().ok);
    }
  }

  std::filesystem::path root_;
  std::filesystem::path savedCwd_;
  std::vector<String> fileMessages_;
};

}  // namespace tw::testing_mainmenu
