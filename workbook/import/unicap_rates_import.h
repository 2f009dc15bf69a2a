// The import formatters of the UNICAP rates workbook uccrates.xlp: two twins that copy the
// workbook the hidden spreadsheet-file component has read into a grid.
//
//   rows 1 and 2   column 1 only, as text;
//   row 3          the pool names (ImportUnicapRates: every column, so that no name is
//                  lost at the next save; FPUCCXLPFileTemp: columns 1 and 2);
//   row 4          the headings, every column;
//   rows 5..       the period label in column 1 (a label held as text is written as text,
//                  left-aligned) and every non-empty rate, right-aligned.
// The grid gets MaxRow = used rows + 1 and MaxCol = used columns, rows 1 to 4 bold, column
// widths 400 twips (column 1) and 1025 twips (the others) and a one-page print setup.
// A step that fails shows its error text in a message box and the copy goes on.
#pragma once

#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"

namespace tw {

// The UNICAP rates screen's copy: cells are entered as typed (a number text becomes a
// number; a text beginning with "=" stays text, it is never taken as a formula); rates get
// the number format "#.00000000##" and the workbook's full number.
void ImportUnicapRates(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);

// The rate-table loader's copy: every cell is written as text; rates as the workbook shows
// them with 12 decimals, formatted "#.0###########" (the grid reads such a text back as its
// number). Writes its closing trace lines to the problem log.
void FPUCCXLPFileTemp(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);

}  // namespace tw
