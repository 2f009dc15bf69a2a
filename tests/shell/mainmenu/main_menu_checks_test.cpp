// What the main menu does at each activation: the move of an older history into
// layerhistory.dat, the layer-balance check and the IPIC settings panel, the IPIC period
// and the look-up of last year's IPIC reserve.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/files/company_transaction.h"
#include "core/files/ipic_info.h"
#include "core/files/layer_history.h"
#include "core/files/layer_history_record.h"
#include "core/state/shared_state.h"
#include "mainmenu_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "shell/logic/main_menu_checks.h"
#include "shell/logic/report_buttons.h"

namespace tw {
namespace {

using testing_mainmenu::MainMenuTest;

class MainMenuChecksTest : public MainMenuTest {
 protected:
  // Every record of the older pair that the move copies, as bytes, per pool and period.
  static std::string PairRecord(long pool, long period) {
    const bool second = period > kBhistBlock;
    const String file = g.DiskDriveDefault + (second ? kBhist1FileName : kBhistFileName);
    const long n = HistoryRecordNumber(second ? HistoryFile::kBhist1 : HistoryFile::kBhist, pool, 1, period);
    const LayerHistoryRecord rec = ReadLayerHistoryRecord(file, n);
    return std::string(rec.bytes.begin(), rec.bytes.end());
  }
  static std::string SingleRecord(long pool, long period) {
    const long n = HistoryRecordNumber(HistoryFile::kLayerHistory, pool, 1, period);
    const LayerHistoryRecord rec = ReadLayerHistoryRecord(g.DiskDriveDefault + kLayerHistoryFileName, n);
    return std::string(rec.bytes.begin(), rec.bytes.end());
  }
  // Pool p's LIFO inventory of the last period made to differ from its layers by `gap`.
  static void Unbalance(Integer pool, Double gap) {
    g.CurrentPool = pool;
    ASSERT_TRUE(GetLapse().ok);
    g.LifoInventory(g.PeriodsClosed) += gap;
    ASSERT_TRUE(WriteLayerHistory().ok);
  }
};

TEST_F(MainMenuChecksTest, HistoryMovesToLayerHistoryAtFortyNinePeriodsNotFortyEight) {
  MakeHistoryCompany({"Hardware"}, 48);
  ScriptedDialogs dialogs;
  EXPECT_FALSE(MigrateLayerHistory().attempted);
  EXPECT_FALSE(FileThere(InCompany("layerhistory.dat")));

  MakeHistoryCompany({"Hardware"}, 49);
  const MigrationResult moved = MigrateLayerHistory();
  EXPECT_TRUE(moved.attempted);
  EXPECT_TRUE(moved.migrated) << moved.message;
  EXPECT_TRUE(FileThere(InCompany("layerhistory.dat")));
  EXPECT_EQ(g.HistoryMigration, 0);
  // Done once: the next activation finds the file.
  EXPECT_FALSE(MigrateLayerHistory().attempted);
}

TEST_F(MainMenuChecksTest, MovedHistoryIsByteForByteTheOldOneAndTheOldFilesStay) {
  MakeHistoryCompany({"Hardware", "", "Lumber"}, 60);
  const std::string bhist = Bytes(InCompany("bhist.dat"));
  const std::string bhist1 = Bytes(InCompany("bhist1.dat"));
  ScriptedDialogs dialogs;
  ASSERT_TRUE(MigrateLayerHistory().migrated);
  for (long p : {1L, 3L})
    for (long k = 1; k <= 60; ++k) ASSERT_EQ(SingleRecord(p, k), PairRecord(p, k)) << p << " " << k;
  // The pool without a name gets no records.
  for (long k = 1; k <= 60; ++k) EXPECT_EQ(SingleRecord(2, k), std::string(kLayerHistoryRecordSize, '\0'));
  EXPECT_EQ(Bytes(InCompany("bhist.dat")), bhist);
  EXPECT_EQ(Bytes(InCompany("bhist1.dat")), bhist1);
  EXPECT_FALSE(FileThere(InCompany(kMigrationTempFileName)));
  // The history reads the same from the new file.
  g.CurrentPool = 3;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_EQ(g.CurrentYearCost(55), 3055.0);
  EXPECT_EQ(g.LifoInventory(60), 360.0);
}

TEST_F(MainMenuChecksTest, AMoveThatDoesNotReadBackLeavesTheCompanyOnItsOldFiles) {
  MakeHistoryCompany({"Hardware", "Paint"}, 55);
  const std::string bhist = Bytes(InCompany("bhist.dat"));
  SetMigrationCheckHook([](const String& temp) {
    std::string bytes = ReadFileBytes(temp);
    const long record = HistoryRecordNumber(HistoryFile::kLayerHistory, 2, 1, 1);  // pool 2's first record
    bytes[kLayerHistoryRecordSize * static_cast<std::size_t>(record - 1) + 3] ^= 0x5A;
    AtomicWriteFile(temp, bytes);
  });
  MigrationResult failed;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("LAYER HISTORY NOT MOVED", TextMatch::Contains("bhist.dat and bhist1.dat, which are unchanged"),
                         vbOK, vbOKOnly + vbExclamation);
    failed = MigrateLayerHistory();
  }
  SetMigrationCheckHook(nullptr);
  EXPECT_TRUE(failed.attempted);
  EXPECT_FALSE(failed.migrated);
  EXPECT_NE(failed.message.find("pool 2, period 1"), String::npos) << failed.message;
  EXPECT_FALSE(FileThere(InCompany("layerhistory.dat")));
  EXPECT_FALSE(FileThere(InCompany(kMigrationTempFileName)));
  EXPECT_EQ(Bytes(InCompany("bhist.dat")), bhist);
  EXPECT_EQ(g.HistoryMigration, 0);
  g.CurrentPool = 2;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_EQ(g.CurrentYearCost(52), 2052.0);
  // The next activation tries again, and succeeds.
  ScriptedDialogs dialogs;
  EXPECT_TRUE(MigrateLayerHistory().migrated);
}

// The move is a change of the company: while another program holds the company's lock it
// writes nothing and says nothing, and the next activation makes it.
TEST_F(MainMenuChecksTest, TheMoveWaitsWhileAnotherProgramHoldsTheCompany) {
  MakeHistoryCompany({"Hardware"}, 49);
  const std::string bhist = Bytes(InCompany("bhist.dat"));
  const int held = ::open(Company().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);  // as another program holds it
  {
    ScriptedDialogs dialogs;  // no message
    const MigrationResult waited = MigrateLayerHistory();
    EXPECT_TRUE(waited.attempted);
    EXPECT_FALSE(waited.migrated);
  }
  EXPECT_FALSE(FileThere(InCompany("layerhistory.dat")));
  EXPECT_EQ(Bytes(InCompany("bhist.dat")), bhist);
  EXPECT_EQ(g.HistoryMigration, 0);
  ::close(held);
  ScriptedDialogs dialogs;
  EXPECT_TRUE(MigrateLayerHistory().migrated);
  EXPECT_TRUE(FileThere(InCompany("layerhistory.dat")));
}

// The move reads the older pair as every history read does: a file past the readers'
// bound, or one that is not a whole number of records, is refused unread with a message
// naming it, and nothing is written.
TEST_F(MainMenuChecksTest, TheMoveRefusesAnOversizedOrDamagedHistoryNamingIt) {
  struct Case {
    const char* file;
    std::uintmax_t size;  // the file made this long (zeros, sparse)
    const char* says;
  };
  const Case cases[] = {{"bhist.dat", kLayerHistoryFileMaxBytes + kLayerHistoryRecordSize, "File too large"},
                        {"bhist1.dat", kLayerHistoryRecordSize * 3 + 7, "is not a whole number of"}};
  // The folder's entries with their sizes (the oversized file is not read into the test).
  const auto listing = [&] {
    std::map<std::string, std::uintmax_t> entries;
    for (const auto& e : std::filesystem::directory_iterator(Company().c_str()))
      entries[e.path().filename().string()] = e.is_regular_file() ? e.file_size() : 0;
    return entries;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    for (const char* f : {"bhist.dat", "bhist1.dat", "layerhistory.dat"}) std::filesystem::remove(InCompany(f).c_str());
    ForgetCompanyOnDisk(Company());
    MakeHistoryCompany({"Hardware"}, 55);
    std::filesystem::resize_file(InCompany(c.file).c_str(), c.size);
    RememberCompanyOnDisk(Company());  // the company as the main menu has read it
    const auto before = listing();
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kMigrationFailedTitle,
                         TextMatch::Contains(InCompany(c.file)), vbOK, vbOKOnly + vbExclamation);
    const MigrationResult refused = MigrateLayerHistory();
    EXPECT_FALSE(refused.migrated);
    EXPECT_NE(refused.message.find(c.says), String::npos) << refused.message;
    EXPECT_EQ(listing(), before);
  }
}

