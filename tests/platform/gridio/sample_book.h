// A three-sheet book holding every kind of thing a workbook file carries.
#pragma once
#include <ostream>
#include <string>

#include "platform/grid/workbook_grid.h"

namespace tw {

// Readable test messages for formats.
inline void PrintTo(const GridStyle& s, std::ostream* os) {
  *os << "{fmt \"" << s.number_format << "\", " << s.font_name << " " << s.font_size << (s.bold ? " bold" : "")
      << (s.italic ? " italic" : "") << (s.underline ? " underline" : "") << ", color " << std::hex << s.font_color
      << std::dec << ", h" << s.h_align << " v" << s.v_align << (s.word_wrap ? " wrap" : "") << " o"
      << s.orientation << ", fill " << s.fill_pattern << "/" << std::hex << s.fill_fore << "/" << s.fill_back
      << std::dec << ", borders " << s.border_left.style << s.border_right.style << s.border_top.style
      << s.border_bottom.style << ", " << (s.locked ? "locked" : "unlocked") << (s.hidden ? " hidden" : "") << "}";
}

}  // namespace tw

namespace tw::testing {

// Page and layout settings go to the current sheet and formats to the current selection, so each
// SetSheet and SetSelection must come before the calls that depend on it. Tests compare against
// exact values, formats and sizes from here; changing one means changing their expectations too.
inline void FillSampleBook(WorkbookGrid& book) {
  book.SetNumSheets(3);
  book.SetSheetName(1, "Report 16");
  book.SetSheetName(2, "Caf\xE9 Pool");  // CP1252 é
  book.SetSheetName(3, "Combined");

  // Sheet 1: a report page.
  book.SetSheet(1);
  book.SetTextRC(1, 1, "ACME WIDGETS INC.");
  book.SetSelection(1, 1, 1, 1);
  book.SetSelectionFontBold(true);
  book.SetSelectionFontSize(12);
  book.SetTextRC(2, 1, "LIFO REPORT 16");
  book.SetSelection(2, 1, 2, 1);
  book.SetSelectionFontItalic(true);
  book.SetSelectionFontName("Times New Roman");
  book.SetSelectionFontColor(0x0000C0);  // dark red
  const char* headings[] = {"PERIOD", "CURRENT YR", "INDEX", "CUM INDEX", "BASE", "LIFO"};
  for (int c = 0; c < 6; ++c) book.SetTextRC(5, c + 1, headings[c]);
  book.SetSelection(5, 1, 5, 6);
  book.AlignSelection(kHAlignCenter, true, kVAlignTop, 0);
  book.FillSelection(1, 0xC0C0C0, kColorWhite);
  book.DrawSelectionBorder(-1, -1, -1, -1, 2, -1, 0, 0, 0, 0, 0x000080);
  for (int r = 6; r <= 30; ++r) {
    // These dates are plain texts, "12/31/1996" in row 6, whereas column 6 holds real serial
    // numbers that only look like dates through their format. A reader has to keep the two apart.
    book.SetTextRC(r, 1, "12/31/" + std::to_string(1990 + r));
    book.SetNumberRC(r, 2, 1234567.891 * r);
    book.SetNumberRC(r, 3, 1.0 + r / 97.0);
    book.SetNumberRC(r, 4, -0.0125 * r);
    book.SetNumberRC(r, 5, 100.0 * r);
    book.SetNumberRC(r, 6, 45000 + r);
  }
  book.SetSelection(6, 2, 30, 2);
  book.SetNumberFormat("#,##0");
  book.AlignSelection(kHAlignRight);
  book.SetSelection(6, 3, 30, 3);
  book.SetNumberFormat("#.000000");
  book.SetSelection(6, 4, 30, 4);
  book.SetNumberFormat("0.00%");
  book.SetSelection(6, 5, 30, 5);
  book.SetNumberFormat("$#,##0.00");
  book.SetSelection(6, 6, 30, 6);
  book.SetNumberFormat("m/d/yyyy");
  book.AlignSelection(kHAlignLeft);
  // There is one width more than there are filled columns: the seventh column is empty and gets
  // hidden below, which tests a column known only by its layout.
  const Long widths[] = {1200, 2816, 1600, 2304, 5000, 3000, 300};
  for (int c = 0; c < 7; ++c) book.SetColWidth(c + 1, widths[c]);
  book.SetColHiddenAt(7, true);
  book.SetRowHiddenAt(8, true);
  // The height is in twips, 20 to a point, so the row is 20 points high.
  book.SetRowHeightAt(1, 400);
  book.SetFrozenRowCount(5);
  book.SetFrozenColCount(1);
  book.SetZoomPercent(85);
  book.SetLandscapePages(true);
  book.SetPaperSize(5);
  book.SetPageMarginLeft(0.4);
  book.SetPageMarginRight(0.25);
  book.SetPageMarginTop(0.65);
  book.SetPageMarginBottom(0.5);
  book.SetHeaderMargin(0.3);
  book.SetFooterMargin(0.2);
  book.SetPageHeaderText("&LTarnwick&CReport 16&RPage &P of &N");
  book.SetPageFooterText("&A");
  book.SetPrintRangeText("a1:f30");
  book.SetRepeatTitlesText("a5:iv5");
  // Fits the sheet to 3 pages down and 1 across.
  book.FitPrintToPages(400, true, 3, 1);
  book.AddRowPageBreak(20);

  // Sheet 2: CP1252 texts, a two-section format, row and column formats.
  book.SetSheet(2);
  // The literal is split before the 5 because a hex escape takes every hex digit that follows;
  // joined, it would read as \x805.
  book.SetTextRC(1, 1, "R\xE9sum\xE9 \x97 \x80" "5");  // "Résumé — €5"
  book.SetTextRC(2, 1, "  Total/Averages");
  book.SetNumberRC(2, 2, -98765.4321);
  book.SetSelection(2, 2, 2, 2);
  // The second section applies to negative numbers, so -98765.4321 shows as (98,765.43).
  book.SetNumberFormat("#,##0.00;(#,##0.00)");
  // A row of -1 selects the entire column. The 2.5 put into it afterwards has no format of its own
  // and shows as 2.500; the -1 columns below do the same for row 10.
  book.SetSelection(-1, 3, -1, 3);
  book.SetNumberFormat("0.000");
  book.SetNumberRC(4, 3, 2.5);
  book.SetSelection(10, -1, 10, -1);
  book.SetSelectionFontBold(true);
  book.SetTextRC(10, 1, "bold row");
  book.SetTextRC(12, 4, "=SUM(B2:B3)");
  book.SetColWidth(1, 4000);
  book.FitPrintToPages(80, false, 1, 1);
  book.SetPageFooterText("    Page &P of &N");

  // Sheet 3: a block of numbers.
  book.SetSheet(3);
  // No two cells hold the same number, so a shifted row or column can't go unnoticed: (1, 1) is
  // 1001.5 and (2, 1) is 2002.
  for (int r = 1; r <= 30; ++r)
    for (int c = 1; c <= 10; ++c) book.SetNumberRC(r, c, r * 1000.5 + c);
  book.SetSelection(1, 1, 30, 10);
  book.SetNumberFormat("#,##0.0");

  // Sheet 2 is left current, so a caller that needs another sheet has to choose it or name it in
  // the call.
  book.SetSheet(2);
}

}  // namespace tw::testing
