// Column widths in the three places they live, converted in one place.
//
// - The grid: ColWidth in 1/256 of a character of the default font; ColWidthTwips in
//   twips at the grid's twips per character.
// - The spreadsheet-file component: SetColumnWidth in characters. The export formatters
//   also hand it the grid's twips figures (ColWidthTwips, sometimes adjusted); a width
//   above 255, which no column can have in characters, is such a twips figure and counts
//   as that many twips divided by the twips of one character.
// - Excel (the width stored in an xlsx file): characters plus Excel's cell padding,
//   Truncate((characters * 7 + 5) / 7 * 256) / 256 for a width of one character or more
//   (7 pixels a digit, 5 pixels padding), Truncate(characters * 12 / 7 * 256) / 256 below.
#pragma once
#include "platform/basic/types.h"

namespace tw {

// Twips of one character in the grid (ColWidthTwips / ColWidth * 256).
double GridTwipsPerCharacter();

// The component's width (characters, or twips when above 255) in the grid's unit
// (1/256 character), within the grid's 0 .. 255 characters. Negative widths give 0.
Long ComponentWidthToGridWidth(double width);
// A grid width as the component reports it (characters).
double GridWidthToComponentWidth(Long grid_width);

// A grid width as Excel stores it, and back. ExcelWidthToGridWidth(GridWidthToExcelWidth(w))
// == w for every grid width.
double GridWidthToExcelWidth(Long grid_width);
Long ExcelWidthToGridWidth(double stored);

}  // namespace tw
