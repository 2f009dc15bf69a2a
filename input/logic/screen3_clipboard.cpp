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
  if (!L.IsPoolRow(firstPool) && firstPool < L.T) ++firstPool;
  if (firstPool > L.T) firstPool = L.T;
  Long r = anchorRow;
  while (rows.size() < count) {
    r = NextShownRow(grid, r);
    const bool spreadOverPools = mode == Screen3PasteMode::kSpreadOverPools && r >= firstPool && r < L.T;
    if (!spreadOverPools || L.IsPoolRow(r)) rows.push_back(r);
    ++r;
  }
  return rows;
}

}  // namespace

ClipboardBlock ReadClipboardBlock(const String& text) {
  ClipboardBlock rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    const String line = text.substr(start, end == String::npos ? String::npos : end - start);
    std::vector<String> cells;
    size_t cell = 0;
    while (true) {
      const size_t tab = line.find('\t', cell);
      cells.push_back(line.substr(cell, tab == String::npos ? String::npos : tab - cell));
      if (tab == String::npos) break;
      cell = tab + 1;
    }
    rows.push_back(std::move(cells));
    if (end == String::npos) break;
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  auto blankLine = [](const std::vector<String>& row) {
    return std::all_of(row.begin(), row.end(), [](const String& v) { return Trim(v).empty(); });
  };
  while (!rows.empty() && blankLine(rows.back())) rows.pop_back();
  return rows;
}

Screen3Copy Screen3CopyOfSelection(const WorkbookGrid& grid) {
  const std::vector<GridRange>& ranges = grid.SelectionRanges();
  if (ranges.size() != 1) return {};
  GridRange b = ranges.front();
  if (b.WholeColumns()) {
    b.row1 = 1;
    b.row2 = std::max<Long>(1, grid.LastUsedRow());
  }
  if (b.WholeRows()) {
    b.col1 = 1;
    b.col2 = std::max<Long>(1, grid.LastCol());
  }
  if (b.row1 > b.row2) std::swap(b.row1, b.row2);
  if (b.col1 > b.col2) std::swap(b.col1, b.col2);
  Screen3Copy copy;
  copy.taken = true;
  for (Long r = b.row1; r <= b.row2; ++r) {
    if (grid.RowHiddenAt(r)) continue;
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
    col = NextShownCol(grid, col);
    for (size_t i = 0; i < block.size(); ++i) {
      if (j >= block[i].size()) continue;
      String value = Trim(block[i][j]);
      if (value.empty()) continue;
      entries.push_back({rows[i], col, std::move(value)});
    }
  }
  return entries;
}

String Screen3PasteRefusal(const Screen3Layout& layout, const std::vector<GridEntry>& entries) {
  return PasteRefusal(entries, [&layout](Long row, Long col, const String& entry) {
    return Screen3PasteProblem(layout, row, col, entry);
  });
}

long PasteOnScreen3(WorkbookGrid& grid, const Screen3Session& session, const String& clipboardText,
                    Screen3PasteMode mode) {
  Long anchorRow = 0, anchorCol = 0;
  grid.ReadActiveCell(anchorRow, anchorCol);
  g.ActiveCell(1) = anchorRow;
  g.ActiveCell(2) = anchorCol;
  const ClipboardBlock block = ReadClipboardBlock(clipboardText);
  if (block.empty()) return 0;
  const std::vector<GridEntry> entries =
      Screen3PasteLanding(grid, session.layout, anchorRow, anchorCol, block, mode);
  const String refusal = Screen3PasteRefusal(session.layout, entries);
  if (!refusal.empty()) {
    MsgBox(refusal, vbOKOnly + vbExclamation, kEntryRefusedTitle);
    return 0;
  }
  for (const GridEntry& e : entries) {
    // A percentage stays a text, as when it is typed: the calculation reads it.
    if (e.entry.find('%') != String::npos) {
      grid.SetTextRC(e.row, e.col, e.entry);
    } else {
      grid.SetEntryRC(e.row, e.col, e.entry);
    }
  }
  grid.PlaceActiveCell(anchorRow, anchorCol);
  return static_cast<long>(entries.size());
}

long PasteSpreadOverPools(WorkbookGrid& grid, const Screen3Session& session, const String& clipboardText) {
  return PasteOnScreen3(grid, session, clipboardText, Screen3PasteMode::kSpreadOverPools);
}

}  // namespace tw
