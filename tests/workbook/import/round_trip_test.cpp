// A reports workbook saved by the export formatters and viewed again by the import: every
// member in both layouts, cost and retail; the same workbook as an Excel 97-2003 file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "tests/platform/gridio/biff8_writer.h"
#include "tests/workbook/import/import_support.h"
#include "workbook/export/ipic_reports_export.h"
#include "workbook/import/ipic_reports_import.h"

namespace tw {
namespace {

// Builds a five-sheet reports workbook in memory, saves it with the export, reads it back with the
// import and checks the cells that come out. RenderedWorkbook fills the grid in the plain or the
// weighted layout, and SaveAndView takes it through the file into a fresh view. One test checks
// chosen cells in that view; the other two write the saved file again by another writer and
// compare both views with CompareViews. The numbers the tests expect are those typed into
// RenderedWorkbook, so the two change together.
void Format(WorkbookGrid& g, Long r, Long c, const char* picture) {
  g.SetSelection(r, c, r, c);
  g.SetNumberFormat(picture);
}

// Works on the current sheet and must run before the sheet's own cells are set: sheets 3 and 5
// write over some of the headings it leaves in row 6.
void Titles(WorkbookGrid& g, Long cols) {
  g.SetTextRC(1, 1, "ACME HARDWARE");
  g.SetTextRC(2, 1, "IPIC LIFO INDEX CALCULATION");
  g.SetTextRC(3, 1, "FOR THE YEAR ENDED 12/31/2008");
  for (Long c = 1; c <= cols; ++c) g.SetTextRC(6, c, "HEAD " + std::to_string(c));
}

// The report sheets as the reports window renders them (a few rows each).
void RenderedWorkbook(WorkbookGrid& g, bool weighted) {
  g.SetNumSheets(5);
  const char* names[] = {"Report 23S", "Report 23", "Report 24", "Report 25", "Report 26"};
  // Sheets count from 1 and the array from 0, hence the s - 1.
  for (Long s = 1; s <= 5; ++s) g.SetSheetName(s, names[s - 1]);

  g.SetSheet(1);
  Titles(g, 10);
  g.SetTextRC(8, 1, "1");
  g.SetTextRC(8, 2, "HARDWARE");
  g.SetNumberRC(8, 3, 1234567);
  g.SetNumberRC(8, 4, 1.023456);
  g.SetNumberRC(8, 7, 4567);
  Format(g, 8, 3, "#,##0");
  Format(g, 8, 4, "0.000000");
  Format(g, 8, 7, "#,##0");
  g.SetTextRC(9, 2, "  Total/Averages");
  g.SetNumberRC(9, 3, 1234567);
  Format(g, 9, 3, "#,##0");
  g.SetTextRC(11, 1, "Notes: FIFO pools are not indexed.");

  g.SetSheet(2);
  Titles(g, weighted ? 11 : 7);
  if (weighted) g.SetTextRC(7, 3, "WEIGHT");
  g.SetTextRC(8, 1, "POOL NUMBER: 1");
  g.SetTextRC(9, 1, "Beef");
  g.SetTextRC(9, 2, "SAF111");
  // The weight takes column 3 and reorders the rest: the index is in column 4 and the dollars in
  // column 5, where the plain layout has dollars, percentage and index in columns 3, 4 and 5.
  // Weights and percentages are set as text here, but as formatted numbers in the plain layout.
  if (weighted) {
    g.SetTextRC(9, 3, "0.1234");
    g.SetNumberRC(9, 4, 1.0345);
    g.SetNumberRC(9, 5, 1234567);
    g.SetTextRC(9, 6, "12.5%");
    g.SetNumberRC(9, 7, 17);
    g.SetTextRC(9, 8, "12");
    g.SetNumberRC(9, 9, 0.25);
    Format(g, 9, 4, "0.000000");
    Format(g, 9, 5, "#,##0");
    g.SetTextRC(10, 1, " Totals/Weighted average pool index");
  } else {
    g.SetNumberRC(9, 3, 12345);
    g.SetNumberRC(9, 4, 0.125);
    g.SetNumberRC(9, 5, 1.0345);
    g.SetNumberRC(9, 6, 15432);
    Format(g, 9, 3, "#,##0");
    Format(g, 9, 4, "0.00%");
    Format(g, 9, 5, "0.000000");
    Format(g, 9, 6, "#,##0");
  }
  g.SetTextRC(11, 1, "GRAND TOTAL INVENTORY DOLLARS");
  // The total stands under the dollars of row 9, so its column moves with the layout.
  g.SetNumberRC(11, weighted ? 5 : 3, 1234567);
  g.SetTextRC(12, 1, "IPIC data file: DATA.XLP");

  g.SetSheet(3);
  Titles(g, 7);
  if (weighted) g.SetTextRC(7, 3, "WEIGHT");
  g.SetTextRC(6, 1, "CPI CATEGORIES");
  g.SetTextRC(8, 1, "Beef");
  g.SetTextRC(8, 2, "SAF111");
  // The three numbers start one column later when a weight is shown: columns 4 to 6 instead of 3
  // to 5. Either way column 7 stays free for the text. The third is the ratio of the first two,
  // 187.125 / 180.5 = 1.036704.
  const Long first = weighted ? 4 : 3;
  if (weighted) g.SetTextRC(8, 3, "0.1234");
  g.SetNumberRC(8, first, 187.125);
  g.SetNumberRC(8, first + 1, 180.5);
  g.SetNumberRC(8, first + 2, 1.036704);
  g.SetTextRC(8, 7, "INDEX USED");
  g.SetTextRC(10, 1, "IPIC data file: DATA.XLP");

  g.SetSheet(4);
  Titles(g, 7);
  g.SetTextRC(7, 1, "Beef");
  g.SetTextRC(7, 2, "SAF111");
  g.SetTextRC(7, 3, "Old category");
  g.SetNumberRC(7, 6, 1234567);
  g.SetTextRC(7, 7, "discontinued");

  g.SetSheet(5);
  Titles(g, 4);
  g.SetTextRC(5, 1, "CURRENT-YEAR COST:");
  g.SetTextRC(6, 1, "1");
  g.SetTextRC(6, 2, "HARDWARE");
  g.SetNumberRC(6, 3, 50000);
  g.SetNumberRC(6, 4, 0.237);
  Format(g, 6, 4, "0.0%");
  g.SetSheet(1);
}

// Compares two views of the same workbook cell by cell: the same sheets; every number of
// `expected` within 0.5 in `actual`; every text the same, or the same number where it
// shows one. Returns the cells compared.
Long CompareViews(WorkbookGrid& expected, WorkbookGrid& actual) {
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_EQ(actual.NumSheets(), expected.NumSheets());
  Long compared = 0;
  // The smaller count keeps both grids within their sheets; a missing sheet has already failed the
  // check above.
  for (Long s = 1; s <= std::min(expected.NumSheets(), actual.NumSheets()); ++s) {
    EXPECT_EQ(actual.SheetName(s), expected.SheetName(s));
    expected.SetSheet(s);
    actual.SetSheet(s);
    // Only the cells of `expected` are walked, so a cell that `actual` has in addition is not
    // looked at. Both grids are left on the last sheet compared.
    expected.CurrentSheetData().ForEachCell([&](Long row, Long col, const GridCell& cell) {
      SCOPED_TRACE(expected.SheetName(s) + " " + std::to_string(row) + "," + std::to_string(col));
      if (cell.type == GridCellType::kNumber) {
        EXPECT_NEAR(actual.NumberRC(row, col), cell.number, 0.5);
        ++compared;
      } else if (cell.type == GridCellType::kText && actual.CellTypeRC(row, col) == GridCellType::kText) {
        double a = 0, b = 0;
        // Text showing a number is compared by value, so the two files may write the same number
        // differently.
        if (!TextShowsNumber(cell.text, a)) {
          EXPECT_EQ(actual.TextRC(row, col), cell.text);
        } else if (TextShowsNumber(actual.TextRC(row, col), b)) {
          EXPECT_NEAR(a, b, 0.5);
        }
        ++compared;
      }
    });
  }
  // Number cells count whether they match or not, text cells only where both views hold text. The
  // callers ask for more than 40, so a nearly empty view cannot pass for lack of anything to
  // compare.
  return compared;
}

class RoundTripTest : public ::testing::Test {
 protected:
  // The state in `g` outlives a test, so each one starts from a reset. Passes of a loop within a
  // test are not reset between; SaveAndView sets the two options it needs each time.
  void SetUp() override { ResetSharedState(); }
  // Saves the rendered workbook through the export and views it again.
  void SaveAndView(bool weighted, Integer retailOrCost, ExcelFileGrid& spread, WorkbookGrid& view) {
    WorkbookGrid rendered;
    RenderedWorkbook(rendered, weighted);
    IpicExportSettings settings;
    settings.retailOrCost = retailOrCost;
    // This setting picks the weighted layout in the export and has to agree with the layout just
    // rendered.
    settings.tenPercentPools0 = weighted ? 1 : 0;
    settings.cpiInUse = 1;
    // The name is fixed, so each call in a test saves to the same path, and the LibreOffice test
    // relies on it to find the file.
    const String path = dir_ / "IPICRpts122008.xlp";
    const IpicReportsSaveResult saved = WriteIpicReportsWorkbook(rendered, settings, {path});
    ASSERT_TRUE(saved.ok()) << saved.error;
    g.RetailOrCost = retailOrCost;
    g.TenPercentPools(0) = 0;  // the option at viewing time does not decide the layout
    const IpicReportsImport r = ImportIpicReportsWorkbook(path, spread, view);
    ASSERT_TRUE(r.read) << r.message;
    EXPECT_TRUE(r.cells.ok()) << r.cells.firstError;
  }
  ScriptedDialogs dialogs_;
  testing::TempDir dir_;
};

TEST_F(RoundTripTest, EveryMemberInBothLayoutsCostAndRetail) {
  for (bool weighted : {false, true}) {
    // 2 is cost and 1 is retail; with the two layouts that makes four passes, each with new grids.
    for (Integer basis : {2, 1}) {
      SCOPED_TRACE(std::string(weighted ? "weights " : "plain ") + (basis == 2 ? "cost" : "retail"));
      ExcelFileGrid spread;
      WorkbookGrid v;
      SaveAndView(weighted, basis, spread, v);
      ASSERT_EQ(v.NumSheets(), 5);
      v.SetSheet(1);
      // The rendered cell held "HEAD 1", so this title comes from the formatters.
      EXPECT_EQ(v.TextRC(6, 1), "POOL");
      EXPECT_EQ(v.NumberRC(8, 3), 1234567);
      EXPECT_NEAR(v.NumberRC(8, 4), 1.023456, 1e-9);
      EXPECT_EQ(v.TextRC(11, 1), "Notes: FIFO pools are not indexed.");
      v.SetSheet(2);
      EXPECT_EQ(v.TextRC(9, 2), "SAF111");
      EXPECT_EQ(v.TextRC(11, 1), "GRAND TOTAL INVENTORY DOLLARS");
      if (weighted) {
        EXPECT_EQ(v.TextRC(9, 3), "0.1234");
        EXPECT_EQ(v.TextRC(9, 5), "1,234,567");
        // Nothing was rendered in this cell: the label of row 10 was set in column 1 alone.
        EXPECT_EQ(v.TextRC(10, 8), "Pool");
        EXPECT_EQ(v.MaxCol(), 11);
      } else {
        EXPECT_EQ(v.NumberRC(9, 3), 12345);
        // 0.125 under the picture 0.00%.
        EXPECT_EQ(v.TextRC(9, 4), "12.50%");
        EXPECT_EQ(v.TextRC(9, 5), "1.034500");
        EXPECT_EQ(v.TextRC(9, 6), "15,432");
        EXPECT_EQ(v.NumberRC(11, 3), 1234567);
      }
      v.SetSheet(3);
      const Long first = weighted ? 4 : 3;
      // Row 5 of this sheet was rendered empty, and the text follows the first number's column.
      EXPECT_EQ(v.TextRC(5, first), "-BLS");
      EXPECT_NEAR(v.NumberRC(8, first), 187.125, 1e-9);
      EXPECT_EQ(v.TextRC(8, first), "187.125");  // the file's three decimals, whatever the option at viewing time
      if (weighted) {
        // The test gives cpiInUse to the export settings only and never sets these fields of `g`
        // itself.
        EXPECT_EQ(g.CpiInUse, 1);
        EXPECT_EQ(g.PpiInUse, 0);
        EXPECT_EQ(v.TextRC(8, 6), "1.036704");
      }
      v.SetSheet(4);
      EXPECT_EQ(v.TextRC(7, 3), "Old category");
      EXPECT_EQ(v.NumberRC(7, 6), 1234567);
      // Rendered without a number format, so the commas are added on the way; the same goes for
      // the 50,000 on sheet 5.
      EXPECT_EQ(v.TextRC(7, 6), "1,234,567");
      v.SetSheet(5);
      EXPECT_EQ(v.TextRC(6, 2), "HARDWARE");
      EXPECT_EQ(v.TextRC(6, 3), "50,000");
      EXPECT_NEAR(v.NumberRC(6, 4), 0.237, 1e-12);
      EXPECT_EQ(v.TextRC(6, 4), "23.7%");
    }
  }
}

// The saved workbook rewritten as an Excel 97-2003 file (values only: freexl gives no
// formats) shows the same values.
TEST_F(RoundTripTest, TheSameWorkbookAsXlsImportsAlike) {
  for (bool weighted : {false, true}) {
    SCOPED_TRACE(weighted ? "weights" : "plain");
    ExcelFileGrid spread;
    WorkbookGrid fromXlsx;
    SaveAndView(weighted, 2, spread, fromXlsx);
    std::vector<testing::Biff8Sheet> sheets;
    for (Long s = 1; s <= spread.SheetCount(); ++s) {
      // SheetName() takes no number and answers for the active sheet, while SheetData(s) is asked
      // by number.
      spread.SetActiveSheetNumber(s);
      testing::Biff8Sheet sheet{spread.SheetName(), {}};
      spread.Book().SheetData(s).ForEachCell([&](Long r, Long c, const GridCell& cell) {
        // The writer's rows and columns count from 0 and the grid's from 1: row 8, column 3 goes
        // out as 7, 2. Cells that are neither number nor text are left out.
        if (cell.type == GridCellType::kNumber)
          sheet.cells.push_back({testing::Biff8Cell::kNumber, static_cast<int>(r - 1), static_cast<int>(c - 1), cell.number, ""});
        else if (cell.type == GridCellType::kText)
          sheet.cells.push_back({testing::Biff8Cell::kText, static_cast<int>(r - 1), static_cast<int>(c - 1), 0, cell.text});
      });
      sheets.push_back(sheet);
    }
    dir_.Write("IPICRpts122008.xls", testing::Biff8Writer::Workbook(sheets));
    ExcelFileGrid xls;
    WorkbookGrid fromXls;
    const IpicReportsImport r = ImportIpicReportsWorkbook(dir_ / "IPICRpts122008.xls", xls, fromXls);
    ASSERT_TRUE(r.read) << r.message;
    EXPECT_GT(CompareViews(fromXlsx, fromXls), 40);
  }
}

// A copy that LibreOffice re-saves imports alike (skipped where LibreOffice is missing).
TEST_F(RoundTripTest, ACopyLibreOfficeResavesImportsAlike) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  ExcelFileGrid spread;
  WorkbookGrid fromOurs;
  SaveAndView(true, 2, spread, fromOurs);
  // copy_file throws when the target exists, so the folder must not hold an .xlsx of this name
  // yet.
  std::filesystem::copy_file(dir_ / "IPICRpts122008.xlp", dir_ / "IPICRpts122008.xlsx");
  // A profile of its own keeps the run apart from the user's LibreOffice settings. It lies under
  // the working directory, not in the test's folder.
  const std::string profile = "file://" + (std::filesystem::current_path() / "lo-profile").string();
  // The converted file keeps its name, so it goes to the subfolder lo instead of over its source.
  const std::string cmd = "cd '" + dir_.path() + "' && mkdir -p lo && HOME='" + dir_.path() +
                          "' soffice -env:UserInstallation=" + profile +
                          " --headless --convert-to xlsx --outdir lo IPICRpts122008.xlsx >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ExcelFileGrid resaved;
  WorkbookGrid fromLibreOffice;
  const IpicReportsImport r = ImportIpicReportsWorkbook(dir_ / "lo/IPICRpts122008.xlsx", resaved, fromLibreOffice);
  ASSERT_TRUE(r.read) << r.message;
  EXPECT_GT(CompareViews(fromOurs, fromLibreOffice), 40);
}

}  // namespace
}  // namespace tw
