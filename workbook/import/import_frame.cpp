/*
 * Gives the importers a common frame for reading the component and writing the grid. At places the
 * source cursor, Text and Value read there, and the Put, format and layout members write to the
 * grid, where formats go to the current selection. These calls go through Step, which turns an
 * error into a message box or into a counted and logged record, so the import goes on. ReadExtents
 * has to run before SheetSize or a loop over usedRows, and Finish closes the record and hands it
 * over.
 */
#include "workbook/import/import_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"

namespace tw {

void ImportResult::Add(const ImportResult& other) {
  // The test must come before the sum: once the counts are added, it could no longer tell whether
  // an earlier error is already held.
  if (failures == 0 && other.failures > 0) firstError = other.firstError;
  failures += other.failures;
}

Double LeadingNumber(std::string_view text) {
  // The runtime's Val, the one reading of a leading number, less its "&H" and "&O" forms,
  // which these cells never mean; a number beyond what a Double holds reads as 0.
  String s;
  s.reserve(text.size());
  for (char c : text)
    if (c != '\r') s.push_back(c);
  const size_t first = s.find_first_not_of(" \t\n");
  // Val would read "&H1F" as the hexadecimal number 31; here it gives 0. An ordinary text such as
  // "12 items" still gives 12.
  if (first != String::npos && s[first] == '&') return 0;
  try {
    return Val(s);
  } catch (const BasicError&) {
    return 0;
  }
}

String DecimalPlacesFormat(Integer places, bool sixPlaces) {
  if (places == 2) return "#,##0.00";
  if (places == 0) return "#,##0";
  if (places == 6 && sixPlaces) return "#,##0.000000";
  // An empty string means that there is no format for this number of places; six places count just
  // when the caller allows them.
  return String();
}

// Whole division plus one: 59 rows give 1 page, 60 give 2 and 130 give 3. The cap keeps the result
// within a 16-bit Integer.
Integer PagesTall(Long lastUsedRow) { return static_cast<Integer>(std::min<Long>(lastUsedRow / 60 + 1, 32767)); }

void PageCountLogLine(int k, bool withReport23Rows) {
  String line = "+++++++ " + std::to_string(k) + " ++++++++ noPages23 in Spread8Formats ++++++++++++++++   " +
                std::to_string(g.noPages23) + "  ";
  if (withReport23Rows) line += std::to_string(g.Report23Rows) + "   ";
  LogStamped(line);
}

ImportFrame::ImportFrame(ExcelFileGrid& source, WorkbookGrid& target, OnFailure onFailure)
    : src(source), grid(target), on_failure_(onFailure) {
  // The sheet's name is read once for use in later messages. If that fails, the label stays empty
  // and the failure is handled like any other step's.
  Step([&] { label_ = src.SheetName(); });
}

void ImportFrame::Record(const String& error) {
  String line = label_ + ": ";
  // Row 0 means that no cell is being read, as during page layout, and the position is left out.
  if (row_ > 0) line += "row " + std::to_string(row_) + ", column " + std::to_string(col_) + ": ";
  line += error;
  if (result_.failures == 0) result_.firstError = line;
  ++result_.failures;
  // Every failure is counted, but the lines written stop at the limit; Finish logs how many went
  // unwritten.
  if (logged_ < kImportLogLines) {
    ++logged_;
    LogTrace(" Import of " + line);
  }
}

bool ImportFrame::Step(const std::function<void()>& step) {
  // In message box mode the user sees the error at once and Record isn't called, so the frame's
  // result counts no failure.
  if (on_failure_ == OnFailure::kMessageBox) return TrapAndGoOn(step);
  String error;
  if (RunCatchingError(step, error)) return true;
  Record(error);
  return false;
}

void ImportFrame::ReadExtents() {
  // Starting from 0 makes a failed read look like an empty sheet, not one with old extents.
  usedRows = 0;
  usedCols = 0;
  Step([&] { usedRows = src.UsedRowCount(); });
  Step([&] { usedCols = src.UsedColCount(); });
  // The component keeps 65,536 rows and 256 columns; a sheet beyond them is shown cut.
  if (usedRows > kMaxGridRows - 1 || usedCols > kMaxGridCols) {
    LogTrace(" Import of " + label_ + ": the sheet holds " + std::to_string(usedRows) + " rows and " +
             std::to_string(usedCols) + " columns; only the first " + std::to_string(kMaxGridRows - 1) +
             " rows and " + std::to_string(kMaxGridCols) + " columns are shown");
    // One row less than the grid can hold, because the grid is sized to usedRows + 1.
    usedRows = std::min(usedRows, kMaxGridRows - 1);
    usedCols = std::min(usedCols, kMaxGridCols);
  }
}

void ImportFrame::At(Long r, Long c) {
  // Set before the step, so that a failure to move the cursor is already reported with the cell it
  // was meant for.
  row_ = r;
  col_ = c;
  Step([&] {
    src.SetRow(r);
    src.SetCol(c);
  });
}

String ImportFrame::Text() {
  String text;
  Step([&] { text = src.Text(); });
  return text;
}

String ImportFrame::Value() {
  String value;
  Step([&] { value = src.Value(); });
  return value;
}

bool ImportFrame::IsText(Long r, Long c) {
  bool text = false;
  Step([&] {
    SpreadCellValue content;
    // Takes the column before the row, the other way round from the members here. A failed read
    // counts as no text.
    text = src.ReadCellText(c, r, content) && content.IsText();
  });
  return text;
}

bool ImportFrame::ValueNumber(double& number) {
  return Step([&] { number = CDbl(src.Value()); });
}

bool ImportFrame::ValueIsZero() {
  double number = 0;
  // A value that can't be converted is not zero; the failure is recorded and the answer is false.
  return ValueNumber(number) && number == 0;
}

void ImportFrame::PutText(Long r, Long c, const String& text) {
  Step([&] { grid.SetTextRC(r, c, text); });
}

void ImportFrame::PutNumber(Long r, Long c, double number) {
  Step([&] { grid.SetNumberRC(r, c, number); });
}

void ImportFrame::FormatCell(Long r, Long c, int horizontal) {
  // Selects the cell and leaves it selected, so a NumberFormat call straight after applies to it.
  Step([&] { grid.SetSelection(r, c, r, c); });
  Step([&] { grid.PlaceActiveCell(r, c); });
  Step([&] { grid.AlignSelection(horizontal, false, kVAlignBottom, 0); });
}

void ImportFrame::NumberFormat(const String& format) {
  Step([&] { grid.SetNumberFormat(format); });
}

void ImportFrame::NumberOrText(Long r, Long c, const String& value, bool isText, const String& format,
                               int textAlign) {
  if (isText) {
    PutText(r, c, value);
    FormatCell(r, c, textAlign);
    return;
  }
  // `value` is just tested for being empty; the number itself is read again at the source cursor,
  // so At must already stand on the matching cell. A failed conversion writes no number, but the
  // cell still gets its alignment and format.
  if (value.empty()) return;
  double number = 0;
  if (ValueNumber(number)) PutNumber(r, c, number);
  FormatCell(r, c, kHAlignRight);
  NumberFormat(format);
}

void ImportFrame::Width(Long c, Long twips) {
  Step([&] { grid.SetColWidthTwips(c, twips); });
}

String ImportFrame::GridText(Long r, Long c) {
  String text;
  Step([&] { text = grid.TextRC(r, c); });
  return text;
}

bool ImportFrame::GridTextContains(Long r, Long c, std::string_view text) {
  return GridText(r, c).find(text) != String::npos;
}

void ImportFrame::HeadingBand(Long lastRow, Long lastCol) {
  Step([&] {
    grid.SetSelectionFirstRow(1);
    grid.SetSelectionLastRow(lastRow);
    grid.SetSelectionFirstCol(1);
    grid.SetSelectionLastCol(std::max<Long>(lastCol, 1));
  });
  Step([&] { grid.SetSelectionFontBold(true); });
}

void ImportFrame::CentreRows(Long firstRow, Long firstCol, Long lastRow, Long lastCol) {
  Step([&] { grid.SetSelection(firstRow, firstCol, lastRow, lastCol); });
  Step([&] { grid.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0); });
}

