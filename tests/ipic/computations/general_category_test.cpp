/*
 * Pins how a sheet row gets its general category. CPI runs use row ranges and, except in the old
 * series alone, a walk up the category names to the nearest known heading; PPI runs read the start
 * of the row's code. The category is passed in and out, so a row that nothing matches keeps the
 * incoming value.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/state/shared_state.h"
#include "ipic/computations/general_category.h"
#include "platform/basic/error.h"

namespace tw {
namespace {

struct CpiCase {
  const char* what;
  Integer cpiInUse;
  Integer newSeries;
  std::map<Integer, const char*> names;  // rows of the list that carry a name
  Integer row;
  Integer incoming;
  Integer expected;
};

class GeneralCategory : public ::testing::Test {
 protected:
  void SetUp() override { ResetSharedState(); }
  void TearDown() override { ResetSharedState(); }
  BArray<String> codes_{1, 400};
};

TEST_F(GeneralCategory, CpiTablesAndHeadingWalk) {
  // The incoming 99 and 42 tell an untouched value from an assigned one: row 258 lies between
  // ranges and keeps 99, while row 299 is set to 0. Row 230 is 3 by the table but 4 once APPAREL
  // stands above it. Row 297 gives 6 even with that heading.
  const CpiCase cases[] = {
      {"old series in a range", 1, 0, {}, 250, 99, 5},
      {"old series between ranges", 1, 0, {}, 258, 99, 99},
      {"old series above the table", 1, 0, {}, 320, 99, 99},
      {"old series row 299", 1, 0, {}, 299, 99, 0},
      {"old series has no walk", 1, 0, {{101, "FOOD & BEVERAGES"}}, 250, 99, 5},
      {"new series, heading above", 1, 1, {{220, "APPAREL"}}, 230, 0, 4},
      {"new series, walk to row 101", 1, 1, {{101, "FOOD & BEVERAGES"}}, 300, 0, 1},
      {"new series, heading row answers itself", 1, 1, {{101, "FOOD & BEVERAGES"}, {220, "APPAREL"}}, 220, 0, 4},
      {"new series row 297 after the walk", 1, 1, {{220, "APPAREL"}}, 297, 0, 6},
      {"new series, no heading, no range", 1, 1, {}, 293, 42, 42},
      {"8 groups, walk overrides table", 2, 0, {{220, "APPAREL"}}, 230, 0, 4},
      {"8 groups, table alone", 2, 0, {}, 230, 0, 3},
      {"8 groups, no heading down to 101", 2, 0, {}, 400, 0, 8},
      {"8 groups, row below the walk", 2, 1, {{101, "FOOD & BEVERAGES"}}, 100, 0, 1},
      {"8 groups, first heading of a name wins", 2, 0, {{150, "APPAREL AND RECREATION"}}, 150, 0, 4},
      {"8 groups, heading case matters", 2, 0, {{220, "Apparel"}}, 230, 0, 3},
  };
  for (const CpiCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the names of the case before; a leftover APPAREL on row 220 would turn the table's 3
    // into 4.
    g.CategoryName.ReDim(101, 400);
    for (const auto& [row, name] : c.names) g.CategoryName(row) = name;
    g.NewCpiSeries = c.newSeries;
    Integer category = c.incoming;
    GeneralCategoryOfRow(c.cpiInUse, 0, c.row, category, codes_);
    EXPECT_EQ(category, c.expected);
  }
}

// The leading two characters decide: 05110101 gives 5. An empty code counts as 15, and A1
// overwrites the 99 with 0.
TEST_F(GeneralCategory, PpiGroupFromTheCode) {
  const struct {
    const char* code;
    Integer expected;
  } cases[] = {{"05110101", 5}, {"15", 15}, {"", 15}, {" 5", 5}, {"A1", 0}, {"10A", 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    codes_(7) = c.code;
    Integer category = 99;
    GeneralCategoryOfRow(0, 1, 7, category, codes_);
    EXPECT_EQ(category, c.expected);
  }
}

TEST_F(GeneralCategory, NoRunKindLeavesTheValue) {
  Integer category = 7;
  GeneralCategoryOfRow(0, 0, 250, category, codes_);
  EXPECT_EQ(category, 7);
}

TEST_F(GeneralCategory, RowsOutsideTheListRaiseInTheCaller) {
  Integer category = 0;
  try {
    GeneralCategoryOfRow(0, 1, 401, category, codes_);
    // Without this, a call that raises nothing would pass unnoticed.
    FAIL() << "no error";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.Number(), kErrSubscript);
  }
  g.CategoryName.ReDim(101, 200);  // the walk starts above the list
  EXPECT_THROW(GeneralCategoryOfRow(2, 0, 250, category, codes_), BasicError);
}

}  // namespace
}  // namespace tw
