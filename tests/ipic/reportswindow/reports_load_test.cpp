// The load of the IPIC reports window without windows: Report 23S with its LIFO columns
// and index block, the hand-over to the LIFO inputs file, Reports 23 and 24, the twins,
// the workbook file and the view-only open.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "core/engine/current_period.h"
#include "core/engine/period_close.h"
#include "core/files/company_transaction.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "ipic/reportswindow/logic/page_setup.h"
#include "ipic/reportswindow/logic/reports_file.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "ipic/reportswindow/logic/save_as_excel.h"
#include "platform/basic/dates.h"
#include "platform/basic/format.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "tests/support/other_process_lock.h"
#include "platform/fs/path.h"
#include "platform/gridio/workbook_io.h"
#include "shell/logic/main_menu_checks.h"
#include "tests/ipic/reportswindow/reports_fixtures.h"
#include "tests/support/company_folder_test.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

using rwtest::PutRows;

// Prints the selected sheets of `book` to a printer that only keeps each job's name in
// `jobs`; what PrintSelectedReportSheets answers.
bool PrintJobNames(WorkbookGrid& book, std::vector<String>& jobs) {
  return PrintSelectedReportSheets(book, [&](WorkbookGrid& printed) {
    jobs.push_back(printed.EffectivePrintJobName());
    return true;
  });
}

// A LIFO figure as Report 23S shows it: whole dollars.
double Shown(double value) { return ParseNumber(Format(value, "0")); }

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
    return {g.CurrentLifoExpense, g.CurrentLifoInventory, g.CurrentCostFifoInventory - g.CurrentLifoInventory};
  }

  // A chosen file that is no workbook is told, naming it, and ends the load as a cancel.
  void ExpectUnreadableWorkbookEndsTheViewOnlyLoad() {
    test_support::WriteTextFile(Path("IPICRpts122003.xlp"), "not a workbook");
    g.IpicYear = 0;
    g.IpicRunViewOnly = 1;
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFile("Select Desired Year's Reports", Path("IPICRpts122003.xlp"));
    dialogs.ExpectMsgBox("IPIC Reports", TextMatch::Contains("IPICRpts122003.xlp"), vbOK);
    IpicReportsLoad load(book_, host_);
    EXPECT_FALSE(load.Run());
    EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
    dialogs.Verify();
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
  g.Report23STable(8, 5) = ".996262";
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
  EXPECT_EQ(book_.NumberFormat(), "0.000000");
  EXPECT_EQ(book_.DisplayText(1, 8, 5), "0.996262");  // never .996262
  book_.SetSelection(9, 4, 9, 4);  // "1": a whole-number index
  EXPECT_EQ(book_.NumberFormat(), "#,###");
  // "0" is the number 0, shown "0" and right-aligned as the figures beside it (never the
  // text "0" at the left of its column, nor "0.000000").
  EXPECT_EQ(book_.CellTypeRC(9, 5), GridCellType::kNumber);
  EXPECT_EQ(book_.DisplayText(1, 9, 5), "0");
  EXPECT_NE(book_.CellStyle(9, 5).h_align, kHAlignLeft);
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
    g.ProFormaIndexesLoaded = 1;  // the index block keeps its columns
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
  const std::string inputsBefore = rwtest::FileBytes(g.CurrentInputsFile);
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_EQ(load_->LifoResultsShown, 1);
  EXPECT_EQ(load_->IndexBlockShown, 0);
  EXPECT_TRUE(load_->closeButtonsShown);
  WorkbookGrid expected;
  const auto pool1 = EngineResults(1, 1234567, 1.05);
  const auto pool2 = EngineResults(2, 500000, 1.02);
  book_.SetSheet(1);
  bool foots = true;
  for (size_t k = 0; k < 3; ++k) {
    const Long c = 6 + static_cast<Long>(k);
    EXPECT_NEAR(book_.NumberRC(8, c), pool1[k], 1e-6) << k;
    EXPECT_NEAR(book_.NumberRC(9, c), pool2[k], 1e-6) << k;
    // The totals are the close's: the sums of the unrounded pool figures.
    EXPECT_NEAR(book_.NumberRC(10, c), pool1[k] + pool2[k], 1e-6) << k;
    foots = foots && Shown(pool1[k] + pool2[k]) == Shown(pool1[k]) + Shown(pool2[k]);
  }
  // Where the rounded rows do not add to a total, the sheet says which figures are booked.
  bool noted = false;
  for (Long r = 11; r <= book_.LastUsedRow(); ++r) noted = noted || book_.TextRC(r, 1) == kLifoTotalsNote;
  EXPECT_EQ(noted, !foots);
  // A LIFO figure of 0 shows 0, never an empty cell.
  book_.SetNumberRC(8, 6, 0);
  EXPECT_EQ(book_.DisplayText(1, 8, 6), "0");
  EXPECT_EQ(book_.DisplayText(1, 10, 8), Format(book_.NumberRC(10, 8), "#,##0"));
  EXPECT_EQ(book_.TextRC(6, 6), "LIFO");
  EXPECT_EQ(book_.TextRC(7, 6), "EXPENSE");
  EXPECT_EQ(book_.TextRC(7, 7), "INVENTORY");
  EXPECT_EQ(book_.TextRC(7, 8), "RESERVE");
  // The "10%" note line is no pool row.
  EXPECT_EQ(book_.TextRC(12, 6), "");
  // Without the block the run's inputs file is left as it was.
  EXPECT_EQ(rwtest::FileBytes(g.CurrentInputsFile), inputsBefore);
  EXPECT_EQ(load_->savedPath, Folder() + "IPICRpts122004.xlp");
}

// Report 23S's LIFO figures are worked out as the close works them out, from the pools'
// inputs as they stand (the run has taken them back from the inputs file it saved), with the
// cumulative index block and without: a FIFO with cents is never taken as the whole dollars
// column 3 shows, and each pool's figures and the totals are the ones the close then books.
TEST_F(ReportsLoadTest, LifoFiguresAreTheOnesTheCloseBooks) {
  for (const Integer cumulative : {0, 1}) {
    SCOPED_TRACE(cumulative != 0 ? "index block" : "no index block");
    rwtest::WriteTwoPoolCompany(Folder());
    rwtest::TwoPoolSummary();
    g.Multiply80PercentCumulative() = cumulative;
    g.InputFifo(1) = 1234567.375;
    if (cumulative != 0) HandOverIndexBlockOf(g.Report23STable, false);
    ASSERT_TRUE(WriteLifoInputsFile().ok);
    RememberCompanyOnDisk(Folder());
    ASSERT_TRUE(Render()) << load_->failure;
    ASSERT_EQ(load_->IndexBlockShown, cumulative);
    const Long first = cumulative != 0 ? 11 : 6;  // the LIFO expense column
    book_.SetSheet(1);
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.PeriodsClosed, 4);
    std::array<double, 3> booked{};
    for (Integer pool = 1; pool <= 2; ++pool) {
      g.CurrentPool = pool;
      ASSERT_TRUE(GetLapse().ok);
      const std::array<double, 3> closed = {g.LifoExpense(4), g.LifoInventory(4), g.LifoReserve(4)};
      for (size_t k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(book_.NumberRC(7 + pool, first + static_cast<Long>(k)), closed[k]) << pool << " " << k;
        booked[k] += closed[k];
      }
    }
    for (size_t k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(book_.NumberRC(10, first + static_cast<Long>(k)), booked[k]) << k;
  }
}

// Report 23S reads the company's history files once for all its pools, with the cumulative
// index block (which works each pool's figures out again) and without.
TEST_F(ReportsLoadTest, Report23SReadsTheHistoryFilesOnceForAllItsPools) {
  for (const Integer cumulative : {0, 1}) {
    SCOPED_TRACE(cumulative != 0 ? "index block" : "no index block");
    rwtest::WriteTwoPoolCompany(Folder());
    rwtest::TwoPoolSummary();
    g.Multiply80PercentCumulative() = cumulative;
    ResetLayerHistoryReadCounts();
    ASSERT_TRUE(Render()) << load_->failure;
    ASSERT_EQ(load_->IndexBlockShown, cumulative);
    EXPECT_EQ(load_->LifoResultsShown, 1);
    const std::map<std::string, long> reads = LayerHistoryReadCounts();
    EXPECT_FALSE(reads.empty());
    for (const auto& [file, count] : reads) EXPECT_EQ(count, 1) << file;
  }
}

