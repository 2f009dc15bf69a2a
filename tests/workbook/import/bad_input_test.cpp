// Workbooks the import must survive: hostile files, sheets beyond the component's rows,
// very long cells, formulas, sheets no formatter knows, a Report 23 without its total.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/textfile.h"
#include "tests/workbook/import/import_support.h"
#include "workbook/import/data_input_sheet_import.h"
#include "workbook/import/ipic_reports_import.h"

namespace tw {
namespace {

using testing::SavedBook;

class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSharedState(); }
  void TearDown() override { CloseProblemLog(); }
  // The problem log of the test, opened in the test's folder.
  void OpenLog() {
    std::filesystem::current_path(dir_.path());
    ASSERT_TRUE(OpenProblemLogForOutput());
  }
  String LogText() {
    CloseProblemLog();
    return dir_.Read(kProblemLogFileName);
  }
  ScriptedDialogs dialogs_;
  testing::TempDir dir_;
};

TEST_F(BadInputTest, HostileFilesAreRefusedWithTheirName) {
  for (const char* name : {"205_sst_index_nan.xlsx", "430_style_huge.xlsx", "01_bomb_whitespace_500MB.xlsx",
                           "freexl_iconv_overread.xls"}) {
    ExcelFileGrid spread;
    WorkbookGrid grid;
    const IpicReportsImport r =
        ImportIpicReportsWorkbook(std::string(TW_FIXTURES_DIR) + "/workbook/hostile/" + name, spread, grid);
    EXPECT_FALSE(r.read) << name;
    EXPECT_NE(r.message.find(name), String::npos) << r.message;
    EXPECT_EQ(grid.NumSheets(), 1);
  }
}

