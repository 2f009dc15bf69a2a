// What the import formatters share. Each formatter rebuilds one sheet that the hidden
// spreadsheet-file component of a screen has read (the source, its active sheet) in the
// screen's grid (the target, its current sheet), cell by cell: texts, numbers with number
// formats, bold and centred headings, column widths and a print layout.
//
// The walk. A formatter visits rows 1 to the source's used rows and, in each, columns 1
// to its used columns (both read once); a cell's rules skip it, write it their own way,
// or end the row. Rows beyond what the component keeps (65,536) are left out, with one
// line in the problem log.
//
// Failures. Every step runs under the frame's trap: a step that fails (a conversion of a
// text that is no number, a value out of range) is passed over and the walk goes on.
// The report formatters record each failure in one problem-log line naming the sheet, the
// cell and the reason (at most kImportLogLines lines per sheet, then a count), never a
// message box per cell; the UNICAP rates formatters show each failure's text in a message
// box, as that screen always has.
#pragma once
#include <functional>
#include <string_view>

#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"

namespace tw {

inline constexpr Long kImportLogLines = 20;

// What an import recorded: failed steps (each passed over) and lines for the log.
struct ImportResult {
  Long failures = 0;
  String firstError;  // the first failure, naming sheet and cell
  bool ok() const { return failures == 0; }
  void Add(const ImportResult& other);
};

// The number a text begins with, never failing: blanks, tabs and line feeds are skipped
// wherever they stand; an optional sign, digits with at most one "." (whatever the
// system's locale) and an optional exponent (E or D); reading stops at the first other
// character; a text with no number at its start gives 0 ("1234.5*" is 1234.5, "*" is 0,
// "1.5D3" is 1500). A number beyond a Double's range gives 0.
Double LeadingNumber(std::string_view text);

// The grid number format of a number cell with `places` decimals: 2 "#,##0.00", 0
// "#,##0", and with `sixPlaces` 6 "#,##0.000000"; any other count "" (no format set).
String DecimalPlacesFormat(Integer places, bool sixPlaces = true);

// The pages a paged layout is fitted to for a grid whose last used row is `lastUsedRow`:
// Int(lastUsedRow / 60 + 1), 60 rows a page (59 rows one page, 60 two).
Integer PagesTall(Long lastUsedRow);

// The problem-log line of a paged layout: "+++++++ k ++++++++ noPages23 in Spread8Formats
// ++++++++++++++++   " + noPages23 + 2 blanks (+ Report23Rows + 3 blanks with
// `withReport23Rows`) + the date and time.
void PageCountLogLine(int k, bool withReport23Rows = false);

class ImportFrame {
 public:
  enum class OnFailure { kLog, kMessageBox };

  ImportFrame(ExcelFileGrid& source, WorkbookGrid& target, OnFailure onFailure = OnFailure::kLog);

  ExcelFileGrid& src;
  WorkbookGrid& grid;
  Long usedRows = 0;  // the rows walked (at most what the component keeps)
  Long usedCols = 0;

  // Runs one step under the trap; false when it failed (recorded or shown).
  bool Step(const std::function<void()>& step);

  // Reads the source's used extent (once per walk).
  void ReadExtents();

  // ---- The source ----
  // Puts the source cursor on (r, c); later reads address that cell.
  void At(Long r, Long c);
  String Text();
  String Value();
  // Whether ReadCellText gives a text for (r, c) (an empty cell is not text).
  bool IsText(Long r, Long c);
  // The value of the cursor cell converted to a number; false (a failure recorded) when it
  // is no number. An empty value fails too.
  bool ValueNumber(double& number);
  // Whether that value is the number 0 (a value that is no number is not, its failure
  // recorded).
  bool ValueIsZero();

  // ---- The target ----
  void PutText(Long r, Long c, const String& text);
  void PutNumber(Long r, Long c, double number);
  // Selects the single cell, makes it the active cell and aligns it (2 left, 3 centred,
  // 4 right).
  void FormatCell(Long r, Long c, int horizontal);
  void NumberFormat(const String& format);
  // A column that holds numbers or texts: a text is written as the text and aligned
  // `textAlign`; a non-empty number is written as the number (its copy kept when it does
  // not convert), right-aligned with `format`; an empty one is left as it is.
  void NumberOrText(Long r, Long c, const String& value, bool isText, const String& format, int textAlign);
  void Width(Long c, Long twips);
  String GridText(Long r, Long c);
  bool GridTextContains(Long r, Long c, std::string_view text);

  // ---- Frame operations ----
  // Rows 1..lastRow, columns 1..lastCol bold.
  void HeadingBand(Long lastRow, Long lastCol);
  // The block centred (no wrap, bottom, no rotation).
  void CentreRows(Long firstRow, Long firstCol, Long lastRow, Long lastCol);
  // MaxRow := used rows + 1; MaxCol := fill when the used columns are below threshold,
  // else the used columns (at least 1).
  void SheetSize(Long threshold, Long fill);
  // Print area = the used range, then: repeated rows `titles` ("" none), landscape or
  // portrait where given, PageOptionA, top margin 1 inch, fitted to one page.
  void OnePageLayout(const String& titles, int landscape = -1);
  // Print area = the used range, fitted Int(LastUsedRow / 60 + 1) pages tall and 1 wide,
  // the margins, the log line k, the footer "&A     Page &P of &N" when noPages23 > 1
  // (else none), no header, portrait, rows 4 to 7 repeated.
  void PagedLayout(double top, double bottom, double footer, int k, bool withReport23Rows = false);
  // Its two halves, for a layout that sets noPages23 between them: the print area, the
  // fit and the margins; then the footer, header, orientation and repeated rows.
  void PagedSetup(double top, double bottom, double footer);
  void PagedFooter();

  // Names the sheet in the log lines.
  void SetSheetLabel(const String& label) { label_ = label; }
  const ImportResult& Result() const { return result_; }
  // Writes the count of failures past the logged ones; hands over the record.
  ImportResult Finish();

 private:
  void Record(const String& error);

  OnFailure on_failure_;
  ImportResult result_;
  String label_;
  Long row_ = 0, col_ = 0;
  Long logged_ = 0;
};

}  // namespace tw
