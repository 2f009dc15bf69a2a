/*
 * Cell reads and writes by logical column all go through GridColumn, whose 0 for a hidden column
 * makes reads come back empty and writes do nothing.
 */
#include "reports/report16/editor/history_edit_sheet.h"

#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

bool HistoryEditSheet::Blank(Long row, Report16Column c) const { return Trim(Text(row, c)).empty(); }

// The map is copied here, so a later change to Report16ColumnMap does not reach this sheet.
GridHistoryEditSheet::GridHistoryEditSheet(WorkbookGrid& grid) : GridHistoryEditSheet(grid, Report16ColumnMap) {}

GridHistoryEditSheet::GridHistoryEditSheet(WorkbookGrid& grid, const Report16Map& map) : grid_(grid), map_(map) {}

Long GridHistoryEditSheet::GridColumn(Report16Column c) const {
  // Columns 1 to 6 are never hidden and always take grid columns 1 to 6.
  if (c >= ColPeriod && c <= ColChangeAtBase) return c;
  // A column outside the map's bounds counts as hidden.
  return map_.InBounds(c) ? map_(c) : 0;
}

bool GridHistoryEditSheet::Shown(Report16Column c) const { return GridColumn(c) > 0; }

double GridHistoryEditSheet::Number(Long row, Report16Column c) const {
  const Long col = GridColumn(c);
  if (col <= 0 || row < kFirstPeriodRow) return 0;
  return grid_.NumberRC(row, col);
}

String GridHistoryEditSheet::Text(Long row, Report16Column c) const {
  const Long col = GridColumn(c);
  // Looser than Number's row test: on row 6 a heading gives its text here, while Number gives 0.
  if (col <= 0 || row < 1) return String();
  return grid_.TextRC(row, col);
}

void GridHistoryEditSheet::SetNumber(Long row, Report16Column c, double value) {
  const Long col = GridColumn(c);
  // Only the column is checked; unlike the reads, the writes pass any row on, so callers must give
  // a valid one.
  if (col > 0) grid_.SetNumberRC(row, col, value);
}

void GridHistoryEditSheet::SetEntry(Long row, Report16Column c, const String& entry) {
  const Long col = GridColumn(c);
  if (col > 0) grid_.SetEntryRC(row, col, entry);
}

void GridHistoryEditSheet::SetText(Long row, Report16Column c, const String& text) {
  const Long col = GridColumn(c);
  if (col > 0) grid_.SetTextRC(row, col, text);
}

void GridHistoryEditSheet::Clear(Long row, Report16Column c) {
  const Long col = GridColumn(c);
  if (col > 0) grid_.ClearCells(row, col, row, col, kClearValues);
}

}  // namespace tw
