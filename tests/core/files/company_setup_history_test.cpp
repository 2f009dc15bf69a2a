// The number of closed periods in coinfow.dat against the layer history the company holds:
// a count that disagrees is refused when the company is read, so no close can write over
// stored periods; the sample companies, an unclosed company and a new one open as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "files_test_support.h"

namespace tw {
namespace {

using testing_files::CompanyFolderTest;

const std::string kSampleData = std::string(TW_SOURCE_DIR) + "/sample-data/";

class SetupAgainstHistoryTest : public CompanyFolderTest {
 protected:
  // A copy of a sample company in the test's folder.
  void CopySample(const std::string& company) {
    for (const auto& entry : std::filesystem::directory_iterator(kSampleData + company)) {
      std::filesystem::copy_file(entry.path(), folder_ / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  // coinfow.dat with line `from` (the whole line, without its ending) replaced by `to`;
  // an empty `to` removes the line.
  void ChangeLine(const std::string& from, const std::string& to) {
    std::string bytes = Bytes("coinfow.dat");
    const size_t at = bytes.find(from + "\r\n");
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size() + 2, to.empty() ? std::string() : to + "\r\n");
    WriteBytes("coinfow.dat", bytes);
  }
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
    return files;
  }
};

TEST_F(SetupAgainstHistoryTest, ACountThatDisagreesWithTheHistoryIsRefusedAndNothingChanges) {
  struct Case {
    const char* name;
    const char* count;  // the value of "Number of LIFO periods closed:"
    const char* label;  // the line "Period name for last period closed:" ("" removes it)
    const char* says;   // in the message
  } cases[] = {
      {"0 periods, label of period 8 kept", "0", "Period name for last period closed:12/31/2015",
       "line 4 (Number of LIFO periods closed:0) says no period is closed"},
      {"0 periods, label line removed", "0", "", "says no period is closed, but the layer history in"},
      {"5 periods, label of period 8 kept", "5", "Period name for last period closed:12/31/2015",
       "line 4 (Number of LIFO periods closed:5) says 5 periods are closed, but line 5 names 12/31/2015"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CopySample("HarborHardware");
    ChangeLine("Number of LIFO periods closed:8", std::string("Number of LIFO periods closed:") + c.count);
    ChangeLine("Period name for last period closed:12/31/2015", c.label);
    const std::map<std::string, std::string> before = Files();
    // The company open before stays open.
    g.CompanyName = "OPEN BEFORE";
    g.PeriodsClosed = 3;
    messages_.clear();
    g.HoldGetCoinfoWhereFrom = "test";
    const FileResult read = ReadCompanySetup();
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.message.find("coinfow.dat"), std::string::npos) << read.message;
    EXPECT_NE(read.message.find(c.says), std::string::npos) << read.message;
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(g.CompanyName, "OPEN BEFORE");
    EXPECT_EQ(g.PeriodsClosed, 3);
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(SetupAgainstHistoryTest, CompaniesWhoseCountAgreesOpen) {
  // The sample companies as shipped.
  for (const char* company : {"HarborHardware", "LakesideStores", "PrairieEquipment"}) {
    SCOPED_TRACE(company);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    CopySample(company);
    g.HoldGetCoinfoWhereFrom = "test";
    const FileResult read = ReadCompanySetup();
    EXPECT_TRUE(read.ok) << read.message;
  }
  // A company unclosed to period 5 keeps the records of periods 6 to 8 in its history
  // file: its count and label agree, and it opens.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  CopySample("HarborHardware");
  ChangeLine("Number of LIFO periods closed:8", "Number of LIFO periods closed:5");
  ChangeLine("Period name for last period closed:12/31/2015", "Period name for last period closed:12/31/2012");
  g.HoldGetCoinfoWhereFrom = "test";
  FileResult read = ReadCompanySetup();
  EXPECT_TRUE(read.ok) << read.message;
  EXPECT_EQ(g.PeriodsClosed, 5);
  // A new company: no period closed and no history (an empty history file) reads as one
  // closed period, as before.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  CopySample("HarborHardware");
  ChangeLine("Number of LIFO periods closed:8", "Number of LIFO periods closed:0");
  ChangeLine("Period name for last period closed:12/31/2015", "");
  WriteBytes(kBhistFileName, std::string());
  read = ReadCompanySetup();
  EXPECT_TRUE(read.ok) << read.message;
  EXPECT_EQ(g.PeriodsClosed, 1);
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace tw
