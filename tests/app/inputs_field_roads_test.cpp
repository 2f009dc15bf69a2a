// Every road that takes a field of a pool's inputs for the period under way reads it by the
// field's one rule: Screen 3 typed and pasted, the LIFO inputs file (which Screen 3's load
// and the close read), the batch workbook and the IPIC hand-over give the same figure or the
// same refusal, and Screen 3 shows for a pool what the close books.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/current_period.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/inputs_fields.h"
#include "core/helpers/number_helpers.h"
#include "core/state/layer_pricing.h"
#include "core/state/shared_state.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_load.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18a-19-1/logic/report18a_build.h"
#include "shell/batch/batch_run.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/scoped_dialogs_and_folder.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Answers every box with its first button (Yes, OK) and keeps what each said.
class KeptBoxes : public DialogService {
 public:
  std::vector<String> prompts;
  bool Said(const String& text) const {
    for (const String& p : prompts)
      if (p.find(text) != String::npos) return true;
    return false;
  }

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String&) override {
    prompts.push_back(prompt);
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Cancelled(); }
};

// The retail company of four pools under layer pricing method 5 whose inputs line of pool 2
// the tests change: pool number, retail FIFO, current index, layer pricing index, LIFO cost
// complement, cost FIFO.
constexpr const char* kInputsFile = "inputs1_31_2017.prn";
const std::vector<std::string> kPool2Line = {"2", "1,988,400.", "1.033", "1.0264", "0.61", "1,262,634"};
constexpr Long kPool2FileLine = 6;

class InputsFieldRoadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "prog");
    fs::current_path(root / "prog");
  }
  void TearDown() override {
    fs::current_path(fs::temp_directory_path());
    ResetSharedState();
  }

  // A fresh copy of LakesideStores, opened, with pool 2's line as `line` (a value left out
  // when its piece is empty) and `method` as its layer pricing method.
  std::string OpenWithPool2Line(const std::vector<std::string>& line, Integer method = DualIndex) {
    const std::string folder = root / ("data/c" + std::to_string(++copies)) + "/";
    fs::create_directories(folder);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/LakesideStores", folder, fs::copy_options::recursive);
    std::string text = ReadFileBytes(folder + kInputsFile);
    const size_t at = text.find("\n2   ") + 1;
    std::string written;
    for (const std::string& piece : line)
      if (!piece.empty()) written += piece + "   ";
    text.replace(at, text.find('\n', at) - at, written + "\r");
    test_support::WriteTextFile(folder + kInputsFile, text);
    EXPECT_TRUE(test_support::OpenCompanyFolder(folder));
    if (method != g.LayerPricingMethod) {
      g.LayerPricingMethod = method;
      EXPECT_TRUE(WriteCompanySetup().ok);
    }
    return folder;
  }

  // Screen 3's LIFO expense of pool 2 from the inputs in memory, and the LIFO cost
  // complement it shows for it.
  struct Shown {
    Double expense = 0;
    Double complement = 0;
  };
  static Shown Screen3Shows() {
    WorkbookGrid grid;
    Screen3Session session;
    EXPECT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    const Long row = session.layout.PoolRow(2);
    return {grid.NumberRC(row, session.layout.c), grid.NumberRC(row, session.layout.c0 + 1)};
  }

  // Report 18's LIFO expense of pool 2 on its sheet of the period under way.
  static Double Report18Projects() {
    WorkbookGrid book;
    const Report18BuildResult r = BuildReport18Workbook(book);
    EXPECT_TRUE(r.completed && r.projected) << r.failure;
    book.SetSheet(1);
    for (Long c = 1; c <= book.MaxCol(); ++c) {
      if (Trim(book.TextRC(7, c)) != "EXPENSE") continue;
      for (Long row = 8; row < r.rows[0].totalsRow; ++row)
        if (book.NumberRC(row, 1) == 2) return book.NumberRC(row, c);
    }
    ADD_FAILURE() << "no LIFO expense of pool 2 on Report 18";
    return 0;
  }

  // The first sheet of a report `build` makes in `book`, which projects the period under way.
  template <class Build>
  static auto ProjectedSheet(WorkbookGrid& book, Build build) {
    const auto r = build(book);
    EXPECT_TRUE(r.completed && r.projected) << r.failure;
    book.SetSheet(1);
    return r;
  }

  // The close of the period under way; the LIFO expense it booked for pool 2, none when it
  // did not close.
  static std::optional<Double> ClosedExpense() {
    const Integer before = g.PeriodsClosed;
    ClosePeriod();
    if (g.PeriodsClosed != before + 1) return std::nullopt;
    g.CurrentPool = 2;
    EXPECT_TRUE(GetLapse().ok);
    return g.LifoExpense(g.PeriodsClosed);
  }

  testing::TempDir root;
  int copies = 0;
};

