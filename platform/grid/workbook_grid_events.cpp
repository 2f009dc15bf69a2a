// Events of the workbook grid: the user's edits, clicks, sheet choice, paste, cut and
// clear, and the pending recalculation.
#include "platform/grid/workbook_grid.h"

#include <algorithm>

#include "platform/grid/workbook_grid_detail.h"

namespace tw {

using namespace grid_detail;

namespace {
// Why a locked cell of a locked sheet takes no paste, cut or Delete.
String LockedCellWords(Long row, Long col, bool pasted) {
  return "The cell " + GridColumnLetters(col) + std::to_string(row) + " is locked: it takes no typed or pasted entry" +
         (pasted ? String() : String(" and is not emptied")) + ". The cell keeps its value.";
}

// Whether the user sees the cell: a Delete or Cut of a block empties, and names, only such
// cells, never one of a hidden row or column inside the block (Screen 3's provision rows).
bool CellShown(const GridSheet& s, Long row, Long col) { return !s.RowHidden(row) && !s.ColHidden(col); }
}  // namespace

// ---------------------------------------------------------------------------------------
// Events and user actions

void WorkbookGrid::Raise(const std::function<void()>& handler) {
  if (!handler || event_depth_ > 0) return;
  // A copy: the handler may replace itself (or the other handlers) while it runs.
  const std::function<void()> fn = handler;
  struct Depth {
    int& d;
    explicit Depth(int& x) : d(x) { ++d; }
    ~Depth() { --d; }
  } depth(event_depth_);
  fn();
}

void WorkbookGrid::EndUserChange() {
  modified_ = true;
  ++revision_;
  if (event_depth_ > 0) return;
  recalc_pending_ = false;
  Raise(events_.edited);
  recalc_pending_ = false;
  Raise(events_.end_recalc);
  recalc_pending_ = false;
}

bool WorkbookGrid::UserEdit(Long row, Long col, const String& text, bool ended_by_enter) {
  CheckCell(row, col);
  refused_entry_.clear();
  GridSheet& s = Cur();
  if (s.locked_ && StyleById(s.EffectiveStyleId(row, col)).locked) return false;
  const GridEntryVerdict verdict = JudgeUserEntry(row, col, text);
  if (verdict.Refused()) {
    refused_entry_ = verdict.problem;
    return false;
  }
  s.active_row_ = row;
  s.active_col_ = col;
  s.selection_.assign(1, GridRange{row, col, row, col});
  StoreVerdict(s, row, col, text, verdict);
  last_user_change_ = GridRange{row, col, row, col};
  const Long sheet_before = current_;
  EndUserChange();
  if (ended_by_enter && enter_moves_down_ && current_ == sheet_before) {
    GridSheet& now = Cur();
    if (now.active_row_ == row && now.active_col_ == col && row < now.max_row_) {
      now.active_row_ = row + 1;
      now.selection_.assign(1, GridRange{row + 1, col, row + 1, col});
    }
  }
  Touch();
  return true;
}

void WorkbookGrid::UserClick(Long row, Long col) {
  PlaceActiveCell(row, col);
  if (auto h = events_.click) Raise([h, row, col] { h(row, col); });
}

void WorkbookGrid::UserDoubleClick(Long row, Long col) {
  CheckCell(row, col);
  if (auto h = events_.double_click) Raise([h, row, col] { h(row, col); });
}

void WorkbookGrid::UserSelectSheet(Long sheet, bool extend) {
  CheckSheet(sheet);
  if (!extend) {
    for (auto& s : sheets_) s->selected_ = false;
  }
  sheets_[static_cast<size_t>(sheet - 1)]->selected_ = true;
  Touch();
  if (sheet == current_) return;
  current_ = sheet;
  Raise(events_.sheet_changed);
}

bool WorkbookGrid::UserPaste() {
  refused_entry_.clear();
  if (JudgesEntries()) {
    if (!PasteByRules()) return false;
    EndUserChange();
    return true;
  }
  try {
    PasteAt(0, 0, true);
  } catch (const BasicError& e) {
    if (e.Number() != kGridErrLocked) throw;
    const std::vector<GridEntry> entries = PasteEntries();
    if (!entries.empty()) {
      refused_entry_ = LockedCellsRefusal(
          {entries.front().row, entries.front().col, entries.back().row, entries.back().col}, "Nothing was pasted",
          true);
    }
    return false;
  }
  EndUserChange();
  return true;
}

// A paste into a book with rules: every cell judged as a typed entry first, each keeping what
// its verdict took (values only: the cells keep their formats and protection), or nothing
// pasted.
bool WorkbookGrid::PasteByRules() {
  const std::vector<GridEntry> entries = PasteEntries();
  if (entries.empty()) return true;
  GridRange block{entries.front().row, entries.front().col, entries.back().row, entries.back().col};
  if (AnyLocked(block)) {
    refused_entry_ = LockedCellsRefusal(block, "Nothing was pasted", true);
    return false;
  }
  std::vector<GridEntryVerdict> verdicts;
  verdicts.reserve(entries.size());
  String refusal = PasteRefusal(entries, [&](Long row, Long col, const String& entry) {
    verdicts.push_back(JudgeUserEntry(row, col, entry));
    return verdicts.back().problem;
  });
  if (!refusal.empty()) {
    refused_entry_ = std::move(refusal);
    return false;
  }
  GridSheet& s = Cur();
  for (size_t k = 0; k < entries.size(); ++k)
    StoreVerdict(s, entries[k].row, entries[k].col, entries[k].entry, verdicts[k]);
  for (Long r = block.row2; r >= block.row1; --r) s.TrimRow(r);
  last_user_change_ = block;
  ContentChanged();
  return true;
}

std::vector<GridEntry> WorkbookGrid::ClearEntries() const {
  const GridSheet& s = Cur();
  const GridRange b = CopyBlock(s);
  std::vector<GridEntry> entries;
  s.ForEachCell([&](Long row, Long col, const GridCell& cell) {
    if (cell.HasValue() && row >= b.row1 && row <= b.row2 && col >= b.col1 && col <= b.col2 && CellShown(s, row, col))
      entries.push_back({row, col, String()});
  });
  return entries;
}

String WorkbookGrid::EmptyingRefusal(const String& nothing) {
  if (!JudgesEntries()) return String();
  // The block's locked cells of a locked sheet (with a value or without: the protection
  // refuses the whole block), then each cell that holds a value as its rule takes an empty
  // entry.
  const GridSheet& s = Cur();
  std::vector<GridEntry> cells;
  if (s.locked_) {
    const GridRange b = CopyBlock(s);
    for (Long r = b.row1; r <= b.row2; ++r)
      for (Long c = b.col1; c <= b.col2; ++c)
        if (CellShown(s, r, c) && StyleById(s.EffectiveStyleId(r, c)).locked) cells.push_back({r, c, String()});
  }
  const size_t locked = cells.size();
  for (const GridEntry& e : ClearEntries()) {
    if (!s.locked_ || !StyleById(s.EffectiveStyleId(e.row, e.col)).locked) cells.push_back(e);
  }
  size_t at = 0;
  return CellsRefusal(nothing, "cannot be emptied", cells, [&](Long row, Long col, const String& entry) {
    if (at++ < locked) return LockedCellWords(row, col, false);
    return JudgeUserEntry(row, col, entry).problem;
  });
}

String WorkbookGrid::LockedCellsRefusal(const GridRange& block, const String& nothing, bool pasted) const {
  const GridSheet& s = Cur();
  if (!s.locked_) return String();
  std::vector<GridEntry> cells;
  for (Long r = block.row1; r <= block.row2; ++r)
    for (Long c = block.col1; c <= block.col2; ++c)
      if (StyleById(s.EffectiveStyleId(r, c)).locked) cells.push_back({r, c, String()});
  return CellsRefusal(nothing, pasted ? "cannot take what was pasted" : "cannot be emptied", cells,
                      [&](Long row, Long col, const String&) { return LockedCellWords(row, col, pasted); });
}

void WorkbookGrid::StoreEmptyEntries(const std::vector<GridEntry>& entries) {
  GridSheet& s = Cur();
  for (const GridEntry& e : entries) StoreVerdict(s, e.row, e.col, e.entry, JudgeUserEntry(e.row, e.col, e.entry));
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) s.TrimRow(it->row);
  ContentChanged();
}

