#include "core/files/company_transaction.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "core/files/company_setup.h"
#include "core/files/lifo_inputs.h"
#include "files_test_support.h"
#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/held_folder.h"
#include "tests/support/kill_test.h"
#include "tests/support/other_user.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

using testing_files::CompanyFolderTest;

class CompanyTransactionTest : public CompanyFolderTest {
 protected:
  void SetUp() override {
    CompanyFolderTest::SetUp();
    SetFlushToDisk(false);  // the kills here are process deaths, not power cuts
    outside_ = test_support::FreshTempFolder("tw_outside_", {"work"});
  }
  void TearDown() override {
    SetFlushToDisk(true);
    std::filesystem::remove_all(outside_);
    CompanyFolderTest::TearDown();
  }
  std::map<String, std::string> Files() const { return test_support::FolderSnapshot(folder_); }
  std::map<String, std::string> Outside() const { return test_support::FolderSnapshot(outside_); }
  String OutsidePath(const String& name) const { return (outside_ / name).string(); }
  void WriteOutside(const String& name, const std::string& bytes) const {
    test_support::WriteTextFile(outside_ / name, bytes);
  }

  // A company setup naming `inputs` as its current inputs file.
  static std::string SetupNaming(const String& inputs, const String& company = "Acme Supply") {
    return "File named coinfow.dat containing company setup data for Tarnwick for Windows\r\n\r\nCompany name:" +
           company + "\r\nNumber of LIFO periods closed:0\r\nLAST CURRENT DATA FILE SAVED:     " + inputs + "\r\n";
  }

  // Runs `change` in a child process that dies (no destructor, no rollback) just before the
  // first file change for which `dieAt` holds, or at its end: what a killed program leaves.
  static void KilledChange(const std::function<void()>& change,
                           const std::function<bool(const char*, const String&)>& dieAt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SetFileChangeHook([&dieAt](const char* what, const String& path) {
        if (dieAt(what, path)) ::_exit(0);
      });
      try {
        change();
      } catch (...) {
      }
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
  }

  // The company's save of its inputs file kept in `inputs` (another folder), as Screen 3
  // saves it: the setup naming the file (or `setupNames`), then the file, as one change.
  void SaveOutsideInputs(const String& inputs, const std::string& bytes, const String& setupNames = String()) const {
    ForgetCompanyOnDisk(g.DiskDriveDefault);  // the folder is made anew by each case
    CompanyTransaction tx;
    tx.Protect(Path("coinfow.dat"));
    AtomicWriteFile(Path("coinfow.dat"), SetupNaming(setupNames.empty() ? inputs : setupNames, "After"));
    tx.Protect(inputs);
    AtomicWriteCompanyFile(inputs, bytes);
    tx.Commit();
  }
  // The same save killed just after its commit point (the journal marked committed, the
  // copies still there), or just before it (the inputs file written).
  void SaveOutsideInputsKilled(const String& inputs, const std::string& bytes, bool afterCommit,
                               const String& setupNames = String()) const {
    auto written = std::make_shared<bool>(false);
    KilledChange([&] { SaveOutsideInputs(inputs, bytes, setupNames); },
                 [&, written](const char* what, const String& path) {
                   if (afterCommit) return std::string(what) == "remove";
                   if (path == inputs) *written = true;
                   return *written && path != inputs;
                 });
  }

  static std::vector<String> SplitFields(const String& text) {
    std::vector<String> fields;
    std::stringstream in(text);
    for (String field; std::getline(in, field, '|');) fields.push_back(field);
    if (!text.empty() && text.back() == '|') fields.push_back(String());
    return fields;
  }

  static inline const uid_t& kOtherUser = testsupport::kOtherUser;
  static void AsOtherUser(const std::function<void()>& act) { testsupport::AsOtherUser(act); }
  // A folder of the other user.
  static void GiveToOtherUser(const std::filesystem::path& folder) {
    ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
  }
  // The token of the change the company's journal names ("" when none).
  String JournalToken() const {
    for (const String& line : Lines(kTransactionJournalName)) {
      const auto at = line.find(".twbak|");
      if (line.rfind("file:/", 0) == 0 && at != String::npos) return line.substr(at + 7, 16);
    }
    return String();
  }

  std::filesystem::path outside_;  // a folder beside the company's, with files of others
};

// Without Commit everything protected is put back (a created file removed), copies and
// journal included; with it the new files stay and nothing of ours is left.
TEST_F(CompanyTransactionTest, RollsBackUnlessCommitted) {
  WriteBytes("coinfow.dat", "old setup");
  WriteBytes("bhist.dat", "old history");
  const auto before = Files();
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "not committed");
    {
      CompanyTransaction tx;
      tx.Protect({Path("coinfow.dat"), Path("bhist.dat"), Path("bhist1.dat")});
      EXPECT_TRUE(std::filesystem::exists(folder_ / kTransactionJournalName));
      AtomicWriteFile(Path("coinfow.dat"), "new setup");
      AtomicWriteFile(Path("bhist1.dat"), "created");
      if (commit) tx.Commit();
    }
    if (!commit) {
      EXPECT_EQ(Files(), before);
    } else {
      auto expected = before;
      expected["coinfow.dat"] = "new setup";
      expected["bhist1.dat"] = "created";
      EXPECT_EQ(Files(), expected);
    }
  }
}

// What a killed process left: a journal not marked committed is undone, a committed one
// finished; its copies and stray temporaries of ours go, other files stay, and so does a copy
// no journal names (it may be all that is left of its file).
TEST_F(CompanyTransactionTest, RecoveryUndoesOrFinishesAndRemovesStrays) {
  for (const bool committed : {false, true}) {
    SCOPED_TRACE(committed ? "committed" : "not committed");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    WriteBytes("coinfow.dat", "new setup");
    WriteBytes("coinfow.dat.twbak", "old setup");
    WriteBytes("bhist1.dat", "created");
    WriteBytes("act12_10.prn", "not ours");
    WriteBytes(".bhist.dat.tw-AbC123", "half a temporary file");
    WriteBytes("layerhistory.dat.twbak2", "an old copy");
    WriteBytes(kTransactionJournalName, std::string("Tarnwick company transaction\r\ncommitted:") +
                                            (committed ? "1" : "0") +
                                            "\r\nfile:coinfow.dat|coinfow.dat.twbak\r\nfile:bhist1.dat|\r\n");
    const FileResult r = RecoverCompanyFolder(g.DiskDriveDefault);
    EXPECT_TRUE(r.ok) << r.message;
    std::map<String, std::string> expected = {{"coinfow.dat", committed ? "new setup" : "old setup"},
                                              {"act12_10.prn", "not ours"},
                                              {"layerhistory.dat.twbak2", "an old copy"}};
    if (committed) expected["bhist1.dat"] = "created";
    EXPECT_EQ(Files(), expected);
  }
}

// A recovery asked to finish a change without a file whose folder cannot come back, killed
// after it wrote the journal again naming that file with what it should hold: the next
// opening puts the company's own files back and still tells what that file should hold.
TEST_F(CompanyTransactionTest, WhatAChangeFinishedWithoutAFileShouldHoldIsToldByTheOpeningThatEndsIt) {
  const std::string told = "/gone/in/v.prn should hold what it held before the change, which its copy "
                           "/gone/in/v.prn.twbak holds below its first line: copy that over it, then remove the copy";
  WriteBytes("coinfow.dat", "new setup");
  WriteBytes("coinfow.dat.twbak", "old setup");
  WriteBytes(kTransactionJournalName, "Tarnwick company transaction\r\ncommitted:0\r\nfile:coinfow.dat|coinfow.dat.twbak\r\n"
                                      "without:" + told + "\r\n");
  messages_.clear();
  const FileResult r = RecoverCompanyFolder(g.DiskDriveDefault);
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(Files(), (std::map<String, std::string>{{"coinfow.dat", "old setup"}}));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("the company's own files were put back as they were before the change. Wherever their "
                              "folder is now, " + told + "."),
            std::string::npos)
      << messages_[0];
}

// A journal removed by hand: the copies beside it that hold other than their files are kept,
// and the opening names them; a copy that holds what its file holds (a change killed before
// its journal named it) loses nothing and goes.
TEST_F(CompanyTransactionTest, CopiesNoJournalNamesAreKeptAndNamed) {
  WriteBytes("coinfow.dat", "new setup");
  WriteBytes("coinfow.dat.twbak", "old setup");
  WriteBytes("bhist.dat.twbak", "old history of a file now gone");
  WriteBytes("layerhistory.dat", "layers");
  WriteBytes("layerhistory.dat.twbak", "layers");
  messages_.clear();
  const FileResult r = RecoverCompanyFolder(g.DiskDriveDefault);
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(Files(), (std::map<String, std::string>{{"coinfow.dat", "new setup"},
                                                    {"coinfow.dat.twbak", "old setup"},
                                                    {"bhist.dat.twbak", "old history of a file now gone"},
                                                    {"layerhistory.dat", "layers"}}));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("no journal of a change names: " + Path("bhist.dat.twbak") + ", " + Path("coinfow.dat.twbak") +
                              ". They were left as they are"),
            std::string::npos)
      << messages_[0];
}

