// The consolidated Report 18 build over company folders written by the test fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <filesystem>

#include "core/engine/current_period.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/format.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "reports/report18/logic/consolidation_list.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18/logic/report18_columns.h"
#include "reports/report18/logic/report18c_build.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

using histco::CompanyShape;
using histco::PoolHistory;

class Report18cBuildTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClock([] { return DateSerial(2025, 3, 14) + 0.5; }); }
  void TearDown() override {
    SetReport18cStepHook(nullptr);
    SetClock(nullptr);
    ResetSharedState();
  }
  // A company of three closed periods (labels 12/31/2001 ..), pools growing from 1000.
  String Company(const String& name, CompanyShape shape, int addBack = 0) {
    const String folder = dir.path() + "/GROUP/" + name + "/";
    std::filesystem::create_directories(folder);
    if (shape.pools.empty()) {
      shape.pools = {histco::GrowingPool("HARDWARE", 1, shape.periodsClosed, 1000),
                     histco::GrowingPool("PAINT", 1, shape.periodsClosed, 500, 0.05, -0.02)};
    }
    if (shape.name == "HISTORY TEST COMPANY") shape.name = name;
    histco::WriteCompany(folder, shape);
    if (addBack != 0) {
      g.NegativeReserveAddback = addBack;
      EXPECT_TRUE(WriteCompanySetup().ok);
    }
    return folder;
  }
  // The list and the periods as the selection screens leave them, HOME the company current.
  void Select(const std::vector<String>& folders, const std::vector<Integer>& periods) {
    const String homeFolder = dir.path() + "/HOME/";
    if (!std::filesystem::exists(homeFolder)) {
      std::filesystem::create_directories(homeFolder);
      CompanyShape shape;
      shape.name = "HOME CO";
      shape.pools = {histco::GrowingPool("ONE", 1, 3, 100)};
      histco::WriteCompany(homeFolder, shape);
    }
    g.DiskDriveDefault = homeFolder;
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
    g.OrigDiskDriveDefault = homeFolder;
    g.WherePath = homeFolder;
    KeepConsolidationHome();
    g.ConsolCompanyPaths.Clear();
    g.ConsolPeriodIndex.Clear();
    for (size_t i = 0; i < folders.size(); ++i) {
      g.ConsolCompanyPaths(static_cast<long>(i)) = folders[i];
      g.ConsolPeriodIndex(static_cast<long>(i)) = periods[i];
    }
    g.ConsolLastCompanyPath = folders.empty() ? String() : folders.back();
  }
  Report18cBuildResult Build() {
    Report18cHooks hooks;
    hooks.loadUnicapRates = [this] {
      for (Integer p = 1; p <= g.PoolCount; ++p)
        for (Integer k = 1; k <= g.PeriodsClosed + 1; ++k) g.PoolUnicapRate(p, k) = rates;
    };
    return BuildReport18cWorkbook(book, hooks);
  }
  void ExpectHomeCurrent() {
    EXPECT_EQ(g.CompanyName, "HOME CO");
    EXPECT_EQ(g.DiskDriveDefault, dir.path() + "/HOME/");
    EXPECT_EQ(g.WhereFile, g.WhereFileHold);
    EXPECT_EQ(g.Report18UnicapFlag, 0);
  }
  Long RowOf(Report18cRowKind kind, const Report18cBuildResult& r, int nth = 0) {
    for (size_t i = 0; i < r.kinds.size(); ++i)
      if (r.kinds[i] == kind && nth-- == 0) return static_cast<Long>(i) + 8;
    return 0;
  }
  std::vector<String> Row(Long sheet, Long row, Long cols) {
    book.SetSheet(sheet);
    std::vector<String> out;
    for (Long c = 1; c <= cols; ++c) out.push_back(book.TextRC(row, c));
    return out;
  }

  testing::TempDir dir;
  WorkbookGrid book;
  double rates = 0.05;
};

// A listed folder is stored as the list keeps it (ending in "\"); its line shows it with
// this system's separators.
TEST_F(Report18cBuildTest, AListedFolderIsShownWithThisSystemsSeparators) {
  const String a = Company("ALPHA", CompanyShape{});
  const String stored = a.substr(0, a.size() - 1) + "\\";
  Select({stored}, {3});
  g.PrintDataPath = 1;
  const Report18cBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(8, 1), "ALPHA 12/31/2003   Data path:" + a);
  EXPECT_EQ(g.ConsolCompanyPaths(0), stored);  // the list keeps its bytes
}

