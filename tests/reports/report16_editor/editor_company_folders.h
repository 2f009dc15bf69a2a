// The frame of the editor tests that compare a company whose history is typed with one
// closed period by period: two company folders, "typed" and "closed", in a fresh temporary
// folder; file messages fail the test; the shared state is reset around each test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/file_result.h"
#include "core/state/shared_state.h"
#include "platform/basic/types.h"
#include "tests/support/test_files.h"

namespace tw {

class EditorCompanyFolders : public ::testing::Test {
 protected:
  explicit EditorCompanyFolders(const char* prefix) : prefix_(prefix) {}
  void SetUp() override {
    ResetSharedState();
    root_ = test_support::FreshTempFolder(prefix_, {"typed", "closed"});
    SetFileMessageSink([](const String& message, const String& title) { ADD_FAILURE() << title << ": " << message; });
    SetFileBeepSink([] {});
  }
  void TearDown() override {
    test_support::ReleaseFileMessages();
    std::filesystem::remove_all(root_);
    ResetSharedState();
  }
  // The company folder `name` ("typed" or "closed"), with its closing separator.
  String Folder(const char* name) const { return (root_ / name).string() + "/"; }

  std::filesystem::path root_;

 private:
  const char* prefix_;
};

}  // namespace tw
