/*
 * Table-driven checks of small helpers for file lookup, text splitting, month names, dates and
 * blanks. Most tests run a list of inputs with expected results and print the input when one
 * fails. ParseString comes in two forms: one moves a 1-based position through an unchanged text,
 * the other cuts fields off the text itself and clears a flag at the end. The file lookup test
 * also depends on the drive map and the current directory, so its later checks rely on the steps
 * before them.
 */
#include "platform/kestrix/kestrix.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/basic/error.h"
#include "platform/fs/path.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

using testing::TempDir;

TEST(Exist, FilesFoldersAndPatterns) {
  TempDir dir;
  dir.Write("ACME/Coinfow.dat", "x");
  dir.Write("ACME/bhist.dat", "x");
  dir.Write("ACME/I2023Reports.XLP", "x");
  dir.Write("bls/CU2023.CPI", "x");
  dir.Write("bls/Table6Final.ppi", "x");
  dir.Write("Empty/.keep", "");
  // Writing a file and removing it again leaves the folder itself behind, empty.
  std::filesystem::remove(dir / "Empty/.keep");
  // Maps C: to the temporary folder, so C:\ACME means its ACME folder, while D: stays unmapped.
  // The map outlives the test body's variables and is cleared at the end.
  MapDrive("C:", dir.path());
  const std::string d = dir.path();
  struct Case {
    std::string path;
    bool exists;
  } cases[] = {
      {d + "\\ACME\\coinfow.dat", true},   // file, any case, "\" separators
      {d + "/acme/BHIST.DAT", true},
      {d + "\\ACME\\bhist1.dat", false},
      {d + "\\ACME", true},                // folder
      {d + "\\ACME\\", true},
      {d + "\\NONE", false},
      {d + "\\ACME\\*.*", true},           // folder content
      {d + "\\Empty\\*.*", true},          // an empty folder still "exists" for *.*
      {d + "\\Empty\\" "*.cpi", false},
      {d + "\\NONE\\*.*", false},
      {d + "\\bls\\*.cpi", true},
      {d + "\\BLS\\*.ppi", true},
      {d + "\\ACME\\*.cpi", false},
      {d + "\\bls\\*final.ppi", true},
      {d + "\\ACME\\i*.xlp", true},
      {d + "\\ACME\\i*.xls", false},
      {"C:\\ACME\\COINFOW.DAT", true},     // drive letter through the drive map
      {"C:\\BLS\\*.cpi", true},
      {"D:\\ACME\\COINFOW.DAT", false},    // unmapped drive
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Exist(c.path), c.exists) << c.path;
  // A name without a folder is looked up in the current directory.
  SetCurrentDirectory(dir / "bls");
  // On disk the name is CU2023.CPI, so letter case is ignored here too.
  EXPECT_TRUE(Exist("cu2023.cpi"));
  EXPECT_TRUE(Exist("*.cpi"));
  EXPECT_TRUE(Exist("*.*"));
  // The one .XLP file lies in ACME, so a bare pattern must not look beyond the current directory.
  EXPECT_FALSE(Exist("*.xlp"));
  EXPECT_TRUE(Exist("C:*.*"));
  ClearDriveMap();
}

// Collects fields until the position comes back as 0. The loop body runs before the check, so even
// an empty text gives one empty field. For "12+13" the position goes from 1 to 4, the character
// after "+", and then to 0.
std::vector<String> SplitByPosition(const String& text, const String& delimiters) {
  std::vector<String> fields;
  Long pos = 1;
  do fields.push_back(ParseString(pos, text, delimiters));
  while (pos != 0);
  return fields;
}

