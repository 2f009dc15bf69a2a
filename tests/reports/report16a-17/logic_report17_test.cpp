// The Report 17 workbook build over company folders written by the test fixture.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/picture_round.h"
#include "reports/report16a-17/logic/build_common.h"
#include "reports/report16a-17/logic/report17_build.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"
#include "tests/support/sheet_texts.h"

namespace tw {
namespace {

using histco::CompanyShape;
using histco::GrowingPool;
using histco::PoolHistory;

PoolHistory FlatIndexPool(const String& name, int base, std::vector<double> fifo) {
  PoolHistory p;
  p.name = name;
  p.base = base;
  p.fifo = std::move(fifo);
  p.index.assign(p.fifo.size(), 1.0);
  return p;
}

class Report17Test : public ::testing::Test {
 protected:
  void TearDown() override {
    SetReport17StepHook(nullptr);
    ResetSharedState();
  }
  void Write(const CompanyShape& shape) { histco::WriteCompany(dir.path() + "/", shape); }
  CompanyShape Company(int periods, int pools, bool retail = false, bool unicap = false) {
    CompanyShape shape;
    shape.periodsClosed = periods;
    shape.retail = retail;
    shape.unicapMode = unicap ? UnicapMultipleRates : UnicapNone;
    for (int p = 1; p <= pools; ++p) shape.pools.push_back(GrowingPool("POOL " + std::to_string(p), 1, periods, 1000.0 * p));
    return shape;
  }
  void Rates(Integer pools, Integer periods, double rate) {
    for (Integer p = 1; p <= pools; ++p)
      for (Integer k = 1; k <= periods; ++k) g.PoolUnicapRate(p, k) = rate * p;
  }
  Report17BuildResult Build() {
    Report17BuildHooks hooks;
    hooks.status = [this](bool visible, const String& text) { status.emplace_back(visible, text); };
    return BuildReport17Workbook(book, hooks);
  }
  testing::TempDir dir;
  WorkbookGrid book;
  std::vector<std::pair<bool, String>> status;
};

TEST_F(Report17Test, SheetsRowsAndTitlesPerVariant) {
  struct Case {
    bool retail, unicap;
    Long maxRow;  // 2PC+17, 3PC+23, 4PC+22, 5PC+28 for PC = 3
    const char* title;
    bool landscape;
  };
  const Case cases[] = {
      {false, false, 23, "LIFO INVENTORY HISTORY SCHEDULE       REPORT 17", true},
      {true, false, 32, "LIFO INVENTORY HISTORY SCHEDULE       REPORT 17", true},
      {false, true, 34, "LIFO HISTORY WITH UNICAP COSTS    REPORT 17 ", true},
      {true, true, 43, "LIFO HISTORY WITH UNICAP COSTS    REPORT 17 ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxRow);
    Write(Company(3, 2, c.retail, c.unicap));
    g.WithUnicap = c.unicap ? "T" : "";
    Rates(2, 3, 0.05);
    status.clear();
    WorkbookGrid fresh;
    const Report17BuildResult r = BuildReport17Workbook(fresh, {});
    ASSERT_TRUE(r.completed) << r.failure;
    ASSERT_EQ(fresh.NumSheets(), 3);
    EXPECT_EQ(fresh.SheetName(1), "1");
    EXPECT_EQ(fresh.SheetName(2), "2");
    EXPECT_EQ(fresh.SheetName(3), "Combined");
    EXPECT_EQ(fresh.SheetTabsMode(), 2);
    for (Long s = 1; s <= 3; ++s) {
      fresh.SetSheet(s);
      // The table ends with its expense row; the rounded-figures note may follow an empty row.
      EXPECT_EQ(fresh.TextRC(c.maxRow, 1), "LIFO EXPENSE");
      EXPECT_TRUE(fresh.MaxRow() == c.maxRow ||
                  (fresh.MaxRow() == c.maxRow + 2 && fresh.TextRC(c.maxRow + 2, 1) == kRoundedFiguresNote))
          << fresh.MaxRow();
      EXPECT_EQ(fresh.MaxCol(), 8);
      EXPECT_EQ(fresh.TextRC(2, 1), c.title);
      EXPECT_FALSE(fresh.TextRC(1, 5).empty());  // the date: fewer than 6 periods
      EXPECT_EQ(fresh.PrintSettings(s).landscape, c.landscape);
    }
    fresh.SetSheet(3);
    EXPECT_EQ(fresh.TextRC(3, 1), "All Pools Combined");
    fresh.SetSheet(1);
    EXPECT_EQ(fresh.TextRC(3, 1), "Pool: 1 POOL 1");
    EXPECT_EQ(fresh.TextRC(4, 2), g.PeriodName(1));
  }
}

TEST_F(Report17Test, PoolChoiceStatusAndPeriodSelection) {
  // One pool: no Combined sheet, "Print all Pools" hidden.
  Write(Company(3, 1));
  Report17BuildResult r = Build();
  ASSERT_TRUE(r.completed);
  EXPECT_EQ(book.NumSheets(), 1);
  EXPECT_TRUE(r.hidePrintAll);
  EXPECT_FALSE(r.combined);

  // Three pools, the second based after the chosen period: no sheet for it.
  CompanyShape shape = Company(8, 3);
  shape.pools[1] = GrowingPool("LATE", 7, 2, 500);
  Write(shape);
  g.SelectedPeriod = 5;
  WorkbookGrid second;
  status.clear();
  r = BuildReport17Workbook(second, {[this](bool v, const String& t) { status.emplace_back(v, t); }});
  ASSERT_TRUE(r.completed);
  EXPECT_EQ(r.pools, (std::vector<Integer>{1, 3}));
  ASSERT_EQ(second.NumSheets(), 3);
  EXPECT_EQ(second.SheetName(2), "3");
  second.SetSheet(1);
  EXPECT_EQ(second.TextRC(4, 6), g.PeriodName(5));
  EXPECT_TRUE(second.TextRC(4, 7).empty());
  EXPECT_EQ(g.PeriodsClosed, 8);
  EXPECT_EQ(g.SelectedPeriod, 5);
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.front(), std::make_pair(true, String("Loading Pool  1 of 3...Please Be Patient.")));
  EXPECT_EQ(status.back().first, false);

  // A selected period out of range shows every closed period.
  for (Integer selected : {Integer{0}, Integer{-2}, Integer{9}}) {
    g.SelectedPeriod = selected;
    WorkbookGrid all;
    ASSERT_TRUE(BuildReport17Workbook(all, {}).completed);
    all.SetSheet(1);
    EXPECT_EQ(all.TextRC(4, 9), g.PeriodName(8)) << selected;
    EXPECT_EQ(g.SelectedPeriod, 8);
    EXPECT_EQ(g.PeriodsClosed, 8);
  }
}

TEST_F(Report17Test, LayerBlocksRemainPeriodByPeriod) {
  CompanyShape shape = Company(4, 0);
  shape.pools.push_back(FlatIndexPool("LAYERS", 1, {100, 150, 120, 140}));
  Write(shape);
  const Report17BuildResult r = Build();
  ASSERT_TRUE(r.completed);
  const Report17Layout& l = r.layout;
  const auto* base = l.Find(Report17Block::kBase);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->labelRow, 12);
  EXPECT_EQ(book.TextRC(12, 1), "LAYERS AT BASE:");
  const double want[4][4] = {{100, 100, 100, 100}, {0, 50, 20, 20}, {0, 0, 0, 0}, {0, 0, 0, 20}};
  for (Integer i = 1; i <= 4; ++i) {
    EXPECT_EQ(book.TextRC(12 + i, 1), g.PeriodName(i));
    for (Integer j = 1; j <= 4; ++j) {
      if (j < i) {
        EXPECT_TRUE(book.TextRC(12 + i, j + 1).empty());
      } else {
        EXPECT_DOUBLE_EQ(book.NumberRC(12 + i, j + 1), want[i - 1][j - 1]) << i << "," << j;
      }
    }
  }
  EXPECT_EQ(book.TextRC(17, 1), "    Totals");
  const double totals[4] = {100, 150, 120, 140};
  for (Integer j = 1; j <= 4; ++j) EXPECT_DOUBLE_EQ(book.NumberRC(17, j + 1), totals[j - 1]);
  // The cost block follows at once; the reserve and expense rows close the sheet.
  EXPECT_EQ(book.TextRC(18, 1), "LIFO LAYERS AT COST:");
  EXPECT_DOUBLE_EQ(book.NumberRC(19 + 1, 4), 20);  // layer 2 in period 3 at cost (index 1)
  EXPECT_EQ(book.TextRC(l.reserveRow, 1), "LIFO RESERVE");
  EXPECT_EQ(l.reserveRow, 24);
  EXPECT_EQ(l.expenseRow, 25);  // 2PC + 17
}

// An index or ratio below 1 shows its leading zero (0.990000 beside 1.000000), as the
// reports of the year show it: no cell of the sheet starts with its decimal point.
TEST_F(Report17Test, AnIndexBelowOneShowsItsLeadingZero) {
  CompanyShape shape = Company(3, 0);
  shape.pools.push_back(PoolHistory{"FALLING", 1, {1000, 1100, 1200}, {1.0, 0.99, 0.98}});
  Write(shape);
  ASSERT_TRUE(Build().completed);
  book.SetSheet(1);
  EXPECT_EQ(test_support::CellsWithoutLeadingZero(book), std::vector<std::string>{});
  EXPECT_TRUE(test_support::SheetShows(book, "0.990000"));
}

// A block's total in each period is the exact sum of its layers' unrounded values (the
// with-UNICAP block's too), rounded once where it is shown; where the rounded layers do not
// add to it, a note stands under the sheet. Three layers of 100.4 at a UNICAP rate of .00037
// are 100.437148 each with UNICAP (shown 100): 301.311444 together (shown 301).
TEST_F(Report17Test, BlockTotalsAddTheUnroundedLayersWithTheNoteWhereTheyDoNotAddUp) {
  struct Case {
    const char* what;
    std::vector<double> fifo;
    double withUnicapTotal;  // period 3
    bool note;
  };
  const Case cases[] = {{"layers of 100.4", {100.4, 200.8, 301.2}, 301.2 * 1.00037, true},
                        {"whole layers", {100, 200, 300}, 300 * 1.00037, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkbookGrid sheets;
    testing::TempDir folder;
    CompanyShape shape = Company(3, 0, false, true);
    shape.pools.push_back(FlatIndexPool("LAYERS", 1, c.fifo));
    histco::WriteCompany(folder.path() + "/", shape);
    g.WithUnicap = "T";
    Rates(1, 3, 0.00037);
    const Report17BuildResult r = BuildReport17Workbook(sheets, {});
    ASSERT_TRUE(r.completed) << r.failure;
    const auto* block = r.layout.Find(Report17Block::kWithUnicap);
    ASSERT_NE(block, nullptr);
    EXPECT_NEAR(sheets.NumberRC(r.layout.TotalsRow(*block), 4), c.withUnicapTotal, 1e-6);
    const Long last = sheets.MaxRow();
    EXPECT_EQ(sheets.TextRC(last, 1) == kRoundedFiguresNote, c.note) << sheets.TextRC(last, 1);
    if (c.note) {
      EXPECT_EQ(last, r.layout.expenseRow + 2);
      EXPECT_EQ(sheets.CellStyle(last, 1).h_align, kHAlignLeft);
    }
  }
}

// The combined sheet adds the pools' unrounded figures and rounds once; where the pools'
// figures as their sheets show them do not add to a combined figure, the combined sheet (and
// no pool's sheet) carries the note. Two pools of 100.25 and 200.25 show 100 and 200 but add
// to 300.5, shown 301; of 100.2 and 200.2 they add to 300.4, shown 300 like their rows.
TEST_F(Report17Test, CombinedFiguresAddTheUnroundedPoolsWithTheNoteWhereTheyDoNotAddUp) {
  struct Case {
    const char* what;
    double first, second;
    bool note;
  };
  const Case cases[] = {{"halves across pools", 100.25, 200.25, true},
                        {"fractions over a half", 100.4, 200.4, true},
                        {"fractions that foot", 100.2, 200.2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSharedState();
    WorkbookGrid sheets;
    testing::TempDir folder;
    CompanyShape shape = Company(2, 0);
    shape.pools.push_back(FlatIndexPool("FIRST", 1, {c.first, c.first}));
    shape.pools.push_back(FlatIndexPool("SECOND", 1, {c.second, c.second}));
    histco::WriteCompany(folder.path() + "/", shape);
    const Report17BuildResult r = BuildReport17Workbook(sheets, {});
    ASSERT_TRUE(r.completed) << r.failure;
    ASSERT_EQ(sheets.NumSheets(), 3);
    const auto* base = r.layout.Find(Report17Block::kBase);
    ASSERT_NE(base, nullptr);
    for (Long s = 1; s <= 2; ++s) {
      sheets.SetSheet(s);
      EXPECT_NE(sheets.TextRC(sheets.MaxRow(), 1), kRoundedFiguresNote) << "pool sheet " << s;
    }
    sheets.SetSheet(3);
    EXPECT_NEAR(sheets.NumberRC(5, 2), c.first + c.second, 1e-9);  // current-year cost
    EXPECT_NEAR(sheets.NumberRC(base->labelRow + 1, 2), c.first + c.second, 1e-9);
    EXPECT_NEAR(sheets.NumberRC(r.layout.TotalsRow(*base), 3), c.first + c.second, 1e-9);
    const Long last = sheets.MaxRow();
    EXPECT_EQ(sheets.TextRC(last, 1) == kRoundedFiguresNote, c.note) << sheets.TextRC(last, 1);
    if (c.note) {
      EXPECT_EQ(last, r.layout.expenseRow + 2);
    }
  }
}

// A retail pool whose second layer is partly eroded in period 3 at a custom unit cost:
// layer 2 is 50 at base, 60 at retail (P 1.2) and 45 at LIFO cost (C 0.75); period 3
// keeps 20 of it at base, and the stored LIFO inventory of 75 leaves it 15 at cost.
// Layer pricing method 4 prices the remainder from its cost (K x LayerChange /
// LayerChangeAtCost = 15 x 60 / 45 = 20 at retail, 15 at cost); every other method
// from its base (P x B = 24 at retail, P x B x C = 18 at cost). Whole layers agree.
TEST_F(Report17Test, Method4PricesRetailLayersFromTheirRemainingCost) {
  struct Case {
    Integer method;
    double retail23, cost23;
  };
  const Case cases[] = {{DualCustom, 20, 15}, {DualIndex, 24, 18}, {SingleIndex, 24, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    CompanyShape shape = Company(3, 0, true);
    shape.method = c.method;
    shape.pools.push_back(FlatIndexPool("CUSTOM", 1, {100, 150, 120}));
    Write(shape);
    struct Stored {
      LayerField field;
      double p1, p2, p3;
    };
    const Stored stored[] = {
        {LayerField::InventoryAtBase, 100, 150, 120}, {LayerField::ChangeAtBase, 100, 50, -30},
        {LayerField::LayerChange, 100, 60, -36},      {LayerField::LayerChangeAtCost, 60, 45, -30},
        {LayerField::LifoInventory, 60, 105, 75},
    };
    for (const Stored& s : stored) {
      const double v[3] = {s.p1, s.p2, s.p3};
      for (int k = 1; k <= 3; ++k) histco::PatchHistory(dir.path() + "/", 1, 1, k, s.field, v[k - 1]);
    }
    const Report17BuildResult r = Build();
    ASSERT_TRUE(r.completed) << r.failure;
    const auto* retail = r.layout.Find(Report17Block::kRetail);
    const auto* cost = r.layout.Find(Report17Block::kCost);
    ASSERT_NE(retail, nullptr);
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(book.TextRC(retail->labelRow, 1), "LAYERS AT RETAIL:");
    // Layer 1 stays whole: its retail and cost values are the same for every method.
    for (Long col = 2; col <= 4; ++col) {
      EXPECT_DOUBLE_EQ(book.NumberRC(retail->labelRow + 1, col), 100);
      EXPECT_DOUBLE_EQ(book.NumberRC(cost->labelRow + 1, col), 60);
    }
    EXPECT_DOUBLE_EQ(book.NumberRC(retail->labelRow + 2, 3), 60);  // layer 2 whole in period 2
    EXPECT_DOUBLE_EQ(book.NumberRC(cost->labelRow + 2, 3), 45);
    EXPECT_DOUBLE_EQ(book.NumberRC(retail->labelRow + 2, 4), c.retail23);
    EXPECT_DOUBLE_EQ(book.NumberRC(cost->labelRow + 2, 4), c.cost23);
    EXPECT_DOUBLE_EQ(book.NumberRC(r.layout.TotalsRow(*retail), 4), 100 + c.retail23);
    EXPECT_DOUBLE_EQ(book.NumberRC(r.layout.TotalsRow(*cost), 4), 60 + c.cost23);
    TearDown();
  }
}

TEST_F(Report17Test, ItemRowsGuardTheirDivisions) {
  CompanyShape shape = Company(3, 0);
  shape.pools.push_back(FlatIndexPool("EMPTY MIDDLE", 1, {100, 0, 50}));
  Write(shape);
  g.WithUnicap = "T";
  g.UnicapMode = UnicapMultipleRates;  // rate table missing: every rate 0
  ASSERT_TRUE(Build().completed);
  EXPECT_TRUE(book.TextRC(7, 3).empty());  // no inventory at base: no cumulative index
  EXPECT_DOUBLE_EQ(book.NumberRC(6, 3), static_cast<double>(g.CurrentYearIndex(2)));
  EXPECT_EQ(book.TextRC(12, 3), "n/a; decrement");  // a decrement without a rate
  EXPECT_EQ(book.TextRC(12, 1), "UNICAP costs ratio");
  EXPECT_EQ(book.TextRC(13, 1), "LAYERS AT BASE:");
  EXPECT_EQ(book.TextRC(book.MaxRow() - 1, 1), "LIFO RESERVE BEFORE UNICAP");
}

TEST_F(Report17Test, SheetFinishingHidesPeriodsBeforeTheBase) {
  CompanyShape shape = Company(5, 1);
  shape.pools[0] = GrowingPool("LATE START", 3, 3, 2000);
  Write(shape);
  g.PrintDataPath = 1;
  g.LegalSizePaper = 1;
  const Report17BuildResult r = Build();
  ASSERT_TRUE(r.completed);
  EXPECT_TRUE(book.ColHiddenAt(2));
  EXPECT_TRUE(book.ColHiddenAt(3));
  EXPECT_FALSE(book.ColHiddenAt(4));
  for (const auto& b : r.layout.blocks) {
    EXPECT_TRUE(book.RowHiddenAt(b.labelRow + 1));
    EXPECT_TRUE(book.RowHiddenAt(b.labelRow + 2));
    EXPECT_FALSE(book.RowHiddenAt(b.labelRow + 3));
    EXPECT_FALSE(book.RowHiddenAt(b.labelRow));
  }
  EXPECT_EQ(book.TextRC(2, 8), "Data path:" + g.DiskDriveDefault);  // the sixth visible column
  EXPECT_EQ(book.PrintSettings(1).paper_size, 5);
  // Five periods: the block lines stop at the data; columns 7 and 8 carry none from row 5
  // to the expense row.
  const Long last = r.layout.expenseRow;
  EXPECT_NE(book.CellStyle(last, 6).border_bottom.style, 0);
  EXPECT_EQ(book.CellStyle(last, 7).border_bottom.style, 0);
  EXPECT_EQ(book.CellStyle(last - 5, 8).border_left.style, 0);
}

TEST_F(Report17Test, DataPathWithFewVisibleColumnsGoesInTheLastOne) {
  CompanyShape shape = Company(8, 1);
  shape.pools[0] = GrowingPool("LATE", 6, 3, 2000);
  Write(shape);
  g.PrintDataPath = 1;
  ASSERT_TRUE(Build().completed);
  // Columns 2 to 6 hidden: visible 1, 7, 8, 9.
  EXPECT_EQ(book.TextRC(2, 9), "Data path:" + g.DiskDriveDefault);
}

// The header texts stand in columns in view, clear of the name, title and pool name they
// follow on their rows, on every sheet: a pool based in the last period (one period in
// view), one based in the third and one in the first. With the pool sheet of one period the
// date's column (5) is out of view and the sixth column in view never comes.
TEST_F(Report17Test, HeaderTextsStandInViewClearOfTheTextsTheyFollow) {
  const ScopedFixedClock clock{DateSerial(2025, 12, 15) + 0.5};
  CompanyShape shape = Company(5, 1);
  shape.name = "LAKESIDE STORES AND GARDEN SUPPLY CENTERS INC.";
  shape.roundToThousands = -3;
  shape.pools.push_back(GrowingPool("MIDDLE", 3, 3, 2000));
  shape.pools.push_back(GrowingPool("ONE PERIOD", 5, 1, 2000));
  Write(shape);
  g.PrintDataPath = 1;
  const Report17BuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(book.NumSheets(), 4);
  const String date = ReportHeaderDate();
  const String path = "Data path:" + g.DiskDriveDefault;
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    book.SetSheet(s);
    SCOPED_TRACE(book.SheetName(s));
    struct Header {
      Long row;
      String text;
    };
    for (const Header& h : {Header{1, date}, Header{2, path}, Header{3, kRoundedThousandsNote}}) {
      Long at = 0;
      for (Long c = 2; c <= book.MaxCol(); ++c) {
        if (book.TextRC(h.row, c) == h.text) at = c;
      }
      ASSERT_GT(at, 0) << h.text;
      EXPECT_FALSE(book.ColHiddenAt(at)) << h.text;
      // The text at column 1 runs on over the columns in view before it without reaching it.
      Long room = 0;
      for (Long c = 1; c < at; ++c) room += book.ColHiddenAt(c) ? 0 : book.ColWidth(c);
      const GridStyle& st = book.CellStyle(h.row, 1);
      EXPECT_GE(room, GenerousTextWidth(book.TextRC(h.row, 1), st.font_size, st.bold)) << h.text;
    }
  }
}

// Every cell of the combined sheet is the sum over the pool sheets.
TEST_F(Report17Test, CombinedSheetHoldsTheSums) {
  CompanyShape shape = Company(6, 3, true, true);
  shape.pools[1] = GrowingPool("SECOND", 2, 5, 1700, 0.1, 0.05);
  Write(shape);
  g.WithUnicap = "T";
  Rates(3, 6, 0.02);
  const Report17BuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(book.NumSheets(), 4);
  const Report17Layout& l = r.layout;
  auto cell = [&](Long s, Long row, Long col) {
    book.SetSheet(s);
    return book.NumberRC(row, col);
  };
  const Integer pc = 6;
  for (const auto& b : l.blocks) {
    for (Long row = b.labelRow + 1; row <= l.TotalsRow(b); ++row) {
      for (Long c = 2; c <= pc + 1; ++c) {
        const double sum = cell(1, row, c) + cell(2, row, c) + cell(3, row, c);
        // Pool cells are rounded to 3 decimals, the combined cell is the rounded exact sum.
        EXPECT_NEAR(cell(4, row, c), sum, 0.0021) << b.label << " row " << row << " col " << c;
      }
    }
  }
  for (Long row : {Long{5}, Long{8}, Long{9}, l.rowChangeAtCost, l.rowCostFifo, l.reserveRow, l.expenseRow}) {
    for (Long c = 2; c <= pc + 1; ++c) {
      EXPECT_NEAR(cell(4, row, c), cell(1, row, c) + cell(2, row, c) + cell(3, row, c), 0.002) << row << "," << c;
    }
  }
  book.SetSheet(4);
  for (Long c = 2; c <= pc + 1; ++c) {
    EXPECT_TRUE(book.TextRC(7, c).empty());
    EXPECT_TRUE(book.TextRC(10, c).empty());
  }
  EXPECT_TRUE(book.TextRC(6, 2).empty());
  EXPECT_GT(book.NumberRC(6, 3), 1.0);
  EXPECT_EQ(book.NumberRC(6, 3), PictureRound(book.NumberRC(6, 3), 6));
  const double fifoCc = book.NumberRC(l.rowFifoCc, 4);
  EXPECT_NEAR(fifoCc, book.NumberRC(l.rowCostFifo, 4) / book.NumberRC(5, 4), 1e-3);
  EXPECT_GT(book.NumberRC(l.rowUnicapRatio, 4), 0.0);
  EXPECT_EQ(book.TextRC(l.reserveRow, 1), "LIFO RESERVE BEFORE UNICAP");
}

// A period in which no pool holds any inventory: the combined retail "FIFO cost comp."
// has no cost to divide by, so its cell stays empty and the build goes on.
TEST_F(Report17Test, CombinedFifoCostComplementOfAPeriodWithoutCostStaysEmpty) {
  CompanyShape shape = Company(3, 2, true);
  for (auto& pool : shape.pools) {
    pool.fifo = {1000, 0, 1200};
    pool.index = {1.0, 1.05, 1.1};
  }
  Write(shape);
  const Report17BuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(book.NumSheets(), 3);
  book.SetSheet(3);
  ASSERT_EQ(book.TextRC(r.layout.rowFifoCc, 1), "FIFO cost comp.");
  EXPECT_GT(book.NumberRC(r.layout.rowFifoCc, 2), 0.0);  // period 1 has its cost
  EXPECT_TRUE(book.TextRC(r.layout.rowFifoCc, 3).empty());
  EXPECT_GT(book.NumberRC(r.layout.rowFifoCc, 4), 0.0);
}

TEST_F(Report17Test, CombinedSheetOfAFullPoolTable) {
  CompanyShape shape;
  shape.periodsClosed = 2;
  for (int p = 1; p <= kMaxPools; ++p) shape.pools.push_back(GrowingPool("P" + std::to_string(p), 1, 2, 100.0 + p));
  Write(shape);
  const Report17BuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(book.NumSheets(), kMaxPools + 1);
  EXPECT_EQ(book.SheetName(kMaxPools + 1), "Combined");
}

TEST_F(Report17Test, NoPoolToShowIsTold) {
  CompanyShape shape = Company(3, 1);
  shape.pools[0].name = "~FIFO STOCK";
  Write(shape);
  g.ExcludeFifoPools = 1;
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("Report 17 has no pool to show"), vbOK);
  const Report17BuildResult r = Build();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.sheets, 0);
  EXPECT_EQ(g.PeriodsClosed, 3);
}

TEST_F(Report17Test, AFailureIsToldAndKeepsWhatWasBuilt) {
  Write(Company(4, 2));
  g.SelectedPeriod = 3;
  SetReport17StepHook([](Integer pool, const String& step) {
    if (pool == 3 && step == "combining the pools") throw BasicError(9, "Subscript out of range");
  });
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Exactly("Error Subscript out of range"), vbOK);
    const Report17BuildResult r = Build();
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.failure, "Error Subscript out of range");
  }
  EXPECT_EQ(g.PeriodsClosed, 4);
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(3, 1), "Pool: 2 POOL 2");
  EXPECT_TRUE(status.back().first);  // the status line stays
  // While reports print automatically the message goes to the problem log only.
  g.AutoPrintMode = 1;
  ScriptedDialogs none;
  WorkbookGrid again;
  EXPECT_FALSE(BuildReport17Workbook(again, {}).completed);
  EXPECT_EQ(g.PeriodsClosed, 4);
}

}  // namespace
}  // namespace tw
