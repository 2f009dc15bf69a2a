// The Report 16 workbook build over company folders written by the test fixture.
#include <gtest/gtest.h>

#include "core/files/history_gaps.h"
#include "core/files/layer_history_record.h"
#include "core/helpers/report_totals.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/fs.h"
#include "platform/grid/workbook_grid.h"
#include "tests/support/history_company.h"
#include "tests/support/sheet_texts.h"
#include "tests/support/test_company.h"
#include "core/engine/period_close.h"
#include "core/state/shared_state.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/logic/pool_history_config.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

using histco::CompanyShape;
using histco::GrowingPool;
using histco::PoolHistory;

class BuildTest : public ::testing::Test {
 protected:
  void TearDown() override { SetReport16StepHook(nullptr); }
  String Folder() const { return dir.path() + "/"; }
  void Write(const CompanyShape& shape) { histco::WriteCompany(Folder(), shape); }
  // A company of `pools` growing pools based in period 1.
  CompanyShape Company(int periods, int pools, bool retail = false, int method = SingleIndex) {
    CompanyShape shape;
    shape.periodsClosed = periods;
    shape.retail = retail;
    shape.method = method;
    for (int p = 1; p <= pools; ++p) shape.pools.push_back(GrowingPool("POOL " + std::to_string(p), 1, periods, 1000.0 * p));
    return shape;
  }
  Report16BuildResult Build() {
    Report16BuildHooks hooks;
    hooks.status = [this](bool visible, const String& text) { status.emplace_back(visible, text); };
    return BuildReport16Workbook(book, hooks);
  }
  testing::TempDir dir;
  WorkbookGrid book;
  std::vector<std::pair<bool, String>> status;
};

TEST_F(BuildTest, ReportablePoolsMakeTheSheets) {
  CompanyShape shape;
  shape.periodsClosed = 4;
  shape.pools = {GrowingPool("ONE", 1, 4, 1000), GrowingPool("TWO", 2, 3, 2000), PoolHistory{},
                GrowingPool("FOUR", 1, 4, 4000), PoolHistory{"FIVE", 5, {}, {}}};
  Write(shape);
  const Report16BuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(book.NumSheets(), 4);
  EXPECT_EQ(book.SheetName(1), "1");
  EXPECT_EQ(book.SheetName(2), "2");
  EXPECT_EQ(book.SheetName(3), "4");
  EXPECT_EQ(book.SheetName(4), "Combined");
  EXPECT_FALSE(r.hidePrintAll);
  // The status box counts each pool against the pool count, then is hidden.
  ASSERT_GE(status.size(), 4u);
  EXPECT_EQ(status[0], std::make_pair(true, String("Loading Pool  1 of 5...Please Be Patient.")));
  EXPECT_EQ(status[1], std::make_pair(true, String("Loading Pool  2 of 5...Please Be Patient.")));
  EXPECT_EQ(status[2], std::make_pair(true, String("Loading Pool  4 of 5...Please Be Patient.")));
  EXPECT_TRUE(status[3].first);  // the Combined sheet keeps the last text
  EXPECT_EQ(status[3].second, status[2].second);
  EXPECT_FALSE(status.back().first);
  // End state: sheet 1, cell (7, 2), not modified, PeriodsClosed as it was.
  EXPECT_EQ(book.Sheet(), 1);
  EXPECT_EQ(book.Selection(), "B7");
  EXPECT_FALSE(book.Modified());
  EXPECT_EQ(g.PeriodsClosed, 4);
  EXPECT_EQ(g.BuilderWriting, 1);
  EXPECT_EQ(g.ReportSelector, 1);
  // Pool 2 starts in period 2: its sheet has three period rows, then the totals row.
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(7, 1), "12/31/2002");
  EXPECT_EQ(book.TextRC(9, 1), "12/31/2004");
  EXPECT_EQ(book.TextRC(10, 1), "");
  EXPECT_NE(book.NumberRC(10, MapCol(ColLayerAtCost)), 0);
  EXPECT_EQ(book.TextRC(3, 1), "Pool: 2");
  EXPECT_EQ(book.TextRC(3, 2), "TWO");
  // The combined sheet adds the pools period by period.
  book.SetSheet(4);
  EXPECT_EQ(book.TextRC(3, 1), "All Pools Combined");
  const Long lifo = MapCol(ColLifoInventory);
  double sum = 0;
  for (Long s : {1, 2, 3}) {
    book.SetSheet(s);
    const Long lastRow = s == 2 ? 9 : 10;
    sum += book.NumberRC(lastRow, lifo);
  }
  book.SetSheet(4);
  EXPECT_NEAR(book.NumberRC(10, lifo), sum, 0.01);
}

