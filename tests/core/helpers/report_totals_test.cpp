// The one totalling rule: a total is the exact sum rounded once; it tells whether the rows,
// as their cells round them, add up to it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/helpers/erosion_mark.h"
#include "core/helpers/number_helpers.h"
#include "core/helpers/report_totals.h"
#include "platform/basic/format.h"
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

// The figure is rounded as a number, to exactly (bit for bit, the sign of a zero too) what
// the cell's picture shows and reads back, over a table of values: exact and near halves at
// 1 to 9 decimals, whole numbers, negatives, tiny and huge magnitudes, and a spread of
// values of every size, each at 0 to 6 decimals (the reports show 0).
TEST(ReportTotals, RoundedAsShownIsThePictureReadBackOverATableOfValues) {
  std::vector<Double> values = {0.0, -0.0, 1e-320, -1e-320, 1e-9, 0.49999999999999994, 0.5, 1.5, 2.5,
                                -2.5, 1e12 + 0.5, 1e13 - 0.5, 1e13, 4503599627370495.5, 9007199254740993.0,
                                1e15 + 0.5, 123456789012345.67, 1e22, 1e300, -1e300, 5e-324};
  for (long k = -100; k <= 100; ++k) {
    for (const Double start : {0.0, 85639.0, 3413780.0, 1e9, 2e11}) {
      const Double w = start + static_cast<Double>(k);
      values.push_back(w);
      values.push_back(w + 0.5);
      values.push_back(-(w + 0.5));
      values.push_back(std::nextafter(w + 0.5, 0.0));
      values.push_back(std::nextafter(w + 0.5, 1e300));
    }
  }
  // Halves at 1 to 9 decimals as a program computes them (2.675 is 2.67499999999999982...),
  // and their neighbours.
  for (int d = 1; d <= 9; ++d) {
    const Double unit = std::pow(10.0, -d);
    for (long k = -60; k <= 60; ++k) {
      const Double half = static_cast<Double>(k) * unit + unit / 2;
      values.push_back(half);
      values.push_back(static_cast<Double>(2 * k + 1) / (2 * std::pow(10.0, d)));
      values.push_back(std::nextafter(half, -1e300));
      values.push_back(std::nextafter(half, 1e300));
      values.push_back(1234.0 + half);
    }
  }
  std::mt19937_64 random(20261214);
  std::uniform_real_distribution<Double> exponent(-10, 17);
  std::uniform_real_distribution<Double> mantissa(1, 10);
  for (int i = 0; i < 3000; ++i) {
    const Double v = mantissa(random) * std::pow(10.0, std::floor(exponent(random)));
    values.push_back(i % 2 == 0 ? v : -v);
  }
  auto bits = [](Double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  long wrong = 0;
  for (int d = 0; d <= 6; ++d) {
    const String picture = d == 0 ? String("0") : "0." + String(static_cast<size_t>(d), '0');
    for (const Double v : values) {
      const Double expected = ParseNumber(Format(v, picture));
      if (bits(RoundedAsShown(v, d)) != bits(expected) && ++wrong <= 10) {
        ADD_FAILURE() << "RoundedAsShown(" << Format(v, "0.0000000000000000000") << ", " << d
                      << ") = " << RoundedAsShown(v, d) << ", the picture shows " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  // Not a number and the infinities pass through.
  EXPECT_TRUE(std::isnan(RoundedAsShown(std::nan(""), 0)));
  EXPECT_EQ(RoundedAsShown(-INFINITY, 2), -INFINITY);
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

// The note goes into the first free row below the totals row, once, left-aligned in a
// right-aligned column (it runs on to the right, not off the sheet's left edge), leaving the
// selection as it was; it is cleared with its totals.
TEST(ReportTotals, TheNoteStandsOnceUnderTheTable) {
  WorkbookGrid book;
  book.SetMaxRow(12);
  book.SetMaxCol(4);
  book.SetSelection(1, 1, 20, 1);
  book.AlignSelection(kHAlignRight, false, kVAlignBottom, 0);
  book.SetSelection(7, 1, 13, 4);  // the table's frame: an outline and inner lines
  book.DrawSelectionBorder(1, 7, 7, 7, 7, 7, kColorBlack, kColorBlack, kColorBlack, kColorBlack, kColorBlack);
  book.SetSelection(2, 3, 4, 3);
  book.SetTextRC(11, 1, "The LIFO inventory balance is higher than the sum of the LIFO layers by $7");
  PutRoundedFiguresNote(book, 10, 1);
  PutRoundedFiguresNote(book, 10, 1);
  EXPECT_EQ(book.TextRC(12, 1), kRoundedFiguresNote);
  EXPECT_EQ(book.CellStyle(12, 1).h_align, kHAlignLeft);
  EXPECT_EQ(book.Selection(), "C2:C4");
  // No line runs down through the note; its row keeps the frame's outer edges and the lines
  // above and below it.
  for (Long c = 1; c <= 4; ++c) {
    EXPECT_EQ(book.CellStyle(12, c).border_left.style, c == 1 ? 1 : 0) << c;
    EXPECT_EQ(book.CellStyle(12, c).border_right.style, c == 4 ? 1 : 0) << c;
    EXPECT_EQ(book.CellStyle(12, c).border_top.style, 7) << c;
  }
  EXPECT_EQ(book.CellStyle(11, 2).border_left.style, 7);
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
