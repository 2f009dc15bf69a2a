// The index history at the sheet's full width: saved through the screen's save and read
// back cell for cell by the program's own reader; and the workbook reader's bounds against
// the largest history this program writes (10,000 categories by 254 months), worked out from
// what the writer writes per row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/brdialog/file_dialog.h"
#include "ipic/menu/logic/index_history.h"
#include "platform/basic/convert.h"
#include "platform/fs/textfile.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/gridio/xlsx_reader.h"
#include "platform/gridio/zip_util.h"
#include "poolhistory_test_support.h"

namespace tw {
namespace {

using test_support::PadTo;
using test_support::PoolHistoryTest;
using test_support::SamplePpiIndex;
using test_support::SampleRow;

// Jan 2006 to Feb 2027: the 254 month columns beside the code and name columns.
constexpr int kFirstYear = 2006;
constexpr int kLastYear = 2027;
constexpr int kLastMonth = 2;
constexpr Long kMonths = (kLastYear - kFirstYear) * 12 + kLastMonth;
static_assert(kMonths + 2 == kMaxGridCols);

std::string Code(int c) { return "01" + std::to_string(1000000000 + c); }  // 12 characters

// A value of one decimal that differs by category and month, as a PPI field holds it.
std::string Value(int c, int year, int month) {
  const int tenths = 1000 + (c * 37 + year * 12 + month * 7) % 9000;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The yearly index file with values for categories [from, to) of the list.
std::string IndexFile(int year, int from, int to) {
  const int months = year == kLastYear ? kLastMonth : 12;
  std::vector<SampleRow> rows;
  for (int c = from; c < to; ++c) {
    SampleRow row{Code(c), {}};
    for (int m = 1; m <= months; ++m) row.values.push_back(Value(c, year, m));
    rows.push_back(std::move(row));
  }
  return SamplePpiIndex(year, months, rows);
}

class IndexHistorySizeTest : public PoolHistoryTest {};

TEST_F(IndexHistorySizeTest, AFullWidthHistorySavesAndReadsBackCellForCell) {
  constexpr int kCodes = 400;
  std::string list = "PPI COMMODITY CATEGORIES\r\nCOMMCODE____ COMMODITY NAME\r\n";
  for (int c = 0; c < kCodes; ++c) list += Code(c) + " Commodity number " + std::to_string(c) + "\r\n";
  PutBls("catname.ppi", list);
  for (int year = kFirstYear; year <= kLastYear; ++year)
    PutBls("indx" + std::to_string(year) + ".ppi", IndexFile(year, 0, kCodes));
  g.PriorCalendarYear = "2025";
  g.PpiHistoryState = 2;
  WorkbookGrid built;
  ASSERT_TRUE(BuildIndexHistory(built, IndexHistoryType::Ppi).built);
  ASSERT_EQ(built.MaxCol(), kMaxGridCols);
  ASSERT_EQ(built.MaxRow(), 4 + kCodes);

  const String saved = Out("history.xlsx");
  {
    FileDialog dialog;
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile("SAVE INDEXES HISTORY FILE", saved);
    ASSERT_TRUE(SaveIndexHistory(built, IndexHistoryType::Ppi, dialog));
  }
  WorkbookGrid read;
  Integer type = 0;
  ReadWorkbook(read, saved, type);

  EXPECT_EQ(read.FrozenRowCount(), 4);
  EXPECT_EQ(read.FrozenColCount(), 2);
  for (Long col : {1, 2, 3, 256}) EXPECT_EQ(read.ColWidth(col), built.ColWidth(col)) << col;
  EXPECT_EQ(read.CellStyle(4 + kCodes, kMaxGridCols).number_format, "###.0##");
  EXPECT_EQ(read.TextRC(3, kMaxGridCols), "Feb");
  EXPECT_EQ(read.TextRC(4, kMaxGridCols), "2027");
  EXPECT_DOUBLE_EQ(read.NumberRC(5, 3), Val(Value(0, kFirstYear, 1)));
  EXPECT_DOUBLE_EQ(read.NumberRC(4 + kCodes, kMaxGridCols), Val(Value(kCodes - 1, kLastYear, kLastMonth)));
  int differ = 0;
  for (Long r = 1; r <= 4 + kCodes; ++r) {
    for (Long c = 1; c <= kMaxGridCols; ++c) {
      const bool same = read.CellTypeRC(r, c) == built.CellTypeRC(r, c) &&
                        (built.CellTypeRC(r, c) == GridCellType::kNumber ? read.NumberRC(r, c) == built.NumberRC(r, c)
                                                                          : read.TextRC(r, c) == built.TextRC(r, c));
      if (!same && ++differ <= 5) ADD_FAILURE() << "R" << r << "C" << c << ": " << read.TextRC(r, c);
    }
  }
  EXPECT_EQ(differ, 0);
}

// The part sizes and counts of the largest history the program writes: 10,000 categories by
// 254 months. Two sheets of the history's layout (title, headings, frozen panes, the month
// format) hold the last 4 and the last 8 category rows; the rows' cost is their difference,
// taken at the highest rows (the longest cell references) with the widest value a PPI field
// gives ("99999.9") and the longest category name of the BLS lists (96 characters).
TEST_F(IndexHistorySizeTest, TheWorkbookBoundsAdmitTheLargestHistory) {
  constexpr Long kCategories = 10000;
  constexpr Long kLastRow = 4 + kCategories;
  constexpr Long kFew = 4;
  struct Part {
    unsigned long long bytes = 0, others = 0, marks = 0, parse = 0;
  };
  const auto part_of_last_rows = [&](Long rows) {
    WorkbookGrid grid;
    grid.SetTextRC(1, 1, IndexHistoryTitle(IndexHistoryType::Ppi));
    grid.SetTextRC(2, 1, "Jan2006 through Feb2027");
    grid.SetTextRC(3, 1, "CATEGORY");
    grid.SetTextRC(4, 1, "NUMBER");
    grid.SetTextRC(3, 2, "CATEGORY");
    grid.SetTextRC(4, 2, "NAME");
    for (Long c = 3; c <= kMaxGridCols; ++c) {
      grid.SetTextRC(3, c, "Sep");
      grid.SetTextRC(4, c, "2026");
      grid.SetColWidth(c, 1500);
    }
    for (Long r = kLastRow - rows + 1; r <= kLastRow; ++r) {
      grid.SetTextRC(r, 1, Code(static_cast<int>(r)));
      grid.SetTextRC(r, 2, PadTo("Commodity " + std::to_string(r), 95) + ".");
      for (Long c = 3; c <= kMaxGridCols; ++c) grid.SetNumberRC(r, c, 99999.9);
    }
    // The month format over the headings and the rows held (the history gives it to every
    // row between them too).
    grid.SetSelection(3, 3, 4, kMaxGridCols);
    grid.SetNumberFormat(kIndexHistoryNumberFormat);
    grid.SetSelection(kLastRow - rows + 1, 3, kLastRow, kMaxGridCols);
    grid.SetNumberFormat(kIndexHistoryNumberFormat);
    grid.SetFrozenRowCount(4);
    grid.SetFrozenColCount(2);
    const std::string bytes = WorkbookToXlsx(grid);
    const gridio_detail::ZipReader zip(bytes);
    Part part;
    for (const std::string& name : zip.Names()) {
      const std::string data = zip.Read(name);
      if (name != "xl/worksheets/sheet1.xml") {
        part.others += data.size();
        continue;
      }
      part.bytes = data.size();
      part.marks = static_cast<unsigned long long>(std::count(data.begin(), data.end(), '<'));
      part.parse = gridio_detail::CountPartParseCost(data).Bytes();
    }
    return part;
  };
  const Part few = part_of_last_rows(kFew);
  const Part more = part_of_last_rows(2 * kFew);
  ASSERT_GT(more.bytes, few.bytes);
  const auto whole = [&](unsigned long long Part::*field) {
    return few.*field + (more.*field - few.*field) * (kCategories - kFew) / kFew;
  };
  const unsigned long long bytes = whole(&Part::bytes);
  const unsigned long long marks = whole(&Part::marks);
  const unsigned long long parse = whole(&Part::parse);
  const unsigned long long cells = 2 + 2 * kMaxGridCols + kCategories * kMaxGridCols;

  EXPECT_LE(bytes, gridio_detail::kMaxPartSize) << bytes;
  EXPECT_LE(bytes + few.others, kMaxWorkbookUnpackedBytes);
  EXPECT_LE(marks, kMaxPartElements) << marks;
  EXPECT_LE(cells, kMaxWorkbookCells);
  // Room to spare: a tenth more categories would still be read.
  EXPECT_LE(bytes * 11 / 10, gridio_detail::kMaxPartSize) << bytes;
  EXPECT_LE(marks * 11 / 10, kMaxPartElements) << marks;
  EXPECT_LE(parse * 11 / 10, kMaxPartParseBytes) << parse;
  EXPECT_LE(cells * 11 / 10, kMaxWorkbookCells);
}

}  // namespace
}  // namespace tw
