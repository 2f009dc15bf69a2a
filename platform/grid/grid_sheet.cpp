// One sheet of the workbook grid: stored cells and row/column settings.
#include "platform/grid/workbook_grid.h"

#include <algorithm>

#include "platform/grid/workbook_grid_detail.h"

namespace tw {

using namespace grid_detail;

// ---------------------------------------------------------------------------------------
// GridSheet

GridSheet::GridSheet() = default;

// Rows are stored from index 0 but numbered from 1, so r runs from the size down to 1 and 0 is
// free to mean that no cell holds a value. Cells that only carry a style are passed over here,
// unlike in LastFormattedRow.
Long GridSheet::LastUsedRow() const {
  for (size_t r = rows_.size(); r > 0; --r) {
    for (const auto& c : rows_[r - 1]) {
      if (c.HasValue()) return static_cast<Long>(r);
    }
  }
  return 0;
}

// Each row is searched from its right end only down to the best column so far: with best at 5, a
// row of 8 cells has columns 8, 7 and 6 looked at.
Long GridSheet::LastUsedCol() const {
  Long best = 0;
  for (const auto& row : rows_) {
    for (size_t c = row.size(); c > static_cast<size_t>(best); --c) {
      if (row[c - 1].HasValue()) { best = static_cast<Long>(c); break; }
    }
  }
  return best;
}

Long GridSheet::LastFormattedRow() const {
  Long best = 0;
  for (size_t r = rows_.size(); r > 0; --r) {
    for (const auto& c : rows_[r - 1]) {
      if (c.HasValue() || c.style != kInheritStyle) { best = static_cast<Long>(r); break; }
    }
    // The break above leaves only the loop over the cells; this one ends the search at the lowest
    // row found.
    if (best) break;
  }
  // A style set on a whole row counts even where the row stores no cells. The last key is taken as
  // the highest row, so the map must stay ordered by row.
  if (!row_styles_.empty()) best = std::max(best, row_styles_.rbegin()->first);
  return best;
}

Long GridSheet::LastFormattedCol() const {
  Long best = 0;
  for (const auto& row : rows_) {
    for (size_t c = row.size(); c > static_cast<size_t>(best); --c) {
      if (row[c - 1].HasValue() || row[c - 1].style != kInheritStyle) { best = static_cast<Long>(c); break; }
    }
  }
  if (!col_styles_.empty()) best = std::max(best, col_styles_.rbegin()->first);
  return best;
}

// Rows have their own lengths, so a cell past the end of its row gives null just as a missing row
// does. The pointer is into the row's storage: do not keep it across CellForWrite or TrimRow,
// which may resize that.
const GridCell* GridSheet::Cell(Long row, Long col) const {
  if (row < 1 || col < 1 || static_cast<size_t>(row) > rows_.size()) return nullptr;
  const Row& r = rows_[static_cast<size_t>(row - 1)];
  if (static_cast<size_t>(col) > r.size()) return nullptr;
  return &r[static_cast<size_t>(col - 1)];
}

GridCell* GridSheet::CellMutable(Long row, Long col) {
  return const_cast<GridCell*>(static_cast<const GridSheet*>(this)->Cell(row, col));
}

// Row and column must be 1 or more, as nothing here checks them. Growing the row also makes the
// cells before the one asked for.
GridCell* GridSheet::CellForWrite(Long row, Long col) {
  if (static_cast<size_t>(row) > rows_.size()) rows_.resize(static_cast<size_t>(row));
  Row& r = rows_[static_cast<size_t>(row - 1)];
  if (static_cast<size_t>(col) > r.size()) r.resize(static_cast<size_t>(col));
  return &r[static_cast<size_t>(col - 1)];
}

void GridSheet::ClearValue(Long row, Long col) {
  if (GridCell* c = CellMutable(row, col)) {
    c->type = GridCellType::kEmpty;
    c->formula = false;
    c->text.clear();
    c->number = 0;
    // The style is kept, so a formatted cell stays stored. The trim may remove the cell itself, so
    // c must not be used after it.
    TrimRow(row);
  }
}

// Only trailing cells and rows are dropped, since position in the list is what gives a cell its
// number; an empty row between filled ones stays.
void GridSheet::TrimRow(Long row) {
  if (row < 1 || static_cast<size_t>(row) > rows_.size()) return;
  Row& r = rows_[static_cast<size_t>(row - 1)];
  while (!r.empty() && !r.back().HasValue() && r.back().style == kInheritStyle) r.pop_back();
  while (!rows_.empty() && rows_.back().empty()) rows_.pop_back();
}

// Goes row by row, left to right. The function must not add or trim cells, because the loops hold
// references into the rows.
void GridSheet::ForEachCell(const std::function<void(Long, Long, const GridCell&)>& fn) const {
  for (size_t r = 0; r < rows_.size(); ++r) {
    const Row& row = rows_[r];
    for (size_t c = 0; c < row.size(); ++c) {
      const GridCell& cell = row[c];
      if (cell.HasValue() || cell.style != kInheritStyle) fn(static_cast<Long>(r + 1), static_cast<Long>(c + 1), cell);
    }
  }
}

std::uint32_t GridSheet::RowStyleId(Long row) const {
  auto it = row_styles_.find(row);
  return it == row_styles_.end() ? kInheritStyle : it->second;
}

std::uint32_t GridSheet::ColStyleId(Long col) const {
  auto it = col_styles_.find(col);
  return it == col_styles_.end() ? kInheritStyle : it->second;
}

// The nearest setting wins: cell, then row, then column, then sheet. Style 0 stands in when none
// is set, so a caller gets an id to look up and not the inherit mark.
std::uint32_t GridSheet::EffectiveStyleId(Long row, Long col) const {
  if (const GridCell* c = Cell(row, col); c && c->style != kInheritStyle) return c->style;
  if (!row_styles_.empty()) {
    auto it = row_styles_.find(row);
    if (it != row_styles_.end()) return it->second;
  }
  if (!col_styles_.empty()) {
    auto it = col_styles_.find(col);
    if (it != col_styles_.end()) return it->second;
  }
  return sheet_style_ == kInheritStyle ? 0 : sheet_style_;
}

Long GridSheet::ColWidth(Long col) const {
  auto it = col_widths_.find(col);
  return it == col_widths_.end() ? default_col_width_ : it->second;
}

Long GridSheet::RowHeight(Long row) const {
  auto it = row_heights_.find(row);
  return it == row_heights_.end() ? default_row_height_ : it->second;
}

const String& GridSheet::ColHeadingText(Long col) const {
  // Static, so that the reference returned for a column without a text outlives the call.
  static const String kEmpty;
  auto it = col_heading_texts_.find(col);
  return it == col_heading_texts_.end() ? kEmpty : it->second;
}

const String& GridSheet::RowHeadingText(Long row) const {
  static const String kEmpty;
  auto it = row_heading_texts_.find(row);
  return it == row_heading_texts_.end() ? kEmpty : it->second;
}

}  // namespace tw
