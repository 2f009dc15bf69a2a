// A workbook as read from a file, before it goes into a grid: the readers fill it, and
// it is put into a grid (or the spreadsheet-file component) only when the whole file was
// read, so that a damaged file never leaves a half-loaded book behind.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

struct WorkbookCellData {
  Long row = 1, col = 1;
  GridCellType type = GridCellType::kEmpty;  // kEmpty: a formatted blank
  double number = 0.0;
  String text;  // CP1252
  std::uint32_t style = kInheritStyle;  // index into WorkbookData::styles
};

struct WorkbookSheetData {
  String name;  // CP1252
  std::vector<WorkbookCellData> cells;  // in file order (rows, then columns)
  // The extent of the cells the file holds, also beyond what a grid can show.
  Long last_row = 0, last_col = 0;
  std::map<Long, Long> col_widths;          // 1/256 character, the grid's unit
  std::map<Long, std::uint32_t> col_styles;  // style index per column
  std::map<Long, std::uint32_t> row_styles;
  std::map<Long, Long> row_heights;  // twips
  std::set<Long> hidden_cols, hidden_rows;
  Long frozen_rows = 0, frozen_cols = 0;
  int zoom = 100;
  bool selected = false;
  GridPrintSettings print;  // job_name unused
};

struct WorkbookData {
  std::vector<GridStyle> styles;  // index 0 is the workbook's default cell format
  std::vector<WorkbookSheetData> sheets;
  Long active_sheet = 1;  // the sheet that was active when the file was saved (from 1)
};

// Puts a workbook into a grid, replacing everything the grid held (one sheet per
// workbook sheet, the active sheet current). Checks first that the cells fit the grid
// (kMaxGridRows x kMaxGridCols); when they do not, raises "Invalid cell reference." and
// leaves the grid as it was. The workbook is taken (moved in by a caller that is done with
// it): each sheet's cells are given back as soon as the grid holds them.
void LoadWorkbookIntoGrid(WorkbookData data, WorkbookGrid& grid);

}  // namespace tw
