// One total everywhere: a company's total LIFO reserve and expense read alike on Screen 3,
// Reports 18, 18c, 19, 19c and 1 and the main menu, for the last closed period and for the
// period under way: each total is the exact sum of the pools' unrounded figures, rounded
// once where it is shown, the figure the close books. HarborHardware keeps dollars;
// PrairieEquipment keeps thousands, where one unit apart is $1,000 apart on the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "input/logic/screen3_load.h"
#include "platform/basic/convert.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "printed_totals.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18/logic/report18c_build.h"
#include "reports/report18a-19-1/logic/report1_matrix.h"
#include "shell/logic/main_menu_checks.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/one_company_consolidation.h"
#include "tests/support/open_company_copy.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using app_test::ColumnHeaded;
using app_test::Report18ColumnOf;
using app_test::Report18TotalsRow;
using app_test::RunReport19OfEveryPool;

struct Shown {
  std::string where;
  Double figure;  // as its cell (or label) shows it: whole units
};

class OneTotalTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    fs::create_directories(root / "prog");
    fs::current_path(root / "prog");  // the program's folder, not the company's
    folder = root / (std::string("data/") + GetParam());
    fs::create_directories(folder);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + GetParam(), folder, fs::copy_options::recursive);
    folder += "/";
  }
  void TearDown() override {
    fs::current_path(fs::temp_directory_path());
    ResetSharedState();
  }

  void Open() { ASSERT_TRUE(test_support::OpenCompanyFolder(folder)); }

  // Report 19 (or 19c) for periods `first` to `last`: its TOTAL line's expense and, for
  // Report 19c, its GRAND TOTAL's and the Company Totals Only sheet's.
  std::vector<Shown> Report19(Integer first, Integer last, bool consolidated) {
    std::vector<Shown> shown;
    Open();
    if (consolidated) {
      g.ConsolCompanyPaths.Clear();
      g.ConsolPeriodIndex.Clear();
      g.ConsolCompanyPaths(0) = folder;
      g.ConsolPeriodIndex(0) = last;
      g.ConsolSavedCompany(1) = folder;
      g.ConsolSavedCompany(2) = CStr(g.RetailOrCost);
      g.ConsolidatedReport19 = 1;
    }
    WorkbookGrid book;
    RunReport19OfEveryPool(book, first, last);
    g.ConsolidatedReport19 = 0;
    const Long expense = ColumnHeaded(book, 9, "EXPENSE");
    EXPECT_NE(expense, 0);
    const std::string name = consolidated ? "Report 19c" : "Report 19";
    for (Long row = 10; row <= book.MaxRow(); ++row) {
      const String label = Trim(book.TextRC(row, 2));
      if (label == "TOTAL") shown.push_back({name + " TOTAL", RoundedAsShown(book.NumberRC(row, expense))});
      if (label == "GRAND TOTAL") shown.push_back({name + " GRAND TOTAL", RoundedAsShown(book.NumberRC(row, expense))});
    }
    if (consolidated) {
      book.SetSheet(2);
      const Long col = ColumnHeaded(book, 9, "EXPENSE");
      for (Long row = 10; row <= book.MaxRow(); ++row) {
        if (Trim(book.TextRC(row, 1)) == "GRAND TOTAL")
          shown.push_back({"Report 19c Company Totals Only", RoundedAsShown(book.NumberRC(row, col))});
      }
    }
    return shown;
  }

  // Report 18's totals line of period `period`'s sheet: reserve and expense.
  std::pair<Double, Double> Report18(Integer period) {
    Open();
    WorkbookGrid book;
    const Long totals = Report18TotalsRow(book, period);
    if (totals == 0) return {std::nan(""), std::nan("")};
    const bool prior = period > 1;
    return {RoundedAsShown(book.NumberRC(totals, Report18ColumnOf(R18LifoReserve, prior))),
            RoundedAsShown(book.NumberRC(totals, Report18ColumnOf(R18LifoExpense, prior)))};
  }

  // Report 18c of the one company at `period`: the company's totals line and the grand total.
  std::vector<std::pair<Double, Double>> Report18c(Integer period) {
    Open();
    test_support::ChooseOneCompanyAt(folder, period);
    WorkbookGrid book;
    const Report18cBuildResult r = BuildReport18cWorkbook(book);
    EXPECT_TRUE(r.completed) << r.failure;
    book.SetSheet(1);
    const Long reserve = Report18ColumnOf(R18LifoReserve, period > 1);
    const Long expense = Report18ColumnOf(R18LifoExpense, period > 1);
    std::vector<std::pair<Double, Double>> lines;
    for (Long row = 8; row <= r.lastRow; ++row) {
      const Report18cRowKind kind = r.KindOf(row);
      if (kind == Report18cRowKind::kCompanyTotal || kind == Report18cRowKind::kGrandTotal)
        lines.emplace_back(RoundedAsShown(book.NumberRC(row, reserve)), RoundedAsShown(book.NumberRC(row, expense)));
    }
    EXPECT_EQ(lines.size(), 2u);
    return lines;
  }

  testing::TempDir root;
  std::string folder;
};

