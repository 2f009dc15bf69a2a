// The index period of an IPIC calculation: the one month parser and the index years that
// the data input screen's Start and the calculation run both take from it.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/index_period.h"

namespace tw {
namespace {

TEST(IndexPeriod, MonthParserReadsNamesAbbreviationsAndCapitalsButNotNumbers) {
  struct Case {
    const char* text;
    Integer month;
  };
  const Case cases[] = {
      {"JANUARY", 1},   {"February", 2},      {"march", 3},  {"Apr", 4},    {"MAY", 5},
      {"jun", 6},       {"  July  ", 7},      {"AUG.", 8},   {"Sept", 9},   {"OCTOBER", 10},
      {"nOvEmBeR", 11}, {"December 2023", 12},
      // Several months named: the last month of the year found wins.
      {"JUNE OR DECEMBER", 12}, {"DECEMBER OR JUNE", 12},
      // Nothing that names a month: numbers, too-short abbreviations, empty text.
      {"6", 0}, {"12", 0}, {"24", 0}, {"JU", 0}, {"", 0}, {"no month", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IndexMonthNumber(c.text), c.month) << '"' << c.text << '"';
}

TEST(IndexPeriod, YearsFollowTheYearEndAndTheOrderOfTheMonths) {
  struct Case {
    const char* what;
    IndexPeriodInput in;
    Integer indexYear;
    Integer priorIndexYear;
  };
  const Case cases[] = {
      {"December to December, December year-end", {2023, 12, 12, 12, false}, 2023, 2022},
      {"the same, more than 12 months of inflation", {2023, 12, 12, 12, true}, 2023, 2021},
      {"an index month after a March year-end lies in the year before", {2024, 3, 6, 6, false}, 2023, 2022},
      {"an index month in the year-end month lies in the run year", {2024, 3, 3, 3, false}, 2024, 2023},
      {"a prior month after the index month lies a year back", {2024, 12, 6, 12, false}, 2024, 2023},
      {"a prior month before the index month lies in the same year", {2024, 12, 12, 6, false}, 2024, 2024},
  };
  for (const Case& c : cases) {
    const IndexPeriod p = ResolveIndexPeriod(c.in);
    EXPECT_EQ(p.indexYear, c.indexYear) << c.what;
    EXPECT_EQ(p.priorIndexYear, c.priorIndexYear) << c.what;
  }
}

TEST(IndexPeriod, RestoreIndexMonthsPutsBothSettingsBack) {
  ResetSharedState();
  g.IndexMonth() = "DECEMBER";
  g.PriorYearIndexMonth() = "DECEMBER";
  RestoreIndexMonths("JUNE", "MAY");
  EXPECT_EQ(g.IndexMonth(), "JUNE");
  EXPECT_EQ(g.PriorYearIndexMonth(), "MAY");
  ResetSharedState();
}

}  // namespace
}  // namespace tw
