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
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/fs.h"
#include "tests/support/company_folder_test.h"
#include "tests/support/kill_test.h"
#include "tests/support/scoped_dialogs_and_folder.h"
#include "tests/support/first_button_dialogs.h"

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
  // A close killed at every step of its change: kills before the commit point undo the
  // close, those after it finish it.
  void ExpectCloseSurvivesKills() {
    const auto summary = test_support::ExpectChangeSurvivesKills(
        folder_, [this] { Load(); }, [] {
          ClosePeriod();
          EXPECT_EQ(g.ErrorFlag, 0);
        });
    EXPECT_GT(summary.endedBefore, 0);
    EXPECT_GT(summary.endedAfter, 0);
  }
};

TEST_P(TransactionKillTest, CloseKilledAtAnyStep) {
  CopySampleCompany();
  ExpectCloseSurvivesKills();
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

// Screen 3's save, the Report 23S hand-over and the batch save a new inputs file and the
// setup file that names it as one change: killed at any step, both are saved or neither.
TEST_P(TransactionKillTest, InputsFileAndItsSetupSavedKilledAtAnyStep) {
  CopySampleCompany();
  const auto summary = test_support::ExpectChangeSurvivesKills(
      folder_,
      [this] {
        Load();
        for (Integer p = 1; p <= g.PoolCount; ++p) {
          g.InputFifo(p) = 1000.0 * p;
          g.InputCurrentIndex(p) = 1.05;
        }
      },
      [this] { EXPECT_TRUE(SaveLifoInputsFileAndSetup(Path("act12_30.prn")).ok); });
  EXPECT_GT(summary.endedBefore, 0);
  EXPECT_GT(summary.endedAfter, 0);
}

// The same save of an inputs file the setup names in another folder: killed at any step,
// both files are saved or neither, and nothing of the change (a copy, a temporary file)
// is left beside the inputs file.
TEST_P(TransactionKillTest, InputsFileKeptOutsideTheFolderSavedKilledAtAnyStep) {
  CopySampleCompany();
  const auto outside = test_support::FreshTempFolder("tw_kill_outside_");
  test_support::WriteTextFile(outside / "other.prn", "not the company's");
  const String inputs = (outside / "inputs.prn").string();
  Load();
  ASSERT_TRUE(SaveLifoInputsFileAndSetup(inputs).ok);
  const auto summary = test_support::ExpectChangeSurvivesKills(
      folder_,
      [this] {
        Load();
        for (Integer p = 1; p <= g.PoolCount; ++p) {
          g.InputFifo(p) = 1000.0 * p;
          g.InputCurrentIndex(p) = 1.05;
        }
      },
      [&inputs] { EXPECT_TRUE(SaveLifoInputsFileAndSetup(inputs).ok); }, {outside});
  EXPECT_GT(summary.endedBefore, 0);
  EXPECT_GT(summary.endedAfter, 0);
  std::filesystem::remove_all(outside);
}

// When the setup file cannot be written, the new inputs file is not left behind, the old
// one is as it was and the company keeps naming it.
TEST_P(TransactionKillTest, InputsFileIsNotSavedWithoutItsSetup) {
  CopySampleCompany();
  Load();
  const String named = g.CurrentInputsFile;
  const auto before = Snapshot();
  g.PeriodsClosed = kMaxPeriods + 1;  // a setup the writer refuses, after the inputs file is written
  const FileResult saved = SaveLifoInputsFileAndSetup(Path("act12_30.prn"));
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.message.find("at most 100 periods"), std::string::npos) << saved.message;
  EXPECT_EQ(g.CurrentInputsFile, named);
  EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(SampleCompanies, TransactionKillTest,
                         ::testing::Values("HarborHardware", "LakesideStores", "PrairieEquipment"));

// A folder holding its history under two spellings, neither the one the program names it
// by ("BHIST.DAT" and "Bhist.dat", no "bhist.dat"): the close protects the very file it
// writes, whatever order the folder lists them in, so a close killed at any step is put back
// whole or finished.
class TwoSpellingsKillTest : public TransactionKillTest {};

TEST_P(TwoSpellingsKillTest, CloseKilledAtAnyStepInAFolderWithTwoSpellingsOfTheHistory) {
  CopySampleCompany();
  std::filesystem::rename(folder_ / "bhist.dat", folder_ / "BHIST.DAT");
  std::filesystem::copy_file(folder_ / "BHIST.DAT", folder_ / "Bhist.dat");
  ExpectCloseSurvivesKills();
}

INSTANTIATE_TEST_SUITE_P(OneCompany, TwoSpellingsKillTest, ::testing::Values("HarborHardware"));

// Answers No to every Yes/No question, keeping its text.
class NoToEveryQuestion : public test_support::FirstButtonDialogs {
 public:
  std::vector<String> asked;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    if (MsgBoxButtonSet(buttons) != vbYesNo) return FirstButtonDialogs::DoMsgBox(prompt, buttons, title);
    asked.push_back(prompt);
    return vbNo;
  }
};

