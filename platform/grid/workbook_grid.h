// The workbook grid model: a spreadsheet of one or more sheets that every report and
// input screen shows. It holds values, typed entries, formats, layout, selection, print
// settings and events; it has no user interface (the Qt view draws it and forwards the
// user's actions through the User* entries).
//
// Conventions
// - Sheets, rows and columns count from 1. Cell operations address the current sheet.
// - Properties read as Name() and are written with SetName(); operations keep their name.
// - Text is CP1252 bytes (tw::String), one byte per character.
// - Cells, formats, widths, heights, hidden rows/columns, frozen panes, zoom, protection,
//   heading texts, selection and print settings belong to each sheet; heading bars, tabs
//   mode, grid colour, options, the print job name and Modified belong to the book.
// - A sheet can hold kMaxGridRows x kMaxGridCols cells; an address outside that raises
//   BasicError(kGridErrInvalidReference, "Invalid cell reference.").
// - MaxRow/MaxCol are the shown size of the sheet. A program write beyond them widens the
//   sheet so that what was written is shown; a paste is clipped to them.
// - Program writes never raise events. User actions (User* entries) raise the click,
//   edit and sheet events once each; the end-of-recalculation event follows a user edit
//   and is otherwise delivered by ProcessPendingRecalc() (the view calls it when the event
//   loop is idle, after the handler that changed cells has returned). Writes made while an
//   event handler runs never raise a further event (no re-entry).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/types.h"

