#include "platform/grid/workbook_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/basic/strings.h"
#include "platform/grid/heading_widths.h"

namespace tw {
namespace {

// ---- Sheets ----

TEST(GridSheets, AddRemoveNameAndCurrentSheet) {
  WorkbookGrid g;
  EXPECT_EQ(g.NumSheets(), 1);
  EXPECT_EQ(g.SheetName(1), "Sheet1");
  g.SetNumSheets(3);
  EXPECT_EQ(g.SheetName(3), "Sheet3");
  g.SetSheetName(2, "Combined");
  g.SetSheet(2);
  g.SetTextRC(1, 1, "on combined");
  g.AddSheets(1, 2);  // two new sheets in front; the current sheet stays the same sheet
  EXPECT_EQ(g.NumSheets(), 5);
  EXPECT_EQ(g.Sheet(), 4);
  EXPECT_EQ(g.SheetName(4), "Combined");
  EXPECT_EQ(g.TextRC(1, 1), "on combined");
  EXPECT_EQ(g.SheetName(1), "Sheet4");
  g.RemoveSheets(1, 3);  // removes the current sheet too: the first remaining one follows
  EXPECT_EQ(g.NumSheets(), 2);
  EXPECT_EQ(g.Sheet(), 1);
  EXPECT_EQ(g.SheetName(1), "Combined");
  g.SetNumSheets(1);
  EXPECT_EQ(g.NumSheets(), 1);
  EXPECT_THROW(g.RemoveSheets(1, 1), BasicError);  // a book keeps one sheet
  EXPECT_THROW(g.SetSheet(2), BasicError);
  EXPECT_THROW(g.SetSheetName(1, ""), BasicError);
}

TEST(GridSheets, SelectedSheetsForPrintingAndTabsMode) {
  WorkbookGrid g;
  g.SetNumSheets(4);
  EXPECT_TRUE(g.SheetIsSelected(1));
  g.SetSheetIsSelected(3, true);
  g.SetSheet(2);  // a program sheet change leaves the selected tabs alone
  EXPECT_TRUE(g.SheetIsSelected(3));
  g.UserSelectSheet(4);  // a plain click on a tab selects that tab only
  EXPECT_FALSE(g.SheetIsSelected(3));
  EXPECT_TRUE(g.SheetIsSelected(4));
  g.UserSelectSheet(2, true);
  EXPECT_TRUE(g.SheetIsSelected(2));
  EXPECT_TRUE(g.SheetIsSelected(4));
  g.SetSheetTabsMode(0);
  EXPECT_EQ(g.SheetTabsMode(), 0);
}

TEST(GridSheets, EachSheetKeepsItsOwnCellsLayoutAndSelection) {
  WorkbookGrid g;
  g.SetNumSheets(2);
  g.SetNumberRC(2, 2, 5);
  g.SetColWidth(2, 3000);
  g.SetFrozenRowCount(3);
  g.SetZoomPercent(85);
  g.SetSelection(4, 4, 6, 6);
  g.SetSheet(2);
  EXPECT_EQ(g.TextRC(2, 2), "");
  EXPECT_EQ(g.ColWidth(2), 2304);
  EXPECT_EQ(g.FrozenRowCount(), 0);
  EXPECT_EQ(g.ZoomPercent(), 100);
  EXPECT_EQ(g.Selection(), "A1");
  g.SetSheet(1);
  EXPECT_EQ(g.Selection(), "D4:F6");
  EXPECT_EQ(g.ZoomPercent(), 85);
}

// ---- Cells ----

TEST(GridCells, TextNumberAndEntryTable) {
  struct Case {
    const char* how;  // "text", "number" or "entry"
    const char* put;
    double number;
    const char* format;     // "" keeps General
    const char* shown;      // TextRC
    double reads;           // NumberRC
    const char* entry;      // EntryRC
    GridCellType type;
  } cases[] = {
      {"text", "Pool 12", 0, "", "Pool 12", 0, "Pool 12", GridCellType::kText},
      {"text", "1234.5", 0, "#,##0.00", "1234.5", 1234.5, "1234.5", GridCellType::kText},
      {"text", " -3 ", 0, "", " -3 ", -3, " -3 ", GridCellType::kText},
      {"text", "1,234,567", 0, "", "1,234,567", 1234567, "1,234,567", GridCellType::kText},
      {"text", "n/a", 0, "", "n/a", 0, "n/a", GridCellType::kText},
      {"text", "5%", 0, "", "5%", 0, "5%", GridCellType::kText},
      {"text", "12/31/2009", 0, "", "12/31/2009", 0, "12/31/2009", GridCellType::kText},
      {"number", "", 1234.5678, "#,##0.00", "1,234.57", 1234.5678, "1234.5678", GridCellType::kNumber},
      {"number", "", 0.95, "#.000000", ".950000", 0.95, "0.95", GridCellType::kNumber},
      {"number", "", 0, "#,###", "", 0, "0", GridCellType::kNumber},
      {"number", "", 1.0 / 3.0, "", "0.333333333333333", 1.0 / 3.0, "0.333333333333333", GridCellType::kNumber},
      {"entry", "1234.5", 0, "", "1234.5", 1234.5, "1234.5", GridCellType::kNumber},
      {"entry", "$1,234", 0, "", "1234", 1234, "$1,234", GridCellType::kNumber},
      {"entry", "(12)", 0, "", "-12", -12, "(12)", GridCellType::kNumber},
      {"entry", "5.123%", 0, "", "5.123%", 0.05123, "5.123%", GridCellType::kNumber},
      {"entry", "5%", 0, "#.000000", ".050000", 0.05, "5%", GridCellType::kNumber},
      {"entry", "12/31/2009", 0, "", "12/31/2009", 40178, "12/31/2009", GridCellType::kNumber},
      {"entry", "12/31/09", 0, "", "12/31/2009", 40178, "12/31/09", GridCellType::kNumber},
      {"entry", "12/2009", 0, "m/d/yyyy", "12/1/2009", 40148, "12/2009", GridCellType::kNumber},
      {"entry", "n/a", 0, "", "n/a", 0, "n/a", GridCellType::kText},
      {"entry", "1.07W", 0, "", "1.07W", 0, "1.07W", GridCellType::kText},
      {"entry", "=A1+B1", 0, "", "=A1+B1", 0, "=A1+B1", GridCellType::kText},
      {"entry", "'123", 0, "", "123", 123, "123", GridCellType::kText},
  };
  for (const auto& c : cases) {
    WorkbookGrid g;
    if (*c.format) {
      g.SetSelection(3, 2, 3, 2);
      g.SetNumberFormat(c.format);
    }
    String how = c.how;
    if (how == "text") g.SetTextRC(3, 2, c.put);
    else if (how == "number") g.SetNumberRC(3, 2, c.number);
    else g.SetEntryRC(3, 2, c.put);
    SCOPED_TRACE(String(c.how) + " " + c.put + " " + c.format);
    EXPECT_EQ(g.TextRC(3, 2), c.shown);
    EXPECT_DOUBLE_EQ(g.NumberRC(3, 2), c.reads);
    EXPECT_EQ(g.EntryRC(3, 2), c.entry);
    EXPECT_EQ(g.CellTypeRC(3, 2), c.type);
  }
}

TEST(GridCells, EmptyTextEmptiesTheCellAndKeepsItsFormat) {
  WorkbookGrid g;
  g.SetSelection(2, 2, 2, 2);
  g.SetNumberFormat("0.00");
  g.SetNumberRC(2, 2, 5);
  g.SetTextRC(2, 2, "");
  EXPECT_EQ(g.CellTypeRC(2, 2), GridCellType::kEmpty);
  EXPECT_EQ(g.LastUsedRow(), 0);
  g.SetNumberRC(2, 2, 1);
  EXPECT_EQ(g.TextRC(2, 2), "1.00");
  g.SetEntryRC(2, 2, "");
  EXPECT_EQ(g.TextRC(2, 2), "");
}

TEST(GridCells, NumberPutKeepsTheCellFormatAndSizeGrows) {
  WorkbookGrid g;
  g.SetMaxRow(10);
  g.SetMaxCol(5);
  g.SetSelection(2, 2, 2, 2);
  g.SetNumberFormat("$###,###");
  g.SetNumberRC(2, 2, 1234567);
  EXPECT_EQ(g.TextRC(2, 2), "$1,234,567");
  g.SetNumberRC(2, 2, 0);
  EXPECT_EQ(g.TextRC(2, 2), "$");
  g.SetTextRC(12, 7, "below the sheet");  // a program write widens the shown sheet
  EXPECT_EQ(g.MaxRow(), 12);
  EXPECT_EQ(g.MaxCol(), 7);
  EXPECT_EQ(g.LastUsedRow(), 12);
  EXPECT_EQ(g.LastCol(), 7);
}

TEST(GridCells, AddressesOutsideTheSheetRaiseInvalidCellReference) {
  WorkbookGrid g;
  for (auto [r, c] : std::vector<std::pair<Long, Long>>{{0, 1}, {1, 0}, {65537, 1}, {1, 257}, {-1, 1}}) {
    try {
      g.SetTextRC(r, c, "x");
      ADD_FAILURE() << r << "," << c;
    } catch (const BasicError& e) {
      EXPECT_EQ(e.Number(), kGridErrInvalidReference);
      EXPECT_STREQ(e.what(), "Invalid cell reference.");
    }
  }
  EXPECT_THROW(g.TextRC(0, 0), BasicError);
  EXPECT_THROW(g.SetNumberRC(1, 1, 1.0 / 0.0), BasicError);
  EXPECT_NO_THROW(g.SetNumberRC(65536, 256, 1));
}

TEST(GridCells, ActiveCellTextStoresTextAtTheActiveCell) {
  WorkbookGrid g;
  g.SetSelection(5, 1, 5, 1);
  g.SetActiveCellText("12/31/2009");
  EXPECT_EQ(g.CellTypeRC(5, 1), GridCellType::kText);
  EXPECT_EQ(g.ActiveCellText(), "12/31/2009");
  Long r = 0, c = 0;
  g.ReadActiveCell(r, c);
  EXPECT_EQ(r, 5);
  EXPECT_EQ(c, 1);
}

TEST(GridCells, LastUsedRowAndColIgnoreFormatsOnly) {
  WorkbookGrid g;
  g.SetSelection(-1, 9, -1, 9);
  g.SetNumberFormat("0.00");
  g.SetSelection(40, 1, 40, 3);
  g.SetSelectionFontBold(true);
  EXPECT_EQ(g.LastUsedRow(), 0);
  EXPECT_EQ(g.LastCol(), 0);
  g.SetNumberRC(7, 3, 1);
  g.SetTextRC(2, 5, "x");
  EXPECT_EQ(g.LastUsedRow(), 7);
  EXPECT_EQ(g.LastCol(), 5);
}

// ---- Selection ----

TEST(GridSelection, FormsAndTheirTexts) {
  struct Case {
    Long r1, c1, r2, c2;
    const char* text;
    Long first_row, first_col, last_row, last_col;
  } cases[] = {
      {1, 1, 1, 1, "A1", 1, 1, 1, 1},
      {5, 3, 1, 1, "A1:C5", 1, 1, 5, 3},
      {-1, 3, -1, 3, "C:C", 1, 3, 100, 3},
      {-1, 2, -1, 27, "B:AA", 1, 2, 100, 27},
      {3, -1, 3, -1, "3:3", 3, 1, 3, 20},
      {7, -1, 9, -1, "7:9", 7, 1, 9, 20},
      {2, 256, 3, 256, "IV2:IV3", 2, 256, 3, 256},
  };
  for (const auto& c : cases) {
    WorkbookGrid g;
    g.SetMaxRow(100);
    g.SetMaxCol(20);
    g.SetSelection(c.r1, c.c1, c.r2, c.c2);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(g.Selection(), c.text);
    EXPECT_EQ(g.SelectionFirstRow(), c.first_row);
    EXPECT_EQ(g.SelectionFirstCol(), c.first_col);
    EXPECT_EQ(g.SelectionLastRow(), c.last_row);
    EXPECT_EQ(g.SelectionLastCol(), c.last_col);
    // The text puts the same selection back.
    WorkbookGrid h;
    h.SetMaxRow(100);
    h.SetMaxCol(20);
    h.SetSelection(String(c.text));
    EXPECT_EQ(h.Selection(), c.text);
  }
}

TEST(GridSelection, TextParsingAcceptsAbsoluteLowerCaseAndLists) {
  WorkbookGrid g;
  g.SetSelection(String("$a$1:$p$35"));
  EXPECT_EQ(g.Selection(), "A1:P35");
  g.SetSelection(String("a8:iv6"));
  EXPECT_EQ(g.Selection(), "A6:IV8");
  g.SetSelection(String("A1,C3:D4"));
  EXPECT_EQ(g.Selection(), "A1,C3:D4");
  g.RangeCommandA(9, 9, 9, 9);
  EXPECT_EQ(g.Selection(), "A1,C3:D4,I9");
  for (const char* bad : {"", "A", "1", "1A", "A0", "IW1", "A1:", "A65537", "A1:B2,,C3", "$1A"}) {
    EXPECT_THROW(g.SetSelection(String(bad)), BasicError) << bad;
  }
  EXPECT_EQ(g.Selection(), "A1,C3:D4,I9");  // a failed put leaves the selection
}

TEST(GridSelection, FormattingRangePutsAndActiveCell) {
  WorkbookGrid g;
  g.SetSelectionFirstRow(1);
  g.SetSelectionLastRow(3);
  g.SetSelectionFirstCol(1);
  g.SetSelectionLastCol(1);
  EXPECT_EQ(g.Selection(), "A1:A3");
  g.SetSelectionFontBold(true);
  EXPECT_TRUE(g.CellStyle(3, 1).bold);
  EXPECT_FALSE(g.CellStyle(4, 1).bold);
  // Set in the order first row, last row, first column, last column from a larger block.
  g.SetSelection(10, 10, 20, 20);
  g.SetSelectionFirstRow(30);
  g.SetSelectionLastRow(31);
  g.SetSelectionFirstCol(2);
  g.SetSelectionLastCol(4);
  EXPECT_EQ(g.Selection(), "B30:D31");
  g.PlaceActiveCell(8, 2);
  EXPECT_EQ(g.Selection(), "B8");
  Long r, c;
  g.ReadActiveCell(r, c);
  EXPECT_EQ(r * 100 + c, 802);
  g.ScrollToActiveCell();
  EXPECT_TRUE(g.TakeScrollRequest());
  EXPECT_FALSE(g.TakeScrollRequest());
}

// ---- Formats on the selection ----

TEST(GridFormats, WholeColumnAndRowFormatsReachExistingAndLaterCells) {
  WorkbookGrid g;
  g.SetNumberRC(5, 3, 1234.5);
  g.SetNumberRC(5, 4, 2.5);
  g.SetSelection(-1, 3, -1, 3);
  g.SetNumberFormat("#,##0");
  EXPECT_EQ(g.TextRC(5, 3), "1,235");
  g.SetNumberRC(900, 3, 99999);
  EXPECT_EQ(g.TextRC(900, 3), "99,999");
  g.SetSelection(5, -1, 5, -1);
  g.SetNumberFormat("#.000000");
  EXPECT_EQ(g.TextRC(5, 3), "1234.500000");  // the row format applies to its column-formatted cell
  EXPECT_EQ(g.TextRC(5, 4), "2.500000");
  g.SetNumberRC(5, 200, 0.5);
  EXPECT_EQ(g.TextRC(5, 200), ".500000");
  g.SetNumberRC(6, 3, 7777);
  EXPECT_EQ(g.TextRC(6, 3), "7,777");
  g.SetSelection(-1, 3, -1, 3);
  EXPECT_EQ(g.NumberFormat(), "#,##0");
  // A column format set after a row format still shows in that row's cell of the column.
  g.SetSelection(-1, 8, -1, 8);
  g.SetSelectionFontBold(true);
  EXPECT_TRUE(g.CellStyle(5, 8).bold);
  EXPECT_EQ(g.CellStyle(5, 8).number_format, "#.000000");
}

TEST(GridFormats, FontsAlignmentFillBordersAndProtection) {
  WorkbookGrid g;
  g.SetSelection(1, 1, 2, 3);
  g.SetSelectionFontName("Courier New");
  g.SetSelectionFontSize(8.5);
  g.SetSelectionFontBold(true);
  g.SetSelectionFontItalic(true);
  g.SetSelectionFontUnderline(true);
  g.AlignSelection(kHAlignRight, false, kVAlignBottom, 0);
  g.FillSelection(2, 0xFFFFFF, 0xFFFF80);
  g.DrawSelectionBorder(1, -1, -1, -1, 2, 0, 0, 0, 0, 0, 0x0000FF);
  g.ProtectSelection(false, false);
  const GridStyle& s = g.CellStyle(2, 3);
  EXPECT_EQ(s.font_name, "Courier New");
  EXPECT_DOUBLE_EQ(s.font_size, 8.5);
  EXPECT_TRUE(s.bold && s.italic && s.underline);
  EXPECT_EQ(s.h_align, kHAlignRight);
  EXPECT_EQ(s.fill_pattern, 2);
  EXPECT_EQ(s.fill_back, 0xFFFF80u);
  EXPECT_EQ(g.CellStyle(1, 3).border_bottom.style, 2);  // every cell's bottom edge
  EXPECT_EQ(g.CellStyle(1, 3).border_bottom.color, 0x0000FFu);
  EXPECT_EQ(s.border_bottom.style, 1);  // the outline wins on the block's edge
  EXPECT_EQ(s.border_right.style, 1);   // the outline's right side
  EXPECT_EQ(g.CellStyle(1, 2).border_right.style, 0);  // inner cell: no outline
  EXPECT_EQ(g.CellStyle(1, 2).border_top.style, 1);
  EXPECT_FALSE(s.locked);
  EXPECT_TRUE(g.CellStyle(3, 3).locked);
  EXPECT_EQ(g.SelectionFontName(), "Courier New");
  EXPECT_TRUE(g.SelectionFontBold());
  EXPECT_THROW(g.SetSelectionFontSize(0), BasicError);
}

TEST(GridFormats, StylesAreSharedNotCopiedPerCell) {
  WorkbookGrid g;
  g.SetSelection(1, 1, 100, 20);
  g.SetNumberFormat("#,##0");
  g.SetSelectionFontBold(true);
  EXPECT_LE(g.StyleCount(), 4u);
}

// ---- Layout ----

TEST(GridLayout, WidthsHeightsHiddenFrozenHeadingsAndZoom) {
  WorkbookGrid g;
  g.SetColWidth(2, 1200);
  EXPECT_EQ(g.ColWidth(2), 1200);
  EXPECT_EQ(g.ColWidthTwips(2), 492);  // 1200/256 characters of 105 twips
  g.SetColWidthTwips(3, 1050);
  EXPECT_EQ(g.ColWidth(3), 2560);
  g.SizeColumns(5, 7, 2600);
  EXPECT_EQ(g.ColWidth(6), 2600);
  g.RangeCommandF(8, 8, 210);
  EXPECT_EQ(g.ColWidth(8), 512);
  g.SetRowHeightAt(4, 400);
  EXPECT_EQ(g.RowHeightAt(4), 400);
  g.SizeRows(5, 6, 300);
  EXPECT_EQ(g.RowHeightAt(6), 300);
  g.SetColHiddenAt(3, true);
  g.SetRowHiddenAt(8, true);
  EXPECT_TRUE(g.ColHiddenAt(3));
  EXPECT_TRUE(g.RowHiddenAt(8));
  g.SetRowHiddenAt(8, false);
  EXPECT_FALSE(g.RowHiddenAt(8));
  g.SetFrozenRowCount(7);
  g.SetFrozenColCount(2);
  EXPECT_EQ(g.FrozenRowCount(), 7);
  EXPECT_EQ(g.FrozenColCount(), 2);
  g.SetColHeadingText(2, "POOL NO.");
  EXPECT_EQ(g.ColHeadingText(2), "POOL NO.");
  g.SetRowHeadingText(9, "9 *");
  EXPECT_EQ(g.RowHeadingText(9), "9 *");
  g.SetShowColHeading(false);
  g.SetRowHeadingWidth(300);
  EXPECT_FALSE(g.ShowColHeading());
  EXPECT_EQ(g.RowHeadingWidth(), 300);
  g.SetZoomPercent(120);
  EXPECT_EQ(g.ZoomPercent(), 120);
  g.SetZoomPercent(2);
  EXPECT_EQ(g.ZoomPercent(), 10);  // a get after a put gives the zoom in force
  g.SetGridOptionI(true);
  EXPECT_TRUE(g.GridOptionI());
  g.SetSheetLocked(true);
  EXPECT_TRUE(g.SheetLocked());
  EXPECT_THROW(g.SetColWidth(2, -1), BasicError);
}

TEST(GridLayout, AutoFitWidensNeverNarrows) {
  WorkbookGrid g;
  g.SetColWidth(1, 5000);
  g.SetTextRC(2, 1, "ab");
  g.SetTextRC(2, 2, "a much longer heading text");
  g.RangeCommandC(1, 1, 5, 2, true);
  EXPECT_EQ(g.ColWidth(1), 5000);
  EXPECT_GT(g.ColWidth(2), 26 * 256);
}

// ---- Insert, remove, shift, clear, sort ----

// Writes "r,c" texts into rows 1..4, columns 1..4.
void FillLabels(WorkbookGrid& g) {
  for (Long r = 1; r <= 4; ++r)
    for (Long c = 1; c <= 4; ++c) g.SetTextRC(r, c, std::to_string(r) + "," + std::to_string(c));
}

String RowText(const WorkbookGrid& g, Long r, Long last_col = 5) {
  String out;
  for (Long c = 1; c <= last_col; ++c) out += (c > 1 ? "|" : "") + g.TextRC(r, c);
  return out;
}

TEST(GridStructure, InsertAndRemoveTable) {
  struct Case {
    const char* what;
    bool insert;
    Long r1, c1, r2, c2;
    int shift;
    const char* row1;
    const char* row2;
    const char* row3;
  } cases[] = {
      {"whole column 2", true, -1, 2, -1, 2, 20, "1,1||1,2|1,3|1,4", "2,1||2,2|2,3|2,4", "3,1||3,2|3,3|3,4"},
      {"column 2 in rows 2-3", true, 2, 2, 3, 2, 20, "1,1|1,2|1,3|1,4|", "2,1||2,2|2,3|2,4", "3,1||3,2|3,3|3,4"},
      {"whole rows 2-3", true, 2, -1, 3, -1, 3, "1,1|1,2|1,3|1,4|", "||||", "||||"},
      {"cells down in column 1", true, 1, 1, 1, 1, 2, "|1,2|1,3|1,4|", "1,1|2,2|2,3|2,4|", "2,1|3,2|3,3|3,4|"},
      {"remove whole column 2", false, -1, 2, -1, 2, 4, "1,1|1,3|1,4||", "2,1|2,3|2,4||", "3,1|3,3|3,4||"},
      {"remove column 2 in row 1", false, 1, 2, 1, 2, 4, "1,1|1,3|1,4||", "2,1|2,2|2,3|2,4|", "3,1|3,2|3,3|3,4|"},
      {"remove whole row 2", false, 2, -1, 2, -1, 3, "1,1|1,2|1,3|1,4|", "3,1|3,2|3,3|3,4|", "4,1|4,2|4,3|4,4|"},
      {"remove cells up in column 3", false, 1, 3, 2, 3, 2, "1,1|1,2|3,3|1,4|", "2,1|2,2|4,3|2,4|", "3,1|3,2||3,4|"},
  };
  for (const auto& c : cases) {
    WorkbookGrid g;
    FillLabels(g);
    if (c.insert) g.InsertCells(c.r1, c.c1, c.r2, c.c2, c.shift);
    else g.RemoveCells(c.r1, c.c1, c.r2, c.c2, c.shift);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RowText(g, 1), c.row1);
    EXPECT_EQ(RowText(g, 2), c.row2);
    EXPECT_EQ(RowText(g, 3), c.row3);
  }
}

TEST(GridStructure, WholeColumnsCarryWidthsFormatsAndHidden) {
  WorkbookGrid g;
  g.SetColWidth(3, 3000);
  g.SetColHiddenAt(4, true);
  g.SetSelection(-1, 3, -1, 3);
  g.SetNumberFormat("0.00");
  g.SetNumberRC(2, 3, 1);
  g.InsertCells(-1, 2, -1, 3, 20);
  EXPECT_EQ(g.ColWidth(5), 3000);
  EXPECT_TRUE(g.ColHiddenAt(6));
  EXPECT_EQ(g.TextRC(2, 5), "1.00");
  g.SetNumberRC(9, 5, 2);
  EXPECT_EQ(g.TextRC(9, 5), "2.00");
  g.RemoveCells(-1, 5, -1, 5, 4);
  EXPECT_EQ(g.ColWidth(5), 2304);
  EXPECT_TRUE(g.ColHiddenAt(5));
  g.SetRowHeightAt(4, 500);
  g.SetRowHiddenAt(6, true);
  g.InsertCells(3, -1, 3, -1, 3);
  EXPECT_EQ(g.RowHeightAt(5), 500);
  EXPECT_TRUE(g.RowHiddenAt(7));
}

TEST(GridStructure, WholeRowsMoveTheSettingsBelowThemOnly) {
  WorkbookGrid g;
  for (Long r : {2, 5, 6, 9}) g.SetRowHiddenAt(r, true);
  g.SetRowHeightAt(9, 700);
  g.AddRowPageBreak(9);
  g.AddRowPageBreak(3);
  auto hidden = [&] { return std::vector<Long>(g.SheetData(1).HiddenRows().begin(), g.SheetData(1).HiddenRows().end()); };
  g.RemoveCells(5, -1, 6, -1, kShiftRows);  // the hidden rows 5 and 6 go with their rows
  EXPECT_EQ(hidden(), (std::vector<Long>{2, 7}));
  EXPECT_EQ(g.RowHeightAt(7), 700);
  EXPECT_EQ(g.PrintSettings(1).row_page_breaks, (std::set<Long>{3, 7}));
  g.InsertCells(3, -1, 4, -1, kShiftRows);  // rows from 3 on move down by two
  EXPECT_EQ(hidden(), (std::vector<Long>{2, 9}));
  EXPECT_EQ(g.RowHeightAt(9), 700);
  EXPECT_EQ(g.PrintSettings(1).row_page_breaks, (std::set<Long>{5, 9}));
  g.InsertCells(kMaxGridRows - 1, -1, kMaxGridRows, -1, kShiftRows);  // nothing below: nothing moves
  EXPECT_EQ(hidden(), (std::vector<Long>{2, 9}));
  g.SetRowHiddenAt(kMaxGridRows, true);
  g.InsertCells(kMaxGridRows, -1, kMaxGridRows, -1, kShiftRows);  // pushed off the sheet
  EXPECT_EQ(hidden(), (std::vector<Long>{2, 9}));
}

TEST(GridStructure, InsertThenShiftMovesAColumnIntoTheOpening) {
  // Open a column at 3 below the header row, then bring column 5's cells (now 6) into it.
  WorkbookGrid g;
  FillLabels(g);
  g.SetTextRC(1, 5, "head");
  g.SetTextRC(2, 5, "x2");
  g.SetTextRC(3, 5, "x3");
  g.InsertCells(2, 3, 4, 3, 20);
  g.ShiftCells(2, 6, 4, 6, 0, -3);
  EXPECT_EQ(RowText(g, 1, 6), "1,1|1,2|1,3|1,4|head|");
  EXPECT_EQ(RowText(g, 2, 6), "2,1|2,2|x2|2,3|2,4|");
  EXPECT_EQ(RowText(g, 3, 6), "3,1|3,2|x3|3,3|3,4|");
}

TEST(GridStructure, ShiftCellsMovesValuesAndFormats) {
  WorkbookGrid g;
  g.SetSelection(1, 1, 1, 1);
  g.SetNumberFormat("0.0");
  g.SetNumberRC(1, 1, 2);
  g.SetNumberRC(2, 1, 3);
  g.SetTextRC(5, 5, "overwritten");
  g.ShiftCells(1, 1, 2, 1, 4, 4);
  EXPECT_EQ(g.TextRC(5, 5), "2.0");
  EXPECT_EQ(g.TextRC(6, 5), "3");
  EXPECT_EQ(g.TextRC(1, 1), "");
  EXPECT_EQ(g.CellStyle(1, 1).number_format, "General");
  EXPECT_THROW(g.ShiftCells(1, 1, 1, 1, -1, 0), BasicError);
}

TEST(GridStructure, ClearCellsModes) {
  for (int what : {kClearAll, kClearFormats, kClearValues}) {
    WorkbookGrid g;
    g.SetSelection(1, 1, 3, 3);
    g.SetNumberFormat("0.00");
    for (Long r = 1; r <= 3; ++r) g.SetNumberRC(r, 2, r);
    g.ClearCells(2, 1, 3, 3, what);
    SCOPED_TRACE(what);
    EXPECT_EQ(g.TextRC(1, 2), "1.00");
    EXPECT_EQ(g.TextRC(2, 2), what == kClearFormats ? "2" : "");
    EXPECT_EQ(g.CellStyle(3, 2).number_format, what == kClearValues ? "0.00" : "General");
  }
  WorkbookGrid g;
  FillLabels(g);
  g.ClearCells(-1, -1, -1, -1, kClearValues);
  EXPECT_EQ(g.LastUsedRow(), 0);
}

TEST(GridStructure, SortRowsByKeyColumns) {
  WorkbookGrid g;
  const char* names[] = {"b", "a", "c", "a"};
  double keys[] = {2, 3, 1, 1};
  for (Long r = 0; r < 4; ++r) {
    g.SetNumberRC(r + 1, 1, keys[r]);
    g.SetTextRC(r + 1, 2, names[r]);
  }
  g.RangeCommandD(1, 1, 4, 2, true, 1, 2);
  EXPECT_EQ(RowText(g, 1, 2), "1|a");
  EXPECT_EQ(RowText(g, 2, 2), "1|c");
  EXPECT_EQ(RowText(g, 3, 2), "2|b");
  EXPECT_EQ(RowText(g, 4, 2), "3|a");
}

// ---- Copy between books ----

TEST(GridCopy, CopyCellsFromAnotherBookAndTheSameBook) {
  WorkbookGrid src;
  src.SetSelection(1, 1, 1, 2);
  src.SetNumberFormat("#,##0.00");
  src.SetSelectionFontBold(true);
  src.SetNumberRC(1, 1, 1234.5);
  src.SetTextRC(1, 2, "Totals");
  WorkbookGrid dst;
  dst.SetNumSheets(2);
  dst.CopyCellsFrom(2, 3, 1, 3, 2, src.BookHandle(), 1, 1, 1, 1, 2);
  dst.SetSheet(2);
  EXPECT_EQ(dst.TextRC(3, 1), "1,234.50");
  EXPECT_EQ(dst.TextRC(3, 2), "Totals");
  EXPECT_TRUE(dst.CellStyle(3, 2).bold);
  EXPECT_EQ(dst.Sheet(), 2);
  // Within one book, from sheet 2 to sheet 1, overlapping nothing.
  dst.CopyCellsFrom(1, 1, 1, 1, 2, dst.BookHandle(), 2, 3, 1, 3, 2);
  dst.SetSheet(1);
  EXPECT_EQ(dst.TextRC(1, 1), "1,234.50");
  // Overlapping blocks of one sheet copy from the values before the copy.
  dst.CopyCellsFrom(1, 1, 2, 1, 3, dst.BookHandle(), 1, 1, 1, 1, 2);
  EXPECT_EQ(RowText(dst, 1, 3), "1,234.50|1,234.50|Totals");
  EXPECT_THROW(dst.CopyCellsFrom(1, 1, 1, 1, 1, 12345, 1, 1, 1, 1, 1), BasicError);
}

TEST(GridCopy, DeadBookHandleIsRefused) {
  GridBookHandle h;
  {
    WorkbookGrid temp;
    h = temp.BookHandle();
    EXPECT_EQ(WorkbookGrid::FromHandle(h), &temp);
  }
  EXPECT_EQ(WorkbookGrid::FromHandle(h), nullptr);
}

// ---- Clipboard ----

class GridClipboardTest : public ::testing::Test {
 protected:
  void TearDown() override { SetGridClipboard(nullptr); }
};

TEST_F(GridClipboardTest, CopyPutsTabSeparatedDisplayedText) {
  WorkbookGrid g;
  g.SetSelection(1, 2, 1, 2);
  g.SetNumberFormat("#,##0");
  g.SetNumberRC(1, 2, 1234);
  g.SetTextRC(1, 1, "Pool");
  g.SetTextRC(2, 1, "x");
  g.SetSelection(1, 1, 2, 2);
  g.CopyToClipboard();
  EXPECT_EQ(CurrentGridClipboard().Text(), "Pool\t1,234\r\nx\t\r\n");
}

TEST_F(GridClipboardTest, PasteOfOutsideTextIsTypedAndClipped) {
  WorkbookGrid g;
  g.SetMaxRow(3);
  g.SetMaxCol(3);
  CurrentGridClipboard().SetText("1.5\tabc\t9\t9\r\n5%\t$1,200\r\n7\r\n8\r\n");
  g.SetSelection(2, 2, 2, 2);
  g.PasteFromClipboard();
  EXPECT_EQ(g.CellTypeRC(2, 2), GridCellType::kNumber);
  EXPECT_EQ(g.TextRC(2, 3), "abc");
  EXPECT_EQ(g.TextRC(3, 2), "5%");  // program paste: a percentage becomes a number
  EXPECT_DOUBLE_EQ(g.NumberRC(3, 2), 0.05);
  EXPECT_DOUBLE_EQ(g.NumberRC(3, 3), 1200);
  EXPECT_EQ(g.LastUsedRow(), 3);  // rows and columns past the sheet are dropped
  EXPECT_EQ(g.LastCol(), 3);
}

// What a paste would write, cell by cell, is what PasteFromClipboard then stores: outside
// text as typed and clipped to the sheet, a copy of this process as each cell's entry.
TEST_F(GridClipboardTest, PasteEntriesAreWhatThePasteWrites) {
  WorkbookGrid g;
  g.SetMaxRow(3);
  g.SetMaxCol(3);
  CurrentGridClipboard().SetText("1.5\tabc\t9\r\n5%\r\n7\r\n");
  g.SetSelection(2, 2, 2, 2);
  const std::vector<GridEntry> outside = g.PasteEntries();
  ASSERT_EQ(outside.size(), 4u);  // two rows of two columns: the rest lies past the sheet
  const GridEntry expected[] = {{2, 2, "1.5"}, {2, 3, "abc"}, {3, 2, "5%"}, {3, 3, ""}};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(outside[k].row, expected[k].row) << k;
    EXPECT_EQ(outside[k].col, expected[k].col) << k;
    EXPECT_EQ(outside[k].entry, expected[k].entry) << k;
  }

