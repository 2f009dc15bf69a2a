#include "ipic/datainput/logic/duplicate_rows.h"

#include <utility>

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/datainput/logic/start_command.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/data_sheet_cells.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

namespace {

struct MergedGroup {
  String code;
  String second;  // the column-2 text (the pool number, or the first dollars of a retail sheet)
  Double fifo = 0;
  Double secondFifo = 0;
  Integer mark = 0;  // the presence mark of its dollar cells, as the dollar cell's rule reads it
};

// The merged dollar cell: the sum in the general number form with the group's mark beside it
// ("47700X"), the mark alone for a sum of 0 ("X", "~"), as ReadDollarCell reads them back.
String DollarText(Double sum, Integer mark) { return (sum != 0 ? CStr(sum) : String()) + PresenceMarkText(mark); }
// The second dollar cell of a merged row: its sum, or the group's mark for a sum of 0.
String SecondDollarText(Double sum, Integer mark) { return sum != 0 ? CStr(sum) : PresenceMarkText(mark); }

}  // namespace

DuplicateRowScan DetectDuplicateCodeRows(const WorkbookGrid& grid) {
  DuplicateRowScan scan;
  const String row8 = Trim(grid.TextRC(8, 1));
  if (Left(row8, 1) != "0" && Left(row8, 1) != "1") return scan;
  scan.ppiSheet = true;
  const Long lastUsed = grid.LastUsedRow();
  for (Long r = lastUsed; r >= 1; --r) {
    if (CategoryCodeFormOf(Trim(grid.TextRC(r, 1))) == CategoryCodeForm::Ppi) {
      scan.lastDataRow = static_cast<Single>(r);
      break;
    }
  }
  Long first = 0;
  for (Long r = 1; r <= lastUsed; ++r) {
    if (InStr(UCase(Trim(grid.TextRC(r, 1))), "NUMBER") > 0) {
      first = r + 1;
      break;
    }
  }
  scan.firstDataRow = static_cast<Integer>(first < 5 ? 8 : first);
  // Rows past the last used one are empty: their codes read as 0.
  String previous = UCase(Trim(grid.TextRC(scan.firstDataRow - 1, 1)));
  for (Long r = scan.firstDataRow; r <= lastUsed; ++r) {
    const String t = UCase(Trim(grid.TextRC(r, 1)));
    const Double head = Val(Left(t, 2));
    if (head > 0 && head <= 15 && t == previous) {
      scan.duplicateCodeRows = 1;
      break;
    }
    previous = t;
  }
  return scan;
}

bool MergeDuplicateCategoryRows(const WorkbookGrid& grid, const DuplicateRowScan& scan, Integer sheetColumnCount,
                                const std::function<bool(const String&)>& listed,
                                std::vector<DroppedPpiRow>& dropped) {
  g.MergedSheetRows.clear();
  if (!scan.ppiSheet || scan.duplicateCodeRows != 1) return false;
  if (sheetColumnCount != 2 && sheetColumnCount != 3) return false;
  const bool byColumn2 = sheetColumnCount == 3;
  const Long lastCol = g.SheetHasPoolColumn + 4;
  const Long headerCols = byColumn2 ? lastCol : 4;
  const Long dollarCol = g.SheetHasPoolColumn + 2;
  const Long secondCol = g.SheetHasPoolColumn + 3;
  const Long first = scan.firstDataRow;
  const Long last = static_cast<Long>(scan.lastDataRow);

  // The heading rows as the grid shows them.
  std::vector<std::vector<String>> header(static_cast<std::size_t>(first), std::vector<String>(lastCol + 1));
  for (Long r = 1; r < first; ++r)
    for (Long col = 1; col <= headerCols; ++col)
      if (!Trim(grid.TextRC(r, col)).empty()) header[r][col] = grid.TextRC(r, col);

  std::vector<MergedGroup> groups(1);  // group 0 takes rows met before the first group; never written back
  std::vector<IpicMergedSheetRow> sheetRows;  // by group number (inputRow) until the groups are placed
  String previousCode, previousSecond;
  for (Long r = first; r <= last; ++r) {
    const String sheetCode = g.InputSheet.Get(r, 1);
    String code = sheetCode;
    const String second = g.InputSheet.Get(r, 2);
    const Double lead = ParseNumber(Left(code, 1));
    if (lead >= 2 && lead <= 9) {
      if (!listed("0" + code)) {
        dropped.push_back({r, code, g.InputSheet.Get(r, dollarCol)});
        continue;
      }
      code = "0" + code;
    }
    const bool newCode = code != previousCode && !code.empty();
    const bool newSecond = byColumn2 && second != previousSecond && !second.empty();
    if (newCode || newSecond) groups.push_back({code, second, 0, 0, 0});
    MergedGroup& group = groups.back();
    // The dollar cell by its one rule: its dollars and its presence mark, alone ("X", "~")
    // or beside an amount ("47600x"); the group keeps the mark whatever its sum.
    const DollarCell cell = ReadDollarCell(g.InputSheet.Get(r, dollarCol));
    if (cell.mark != 0) group.mark = cell.mark;
    if (!sheetCode.empty()) {
      group.fifo += cell.HoldsDollars() ? cell.amount : 0;
      if (groups.size() > 1)
        sheetRows.push_back({static_cast<Long>(groups.size()) - 1, r, cell.HoldsDollars() ? cell.amount : 0});
      if (g.SecondDollarColumn != 0) group.secondFifo += DollarsOf(g.InputSheet.Get(r, secondCol));
    }
    previousCode = UCase(Trim(sheetCode));
    previousSecond = UCase(Trim(second));
  }

  const Long n = static_cast<Long>(groups.size()) - 1;
  g.InputSheet.ReDim(0, first + n, 0, lastCol);
  for (Long r = 1; r < first; ++r)
    for (Long col = 1; col <= headerCols; ++col)
      if (!Trim(header[r][col]).empty()) g.InputSheet(r, col) = header[r][col];
  for (Long k = 1; k <= n; ++k) {
    const MergedGroup& group = groups[static_cast<std::size_t>(k)];
    const Long r = first + k - 1;
    g.InputSheet(r, 1) = group.code;
    if (byColumn2) g.InputSheet(r, 2) = group.second;
    g.InputSheet(r, dollarCol) = DollarText(group.fifo, group.mark);
    if (g.SecondDollarColumn != 0) g.InputSheet(r, secondCol) = SecondDollarText(group.secondFifo, group.mark);
  }
  // Each sheet row with the row of the calculation input that holds it, for the run's
  // messages that name a category's dollars by the sheet rows they come from.
  for (IpicMergedSheetRow& row : sheetRows) row.inputRow += first - 1;
  g.MergedSheetRows = std::move(sheetRows);
  return true;
}

}  // namespace tw
