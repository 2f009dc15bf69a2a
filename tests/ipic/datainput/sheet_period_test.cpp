// The period parser of the data sheet's Row 2 and the company's labels, and the leading
// number of cell texts.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "ipic/datainput/logic/sheet_period.h"

namespace tw {
namespace {

class SheetPeriodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    // Texts that name no month take this one, so 12 is the month expected for "/2023", "2023" and
    // the empty text in ParserTable.
    g.YearEndMonthNumber() = 12;
  }
  void TearDown() override { ResetSharedState(); }
  // ParserTable calls this for each row because PeriodDateParts holds on to a complete date from
  // one CheckSheetPeriod call to the next.
  static void Fresh() {
    g.SheetDateParts.ReDim(0, 3);
    g.PeriodDateParts.ReDim(0, 3);
  }
};

TEST_F(SheetPeriodTest, LeadingNumberOfCellTexts) {
  struct Case {
    const char* text;
    Double value;
  };
  // Reading stops at a comma, so "1,234.50" gives 1, but passes over a blank, so "1 234" gives
  // 1234. An exponent counts, while the &H and &O prefixes give 0, not 16 or 15.
  const Case cases[] = {{"1,234.50", 1},  {"1 234", 1234}, {"$12", 0},  {"X", 0},    {" 12/31", 12},
                        {"2.5E2", 250},   {"&H10", 0},     {" &O17", 0}, {"", 0},     {"-7x", -7}};
  for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
}

TEST_F(SheetPeriodTest, ParserTable) {
  struct Case {
    const char* text;
    Integer month, day, year;  // SheetDateParts after the call (they start at 7, 7, 7)
    const char* normalised;    // IpicPeriodName afterwards
  };
  // A full numeric date has its year moved into 2000 to 2099 by its last two digits (1939 becomes
  // 2039) and its text rewritten without leading zeros. A year standing alone is not moved, so
  // "1940" stores none.
  const Case cases[] = {
      {"12/31/2023", 12, 31, 2023, "12/31/2023"},
      {"01/05/24", 1, 5, 2024, "1/5/2024"},
      {"12-31-1939", 12, 31, 2039, "12-31-2039"},
      {"12/31/1930", 12, 31, 2030, "12/31/2030"},
      {"12/2023", 12, 7, 2023, "12/2023"},             // one separator: the day is kept
      {"/2023", 12, 7, 2023, "/2023"},                 // no month: the year-end month, text kept
      {"DECEMBER 31, 2023", 12, 31, 2023, "DECEMBER 31, 2023"},
      {"Dec 31, 2023", 12, 31, 2023, "Dec 31, 2023"},  // lower-case name: the year-end month
      {"2023", 12, 7, 2023, "2023"},
      {"1940", 12, 7, 7, "1940"},                      // strict bounds: no year
      {"2040", 12, 7, 7, "2040"},
      {"", 12, 7, 7, ""},
      {"12/31/100000", 7, 7, 7, "12/31/100000"},       // a year too large: nothing stored
  };
  for (const Case& c : cases) {
    Fresh();
    // No row's text holds a 7, so a part still at 7 afterwards was left alone by the parser, which
    // a start at 0 could not tell from a stored 0.
    for (long k = 1; k <= 3; ++k) g.SheetDateParts(k) = 7;
    g.IpicPeriodName = c.text;
    CheckSheetPeriod();
    EXPECT_EQ(g.SheetDateParts(1), c.month) << c.text;
    EXPECT_EQ(g.SheetDateParts(2), c.day) << c.text;
    EXPECT_EQ(g.SheetDateParts(3), c.year) << c.text;
    EXPECT_EQ(g.IpicPeriodName, c.normalised) << c.text;
  }
}

TEST_F(SheetPeriodTest, PeriodDatePartsFreezeAtTheFirstCompleteDate) {
  Fresh();
  g.IpicPeriodName = "2023";
  CheckSheetPeriod();
  EXPECT_EQ(g.PeriodDateParts(1), 12);
  EXPECT_EQ(g.PeriodDateParts(2), 0);  // overwritten while incomplete
  g.IpicPeriodName = "1/3/2024";
  CheckSheetPeriod();
  // 1/3/2024 was complete, so this later date reaches SheetDateParts only.
  g.IpicPeriodName = "6/30/2025";
  CheckSheetPeriod();
  EXPECT_EQ(g.PeriodDateParts(1), 1);
  EXPECT_EQ(g.PeriodDateParts(2), 3);
  EXPECT_EQ(g.PeriodDateParts(3), 2024);
  EXPECT_EQ(g.SheetDateParts(1), 6);
}

TEST_F(SheetPeriodTest, EarlyJanuaryShiftsToDecemberOfTheYearBefore) {
  Fresh();
  g.SheetDateParts(1) = 1;
  g.SheetDateParts(2) = 5;
  g.SheetDateParts(3) = 2024;
  ShiftEarlyJanuaryDate();
  EXPECT_EQ(g.SheetDateParts(1), 12);
  EXPECT_EQ(g.SheetDateParts(3), 2023);
  // The year stays 2023 from the first shift; day 13 is late enough to remain in January.
  g.SheetDateParts(1) = 1;
  g.SheetDateParts(2) = 13;
  ShiftEarlyJanuaryDate();
  EXPECT_EQ(g.SheetDateParts(1), 1);
}

TEST_F(SheetPeriodTest, IndexMonthNeverComesFromAnEarlierCall) {
  EXPECT_EQ(ParseIndexMonth("JUNE", 0), 6);
  // Asked right after "JUNE" gave 6, so a remembered month would show here; the second argument is
  // what comes back when no month is found.
  EXPECT_EQ(ParseIndexMonth("no month", 0), 0);
  EXPECT_EQ(ParseIndexMonth("no month", 6), 6);
  EXPECT_EQ(ParseIndexMonth("december", 0), 12);
  EXPECT_EQ(FullMonthName(12), "December");
  EXPECT_EQ(FullMonthName(13), "");
}

}  // namespace
}  // namespace tw
