// What the history editor takes from each kind of index entry, through Calculate and Save:
// an index cleared is worked out from the row's cost and inventory at base, a cumulative
// index typed is taken whatever it equals (also as the cell showed it), a percentage reads
// as 1 plus it in every index column, a "W" stores a typed cumulative inflator index only
// where layers have custom prices and is refused elsewhere, and a row with neither index
// nor inventory at base is refused by name. A pool liquidated by the index -2 is stored as
// a close of the period stores it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "company_builder.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/textfile.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/editor/history_rules.h"
#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_columns.h"
#include "tests/reports/report16_editor/editor_company_folders.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

using engine_test::CompanyShape;

const std::vector<String> kLabels = {"DEC2019", "DEC2020", "DEC2021", "DEC2022"};
// The question before a saved history is overwritten ("Pool 1 history already exists!",
// "History file already exists!").
const TextMatch kOverwriteTitle = TextMatch::Contains("already exists!");

// What Calculate says of a cleared current-year index.
constexpr const char* kFromCostAndBase = "cleared, worked out from the row's cost and inventory at base";

// One cell typed into the last period's row (row 9, DEC2021).
using Entry = std::tuple<Report16Column, const char*>;

class TypedEntriesTest : public EditorCompanyFolders {
 protected:
  TypedEntriesTest() : EditorCompanyFolders("tw_r16entries_") {}

  // A new company of three closed periods, one pool based in the first, no history yet.
  void NewCompany(int method) {
    CompanyShape shape;
    shape.labels = kLabels;
    shape.method = method;
    shape.pools = {{"HARDWARE", 2, 0}};  // written without history
    engine_test::CreateCompany(Folder("typed"), shape);
    g.PoolBasePeriod(1) = 1;
    g.PeriodsClosed = 3;
    ASSERT_TRUE(WriteCompanySetup().ok);
    ReadCompanyAgain(Folder("typed"));
  }

  static void Type(WorkbookGrid& grid, Report16Editor& editor, Long row, Report16Column c, const String& text) {
    ASSERT_TRUE(grid.UserEdit(row, MapCol(c), text)) << "row " << row << " column " << c;
    editor.Edited();
  }

  // The base history typed and saved: DEC2019 1,000 at 1; DEC2020 1,365 at 1.05 (1,300 at
  // base); DEC2021 1,638 at 1.04 (cumulative 1.092, 1,500 at base). Layer pricing method
  // 1 prices the layers at their own cumulative index: LIFO 1,000 / 1,315 / 1,533.40.
  void SaveBaseHistory(int method) {
    NewCompany(method);
    WorkbookGrid grid;
    auto editor = OpenEditor(grid);
    const char* rows[][2] = {{"1000", "1"}, {"1365", "1.05"}, {"1638", "1.04"}};
    for (Long r = 7; r <= 9; ++r) {
      Type(grid, *editor, r, ColCurrentYearCost, rows[r - 7][0]);
      Type(grid, *editor, r, ColCurYrDeflatorIndex, rows[r - 7][1]);
    }
    editor->Calculate_Click();
    ASSERT_EQ(editor->SaveNewData_Click(), SaveNewDataOutcome::Saved);
  }

  static std::string HistoryBytes(const String& folder) { return ReadFileBytes(folder + "bhist.dat"); }
};