// One table of values, each field, every road. A refusal names the file, the line, the pool
// and the field; a figure taken is the same figure on every road. The roads differ where the
// rule says so: an inputs file's 0 is its "no index given" (1), where one entered is refused,
// and a file carries a negative FIFO inventory and cost FIFO (a period closed with one is
// closed again from its archive), where one entered is refused. An empty cell typed clears
// it; a value left out of a file's line leaves the line short, which is refused.
TEST_F(InputsFieldRoadsTest, EveryRoadReadsEachFieldByItsOneRule) {
  constexpr double R = NAN;  // refused
  struct Field {
    InputsField field;
    size_t piece;  // in kPool2Line
    const char* name;
    BArray<Double>* input;
  };
  const Field fields[] = {
      {InputsField::kFifo, 1, "FIFO inventory", &g.InputFifo},
      {InputsField::kCurrentIndex, 2, "current index", &g.InputCurrentIndex},
      {InputsField::kLayerPricingIndex, 3, "layer pricing current index", &g.InputLayerPricingIndex},
      {InputsField::kLifoCostComplement, 4, "LIFO cost complement", &g.InputLifoCostComplement},
      {InputsField::kCostFifo, 5, "cost FIFO", &g.InputFifoCostComplement},
  };
  struct Value {
    const char* text;           // "=": the value the line holds already
    double entered[5];          // figure per field (R: refused) when typed, pasted or in a batch row
    double file[5];             // figure per field read from the file (R: the file refused)
  };
  constexpr double kFifo = 1988400;
  const Value values[] = {
      //               FIFO     index   layer   LIFO cc cost FIFO (as the FIFO cost complement)
      {"=", {kFifo, 1.033, 1.0264, 0.61, 1262634}, {kFifo, 1.033, 1.0264, 0.61, 1262634 / kFifo}},
      {"", {0, 0, 0, 0, 0}, {R, R, R, R, R}},
      {"0", {0, R, R, 0, 0}, {0, 1, 1, 0, 0}},
      {"-0.3", {R, -0.3, -0.3, R, R}, {-0.3, -0.3, -0.3, R, -0.3 / kFifo}},
      {"0.000001", {1e-6, 1e-6, 1e-6, 1e-6, 1e-6}, {1e-6, 1e-6, 1e-6, 1e-6, 1e-6 / kFifo}},
      {"1", {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1 / kFifo}},
      {"1.25", {1.25, 1.25, 1.25, 1.25, 1.25}, {1.25, 1.25, 1.25, 1.25, 1.25 / kFifo}},
      {"2,000,000", {2e6, R, R, R, 2e6}, {2e6, R, R, R, 2e6 / kFifo}},
      {"abc", {R, R, R, R, R}, {R, R, R, R, R}},
      {"2%", {R, 1.02, 1.02, R, R}, {R, 1.02, 1.02, R, R}},
  };
  KeptBoxes boxes;
  const test_support::ScopedDialogsAndFolder restore(&boxes);
  OpenWithPool2Line(kPool2Line);
  WorkbookGrid sheet;
  Screen3Session session;
  ASSERT_EQ(BuildScreen3Sheet(sheet, session), Screen3LoadStatus::kLoaded);
  const Screen3Layout layout = session.layout;
  const Long row = layout.PoolRow(2);
  // Each field's input column on Screen 3.
  const Long columns[] = {4, kScreen3CurrentIndexCol, kScreen3LayerPricingIndexCol, layout.c0 + 1, layout.c0 + 4};

  for (size_t f = 0; f < std::size(fields); ++f) {
    const Field& field = fields[f];
    const Long column = columns[f];
    for (const Value& v : values) {
      const std::string text = std::string(v.text) == "=" ? kPool2Line[field.piece] : v.text;
      SCOPED_TRACE(std::string(field.name) + " \"" + text + "\"");
      const double entered = v.entered[f];
      const double file = v.file[f];

      // Screen 3 typed and pasted.
      const String typed = Screen3EntryProblem(layout, row, column, text);
      EXPECT_EQ(Screen3PasteProblem(layout, row, column, text), typed);
      EXPECT_EQ(typed.empty(), !std::isnan(entered)) << typed;
      if (!typed.empty()) {
        EXPECT_NE(typed.find("for pool 2 (" + Trim(g.PoolName(2)) + ")"), String::npos) << typed;
      } else if (!text.empty()) {
        const InputsFieldReading read = ReadInputsField(field.field, InputsRoad::kEntered, text);
        EXPECT_DOUBLE_EQ(read.value, entered);
        if (field.field == InputsField::kCurrentIndex) {
          EXPECT_DOUBLE_EQ(Screen3IndexOfEntry(text), IndexTheEngineTakes(entered));
        }
      }

      // A batch row (FIFO inventory and current index only); an empty cell gives nothing.
      if (field.field == InputsField::kFifo || field.field == InputsField::kCurrentIndex) {
        WorkbookGrid batch;
        batch.SetTextRC(4, 1, "c1");
        batch.SetNumberRC(4, 2, 2);
        const Long col = field.field == InputsField::kFifo ? 3 : 4;
        if (col != 3) batch.SetNumberRC(4, 3, kFifo);
        if (col != 4) batch.SetNumberRC(4, 4, 1.033);
        if (!text.empty()) batch.SetTextRC(4, col, text);
        const BatchInputRows rows = ReadBatchInputRows(batch);
        if (std::isnan(entered) || text.empty()) {
          ASSERT_EQ(rows.problems.size(), 1u);
          EXPECT_NE(rows.problems[0].find("pool 2"), String::npos) << rows.problems[0];
        } else {
          ASSERT_EQ(rows.rows.size(), 1u) << (rows.problems.empty() ? String() : rows.problems[0]);
          EXPECT_DOUBLE_EQ(field.field == InputsField::kFifo ? rows.rows[0].fifo : rows.rows[0].index, entered);
        }
      }

      // The inputs file, as Screen 3's load and the close read it.
      std::vector<std::string> line = kPool2Line;
      line[field.piece] = text;
      OpenWithPool2Line(line);
      boxes.prompts.clear();
      const FileResult read = ReadLifoInputsFile();
      EXPECT_EQ(read.ok, !std::isnan(file)) << read.message;
      if (read.ok) {
        EXPECT_NEAR((*field.input)(2), file, std::fabs(file) * 1e-12);
        continue;
      }
      EXPECT_NE(read.message.find(kInputsFile + String(" could not be read: line ") +
                                  std::to_string(kPool2FileLine) + " has "),
                String::npos)
          << read.message;
      if (!text.empty()) {
        EXPECT_NE(read.message.find(String(field.name) + " " + text + " for pool 2 (" +
                                    Trim(g.PoolName(2)) + "), which is "),
                  String::npos)
            << read.message;
      } else {
        EXPECT_NE(read.message.find("only 5 values for pool 2 (" + Trim(g.PoolName(2)) + ")"), String::npos)
            << read.message;
      }
      EXPECT_EQ(g.InputFifo.Get(2), 0);  // nothing read
    }
  }
}