// A saved list naming its companies relatively ("ALPHA", "GROUP\BETA\") takes them from
// the data folder the company list shows: the list lies in the program folder, which holds
// another company under one of those names, and started from a folder that holds others
// under both, the consolidation gives the figures of the data folder's companies, and the
// list keeps what it stores.
TEST_F(Report18cBuildTest, AListsRelativeFoldersAreTheDataFoldersWhereverTheListAndTheProgramStart) {
  auto write = [&](const std::string& rel, const String& name, double fifo0) {
    const String folder = dir / rel + "/";
    std::filesystem::create_directories(folder);
    CompanyShape shape;
    shape.name = name;
    shape.pools = {histco::GrowingPool("HARDWARE", 1, shape.periodsClosed, fifo0)};
    histco::WriteCompany(folder, shape);
  };
  write("data/ALPHA", "LISTED ALPHA", 1000);
  write("data/GROUP/BETA", "LISTED BETA", 700);
  write("prog/ALPHA", "OTHER ALPHA", 6000);  // beside the list
  write("work/run/ALPHA", "OTHER ALPHA", 9000);  // the folder the program starts from
  write("work/run/GROUP/BETA", "OTHER BETA", 8000);
  {
    WorkbookGrid list;
    list.SetTextRC(1, 1, "ALPHA");
    list.SetTextRC(2, 1, "GROUP\\BETA\\");
    (void)WriteWorkbook(list, dir / "prog/conslist.xlp");
  }
  const std::string listBytes = dir.Read("prog/conslist.xlp");

  // The list read and checked as the list screen does, then the consolidation run.
  const tw::test_support::ScopedDialogsAndFolder restore;
  auto consolidate = [&](const std::string& cwd) {
    std::filesystem::current_path(cwd);
    ResetSharedState();
    g.HoldSysInfoProg = dir / "prog";
    g.HoldSysInfoData = dir / "data";
    std::filesystem::create_directories(g.HoldSysInfoData);
    g.ConsolidationListPath = FindConsolidationListFile();
    EXPECT_EQ(g.ConsolidationListPath, g.HoldSysInfoProg + "\\conslist.xlp");
    WorkbookGrid list;
    Integer type = 0;
    ReadWorkbook(list, g.ConsolidationListPath, type);
    const ConsolListCheck check = ValidateConsolList(list, ConsolListDataFolder());
    EXPECT_EQ(check.accepted, 2);
    EXPECT_EQ(list.TextRC(1, 2), "LISTED ALPHA");
    EXPECT_EQ(list.TextRC(2, 2), "LISTED BETA");
    EXPECT_EQ(list.TextRC(1, 1), "ALPHA");  // the entries as stored
    EXPECT_EQ(list.TextRC(2, 1), "GROUP\\BETA\\");
    EXPECT_EQ(g.ConsolCompanyPaths(0), dir / "data/ALPHA\\");
    EXPECT_EQ(g.ConsolCompanyPaths(1), dir / "data/GROUP/BETA\\");
    Select({g.ConsolCompanyPaths(0), g.ConsolCompanyPaths(1)}, {3, 3});
    g.PrintDataPath = 1;
    WorkbookGrid report;
    const Report18cBuildResult r = BuildReport18cWorkbook(report, {});
    EXPECT_TRUE(r.completed) << r.failure;
    EXPECT_TRUE(r.leftOut.empty());
    std::string texts;
    for (Long s = 1; s <= report.NumSheets(); ++s) {
      report.SetSheet(s);
      for (Long row = 1; row <= report.MaxRow(); ++row)
        for (Long col = 1; col <= report.MaxCol(); ++col) texts += report.TextRC(row, col) + "\t";
    }
    return texts;
  };
  const std::string fromListFolder = consolidate(dir / "prog");
  const std::string fromElsewhere = consolidate(dir / "work/run");
  EXPECT_NE(fromElsewhere.find("LISTED BETA"), std::string::npos);
  EXPECT_EQ(fromElsewhere.find("OTHER"), std::string::npos);
  EXPECT_EQ(fromElsewhere, fromListFolder);
  EXPECT_EQ(dir.Read("prog/conslist.xlp"), listBytes);
}

TEST_F(Report18cBuildTest, CostCompaniesGiveTwoSheetsWithTheirColumnsAndLines) {
  const String a = Company("ALPHA", CompanyShape{});
  const String b = Company("BETA", CompanyShape{});
  Select({a, b}, {3, 2});
  g.PrintDataPath = 1;
  ResetLayerHistoryReadCounts();
  const Report18cBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_EQ(LayerHistoryReadCounts()["layerhistory.dat"], 2);  // once per company
  ExpectHomeCurrent();
  EXPECT_EQ(g.ReportZoom, 115);
  EXPECT_EQ(g.ConsolDataFolder, dir.path() + "/GROUP/");

  ASSERT_EQ(book.NumSheets(), 2);
  EXPECT_EQ(book.SheetName(1), "Pool Detail");
  EXPECT_EQ(book.SheetName(2), "Company Totals Only");
  book.SetSheet(1);
  EXPECT_EQ(book.MaxCol(), 10);
  EXPECT_EQ(book.TextRC(1, 1), "CONSOLIDATED REPORT 18");
  EXPECT_EQ(book.TextRC(2, 1), "ACTUAL YEAR-END LIFO CALCULATION SUMMARY      REPORT 18c ");
  EXPECT_EQ(book.TextRC(3, 1), "POOL DETAIL");
  EXPECT_EQ(book.TextRC(4, 1), "Consolidated Data Folder: " + dir.path() + "/GROUP/");
  EXPECT_EQ(book.TextRC(4, 4), "");  // nobody rounds
  EXPECT_EQ(Row(1, 7, 10), (std::vector<String>{" NO. ", "POOL NAME", "YEAR COST", "  INDEX", "  INDEX", "  INDEX",
                                                 "INVENTORY", "  RESERVE", "  RESERVE", "  EXPENSE"}));
  EXPECT_EQ(book.TextRC(5, 8), "THIS YEAR");
  EXPECT_EQ(book.TextRC(5, 9), "PRIOR YEAR");
  EXPECT_EQ(book.TextRC(5, 3), " ");

  // 2 x (header, 2 pools, total), grand, the note where the rounded lines do not add up,
  // blank, last row.
  const Long notes = static_cast<Long>(std::count(r.kinds.begin(), r.kinds.end(), Report18cRowKind::kRoundedFigures));
  ASSERT_EQ(r.kinds.size(), 11u + static_cast<size_t>(notes));
  // No complement columns, so no note on them.
  EXPECT_EQ(std::count(r.kinds.begin(), r.kinds.end(), Report18cRowKind::kCostComplementsNote), 0);
  EXPECT_EQ(book.TextRC(8, 1), "ALPHA 12/31/2003   Data path:" + a);
  EXPECT_EQ(book.TextRC(9, 1), "1");
  EXPECT_EQ(book.TextRC(9, 2), "HARDWARE");
  const Long total = RowOf(Report18cRowKind::kCompanyTotal, r);
  EXPECT_EQ(total, 11);
  EXPECT_EQ(book.TextRC(total, 1), "");
  EXPECT_EQ(book.TextRC(total, 2), "  Totals/avg.");
  EXPECT_DOUBLE_EQ(book.NumberRC(total, 7), book.NumberRC(9, 7) + book.NumberRC(10, 7));
  EXPECT_NE(book.NumberRC(total, 9), 0);  // the prior year's reserve
  const Long grand = RowOf(Report18cRowKind::kGrandTotal, r);
  EXPECT_EQ(book.TextRC(grand, 2), "  Grand total");
  EXPECT_DOUBLE_EQ(book.NumberRC(grand, 7), book.NumberRC(total, 7) + book.NumberRC(RowOf(Report18cRowKind::kCompanyTotal, r, 1), 7));
  EXPECT_EQ(book.MaxRow(), grand + 2 + notes);
  if (notes != 0) {
    EXPECT_EQ(book.TextRC(grand + 1, 1), kRoundedFiguresNote);
  }

  // Company Totals Only: no pool number, no cumulative indexes, the company named.
  book.SetSheet(2);
  EXPECT_EQ(book.MaxCol(), 7);
  EXPECT_EQ(book.TextRC(3, 1), "COMPANY TOTALS ONLY");
  EXPECT_EQ(book.TextRC(7, 1), "COMPANY NAME");
  EXPECT_EQ(book.TextRC(8, 1), "ALPHA 12/31/2003");
  EXPECT_EQ(book.TextRC(9, 1), "BETA 12/31/2002");
  EXPECT_EQ(book.TextRC(10, 1), "  Grand total");
  EXPECT_EQ(book.TextRC(5, 5), "THIS YEAR");
  EXPECT_EQ(book.TextRC(5, 6), "PRIOR YEAR");
}

