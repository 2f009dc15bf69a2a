/*
 * Checks a spreadsheet-like grid that is driven through a cursor: a test chooses a row and column,
 * sets the cell type and number settings there, puts in a value, and reads back the shown text,
 * the plain value or the settings. The later tests send such a grid through workbook files in both
 * directions and read the result with WorkbookGrid or a second ExcelFileGrid. Failures come back
 * as a false result, with the reason in LastError and in a message handler set through a free
 * function. A test that sets that handler also clears it, so later tests don't inherit it.
 */
#include "platform/gridio/excel_file_grid.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "platform/basic/error.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/gridio/column_width.h"
#include "platform/gridio/workbook_io.h"
#include "platform/gridio/zip_writer.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/platform/gridio/sample_book.h"

namespace tw {
namespace {

using testing::TempDir;

// The six number settings as the export formatters put them, in their order.
void NumberSettings(ExcelFileGrid& f, Integer leading_zero, Integer places, Integer neg_style = 2) {
  f.SetTypeNumberDecimal(".");
  f.SetTypeNumberLeadingZero(leading_zero);
  f.SetTypeNumberNegStyle(neg_style);
  f.SetTypeNumberSeparator(",");
  f.SetTypeNumberDecPlaces(places);
  f.SetTypeNumberShowSep(true);
}

// Each case gets a fresh grid, so no setting carries over from the case before. The cases pin down
// rounding of a half away from zero (-1234.5 with 0 places shows "-1,235"), leading zero 1 against
// 2 ("0.50" against ".50"), and negative style 2 against 1 (a minus sign against parentheses).
TEST(ExcelFileGrid, NumberSettingsShapeTheShownText) {
  struct Case {
    Integer leading_zero, places, neg_style;
    double value;
    const char* shown;
  };
  const Case cases[] = {
      {1, 0, 2, -1234.5, "-1,235"},
      {1, 0, 2, 0, "0"},
      {1, 2, 2, 0.5, "0.50"},
      {2, 2, 2, 0.5, ".50"},
      {1, 2, 1, -1234.5, "(1,234.50)"},
      {1, 12, 2, 0.0123, "0.012300000000"},
      {1, 3, 2, 1234567.8915, "1,234,567.892"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    ExcelFileGrid f;
    f.SetRow(3);
    f.SetCol(2);
    f.SetCellType(13);
    NumberSettings(f, c.leading_zero, c.places, c.neg_style);
    f.SetValue(c.value);
    EXPECT_EQ(f.Text(), c.shown);
    EXPECT_EQ(f.TypeNumberDecPlaces(), c.places);
    EXPECT_TRUE(f.TypeNumberShowSep());
  }
}

// Separators, a currency sign, surrounding blanks, parentheses and a percent sign are all
// accepted: "(12)" is stored as -12 and " 12.5% " as 0.125. A text that doesn't parse as a whole,
// such as "1.2.3" or a lone "-", is kept unchanged as text, so nothing typed is lost.
TEST(ExcelFileGrid, ADisplayedTextPutIntoANumberCellBecomesItsNumber) {
  struct Case {
    const char* text;
    bool number;
    double value;
  };
  const Case cases[] = {
      {"1,234.50", true, 1234.5}, {"(12)", true, -12},  {"$5", true, 5},       {" 12.5% ", true, 0.125},
      {"-0.25", true, -0.25},     {"abc", false, 0},    {"-", false, 0},       {"1.2.3", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ExcelFileGrid f;
    f.SetRow(1);
    f.SetCol(1);
    f.SetCellType(13);
    f.SetValue(String(c.text));
    SpreadCellValue v;
    ASSERT_TRUE(f.ReadCellText(1, 1, v));
    EXPECT_EQ(v.IsNumber(), c.number);
    if (c.number) {
      EXPECT_EQ(v.number, c.value);
    } else {
      EXPECT_EQ(v.text, c.text);
    }
  }
  // A static text cell keeps a number text as text; "" empties a cell but keeps its type.
  ExcelFileGrid f;
  f.SetRow(2);
  f.SetCol(2);
  f.SetCellType(5);
  f.SetValue(String("2024"));
  SpreadCellValue v;
  ASSERT_TRUE(f.ReadCellText(2, 2, v));
  EXPECT_TRUE(v.IsText());
  f.SetText("");
  // False here means there is nothing to read in the cell; a cell holding text, even text that
  // isn't a number, returns true.
  EXPECT_FALSE(f.ReadCellText(2, 2, v));
  EXPECT_EQ(f.CellType(), 5);
  EXPECT_EQ(f.Value(), "");
}

// The cell stores the fraction and shows it times 100, so 0.237 with 1 place is "23.7%". The
// places count digits of the percentage, not of the fraction. The separator setting is on as well,
// yet the resulting format is plain "0.0%" without a thousands part.
TEST(ExcelFileGrid, TypeFourteenIsAPercentCell) {
  struct Case {
    Integer places;
    double value;
    const char* shown;
    const char* format;
  };
  const Case cases[] = {
      {1, 0.237, "23.7%", "0.0%"},
      {2, 0.125, "12.50%", "0.00%"},
      {0, 1.5, "150%", "0%"},
      {1, -0.05, "-5.0%", "0.0%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    ExcelFileGrid f;
    f.SetRow(2);
    f.SetCol(4);
    f.SetCellType(14);
    NumberSettings(f, 1, c.places);
    f.SetValue(c.value);
    EXPECT_EQ(f.Text(), c.shown);
    EXPECT_EQ(f.Book().CellStyle(2, 4).number_format, c.format);
  }
  // A percent text put into it is its fraction; type 13 with the same settings is a number.
  ExcelFileGrid f;
  f.SetRow(1);
  f.SetCol(1);
  f.SetCellType(14);
  NumberSettings(f, 1, 2);
  f.SetValue(String("12.50%"));
  // The percent sign divides by 100, giving 0.125. All three decimals come back although 2 places
  // are set, since those places belong to the percentage.
  EXPECT_EQ(f.Value(), "0.125");
  // Changing the type reformats the value already stored: 0.125 with the same 2 places now shows
  // as "0.13".
  f.SetCellType(13);
  EXPECT_EQ(f.Text(), "0.13");
}

TEST(ExcelFileGrid, ABlockTakesTheFormatUntilACellIsChosenAgain) {
  ExcelFileGrid f;
  f.SetRow(4);
  // The end row is set before the column is chosen, so SetCol must not drop it. The loop below
  // would find rows 5 and 6 without the alignment if it did.
  f.SetBlockEndRow(6);
  f.SetCol(3);
  f.SetBlockEndCol(8);
  f.SetTypeHAlign(2);
  for (Long r = 4; r <= 6; ++r)
    for (Long c = 3; c <= 8; ++c) {
      // Choosing a row and column ends the block, so each pass reads a single cell of the 3 by 6
      // area.
      f.SetRow(r);
      f.SetCol(c);
      EXPECT_EQ(f.TypeHAlign(), 2) << r << "," << c;
    }
  f.SetRow(4);
  f.SetCol(3);
  f.SetFontBold(true);  // the block is one cell again
  f.SetCol(4);
  // The neighbour was inside the earlier block. Had the block survived the new SetRow and SetCol,
  // it would be bold too.
  EXPECT_FALSE(f.FontBold());
  f.SetCol(3);
  EXPECT_TRUE(f.FontBold());
}

TEST(ExcelFileGrid, ExportWritesTheSheetsAsTheGridDoes) {
  TempDir dir;
  ExcelFileGrid f;
  f.SetSheetCount(2);
  // Both sheets get the same layout but different names and a different number in row 8, so a
  // mix-up between sheets shows when the second one is read back.
  for (Long s = 1; s <= 2; ++s) {
    f.SetActiveSheetNumber(s);
    f.SetSheetName(s == 1 ? "Pool 1" : "Combined");
    f.SetMaxRows(10);
    f.SetColumnWidth(1, 12.0);   // characters
    f.SetColumnWidth(2, 1600);   // the grid's twips
    f.SetRow(1);
    f.SetCol(1);
    f.SetFontBold(true);
    f.SetCellType(5);
    f.SetValue(String("ACME WIDGETS"));
    f.SetRow(7);
    f.SetCol(2);
    f.SetFontName("Arial");
    f.SetFontSize(10);
    f.SetTypeHAlign(1);
    f.SetCellType(13);
    NumberSettings(f, 1, 2);
    // The type is set a second time after the settings, and must not reset them: the format read
    // back below is still "#,##0.00".
    f.SetCellType(13);
    f.SetValue(String("1,234,567.00"));
    f.SetRow(8);
    f.SetCol(2);
    f.SetCellType(13);
    NumberSettings(f, 1, 0);
    f.SetValue(-98765.4 * s);
  }
  // The name asks for .xls but the file is written as .xlsx, so a caller must take the real path
  // from LastExportPath.
  ASSERT_TRUE(f.ExportWorkbook(dir / "Report16.xls", "", 0));
  EXPECT_EQ(f.LastExportPath(), dir / "Report16.xlsx");

  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, dir / "Report16.xlsx", type);
  ASSERT_EQ(back.NumSheets(), 2);
  EXPECT_EQ(back.SheetName(1), "Pool 1");
  EXPECT_EQ(back.SheetName(2), "Combined");
  back.SetSheet(2);
  EXPECT_EQ(back.TextRC(1, 1), "ACME WIDGETS");
  EXPECT_TRUE(back.CellStyle(1, 1).bold);
  EXPECT_EQ(back.CellTypeRC(7, 2), GridCellType::kNumber);
  EXPECT_EQ(back.NumberRC(7, 2), 1234567);
  EXPECT_EQ(back.TextRC(7, 2), "1,234,567.00");
  EXPECT_EQ(back.CellStyle(7, 2).number_format, "#,##0.00");
  EXPECT_EQ(back.CellStyle(7, 2).h_align, kHAlignRight);
  // On sheet 2 the value is -98765.4 * 2. The file keeps the decimal, and only the shown text is
  // rounded to "-197,531".
  EXPECT_EQ(back.NumberRC(8, 2), -197530.8);
  EXPECT_EQ(back.TextRC(8, 2), "-197,531");
  // WorkbookGrid measures widths in 1/256 of a character, so 12 characters are 3072.
  EXPECT_EQ(back.ColWidth(1), 12 * 256);
  EXPECT_EQ(back.ColWidth(2), ComponentWidthToGridWidth(1600));
  EXPECT_EQ(back.ColWidthTwips(2), 1600);
}

TEST(ExcelFileGrid, ImportReadsTheGridsWorkbookAndWritesTheLog) {
  TempDir dir;
  WorkbookGrid book;
  testing::FillSampleBook(book);
  WriteWorkbook(book, dir / "IPICRpts122015.xlp");

  ExcelFileGrid f;
  ASSERT_TRUE(f.ImportWorkbook(dir / "IPICRpts122015.xlp", dir / "ReadXLPInMain.log"));
  EXPECT_EQ(f.LastError(), "");
  EXPECT_EQ(f.SheetCount(), 3);
  EXPECT_EQ(f.SpreadOption382(), 2);
  f.SetActiveSheetNumber(1);
  EXPECT_EQ(f.SheetName(), "Report 16");
  EXPECT_EQ(f.UsedRowCount(), 30);
  // The sample gives column 7 a width and hides it but puts no value there, so it doesn't count as
  // used.
  EXPECT_EQ(f.UsedColCount(), 6);
  f.SetRow(6);
  f.SetCol(2);
  EXPECT_EQ(f.CellType(), 13);
  // The sample stores 1234567.891 * 6 = 7407407.346 in this cell.
  EXPECT_EQ(f.Value(), "7407407");  // with the cell's 0 decimal places
  EXPECT_EQ(f.Text(), "7,407,407");
  EXPECT_EQ(f.TypeNumberDecPlaces(), 0);
  EXPECT_TRUE(f.TypeNumberShowSep());
  f.SetCol(5);
  EXPECT_EQ(f.TypeNumberDecPlaces(), 2);
  EXPECT_EQ(f.SpreadOption355(), 1);  // "$#,##0.00"
  f.SetCol(3);
  EXPECT_EQ(f.TypeNumberDecPlaces(), 6);
  EXPECT_FALSE(f.TypeNumberShowSep());
  SpreadCellValue v;
  // The arguments are column first, then row: this reads column 1 of row 5, where the sample puts
  // "PERIOD". The equal pairs used in the earlier tests don't show the order.
  ASSERT_TRUE(f.ReadCellText(1, 5, v));
  EXPECT_EQ(v.text, "PERIOD");
  EXPECT_EQ(f.Row(), 6);  // the cursor did not move
  EXPECT_DOUBLE_EQ(f.ColumnWidth(1), 1200 / 256.0);
  // The sample's width for column 2 is 2816, which is 11 characters; at 105 twips each that makes
  // 1155.
  EXPECT_EQ(f.WidthToTwips(f.ColumnWidth(2)), book.SheetData(1).ColWidth(2) * 105 / 256);

  f.SetActiveSheetNumber(3);
  f.SetRow(1);
  f.SetCol(1);
  EXPECT_EQ(f.TypeNumberDecPlaces(), 1);
  f.SetActiveSheetNumber(1);
  f.SetRow(6);
  f.SetCol(2);
  f.SetTypeNumberDecPlaces(12);
  // More places bring the decimals back, so the rounding to "7407407" above changed only the text
  // and not the stored number.
  EXPECT_EQ(f.Value(), "7407407.346000000000");  // the full value

  const std::string log = dir.Read("ReadXLPInMain.log");
  EXPECT_NE(log.find("IPICRpts122015.xlp"), std::string::npos);
  EXPECT_NE(log.find("Read 3 sheet(s)"), std::string::npos);
}

// Value writes a number with the cell's decimal places, "." and no separators; a number
// in the general form keeps its shortest text.
TEST(ExcelFileGrid, ValueFollowsTheDecimalPlaces) {
  // A value that rounds to zero loses its sign, so -0.001 with "0.00" gives "0.00" and not
  // "-0.00". A half rounds away from zero: 2.5 with no places is "3".
  const struct {
    double number;
    const char* format;
    const char* value;
  } cases[] = {{1234567.5, "#,##0.00", "1234567.50"}, {0, "0.000000", "0.000000"}, {-0.001, "0.00", "0.00"},
               {-12.5, "#,##0.0", "-12.5"},           {1234567.5, "", "1234567.5"}, {0.1, "General", "0.1"},
               {2.5, "#,##0", "3"}};
  for (const auto& c : cases) {
    WorkbookGrid book;
    book.SetNumberRC(1, 1, c.number);
    // An empty format skips the call, which tests a cell that was never given a number format.
    if (*c.format) {
      book.SetSelection(1, 1, 1, 1);
      book.SetNumberFormat(c.format);
    }
    TempDir dir;
    WriteWorkbook(book, dir / "v.xlsx");
    ExcelFileGrid f;
    ASSERT_TRUE(f.ImportWorkbook(dir / "v.xlsx"));
    // No row or column is chosen first, so this also relies on the cursor standing on the first
    // cell after an import.
    EXPECT_EQ(f.Value(), c.value) << c.number << " " << c.format;
  }
}

TEST(ExcelFileGrid, AFailedReadKeepsWhatWasHeldAndSaysWhy) {
  TempDir dir;
  dir.Write("old.xlp", "GRID BOOK 2.0 ...");
  ExcelFileGrid f;
  f.SetSheetName("Mine");
  f.SetRow(2);
  f.SetCol(2);
  f.SetValue(5.0);
  std::vector<String> messages;
  // The handler holds a reference to the local vector and must be cleared before the test ends.
  // Between here and the reset only EXPECT checks are used, since a failing ASSERT would return
  // early and leave the handler behind.
  SetWorkbookMessageHandler([&](const String& m) { messages.push_back(m); });
  EXPECT_FALSE(f.ImportWorkbook(dir / "old.xlp", dir / "import.log"));
  EXPECT_FALSE(f.OpenXlsxWorkbook(dir / "missing.xlsx", "", -1, -1, "C:\\testOpenExcel2007File.log"));
  EXPECT_FALSE(f.ExportWorkbook(dir / "no/such/folder/x.xlp"));
  SetWorkbookMessageHandler(nullptr);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_NE(messages[0].find(dir / "old.xlp"), String::npos);
  EXPECT_NE(messages[0].find("not an Excel workbook"), String::npos);
  EXPECT_NE(messages[1].find("missing.xlsx"), String::npos);
  EXPECT_NE(messages[2].find("x.xlp"), String::npos);
  EXPECT_EQ(f.LastError(), messages[2]);
  // Both reads failed, and the sheet name and value set before them are still there: a file that
  // can't be read must not empty the grid.
  EXPECT_EQ(f.SheetName(), "Mine");
  EXPECT_EQ(f.Value(), "5");
  EXPECT_NE(dir.Read("import.log").find("Not read"), std::string::npos);
}

TEST(ExcelFileGrid, ImportTellsHowManyRowsAWorkbookHasBeyondWhatItKeeps) {
  TempDir dir;
  std::string path = dir / "big.xlsx";
  // The file is made with libxlsxwriter directly, whose rows and columns count from 0: row 70000
  // there is row 70001 in the grid. workbook_close writes the file and frees the workbook, so it
  // has to come before the import.
  lxw_workbook* wb = workbook_new(path.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "DIS");
  worksheet_write_string(ws, 0, 0, "head", nullptr);
  worksheet_write_number(ws, 70000, 1, 2, nullptr);
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  ExcelFileGrid f;
  ASSERT_TRUE(f.OpenXlsxWorkbook(path, "", -1, -1, ""));
  EXPECT_EQ(f.UsedRowCount(), 70001);
  f.SetRow(1);
  f.SetCol(1);
  EXPECT_EQ(f.Value(), "head");
}

// Several files get the same workbook, built once; a file that cannot be written stops the
// export, names itself, and leaves the files before it written.
TEST(ExcelFileGrid, ExportToSeveralFilesBuildsTheWorkbookOnce) {
  testing::TempDir dir;
  ExcelFileGrid f;
  f.SetRow(1);
  f.SetCol(1);
  f.SetValue(String("head"));
  // The pass counts outlive a single export, so they are cleared to count only the one below. One
  // pass over the sheet part for two files shows that the second file reuses the finished bytes.
  gridio_detail::DeflatePassesForTest().clear();
  std::vector<String> written;
  ASSERT_TRUE(f.ExportWorkbook({dir / "a.xls", dir / "b.xlsx"}, written)) << f.LastError();
  EXPECT_EQ(written, (std::vector<String>{dir / "a.xlsx", dir / "b.xlsx"}));
  EXPECT_EQ(f.LastExportPath(), dir / "b.xlsx");
  EXPECT_EQ(gridio_detail::DeflatePassesForTest()["xl/worksheets/sheet1.xml"], 1);
  EXPECT_EQ(ReadFileBytes(dir / "a.xlsx", 1 << 20), ReadFileBytes(dir / "b.xlsx", 1 << 20));

  written.clear();
  SetWorkbookMessageHandler([](const String&) {});
  // The middle path lies in a folder that doesn't exist. c.xlsx is already written and stays,
  // while e.xlsx is never started.
  EXPECT_FALSE(f.ExportWorkbook({dir / "c.xlsx", dir / "no/such/folder/d.xlsx", dir / "e.xlsx"}, written));
  SetWorkbookMessageHandler(nullptr);
  EXPECT_EQ(written, std::vector<String>{dir / "c.xlsx"});
  EXPECT_NE(f.LastError().find(dir / "no/such/folder/d.xlsx"), String::npos) << f.LastError();
  EXPECT_TRUE(FileExists(dir / "c.xlsx"));
  EXPECT_FALSE(FileExists(dir / "e.xlsx"));
}

}  // namespace
}  // namespace tw
