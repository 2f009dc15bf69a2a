#include "core/files/company_setup.h"
#include "core/state/kept_inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/files/ipic_info.h"
#include "core/files/lifo_inputs.h"
#include "core/state/taken_out_pools.h"
#include "files_test_support.h"
#include "tests/support/file_size_limit.h"

namespace tw {
namespace {

using testing_files::CompanyFolderTest;

class CompanySetupTest : public CompanyFolderTest {
 protected:
  // A small cost company: three closed periods, pools 1 and 2 based in period 3, pool 3
  // unnamed, pool 4 a FIFO pool based in period 1.
  void MakeCompany() {
    g.CompanyName = "Acme Supply";
    g.PeriodsClosed = 3;
    g.LayerPricingMethod = 1;
    g.UnicapMode = 0;
    g.RetailOrCost = CostMethod;
    g.PeriodName(1) = "12/31/1998";
    g.PeriodName(2) = "12/31/1999";
    g.PeriodName(3) = "12/31/2000";
    g.PoolCount = 4;
    g.PoolName(1) = "Widgets";
    g.PoolBasePeriod(1) = 3;
    g.PoolName(2) = "Gadgets";
    g.PoolBasePeriod(2) = 3;
    g.PoolName(4) = "~Fifo stock";
    g.PoolBasePeriod(4) = 1;
    g.CurrentInputsFile = "C:\\DATA\\ACME\\act12_00.prn";
  }
  void ReadFixture(const std::string& relative) {
    WriteBytes("coinfow.dat", Fixture(relative));
  }
};

TEST_F(CompanySetupTest, WriterLaysOutKeysPoolsAndPeriodLines) {
  MakeCompany();
  ASSERT_TRUE(WriteCompanySetup().ok);
  std::string bytes = Bytes("coinfow.dat");
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  auto lines = Lines("coinfow.dat");
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[0], "File named " + g.DiskDriveDefault +
                          "coinfow.dat containing company setup data for Tarnwick for Windows for Acme Supply");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Company name:Acme Supply");
  EXPECT_EQ(lines[3], "Number of LIFO periods closed:3");
  EXPECT_EQ(lines[4], "Period name for last period closed:12/31/2000");
  EXPECT_EQ(lines[5], "Layer Pricing Method:1");
  EXPECT_EQ(lines[6], "Unicap mode:0");
  EXPECT_EQ(lines[7], "Retail or Cost:C");
  EXPECT_EQ(lines[8], "Round to thousands?:N");
  EXPECT_EQ(lines[9], "Rounding precision for cumulative indexes:");
  EXPECT_EQ(lines[10], "Display negative reserve addback:N");
  EXPECT_EQ(lines[11], "Reports 16 and 17 years option:On");
  EXPECT_EQ(lines[12], "LAST CURRENT DATA FILE SAVED:     C:\\DATA\\ACME\\act12_00.prn");
  EXPECT_EQ(lines[13], "");
  EXPECT_EQ(lines[14], "Pools data:");
  EXPECT_EQ(lines[15], "No. Name" + std::string(36, ' ') + "Base year");
  EXPECT_EQ(lines[16], "1   Widgets");
  EXPECT_EQ(lines[17], "2   Gadgets");
  EXPECT_EQ(lines[18], "4   ~Fifo stock");
  EXPECT_EQ(lines[19], "");
  EXPECT_EQ(lines[20], "Period end labels:");
  ASSERT_EQ(lines.size(), 121u);  // 100 period lines
  EXPECT_EQ(lines[21], "Period 1  12/31/1998          Base period for pools:4");
  const std::string period3 = "Period 3" + std::string(2, ' ') + "12/31/2000" + std::string(10, ' ') +
                              "Base period for pools:1,2";
  EXPECT_EQ(lines[23], period3);
  EXPECT_EQ(lines[23].substr(30, 4), "Base");
  EXPECT_EQ(lines[24], "Period 4  12/31/2001" + std::string(10, ' '));
  EXPECT_EQ(lines[120], "Period 100" + std::string("12/31/2097") + std::string(10, ' '));
  EXPECT_EQ(g.CurrentPool, 4);  // the last pool written
}

TEST_F(CompanySetupTest, PoolLineColumnsAndLongNames) {
  MakeCompany();
  g.RetailOrCost = RetailMethod;
  g.LastFiscalYear = 2000;
  g.PoolName(1) = "  A pool name that is far longer than forty characters  ";
  g.PoolBaseYearText(1) = " 1998";
  g.PoolBlsGroup(1) = " Hardware ";
  ASSERT_TRUE(WriteCompanySetup().ok);
  auto lines = Lines("coinfow.dat");
  std::string pool1;
  for (auto& l : lines)
    if (l.rfind("1   ", 0) == 0) pool1 = l;
  ASSERT_FALSE(pool1.empty());
  EXPECT_EQ(pool1.substr(4, 40), std::string("A pool name that is far longer than forty characters").substr(0, 40));
  EXPECT_EQ(pool1.substr(44, 4), "1998");
  EXPECT_EQ(pool1.substr(59), "Hardware");
  EXPECT_EQ(g.PoolName(1), "A pool name that is far longer than forty characters");  // trimmed in memory
}

struct LabelCase {
  std::vector<std::string> labels;  // labels 1.. as given
  std::vector<std::pair<int, std::string>> expect;
};

TEST(CompletePeriodLabels, ProjectsDatesAndYears) {
  const std::vector<LabelCase> cases = {
      {{"12/31/1998", "12/31/1999", "12/31/2000"}, {{4, "12/31/2001"}, {100, "12/31/2097"}}},
      {{"1/3/2001"}, {{2, "12/31/2001"}, {3, "12/31/2002"}}},
      {{"6/30/05"}, {{2, "6/30/2006"}}},
      {{"6/30/45"}, {{2, "6/30/1946"}}},
      {{"6/30/1939"}, {{2, "6/30/2040"}}},
      {{"12/2005"}, {{2, "Period 2"}}},
      {{"FY2005"}, {{2, "Period 2"}}},
      {{"1995", "1996"}, {{3, "1997"}, {100, "2094"}}},
      {{"2090"}, {{2, "2091"}, {10, "2099"}, {11, "Period 11"}, {100, "Period 100"}}},
      {{""}, {{1, "12/31/1998"}, {2, "12/31/1999"}}},
      {{"2-28-2010"}, {{2, "2-28-2011"}}},
  };
  for (const auto& c : cases) {
    BArray<String> names(0, 100);
    for (size_t i = 0; i < c.labels.size(); ++i) names(static_cast<long>(i + 1)) = c.labels[i];
    CompletePeriodLabels(names);
    for (const auto& [k, text] : c.expect) EXPECT_EQ(names(k), text) << c.labels[0] << " label " << k;
    for (long k = 1; k <= 100; ++k) EXPECT_FALSE(names(k).empty());
  }
}

TEST_F(CompanySetupTest, RoundTripRestoresSettingsPoolsAndLabels) {
  MakeCompany();
  g.LayerPricingMethod = 5;
  g.UnicapMode = 2;
  g.RetailOrCost = RetailMethod;
  g.RoundToThousands = -3;
  g.IndexRoundingPrecision = 4;
  g.NegativeReserveAddback = 1;
  g.SaveFileType = kFileTypeExcel95;
  g.LegalSizePaper = 1;
  g.YearsOptionOff = 1;
  g.PoolBlsGroup(2) = "Apparel";
  g.PeriodName(3) = "Fiscal year 2000";
  ASSERT_TRUE(WriteCompanySetup().ok);
  BArray<String> labels = g.PeriodName;

  ResetSharedState();
  g.DiskDriveDefault = folder_.string() + "/";
  g.PoolIndex = 7;
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(g.CompanyName, "Acme Supply");
  EXPECT_EQ(g.PeriodsClosed, 3);
  EXPECT_EQ(g.LayerPricingMethod, 5);
  EXPECT_EQ(g.UnicapMode, 2);
  EXPECT_EQ(g.RetailOrCost, RetailMethod);
  EXPECT_EQ(g.RoundToThousands, -3);
  EXPECT_EQ(g.IndexRoundingPrecision, 4);
  EXPECT_EQ(g.NegativeReserveAddback, 1);
  EXPECT_EQ(g.SaveFileType, kFileTypeExcel95);
  EXPECT_EQ(g.LegalSizePaper, 1);
  EXPECT_EQ(g.YearsOptionOff, 1);
  EXPECT_EQ(g.CurrentInputsFile, "C:\\DATA\\ACME\\act12_00.prn");
  EXPECT_EQ(g.PoolCount, 4);
  EXPECT_EQ(Trim(g.PoolName(1)), "Widgets");
  EXPECT_EQ(Trim(g.PoolName(4)), "~Fifo stock");
  EXPECT_EQ(g.PoolBlsGroup(2), "Apparel");
  EXPECT_EQ(g.PoolBasePeriod(1), 3);
  EXPECT_EQ(g.PoolBasePeriod(2), 3);
  EXPECT_EQ(g.PoolBasePeriod(4), 1);
  EXPECT_EQ(g.UnnamedPoolCount, 1);
  EXPECT_EQ(g.UnnamedPools(1), 3);
  for (long k = 1; k <= 100; ++k) EXPECT_EQ(g.PeriodName(k), labels(k)) << k;
  EXPECT_EQ(g.PoolIndex, 7);
  EXPECT_EQ(g.CompanyLoaded, 1);
}

// A pool taken out with its layer history is kept, one line each, with its base period and the
// name it had (a name with commas and keywords of other lines too), and read back as written;
// a line whose pool or base period is no number of the file's rule refuses the file, naming
// the line, and the company read before stays.
TEST_F(CompanySetupTest, PoolsTakenOutWithTheirHistoryAreKeptAndReadBack) {
  MakeCompany();
  KeepTakenOutPool({3, 2, "Paint, Unicap rates & data"});
  KeepTakenOutPool({1, 1, "Old widgets"});  // a pool number named again by another road
  ASSERT_TRUE(WriteCompanySetup().ok);
  const std::string bytes = Bytes("coinfow.dat");
  EXPECT_NE(bytes.find("\r\nPool taken out with its layer history:1,1,Old widgets\r\n"
                       "Pool taken out with its layer history:3,2,Paint, Unicap rates & data\r\n\r\nPools data:"),
            std::string::npos)
      << bytes;
  const std::vector<TakenOutPool> written = TakenOutPools();
  TakenOutPools().clear();
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(TakenOutPools(), written);
  EXPECT_EQ(g.UnicapMode, 0);
  EXPECT_EQ(g.PoolBasePeriod(3), 0);  // unnamed: no base period of the pools table
  ASSERT_TRUE(WriteCompanySetup().ok);
  EXPECT_EQ(Bytes("coinfow.dat"), bytes);

  for (const char* line : {"Pool taken out with its layer history:0,1,X", "Pool taken out with its layer history:3,101,X",
                           "Pool taken out with its layer history:3,1.0,X", "Pool taken out with its layer history:3"}) {
    SCOPED_TRACE(line);
    std::string damaged = bytes;
    const size_t at = damaged.find("Pool taken out with its layer history:1,1,Old widgets");
    damaged.replace(at, std::string("Pool taken out with its layer history:1,1,Old widgets").size(), line);
    WriteBytes("coinfow.dat", damaged);
    messages_.clear();
    EXPECT_FALSE(ReadCompanySetup().ok);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("a pool taken out with its layer history"), std::string::npos) << messages_[0];
    EXPECT_EQ(TakenOutPools(), written);
  }
}

