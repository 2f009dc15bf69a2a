// The export formatters of the Report 16 sheets. Each copies the current sheet of the
// Report 16 grid into the active sheet of the spreadsheet-file component (both chosen by
// the caller), cell by cell, through one row past the grid's last used row:
//
//   rows 1-3   bold static text, left-aligned: the grid's displayed text;
//   rows 4-6   static text, centred: the column headings;
//   rows 7..   centred; column 1 static text; the other columns of the layout number cells
//              with the layout's decimals and leading-zero codes, decimal ".", thousands
//              separator "," shown, negative style 2, holding the grid's displayed text
//              (read by the component as the number it shows) or, in columns 5 and 6, the
//              grid's number itself when it is not zero;
//   widths     sheet 1: 14 characters for column 1, 11 for the others; later sheets 12
//              and 9.5 (the UNICAP layout sets column 3 to 10 once a data row is copied).
//
// The grid's current sheet gets rows 4 to 7 as its print titles and its heading bars
// hidden; the target's sheet repeats rows 4 to 7 on every printed page too. Every font is
// Arial 10. Failed steps are recorded in the result and the copy goes on.
//
//   Regular (cost, without UNICAP): 13 columns; six decimals in 3, 4, 7; none elsewhere;
//     leading-zero code 1 up to column 9, 2 from column 10.
//   Retail: 19 columns; six decimals in 3, 4, 7, 9 and 13.
//   UNICAP (cost, With UNICAP): 19 columns; six decimals in 3, 4, 7 and 10 (the rate).
#pragma once

#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "workbook/export/export_frame.h"

namespace tw {

ExportFormatResult ExportReport16Regular(WorkbookGrid& tblRpt16, ExcelFileGrid& fpSpread1);
ExportFormatResult ExportReport16Retail(WorkbookGrid& tblRpt16, ExcelFileGrid& fpSpread1);
ExportFormatResult ExportReport16Unicap(WorkbookGrid& tblRpt16, ExcelFileGrid& fpSpread1);

}  // namespace tw
