// Period close and unclose on company folders built through the program's own writers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "company_builder.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/files/synthetic_company.h"
#include "core/state/kept_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/error.h"
#include "platform/fs/fs.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "tests/support/company_folder_test.h"
#include "tests/support/first_button_dialogs.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw::engine_test {
namespace {

// Pool `pool` of a synthetic company made a pool that starts in the later period `base`: the
// records the synthetic company stored for it (its base period 1 and the periods after it) are
// cleared first, as a pool with no record yet holds none (a close refuses to write a pool over records stored
// from an earlier base period).
void StartPoolLater(Integer pool, Integer base) {
  g.CurrentPool = pool;
  ASSERT_TRUE(GetLapse().ok);
  for (long k = 1; k <= g.PeriodsClosed; ++k) ClearHistoryPeriod(k);
  ASSERT_TRUE(WriteLayerHistory().ok);
  g.PoolBasePeriod(pool) = base;
}

class PeriodCloseTest : public test_support::CompanyFolderTest {
 protected:
  PeriodCloseTest() : CompanyFolderTest("tw_engine_") {}

  void SetUp() override {
    CompanyFolderTest::SetUp();
    SetMainMenuCaptionRefresh([this] {
      ++refreshes_;
      closedAtRefresh_ = g.PeriodsClosed;
    });
  }
  void TearDown() override {
    SetMainMenuCaptionRefresh(nullptr);
    SetPeriodCloseStepHook(nullptr);
    CompanyFolderTest::TearDown();
  }

  // Cost company, labels 12/31/2009 ...; pools 1 and 2 start in period 1, pool 3 in 2.
  void MakeCostCompany(std::vector<DemoPool> pools = {}) {
    CompanyShape shape;
    shape.labels = {"12/31/2009", "12/31/2010", "12/31/2011"};
    shape.pools = pools.empty() ? std::vector<DemoPool>{{"HARDWARE", 1, 1000}, {"PAINT", 1, 500}, {"GARDEN", 2, 0}}
                               : pools;
    CreateCompany(Folder(), shape);
  }
  void WritePeriod2Inputs() {
    WriteInputs("inputs2010.prn", {{1, {1320, 1.1}}, {2, {330, 1.1}}, {3, {800, 1.0}}});
  }

  // The stored history of one pool as GetLapse reads it.
  void Load(int pool) {
    g.CurrentPool = static_cast<Integer>(pool);
    EXPECT_TRUE(GetLapse().ok);
  }

  int refreshes_ = 0;
  Integer closedAtRefresh_ = -1;  // PeriodsClosed when the main menu was told to refresh
};

TEST(ShortenPeriodLabel, KeepsTheLabelUpToItsLastDigit) {
  const std::pair<const char*, const char*> cases[] = {
      {"2009 FY", "2009"},       {"12/31/2009", "12/31/2009"}, {"12/31/2009  ", "12/31/2009"},
      {"Period 7 end", "Period 7"}, {"Final", "Final"},        {"  Year end  ", "Year end"},
      {"", ""},
  };
  for (const auto& [label, shortened] : cases) EXPECT_EQ(ShortenPeriodLabel(label), shortened) << label;
}

TEST_F(PeriodCloseTest, QuestionTextWithNoAsDefaultAndNoChangesNothing) {
  CompanyShape shape;
  shape.labels = {"2008 FY", "2009 FY"};
  shape.pools = {{"HARDWARE", 1, 1000}};
  CreateCompany(Folder(), shape);
  WriteInputs("act2009.prn", {{1, {1100, 1.1}}});
  const auto before = Snapshot();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END",
                         "If Yes is selected, the 2009 period will be closed using the \r\n"
                         "act2009.prn LIFO inputs file.\r\n\r\nDo you want to close this period end?",
                         vbNo, kYesNoDefaultNo);
    ClosePeriod();
  }
  EXPECT_EQ(g.ErrorFlag, 1);
  EXPECT_EQ(g.PeriodsClosed, 1);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(PeriodCloseTest, GoldenCloseOfTwoPeriods) {
  MakeCostCompany();
  WritePeriod2Inputs();
  g.QuietMode = 1;
  {
    ScriptedDialogs dialogs;  // quiet: nothing is asked
    ClosePeriod();
  }
  EXPECT_EQ(g.QuietMode, 0);
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_EQ(g.PeriodsClosed, 2);
  EXPECT_EQ(g.PeriodsChanged, 1);
  EXPECT_EQ(g.ClosingInProgress, 0);

  // Pool 1: index 1.0 x 1.1, at base 1320 / 1.1 = 1200, increment 200 priced 1.1 = 220;
  // LIFO 1000 + 220 = 1220, reserve 1320 - 1220 = 100.
  Load(1);
  EXPECT_NEAR(g.InventoryAtBase(2), 1200, 1e-9);
  EXPECT_NEAR(g.ChangeAtBase(2), 200, 1e-9);
  EXPECT_FLOAT_EQ(g.CumulativeIndex(2), 1.1f);
  EXPECT_FLOAT_EQ(g.InflatorIndex(2), 1.1f);
  EXPECT_NEAR(g.LayerChange(2), 220, 1e-9);
  EXPECT_NEAR(g.LayerChangeAtCost(2), 220, 1e-9);
  EXPECT_FLOAT_EQ(g.LifoCostComplement(2), 1.0f);
  EXPECT_NEAR(g.LifoInventory(2), 1220, 1e-9);
  EXPECT_NEAR(g.LifoReserve(2), 100, 1e-9);
  EXPECT_NEAR(g.LifoExpense(2), 100, 1e-9);
  EXPECT_NEAR(g.RemainingLayerAux2(1), 1220, 1e-9);
  // Pool 2: at base 330 / 1.1 = 300, decrement 200 taken from the base layer at 1.0:
  // LIFO 500 - 200 = 300, 300 of the base layer left.
  Load(2);
  EXPECT_NEAR(g.ChangeAtBase(2), -200, 1e-9);
  EXPECT_NEAR(g.LayerChange(2), -200, 1e-9);
  EXPECT_NEAR(g.LayerChangeAtCost(2), -200, 1e-9);
  EXPECT_NEAR(g.LifoInventory(2), 300, 1e-9);
  EXPECT_NEAR(g.LifoReserve(2), 30, 1e-9);
  EXPECT_NEAR(g.RemainingLayerAtBase(1), 300, 1e-9);
  EXPECT_NEAR(g.RemainingLayerAux2(1), 300, 1e-9);
  // Pool 3 starts in period 2: indexes 1.0, LIFO = FIFO.
  Load(3);
  EXPECT_FLOAT_EQ(g.CumulativeIndex(2), 1.0f);
  EXPECT_FLOAT_EQ(g.CurrentYearIndex(2), 1.0f);
  EXPECT_FLOAT_EQ(g.InflatorIndex(2), 1.0f);
  EXPECT_EQ(g.LifoInventory(2), 800);
  EXPECT_EQ(g.LifoReserve(2), 0);
  EXPECT_EQ(g.RemainingLayerAux2(2), 800);
  // One record for pool 3 (bhist.dat: block (3 - 1) x 50 + 1 holds its base period).
  EXPECT_EQ(FileLength(Path("bhist.dat")), 101 * 148);

  // The inputs file of the closed period, rebuilt under its "act" name.
  ASSERT_TRUE(FileExists(Path("act12_10.prn")));
  g.CurrentInputsFile = Path("act12_10.prn");
  EXPECT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_NEAR(g.InputFifo(1), 1320, 1e-9);
  EXPECT_NEAR(g.InputFifo(2), 330, 1e-9);
  EXPECT_NEAR(g.InputFifo(3), 800, 1e-9);
  EXPECT_NEAR(g.InputCurrentIndex(1), 1.1, 1e-9);

  // The main menu's captions.
  EXPECT_EQ(refreshes_, 1);
  // (told once the company is at its new period: the menu words the captions itself)
  EXPECT_EQ(closedAtRefresh_, 2);
  // No copies are left behind.
  for (const auto& [name, bytes] : Snapshot()) EXPECT_EQ(name.find(".twbak"), String::npos) << name;

  // Second close: pool 1 at index 1.0 with FIFO 1100: at base 1000, the 200 of period 2
  // go back at their own cost 220; pool 2 rises to 480 at index 1.2: cumulative 1.32.
  WriteInputs("inputs2011.prn", {{1, {1100, 1.0}}, {2, {480, 1.2}}, {3, {800, 1.0}}});
  EXPECT_EQ(CloseQuietly(), 3);
  Load(1);
  EXPECT_NEAR(g.LayerChangeAtCost(3), -220, 1e-6);
  EXPECT_NEAR(g.LifoInventory(3), 1000, 1e-6);
  Load(2);
  EXPECT_NEAR(g.LayerChange(3), 480 - 300 * 1.32, 1e-4);
  EXPECT_NEAR(g.LifoInventory(3), 300 + 480 - 300 * 1.32, 1e-4);
  Load(3);
  EXPECT_NEAR(g.LifoInventory(3), 800, 1e-9);
  EXPECT_NEAR(g.ChangeAtBase(3), 0, 1e-9);
}

TEST_F(PeriodCloseTest, IncompleteHistoryIsAskedOnceAndYesSkipsThePools) {
  MakeCostCompany({{"HARDWARE", 1, 1000}, {"PAINT", 1, 0}, {"TOOLS", 1, 0}});
  WriteInputs("inputs2010.prn", {{1, {1320, 1.1}}, {2, {330, 1.1}}, {3, {50, 1.1}}});
  const String question =
      "Pool 2 -PAINT, is a pool listed in the Pool Maintenance Screen with a base year of 12/31/2009.\n\r\n\r"
      "If you continue, this pool will be excluded from the 12/31/2010 year-end closing.\n\r\n\r"
      "If you wish to exit and enter the layers history for this pool for 12/31/2009,\n\r\n\r"
      " Click No to return to Main Menu and click Input/Edit Historical Data button to input layers history for "
      "this pool.\n\r\n\r"
      "If you wish to continue but exclude this pool from the LIFO calculations, click Yes.";
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("INCOMPLETE POOL LAYERS HISTORY", question, vbYes, kYesNoDefaultNo);
    CloseQuietly();
  }
  EXPECT_EQ(g.CrLf, "\r\n");  // the question's own spacing is not left behind
  EXPECT_EQ(g.PeriodsClosed, 2);
  Load(1);
  EXPECT_NEAR(g.LifoInventory(2), 1220, 1e-9);
  Load(2);
  EXPECT_EQ(g.CurrentYearCost(2), 0);
  Load(3);
  EXPECT_EQ(g.CurrentYearCost(2), 0);
}

TEST_F(PeriodCloseTest, IncompleteHistoryNoWritesNothing) {
  MakeCostCompany({{"HARDWARE", 1, 1000}, {"PAINT", 1, 0}});
  WriteInputs("inputs2010.prn", {{1, {1320, 1.1}}, {2, {330, 1.1}}});
  g.LastFiscalYear = 2009;
  const auto before = Snapshot();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
    dialogs.ExpectMsgBox("INCOMPLETE POOL LAYERS HISTORY", TextMatch::Contains("Pool 2 -PAINT"), vbNo);
    ClosePeriod();
  }
  EXPECT_EQ(g.CrLf, "\r\n");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(g.PeriodsClosed, 1);
  EXPECT_EQ(g.LastFiscalYear, 2009);
  EXPECT_EQ(g.ClosingInProgress, 0);
  EXPECT_EQ(g.QuietMode, 0);
}