// A close killed at every step, then its journal removed by hand: where the history it wrote
// stands beside the setup it had not written yet, the opening names the copies the close left
// and says that the history holds a period beyond the one the setup says was closed last;
// nowhere else does it say so. Nothing of the company is changed by the opening (No).
class JournalRemovedByHandTest : public TransactionKillTest {};

TEST_P(JournalRemovedByHandTest, AHistoryAheadOfTheSetupIsToldWithWhatTheCloseLeft) {
  CopySampleCompany();
  Load();
  const long closed = g.PeriodsClosed;
  const auto before = Snapshot();
  const auto close = [this] {
    Load();
    ClosePeriod();
  };
  const int steps = test_support::RunChangeKilledAt(0, close);
  ASSERT_GT(steps, 0);
  const String ahead = "holds periods up to period " + std::to_string(closed + 1);
  const String setupSays = "but its setup file says the last period closed is period " + std::to_string(closed);
  int told = 0;
  for (int kill = 1; kill <= steps; ++kill) {
    SCOPED_TRACE("killed before file change " + std::to_string(kill) + " of " + std::to_string(steps));
    test_support::RestoreFolder(folder_, before);
    ASSERT_EQ(test_support::RunChangeKilledAt(kill, close), -1);
    std::filesystem::remove(folder_ / kTransactionJournalName);
    const auto left = Snapshot();
    bool historyWritten = false;
    for (const char* history : {"bhist.dat", "bhist1.dat", "layerhistory.dat"}) {
      const bool was = before.count(history) > 0;
      historyWritten = historyWritten || was != (left.count(history) > 0) || (was && before.at(history) != left.at(history));
    }
    const bool setupAsBefore = left.at("coinfow.dat") == before.at("coinfow.dat");
    NoToEveryQuestion dialogs;
    test_support::ScopedDialogsAndFolder scoped(&dialogs);
    ResetSharedState();
    g.DiskDriveDefault = Folder();
    g.HoldGetCoinfoWhereFrom = "test";
    EXPECT_TRUE(ReadCompanySetup().ok);
    String all;
    for (const String& a : dialogs.asked) all += a;
    if (historyWritten && setupAsBefore) {
      ++told;
      ASSERT_EQ(dialogs.asked.size(), 1u);
      EXPECT_NE(all.find("no journal of a change names: "), String::npos) << all;
      EXPECT_NE(all.find(ahead), String::npos) << all;
      EXPECT_NE(all.find(setupSays), String::npos) << all;
    } else {
      EXPECT_EQ(all.find(ahead), String::npos) << all;
    }
    // The company's own files stay as the close left them.
    for (const auto& [name, bytes] : Snapshot()) {
      if (!name.ends_with(".twbak") && !name.starts_with(".")) {
        ASSERT_EQ(left.count(name), 1u) << name;
        EXPECT_EQ(bytes, left.at(name)) << name;
      }
    }
  }
  EXPECT_GT(told, 0);
}

INSTANTIATE_TEST_SUITE_P(OneCompany, JournalRemovedByHandTest, ::testing::Values("HarborHardware"));

