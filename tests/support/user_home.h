// The user's home folder (HOME) pointed at a test's own folder while one lives, and put back
// as it was afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tw::test_support {

class UserHomeFolder {
 public:
  explicit UserHomeFolder(const std::filesystem::path& folder) {
    if (const char* home = std::getenv("HOME")) kept_ = home;
    ::setenv("HOME", folder.c_str(), 1);
  }
  ~UserHomeFolder() {
    if (kept_) {
      ::setenv("HOME", kept_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  UserHomeFolder(const UserHomeFolder&) = delete;
  UserHomeFolder& operator=(const UserHomeFolder&) = delete;

 private:
  std::optional<std::string> kept_;
};

}  // namespace tw::test_support
