// The one totalling rule: a total is the exact sum rounded once; it tells whether the rows,
// as their cells round them, add up to it.
#include <gtest/gtest.h>

#include "core/helpers/erosion_mark.h"
#include "core/helpers/report_totals.h"
#include "platform/grid/workbook_grid.h"

namespace tw {
namespace {

TEST(ReportTotals, RoundedAsShownIsWhatTheCellShows) {
  struct Case {
    Double value;
    int decimals;
    Double shown;
  };
  const Case cases[] = {
      {0.5, 0, 1},          {-0.5, 0, -1},      {1.4999, 0, 1},  {1068782.5, 0, 1068783},
      {2043.4999, 0, 2043}, {2.675, 2, 2.68},    {-12.3456, 3, -12.346}, {0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundedAsShown(c.value, c.decimals), c.shown) << c.value;
}

TEST(ReportTotals, ATotalIsTheExactSumRoundedOnce) {
  struct Case {
    const char* what;
    std::vector<Double> rows;
    Double shown;
    bool rowsAddUp;
  };
  const Case cases[] = {
      {"whole rows", {100, 250, -30}, 320, true},
      {"three halves", {0.5, 0.5, 0.5}, 2, false},        // rows show 1 + 1 + 1
      {"fractions that cancel", {10.4, 20.6}, 31, true},  // rows show 10 + 21
      {"rounded down twice", {0.4, 0.4, 0.4}, 1, false},  // rows show 0 + 0 + 0
      {"no rows", {}, 0, true},
  };
  for (const Case& c : cases) {
    ShownTotal t;
    Double exact = 0;
    for (const Double r : c.rows) {
      t.Add(r);
      exact += r;
    }
    EXPECT_DOUBLE_EQ(t.Exact(), exact) << c.what;
    EXPECT_DOUBLE_EQ(t.Shown(), c.shown) << c.what;
    EXPECT_EQ(t.RowsAddUp(), c.rowsAddUp) << c.what;
  }
}

// A grand total adds the companies' exact totals; its rows are the company totals as shown.
TEST(ReportTotals, AGrandTotalAddsTheExactTotalsAndChecksThemAsShown) {
  ShownTotal a, b, grand;
  a.Add(0.3);
  a.Add(0.3);  // 0.6, shown 1: its rows (0 + 0) do not add up
  b.Add(0.6);  // shown 1
  grand.AddTotal(a);
  grand.AddTotal(b);
  EXPECT_DOUBLE_EQ(grand.Exact(), 1.2);
  EXPECT_DOUBLE_EQ(grand.Shown(), 1);
  EXPECT_FALSE(grand.RowsAddUp());  // the company totals show 1 + 1
  EXPECT_FALSE(AllRowsAddUp({&a, &b}));
  EXPECT_TRUE(AllRowsAddUp({&b}));
}

// The note goes into the first free row below the totals row, once, and is cleared with its
// totals.
TEST(ReportTotals, TheNoteStandsOnceUnderTheTable) {
  WorkbookGrid book;
  book.SetMaxRow(12);
  book.SetMaxCol(4);
  book.SetTextRC(11, 1, "The LIFO inventory balance is higher than the sum of the LIFO layers by $7");
  PutRoundedFiguresNote(book, 10, 1);
  PutRoundedFiguresNote(book, 10, 1);
  EXPECT_EQ(book.TextRC(12, 1), kRoundedFiguresNote);
  EXPECT_EQ(book.TextRC(13, 1), "");
  ClearRoundedFiguresNote(book, 10, 1);
  EXPECT_EQ(book.TextRC(12, 1), "");
  EXPECT_EQ(book.TextRC(11, 1), "The LIFO inventory balance is higher than the sum of the LIFO layers by $7");
}

// A period is marked as eroding layers when it adds none, unless there was nothing to erode.
TEST(ReportTotals, APeriodErodesLayersOnlyWhereThereWereLayers) {
  EXPECT_FALSE(PeriodErodesLayers(10, 110));  // an increment
  EXPECT_TRUE(PeriodErodesLayers(-10, 90));   // a decrement
  EXPECT_TRUE(PeriodErodesLayers(0, 100));    // no change, layers kept
  EXPECT_TRUE(PeriodErodesLayers(-100, 0));   // liquidated in the period
  EXPECT_FALSE(PeriodErodesLayers(0, 0));     // liquidated before, left as it was
}

}  // namespace
}  // namespace tw