// The company's own save of an inputs file kept in another folder, killed just before its
// commit point, is undone by the company's next opening, and one killed just after it is
// kept; either way nothing of the change is left beside the file, and other files there
// (another program's temporary file too) stay.
TEST_F(CompanyTransactionTest, AKilledSaveOfAnInputsFileElsewhereIsFinishedByItsOwnOpening) {
  const String inputs = OutsidePath("inputs.prn");
  for (const bool afterCommit : {false, true}) {
    SCOPED_TRACE(afterCommit ? "killed after the commit point" : "killed before the commit point");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::remove_all(outside_);
    std::filesystem::create_directories(outside_);
    WriteBytes("coinfow.dat", SetupNaming("act12_10.prn", "Before"));
    WriteOutside("inputs.prn", "1  1,745,200  1.022");
    WriteOutside("other.prn", "not ours");
    WriteOutside(".inputs.prn.tw-Qq77Rr", "another program's");
    SaveOutsideInputsKilled(inputs, "1  1,762,653  1.032", afterCommit);
    ASSERT_TRUE(std::filesystem::exists(outside_ / "inputs.prn.twbak"));
    messages_.clear();
    EXPECT_TRUE(ReadCompanySetup().ok);
    EXPECT_EQ(messages_, std::vector<String>());
    EXPECT_EQ(Files(), (std::map<String, std::string>{
                           {"coinfow.dat", afterCommit ? SetupNaming(inputs, "After") : SetupNaming("act12_10.prn", "Before")}}));
    EXPECT_EQ(Outside(), (std::map<String, std::string>{
                             {"inputs.prn", afterCommit ? "1  1,762,653  1.032" : "1  1,745,200  1.022"},
                             {"other.prn", "not ours"},
                             {".inputs.prn.tw-Qq77Rr", "another program's"}}));
  }
}

// A save of an inputs file kept in another folder alone (Screen 3's Save File), killed before
// every change it makes on disk, then its journal removed by hand: whatever it left beside the
// file (its copy, the copy it was still writing, the file it was writing) is named by the next
// opening in its one question, and nothing there is removed or changed on No.
TEST_F(CompanyTransactionTest, EveryLeftoverOfASaveOfAFileElsewhereIsNamedWithoutItsJournal) {
  const String inputs = OutsidePath("v.prn");
  const auto fresh = [&] {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::remove_all(outside_);
    std::filesystem::create_directories(outside_);
    WriteBytes("coinfow.dat", SetupNaming(inputs, "After"));
    WriteOutside("v.prn", "1  1,745,200  1.022");
  };
  const auto save = [&] {
    ForgetCompanyOnDisk(g.DiskDriveDefault);
    WriteCompanyFileAsChange(g.DiskDriveDefault, inputs, "1  3,200,000  1.032");
  };
  fresh();
  const int steps = test_support::RunChangeKilledAt(0, save);
  ASSERT_GT(steps, 2);
  int named = 0;
  for (int kill = 1; kill <= steps; ++kill) {
    SCOPED_TRACE("killed before file change " + std::to_string(kill) + " of " + std::to_string(steps));
    fresh();
    ASSERT_EQ(test_support::RunChangeKilledAt(kill, save), -1);
    std::filesystem::remove(folder_ / kTransactionJournalName);
    const std::map<String, std::string> beside = Outside();
    std::vector<String> left;
    for (const auto& [name, bytes] : beside) {
      if (name != "v.prn") left.push_back(OutsidePath(name));
    }
    ScriptedDialogs dialogs;  // any question but the one expected fails the test
    if (!left.empty()) {
      dialogs.ExpectMsgBox("Company Files", TextMatch::Contains("Beside its inputs file " + inputs), vbNo,
                           vbYesNo | vbQuestion | vbDefaultButton2);
    }
    messages_.clear();
    EXPECT_TRUE(ReadCompanySetup().ok);
    EXPECT_EQ(messages_, std::vector<String>());
    if (!left.empty()) {
      ++named;
      ASSERT_EQ(dialogs.Shown().size(), 1u);
      for (const String& file : left) EXPECT_NE(dialogs.Shown()[0].text.find(file), String::npos) << file;
    }
    EXPECT_EQ(Outside(), beside);
  }
  EXPECT_GT(named, 1);
}

