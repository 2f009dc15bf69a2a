// The layer history batch: reads and writes of many pools on copies of the history files,
// written once by Commit, byte for byte as the same calls without a batch write them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "core/files/company_transaction.h"
#include "core/files/layer_history.h"
#include "platform/fs/path.h"
#include "files_test_support.h"

namespace tw {
namespace {

using testing_files::CompanyFolderTest;

// One call sequence of a test: pool `pool` loaded with PeriodsClosed `periods`, its
// history changed, and written back.
struct Write {
  int pool;
  int periods;
  Integer migration = 0;  // HistoryMigration during the call
};

class LayerHistoryBatchTest : public CompanyFolderTest {
 protected:
  void Company(int pools) {
    g.PoolCount = static_cast<Integer>(pools);
    g.PeriodsClosed = 100;
    for (int p = 1; p <= pools; ++p) {
      g.PoolName(p) = "Pool " + std::to_string(p);
      g.PoolBasePeriod(p) = static_cast<Integer>(p == 2 ? 3 : 1);
    }
    ResizeCompanyArrays();
  }

  // The values a write stores for period k: they tell pool, period and the write's seed.
  static void Fill(int pool, int seed) {
    for (long k = g.PoolBasePeriod(pool); k <= g.PeriodsClosed; ++k) {
      const double v = pool * 100000.0 + k * 100.0 + seed;
      g.CurrentYearCost(k) = v;
      g.CurrentYearIndex(k) = static_cast<Single>(1 + seed / 1000.0);
      g.CumulativeIndex(k) = static_cast<Single>(1 + k / 100.0);
      g.InventoryAtBase(k) = v + 0.25;
      g.LayerChange(k) = -v;
      g.LifoCostComplement(k) = 0.75f;
      g.LifoInventory(k) = v + 0.5;
      g.RemainingLayerAux2(k) = v + 0.75;
    }
  }

  // Runs the writes (each after a GetLapse of its pool); the results of the writes.
  static std::vector<bool> Run(const std::vector<Write>& writes) {
    std::vector<bool> results;
    int seed = 0;
    for (const Write& w : writes) {
      g.CurrentPool = static_cast<Integer>(w.pool);
      g.PeriodsClosed = static_cast<Integer>(w.periods);
      g.HistoryMigration = w.migration;
      // After a write that failed on purpose the read may fail too; the writes are compared.
      static_cast<void>(GetLapse());
      Fill(w.pool, ++seed);
      results.push_back(WriteLayerHistory().ok);
      g.HistoryMigration = 0;
    }
    return results;
  }

  std::map<String, std::string> Snapshot() const {
    std::map<String, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      files[entry.path().filename().string()] =
          entry.is_directory() ? std::string("<folder>") : ReadFileBytes(entry.path().string());
    }
    return files;
  }

