// A folder beside a test's company folder (an office folder outside it), removed with
// everything in it when the test ends.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

namespace tw::test_support {

struct FolderBeside {
  explicit FolderBeside(const std::filesystem::path& folder, const std::string& suffix = "_office")
      : path(folder.parent_path() / (folder.filename().string() + suffix)) {}
  ~FolderBeside() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  FolderBeside(const FolderBeside&) = delete;
  FolderBeside& operator=(const FolderBeside&) = delete;
  std::filesystem::path path;
};

}  // namespace tw::test_support