// A pool the run gave no index (0) gets no LIFO figures, none made up from an index of 1,
// and the close is neither offered nor done.
TEST_F(ReportsLoadTest, PoolWithoutAnIndexGetsNoLifoFiguresAndNoClose) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.Report23STable(9, 4) = ".000000";
  g.Report23STable(9, 5) = ".000000";
  g.InputCurrentIndex(2) = 0;
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_EQ(load_->LifoResultsShown, 1);
  EXPECT_EQ(load_->PoolsWithoutIndex, std::vector<Integer>{2});
  EXPECT_FALSE(load_->closeButtonsShown);
  const auto pool1 = EngineResults(1, 1234567, 1.05);
  book_.SetSheet(1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(book_.NumberRC(8, 6 + k), pool1[static_cast<size_t>(k)], 1e-6) << k;
    EXPECT_EQ(book_.TextRC(9, 6 + k), "") << k;
    EXPECT_DOUBLE_EQ(book_.NumberRC(10, 6 + k), pool1[static_cast<size_t>(k)]) << k;  // the pool with its index only
  }
  EXPECT_EQ(g.InputCurrentIndex(2), 0);
  // The close refuses the handed-over inputs, naming the pool.
  EXPECT_EQ(ZeroIndexCloseRefusal(),
            "The period cannot be closed: pool(s) 2 have no IPIC index (a current index of 0). Correct the index "
            "months or the index files in the IPIC settings and run the IPIC calculation again.");
  g.InputCurrentIndex(2) = 1.02;
  EXPECT_EQ(ZeroIndexCloseRefusal(), "");
}

// A run in which no pool has an index: no LIFO figure, none in the totals row either, and
// nothing saved: the reports workbook saved before and the inputs file stay as they were.
TEST_F(ReportsLoadTest, RunWithoutAnyIndexShowsNoLifoTotalsAndSavesNothing) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.IpicPoolCount = 2;
  g.SizeIpicPoolTables(2);
  g.PoolInRun.ReDim(0, 2);
  for (Integer p = 1; p <= 2; ++p) {
    g.PoolInRun(p) = 1;
    g.PoolFifoTotal(p) = 1000;
    g.PoolIpicIndex(2, p) = 0;
  }
  test_support::WriteTextFile(Path("IPICRpts122004.xlp"), "the reports saved before");
  const std::string inputsBefore = rwtest::FileBytes(g.CurrentInputsFile);
  ASSERT_TRUE(Render()) << load_->failure;
  book_.SetSheet(1);
  EXPECT_EQ(book_.TextRC(10, 2), kTotalsLabel);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(book_.TextRC(8, 6 + k), "") << k;
    EXPECT_EQ(book_.TextRC(10, 6 + k), "") << k;
  }
  EXPECT_FALSE(load_->closeButtonsShown);
  EXPECT_EQ(load_->savedPath, "");
  EXPECT_EQ(rwtest::FileBytes(Path("IPICRpts122004.xlp")), "the reports saved before");
  EXPECT_EQ(rwtest::FileBytes(g.CurrentInputsFile), inputsBefore);
}

// The reports workbook is saved under the company's lock: while another program holds it
// the save is refused and the workbook saved before is kept.
TEST_F(ReportsLoadTest, WorkbookSaveWaitsForTheCompanysLock) {
  rwtest::WriteTwoPoolCompany(Folder());
  test_support::WriteTextFile(Path("IPICRpts122004.xlp"), "the reports saved before");
  WorkbookGrid grid;
  grid.SetTextRC(1, 1, "REPORT");
  {
    test_support::LockHeldElsewhere other(Folder());
    ASSERT_TRUE(other.Held());
    try {
      SaveIpicReportsWorkbook(grid, Folder(), "IPICRpts122004.xlp", 12, 2004);
      ADD_FAILURE() << "saved while another program held the company";
    } catch (const BasicError& e) {
      EXPECT_NE(e.Description().find(kCompanyBusyMessage), std::string::npos) << e.Description();
    }
    EXPECT_EQ(rwtest::FileBytes(Path("IPICRpts122004.xlp")), "the reports saved before");
  }
  SaveIpicReportsWorkbook(grid, Folder(), "IPICRpts122004.xlp", 12, 2004);
  EXPECT_NE(rwtest::FileBytes(Path("IPICRpts122004.xlp")), "the reports saved before");
}

TEST_F(ReportsLoadTest, RunForAnotherPeriodLeavesTheInputsFileUntouched) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.Multiply80PercentCumulative() = 1;
  g.IpicPeriod = 3;
  const std::string inputsBefore = rwtest::FileBytes(g.CurrentInputsFile);
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_EQ(load_->IndexBlockShown, 0);
  EXPECT_EQ(load_->LifoResultsShown, 0);
  EXPECT_EQ(rwtest::FileBytes(g.CurrentInputsFile), inputsBefore);
  // The display decision changes no setting.
  EXPECT_EQ(g.Multiply80PercentCumulative(), 1);
}

struct IndexBlockCase {
  double proForma;
  double c4, c6, c7, c10;
};

// The block's column 10 is the index the run hands to the LIFO inputs before the window
// opens; the window shows it, keeps it in the inputs and writes no inputs file.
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
    // The run's hand-over, then the window.
    HandOverIndexBlockOf(g.Report23STable, false);
    EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), c.c10);
    const std::string inputsBefore = rwtest::FileBytes(g.CurrentInputsFile);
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
    // The explanations start two rows below the last text of column 1: the table's, or the
    // note below it where the rounded pool figures do not add to the LIFO totals.
    const Long last = book_.TextRC(14, 1) == kLifoTotalsNote ? 14 : 13;
    EXPECT_EQ(book_.TextRC(last + 2, 1), "The calculations involved for the index columns above are explained below:");
    EXPECT_EQ(book_.TextRC(last + 3, 1).substr(0, 9), "Column 4-");
    EXPECT_EQ(book_.TextRC(last + 9, 1).substr(0, 10), "Column 10-");
    // LIFO results of the derived index in columns 11 to 13.
    const auto pool1 = EngineResults(1, 1234567, c.c10);
    EXPECT_NEAR(book_.NumberRC(8, 12), pool1[1], 1e-6);
    // The inputs keep the derived index; the window wrote no inputs file.
    EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), c.c10);
    EXPECT_EQ(rwtest::FileBytes(g.CurrentInputsFile), inputsBefore);
    g.ProFormaCumIndex.Clear();
    g.ProFormaIndexesLoaded = 0;
  }
}

// Column 7 is the cumulative index the close stores from column 10, so next year's report,
// which shows it from the history, shows the same figure: 1.100864, never the 1.100863
// column 10 was divided from.
TEST_F(ReportsLoadTest, IndexBlockShowsTheCumulativeIndexTheCloseStores) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.Report23STable(8, 4) = "1.000959";
  g.Multiply80PercentCumulative() = 1;
  ASSERT_TRUE(Render()) << load_->failure;
  book_.SetSheet(1);
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 5), 1.1);
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 10), 1.000785);
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 7), 1.100864);
  g.CurrentPool = 1;
  g.CurrentFifo = 1234567;
  g.CurrentIndexInput = 1.000785;
  g.CurrentInventoryAtBase = 0;
  ASSERT_TRUE(ComputeCurrentPeriod().ok);
  EXPECT_EQ(Format(static_cast<Single>(g.CurrentCumulativeIndex), "0.######"), "1.100864");
}

// Under the dual index a pool whose inflator index is its deflator index has one
// cumulative index, shown the same on Report 23S and Report 23S-I: the figure the close
// stores, worked and rounded one way on both sheets.
TEST_F(ReportsLoadTest, CumulativeIndexBothSheetsHoldIsShownTheSameOnBoth) {
  rwtest::WriteTwoPoolCompany(Folder(), false, DualIndex);
  rwtest::TwoPoolSummary();
  g.Report23STable(8, 4) = "1.000959";
  g.Multiply80PercentCumulative() = 1;
  rwtest::Summary23SHeadings(g.Report23SITable, "IPIC LIFO INFLATOR INDEX SUMMARY BY POOL  REPORT 23S-I");
  PutRows(g.Report23SITable, 8, {{"1", "HARDWARE", "1,234,567", "1.000959", "1.040000"}, {""}});
  g.SecondDollarColumn = 0;
  ASSERT_TRUE(Render()) << load_->failure;
  ASSERT_EQ(book_.SheetName(4), "Report 23S-I");
  for (const Long sheet : {1L, 4L}) {
    SCOPED_TRACE(sheet);
    book_.SetSheet(sheet);
    EXPECT_DOUBLE_EQ(book_.NumberRC(8, 10), 1.000785);
    EXPECT_DOUBLE_EQ(book_.NumberRC(8, 7), 1.100864);
    EXPECT_EQ(book_.TextRC(8, 7), "1.100864");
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
  for (Long r = 1; r <= book_.LastUsedRow(); ++r) EXPECT_EQ(book_.TextRC(r, 1).find("Column 4-"), String::npos) << r;
  // Three re-headed columns remain of the block: prior cumulative, cumulative used, current used.
  EXPECT_EQ(book_.TextRC(5, 4), "Cumulative");
  EXPECT_EQ(book_.TextRC(5, 6), "Current");
  EXPECT_EQ(book_.TextRC(6, 6), "Year Index ");
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 4), 1.1);
  EXPECT_EQ(book_.TextRC(7, 9), "RESERVE");
  EXPECT_EQ(book_.ColWidth(2), 12750);
  // The totals row shows no average under the cumulative headings.
  EXPECT_EQ(book_.TextRC(10, 4), "");
  EXPECT_EQ(book_.TextRC(10, 5), "");
}

