// A colleague reaches a company through folders they may pass through but not list (0711,
// common above shared trees): they close, unclose and save it as its owner does, every file
// change made under the company's lock. And where the lock cannot be taken at all, no save
// writes anything: each refuses, naming the folder and the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/ipic_info.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"
#include "platform/fs/fs.h"
#include "platform/fs/textfile.h"
#include "tests/support/company_folder_test.h"
#include "tests/support/first_button_dialogs.h"
#include "tests/support/kept_folder_line.h"
#include "tests/support/kill_test.h"
#include "tests/support/other_user.h"

namespace tw {
namespace {

namespace stdfs = std::filesystem;
using testsupport::AsOtherUser;
using testsupport::kOtherUser;

// In the other user's part of a test: raises (failing that part) with `what` told on stderr.
void Require(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "as the other user: %s\n", what.c_str());
  throw std::runtime_error(what);
}

class ColleagueFolderTest : public test_support::CompanyFolderTest {
 protected:
  ColleagueFolderTest() : CompanyFolderTest("tw_colleague_") {}

  void SetUp() override {
    CompanyFolderTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
    SetFlushToDisk(false);  // nothing here needs a power cut survived
    company_ = folder_ / "Lakeside";
    stdfs::create_directories(company_);
    const auto from = stdfs::path(TW_SOURCE_DIR) / "sample-data" / "LakesideStores";
    for (const auto& entry : stdfs::directory_iterator(from)) {
      stdfs::copy_file(entry.path(), company_ / entry.path().filename());
    }
  }
  void TearDown() override {
    SetFileChangeHook(nullptr);
    SetFlushToDisk(true);
    CompanyFolderTest::TearDown();
  }

  String Company() const { return company_.string() + "/"; }
  String InCompany(const String& name) const { return (company_ / name).string(); }
  // Opens the company afresh, as at the program's start, its file messages cleared first.
  FileResult Open() {
    ResetSharedState();
    g.DiskDriveDefault = Company();
    g.HoldGetCoinfoWhereFrom = "test";
    fileMessages_.clear();
    return ReadCompanySetup();
  }
  // Opens the company as the program does.
  void Load() const {
    ResetSharedState();
    g.DiskDriveDefault = Company();
    g.HoldGetCoinfoWhereFrom = "test";
    const FileResult read = ReadCompanySetup();
    Require(read.ok, "the company was not read: " + read.message);
  }

