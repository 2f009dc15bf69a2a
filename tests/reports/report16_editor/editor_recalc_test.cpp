// Calculate's recalculation and write-back: which rows reach the engine, the typed
// conventions that steer it, the settings it restores on every way out, and the sheet it
// leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/editor/history_recalc.h"
#include "reports/report16/editor/report16_editor.h"

namespace tw {
namespace {

using editor_test::CompanyShape;
using editor_test::EditorTest;

struct EngineCall {
  std::string call;
  Integer period;
  Integer method;
  Double pricingIndex;
  Double indexInput;
};

class RecalcTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    SetHistoryEngineHook([this](const char* call, Integer period) {
      calls_.push_back({call, period, g.LayerPricingMethod, g.CurrentLayerPricingIndex, g.CurrentIndexInput});
      if (failAt_ == std::string(call)) RaiseError(kErrDivisionByZero);
    });
  }
  void TearDown() override {
    SetHistoryEngineHook(nullptr);
    EditorTest::TearDown();
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const EngineCall& c : calls_) n += c.call == call;
    return n;
  }
  const EngineCall* Find(const std::string& call, Integer period) const {
    for (const EngineCall& c : calls_) {
      if (c.call == call && c.period == period) return &c;
    }
    return nullptr;
  }
  HistoryCalculateResult Calculate() { return CalculateHistorySheet(grid_); }

  std::vector<EngineCall> calls_;
  std::string failAt_;
};

TEST_F(RecalcTest, BaseOnlyPoolRunsTheLayerRecomputationOnceAndNeverTheEngine) {
  Company({.periods = 3, .bases = {3}});
  Sheets();
  Type(7, ColCurrentYearCost, "800");
  EXPECT_EQ(Calculate().outcome, HistoryCalculateOutcome::Calculated);
  EXPECT_EQ(Count("ComputePoolLayers"), 1);
  EXPECT_EQ(Count("ComputeCurrentPeriod"), 0);
  EXPECT_DOUBLE_EQ(N(7, ColLifoInventory), 800);
  EXPECT_EQ(g.PeriodOverride, 0);
}

// A later row that lacks its cost, its inventory at base or its layer (after the rules
// have completed what they can) is computed by the engine from its FIFO and index; a
// complete row and row 7 are copied as they are.
TEST_F(RecalcTest, LaterRowLackingAKeyAmountRunsTheEngine) {
  struct Case {
    Report16Column blank;
    bool engine;
  } cases[] = {{ColCurrentYearCost, true}, {ColInventoryAtBase, true}, {ColLayerChange, true}, {ColPeriod, false}};
  for (const Case& c : cases) {
    calls_.clear();
    Company({.periods = 2});
    grid_.Reset();
    Sheets();
    const char* rows[][3] = {{"2", "1000", "1100"}, {"5", "1000", "1000"}, {"9", "1000", "100"}, {"3", "1", "1.1"}};
    for (const auto& cell : rows) {
      const auto col = static_cast<Report16Column>(std::stoi(cell[0]));
      Type(7, col, cell[1]);
      if (col != c.blank) Type(8, col, cell[2]);
    }
    HistoryEditRun run = NewHistoryEditRun(1);
    GridHistoryEditSheet sheet(grid_);
    CopyGridToHistory(sheet, run);
    EXPECT_EQ(Find("ComputeCurrentPeriod", 2) != nullptr, c.engine) << "blank column " << c.blank;
    EXPECT_EQ(Find("ComputeCurrentPeriod", 1), nullptr);
    EXPECT_EQ(Count("ComputePoolLayers"), 2);
    EXPECT_EQ(g.PeriodOverride, 0);
  }
}