TEST_F(PeriodCloseTest, ReserveChangeOf150IsNoImbalanceAnd151Is) {
  for (double stored : {1.50, 1.51}) {
    SCOPED_TRACE(stored);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ResetSharedState();
    MakeCostCompany({{"HARDWARE", 1, 1000}});
    // A stored reserve of period 1 that the recomputation puts back to 0 (its LIFO
    // inventory of 0 makes the close recompute the pool from its base period).
    Load(1);
    g.LifoInventory(1) = 0;
    g.LifoReserve(1) = stored;
    EXPECT_TRUE(WriteLayerHistory().ok);
    WriteInputs("inputs2010.prn", {{1, {1320, 1.1}}});
    ScriptedDialogs dialogs;
    if (stored > 1.5) {
      dialogs.ExpectMsgBox("P/Y LIFO Reserve Total Imbalance Warning!",
                           "The 12/31/2009 LIFO reserve balance prior to the year end close was $2 but this "
                           "balance is now $",
                           vbOK, vbOKOnly + vbCritical);
    }
    EXPECT_EQ(CloseQuietly(), 2);
  }
}

TEST_F(PeriodCloseTest, NewBasePoolOfTheRetailMethodWithoutCostComplements) {
  CompanyShape shape;
  shape.basis = RetailMethod;
  shape.labels = {"12/31/2009", "12/31/2010"};
  shape.pools = {{"APPAREL", 1, 2000, 0.6, 0.65}, {"SHOES", 2, 0}};
  CreateCompany(Folder(), shape);
  WriteInputs("inputs2010.prn", {{1, {2200, 1.05, 1, 0.6, 0.65}}, {2, {1000, 1.0, 1, 0, 0}}});
  ASSERT_EQ(CloseQuietly(), 2);
  Load(2);
  // Neither complement was given: both take 0.5, as for a new layer.
  EXPECT_NEAR(g.LifoInventory(2), 500, 1e-9);
  EXPECT_NEAR(g.CostFifoInventory(2), 500, 1e-9);
  EXPECT_NEAR(g.LayerChangeAtCost(2), 500, 1e-9);
  EXPECT_FLOAT_EQ(g.LifoCostComplement(2), 0.5f);
}

// Custom layer prices (method 4) take the layer pricing index entered for the period
// when there are no Screen 21 figures: inflator 1.0 x 1.2; increment 200 -> 240.
TEST_F(PeriodCloseTest, CustomLayerPricesUseTheEnteredLayerPricingIndex) {
  CompanyShape shape;
  shape.method = DualCustom;
  shape.labels = {"12/31/2009", "12/31/2010"};
  shape.pools = {{"HARDWARE", 1, 1000}};
  CreateCompany(Folder(), shape);
  g.CurrentInputsFile = Path("custom.prn");
  AtomicWriteFile(g.CurrentInputsFile,
                  "File named custom.prn\r\n\r\n"
                  "Data fields included in file:Pool number,FIFO,Current index,Layer pricing current index\r\n\r\n"
                  "1   1,320.             1.1         1.2\r\n");
  ASSERT_EQ(CloseQuietly(), 2);
  Load(1);
  EXPECT_NEAR(g.LayerChange(2), 240, 1e-4);
  EXPECT_FLOAT_EQ(g.InflatorIndex(2), 1.2f);
  EXPECT_NEAR(g.LifoInventory(2), 1240, 1e-4);
}

// A named pool without a base period is closed as a pool based in period 1, as the setup
// writer stores it.
TEST_F(PeriodCloseTest, PoolWithoutBasePeriodIsClosedFromPeriodOne) {
  MakeCostCompany();
  WritePeriod2Inputs();
  g.PoolBasePeriod(2) = 0;
  ASSERT_EQ(CloseQuietly(), 2);
  EXPECT_EQ(g.PoolBasePeriod(2), 1);
  Load(2);
  EXPECT_NEAR(g.LifoInventory(2), 300, 1e-9);
}

// Nothing of one pool reaches the next: pool 2's decrement is larger than its (damaged)
// remaining layers, so it takes all of them (100 at cost), not pool 1's layer of 220.
TEST_F(PeriodCloseTest, UncoveredDecrementTakesThePoolsOwnLayers) {
  MakeCostCompany();
  Load(2);
  g.RemainingLayerAtBase(1) = g.RemainingLayerAux1(1) = 100;
  g.RemainingLayerAtCost(1) = g.RemainingLayerAux2(1) = 100;
  EXPECT_TRUE(WriteLayerHistory().ok);
  WritePeriod2Inputs();
  ASSERT_EQ(CloseQuietly(), 2);
  Load(2);
  EXPECT_NEAR(g.LayerChangeAtCost(2), -100, 1e-9);
  EXPECT_NEAR(g.LifoInventory(2), 400, 1e-9);
  Load(1);
  EXPECT_NEAR(g.LayerChangeAtCost(2), 220, 1e-9);
}

TEST_F(PeriodCloseTest, MissingInputsFileOrHistoryGivesAMessage) {
  MakeCostCompany();
  {
    // Without an inputs file the close is refused before any question naming a file.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END",
                         TextMatch::Contains("No LIFO inputs file has been saved for the 12/31/2010 period"), vbOK);
    ClosePeriod();
  }
  EXPECT_EQ(g.ErrorFlag, 1);
  WritePeriod2Inputs();
  RemoveFile(LifoInputsPath(g.CurrentInputsFile));
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains("does not exist, so the 12/31/2010 period cannot"),
                         vbOK);
    CloseQuietly();
  }
  EXPECT_EQ(g.QuietMode, 0);
  WritePeriod2Inputs();
  RemoveFile(Path("bhist.dat"));
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains("bhist.dat does not exist"), vbOK);
    CloseQuietly();
  }
  EXPECT_EQ(g.PeriodsClosed, 1);
}

TEST_F(PeriodCloseTest, UnreadableInputsFileStopsTheClose) {
  MakeCostCompany();
  WritePeriod2Inputs();
  // A pool line with more values than a line may hold.
  AppendLine(LifoInputsPath(g.CurrentInputsFile), "2   1 2 3 4 5 6 7 8 9 10 11 12 13");
  const auto before = Snapshot();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains("could not be read"), vbOK);
    CloseQuietly();
  }
  EXPECT_EQ(g.PeriodsClosed, 1);
  EXPECT_EQ(g.ErrorFlag, 1);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(PeriodCloseTest, PoolsWithoutALineAreListedBeforeClosingOnZero) {
  MakeCostCompany();
  WriteInputs("inputs2010.prn", {{1, {1320, 1.1}}, {2, {330, 1.1}}, {3, {800, 1.0}}});
  // Take pool 2's line out of the file.
  std::vector<String> lines = ReadTextLines(LifoInputsPath(g.CurrentInputsFile));
  std::string kept;
  for (const String& line : lines) {
    if (line.rfind("2 ", 0) != 0) kept += line + "\r\n";
  }
  AtomicWriteFile(LifoInputsPath(g.CurrentInputsFile), kept);
  const auto before = Snapshot();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("POOLS MISSING FROM LIFO INPUTS FILE", TextMatch::Contains("\r\nPool 2 - PAINT\r\n"), vbNo);
    CloseQuietly();
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(g.PeriodsClosed, 1);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("POOLS MISSING FROM LIFO INPUTS FILE", TextMatch::Contains("Pool 2 - PAINT"), vbYes);
    CloseQuietly();
  }
  ASSERT_EQ(g.PeriodsClosed, 2);
  Load(2);
  EXPECT_EQ(g.LifoInventory(2), 0);
  EXPECT_NEAR(g.LayerChangeAtCost(2), -500, 1e-9);
}

// A pool without FIFO is closed as liquidated, at an index of 1, whatever index its line
// gives: the close names such a pool and its index before anything is written (No changes
// nothing); an index of 1 is closed as given, and a quiet close does not ask.
TEST_F(PeriodCloseTest, APoolWithoutFifoAndAnotherIndexIsNamedBeforeTheClose) {
  struct Case {
    double index;
    bool quiet;
    bool asked;
  };
  const Case cases[] = {{1.05, false, true}, {1.0, false, false}, {1.05, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + (c.quiet ? " quiet" : ""));
    MakeCostCompany();
    WriteInputs("inputs2010.prn", {{1, {1320, 1.1}}, {2, {0, c.index}}, {3, {800, 1.0}}});
    if (c.asked) {
      const auto before = Snapshot();
      {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains("inputs2010.prn"), vbYes);
        dialogs.ExpectMsgBox(kIndexNotTakenTitle,
                             TextMatch::Contains("current index other than 1:\r\n\r\nPool 2 - PAINT: index 1.050000\r\n"
                                                 "\r\nIf Yes is selected, this pool will be closed with no inventory "
                                                 "for the 12/31/2010 period"),
                             vbNo, kYesNoDefaultNo + vbExclamation);
        ClosePeriod();
      }
      EXPECT_EQ(g.ErrorFlag, 1);
      EXPECT_EQ(g.PeriodsClosed, 1);
      EXPECT_EQ(Snapshot(), before);
    }
    {
      ScriptedDialogs dialogs;
      if (!c.quiet) dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains("inputs2010.prn"), vbYes);
      if (c.asked) dialogs.ExpectMsgBox(kIndexNotTakenTitle, TextMatch::Contains("Pool 2 - PAINT"), vbYes);
      g.QuietMode = c.quiet ? 1 : 0;
      ClosePeriod();
    }
    ASSERT_EQ(g.PeriodsClosed, 2);
    Load(2);
    EXPECT_EQ(g.LifoInventory(2), 0);
    EXPECT_EQ(g.CurrentYearIndex(2), 1.0f);
    Load(1);
    EXPECT_NEAR(g.CurrentYearIndex(2), 1.1f, 1e-6);
  }
}

TEST_F(PeriodCloseTest, Period101IsRefused) {
  MakeCostCompany();
  g.PeriodsClosed = 100;
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("CANNOT CLOSE PERIOD", TextMatch::Contains("100 closed periods"), vbOK);
  ClosePeriod();
  EXPECT_EQ(g.PeriodsClosed, 100);
  EXPECT_EQ(g.ErrorFlag, 1);
}

TEST_F(PeriodCloseTest, LabelWithoutADigitDoesNotStopTheClose) {
  CompanyShape shape;
  shape.labels = {"Opening", "Final"};
  shape.pools = {{"HARDWARE", 1, 1000}};
  CreateCompany(Folder(), shape);
  WriteInputs("final.prn", {{1, {1100, 1.1}}});
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains("the Final period will be closed"), vbYes);
    ClosePeriod();
  }
  EXPECT_EQ(g.PeriodsClosed, 2);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("UNCLOSE PERIOD END", TextMatch::Contains("the period ended Final will be unclosed"), vbNo);
    UnclosePeriod();
  }
  EXPECT_EQ(g.PeriodsClosed, 2);
}

