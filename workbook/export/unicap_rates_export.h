// The export formatter of the UNICAP rates table: copies the UNICAP rates screen's grid
// into the hidden spreadsheet-file component, cell by cell, with the cell types, number
// settings, fonts and widths with which uccrates.xlp stores the table. The caller then
// writes the component's sheet as the workbook.
//
// Layout copied (rows 1 to LastUsedRow + 1, columns 1 to the grid's MaxCol):
//   rows 1-4            bold static text: the grid cell's displayed text;
//   rows 5.., column 1  static text: the period label;
//   rows 5.., column 2+ number cells (Arial 10, width 12, right-aligned, 12 decimals,
//                       "." and "," shown) holding the grid's number; a rate of 0, a blank
//                       cell or a text that is no number becomes an empty static text cell.
// The grid's row and column heading bars are switched on. A step that fails shows its
// error text in a message box and the copy goes on with the next step.
#pragma once

#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"

namespace tw {

void ExportUnicapRates(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1);

}  // namespace tw
