// The lines of an inputs file that a close books nothing of, followed on HarborHardware along
// every road that reads the file: Screen 3, its save, the main menu's Close and the batch's
// projections and close. A line for a pool taken out of the company setup is named on each
// road and kept by each save; pools without FIFO whose lines give an index are told by the
// batch as the main menu's Close asks about them, and the batch's file keeps their indexes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "controls/brdialog/file_dialog.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_commands.h"
#include "input/logic/screen3_load.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "shell/batch/batch_run.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInputs = "inputs12_31_2016.prn";

class InputsLinesRoadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "prog");
    fs::current_path(root / "prog");  // the program's folder, not the company's
    company = fs::path(root / "data") / "HarborHardware";
    folder = company.string() + "/";
  }
  void TearDown() override {
    fs::current_path(fs::temp_directory_path());
    ResetSharedState();
  }

  // A fresh copy of the sample company, its current inputs file's lines for the pools of
  // `lines` replaced (pool -> the whole line), pool `takenOut` (when not 0) taken out of the
  // company setup as the pool maintenance takes a pool out: its name blank.
  void Copy(const std::vector<std::pair<int, std::string>>& lines = {}, Integer takenOut = 0) {
    fs::remove_all(company);
    fs::create_directories(company);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", company, fs::copy_options::recursive);
    std::string text;
    std::ifstream in(company / kInputs, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      for (const auto& [pool, replaced] : lines)
        if (line.rfind(std::to_string(pool) + " ", 0) == 0) line = replaced + "\r";
      text += line + "\n";
    }
    in.close();
    std::ofstream(company / kInputs, std::ios::binary) << text;
    if (takenOut != 0) {
      ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
      g.PoolName(takenOut) = "";
      ASSERT_TRUE(WriteCompanySetup().ok);
    }
    ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
  }

  std::string Bytes(const std::string& name) { return test_support::RawFileBytes(company / name); }

  // Screen 3 loaded on the current inputs file, its calculation following every edit.
  void LoadScreen3() {
    grid = std::make_unique<WorkbookGrid>();
    session = std::make_unique<Screen3Session>();
    g.DataModified = 1;  // the current file, without the dialog
    ASSERT_EQ(PrepareScreen3Inputs(dialog, session->history, &session->indexAsWritten, &session->lastPeriodInputs),
              Screen3LoadStatus::kLoaded);
    ASSERT_EQ(BuildScreen3Sheet(*grid, *session), Screen3LoadStatus::kLoaded);
    grid->ClearPendingRecalc();
    grid->Events().edited = [this] { Screen3CellsEdited(*grid, *session); };
    grid->Events().end_recalc = [this] { CalcScreen3(*grid, *session); };
    g.DataModified = 0;
  }
  // The user types into a cell, as the screen's entry check reads it.
  void Type(Long row, Long col, const String& text) {
    const Screen3EntryReading reading = ReadScreen3Entry(session->layout, row, col, text);
    ASSERT_TRUE(reading.problem.empty()) << reading.problem;
    const String entry = reading.number ? GridView::EntryOfNumber(*reading.number) : text;
    ASSERT_TRUE(grid->UserEdit(row, col, entry));
  }
  // Every text of column 2 below the totals row: the screen's notes.
  String Notes() {
    String text;
    for (Long r = session->layout.T + 1; r <= grid->MaxRow(); ++r) text += grid->TextRC(r, 2) + " ";
    return text;
  }

  // The batch over the company, its workbook giving pools `pools` the FIFO and index of the
  // shipped inputs file.
  BatchSummary RunBatch(Integer mode, const std::vector<int>& pools) {
    const double fifo[] = {0, 1745200, 820400, 1222600, 380250, 270100};
    const double index[] = {0, 1.022, 1.024, 1.02, 1.018, 1.021};
    WorkbookGrid book;
    Long r = 4;
    for (int p : pools) {
      book.SetTextRC(r, 1, "HarborHardware");
      book.SetNumberRC(r, 2, p);
      book.SetNumberRC(r, 3, fifo[p]);
      book.SetNumberRC(r, 4, index[p]);
      ++r;
    }
    ResetSharedState();
    g.HoldFoundPath(0) = company.string();
    g.HoldFoundFiles(0) = company.string();
    ScriptedDialogs dialogs;  // the batch asks nothing here
    return RunBatchInputs(mode, CompaniesInFolder(root / "data"), ReadBatchInputRows(book).rows, "act");
  }

  testing::TempDir root;
  fs::path company;
  std::string folder;
  FileDialog dialog;
  std::unique_ptr<WorkbookGrid> grid;
  std::unique_ptr<Screen3Session> session;
};

