#include "platform/basic/barray.h"

#include <gtest/gtest.h>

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
  EXPECT_THROW(m(3, 1), BasicError);
}

}  // namespace
}  // namespace tw
