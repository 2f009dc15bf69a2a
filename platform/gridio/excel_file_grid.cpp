/*
 * Holds a workbook in memory as a grid model plus, for each sheet, a sparse table of cell types
 * and number settings that the grid itself does not know. A read replaces both together, and an
 * export turns the grid into xlsx bytes. Edits go through a cursor or block on the active sheet:
 * values are stored as grid cells, while number settings become a number picture in the cell's
 * style, which is how they reach the written file. The table must keep exactly one entry per sheet
 * of the grid, and the active sheet is held apart from the grid's own current sheet. A cell
 * without an entry takes its type from its content and its settings from its format.
 */
#include "platform/gridio/excel_file_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/basic/error.h"
#include "platform/fs/textfile.h"
#include "platform/grid/number_format.h"
#include "platform/gridio/column_width.h"
#include "platform/gridio/workbook_io.h"

namespace tw {

namespace {

// One handler serves every component in the process. It is a function-local static, so it exists
// from the first use on, and it is returned by reference so that the setter can assign to it.
std::function<void(const String&)>& MessageHandler() {
  static std::function<void(const String&)> handler;
  return handler;
}

constexpr Long kDefaultMaxRows = 500;
constexpr Long kDefaultMaxCols = 500;

// Row in the high half, column in the low half: row 2, column 3 gives 0x0000000200000003. The step
// through uint32 keeps a negative column from spreading its sign bits into the row half.
std::uint64_t Key(Long row, Long col) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(col);
}

// Does not return, so a setter can use it as a plain guard. The setters call it before they change
// anything, and a refused value therefore leaves the component as it was.
[[noreturn]] void BadValue() { RaiseError(kErrInvalidProperty); }

bool IsNumberType(Long type) { return type == ExcelFileGrid::kCellTypeNumber || type == ExcelFileGrid::kCellTypeNumber2; }

}  // namespace

// Strips the decoration in a fixed order: blanks, commas and "$" anywhere, then brackets, then a
// trailing "%", then one sign. "(1,234.50)" becomes "(1234.50)", then "1234.50", and gives
// -1234.5; "(12%)" gives -0.12, but "(12)%" is refused because the brackets no longer enclose the
// whole text. `value` is written only when the result is true.
bool TextShowsNumber(const String& text, double& value) {
  String s;
  for (char c : text)
    if (c != ' ' && c != ',' && c != '$') s += c;
  if (s.empty()) return false;
  bool negative = false;
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    negative = true;
    s = s.substr(1, s.size() - 2);
  }
  bool percent = false;
  if (!s.empty() && s.back() == '%') {
    percent = true;
    s.pop_back();
  }
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    // Brackets already mean negative, so a sign inside them, as in "(-5)", is not taken for a
    // number.
    if (negative) return false;
    negative = s.front() == '-';
    s.erase(0, 1);
  }
  if (s.empty()) return false;
  // Only digits and one point may be left, which keeps out forms strtod would accept, such as
  // "1e400", "inf" or hexadecimal. At least one digit is required, so "." alone fails.
  bool digit = false, point = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.' && !point) point = true;
    else return false;
  }
  if (!digit) return false;
  value = std::strtod(s.c_str(), nullptr);
  if (percent) value /= 100.0;
  if (negative) value = -value;
  return true;
}

namespace {

// Decimal places and separator of a number picture's first section (-1: General).
void PictureSettings(const String& picture, int& places, bool& separator) {
  // The picture "#,##0.00;(#,##0.00)" gives 2 places with separator; "0.0%" gives 1 place without;
  // an empty picture counts as General and gives -1.
  places = -1;
  separator = false;
  if (picture.empty() || picture == "General") return;
  String first = picture.substr(0, picture.find(';'));
  places = 0;
  bool in_quote = false, after_point = false;
  for (size_t i = 0; i < first.size(); ++i) {
    char c = first[i];
    // Quoted text is literal, so a point or comma inside it says nothing about the number. The
    // second test on the next line also passes over the closing quote, which has just switched
    // `in_quote` off.
    if (c == '"') in_quote = !in_quote;
    if (in_quote || c == '"') continue;
    // These three take the following character as their argument (a literal, a width to leave
    // blank, a fill), so both are skipped and a "." or "," there is not counted.
    if (c == '\\' || c == '_' || c == '*') {
      ++i;
      continue;
    }
    const bool digit = c == '0' || c == '#' || c == '?';
    if (!after_point) {
      if (c == '.') after_point = true;
      else if (c == ',') separator = true;
    } else if (digit) {
      ++places;
    } else {
      break;  // the decimals end at the first other character
    }
  }
}

}  // namespace

