/*
 * Checks the text functions, which work on CP1252 text with one byte to a character, and the
 * conversions between that and UTF-8. Positions count from 1 and 0 means not found. A length or
 * start beyond the text is mostly tolerated, while a zero start or negative length raises error 5,
 * read through ErrorOf. The encoding tests fix what is lost on the way to CP1252, and how a text
 * that would lose something is detected or quoted instead.
 */
#include "platform/basic/strings.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/basic/error.h"
#include "tests/support/error_of.h"

namespace tw {
namespace {

using test_support::ErrorOf;

TEST(Strings, MidLeftRightAreOneBasedAndClamp) {
  EXPECT_EQ(Mid("12/31/2009", 4), "31/2009");
  EXPECT_EQ(Mid("12/31/2009", 4, 2), "31");
  EXPECT_EQ(Mid("abc", 3, 10), "c");
  // A start past the end gives an empty text, not an error.
  EXPECT_EQ(Mid("abc", 4), "");
  EXPECT_EQ(Mid("abc", 9, 2), "");
  EXPECT_EQ(Mid("abc", 1, 0), "");
  EXPECT_EQ(Left("abc", 2), "ab");
  EXPECT_EQ(Left("abc", 9), "abc");
  EXPECT_EQ(Right("12/31/2009", 2), "09");
  EXPECT_EQ(Right("ab", 5), "ab");
  EXPECT_EQ(Len("abc"), 3);
  EXPECT_EQ(ErrorOf([] { Mid("abc", 0); }), 5);
  EXPECT_EQ(ErrorOf([] { Mid("abc", 1, -1); }), 5);
  EXPECT_EQ(ErrorOf([] { Left("abc", -1); }), 5);
  EXPECT_EQ(ErrorOf([] { Right("abc", -1); }), 5);
}

TEST(Strings, MidStatementKeepsTheLength) {
  String s = "ABCDEF";
  MidAssign(s, 2, "xy");
  EXPECT_EQ(s, "AxyDEF");
  // Only what fits is written: from position 5 of six characters, "12" goes in and "345" is
  // dropped.
  MidAssign(s, 5, "12345");
  EXPECT_EQ(s, "AxyD12");
  s = "ABCDEF";
  // The fourth argument form limits the count, here to one character of "xyz".
  MidAssign(s, 1, 1, "xyz");
  EXPECT_EQ(s, "xBCDEF");
  s = "ABC";
  // Unlike Mid, a start just past the end is an error, as there is nothing to overwrite.
  EXPECT_EQ(ErrorOf([&] { MidAssign(s, 4, "x"); }), 5);
  EXPECT_EQ(ErrorOf([&] { MidAssign(s, 0, "x"); }), 5);
}

TEST(Strings, InStrAndInStrRev) {
  struct Case {
    long start;
    const char* s;
    const char* find;
    CompareMethod compare;
    long expected;
  };
  // The result counts from the beginning of the text, not from the start given: a search from 4
  // finds the second slash at 6.
  const Case cases[] = {
      {1, "12/31/2009", "/", kBinaryCompare, 3},
      {4, "12/31/2009", "/", kBinaryCompare, 6},
      {7, "12/31/2009", "/", kBinaryCompare, 0},
      {1, "Report TOTALS", "totals", kBinaryCompare, 0},
      {1, "Report TOTALS", "totals", kTextCompare, 8},
      {1, "abc", "", kBinaryCompare, 1},
      {3, "abc", "", kBinaryCompare, 3},
      {4, "abc", "", kBinaryCompare, 0},
      {1, "", "", kBinaryCompare, 0},
      {1, "abc", "abcd", kBinaryCompare, 0},
      {9, "abc", "a", kBinaryCompare, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " / " + c.find);
    EXPECT_EQ(InStr(c.start, c.s, c.find, c.compare), c.expected);
  }
  EXPECT_EQ(InStr("C:\\DATA\\AB", "\\"), 3);
  EXPECT_EQ(ErrorOf([] { InStr(0, "abc", "a"); }), 5);

  EXPECT_EQ(InStrRev("C:\\DATA\\AB\\x.prn", "\\"), 11);
  // The search runs backwards from the start position, which is itself included: from 5 it finds
  // the slash at 3, from 6 the one at 6. A start of -1 means the end of the text.
  EXPECT_EQ(InStrRev("12/31/2009", "/", 5), 3);
  EXPECT_EQ(InStrRev("12/31/2009", "/", 6), 6);
  EXPECT_EQ(InStrRev("abcabc", "BC", -1, kTextCompare), 5);
  EXPECT_EQ(InStrRev("abc", "x"), 0);
  EXPECT_EQ(InStrRev("abc", "", 2), 2);
  // A start past the end finds nothing; it isn't pulled back to the last character.
  EXPECT_EQ(InStrRev("abc", "a", 9), 0);
  EXPECT_EQ(ErrorOf([] { InStrRev("abc", "a", 0); }), 5);
}

TEST(Strings, TrimCaseAndBuilders) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(LTrim("  a "), "a ");
  EXPECT_EQ(RTrim("  a "), "  a");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // only blanks are trimmed
  EXPECT_EQ(Trim("    "), "");
  EXPECT_EQ(UCase("Coinfow.Dat"), "COINFOW.DAT");
  EXPECT_EQ(LCase("ABC-1"), "abc-1");
  // CP1252 letters: é/É, š/Š, ÿ/Ÿ; ß and × unchanged.
  EXPECT_EQ(UCase("\xE9\x9A\xFF\xDF\xF7"), "\xC9\x8A\x9F\xDF\xF7");
  // Case pairs don't lie a fixed distance apart: 0x8A and 0x9A differ by 0x10, 0x9F and 0xFF by
  // 0x60. And 0xD7, the multiplication sign, must not turn into 0xF7, the division sign.
  EXPECT_EQ(LCase("\xC9\x8A\x9F\xD7"), "\xE9\x9A\xFF\xD7");
  EXPECT_EQ(Space(3), "   ");
  EXPECT_EQ(StringOf(4, '+'), "++++");
  // Only the first character of a text is repeated.
  EXPECT_EQ(StringOf(2, "xyz"), "xx");
  EXPECT_EQ(Chr(65), "A");
  EXPECT_EQ(Chr(10) + Chr(13), "\n\r");
  EXPECT_EQ(Chr(233), "\xE9");
  EXPECT_EQ(Asc("A"), 65);
  // The byte is taken as unsigned; as a signed char it would give -23.
  EXPECT_EQ(Asc("\xE9"), 233);
  EXPECT_EQ(ErrorOf([] { Space(-1); }), 5);
  EXPECT_EQ(ErrorOf([] { Chr(256); }), 5);
  EXPECT_EQ(ErrorOf([] { Asc(""); }), 5);
  EXPECT_EQ(ErrorOf([] { StringOf(2, ""); }), 5);
}

TEST(Strings, ReplaceStrCompAndFixedLength) {
  EXPECT_EQ(Replace("a,b,,c", ",", ";"), "a;b;;c");
  // The search goes on after the replaced part, so matches don't overlap: the first two letters
  // become "b" and the last "a" stays.
  EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
  // The last two arguments are the start and the largest number of replacements; -1 replaces all.
  EXPECT_EQ(Replace("a-b-c", "-", "", 1, 1), "ab-c");
  EXPECT_EQ(Replace("a-b-c", "-", "+", 3), "b+c");  // the text before start is dropped
  EXPECT_EQ(Replace("Tot TOT tot", "tot", "x", 1, -1, kTextCompare), "x x x");
  EXPECT_EQ(Replace("abc", "", "x"), "abc");
  EXPECT_EQ(Replace("abc", "b", "x", 9), "");
  EXPECT_EQ(StrComp("a", "b"), -1);
  EXPECT_EQ(StrComp("b", "a"), 1);
  // Bytes decide the order, so "a" (97) comes after "A" (65).
  EXPECT_EQ(StrComp("abc", "ABC"), 1);
  EXPECT_EQ(StrComp("abc", "ABC", kTextCompare), 0);
  EXPECT_EQ(StrComp("\xE9", "z"), 1);  // bytes compare unsigned
  EXPECT_EQ(StrComp("ab", "abc"), -1);
  EXPECT_EQ(FixedLength("abc", 5), "abc  ");
  EXPECT_EQ(FixedLength("abcdefgh", 5), "abcde");
  EXPECT_EQ(FixedLength("", 2), "  ");
}

TEST(Encoding, Cp1252AndUtf8RoundTrip) {
  EXPECT_EQ(Cp1252ToUtf8("Caf\xE9 \x80 \x93q\x94"), "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D");
  EXPECT_EQ(Utf8ToCp1252("Caf\xC3\xA9 \xE2\x82\xAC"), "Caf\xE9 \x80");
  std::string all;
  // This includes the zero byte and the five values CP1252 leaves undefined, such as 0x81, which
  // must also survive the round trip.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  // Characters CP1252 cannot hold and broken sequences become "?".
  EXPECT_EQ(Utf8ToCp1252("\xE6\x97\xA5\xE6\x9C\xAC"), "??");
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
  // Only the broken lead byte is replaced; the "(" after it is no continuation byte and is kept.
  EXPECT_EQ(Utf8ToCp1252("\xC3(x"), "?(x");
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAFz"), "?z");  // overlong
  // The whole three-byte sequence gives one "?", not one for each byte.
  EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "?");  // surrogate
  EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80!"), "?!");
}