// What a retail pool's LIFO cost complement stands for, and so what Screen 3 shows and the
// close books. A negative one in the inputs file is refused by both, with the same words
// naming the file, the line, the pool and the field (before, Screen 3 priced the layer at
// .5 and the close at -0.3); one of 0 prices the new layer at .5 for both, under method 5 (the
// same expense) and under custom layer prices (method 4), where the close took the complement
// stored before.
TEST_F(InputsFieldRoadsTest, Screen3ShowsWhatTheCloseBooksForEachCostComplement) {
  struct Case {
    const char* name;
    Integer method;
    std::string complement;
  };
  const Case cases[] = {
      {"method 5, -0.3", DualIndex, "-0.3"},
      {"method 5, 0", DualIndex, "0"},
      {"method 4, 0", DualCustom, "0"},
      {"method 4, 0.61", DualCustom, "0.61"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeptBoxes boxes;
    const test_support::ScopedDialogsAndFolder restore(&boxes);
    std::vector<std::string> line = {"2", "2,200,000.", "1.033", "1.0264", c.complement, "1,400,000"};
    OpenWithPool2Line(line, c.method);
    const FileResult read = ReadLifoInputsFile();
    if (c.complement[0] == '-') {
      EXPECT_FALSE(read.ok);
      const String refusal = "line 6 has the LIFO cost complement -0.3 for pool 2 (" + Trim(g.PoolName(2)) + ")";
      EXPECT_NE(read.message.find(refusal), String::npos) << read.message;
      boxes.prompts.clear();
      EXPECT_EQ(ClosedExpense(), std::nullopt);
      EXPECT_TRUE(boxes.Said(refusal));
      continue;
    }
    ASSERT_TRUE(read.ok) << read.message;
    const Shown shown = Screen3Shows();
    const Double projected = Report18Projects();
    const std::optional<Double> booked = ClosedExpense();
    ASSERT_TRUE(booked.has_value()) << (boxes.prompts.empty() ? String() : boxes.prompts.back());
    EXPECT_NEAR(shown.expense, *booked, 0.005);
    EXPECT_NEAR(projected, *booked, 0.0005);
    // The new layer at the complement Screen 3 shows: 0.5 for none given.
    const Double priced = c.complement == "0" ? 0.5 : 0.61;
    EXPECT_DOUBLE_EQ(shown.complement, priced);
    EXPECT_NEAR(g.LayerChangeAtCost(g.PeriodsClosed) / g.LayerChange(g.PeriodsClosed), priced, 1e-6);
  }
}

// LakesideStores switched to custom layer prices (method 4) with its inputs file as shipped:
// no custom tier figures price a layer, so each new layer is priced at the prior cumulative
// index times the layer pricing index the inputs file carries for the pool. Screen 3 shows
// for every pool what the close then books; before, Screen 3 priced the layers of method 4
// without the file's layer pricing index (at the prior cumulative index alone, or at the
// index the pool calculated before it left behind) and showed another expense.
TEST_F(InputsFieldRoadsTest, Screen3ShowsWhatTheCloseBooksForEveryPoolUnderCustomLayerPrices) {
  KeptBoxes boxes;
  const test_support::ScopedDialogsAndFolder restore(&boxes);
  OpenWithPool2Line(kPool2Line, DualCustom);
  const FileResult read = ReadLifoInputsFile();
  ASSERT_TRUE(read.ok) << read.message;
  struct PoolShown {
    Integer pool;
    Double expense;
    Double layerPricingIndex;  // as the inputs file gives it
  };
  std::vector<PoolShown> shown;
  {
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    for (Long k = 1; k <= session.layout.n(); ++k) {
      const Integer pool = session.layout.pools[static_cast<size_t>(k - 1)];
      shown.push_back({pool, grid.NumberRC(session.layout.PoolRow(k), session.layout.c), g.InputLayerPricingIndex(pool)});
    }
  }
  ASSERT_EQ(shown.size(), 4U);
  const Integer before = g.PeriodsClosed;
  ClosePeriod();
  ASSERT_EQ(g.PeriodsClosed, before + 1) << (boxes.prompts.empty() ? String() : boxes.prompts.back());
  for (const PoolShown& s : shown) {
    g.CurrentPool = s.pool;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_NEAR(s.expense, g.LifoExpense(g.PeriodsClosed), 0.005) << "pool " << s.pool;
    // The layer is priced at the file's layer pricing index over the prior cumulative index.
    const Integer n = g.PeriodsClosed;
    if (g.ChangeAtBase(n) > 0) {
      EXPECT_NEAR(g.InflatorIndex(n), g.CumulativeIndex(n - 1) * s.layerPricingIndex, 1e-5) << "pool " << s.pool;
    }
  }
}

// A pool added for the period under way: Reports 18 and 18a show for it the base period the
// close then stores (its LIFO inventory and expense, cost FIFO and LIFO cost complement),
// complements of 0 standing in at 0.5 as the close takes them. Before, both reports worked the
// row out themselves: Report 18 took the FIFO cost complement as typed, Report 18a both.
TEST_F(InputsFieldRoadsTest, ReportsShowANewPoolsBasePeriodAsTheCloseStoresIt) {
  struct Case {
    const char* name;
    bool retail;
    double lifoCc, fifoCc;
  };
  const Case cases[] = {
      {"retail, both given", true, 0.6, 0.7},
      {"retail, none given", true, 0, 0},
      {"cost", false, 0, 0},
  };
  constexpr Integer kNew = 5;
  const String name = "NEW POOL";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeptBoxes boxes;
    const test_support::ScopedDialogsAndFolder restore(&boxes);
    OpenWithPool2Line(kPool2Line);
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    g.RetailOrCost = c.retail ? RetailMethod : CostMethod;
    g.PoolCount = kNew;
    g.PoolName(kNew) = name;
    g.PoolBasePeriod(kNew) = static_cast<Integer>(g.PeriodsClosed + 1);
    ASSERT_TRUE(WriteCompanySetup().ok);
    for (BArray<Double>* a : {&g.InputFifo, &g.InputCurrentIndex, &g.InputLayerPricingIndex,
                              &g.InputLifoCostComplement, &g.InputFifoCostComplement})
      if (a->UBound() < kNew) a->ReDimPreserve(kNew);
    g.InputFifo(kNew) = 500000;
    g.InputCurrentIndex(kNew) = 1;
    g.InputLayerPricingIndex(kNew) = 1;
    g.InputLifoCostComplement(kNew) = c.lifoCc;
    g.InputFifoCostComplement(kNew) = c.fifoCc;
    ASSERT_TRUE(WriteLifoInputsFile().ok);

    struct Row {
      Double lifo = 0, expense = 0, costFifo = 0, lifoCc = 0;
    };
    Row r18;
    {
      WorkbookGrid book;
      const Report18BuildResult r = ProjectedSheet(book, [](WorkbookGrid& b) { return BuildReport18Workbook(b); });
      ASSERT_FALSE(r.rows.empty());
      Long row = 0;
      for (Long k = 8; k < r.rows[0].totalsRow; ++k)
        if (book.NumberRC(k, 1) == kNew) row = k;
      ASSERT_NE(row, 0);
      // A column by its heading's three lines (the first one any).
      const auto at = [&](const char* a, const char* b, const char* c3) {
        for (Long k = 1; k <= book.MaxCol(); ++k)
          if ((!a || Trim(book.TextRC(5, k)) == a) && Trim(book.TextRC(6, k)) == b && Trim(book.TextRC(7, k)) == c3)
            return book.NumberRC(row, k);
        ADD_FAILURE() << "no column " << b << " " << c3 << " on Report 18";
        return Double{0};
      };
      r18 = {at("", "LIFO", "INVENTORY"), at(nullptr, "LIFO", "EXPENSE")};
      if (c.retail) r18.costFifo = at("COST", "FIFO", "INVENTORY"), r18.lifoCc = at("LIFO", "COST", "COMP.");
    }
    Row r18a;
    {
      WorkbookGrid book;
      ProjectedSheet(book, [](WorkbookGrid& b) { return BuildReport18aWorkbook(b); });
      Long col = 0;
      for (Long k = 1; k <= book.MaxCol(); ++k)
        if (Trim(book.TextRC(6, k)) == name) col = k;
      ASSERT_NE(col, 0);
      // The line items of a retail sheet, and of a cost one.
      if (c.retail) {
        r18a = {book.NumberRC(19, col), book.NumberRC(23, col), book.NumberRC(20, col), book.NumberRC(16, col)};
      } else {
        r18a = {book.NumberRC(17, col), book.NumberRC(20, col), 0, 0};
      }
    }

    const Integer before = g.PeriodsClosed;
    ClosePeriod();
    ASSERT_EQ(g.PeriodsClosed, before + 1) << (boxes.prompts.empty() ? String() : boxes.prompts.back());
    g.CurrentPool = kNew;
    ASSERT_TRUE(GetLapse().ok);
    const Integer n = g.PeriodsClosed;
    const Row booked{g.LifoInventory(n), g.LifoExpense(n), g.CostFifoInventory(n), g.LifoCostComplement(n)};
    for (const Row* shown : {&r18, &r18a}) {
      SCOPED_TRACE(shown == &r18 ? "Report 18" : "Report 18a");
      EXPECT_NEAR(shown->lifo, booked.lifo, 0.5);
      EXPECT_NEAR(shown->expense, booked.expense, 0.5);
      if (!c.retail) continue;  // no cost FIFO or complement on a cost company's reports
      EXPECT_NEAR(shown->costFifo, booked.costFifo, 0.5);
      EXPECT_NEAR(shown->lifoCc, booked.lifoCc, 1e-6);
    }
  }
}