// Report 23 of the 10% layout: a BLS weight is a number (".946" as typed by the builder),
// while a weight taken from the next year ("&") and a line's "=Wts Sum" stay their text;
// the totals line of a pool with nothing priced shows its INDEX CATEGORY TOTAL as the number
// 0, right-aligned like the figures around it, never a text "0".
TEST_F(ReportsLoadTest, Report23WeightsAndAZeroTotalAreNumbers) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  rwtest::SmallDetailReports();
  g.TenPercentPools(0) = 1;
  g.InflationFactorPercent() = "100";
  g.Report23Table(9, 3) = ".946";
  g.Report23Table(10, 3) = ".500&";
  g.Report23Table(12, 1) = "Pool 2 Totals/Weighted average pool index";
  g.Report23Table(12, 3) = "1.446=Wts Sum";
  g.Report23Table(12, 7) = "0";
  ASSERT_TRUE(Render()) << load_->failure;
  book_.SetSheet(2);
  ASSERT_EQ(book_.MaxCol(), 11);
  EXPECT_EQ(book_.CellTypeRC(9, 3), GridCellType::kNumber);
  EXPECT_DOUBLE_EQ(book_.NumberRC(9, 3), 0.946);
  EXPECT_EQ(book_.CellTypeRC(10, 3), GridCellType::kText);
  EXPECT_EQ(book_.CellTypeRC(12, 3), GridCellType::kText);
  EXPECT_EQ(book_.CellTypeRC(12, 7), GridCellType::kNumber);
  EXPECT_EQ(book_.TextRC(12, 7), "0");
}

// Without BLS weights Report 23 keeps its INDEX CATEGORY TOTAL column when the run left
// dollars out (pool 1's "Paint" line here): the line's reason and the pool's priced and
// left-out dollars stay on the sheet, the marks column after it.
TEST_F(ReportsLoadTest, ColumnsOfReports23And24WithoutBlsWeightsAndAtFullFactor) {
  struct Case {
    int tenPercent;
    const char* factor;
    const char* mark;
    bool leftOut;
    Long cols23, cols24;
  };
  const String reason = " Dollars left out of the pool index: no index";
  for (const Case& c : {Case{0, "80", "REMAINING ><", false, 7, 7}, Case{0, "80", "12", false, 6, 7},
                        Case{1, "100", "12", false, 11, 7}, Case{0, "100", "12", false, 6, 6},
                        Case{0, "80", "12", true, 7, 7}, Case{0, "80", "REMAINING ><", true, 8, 7}}) {
    rwtest::WriteTwoPoolCompany(Folder());
    rwtest::TwoPoolSummary();
    rwtest::SmallDetailReports();
    g.TenPercentPools(0) = c.tenPercent;
    g.InflationFactorPercent() = c.factor;
    g.Report23Table(c.leftOut ? 9 : 10, 8) = c.mark;
    g.IpicPoolCount = 2;
    g.PoolInRun.ReDim(0, 2);
    g.PoolInRun(1) = 1;
    g.PoolIndexCategoryTotal(1) = c.leftOut ? 634567 : 0;
    if (c.leftOut) {
      for (const Long col : {4L, 8L, 9L, 10L, 11L}) g.Report23Table(10, col).clear();
      g.Report23Table(10, 7) = reason;
      g.Report23Table(11, 7) = "600000";
      g.Report23Table(12, 1) = "Pool 1 dollars left out of the pool index (reasons on their lines)";
      g.Report23Table(12, 7) = "634567";
    }
    ASSERT_TRUE(Render()) << load_->failure;
    book_.SetSheet(2);
    EXPECT_EQ(book_.MaxCol(), c.cols23) << c.tenPercent << c.factor << c.mark << c.leftOut;
    if (c.leftOut) {
      EXPECT_EQ(book_.TextRC(7, 5), "TOTAL");
      EXPECT_EQ(book_.TextRC(10, 5), reason);
      EXPECT_EQ(book_.NumberRC(12, 5), 634567);
      if (c.cols23 == 8) {
        EXPECT_EQ(book_.TextRC(9, 8), "><");
      }
    } else if (c.cols23 == 7) {
      EXPECT_EQ(book_.TextRC(10, 7), "><");
    }
    book_.SetSheet(3);
    EXPECT_EQ(book_.MaxCol(), c.cols24) << c.tenPercent << c.factor;
    const bool changed = c.tenPercent == 0 || String(c.factor) == "100";
    EXPECT_EQ(book_.ColWidth(1), changed ? 22500 : 15000);
  }
}

TEST_F(ReportsLoadTest, MethodsNotesJudgeTheMethodsAgainstTheRegulationsOfThePeriod) {
  struct Case {
    const char* title;
    bool newRegs, deferral;
  };
  for (const Case& c : {Case{"12/31/2001", true, true}, Case{"DECEMBER 31, 2001", true, true},
                        Case{"06/30/2002", true, true}, Case{"12/31/2002", true, false},
                        Case{"06/30/2003", true, false}, Case{"09/30/2001", false, false}, Case{"2001", false, false}}) {
    const IpicRegulations regs = RegulationsOfPeriod(c.title);
    EXPECT_EQ(regs.newRegs, c.newRegs) << c.title;
    EXPECT_EQ(regs.deferralWindow, c.deferral) << c.title;
  }
  // An Old Regs. period with the 10% method off.
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.TenPercentPools(0) = 0;
  g.IpicPeriodTitle = " 09/30/2001 ";
  g.InflationRatesNote = "Indexes of the PPI";
  ASSERT_TRUE(Render()) << load_->failure;
  book_.SetSheet(1);
  Long tenRow = 0, lastRow = 0;
  for (Long r = 1; r <= book_.LastUsedRow(); ++r) {
    if (book_.TextRC(r, 1) == "10% Method used(BLS Weights used)?: 10% Method not used") tenRow = r;
    if (!book_.TextRC(r, 1).empty()) lastRow = r;
  }
  ASSERT_NE(tenRow, 0);
  book_.SetSelection(tenRow, 1, tenRow, 1);
  EXPECT_TRUE(book_.SelectionFontBold());
  EXPECT_TRUE(book_.SelectionFontUnderline());
  EXPECT_EQ(book_.TextRC(tenRow - 1, 1), "(Old Regs. Method)");
  EXPECT_EQ(book_.TextRC(lastRow, 1),
            "New Regs. methods used for a period before the Dec., 2001 New Regs. effective date.");
  EXPECT_EQ(book_.TextRC(lastRow - 2, 1),
            "U.S. Bureau of Labor Statistics inflation indexes source:  PPI Detailed Reports Table 9");
  EXPECT_EQ(g.RegsMethodWarning(), 2);
  EXPECT_EQ(g.IpicPeriodTitle, "09/30/2001");
  // The listed pools of the 10% method.
  g.TenPercentPools.ReDim(0, 7);
  g.TenPercentPools(2) = 1;
  g.TenPercentPools(5) = 1;
  EXPECT_EQ(TenPercentPoolList(), "2 & 5");
  g.TenPercentPools(7) = 1;
  EXPECT_EQ(TenPercentPoolList(), "2, 5, 7");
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
  EXPECT_DOUBLE_EQ(book_.NumberRC(12, 7), pool2[1]);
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
  // The run's hand-over of the inflator twin's column 10, then the window.
  HandOverIndexBlockOf(g.Report23SITable, true);
  EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(1), 1.040741);
  const std::string inputsBefore = rwtest::FileBytes(g.CurrentInputsFile);
  ASSERT_TRUE(Render()) << load_->failure;
  ASSERT_EQ(book_.NumSheets(), 6);
  EXPECT_EQ(book_.SheetName(4), "Report 23S-I");
  EXPECT_EQ(book_.SheetName(6), "Report 24-I");
  book_.SetSheet(4);
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 6), 1.155);
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 7), 1.124);
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 10), 1.040741);
  EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(1), 1.040741);
  EXPECT_EQ(rwtest::FileBytes(g.CurrentInputsFile), inputsBefore);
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
    EXPECT_EQ(book_.CellTypeRC(9, 3), GridCellType::kNumber);  // a weight is a number, as on Report 24
    EXPECT_DOUBLE_EQ(book_.NumberRC(9, 3), 1.234);
    EXPECT_EQ(book_.CellTypeRC(9, 8), GridCellType::kText);
    EXPECT_DOUBLE_EQ(book_.NumberRC(9, 5), 600000);
    book_.SetSelection(10, 8, 10, 8);
    EXPECT_EQ(book_.SelectionFontSize(), 8);  // "REMAINING ><"
    EXPECT_EQ(book_.CellTypeRC(11, 4), GridCellType::kText);  // a pool cost-complement line
    EXPECT_EQ(book_.ColWidth(1), 20000);  // wider with the BLS weights option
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
  g.IpicRunViewOnly = 0;
  test_support::WriteTextFile(Path("IPICRpts122003.xlp"), "kept");
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_EQ(rwtest::FileBytes(Path("IPICRpts122003.xlp")), "kept");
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
  const tw::test_support::ScopedDialogsAndFolder restore;
  std::filesystem::current_path(folder_);  // the look-up keeps its log in the current folder
  LookUpLastIpicReserve(spread, 0);
  EXPECT_EQ(g.HoldXLPFound, "1 - .xlp Found");
  EXPECT_NEAR(g.HoldXLPReserveAmt, reserve, 0.5);
  EXPECT_EQ(g.HoldXLPMonth, "DEC");

  ScriptedDialogs dialogs;
  dialogs.ExpectOpenFile("Select Desired Year's Reports", load_->savedPath);
  g.IpicYear = 0;
  g.IpicRunViewOnly = 1;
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
  EXPECT_EQ(view.NumberFormat(), "0.000000");
  view.SetSheet(2);
  EXPECT_EQ(view.TextRC(2, 1), "DETAIL OF IPIC LIFO INDEX CALCULATIONS BY POOL  REPORT 23 ");
  EXPECT_EQ(g.Report23Rows, 12);
}