  void Reset() {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    messages_.clear();
  }
};

// The same writes without a batch and inside one give the same files, byte for byte, in
// every layout; inside the batch nothing is written before Commit.
TEST_F(LayerHistoryBatchTest, SameBytesAsWithoutABatch) {
  struct Case {
    const char* name;
    std::vector<String> files;  // history files present (empty) at the start
    std::vector<Write> writes;
  };
  const std::vector<Case> cases = {
      {"single file", {"layerhistory.dat", "bhist.dat"}, {{1, 5}, {2, 5}, {3, 5}, {1, 6}, {2, 2}}},
      {"pair up to 50", {"bhist.dat"}, {{1, 40}, {2, 50}, {3, 50}, {1, 50}}},
      {"pair past 50", {"bhist.dat"}, {{1, 50}, {2, 51}, {3, 53}, {1, 53}, {2, 53}}},
      {"pair moved to the single file after 75", {"bhist.dat"}, {{1, 60}, {2, 75}, {3, 76}, {1, 77}, {2, 77}}},
      {"single file made by the migration flag", {"bhist.dat"}, {{1, 30}, {2, 30, 1}, {3, 30}, {1, 31, 1}}},
      {"no history file at all", {}, {{1, 3}, {2, 3}}},
      // bhist1.dat cannot be opened: the write of pool 1 fails and changes nothing, the
      // next write (up to 50) goes on.
      {"failed write in between", {"bhist.dat", "bhist1.dat/"}, {{1, 40}, {1, 52}, {3, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto prepare = [&] {
      Reset();
      for (const String& f : c.files) {
        if (f.back() == '/') std::filesystem::create_directories(folder_ / f);
        else WriteBytes(f, "");
      }
      ResetSharedState();
      g.DiskDriveDefault = folder_.string() + "/";
      Company(3);
    };

    prepare();
    const std::vector<bool> directResults = Run(c.writes);
    const auto direct = Snapshot();

    prepare();
    const auto before = Snapshot();
    std::vector<bool> batchResults;
    {
      LayerHistoryBatch batch;
      ASSERT_TRUE(batch.Owner());
      batchResults = Run(c.writes);
      EXPECT_EQ(Snapshot(), before) << "written before Commit";
      const bool anyWritten = std::find(batchResults.begin(), batchResults.end(), true) != batchResults.end();
      EXPECT_EQ(batch.Pending(), anyWritten);
      ASSERT_TRUE(batch.Commit().ok);
      EXPECT_FALSE(batch.Pending());
    }
    EXPECT_EQ(batchResults, directResults);
    EXPECT_EQ(Snapshot(), direct);
  }
}

// Reads inside the batch see its writes; a batch closed without Commit leaves the files.
TEST_F(LayerHistoryBatchTest, ReadsSeeTheBatchAndNothingStaysWithoutCommit) {
  Company(3);
  WriteBytes("bhist.dat", "");
  WriteBytes("layerhistory.dat", "");
  Run({{1, 4}, {3, 4}});
  const auto before = Snapshot();
  {
    LayerHistoryBatch batch;
    g.CurrentPool = 3;
    EXPECT_TRUE(GetLapse().ok);
    g.LifoReserve(4) = 1234.5;
    ASSERT_TRUE(WriteLayerHistory().ok);
    g.CurrentPool = 1;
    EXPECT_TRUE(GetLapse().ok);
    g.CurrentPool = 3;
    EXPECT_TRUE(GetLapse().ok);
    EXPECT_EQ(g.LifoReserve(4), 1234.5);
    // A second batch opened meanwhile joins this one: its Commit writes nothing.
    {
      LayerHistoryBatch inner;
      EXPECT_FALSE(inner.Owner());
      EXPECT_TRUE(inner.Commit().ok);
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(batch.Pending());
  }
  EXPECT_EQ(Snapshot(), before);
  g.CurrentPool = 3;
  EXPECT_TRUE(GetLapse().ok);
  EXPECT_EQ(g.LifoReserve(4), 0);
}

// When the second file of a commit cannot be written, the first is put back as it was
// (or removed when the batch created it); the failure is reported and shown.
TEST_F(LayerHistoryBatchTest, FailedSecondFilePutsTheFirstBack) {
  for (const bool bhistExisted : {true, false}) {
    SCOPED_TRACE(bhistExisted);
    Reset();
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    Company(3);
    if (bhistExisted) {
      WriteBytes("bhist.dat", "");
      Run({{1, 50}, {3, 50}});
    }
    // A whole bhist1.dat (75 records: every pool's periods 51 to 75), so that the pools
    // read back complete.
    WriteBytes("bhist1.dat", std::string(148 * 75, '\x01'));
    SetReadOnly(Path("bhist1.dat"), true);
    const auto before = Snapshot();
    {
      LayerHistoryBatch batch;
      ASSERT_EQ(Run({{1, 52}, {3, 52}}), (std::vector<bool>{true, true}));
      const FileResult saved = batch.Commit();
      EXPECT_FALSE(saved.ok);
      EXPECT_NE(saved.message.find("bhist1.dat"), String::npos) << saved.message;
      EXPECT_NE(saved.message.find("keep their previous contents"), String::npos) << saved.message;
      EXPECT_EQ(messages_.size(), 1u);
      EXPECT_EQ(g.ErrorFlag, 1);
    }
    EXPECT_EQ(Snapshot(), before);
    SetReadOnly(Path("bhist1.dat"), false);
  }
}

// With batches switched off a batch does nothing: every write reaches the file at once.
TEST_F(LayerHistoryBatchTest, SwitchedOffWritesAtOnce) {
  Company(1);
  WriteBytes("bhist.dat", "");
  SetLayerHistoryBatchesEnabled(false);
  {
    LayerHistoryBatch batch;
    EXPECT_FALSE(batch.Owner());
    Run({{1, 3}});
    EXPECT_EQ(Bytes("bhist.dat").size(), 3 * kLayerHistoryRecordSize);
  }
  SetLayerHistoryBatchesEnabled(true);
}

// Calls for another company folder than the batch's go to that folder's files at once.
TEST_F(LayerHistoryBatchTest, AnotherFolderIsNotBatched) {
  Company(1);
  WriteBytes("bhist.dat", "");
  const std::filesystem::path other = folder_ / "other";
  std::filesystem::create_directories(other);
  LayerHistoryBatch batch;
  g.DiskDriveDefault = other.string() + "/";
  AtomicWriteFile(g.DiskDriveDefault + "bhist.dat", "");
  Run({{1, 2}});
  EXPECT_EQ(ReadFileBytes(g.DiskDriveDefault + "bhist.dat").size(), 2 * kLayerHistoryRecordSize);
  EXPECT_FALSE(batch.Pending());
}

// A history write refused because another program changed the company after this one
// read it names the company folder, with or without a batch, and changes nothing.
TEST_F(LayerHistoryBatchTest, WriteRefusedForAnOutsideChangeNamesTheFolder) {
  for (const bool batched : {true, false}) {
    SCOPED_TRACE(batched);
    Reset();
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    Company(1);
    WriteBytes("bhist.dat", "");
    RememberCompanyOnDisk(g.DiskDriveDefault);
    WriteBytes("coinfow.dat", "changed elsewhere");
    const auto before = Snapshot();
    SetLayerHistoryBatchesEnabled(batched);
    FileResult saved;
    {
      LayerHistoryBatch batch;
      g.CurrentPool = 1;
      Fill(1, 1);
      saved = WriteLayerHistory();
      if (saved.ok) saved = batch.Commit();
    }
    SetLayerHistoryBatchesEnabled(true);
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.message.find(kCompanyChangedMessage), String::npos) << saved.message;
    EXPECT_NE(saved.message.find(ResolveExistingPath(folder_.string())), String::npos) << saved.message;
    EXPECT_EQ(saved.message.find(" to : "), String::npos) << saved.message;
    EXPECT_EQ(saved.message.find(".."), String::npos) << saved.message;  // one full stop
    EXPECT_EQ(Snapshot(), before);
    ForgetCompanyOnDisk(g.DiskDriveDefault);
  }
}

}  // namespace
}  // namespace tw