namespace tw {

inline constexpr Long kMaxGridRows = 65536;
inline constexpr Long kMaxGridCols = 256;
inline constexpr int kGridErrInvalidReference = 20001;  // "Invalid cell reference."
inline constexpr int kGridErrInvalidArgument = 20002;   // "Invalid argument."
inline constexpr int kGridErrLocked = 20003;            // "Cell is locked."

// Horizontal alignment codes as AlignSelection takes them.
enum GridHAlign : int {
  kHAlignGeneral = 1,  // numbers right, text left
  kHAlignLeft = 2,
  kHAlignCenter = 3,
  kHAlignRight = 4,
  kHAlignFill = 5,
  kHAlignJustify = 6,
  kHAlignCenterAcross = 7,
};
// Vertical alignment codes.
enum GridVAlign : int { kVAlignTop = 1, kVAlignCenter = 2, kVAlignBottom = 3 };

// ClearCells "what" codes.
enum GridClear : int { kClearAll = 1, kClearFormats = 2, kClearValues = 3 };

// InsertCells / RemoveCells shift codes (the low four bits; higher bits are accepted and
// ignored, so the callers' 20 means "columns").
enum GridShift : int {
  kShiftHorizontal = 1,  // cells of the block's rows move right (insert) / left (remove)
  kShiftVertical = 2,    // cells of the block's columns move down / up
  kShiftRows = 3,        // whole rows
  kShiftColumns = 4,     // whole columns (for a partial row range: those rows' cells, sideways)
};

// Colours are Windows COLORREF values, 0x00BBGGRR (RGB(r, g, b) = r + g*256 + b*65536).
using GridColor = std::uint32_t;
inline constexpr GridColor kColorBlack = 0x000000;
inline constexpr GridColor kColorWhite = 0xFFFFFF;

// One edge of a cell border: line style 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted,
// 5 thick, 6 double, 7 hair ... (stored as given) and its colour.
struct GridBorderEdge {
  int style = 0;
  GridColor color = kColorBlack;
  bool operator==(const GridBorderEdge&) const = default;
};

// Every format a cell can carry. Styles are shared (interned) inside a book.
struct GridStyle {
  String number_format = "General";
  String font_name = "Arial";
  double font_size = 10.0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  GridColor font_color = kColorBlack;
  int h_align = kHAlignGeneral;
  bool word_wrap = false;
  int v_align = kVAlignBottom;
  int orientation = 0;
  int fill_pattern = 0;  // 0 none, 1 solid, other codes stored as given
  GridColor fill_fore = kColorWhite;
  GridColor fill_back = kColorWhite;
  bool locked = true;   // effective only while the sheet is locked
  bool hidden = false;  // formula hidden (protection)
  GridBorderEdge border_left, border_right, border_top, border_bottom;
  bool operator==(const GridStyle&) const = default;
};

enum class GridCellType : std::uint8_t { kEmpty, kNumber, kText };

// Style id of a cell that takes its format from its row, column or sheet.
inline constexpr std::uint32_t kInheritStyle = 0xFFFFFFFFu;

// One stored cell. A cell may be empty and still carry a format.
struct GridCell {
  GridCellType type = GridCellType::kEmpty;
  bool formula = false;   // a text cell holding an entry that began with "=" (kept, not evaluated)
  std::uint32_t style = kInheritStyle;  // a style id of the book, or kInheritStyle
  double number = 0.0;    // the number of a number cell
  String text;            // the text of a text cell; for a number cell the entry as it was
                          // typed (EntryRC / user input), empty when written as a number
  bool HasValue() const { return type != GridCellType::kEmpty; }
};

// An entry for one cell (a paste's, cell by cell).
struct GridEntry {
  Long row = 0, col = 0;
  String entry;
};

// The title of the message that refuses a typed or pasted entry.
inline constexpr const char* kGridEntryRefusedTitle = "Entry not taken";

// What a column's field rule makes of an entry typed or pasted into one of its cells:
// refused (`problem` says why, naming the cell and quoting the entry; the cell keeps its
// value), taken as a number (the cell keeps that number, whatever spelling was typed),
// kept as text (the cell keeps the entry as it was typed, whatever it spells: "0110" stays
// "0110", "12-2015" no date, "1e3" no number), or taken as typed (the grid's own reading of
// the entry; an empty entry, which clears the cell).
struct GridEntryVerdict {
  String problem;
  std::optional<double> number;
  bool text = false;
  bool Refused() const { return !problem.empty(); }
  static GridEntryVerdict Refuse(String why) {
    GridEntryVerdict v;
    v.problem = why.empty() ? String("The entry cannot be taken.") : std::move(why);
    return v;
  }
  static GridEntryVerdict TakenAs(double value) {
    GridEntryVerdict v;
    v.number = value;
    return v;
  }
  static GridEntryVerdict TakenAsTyped() { return GridEntryVerdict{}; }
  static GridEntryVerdict KeptAsText() {
    GridEntryVerdict v;
    v.text = true;
    return v;
  }
};
// A column's field rule: the one reading of what a user types or pastes into the column's
// cells (every sheet of the book), for the row and column it is entered in.
using GridFieldRule = std::function<GridEntryVerdict(Long row, Long col, const String& entry)>;

// The rule of a text column: every entry is kept as typed (an empty one clears the cell).
GridFieldRule GridTextRule();

// The entry a number is stored as when a rule took it: its shortest text without an
// exponent that reads back as the number (2000000, 0.0000001).
String GridEntryOfNumber(double value);

// Whether `text` is spelt as a number some reader takes: blanks around it, a sign, "$"
// before or after the sign, digits (thousands commas allowed), decimals, a trailing "%",
// or the whole in brackets ("$+1000000", "(3%)", "-$5.50", ".5"). "." alone, "12-5", "5 5"
// and "1e3" are not.
bool GridSpellsNumber(const String& text);

// Why a paste cannot be taken: the problem `problemOf` finds with each entry (a typed entry's
// check: "" when the entry can be taken), every refused cell's in one message, or "" when
// every cell takes its entry. A paste with a refused cell is taken nowhere.
String PasteRefusal(const std::vector<GridEntry>& entries,
                    const std::function<String(Long row, Long col, const String& entry)>& problemOf);
// The same for any change of cells judged cell by cell (a Delete, a Cut, an insert that
// moves cells, a screen's command): "<nothing>: one cell <cannot>." followed by every refused
// cell's problem; "" when every cell takes its entry.
String CellsRefusal(const String& nothing, const String& cannot, const std::vector<GridEntry>& entries,
                    const std::function<String(Long row, Long col, const String& entry)>& problemOf);

// The values of a clipboard text: rows at line ends (CR LF, LF or CR; the last line needs
// none), each row's values at its tabs.
std::vector<std::vector<String>> SplitClipboardText(const String& text);

// A rectangle of cells. -1 in row1 and row2 means whole columns, in col1 and col2 whole
// rows; all four -1 is the whole sheet.
struct GridRange {
  Long row1 = 1, col1 = 1, row2 = 1, col2 = 1;
  bool WholeColumns() const { return row1 == -1 && row2 == -1; }
  bool WholeRows() const { return col1 == -1 && col2 == -1; }
  bool operator==(const GridRange&) const = default;
};

// Column letters: 1 -> "A", 27 -> "AA".
String GridColumnLetters(Long col);
// "A1", "$A$1:$C$5", "C:C", "3:5", several joined by ","; the result is normalised
// (first <= last). Raises kGridErrInvalidReference on a text that is no reference.
std::vector<GridRange> ParseGridReference(const String& text);
// The reference text of a range: "A1", "A1:C5", "C:C", "3:3".
String GridRangeText(const GridRange& range);

// Print and page settings of a sheet, kept as data for the printer and the file writer.
struct GridPrintSettings {
  String job_name;            // SheetPrintJobName: this sheet's print-job title ("" = the book's)
  String header_text;         // PageHeaderText ("&A" sheet name, "&P" page, "&N" pages)
  String footer_text;         // PageFooterText
  double margin_left = 0.75, margin_right = 0.75, margin_top = 1.0, margin_bottom = 1.0;
  double header_margin = 0.5, footer_margin = 0.5;  // inches
  String print_range;         // PrintRangeText, "" = the used area
  String repeat_titles;       // RepeatTitlesText, "" = none
  bool landscape = false;     // LandscapePages
  int fit_scale = 100;        // FitPrintToPages(scale, fit, tall, wide)
  bool fit_to_pages = false;
  int fit_pages_tall = 1;
  int fit_pages_wide = 1;
  int paper_size = 1;         // 1 letter, 5 legal
  std::set<Long> row_page_breaks;  // AddRowPageBreak
  std::map<int, bool> page_options;  // PageOptionA..E by letter index ('A' = 0)
  bool operator==(const GridPrintSettings&) const = default;
};

// The page-setup object that PageSetupObject hands out and ApplyPageSetup takes back.
struct GridPageSetup {
  int PaperSizeCode = 1;
};

class WorkbookGrid;
class NumberPicture;

// One sheet. Read-only access for views, printers and workbook writers; changes go
// through WorkbookGrid so that selection, events and the modified mark stay right.
class GridSheet {
 public:
  GridSheet();

