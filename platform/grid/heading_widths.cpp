/*
 * Fits column widths to texts by estimate, without measuring a font. GenerousTextWidth turns a
 * text, its point size and its boldness into a width, and the other functions compare that with
 * the widths the grid holds. Headings and single cells widen their own column, a text that runs on
 * over empty neighbours widens the last column, and a note is instead broken into rows that fit
 * the columns in view. The widths set here are capped at 255 * 256.
 */
#include "platform/grid/heading_widths.h"

#include <algorithm>
#include <cmath>

#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

// The result is in 256ths of a digit's width, with 10 points as the base size. "AB" at 10 points,
// not bold, is 1 + 1.35 + 1.35 = 3.7 digits, times 256 is 947.2, rounded up to 948. An empty text
// still gives 256 at that size.
Long GenerousTextWidth(const String& text, double points, bool bold) {
  double digits = 1.0;  // the room beside the text
  for (char ch : text) {
    if ((ch >= 'A' && ch <= 'Z') || ch == 'm' || ch == 'w' || ch == '%' || ch == '@') {
      digits += 1.35;
    } else if (ch == ' ' || ch == '.' || ch == ',' || ch == ':' || ch == ';' || ch == '\'' || ch == 'i' ||
               ch == 'l' || ch == 'j' || ch == 'I' || ch == '!' || ch == '|') {
      digits += 0.55;
    } else {
      digits += 1.0;
    }
  }
  const double scale = (points > 0 ? points / 10.0 : 1.0) * (bold ? 1.1 : 1.0);
  return static_cast<Long>(std::ceil(digits * scale * 256.0));
}

void WidenColumnsToTheirHeadings(WorkbookGrid& grid, Long firstRow, Long lastRow, Long lastCol) {
  const Long sheetNo = grid.Sheet();
  const GridSheet& sheet = grid.SheetData(sheetNo);
  firstRow = std::max<Long>(firstRow, 1);
  lastRow = std::min(lastRow, grid.MaxRow());
  lastCol = std::min(lastCol, grid.MaxCol());
  for (Long c = 1; c <= lastCol; ++c) {
    Long needed = 0;
    for (Long r = firstRow; r <= lastRow; ++r) {
      const GridCell* cell = sheet.Cell(r, c);
      if (cell == nullptr || !cell->HasValue() || cell->type != GridCellType::kText) continue;
      const String shown = grid.DisplayText(sheetNo, r, c);
      const String text = Trim(shown);
      // A cell of dashes, equals signs or underscores is a drawn rule, not a heading, and must not
      // set the width.
      if (text.empty() || text.find_first_not_of("-=_ ") == String::npos) continue;
      const GridStyle& st = grid.StyleById(sheet.EffectiveStyleId(r, c));
      const bool left = st.h_align == kHAlignLeft || st.h_align == kHAlignGeneral || st.h_align == kHAlignFill;
      if (st.word_wrap || st.orientation != 0) continue;
      // A left-aligned text with an empty cell to its right can run on into it, so it needs no
      // wider column.
      if (left && (c == grid.MaxCol() || grid.TextRC(r, c + 1).empty())) continue;
      // The untrimmed text is measured, so that blanks used as an indent get their room too.
      needed = std::max(needed, GenerousTextWidth(shown, st.font_size, st.bold));
    }
    if (needed > grid.ColWidth(c)) grid.SetColWidth(c, std::min<Long>(needed, 255 * 256));
  }
}