  WorkbookGrid a;
  a.SetSelection(1, 1, 1, 1);
  a.SetNumberFormat("0.0%");
  a.SetNumberRC(1, 1, 0.125);
  a.SetNumberRC(1, 2, 1234.5678);
  a.SetTextRC(1, 3, "N/A");
  a.SetSelection(1, 1, 1, 3);
  a.CopyToClipboard();
  WorkbookGrid b;
  b.SetSelection(5, 1, 5, 1);
  const std::vector<GridEntry> copied = b.PasteEntries();
  ASSERT_EQ(copied.size(), 3u);
  EXPECT_EQ(copied[0].entry, "12.5%");
  EXPECT_EQ(copied[1].entry, "1234.5678");
  EXPECT_EQ(copied[2].entry, "N/A");
  EXPECT_EQ(copied[2].row, 5);
  EXPECT_EQ(copied[2].col, 3);
}

// One message names every refused cell (the first ten, then how many more); a paste whose
// every cell is taken has none.
TEST(PasteRefusal, NamesEveryRefusedCellInOneMessage) {
  auto problem = [](Long row, Long col, const String& entry) {
    return entry == "bad" ? "R" + std::to_string(row) + "C" + std::to_string(col) + " refused" : String();
  };
  EXPECT_EQ(PasteRefusal({{1, 1, "1"}, {2, 1, ""}}, problem), "");
  EXPECT_EQ(PasteRefusal({{1, 1, "1"}, {2, 1, "bad"}}, problem),
            "Nothing was pasted: one cell cannot take what was pasted.\n\nR2C1 refused");
  EXPECT_EQ(PasteRefusal({{1, 1, "bad"}, {2, 1, "bad"}}, problem),
            "Nothing was pasted: 2 cells cannot take what was pasted.\n\nR1C1 refused\n\nR2C1 refused");
  std::vector<GridEntry> many;
  for (Long r = 1; r <= 12; ++r) many.push_back({r, 2, "bad"});
  const String message = PasteRefusal(many, problem);
  EXPECT_NE(message.find("12 cells"), String::npos);
  EXPECT_NE(message.find("R10C2 refused"), String::npos);
  EXPECT_EQ(message.find("R11C2"), String::npos);
  EXPECT_NE(message.find("... and 2 more."), String::npos);
}