  const String& Name() const { return name_; }
  Long MaxRow() const { return max_row_; }
  Long MaxCol() const { return max_col_; }
  // Last row / column holding a value (0 when the sheet holds none).
  Long LastUsedRow() const;
  Long LastUsedCol() const;
  // Last row / column holding a value or a cell format.
  Long LastFormattedRow() const;
  Long LastFormattedCol() const;

  // The stored cell, or nullptr.
  const GridCell* Cell(Long row, Long col) const;
  // Calls fn(row, col, cell) for every stored cell, rows then columns ascending.
  void ForEachCell(const std::function<void(Long, Long, const GridCell&)>& fn) const;

  // Style id a cell shows with: its own, else its row's, its column's, the sheet's, else 0
  // (the book default). The Row/Col/Sheet getters give kInheritStyle when unset.
  std::uint32_t EffectiveStyleId(Long row, Long col) const;
  std::uint32_t RowStyleId(Long row) const;
  std::uint32_t ColStyleId(Long col) const;
  std::uint32_t SheetStyleId() const { return sheet_style_; }
  const std::map<Long, std::uint32_t>& RowStyles() const { return row_styles_; }
  const std::map<Long, std::uint32_t>& ColStyles() const { return col_styles_; }

  // Layout.
  Long ColWidth(Long col) const;          // 1/256 character
  Long RowHeight(Long row) const;         // twips
  bool ColHidden(Long col) const { return hidden_cols_.count(col) != 0; }
  bool RowHidden(Long row) const { return hidden_rows_.count(row) != 0; }
  const std::map<Long, Long>& ColWidths() const { return col_widths_; }   // non-default only
  const std::map<Long, Long>& RowHeights() const { return row_heights_; } // non-default only
  const std::set<Long>& HiddenCols() const { return hidden_cols_; }
  const std::set<Long>& HiddenRows() const { return hidden_rows_; }
  Long DefaultColWidth() const { return default_col_width_; }
  Long DefaultRowHeight() const { return default_row_height_; }
  Long FrozenRowCount() const { return frozen_rows_; }
  Long FrozenColCount() const { return frozen_cols_; }
  bool Locked() const { return locked_; }
  bool Selected() const { return selected_; }
  int ZoomPercent() const { return zoom_; }
  const String& ColHeadingText(Long col) const;
  const String& RowHeadingText(Long row) const;
  const std::map<Long, String>& ColHeadingTexts() const { return col_heading_texts_; }
  const std::map<Long, String>& RowHeadingTexts() const { return row_heading_texts_; }
  const GridPrintSettings& Print() const { return print_; }

  // Selection and active cell of this sheet (each sheet keeps its own).
  const std::vector<GridRange>& SelectionRanges() const { return selection_; }
  Long ActiveRow() const { return active_row_; }
  Long ActiveCol() const { return active_col_; }

  using Row = std::vector<GridCell>;  // indexed col - 1, grown on demand

 private:
  friend class WorkbookGrid;

  GridCell* CellForWrite(Long row, Long col);  // creates
  GridCell* CellMutable(Long row, Long col);   // nullptr when absent
  void TrimRow(Long row);
  // Empties the cell's value (its style stays) and trims its row.
  void ClearValue(Long row, Long col);
  // The column (row) settings kept by number - style, width, hidden, heading text (and a
  // row's page break) - of column (row) `from` on moved by `by`; negative: dropped first.
  void ShiftColumnSettings(Long from, Long by);
  void ShiftRowSettings(Long from, Long by);

  String name_;
  Long max_row_ = 16384;
  Long max_col_ = 256;
  std::vector<Row> rows_;  // indexed row - 1, grown on demand
  std::uint32_t sheet_style_ = kInheritStyle;
  std::map<Long, std::uint32_t> row_styles_;
  std::map<Long, std::uint32_t> col_styles_;
  std::map<Long, Long> col_widths_;
  std::map<Long, Long> row_heights_;
  std::set<Long> hidden_cols_;
  std::set<Long> hidden_rows_;
  Long default_col_width_ = 2304;  // 9 characters
  Long default_row_height_ = 255;  // twips
  Long frozen_rows_ = 0;
  Long frozen_cols_ = 0;
  bool locked_ = false;
  bool selected_ = false;
  int zoom_ = 100;
  std::map<Long, String> col_heading_texts_;
  std::map<Long, String> row_heading_texts_;
  GridPrintSettings print_;
  std::vector<GridRange> selection_{GridRange{1, 1, 1, 1}};
  Long active_row_ = 1;
  Long active_col_ = 1;
};

// The clipboard the grid copies to and pastes from: tab-separated columns, CR LF rows,
// CP1252 text. The default is an in-process clipboard; the Qt view plugs in the
// system clipboard.
class GridClipboard {
 public:
  virtual ~GridClipboard() = default;
  virtual void SetText(const String& text) = 0;
  virtual String Text() const = 0;
};
// The clipboard every grid uses (never null). Passing nullptr restores the in-process one.
GridClipboard& CurrentGridClipboard();
void SetGridClipboard(std::shared_ptr<GridClipboard> clipboard);

// Event handlers a screen sets. Each is optional.
struct GridEvents {
  std::function<void(Long row, Long col)> click;
  std::function<void(Long row, Long col)> double_click;
  std::function<void()> sheet_changed;  // the user selected another sheet
  std::function<void()> edited;         // the user ended a cell edit (or paste/clear)
  std::function<void()> end_recalc;     // a recalculation ended after cells changed
};

// The number of a book for CopyCellsFrom; BookHandle() of a grid.
using GridBookHandle = std::intptr_t;

class WorkbookGrid {
 public:
  WorkbookGrid();
  ~WorkbookGrid();
  WorkbookGrid(const WorkbookGrid&) = delete;
  WorkbookGrid& operator=(const WorkbookGrid&) = delete;

