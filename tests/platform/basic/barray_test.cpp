/*
 * Pins down arrays whose lower and upper bounds are both set by the caller and both valid as
 * subscripts, in one and two dimensions. The tests go from bounds checks to resizing to
 * whole-array assignment. Each builds its own arrays, so they can run in any order.
 */
#include "platform/basic/barray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace tw {
namespace {

TEST(BArray, BoundsAreInclusiveAndOutsideRaisesNine) {
  BArray<float> a(1937, 2100);
  EXPECT_EQ(a.LBound(), 1937);
  EXPECT_EQ(a.UBound(), 2100);
  a(1937) = 1.5f;
  a(2100) = 2.5f;
  EXPECT_FLOAT_EQ(a(1937), 1.5f);
  try {
    a(2101) = 0;
    FAIL() << "expected error 9";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.Number(), 9);
    EXPECT_STREQ(e.what(), "Subscript out of range");
  }
  // Get hands back its second argument instead of raising: 1936 is one below the lower bound, so
  // the result is -1.
  EXPECT_EQ(a.Get(1936, -1.0f), -1.0f);
}

TEST(BArray, ReDimZeroesAndPreserveKeeps) {
  BArray<int> a(0, 3);
  a(2) = 7;
  a.ReDimPreserve(10);
  EXPECT_EQ(a(2), 7);
  EXPECT_EQ(a(10), 0);
  a.ReDim(0, 5);
  EXPECT_EQ(a(2), 0);
  BArray2<double> m(0, 2, 1, 3);
  m(2, 3) = 4;
  EXPECT_EQ(m(2, 3), 4);
  // 3 is past the first dimension's upper bound of 2 while 1 is valid in the second, so one bad
  // subscript is enough to raise.
  EXPECT_THROW(m(3, 1), BasicError);
}

// A copy writes only the elements that change, yet leaves the copy identical to its source
// to the bit: a -0.0 over a 0.0, a NaN, a text of another length, other bounds.
TEST(BArray, ACopyIsItsSourceToTheBit) {
  BArray<double> numbers(0, 3), numbersFrom(0, 3);
  numbersFrom(1) = -0.0;
  numbersFrom(2) = std::numeric_limits<double>::quiet_NaN();
  numbersFrom(3) = 1.0 / 3;
  numbers = numbersFrom;
  // Compared as bytes because == would take -0.0 for 0.0 and find a NaN unequal to itself.
  for (long i = 0; i <= 3; ++i) EXPECT_EQ(std::memcmp(&numbers(i), &numbersFrom(i), sizeof(double)), 0) << i;
  EXPECT_TRUE(std::signbit(numbers(1)));
  numbers = numbers;  // over itself: unchanged
  EXPECT_TRUE(std::isnan(numbers(2)));

  BArray<std::string> texts(1, 3), textsFrom(1, 3);
  texts(1) = "kept";
  textsFrom(1) = "kept";
  texts(2) = "a longer text than the other";
  textsFrom(2) = "short";
  texts(3) = "gone";
  texts = textsFrom;
  EXPECT_EQ(texts(1), "kept");
  EXPECT_EQ(texts(2), "short");
  EXPECT_EQ(texts(3), "");

  BArray<int> other(5, 9);
  other = BArray<int>(0, 1);
  EXPECT_EQ(other.LBound(), 0);
  EXPECT_EQ(other.UBound(), 1);
  other = BArray<int>();
  // An empty array has its upper bound one below its lower, so a loop from LBound to UBound runs
  // zero times.
  EXPECT_EQ(other.UBound(), other.LBound() - 1);

  // Both grids hold 2 by 2 elements, so an equal size must not lead the copy to keep the old
  // bounds.
  BArray2<float> grid(0, 1, 0, 1), gridFrom(1, 2, 3, 4);
  gridFrom(2, 4) = -0.0f;
  grid = gridFrom;
  EXPECT_EQ(grid.LBound(2), 3);
  EXPECT_TRUE(std::signbit(grid(2, 4)));
}

}  // namespace
}  // namespace tw
