// The IPIC run of the period after a close, when the index files do not reach its index
// month yet: LakesideStores (CPI, retail dual index, January over January) closes 1/31/2017
// with its shipped inputs, its data input workbook is loaded again with the sheet's year one
// up (1/31/2018), and the Start runs. The bundled files end in October 2017 and there is no
// indx2018.cpi, so the run asks which indexes to use; each answer runs with the files its
// button names, for the deflator and the inflator alike, and the settings are as they were
// once the run is over. The first answer prices the period's own months, from January 2017,
// where the 1/31/2017 close's indexes ended, never the year that close booked.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "core/state/layer_pricing.h"
#include "driver_test_support.h"
#include "ipic/datainput/logic/after_run.h"
#include "ipic/datainput/logic/data_input_load.h"
#include "ipic/datainput/logic/screen_commands.h"
#include "ipic/datainput/logic/start_categories.h"
#include "ipic/datainput/logic/start_command.h"
#include "ipic/indexfiles/logic/index_period.h"
#include "platform/basic/convert.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/textfile.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test_support::IpicDriverTest;

const fs::path kSampleData = fs::path(TW_SOURCE_DIR) / "sample-data";

class SecondIpicPeriod : public IpicDriverTest {
 protected:
  void SetUp() override {
    IpicDriverTest::SetUp();
    ResetSharedState();
    fs::copy(kSampleData / "LakesideStores", root_ / "data/LakesideStores", fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(kSampleData / "bls")) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), root_ / "prog/bls" / entry.path().filename());
    }
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.HoldSysInfoData = (root_ / "data").string();
    g.ProgramVersion = "5.4.14";
    g.WherePath = g.DiskDriveDefault = (root_ / "data/LakesideStores").string() + "/";
    g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "second period";
  }

  // The 1/31/2017 close with the shipped inputs, then the workbook loaded again, its year one
  // up, and the Start up to the run.
  void CloseThenStartTheNextPeriod(test_support::WorkbookDataInputScreen& screen) {
    ASSERT_TRUE(ReadCompanySetup().ok);
    ASSERT_EQ(g.PeriodsClosed, 6);
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
    ASSERT_EQ(g.PeriodsClosed, 7);
    ASSERT_TRUE(ReadCompanySetup().ok);
    ASSERT_TRUE(GetIpicInfo().ok);
    g.IpicCheckBox1 = 0;
    screen.workbook = g.DiskDriveDefault + "IPICDataInput2017.xlsx";
    ASSERT_EQ(LoadDataInputWorkbook(screen), DataInputLoadEnd::Loaded);
    ASSERT_TRUE(ChangeSheetYear(screen.grid, true));  // the period arrow up: 1/31/2018
    StartContext start;
    ASSERT_EQ(RunStartBeforeRun(screen, start), StartOutcome::ScanDone);
    ASSERT_EQ(g.IpicYear, 2018);
    ASSERT_EQ(g.IpicPeriod, g.PeriodsClosed + 1);
  }
};

