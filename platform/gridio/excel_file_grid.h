// The hidden spreadsheet-file component (the control fpSpread1 on the screens that hold
// one): it reads workbooks into sheets of cells, lets the program read and write those
// cells with cell types and number settings, and writes them back as a workbook.
//
// - Rows, columns and sheets count from 1. Cell operations address the active sheet.
// - The current cell is chosen with SetRow and SetCol; SetBlockEndRow / SetBlockEndCol
//   widen it to a block. Choosing a row (column) makes the block one row (column) again.
//   Format puts (cell type, number settings, alignment, font) apply to the whole block;
//   Value and Text address the current cell.
// - Cell types: 1 edit (the default), 5 static text, 13 number, 14 percent (a fraction
//   shown with the cell's decimals and "%": 0.237 with 1 decimal is 23.7%, written with
//   the percent format "0.0%"). A number cell shows its number with the cell's number
//   settings: decimal places, thousands separator, leading zero (code 2: none, as ".5";
//   any other code: "0.5") and negative style (code 1: in parentheses; any other code:
//   a leading minus). Decimal symbol and separator are always "." and "," in the file.
// - A text put into a number cell is read as the number it shows ("1,234.50", "(12)",
//   "$5", "12.5%"); a text that shows no number is kept as text; "" empties the cell.
// - Column widths are in characters; a width above 255 is the grid's twips figure
//   (see column_width.h).
// - ImportWorkbook, OpenXlsxWorkbook and ExportWorkbook read and write the same files as
//   the grid (workbook_io.h) and return true only when the file was really read or
//   written; on failure the component keeps what it held, LastError() says why, the
//   message handler (if any) is told, and a log file named by the caller records it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

// The content of a cell as ReadCellText hands it out.
struct SpreadCellValue {
  enum class Kind { kEmpty, kNumber, kText };
  Kind kind = Kind::kEmpty;
  double number = 0.0;
  String text;
  bool IsNumber() const { return kind == Kind::kNumber; }
  bool IsText() const { return kind == Kind::kText; }
};

// The number a displayed text shows, read in the C locale: blanks, "$" and thousands
// commas are passed over, brackets or a leading "-" make it negative, a trailing "%"
// divides by 100 ("12.50%" is 0.125). False for a text that shows no number ("", " N/A",
// "1e400", "=SUM(A1:A3)").
bool TextShowsNumber(const String& text, double& value);

// Receives the message of a workbook that could not be read or written by the
// component (the application shows it in a message box). Empty: no message.
void SetWorkbookMessageHandler(std::function<void(const String& message)> handler);

class ExcelFileGrid {
 public:
  static constexpr Long kCellTypeEdit = 1;
  static constexpr Long kCellTypeStaticText = 5;
  static constexpr Long kCellTypeNumber = 13;
  static constexpr Long kCellTypeNumber2 = 14;

  ExcelFileGrid();
  ~ExcelFileGrid();
  ExcelFileGrid(const ExcelFileGrid&) = delete;
  ExcelFileGrid& operator=(const ExcelFileGrid&) = delete;

  // ---- Files ----
  // Reads a workbook (xlsx or xls, by content) replacing every sheet; `logFile` (may be
  // empty) receives a short account of the read. True when the file was read.
  bool ImportWorkbook(const String& file, const String& logFile = String());
  // The same; the password and the two -1 arguments are accepted and not used.
  bool OpenXlsxWorkbook(const String& file, const String& password = String(), Long = -1, Long = -1,
                        const String& logFile = String());
  // Writes every sheet as an xlsx workbook (a ".xls" name is written as ".xlsx"). True
  // when written. The password and flags are accepted and not used.
  bool ExportWorkbook(const String& file, const String& password = String(), Long flags = 0);
  // The same workbook to each of `files` in order, its content built once; the paths
  // written are added to `written`. Stops at the first file that cannot be written (false;
  // the files before it stay written).
  bool ExportWorkbook(const std::vector<String>& files, std::vector<String>& written);
  // Why the last file operation failed ("" after a success).
  const String& LastError() const { return last_error_; }
  // The path the last successful export wrote.
  const String& LastExportPath() const { return last_export_path_; }

  // ---- Sheets ----
  Long SheetCount() const;
  void SetSheetCount(Long count);
  Long ActiveSheetNumber() const { return active_; }
  void SetActiveSheetNumber(Long sheet);
  String SheetName() const;
  void SetSheetName(const String& name);
  // The sheet that was active in the workbook last read (1 when none was read).
  Long SpreadOption382() const { return file_active_sheet_; }

  // ---- Current cell and block ----
  Long Row() const { return row_; }
  void SetRow(Long row);
  Long Col() const { return col_; }
  void SetCol(Long col);
  Long BlockEndRow() const { return block_end_row_; }
  void SetBlockEndRow(Long row);
  Long BlockEndCol() const { return block_end_col_; }
  void SetBlockEndCol(Long col);

