// What nobody changed stays as stored through the history editor's Calculate and Save: a
// value retyped as the sheet showed it changes nothing (bhist.dat byte for byte), under
// layer pricing methods 1, 4 and 5, cost and retail, in every column; a period stored as
// liquidated by the index -2 stays liquidated when its cost is retyped; and where an
// earlier period is changed, a later period keeps the inputs it stores (a decrement's LIFO
// cost complement, the -2) while its figures follow the change.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "company_builder.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/layer_history_record.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "core/helpers/stored_index.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/textfile.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/editor/history_rules.h"
#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_columns.h"
#include "tests/reports/report16_editor/editor_company_folders.h"
#include "tests/support/pool_history.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

using engine_test::CompanyShape;
using engine_test::PeriodInput;

const TextMatch kOverwriteTitle = TextMatch::Contains("already exists!");

// The fields of the 148-byte records that differ between two copies of bhist.dat ("record
// 53 offset 44"), for a failure message.
std::string RecordsThatDiffer(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  std::string out;
  for (size_t at = 0; at < a.size(); ++at) {
    if (a[at] == b[at]) continue;
    out += "record " + std::to_string(at / kLayerHistoryRecordSize + 1) + " byte " +
           std::to_string(at % kLayerHistoryRecordSize) + "; ";
    at = (at / kLayerHistoryRecordSize + 1) * kLayerHistoryRecordSize - 1;  // one line per record
  }
  return out;
}

class UnchangedEntriesTest : public EditorCompanyFolders {
 protected:
  UnchangedEntriesTest() : EditorCompanyFolders("tw_r16same_") {}
  // Nothing here needs a power cut survived.
  void SetUp() override {
    EditorCompanyFolders::SetUp();
    SetFlushToDisk(false);
  }
  void TearDown() override {
    SetFlushToDisk(true);
    EditorCompanyFolders::TearDown();
  }

  // A copy of a sample company in `folder` ("typed" or "closed"), read.
  void SampleCompany(const char* name, const char* folder = "typed") {
    std::filesystem::remove_all(root_ / folder);
    std::filesystem::copy(std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / name, root_ / folder);
    ReadCompanyAgain(Folder(folder));
  }

  // A company of one pool closed period by period in "typed": an increment, a decrement,
  // another increment, a period liquidated by the index -2 and a new layer after it.
  void ClosedCompany(int method, bool retail) {
    std::filesystem::remove_all(root_ / "typed");
    std::filesystem::create_directories(root_ / "typed");
    CompanyShape shape;
    shape.labels = {"DEC2019", "DEC2020", "DEC2021", "DEC2022", "DEC2023", "DEC2024"};
    shape.method = method;
    shape.basis = retail ? RetailMethod : CostMethod;
    shape.pools = {{"HARDWARE", 1, 1000.37, 0.6, 0.75}};
    engine_test::CreateCompany(Folder("typed"), shape);
    const std::vector<PeriodInput> periods = {{1320.41, 1.1, 1.031, 0.62, 0.75},
                                              {1200.13, 1.05, 1.017, 0.633, 0.751},
                                              {1500.77, 1.04, 1.013, 0.611, 0.72},
                                              {1450.29, kLiquidatingIndex, 1.0, 0.6, 0.7},
                                              {1530.55, 1.02, 1.011, 0.605, 0.71}};
    for (size_t i = 0; i < periods.size(); ++i) {
      engine_test::WriteInputs("act" + std::to_string(i + 2) + ".prn", {{1, periods[i]}});
      g.QuietMode = 1;
      ClosePeriod();
      ASSERT_EQ(g.ErrorFlag, 0) << "close of period " << i + 2;
    }
    ReadCompanyAgain(Folder("typed"));
  }

  // LakesideStores under custom layer prices (method 4), pool `pool`'s stored LIFO cost
  // complements of the periods `zeroed` set to 0, in `folder`; then its last period unclosed
  // and closed again with the inputs as they are, or with the pool's LIFO cost complement 0
  // (`zeroComplement`).
  void LakesideStoresUnderCustomPrices(const char* folder, Integer pool, const std::vector<String>& zeroed,
                                       bool zeroComplement) {
    SampleCompany("LakesideStores", folder);
    g.LayerPricingMethod = DualCustom;
    ASSERT_TRUE(WriteCompanySetup().ok);
    g.CurrentPool = pool;
    ASSERT_TRUE(GetLapse().ok);
    for (const String& period : zeroed) {
      bool found = false;
      for (Integer k = g.PoolBasePeriod(pool); k <= g.PeriodsClosed; ++k) {
        if (g.PeriodName(k) != period) continue;
        g.LifoCostComplement(k) = 0;
        found = true;
      }
      ASSERT_TRUE(found) << period;
    }
    ASSERT_TRUE(WriteLayerHistory(pool, g.PeriodsClosed).ok);
    ReadCompanyAgain(Folder(folder));
    g.QuietMode = 1;
    UnclosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
    if (zeroComplement) {
      g.ResizePoolInputArrays(g.PoolCount);
      ASSERT_TRUE(ReadLifoInputsFile().ok);
      g.InputLifoCostComplement(pool) = 0;
      ASSERT_TRUE(WriteLifoInputsFile().ok);
    }
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
    ReadCompanyAgain(Folder(folder));
    ASSERT_EQ(g.LayerPricingMethod, DualCustom);
  }

  // LakesideStores in `folder` with a fifth pool, at retail, based in period `base`: the
  // periods from `base` on unclosed, the pool added (as Pool Maintenance adds it) and the
  // periods closed again with its inputs `added` (one a period) beside the others'.
  void LakesideStoresWithNewPool(const char* folder, Integer base, const std::vector<PeriodInput>& added) {
    SampleCompany("LakesideStores", folder);
    const Integer last = g.PeriodsClosed;
    ASSERT_EQ(static_cast<size_t>(last - base + 1), added.size());
    while (g.PeriodsClosed >= base) {
      g.QuietMode = 1;
      UnclosePeriod();
      ASSERT_EQ(g.ErrorFlag, 0);
    }
    g.PoolCount = 5;
    g.PoolName(5) = "NEW RETAIL";
    g.PoolBasePeriod(5) = base;
    for (const PeriodInput& in : added) {
      g.ResizePoolInputArrays(g.PoolCount);
      ASSERT_TRUE(ReadLifoInputsFile().ok);
      g.InputFifo(5) = in.fifo;
      g.InputCurrentIndex(5) = in.index;
      g.InputLayerPricingIndex(5) = in.pricingIndex;
      g.InputLifoCostComplement(5) = in.lifoCc;
      g.InputFifoCostComplement(5) = in.fifoCc;
      ASSERT_TRUE(WriteLifoInputsFile().ok);
      ASSERT_TRUE(WriteCompanySetup().ok);
      g.QuietMode = 1;
      ClosePeriod();
      ASSERT_EQ(g.ErrorFlag, 0);
    }
    ASSERT_EQ(g.PeriodsClosed, last);
    ReadCompanyAgain(Folder(folder));
  }

  // Report 16 built from the company's files, an editor over it, on pool sheet `sheet`.
  static std::unique_ptr<Report16Editor> Open(WorkbookGrid& grid, Long sheet) {
    auto editor = OpenEditor(grid);
    grid.SetSheet(sheet);
    return editor;
  }

  // Open on pool sheet `sheet`, with the row of period `period`.
  struct OpenedAt {
    std::unique_ptr<Report16Editor> editor;
    Long row = 0;
  };
  static OpenedAt OpenAt(WorkbookGrid& grid, Long sheet, const String& period) {
    OpenedAt opened{Open(grid, sheet)};
    opened.row = RowOf(grid, period);
    return opened;
  }

