// Calculate after a correction: every derived column of the history editor's sheet comes
// from the row's inputs each time, so calculating a corrected sheet again gives what a
// first Calculate on the same inputs gives, and a typed index stays as typed. A history
// whose layers do not balance is not saved.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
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
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_columns.h"
#include "tests/reports/report16_editor/editor_company_folders.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

using engine_test::CompanyShape;
using engine_test::PeriodInput;

const std::vector<String> kLabels = {"DEC2019", "DEC2020", "DEC2021", "DEC2022", "DEC2023", "DEC2024"};

// The inputs typed into one period row.
struct RowInputs {
  double cost, index, pricingIndex, lifoCc, fifoCc;
};

// One pool, base period 1: an increment, a decrement, an increment and a decrement.
const std::vector<RowInputs> kRows = {{1000, 1, 1, 0.6, 0.75},
                                      {1320, 1.1, 1.03, 0.62, 0.75},
                                      {1200, 1.05, 1.02, 0.63, 0.75},
                                      {1500, 1.04, 1.01, 0.61, 0.72},
                                      {1450, 1.02, 1.0, 0.6, 0.7}};

// Every cell of a sheet's period rows and totals row, as text and as number.
struct SheetCells {
  std::vector<std::string> texts;
  std::vector<double> numbers;
};

SheetCells CellsOf(const WorkbookGrid& grid, Long lastRow) {
  SheetCells cells;
  for (Long r = 7; r <= lastRow; ++r) {
    for (Long c = 1; c <= grid.MaxCol(); ++c) {
      cells.texts.push_back(grid.TextRC(r, c));
      cells.numbers.push_back(grid.NumberRC(r, c));
    }
  }
  return cells;
}

