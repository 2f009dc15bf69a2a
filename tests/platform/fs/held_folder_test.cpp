// A folder held open is reached without any link on the way, and what is found in it is
// trusted only when it is the running user's own regular file that no other user may write;
// a folder on the way swapped for a link after it was opened steers nothing.
#include "platform/fs/held_folder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/other_user.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(HeldFolderTest, AFolderIsReachedWithoutAnyLinkOnTheWay) {
  testing::TempDir dir;
  dir.Write("real/inner/x.prn", "x");
  fs::create_directory_symlink(dir / "real", dir / "link");
  struct Case {
    std::string folder;
    HeldFolder::Reach reach;
  };
  const Case cases[] = {
      {dir / "real/inner", HeldFolder::Reach::kOpened},
      {dir / "link/inner", HeldFolder::Reach::kRefused},  // a link on the way
      {dir / "link", HeldFolder::Reach::kRefused},        // the folder itself a link
      {dir / "real/inner/x.prn", HeldFolder::Reach::kRefused},  // not a folder
      {dir / "real/../real/inner", HeldFolder::Reach::kRefused},
      {"real/inner", HeldFolder::Reach::kRefused},  // not from the root
      {dir / "real/missing/deeper", HeldFolder::Reach::kMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    HeldFolder held;
    EXPECT_EQ(held.OpenWithoutLinks(c.folder), c.reach);
    EXPECT_EQ(held.IsOpen(), c.reach == HeldFolder::Reach::kOpened);
  }
  // Opened as the program names it, a link of the user's own in a folder of theirs is followed.
  HeldFolder given;
  EXPECT_EQ(given.OpenNamed(dir / "link"), HeldFolder::Reach::kOpened);
  // A refusal names the folder on the way and why: a link is a link, never a permission.
  HeldFolder refused;
  ASSERT_EQ(refused.OpenWithoutLinks(dir / "link/inner"), HeldFolder::Reach::kRefused);
  EXPECT_EQ(refused.Refusal(), dir / "link" + " is a link, so it is not followed");
  EXPECT_FALSE(refused.Denied());
  ASSERT_EQ(refused.OpenWithoutLinks(dir / "real/inner/x.prn"), HeldFolder::Reach::kRefused);
  EXPECT_EQ(refused.Refusal(), dir / "real/inner/x.prn" + " is not a folder");
}