// Whether CP1252 holds a UTF-8 text: what it cannot hold, and a broken sequence, would come
// back changed, so such a text is refused where it would be kept.
TEST(Encoding, Cp1252CanHoldOnlyWhatComesBackUnchanged) {
  struct Case {
    const char* utf8;
    bool held;
  };
  // "plain ?" is held because its question mark is real, so looking for "?" in the converted text
  // is not enough to tell a loss.
  for (const Case& c : {Case{"", true}, Case{"plain ?", true}, Case{"Caf\xC3\xA9 \xE2\x82\xAC \xC3\x9C", true},
                        Case{"\xC2\x81", true}, Case{"\xE6\x97\xA5.txt", false}, Case{"a\xC3", false},
                        Case{"\xC0\xAF", false}, Case{"\xF0\x9F\x98\x80", false}, Case{"\xC5\x81", false}}) {
    EXPECT_EQ(Cp1252CanHold(c.utf8), c.held) << c.utf8;
  }
}

// A text quoted in a message: each character CP1252 holds as itself, any other by its Unicode
// number; a file's text as UTF-8 only when its bytes are UTF-8 beyond ASCII.
TEST(Encoding, QuotedTextNamesEveryCharacterAsTyped) {
  struct Case {
    const char* text;
    const char* typed;  // QuotedInCp1252, the text as UTF-8
    const char* read;   // QuotedFileText, the text as a CP1252 file's bytes
  };
  // The first literal is split because "\x980" would be read as one escape. Its wide digit eight
  // is written by number, so it can't be mistaken for a plain 8. A lone 0xE9 is broken UTF-8 when
  // typed, "?", but a proper CP1252 letter when read from a file.
  for (const Case& c : {Case{"80", "80", "80"}, Case{"\xEF\xBC\x98" "0", "<U+FF18>0", "<U+FF18>0"},
                        Case{"Caf\xC3\xA9", "Caf\xE9", "Caf\xE9"}, Case{"Caf\xE9", "Caf?", "Caf\xE9"},
                        Case{"\xF0\x9F\x98\x80", "<U+1F600>", "<U+1F600>"}, Case{"?", "?", "?"}}) {
    EXPECT_EQ(QuotedInCp1252(c.text), c.typed) << c.text;
    EXPECT_EQ(QuotedFileText(c.text), c.read) << c.text;
  }
}

}  // namespace
}  // namespace tw