// One company consolidated alone shows the LIFO cost complement average of its own
// Report 18: the FIFO of a pool without a complement stays out of the divisor on both.
TEST_F(Report18cBuildTest, OneCompanyShowsTheLifoCostComplementAverageOfItsReport18) {
  CompanyShape retail;
  retail.retail = true;
  retail.pools = {histco::GrowingPool("HARDWARE", 1, 3, 1000), histco::GrowingPool("PAINT", 1, 3, 500)};
  retail.pools[1].lifoCc = 0;  // a pool without a complement
  const String folder = Company("RETAILER", retail);
  const auto lifoCostCompColumn = [this] {
    for (Long c = 1; c <= book.MaxCol(); ++c) {
      if (Trim(book.TextRC(5, c)) == "LIFO" && Trim(book.TextRC(6, c)) == "COST" && Trim(book.TextRC(7, c)) == "COMP.")
        return c;
    }
    return Long{0};
  };

  Select({folder}, {3});
  const Report18cBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  book.SetSheet(1);
  const Long consolidatedColumn = lifoCostCompColumn();
  ASSERT_GT(consolidatedColumn, 0);
  const Double consolidated = book.NumberRC(RowOf(Report18cRowKind::kCompanyTotal, r), consolidatedColumn);
  EXPECT_DOUBLE_EQ(consolidated, static_cast<Double>(0.6f));

  g.DiskDriveDefault = folder;
  ASSERT_TRUE(ReadCompanySetup().ok);
  const Report18BuildResult own = BuildReport18Workbook(book);
  ASSERT_TRUE(own.completed) << own.failure;
  book.SetSheet(1);  // the last closed period: the company has no inputs file
  const Long ownColumn = lifoCostCompColumn();
  ASSERT_GT(ownColumn, 0);
  EXPECT_DOUBLE_EQ(book.NumberRC(own.rows[0].totalsRow, ownColumn), consolidated);
}

// A retail pool liquidated by a FIFO of 0 has no FIFO cost complement: its cell says "N/A"
// (as the inflator cells of the report do), not a blank; a pool with a FIFO shows its ratio.
TEST_F(Report18cBuildTest, APoolWithAFifoOfZeroShowsItsFifoCostComplementAsNotApplicable) {
  CompanyShape retail;
  retail.retail = true;
  retail.pools = {histco::GrowingPool("HARDWARE", 1, 3, 1000), PoolHistory{"GONE", 1, {800, 900, 0}, {1.0, 1.05, 1.1}}};
  const String folder = Company("RETAILER", retail);
  Select({folder}, {3});
  const Report18cBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  book.SetSheet(1);
  Long column = 0;
  for (Long c = 1; c <= book.MaxCol(); ++c) {
    if (Trim(book.TextRC(5, c)) == "FIFO" && Trim(book.TextRC(6, c)) == "COST" && Trim(book.TextRC(7, c)) == "COMP.")
      column = c;
  }
  ASSERT_GT(column, 0);
  const Long hardware = RowOf(Report18cRowKind::kPool, r, 0);
  const Long gone = RowOf(Report18cRowKind::kPool, r, 1);
  ASSERT_EQ(Trim(book.TextRC(gone, 2)), "GONE");
  EXPECT_EQ(book.NumberRC(gone, 3), 0);
  EXPECT_EQ(Trim(book.TextRC(gone, column)), "N/A");
  EXPECT_NEAR(book.NumberRC(hardware, column), 0.75, 1e-6);
  // The totals average over the FIFO there is: the pool without one adds nothing.
  EXPECT_NEAR(book.NumberRC(RowOf(Report18cRowKind::kCompanyTotal, r), column), 0.75, 1e-6);

  // The company's own Report 18 shows the pool alike.
  g.DiskDriveDefault = folder;
  ASSERT_TRUE(ReadCompanySetup().ok);
  const Report18BuildResult own = BuildReport18Workbook(book);
  ASSERT_TRUE(own.completed) << own.failure;
  book.SetSheet(1);  // the last closed period: the company has no inputs file
  Long ownColumn = 0, ownRow = 0;
  for (Long c = 1; c <= book.MaxCol(); ++c) {
    if (Trim(book.TextRC(5, c)) == "FIFO" && Trim(book.TextRC(6, c)) == "COST" && Trim(book.TextRC(7, c)) == "COMP.")
      ownColumn = c;
  }
  for (Long row = 8; row <= book.MaxRow(); ++row) {
    if (Trim(book.TextRC(row, 2)) == "GONE") ownRow = row;
  }
  ASSERT_GT(ownColumn, 0);
  ASSERT_GT(ownRow, 0);
  EXPECT_EQ(Trim(book.TextRC(ownRow, ownColumn)), "N/A");
}

// A pool liquidated in period 2 and left as it was in period 3 has no index of its own in
// either period: its index cells say N/A, without the erosion mark or the stored index, as
// the company's own Report 18 shows them.
TEST_F(Report18cBuildTest, APoolLiquidatedShowsNoIndexAsReport18Does) {
  CompanyShape shape;
  shape.pools = {PoolHistory{"ALPHA", 1, {1000, 1200, 1100}, {1.0, 1.05, 1.10}},
                 PoolHistory{"GONE", 1, {1000, 0, 0}, {1.0, 1.05, 1.10}}};
  const String folder = Company("LIQUIDATED", shape);
  for (const Integer period : {Integer{2}, Integer{3}}) {
    SCOPED_TRACE(period);
    Select({folder}, {period});
    const Report18cBuildResult r = Build();
    ASSERT_TRUE(r.completed) << r.failure;
    book.SetSheet(1);
    const Long gone = RowOf(Report18cRowKind::kPool, r, 1);
    ASSERT_EQ(Trim(book.TextRC(gone, R18PoolName)), "GONE");
    std::vector<String> consolidated;
    for (const Long c : {Long{R18CurYrDeflatorIndex}, Long{R18CumDeflatorIndex}, Long{R18CumInflatorIndex}}) {
      consolidated.push_back(book.TextRC(gone, c));
      EXPECT_EQ(Trim(consolidated.back()), "N/A") << "column " << c;
    }

    g.DiskDriveDefault = folder;
    ASSERT_TRUE(ReadCompanySetup().ok);
    WorkbookGrid own;
    ASSERT_TRUE(BuildReport18Workbook(own).completed);
    own.SetSheet(static_cast<Long>(g.PeriodsClosed - period + 1));  // the newest period first
    std::vector<String> ownCells;
    for (const Long c : {Long{R18CurYrDeflatorIndex}, Long{R18CumDeflatorIndex}, Long{R18CumInflatorIndex}})
      ownCells.push_back(own.TextRC(9, c));
    EXPECT_EQ(consolidated, ownCells);
  }
}

