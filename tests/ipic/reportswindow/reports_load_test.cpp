// The load of the IPIC reports window without windows: Report 23S with its LIFO columns
// and index block, the hand-over to the LIFO inputs file, Reports 23 and 24, the twins,
// the workbook file and the view-only open.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/engine/current_period.h"
#include "core/files/company_transaction.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "ipic/reportswindow/logic/page_setup.h"
#include "ipic/reportswindow/logic/reports_file.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/fs/path.h"
#include "platform/gridio/workbook_io.h"
#include "shell/logic/main_menu_checks.h"
#include "tests/ipic/reportswindow/reports_fixtures.h"
#include "tests/support/company_folder_test.h"

namespace tw {
namespace {

using rwtest::PutRows;

std::string FileBytes(const String& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ReportsLoadTest : public test_support::CompanyFolderTest {
 protected:
  ReportsLoadTest() : CompanyFolderTest("tw_ipicrpts_") {}

  // Renders the run in the shared state into book_; returns what Run returned.
  bool Render() {
    book_.Reset();
    load_ = std::make_unique<IpicReportsLoad>(book_, host_);
    return load_->Run();
  }
  // The engine's results for `pool` with the given inputs.
  std::array<Double, 3> EngineResults(Integer pool, Double fifo, Double index) {
    g.CurrentPool = pool;
    g.CurrentFifo = fifo;
    g.CurrentIndexInput = index;
    g.CurrentInventoryAtBase = 0;
    EXPECT_TRUE(ComputeCurrentPeriod().ok);
    return {g.CurrentLifoExpense, g.CurrentLifoInventory, fifo - g.CurrentLifoInventory};
  }

  IpicReportsHost host_;
  WorkbookGrid book_;
  std::unique_ptr<IpicReportsLoad> load_;
};

TEST_F(ReportsLoadTest, Report23SCellsBecomeNumbersWithTheFormatOfTheirColumn) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  PutRows(g.Report23STable, 6, {{"", "", "", "", "", "", "99"}});  // a number in the headings
  g.Report23STable(9, 4) = "1";
  g.Report23STable(9, 5) = "0";
  g.PeriodsClosed = 3;
  g.IpicPeriod = 2;  // not the next period: no LIFO columns, no block
  ASSERT_TRUE(Render()) << load_->failure;
  book_.SetSheet(1);
  EXPECT_EQ(book_.CellTypeRC(8, 3), GridCellType::kNumber);
  EXPECT_EQ(book_.NumberRC(8, 3), 1234567);
  book_.SetSelection(8, 3, 8, 3);
  EXPECT_EQ(book_.NumberFormat(), "#,###");
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 4), 1.05);
  book_.SetSelection(8, 4, 8, 4);
  EXPECT_EQ(book_.NumberFormat(), "#.000000");
  book_.SetSelection(9, 4, 9, 4);  // "1": a whole-number index
  EXPECT_EQ(book_.NumberFormat(), "#,###");
  EXPECT_EQ(book_.CellTypeRC(9, 5), GridCellType::kText);  // "0" stays text
  EXPECT_EQ(book_.TextRC(9, 5), "0");
  EXPECT_EQ(book_.CellTypeRC(6, 7), GridCellType::kText);  // heading rows are never converted
  EXPECT_EQ(book_.CellTypeRC(8, 1), GridCellType::kText);  // nor columns 1 and 2
  EXPECT_EQ(book_.TextRC(10, 2), kTotalsLabel);
  EXPECT_EQ(book_.ColWidth(2), 7500);
  EXPECT_EQ(book_.SheetName(1), "Report 23S");
  EXPECT_EQ(book_.SheetName(2), "Report 23");
  EXPECT_EQ(book_.SheetName(3), "Report 24");
  EXPECT_EQ(book_.NumSheets(), 3);
  EXPECT_FALSE(load_->closeButtonsShown);  // not the next period
}