TEST_F(InputsLinesRoadsTest, ALineForAPoolTakenOutOfTheSetupIsNamedOnEveryRoadAndKeptByEverySave) {
  // The shipped line, as every save must write it again.
  const std::string line4 = "4   380,250.           1.018       \r\n";
  const std::string named = "pool 4 (FIFO 380,250)";
  enum class Road { kScreen3Save, kMainMenuCloseNo, kMainMenuCloseYes, kBatchProjections, kBatchClose };
  std::string closedByHand;  // bhist.dat after the main menu's Close
  for (const Road road : {Road::kScreen3Save, Road::kMainMenuCloseNo, Road::kMainMenuCloseYes,
                          Road::kBatchProjections, Road::kBatchClose}) {
    SCOPED_TRACE(static_cast<int>(road));
    Copy({}, 4);
    ASSERT_EQ(g.PoolCount, 5);
    ASSERT_NE(Bytes(kInputs).find("\r\n" + line4), std::string::npos);
    const std::string history = Bytes("bhist.dat");
    const Integer P = g.PeriodsClosed;
    switch (road) {
      case Road::kScreen3Save: {
        LoadScreen3();
        EXPECT_EQ(session->layout.pools, (std::vector<Integer>{1, 2, 3, 5}));
        EXPECT_EQ(grid->NumberRC(session->layout.T, 4), 4058300);  // the FIFO of the pools shown
        EXPECT_NE(Notes().find("also has a line for " + named + ", which the company setup does not name"),
                  String::npos)
            << Notes();
        // A figure typed and saved: the line nobody saw is written again as it was.
        Type(session->layout.PoolRow(1), 4, "1800000");
        {
          ScriptedDialogs dialogs;
          ASSERT_TRUE(SaveInputsFileIfChanged(*session));
        }
        EXPECT_NE(Bytes(kInputs).find("\r\n1   1,800,000."), std::string::npos) << Bytes(kInputs);
        EXPECT_NE(Bytes(kInputs).find("\r\n" + line4), std::string::npos) << Bytes(kInputs);
        break;
      }
      case Road::kMainMenuCloseNo:
      case Road::kMainMenuCloseYes: {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
        dialogs.ExpectMsgBox(kLinesNotNamedTitle,
                             "The LIFO inputs file inputs12_31_2016.prn has a line for this pool, which the company "
                             "setup does not name (no such pool is listed in the Pool Maintenance Screen):\r\n\r\n"
                             "Pool 4: FIFO 380,250\r\n\r\nIf Yes is selected, the 12/31/2016 period will be closed "
                             "without it: nothing of this line is booked, and the inputs file keeps it. To close it "
                             "with the other pools, select No and name the pool in the Pool Maintenance Screen "
                             "first.\r\n\r\nDo you want to close this period end?",
                             road == Road::kMainMenuCloseYes ? vbYes : vbNo, vbYesNo + vbDefaultButton2 + vbExclamation);
        ClosePeriod();
        dialogs.Verify();
        EXPECT_EQ(g.PeriodsClosed, road == Road::kMainMenuCloseYes ? P + 1 : P);
        if (road == Road::kMainMenuCloseNo) {
          EXPECT_EQ(Bytes("bhist.dat"), history);
        } else {
          closedByHand = Bytes("bhist.dat");
        }
        EXPECT_NE(Bytes(kInputs).find("\r\n" + line4), std::string::npos);
        break;
      }
      case Road::kBatchProjections:
      case Road::kBatchClose: {
        const bool close = road == Road::kBatchClose;
        const BatchSummary summary = RunBatch(close ? kBatchCalculateAndClose : kBatchProjections, {1, 2, 3, 5});
        ASSERT_EQ(summary.companies.size(), 1u);
        const BatchCompanyResult& r = summary.companies[0];
        EXPECT_EQ(r.outcome, close ? BatchOutcome::kClosed : BatchOutcome::kProjected) << r.detail;
        EXPECT_NE(r.detail.find("; the line for " + named +
                                (close ? " not booked" : " kept, which a close does not book") +
                                ": the company setup does not name that pool"),
                  String::npos)
            << r.detail;
        EXPECT_NE(Bytes("act12_31_2016.prn").find("\r\n" + line4), std::string::npos) << Bytes("act12_31_2016.prn");
        if (close) {
          ASSERT_FALSE(closedByHand.empty());
          EXPECT_TRUE(Bytes("bhist.dat") == closedByHand) << "the batch books other than the main menu's Close";
        } else {
          EXPECT_EQ(Bytes("bhist.dat"), history);
        }
        break;
      }
    }
  }
}

TEST_F(InputsLinesRoadsTest, PoolsWithoutFifoAreToldByTheBatchAsTheMainMenusCloseAsksAboutThem) {
  // Pools 3 and 4 without FIFO, "." and "0", with the indexes 1.02 and 1.018.
  const std::vector<std::pair<int, std::string>> lines = {{3, "3   .                  1.02        "},
                                                          {4, "4   0                  1.018       "}};
  Copy(lines);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
    dialogs.ExpectMsgBox(kIndexNotTakenTitle,
                         TextMatch::Contains("\r\nPool 3 - ELECTRICAL: index 1.020000\r\nPool 4 - PAINT & SUNDRIES: "
                                             "index 1.018000\r\n"),
                         vbYes);
    ClosePeriod();
    dialogs.Verify();
  }
  const std::string closedByHand = Bytes("bhist.dat");

  for (const Integer mode : {kBatchProjections, kBatchCalculateAndClose}) {
    SCOPED_TRACE(mode);
    Copy(lines);
    const BatchSummary summary = RunBatch(mode, {1, 2, 5});
    ASSERT_EQ(summary.companies.size(), 1u);
    const BatchCompanyResult& r = summary.companies[0];
    // The batch's file keeps the indexes the lines gave, never "1." for them.
    const std::string written = Bytes("act12_31_2016.prn");
    EXPECT_NE(written.find("\r\n3   .                  1.02        \r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\r\n4   .                  1.018       \r\n"), std::string::npos) << written;
    if (mode == kBatchProjections) {
      EXPECT_EQ(r.outcome, BatchOutcome::kProjected) << r.detail;
      continue;
    }
    EXPECT_EQ(r.outcome, BatchOutcome::kClosed) << r.detail;
    const String said = "; pools 3, 4 had no FIFO: closed liquidated at an index of 1, their indexes 1.020000 and "
                        "1.018000 not stored";
    EXPECT_EQ(r.detail.size() >= said.size() ? r.detail.substr(r.detail.size() - said.size()) : String(), said)
        << r.detail;
    EXPECT_TRUE(Bytes("bhist.dat") == closedByHand) << "the batch books other than the main menu's Close";
  }
}

}  // namespace
}  // namespace tw