// A failure injected at pool k (or at the company's own steps) leaves the company exactly
// as it was: same files byte for byte, same number of closed periods.
TEST_F(PeriodCloseTest, FailureAtAnyStepLeavesTheCompanyAsBefore) {
  const std::pair<int, const char*> faults[] = {
      {1, "loading the layer history"},  {0, "reading the LIFO inputs file"},
      {2, "writing the layer history"},  {3, "writing the layer history"}, {2, "computing the new period"},
      {1, "recomputing the layer history"}, {0, "writing the company setup file"},
      {0, "reading the company setup file"}, {0, "rebuilding the LIFO inputs file"},
  };
  for (const auto& [pool, step] : faults) {
    SCOPED_TRACE(std::string(step) + " of pool " + std::to_string(pool));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ResetSharedState();
    MakeCostCompany();
    WritePeriod2Inputs();
    const auto before = Snapshot();
    SetPeriodCloseStepHook([&, failPool = pool, failStep = step](Integer p, const String& s) {
      if (p == failPool && s == failStep) RaiseError(kErrPathFileAccess, "disk full");
    });
    {
      ScriptedDialogs dialogs;
      const String where = pool > 0 ? "Pool " + std::to_string(pool) + " - " : "Step: ";
      dialogs.ExpectMsgBox("PERIOD CLOSE FAILED", TextMatch::Contains(where), vbOK, vbOKOnly + vbCritical);
      CloseQuietly();
      ASSERT_EQ(dialogs.Shown().size(), 1u);
      EXPECT_NE(dialogs.Shown()[0].text.find(String(step) + " failed"), String::npos);
      const String& shown = dialogs.Shown()[0].text;
      EXPECT_TRUE(shown.find("have been restored") != String::npos ||
                  shown.find("Nothing has been changed") != String::npos)
          << shown;
    }
    SetPeriodCloseStepHook(nullptr);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(g.PeriodsClosed, 1);
    EXPECT_EQ(g.ErrorFlag, 1);
    EXPECT_EQ(g.ClosingInProgress, 0);
    EXPECT_EQ(g.QuietMode, 0);
    EXPECT_EQ(g.CurrentYearCost.UBound(), 11);  // arrays sized for one closed period
  }
}

// An inputs file of the company that is a link to a file out of its folder, or a pipe, is
// never written through: the close and the inputs save refuse it with a message naming
// it and leave the company, the link or pipe and the outside file as they were.
TEST_F(PeriodCloseTest, AnInputsFileLinkedOutOfTheFolderOrAPipeIsNotWrittenThrough) {
  namespace stdfs = std::filesystem;
  const stdfs::path outside = test_support::FreshTempFolder("tw_engine_outside_");
  test_support::WriteTextFile(outside / "victim.prn", "victim");
  struct Case {
    const char* name;
    std::function<void(const String&)> make;
    const char* says;
  };
  const Case cases[] = {
      {"a link out of the folder", [&](const String& at) { stdfs::create_symlink(outside / "victim.prn", at); },
       "is a link to a file outside its folder"},
      {"a pipe", [](const String& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ResetSharedState();
    MakeCostCompany();
    WritePeriod2Inputs();
    const String act = LifoInputsFileNameForLabel(Folder(), "12/31/2010");
    c.make(act);
    const auto before = Snapshot();
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("PERIOD CLOSE FAILED", TextMatch::Contains(act + " " + c.says), vbOK,
                           vbOKOnly + vbCritical);
      CloseQuietly();
      EXPECT_EQ(g.ErrorFlag, 1);
      EXPECT_EQ(g.PeriodsClosed, 1);
    }
    EXPECT_EQ(Snapshot(), before);
    fileMessages_.clear();
    const FileResult saved = SaveLifoInputsFileAndSetup(act);
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.message.find(act + " " + c.says), std::string::npos) << saved.message;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(stdfs::is_symlink(act) || stdfs::is_fifo(act));
    EXPECT_EQ(test_support::FolderSnapshot(outside), (std::map<String, std::string>{{"victim.prn", "victim"}}));
  }
  stdfs::remove_all(outside);
}

// When the company setup cannot be read back after a failed close has put the files back,
// the failure message says so instead of leaving it unnoticed (a damaged kept copy of
// coinfow.dat stands for any such read failure).
TEST_F(PeriodCloseTest, ASetupThatCannotBeReadAgainAfterTheRestoreIsReported) {
  MakeCostCompany();
  WritePeriod2Inputs();
  SetPeriodCloseStepHook([&](Integer p, const String& s) {
    if (p != 0 || s != "rebuilding the LIFO inputs file") return;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".twbak") == std::string::npos || UCase(name).find("COINFOW") != 0) continue;
      std::string bytes = ReadFileBytes(entry.path().string());
      const std::regex periods("(Number of LIFO periods closed:)[0-9]+", std::regex::icase);
      bytes = std::regex_replace(bytes, periods, "$01999");
      test_support::WriteTextFile(entry.path(), bytes);
    }
    RaiseError(kErrPathFileAccess, "disk full");
  });
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("PERIOD CLOSE FAILED",
                         TextMatch::Contains("The company setup could not be read again after the restore: "), vbOK,
                         vbOKOnly + vbCritical);
    CloseQuietly();
  }
  EXPECT_EQ(g.ErrorFlag, 1);
}

// Close and unclose read and write the history through one batch: each history file is read
// once per change, however many pools it holds. The company files they leave are byte for
// byte those of writing every pool's history at once (batches off), in each layout of the
// history files.
TEST_F(PeriodCloseTest, BatchedHistoryGivesTheSameFilesAsPoolByPoolWrites) {
  struct Case {
    const char* name;
    int periodsClosed;
    bool singleFile;
    bool retail;
  };
  const Case cases[] = {
      {"layerhistory.dat", 3, true, false},
      {"bhist.dat and bhist1.dat, closing 51 and 52", 50, false, true},
      {"bhist.dat, closing 76 moves the history to layerhistory.dat", 75, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = [&](bool batches) {
      std::vector<std::map<String, std::string>> states;
      std::filesystem::remove_all(folder_);
      std::filesystem::create_directories(folder_);
      ResetSharedState();
      SyntheticCompanyShape shape;
      shape.folder = Folder();
      shape.pools = 4;
      shape.periodsClosed = c.periodsClosed;
      shape.singleHistoryFile = c.singleFile;
      shape.retail = c.retail;
      EXPECT_TRUE(CreateSyntheticCompany(shape).ok);
      for (int k = c.periodsClosed + 1; k <= c.periodsClosed + 2; ++k) g.PeriodName(k) = "12/31/" + std::to_string(3000 + k);
      StartPoolLater(4, static_cast<Integer>(c.periodsClosed + 2));  // a pool that starts later
      EXPECT_TRUE(WriteCompanySetup().ok);
      test_support::FirstButtonDialogs answers;
      const tw::test_support::ScopedDialogsAndFolder restore(&answers);
      SetLayerHistoryBatchesEnabled(batches);
      for (int step = 0; step < 3; ++step) {
        g.QuietMode = 1;
        ResetLayerHistoryReadCounts();
        if (step < 2) {
          ClosePeriod();
        } else {
          UnclosePeriod();
        }
        EXPECT_EQ(g.ErrorFlag, 0);
        if (batches) {
          const std::map<std::string, long> reads = LayerHistoryReadCounts();
          EXPECT_FALSE(reads.empty()) << "step " << step + 1;
          for (const auto& [file, count] : reads) EXPECT_EQ(count, 1) << file << ", step " << step + 1;
        }
        EXPECT_EQ(g.PeriodsClosed, c.periodsClosed + (step < 2 ? step + 1 : 1));
        states.push_back(Snapshot());
      }
      SetLayerHistoryBatchesEnabled(true);
      for (const String& title : answers.titles) {
        // At most last year's reserve is to be warned about; nothing else is to be shown.
        EXPECT_EQ(title, "P/Y LIFO Reserve Total Imbalance Warning!");
      }
      return std::make_pair(states, answers.titles);
    };
    const auto poolByPool = run(false);
    const auto batched = run(true);
    EXPECT_EQ(batched.second, poolByPool.second);
    ASSERT_EQ(batched.first.size(), poolByPool.first.size());
    for (size_t i = 0; i < batched.first.size(); ++i) {
      EXPECT_EQ(batched.first[i], poolByPool.first[i]) << "after step " << i + 1;
    }
  }
}

// A failure while the batched history is saved leaves the company as it was: injected
// before the save, or the second history file (bhist1.dat) refusing to be replaced after
// bhist.dat has been, which is then put back.
TEST_F(PeriodCloseTest, FailureWhileSavingTheHistoryLeavesTheCompanyAsBefore) {
  MakeCostCompany();
  WritePeriod2Inputs();
  auto failAtSave = [](Integer pool, const String& step) {
    if (pool == 0 && step == "saving the layer history") RaiseError(kErrPathFileAccess, "disk full");
  };
  auto before = Snapshot();
  SetPeriodCloseStepHook(failAtSave);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("PERIOD CLOSE FAILED", TextMatch::Contains("Step: saving the layer history failed."), vbOK);
    CloseQuietly();
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(g.PeriodsClosed, 1);
  SetPeriodCloseStepHook(nullptr);
  ASSERT_EQ(CloseQuietly(), 2);
  before = Snapshot();
  SetPeriodCloseStepHook(failAtSave);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("PERIOD UNCLOSE FAILED", TextMatch::Contains("Step: saving the layer history failed."),
                         vbOK);
    UncloseQuietly();
  }
  SetPeriodCloseStepHook(nullptr);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(g.PeriodsClosed, 2);

  // The second of two history files cannot be replaced.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  ResetSharedState();
  SyntheticCompanyShape shape;
  shape.folder = Folder();
  shape.pools = 3;
  shape.periodsClosed = 50;
  ASSERT_TRUE(CreateSyntheticCompany(shape).ok);
  AtomicWriteFile(Path("bhist1.dat"), std::string());
  SetReadOnly(Path("bhist1.dat"), true);
  RememberCompanyOnDisk(Folder());  // as the program opened it
  before = Snapshot();
  fileMessages_.clear();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("PERIOD CLOSE FAILED", TextMatch::Contains("Step: saving the layer history failed."), vbOK);
    CloseQuietly();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].text.find("have been restored"), String::npos) << dialogs.Shown()[0].text;
  }
  ASSERT_EQ(fileMessages_.size(), 1u);
  EXPECT_NE(fileMessages_[0].find("bhist1.dat"), String::npos) << fileMessages_[0];
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(g.PeriodsClosed, 50);
  SetReadOnly(Path("bhist1.dat"), false);
}

// The layer pricing index entered for custom layer prices (method 4) travels in the
// inputs file: a close in a later run of the program, with nothing left in memory, prices
// the increment of 200 at 1.0 x 1.2 = 240 (not at the 1.0 of a missing index).
TEST_F(PeriodCloseTest, CustomLayerPricingIndexIsKeptInTheInputsFile) {
  CompanyShape shape;
  shape.method = DualCustom;
  shape.labels = {"12/31/2009", "12/31/2010"};
  shape.pools = {{"HARDWARE", 1, 1000}};
  CreateCompany(Folder(), shape);
  WriteInputs("inputs2010.prn", {{1, {1320, 1.1, 1.2}}});
  ResetSharedState();
  g.DiskDriveDefault = Folder();
  g.HoldGetCoinfoWhereFrom = "test";
  ASSERT_TRUE(ReadCompanySetup().ok);
  ASSERT_EQ(g.InputLayerPricingIndex.Get(1), 0);
  ASSERT_EQ(CloseQuietly(), 2);
  Load(1);
  EXPECT_NEAR(g.LayerChange(2), 240, 1e-4);
  EXPECT_FLOAT_EQ(g.InflatorIndex(2), 1.2f);
}