TEST_F(GridClipboardTest, CopyAndPasteBetweenGridsBringsFormats) {
  WorkbookGrid a, b;
  a.SetSelection(1, 1, 1, 1);
  a.SetNumberFormat("#.000000");
  a.SetNumberRC(1, 1, 0.95);
  a.CopyToClipboard();
  b.SetSelection(4, 4, 4, 4);
  b.PasteFromClipboard();
  EXPECT_EQ(b.TextRC(4, 4), ".950000");
  EXPECT_DOUBLE_EQ(b.NumberRC(4, 4), 0.95);
}

TEST_F(GridClipboardTest, CutEmptiesValuesAndPluggedClipboardIsUsed) {
  struct Recording : GridClipboard {
    String text;
    int sets = 0;
    void SetText(const String& t) override { text = t; ++sets; }
    String Text() const override { return text; }
  };
  auto rec = std::make_shared<Recording>();
  SetGridClipboard(rec);
  WorkbookGrid g;
  g.SetTextRC(1, 1, "move me");
  g.SetSelection(1, 1, 1, 1);
  g.CutToClipboard();
  EXPECT_EQ(rec->sets, 1);
  EXPECT_EQ(rec->text, "move me\r\n");
  EXPECT_EQ(g.TextRC(1, 1), "");
  g.SetSelection(3, 3, 3, 3);
  g.PasteFromClipboard();
  EXPECT_EQ(g.TextRC(3, 3), "move me");
}

