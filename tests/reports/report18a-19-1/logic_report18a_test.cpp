// The Report 18a workbook over company folders written by the test fixture.
#include <gtest/gtest.h>

#include "core/engine/current_period.h"
#include "core/engine/period_close.h"
#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18/logic/report18_columns.h"
#include "reports/report18a-19-1/logic/report18a_build.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/reports/report18a-19-1/report18a_companies.h"
#include "tests/support/history_company.h"
#include "tests/support/test_company.h"

namespace tw {
namespace {

using histco::CompanyShape;
using histco::PoolHistory;

TEST(Report18aAllocateDecrement, LatestLayersFirst) {
  struct Case {
    const char* name;
    double decrease;
    Integer period, base;
    std::vector<double> remaining;  // by period
    std::vector<std::pair<Integer, double>> taken;
  };
  const std::vector<Case> cases = {
      {"layers 7 and 5, 6 empty", 130, 8, 1, {0, 50, 0, 0, 0, 100, 0, 80}, {{7, 80}, {5, 50}}},
      {"ends exactly at a layer", 80, 8, 1, {0, 50, 0, 0, 0, 100, 0, 80}, {{7, 80}}},
      {"more than every layer", 999, 8, 1, {0, 50, 0, 0, 0, 100, -3, 80}, {{7, 80}, {5, 100}, {1, 50}}},
      {"decrease in the base period", 10, 3, 3, {0, 0, 0, 40}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ErodedLayer> got = AllocateDecrement(c.decrease, c.period, c.base, c.remaining);
    ASSERT_EQ(got.size(), c.taken.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].period, c.taken[i].first);
      EXPECT_DOUBLE_EQ(got[i].takenAtBase, c.taken[i].second);
    }
  }
}

class Report18aBuildTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClock([] { return DateSerial(2025, 3, 14) + 0.5; }); }
  void TearDown() override {
    SetReport18aStepHook(nullptr);
    SetClock(nullptr);
    ResetSharedState();
  }
  String Folder() const { return dir.path() + "/"; }
  CompanyShape Example(bool secondPool) {
    CompanyShape shape;
    shape.name = "EXAMPLE CO";
    shape.periodsClosed = 3;
    shape.firstYear = 2001;
    shape.pools = {PoolHistory{"SHRINKING", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}}};
    if (secondPool) shape.pools.push_back(PoolHistory{"GROWING", 1, {500, 600, 700}, {1.0, 1.1, 1.1}});
    return shape;
  }
  Report18aBuildResult Build() {
    Report18aBuildHooks hooks;
    hooks.status = [this](bool visible, const String& text) { status.emplace_back(visible, text); };
    hooks.message = [this](const String& text) { messages.push_back(text); };
    return BuildReport18aWorkbook(book, hooks);
  }
  testing::TempDir dir;
  WorkbookGrid book;
  std::vector<std::pair<bool, String>> status;
  std::vector<String> messages;
};