// A number as text that reads back as the same double.
String Exact(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

class CalculateAgainTest : public EditorCompanyFolders {
 protected:
  CalculateAgainTest() : EditorCompanyFolders("tw_r16again_") {}

  // A new company of `periods` closed periods with no history (the history is typed).
  void NewCompany(int method, bool retail, int periods) {
    CompanyShape shape;
    shape.labels = kLabels;
    shape.method = method;
    shape.basis = retail ? RetailMethod : CostMethod;
    shape.pools = {{"HARDWARE", 2, 0}};  // written without history
    engine_test::CreateCompany(Folder("typed"), shape);
    g.PoolBasePeriod(1) = 1;
    g.PeriodsClosed = static_cast<Integer>(periods);
    ASSERT_TRUE(WriteCompanySetup().ok);
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
    g.WherePath = g.DiskDriveDefault;
  }

  // The input columns of the company's method and basis.
  static std::vector<Report16Column> InputColumns() {
    std::vector<Report16Column> columns;
    for (Integer k = ColCurrentYearCost; k <= kReport16ColumnCount; ++k) {
      const auto c = static_cast<Report16Column>(k);
      if (MapCol(c) > 0 && IsHistoryInputColumn(c, g.LayerPricingMethod, g.RetailOrCost == RetailMethod))
        columns.push_back(c);
    }
    return columns;
  }

  static void Type(WorkbookGrid& grid, Report16Editor& editor, Long row, Report16Column c, const String& text) {
    ASSERT_TRUE(grid.UserEdit(row, MapCol(c), text)) << "row " << row << " column " << c;
    editor.Edited();
  }

  void TypeRows(WorkbookGrid& grid, Report16Editor& editor) {
    const bool retail = g.RetailOrCost == RetailMethod;
    for (size_t i = 0; i < kRows.size(); ++i) {
      const Long r = static_cast<Long>(7 + i);
      const RowInputs& in = kRows[i];
      Type(grid, editor, r, ColCurrentYearCost, CStr(in.cost));
      Type(grid, editor, r, ColCurYrDeflatorIndex, CStr(in.index));
      if (r > 7 && MapCol(ColCurYrInflatorIndex) > 0) Type(grid, editor, r, ColCurYrInflatorIndex, CStr(in.pricingIndex));
      if (retail) {
        Type(grid, editor, r, ColLifoCostComp, CStr(in.lifoCc));
        Type(grid, editor, r, ColFifoCostComp, CStr(in.fifoCc));
      }
    }
  }

};

// Over the five layer pricing methods, cost and retail: type a history, Calculate,
// correct the base period's cost and a later cost, Calculate again. The sheet is cell for
// cell what a first Calculate gives on a fresh sheet with the same inputs, and every
// typed index still reads as typed.
TEST_F(CalculateAgainTest, SecondCalculateAfterAnEditEqualsAFirstCalculateOnTheSameInputs) {
  for (int method : {SingleIndex, DualPriorYearEnd, DualAverage, DualCustom, DualIndex}) {
    for (bool retail : {false, true}) {
      SCOPED_TRACE("method " + std::to_string(method) + (retail ? " retail" : " cost"));
      NewCompany(method, retail, static_cast<int>(kRows.size()));
      const Long lastRow = 7 + static_cast<Long>(kRows.size());  // with the totals row

      WorkbookGrid edited;
      std::unique_ptr<Report16Editor> editor = OpenEditor(edited);
      TypeRows(edited, *editor);
      editor->Calculate_Click();
      ASSERT_TRUE(editor->UnsavedHistory());
      // The corrections: the base period's cost, and a later increment turned smaller.
      Type(edited, *editor, 7, ColCurrentYearCost, "1200");
      Type(edited, *editor, 10, ColCurrentYearCost, "1250");
      ASSERT_TRUE(editor->Menus().calculate);
      // The inputs as they stand now, to be typed into a fresh sheet.
      struct Entry {
        Long row;
        Report16Column c;
        String text;
      };
      std::vector<Entry> inputs;
      for (Long r = 7; r < lastRow; ++r) {
        for (Report16Column c : InputColumns()) {
          const Long col = MapCol(c);
          const String text = edited.TextRC(r, col);
          if (Trim(text).empty()) continue;
          const bool number = edited.NumberRC(r, col) != 0 || Trim(text) == "0";
          inputs.push_back({r, c, number ? Exact(edited.NumberRC(r, col)) : text});
        }
      }
      editor->Calculate_Click();
      ASSERT_TRUE(editor->UnsavedHistory());
      const SheetCells again = CellsOf(edited, lastRow);

      WorkbookGrid fresh;
      std::unique_ptr<Report16Editor> freshEditor = OpenEditor(fresh);
      for (const Entry& e : inputs) Type(fresh, *freshEditor, e.row, e.c, e.text);
      freshEditor->Calculate_Click();
      ASSERT_TRUE(freshEditor->UnsavedHistory());
      const SheetCells first = CellsOf(fresh, lastRow);

      ASSERT_EQ(again.texts.size(), first.texts.size());
      const Long cols = edited.MaxCol();
      for (size_t i = 0; i < again.texts.size(); ++i) {
        const Long r = 7 + static_cast<Long>(i) / cols;
        const Long c = 1 + static_cast<Long>(i) % cols;
        EXPECT_EQ(again.texts[i], first.texts[i]) << "row " << r << " column " << c;
        EXPECT_EQ(again.numbers[i], first.numbers[i]) << "row " << r << " column " << c;
      }
      // Typed indexes read as typed; the corrected base period is its own layer.
      for (size_t i = 0; i < kRows.size(); ++i) {
        const Long r = static_cast<Long>(7 + i);
        EXPECT_NEAR(edited.NumberRC(r, MapCol(ColCurYrDeflatorIndex)), kRows[i].index, 1e-6) << "row " << r;
      }
      EXPECT_NEAR(edited.NumberRC(7, MapCol(ColInventoryAtBase)), 1200, 1e-9);
      EXPECT_NEAR(edited.NumberRC(7, MapCol(ColLayerChange)), 1200, 1e-9);
      if (!retail) {
        EXPECT_NEAR(edited.NumberRC(7, MapCol(ColLifoReserve)), 0, 1e-9);
        EXPECT_NEAR(edited.NumberRC(7, MapCol(ColLifoExpense)), 0, 1e-9);
      }
      std::filesystem::remove_all(root_ / "typed");
      std::filesystem::create_directories(root_ / "typed");
      ResetSharedState();
    }
  }
}

// A company closed period by period: correcting a closed period's cost on its Report 16
// sheet and calculating gives, once saved, the history that closes on the corrected
// costs give; the period's stored index stays as it was.
TEST_F(CalculateAgainTest, ACorrectedCostOfAStoredHistoryGivesWhatClosesWouldHaveGiven) {
  auto closeSequence = [&](const char* folder, const std::vector<PeriodInput>& periods) {
    CompanyShape shape;
    shape.labels = kLabels;
    shape.pools = {{"HARDWARE", 1, 1000}};
    engine_test::CreateCompany(Folder(folder), shape);
    for (size_t i = 0; i < periods.size(); ++i) {
      engine_test::WriteInputs("act" + std::to_string(i + 2) + ".prn", {{1, periods[i]}});
      g.QuietMode = 1;
      ClosePeriod();
      ASSERT_EQ(g.ErrorFlag, 0) << "close of period " << i + 2;
    }
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
  };
  closeSequence("closed", {{1320, 1.1}, {1260, 1.05}, {1500, 1.04}, {1450, 1.02}});
  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  std::vector<double> expected;
  for (long k = 1; k <= g.PeriodsClosed; ++k) {
    for (double v : {g.CurrentYearCost(k), static_cast<double>(g.CurrentYearIndex(k)), g.InventoryAtBase(k),
                     g.LayerChange(k), g.LifoInventory(k), g.LifoReserve(k), g.LifoExpense(k),
                     g.RemainingLayerAtBase(k), g.RemainingLayerAtCost(k)})
      expected.push_back(v);
  }

  ResetSharedState();
  closeSequence("typed", {{1320, 1.1}, {1200, 1.05}, {1500, 1.04}, {1450, 1.02}});
  WorkbookGrid grid;
  std::unique_ptr<Report16Editor> editor = OpenEditor(grid);
  editor->EditDataMode_Click();
  // Period 3 (row 9): 1,200 corrected to 1,260 at its index of 1.05.
  Type(grid, *editor, 9, ColCurrentYearCost, "1260");
  editor->Calculate_Click();
  ASSERT_TRUE(editor->UnsavedHistory());
  EXPECT_NEAR(grid.NumberRC(9, MapCol(ColCurYrDeflatorIndex)), 1.05, 1e-6);
  EXPECT_NEAR(grid.NumberRC(10, MapCol(ColCurYrDeflatorIndex)), 1.04, 1e-6);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("overwrite existing history file"), vbYes);
    EXPECT_EQ(editor->SaveNewData_Click(), SaveNewDataOutcome::Saved);
  }
  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  size_t i = 0;
  const char* names[] = {"cost", "index", "at base", "layer", "LIFO", "reserve", "expense", "layer at base",
                         "layer at cost"};
  for (long k = 1; k <= g.PeriodsClosed; ++k) {
    std::vector<double> stored = {g.CurrentYearCost(k), static_cast<double>(g.CurrentYearIndex(k)),
                                  g.InventoryAtBase(k), g.LayerChange(k), g.LifoInventory(k), g.LifoReserve(k),
                                  g.LifoExpense(k), g.RemainingLayerAtBase(k), g.RemainingLayerAtCost(k)};
    for (size_t f = 0; f < stored.size(); ++f, ++i) {
      EXPECT_NEAR(stored[f], expected[i], 1e-3 + 1e-6 * std::fabs(expected[i])) << "period " << k << " " << names[f];
    }
  }
}

