#include "core/files/layer_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "files_test_support.h"

namespace tw {
namespace {

using testing_files::CompanyFolderTest;

class LayerHistoryTest : public CompanyFolderTest {
 protected:
  void Company(Integer periodsClosed, Integer pools = 3) {
    g.PeriodsClosed = periodsClosed;
    g.PoolCount = pools;
    for (Integer p = 1; p <= pools; ++p) {
      g.PoolName(p) = "Pool " + std::to_string(p);
      g.PoolBasePeriod(p) = 1;
    }
    ResizeCompanyArrays();
  }
  // Fills periods base..PeriodsClosed of the arrays with values that tell pool and period.
  void FillHistory(int pool) {
    for (long k = g.PoolBasePeriod(pool); k <= g.PeriodsClosed; ++k) {
      const double v = pool * 1000.0 + k;
      g.CurrentYearCost(k) = v;
      g.CurrentYearIndex(k) = 1.25f;
      g.CumulativeIndex(k) = static_cast<Single>(1 + k / 100.0);
      g.InventoryAtBase(k) = v + 0.1;
      g.ChangeAtBase(k) = v + 0.2;
      g.InflatorIndex(k) = 1.5f;
      g.LayerChange(k) = v + 0.3;
      g.LifoCostComplement(k) = 0.75f;
      g.LayerChangeAtCost(k) = v + 0.4;
      g.LifoInventory(k) = v + 0.5;
      g.LifoReserve(k) = v + 0.6;
      g.LifoExpense(k) = v + 0.7;
      g.CostFifoInventory(k) = v + 0.8;
      g.RemainingLayerAtBase(k) = v + 0.9;
      g.RemainingLayerAux1(k) = v + 1.0;
      g.RemainingLayerAtCost(k) = v + 1.1;
      g.RemainingLayerAux2(k) = v + 1.2;
      g.UnicapLayer(k) = 77;  // not stored
    }
  }
  LayerHistoryRecord Record(const String& file, long n) { return ReadLayerHistoryRecord(Path(file), n); }
  long RecordCount(const String& file) {
    return static_cast<long>(Bytes(file).size() / kLayerHistoryRecordSize);
  }
};

TEST(LayerHistoryRecordNumbers, BothLayouts) {
  struct Case {
    HistoryFile file;
    long pool, base, period, expected;
  };
  const Case cases[] = {
      {HistoryFile::kLayerHistory, 3, 4, 4, 301}, {HistoryFile::kLayerHistory, 3, 4, 6, 303},
      {HistoryFile::kBhist, 3, 4, 4, 101},        {HistoryFile::kBhist, 3, 4, 6, 103},
      {HistoryFile::kBhist1, 2, 1, 51, 26},       {HistoryFile::kBhist1, 2, 60, 75, 50},
      {HistoryFile::kBhist1, 2, 1, 76, 0},        {HistoryFile::kBhist, 1, 0, 50, 0},
      {HistoryFile::kLayerHistory, 1, 1, 0, 0},   {HistoryFile::kLayerHistory, 150, 1, 100, 22450},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HistoryRecordNumber(c.file, c.pool, c.base, c.period), c.expected)
        << static_cast<int>(c.file) << " " << c.pool << " " << c.base << " " << c.period;
}

TEST_F(LayerHistoryTest, FieldsAtTheirOffsetsLittleEndian) {
  Company(6);
  g.PoolBasePeriod(3) = 4;
  g.CurrentPool = 3;
  FillHistory(3);
  WriteBytes("layerhistory.dat", "");
  ASSERT_TRUE(WriteLayerHistory().ok);
  EXPECT_EQ(RecordCount("layerhistory.dat"), 303);
  const std::string bytes = Bytes("layerhistory.dat");
  const size_t at = 302 * kLayerHistoryRecordSize;  // record 303 = period 6
  auto dbl = [&](size_t off) {
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[at + off + i]);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
  };
  auto sgl = [&](size_t off) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[at + off + i]);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  };
  EXPECT_EQ(dbl(0), 3006);
  EXPECT_EQ(sgl(8), 1.25f);
  EXPECT_EQ(sgl(12), static_cast<Single>(1.06));
  EXPECT_EQ(dbl(16), 3006.1);
  EXPECT_EQ(dbl(24), 3006.2);
  EXPECT_EQ(sgl(32), 1.5f);
  EXPECT_EQ(dbl(36), 3006.3);
  EXPECT_EQ(sgl(44), 0.75f);
  EXPECT_EQ(dbl(48), 3006.4);
  EXPECT_EQ(sgl(56), 0.0f);  // not stored
  EXPECT_EQ(dbl(60), 0.0);
  EXPECT_EQ(dbl(68), 3006.5);
  EXPECT_EQ(dbl(76), 3006.6);
  EXPECT_EQ(dbl(84), 3006.7);
  EXPECT_EQ(dbl(92), 3006.8);
  EXPECT_EQ(dbl(100), 3006.9);
  EXPECT_EQ(dbl(108), 3007.0);
  EXPECT_EQ(dbl(116), 3007.1);
  EXPECT_EQ(dbl(124), 3007.2);
  EXPECT_EQ(dbl(132), 0.0);
  EXPECT_EQ(dbl(140), 0.0);
  // Records before the pool's block are zero (a new file).
  EXPECT_EQ(bytes.substr(0, 300 * kLayerHistoryRecordSize), std::string(300 * kLayerHistoryRecordSize, '\0'));
}

