// The UNICAP rates sheet: opening, the rebuilt layout per UNICAP mode, saving, printing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "input/logic/ucc_sheet.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/heading_widths.h"
#include "platform/gridio/workbook_io.h"

namespace tw::input_test {
namespace {

class UccSheetTest : public CompanyTest {
 protected:
  void Make(int mode, std::vector<Pool> pools) {
    Company c;
    c.unicap = mode;
    c.pools = std::move(pools);
    Create(c);
  }
  std::vector<Pool> FourPoolsWithAGap() { return {{"One", 1, 1000}, {"Two", 1, 2000}, {"", 1, 0}, {"Four", 1, 4000}}; }
  void Open() {
    grid_ = std::make_unique<WorkbookGrid>();
    spread_ = std::make_unique<ExcelFileGrid>();
    ASSERT_TRUE(OpenUccSheet(*grid_, *spread_));
  }
  ScriptedDialogs dialogs_;
  std::unique_ptr<WorkbookGrid> grid_;
  std::unique_ptr<ExcelFileGrid> spread_;
};

TEST_F(UccSheetTest, ANewSheetInModeOne) {
  Make(UnicapOneRate, {{"One", 1, 1000}});
  g.PeriodUnicapRate(1) = 0.04f;
  g.PeriodUnicapRate(2) = 0.05f;
  Open();
  WorkbookGrid& s = *grid_;
  EXPECT_EQ(s.TextRC(1, 1), "TEST COMPANY");
  EXPECT_EQ(s.TextRC(2, 1), "UNICAP RATES SCREEN");
  EXPECT_EQ(s.TextRC(4, 1), "Period");
  EXPECT_EQ(s.TextRC(4, 2), "Rate");
  EXPECT_EQ(s.TextRC(5, 1), "12/31/2008");
  EXPECT_EQ(s.TextRC(104, 1), s.TextRC(104, 1).empty() ? String() : g.PeriodName(100));
  EXPECT_EQ(s.MaxRow(), 104);
  EXPECT_EQ(s.MaxCol(), 5);
  EXPECT_FLOAT_EQ(static_cast<float>(s.NumberRC(5, 2)), 0.04f);
  EXPECT_FLOAT_EQ(static_cast<float>(s.NumberRC(6, 2)), 0.05f);
  Long r = 0, c = 0;
  s.ReadActiveCell(r, c);
  EXPECT_EQ(r, g.PeriodsClosed + 5);
  EXPECT_EQ(c, 2);
}

TEST_F(UccSheetTest, ModeTwoHasAColumnPerNamedPool) {
  Make(UnicapMultipleRates, FourPoolsWithAGap());
  Open();
  WorkbookGrid& s = *grid_;
  EXPECT_EQ(s.TextRC(4, 2), "Pool 1");
  EXPECT_EQ(s.TextRC(4, 3), "Pool 2");
  EXPECT_EQ(s.TextRC(4, 4), "Pool 4");
  EXPECT_EQ(s.TextRC(3, 2), "One");
  EXPECT_EQ(s.TextRC(3, 4), "Four");
  EXPECT_EQ(s.MaxCol(), 5);
}

// Long pool names over the rate columns show whole: each column is as wide as its name
// needs (it once showed "HARDWAR"), the last one too.
TEST_F(UccSheetTest, PoolNamesOverTheRateColumnsShowWhole) {
  Make(UnicapMultipleRates, {{"HARDWARE", 1, 1000}, {"PAINT & SUNDRIES", 1, 2000}, {"OUTDOOR POWER EQUIPMENT", 1, 300}});
  Open();
  WorkbookGrid& s = *grid_;
  EXPECT_EQ(s.SheetName(1), "UNICAP Rates");  // not "Sheet1"
  for (Long c = 2; c <= 4; ++c) {
    const String name = s.TextRC(3, c);
    ASSERT_FALSE(name.empty()) << c;
    // Its column, and the empty ones it runs on into up to the sheet's last column.
    Long room = s.ColWidth(c);
    for (Long k = c + 1; k <= s.MaxCol() && s.TextRC(3, k).empty(); ++k) room += s.ColWidth(k);
    EXPECT_GE(room, GenerousTextWidth(name, s.CellStyle(3, c).font_size, s.CellStyle(3, c).bold)) << name;
  }
}

TEST_F(UccSheetTest, RatesReturnUnderTheirPoolsInPoolOrder) {
  Make(UnicapMultipleRates, FourPoolsWithAGap());
  Open();
  grid_->SetNumberRC(5, 2, 0.01);   // pool 1
  grid_->SetNumberRC(6, 4, 0.044);  // pool 4
  grid_->SetNumberRC(7, 3, 0.022);  // pool 2
  // Columns swapped and renamed in the stored workbook.
  grid_->SetTextRC(4, 2, "Pool 4");
  grid_->SetTextRC(4, 4, "Pool 1");
  grid_->SetTextRC(3, 2, "old name");
  ASSERT_EQ(SaveUccRatesWorkbook(*grid_, *spread_), UccSaveStatus::kSaved);
  Open();
  WorkbookGrid& s = *grid_;
  EXPECT_EQ(s.TextRC(4, 2), "Pool 1");
  EXPECT_EQ(s.TextRC(3, 2), "One");
  EXPECT_EQ(s.NumberRC(6, 2), 0.044);  // what stood under "Pool 1" (column D)
  EXPECT_EQ(s.NumberRC(5, 4), 0.01);   // what stood under "Pool 4" (column B)
  EXPECT_EQ(s.NumberRC(7, 3), 0.022);
  EXPECT_EQ(s.TextRC(5, 2), "");
  EXPECT_EQ(g.PoolUnicapRate(1, 2), 0.044);
  EXPECT_EQ(g.PoolUnicapRate(4, 1), 0.01);
}

TEST_F(UccSheetTest, ABlankSheetIsSavedOnlyAfterYes) {
  Make(UnicapOneRate, {{"One", 1, 1000}});
  Open();
  dialogs_.ExpectMsgBox("BLANK SHEET TO BE SAVED!", "Click Yes to save blank sheet.", vbNo,
                        vbYesNo + vbDefaultButton2);
  EXPECT_EQ(SaveUccRatesWorkbook(*grid_, *spread_), UccSaveStatus::kDeclinedBlank);
  EXPECT_FALSE(Exists("uccrates.xlp"));
  dialogs_.ExpectMsgBox("BLANK SHEET TO BE SAVED!", TextMatch::Any(), vbYes);
  EXPECT_EQ(SaveUccRatesWorkbook(*grid_, *spread_), UccSaveStatus::kSaved);
  EXPECT_TRUE(Exists("uccrates.xlp"));
}

TEST_F(UccSheetTest, TheBackupIsTheWorkbookBeforeTheSave) {
  Make(UnicapOneRate, {{"One", 1, 1000}});
  Open();
  grid_->SetNumberRC(5, 2, 0.03);
  ASSERT_EQ(SaveUccRatesWorkbook(*grid_, *spread_), UccSaveStatus::kSaved);
  EXPECT_FALSE(Exists("uccratesBackup.xls"));
  const std::string first = Bytes("uccrates.xlp");
  Open();
  grid_->SetNumberRC(6, 2, 0.035);
  ASSERT_EQ(SaveUccRatesWorkbook(*grid_, *spread_), UccSaveStatus::kSaved);
  EXPECT_EQ(Bytes("uccratesBackup.xls"), first);
  EXPECT_NE(Bytes("uccrates.xlp"), first);
}

TEST_F(UccSheetTest, ExportThenImportGivesTheSameRates) {
  Make(UnicapMultipleRates, {{"One", 1, 1000}, {"Two", 1, 2000}});
  Open();
  // Every one a rate the rule takes (a fraction from 0 to 1): the save refuses any other.
  const double rates[] = {0.0123456789012345, 0.1, 1.0 / 3.0, 0.9999999999999999, 0.000000001};
  for (int k = 0; k < 5; ++k) grid_->SetNumberRC(5 + k, 2 + k % 2, rates[k]);
  ASSERT_EQ(SaveUccRatesWorkbook(*grid_, *spread_), UccSaveStatus::kSaved);
  Open();
  for (int k = 0; k < 5; ++k) EXPECT_EQ(grid_->NumberRC(5 + k, 2 + k % 2), rates[k]) << k;
}

// A rate written as text on the sheet (an older workbook's, as the import copies it) is saved
// as the number the rate's rule reads from it, never as the grid's own plainer reading of the
// text ("$+0.05" was saved as no rate at all).
TEST_F(UccSheetTest, ATextRateIsSavedAsTheNumberItsRuleReads) {
  Make(UnicapOneRate, {{"One", 1, 1000}});
  Open();
  const struct {
    const char* written;
    double rate;
  } cases[] = {{"$+0.05", 0.05}, {" .07 ", 0.07}, {"0.0425", 0.0425}};
  for (Long k = 0; k < 3; ++k) grid_->SetTextRC(5 + k, 2, cases[k].written);
  ASSERT_EQ(SaveUccRatesWorkbook(*grid_, *spread_), UccSaveStatus::kSaved);
  for (Long k = 0; k < 3; ++k) EXPECT_EQ(grid_->NumberRC(5 + k, 2), cases[k].rate) << cases[k].written;
  Open();
  for (Long k = 0; k < 3; ++k) {
    EXPECT_EQ(grid_->CellTypeRC(5 + k, 2), GridCellType::kNumber) << cases[k].written;
    EXPECT_EQ(grid_->NumberRC(5 + k, 2), cases[k].rate) << cases[k].written;
  }
}

TEST_F(UccSheetTest, AFailedSaveKeepsTheWorkbookAndTellsTheUser) {
  Make(UnicapOneRate, {{"One", 1, 1000}});
  Open();
  grid_->SetNumberRC(5, 2, 0.03);
  ASSERT_EQ(SaveUccRatesWorkbook(*grid_, *spread_), UccSaveStatus::kSaved);
  const std::string saved = Bytes("uccrates.xlp");
  std::filesystem::remove(folder_ / "uccratesBackup.xls");
  std::filesystem::create_directories(folder_ / "uccratesBackup.xls");  // the backup cannot be made
  grid_->SetNumberRC(5, 2, 0.09);
  dialogs_.ExpectMsgBox("UNICAP RATES NOT SAVED", TextMatch::Contains("could not be made"), vbOK);
  EXPECT_EQ(SaveUccRatesWorkbook(*grid_, *spread_), UccSaveStatus::kFailed);
  EXPECT_EQ(Bytes("uccrates.xlp"), saved);
}

TEST_F(UccSheetTest, PrintWidthLastRowAndJob) {
  std::vector<Pool> pools;
  for (int p = 1; p <= 20; ++p) pools.push_back({"P" + std::to_string(p), 1, 100.0 * p});
  Make(UnicapMultipleRates, pools);
  Open();
  grid_->SetNumberRC(30, 21, 0.05);
  SetupUccPrint(*grid_);
  EXPECT_EQ(grid_->PrintRangeText(), "A1:U32");
  EXPECT_TRUE(grid_->LandscapePages());
  EXPECT_EQ(grid_->PrintJobName(), "ReportUNICAPRates");

  Make(UnicapOneRate, {{"One", 1, 1000}});
  Open();
  SetupUccPrint(*grid_);
  EXPECT_EQ(grid_->PrintRangeText(), "A1:E104");  // no positive rate: every row
  EXPECT_FALSE(grid_->LandscapePages());
}

// LakesideStores' UNICAP rates (sample-data/LakesideStores/uccrates.xlp), saved again by
// the screen's Exit and Save after the company is regenerated: the sheet opens on the
// company's own period labels and pool names, each rate kept under its pool and period.
// Runs only on request: TW_WRITE_SAMPLE_DATA=1 input_tests --gtest_filter='UccSampleData.*'
TEST(UccSampleData, WriteLakesideStoresRates) {
  const char* request = std::getenv("TW_WRITE_SAMPLE_DATA");
  if (request == nullptr || std::string(request) != "1") GTEST_SKIP() << "set TW_WRITE_SAMPLE_DATA=1 to write";
  const std::filesystem::path folder = std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "LakesideStores";
  ASSERT_TRUE(std::filesystem::exists(folder / kUccRatesFileName));
  ResetSharedState();
  MapDrive("C:", (folder.parent_path()).string());
  g.WherePath = g.DiskDriveDefault = "C:\\LakesideStores\\";
  g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
  g.HoldGetCoinfoWhereFrom = "sample";
  ASSERT_TRUE(ReadCompanySetup().ok);
  ScriptedDialogs dialogs;
  WorkbookGrid grid;
  ExcelFileGrid spread;
  ASSERT_TRUE(OpenUccSheet(grid, spread));
  for (Integer p = 1; p <= g.PoolCount; ++p) EXPECT_EQ(grid.TextRC(3, p + 1), Trim(g.PoolName(p)));
  EXPECT_EQ(grid.TextRC(5, 1), g.PeriodName(1));
  EXPECT_GT(grid.NumberRC(5, 2), 0);
  ASSERT_EQ(SaveUccRatesWorkbook(grid, spread), UccSaveStatus::kSaved);
  std::filesystem::remove(folder / kUccRatesBackupName);
  UnmapDrive("C:");
  ResetSharedState();
}

}  // namespace
}  // namespace tw::input_test
