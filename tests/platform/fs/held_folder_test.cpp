// A folder held open is reached without any link on the way, and what is found in it is
// trusted only when it is the running user's own regular file that no other user may write;
// a folder on the way swapped for a link after it was opened steers nothing.
#include "platform/fs/held_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/basic/error.h"
#include "tests/platform/fs/temp_dir.h"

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
  // Opened as given, a link the user names is followed.
  HeldFolder given;
  EXPECT_EQ(given.OpenAsGiven(dir / "link"), HeldFolder::Reach::kOpened);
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
    ASSERT_EQ(::chown((dir / "theirs.prn").c_str(), 65534, 65534), 0);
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
      ASSERT_EQ(::chown(folder.c_str(), static_cast<uid_t>(-1), 65534), 0);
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

}  // namespace
}  // namespace tw