TEST_F(LayerHistoryTest, PairLayoutRecordsAndSecondFileAfterPeriod50) {
  Company(6);
  g.PoolBasePeriod(3) = 4;
  g.CurrentPool = 3;
  FillHistory(3);
  ASSERT_TRUE(WriteLayerHistory().ok);  // no layerhistory.dat: the pair
  EXPECT_EQ(RecordCount("bhist.dat"), 103);
  EXPECT_EQ(Record("bhist.dat", 101).GetDouble(LayerField::CurrentYearCost), 3004);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "bhist1.dat"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "layerhistory.dat"));

  Company(51);
  g.CurrentPool = 2;
  FillHistory(2);
  ASSERT_TRUE(WriteLayerHistory().ok);
  EXPECT_EQ(Record("bhist.dat", 100).GetDouble(LayerField::CurrentYearCost), 2050);
  EXPECT_EQ(RecordCount("bhist1.dat"), 26);
  EXPECT_EQ(Record("bhist1.dat", 26).GetDouble(LayerField::CurrentYearCost), 2051);
}

TEST_F(LayerHistoryTest, ReadingPrefersLayerHistoryAndRoundTrips) {
  Company(6);
  g.CurrentPool = 2;
  FillHistory(2);
  ASSERT_TRUE(WriteLayerHistory().ok);  // into the pair
  for (long k = 1; k <= 6; ++k) g.CurrentYearCost(k) = 5000 + k;
  WriteBytes("layerhistory.dat", "");
  ASSERT_TRUE(WriteLayerHistory().ok);  // into layerhistory.dat, which exists now

  ResizeCompanyArrays();
  g.CurrentPool = 2;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_EQ(g.CurrentYearCost(3), 5003);
  EXPECT_EQ(g.LifoInventory(6), 2006.5);
  EXPECT_EQ(g.LifoCostComplement(6), 0.75f);
  EXPECT_EQ(g.UnicapLayer(6), 0);

  g.HistoryMigration = 1;  // reads the pair even though layerhistory.dat exists
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_EQ(g.CurrentYearCost(3), 2003);
}