  static void Type(WorkbookGrid& grid, Report16Editor& editor, Long row, Long col, const String& text) {
    ASSERT_TRUE(grid.UserEdit(row, col, text)) << "row " << row << " column " << col;
    editor.Edited();
  }

  // Calculate (the liquidation question answered `liquidate`) and Save over the stored
  // history.
  static void CalculateAndSave(Report16Editor& editor, bool askedToLiquidate = false) {
    {
      ScriptedDialogs dialogs;
      if (askedToLiquidate) dialogs.ExpectMsgBox(kLiquidationQuestionTitle, TextMatch::Any(), vbYes);
      editor.Calculate_Click();
    }
    ASSERT_TRUE(editor.UnsavedHistory());
    Save(editor);
  }
  // Save New Data over the stored history, the overwrite question answered Yes.
  static void Save(Report16Editor& editor) {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kOverwriteTitle, TextMatch::Contains("overwrite"), vbYes);
    ASSERT_EQ(editor.SaveNewData_Click(), SaveNewDataOutcome::Saved);
  }

  // One entry of a user's correction: Report 16 built afresh into `grid` and opened on pool
  // sheet `sheet`, `typed` entered in column `c` of period `period`, then Calculate and Save
  // as CalculateAndSave does. Returns what the cell showed before the entry.
  static String TypeCalculateAndSave(WorkbookGrid& grid, Long sheet, const String& period, Report16Column c,
                                     const String& typed, bool askedToLiquidate = false) {
    auto [editor, row] = OpenAt(grid, sheet, period);
    const String shown = grid.TextRC(row, MapCol(c));
    Type(grid, *editor, row, MapCol(c), typed);
    CalculateAndSave(*editor, askedToLiquidate);
    return shown;
  }

  // Every figure of pool `pool`'s history arrays as they stand, in the order of the record.
  static std::vector<double> PoolHistory(Integer pool) {
    EXPECT_EQ(g.CurrentPool, pool);
    return test_support::PoolHistoryFigures(pool);
  }
  static std::string HistoryBytes() { return ReadFileBytes(g.DiskDriveDefault + "bhist.dat"); }
  static Long RowOf(const WorkbookGrid& grid, const String& period) {
    for (Long r = 7; r <= grid.MaxRow(); ++r) {
      if (grid.TextRC(r, 1) == period) return r;
    }
    ADD_FAILURE() << "no row for " << period;
    return 7;
  }
  static double Stored(Integer pool, Integer period, Double (*field)(Integer)) {
    g.CurrentPool = pool;
    EXPECT_TRUE(GetLapse().ok);
    return field(period);
  }
};

// Every shown column in turn, retyped in every period row as the sheet shows it, then
// Calculate: the pool's history is what is stored, figure for figure; saved, bhist.dat is
// byte for byte what it was. Layer pricing methods 1, 4
// and 5, cost and retail, each with a decrement and a period liquidated by -2; and the
// two sample companies' pools whose decrements store a LIFO cost complement the sheet
// does not show (LakesideStores, retail, method 5) and whose indexes it shows rounded
// (HarborHardware, cost, method 1).
TEST_F(UnchangedEntriesTest, AValueRetypedAsShownLeavesTheHistoryByteForByte) {
  struct Case {
    const char* name;
    int method;          // a closed company of this method, or 0 for the sample
    bool retail;
    const char* sample;  // the sample company
    Long sheet;
  };
  const Case cases[] = {
      {"method 1, cost", SingleIndex, false, nullptr, 1},  {"method 1, retail", SingleIndex, true, nullptr, 1},
      {"method 4, cost", DualCustom, false, nullptr, 1},   {"method 4, retail", DualCustom, true, nullptr, 1},
      {"method 5, cost", DualIndex, false, nullptr, 1},    {"method 5, retail", DualIndex, true, nullptr, 1},
      {"LakesideStores pool 2", 0, true, "LakesideStores", 2},
      {"HarborHardware pool 4", 0, false, "HarborHardware", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.sample != nullptr) {
      SampleCompany(c.sample);
    } else {
      ClosedCompany(c.method, c.retail);
    }
    const std::string stored = HistoryBytes();
    WorkbookGrid grid;
    auto editor = Open(grid, c.sheet);
    g.CurrentPool = static_cast<Integer>(c.sheet);
    ASSERT_TRUE(GetLapse().ok);
    const std::vector<double> history = PoolHistory(c.sheet);
    const Long lastRow = RowOf(grid, g.PeriodName(g.PeriodsClosed));
    int columns = 0;
    for (Integer k = ColCurrentYearCost; k <= kReport16ColumnCount; ++k) {
      const Long col = MapCol(static_cast<Report16Column>(k));
      if (col <= 0) continue;
      ++columns;
      for (Long r = 7; r <= lastRow; ++r) {
        const String shown = grid.TextRC(r, col);
        if (!Trim(shown).empty()) Type(grid, *editor, r, col, shown);
      }
      editor->Calculate_Click();
      ASSERT_TRUE(editor->UnsavedHistory());
      EXPECT_TRUE(PoolHistory(c.sheet) == history) << "column " << k;
    }
    EXPECT_GE(columns, c.retail ? 17 : 12);
    Save(*editor);
    EXPECT_TRUE(HistoryBytes() == stored) << RecordsThatDiffer(stored, HistoryBytes());
  }
}

// HarborHardware with its layer pricing method changed to 4 (custom layer prices) in its
// setup: every pool's cumulative inflator index on 12/31/2012 retyped as the sheet shows it
// with the "W" that stores a price as typed ("1.100527W"), Calculate and Save: bhist.dat is
// byte for byte what it was, as it is for the same value typed without the "W".
TEST_F(UnchangedEntriesTest, APriceRetypedAsShownWithItsWLeavesTheHistoryByteForByte) {
  for (const char* marker : {"W", "w", ""}) {
    for (Long sheet = 1; sheet <= 5; ++sheet) {
      SCOPED_TRACE(std::string("pool ") + std::to_string(sheet) + " marker \"" + marker + "\"");
      SampleCompany("HarborHardware");
      g.LayerPricingMethod = DualCustom;
      ASSERT_TRUE(WriteCompanySetup().ok);
      ReadCompanyAgain(Folder("typed"));
      ASSERT_EQ(g.LayerPricingMethod, DualCustom);
      const std::string stored = HistoryBytes();
      WorkbookGrid grid;
      auto [editor, row] = OpenAt(grid, sheet, "12/31/2012");
      const String shown = Trim(grid.TextRC(row, MapCol(ColCumInflatorIndex)));
      if (shown.empty()) continue;  // a pool based later
      Type(grid, *editor, row, MapCol(ColCumInflatorIndex), shown + marker);
      editor->Calculate_Click();
      ASSERT_TRUE(editor->UnsavedHistory());
      Save(*editor);
      EXPECT_TRUE(HistoryBytes() == stored) << shown << marker << ": " << RecordsThatDiffer(stored, HistoryBytes());
    }
  }
}

