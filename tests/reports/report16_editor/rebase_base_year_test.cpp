// The base-year rebase on company folders built through the program's own writers and
// closes.
#include <gtest/gtest.h>

#include "core/files/company_transaction.h"

#include <filesystem>
#include <map>
#include <string>

#include "company_builder.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/fs.h"
#include "reports/report16/rebase/base_year_rebase.h"
#include "tests/support/company_folder_test.h"
#include "tests/support/other_user.h"

namespace tw {
namespace {

using engine_test::CompanyShape;
using engine_test::CreateCompany;
using engine_test::WriteInputs;

constexpr int kYesNoDefaultNo = vbYesNo + vbDefaultButton2;

class RebaseTest : public test_support::CompanyFolderTest {
 protected:
  RebaseTest() : CompanyFolderTest("tw_rebase_") {}

  void TearDown() override {
    SetRebaseWriteHook(nullptr);
    SetLayerHistoryBatchesEnabled(true);
    CompanyFolderTest::TearDown();
  }

  // Pool 1 reaches cost 1440 at base 1200 in period 2 (factor 1.2); pool 2 is liquidated
  // in period 2 with an index of 1.25 (no inventory at base there: factor 1.25).
  void MakeCompany() {
    CompanyShape shape;
    shape.labels = {"DEC2020", "DEC2021", "DEC2022", "DEC2023"};
    shape.pools = {{"HARDWARE", 1, 1000}, {"PAINT", 1, 500}};
    CreateCompany(Folder(), shape);
    WriteInputs("act2021.prn", {{1, {1440, 1.2}}, {2, {0, 1.25}}});
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
    WriteInputs("act2022.prn", {{1, {1500, 1.02}}, {2, {300, 1.0}}});
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
    g.HoldGetCoinfoWhereFrom = "test";
    EXPECT_TRUE(ReadCompanySetup().ok);
    // The liquidated period carries the index of 1.25 it was closed with.
    g.CurrentPool = 2;
    EXPECT_TRUE(GetLapse().ok);
    g.CumulativeIndex(2) = 1.25f;
    ASSERT_TRUE(WriteLayerHistory().ok);
  }

  void Load(Integer pool) {
    g.CurrentPool = pool;
    EXPECT_TRUE(GetLapse().ok);
  }
  RebaseResult Rebase(Integer period, int answer) {
    g.SelectedPeriod = period;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("ARE YOU SURE YOU WANT TO UPDATE THE BASE YEAR?",
                         "Click Yes to rebase all pools so that the cumulative deflator indexes for DEC2021 will be "
                         "set to 1.000.\r\n\r\nClick No to cancel.",
                         answer, kYesNoDefaultNo);
    if (answer == vbYes && expectFailure_) {
      dialogs.ExpectMsgBox("BASE YEAR NOT UPDATED", TextMatch::Contains(expectFailure_), vbOK);
    }
    return UpdateBaseYear();
  }

