/*
 * Turns a row number or a PPI code into a general category. A CPI row first gets a provisional
 * answer from one of three range tables; except in the old series before pooling, the nearest
 * heading at or above the row then overrides it. PPI rows go by their code alone. The category
 * names must be loaded before a call that walks the headings.
 */
#include "ipic/computations/general_category.h"

#include <array>
#include <string_view>

#include "core/state/shared_state.h"
#include "platform/basic/convert.h"

namespace tw {

namespace {

// One range of row numbers and the general category it gives.
struct RowRange {
  Integer first;
  Integer last;
  Integer category;
};

constexpr Integer kBelow = -32768;  // "and below"
constexpr Integer kAbove = 32767;   // "and above"

// Old CPI series: 11 general categories.
constexpr std::array kOldSeries{
    RowRange{kBelow, 189, 1}, RowRange{190, 192, 2}, RowRange{195, 197, 3}, RowRange{200, 228, 4},
    RowRange{230, 256, 5},    RowRange{260, 269, 6}, RowRange{270, 274, 7}, RowRange{280, 290, 8},
    RowRange{291, 291, 9},    RowRange{293, 295, 10}, RowRange{296, 296, 11}, RowRange{299, 299, 0},
};

// New CPI series: 12 general categories, before the heading walk.
constexpr std::array kNewSeries{
    RowRange{kBelow, 188, 1}, RowRange{190, 192, 2},  RowRange{195, 218, 3},  RowRange{220, 242, 4},
    RowRange{244, 251, 5},    RowRange{255, 259, 6},  RowRange{260, 278, 7},  RowRange{280, 280, 8},
    RowRange{281, 284, 9},    RowRange{285, 287, 10}, RowRange{290, 292, 11}, RowRange{295, 295, 12},
    RowRange{296, 296, 10},   RowRange{297, 297, 6},  RowRange{299, 299, 0},  RowRange{300, 335, 1},
    RowRange{336, 336, 3},    RowRange{337, 344, 5},  RowRange{345, 351, 7},  RowRange{352, 352, 8},
    RowRange{353, 354, 9},    RowRange{355, 355, 12},
};

// The 8 major groups of automatic pooling, before the heading walk.
constexpr std::array kMajorGroups{
    RowRange{kBelow, 188, 1}, RowRange{190, 218, 2}, RowRange{220, 242, 3}, RowRange{245, 251, 4},
    RowRange{255, 259, 5},    RowRange{260, 278, 6}, RowRange{280, 284, 7}, RowRange{285, 296, 8},
    RowRange{297, 298, 5},    RowRange{299, 299, 0}, RowRange{300, 335, 1}, RowRange{336, 336, 2},
    RowRange{337, 344, 4},    RowRange{345, 351, 6}, RowRange{352, 354, 7}, RowRange{355, kAbove, 8},
};

// The headings of the walk, in the order they are tested, and their general category.
struct Heading {
  // Searched for as written, with no change of case, so a name in small letters does not match.
  std::string_view text;
  Integer category;
};
constexpr std::array kHeadings{
    Heading{"FOOD & BEVERAGES", 1},
    Heading{"FUEL OIL & OTHER FUELS", 3},
    Heading{"HOUSEHOLD FURNISHINGS & OPERATIONS", 3},
    Heading{"APPAREL", 4},
    Heading{"PRIVATE TRANSPORTATION", 5},
    Heading{"MEDICAL CARE COMMODITIES", 6},
    Heading{"RECREATION", 7},
    Heading{"EDUCATIONAL BOOKS & SUPPLIES", 8},
    Heading{"INFORMATION & INFORMATION PROCESSING", 9},
    Heading{"TOBACCO & SMOKING PRODUCTS", 10},
    Heading{"PERSONAL CARE PRODUCTS", 11},
    Heading{"MISCELLANEOUS PERSONAL GOODS", 12},
};

constexpr Integer kFirstWalkRow = 101;
constexpr Integer kAlwaysMedicalRow = 297;

// Row 193 lies in no old-series range, so the caller's value stays; row 299 is covered and sets 0,
// which is an answer and not a gap.
template <std::size_t N>
void ApplyTable(const std::array<RowRange, N>& table, Integer row, Integer& generalCategory) {
  for (const RowRange& r : table) {
    if (row >= r.first && row <= r.last) {
      generalCategory = r.category;
      return;
    }
  }
}

// From the row itself down to row 101, the first name holding a heading decides.
void HeadingWalk(Integer row, Integer& generalCategory) {
  // Rows below 101 skip the loop and keep the table's answer. Row 250, with PRIVATE TRANSPORTATION
  // as its nearest heading, goes from major group 4 to category 5.
  for (Integer i = row; i >= kFirstWalkRow; --i) {
    const String& name = g.CategoryName(i);
    for (const Heading& h : kHeadings) {
      if (name.find(h.text) != String::npos) {
        generalCategory = h.category;
        return;
      }
    }
  }
}

}  // namespace

void GeneralCategoryOfRow(Integer cpiInUse, Integer ppiInUse, Integer row, Integer& generalCategory,
                          const BArray<String>& categoryCode) {
  if (cpiInUse != 0) {
    if (cpiInUse == 2) {
      ApplyTable(kMajorGroups, row, generalCategory);
    } else if (g.NewCpiSeries == 0) {
      ApplyTable(kOldSeries, row, generalCategory);
      // Leaves before the heading walk and the row 297 rule, so the old series rests on its table
      // alone.
      return;
    } else {
      ApplyTable(kNewSeries, row, generalCategory);
    }
    HeadingWalk(row, generalCategory);
    // Must follow the walk, which could otherwise leave this row under an earlier heading. It also
    // turns the major-group table's 5 into the medical heading's 6.
    if (row == kAlwaysMedicalRow) generalCategory = 6;
    return;
  }
  if (ppiInUse == 0) return;
  const String& code = categoryCode(row);
  if (code.empty()) {
    generalCategory = 15;
    return;
  }
  // Code "0512" gives 5. The result is not limited to 15 here, so the caller has to check it
  // before using it as an index.
  generalCategory = CInt(Val(std::string_view(code).substr(0, 2)));
}

}  // namespace tw