TEST_F(ReportsLoadTest, LongDataFileLineIsSetSmallerAndFullFactorWidensThePoolNames) {
  for (const auto& [length, size] : {std::pair<int, double>{121, 8}, {120, 10}}) {
    rwtest::WriteTwoPoolCompany(Folder());
    rwtest::TwoPoolSummary();
    g.InflationFactorPercent() = "100";
    String line = "IPIC data file used for calculations: ";
    line += String(static_cast<size_t>(length) - line.size(), 'X');
    g.Report23STable(13, 1) = line;
    ASSERT_TRUE(Render()) << load_->failure;
    book_.SetSheet(1);
    book_.SetSelection(13, 1, 13, 1);
    EXPECT_EQ(book_.SelectionFontSize(), size) << length;
    EXPECT_EQ(book_.ColWidth(2), 8500);
  }
}

TEST_F(ReportsLoadTest, CostCompanyShowsTheLifoResultsOfEachNamedPoolAndTheirSums) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  const std::string inputsBefore = FileBytes(g.CurrentInputsFile);
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_EQ(load_->LifoResultsShown, 1);
  EXPECT_EQ(load_->IndexBlockShown, 0);
  EXPECT_TRUE(load_->closeButtonsShown);
  WorkbookGrid expected;
  const auto pool1 = EngineResults(1, 1234567, 1.05);
  const auto pool2 = EngineResults(2, 500000, 1.02);
  book_.SetSheet(1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(book_.NumberRC(8, 6 + k), pool1[static_cast<size_t>(k)], 1e-6) << k;
    EXPECT_NEAR(book_.NumberRC(9, 6 + k), pool2[static_cast<size_t>(k)], 1e-6) << k;
    EXPECT_NEAR(book_.NumberRC(10, 6 + k), pool1[static_cast<size_t>(k)] + pool2[static_cast<size_t>(k)], 1e-6);
  }
  EXPECT_EQ(book_.TextRC(6, 6), "LIFO");
  EXPECT_EQ(book_.TextRC(7, 6), "EXPENSE");
  EXPECT_EQ(book_.TextRC(7, 7), "INVENTORY");
  EXPECT_EQ(book_.TextRC(7, 8), "RESERVE");
  // The "10%" note line is no pool row.
  EXPECT_EQ(book_.TextRC(12, 6), "");
  // Without the block the run's inputs file is left as it was.
  EXPECT_EQ(FileBytes(g.CurrentInputsFile), inputsBefore);
  EXPECT_EQ(load_->savedPath, Folder() + "IPICRpts122004.xlp");
}

TEST_F(ReportsLoadTest, RunForAnotherPeriodLeavesTheInputsFileUntouched) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.Multiply80PercentCumulative() = 1;
  g.IpicPeriod = 3;
  const std::string inputsBefore = FileBytes(g.CurrentInputsFile);
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_EQ(load_->IndexBlockShown, 0);
  EXPECT_EQ(load_->LifoResultsShown, 0);
  EXPECT_EQ(FileBytes(g.CurrentInputsFile), inputsBefore);
  // The display decision changes no setting.
  EXPECT_EQ(g.Multiply80PercentCumulative(), 1);
}

struct IndexBlockCase {
  double proForma;
  double c4, c6, c7, c10;
};