// The two sample companies under custom layer prices (method 4), every pool. Calculate and
// Save with nothing changed leave bhist.dat byte for byte. With the last period's cost
// changed: every other pool's records stay byte for byte; in the pool's records above it
// every figure but the standing layers stays byte for byte, and a layer that stands as it
// stood keeps its figure at cost byte for byte (not priced again at its period's inflator
// index in other last bits); the changed period's layer, and its inflator index, are the ones
// an unclose and close with the same cost stores, byte for byte, a new layer and a decrement
// alike.
TEST_F(UnchangedEntriesTest, UnderCustomPricesARecalculationLeavesUntouchedFiguresByteForByte) {
  const auto field = [](const std::string& bytes, long record, LayerField f, size_t size) {
    return bytes.substr(static_cast<size_t>(record - 1) * kLayerHistoryRecordSize + static_cast<size_t>(f), size);
  };
  for (const char* sample : {"HarborHardware", "LakesideStores"}) {
    for (Integer pool = 1; pool <= 5; ++pool) {
      SCOPED_TRACE(std::string(sample) + " pool " + std::to_string(pool));
      // The same cost closed: the last period unclosed and closed again at it.
      SampleCompany(sample, "closed");
      if (pool > g.PoolCount) break;
      g.LayerPricingMethod = DualCustom;
      ASSERT_TRUE(WriteCompanySetup().ok);
      ReadCompanyAgain(Folder("closed"));
      g.QuietMode = 1;
      UnclosePeriod();
      ASSERT_EQ(g.ErrorFlag, 0);
      g.ResizePoolInputArrays(g.PoolCount);
      ASSERT_TRUE(ReadLifoInputsFile().ok);
      const double cost = std::floor(g.InputFifo(pool) * 1.01);
      g.InputFifo(pool) = cost;
      ASSERT_TRUE(WriteLifoInputsFile().ok);
      g.QuietMode = 1;
      ClosePeriod();
      ASSERT_EQ(g.ErrorFlag, 0);
      const std::string closed = HistoryBytes();

      SampleCompany(sample);
      g.LayerPricingMethod = DualCustom;
      ASSERT_TRUE(WriteCompanySetup().ok);
      ReadCompanyAgain(Folder("typed"));
      const Integer last = g.PeriodsClosed;
      const Integer base = g.PoolBasePeriod(pool);
      const std::string stored = HistoryBytes();
      {
        WorkbookGrid grid;
        auto editor = Open(grid, pool);
        {
          ScriptedDialogs dialogs;
          editor->Calculate_Click();
        }
        Save(*editor);
        EXPECT_TRUE(HistoryBytes() == stored) << RecordsThatDiffer(stored, HistoryBytes());
      }
      WorkbookGrid grid;
      auto [editor, row] = OpenAt(grid, pool, g.PeriodName(last));
      Type(grid, *editor, row, MapCol(ColCurrentYearCost), Format(cost, "0"));
      {
        ScriptedDialogs dialogs;
        editor->Calculate_Click();
      }
      Save(*editor);
      const std::string saved = HistoryBytes();
      ASSERT_EQ(saved.size(), stored.size());
      const long first = HistoryRecordNumber(HistoryFile::kBhist, pool, base, base);
      const long changed = HistoryRecordNumber(HistoryFile::kBhist, pool, base, last);
      for (long record = 1; record <= static_cast<long>(stored.size() / kLayerHistoryRecordSize); ++record) {
        SCOPED_TRACE("record " + std::to_string(record));
        const std::string was = stored.substr(static_cast<size_t>(record - 1) * kLayerHistoryRecordSize,
                                              kLayerHistoryRecordSize);
        const std::string now = saved.substr(static_cast<size_t>(record - 1) * kLayerHistoryRecordSize,
                                             kLayerHistoryRecordSize);
        if (record < first || record > changed) {
          EXPECT_TRUE(now == was) << RecordsThatDiffer(was, now);
        } else if (record < changed) {
          // Every figure before the standing layers.
          EXPECT_EQ(now.substr(0, static_cast<size_t>(LayerField::RemainingLayerAtBase)),
                    was.substr(0, static_cast<size_t>(LayerField::RemainingLayerAtBase)))
              << RecordsThatDiffer(was, now);
          if (field(saved, record, LayerField::RemainingLayerAtBase, 8) ==
              field(stored, record, LayerField::RemainingLayerAtBase, 8)) {
            EXPECT_TRUE(field(saved, record, LayerField::RemainingLayerAtCost, 8) ==
                        field(stored, record, LayerField::RemainingLayerAtCost, 8));
          }
        } else {
          EXPECT_TRUE(field(saved, record, LayerField::InflatorIndex, 4) ==
                      field(closed, record, LayerField::InflatorIndex, 4));
          EXPECT_TRUE(field(saved, record, LayerField::LayerChange, 8) == field(closed, record, LayerField::LayerChange, 8));
          EXPECT_TRUE(field(saved, record, LayerField::LayerChangeAtCost, 8) ==
                      field(closed, record, LayerField::LayerChangeAtCost, 8));
        }
      }
    }
  }
}

// An index or cost complement too small for six decimals, typed into each column that takes
// one: Calculate shows the digits taken (never 0.000000), Save stores the value, and Report 16
// built again shows it so. Each index and complement of that row, retyped as shown, is taken
// and leaves bhist.dat byte for byte. (A cumulative index of 0.000000013 there works the
// inventory at base out beyond what the column keeps, and is refused: see the history
// calculation's tests of figures worked out.)
TEST_F(UnchangedEntriesTest, AFigureTooSmallForSixDecimalsShowsItsDigits) {
  struct Case {
    const char* sample;
    int method;  // 0: the sample's own
    Long sheet;
    const char* period;
    Report16Column column;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"LakesideStores", 0, 1, "1/31/2016", ColLifoCostComp, "0.00000002", "0.00000002"},
      {"LakesideStores", 0, 1, "1/31/2016", ColFifoCostComp, "0.0000004", "0.0000004"},
      {"HarborHardware", 0, 1, "12/31/2015", ColCumDeflatorIndex, "0.0000002", "0.0000002"},
      {"HarborHardware", DualCustom, 1, "12/31/2012", ColCumInflatorIndex, "0.00000002", "0.00000002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sample) + " " + c.period + " " + HistoryColumnHeading(c.column));
    SampleCompany(c.sample);
    if (c.method != 0) {
      g.LayerPricingMethod = c.method;
      ASSERT_TRUE(WriteCompanySetup().ok);
      ReadCompanyAgain(Folder("typed"));
    }
    Long col = 0;
    {
      WorkbookGrid grid;
      auto [editor, row] = OpenAt(grid, c.sheet, c.period);
      col = MapCol(c.column);
      ASSERT_GT(col, 0);
      EXPECT_EQ(HistoryEntryProblem(grid, row, col, c.typed), "");
      Type(grid, *editor, row, col, c.typed);
      {
        ScriptedDialogs dialogs;
        editor->Calculate_Click();
      }
      ASSERT_TRUE(editor->UnsavedHistory());
      EXPECT_EQ(Trim(grid.TextRC(row, col)), c.shown);
      Save(*editor);
    }
    const std::string saved = HistoryBytes();
    WorkbookGrid grid;
    auto [editor, row] = OpenAt(grid, c.sheet, c.period);
    EXPECT_EQ(Trim(grid.TextRC(row, col)), c.shown);
    for (Report16Column k : {ColCurYrDeflatorIndex, ColCumDeflatorIndex, ColCurYrInflatorIndex, ColCumInflatorIndex,
                             ColLifoCostComp, ColFifoCostComp}) {
      const Long kc = MapCol(k);
      if (kc <= 0) continue;
      const String shown = grid.TextRC(row, kc);
      if (Trim(shown).empty() || grid.CellTypeRC(row, kc) != GridCellType::kNumber) continue;
      EXPECT_EQ(HistoryEntryProblem(grid, row, kc, shown), "") << HistoryColumnHeading(k) << " " << shown;
      Type(grid, *editor, row, kc, shown);
      EXPECT_EQ(grid.TextRC(row, kc), shown);
    }
    {
      ScriptedDialogs dialogs;
      editor->Calculate_Click();
    }
    Save(*editor);
    EXPECT_TRUE(HistoryBytes() == saved) << RecordsThatDiffer(saved, HistoryBytes());
  }
}