void SetWorkbookMessageHandler(std::function<void(const String& message)> handler) {
  MessageHandler() = std::move(handler);
}

// What was put on one cell. An entry exists only once something was put, so a missing one means
// the defaults, or what the cell's format shows. `decimal` and `separator` are kept for their
// getters; the picture is built with "." and "," whatever they hold.
struct ExcelFileGrid::CellAttrs {
  Long cell_type = kCellTypeEdit;
  String decimal = ".";
  String separator = ",";
  int places = 2;
  bool show_sep = false;
  int leading_zero = 0;
  int neg_style = 0;
  bool settings_put = false;  // a number setting was put (else they follow the format)
  Long option371 = 0;
};

// Everything kept per sheet beside the grid. `max_rows` and `max_cols` are the size the program
// sees, which it can set and which grows with the cells it writes.
struct ExcelFileGrid::SheetState {
  std::unordered_map<std::uint64_t, CellAttrs> attrs;
  Long max_rows = kDefaultMaxRows;
  Long max_cols = kDefaultMaxCols;
  Long file_rows = 0;  // the extent of the file's data, also beyond what is kept
  Long file_cols = 0;
};

// Starts with one sheet state for the one sheet of a new book.
ExcelFileGrid::ExcelFileGrid() : book_(std::make_unique<WorkbookGrid>()), sheets_(1) {}
// Defined here and not in the header because destroying `sheets_` needs the complete SheetState,
// which only this file has.
ExcelFileGrid::~ExcelFileGrid() = default;

// ---- Files ------------------------------------------------------------------------------

void ExcelFileGrid::Fail(const String& message) {
  // The text is stored before the handler runs, so a handler that asks LastError() already sees
  // it. Calling an empty std::function would throw, hence the test.
  last_error_ = message;
  if (MessageHandler()) MessageHandler()(message);
}

// Builds the new states and the new book in locals and moves them into the members only after the
// load succeeded. An error reported by the reader or the loader therefore leaves the old sheets,
// cursor and active sheet in place.
bool ExcelFileGrid::ReadInto(const String& file, const String& logFile, const char* operation) {
  String log = String(operation) + " " + file + "\r\n";
  bool ok = false;
  try {
    WorkbookData data = ReadWorkbookFile(file);
    if (data.sheets.size() > 256) data.sheets.resize(256);  // the most sheets a book holds
    // What the component keeps: the cells within the grid's limits; the extent of the
    // data is remembered as the file has it.
    std::vector<SheetState> states(data.sheets.size());
    for (size_t i = 0; i < data.sheets.size(); ++i) {
      WorkbookSheetData& sheet = data.sheets[i];
      // The extent is taken before the clamping below, since UsedRowCount and UsedColCount need
      // the file's own figures. A sheet of 70,000 rows keeps 70,000 here while `last_row` drops to
      // the grid's limit.
      states[i].file_rows = sheet.last_row;
      states[i].file_cols = sheet.last_col;
      std::erase_if(sheet.cells, [](const WorkbookCellData& c) { return c.row > kMaxGridRows || c.col > kMaxGridCols; });
      sheet.last_row = std::min(sheet.last_row, kMaxGridRows);
      sheet.last_col = std::min(sheet.last_col, kMaxGridCols);
      // An empty sheet still counts as one row by one column.
      states[i].max_rows = std::max<Long>(sheet.last_row, 1);
      states[i].max_cols = std::max<Long>(sheet.last_col, 1);
    }
    auto book = std::make_unique<WorkbookGrid>();
    LoadWorkbookIntoGrid(std::move(data), *book);
    // Must be read before SetSheet(1) on the next line, which overwrites the sheet the file had
    // active.
    file_active_sheet_ = book->Sheet();
    book->SetSheet(1);
    book_ = std::move(book);
    sheets_ = std::move(states);
    active_ = 1;
    row_ = col_ = block_end_row_ = block_end_col_ = 1;
    last_error_.clear();
    ok = true;
    log += "Read " + std::to_string(book_->NumSheets()) + " sheet(s):\r\n";
    for (Long s = 1; s <= book_->NumSheets(); ++s)
      log += "  " + book_->SheetName(s) + ": " + std::to_string(sheets_[static_cast<size_t>(s - 1)].file_rows) +
             " rows, " + std::to_string(sheets_[static_cast<size_t>(s - 1)].file_cols) + " columns\r\n";
  } catch (const WorkbookFileError& e) {
    Fail(e.Detail());
  } catch (const BasicError& e) {
    Fail(file + ": " + e.Description());
  }
  // Fail has run by now on either failure path, so `last_error_` holds the reason for the log.
  if (!ok) log += "Not read: " + last_error_ + "\r\n";
  if (!logFile.empty()) {
    try {
      AtomicWriteFile(logFile, log);
    } catch (const BasicError&) {
      // A log that cannot be written does not change the outcome of the read.
    }
  }
  return ok;
}

