/*
 * Checks how Format writes a number, date or text under a picture, mostly through tables of
 * picture, value and exact text. The value is first matched to the picture: numeric text is read
 * as a number, and a number under a date picture as a serial. A number then picks its section by
 * sign, is scaled for percent or trailing commas, and is rounded on its decimal text, not its
 * binary value. TenDecimalsText is held to the same results as one of these pictures, so a change
 * to Format's rounding must be made in both.
 */
#include "platform/basic/format.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/basic/dates.h"
#include "platform/basic/error.h"
#include "platform/basic/ten_decimals.h"

namespace tw {
namespace {

// One number, its picture and the exact text wanted, including any bare point: "#" drops a zero
// that "0" would show, but the point stays, so 0 under "#,###.###" is "." and 1 is "1.".
struct PictureCase {
  const char* picture;
  double value;
  const char* expected;
};

// Every number picture the program's procedures and grids use, with values that show
// their placeholders, grouping, rounding and empty whole parts.
const PictureCase kProgramPictures[] = {
    // LIFO inputs file
    {"#,###.###", 1234567.8912, "1,234,567.891"},
    {"#,###.###", 0.5, ".5"},
    {"#,###.###", 0, "."},
    {"#,###.###", 1, "1."},
    {"#,###.###", -1234.5, "-1,234.5"},
    {"0.#########", 1.05, "1.05"},
    {"0.#########", 1, "1."},
    {"0.#########", 1.0523, "1.0523"},
    {"0.#########", 0.1234567891234, "0.123456789"},
    {"0.########", 0.987654321, "0.98765432"},
    {"0.########", 0, "0."},
    {"#,##0", 1234567.4, "1,234,567"},
    {"#,##0", 0, "0"},
    {"#,##0", -1234.5, "-1,235"},
    {"#,##0", 999.5, "1,000"},
    // history and report amounts
    {"#,###,###,##0.000", 1234567.8912, "1,234,567.891"},
    {"#,###,###,##0.000", 0, "0.000"},
    {"#,###,###,##0.000", -0.5, "-0.500"},
    {"#,###,###,##0.000", 1.2125, "1.213"},
    {"#,###,###,##0.000000", 1234.5, "1,234.500000"},
    {"#,###,###,##0", 9876543210.0, "9,876,543,210"},
    {"#,###,###,###", 0, ""},
    {"#,###,###,###", 1234, "1,234"},
    {"###,###,##0", 1234567, "1,234,567"},
    {"###,###", 0, ""},
    {"###,###", 123456789, "123,456,789"},
    {"###,#", 1234, "1,234"},
    {"#,###", 0, ""},
    {"#,###", 5, "5"},
    {"#,###", 1234.49, "1,234"},
    {"$#,###", 1234, "$1,234"},
    {"$#,###", -1234, "-$1,234"},
    {"$###,###", 1234567, "$1,234,567"},
    {"$###,###", 0, "$"},
    {"#,##0.00", 1234.555, "1,234.56"},
    {"#,##0.000", 0.0005, "0.001"},
    {"#,##0.0000", 1.23456, "1.2346"},
    {"#,##0.0", 0.05, "0.1"},
    {"#,##0.000000", 1e6, "1,000,000.000000"},
    {"#,###.0", 0.04, ".0"},
    {"#,###.00", 1234.5, "1,234.50"},
    {"#,###.000", 0.5, ".500"},
    // indexes, complements and rates
    {"#.000000", 1.05, "1.050000"},
    {"#.000000", 0.9876545, ".987655"},
    {"#.000000", 0, ".000000"},
    {"0.000000", 0.9876545, "0.987655"},
    {"0.######", 1.0500004, "1.05"},
    {"0.######", 1.23456789, "1.234568"},
    {"0.######", 0, "0."},
    {"#.######", 0.5, ".5"},
    {"#.######", 2, "2."},
    {"#.00000000", 1.123456789, "1.12345679"},
    {"#.00000000##", 1.123456789012, "1.123456789"},
    {"#.00000000##", 1.5, "1.50000000"},
    {"#.0000000000", 1.05, "1.0500000000"},
    {"0.0000000000", 0.5, "0.5000000000"},
    {"#.0###########", 1.05, "1.05"},
    {"#.0###########", 2, "2.0"},
    {"#.0###########", 1.0 / 3, ".333333333333"},  // 12 decimals
    {"#.0#######", 1.5, "1.5"},
    {"#.0#######", 1.123456789, "1.12345679"},
    {"#.0#####", 3, "3.0"},
    {"#.########", 1.05, "1.05"},
    {"#.#####0", 1.05, "1.050000"},
    {"#.#####0", 0.5, ".500000"},
    {"#.00#", 1.5, "1.50"},
    {"#.00#", 1.2345, "1.235"},
    {"###.0##", 1.2345, "1.235"},
    {"###.0##", 12, "12.0"},
    {"###.0", 1.05, "1.1"},
    {"###.000", 0.5, ".500"},
    {"###.000###)", 0.5, ".500)"},
    {"###.000###)", 0.123456789, ".123457)"},
    {"###.000###)", -0.25, "-.250)"},
    {"##.000", 12.3456, "12.346"},
    {"##.000", 123.4, "123.400"},
    {"#0.000", 0.5, "0.500"},
    {"##0.00", 4.5, "4.50"},
    {"##0.00", 0.004, "0.00"},
    {"##0.00", 100, "100.00"},
    {"##0", 0.4, "0"},
    {"###0", 12345.5, "12346"},
    {"###0.000", 1.0005, "1.001"},
    {"###0.00000", 0.5, "0.50000"},
    {"###0.000000", 1.05, "1.050000"},
    {"####.000000", 1.05, "1.050000"},
    {"####", 0, ""},
    {"####", 999.9996, "1000"},
    {"###", 12.5, "13"},
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0", 0.4, "0"},
    {"#", 0, ""},
    {"#", 7, "7"},
    {"0.0", 0.05, "0.1"},
    {"0.00", 1.005, "1.01"},
    {"0.00", 0.125, "0.13"},
    {"###,###.00#####", 0.5, ".50"},
    {"###,###.00#####", 0.123456789, ".1234568"},
    {"###,###.00#####", 1234.5, "1,234.50"},
    // percentages
    {"#.0%", 0.1234, "12.3%"},
    {"#.0%", 0.0004, ".0%"},
    {"###.0%", 1.5, "150.0%"},
    {"#0.000%", 0.0523, "5.230%"},
    {"#0.000%", -0.01, "-1.000%"},
    {"###.##%", 0.12345, "12.35%"},
    {"###.##%", 1, "100.%"},
};

// The table pins these rules. A comma between placeholders groups by thousands wherever it stands,
// so "###,#" gives "1,234". A "0" forces every decimal place up to it: "#.#####0" writes 1.05 as
// "1.050000", while "#.########" stops at "1.05". Whole digits beyond the placeholders are still
// written. The minus sign goes before a literal, as in "-$1,234", and the literal stays when no
// digit is shown. A percent sign multiplies by 100 before rounding: 0.1234 under "#.0%" is 12.34,
// then "12.3%".
TEST(Format, EveryProgramPicture) {
  for (const PictureCase& c : kProgramPictures) {
    // The traced value has six decimals only, so the picture is the surer way to find a failing
    // row.
    SCOPED_TRACE(std::string(c.picture) + " of " + std::to_string(c.value));
    EXPECT_EQ(Format(c.value, c.picture), c.expected);
  }
}

TEST(Format, RoundingIsHalfAwayFromZeroOnTheFifteenDigitText) {
  // 1.005 is held as 1.00499999999999989...; its 15-digit text 1.00500000000000 rounds up.
  EXPECT_EQ(Format(1.005, "0.00"), "1.01");
  EXPECT_EQ(Format(-1.005, "0.00"), "-1.01");
  EXPECT_EQ(Format(1.2125, "0.000"), "1.213");
  // With 1.5 giving 2, this tells the rule from half-to-even rounding, which would give 0 here.
  EXPECT_EQ(Format(0.5, "0"), "1");
  EXPECT_EQ(Format(1.5, "0"), "2");
  // The carry must run through the decimals into the whole part and add a digit there.
  EXPECT_EQ(Format(99.995, "#,##0.00"), "100.00");
  // 1e20 is past the 64-bit integer range, so the digits can't come from a cast to an integer.
  EXPECT_EQ(Format(1e20, "#,##0"), "100,000,000,000,000,000,000");
  // Only fifteen significant digits are kept: 123456789012345678 rounds to 123456789012346, and
  // zeros fill the last three places.
  EXPECT_EQ(Format(123456789012345678.0, "0"), "123456789012346000");
  EXPECT_EQ(Format(0.000001, "0.00"), "0.00");
  // A negative value that rounds to zero keeps its sign under a one-section picture.
  EXPECT_EQ(Format(-0.001, "0.00"), "-0.00");
}

TEST(Format, SingleIsTakenThroughItsSevenDigitText) {
  const float index = 1.05f;  // held as 1.04999995...
  EXPECT_EQ(Format(index, "0.##########"), "1.05");
  EXPECT_EQ(Format(index, "#.0000000000"), "1.0500000000");
  // Widening to double first loses the seven-digit rule: the value is then written to ten places
  // as it is held, 1.0499999523. Callers must pass a float as a float to get 1.0500000000.
  EXPECT_EQ(Format(static_cast<double>(index), "#.0000000000"), "1.0499999523");
  EXPECT_EQ(Format(0.1f, "0.000000000"), "0.100000000");
  EXPECT_EQ(Format(2.675f, "0.00"), "2.68");
  EXPECT_EQ(Format(1234567.0f, "#,##0"), "1,234,567");
}

// The ten-decimal text of a number is the picture's text less a trailing point, for every
// kind of value: whole, cents, beyond ten decimals, rounding up through every digit, tiny,
// fifteen digits and past them, negative and a negative that rounds to nothing.
TEST(Format, TenDecimalsTextIsThePictureTextWithoutATrailingPoint) {
  struct Case {
    double value;
    const char* expected;
  };
  // The sign follows the value, not the sign bit: -0.0 gives "0", but -0.00000000004, below zero
  // before rounding, gives "-0". At the eleventh decimal, 0.12345678905 rounds up to end in 91,
  // while 0.123456789049 rounds down and loses its trailing zero.
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1234, "1234"},
      {-1234, "-1234"},
      {265300.40, "265300.4"},
      {0.05, "0.05"},
      {-0.05, "-0.05"},
      {1.005, "1.005"},
      {0.12345678905, "0.1234567891"},
      {0.123456789049, "0.123456789"},
      {9.99999999996, "10"},
      {-9.99999999996, "-10"},
      {0.00000000005, "0.0000000001"},
      {0.00000000004, "0"},
      {-0.00000000004, "-0"},
      {1e-20, "0"},
      {123456789012345.6, "123456789012346"},
      {1e20, "100000000000000000000"},
      {2195801.20, "2195801.2"},
      {1.0 / 3.0, "0.3333333333"},
      {999999999999999.0, "999999999999999"},
      {-1e15, "-1000000000000000"},
      {0.1 + 0.2, "0.3"},
  };
  for (const Case& c : cases) {
    String pictured = Format(c.value, "0.##########");
    // A whole number leaves the picture's point behind, "1234.", which TenDecimalsText doesn't
    // write. The empty check comes first because back() on an empty string is undefined.
    if (!pictured.empty() && pictured.back() == '.') pictured.pop_back();
    EXPECT_EQ(TenDecimalsText(c.value), c.expected) << c.value;
    EXPECT_EQ(TenDecimalsText(c.value), pictured) << c.value;
  }
  // A spread of values of every size, whole and not, against the picture's text.
  for (int e = -14; e <= 18; ++e) {
    // 9.999999999999 carries through every digit and 4.4999999999995 lies just under a half.
    // Scaled from 1e-14 to 1e18, the values run from far below the tenth decimal to well past
    // fifteen digits.
    for (double m : {1.0, 1.5, 2.675, 7.0 / 9.0, 9.999999999999, 4.4999999999995}) {
      for (double sign : {1.0, -1.0}) {
        const double v = sign * m * std::pow(10.0, e);
        String pictured = Format(v, "0.##########");
        if (!pictured.empty() && pictured.back() == '.') pictured.pop_back();
        EXPECT_EQ(TenDecimalsText(v), pictured) << v;
      }
    }
  }
}

