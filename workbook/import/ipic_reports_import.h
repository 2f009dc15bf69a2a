// Viewing a saved IPIC reports workbook: the dispatcher reads the workbook into the
// reports window's hidden spreadsheet-file component and rebuilds every sheet, in order and
// under its name, in the window's grid; each known sheet goes to its formatter.
//
//   "Report 23S" (or with one trailing blank)  cost method: ImportReport23SCost; retail:
//                                              ImportReport23SRetail
//   "Report 23" / "Report 23 "                 ImportReport23BlsWeights when the sheet's
//                                              row 7, column 3 reads "WEIGHT", else
//                                              ImportReport23
//   "Report 24" / "Report 24 "                 ImportReport24BlsWeights when the sheet's
//                                              row 7, column 3 reads "WEIGHT", else
//                                              ImportReport24
//   "Report 25", "Report 26" (exactly)         ImportReport25, ImportReport26
//   any other sheet (the dual-index twins, a   a plain copy: texts and numbers with the
//   23S sheet without a valuation basis ...)   file's formats and widths
//
// The layout of Reports 23 and 24 is read from the sheet itself, so a workbook saved with
// BLS weights shows them after the option has changed; only a sheet without a row 7 falls
// back to the BLS-weights option (TenPercentPools(0) not 0).
//
// Before any formatter runs, noPages23 is set from this workbook's Report 23 sheet (its
// used rows \ 65 + 1 above 65 rows, else 1; 1 without such a sheet), so the footers follow
// the workbook viewed, not an earlier one.
#pragma once

#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "workbook/import/import_frame.h"

namespace tw {

// The formatters: each rebuilds the source's active sheet in the grid's current sheet.
ImportResult ImportReport23SCost(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);
ImportResult ImportReport23SRetail(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);
// Sets noPages23 from the sheet when it is still 0.
ImportResult ImportReport23(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);
ImportResult ImportReport23BlsWeights(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);
ImportResult ImportReport24(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);
// Sets CpiInUse and PpiInUse as a pair from the row-6 heading ("CPI" in it: 1 and 0).
ImportResult ImportReport24BlsWeights(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);
ImportResult ImportReport25(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);
ImportResult ImportReport26(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);
// Any other sheet: every cell as the file holds it (texts, numbers with their formats),
// the file's column widths.
ImportResult ImportPlainSheet(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);

// Whether a sheet name is the report's: exactly `report`, or it with one trailing blank.
bool IsReportName(const String& name, const char* report);

// noPages23 of a Report 23 sheet of `usedRows` rows: usedRows \ 65 + 1 above 65, else 1.
Integer Report23PageCount(Long usedRows);

// Whether the source's active sheet is in the BLS-weights layout of Reports 23 and 24:
// row 7, column 3 reads "WEIGHT"; a sheet without a row 7 follows TenPercentPools(0).
bool SheetHasBlsWeights(ExcelFileGrid& fpSpread1);

struct IpicReportsImport {
  bool read = false;  // the workbook was read (false: nothing in the grid changed)
  String message;     // why it was not read, naming the file (shown to the user)
  ImportResult cells; // cells that could not be converted (each written to the log)
};

// Reads `fileName` into fpSpread1 and rebuilds its sheets in F1Book1. A file that cannot
// be read leaves the grid as it was; the result's message names the file and the reason
// (the caller tells it, then ends as for a cancelled choice).
IpicReportsImport ImportIpicReportsWorkbook(const String& fileName, ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);

}  // namespace tw