// Each entry typed over the saved base history's last row, then Calculate and Save; the
// period as stored afterwards, against the figures worked by hand.
TEST_F(TypedEntriesTest, EachIndexEntryIsTakenAsItReadsThroughCalculateAndSave) {
  struct Case {
    const char* name;
    int method;
    std::vector<Entry> typed;
    const char* told;  // what the "TYPED INDEXES" message says of the entry ("" none)
    double cum, atBase, layer, lifo, reserve, inflator;
  };
  const Case cases[] = {
      // Worked out from the row's cost over its inventory at base: 1,638 / 1,500.
      {"current-year index cleared", SingleIndex, {{ColCurYrDeflatorIndex, ""}}, kFromCostAndBase,
       1.092, 1500, 218.4, 1533.4, 104.6, 1.092},
      // 1,747.20 / 1,500 = 1.1648; the layer 200 at 1.1648.
      {"current-year index cleared, cost changed", SingleIndex,
       {{ColCurYrDeflatorIndex, ""}, {ColCurrentYearCost, "1747.2"}}, kFromCostAndBase,
       1.1648, 1500, 232.96, 1547.96, 199.24, 1.1648},
      // The cumulative index typed as the cell showed it is the index: 1,747.20 / 1.092 =
      // 1,600 at base, the layer 300 at 1.092.
      {"cumulative index retyped as shown", SingleIndex,
       {{ColCurrentYearCost, "1747.2"}, {ColCumDeflatorIndex, "1.092"}}, "",
       1.092, 1600, 327.6, 1642.6, 104.6, 1.092},
      // 1,638 / 1.12 = 1,462.50 at base, the layer 162.50 at 1.12.
      {"cumulative index typed as another", SingleIndex, {{ColCumDeflatorIndex, "1.12"}}, "",
       1.12, 1462.5, 182, 1497, 141, 1.12},
      // 6% over 1.05: 1.113; 1,669.50 / 1.113 = 1,500 at base, the layer 200 at 1.113.
      {"percentage, current-year deflator index", SingleIndex,
       {{ColCurrentYearCost, "1669.5"}, {ColCurYrDeflatorIndex, "6%"}}, "taken as 1.",
       1.113, 1500, 222.6, 1537.6, 131.9, 1.113},
      {"percentage, cumulative deflator index", SingleIndex,
       {{ColCurrentYearCost, "1669.5"}, {ColCumDeflatorIndex, "11.3%"}}, "taken as 1.",
       1.113, 1500, 222.6, 1537.6, 131.9, 1.113},
      // The layer of 200 priced at the typed 1.08 instead of its own 1.092.
      {"percentage, cumulative inflator index", SingleIndex, {{ColCumInflatorIndex, "8%"}}, "taken as 1.",
       1.092, 1500, 216, 1531, 107, 1.08},
      // Method 5: the prior cumulative index 1.05 times 1.02; the layer 200 at 1.071 over
      // the DEC2020 LIFO inventory of 1,300 (its layer at the prior index, 1).
      {"percentage, current-year inflator index", DualIndex, {{ColCurYrInflatorIndex, "2%"}}, "taken as 1.",
       1.092, 1500, 214.2, 1514.2, 123.8, 1.071},
      // Custom layer prices: the typed 1.2 is the layer's price, stored as typed (the
      // DEC2020 layer of 300 at the prior index, 1).
      {"W, custom layer prices", DualCustom, {{ColCumInflatorIndex, "1.2W"}}, "",
       1.092, 1500, 240, 1540, 98, 1.2},
  };
  std::set<int> saved;  // the methods whose base history is saved, in "base<method>"
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path base = root_ / ("base" + std::to_string(c.method));
    if (saved.insert(c.method).second) {
      ScriptedDialogs none;
      std::filesystem::remove_all(root_ / "typed");
      std::filesystem::create_directories(root_ / "typed");
      SaveBaseHistory(c.method);
      std::filesystem::copy(root_ / "typed", base);
    }
    std::filesystem::remove_all(root_ / "typed");
    std::filesystem::copy(base, root_ / "typed");
    ReadCompanyAgain(Folder("typed"));
    WorkbookGrid grid;
    auto editor = OpenEditor(grid);
    for (const auto& [column, text] : c.typed) Type(grid, *editor, 9, column, text);
    {
      ScriptedDialogs dialogs;
      if (*c.told != '\0') dialogs.ExpectMsgBox(kTypedIndexesTakenTitle, TextMatch::Contains(c.told), vbOK);
      editor->Calculate_Click();
      dialogs.ExpectMsgBox(kOverwriteTitle, TextMatch::Contains("overwrite"), vbYes);
      ASSERT_EQ(editor->SaveNewData_Click(), SaveNewDataOutcome::Saved);
    }
    g.CurrentPool = 1;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_NEAR(g.CumulativeIndex(3), c.cum, 1e-6);
    EXPECT_NEAR(g.InventoryAtBase(3), c.atBase, 1e-3);
    EXPECT_NEAR(g.LayerChange(3), c.layer, 1e-3);
    EXPECT_NEAR(g.LifoInventory(3), c.lifo, 1e-3);
    EXPECT_NEAR(g.LifoReserve(3), c.reserve, 1e-3);
    EXPECT_NEAR(g.InflatorIndex(3), c.inflator, 1e-6);
    // The periods before it keep their figures.
    EXPECT_NEAR(g.InventoryAtBase(2), 1300, 1e-6);
    EXPECT_NEAR(g.CumulativeIndex(2), 1.05, 1e-6);
  }
}

