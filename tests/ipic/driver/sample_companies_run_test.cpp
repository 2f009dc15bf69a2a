// The sample companies through a whole IPIC run, as the data input screen's Start takes
// them: a copy of the company folder, its setup and IPIC settings read, its data input
// workbook loaded and taken through the Start's phases before the run, then
// RunIpicCalculation with the recorder host answering, and the route after it. HarborHardware
// is the PPI company, LakesideStores the CPI one (retail, dual index, so the inflator twins
// run too).
//
// The sample BLS index files cover 2015 to October 2017, the companies' workbooks later
// years: the run year is set to one the files cover after the Start (HarborHardware
// December 2016 over December 2015, LakesideStores January 2017 over January 2016).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "driver_test_support.h"
#include "ipic/datainput/logic/after_run.h"
#include "ipic/datainput/logic/data_input_load.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "ipic/datainput/logic/start_categories.h"
#include "ipic/datainput/logic/start_command.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test_support::IpicDriverTest;

const fs::path kSampleData = fs::path(TW_SOURCE_DIR) / "sample-data";

// The data input screen without its window: the grid, the spreadsheet-file component, and
// the Open dialog answered with the company's workbook.
class SampleScreen : public DataInputScreen {
 public:
  WorkbookGrid grid;
  ExcelFileGrid spread;
  String workbook;

  WorkbookGrid& Grid() override { return grid; }
  ExcelFileGrid& Spread() override { return spread; }
  String ShowOpenDialog(const DataInputDialogRequest&) override { return workbook; }
  void SetMainCaption(const String&) override {}
  void SetCommand3Caption(const String&) override {}
  void SetCommand7Visible(bool) override {}
  void SetCheck1(Integer) override {}
  void ShowTenPercentTotal(bool, const String&) override {}
  String TenPercentText() override { return String(); }
  void SetLabel2(const String&) override {}
  void SetPeriodLabels(bool, const String&, const String&) override {}
  void SetStatus(bool, const String&) override {}
  void SetZoomText(const String&) override {}
  void SetHourglass(bool) override {}
  void RefreshMainMenuCaptions() override {}
};

struct SampleCompany {
  const char* folder;
  const char* workbook;
  Integer runYear;  // a year the sample index files cover
  const char* indexKind;
  int pools;
  int handPool;
  double handIndex;
};

// How many rows of the table have a first cell starting with the text.
int RowsStarting(const IpicReportTable& table, const std::string& text) {
  int n = 0;
  for (long r = 1; r <= table.UBound(1); ++r) n += table.Get(r, 1).rfind(text, 0) == 0 ? 1 : 0;
  return n;
}

class SampleCompaniesRun : public IpicDriverTest, public ::testing::WithParamInterface<SampleCompany> {
 protected:
  void SetUp() override {
    IpicDriverTest::SetUp();
    ResetSharedState();  // the company's own settings only
    const SampleCompany& company = GetParam();
    fs::copy(kSampleData / company.folder, root_ / "data" / company.folder, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(kSampleData / "bls")) {
      fs::copy_file(entry.path(), root_ / "prog/bls" / entry.path().filename());
    }
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.HoldSysInfoData = (root_ / "data").string();
    g.ProgramVersion = "5.4.14";
    g.WherePath = g.DiskDriveDefault = (root_ / "data" / company.folder).string() + "/";
    g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "sample run";
  }
};

TEST_P(SampleCompaniesRun, RunsToTheYearWithFilledReportTables) {
  const SampleCompany& company = GetParam();
  ScriptedDialogs dialogs;
  ASSERT_TRUE(ReadCompanySetup().ok);
  ASSERT_TRUE(GetIpicInfo().ok);
  g.IpicCheckBox1 = 0;

  // The screen's load and its Start up to the run (the row scan, the merge of rows, the
  // discontinued categories).
  SampleScreen screen;
  screen.workbook = g.DiskDriveDefault + company.workbook;
  ASSERT_EQ(LoadDataInputWorkbook(screen), DataInputLoadEnd::Loaded);
  StartContext start;
  ASSERT_EQ(RunStartBeforeRun(screen, start), StartOutcome::ScanDone);
  g.IpicYear = company.runYear;

  RunIpicCalculation();
  for (const auto& m : host_.messages) ADD_FAILURE() << m.title << ": " << m.prompt;
  for (const auto& b : host_.boxes) ADD_FAILURE() << "custom box: " << b.title;
  ASSERT_EQ(g.IpicYear, company.runYear);
  EXPECT_EQ(g.IndexKindLabel, company.indexKind);
  EXPECT_EQ(host_.meter.back(), 100);
  EXPECT_TRUE(g.IpicRunErrors.empty());

  // Every pool has its index, finite and plausible, and its row of Report 23S.
  const bool dual = g.LayerPricingMethod > 4;
  for (Integer p = 1; p <= company.pools; ++p) {
    SCOPED_TRACE("pool " + std::to_string(p));
    const double index = g.PoolIpicIndex(2, p);
    EXPECT_TRUE(std::isfinite(index));
    EXPECT_GT(index, 0.5);
    EXPECT_LT(index, 2.0);
    EXPECT_EQ(g.Report23STable.Get(7 + p, 1), std::to_string(p));
    EXPECT_FALSE(g.Report23STable.Get(7 + p, 4).empty());
    if (dual) {
      const double inflator = g.InflatorPoolIpicIndex(2, p);
      EXPECT_TRUE(std::isfinite(inflator));
      EXPECT_GT(inflator, 0.5);
      EXPECT_LT(inflator, 2.0);
    }
  }
  EXPECT_GT(g.TotalIpicDollars, 0);
  // Reports 23 and 24: a heading row per pool; Report 23 closes each pool with its totals.
  for (Integer p = 1; p <= company.pools; ++p) {
    const std::string heading = "POOL NUMBER:" + std::to_string(p) + " " + g.PoolName(p);
    EXPECT_EQ(RowsStarting(g.Report23Table, heading), 1) << heading;
    EXPECT_EQ(RowsStarting(g.Report24Table, heading), 1) << heading;
    EXPECT_EQ(RowsStarting(g.Report23Table, "Pool " + std::to_string(p) + " Totals"), 1) << p;
  }
  // The Start goes on to the reports.
  std::vector<std::string> opened;
  const RunRoute route = RouteByRunStatus({[&] { opened.push_back("menu"); }, [&] { opened.push_back("pools"); },
                                           [&] { opened.push_back("reports"); }});
  EXPECT_EQ(route, RunRoute::Reports);
  EXPECT_EQ(opened, std::vector<std::string>{"reports"});
  // One pool worked by hand (harmonic mean of the categories' relatives, the index files'
  // values as printed).
  EXPECT_NEAR(g.PoolIpicIndex(2, company.handPool), company.handIndex, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(SampleIpic, SampleCompaniesRun,
                         ::testing::Values(
                             // Pool 5: 1132 and 113211 (priced from 1132, 171.6 / 169.8) for 357,100,
                             // 1215 (263.5 / 258.1) for 47,600.
                             SampleCompany{"HarborHardware", "IPICDataInput2023.xlsx", 2016, "PPI", 5, 5,
                                           404700 / (357100 / (171.6 / 169.8) + 47600 / (263.5 / 258.1))},
                             // Pool 4: SEFL01 (332.772 / 326.236) for 233,500, SEFM02 (147.6 / 147.622)
                             // for 176,900.
                             SampleCompany{"LakesideStores", "IPICDataInput2022.xlsx", 2017, "CPI", 4, 4,
                                           410400 / (233500 / (332.772 / 326.236) + 176900 / (147.6 / 147.622))}),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace tw
