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
  ClipboardBlock rows = SplitClipboardText(text);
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

bool Screen3PasteTaken(const Screen3Layout& layout, const std::vector<GridEntry>& entries) {
  const String refusal = PasteRefusal(entries, [&layout](Long row, Long col, const String& entry) {
    return Screen3PasteProblem(layout, row, col, entry);
  });
  if (refusal.empty()) return true;
  MsgBox(refusal, vbOKOnly + vbExclamation, kEntryRefusedTitle);
  return false;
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
  if (!Screen3PasteTaken(session.layout, entries)) return 0;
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