// What cannot be valued is refused by name when Calculate is chosen, the sheet and the
// saved history untouched: a "W" in the cumulative inflator index where the layer pricing
// method works the index out (pasted, so not checked where it is typed), a row with
// neither an index nor an inventory at base, and a row without an index whose inventory at
// base, below 0, works none out of its cost.
TEST_F(TypedEntriesTest, EntriesThatCannotBeValuedAreRefusedNamingTheRow) {
  struct Case {
    const char* name;
    std::vector<Entry> typed;
    bool pasteLast;  // the last entry pasted rather than typed
    const char* refusal;
  };
  const Case cases[] = {
      {"W under layer pricing method 1", {{ColCumInflatorIndex, "1.2W"}}, true, "by method 1"},
      {"row with neither index nor inventory at base",
       {{ColCurYrDeflatorIndex, ""}, {ColInventoryAtBase, ""}}, false,
       "the period DEC2021 has no index"},
      {"row without an index and an inventory at base below 0",
       {{ColCurYrDeflatorIndex, ""}, {ColInventoryAtBase, "(5)"}}, false,
       "works none out from its cost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root_ / "typed");
    std::filesystem::create_directories(root_ / "typed");
    SaveBaseHistory(SingleIndex);
    const std::string saved = HistoryBytes(Folder("typed"));
    ReadCompanyAgain(Folder("typed"));
    WorkbookGrid grid;
    auto editor = OpenEditor(grid);
    for (size_t i = 0; i < c.typed.size(); ++i) {
      const auto& [column, text] = c.typed[i];
      if (c.pasteLast && i + 1 == c.typed.size()) {
        // Refused where it is pasted, naming the row: the cell keeps its value.
        grid.SetSelection(9, MapCol(column), 9, MapCol(column));
        CurrentGridClipboard().SetText(String(text));
        const String before = grid.EntryRC(9, MapCol(column));
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains("period DEC2021"), vbOK);
        editor->Paste_Click();
        EXPECT_NE(dialogs.Shown().at(0).text.find(c.refusal), String::npos) << dialogs.Shown().at(0).text;
        EXPECT_EQ(grid.EntryRC(9, MapCol(column)), before);
      } else {
        Type(grid, *editor, 9, column, text);
      }
    }
    if (c.pasteLast) {
      EXPECT_EQ(HistoryBytes(Folder("typed")), saved);
      continue;
    }
    const String cost = grid.TextRC(9, MapCol(ColCurrentYearCost));
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(kCalculateFailedTitle, TextMatch::Contains(c.refusal), vbOK);
      editor->Calculate_Click();
    }
    EXPECT_FALSE(editor->Menus().saveNewData);
    EXPECT_EQ(grid.TextRC(9, MapCol(ColCurrentYearCost)), cost);
    EXPECT_EQ(HistoryBytes(Folder("typed")), saved);
  }
}