// HarborHardware under custom layer prices (method 4), pool 1's increment 12/31/2012: a price
// typed as its cumulative inflator index without the "W" ("0.97", "(3%)") is the layer's price
// as "0.97W" stores it: the sheet shows it after Calculate and Save stores what the marked
// price stores, byte for byte, with the 0.97 booked as the period's inflator index and the
// layer priced at it.
TEST_F(UnchangedEntriesTest, APriceTypedWithoutItsWIsThePriceTheWStores) {
  const auto typedPrice = [&](const String& entry) {
    SampleCompany("HarborHardware");
    g.LayerPricingMethod = DualCustom;
    EXPECT_TRUE(WriteCompanySetup().ok);
    ReadCompanyAgain(Folder("typed"));
    WorkbookGrid grid;
    auto [editor, row] = OpenAt(grid, 1, "12/31/2012");
    EXPECT_GT(grid.NumberRC(row, MapCol(ColChangeAtBase)), 0);
    EXPECT_EQ(Trim(grid.TextRC(row, MapCol(ColCumInflatorIndex))), "1.100527");
    Type(grid, *editor, row, MapCol(ColCumInflatorIndex), entry);
    {
      ScriptedDialogs dialogs;
      // A percentage is said as the price it is taken as.
      if (entry == "(3%)") dialogs.ExpectMsgBox(kTypedIndexesTakenTitle, TextMatch::Contains("taken as 0.970000"), vbOK);
      editor->Calculate_Click();
    }
    EXPECT_TRUE(editor->UnsavedHistory());
    EXPECT_EQ(Trim(grid.TextRC(row, MapCol(ColCumInflatorIndex))), "0.970000");
    Save(*editor);
    const Integer p = static_cast<Integer>(row - 7 + g.PoolBasePeriod(1));
    g.CurrentPool = 1;
    EXPECT_TRUE(GetLapse().ok);
    EXPECT_EQ(g.InflatorIndex(p), 0.97f) << entry;
    EXPECT_NEAR(g.LayerChange(p), 0.97 * g.ChangeAtBase(p), 1e-6 * g.LayerChange(p)) << entry;
    return HistoryBytes();
  };
  const std::string marked = typedPrice("0.97W");
  for (const char* entry : {"0.97", "(3%)"}) {
    SCOPED_TRACE(entry);
    const std::string plain = typedPrice(entry);
    EXPECT_TRUE(plain == marked) << RecordsThatDiffer(marked, plain);
  }
}

// Under custom layer prices (method 4) the base period's layer is priced at its own
// cumulative index, whatever its row's cumulative inflator index: a price typed there, "1.03"
// or "1.03W", is listed as not taken, and the Save stores the same history for both, every
// layer and every figure as stored but the inflator index a decrement stores under custom
// prices (none). HarborHardware (cost) pool 1 and LakesideStores (retail) pool 1, whose 1/31/2014
// decrement erodes layers priced after the base period.
TEST_F(UnchangedEntriesTest, ACustomPriceTypedOnTheBaseRowIsListedAndMovesNoLayer) {
  for (const char* sample : {"HarborHardware", "LakesideStores"}) {
    std::string first;
    for (const char* entry : {"1.03", "1.03W"}) {
      SCOPED_TRACE(std::string(sample) + ", \"" + entry + "\"");
      SampleCompany(sample);
      g.LayerPricingMethod = DualCustom;
      ASSERT_TRUE(WriteCompanySetup().ok);
      ReadCompanyAgain(Folder("typed"));
      g.CurrentPool = 1;
      ASSERT_TRUE(GetLapse().ok);
      const Integer base = g.PoolBasePeriod(1);
      const std::vector<double> asStored = PoolHistory(1);
      WorkbookGrid grid;
      auto [editor, row] = OpenAt(grid, 1, g.PeriodName(base));
      Type(grid, *editor, row, MapCol(ColCumInflatorIndex), entry);
      {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(kTypedIndexesTakenTitle,
                             TextMatch::Contains(g.PeriodName(base) + ", " + HistoryColumnHeading(ColCumInflatorIndex) +
                                                 ": typed " + entry + ", taken as "),
                             vbOK);
        editor->Calculate_Click();
      }
      ASSERT_TRUE(editor->UnsavedHistory());
      Save(*editor);
      g.CurrentPool = 1;
      ASSERT_TRUE(GetLapse().ok);
      const std::vector<double> saved = PoolHistory(1);
      ASSERT_EQ(saved.size(), asStored.size());
      for (Integer k = base; k <= g.PeriodsClosed; ++k) {
        for (size_t f = 0; f < 15; ++f) {
          const size_t at = static_cast<size_t>(k - base) * 15 + f;
          if (f == 5 && g.ChangeAtBase(k) < 0) {
            EXPECT_EQ(saved[at], 0) << g.PeriodName(k) << ": a decrement stores no inflator index";
          } else {
            EXPECT_EQ(saved[at], asStored[at]) << g.PeriodName(k) << ", figure " << f;
          }
        }
      }
      if (first.empty()) {
        first = HistoryBytes();
      } else {
        EXPECT_TRUE(HistoryBytes() == first) << RecordsThatDiffer(first, HistoryBytes());
      }
    }
  }
}

// HarborHardware's pool 4 liquidated on 12/31/2015 by -2 and saved; its cost 371,900
// retyped: the period stays liquidated (LIFO inventory 0, reserve 371,900), byte for byte. A cost changed on an earlier period
// moves the periods after it but leaves 12/31/2015 liquidated.
TEST_F(UnchangedEntriesTest, AStoredLiquidationByMinusTwoSurvivesARetypedCost) {
  SampleCompany("HarborHardware");
  {
    WorkbookGrid grid;
    TypeCalculateAndSave(grid, 4, "12/31/2015", ColCurYrDeflatorIndex, "-2", true);
  }
  const std::string liquidated = HistoryBytes();
  const auto expectLiquidated = [](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Stored(4, 8, [](Integer p) { return g.LifoInventory(p); }), 0);
    EXPECT_NEAR(Stored(4, 8, [](Integer p) { return g.LifoReserve(p); }), 371900, 1e-6);
  };
  expectLiquidated("saved");

  ReadCompanyAgain(Folder("typed"));
  {
    WorkbookGrid grid;
    ASSERT_EQ(TypeCalculateAndSave(grid, 4, "12/31/2015", ColCurrentYearCost, "371,900"), "371,900");
    EXPECT_EQ(grid.NumberRC(RowOf(grid, "12/31/2015"), MapCol(ColLifoInventory)), 0);
  }
  EXPECT_TRUE(HistoryBytes() == liquidated) << RecordsThatDiffer(liquidated, HistoryBytes());
  expectLiquidated("cost retyped");

  ReadCompanyAgain(Folder("typed"));
  {
    WorkbookGrid grid;
    TypeCalculateAndSave(grid, 4, "12/31/2013", ColCurrentYearCost, "340000");
  }
  EXPECT_NEAR(Stored(4, 6, [](Integer p) { return g.CurrentYearCost(p); }), 340000, 1e-6);
  expectLiquidated("an earlier cost changed");
}

