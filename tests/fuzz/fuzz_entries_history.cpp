/*
 * Reads a category list and an index file from one fuzz input and carries them through to the
 * finished history sheet and its period labels. The list comes first, because its categories set
 * up the values that the index file then fills.
 */
#include "tests/fuzz/fuzz_entries_history.h"

#include <string>

#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/menu/logic/index_history.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"

namespace tw::fuzz {

void IndexHistoryFiles(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const IndexHistoryType type = (data[0] & 1) != 0 ? IndexHistoryType::Cpi : IndexHistoryType::Ppi;
  // The low bit is already used for the type, so the other seven choose a year from 1990 to 2034:
  // byte 91 means CPI and 1990.
  const Integer year = static_cast<Integer>(1990 + (data[0] >> 1) % 45);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = bytes.find('\x1e');
  // Without a separator both readers get the whole input.
  const std::string list = cut == std::string::npos ? bytes : bytes.substr(0, cut);
  const std::string index = cut == std::string::npos ? bytes : bytes.substr(cut + 1);
  try {
    const HistoryCategoryList categories = ReadHistoryCategories(SplitBlsLines(list, "catname"), type);
    IndexHistoryValues values(categories.categories);
    int yields = 0;
    values.ReadIndexFile(SplitBlsLines(index, "indx"), year, type, [&yields] { ++yields; });
    // Ends before the sheet is filled when the categories would not fit the grid with four rows to
    // spare.
    if (static_cast<Long>(categories.categories.size()) > kMaxGridRows - 4) return;
    WorkbookGrid grid;
    FillIndexHistorySheet(grid, type, categories.categories, values);
    String first;
    String last;
    IndexHistoryPeriodLabels(grid, first, last);
  } catch (const BasicError&) {
    // A file beyond the readers' bounds is refused whole: that is the sound answer.
  }
}

}  // namespace tw::fuzz
