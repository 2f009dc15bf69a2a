#include "core/files/company_transaction.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/files/company_setup.h"
#include "files_test_support.h"
#include "platform/basic/error.h"
#include "platform/fs/folder_lock.h"

namespace tw {
namespace {

using testing_files::CompanyFolderTest;

class CompanyTransactionTest : public CompanyFolderTest {
 protected:
  void SetUp() override {
    CompanyFolderTest::SetUp();
    outside_ = test_support::FreshTempFolder("tw_outside_", {"work"});
  }
  void TearDown() override {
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
// finished; stray copies and temporaries of ours go, other files stay. An inputs file kept
// outside the folder is recovered when the setup names it, after the change (a save under
// a new name) or before it (the setup's copy).
TEST_F(CompanyTransactionTest, RecoveryUndoesOrFinishesAndRemovesStrays) {
  const String inputs = OutsidePath("inputs.prn");
  const std::string naming = SetupNaming(inputs, "Naming");
  const std::string other = SetupNaming("act12_10.prn", "Other");
  struct Case {
    const char* name;
    const char* committed;
    std::string setupNow;
    std::string setupCopy;
    std::string setupAfter;
    bool createdStays;
  };
  const Case cases[] = {{"not committed", "0", naming, other, other, false},
                        {"committed", "1", naming, other, naming, true},
                        {"not committed, named before the change", "0", other, naming, naming, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    WriteBytes("coinfow.dat", c.setupNow);
    WriteBytes("coinfow.dat.twbak", c.setupCopy);
    WriteBytes("bhist1.dat", "created");
    WriteBytes("act12_10.prn", "not ours");
    WriteBytes(".bhist.dat.tw-AbC123", "half a temporary file");
    WriteBytes("layerhistory.dat.twbak2", "an old copy");
    // An inputs file kept outside the folder: its copy and the temporary files of its
    // replace and of its copy lie beside it; other files there are not the change's.
    std::filesystem::remove_all(outside_);
    std::filesystem::create_directories(outside_);
    WriteOutside("inputs.prn", "new inputs");
    WriteOutside("inputs.prn.twbak", "old inputs");
    WriteOutside(".inputs.prn.tw-Xy12Zq", "half a new inputs file");
    WriteOutside(".inputs.prn.twbak.tw-AAbb33", "half a copy");
    WriteOutside("other.prn", "not ours");
    WriteOutside(".other.prn.tw-Qq77Rr", "another program's");
    WriteBytes(kTransactionJournalName, std::string("Tarnwick company transaction\r\ncommitted:") + c.committed +
                                            "\r\nfile:coinfow.dat|coinfow.dat.twbak\r\nfile:bhist1.dat|\r\nfile:" +
                                            inputs + "|" + inputs + ".twbak\r\n");
    const FileResult r = RecoverCompanyFolder(g.DiskDriveDefault);
    EXPECT_TRUE(r.ok) << r.message;
    std::map<String, std::string> expected = {{"coinfow.dat", c.setupAfter}, {"act12_10.prn", "not ours"}};
    if (c.createdStays) expected["bhist1.dat"] = "created";
    EXPECT_EQ(Files(), expected);
    const std::map<String, std::string> outside = {{"inputs.prn", c.createdStays ? "new inputs" : "old inputs"},
                                                   {"other.prn", "not ours"},
                                                   {".other.prn.tw-Qq77Rr", "another program's"}};
    EXPECT_EQ(Outside(), outside);
  }
}

// A journal is a file of the company folder and may have been made by anybody: one that
// names a file outside the folder (other than the inputs file the setup names, with its
// own copy beside it), a copy that is not its file's own, a path relative to the working
// folder, or that is too large, is refused whole with a message naming the journal and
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
      {"an outside file with its own copy that the setup does not name", "0",
       "file:" + victim + "|" + victim + ".twbak",
       "line 4 names a file outside the company folder that is not the inputs file its setup names (" + victim + ")"},
      {"the same in a committed journal", "1", "file:" + victim + "|" + victim + ".twbak",
       "line 4 names a file outside the company folder that is not the inputs file its setup names"},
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
      const std::vector<String> journal = Lines(kTransactionJournalName);
      EXPECT_EQ(journal, (std::vector<String>{"Tarnwick company transaction", "committed:0",
                                              "file:" + OutsidePath("inputs.prn") + "|" +
                                                  OutsidePath("inputs.prn") + ".twbak",
                                              "file:coinfow.dat|coinfow.dat.twbak"}));
      EXPECT_EQ(ReadFileBytes(OutsidePath("inputs.prn.twbak")), "old inputs");
      AtomicWriteFile(OutsidePath("inputs.prn"), "new inputs");
      AtomicWriteFile(OutsidePath("made.prn"), "made");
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
  SetFlushToDisk(false);  // the stops are failures of a step, not power cuts
  const Case cases[] = {
      {"the rollback",
       [&](const std::function<void()>& arm) {
         WriteBytes("coinfow.dat", before);
         CompanyTransaction tx;
         tx.Protect(Path("coinfow.dat"));
         AtomicWriteFile(Path("coinfow.dat"), after);
         tx.Protect(inputs);
         AtomicWriteFile(inputs, "new inputs");
         arm();
       }},
      {"the recovery of a killed change",
       [&](const std::function<void()>& arm) {
         WriteBytes("coinfow.dat", after);
         WriteBytes("coinfow.dat.twbak", before);
         WriteOutside("inputs.prn", "new inputs");
         WriteOutside("inputs.prn.twbak", "old inputs");
         WriteBytes(kTransactionJournalName, "Tarnwick company transaction\r\ncommitted:0\r\n"
                                             "file:coinfow.dat|coinfow.dat.twbak\r\nfile:" +
                                                 inputs + "|" + inputs + ".twbak\r\n");
         arm();
         (void)RecoverCompanyFolder(g.DiskDriveDefault);
       }},
  };
  for (const Case& c : cases) {
    for (int stopAt = 1;; ++stopAt) {
      SCOPED_TRACE(std::string(c.name) + ", stopped at file change " + std::to_string(stopAt));
      std::filesystem::remove_all(folder_);
      std::filesystem::create_directories(folder_);
      std::filesystem::remove_all(outside_);
      std::filesystem::create_directories(outside_);
      WriteOutside("inputs.prn", "old inputs");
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

}  // namespace
}  // namespace tw
