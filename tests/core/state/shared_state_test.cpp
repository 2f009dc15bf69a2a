/*
 * Checks the global state object g: its start values, its array bounds, the procedures that resize
 * arrays and the full reset. These tests change one shared object, so they run in a fixture that
 * resets it around each test and may run in any order. Array bounds go through one helper that
 * compares both ends. The last test covers the fixed-length strings on their own and needs no
 * state.
 */
#include "core/state/shared_state.h"

#include <gtest/gtest.h>

#include "core/files/ipic_info.h"

namespace tw {
namespace {

class SharedStateTest : public ::testing::Test {
 protected:
  // Resetting before the test drops whatever other code in the process left in g; the reset
  // afterwards keeps sizes and values set here from reaching later tests.
  void SetUp() override { ResetSharedState(); }
  void TearDown() override { ResetSharedState(); }
};

// Works for any array type whose LBound and UBound can be called without a dimension. The name
// goes into the message because a failure is reported at the lines in here, not at the caller.
template <typename A>
void ExpectBounds(const A& a, long lower, long upper, const char* name) {
  EXPECT_EQ(a.LBound(), lower) << name;
  EXPECT_EQ(a.UBound(), upper) << name;
}

TEST_F(SharedStateTest, StartValues) {
  EXPECT_EQ(g.PeriodsClosed, 0);
  EXPECT_EQ(g.PoolCount, 0);
  EXPECT_TRUE(g.CompanyName.empty());
  EXPECT_EQ(g.SaveFileType, 11);
  EXPECT_EQ(g.ReadFileType, 11);
  EXPECT_EQ(g.IpicCheckBox1, 20);
  EXPECT_EQ(g.CrLf, "\r\n");
  EXPECT_EQ(g.CurrentYearSlot, 2);
  // Fixed-length strings start as blanks, not empty: one space here and nine for the base year
  // text.
  EXPECT_EQ(g.WithUnicap.str(), " ");
  EXPECT_EQ(g.PoolBaseYearText(1).str(), "         ");
  EXPECT_EQ(g.SkipPrintDialog, 0.0f);
  EXPECT_EQ(g.ErrorNumber, g.CancelErrorNumber);
  // The layer pricing method is stored as a number in the setup file, so renumbering these
  // constants would change the meaning of existing files.
  EXPECT_EQ(SingleIndex, 1);
  EXPECT_EQ(DualIndex, 5);
  EXPECT_EQ(UnicapMultipleRates, 2);
  EXPECT_EQ(CostMethod, 2);
}

TEST_F(SharedStateTest, FixedBoundsAtConstruction) {
  ExpectBounds(g.PeriodName, 0, 100, "PeriodName");
  ExpectBounds(g.YearPeriod, 1937, 2100, "YearPeriod");
  ExpectBounds(g.DoubleCalcYears, 0, 10, "DoubleCalcYears");
  ExpectBounds(g.NoCalcYears, 0, 3, "NoCalcYears");
  ExpectBounds(g.PoolName, 1, 150, "PoolName");
  ExpectBounds(g.PoolBlsGroup, 0, 150, "PoolBlsGroup");
  ExpectBounds(g.DataFolderList, 0, 60, "DataFolderList");
  ExpectBounds(g.HoldFoundFiles, 0, 1500, "HoldFoundFiles");
  ExpectBounds(g.ConsolCompanyPaths, 0, 200, "ConsolCompanyPaths");
  ExpectBounds(IpicSettingsFileLayout::Options(g), 0, 24, "IpicOpt");
  ExpectBounds(IpicSettingsFileLayout::Texts(g), 0, 22, "S");
  ExpectBounds(g.ActiveCell, 0, 3, "ActiveCell");
  ExpectBounds(g.RecodedCode, 0, 5000, "RecodedCode");
  EXPECT_EQ(g.IndexFolderTable.LBound(1), -1);
  EXPECT_EQ(g.IndexFolderTable.UBound(2), 2);
  EXPECT_EQ(g.CategoryPoolNumber.UBound(1), 2);
  EXPECT_EQ(g.CategoryPoolNumber.LBound(2), 1);
  EXPECT_EQ(g.CategoryPoolNumber.UBound(2), 15);
  EXPECT_EQ(g.Screen21Data.LBound(1), 1);
  EXPECT_EQ(g.Screen21Data.UBound(2), 40);
  EXPECT_EQ(g.Screen21Data.UBound(3), 15);
  EXPECT_EQ(g.PoolUnicapRate.UBound(1), 150);
  EXPECT_EQ(g.PoolUnicapRate.UBound(2), 100);
  // Arrays re-sized by the company read start as its formulas give for 0 periods/pools.
  ExpectBounds(g.LifoInventory, 0, 10, "LifoInventory");
  ExpectBounds(g.CumulativeIndex, 0, 10, "CumulativeIndex");
  // The upper bound here is the pool count itself, so 0 pools leave just element 0.
  ExpectBounds(g.InputFifo, 0, 0, "InputFifo");
  ExpectBounds(g.TotalLifoReserve, 0, 0, "TotalLifoReserve");
  // The run arrays of the IPIC calculation are empty until a run sizes them.
  EXPECT_FALSE(g.PoolInRun.InBounds(1));
  EXPECT_FALSE(g.IpicRowPool.InBounds(1, 1));
}

TEST_F(SharedStateTest, OutsideTheBoundsRaisesNine) {
  try {
    // PoolName ends at 150, so 151 is the first number past it. FAIL leaves the test at once if
    // nothing is thrown.
    g.PoolName(151) = "x";
    FAIL() << "expected error 9";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.Number(), 9);
  }
  EXPECT_THROW(g.PeriodName(101), BasicError);
  EXPECT_THROW(g.Screen21Data(0, 0, 0), BasicError);
}

TEST_F(SharedStateTest, CompanyReadResizeFollowsPeriodsAndPools) {
  g.PeriodsClosed = 5;
  g.PoolCount = 3;
  // Element 7 lies inside both the old bounds 0 to 10 and the new 0 to 15 (5 periods plus 10), so
  // reading 0 afterwards proves that the resize clears contents.
  g.LifoInventory(7) = 123.0;
  g.PoolUnicapRate(150, 100) = 0.5;
  g.PeriodUnicapRate(100) = 0.25f;
  ResizeCompanyArrays();
  ExpectBounds(g.LifoInventory, 0, 15, "LifoInventory");
  ExpectBounds(g.LayerUnicapRate, 0, 15, "LayerUnicapRate");
  ExpectBounds(g.RemainingUnicapAux, 0, 15, "RemainingUnicapAux");
  EXPECT_EQ(g.LifoInventory(7), 0.0);
  EXPECT_EQ(g.PoolUnicapRate(150, 100), 0.0);
  EXPECT_EQ(g.PeriodUnicapRate(100), 0.0f);
  ExpectBounds(g.InputFifo, 0, 3, "InputFifo");
  ExpectBounds(g.InputLayerPricingIndex, 0, 3, "InputLayerPricingIndex");
  // The next period to close always lies inside the history arrays.
  EXPECT_TRUE(g.CurrentYearCost.InBounds(g.PeriodsClosed + 1));

  // With no pools the per-pool inputs keep their size and contents.
  g.InputFifo(2) = 9.0;
  g.PoolCount = 0;
  g.PeriodsClosed = 1;
  ResizeCompanyArrays();
  ExpectBounds(g.InputFifo, 0, 3, "InputFifo kept");
  EXPECT_EQ(g.InputFifo(2), 9.0);
  ExpectBounds(g.LifoInventory, 0, 11, "LifoInventory");
}

TEST_F(SharedStateTest, OtherResizingProcedures) {
  g.ResizeReportTotals(4);
  ExpectBounds(g.TotalIncrementLayerAtCost, 0, 4, "TotalIncrementLayerAtCost");
  ExpectBounds(g.TotalPriorYearCost, 0, 4, "TotalPriorYearCost");

  // Growing from 2 to 6 must keep the value, unlike the company resize.
  g.LayerCostRatio.ReDim(0, 2);
  g.LayerCostRatio(2) = 1.25;
  g.ResizeLayerCostRatio(6);
  ExpectBounds(g.LayerCostRatio, 0, 6, "LayerCostRatio");
  EXPECT_EQ(g.LayerCostRatio(2), 1.25);  // earlier elements kept

  // The corner element exists before and after, so a 0 shows clearing, not a change of size.
  g.Screen21Data(100, 40, 15) = 3.0;
  g.ResizeScreen21Data();
  EXPECT_EQ(g.Screen21Data(100, 40, 15), 0.0);

  g.ResizePoolCostComplement(7);
  EXPECT_EQ(g.PoolCostComplement.UBound(1), 7);
  EXPECT_EQ(g.PoolCostComplement.LBound(2), 1);
  EXPECT_EQ(g.PoolCostComplement.UBound(2), 2);

  g.ResizeReport17Matrices(3);
  EXPECT_EQ(g.TotalRemainingUnicapCostMatrix.UBound(2), 3);

  g.ResizeSheetArrays(9);
  ExpectBounds(g.SheetHasNewHistory, 0, 9, "SheetHasNewHistory");
  ExpectBounds(g.SheetLastRow, 0, 9, "SheetLastRow");

  g.ResizeTenPercentPools(12);
  ExpectBounds(g.TenPercentPools, 0, 12, "TenPercentPools");

  g.IpicRowPool.ReDim(1, 3, 1, 20);
  g.ClearIpicRowPool();
  EXPECT_FALSE(g.IpicRowPool.InBounds(1, 1));
}

TEST_F(SharedStateTest, ResetRestoresStartValuesAndBounds) {
  g.CompanyName = "ACME";
  g.PeriodsClosed = 12;
  g.SaveFileType = 4;
  g.IpicCheckBox1 = 0;
  g.WithUnicap = "T";
  g.PeriodName(3) = "12/31/2000";
  g.ResizePeriodHistoryArrays(40);
  g.ResizePoolInputArrays(80);
  g.ResizeTenPercentPools(5);
  g.PoolInRun.ReDim(1, 9);
  // Writing the last element makes sure that the reset reaches the end of the array.
  g.HoldFoundFiles(1500) = "C:\\x";
  ResetSharedState();
  EXPECT_TRUE(g.CompanyName.empty());
  EXPECT_EQ(g.PeriodsClosed, 0);
  EXPECT_EQ(g.SaveFileType, 11);
  EXPECT_EQ(g.IpicCheckBox1, 20);
  EXPECT_EQ(g.WithUnicap.str(), " ");
  EXPECT_TRUE(g.PeriodName(3).empty());
  ExpectBounds(g.LifoInventory, 0, 10, "LifoInventory");
  ExpectBounds(g.InputFifo, 0, 0, "InputFifo");
  ExpectBounds(g.TenPercentPools, 0, 100, "TenPercentPools");
  EXPECT_FALSE(g.PoolInRun.InBounds(1));
  EXPECT_TRUE(g.HoldFoundFiles(1500).empty());
}

TEST(FixedString, PadsAndCuts) {
  // Assignment leaves exactly nine characters: "1998" gets five blanks on the right, and twelve
  // letters lose the last three.
  FixedString<9> t;
  t = "1998";
  EXPECT_EQ(t.str(), "1998     ");
  t = "ABCDEFGHIJKL";
  EXPECT_EQ(t.str(), "ABCDEFGHI");
  FixedString<1> u;
  u = "";
  EXPECT_EQ(u, " ");
  u = "TRUE";
  EXPECT_EQ(u, "T");
}

}  // namespace
}  // namespace tw
