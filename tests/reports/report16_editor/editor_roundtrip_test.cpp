// A new company whose layer history is typed into Report 16, calculated, saved and opened
// again holds the same history as a company that reached the same FIFO balances and
// indexes through a sequence of period closes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "company_builder.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/fs.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_columns.h"
#include "tests/reports/report16_editor/editor_company_folders.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

using engine_test::CompanyShape;
using engine_test::CreateCompany;
using engine_test::DemoPool;
using engine_test::PeriodInput;
using engine_test::WriteInputs;

// The history of one pool as stored, per period.
struct StoredPeriod {
  // ReadStored fills these by position, so the order here must match its list; two swapped doubles
  // would still compile and put values under the wrong name.
  double fifo, atBase, change, layer, layerAtCost, lifo, reserve, expense, costFifo, remainingAtBase, remainingAtCost;
  float cumIndex;
};
using StoredHistory = std::vector<StoredPeriod>;

// GetLapse works on the pool named in g.CurrentPool, so that is set first. The values are then
// copied out of the shared arrays, which lets the result outlive a later ResetSharedState or the
// next company. It loops to g.PeriodsClosed, so the setup of the wanted company must already be
// read.
StoredHistory ReadStored(Integer pool) {
  g.CurrentPool = pool;
  EXPECT_TRUE(GetLapse().ok);
  StoredHistory h;
  for (long k = 1; k <= g.PeriodsClosed; ++k) {
    h.push_back({g.CurrentYearCost(k), g.InventoryAtBase(k), g.ChangeAtBase(k), g.LayerChange(k),
                 g.LayerChangeAtCost(k), g.LifoInventory(k), g.LifoReserve(k), g.LifoExpense(k),
                 g.CostFifoInventory(k), g.RemainingLayerAtBase(k), g.RemainingLayerAtCost(k), g.CumulativeIndex(k)});
  }
  return h;
}

// A different number of periods ends the comparison before any element is indexed; the failure is
// recorded, but the calling test runs on.
void ExpectSameHistory(const StoredHistory& closed, const StoredHistory& typed, const std::string& what) {
  ASSERT_EQ(closed.size(), typed.size()) << what;
  // The tolerance is relative to the closed value but never below 1e-6: 1320 may differ by
  // 0.00132, while 0.5 or 0 may differ by 0.000001.
  auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a)); };
  for (size_t i = 0; i < closed.size(); ++i) {
    const StoredPeriod& a = closed[i];
    const StoredPeriod& b = typed[i];
    const std::string at = what + " period " + std::to_string(i + 1);
    EXPECT_PRED2(near, a.fifo, b.fifo) << at << " FIFO";
    EXPECT_PRED2(near, a.atBase, b.atBase) << at << " inventory at base";
    EXPECT_PRED2(near, a.change, b.change) << at << " change at base";
    EXPECT_PRED2(near, a.layer, b.layer) << at << " layer";
    EXPECT_PRED2(near, a.layerAtCost, b.layerAtCost) << at << " layer at cost";
    EXPECT_PRED2(near, a.lifo, b.lifo) << at << " LIFO inventory";
    EXPECT_PRED2(near, a.reserve, b.reserve) << at << " LIFO reserve";
    EXPECT_PRED2(near, a.expense, b.expense) << at << " LIFO expense";
    EXPECT_PRED2(near, a.costFifo, b.costFifo) << at << " cost FIFO";
    EXPECT_PRED2(near, a.remainingAtBase, b.remainingAtBase) << at << " remaining layer at base";
    EXPECT_PRED2(near, a.remainingAtCost, b.remainingAtCost) << at << " remaining layer at cost";
    EXPECT_FLOAT_EQ(a.cumIndex, b.cumIndex) << at << " cumulative index";
  }
}

// Builds the same history in two ways, by closing periods and by typing into the editor. Both
// start from base_ and end in ReadStored, so the two results can be compared field by field.
class RoundTripTest : public EditorCompanyFolders {
 protected:
  RoundTripTest() : EditorCompanyFolders("tw_r16rt_") {}

