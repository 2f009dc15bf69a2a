// The opening shared by the sheets after the report sheets (Reports 25 and 26): the sheet
// added to the workbook, named and made current, and its title rows.
#pragma once
#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// Makes `sheet` the workbook's last sheet and the current one, named `name`, with `maxCol`
// columns; row 1 holds the company's name and (column 4) the date the report is made,
// moved by ReportDateOffsetDays, row 2 `title`, row 3 "FOR PERIOD ENDED " and the run's
// period.
void StartExtraSheet(WorkbookGrid& grid, Long sheet, const String& name, Long maxCol, const String& title);

}  // namespace tw
