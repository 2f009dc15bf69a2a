// Folders and files for tests, without Qt: a fresh folder of the test's own under the
// system's temporary folder, the current directory moved into it and back, text files
// written byte for byte, a folder's files kept and put back, and the company files'
// messages captured instead of shown.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/files/file_result.h"
#include "platform/basic/types.h"
#include "platform/fs/fs.h"

namespace tw::test_support {

// An empty folder "<temp>/<prefix><pid>_<n>" (n counts the calls of the process), created
// with the given sub-folders.
inline std::filesystem::path FreshTempFolder(const std::string& prefix,
                                             std::initializer_list<std::filesystem::path> subfolders = {}) {
  static int counter = 0;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       (prefix + std::to_string(::getpid()) + "_" + std::to_string(++counter));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const std::filesystem::path& sub : subfolders) std::filesystem::create_directories(folder / sub);
  return folder;
}

// Makes `folder` the current directory; returns the one it was.
inline std::filesystem::path EnterFolder(const std::filesystem::path& folder) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  return previous;
}

// Puts the current directory back to `previous` and removes `folder` with all it holds.
inline void LeaveAndRemove(const std::filesystem::path& previous, const std::filesystem::path& folder) {
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}

// Writes `bytes` as the whole file, creating the folders above it.
inline void WriteTextFile(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A file's bytes read as they lie on disk, by none of the program's own rules (no case
// lookup, no link or owner check); "" when it cannot be opened.
inline std::string RawFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of a folder with its bytes (a link as "link to " and what it names, never read
// through), and the folder made to hold exactly those again.
inline std::map<String, std::string> FolderSnapshot(const std::filesystem::path& folder) {
  std::map<String, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_symlink()) {
      files[entry.path().filename().string()] = "link to " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
    }
  }
  return files;
}
inline void RestoreFolder(const std::filesystem::path& folder, const std::map<String, std::string>& files) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
  // Byte for byte at their very names: two spellings of a name ("BHIST.DAT", "Bhist.dat")
  // stay two files.
  for (const auto& [name, bytes] : files) WriteTextFile(folder / name, bytes);
}

// The company files' messages go to `messages` as "title: message", their beeps are
// counted in `beeps` (when given) until ReleaseFileMessages.
inline void CaptureFileMessages(std::vector<String>& messages, int* beeps = nullptr) {
  SetFileMessageSink([&messages](const String& message, const String& title) {
    messages.push_back(title + ": " + message);
  });
  if (beeps) {
    SetFileBeepSink([beeps] { ++*beeps; });
  } else {
    SetFileBeepSink([] {});
  }
}
inline void ReleaseFileMessages() {
  SetFileMessageSink(nullptr);
  SetFileBeepSink(nullptr);
}

}  // namespace tw::test_support
