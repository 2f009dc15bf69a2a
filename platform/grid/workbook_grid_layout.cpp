// Layout of the workbook grid: column widths, row heights, hidden rows and columns,
// frozen panes, headings, zoom, protection and the grid options.
#include "platform/grid/workbook_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/grid/workbook_grid_detail.h"

namespace tw {

using namespace grid_detail;

namespace {

constexpr Long kTwipsPerChar = 105;  // one character of the default font (7 pixels at 96 dpi)

}  // namespace

// ---------------------------------------------------------------------------------------
// Layout

Long WorkbookGrid::ColWidth(Long col) const {
  CheckCell(1, col);
  return Cur().ColWidth(col);
}
void WorkbookGrid::SetColWidth(Long col, Long width) {
  CheckCell(1, col);
  // Widths count 256ths of a character, so the limit of 65280 is 255 characters.
  if (width < 0 || width > 255 * 256) BadArgument();
  Cur().col_widths_[col] = width;
  Touch();
}
Long WorkbookGrid::DefaultColWidth() const { return Cur().default_col_width_; }
void WorkbookGrid::SetDefaultColWidth(Long width) {
  if (width < 0 || width > 255 * 256) BadArgument();
  Cur().default_col_width_ = width;
  Touch();
}
Long WorkbookGrid::ColWidthTwips(Long col) const {
  // A width of 2560 is 10 characters, which gives 1050 twips.
  return static_cast<Long>(std::lround(static_cast<double>(ColWidth(col)) * kTwipsPerChar / 256.0));
}
void WorkbookGrid::SetColWidthTwips(Long col, Long twips) {
  if (twips < 0) BadArgument();
  // The reverse of ColWidthTwips, rounded to the nearest unit: 100 twips are stored as 244 and
  // read back as 100. The upper limit is left to SetColWidth, which allows up to 26775 twips.
  SetColWidth(col, static_cast<Long>(std::lround(static_cast<double>(twips) * 256.0 / kTwipsPerChar)));
}
void WorkbookGrid::SizeColumns(Long col1, Long col2, Long width, bool) {
  if (col1 > col2) std::swap(col1, col2);
  for (Long c = col1; c <= col2; ++c) SetColWidth(c, width);
}
void WorkbookGrid::RangeCommandF(Long col1, Long col2, Long twips, bool) {
  if (col1 > col2) std::swap(col1, col2);
  for (Long c = col1; c <= col2; ++c) SetColWidthTwips(c, twips);
}
void WorkbookGrid::SizeRows(Long row1, Long row2, Long height_twips, bool) {
  if (row1 > row2) std::swap(row1, row2);
  for (Long r = row1; r <= row2; ++r) SetRowHeightAt(r, height_twips);
}

void WorkbookGrid::RangeCommandC(Long row1, Long col1, Long row2, Long col2, bool) {
  GridSheet& s = Cur();
  // Whole columns or rows are cut down to the used area. The minimum of 1 keeps the range valid on
  // an empty sheet.
  if (row1 == -1 && row2 == -1) { row1 = 1; row2 = std::max<Long>(1, s.LastUsedRow()); }
  if (col1 == -1 && col2 == -1) { col1 = 1; col2 = std::max<Long>(1, s.LastUsedCol()); }
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  CheckCell(row1, col1);
  CheckCell(row2, col2);
  for (Long c = col1; c <= col2; ++c) {
    double best = 0;
    for (Long r = row1; r <= std::min<Long>(row2, static_cast<Long>(s.rows_.size())); ++r) {
      const GridCell* cell = s.Cell(r, c);
      if (!cell || !cell->HasValue()) continue;
      const GridStyle& st = StyleById(s.EffectiveStyleId(r, c));
      // The text length is scaled from a 10 point font, with a tenth more for bold. Twelve
      // characters in 10 point bold count as 13.2; with one character of margin added below, the
      // column wants 14.2 * 256, rounded up to 3636.
      double chars = static_cast<double>(Display(s, r, c).size()) * st.font_size / 10.0 * (st.bold ? 1.1 : 1.0);
      best = std::max(best, chars);
    }
    // A column with no text to measure keeps its width.
    if (best <= 0) continue;
    Long want = static_cast<Long>(std::ceil((best + 1.0) * 256.0));
    want = std::min<Long>(want, 255 * 256);
    // Columns are only widened here, never narrowed. The width is already capped, so it is stored
    // directly and Touch runs once for the whole range.
    if (want > s.ColWidth(c)) s.col_widths_[c] = want;
  }
  Touch();
}

Long WorkbookGrid::RowHeightAt(Long row) const {
  CheckCell(row, 1);
  return Cur().RowHeight(row);
}
void WorkbookGrid::SetRowHeightAt(Long row, Long twips) {
  CheckCell(row, 1);
  // 8192 twips are 409.6 points, just above the largest font size SetSelectionFontSize takes.
  if (twips < 0 || twips > 8192) BadArgument();
  Cur().row_heights_[row] = twips;
  Touch();
}
bool WorkbookGrid::ColHiddenAt(Long col) const {
  CheckCell(1, col);
  return Cur().ColHidden(col);
}
void WorkbookGrid::SetColHiddenAt(Long col, bool hidden) {
  CheckCell(1, col);
  // Hiding is kept apart from the width, so a column shown again has the width it had before.
  if (hidden) Cur().hidden_cols_.insert(col);
  else Cur().hidden_cols_.erase(col);
  Touch();
}
bool WorkbookGrid::RowHiddenAt(Long row) const {
  CheckCell(row, 1);
  return Cur().RowHidden(row);
}
void WorkbookGrid::SetRowHiddenAt(Long row, bool hidden) {
  CheckCell(row, 1);
  // The stored height stays as it is. In a book that judges entries, a user's Delete or Cut passes
  // over the cells of hidden rows.
  if (hidden) Cur().hidden_rows_.insert(row);
  else Cur().hidden_rows_.erase(row);
  Touch();
}
Long WorkbookGrid::FrozenRowCount() const { return Cur().frozen_rows_; }
void WorkbookGrid::SetFrozenRowCount(Long rows) {
  // Checked against the grid's overall limit, not the current sheet's own row count. Zero means no
  // frozen rows.
  if (rows < 0 || rows > kMaxGridRows) BadArgument();
  Cur().frozen_rows_ = rows;
  Touch();
}
Long WorkbookGrid::FrozenColCount() const { return Cur().frozen_cols_; }
void WorkbookGrid::SetFrozenColCount(Long cols) {
  if (cols < 0 || cols > kMaxGridCols) BadArgument();
  Cur().frozen_cols_ = cols;
  Touch();
}
String WorkbookGrid::ColHeadingText(Long col) const {
  CheckCell(1, col);
  return Cur().ColHeadingText(col);
}
void WorkbookGrid::SetColHeadingText(Long col, const String& text) {
  CheckCell(1, col);
  // Empty text removes the entry instead of storing a blank heading.
  if (text.empty()) Cur().col_heading_texts_.erase(col);
  else Cur().col_heading_texts_[col] = text;
  Touch();
}
String WorkbookGrid::RowHeadingText(Long row) const {
  CheckCell(row, 1);
  return Cur().RowHeadingText(row);
}
void WorkbookGrid::SetRowHeadingText(Long row, const String& text) {
  CheckCell(row, 1);
  if (text.empty()) Cur().row_heading_texts_.erase(row);
  else Cur().row_heading_texts_[row] = text;
  Touch();
}
int WorkbookGrid::ZoomPercent() const { return Cur().zoom_; }
void WorkbookGrid::SetZoomPercent(int percent) {
  // Out-of-range values are pulled to the nearest limit, not refused: 5 becomes 10 and 1000
  // becomes 400.
  Cur().zoom_ = std::clamp(percent, 10, 400);
  Touch();
}
bool WorkbookGrid::SheetLocked() const { return Cur().locked_; }
void WorkbookGrid::SetSheetLocked(bool locked) {
  Cur().locked_ = locked;
  Touch();
}
bool WorkbookGrid::GridOption(char letter) const {
  // Letters are matched in upper case, as SetGridOption stores them, so 'g' and 'G' are one
  // option. One that was never set reads as off.
  auto it = grid_options_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  return it != grid_options_.end() && it->second;
}
void WorkbookGrid::SetGridOption(char letter, bool on) {
  // Options belong to the book, not to the current sheet as the other settings here do.
  grid_options_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = on;
  Touch();
}

}  // namespace tw