TEST(ParseString, PositionFormReturnsEachFieldAndEndsAtZero) {
  struct Case {
    String text;
    String delimiters;
    std::vector<String> fields;
  } cases[] = {
      {"12+13", "+", {"12", "13"}},
      {"12", "+", {"12"}},
      {"1990,1991,", ",", {"1990", "1991"}},           // a closing separator adds no field
      {"1,,2", ",", {"1", "", "2"}},                   // two separators: an empty field
      {"03-15-2024", "-", {"03", "15", "2024"}},
      {"4 5,6;7/8+9&10", " ,;/+&", {"4", "5", "6", "7", "8", "9", "10"}},
      {"1990, 1991", ", ", {"1990", "", "1991"}},      // each character separates
      {" Jan2020  Dec2023", " ", {"", "Jan2020", "", "Dec2023"}},
      {"", ",", {""}},
      {"abc", "", {"abc"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitByPosition(c.text, c.delimiters), c.fields) << c.text;

  // Position 4 is the "c". The field ends at the comma in position 6, so the next one starts at 7.
  Long pos = 4;  // starting inside the text
  EXPECT_EQ(ParseString(pos, "ab,cd,ef", ","), "cd");
  EXPECT_EQ(pos, 7);
  // 0 is the end mark; passing it back in yields an empty field and leaves it at 0.
  pos = 0;
  EXPECT_EQ(ParseString(pos, "ab", ","), "");
  EXPECT_EQ(pos, 0);
  // A start beyond the two characters of the text counts as the end as well.
  pos = 9;
  EXPECT_EQ(ParseString(pos, "ab", ","), "");
  EXPECT_EQ(pos, 0);
  // The position may also be an Integer: the "+" is character 2, so the next field starts at 3.
  Integer ipos = 1;
  EXPECT_EQ(ParseString(ipos, "7+8", "+"), "7");
  EXPECT_EQ(ipos, 3);
}

TEST(ParseString, ConsumingFormRemovesTheFieldAndClearsTheFlag) {
  struct Case {
    String text;
    String delimiters;
    std::vector<String> fields;
  } cases[] = {
      {"1990, 1995, 2001", ", ", {"1990", "", "1995", "", "2001"}},
      {"2001", ", ", {"2001"}},
      {"1990,", ",", {"1990"}},
      {"", ", ", {""}},
  };
  for (const auto& c : cases) {
    String text = c.text;
    Integer flag = 1;
    std::vector<String> fields;
    while (flag != 0) {
      // Stops a loop whose flag is never cleared; the longest case has five fields.
      ASSERT_LT(fields.size(), 10u);
      fields.push_back(ParseString(text, c.delimiters, flag));
    }
    EXPECT_EQ(fields, c.fields) << c.text;
    EXPECT_EQ(text, "");
  }
  // While text remains the flag keeps its value: "a" and its separator are removed, "b" is left
  // for the next call.
  String text = "a+b";
  Integer flag = 1;
  EXPECT_EQ(ParseString(text, "+", flag), "a");
  EXPECT_EQ(text, "b");
  EXPECT_EQ(flag, 1);
}

TEST(MonthName, ThreeLetterEnglishNames) {
  const char* full[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                        "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  const char* labels[] = {"JAN2012", "FEB2012", "MAR2012", "APR2012", "MAY2012", "JUN2012",
                          "JUL2012", "AUG2012", "SEP2012", "OCT2012", "NOV2012", "DEC2012"};
  for (int m = 1; m <= 12; ++m) {
    String up;
    // toupper is undefined for negative values, so the character goes through unsigned char first.
    for (char c : MonthName(m)) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(up, String(labels[m - 1]).substr(0, 3));
    // Found in its own full name and in no other (the year-end month search relies on it).
    for (int k = 1; k <= 12; ++k)
      EXPECT_EQ(String(full[k - 1]).find(up) != String::npos, k == m) << m << " in " << full[k - 1];
  }
  EXPECT_EQ(MonthName(12), "Dec");
  // Numbers outside 1 to 12 give an empty text, not an error.
  EXPECT_EQ(MonthName(0), "");
  EXPECT_EQ(MonthName(13), "");
}

// Day 2 is 1/1/1900 and 0 means the text is no date, so earlier days are refused too. Two-digit
// years land in the nearer century in these cases: 23 is 2023 and 99 is 1999. The whole text has
// to be a date; trailing words or a missing day give 0.
TEST(Date2Num, DayNumbersOfDateTexts) {
  struct Case {
    const char* text;
    Long number;
  } cases[] = {
      {"1/1/1900", 2},
      {"12/31/2023", 45291},
      {"12/31/23", 45291},
      {"1/1/2024", 45292},
      {"2/29/2024", 45351},
      {"3/1/2024", 45352},
      {"12-31-2023", 45291},
      {"2023-12-31", 45291},
      {"Dec 31, 2023", 45291},
      {"december 31 2023", 45291},
      {"31-Dec-2023", 45291},
      {"  12/31/2023  ", 45291},
      {"6/30/99", 36341},
      {"2/29/2023", 0},  // no such day
      {"13/1/2023", 0},
      {"0/10/2023", 0},
      {"12/31/1899", 0},  // before the scale starts
      {"DEC2023", 0},
      {"Dec, 2023", 0},
      {"For period ended:", 0},
      {"", 0},
      {"12/31/2023 extra", 0},
      {"1/2/345", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Date2Num(c.text), c.number) << c.text;
  // Differences count days (the period-title check compares against 13 days).
  EXPECT_EQ(Date2Num("12/31/2023") - Date2Num("12/18/2023"), 13);
  // The count runs on across the year end, from 45291 to 45292.
  EXPECT_EQ(Date2Num("1/1/2024") - Date2Num("12/31/2023"), 1);
}

TEST(Compact, RemovesEveryBlank) {
  struct Case {
    const char* text;
    const char* compact;
  } cases[] = {
      {"C:\\Program Files\\Tarnwick\\bls\\", "C:\\ProgramFiles\\Tarnwick\\bls\\"},
      {"C:\\TW\\bls\\", "C:\\TW\\bls\\"},
      {" a b  c ", "abc"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Blanks inside the text go as well as those at its ends, unlike with KXTrim.
    EXPECT_EQ(Compact(c.text), c.compact);
    // The callers' test: shorter exactly when the path holds blanks.
    EXPECT_EQ(Compact(c.text).size() < String(c.text).size(), String(c.text).find(' ') != String::npos);
  }
}

TEST(KXTrim, TrimsBlanksTabsAndNulPadding) {
  struct Case {
    // Held as String because a case contains NUL characters, at which a plain C string would end.
    // The length 9 covers the six characters of "POOL 1" and three NULs of padding.
    String text;
    String trimmed;
  } cases[] = {
      {"  ACME CO  ", "ACME CO"},
      {String("POOL 1\0\0\0", 9), "POOL 1"},
      {"\t x \t", "x"},
      {"   ", ""},
      {"", ""},
      {"inner  blanks", "inner  blanks"},
  };
  for (const auto& c : cases) EXPECT_EQ(KXTrim(c.text), c.trimmed);
}

}  // namespace
}  // namespace tw