TEST_F(Report18cBuildTest, RetailDualIndexAndUnicapVariantsShapeTheColumns) {
  CompanyShape retail;
  retail.retail = true;
  retail.method = DualIndex;
  retail.unicapMode = UnicapMultipleRates;
  CompanyShape oneRate;
  oneRate.unicapMode = UnicapOneRate;
  CompanyShape none;
  const String a = Company("RETAILER", retail);
  const String b = Company("ONERATE", oneRate);
  const String c = Company("NOUNICAP", none);

  Select({a, c}, {3, 3});
  ASSERT_TRUE(Build().completed);
  book.SetSheet(1);
  // Retail and a dual index: the current-year inflator after the cumulative deflator, the
  // cost columns for everyone.
  EXPECT_EQ(book.MaxCol(), 14);
  EXPECT_EQ(book.TextRC(5, 3), "RETAIL");
  EXPECT_EQ(book.TextRC(6, 6), "  INFLATOR  ");
  EXPECT_EQ(book.TextRC(6, 7), "INFLATOR");
  EXPECT_EQ(book.TextRC(7, 12), " FIFO ");
  EXPECT_EQ(book.TextRC(7, 13), "COMP.");
  EXPECT_EQ(g.ReportZoom, 90);

  // With UNICAP: one sheet, three total lines per company and in the grand block.
  g.WithUnicap = "T";
  g.Report18UnicapFlag = 1;
  Select({a, b, c}, {3, 3, 3});
  Report18cBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_EQ(g.Report18UnicapFlag, 0);
  EXPECT_EQ(book.NumSheets(), 1);
  EXPECT_EQ(book.TextRC(2, 1), "ACTUAL YEAR-END LIFO SUMMARY WITH UNICAP COSTS    REPORT 18c");
  EXPECT_EQ(book.MaxCol(), 16);  // both UNICAP columns: the highest mode is 2
  EXPECT_EQ(book.TextRC(RowOf(Report18cRowKind::kCompanyHeader, r, 0), 1), "RETAILER 12/31/2003");
  EXPECT_EQ(book.TextRC(RowOf(Report18cRowKind::kCompanyHeader, r, 1), 1), "ONERATE 12/31/2003   UNICAP Rate= .05");
  EXPECT_EQ(book.TextRC(RowOf(Report18cRowKind::kCompanyHeader, r, 2), 1),
            "NOUNICAP 12/31/2003   No UNICAP costs are included");
  const Long total = RowOf(Report18cRowKind::kCompanyTotal, r, 2);
  EXPECT_EQ(book.TextRC(total, 2), " Total excluding UNICAP costs");
  EXPECT_EQ(book.TextRC(total + 1, 2), " Total UNICAP costs");
  // (the dual index puts the current-year inflator at 6: the LIFO inventory is column 8)
  EXPECT_EQ(book.NumberRC(total + 1, 8), 0);
  EXPECT_EQ(book.NumberRC(total + 2, 8), book.NumberRC(total, 8));
  const Long grand = RowOf(Report18cRowKind::kGrandTotal, r);
  EXPECT_EQ(book.TextRC(grand, 2), "  Grand total excluding UNICAP costs");
  EXPECT_EQ(book.TextRC(grand + 1, 2), " Grand Total UNICAP costs");
  EXPECT_GT(book.NumberRC(grand + 1, 8), 0);
  EXPECT_EQ(book.TextRC(grand + 1, 10), "");  // no prior year on the UNICAP cost lines
  EXPECT_EQ(g.ReportZoom, 75);

  // Highest mode 1: the rate column goes; a zero rate shows as 0 on the header.
  rates = 0;
  Select({b, c}, {3, 3});
  r = Build();
  ASSERT_TRUE(r.completed);
  EXPECT_EQ(book.MaxCol(), 11);
  EXPECT_EQ(book.TextRC(8, 1), "ONERATE 12/31/2003   UNICAP Rate= 0");
  EXPECT_EQ(g.ReportZoom, 105);
}

TEST_F(Report18cBuildTest, RoundingNoteNamesTheUnitAndTheBuildAsksNothing) {
  CompanyShape thousands;
  thousands.roundToThousands = -3;
  const String r1 = Company("R1", thousands);
  const String r2 = Company("R2", thousands);
  const String plain = Company("PLAIN", CompanyShape{});
  struct Case {
    std::vector<String> folders;
    String note;
    std::vector<String> converted;
  };
  const std::vector<Case> cases{
      {{r1, r2}, "Dollar balances rounded to thousands", {}},
      {{r1, plain, r2}, "Dollar balances in dollars (kept in thousands and shown here in dollars: R1, R2)", {"R1", "R2"}},
      {{plain}, "", {}},
  };
  for (const Case& c : cases) {
    ScriptedDialogs dialogs;  // the build itself shows no box: the screen tells once
    book.SetNumSheets(1);
    book.ClearCells(-1, -1, -1, -1, 3);
    Select(c.folders, std::vector<Integer>(c.folders.size(), 3));
    const Report18cBuildResult r = Build();
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.convertedToDollars, c.converted);
    EXPECT_EQ(Report18cUnitsMessage(r).empty(), c.converted.empty());
    for (Long s = 1; s <= 2; ++s) {
      book.SetSheet(s);
      // Over the current deflator index, or further right where the data folder beside it
      // needs the room: the folder is never cut short by the note.
      Long at = s == 1 ? 4 : 3;
      while (at < book.MaxCol() && book.TextRC(4, at).empty()) ++at;
      EXPECT_EQ(book.TextRC(4, at), c.note) << c.folders.size() << " sheet " << s;
      if (c.note.empty()) continue;
      const String folder = book.TextRC(4, 1);
      ASSERT_NE(folder.find("Consolidated Data Folder: "), String::npos);
      Long room = 0;
      for (Long k = 1; k < at; ++k) room += book.ColWidth(k);
      EXPECT_GE(room, GenerousTextWidth(folder, book.CellStyle(4, 1).font_size, book.CellStyle(4, 1).bold))
          << "sheet " << s;
    }
  }
}