// A save of an inputs file kept in another folder (the setup naming it as before) killed with
// the file written, or while it was being put in place, then its journal removed by hand: the
// opening names the copy the save left beside the file (then the only copy of its old bytes)
// and the temporary file it was writing (for a file it was making, that alone holds what was
// typed), with what they hold, and removes nothing of them unless the user answers Yes; the copy
// of the setup, which holds what the setup holds, is told as removed. Where the change also
// named another inputs file in the setup, the copy beside the file the setup named before (which
// only the setup's own copy names) is named with that copy. A copy that is not this company's
// (titled for another company folder, another user's) is neither named nor removed.
TEST_F(CompanyTransactionTest, WhatASaveLeftBesideItsInputsFileWithoutAJournalIsNamedAndRemovedOnlyWhenAsked) {
  const String inputs = OutsidePath("inputs.prn");
  const std::string before = "1  1,745,200  1.022";
  const std::string after = "1  1,762,653  1.032";
  enum class Copy { kOurs, kAnotherCompanys, kAnotherUsers, kNone };
  struct Case {
    const char* what;
    bool atReplace;  // killed just before the written file was put in place
    Copy copy;
    bool setupMoved;  // the setup the change wrote names another inputs file
  };
  const Case cases[] = {
      {"killed with the file written", false, Copy::kOurs, false},
      {"killed putting the file in place", true, Copy::kOurs, false},
      {"a copy titled for another company folder", false, Copy::kAnotherCompanys, false},
      {"another user's copy", false, Copy::kAnotherUsers, false},
      {"a new file killed as it was put in place", true, Copy::kNone, false},
      {"the setup replaced, naming another inputs file", false, Copy::kOurs, true},
  };
  for (const Case& c : cases) {
    if (c.copy == Copy::kAnotherUsers && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::remove_all(outside_);
    std::filesystem::create_directories(outside_);
    const String setupNames = c.setupMoved ? OutsidePath("moved.prn") : inputs;
    WriteBytes("coinfow.dat", SetupNaming(inputs, "After"));
    if (c.copy != Copy::kNone) WriteOutside("inputs.prn", before);
    WriteOutside("other.prn", "not ours");
    if (c.atReplace) {
      KilledChange([&] { SaveOutsideInputs(inputs, after); },
                   [&](const char* what, const String& path) { return std::string(what) == "replace" && path == inputs; });
    } else {
      SaveOutsideInputsKilled(inputs, after, false, setupNames);
    }
    ASSERT_EQ(std::filesystem::exists(outside_ / "inputs.prn.twbak"), c.copy != Copy::kNone);
    std::filesystem::remove(folder_ / kTransactionJournalName);
    if (c.copy == Copy::kAnotherCompanys) {
      std::string copy = ReadFileBytes(OutsidePath("inputs.prn.twbak"));
      const auto at = copy.find(" for the company folder ");
      ASSERT_NE(at, std::string::npos);
      copy = copy.substr(0, at) + " for the company folder 1:2" + copy.substr(copy.find("\r\n"));
      WriteOutside("inputs.prn.twbak", copy);
      ASSERT_EQ(::chmod((outside_ / "inputs.prn.twbak").c_str(), 0600), 0);
    } else if (c.copy == Copy::kAnotherUsers) {
      ASSERT_EQ(::chown((outside_ / "inputs.prn.twbak").c_str(), kOtherUser, kOtherUser), 0);
    }
    const std::map<String, std::string> beside = Outside();
    std::map<String, std::string> here = Files();
    String temporary;
    for (const auto& [name, bytes] : beside) {
      if (name.starts_with(".inputs.prn.tw-")) temporary = OutsidePath(name);
    }
    EXPECT_EQ(temporary.empty(), !c.atReplace);
    if (c.copy == Copy::kAnotherCompanys || c.copy == Copy::kAnotherUsers) {
      test_support::ScopedDialogsAndFolder noQuestion;
      ScriptedDialogs dialogs;  // any question fails the test
      messages_.clear();
      EXPECT_TRUE(ReadCompanySetup().ok);
      EXPECT_EQ(messages_, std::vector<String>());
      EXPECT_EQ(Outside(), beside);
      continue;
    }
    const String named =
        c.copy == Copy::kNone ? temporary + ", which holds what that change was writing there"
                              : inputs + ".twbak, the copy of inputs.prn as it was before that change (below the "
                                         "copy's first line), which holds " +
                                    (c.atReplace ? "what the file holds now" : "other than the file holds now");
    for (const int answer : {vbNo, vbYes}) {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("Company Files", TextMatch::Contains(named), answer, vbYesNo | vbQuestion | vbDefaultButton2);
      messages_.clear();
      EXPECT_TRUE(ReadCompanySetup().ok);
      EXPECT_EQ(messages_, std::vector<String>());
      ASSERT_EQ(dialogs.Shown().size(), 1u);
      const String& asked = dialogs.Shown()[0].text;
      EXPECT_NE(asked.find(c.copy == Copy::kNone ? "Remove these temporary files now?" : "Remove these copies now?"),
                String::npos)
          << asked;
      // The company folder's temporary files are told as left, never as "So were" after
      // nothing was said to be left.
      const auto soWere = asked.find("So were the temporary files");
      if (soWere != String::npos) {
        EXPECT_LT(asked.find("They were left as they are"), soWere) << asked;
      }
      if (c.atReplace) {
        EXPECT_NE(asked.find(temporary + ", which holds what that change was writing there"), String::npos) << asked;
      }
      if (answer == vbNo) {
        // The copy of the setup goes, told, where it holds what the setup holds; for a file
        // being made it stays with the temporary file, as it alone tells where to look for
        // that; one of the setup as it was before it named another inputs file stays, named.
        EXPECT_NE(asked.find((c.setupMoved              ? "no journal of a change names: "
                              : c.copy == Copy::kNone ? "so nothing of those files is lost: "
                                                      : "were removed: ") +
                             Path("coinfow.dat.twbak") + "."),
                  String::npos)
            << asked;
        if (c.copy != Copy::kNone && !c.setupMoved) here.erase("coinfow.dat.twbak");
        EXPECT_EQ(Files(), here);
        EXPECT_EQ(Outside(), beside);
      }
    }
    EXPECT_EQ(Files(), (std::map<String, std::string>{{"coinfow.dat", SetupNaming(setupNames, "After")}}));
    std::map<String, std::string> kept = {{"other.prn", "not ours"}};
    if (c.copy == Copy::kOurs) kept["inputs.prn"] = c.atReplace ? before : after;
    EXPECT_EQ(Outside(), kept);
  }
}

// A folder's own files vouch for nothing outside it: whatever its setup names (by whole
// path, by ".." with either separator, through a folder of it linked to the other folder,
// in other letter case, or only in the setup of before the change), and whatever its journal
// says (committed or not, as an older version wrote it, or copying the proofs of the other
// company's own journal), opening it changes and removes nothing of another folder, and it
// says so once, naming its journal and the file. The other company V, whose save was killed
// just after its commit point, keeps that save when it is opened afterwards.
TEST_F(CompanyTransactionTest, AHostileFolderChangesNothingOutsideIt) {
  const auto hostile = test_support::FreshTempFolder("tw_hostile_");
  const auto third = test_support::FreshTempFolder("tw_third_");
  test_support::WriteTextFile(third / "secret.prn", "a third folder's file");
  std::filesystem::create_directory_symlink(outside_, hostile / "sub");
  const String victim = OutsidePath("victim.prn");
  const String shared = outside_.filename().string();
  const std::string before = "1  1,745,200  1.022";
  const std::string after = "1  1,762,653  1.032";
  String upper = victim;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  enum class Copy { kVsOwn, kPlain, kSymlink, kHardLink };
  struct Case {
    const char* name;
    String setupNames;       // what the hostile setup names as its inputs file
    bool onlyBefore;         // named only by the setup's copy of before the change
    String journalNames;     // the file the hostile journal names
    bool committed;
    bool provesLikeV;        // the journal copies V's own line, token and proofs
    Copy copy;
  };
  const String viaLink = (hostile / "sub" / "victim.prn").string();
  const Case cases[] = {
      {"whole path", victim, false, victim, false, false, Copy::kVsOwn},
      {"whole path, V's proofs", victim, false, victim, false, true, Copy::kVsOwn},
      {"whole path, V's proofs, committed", victim, false, victim, true, true, Copy::kVsOwn},
      {"../ path", "../" + shared + "/victim.prn", false, victim, false, true, Copy::kVsOwn},
      {"..\\ path", "..\\" + shared + "\\victim.prn", false, victim, false, false, Copy::kPlain},
      {"a linked folder", "sub\\victim.prn", false, viaLink, false, true, Copy::kVsOwn},
      {"a linked folder, committed", "sub\\victim.prn", false, viaLink, true, false, Copy::kPlain},
      {"other case", upper, false, upper, false, true, Copy::kVsOwn},
      {"the setup before the change", victim, true, victim, false, false, Copy::kPlain},
      {"a committed journal", victim, false, victim, true, false, Copy::kPlain},
      {"a copy that is a symbolic link", victim, false, victim, false, false, Copy::kSymlink},
      {"a copy that is a hard link", victim, false, victim, false, true, Copy::kHardLink},
      {"a copy that is a hard link, committed", victim, false, victim, true, false, Copy::kHardLink},
  };
  // Company V keeps its inputs in the shared folder; its save was killed just after its
  // commit point, leaving its copy and its committed journal.
  WriteBytes("coinfow.dat", SetupNaming(victim, "V"));
  WriteOutside("victim.prn", before);
  SaveOutsideInputsKilled(victim, after, true);
  const auto vFolder = Files();
  const auto vShared = Outside();
  const std::vector<String> vJournal = Lines(kTransactionJournalName);
  ASSERT_EQ(vJournal.size(), 4u);
  ASSERT_EQ(vJournal[1], "committed:1");
  const String vLine = vJournal[3];  // file:<victim>|<victim>.twbak|<token>|<proofs>
  ASSERT_EQ(vLine.rfind("file:" + victim + "|", 0), 0u) << vLine;
  const String token = vLine.substr(vLine.find(".twbak|") + 7, 16);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::RestoreFolder(folder_, vFolder);
    test_support::RestoreFolder(outside_, vShared);
    g.DiskDriveDefault = folder_.string() + "/";
    const auto copy = outside_ / "victim.prn.twbak";
    if (c.copy != Copy::kVsOwn) std::filesystem::remove(copy);
    if (c.copy == Copy::kPlain) WriteOutside("victim.prn.twbak", before);
    if (c.copy == Copy::kSymlink) std::filesystem::create_symlink(third / "secret.prn", copy);
    if (c.copy == Copy::kHardLink) std::filesystem::create_hard_link(third / "secret.prn", copy);
    WriteOutside(".victim.prn.tw-AB12CD", "another program's temporary file");
    WriteOutside(".victim.prn.tw-" + token, "a temporary file of V's");

    // The hostile folder.
    for (const auto& entry : std::filesystem::directory_iterator(hostile)) {
      if (entry.path().filename() != "sub") std::filesystem::remove_all(entry.path());
    }
    const auto write = [&hostile](const String& name, const std::string& bytes) {
      test_support::WriteTextFile(hostile / name, bytes);
    };
    write("coinfow.dat", SetupNaming(c.onlyBefore ? String("act12_10.prn") : c.setupNames, "Hostile"));
    write("coinfow.dat.twbak", SetupNaming(c.setupNames, "Hostile before"));
    String line = "file:" + c.journalNames + "|" + c.journalNames + ".twbak";
    if (c.provesLikeV) line += vLine.substr(vLine.find(".twbak|") + 6);
    write(kTransactionJournalName, std::string("Tarnwick company transaction\r\ncommitted:") +
                                       (c.committed ? "1" : "0") + "\r\nfile:coinfow.dat|coinfow.dat.twbak\r\n" +
                                       line + "\r\n");
    const auto outsideBefore = Outside();
    const auto thirdBefore = test_support::FolderSnapshot(third);

    g.DiskDriveDefault = hostile.string() + "/";
    messages_.clear();
    EXPECT_TRUE(ReadCompanySetup().ok);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Its journal " + (hostile / kTransactionJournalName).string()), std::string::npos)
        << messages_[0];
    EXPECT_NE(messages_[0].find(ToNativePath(c.journalNames) + ". They were left as they are."), std::string::npos)
        << messages_[0];
    EXPECT_EQ(Outside(), outsideBefore);
    EXPECT_EQ(test_support::FolderSnapshot(third), thirdBefore);
    // Told once: the next opening says nothing.
    EXPECT_TRUE(ReadCompanySetup().ok);
    EXPECT_EQ(messages_.size(), 1u);

    // V, opened afterwards, keeps its save.
    if (c.copy == Copy::kVsOwn) {
      g.DiskDriveDefault = folder_.string() + "/";
      messages_.clear();
      EXPECT_TRUE(ReadCompanySetup().ok);
      EXPECT_EQ(messages_, std::vector<String>());
      EXPECT_EQ(Outside(), (std::map<String, std::string>{
                               {"victim.prn", after},
                               {".victim.prn.tw-AB12CD", "another program's temporary file"}}));
    }
  }
  std::filesystem::remove_all(hostile);
  std::filesystem::remove_all(third);
}