// Report 24's BLS weights are numbers in the window, in the workbook the run saves (by the
// workbook writer or through the spreadsheet-file formatters) and in that workbook viewed
// again; Save as Excel writes Report 23's INDEX CATEGORY LINE NUMBER column as the codes it
// holds, text in every row ("12" as "REMAINING ><"), and the weights as numbers.
TEST_F(ReportsLoadTest, Report24WeightsAreNumbersAndLineNumbersStayCodes) {
  for (const Integer spread : {0, 1}) {
    SCOPED_TRACE(spread != 0 ? "through the formatters" : "workbook writer");
    rwtest::WriteTwoPoolCompany(Folder());
    rwtest::TwoPoolSummary();
    rwtest::SmallDetailReports();
    g.UseSpread8 = spread;
    ASSERT_TRUE(Render()) << load_->failure;
    auto expectWeights = [](WorkbookGrid& grid, const char* where) {
      grid.SetSheet(3);
      for (const auto& [row, weight] : {std::pair<Long, double>{8, 1.234}, {9, 0.5}}) {
        ASSERT_EQ(grid.CellTypeRC(row, 3), GridCellType::kNumber) << where << " row " << row;
        EXPECT_DOUBLE_EQ(grid.NumberRC(row, 3), weight) << where;
      }
    };
    expectWeights(book_, "window");
    WorkbookGrid saved;
    Integer type = 0;
    ReadWorkbook(saved, load_->savedPath, type);
    expectWeights(saved, "saved");
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectOpenFile("Select Desired Year's Reports", load_->savedPath);
      g.UseSpread8 = 1;
      g.IpicYear = 0;
      g.IpicRunViewOnly = 1;
      WorkbookGrid view;
      IpicReportsLoad viewLoad(view, host_);
      ASSERT_TRUE(viewLoad.Run()) << viewLoad.failure;
      expectWeights(view, "viewed");
      g.IpicRunViewOnly = 0;
    }
    const String xlsx = Path("Saved.xlsx");
    EXPECT_EQ(WriteReportsAsExcel(book_, xlsx), "");
    const std::string check =
        "/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); ws=wb['Report 23']; "
        "codes=[ws.cell(r,8).value for r in range(8, ws.max_row+1) if ws.cell(r,8).value is not None]; "
        "assert codes==['12','REMAINING ><'], codes; w=[wb['Report 24'].cell(r,3).value for r in (8,9)]; "
        "assert w==[1.234,0.5], w\" '" + xlsx + "'";
    EXPECT_EQ(std::system(check.c_str()), 0);
  }
}

TEST_F(ReportsLoadTest, ViewOnlyCancelAndUnreadableFiles) {
  rwtest::WriteTwoPoolCompany(Folder());
  g.IpicYear = 0;
  g.IpicRunViewOnly = 1;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFileCancel("Select Desired Year's Reports");
    IpicReportsLoad load(book_, host_);
    EXPECT_FALSE(load.Run());
    EXPECT_TRUE(load.cancelled);
    EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
    dialogs.Verify();
  }
  ExpectUnreadableWorkbookEndsTheViewOnlyLoad();
  // Automated printing takes the last closed period's workbook without a dialog, or ends.
  g.IpicYear = 0;
  g.IpicRunViewOnly = 1;
  g.AutoPrintMode = 1;
  IpicReportsLoad automated(book_, host_);
  EXPECT_FALSE(automated.Run());
  g.AutoPrintMode = 0;
}

// With the spreadsheet-file option on, a saved workbook is viewed through the import
// formatters; one that cannot be read is told and ends the load as a cancel.
TEST_F(ReportsLoadTest, ViewOnlyThroughTheImportFormattersWhenSpread8IsOn) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  rwtest::SmallDetailReports();
  ASSERT_TRUE(Render()) << load_->failure;  // with BLS weights
  g.UseSpread8 = 1;
  g.TenPercentPools(0) = 0;  // the workbook's own layout decides, not today's option
  g.CpiInUse = 0;
  g.PpiInUse = 1;
  g.IpicYear = 0;
  g.IpicRunViewOnly = 1;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFile("Select Desired Year's Reports", load_->savedPath);
    WorkbookGrid view;
    IpicReportsLoad viewLoad(view, host_);
    ASSERT_TRUE(viewLoad.Run()) << viewLoad.failure;
    dialogs.Verify();
    ASSERT_EQ(view.NumSheets(), 3);
    view.SetSheet(1);
    // The pool columns headed as the run heads them: one "---POOL---" ruler over NO. and NAME.
    EXPECT_NE(view.TextRC(6, 1).find("-POOL-"), String::npos) << view.TextRC(6, 1);
    EXPECT_EQ(view.TextRC(6, 2), "");
    EXPECT_EQ(view.TextRC(7, 1), "NO.");
    EXPECT_EQ(Trim(view.TextRC(7, 2)), "NAME");
    EXPECT_DOUBLE_EQ(view.NumberRC(8, 3), 1234567);
    view.SetSheet(2);
    EXPECT_EQ(view.TextRC(2, 1), "DETAIL OF IPIC LIFO INDEX CALCULATIONS BY POOL  REPORT 23 ");
    EXPECT_EQ(view.ColWidthTwips(1), 8000);
    EXPECT_EQ(view.ColWidthTwips(3), 1500);  // the eleven-column layout
    view.SetSheet(3);
    EXPECT_EQ(view.TextRC(5, 4), "-BLS");
    EXPECT_EQ(view.TextRC(5, 5), "INDEXES-");
    EXPECT_EQ(g.CpiInUse, 1);
    EXPECT_EQ(g.PpiInUse, 0);
    EXPECT_EQ(g.Report23Rows, 12);
  }
  ExpectUnreadableWorkbookEndsTheViewOnlyLoad();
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