// Returns the last row written, or firstRow - 1 when the note holds no words. The grid is given
// more rows as needed, and its selection is left on the last row written.
Long WriteNoteLines(WorkbookGrid& grid, Long firstRow, Long lastCol, const String& note) {
  Long room = 0;
  for (Long c = 1; c <= lastCol; ++c)
    if (!grid.ColHiddenAt(c)) room += grid.ColWidth(c);
  Long row = firstRow - 1;
  String line;
  const auto put = [&grid, &row](const String& text) {
    ++row;
    if (grid.MaxRow() < row) grid.SetMaxRow(row);
    grid.SetTextRC(row, 1, text);
    grid.SetSelection(row, 1, row, 1);
    grid.AlignSelection(kHAlignLeft, false, kVAlignBottom, 0);
  };
  size_t at = 0;
  while (at < note.size()) {
    // Without a further separator the search gives npos, which min turns into the end of the note.
    const size_t end = std::min(note.find_first_of(" \r\n", at), note.size());
    const String word = note.substr(at, end - at);
    // CR LF gives one break: the CR writes the line, and the empty word before the LF then finds
    // nothing to write. Blank lines in the note make no row for the same reason.
    const bool lineBreak = end < note.size() && note[end] != ' ';
    at = end + 1;
    if (word.empty()) {
      // A line of the note ends here: the next word starts a row of its own.
      if (lineBreak && !line.empty()) {
        put(line);
        line.clear();
      }
      continue;
    }
    const String longer = line.empty() ? word : line + " " + word;
    const GridStyle& st = grid.CellStyle(row + 1, 1);
    // With room for 1000 at 10 points, "ab cd" needs 1421, so "ab" is written and "cd" starts the
    // next row. A single word wider than the room is not split; it gets a row to itself.
    if (!line.empty() && GenerousTextWidth(longer, st.font_size, st.bold) > room) {
      put(line);
      line = word;
    } else {
      line = longer;
    }
    if (lineBreak) {
      put(line);
      line.clear();
    }
  }
  if (!line.empty()) put(line);
  return row;
}

// Finds the greatest shortage among the texts that reach lastCol and adds it to that column once.
// A text stopped earlier by a filled cell is left out, as a wider last column would not help it.
void WidenLastColumnForRunOnTexts(WorkbookGrid& grid, Long firstRow, Long lastRow, Long lastCol) {
  const Long sheetNo = grid.Sheet();
  const GridSheet& sheet = grid.SheetData(sheetNo);
  firstRow = std::max<Long>(firstRow, 1);
  lastRow = std::min(lastRow, grid.MaxRow());
  lastCol = std::min(lastCol, grid.MaxCol());
  if (lastCol < 1) return;
  Long lacking = 0;
  for (Long r = firstRow; r <= lastRow; ++r) {
    for (Long c = 1; c <= lastCol; ++c) {
      const GridCell* cell = sheet.Cell(r, c);
      if (cell == nullptr || !cell->HasValue()) continue;
      const GridStyle& st = grid.StyleById(sheet.EffectiveStyleId(r, c));
      const bool number = cell->type == GridCellType::kNumber;
      // Under general alignment only a cell that is not a number counts as left-aligned and able
      // to run on.
      const bool left = st.h_align == kHAlignLeft || (st.h_align == kHAlignGeneral && !number);
      if (!left || st.word_wrap || st.orientation != 0) continue;
      const String shown = grid.DisplayText(sheetNo, r, c);
      const Long needed = GenerousTextWidth(shown, st.font_size, st.bold);
      // A column out of view gives a text no room: it is neither shown nor printed.
      auto widthShown = [&grid](Long col) { return grid.ColHiddenAt(col) ? Long{0} : grid.ColWidth(col); };
      if (grid.ColHiddenAt(c)) continue;
      Long room = widthShown(c);
      Long k = c;
      while (room < needed && k < lastCol && grid.TextRC(r, k + 1).empty()) room += widthShown(++k);
      // A text needing 3000 that runs over three columns of 800 up to lastCol has 2400 and lacks
      // 600.
      if (k == lastCol && room < needed) lacking = std::max(lacking, needed - room);
    }
  }
  if (lacking > 0) grid.SetColWidth(lastCol, std::min<Long>(grid.ColWidth(lastCol) + lacking, 255 * 256));
}

// Looks at one cell whatever its alignment or neighbours. "123" at 10 points, not bold, needs 1024
// + 512 = 1536.
void WidenColumnToShowCell(WorkbookGrid& grid, Long row, Long col) {
  const GridStyle& st = grid.CellStyle(row, col);
  // Two digits more than a text needs: a number cannot run on into its neighbour, and its
  // digits are the widest characters of many fonts.
  const Long needed = GenerousTextWidth(grid.TextRC(row, col), st.font_size, st.bold) + 2 * 256;
  if (needed > grid.ColWidth(col)) grid.SetColWidth(col, std::min<Long>(needed, 255 * 256));
}

}  // namespace tw
