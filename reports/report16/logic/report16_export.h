// Writing the Report 16 workbook as an Excel file: every sheet goes through the export
// formatter of its layout into the spreadsheet-file component, which then writes the file.
// The layout is told by the headings of the sheet:
//   row 6, column 9 " INVENTORY "  the regular layout (cost, without UNICAP);
//   row 6, column 9 "W/O UNICAP"   the UNICAP layout (cost, With UNICAP);
//   row 6, column 9 "  COMP"       the retail layout, unless the UNICAP columns are shown
//                                  too (row 6, column 13 "  APPLIED");
//   row 4, column 7 "CUR. YR."     the current-year inflator index column is shown.
// Layouts without a formatter (retail With UNICAP, and any layout showing the current-year
// inflator index) are written whole by the grid itself.
#pragma once
#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;
class ExcelFileGrid;

struct Report16ExportResult {
  bool written = false;    // the file was written
  bool byGrid = false;     // the grid wrote the workbook itself
  String path;             // the file written
  String error;            // why it was not written ("" when it was)
  Long formatFailures = 0; // steps of the formatters that failed (the file is still written)
  String firstFormatError;
};

Report16ExportResult WriteReport16Workbook(WorkbookGrid& tblRpt16, ExcelFileGrid& fpSpread1, const String& path);

}  // namespace tw
