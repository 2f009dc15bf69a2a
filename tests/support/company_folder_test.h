// A test fixture with a company folder of the test's own: the shared state reset around
// each test, the company files' messages captured in fileMessages_ (their beeps counted),
// and the folder removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/state/shared_state.h"
#include "platform/basic/types.h"
#include "tests/support/test_files.h"

namespace tw::test_support {

class CompanyFolderTest : public ::testing::Test {
 protected:
  // `prefix` names the folder under the temporary folder.
  explicit CompanyFolderTest(std::string prefix = "tw_company_") : prefix_(std::move(prefix)) {}

  void SetUp() override {
    ResetSharedState();
    folder_ = FreshTempFolder(prefix_);
    CaptureFileMessages(fileMessages_, &beeps_);
  }
  void TearDown() override {
    ReleaseFileMessages();
    std::filesystem::remove_all(folder_);
    ResetSharedState();
  }

  // The folder as DiskDriveDefault names it (ending in "/"), and a file in it.
  String Folder() const { return folder_.string() + "/"; }
  String Path(const String& name) const { return (folder_ / name).string(); }
  // Every file of the folder with its bytes.
  std::map<String, std::string> Snapshot() const { return FolderSnapshot(folder_); }

  std::string prefix_;
  std::filesystem::path folder_;
  std::vector<String> fileMessages_;
  int beeps_ = 0;
};

}  // namespace tw::test_support