TEST_F(ReportsLoadTest, IndexBlockDerivesTheCurrentIndexAndHandsItToTheInputsFile) {
  for (const IndexBlockCase& c : {IndexBlockCase{0, 1.125, 1.18125, 1.145, 1.040909},
                                  IndexBlockCase{1.2, 1.2, 1.26, 1.208, 1.098182}}) {
    rwtest::WriteTwoPoolCompany(Folder());
    rwtest::TwoPoolSummary();
    g.Multiply80PercentCumulative() = 1;
    if (c.proForma > 0) {
      g.ProFormaCumIndex(1, 1) = c.proForma;
      g.ProFormaIndexesLoaded = 1;
    }
    ASSERT_TRUE(Render()) << load_->failure;
    EXPECT_EQ(load_->IndexBlockShown, 1);
    book_.SetSheet(1);
    EXPECT_DOUBLE_EQ(book_.NumberRC(8, 5), 1.1);
    EXPECT_DOUBLE_EQ(book_.NumberRC(8, 4), c.c4);
    EXPECT_DOUBLE_EQ(book_.NumberRC(8, 6), c.c6);
    EXPECT_DOUBLE_EQ(book_.NumberRC(8, 7), c.c7);
    EXPECT_DOUBLE_EQ(book_.NumberRC(8, 8), 1.05);
    EXPECT_DOUBLE_EQ(book_.NumberRC(8, 10), c.c10);
    EXPECT_EQ(book_.TextRC(4, 4), "(4)");
    EXPECT_EQ(book_.TextRC(4, 10), "(10)");
    EXPECT_EQ(book_.TextRC(5, 4), "------------CUMULATIVE INDEXES------------");
    EXPECT_EQ(book_.TextRC(7, 11), "EXPENSE ");
    EXPECT_EQ(book_.ZoomPercent(), 90);
    // The explanations start two rows below the last text of column 1.
    EXPECT_EQ(book_.TextRC(15, 1), "The calculations involved for the index columns above are explained below:");
    EXPECT_EQ(book_.TextRC(16, 1).substr(0, 9), "Column 4-");
    EXPECT_EQ(book_.TextRC(22, 1).substr(0, 10), "Column 10-");
    // LIFO results of the derived index in columns 11 to 13.
    const auto pool1 = EngineResults(1, 1234567, c.c10);
    EXPECT_NEAR(book_.NumberRC(8, 12), pool1[1], 1e-6);
    // The hand-over: the inputs file now holds the derived index.
    g.ResizePoolInputArrays(g.PoolCount);
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), c.c10);
    g.ProFormaCumIndex.Clear();
    g.ProFormaIndexesLoaded = 0;
  }
}

TEST_F(ReportsLoadTest, FullFactorWithoutProFormaHasNoExplanationsAndZoom100) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.InflationFactorPercent() = "100";
  g.InflationFactor = 1.0f;
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_EQ(load_->FullFactorNoProForma, 1);
  book_.SetSheet(1);
  EXPECT_EQ(book_.ZoomPercent(), 100);
  EXPECT_EQ(book_.TextRC(15, 1), "");
}

TEST_F(ReportsLoadTest, PriorIndexOfZeroLeavesTheDerivedColumnsEmpty) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.Multiply80PercentCumulative() = 1;
  g.IpicPeriod = 1;  // the first period: column 5 keeps the table's "0" of pool 2
  g.PeriodsClosed = 0;
  g.Report23STable(8, 5) = "0";
  ASSERT_TRUE(Render()) << load_->failure;
  book_.SetSheet(1);
  for (const Long c : {4L, 6L, 7L}) EXPECT_EQ(book_.TextRC(8, c), "") << c;
  EXPECT_EQ(book_.TextRC(8, 10), "");
}

TEST_F(ReportsLoadTest, PoolNumbersOutsideTheCompanyGetNoResultsAndDoNotStopTheLoad) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.Multiply80PercentCumulative() = 1;
  PutRows(g.Report23STable, 8, {{"151", "STRAY", "1,000", "1.01", "1.008"}, {"0", "ZERO", "5", "1", "1"}});
  ASSERT_TRUE(Render()) << load_->failure;
  book_.SetSheet(1);
  EXPECT_EQ(book_.TextRC(8, 11), "");
  EXPECT_TRUE(FileExists(load_->savedPath));
}

TEST_F(ReportsLoadTest, SecondTotalsRowSumsItsOwnPools) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  PutRows(g.Report23STable, 10, {{""}, {"2", "PAINT", "500,000", "1.02", "1.016"}, {""}});
  ASSERT_TRUE(Render()) << load_->failure;
  book_.SetSheet(1);
  const auto pool2 = EngineResults(2, 500000, 1.02);
  EXPECT_EQ(book_.TextRC(12, 2), kTotalsLabel);
  EXPECT_NEAR(book_.NumberRC(12, 7), pool2[1], 1e-6);
}