TEST_F(ReportsLoadTest, Report25ListsTheReassignmentsBySectionInDateOrder) {
  rwtest::WriteTwoPoolCompany(Folder(), false, DualIndex);
  rwtest::TwoPoolSummary();
  rwtest::SmallDetailReports();
  g.IndexKindLabel = "CPI";
  g.CpiDrugReplacement = -1;
  rwtest::SetReassignments({{"SEHA01", "SEHA02", "11/2010", 1000},
                    {"SEHB01", "SEHB02", "3/2010", 2000},
                    {"SEHC01,SEHC02", "SEHC09", "12/2009*", 3000, 0, 0, {"SEHC01", "SEHC02"}},
                    {"SEHD01,SEHD02", "SEHD09", "12/2009", 4000, 0, 0, {"SEHD01", "SEHD02"}}});
  book_.Reset();
  const Long width23 = 3200;
  ASSERT_TRUE(Render()) << load_->failure;
  ASSERT_EQ(book_.NumSheets(), 7);
  EXPECT_EQ(book_.SheetName(7), "Report 25");
  book_.SetSheet(2);
  EXPECT_EQ(book_.ColWidth(2), width23 + 300);
  book_.SetSheet(7);
  EXPECT_EQ(book_.TextRC(2, 1), "CPI CATEGORY REASSIGNMENTS REQUIRED FOR DISCONTINUED CATEGORIES      REPORT 25");
  // Section 1 sorted by date: March before November.
  EXPECT_EQ(book_.TextRC(7, 4), "SEHB02");
  EXPECT_EQ(book_.TextRC(8, 4), "SEHA02");
  EXPECT_DOUBLE_EQ(book_.NumberRC(7, 6), 2000);
  // Section 2 names the run's kind; its candidates fill columns 1 and 2 only, also sorted.
  Long heading = 0;
  for (Long r = 1; r <= book_.LastUsedRow(); ++r) {
    if (book_.TextRC(r, 1).rfind("Categories discontinued but no reassignment made", 0) == 0) heading = r;
  }
  ASSERT_NE(heading, 0);
  EXPECT_NE(book_.TextRC(heading, 1).find("more than one CPI category"), String::npos);
  const Long first = heading + 2;
  EXPECT_EQ(book_.TextRC(first, 4), "SEHC09");
  EXPECT_EQ(book_.TextRC(first, 2), "SEHC01");
  EXPECT_EQ(book_.TextRC(first + 1, 2), "SEHC02");
  EXPECT_EQ(book_.TextRC(first + 1, 4), "");
  EXPECT_EQ(book_.TextRC(first + 1, 3), "");
  EXPECT_EQ(book_.TextRC(first + 2, 4), "SEHD09");
  for (Long r = 1; r <= book_.LastUsedRow(); ++r) EXPECT_EQ(book_.TextRC(r, 7), "") << r;
  // The drug note follows for replaced new drug categories.
  bool drugNote = false;
  for (Long r = 1; r <= book_.LastUsedRow(); ++r) drugNote = drugNote || book_.TextRC(r, 1).rfind("* The replaced", 0) == 0;
  EXPECT_TRUE(drugNote);
  String month;
  EXPECT_EQ(Report25SortKey("12/2009", month), Report25SortKey("12/2009*", month));
  EXPECT_EQ(Report25SortKey("3/2010", month), "201003");
}

TEST_F(ReportsLoadTest, Report25TitlesByRecodedCount) {
  for (const auto& [recoded, title] :
       {std::pair<int, const char*>{0, "PPI CATEGORY REASSIGNMENTS REQUIRED FOR DISCONTINUED CATEGORIES      REPORT 25"},
        {1, "PPI CATEGORY REASSIGNMENTS REQUIRED FOR DISCONTINUED & RECODED CATEGORIES      REPORT 25"},
        {2, "PPI CATEGORY REASSIGNMENTS REQUIRED FOR RECODED CATEGORIES      REPORT 25"}}) {
    rwtest::WriteTwoPoolCompany(Folder());
    rwtest::TwoPoolSummary();
    g.IndexKindLabel = "PPI";
    rwtest::SetReassignments({{"011", "012", "1/2010", 10, 0, recoded >= 1 ? 1 : 0}, {"021", "022", "2/2010", 20, 0, recoded >= 2 ? 1 : 0}});
    ASSERT_TRUE(Render()) << load_->failure;
    ASSERT_EQ(book_.NumSheets(), 4);
    book_.SetSheet(4);
    EXPECT_EQ(book_.TextRC(2, 1), title);
  }
}

struct Report26Case {
  std::vector<double> groups;  // CPI groups 1..8
  int kind;
  int kindAfter;
  bool section4;
};

TEST_F(ReportsLoadTest, Report26PoolsOfTheFivePercentRule) {
  // Two existing pools of 1,234,567 and 500,000.
  for (const Report26Case& c : {
           // Exactly 5% is a pool; the all-other pool is 0, so section 4 combines it with the largest.
           Report26Case{{1234567, 500000, 0, 0, 0, 0, 0, 0}, 1, 2, true},
           // A difference of exactly 1 is no match; less than 1 is.
           Report26Case{{1234567, 499999, 1, 0, 0, 0, 0, 0}, 1, 1, true},
           Report26Case{{1234567, 499999.5, 0.5, 0, 0, 0, 0, 0}, 1, 2, true},
           // Three pro forma pools against two existing ones.
           Report26Case{{1234567, 250000, 250000, 0, 0, 0, 0, 0}, 1, 1, true},
           Report26Case{{1000000, 700000, 34567, 0, 0, 0, 0, 0}, 3, 3, true},
       }) {
    rwtest::WriteTwoPoolCompany(Folder());
    rwtest::TwoPoolSummary();
    g.Report26Enabled = 1;
    g.Report26Kind = c.kind;
    g.GeneralCategoryTotals.ReDim(0, 8);
    for (size_t k = 0; k < c.groups.size(); ++k) g.GeneralCategoryTotals(static_cast<long>(k + 1)) = c.groups[k];
    ASSERT_TRUE(Render()) << load_->failure;
    ASSERT_EQ(book_.NumSheets(), 4);
    book_.SetSheet(4);
    EXPECT_EQ(book_.SheetName(4), "Report 26");
    EXPECT_EQ(g.Report26Kind, c.kindAfter);
    static const char* const titles[] = {"", "IPIC POOLING METHOD EXCEPTION REPORT                REPORT 26",
                                         "IPIC POOLING METHOD 5% METHOD PROOF                 REPORT 26",
                                         "PRO FORMA POOLS THAT WOULD RESULT FROM USING THE IPIC POOLING METHOD        REPORT 26"};
    EXPECT_EQ(book_.TextRC(2, 1), titles[c.kindAfter]);
    // Section 1: the existing pools from row 6, the totals row below them with share 1.
    EXPECT_DOUBLE_EQ(book_.NumberRC(6, 3), 1234567);
    EXPECT_EQ(book_.TextRC(8, 2), kTotalsLabel);
    EXPECT_DOUBLE_EQ(book_.NumberRC(8, 4), 1);
    bool combined = false;
    for (Long r = 1; r <= book_.LastUsedRow(); ++r) combined = combined || book_.TextRC(r, 2) == "Food & beverages & All other(< 5%)";
    EXPECT_EQ(combined, c.section4);
  }
  // Kind 0 gives no sheet.
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.Report26Enabled = 1;
  g.Report26Kind = 0;
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_EQ(book_.NumSheets(), 3);
}

TEST_F(ReportsLoadTest, Report26SwitchOfTheOptionsFile) {
  const std::filesystem::path prog = folder_ / "prog";
  std::filesystem::create_directories(prog);
  g.HoldSysInfoProg = prog.string();
  struct Case {
    bool gate;
    const char* line;
    bool on;
  };
  for (const Case& c : {Case{true, "enable report 26 for all companies = yes", true},
                        Case{true, "ENABLE REPORT 26 FOR ALL COMPANIES = NO", false},
                        Case{true, "YES: REPORT 26", true}, Case{false, "ENABLE REPORT 26 FOR ALL COMPANIES = YES", false},
                        Case{true, nullptr, false}}) {
    std::filesystem::remove(prog / "sstarnwick.ini");
    std::filesystem::remove(prog / "tarnwick.ini");
    if (c.gate) test_support::WriteTextFile(prog / "sstarnwick.ini", "");
    if (c.line != nullptr) {
      test_support::WriteTextFile(prog / "tarnwick.ini", std::string(10000, 'X') + "\r\n" + c.line + "\r\n");
    }
    EXPECT_EQ(Report26SwitchedOn(), c.on) << (c.line ? c.line : "(no options file)");
  }
  g.GlobalReport26 = 1;
  EXPECT_TRUE(Report26SwitchedOn());
}

// ---- Reports 25 and 26 as a whole: every stored cell with its value and format, the
// columns, the page setup and the selection, written as text and compared with the pictures
// in tests/fixtures/ipic/reports25_26 ----

// The formats of a style that differ from a new cell's.
std::string StyleText(const GridStyle& s) {
  const GridStyle plain;
  std::ostringstream out;
  if (s.number_format != plain.number_format) out << " fmt=\"" << s.number_format << '"';
  if (s.font_name != plain.font_name) out << " font=" << s.font_name;
  if (s.font_size != plain.font_size) out << " size=" << s.font_size;
  if (s.bold) out << " bold";
  if (s.italic) out << " italic";
  if (s.underline) out << " underline";
  if (s.font_color != plain.font_color) out << " color=" << s.font_color;
  if (s.h_align != plain.h_align) out << " halign=" << s.h_align;
  if (s.word_wrap) out << " wrap";
  if (s.v_align != plain.v_align) out << " valign=" << s.v_align;
  if (s.orientation != plain.orientation) out << " orient=" << s.orientation;
  if (s.fill_pattern != plain.fill_pattern || s.fill_fore != plain.fill_fore || s.fill_back != plain.fill_back)
    out << " fill=" << s.fill_pattern << '/' << s.fill_fore << '/' << s.fill_back;
  if (s.locked != plain.locked) out << " unlocked";
  if (s.hidden) out << " hidden";
  for (const auto& [name, edge] : {std::pair<const char*, GridBorderEdge>{"left", s.border_left},
                                   {"right", s.border_right}, {"top", s.border_top}, {"bottom", s.border_bottom}}) {
    if (edge != GridBorderEdge{}) out << " border-" << name << '=' << edge.style << '/' << edge.color;
  }
  return out.str();
}