TEST_F(CompanySetupTest, KeyMappings) {
  struct Case {
    std::string line;
    Integer ProgramState::*field;
    Integer expected;
  };
  const std::vector<Case> cases = {
      {"Unicap mode:3", &ProgramState::UnicapMode, 1},
      {"Unicap mode:4", &ProgramState::UnicapMode, 0},
      {"Unicap mode:7", &ProgramState::UnicapMode, 2},
      {"Round to thousands?:Y", &ProgramState::RoundToThousands, -3},
      {"Round to thousands?:", &ProgramState::RoundToThousands, 0},
      {"Retail or Cost:r", &ProgramState::RetailOrCost, CostMethod},
      {"Retail or Cost:R", &ProgramState::RetailOrCost, RetailMethod},
      {"Number of LIFO periods closed:0", &ProgramState::PeriodsClosed, 1},
      {"Layer Pricing Method: 2 ", &ProgramState::LayerPricingMethod, 2},
      {"Layer Pricing Method:", &ProgramState::LayerPricingMethod, 1},  // none stated: method 1
  };
  for (const auto& c : cases) {
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    WriteBytes("coinfow.dat", "title\r\n" + c.line + "\r\n");
    ASSERT_TRUE(ReadCompanySetup().ok) << c.line;
    EXPECT_EQ(g.*(c.field), c.expected) << c.line;
  }
}

