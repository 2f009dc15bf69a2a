/*
 * Starts a sheet in a fixed order: the workbook is sized first, so that `sheet` exists when it is
 * made current, and only then are the title cells written, since SetTextRC takes no sheet number.
 */
#include "ipic/reportswindow/logic/extra_sheets.h"

#include "core/state/shared_state.h"
#include "ipic/computations/report_common.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

void StartExtraSheet(WorkbookGrid& grid, Long sheet, const String& name, Long maxCol, const String& title) {
  grid.SetNumSheets(sheet);
  grid.SetSheet(sheet);
  grid.SetSheetName(sheet, name);
  grid.SetMaxCol(maxCol);
  grid.SetTextRC(1, 1, g.CompanyName);
  grid.SetTextRC(1, 4, CStr(Now() + static_cast<double>(g.ReportDateOffsetDays)));
  grid.SetTextRC(2, 1, title);
  grid.SetTextRC(3, 1, ReportPeriodTitle());
}

}  // namespace tw