  // ---- Sheets ----
  Long NumSheets() const { return static_cast<Long>(sheets_.size()); }
  void SetNumSheets(Long count);  // adds empty sheets at the end or removes from the end
  Long Sheet() const { return current_; }
  void SetSheet(Long sheet);      // program change: raises no event
  String SheetName(Long sheet) const;
  // Any non-empty name is kept as given (an empty one raises 5): names need not be unique
  // nor valid in a workbook file (":", "\\", "?", "*", "[", "]", more than 31 characters);
  // the workbook writer makes them so in the file it writes, the grid keeps its own.
  void SetSheetName(Long sheet, const String& name);
  void AddSheets(Long position, Long count);  // new sheets before `position`
  void RemoveSheets(Long first, Long count);
  bool SheetIsSelected(Long sheet) const;
  void SetSheetIsSelected(Long sheet, bool selected);
  int SheetTabsMode() const { return sheet_tabs_mode_; }
  void SetSheetTabsMode(int mode) { sheet_tabs_mode_ = mode; Touch(); }
  const GridSheet& SheetData(Long sheet) const;  // read access for views and writers
  const GridSheet& CurrentSheetData() const { return SheetData(current_); }

  // ---- Cells (current sheet) ----
  // Get: the displayed text (the number under the cell's format, or the text). Put: the
  // text as text; "" empties the cell (its format stays).
  String TextRC(Long row, Long col) const;
  void SetTextRC(Long row, Long col, const String& text);
  // Get: the number of a number cell. A text cell whose whole text spells a number
  // ("12.5", " -3 ", "1,234,567", "1e3") reads as that number: a text that reads as a
  // number is held as that number (the rate-table loader and the IPIC sheets write numbers
  // as text and read them back here). Any other text ("n/a", "5%", "12/31/2009", "$5"), a
  // formula and an empty cell read 0, as every report and input screen expects of text
  // and blank cells. Put: stores the number, keeping the cell's format.
  double NumberRC(Long row, Long col) const;
  void SetNumberRC(Long row, Long col, double value);
  // Get: the entry as typed: for a number that was typed (or entered with EntryRC) the
  // typed text ("12/31/09", "$1,234"); for a number written as a number its full 15-digit
  // form ("1234.5"; a date as "m/d/yyyy", a percentage as "5.123%" when the cell shows
  // percentages); a text as it is; a formula as "=...". Put: the text as a user would type it: a number text becomes a
  // number ("$1,234" -> 1234, "(12)" -> -12), a percentage its number / 100 ("5.123%" ->
  // 0.05123, shown "5.123%" in a cell without format), a date m/d/yyyy a date serial,
  // "=..." a formula (kept, not evaluated), "" empties the cell, anything else text.
  String EntryRC(Long row, Long col) const;
  void SetEntryRC(Long row, Long col, const String& entry);
  GridCellType CellTypeRC(Long row, Long col) const;
  // The active cell's displayed text; the put stores the text as text into the active cell.
  String ActiveCellText() const;
  void SetActiveCellText(const String& text);

  Long MaxRow() const;
  void SetMaxRow(Long rows);
  Long MaxCol() const;
  void SetMaxCol(Long cols);
  Long LastUsedRow() const;  // 0 for a sheet with no values
  Long LastCol() const;
  Long LastUsedCol() const { return LastCol(); }

  // ---- Selection (current sheet) ----
  void SetSelection(Long row1, Long col1, Long row2, Long col2);
  String Selection() const;                 // "A1:C5", "C:C", "3:3", "A1,C3:D4"
  void SetSelection(const String& reference);
  void RangeCommandA(Long row1, Long col1, Long row2, Long col2);  // add a range to the selection
  const std::vector<GridRange>& SelectionRanges() const;
  // The first selected range's corners (whole columns read rows 1..MaxRow, whole rows
  // columns 1..MaxCol). The puts change that range (stored as given, ordered when used).
  Long SelectionFirstRow() const;
  Long SelectionFirstCol() const;
  Long SelectionLastRow() const;
  Long SelectionLastCol() const;
  void SetSelectionFirstRow(Long row);
  void SetSelectionFirstCol(Long col);
  void SetSelectionLastRow(Long row);
  void SetSelectionLastCol(Long col);
  void ReadActiveCell(Long& row, Long& col) const;
  void PlaceActiveCell(Long row, Long col);  // the active cell; the selection becomes it
  void ScrollToActiveCell() { scroll_request_ = true; Touch(); }
  bool TakeScrollRequest();  // the view asks once whether to scroll the active cell into view

