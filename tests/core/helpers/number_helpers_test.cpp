#include "core/helpers/number_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/helpers/stored_index.h"
#include "platform/basic/format.h"
#include "platform/grid/workbook_grid.h"

namespace tw {
namespace {

TEST(ParseNumber, ReadsEveryTextLeniently) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"", 0},          {"abc", 0},        {"-", 0},         {"$12.50", 12.5},  {"  -12.5 %", -12.5},
      {"-.5", -0.5},    {"12-5", 125},     {"1.2.3", 1.23},  {"(12)", 12},      {"1e3", 13},
      {".-5", 0},       {"5%", 5},         {"1.07W", 1.07},  {"Pool 12", 12},   {"1,234,567.89", 1234567.89},
      {"--5", -5},      {"5.", 5},         {".", 0},         {"-.", 0},         {"12/31/2009", 12312009},
      {"0.000001", 0.000001},              {" 7 ", 7},       {"-0", 0},         {"a-1", -1},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.expected) << '"' << c.text << '"';
}

// What a typed number cell takes: the usual written forms of a number, nothing else, and
// nothing larger than a stored amount keeps to the cent.
TEST(NumberEntry, TakesWrittenNumbersAndRefusesTheRest) {
  struct Case {
    const char* entry;
    bool percent_allowed;
    bool taken;
    double value;  // when taken
  } cases[] = {
      {"1,234", false, true, 1234},     {"(12)", false, true, -12},         {"$5", false, true, 5},
      {"-$5.50", false, true, -5.5},    {"$-5", false, true, -5},           {" 0.95 ", false, true, 0.95},
      {".5", false, true, 0.5},         {"5%", true, true, 5},              {"(1,000.25)", false, true, -1000.25},
      {"+7", false, true, 7},           {"1234567.5", false, true, 1234567.5},
      {"9,999,999,999,999", false, true, 9999999999999},
      {"5%", false, false, 0},          {"abc", false, false, 0},           {"12abc", false, false, 0},
      {"1.2.3", false, false, 0},       {"12-5", false, false, 0},          {"1e3", false, false, 0},
      {"5 5", false, false, 0},         {"1,23", false, false, 0},          {",123", false, false, 0},
      {"$", false, false, 0},           {"-", false, false, 0},             {"()", false, false, 0},
      {"(-5)", false, false, 0},        {"%", true, false, 0},              {"99999999999999999999", false, false, 0},
      {"10,000,000,000,000", false, false, 0}, {"-99999999999999999999", false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const String problem = NumberEntryProblem(c.entry, "D7", c.percent_allowed);
    EXPECT_EQ(problem.empty(), c.taken) << problem;
    if (!c.taken) {
      EXPECT_NE(problem.find("cell D7"), String::npos);
      EXPECT_NE(problem.find(String("\"") + c.entry + "\""), String::npos);
    } else {
      EXPECT_DOUBLE_EQ(ReadNumberEntry(c.entry, c.percent_allowed).value, c.value);
    }
  }
  EXPECT_EQ(NumberEntryProblem("   ", "A1", false), "");  // clearing a cell is taken
  EXPECT_NE(NumberEntryProblem("99999999999999999999", "A1", false).find("too large"), String::npos);
}

TEST(ParseNumber, DoesNotChangeItsArgumentAndIgnoresLocale) {
  const String text = "1.5";
  EXPECT_DOUBLE_EQ(ParseNumber(text), 1.5);
  EXPECT_EQ(text, "1.5");
}

TEST(FormatDecimals, RoundsByTextAndReadsBack) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {1.23456, 3, "1.235"},  {0.98765, 4, ".9877"},   {999.9996, 3, "1000."}, {5, 0, "5"},
      {2, 2, "2."},           {1.2125, 3, "1.213"},    {1.0005, 3, "1.001"},   {123456.5, 0, "123457"},
      {1.05, 6, "1.05"},      {12.3456789, 7, "12.3456789"},                   {0.5, 0, "1"},
      // Negative values are written with a plain "-" (no "+" literal), so any reader gets them back.
      {-1.23456, 3, "-1.235"}, {-0.98765, 4, "-.9877"}, {-2.5, 0, "-3"},
      // A result without any digit is written "0" so that it reads back as 0 everywhere.
      {0, 0, "0"},            {0.0000001, 2, "0"},     {-0.0001, 2, "0"},
  };
  for (const auto& c : cases) {
    String text = FormatDecimals(c.value, static_cast<Integer>(c.decimals));
    EXPECT_EQ(text, c.expected) << c.value << " with " << c.decimals;
  }
}