std::string StyleOf(const WorkbookGrid& book, std::uint32_t id) {
  return id == kInheritStyle ? std::string(" inherit") : StyleText(book.StyleById(id));
}

// Everything a sheet shows and prints, a line per item.
std::string SheetPicture(const WorkbookGrid& book, Long number) {
  const GridSheet& s = book.SheetData(number);
  std::ostringstream out;
  out.precision(17);
  out << "sheet " << number << " \"" << s.Name() << "\" maxrow " << s.MaxRow() << " maxcol " << s.MaxCol()
      << " default width " << s.DefaultColWidth() << " height " << s.DefaultRowHeight() << " frozen "
      << s.FrozenRowCount() << '/' << s.FrozenColCount() << '\n';
  for (const auto& [col, width] : s.ColWidths()) out << "width " << col << ' ' << width << '\n';
  for (const auto& [row, height] : s.RowHeights()) out << "height " << row << ' ' << height << '\n';
  for (const Long col : s.HiddenCols()) out << "hidden col " << col << '\n';
  for (const Long row : s.HiddenRows()) out << "hidden row " << row << '\n';
  if (s.SheetStyleId() != kInheritStyle) out << "sheet style" << StyleOf(book, s.SheetStyleId()) << '\n';
  for (const auto& [col, id] : s.ColStyles()) out << "col style " << col << StyleOf(book, id) << '\n';
  for (const auto& [row, id] : s.RowStyles()) out << "row style " << row << StyleOf(book, id) << '\n';
  s.ForEachCell([&](Long row, Long col, const GridCell& cell) {
    if (!cell.HasValue() && cell.style == kInheritStyle) return;
    out << row << ',' << col << ':';
    if (cell.type == GridCellType::kNumber) out << " number " << cell.number;
    if (cell.type == GridCellType::kText) out << " text \"" << cell.text << '"';
    if (cell.formula) out << " formula";
    out << StyleOf(book, cell.style) << '\n';
  });
  const GridPrintSettings& p = s.Print();
  out << "print job \"" << p.job_name << "\" header \"" << p.header_text << "\" footer \"" << p.footer_text << "\"\n"
      << "margins " << p.margin_left << ' ' << p.margin_right << ' ' << p.margin_top << ' ' << p.margin_bottom << ' '
      << p.header_margin << ' ' << p.footer_margin << '\n'
      << "print range \"" << p.print_range << "\" titles \"" << p.repeat_titles << "\" landscape " << p.landscape
      << " fit " << p.fit_scale << ' ' << p.fit_to_pages << ' ' << p.fit_pages_tall << ' ' << p.fit_pages_wide
      << " paper " << p.paper_size << '\n';
  for (const Long row : p.row_page_breaks) out << "page break " << row << '\n';
  for (const auto& [option, on] : p.page_options) out << "page option " << option << ' ' << on << '\n';
  out << "selection";
  for (const GridRange& r : s.SelectionRanges()) out << ' ' << GridRangeText(r);
  out << " active " << s.ActiveRow() << ',' << s.ActiveCol() << '\n';
  return out.str();
}

// The run of each picture: Report 25's sections and Report 26's pools in the CPI and PPI
// layouts.
struct PictureCase {
  const char* picture;  // the file of tests/fixtures/ipic/reports25_26
  const char* kind;     // CPI or PPI
  int method;
  std::vector<rwtest::Reassignment> reassignments;
  Integer recodedNoteRow;
  Integer drugReplacement;
  std::vector<double> groups;  // the groups' current-year cost; none: no Report 26
  Integer report26Kind;
};

TEST_F(ReportsLoadTest, Reports25And26ShowTheirPicturesCellForCell) {
  const ScopedFixedClock clock(DateSerial(2005, 2, 14) + TimeSerial(9, 30, 0).serial);
  using R = rwtest::Reassignment;
  const std::vector<PictureCase> cases{
      // Every section of Report 25 (replaced, several candidates, after the index period
      // replaced and with candidates, recoded) with the drug note, the twins of the dual
      // index before it; Report 26 an exception that proves the 5% method, the all-other pool
      // combined with the largest.
      {"cpi_every_section.txt", "CPI", DualIndex,
       {R{"SEHA01", "SEHA02", "11/2010", 1000},
        R{"SEHB01", "SEHB02", "3/2010", 2000},
        R{"SEHC01,SEHC02", "SEHC09", "12/2009*", 3000, 0, 0, {"SEHC01", "SEHC02"}},
        R{"SEHD01,SEHD02,SEHD03", "SEHD09", "12/2009", 4000, 0, 0, {"SEHD01", "SEHD02", "SEHD03"}},
        R{"SEHE01", "SEHE02", "6/2011", 5000, 1},
        R{"SEHF01", "SEHF02", "2/2011", 6000, 1},
        R{"SEHG01,SEHG02", "SEHG09", "4/2011", 7000, 1, 0, {"SEHG01", "SEHG02"}},
        R{"SEHH01", "SEHH02", "1/2010", 8000, 0, 1}},
       1, -1, {1234567, 500000, 0, 0, 0, 0, 0, 0}, 1},
      // PPI: candidates only, both before and after the index period; Report 26's pro forma
      // pools of the 15 groups, the small ones in an all-other pool of more than 5%.
      {"ppi_candidates.txt", "PPI", SingleIndex,
       {R{"011,012", "019", "1/2010", 10, 0, 0, {"011", "012"}}, R{"021,022", "029", "2/2010", 20, 1, 0, {"021", "022"}}},
       0, 0, {900000, 40000, 30000, 20000, 10000, 300000, 0, 0, 0, 250000, 0, 0, 5000, 0, 45000}, 3},
      // Recoded categories only; Report 26 with no cost at all leaves every share empty.
      {"cpi_recoded_no_cost.txt", "CPI", SingleIndex,
       {R{"SEHK01", "SEHK02", "5/2010", 100, 0, 1}, R{"SEHL01", "SEHL02", "7/2009", 200, 0, 1}},
       2, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 1},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.picture);
    rwtest::WriteTwoPoolCompany(Folder(), false, c.method);
    rwtest::TwoPoolSummary();
    rwtest::SmallDetailReports();
    g.IndexKindLabel = c.kind;
    g.PriorIndexYear = 2003;
    g.PriorYearIndexMonth() = "DECEMBER";
    g.RecodedNoteRow = c.recodedNoteRow;
    g.CpiDrugReplacement = c.drugReplacement;
    // Column 2 of Reports 23 and 24 as a run without reassignments leaves it.
    g.Report25RowCount = 0;
    g.Report26Enabled = 0;
    ASSERT_TRUE(Render()) << load_->failure;
    std::array<Long, 2> plain{};
    for (size_t k = 0; k < 2; ++k) {
      book_.SetSheet(k == 0 ? kSheet23 : kSheet24);
      plain[k] = book_.ColWidth(2);
    }
    rwtest::SetReassignments(c.reassignments);
    g.Report26Enabled = c.groups.empty() ? 0 : 1;
    g.Report26Kind = c.report26Kind;
    g.GeneralCategoryTotals.ReDim(0, static_cast<long>(c.groups.size()));
    for (size_t k = 0; k < c.groups.size(); ++k) g.GeneralCategoryTotals(static_cast<long>(k + 1)) = c.groups[k];
    ASSERT_TRUE(Render()) << load_->failure;
    std::string pictures = "report 26 kind " + std::to_string(g.Report26Kind) + "\n";
    for (size_t k = 0; k < 2; ++k) {
      book_.SetSheet(k == 0 ? kSheet23 : kSheet24);
      pictures += "column 2 of sheet " + std::to_string(k + 2) + " widened by " +
                  std::to_string(book_.ColWidth(2) - plain[k]) + "\n";
    }
    for (Long sheet = 1; sheet <= book_.NumSheets(); ++sheet) {
      const String name = book_.SheetName(sheet);
      if (name == "Report 25" || name == "Report 26") pictures += SheetPicture(book_, sheet);
    }
    EXPECT_EQ(pictures, rwtest::FileBytes(std::string(TW_FIXTURES_DIR) + "/ipic/reports25_26/" + c.picture));
  }
}


