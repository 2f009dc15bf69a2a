// Structure of the workbook grid: clearing, inserting, removing, shifting, copying
// between books and sorting cells.
#include "platform/grid/workbook_grid.h"

#include <algorithm>
#include <vector>

#include "platform/grid/workbook_grid_detail.h"

namespace tw {

using namespace grid_detail;

// ---------------------------------------------------------------------------------------
// Structure

namespace {
// Stored extent used to bound whole-row/column operations.
Long StoredRows(const GridSheet& s) { return std::max<Long>(s.LastFormattedRow(), s.MaxRow()); }
Long StoredCols(const GridSheet& s) { return std::max<Long>(s.LastFormattedCol(), s.MaxCol()); }

// Moves the keys >= from by `by` (negative: the keys from..from-by-1 are dropped first);
// keys that leave 1..limit are dropped. Only the entries at or after `from` are touched,
// so a shift near the end of a long sheet costs no more than the settings it moves.
template <typename Node>
auto& NodeKey(Node& n) {
  // Nodes taken from a map offer key() and nodes from a set offer value(). Choosing at compile
  // time lets ShiftKeys serve both the settings maps and the plain sets of row or column numbers.
  if constexpr (requires { n.key(); }) {
    return n.key();
  } else {
    return n.value();
  }
}
template <typename M, typename K>
void ShiftKeys(M& m, K from, K by, K limit) {
  std::vector<typename M::node_type> tail;
  // Keys cannot be changed while they sit in the container, so the nodes are taken out first. The
  // iterator steps on before its node is extracted, which keeps it valid.
  for (auto it = m.lower_bound(from); it != m.end();) tail.push_back(m.extract(it++));
  for (auto& node : tail) {
    const K k = NodeKey(node);
    // With from 5 and by -2, keys 5 and 6 belong to the removed lines and are dropped, while 7
    // becomes 5. A dropped node is freed together with the tail vector.
    if (by < 0 && k < from - by) continue;
    const K nk = k + by;
    if (nk < 1 || nk > limit) continue;
    NodeKey(node) = nk;
    m.insert(m.end(), std::move(node));  // still in order, after every key below `from`
  }
}
}  // namespace

// Moves everything that is keyed by column number. A new per-column setting has to be added here,
// or it would stay behind when whole columns are inserted or removed.
void GridSheet::ShiftColumnSettings(Long from, Long by) {
  ShiftKeys(col_styles_, from, by, kMaxGridCols);
  ShiftKeys(col_widths_, from, by, kMaxGridCols);
  ShiftKeys(hidden_cols_, from, by, kMaxGridCols);
  ShiftKeys(col_heading_texts_, from, by, kMaxGridCols);
}

void GridSheet::ShiftRowSettings(Long from, Long by) {
  ShiftKeys(row_styles_, from, by, kMaxGridRows);
  ShiftKeys(row_heights_, from, by, kMaxGridRows);
  ShiftKeys(hidden_rows_, from, by, kMaxGridRows);
  ShiftKeys(row_heading_texts_, from, by, kMaxGridRows);
  // Page breaks follow their rows: inserting 2 rows at row 4 moves a break at 10 to 12, and
  // removing the row of a break removes the break.
  ShiftKeys(print_.row_page_breaks, from, by, kMaxGridRows);
}

void WorkbookGrid::ClearCells(Long row1, Long col1, Long row2, Long col2, int what) {
  GridSheet& s = Cur();
  const bool whole_cols = row1 == -1 && row2 == -1;
  const bool whole_rows = col1 == -1 && col2 == -1;
  // Whole columns or rows are bounded by what the sheet has stored or formatted, not by the grid
  // limits, so the loops do not run over empty space.
  Long r1 = whole_cols ? 1 : std::min(row1, row2), r2 = whole_cols ? StoredRows(s) : std::max(row1, row2);
  Long c1 = whole_rows ? 1 : std::min(col1, col2), c2 = whole_rows ? StoredCols(s) : std::max(col1, col2);
  CheckCell(r1, c1);
  CheckCell(std::min(r2, kMaxGridRows), std::min(c2, kMaxGridCols));
  // Any mode other than kClearFormats clears the values, and only kClearAll clears both values and
  // formats.
  const bool values = what != kClearFormats;
  const bool formats = what == kClearAll || what == kClearFormats;
  // Rows are stored only as far as needed, and so are the cells in each row. Both loops stop at
  // the stored end, as there is nothing to empty beyond it.
  const Long last_row = std::min<Long>(r2, static_cast<Long>(s.rows_.size()));
  for (Long r = r1; r <= last_row; ++r) {
    auto& row = s.rows_[static_cast<size_t>(r - 1)];
    const Long last_col = std::min<Long>(c2, static_cast<Long>(row.size()));
    for (Long c = c1; c <= last_col; ++c) {
      GridCell& cell = row[static_cast<size_t>(c - 1)];
      if (values) {
        cell.type = GridCellType::kEmpty;
        cell.formula = false;
        cell.text.clear();
        cell.number = 0;
      }
      if (formats) cell.style = kInheritStyle;
    }
  }
  if (formats) {
    // A cell that inherits takes its look from its row, column or sheet, so for whole lines the
    // style of the line has to go as well. Clearing the whole sheet resets all three levels.
    if (whole_rows && whole_cols) {
      s.row_styles_.clear();
      s.col_styles_.clear();
      s.sheet_style_ = kInheritStyle;
    } else if (whole_rows) {
      for (Long r = r1; r <= r2; ++r) s.row_styles_.erase(r);
    } else if (whole_cols) {
      for (Long c = c1; c <= c2; ++c) s.col_styles_.erase(c);
    } else if (!s.row_styles_.empty() || !s.col_styles_.empty() || s.sheet_style_ != kInheritStyle) {
      // Cells of a formatted row or column lose their format explicitly.
      for (Long r = r1; r <= std::min(r2, s.max_row_); ++r)
        for (Long c = c1; c <= std::min(c2, s.max_col_); ++c)
          if (s.EffectiveStyleId(r, c) != 0) s.CellForWrite(r, c)->style = 0;
    }
  }
  for (Long r = std::min<Long>(last_row, static_cast<Long>(s.rows_.size())); r >= r1; --r) s.TrimRow(r);
  ContentChanged();
}

void WorkbookGrid::RangeCommandB(int what) {
  GridSheet& s = Cur();
  // Iterates over a copy, so the loop does not depend on the sheet's own list while ClearCells
  // runs. Whole-line ranges pass their -1 markers through unchanged.
  auto sel = s.selection_;
  for (const auto& r : sel) ClearCells(r.row1, r.col1, r.row2, r.col2, what);
}

// Cells of rows r1..r2 from column c on move right by n (n < 0: columns c..c-n-1 are
// removed and the cells right of them move left).
namespace {
void ShiftRowCells(GridSheet::Row& row, Long c, Long n) {
  // Nothing is stored at or right of column c, so there is nothing to move.
  if (static_cast<size_t>(c) > row.size()) return;
  auto at = row.begin() + (c - 1);
  if (n > 0) {
    row.insert(at, static_cast<size_t>(n), GridCell{});
    // Cells pushed past the last grid column are lost.
    if (row.size() > static_cast<size_t>(kMaxGridCols)) row.resize(static_cast<size_t>(kMaxGridCols));
  } else {
    // The removal is cut at the end of the row. With c 4 and n -3, a row of 8 cells loses columns
    // 4 to 6 and its columns 7 and 8 become 4 and 5; a row of 5 cells has only two left from
    // column 4 on and loses both.
    auto end = row.size() - static_cast<size_t>(c - 1) < static_cast<size_t>(-n) ? row.end() : at + (-n);
    row.erase(at, end);
  }
}
}  // namespace

// Changes the caller's corners in place: numbered pairs come back with the smaller first, while -1
// pairs stay and are reported through the two flags. The shift code relies on this order when it
// computes its line counts.
void WorkbookGrid::CheckShiftBlock(Long& row1, Long& col1, Long& row2, Long& col2, bool& whole_cols,
                                   bool& whole_rows) const {
  whole_cols = row1 == -1 && row2 == -1;
  whole_rows = col1 == -1 && col2 == -1;
  if (!whole_cols) { CheckCell(row1, 1); CheckCell(row2, 1); if (row1 > row2) std::swap(row1, row2); }
  if (!whole_rows) { CheckCell(1, col1); CheckCell(1, col2); if (col1 > col2) std::swap(col1, col2); }
}

void WorkbookGrid::ShiftSideways(GridSheet& s, Long row1, Long row2, Long col, Long n, bool whole_cols, Long& r1,
                                 Long& r2) {
  r1 = whole_cols ? 1 : row1;
  // Cut at the stored rows, so r2 can end up below r1, in which case the loops here and in the
  // caller do nothing. The range goes back to the caller, which can trim the rows that were
  // touched.
  r2 = whole_cols ? static_cast<Long>(s.rows_.size()) : std::min<Long>(row2, static_cast<Long>(s.rows_.size()));
  for (Long r = r1; r <= r2; ++r) ShiftRowCells(s.rows_[static_cast<size_t>(r - 1)], col, n);
  // Widths, styles and headings belong to the full column, so they move only when the full column
  // does.
  if (whole_cols) s.ShiftColumnSettings(col, n);
}

void WorkbookGrid::InsertCells(Long row1, Long col1, Long row2, Long col2, int shift) {
  GridSheet& s = Cur();
  // The low four bits choose the mode; higher bits are ignored here.
  const int mode = shift & 0xF;
  bool whole_cols = false;
  bool whole_rows = false;
  CheckShiftBlock(row1, col1, row2, col2, whole_cols, whole_rows);
  if (mode == kShiftColumns || mode == kShiftHorizontal) {
    // Whole rows have no first column to shift from, so they cannot move sideways; whole columns
    // are refused in the same way for the vertical modes.
    if (whole_rows) BadArgument();
    Long r1 = 0;
    Long r2 = 0;
    ShiftSideways(s, row1, row2, col1, col2 - col1 + 1, whole_cols, r1, r2);
  } else if (mode == kShiftRows || mode == kShiftVertical) {
    if (whole_cols) BadArgument();
    const Long n = row2 - row1 + 1;
    if (whole_rows) {
      // Past the stored rows there are no cells to move, but row settings may still exist there,
      // so they are shifted in either case.
      if (static_cast<size_t>(row1) <= s.rows_.size()) {
        s.rows_.insert(s.rows_.begin() + (row1 - 1), static_cast<size_t>(n), GridSheet::Row{});
        // Rows pushed past the grid limit are cut off, as ShiftKeys does with their settings.
        if (s.rows_.size() > static_cast<size_t>(kMaxGridRows)) s.rows_.resize(static_cast<size_t>(kMaxGridRows));
      }
      s.ShiftRowSettings(row1, n);
    } else {
      // Cells of columns col1..col2 from row1 down move down by n.
      Long last = static_cast<Long>(s.rows_.size());
      if (row1 <= last) {
        // The storage first grows to hold the moved cells, up to the grid limit; cells that would
        // land beyond it are not copied.
        Long new_last = std::min<Long>(last + n, kMaxGridRows);
        if (static_cast<size_t>(new_last) > s.rows_.size()) s.rows_.resize(static_cast<size_t>(new_last));
        // Runs from the bottom up so that each source is read before it is overwritten. With row1
        // 3, n 2 and 6 stored rows, row 8 takes row 6, down to row 5 taking row 3; rows 4 and 3
        // have no source inside the block and become blank.
        for (Long r = new_last; r >= row1; --r) {
          for (Long c = col1; c <= col2; ++c) {
            const GridCell* src = r - n >= row1 ? s.Cell(r - n, c) : nullptr;
            GridCell moved = src ? *src : GridCell{};
            // A blank is written only over a cell that already exists, so empty areas do not gain
            // stored cells. The same test is used wherever blocks are moved in this code.
            if (moved.HasValue() || moved.style != kInheritStyle || s.Cell(r, c)) *s.CellForWrite(r, c) = moved;
          }
        }
        for (Long r = static_cast<Long>(s.rows_.size()); r >= row1; --r) s.TrimRow(r);
      }
    }
  } else {
    BadArgument();
  }
  // Empty rows at the end are dropped, so that the number of stored rows again ends at a row with
  // cells.
  for (Long r = static_cast<Long>(s.rows_.size()); r >= 1 && s.rows_.back().empty(); --r) s.rows_.pop_back();
  ContentChanged();
}

void WorkbookGrid::RemoveCells(Long row1, Long col1, Long row2, Long col2, int shift) {
  GridSheet& s = Cur();
  const int mode = shift & 0xF;
  bool whole_cols = false;
  bool whole_rows = false;
  CheckShiftBlock(row1, col1, row2, col2, whole_cols, whole_rows);
  if (mode == kShiftColumns || mode == kShiftHorizontal) {
    if (whole_rows) BadArgument();
    Long r1 = 0;
    Long r2 = 0;
    // The negative count turns the shift into a removal: columns 2 to 4 pass -3.
    ShiftSideways(s, row1, row2, col1, -(col2 - col1 + 1), whole_cols, r1, r2);
    for (Long r = r2; r >= r1; --r) s.TrimRow(r);
  } else if (mode == kShiftRows || mode == kShiftVertical) {
    if (whole_cols) BadArgument();
    const Long n = row2 - row1 + 1;
    if (whole_rows) {
      if (static_cast<size_t>(row1) <= s.rows_.size()) {
        auto first = s.rows_.begin() + (row1 - 1);
        // Row numbers start at 1 and the vector at 0, so begin() + row2 is one past the last
        // removed row: rows 3 to 4 erase indexes 2 and 3. A block that reaches past the stored
        // rows is cut at the end.
        auto last = static_cast<size_t>(row2) >= s.rows_.size() ? s.rows_.end() : s.rows_.begin() + row2;
        s.rows_.erase(first, last);
      }
      s.ShiftRowSettings(row1, -n);
    } else {
      Long last = static_cast<Long>(s.rows_.size());
      // Runs from the top down, the reverse of the insert, because each row now takes its cells
      // from below. With row1 3, n 2 and 6 stored rows, row 3 takes row 5, row 4 takes row 6, and
      // rows 5 and 6 become blank.
      for (Long r = row1; r <= last; ++r) {
        for (Long c = col1; c <= col2; ++c) {
          const GridCell* src = r + n <= last ? s.Cell(r + n, c) : nullptr;
          GridCell moved = src ? *src : GridCell{};
          if (moved.HasValue() || moved.style != kInheritStyle || s.Cell(r, c)) *s.CellForWrite(r, c) = moved;
        }
      }
      for (Long r = last; r >= row1; --r) s.TrimRow(r);
    }
  } else {
    BadArgument();
  }
  while (!s.rows_.empty() && s.rows_.back().empty()) s.rows_.pop_back();
  ContentChanged();
}

void WorkbookGrid::RemoveSelectedLines(int shift) {
  GridSheet& s = Cur();
  const int mode = shift & 0xF;
  // Only the first selected range is used. Its rows or columns are then passed with -1 on the
  // other axis, so full lines go even when the selection covers a few cells.
  GridRange r = Normalized(s.selection_.front(), s);
  if (mode == kShiftRows) RemoveCells(r.row1, -1, r.row2, -1, kShiftRows);
  else if (mode == kShiftColumns) RemoveCells(-1, r.col1, -1, r.col2, kShiftColumns);
  else BadArgument();
}

bool WorkbookGrid::InsertCellsByRules(Long row1, Long col1, Long row2, Long col2, int shift) {
  return ShiftByRules(true, row1, col1, row2, col2, shift);
}

bool WorkbookGrid::RemoveCellsByRules(Long row1, Long col1, Long row2, Long col2, int shift) {
  return ShiftByRules(false, row1, col1, row2, col2, shift);
}

bool WorkbookGrid::RemoveSelectedLinesByRules(int shift) {
  GridSheet& s = Cur();
  const int mode = shift & 0xF;
  GridRange r = Normalized(s.selection_.front(), s);
  // Makes the same choice as RemoveSelectedLines but goes through the rules, so the result is
  // false when the removal was refused and undone.
  if (mode == kShiftRows) return RemoveCellsByRules(r.row1, -1, r.row2, -1, kShiftRows);
  if (mode == kShiftColumns) return RemoveCellsByRules(-1, r.col1, -1, r.col2, kShiftColumns);
  BadArgument();
}

bool WorkbookGrid::ShiftByRules(bool insert, Long row1, Long col1, Long row2, Long col2, int shift) {
  // Cleared at the start, so that after the call the text describes this attempt and not an
  // earlier one.
  refused_entry_.clear();
  if (!JudgesEntries()) {
    if (insert) InsertCells(row1, col1, row2, col2, shift);
    else RemoveCells(row1, col1, row2, col2, shift);
    return true;
  }
  // A full copy of the sheet, since a shift also drops cells and moves line settings that could
  // not be worked out again afterwards. It is put back if any moved cell is refused.
  const GridSheet before = Cur();
  if (insert) InsertCells(row1, col1, row2, col2, shift);
  else RemoveCells(row1, col1, row2, col2, shift);
  // The cells that moved: those of the block's lanes from its start on, in the direction
  // of the shift.
  const int mode = shift & 0xF;
  const bool across = mode == kShiftColumns || mode == kShiftHorizontal;
  bool whole_cols = false;
  bool whole_rows = false;
  // The shift calls took the corners by value and ordered their own copies, so they are ordered
  // again here before being compared with cell positions.
  CheckShiftBlock(row1, col1, row2, col2, whole_cols, whole_rows);
  GridSheet& s = Cur();
  std::vector<GridEntry> moved;
  s.ForEachCell([&](Long r, Long c, const GridCell& cell) {
    if (!cell.HasValue()) return;
    if (across) {
      // Cells left of the block's first column did not move, nor did those outside its rows unless
      // whole columns were shifted.
      if (c < col1 || (!whole_cols && (r < row1 || r > row2))) return;
    } else {
      if (r < row1 || (!whole_rows && (c < col1 || c > col2))) return;
      // Moved along its own column: a column without a rule shows what the screen put there.
      if (!shown_only_ && !HasColumnRule(c)) return;
    }
    moved.push_back({r, c, EntryRC(r, c)});
  });
  std::vector<GridEntryVerdict> verdicts;
  // The last loop pairs verdicts[k] with moved[k], so the callback below has to run once for each
  // moved cell, in list order.
  verdicts.reserve(moved.size());
  String refusal = CellsRefusal(insert ? "Nothing was inserted" : "Nothing was deleted",
                                "cannot take at its new place what it holds", moved,
                                [&](Long row, Long col, const String& entry) {
                                  verdicts.push_back(JudgeUserEntry(row, col, entry));
                                  // The cell where it would stand, which the rule's words may
                                  // name by its pool or period only.
                                  if (!verdicts.back().Refused()) return String();
                                  // An empty result means the cell fits. A refusal names the new
                                  // place, for instance "Cell B7: " followed by the problem.
                                  return "Cell " + GridColumnLetters(col) + std::to_string(row) + ": " +
                                         verdicts.back().problem;
                                });
  if (!refusal.empty()) {
    // Puts back cells, formats, line settings and selection in one step, so a refused shift leaves
    // no partial result.
    Cur() = before;
    refused_entry_ = std::move(refusal);
    Touch();
    return false;
  }
  for (size_t k = 0; k < moved.size(); ++k) {
    // A cell keeps what it holds unless its rule reads another number from it.
    const GridEntryVerdict& v = verdicts[k];
    const GridCell* cell = s.Cell(moved[k].row, moved[k].col);
    // Nothing is stored when the rule reads no number or when the cell already holds that same
    // number. A text cell from which the rule reads 12 is stored again, whereas a number cell
    // holding 12 is left alone.
    if (!v.number || (cell->type == GridCellType::kNumber && cell->number == *v.number)) continue;
    StoreVerdict(s, moved[k].row, moved[k].col, moved[k].entry, v);
  }
  ContentChanged();
  return true;
}

void WorkbookGrid::ShiftCells(Long row1, Long col1, Long row2, Long col2, Long row_offset, Long col_offset) {
  GridSheet& s = Cur();
  // Whole columns are reduced to the stored rows and whole rows to the formatted columns, with at
  // least one line each, so the block always has a size.
  if (row1 == -1 && row2 == -1) { row1 = 1; row2 = std::max<Long>(1, static_cast<Long>(s.rows_.size())); }
  if (col1 == -1 && col2 == -1) { col1 = 1; col2 = std::max<Long>(1, s.LastFormattedCol()); }
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  CheckCell(row1, col1);
  CheckCell(row2, col2);
  // Both corners are checked at the target too, before anything changes, so a block that would
  // leave the grid is refused as a whole.
  CheckCell(row1 + row_offset, col1 + col_offset);
  CheckCell(row2 + row_offset, col2 + col_offset);
  const Long nr = row2 - row1 + 1, nc = col2 - col1 + 1;
  // The block is copied out first because the old and new places may overlap. Cells lie row by
  // row: in a block 3 columns wide, the cell at offsets row 1, column 2 has index 5.
  std::vector<GridCell> block(static_cast<size_t>(nr * nc));
  for (Long r = 0; r < nr; ++r)
    for (Long c = 0; c < nc; ++c)
      if (const GridCell* src = s.Cell(row1 + r, col1 + c)) block[static_cast<size_t>(r * nc + c)] = *src;
  // Empty the old place, then fill the new one.
  for (Long r = row1; r <= row2; ++r)
    for (Long c = col1; c <= col2; ++c)
      if (GridCell* cell = s.CellMutable(r, c)) *cell = GridCell{};
  for (Long r = 0; r < nr; ++r) {
    for (Long c = 0; c < nc; ++c) {
      const GridCell& moved = block[static_cast<size_t>(r * nc + c)];
      Long dr = row1 + row_offset + r, dc = col1 + col_offset + c;
      if (moved.HasValue() || moved.style != kInheritStyle || s.Cell(dr, dc)) *s.CellForWrite(dr, dc) = moved;
    }
  }
  // Trims every stored row, since both the emptied place and the filled one may now end in blank
  // cells.
  for (Long r = static_cast<Long>(s.rows_.size()); r >= 1; --r) s.TrimRow(r);
  ContentChanged();
}

// The handle is the object's own address as a number, so it has meaning only within this process
// and while the book exists.
GridBookHandle WorkbookGrid::BookHandle() const { return reinterpret_cast<GridBookHandle>(this); }

WorkbookGrid* WorkbookGrid::FromHandle(GridBookHandle handle) {
  auto* p = reinterpret_cast<const WorkbookGrid*>(handle);
  // The address is looked up among the live books before it is used as an object, so a handle to a
  // book that is gone gives null.
  return LiveBooks().count(p) ? const_cast<WorkbookGrid*>(p) : nullptr;
}

void WorkbookGrid::CopyCellsFrom(Long dest_sheet, Long dr1, Long dc1, Long dr2, Long dc2, GridBookHandle source,
                                 Long src_sheet, Long sr1, Long sc1, Long sr2, Long sc2) {
  WorkbookGrid* src_book = FromHandle(source);
  if (!src_book) BadArgument();
  const GridSheet& ss = src_book->SheetData(src_sheet);
  GridSheet& ds = SheetAt(dest_sheet);
  if (sr1 > sr2) std::swap(sr1, sr2);
  if (sc1 > sc2) std::swap(sc1, sc2);
  if (dr1 > dr2) std::swap(dr1, dr2);
  if (dc1 > dc2) std::swap(dc1, dc2);
  CheckCell(sr1, sc1);
  CheckCell(sr2, sc2);
  CheckCell(dr1, dc1);
  CheckCell(dr2, dc2);
  const Long nr = sr2 - sr1 + 1, nc = sc2 - sc1 + 1;
  // Take the source first: the two blocks may overlap.
  std::vector<GridCell> cells(static_cast<size_t>(nr * nc));
  // Style ids belong to the book that issued them, so the styles themselves are carried over. They
  // are the effective ones, which means a look inherited from the source row, column or sheet
  // arrives as the cell's own.
  std::vector<GridStyle> looks(static_cast<size_t>(nr * nc));
  for (Long r = 0; r < nr; ++r) {
    for (Long c = 0; c < nc; ++c) {
      const size_t i = static_cast<size_t>(r * nc + c);
      if (const GridCell* cell = ss.Cell(sr1 + r, sc1 + c)) cells[i] = *cell;
      looks[i] = src_book->StyleById(ss.EffectiveStyleId(sr1 + r, sc1 + c));
    }
  }
  for (Long r = dr1; r <= dr2; ++r) {
    for (Long c = dc1; c <= dc2; ++c) {
      // The source repeats to fill a larger target: with 2 source rows, the target row at offset 3
      // takes source row offset 1. A smaller target receives only the top left part.
      const size_t i = static_cast<size_t>(((r - dr1) % nr) * nc + (c - dc1) % nc);
      GridCell cell = cells[i];
      // Gives the look an id in this book, replacing the one copied from the source cell.
      cell.style = InternStyle(looks[i]);
      *ds.CellForWrite(r, c) = cell;
    }
  }
  Widen(ds, dr2, dc2);
  for (Long r = dr2; r >= dr1; --r) ds.TrimRow(r);
  ContentChanged();
}

// Sorts the rows of a block by up to three key columns. A key is a column number of the sheet,
// negative for descending, and 0 means no key. Cells outside the block's columns stay where they
// are.
void WorkbookGrid::RangeCommandD(Long row1, Long col1, Long row2, Long col2, bool by_rows, Long key1, Long key2,
                                 Long key3) {
  (void)by_rows;
  GridSheet& s = Cur();
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  CheckCell(row1, col1);
  CheckCell(row2, col2);
  const Long nr = row2 - row1 + 1, nc = col2 - col1 + 1;
  std::vector<std::vector<GridCell>> rows(static_cast<size_t>(nr), std::vector<GridCell>(static_cast<size_t>(nc)));
  for (Long r = 0; r < nr; ++r)
    for (Long c = 0; c < nc; ++c)
      if (const GridCell* cell = s.Cell(row1 + r, col1 + c)) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = *cell;
  std::vector<Long> keys;
  for (Long k : {key1, key2, key3}) if (k != 0) keys.push_back(k);
  // Numbers rank before text, and text before anything else. A descending key reverses the first
  // two, so text then comes before numbers.
  auto rank = [](const GridCell& c) { return c.type == GridCellType::kNumber ? 0 : c.type == GridCellType::kText ? 1 : 2; };
  std::vector<size_t> order(static_cast<size_t>(nr));
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts row indexes, not the rows themselves. The sort is stable, so rows that tie on all keys
  // keep their order; key values 30, 10, 20 give the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    for (Long k : keys) {
      Long col = std::labs(k);
      // A key column outside the block has no copied cells to compare, so it is passed over and
      // the next key decides.
      if (col < col1 || col > col2) continue;
      const GridCell& x = rows[a][static_cast<size_t>(col - col1)];
      const GridCell& y = rows[b][static_cast<size_t>(col - col1)];
      int rx = rank(x), ry = rank(y);
      int cmp = 0;
      if (rx != ry) cmp = rx < ry ? -1 : 1;
      else if (rx == 0) cmp = x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
      else if (rx == 1) { String ux = Upper(x.text), uy = Upper(y.text); cmp = ux < uy ? -1 : ux > uy ? 1 : 0; }
      if (cmp != 0) {
        // Returns before the sign of the key is looked at, which keeps empty cells at the bottom
        // for descending keys as well.
        if (rx == 2 || ry == 2) return cmp < 0;  // empty cells last either way
        return k > 0 ? cmp < 0 : cmp > 0;
      }
    }
    return false;
  });
  for (Long r = 0; r < nr; ++r) {
    for (Long c = 0; c < nc; ++c) {
      // order[r] is the old offset of the row that now belongs at offset r. Reading from the copy
      // matters, as the sheet's own rows are being overwritten in this loop.
      const GridCell& cell = rows[order[static_cast<size_t>(r)]][static_cast<size_t>(c)];
      if (cell.HasValue() || cell.style != kInheritStyle || s.Cell(row1 + r, col1 + c)) *s.CellForWrite(row1 + r, col1 + c) = cell;
    }
  }
  for (Long r = row2; r >= row1; --r) s.TrimRow(r);
  ContentChanged();
}

}  // namespace tw