TEST_F(Report18cBuildTest, ACompanyKeptInThousandsIsAddedInDollars) {
  // T keeps thousands: one pool, FIFO 1,000 / 1,200 / 1,500 at indexes 1 / 1.1 / 1.25.
  //   period 2: 1,200 / 1.1 = 1,090.909 at base, layer 90.909 x 1.1 = 100: LIFO 1,100
  //   period 3: 1,500 / 1.25 = 1,200 at base, layer 109.091 x 1.25 = 136.364:
  //             LIFO 1,236.364, reserve 263.636 -> in dollars 1,500,000, 1,236,364, 263,636.
  // D keeps dollars: FIFO 400,000 / 500,000 / 450,000 at 1 / 1.1 / 1.2.
  //   period 2: 454,545.45 at base, layer 54,545.45 x 1.1 = 60,000: LIFO 460,000
  //   period 3: 375,000 at base erodes the whole period 2 layer and 25,000 of the base:
  //             LIFO 375,000, reserve 75,000; an eroded pool of a cost company.
  // R is a retail company, so that the cost complement columns are shown.
  CompanyShape t;
  t.roundToThousands = -3;
  t.pools = {{"TOOLS", 1, {1000, 1200, 1500}, {1.0, 1.1, 1.25}}};
  CompanyShape d;
  d.pools = {{"PARTS", 1, {400000, 500000, 450000}, {1.0, 1.1, 1.2}}};
  CompanyShape retail;
  retail.retail = true;
  const String tf = Company("T CO", t);
  const String df = Company("D CO", d);
  const String rf = Company("R CO", retail);
  Select({tf, df, rf}, {3, 3, 3});
  ScriptedDialogs dialogs;  // nothing is asked while building
  const Report18cBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_EQ(r.convertedToDollars, std::vector<String>{"T CO"});

  book.SetSheet(1);
  auto col = [&](const char* heading, int nth = 0) -> Long {
    for (Long c = 1; c <= book.MaxCol(); ++c)
      if (Trim(book.TextRC(7, c)) == heading && nth-- == 0) return c;
    return 0;
  };
  const Long cost = col("YEAR COST"), lifo = col("INVENTORY"), reserve = col("RESERVE"), lifoCc = col("COMP.");
  ASSERT_TRUE(cost && lifo && reserve && lifoCc);
  const Long tPool = RowOf(Report18cRowKind::kPool, r, 0), tTotal = RowOf(Report18cRowKind::kCompanyTotal, r, 0);
  const Long dPool = RowOf(Report18cRowKind::kPool, r, 1), dTotal = RowOf(Report18cRowKind::kCompanyTotal, r, 1);
  const Long rTotal = RowOf(Report18cRowKind::kCompanyTotal, r, 2), grand = RowOf(Report18cRowKind::kGrandTotal, r);

  EXPECT_DOUBLE_EQ(book.NumberRC(tPool, cost), 1500000);
  EXPECT_NEAR(book.NumberRC(tPool, lifo), 1236364, 1);
  EXPECT_NEAR(book.NumberRC(tTotal, reserve), 263636, 1);
  EXPECT_NEAR(book.NumberRC(dPool, lifo), 375000, 1);
  EXPECT_NEAR(book.NumberRC(dTotal, reserve), 75000, 1);
  // A cost company's cost complement is 1: its eroded pool and its totals.
  for (Long row : {tPool, tTotal, dPool, dTotal}) EXPECT_DOUBLE_EQ(book.NumberRC(row, lifoCc), 1) << row;
  EXPECT_EQ(book.TextRC(dPool, lifoCc), "1.000000");

  // The grand totals add dollars to dollars.
  EXPECT_NEAR(book.NumberRC(grand, cost), 1500000 + 450000 + book.NumberRC(rTotal, cost), 1);
  EXPECT_NEAR(book.NumberRC(grand, lifo), 1236364 + 375000 + book.NumberRC(rTotal, lifo), 2);
  EXPECT_NEAR(book.NumberRC(grand, reserve), 263636 + 75000 + book.NumberRC(rTotal, reserve), 2);
  // The cost companies' 1 is no complement to average: the grand line's is the retail one's.
  EXPECT_DOUBLE_EQ(book.NumberRC(grand, lifoCc), book.NumberRC(rTotal, lifoCc));
}