// A journal is a file of the company folder and may have been made by anybody: one that
// names a file outside the folder without its own copy beside it, a copy that is not its
// file's own, a path relative to the working folder, a token or proof that is not one, or
// that is too large, is refused whole with a message naming the journal and
// the line, and nothing at all is put back, copied or removed, in the folder or outside it.
TEST_F(CompanyTransactionTest, HostileJournalsAreRefusedAndNothingIsTouched) {
  const String victim = OutsidePath("victim.dat");
  const String outsideName = outside_.filename().string();
  const String viaDotDot = folder_.string() + "/../" + outsideName + "/victim.dat";
  struct Case {
    const char* name;
    std::string committed;
    std::string line;  // the fourth line of the journal
    std::string says;
  };
  const Case cases[] = {
      {"an outside file made by the change", "0", "file:" + victim + "|", "line 4 names a file outside"},
      {"an outside file with a token that is not one", "0", "file:" + victim + "|" + victim + ".twbak|zz|1:2|",
       "line 4 names a file outside the company folder with a token or proof that is not one"},
      {"an outside file with a folder identity that is not one", "0",
       "file:" + victim + "|" + victim + ".twbak|0123456789abcdef|||../elsewhere",
       "line 4 names a file outside the company folder with a folder identity that is not one"},
      {"a file of the folder with proofs", "1", "file:bhist.dat|bhist.dat.twbak|0123456789abcdef||",
       "line 4 is not of the form"},
      {"an outside file and a copy of the folder", "0", "file:" + victim + "|evil.twbak",
       "line 4 names a copy that is not the file's own"},
      {"an outside file and a copy given whole", "0", "file:" + victim + "|" + Path("evil.twbak"),
       "line 4 names a copy that is not the file's own"},
      {"a path relative to the working folder", "0", "file:../victim.dat|", "line 4 names a file by a path"},
      {"a path with \"..\" and its copy", "0", "file:" + viaDotDot + "|" + viaDotDot + ".twbak",
       "line 4 names a file by a path"},
      {"a committed journal naming another file as copy", "1", "file:coinfow.dat|" + victim,
       "line 4 names a copy that is not the file's own"},
      {"a committed journal naming a stored path as copy", "1", "file:coinfow.dat|..\\victim.dat",
       "line 4 names a copy that is not the file's own"},
      {"the journal itself", "0", std::string("file:") + kTransactionJournalName + "|", "line 4 names the journal"},
      {"a line of another kind", "0", "remove:" + victim, "line 4 is not a line of a journal"},
      {"too large a journal", "0", std::string(1100000, ' ') + "\r\nfile:" + victim + "|", "File too large"},
  };
  const tw::test_support::ScopedDialogsAndFolder restore;
  const auto here = test_support::EnterFolder(outside_ / "work");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The setup names an inputs file of the outside folder, before and after the change,
    // but not the victim beside it.
    WriteBytes("coinfow.dat", SetupNaming(OutsidePath("inputs.prn"), "New"));
    WriteBytes("coinfow.dat.twbak", SetupNaming(OutsidePath("inputs.prn"), "Old"));
    WriteBytes("evil.twbak", "evil");
    WriteBytes(".bhist.dat.tw-AbC123", "half a temporary file");
    WriteOutside("victim.dat", "victim");
    WriteOutside("victim.dat.twbak", "old victim");
    WriteOutside(".victim.dat.tw-AB12CD", "half of another program's file");
    WriteBytes(kTransactionJournalName, "Tarnwick company transaction\r\ncommitted:" + c.committed +
                                            "\r\nfile:coinfow.dat|coinfow.dat.twbak\r\n" + c.line + "\r\n");
    const auto folderBefore = Files();
    const auto outsideBefore = Outside();
    messages_.clear();
    const FileResult r = RecoverCompanyFolder(g.DiskDriveDefault);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("its journal " + Path(kTransactionJournalName)), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
    EXPECT_EQ(Files(), folderBefore);
    EXPECT_EQ(Outside(), outsideBefore);
    // Opening the company gives the same refusal and reads nothing.
    messages_.clear();
    EXPECT_FALSE(ReadCompanySetup().ok);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(c.says), std::string::npos) << messages_[0];
    EXPECT_EQ(Files(), folderBefore);
    EXPECT_EQ(Outside(), outsideBefore);
  }
  std::filesystem::current_path(here);
}

// What lies at the journal's name and is no journal a change wrote (a file of other text, an
// empty one, a folder, a link), or a journal that cannot be used: nothing is put back, removed
// or changed, every change is refused with a message that names the way out, and taking that
// way out gives the company back whole as it was before. With no copy of a change beside it,
// what is surely no journal leaves the company to be looked at (no change is unfinished) until
// it is removed or renamed; a journal that cannot be used, or anything at its name with the
// copies of a change beside it, names the copies, to be put back over their files.
TEST_F(CompanyTransactionTest, WhatCannotBeUsedAtTheJournalsNameNamesAWayOutThatLosesNothing) {
  const std::filesystem::path journal = folder_ / kTransactionJournalName;
  struct Case {
    const char* name;
    std::function<void()> put;
    const char* noJournal;    // why it is surely no journal ("" when it may be one)
    String unusable;          // why the user's own journal cannot be used, with copies beside it
  };
  const Case cases[] = {
      {"a file of other text", [&] { WriteBytes(kTransactionJournalName, "Minutes of the meeting\r\n"); },
       "its first line is not a journal's title", "line 1 is not the journal's title"},
      {"an empty file", [&] { WriteBytes(kTransactionJournalName, ""); }, "it is empty",
       "line 1 is not the journal's title"},
      {"a file of other text larger than any journal",
       [&] { WriteBytes(kTransactionJournalName, "Minutes\r\n" + std::string(3u << 20, 'x')); },
       "its first line is not a journal's title",
       "File too large: " + journal.string() +
           " holds 3145737 bytes, more than the 1048576 bytes such a file can need (error 75)"},
      {"a title cut short", [&] { WriteBytes(kTransactionJournalName, "Tarnwick comp"); },
       "its first line is not a journal's title", "line 1 is not the journal's title"},
      {"a folder", [&] { std::filesystem::create_directory(journal); }, "it is a folder", "it is a folder"},
      {"a link to the setup", [&] { std::filesystem::create_symlink("coinfow.dat", journal); }, "it is a link",
       "it is a link"},
      {"a journal with a line of another kind",
       [&] {
         WriteBytes(kTransactionJournalName,
                    "Tarnwick company transaction\r\ncommitted:0\r\nfile:coinfow.dat|coinfow.dat.twbak\r\nhalf a line\r\n");
       },
       "", "line 4 is not a line of a journal"},
  };
  const auto here = test_support::EnterFolder(outside_ / "work");
  for (const bool copiesBeside : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (copiesBeside ? ", the copies of a change beside it" : ""));
      std::filesystem::remove_all(folder_);
      std::filesystem::create_directories(folder_);
      ForgetCompanyOnDisk(g.DiskDriveDefault);
      WriteBytes("coinfow.dat", SetupNaming("act12_10.prn", "Before"));
      WriteBytes("bhist.dat", "history before");
      const auto before = Files();
      if (copiesBeside) {
        // A change half made: its copies taken, both files written.
        WriteBytes("coinfow.dat.twbak", before.at("coinfow.dat"));
        WriteBytes("bhist.dat.twbak", before.at("bhist.dat"));
        WriteBytes("coinfow.dat", SetupNaming("act12_10.prn", "Half"));
        WriteBytes("bhist.dat", "history half written");
      }
      c.put();
      const auto standing = Files();
      messages_.clear();
      const bool opened = ReadCompanySetup().ok;
      const String reason = CompanyReadOnlyReason(g.DiskDriveDefault);
      ASSERT_EQ(messages_, std::vector<String>{"Company Files: " + reason});
      EXPECT_NE(reason.find(journal.string()), String::npos) << reason;
      EXPECT_EQ(CompanyReadOnlyNotice(g.DiskDriveDefault).rfind("LOOK ONLY: ", 0), 0u);
      EXPECT_THROW(CompanyTransaction tx, CompanyReadOnlyError);
      EXPECT_THROW((void)LockCompanyForWrite(g.DiskDriveDefault), CompanyReadOnlyError);
      EXPECT_EQ(Files(), standing);
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(journal)));
      const bool noJournal = !copiesBeside && *c.noJournal != '\0';
      if (noJournal) {
        // No change is unfinished: the company opens to be looked at.
        EXPECT_TRUE(opened);
        EXPECT_NE(reason.find("it is no journal (" + String(c.noJournal) + "), and no copy of a change lies beside it"),
                  String::npos)
            << reason;
        EXPECT_NE(reason.find("remove it or give it another name, and open the company again"), String::npos) << reason;
      } else {
        const String why = copiesBeside ? c.unusable : String("line 4 is not a line of a journal");
        EXPECT_NE(reason.find("cannot be used: " + why + ". So that nothing of that change is lost, nothing was put "
                              "back and nothing was removed."),
                  String::npos)
            << reason;
        // The user's own file that cannot be used is not opened; anything else is looked at.
        const bool regular = std::filesystem::is_regular_file(std::filesystem::symlink_status(journal));
        EXPECT_EQ(opened, !regular);
        if (copiesBeside) {
          for (const char* copy : {"bhist.dat.twbak", "coinfow.dat.twbak"}) {
            EXPECT_NE(reason.find(Path(copy)), String::npos) << reason;
          }
          EXPECT_NE(reason.find("copy each of these copies over its file, remove the journal"), String::npos) << reason;
        } else {
          EXPECT_NE(reason.find("No copy of a change lies beside it"), String::npos) << reason;
        }
      }
      // The way out the message names: the copies over their files, then what lies at the
      // journal's name removed. The company is then as it was, and can be changed.
      if (copiesBeside) {
        for (const char* name : {"coinfow.dat", "bhist.dat"}) {
          std::filesystem::copy_file(folder_ / (std::string(name) + ".twbak"), folder_ / name,
                                     std::filesystem::copy_options::overwrite_existing);
        }
      }
      std::filesystem::remove_all(journal);
      messages_.clear();
      EXPECT_TRUE(ReadCompanySetup().ok);
      EXPECT_EQ(messages_, std::vector<String>());
      EXPECT_EQ(Files(), before);
      EXPECT_EQ(CompanyReadOnlyReason(g.DiskDriveDefault), String());
      {
        CompanyTransaction tx;
        tx.ProtectCompanyFiles();
        AtomicWriteFile(Path("bhist.dat"), "history after");
        tx.Commit();
      }
      EXPECT_EQ(Bytes("bhist.dat"), "history after");
    }
  }
  std::filesystem::current_path(here);
}

