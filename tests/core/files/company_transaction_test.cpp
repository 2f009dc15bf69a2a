#include "core/files/company_transaction.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "core/files/company_setup.h"
#include "files_test_support.h"
#include "platform/fs/folder_lock.h"

namespace tw {
namespace {

using testing_files::CompanyFolderTest;

class CompanyTransactionTest : public CompanyFolderTest {
 protected:
  std::map<String, std::string> Files() const { return test_support::FolderSnapshot(folder_); }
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
// finished; stray copies and temporaries of ours go, other files stay.
TEST_F(CompanyTransactionTest, RecoveryUndoesOrFinishesAndRemovesStrays) {
  struct Case {
    const char* name;
    const char* committed;
    const char* setupAfter;
    bool createdStays;
  };
  const Case cases[] = {{"not committed", "0", "old setup", false}, {"committed", "1", "new setup", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    WriteBytes("coinfow.dat", "new setup");
    WriteBytes("coinfow.dat.twbak", "old setup");
    WriteBytes("bhist1.dat", "created");
    WriteBytes("act12_10.prn", "not ours");
    WriteBytes(".bhist.dat.tw-AbC123", "half a temporary file");
    WriteBytes("layerhistory.dat.twbak2", "an old copy");
    WriteBytes(kTransactionJournalName, std::string("Tarnwick company transaction\r\ncommitted:") + c.committed +
                                            "\r\nfile:coinfow.dat|coinfow.dat.twbak\r\nfile:bhist1.dat|\r\n");
    const FileResult r = RecoverCompanyFolder(g.DiskDriveDefault);
    EXPECT_TRUE(r.ok) << r.message;
    std::map<String, std::string> expected = {{"coinfow.dat", c.setupAfter}, {"act12_10.prn", "not ours"}};
    if (c.createdStays) expected["bhist1.dat"] = "created";
    EXPECT_EQ(Files(), expected);
  }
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
