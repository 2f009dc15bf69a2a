// The UNICAP rates export and import formatters.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/gridio/excel_file_grid.h"
#include "workbook/export/unicap_rates_export.h"
#include "workbook/import/unicap_rates_import.h"

namespace tw {
namespace {

// A rates sheet as the UNICAP rates screen holds it.
void FillScreenGrid(WorkbookGrid& grid) {
  grid.SetTextRC(1, 1, "ACME");
  grid.SetTextRC(2, 1, "UNICAP RATES SCREEN");
  grid.SetTextRC(3, 2, "Hardware");
  grid.SetTextRC(3, 3, "Paint");
  grid.SetTextRC(4, 1, "Period");
  grid.SetTextRC(4, 2, "Pool 1");
  grid.SetTextRC(4, 3, "Pool 2");
  grid.SetTextRC(5, 1, "12/31/2008");
  grid.SetTextRC(6, 1, "2009");
  grid.SetNumberRC(5, 2, 0.0523456789012345);
  grid.SetNumberRC(6, 2, -0.01);
  grid.SetNumberRC(5, 3, 0);
  grid.SetMaxCol(4);
}

TEST(UnicapRatesExportTest, CellTypesAndSettings) {
  ScriptedDialogs dialogs;
  WorkbookGrid grid;
  FillScreenGrid(grid);
  ExcelFileGrid spread;
  ExportUnicapRates(grid, spread);
  EXPECT_TRUE(grid.ShowColHeading());
  EXPECT_EQ(spread.MaxCols(), 4);
  EXPECT_EQ(spread.MaxRows(), 7);  // last used row + 1

  auto at = [&spread](Long r, Long c) {
    spread.SetRow(r);
    spread.SetCol(c);
  };
  at(4, 2);
  EXPECT_EQ(spread.CellType(), ExcelFileGrid::kCellTypeStaticText);
  EXPECT_TRUE(spread.FontBold());
  EXPECT_EQ(spread.Value(), "Pool 1");
  at(6, 1);
  EXPECT_EQ(spread.CellType(), ExcelFileGrid::kCellTypeStaticText);
  EXPECT_EQ(spread.Value(), "2009");
  EXPECT_FALSE(spread.FontBold());
  at(5, 2);
  EXPECT_EQ(spread.CellType(), ExcelFileGrid::kCellTypeNumber);
  EXPECT_EQ(spread.TypeNumberDecPlaces(), 12);
  EXPECT_EQ(spread.TypeHAlign(), 1);
  EXPECT_EQ(spread.FontName(), "Arial");
  SpreadCellValue v;
  ASSERT_TRUE(spread.ReadCellText(2, 5, v));
  EXPECT_EQ(v.number, 0.0523456789012345);
  at(6, 2);
  EXPECT_EQ(spread.CellType(), ExcelFileGrid::kCellTypeNumber);  // negative rates are numbers
  for (Long c : {3, 4}) {
    at(5, c);  // zero and blank rates: empty text cells in the rate formats
    EXPECT_EQ(spread.CellType(), ExcelFileGrid::kCellTypeStaticText);
    EXPECT_EQ(spread.Value(), "");
    EXPECT_EQ(spread.FontName(), "Arial");
  }
  at(7, 2);  // the extra row
  EXPECT_EQ(spread.CellType(), ExcelFileGrid::kCellTypeStaticText);
  EXPECT_EQ(spread.ColumnWidth(3), 12.0);
}

class UnicapRatesImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    folder_ = std::filesystem::temp_directory_path() / ("tw_wb_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "uccrates.xlp").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Writes the sheet through the export and reads it back into a new component.
  void RoundTrip(WorkbookGrid& grid, ExcelFileGrid& back) {
    ExcelFileGrid out;
    ExportUnicapRates(grid, out);
    ASSERT_TRUE(out.ExportWorkbook(path_));
    ASSERT_TRUE(back.ImportWorkbook(path_));
  }
  ScriptedDialogs dialogs_;
  std::filesystem::path folder_;
  String path_;
};

TEST_F(UnicapRatesImportTest, TheScreensCopyKeepsRatesNamesAndTexts) {
  WorkbookGrid grid;
  FillScreenGrid(grid);
  grid.SetTextRC(3, 4, "=SUM(A1)");  // a pool name that looks like a formula
  grid.SetTextRC(4, 4, "Pool 3");
  grid.SetTextRC(1, 3, "not copied");
  ExcelFileGrid back;
  RoundTrip(grid, back);
  WorkbookGrid screen;
  ImportUnicapRates(back, screen);
  EXPECT_EQ(screen.TextRC(1, 1), "ACME");
  EXPECT_EQ(screen.TextRC(1, 3), "");
  EXPECT_EQ(screen.TextRC(3, 2), "Hardware");
  EXPECT_EQ(screen.TextRC(3, 3), "Paint");
  EXPECT_EQ(screen.CellTypeRC(3, 4), GridCellType::kText);
  EXPECT_EQ(screen.TextRC(3, 4), "=SUM(A1)");
  EXPECT_EQ(screen.TextRC(4, 2), "Pool 1");
  EXPECT_EQ(screen.NumberRC(5, 2), 0.0523456789012345);
  EXPECT_EQ(screen.NumberRC(6, 2), -0.01);
  screen.SetSelection(5, 2, 5, 2);
  EXPECT_EQ(screen.NumberFormat(), "#.00000000##");
  EXPECT_EQ(screen.TextRC(5, 1), "12/31/2008");
  EXPECT_EQ(screen.TextRC(6, 1), "2009");
  EXPECT_EQ(screen.MaxCol(), 4);
  EXPECT_EQ(screen.MaxRow(), back.UsedRowCount() + 1);
  EXPECT_EQ(screen.ColWidthTwips(1), 400);
  EXPECT_EQ(screen.PrintSettings(1).fit_pages_tall, 1);
}

TEST_F(UnicapRatesImportTest, TheLoadersCopyHoldsStoredRatesAsTheirNumbers) {
  WorkbookGrid grid;
  FillScreenGrid(grid);
  ExcelFileGrid back;
  RoundTrip(grid, back);
  WorkbookGrid loader;
  FPUCCXLPFileTemp(back, loader);
  // The number the screen's copy shows, not the 12 decimals the workbook shows.
  EXPECT_EQ(loader.CellTypeRC(5, 2), GridCellType::kNumber);
  EXPECT_EQ(loader.NumberRC(5, 2), 0.0523456789012345);
  EXPECT_EQ(loader.TextRC(3, 3), "");  // the loader does not need the names
  EXPECT_EQ(loader.TextRC(4, 3), "Pool 2");
}

// A rate an older workbook holds as text reaches both copies as written, never converted by
// another reading ("1e1" is no 10, "5%" no 0.05): the rates screen and the loader read it by
// the rate's rule. A stored number stays its number.
TEST_F(UnicapRatesImportTest, TextRatesAreKeptAsWritten) {
  WorkbookGrid grid;
  FillScreenGrid(grid);
  ExcelFileGrid spread;
  ExportUnicapRates(grid, spread);
  const char* const texts[] = {"1e1", "5%", "(0.6)", ".045", "2187x"};
  Long row = 7;
  for (const char* t : texts) {
    spread.SetRow(row++);
    spread.SetCol(2);
    spread.SetCellType(ExcelFileGrid::kCellTypeEdit);
    spread.SetValue(String(t));
  }
  ASSERT_TRUE(spread.ExportWorkbook(path_));
  ExcelFileGrid back;
  ASSERT_TRUE(back.ImportWorkbook(path_));
  WorkbookGrid screen;
  WorkbookGrid loader;
  ImportUnicapRates(back, screen);
  FPUCCXLPFileTemp(back, loader);
  row = 7;
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    for (const WorkbookGrid* copy : {&screen, &loader}) {
      EXPECT_EQ(copy->CellTypeRC(row, 2), GridCellType::kText);
      EXPECT_EQ(copy->TextRC(row, 2), t);
    }
    ++row;
  }
  EXPECT_EQ(screen.NumberRC(5, 2), 0.0523456789012345);
  EXPECT_EQ(loader.NumberRC(6, 2), -0.01);
}

}  // namespace
}  // namespace tw
