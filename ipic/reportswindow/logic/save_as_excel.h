// Save IPIC Reports as Excel: every report sheet gets a print layout by its position, then
// the whole workbook is written under the name the user chose.
#pragma once
#include "ipic/reportswindow/logic/page_setup.h"
#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// The layouts of positions 1 to 6 (Report 23S landscape on one page; Reports 23 and 24
// and the twin of Report 24 portrait, noPages23 pages tall, rows 4-7 repeated; positions 4
// and 5 portrait on one page); sheet 1 current with C8 selected afterwards. A sheet whose page
// the user set up (`kept`) keeps that page setup.
void ApplySaveAsExcelLayouts(WorkbookGrid& grid, const KeptPageSetup& kept = {});

// The number a report cell spells as text ("12.34%", "1,234", "-5", "3") and the picture
// that shows it so ("0.00%", "#,##0", "0"); false for any other text, a category code with a
// leading zero ("0120") among them.
bool FigureOfText(const String& text, Double& value, String& picture);

// Writes the workbook to `path` (through a temporary file), the figures Reports 23 and 23-I
// hold as text written as numbers (the grid shows what it showed before afterwards). Returns
// "" when written, else the message naming the file and the reason.
String WriteReportsAsExcel(WorkbookGrid& grid, const String& path);

}  // namespace tw