TEST_F(CompanySetupTest, ReadResizesHistoryAndPoolArrays) {
  MakeCompany();
  ASSERT_TRUE(WriteCompanySetup().ok);
  g.CurrentYearCost(5) = 12.5;
  g.InputFifo.ReDim(0, 2);
  g.InputFifo(1) = 99;
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(g.CurrentYearCost.LBound(), 0);
  EXPECT_EQ(g.CurrentYearCost.UBound(), 13);
  EXPECT_EQ(g.RemainingUnicapAux.UBound(), 13);
  EXPECT_EQ(g.CurrentYearCost(5), 0);
  EXPECT_EQ(g.InputFifo.UBound(), 4);
  EXPECT_EQ(g.InputLayerPricingIndex.UBound(), 4);
  EXPECT_EQ(g.InputFifo(1), 0);
  EXPECT_EQ(g.PeriodUnicapRate.UBound(), 100);
}

TEST_F(CompanySetupTest, OlderFileDerivesPeriodsClosed) {
  ReadFixture("company/setup/old_format/coinfow.dat");
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(g.LastFiscalYear, 2005);
  EXPECT_EQ(g.DoubleCalcYears(1), 2001);
  EXPECT_EQ(g.DoubleCalcYears(2), 2003);
  EXPECT_EQ(g.NoCalcYears(1), 2002);
  // 2005 - 2000 + 1 + 2 - 1
  EXPECT_EQ(g.PeriodsClosed, 7);
  EXPECT_EQ(g.PoolBaseYearText(1).str(), "2000     ");
  EXPECT_EQ(g.PeriodName(2), "12/31/2001");
  EXPECT_EQ(g.CurrentYearCost.UBound(), 17);

  // Written back, the older lines and the base years come out again.
  ASSERT_TRUE(WriteCompanySetup().ok);
  auto lines = Lines("coinfow.dat");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Years with more than one LIFO calculation:2001,2003"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Years in which there is no LIFO calculation:2002"), lines.end());
  ResetSharedState();
  g.DiskDriveDefault = folder_.string() + "/";
  g.LastFiscalYear = 2005;
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(g.DoubleCalcYears(2), 2003);
  EXPECT_EQ(g.PoolBaseYearText(2).str(), "2002     ");
}

TEST_F(CompanySetupTest, PoolNamedUnicapRatesDoesNotEndThePoolsTable) {
  ReadFixture("company/setup/unicap_pool_name/coinfow.dat");
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(g.PoolCount, 2);
  EXPECT_EQ(Trim(g.PoolName(1)), "Unicap rates pool");
  EXPECT_EQ(Trim(g.PoolName(2)), "Lumber");
  EXPECT_EQ(g.PoolBasePeriod(2), 1);
  EXPECT_EQ(g.PeriodName(2), "12/31/2011");
}

TEST_F(CompanySetupTest, MalformedLineLeavesPreviousCompanyAndNamesTheLine) {
  MakeCompany();
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadCompanySetup().ok);
  const auto previousHistorySize = g.CurrentYearCost.UBound();

  const String good = g.DiskDriveDefault;
  std::filesystem::create_directories(folder_ / "bad");
  g.DiskDriveDefault = (folder_ / "bad").string() + "/";
  {
    std::ofstream out(folder_ / "bad" / "Coinfow.DAT", std::ios::binary);
    out << Fixture("company/setup/malformed/coinfow.dat");
  }
  g.ErrorFlag = 0;
  FileResult r = ReadCompanySetup();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(g.ErrorFlag, 1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("Coinfow.DAT"), std::string::npos) << messages_[0];
  EXPECT_NE(messages_[0].find("line 13"), std::string::npos) << messages_[0];
  EXPECT_NE(messages_[0].find("Period XY"), std::string::npos) << messages_[0];
  // Nothing of the bad file was taken over.
  EXPECT_EQ(g.CompanyName, "Acme Supply");
  EXPECT_EQ(g.PoolCount, 4);
  EXPECT_EQ(Trim(g.PoolName(1)), "Widgets");
  EXPECT_EQ(g.PeriodsClosed, 3);
  EXPECT_EQ(g.CurrentYearCost.UBound(), previousHistorySize);
  (void)good;
}