TEST(FormatDecimals, ReadBackEqualsTheRoundedValue) {
  const double values[] = {1.0523456789, 0.000123456, 98765.4321, -3.14159265, 1.9999999};
  for (double v : values) {
    for (int n = 0; n <= 7; ++n) {
      double back = ParseNumber(FormatDecimals(v, static_cast<Integer>(n)));
      double scale = std::pow(10.0, n);
      EXPECT_NEAR(back, std::round(v * scale) / scale, 0.5 / scale + 1e-12) << v << " " << n;
    }
  }
}

// An index or complement shows six decimals; one above 0 that six decimals would show as 0,
// its six significant digits. A stored index is stated to six decimals, or, too small for
// them, to the decimals an inputs file keeps (never as 0, no index given).
TEST(IndexFigureFormat, SixDecimalsOrTheDigitsOfAFigureTooSmallForThem) {
  struct Case {
    double value;
    const char* shown;
  };
  const Case cases[] = {{1.05, "1.050000"},         {0.000001, "0.000001"},     {0.0000005, "0.000001"},
                        {0.0000004, "0.0000004"},   {1 / 3400000.0, "0.000000294118"},
                        {0.00000002, "0.00000002"}, {0.000000013, "0.000000013"},
                        {0, "0.000000"},            {-0.00000002, "-0.000000"}};
  for (const Case& c : cases) EXPECT_EQ(Format(c.value, IndexFigureFormat(c.value)), c.shown) << c.value;
  EXPECT_EQ(IndexAsStated(1.0512f), 1.0512);
  EXPECT_EQ(IndexAsStated(0.9999997f), 1.0);
  EXPECT_EQ(IndexAsStated(0.0000001f), 0.0000001);
  EXPECT_EQ(IndexAsStated(0.000000013f), 0.000000013);
  EXPECT_EQ(StoredLayerPricingIndex(static_cast<Single>(1.25 * 0.0000001), 1.25f), 0.0000001);
  EXPECT_EQ(StoredLayerPricingIndex(static_cast<Single>(1.25 * 1.0512), 1.25f), 1.0512);
}

TEST(FormatGridColumn, FormatsTheWholeColumnAndRestoresSheetAndSelection) {
  WorkbookGrid book;
  book.SetNumSheets(3);
  book.SetSheet(2);
  book.SetNumberRC(4, 2, 1234.5);
  book.SetSheet(1);
  book.SetSelection(3, 1, 5, 4);
  FormatGridColumn(book, 2, 2, "", "###,###,##0", 1600);
  EXPECT_EQ(book.Sheet(), 1);
  EXPECT_EQ(book.Selection(), "A3:D5");
  book.SetSheet(2);
  EXPECT_EQ(book.ColWidth(2), 1600);
  EXPECT_EQ(book.TextRC(4, 2), "1,235");
  book.SetNumberRC(90, 2, 98765.4);  // written later: the column's format applies
  EXPECT_EQ(book.TextRC(90, 2), "98,765");
  EXPECT_EQ(book.Selection(), "A1");  // the target sheet keeps its own selection
}

TEST(FormatGridRow, FormatsTheWholeRowOfTheSameSheet) {
  WorkbookGrid book;
  book.SetNumberRC(6, 3, 0.95);
  book.SetSelection(7, 2, 7, 2);
  FormatGridRow(book, 1, 6, "", "#.000000");
  EXPECT_EQ(book.Selection(), "B7");
  EXPECT_EQ(book.TextRC(6, 3), ".950000");
  book.SetNumberRC(6, 20, 1.5);
  EXPECT_EQ(book.TextRC(6, 20), "1.500000");
  EXPECT_EQ(book.TextRC(7, 2), "");
}

