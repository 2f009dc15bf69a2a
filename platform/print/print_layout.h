// How a sheet falls onto printed pages: paper, margins, the print area without hidden
// rows and columns, the rows repeated at the top of each page, the scale (fixed or fitted
// to so many pages wide and tall) and the pages, down then across.
#pragma once
#include <vector>

#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

struct PrintPage {
  std::vector<Long> rows;  // the area's rows on this page (visible ones)
  std::vector<Long> cols;
  bool with_titles = false;  // the repeated rows are drawn above the rows
  int across = 1, down = 1;  // position among the pages (from 1)
};

struct SheetPrintLayout {
  // Paper and margins in points (1/72 inch), orientation applied.
  double paper_width = 612, paper_height = 792;
  double margin_left = 54, margin_right = 54, margin_top = 72, margin_bottom = 72;
  double header_margin = 36, footer_margin = 36;
  bool landscape = false;
  bool legal = false;
  double scale = 1.0;  // of the cells (not of header and footer)
  std::vector<Long> title_rows;  // repeated at the top of each page (visible ones)
  std::vector<PrintPage> pages;
  int pages_across = 1, pages_down = 1;

  double PrintableWidth() const { return paper_width - margin_left - margin_right; }
  double PrintableHeight() const { return paper_height - margin_top - margin_bottom; }
};

// Width of a column and height of a row in points, as printed at 100%.
double PrintColumnWidth(const GridSheet& sheet, Long col);
double PrintRowHeight(const GridSheet& sheet, Long row);

// The pages of a sheet. A sheet with nothing to print gives one empty page (header and
// footer only).
SheetPrintLayout LayoutSheetForPrint(const WorkbookGrid& grid, Long sheet);

}  // namespace tw