// A pool line whose number is not a whole number from 1 to 150, or repeats an earlier one,
// and a layer pricing method that is not 1 to 5 in digits alone ("5.0") are refused naming
// the file and the line, and the company read before stays; the pool count is the highest
// pool number (pools may be missing and stand in any order), so no pool is lost at the next
// write.
TEST_F(CompanySetupTest, DamagedPoolLinesAreRefusedAndThePoolCountIsTheHighest) {
  auto file = [](const std::string& method, const std::string& pools) {
    return "File named x\r\n\r\nCompany name:Pools Co\r\nNumber of LIFO periods closed:1\r\n"
           "Period name for last period closed:12/31/2010\r\nLayer Pricing Method:" +
           method + "\r\n\r\nPools data:\r\nNo. Name\r\n1   Steel\r\n2   Paint\r\n" + pools +
           "\r\nPeriod end labels:\r\nPeriod 1  12/31/2010          Base period for pools:1,2\r\n";
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* line;  // "line N" the message names; "" when the file reads
    const char* says;  // in the message; or the pool count and method read, "count,method"
  };
  const Case cases[] = {
      {"pool 0", file("1", "0   Zero\r\n"), "line 12", "not a whole number from 1 to 150"},
      {"pool -1", file("1", "-1  Minus\r\n"), "line 12", "not a whole number from 1 to 150"},
      {"pool nan", file("1", "nan Nan\r\n"), "line 12", "not a whole number from 1 to 150"},
      {"pool 151", file("1", "151 Far\r\n"), "line 12", "not a whole number from 1 to 150"},
      {"pool 1.5", file("1", "1.5 Half\r\n"), "line 12", "not a whole number from 1 to 150"},
      {"pool 2 again as the last line", file("1", "3   Lumber\r\n4   Tile\r\n5   Glass\r\n2   Again\r\n"),
       "line 15", "pool 2 a second time (line 11 holds it)"},
      {"method 7", file("7", ""), "line 6", "a layer pricing method that is not 1 to 5"},
      {"method 6", file("6", ""), "line 6", "a layer pricing method that is not 1 to 5"},
      {"method -1", file("-1", ""), "line 6", "a layer pricing method that is not 1 to 5"},
      {"method in words", file("abc", ""), "line 6", "a layer pricing method that is not 1 to 5"},
      {"method 5.0", file("5.0", ""), "line 6", "a layer pricing method that is not 1 to 5"},
      {"pools out of order", file("2", "5   Glass\r\n3   Lumber\r\n"), "", "5,2"},
      {"a pool without a line", file("5", "4   Tile\r\n"), "", "4,5"},
      {"no method stated", file("", ""), "", "2,1"},
      {"method 0", file("0", ""), "", "2,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    MakeCompany();
    ASSERT_TRUE(WriteCompanySetup().ok);
    ASSERT_TRUE(ReadCompanySetup().ok);
    WriteBytes("coinfow.dat", c.bytes);
    messages_.clear();
    const FileResult r = ReadCompanySetup();
    if (std::string(c.line).empty()) {
      ASSERT_TRUE(r.ok) << r.message;
      EXPECT_EQ(std::to_string(g.PoolCount) + "," + std::to_string(g.LayerPricingMethod), c.says);
      EXPECT_EQ(Trim(g.PoolName(2)), "Paint");
      continue;
    }
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("coinfow.dat"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find(std::string(c.line) + " ("), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find(c.says), std::string::npos) << messages_[0];
    EXPECT_EQ(g.CompanyName, "Acme Supply");
    EXPECT_EQ(g.PoolCount, 4);
    EXPECT_EQ(g.LayerPricingMethod, 1);
  }
}

TEST_F(CompanySetupTest, MissingFileClearsThePreviousCompany) {
  MakeCompany();
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadCompanySetup().ok);
  std::filesystem::create_directories(folder_ / "empty");
  g.DiskDriveDefault = (folder_ / "empty").string() + "/";
  FileResult r = ReadCompanySetup();
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.missing);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(g.CompanyName, "");
  EXPECT_EQ(g.PoolCount, 0);
  EXPECT_EQ(g.PoolName(1), "");
  EXPECT_EQ(g.PeriodName(1), "");
  EXPECT_EQ(g.CurrentInputsFile, "");
  EXPECT_EQ(g.PeriodsClosed, 1);
  EXPECT_EQ(g.CurrentYearCost.UBound(), 11);
  EXPECT_EQ(g.CompanyLoaded, 1);
}

// The company selection is up: the company read before no longer counts any period or pool.
TEST_F(CompanySetupTest, NoCompanyOpenLeavesNoClosedPeriodAndNoPool) {
  MakeCompany();
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadCompanySetup().ok);
  ASSERT_EQ(g.PeriodsClosed, 3);
  SetNoCompanyOpen();
  EXPECT_EQ(g.PeriodsClosed, 0);
  EXPECT_EQ(g.PoolCount, 0);
}

TEST_F(CompanySetupTest, ANewSetupKeepsNothingOfTheCompanyOpenBefore) {
  MakeCompany();
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.LayerPricingMethod = DualIndex;
  g.UnicapMode = UnicapOneRate;
  g.RetailOrCost = RetailMethod;
  g.RoundToThousands = -3;
  g.IndexRoundingPrecision = 5;
  g.NegativeReserveAddback = 1;
  g.LegalSizePaper = 1;
  g.YearsOptionOff = 1;
  g.LastFiscalYear = 2000;
  g.NamedPoolCount = 3;

  ClearCompanyForNewSetup();

  EXPECT_EQ(OpenCompanySettings(), CompanySettings{});
  EXPECT_EQ(g.PeriodsClosed, 0);
  EXPECT_EQ(g.PoolCount, 0);
  EXPECT_EQ(g.NamedPoolCount, 0);
  EXPECT_EQ(g.UnnamedPoolCount, 0);
  EXPECT_EQ(g.LastFiscalYear, 0);
  EXPECT_EQ(g.CurrentInputsFile, "");
  EXPECT_EQ(g.PoolName(1), "");
  EXPECT_EQ(g.PoolBasePeriod(1), 0);
  EXPECT_EQ(g.PeriodName(3), "");
  // The history arrays are sized for a company without a closed period.
  EXPECT_EQ(g.CurrentYearCost.UBound(), kHistoryPeriodMargin);
}

