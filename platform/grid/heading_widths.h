// Column widths that show a sheet's headings whole: a generous estimate of a text's width in
// the grid's column-width units (1/256 of a digit's width), without any font at hand, and the
// widening of the columns whose headings would otherwise be cut short (on screen and in
// print, where a text stops at a neighbour that holds a value).
#pragma once
#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// The width `text` needs in a font of `points` (bold or not), with a digit's width of room:
// capitals and wide letters count 1.35 digits, blanks, stops and narrow letters about half
// of one, everything else one digit.
Long GenerousTextWidth(const String& text, double points, bool bold);

// Rows `firstRow` to `lastRow`, columns 1 to `lastCol` of the current sheet: every column
// whose text in those rows cannot run on into an empty cell (a text that is not
// left-aligned, or a left-aligned one with a value to its right) is widened to hold that
// text as shown; a text of dashes only is a rule, not a heading. Columns are never narrowed.
void WidenColumnsToTheirHeadings(WorkbookGrid& grid, Long firstRow, Long lastRow, Long lastCol);

// Rows `firstRow` to `lastRow` of the current sheet printed up to column `lastCol`: a
// left-aligned text that runs on over the empty cells to its right up to `lastCol` and still
// has no room (a long title, the date at the right edge) widens column `lastCol` by what it
// lacks, so that a page fitted to its width shows it whole.
void WidenLastColumnForRunOnTexts(WorkbookGrid& grid, Long firstRow, Long lastRow, Long lastCol);

// `note` written into column 1 of the current sheet from row `firstRow` down, one
// left-aligned line per row, each line as long as the shown columns 1 to `lastCol` hold
// (GenerousTextWidth in the cell's font), broken at blanks (a longer word on a line of its
// own) and at the note's own line breaks (CR LF, LF or CR; a blank line adds no row), so
// that it is read whole on the screen and on a page fitted to those columns and no cell holds
// a line break; MaxRow grows to hold it. Returns the last row written (`firstRow` - 1 for an empty note).
Long WriteNoteLines(WorkbookGrid& grid, Long firstRow, Long lastCol, const String& note);

// The column of a cell of the current sheet widened (never narrowed) to show the cell's
// displayed text whole: a number whose picture adds a mark ("E   1.100000") would otherwise
// print as "#####".
void WidenColumnToShowCell(WorkbookGrid& grid, Long row, Long col);

}  // namespace tw