TEST_F(ReportsLoadTest, RetailCompanyWithASecondDollarColumnShowsReservesOfItsCostDollars) {
  rwtest::WriteTwoPoolCompany(Folder(), true);
  rwtest::TwoPoolSummary();
  g.IndexKindLabel = "PPI";
  g.CpiInUse = 0;
  g.PpiInUse = 1;
  g.SecondDollarColumn = 1;
  g.PoolSecondFifoTotal(1) = 740740;
  g.PoolSecondFifoTotal(2) = 300000;
  g.InputLifoCostComplement(1) = 0.6;
  g.InputFifoCostComplement(1) = 0.75;
  g.InputLifoCostComplement(2) = 0.6;
  g.InputFifoCostComplement(2) = 0.75;
  std::filesystem::remove(g.CurrentInputsFile);  // the second dollar column is enough
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_EQ(load_->LifoResultsShown, 1);
  book_.SetSheet(1);
  // The reserve is the FIFO at cost the engine valued the expense on (the retail dollars at
  // the pool's FIFO cost complement, as the close books it), less the LIFO inventory.
  EXPECT_NEAR(book_.NumberRC(8, 8), 1234567 * 0.75 - book_.NumberRC(8, 7), 1e-6);
  EXPECT_NE(book_.NumberRC(8, 7), 0);
  // Without the second column and without an inputs file, no LIFO results.
  rwtest::WriteTwoPoolCompany(Folder(), true);
  rwtest::TwoPoolSummary();
  g.SecondDollarColumn = 0;
  std::filesystem::remove(g.CurrentInputsFile);
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_EQ(load_->LifoResultsShown, 0);
  EXPECT_FALSE(load_->closeButtonsShown);
}

TEST_F(ReportsLoadTest, FullFactorRetailRunGetsTheCostDollarsColumn) {
  rwtest::WriteTwoPoolCompany(Folder(), true);
  rwtest::TwoPoolSummary();
  g.InflationFactorPercent() = "100";
  g.InflationFactor = 1.0f;
  g.SecondDollarColumn = 1;
  g.PoolInRun.ReDim(0, 2);
  g.PoolInRun(1) = g.PoolInRun(2) = 1;
  g.PoolSecondFifoTotal(1) = 740740;
  g.PoolSecondFifoTotal(2) = 300000;
  g.RoundToThousands = -3;
  g.UnroundedForIpic() = 1;
  ASSERT_TRUE(Render()) << load_->failure;
  book_.SetSheet(1);
  EXPECT_EQ(book_.TextRC(5, 4), "COST");
  EXPECT_EQ(book_.TextRC(7, 4), "DOLLARS");
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 4), 740740);
  EXPECT_DOUBLE_EQ(book_.NumberRC(10, 4), 1040.74);  // the total in thousands
  EXPECT_EQ(book_.TextRC(5, 5), "Cumulative");
}

TEST_F(ReportsLoadTest, AFailedSaveKeepsTheOldWorkbookAndItsCopiesAndSaysWhy) {
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  std::filesystem::create_directories(folder_ / "IPICRpts122004.xlp");  // no file can take its place
  test_support::WriteTextFile(Path("IPICRpts122004-1.xlp"), "old copy");
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("IPIC Reports", TextMatch::Contains("IPICRpts122004.xlp"), vbOK);
  EXPECT_FALSE(Render());
  dialogs.Verify();
  EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);
  EXPECT_NE(load_->failure.find("save the reports workbook"), String::npos);
  EXPECT_TRUE(FileExists(Path("IPICRpts122004-1.xlp")));
}

TEST_F(ReportsLoadTest, BadInputGivesAMessageOrADefaultAndNeverStopsTheLoad) {
  // An empty Report 23, a Report 23S without totals row, odd number texts, a Report 25
  // date without "/", and the block shown without a current inputs file (the window writes
  // no inputs file, so it has nothing to say of that).
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::Summary23SHeadings(g.Report23STable, "REPORT 23S");
  PutRows(g.Report23STable, 8, {{"1", "HARDWARE", "1e400", "12,3,4", "1.04"}});
  g.Report23Table.ReDim(0, 0, 0, 11);
  g.Multiply80PercentCumulative() = 1;
  g.CurrentInputsFile = "";
  rwtest::SetReassignments({{"SEHA01", "SEHA02", "2010", 1000}, {"SEHB01", "SEHB02", "3/2010", 500}});
  ScriptedDialogs dialogs;
  ASSERT_TRUE(Render()) << load_->failure;
  dialogs.Verify();
  book_.SetSheet(1);
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 3), 1400);
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 8), 1234);  // read leniently, as every report cell is (moved by the block)
  EXPECT_TRUE(FileExists(load_->savedPath));
}

TEST_F(ReportsLoadTest, ViewOnlyWorkbookWithoutReport23KeepsTheRowCount) {
  rwtest::WriteTwoPoolCompany(Folder());
  WorkbookGrid other;
  other.SetSheetName(1, "Summary");
  other.SetTextRC(200, 1, "text");
  WriteWorkbook(other, Path("IPICRpts122003.xlp"));
  g.Report23Rows = 77;
  g.IpicYear = 0;
  g.IpicRunViewOnly = 1;
  ScriptedDialogs dialogs;
  dialogs.ExpectOpenFile("Select Desired Year's Reports", Path("IPICRpts122003.xlp"));
  IpicReportsLoad load(book_, host_);
  EXPECT_TRUE(load.Run());
  EXPECT_EQ(g.Report23Rows, 77);
  EXPECT_EQ(g.noPages23, 2);
}


TEST(ReportsPageSetup, Report25LayoutByItsRows) {
  struct Case {
    Long rows;
    bool landscape;
    Integer pages;
    const char* footer;
  };
  for (const Case& c : {Case{44, true, 1, "&A"}, Case{45, false, 1, "&A"}, Case{200, false, 4, kPageFooterPaged}}) {
    ResetSharedState();
    WorkbookGrid grid;
    grid.SetNumSheets(4);
    grid.SetSheetName(4, "Report 25");
    SetUpReportPages(grid, c.rows, 65);
    EXPECT_EQ(Report25Pages(), c.pages) << c.rows;
    grid.SetSheet(4);
    EXPECT_EQ(grid.LandscapePages(), c.landscape) << c.rows;
    EXPECT_EQ(grid.PrintSettings(4).fit_pages_tall, c.pages);
    EXPECT_EQ(grid.PageFooterText(), c.footer);
    if (c.pages > 1) {
      EXPECT_EQ(grid.RepeatTitlesText(), "5:6");
    }
  }
}

TEST(ReportsPageSetup, PrintSheetOfAShortReportCountsItsPagesBy55Rows) {
  for (const auto& [used, pages] : {std::pair<Long, int>{82, 2}, {83, 3}, {55, 1}}) {
    ResetSharedState();
    WorkbookGrid grid;
    grid.SetNumSheets(5);
    grid.SetSheetName(5, "Report 26");
    grid.SetSheet(5);
    grid.SetTextRC(used, 1, "last");
    grid.SetSheetIsSelected(5, true);
    g.SkipPrintDialog = 1.0f;  // otherwise the footer of a Report 26 sheet is emptied before it prints
    std::vector<String> jobs;
    ASSERT_TRUE(PrintJobNames(grid, jobs));
    EXPECT_EQ(grid.PrintSettings(5).fit_pages_tall, pages) << used;
    EXPECT_EQ(grid.PrintSettings(5).footer_text, pages > 1 ? String(kPageFooterPaged) : String()) << used;
  }
}

TEST(ReportsPageSetup, PrintSheetTitlesCompareTrimmedNames) {
  ResetSharedState();
  g.LayerPricingMethod = DualIndex;
  WorkbookGrid grid;
  grid.SetNumSheets(8);
  const char* names[] = {"", "Report 23S", "Report 23", "Report 24", "Report 23S-I", "Report 23-I", "Report 24-I ", "Report 25", "Report 26"};
  for (Long s = 1; s <= 8; ++s) grid.SetSheetName(s, names[s]);
  EXPECT_EQ(PrintSheetJobTitle(grid, 5), "Report23-I ");
  EXPECT_EQ(PrintSheetJobTitle(grid, 6), "Report24-I ");
  EXPECT_EQ(PrintSheetJobTitle(grid, 4), "Report 23S-I");
  EXPECT_EQ(PrintSheetJobTitle(grid, 8), "Report26");
}


TEST(ReportsPageSetup, PrintSheetPrintsTheSeventhAndEighthSheets) {
  ResetSharedState();
  g.LayerPricingMethod = DualIndex;
  WorkbookGrid grid;
  grid.SetNumSheets(8);
  const char* names[] = {"", "Report 23S", "Report 23", "Report 24", "Report 23S-I", "Report 23-I", "Report 24-I", "Report 25", "Report 26"};
  for (Long s = 1; s <= 8; ++s) grid.SetSheetName(s, names[s]);
  grid.SetSheetIsSelected(1, false);  // the current sheet's tab is selected in a new book
  grid.SetSheetIsSelected(7, true);
  grid.SetSheetIsSelected(8, true);
  std::vector<String> jobs;
  ASSERT_TRUE(PrintJobNames(grid, jobs));
  EXPECT_EQ(jobs, (std::vector<String>{"Report26", "Report 25"}));
  EXPECT_TRUE(grid.SheetIsSelected(7));
  EXPECT_TRUE(grid.SheetIsSelected(8));
  EXPECT_EQ(grid.Sheet(), 7);
}