// An index other than 1 typed for the base period (a pool based after its index base) is
// the base period's index after Calculate: its inventory at base is its cost deflated by
// it, its layer is priced at its cost, and the next period's cumulative index builds on it.
TEST_F(CalculateAgainTest, ABasePeriodIndexOtherThanOneStaysAsTyped) {
  for (const char* typed : {"1.05", "0.9625"}) {
    SCOPED_TRACE(typed);
    NewCompany(SingleIndex, false, 2);
    WorkbookGrid grid;
    std::unique_ptr<Report16Editor> editor = OpenEditor(grid);
    Type(grid, *editor, 7, ColCurrentYearCost, "1000");
    Type(grid, *editor, 7, ColCurYrDeflatorIndex, typed);
    Type(grid, *editor, 8, ColCurrentYearCost, "1320");
    Type(grid, *editor, 8, ColCurYrDeflatorIndex, "1.1");
    editor->Calculate_Click();
    ASSERT_TRUE(editor->UnsavedHistory());
    const double index = CDbl(typed);
    EXPECT_NEAR(grid.NumberRC(7, MapCol(ColCurYrDeflatorIndex)), index, 1e-6);
    EXPECT_NEAR(grid.NumberRC(7, MapCol(ColCumDeflatorIndex)), index, 1e-6);
    EXPECT_NEAR(grid.NumberRC(7, MapCol(ColInventoryAtBase)), 1000 / index, 1e-3);
    EXPECT_NEAR(grid.NumberRC(7, MapCol(ColLayerChange)), 1000, 1e-9);
    EXPECT_NEAR(grid.NumberRC(8, MapCol(ColCurYrDeflatorIndex)), 1.1, 1e-6);
    EXPECT_NEAR(grid.NumberRC(8, MapCol(ColCumDeflatorIndex)), index * 1.1, 1e-5);
    std::filesystem::remove_all(root_ / "typed");
    std::filesystem::create_directories(root_ / "typed");
    ResetSharedState();
  }
}