TEST_F(CompanySetupTest, KeysInsideAFilePathAreNotTakenAsKeys) {
  ReadFixture("company/setup/path_with_keys/coinfow.dat");
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(g.CompanyName, "Keys Co");
  EXPECT_EQ(g.LayerPricingMethod, 2);
  EXPECT_EQ(g.UnicapMode, 1);
  EXPECT_EQ(g.RetailOrCost, RetailMethod);
  EXPECT_EQ(g.RoundToThousands, -3);
  EXPECT_EQ(g.LastFiscalYear, 0);
  // The whole path is the value (a setup written in another folder, C:\DATA\KEYS: the company's
  // own file of its name is the one it reads).
  EXPECT_EQ(CurrentInputsFileOfAnotherCopy(),
            "C:\\UNICAP LAYER PRICING\\COMPANY NAME\\RETAIL OR COST\\LAST FISCAL YEAR\\ROUND THOUSANDS\\act12_10.prn");
  EXPECT_EQ(g.CurrentInputsFile, "act12_10.prn");
  EXPECT_EQ(g.PoolBasePeriod(1), 1);
}

TEST_F(CompanySetupTest, PeriodAbove100IsRefusedAndTheFileKept) {
  MakeCompany();
  ASSERT_TRUE(WriteCompanySetup().ok);
  const std::string before = Bytes("coinfow.dat");
  g.PeriodsClosed = 101;
  FileResult r = WriteCompanySetup();
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("period 101"), std::string::npos);
  EXPECT_EQ(Bytes("coinfow.dat"), before);
}

TEST_F(CompanySetupTest, AFolderOrInputsFileNameWithALineBreakIsNeverWritten) {
  // A folder whose name would write lines of its own into the company files.
  struct Case {
    const char* folder;  // under the test's folder
    const char* inputs;  // the current inputs file name
    const char* named;   // what the message names
  } cases[] = {
      {"Acme\nPeriod name for last period closed:12/31/1990", "act12_00.prn",
       "Acme<LF>Period name for last period closed:12/31/1990/"},
      {"Acme\r\nLAST CURRENT DATA FILE SAVED:x", "act12_00.prn", "Acme<CR><LF>LAST CURRENT DATA FILE SAVED:x/"},
      {"Acme", "act12_00.prn\r\nCompany name:Other", "act12_00.prn<CR><LF>Company name:Other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const std::filesystem::path company = folder_ / c.folder;
    std::filesystem::create_directories(company);
    MakeCompany();
    g.DiskDriveDefault = company.string() + "/";
    g.CurrentInputsFile = c.inputs;
    messages_.clear();
    for (FileResult (*write)() : {&WriteCompanySetup, &WriteLifoInputsFile, &WriteIpicInfo}) {
      if (write == &WriteIpicInfo && std::string(c.folder) == "Acme") continue;  // names no inputs file
      EXPECT_FALSE(write().ok);
    }
    EXPECT_FALSE(SaveLifoInputsFileAndSetup(c.inputs).ok);
    ASSERT_FALSE(messages_.empty());
    for (const std::string& m : messages_) {
      EXPECT_NE(m.find(c.named), std::string::npos) << m;
      EXPECT_NE(m.find("line break"), std::string::npos) << m;
    }
    EXPECT_TRUE(test_support::FolderSnapshot(company).empty()) << "a file was written";
  }
}

TEST_F(CompanySetupTest, FailedWriteKeepsTheOldFile) {
  MakeCompany();
  ASSERT_TRUE(WriteCompanySetup().ok);
  const std::string before = Bytes("coinfow.dat");
  g.DiskDriveDefault = (folder_ / "no such folder").string() + "/";
  g.CompanyName = "Changed";
  FileResult r = WriteCompanySetup();
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("no such folder"), std::string::npos);
  EXPECT_EQ(Bytes("coinfow.dat"), before);

  // The write of the same file failing half-way (a full disk) leaves it as it was.
  g.DiskDriveDefault = folder_.string() + "/";
  messages_.clear();
  test_support::WithFileSizeLimit(100, [&] { r = WriteCompanySetup(); });
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("coinfow.dat"), std::string::npos) << messages_[0];
  EXPECT_EQ(Bytes("coinfow.dat"), before);
  EXPECT_EQ(test_support::FolderSnapshot(folder_).size(), 1u);  // no temporary file left
}

