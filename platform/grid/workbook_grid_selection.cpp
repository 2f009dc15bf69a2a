// The selection and the active cell of the workbook grid.
#include "platform/grid/workbook_grid.h"

#include <algorithm>

#include "platform/grid/workbook_grid_detail.h"

namespace tw {

using namespace grid_detail;

// ---------------------------------------------------------------------------------------
// Selection

void WorkbookGrid::SetSelection(Long row1, Long col1, Long row2, Long col2) {
  // A pair of -1 rows means whole columns and a pair of -1 columns means whole rows; both pairs
  // together select the whole sheet. A lone -1 does not count as a marker and goes to the cell
  // check like any other number.
  bool whole_cols = row1 == -1 && row2 == -1;
  bool whole_rows = col1 == -1 && col2 == -1;
  if (!whole_cols) { CheckCell(row1, 1); CheckCell(row2, 1); }
  if (!whole_rows) { CheckCell(1, col1); CheckCell(1, col2); }
  GridRange r{row1, col1, row2, col2};
  // Corners may come in any order: rows 5 and 3 are stored as 3 to 5, and the active cell becomes
  // the top left one. An axis without numbers puts the active cell at 1.
  if (!whole_cols && r.row1 > r.row2) std::swap(r.row1, r.row2);
  if (!whole_rows && r.col1 > r.col2) std::swap(r.col1, r.col2);
  GridSheet& s = Cur();
  s.selection_.assign(1, r);
  s.active_row_ = whole_cols ? 1 : r.row1;
  s.active_col_ = whole_rows ? 1 : r.col1;
  Touch();
}

String WorkbookGrid::Selection() const {
  String out;
  for (const auto& r : Cur().selection_) {
    // Works on a copy, because the corner setters below can leave a range with its ends reversed;
    // the text shows them in order while the stored range stays as it is.
    GridRange n = r;
    if (!n.WholeColumns()) { if (n.row1 > n.row2) std::swap(n.row1, n.row2); }
    if (!n.WholeRows()) { if (n.col1 > n.col2) std::swap(n.col1, n.col2); }
    if (!out.empty()) out += ",";
    out += GridRangeText(n);
  }
  return out;
}

void WorkbookGrid::SetSelection(const String& reference) {
  // Parsing comes first, so a reference that raises leaves the old selection and active cell
  // untouched.
  auto ranges = ParseGridReference(reference);
  GridSheet& s = Cur();
  s.selection_ = ranges;
  const GridRange& f = ranges.front();
  s.active_row_ = f.WholeColumns() ? 1 : f.row1;
  s.active_col_ = f.WholeRows() ? 1 : f.col1;
  Touch();
}

void WorkbookGrid::RangeCommandA(Long row1, Long col1, Long row2, Long col2) {
  GridSheet& s = Cur();
  // SetSelection is borrowed for its checks and corner ordering, but it replaces the selection and
  // moves the active cell. Both are saved here and put back below, with the new block added at the
  // end, so the first range stays first.
  auto keep = s.selection_;
  Long ar = s.active_row_, ac = s.active_col_;
  SetSelection(row1, col1, row2, col2);
  GridRange added = s.selection_.front();
  s.selection_ = keep;
  s.selection_.push_back(added);
  s.active_row_ = ar;
  s.active_col_ = ac;
}

const std::vector<GridRange>& WorkbookGrid::SelectionRanges() const { return Cur().selection_; }

Long WorkbookGrid::SelectionFirstRow() const {
  const GridRange& r = Cur().selection_.front();
  return r.WholeColumns() ? 1 : std::min(r.row1, r.row2);
}
Long WorkbookGrid::SelectionFirstCol() const {
  const GridRange& r = Cur().selection_.front();
  return r.WholeRows() ? 1 : std::min(r.col1, r.col2);
}
Long WorkbookGrid::SelectionLastRow() const {
  const GridRange& r = Cur().selection_.front();
  return r.WholeColumns() ? Cur().max_row_ : std::max(r.row1, r.row2);
}
Long WorkbookGrid::SelectionLastCol() const {
  const GridRange& r = Cur().selection_.front();
  return r.WholeRows() ? Cur().max_col_ : std::max(r.col1, r.col2);
}

// The formatting-range puts change one corner of the first selected range. A whole-row or
// whole-column range first becomes the block it covers.
GridRange& WorkbookGrid::SingleBlockSelection() {
  GridSheet& s = Cur();
  // Drops every range but the first, so calling this already changes the selection.
  s.selection_.resize(1);
  GridRange& r = s.selection_[0];
  if (r.WholeColumns()) { r.row1 = 1; r.row2 = s.max_row_; }
  if (r.WholeRows()) { r.col1 = 1; r.col2 = s.max_col_; }
  return r;
}

void WorkbookGrid::SetSelectionFirstRow(Long row) {
  // Checked before SingleBlockSelection, which would otherwise reduce the selection even for a
  // refused row. The new first row may lie below the last one; it is not reordered here, and
  // readers take the smaller and larger end themselves. The active cell stays put.
  CheckCell(row, 1);
  SingleBlockSelection().row1 = row;
  Touch();
}
void WorkbookGrid::SetSelectionFirstCol(Long col) {
  CheckCell(1, col);
  SingleBlockSelection().col1 = col;
  Touch();
}
void WorkbookGrid::SetSelectionLastRow(Long row) {
  CheckCell(row, 1);
  SingleBlockSelection().row2 = row;
  Touch();
}
void WorkbookGrid::SetSelectionLastCol(Long col) {
  CheckCell(1, col);
  SingleBlockSelection().col2 = col;
  Touch();
}

void WorkbookGrid::ReadActiveCell(Long& row, Long& col) const {
  row = Cur().active_row_;
  col = Cur().active_col_;
}

void WorkbookGrid::PlaceActiveCell(Long row, Long col) {
  CheckCell(row, col);
  GridSheet& s = Cur();
  s.active_row_ = row;
  s.active_col_ = col;
  s.selection_.assign(1, GridRange{row, col, row, col});
  Touch();
}

bool WorkbookGrid::TakeScrollRequest() {
  // Reading clears the flag, so one request is reported to one caller only.
  bool r = scroll_request_;
  scroll_request_ = false;
  return r;
}

}  // namespace tw