// A retail company consolidated with a cost company: the cost company's rows and totals
// show the cost method's complement of 1, and the grand line's LIFO and FIFO cost
// complements are the retail company's own, its FIFO-weighted average of its pools.
TEST_F(Report18cBuildTest, TheGrandCostComplementsAreThoseOfTheRetailCompaniesAlone) {
  auto sample = [this](const char* name) {
    const String folder = dir.path() + "/GROUP/" + name + "/";
    std::filesystem::create_directories(folder);
    std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + name, folder,
                          std::filesystem::copy_options::recursive);
    return folder;
  };
  const String retail = sample("LakesideStores");
  const String cost = sample("HarborHardware");
  Select({retail, cost}, {6, 8});
  const Report18cBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;

  book.SetSheet(1);
  Long fifoCol = 0, lifoCc = 0, fifoCc = 0;
  for (Long c = 1; c <= book.MaxCol(); ++c) {
    if (Trim(book.TextRC(7, c)) == "YEAR COST") fifoCol = c;
    if (Trim(book.TextRC(7, c)) != "COMP.") continue;
    if (Trim(book.TextRC(5, c)) == "LIFO") lifoCc = c;
    if (Trim(book.TextRC(5, c)) == "FIFO") fifoCc = c;
  }
  ASSERT_TRUE(fifoCol && lifoCc && fifoCc);
  const Long retailTotal = RowOf(Report18cRowKind::kCompanyTotal, r, 0);
  const Long costTotal = RowOf(Report18cRowKind::kCompanyTotal, r, 1);
  const Long grand = RowOf(Report18cRowKind::kGrandTotal, r);
  ASSERT_TRUE(retailTotal && costTotal && grand);

  // The retail company's average, worked out from its rows as they stand.
  Double fifo = 0, weighted = 0;
  for (Long row = RowOf(Report18cRowKind::kPool, r, 0); row < retailTotal; ++row) {
    if (book.NumberRC(row, lifoCc) <= 0) continue;
    fifo += book.NumberRC(row, fifoCol);
    weighted += book.NumberRC(row, lifoCc) * book.NumberRC(row, fifoCol);
  }
  ASSERT_GT(fifo, 0);
  const Double retailLifoCc = book.NumberRC(retailTotal, lifoCc);
  EXPECT_NEAR(retailLifoCc, weighted / fifo, 1e-6);
  EXPECT_LT(retailLifoCc, 0.9);  // a retail complement, well below the cost method's 1

  for (Long row = costTotal - 1; r.kinds[static_cast<size_t>(row - 8)] == Report18cRowKind::kPool; --row) {
    EXPECT_EQ(book.TextRC(row, lifoCc), "1.000000") << row;
  }
  EXPECT_DOUBLE_EQ(book.NumberRC(costTotal, lifoCc), 1);
  EXPECT_DOUBLE_EQ(book.NumberRC(costTotal, fifoCc), 1);

  EXPECT_DOUBLE_EQ(book.NumberRC(grand, lifoCc), retailLifoCc);
  EXPECT_DOUBLE_EQ(book.NumberRC(grand, fifoCc), book.NumberRC(retailTotal, fifoCc));
  // The money columns still add both companies.
  EXPECT_DOUBLE_EQ(book.NumberRC(grand, fifoCol), book.NumberRC(retailTotal, fifoCol) + book.NumberRC(costTotal, fifoCol));
  // So the grand line's FIFO cost complement is not its own cost FIFO over its year cost.
  Long costFifoCol = 0;
  for (Long c = 1; c <= book.MaxCol(); ++c)
    if (Trim(book.TextRC(6, c)) == "COST" && Trim(book.TextRC(7, c)) == "FIFO") costFifoCol = c;
  ASSERT_GT(costFifoCol, 0);
  EXPECT_GT(std::abs(book.NumberRC(grand, fifoCc) - book.NumberRC(grand, costFifoCol) / book.NumberRC(grand, fifoCol)),
            0.01);

  // The note under the table says what the total lines' complements average, on both
  // sheets, directly under the grand line (and the note on rounded figures, where there is
  // one), above the blank row and the sheet's last row.
  const std::vector<String> notes{
      "Cost complements of the total lines cover the retail pools only (a line of pools on the cost method alone shows 1).",
      "  LIFO COST COMP.: the retail pools' LIFO cost complements above 0, averaged weighted by the pools' current year "
      "cost.",
      "  FIFO COST COMP.: the retail pools' cost FIFO over their current year cost (the line's own ratio only where all "
      "its pools are retail).",
  };
  const Long firstNote = grand + 1 + (r.KindOf(grand + 1) == Report18cRowKind::kRoundedFigures ? 1 : 0);
  for (size_t i = 0; i < notes.size(); ++i) {
    const Long row = firstNote + static_cast<Long>(i);
    EXPECT_EQ(r.KindOf(row), Report18cRowKind::kCostComplementsNote) << row;
    EXPECT_EQ(book.TextRC(row, 1), notes[i]) << row;
  }
  EXPECT_EQ(std::count(r.kinds.begin(), r.kinds.end(), Report18cRowKind::kCostComplementsNote), 3);
  EXPECT_EQ(book.MaxRow(), firstNote + 4);
  EXPECT_EQ(r.KindOf(book.MaxRow()), Report18cRowKind::kUnclosedNote);

  book.SetSheet(2);
  Long sheet2Grand = 0;
  for (Long row = 8; row <= book.MaxRow(); ++row)
    if (book.TextRC(row, 1) == "  Grand total") sheet2Grand = row;
  ASSERT_GT(sheet2Grand, 0);
  const Long sheet2Notes = sheet2Grand + 1 + (book.TextRC(sheet2Grand + 1, 1) == kRoundedFiguresNote ? 1 : 0);
  for (size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(book.TextRC(sheet2Notes + static_cast<Long>(i), 1), notes[i]);
  // The notes run on over the figures' empty cells: the company name column keeps the width
  // of the names, not of a note.
  EXPECT_LT(book.ColWidth(1), GenerousTextWidth(notes[0], book.CellStyle(sheet2Notes, 1).font_size, false) / 2);
}

TEST_F(Report18cBuildTest, AddBackLinesTakeThePriorYearOfEveryCompany) {
  // A (add-back on): reserves 100 and -30, last year 80 and -10; B (off): -20, last year -5.
  const String a = Company("A", CompanyShape{}, 1);
  const String b = Company("B", CompanyShape{});
  histco::PatchHistory(a, 1, 1, 3, LayerField::LifoReserve, 100);
  histco::PatchHistory(a, 2, 1, 3, LayerField::LifoReserve, -30);
  histco::PatchHistory(a, 1, 1, 2, LayerField::LifoReserve, 80);
  histco::PatchHistory(a, 2, 1, 2, LayerField::LifoReserve, -10);
  histco::PatchHistory(b, 1, 1, 3, LayerField::LifoReserve, 0.0);
  histco::PatchHistory(b, 2, 1, 3, LayerField::LifoReserve, -20);
  histco::PatchHistory(b, 1, 1, 2, LayerField::LifoReserve, 0.0);
  histco::PatchHistory(b, 2, 1, 2, LayerField::LifoReserve, -5);
  Select({a, b}, {3, 3});
  const Report18cBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  book.SetSheet(1);
  struct Expect {
    Long row;
    double inventory, reserve, prior, expense;
  };
  const Long addBack = RowOf(Report18cRowKind::kAddBack, r);
  const Long grandAddBack = RowOf(Report18cRowKind::kGrandAddBack, r);
  ASSERT_GT(addBack, 0);
  ASSERT_GT(grandAddBack, 0);
  EXPECT_EQ(RowOf(Report18cRowKind::kAddBack, r, 1), 0);  // B shows none
  EXPECT_EQ(book.TextRC(addBack, 1), "Add back negative LIFO Reserve effect");
  for (const Expect& e : {Expect{addBack, 30, 30, 10, 20}, Expect{grandAddBack, 50, 50, 15, 35}}) {
    EXPECT_DOUBLE_EQ(book.NumberRC(e.row, 7), e.inventory) << e.row;
    EXPECT_DOUBLE_EQ(book.NumberRC(e.row, 8), e.reserve) << e.row;
    EXPECT_DOUBLE_EQ(book.NumberRC(e.row, 9), e.prior) << e.row;
    EXPECT_DOUBLE_EQ(book.NumberRC(e.row, 10), e.expense) << e.row;
  }
  for (Long row : {addBack + 1, grandAddBack + 1}) {
    EXPECT_DOUBLE_EQ(book.NumberRC(row, 8), 100) << row;
    EXPECT_DOUBLE_EQ(book.NumberRC(row, 9), 80) << row;
    EXPECT_DOUBLE_EQ(book.NumberRC(row, 10), 20) << row;
  }
  // On Company Totals Only the add-back lines are named in the name column.
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(9, 1), "Add back negative LIFO Reserve effect");
  EXPECT_EQ(book.TextRC(10, 1), "Balances excluding negative LIFO Reserves");
}