TEST_F(CompanySetupTest, CompanyListScanGoesOnPastAnUnreadableFile) {
  auto make = [this](const std::string& name, const std::string& content) {
    std::filesystem::create_directories(folder_ / name);
    if (!content.empty()) {
      std::ofstream out(folder_ / name / "coinfow.dat", std::ios::binary);
      out << content;
    }
    return (folder_ / name).string();
  };
  String a = make("a", "x\r\nCompany name:Alpha\r\nPeriod name for last period closed:12/31/2009\r\n");
  String b = make("b", "");
  std::filesystem::create_directories(folder_ / "b" / "COINFOW.DAT");  // cannot be read as a file
  String c = make("c", "x\r\nLAST FISCAL YEAR:2004\r\nCompany name:Gamma\r\n");
  String d = make("d", "x\r\nCompany name:Delta\r\n");
  g.HoldFoundFiles(0) = a;
  g.HoldFoundFiles(1) = b;
  g.HoldFoundFiles(2) = c;
  g.HoldFoundFiles(3) = d;
  g.CompanyListPeriod(3) = "stale";
  for (int i = 0; i < 4; ++i) g.HoldFoundPath(i) = g.HoldFoundFiles(i);
  FileResult r = Getcoinfodatname();
  EXPECT_EQ(g.CompanyListName(0), "ALPHA");
  EXPECT_EQ(g.CompanyListPeriod(0), "12/31/2009");
  EXPECT_EQ(g.CompanyListProblem(0), "");
  // Listed all the same, with the reason it cannot be opened.
  EXPECT_EQ(g.HoldFoundPath(1), b);
  EXPECT_NE(g.CompanyListProblem(1).find("could not be read"), String::npos) << g.CompanyListProblem(1);
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_EQ(g.CompanyListName(2), "GAMMA");
  EXPECT_EQ(g.CompanyListPeriod(2), "2004");
  EXPECT_EQ(g.HoldFoundPath(3), "b");
}

// A damaged setup file is refused whole: the company read before stays in memory exactly
// as it was, nothing escapes the read, and the message names the file and the line.
TEST_F(CompanySetupTest, DamagedFileIsRefusedWholeAndNamesTheLine) {
  const std::string good = "File named x\r\n\r\nCompany name:Damaged Co\r\n";
  auto withCount = [&](const std::string& count) {
    return good + "Number of LIFO periods closed:" + count + "\r\nPools data:\r\nNo. Name\r\n1   Steel\r\n";
  };
  std::string keptLines;  // one kept inputs file more than a company has periods
  for (int k = 1; k <= 101; ++k)
    keptLines += std::string(kKeptNextInputsKey) + ":     act" + std::to_string(k) + ".prn\r\n";
  std::string utf16;
  for (char c : std::string("Company name:Wide\r\nNumber of LIFO periods closed:2\r\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  struct Case {
    const char* name;
    std::string bytes;
    const char* line;  // "line N" the message names
  };
  const Case cases[] = {
      {"label that overflows the projection", Fixture("company/setup/damaged/coinfow_label_overflow.dat"), "line 5"},
      {"fuzzing find with NUL bytes", Fixture("company/setup/damaged/fuzz_coinfow_crash-2a4c4560.dat"), "line 12"},
      {"period count abc", withCount("abc"), "line 4"},
      {"period count empty", withCount(""), "line 4"},
      {"period count NUL", withCount(std::string(1, '\0')), "line 4"},
      {"period count -5", withCount("-5"), "line 4"},
      {"period count 101", withCount("101"), "line 4"},
      {"101 kept inputs files", good + keptLines, "line 104"},
      {"a file of NUL bytes", std::string(4096, '\0'), "line 1"},
      {"UTF-16 text", utf16, "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    MakeCompany();
    ASSERT_TRUE(WriteCompanySetup().ok);
    ASSERT_TRUE(ReadCompanySetup().ok);
    const auto historySize = g.CurrentYearCost.UBound();
    WriteBytes("coinfow.dat", c.bytes);
    messages_.clear();
    FileResult r;
    ASSERT_NO_THROW(r = ReadCompanySetup());
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("coinfow.dat"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find(c.line), std::string::npos) << messages_[0];
    EXPECT_EQ(g.CompanyName, "Acme Supply");
    EXPECT_EQ(g.PeriodsClosed, 3);
    EXPECT_EQ(g.PoolCount, 4);
    EXPECT_EQ(Trim(g.PoolName(1)), "Widgets");
    EXPECT_EQ(g.PoolBasePeriod(1), 3);
    EXPECT_EQ(g.PeriodName(3), "12/31/2000");
    EXPECT_EQ(g.CurrentYearCost.UBound(), historySize);
  }
}

// A setup file far beyond what any company needs is refused at once, unread.
TEST_F(CompanySetupTest, OversizedFileIsRefusedUnread) {
  MakeCompany();
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadCompanySetup().ok);
  std::filesystem::resize_file(folder_ / "coinfow.dat", std::uintmax_t{1} << 30);  // sparse: costs no disk
  messages_.clear();
  EXPECT_FALSE(ReadCompanySetup().ok);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("File too large"), std::string::npos) << messages_[0];
  EXPECT_EQ(g.CompanyName, "Acme Supply");
  // The company list passes it over with a note instead of reading a gigabyte.
  g.HoldFoundFiles(0) = folder_.string();
  g.HoldFoundPath(0) = folder_.string();
  FileResult list = Getcoinfodatname();
  EXPECT_EQ(list.notes.size(), 1u);
  EXPECT_EQ(g.HoldFoundPath(0), folder_.string());  // listed as damaged
  EXPECT_NE(g.CompanyListProblem(0).find("File too large"), String::npos) << g.CompanyListProblem(0);
}

