// A pool's base-period mark moved on Company Setup's periods sheet while the layer history holds
// the records of its closed periods, followed on HarborHardware as a user does it: the mark
// double-clicked into another row (or cleared), then Main Menu. Read from another base period
// the pool's records would be taken for other periods, and the next close would book the pool
// as a new base layer and write its record over the pool's first one. The sheet's save asks,
// naming the records: Yes keeps the base period, No saves nothing. A setup saved with the mark
// moved all the same (as an earlier version saved it) is refused by every close road, which
// writes nothing; a pool new in the period closed, unclosed and closed again still closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app_test_support.h"
#include "controls/brdialog/file_dialog.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_commands.h"
#include "input/logic/screen3_load.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "shell/batch/batch_run.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/pools_periods_sheets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmCopyR.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class BaseMarkMovedTest : public app_test::SampleCompaniesTest {
 protected:
  void SetUp() override {
    SampleCompaniesTest::SetUp();
    fs::remove_all(root_ / "data" / "LakesideStores");  // the batch runs over HarborHardware alone
  }
  fs::path Company() const { return root_ / "data" / "HarborHardware"; }
  std::string Bytes(const char* name) const { return test_support::RawFileBytes(Company() / name); }
  void FreshCopy() {
    fs::remove_all(Company());
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", Company(), fs::copy_options::recursive);
  }

  // bhist.dat after the 12/31/2016 close of the company as shipped, in a copy of its own.
  std::string ClosedAsShipped() {
    return app_test::HarborHardwareClosedAsShipped(root_ / "reference" / "HarborHardware");
  }

  // HarborHardware's main menu, opened from the company selection.
  frmMAIN* OpenMainMenu() { return app_test::OpenMainMenuOf("HarborHardware"); }

  // Company Setup from the main menu, on its periods sheet, pool `pool`'s column double-clicked
  // in row `row` (0: on its mark, which clears it). Pools 1 to 5 are named: column pool + 1.
  FrmCoInfoA* SetupWithMarkMoved(frmMAIN* menu, Integer pool, Long row) {
    menu->Command3_Click();
    FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
    EXPECT_NE(setup, nullptr);
    if (setup == nullptr) return nullptr;
    setup->Command3_Click();  // "Go to Period Maintenance"
    const Long col = pool + 1;
    const Long marked = g.PoolBasePeriod(pool);
    EXPECT_TRUE(IsBaseMarkCell(setup->Book(), marked, col));
    setup->F1Book1_DblClick(row == 0 ? marked : row, col);
    EXPECT_EQ(IsBaseMarkCell(setup->Book(), marked, col), row == marked);
    return setup;
  }

  // The screen left without saving, its question answered Yes.
  static void LeaveWithoutSaving(FrmCoInfoA* setup) {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("COMPANY SETUP NOT SAVED", TextMatch::Any(), vbYes);
    setup->Form_CloseBox();
    dialogs.Verify();
  }
};