TEST_F(PeriodCloseTest, UncloseOfTheFirstPeriodIsRefused) {
  MakeCostCompany();
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("CANNOT UNCLOSE BASE YEAR", "12/31/2009 is the earliest base year, so it cannot be unclosed.",
                       vbOK);
  g.QuietMode = 1;  // shown also in quiet mode
  g.ErrorFlag = 0;
  UnclosePeriod();
  EXPECT_EQ(g.PeriodsClosed, 1);
  EXPECT_EQ(g.ErrorFlag, 1);  // the caller learns that nothing was unclosed
}

// The unclose says what the close of the period will make current: a kept file no longer
// there is not taken back, and the period's own archive is current after the close.
TEST_F(PeriodCloseTest, TheUncloseSaysWhatTheCloseMakesCurrentWhenTheKeptFileIsGone) {
  CompanyShape shape;
  shape.labels = {"12/31/2009", "12/31/2010", "12/31/2011", "12/31/2012"};
  shape.pools = {{"HARDWARE", 1, 1000}};
  CreateCompany(Folder(), shape);
  for (int period = 2; period <= 3; ++period) {
    WriteInputs("inputs" + std::to_string(period) + ".prn", {{1, {1000.0 + 100 * period, 1.03}}});
    ASSERT_EQ(CloseQuietly(), period);
  }
  g.CurrentInputsFile = "next.prn";  // named, and not there
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("UNCLOSE PERIOD END", TextMatch::Any(), vbYes, kYesNoDefaultNo);
    dialogs.ExpectMsgBox("UNCLOSE PERIOD END",
                         TextMatch::Contains("\r\n\r\nThe LIFO inputs file next.prn, current before the unclose, is "
                                             "not there: once 12/31/2011 is closed again, the file 12/31/2011 is "
                                             "closed from when it is named as that period's, else act12_11.prn, "
                                             "becomes the current inputs file."),
                         vbOK, vbOKOnly + vbInformation);
    UnclosePeriod();
  }
  ASSERT_EQ(g.PeriodsClosed, 2);
  EXPECT_EQ(CloseQuietly(), 3);
  EXPECT_EQ(g.CurrentInputsFile, "act12_11.prn");
}

TEST_F(PeriodCloseTest, UncloseKeepsTheInputsOfTheUnclosedPeriod) {
  CompanyShape shape;
  shape.labels = {"12/31/2009", "12/31/2010", "12/31/2011", "12/31/2012", "12/31/2013", "12/31/2014"};
  shape.pools = {{"HARDWARE", 1, 1000}, {"PAINT", 1, 500}};
  CreateCompany(Folder(), shape);
  const double fifo1[] = {0, 0, 1100, 1250, 1180, 1400, 1520};
  const double fifo2[] = {0, 0, 520, 480, 610, 590, 655};
  for (int period = 2; period <= 6; ++period) {
    WriteInputs("inputs" + std::to_string(period) + ".prn",
                {{1, {fifo1[period], 1.02 + 0.01 * period}}, {2, {fifo2[period], 1.03}}});
    ASSERT_EQ(CloseQuietly(), period);
  }
  Load(1);
  const double lifo5 = g.LifoInventory(5);
  g.CurrentInputsFile = "";
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("UNCLOSE PERIOD END",
                         "If Yes is selected, the period ended 12/31/2014 will be unclosed.\r\n\r\n"
                         "Do you want to unclose this period end?",
                         vbYes, kYesNoDefaultNo);
    // What it did: no inputs file was current, so none is kept.
    dialogs.ExpectMsgBox("UNCLOSE PERIOD END",
                         "The period ended 12/31/2014 is unclosed: 12/31/2013 is the last closed period.\r\n\r\n"
                         "The 12/31/2014 LIFO inputs, rebuilt from its stored history, are in act12_14.prn, now the "
                         "current LIFO inputs file: Screen 3 shows them and Close 12/31/2014 closes them.",
                         vbOK, vbOKOnly + vbInformation);
    g.ErrorFlag = 1;
    UnclosePeriod();
  }
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_EQ(g.PeriodsClosed, 5);
  EXPECT_EQ(g.PeriodsChanged, 1);
  EXPECT_EQ(g.UncloseRecalc, 0);
  EXPECT_EQ(closedAtRefresh_, 5);
  // The inputs file of period 6 holds the stored period 6 and is the current one again.
  EXPECT_EQ(BaseName(g.CurrentInputsFile), "act12_14.prn");
  EXPECT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_NEAR(g.InputFifo(1), 1520, 1e-9);
  EXPECT_NEAR(g.InputFifo(2), 655, 1e-9);
  EXPECT_NEAR(g.InputCurrentIndex(1), 1.08, 1e-9);
  Load(1);
  EXPECT_NEAR(g.LifoInventory(5), lifo5, 1e-9);
  // Closing it again gives the same history.
  EXPECT_EQ(CloseQuietly(), 6);
}

// A sample company (its next period's inputs saved and current) unclosed and closed again
// is the company it was, every file byte for byte: the unclose makes the unclosed period's
// own inputs current and keeps the file it found current untouched, and the close closes
// those inputs and makes the kept file current again. Unclosed twice in a row, each close
// gives back the file its own unclose kept: the first close the unclosed later period's
// inputs, the second the next period's file. Run from a working folder other than the
// company's, with the company's folder named as on Windows.
TEST_F(PeriodCloseTest, UnclosesThenClosesGiveTheSampleCompaniesBackByteForByte) {
  const std::filesystem::path work = folder_ / "work";
  std::filesystem::create_directories(work);
  const tw::test_support::ScopedDialogsAndFolder restore;
  std::filesystem::current_path(work);
  for (const int unclosures : {1, 2}) {
    // The setup file names the company's folder: the same name for each count.
    const std::filesystem::path drive = folder_ / std::to_string(unclosures);
    MapDrive("C:", drive.string());
    for (const char* name : {"HarborHardware", "LakesideStores", "PrairieEquipment"}) {
      SCOPED_TRACE(String(name) + ", unclosed " + std::to_string(unclosures) + " times");
      const std::filesystem::path company = drive / name;
      std::filesystem::create_directories(drive);
      std::filesystem::copy(std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / name, company,
                            std::filesystem::copy_options::recursive);
      ResetSharedState();
      g.DiskDriveDefault = "C:\\" + String(name) + "\\";
      g.HoldGetCoinfoWhereFrom = "test";
      ASSERT_TRUE(ReadCompanySetup().ok);
      const auto before = test_support::FolderSnapshot(company);
      const String next = g.CurrentInputsFile;
      const Integer closed = g.PeriodsClosed;
      ASSERT_EQ(before.count(next), 1u);
      std::vector<String> kept;  // the file each unclose found current, the first unclose's first
      for (int u = 0; u < unclosures; ++u) {
        const Integer period = static_cast<Integer>(closed - u);
        const String last = Trim(g.PeriodName(period));
        const String own = LifoInputsFileNameForLabel(String(), g.PeriodName(period));
        kept.push_back(g.CurrentInputsFile);
        {
          ScriptedDialogs dialogs;
          dialogs.ExpectMsgBox("UNCLOSE PERIOD END", TextMatch::Any(), vbYes, kYesNoDefaultNo);
          dialogs.ExpectMsgBox("UNCLOSE PERIOD END",
                               "The period ended " + last + " is unclosed: " + Trim(g.PeriodName(period - 1)) +
                                   " is the last closed period.\r\n\r\nThe " + last +
                                   " LIFO inputs, rebuilt from its stored history, are in " + own +
                                   ", now the current LIFO inputs file: Screen 3 shows them and Close " + last +
                                   " closes them.\r\n\r\nThe LIFO inputs file " + kept.back() +
                                   " is kept unchanged: once " + last +
                                   " is closed again, it is the current inputs file again, if it is still there "
                                   "then; if not, the file " + last +
                                   " is closed from when it is named as that period's, else " + own +
                                   ", becomes the current inputs file.",
                               vbOK, vbOKOnly + vbInformation);
          UnclosePeriod();
        }
        ASSERT_EQ(g.PeriodsClosed, period - 1);
        EXPECT_EQ(g.CurrentInputsFile, own);
      }
      const auto unclosed = test_support::FolderSnapshot(company);
      EXPECT_TRUE(unclosed.at(next) == before.at(next));  // kept, untouched
      // One setup line per kept file, the first unclose's first.
      const std::string& setup = unclosed.at("coinfow.dat");
      std::size_t at = 0;
      for (const String& file : kept) {
        at = setup.find(String(kKeptNextInputsKey) + ":     " + file + "\r\n", at);
        ASSERT_NE(at, std::string::npos) << file;
      }
      // Read again as a later session would: the last unclosed period's inputs are current.
      g.HoldGetCoinfoWhereFrom = "test";
      ASSERT_TRUE(ReadCompanySetup().ok);
      EXPECT_EQ(g.CurrentInputsFile, LifoInputsFileNameForLabel(String(), g.PeriodName(closed - unclosures + 1)));
      EXPECT_EQ(KeptNextInputsFile(), kept.back());
      for (int c = unclosures - 1; c >= 0; --c) {
        const Integer period = static_cast<Integer>(closed - c);
        const String own = LifoInputsFileNameForLabel(String(), g.PeriodName(period));
        {
          ScriptedDialogs dialogs;
          dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains("\r\n" + own + " LIFO inputs file."), vbYes,
                               kYesNoDefaultNo);
          ClosePeriod();
        }
        ASSERT_EQ(g.PeriodsClosed, period);
        EXPECT_EQ(g.CurrentInputsFile, kept[c]);
        EXPECT_EQ(KeptNextInputsFile(), c > 0 ? kept[c - 1] : String());
      }
      ASSERT_NO_FATAL_FAILURE(
          ExpectSameFiles(before, test_support::FolderSnapshot(company), "after the unclosures and the closes"));
    }
    UnmapDrive("C:");
  }
}

// A period closed with a pool at an index of 1 (its cumulative index stored as a Single that
// its seven-digit text does not give back, so that the stored current-year index is the
// quotient 0.9999999), a pool liquidated by the index -2 with its FIFO kept, a pool sold out
// (a FIFO of 0) and an ordinary pool, unclosed and closed again, gives the company back byte
// for byte: the unclosed period's inputs are those it was closed with. With layer pricing
// method 5 every pool, the liquidated and the sold-out one too, is closed with a layer
// pricing index of its own, which its inflator index keeps (the prior cumulative index
// times it) and the rebuilt inputs give back.
class UncloseAndCloseTest : public PeriodCloseTest, public ::testing::WithParamInterface<int> {};