// Where it is typed: a "W" in the cumulative inflator index is taken under custom layer
// prices only, and refused under any other method with the method named; a percentage is
// taken in every index column, as Screen 3 takes it.
TEST_F(TypedEntriesTest, IndexEntriesAreCheckedAlikeInEveryIndexColumn) {
  struct Case {
    int method;
    Report16Column column;
    const char* entry;
    const char* refusal;  // "" when taken
  };
  const Case cases[] = {
      {SingleIndex, ColCumInflatorIndex, "1.2W", "this company prices its layers by method 1"},
      {SingleIndex, ColCumInflatorIndex, "8%", ""},
      {SingleIndex, ColCurYrDeflatorIndex, "2%", ""},
      {SingleIndex, ColCumDeflatorIndex, "2%", ""},
      // One limit: a current-year index at most 10, a cumulative one without an upper limit.
      {SingleIndex, ColCurYrDeflatorIndex, "11", "at most 10"},
      {SingleIndex, ColCumDeflatorIndex, "25", ""},
      {SingleIndex, ColCumInflatorIndex, "11", ""},
      // As small as the history keeps: a cumulative index to nine decimals, an inflator to eight.
      {SingleIndex, ColCumDeflatorIndex, "0.000000004", "the smallest kept being 0.000000011"},
      {SingleIndex, ColCumDeflatorIndex, "0.000000011", ""},
      {SingleIndex, ColCumInflatorIndex, "0.000000011", "the smallest kept being 0.00000002"},
      {SingleIndex, ColCumInflatorIndex, "0.00000002", ""},
      {DualPriorYearEnd, ColCumInflatorIndex, "1.2W", "by method 2"},
      {DualCustom, ColCumInflatorIndex, "1.2W", ""},
      {DualCustom, ColCumInflatorIndex, "0.000000004W", "the smallest kept being 0.00000002"},
      // The refusal of 0 says what a cleared cell does instead.
      {DualCustom, ColCumInflatorIndex, "0", "where the row gives neither, the index stored for the period is kept"},
      {DualIndex, ColCurYrInflatorIndex, "2%", ""},
      {DualIndex, ColCurYrInflatorIndex, "-2.5%", ""},
      {DualIndex, ColCurYrInflatorIndex, "-2", "An index of 0 is no index"},
      {DualIndex, ColCurYrInflatorIndex, "0", "where the row gives neither, the index stored for the period is kept"},
      {DualIndex, ColCurYrInflatorIndex, "12", "at most 10"},
      {DualIndex, ColCurYrInflatorIndex, "abc", "is not a number"},
  };
  int method = -1;
  WorkbookGrid grid;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " method " + std::to_string(c.method));
    if (c.method != method) {
      method = c.method;
      std::filesystem::remove_all(root_ / "typed");
      std::filesystem::create_directories(root_ / "typed");
      NewCompany(c.method);
      grid.Reset();
      ASSERT_TRUE(BuildReport16Workbook(grid).completed);
    }
    const String problem = HistoryEntryProblem(grid, 9, MapCol(c.column), c.entry);
    if (*c.refusal == '\0') {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find("The entry \"" + String(c.entry) + "\" for pool 1 (HARDWARE), period DEC2021"),
                String::npos)
          << problem;
      EXPECT_NE(problem.find(c.refusal), String::npos) << problem;
    }
  }
}