TEST(FormatGridColumn, AFailingGridCallReachesTheCaller) {
  WorkbookGrid book;
  EXPECT_THROW(FormatGridColumn(book, 5, 1, "", "0", 1200), BasicError);
  EXPECT_THROW(FormatGridRow(book, 1, 0, "", "0"), BasicError);
}

// The one check of an entered index (Screen 3, a batch row, an inputs file): taken, no index
// (comes to 0 without being the liquidating current index), out of range, or one the files
// would keep as 0.
TEST(EnteredIndexVerdict, TakesWhatTheEngineTakesAndRefusesAZeroThatIsNoLiquidation) {
  using V = IndexEntryVerdict;
  const Double nan = std::nan("");
  struct Case {
    Double value;
    bool percent;
    IndexKind kind;
    V verdict;
    Double taken;  // IndexOfEntry (ignored for NaN)
  };
  const Case cases[] = {
      {1.05, false, IndexKind::kCurrent, V::kTaken, 1.05},
      {1, false, IndexKind::kCurrent, V::kTaken, 1},
      {0, false, IndexKind::kCurrent, V::kNoIndex, 0},          // 0 (and a blank, read as 0) is none given
      {0, false, IndexKind::kLayerPricing, V::kNoIndex, 0},
      {-2, false, IndexKind::kCurrent, V::kTaken, 0},           // the liquidating index
      {-2, false, IndexKind::kLayerPricing, V::kNoIndex, 0},    // liquidates nothing: priced at 1
      {-0.5, false, IndexKind::kCurrent, V::kTaken, 1.5},
      {-0.03, false, IndexKind::kLayerPricing, V::kTaken, 1.97},
      {-2.5, false, IndexKind::kCurrent, V::kOutOfRange, -0.5},
      {10, false, IndexKind::kCurrent, V::kTaken, 10},
      {10.000001, false, IndexKind::kCurrent, V::kOutOfRange, 10.000001},
      {1e300, false, IndexKind::kCurrent, V::kOutOfRange, 1e300},
      {5, true, IndexKind::kCurrent, V::kTaken, 1.05},          // "5%"
      {-3, true, IndexKind::kLayerPricing, V::kTaken, 0.97},
      // A change of 50% or more either way is no change of one period: mostly an index in a
      // percent format ("99.5%" the index 0.995, which as a change would be 1.995).
      {49.99, true, IndexKind::kCurrent, V::kTaken, 1.4999},
      {-49.99, true, IndexKind::kLayerPricing, V::kTaken, 0.5001},
      {50, true, IndexKind::kCurrent, V::kPercentage, 1.5},
      {-50, true, IndexKind::kCurrent, V::kPercentage, 0.5},
      {99.5, true, IndexKind::kCurrent, V::kPercentage, 1.995},
      {99.5, true, IndexKind::kLayerPricing, V::kPercentage, 1.995},
      {105, true, IndexKind::kCurrent, V::kPercentage, 2.05},
      {-100, true, IndexKind::kCurrent, V::kPercentage, 0},     // "-100%" is no liquidation
      {-300, true, IndexKind::kCurrent, V::kPercentage, -2},    // nor is "-300%"
      {nan, false, IndexKind::kCurrent, V::kOutOfRange, 0},
      // Above 0, but kept by the files as none given (or as the liquidating -2): the inputs
      // file writes a current index to nine decimals and a layer pricing index to eight, and
      // the history keeps nothing of 1e-8 or less in single precision.
      {0.000000004, false, IndexKind::kCurrent, V::kNotKept, 0.000000004},
      {0.00000001, false, IndexKind::kCurrent, V::kNotKept, 0.00000001},
      {0.000000011, false, IndexKind::kCurrent, V::kTaken, 0.000000011},
      {0.000000011, false, IndexKind::kLayerPricing, V::kNotKept, 0.000000011},
      {0.00000002, false, IndexKind::kLayerPricing, V::kTaken, 0.00000002},
      {-1.9999999999, false, IndexKind::kCurrent, V::kNotKept, -1.9999999999 + 2},  // written -2
      {-0.0000000001, false, IndexKind::kCurrent, V::kNotKept, -0.0000000001 + 2},    // written -0
      {-99.9999999999, true, IndexKind::kCurrent, V::kPercentage, -99.9999999999 / 100 + 1},
      {-99.999998, true, IndexKind::kLayerPricing, V::kPercentage, -99.999998 / 100 + 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.value) + (k.percent ? "%" : "") +
                 (k.kind == IndexKind::kCurrent ? " current" : " layer pricing"));
    EXPECT_EQ(EnteredIndexVerdict(k.value, k.percent, k.kind), k.verdict);
    if (!std::isnan(k.value)) {
      EXPECT_DOUBLE_EQ(IndexOfEntry(k.value, k.percent), k.taken);
    }
  }
}