// LakesideStores pool 2: 1/31/2013 is a decrement whose stored LIFO cost complement is the
// input 0.602, while its sheet shows the ratio of the layers it took (0.600). A cost changed
// on 1/31/2012 moves 1/31/2013's expense, not its complement nor its LIFO inventory (it takes
// back the whole 1/31/2012 layer); 1,960,300 retyped on
// 1/31/2016 changes nothing.
TEST_F(UnchangedEntriesTest, ADecrementKeepsItsStoredCostComplement) {
  SampleCompany("LakesideStores");
  const auto complement = [] { return Stored(2, 3, [](Integer p) { return static_cast<Double>(g.LifoCostComplement(p)); }); };
  ASSERT_NEAR(complement(), 0.602, 1e-6);
  // 1/31/2013 takes back all of 1/31/2012's layer: its LIFO inventory is what stands of the
  // layers before, and its expense follows 1/31/2012's reserve.
  const double lifoBefore = Stored(2, 3, [](Integer p) { return g.LifoInventory(p); });
  const double expenseBefore = Stored(2, 3, [](Integer p) { return g.LifoExpense(p); });
  const std::string stored = HistoryBytes();
  {
    WorkbookGrid grid;
    ASSERT_EQ(TypeCalculateAndSave(grid, 2, "1/31/2016", ColCurrentYearCost, "1960300"), "1,960,300");
  }
  EXPECT_TRUE(HistoryBytes() == stored) << RecordsThatDiffer(stored, HistoryBytes());

  ReadCompanyAgain(Folder("typed"));
  {
    WorkbookGrid grid;
    TypeCalculateAndSave(grid, 2, "1/31/2012", ColCurrentYearCost, "1750000");
  }
  EXPECT_NEAR(complement(), 0.602, 1e-6);
  // To the last bits the subtraction of the layer taken back leaves (one unit in the last place).
  EXPECT_NEAR(Stored(2, 3, [](Integer p) { return g.LifoInventory(p); }), lifoBefore, 1e-6);
  EXPECT_NE(Stored(2, 3, [](Integer p) { return g.LifoExpense(p); }), expenseBefore);
}

// An index cleared that its row gives back (the cumulative deflator index from the
// current-year one and the index above it, the current-year one from the row's cost and
// inventory at base) prices the period as its close did: saved, bhist.dat is byte for byte
// what it was, as unclosing and closing the period again leave it; and Calculate says which
// index it took for the cleared cell. So does the row's cost retyped as shown, the rows
// above it kept as stored. Every pool of HarborHardware (cost, method 1) on 12/31/2015 and
// of LakesideStores (retail, method 5) on 1/31/2015, the period before the last: an
// increment in HarborHardware's pools 3 to 5 and LakesideStores' pools 1 and 2, a decrement
// in the others.
TEST_F(UnchangedEntriesTest, AnIndexClearedThatItsRowGivesBackLeavesTheHistoryByteForByte) {
  struct Sample {
    const char* name;
    const char* period;
    Long pools;
  };
  for (const Sample& sample : {Sample{"HarborHardware", "12/31/2015", 5}, Sample{"LakesideStores", "1/31/2015", 4}}) {
    for (Long sheet = 1; sheet <= sample.pools; ++sheet) {
      for (Report16Column column : {ColCumDeflatorIndex, ColCurYrDeflatorIndex, ColCurrentYearCost}) {
        SCOPED_TRACE(std::string(sample.name) + " pool " + std::to_string(sheet) + " column " +
                     std::to_string(column));
        SampleCompany(sample.name);
        const std::string stored = HistoryBytes();
        WorkbookGrid grid;
        auto [editor, row] = OpenAt(grid, sheet, sample.period);
        const String shown = grid.TextRC(row, MapCol(column));
        ASSERT_FALSE(Trim(shown).empty());
        const bool cleared = column != ColCurrentYearCost;
        Type(grid, *editor, row, MapCol(column), cleared ? String() : shown);
        {
          ScriptedDialogs dialogs;
          if (cleared) {
            dialogs.ExpectMsgBox(kTypedIndexesTakenTitle,
                                 TextMatch::Contains(String(sample.period) + ", " + HistoryColumnHeading(column) +
                                                     ": cleared"),
                                 vbOK);
          }
          editor->Calculate_Click();
        }
        ASSERT_TRUE(editor->UnsavedHistory());
        EXPECT_EQ(grid.TextRC(row, MapCol(column)), shown);
        Save(*editor);
        EXPECT_TRUE(HistoryBytes() == stored) << RecordsThatDiffer(stored, HistoryBytes());
      }
    }
  }
}

// LakesideStores (method 5) pool 3: a current-year inflator index typed on the decrement
// 1/31/2015 prices the period as a close at that layer pricing index prices it (the prior
// cumulative index times it, as a Single): the sheet shows it, and Save stores it.
TEST_F(UnchangedEntriesTest, ATypedInflatorIndexIsKeptAndStored) {
  SampleCompany("LakesideStores");
  {
    WorkbookGrid grid;
    auto [editor, row] = OpenAt(grid, 3, "1/31/2015");
    ASSERT_EQ(Trim(grid.TextRC(row, MapCol(ColCurYrInflatorIndex))), "1.023200");
    Type(grid, *editor, row, MapCol(ColCurYrInflatorIndex), "1.03");
    editor->Calculate_Click();
    ASSERT_TRUE(editor->UnsavedHistory());
    EXPECT_EQ(Trim(grid.TextRC(row, MapCol(ColCurYrInflatorIndex))), "1.030000");
    Save(*editor);
  }
  g.CurrentPool = 3;
  ASSERT_TRUE(GetLapse().ok);
  Integer p = 0;
  for (Integer k = 1; k <= g.PeriodsClosed; ++k) {
    if (g.PeriodName(k) == "1/31/2015") p = k;
  }
  ASSERT_GT(p, 1);
  EXPECT_EQ(g.InflatorIndex(p), static_cast<Single>(g.CumulativeIndex(p - 1) * 1.03));
  EXPECT_DOUBLE_EQ(StoredLayerPricingIndex(g.InflatorIndex(p), g.CumulativeIndex(p - 1)), 1.03);
}

// A LIFO cost complement of 0 typed is no complement: Calculate takes what a close takes for
// it, .5, on the base row and on an increment alike, and says so.
TEST_F(UnchangedEntriesTest, ATypedCostComplementOfZeroIsTakenAsAHalfAndSaid) {
  for (const char* period : {"1/31/2012", "1/31/2016"}) {
    SCOPED_TRACE(period);
    SampleCompany("LakesideStores");
    WorkbookGrid grid;
    auto [editor, row] = OpenAt(grid, 2, period);
    Type(grid, *editor, row, MapCol(ColLifoCostComp), "0");
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(kTypedComplementsTakenTitle,
                           TextMatch::Contains(String(period) + ", " + HistoryColumnHeading(ColLifoCostComp) +
                                               ": typed 0, taken as 0.500000"),
                           vbOK);
      editor->Calculate_Click();
    }
    ASSERT_TRUE(editor->UnsavedHistory());
    EXPECT_EQ(Trim(grid.TextRC(row, MapCol(ColLifoCostComp))), "0.500000");
  }
  // With an index typed as a percentage beside it, one message tells both under a title
  // naming both.
  SampleCompany("LakesideStores");
  WorkbookGrid grid;
  auto [editor, row] = OpenAt(grid, 2, "1/31/2016");
  Type(grid, *editor, row, MapCol(ColLifoCostComp), "0");
  Type(grid, *editor, row, MapCol(ColCurYrDeflatorIndex), "5%");
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(kTypedIndexesAndComplementsTakenTitle,
                       TextMatch::Contains("Calculate read these typed indexes and cost complements as follows:"),
                       vbOK);
  editor->Calculate_Click();
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  const String& told = dialogs.Shown()[0].text;
  EXPECT_NE(told.find(HistoryColumnHeading(ColCurYrDeflatorIndex) + ": typed 5%, taken as 1.050000"), String::npos)
      << told;
  EXPECT_NE(told.find(HistoryColumnHeading(ColLifoCostComp) + ": typed 0, taken as 0.500000"), String::npos) << told;
}