void ImportFrame::SheetSize(Long threshold, Long fill) {
  Step([&] { grid.SetMaxRow(std::min(usedRows + 1, kMaxGridRows)); });
  // A sheet with fewer used columns than `threshold` gets `fill` columns: with 5 and 8, 3 used
  // columns become 8, while 6 stay 6. The grid keeps at least one column.
  Step([&] { grid.SetMaxCol(std::max<Long>(usedCols < threshold ? fill : usedCols, 1)); });
}

namespace {

// The used range as the print area (a sheet without data prints its first cell).
void UsedRangeAsPrintArea(ImportFrame& f) {
  // Asks the source for its extents again, so it works without ReadExtents and applies the grid's
  // limits itself.
  Long rows = 0, cols = 0;
  f.Step([&] { rows = std::min(f.src.UsedRowCount(), kMaxGridRows); });
  f.Step([&] { cols = std::min(f.src.UsedColCount(), kMaxGridCols); });
  f.Step([&] { f.grid.SetSelection(1, 1, std::max<Long>(rows, 1), std::max<Long>(cols, 1)); });
  f.Step([&] { f.grid.UseSelectionAsPrintRange(); });
}

}  // namespace

void ImportFrame::OnePageLayout(const String& titles, int landscape) {
  row_ = 0;
  UsedRangeAsPrintArea(*this);
  Step([&] { grid.SetRepeatTitlesText(titles); });
  // A negative value leaves the page orientation as it is; 0 turns landscape off and a positive
  // value turns it on.
  if (landscape >= 0) Step([&] { grid.SetLandscapePages(landscape != 0); });
  Step([&] { grid.SetPageOptionA(true); });
  Step([&] { grid.SetPageMarginTop(1); });
  Step([&] { grid.FitPrintToPages(400, true, 1, 1); });
}