TEST_F(GridClipboardTest, LockedCellsRefuseCutAndPaste) {
  WorkbookGrid g;
  g.SetTextRC(1, 1, "keep");
  g.SetSheetLocked(true);
  g.SetSelection(1, 1, 1, 1);
  EXPECT_THROW(g.CutToClipboard(), BasicError);
  EXPECT_EQ(g.TextRC(1, 1), "keep");
  CurrentGridClipboard().SetText("new\r\n");
  EXPECT_THROW(g.PasteFromClipboard(), BasicError);
  EXPECT_FALSE(g.UserPaste());
  EXPECT_EQ(g.TextRC(1, 1), "keep");
  g.ProtectSelection(false, false);  // an unlocked input cell takes the paste
  EXPECT_TRUE(g.UserPaste());
  EXPECT_EQ(g.TextRC(1, 1), "new");
}

// ---- Events ----

struct EventLog {
  std::vector<String> seen;
  void Attach(WorkbookGrid& g) {
    g.Events().click = [this](Long r, Long c) { seen.push_back("click " + std::to_string(r) + "," + std::to_string(c)); };
    g.Events().double_click = [this](Long r, Long c) { seen.push_back("dbl " + std::to_string(r) + "," + std::to_string(c)); };
    g.Events().sheet_changed = [this] { seen.push_back("sheet"); };
    g.Events().edited = [this] { seen.push_back("edited"); };
    g.Events().end_recalc = [this] { seen.push_back("recalc"); };
  }
};