TEST_F(Report18cBuildTest, LinesAreKnownByKindNotByText) {
  CompanyShape shape;
  shape.name = "Total Foods";
  // "Grand Rapids" shrinks in period 3: an erosion.
  shape.pools = {PoolHistory{"Grand Rapids", 1, {1000, 1200, 900}, {1.0, 1.05, 1.10}},
                 histco::GrowingPool("UNICAP costs", 1, 3, 800)};
  const String a = Company("TF", shape);
  Select({a}, {3});
  const Report18cBuildResult r = Build();
  ASSERT_TRUE(r.completed);
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(8, 1), "Total Foods 12/31/2003");
  EXPECT_EQ(book.TextRC(8, 2), "");
  EXPECT_NE(book.NumberRC(10, 9), 0);  // the pool "UNICAP costs" keeps its prior year
  // The erosion's mark is the number format's: the cell holds the index as a number.
  EXPECT_EQ(book.TextRC(9, 6).substr(0, 2), "E ") << book.TextRC(9, 6);
  EXPECT_EQ(book.CellTypeRC(9, 6), GridCellType::kNumber);
  EXPECT_EQ(book.TextRC(9, 6), "E " + Format(book.NumberRC(9, 6), "0.000000"));
  EXPECT_EQ(book.CellTypeRC(9, 1), GridCellType::kNumber);  // the pool number
  EXPECT_EQ(book.NumberRC(9, 1), 1);
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(8, 1), "Total Foods 12/31/2003");
  EXPECT_EQ(book.TextRC(9, 1), "  Grand total");
  EXPECT_EQ(book.LastUsedRow(), 9);  // no pool line on Company Totals Only
}

TEST_F(Report18cBuildTest, ImbalanceOfTheLastClosedPeriodIsWarnedFromFiveOn) {
  const String a = Company("IMB", CompanyShape{});
  for (double off : {5.0, 4.99}) {
    histco::PatchHistory(a, 2, 1, 1, LayerField::RemainingLayerAtCost, 0.0);
    histco::PatchHistory(a, 2, 1, 2, LayerField::RemainingLayerAtCost, 0.0);
    histco::PatchHistory(a, 2, 1, 3, LayerField::RemainingLayerAtCost, 400);
    histco::PatchHistory(a, 2, 1, 3, LayerField::LifoInventory, 400 + off);
    ScriptedDialogs dialogs;
    if (off >= 5.0) {
      dialogs.ExpectMsgBox("Layer History Imbalance Warning!",
                           "The LIFO inventory balance differs from the sum of the LIFO layers for pool number 2 for IMB",
                           vbOK);
    }
    Select({a}, {2});  // the test takes the last closed period whatever period is shown
    const Report18cBuildResult r = Build();
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.imbalanceWarnings, off >= 5.0 ? 1 : 0);
  }
}

TEST_F(Report18cBuildTest, UnclosedPeriodFromTheInputsFileWithItsNote) {
  const String a = Company("OPEN", CompanyShape{});
  histco::WriteInputs(a + "next.prn", {{1, 1500, 1.2}, {2, 600, 1.1}});
  ASSERT_TRUE(WriteCompanySetup().ok);
  const String b = Company("CLOSED", CompanyShape{});
  Select({a, b}, {4, 3});
  const Report18cBuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(8, 1), "OPEN 12/31/2004*  LIFO inputs file is next.prn");
  EXPECT_DOUBLE_EQ(book.NumberRC(9, 3), 1500);
  const Long last = book.MaxRow();
  const Long notes = static_cast<Long>(std::count(r.kinds.begin(), r.kinds.end(), Report18cRowKind::kRoundedFigures));
  EXPECT_EQ(last, RowOf(Report18cRowKind::kGrandTotal, r) + 2 + notes);
  EXPECT_EQ(book.TextRC(last, 1), " * ");
  EXPECT_EQ(book.TextRC(last, 2), "This year not yet closed. Values shown are using current LIFO inputs file.");
  EXPECT_EQ(book.TextRC(last - 1, 2), "");
  // A line whose text runs on over the cells to its right (the company's heading line, the
  // note) is one box: no cell border crosses its text; a pool line keeps its cells' borders.
  for (const Long row : {Long{8}, last}) {
    EXPECT_NE(book.CellStyle(row, 1).border_left.style, 0) << row;
    for (Long c = 1; c < book.MaxCol(); ++c) {
      EXPECT_EQ(book.CellStyle(row, c).border_right.style, 0) << row << ", column " << c;
      EXPECT_EQ(book.CellStyle(row, c + 1).border_left.style, 0) << row << ", column " << c + 1;
    }
  }
  EXPECT_NE(book.CellStyle(9, 2).border_left.style, 0);
}