// Opened as the program names it, a folder is the one the case rule names: the very spelling
// where it lies on disk, else the entry of another case; "." and ".." taken from the text and
// "\\" as a separator; any folder on the way as it is spelt on disk.
TEST(HeldFolderTest, AFolderNamedAsTheProgramNamesItIsTheOneTheCaseRuleNames) {
  testing::TempDir dir;
  dir.Write("Co/inner/x.prn", "x");
  dir.Write("both/Data/x.prn", "upper");
  dir.Write("both/data/x.prn", "lower");
  struct Case {
    std::string named;
    std::string reached;  // "" when nothing is opened
  };
  const Case cases[] = {
      {dir / "Co", dir / "Co"},
      {dir / "Co/", dir / "Co"},
      {dir / "CO/INNER", dir / "Co/inner"},
      {dir / "co\\inner", dir / "Co/inner"},
      {dir / "Co/./inner", dir / "Co/inner"},
      {dir / "Co/missing/../inner", dir / "Co/inner"},
      {dir / "both/Data", dir / "both/Data"},
      {dir / "both/data", dir / "both/data"},
      {dir / "both/DATA", dir / "both/Data"},
      {dir / "Co/inner/x.prn", ""},
      {dir / "Co/missing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    HeldFolder held;
    String resolved;
    const HeldFolder::Reach reach = held.OpenNamed(c.named, &resolved);
    EXPECT_EQ(reach == HeldFolder::Reach::kOpened, !c.reached.empty()) << held.Refusal();
    EXPECT_EQ(held.Shown(), c.named);
    if (c.reached.empty()) continue;
    EXPECT_EQ(resolved, fs::canonical(c.reached).string());
    HeldFolder there;
    ASSERT_EQ(there.OpenWithoutLinks(fs::canonical(c.reached).string()), HeldFolder::Reach::kOpened);
    EXPECT_EQ(held.Identity(), there.Identity());
  }
}

// An id no account of this machine has.
uid_t IdWithoutAccount() {
  uid_t id = 4242;
  while (::getpwuid(id) != nullptr) ++id;
  return id;
}

// Resolved once from the root, a link on the way is followed only where nobody else could
// have put it there: the running user's own or root's, in a folder of theirs that no other
// user may write, or that is sticky. The folder is held where it lies, and its path without
// any link is given. Any other link is refused, named: the user's own link in a folder a
// group may write could be another of the user's links renamed over it by a member.
TEST(HeldFolderTest, ALinkIsFollowedOnlyWhereNobodyElseCouldHavePutIt) {
  testing::TempDir dir;
  dir.Write("share/in/x.prn", "x");
  fs::create_directory_symlink(dir / "share", dir / "own");           // absolute
  fs::create_directories(dir / "sub");
  fs::create_directory_symlink("../share/in", dir / "sub/relative");  // relative, going up
  fs::create_directory_symlink(dir / "loop", dir / "loop");
  for (const char* shared : {"office", "sticky"}) {
    fs::create_directories(dir / shared);
    fs::create_directory_symlink(dir / "share", dir / shared + "/lnk");
  }
  ASSERT_EQ(::chmod((dir / "office").c_str(), 02775), 0);
  ASSERT_EQ(::chmod((dir / "sticky").c_str(), 03777), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    fs::create_directory_symlink(dir / "share", dir / "theirs");
    ASSERT_EQ(::lchown((dir / "theirs").c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
    fs::create_directory_symlink(dir / "share", dir / "nameless");
    ASSERT_EQ(::lchown((dir / "nameless").c_str(), IdWithoutAccount(), IdWithoutAccount()), 0);
    fs::create_directories(dir / "colleague");
    fs::create_directory_symlink(dir / "share", dir / "colleague/lnk");
    ASSERT_EQ(::chown((dir / "colleague").c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
  }
  const std::string real = fs::canonical(dir / "share/in").string();
  const std::string top = fs::canonical(dir.path()).string();
  struct Case {
    std::string folder;
    HeldFolder::Reach reach;
    std::string resolvedOrRefusal;
    bool rootOnly = false;  // only root can give a link or a folder away
  };
  const Case cases[] = {
      {dir / "share/in", HeldFolder::Reach::kOpened, real},
      {dir / "own/in", HeldFolder::Reach::kOpened, real},
      {dir / "sub/relative", HeldFolder::Reach::kOpened, real},
      {dir / "sticky/lnk/in", HeldFolder::Reach::kOpened, real},
      {dir / "own/missing", HeldFolder::Reach::kMissing, ""},
      {dir / "loop/in", HeldFolder::Reach::kRefused, top + "/loop is a link that cannot be followed"},
      {dir / "office/lnk/in", HeldFolder::Reach::kRefused,
       top + "/office/lnk is a link in a folder another user may change, so it is not followed"},
      {dir / "theirs/in", HeldFolder::Reach::kRefused,
       top + "/theirs is a link of " + TheUser(testsupport::kOtherUser) + ", so it is not followed", true},
      // A user without an account is named by their id, once.
      {dir / "nameless/in", HeldFolder::Reach::kRefused,
       top + "/nameless is a link of the user with id " + std::to_string(IdWithoutAccount()) + ", so it is not followed",
       true},
      {dir / "colleague/lnk/in", HeldFolder::Reach::kRefused,
       top + "/colleague/lnk is a link in a folder another user may change, so it is not followed", true},
  };
  for (const Case& c : cases) {
    if (c.rootOnly && !root) continue;
    SCOPED_TRACE(c.folder);
    HeldFolder held;
    String resolved = "before";
    EXPECT_EQ(held.OpenFollowingSafeLinks(c.folder, &resolved), c.reach);
    if (c.reach == HeldFolder::Reach::kOpened) {
      EXPECT_EQ(resolved, c.resolvedOrRefusal);
      EXPECT_EQ(held.Identity(), FolderIdentity(real));
      EXPECT_TRUE(held.Look("x.prn").regular);
    } else if (c.reach == HeldFolder::Reach::kRefused) {
      EXPECT_FALSE(held.IsOpen());
      EXPECT_EQ(held.Refusal(), c.resolvedOrRefusal);
    }
  }
}

// A read in a folder held never goes through a link at the file's name, and its refusal says
// so, naming whose link it is when it is not the running user's: a colleague's link to the
// inputs file in a shared folder is told as such, not as a bare access error.
TEST(HeldFolderTest, AReadRefusesALinkAtTheNameAndSaysWhy) {
  testing::TempDir dir;
  dir.Write("in/real.prn", "x");
  fs::create_symlink("real.prn", dir / "in/own.prn");
  const bool root = ::geteuid() == 0;
  if (root) {
    fs::create_symlink("real.prn", dir / "in/theirs.prn");
    ASSERT_EQ(::lchown((dir / "in/theirs.prn").c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
  }
  HeldFolder held;
  ASSERT_EQ(held.OpenWithoutLinks(dir / "in"), HeldFolder::Reach::kOpened);
  EXPECT_EQ(held.Read("real.prn", 100), "x");
  struct Case {
    std::string name;
    std::string owner;  // "" for the running user's own link
    bool rootOnly = false;
  };
  const Case cases[] = {{"own.prn", ""}, {"theirs.prn", " of " + TheUser(testsupport::kOtherUser), true}};
  for (const Case& c : cases) {
    if (c.rootOnly && !root) continue;
    SCOPED_TRACE(c.name);
    try {
      held.Read(c.name, 100, "/shared/in/" + c.name);
      ADD_FAILURE() << "read through a link";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.Number(), kErrPathFileAccess);
      EXPECT_EQ(e.Description(), ErrorText(kErrPathFileAccess) + ": /shared/in/" + c.name + " is a link" + c.owner +
                                     ", and a file kept there is read only as the file itself, never through a "
                                     "link, so it is not read");
    }
  }
}

// "passable/company/x.prn" in `dir`, which another user may pass through but not list, nor
// "passable" (0711, as folders above shared trees often are).
void WritePassableFolders(const testing::TempDir& dir) {
  dir.Write("passable/company/x.prn", "x");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
  ASSERT_EQ(::chmod((dir / "passable").c_str(), 0711), 0);
}

// Another user reaches a folder through folders they may pass through but not list (0711)
// as its owner does; a folder they may not pass (0700) is named as such, not as a link.
TEST(HeldFolderTest, AFolderThatMayOnlyBePassedIsPassed) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  testing::TempDir dir;
  WritePassableFolders(dir);
  dir.Write("closed/company/x.prn", "x");
  ASSERT_EQ(::chmod((dir / "closed").c_str(), 0700), 0);
  testsupport::AsOtherUser([&] {
    HeldFolder held;
    if (held.OpenWithoutLinks(dir / "passable/company") != HeldFolder::Reach::kOpened) throw BasicError(75);
    if (held.FindNoCase("X.PRN") != "x.prn") throw BasicError(53);
    String resolved;
    if (held.OpenFollowingSafeLinks(dir / "passable/company", &resolved) != HeldFolder::Reach::kOpened) {
      throw BasicError(75);
    }
    if (held.OpenWithoutLinks(dir / "closed/company") != HeldFolder::Reach::kRefused || !held.Denied() ||
        held.Refusal() != TheUser(testsupport::kOtherUser) + " may not pass through or open the folder " +
                              dir / "closed" + " (permission denied)") {
      throw BasicError(75, held.Refusal());
    }
  });
}

// Behind a folder the user may pass through but not list (0711) a name is found as it is
// spelt; one spelt in another case cannot be looked for there, and is never said missing:
// every lookup, of a path and in a folder held, names the folder that could not be listed.
TEST(HeldFolderTest, ANameBehindAFolderThatCannotBeListedIsNeverSaidMissing) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  testing::TempDir dir;
  WritePassableFolders(dir);
  dir.Write("own/x.prn", "x");
  ASSERT_EQ(::chown((dir / "own").c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
  const auto unlisted = [](const std::string& folder) { return testsupport::UnlistableByOtherUser(folder); };
  testsupport::AsOtherUser([&] {
    const auto require = [](bool holds, const std::string& what) {
      if (!holds) throw BasicError(75, what);
    };
    const auto raised = [](const std::function<void()>& act) {
      try {
        act();
      } catch (const BasicError& e) {
        return std::to_string(e.Number()) + " " + e.what();
      }
      return std::string("nothing");
    };
    for (const std::string& found : {dir / "passable/company/x.prn", dir / "passable/company/X.PRN"}) {
      require(FileExists(found) && LookupRefusal(found).empty() && ReadFileBytes(found) == "x", found);
    }
    // Another case of a name in the folder that cannot be listed, and a name it may not hold
    // at all: neither is known to be missing.
    for (const std::string& unknown : {dir / "passable/COMPANY/x.prn", dir / "passable/gone/x.prn"}) {
      require(!FileExists(unknown) && LookupRefusal(unknown).find(unlisted(dir / "passable")) == 0, unknown);
      const std::string read = raised([&] { (void)ReadFileBytes(unknown); });
      require(read.rfind("75 ", 0) == 0 && read.find(unknown + ": " + unlisted(dir / "passable")) != std::string::npos,
              read);
      const std::string listed = raised([&] { (void)ListFolder(ParentPath(unknown), EntryKind::kAny); });
      require(listed.find(unlisted(dir / "passable")) != std::string::npos, listed);
    }
    // A folder held that can no longer be listed: the name as spelt is found, another
    // spelling is not said missing.
    HeldFolder held;
    require(held.OpenWithoutLinks(dir / "own") == HeldFolder::Reach::kOpened, "not opened");
    require(::chmod((dir / "own").c_str(), 0311) == 0, "not made unlistable");
    const std::string exact = held.FindNoCase("x.prn");
    const std::string other = raised([&] { (void)held.FindNoCase("X.PRN"); });
    require(::chmod((dir / "own").c_str(), 0755) == 0, "not made listable again");
    require(exact == "x.prn", exact);
    require(other.find(unlisted(dir / "own")) != std::string::npos, other);
  });
}

// True when the system lets nobody link a file they may not read and write.
bool SecondNamesAreSafe() {
  FILE* f = std::fopen("/proc/sys/fs/protected_hardlinks", "r");
  if (f == nullptr) return false;
  const int c = std::fgetc(f);
  std::fclose(f);
  return c == '1';
}

// Trusted: the running user's own regular file that nobody may write who could not replace it
// in the folder anyway. Here the folder is the user's only, so a file the group or anybody may
// write is not trusted; a second name is, where the system lets nobody link a file they may
// not read and write.
// The entries spelt as a name but for letter case, as the folder spells them: the name's
// own among them, a name in CP1252 matched against its UTF-8 entries, and no longer or
// shorter name, whatever it starts with.
TEST(HeldFolderTest, TheSpellingsOfANameAreTheEntriesEqualToItButForCase) {
  testing::TempDir dir;
  for (const char* name : {"inputs.prn", "INPUTS.PRN", "inputs.prn.bak", "inputs.pr", "x\xC3\xA4.prn",
                           "X\xC3\x84.PRN", "x\xC3\xA4.prn.bak"})
    dir.Write(name, "x");
  HeldFolder held;
  ASSERT_EQ(held.OpenNamed(dir.path()), HeldFolder::Reach::kOpened);
  struct Case {
    std::string name;
    std::vector<std::string> spellings;
  };
  const Case cases[] = {
      {"inputs.prn", {"INPUTS.PRN", "inputs.prn"}},
      {"Inputs.Prn", {"INPUTS.PRN", "inputs.prn"}},
      {"x\xE4.prn", {"X\xC4.PRN", "x\xE4.prn"}},
      {"inputs.p", {}},
      {"none.prn", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> spellings = held.SpellingsOf(c.name);
    std::sort(spellings.begin(), spellings.end());
    EXPECT_EQ(spellings, c.spellings);
    // Asked again of the same folder held: the listing starts from its first entry again.
    std::vector<std::string> again = held.SpellingsOf(c.name);
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, c.spellings);
  }
}

// A look at a name's spellings again, after the folder's entries changed, finds them as they
// are now, whoever changed them: this process through the folder's path, another process of
// the same user (a second session, which looks itself), or another user of a shared folder;
// through the folder held since the first look, or one opened anew (the folder removed and
// made again at its place too).
TEST(HeldFolderTest, ALookAtANamesSpellingsAgainFindsEveryChangeOfTheFolderSince) {
  using Spellings = std::vector<std::string>;
  // The part of another program process: the change made, and its own look finding it.
  const auto inAnotherProcess = [](const std::string& folder) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      HeldFolder own;
      if (own.OpenNamed(folder) != HeldFolder::Reach::kOpened || own.SpellingsOf("inputs.prn").size() != 1)
        ::_exit(1);
      std::FILE* file = std::fopen((folder + "/INPUTS.PRN").c_str(), "wb");
      if (file == nullptr) ::_exit(1);
      std::fclose(file);
      ::_exit(own.SpellingsOf("inputs.prn").size() == 2 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's part failed";
  };
  struct Case {
    const char* what;
    std::function<void(const std::string&)> change;
    Spellings held;   // through the folder held since the first look
    Spellings fresh;  // through the folder opened anew
    bool letGo = false;  // the folder held is let go before the change, as between two reads
  };
  const Case cases[] = {
      {"another spelling written", [](const std::string& f) { std::ofstream(f + "/INPUTS.PRN") << "y"; },
       {"INPUTS.PRN", "inputs.prn"}, {"INPUTS.PRN", "inputs.prn"}},
      {"another file renamed to another spelling",
       [](const std::string& f) { fs::rename(f + "/other.prn", f + "/Inputs.prn"); },
       {"Inputs.prn", "inputs.prn"}, {"Inputs.prn", "inputs.prn"}},
      {"a second name of another file",
       [](const std::string& f) { fs::create_hard_link(f + "/other.prn", f + "/INPUTS.prn"); },
       {"INPUTS.prn", "inputs.prn"}, {"INPUTS.prn", "inputs.prn"}},
      {"the file renamed to another spelling",
       [](const std::string& f) { fs::rename(f + "/inputs.prn", f + "/INPUTS.PRN"); },
       {"INPUTS.PRN"}, {"INPUTS.PRN"}},
      {"the file removed", [](const std::string& f) { fs::remove(f + "/inputs.prn"); }, {}, {}},
      {"another spelling written by another program process", inAnotherProcess,
       {"INPUTS.PRN", "inputs.prn"}, {"INPUTS.PRN", "inputs.prn"}},
      {"another spelling written by another user of the shared folder",
       [](const std::string& f) {
         testsupport::AsOtherUser([&f] {
           std::FILE* file = std::fopen((f + "/INPUTS.PRN").c_str(), "wb");
           if (file == nullptr) throw std::runtime_error("not written");
           std::fclose(file);
         });
       },
       {"INPUTS.PRN", "inputs.prn"}, {"INPUTS.PRN", "inputs.prn"}},
      {"another spelling written after more changes of another folder looked at than one read takes",
       [](const std::string& f) {
         const std::string other = f + "/../other";
         fs::create_directory(other);
         HeldFolder watched;
         if (watched.OpenNamed(other) != HeldFolder::Reach::kOpened) throw std::runtime_error("not opened");
         (void)watched.SpellingsOf("inputs.prn");
         for (int i = 0; i < 200; ++i) std::ofstream(other + "/printed-report-of-period-" + std::to_string(i) + ".pdf");
         std::ofstream(f + "/INPUTS.PRN") << "y";
       },
       {"INPUTS.PRN", "inputs.prn"}, {"INPUTS.PRN", "inputs.prn"}},
      {"the folder removed and made again with one other spelling",
       [](const std::string& f) {
         fs::remove_all(f);
         fs::create_directory(f);
         std::ofstream(f + "/Inputs.Prn") << "z";
       },
       {}, {"Inputs.Prn"}},
      {"another spelling written after more notices than the kernel queues, the folder removed and made again "
       "(under its device and inode) and looked at",
       [](const std::string& f) {
         const std::string other = f + "/../other";
         fs::create_directory(other);
         HeldFolder watched;
         if (watched.OpenNamed(other) != HeldFolder::Reach::kOpened) throw std::runtime_error("not opened");
         (void)watched.SpellingsOf("inputs.prn");
         // Entries made and removed in the other folder past the kernel's queue: the notices
         // after it, the end of the company folder's watch among them, are lost.
         long queued = 16384;
         if (std::FILE* max = std::fopen("/proc/sys/fs/inotify/max_queued_events", "r")) {
           if (std::fscanf(max, "%ld", &queued) != 1) queued = 16384;
           std::fclose(max);
         }
         const std::string entry = other + "/printed-report.pdf";
         for (long i = 0; i <= queued / 2 + 8; ++i) {
           const int fd = ::open(entry.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
           if (fd < 0) throw std::runtime_error("not made");
           ::close(fd);
           ::unlink(entry.c_str());
         }
         struct stat before {};
         ::stat(f.c_str(), &before);
         fs::remove_all(f);
         fs::create_directory(f);
         // The file system hands the inode back (ext4 gives a new folder the lowest inode free
         // in its group): as the folder it was to a listing kept by device and inode. Folders
         // given lower inodes freed by others are put aside until it does.
         struct stat after {};
         for (int aside = 0; aside < 2000 && ::stat(f.c_str(), &after) == 0 && after.st_ino != before.st_ino; ++aside) {
           fs::rename(f, f + ".aside-" + std::to_string(aside));
           fs::create_directory(f);
         }
         std::ofstream(f + "/inputs.prn") << "x";
         HeldFolder looked;
         if (looked.OpenNamed(f) != HeldFolder::Reach::kOpened || looked.SpellingsOf("inputs.prn").size() != 1)
           throw std::runtime_error("not looked at");
         std::ofstream(f + "/INPUTS.PRN") << "y";
       },
       {}, {"INPUTS.PRN", "inputs.prn"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what).find("another user") != std::string::npos && ::geteuid() != 0) continue;
    testing::TempDir dir;
    const std::string folder = dir / "company";
    dir.Write("company/inputs.prn", "x");
    dir.Write("company/other.prn", "o");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02777), 0);  // shared by the office
    auto held = std::make_unique<HeldFolder>();
    ASSERT_EQ(held->OpenNamed(folder), HeldFolder::Reach::kOpened);
    for (int look = 0; look < 2; ++look) EXPECT_EQ(held->SpellingsOf("inputs.prn"), Spellings{"inputs.prn"});
    if (c.letGo) held.reset();
    c.change(folder);
    Spellings now;
    if (held) {
      now = held->SpellingsOf("inputs.prn");
      std::sort(now.begin(), now.end());
      EXPECT_EQ(now, c.held);
    }
    HeldFolder fresh;
    ASSERT_EQ(fresh.OpenNamed(folder), HeldFolder::Reach::kOpened);
    now = fresh.SpellingsOf("inputs.prn");
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, c.fresh);
    // And again, both as the first look after the change found them.
    now = fresh.SpellingsOf("inputs.prn");
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, c.fresh);
  }
}

// A folder of an overlay (a container's folders) changes unseen by a watch of the overlay's own
// folder where another program writes its upper folder directly: another spelling written
// there is found at the next look, as `ls` shows it. Its listing is never kept: only the file
// systems whose folders change through this machine's kernel alone keep one.
TEST(HeldFolderTest, AFolderOfAnOverlayIsListedAtEveryLook) {
  struct Type {
    const char* what;
    std::uint32_t type;
    bool kept;
  };
  const Type types[] = {
      {"ext4", 0xEF53u, true},           {"xfs", 0x58465342u, true},   {"btrfs", 0x9123683Eu, true},
      {"tmpfs", 0x01021994u, true},      {"overlay", 0x794C7630u, false}, {"nfs", 0x6969u, false},
      {"smb2", 0xFE534D42u, false},      {"cifs", 0xFF534D42u, false},  {"fuse", 0x65735546u, false},
  };
  for (const Type& t : types) EXPECT_EQ(fs_detail::ListingKeptOnFileSystem(t.type), t.kept) << t.what;

  if (::geteuid() != 0) GTEST_SKIP() << "only root mounts an overlay";
  testing::TempDir dir;
  dir.Write("lower/shipped.txt", "x");
  dir.Write("upper/company/inputs.prn", "x");
  fs::create_directories(dir / "work");
  fs::create_directories(dir / "merged");
  // In a mount namespace of this process's own, so that nothing else sees the mount, and
  // nothing is left mounted when the process ends.
  const std::string options = "lowerdir=" + (dir / "lower") + ",upperdir=" + (dir / "upper") + ",workdir=" +
                              (dir / "work");
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("overlay", (dir / "merged").c_str(), "overlay", 0, options.c_str()) != 0)
    GTEST_SKIP() << "no overlay could be mounted here: " << std::strerror(errno);
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{dir / "merged"};

  const std::string folder = dir / "merged/company";
  HeldFolder held;
  ASSERT_EQ(held.OpenNamed(folder), HeldFolder::Reach::kOpened);
  for (int look = 0; look < 2; ++look) EXPECT_EQ(held.SpellingsOf("inputs.prn"), std::vector<std::string>{"inputs.prn"});
  std::ofstream(dir / "upper/company/INPUTS.PRN") << "y";
  const std::vector<std::string> both = {"INPUTS.PRN", "inputs.prn"};
  std::vector<std::string> shown;
  for (const auto& entry : fs::directory_iterator(folder)) shown.push_back(entry.path().filename().string());
  std::sort(shown.begin(), shown.end());
  ASSERT_EQ(shown, both) << "the overlay does not show its upper folder's entry";
  for (int look = 0; look < 2; ++look) {
    std::vector<std::string> now = held.SpellingsOf("inputs.prn");
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, both);
  }
}

TEST(HeldFolderTest, OnlyTheRunningUsersOwnFileWritableByNoOtherIsTrusted) {
  testing::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  dir.Write("own.prn", "own");
  ::chmod((dir / "own.prn").c_str(), 0644);
  dir.Write("group.prn", "group may write");
  ::chmod((dir / "group.prn").c_str(), 0664);
  dir.Write("others.prn", "others may write");
  ::chmod((dir / "others.prn").c_str(), 0646);
  dir.Write("linked.prn", "two names");
  ::chmod((dir / "linked.prn").c_str(), 0644);
  fs::create_hard_link(dir / "linked.prn", dir / "second.prn");
  fs::create_symlink(dir / "own.prn", dir / "symlink.prn");
  ASSERT_EQ(::mkfifo((dir / "pipe.prn").c_str(), 0600), 0);
  fs::create_directory(dir / "folder.prn");
  const bool root = ::geteuid() == 0;
  if (root) {
    dir.Write("theirs.prn", "another user's");
    ::chmod((dir / "theirs.prn").c_str(), 0644);
    ASSERT_EQ(::chown((dir / "theirs.prn").c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
  }
  HeldFolder held;
  ASSERT_EQ(held.OpenWithoutLinks(dir.path()), HeldFolder::Reach::kOpened);
  struct Case {
    const char* name;
    bool exists;
    bool trusted;
    bool owned;  // the running user's regular file, whoever else may write it
  };
  const Case cases[] = {
      {"own.prn", true, true, true},       {"group.prn", true, false, true},   {"others.prn", true, false, true},
      {"linked.prn", true, SecondNamesAreSafe(), true},
      {"symlink.prn", true, false, false}, {"pipe.prn", true, false, false},
      {"folder.prn", true, false, false},  {"missing.prn", false, false, false}, {"theirs.prn", root, false, false},
  };
  EXPECT_EQ(held.ReadTrusted("own.prn", 100), std::optional<std::string>("own"));
  EXPECT_FALSE(held.ReadTrusted("own.prn", 2).has_value());  // larger than allowed
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeldEntry e = held.Look(c.name);
    EXPECT_EQ(e.exists, c.exists);
    EXPECT_EQ(e.trusted, c.trusted);
    EXPECT_EQ(e.owned, c.owned);
    // Read only when trusted (a pipe is not waited on), removed only when trusted.
    EXPECT_EQ(held.ReadTrusted(c.name, 100).has_value(), c.trusted);
    EXPECT_EQ(held.RemoveTrusted(c.name), !c.exists || c.trusted);
    EXPECT_EQ(fs::exists(fs::symlink_status(dir / c.name)), c.exists && !c.trusted);
    // What is removed and not read may be the running user's own whoever else may write it;
    // a link, anything not a regular file and another user's file stay.
    EXPECT_EQ(held.RemoveOwned(c.name), !c.exists || c.owned);
    EXPECT_EQ(fs::exists(fs::symlink_status(dir / c.name)), c.exists && !c.owned);
  }
}

// A file the group or anybody may write is as trusted as one only its owner may write where
// those same users may replace any entry of its folder anyway (an office folder of their
// group, or one anybody may write), unless the folder is sticky (each user keeps their own
// entries) or belongs to another group.
TEST(HeldFolderTest, WritersWhoCouldReplaceTheFileInItsFolderAnywayChangeNoTrust) {
  testing::TempDir dir;
  struct Case {
    const char* name;
    mode_t folder;
    mode_t file;
    bool sameGroup;
    bool trusted;
  };
  const Case cases[] = {
      {"group file, group folder", 0775, 0664, true, true},
      {"group file, setgid group folder", 02775, 0664, true, true},
      {"group file, folder of another group", 0775, 0664, false, false},
      {"group file, sticky group folder", 01775, 0664, true, false},
      {"group file, folder the group may not write", 0755, 0664, true, false},
      {"anybody's file, group folder", 0775, 0666, true, false},
      {"anybody's file, anybody's folder", 0777, 0666, true, true},
      {"anybody's file, sticky anybody's folder", 01777, 0666, true, false},
      {"own file, sticky folder", 01777, 0644, true, true},
  };
  const bool root = ::geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.sameGroup && !root) continue;  // giving a folder another group needs root
    const fs::path folder = dir / "office";
    fs::remove_all(folder);
    fs::create_directory(folder);
    dir.Write("office/x.prn", "x");
    ASSERT_EQ(::chmod((folder / "x.prn").c_str(), c.file), 0);
    if (!c.sameGroup) {
      ASSERT_EQ(::chown(folder.c_str(), static_cast<uid_t>(-1), testsupport::kOtherUser), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), c.folder), 0);
    HeldFolder held;
    ASSERT_EQ(held.OpenWithoutLinks(folder), HeldFolder::Reach::kOpened);
    EXPECT_EQ(held.Look("x.prn").trusted, c.trusted);
    EXPECT_EQ(held.ReadTrusted("x.prn", 10).has_value(), c.trusted);
  }
}