  // ---- Formats on the selection ----
  String NumberFormat() const;               // of the active cell (or first selected cell)
  void SetNumberFormat(const String& format);
  String SelectionFontName() const;
  void SetSelectionFontName(const String& name);
  double SelectionFontSize() const;
  void SetSelectionFontSize(double points);
  bool SelectionFontBold() const;
  void SetSelectionFontBold(bool bold);
  bool SelectionFontItalic() const;
  void SetSelectionFontItalic(bool italic);
  bool SelectionFontUnderline() const;
  void SetSelectionFontUnderline(bool underline);
  void SetSelectionFontColor(GridColor color);
  void AlignSelection(int horizontal, bool word_wrap = false, int vertical = kVAlignBottom,
                      int orientation = 0);
  void FillSelection(int pattern, GridColor fore, GridColor back);
  // Line styles (-1 leaves an edge unchanged): outline = the block's outer edges (it wins
  // over the per-cell edges there); left, right, top, bottom = those edges of every cell of
  // the block; shade is accepted and has no look of its own. Then the five colours.
  void DrawSelectionBorder(int outline, int left, int right, int top, int bottom, int shade,
                           GridColor c_outline, GridColor c_left, GridColor c_right,
                           GridColor c_top, GridColor c_bottom);
  void ProtectSelection(bool locked, bool hidden);
  // The style a cell shows with (row/column/sheet defaults applied).
  const GridStyle& CellStyle(Long row, Long col) const;
  const GridStyle& StyleById(std::uint32_t id) const;
  std::uint32_t StyleCount() const { return static_cast<std::uint32_t>(styles_.size()); }

  // ---- Structure ----
  void ClearCells(Long row1, Long col1, Long row2, Long col2, int what);
  void RangeCommandB(int what);  // ClearCells on the selection
  void InsertCells(Long row1, Long col1, Long row2, Long col2, int shift);
  void RemoveCells(Long row1, Long col1, Long row2, Long col2, int shift);
  void RemoveSelectedLines(int shift);  // RemoveCells on the selected rows (3) or columns (4)
  // A user's insert or removal (the insert dialog, a screen's Delete Row or Column): in a book
  // that judges entries, every cell it moves is judged at its new place by that column's
  // rule as a typed entry of what it holds (a cell moved up or down a column without a rule
  // stays in the column that shows it). With any cell refused nothing moves, false is
  // returned and RefusedEntry names each refused cell; else each moved cell keeps the number
  // its rule took. No event is raised; the callers mark their screen changed.
  bool InsertCellsByRules(Long row1, Long col1, Long row2, Long col2, int shift);
  bool RemoveCellsByRules(Long row1, Long col1, Long row2, Long col2, int shift);
  bool RemoveSelectedLinesByRules(int shift);
  // A screen's command that writes entries for its user (a copy down, a multiply): every
  // entry judged by its column's rule as a typed one, each cell keeping what its verdict took,
  // or, with any refused, nothing written and the refusal returned (every refused cell in the
  // rule's words, after `nothing`). "" when written. A program write: no event is raised.
  String SetEntriesByRules(const std::vector<GridEntry>& entries, const String& nothing);
  // Moves the block by the offsets: contents and formats go to the new place (what was
  // there is replaced), the block's old cells that the new place does not cover are emptied.
  void ShiftCells(Long row1, Long col1, Long row2, Long col2, Long row_offset, Long col_offset);
  // Copies values and formats of a block of a sheet of `source` (any book, also this one)
  // into a block of sheet `dest_sheet` of this book. A destination block larger than the
  // source repeats the source (as a spreadsheet fill does); a smaller one takes its part.
  void CopyCellsFrom(Long dest_sheet, Long dr1, Long dc1, Long dr2, Long dc2, GridBookHandle source,
                     Long src_sheet, Long sr1, Long sc1, Long sr2, Long sc2);
  void RangeCommandG(Long dest_sheet, Long dr1, Long dc1, Long dr2, Long dc2, GridBookHandle source,
                     Long src_sheet, Long sr1, Long sc1, Long sr2, Long sc2) {
    CopyCellsFrom(dest_sheet, dr1, dc1, dr2, dc2, source, src_sheet, sr1, sc1, sr2, sc2);
  }
  GridBookHandle BookHandle() const;
  static WorkbookGrid* FromHandle(GridBookHandle handle);  // nullptr for a dead handle
  // Sorts rows row1..row2 (columns col1..col2 move) by the values of columns key1, key2,
  // key3 (0 = no key; negative = descending); numbers before texts, empties last; stable.
  void RangeCommandD(Long row1, Long col1, Long row2, Long col2, bool by_rows, Long key1,
                     Long key2 = 0, Long key3 = 0);