TEST_F(ReportsLoadTest, Report24TwinFormatsCpiIndexesWithThreeDecimals) {
  rwtest::WriteTwoPoolCompany(Folder(), false, DualIndex);
  rwtest::TwoPoolSummary();
  rwtest::SmallDetailReports();
  g.Report24ITable = g.Report24Table;
  g.Report23ITable = g.Report23Table;
  ASSERT_TRUE(Render()) << load_->failure;
  book_.SetSheet(kSheet24I);
  EXPECT_DOUBLE_EQ(book_.NumberRC(8, 4), 102.3);
  book_.SetSelection(8, 4, 8, 4);
  EXPECT_EQ(book_.NumberFormat(), "###.000");
  EXPECT_EQ(book_.CellTypeRC(8, 2), GridCellType::kText);
}


TEST_F(ReportsLoadTest, PpiRetailRunSavesAndReopensWithItsFormats) {
  rwtest::WriteTwoPoolCompany(Folder(), true);
  rwtest::TwoPoolSummary();
  rwtest::SmallDetailReports();
  g.IndexKindLabel = "PPI";
  g.CpiInUse = 0;
  g.SecondDollarColumn = 1;
  g.PoolSecondFifoTotal(1) = 740740;
  g.PoolSecondFifoTotal(2) = 300000;
  g.HybridPooling() = 1;
  ASSERT_TRUE(Render()) << load_->failure;
  EXPECT_EQ(load_->savedPath, Folder() + "IPICRpts122004PPI.xlp");
  const Double reserve = book_.NumberRC(8, 8);
  g.IpicYear = 0;
  g.IpicRunViewOnly = 1;
  g.PeriodsClosed = 4;
  g.PeriodName(4) = "12/31/2004";
  ScriptedDialogs dialogs;
  dialogs.ExpectOpenFile("Select Desired Year's Reports", load_->savedPath);
  WorkbookGrid view;
  IpicReportsLoad viewLoad(view, host_);
  ASSERT_TRUE(viewLoad.Run()) << viewLoad.failure;
  view.SetSheet(1);
  EXPECT_DOUBLE_EQ(view.NumberRC(8, 8), reserve);
  view.SetSelection(8, 8, 8, 8);
  EXPECT_EQ(view.NumberFormat(), "#,##0");  // a reserve of 0 shows 0
  view.SetSheet(3);
  view.SetSelection(8, 4, 8, 4);
  EXPECT_EQ(view.NumberFormat(), "###.0");
  EXPECT_DOUBLE_EQ(view.NumberRC(8, 4), 102.3);
  dialogs.Verify();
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
  ASSERT_TRUE(PrintJobNames(book_, jobs));
  EXPECT_EQ(jobs, (std::vector<String>{"Report24 ", "Report23S "}));
  EXPECT_TRUE(book_.SheetIsSelected(1));
  EXPECT_TRUE(book_.SheetIsSelected(3));
  EXPECT_FALSE(book_.SheetIsSelected(2));
  EXPECT_EQ(book_.Sheet(), 1);
}

// With the spreadsheet-file option on, the render saves the workbook through the export
// formatters: the sheets in order and by name, numbers as numbers with their formats, read
// back by openpyxl and reopened view-only through the import formatters.
TEST_F(ReportsLoadTest, SpreadsheetFileRouteSavesTheFormattedWorkbook) {
  struct Case {
    const char* name;
    bool retail;
    int method;
  };
  for (const Case& c : {Case{"cost", false, SingleIndex}, Case{"retail", true, SingleIndex},
                        Case{"dual index", false, DualIndex}}) {
    SCOPED_TRACE(c.name);
    rwtest::WriteTwoPoolCompany(Folder(), c.retail, c.method);
    rwtest::TwoPoolSummary();
    rwtest::SmallDetailReports();
    g.UseSpread8 = 1;
    test_support::WriteTextFile(Path("IPICRpts122004-1.xlp"), "old copy");
    ASSERT_TRUE(Render()) << load_->failure;
    EXPECT_EQ(load_->savedPath, Path("IPICRpts122004.xlp"));
    EXPECT_FALSE(FileExists(Path("IPICRpts122004-1.xlp")));
    ExcelFileGrid back;
    ASSERT_TRUE(back.ImportWorkbook(load_->savedPath));
    ASSERT_EQ(back.SheetCount(), book_.NumSheets());
    for (Long s = 1; s <= book_.NumSheets(); ++s) {
      back.SetActiveSheetNumber(s);
      EXPECT_EQ(back.SheetName(), book_.SheetName(s));
    }
    back.SetActiveSheetNumber(1);
    SpreadCellValue v;
    ASSERT_TRUE(back.ReadCellText(3, 8, v));
    EXPECT_TRUE(v.IsNumber());
    EXPECT_DOUBLE_EQ(v.number, 1234567);
    EXPECT_EQ(back.Book().StyleById(back.Book().SheetData(1).EffectiveStyleId(8, 3)).number_format, "#,##0");

    // openpyxl sees the numbers of Report 23S and Report 23 as numbers.
    if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0) {
      std::filesystem::copy_file(load_->savedPath, folder_ / "copy.xlsx", std::filesystem::copy_options::overwrite_existing);
      const String cmd = "/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); "
                         "print(wb.worksheets[0]['C8'].value, wb.worksheets[0]['C8'].number_format, "
                         "wb.worksheets[1]['E9'].value, wb.worksheets[1]['E9'].number_format, len(wb.worksheets))\" " +
                         (folder_ / "copy.xlsx").string();
      FILE* p = ::popen(cmd.c_str(), "r");
      char buf[256] = {};
      const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
      EXPECT_EQ(::pclose(p), 0);
      EXPECT_EQ(String(buf, n), "1234567 #,##0 600000.0 #,##0 " + std::to_string(book_.NumSheets()) + "\n");
    }

    // Reopened view-only through the import formatters.
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFile("Select Desired Year's Reports", load_->savedPath);
    g.IpicYear = 0;
    g.IpicRunViewOnly = 1;
    WorkbookGrid view;
    IpicReportsLoad viewLoad(view, host_);
    ASSERT_TRUE(viewLoad.Run()) << viewLoad.failure;
    dialogs.Verify();
    ASSERT_EQ(view.NumSheets(), book_.NumSheets());
    view.SetSheet(1);
    EXPECT_DOUBLE_EQ(view.NumberRC(8, 3), 1234567);
    g.UseSpread8 = 0;
  }
}

TEST_F(ReportsLoadTest, SpreadsheetFileRouteNamesAndAFailedWrite) {
  struct Case {
    const char* name;
    Integer hybrid, sheetPool;
    std::vector<const char*> files;
  };
  for (const Case& c : {Case{"hybrid pooling", 1, 0, {"IPICRpts122004.xlp", "IPICRpts122004CPI.xlp"}},
                        Case{"single pool 3", 0, 3, {"i1220043.xlp"}}}) {
    SCOPED_TRACE(c.name);
    rwtest::WriteTwoPoolCompany(Folder());
    rwtest::TwoPoolSummary();
    g.UseSpread8 = 1;
    g.HybridPooling() = c.hybrid;
    g.SheetPoolNumber = c.sheetPool;
    ASSERT_TRUE(Render()) << load_->failure;
    for (const char* f : c.files) EXPECT_TRUE(FileExists(Path(f))) << f;
    EXPECT_EQ(load_->savedPath, Path(c.files.front()));
    g.UseSpread8 = 0;
  }
  // A file that cannot be written: one message naming it, the older copies kept.
  rwtest::WriteTwoPoolCompany(Folder());
  rwtest::TwoPoolSummary();
  g.UseSpread8 = 1;
  std::filesystem::remove_all(folder_ / "IPICRpts122004.xlp");
  std::filesystem::create_directories(folder_ / "IPICRpts122004.xlp");
  test_support::WriteTextFile(Path("IPICRpts122004-1.xlp"), "old copy");
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("IPIC Reports", TextMatch::Contains("IPICRpts122004.xlp"), vbOK);
  EXPECT_FALSE(Render());
  dialogs.Verify();
  EXPECT_TRUE(FileExists(Path("IPICRpts122004-1.xlp")));
  g.UseSpread8 = 0;
}

}  // namespace
}  // namespace tw