TEST_F(MainMenuChecksTest, LayerBalanceWarnsFromADifferenceOfFive) {
  struct Case {
    Double gap;
    bool warned;
  };
  for (const Case c : {Case{5.0, true}, Case{4.99, false}, Case{-5.0, true}, Case{0.0, false}}) {
    MakeHistoryCompany({"Hardware"}, 3);
    Unbalance(1, c.gap);
    std::vector<Integer> unbalanced;
    ScriptedDialogs dialogs;
    if (c.warned)
      dialogs.ExpectMsgBox("Layer History Imbalance Warning!",
                           "The LIFO inventory balance differs from the sum of the LIFO layers for pool number 1", vbOK,
                           vbOKOnly + vbCritical);
    CheckLayerBalance(&unbalanced);
    EXPECT_EQ(unbalanced.size(), c.warned ? 1u : 0u) << c.gap;
  }
}

TEST_F(MainMenuChecksTest, TwoUnbalancedPoolsGiveTwoWarningsInPoolOrderAndTheGrandTotal) {
  MakeHistoryCompany({"Hardware", "Paint", "Lumber"}, 4);
  Unbalance(3, 10);
  Unbalance(1, 7);
  std::vector<Integer> unbalanced;
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Layer History Imbalance Warning!", TextMatch::Contains("pool number 1"), vbOK);
  dialogs.ExpectMsgBox("Layer History Imbalance Warning!", TextMatch::Contains("pool number 3"), vbOK);
  EXPECT_EQ(CheckLayerBalance(&unbalanced), 60.0);  // reserves 10 + 20 + 30
  EXPECT_EQ(unbalanced, (std::vector<Integer>{1, 3}));
}

