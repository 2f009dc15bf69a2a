// Company folders for the tests of Screen 3 and the rate tables: each test gets a folder
// of its own and a clean shared state; companies are written through the program's own
// writers (setup file, base-period history) and later periods are closed by the period
// close, as a user would.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/file_result.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "tests/support/test_company.h"
#include "tests/support/test_files.h"

namespace tw::input_test {

using Pool = test_support::PoolShape;
using Input = test_support::PoolInput;

// A company of five period labels from 12/31/2008; pools with no FIFO get no layer.
struct Company : test_support::CompanyShape {
  Company() {
    labels = {"12/31/2008", "12/31/2009", "12/31/2010", "12/31/2011", "12/31/2012"};
    zeroFifoLayers = false;
  }
};

class CompanyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    folder_ = test_support::FreshTempFolder("tw_input_");
    g.DiskDriveDefault = folder_.string() + "/";
    test_support::CaptureFileMessages(messages_, &beeps_);
  }
  void TearDown() override {
    test_support::ReleaseFileMessages();
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(folder_, ec);
    ResetSharedState();
  }

  String Folder() const { return g.DiskDriveDefault; }
  String Path(const String& name) const { return (folder_ / name).string(); }
  bool Exists(const String& name) const { return std::filesystem::exists(folder_ / name); }
  std::string Bytes(const String& name) const { return ReadFileBytes(Path(name)); }
  void WriteBytes(const String& name, const std::string& bytes) const { test_support::WriteTextFile(folder_ / name, bytes); }

  // Writes the setup file with one closed period and the base-period history of the
  // pools based in period 1, then reads the company back.
  void Create(const Company& shape) {
    const FileResult created = test_support::WriteCompanyFolder(Folder(), shape);
    ASSERT_TRUE(created.ok) << created.message;
    g.ResizePoolInputArrays(g.PoolCount);
  }

  // Writes `fileName` with the inputs of the period under way and makes it the company's
  // current inputs file (named in the setup file).
  void WriteInputs(const String& fileName, const std::map<int, Input>& inputs, Integer costFifoConstant = 1) {
    const FileResult written = test_support::WriteInputsFile(fileName, inputs, costFifoConstant);
    ASSERT_TRUE(written.ok) << written.message;
  }

  // Closes the period under way from these inputs, without questions.
  void CloseWith(const std::map<int, Input>& inputs) {
    const Integer before = g.PeriodsClosed;
    WriteInputs("close" + std::to_string(before + 1) + ".prn", inputs);
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.PeriodsClosed, before + 1) << (messages_.empty() ? String() : messages_.back());
  }

  // The per-pool inputs in memory (as the inputs file reader leaves them).
  void SetInputs(const std::map<int, Input>& inputs) { test_support::SetPoolInputs(inputs); }

  std::filesystem::path folder_;
  std::vector<String> messages_;
  int beeps_ = 0;
};

}  // namespace tw::input_test