// A percentage refused as an index names both its readings: the index it gives as a change,
// and the index (or, below 0, the number) it shows in a percent format, which the advice
// offers to type where it is one.
TEST(IndexPercentageRule, NamesTheChangeAndTheIndexInAPercentFormat) {
  struct Case {
    Double percentage;
    const char* asChange;
    const char* asShown;
    const char* advice;
  };
  const Case cases[] = {
      {99.5, "As a change, 99.5% would give the index 1.995;", "it may well be the index 0.995 shown in a percent format",
       "Give the index as a number, such as 0.995, or"},
      {105, "As a change, 105% would give the index 2.05;", "it may well be the index 1.05 shown in a percent format",
       "Give the index as a number, such as 1.05, or"},
      {50, "As a change, 50% would give the index 1.5;", "it may well be the index 0.5 shown", "such as 0.5, or"},
      {-60, "As a change, -60% would give the index 0.4;", "it may well be the number -0.6 shown in a percent format",
       "Give the index as a number, such as 1.05, or"},
  };
  for (const Case& c : cases) {
    const String rule = IndexPercentageRule(c.percentage);
    SCOPED_TRACE(rule);
    EXPECT_NE(rule.find(c.asChange), String::npos);
    EXPECT_NE(rule.find(c.asShown), String::npos);
    EXPECT_NE(rule.find(c.advice), String::npos);
    EXPECT_NE(rule.find("under 50% either way"), String::npos);
  }
}

// Whether the period liquidates a pool: a FIFO below half a rounding unit, or a current index
// (as the engine takes it) not above 0.
TEST(PoolLiquidates, ByFifoBelowHalfAUnitOrByAnIndexOfZero) {
  struct Case {
    Double fifo;
    Double takenIndex;
    Integer roundToThousands;
    bool liquidates;
  };
  const Case cases[] = {
      {820400, 1.02, 0, false},  {820400, IndexOfEntry(-2, false), 0, true},  // -2 as the engine takes it
      {820400, 0, 0, true},      {820400, -0.5, 0, true},                     // -2.5 as the engine takes it
      {820400, 1, 0, false},     {820400, 10, 0, false},
      {0, 1.02, 0, true},        {0.49, 1.02, 0, true},   {0.5, 1.02, 0, false},
      {0.00049, 1.02, -3, true}, {0.0005, 1.02, -3, false}, {0.4, 1.02, -3, false},  // in thousands
      {-1, 1.02, 0, true},       {820400, std::nan(""), 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.fifo) + " at " + std::to_string(k.takenIndex) + ", rounding " +
                 std::to_string(k.roundToThousands));
    EXPECT_EQ(PoolLiquidates(k.fifo, k.takenIndex, k.roundToThousands), k.liquidates);
  }
}

// The average index: each pool's FIFO over its own deflated FIFO; a pool without an index
// above 0 (liquidated by -2) and a pool without FIFO add nothing.
TEST(FifoWeightedIndex, LeavesOutALiquidatedPool) {
  FifoWeightedIndex index;
  EXPECT_FALSE(index.HasAverage());
  index.Add(1745200, 1.022);
  index.Add(820400, IndexOfEntry(-2, false));
  index.Add(0, 1.018);
  index.Add(1222600, 1);
  index.Add(270100, 1.021);
  ASSERT_TRUE(index.HasAverage());
  const Double hand = (1745200.0 + 1222600 + 270100) / (1745200 / 1.022 + 1222600 + 270100 / 1.021);
  EXPECT_DOUBLE_EQ(index.Average(), hand);
}

