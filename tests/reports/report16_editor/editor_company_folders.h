// The frame of the editor tests that compare a company whose history is typed with one
// closed period by period: two company folders, "typed" and "closed", in a fresh temporary
// folder; file messages fail the test; the shared state is reset around each test. A
// company is read again from its folder, and Report 16 opened for editing over it, as the
// history editor's screen does.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/files/company_setup.h"
#include "core/files/file_result.h"
#include "core/state/shared_state.h"
#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/logic/report16_build.h"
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

  // The company of `folder` read afresh into an emptied shared state, as a start reads it.
  static void ReadCompanyAgain(const String& folder) {
    ResetSharedState();
    g.DiskDriveDefault = g.WherePath = folder;
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
  }

  // The Report 16 workbook built from the company's files into `grid`, and an editor over it
  // with editing on.
  static std::unique_ptr<Report16Editor> OpenEditor(WorkbookGrid& grid) {
    const Report16BuildResult built = BuildReport16Workbook(grid);
    EXPECT_TRUE(built.completed) << built.failure;
    g.BuilderWriting = 0;
    auto editor = std::make_unique<Report16Editor>(grid);
    editor->OpenedForEditing();
    return editor;
  }

  std::filesystem::path root_;

 private:
  const char* prefix_;
};

}  // namespace tw