bool ExcelFileGrid::ImportWorkbook(const String& file, const String& logFile) {
  return ReadInto(file, logFile, "ImportWorkbook");
}

bool ExcelFileGrid::OpenXlsxWorkbook(const String& file, const String&, Long, Long, const String& logFile) {
  return ReadInto(file, logFile, "OpenXlsxWorkbook");
}

// Goes through the list form with one file. The list of written paths is dropped, as
// LastExportPath() gives the same path.
bool ExcelFileGrid::ExportWorkbook(const String& file, const String&, Long) {
  std::vector<String> written;
  return ExportWorkbook(std::vector<String>{file}, written);
}

// `written` is appended to, not cleared. An empty list succeeds at once and leaves LastError() as
// it was.
bool ExcelFileGrid::ExportWorkbook(const std::vector<String>& files, std::vector<String>& written) {
  if (files.empty()) return true;
  std::string xlsx;
  try {
    // The grid's own current sheet is set to the active one while the bytes are built, and put
    // back on success and on failure alike. The inner handler only restores and rethrows; the
    // outer one turns the error into a message.
    const Long current = book_->Sheet();
    book_->SetSheet(active_);
    try {
      xlsx = WorkbookToXlsx(*book_);
    } catch (...) {
      book_->SetSheet(current);
      throw;
    }
    book_->SetSheet(current);
  } catch (const BasicError& e) {
    Fail(files.front() + " could not be written: " + e.Description());
    return false;
  }
  for (const String& file : files) {
    try {
      // The path really written can differ from the name asked for (".xls" becomes ".xlsx"), so
      // the target is what gets recorded. After a failure on a later file, `last_export_path_`
      // still names the last one that succeeded.
      const String target = WorkbookWritePath(file);
      AtomicWriteFile(target, xlsx);
      last_export_path_ = target;
      written.push_back(target);
    } catch (const BasicError& e) {
      Fail(file + " could not be written: " + e.Description());
      return false;
    }
  }
  last_error_.clear();
  return true;
}

// ---- Sheets -----------------------------------------------------------------------------

Long ExcelFileGrid::SheetCount() const { return book_->NumSheets(); }

// Grid and states are resized together, since the active sheet number indexes both. Shrinking
// drops the cell settings of the sheets cut off, and the active number is pulled back so that it
// stays a valid index.
void ExcelFileGrid::SetSheetCount(Long count) {
  if (count < 1 || count > 256) BadValue();
  book_->SetNumSheets(count);
  sheets_.resize(static_cast<size_t>(count));
  if (active_ > count) active_ = count;
}

