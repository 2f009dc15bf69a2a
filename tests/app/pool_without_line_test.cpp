// A pool whose line the inputs file lacks, followed from Screen 3 to the printed reports on
// HarborHardware: Screen 3 shows pool 3 at last period's figures and totals it so; its Close
// saves that line first (after saying so) and books exactly what the screen showed, which
// bhist.dat holds and Reports 18 and 19 print. The main menu's Close reads the file as saved:
// it names the pool and, on Yes, liquidates it as it says (Report 18's projection of the
// file); once Screen 3 has saved the line it books Screen 3's figures too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "controls/brdialog/file_dialog.h"
#include "core/engine/period_close.h"
#include "core/files/layer_history.h"
#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "input/logic/screen3_commands.h"
#include "input/logic/screen3_load.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "printed_totals.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/test_files.h"
#include "tests/support/open_company_copy.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class PoolWithoutLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "prog");
    fs::current_path(root / "prog");  // the program's folder, not the company's
    company = fs::path(root / "data") / "HarborHardware";
    fs::remove_all(company);
    fs::create_directories(company);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", company, fs::copy_options::recursive);
    // Pool 3's line taken out of the current inputs file.
    std::string kept;
    std::ifstream in(company / kInputs, std::ios::binary);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("3 ", 0) != 0) kept += line + "\n";
    in.close();
    std::ofstream(company / kInputs, std::ios::binary) << kept;
    folder = company.string() + "/";
  }
  void TearDown() override {
    fs::current_path(fs::temp_directory_path());
    ResetSharedState();
  }

  void Open() { ASSERT_TRUE(test_support::OpenCompanyFolder(folder)); }

  // Screen 3 loaded on the current inputs file: its totals line's LIFO expense as shown.
  Double LoadScreen3() {
    grid = std::make_unique<WorkbookGrid>();
    session = std::make_unique<Screen3Session>();
    Open();
    g.DataModified = 1;  // the current file, without the dialog
    EXPECT_EQ(PrepareScreen3Inputs(dialog, session->history, &session->indexAsWritten, &session->lastPeriodInputs),
              Screen3LoadStatus::kLoaded);
    EXPECT_EQ(BuildScreen3Sheet(*grid, *session), Screen3LoadStatus::kLoaded);
    g.DataModified = 0;
    return RoundedAsShown(grid->NumberRC(session->layout.T, session->layout.c));
  }

  // Report 18's total LIFO expense of `period` (closed, or the projection of the period
  // under way), as printed.
  Double Report18Expense(Integer period) {
    Open();
    WorkbookGrid book;
    const Long totals = app_test::Report18TotalsRow(book, period);
    return totals ? RoundedAsShown(book.NumberRC(totals, app_test::Report18ColumnOf(R18LifoExpense, true))) : 0;
  }

  // Report 19's TOTAL expense of `period`, as printed.
  Double Report19Expense(Integer period) {
    Open();
    WorkbookGrid book;
    app_test::RunReport19OfEveryPool(book, period, period);
    const Long expense = app_test::ColumnHeaded(book, 9, "EXPENSE");
    for (Long row = 10; row <= book.MaxRow(); ++row)
      if (Trim(book.TextRC(row, 2)) == "TOTAL") return RoundedAsShown(book.NumberRC(row, expense));
    ADD_FAILURE() << "Report 19 has no TOTAL line";
    return 0;
  }

  // Pool 3's stored LIFO expense of `period`.
  Double StoredExpenseOfPool3(Integer period) {
    Open();
    g.CurrentPool = 3;
    EXPECT_TRUE(GetLapse().ok);
    return g.LifoExpense(period);
  }

  static constexpr const char* kInputs = "inputs12_31_2016.prn";
  testing::TempDir root;
  fs::path company;
  std::string folder;
  FileDialog dialog;
  std::unique_ptr<WorkbookGrid> grid;
  std::unique_ptr<Screen3Session> session;
};

