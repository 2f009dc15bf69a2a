/*
 * Checks arithmetic and conversions that follow Visual Basic's rules: a result out of range raises
 * error 6, division by zero 11 and unreadable text 13. ErrorOf runs a lambda and yields the number
 * of the error raised in it, so failures are compared as plain integers. Larger sets of inputs sit
 * in tables, and SCOPED_TRACE names the failing row by its input or expected text.
 */
#include "platform/basic/convert.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "tests/support/error_of.h"

namespace tw {
namespace {

using test_support::ErrorOf;

TEST(CheckedArithmetic, IntegerAndLongOverflowRaiseSix) {
  EXPECT_EQ(IntegerAdd(32766, 1), 32767);
  EXPECT_EQ(IntegerSub(-32767, 1), -32768);
  // 181 * 181 is 32761, so the product still fits in 16 bits, while 200 * 200 = 40000 below does
  // not.
  EXPECT_EQ(IntegerMul(-181, 181), -32761);
  EXPECT_EQ(ErrorOf([] { IntegerAdd(32767, 1); }), 6);
  EXPECT_EQ(ErrorOf([] { IntegerSub(-32768, 1); }), 6);
  EXPECT_EQ(ErrorOf([] { IntegerMul(200, 200); }), 6);
  // The 16-bit range ends at 32767, so -32768 has no positive counterpart; Abs fails on it for the
  // same reason.
  EXPECT_EQ(ErrorOf([] { IntegerNeg(-32768); }), 6);
  EXPECT_EQ(LongAdd(2147483646, 1), 2147483647);
  EXPECT_EQ(ErrorOf([] { LongAdd(2147483647, 1); }), 6);
  // The product is 2 to the power 31, exactly one more than the largest Long.
  EXPECT_EQ(ErrorOf([] { LongMul(65536, 32768); }), 6);
  EXPECT_EQ(ErrorOf([] { CheckInteger(40000); }), 6);
  // The multiplication has already become infinity before the call, so CheckDouble has to
  // recognise an infinite argument.
  EXPECT_EQ(ErrorOf([] { CheckDouble(1e308 * 10); }), 6);
}

TEST(Conversions, CIntAndCLngRoundHalfToEvenAndOverflow) {
  struct Case {
    double in;
    long expected;  // LONG_MIN marks error 6
  };
  // A half goes to the even neighbour, and the range is judged after rounding: 32767.4 becomes
  // 32767 and fits, 32767.5 becomes 32768 and overflows, while -32768.5 becomes -32768 and fits.
  const Case integerCases[] = {
      {2.5, 2},        {3.5, 4},         {-2.5, -2},     {-3.5, -4},       {2.4999, 2},   {-0.5, 0},
      {32767.4, 32767}, {32767.5, LONG_MIN}, {-32768.5, -32768}, {-32769, LONG_MIN}, {1e10, LONG_MIN},
  };
  for (const Case& c : integerCases) {
    SCOPED_TRACE(c.in);
    if (c.expected == LONG_MIN) {
      EXPECT_EQ(ErrorOf([&] { CInt(c.in); }), 6);
    } else {
      EXPECT_EQ(CInt(c.in), c.expected);
    }
  }
  EXPECT_EQ(CLng(2147483646.5), 2147483646);
  EXPECT_EQ(CLng(-2147483648.5), INT32_MIN);
  EXPECT_EQ(ErrorOf([] { CLng(2147483647.5); }), 6);
  // A Single value is rounded as it is held: 0.5f + 2 is exactly 2.5.
  EXPECT_EQ(CInt(static_cast<Single>(2.5f)), 2);
  EXPECT_EQ(ErrorOf([] { CSng(1e39); }), 6);
  EXPECT_FLOAT_EQ(CSng(1.05), 1.05f);
}

TEST(Conversions, TextConversionsRaiseThirteenOnMismatch) {
  struct Case {
    const char* text;
    double value;
  };
  // A minus may stand before or after the currency sign or at the end, and parentheses also
  // negate. D works as an exponent letter like E. &HFFFF fills 16 bits and is read as signed,
  // hence -1.
  const Case ok[] = {
      {"12", 12},        {" 5 ", 5},          {"-12.5", -12.5},     {"+3", 3},       {"1,234.50", 1234.5},
      {"$1,234.50", 1234.5}, {"-$5", -5},     {"$-5", -5},          {"(12)", -12},   {"12-", -12},
      {"1e3", 1000},     {"2.5D-1", 0.25},    {".5", 0.5},          {"5.", 5},       {"&HFF", 255},
      {"&HFFFF", -1},    {"&O17", 15},        {"12$", 12},
  };
  for (const Case& c : ok) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(IsNumeric(c.text));
    EXPECT_DOUBLE_EQ(CDbl(c.text), c.value);
  }
  // Incomplete notations are refused as a whole, such as an exponent without digits or a single
  // parenthesis; no leading part is salvaged, so "12abc" fails here although Val takes the leading
  // number from such text.
  const char* bad[] = {"", "   ", "abc", ".", "-", "$", "1.2.3", "12abc", "1e", "5%", ",5", "(12", "12)",
                       "--5", "1 2", "&H", "&HG1", "$$5"};
  for (const char* t : bad) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(IsNumeric(t));
    EXPECT_EQ(ErrorOf([&] { CDbl(t); }), 13);
  }
  EXPECT_EQ(ErrorOf([] { CInt("abc"); }), 13);
  EXPECT_EQ(ErrorOf([] { CInt(""); }), 13);
  // Text that reads as a number but does not fit the target gives 6; 13 is kept for text that is
  // no number.
  EXPECT_EQ(ErrorOf([] { CInt("40000"); }), 6);
  EXPECT_EQ(ErrorOf([] { CDbl("1e999"); }), 6);
  EXPECT_EQ(CInt("2.5"), 2);
  EXPECT_EQ(CLng("1,000,000"), 1000000);
}