// Under custom layer prices a LIFO cost complement of 0 typed on 1/31/2016 is taken as a
// close of the same entries takes it: the latest complement above 0 the pool's history
// stores for the periods before it (not the ratio of the layers the sheet shows), or .5
// where none is above 0; Calculate says which, and Save stores what the close stores.
// The periods above keep their stored complements of 0: nobody typed there.
// LakesideStores pool 4 as stored; pool 1 with 0 stored for 1/31/2014 and 1/31/2015;
// pool 2 with 0 stored for every period before 1/31/2016.
TEST_F(UnchangedEntriesTest, UnderCustomPricesAComplementOfZeroLooksBackAsTheCloseDoes) {
  struct Case {
    Integer pool;
    std::vector<String> zeroed;
    const char* taken;  // as Calculate says it
  };
  const Case cases[] = {{4, {}, "0.526000"},
                        {1, {"1/31/2014", "1/31/2015"}, "0.582000"},
                        {2, {"1/31/2011", "1/31/2012", "1/31/2013", "1/31/2014", "1/31/2015"}, "0.500000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pool " + std::to_string(c.pool));
    LakesideStoresUnderCustomPrices("closed", c.pool, c.zeroed, true);
    ASSERT_FALSE(HasFatalFailure());
    g.CurrentPool = c.pool;
    ASSERT_TRUE(GetLapse().ok);
    const std::vector<double> closed = PoolHistory(c.pool);
    const Single closedComplement = g.LifoCostComplement(g.PeriodsClosed);
    if (c.taken != nullptr) {
      EXPECT_EQ(Format(closedComplement, "0.000000"), c.taken);
    }
    LakesideStoresUnderCustomPrices("typed", c.pool, c.zeroed, false);
    ASSERT_FALSE(HasFatalFailure());
    {
      WorkbookGrid grid;
      auto [editor, row] = OpenAt(grid, c.pool, "1/31/2016");
      Type(grid, *editor, row, MapCol(ColLifoCostComp), "0");
      {
        ScriptedDialogs dialogs;
        // A complement's reading comes under a title naming complements, not indexes.
        dialogs.ExpectMsgBox(kTypedComplementsTakenTitle,
                             TextMatch::Contains("1/31/2016, " + HistoryColumnHeading(ColLifoCostComp) +
                                                 ": typed 0, taken as " + Format(closedComplement, "0.000000")),
                             vbOK);
        editor->Calculate_Click();
      }
      ASSERT_TRUE(editor->UnsavedHistory());
      Save(*editor);
    }
    g.CurrentPool = c.pool;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_EQ(g.LifoCostComplement(g.PeriodsClosed), closedComplement);
    const std::vector<double> typed = PoolHistory(c.pool);
    ASSERT_EQ(typed.size(), closed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
      // Each figure of the record; amounts to the cent.
      EXPECT_NEAR(typed[i], closed[i], 0.005) << "period " << (i / 15) << " field " << (i % 15);
    }
    for (const String& period : c.zeroed) {
      for (Integer k = 1; k <= g.PeriodsClosed; ++k) {
        if (g.PeriodName(k) == period) {
          EXPECT_EQ(g.LifoCostComplement(k), 0) << period;
        }
      }
    }
  }
}

// LakesideStores with a new retail pool (5) whose history begins at 1/31/2015 or at
// 1/31/2016, closed at the layer pricing index 1.02 on 1/31/2016; 1.01 typed there as its
// current-year inflator index: Calculate and Save store what a close at 1.01 stores, byte
// for byte. In its first priced period the sheet shows 1.010000; on its base row the close
// prices the layer at the pool's own cumulative index whatever the index, so the row shows
// 1.000000 and Calculate says the 1.01 typed was taken so.
TEST_F(UnchangedEntriesTest, ATypedInflatorIndexOfANewPoolIsStoredAsACloseAtItStoresIt) {
  struct Case {
    Integer base;
    const char* shown;  // after Calculate
    const char* says;   // Calculate's word on the typed index, "" for none
  };
  const Case cases[] = {{5, "1.010000", ""},
                        {6, "1.000000",
                         "1/31/2016, CUR. YR. INFLATOR INDEX: typed 1.01, taken as 1.000000 (the base period's layer is "
                         "priced at its own cumulative index"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("base period " + std::to_string(c.base));
    const auto inputs = [&](double pricing) {
      std::vector<PeriodInput> added;
      if (c.base == 5) added.push_back({900000, 1.0, 1.0, 0.6, 0.62});
      added.push_back({1000000, 1.05, pricing, 0.6, 0.62});
      return added;
    };
    LakesideStoresWithNewPool("closed", c.base, inputs(1.01));
    const std::string closed = HistoryBytes();
    LakesideStoresWithNewPool("typed", c.base, inputs(1.02));
    // Closed at 1.02, a priced period's history is not the one closed at 1.01.
    if (c.base == 5) {
      ASSERT_FALSE(HistoryBytes() == closed);
    }
    WorkbookGrid grid;
    auto [editor, row] = OpenAt(grid, 5, "1/31/2016");
    Type(grid, *editor, row, MapCol(ColCurYrInflatorIndex), "1.01");
    {
      ScriptedDialogs dialogs;
      if (*c.says != '\0') dialogs.ExpectMsgBox(kTypedIndexesTakenTitle, TextMatch::Contains(c.says), vbOK);
      editor->Calculate_Click();
    }
    ASSERT_TRUE(editor->UnsavedHistory());
    EXPECT_EQ(Trim(grid.TextRC(row, MapCol(ColCurYrInflatorIndex))), c.shown);
    Save(*editor);
    EXPECT_TRUE(HistoryBytes() == closed) << RecordsThatDiffer(closed, HistoryBytes());
  }
}

// A cumulative deflator index cleared where the cost is changed too is worked out as the
// refusal of an index of 0 tells the user: from the row's current-year index and the
// cumulative index above it, or, with the current-year index cleared too, from the row's
// cost and inventory at base; and Calculate says so for each cleared index. LakesideStores
// pool 2, 1/31/2016 (current-year index 1.059, inventory at base 1,708,513), its cost
// 2,000,000.
TEST_F(UnchangedEntriesTest, ACumulativeIndexClearedWithTheCostChangedIsWorkedOutAsTheRefusalOfZeroTells) {
  struct Case {
    std::vector<Report16Column> cleared;
    const char* cumulative;  // shown after Calculate
    Report16Column said;     // the cleared index Calculate's word names, and what it took it from
    String from;
  };
  const Case cases[] = {
      {{ColCumDeflatorIndex}, "1.147372", ColCumDeflatorIndex,
       "the row's " + HistoryColumnHeading(ColCurYrDeflatorIndex) + " and the cumulative index above it as 1.147372"},
      {{ColCumDeflatorIndex, ColCurYrDeflatorIndex}, "1.170609", ColCurYrDeflatorIndex,
       "the row's cost and inventory at base"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cumulative);
    SampleCompany("LakesideStores");
    WorkbookGrid grid;
    auto [editor, row] = OpenAt(grid, 2, "1/31/2016");
    ASSERT_EQ(Trim(grid.TextRC(row, MapCol(ColCurYrDeflatorIndex))), "1.059000");
    Type(grid, *editor, row, MapCol(ColCurrentYearCost), "2000000");
    for (Report16Column column : c.cleared) Type(grid, *editor, row, MapCol(column), "");
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(kTypedIndexesTakenTitle,
                           TextMatch::Contains("1/31/2016, " + HistoryColumnHeading(c.said) + ": cleared, worked out from " +
                                               c.from),
                           vbOK);
      editor->Calculate_Click();
    }
    ASSERT_TRUE(editor->UnsavedHistory());
    EXPECT_EQ(Trim(grid.TextRC(row, MapCol(ColCumDeflatorIndex))), c.cumulative);
  }
}