// HarborHardware's pool 4, 12/31/2015: its current-year index 1.027 cleared and calculated
// gives the figures worked by hand from the row's cost and inventory at base, the index
// among them, and leaves 12/31/2015 as stored.
TEST_F(TypedEntriesTest, SampleCompanysClearedIndexIsWorkedOutFromItsRow) {
  std::filesystem::remove_all(root_ / "typed");
  std::filesystem::copy(std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "HarborHardware", root_ / "typed");
  ReadCompanyAgain(Folder("typed"));
  WorkbookGrid grid;
  auto editor = OpenEditor(grid);
  grid.SetSheet(4);
  ASSERT_EQ(grid.SheetName(4), "4");
  const Long row = 8 - g.PoolBasePeriod(4) + 7;
  ASSERT_EQ(grid.TextRC(row, 1), "12/31/2015");
  ASSERT_EQ(grid.TextRC(row, MapCol(ColCurYrDeflatorIndex)), "1.027000");
  Type(grid, *editor, row, ColCurYrDeflatorIndex, "");
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(kTypedIndexesTakenTitle,
                       TextMatch::Contains("12/31/2015, " + HistoryColumnHeading(ColCurYrDeflatorIndex) +
                                           ": cleared, worked out from the row's cost and inventory at base as 1.027000"),
                       vbOK);
  editor->Calculate_Click();
  ASSERT_TRUE(editor->UnsavedHistory());
  EXPECT_EQ(grid.TextRC(row, MapCol(ColCurYrDeflatorIndex)), "1.027000");
  const std::pair<Report16Column, const char*> shown[] = {{ColInventoryAtBase, "308,267"},
                                                          {ColLifoInventory, "309,826"},
                                                          {ColLifoReserve, "62,074"},
                                                          {ColLifoExpense, "9,601"}};
  for (const auto& [column, text] : shown) EXPECT_EQ(grid.TextRC(row, MapCol(column)), text) << column;
}

// HarborHardware's pool 3, liquidated in 12/31/2015 by the index -2: the history the
// editor saves is byte for byte the one an unclose and close of that period with the
// index -2 stores; neither a second Calculate (after an entry on another row) nor an
// unclose and close after the editor's save changes a byte.
TEST_F(TypedEntriesTest, LiquidationByTheIndexMinusTwoIsStoredAsTheCloseStoresIt) {
  for (const char* name : {"typed", "closed"}) {
    std::filesystem::remove_all(root_ / name);
    std::filesystem::copy(std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "HarborHardware", root_ / name);
  }
  const auto closeAgainWithMinusTwo = [](bool unclose) {
    g.QuietMode = 1;
    if (unclose) UnclosePeriod();
    g.QuietMode = 1;
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    g.InputCurrentIndex(3) = static_cast<Single>(kLiquidatingIndex);
    ASSERT_TRUE(WriteLifoInputsFile().ok);
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
  };

  ScriptedDialogs dialogs;
  ReadCompanyAgain(Folder("closed"));
  closeAgainWithMinusTwo(true);
  const std::string closed = HistoryBytes(Folder("closed"));

  ReadCompanyAgain(Folder("typed"));
  ASSERT_EQ(g.PeriodName(8), "12/31/2015");
  WorkbookGrid grid;
  auto editor = OpenEditor(grid);
  grid.SetSheet(3);
  ASSERT_EQ(grid.SheetName(3), "3");
  const Long row = 8 - g.PoolBasePeriod(3) + 7;
  Type(grid, *editor, row, ColCurYrDeflatorIndex, "-2");
  dialogs.ExpectMsgBox(kLiquidationQuestionTitle, TextMatch::Contains("12/31/2015: the current-year index -2"), vbYes);
  editor->Calculate_Click();
  // The period carries the index before it, as the close stores it.
  EXPECT_NEAR(grid.NumberRC(row, MapCol(ColCurYrDeflatorIndex)), 1.0, 1e-9);
  EXPECT_NEAR(grid.NumberRC(row, MapCol(ColCumDeflatorIndex)), grid.NumberRC(row - 1, MapCol(ColCumDeflatorIndex)),
              1e-6);
  EXPECT_EQ(grid.NumberRC(row, MapCol(ColLifoInventory)), 0);
  dialogs.ExpectMsgBox(kOverwriteTitle, TextMatch::Contains("overwrite"), vbYes);
  ASSERT_EQ(editor->SaveNewData_Click(), SaveNewDataOutcome::Saved);
  const std::string typed = HistoryBytes(Folder("typed"));
  EXPECT_TRUE(typed == closed) << "the editor's history differs from the close's";

  // Calculated again after an entry on another row, the period stays liquidated as stored.
  ReadCompanyAgain(Folder("typed"));
  {
    WorkbookGrid again;
    auto editorAgain = OpenEditor(again);
    again.SetSheet(3);
    Type(again, *editorAgain, row - 1, ColCurrentYearCost, again.TextRC(row - 1, MapCol(ColCurrentYearCost)));
    editorAgain->Calculate_Click();
    EXPECT_EQ(again.NumberRC(row, MapCol(ColLifoInventory)), 0);
    dialogs.ExpectMsgBox(kOverwriteTitle, TextMatch::Contains("overwrite"), vbYes);
    ASSERT_EQ(editorAgain->SaveNewData_Click(), SaveNewDataOutcome::Saved);
  }
  EXPECT_TRUE(HistoryBytes(Folder("typed")) == typed) << "a second Calculate changed the liquidated history";

  ReadCompanyAgain(Folder("typed"));
  closeAgainWithMinusTwo(true);
  EXPECT_TRUE(HistoryBytes(Folder("typed")) == typed) << "unclose and close changed the editor's history";
}