TEST_F(LayerHistoryTest, NoHistoryFileGivesZerosWithoutMessage) {
  Company(5);
  g.CurrentPool = 0;
  g.CurrentYearCost(2) = 9;
  g.CurrentYearCost(7) = 9;  // after PeriodsClosed: left alone
  FileResult r = GetLapse();
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(g.CurrentPool, 1);
  EXPECT_EQ(g.CurrentYearCost(2), 0);
  EXPECT_EQ(g.CurrentYearCost(7), 9);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(LayerHistoryTest, StoredValuesAreFilteredOnlyWhenNotReal) {
  struct Case {
    LayerField field;
    double stored;
    double expected;
    bool noted;
  };
  const Case cases[] = {
      {LayerField::CurrentYearCost, 5e-9, 0, false},
      {LayerField::CurrentYearCost, 1e-8, 0, false},
      {LayerField::CurrentYearCost, -2e-8, -2e-8, false},
      {LayerField::CurrentYearCost, std::numeric_limits<double>::quiet_NaN(), 0, false},
      {LayerField::CurrentYearCost, std::numeric_limits<double>::infinity(), 0, false},
      {LayerField::CurrentYearCost, 3e10, 3e10, true},
      {LayerField::LifoReserve, -2e10, -2e10, true},
      {LayerField::CumulativeIndex, 2500, 2500, true},
      {LayerField::LifoCostComplement, 100, 100, true},
      {LayerField::CurrentYearCost, 1234.5, 1234.5, false},
  };
  Company(1);
  for (const auto& file : {"layerhistory.dat", "bhist.dat"}) {
    for (const auto& c : cases) {
      std::filesystem::remove(folder_ / "layerhistory.dat");
      LayerHistoryRecord rec;
      if (c.field == LayerField::CumulativeIndex || c.field == LayerField::LifoCostComplement)
        rec.SetSingle(c.field, static_cast<Single>(c.stored));
      else
        rec.SetDouble(c.field, c.stored);
      WriteBytes(file, std::string(reinterpret_cast<const char*>(rec.bytes.data()), rec.bytes.size()));
      g.CurrentPool = 1;
      FileResult r = GetLapse();
      ASSERT_TRUE(r.ok);
      double got = c.field == LayerField::CumulativeIndex      ? g.CumulativeIndex(1)
                   : c.field == LayerField::LifoCostComplement ? g.LifoCostComplement(1)
                   : c.field == LayerField::LifoReserve        ? g.LifoReserve(1)
                                                               : g.CurrentYearCost(1);
      EXPECT_EQ(got, c.expected) << file << " " << c.stored;
      EXPECT_EQ(!r.notes.empty(), c.noted) << file << " " << c.stored;
      std::filesystem::remove(folder_ / file);
    }
  }
}

TEST_F(LayerHistoryTest, WriteKeepsTheRecordsOwnUnusedBytes) {
  Company(2);
  g.CurrentPool = 1;
  // Record 1 (pool 1, period 1) carries UNICAP figures written by another program;
  // record 2 of pool 2's block was never written.
  LayerHistoryRecord own;
  own.SetSingle(LayerField::LayerUnicapRate, 0.03f);
  own.SetDouble(LayerField::UnicapLayer, 321.5);
  own.SetDouble(LayerField::RemainingUnicapCost, 11);
  own.SetDouble(LayerField::RemainingUnicapAux, 12);
  LayerHistoryRecord other = own;
  other.SetDouble(LayerField::UnicapLayer, 999);
  std::string file(151 * kLayerHistoryRecordSize, '\0');
  std::memcpy(file.data(), own.bytes.data(), kLayerHistoryRecordSize);
  std::memcpy(file.data() + 150 * kLayerHistoryRecordSize, other.bytes.data(), kLayerHistoryRecordSize);
  WriteBytes("layerhistory.dat", file);

  g.CurrentPool = 2;
  ASSERT_TRUE(GetLapse().ok);  // the shared buffer now holds pool 2's record
  g.CurrentPool = 1;
  FillHistory(1);
  ASSERT_TRUE(WriteLayerHistory().ok);
  LayerHistoryRecord r1 = Record("layerhistory.dat", 1);
  EXPECT_EQ(r1.GetDouble(LayerField::CurrentYearCost), 1001);
  EXPECT_EQ(r1.GetSingle(LayerField::LayerUnicapRate), 0.03f);
  EXPECT_EQ(r1.GetDouble(LayerField::UnicapLayer), 321.5);
  EXPECT_EQ(r1.GetDouble(LayerField::RemainingUnicapCost), 11);
  EXPECT_EQ(r1.GetDouble(LayerField::RemainingUnicapAux), 12);
  LayerHistoryRecord r2 = Record("layerhistory.dat", 2);  // a new record: zeros there
  EXPECT_EQ(r2.GetDouble(LayerField::CurrentYearCost), 1002);
  EXPECT_EQ(r2.GetDouble(LayerField::UnicapLayer), 0);
  EXPECT_EQ(r2.GetDouble(LayerField::RemainingUnicapAux), 0);
}

TEST_F(LayerHistoryTest, PeriodAfter75MovesThePairToLayerHistory) {
  Company(75, 2);
  for (int p = 1; p <= 2; ++p) {
    g.CurrentPool = static_cast<Integer>(p);
    FillHistory(p);
    ASSERT_TRUE(WriteLayerHistory().ok);
  }
  const std::string bhist = Bytes("bhist.dat");
  const std::string bhist1 = Bytes("bhist1.dat");
  g.PeriodsClosed = 76;
  g.CurrentPool = 1;
  FillHistory(1);
  g.CurrentYearCost(76) = 42;
  ASSERT_TRUE(WriteLayerHistory().ok);
  // The pair is untouched (pool 2's block in bhist1.dat was not overwritten).
  EXPECT_EQ(Bytes("bhist.dat"), bhist);
  EXPECT_EQ(Bytes("bhist1.dat"), bhist1);
  // Both pools now read from layerhistory.dat. Pool 2 has no record for period 76 yet
  // (a close writes it next): read through 76 its history is incomplete, through 75 whole.
  ResizeCompanyArrays();
  g.CurrentPool = 2;
  EXPECT_FALSE(GetLapse().ok);
  g.PeriodsClosed = 75;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_EQ(g.CurrentYearCost(75), 2075);
  EXPECT_EQ(g.CurrentYearCost(76), 0);
  g.PeriodsClosed = 76;
  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_EQ(g.CurrentYearCost(76), 42);
  EXPECT_EQ(g.CurrentYearCost(50), 1050);
}

TEST_F(LayerHistoryTest, BasePeriodZeroIsRefused) {
  Company(55);
  g.PoolBasePeriod(1) = 0;
  g.CurrentPool = 1;
  FileResult r = WriteLayerHistory();
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("pool 1"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "bhist.dat"));
}