TEST_F(SecondIpicPeriod, EitherAnswerRunsWithTheIndexFilesItNames) {
  struct Case {
    const char* answer;
    const char* button;  // the button pressed
    const char* currentMonth;
    Integer currentYear;
    const char* priorMonth;
    Integer priorYear;
    double poolIndex[4];  // by hand, below
  };
  // Each pool's index by hand: the harmonic mean of its lines' relatives, new CPI series of
  // the shipped files (OCT2017 of indx2017.cpi over JAN2017 of indx2017.cpi, or over OCT2016
  // of indx2016.cpi), weighted by the sheet's FIFO dollars. Pool 1: 612,400 + 388,200 +
  // 274,900 over 612,400 / (235.462 / 239.922) + 388,200 / (223.976 / 225.002) +
  // 274,900 / (176.990 / 177.995) = 0.988423.
  const Case cases[] = {
      {"0", "Use indexes from JAN2017 to OCT2017.", "OCT", 2017, "JANUARY", 2017,
       {0.988423, 1.020831, 0.969326, 1.025049}},
      {"1", "Use the latest 12 months ended OCT2017 indexes.", "OCT", 2017, "OCT", 2016,
       {0.992631, 1.021487, 0.975381, 1.020041}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TearDown();
    SetUp();
    host_.boxes.clear();
    host_.messages.clear();
    test_support::WorkbookDataInputScreen screen;
    ScriptedDialogs dialogs;
    ASSERT_NO_FATAL_FAILURE(CloseThenStartTheNextPeriod(screen));
    ASSERT_TRUE(RunsInflatorIndex(g.LayerPricingMethod));
    const std::string settingsBefore = ReadFileBytes(g.DiskDriveDefault + "ipicinfw.dat");
    host_.boxAnswers = {c.answer};
    RunIpicCalculation();

    // The box, once, offering what can run: its title names the file the index month's year
    // would be in, its prompt the file whose latest indexes the answers use.
    ASSERT_EQ(host_.boxes.size(), 1u);
    const CustomMsgBoxRequest& box = host_.boxes[0];
    EXPECT_EQ(box.title, "Indexes not found in indx2018.cpi");
    EXPECT_EQ(box.button1, "Use indexes from JAN2017 to OCT2017.");
    EXPECT_EQ(box.button2, "Use the latest 12 months ended OCT2017 indexes.");
    EXPECT_NE(box.prompt.find("No indx2018.cpi file is in the index folders: the latest indexes, OCT2017, are those of "),
              String::npos)
        << box.prompt;
    EXPECT_NE(box.prompt.find("/bls/indx2017.cpi."), String::npos) << box.prompt;
    EXPECT_NE(box.prompt.find("The inflator's JANUARY 2018 indexes were not found either"), String::npos)
        << box.prompt;
    // The run reached its end: no index file missing, nothing left without an index.
    for (const auto& m : host_.messages) ADD_FAILURE() << m.title << ": " << m.prompt;
    ASSERT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    EXPECT_TRUE(g.IpicRunErrors.empty());
    EXPECT_EQ(g.RunFlags(12), 1);
    // Deflator and inflator read the months the button names.
    EXPECT_EQ(g.IndexMonth(), c.currentMonth);
    EXPECT_EQ(g.IndexYear, c.currentYear);
    EXPECT_EQ(g.PriorYearIndexMonth(), c.priorMonth);
    EXPECT_EQ(g.PriorIndexYear, c.priorYear);
    EXPECT_EQ(g.InflatorIndexMonth(), c.currentMonth);
    EXPECT_EQ(g.InflatorIndexYear, c.currentYear);
    EXPECT_EQ(g.InflatorPriorYearIndexMonth(), c.priorMonth);
    EXPECT_EQ(g.InflatorPriorIndexYear, c.priorYear);
    for (Integer p = 1; p <= 4; ++p) {
      SCOPED_TRACE("pool " + std::to_string(p));
      // The inflator's months are the deflator's here: the same index.
      for (const double index : {static_cast<double>(g.PoolIpicIndex(2, p)), static_cast<double>(g.InflatorPoolIpicIndex(2, p))}) {
        EXPECT_NEAR(index, c.poolIndex[p - 1], 1e-6);
      }
    }
    // Report 24-I's heading names the inflator months read.
    EXPECT_EQ(g.Report24ITable.Get(6, 4), "OCT");
    EXPECT_EQ(g.Report24ITable.Get(7, 4), CStr(c.currentYear));
    EXPECT_EQ(g.Report24ITable.Get(7, 5), CStr(c.priorYear));
    // After the run the settings are the company's own again, also the inflator months.
    RestoreIndexMonths(g.SavedIndexMonth, g.SavedPriorIndexMonth);
    EXPECT_EQ(g.IndexMonth(), "JANUARY");
    EXPECT_EQ(g.PriorYearIndexMonth(), "JANUARY");
    EXPECT_EQ(g.InflatorIndexMonth(), "JANUARY");
    EXPECT_EQ(g.InflatorPriorYearIndexMonth(), "JANUARY");
    EXPECT_EQ(ReadFileBytes(g.DiskDriveDefault + "ipicinfw.dat"), settingsBefore);
  }
}

}  // namespace
}  // namespace tw