// The question names the pool, the records and both base periods; Yes keeps the base period the
// records are stored from (the close then books the pool from its history, as the company as
// shipped closes), No saves nothing and the screen stays.
TEST_F(BaseMarkMovedTest, AMarkMovedAwayFromAPoolsRecordsIsAskedAboutAndNoSavesNothing) {
  struct Case {
    const char* what;
    Integer pool;
    Long row;  // 0: the mark cleared
    int answer;
    const char* asked;
  };
  const char* underWay =
      "The base-period mark of pool 3 - ELECTRICAL has been moved to 12/31/2016, the period under way (its base "
      "period is 12/31/2008). The layer history file keeps the pool's records of 12/31/2008 through 12/31/2015, "
      "stored from that base period: read from 12/31/2016 they would be taken for other periods, and the next "
      "close would write the pool's periods over them.\r\n\r\nDo you want to keep the base period of pool 3 at "
      "12/31/2008?\r\n\r\nYes keeps it, with the pool's records, and saves the other changes. No returns to the "
      "setup screen without saving: nothing is written and the records stay as they are.\r\n\r\nA new pool is "
      "added in a row whose number holds no records; Rebase restates the index base of every pool without moving "
      "a base period.";
  const Case cases[] = {
      {"to the period under way, Yes", 3, 9, vbYes, underWay},
      {"to the period under way, No", 3, 9, vbNo, underWay},
      {"to a later closed period, No", 3, 3, vbNo,
       "pool 3 - ELECTRICAL has been moved to 12/31/2010 (its base period is 12/31/2008). The layer history file "
       "keeps the pool's records of 12/31/2008 through 12/31/2015"},
      {"cleared, Yes", 3, 0, vbYes,
       "pool 3 - ELECTRICAL has been cleared: without a mark the pool starts in 12/31/2016, the period under way "
       "(its base period is 12/31/2008)."},
      {"to an earlier period, No", 5, 2, vbNo,
       "pool 5 - OUTDOOR POWER EQUIPMENT has been moved to 12/31/2009 (its base period is 12/31/2011). The layer "
       "history file keeps the pool's records of 12/31/2011 through 12/31/2015, stored from that base period: read "
       "from 12/31/2009"},
  };
  const std::string closedAsShipped = ClosedAsShipped();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshCopy();
    const std::string history = Bytes("bhist.dat");
    const std::string setupFile = Bytes("coinfow.dat");
    frmMAIN* menu = OpenMainMenu();
    ASSERT_NE(menu, nullptr);
    FrmCoInfoA* setup = SetupWithMarkMoved(menu, c.pool, c.row);
    ASSERT_NE(setup, nullptr);
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(kPoolLeavingTitle, TextMatch::Contains(c.asked), c.answer,
                           vbYesNo + vbExclamation + vbDefaultButton2);
      setup->cmdContinuea_Click();
      dialogs.Verify();
    }
    EXPECT_TRUE(Bytes("bhist.dat") == history) << "bhist.dat changed";
    if (c.answer == vbNo) {
      ASSERT_TRUE(Forms::IsLoaded<FrmCoInfoA>());
      EXPECT_EQ(Bytes("coinfow.dat"), setupFile);
      EXPECT_EQ(g.PoolBasePeriod(c.pool), c.pool == 5 ? 4 : 1);
      LeaveWithoutSaving(setup);
      continue;
    }
    ASSERT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
    EXPECT_EQ(g.PoolBasePeriod(c.pool), 1);
    const std::string saved = Bytes("coinfow.dat");
    EXPECT_NE(saved.find("Base period for pools:1,2,3,4\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Base period for pools:3\r\n"), std::string::npos) << saved;
    menu = Forms::Find<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
    menu->Command9_Click();
    dialogs.Verify();
    EXPECT_EQ(g.PeriodsClosed, 9);
    EXPECT_TRUE(Bytes("bhist.dat") == closedAsShipped) << "the close stored another history";
  }
}