TEST_P(UncloseAndCloseTest, GiveBackPoolsClosedAtOneLiquidatedOrSoldOut) {
  const bool dualIndex = GetParam() == DualIndex;
  CompanyShape shape;
  shape.method = GetParam();
  shape.labels = {"12/31/2009", "12/31/2010", "12/31/2011", "12/31/2012", "12/31/2013", "12/31/2014"};
  shape.pools = {{"CLOSED AT ONE", 1, 1000}, {"LIQUIDATED", 1, 1000}, {"SOLD OUT", 1, 1000}, {"ORDINARY", 1, 1000}};
  CreateCompany(Folder(), shape);
  const double indexes[] = {1.001, 1.002, 1.024};
  const double layerIndexes[] = {1.0123, 1.0311, 1.0207};
  for (int period = 2; period <= 4; ++period) {
    const double fifo = 1000 + 100 * (period - 1);
    const double index = indexes[period - 2];
    const double layerIndex = layerIndexes[period - 2];
    WriteInputs("inputs" + std::to_string(period) + ".prn", {{1, {fifo, index, layerIndex}},
                                                             {2, {fifo, index, layerIndex}},
                                                             {3, {fifo, index, layerIndex}},
                                                             {4, {fifo, index, layerIndex}}});
    ASSERT_EQ(CloseQuietly(), period);
  }
  WriteInputs("inputs5.prn",
              {{1, {1250, 1, 1.0152}}, {2, {1300, -2, 1.0374}}, {3, {0, 1, 1.041264}}, {4, {1320, 1.03, 1.0286}}});
  ASSERT_EQ(CloseQuietly(), 5);
  Load(1);
  ASSERT_LT(g.CurrentYearIndex(5), 1.0f);  // the stored quotient, just below 1
  Load(2);
  ASSERT_EQ(g.LifoInventory(5), 0);
  if (dualIndex) {
    for (const auto& [pool, layerIndex] : {std::pair{2, 1.0374}, std::pair{3, 1.041264}}) {
      Load(pool);
      EXPECT_NEAR(g.InflatorIndex(5), g.CumulativeIndex(4) * layerIndex, 1e-6) << pool;
    }
  }
  const auto closed = Snapshot();
  const auto archive = ReadTextLines(Path("act12_13.prn"));
  ASSERT_EQ(archive.size(), 8u);
  EXPECT_EQ(Trim(archive[4].substr(23, 12)), "1.");   // closed at 1
  EXPECT_EQ(Trim(archive[5].substr(23, 12)), "-2.");  // liquidated, its FIFO kept
  EXPECT_EQ(Trim(archive[6].substr(4, 19)), ".");     // sold out
  if (dualIndex) {
    EXPECT_EQ(Trim(archive[5].substr(35)), "1.0374");
    EXPECT_EQ(Trim(archive[6].substr(35)), "1.041264");
  }

  ASSERT_EQ(UncloseQuietly(), 4);
  ASSERT_EQ(CloseQuietly(), 5);
  ExpectSameFiles(closed, Snapshot(), "after the unclose and the close");
}

INSTANTIATE_TEST_SUITE_P(SingleAndDualIndex, UncloseAndCloseTest, ::testing::Values(SingleIndex, DualIndex));

// Custom layer prices (method 4), retail: LakesideStores' inputs giving every pool a LIFO cost
// complement of 0, none given. Each pool is priced at the latest complement its history stores,
// as the inputs of that period state it: 1/31/2016 was closed at 0.588, 0.608, 0.558 and 0.528,
// so a new layer is at cost its layer at retail times that figure, not times the Single the
// history keeps it in (0.52799999713 for 0.528). Inputs giving those figures themselves (as
// Screen 3 saves a complement typed 0 once it has priced the pool) close to the same history,
// byte for byte; and the unclose, which writes them into the unclosed period's inputs, gives
// the company back byte for byte when the period is closed again; it states the layer pricing
// indexes the inputs gave, pool 3's 1.0328 too (not the 1 of a history that keeps no inflator
// index for a period without a new layer). That takes in pool 3's
// decrement, which uses up the rest of its 1/31/2013 layer: the unclose stands that layer
// again at the unit cost it was added at, as the close found it (not at its inflator index,
// a Single, which priced the decrement closed again at -42,295.80789091 for -42,295.80789667).
// Run from a working folder other than the company's.
TEST_F(PeriodCloseTest, UnderCustomPricesAComplementOfZeroClosesAtTheStoredOneAsItsInputsStateIt) {
  const std::filesystem::path work = folder_ / "work";
  std::filesystem::create_directories(work);
  const test_support::ScopedDialogsAndFolder restore;
  std::filesystem::current_path(work);
  const double stated[] = {0.588, 0.608, 0.558, 0.528};  // as inputs1_31_2016.prn gives them
  const char* const statedText[] = {"0.588", "0.608", "0.558", "0.528"};
  // The layer pricing indexes inputs1_31_2017.prn gives, which the unclosed period's file
  // states again: pool 3's too, whose decrement keeps no inflator index.
  const char* const layerIndexText[] = {"1.0304", "1.0264", "1.0328", "1.0288"};
  std::map<String, std::string> closed[2];  // given 0, given the figures stated
  for (const int given : {0, 1}) {
    SCOPED_TRACE(given == 0 ? "a complement of 0" : "the complements stated");
    const std::filesystem::path company = folder_ / (given == 0 ? "zero" : "stated");
    std::filesystem::copy(std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "LakesideStores", company,
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(test_support::OpenCompanyFolder(company.string() + "/"));
    g.LayerPricingMethod = DualCustom;
    ASSERT_TRUE(WriteCompanySetup().ok);
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    for (Integer p = 1; p <= 4; ++p) g.InputLifoCostComplement(p) = given == 0 ? 0 : stated[p - 1];
    ASSERT_TRUE(WriteLifoInputsFile().ok);
    const Integer n = static_cast<Integer>(g.PeriodsClosed + 1);
    ASSERT_EQ(CloseQuietly(), n);
    int layers = 0;
    for (Integer p = 1; p <= 4; ++p) {
      Load(p);
      EXPECT_EQ(g.LifoCostComplement(n), static_cast<Single>(stated[p - 1])) << "pool " << p;
      if (!(g.ChangeAtBase(n) > 0)) continue;
      ++layers;
      EXPECT_DOUBLE_EQ(g.LayerChangeAtCost(n), g.LayerChange(n) * stated[p - 1]) << "pool " << p;
    }
    EXPECT_GE(layers, 1);  // pool 4 adds a layer
    closed[given] = test_support::FolderSnapshot(company);
    if (given == 1) continue;

    ASSERT_EQ(UncloseQuietly(), n - 1);
    const std::vector<String> rebuilt = ReadTextLines((company / "act1_17.prn").string());
    ASSERT_GE(rebuilt.size(), 8u);
    for (size_t p = 1; p <= 4; ++p) {
      // Pool number, retail FIFO, current index, layer pricing index, LIFO cost complement, cost FIFO.
      std::vector<String> pieces;
      std::istringstream values(rebuilt[3 + p]);
      for (String piece; values >> piece;) pieces.push_back(piece);
      ASSERT_EQ(pieces.size(), 6u) << rebuilt[3 + p];
      EXPECT_EQ(pieces[3], layerIndexText[p - 1]) << rebuilt[3 + p];
      EXPECT_EQ(pieces[4], statedText[p - 1]) << rebuilt[3 + p];
    }
    ASSERT_EQ(CloseQuietly(), n);
    ExpectSameFiles(closed[0], test_support::FolderSnapshot(company), "after the unclose and the close");
  }
  EXPECT_TRUE(closed[0].at("bhist.dat") == closed[1].at("bhist.dat"));
}

// Under every layer pricing method and both valuation bases, a pool that adds a layer and one
// that takes from its layers, each given the layer pricing index 1.0328 where the method's
// inputs file has one: close, unclose, close, unclose. Each close stores the same history and
// each unclose the same files, byte for byte, and the unclosed period's inputs file holds the
// pool lines of the file the period was closed from, read back as Screen 3 reads them. Under
// custom layer prices a period without a new layer stores no inflator index, so its history
// keeps no layer pricing index: the close states the one it was given in the period's own
// file, from which the unclose gives it back (not the 1 the history implies).
TEST_F(PeriodCloseTest, UncloseGivesBackTheInputsTheCloseWasGivenUnderEveryMethod) {
  const String given = "1.0328";
  for (const int basis : {CostMethod, RetailMethod}) {
    for (const int method : {SingleIndex, DualPriorYearEnd, DualAverage, DualCustom, DualIndex}) {
      SCOPED_TRACE(String(basis == CostMethod ? "cost" : "retail") + " method, layer pricing method " +
                   std::to_string(method));
      CompanyShape shape;
      shape.basis = basis;
      shape.method = method;
      shape.labels = {"12/31/2009", "12/31/2010", "12/31/2011"};
      shape.pools = {{"GROWING", 1, 1000, 0.6, 0.62}, {"SHRINKING", 1, 1000, 0.6, 0.62}};
      CreateCompany(Folder(), shape);
      // Complements only where the inputs file has them (the retail method).
      const double lifoCc = basis == RetailMethod ? 0.58 : 0, fifoCc = basis == RetailMethod ? 0.61 : 0;
      WriteInputs("inputs2010.prn",
                  {{1, {1240, 1.0328, 1.0328, lifoCc, fifoCc}}, {2, {730, 1.0328, 1.0328, lifoCc, fifoCc}}});
      const std::vector<String> closedFrom = ReadTextLines(Path("inputs2010.prn"));
      const bool layerIndexColumn = method == DualCustom || method == DualIndex;
      ASSERT_EQ(closedFrom.size(), basis == RetailMethod ? 8u : 6u);
      if (layerIndexColumn) {
        for (size_t line : {4u, 5u}) ASSERT_EQ(Trim(closedFrom[line].substr(35, 12)), given) << closedFrom[line];
      }

      std::map<String, std::string> closed[2], unclosed[2];
      for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(CloseQuietly(), 2);
        closed[round] = Snapshot();
        Load(1);
        ASSERT_GT(g.ChangeAtBase(2), 0);
        Load(2);
        ASSERT_LT(g.ChangeAtBase(2), 0);
        ASSERT_EQ(UncloseQuietly(), 1);
        unclosed[round] = Snapshot();
        EXPECT_TRUE(LayerPricingIndexesNotGivenBackByLastUnclose().empty());
      }
      ExpectSameFiles(closed[0], closed[1], "after the second close");
      ExpectSameFiles(unclosed[0], unclosed[1], "after the second unclose");

      // The unclosed period's file: the pool lines the close was given, as Screen 3 reads them.
      EXPECT_EQ(BaseName(g.CurrentInputsFile), "act12_10.prn");
      const std::vector<String> rebuilt = ReadTextLines(Path("act12_10.prn"));
      ASSERT_EQ(rebuilt.size(), closedFrom.size());
      for (size_t line = 1; line < rebuilt.size(); ++line) EXPECT_EQ(rebuilt[line], closedFrom[line]) << line;
      ASSERT_TRUE(ReadLifoInputsFile().ok);
      for (Integer p : {1, 2}) {
        EXPECT_EQ(g.InputCurrentIndex(p), 1.0328) << p;
        if (layerIndexColumn) {
          EXPECT_EQ(g.InputLayerPricingIndex(p), 1.0328) << p;
        }
        if (basis == RetailMethod) {
          EXPECT_EQ(g.InputLifoCostComplement(p), 0.58) << p;
        }
      }
    }
  }
}