// A pool liquidated by the index -2 with its FIFO kept (12/31/2011), closed through the
// period close and valued again the period after: its row shows the index it carries (the
// cumulative deflator 1.1 of the period before, a current-year deflator of 1, beside the
// current-year inflator of 1 its layer pricing index of 1 gives), not a deflator of 0.
// Layer pricing method 5, so that the current-year inflator column is shown.
TEST_F(BuildTest, ALiquidationByTheIndexMinusTwoShowsTheIndexItCarries) {
  ResetSharedState();
  test_support::CompanyShape shape;
  shape.method = DualIndex;
  shape.labels = {"12/31/2009", "12/31/2010", "12/31/2011", "12/31/2012", "12/31/2013"};
  shape.pools = {{"HARDWARE", 1, 1000}, {"PLUMBING", 1, 1000}};
  ASSERT_TRUE(test_support::WriteCompanyFolder(Folder(), shape).ok);
  const std::map<int, test_support::PoolInput> inputs[] = {{{1, {1100, 1.1}}, {2, {1320, 1.1}}},
                                                           {{1, {1210, 1.1}}, {2, {1300, -2}}},
                                                           {{1, {1331, 1.1}}, {2, {1155, 1.05}}}};
  for (const auto& in : inputs) {
    ASSERT_TRUE(test_support::WriteInputsFile("inputs" + std::to_string(g.PeriodsClosed + 1) + ".prn", in, 0).ok);
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
  }
  ASSERT_EQ(g.PeriodsClosed, 4);
  const Report16BuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  book.SetSheet(2);
  ASSERT_EQ(book.TextRC(9, ColPeriod), "12/31/2011");
  EXPECT_NEAR(book.NumberRC(9, ColCumDeflatorIndex), 1.1, 1e-6);
  EXPECT_NEAR(book.NumberRC(9, ColCurYrDeflatorIndex), 1.0, 1e-6);
  EXPECT_NEAR(book.NumberRC(9, MapCol(ColCurYrInflatorIndex)), 1.0, 1e-6);
  EXPECT_EQ(book.NumberRC(9, MapCol(ColLifoInventory)), 0);
  EXPECT_NEAR(book.NumberRC(9, MapCol(ColLifoReserve)), 1300, 0.005);
  // The period after: its index builds on the carried one (1.1 x 1.05) and its FIFO is a
  // layer, 1000 at base priced at the prior cumulative index times 1: 1100.
  EXPECT_NEAR(book.NumberRC(10, ColCumDeflatorIndex), 1.155, 1e-6);
  EXPECT_NEAR(book.NumberRC(10, ColCurYrDeflatorIndex), 1.05, 1e-6);
  EXPECT_NEAR(book.NumberRC(10, MapCol(ColLifoInventory)), 1100, 0.005);
}

// An index below 1 shows its leading zero (0.990000 beside 1.000000), as the reports of the
// year show it: no cell of the sheet starts with its decimal point.
TEST_F(BuildTest, AnIndexBelowOneShowsItsLeadingZero) {
  CompanyShape shape = Company(3, 0);
  shape.pools = {PoolHistory{"FALLING", 1, {1000, 1100, 1200}, {1.0, 0.99, 0.98}}};
  Write(shape);
  ASSERT_TRUE(Build().completed);
  book.SetSheet(1);
  EXPECT_EQ(test_support::CellsWithoutLeadingZero(book), std::vector<std::string>{});
  EXPECT_TRUE(test_support::SheetShows(book, "0.990000"));
}

TEST_F(BuildTest, OnePoolHidesPrintAll) {
  Write(Company(3, 1));
  const Report16BuildResult r = Build();
  ASSERT_TRUE(r.completed);
  EXPECT_TRUE(r.hidePrintAll);
  EXPECT_EQ(book.NumSheets(), 1);
  EXPECT_EQ(book.SheetName(1), "1");
  EXPECT_EQ(LoadingStatusText(7, 12), "Loading Pool  7 of 12...Please Be Patient.");
}