TEST_F(LayerHistoryTest, MigrationWithTheFlagAndWithTheCopy) {
  Company(60, 3);
  g.PoolName(2) = "";  // unnamed: no records
  for (int p : {1, 3}) {
    g.CurrentPool = static_cast<Integer>(p);
    FillHistory(p);
    ASSERT_TRUE(WriteLayerHistory().ok);
  }
  // The main menu's way: GetLapse from the pair and WriteLayerHistory into the new file.
  for (int p : {1, 3}) {
    g.HistoryMigration = 1;
    g.CurrentPool = static_cast<Integer>(p);
    ASSERT_TRUE(GetLapse().ok);
    ASSERT_TRUE(WriteLayerHistory().ok);
  }
  g.HistoryMigration = 0;
  const std::string byFlag = Bytes("layerhistory.dat");
  std::filesystem::remove(folder_ / "layerhistory.dat");
  ASSERT_TRUE(CopyHistoryPairToLayerHistory().ok);
  EXPECT_EQ(Bytes("layerhistory.dat"), byFlag);
  for (int p : {1, 3}) {
    ResizeCompanyArrays();
    g.CurrentPool = static_cast<Integer>(p);
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_EQ(g.CurrentYearCost(60), p * 1000 + 60);
    EXPECT_EQ(g.RemainingLayerAux2(51), p * 1000 + 51 + 1.2);
  }
  EXPECT_EQ(RecordCount("layerhistory.dat"), 2 * 150 + 60);
}