TEST_F(PoolWithoutLineTest, ScreenThreesCloseBooksWhatItShows) {
  const Double shown = LoadScreen3();
  const Long pool3 = session->layout.PoolRow(3);
  ASSERT_EQ(grid->NumberRC(pool3, 1), 3);
  const Double pool3Expense = grid->NumberRC(pool3, session->layout.c);
  EXPECT_EQ(shown, 100472);  // by hand: pool 3 at its 2015 FIFO and index
  EXPECT_EQ(RoundedAsShown(pool3Expense), 31946);
  const Integer P = g.PeriodsClosed;
  {
    ScriptedDialogs dialogs;  // anything else fails the test
    dialogs.ExpectMsgBox(kPoolsMissingTitle, TextMatch::Contains("has no line for this pool, which the screen shows"),
                         vbYes);
    dialogs.ExpectSaveFile(kSaveInputsTitle, folder + kInputs);
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
    EXPECT_EQ(CloseYearCommand(dialog, Screen3HoldsUnsavedInputs(*session), PoolsWithoutLineShown(*session)),
              CloseYearResult::kClosed);
    dialogs.Verify();
  }
  // The saved inputs hold pool 3's line; bhist.dat, Reports 18 and 19 hold the figure shown.
  EXPECT_NE(test_support::RawFileBytes(company / kInputs).find("\r\n3 "), std::string::npos);
  EXPECT_NEAR(StoredExpenseOfPool3(P + 1), pool3Expense, 0.005);
  EXPECT_EQ(Report18Expense(P + 1), shown);
  EXPECT_EQ(Report19Expense(P + 1), shown);
}

TEST_F(PoolWithoutLineTest, TheMainMenusCloseSaysWhatItBooksAndAgreesOnceScreenThreeSaved) {
  enum class Road { kNo, kYes, kScreen3Saved };
  for (const Road road : {Road::kNo, Road::kYes, Road::kScreen3Saved}) {
    SCOPED_TRACE(static_cast<int>(road));
    TearDown();
    SetUp();
    const Double shown = LoadScreen3();
    if (road == Road::kScreen3Saved) {
      ScriptedDialogs dialogs;
      ASSERT_TRUE(SaveInputsFileIfChanged(*session));
    }
    const Double projected = Report18Expense(g.PeriodsClosed + 1);
    const std::string history = test_support::RawFileBytes(company / "bhist.dat");
    Open();
    const Integer P = g.PeriodsClosed;
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
      if (road != Road::kScreen3Saved) {
        dialogs.ExpectMsgBox(kPoolsMissingTitle,
                             "The LIFO inputs file inputs12_31_2016.prn has no line for this pool, which has layer "
                             "history:\r\n\r\nPool 3 - ELECTRICAL\r\n\r\nIf Yes is selected, this pool will be "
                             "closed with no inventory for the 12/31/2016 period (a full liquidation of its "
                             "layers).\r\n\r\nScreen 3 shows this pool at the last period's figures. To close on "
                             "those figures instead, select No and close the period from Screen 3, which saves them "
                             "into the inputs file first, or save them there and close again.\r\n\r\nDo you want "
                             "to close this period end?",
                             road == Road::kYes ? vbYes : vbNo, vbYesNo + vbDefaultButton2 + vbExclamation);
      }
      ClosePeriod();
      dialogs.Verify();
    }
    if (road == Road::kNo) {
      EXPECT_EQ(g.PeriodsClosed, P);
      EXPECT_EQ(test_support::RawFileBytes(company / "bhist.dat"), history);
      continue;
    }
    ASSERT_EQ(g.PeriodsClosed, P + 1);
    // Booked as projected from the file: liquidated on Yes, Screen 3's figures once saved.
    const Double booked = Report18Expense(P + 1);
    EXPECT_EQ(booked, projected);
    EXPECT_EQ(Report19Expense(P + 1), booked);
    if (road == Road::kYes) {
      EXPECT_EQ(booked, -185548);  // pool 3 liquidated, by hand
      EXPECT_NE(booked, shown);
    } else {
      EXPECT_EQ(booked, shown);
    }
  }
}

}  // namespace
}  // namespace tw
