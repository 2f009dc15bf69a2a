// The cell-by-cell copy that the IPIC report and Report 19 formatters share: one grid
// sheet (the grid's current sheet) into the component's active sheet, every step under
// one ExportTrap.
//
// Values. A text copy writes the grid's displayed text. Where a layout writes the grid's
// number, an empty grid cell stays empty (its type and format kept) and a text that shows
// no number stays that text: the copy never turns a blank or a label into 0. A text that
// shows a number ("12.50%", "1,234") counts as that number.
//
// Numbers. A number cell keeps the decimals the layout gives it; one the layout leaves to
// the target's default settings shows the decimals the grid shows ("1.187760" keeps its
// six), so the workbook shows each figure as the reports window did.
//
// Widths. A layout sets a column's width in every data row; the last setting of a column
// is the one the sheet keeps, so the copy remembers the last twips figure per column and
// puts the widths once at the end (the frame's width rule: 0 or less leaves the default,
// at most 255 characters).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "workbook/export/export_frame.h"

namespace tw::sheetcopy {

// A grid cell read as a number: empty, a number, or a text that shows none.
struct GridNumber {
  enum class Kind { kEmpty, kNumber, kText };
  Kind kind = Kind::kEmpty;
  double value = 0.0;
  String text;
  bool IsNumber() const { return kind == Kind::kNumber; }
};

class SheetCopy {
 public:
  SheetCopy(WorkbookGrid& grid, ExcelFileGrid& target);

  ExportTrap trap;
  WorkbookGrid& grid;
  ExcelFileGrid& t;
  Long lastRow = 1;  // one past the grid's last used row
  Long lastCol = 0;  // the grid's last used column

  // The grid's heading bars off; the target's row count one past the last used row.
  void HideHeadingBars();
  void SizeRows();

  String Text(Long r, Long c);
  GridNumber Number(Long r, Long c);
  // The cell as the grid holds it: a number cell as its number, a text cell as its text
  // (never read as a figure: a note "00417" or "8.5%" stays that text), nothing when empty.
  GridNumber AsHeld(Long r, Long c);

  void Cell(Long r, Long c);
  void Bold(bool on);
  void Type(Long type);
  void Align(Integer align);
  void Settings(Integer decimals, Integer leadingZero = 1);
  void Value(const String& text);
  void Value(double number);
  // The text as a text whatever the cell's type (ExcelFileGrid::SetTextValue).
  void TextValue(const String& text);
  void SetText(const String& text);
  // Rows 5 to 7 from column 3 to `lastColumn` centred (nothing when it ends before 3).
  void CentreHeadingBlock(Long lastColumn);

  // Static text holding the grid's text.
  void TextCopy(Long r, Long c);
  // A text column of the data rows: its width w(c) + adjust, then the text copy.
  void TextColumn(Long r, Long c, Long adjustTwips = 0);
  // The value of a number read from the grid: a number as the number, a text as the
  // text, nothing for an empty cell (or, with `skipZero`, for a zero).
  void PutNumber(const GridNumber& n, bool skipZero = false);
  // The decimals the grid shows in cell (r, c) when it shows a number by a format of its own
  // (or as a text); `otherwise` when it shows none (an empty cell, a text that is no
  // number) or a number in the general form no format gave it.
  Integer ShownDecimals(Long r, Long c, Integer otherwise);
  // A cell that the layout leaves to no rule: a grid number as a number cell with the
  // decimals the grid shows (a percent as a percent cell), a text as static text, an
  // empty cell as nothing.
  void PlainCopy(Long r, Long c);

  // Column `c` is to be w(c) + adjust twips wide.
  void Width(Long c, Long adjustTwips = 0);
  // Puts the widths and hands over the record of the copy.
  ExportFormatResult Finish();

 private:
  // A number cell the layout gives no decimals keeps those the grid shows.
  void KeepShownDecimals();

  Long row_ = 0, col_ = 0;  // the target's current cell (Cell)
  Long type_ = 0;           // its cell type, as the layout put it (0: none)
  bool settings_ = false;   // whether the layout gave it number settings
  std::vector<std::int64_t> widths_;  // pending twips per column; INT64_MIN: none
  std::vector<std::int64_t> grid_twips_;
};

// Report 26's layout, which Report 19 shares: titles in rows 1 to 3, a heading row 4,
// from row 5 labels in columns 1 and 2, an amount in 3 and a share in 4. With
// `clearLabelRows` (Report 26) the numbers of section headings and of rows without labels
// are emptied.
// `textsAsHeld`: a text cell in the figure columns stays the text (AsHeld), for a sheet whose
// texts are a user's notes; otherwise one that shows a number counts as that number (Number).
ExportFormatResult ExportShareSheet(WorkbookGrid& grid, ExcelFileGrid& target, bool clearLabelRows,
                                    bool textsAsHeld = false);

}  // namespace tw::sheetcopy