  const char* expectFailure_ = nullptr;
};

// Five pools: each history file is read once and written once, and the files and backups
// are byte for byte those of a rebase that reads and writes pool by pool.
TEST_F(RebaseTest, HistoryIsReadOnceAndGivesTheSameFilesAsPoolByPool) {
  CompanyShape shape;
  shape.labels = {"DEC2020", "DEC2021", "DEC2022", "DEC2023"};
  shape.pools = {{"HARDWARE", 1, 1000}, {"PAINT", 1, 500}, {"LUMBER", 1, 800}, {"TOOLS", 1, 300},
                {"GARDEN", 1, 650}};
  CreateCompany(Folder(), shape);
  WriteInputs("act2021.prn", {{1, {1440, 1.2}}, {2, {0, 1.25}}, {3, {900, 1.1}}, {4, {310, 1.3}}, {5, {700, 1.05}}});
  g.QuietMode = 1;
  ClosePeriod();
  ASSERT_EQ(g.ErrorFlag, 0);
  WriteInputs("act2022.prn", {{1, {1500, 1.02}}, {2, {300, 1.0}}, {3, {850, 1.2}}, {4, {400, 1.1}}, {5, {720, 1.0}}});
  g.QuietMode = 1;
  ClosePeriod();
  ASSERT_EQ(g.ErrorFlag, 0);
  g.HoldGetCoinfoWhereFrom = "test";
  ASSERT_TRUE(ReadCompanySetup().ok);

  for (bool singleFile : {false, true}) {
    SCOPED_TRACE(singleFile ? "layerhistory.dat" : "bhist.dat");
    if (singleFile) {
      ASSERT_TRUE(CopyHistoryPairToLayerHistory().ok);
    }
    const auto start = Snapshot();
    auto restore = [&] {
      for (const auto& [name, bytes] : Snapshot())
        if (!start.count(name)) RemoveFile(Path(name));
      for (const auto& [name, bytes] : start) AtomicWriteFile(Path(name), bytes);
      RememberCompanyOnDisk(Folder());  // the files put back are the company the program has open
    };

    SetLayerHistoryBatchesEnabled(false);
    ResetLayerHistoryReadCounts();
    EXPECT_EQ(Rebase(2, vbYes).outcome, RebaseOutcome::Rebased);
    SetLayerHistoryBatchesEnabled(true);
    const auto poolByPool = Snapshot();
    EXPECT_GT(LayerHistoryReadCounts()[singleFile ? "layerhistory.dat" : "bhist.dat"], 5);
    ASSERT_NE(poolByPool, start);

    restore();
    ResetLayerHistoryReadCounts();
    EXPECT_EQ(Rebase(2, vbYes).outcome, RebaseOutcome::Rebased);
    EXPECT_EQ(Snapshot(), poolByPool);
    EXPECT_EQ(LayerHistoryReadCounts(),
              (std::map<std::string, long>{{singleFile ? "layerhistory.dat" : "bhist.dat", 1}}));
    restore();
  }
}

// A pool liquidated by the index -2 with its FIFO kept (DEC2022) and valued again the
// period after (DEC2023) is rebased like any other, to the liquidated period (no inventory
// at base there: its factor is the cumulative index it carries, 1.1) and to the period
// after (factor 1155 / 1000 = 1.155). The pool's LIFO figures stay as they were, the new
// base period's index becomes 1 and the current-year indexes stay those it was closed with.
TEST_F(RebaseTest, APoolLiquidatedByTheIndexMinusTwoIsRebased) {
  CompanyShape shape;
  shape.labels = {"DEC2020", "DEC2021", "DEC2022", "DEC2023", "DEC2024"};
  shape.pools = {{"HARDWARE", 1, 1000}, {"PLUMBING", 1, 1000}};
  CreateCompany(Folder(), shape);
  const std::map<int, test_support::PoolInput> inputs[] = {{{1, {1100, 1.1}}, {2, {1320, 1.1}}},
                                                           {{1, {1210, 1.1}}, {2, {1300, -2}}},
                                                           {{1, {1331, 1.1}}, {2, {1155, 1.05}}}};
  for (const auto& in : inputs) {
    WriteInputs("inputs" + std::to_string(g.PeriodsClosed + 1) + ".prn", in);
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
  }
  ASSERT_EQ(g.PeriodsClosed, 4);
  Load(2);
  const std::vector<double> lifo = {g.LifoInventory(1), g.LifoInventory(2), g.LifoInventory(3), g.LifoInventory(4)};
  const std::vector<double> reserve = {g.LifoReserve(1), g.LifoReserve(2), g.LifoReserve(3), g.LifoReserve(4)};
  EXPECT_NEAR(lifo[3], 1155, 0.005);
  const auto start = Snapshot();

  struct Case {
    Integer period;
    double factor;
  } cases[] = {{3, 1.1}, {4, 1.155}};
  for (const Case& c : cases) {
    SCOPED_TRACE(g.PeriodName(c.period));
    for (const auto& [name, bytes] : start) AtomicWriteFile(Path(name), bytes);
    RememberCompanyOnDisk(Folder());
    g.SelectedPeriod = c.period;
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("ARE YOU SURE YOU WANT TO UPDATE THE BASE YEAR?", TextMatch::Any(), vbYes,
                           kYesNoDefaultNo);
      ASSERT_EQ(UpdateBaseYear().outcome, RebaseOutcome::Rebased);
    }
    Load(2);
    EXPECT_NEAR(g.CumulativeIndex(c.period), 1, 1e-6);
    const double cum[] = {1, 1.1, 1.1, 1.155};
    const double currentYear[] = {1.1, 1, 1.05};
    for (Integer k = 1; k <= 4; ++k) {
      EXPECT_NEAR(g.CumulativeIndex(k), cum[k - 1] / c.factor, 1e-6) << k;
      if (k > 1) {
        EXPECT_NEAR(g.CurrentYearIndex(k), currentYear[k - 2], 1e-6) << k;
      }
      EXPECT_NEAR(g.LifoInventory(k), lifo[static_cast<size_t>(k - 1)], 0.005) << k;
      EXPECT_NEAR(g.LifoReserve(k), reserve[static_cast<size_t>(k - 1)], 0.005) << k;
    }
    EXPECT_NEAR(g.InventoryAtBase(4), 1000 * c.factor, 0.005);
    EXPECT_EQ(g.InventoryAtBase(3), 0);
  }
}

TEST_F(RebaseTest, NoChangesNothing) {
  MakeCompany();
  const auto before = Snapshot();
  EXPECT_EQ(Rebase(2, vbNo).outcome, RebaseOutcome::Declined);
  EXPECT_EQ(Snapshot(), before);
}

// While another user's unfinished change of the company stands, the rebase is refused with
// the reason before its question, and nothing is written.
TEST_F(RebaseTest, ACompanyAnotherUsersChangeHoldsIsRefusedBeforeTheQuestion) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's journal needs the tests to run as root";
  MakeCompany();
  const auto journal = folder_ / kTransactionJournalName;
  test_support::WriteTextFile(journal, "Tarnwick company transaction\r\ncommitted:0\r\n");
  ASSERT_EQ(::chown(journal.c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
  const auto before = Snapshot();
  const String reason = CompanyReadOnlyReason(Folder());
  ASSERT_FALSE(reason.empty());
  g.SelectedPeriod = 2;
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("BASE YEAR NOT UPDATED", reason, vbOK);
  EXPECT_EQ(UpdateBaseYear().outcome, RebaseOutcome::Refused);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(RebaseTest, EachPoolsNewBasePeriodGetsIndexOne) {
  MakeCompany();
  Load(1);
  const double base1 = g.InventoryAtBase(1);
  const double base3 = g.InventoryAtBase(3);
  Load(2);
  ASSERT_EQ(g.InventoryAtBase(2), 0);
  ASSERT_FLOAT_EQ(g.CumulativeIndex(2), 1.25f);
  const double pool2base1 = g.InventoryAtBase(1);

  // A pool that starts after the last closed period has nothing to restate.
  g.PoolCount = 3;
  g.PoolName(3) = "NEXT YEAR";
  g.PoolBasePeriod(3) = 4;
  EXPECT_EQ(Rebase(2, vbYes).outcome, RebaseOutcome::Rebased);

  Load(1);  // factor 1.2
  EXPECT_FLOAT_EQ(g.CumulativeIndex(2), 1.0f);
  EXPECT_DOUBLE_EQ(g.InventoryAtBase(1), base1 * 1.2);
  EXPECT_DOUBLE_EQ(g.InventoryAtBase(3), base3 * 1.2);
  Load(2);  // factor 1.25: the indexes are divided by it, zero stays zero
  EXPECT_FLOAT_EQ(g.CumulativeIndex(2), 1.0f);
  EXPECT_DOUBLE_EQ(g.InventoryAtBase(1), pool2base1 * 1.25);
  EXPECT_EQ(g.InventoryAtBase(2), 0);
  EXPECT_FLOAT_EQ(g.CumulativeIndex(1), 0.8f);
}

TEST_F(RebaseTest, BackupsAreByteCopiesOfTheFilesThatExist) {
  MakeCompany();
  const std::string bhist = ReadFileBytes(Path("bhist.dat"));
  EXPECT_EQ(Rebase(2, vbYes).outcome, RebaseOutcome::Rebased);
  EXPECT_EQ(ReadFileBytes(Path(kBhistRebaseBackupName)), bhist);
  EXPECT_FALSE(FileExists(Path(kBhist1RebaseBackupName)));
  EXPECT_FALSE(FileExists(Path(kLayerHistoryRebaseBackupName)));

  // A later rebase replaces the backups; bhist1.dat and layerhistory.dat get theirs too.
  AtomicWriteFile(Path("bhist1.dat"), std::string(148, '\x01'));
  RememberCompanyOnDisk(Folder());  // as the program opened it
  const std::string bhistNow = ReadFileBytes(Path("bhist.dat"));
  ASSERT_TRUE(CopyHistoryPairToLayerHistory().ok);
  const std::string single = ReadFileBytes(Path("layerhistory.dat"));
  EXPECT_EQ(Rebase(2, vbYes).outcome, RebaseOutcome::Rebased);
  EXPECT_EQ(ReadFileBytes(Path(kBhistRebaseBackupName)), bhistNow);
  EXPECT_EQ(ReadFileBytes(Path(kBhist1RebaseBackupName)), std::string(148, '\x01'));
  EXPECT_EQ(ReadFileBytes(Path(kLayerHistoryRebaseBackupName)), single);
}

TEST_F(RebaseTest, APoolWithoutAFactorStopsTheRebaseBeforeAnythingIsWritten) {
  MakeCompany();
  // Pool 3 gets a name and a base period after the new base period: no factor.
  g.PoolCount = 3;
  g.PoolName(3) = "LATE";
  g.PoolBasePeriod(3) = 3;
  const auto before = Snapshot();
  expectFailure_ = "pool 3 has no inventory at base and no cumulative index for DEC2021";
  const RebaseResult result = Rebase(2, vbYes);
  EXPECT_EQ(result.outcome, RebaseOutcome::Refused);
  EXPECT_EQ(result.pool, 3);
  EXPECT_EQ(g.ErrorFlag, 1);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(RebaseTest, AWriteFailurePutsTheHistoryBack) {
  MakeCompany();
  ASSERT_TRUE(CopyHistoryPairToLayerHistory().ok);  // layerhistory.dat is written, the pair kept
  const auto before = Snapshot();
  SetRebaseWriteHook([](Integer pool) {
    if (pool == 2) RaiseError(kErrPathFileAccess, "Path/File access error");
  });
  expectFailure_ = "pool 2 failed (Path/File access error)";
  const RebaseResult result = Rebase(2, vbYes);
  EXPECT_EQ(result.outcome, RebaseOutcome::Failed);
  EXPECT_EQ(result.pool, 2);
  auto after = Snapshot();
  for (const char* backup : {kBhistRebaseBackupName, kLayerHistoryRebaseBackupName}) after.erase(backup);
  EXPECT_EQ(after, before);
}

// The files are written once at the end: when that write fails, nothing has changed.
TEST_F(RebaseTest, AFailedFinalWriteLeavesTheHistoryAsItWas) {
  MakeCompany();
  SetReadOnly(Path("bhist.dat"), true);
  RememberCompanyOnDisk(Folder());  // the company as opened with its read-only file
  const auto before = Snapshot();
  expectFailure_ = "The history files have been put back as they were before the rebase.";
  const RebaseResult result = Rebase(2, vbYes);
  SetReadOnly(Path("bhist.dat"), false);
  EXPECT_EQ(result.outcome, RebaseOutcome::Failed);
  EXPECT_EQ(g.ErrorFlag, 1);
  EXPECT_NE(result.message.find("bhist.dat"), String::npos) << result.message;
  auto after = Snapshot();
  after.erase(kBhistRebaseBackupName);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace tw
