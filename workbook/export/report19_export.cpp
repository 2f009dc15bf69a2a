#include "workbook/export/report19_export.h"

#include "workbook/export/sheet_copy.h"

namespace tw {

ExportFormatResult ExportReport19(WorkbookGrid& grid, ExcelFileGrid& target) {
  return sheetcopy::ExportShareSheet(grid, target, false);
}

}  // namespace tw