TEST_F(Report18aBuildTest, WorkedExampleDecrementDetailAndProof) {
  histco::WriteCompany(Folder(), Example(false));
  const Report18aBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(book.NumSheets(), 3);
  EXPECT_EQ(book.SheetName(1), "12-31-2003");
  EXPECT_EQ(book.SheetName(3), "12-31-2001");
  EXPECT_EQ(book.Sheet(), 1);
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(2, 1), "CALCULATION OF LIFO RESERVE       REPORT 18a ");
  EXPECT_EQ(book.TextRC(3, 1), "12/31/2003");
  EXPECT_EQ(book.TextRC(6, 2), "Row");
  EXPECT_EQ(book.TextRC(6, 3), "Formula/Source");
  const Long c = 4;  // the pool's column after "Row" and "Formula/Source"
  EXPECT_EQ(book.TextRC(5, c), "1");
  EXPECT_NEAR(book.NumberRC(11, c), 981.818, 0.001);
  EXPECT_NEAR(book.NumberRC(13, c), -118.182, 0.001);
  EXPECT_EQ(book.TextRC(14, c), "n/a");
  EXPECT_NEAR(book.NumberRC(17, c), 981.818, 0.001);
  EXPECT_NEAR(book.NumberRC(18, c), 98.182, 0.001);
  EXPECT_NEAR(book.NumberRC(20, c), -1.818, 0.001);
  EXPECT_EQ(book.TextRC(22, 1), "Detail of decrements calculation:");
  EXPECT_EQ(book.TextRC(23, 1), "Decrease at base by year:");
  EXPECT_EQ(book.TextRC(24, c), "-100 02");
  EXPECT_EQ(book.TextRC(25, c), "-18 01");
  EXPECT_EQ(book.TextRC(27, 1), "Cumulative inflator indexes for decrements:");
  EXPECT_EQ(book.TextRC(28, c), "1.100000 02");
  EXPECT_EQ(book.TextRC(29, c), "1.000000 01");
  EXPECT_EQ(book.TextRC(30, c), "1.084615     ");
  EXPECT_EQ(book.TextRC(30, 1), "    Average index for decrement");
  EXPECT_EQ(book.TextRC(31, 1), "Decrease at LIFO cost by year:");
  EXPECT_EQ(book.TextRC(32, c), "-110 02");
  EXPECT_EQ(book.TextRC(34, c), "-128     ");
  EXPECT_EQ(book.TextRC(35, 1), "Proof of current year LIFO expense(income):");
  EXPECT_NEAR(book.NumberRC(38, c), 0, 1e-9);
  EXPECT_NEAR(book.NumberRC(39, c), 0.015385, 1e-9);
  EXPECT_NEAR(book.NumberRC(40, c), -1.818, 0.001);
  EXPECT_EQ(book.TextRC(40, c), "-2");
  // One pool in the company: no "(pools w/decr only)"; the inflator line is gone.
  EXPECT_EQ(book.TextRC(39, 3), "Row 10 - Row 30");
  EXPECT_EQ(book.TextRC(41, 1), "Total current year LIFO expense(income)");
  EXPECT_EQ(book.TextRC(41, 3), "Row 38 plus Row 40(ties to Row 20)");
  EXPECT_EQ(book.MaxRow(), 41);
  EXPECT_EQ(r.sheetRows[0], 41);
  // The earlier sheet has no decrement: the proof reads "n/a", the increment formula is cited.
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(15, 3), "Row 13 x Row 14");
  EXPECT_EQ(book.TextRC(21, 1), "Proof of current year LIFO expense(income):");
  EXPECT_EQ(book.TextRC(25, 4), "n/a");
  EXPECT_EQ(book.TextRC(25, 3), "n/a-no decrement was created");
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.front().second, "Loading Year 12/31/2003 to 12/31/2003  ...Please Be Patient.");
  EXPECT_FALSE(status.back().first);
}

TEST_F(Report18aBuildTest, TwoPoolsCiteTheDecrementRowsAndTotal) {
  CompanyShape shape = Example(true);
  shape.pools[1].index[2] = 1.1 * 1.020698;  // the growing pool's last index: 1.020698
  histco::WriteCompany(Folder(), shape);
  const Report18aBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(6, 6), "TOTALS/AVG.");
  EXPECT_EQ(book.TextRC(23, 1), "Decrease at base by year:");
  EXPECT_EQ(book.TextRC(26, 3), "Sum of rows 24 to 25");
  EXPECT_EQ(book.TextRC(30, 3), "Weighted avg. index of rows 28 to 29");
  EXPECT_EQ(book.TextRC(34, 3), "Sum of rows 32 to 33");
  EXPECT_EQ(book.TextRC(35, 1), "Proof of current year LIFO expense(income):");
  EXPECT_EQ(book.TextRC(39, 3), "Row 10 - Row 30 (pools w/decr only)");
  EXPECT_EQ(book.TextRC(41, 3), "Row 38 plus Row 40(ties to Row 20)");
  EXPECT_EQ(book.TextRC(15, 3), "13 x 14; Row 34 for decrement");
  // The growing pool's erosion lines read "n/a"; the totals add the pools' expense.
  EXPECT_EQ(book.TextRC(39, 5), "n/a");
  EXPECT_NEAR(book.NumberRC(41, 6), book.NumberRC(20, 4) + book.NumberRC(20, 5), 1e-6);
  // Row 8 of the totals: the cost-weighted average index; rows 9 and 10 stay empty.
  EXPECT_EQ(book.TextRC(9, 6), "");
  EXPECT_NEAR(book.NumberRC(8, 6), (1080.0 + 700.0) / (1080.0 / 1.0 + 700.0 / 1.020698), 1e-6);
  // The proof's inflation line is what its caption says, "Row 8 minus one as a percentage",
  // in every column: the index less one, to the six decimals row 8 shows, as a percentage.
  EXPECT_EQ(book.TextRC(36, 3), "Row 8 minus one as a percentage");
  EXPECT_EQ(book.TextRC(8, 5), "1.020698");
  EXPECT_EQ(book.TextRC(36, 5), "2.0698%");
  for (const Long c : {4, 5, 6}) {
    EXPECT_EQ(book.TextRC(36, c), Format(Val(book.TextRC(8, c)) - 1, "0.0000%")) << c;
  }
}