// A cleared index that prices a period's layer is worked out from its row where the row
// gives it, else the stored index is kept, else the period is refused naming the column;
// Calculate says which. LakesideStores (method 5) pool 2, 1/31/2014: 1.016800 cleared keeps
// it (the hand figures: layer 21,146 at retail, 12,772 at cost, LIFO 993,487, reserve
// 109,732); a cumulative inflator index typed beside it gives it. Under custom layer prices
// a cleared price keeps the stored one. A history typed and calculated, not saved, has no
// stored index to keep.
TEST_F(TypedEntriesTest, AClearedLayerPriceIndexIsWorkedOutKeptOrRefused) {
  struct Case {
    const char* name;
    int method;  // 0: LakesideStores
    std::vector<Entry> typed;
    const char* says;  // the message's words ("" for a refusal)
    const char* refusal;
  };
  const Case cases[] = {
      {"kept", 0, {{ColCurYrInflatorIndex, ""}}, "the stored index 1.016800 is kept", ""},
      {"from the cumulative inflator index", 0, {{ColCurYrInflatorIndex, ""}, {ColCumInflatorIndex, "1.05"}},
       "CUR. YR. INFLATOR INDEX: cleared, worked out from the row", ""},
      {"custom price kept", DualCustom, {{ColCumInflatorIndex, ""}}, "the stored index", ""},
      {"nothing stored", DualIndex, {{ColCurYrInflatorIndex, ""}}, "",
       "CUR. YR. INFLATOR INDEX of the period DEC2021 was cleared"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root_ / "typed");
    Long row = 9;
    std::unique_ptr<Report16Editor> editor;
    WorkbookGrid grid;
    if (c.method == 0) {
      std::filesystem::copy(std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "LakesideStores", root_ / "typed");
      ReadCompanyAgain(Folder("typed"));
      editor = OpenEditor(grid);
      grid.SetSheet(2);
      row = 7 + 4 - g.PoolBasePeriod(2);
      ASSERT_EQ(grid.TextRC(row, 1), "1/31/2014");
      ASSERT_EQ(grid.TextRC(row, MapCol(ColCurYrInflatorIndex)), "1.016800");
    } else {
      std::filesystem::create_directories(root_ / "typed");
      if (*c.refusal == '\0') {
        SaveBaseHistory(c.method);
        ReadCompanyAgain(Folder("typed"));
        editor = OpenEditor(grid);
      } else {
        NewCompany(c.method);
        editor = OpenEditor(grid);
        const char* rows[][3] = {{"1000", "1", "1"}, {"1365", "1.05", "1.02"}, {"1638", "1.04", "1.03"}};
        for (Long r = 7; r <= 9; ++r) {
          Type(grid, *editor, r, ColCurrentYearCost, rows[r - 7][0]);
          Type(grid, *editor, r, ColCurYrDeflatorIndex, rows[r - 7][1]);
          if (r > 7) Type(grid, *editor, r, ColCurYrInflatorIndex, rows[r - 7][2]);
        }
        editor->Calculate_Click();
        ASSERT_TRUE(editor->UnsavedHistory());
      }
    }
    g.CurrentPool = static_cast<Integer>(Val(grid.SheetName(grid.Sheet())));
    ASSERT_TRUE(GetLapse().ok);
    const Integer p = g.PoolBasePeriod(g.CurrentPool) + static_cast<Integer>(row - 7);
    const double storedLifo = g.LifoInventory(p);
    for (const auto& [column, text] : c.typed) Type(grid, *editor, row, column, text);
    ScriptedDialogs dialogs;
    if (*c.refusal != '\0') {
      dialogs.ExpectMsgBox(kCalculateFailedTitle, TextMatch::Contains(c.refusal), vbOK);
      editor->Calculate_Click();
      EXPECT_TRUE(Trim(grid.TextRC(row, MapCol(ColCurYrInflatorIndex))).empty());
      continue;
    }
    dialogs.ExpectMsgBox(kTypedIndexesTakenTitle, TextMatch::Contains(c.says), vbOK);
    editor->Calculate_Click();
    ASSERT_TRUE(editor->UnsavedHistory());
    if (std::string(c.name) == "kept") {
      const std::pair<Report16Column, const char*> shown[] = {{ColLayerChange, "21,146"},
                                                              {ColLayerChangeAtCost, "12,772"},
                                                              {ColLifoInventory, "993,487"},
                                                              {ColLifoReserve, "109,732"},
                                                              {ColCurYrInflatorIndex, "1.016800"}};
      for (const auto& [column, text] : shown) EXPECT_EQ(grid.TextRC(row, MapCol(column)), text) << column;
    } else if (c.method == 0) {
      EXPECT_NEAR(g.InflatorIndex(p), 1.05, 1e-6);
    } else {
      EXPECT_NEAR(g.LifoInventory(p), storedLifo, 1e-3);
    }
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// A figure typed on a sample company's pool 1, Calculate. A figure that makes a figure the
// editor works out fall outside the rule a typed entry in that figure's column meets is
// refused naming the period, the column the figure lands in, the figure and the cell typed:
// the sheet stays as typed, Save New Data stays off and bhist.dat keeps every byte. So
// HarborHardware's 12/31/2014 (cost 1,702,650, current-year index 1.071 on a cumulative
// 1.164357 above) with an inventory at base of 1.03 works its current-year index out at
// 1,419,717.5; its 12/31/2015 with a cumulative index of 0.000000013 its inventory at base at
// 129,846,153,846,154 (a typed one lies within 9,999,999,999,999). A figure within the rules
// is calculated and saved, and bhist.dat's record holds the index worked out, which a typed
// one could be.
TEST_F(TypedEntriesTest, AFigureWorkedOutBeyondItsColumnsRuleIsRefusedNamingItsCell) {
  struct Case {
    const char* sample;
    const char* period;
    Report16Column column;
    const char* typed;
    Report16Column refusedColumn;
    const char* refused;  // "" calculated
    const char* rule;     // the words of the refused column's rule
    double index;         // the period's current-year index stored afterwards (0: not checked)
  };
  const Case cases[] = {
      {"HarborHardware", "12/31/2014", ColInventoryAtBase, "1.03", ColCurYrDeflatorIndex,
       "works out at 1,419,717.5", "at most 10", 1.071},
      {"HarborHardware", "12/31/2014", ColInventoryAtBase, "100", ColCurYrDeflatorIndex, "works out at 14,623.",
       "at most 10", 1.071},
      {"HarborHardware", "12/31/2015", ColCumDeflatorIndex, "0.000000013", ColInventoryAtBase,
       "works out at 129,846,153,846,15", "9,999,999,999,999", 0},
      {"HarborHardware", "12/31/2014", ColInventoryAtBase, "1,400,000", ColPeriod, "", "",
       1702650.0 / 1400000 / 1.164357},
      {"HarborHardware", "12/31/2014", ColCumDeflatorIndex, "1.02", ColPeriod, "", "", 1.02 / 1.164357},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sample << " " << c.period << " " << HistoryColumnHeading(c.column) << " "
                                      << c.typed);
    std::filesystem::remove_all(root_ / "typed");
    std::filesystem::copy(std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / c.sample, root_ / "typed");
    ReadCompanyAgain(Folder("typed"));
    const std::string stored = HistoryBytes(Folder("typed"));
    Integer period = 0;
    for (Integer p = 1; p <= g.PeriodsClosed; ++p)
      if (g.PeriodName(p) == c.period) period = p;
    ASSERT_GT(period, 0);
    WorkbookGrid grid;
    auto editor = OpenEditor(grid);
    grid.SetSheet(1);
    const Long row = period - g.PoolBasePeriod(1) + 7;
    ASSERT_EQ(grid.TextRC(row, 1), c.period);
    const String shownBefore = grid.TextRC(row, MapCol(ColCurYrDeflatorIndex));
    Type(grid, *editor, row, c.column, c.typed);
    if (*c.refused != '\0') {
      {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(kCalculateFailedTitle,
                             TextMatch::Contains("the " + HistoryColumnHeading(c.refusedColumn) + " of the period " +
                                                 c.period + " " + c.refused),
                             vbOK);
        editor->Calculate_Click();
        ASSERT_FALSE(dialogs.Shown().empty());
        const String text = dialogs.Shown().at(0).text;
        EXPECT_NE(text.find("from " + HistoryColumnHeading(c.column) + " typed " + c.typed), String::npos) << text;
        // The cell typed is named once (a typed index was named twice, as an index and a figure).
        const String cell = HistoryColumnHeading(c.column) + " typed " + c.typed;
        EXPECT_EQ(text.find(cell, text.find(cell) + 1), String::npos) << text;
        EXPECT_NE(text.find(c.rule), String::npos) << text;
      }
      EXPECT_FALSE(editor->Menus().saveNewData);
      EXPECT_EQ(Trim(grid.EntryRC(row, MapCol(c.column))), c.typed);
      EXPECT_EQ(grid.TextRC(row, MapCol(ColCurYrDeflatorIndex)), shownBefore);
      EXPECT_EQ(HistoryBytes(Folder("typed")), stored);
    } else {
      {
        ScriptedDialogs dialogs;
        // An inventory at base typed beside the row's cost works its index out anew over the
        // one it showed: Calculate says so, with both indexes (the one worked out as the
        // history stores it, checked below, to four decimals here).
        if (c.column == ColInventoryAtBase) {
          dialogs.ExpectMsgBox(kFiguresFilledInTitle,
                               TextMatch::Contains(String(c.period) + ", " + HistoryColumnHeading(ColCurYrDeflatorIndex) +
                                                   ": showed " + Trim(shownBefore) + ", worked out anew from the " +
                                                   HistoryColumnHeading(c.column) + " typed " + c.typed + " as " +
                                                   Format(c.index, "0.0000")),
                               vbOK);
        }
        editor->Calculate_Click();
      }
      ASSERT_TRUE(editor->Menus().saveNewData);
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(kOverwriteTitle, TextMatch::Contains("overwrite"), vbYes);
      ASSERT_EQ(editor->SaveNewData_Click(), SaveNewDataOutcome::Saved);
      EXPECT_NE(HistoryBytes(Folder("typed")), stored);
    }
    if (c.index == 0) continue;
    // bhist.dat read back.
    ReadCompanyAgain(Folder("typed"));
    g.CurrentPool = 1;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_NEAR(g.CurrentYearIndex(period), c.index, 1e-5);
    EXPECT_GT(g.InventoryAtBase(period), 1000000);
  }
}

}  // namespace
}  // namespace tw