TEST(Format, SectionsLiteralsAndScaling) {
  struct Case {
    const char* picture;
    double value;
    const char* expected;
  };
  // Sections stand for positive, negative and zero. A negative section brings its own marks, so
  // -1234 under "(#,##0)" has no minus sign; without a zero section, zero uses the first. A
  // trailing comma divides by 1000: 1234567 becomes 1234.567, then "1,235". An escaped percent
  // sign is only a character, so 5 stays 5. In "##-##" the digits fill from the right and the
  // spare ones go in front: "123-45".
  const Case cases[] = {
      {"#,##0;(#,##0)", -1234, "(1,234)"},
      {"#,##0;(#,##0)", 1234, "1,234"},
      {"#,##0;(#,##0)", 0, "0"},
      {"#,##0;(#,##0);\\-", 0, "-"},
      {"0.00;;\"zero\"", 0, "zero"},
      {"0.00;;\"zero\"", -1.5, "-1.50"},  // empty negative section: the first, with "-"
      {"0;\"neg \"0;\"nil\";\"null\"", -3, "neg 3"},
      {"\"Total: \"#,##0", 1234, "Total: 1,234"},
      {"\\$0.00", 5, "$5.00"},
      {"0\\%", 5, "5%"},
      {"##-##", 12345, "123-45"},
      {"(###) ###-####", 5551234567.0, "(555) 123-4567"},
      {"#,##0,", 1234567, "1,235"},
      {".00", 12.5, "12.50"},
      {"+###.##", 1.5, "+1.5"},
      {"+###.##", -1.5, "-+1.5"},
      {"E   #.000000", 1.05, "E   1.050000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(Format(c.value, c.picture), c.expected);
  }
  EXPECT_EQ(Format(Long{1234}, "#,##0"), "1,234");
  EXPECT_EQ(Format(Integer{-5}, "0.0"), "-5.0");
}

TEST(Format, NoPictureAndTextArguments) {
  EXPECT_EQ(Format(0.5), "0.5");
  EXPECT_EQ(Format(0.5, ""), "0.5");
  EXPECT_EQ(Format(String(""), "0.00"), "");
  // Text that is neither number nor date comes back unchanged; "1,234.5" and " 2 " are read as
  // numbers in spite of the comma and the blanks.
  EXPECT_EQ(Format("abc", "0.00"), "abc");
  EXPECT_EQ(Format("1,234.5", "#,##0.00"), "1,234.50");
  EXPECT_EQ(Format(" 2 ", "0.0"), "2.0");
  EXPECT_EQ(Format("12/31/2009", "yyyymmdd"), "20091231");
}

TEST(Format, DatePictures) {
  // The single-digit month and day show whether a picture pads with zeros, and the afternoon hour
  // whether it uses the 12-hour clock.
  const DateTime d = DateSerial(2010, 1, 5) + TimeSerial(15, 4, 5).serial;
  const DateTime dec = DateSerial(2009, 12, 31);
  struct Case {
    DateTime value;
    const char* picture;
    const char* expected;
  };
  // "mm" after an hour means minutes, elsewhere the month; "nn" is minutes. Hours run to 23 unless
  // the picture has an AM/PM mark. Weekdays and weeks start on Sunday: 1 January 2010 was a
  // Friday, so week 2 starts on the 3rd and holds the 5th.
  const Case cases[] = {
      {d, "m/d/yyyy", "1/5/2010"},
      {dec, "m/d/yyyy", "12/31/2009"},
      {d, "mm/dd/yyyy", "01/05/2010"},
      {d, "mm-dd-yyyy", "01-05-2010"},
      {d, "hh:mm:ss", "15:04:05"},
      {d, "h:mm:ss", "15:04:05"},
      {d, "h:mm AM/PM", "3:04 PM"},
      {d, "h:mm am/pm", "3:04 pm"},
      {d, "h:nn a/p", "3:04 p"},
      {d, "yyyymmdd", "20100105"},
      {d, "yyyymm", "201001"},
      {d, "dd-mmm-yy", "05-Jan-10"},
      {d, "MM/DD/YYYY", "01/05/2010"},
      {d, "dddd, mmmm d, yyyy", "Tuesday, January 5, 2010"},
      {d, "ddd d mmm", "Tue 5 Jan"},
      {d, "\"Date: \"m/d", "Date: 1/5"},
      {d, "q", "1"},
      {dec, "y", "365"},
      {d, "w", "3"},
      {d, "ww", "2"},
      {d, "c", "1/5/2010 3:04:05 PM"},
      {d, "ddddd", "1/5/2010"},
      {d, "ttttt", "3:04:05 PM"},
      {d, "General Date", "1/5/2010 3:04:05 PM"},
      {d, "Short Date", "1/5/2010"},
      {d, "short date", "1/5/2010"},
      {DateSerial(2010, 1, 5), "General Date", "1/5/2010"},
      {TimeSerial(0, 0, 0), "hh:mm AM/PM", "12:00 AM"},
      {TimeSerial(12, 30, 0), "h:mm AM/PM", "12:30 PM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(Format(c.value, c.picture), c.expected);
  }
  // A number under a date picture is a date serial; a date under a number picture its serial.
  EXPECT_EQ(Format(40178.0, "m/d/yyyy"), "12/31/2009");
  EXPECT_EQ(Format(dec, "#,##0"), "40,178");
  EXPECT_EQ(Format(d), "1/5/2010 3:04:05 PM");
  try {
    Format(1e10, "m/d/yyyy");
    // Reached only if Format returns, so a missing error fails the test.
    FAIL() << "expected error 6";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.Number(), 6);
  }
}

// A picture is taken apart once and kept: each gives its own text every time, whatever was
// formatted with other pictures between.
TEST(Format, APictureGivesTheSameTextEveryTimeWhateverWasFormattedBetween) {
  // One two-section picture comes twice, with values of opposite sign: the section must be chosen
  // anew for each value, not kept with the picture.
  const struct {
    Double value;
    const char* picture;
    const char* want;
  } cases[] = {
      {1234.5, "#,##0.00", "1,234.50"},
      {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
      {1234.5, "#,##0.00;(#,##0.00)", "1,234.50"},
      {0, "0.0;-0.0;\"none\"", "none"},
      {0.5, "0%", "50%"},
      {45292, "m/d/yyyy", "1/1/2024"},
      {0.123456789, "0.000000", "0.123457"},
  };
  // From the second round on, each picture has been used before with others in between, so a stale
  // or mixed-up kept picture would show.
  for (int round = 0; round < 3; ++round) {
    for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.picture), c.want) << c.picture;
  }
}

}  // namespace
}  // namespace tw