TEST_P(OneTotalTest, TheLastClosedPeriodsReserveAndExpenseReadAlikeEverywhere) {
  Open();
  const Integer P = g.PeriodsClosed;
  Integer firstBase = P;
  for (Integer pool = 1; pool <= g.PoolCount; ++pool) firstBase = std::min(firstBase, g.PoolBasePeriod(pool));

  const auto [reserve, expense] = Report18(P);
  std::vector<Shown> reserves, expenses;
  reserves.push_back({"Report 18", reserve});
  expenses.push_back({"Report 18", expense});
  for (const auto& [r, e] : Report18c(P)) {
    reserves.push_back({"Report 18c", r});
    expenses.push_back({"Report 18c", e});
  }
  // The year's expense on Reports 19 and 19c; every year's expense since the base period
  // adds up to the reserve.
  for (const Shown& s : Report19(P, P, false)) expenses.push_back(s);
  for (const Shown& s : Report19(P, P, true)) expenses.push_back(s);
  for (Shown s : Report19(firstBase, P, false)) {
    s.where += " of every year";
    reserves.push_back(s);
  }
  // The main menu's grand total of last year's reserve, as its label shows it.
  Open();
  {
    ScriptedDialogs dialogs;  // any message fails the test
    const Double total = CheckLayerBalance();
    reserves.push_back({"main menu", ParseNumber(FormatReserveDollars(total))});
  }

  for (const Shown& s : reserves) EXPECT_EQ(s.figure, reserve) << s.where << " reserve";
  for (const Shown& s : expenses) EXPECT_EQ(s.figure, expense) << s.where << " expense";
}

TEST_P(OneTotalTest, ThePeriodUnderWaysExpenseReadsAlikeEverywhere) {
  Open();
  const Integer P = g.PeriodsClosed;
  ASSERT_TRUE(ReadLifoInputsFile().ok);

  std::vector<Shown> expenses;
  // Screen 3's totals line.
  {
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    expenses.push_back({"Screen 3", RoundedAsShown(grid.NumberRC(session.layout.T, session.layout.c))});
  }
  const Double expense = Report18(P + 1).second;
  for (const auto& [r, e] : Report18c(P + 1)) expenses.push_back({"Report 18c", e});
  for (const Shown& s : Report19(P + 1, P + 1, false)) expenses.push_back(s);
  for (const Shown& s : Report19(P + 1, P + 1, true)) expenses.push_back(s);
  for (const Shown& s : expenses) EXPECT_EQ(s.figure, expense) << s.where;

  // Report 1: each pool's expense at its own FIFO and index is the one Report 18 shows on its
  // pool row of the period under way.
  Open();
  WorkbookGrid r18;
  const Report18BuildResult built = BuildReport18Workbook(r18);
  ASSERT_TRUE(built.completed) << built.failure;
  ASSERT_TRUE(built.projected);
  r18.SetSheet(1);
  const Long poolExpense = Report18ColumnOf(R18LifoExpense, true);
  for (Long row = 8; row < built.rows[0].totalsRow; ++row) {
    const Integer pool = static_cast<Integer>(r18.NumberRC(row, 1));
    Open();
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    const Double index = g.InputCurrentIndex(pool);
    if (!(index > 0) || index == 1.0) continue;  // Report 1 prices only ordinary indexes
    Report1Entries entries;
    entries.text = {FormatDecimals(g.InputFifo(pool), 6), "1", FormatDecimals(index, 6), ".01"};
    entries.edited = {true, true, true, true};
    const Report1Matrix m = CalcReport1Matrix(pool, entries);
    ASSERT_TRUE(m.ok) << m.message;
    EXPECT_EQ(m.expense[0][0], RoundedAsShown(r18.NumberRC(row, poolExpense))) << "pool " << pool;
  }
}

INSTANTIATE_TEST_SUITE_P(SampleCompanies, OneTotalTest, ::testing::Values("HarborHardware", "PrairieEquipment"));

}  // namespace
}  // namespace tw