// Only the number changes. The cursor and block are shared by the sheets and stay where they are,
// and the grid's own current sheet is not moved.
void ExcelFileGrid::SetActiveSheetNumber(Long sheet) {
  if (sheet < 1 || sheet > SheetCount()) BadValue();
  active_ = sheet;
}

String ExcelFileGrid::SheetName() const { return book_->SheetName(active_); }

void ExcelFileGrid::SetSheetName(const String& name) {
  if (name.empty()) BadValue();
  book_->SetSheetName(active_, name);
}

// ---- Cursor -----------------------------------------------------------------------------

void ExcelFileGrid::SetRow(Long row) {
  if (row < 1 || row > kMaxGridRows) BadValue();
  // The block end moves along, so the order of calls matters: SetRow(5) then SetBlockEndRow(9)
  // covers rows 5 to 9, but a SetRow(2) after that leaves row 2 alone.
  row_ = block_end_row_ = row;
}
void ExcelFileGrid::SetCol(Long col) {
  if (col < 1 || col > kMaxGridCols) BadValue();
  col_ = block_end_col_ = col;
}
void ExcelFileGrid::SetBlockEndRow(Long row) {
  if (row < 1 || row > kMaxGridRows) BadValue();
  block_end_row_ = row;
}
void ExcelFileGrid::SetBlockEndCol(Long col) {
  if (col < 1 || col > kMaxGridCols) BadValue();
  block_end_col_ = col;
}

// Runs over both corners inclusive, in either order: a current row of 9 with a block end of 5
// covers rows 5 to 9.
template <typename Fn>
void ExcelFileGrid::ForBlock(Fn&& fn) {
  Long r1 = std::min(row_, block_end_row_), r2 = std::max(row_, block_end_row_);
  Long c1 = std::min(col_, block_end_col_), c2 = std::max(col_, block_end_col_);
  for (Long r = r1; r <= r2; ++r)
    for (Long c = c1; c <= c2; ++c) fn(r, c);
}

// ---- Cells ------------------------------------------------------------------------------

ExcelFileGrid::CellAttrs* ExcelFileGrid::AttrsAt(Long row, Long col) {
  auto& m = sheets_[static_cast<size_t>(active_ - 1)].attrs;
  auto it = m.find(Key(row, col));
  return it == m.end() ? nullptr : &it->second;
}
const ExcelFileGrid::CellAttrs* ExcelFileGrid::AttrsAt(Long row, Long col) const {
  const auto& m = sheets_[static_cast<size_t>(active_ - 1)].attrs;
  auto it = m.find(Key(row, col));
  return it == m.end() ? nullptr : &it->second;
}

// The entry for a cell, created on first use. References into an unordered_map stay valid when
// other entries are added, so a caller may hold the result while ApplyNumberPicture looks the same
// cell up again.
ExcelFileGrid::CellAttrs& ExcelFileGrid::AttrsForWrite(Long row, Long col) {
  auto& m = sheets_[static_cast<size_t>(active_ - 1)].attrs;
  auto [it, inserted] = m.try_emplace(Key(row, col));
  if (inserted) {
    // A cell read from a file starts with the settings its format shows.
    const GridCell* cell = CellAt(row, col);
    if (cell && cell->type == GridCellType::kNumber) it->second.cell_type = kCellTypeNumber;
    // Changing one setting later rebuilds the whole picture, so the others must start from what
    // the cell shows now. With "#,##0.000" in the file, switching the separator off gives "0.000"
    // and not "0.00".
    PictureSettings(StyleAt(row, col).number_format, it->second.places, it->second.show_sep);
    // A picture needs a real count, so General starts from 2 places. `settings_put` stays false
    // here, and TypeNumberDecPlaces therefore still answers -1 until a setting is put.
    if (it->second.places < 0) it->second.places = 2;
  }
  return it->second;
}

const GridCell* ExcelFileGrid::CellAt(Long row, Long col) const { return book_->SheetData(active_).Cell(row, col); }

// The style in effect, which for a cell without one of its own is inherited. The reference belongs
// to the book; ChangeStyle copies it before changing anything.
const GridStyle& ExcelFileGrid::StyleAt(Long row, Long col) const {
  return book_->StyleById(book_->SheetData(active_).EffectiveStyleId(row, col));
}