// A Report 23 sheet far beyond the 65,536 rows the component keeps: shown cut, with a
// line in the log; its page count is the whole sheet's.
TEST_F(BadInputTest, SixtySixThousandRows) {
  OpenLog();
  const String path = dir_ / "IPICRpts122008.xlsx";
  lxw_workbook* wb = workbook_new(path.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Report 23");
  worksheet_write_string(ws, 0, 0, "ACME", nullptr);
  worksheet_write_string(ws, 7, 0, "Beef", nullptr);
  worksheet_write_number(ws, 7, 2, 5, nullptr);
  worksheet_write_string(ws, 65999, 0, "last", nullptr);
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  ExcelFileGrid spread;
  WorkbookGrid grid;
  const IpicReportsImport r = ImportIpicReportsWorkbook(path, spread, grid);
  ASSERT_TRUE(r.read) << r.message;
  EXPECT_TRUE(r.cells.ok()) << r.cells.firstError;
  EXPECT_EQ(g.noPages23, 66000 / 65 + 1);
  EXPECT_EQ(grid.MaxRow(), kMaxGridRows);
  EXPECT_EQ(grid.NumberRC(8, 3), 5);
  EXPECT_NE(LogText().find("only the first 65535 rows"), std::string::npos);
}

// The library stores 0 for every formula and marks the workbook to be recalculated when it is
// opened: a plain-number formula is worked out, never read as its stored 0.
TEST_F(BadInputTest, LongCellsFormulasAndUnknownSheets) {
  const String path = dir_ / "IPICRpts122008.xlsx";
  lxw_workbook* wb = workbook_new(path.c_str());
  lxw_worksheet* r23 = workbook_add_worksheet(wb, "Report 23");
  worksheet_write_string(r23, 8, 0, "Beef", nullptr);
  worksheet_write_string(r23, 8, 1, "SAF11", nullptr);
  worksheet_write_formula(r23, 8, 2, "=1234", nullptr);  // stored 0
  worksheet_write_string(r23, 9, 0, "No result", nullptr);
  lxw_worksheet* other = workbook_add_worksheet(wb, "Summary");
  worksheet_write_string(other, 0, 0, "kept", nullptr);
  worksheet_write_number(other, 1, 1, 2.5, nullptr);
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  ExcelFileGrid spread;
  WorkbookGrid grid;
  const IpicReportsImport r = ImportIpicReportsWorkbook(path, spread, grid);
  ASSERT_TRUE(r.read) << r.message;
  grid.SetSheet(1);
  EXPECT_EQ(grid.NumberRC(9, 3), 1234);  // worked out, not the stored 0
  grid.SetSheet(2);
  EXPECT_EQ(grid.SheetName(2), "Summary");
  EXPECT_EQ(grid.TextRC(1, 1), "kept");
  EXPECT_EQ(grid.NumberRC(2, 2), 2.5);
}

// A formula the reader does not work out, in a workbook marked to be recalculated: its stored
// result is not its value, so the workbook is refused naming the file, sheet, cell and formula,
// and the grid keeps what it held.
TEST_F(BadInputTest, AFormulaToBeRecalculatedRefusesTheWorkbook) {
  const String path = dir_ / "IPICRpts122008.xlsx";
  lxw_workbook* wb = workbook_new(path.c_str());
  lxw_worksheet* r23 = workbook_add_worksheet(wb, "Report 23");
  worksheet_write_string(r23, 8, 0, "Beef", nullptr);
  worksheet_write_formula_num(r23, 8, 2, "=1000+234", nullptr, 1234);
  worksheet_write_formula(r23, 9, 2, "=A1", nullptr);
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  ExcelFileGrid spread;
  WorkbookGrid grid;
  grid.SetTextRC(1, 1, "before");
  const IpicReportsImport r = ImportIpicReportsWorkbook(path, spread, grid);
  EXPECT_FALSE(r.read);
  EXPECT_NE(r.message.find(path + ": cell C9 of the sheet \"Report 23\" holds the formula =1000+234, and the "
                                  "workbook asks to be recalculated when it is opened"),
            String::npos)
      << r.message;
  EXPECT_EQ(grid.TextRC(1, 1), "before");
}

TEST_F(BadInputTest, AFortyThousandCharacterCell) {
  SavedBook b({"Report 23", "Report 24"});
  const String longText(40000, 'A');
  b.Sheet(1).Text(9, 1, longText).Text(9, 2, "SAF11").Text(9, 7, longText);
  b.Sheet(2).Text(8, 1, longText).Text(8, 6, longText);
  ExcelFileGrid spread;
  WorkbookGrid grid;
  b.Load(spread);
  const IpicReportsImport r = ImportIpicReportsWorkbook(b.Path("IPICRpts122008.xlp"), spread, grid);
  ASSERT_TRUE(r.read) << r.message;
  grid.SetSheet(1);
  EXPECT_EQ(grid.TextRC(9, 1), spread.Book().SheetData(1).Cell(9, 1)->text);
  EXPECT_GE(grid.TextRC(9, 1).size(), 32767u);
  grid.SetSheet(2);
  EXPECT_EQ(grid.TextRC(8, 6).size(), grid.TextRC(8, 1).size());
}

TEST_F(BadInputTest, AReport23WithoutGrandTotalProjectsEveryLine) {
  SavedBook b({"Report 23"});
  b.Text(8, 1, "POOL NUMBER: 2");
  b.Text(9, 1, "Beef").Text(9, 2, "SAF1").Num(9, 3, 5, "0");
  b.Text(10, 1, "Pork").Text(10, 2, "SAF2").Num(10, 3, 6, "0");
  ExcelFileGrid spread;
  WorkbookGrid grid;
  b.Load(spread);
  EXPECT_TRUE(ProjectFromReport23Sheets(spread, grid));
  EXPECT_EQ(grid.TextRC(9, 1), "SAF2");
  EXPECT_EQ(grid.TextRC(9, 2), "2");
  EXPECT_EQ(grid.LastUsedRow(), 9);
}

// A conversion that fails is one line in the problem log, never a message per cell.
TEST_F(BadInputTest, FailedConversionsAreLoggedOnce) {
  OpenLog();
  SavedBook b;
  for (Long r = 8; r < 8 + 30; ++r) b.Text(r, 1, "Cat").Text(r, 3, "n/a");
  ExcelFileGrid spread;
  WorkbookGrid grid;
  b.Load(spread);
  const ImportResult r = ImportReport24(spread, grid);
  EXPECT_EQ(r.failures, 30);
  EXPECT_EQ(grid.TextRC(8, 3), "n/a");
  const std::string log = LogText();
  EXPECT_NE(log.find(" Import of Sheet1: row 8, column 3: "), std::string::npos) << log;
  EXPECT_NE(log.find(": 10 more cells not converted"), std::string::npos) << log;
}

// The page-count lines of the paged layouts: Report 23 writes its line before and after
// it sets noPages23, with Report23Rows; the others once, without.
TEST_F(BadInputTest, PageCountLogLines) {
  OpenLog();
  const ScopedFixedClock clock(DateSerial(2009, 1, 15) + TimeSerial(9, 5, 7).serial);
  SavedBook b({"Report 23", "Report 24"});
  b.Sheet(1).Text(70, 1, "last");
  b.Sheet(2).Text(8, 1, "Food");
  ExcelFileGrid spread;
  b.Load(spread);
  g.Report23Rows = 44;
  g.noPages23 = 0;
  WorkbookGrid grid;
  ImportReport23(spread, grid);
  spread.SetActiveSheetNumber(2);
  WorkbookGrid grid24;
  ImportReport24(spread, grid24);
  const std::string log = LogText();
  const std::string stamp = "1/15/2009 9:05:07 AM";
  EXPECT_NE(log.find("+++++++ 3 ++++++++ noPages23 in Spread8Formats ++++++++++++++++   0  44   " + stamp),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("+++++++ 3 ++++++++ noPages23 in Spread8Formats ++++++++++++++++   2  44   " + stamp),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("+++++++ 7 ++++++++ noPages23 in Spread8Formats ++++++++++++++++   2  " + stamp), std::string::npos)
      << log;
}

}  // namespace
}  // namespace tw