TEST_F(BuildTest, EarlierPeriodStopsTheRowsAndRestoresPeriodsClosed) {
  Write(Company(5, 2));
  // The figures of periods 1 to 3 as the full report shows them.
  ASSERT_TRUE(Build().completed);
  std::vector<double> full;
  for (Long r = 7; r <= 9; ++r) full.push_back(book.NumberRC(r, MapCol(ColLifoInventory)));
  EXPECT_FALSE(Build().hideEditMenus);

  WorkbookGrid earlier;
  g.SelectedPeriod = 3;
  const Report16BuildResult r = BuildReport16Workbook(earlier);
  ASSERT_TRUE(r.completed);
  EXPECT_TRUE(r.hideEditMenus);
  EXPECT_EQ(g.PeriodsClosed, 5);
  EXPECT_EQ(g.SelectedPeriod, 3);
  earlier.SetSheet(1);
  EXPECT_EQ(earlier.TextRC(9, 1), "12/31/2003");
  EXPECT_EQ(earlier.TextRC(10, 1), "");  // the totals row
  // The growing pool's rounded layers do not add to its totals: the line under the table.
  EXPECT_EQ(earlier.TextRC(11, 1), kRoundedFiguresNote);
  EXPECT_EQ(earlier.MaxRow(), 11);
  for (Long r = 7; r <= 9; ++r) EXPECT_EQ(earlier.NumberRC(r, MapCol(ColLifoInventory)), full[static_cast<size_t>(r - 7)]);
  earlier.SetSheet(3);
  EXPECT_EQ(earlier.SheetName(3), "Combined");
  EXPECT_EQ(earlier.TextRC(9, 1), "12/31/2003");
}

TEST_F(BuildTest, FailureNamesPoolAndStepAndRestoresTheState) {
  Write(Company(4, 3));
  g.SelectedPeriod = 3;  // an earlier period: the pools are recomputed
  g.BuilderWriting = 0;
  SetReport16StepHook([](Integer pool, const String& step) {
    if (pool == 2 && step == "recomputing the layers") RaiseError(kErrDivisionByZero);
  });
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Report 16", TextMatch::Contains("building pool 2 (recomputing the layers)"), vbOK,
                       vbOKOnly + vbCritical);
  const Report16BuildResult r = Build();
  EXPECT_FALSE(r.completed);
  EXPECT_NE(r.failure.find("Division by zero"), String::npos);
  EXPECT_EQ(g.PeriodsClosed, 4);
  EXPECT_EQ(g.BuilderWriting, 0);
  ASSERT_FALSE(status.empty());
  EXPECT_FALSE(status.back().first);
  // The first pool's sheet stays as it was built.
  EXPECT_EQ(book.SheetName(1), "1");
}

TEST_F(BuildTest, TitlesAndVariantHeadingOfColumnNine) {
  struct Case {
    bool retail;
    int method;
    bool unicap;
    const char* row6col9;
  };
  const Case cases[] = {
      {true, DualIndex, false, " AT RETAIL "}, {true, SingleIndex, false, "  COMP"},
      {false, DualIndex, false, "  INC(DEC)"}, {false, SingleIndex, false, " INVENTORY "},
      {false, SingleIndex, true, "W/O UNICAP"}, {true, DualIndex, true, " AT RETAIL "},
  };
  for (const Case& c : cases) {
    CompanyShape shape = Company(3, 2, c.retail, c.method);
    shape.unicapMode = c.unicap ? UnicapOneRate : UnicapNone;
    Write(shape);
    g.WithUnicap = c.unicap ? "T" : " ";
    for (int p = 1; p <= 2; ++p)
      for (int k = 1; k <= 3; ++k) g.PoolUnicapRate(p, k) = 0.05;
    WorkbookGrid b;
    ASSERT_TRUE(BuildReport16Workbook(b).completed);
    for (Long s = 1; s <= b.NumSheets(); ++s) {
      b.SetSheet(s);
      EXPECT_EQ(b.TextRC(6, 9), c.row6col9) << c.retail << c.method << c.unicap << " sheet " << s;
      EXPECT_EQ(b.TextRC(2, 1), Report16Title(c.unicap));
    }
    EXPECT_EQ(b.MaxCol(), Report16ShownColumns(CurrentReport16Variant()) + (c.unicap ? 1 : 0));
  }
  EXPECT_EQ(Report16Title(false), "LIFO INVENTORY HISTORY SCHEDULE     REPORT 16");
  EXPECT_EQ(Report16Title(true), "LIFO HISTORY WITH UNICAP COSTS     REPORT 16 ");
}