// Only ever enlarges. A size set smaller with SetMaxRows rises again as soon as a cell beyond it
// is written.
void ExcelFileGrid::Grow(Long row, Long col) {
  SheetState& s = sheets_[static_cast<size_t>(active_ - 1)];
  s.max_rows = std::max(s.max_rows, row);
  s.max_cols = std::max(s.max_cols, col);
}

// Styles are held by id and can be shared between cells, so the change is made on a copy, which is
// interned and then set on this cell alone. The copy starts from the effective style, so what the
// cell inherited is kept.
void ExcelFileGrid::ChangeStyle(Long row, Long col, const std::function<void(GridStyle&)>& change) {
  GridStyle style = StyleAt(row, col);
  change(style);
  book_->SetCellStyleId(active_, row, col, book_->InternStyle(style));
  Grow(row, col);
}

void ExcelFileGrid::StoreValue(Long row, Long col, const GridCell& value) {
  GridCell cell = value;
  const GridCell* old = CellAt(row, col);
  // The values passed in carry no format, so the cell's present style is carried over; otherwise a
  // put would lose its number picture and font. A cell that did not exist yet goes on inheriting.
  cell.style = old ? old->style : kInheritStyle;
  book_->LoadCell(active_, row, col, cell);
  Grow(row, col);
}

String ExcelFileGrid::Value() const {
  const GridCell* cell = CellAt(row_, col_);
  if (!cell || cell->type == GridCellType::kEmpty) return String();
  if (cell->type == GridCellType::kNumber) {
    // Written with the cell's decimal places; the general form, and a percent cell (whose
    // places count in the percentage), keep the shortest full text.
    const Integer places = TypeNumberDecPlaces();
    if (places < 0 || CellType() == kCellTypeNumber2 || StyleAt(row_, col_).number_format.find('%') != String::npos)
      return NumberEntryText(cell->number);
    const DecimalDigits d = RoundDecimal(cell->number, places);
    // A value that rounds to zero loses its minus: -0.001 with 2 places is "0.00". An empty
    // integer part is written as "0".
    String text = d.negative && !d.IsZero() ? "-" : "";
    text += d.int_digits.empty() ? String("0") : d.int_digits;
    if (places > 0) text += "." + d.frac_digits;
    return text;
  }
  return cell->text;
}

void ExcelFileGrid::SetValue(const String& value) {
  GridCell cell;
  double number = 0;
  if (value.empty()) {
    cell.type = GridCellType::kEmpty;
  } else if (IsNumberType(CellType()) && TextShowsNumber(value, number)) {
    cell.type = GridCellType::kNumber;
    cell.number = number;
  } else {
    cell.type = GridCellType::kText;
    cell.text = value;
  }
  StoreValue(row_, col_, cell);
}

void ExcelFileGrid::SetTextValue(const String& value) {
  GridCell cell;
  if (value.empty()) {
    cell.type = GridCellType::kEmpty;
  } else {
    cell.type = GridCellType::kText;
    cell.text = value;
  }
  StoreValue(row_, col_, cell);
}

void ExcelFileGrid::SetValue(double value) {
  GridCell cell;
  // Only a static text cell turns the number into text. An edit cell stores it as a number, and if
  // it has no entry of its own, CellType() then reports it as a number cell.
  if (CellType() == kCellTypeStaticText) {
    cell.type = GridCellType::kText;
    cell.text = NumberEntryText(value);
  } else {
    cell.type = GridCellType::kNumber;
    cell.number = value;
  }
  StoreValue(row_, col_, cell);
}

String ExcelFileGrid::Text() const { return book_->DisplayText(active_, row_, col_); }
void ExcelFileGrid::SetText(const String& text) { SetValue(text); }