// A stored period: one in which the pool was liquidated while it kept its FIFO (nothing at
// base) adds nothing whatever index it carries (1, as the close stores it), so the figure
// after the close is the one before it.
// The two rules every road that tells a liquidated period reads (the rebuilt inputs file of
// a closed period, Screen 3, Reports 16, 18a and 19, the averages): a period liquidated the
// pool when nothing is left at base nor of its LIFO inventory; it was liquidated by the
// index -2 (and is closed again by it) only when its FIFO would not liquidate the pool by
// itself. A negative FIFO or one below half a rounding unit liquidates by itself; a retail
// layer at a LIFO cost complement of 0 keeps its inventory at base and is no liquidation.
TEST(PeriodLiquidation, TheTwoRulesOverEveryKindOfPeriod) {
  struct Case {
    const char* name;
    Double fifo, inventoryAtBase, lifoInventory;
    Integer roundToThousands;
    bool liquidates, byTheIndex;
  };
  const Case cases[] = {
      {"ordinary", 1745200, 1707632, 1600000, 0, false, false},
      {"liquidated by -2, FIFO kept", 820400, 0, 0, 0, true, true},
      {"liquidated by -2, a dollar kept", 1, 0, 0, 0, true, true},
      {"FIFO of 0", 0, 0, 0, 0, true, false},
      {"negative FIFO", -132.02, 0, 0, 0, true, false},
      {"FIFO below half a dollar", 0.4, 0, 0, 0, true, false},
      {"FIFO of half a dollar by -2", 0.5, 0, 0, 0, true, true},
      {"in thousands: 0.4 thousand by -2", 0.4, 0, 0, -3, true, true},
      {"in thousands: below half a unit", 0.0004, 0, 0, -3, true, false},
      {"base layer at no LIFO cost", 2032861.91, 2032861.91, 0, 0, false, false},
      {"layers at no LIFO cost, decreased", 1900000, 1790433.2, 0, 0, false, false},
      {"negative LIFO inventory typed, at base kept", 1000, 900, -5, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PeriodLiquidatesPool(c.lifoInventory, c.inventoryAtBase), c.liquidates);
    EXPECT_EQ(c.liquidates && PeriodLiquidatedKeepingFifo(c.fifo, c.inventoryAtBase, c.roundToThousands), c.byTheIndex);
    // The averages leave out every liquidated period (its FIFO has no index of its own),
    // a negative FIFO too, as Screen 3 leaves out the pool the period under way liquidates.
    FifoWeightedIndex one;
    one.AddPeriod(c.fifo, 1.05, c.inventoryAtBase);
    EXPECT_EQ(one.HasAverage(), !c.liquidates && c.fifo != 0);
  }
}

TEST(FifoWeightedIndex, LeavesOutAStoredPeriodLiquidatedWhileKeepingItsFifo) {
  struct Case {
    Double fifo, index, inventoryAtBase;
    bool counts;
  };
  const Case cases[] = {
      {1745200, 1.022f, 1707632, true},   // ordinary
      {820400, 1, 0, false},              // liquidated by -2: the carried index, nothing at base
      {820400, 0, 0, false},              // the same stored by an older close with 0
      {0, 1.018f, 0, false},              // liquidated by a FIFO of 0
      {1222600, 1, 1222600, true},        // an index of exactly 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fifo) + " at " + std::to_string(c.index) + ", at base " +
                 std::to_string(c.inventoryAtBase));
    EXPECT_EQ(PeriodLiquidatedKeepingFifo(c.fifo, c.inventoryAtBase, 0), c.fifo != 0 && !c.counts);
    FifoWeightedIndex one;
    one.AddPeriod(c.fifo, c.index, c.inventoryAtBase);
    EXPECT_EQ(one.HasAverage(), c.counts);
    if (c.counts) {
      EXPECT_DOUBLE_EQ(one.Average(), c.index);
    }
  }
  FifoWeightedIndex all;
  for (const Case& c : cases) all.AddPeriod(c.fifo, c.index, c.inventoryAtBase);
  EXPECT_DOUBLE_EQ(all.Average(), (1745200.0 + 1222600) / (1745200 / static_cast<Double>(1.022f) + 1222600));
}

}  // namespace
}  // namespace tw