  // The company closed period by period from its inputs.
  StoredHistory CloseSequence(CompanyShape shape, const std::vector<PeriodInput>& periods) {
    // The shape is a copy, so the caller can pass the same one to TypeIntoReport16, which sets
    // other pools.
    shape.pools = {{"HARDWARE", 1, base_.fifo, base_.lifoCc, base_.fifoCc}};
    CreateCompany(Folder("closed"), shape);
    for (size_t i = 0; i < periods.size(); ++i) {
      // Period 1 is the base, so the first input belongs to period 2: four inputs make act2.prn to
      // act5.prn.
      WriteInputs("act" + std::to_string(i + 2) + ".prn", {{1, periods[i]}});
      g.QuietMode = 1;
      ClosePeriod();
      EXPECT_EQ(g.ErrorFlag, 0) << "close of period " << i + 2;
    }
    // The setup is read back from the files, so that the history returned is what the closes
    // stored.
    g.HoldGetCoinfoWhereFrom = "test";
    EXPECT_TRUE(ReadCompanySetup().ok);
    return ReadStored(1);
  }

  // A new company with the same setup and no history, the history typed into Report 16:
  // each row's FIFO and current-year index (retail: also its two cost complements).
  StoredHistory TypeIntoReport16(CompanyShape shape, const std::vector<PeriodInput>& periods, bool retail) {
    shape.pools = {{"HARDWARE", 2, 0}};  // written without history
    CreateCompany(Folder("typed"), shape);
    // The base period and the period count are set by hand because no close has run: four inputs
    // plus the base give 5. They are written and read back before the build, which then has a row
    // for each period to type into.
    g.PoolBasePeriod(1) = 1;
    g.PeriodsClosed = static_cast<Integer>(periods.size() + 1);
    EXPECT_TRUE(WriteCompanySetup().ok);
    g.HoldGetCoinfoWhereFrom = "test";
    EXPECT_TRUE(ReadCompanySetup().ok);
    g.WherePath = g.DiskDriveDefault;

    WorkbookGrid grid;
    const Report16BuildResult built = BuildReport16Workbook(grid);
    EXPECT_TRUE(built.completed) << built.failure;
    EXPECT_EQ(g.SheetHasNewHistory.Get(1), 1);
    g.BuilderWriting = 0;
    Report16Editor editor(grid);
    editor.OpenedForEditing();

    // Each entry is followed by Edited(), as on the screen. A refused entry fails the test but
    // leaves only this lambda, so the remaining cells are still typed.
    auto type = [&](Long row, Report16Column c, double value) {
      ASSERT_TRUE(grid.UserEdit(row, MapCol(c), CStr(value)));
      editor.Edited();
    };
    // Row 7 is the base period, whose index is 1.
    type(7, ColCurrentYearCost, base_.fifo);
    type(7, ColCurYrDeflatorIndex, 1);
    if (retail) {
      type(7, ColLifoCostComp, base_.lifoCc);
      type(7, ColFifoCostComp, base_.fifoCc);
    }
    for (size_t i = 0; i < periods.size(); ++i) {
      // The row is the period number plus 6: the first input, period 2, goes into row 8, and the
      // fourth, period 5, into row 11.
      const Long r = static_cast<Long>(8 + i);
      type(r, ColCurrentYearCost, periods[i].fifo);
      type(r, ColCurYrDeflatorIndex, periods[i].index);
      // The inflator column is typed only under DualIndex; for the other methods the pricing index
      // of the input is not entered.
      if (g.LayerPricingMethod == DualIndex) type(r, ColCurYrInflatorIndex, periods[i].pricingIndex);
      if (retail) {
        type(r, ColLifoCostComp, periods[i].lifoCc);
        type(r, ColFifoCostComp, periods[i].fifoCc);
      }
    }
    EXPECT_TRUE(editor.Menus().calculate);
    editor.Calculate_Click();
    EXPECT_TRUE(editor.UnsavedHistory());
    EXPECT_TRUE(editor.Menus().saveNewData);
    // Cleared because one test calls this method once per pricing method on the same fixture; old
    // values would otherwise be compared with the new sheet.
    afterCalculate_.clear();
    for (Long r = 7; r <= 7 + static_cast<Long>(periods.size()); ++r) {
      for (Integer k : {ColLifoInventory, ColLayerChange, ColLifoReserve, ColLifoExpense, ColLayerAtCost}) {
        afterCalculate_.push_back(grid.NumberRC(r, MapCol(static_cast<Report16Column>(k))));
      }
    }
    EXPECT_EQ(editor.SaveNewData_Click(), SaveNewDataOutcome::Saved);  // a new-history sheet: no question
    EXPECT_FALSE(editor.UnsavedHistory());

    // Open it again: the company is read anew and Report 16 built from the saved history.
    ResetSharedState();
    // The folder is named again because the reset emptied the shared state; the setup is read from
    // there.
    g.DiskDriveDefault = g.WherePath = Folder("typed");
    g.HoldGetCoinfoWhereFrom = "test";
    EXPECT_TRUE(ReadCompanySetup().ok);
    // A second grid, so that nothing typed or calculated in the first can pass for saved history.
    WorkbookGrid reopened;
    EXPECT_TRUE(BuildReport16Workbook(reopened).completed);
    EXPECT_EQ(g.SheetHasNewHistory.Get(1), 0);
    size_t i = 0;
    // The rows and columns must run in the same order as when afterCalculate_ was filled, since i
    // only counts up. Four inputs give 5 rows of 5 columns, 25 values. The tolerance is absolute,
    // whatever the size of the amount.
    for (Long r = 7; r <= 7 + static_cast<Long>(periods.size()); ++r) {
      for (Integer k : {ColLifoInventory, ColLayerChange, ColLifoReserve, ColLifoExpense, ColLayerAtCost}) {
        EXPECT_NEAR(reopened.NumberRC(r, MapCol(static_cast<Report16Column>(k))), afterCalculate_[i++], 0.0011)
            << "row " << r << " column " << k;
      }
    }
    return ReadStored(1);
  }