// A setup file cut short (or emptied) is refused whole by the reader, naming the file and
// the line, and the company list shows the company as damaged with the same message
// instead of leaving it out. A file cut after the last closed period's label still reads.
TEST_F(CompanySetupTest, ACutShortOrEmptyFileIsRefusedAndListedAsDamaged) {
  MakeCompany();
  ASSERT_TRUE(WriteCompanySetup().ok);
  const std::string whole = Bytes("coinfow.dat");
  auto upTo = [&whole](const char* text, bool including) {
    const size_t at = whole.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return whole.substr(0, including ? whole.find("\r\n", at) + 2 : at);
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;  // "" when the file reads
  } cases[] = {
      {"zero bytes", "", "line 1: the file is empty"},
      {"blank lines only", "\r\n\r\n  \r\n", "line 1: the file is empty"},
      {"cut before the pools table", upTo("Pools data:", false), "before the label of period 3"},
      {"cut before the labels", upTo("Period end labels:", true), "before the label of period 3"},
      {"cut inside the labels", upTo("Period 2 ", true), "before the label of period 3"},
      {"cut after the last closed label", upTo("Period 3 ", true), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    MakeCompany();
    ASSERT_TRUE(WriteCompanySetup().ok);
    ASSERT_TRUE(ReadCompanySetup().ok);
    WriteBytes("coinfow.dat", c.bytes);
    messages_.clear();
    const FileResult r = ReadCompanySetup();
    const String problem = CompanySetupFileProblem(c.bytes, "coinfow.dat");
    g.HoldFoundFiles(0) = folder_.string();
    g.HoldFoundPath(0) = folder_.string();
    (void)Getcoinfodatname();
    if (*c.says == '\0') {
      EXPECT_TRUE(r.ok) << r.message;
      EXPECT_EQ(problem, "");
      EXPECT_EQ(g.CompanyListProblem(0), "");
      EXPECT_EQ(g.CompanyListPeriod(0), "12/31/2000");
      continue;
    }
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("coinfow.dat"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find(c.says), std::string::npos) << messages_[0];
    EXPECT_NE(problem.find(c.says), String::npos) << problem;
    // The company read before stays as it was.
    EXPECT_EQ(g.CompanyName, "Acme Supply");
    EXPECT_EQ(g.PeriodsClosed, 3);
    EXPECT_EQ(g.PeriodName(3), "12/31/2000");
    // Listed, marked damaged, with the reader's message.
    EXPECT_EQ(g.HoldFoundPath(0), folder_.string());
    EXPECT_NE(g.CompanyListProblem(0).find(c.says), String::npos) << g.CompanyListProblem(0);
  }
}

// The number of closed periods has one rule, the setup file's: digits only, blanks around
// them. The company's read, the company list and the company setup screen (which takes 1 to
// 100 by ClosedPeriodsStated) each take a count by it or refuse it; none reads "1e1" as 11.
TEST_F(CompanySetupTest, TheNumberOfClosedPeriodsIsReadByTheFilesRuleOnEveryRoad) {
  struct Case {
    const char* entry;
    long stated;  // ClosedPeriodsStated: -1 refused
  };
  const Case cases[] = {{"1e1", -1}, {"0x10", -1}, {"1,0", -1}, {"3.5", -1}, {"", -1},  {"-1", -1}, {"+3", -1},
                        {"99999999999999999999", -1}, {"11", 11}, {" 3 ", 3}, {"3", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.entry + "\"");
    EXPECT_EQ(ClosedPeriodsStated(c.entry), c.stated);
    // A company written with as many closed periods as the entry states (11 for one that
    // states none), its count then replaced by the entry.
    const Integer closed = static_cast<Integer>(c.stated > 0 ? c.stated : 11);
    ResetSharedState();
    g.DiskDriveDefault = folder_.string() + "/";
    MakeCompany();
    g.PeriodsClosed = closed;
    for (Integer k = 1; k <= closed; ++k) g.PeriodName(k) = "12/31/" + std::to_string(1990 + k);
    ASSERT_TRUE(WriteCompanySetup().ok);
    std::string bytes = Bytes("coinfow.dat");
    const std::string line = "Number of LIFO periods closed:" + std::to_string(closed) + "\r\n";
    const size_t at = bytes.find(line);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, line.size(), std::string("Number of LIFO periods closed:") + c.entry + "\r\n");
    WriteBytes("coinfow.dat", bytes);

    const CompanyListFacts facts = ReadCompanyListFacts(Path("coinfow.dat"));
    messages_.clear();
    const FileResult read = ReadCompanySetup();
    if (c.stated < 0) {
      EXPECT_FALSE(read.ok);
      EXPECT_NE(facts.problem.find("line 4"), String::npos) << facts.problem;
      EXPECT_NE(facts.problem.find("not a whole number from 0 to 100"), String::npos) << facts.problem;
      continue;
    }
    EXPECT_TRUE(read.ok) << read.message;
    EXPECT_EQ(g.PeriodsClosed, closed);
    EXPECT_EQ(facts.problem, "");
    EXPECT_EQ(facts.period, "12/31/" + std::to_string(1990 + closed));
  }
}

// An older setup file names no last period: the company list shows the last fiscal year as
// the company's read takes it, not by a reading of its own; a year the read refuses
// ("2004.5", once rounded to 2004) lists the company as damaged, naming the line.
TEST_F(CompanySetupTest, TheCompanyListShowsTheFiscalYearTheReadTakes) {
  for (const char* year : {"2004", "2004.5", "2005.5", " 2004 "}) {
    SCOPED_TRACE(year);
    WriteBytes("coinfow.dat", std::string("x\r\nLAST FISCAL YEAR:") + year + "\r\nCompany name:Gamma\r\n");
    const CompanyListFacts facts = ReadCompanyListFacts(Path("coinfow.dat"));
    const bool whole = std::string(year).find('.') == std::string::npos;
    ASSERT_EQ(ReadCompanySetup().ok, whole);
    if (!whole) {
      EXPECT_NE(facts.problem.find("line 2"), String::npos) << facts.problem;
      continue;
    }
    EXPECT_EQ(facts.problem, "");
    EXPECT_EQ(facts.period, std::to_string(g.LastFiscalYear));
    EXPECT_EQ(facts.period, "2004");
  }
}