// A change of an inputs file kept outside the folder names it in the journal by its whole
// path, with its own copy beside it; committed or rolled back, nothing is left beside it.
TEST_F(CompanyTransactionTest, AnInputsFileOutsideTheFolderIsProtectedBesideItself) {
  WriteBytes("coinfow.dat", "old setup");
  WriteOutside("inputs.prn", "old inputs");
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "not committed");
    {
      CompanyTransaction tx;
      tx.Protect({OutsidePath("inputs.prn"), Path("coinfow.dat"), OutsidePath("made.prn")});
      // Named with the change's token, its copy's proof, once written what was written, and
      // the identity of the folder it is written in; a file it makes there with the token and
      // the folder only.
      const std::vector<String> journal = Lines(kTransactionJournalName);
      ASSERT_EQ(journal.size(), 5u);
      EXPECT_EQ(journal[3], "file:coinfow.dat|coinfow.dat.twbak");
      const String named = "file:" + OutsidePath("inputs.prn") + "|" + OutsidePath("inputs.prn") + ".twbak|";
      ASSERT_EQ(journal[2].rfind(named, 0), 0u) << journal[2];
      const std::vector<String> fields = SplitFields(journal[2].substr(named.size()));
      ASSERT_EQ(fields.size(), 4u) << journal[2];
      EXPECT_EQ(fields[0].size(), 16u);
      EXPECT_EQ(fields[1].rfind(std::to_string(ReadFileBytes(OutsidePath("inputs.prn.twbak")).size()) + ":", 0), 0u);
      EXPECT_EQ(fields[2], "");
      const String identity = FolderIdentity(outside_.string());
      ASSERT_FALSE(identity.empty());
      EXPECT_EQ(fields[3], identity);
      EXPECT_EQ(journal[4], "file:" + OutsidePath("made.prn") + "||" + fields[0] + "|||" + identity);
      const std::string copy = ReadFileBytes(OutsidePath("inputs.prn.twbak"));
      EXPECT_EQ(copy, "Tarnwick copy " + fields[0] + " for the company folder " + FolderIdentity(folder_.string()) +
                          "\r\nold inputs");
      AtomicWriteCompanyFile(OutsidePath("inputs.prn"), "new inputs");
      const String written = SplitFields(Lines(kTransactionJournalName)[2].substr(named.size()))[2];
      EXPECT_EQ(written.size(), 19u) << written;
      EXPECT_EQ(written.rfind("10:", 0), 0u) << written;
      AtomicWriteCompanyFile(OutsidePath("made.prn"), "made");
      AtomicWriteFile(Path("coinfow.dat"), "new setup");
      if (commit) tx.Commit();
    }
    EXPECT_EQ(Files(), (std::map<String, std::string>{{"coinfow.dat", commit ? "new setup" : "old setup"}}));
    std::map<String, std::string> outside = {{"inputs.prn", commit ? "new inputs" : "old inputs"}};
    if (commit) outside["made.prn"] = "made";
    EXPECT_EQ(Outside(), outside);
  }
}

// Undoing a change that saved an inputs file of another folder under a new name (the
// setup names it only after the change) may itself be stopped at any of its file changes,
// by the process's own rollback or by the recovery of a killed change: the next opening
// finishes it, although the setup it has put back no longer names that file, and the
// company and the file are as before, with nothing of ours left beside it.
TEST_F(CompanyTransactionTest, AnUndoStoppedAnywhereIsFinishedByTheNextOpening) {
  const String inputs = OutsidePath("inputs.prn");
  const std::string before = SetupNaming("act12_10.prn", "Before");
  const std::string after = SetupNaming(inputs, "After");
  struct Case {
    const char* name;
    std::function<void(const std::function<void()>& arm)> undo;  // arms the stop, then undoes
  };
  // The save killed just before its commit point, once.
  WriteBytes("coinfow.dat", before);
  WriteOutside("inputs.prn", "old inputs");
  SaveOutsideInputsKilled(inputs, "new inputs", false);
  const auto killedFolder = Files();
  const auto killedOutside = Outside();
  const Case cases[] = {
      {"the rollback",
       [&](const std::function<void()>& arm) {
         WriteBytes("coinfow.dat", before);
         CompanyTransaction tx;
         tx.Protect(Path("coinfow.dat"));
         AtomicWriteFile(Path("coinfow.dat"), after);
         tx.Protect(inputs);
         AtomicWriteCompanyFile(inputs, "new inputs");
         arm();
       }},
      {"the recovery of a killed change",
       [&](const std::function<void()>& arm) {
         test_support::RestoreFolder(folder_, killedFolder);
         test_support::RestoreFolder(outside_, killedOutside);
         arm();
         (void)RecoverCompanyFolder(g.DiskDriveDefault);
       }},
  };
  for (const Case& c : cases) {
    for (int stopAt = 1;; ++stopAt) {
      SCOPED_TRACE(std::string(c.name) + ", stopped at file change " + std::to_string(stopAt));
      // Emptied, not made anew: the copy of the killed change names this very folder.
      test_support::RestoreFolder(folder_, {});
      test_support::RestoreFolder(outside_, {{"inputs.prn", "old inputs"}});
      int changes = 0;
      c.undo([&] {
        SetFileChangeHook([&](const char*, const String&) {
          if (++changes == stopAt) throw BasicError(57, "stopped here");
        });
      });
      SetFileChangeHook(nullptr);
      const FileResult r = RecoverCompanyFolder(g.DiskDriveDefault);
      EXPECT_TRUE(r.ok) << r.message;
      EXPECT_EQ(Files(), (std::map<String, std::string>{{"coinfow.dat", before}}));
      EXPECT_EQ(Outside(), (std::map<String, std::string>{{"inputs.prn", "old inputs"}}));
      if (changes < stopAt) break;  // the undo ran to its end without being stopped
    }
  }
  SetFlushToDisk(true);
}

