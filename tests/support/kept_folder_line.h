// The setup file's line that keeps the folder of an outside current inputs file, as the tests
// expect it for a folder on disk: worked out here from the folder's own stat, not by the
// program's writer.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace tw::test_support {

// The folder's inode, as the text of a number.
inline std::string InodeOfFolder(const std::filesystem::path& folder) {
  struct stat st {};
  EXPECT_EQ(::stat(folder.c_str(), &st), 0) << folder;
  return std::to_string(static_cast<unsigned long long>(st.st_ino));
}

// When the folder was made, "<seconds>.<nanoseconds, 9 digits>"; "" where the file system
// keeps no such time.
inline std::string MadeOfFolder(const std::filesystem::path& folder) {
  struct statx stx {};
  if (::statx(AT_FDCWD, folder.c_str(), 0, STATX_BTIME, &stx) != 0 || (stx.stx_mask & STATX_BTIME) == 0) return "";
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%09u", static_cast<long long>(stx.stx_btime.tv_sec), stx.stx_btime.tv_nsec);
  return text;
}

// "LAST CURRENT DATA FILE FOLDER[ MADE <time>]:     inode <inode>" and its line end.
inline std::string KeptFolderLine(const std::filesystem::path& folder) {
  const std::string made = MadeOfFolder(folder);
  return "LAST CURRENT DATA FILE FOLDER" + (made.empty() ? std::string() : " MADE " + made) +
         ":     inode " + InodeOfFolder(folder) + "\r\n";
}

}  // namespace tw::test_support