TEST_F(LayerHistoryTest, AReadErrorNamesThePoolAndTheCauseWithoutARoutineName) {
  Company(3);
  g.PeriodName(1) = "12/31/2001";
  std::filesystem::create_directories(folder_ / "LayerHistory.dat");  // a folder: cannot be read
  g.CurrentPool = 1;
  g.ErrorFlag = 0;
  FileResult r = GetLapse();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(g.ErrorFlag, 0);
  ASSERT_EQ(messages_.size(), 1u);
  // The file could not be opened at all: no period is named (never an empty one).
  EXPECT_NE(messages_[0].find("The layer history of pool 1 cannot be read: "), std::string::npos) << messages_[0];
  EXPECT_EQ(messages_[0].find("GetLapse"), std::string::npos) << messages_[0];
  EXPECT_EQ(messages_[0].find(" for  "), std::string::npos) << messages_[0];
}

// A history file that is cut short or is not ours is refused with a message naming the
// file (and the pool and period of the first missing record); a pool whose first record
// lies past the end of the file has no history yet and reads as zeros, as before.
TEST_F(LayerHistoryTest, DamagedHistoryFileIsRefusedNotReadAsZeros) {
  struct Case {
    const char* name;
    long keepBytes;          // the file is cut to this size after pool 2 is written
    Integer pool;            // the pool then read
    bool ok;
    std::vector<const char*> inMessage;
  };
  // Pools 1 and 2, periods 1..9: layerhistory.dat ends with pool 2's period 9, record
  // 150 + 9.
  const long full = 159 * static_cast<long>(kLayerHistoryRecordSize);
  const Case cases[] = {
      {"whole file", full, 2, true, {}},
      {"size not a whole number of records", full - 100, 1, false, {"layerhistory.dat", "not a whole number"}},
      {"ends before period 9 of pool 2", full - 148, 2, false, {"layerhistory.dat", "pool 2", "period 9"}},
      {"pool 3 has no record at all", full, 3, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    Company(9, 3);
    WriteBytes("layerhistory.dat", "");
    for (Integer p = 1; p <= 2; ++p) {
      g.CurrentPool = p;
      FillHistory(p);
      ASSERT_TRUE(WriteLayerHistory().ok);
    }
    std::filesystem::resize_file(folder_ / "layerhistory.dat", static_cast<std::uintmax_t>(c.keepBytes));
    messages_.clear();
    g.CurrentPool = c.pool;
    const FileResult r = GetLapse();
    EXPECT_EQ(r.ok, c.ok) << r.message;
    if (c.ok) {
      EXPECT_TRUE(messages_.empty());
      EXPECT_EQ(g.CurrentYearCost(9), c.pool == 3 ? 0.0 : c.pool * 1000.0 + 9);
    } else {
      ASSERT_EQ(messages_.size(), 1u);
      for (const char* text : c.inMessage) EXPECT_NE(messages_[0].find(text), std::string::npos) << messages_[0];
    }
  }
}

// A history file far beyond what 150 pools and 100 periods need is refused unread.
TEST_F(LayerHistoryTest, OversizedHistoryFileIsRefusedUnread) {
  Company(3);
  WriteBytes("bhist.dat", "");
  std::filesystem::resize_file(folder_ / "bhist.dat", std::uintmax_t{1} << 30);  // sparse
  g.CurrentPool = 1;
  const FileResult r = GetLapse();
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("File too large"), std::string::npos) << messages_[0];
}

// A history holding a value that is not a finite number is never written.
TEST_F(LayerHistoryTest, NonFiniteValueIsNotWritten) {
  Company(4);
  g.CurrentPool = 2;
  FillHistory(2);
  WriteBytes("layerhistory.dat", "");
  ASSERT_TRUE(WriteLayerHistory().ok);
  const std::string before = Bytes("layerhistory.dat");
  g.LifoReserve(3) = std::numeric_limits<double>::infinity();
  const FileResult r = WriteLayerHistory();
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("pool 2"), std::string::npos) << messages_[0];
  EXPECT_NE(messages_[0].find("period 3"), std::string::npos) << messages_[0];
  EXPECT_EQ(Bytes("layerhistory.dat"), before);
}