// A new pool's base period, as Screen 3 shows it and the close stores it: the whole retail
// FIFO one layer at its LIFO cost complement, none given or a negative one at 0.5, and its
// cost FIFO at the FIFO cost complement (0.5 for none given); the cost method at the FIFO.
TEST(NewPoolBasePeriodTest, BothComplementsStandInForNoneGiven) {
  struct Case {
    double fifo, lifoCc, fifoCc;
    bool retail;
    double lifo, expense, costFifo, cc;
  };
  const Case cases[] = {
      {500000, 0.6, 0.7, true, 300000, 50000, 350000, 0.6},
      {500000, 0, 0.6, true, 250000, 50000, 300000, 0.5},
      {500000, -0.3, 0.6, true, 250000, 50000, 300000, 0.5},
      {500000, 0.6, 0, true, 300000, -50000, 250000, 0.6},
      {0, 0, 0, true, 0, 0, 0, 0},
      {500000, -0.3, 0.6, false, 500000, 0, 500000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lifoCc) + " " + std::to_string(c.fifoCc));
    const NewPoolBaseValues v = NewPoolBasePeriod(c.fifo, c.lifoCc, c.fifoCc, c.retail);
    EXPECT_DOUBLE_EQ(v.lifoInventory, c.lifo);
    EXPECT_DOUBLE_EQ(v.lifoExpense, c.expense);
    EXPECT_DOUBLE_EQ(v.costFifoInventory, c.costFifo);
    EXPECT_DOUBLE_EQ(v.lifoCostComplement, c.cc);
  }
}

}  // namespace
}  // namespace tw
