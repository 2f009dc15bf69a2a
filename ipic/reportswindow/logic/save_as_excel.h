// Save IPIC Reports as Excel: every report sheet gets a print layout by its position, then
// the whole workbook is written under the name the user chose.
#pragma once
#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// The layouts of positions 1 to 6 (Report 23S landscape on one page; Reports 23 and 24
// and the twin of Report 24 portrait, noPages23 pages tall, rows 4-7 repeated; positions 4
// and 5 portrait on one page); sheet 1 current with C8 selected afterwards.
void ApplySaveAsExcelLayouts(WorkbookGrid& grid);

// Writes the workbook to `path` (through a temporary file). Returns "" when written, else
// the message naming the file and the reason.
String WriteReportsAsExcel(const WorkbookGrid& grid, const String& path);

}  // namespace tw