void ImportFrame::PagedLayout(double top, double bottom, double footer, int k, bool withReport23Rows) {
  PagedSetup(top, bottom, footer);
  PageCountLogLine(k, withReport23Rows);
  PagedFooter();
}

void ImportFrame::PagedSetup(double top, double bottom, double footer) {
  row_ = 0;
  UsedRangeAsPrintArea(*this);
  // The grid must be filled by now, as its last used row sets the number of pages.
  Step([&] { grid.FitPrintToPages(400, true, PagesTall(grid.LastUsedRow()), 1); });
  Step([&] { grid.SetPageMarginTop(top); });
  Step([&] { grid.SetPageMarginBottom(bottom); });
  Step([&] { grid.SetFooterMargin(footer); });
}

void ImportFrame::PagedFooter() {
  Step([&] { grid.SetPageFooterText(g.noPages23 > 1 ? "&A     Page &P of &N" : ""); });
  Step([&] { grid.SetPageHeaderText(""); });
  Step([&] { grid.SetLandscapePages(false); });
  // Rows 4 to 7 become the titles repeated on each printed page. The earlier selection is lost, so
  // cell formats must be put before the layout.
  Step([&] { grid.SetSelection(4, -1, 7, -1); });
  Step([&] { grid.UseSelectionAsRepeatTitles(); });
}

ImportResult ImportFrame::Finish() {
  if (result_.failures > logged_)
    LogTrace(" Import of " + label_ + ": " + std::to_string(result_.failures - logged_) + " more cells not converted");
  // Marks all failures as reported, so a second Finish doesn't log the same remainder. With 12
  // failures and 5 logged, the first call reports 7 more.
  logged_ = result_.failures;
  return result_;
}

}  // namespace tw