// A base-period index that the cost and inventory at base typed beside it contradict is
// refused by Calculate, naming all three; the sheet keeps what was typed and nothing waits
// to be saved.
TEST_F(CalculateAgainTest, ABasePeriodIndexTheAmountsBesideItContradictIsRefused) {
  NewCompany(SingleIndex, false, 1);
  WorkbookGrid grid;
  std::unique_ptr<Report16Editor> editor = OpenEditor(grid);
  Type(grid, *editor, 7, ColCurrentYearCost, "1000");
  Type(grid, *editor, 7, ColCurYrDeflatorIndex, "1.05");
  Type(grid, *editor, 7, ColInventoryAtBase, "1000");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kCalculateFailedTitle,
                         TextMatch::Contains("the index 1.050000 of the base period DEC2019 is not its cost 1,000.000 "
                                             "divided by its inventory at base 1,000.000 (1.000000)"),
                         vbOK);
    editor->Calculate_Click();
  }
  EXPECT_FALSE(editor->UnsavedHistory());
  EXPECT_EQ(grid.NumberRC(7, MapCol(ColCurYrDeflatorIndex)), 1.05);
  EXPECT_EQ(grid.NumberRC(7, MapCol(ColInventoryAtBase)), 1000);
  EXPECT_EQ(grid.TextRC(7, MapCol(ColCumDeflatorIndex)), "");  // nothing filled in
  // Blank inventory at base: worked out from the cost and the index.
  Type(grid, *editor, 7, ColInventoryAtBase, "");
  editor->Calculate_Click();
  ASSERT_TRUE(editor->UnsavedHistory());
  EXPECT_NEAR(grid.NumberRC(7, MapCol(ColInventoryAtBase)), 1000 / 1.05, 1e-3);
  EXPECT_NEAR(grid.NumberRC(7, MapCol(ColCumDeflatorIndex)), 1.05, 1e-6);
}

// A history whose layers do not balance is refused by Save New Data with the balance message, shown once; the history
// file stays byte for byte as it was and the sheet keeps waiting to be corrected.
TEST_F(CalculateAgainTest, AnUnbalancedSheetIsNotSaved) {
  NewCompany(SingleIndex, false, 2);
  const String bhist = Folder("typed") + kBhistFileName;
  const std::string before = ReadFileBytes(bhist);
  WorkbookGrid grid;
  std::unique_ptr<Report16Editor> editor = OpenEditor(grid);
  Type(grid, *editor, 7, ColCurrentYearCost, "1000");
  Type(grid, *editor, 7, ColCurYrDeflatorIndex, "1");
  // A layer typed for a period whose inventory at base did not change: nothing of it can
  // stand, yet the LIFO inventory takes it.
  Type(grid, *editor, 8, ColCurrentYearCost, "1100");
  Type(grid, *editor, 8, ColCurYrDeflatorIndex, "1.1");
  Type(grid, *editor, 8, ColInventoryAtBase, "1000");
  Type(grid, *editor, 8, ColLayerChange, "500");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("than the sum of the LIFO layers"), vbOK);
    editor->Calculate_Click();
  }
  ASSERT_TRUE(editor->UnsavedHistory());
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kHistoryNotSavedTitle, TextMatch::Contains("than the sum of the LIFO layers"), vbOK);
    EXPECT_EQ(editor->SaveNewData_Click(), SaveNewDataOutcome::Failed);
  }
  EXPECT_EQ(ReadFileBytes(bhist), before);
  EXPECT_TRUE(editor->UnsavedHistory());
  EXPECT_TRUE(editor->Menus().saveNewData);
  EXPECT_EQ(grid.NumberRC(7, MapCol(ColCurrentYearCost)), 1000);
}

}  // namespace
}  // namespace tw