// A figure typed or pasted into a computed column is taken as a close of the row's entries
// takes it, on the base row as on any other: the base layer is what the close makes of the
// base row's cost, so a priced increase or a LIFO inventory of 0.6 typed there is listed as
// not taken, quoted as typed (not as the column rounds it), and the Save stores the history as
// stored, byte for byte. An inventory at base spelt "$+1000000" stores what "1000000" stores;
// one below 0, "(5)" or "$-5", is no inventory at base the row's index can be worked out from:
// on the base row as on the next it is listed as not taken, and the row keeps its own.
// HarborHardware pool 1 (cost, base 12/31/2008); LakesideStores pool 1 (retail, base 1/31/2011).
TEST_F(UnchangedEntriesTest, ATypedComputedFigureIsTakenAsACloseTakesItOnEveryRow) {
  struct Case {
    const char* period;
    Report16Column column;
    const char* entry;
    const char* calculated;  // what Calculate says it took instead; nullptr: taken
    const char* sample = "HarborHardware";
    // Taken: the current-year index the row showed and the one Calculate says it worked out anew.
    const char* indexShown = nullptr;
    const char* indexNow = nullptr;
  };
  const Case cases[] = {
      {"12/31/2008", ColLayerChange, "0.6", "1,250,000"},
      {"12/31/2008", ColLifoInventory, "0.6", "1,250,000"},
      {"12/31/2010", ColLayerChange, "0.6", "60,769"},
      {"12/31/2010", ColInventoryAtBase, "$+1000000", nullptr, "HarborHardware", "1.018000", "1.374045"},
      {"12/31/2010", ColInventoryAtBase, "1000000", nullptr, "HarborHardware", "1.018000", "1.374045"},
      {"12/31/2008", ColInventoryAtBase, "(5)", "1,250,000"},
      {"12/31/2008", ColInventoryAtBase, "$-5", "1,250,000"},
      {"12/31/2009", ColInventoryAtBase, "(5)", "1,291,283"},
      {"1/31/2011", ColInventoryAtBase, "(5)", "2,400,000", "LakesideStores"},
  };
  std::string byOneMillion;  // bhist.dat after the inventory at base 1,000,000, however spelt
  for (const bool pasted : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(pasted ? "pasted " : "typed ") + c.entry + " in " + HistoryColumnHeading(c.column) +
                   " of " + c.period + " (" + c.sample + ")");
      SampleCompany(c.sample);
      const std::string stored = HistoryBytes();
      WorkbookGrid grid;
      auto [editor, row] = OpenAt(grid, 1, c.period);
      if (pasted) {
        grid.SetSelection(row, MapCol(c.column), row, MapCol(c.column));
        CurrentGridClipboard().SetText(c.entry);
        editor->Paste_Click();
      } else {
        Type(grid, *editor, row, MapCol(c.column), c.entry);
      }
      {
        ScriptedDialogs dialogs;
        if (c.calculated != nullptr) {
          dialogs.ExpectMsgBox(kTypedFiguresReplacedTitle,
                               TextMatch::Contains(String(c.period) + ", " + HistoryColumnHeading(c.column) +
                                                   ": typed " + c.entry + ", calculated " + c.calculated),
                               vbOK);
        }
        if (c.indexNow != nullptr) {
          dialogs.ExpectMsgBox(kFiguresFilledInTitle,
                               TextMatch::Contains(String(c.period) + ", " + HistoryColumnHeading(ColCurYrDeflatorIndex) +
                                                   ": showed " + c.indexShown + ", worked out anew from the " +
                                                   HistoryColumnHeading(c.column) + " typed " + c.entry + " as " +
                                                   c.indexNow),
                               vbOK);
        }
        editor->Calculate_Click();
      }
      ASSERT_TRUE(editor->UnsavedHistory());
      Save(*editor);
      if (c.calculated != nullptr) {
        EXPECT_EQ(HistoryBytes(), stored) << RecordsThatDiffer(HistoryBytes(), stored);
      } else if (byOneMillion.empty()) {
        byOneMillion = HistoryBytes();
        EXPECT_NE(byOneMillion, stored);
      } else {
        EXPECT_EQ(HistoryBytes(), byOneMillion) << RecordsThatDiffer(HistoryBytes(), byOneMillion);
      }
    }
  }
}