  // ---- Layout (current sheet) ----
  Long ColWidth(Long col) const;                 // 1/256 character
  void SetColWidth(Long col, Long width);
  Long ColWidthTwips(Long col) const;
  void SetColWidthTwips(Long col, Long twips);
  // Width of the columns that were never given one (1/256 character).
  Long DefaultColWidth() const;
  void SetDefaultColWidth(Long width);
  void SizeColumns(Long col1, Long col2, Long width, bool = false);       // 1/256 character
  void RangeCommandF(Long col1, Long col2, Long twips, bool = false);     // twips
  void SizeRows(Long row1, Long row2, Long height_twips, bool = false);
  // Widens columns col1..col2 to fit the displayed texts of rows row1..row2 (never narrows).
  void RangeCommandC(Long row1, Long col1, Long row2, Long col2, bool = true);
  // Widens columns col1..col2 to fit all their displayed texts (never narrows).
  void RangeCommandE(Long col1, Long col2, bool = true) { RangeCommandC(-1, col1, -1, col2); }
  Long RowHeightAt(Long row) const;              // twips
  void SetRowHeightAt(Long row, Long twips);
  bool ColHiddenAt(Long col) const;
  void SetColHiddenAt(Long col, bool hidden);
  bool RowHiddenAt(Long row) const;
  void SetRowHiddenAt(Long row, bool hidden);
  Long FrozenRowCount() const;
  void SetFrozenRowCount(Long rows);
  Long FrozenColCount() const;
  void SetFrozenColCount(Long cols);
  bool ShowColHeading() const { return show_col_heading_; }
  void SetShowColHeading(bool show) { show_col_heading_ = show; Touch(); }
  bool ShowRowHeading() const { return show_row_heading_; }
  void SetShowRowHeading(bool show) { show_row_heading_ = show; Touch(); }
  // Heading texts ("" = the default letters / numbers).
  String ColHeadingText(Long col) const;
  void SetColHeadingText(Long col, const String& text);
  String RowHeadingText(Long row) const;
  void SetRowHeadingText(Long row, const String& text);
  String CornerHeadingText() const { return corner_heading_text_; }
  void SetCornerHeadingText(const String& text) { corner_heading_text_ = text; Touch(); }
  Long ColHeadingHeight() const { return col_heading_height_; }   // twips
  void SetColHeadingHeight(Long twips) { col_heading_height_ = twips; Touch(); }
  Long RowHeadingWidth() const { return row_heading_width_; }     // twips
  void SetRowHeadingWidth(Long twips) { row_heading_width_ = twips; Touch(); }
  int ZoomPercent() const;                       // of the current sheet
  void SetZoomPercent(int percent);              // kept within 10..400
  bool SheetLocked() const;
  void SetSheetLocked(bool locked);
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  GridColor ScreenGridColor() const { return screen_grid_color_; }
  void SetScreenGridColor(GridColor color) { screen_grid_color_ = color; Touch(); }
  // Enter moves the active cell down after an edit (read by Screen 3 after an edit).
  bool GridFlagF() const { return enter_moves_down_; }
  void SetGridFlagF(bool on) { enter_moves_down_ = on; }
  // Display options whose values the screens set ('A', 'D', 'E', 'G', 'I').
  bool GridOption(char letter) const;
  void SetGridOption(char letter, bool on);
  bool GridOptionI() const { return GridOption('I'); }
  void SetGridOptionI(bool on) { SetGridOption('I', on); }
  void SetGridOptionA(bool on) { SetGridOption('A', on); }
  void SetGridOptionD(bool on) { SetGridOption('D', on); }
  void SetGridOptionE(bool on) { SetGridOption('E', on); }
  void SetGridOptionG(bool on) { SetGridOption('G', on); }

  // View requests: the mouse pointer (0 default, 11 hourglass), the keyboard focus and a
  // repaint. The view reads and acts on them.
  int MousePointer() const { return mouse_pointer_; }
  void SetMousePointer(int pointer) { mouse_pointer_ = pointer; Touch(); }
  void SetFocus() { focus_request_ = true; Touch(); }
  bool TakeFocusRequest() { bool r = focus_request_; focus_request_ = false; return r; }
  void Refresh() { Touch(); }

  // ---- Print settings (current sheet; PrintJobName is the book's) ----
  String PrintJobName() const { return print_job_name_; }
  void SetPrintJobName(const String& name) { print_job_name_ = name; }
  // The print-job title of the current sheet: a print while this sheet is current goes
  // under it instead of the book's PrintJobName when it is not empty.
  String SheetPrintJobName() const;
  void SetSheetPrintJobName(const String& name);
  // The title a print goes under now: the current sheet's, else the book's.
  String EffectivePrintJobName() const;
  String PageHeaderText() const;
  void SetPageHeaderText(const String& text);
  String PageFooterText() const;
  void SetPageFooterText(const String& text);
  double PageMarginLeft() const;
  void SetPageMarginLeft(double inches);
  double PageMarginRight() const;
  void SetPageMarginRight(double inches);
  double PageMarginTop() const;
  void SetPageMarginTop(double inches);
  double PageMarginBottom() const;
  void SetPageMarginBottom(double inches);
  double HeaderMargin() const;
  void SetHeaderMargin(double inches);
  double FooterMargin() const;
  void SetFooterMargin(double inches);
  String PrintRangeText() const;
  void SetPrintRangeText(const String& reference);
  String RepeatTitlesText() const;
  void SetRepeatTitlesText(const String& reference);
  void UseSelectionAsPrintRange();    // PrintRangeText := Selection
  void UseSelectionAsRepeatTitles();  // RepeatTitlesText := the selected rows
  bool LandscapePages() const;
  void SetLandscapePages(bool landscape);
  void FitPrintToPages(int scale, bool fit, int pages_tall, int pages_wide);
  void AddRowPageBreak(Long row);
  bool PageOption(char letter) const;
  void SetPageOption(char letter, bool on);
  void SetPageOptionA(bool on) { SetPageOption('A', on); }
  void SetPageOptionB(bool on) { SetPageOption('B', on); }
  void SetPageOptionC(bool on) { SetPageOption('C', on); }
  void SetPageOptionD(bool on) { SetPageOption('D', on); }
  void SetPageOptionE(bool on) { SetPageOption('E', on); }
  GridPageSetup PageSetupObject() const;
  void ApplyPageSetup(const GridPageSetup& setup);
  int PaperSize() const;
  void SetPaperSize(int code);
  const GridPrintSettings& PrintSettings(Long sheet) const { return SheetData(sheet).Print(); }