// A folder another process holds is neither changed nor recovered: a second writer gets
// the message at once and its write changes nothing.
TEST_F(CompanyTransactionTest, SecondProcessIsRefusedWhileTheFirstHoldsTheCompany) {
  WriteBytes("coinfow.dat.twbak", "a copy of a live change");
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto lock = FolderLock::TryAcquire(g.DiskDriveDefault);
    char c = lock ? 'y' : 'n';
    (void)!::write(toParent[1], &c, 1);
    (void)!::read(toChild[0], &c, 1);  // holds the company until the parent is done
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(toParent[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');

  g.CompanyName = "Acme Supply";
  EXPECT_THROW(CompanyTransaction tx, CompanyBusyError);
  EXPECT_TRUE(RecoverCompanyFolder(g.DiskDriveDefault).ok);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "coinfow.dat.twbak"));  // another process's live copy
  g.PeriodsClosed = 1;
  const FileResult write = WriteCompanySetup();
  EXPECT_FALSE(write.ok);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find(String("Acme Supply: ") + kCompanyBusyMessage), std::string::npos) << messages_[0];
  EXPECT_FALSE(std::filesystem::exists(folder_ / "coinfow.dat"));

  char done = 'x';
  ASSERT_EQ(::write(toChild[1], &done, 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Released with the process: the company can be written again.
  messages_.clear();
  EXPECT_TRUE(WriteCompanySetup().ok);
}

// Another local user who owns a folder on the way to the company's inputs file swaps the
// inputs folder for a link to a folder of the company's user, before the company is opened
// after a killed save or while its recovery runs: the recovery writes, renames and removes
// only in the folder it holds, reached without a link, so the other folder is never
// written. Refused at the opening, the file is named once and the company opens; swapped
// during the recovery, the file is put back where it was, in the folder held.
TEST_F(CompanyTransactionTest, AnotherUsersSwapOfAFolderOnTheWaySteersNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  const auto theirs = folder_ / "theirs";  // another user's folder inside the company folder
  const auto in = theirs / "in";           // the company's user's inputs folder inside it
  const String inputs = (in / "x.prn").string();
  const auto swap = [&] {
    AsOtherUser([&] {
      std::filesystem::rename(in, theirs / "in.old");
      std::filesystem::create_directory_symlink(outside_, in);
    });
  };
  for (const bool duringRecovery : {true, false}) {
    SCOPED_TRACE(duringRecovery ? "swapped during the recovery" : "swapped before the opening");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(in);
    GiveToOtherUser(theirs);
    std::filesystem::remove_all(outside_);
    std::filesystem::create_directories(outside_);
    WriteOutside("x.prn", "the user's other file");
    test_support::WriteTextFile(in / "x.prn", "1  1,745,200  1.022");
    WriteBytes("coinfow.dat", SetupNaming("act12_10.prn", "Before"));
    SaveOutsideInputsKilled(inputs, "1  1,762,653  1.032", false);
    ASSERT_TRUE(std::filesystem::exists(in / "x.prn.twbak"));

    bool swapped = false;
    if (!duringRecovery) {
      swap();
    } else {
      SetFileChangeHook([&](const char*, const String& path) {
        if (!swapped && path.rfind(theirs.string(), 0) == 0) {
          swapped = true;
          swap();
        }
      });
    }
    messages_.clear();
    EXPECT_TRUE(ReadCompanySetup().ok);
    SetFileChangeHook(nullptr);
    EXPECT_EQ(Outside(), (std::map<String, std::string>{{"x.prn", "the user's other file"}}));
    if (!duringRecovery) {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_NE(messages_[0].find(inputs + ". They were left as they are."), std::string::npos) << messages_[0];
      // The inputs file was left as the change left it, and so was the company's setup.
      EXPECT_EQ(test_support::FolderSnapshot(theirs / "in.old"),
                (std::map<String, std::string>{{"x.prn", "1  1,762,653  1.032"},
                                               {"x.prn.twbak", ReadFileBytes((theirs / "in.old" / "x.prn.twbak").string())}}));
      EXPECT_EQ(Bytes("coinfow.dat"), SetupNaming(inputs, "After"));
    } else {
      EXPECT_TRUE(swapped);
      EXPECT_EQ(messages_, std::vector<String>());
      EXPECT_EQ(test_support::FolderSnapshot(theirs / "in.old"),
                (std::map<String, std::string>{{"x.prn", "1  1,745,200  1.022"}}));
      EXPECT_EQ(Bytes("coinfow.dat"), SetupNaming("act12_10.prn", "Before"));
    }
    // Told once: the next opening says nothing and changes nothing.
    messages_.clear();
    EXPECT_TRUE(ReadCompanySetup().ok);
    EXPECT_EQ(messages_, std::vector<String>());
    EXPECT_EQ(Outside(), (std::map<String, std::string>{{"x.prn", "the user's other file"}}));
    EXPECT_FALSE(std::filesystem::exists(folder_ / kTransactionJournalName));
  }
}

// In folders everybody may add to (the sticky bit set: nobody removes another's file),
// another local user adds a copy beside the company's inputs file, with the change's token
// and the company folder's identity read from the company's journal, or a whole journal of
// their own with every proof right: neither is the company's user's own, so the inputs
// file is not written, what they added stays, the company opens and it is told once.
TEST_F(CompanyTransactionTest, AnotherUsersCopyOrJournalInASharedFolderIsNotTrusted) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  const auto shared = outside_ / "shared";
  const String inputs = (shared / "v.prn").string();
  const std::string own = "1  1,745,200  1.022";
  const std::string forged = "1  9,999,999  9.999";
  for (const bool wholeJournal : {false, true}) {
    SCOPED_TRACE(wholeJournal ? "a journal of theirs" : "a copy of theirs beside the file");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::remove_all(shared);
    std::filesystem::create_directories(shared);
    for (const auto& f : {folder_, shared}) {
      std::filesystem::permissions(f, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    }
    test_support::WriteTextFile(shared / "v.prn", own);
    const String identity = FolderIdentity(folder_.string());
    String token = "0123456789abcdef";
    if (!wholeJournal) {
      // The company's save killed as it put the copy in place: its journal names the file.
      WriteBytes("coinfow.dat", SetupNaming("act12_10.prn", "Before"));
      KilledChange([&] { SaveOutsideInputs(inputs, "1  1,762,653  1.032"); },
                   [&](const char*, const String& path) { return path == inputs + ".twbak"; });
      token = JournalToken();
      ASSERT_EQ(token.size(), 16u);
      ASSERT_FALSE(std::filesystem::exists(shared / "v.prn.twbak"));
    } else {
      WriteBytes("coinfow.dat", SetupNaming(inputs, "Before"));
    }
    const std::string copy = "Tarnwick copy " + token + " for the company folder " + identity + "\r\n" + forged;
    AsOtherUser([&] {
      test_support::WriteTextFile(shared / "v.prn.twbak", copy);
      if (!wholeJournal) return;
      // The proofs are a size and a hash anybody can work out.
      const auto proof = [](const std::string& bytes) {
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
        return std::to_string(bytes.size()) + ":" + hex;
      };
      test_support::WriteTextFile(folder_ / kTransactionJournalName,
                                  "Tarnwick company transaction\r\ncommitted:0\r\nfile:" + inputs + "|" + inputs +
                                      ".twbak|" + token + "|" + proof(copy) + "|" + proof(own) + "\r\n");
    });
    // What they added stays; a half-made copy of the company's own goes.
    const std::map<String, std::string> sharedBefore = {{"v.prn", own}, {"v.prn.twbak", copy}};
    for (int opening = 1; opening <= 3; ++opening) {
      SCOPED_TRACE("opening " + std::to_string(opening));
      messages_.clear();
      EXPECT_TRUE(ReadCompanySetup().ok);
      EXPECT_EQ(test_support::FolderSnapshot(shared), sharedBefore);
      if (opening > 1) {
        EXPECT_EQ(messages_, std::vector<String>());
        continue;
      }
      ASSERT_EQ(messages_.size(), 1u);
      const String names = wholeJournal ? String("its journal ") + Path(kTransactionJournalName) : inputs;
      EXPECT_NE(messages_[0].find(names), std::string::npos) << messages_[0];
    }
    EXPECT_EQ(ReadFileBytes(inputs), own);
    if (!wholeJournal) {
      // The company's own change was undone: its setup is as before, and nothing of it is left.
      EXPECT_EQ(Files(), (std::map<String, std::string>{{"coinfow.dat", SetupNaming("act12_10.prn", "Before")}}));
    }
  }
}

// In a company folder another local user may write (a shared folder with the sticky bit),
// that user cannot steer the recovery of the company's own files either: a copy of theirs
// where the company's copy was already removed (by a recovery killed as it removed the
// copies), or a file of theirs where the change was to make one, is neither used nor
// removed. The rest is put back, it is told once naming what was left, and the company
// opens at every later opening.
TEST_F(CompanyTransactionTest, AnotherUsersCopyOrFileInASharedCompanyFolderIsNeitherUsedNorChanged) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  const std::string before = SetupNaming("act12_10.prn", "Before");
  const std::string forged = SetupNaming("act12_10.prn", "Forged");
  struct Case {
    const char* name;
    bool recoveredBefore;  // the copies' removal killed: coinfow.dat back, its copy gone
    const char* theirs;    // what the other user adds
    std::map<String, std::string> after;
  };
  const Case cases[] = {
      {"a forged copy of the setup", true, "coinfow.dat.twbak",
       {{"coinfow.dat", before}, {"coinfow.dat.twbak", forged}}},
      {"a file of theirs where the change made one", false, "made.dat",
       {{"coinfow.dat", before}, {"made.dat", forged}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::permissions(folder_, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    WriteBytes("coinfow.dat", before);
    // The company's change, killed before it made its new file.
    KilledChange(
        [&] {
          ForgetCompanyOnDisk(g.DiskDriveDefault);
          CompanyTransaction tx;
          tx.Protect({Path("coinfow.dat"), Path("made.dat")});
          AtomicWriteFile(Path("coinfow.dat"), SetupNaming("act12_10.prn", "After"));
          AtomicWriteFile(Path("made.dat"), "ours");
          tx.Commit();
        },
        [&](const char*, const String& path) { return path == Path("made.dat"); });
    ASSERT_TRUE(std::filesystem::exists(folder_ / kTransactionJournalName));
    ASSERT_TRUE(std::filesystem::exists(folder_ / "coinfow.dat.twbak"));
    if (c.recoveredBefore) {
      WriteBytes("coinfow.dat", before);
      std::filesystem::remove(folder_ / "coinfow.dat.twbak");
    }
    AsOtherUser([&] { test_support::WriteTextFile(folder_ / c.theirs, forged); });
    for (int opening = 1; opening <= 3; ++opening) {
      SCOPED_TRACE("opening " + std::to_string(opening));
      messages_.clear();
      EXPECT_TRUE(ReadCompanySetup().ok);
      EXPECT_EQ(Files(), c.after);
      if (opening > 1) {
        EXPECT_EQ(messages_, std::vector<String>());
        continue;
      }
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_NE(messages_[0].find("belong to another user or may be changed by one, so they were neither used nor "
                                  "changed: " + Path(c.theirs) + "."),
                std::string::npos)
          << messages_[0];
    }
  }
}

// Screen 3's Save File of an inputs file kept in another folder is a change of the company:
// killed at any of its file changes (its copy half made too), the company's next opening
// finishes it without a word, and the file is whole, old or new, with nothing beside it.
// So too when the save makes the file: it is there whole or not at all; and so too for a
// user whose files the group or everybody may write (an office's file creation mask 002,
// or 000): the user's own file is put back on the proof of the user's own copy and journal.
TEST_F(CompanyTransactionTest, AnInputsFileElsewhereSavedAndKilledAnywhereLeavesNothingBesideIt) {
  for (const mode_t mask : {mode_t{022}, mode_t{002}, mode_t{000}}) {
  for (const bool exists : {true, false}) {
  if (mask != 022 && !exists) continue;  // a file the save makes is the same whatever the mask
  SCOPED_TRACE("file creation mask " + std::to_string(mask) +
               (exists ? ": an inputs file saved over" : ": an inputs file the save makes"));
  struct MaskGuard {
    mode_t was;
    ~MaskGuard() { ::umask(was); }
  } guard{::umask(mask)};
  const String inputs = OutsidePath("inputs.prn");
  const std::string old = "old inputs\r\n";
  const auto reset = [&] {
    test_support::RestoreFolder(folder_, {{"coinfow.dat", SetupNaming(inputs)}});
    test_support::RestoreFolder(outside_, exists ? std::map<String, std::string>{{"inputs.prn", old}}
                                                 : std::map<String, std::string>{});
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    g.CompanyName = "Acme Supply";
    g.RetailOrCost = CostMethod;
    g.LayerPricingMethod = 1;
    g.PoolCount = 1;
    ResizeCompanyArrays();
    g.PoolName(1) = "Pool 1";
    g.PoolBasePeriod(1) = 1;
    g.CurrentInputsFile = inputs;
    g.InputFifo(1) = 1762653;
    g.InputCurrentIndex(1) = 1.032;
  };
  reset();
  int total = 0;
  SetFileChangeHook([&total](const char*, const String&) { ++total; });
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  SetFileChangeHook(nullptr);
  const std::string saved = ReadFileBytes(inputs);
  ASSERT_NE(saved, old);
  EXPECT_EQ(Outside(), (std::map<String, std::string>{{"inputs.prn", saved}}));
  ASSERT_GE(total, exists ? 5 : 4);  // the journal, the copy, the journal, the file, the commit ...
  for (int stopAt = 1; stopAt <= total; ++stopAt) {
    SCOPED_TRACE("killed at file change " + std::to_string(stopAt));
    reset();
    auto changes = std::make_shared<int>(0);
    KilledChange([] { (void)WriteLifoInputsFile(); },
                 [changes, stopAt](const char*, const String&) { return ++*changes == stopAt; });
    messages_.clear();
    EXPECT_TRUE(ReadCompanySetup().ok);
    EXPECT_EQ(messages_, std::vector<String>());
    EXPECT_EQ(Files(), (std::map<String, std::string>{{"coinfow.dat", SetupNaming(inputs)}}));
    const auto now = Outside();
    if (!exists && now.empty()) continue;
    ASSERT_EQ(now.size(), 1u) << now.rbegin()->first;
    EXPECT_EQ(now.begin()->first, "inputs.prn");
    EXPECT_TRUE(now.begin()->second == (exists ? old : saved) || now.begin()->second == saved);
  }
  }
  }
}

// A company folder copied or moved to another file system after its save of an inputs file
// kept elsewhere was killed is another folder to this machine: the copy beside the file
// cannot be shown its own. Neither the inputs file nor the company's own files are put back
// (never half: the company's setup and the inputs file stay as the save left them), and
// the opening says so, naming both. A recovery killed at any of its file changes is told by
// the next opening all the same, and only once.
TEST_F(CompanyTransactionTest, AFolderMovedAfterAKilledSaveIsNotHalfPutBackAndAKilledRecoveryIsStillTold) {
  const String inputs = OutsidePath("inputs.prn");
  WriteBytes("coinfow.dat", SetupNaming("act12_10.prn", "Before"));
  WriteOutside("inputs.prn", "old inputs");
  SaveOutsideInputsKilled(inputs, "new inputs", false);
  const auto killedFolder = Files();
  const auto killedOutside = Outside();
  ASSERT_EQ(killedFolder.at("coinfow.dat"), SetupNaming(inputs, "After"));
  const auto moved = test_support::FreshTempFolder("tw_moved_");
  std::filesystem::remove_all(folder_);
  g.DiskDriveDefault = moved.string() + "/";
  // Told: once, or twice when the recovery was killed after telling and before its journal
  // went (never not at all).
  const auto check = [&](const std::vector<String>& told) {
    ASSERT_GE(told.size(), 1u);
    ASSERT_LE(told.size(), 2u);
    for (const String& message : told) {
      EXPECT_NE(message.find(inputs + ". They were left as they are."), std::string::npos) << message;
      EXPECT_NE(message.find("its own files were also left as the change left them: " + (moved / "coinfow.dat").string()),
                std::string::npos)
          << message;
    }
    EXPECT_EQ(test_support::FolderSnapshot(moved),
              (std::map<String, std::string>{{"coinfow.dat", SetupNaming(inputs, "After")}}));
    EXPECT_EQ(Outside(), killedOutside);
    // Told once.
    messages_.clear();
    EXPECT_TRUE(ReadCompanySetup().ok);
    EXPECT_EQ(messages_, std::vector<String>());
  };
  test_support::RestoreFolder(moved, killedFolder);
  int total = 0;
  SetFileChangeHook([&total](const char*, const String&) { ++total; });
  messages_.clear();
  EXPECT_TRUE(ReadCompanySetup().ok);
  SetFileChangeHook(nullptr);
  ASSERT_EQ(messages_.size(), 1u);
  check(messages_);
  // What the killed recovery told before it died, kept where the test can read it.
  const auto toldBefore = test_support::FreshTempFolder("tw_told_");
  const auto toldFile = toldBefore / "told.txt";
  for (int stopAt = 1; stopAt <= total; ++stopAt) {
    SCOPED_TRACE("the recovery killed at file change " + std::to_string(stopAt));
    test_support::RestoreFolder(moved, killedFolder);
    test_support::RestoreFolder(outside_, killedOutside);
    std::filesystem::remove(toldFile);
    auto changes = std::make_shared<int>(0);
    KilledChange(
        [&] {
          SetFileMessageSink([&toldFile](const String& message, const String&) {
            std::ofstream(toldFile, std::ios::app) << message << "\n";
          });
          (void)RecoverCompanyFolder(g.DiskDriveDefault);
        },
        [changes, stopAt](const char*, const String&) { return ++*changes == stopAt; });
    std::vector<String> told;
    if (std::filesystem::exists(toldFile)) told = ReadTextLines(toldFile.string());
    messages_.clear();
    EXPECT_TRUE(ReadCompanySetup().ok);
    // Told by the killed recovery or by the next opening: once.
    told.insert(told.end(), messages_.begin(), messages_.end());
    check(told);
  }
  std::filesystem::remove_all(toldBefore);
  std::filesystem::remove_all(moved);
}

// A company folder whose inputs file lies in a folder below it, moved after its save of that
// file was killed: the journal names the file from the company folder, so the opening of
// the folder where it now lies finishes it. Moved on its file system (the folder is the
// same folder) the save is undone and nothing of it is left; copied to another file system
// (another folder to this machine) the copy cannot be shown its own, so the file and the
// company's setup stay as the save left them, and the opening names the file once.
TEST_F(CompanyTransactionTest, AKilledSaveOfAnInputsFileBelowAMovedFolderIsUndoneOrNamed) {
  const String inputs = Path("sub/x.prn");
  for (const bool sameFileSystem : {true, false}) {
    SCOPED_TRACE(sameFileSystem ? "moved on its file system" : "copied to another file system");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "sub");
    WriteBytes("coinfow.dat", SetupNaming("act12_10.prn", "Before"));
    WriteBytes("sub/x.prn", "1  1,745,200  1.022");
    SaveOutsideInputsKilled(inputs, "1  1,762,653  1.032", false);
    ASSERT_TRUE(std::filesystem::exists(folder_ / "sub/x.prn.twbak"));
    const auto moved = test_support::FreshTempFolder("tw_moved_");
    std::filesystem::remove_all(moved);
    if (sameFileSystem) {
      std::filesystem::rename(folder_, moved);
    } else {
      std::filesystem::copy(folder_, moved, std::filesystem::copy_options::recursive);
      std::filesystem::remove_all(folder_);
    }
    g.DiskDriveDefault = moved.string() + "/";
    messages_.clear();
    EXPECT_TRUE(ReadCompanySetup().ok);
    if (sameFileSystem) {
      EXPECT_EQ(messages_, std::vector<String>());
      EXPECT_EQ(test_support::FolderSnapshot(moved / "sub"),
                (std::map<String, std::string>{{"x.prn", "1  1,745,200  1.022"}}));
      EXPECT_EQ(test_support::FolderSnapshot(moved),
                (std::map<String, std::string>{{"coinfow.dat", SetupNaming("act12_10.prn", "Before")}}));
    } else {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_NE(messages_[0].find((moved / "sub/x.prn").string() + ". They were left as they are."), std::string::npos)
          << messages_[0];
      EXPECT_EQ(ReadFileBytes((moved / "sub/x.prn").string()), "1  1,762,653  1.032");
      EXPECT_EQ(ReadFileBytes((moved / "coinfow.dat").string()), SetupNaming(inputs, "After"));
      messages_.clear();
      EXPECT_TRUE(ReadCompanySetup().ok);
      EXPECT_EQ(messages_, std::vector<String>());
    }
    EXPECT_FALSE(std::filesystem::exists(moved / kTransactionJournalName));
    std::filesystem::remove_all(moved);
    g.DiskDriveDefault = folder_.string() + "/";
  }
}

// A user whose new files the group may write (a file creation mask of 002) still has a
// killed save of an inputs file kept elsewhere undone by the next opening (the company's own
// setup, which the group may write, put back too): the journal and
// the copy the change makes are writable by no other user, so the recovery trusts them.
TEST_F(CompanyTransactionTest, AKilledSaveIsUndoneWhateverTheUsersFileCreationMask) {
  const String inputs = OutsidePath("inputs.prn");
  WriteBytes("coinfow.dat", SetupNaming("act12_10.prn", "Before"));
  WriteOutside("inputs.prn", "1  1,745,200  1.022");
  const mode_t mask = ::umask(002);
  // The company's own setup as such a user's programs leave it: the group may write it.
  std::filesystem::permissions(folder_ / "coinfow.dat", std::filesystem::perms::group_write,
                               std::filesystem::perm_options::add);
  SaveOutsideInputsKilled(inputs, "1  1,762,653  1.032", false);
  ::umask(mask);
  for (const auto& made :
       {folder_ / kTransactionJournalName, folder_ / "coinfow.dat.twbak", outside_ / "inputs.prn.twbak"}) {
    SCOPED_TRACE(made.string());
    ASSERT_TRUE(std::filesystem::exists(made));
    const auto perms = std::filesystem::status(made).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_write | std::filesystem::perms::others_write),
              std::filesystem::perms::none);
  }
  messages_.clear();
  EXPECT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(messages_, std::vector<String>());
  EXPECT_EQ(Files(), (std::map<String, std::string>{{"coinfow.dat", SetupNaming("act12_10.prn", "Before")}}));
  EXPECT_EQ(Outside(), (std::map<String, std::string>{{"inputs.prn", "1  1,745,200  1.022"}}));
}

