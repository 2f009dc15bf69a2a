// The demo companies of sample-data/: Screen 3 opens on each one's inputs file with a
// result for every pool, and the year closes from it; Lakeside's UNICAP rates load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "input/logic/rate_table_loader.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_commands.h"
#include "input/logic/screen3_load.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/path.h"

namespace tw::input_test {
namespace {

class SampleDataTest : public CompanyTest {
 protected:
  // A copy of the demo company, its stored "C:\..." paths mapped to the copy.
  bool OpenCopy(const String& name) {
    const std::filesystem::path source = std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / name;
    if (!std::filesystem::exists(source)) return false;
    std::filesystem::remove_all(folder_ / name);  // a fresh copy each time
    std::filesystem::copy(source, folder_ / name, std::filesystem::copy_options::recursive);
    MapDrive("C:", folder_.string());
    g.DiskDriveDefault = "C:\\" + name + "\\";
    g.HoldGetCoinfoWhereFrom = "test";
    return ReadCompanySetup().ok;
  }
  // Screen 3 with the dialogs its user answers.
  struct OnScreen3 {
    ScriptedDialogs dialogs;
    FileDialog dialog;
    WorkbookGrid grid;
    Screen3Session session;
  };
  // Screen 3 loaded on the company's remembered inputs file, without the dialog.
  static void LoadOnScreen3(OnScreen3& screen) {
    g.DataModified = 1;
    ASSERT_EQ(PrepareScreen3Inputs(screen.dialog, screen.session.history, &screen.session.indexAsWritten),
              Screen3LoadStatus::kLoaded);
    ASSERT_EQ(BuildScreen3Sheet(screen.grid, screen.session), Screen3LoadStatus::kLoaded);
  }
  void TearDown() override {
    UnmapDrive("C:");
    CompanyTest::TearDown();
  }
};

TEST_F(SampleDataTest, EachCompanyOpensOnScreen3AndClosesItsYear) {
  for (const char* name : {"HarborHardware", "LakesideStores", "PrairieEquipment"}) {
    SCOPED_TRACE(name);
    ResetSharedState();
    if (!OpenCopy(name)) GTEST_SKIP() << "sample-data/" << name << " is not there";
    ScriptedDialogs dialogs;
    FileDialog dialog;
    WorkbookGrid grid;
    Screen3Session session;
    const Integer closed = g.PeriodsClosed;
    g.DataModified = 1;  // the remembered inputs file, without the dialog
    ASSERT_EQ(PrepareScreen3Inputs(dialog, session.history), Screen3LoadStatus::kLoaded);
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    g.DataModified = 0;  // loaded, nothing typed
    const Screen3Layout& L = session.layout;
    ASSERT_GT(L.n(), 0);
    for (Long k = 1; k <= L.n(); ++k) {
      EXPECT_GT(grid.NumberRC(L.PoolRow(k), 4), 0) << "pool row " << k;
      EXPECT_GT(grid.NumberRC(L.PoolRow(k), L.c + 1), 0) << "pool row " << k;
    }
    EXPECT_GT(grid.NumberRC(L.T, L.c + 1), 0);
    EXPECT_TRUE(messages_.empty()) << messages_.front();

    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
    EXPECT_EQ(CloseYearCommand(dialog), CloseYearResult::kClosed);
    EXPECT_EQ(g.PeriodsClosed, closed + 1);
    UnmapDrive("C:");
  }
}

// On the demo companies as a user tries it: an index of 1.05 typed for a pool, then its FIFO
// typed 0 and typed back as it was. The index cell keeps 1.05 throughout and the expense
// comes back to what the typed index gave (HarborHardware pool 1: 79,117.01).
TEST_F(SampleDataTest, ATypedIndexSurvivesAFifoOfZeroAndBack) {
  struct Case {
    const char* company;
    Integer pool;
    double expense;  // with the index 1.05 (0: not checked by figure)
  } cases[] = {{"HarborHardware", 1, 79117.01}, {"LakesideStores", 4, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.company);
    ResetSharedState();
    if (!OpenCopy(k.company)) GTEST_SKIP() << "sample-data/" << k.company << " is not there";
    OnScreen3 screen;
    LoadOnScreen3(screen);
    if (HasFatalFailure()) return;
    WorkbookGrid& grid = screen.grid;
    Screen3Session& session = screen.session;
    grid.ClearPendingRecalc();
    grid.Events().edited = [&] { Screen3CellsEdited(grid, session); };
    grid.Events().end_recalc = [&] { CalcScreen3(grid, session); };
    const Screen3Layout& L = session.layout;
    const auto at = std::find(L.pools.begin(), L.pools.end(), k.pool);
    ASSERT_NE(at, L.pools.end());
    const Long r = L.PoolRow(static_cast<Long>(at - L.pools.begin()) + 1);
    const String fifo = grid.TextRC(r, 4);
    ASSERT_TRUE(grid.UserEdit(r, 6, "1.05"));
    const double expense = grid.NumberRC(r, L.c);
    if (k.expense != 0) {
      EXPECT_NEAR(expense, k.expense, 0.005);
    }
    ASSERT_TRUE(grid.UserEdit(r, 4, "0"));
    EXPECT_EQ(grid.NumberRC(r, 6), 1.05);
    EXPECT_EQ(grid.NumberRC(r, L.c + 1), 0);
    ASSERT_TRUE(grid.UserEdit(r, 4, fifo));
    EXPECT_EQ(grid.NumberRC(r, 6), 1.05);
    EXPECT_EQ(grid.NumberRC(r, L.c), expense);
  }
}

// Under custom layer prices (Lakeside as a method 4 company) without custom tier figures, the
// new layer of pool 4 is priced at the layer pricing index of the inputs file (1.0288), which
// the screen has no column for: its note names the pool and the index. Under method 5 the
// index has its column and no note is written.
TEST_F(SampleDataTest, TheLayerPricingIndexOfCustomLayerPricesIsNamedWhereNoColumnShowsIt) {
  for (const Integer method : {DualCustom, DualIndex}) {
    SCOPED_TRACE(method);
    ResetSharedState();
    if (!OpenCopy("LakesideStores")) GTEST_SKIP() << "sample-data/LakesideStores is not there";
    g.LayerPricingMethod = method;
    OnScreen3 screen;
    LoadOnScreen3(screen);
    if (HasFatalFailure()) return;
    String notes;
    for (Long r = screen.session.layout.T + 1; r <= screen.grid.MaxRow(); ++r) notes += screen.grid.TextRC(r, 2) + " ";
    const bool named = notes.find("4 (VEGETABLES & FROZEN, index 1.028800)") != String::npos;
    EXPECT_EQ(named, method == DualCustom) << notes;
    EXPECT_EQ(notes.find("No custom layer prices are entered for ") != String::npos, method == DualCustom) << notes;
    UnmapDrive("C:");
  }
}

TEST_F(SampleDataTest, LakesideUnicapRatesLoadForEveryPool) {
  if (!OpenCopy("LakesideStores")) GTEST_SKIP() << "sample-data/LakesideStores is not there";
  ScriptedDialogs dialogs;
  g.WithUnicap = "T";
  g.RateTableRequest = 16;
  ASSERT_TRUE(HiddenRateTableLoader().loaded);
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    for (Integer k = 1; k <= g.PeriodsClosed + 1; ++k) EXPECT_GT(g.PoolUnicapRate(p, k), 0) << p << "," << k;
  }
}

}  // namespace
}  // namespace tw::input_test