TEST(HeldFolderTest, WritesGoToTheFolderHeldAndNeverThroughALink) {
  testing::TempDir dir;
  dir.Write("in/x.prn", "old");
  ::chmod((dir / "in/x.prn").c_str(), 0664);
  dir.Write("elsewhere/x.prn", "another folder's");
  fs::create_symlink(dir / "elsewhere/x.prn", dir / "in/.x.prn.tw-0123456789abcdef");
  HeldFolder held;
  ASSERT_EQ(held.OpenWithoutLinks(dir / "in"), HeldFolder::Reach::kOpened);
  // Something at the temporary name is never written through.
  EXPECT_THROW(held.WriteReplacing("x.prn", "new", ".x.prn.tw-0123456789abcdef"), BasicError);
  EXPECT_EQ(dir.Read("elsewhere/x.prn"), "another folder's");
  EXPECT_EQ(dir.Read("in/x.prn"), "old");
  fs::remove(dir / "in/.x.prn.tw-0123456789abcdef");
  // The folder renamed and a link put in its place after it was opened: the write lands in
  // the folder held, and other users lose the right to write the file.
  fs::rename(dir / "in", dir / "in.old");
  fs::create_directory_symlink(dir / "elsewhere", dir / "in");
  held.WriteReplacing("x.prn", "new", ".x.prn.tw-0123456789abcdef");
  EXPECT_EQ(dir.Read("in.old/x.prn"), "new");
  EXPECT_EQ(dir.Read("elsewhere/x.prn"), "another folder's");
  EXPECT_FALSE(fs::exists(dir / "in.old/.x.prn.tw-0123456789abcdef"));
  EXPECT_TRUE(held.Look("x.prn").trusted);
  EXPECT_EQ(fs::status(dir / "in.old/x.prn").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A file is looked for and removed by its name in any letter case in the folder held, never
// in a folder put at its path since nor through a link; a folder goes only while it is
// empty, and a file or a link at its name stays.
TEST(HeldFolderTest, ARemovalReachesOnlyTheFolderHeldAndAFolderGoesOnlyWhileEmpty) {
  testing::TempDir dir;
  dir.Write("in/Older-1.xlp", "an older copy");
  dir.Write("in/full/x.prn", "kept");
  dir.Write("in/file.prn", "kept");
  fs::create_directories(dir / "in/empty");
  dir.Write("elsewhere/Older-1.xlp", "another folder's");
  fs::create_directories(dir / "elsewhere/empty");
  fs::create_directory_symlink(dir / "elsewhere/empty", dir / "in/link");
  HeldFolder held;
  ASSERT_EQ(held.OpenWithoutLinks(dir / "in"), HeldFolder::Reach::kOpened);
  fs::rename(dir / "in", dir / "in.old");
  fs::create_directory_symlink(dir / "elsewhere", dir / "in");

  EXPECT_TRUE(held.RemoveAnyCase("older-1.XLP"));
  EXPECT_FALSE(fs::exists(dir / "in.old/Older-1.xlp"));
  EXPECT_EQ(dir.Read("elsewhere/Older-1.xlp"), "another folder's");
  EXPECT_FALSE(held.RemoveAnyCase("Older-1.xlp"));
  EXPECT_THROW(held.RemoveAnyCase("EMPTY"), BasicError);  // a folder, not a file

  EXPECT_FALSE(held.RemoveEmptyFolder("full"));
  EXPECT_FALSE(held.RemoveEmptyFolder("file.prn"));
  EXPECT_FALSE(held.RemoveEmptyFolder("link"));
  EXPECT_EQ(dir.Read("in.old/full/x.prn"), "kept");
  EXPECT_EQ(dir.Read("in.old/file.prn"), "kept");
  EXPECT_TRUE(fs::is_symlink(dir / "in.old/link"));
  EXPECT_TRUE(fs::is_directory(dir / "elsewhere/empty"));
  EXPECT_TRUE(held.RemoveEmptyFolder("empty"));
  EXPECT_FALSE(fs::exists(dir / "in.old/empty"));
  EXPECT_TRUE(fs::is_directory(dir / "elsewhere/empty"));
  EXPECT_FALSE(held.RemoveEmptyFolder("empty"));
}

// A file written in the folder held keeps its permissions but never a set-user or set-group
// bit, whichever writer writes it.
TEST(HeldFolderTest, NoWriterKeepsASetUserOrSetGroupBit) {
  testing::TempDir dir;
  HeldFolder held;
  ASSERT_EQ(held.OpenWithoutLinks(dir.path()), HeldFolder::Reach::kOpened);
  const std::function<void(const std::string&)> writers[] = {
      [&](const std::string& name) { held.Replace(name, "new"); },
      [&](const std::string& name) { held.WriteReplacing(name, "new", "." + name + ".tw-abcdef"); },
      [&](const std::string& name) { AtomicWriteFile(dir / name, "new"); },
  };
  int n = 0;
  for (const auto& write : writers) {
    const std::string name = "file" + std::to_string(++n);
    SCOPED_TRACE(name);
    dir.Write(name, "old");
    ASSERT_EQ(::chmod((dir / name).c_str(), 06744), 0);
    write(name);
    EXPECT_EQ(dir.Read(name), "new");
    struct stat st {};
    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & (S_ISUID | S_ISGID), 0u);
    EXPECT_EQ(st.st_mode & S_IRWXU, static_cast<mode_t>(S_IRWXU));
  }
}

// While a folder is held, a write by path reaches it when the path names that folder: as it
// was spelt, or by another path to the same folder (a link to it). A folder whose name only
// differs in case is another folder on this disk, and is written as itself.
TEST(HeldFolderTest, AWriteIsRoutedIntoAFolderHeldByWhichFolderItIsNotByItsSpelling) {
  testing::TempDir dir;
  dir.Write("Acme/x.prn", "held");
  dir.Write("acme/x.prn", "another company's");
  dir.Write("elsewhere/x.prn", "another folder's");
  fs::create_directory_symlink(dir / "Acme", dir / "alias");
  HeldFolder held;
  ASSERT_EQ(held.OpenWithoutLinks(dir / "Acme"), HeldFolder::Reach::kOpened);
  {
    const FilesThroughHeldFolder through(dir / "Acme", held);
    AtomicWriteFile(dir / "acme/x.prn", "to acme");
    EXPECT_EQ(dir.Read("acme/x.prn"), "to acme");
    EXPECT_EQ(dir.Read("Acme/x.prn"), "held");
    AtomicWriteFile(dir / "alias/x.prn", "through the alias");
    EXPECT_EQ(dir.Read("Acme/x.prn"), "through the alias");
    // The folder renamed and a link to another put at its name: its spelling still reaches it.
    fs::rename(dir / "Acme", dir / "Acme.old");
    fs::create_directory_symlink(dir / "elsewhere", dir / "Acme");
    AtomicWriteFile(dir / "Acme/x.prn", "by its spelling");
    EXPECT_EQ(dir.Read("Acme.old/x.prn"), "by its spelling");
    EXPECT_EQ(dir.Read("elsewhere/x.prn"), "another folder's");
  }
  AtomicWriteFile(dir / "Acme/x.prn", "no longer held");
  EXPECT_EQ(dir.Read("elsewhere/x.prn"), "no longer held");
}

// Made writable or read-only, only the running user's own regular file at the name changes:
// a link at the name to a file elsewhere changes nothing (the owner's private read-only file
// stays read-only), a link to a file of its own folder changes that file.
TEST(HeldFolderTest, APermissionChangeNeverFollowsALinkOutOfItsFolder) {
  testing::TempDir dir;
  dir.Write("private/secret.prn", "the user's own");
  ASSERT_EQ(::chmod((dir / "private/secret.prn").c_str(), 0444), 0);
  dir.Write("in/real.prn", "real");
  ASSERT_EQ(::chmod((dir / "in/real.prn").c_str(), 0444), 0);
  fs::create_symlink(dir / "private/secret.prn", dir / "in/v.prn");
  fs::create_symlink("real.prn", dir / "in/alias.prn");
  const auto mode = [&](const std::string& rel) {
    struct stat st {};
    return ::stat((dir / rel).c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
  };
  EXPECT_THROW(SetReadOnly(dir / "in/v.prn", false), BasicError);
  EXPECT_EQ(mode("private/secret.prn"), 0444u);
  HeldFolder held;
  ASSERT_EQ(held.OpenWithoutLinks(dir / "in"), HeldFolder::Reach::kOpened);
  EXPECT_THROW(held.SetWritable("v.prn", true), BasicError);
  EXPECT_EQ(mode("private/secret.prn"), 0444u);
  SetReadOnly(dir / "in/alias.prn", false);
  EXPECT_EQ(mode("in/real.prn"), 0644u);
  {
    const FilesThroughHeldFolder through(dir / "in", held);
    SetReadOnly(dir / "in/real.prn", true);
    EXPECT_EQ(mode("in/real.prn"), 0444u);
  }
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown((dir / "in/real.prn").c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
    try {
      SetReadOnly(dir / "in/real.prn", false);
      ADD_FAILURE() << "another user's file was changed";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.Number(), 70);
    }
    EXPECT_EQ(mode("in/real.prn"), 0444u);
  }
}

}  // namespace
}  // namespace tw