bool ExcelFileGrid::ReadCellText(Long col, Long row, SpreadCellValue& value) const {
  // Cleared first, so a false result leaves an empty value and nothing from an earlier call. The
  // column comes before the row here, the reverse of CellAt, and a position outside the grid gives
  // false instead of an error.
  value = SpreadCellValue{};
  if (row < 1 || row > kMaxGridRows || col < 1 || col > kMaxGridCols) return false;
  const GridCell* cell = CellAt(row, col);
  if (!cell || cell->type == GridCellType::kEmpty) return false;
  if (cell->type == GridCellType::kNumber) {
    value.kind = SpreadCellValue::Kind::kNumber;
    value.number = cell->number;
  } else {
    value.kind = SpreadCellValue::Kind::kText;
    value.text = cell->text;
  }
  return true;
}

// ---- Size -------------------------------------------------------------------------------

Long ExcelFileGrid::MaxRows() const { return sheets_[static_cast<size_t>(active_ - 1)].max_rows; }
void ExcelFileGrid::SetMaxRows(Long rows) {
  if (rows < 0) BadValue();
  sheets_[static_cast<size_t>(active_ - 1)].max_rows = rows;
}
Long ExcelFileGrid::MaxCols() const { return sheets_[static_cast<size_t>(active_ - 1)].max_cols; }
void ExcelFileGrid::SetMaxCols(Long cols) {
  if (cols < 0) BadValue();
  sheets_[static_cast<size_t>(active_ - 1)].max_cols = cols;
}

// The grid's live count, which follows later edits. The file's extent counts only where it went
// past the grid's limit: a file of 70,000 rows reports 70,000, one of 300 rows reports what the
// grid holds now.
Long ExcelFileGrid::UsedRowCount() const {
  const GridSheet& s = book_->SheetData(active_);
  return std::max(s.LastUsedRow(), sheets_[static_cast<size_t>(active_ - 1)].file_rows > kMaxGridRows
                                       ? sheets_[static_cast<size_t>(active_ - 1)].file_rows : 0);
}
Long ExcelFileGrid::UsedColCount() const {
  const GridSheet& s = book_->SheetData(active_);
  return std::max(s.LastUsedCol(), sheets_[static_cast<size_t>(active_ - 1)].file_cols > kMaxGridCols
                                       ? sheets_[static_cast<size_t>(active_ - 1)].file_cols : 0);
}

double ExcelFileGrid::ColumnWidth(Long col) const {
  if (col < 1 || col > kMaxGridCols) BadValue();
  return GridWidthToComponentWidth(book_->SheetData(active_).ColWidth(col));
}

void ExcelFileGrid::SetColumnWidth(Long col, double width) {
  if (col < 1 || col > kMaxGridCols) BadValue();
  // SetColWidth works on the grid's own current sheet, so that is switched to the active sheet for
  // the call and put back afterwards.
  Long current = book_->Sheet();
  book_->SetSheet(active_);
  book_->SetColWidth(col, ComponentWidthToGridWidth(width));
  book_->SetSheet(current);
}

// Goes through the grid's unit, so a width in characters is multiplied by the twips of one
// character, while a width above 255, already in twips, comes back as about itself. Both are held
// to 255 characters.
Long ExcelFileGrid::WidthToTwips(double width) const {
  return static_cast<Long>(std::lround(ComponentWidthToGridWidth(width) / 256.0 * GridTwipsPerCharacter()));
}

// ---- Formats ----------------------------------------------------------------------------

Long ExcelFileGrid::CellType() const {
  // A type that was put wins over the content. Without an entry the type follows what the cell
  // holds at the moment.
  if (const CellAttrs* a = AttrsAt(row_, col_)) return a->cell_type;
  const GridCell* cell = CellAt(row_, col_);
  return cell && cell->type == GridCellType::kNumber ? kCellTypeNumber : kCellTypeEdit;
}