TEST_F(ReportsLoadTest, DualIndexTwinHandsTheInflatorIndexToTheInputsFile) {
  rwtest::WriteTwoPoolCompany(Folder(), false, DualIndex);
  rwtest::TwoPoolSummary();
  g.Multiply80PercentCumulative() = 1;
  rwtest::Summary23SHeadings(g.Report23SITable, "IPIC LIFO INFLATOR INDEX SUMMARY BY POOL  REPORT 23S-I");
  PutRows(g.Report23SITable, 8, {{"1", "HARDWARE", "1,234,567", "1.050000", "1.040000"}, {""}});
  g.ProFormaCumIndex(1, 1) = 1.10;
  g.ProFormaIndexesLoaded = 1;
  histco::PatchHistory(Folder(), 1, 1, 3, LayerField::CumulativeIndex, 1.08, true);
  RememberCompanyOnDisk(Folder());
  g.SecondDollarColumn = 0;
  ASSERT_TRUE(Render()) << load_->failure;
  ASSERT_EQ(book_.NumSheets(), 6);
  EXPECT_EQ(book_.SheetName(4), "Report 23S-I");
  EXPECT_EQ(book_.SheetName(6), "Report 24-I");
  book_.SetSheet(4);
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 6), 1.155);
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 7), 1.124);
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 10), 1.040741);
  g.ResizePoolInputArrays(g.PoolCount);
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(1), 1.040741);
}

TEST_F(ReportsLoadTest, Reports23And24KeepMarksAsTextAndFormatTheirNumbers) {
  for (const int cpi : {1, 0}) {
    rwtest::WriteTwoPoolCompany(Folder());
    rwtest::TwoPoolSummary();
    rwtest::SmallDetailReports();
    g.CpiInUse = cpi;
    g.PoolCostCompsAfterIndex() = 1;
    ASSERT_TRUE(Render()) << load_->failure;
    book_.SetSheet(3);
    EXPECT_DOUBLE_EQ(book_.NumberRC(8, 4), 102.3);
    book_.SetSelection(8, 4, 8, 4);
    EXPECT_EQ(book_.NumberFormat(), cpi ? "###.000" : "###.0");
    EXPECT_EQ(book_.CellTypeRC(9, 4), GridCellType::kText);  // "101.1T"
    EXPECT_EQ(book_.CellTypeRC(8, 8), GridCellType::kText);  // "INDEX USED"
    book_.SetSheet(2);
    EXPECT_EQ(book_.CellTypeRC(9, 3), GridCellType::kText);  // weights stay text
    EXPECT_EQ(book_.CellTypeRC(9, 8), GridCellType::kText);
    EXPECT_DOUBLE_EQ(book_.NumberRC(9, 5), 600000);
    book_.SetSelection(10, 8, 10, 8);
    EXPECT_EQ(book_.SelectionFontSize(), 8);  // "REMAINING ><"
    EXPECT_EQ(book_.CellTypeRC(11, 4), GridCellType::kText);  // a pool cost-complement line
    EXPECT_EQ(book_.ColWidth(1), 15000);
    EXPECT_EQ(g.Report23Rows, 12);
    EXPECT_EQ(g.noPages23, 1);
  }
}

TEST_F(ReportsLoadTest, FileNamesOfTheRun) {
  struct Case {
    Integer month, year, pool;
    bool hybrid;
    const char* kind;
    const char* name;
  };
  for (const Case& c : {Case{12, 2008, 0, false, "CPI", "IPICRpts122008.xlp"}, Case{3, 2008, 0, false, "", "IPICRpts32008.xlp"},
                        Case{12, 2008, 3, false, "", "i1220083.xlp"}, Case{12, 2008, 12, false, "", "ip200812.xlp"},
                        Case{12, 2008, 0, true, " PPI ", "IPICRpts122008PPI.xlp"}}) {
    EXPECT_EQ(IpicReportsFileName(c.month, c.year, c.pool, c.hybrid, c.kind), c.name);
  }
  EXPECT_EQ(LastClosedReportsFileName(12, "12/31/2008"), "IPICRpts122008.xlp");
}

