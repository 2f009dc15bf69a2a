// The consolidated reports (Report 19 consolidated, Report 18c) and a listed company's current
// inputs file named outside its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files/company_setup.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "reports/report18/logic/report18c_build.h"
#include "reports/report18a-19-1/logic/report19_run.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using histco::CompanyShape;
using histco::PoolHistory;

class ConsolidatedInputsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClock([] { return DateSerial(2025, 3, 14) + 0.5; }); }
  void TearDown() override {
    SetClock(nullptr);
    ResetSharedState();
  }
  String Company(const char* folderName, const char* name) {
    const String folder = dir.path() + "/data/" + folderName + "/";
    fs::create_directories(folder);
    CompanyShape shape;
    shape.name = name;
    shape.periodsClosed = 3;
    shape.pools = {PoolHistory{"SHRINKING", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}},
                   PoolHistory{"GROWING", 1, {500, 600, 700}, {1.0, 1.1, 1.1}}};
    histco::WriteCompany(folder, shape);
    return folder;
  }
  static std::string Read(const String& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  testing::TempDir dir;
  WorkbookGrid book;
};

// A listed company whose setup, written in its own folder (its first line names it), names its
// current inputs file by a whole path outside that folder, as an older setup did, without a
// folder kept for it. Each consolidated report reads that file, or leaves the company out and
// names it and why; it never reads the company folder's file of the same name in its place,
// as the company's own reads do not.
TEST_F(ConsolidatedInputsTest, ACompanysCurrentInputsFileIsReadAsNamedOrTheCompanyIsLeftOut) {
  const String home = Company("HOME", "HOME CO");
  // The figures of the chosen file, as a company reading its own file of them reports them.
  const String ref = Company("REF", "REF CO");
  histco::WriteInputs(ref + "inputs12_31_2004.prn", {{1, 1300, 1.14}, {2, 800, 1.02}});
  ASSERT_TRUE(WriteCompanySetup().ok);
  const String lake = Company("LAKE", "LAKE CO");
  const String gone = dir.path() + "/gone/";
  const String outside = gone + "inputs12_31_2004.prn";
  histco::WriteInputs(lake + "inputs12_31_2004.prn", {{1, 1300, 1.04}, {2, 800, 1.02}});
  g.CurrentInputsFile = outside;
  ASSERT_TRUE(WriteCompanySetup().ok);
  {
    std::string setup = Read(lake + "coinfow.dat");
    ASSERT_EQ(setup.rfind("File named " + lake + "coinfow.dat containing", 0), 0u);
    ASSERT_NE(setup.find("LAST CURRENT DATA FILE SAVED:     " + outside), std::string::npos);
    // As an older setup: no folder kept for the file.
    if (const size_t at = setup.find("LAST CURRENT DATA FILE FOLDER"); at != std::string::npos)
      setup.erase(at, setup.find('\n', at) + 1 - at);
    std::ofstream(lake + "coinfow.dat", std::ios::binary | std::ios::trunc) << setup;
  }
  auto listed = [](const String& folder) { return folder.substr(0, folder.size() - 1) + "\\"; };
  auto list = [&](const String& folder) {
    ResetSharedState();
    book.Reset();
    g.DiskDriveDefault = home;
    g.WherePath = home;
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
    g.OrigDiskDriveDefault = home;
    KeepConsolidationHome();
    g.ConsolCompanyPaths(0) = listed(folder);
    g.ConsolPeriodIndex(0) = 4;  // the period under way
    g.ConsolLastCompanyPath = listed(folder);
    g.ConsolSavedCompany(1) = home;
    g.ConsolSavedCompany(2) = "2";
  };
  // Report 19 consolidated: the messages told and the detail sheet's rows from 10 on.
  auto report19 = [&](const String& folder, std::vector<String>& told) {
    list(folder);
    g.ConsolidatedReport19 = 1;
    Report19Parameters p;
    p.firstPool = 1;
    p.lastPool = 0;
    p.rowsFor = "P";
    Report19Hooks hooks;
    hooks.message = [&told](const String& text) { told.push_back(text); };
    EXPECT_TRUE(RunReport19(book, p, hooks).completed);
    book.SetSheet(1);
    std::vector<std::vector<String>> rows;
    for (Long row = 10; row <= book.MaxRow(); ++row) {
      rows.emplace_back();
      for (Long col = 1; col <= book.MaxCol(); ++col) rows.back().push_back(book.TextRC(row, col));
    }
    return rows;
  };
  // Report 18c: the build's result and its pool lines; `box` a text of the box it shows ("" for
  // none).
  auto report18c = [&](const String& folder, std::vector<std::vector<String>>& pools, const String& box = String()) {
    list(folder);
    ScriptedDialogs dialogs;
    if (!box.empty()) dialogs.ExpectMsgBox("CONSOLIDATED REPORT 18", TextMatch::Contains(box), vbOK);
    const Report18cBuildResult r = BuildReport18cWorkbook(book, Report18cHooks{});
    EXPECT_TRUE(r.completed) << r.failure;
    book.SetSheet(1);
    for (size_t i = 0; i < r.kinds.size(); ++i) {
      if (r.kinds[i] != Report18cRowKind::kPool) continue;
      pools.emplace_back();
      for (Long col = 1; col <= book.MaxCol(); ++col) pools.back().push_back(book.TextRC(static_cast<Long>(i) + 8, col));
    }
    return r;
  };

  std::vector<String> refTold;
  const std::vector<std::vector<String>> ref19 = report19(ref, refTold);
  ASSERT_EQ(ref19[0][0], "REF CO 12/31/2004");
  std::vector<std::vector<String>> ref18;
  ASSERT_TRUE(report18c(ref, ref18).leftOut.empty());
  ASSERT_EQ(ref18.size(), 2u);

  enum class Outside { kThere, kGoneOwnOfItsName, kGoneNone };
  for (const Outside c : {Outside::kThere, Outside::kGoneOwnOfItsName, Outside::kGoneNone}) {
    SCOPED_TRACE(static_cast<int>(c));
    fs::remove_all(gone);
    if (c == Outside::kThere) {
      fs::create_directories(gone);
      fs::copy_file(ref + "inputs12_31_2004.prn", outside);
    }
    if (c == Outside::kGoneNone) fs::remove(lake + "inputs12_31_2004.prn");
    const String refused = "The LIFO inputs file " + outside + " could not be read: it does not exist, and the company "
                           "folder holds " + lake + "inputs12_31_2004.prn under the same name, which is not taken in "
                           "its place.";

    std::vector<String> told;
    const std::vector<std::vector<String>> rows = report19(lake, told);
    std::vector<std::vector<String>> pools;
    const Report18cBuildResult r18 =
        report18c(lake, pools,
                  c == Outside::kGoneOwnOfItsName
                      ? dir.path() + "/data/LAKE: the LIFO inputs file " + outside
                      : String());
    EXPECT_EQ(g.CompanyName, "HOME CO");
    switch (c) {
      case Outside::kThere:
        EXPECT_TRUE(told.empty()) << told[0];
        ASSERT_GE(rows.size(), 5u);
        EXPECT_EQ(rows[0][0], "LAKE CO 12/31/2004");
        for (size_t i = 1; i < 5; ++i) EXPECT_EQ(rows[i], ref19[i]) << i;  // pools, total, grand total
        EXPECT_TRUE(r18.leftOut.empty()) << r18.leftOut[0];
        EXPECT_EQ(pools, ref18);
        break;
      case Outside::kGoneOwnOfItsName: {
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].rfind("LAKE CO is not included in totals: " + refused, 0), 0u) << told[0];
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[0][0], "LAKE CO 12/31/2004  Its LIFO inputs file cannot be read (see the note below).");
        EXPECT_EQ(rows[1][1], "GRAND TOTAL");
        EXPECT_EQ(rows[1][2], "0");
        String notes;
        for (const std::vector<String>& row : rows) notes += row[0] + " ";
        EXPECT_NE(notes.find("LAKE CO is not included in totals: The LIFO inputs file " + outside), String::npos)
            << notes;
        ASSERT_EQ(r18.leftOut.size(), 1u);
        EXPECT_EQ(r18.leftOut[0].rfind(dir.path() + "/data/LAKE: the LIFO inputs file " + outside, 0), 0u)
            << r18.leftOut[0];
        EXPECT_NE(r18.leftOut[0].find(refused), String::npos) << r18.leftOut[0];
        EXPECT_TRUE(pools.empty());
        break;
      }
      case Outside::kGoneNone:
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], "No data exists for this period for LAKE CO and will not be included in totals.");
        ASSERT_GE(rows.size(), 1u);
        EXPECT_EQ(rows[0][1], "GRAND TOTAL");
        EXPECT_TRUE(pools.empty());
        EXPECT_TRUE(r18.leftOut.empty());  // the company has no period under way to leave out
        break;
    }
  }
}

}  // namespace
}  // namespace tw