// Rebuilds the cell's whole number picture from its entry. In a cell that is not of a number type
// the settings just wait in the entry until SetCellType makes it one.
void ExcelFileGrid::ApplyNumberPicture(Long row, Long col) {
  const CellAttrs& a = AttrsForWrite(row, col);
  if (!IsNumberType(a.cell_type)) return;
  // Without decimals the leading zero is kept whatever the code says, because the picture "#"
  // shows nothing at all for zero.
  const bool lead = a.leading_zero != 2 || a.places == 0;
  const String decimals = a.places > 0 ? "." + String(static_cast<size_t>(a.places), '0') : String();
  if (a.cell_type == kCellTypeNumber2) {
    // A percent cell: the fraction 0.237 with one decimal shows as 23.7%.
    String picture = (lead ? "0" : "#") + decimals + "%";
    // The right side is built before it is appended, so the second section repeats the plain
    // picture: "0.0%" becomes "0.0%;(0.0%)". The thousands separator is not used in percent
    // pictures.
    if (a.neg_style == 1) picture += ";(" + picture + ")";
    ChangeStyle(row, col, [&](GridStyle& s) { s.number_format = picture; });
    return;
  }
  // Two places, separator and negative style 1 give "#,##0.00;(#,##0.00)"; with leading zero code
  // 2 the integer part is "#,###" instead.
  String integer = a.show_sep ? (lead ? "#,##0" : "#,###") : (lead ? "0" : "#");
  String picture = integer + decimals;
  if (a.neg_style == 1) picture += ";(" + picture + ")";
  ChangeStyle(row, col, [&](GridStyle& s) { s.number_format = picture; });
}

void ExcelFileGrid::SetCellType(Long type) {
  if (type != kCellTypeEdit && type != kCellTypeStaticText && !IsNumberType(type)) BadValue();
  ForBlock([&](Long r, Long c) {
    CellAttrs& a = AttrsForWrite(r, c);
    a.cell_type = type;
    // The type has to be stored first, as ApplyNumberPicture reads it. Where no setting was put
    // the format is left alone, so making a cell a number cell does not replace the picture it
    // came with.
    if (IsNumberType(type) && a.settings_put) ApplyNumberPicture(r, c);
    Grow(r, c);
  });
}

String ExcelFileGrid::TypeNumberDecimal() const {
  const CellAttrs* a = AttrsAt(row_, col_);
  return a ? a->decimal : String(".");
}
void ExcelFileGrid::SetTypeNumberDecimal(const String& symbol) {
  ForBlock([&](Long r, Long c) {
    AttrsForWrite(r, c).decimal = symbol;
    AttrsForWrite(r, c).settings_put = true;
    ApplyNumberPicture(r, c);
  });
}

String ExcelFileGrid::TypeNumberSeparator() const {
  const CellAttrs* a = AttrsAt(row_, col_);
  return a ? a->separator : String(",");
}
void ExcelFileGrid::SetTypeNumberSeparator(const String& symbol) {
  ForBlock([&](Long r, Long c) {
    AttrsForWrite(r, c).separator = symbol;
    AttrsForWrite(r, c).settings_put = true;
    ApplyNumberPicture(r, c);
  });
}

void ExcelFileGrid::NumberSettings(int& places, bool& sep) const {
  // An entry alone is not enough: SetCellType or SetSpreadOption371 can create one without any
  // number setting. Until one is put, the format decides, and `places` may then be -1.
  if (const CellAttrs* a = AttrsAt(row_, col_); a && a->settings_put) {
    places = a->places;
    sep = a->show_sep;
    return;
  }
  places = 0;
  sep = false;
  PictureSettings(StyleAt(row_, col_).number_format, places, sep);
}

// The new setting goes into the entry before the picture is rebuilt from it, so the picture
// combines it with the settings the cell already had.
void ExcelFileGrid::PutNumberSetting(const std::function<void(CellAttrs&)>& put) {
  ForBlock([&](Long r, Long c) {
    CellAttrs& a = AttrsForWrite(r, c);
    put(a);
    a.settings_put = true;
    ApplyNumberPicture(r, c);
  });
}

Integer ExcelFileGrid::TypeNumberDecPlaces() const {
  int places = 0;
  bool sep = false;
  NumberSettings(places, sep);
  return static_cast<Integer>(places);
}
void ExcelFileGrid::SetTypeNumberDecPlaces(Integer places) {
  if (places < 0 || places > 15) BadValue();
  PutNumberSetting([&](CellAttrs& a) { a.places = places; });
}

