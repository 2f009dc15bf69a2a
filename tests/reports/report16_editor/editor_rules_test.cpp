// The history editor's completion rules, rule by rule on tiny sheets, then together.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/engine/current_period.h"
#include "editor_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/editor/history_rules.h"

namespace tw {
namespace {

using editor_test::CompanyShape;
using editor_test::EditorTest;

class RulesTest : public EditorTest {
 protected:
  // Runs the listed rules on one row (the whole row pass with no list).
  HistoryEditRun Row(Long row, std::set<std::string> only = {}) {
    HistoryEditRun run = NewHistoryEditRun(1);
    GridHistoryEditSheet sheet(grid_);
    ApplyHistoryRowRules(sheet, run, row, only);
    return run;
  }
  HistoryEditRun Fill(std::set<std::string> only = {}) {
    HistoryEditRun run = NewHistoryEditRun(1);
    GridHistoryEditSheet sheet(grid_);
    FillMissingHistoryCells(sheet, run, only);
    return run;
  }
  static bool Has(const HistoryEditRun& run, const std::string& id) {
    return std::find(run.applied.begin(), run.applied.end(), id) != run.applied.end();
  }
};

TEST_F(RulesTest, RuleTablesRunInTheirOrder) {
  ASSERT_EQ(HistoryRowRules().size(), 40u);
  ASSERT_EQ(HistoryBaseRules().size(), 11u);
  for (size_t i = 0; i < 40; ++i) EXPECT_EQ(HistoryRowRules()[i].id, "R" + std::to_string(i + 1));
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(HistoryBaseRules()[i].id, "B" + std::to_string(i + 1));
}

// R1 to R4 read a typed index as an entered index is read everywhere (IndexOfEntry): a
// negative index counts as the index + 2, a percentage as 1 plus it; the current-year
// index -2 stays as typed, for the engine to liquidate the pool by it.
TEST_F(RulesTest, TypedIndexConventionsOfColumnsThreeAndFour) {
  Company({});
  Sheets();
  struct Case {
    const char* typed;
    double current;
    double cumulative;
  } cases[] = {{"5%", 1.05, 1.05},    {"-3", -1.0, -1.0},  {"-2.5%", 0.975, 0.975},
               {"1.04", 1.04, 1.04},  {"-0.03", 1.97, 1.97}, {"-2", -2.0, 0.0}};
  for (const Case& c : cases) {
    Type(8, ColCurYrDeflatorIndex, c.typed);
    Type(8, ColCumDeflatorIndex, c.typed);
    Row(8, {"R1", "R2", "R3", "R4"});
    EXPECT_DOUBLE_EQ(N(8, ColCurYrDeflatorIndex), c.current) << c.typed;
    EXPECT_DOUBLE_EQ(N(8, ColCumDeflatorIndex), c.cumulative) << c.typed;
  }
}

// The check of an index where it is typed: the entry quoted as typed, what it counts as
// where it is not taken as written, and why it is refused.
TEST_F(RulesTest, TypedIndexEntriesAreCheckedAsScreenThreeChecksThem) {
  Company({});
  const String place = "for pool 1, period DEC2002, CUR. YR. DEFLATOR INDEX";
  struct Case {
    Report16Column column;
    const char* entry;
    const char* refusal;  // a text of the refusal, "" when taken
    const char* reading;  // what Calculate says it took, "" when taken as written
  } cases[] = {
      {ColCurYrDeflatorIndex, "-0.03", "", "taken as 1.970000 (a negative index counts as the index + 2)"},
      {ColCurYrDeflatorIndex, "-2", "", ""},
      {ColCumDeflatorIndex, "-2", "It counts as 0.000000 (a negative index counts as the index + 2). An index of 0 "
                                  "is no index.", ""},
      {ColCurYrDeflatorIndex, "-3", "It counts as -1.000000 (a negative index counts as the index + 2). A "
                                    "current-year index is", ""},
      {ColCurYrDeflatorIndex, "0", "An index of 0 is no index. Leave the cell empty", ""},
      // What Calculate does with the cleared cell: chains the current-year index.
      {ColCumDeflatorIndex, "0", "An index of 0 is no index. Leave the cell empty to have Calculate work the index "
                                 "out from the row's current-year index and the cumulative index above it", ""},
      {ColCurYrDeflatorIndex, "5%", "", "taken as 1.050000 (a percentage change counts as 1 plus it)"},
      {ColCurYrDeflatorIndex, "-2.5%", "", "taken as 0.975000 (a percentage change counts as 1 plus it)"},
      {ColCumDeflatorIndex, "25%", "", "taken as 1.250000 (a percentage change counts as 1 plus it)"},
      {ColCurYrDeflatorIndex, "1.05W", "A \"W\" marks a cumulative inflator index", ""},
      {ColCurYrDeflatorIndex, "abc", "is not a number", ""},
      {ColCurYrDeflatorIndex, "11", "at most 10", ""},
      {ColCumDeflatorIndex, "12.5", "", ""},
      {ColCurYrDeflatorIndex, "1.05", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const String problem = TypedIndexProblem(c.column, c.entry, place);
    if (*c.refusal == '\0') {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_EQ(problem.rfind("The entry \"" + String(c.entry) + "\" " + place, 0), 0u) << problem;
      EXPECT_NE(problem.find(c.refusal), String::npos) << problem;
    }
    if (problem.empty()) {
      EXPECT_EQ(TypedIndexReading(c.column, c.entry), c.reading);
    }
  }
}

TEST_F(RulesTest, R14GivesRowSevenItsChangeFromTheHeadingRowAbove) {
  Company({});
  Sheets();
  Type(7, ColInventoryAtBase, "1000");
  const HistoryEditRun run = Row(7, {"R14"});
  EXPECT_TRUE(Has(run, "R14@7"));
  EXPECT_DOUBLE_EQ(N(7, ColChangeAtBase), 1000);
  // A typed change is replaced by the difference of the two inventories at base.
  Type(8, ColInventoryAtBase, "1300");
  Type(8, ColChangeAtBase, "999");
  Row(8, {"R14"});
  EXPECT_DOUBLE_EQ(N(8, ColChangeAtBase), 300);
}

TEST_F(RulesTest, TypedLifoInventoriesGiveTheLayersAsTheirDifferences) {
  for (bool retail : {false, true}) {
    Company({.periods = 3, .retail = retail});
    grid_.Reset();
    Sheets();
    Type(7, ColLifoInventory, "500");
    Type(8, ColLifoInventory, "650");
    Type(9, ColLifoInventory, "600");
    for (Long r = 7; r <= 9; ++r) Row(r, {"R5", "R6"});
    const Report16Column layer = retail ? ColLayerChangeAtCost : ColLayerChange;
    EXPECT_DOUBLE_EQ(N(7, layer), 500) << retail;
    EXPECT_DOUBLE_EQ(N(8, layer), 150) << retail;
    EXPECT_DOUBLE_EQ(N(9, layer), -50) << retail;
  }
}

TEST_F(RulesTest, RetailRowGivenOnlyByItsStandingLayerGetsChangeLayerAndCost) {
  Company({.periods = 2, .retail = true});
  Sheets();
  for (Long r : {7, 8}) {
    Type(r, ColLayerAtBase, "100");
    Type(r, ColLayerAtRetail, "110");
    Type(r, ColLayerAtCost, "66");
  }
  Row(7, {"R10"});
  Row(8, {"R10"});
  for (Long r : {7, 8}) {
    EXPECT_DOUBLE_EQ(N(r, ColChangeAtBase), 100) << r;
    EXPECT_DOUBLE_EQ(N(r, ColLayerChange), 110) << r;
    EXPECT_DOUBLE_EQ(N(r, ColLayerChangeAtCost), 66) << r;
  }
  // Only row 7 takes its cost FIFO inventory from the layer at cost.
  EXPECT_DOUBLE_EQ(N(7, ColCostFifoInventory), 66);
  EXPECT_TRUE(T(8, ColCostFifoInventory).empty());
}

TEST_F(RulesTest, DualCustomWMarkerStoresTheInflatorAndLeavesTheCell) {
  Company({.periods = 2, .method = DualCustom});
  Sheets();
  g.LayerChange(2) = 200;
  g.LayerChangeAtCost(2) = 200;
  g.RemainingLayerAtBase(2) = 150;
  g.ResizeLayerCostRatio(2);
  for (const char* typed : {"1.07w", "1.07W"}) {
    Type(8, ColCumInflatorIndex, typed);
    Row(8, {"R8"});
    EXPECT_FLOAT_EQ(g.InflatorIndex(2), 1.07f) << typed;
    EXPECT_EQ(T(8, ColCumInflatorIndex), typed);
    EXPECT_DOUBLE_EQ(g.RemainingLayerAtCost(2), 200.0 / 200.0 * (1.07 * 150));
    EXPECT_DOUBLE_EQ(g.LayerCostRatio(2), g.RemainingLayerAtCost(2) / 150);
  }
  // Other methods leave the history alone.
  g.LayerPricingMethod = SingleIndex;
  g.InflatorIndex(2) = 0;
  Type(8, ColCumInflatorIndex, "1.2w");
  Row(8, {"R8"});
  EXPECT_FLOAT_EQ(g.InflatorIndex(2), 0.0f);
}

TEST_F(RulesTest, RetailWMarkerStoresTheLifoCostComplementOnlyWithoutALayer) {
  Company({.periods = 2, .retail = true});
  Sheets();
  Type(8, ColLifoCostComp, "0.85W");
  Type(8, ColLayerChange, "-20");
  Row(8, {"R9"});
  EXPECT_FLOAT_EQ(g.LifoCostComplement(2), 0.85f);
  g.LifoCostComplement(2) = 0;
  Type(8, ColLayerChange, "20");
  Row(8, {"R9"});
  EXPECT_FLOAT_EQ(g.LifoCostComplement(2), 0.0f);
}

// The base period's inventory at base is its cost deflated by the index typed for it, so a
// pool based after its index base keeps that index; with no index typed it is the cost.
TEST_F(RulesTest, RowSevenTakesItsInventoryAtBaseFromTheTypedIndex) {
  struct Case {
    const char* currentIndex;
    const char* cumulativeIndex;
    double atBase;
  } cases[] = {{"1.05", "", 1000 / 1.05}, {"", "1.25", 800}, {"1.05", "1.25", 800}, {"5%", "", 1000 / 1.05},
               {"", "", 1000}, {"1", "", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("current ") + c.currentIndex + ", cumulative " + c.cumulativeIndex);
    Company({.periods = 1});
    grid_.Reset();
    Sheets();
    Type(7, ColCurrentYearCost, "1000");
    if (*c.currentIndex) Type(7, ColCurYrDeflatorIndex, c.currentIndex);
    if (*c.cumulativeIndex) Type(7, ColCumDeflatorIndex, c.cumulativeIndex);
    Fill();
    EXPECT_NEAR(N(7, ColInventoryAtBase), c.atBase, 1e-9);
    EXPECT_NEAR(N(7, ColCurrentYearCost) / N(7, ColInventoryAtBase), 1000 / c.atBase, 1e-12);
  }
}

TEST_F(RulesTest, CostRowSevenWithOnlyItsLayerIsCompletedAcrossBothBaseRowPasses) {
  Company({.periods = 1});
  Sheets();
  Type(7, ColLayerChange, "500");
  const HistoryEditRun run = Fill();
  EXPECT_TRUE(Has(run, "R33@7"));
  EXPECT_TRUE(Has(run, "R35@7"));
  EXPECT_TRUE(Has(run, "B5@7/1"));
  EXPECT_FALSE(Has(run, "B3@7/1"));
  EXPECT_TRUE(Has(run, "B3@7/2"));
  EXPECT_DOUBLE_EQ(N(7, ColLifoInventory), 500);
  EXPECT_DOUBLE_EQ(N(7, ColCurrentYearCost), 500);
  EXPECT_DOUBLE_EQ(N(7, ColInventoryAtBase), 500);
}

TEST_F(RulesTest, R33WritesZeroIntoABlankCostOfRowSeven) {
  Company({.periods = 1});
  Sheets();
  Row(7, {"R33"});
  EXPECT_EQ(grid_.CellTypeRC(7, 2), GridCellType::kNumber);
  EXPECT_DOUBLE_EQ(N(7, ColCurrentYearCost), 0);
}

TEST_F(RulesTest, CumulativeDeflatorChain) {
  Company({.periods = 2});
  Sheets();
  // R16: cost and base filled, base 0 -> the index becomes the number 0.
  Type(7, ColCurrentYearCost, "100");
  Type(7, ColInventoryAtBase, "0");
  HistoryEditRun run = Row(7, {"R16", "R17", "R18", "R19"});
  EXPECT_TRUE(Has(run, "R16@7"));
  EXPECT_EQ(grid_.CellTypeRC(7, 4), GridCellType::kNumber);
  EXPECT_DOUBLE_EQ(N(7, ColCumDeflatorIndex), 0);
  // R19: a later row takes its current-year index times the cumulative index above, as a
  // close chains them: the index above as stored, a Single.
  grid_.SetNumberRC(7, 4, 1.1);
  Type(8, ColCurYrDeflatorIndex, "1.05");
  run = Row(8, {"R16", "R17", "R18", "R19"});
  EXPECT_TRUE(Has(run, "R19@8"));
  const double chained = NextCumulativeIndex(static_cast<Single>(1.1), 1.05);
  EXPECT_NE(chained, 1.05 * 1.1);
  EXPECT_DOUBLE_EQ(N(8, ColCumDeflatorIndex), chained);
  // R20 and R21 run only when the index was there before the chain.
  Type(8, ColCurrentYearCost, "231");
  grid_.SetTextRC(8, 3, "");
  Type(7, ColInventoryAtBase, "190");
  run = Row(8, {"R16", "R17", "R18", "R19", "R20", "R21"});
  EXPECT_TRUE(Has(run, "R20@8"));
  EXPECT_TRUE(Has(run, "R21@8"));
  EXPECT_DOUBLE_EQ(N(8, ColInventoryAtBase), 231 / chained);
  EXPECT_DOUBLE_EQ(N(8, ColChangeAtBase), 231 / chained - 190);
  EXPECT_DOUBLE_EQ(N(8, ColCurYrDeflatorIndex), chained / 1.1);
}

TEST_F(RulesTest, RetailCostFifoCarriedFromTheRowAboveWhenTheCostIsTheSame) {
  Company({.periods = 3, .retail = true});
  Sheets();
  Type(7, ColCurrentYearCost, "1000");
  Type(7, ColCostFifoInventory, "700");
  Type(8, ColCurrentYearCost, "1000");
  const HistoryEditRun run = Row(8, {"R36", "R37", "R38", "R39"});
  EXPECT_TRUE(Has(run, "R38@8"));
  EXPECT_DOUBLE_EQ(N(8, ColCostFifoInventory), 700);
}

// The last row's cost FIFO comes from the LIFO cost complement, read from its own column in
// every layout (under DualIndex grid column 9 holds the priced layer, an amount).
TEST_F(RulesTest, R39ReadsTheLifoCostComplementColumnInEveryLayout) {
  for (int method : {SingleIndex, DualIndex}) {
    Company({.periods = 2, .retail = true, .method = method});
    grid_.Reset();
    Sheets();
    Type(8, ColCurrentYearCost, "1000");
    Type(8, ColLayerChange, "400");
    Type(8, ColLifoCostComp, "0.6");
    const HistoryEditRun run = Row(8, {"R39"});
    EXPECT_TRUE(Has(run, "R39@8")) << method;
    EXPECT_DOUBLE_EQ(N(8, ColCostFifoInventory), 600) << method;
    // Without a complement, the layer at cost over the layer at retail.
    Type(8, ColLifoCostComp, "");
    Type(8, ColCostFifoInventory, "");
    Type(8, ColLayerChangeAtCost, "300");
    Row(8, {"R39"});
    EXPECT_DOUBLE_EQ(N(8, ColCostFifoInventory), 1000 * 0.75) << method;
  }
}

TEST_F(RulesTest, PoolBasedInTheLastClosedPeriodHasOnlyRowSeven) {
  Company({.periods = 3, .bases = {3}, .retail = true});
  Sheets();
  Type(7, ColCurrentYearCost, "1000");
  Type(7, ColCumInflatorIndex, "1.1");
  Type(7, ColLifoCostComp, "0.5");
  const HistoryEditRun run = Fill();
  EXPECT_EQ(run.lastRow, 7);
  EXPECT_TRUE(Has(run, "R39@7"));
  EXPECT_DOUBLE_EQ(N(7, ColCostFifoInventory), 500);
  for (long p = 1; p <= 3; ++p) {
    EXPECT_EQ(run.enteredCumInflator(p), 0) << p;
    EXPECT_EQ(run.enteredCurInflator(p), 0) << p;
  }
}

TEST_F(RulesTest, TypedInflatorsOfLaterRowsAreHandedOver) {
  Company({.periods = 3, .method = DualIndex});
  Sheets();
  Type(7, ColCumInflatorIndex, "1.5");
  Type(8, ColCumInflatorIndex, "1.2");
  Type(9, ColCurYrInflatorIndex, "1.03");
  for (Long r = 7; r <= 9; ++r) Row(r, {"R40"});
  const HistoryEditRun run = [&] {
    HistoryEditRun x = NewHistoryEditRun(1);
    GridHistoryEditSheet sheet(grid_);
    for (Long r = 7; r <= 9; ++r) ApplyHistoryRowRules(sheet, x, r, {"R40"});
    return x;
  }();
  EXPECT_EQ(run.enteredCumInflator(1), 0);  // the base row hands nothing over
  EXPECT_EQ(run.enteredCumInflator(2), 1.2);
  EXPECT_EQ(run.enteredCurInflator(3), 1.03);
  EXPECT_EQ(g.PeriodOverride, 0);  // the report's period option is the user's, untouched
}

TEST_F(RulesTest, CombinedSheetIsRefusedWithoutTouchingAnything) {
  Company({.periods = 2, .bases = {1, 1}});
  Sheets();
  grid_.SetSheet(3);
  grid_.SetTextRC(7, 2, "123");
  g.CurrentPool = 2;
  const std::uint64_t revision = grid_.Revision();
  HistoryCalculateResult result;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CANNOT EDIT COMBINED SHEET of REPORT 16",
                         "The Combined Report 16 sheet cannot be edited. The data in this sheet are simply the all "
                         "pool totals.",
                         vbOK, vbOKOnly);
    result = CalculateHistorySheet(grid_);
  }
  EXPECT_EQ(result.outcome, HistoryCalculateOutcome::Refused);
  EXPECT_EQ(grid_.Revision(), revision);
  EXPECT_EQ(g.CurrentPool, 2);
}

}  // namespace
}  // namespace tw