// A new company's first save, killed at any step: the folder holds the complete setup file
// or none, and a company another program set up meanwhile is not overwritten.
class CompanyCreationKillTest : public test_support::CompanyFolderTest {
 protected:
  CompanyCreationKillTest() : CompanyFolderTest("tw_create_") {}
  void NewCompany() {
    ResetSharedState();
    g.DiskDriveDefault = Folder();
    g.CompanyName = "New Supply Co";
    g.RetailOrCost = CostMethod;
    g.LayerPricingMethod = SingleIndex;
    g.PoolCount = 2;
    g.PoolName(1) = "Hardware";
    g.PoolName(2) = "Lumber";
  }
};

TEST_F(CompanyCreationKillTest, FirstSaveKilledAtAnyStep) {
  test_support::WriteTextFile(folder_ / "notes.txt", "kept\r\n");
  const auto summary = test_support::ExpectChangeSurvivesKills(
      folder_, [this] { NewCompany(); }, [] { EXPECT_TRUE(CreateCompanySetup().ok); });
  EXPECT_GT(summary.endedBefore, 0);
  EXPECT_GT(summary.endedAfter, 0);
}

TEST_F(CompanyCreationKillTest, ACompanySetUpMeanwhileIsKept) {
  NewCompany();
  test_support::WriteTextFile(folder_ / "Coinfow.dat", "set up by another program\r\n");
  const auto before = Snapshot();
  EXPECT_FALSE(CreateCompanySetup().ok);
  EXPECT_EQ(Snapshot(), before);
  ASSERT_EQ(fileMessages_.size(), 1u);
  EXPECT_NE(fileMessages_[0].find("meanwhile"), std::string::npos) << fileMessages_[0];
}

// Another program that takes no company lock puts a setup file at the name, in any letter
// case, at the last moment before the new one is put in place: it is never replaced, nothing
// of the change is left, and the refusal names the folder.
TEST_F(CompanyCreationKillTest, ASetupFilePutThereAtTheLastMomentIsKept) {
  const std::string theirs = "set up by another program at the last moment\r\n";
  for (const char* name : {"coinfow.dat", "COINFOW.DAT", "CoInfoW.Dat"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    NewCompany();
    fileMessages_.clear();
    bool placed = false;
    SetFileChangeHook([&](const char* what, const String& path) {
      if (placed || std::string(what) != "replace" || !NamesEqualNoCase(BaseName(path), "coinfow.dat")) return;
      placed = true;
      test_support::WriteTextFile(folder_ / name, theirs);
    });
    const FileResult r = CreateCompanySetup();
    SetFileChangeHook(nullptr);
    EXPECT_TRUE(placed);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Snapshot(), (std::map<String, std::string>{{name, theirs}}));
    ASSERT_EQ(fileMessages_.size(), 1u);
    EXPECT_NE(fileMessages_[0].find("in the folder " + ParentPath(Folder() + "coinfow.dat") + " meanwhile"),
              std::string::npos)
        << fileMessages_[0];
  }
}

// A setup file another program puts beside a new company's first one once it is in place, its
// name spelt in other letter case: both stand, so each opening names them both with the one it
// read, and neither is changed or removed.
TEST_F(CompanyCreationKillTest, ASecondSetupFilePutBesideTheNewOneIsNamedAtEveryOpening) {
  NewCompany();
  ASSERT_TRUE(CreateCompanySetup().ok);
  const std::string theirs = "set up by another program afterwards\r\n";
  test_support::WriteTextFile(folder_ / "COINFOW.DAT", theirs);
  const auto both = Snapshot();
  ASSERT_EQ(both.size(), 2u);
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    fileMessages_.clear();
    ResetSharedState();
    g.DiskDriveDefault = Folder();
    g.HoldGetCoinfoWhereFrom = "test";
    const FileResult r = ReadCompanySetup();
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(g.CompanyName, "New Supply Co");
    ASSERT_EQ(fileMessages_.size(), 1u);
    const String& told = fileMessages_[0];
    for (const char* part : {"holds more than one company setup file, the name spelt in other letter case: ",
                             "COINFOW.DAT", "This program read coinfow.dat;"}) {
      EXPECT_NE(told.find(part), std::string::npos) << told;
    }
    EXPECT_NE(told.find(Folder()), std::string::npos) << told;
    EXPECT_EQ(Snapshot(), both);
  }
}

}  // namespace
}  // namespace tw