  // ---- Cell content (current cell) ----
  // Get: the unformatted value as text: "" for an empty cell, a text cell's text, a number
  // in plain digits with "." and no separators, written with the cell's decimal places
  // (1234567.5 with 2 places is "1234567.50"; after SetTypeNumberDecPlaces(12) the full
  // value); a number in the general form (no number format, as every cell of an .xls
  // file) or a percent cell gives its shortest full text.
  String Value() const;
  // Put: a text that shows a number ("1,234", "12.5%") is that number in a number cell
  // (TextShowsNumber), any other text a text.
  void SetValue(const String& value);
  void SetValue(double value);
  // Put: the text as a text whatever the cell's type, never read as a number (a note
  // "00417" or "8.5%" stays that text); "" empties the cell.
  void SetTextValue(const String& value);
  // Get: the text as shown (number settings applied). Put: as SetValue(text).
  String Text() const;
  void SetText(const String& text);
  // The content of any cell of the active sheet; the current cell does not move.
  // Returns true when the cell holds something.
  bool ReadCellText(Long col, Long row, SpreadCellValue& value) const;

  // ---- Size (active sheet) ----
  Long MaxRows() const;
  void SetMaxRows(Long rows);
  Long MaxCols() const;
  void SetMaxCols(Long cols);
  // Rows and columns that hold data (the file's own extent after a read, even beyond
  // what the component keeps: 65,536 rows by 256 columns).
  Long UsedRowCount() const;
  Long UsedColCount() const;
  double ColumnWidth(Long col) const;  // characters
  void SetColumnWidth(Long col, double width);
  Long WidthToTwips(double width) const;

  // ---- Cell format (current cell, or the block) ----
  Long CellType() const;
  void SetCellType(Long type);
  String TypeNumberDecimal() const;
  void SetTypeNumberDecimal(const String& symbol);
  String TypeNumberSeparator() const;
  void SetTypeNumberSeparator(const String& symbol);
  Integer TypeNumberDecPlaces() const;  // -1 for a number shown in the general form
  void SetTypeNumberDecPlaces(Integer places);
  bool TypeNumberShowSep() const;
  void SetTypeNumberShowSep(bool show);
  Integer TypeNumberLeadingZero() const;
  void SetTypeNumberLeadingZero(Integer code);
  Integer TypeNumberNegStyle() const;
  void SetTypeNumberNegStyle(Integer code);
  Integer TypeHAlign() const;  // 0 left, 1 right, 2 centre
  void SetTypeHAlign(Integer align);
  String FontName() const;
  void SetFontName(const String& name);
  double FontSize() const;
  void SetFontSize(double points);
  bool FontBold() const;
  void SetFontBold(bool bold);

  // ---- Switches the formatters set; kept, with no effect on the written workbook ----
  void SetSpreadOption97(bool on) { option97_ = on; }
  void SetSpreadOption377(bool on) { option377_ = on; }
  void SetSpreadOption379(bool on) { option379_ = on; }
  void SetCellOption4(bool on) { cell_option4_ = on; }
  void SetFormat(bool on) { format_ = on; }
  // Per cell: what the formatters put (0 when nothing was put).
  Long SpreadOption371() const;
  void SetSpreadOption371(Long value);
  // 1 when the current cell shows a currency format ("$"), else 0.
  Long SpreadOption355() const;

  // The rows repeated at the top of every printed page of the active sheet, as the written
  // workbook keeps them (first 0: none).
  void SetPrintTitleRows(Long first, Long last);

  // The sheets as a grid model (read access for checks and tests).
  const WorkbookGrid& Book() const { return *book_; }

 private:
  struct CellAttrs;
  struct SheetState;

  CellAttrs* AttrsAt(Long row, Long col);
  const CellAttrs* AttrsAt(Long row, Long col) const;
  CellAttrs& AttrsForWrite(Long row, Long col);
  const GridStyle& StyleAt(Long row, Long col) const;
  const GridCell* CellAt(Long row, Long col) const;
  // Applies a change to the format of every cell of the block.
  template <typename Fn>
  void ForBlock(Fn&& fn);
  void ChangeStyle(Long row, Long col, const std::function<void(GridStyle&)>& change);
  void ApplyNumberPicture(Long row, Long col);
  // The active cell's decimal places and thousands separator: as put, else as its number
  // format shows them.
  void NumberSettings(int& places, bool& sep) const;
  // Puts one number setting on every cell of the block and applies the picture.
  void PutNumberSetting(const std::function<void(CellAttrs&)>& put);
  void StoreValue(Long row, Long col, const GridCell& value);
  void Grow(Long row, Long col);
  bool ReadInto(const String& file, const String& logFile, const char* operation);
  void Fail(const String& message);

  std::unique_ptr<WorkbookGrid> book_;
  std::vector<SheetState> sheets_;
  Long active_ = 1;
  Long row_ = 1, col_ = 1, block_end_row_ = 1, block_end_col_ = 1;
  Long file_active_sheet_ = 1;
  String last_error_;
  String last_export_path_;
  bool option97_ = true, option377_ = false, option379_ = false, cell_option4_ = false, format_ = true;
};

}  // namespace tw
