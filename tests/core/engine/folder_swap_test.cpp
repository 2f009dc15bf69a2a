// Another local user who may rename entries of a folder on the way to a company's files
// swaps a folder for a link to a folder of the company's user (another company, another
// inputs folder), at each moment a save or a close makes a change there (timed by
// inotify): the change writes only in the folders it held from its start, nothing in the
// other folder changes, and the user is told it was saved only when it was, in full.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/lifo_inputs.h"
#include "core/files/synthetic_company.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/fs/fs.h"
#include "platform/fs/held_folder.h"
#include "tests/support/other_user.h"
#include "tests/support/company_folder_test.h"
#include "tests/support/first_button_dialogs.h"

namespace tw {
namespace {

namespace stdfs = std::filesystem;
using Files = std::map<String, std::string>;

using testsupport::AsOtherUser;
using testsupport::kOtherUser;

// Every file of a folder and of its folders, "<sub>/<name>" for those below; a workbook or
// history file by its size and hash, so that a difference names the file in a few words.
Files Tree(const stdfs::path& folder) {
  Files files;
  for (const auto& entry : stdfs::recursive_directory_iterator(folder)) {
    const String name = stdfs::relative(entry.path(), folder).string();
    if (entry.is_symlink()) {
      files[name] = "link to " + stdfs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      const std::string bytes = ReadFileBytes(entry.path().string());
      files[name] = bytes.size() <= 600 ? bytes
                                        : std::to_string(bytes.size()) + " bytes, hash " +
                                              std::to_string(std::hash<std::string>{}(bytes));
    }
  }
  return files;
}

class FolderSwapTest : public test_support::CompanyFolderTest {
 protected:
  FolderSwapTest() : CompanyFolderTest("tw_swap_") {}

  void SetUp() override {
    CompanyFolderTest::SetUp();
    previous_ = SetDialogService(&answers_);
    SetFlushToDisk(false);  // nothing here needs a power cut survived
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  }
  void TearDown() override {
    SetFileChangeHook(nullptr);
    SetFlushToDisk(true);
    SetDialogService(previous_);
    CompanyFolderTest::TearDown();
  }

  // A small company of one pool and one closed period, made once in `folder`.
  static void MakeCompany(const stdfs::path& folder, const char* name) {
    stdfs::create_directories(folder);
    SyntheticCompanyShape shape;
    shape.folder = folder.string() + "/";
    shape.name = name;
    shape.pools = 1;
    ASSERT_TRUE(CreateSyntheticCompany(shape).ok);
    ForgetCompanyOnDisk(shape.folder);
  }
  static void CopyCompany(const stdfs::path& from, const stdfs::path& to) {
    stdfs::create_directories(to);
    for (const auto& entry : stdfs::directory_iterator(from)) stdfs::copy_file(entry.path(), to / entry.path().filename());
  }
  static void Load(const stdfs::path& company) {
    ResetSharedState();
    g.DiskDriveDefault = company.string() + "/";
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
    g.QuietMode = 1;
  }

  // What one run with the swap made at the moment `at` saw and left.
  struct Run {
    bool swapped = false;
    bool told = false;  // the user was told the change was made
    int moments = 0;    // the files inotify saw made in the watched folder
  };
  // Sets the folders up (`setUp`), makes the change (`change`, true when it tells the user it
  // was made) and, at the first file change after inotify has seen the `at`-th file made in
  // `watched` (0: never), has the other user run `swap`. Every write makes its temporary
  // file first and puts it in place at a file change: the swap falls between the two.
  static Run SwapAt(int at, const stdfs::path& watched, const std::function<void()>& setUp,
                    const std::function<bool()>& change, const std::function<void()>& swap) {
    setUp();
    Run run;
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(::inotify_add_watch(watch, watched.c_str(), IN_CREATE), 0);
    const auto drain = [&] {
      alignas(struct inotify_event) char buffer[8192];
      for (;;) {
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        if (got <= 0) return;
        for (ssize_t i = 0; i < got;) {
          const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + i);
          if (event->mask & IN_CREATE) ++run.moments;
          i += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
        }
      }
    };
    SetFileChangeHook([&](const char*, const String&) {
      drain();
      if (at > 0 && !run.swapped && run.moments >= at) {
        run.swapped = true;
        AsOtherUser(swap);
      }
    });
    run.told = change();
    SetFileChangeHook(nullptr);
    drain();
    ::close(watch);
    return run;
  }

