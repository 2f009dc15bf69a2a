#include "reports/report16/logic/report16_export.h"

#include <exception>

#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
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

// What writes a sheet: one of the formatters, the grid (the whole workbook), or nothing
// but the sheet's name.
enum class SheetWriter { None, Regular, Retail, Unicap, Grid };

// The writer of sheet `sheet`, by the columns its layout shows: the formatters know the
// regular (cost), retail and UNICAP columns; no formatter knows the current-year inflator
// index, nor the retail and UNICAP columns together. A sheet the build did not lay out
// has none.
SheetWriter WriterOf(const Report16Layout& layout, Long sheet) {
  if (sheet < 1 || sheet > layout.sheets) return SheetWriter::None;
  auto shown = [&](Report16Column k) { return layout.map.Get(k) != 0; };
  const bool retail = shown(ColLifoCostComp);
  const bool unicap = shown(ColUnicapRate);
  if (shown(ColCurYrInflatorIndex) || (retail && unicap)) return SheetWriter::Grid;
  if (retail) return SheetWriter::Retail;
  if (unicap) return SheetWriter::Unicap;
  return SheetWriter::Regular;
}

}  // namespace

Report16ExportResult WriteReport16Workbook(WorkbookGrid& grid, ExcelFileGrid& spread, const String& path,
                                           const Report16Layout& layout) {
  Report16ExportResult result;
  ExportFormatResult formats;
  try {
    spread.SetSheetCount(grid.NumSheets());
    for (Long i = 1; i <= grid.NumSheets(); ++i) {
      spread.SetActiveSheetNumber(i);
      spread.SetSheetName(grid.SheetName(i));
      grid.SetSheet(i);
      switch (WriterOf(layout, i)) {
        case SheetWriter::None:
          break;
        case SheetWriter::Regular:
          formats.Add(ExportReport16Regular(grid, spread));
          break;
        case SheetWriter::Retail:
          formats.Add(ExportReport16Retail(grid, spread));
          break;
        case SheetWriter::Unicap:
          formats.Add(ExportReport16Unicap(grid, spread));
          break;
        case SheetWriter::Grid:
          return WriteByGrid(grid, path);
      }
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