// A retail company under custom layer prices, twelve periods closed, whose pool 8 used up its
// last layer at cost in 6/30/2020: its LIFO inventory is left at a residue of the arithmetic
// (-5.82e-11), over a base layer that has no cost. The close of 6/30/2020 took that residue
// as a negative LIFO inventory and left no remaining layer, so the close of 6/30/2021 found
// none to take its decrement from and stored a layer change of 0. The history file reads a
// figure that small as 0; the unclose of 6/30/2021 reads the residue as the close did, so
// the base layer stands nowhere again and the period closed again gives the company back
// byte for byte (not a layer change of -298,077.76). Run from a working folder other than
// the company's.
TEST_F(PeriodCloseTest, UncloseReadsALifoInventoryResidueAsTheCloseDid) {
  const std::filesystem::path work = folder_ / "work";
  std::filesystem::create_directories(work);
  const test_support::ScopedDialogsAndFolder restore;
  std::filesystem::current_path(work);
  const std::filesystem::path company = folder_ / "company";
  std::filesystem::copy(std::filesystem::path(TW_FIXTURES_DIR) / "company" / "method4_residue", company,
                        std::filesystem::copy_options::recursive);
  // The setup the unclose and the close write opens with a title naming it where it is (the
  // period's act file names itself by its bare name in the company folder).
  for (const char* name : {"coinfow.dat"}) {
    const std::string bytes = test_support::RawFileBytes(company / name);
    const std::string named = "File named " + String(name);
    ASSERT_EQ(bytes.rfind(named, 0), 0u) << name;
    test_support::WriteTextFile(company / name, "File named " + (company / name).string() + bytes.substr(named.size()));
  }
  ASSERT_TRUE(test_support::OpenCompanyFolder(company.string() + "/"));
  ASSERT_EQ(g.PeriodsClosed, 12);
  const std::map<String, std::string> closed = test_support::FolderSnapshot(company);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first round" : "second round");
    ASSERT_EQ(UncloseQuietly(), 11);
    Load(8);
    EXPECT_EQ(g.RemainingLayerAtBase(1), 0);  // the residue leaves no layer standing
    EXPECT_EQ(g.RemainingLayerAux1(1), 0);
    ASSERT_EQ(CloseQuietly(), 12);
    ExpectSameFiles(closed, test_support::FolderSnapshot(company), "after the unclose and the close");
    Load(8);
    EXPECT_EQ(g.LayerChange(12), 0);
  }
}

// Under custom layer prices the unclosed period's inputs keep the layer pricing index a pool
// without a new layer was closed with: a FIFO typed over them that now adds a layer (as
// Screen 3 saves it into the file the unclose made current) is priced at the prior cumulative
// index times 1.0328, as the inputs gave it, not at 1.
TEST_F(PeriodCloseTest, AFifoTypedAfterTheUncloseAddsALayerAtTheLayerPricingIndexTheInputsGave) {
  CompanyShape shape;
  shape.method = DualCustom;
  shape.labels = {"12/31/2009", "12/31/2010", "12/31/2011"};
  shape.pools = {{"HARDWARE", 1, 1000}};
  CreateCompany(Folder(), shape);
  WriteInputs("inputs2010.prn", {{1, {730, 1.0328, 1.0328}}});
  ASSERT_EQ(CloseQuietly(), 2);
  ASSERT_EQ(UncloseQuietly(), 1);
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  g.InputFifo(1) = 1300;
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  ASSERT_EQ(CloseQuietly(), 2);
  Load(1);
  ASSERT_GT(g.ChangeAtBase(2), 0);
  EXPECT_FLOAT_EQ(g.InflatorIndex(2), 1.0328f);
  EXPECT_NEAR(g.LayerChange(2), g.ChangeAtBase(2) * 1.0328, 1e-6);
}