bool WorkbookGrid::UserCut() {
  refused_entry_.clear();
  const GridRange block = CopyBlock(Cur());
  // Judged as a Delete of the block is: each cell that holds a value emptied by its rule, a
  // locked cell not at all (named, in every book).
  if (String why = EmptyingRefusal("Nothing was cut"); !why.empty()) {
    refused_entry_ = std::move(why);
    return false;
  }
  // (A book with rules has named its shown locked cells above, and leaves its hidden ones be.)
  if (!JudgesEntries() && AnyLocked(block)) {
    refused_entry_ = LockedCellsRefusal(block, "Nothing was cut", false);
    return false;
  }
  if (JudgesEntries()) {
    const std::vector<GridEntry> emptied = ClearEntries();
    CopyToClipboard();
    StoreEmptyEntries(emptied);
  } else {
    CutToClipboard();
  }
  last_user_change_ = block;
  EndUserChange();
  return true;
}

bool WorkbookGrid::UserClear() {
  refused_entry_.clear();
  GridRange b = CopyBlock(Cur());
  if (String why = EmptyingRefusal("Nothing was deleted"); !why.empty()) {
    refused_entry_ = std::move(why);
    return false;
  }
  if (!JudgesEntries() && AnyLocked(b)) {
    refused_entry_ = LockedCellsRefusal(b, "Nothing was deleted", false);
    return false;
  }
  if (JudgesEntries()) StoreEmptyEntries(ClearEntries());
  else ClearCells(b.row1, b.col1, b.row2, b.col2, kClearValues);
  last_user_change_ = b;
  EndUserChange();
  return true;
}

String WorkbookGrid::SetEntriesByRules(const std::vector<GridEntry>& entries, const String& nothing) {
  for (const GridEntry& e : entries) CheckCell(e.row, e.col);
  std::vector<GridEntryVerdict> verdicts;
  verdicts.reserve(entries.size());
  String refusal = CellsRefusal(nothing, "cannot take what it would be given", entries,
                                [&](Long row, Long col, const String& entry) {
                                  verdicts.push_back(JudgeUserEntry(row, col, entry));
                                  return verdicts.back().problem;
                                });
  if (!refusal.empty()) return refusal;
  GridSheet& s = Cur();
  for (size_t k = 0; k < entries.size(); ++k) StoreVerdict(s, entries[k].row, entries[k].col, entries[k].entry, verdicts[k]);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) s.TrimRow(it->row);
  ContentChanged();
  return String();
}

bool WorkbookGrid::ProcessPendingRecalc() {
  if (!recalc_pending_ || event_depth_ > 0) return false;
  recalc_pending_ = false;
  if (!events_.end_recalc) return false;
  Raise(events_.end_recalc);
  recalc_pending_ = false;
  return true;
}

}  // namespace tw
