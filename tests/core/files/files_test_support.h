// A company folder of its own for each test, the shared state reset around it, and the
// messages of the company files captured instead of shown.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_result.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "tests/support/test_files.h"

namespace tw::testing_files {

class CompanyFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    folder_ = test_support::FreshTempFolder("tw_files_");
    g.DiskDriveDefault = folder_.string() + "/";
    test_support::CaptureFileMessages(messages_, &beeps_);
  }
  void TearDown() override {
    test_support::ReleaseFileMessages();
    std::filesystem::remove_all(folder_);
    ResetSharedState();
  }
  String Path(const String& name) const { return (folder_ / name).string(); }
  void WriteBytes(const String& name, const std::string& bytes) const { test_support::WriteTextFile(folder_ / name, bytes); }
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