// Where the unclosed period's own inputs file holds no line of that period for a pool whose
// history keeps no layer pricing index (the file removed, or saved over with other figures),
// the unclose cannot give the index back: it says so, naming the pool and the index its file
// states instead (the 1 the history implies), in its closing message and the batch's result
// line, and the pool that added a layer keeps the index its history gives.
TEST_F(PeriodCloseTest, AnUncloseThatCannotGiveBackALayerPricingIndexNamesThePool) {
  struct Case {
    const char* name;
    std::function<void()> change;  // what becomes of the closed period's own file
  };
  const Case cases[] = {
      {"its file removed", [this] { std::filesystem::remove(Path("act12_10.prn")); }},
      {"its file saved over",
       [] { WriteInputs("act12_10.prn", {{1, {1240, 1.0328, 1.0328}}, {2, {750, 1.0328, 1.0328}}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompanyShape shape;
    shape.method = DualCustom;
    shape.labels = {"12/31/2009", "12/31/2010", "12/31/2011"};
    shape.pools = {{"GROWING", 1, 1000}, {"SHRINKING", 1, 1000}};
    CreateCompany(Folder(), shape);
    WriteInputs("inputs2010.prn", {{1, {1240, 1.0328, 1.0328}}, {2, {730, 1.0328, 1.0328}}});
    ASSERT_EQ(CloseQuietly(), 2);
    c.change();
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("UNCLOSE PERIOD END", TextMatch::Any(), vbYes, kYesNoDefaultNo);
      dialogs.ExpectMsgBox(
          "UNCLOSE PERIOD END",
          TextMatch::Contains("The 12/31/2010 layer pricing index of this pool could not be given back: the stored "
                              "history keeps none for a period without a new layer, and the period's inputs file "
                              "held no line of that period for it. act12_10.prn states the index shown; check it "
                              "before closing 12/31/2010 again:\r\nPool 2 - SHRINKING: index 1.000000"),
          vbOK, vbOKOnly + vbInformation);
      g.QuietMode = 0;
      UnclosePeriod();
    }
    ASSERT_EQ(g.PeriodsClosed, 1);
    EXPECT_EQ(LayerPricingIndexesNotGivenBackByLastUnclose(), (std::vector<std::pair<Integer, Double>>{{2, 1.0}}));
    const std::vector<String> rebuilt = ReadTextLines(Path("act12_10.prn"));
    ASSERT_EQ(rebuilt.size(), 6u);
    EXPECT_EQ(Trim(rebuilt[4].substr(35)), "1.0328");
    EXPECT_EQ(Trim(rebuilt[5].substr(35)), "1.");
  }
}

// A current index is closed only at digits the closed period gives back: one with more
// decimals than six (1.0234567 would be closed at 1.0234567 and come back from the history as
// 1.023457, closing again at another figure) is refused by the close, naming the inputs file,
// the pool, the index and the rule, and changes nothing. One given to six decimals closes, and
// unclosing and closing the period again gives the company back byte for byte: the history
// and the inputs file the unclose rebuilt from it.
TEST_F(PeriodCloseTest, AnIndexIsClosedOnlyAtDigitsTheUncloseGivesBack) {
  struct Case {
    const char* written;  // as the inputs file writes it
    double index;
    bool taken;
  };
  const Case cases[] = {{"1.0234567", 1.0234567, false}, {"1.5000001", 1.5000001, false},
                        {"0.9999995", 0.9999995, false}, {"1.05", 1.05, true},
                        {"1.023457", 1.023457, true},    {"0.999999", 0.999999, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    MakeCostCompany({{"HARDWARE", 1, 1329361.47}, {"PAINT", 1, 500}});
    WriteInputs("inputs2010.prn", {{1, {1450000, c.index}}, {2, {520, 1.02}}});
    const auto before = Snapshot();
    ASSERT_NE(before.at("inputs2010.prn").find(String(" ") + c.written + " "), std::string::npos);
    if (!c.taken) {
      // The reader says why (the program shows the company files' messages), then the close
      // that it was not made.
      std::vector<String> messages;
      test_support::CaptureFileMessages(messages);
      {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains("could not be read"), vbOK);
        CloseQuietly();
        EXPECT_EQ(dialogs.Remaining(), 0u);
      }
      test_support::ReleaseFileMessages();
      ASSERT_EQ(messages.size(), 1u);
      for (const String& named : {String("inputs2010.prn could not be read: line 5"),
                                  "the current index " + String(c.written) + " for pool 1 (HARDWARE)",
                                  String("A current index is kept to six decimals")})
        EXPECT_NE(messages[0].find(named), String::npos) << named << "\n" << messages[0];
      EXPECT_EQ(g.PeriodsClosed, 1);
      ExpectSameFiles(before, Snapshot(), "after the refused close");
      continue;
    }
    ASSERT_EQ(CloseQuietly(), 2);
    const auto closed = Snapshot();
    ASSERT_EQ(UncloseQuietly(), 1);
    // The unclosed period's inputs, rebuilt from its history, state the index it was closed at.
    const String rebuilt = Trim(ReadTextLines(Path("act12_10.prn"))[4].substr(23, 12));
    EXPECT_EQ(rebuilt, c.written);
    ASSERT_EQ(CloseQuietly(), 2);
    ExpectSameFiles(closed, Snapshot(), "after the unclose and the close");
  }
}

// A pool liquidated by the index -2 while it keeps its FIFO is valued again the periods
// after: the liquidation says nothing about prices, so the liquidated period carries the
// cumulative index before it, the next period's index builds on it and its FIFO forms a
// layer like any other, which a later decrement erodes at its own price. Cost method,
// layer pricing method 1 (a layer priced at its own period's cumulative index). Pool 2,
// worked by hand:
//   2009 base   FIFO 1000               cum 1       at base 1000  layer 1000 (at 1)
//               LIFO 1000, reserve 0.
//   2010 x1.1   FIFO 1320               cum 1.1     at base 1200  change +200, layer 200 x 1.1 = 220
//               LIFO 1220, reserve 100, expense 100.
//   2011 -2     FIFO 1300, liquidated:  cum 1.1 (carried), current-year index 1, inflator 1.1,
//               at base 0, change -1200, layer -(1000 + 220) = -1220; no layer remains;
//               LIFO 0, reserve 1300 - 0 = 1300, expense 1300 - 100 = 1200.
//   2012 x1.05  FIFO 1155               cum 1.1 x 1.05 = 1.155, at base 1155 / 1.155 = 1000,
//               change 1000 - 0 = +1000, layer 1000 x 1.155 = 1155 (its own period's index);
//               LIFO 0 + 1155 = 1155, reserve 0, expense 0 - 1300 = -1300.
//   2013 x1.1   FIFO 1016.40            cum 1.155 x 1.1 = 1.2705, at base 1016.40 / 1.2705 = 800,
//               change -200, taken from the 2012 layer at its price 1.155: -231;
//               LIFO 1155 - 231 = 924, reserve 1016.40 - 924 = 92.40, expense 92.40 - 0 = 92.40;
//               the 2012 layer keeps 800 at base, 924 at cost.
//   2014 -2     FIFO 900, liquidated again: cum 1.2705 (carried), at base 0, change -800,
//               layer -(1000 + 220 - 1220 + 1155 - 231) = -924; LIFO 0, reserve 900,
//               expense 900 - 92.40 = 807.60.
//   2015        FIFO 0, sold out: cum 1.2705 (an index counts as 1 without FIFO), no layer
//               left to take (layer 0, not minus zero); LIFO 0, reserve 0, expense -900.
// Pool 1 rises at 1.1 a year without a layer (at base 1000 throughout, LIFO 1000).
// The same history with the liquidated period stored as an older version of the program
// closed it (cumulative, current-year and inflator index 0) is read with the carried index,
// and the closes after it give the same figures and store the carried index.
class LiquidatedByIndexTest : public PeriodCloseTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LiquidatedByIndexTest, ThePoolIsValuedAgainAfterwards) {
  const bool olderStore = GetParam();
  CompanyShape shape;
  shape.labels = {"12/31/2009", "12/31/2010", "12/31/2011", "12/31/2012",
                  "12/31/2013", "12/31/2014", "12/31/2015", "12/31/2016"};
  shape.pools = {{"HARDWARE", 1, 1000}, {"PLUMBING", 1, 1000}};
  CreateCompany(Folder(), shape);
  const std::vector<std::map<int, PeriodInput>> inputs = {{{1, {1100, 1.1}}, {2, {1320, 1.1}}},
                                                          {{1, {1210, 1.1}}, {2, {1300, -2}}},
                                                          {{1, {1331, 1.1}}, {2, {1155, 1.05}}},
                                                          {{1, {1464.1, 1.1}}, {2, {1016.4, 1.1}}},
                                                          {{1, {1610.51, 1.1}}, {2, {900, -2}}},
                                                          {{1, {1771.561, 1.1}}, {2, {0, 1.1}}}};
  const long liquidatedRecord = HistoryRecordNumber(HistoryFile::kBhist, 2, 1, 3);
  auto storedCumulativeIndex = [&] {
    return ReadLayerHistoryRecord(Path("bhist.dat"), liquidatedRecord).GetSingle(LayerField::CumulativeIndex);
  };
  for (size_t i = 0; i < inputs.size(); ++i) {
    WriteInputs("inputs" + std::to_string(i + 2) + ".prn", inputs[i]);
    ASSERT_EQ(CloseQuietly(), static_cast<Integer>(i + 2));
    if (g.PeriodsClosed == 5) {
      // The 2013 decrement leaves 800 at base of the 2012 layer, 924 at cost.
      Load(2);
      EXPECT_NEAR(g.RemainingLayerAtBase(4), 800, 0.005);
      EXPECT_NEAR(g.RemainingLayerAtCost(4), 924, 0.005);
    }
    if (g.PeriodsClosed != 3) continue;
    EXPECT_NEAR(storedCumulativeIndex(), 1.1, 1e-6);
    // The liquidated period's inputs file gives it back: closed at -2 with its FIFO.
    const auto archive = ReadTextLines(Path("act12_11.prn"));
    ASSERT_GE(archive.size(), 6u);
    EXPECT_EQ(Trim(archive[5].substr(23)), "-2.");
    if (!olderStore) continue;
    Load(2);
    g.CumulativeIndex(3) = 0;
    g.CurrentYearIndex(3) = 0;
    g.InflatorIndex(3) = 0;
    ASSERT_TRUE(WriteLayerHistory().ok);
    ASSERT_EQ(storedCumulativeIndex(), 0.0f);
    Load(2);  // read with the indexes it carries
    EXPECT_NEAR(g.CumulativeIndex(3), 1.1, 1e-6);
    EXPECT_EQ(g.CurrentYearIndex(3), 1.0f);
    EXPECT_NEAR(g.InflatorIndex(3), 1.1, 1e-6);
  }
  EXPECT_NEAR(storedCumulativeIndex(), 1.1, 1e-6);
  struct Expected {
    double cum, currentYear, inflator, atBase, layer, lifo, reserve, expense;
  };
  const Expected plumbing[] = {
      {1, 1, 1, 1000, 1000, 1000, 0, 0},
      {1.1, 1.1, 1.1, 1200, 220, 1220, 100, 100},
      {1.1, 1, 1.1, 0, -1220, 0, 1300, 1200},
      {1.155, 1.05, 1.155, 1000, 1155, 1155, 0, -1300},
      {1.2705, 1.1, 1.2705, 800, -231, 924, 92.4, 92.4},
      {1.2705, 1, 1.2705, 0, -924, 0, 900, 807.6},
      {1.2705, 1, 1.2705, 0, 0, 0, 0, -900},
  };
  Load(2);
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(g.PeriodName(k));
    const Expected& e = plumbing[k - 1];
    EXPECT_NEAR(g.CumulativeIndex(k), e.cum, 1e-6);
    EXPECT_NEAR(g.CurrentYearIndex(k), e.currentYear, 1e-6);
    EXPECT_NEAR(g.InflatorIndex(k), e.inflator, 1e-6);
    EXPECT_NEAR(g.InventoryAtBase(k), e.atBase, 0.005);
    EXPECT_NEAR(g.LayerChangeAtCost(k), e.layer, 0.005);
    EXPECT_NEAR(g.LifoInventory(k), e.lifo, 0.005);
    EXPECT_NEAR(g.LifoReserve(k), e.reserve, 0.005);
    EXPECT_NEAR(g.LifoExpense(k), e.expense, 0.005);
    // The 2014 liquidation left no layer.
    EXPECT_NEAR(g.RemainingLayerAtBase(k), 0, 0.005);
    EXPECT_NEAR(g.RemainingLayerAtCost(k), 0, 0.005);
  }
  // Nothing is stored as minus zero (shown as -0.00): every field of every record.
  const std::string bhist = ReadFileBytes(Path("bhist.dat"));
  for (size_t at = 0; at + kLayerHistoryRecordSize <= bhist.size(); at += kLayerHistoryRecordSize) {
    LayerHistoryRecord record;
    std::copy_n(bhist.begin() + static_cast<std::ptrdiff_t>(at), kLayerHistoryRecordSize, record.bytes.begin());
    using F = LayerField;
    for (const F f : {F::CurrentYearIndex, F::CumulativeIndex, F::InflatorIndex, F::LifoCostComplement}) {
      EXPECT_FALSE(std::signbit(record.GetSingle(f)) && record.GetSingle(f) == 0)
          << "record " << at / kLayerHistoryRecordSize + 1 << " field at byte " << static_cast<int>(f);
    }
    for (const F f : {F::CurrentYearCost, F::InventoryAtBase, F::ChangeAtBase, F::LayerChange, F::LayerChangeAtCost,
                      F::LifoInventory, F::LifoReserve, F::LifoExpense, F::CostFifoInventory,
                      F::RemainingLayerAtBase, F::RemainingLayerAux1, F::RemainingLayerAtCost,
                      F::RemainingLayerAux2}) {
      EXPECT_FALSE(std::signbit(record.GetDouble(f)) && record.GetDouble(f) == 0)
          << "record " << at / kLayerHistoryRecordSize + 1 << " field at byte " << static_cast<int>(f);
    }
  }
  Load(1);
  for (int k = 1; k <= 7; ++k) {
    EXPECT_NEAR(g.InventoryAtBase(k), 1000, 0.005) << k;
    EXPECT_NEAR(g.LifoInventory(k), 1000, 0.005) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(ClosedNowOrStoredByAnOlderVersion, LiquidatedByIndexTest, ::testing::Bool());

// A kept inputs file that is gone by the close is forgotten: the period is closed with the
// inputs current then, which stay current.
TEST_F(PeriodCloseTest, AKeptInputsFileGoneByTheCloseIsForgotten) {
  MakeCostCompany();
  WritePeriod2Inputs();
  ASSERT_EQ(CloseQuietly(), 2);
  WriteInputs("inputs2011.prn", {{1, {1400, 1.05}}, {2, {350, 1.05}}, {3, {820, 1.02}}});
  ASSERT_EQ(UncloseQuietly(), 1);
  EXPECT_EQ(KeptNextInputsFile(), "inputs2011.prn");  // a file of the company folder, by its name
  std::filesystem::remove(Path("inputs2011.prn"));
  ASSERT_EQ(CloseQuietly(), 2);
  EXPECT_EQ(g.CurrentInputsFile, "act12_10.prn");
  EXPECT_EQ(KeptNextInputsFile(), "");
  EXPECT_EQ(ReadFileBytes(Path("coinfow.dat")).find(kKeptNextInputsKey), std::string::npos);
}

// The file a close makes current, as the company folder spells it: the kept file of an
// unclose, the closed period's own file, or the archive the close writes. The setup names the
// entry standing at the name but for letter case; a folder holding the name in two spellings
// (a colleague's copy) refuses the close before anything is written, naming both, as a save
// of that file is refused.
class CurrentAfterCloseTest : public PeriodCloseTest, public ::testing::WithParamInterface<int> {};

TEST_P(CurrentAfterCloseTest, IsNamedAsItsFolderSpellsItOrTheCloseIsRefused) {
  const std::string colleagues = "File named X\r\n\r\nData fields included in file:Pool number,FIFO,Current index\r\n"
                                 "\r\n1   2,666,666.         1.5        \r\n";
  struct Case {
    const char* what;
    std::function<void()> arrange;        // leaves period 2 under way
    const char* refusedNaming;                      // "" when the close goes ahead
    const char* current;                            // the current inputs file after a close
  };
  const auto keepNextFile = [this] {
    WritePeriod2Inputs();
    ASSERT_EQ(CloseQuietly(), 2);
    WriteInputs("inputs2011.prn", {{1, {1400, 1.05}}, {2, {350, 1.05}}, {3, {820, 1.02}}});
    ASSERT_EQ(UncloseQuietly(), 1);
    ASSERT_EQ(KeptNextInputsFile(), "inputs2011.prn");
  };
  const Case cases[] = {
      {"kept file in two spellings",
       [&] {
         keepNextFile();
         test_support::WriteTextFile(Path("INPUTS2011.PRN"), colleagues);
       },
       "INPUTS2011.PRN, inputs2011.prn", ""},
      {"kept file spelt otherwise",
       [&] {
         keepNextFile();
         std::filesystem::rename(Path("inputs2011.prn"), Path("INPUTS2011.PRN"));
       },
       "", "INPUTS2011.PRN"},
      {"archive in two spellings",
       [&] {
         WritePeriod2Inputs();
         test_support::WriteTextFile(Path("act12_10.prn"), colleagues);
         test_support::WriteTextFile(Path("ACT12_10.PRN"), colleagues);
       },
       "ACT12_10.PRN, act12_10.prn", ""},
      {"archive spelt otherwise",
       [&] {
         WritePeriod2Inputs();
         test_support::WriteTextFile(Path("ACT12_10.PRN"), colleagues);
       },
       "", "ACT12_10.PRN"},
      {"period's own file in two spellings",
       [&] {
         WriteInputs("inputs12_31_2010.prn", {{1, {1320, 1.1}}, {2, {330, 1.1}}, {3, {800, 1.0}}});
         test_support::WriteTextFile(g.DiskDriveDefault + "INPUTS12_31_2010.PRN", colleagues);
       },
       "INPUTS12_31_2010.PRN, inputs12_31_2010.prn", ""},
      {"period's own file spelt otherwise",
       [&] {
         WriteInputs("inputs12_31_2010.prn", {{1, {1320, 1.1}}, {2, {330, 1.1}}, {3, {800, 1.0}}});
         std::filesystem::rename(Path("inputs12_31_2010.prn"), Path("Inputs12_31_2010.PRN"));
       },
       "", "Inputs12_31_2010.PRN"},
  };
  static_assert(std::size(cases) == 6);
  {
    const Case& c = cases[GetParam()];
    SCOPED_TRACE(c.what);
    MakeCostCompany();
    c.arrange();
    const auto before = Snapshot();
    const bool refused = *c.refusedNaming != '\0';
    {
      ScriptedDialogs dialogs;
      if (refused) {
        dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains(c.refusedNaming), vbOK,
                             vbOKOnly + vbExclamation);
      }
      CloseQuietly();
    }
    if (refused) {
      EXPECT_EQ(g.PeriodsClosed, 1);
      EXPECT_EQ(g.ErrorFlag, 1);
      ExpectSameFiles(before, Snapshot(), "after a refused close");
      return;
    }
    ASSERT_EQ(g.PeriodsClosed, 2);
    EXPECT_EQ(g.CurrentInputsFile, c.current);
    // The setup as written names that spelling, and the folder holds no other.
    const std::string setup = ReadFileBytes(Path("coinfow.dat"));
    EXPECT_NE(setup.find(std::string(c.current) + "\r\n"), std::string::npos);
    size_t spellings = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
      spellings += NamesEqualNoCase(entry.path().filename().string(), c.current) ? 1 : 0;
    EXPECT_EQ(spellings, 1u);
    ASSERT_EQ(ReadCompanySetup().ok, true);
    EXPECT_EQ(g.CurrentInputsFile, c.current);
    EXPECT_TRUE(ReadLifoInputsFile().ok);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, CurrentAfterCloseTest, ::testing::Range(0, 6));

// Another program puts a second spelling of the file the close makes current (the period's own
// inputs file) in the company folder during one of the close's last steps, after the close
// named that file in the setup as the folder spelt it: the close looks once more before it commits, stops, puts every file
// back and names both spellings. Before, it committed with both standing.
TEST_F(PeriodCloseTest, ASecondSpellingMadeInTheCloseLastStepsStopsItBeforeItCommits) {
  for (const char* step : {"writing the company setup file", "reading the company setup file",
                           "rebuilding the LIFO inputs file", "looking at the current LIFO inputs file once more"}) {
    SCOPED_TRACE(step);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ResetSharedState();
    MakeCostCompany();
    // The period's own file, current after the close as it was before.
    WriteInputs("inputs12_31_2010.prn", {{1, {1320, 1.1}}, {2, {330, 1.1}}, {3, {800, 1.0}}});
    const auto before = Snapshot();
    String current;
    String theirs;
    SetPeriodCloseStepHook([&](Integer p, const String& s) {
      if (p != 0 || s != step || !theirs.empty()) return;
      current = BaseName(g.CurrentInputsFile);
      theirs = UCase(current);
      test_support::WriteTextFile(Path(theirs), "File named X\r\n\r\nData fields included in file:Pool number,FIFO,"
                                                "Current index\r\n\r\n1   2,666,666.         1.5        \r\n");
    });
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("PERIOD CLOSE FAILED", TextMatch::Any(), vbOK, vbOKOnly + vbCritical);
      CloseQuietly();
      ASSERT_EQ(dialogs.Shown().size(), 1u);
      const String& shown = dialogs.Shown()[0].text;
      ASSERT_FALSE(theirs.empty());
      EXPECT_NE(shown.find("holds more than one file named " + current + ", the name spelt in other letter case: " +
                           theirs + ", " + current + "."),
                String::npos)
          << shown;
      EXPECT_NE(shown.find("have been restored"), String::npos) << shown;
    }
    SetPeriodCloseStepHook(nullptr);
    EXPECT_EQ(g.PeriodsClosed, 1);
    EXPECT_EQ(g.ErrorFlag, 1);
    auto after = Snapshot();
    EXPECT_EQ(after.erase(theirs), 1u);  // the other program's file stays, as it made it
    EXPECT_EQ(after, before);
  }
}

TEST_F(PeriodCloseTest, UncloseFailureLeavesTheCompanyAsBefore) {
  MakeCostCompany();
  WritePeriod2Inputs();
  ASSERT_EQ(CloseQuietly(), 2);
  const auto before = Snapshot();
  SetPeriodCloseStepHook([](Integer p, const String& s) {
    if (p == 2 && s == "writing the layer history") RaiseError(kErrPathFileAccess, "disk full");
  });
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("UNCLOSE PERIOD END", TextMatch::Any(), vbYes);
    dialogs.ExpectMsgBox("PERIOD UNCLOSE FAILED", TextMatch::Contains("Pool 2 - PAINT"), vbOK);
    UnclosePeriod();
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(g.PeriodsClosed, 2);
}

// Something thrown inside a close or unclose that is no error the change handles (here
// not even a std::exception) still ends the modes the change was asked in, as every
// other way out does: a close ends QuietMode and Screen21State, an unclose Screen21State
// and keeps QuietMode. The files are put back by the transaction.
TEST_F(PeriodCloseTest, AThrowInsideACloseOrUncloseEndsItsModesAsEveryExitDoes) {
  struct Unexpected {};
  struct Case {
    bool close;
    const char* step;
    Integer quietModeAfter;
  };
  const Case cases[] = {
      {true, "computing the new period", 0},
      {true, "writing the company setup file", 0},
      {false, "recomputing the layer history", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.close ? "close, " : "unclose, ") + c.step);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ResetSharedState();
    MakeCostCompany();
    WritePeriod2Inputs();
    g.QuietMode = 1;
    if (!c.close) {
      ClosePeriod();
      ASSERT_EQ(g.PeriodsClosed, 2);
    }
    const Integer closed = g.PeriodsClosed;
    const auto before = Snapshot();
    SetPeriodCloseStepHook([&c](Integer, const String& s) {
      if (s == c.step) throw Unexpected{};
    });
    g.QuietMode = 1;
    g.Screen21State = 1;
    EXPECT_THROW(c.close ? ClosePeriod() : UnclosePeriod(), Unexpected);
    SetPeriodCloseStepHook(nullptr);
    EXPECT_EQ(g.QuietMode, c.quietModeAfter);
    EXPECT_EQ(g.Screen21State, 0);
    EXPECT_EQ(g.PeriodsClosed, closed);
    EXPECT_EQ(Snapshot(), before);
  }
}

// A pool whose base period comes after period 51, closed after a pool with a full
// history: its periods before the base stay empty in either layout, and the rebuilt
// inputs file offers it a layer pricing index of 1.0 (not one taken from the other pool).
TEST_F(PeriodCloseTest, NewBasePoolAfterPeriod51InheritsNoHistory) {
  for (const bool singleFile : {false, true}) {
    SCOPED_TRACE(singleFile ? "layerhistory.dat" : "bhist.dat and bhist1.dat");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ResetSharedState();
    SyntheticCompanyShape shape;
    shape.folder = Folder();
    shape.pools = 12;
    shape.periodsClosed = 51;
    shape.singleHistoryFile = singleFile;
    shape.layerPricingMethod = DualIndex;
    ASSERT_TRUE(CreateSyntheticCompany(shape).ok);
    // Pools 1 to 11 with a full history (cumulative index 0.0896 throughout).
    for (Integer p = 1; p <= 11; ++p) {
      g.CurrentPool = p;
      ASSERT_TRUE(GetLapse().ok);
      for (long k = 1; k <= 51; ++k) {
        g.CurrentYearCost(k) = 10000.0 * p;
        g.CurrentYearIndex(k) = 1.0f;
        g.CumulativeIndex(k) = 0.0896f;
        g.InflatorIndex(k) = 0.0896f;
        g.InventoryAtBase(k) = 10000.0 * p / 0.0896;
        g.LifoInventory(k) = 10000.0 * p;
      }
      ASSERT_TRUE(WriteLayerHistory().ok);
    }
    g.PeriodName(52) = "12/31/2051";
    StartPoolLater(12, 52);
    ASSERT_TRUE(WriteCompanySetup().ok);
    ASSERT_TRUE(ReadCompanySetup().ok);
    test_support::FirstButtonDialogs answers;
    const tw::test_support::ScopedDialogsAndFolder restore(&answers);
    CloseQuietly();
    ASSERT_EQ(g.ErrorFlag, 0);
    ASSERT_EQ(g.PeriodsClosed, 52);
    EXPECT_FLOAT_EQ(static_cast<float>(g.InputLayerPricingIndex(12)), 1.0f);
    if (!singleFile) {
      const LayerHistoryRecord period51 = ReadLayerHistoryRecord(Folder() + "bhist1.dat", 11 * 25 + 1);
      EXPECT_EQ(period51.GetDouble(LayerField::CurrentYearCost), 0.0);
      EXPECT_EQ(period51.GetSingle(LayerField::CumulativeIndex), 0.0f);
      EXPECT_EQ(period51.GetDouble(LayerField::LifoInventory), 0.0);
    }
    g.CurrentPool = 12;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_EQ(g.CumulativeIndex(51), 0.0f);
    EXPECT_EQ(g.CurrentYearCost(51), 0.0);
    EXPECT_EQ(g.CumulativeIndex(52), 1.0f);
  }
}

// A change made from a stale view: after this program read the company, another one
// unclosed its last period. A close, an unclose or a save of the setup made from what was
// read is refused with a message and changes nothing; a close or unclose reads the company
// again, so the next try works from what is on disk.
TEST_F(PeriodCloseTest, ChangeFromAViewAnotherProgramMadeStaleIsRefused) {
  enum class Change { kClose, kUnclose, kSetupSave };
  const std::pair<Change, const char*> cases[] = {
      {Change::kClose, "CLOSE PERIOD END"}, {Change::kUnclose, "UNCLOSE PERIOD END"}, {Change::kSetupSave, ""}};
  for (const auto& [change, title] : cases) {
    SCOPED_TRACE(static_cast<int>(change));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ResetSharedState();
    MakeCostCompany();
    WritePeriod2Inputs();
    ASSERT_EQ(CloseQuietly(), 2);
    WriteInputs("inputs2011.prn", {{1, {1400, 1.2}}, {2, {300, 1.2}}, {3, {900, 1.1}}});

    // Another program unCloses period 2 meanwhile.
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
      g.QuietMode = 1;
      const bool read = ReadCompanySetup().ok;
      UnclosePeriod();
      ::_exit(read && g.PeriodsClosed == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto afterOther = Snapshot();
    ASSERT_EQ(g.PeriodsClosed, 2);  // what this program read

    {
      ScriptedDialogs dialogs;
      g.QuietMode = 1;
      if (change == Change::kSetupSave) {
        const FileResult saved = WriteCompanySetup();
        EXPECT_FALSE(saved.ok);
        EXPECT_NE(saved.message.find(kCompanyChangedMessage), String::npos) << saved.message;
        EXPECT_EQ(g.PeriodsClosed, 2);  // the screen's values are not thrown away
      } else {
        dialogs.ExpectMsgBox(title, TextMatch::Contains(kCompanyChangedMessage), vbOK);
        if (change == Change::kClose) ClosePeriod(); else UnclosePeriod();
        EXPECT_EQ(g.ErrorFlag, 1);
        EXPECT_EQ(g.PeriodsClosed, 1);  // read again
      }
    }
    EXPECT_EQ(Snapshot(), afterOther);
    if (change == Change::kSetupSave) continue;
    // From the fresh view the change goes ahead.
    g.QuietMode = 1;
    g.CurrentInputsFile = Folder() + "inputs2010.prn";
    ClosePeriod();
    EXPECT_EQ(g.ErrorFlag, 0);
    EXPECT_EQ(g.PeriodsClosed, 2);
  }
}

}  // namespace
}  // namespace tw::engine_test