// The screens' "report for period n" option is the user's: the build neither reads it
// (the projected lines are the same) nor changes it, also when the engine fails in the
// middle of projecting a pool.
TEST_F(Report18cBuildTest, TheSharedReportPeriodIsNeitherUsedNorChanged) {
  const String a = Company("OPEN", CompanyShape{});
  histco::WriteInputs(a + "next.prn", {{1, 1500, 1.2}, {2, 600, 1.1}});
  ASSERT_TRUE(WriteCompanySetup().ok);
  Select({a}, {4});
  ASSERT_TRUE(Build().completed);
  const std::vector<String> hardware = Row(1, 9, book.MaxCol()), paint = Row(1, 10, book.MaxCol());

  g.PeriodOverride = 2;
  Select({a}, {4});
  ASSERT_TRUE(Build().completed);
  EXPECT_EQ(g.PeriodOverride, 2);
  EXPECT_EQ(Row(1, 9, book.MaxCol()), hardware);
  EXPECT_EQ(Row(1, 10, book.MaxCol()), paint);

  struct HookGuard {
    ~HookGuard() { engine_detail::SetCurrentPeriodHook(nullptr); }
  } guard;
  engine_detail::SetCurrentPeriodHook([](Integer pool) {
    if (pool == 2) RaiseError(6, "Overflow");
  });
  Select({a}, {4});
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CONSOLIDATED REPORT 18",
                         TextMatch::Contains("the company " + a + ", pool 2 (projecting the unclosed period)"), vbOK);
    EXPECT_FALSE(Build().completed);
  }
  EXPECT_EQ(g.PeriodOverride, 2);
  ExpectHomeCurrent();
}

TEST_F(Report18cBuildTest, UnreadableCompaniesAreLeftOutAndNamedAndFailuresRestoreTheCompany) {
  const String a = Company("GOOD", CompanyShape{});
  const String gone = Company("GONE", CompanyShape{});
  const String damaged = Company("DAMAGED", CompanyShape{});
  std::filesystem::remove_all(gone);
  dir.Write("GROUP/DAMAGED/layerhistory.dat", std::string(100, 'x'));  // not a whole number of records
  // Listed as the selection lists a folder, with a "\" at its end.
  auto listed = [](String folder) { return folder.substr(0, folder.size() - 1) + "\\"; };
  Select({a, listed(gone), listed(damaged)}, {3, 3, 3});
  Report18cBuildResult r;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CONSOLIDATED REPORT 18", TextMatch::Contains(dir.path() + "/GROUP/GONE: the folder"), vbOK);
    r = Build();
  }
  ASSERT_TRUE(r.completed);
  ASSERT_EQ(r.leftOut.size(), 2u);
  // Each named by its folder as this system writes folders, the damaged one by what is wrong
  // with its file, naming no period of which nothing was read.
  EXPECT_EQ(r.leftOut[0], dir.path() + "/GROUP/GONE: the folder or its company setup file is missing");
  EXPECT_EQ(r.leftOut[1].rfind(dir.path() + "/GROUP/DAMAGED: the layer history of pool 1 cannot be read: ", 0), 0u)
      << r.leftOut[1];
  EXPECT_EQ(r.leftOut[1].find("GetLapse"), String::npos) << r.leftOut[1];
  for (const String& why : r.leftOut) EXPECT_EQ(why.find('\\'), String::npos) << why;
  EXPECT_EQ(RowOf(Report18cRowKind::kCompanyHeader, r, 1), 0);  // only GOOD is reported
  ExpectHomeCurrent();
  // Every sheet that carries the grand total names each of them and why under its table, within
  // the rows its print takes (before, only the box did).
  for (Long sheet = 1; sheet <= book.NumSheets(); ++sheet) {
    SCOPED_TRACE(sheet);
    book.SetSheet(sheet);
    String notes;
    for (Long row = 1; row <= book.MaxRow(); ++row) notes += book.TextRC(row, 1) + " ";
    EXPECT_NE(notes.find("Not included in totals: " + r.leftOut[0]), String::npos) << notes;
    EXPECT_NE(notes.find("Not included in totals: " + dir.path() + "/GROUP/DAMAGED: the layer history of pool 1"),
              String::npos)
        << notes;
  }
  book.SetSheet(1);
  EXPECT_EQ(r.KindOf(r.lastRow), Report18cRowKind::kCompanyLeftOut);

  // A failure inside a step names company, pool and step; the company comes back.
  SetReport18cStepHook([&](const String& company, Integer pool, const String& step) {
    if (company == a && pool == 2 && step == "loading the layer history") RaiseError(kErrPathFileAccess, "disk gone");
  });
  g.WithUnicap = "T";
  g.Report18UnicapFlag = 1;
  Select({a}, {3});
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CONSOLIDATED REPORT 18",
                         TextMatch::Contains("the company " + a + ", pool 2 (loading the layer history)"), vbOK);
    r = Build();
  }
  EXPECT_FALSE(r.completed);
  ExpectHomeCurrent();
}

TEST(Report18cPrint, PagesMarginsFooterAndRange) {
  struct Case {
    Long rows, cols;
    int tall;
    bool landscape;
    String footer, range;
  };
  const std::vector<Case> cases{
      {70, 10, 1, false, "", "a1:j70"},
      {71, 10, 2, false, "Consol Report 18  Page &P of &N", "a1:j71"},
      {140, 10, 3, false, "Consol Report 18  Page &P of &N", "a1:j140"},
      {29, 10, 1, true, "", "a1:j29"},
      {30, 10, 1, false, "", "a1:j30"},
      {25, 8, 1, true, "", "a1:h25"},
      {40, 16, 1, false, "", "a1:p40"},
  };
  for (const Case& c : cases) {
    WorkbookGrid book;
    book.SetMaxRow(c.rows);
    book.SetMaxCol(c.cols);
    g.ReportFilePrefix = "X-";
    PrepareReport18cPrint(book);
    const GridPrintSettings& p = book.PrintSettings(1);
    EXPECT_EQ(p.fit_pages_tall, c.tall) << c.rows;
    EXPECT_EQ(book.LandscapePages(), c.landscape) << c.rows;
    EXPECT_DOUBLE_EQ(book.PageMarginTop(), c.landscape ? 1.2 : 0.5) << c.rows;
    EXPECT_DOUBLE_EQ(book.PageMarginLeft(), c.landscape ? 0.8 : 1.2) << c.rows;
    EXPECT_DOUBLE_EQ(book.FooterMargin(), c.landscape ? 0.5 : 0.3) << c.rows;
    EXPECT_EQ(book.PageFooterText(), c.footer) << c.rows;
    EXPECT_EQ(LCase(book.PrintRangeText()), c.range) << c.rows;
    EXPECT_EQ(LCase(book.RepeatTitlesText()), "a5:iv7") << c.rows;
    EXPECT_EQ(book.PrintJobName(), "X-Report18S");
  }
  ResetSharedState();
}

}  // namespace
}  // namespace tw