TEST(GridEvents, OncePerUserActionAndNoneForProgramWrites) {
  struct Case {
    const char* action;
    std::vector<String> expected;
  } cases[] = {
      {"edit", {"edited", "recalc"}},
      {"click", {"click 2,3"}},
      {"double", {"dbl 2,3"}},
      {"sheet", {"sheet"}},
      {"same sheet", {}},
      {"paste", {"edited", "recalc"}},
      {"clear", {"edited", "recalc"}},
      {"program", {}},
  };
  for (const auto& c : cases) {
    WorkbookGrid g;
    g.SetNumSheets(2);
    EventLog log;
    log.Attach(g);
    String a = c.action;
    CurrentGridClipboard().SetText("1\r\n");
    if (a == "edit") EXPECT_TRUE(g.UserEdit(2, 3, "42"));
    else if (a == "click") g.UserClick(2, 3);
    else if (a == "double") g.UserDoubleClick(2, 3);
    else if (a == "sheet") g.UserSelectSheet(2);
    else if (a == "same sheet") g.UserSelectSheet(1);
    else if (a == "paste") EXPECT_TRUE(g.UserPaste());
    else if (a == "clear") EXPECT_TRUE(g.UserClear());
    else {
      g.SetNumberRC(1, 1, 5);
      g.SetSheet(2);
      g.SetTextRC(1, 1, "x");
      g.PasteFromClipboard();
    }
    EXPECT_EQ(log.seen, c.expected) << a;
    EXPECT_EQ(g.Modified(), a == "edit" || a == "paste" || a == "clear") << a;
  }
  SetGridClipboard(nullptr);
}

TEST(GridEvents, HandlerWritesDoNotReenter) {
  WorkbookGrid g;
  int recalcs = 0, edits = 0;
  g.Events().edited = [&] {
    ++edits;
    g.SetNumberRC(10, 1, 1);            // program write inside a handler
    g.UserEdit(11, 1, "nested");         // even a nested user entry raises nothing
  };
  g.Events().end_recalc = [&] {
    ++recalcs;
    g.SetNumberRC(12, 1, g.NumberRC(2, 2) * 2);
    g.ProcessPendingRecalc();
  };
  g.UserEdit(2, 2, "21");
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(recalcs, 1);
  EXPECT_EQ(g.NumberRC(12, 1), 42);
  EXPECT_FALSE(g.ProcessPendingRecalc());  // the handlers' own writes left nothing pending
  EXPECT_EQ(recalcs, 1);
}

TEST(GridEvents, ProgramChangesRecalculateOnceWhenIdle) {
  WorkbookGrid g;
  int recalcs = 0;
  g.Events().end_recalc = [&] { ++recalcs; };
  g.SetTextRC(4, 1, "");  // a menu command writes into the sheet so that a recalculation follows
  g.SetNumberRC(4, 2, 1);
  EXPECT_EQ(recalcs, 0);
  EXPECT_TRUE(g.ProcessPendingRecalc());
  EXPECT_FALSE(g.ProcessPendingRecalc());
  EXPECT_EQ(recalcs, 1);
  g.SetNumberRC(4, 2, 2);
  g.ClearPendingRecalc();  // a load that ran its calculation itself
  EXPECT_FALSE(g.ProcessPendingRecalc());
  g.SetColWidth(1, 3000);  // layout is no content change
  EXPECT_FALSE(g.RecalcPending());
}

TEST(GridEvents, EditOnLockedCellIsRefusedAndEnterMovesDown) {
  WorkbookGrid g;
  EventLog log;
  log.Attach(g);
  g.SetSheetLocked(true);
  EXPECT_FALSE(g.UserEdit(1, 1, "x"));
  EXPECT_TRUE(log.seen.empty());
  EXPECT_FALSE(g.Modified());
  g.SetSelection(7, 4, 7, 4);
  g.ProtectSelection(false, false);
  EXPECT_TRUE(g.UserEdit(7, 4, "5%", true));
  EXPECT_EQ(g.TextRC(7, 4), "5%");  // a typed percentage stays text
  EXPECT_DOUBLE_EQ(g.NumberRC(7, 4), 0);
  Long r, c;
  g.ReadActiveCell(r, c);
  EXPECT_EQ(r, 8);  // Enter moved down after the events
  // A handler that places the cursor itself keeps its place.
  g.Events().end_recalc = [&] { g.PlaceActiveCell(9, 4); };
  g.SetSheetLocked(false);
  g.UserEdit(7, 4, "1.05", true);
  g.ReadActiveCell(r, c);
  EXPECT_EQ(r, 9);
  EXPECT_TRUE(g.Modified());
  g.SetModified(false);
  EXPECT_FALSE(g.Modified());
}

TEST(GridEvents, EditedHandlerSeesTheEditedCellAsActive) {
  WorkbookGrid g;
  Long seen_row = 0, seen_col = 0;
  g.Events().edited = [&] { g.ReadActiveCell(seen_row, seen_col); };
  g.UserEdit(9, 6, "1.5", true);
  EXPECT_EQ(seen_row, 9);
  EXPECT_EQ(seen_col, 6);
}

// ---- Print settings ----

TEST(GridPrint, SettingsAreKeptPerSheet) {
  WorkbookGrid g;
  g.SetNumSheets(2);
  g.SetPrintJobName("ABC Report 16");
  g.SetPageHeaderText("&A");
  g.SetPageFooterText("    Page &P of &N");
  g.SetPageMarginLeft(0.5);
  g.SetPageMarginTop(1);
  g.SetFooterMargin(0.3);
  g.SetRepeatTitlesText("a5:iv7");
  g.SetSelection(1, 1, 25, 8);
  g.UseSelectionAsPrintRange();
  g.FitPrintToPages(400, true, 2, 1);
  g.SetLandscapePages(true);
  g.SetPageOptionA(true);
  GridPageSetup ps = g.PageSetupObject();
  ps.PaperSizeCode = 5;
  g.ApplyPageSetup(ps);
  g.AddRowPageBreak(40);
  const GridPrintSettings& p = g.PrintSettings(1);
  EXPECT_EQ(p.print_range, "A1:H25");
  EXPECT_EQ(p.repeat_titles, "a5:iv7");
  EXPECT_EQ(p.header_text, "&A");
  EXPECT_DOUBLE_EQ(p.margin_left, 0.5);
  EXPECT_TRUE(p.fit_to_pages);
  EXPECT_EQ(p.fit_pages_tall, 2);
  EXPECT_TRUE(p.landscape);
  EXPECT_EQ(p.paper_size, 5);
  EXPECT_TRUE(g.PageOption('A'));
  EXPECT_EQ(p.row_page_breaks.count(40), 1u);
  EXPECT_EQ(g.PrintSettings(2).print_range, "");
  EXPECT_EQ(g.PrintJobName(), "ABC Report 16");
  g.SetSelection(5, 2, 7, 3);
  g.UseSelectionAsRepeatTitles();
  EXPECT_EQ(g.RepeatTitlesText(), "5:7");
  EXPECT_THROW(g.SetPrintRangeText("A1:"), BasicError);
  g.SetPrintRangeText("$A$1:$G$30");
  EXPECT_EQ(g.PrintRangeText(), "$A$1:$G$30");
}