// Histories that cannot be read are told once, naming the pools, the file and why, not in
// one box per pool; the pools that read still add their reserves to the grand total.
TEST_F(MainMenuChecksTest, UnreadableHistoriesAreToldOnceNamingThePoolsAndTheFile) {
  struct Case {
    std::uintmax_t size;  // bhist.dat cut or lengthened to this many bytes
    Double total;
    const char* pools;
    const char* says;
  };
  const Case cases[] = {
      {kLayerHistoryRecordSize * 102, 30.0, "The layer history of pool 3 could not be read",
       "ends before the record of pool 3 for period 3"},
      {kLayerHistoryRecordSize * 104 + 7, 0.0, "The layer history of pools 1, 2 and 3 could not be read",
       "is not a whole number of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pools);
    std::filesystem::remove(InCompany("bhist.dat").c_str());
    ForgetCompanyOnDisk(Company());
    MakeHistoryCompany({"Hardware", "Paint", "Lumber"}, 4);
    std::filesystem::resize_file(InCompany("bhist.dat").c_str(), c.size);
    fileMessages_.clear();
    ScriptedDialogs dialogs;  // no other message, no imbalance warning
    std::vector<Integer> unbalanced;
    EXPECT_EQ(CheckLayerBalance(&unbalanced), c.total);
    EXPECT_TRUE(unbalanced.empty());
    ASSERT_EQ(fileMessages_.size(), 1u);
    const String& told = fileMessages_[0];
    EXPECT_EQ(told.rfind(String(kHistoryNotReadTitle) + ": ", 0), 0u) << told;
    for (const String& part : {String(c.pools), String(c.says), InCompany("bhist.dat"), String("grand total")})
      EXPECT_NE(told.find(part), String::npos) << part << "\n" << told;
    EXPECT_EQ(told.find("Error in GetLapse"), String::npos) << told;
  }
}

// A history file cut at a record boundary, before the records of pools whose base period is
// closed: those pools are told as a damaged file is, by name, once, and the panel gives no
// total that leaves them out; a pool the period under way starts has no records yet, rightly.
TEST_F(MainMenuChecksTest, AHistoryCutAtARecordBoundaryIsToldNamingThePools) {
  struct Case {
    const char* name;
    Integer newPool;   // a pool based in the period under way (0: none)
    Double total;
    const char* told;  // "" : nothing told
    const char* label5;
  };
  const String last = "Grand total of last yr. closed(12/31/1954) LIFO Reserve :";
  const Case cases[] = {
      {"pools 3 to 5 cut off", 0, 30.0, "The layer history of pools 3, 4 and 5 could not be read",
       "N/A because the layer history of pools 3, 4 and 5 could not be read"},
      {"pool 5 new in the period under way", 5, 60.0, "The layer history of pool 4 could not be read",
       "N/A because the layer history of pool 4 could not be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(InCompany("bhist.dat").c_str());
    ForgetCompanyOnDisk(Company());
    MakeHistoryCompany({"Hardware", "Paint", "Lumber", "Tools", "Garden"}, 4);
    if (c.newPool != 0) {
      g.PoolBasePeriod(c.newPool) = 5;
      ASSERT_TRUE(WriteCompanySetup().ok);
      ASSERT_TRUE(ReadCompanySetup().ok);
    }
    // Whole blocks of 50 records per pool: pools 1, 2 (and 3 when pool 5 is new) stay.
    const std::uintmax_t pools = c.newPool != 0 ? 3 : 2;
    std::filesystem::resize_file(InCompany("bhist.dat").c_str(), kLayerHistoryRecordSize * 50 * pools);
    fileMessages_.clear();
    ScriptedDialogs dialogs;
    const IpicPanelTexts t = FillIpicSettingsPanel();
    EXPECT_EQ(t.grandTotalReserve, c.total);
    ASSERT_EQ(fileMessages_.size(), 1u);
    const String& told = fileMessages_[0];
    for (const String& part : {String(c.told), "The history file " + InCompany("bhist.dat") + " is damaged",
                               String("whose base period is already closed"), String("grand total")})
      EXPECT_NE(told.find(part), String::npos) << part << "\n" << told;
    EXPECT_EQ(told.find("pool 5"), String::npos) << told;
    EXPECT_TRUE(t.label5Set);
    EXPECT_EQ(t.label5, last + c.label5);
  }
  // The history whole again: nothing told, the whole total.
  std::filesystem::remove(InCompany("bhist.dat").c_str());
  ForgetCompanyOnDisk(Company());
  MakeHistoryCompany({"Hardware", "Paint", "Lumber", "Tools", "Garden"}, 4);
  fileMessages_.clear();
  ScriptedDialogs dialogs;
  EXPECT_EQ(FillIpicSettingsPanel().label5, last + "$150");
  EXPECT_TRUE(fileMessages_.empty());
}

// The pools a history file lacks although their base period is closed: cut off when the
// file holds records past the last one the pools it still holds use (it was longer once),
// still to be entered when it ends where its last written pool ends (a pool added later).
TEST_F(MainMenuChecksTest, MissingRecordsAreCutOffOrStillToBeEntered) {
  struct Case {
    const char* name;
    std::uintmax_t records;  // bhist.dat cut to this many records (0: as written, 104)
    bool added;              // pool 4 added with its base period 2 closed
    std::vector<Integer> cut;
    std::vector<Integer> toEnter;
  };
  const Case cases[] = {
      {"whole", 0, false, {}, {}},
      {"cut after pool 2's block", 100, false, {3}, {}},
      {"pool 4 added", 0, true, {}, {4}},
      {"pool 4 added and the file cut", 100, true, {3, 4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(InCompany("bhist.dat").c_str());
    ForgetCompanyOnDisk(Company());
    MakeHistoryCompany({"Hardware", "Paint", "Lumber"}, 4);
    if (c.added) {
      g.PoolCount = 4;
      g.PoolName(4) = "Tools";
      g.PoolBasePeriod(4) = 2;
      ASSERT_TRUE(WriteCompanySetup().ok);
      ASSERT_TRUE(ReadCompanySetup().ok);
    }
    if (c.records != 0) std::filesystem::resize_file(InCompany("bhist.dat").c_str(), kLayerHistoryRecordSize * c.records);
    const HistoryGaps gaps = FindHistoryGaps();
    EXPECT_EQ(gaps.cut, c.cut);
    EXPECT_EQ(gaps.toEnter, c.toEnter);
    // What is still to be entered is said so, with what to do, and never as damage.
    if (!c.toEnter.empty()) {
      const String text = HistoryToEnterText(c.toEnter);
      EXPECT_NE(text.find("is still to be entered"), String::npos) << text;
      EXPECT_NE(text.find("Input/Edit Historical Data"), String::npos) << text;
      EXPECT_EQ(text.find("is damaged"), String::npos) << text;
      // Told at the main menu as such, every pool read from one read of the file.
      ForgetHistoryToEnterTold();
      ResetLayerHistoryReadCounts();
      fileMessages_.clear();
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(kHistoryToEnterTitle, text, vbOK, vbOKOnly + vbInformation);
      CheckLayerHistoryReads();
      EXPECT_TRUE(fileMessages_.empty());
      EXPECT_EQ(LayerHistoryReadCounts(), (std::map<std::string, long>{{"bhist.dat", 1}}));
    }
  }
}

// Each activation of the main menu (and each press of its IPIC button) reads the histories
// only when something they are read from changed: another press finds what the last one
// found and tells it again (the imbalance warning and the question at every press), while
// a write of this program or of another one, or a change of the setup in memory, makes the
// next check read every pool anew and tell what it now finds.
TEST_F(MainMenuChecksTest, HistoryChecksReadAgainOnlyWhatChanged) {
  MakeHistoryCompany({"Hardware", "Paint", "Lumber"}, 4);
  Unbalance(2, 10);
  Unbalance(3, 7);
  const std::string threeUnbalanced = Bytes(InCompany("bhist.dat"));  // another program's version, for later
  Unbalance(3, -7);
  g.CrLf = "\r\n";
  ForgetHistoryToEnterTold();
  // Every check once and then again: the second finds the same without reading.
  const auto checkTwice = [&](const std::vector<Integer>& unbalancedPools, Integer newPool) {
    for (int press = 1; press <= 2; ++press) {
      SCOPED_TRACE("press " + std::to_string(press));
      ResetLayerHistoryReadCounts();
      ScriptedDialogs dialogs;
      for (Integer p : unbalancedPools)
        dialogs.ExpectMsgBox("Layer History Imbalance Warning!",
                             "The LIFO inventory balance differs from the sum of the LIFO layers for pool number " +
                                 CStr(p),
                             vbOK, vbOKOnly + vbCritical);
      if (newPool != 0 && press == 1)  // told once while the company is open
        dialogs.ExpectMsgBox(kHistoryToEnterTitle, HistoryToEnterText({newPool}), vbOK, vbOKOnly + vbInformation);
      std::vector<Integer> unbalanced;
      EXPECT_EQ(CheckLayerBalance(&unbalanced), 60.0);
      EXPECT_EQ(unbalanced, unbalancedPools);
      EXPECT_EQ(dialogs.Remaining(), 0u);
      CheckLayerHistoryReads();
      if (newPool != 0)
        dialogs.ExpectMsgBox("INCOMPLETE POOL LAYERS HISTORY", TextMatch::Contains("Pool " + CStr(newPool) + " -"),
                             vbYes, vbYesNo + vbDefaultButton2);
      EXPECT_TRUE(WarnIncompletePoolHistory());
      EXPECT_EQ(dialogs.Remaining(), 0u);
      // Each check reads the file once, and only at the first press.
      const std::map<std::string, long> reads =
          press == 1 ? std::map<std::string, long>{{"bhist.dat", 3}} : std::map<std::string, long>{};
      EXPECT_EQ(LayerHistoryReadCounts(), reads);
    }
    EXPECT_TRUE(fileMessages_.empty());
  };
  checkTwice({2}, 0);

  struct Change {
    const char* name;
    std::function<void()> make;
    std::vector<Integer> unbalanced;
    Integer newPool;
  };
  std::string oneAndTwoUnbalanced;
  const Change changes[] = {
      {"this program writes a pool's history",
       [&] {
         Unbalance(1, 8);
         oneAndTwoUnbalanced = Bytes(InCompany("bhist.dat"));
       },
       {1, 2}, 0},
      {"another program replaces the history file",
       [&] {
         WriteText(InCompany("bhist.dat.new"), threeUnbalanced);
         std::filesystem::rename(InCompany("bhist.dat.new").c_str(), InCompany("bhist.dat").c_str());
       },
       {2, 3}, 0},
      {"another program rewrites it in place, as long as it was, and puts its modification time back",
       [&] {
         const std::filesystem::path file(InCompany("bhist.dat").c_str());
         const auto modified = std::filesystem::last_write_time(file);
         ASSERT_EQ(oneAndTwoUnbalanced.size(), std::filesystem::file_size(file));
         {
           std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
           out.write(oneAndTwoUnbalanced.data(), static_cast<std::streamsize>(oneAndTwoUnbalanced.size()));
         }
         std::filesystem::last_write_time(file, modified);
       },
       {1, 2}, 0},
      {"the setup in memory names another pool",
       [] {
         g.PoolCount = 4;
         g.PoolName(4) = "Tools";
         g.PoolBasePeriod(4) = 1;
       },
       {1, 2}, 4},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.make();
    checkTwice(c.unbalanced, c.newPool);
  }
}

TEST_F(MainMenuChecksTest, PanelTextsAndTheReserveInDollars) {
  EXPECT_EQ(FormatReserveDollars(1234567.4), "$1,234,567");
  // Balances kept in thousands: the figure says so, without a dollar sign.
  struct Case {
    Integer rounding;
    Double amount;
    const char* shown;
  } cases[] = {
      {0, 0.4, "$0"},
      {-3, 2043.2, "2,043 (dollars in thousands)"},
      {-3, 0, "0 (dollars in thousands)"},
      {-3, -1250.6, "-1,251 (dollars in thousands)"},
  };
  for (const Case& c : cases) {
    g.RoundToThousands = c.rounding;
    EXPECT_EQ(FormatReserveDollars(c.amount), c.shown) << c.amount;
  }
  g.RoundToThousands = 0;
  MakeHistoryCompany({"Hardware"}, 2);
  WriteText(InCompany("ipicinfw.dat"),
            "MONTH OF COMPANY YEAR-END:DECEMBER\r\nINDEX MONTH:NOVEMBER\r\nPRIOR YEAR INDEX MONTH:OCTOBER\r\n");
  ScriptedDialogs dialogs;
  IpicPanelTexts t = FillIpicSettingsPanel();
  EXPECT_EQ(t.label1, "Year end month: DECEMBER");
  EXPECT_EQ(t.label6.rfind("Auto PPI/CPI Files Download = ", 0), 0u);
  EXPECT_TRUE(t.label3Set);
  EXPECT_EQ(t.label3.rfind("10% method used?: ", 0), 0u);
  EXPECT_TRUE(t.label5Set);
  EXPECT_EQ(t.label5, "Grand total of last yr. closed(12/31/1952) LIFO Reserve :$10");
  EXPECT_EQ(t.label7, "Last Excel Input file loaded:\r\n" + g.LastIpicDataFile());
  EXPECT_EQ(t.grandTotalReserve, 10.0);

  g.IndexMonth() = "NOVEMBER";
  g.PriorYearIndexMonth() = "NOVEMBER";
  // Reserves of zero: the history is there, and its total is $0.
  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  g.LifoReserve(2) = 0;
  ASSERT_TRUE(WriteLayerHistory().ok);
  t = FillIpicSettingsPanel();
  EXPECT_TRUE(t.label5Set);
  EXPECT_EQ(t.label5, "Grand total of last yr. closed(12/31/1952) LIFO Reserve :$0");
  // Only a company without any history file gets the designed text, which says so.
  std::filesystem::remove(InCompany("bhist.dat").c_str());
  t = FillIpicSettingsPanel();
  EXPECT_FALSE(t.label5Set);
  // A history file that is no whole number of records is damaged, never missing.
  WriteText(InCompany("bhist.dat"), std::string(kLayerHistoryRecordSize + 7, '\0'));
  fileMessages_.clear();
  t = FillIpicSettingsPanel();
  EXPECT_EQ(t.label5, "Grand total of last yr. closed(12/31/1952) LIFO Reserve :"
                      "N/A because the layer history of pool 1 could not be read");
  ASSERT_EQ(fileMessages_.size(), 1u);
  EXPECT_NE(fileMessages_[0].find("is not a whole number of"), String::npos) << fileMessages_[0];
}

TEST_F(MainMenuChecksTest, IpicPeriodFromTheLastClosedLabel) {
  struct Case {
    const char* month;
    const char* lastLabel;
    Integer monthNumber;
    Integer year;        // -7: left unchanged
    const char* title;
    const char* file;
  };
  const Case cases[] = {
      {"DECEMBER", "01/31/2016", 12, 2015, "DEC, 2015", "IPICRpts122015.xlp"},
      {"DECEMBER", "1/31/2016", 12, 2015, "DEC, 2015", "IPICRpts122015.xlp"},  // one month rule for both tests
      {"DECEMBER", "JAN 2016", 12, 2015, "DEC, 2015", "IPICRpts122015.xlp"},
      {"DECEMBER", "12/31/2015", 12, 2015, "DEC, 2015", "IPICRpts122015.xlp"},
      {"JUNE", "06/30/2016", 6, 2016, "JUN, 2016", "IPICRpts62016.xlp"},
      {"", "12/31/2015", 1, 2015, ", 2015", "IPICRpts12015.xlp"},
      {"DECEMBER", "12/31/1937", 12, -7, "unchanged", "IPICRpts120.xlp"},
  };
  for (const Case& c : cases) {
    g.YearEndMonth() = c.month;
    g.PeriodName.Clear();
    g.PeriodName(1) = "12/31/2013";
    g.PeriodName(2) = "12/31/2014";
    g.PeriodName(3) = c.lastLabel;
    g.PeriodsClosed = 3;
    g.IpicYear = -7;
    g.IpicPeriod = -7;
    g.IpicPeriodTitle = "unchanged";
    DeriveIpicPeriod();
    EXPECT_EQ(g.YearEndMonthNumber(), c.monthNumber) << c.month << " " << c.lastLabel;
    EXPECT_EQ(g.IpicYear, c.year) << c.lastLabel;
    EXPECT_EQ(g.IpicPeriodTitle, c.title) << c.lastLabel;
    EXPECT_EQ(g.IpicPeriodName, c.lastLabel);
    EXPECT_EQ(g.IpicReportsFile, g.DiskDriveDefault + c.file) << c.lastLabel;
    if (c.year != -7) EXPECT_EQ(g.IpicPeriod, 3) << c.lastLabel;
    else EXPECT_EQ(g.IpicPeriod, -7);
  }
  // The search finds the period whose label gives the IPIC year (here period 2).
  g.YearEndMonth() = "DECEMBER";
  g.PeriodName(3) = "1/31/2016";
  g.PeriodName(2) = "01/31/2015";
  g.PeriodName(1) = "1/31/2014";
  g.PeriodName(4) = "1/31/2017";
  g.PeriodsClosed = 2;
  DeriveIpicPeriod();
  EXPECT_EQ(g.IpicYear, 2014);
  EXPECT_EQ(g.IpicPeriod, 2);
}

class LastIpicReserveTest : public MainMenuChecksTest {
 protected:
  // A saved IPIC reports workbook: Report 23S with the reserve column (or not) and the
  // total row, Report 24 with the month in row 6, column 4.
  void WriteReports(const String& name, bool reserveColumn) {
    WorkbookGrid book;
    book.SetNumSheets(3);
    book.SetSheetName(1, "Report 23");
    book.SetSheetName(2, "Report 23S ");
    book.SetSheetName(3, "Report 24");
    book.SetSheet(2);
    book.SetTextRC(7, 2, "POOL");
    book.SetTextRC(7, 5, reserveColumn ? "RESERVE" : "RESERVES");
    book.SetTextRC(9, 2, "  Hardware");
    book.SetNumberRC(9, 5, 1000);
    book.SetTextRC(12, 2, "  Total/Averages");
    book.SetNumberRC(12, 5, 98765.25);
    book.SetSheet(3);
    book.SetTextRC(6, 4, "NOVEMBER 2015");
    WriteWorkbook(book, InCompany(name));
  }
};

TEST_F(LastIpicReserveTest, ReadsTheReserveTotalAndTheMonthAndWritesItsLog) {
  WriteReports("IPICRpts122015.xlp", true);
  g.IpicReportsFile = g.DiskDriveDefault + "ipicrpts122015.xlp";
  g.IndexMonth() = "NOVEMBER";
  ExcelFileGrid spread;
  LookUpLastIpicReserve(spread, 4321.5);
  EXPECT_EQ(g.HoldXLPFound, "1 - .xlp Found");
  EXPECT_EQ(g.HoldXLPReserveAmt, 98765.25);
  EXPECT_EQ(g.HoldXLPMonth, "NOVEMBER 2015");
  EXPECT_EQ(g.HoldGTReserve, 4321.5);
  EXPECT_EQ(g.HoldApprMonth, "NOVEMBER");
  EXPECT_TRUE(FileThere(InProg("ReadXLPInMain.log")));
}

TEST_F(LastIpicReserveTest, StatusOfAMissingUnreadableOrReserveLessWorkbook) {
  ExcelFileGrid spread;
  g.IpicReportsFile = g.DiskDriveDefault + "IPICRpts122015.xlp";
  LookUpLastIpicReserve(spread, 5);
  EXPECT_EQ(g.HoldXLPFound, "3 - .xlp file not found");
  EXPECT_EQ(g.HoldGTReserve, 0.0);

  WriteText(InCompany("IPICRpts122015.xlp"), "this is no workbook");
  LookUpLastIpicReserve(spread, 5);
  EXPECT_EQ(g.HoldXLPFound, "2 - .xlp found, but was unreadable");
  EXPECT_EQ(g.HoldXLPReserveAmt, 0.0);
  EXPECT_EQ(g.HoldGTReserve, 5.0);

  WriteReports("IPICRpts122015.xlp", false);
  LookUpLastIpicReserve(spread, 5);
  EXPECT_EQ(g.HoldXLPFound, "4 - .xlp Found, but no Reserve amt found");
  EXPECT_EQ(g.HoldXLPReserveAmt, 0.0);
  EXPECT_EQ(g.HoldXLPMonth, "NOVEMBER 2015");
}

}  // namespace
}  // namespace tw