TEST_F(ReportsLoadTest, SaveReplacesTheWorkbookAndRemovesOlderCopies) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  test_support::WriteTextFile(Path("IPICRpts122004.xlp"), "old");
  test_support::WriteTextFile(Path("IPICRpts122004-1.xlp"), "old copy");
  test_support::WriteTextFile(Path("IPICRpts122004-10.xlp"), "old copy");
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_FALSE(FileExists(Path("IPICRpts122004-1.xlp")));
  EXPECT_FALSE(FileExists(Path("IPICRpts122004-10.xlp")));
  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, Path("IPICRpts122004.xlp"), type);
  EXPECT_EQ(back.NumSheets(), 3);
  EXPECT_EQ(back.SheetName(1), "Report 23S");
}

TEST_F(ReportsLoadTest, ReRunOfAClosedPeriodWritesNothing) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.IpicPeriod = 3;
  g.IpicYear = 2003;
  test_support::WriteTextFile(Path("IPICRpts122003.xlp"), "kept");
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_EQ(FileBytes(Path("IPICRpts122003.xlp")), "kept");
  EXPECT_EQ(load_->savedPath, "");
}

TEST_F(ReportsLoadTest, SavedWorkbookReopensViewOnlyAndFeedsTheMainMenusReserveLookUp) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  rwtest::SmallDetailReports();
  ASSERT_TRUE(Render()) << load_->failure;
  const Double reserve = book_.NumberRC(10, 8);
  // The next year: the workbook is last year's for the main menu.
  g.PeriodsClosed = 4;
  g.PeriodName(4) = "12/31/2004";
  g.IpicReportsFile = load_->savedPath;
  ExcelFileGrid spread;
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder_);  // the look-up keeps its log in the current folder
  LookUpLastIpicReserve(spread, 0);
  std::filesystem::current_path(cwd);
  EXPECT_EQ(g.HoldXLPFound, "1 - .xlp Found");
  EXPECT_NEAR(g.HoldXLPReserveAmt, reserve, 0.5);
  EXPECT_EQ(g.HoldXLPMonth, "DEC");

  ScriptedDialogs dialogs;
  dialogs.ExpectOpenFile("Select Desired Year's Reports", load_->savedPath);
  g.IpicYear = 0;
  WorkbookGrid view;
  IpicReportsLoad viewLoad(view, host_);
  ASSERT_TRUE(viewLoad.Run()) << viewLoad.failure;
  dialogs.Verify();
  EXPECT_EQ(g.IpicYear, 0);
  EXPECT_FALSE(viewLoad.closeButtonsShown);
  EXPECT_EQ(g.ChosenReportsFile, load_->savedPath);
  ASSERT_EQ(view.NumSheets(), 3);
  view.SetSheet(1);
  EXPECT_DOUBLE_EQ(view.NumberRC(8, 3), 1234567);
  view.SetSelection(8, 4, 8, 4);
  EXPECT_EQ(view.NumberFormat(), "#.000000");
  view.SetSheet(2);
  EXPECT_EQ(view.TextRC(2, 1), "DETAIL OF IPIC LIFO INDEX CALCULATIONS BY POOL  REPORT 23 ");
  EXPECT_EQ(g.Report23Rows, 12);
}

TEST_F(ReportsLoadTest, ViewOnlyCancelAndUnreadableFiles) {
  rwtest::WriteTwoPoolCompany(Folder());
  g.IpicYear = 0;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFileCancel("Select Desired Year's Reports");
    IpicReportsLoad load(book_, host_);
    EXPECT_FALSE(load.Run());
    EXPECT_TRUE(load.cancelled);
    EXPECT_EQ(g.IpicYear, IpicRunAbandoned);
    dialogs.Verify();
  }
  test_support::WriteTextFile(Path("IPICRpts122003.xlp"), "not a workbook");
  g.IpicYear = 0;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFile("Select Desired Year's Reports", Path("IPICRpts122003.xlp"));
    dialogs.ExpectMsgBox("IPIC Reports", TextMatch::Contains("IPICRpts122003.xlp"), vbOK);
    IpicReportsLoad load(book_, host_);
    EXPECT_FALSE(load.Run());
    EXPECT_EQ(g.IpicYear, IpicRunAbandoned);
    dialogs.Verify();
  }
  // Automated printing takes the last closed period's workbook without a dialog, or ends.
  g.IpicYear = 0;
  g.AutoPrintMode = 1;
  IpicReportsLoad automated(book_, host_);
  EXPECT_FALSE(automated.Run());
  g.AutoPrintMode = 0;
}