// The setup saved with the mark moved all the same, as an earlier version saved the periods
// sheet (its reading applied and written without the question): the main menu's Close, Screen
// 3's Close and the batch each refuse, naming the pool, its records and its base period, and
// bhist.dat stays byte for byte.
TEST_F(BaseMarkMovedTest, EveryCloseRoadRefusesToWriteAPoolOverRecordsStoredFromAnEarlierBasePeriod) {
  enum class Road { kMainMenu, kScreen3, kBatch };
  struct Case {
    const char* what;
    Integer pool;
    Long row;
    Road road;
    const char* refusal;
  };
  const char* underWay =
      "Pool 3 - ELECTRICAL has the base period 12/31/2016, but the layer history file holds 8 records of pool 3 "
      "from the first of its block, which read from that base period would run through 12/31/2023, past "
      "12/31/2015, the last period the records of the other pools reach: they were stored from an earlier base "
      "period (12/31/2008 through 12/31/2015 if they end there), and the close would write the pool's periods "
      "over them, so the 12/31/2016 period was not closed.";
  const Case cases[] = {
      {"to the period under way, main menu", 3, 9, Road::kMainMenu, underWay},
      {"to the period under way, Screen 3", 3, 9, Road::kScreen3, underWay},
      {"to the period under way, batch", 3, 9, Road::kBatch, underWay},
      {"one period later, main menu", 3, 2, Road::kMainMenu,
       "Pool 3 - ELECTRICAL has the base period 12/31/2009, but the layer history file holds 8 records of pool 3 "
       "from the first of its block, which read from that base period would run through 12/31/2016, past "
       "12/31/2015"},
      {"a pool of a later base, main menu", 5, 9, Road::kMainMenu,
       "Pool 5 - OUTDOOR POWER EQUIPMENT has the base period 12/31/2016, but the layer history file holds 5 "
       "records of pool 5 from the first of its block, which read from that base period would run through "
       "12/31/2020, past 12/31/2015, the last period the records of the other pools reach: they were stored from "
       "an earlier base period (12/31/2011 through 12/31/2015 if they end there)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshCopy();
    g.HoldSysInfoData = (root_ / "data").string();  // the data path, which opening a folder resets
    frmMAIN* menu = OpenMainMenu();
    ASSERT_NE(menu, nullptr);
    FrmCoInfoA* setup = SetupWithMarkMoved(menu, c.pool, c.row);
    ASSERT_NE(setup, nullptr);
    ApplyPeriodsSheetValues(ReadPeriodsSheet(setup->Book()));
    ASSERT_TRUE(WriteCompanySetup().ok);
    LeaveWithoutSaving(setup);
    const String folder = Company().string() + "/";
    ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
    ASSERT_EQ(g.PoolBasePeriod(c.pool), c.row);
    const std::string history = Bytes("bhist.dat");
    const std::string setupFile = Bytes("coinfow.dat");

    if (c.road == Road::kBatch) {
      WorkbookGrid book;
      const double fifo[] = {0, 1745200, 820400, 1222600, 380250, 270100};
      const double index[] = {0, 1.022, 1.024, 1.02, 1.018, 1.021};
      for (int p = 1; p <= 5; ++p) {
        book.SetTextRC(3 + p, 1, "HarborHardware");
        book.SetNumberRC(3 + p, 2, p);
        book.SetNumberRC(3 + p, 3, fifo[p]);
        book.SetNumberRC(3 + p, 4, index[p]);
      }
      ResetSharedState();
      g.HoldFoundPath(0) = Company().string();
      g.HoldFoundFiles(0) = Company().string();
      ScriptedDialogs dialogs;
      const BatchSummary summary = RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(root_ / "data"),
                                                  ReadBatchInputRows(book).rows, "act");
      ASSERT_EQ(summary.companies.size(), 1u);
      EXPECT_EQ(summary.companies[0].outcome, BatchOutcome::kFailed);
      EXPECT_NE(summary.companies[0].detail.find(String("the period was not closed (CLOSE PERIOD END: ") + c.refusal),
                String::npos)
          << summary.companies[0].detail;
    } else if (c.road == Road::kMainMenu) {
      menu = Forms::Find<frmMAIN>();
      ASSERT_NE(menu, nullptr);
      ScriptedDialogs dialogs;  // refused before the close's question
      dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains(c.refusal), vbOK, vbOKOnly + vbExclamation);
      menu->Command9_Click();
      dialogs.Verify();
    } else {
      FileDialog dialog;
      WorkbookGrid grid;
      Screen3Session session;
      g.DataModified = 1;  // the current file, without the dialog
      {
        ScriptedDialogs dialogs;  // the pool of the period under way, as Screen 3 takes it
        dialogs.ExpectMsgBox("NEW POOL ADDED", TextMatch::Contains("12/31/2016 is the Base Period for Pool 3."), vbYes);
        ASSERT_EQ(PrepareScreen3Inputs(dialog, session.history, &session.indexAsWritten, &session.lastPeriodInputs),
                  Screen3LoadStatus::kLoaded);
        ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
      }
      g.DataModified = 0;
      ScriptedDialogs dialogs;  // refused before the close's question
      dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains(c.refusal), vbOK, vbOKOnly + vbExclamation);
      EXPECT_NE(CloseYearCommand(dialog, Screen3HoldsUnsavedInputs(session), PoolsWithoutLineShown(session)),
                CloseYearResult::kClosed);
      dialogs.Verify();
    }
    ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
    EXPECT_EQ(g.PeriodsClosed, 8);
    EXPECT_TRUE(Bytes("bhist.dat") == history) << "bhist.dat changed";
    if (c.road != Road::kBatch) {
      EXPECT_EQ(Bytes("coinfow.dat"), setupFile);
    }
  }
}

// What an unclose leaves is no record of another base period: a pool new in the period closed
// (its first record written by the close), unclosed and closed again, closes byte for byte.
TEST_F(BaseMarkMovedTest, APoolNewInThePeriodClosesAgainAfterAnUnclose) {
  {
    std::ofstream(Company() / "inputs12_31_2016.prn", std::ios::binary | std::ios::app)
        << "6   12,000.            1.03        \r\n";
  }
  const String folder = Company().string() + "/";
  ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
  g.PoolName(6) = "SEASONAL";
  g.PoolCount = 6;
  g.PoolBasePeriod(6) = 9;
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
    ClosePeriod();
    dialogs.Verify();
  }
  ASSERT_EQ(g.PeriodsClosed, 9);
  const std::string closed = Bytes("bhist.dat");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("UNCLOSE PERIOD END", TextMatch::Any(), vbYes);
    dialogs.ExpectMsgBox("UNCLOSE PERIOD END", TextMatch::Any(), vbOK);
    UnclosePeriod();
    dialogs.Verify();
  }
  ASSERT_EQ(g.PeriodsClosed, 8);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
    ClosePeriod();
    dialogs.Verify();
  }
  EXPECT_EQ(g.PeriodsClosed, 9);
  EXPECT_TRUE(Bytes("bhist.dat") == closed) << "the close again stored another history";
}

}  // namespace
}  // namespace tw
