// Report 22: the data sheet of the IPIC data input screen printed as it stands. The rows
// and columns to print and the rows repeated on every page follow from the sheet's
// contents; margins, header, footer, paper and the print-job name are set on the grid and
// stay there after the print.
#pragma once
#include <functional>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

inline constexpr const char* kReport22HeaderStart = "Tarnwick IPIC Data Input File(Report 22)  ";
inline constexpr const char* kReport22PagedFooter = "&A     Page &P of &N";
inline constexpr const char* kReport22Title = "REPORT 22 NOT PRINTED";
// Columns are printed until their widths (1/256 of a character) add up to more than this.
inline constexpr Long kReport22WidthLimit = 17000;
// Rows of one printed page, for the number of pages tall.
inline constexpr Long kReport22RowsPerPage = 70;

// What one print of the current sheet works out from its contents.
struct Report22Layout {
  Long printLastRow = 0;   // 2 below the last row with text in column 1; 0: column 1 is empty
  Long firstDataRow = 0;   // first row from row 5 whose column 1 reads a non-zero number; 0: none
  int pagesTall = 1;       // 1 up to 70 rows, else rows / 70 + 1
  Long widthLimitCol = 0;  // first column at which the widths pass the limit; 0: never
  Long lastPrintCol = 0;
  String printRange;       // "a1:E62"
  String repeatTitles;     // the three rows above the first data row, "a8:iv6"; "" without a data row
  String footer;           // the paged footer when more than one page tall, else ""
  bool fitToPages = false; // more than 70 rows: scaled to pagesTall pages tall, 1 wide
};

Report22Layout ComputeReport22Layout(const WorkbookGrid& grid);

// The page header: the title, the date as mm-dd-yyyy and the time as hh:mm:ss (24 hours).
String Report22HeaderText(const DateTime& now);

// The print-job name: ReportFilePrefix followed by "Report22".
String Report22JobName();

// Sets the current sheet's page up for Report 22 (margins, footer, portrait, repeated
// rows, print range, selection, header with `now`, scale, paper by LegalSizePaper, job
// name). A sheet whose column 1 holds no text has no rows to print: false, and the grid
// is left as it was.
bool SetUpReport22Print(WorkbookGrid& grid, const DateTime& now);

enum class Report22Outcome { kPrinted, kNothingToPrint, kFailed };

// The Print command: sets the page up with the clock's Now and hands the grid to `print`
// (the grid's print with its dialog). A sheet without text in column 1 is refused with a
// message saying why; an error of the setup or of the print is shown titled
// kReport22Title (the settings made up to then stay). Afterwards the sheet tabs show
// (SheetTabsMode 2) and the grid asks for the focus.
Report22Outcome PrintReport22(WorkbookGrid& grid, const std::function<void(WorkbookGrid&)>& print);

}  // namespace tw