TEST_F(Report18aBuildTest, ProjectedSheetTrimAndRetailRows) {
  CompanyShape shape = Example(true);
  shape.periodsClosed = 7;
  shape.pools = {histco::GrowingPool("ALPHA", 1, 7, 1000), histco::GrowingPool("BETA", 1, 7, 500)};
  shape.retail = true;
  histco::WriteCompany(Folder(), shape);
  histco::WriteInputs(Folder() + "act.prn", {{1, 2000, 1.02}, {2, 900, 1.01}});
  g.Report18aTrimSheets = 1;
  const Report18aBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_TRUE(r.projected);
  EXPECT_EQ(book.NumSheets(), 5);
  EXPECT_EQ(book.SheetName(5), "12-31-2004");
  EXPECT_EQ(book.Sheet(), 2);  // the latest closed period
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(3, 1), "12/31/2008 Projected balances-This year not yet closed. Variables file used:" +
                                   Folder() + "act.prn");
  EXPECT_EQ(book.TextRC(23, 1), "Current year LIFO expense(income)");
  EXPECT_NEAR(book.NumberRC(7, 4), 2000, 1e-9);
  EXPECT_NEAR(book.NumberRC(8, 4), 1.02, 1e-6);
  // Retail: no proof (the rounded-figures note may stand under the line items).
  for (Long r = 24; r <= book.MaxRow(); ++r) {
    EXPECT_EQ(book.TextRC(r, 1).find("Proof"), String::npos) << r;
  }
}

// A pool liquidated in the projected period (its index given as -2) adds neither its cost
// nor a deflated cost to the totals' average index, which then lies among the other pools'.
TEST_F(Report18aBuildTest, TheAverageIndexLeavesALiquidatedPoolOut) {
  CompanyShape shape = Example(true);
  histco::WriteCompany(Folder(), shape);
  histco::WriteInputs(Folder() + "act.prn", {{1, 2000, 1.02}, {2, 900, -2}});
  const Report18aBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_TRUE(r.projected);
  book.SetSheet(1);
  ASSERT_EQ(book.TextRC(6, 6), "TOTALS/AVG.");
  EXPECT_NEAR(book.NumberRC(8, 4), 1.02, 1e-6);
  EXPECT_LE(book.NumberRC(8, 5), 0);
  EXPECT_NEAR(book.NumberRC(8, 6), 1.02, 1e-6);
}