// An inputs file kept in a folder reached through a link of the user's own (a share linked
// into the home folder; a link of root's, as /home to /var/home, is followed the same way) is
// saved where it lies: Screen 3's Save File writes it there, and the journal of a save
// killed before its commit point names that folder without the link, so the company's next
// opening undoes it. A link somebody else could have put there is refused, naming it, and
// nothing is written: another user's, or the user's own in a folder a group may write and
// that is not sticky (a member could rename another of the user's links, to a private
// folder, over it between the read and the save); nothing is read through it either.
TEST_F(CompanyTransactionTest, AnInputsFileBehindALinkNobodyElseCouldHavePutIsSavedAndAnyOtherIsRefused) {
  const auto share = outside_ / "share";
  const std::map<String, std::string> old = {{"inputs.prn", "old inputs"}};
  struct Case {
    const char* what;
    const char* link;       // below outside_
    mode_t folderMode;      // of the link's folder (0: as made)
    bool othersLink;        // the link given to another user (only root can)
    const char* refusal;    // "" when saved
  };
  const Case cases[] = {
      {"the user's own link", "linked", 0, false, ""},
      {"the user's own link in a sticky shared folder", "sticky/lnk", 03777, false, ""},
      {"another user's link", "linked", 0, true, " is a link of the user "},
      {"the user's own link in a folder a group may write", "office/lnk", 02775, false,
       " is a link in a folder another user may change, so it is not followed"},
  };
  for (const Case& c : cases) {
    if (c.othersLink && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.what);
    const auto link = outside_ / c.link;
    const String inputs = (link / "inputs.prn").string();
    std::filesystem::remove_all(outside_);
    std::filesystem::create_directories(share);
    std::filesystem::create_directories(link.parent_path());
    if (c.folderMode != 0) {
      ASSERT_EQ(::chmod(link.parent_path().c_str(), c.folderMode), 0);
    }
    const String real = (std::filesystem::canonical(share) / "inputs.prn").string();
    std::filesystem::create_directory_symlink(share, link);
    if (c.othersLink) {
      ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherUser), 0);
    }
    WriteOutside("share/inputs.prn", "old inputs");
    WriteBytes("coinfow.dat", SetupNaming(inputs, "Before"));
    ForgetCompanyOnDisk(g.DiskDriveDefault);  // the folder is made anew by each case
    g.CurrentInputsFile = inputs;
    messages_.clear();
    const FileResult saved = WriteLifoInputsFile();
    if (*c.refusal != '\0') {
      EXPECT_FALSE(saved.ok);
      ASSERT_EQ(messages_.size(), 1u);
      const String named = (std::filesystem::canonical(link.parent_path()) / link.filename()).string() + c.refusal;
      EXPECT_NE(messages_[0].find(named), std::string::npos) << messages_[0];
      EXPECT_EQ(test_support::FolderSnapshot(share), old);
      EXPECT_FALSE(std::filesystem::exists(folder_ / kTransactionJournalName));
      // Screen 3 reads nothing through the link its save refuses, and says so.
      messages_.clear();
      EXPECT_FALSE(ReadLifoInputsFile().ok);
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_NE(messages_[0].find("could not be read: "), std::string::npos) << messages_[0];
      EXPECT_NE(messages_[0].find(named), std::string::npos) << messages_[0];
      continue;
    }
    ASSERT_TRUE(saved.ok) << saved.message;
    messages_.clear();
    EXPECT_TRUE(ReadLifoInputsFile().ok);  // what was saved reads back through the user's own link
    EXPECT_EQ(messages_, std::vector<String>());
    const std::string written = ReadFileBytes(real);
    EXPECT_EQ(written.rfind("File named ", 0), 0u) << written;
    EXPECT_EQ(test_support::FolderSnapshot(share).size(), 1u);

    WriteOutside("share/inputs.prn", "old inputs");
    SaveOutsideInputsKilled(inputs, "new inputs", false);
    bool named = false;
    for (const String& line : Lines(kTransactionJournalName)) named = named || line.rfind("file:" + real + "|", 0) == 0;
    EXPECT_TRUE(named) << "the journal does not name " << real;
    messages_.clear();
    EXPECT_TRUE(ReadCompanySetup().ok);
    EXPECT_EQ(messages_, std::vector<String>());
    EXPECT_EQ(test_support::FolderSnapshot(share), old);
    EXPECT_EQ(Files(), (std::map<String, std::string>{{"coinfow.dat", SetupNaming(inputs, "Before")}}));
  }
}

