// Close and unclose of each demo company killed at every change they make on disk: after
// the next read of the company every file is as before the change or as after it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/folder_lock.h"
#include "tests/support/company_folder_test.h"
#include "tests/support/kill_test.h"

namespace tw {
namespace {

class TransactionKillTest : public test_support::CompanyFolderTest,
                            public ::testing::WithParamInterface<const char*> {
 protected:
  TransactionKillTest() : CompanyFolderTest("tw_kill_") {}

  // A copy of the demo company in the test's folder.
  void CopySampleCompany() {
    const auto from = std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / GetParam();
    ASSERT_TRUE(std::filesystem::is_directory(from)) << from;
    for (const auto& entry : std::filesystem::directory_iterator(from))
      std::filesystem::copy_file(entry.path(), folder_ / entry.path().filename());
  }
  void Load() {
    ResetSharedState();
    g.DiskDriveDefault = Folder();
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
    g.QuietMode = 1;
  }
};

TEST_P(TransactionKillTest, CloseKilledAtAnyStep) {
  CopySampleCompany();
  const auto summary = test_support::ExpectChangeSurvivesKills(
      folder_, [this] { Load(); }, [] {
        ClosePeriod();
        EXPECT_EQ(g.ErrorFlag, 0);
      });
  // Kills before the commit point undo the close, those after it finish it.
  EXPECT_GT(summary.endedBefore, 0);
  EXPECT_GT(summary.endedAfter, 0);
}

TEST_P(TransactionKillTest, UncloseKilledAtAnyStep) {
  CopySampleCompany();
  const auto summary = test_support::ExpectChangeSurvivesKills(
      folder_, [this] { Load(); }, [] {
        UnclosePeriod();
        EXPECT_EQ(g.ErrorFlag, 0);
      });
  EXPECT_GT(summary.endedBefore, 0);
  EXPECT_GT(summary.endedAfter, 0);
}

// A second program closing the company while another holds it gets the message and
// changes nothing.
TEST_P(TransactionKillTest, CloseWhileAnotherProcessChangesTheCompany) {
  CopySampleCompany();
  Load();
  const auto before = Snapshot();
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto lock = FolderLock::TryAcquire(Folder());
    char c = lock ? 'y' : 'n';
    (void)!::write(toParent[1], &c, 1);
    (void)!::read(toChild[0], &c, 1);
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(toParent[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains(kCompanyBusyMessage), vbOK,
                         vbOKOnly + vbExclamation);
    const Integer closed = g.PeriodsClosed;
    ClosePeriod();
    EXPECT_EQ(g.ErrorFlag, 1);
    EXPECT_EQ(g.PeriodsClosed, closed);
  }
  char done = 'x';
  ASSERT_EQ(::write(toChild[1], &done, 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(SampleCompanies, TransactionKillTest,
                         ::testing::Values("HarborHardware", "LakesideStores", "PrairieEquipment"));

}  // namespace
}  // namespace tw
