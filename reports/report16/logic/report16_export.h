// Writing the Report 16 workbook as an Excel file: every sheet goes through the export
// formatter of its layout into the spreadsheet-file component, which then writes the file.
// The layout is the one the build gave the sheets (Report16BuildResult::layout), and the
// columns its map shows choose the formatter:
//   the LIFO cost complement (retail)   the retail formatter;
//   the UNICAP rate (With UNICAP)       the UNICAP formatter;
//   neither                             the regular formatter (cost, without UNICAP).
// Layouts without a formatter (retail With UNICAP, and any layout showing the current-year
// inflator index) are written whole by the grid itself. A sheet the build did not lay out
// (the note of a workbook without a reportable pool, the sheets after a failed one) is
// written empty under its name.
#pragma once
#include "platform/basic/types.h"
#include "reports/report16/logic/report16_columns.h"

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

Report16ExportResult WriteReport16Workbook(WorkbookGrid& tblRpt16, ExcelFileGrid& fpSpread1, const String& path,
                                           const Report16Layout& layout);

}  // namespace tw
