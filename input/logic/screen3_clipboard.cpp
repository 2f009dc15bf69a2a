/*
 * Turns grid cells into tab-separated clipboard text and puts such text back into the grid. A
 * paste goes through stages: the text is split into a block, values are matched to shown rows and
 * columns, the resulting entries are read and judged together, and writing starts only after that.
 * Entries and their readings are parallel lists, tied by index alone, so their order must not
 * change between stages. The active cell is the anchor of a paste and is also recorded in the
 * shared state.
 */
#include "input/logic/screen3_clipboard.h"

#include <algorithm>
#include <utility>

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"

namespace tw {
namespace {

// The next shown row or column from `from` on.
Long NextShownRow(const WorkbookGrid& grid, Long from) {
  while (grid.RowHiddenAt(from)) ++from;
  return from;
}
Long NextShownCol(const WorkbookGrid& grid, Long from) {
  while (grid.ColHiddenAt(from)) ++from;
  return from;
}

// The rows `count` pasted rows land on from `anchorRow`, shown rows only.
std::vector<Long> LandingRows(const WorkbookGrid& grid, const Screen3Layout& L, Long anchorRow, size_t count,
                              Screen3PasteMode mode) {
  std::vector<Long> rows;
  rows.reserve(count);
  // Spreading: the first pool row at or below the anchor, and the row below the pools.
  Long firstPool = std::max(anchorRow, kScreen3FirstPoolRow);
  // One step is enough because a provision row lies between two pool rows. With pools on rows 7
  // and 9 and the anchor on a shown row 8, firstPool becomes 9: the first value lands on row 8,
  // the second on row 9.
  if (!L.IsPoolRow(firstPool) && firstPool < L.T) ++firstPool;
  if (firstPool > L.T) firstPool = L.T;
  Long r = anchorRow;
  while (rows.size() < count) {
    r = NextShownRow(grid, r);
    // From L.T on the filter is off, so surplus values still get a row below the pools and can be
    // refused there instead of being dropped silently.
    const bool spreadOverPools = mode == Screen3PasteMode::kSpreadOverPools && r >= firstPool && r < L.T;
    if (!spreadOverPools || L.IsPoolRow(r)) rows.push_back(r);
    ++r;
  }
  return rows;
}

}  // namespace

ClipboardBlock ReadClipboardBlock(const String& text) {
  ClipboardBlock rows = SplitClipboardText(text);
  // A line holding only tabs or spaces counts as blank too. Blank lines between filled ones stay,
  // since removing them would shift the later values up a row.
  auto blankLine = [](const std::vector<String>& row) {
    return std::all_of(row.begin(), row.end(), [](const String& v) { return Trim(v).empty(); });
  };
  while (!rows.empty() && blankLine(rows.back())) rows.pop_back();
  return rows;
}

Screen3Copy Screen3CopyOfSelection(const WorkbookGrid& grid) {
  if (grid.SelectionRanges().size() != 1) return {};
  const GridRange b = grid.SelectionCopyBlock();
  Screen3Copy copy;
  copy.taken = true;
  for (Long r = b.row1; r <= b.row2; ++r) {
    if (grid.RowHiddenAt(r)) continue;
    // The tab depends on a cell already written in this row, not on the column number, so a hidden
    // first column leaves no leading tab.
    bool first = true;
    for (Long c = b.col1; c <= b.col2; ++c) {
      if (grid.ColHiddenAt(c)) continue;
      if (!first) copy.text += '\t';
      copy.text += grid.TextRC(r, c);
      first = false;
    }
    copy.text += "\r\n";
  }
  return copy;
}

std::vector<GridEntry> Screen3PasteLanding(const WorkbookGrid& grid, const Screen3Layout& layout, Long anchorRow,
                                           Long anchorCol, const ClipboardBlock& block, Screen3PasteMode mode) {
  size_t width = 0;
  for (const auto& row : block) width = std::max(width, row.size());
  const std::vector<Long> rows = LandingRows(grid, layout, anchorRow, block.size(), mode);
  std::vector<GridEntry> entries;
  Long col = anchorCol;
  for (size_t j = 0; j < width; ++j, ++col) {
    // Hidden columns are stepped over without using up a pasted one: from anchor column 3 with
    // column 4 hidden, two pasted columns land on 3 and 5.
    col = NextShownCol(grid, col);
    for (size_t i = 0; i < block.size(); ++i) {
      if (j >= block[i].size()) continue;
      String value = Trim(block[i][j]);
      // A skipped blank still keeps its place in rows, so the values below it do not move up.
      if (value.empty()) continue;
      entries.push_back({rows[i], col, std::move(value)});
    }
  }
  return entries;
}

std::optional<std::vector<Screen3EntryReading>> ReadScreen3Paste(const Screen3Layout& layout,
                                                                 const std::vector<GridEntry>& entries,
                                                                 const WorkbookGrid* grid) {
  std::vector<Screen3EntryReading> readings;
  readings.reserve(entries.size());
  for (const GridEntry& e : entries) {
    if (layout.IsPoolRow(e.row) && layout.IsInputColumn(e.col)) {
      Screen3EntryReading reading = ReadScreen3Entry(layout, e.row, e.col, e.entry);
      // The FIFO cost complement the value makes the row work out, judged as the column's
      // rule judges a typed one.
      if (grid != nullptr && reading.problem.empty() && reading.number) {
        if (String held = HeldCostFifoProblem(*grid, layout, e.row, e.col, e.entry, *reading.number); !held.empty())
          reading = {std::move(held), {}};
      }
      readings.push_back(std::move(reading));
    } else {
      readings.push_back({Screen3PasteProblem(layout, e.row, e.col, e.entry), {}});
    }
  }
  size_t k = 0;  // PasteRefusal asks for the entries in their order
  const String refusal = PasteRefusal(entries, [&](Long, Long, const String&) { return readings[k++].problem; });
  if (refusal.empty()) return readings;
  MsgBox(refusal, vbOKOnly + vbExclamation, kEntryRefusedTitle);
  return std::nullopt;
}

// No grid is passed, so the complement worked out from the cost FIFO is not judged here. A refusal
// still shows its message.
bool Screen3PasteTaken(const Screen3Layout& layout, const std::vector<GridEntry>& entries) {
  return ReadScreen3Paste(layout, entries).has_value();
}

long PasteOnScreen3(WorkbookGrid& grid, const Screen3Session& session, const String& clipboardText,
                    Screen3PasteMode mode) {
  Long anchorRow = 0, anchorCol = 0;
  grid.ReadActiveCell(anchorRow, anchorCol);
  // Set before the text is split, so an empty or refused paste also updates these elements.
  g.ActiveCell(1) = anchorRow;
  g.ActiveCell(2) = anchorCol;
  const ClipboardBlock block = ReadClipboardBlock(clipboardText);
  if (block.empty()) return 0;
  const std::vector<GridEntry> entries =
      Screen3PasteLanding(grid, session.layout, anchorRow, anchorCol, block, mode);
  const auto readings = ReadScreen3Paste(session.layout, entries, &grid);
  if (!readings) return 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    // Each cell keeps the number the field's rule read, as when it is typed.
    const GridEntry& e = entries[k];
    const Screen3EntryReading& reading = (*readings)[k];
    if (reading.number) {
      grid.SetNumberRC(e.row, e.col, *reading.number);
    } else {
      grid.SetEntryRC(e.row, e.col, e.entry);
    }
  }
  grid.PlaceActiveCell(anchorRow, anchorCol);
  // Blank values are not counted: three pasted rows of one column with one blank give 2.
  return static_cast<long>(entries.size());
}

long PasteSpreadOverPools(WorkbookGrid& grid, const Screen3Session& session, const String& clipboardText) {
  return PasteOnScreen3(grid, session, clipboardText, Screen3PasteMode::kSpreadOverPools);
}

}  // namespace tw