  stdfs::path company_;
};

// The colleague's own company behind a folder of root's they may only pass through: the
// close, the unclose and the saves of Screen 3, the setup and the IPIC settings go through,
// every file change made while the company's lock is held, and nothing of a change is left.
TEST_F(ColleagueFolderTest, AColleagueBehindAFolderTheyMayOnlyPassClosesAndSavesUnderTheLock) {
  for (const auto& entry : stdfs::recursive_directory_iterator(company_)) {
    ASSERT_EQ(::chown(entry.path().c_str(), kOtherUser, kOtherUser), 0);
  }
  ASSERT_EQ(::chown(company_.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0711), 0);
  const std::string setupBefore = ReadFileBytes(InCompany("coinfow.dat"));
  AsOtherUser([&] {
    test_support::FirstButtonDialogs answers;
    SetDialogService(&answers);
    int changes = 0;
    bool unlocked = false;
    SetFileChangeHook([&](const char*, const String&) {
      ++changes;
      unlocked = unlocked || !FolderLock::HeldHere(Company());
    });
    Load();
    const Integer closed = g.PeriodsClosed;
    g.QuietMode = 1;
    g.ErrorFlag = 0;
    ClosePeriod();
    Require(g.ErrorFlag == 0 && g.PeriodsClosed == closed + 1, "the close failed");
    Load();
    Require(g.PeriodsClosed == closed + 1, "the close was not saved");
    g.ErrorFlag = 0;
    UnclosePeriod();
    Require(g.ErrorFlag == 0 && g.PeriodsClosed == closed, "the unclose failed");
    Load();
    Require(g.PeriodsClosed == closed, "the unclose was not saved");
    ClosePeriod();
    Require(g.ErrorFlag == 0 && g.PeriodsClosed == closed + 1, "the second close failed");
    const FileResult inputs = SaveLifoInputsFileAndSetup(InCompany("act_next.prn"));
    Require(inputs.ok, "Save As failed: " + inputs.message);
    const FileResult saved = WriteLifoInputsFile();
    Require(saved.ok, "Save File failed: " + saved.message);
    const FileResult setup = WriteCompanySetup();
    Require(setup.ok, "the setup was not saved: " + setup.message);
    const FileResult ipic = WriteIpicInfo();
    Require(ipic.ok, "the IPIC settings were not saved: " + ipic.message);
    Require(changes > 0 && !unlocked, "a file was changed without the company's lock");
  });
  EXPECT_NE(ReadFileBytes(InCompany("coinfow.dat")), setupBefore);
  EXPECT_TRUE(stdfs::exists(company_ / "act_next.prn"));
  for (const auto& entry : stdfs::directory_iterator(company_)) {
    const String name = entry.path().filename().string();
    EXPECT_FALSE(name == kTransactionJournalName || name.ends_with(".twbak") || name.find(".tw-") != String::npos)
        << name;
  }
}

// Through a folder the colleague may pass but not list (0711), the company and an inputs file
// kept beside it open as they are spelt; spelt in another case they cannot be looked for
// there, and the opening and the read say so, naming the folder, rather than taking them for
// missing (which would offer to set up a company, or leave the inputs empty).
TEST_F(ColleagueFolderTest, ACompanySpeltInAnotherCaseBehindAFolderTheyMayOnlyPassIsNotTakenForMissing) {
  stdfs::create_directories(folder_ / "Kept");
  stdfs::copy_file(company_ / "inputs1_31_2017.prn", folder_ / "Kept" / "kept.prn");
  ASSERT_EQ(::chmod(folder_.c_str(), 0711), 0);
  const std::string unlisted = testsupport::UnlistableByOtherUser(folder_.string());
  AsOtherUser([&] {
    Load();
    g.CurrentInputsFile = (folder_ / "Kept" / "kept.prn").string();
    const FileResult spelt = ReadLifoInputsFile();
    Require(spelt.ok && !spelt.missing, "the inputs file as spelt was not read: " + spelt.message);
    g.CurrentInputsFile = (folder_ / "KEPT" / "kept.prn").string();
    const FileResult inputs = ReadLifoInputsFile();
    Require(!inputs.ok && !inputs.missing && inputs.message.find(unlisted) != String::npos,
            "the inputs file in another case: " + inputs.message);
    ResetSharedState();
    g.DiskDriveDefault = (folder_ / "LAKESIDE").string() + "/";
    g.HoldGetCoinfoWhereFrom = "test";
    const FileResult opened = ReadCompanySetup();
    Require(!opened.ok && !opened.missing && opened.message.find(unlisted) != String::npos,
            "the company in another case: " + opened.message);
  });
}

// The user's inputs folder d1 and private folder d2 lie in a shared folder the colleague may
// write (not sticky). A Save File or a Save As of the inputs file d1/v.prn killed at any
// step, then the colleague moves d1 aside and d2 into its place: the opening never drops a
// change it did not put back. Wherever the kill left the journal (a copy may stand in the folder moved aside,
// whole or half written, from the moment the journal names the file), the opening names the
// file and its copy, puts back and removes nothing, and the journal stays; once the folders
// are put back, the next opening finishes the change there, leaving nothing of it (no copy,
// no temporary file). Every opening leaves the private folder as it was, and the inputs file
// is as before or as saved throughout. So too when the private folder's v.prn holds the very
// bytes of d1/v.prn before the save or after it (the bytes prove nothing of a folder that is
// not the one the journal names), when it holds a file at the copy's name (the user's own
// v.prn.twbak: no copy of the change, whatever it holds), and for a Save As of a file the
// change makes (d1/w.prn).
TEST_F(ColleagueFolderTest, AKilledSaveIsNotDroppedWhenAColleagueMovesItsFolder) {
  const stdfs::path shared = folder_ / "sh";
  const stdfs::path d1 = shared / "d1";
  const stdfs::path d2 = shared / "d2";
  const stdfs::path aside = shared / "d1.aside";
  stdfs::create_directories(d1);
  stdfs::create_directories(d2);
  ASSERT_EQ(::chmod(folder_.c_str(), 0711), 0);
  ASSERT_EQ(::chown(shared.c_str(), 0, kOtherUser), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
  ASSERT_EQ(::chmod(d2.c_str(), 0700), 0);
  const String inputs = (d1 / "v.prn").string();
  Load();
  ASSERT_TRUE(SaveLifoInputsFileAndSetup(inputs).ok);
  const std::map<String, std::string> company = test_support::FolderSnapshot(company_);
  const std::map<String, std::string> old = test_support::FolderSnapshot(d1);
  // The colleague's renames, made one after another as one user's commands (one process).
  const auto move = [](std::initializer_list<std::pair<stdfs::path, stdfs::path>> renames) {
    AsOtherUser([&] {
      for (const auto& [from, to] : renames) {
        Require(::rename(from.c_str(), to.c_str()) == 0, "not moved: " + from.string());
      }
    });
  };
  const auto open = [this] { return Open(); };
  enum class Private { kNotes, kBytesBefore, kBytesSaved, kOwnCopy };
  struct Case {
    const char* what;
    bool saveAs;
    const char* file;  // in d1
    Private kept;      // what the private folder holds
  };
  const Case cases[] = {
      {"Save File", false, "v.prn", Private::kNotes},
      {"Save As over the file", true, "v.prn", Private::kNotes},
      {"Save File, the private v.prn as before", false, "v.prn", Private::kBytesBefore},
      {"Save File, the private v.prn as saved", false, "v.prn", Private::kBytesSaved},
      {"Save As over the file, the private v.prn as saved", true, "v.prn", Private::kBytesSaved},
      {"Save File, a v.prn.twbak of the user's own beside the private v.prn", false, "v.prn", Private::kOwnCopy},
      {"Save As of a new file", true, "w.prn", Private::kNotes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const String target = (d1 / c.file).string();
    const auto save = [this, &c, &target] {
      Load();
      for (Integer p = 1; p <= g.PoolCount; ++p) g.InputFifo(p) = 1000.0 * p + 7;
      (void)(c.saveAs ? SaveLifoInputsFileAndSetup(target) : WriteLifoInputsFile());
    };
    std::map<String, std::string> privateFiles = {{"v.prn", "the user's own notes\r\n"}};
    if (c.kept == Private::kOwnCopy) privateFiles["v.prn.twbak"] = "the user's own notes, kept\r\n";
    const auto put = [&] {
      test_support::RestoreFolder(company_, company);
      test_support::RestoreFolder(d1, old);
      test_support::RestoreFolder(d2, privateFiles);
    };
    put();
    const int steps = test_support::RunChangeKilledAt(0, save);
    ASSERT_GT(steps, 0);
    const std::map<String, std::string> saved = test_support::FolderSnapshot(d1);
    ASSERT_NE(saved, old);
    if (c.kept == Private::kBytesBefore) privateFiles = {{"v.prn", old.at("v.prn")}};
    if (c.kept == Private::kBytesSaved) privateFiles = {{"v.prn", saved.at("v.prn")}};
    int kept = 0;
    for (int kill = 1; kill <= steps; ++kill) {
      SCOPED_TRACE("killed before file change " + std::to_string(kill) + " of " + std::to_string(steps));
      put();
      ASSERT_EQ(test_support::RunChangeKilledAt(kill, save), -1);
      // The journal names the inputs file: a copy of it, or the temporary file of the file it
      // makes, may stand.
      const bool journal =
          stdfs::exists(company_ / kTransactionJournalName) &&
          ReadFileBytes(InCompany(kTransactionJournalName)).find("file:" + target + "|") != String::npos;
      move({{d1, aside}, {d2, d1}});
      const std::map<String, std::string> written = test_support::FolderSnapshot(aside);
      const FileResult moved = open();
      EXPECT_EQ(test_support::FolderSnapshot(d1), privateFiles);
      const bool stays = stdfs::exists(company_ / kTransactionJournalName);
      EXPECT_EQ(stays, journal);
      EXPECT_EQ(test_support::FolderSnapshot(aside), written);  // nothing put back or removed
      if (stays) {
        ++kept;
        EXPECT_FALSE(moved.ok);
        // The file, its copy and the temporary file that holds what the change was writing.
        const String named = target + (String(c.file) == "v.prn" ? " (its copy " + target + ".twbak"
                                                                 : String(" (a file the change made")) +
                             "; what the change was writing, if not yet put in place, in " + (d1 / ".").string();
        EXPECT_NE(moved.message.find(named), String::npos) << moved.message;
      } else {
        // Nothing of the change was left to be put back: the file it wrote is as before or saved.
        EXPECT_TRUE(moved.ok) << moved.message;
        EXPECT_TRUE(written == old || written == saved) << ::testing::PrintToString(written);
      }
      move({{d1, d2}, {aside, d1}});
      const FileResult back = open();
      EXPECT_TRUE(back.ok) << back.message;
      EXPECT_FALSE(stdfs::exists(company_ / kTransactionJournalName));
      // Finished where the change wrote: as before or as saved, nothing of the change beside it.
      const std::map<String, std::string> now = test_support::FolderSnapshot(d1);
      EXPECT_TRUE(now == old || now == saved) << ::testing::PrintToString(now);
      EXPECT_EQ(test_support::FolderSnapshot(d2), privateFiles);
    }
    EXPECT_GT(kept, 0);
  }
}

// Answers a Yes/No question with `answer` (OK boxes with OK) and keeps each question's text.
class AnsweringDialogs : public test_support::FirstButtonDialogs {
 public:
  int answer = vbNo;
  std::vector<String> asked;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    if (MsgBoxButtonSet(buttons) != vbYesNo) return FirstButtonDialogs::DoMsgBox(prompt, buttons, title);
    asked.push_back(title + ": " + prompt);
    return answer;
  }
};

// A Save File of the inputs file d1/v.prn, a Save As over d1/w.prn (which also names it in
// the setup), or a Save As of a new file d1/x.prn, killed at every step; then the folder d1
// cannot come back where it was: removed,
// moved to another folder, renamed, or put back from a copy (another folder with the same
// files, the change's copy and temporary files among them). The opening asks whether to finish
// the change without the file (always, where the journal names it and the folder is a copy); No leaves
// everything as it is and names that way out; Yes finishes it: the company folder is then
// wholly as before the change or wholly as after it, no journal, copy or temporary file is
// left in it, nothing wherever d1 went (or came from) is touched, and no later opening asks
// again to finish it (a copy put back at d1 has what it holds of the change named, as what a
// change left beside the file).
TEST_F(ColleagueFolderTest, AKilledSaveWhoseFolderCannotComeBackIsFinishedWithoutItWhenAsked) {
  const stdfs::path shared = folder_ / "sh";
  const stdfs::path d1 = shared / "d1";
  stdfs::create_directories(d1);
  stdfs::create_directories(folder_ / "elsewhere");
  test_support::WriteTextFile(d1 / "w.prn", "1  1,745,200  1.022\r\n");
  Load();
  ASSERT_TRUE(SaveLifoInputsFileAndSetup((d1 / "v.prn").string()).ok);
  const std::map<String, std::string> before = test_support::FolderSnapshot(company_);
  const std::map<String, std::string> old = test_support::FolderSnapshot(d1);
  // Every file below the test's folder but the company's, "<path>" -> bytes.
  const auto outside = [this] {
    std::map<String, std::string> files;
    for (const auto& entry : stdfs::recursive_directory_iterator(folder_)) {
      const stdfs::path rel = stdfs::relative(entry.path(), folder_);
      if (*rel.begin() == "Lakeside" || !entry.is_regular_file()) continue;
      files[rel.string()] = ReadFileBytes(entry.path().string());
    }
    return files;
  };
  AnsweringDialogs dialogs;
  DialogService* previous = SetDialogService(&dialogs);
  const auto open = [this, &dialogs](int answer) {
    dialogs.asked.clear();
    dialogs.answer = answer;
    return Open();
  };
  // The folder the killed change wrote in, as every check tells folders apart.
  String changedIn;
  struct Fate {
    const char* what;
    std::function<void()> befall;  // what happens to d1 after the kill
  };
  const Fate fates[] = {
      {"removed", [&] { stdfs::remove_all(d1); }},
      {"moved to another folder", [&] { stdfs::rename(d1, folder_ / "elsewhere" / "d1"); }},
      {"renamed", [&] { stdfs::rename(d1, shared / "d1.old"); }},
      {"put back from a copy",
       [&] {
         // A new folder may be given the place on disk of one removed before (the folder the
         // change wrote in, removed by an earlier fate): it would then be that folder to
         // every check. Such a copy is held aside, so that this one is another folder.
         const stdfs::path copy = shared / "d1.copy";
         stdfs::copy(d1, copy, stdfs::copy_options::recursive);
         for (int held = 0; FolderIdentity(copy.string()) == changedIn; ++held) {
           stdfs::rename(copy, shared / ("d1.held" + std::to_string(held)));
           stdfs::copy(d1, copy, stdfs::copy_options::recursive);
         }
         stdfs::remove_all(d1);
         stdfs::rename(copy, d1);
       }},
  };
  struct Road {
    const char* what;
    bool saveAs;
    const char* file;  // in d1
  };
  const Road roads[] = {{"Save File of v.prn", false, "v.prn"},
                        {"Save As over w.prn", true, "w.prn"},
                        {"Save As of a new file x.prn", true, "x.prn"}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    const auto save = [this, &road, &d1] {
      Load();
      for (Integer p = 1; p <= g.PoolCount; ++p) g.InputFifo(p) = 1000.0 * p + 7;
      (void)(road.saveAs ? SaveLifoInputsFileAndSetup((d1 / road.file).string()) : WriteLifoInputsFile());
    };
    // The company's files as the save of v.prn left them, its setup file naming d1 as it is now
    // (a folder made anew at d1 is another folder, which no save writes into).
    const auto namingD1 = [&d1](std::map<String, std::string> files) {
      std::string& setup = files.at("coinfow.dat");
      const size_t at = setup.find("LAST CURRENT DATA FILE FOLDER");
      if (at != std::string::npos) {
        setup.replace(at, setup.find("\r\n", at) + 2 - at,
                      stdfs::exists(d1) ? test_support::KeptFolderLine(d1) : "LAST CURRENT DATA FILE FOLDER: none\r\n");
      }
      return files;
    };
    const auto put = [&] {
      for (const char* gone : {"d1.old", "d1.copy"}) stdfs::remove_all(shared / gone);
      for (const auto& entry : stdfs::directory_iterator(shared)) {
        if (entry.path().filename().string().starts_with("d1.held")) stdfs::remove_all(entry.path());
      }
      stdfs::remove_all(folder_ / "elsewhere" / "d1");
      stdfs::create_directories(d1);
      test_support::RestoreFolder(company_, namingD1(before));
      test_support::RestoreFolder(d1, old);
    };
    put();
    const int steps = test_support::RunChangeKilledAt(0, save);
    ASSERT_GT(steps, 0);
    const std::map<String, std::string> after = test_support::FolderSnapshot(company_);
    if (road.saveAs) {
      ASSERT_NE(after, before);
    }
    int finished[std::size(fates)] = {};
    for (int kill = 1; kill <= steps; ++kill) {
      SCOPED_TRACE("killed before file change " + std::to_string(kill) + " of " + std::to_string(steps));
      put();
      ASSERT_EQ(test_support::RunChangeKilledAt(kill, save), -1);
      const std::map<String, std::string> killed = test_support::FolderSnapshot(company_);
      const std::map<String, std::string> killedThere = test_support::FolderSnapshot(d1);
      changedIn = FolderIdentity(d1.string());
      // Where the journal does not name the file yet, what becomes of d1 matters not: one fate.
      const bool names = killed.count(kTransactionJournalName) > 0 &&
                         killed.at(kTransactionJournalName).find("file:" + d1.string() + "/") != std::string::npos;
      for (std::size_t f = 0; f < (names ? std::size(fates) : 1); ++f) {
        SCOPED_TRACE(fates[f].what);
        put();
        test_support::RestoreFolder(company_, killed);
        test_support::RestoreFolder(d1, killedThere);
        fates[f].befall();
        const std::map<String, std::string> beyond = outside();
        // No: nothing changes, and the way out is named.
        const FileResult kept = open(vbNo);
        if (!dialogs.asked.empty()) {
          ++finished[f];
          ASSERT_EQ(dialogs.asked.size(), 1u);
          EXPECT_NE(dialogs.asked[0].find("Finish the change without those files now?"), String::npos);
          EXPECT_FALSE(kept.ok);
          EXPECT_NE(kept.message.find("answer Yes when asked to finish the change without those files"), String::npos)
              << kept.message;
          EXPECT_EQ(test_support::FolderSnapshot(company_), killed);
          EXPECT_EQ(outside(), beyond);
          // Yes: finished without it, told with what the file should hold, and nothing
          // wherever the folder went (or the copy at its path) touched.
          const FileResult done = open(vbYes);
          EXPECT_TRUE(done.ok) << done.message;
          ASSERT_EQ(dialogs.asked.size(), 1u);
          EXPECT_NE(dialogs.asked[0].find((d1 / road.file).string()), String::npos);
          ASSERT_EQ(fileMessages_.size(), 1u);
          EXPECT_NE(fileMessages_[0].find("As you asked, the change was finished without"), String::npos)
              << fileMessages_[0];
          EXPECT_EQ(outside(), beyond);
        } else {
          // Nothing of the change at the file's path: finished as ever. A folder put back from a
          // copy is never the one the change wrote in, even where it holds the change's own copy
          // beside the file (copied along): the opening always asks.
          EXPECT_TRUE(kept.ok) << kept.message;
          EXPECT_FALSE(names && std::string(fates[f].what) == "put back from a copy");
        }
        // (The setup file's line on d1's folder names the folder each run made.)
        const std::map<String, std::string> now = namingD1(test_support::FolderSnapshot(company_));
        EXPECT_TRUE(now == namingD1(before) || now == namingD1(after)) << ::testing::PrintToString(now);
        // The next opening finds nothing left to finish. What a folder put back from a copy
        // holds of the change (its copy and temporary files, copied along) is named there as
        // what a change left beside the file, and stays on No; nothing else is asked or named.
        const std::map<String, std::string> there = outside();
        EXPECT_TRUE(open(vbNo).ok);
        if (names && std::string(fates[f].what) == "put back from a copy" && !dialogs.asked.empty()) {
          ASSERT_EQ(dialogs.asked.size(), 1u);
          EXPECT_NE(dialogs.asked[0].find("Beside its inputs file " + (d1 / road.file).string()), String::npos)
              << dialogs.asked[0];
          EXPECT_EQ(outside(), there);
        } else {
          EXPECT_TRUE(dialogs.asked.empty()) << ::testing::PrintToString(dialogs.asked);
        }
        EXPECT_TRUE(fileMessages_.empty()) << ::testing::PrintToString(fileMessages_);
        EXPECT_EQ(namingD1(test_support::FolderSnapshot(company_)), now);
      }
    }
    for (std::size_t f = 0; f < std::size(fates); ++f) EXPECT_GT(finished[f], 0) << fates[f].what;
  }
  SetDialogService(previous);
}

// A Save As over d1/w.prn, a folder beside the company's (which the setup then names), killed
// at every step, then its journal removed by hand: what the change left is named and asked
// about at the opening, the copy of the setup that holds other than the setup and the copy
// beside w.prn (at the last steps the only copy of its old bytes) with the temporary files the
// change was writing beside them (nothing goes without a word). No keeps them, to be asked
// again; Yes removes them, and no later opening names them or asks again. Nothing else of
// the company or of d1 changes.
TEST_F(ColleagueFolderTest, ACopyAJournalRemovedByHandLeftIsNamedUntilTheUserRemovesIt) {
  const stdfs::path d1 = folder_ / "d1";
  stdfs::create_directories(d1);
  test_support::WriteTextFile(d1 / "w.prn", "1  1,745,200  1.022\r\n");
  Load();
  ASSERT_TRUE(SaveLifoInputsFileAndSetup((d1 / "v.prn").string()).ok);
  const std::map<String, std::string> before = test_support::FolderSnapshot(company_);
  const std::map<String, std::string> old = test_support::FolderSnapshot(d1);
  AnsweringDialogs dialogs;
  DialogService* previous = SetDialogService(&dialogs);
  const auto open = [this, &dialogs](int answer) {
    dialogs.asked.clear();
    dialogs.answer = answer;
    return Open();
  };
  const auto save = [this, &d1] {
    Load();
    for (Integer p = 1; p <= g.PoolCount; ++p) g.InputFifo(p) = 1000.0 * p + 7;
    (void)SaveLifoInputsFileAndSetup((d1 / "w.prn").string());
  };
  const auto put = [&] {
    test_support::RestoreFolder(company_, before);
    test_support::RestoreFolder(d1, old);
  };
  put();
  const int steps = test_support::RunChangeKilledAt(0, save);
  ASSERT_GT(steps, 0);
  int named = 0;
  int namedThere = 0;
  const auto temporary = [](const auto& file) { return file.first.starts_with("."); };
  for (int kill = 1; kill <= steps; ++kill) {
    SCOPED_TRACE("killed before file change " + std::to_string(kill) + " of " + std::to_string(steps));
    put();
    ASSERT_EQ(test_support::RunChangeKilledAt(kill, save), -1);
    stdfs::remove(company_ / kTransactionJournalName);
    std::map<String, std::string> left = test_support::FolderSnapshot(company_);
    std::map<String, std::string> leftThere = test_support::FolderSnapshot(d1);
    const bool sameCopy = left.count("coinfow.dat.twbak") > 0 && left.at("coinfow.dat.twbak") == left.at("coinfow.dat");
    const bool copy = left.count("coinfow.dat.twbak") > 0 && !sameCopy;
    // The setup names w.prn once it was written; the copy beside w.prn is taken after that.
    const bool copyThere = leftThere.count("w.prn.twbak") > 0;
    std::vector<String> temporaries;
    for (const auto& file : left) {
      if (temporary(file)) temporaries.push_back(InCompany(file.first));
    }
    std::vector<String> temporariesThere;
    for (const auto& file : leftThere) {
      if (temporary(file)) temporariesThere.push_back((d1 / file.first).string());
    }
    // Beside w.prn, temporary files without a copy are looked for where the company folder
    // holds something of the change.
    const bool somethingHere = copy || sameCopy || !temporaries.empty();
    const bool asked = copy || copyThere || (!temporariesThere.empty() && somethingHere);
    if (sameCopy) left.erase("coinfow.dat.twbak");  // a copy that holds what its file holds goes
    if (!asked) {
      std::erase_if(left, temporary);       // and so do stray temporaries with nothing to tell
      std::erase_if(leftThere, temporary);  // never looked for
    }
    for (const int answer : {vbNo, vbNo, vbYes}) {
      EXPECT_TRUE(open(answer).ok);
      if (answer == vbYes) {
        left.erase("coinfow.dat.twbak");
        std::erase_if(left, temporary);
        leftThere.erase("w.prn.twbak");
        std::erase_if(leftThere, temporary);
      }
      if (!asked) {
        EXPECT_TRUE(dialogs.asked.empty());
        EXPECT_TRUE(fileMessages_.empty());
        EXPECT_EQ(test_support::FolderSnapshot(company_), left);
        continue;
      }
      ASSERT_EQ(dialogs.asked.size(), 1u);
      if (copy) {
        EXPECT_NE(dialogs.asked[0].find("no journal of a change names: " + InCompany("coinfow.dat.twbak")),
                  String::npos)
            << dialogs.asked[0];
      }
      if (copyThere) {
        EXPECT_NE(dialogs.asked[0].find((d1 / "w.prn.twbak").string() + ", the copy of w.prn as it was before that "
                                        "change"),
                  String::npos)
            << dialogs.asked[0];
      }
      EXPECT_NE(dialogs.asked[0].find(copy || copyThere ? "Remove these copies now?" : "Remove these temporary files now?"),
                String::npos)
          << dialogs.asked[0];
      for (const String& t : temporaries) EXPECT_NE(dialogs.asked[0].find(t), String::npos) << dialogs.asked[0];
      for (const String& t : temporariesThere) EXPECT_NE(dialogs.asked[0].find(t), String::npos) << dialogs.asked[0];
      EXPECT_EQ(test_support::FolderSnapshot(company_), left);
      EXPECT_EQ(test_support::FolderSnapshot(d1), leftThere);
    }
    named += copy ? 1 : 0;
    namedThere += copyThere ? 1 : 0;
    EXPECT_TRUE(open(vbNo).ok);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(fileMessages_.empty()) << ::testing::PrintToString(fileMessages_);
    EXPECT_EQ(test_support::FolderSnapshot(company_), left);
    EXPECT_EQ(test_support::FolderSnapshot(d1), leftThere);
  }
  EXPECT_GT(named, 0);
  EXPECT_GT(namedThere, 0);
  SetDialogService(previous);
}

// Where the company's lock cannot be taken (a folder on the way the colleague may not pass, a
// company folder they may write in but not open, as a drop folder is; the folder gone),
// every save of the company refuses before it writes, naming the folder and the reason
// (never a link for a permission), and nothing is written.
TEST_F(ColleagueFolderTest, ALockNotTakenLetsNoSaveWrite) {
  struct Case {
    const char* what;
    const char* folder;  // "" for the company folder, else the one above it
    mode_t mode;         // 0: the folder gone
    std::string reason;
  };
  const Case cases[] = {
      {"a folder on the way that may not be passed", "above", 0700,
       "may not pass through or open the folder " + folder_.string() + " (permission denied)"},
      {"a company folder that may be written but not opened", "", 0733,
       "may not pass through or open the folder " + company_.string() + " (permission denied)"},
      {"the folder gone", "", 0, "Path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    const std::map<String, std::string> before = test_support::FolderSnapshot(company_);
    const String folder = company_.string();
    const auto saves = [&] {
      fileMessages_.clear();
      const FileResult results[] = {SaveLifoInputsFileAndSetup(InCompany("act_next.prn")), WriteLifoInputsFile(),
                                    WriteCompanySetup(), WriteIpicInfo()};
      for (const FileResult& r : results) Require(!r.ok, "a save was told done: " + r.file);
      Require(fileMessages_.size() == 4, "not every save was told: " + std::to_string(fileMessages_.size()));
      for (const String& t : fileMessages_) {
        Require(t.find(folder) != String::npos && t.find(c.reason) != String::npos && t.find(" link") == String::npos,
                "not named with its reason: " + t);
      }
      try {
        (void)LockCompanyForWrite(Company());
        Require(false, "the lock was taken");
      } catch (const CompanyLockError& e) {
        Require(String(e.what()).find(folder) != String::npos, e.what());
      }
    };
    const stdfs::path changed = *c.folder ? folder_ : company_;
    if (c.mode != 0) {
      ASSERT_EQ(::chmod(changed.c_str(), c.mode), 0);
      AsOtherUser(saves);
      ASSERT_EQ(::chmod(changed.c_str(), 0755), 0);
      EXPECT_EQ(test_support::FolderSnapshot(company_), before);
    } else {
      const stdfs::path moved = folder_ / "moved";
      stdfs::rename(company_, moved);
      saves();
      EXPECT_FALSE(stdfs::exists(company_));
      EXPECT_EQ(test_support::FolderSnapshot(moved), before);
      stdfs::rename(moved, company_);
    }
  }
}

}  // namespace
}  // namespace tw