// ---- Walking the whole book (for workbook writers) ----

TEST(GridWalk, EveryStoredCellWithItsEffectiveFormat) {
  WorkbookGrid g;
  g.SetSelection(-1, 2, -1, 2);
  g.SetNumberFormat("0.0");
  g.SetNumberRC(3, 2, 1.25);
  g.SetTextRC(1, 1, "title");
  g.SetSelection(5, 5, 5, 5);
  g.SetSelectionFontBold(true);  // a formatted empty cell
  std::vector<String> seen;
  const GridSheet& s = g.SheetData(1);
  s.ForEachCell([&](Long r, Long c, const GridCell& cell) {
    seen.push_back(std::to_string(r) + "," + std::to_string(c) + ":" + g.DisplayText(1, r, c) + ":" +
                   g.StyleById(s.EffectiveStyleId(r, c)).number_format);
    (void)cell;
  });
  EXPECT_EQ(seen, (std::vector<String>{"1,1:title:General", "3,2:1.3:0.0", "5,5::General"}));
  EXPECT_EQ(s.ColStyles().size(), 1u);
  EXPECT_EQ(s.LastFormattedRow(), 5);
}

TEST(GridWalk, ReaderLoadsCellsAndStyles) {
  WorkbookGrid g;
  GridStyle st;
  st.number_format = "#,##0";
  st.bold = true;
  std::uint32_t id = g.InternStyle(st);
  GridCell cell;
  cell.type = GridCellType::kNumber;
  cell.number = 1234;
  cell.style = id;
  g.SetNumSheets(2);
  g.LoadCell(2, 4, 4, cell);
  g.SetColStyleId(2, 6, id);
  EXPECT_EQ(g.DisplayText(2, 4, 4), "1,234");
  g.SetSheet(2);
  g.SetNumberRC(8, 6, 5000);
  EXPECT_EQ(g.TextRC(8, 6), "5,000");
  g.Reset();
  EXPECT_EQ(g.NumSheets(), 1);
  EXPECT_EQ(g.TextRC(4, 4), "");
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(GridCells, NumberPutForgetsTheTypedEntry) {
  WorkbookGrid g;
  g.SetEntryRC(1, 1, "$1,234");
  g.SetNumberRC(1, 1, 1234);
  EXPECT_EQ(g.EntryRC(1, 1), "1234");
  g.SetSelection(2, 1, 2, 1);
  g.SetNumberFormat("0.0%");
  g.SetNumberRC(2, 1, 0.05123);
  EXPECT_EQ(g.EntryRC(2, 1), "5.123%");
  g.SetSelection(3, 1, 3, 1);
  g.SetNumberFormat("m/d/yyyy");
  g.SetNumberRC(3, 1, 40178);
  EXPECT_EQ(g.EntryRC(3, 1), "12/31/2009");
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The columns that hold their headings whole: a centred or right-aligned heading, or a left
// one with a value beside it, widens its column; a left heading with an empty cell to its
// right runs on, a rule of dashes and a number widen nothing, and no column gets narrower.
TEST(HeadingWidths, ColumnsWidenToTheHeadingsThatCannotRunOn) {
  struct Case {
    const char* name;
    const char* text;
    int align;
    bool valueToTheRight;
    Long width;  // before
    bool widened;
  };
  const Case cases[] = {
      {"centred", "INVENTORY", kHAlignCenter, false, 2800, true},
      {"right", "INVENTORY", kHAlignRight, false, 2800, true},
      {"left, value to the right", "NO.", kHAlignLeft, true, 850, true},
      {"left, room to the right", "CATEGORY NUMBER", kHAlignLeft, false, 850, false},
      {"rule", "--------------------", kHAlignCenter, true, 850, false},
      {"wide enough already", "NO.", kHAlignCenter, true, 4000, false},
  };
  for (const Case& c : cases) {
    WorkbookGrid g;
    g.SetColWidth(1, c.width);
    g.SetTextRC(5, 1, c.text);
    g.SetSelection(5, 1, 5, 1);
    g.AlignSelection(c.align);
    if (c.valueToTheRight) g.SetTextRC(5, 2, "NAME");
    g.SetNumberRC(6, 1, 123456789);
    WidenColumnsToTheirHeadings(g, 4, 7, 2);
    if (c.widened) {
      EXPECT_GT(g.ColWidth(1), c.width) << c.name;
      EXPECT_GE(g.ColWidth(1), GenerousTextWidth(c.text, 10, false)) << c.name;
    } else {
      EXPECT_EQ(g.ColWidth(1), c.width) << c.name;
    }
  }
  // A title running on to the last printed column widens that column by what it lacks; one
  // that fits over the empty cells, or stops at a value, widens nothing.
  struct RunOn {
    const char* name;
    const char* title;
    bool valueInColumn2;
    bool widened;
  };
  const RunOn runOns[] = {
      {"long title", "PRO FORMA POOLS THAT WOULD RESULT FROM USING THE IPIC POOLING METHOD", false, true},
      {"short title", "POOLS", false, false},
      {"stopped by a value", "PRO FORMA POOLS THAT WOULD RESULT FROM USING THE IPIC POOLING METHOD", true, false},
  };
  for (const RunOn& c : runOns) {
    WorkbookGrid g;
    for (Long col = 1; col <= 3; ++col) g.SetColWidth(col, 8 * 256);
    g.SetTextRC(2, 1, c.title);
    if (c.valueInColumn2) g.SetTextRC(2, 2, "x");
    g.SetTextRC(3, 3, "last");
    WidenLastColumnForRunOnTexts(g, 1, 3, 3);
    EXPECT_EQ(g.ColWidth(3) > 8 * 256, c.widened) << c.name;
    if (c.widened) {
      EXPECT_GE(g.ColWidth(1) + g.ColWidth(2) + g.ColWidth(3), GenerousTextWidth(c.title, 10, false)) << c.name;
    }
    EXPECT_EQ(g.ColWidth(1), 8 * 256) << c.name;
  }

  // Capitals count wider than digits; bold and a larger font need more room.
  EXPECT_GT(GenerousTextWidth("MMMM", 10, false), GenerousTextWidth("0000", 10, false));
  EXPECT_GT(GenerousTextWidth("NO.", 10, true), GenerousTextWidth("NO.", 10, false));
  EXPECT_GT(GenerousTextWidth("NO.", 12, false), GenerousTextWidth("NO.", 10, false));
}

// A note in rows of column 1: broken at blanks to the columns' width and at its own line
// breaks, whatever their kind, a blank line adding no row; no row holds a line break.
TEST(HeadingWidths, ANoteIsWrittenInRowsBrokenAtItsWidthAndItsLineBreaks) {
  struct Case {
    const char* name;
    const char* note;
    std::vector<String> rows;
  };
  const Case cases[] = {
      {"one short line", "Not included in totals", {"Not included in totals"}},
      {"CR LF, a blank line between", "the pool it names:\r\n\r\nPool 2 - PLUMBING: 12/31/2016\r\nThe close",
       {"the pool it names:", "Pool 2 - PLUMBING: 12/31/2016", "The close"}},
      {"LF", "first\nsecond", {"first", "second"}},
      {"CR", "first\rsecond", {"first", "second"}},
      {"breaks at both ends", "\r\nfirst\r\n", {"first"}},
      {"wider than the columns", "AAAAAAAAAA BBBBBBBBBB CCCCCCCCCC DDDDDDDDDD",
       {"AAAAAAAAAA BBBBBBBBBB", "CCCCCCCCCC DDDDDDDDDD"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    WorkbookGrid g;
    // Room for "AAAAAAAAAA BBBBBBBBBB" and for the pool's line, not for a third word of ten.
    g.SetColWidth(1, std::max(GenerousTextWidth("AAAAAAAAAA BBBBBBBBBB", 10, false),
                              GenerousTextWidth("Pool 2 - PLUMBING: 12/31/2016", 10, false)) + 10);
    ASSERT_LT(g.ColWidth(1), GenerousTextWidth("AAAAAAAAAA BBBBBBBBBB CCCCCCCCCC", 10, false));
    g.SetColWidth(2, 0);
    const Long last = WriteNoteLines(g, 4, 2, c.note);
    EXPECT_EQ(last, 3 + static_cast<Long>(c.rows.size())) << c.name;
    std::vector<String> rows;
    for (Long r = 4; r <= last; ++r) rows.push_back(g.TextRC(r, 1));
    EXPECT_EQ(rows, c.rows) << c.name;
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// ---- Field rules ----

// A column's rule for the table below: a number of 0 or more, "(n%)" and "n%" as 1 plus the
// percentage, "W" marked kept as typed; everything else refused naming the cell.
GridEntryVerdict TestRule(Long row, Long col, const String& entry) {
  const String t = Trim(entry);
  if (t.empty() || t.back() == 'W') return GridEntryVerdict::TakenAsTyped();
  if (t == "(3%)") return GridEntryVerdict::TakenAs(0.97);
  if (t == "$+1000000") return GridEntryVerdict::TakenAs(1000000);
  if (t == "0.6") return GridEntryVerdict::TakenAs(0.6);
  if (t == "1e999") return GridEntryVerdict::TakenAs(HUGE_VAL);
  return GridEntryVerdict::Refuse("R" + std::to_string(row) + "C" + std::to_string(col) + " refuses \"" + t + "\"");
}

// Typed or pasted, a ruled column keeps the number its rule took whatever the spelling (and
// remembers what was typed), or takes nothing and says why; a paste with one refused cell
// pastes nothing. A text column keeps every entry as typed, whatever it spells ("0110" no
// 110, "12-5" no date, "1e3" no 1000). In a book with rules a column without one takes no
// entry at all; a book without rules is as it was.
TEST_F(GridClipboardTest, ARuledColumnKeepsItsRulesNumberTypedOrPasted) {
  struct Case {
    Long col;           // 2 ruled, 3 a text column, 4 without a rule
    const char* entry;
    bool taken;
    double number;      // the number the cell keeps once taken (a number cell)
    GridCellType type;  // the cell once taken
  };
  const Case cases[] = {
      {2, "(3%)", true, 0.97, GridCellType::kNumber},
      {2, "$+1000000", true, 1000000, GridCellType::kNumber},
      {2, " 0.6 ", true, 0.6, GridCellType::kNumber},
      {2, "1.1W", true, 0, GridCellType::kText},
      {2, "", true, 0, GridCellType::kEmpty},
      {2, "2187x", false, 0, GridCellType::kNumber},
      {2, "1e999", false, 0, GridCellType::kNumber},  // a rule's number that is none
      {3, "0110", true, 0, GridCellType::kText},
      {3, "1,000", true, 0, GridCellType::kText},
      {3, "12-2015", true, 0, GridCellType::kText},
      {3, "1e3", true, 0, GridCellType::kText},
      {3, "5%", true, 0, GridCellType::kText},
      {3, "$1,200", true, 0, GridCellType::kText},
      {3, "=1+2", true, 0, GridCellType::kText},
      {3, "", true, 0, GridCellType::kEmpty},
      {4, "$+1000000", false, 0, GridCellType::kNumber},
      {4, "5%", false, 0, GridCellType::kNumber},
      {4, "2187x", false, 0, GridCellType::kNumber},
      {4, "7", false, 0, GridCellType::kNumber},
      {4, "", false, 0, GridCellType::kNumber},
  };
  for (const bool pasted : {false, true}) {
    for (const Case& k : cases) {
      if (pasted && String(k.entry).empty()) continue;  // a paste of nothing pastes nothing
      SCOPED_TRACE(std::string(pasted ? "pasted \"" : "typed \"") + k.entry + "\" in column " + std::to_string(k.col));
      WorkbookGrid g;
      g.SetColumnRule(2, TestRule);
      g.SetColumnRule(3, GridTextRule());
      g.SetNumberRC(4, k.col, 5);
      int edited = 0;
      g.Events().edited = [&] { ++edited; };
      bool done = false;
      if (pasted) {
        CurrentGridClipboard().SetText(String(k.entry) + "\r\n");
        g.SetSelection(4, k.col, 4, k.col);
        done = g.UserPaste();
      } else {
        done = g.UserEdit(4, k.col, k.entry);
      }
      EXPECT_EQ(done, k.taken);
      EXPECT_EQ(edited, k.taken ? 1 : 0);
      EXPECT_EQ(g.ColumnTakesEntries(k.col), k.col != 4);
      if (!k.taken) {
        const String quoted = k.col == 4 ? String("cell D4") : String("\"") + Trim(k.entry) + "\"";
        EXPECT_NE(g.RefusedEntry().find(quoted), String::npos) << g.RefusedEntry();
        if (pasted) {
          EXPECT_EQ(g.RefusedEntry().rfind("Nothing was pasted", 0), 0u) << g.RefusedEntry();
        }
        EXPECT_DOUBLE_EQ(g.NumberRC(4, k.col), 5);  // the cell keeps its value
        continue;
      }
      EXPECT_EQ(g.RefusedEntry(), "");
      EXPECT_EQ(g.CellTypeRC(4, k.col), k.type);
      if (k.type == GridCellType::kNumber) {
        EXPECT_DOUBLE_EQ(g.NumberRC(4, k.col), k.number);
        EXPECT_EQ(Trim(g.EntryRC(4, k.col)), Trim(k.entry));  // as typed
      }
      if (k.col == 3 && k.type == GridCellType::kText) {
        EXPECT_EQ(g.TextRC(4, 3), k.entry);  // shown as typed
        EXPECT_EQ(g.EntryRC(4, 3), k.entry);
      }
    }
  }
  // A paste over a ruled and a rule-less column is judged cell by cell: one refusal, nothing pasted.
  WorkbookGrid g;
  g.SetColumnRule(2, TestRule);
  g.SetColumnRule(3, GridTextRule());
  CurrentGridClipboard().SetText("(3%)\t0110\tx\r\n0.6\t7\t\r\n");
  g.SetSelection(1, 2, 1, 2);
  EXPECT_FALSE(g.UserPaste());
  EXPECT_NE(g.RefusedEntry().find("cell D1"), String::npos) << g.RefusedEntry();
  EXPECT_EQ(g.LastUsedRow(), 0);
  CurrentGridClipboard().SetText("(3%)\t0110\r\n0.6\t7\r\n");
  EXPECT_TRUE(g.UserPaste());
  EXPECT_DOUBLE_EQ(g.NumberRC(1, 2), 0.97);
  EXPECT_DOUBLE_EQ(g.NumberRC(2, 2), 0.6);
  EXPECT_EQ(g.TextRC(1, 3), "0110");
  EXPECT_EQ(g.CellTypeRC(2, 3), GridCellType::kText);
  EXPECT_EQ(g.TextRC(2, 3), "7");
  EXPECT_EQ(g.LastUserChange().row2, 2);
  // Without rules the grid takes what it took before.
  g.ClearColumnRules();
  EXPECT_TRUE(g.UserEdit(5, 3, "$+1000000"));
  EXPECT_EQ(g.CellTypeRC(5, 3), GridCellType::kText);
  EXPECT_TRUE(g.UserEdit(5, 4, "0110"));
  EXPECT_EQ(g.CellTypeRC(5, 4), GridCellType::kNumber);
}

// A rule that takes no empty entry: the cell must hold a number.
GridEntryVerdict NoEmptyRule(Long row, Long col, const String& entry) {
  if (Trim(entry).empty())
    return GridEntryVerdict::Refuse("R" + std::to_string(row) + "C" + std::to_string(col) + " must hold a number");
  return TestRule(row, col, entry);
}

// A paste, a cut or a Delete over locked cells of a locked sheet is refused by every grid,
// with rules or without, naming each locked cell (before, a grid without rules and a paste
// into a grid with rules refused with nothing said, which the screens could only beep).
TEST_F(GridClipboardTest, APasteCutOrDeleteOverLockedCellsNamesThem) {
  enum class Road { kPaste, kCut, kDelete };
  struct Case {
    bool rules;
    Road road;
    const char* lead;
  };
  const Case cases[] = {
      {false, Road::kPaste, "Nothing was pasted: 2 cells cannot take what was pasted."},
      {true, Road::kPaste, "Nothing was pasted: 2 cells cannot take what was pasted."},
      {false, Road::kCut, "Nothing was cut: 2 cells cannot be emptied."},
      {true, Road::kCut, "Nothing was cut: 2 cells cannot be emptied."},
      {false, Road::kDelete, "Nothing was deleted: 2 cells cannot be emptied."},
      {true, Road::kDelete, "Nothing was deleted: 2 cells cannot be emptied."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(k.road) << (k.rules ? " with rules" : " without"));
    WorkbookGrid g;
    if (k.rules) {
      for (Long c = 2; c <= 4; ++c) g.SetColumnRule(c, TestRule);
    }
    g.SetNumberRC(2, 2, 1);
    g.SetNumberRC(2, 3, 2);
    g.SetNumberRC(2, 4, 3);
    g.SetSelection(2, 4, 2, 4);
    g.ProtectSelection(false, false);  // D2 takes entries; B2 and C2 stay locked
    g.SetSheetLocked(true);
    CurrentGridClipboard().SetText("7\t8\t9\r\n");
    g.SetSelection(2, 2, 2, 4);
    const bool done = k.road == Road::kPaste ? g.UserPaste() : k.road == Road::kCut ? g.UserCut() : g.UserClear();
    EXPECT_FALSE(done);
    EXPECT_EQ(g.RefusedEntry().rfind(k.lead, 0), 0u) << g.RefusedEntry();
    for (const char* cell : {"The cell B2 is locked", "The cell C2 is locked"})
      EXPECT_NE(g.RefusedEntry().find(cell), String::npos) << g.RefusedEntry();
    EXPECT_EQ(g.RefusedEntry().find("D2"), String::npos) << g.RefusedEntry();
    EXPECT_DOUBLE_EQ(g.NumberRC(2, 2), 1);
    EXPECT_DOUBLE_EQ(g.NumberRC(2, 4), 3);
  }
}

// Delete and Cut empty a cell only as its column's rule takes an empty entry, as typing one
// does: a column without a rule, one whose rule wants a value, every column of a grid that
// is only shown, and a locked cell of a locked sheet (an empty one too) refuse the whole
// block, naming each cell; nothing is raised or changed.
TEST_F(GridClipboardTest, DeleteAndCutEmptyACellOnlyAsItsRuleTakesAnEmptyEntry) {
  struct Case {
    Long col;         // 2 TestRule, 3 text, 4 no rule, 5 a rule that wants a value
    bool shownOnly;
    const char* refusal;  // "" emptied
    int lockedSheet = 0;  // 1: the sheet locked, the cell with the value unlocked; 2: it too locked
  };
  const Case cases[] = {
      {2, false, ""},
      {3, false, ""},
      {4, false, "The entry \"\" in cell D4 is not taken: its column takes no typed or pasted entry"},
      {5, false, "R4C5 must hold a number"},
      {3, true, "The entry \"\" in cell C4 is not taken: its column takes no typed or pasted entry"},
      {2, false, "The cell B5 is locked: it takes no typed or pasted entry", 1},
      {3, false, "The cell C4 is locked: it takes no typed or pasted entry", 2},
  };
  for (const bool cut : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(::testing::Message() << (cut ? "Cut" : "Delete") << ", column " << k.col
                                        << (k.shownOnly ? ", shown only" : ""));
      WorkbookGrid g;
      g.SetColumnRule(2, TestRule);
      g.SetColumnRule(3, GridTextRule());
      g.SetColumnRule(5, NoEmptyRule);
      g.SetShownOnly(k.shownOnly);
      g.SetNumberRC(4, k.col, 5);
      g.SetNumberRC(3, 4, 7);  // beside the block, untouched either way
      if (k.lockedSheet != 0) {
        g.SetSelection(4, k.col, 4, k.col);
        g.ProtectSelection(k.lockedSheet == 2, false);
        g.SetSheetLocked(true);
      }
      int edited = 0;
      g.Events().edited = [&] { ++edited; };
      CurrentGridClipboard().SetText("before");
      g.SetSelection(4, k.col, 5, k.col);  // the cell and an empty one below it
      const bool done = cut ? g.UserCut() : g.UserClear();
      EXPECT_DOUBLE_EQ(g.NumberRC(3, 4), 7);
      if (*k.refusal == '\0') {
        EXPECT_TRUE(done);
        EXPECT_EQ(edited, 1);
        EXPECT_EQ(g.CellTypeRC(4, k.col), GridCellType::kEmpty);
        EXPECT_EQ(CurrentGridClipboard().Text(), cut ? "5\r\n\r\n" : "before");
        continue;
      }
      EXPECT_FALSE(done);
      EXPECT_EQ(edited, 0);
      EXPECT_DOUBLE_EQ(g.NumberRC(4, k.col), 5);
      EXPECT_EQ(CurrentGridClipboard().Text(), "before");
      const String lead = String(cut ? "Nothing was cut" : "Nothing was deleted") +
                          (k.lockedSheet == 2 ? ": 2 cells cannot be emptied." : ": one cell cannot be emptied.");
      EXPECT_EQ(g.RefusedEntry().rfind(lead, 0), 0u) << g.RefusedEntry();
      EXPECT_NE(g.RefusedEntry().find(k.refusal), String::npos) << g.RefusedEntry();
    }
  }
  // A grid that is only shown takes no typed or pasted entry either.
  WorkbookGrid shown;
  shown.SetShownOnly(true);
  shown.SetTextRC(1, 1, "blswts.cpi");
  EXPECT_FALSE(shown.ColumnTakesEntries(1));
  EXPECT_FALSE(shown.UserEdit(1, 1, "00417"));
  CurrentGridClipboard().SetText("00417\r\n");
  shown.SetSelection(1, 1, 1, 1);
  EXPECT_FALSE(shown.UserPaste());
  EXPECT_EQ(shown.TextRC(1, 1), "blswts.cpi");
}

// An insert or a removal moves cells: each moved cell must take at its new place what it
// holds by that column's rule, or nothing moves and every refused cell is named. A cell moved
// up or down a column without a rule stays in the column that shows it; one moved into it is
// refused. A cell the rule reads another number from keeps that number.
TEST(GridFieldRules, ACellAnInsertOrARemovalMovesTakesItsNewColumnsRule) {
  struct Case {
    const char* what;
    bool insert;
    Long row1, col1, row2, col2;
    int shift;
    const char* refusal;  // "" moved
  };
  const Case cases[] = {
      {"B3 right: 1.1W into text C, 0110 into rule-less D", true, 3, 2, 3, 2, kShiftHorizontal,
       "The entry \"0110\" in cell D3 is not taken"},
      {"C down: the text column keeps its texts", true, 2, 3, 2, 3, kShiftVertical, ""},
      {"D down: a rule-less column's figures stay in it", true, 1, 4, 1, 4, kShiftVertical, ""},
      {"whole column B: its cells into C, C's into D", true, -1, 2, -1, 2, kShiftColumns,
       "Nothing was inserted: 3 cells cannot take at its new place what it holds."},
      {"C removed: D's 9 into the text column C", false, -1, 3, -1, 3, kShiftColumns, ""},
      {"B removed: text 0110 into B's rule", false, 3, 2, 3, 2, kShiftHorizontal,
       "R3C2 refuses \"0110\""},
      {"rows removed: row 1 goes", false, 1, -1, 1, -1, kShiftRows, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    WorkbookGrid g;
    g.SetColumnRule(2, TestRule);
    g.SetColumnRule(3, GridTextRule());
    g.UserEdit(3, 2, "1.1W");
    g.UserEdit(3, 3, "0110");
    g.UserEdit(4, 3, "(3%)");
    g.SetNumberRC(1, 4, 9);
    std::vector<String> before;
    for (Long r = 1; r <= 5; ++r)
      for (Long c = 1; c <= 5; ++c) before.push_back(g.EntryRC(r, c));
    const bool done = k.insert ? g.InsertCellsByRules(k.row1, k.col1, k.row2, k.col2, k.shift)
                               : g.RemoveCellsByRules(k.row1, k.col1, k.row2, k.col2, k.shift);
    if (*k.refusal != '\0') {
      EXPECT_FALSE(done);
      EXPECT_NE(g.RefusedEntry().find(k.refusal), String::npos) << g.RefusedEntry();
      std::vector<String> after;
      for (Long r = 1; r <= 5; ++r)
        for (Long c = 1; c <= 5; ++c) after.push_back(g.EntryRC(r, c));
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_TRUE(done) << g.RefusedEntry();
    EXPECT_EQ(g.RefusedEntry(), "");
    // Every value of a ruled column takes its rule where it stands now.
    for (Long r = 1; r <= 6; ++r)
      for (Long c = 2; c <= 3; ++c)
        if (g.CellTypeRC(r, c) != GridCellType::kEmpty) {
          EXPECT_FALSE(g.JudgeUserEntry(r, c, g.EntryRC(r, c)).Refused()) << GridColumnLetters(c) << r;
        }
  }
  // Removing column B moves C's "(3%)" into B, whose rule reads 0.97 from it.
  WorkbookGrid g;
  g.SetColumnRule(2, TestRule);
  g.SetColumnRule(3, GridTextRule());
  g.UserEdit(4, 3, "(3%)");
  ASSERT_TRUE(g.RemoveCellsByRules(-1, 2, -1, 2, kShiftColumns)) << g.RefusedEntry();
  EXPECT_EQ(g.CellTypeRC(4, 2), GridCellType::kNumber);
  EXPECT_DOUBLE_EQ(g.NumberRC(4, 2), 0.97);
}

// A screen's command writes its cells by their rules: all of them, or none and the refusal.
TEST(GridFieldRules, ACommandWritesEveryCellByItsRuleOrNone) {
  WorkbookGrid g;
  g.SetColumnRule(2, TestRule);
  g.SetNumberRC(1, 2, 5);
  const String refusal = g.SetEntriesByRules({{1, 2, "0.6"}, {2, 2, "2187x"}, {3, 2, "1e999"}}, "Mult changed nothing");
  EXPECT_EQ(refusal.rfind("Mult changed nothing: 2 cells cannot take what it would be given.", 0), 0u) << refusal;
  EXPECT_NE(refusal.find("R2C2 refuses \"2187x\""), String::npos) << refusal;
  EXPECT_DOUBLE_EQ(g.NumberRC(1, 2), 5);
  EXPECT_EQ(g.CellTypeRC(2, 2), GridCellType::kEmpty);
  EXPECT_EQ(g.SetEntriesByRules({{1, 2, "0.6"}, {2, 2, "(3%)"}}, "Mult changed nothing"), "");
  EXPECT_DOUBLE_EQ(g.NumberRC(1, 2), 0.6);
  EXPECT_DOUBLE_EQ(g.NumberRC(2, 2), 0.97);
  EXPECT_FALSE(g.Modified());  // a program write
}

TEST(GridFieldRules, SpeltAsANumber) {
  for (const char* yes : {"1", " -3 ", "$+1000000", "-$5.50", "(3%)", "5%", ".5", "1,234.5", "(12)", "$-0.03"})
    EXPECT_TRUE(GridSpellsNumber(yes)) << yes;
  for (const char* no : {"", ".", "-.", "12-5", "5 5", "1e3", "abc", "2187x", "1.2.3", "W", "1.1W", "%"})
    EXPECT_FALSE(GridSpellsNumber(no)) << no;
}

}  // namespace
}  // namespace tw