  // ---- Clipboard (selection / active cell) ----
  // The first selected range as text. Cut also empties the range's values. Paste writes at
  // the first selected range's top-left cell, each value as typed (a copy made by a grid
  // of this process brings its formats too), clipped to MaxRow/MaxCol. Cut and paste on
  // locked cells of a locked sheet raise kGridErrLocked and change nothing.
  void CopyToClipboard();
  // The block a copy takes: the first selected range, whole rows or columns bounded by the
  // used area.
  GridRange SelectionCopyBlock() const;
  void CutToClipboard();
  void PasteFromClipboard();
  // What a paste at the selection would write, cell by cell, each value as the entry a user
  // would type for it (a copied number as its full entry text), in the cells PasteFromClipboard
  // fills; empty when there is nothing to paste. The screens check these entries as they
  // check typed ones before they paste.
  std::vector<GridEntry> PasteEntries() const;

  // ---- Events and user actions (for views and tests) ----
  GridEvents& Events() { return events_; }
  // The user typed `text` into a cell and ended the edit: the cell takes it as an entry,
  // the cell becomes active, Modified is set, `edited` then `end_recalc` are raised. A
  // locked cell of a locked sheet refuses the edit (returns false, nothing raised).
  // With `ended_by_enter` and GridFlagF on, the active cell then moves one row down unless
  // a handler placed it elsewhere. A typed percentage ("5%") stays text, so that the input
  // screens can read both the text and its number (0).
  // A column with a field rule (SetColumnRule) takes the rule's verdict instead: a refused
  // entry changes nothing and returns false (RefusedEntry says why), a number the rule took
  // is what the cell keeps. In a book with any column rule, a column without one takes no
  // entry at all (the screen declared none for it), so that no reader can take from the
  // cell what no rule took.
  bool UserEdit(Long row, Long col, const String& text, bool ended_by_enter = false);
  // ---- Field rules (every sheet of the book; not cleared by Reset) ----
  // The column's rule, which judges every entry a user types or pastes into it; an empty
  // rule removes it. `owner` (any address, such as the screen's) names who set it.
  void SetColumnRule(Long col, GridFieldRule rule, const void* owner = nullptr);
  void ClearColumnRules() { column_rules_.clear(); }
  // Removes the rules `owner` set (another owner's stay).
  void ClearColumnRules(const void* owner);
  bool HasColumnRule(Long col) const { return column_rules_.count(col) > 0; }
  bool HasColumnRules() const { return !column_rules_.empty(); }
  // A grid that is only shown (a list the screen fills): no column takes an entry, typed,
  // pasted, emptied by Delete or Cut, or moved by an insert; each is refused naming the
  // cell in the words of a column without a rule.
  void SetShownOnly(bool shown_only) { shown_only_ = shown_only; }
  bool ShownOnly() const { return shown_only_; }
  // Whether the book judges a user's entries (a rule declared, or shown only).
  bool JudgesEntries() const { return shown_only_ || !column_rules_.empty(); }
  // Whether a user's entry into the column can be taken at all (false: a column without a
  // rule in a book with rules, every column of a grid that is only shown).
  bool ColumnTakesEntries(Long col) const {
    return !shown_only_ && (column_rules_.empty() || HasColumnRule(col));
  }
  // What a user's entry into the cell comes to: the column's rule's verdict; without a rule,
  // taken as typed in a book without rules, refused naming the cell in a book with rules.
  GridEntryVerdict JudgeUserEntry(Long row, Long col, const String& entry) const;
  // Why the last UserEdit or UserPaste was refused by a rule ("" when it was not: taken,
  // or refused by the sheet's protection). A refused paste's message names every refused
  // cell (PasteRefusal).
  const String& RefusedEntry() const { return refused_entry_; }
  void UserClick(Long row, Long col);        // places the active cell, raises click
  void UserDoubleClick(Long row, Long col);  // raises double_click
  // Changes sheet and raises sheet_changed; the sheet becomes the only selected one, or is
  // added to the selected sheets with `extend` (Ctrl+click on a tab).
  void UserSelectSheet(Long sheet, bool extend = false);
  // Clipboard and Delete as user actions (Modified, edited, end_recalc); false when the
  // sheet's protection refused them (nothing changed, nothing raised). A paste whose cells
  // have rules is judged cell by cell first (JudgeUserEntry): with any cell refused nothing
  // is pasted and it returns false (RefusedEntry says why); each cell keeps what its rule
  // took. A Cut and a Delete in a book that judges entries are judged the same way, each
  // cell of the block that holds a value as an empty entry (ClearEntries): a column whose
  // rule takes an empty entry is emptied, any other refuses the whole Cut or Delete.
  bool UserPaste();
  bool UserCut();
  bool UserClear();   // the Delete key: values of the selection
  // What a Cut or a Delete of the selection would write: every cell of its block that holds
  // a value, each with an empty entry.
  std::vector<GridEntry> ClearEntries() const;
  // The cells the last of these user actions (an edit, paste, cut or clear) wrote, on the
  // sheet that was current then: for the `edited` handler, which is raised without them.
  // Row 0 until a user action changed a cell.
  GridRange LastUserChange() const { return last_user_change_; }
  // End of recalculation outside a user action: raises end_recalc when a program write
  // changed cells since the last one. Returns whether it raised.
  bool ProcessPendingRecalc();
  bool RecalcPending() const { return recalc_pending_; }
  void ClearPendingRecalc() { recalc_pending_ = false; }
  // True while an event handler runs (writes then raise nothing further).
  bool InEvent() const { return event_depth_ > 0; }
  // Incremented by every change; the view repaints when it moved.
  std::uint64_t Revision() const { return revision_; }