TEST_F(ReportsLoadTest, ViewOnlyPageCountsOfReport23) {
  EXPECT_EQ(PagesFor(65, 65), 1);
  EXPECT_EQ(PagesFor(66, 65), 2);
  EXPECT_EQ(PagesFor(130, 65), 3);
  EXPECT_EQ(PagesFor(90, 90), 1);
  EXPECT_EQ(PagesFor(91, 90), 2);
}

TEST_F(ReportsLoadTest, OnePoolCompanyShowsTheTotalsRowEmptyButSavesIt) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  for (long r = 9; r <= 10; ++r)
    for (long c = 1; c <= 5; ++c) g.Report23STable(r, c) = "";
  g.Report23STable(9, 3) = "1,234,567";
  g.PoolCount = 1;
  ASSERT_TRUE(Render()) << load_->failure;
  book_.SetSheet(1);
  EXPECT_EQ(book_.TextRC(9, 2), "");
  EXPECT_EQ(book_.TextRC(9, 3), "");
  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, load_->savedPath, type);
  back.SetSheet(1);
  EXPECT_EQ(back.TextRC(9, 2), kTotalsLabel);
}

TEST_F(ReportsLoadTest, PrintAllSheetsUsesTheJobNamesInOrder) {
  rwtest::WriteTwoPoolCompany(Folder(), false, DualIndex);
  rwtest::TwoPoolSummary();
  rwtest::SmallDetailReports();
  ASSERT_TRUE(Render()) << load_->failure;
  g.ReportFilePrefix = "HW ";
  std::vector<String> jobs;
  ASSERT_TRUE(PrintAllReportSheets(book_, [&](WorkbookGrid& grid) {
    jobs.push_back(grid.EffectivePrintJobName());
    return true;
  }));
  EXPECT_EQ(jobs, (std::vector<String>{"HW Report23S", "HW Report23", "HW Report24", "HW Report23S-I", "HW Report23-I",
                                       "HW Report24-I"}));
}

TEST(SheetPrintJobName, APrintOfTheSheetGoesUnderItsOwnTitle) {
  WorkbookGrid grid;
  grid.SetNumSheets(3);
  grid.SetPrintJobName("Book");
  grid.SetSheet(2);
  grid.SetSheetPrintJobName("Report23 ");
  EXPECT_EQ(grid.SheetPrintJobName(), "Report23 ");
  EXPECT_EQ(grid.EffectivePrintJobName(), "Report23 ");
  grid.SetSheet(1);
  EXPECT_EQ(grid.SheetPrintJobName(), "");
  EXPECT_EQ(grid.EffectivePrintJobName(), "Book");
}

TEST_F(ReportsLoadTest, PrintSheetPrintsTheSelectedTabsFromTheLastAndReselectsThem) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  rwtest::SmallDetailReports();
  ASSERT_TRUE(Render()) << load_->failure;
  book_.SetSheetIsSelected(1, true);
  book_.SetSheetIsSelected(3, true);
  std::vector<String> jobs;
  ASSERT_TRUE(PrintSelectedReportSheets(book_, [&](WorkbookGrid& grid) {
    jobs.push_back(grid.EffectivePrintJobName());
    return true;
  }));
  EXPECT_EQ(jobs, (std::vector<String>{"Report24 ", "Report23S "}));
  EXPECT_TRUE(book_.SheetIsSelected(1));
  EXPECT_TRUE(book_.SheetIsSelected(3));
  EXPECT_FALSE(book_.SheetIsSelected(2));
  EXPECT_EQ(book_.Sheet(), 1);
}

}  // namespace
}  // namespace tw