  test_support::FirstButtonDialogs answers_;
  DialogService* previous_ = nullptr;
};

// Screen 3's Save File and Save As of an inputs file the company keeps in a folder of its
// own user inside a folder another user owns, below the company folder or elsewhere: that
// user swaps the inputs folder for a link to another folder of the company's user at each
// file the save writes there. The other folder is never written; the save either is told
// and done in the folder it began in, or is not told and leaves that folder as it was.
TEST_F(FolderSwapTest, AnInputsFolderSwappedDuringASaveChangesNothingElsewhere) {
  const stdfs::path company = folder_ / "company";
  const stdfs::path elsewhere = folder_ / "elsewhere";  // another folder of the company's user
  const std::string before = "1  1,745,200  1.022\r\n";
  const Files elsewhereFiles = {{"x.prn", "the user's other file"}};
  const stdfs::path made = folder_ / "made";
  MakeCompany(made, "ACME SUPPLY");
  struct Case {
    const char* what;
    bool saveAs;
    bool belowCompany;
  };
  for (const Case& c : {Case{"Save File, below the company folder", false, true},
                        Case{"Save As, below the company folder", true, true},
                        Case{"Save File, elsewhere", false, false}, Case{"Save As, elsewhere", true, false}}) {
    SCOPED_TRACE(c.what);
    const stdfs::path theirs = c.belowCompany ? company / "theirs" : folder_ / "shared";
    const stdfs::path in = theirs / "in";
    const String stored = c.belowCompany ? String("theirs\\in\\x.prn") : (in / "x.prn").string();
    const auto setUp = [&] {
      for (const stdfs::path& f : {company, elsewhere, folder_ / "shared"}) stdfs::remove_all(f);
      CopyCompany(made, company);
      stdfs::create_directories(in);
      ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
      test_support::WriteTextFile(in / "x.prn", before);
      test_support::WriteTextFile(elsewhere / "x.prn", elsewhereFiles.at("x.prn"));
      Load(company);
      g.CurrentInputsFile = stored;
    };
    const auto save = [&] {
      return c.saveAs ? SaveLifoInputsFileAndSetup(stored).ok : WriteLifoInputsFile().ok;
    };
    const auto swap = [&] {
      stdfs::rename(in, theirs / "in.old");
      stdfs::create_directory_symlink(elsewhere, in);
    };
    // The save as it goes without a swap: what it writes, and how many changes it makes.
    const Run plain = SwapAt(0, in, setUp, save, swap);
    ASSERT_TRUE(plain.told);
    const std::string after = ReadFileBytes((in / "x.prn").string());
    const std::string setupBefore = ReadFileBytes((made / "coinfow.dat").string());
    const std::string setupAfter = ReadFileBytes((company / "coinfow.dat").string());
    ASSERT_NE(after, before);
    ASSERT_GT(plain.moments, 0);
    int notSaved = 0;
    for (int at = 1; at <= plain.moments; ++at) {
      SCOPED_TRACE("swapped at write " + std::to_string(at) + " of " + std::to_string(plain.moments));
      const Run run = SwapAt(at, in, setUp, save, swap);
      ASSERT_TRUE(run.swapped);
      EXPECT_EQ(Tree(elsewhere), elsewhereFiles);
      // The inputs folder the save began in holds the file as told, and nothing else of ours.
      EXPECT_EQ(Tree(theirs / "in.old"), (Files{{"x.prn", run.told ? after : before}}));
      if (c.saveAs) {
        EXPECT_EQ(ReadFileBytes((company / "coinfow.dat").string()), run.told ? setupAfter : setupBefore);
      }
      EXPECT_FALSE(stdfs::exists(company / kTransactionJournalName));
      notSaved += run.told ? 0 : 1;
    }
    // A swap before the save's last step is seen and the save is undone.
    EXPECT_GT(notSaved, 0);
  }
}

// The user's inputs folder and a private folder of theirs lie in an office's shared folder
// (group-writable, not sticky), or each holds a link of the user's own to such a folder. After
// Screen 3 has read the inputs file, a member of the office's group renames the inputs folder
// aside and the private folder to its name. Save File and Save As then write nothing into the
// private folder and nothing anywhere: each is refused, naming the folder. Without the move
// both save into the inputs folder. So too when the inputs file was not there at the read (a
// new name typed at the load, or the file removed by a member before it): the folder the read
// did not find it in is the only one the save writes in, and the private folder's file of that
// name keeps its bytes.
TEST_F(FolderSwapTest, AnInputsFolderRenamedAwayAfterTheReadTakesNoSaveIntoTheFolderRenamedToItsName) {
  const stdfs::path company = folder_ / "company";
  const stdfs::path shared = folder_ / "sh";
  const stdfs::path made = folder_ / "made";
  MakeCompany(made, "ACME SUPPLY");
  const std::string before = "1  1,745,200  1.022\r\n";
  const Files privateNotes = {{"private.txt", "the user's private notes"}};
  const Files privateWithInputs = {{"private.txt", "the user's private notes"}, {"v.prn", "the user's own v.prn"}};
  struct Case {
    const char* what;
    bool links;   // d1 and d2 each hold the user's link "in" to a folder of theirs elsewhere
    bool saveAs;
    bool moved;
    bool there = true;  // the inputs file was there at the read
  };
  const Case cases[] = {
      {"Save File, plain folders", false, false, true},   {"Save As, plain folders", false, true, true},
      {"Save File, the user's links", true, false, true}, {"Save As, the user's links", true, true, true},
      {"Save File, nothing moved", false, false, false},  {"Save As, links, nothing moved", true, true, false},
      {"Save File, not there at the read", false, false, true, false},
      {"Save As, not there at the read", false, true, true, false},
      {"Save File, the user's links, not there at the read", true, false, true, false},
      {"Save As, not there at the read, nothing moved", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Files& privateFiles = c.there ? privateNotes : privateWithInputs;
    for (const stdfs::path& f : {company, shared, folder_ / "inputs", folder_ / "private"}) stdfs::remove_all(f);
    CopyCompany(made, company);
    // Where the inputs file and the private files lie, before the move and after it.
    const stdfs::path inputs = c.links ? folder_ / "inputs" : shared / "d1";
    const stdfs::path privateFolder = c.links ? folder_ / "private" : shared / "d2";
    const stdfs::path privateAfter = c.links || !c.moved ? privateFolder : shared / "d1";
    const stdfs::path inputsAfter = c.links || !c.moved ? inputs : shared / "d1.aside";
    stdfs::create_directories(shared / "d1");
    stdfs::create_directories(shared / "d2");
    stdfs::create_directories(inputs);
    stdfs::create_directories(privateFolder);
    ASSERT_EQ(::chown(shared.c_str(), 0, kOtherUser), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
    ASSERT_EQ(::chmod((shared / "d2").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(privateFolder.c_str(), 0700), 0);
    if (c.links) {
      stdfs::create_directory_symlink(inputs, shared / "d1" / "in");
      stdfs::create_directory_symlink(privateFolder, shared / "d2" / "in");
    }
    if (c.there) test_support::WriteTextFile(inputs / "v.prn", before);
    for (const auto& [name, bytes] : privateFiles) test_support::WriteTextFile(privateFolder / name, bytes);
    const stdfs::path named = c.links ? shared / "d1" / "in" : shared / "d1";
    const String stored = (named / "v.prn").string();
    Load(company);
    g.CurrentInputsFile = stored;
    const FileResult read = ReadLifoInputsFile();
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.missing, !c.there);
    const std::string setupBefore = ReadFileBytes((company / "coinfow.dat").string());
    if (c.moved) {
      AsOtherUser([&] {
        stdfs::rename(shared / "d1", shared / "d1.aside");
        stdfs::rename(shared / "d2", shared / "d1");
      });
    }
    fileMessages_.clear();
    const bool saved = c.saveAs ? SaveLifoInputsFileAndSetup(stored).ok : WriteLifoInputsFile().ok;
    EXPECT_EQ(Tree(privateAfter), privateFiles);
    EXPECT_FALSE(stdfs::exists(company / kTransactionJournalName));
    if (!c.moved) {
      EXPECT_TRUE(saved);
      EXPECT_EQ(ReadFileBytes((inputs / "v.prn").string()).rfind("File named ", 0), 0u);
      continue;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(Tree(inputsAfter), (c.there ? Files{{"v.prn", before}} : Files{}));
    EXPECT_EQ(ReadFileBytes((company / "coinfow.dat").string()), setupBefore);
    ASSERT_EQ(fileMessages_.size(), 1u);
    EXPECT_NE(fileMessages_[0].find("the folder " + named.string() + " is not the folder the file was read from"),
              String::npos)
        << fileMessages_[0];
  }
}

// A company folder the office's group may write (not sticky): a member puts a link of theirs
// at the name of the inputs file, to another file of the same folder (the setup, the history).
// Screen 3's read and Save File follow no such link: the read is refused naming the link, the
// save writes nothing, and the file it leads to keeps its bytes.
TEST_F(FolderSwapTest, AColleaguesLinkAtTheInputsFilesNameIsNeitherReadNorWrittenThrough) {
  const stdfs::path company = folder_ / "company";
  const stdfs::path made = folder_ / "made";
  MakeCompany(made, "ACME SUPPLY");
  for (const char* target : {"coinfow.dat", "v.prn.kept"}) {
    SCOPED_TRACE(target);
    stdfs::remove_all(company);
    CopyCompany(made, company);
    test_support::WriteTextFile(company / "v.prn.kept", "1  1,745,200  1.022\r\n");
    ASSERT_EQ(::chown(company.c_str(), 0, kOtherUser), 0);
    ASSERT_EQ(::chmod(company.c_str(), 0775), 0);
    AsOtherUser([&] { stdfs::create_symlink(target, company / "v.prn"); });
    const std::string led = ReadFileBytes((company / target).string());
    Load(company);
    g.CurrentInputsFile = "v.prn";
    fileMessages_.clear();
    EXPECT_FALSE(ReadLifoInputsFile().ok);
    EXPECT_FALSE(WriteLifoInputsFile().ok);
    ASSERT_EQ(fileMessages_.size(), 2u);
    for (const String& message : fileMessages_) {
      EXPECT_NE(message.find((company / "v.prn").string() + " is a link of " + TheUser(kOtherUser)), String::npos)
          << message;
    }
    EXPECT_EQ(ReadFileBytes((company / target).string()), led);
    EXPECT_TRUE(stdfs::is_symlink(company / "v.prn"));
    EXPECT_FALSE(stdfs::exists(company / kTransactionJournalName));
  }
}

// An inputs file kept in an office folder outside the company folder (the group may write
// it, sticky) whose name is a link to a file beside it: the user's own link or a colleague's.
// The read, Save File and Save As take one rule: none goes through the link, each is refused
// naming the link (and whose it is) and why, the file it leads to keeps its bytes, the link
// stays, and no journal, copy or setup change is left.
TEST_F(FolderSwapTest, ALinkAtTheNameOfAnInputsFileElsewhereIsNeitherReadNorSavedThrough) {
  const stdfs::path company = folder_ / "company";
  const stdfs::path office = folder_ / "office";
  const stdfs::path made = folder_ / "made";
  MakeCompany(made, "ACME SUPPLY");
  const std::string real = "1  1,745,200  1.022\r\n";
  const String link = (office / "v.prn").string();
  enum class Road { kRead, kSaveFile, kSaveAs };
  struct Case {
    const char* what;
    bool colleagues;
    Road road;
  };
  const Case cases[] = {
      {"own link, read", false, Road::kRead},          {"own link, Save File", false, Road::kSaveFile},
      {"own link, Save As", false, Road::kSaveAs},     {"colleague's link, read", true, Road::kRead},
      {"colleague's link, Save File", true, Road::kSaveFile}, {"colleague's link, Save As", true, Road::kSaveAs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const stdfs::path& f : {company, office}) stdfs::remove_all(f);
    CopyCompany(made, company);
    stdfs::create_directories(office);
    ASSERT_EQ(::chown(office.c_str(), 0, kOtherUser), 0);
    ASSERT_EQ(::chmod(office.c_str(), 01775), 0);
    test_support::WriteTextFile(office / "v.real.prn", real);
    if (c.colleagues) {
      AsOtherUser([&] { stdfs::create_symlink("v.real.prn", office / "v.prn"); });
    } else {
      stdfs::create_symlink("v.real.prn", office / "v.prn");
    }
    Load(company);
    const std::string setupBefore = ReadFileBytes((company / "coinfow.dat").string());
    g.CurrentInputsFile = link;
    fileMessages_.clear();
    const FileResult result = c.road == Road::kRead       ? ReadLifoInputsFile()
                              : c.road == Road::kSaveFile ? WriteLifoInputsFile()
                                                          : SaveLifoInputsFileAndSetup(link);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(fileMessages_.size(), 1u);
    const String whose = c.colleagues ? " of " + TheUser(kOtherUser) : String();
    // Said as what was refused: the read, or the write.
    const String refused = c.road == Road::kRead
                               ? ", and a file kept there is read only as the file itself, never through a link, so "
                                 "it is not read"
                               : ", and a file kept there is written only as the file itself, never through a link, "
                                 "so nothing is written to it";
    EXPECT_NE(fileMessages_[0].find(link + " is a link" + whose + refused), String::npos) << fileMessages_[0];
    EXPECT_TRUE(stdfs::is_symlink(office / "v.prn"));
    EXPECT_EQ(stdfs::read_symlink(office / "v.prn"), "v.real.prn");
    EXPECT_EQ(ReadFileBytes((office / "v.real.prn").string()), real);
    EXPECT_EQ(std::distance(stdfs::directory_iterator(office), stdfs::directory_iterator()), 2);
    EXPECT_EQ(ReadFileBytes((company / "coinfow.dat").string()), setupBefore);
    EXPECT_FALSE(stdfs::exists(company / kTransactionJournalName));
  }
}

// A close of a company kept in a folder another user may rename entries of (an office's
// shared folder): that user swaps the company folder for a link to another company of the
// same user at each file the close writes in it. The other company is never changed; the
// close is either told and complete in the company it began in, or not told and undone.
TEST_F(FolderSwapTest, ACompanyFolderSwappedDuringACloseChangesNoOtherCompany) {
  const stdfs::path office = folder_ / "office";
  const stdfs::path company = office / "Harbor";
  const stdfs::path other = folder_ / "Lakeside";  // another company of the same user
  const stdfs::path made = folder_ / "made";
  const stdfs::path madeOther = folder_ / "madeOther";
  MakeCompany(made, "HARBOR HARDWARE");
  MakeCompany(madeOther, "LAKESIDE STORES");
  const auto setUp = [&] {
    for (const stdfs::path& f : {office, other}) stdfs::remove_all(f);
    CopyCompany(made, company);
    CopyCompany(madeOther, other);
    ASSERT_EQ(::chown(office.c_str(), kOtherUser, kOtherUser), 0);
    Load(company);
  };
  const auto close = [] {
    ClosePeriod();
    return g.ErrorFlag == 0;
  };
  const auto swap = [&] {
    stdfs::rename(company, office / "Harbor.old");
    stdfs::create_directory_symlink(other, company);
  };
  setUp();
  const Files before = Tree(company);
  const Files otherFiles = Tree(other);
  const Run plain = SwapAt(0, company, setUp, close, swap);
  ASSERT_TRUE(plain.told);
  const Files after = Tree(company);
  ASSERT_NE(after, before);
  int notClosed = 0;
  for (int at = 1; at <= plain.moments; ++at) {
    SCOPED_TRACE("swapped at write " + std::to_string(at) + " of " + std::to_string(plain.moments));
    const Run run = SwapAt(at, company, setUp, close, swap);
    ASSERT_TRUE(run.swapped);
    EXPECT_EQ(Tree(other), otherFiles);
    EXPECT_EQ(Tree(office / "Harbor.old"), run.told ? after : before);
    notClosed += run.told ? 0 : 1;
  }
  EXPECT_GT(notClosed, 0);
}

}  // namespace
}  // namespace tw
