/*
 * Copies one grid sheet into the spreadsheet component cell by cell, with the cell types, decimals
 * and column widths a layout asks for. A caller builds a SheetCopy, points it at a cell with Cell,
 * puts type, alignment and settings, then writes the value. The value step looks back at the type
 * and settings put since Cell, so that order matters. Grid and component calls run inside one
 * trap, which lets the copy go on after a failing step. Widths are collected along the way and
 * reach the target in Finish, which must come last.
 */
#include "workbook/export/sheet_copy.h"

#include <limits>

#include "platform/basic/strings.h"
#include "platform/gridio/workbook_io.h"

namespace tw::sheetcopy {

namespace {

// A marker outside the range of real widths: 0 or a negative sum of width and adjustment is still
// a width that was asked for.
constexpr std::int64_t kNoWidth = std::numeric_limits<std::int64_t>::min();

// The decimals a displayed number shows ("1,234.50" 2, "12.5%" 1, "7" 0).
Integer DecimalsShown(const String& text) {
  // Counting starts after the last point and stops at the first character that is no digit, so
  // "(1,234.50)" gives 2 despite the bracket. The count ends at 15.
  const size_t point = text.rfind('.');
  if (point == String::npos) return 0;
  Integer n = 0;
  for (size_t i = point + 1; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 15; ++i) ++n;
  return n;
}

}  // namespace

// The width lists get one slot more than there are columns, so a column number from 1 up is its
// own index and slot 0 stays unused. If the extents can't be read, lastRow stays 1 and lastCol 0,
// and a loop over the columns does nothing.
SheetCopy::SheetCopy(WorkbookGrid& g, ExcelFileGrid& target) : grid(g), t(target) {
  trap([&] { lastRow = grid.LastUsedRow() + 1; });
  trap([&] { lastCol = grid.LastCol(); });
  widths_.assign(static_cast<size_t>(std::max<Long>(lastCol, 0)) + 1, kNoWidth);
  grid_twips_.assign(widths_.size(), kNoWidth);
}

void SheetCopy::HideHeadingBars() {
  trap([&] { grid.SetShowColHeading(false); });
  trap([&] { grid.SetShowRowHeading(false); });
}

void SheetCopy::SizeRows() {
  trap([&] { t.SetMaxRows(lastRow); });
}

String SheetCopy::Text(Long r, Long c) {
  String s;
  trap([&] { s = grid.TextRC(r, c); });
  return s;
}

// Starts from the cell as held and turns a text into a number when it shows one; the original text
// stays in the result beside the value.
GridNumber SheetCopy::Number(Long r, Long c) {
  GridNumber n = AsHeld(r, c);
  if (n.kind == GridNumber::Kind::kText && TextShowsNumber(n.text, n.value)) n.kind = GridNumber::Kind::kNumber;
  return n;
}

GridNumber SheetCopy::AsHeld(Long r, Long c) {
  GridNumber n;
  trap([&] {
    switch (grid.CellTypeRC(r, c)) {
      case GridCellType::kEmpty:
        break;
      case GridCellType::kNumber:
        n.kind = GridNumber::Kind::kNumber;
        n.value = grid.NumberRC(r, c);
        break;
      case GridCellType::kText:
        n.text = grid.TextRC(r, c);
        if (!n.text.empty()) n.kind = GridNumber::Kind::kText;
        break;
    }
  });
  return n;
}

// Forgets the type and settings of the cell before, so that KeepShownDecimals judges the new cell
// by its own. Call it before any other step on a cell.
void SheetCopy::Cell(Long r, Long c) {
  row_ = r;
  col_ = c;
  type_ = 0;
  settings_ = false;
  trap([&] { t.SetRow(r); });
  trap([&] { t.SetCol(c); });
}
void SheetCopy::Bold(bool on) {
  trap([&] { t.SetFontBold(on); });
}
void SheetCopy::Type(Long type) {
  type_ = type;
  trap([&] { t.SetCellType(type); });
}
void SheetCopy::Align(Integer align) {
  trap([&] { t.SetTypeHAlign(align); });
}
void SheetCopy::Settings(Integer decimals, Integer leadingZero) {
  settings_ = true;
  PutNumberSettings(trap, t, leadingZero, decimals);
}

// Reads the grid at the target's row and column, so it counts on both sheets having the cell in
// the same place. A number cell without settings whose grid text is "1.187760" gets 6 decimals,
// then its type again, as in PlainCopy. A text without decimals leaves the target's defaults.
void SheetCopy::KeepShownDecimals() {
  if (settings_ || row_ < 1 || col_ < 1) return;
  if (type_ != ExcelFileGrid::kCellTypeNumber && type_ != ExcelFileGrid::kCellTypeNumber2) return;
  const String shown = Text(row_, col_);
  double number = 0;
  const Integer decimals = DecimalsShown(shown);
  if (decimals == 0 || !TextShowsNumber(shown, number)) return;
  const Long type = type_;
  Settings(decimals);
  Type(type);
}

void SheetCopy::Value(const String& text) {
  KeepShownDecimals();
  if (text.size() > kMaxWorkbookCellText) {
    trap.Note("Sheet " + t.SheetName() + ", row " + std::to_string(t.Row()) + ", column " + std::to_string(t.Col()) +
              ": a text of " + std::to_string(text.size()) + " characters is cut to " +
              std::to_string(kMaxWorkbookCellText));
    const String cut = text.substr(0, kMaxWorkbookCellText);
    trap([&] { t.SetValue(cut); });
    return;
  }
  trap([&] { t.SetValue(text); });
}
void SheetCopy::TextValue(const String& text) {
  // A text over the limit goes through Value, so that the cut and its note are made in one place.
  if (text.size() > kMaxWorkbookCellText) {
    Value(text);  // cut and noted, as every long text
    return;
  }
  trap([&] { t.SetTextValue(text); });
}
void SheetCopy::Value(double number) {
  KeepShownDecimals();
  trap([&] { t.SetValue(number); });
}
void SheetCopy::SetText(const String& text) {
  trap([&] { t.SetText(text); });
}

// Moves the target's cursor without going through Cell, so row_ and col_ don't follow it. Call
// Cell before writing a value afterwards.
void SheetCopy::CentreHeadingBlock(Long lastColumn) {
  if (lastColumn < 3) return;
  trap([&] { t.SetRow(5); });
  trap([&] { t.SetBlockEndRow(7); });
  trap([&] { t.SetCol(3); });
  trap([&] { t.SetBlockEndCol(lastColumn); });
  Align(2);
}

void SheetCopy::TextCopy(Long r, Long c) {
  Type(ExcelFileGrid::kCellTypeStaticText);
  Value(Text(r, c));
}

void SheetCopy::TextColumn(Long r, Long c, Long adjustTwips) {
  Width(c, adjustTwips);
  TextCopy(r, c);
}

void SheetCopy::PutNumber(const GridNumber& n, bool skipZero) {
  switch (n.kind) {
    case GridNumber::Kind::kEmpty:
      return;
    case GridNumber::Kind::kNumber:
      if (skipZero && n.value == 0) return;
      Value(n.value);
      return;
    case GridNumber::Kind::kText:
      Value(n.text);
      return;
  }
}

// A formatted number shown as "5.00" gives 2 and one shown as "7" gives 0, not `otherwise`; the
// fallback is for cells where the grid's display lays down no decimals.
Integer SheetCopy::ShownDecimals(Long r, Long c, Integer otherwise) {
  GridCellType type = GridCellType::kEmpty;
  String format;
  trap([&] {
    type = grid.CellTypeRC(r, c);
    format = grid.CellStyle(r, c).number_format;
  });
  // A number the grid shows in its general form was given no format: the layout's rule.
  if (type == GridCellType::kNumber && (format.empty() || format == "General")) return otherwise;
  const String shown = Text(r, c);
  double number = 0;
  if (shown.empty() || !TextShowsNumber(shown, number)) return otherwise;
  return DecimalsShown(shown);
}

void SheetCopy::PlainCopy(Long r, Long c) {
  GridCellType type = GridCellType::kEmpty;
  trap([&] { type = grid.CellTypeRC(r, c); });
  if (type == GridCellType::kEmpty) return;
  const String text = Text(r, c);
  if (type != GridCellType::kNumber) {
    TextCopy(r, c);
    return;
  }
  double number = 0;
  trap([&] { number = grid.NumberRC(r, c); });
  const bool percent = !text.empty() && text.back() == '%';
  const Long kind = percent ? ExcelFileGrid::kCellTypeNumber2 : ExcelFileGrid::kCellTypeNumber;
  Type(kind);
  // Settings also marks the cell as settled, so the Value call below doesn't work out the decimals
  // a second time.
  Settings(DecimalsShown(text));
  Type(kind);
  Value(number);
}

// The grid's width is read once per column and kept, as layouts ask for it in every data row. A
// failed read leaves the marker in place, so the next row tries again. Columns outside 1 to
// lastCol are passed over.
void SheetCopy::Width(Long c, Long adjustTwips) {
  if (c < 1 || c >= static_cast<Long>(widths_.size())) return;
  std::int64_t& twips = grid_twips_[static_cast<size_t>(c)];
  if (twips == kNoWidth && !trap([&] { twips = grid.ColWidthTwips(c); })) return;
  widths_[static_cast<size_t>(c)] = twips + adjustTwips;
}

ExportFormatResult SheetCopy::Finish() {
  for (size_t c = 1; c < widths_.size(); ++c)
    if (widths_[c] != kNoWidth) PutColumnWidthTwips(trap, t, static_cast<Long>(c), widths_[c]);
  return trap.Result();
}

ExportFormatResult ExportShareSheet(WorkbookGrid& grid, ExcelFileGrid& target, bool clearLabelRows, bool textsAsHeld) {
  SheetCopy s(grid, target);
  s.HideHeadingBars();
  s.SizeRows();
  // Rows 5 to 7 of columns 3 to 8 centred (the same block every row would put again).
  s.CentreHeadingBlock(8);
  for (Long r = 1; r <= s.lastRow; ++r) {
    bool cleared = false;
    if (clearLabelRows && r >= 5) {
      // Section headings ("CURRENT-YEAR COST ...", "LIFO POOLS ...", notes in capitals)
      // and rows without labels keep no numbers.
      const String label1 = s.Text(r, 1);
      // The words count wherever they stand in the label. The labels in columns 1 and 2 are still
      // copied for such a row; just the figures from column 3 on are emptied.
      cleared = InStr(label1, "CURR") > 0 || InStr(label1, "LIFO POOL") > 0 || InStr(label1, "NO") > 0 ||
                (label1.empty() && s.Text(r, 2).empty());
    }
    for (Long c = 1; c <= s.lastCol; ++c) {
      s.Cell(r, c);
      s.Bold(r <= 3);
      if (r <= 4 || c <= 2) {
        if (r >= 5) {
          s.Width(c);
          PutArial10(s.trap, s.t);
        }
        s.TextCopy(r, c);
        continue;
      }
      if (c == 3) {
        PutArial10(s.trap, s.t);
        s.Width(3);
        s.Align(2);
        s.Type(ExcelFileGrid::kCellTypeNumber);
        s.Settings(0);
      } else if (c == 4) {
        s.Width(4);
        PutArial10(s.trap, s.t);
        s.Type(ExcelFileGrid::kCellTypeNumber2);
        s.Settings(1);
      }
      const GridNumber n = textsAsHeld ? s.AsHeld(r, c) : s.Number(r, c);
      // A share above 0 keeps the percent type; a share of 0, a negative one or a text falls to
      // the plain number type below, with the 1 decimal already set.
      if (c == 4 && n.IsNumber() && n.value > 0) {
        s.Type(ExcelFileGrid::kCellTypeNumber2);
        s.trap([&] { s.t.SetSpreadOption371(1); });
      } else {
        // Columns from 5 on have had no Settings call, so with this type Value takes their
        // decimals from what the grid shows.
        s.Type(ExcelFileGrid::kCellTypeNumber);
      }
      if (cleared) {
        s.SetText(String());
      } else if (textsAsHeld && n.kind == GridNumber::Kind::kText) {
        s.TextValue(n.text);  // the component reads no figure from it
      } else {
        s.PutNumber(n);
      }
    }
  }
  return s.Finish();
}

}  // namespace tw::sheetcopy