// Under custom layer prices (method 4) a LIFO cost complement typed or pasted on a row prices
// the row's layer as a close prices it: Calculate finds the layers adding up to the LIFO
// inventory and Save stores it; what stands of the layer later on is valued at its new unit
// cost. A complement of 0 is none given and takes the latest one of the periods before (on
// LakesideStores' pool 1 in 1/31/2013, 0.58 for 0.582); the decrement of 1/31/2014 then takes
// the 1/31/2012 and 1/31/2013 layers, used up in the stored history, at the cost they stood
// at, and the later layers keep their figures to the last bit. The stored history is, figure
// for figure, what the periods from the changed one on, unclosed and closed again with the
// same entries, store; on the base row, which no close closes again, what the periods after
// it, unclosed and closed again over the saved base period, store. That takes in the inflator
// index of a period without a new layer: LakesideStores' history was closed under method 5,
// whose decrements store one (pool 3's 1/31/2016: 1.144933), and custom prices give such a
// period none, so each decrement recalculated stores 0, as its close does.
TEST_F(UnchangedEntriesTest, UnderCustomPricesAChangedComplementPricesItsLayerAsACloseDoes) {
  struct Case {
    Integer pool;
    const char* period;
    const char* typed;    // on the sheet
    double given;         // the same in the period's inputs
    double complement;    // what the close takes
    const char* takenAs;  // what Calculate tells of the entry, or nullptr for nothing
  };
  const Case cases[] = {
      {4, "1/31/2011", "0.5", 0.5, 0.5, nullptr},
      {4, "1/31/2013", "0.5", 0.5, 0.5, nullptr},
      {1, "1/31/2013", "0", 0, 0.58, "typed 0, taken as 0.580000"},
      {3, "1/31/2014", "0.5", 0.5, 0.5, nullptr},
      {1, "1/31/2016", "0", 0, 0.586, "typed 0, taken as 0.586000"},
  };
  // The LakesideStores company of `folder` (a copy of the sample, or of the company in `from`)
  // under custom layer prices.
  const auto underCustomPrices = [&](const char* folder, const char* from) {
    if (from == nullptr) {
      SampleCompany("LakesideStores", folder);
    } else {
      std::filesystem::remove_all(root_ / folder);
      std::filesystem::copy(root_ / from, root_ / folder);
    }
    g.LayerPricingMethod = DualCustom;
    ASSERT_TRUE(WriteCompanySetup().ok);
    ReadCompanyAgain(Folder(folder));
  };
  for (const bool pasted : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(pasted ? "pasted " : "typed ") + c.typed + " in pool " + std::to_string(c.pool) +
                   " " + c.period);
      underCustomPrices("typed", nullptr);
      ASSERT_FALSE(HasFatalFailure());
      g.CurrentPool = c.pool;
      ASSERT_TRUE(GetLapse().ok);
      const std::vector<double> asStored = PoolHistory(c.pool);
      {
        WorkbookGrid grid;
        auto [editor, row] = OpenAt(grid, c.pool, c.period);
        if (pasted) {
          grid.SetSelection(row, MapCol(ColLifoCostComp), row, MapCol(ColLifoCostComp));
          CurrentGridClipboard().SetText(c.typed);
          editor->Paste_Click();
        } else {
          Type(grid, *editor, row, MapCol(ColLifoCostComp), c.typed);
        }
        {
          ScriptedDialogs dialogs;  // no word of layers that do not add up
          if (c.takenAs != nullptr) dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains(c.takenAs), vbOK);
          editor->Calculate_Click();
        }
        ASSERT_TRUE(editor->UnsavedHistory());
        Save(*editor);
      }
      g.CurrentPool = c.pool;
      ASSERT_TRUE(GetLapse().ok);
      const Integer base = g.PoolBasePeriod(c.pool);
      const Integer p = test_support::ExpectLayerPricedAtComplement(c.pool, c.period, c.complement);
      ASSERT_GT(p, 0);
      // At the complement as a period's inputs state it, to the last bit: 0.586, not the
      // 0.58600002527 of the Single the history keeps it in.
      EXPECT_DOUBLE_EQ(g.LayerChangeAtCost(p), g.LayerChange(p) * c.complement);
      // The inflator index period k stored before (the sixth figure of PoolHistory's).
      const auto storedInflator = [&](Integer k) { return asStored.at(static_cast<size_t>(k - base) * 15 + 5); };
      // Each decrement after the changed period had an inflator index from method 5 and now
      // has none.
      int decrements = 0;
      for (Integer k = p + 1; k <= g.PeriodsClosed; ++k) {
        if (!(g.ChangeAtBase(k) < 0)) continue;
        ++decrements;
        EXPECT_GT(storedInflator(k), 0) << g.PeriodName(k);
        EXPECT_EQ(g.InflatorIndex(k), 0) << g.PeriodName(k);
      }
      if (p < g.PeriodsClosed) { EXPECT_GE(decrements, 1); }
      if (c.pool == 3) {  // its decrement of 1/31/2016
        EXPECT_EQ(Format(storedInflator(g.PeriodsClosed), "0.000000"), "1.144933");
      }
      const std::vector<double> typed = PoolHistory(c.pool);

      // The same entries closed: from the changed period on, over the stored history; after
      // the base period, over the base period as saved.
      const Integer from = p == base ? base + 1 : p;
      underCustomPrices("closed", p == base ? "typed" : nullptr);
      ASSERT_FALSE(HasFatalFailure());
      test_support::CloseAgainWithComplement(from, p, c.pool, c.given);
      ASSERT_FALSE(HasFatalFailure());
      ReadCompanyAgain(Folder("closed"));
      g.CurrentPool = c.pool;
      ASSERT_TRUE(GetLapse().ok);
      const std::vector<double> closed = PoolHistory(c.pool);
      ASSERT_EQ(typed.size(), closed.size());
      for (size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(typed[i], closed[i]) << "period " << (i / 15) << " field " << (i % 15);
      }
    }
  }
}

// Under custom layer prices (method 4) a LIFO cost complement typed or pasted on a decrement
// row (LakesideStores' pool 1 in 1/31/2014, 1 over the 0.580459 the row shows, the ratio of
// the layers it takes) moves no layer: the decrement takes the layers at the cost they stand
// at, whatever complement the period is given. Save stores the complement with the period and,
// as every decrement under custom prices, no inflator index (the sample was closed under
// method 5, which stores one); every other figure stays as stored, to the last bit, and the
// stored history is what the periods from 1/31/2014 on, unclosed and closed again with the
// same entry, store. Before, the 1/31/2013 layer, used up in the stored history, stood again
// at its inflator index, a Single, and the decrement taking it moved by fractions of a cent
// (its layer at cost -86,794.44584 to -86,794.44606), and so did every LIFO inventory after.
TEST_F(UnchangedEntriesTest, UnderCustomPricesAComplementOnADecrementRowMovesNoLayer) {
  const auto underCustomPrices = [&](const char* folder) {
    SampleCompany("LakesideStores", folder);
    g.LayerPricingMethod = DualCustom;
    ASSERT_TRUE(WriteCompanySetup().ok);
    ReadCompanyAgain(Folder(folder));
  };
  constexpr Integer kPool = 1;
  const String period = "1/31/2014";
  for (const bool pasted : {false, true}) {
    SCOPED_TRACE(pasted ? "pasted" : "typed");
    underCustomPrices("typed");
    ASSERT_FALSE(HasFatalFailure());
    g.CurrentPool = kPool;
    ASSERT_TRUE(GetLapse().ok);
    const std::vector<double> asStored = PoolHistory(kPool);
    Integer p = 0;
    for (Integer k = g.PoolBasePeriod(kPool); k <= g.PeriodsClosed; ++k)
      if (g.PeriodName(k) == period) p = k;
    ASSERT_GT(p, 0);
    ASSERT_LT(g.ChangeAtBase(p), 0);  // a decrement
    {
      WorkbookGrid grid;
      auto [editor, row] = OpenAt(grid, kPool, period);
      EXPECT_EQ(Trim(grid.TextRC(row, MapCol(ColLifoCostComp))), "0.580459");
      if (pasted) {
        grid.SetSelection(row, MapCol(ColLifoCostComp), row, MapCol(ColLifoCostComp));
        CurrentGridClipboard().SetText("1");
        editor->Paste_Click();
      } else {
        Type(grid, *editor, row, MapCol(ColLifoCostComp), "1");
      }
      {
        ScriptedDialogs dialogs;  // nothing to say
        editor->Calculate_Click();
      }
      ASSERT_TRUE(editor->UnsavedHistory());
      Save(*editor);
    }
    g.CurrentPool = kPool;
    ASSERT_TRUE(GetLapse().ok);
    const std::vector<double> typed = PoolHistory(kPool);
    ASSERT_EQ(typed.size(), asStored.size());
    const size_t at = static_cast<size_t>(p - g.PoolBasePeriod(kPool)) * 15;
    for (size_t i = 0; i < typed.size(); ++i) {
      if (i == at + 7) {
        EXPECT_EQ(typed[i], 1.0);  // the complement given
      } else if (i == at + 5) {
        EXPECT_GT(asStored[i], 0);
        EXPECT_EQ(typed[i], 0);  // no inflator index for a period without a new layer
      } else {
        EXPECT_EQ(typed[i], asStored[i]) << "period " << (i / 15) << " field " << (i % 15);
      }
    }

    underCustomPrices("closed");
    ASSERT_FALSE(HasFatalFailure());
    test_support::CloseAgainWithComplement(p, p, kPool, 1);
    ASSERT_FALSE(HasFatalFailure());
    ReadCompanyAgain(Folder("closed"));
    g.CurrentPool = kPool;
    ASSERT_TRUE(GetLapse().ok);
    const std::vector<double> closed = PoolHistory(kPool);
    ASSERT_EQ(typed.size(), closed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
      EXPECT_EQ(typed[i], closed[i]) << "period " << (i / 15) << " field " << (i % 15);
    }
  }
}

}  // namespace
}  // namespace tw
