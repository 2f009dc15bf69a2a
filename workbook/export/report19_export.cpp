#include "workbook/export/report19_export.h"

#include "workbook/export/sheet_copy.h"

namespace tw {

ExportFormatResult ExportReport19(WorkbookGrid& grid, ExcelFileGrid& target) {
  // A text on a Report 19 sheet is a heading, a name or a note a user typed: kept as text.
  return sheetcopy::ExportShareSheet(grid, target, false, true);
}

}  // namespace tw
