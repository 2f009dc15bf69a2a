// The export formatters of the IPIC reports workbook and its writer. Each formatter
// copies the grid's current sheet into the component's active sheet (both chosen by the
// caller) through one row past the grid's last used row; rows 1 to 3 are bold static text.
// Number cells take the six number settings (decimal ".", leading zero 1, negative style
// 2, separator "," shown, the column's decimals); widths come from the grid's own columns,
// some narrowed or widened by a fixed number of twips.
//
//   Report 23S, cost:   row 4 text, rows 5-7 centred headings; from row 8 columns 1-2
//     text (2 narrowed by 1000), 3 centred 0 decimals, 4 six decimals, 7-9 0 decimals, 5,
//     6 and 10 on numbers without settings; number cells take the grid's displayed text.
//   Report 23S, retail: the grid's numbers; 3 and 8-10 0 decimals; 4-6 six decimals
//     (column 4 0 decimals when row 5, column 4 reads "COST", which also gives 7 six
//     decimals), a zero index left empty; 7 without the cost column, 8-10 widened by 100;
//     the rows after the first "  Total/Averages" row copied as they show.
//   Report 23 without BLS weights: 1 and 7 text narrowed by 1000, 3 centred 0 decimals,
//     4 a percent with 2 decimals (empty when 0 or less), 5 six decimals or the label
//     "  Pool index", 6 0 decimals; headings centred.
//   Report 23 with BLS weights: print titles rows 4 to 7 on the grid; the headings of
//     columns 3 to the heading bound centred; 4, 9, 10 six decimals, 5 (balance), 7, 11 0
//     decimals, 1-3, 6, 8 text.
//   Report 24: index decimals d (1 for a PPI run, 3 for a CPI run) in 3 and 4, six in 5,
//     6 text, 7 on numbers without settings; 1 narrowed by 1500.
//   Report 24 with BLS weights: d in 4 and 5, six in 6, 1-3 and 7 text.
//   Report 25: columns 1-5 text, 6 0 decimals.
//   Report 26: 3 centred 0 decimals, 4 a percent with 1 decimal when above 0; rows whose
//     column 1 holds "CURR", "LIFO POOL" or "NO" and rows without labels keep no numbers.
//
// Where a layout writes the grid's number, an empty cell stays empty and a text stays
// text. Cells no column rule covers (columns beyond a layout, the rows after the 23S
// totals row) keep what they show: numbers as numbers with the grid's decimals, text as
// text. Failed steps are recorded in the result and the copy goes on.
#pragma once
#include <vector>

#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "workbook/export/export_frame.h"

namespace tw {

// The company's options that choose the formatters.
struct IpicExportSettings {
  Integer retailOrCost = 2;      // RetailOrCost: 1 retail
  Integer tenPercentPools0 = 0;  // TenPercentPools(0): 0 no BLS weights, 1 or 2 BLS weights
  Integer cpiInUse = 0;          // CpiInUse: 0 a PPI run (index decimals 1), else CPI (3)
};

ExportFormatResult ExportReport23SCost(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1);
ExportFormatResult ExportReport23SRetail(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1);
ExportFormatResult ExportReport23(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1);
ExportFormatResult ExportReport23BlsWeights(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1);
ExportFormatResult ExportReport24(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1, Integer cpiInUse);
ExportFormatResult ExportReport24BlsWeights(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1, Integer cpiInUse);
ExportFormatResult ExportReport25(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1);
ExportFormatResult ExportReport26(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1);
// Any other sheet: every cell as it shows, widths from the grid.
ExportFormatResult ExportPlainSheet(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1);

// The heading bound of the BLS-weights layouts on the grid's current sheet: one less than
// the last column whose row-7 cell is empty, or the last used column when none is.
Long IpicHeadingBound(WorkbookGrid& F1Book1);

enum class IpicSheetFormat {
  kReport23SCost,
  kReport23SRetail,
  kReport23,
  kReport23BlsWeights,
  kReport24,
  kReport24BlsWeights,
  kReport25,
  kReport26,
  kPlain,
};

// The formatter of sheet `sheet` named `name`: sheets 1 to 3 are Reports 23S, 23 and 24
// by number; "Report 23S-I", "Report 23-I" and "Report 24-I" go to their twin's
// formatter, "Report 25" and "Report 26" by name wherever they stand; any other sheet (and
// Reports 23 and 24 when the BLS-weights switch is none of 0, 1, 2) is copied plainly.
IpicSheetFormat IpicSheetFormatFor(Long sheet, const String& name, const IpicExportSettings& settings);

ExportFormatResult ExportIpicSheet(IpicSheetFormat format, WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1,
                                   const IpicExportSettings& settings);

struct IpicReportsSaveResult {
  std::vector<String> written;  // the files written, in order
  String error;                 // why a file was not written, naming it ("" when all were)
  ExportFormatResult formats;   // steps of the formatters that failed; lines for the log
  bool ok() const { return error.empty(); }
};

// Writes the IPIC reports workbook through the spreadsheet-file component: every sheet of
// the grid, in order and by name, through its formatter, then the workbook to each of
// `paths` (each written beside the old file and put in its place, so a failed write keeps
// the old workbook). Leaves sheet 1 current in the grid. A sheet name the file cannot
// keep (over 31 characters, ":" ...) is written adjusted, with a line in `formats.notes`.
IpicReportsSaveResult WriteIpicReportsWorkbook(WorkbookGrid& F1Book1, const IpicExportSettings& settings,
                                               const std::vector<String>& paths);

// The one message a save shows: the failed write, else the formatting failures; "" when
// everything went through.
String IpicReportsSaveMessage(const IpicReportsSaveResult& result);

}  // namespace tw