TEST(Conversions, ValReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // Reading skips blanks, tabs and line feeds even between digits, so "1 234" gives 1234, and
  // stops at the first character that cannot continue the number, so "1,234.50" gives 1. An
  // exponent without digits is dropped: "1e+" gives 1. &HFFFF is -1 as a 16-bit value, but &H10000
  // needs more bits and stays 65536.
  const Case cases[] = {
      {"", 0},          {"abc", 0},       {"  -12.5 %", -12.5}, {"1 234", 1234},  {"1,234.50", 1},
      {"$12", 0},       {"X", 0},         {"1.2.3", 1.2},       {"1e3", 1000},    {"1D2", 100},
      {"1e", 1},        {"1e+", 1},       {".5", 0.5},          {"-.5", -0.5},    {"+3", 3},
      {"12-5", 12},     {"\t7\n8", 78},   {"--5", 0},           {"&HFF", 255},    {"&HFFFF", -1},
      {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&O17", 15},     {"&Z1", 0},       {"12/31/2009", 12},
      {"2009", 2009},   {"-", 0},         {".", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(Val(c.text), c.value);
  }
  // Unreadable text yields 0 without an error, yet a number too large for a Double still raises.
  EXPECT_EQ(ErrorOf([] { Val("1e999"); }), 6);
}

TEST(Conversions, IntFixSgnAbs) {
  // Int rounds down and Fix cuts towards zero, so they differ only for negative fractions.
  EXPECT_EQ(Int(-2.5), -3.0);
  EXPECT_EQ(Fix(-2.5), -2.0);
  EXPECT_EQ(Int(2.7), 2.0);
  EXPECT_EQ(Int(2.5f), 2.0f);
  EXPECT_EQ(Fix(-2.5f), -2.0f);
  EXPECT_EQ(Int(Long{7}), 7);
  EXPECT_EQ(Sgn(-0.1), -1);
  EXPECT_EQ(Sgn(0.0), 0);
  EXPECT_EQ(Sgn(Integer{5}), 1);
  EXPECT_EQ(Abs(-2.5), 2.5);
  EXPECT_EQ(Abs(Integer{-5}), 5);
  EXPECT_EQ(ErrorOf([] { Abs(Integer{-32768}); }), 6);
  EXPECT_EQ(ErrorOf([] { Abs(Long{INT32_MIN}); }), 6);
}

TEST(Division, DivisionByZeroRaisesElevenAndIntegerDivisionRoundsOperands) {
  EXPECT_DOUBLE_EQ(Divide(1, 4), 0.25);
  EXPECT_EQ(ErrorOf([] { Divide(1, 0); }), 11);
  EXPECT_EQ(ErrorOf([] { Divide(-1, 0); }), 11);
  // Zero over zero gives 6 and not 11, so a test of the divisor alone cannot choose the error.
  EXPECT_EQ(ErrorOf([] { Divide(0, 0); }), 6);
  EXPECT_EQ(ErrorOf([] { Divide(1e308, 1e-308); }), 6);
  EXPECT_FLOAT_EQ(DivideSingle(1.0f, 3.0f), 1.0f / 3.0f);
  EXPECT_EQ(ErrorOf([] { DivideSingle(1.0f, 0.0f); }), 11);

  struct Case {
    double x, y;
    long div, mod;
  };
  // Both operands are rounded to whole numbers first, then the quotient is cut towards zero and
  // the remainder takes the sign of the dividend: -7 by 2 gives -3 and -1, since -3 * 2 - 1 = -7.
  const Case cases[] = {
      {7, 2, 3, 1},   {-7, 2, -3, -1}, {7, -3, -2, 1}, {7.5, 2, 4, 0},  // 7.5 rounds to 8
      {6.5, 2, 3, 0},                                                    // 6.5 rounds to 6
      {80, 80, 1, 0}, {159, 80, 1, 79},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(IntDiv(c.x, c.y), c.div);
    EXPECT_EQ(Mod(c.x, c.y), c.mod);
  }
  EXPECT_EQ(ErrorOf([] { IntDiv(1, 0.4); }), 11);  // 0.4 rounds to 0
  EXPECT_EQ(ErrorOf([] { Mod(1, 0); }), 11);
  // The quotient would be 2147483648, one too large for a Long. The remainder is still 0 and must
  // be returned, although C++ leaves the 32-bit % undefined for this pair.
  EXPECT_EQ(ErrorOf([] { IntDiv(INT32_MIN, -1); }), 6);
  EXPECT_EQ(Mod(INT32_MIN, -1), 0);
}

TEST(NumberText, StrAndCStrUseTheShortestRuntimeText) {
  struct Case {
    double value;
    const char* cstr;
    const char* str;
  };
  // A Double shows at most 15 significant digits, which turns 0.1 + 0.2 into 0.3. Exponent form
  // starts at 1E+15 and is used for 0.00001 but not for 0.0001. Str puts a blank where a minus
  // would go and drops the zero before the point.
  const Case doubles[] = {
      {0, "0", " 0"},
      {0.5, "0.5", " .5"},
      {-0.25, "-0.25", "-.25"},
      {5, "5", " 5"},
      {-12.5, "-12.5", "-12.5"},
      {1.0 / 3, "0.333333333333333", " .333333333333333"},
      {2.0 / 3, "0.666666666666667", " .666666666666667"},
      {1234567.8912, "1234567.8912", " 1234567.8912"},
      {123456789012345.0, "123456789012345", " 123456789012345"},
      {1e15, "1E+15", " 1E+15"},
      {1e16, "1E+16", " 1E+16"},
      {1234567890123456789.0, "1.23456789012346E+18", " 1.23456789012346E+18"},
      {0.0001, "0.0001", " .0001"},
      {0.00001, "1E-05", " 1E-05"},
      {1.5e-7, "1.5E-07", " 1.5E-07"},
      {-1.5e-7, "-1.5E-07", "-1.5E-07"},
      {1e100, "1E+100", " 1E+100"},
      {0.1 + 0.2, "0.3", " .3"},
  };
  for (const Case& c : doubles) {
    SCOPED_TRACE(c.cstr);
    EXPECT_EQ(CStr(c.value), c.cstr);
    EXPECT_EQ(Str(c.value), c.str);
  }
  struct SCase {
    float value;
    const char* cstr;
  };
  // A Single shows at most 7 digits: 1234567 stays plain, while 12345678 has eight and is rounded
  // to 1.234568E+07.
  const SCase singles[] = {
      {1.05f, "1.05"},         {0.1f, "0.1"},           {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
      {16777216.0f, "1.677722E+07"}, {-0.5f, "-0.5"},   {1.0f / 3, "0.3333333"}, {0.00001f, "1E-05"},
  };
  for (const SCase& c : singles) {
    SCOPED_TRACE(c.cstr);
    EXPECT_EQ(CStr(c.value), c.cstr);
  }
  EXPECT_EQ(Str(1.05f), " 1.05");
  EXPECT_EQ(Str(0.5f), " .5");
  EXPECT_EQ(CStr(Integer{-5}), "-5");
  EXPECT_EQ(Str(Integer{5}), " 5");
  EXPECT_EQ(Str(Long{-5}), "-5");
  EXPECT_EQ(CStr(true), "True");
  // The sign of a negative zero must not reach the text.
  EXPECT_EQ(CStr(-0.0), "0");
}

}  // namespace
}  // namespace tw