  // ---- Whole-book state for readers and writers ----
  void Reset();  // one empty sheet "Sheet1", default settings
  // Sets a cell of any sheet directly (workbook readers); no widening, no events.
  void LoadCell(Long sheet, Long row, Long col, const GridCell& cell);
  std::uint32_t InternStyle(const GridStyle& style);
  void SetCellStyleId(Long sheet, Long row, Long col, std::uint32_t style);
  void SetRowStyleId(Long sheet, Long row, std::uint32_t style);
  void SetColStyleId(Long sheet, Long col, std::uint32_t style);
  // Displayed text of a cell of any sheet.
  String DisplayText(Long sheet, Long row, Long col) const;

 private:
  struct Clip;  // what the last CopyToClipboard put on the clipboard, with formats

  GridSheet& Cur();
  const GridSheet& Cur() const;
  GridSheet& SheetAt(Long sheet);
  void CheckCell(Long row, Long col) const;
  void CheckSheet(Long sheet) const;
  void Touch();
  void ContentChanged();
  void Widen(GridSheet& s, Long row, Long col);
  String Display(const GridSheet& s, Long row, Long col) const;
  // The style of the active cell of the current sheet.
  const GridStyle& ActiveCellStyle() const;
  // The selection cut down to its first range, a whole-row or whole-column range made the
  // block it covers; the range, for one of its corners to be set.
  GridRange& SingleBlockSelection();
  // Checks the block of an insert or remove and puts its corners in order: both rows -1
  // stand for whole columns, both columns -1 for whole rows.
  void CheckShiftBlock(Long& row1, Long& col1, Long& row2, Long& col2, bool& whole_cols, bool& whole_rows) const;
  // Moves the cells of rows row1..row2 (every stored row for whole columns) from column
  // `col` on by `n` columns (negative: to the left, over the cells removed), with the
  // column settings when whole columns move. The rows it went through: r1..r2.
  static void ShiftSideways(GridSheet& s, Long row1, Long row2, Long col, Long n, bool whole_cols, Long& r1,
                            Long& r2);
  template <typename Fn>
  void ApplyToSelection(Fn&& change);
  template <typename Fn>
  void ApplyToRange(GridSheet& s, const GridRange& range, Fn&& change);
  GridRange Normalized(const GridRange& r, const GridSheet& s) const;
  void StoreEntryAs(GridSheet& s, Long row, Long col, const String& entry, bool user);
  bool AnyLocked(const GridRange& block) const;
  // The block's locked cells of a locked sheet, each named, after `nothing` ("" when none):
  // the refusal of a paste (`pasted`), a cut or a Delete over them.
  String LockedCellsRefusal(const GridRange& block, const String& nothing, bool pasted) const;
  void EndUserChange();
  void Raise(const std::function<void()>& fn);
  void PasteAt(Long row, Long col, bool user);
  // The user's paste through the columns' rules (a book with rules).
  bool PasteByRules();
  // Why the block's cells that hold a value cannot be emptied by their rules ("" when they
  // can, or the book judges nothing), after `nothing`.
  String EmptyingRefusal(const String& nothing);
  // Empties the cells of `entries` as their rules take an empty entry (all taken).
  void StoreEmptyEntries(const std::vector<GridEntry>& entries);
  // An insert or removal judged by the rules (InsertCellsByRules, RemoveCellsByRules).
  bool ShiftByRules(bool insert, Long row1, Long col1, Long row2, Long col2, int shift);
  // Stores a user's entry as its verdict says (not refused).
  void StoreVerdict(GridSheet& s, Long row, Long col, const String& entry, const GridEntryVerdict& verdict);
  static std::shared_ptr<Clip>& SharedClip();

  std::vector<std::unique_ptr<GridSheet>> sheets_;
  Long current_ = 1;
  std::vector<GridStyle> styles_;  // id 0 is the book default
  std::vector<std::shared_ptr<const NumberPicture>> pictures_;  // parsed number format per style
  std::unordered_map<std::string, std::uint32_t> style_index_;
  int sheet_tabs_mode_ = 2;
  bool show_col_heading_ = true;
  bool show_row_heading_ = true;
  String corner_heading_text_;
  Long col_heading_height_ = 255;
  Long row_heading_width_ = 600;
  GridColor screen_grid_color_ = 0xC0C0C0;
  bool enter_moves_down_ = true;
  std::map<char, bool> grid_options_;
  String print_job_name_;
  bool modified_ = false;
  bool scroll_request_ = false;
  bool focus_request_ = false;
  int mouse_pointer_ = 0;
  bool recalc_pending_ = false;
  GridRange last_user_change_{0, 0, 0, 0};
  int event_depth_ = 0;
  std::uint64_t revision_ = 0;
  GridEvents events_;
  struct OwnedRule {
    GridFieldRule rule;
    const void* owner = nullptr;
  };
  std::map<Long, OwnedRule> column_rules_;
  bool shown_only_ = false;
  String refused_entry_;
};

}  // namespace tw
