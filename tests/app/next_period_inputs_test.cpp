// After a close the inputs the period was closed from are spent: the reports that project
// the period now under way (Reports 18, 18a, 18c, 19 and the consolidation's period choice)
// say no inputs are saved for it, whichever file the period was closed from, until the
// user saves that period's own inputs; then they all take that file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/file_result.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18/logic/report18c_build.h"
#include "reports/report18a-19-1/logic/report18a_build.h"
#include "reports/report18a-19-1/logic/report19_run.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/one_company_consolidation.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// What the readers of the period under way take from the company now open.
struct Projections {
  bool saved = false;            // NextPeriodInputsFileSaved
  bool report18 = false;         // Report 18 has the projected sheet
  bool report18a = false;        // Report 18a too
  String report18cHeader;        // Report 18c's company line at the period under way ("" when left out)
  String consolInputsColumn;     // the consolidation's "Next Year to be Closed LIFO Inputs File Name"
  String consolNextPeriod;       // its period shown for "Next period to be closed"
  bool report19Offers = false;   // Report 19 offers the unclosed year
};

class NextPeriodInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prog = root / "prog";
    fs::create_directories(prog);
    fs::current_path(prog);
  }
  void TearDown() override {
    fs::current_path(fs::temp_directory_path());
    ResetSharedState();
  }

  std::string Copy(const std::string& name) {
    const std::string folder = root / ("data/" + name);
    fs::create_directories(folder);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", folder, fs::copy_options::recursive);
    return folder + "/";
  }
  static void Open(const std::string& folder) {
    ResetSharedState();
    g.WherePath = g.DiskDriveDefault = g.OrigDiskDriveDefault = folder;
    g.WhereFile = folder + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
  }

  static Projections Seen(const std::string& folder) {
    Projections seen;
    Open(folder);
    seen.saved = NextPeriodInputsFileSaved();
    {
      WorkbookGrid book;
      const Report18BuildResult r = BuildReport18Workbook(book);
      EXPECT_TRUE(r.completed);
      seen.report18 = r.projected;
    }
    Open(folder);
    {
      WorkbookGrid book;
      seen.report18a = BuildReport18aWorkbook(book).projected;
    }
    Open(folder);
    for (const String& option : Report19YearOptions()) seen.report19Offers |= option.rfind("Unclosed year=", 0) == 0;

    Open(folder);
    KeepConsolidationHome();
    g.ConsolCompanyPaths.Clear();
    g.ConsolCompanyPaths(0) = folder;
    {
      WorkbookGrid grid;
      const ConsolPeriodSheet sheet = LoadConsolPeriodSheet(grid);
      seen.consolInputsColumn = grid.TextRC(1, 7);
      ApplyConsolYearOption(grid, 0, static_cast<int>(sheet.options.size()));  // next period to be closed
      seen.consolNextPeriod = grid.TextRC(1, 6);
    }
    Open(folder);
    test_support::ChooseOneCompanyAt(folder, static_cast<Integer>(g.PeriodsClosed + 1));
    {
      WorkbookGrid book;
      const Report18cBuildResult r = BuildReport18cWorkbook(book);
      EXPECT_TRUE(r.completed) << r.failure;
      book.SetSheet(1);
      for (Long row = 8; row <= book.MaxRow(); ++row)
        if (r.KindOf(row) == Report18cRowKind::kCompanyHeader) seen.report18cHeader = book.TextRC(row, 1);
    }
    return seen;
  }

  testing::TempDir root;
  std::string prog;
};

// Closed by hand from the period's own file or from a file of another name (an IPIC run's),
// then the period under way's own file saved.
TEST_F(NextPeriodInputsTest, AClosedPeriodsInputsAreNeverProjectedAsTheNextPeriods) {
  for (const char* closedFrom : {"inputs12_31_2016.prn", "IPICDataInput2016.prn"}) {
    SCOPED_TRACE(closedFrom);
    const std::string folder = Copy(closedFrom);
    Open(folder);
    // Before the close the 2016 inputs are those of the period under way.
    if (String(closedFrom) != g.CurrentInputsFile) {
      ASSERT_TRUE(ReadLifoInputsFile().ok);
      ASSERT_TRUE(SaveLifoInputsFileAndSetup(folder + closedFrom).ok);
    }
    const Projections before = Seen(folder);
    EXPECT_TRUE(before.saved && before.report18 && before.report18a && before.report19Offers);
    EXPECT_EQ(before.consolInputsColumn, closedFrom);
    EXPECT_EQ(before.consolNextPeriod, "12/31/2016");
    EXPECT_NE(before.report18cHeader.find(String("LIFO inputs file is ") + closedFrom), String::npos)
        << before.report18cHeader;

    Open(folder);
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains(closedFrom), vbYes);
      ClosePeriod();
    }
    ASSERT_EQ(g.ErrorFlag, 0);
    ASSERT_EQ(g.PeriodName(g.PeriodsClosed), "12/31/2016");
    EXPECT_EQ(g.DataModified, 0);
    EXPECT_NE(ClosedPeriodOfInputsFile(g.CurrentInputsFile), 0) << g.CurrentInputsFile;

    const Projections after = Seen(folder);
    EXPECT_FALSE(after.saved);
    EXPECT_FALSE(after.report18);
    EXPECT_FALSE(after.report18a);
    EXPECT_FALSE(after.report19Offers);
    EXPECT_EQ(after.consolInputsColumn, kConsolNoInputsFile);
    EXPECT_EQ(after.consolNextPeriod, kConsolNoData);
    EXPECT_EQ(after.report18cHeader, "");  // the company has nothing to show for 2017

    // Closing again from the spent file names it as a closed period's in the question.
    Open(folder);
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains("inputs file of the closed period 12/31/2016"),
                           vbNo);
      ClosePeriod();
    }
    EXPECT_EQ(g.PeriodName(g.PeriodsClosed), "12/31/2016");

    // The 2017 inputs saved: every reader takes them.
    Open(folder);
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    ASSERT_TRUE(SaveLifoInputsFileAndSetup(folder + "inputs12_31_2017.prn").ok);
    const Projections saved = Seen(folder);
    EXPECT_TRUE(saved.saved && saved.report18 && saved.report18a && saved.report19Offers);
    EXPECT_EQ(saved.consolInputsColumn, "inputs12_31_2017.prn");
    EXPECT_EQ(saved.consolNextPeriod, "12/31/2017");
    EXPECT_NE(saved.report18cHeader.find("LIFO inputs file is inputs12_31_2017.prn"), String::npos)
        << saved.report18cHeader;
  }
}

}  // namespace
}  // namespace tw