TEST_F(BuildTest, WithoutUnicapColumnIsTheRunningTotalOfItsLeftNeighbour) {
  CompanyShape shape = Company(4, 2);
  shape.unicapMode = UnicapOneRate;
  Write(shape);
  g.WithUnicap = "T";
  for (int p = 1; p <= 2; ++p)
    for (int k = 1; k <= 4; ++k) g.PoolUnicapRate(p, k) = 0.1;
  ASSERT_TRUE(Build().completed);
  EXPECT_TRUE(Build().hideEditMenus);
  for (Long s = 1; s <= 3; ++s) {
    book.SetSheet(s);
    EXPECT_EQ(book.MaxCol(), 18);
    EXPECT_EQ(book.TextRC(4, 9), "    LIFO     ");
    EXPECT_EQ(book.TextRC(6, 10), "   RATE");  // the UNICAP rate moved one to the right
    double running = 0;
    for (Long r = 7; r <= 10; ++r) {
      running += book.NumberRC(r, 8);
      EXPECT_NEAR(book.NumberRC(r, 9), running, 1e-6) << "sheet " << s << " row " << r;
    }
    // The LIFO inventory with UNICAP is above the one without.
    EXPECT_EQ(book.TextRC(6, 12), "PLUS UNICAP");
    EXPECT_GT(book.NumberRC(10, 12), book.NumberRC(10, 9));
    // The totals-row cell of the moved LIFO expense column is empty.
    EXPECT_EQ(book.TextRC(11, MapCol(ColLifoReserve) + 2), "");
  }
}

TEST_F(BuildTest, TopMarginAtFortyAndFortyOnePeriods) {
  Write(Company(41, 1));
  for (auto [period, margin] : {std::pair{40, 1.0}, std::pair{41, 0.65}}) {
    WorkbookGrid b;
    g.SelectedPeriod = static_cast<Integer>(period);
    ASSERT_TRUE(BuildReport16Workbook(b).completed);
    EXPECT_DOUBLE_EQ(b.PageMarginTop(), margin) << period;
    EXPECT_DOUBLE_EQ(b.PageMarginLeft(), 0.4);
    EXPECT_DOUBLE_EQ(b.PageMarginRight(), 0.25);
    EXPECT_TRUE(b.LandscapePages());
  }
}

TEST_F(BuildTest, LongDataPathIsPrintedSmaller) {
  for (int length : {85, 86}) {
    testing::TempDir base;
    String folder = base.path() + "/";
    const int pad = length - static_cast<int>(folder.size()) - 1;
    ASSERT_GT(pad, 0);
    folder += String(static_cast<size_t>(pad), 'd') + "/";
    ASSERT_EQ(static_cast<int>(folder.size()), length);
    MakeFolder(folder);
    histco::CompanyShape shape = Company(2, 1);
    histco::WriteCompany(folder, shape);
    g.PrintDataPath = 1;
    WorkbookGrid b;
    ASSERT_TRUE(BuildReport16Workbook(b).completed);
    EXPECT_EQ(b.TextRC(3, 5), "Data path:" + folder);
    EXPECT_EQ(b.CellStyle(3, 5).font_size, length > 85 ? 9.0 : 10.0) << length;
  }
}

TEST_F(BuildTest, BaseThreeOfTenAndTheNewHistoryNote) {
  CompanyShape shape;
  shape.periodsClosed = 10;
  shape.pools = {GrowingPool("HAS HISTORY", 3, 8, 1000), PoolHistory{"WAITS FOR HISTORY", 3, {}, {}}};
  Write(shape);
  ASSERT_TRUE(Build().completed);
  EXPECT_EQ(g.SheetLastRow(1), 16);
  EXPECT_EQ(g.SheetLastRow(2), 16);
  EXPECT_EQ(g.SheetHasNewHistory(1), 0);
  EXPECT_EQ(g.SheetHasNewHistory(2), 1);
  book.SetSheet(1);
  // The totals row of a balanced sheet, and below it the line that says its rounded layers
  // do not add to its totals.
  EXPECT_EQ(book.TextRC(16, 1), kRoundedFiguresNote);
  EXPECT_EQ(book.MaxRow(), 16);
  book.SetSheet(2);
  EXPECT_EQ(book.MaxRow(), 18);
  EXPECT_EQ(book.TextRC(18, 1), kNewHistoryNote);
  EXPECT_EQ(book.TextRC(14, 1), "12/31/2010");
  EXPECT_EQ(book.CellTypeRC(14, 2), GridCellType::kEmpty);
  EXPECT_EQ(book.CellStyle(18, 1).font_size, 9.0);  // cost variant
  for (Long r : {17, 18}) {
    EXPECT_EQ(book.CellStyle(r, 3).border_left.style, 0) << r;
    EXPECT_EQ(book.CellStyle(r, 3).border_top.style, 0) << r;
  }
  EXPECT_NE(book.CellStyle(8, 3).border_left.style, 0);
  // The combined sheet holds pool 1 only (the new-history pool stays out of the sums).
  book.SetSheet(3);
  book.SetSheet(1);
  const double pool1 = book.NumberRC(14, MapCol(ColLifoInventory));
  book.SetSheet(3);
  EXPECT_NEAR(book.NumberRC(16, MapCol(ColLifoInventory)), pool1, 0.01);
}

