// The export formatter of Report 19 and the consolidated Report 19c: the grid's current
// sheet into the component's active sheet, as Report 26's layout is copied (rows 1 to 3
// bold static text, row 4 static text; from row 5 columns 1 and 2 static text in Arial
// 10, column 3 a centred number with 0 decimals, column 4 a percent with 1 decimal when
// above 0 and a number with 1 decimal otherwise, later columns numbers; rows 5 to 7 of
// columns 3 to 8 centred; widths of columns 1 to 4 from the grid), without emptying any
// row: every cell keeps what the grid shows, an empty cell stays empty, a heading
// keeps its words and a text (a note typed on the sheet: "00417", "8.5%", "7,531", "$(12)")
// stays that text, never read as a figure.
#pragma once

#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "workbook/export/export_frame.h"

namespace tw {

ExportFormatResult ExportReport19(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1);

}  // namespace tw