TEST_F(CompanyTransactionTest, AFailedChangePutsAnInputsFileElsewhereBackOnlyWhenItHoldsWhatTheChangeWrote) {
  const String inputs = OutsidePath("inputs.prn");
  struct Case {
    const char* what;
    bool otherUser;  // the file given to another user, else written by another program
  };
  for (const Case& c : {Case{"written by another program meanwhile", false}, Case{"now another user's", true}}) {
    if (c.otherUser && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::remove_all(outside_);
    std::filesystem::create_directories(outside_);
    WriteBytes("coinfow.dat", SetupNaming(inputs, "Before"));
    ForgetCompanyOnDisk(g.DiskDriveDefault);  // the folder is made anew by each case
    WriteOutside("inputs.prn", "old inputs");
    const std::string now = c.otherUser ? "new inputs" : "another program's";
    {
      CompanyTransaction tx;
      tx.Protect({Path("coinfow.dat"), inputs});
      AtomicWriteFile(Path("coinfow.dat"), SetupNaming(inputs, "After"));
      AtomicWriteCompanyFile(inputs, "new inputs");
      if (c.otherUser) {
        ASSERT_EQ(::chown((outside_ / "inputs.prn").c_str(), kOtherUser, kOtherUser), 0);
      } else {
        WriteOutside("inputs.prn", now);
      }
      EXPECT_FALSE(tx.Rollback());
    }
    EXPECT_EQ(ReadFileBytes(inputs), now);
    EXPECT_TRUE(std::filesystem::exists(folder_ / kTransactionJournalName));
    for (int opening = 1; opening <= 2; ++opening) {
      messages_.clear();
      EXPECT_TRUE(ReadCompanySetup().ok);
      EXPECT_EQ(ReadFileBytes(inputs), now);
      ASSERT_EQ(messages_.size(), 1u);
      if (opening == 2) {
        // Told once; the copy the change left beside the file, which no journal names now,
        // is named at every opening until it is put back or removed.
        EXPECT_EQ(messages_[0].find("left as they are"), std::string::npos) << messages_[0];
        EXPECT_NE(messages_[0].find(inputs + ".twbak, the copy of inputs.prn as it was before that change"),
                  std::string::npos)
            << messages_[0];
        continue;
      }
      EXPECT_NE(messages_[0].find(inputs + ". They were left as they are."), std::string::npos) << messages_[0];
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / kTransactionJournalName));
  }
}

// Saving an inputs file of another folder never removes or writes through what another user
// left beside it or at its name: another user's copy at the copy's name (of a change of
// theirs) stays and the file is not written; a link at the file's name to the user's own
// private read-only file elsewhere leaves that file read-only and unchanged. The user's own
// read-only inputs file is made writable and saved, as a file of the company is.
TEST_F(CompanyTransactionTest, NothingBesideAnInputsFileElsewhereIsRemovedOrChangedThroughALink) {
  const auto shared = outside_ / "shared";
  const String inputs = (shared / "v.prn").string();
  const auto secret = outside_ / "private" / "secret.prn";
  struct Case {
    const char* what;
    bool theirCopy;  // another user's v.prn.twbak beside it
    bool link;       // v.prn a link to the user's own private read-only file
    bool saved;
  };
  const Case cases[] = {
      {"the user's own read-only file", false, false, true},
      {"another user's copy beside it", true, false, false},
      {"a link at its name to a private file", false, true, false},
  };
  for (const Case& c : cases) {
    if (c.theirCopy && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(outside_);
    std::filesystem::create_directories(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    WriteOutside("private/secret.prn", "private");
    ASSERT_EQ(::chmod(secret.c_str(), 0444), 0);
    if (c.link) {
      std::filesystem::create_symlink(secret, shared / "v.prn");
    } else {
      WriteOutside("shared/v.prn", "old inputs");
      ASSERT_EQ(::chmod((shared / "v.prn").c_str(), 0444), 0);
    }
    if (c.theirCopy) {
      AsOtherUser([&] { test_support::WriteTextFile(shared / "v.prn.twbak", "their change's copy"); });
    }
    const std::map<String, std::string> before = Outside();
    WriteBytes("coinfow.dat", SetupNaming(inputs, "Before"));
    ForgetCompanyOnDisk(g.DiskDriveDefault);  // the folder is made anew by each case
    g.CurrentInputsFile = inputs;
    messages_.clear();
    EXPECT_EQ(WriteLifoInputsFile().ok, c.saved);
    struct stat st {};
    ASSERT_EQ(::stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    if (c.saved) {
      EXPECT_EQ(ReadFileBytes(inputs).rfind("File named ", 0), 0u);
      ASSERT_EQ(::lstat(inputs.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0644u);
    } else {
      ASSERT_EQ(messages_.size(), 1u);
      if (c.theirCopy) {
        EXPECT_NE(messages_[0].find(inputs + ".twbak belongs to " + TheUser(kOtherUser)), std::string::npos)
            << messages_[0];
      }
      EXPECT_EQ(Outside(), before);
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / kTransactionJournalName));
  }
}

}  // namespace
}  // namespace tw