// Pools that start in the next period have no history yet: the one sheet says where their
// base data are entered instead of staying empty.
TEST_F(BuildTest, PoolsBasedInTheNextPeriodAreSentToScreenThree) {
  CompanyShape shape;
  shape.periodsClosed = 1;
  shape.pools = {PoolHistory{"ONE", 2, {}, {}}, PoolHistory{"TWO", 2, {}, {}}};
  Write(shape);
  const Report16BuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  ASSERT_EQ(book.NumSheets(), 1);
  const String note = book.TextRC(7, 1);
  EXPECT_NE(note.find("Pools 1, 2 have"), String::npos) << note;
  EXPECT_NE(note.find("Enter Values For 12/31/2002 (Screen 3)"), String::npos) << note;

  // A pool based two periods ahead gives the plain note.
  shape.pools = {PoolHistory{"ONE", 3, {}, {}}};
  Write(shape);
  WorkbookGrid later;
  ASSERT_TRUE(BuildReport16Workbook(later).completed);
  EXPECT_EQ(later.TextRC(7, 1), kNoReportablePoolNote);
}

// A history file that ends after pool 1's records leaves pools 2 and 3 without history
// although periods after their base are closed: the build says so instead of showing their
// sheets empty without a word.
TEST_F(BuildTest, PoolsWithoutHistoryInACutShortFileAreNamed) {
  Write(Company(4, 3));
  EXPECT_EQ(Build().historyWarning, "");
  const String file = Folder() + "layerhistory.dat";
  const std::string bytes = ReadFileBytes(file);
  g.CurrentPool = 2;
  const long firstOfPool2 = HistoryRecordNumber(HistoryFile::kLayerHistory, 2, 1, 1);
  AtomicWriteFile(file, bytes.substr(0, static_cast<size_t>(firstOfPool2 - 1) * kLayerHistoryRecordSize));
  WorkbookGrid cut;
  const Report16BuildResult r = BuildReport16Workbook(cut);
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_NE(r.historyWarning.find("Pools 2, 3 show no layer history"), String::npos) << r.historyWarning;
  EXPECT_NE(r.historyWarning.find("layerhistory.dat"), String::npos) << r.historyWarning;
  EXPECT_NE(r.historyWarning.find("12/31/2004"), String::npos) << r.historyWarning;

  // A pool based in the last closed period has had no chance of a close yet: no warning.
  CompanyShape fresh = Company(4, 1);
  fresh.pools.push_back(PoolHistory{"NEW", 4, {}, {}});
  Write(fresh);
  EXPECT_EQ(Build().historyWarning, "");
}

// Pools added after their base period was closed, whose history is still to be entered
// (the history file ends where the pools before them end), are told as the main menu tells
// them, never as a damaged file; a file cut before a pool's records is still told as damage.
TEST_F(BuildTest, PoolsAddedLaterAreHistoryToEnterNotDamage) {
  CompanyShape shape = Company(4, 2);
  shape.pools.push_back(PoolHistory{"ADDED", 2, {}, {}});
  shape.pools.push_back(PoolHistory{"ADDED TOO", 1, {}, {}});
  Write(shape);
  const Report16BuildResult r = Build();
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_EQ(r.historyWarning, "");
  EXPECT_EQ(r.historyToEnter, HistoryToEnterText({3, 4}));
  EXPECT_EQ(FindHistoryGaps().toEnter, (std::vector<Integer>{3, 4}));  // as the main menu reads it

  // The same pools behind a file cut inside pool 2's records: damage, as before.
  const String file = Folder() + "layerhistory.dat";
  const std::string bytes = ReadFileBytes(file);
  AtomicWriteFile(file, bytes.substr(0, bytes.size() - kLayerHistoryRecordSize * 4));
  WorkbookGrid cut;
  const Report16BuildResult damaged = BuildReport16Workbook(cut);
  ASSERT_TRUE(damaged.completed) << damaged.failure;
  EXPECT_EQ(damaged.historyToEnter, "");
  EXPECT_NE(damaged.historyWarning.find("Pools 2, 3, 4 show no layer history"), String::npos) << damaged.historyWarning;
  EXPECT_NE(damaged.historyWarning.find("cut short or damaged"), String::npos) << damaged.historyWarning;
}

