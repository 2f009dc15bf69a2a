#include "reports/report16/logic/report16_export.h"

#include <exception>

#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "workbook/export/report16_export.h"

namespace tw {

namespace {

Report16ExportResult WriteByGrid(const WorkbookGrid& grid, const String& path) {
  Report16ExportResult r;
  r.byGrid = true;
  try {
    const Integer type = g.SaveFileType == kWorkbookTypeExcel5 ? kWorkbookTypeExcel5 : kWorkbookTypeDefault;
    r.path = WriteWorkbook(grid, path, type);
    r.written = true;
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const BasicError& e) {
    r.error = e.Description();
  } catch (const std::exception& e) {
    r.error = e.what();
  }
  return r;
}

}  // namespace

Report16ExportResult WriteReport16Workbook(WorkbookGrid& grid, ExcelFileGrid& spread, const String& path) {
  Report16ExportResult result;
  ExportFormatResult formats;
  try {
    spread.SetSheetCount(grid.NumSheets());
    for (Long i = 1; i <= grid.NumSheets(); ++i) {
      spread.SetActiveSheetNumber(i);
      spread.SetSheetName(grid.SheetName(i));
      grid.SetSheet(i);
      const String col9 = grid.TextRC(6, 9);
      if (col9 == " INVENTORY ") {
        formats.Add(ExportReport16Regular(grid, spread));
      } else if (col9 == "W/O UNICAP") {
        formats.Add(ExportReport16Unicap(grid, spread));
      }
      if ((grid.TextRC(6, 13) == "  APPLIED" && col9 == "  COMP") || InStr(grid.TextRC(4, 7), "CUR. YR.") > 0) {
        return WriteByGrid(grid, path);
      }
      if (col9 == "  COMP") formats.Add(ExportReport16Retail(grid, spread));
    }
    spread.SetSpreadOption97(false);
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const BasicError& e) {
    result.error = e.Description();
    return result;
  }
  result.formatFailures = formats.failures;
  result.firstFormatError = formats.firstError;
  if (spread.ExportWorkbook(path, String(), 0)) {
    result.written = true;
    result.path = spread.LastExportPath();
  } else {
    result.error = spread.LastError();
  }
  return result;
}

}  // namespace tw