// Reports 18 and 18a average the pools' indexes of a closed period by one rule, from the
// indexes as the history keeps them: the totals show the same average to the last decimal,
// with a leading zero below 1, and a pool the period liquidated says n/a on both.
TEST_F(Report18aBuildTest, TheAverageIndexAndALiquidatedPoolReadAsOnReport18) {
  CompanyShape shape;
  shape.name = "EXAMPLE CO";
  shape.periodsClosed = 2;
  shape.pools = {PoolHistory{"A", 1, {1000, 1674.333}, {1.0, 1.674333}},
                 PoolHistory{"B", 1, {3000, 5023.002}, {1.0, 1.674334}},
                 PoolHistory{"C", 1, {700, 2000}, {1.0, 0.990985}},
                 PoolHistory{"GONE", 1, {1000, 0}, {1.0, 1.05}}};
  histco::WriteCompany(Folder(), shape);
  ASSERT_TRUE(Build().completed);
  book.SetSheet(1);  // period 2
  const Long T = 8;  // the pools in columns 4 to 7, the totals in 8
  ASSERT_EQ(book.TextRC(6, T), "TOTALS/AVG.");
  EXPECT_EQ(Trim(book.TextRC(8, 7)), "n/a");
  EXPECT_EQ(book.TextRC(8, 6), "0.990985");
  WorkbookGrid report18;
  const Report18BuildResult r18 = BuildReport18Workbook(report18);
  ASSERT_TRUE(r18.completed) << r18.failure;
  report18.SetSheet(1);
  const Long totals = r18.rows[0].totalsRow;
  EXPECT_EQ(Trim(report18.TextRC(totals - 1, R18CurYrDeflatorIndex)), "N/A");  // GONE, the last pool
  EXPECT_EQ(report18.TextRC(totals - 2, R18CurYrDeflatorIndex), "0.990985");
  EXPECT_EQ(report18.TextRC(totals, R18CurYrDeflatorIndex), book.TextRC(8, T));
  EXPECT_DOUBLE_EQ(report18.NumberRC(totals, R18CurYrDeflatorIndex), book.NumberRC(8, T));
}

// The two kinds of pool without a LIFO inventory, closed and projected, in a retail company:
// NO LIFO COST, whose base layer stands at a LIFO cost complement of 0, keeps its inventory
// at base and shows its indexes (rows 8 and 10); NEGATIVE, liquidated by a negative FIFO,
// has nothing left at base and no index of the period ("n/a").
TEST_F(Report18aBuildTest, OnlyAPoolWithNothingLeftAtBaseIsLiquidated) {
  ASSERT_NO_FATAL_FAILURE(report18a_test::CloseRetailCompanyWithoutLifoCost(Folder()));
  for (const bool projected : {false, true}) {
    SCOPED_TRACE(projected ? "projected" : "closed");
    if (projected) {
      ASSERT_TRUE(test_support::WriteInputsFile("inputs2011.prn",
                                                {{1, {2050000, 1.01, 1, 0, 0.67}}, {2, {-50, 1.02, 1, 0.6, 0.65}}}, 1)
                      .ok);
    }
    WorkbookGrid shown;
    const Report18aBuildResult r = BuildReport18aWorkbook(shown, Report18aBuildHooks{});
    ASSERT_TRUE(r.completed) << r.failure;
    ASSERT_EQ(r.projected, projected);
    shown.SetSheet(1);
    ASSERT_EQ(Trim(shown.TextRC(6, 4)), "NO LIFO COST");
    EXPECT_NEAR(Val(shown.TextRC(8, 4)), projected ? 1.01 : 1.061193, 1e-6);
    EXPECT_GT(Val(shown.TextRC(10, 4)), 1.06);
    EXPECT_GT(shown.NumberRC(11, 4), 1900000);  // at base
    EXPECT_EQ(Trim(shown.TextRC(8, 5)), "n/a");
    EXPECT_EQ(Trim(shown.TextRC(10, 5)), "n/a");
  }
}

