// The base-year rebase of each demo company killed at every change it makes on disk:
// after the next read of the company every file is as before the rebase or as after it.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "reports/report16/rebase/base_year_rebase.h"
#include "tests/support/company_folder_test.h"
#include "tests/support/kill_test.h"

namespace tw {
namespace {

class RebaseKillTest : public test_support::CompanyFolderTest, public ::testing::WithParamInterface<const char*> {
 protected:
  RebaseKillTest() : CompanyFolderTest("tw_rebase_kill_") {}
};

TEST_P(RebaseKillTest, RebaseKilledAtAnyStep) {
  const auto from = std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / GetParam();
  ASSERT_TRUE(std::filesystem::is_directory(from)) << from;
  for (const auto& entry : std::filesystem::directory_iterator(from))
    std::filesystem::copy_file(entry.path(), folder_ / entry.path().filename());
  const auto summary = test_support::ExpectChangeSurvivesKills(
      folder_,
      [this] {
        ResetSharedState();
        g.DiskDriveDefault = Folder();
        g.HoldGetCoinfoWhereFrom = "test";
        ASSERT_TRUE(ReadCompanySetup().ok);
        g.SelectedPeriod = static_cast<Integer>(g.PeriodsClosed - 1);
      },
      [] { EXPECT_EQ(UpdateBaseYear().outcome, RebaseOutcome::Rebased); });
  EXPECT_GT(summary.endedBefore, 0);
  EXPECT_GT(summary.endedAfter, 0);
}

INSTANTIATE_TEST_SUITE_P(SampleCompanies, RebaseKillTest,
                         ::testing::Values("HarborHardware", "LakesideStores", "PrairieEquipment"));

}  // namespace
}  // namespace tw