TEST_F(RecalcTest, RetailWMarkedComplementOfADecrementRowIsStored) {
  Company({.periods = 2, .retail = true});
  Sheets();
  Type(7, ColCurrentYearCost, "1000");
  Type(7, ColCurYrDeflatorIndex, "1");
  Type(7, ColLifoCostComp, "0.6");
  Type(7, ColFifoCostComp, "0.7");
  const char* decrement[][2] = {{"2", "900"}, {"3", "1"}, {"5", "900"}, {"9", "-100"}, {"11", "-60"}, {"15", "630"}};
  for (const char* complement : {"0.85W", "0.85w"}) {
    for (const auto& cell : decrement) Type(8, static_cast<Report16Column>(std::stoi(cell[0])), cell[1]);
    Type(8, ColLifoCostComp, complement);
    ASSERT_EQ(Calculate().outcome, HistoryCalculateOutcome::Calculated) << complement;
    EXPECT_FLOAT_EQ(g.LifoCostComplement(2), 0.85f) << complement;
  }
  // A plain number leaves the complement the history already holds.
  for (const auto& cell : decrement) Type(8, static_cast<Report16Column>(std::stoi(cell[0])), cell[1]);
  Type(8, ColLifoCostComp, "0.85");
  ASSERT_EQ(Calculate().outcome, HistoryCalculateOutcome::Calculated);
  EXPECT_FLOAT_EQ(g.LifoCostComplement(2), 0.0f);
}

class RecalcMethodTest : public RecalcTest {
 protected:
  // Under SingleIndex, a row with a typed cumulative inflator below a row with a
  // cumulative deflator index is computed as DualIndex.
  void TypedInflatorSheet() {
    Company({.periods = 2, .method = SingleIndex});
    Sheets();
    Type(7, ColCurrentYearCost, "1000");
    Type(7, ColCumDeflatorIndex, "1");
    Type(8, ColCurrentYearCost, "1200");
    Type(8, ColCurYrDeflatorIndex, "1.1");
    Type(8, ColCumInflatorIndex, "1.05");
  }
};

TEST_F(RecalcMethodTest, SingleIndexRowWithTypedInflatorRunsAsDualIndexAndIsRestored) {
  TypedInflatorSheet();
  ASSERT_EQ(Calculate().outcome, HistoryCalculateOutcome::Calculated);
  const EngineCall* call = Find("ComputeCurrentPeriod", 2);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->method, DualIndex);
  EXPECT_DOUBLE_EQ(call->pricingIndex, 1.05);
  EXPECT_EQ(Find("ComputePoolLayers", 2)->method, SingleIndex);
  EXPECT_EQ(g.LayerPricingMethod, SingleIndex);
  EXPECT_EQ(g.PeriodOverride, 0);
}

TEST_F(RecalcMethodTest, AFailureRestoresTheSettingsAndSaysWhatFailed) {
  for (const char* failing : {"ComputeCurrentPeriod", "ComputePoolLayers"}) {
    calls_.clear();
    failAt_ = failing;
    TypedInflatorSheet();
    Report16Editor editor(grid_);
    editor.Menus().saveNewData = true;
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("HISTORY NOT CALCULATED", TextMatch::Contains("The history of pool 1 could not be calculated"),
                           vbOK);
      editor.Calculate_Click();
    }
    EXPECT_EQ(g.LayerPricingMethod, SingleIndex) << failing;
    EXPECT_EQ(g.PeriodOverride, 0) << failing;
    EXPECT_FALSE(editor.Menus().saveNewData) << failing;
    EXPECT_FALSE(editor.UnsavedHistory()) << failing;
  }
}

// A decrement with a typed cumulative inflator over a prior cumulative index of 0 takes
// 1.0 as its ratio (as a period without change does) instead of dividing by 0, and a later
// row without typed inflators hands the engine nothing of the rows before it.
TEST_F(RecalcTest, TypedInflatorOfADecrementIsGuardedAndRowsKeepTheirOwnValues) {
  Company({.periods = 3, .method = DualIndex});
  Sheets();
  Type(7, ColCurrentYearCost, "-5");
  Type(7, ColInventoryAtBase, "100");
  const char* row8[][2] = {{"2", "50"}, {"5", "60"}, {"9", "-50"}, {"8", "1.2"}};
  for (const auto& cell : row8) Type(8, static_cast<Report16Column>(std::stoi(cell[0])), cell[1]);
  const char* row9[][2] = {{"2", "70"}, {"3", "1.02"}, {"5", "65"}, {"9", "5"}};
  for (const auto& cell : row9) Type(9, static_cast<Report16Column>(std::stoi(cell[0])), cell[1]);
  {
    // Typed this way, the layers do not add up to the LIFO inventory; the totals say so.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("LIFO inventory balance"), vbOK);
    ASSERT_EQ(Calculate().outcome, HistoryCalculateOutcome::Calculated);
  }
  const EngineCall* decrement = Find("ComputePoolLayers", 2);
  ASSERT_NE(decrement, nullptr);
  EXPECT_TRUE(std::isfinite(decrement->pricingIndex));
  EXPECT_DOUBLE_EQ(decrement->pricingIndex, 1.0);
  const EngineCall* later = Find("ComputePoolLayers", 3);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->pricingIndex, 0);
  EXPECT_DOUBLE_EQ(later->indexInput, 1.02);
}

