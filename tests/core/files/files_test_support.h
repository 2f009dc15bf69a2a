// A company folder of its own for each test, the shared state reset around it, and the
// messages of the company files captured instead of shown.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/file_result.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"

namespace tw::testing_files {

class CompanyFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    static int counter = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("tw_files_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    g.DiskDriveDefault = folder_.string() + "/";
    SetFileMessageSink([this](const String& message, const String& title) {
      messages_.push_back(title + ": " + message);
    });
    SetFileBeepSink([this]() { ++beeps_; });
  }
  void TearDown() override {
    SetFileMessageSink(nullptr);
    SetFileBeepSink(nullptr);
    std::filesystem::remove_all(folder_);
    ResetSharedState();
  }
  String Path(const String& name) const { return (folder_ / name).string(); }
  void WriteBytes(const String& name, const std::string& bytes) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << bytes;
  }
  std::string Bytes(const String& name) const { return ReadFileBytes(Path(name)); }
  std::vector<String> Lines(const String& name) const { return ReadTextLines(Path(name)); }
  static std::string Fixture(const std::string& relative) {
    return ReadFileBytes(std::string(TW_FIXTURES_DIR) + "/" + relative);
  }

  std::filesystem::path folder_;
  std::vector<String> messages_;
  int beeps_ = 0;
};

}  // namespace tw::testing_files
