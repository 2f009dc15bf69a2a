// The scratch folder of a fuzzing or test process: "tw_fuzz_<kind><pid>" in the temporary
// folder (never a company folder of the user), made when it is first used and removed with
// everything in it when the process that made it ends (a child forked from it leaves it).
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tw::fuzz {

class ProcessScratchFolder {
 public:
  explicit ProcessScratchFolder(const std::string& kind)
      : owner_(::getpid()),
        path_(std::filesystem::temp_directory_path() / ("tw_fuzz_" + kind + std::to_string(owner_))) {
    std::filesystem::create_directories(path_);
  }
  ~ProcessScratchFolder() {
    if (::getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ProcessScratchFolder(const ProcessScratchFolder&) = delete;
  ProcessScratchFolder& operator=(const ProcessScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  pid_t owner_;
  std::filesystem::path path_;
};

}  // namespace tw::fuzz