// In bhist1.dat a pool's block begins with period 51 whatever its base period: for a pool
// based later the periods before its base are stored empty and never read, so the pool
// never takes over another pool's history.
TEST_F(LayerHistoryTest, PairPeriodsBeforeALaterBaseAreEmpty) {
  Company(53, 2);
  g.PoolBasePeriod(2) = 52;
  WriteBytes("bhist.dat", "");
  g.CurrentPool = 1;
  FillHistory(1);
  ASSERT_TRUE(WriteLayerHistory().ok);
  // Pool 2 is written with pool 1's values still in the arrays before its base period.
  g.CurrentPool = 2;
  for (long k = 52; k <= 53; ++k) g.CurrentYearCost(k) = 2000.0 + k;
  ASSERT_TRUE(WriteLayerHistory().ok);
  const LayerHistoryRecord period51 = Record("bhist1.dat", 25 + 1);
  for (auto f : {LayerField::CurrentYearCost, LayerField::LifoReserve, LayerField::RemainingLayerAux2})
    EXPECT_EQ(period51.GetDouble(f), 0.0);
  EXPECT_EQ(period51.GetSingle(LayerField::CumulativeIndex), 0.0f);
  // A file an earlier close left with pool 1's values there is read without them.
  FillHistory(1);
  g.CurrentPool = 1;
  ASSERT_TRUE(WriteLayerHistory().ok);
  RecordFile pair1(Path("bhist1.dat"), kLayerHistoryRecordSize);
  pair1.Put(26, pair1.Get(1));  // pool 1's period 51 copied into pool 2's block
  pair1.Commit();
  g.CurrentPool = 2;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_EQ(g.CurrentYearCost(51), 0.0);
  EXPECT_EQ(g.CumulativeIndex(51), 0.0f);
  EXPECT_EQ(g.CurrentYearCost(52), 2052.0);
}

}  // namespace
// The periods after a pool's base period whose records hold nothing while the record held
// before them holds a LIFO inventory (never written so by a close), and none after a
// liquidation, whose later records may hold nothing. Periods: F holds a LIFO inventory, L a
// liquidation (the change at base and the reserve released), 0 nothing.
TEST_F(LayerHistoryTest, StoredRecordsOfEachListsPeriodsWithoutRecordsAfterALifoInventory) {
  struct Case {
    const char* periods;  // period 1 (the base period) first
    std::vector<long> empty;
    long last;
  };
  const Case cases[] = {
      {"FFFFF", {}, 5},           {"FF000", {3, 4, 5}, 2}, {"FFL00", {}, 3},
      {"F0F00", {2, 4, 5}, 3},    {"FL0F0", {5}, 4},       {"0L000", {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.periods);
    std::filesystem::remove_all(folder_ / "layerhistory.dat");
    Company(5, 1);
    for (long k = 1; k <= 5; ++k) {
      const char kind = c.periods[k - 1];
      g.CurrentYearCost(k) = kind == 'F' ? 1000 : 0;
      g.CumulativeIndex(k) = kind == 'F' ? 1.0f : 0.0f;
      g.InventoryAtBase(k) = kind == 'F' ? 1000 : 0;
      g.LifoInventory(k) = kind == 'F' ? 1000 : 0;
      g.ChangeAtBase(k) = kind == 'L' ? -1000 : 0;
      g.LifoExpense(k) = kind == 'L' ? -50 : 0;
    }
    WriteBytes("layerhistory.dat", "");
    g.CurrentPool = 1;
    ASSERT_TRUE(WriteLayerHistory().ok);
    const std::vector<PoolRecordsStored> each = StoredRecordsOfEach(g.DiskDriveDefault, {{1, 1}}, 5);
    ASSERT_EQ(each.size(), 1u);
    EXPECT_EQ(each[0].last, c.last);
    EXPECT_EQ(each[0].empty, c.empty);
  }
}

}  // namespace tw

#include "platform/basic/scripted_dialogs.h"

namespace tw {
namespace {

TEST_F(LayerHistoryTest, WithoutASinkTheMessageGoesThroughTheDialogService) {
  SetFileMessageSink(nullptr);
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("was not written: the pool has no base period"), vbOK,
                       vbOKOnly | vbCritical);
  Company(5);
  g.PoolBasePeriod(2) = 0;
  g.CurrentPool = 2;
  EXPECT_FALSE(WriteLayerHistory().ok);
  dialogs.Verify();
}

}  // namespace
}  // namespace tw