// The totals column adds the pools' unrounded figures and rounds the sum once, as every
// report totals; where the pools' rounded figures do not add to a total, a note under the
// sheet says so. Three pools whose index rose by .0005 on a cost of 1,001 each show an
// inflation effect of 1 apiece, 2 in total (1.50); one such pool adds up.
TEST_F(Report18aBuildTest, TotalsAddTheUnroundedFiguresWithTheNoteWhereRowsDoNotAddUp) {
  struct Case {
    const char* what;
    int pools;
    bool note;
  };
  const Case cases[] = {{"three pools", 3, true}, {"two growing pools of whole figures", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSharedState();
    testing::TempDir folder;
    CompanyShape shape = Example(true);
    shape.periodsClosed = 2;
    if (c.pools > 0) {
      shape.pools.clear();
      for (int k = 1; k <= c.pools; ++k) {
        shape.pools.push_back(PoolHistory{"RISING " + CStr(k), 1, {1001, 1100}, {1.0, 1.0005}});
      }
    } else {
      shape.pools = {PoolHistory{"ONE", 1, {1000, 1200}, {1.0, 1.0}}, PoolHistory{"TWO", 1, {500, 700}, {1.0, 1.0}}};
    }
    histco::WriteCompany(folder.path() + "/", shape);
    g.DiskDriveDefault = folder.path() + "/";
    WorkbookGrid sheets;
    Report18aBuildHooks hooks;
    const Report18aBuildResult r = BuildReport18aWorkbook(sheets, hooks);
    ASSERT_TRUE(r.completed) << r.failure;
    sheets.SetSheet(1);
    const Long total = c.pools > 0 ? 4 + c.pools : 6;  // after "Row", "Formula/Source" and the pools
    ASSERT_EQ(sheets.TextRC(6, total), "TOTALS/AVG.");
    Long inflation = 0;
    for (Long row = 20; row <= sheets.MaxRow() && inflation == 0; ++row) {
      if (sheets.TextRC(row, 1) == "C/Y expense(income) due to inflation") inflation = row;
    }
    ASSERT_GT(inflation, 0);
    if (c.pools > 0) {
      for (Long col = 4; col < total; ++col) EXPECT_EQ(sheets.TextRC(inflation, col), "1") << col;
      EXPECT_NEAR(sheets.NumberRC(inflation, total), 3 * 1001 * 0.0005, 1e-3);  // 1.5015
      EXPECT_EQ(sheets.TextRC(inflation, total), "2");
    }
    const Long last = sheets.MaxRow();
    EXPECT_EQ(sheets.TextRC(last, 1) == kRoundedFiguresNote, c.note) << sheets.TextRC(last, 1);
    if (c.note) {
      EXPECT_EQ(sheets.CellStyle(last, 1).h_align, kHAlignLeft);
      EXPECT_EQ(sheets.TextRC(last - 1, 1), "");  // an empty row between the table and the note
    }
  }
}

TEST_F(Report18aBuildTest, FailureIsToldAndRestores) {
  histco::WriteCompany(Folder(), Example(true));
  SetReport18aStepHook([](Integer period, Integer pool) {
    if (period == 2 && pool == 2) RaiseError(6, "Overflow");
  });
  const Report18aBuildResult r = Build();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.sheets, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Error Overflow");
  EXPECT_EQ(g.PeriodsClosed, 3);
  EXPECT_FALSE(status.back().first);
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(2, 1), "CALCULATION OF LIFO RESERVE       REPORT 18a ");
}

// The screens' "report for period n" option is the user's: the build neither reads it
// (the projected sheet and a closed sheet's decrement detail are the same) nor changes
// it, also when the engine fails in the middle of projecting a pool.
TEST_F(Report18aBuildTest, TheSharedReportPeriodIsNeitherUsedNorChanged) {
  histco::WriteCompany(Folder(), Example(true));
  histco::WriteInputs(Folder() + "act.prn", {{1, 900, 1.02}, {2, 800, 1.01}});
  auto sheetTexts = [](WorkbookGrid& b, Long sheet) {
    b.SetSheet(sheet);
    std::vector<String> texts;
    for (Long r = 1; r <= b.MaxRow(); ++r)
      for (Long c = 1; c <= b.MaxCol(); ++c) texts.push_back(b.TextRC(r, c));
    return texts;
  };
  ASSERT_TRUE(Build().completed);
  const std::vector<String> projected = sheetTexts(book, 1), closed = sheetTexts(book, 2);

  g.PeriodOverride = 2;
  WorkbookGrid again;
  ASSERT_TRUE(BuildReport18aWorkbook(again).completed);
  EXPECT_EQ(g.PeriodOverride, 2);
  EXPECT_EQ(sheetTexts(again, 1), projected);
  EXPECT_EQ(sheetTexts(again, 2), closed);

  struct HookGuard {
    ~HookGuard() { engine_detail::SetCurrentPeriodHook(nullptr); }
  } guard;
  engine_detail::SetCurrentPeriodHook([](Integer pool) {
    if (pool == 2) RaiseError(6, "Overflow");
  });
  messages.clear();
  EXPECT_FALSE(Build().completed);
  EXPECT_EQ(messages, std::vector<String>{"Error Overflow"});
  EXPECT_EQ(g.PeriodOverride, 2);
}

