// Writes the demo companies of sample-data/ through the program's own writers, closing
// their periods with ClosePeriod from LIFO inputs files. Runs only on request:
//   TW_WRITE_SAMPLE_DATA=1 engine_tests --gtest_filter='SampleData.*'
// (or TW_WRITE_SAMPLE_DATA=<folder> to write them elsewhere). The companies' stored paths
// read as on Windows ("C:\..."), the drive mapped to the sample-data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "company_builder.h"
#include "core/engine/period_close.h"
#include "core/files/file_result.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"

namespace tw {
namespace {

using engine_test::CompanyShape;
using engine_test::CreateCompany;
using engine_test::PeriodInput;
using engine_test::WriteInputs;

struct DemoCompany {
  String folderName;
  CompanyShape shape;
  int indexRoundingPrecision = 0;
  // Inputs of periods 2, 3, ... in order; the last entry stays the current inputs file.
  std::vector<std::map<int, PeriodInput>> periods;
};

PeriodInput Cost(double fifo, double index) { return PeriodInput{fifo, index, 1, 0, 0}; }
PeriodInput Retail(double fifo, double index, double pricing, double lifoCc, double fifoCc) {
  return PeriodInput{fifo, index, pricing, lifoCc, fifoCc};
}

std::vector<DemoCompany> DemoCompanies() {
  std::vector<DemoCompany> companies;

  // A hardware distributor on cost LIFO, single index; a fifth pool opened in 2011. Its
  // period under way is December 2016, a year the bundled BLS files hold whole.
  DemoCompany harbor;
  harbor.folderName = "HarborHardware";
  harbor.shape.name = "HARBOR HARDWARE SUPPLY CO.";
  harbor.shape.basis = CostMethod;
  harbor.shape.method = SingleIndex;
  harbor.shape.labels = {"12/31/2008"};
  harbor.shape.pools = {{"HARDWARE", 1, 1250000},
                       {"PLUMBING", 1, 640000},
                       {"ELECTRICAL", 1, 885000},
                       {"PAINT & SUNDRIES", 1, 312500},
                       {"OUTDOOR POWER EQUIPMENT", 4, 0}};
  const double harborFifo[5][8] = {
      {1318400, 1402900, 1377250, 1455800, 1610300, 1702650, 1688000, 1745200},
      {655200, 702300, 668900, 690450, 745600, 812300, 798150, 820400},
      {901700, 874300, 930800, 988200, 1102500, 1150900, 1190400, 1222600},
      {305900, 298400, 321700, 334800, 362100, 355600, 371900, 380250},
      {0, 0, 215000, 228400, 251900, 244300, 263800, 270100}};
  const double harborIndex[5][8] = {
      {1.021, 1.018, 1.026, 1.032, 1.058, 1.071, 1.034, 1.022},
      {1.015, 1.019, 1.022, 1.028, 1.061, 1.069, 1.029, 1.024},
      {1.012, 1.016, 1.024, 1.03, 1.066, 1.075, 1.031, 1.02},
      {1.009, 1.011, 1.02, 1.025, 1.047, 1.052, 1.027, 1.018},
      {1, 1, 1, 1.024, 1.05, 1.06, 1.03, 1.021}};
  for (int i = 0; i < 8; ++i) {
    std::map<int, PeriodInput> period;
    for (int p = 0; p < 5; ++p) {
      if (p == 4 && i < 2) continue;  // the new pool starts in the fourth period
      period[p + 1] = Cost(harborFifo[p][i], harborIndex[p][i]);
    }
    harbor.periods.push_back(period);
  }
  companies.push_back(harbor);

  // A department store group's food halls on retail LIFO with the dual index method and
  // UNICAP rates per pool; fiscal years end on January 31. Its period under way is January
  // 2017, whose CPI indexes and the prior January's are in the bundled BLS files.
  DemoCompany lakeside;
  lakeside.folderName = "LakesideStores";
  lakeside.shape.name = "LAKESIDE DEPARTMENT STORES, INC.";
  lakeside.shape.basis = RetailMethod;
  lakeside.shape.method = DualIndex;
  lakeside.shape.unicap = UnicapMultipleRates;
  lakeside.shape.labels = {"1/31/2011"};
  lakeside.shape.pools = {{"CEREALS & BREAD", 1, 2400000, 0.58, 0.61},
                         {"MEATS & BAKED SWEETS", 1, 1650000, 0.60, 0.63},
                         {"DAIRY & FRUIT", 1, 3100000, 0.55, 0.59},
                         {"VEGETABLES & FROZEN", 1, 980000, 0.52, 0.56}};
  const double lakesideFifo[4][6] = {{2515000, 2604800, 2488300, 2702900, 2950400, 3012700},
                                     {1702300, 1688900, 1745600, 1812000, 1960300, 1988400},
                                     {3055200, 3210700, 3388100, 3290500, 3512800, 3605900},
                                     {1012400, 1084900, 1120300, 1098700, 1185200, 1230600}};
  const double lakesideIndex[4][6] = {{1.018, 1.022, 1.015, 1.031, 1.064, 1.038},
                                      {1.014, 1.019, 1.021, 1.027, 1.059, 1.033},
                                      {1.011, 1.017, 1.024, 1.029, 1.071, 1.041},
                                      {1.025, 1.028, 1.019, 1.034, 1.055, 1.036}};
  const double lakesideLifoCc[4] = {0.58, 0.6, 0.55, 0.52};
  const double lakesideFifoCc[4] = {0.61, 0.63, 0.59, 0.56};
  for (int i = 0; i < 6; ++i) {
    std::map<int, PeriodInput> period;
    for (int p = 0; p < 4; ++p) {
      const double index = lakesideIndex[p][i];
      period[p + 1] = Retail(lakesideFifo[p][i], index, 1 + (index - 1) * 0.8, lakesideLifoCc[p] + 0.002 * i,
                             lakesideFifoCc[p] + 0.001 * i);
    }
    lakeside.periods.push_back(period);
  }
  companies.push_back(lakeside);

  // A farm equipment dealer on cost LIFO, dual index at the prior year-end index, amounts
  // in thousands, indexes rounded to 4 decimals; the used equipment pool (a FIFO pool)
  // was sold out in 2016 and restocked.
  DemoCompany prairie;
  prairie.folderName = "PrairieEquipment";
  prairie.shape.name = "PRAIRIE FARM EQUIPMENT";
  prairie.shape.basis = CostMethod;
  prairie.shape.method = DualPriorYearEnd;
  prairie.shape.roundToThousands = -3;
  prairie.shape.labels = {"2011"};
  prairie.shape.pools = {{"NEW TRACTORS & COMBINES", 1, 4820}, {"PARTS & ATTACHMENTS", 1, 1215},
                        {"~USED EQUIPMENT", 1, 760}};
  prairie.indexRoundingPrecision = 4;
  const double prairieFifo[3][10] = {{5015, 5380, 4950, 5210, 5640, 5905, 6120, 6870, 7240, 7105},
                                     {1262, 1318, 1295, 1342, 1401, 1388, 1452, 1590, 1655, 1702},
                                     {805, 690, 720, 0, 410, 530, 585, 640, 702, 688}};
  const double prairieIndex[3][10] = {{1.024, 1.031, 1.018, 1.022, 1.027, 1.019, 1.025, 1.068, 1.052, 1.029},
                                      {1.017, 1.021, 1.014, 1.019, 1.023, 1.016, 1.02, 1.055, 1.043, 1.024},
                                      {1.01, 1.012, 1.008, 1, 1.011, 1.009, 1.013, 1.04, 1.031, 1.015}};
  for (int i = 0; i < 10; ++i) {
    std::map<int, PeriodInput> period;
    for (int p = 0; p < 3; ++p) period[p + 1] = Cost(prairieFifo[p][i], prairieIndex[p][i]);
    prairie.periods.push_back(period);
  }
  companies.push_back(prairie);
  return companies;
}

String InputsFileName(const String& label) {
  String name;
  for (char c : label) name += (c >= '0' && c <= '9') ? c : '_';
  return "inputs" + name + ".prn";
}

// Writes every demo company into its folder under `root`, the drive C: mapped to `root`.
void WriteDemoCompanies(const std::filesystem::path& root) {
  std::filesystem::create_directories(root);
  MapDrive("C:", root.string());
  SetFileMessageSink([](const String& message, const String& title) { ADD_FAILURE() << title << ": " << message; });

  for (const DemoCompany& company : DemoCompanies()) {
    SCOPED_TRACE(company.folderName);
    // Files saved by the screens (the UNICAP rates, the IPIC settings and the IPIC data
    // input workbook) are not made here: keep them.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> kept;
    for (const char* name : {"uccrates.xlp", "ipicinfw.dat", "IPICDataInput2016.xlsx", "IPICDataInput2017.xlsx"}) {
      const std::filesystem::path file = root / company.folderName / name;
      if (!std::filesystem::exists(file)) continue;
      const std::filesystem::path saved = root / (company.folderName + "." + name + ".keep");
      std::filesystem::copy_file(file, saved, std::filesystem::copy_options::overwrite_existing);
      kept.emplace_back(saved, file);
    }
    std::filesystem::remove_all(root / company.folderName);
    std::filesystem::create_directories(root / company.folderName);
    for (const auto& [saved, file] : kept) std::filesystem::rename(saved, file);
    ResetSharedState();
    const String folder = "C:\\" + company.folderName + "\\";
    CreateCompany(folder, company.shape);
    g.IndexRoundingPrecision = static_cast<Integer>(company.indexRoundingPrecision);
    for (size_t i = 0; i < company.periods.size(); ++i) {
      const Integer next = static_cast<Integer>(g.PeriodsClosed + 1);
      WriteInputs(InputsFileName(g.PeriodName(next)), company.periods[i]);
      if (i + 1 == company.periods.size()) break;  // the last inputs stay under way
      ScriptedDialogs dialogs;
      g.QuietMode = 1;
      ClosePeriod();
      ASSERT_EQ(g.PeriodsClosed, next);
      ASSERT_EQ(g.ErrorFlag, 0);
    }
    // The inputs file under way is named by its file name alone, which the program finds in
    // the company's own folder wherever the folder is copied (no drive of another system).
    g.CurrentInputsFile = InputsFileName(g.PeriodName(g.PeriodsClosed + 1));
    ASSERT_TRUE(WriteCompanySetup().ok);
  }
  SetFileMessageSink(nullptr);
  UnmapDrive("C:");
  ResetSharedState();
}

// The sample companies name their inputs file without a folder of another system.
TEST(SampleData, InputsFilesAreNamedInTheirOwnFolder) {
  const std::filesystem::path stored = std::filesystem::path(TW_SOURCE_DIR) / "sample-data";
  if (!std::filesystem::is_directory(stored)) GTEST_SKIP() << "sample-data/ is not there";
  for (const DemoCompany& company : DemoCompanies()) {
    SCOPED_TRACE(company.folderName);
    const std::string setup = ReadFileBytes((stored / company.folderName / "coinfow.dat").string());
    const std::string key = "LAST CURRENT DATA FILE SAVED:";
    const size_t at = setup.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::string value = Trim(setup.substr(at + key.size(), setup.find('\r', at) - at - key.size()));
    EXPECT_EQ(value.find_first_of(":\\/"), std::string::npos) << value;
    EXPECT_TRUE(std::filesystem::exists(stored / company.folderName / value)) << value;
  }
}

TEST(SampleData, WriteDemoCompanies) {
  const char* request = std::getenv("TW_WRITE_SAMPLE_DATA");
  if (request == nullptr || *request == '\0') GTEST_SKIP() << "set TW_WRITE_SAMPLE_DATA to write sample-data/";
  const std::filesystem::path root =
      std::string(request) == "1" ? std::filesystem::path(TW_SOURCE_DIR) / "sample-data" : std::filesystem::path(request);
  WriteDemoCompanies(root);
}

// Closing the demo companies again gives the files of sample-data/ byte for byte (the
// history written through the close's batch included).
TEST(SampleData, ClosingAgainGivesTheStoredFiles) {
  const std::filesystem::path stored = std::filesystem::path(TW_SOURCE_DIR) / "sample-data";
  if (!std::filesystem::is_directory(stored)) GTEST_SKIP() << "sample-data/ is not there";
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("tw_sample_data_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  WriteDemoCompanies(root);
  int compared = 0;
  for (const DemoCompany& company : DemoCompanies()) {
    for (const auto& entry : std::filesystem::directory_iterator(root / company.folderName)) {
      const std::filesystem::path name = entry.path().filename();
      const std::filesystem::path expected = stored / company.folderName / name;
      ASSERT_TRUE(std::filesystem::exists(expected)) << company.folderName << "/" << name.string();
      EXPECT_TRUE(ReadFileBytes(entry.path().string()) == ReadFileBytes(expected.string()))
          << company.folderName << "/" << name.string() << " differs from sample-data";
      ++compared;
    }
  }
  EXPECT_GT(compared, 20);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tw