  // The base period of both companies, with complements of 1 for a cost company. A test that needs
  // others must set them before its first call.
  DemoPool base_{"HARDWARE", 1, 1000, 1, 1};
  std::vector<double> afterCalculate_;
};

const std::vector<String> kLabels = {"DEC2019", "DEC2020", "DEC2021", "DEC2022", "DEC2023", "DEC2024"};

TEST_F(RoundTripTest, CostCompanyTypedHistoryEqualsTheClosedOne) {
  CompanyShape shape;
  shape.labels = kLabels;
  // An increment, a decrement into the base layer, a new increment and a decrement that
  // takes part of it.
  const std::vector<PeriodInput> periods = {{1320, 1.1}, {1200, 1.05}, {1500, 1.04}, {1450, 1.02}};
  const StoredHistory closed = CloseSequence(shape, periods);
  const StoredHistory typed = TypeIntoReport16(shape, periods, false);
  ExpectSameHistory(closed, typed, "cost");
}

TEST_F(RoundTripTest, EveryLayerPricingMethodTypedHistoryEqualsTheClosedOne) {
  // Each pass builds both companies anew with its own pricing method.
  for (int method : {DualPriorYearEnd, DualAverage, DualIndex}) {
    CompanyShape shape;
    shape.labels = kLabels;
    shape.method = method;
    const std::vector<PeriodInput> periods = {{1320, 1.1, 1.03}, {1200, 1.05, 1.02}, {1500, 1.04, 1.01}, {1450, 1.02, 1.0}};
    const StoredHistory closed = CloseSequence(shape, periods);
    const StoredHistory typed = TypeIntoReport16(shape, periods, false);
    ExpectSameHistory(closed, typed, "method " + std::to_string(method));
    // SetUp makes the two folders only once per test, so they are emptied and made again here;
    // files of one method would otherwise still be there for the next.
    std::filesystem::remove_all(root_ / "closed");
    std::filesystem::remove_all(root_ / "typed");
    std::filesystem::create_directories(root_ / "closed");
    std::filesystem::create_directories(root_ / "typed");
    ResetSharedState();
  }
}

TEST_F(RoundTripTest, RetailCompanyTypedHistoryEqualsTheClosedOne) {
  CompanyShape shape;
  shape.labels = kLabels;
  shape.basis = RetailMethod;
  // Set before CloseSequence, since both companies read it. The cost FIFO comes to 1000 * 0.75 =
  // 750 here, and to 990, 900, 1080 and 1015 in the periods below.
  base_ = {"HARDWARE", 1, 1000, 0.6, 0.75};
  // The inputs file keeps the cost FIFO in whole dollars: complements that give whole
  // dollars make both companies start from the same figures.
  const std::vector<PeriodInput> periods = {
      {1320, 1.1, 1, 0.62, 0.75}, {1200, 1.05, 1, 0.63, 0.75}, {1500, 1.04, 1, 0.61, 0.72}, {1450, 1.02, 1, 0.6, 0.7}};
  const StoredHistory closed = CloseSequence(shape, periods);
  // The flag must go with the retail basis of the shape: it makes the two complements of each row
  // be typed.
  const StoredHistory typed = TypeIntoReport16(shape, periods, true);
  ExpectSameHistory(closed, typed, "retail");
}

}  // namespace
}  // namespace tw
