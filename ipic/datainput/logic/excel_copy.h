// Copying an Excel-format data input workbook (.xlsx, .xlsm, .xlp), read by the hidden
// spreadsheet-file component, into the data input screen's grid: sheets, names, column
// widths, every used cell as a number or a text with a number format and alignment chosen
// from the source cell, its place on the sheet (heading rows 1 to 7, data rows from 8, the
// code column 1) and the column markers ("Pool" over column 2, "Complements" in column 1).
#pragma once
#include <functional>

#include "platform/basic/types.h"

namespace tw {

class ExcelFileGrid;
class WorkbookGrid;

inline constexpr Long kMaxDataInputRows = 65536;
inline constexpr const char* kTooManyRowsMessage =
    "More than 65,536 rows in Excel workbook.  Please summarize to less than 65,536 rows or select another DIS.";

// Sheets and column widths (one column more than the data of each sheet).
void CopySpreadColumnWidths(ExcelFileGrid& source, WorkbookGrid& grid);

// True when some sheet of the component has more than 65,536 used rows.
bool SpreadHasTooManyRows(ExcelFileGrid& source);

// The number format of a number cell by the source's decimal places `places`, for the
// heading area (row below 8, column above 1) or the code column and data area; "" sets no
// format.
String DataInputNumberFormat(bool headingArea, Integer places, bool showSeparator, Long option371, Long row,
                             Long col);

// The cells of every sheet; `progress` (may be empty) receives "File load-" sheet " - "
// row before each row. The grid's current sheet becomes `activeSheet` at the end.
void CopySpreadSheetsToGrid(ExcelFileGrid& source, WorkbookGrid& grid, Long activeSheet,
                            const std::function<void(const String&)>& progress);

}  // namespace tw