TEST_F(RecalcTest, CalculatedColumnsAreRaisedToTheirMinimumWidthOnly) {
  Company({.periods = 1});
  Sheets();
  grid_.SetTextRC(6, 3, "  INDEX");
  grid_.SetTextRC(6, 4, " RATE");
  grid_.SetTextRC(6, 5, "  PRICES");
  grid_.SetTextRC(6, 6, "  PRICES");
  grid_.SetColWidth(3, 1800);
  grid_.SetColWidth(4, 3000);
  grid_.SetColWidth(5, 4000);
  grid_.SetColWidth(6, 1000);
  RaiseCalculatedColumnWidths(grid_);
  EXPECT_EQ(grid_.ColWidth(3), 2400);
  EXPECT_EQ(grid_.ColWidth(4), 3000);
  EXPECT_EQ(grid_.ColWidth(5), 4000);
  EXPECT_EQ(grid_.ColWidth(6), 3100);
}

TEST_F(RecalcTest, WriteBackShowsNotApplicableForInflatorsWithoutACurrentYearValue) {
  Company({.periods = 3, .method = DualIndex});
  Sheets();
  HistoryEditRun run = NewHistoryEditRun(1);
  g.InflatorIndex(1) = 1.0f;
  g.CumulativeIndex(1) = 1.0f;
  g.InflatorIndex(2) = 0;  // no inflator
  g.CumulativeIndex(2) = 1.1f;
  g.ChangeAtBase(3) = -10;  // a decrement priced at its own erosion ratio
  g.LayerChange(3) = -11;
  g.InflatorIndex(3) = 1.1f;
  GridHistoryEditSheet sheet(grid_);
  WriteBackHistory(sheet, run);
  EXPECT_DOUBLE_EQ(N(7, ColCurYrInflatorIndex), 1.0);
  EXPECT_EQ(T(8, ColCurYrInflatorIndex), "N/A");
  EXPECT_EQ(T(9, ColCurYrInflatorIndex), "N/A");
  // The other cells of the row are written too, from the arrays.
  EXPECT_DOUBLE_EQ(N(9, ColLayerChange), -11);
  EXPECT_EQ(T(9, ColPeriod), "DEC2003");
}

TEST_F(RecalcTest, AfterCalculateOnlySaveNewDataIsOffered) {
  Company({.periods = 1});
  Sheets();
  Type(7, ColCurrentYearCost, "500");
  Report16Editor editor(grid_);
  editor.Menus().calculate = true;
  editor.Menus().displayLcc = true;
  g.SelectedPeriod = 1;
  g.PeriodOverride = 0;
  editor.Calculate_Click();
  EXPECT_TRUE(editor.Menus().saveNewData);
  EXPECT_FALSE(editor.Menus().calculate);
  EXPECT_FALSE(editor.Menus().displayLcc);
  EXPECT_TRUE(editor.UnsavedHistory());
  EXPECT_EQ(editor.PendingPool(), 1);
  EXPECT_EQ(g.PeriodOverride, 0);
  EXPECT_EQ(g.SelectedPeriod, 1);  // the report's period is not touched
  EXPECT_FALSE(grid_.SheetLocked());
}

}  // namespace
}  // namespace tw