bool ExcelFileGrid::TypeNumberShowSep() const {
  int places = 0;
  bool sep = false;
  NumberSettings(places, sep);
  return sep;
}
void ExcelFileGrid::SetTypeNumberShowSep(bool show) {
  PutNumberSetting([&](CellAttrs& a) { a.show_sep = show; });
}

Integer ExcelFileGrid::TypeNumberLeadingZero() const {
  const CellAttrs* a = AttrsAt(row_, col_);
  return static_cast<Integer>(a ? a->leading_zero : 0);
}
void ExcelFileGrid::SetTypeNumberLeadingZero(Integer code) {
  PutNumberSetting([&](CellAttrs& a) { a.leading_zero = code; });
}

Integer ExcelFileGrid::TypeNumberNegStyle() const {
  const CellAttrs* a = AttrsAt(row_, col_);
  return static_cast<Integer>(a ? a->neg_style : 0);
}
void ExcelFileGrid::SetTypeNumberNegStyle(Integer code) {
  PutNumberSetting([&](CellAttrs& a) { a.neg_style = code; });
}

Integer ExcelFileGrid::TypeHAlign() const {
  // Alignments other than right and centre, the unset one included, are reported as left.
  switch (StyleAt(row_, col_).h_align) {
    case kHAlignRight: return 1;
    case kHAlignCenter: return 2;
    default: return 0;
  }
}
void ExcelFileGrid::SetTypeHAlign(Integer align) {
  // 0 marks a code that is not known, so none of the three alignment constants may itself be 0.
  int h = align == 0 ? kHAlignLeft : align == 1 ? kHAlignRight : align == 2 ? kHAlignCenter : 0;
  if (h == 0) BadValue();
  ForBlock([&](Long r, Long c) { ChangeStyle(r, c, [&](GridStyle& s) { s.h_align = h; }); });
}

String ExcelFileGrid::FontName() const { return StyleAt(row_, col_).font_name; }
void ExcelFileGrid::SetFontName(const String& name) {
  if (name.empty()) BadValue();
  ForBlock([&](Long r, Long c) { ChangeStyle(r, c, [&](GridStyle& s) { s.font_name = name; }); });
}
double ExcelFileGrid::FontSize() const { return StyleAt(row_, col_).font_size; }
void ExcelFileGrid::SetFontSize(double points) {
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(points >= 1 && points <= 409)) BadValue();
  ForBlock([&](Long r, Long c) { ChangeStyle(r, c, [&](GridStyle& s) { s.font_size = points; }); });
}
bool ExcelFileGrid::FontBold() const { return StyleAt(row_, col_).bold; }
void ExcelFileGrid::SetFontBold(bool bold) {
  ForBlock([&](Long r, Long c) { ChangeStyle(r, c, [&](GridStyle& s) { s.bold = bold; }); });
}

Long ExcelFileGrid::SpreadOption371() const {
  const CellAttrs* a = AttrsAt(row_, col_);
  return a ? a->option371 : 0;
}
void ExcelFileGrid::SetSpreadOption371(Long value) {
  // This creates an entry where there was none, which fixes the cell's type at what it is now;
  // from then on CellType() no longer follows the content.
  ForBlock([&](Long r, Long c) { AttrsForWrite(r, c).option371 = value; });
}
Long ExcelFileGrid::SpreadOption355() const {
  // Looks for "$" anywhere in the picture, quoted text and later sections included.
  return StyleAt(row_, col_).number_format.find('$') != String::npos ? 1 : 0;
}

void ExcelFileGrid::SetPrintTitleRows(Long first, Long last) {
  // A first row of 0 is allowed and clears the titles, whatever `last` is within the limit.
  if (first < 0 || last < first || last > kMaxGridRows) BadValue();
  const Long current = book_->Sheet();
  book_->SetSheet(active_);
  // Rows 1 to 3 are written as "1:3". The call acts on the grid's own current sheet, hence the
  // switch to the active sheet and back around it.
  book_->SetRepeatTitlesText(first > 0 ? std::to_string(first) + ":" + std::to_string(last) : String());
  book_->SetSheet(current);
}

}  // namespace tw