TEST_F(Report18aBuildTest, NoPeriodIsAMessage) {
  CompanyShape shape = Example(false);
  shape.pools = {PoolHistory{"EMPTY", 1, {}, {}}};
  histco::WriteCompany(Folder(), shape);
  g.PeriodsClosed = 0;
  const Report18aBuildResult r = Build();
  EXPECT_FALSE(r.completed);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("nothing to show"), String::npos);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(Report18aPrint, PagesFooterAndOrientation) {
  struct Case {
    const char* name;
    Long rows, maxCol;
    Integer pagesTall, fitTall;
    bool landscape;
    const char* footer;
  };
  const std::vector<Case> cases = {
      {"60 rows, wide", 60, 7, 1, 2, true, ""},
      {"61 rows, wide", 61, 7, 2, 2, true, "Report 18a for &A     Page &P of &N"},
      {"one pool", 130, 4, 3, 3, false, "Report 18a for &A     Page &P of &N"},
      {"long and narrow: no fit", 100, 7, 2, 0, false, "Report 18a for &A     Page &P of &N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkbookGrid book;
    book.SetNumSheets(2);
    book.SetSheet(1);
    book.SetMaxCol(c.maxCol);
    book.SetMaxRow(c.rows);
    book.SetSheetIsSelected(1, true);
    book.SetSheetIsSelected(2, false);
    const Report18aPrintLayout layout = Report18aPrintSetup(book, {c.rows, 500});
    EXPECT_EQ(layout.maxRows, c.rows);
    EXPECT_EQ(layout.pagesTall, c.pagesTall);
    EXPECT_EQ(layout.fitTall, c.fitTall);
    EXPECT_EQ(book.LandscapePages(), c.landscape);
    EXPECT_EQ(book.PageFooterText(), c.footer);
    // Every page below the first repeats the title lines and the pools' numbers and names,
    // wide or narrow.
    EXPECT_EQ(book.RepeatTitlesText(), "1:6");
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// A pool based in the projected period starts from nothing, whatever pool came before it; its
// prior cumulative index (row 9) is the base index it starts from.
TEST_F(Report18aBuildTest, PoolNewInTheProjectedPeriod) {
  CompanyShape shape = Example(true);
  shape.pools.push_back(PoolHistory{"NEW LINE", 4, {}, {}});
  histco::WriteCompany(Folder(), shape);
  histco::WriteInputs(Folder() + "act.prn", {{1, 1100, 1.0}, {2, 800, 1.05}, {3, 300, 1.0}});
  const Report18aBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  book.SetSheet(1);
  const Long c = 6;  // pools 1, 2 and 3 in columns 4, 5 and 6
  EXPECT_EQ(book.TextRC(6, c), "NEW LINE");
  struct Row {
    Long row;
    double value;
  };
  for (const Row& w : {Row{7, 300}, Row{9, 1}, Row{10, 1}, Row{11, 300}, Row{12, 0}, Row{13, 300}, Row{14, 1},
                       Row{15, 300}, Row{16, 0}, Row{17, 300}, Row{18, 0}, Row{19, 0}, Row{20, 0}}) {
    SCOPED_TRACE(w.row);
    EXPECT_NEAR(book.NumberRC(w.row, c), w.value, 1e-9);
  }
}

}  // namespace
}  // namespace tw
