// A program folder and a data folder of their own for each test (the program folder is
// the current directory, as at a program start), the shared state reset around it, the
// company files' messages captured, and company folders written with the company setup
// writer.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/file_result.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/fs/fs.h"
#include "platform/ui/forms.h"
#include "tests/support/test_files.h"

namespace tw::testing_shell {

class ShellTest : public ::testing::Test {
 protected:
  // `prefix` names the test's root folder under the temporary folder.
  explicit ShellTest(std::string prefix = "tw_shell_") : prefix_(std::move(prefix)) {}

  void SetUp() override {
    ResetSharedState();
    root_ = test_support::FreshTempFolder(prefix_, {"prog", "data"});
    savedCwd_ = test_support::EnterFolder(root_ / "prog");
    g.HoldSysInfoProg = Prog();
    g.HoldSysInfoData = Data();
    test_support::CaptureFileMessages(fileMessages_);
  }
  void TearDown() override {
    Forms::UnloadAll();
    CloseProblemLog();
    test_support::ReleaseFileMessages();
    test_support::LeaveAndRemove(savedCwd_, root_);
    ResetSharedState();
  }

  String Prog() const { return (root_ / "prog").string(); }
  String Data() const { return (root_ / "data").string(); }
  String InData(const String& relative) const { return (root_ / "data" / relative).string(); }
  String InProg(const String& relative) const { return (root_ / "prog" / relative).string(); }

  static void WriteText(const String& path, const std::string& text) { test_support::WriteTextFile(path, text); }
  static std::string ReadText(const String& path) { return ReadFileBytes(path); }
  static std::vector<String> Lines(const String& path) { return ReadTextLines(path); }

  // A company folder (relative to the data folder) with a setup file written by the
  // company setup writer: one pool, `periods` closed periods, the last labelled `lastPeriod`
  // (no period at all when `lastPeriod` is empty). The shared state is left as it was.
  void MakeCompany(const String& relative, const String& name, const String& lastPeriod) {
    const std::filesystem::path folder = root_ / "data" / relative;
    std::filesystem::create_directories(folder);
    MakeCompanyAt(folder.string(), name, lastPeriod);
  }
  static void MakeCompanyAt(const String& folder, const String& name, const String& lastPeriod) {
    const String disk = g.DiskDriveDefault;
    const String companyName = g.CompanyName;
    const Integer closed = g.PeriodsClosed;
    const Integer pools = g.PoolCount;
    const String where = g.WorkFile;
    g.DiskDriveDefault = folder + "/";
    g.CompanyName = name;
    g.PoolCount = 1;
    g.PoolName(1) = "General";
    g.PoolBasePeriod(1) = 1;
    for (long k = 0; k <= kMaxPeriods; ++k) g.PeriodName(k).clear();
    if (lastPeriod.empty()) {
      g.PeriodsClosed = 0;
    } else {
      g.PeriodsClosed = 2;
      g.PeriodName(1) = "12/31/2000";
      g.PeriodName(2) = lastPeriod;
    }
    const FileResult written = WriteCompanySetup();
    EXPECT_TRUE(written.ok) << written.message;
    for (long k = 0; k <= kMaxPeriods; ++k) g.PeriodName(k).clear();
    g.PoolName(1).clear();
    g.PoolBasePeriod(1) = 0;
    g.DiskDriveDefault = disk;
    g.CompanyName = companyName;
    g.PeriodsClosed = closed;
    g.PoolCount = pools;
    g.WorkFile = where;
  }

  std::string prefix_;
  std::filesystem::path root_;
  std::filesystem::path savedCwd_;
  std::vector<String> fileMessages_;
};

}  // namespace tw::testing_shell
