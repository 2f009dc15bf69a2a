// The import formatters of the UNICAP rates workbook uccrates.xlp: two twins that copy the
// workbook the hidden spreadsheet-file component has read into a grid.
//
//   rows 1 and 2   column 1 only, as text;
//   row 3          the pool names (ImportUnicapRates: every column, so that no name is
//                  lost at the next save; FPUCCXLPFileTemp: columns 1 and 2);
//   row 4          the headings, every column;
//   rows 5..       the period label in column 1 (a label held as text is written as text,
//                  left-aligned) and every non-empty rate, right-aligned: a rate the
//                  workbook stores as a number is that number at full precision, one it
//                  holds as text (an older or a foreign workbook's) is kept as written, for
//                  the rates screen and the loader to read by the rate's rule
//                  (ReadUccRateEntry), which names one it refuses.
// The grid gets MaxRow = used rows + 1 and MaxCol = used columns, rows 1 to 4 bold, column
// widths 400 twips (column 1) and 1025 twips (the others) and a one-page print setup.
// A step that fails shows its error text in a message box and the copy goes on.
#pragma once

#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"

namespace tw {

// The UNICAP rates screen's copy: cells are entered as typed (a number text becomes a
// number; a text beginning with "=" stays text, it is never taken as a formula); rates get
// the number format "#.00000000##".
void ImportUnicapRates(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);

// The rate-table loader's copy: every other cell is written as text; rates are formatted
// "#.0###########". Writes its closing trace lines to the problem log.
void FPUCCXLPFileTemp(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);

}  // namespace tw