// The Combined sheet adds the pools' unrounded figures and rounds once: two pools of 100.25
// and 200.25 show 100 and 200 but add to 300.5, shown 301, so the note stands under the
// Combined sheet's totals (once, however often the sheet is filled again); pools of 100.2 and
// 200.2 add to 300.4, shown 300 like their rows, and no note stands there.
TEST_F(BuildTest, CombinedSheetNotesPoolsWhoseRoundedFiguresDoNotAddUp) {
  struct Case {
    const char* what;
    double first, second;
    bool note;
  };
  const Case cases[] = {{"halves across pools", 100.25, 200.25, true}, {"fractions that foot", 100.2, 200.2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSharedState();
    CompanyShape shape;
    shape.periodsClosed = 2;
    shape.pools = {PoolHistory{"FIRST", 1, {c.first, c.first}, {1.0, 1.0}},
                   PoolHistory{"SECOND", 1, {c.second, c.second}, {1.0, 1.0}}};
    Write(shape);
    const Report16BuildResult r = Build();
    ASSERT_TRUE(r.completed) << r.failure;
    ASSERT_EQ(book.NumSheets(), 3);
    const Long totals = 9;  // periods 1 and 2 in rows 7 and 8
    for (Long s = 1; s <= 2; ++s) {
      book.SetSheet(s);
      EXPECT_NE(book.TextRC(totals + 1, 1), kRoundedFiguresNote) << "pool sheet " << s;
    }
    for (int fill = 0; fill < 2; ++fill) {
      book.SetSheet(3);
      EXPECT_NEAR(book.NumberRC(7, ColCurrentYearCost), c.first + c.second, 1e-9) << fill;
      EXPECT_EQ(book.TextRC(totals + 1, 1) == kRoundedFiguresNote, c.note)
          << fill << ": " << book.TextRC(totals + 1, 1);
      EXPECT_NE(book.TextRC(totals + 2, 1), kRoundedFiguresNote) << fill;
      RefreshCombinedSheet(book, Report16BuildConfig());
    }
  }
}

TEST_F(BuildTest, FifoPoolsAndThousandsNote) {
  CompanyShape shape = Company(2, 2);
  shape.pools[1].name = "~FIFO POOL";
  shape.roundToThousands = -3;
  Write(shape);
  g.ExcludeFifoPools = 1;
  ASSERT_TRUE(Build().completed);
  EXPECT_EQ(book.NumSheets(), 1);
  EXPECT_EQ(book.TextRC(2, 7), kThousandsNote);
  g.ExcludeFifoPools = 0;
  WorkbookGrid b;
  ASSERT_TRUE(BuildReport16Workbook(b).completed);
  EXPECT_EQ(b.NumSheets(), 3);
}

TEST_F(BuildTest, ScreenAndExportViews) {
  Write(Company(2, 2));
  ASSERT_TRUE(Build().completed);
  EXPECT_FALSE(book.ShowColHeading());
  EXPECT_EQ(book.ScreenGridColor(), 0xC0C0C0u);
  EXPECT_EQ(book.CellStyle(5, 3).fill_pattern, 2);
  EXPECT_EQ(book.CellStyle(5, 3).fill_back, 0xFFFF80u);
  EXPECT_TRUE(book.CellStyle(2, 1).bold);
  EXPECT_EQ(book.FrozenRowCount(), 6);
  EXPECT_EQ(book.FrozenColCount(), 1);
  EXPECT_EQ(book.ColWidth(1), 2800);

  g.SavingAsExcel = 1;
  WorkbookGrid b;
  ASSERT_TRUE(BuildReport16Workbook(b).completed);
  g.SavingAsExcel = 0;
  EXPECT_TRUE(b.ShowColHeading());
  EXPECT_TRUE(b.ShowRowHeading());
  EXPECT_EQ(b.RowHeadingWidth(), 300);
  EXPECT_EQ(b.CellStyle(5, 3).fill_pattern, 0);
}

}  // namespace
}  // namespace tw