// Every number of the setup file is read by one rule, the number of closed periods': digits
// only, blanks around them. A period line's number ("1,0" read as 10 on the base period's
// line and as 1 on any other), a base period's pools, the layer pricing method, the UNICAP
// mode, the rounding precision, the last fiscal year and the years of the older lists: each
// stated otherwise refuses the file, naming the file and the line, for the company's read
// and the company list alike, and the file is left as it is.
TEST_F(CompanySetupTest, EveryNumberOfTheFileIsReadByOneRule) {
  // Where a value goes in the file MakeCompany writes: a line replaced by `Line(value)`.
  struct Place {
    const char* name;
    std::string line;  // the line as written
    std::string (*Line)(const std::string& value);
    const char* blank;  // what an empty value reads as: nullptr refused
  };
  const Place places[] = {
      {"base period's line", "Period 3  12/31/2000          Base period for pools:1,2",
       [](const std::string& v) { return "Period " + (v + "   ").substr(0, std::max<size_t>(3, v.size())) + "12/31/2000          Base period for pools:1,2"; },
       nullptr},
      {"another period's line", "Period 2  12/31/1999          ",
       [](const std::string& v) { return "Period " + (v + "   ").substr(0, std::max<size_t>(3, v.size())) + "12/31/1999          "; },
       nullptr},
      {"base period's pools", "Period 3  12/31/2000          Base period for pools:1,2",
       [](const std::string& v) { return "Period 3  12/31/2000          Base period for pools:" + v + ",2"; }, nullptr},
      {"layer pricing method", "Layer Pricing Method:1",
       [](const std::string& v) { return "Layer Pricing Method:" + v; }, "1"},
      {"UNICAP mode", "Unicap mode:0", [](const std::string& v) { return "Unicap mode:" + v; }, "0"},
      {"rounding precision", "Rounding precision for cumulative indexes:",
       [](const std::string& v) { return "Rounding precision for cumulative indexes:" + v; }, "0"},
      {"last fiscal year", "Company name:Acme Supply",
       [](const std::string& v) { return "Company name:Acme Supply\r\nLAST FISCAL YEAR:" + v; }, "0"},
      {"years of two calculations", "Company name:Acme Supply",
       [](const std::string& v) { return "Company name:Acme Supply\r\nYears with more than one LIFO calculation:" + v; },
       "0"},
  };
  // The values, and the number each place stands for with " 1" (its own number, 1).
  const char* const values[] = {"1,0", "1e1", "0x10", "3.5", "-1", "", " 1"};
  for (const Place& place : places) {
    for (const char* value : values) {
      SCOPED_TRACE(std::string(place.name) + " \"" + value + "\"");
      ResetSharedState();
      g.DiskDriveDefault = folder_.string() + "/";
      MakeCompany();
      ASSERT_TRUE(WriteCompanySetup().ok);
      ASSERT_TRUE(ReadCompanySetup().ok);
      std::string bytes = Bytes("coinfow.dat");
      const size_t at = bytes.find(place.line + "\r\n");
      ASSERT_NE(at, std::string::npos) << place.line;
      const long lineNo = std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n') + 1;
      // " 1" on a period's line is its own number: " 3" on period 3's, " 2" on period 2's.
      std::string v = value;
      if (v == " 1" && place.line.rfind("Period ", 0) == 0 && place.Line("X").find("Base period for pools:X") == std::string::npos)
        v = " " + place.line.substr(7, 1);
      bytes.replace(at, place.line.size(), place.Line(v));
      WriteBytes("coinfow.dat", bytes);
      const CompanyListFacts facts = ReadCompanyListFacts(Path("coinfow.dat"));
      messages_.clear();
      const FileResult read = ReadCompanySetup();
      // A list of years is parted by commas: "1,0" is the year 1 (and 0, no year).
      const char* const digits = place.blank != nullptr && std::string(place.name).find("years") != std::string::npos
                                     ? " ,0123456789"
                                     : " 0123456789";
      const bool taken = v.find_first_not_of(' ') != std::string::npos ? v.find_first_not_of(digits) == std::string::npos
                                                                       : place.blank != nullptr;
      if (taken) {
        EXPECT_TRUE(read.ok) << read.message;
        EXPECT_EQ(facts.problem, "");
        EXPECT_EQ(g.PeriodName(2), "12/31/1999");
        EXPECT_EQ(g.PeriodName(3), "12/31/2000");
        EXPECT_EQ(g.PoolBasePeriod(2), 3);
        continue;
      }
      EXPECT_FALSE(read.ok);
      ASSERT_EQ(messages_.size(), 1u);
      const std::string where = "line " + std::to_string(lineNo + (std::string(place.name).find("year") != std::string::npos ? 1 : 0));
      EXPECT_NE(messages_[0].find("coinfow.dat could not be read: " + where + " ("), std::string::npos) << messages_[0];
      EXPECT_NE(facts.problem.find(where + " ("), String::npos) << facts.problem;
      // The company read before stays, and the file as it is: nothing was taken or written.
      EXPECT_EQ(g.PeriodName(10), "12/31/2007");
      EXPECT_EQ(g.PeriodName(3), "12/31/2000");
      EXPECT_EQ(g.LayerPricingMethod, 1);
      EXPECT_EQ(Bytes("coinfow.dat"), bytes);
    }
  }
}

// Nothing writes a setup file that would not read back whole: a company name holding a line
// break would put a line of its own into the file (here a layer pricing method of 9); the
// write is refused and the file keeps its contents.
TEST_F(CompanySetupTest, NothingIsWrittenThatWouldNotReadBackWhole) {
  MakeCompany();
  ASSERT_TRUE(WriteCompanySetup().ok);
  const std::string before = Bytes("coinfow.dat");
  g.CompanyName = "Acme Supply\r\nLayer Pricing Method:9";
  messages_.clear();
  EXPECT_FALSE(WriteCompanySetup().ok);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("coinfow.dat was not written: it would not read back whole (line 2 (Layer Pricing "
                              "Method:9) has a layer pricing method that is not 1 to 5)"),
            std::string::npos)
      << messages_[0];
  EXPECT_EQ(Bytes("coinfow.dat"), before);
}

}  // namespace
}  // namespace tw
