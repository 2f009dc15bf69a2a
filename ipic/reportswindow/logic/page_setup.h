// Page setup and printing of the IPIC reports workbook: the layouts of the report sheets
// (Report 23S landscape on one page, Reports 23 and 24 portrait on as many pages tall as
// Report 23 needs, the headings repeated), the Report 25 layout, and the two print
// commands: "Print Sheet" (the sheets whose tabs are selected) and "Print all Sheets"
// (every sheet as a print job of its own, Report 26 left out in automated printing).
// Each pass keeps its own margins and footers.
#pragma once
#include <functional>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

inline constexpr const char* kPageFooterPaged = "&A     Page &P of &N";

enum class PagePass { kLoad, kPrintSheet, kPrintAll };

// The pages of Report 25 as the load's page setup last counted them (kept for the rest of
// the run, also when a saved workbook is opened).
Integer& Report25Pages();

// The number of report sheets at the front of the workbook (6 under the dual index, else
// 3) and the first sheet after them (0 when there is none).
Long ReportSheetCount();
Long ExtraSheetOf(const WorkbookGrid& grid);

// The load's page setup: the widths of Report 23S, the Report 25 layout of the first extra
// sheet (`report25Rows` rows), the layout of every report sheet from the last down to 1.
void SetUpReportPages(WorkbookGrid& grid, Long report25Rows, Integer rowsPerPage);

// Letter or legal paper on the current sheet, by LegalSizePaper.
void ApplyPaperSize(WorkbookGrid& grid);

// The title of a "Print Sheet" job of sheet `sheet` (after ReportFilePrefix), by the
// sheet's number and its name compared trimmed.
String PrintSheetJobTitle(const WorkbookGrid& grid, Long sheet);

// Prints the current sheet (the grid's selected sheets) under the grid's job name; false
// when the print failed (the printer has told why).
using SheetPrint = std::function<bool(WorkbookGrid& grid)>;

// The sheets whose page the user set up (Page Setup): the print commands print them with that
// page setup (orientation, margins, scaling, paper, header and footer) and change nothing of
// it. Empty: no such sheet.
using KeptPageSetup = std::function<bool(Long sheet)>;

// "Print Sheet": every sheet whose tab is selected, from the last to the first, each
// with its page set up again (but a kept one) and its own job title; afterwards the same
// tabs are selected and the lowest of them is the current sheet. False at the first failure.
bool PrintSelectedReportSheets(WorkbookGrid& grid, const SheetPrint& print, const KeptPageSetup& kept = {});

// "Print all Sheets": every sheet in order under ReportFilePrefix & "Report23S", "Report23",
// ... ; Report 26 is not printed in automated printing; kept sheets keep their page setup.
// False at the first failure.
bool PrintAllReportSheets(WorkbookGrid& grid, const SheetPrint& print, const KeptPageSetup& kept = {});

}  // namespace tw
