// The table of the numbered reports: what differs from one report screen to the next
// (screen, main window title, sheet titles, print-job names, the workbook name and the
// title of its save dialog, the main-menu buttons, the period selection and the buttons
// the automated printing presses). Every print-job name and proposed workbook name is
// preceded by ReportFilePrefix when it is used.
#pragma once
#include <vector>

#include "platform/basic/types.h"

namespace tw {

struct ReportCatalogEntry {
  String report;              // "16", "18c" ...
  String screen;              // "frmRpt16"
  String mainWindowTitle;     // "REPORT 16(Pool Histories)"
  String sheetTitle;          // without UNICAP
  String sheetTitleUnicap;    // With UNICAP ("" when the report has no such variant)
  String sheetTitleExcludingUnicap;  // Report 18 without UNICAP but with a rates workbook
  String printJobAll;         // "Report16"
  String printJobSelected;    // "Report16SelectedPools" ("" when the report prints one way)
  String exportFile;          // "Report16.xlsx"
  String saveDialogTitle;     // "Save Report 16 To Excel"
  String saveMenuCaption;     // "Save Report 16 as E&xcel File" (Alt+E is the Edit menu's)
  String mainMenuButton;      // "Command5"
  String mainMenuCaption;     // "Report 16-All years, by pool"
  String mainMenuButtonUnicap;  // "Command23" ("" when none)
  String periodSelection;     // "frm16Year", "" when there is none
  std::vector<String> autoPrintButtons;  // pressed in this order; empty: not printed
};

// Every numbered report, in the order 1, 15, 16, 16a, 17, 18, 18a, 18c, 19, 19c.
const std::vector<ReportCatalogEntry>& ReportCatalog();
// The entry of a report ("16", "18c"); raises error 5 for a report the catalog lacks.
const ReportCatalogEntry& ReportCatalogFor(const String& report);

// The print-job name of `job` (an entry's printJobAll or printJobSelected) as the report
// shown prints it: the With-UNICAP variant of a report that has one (WithUnicap "T")
// prints as "<job>WithUNICAP", so the two variants never print into one PDF file.
String ReportPrintJobName(const ReportCatalogEntry& entry, const String& job, bool withUnicap);

// The filter of every Save-as-Excel dialog.
inline constexpr const char* kExcelSaveFilter = "Excel files(.xlsx)|*.xlsx|ALL FILES|*.*||";

}  // namespace tw
