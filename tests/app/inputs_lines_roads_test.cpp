// The lines of an inputs file that a close books nothing of, followed on HarborHardware along
// every road that reads the file: Screen 3, its save, the main menu's Close, the batch's
// projections and close, and the reports that project the period under way (18, 18a, 18c, 19
// and 1). A line for a pool the company setup does not name (taken out of it, or above its
// pool count) is named on each road, kept by each save and booked nowhere; pools without FIFO
// whose lines give an index are told by the batch's close and projections as the main menu's
// Close asks about them, and the batch's file keeps their indexes. The current inputs file
// gone from the folder outside the company it was kept in is refused on each of these roads.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/brdialog/file_dialog.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_commands.h"
#include "input/logic/screen3_load.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "ipic/computations/report23s.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialog_script.h"
#include "platform/basic/format.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18/logic/report18c_build.h"
#include "reports/report18a-19-1/logic/report18a_build.h"
#include "reports/report18a-19-1/logic/report19_run.h"
#include "reports/report18a-19-1/logic/report1_matrix.h"
#include "shell/batch/batch_run.h"
#include "tests/app/printed_totals.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/one_company_consolidation.h"
#include "tests/support/report23s_rows.h"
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
  // `lines` replaced (pool -> the whole line; "" leaves the line out) and the line `added`
  // (when not "") put after the last one, pool `takenOut` (when not 0) taken out of the
  // company setup as the pool maintenance takes a pool out: its name blank; pool `added`
  // (when not 0) made a pool added for the period under way (its base period that period).
  void Copy(const std::vector<std::pair<int, std::string>>& lines = {}, Integer takenOut = 0,
            const std::string& added = "", Integer newPool = 0) {
    fs::remove_all(company);
    fs::create_directories(company);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", company, fs::copy_options::recursive);
    std::string text;
    std::ifstream in(company / kInputs, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      bool dropped = false;
      for (const auto& [pool, replaced] : lines) {
        if (line.rfind(std::to_string(pool) + " ", 0) != 0) continue;
        dropped = replaced.empty();
        line = replaced + "\r";
      }
      if (!dropped) text += line + "\n";
    }
    in.close();
    if (!added.empty()) text += added + "\r\n";
    std::ofstream(company / kInputs, std::ios::binary) << text;
    if (takenOut != 0 || newPool != 0) {
      ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
      if (takenOut != 0) g.PoolName(takenOut) = "";
      if (newPool != 0) g.PoolBasePeriod(newPool) = static_cast<Integer>(g.PeriodsClosed + 1);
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

  // Report 19 of every pool for the period under way, its messages told to `tell`.
  static Report19RunResult RunReport19OfPeriodUnderWay(WorkbookGrid& book,
                                                       const std::function<void(const String&)>& tell) {
    return app_test::RunReport19OfPeriodUnderWay(book, tell);
  }

  testing::TempDir root;
  fs::path company;
  std::string folder;
  FileDialog dialog;
  std::unique_ptr<WorkbookGrid> grid;
  std::unique_ptr<Screen3Session> session;
};

// Every cell of the sheet shown, as shown, but the rows `skip` names: what a user reads.
String ShownSheet(const WorkbookGrid& book, const std::function<bool(Long row)>& skip = nullptr) {
  String text;
  for (Long r = 1; r <= book.MaxRow(); ++r) {
    if (skip && skip(r)) continue;
    for (Long c = 1; c <= book.MaxCol(); ++c)
      if (const String shown = book.DisplayText(book.Sheet(), r, c); !shown.empty())
        text += CStr(r) + "," + CStr(c) + " " + shown + "\n";
  }
  return text;
}

// A line for a pool the company setup does not name, on every road that reads the inputs file:
// pool 4 taken out of the setup after the file was saved, a line for pool 6 in a company of 5
// pools, and both. Each road names the line in its own words, every save writes it again byte
// for byte, and what each road books or projects is what it books or projects from the same
// file without that line (the reference copy): the named pools' figures only. Before, a line
// above the pool count refused the whole file on every road, and the reports left a line out
// without a word.
TEST_F(InputsLinesRoadsTest, ALineForAPoolTheSetupDoesNotNameIsNamedOnEveryRoadKeptByEverySaveAndBookedNowhere) {
  const std::string line4 = "4   380,250.           1.018       ";
  const std::string line6 = "6   12,000.            1.03        ";
  struct Case {
    const char* what;
    Integer takenOut;
    std::string added;                // a line put after the last one
    std::vector<std::string> kept;    // the lines every save writes again
    String named;                     // as Screen 3's note and the batch's result line name them
    String asked;                     // the pools' lines in the close's question
    bool one;
  };
  const Case cases[] = {
      {"pool 4 taken out of the setup", 4, "", {line4}, "pool 4 (FIFO 380,250)", "Pool 4: FIFO 380,250", true},
      {"a line for pool 6 of 5", 0, line6, {line6}, "pool 6 (FIFO 12,000)", "Pool 6: FIFO 12,000", true},
      {"both", 4, line6, {line4, line6}, "pools 4 (FIFO 380,250) and 6 (FIFO 12,000)",
       "Pool 4: FIFO 380,250\r\nPool 6: FIFO 12,000", false},
  };
  enum class Road { kScreen3Save, kMainMenuCloseNo, kMainMenuCloseYes, kBatchProjections, kBatchClose, kReport18,
                    kReport18a, kReport18c, kReport19, kReport1, kReport23S };
  const ScopedFixedClock clock(DateSerial(2026, 3, 14) + 0.5);  // every build prints one time
  for (const Case& c : cases) {
    // The company as the case has it, and as it is without the line (pool 4's line left out
    // where pool 4 is taken out; no line for pool 6).
    const auto copy = [&](bool reference, Integer newPool = 0) {
      std::vector<std::pair<int, std::string>> lines;
      if (reference && c.takenOut != 0) lines.emplace_back(c.takenOut, "");
      Copy(lines, c.takenOut, reference ? "" : c.added, newPool);
    };
    const auto hasEveryLine = [&](const std::string& bytes) {
      for (const std::string& line : c.kept)
        if (bytes.find("\r\n" + line + "\r\n") == std::string::npos) return false;
      return true;
    };
    const String leftOut = "The LIFO inputs file inputs12_31_2016.prn of HARBOR HARDWARE SUPPLY CO. has " +
                           String(c.one ? "a line" : "lines") + " for " + c.named + ", which " +
                           (c.one ? "is" : "are") + " not in the company setup: " + (c.one ? "it is" : "they are") +
                           " left out of the projection of the period under way.";
    std::string closedWithout;  // bhist.dat after the main menu's Close of the reference copy
    for (const Road road : {Road::kScreen3Save, Road::kMainMenuCloseNo, Road::kMainMenuCloseYes,
                            Road::kBatchProjections, Road::kBatchClose, Road::kReport18, Road::kReport18a,
                            Road::kReport18c, Road::kReport19, Road::kReport1, Road::kReport23S}) {
      SCOPED_TRACE(std::string(c.what) + ", road " + std::to_string(static_cast<int>(road)));
      copy(false);
      ASSERT_EQ(g.PoolCount, 5);
      ASSERT_TRUE(hasEveryLine(Bytes(kInputs)));
      const std::string history = Bytes("bhist.dat");
      const Integer P = g.PeriodsClosed;
      switch (road) {
        case Road::kScreen3Save: {
          LoadScreen3();
          const std::vector<Integer> shownPools = c.takenOut == 4 ? std::vector<Integer>{1, 2, 3, 5}
                                                                  : std::vector<Integer>{1, 2, 3, 4, 5};
          EXPECT_EQ(session->layout.pools, shownPools);
          // The FIFO of the pools shown.
          EXPECT_EQ(grid->NumberRC(session->layout.T, 4), c.takenOut == 4 ? 4058300 : 4438550);
          EXPECT_NE(Notes().find("also has " + String(c.one ? "a line" : "lines") + " for " + c.named +
                                 ", which the company setup does not name"),
                    String::npos)
              << Notes();
          // A figure typed and saved: the lines nobody saw are written again as they were.
          Type(session->layout.PoolRow(1), 4, "1800000");
          {
            ScriptedDialogs dialogs;
            ASSERT_TRUE(SaveInputsFileIfChanged(*session));
          }
          EXPECT_NE(Bytes(kInputs).find("\r\n1   1,800,000."), std::string::npos) << Bytes(kInputs);
          EXPECT_TRUE(hasEveryLine(Bytes(kInputs))) << Bytes(kInputs);
          break;
        }
        case Road::kMainMenuCloseNo:
        case Road::kMainMenuCloseYes: {
          if (road == Road::kMainMenuCloseYes) {
            copy(true);
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
            ClosePeriod();
            dialogs.Verify();
            ASSERT_EQ(g.PeriodsClosed, P + 1);
            closedWithout = Bytes("bhist.dat");
            copy(false);
          }
          ScriptedDialogs dialogs;
          dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
          const String them = c.one ? "it" : "them";
          dialogs.ExpectMsgBox(
              kLinesNotNamedTitle,
              "The LIFO inputs file inputs12_31_2016.prn has " +
                  String(c.one ? "a line for this pool, which the company setup does not name"
                               : "lines for these pools, which the company setup does not name") +
                  " (no such pool is listed in the Pool Maintenance Screen):\r\n\r\n" + c.asked +
                  "\r\n\r\nIf Yes is selected, the 12/31/2016 period will be closed without " + them + ": nothing of " +
                  (c.one ? "this line" : "these lines") + " is booked, and the inputs file keeps " + them +
                  ". To close " + them +
                  " with the other pools, select No and name the pool in the Pool Maintenance Screen first.\r\n\r\n"
                  "Do you want to close this period end?",
              road == Road::kMainMenuCloseYes ? vbYes : vbNo, vbYesNo + vbDefaultButton2 + vbExclamation);
          ClosePeriod();
          dialogs.Verify();
          EXPECT_EQ(g.PeriodsClosed, road == Road::kMainMenuCloseYes ? P + 1 : P);
          if (road == Road::kMainMenuCloseNo) {
            EXPECT_EQ(Bytes("bhist.dat"), history);
          } else {
            // Booked as without the lines.
            EXPECT_TRUE(Bytes("bhist.dat") == closedWithout) << "the close booked a line of a pool not named";
          }
          EXPECT_TRUE(hasEveryLine(Bytes(kInputs)));
          break;
        }
        case Road::kBatchProjections:
        case Road::kBatchClose: {
          const bool close = road == Road::kBatchClose;
          const std::vector<int> rows = c.takenOut == 4 ? std::vector<int>{1, 2, 3, 5} : std::vector<int>{1, 2, 3, 4, 5};
          const BatchSummary summary = RunBatch(close ? kBatchCalculateAndClose : kBatchProjections, rows);
          ASSERT_EQ(summary.companies.size(), 1u);
          const BatchCompanyResult& r = summary.companies[0];
          EXPECT_EQ(r.outcome, close ? BatchOutcome::kClosed : BatchOutcome::kProjected) << r.detail;
          EXPECT_NE(r.detail.find("; the line" + String(c.one ? "" : "s") + " for " + c.named +
                                  (close ? " not booked" : " kept, which a close does not book") +
                                  ": the company setup does not name " + (c.one ? "that pool" : "those pools")),
                    String::npos)
              << r.detail;
          EXPECT_TRUE(hasEveryLine(Bytes("act12_31_2016.prn"))) << Bytes("act12_31_2016.prn");
          if (close) {
            ASSERT_FALSE(closedWithout.empty());
            EXPECT_TRUE(Bytes("bhist.dat") == closedWithout) << "the batch books other than the main menu's Close";
          } else {
            EXPECT_EQ(Bytes("bhist.dat"), history);
          }
          break;
        }
        case Road::kReport18:
        case Road::kReport18a:
        case Road::kReport18c:
        case Road::kReport19: {
          // What the report shows of the period under way, and what it tells, from a copy.
          // Reports 18 and 18c tell it in a box, Reports 18a and 19 through their screens'
          // message box.
          // Report 18c names the company by its folder too: companies of the same name are told apart.
          const String said = road == Road::kReport18c ? folder + ": " + leftOut : leftOut;
          const auto build = [&](std::vector<String>& told, bool boxed) {
            WorkbookGrid book;
            ScriptedDialogs dialogs;
            if (boxed && road == Road::kReport18) dialogs.ExpectMsgBox("Report 18", leftOut, vbOK, vbOKOnly + vbInformation);
            if (boxed && road == Road::kReport18c)
              dialogs.ExpectMsgBox("CONSOLIDATED REPORT 18", said, vbOK, vbOKOnly + vbInformation);
            const auto tell = [&told](const String& text) { told.push_back(text); };
            String shown;
            // Every report also shows and prints it under the projected sheet's table, in the
            // rows that `lastPrinted` ends, in lines as wide as the page.
            const auto printedNote = [&](Long lastPrinted) {
              // Its rows: from the one that begins it, each row's text following on.
              Long first = 0, last = 0;
              String note;
              for (Long row = 8; row <= book.MaxRow(); ++row) {
                const String text = book.TextRC(row, 1);
                if (first == 0 && (text.size() < 20 || said.rfind(text, 0) != 0)) continue;
                if (text.empty()) break;
                if (first == 0) first = row;
                note += (note.empty() ? "" : " ") + text;
                last = row;
              }
              EXPECT_LE(last, lastPrinted);
              if (!note.empty()) told.push_back(note);
              return ShownSheet(book, [&](Long row) { return first != 0 && row >= first && row <= last; });
            };
            if (road == Road::kReport18) {
              const Report18BuildResult r = BuildReport18Workbook(book);
              EXPECT_TRUE(r.completed && r.projected) << r.failure;
              book.SetSheet(1);
              shown = printedNote(book.MaxRow());
            } else if (road == Road::kReport18a) {
              Report18aBuildHooks hooks;
              hooks.message = tell;
              const Report18aBuildResult r = BuildReport18aWorkbook(book, hooks);
              EXPECT_TRUE(r.completed && r.projected) << r.failure;
              book.SetSheet(1);
              shown = printedNote(r.sheetRows.empty() ? 0 : r.sheetRows[0]);
            } else if (road == Road::kReport18c) {
              test_support::ChooseOneCompanyAt(folder, static_cast<Integer>(P + 1));
              const Report18cBuildResult r = BuildReport18cWorkbook(book);
              EXPECT_TRUE(r.completed && r.leftOut.empty()) << r.failure;
              book.SetSheet(1);
              shown = printedNote(book.MaxRow());
              // Its totals leave the line out: the note's rows are the sheet's last.
              if (boxed) {
                EXPECT_EQ(r.KindOf(book.MaxRow()), Report18cRowKind::kLinesLeftOut);
              }
            } else {
              const Report19RunResult r = RunReport19OfPeriodUnderWay(book, tell);
              EXPECT_TRUE(r.completed) << r.failure;
              book.SetSheet(1);
              const String range = book.PrintRangeText();  // "$A$1:$H$17"
              shown = printedNote(std::stol(range.substr(range.rfind('$') + 1)));
            }
            dialogs.Verify();
            for (const ShownDialog& box : dialogs.Shown()) told.push_back(box.text);
            return shown;
          };
          std::vector<String> told, toldWithout;
          const String shown = build(told, true);
          copy(true);
          const String without = build(toldWithout, false);
          EXPECT_TRUE(toldWithout.empty()) << toldWithout[0];
          // Told once on the screen, and printed.
          const std::vector<String> expected(2, said);
          EXPECT_EQ(told, expected);
          EXPECT_FALSE(shown.empty());
          EXPECT_EQ(shown, without) << "the report projects a line of a pool not named";
          break;
        }
        case Road::kReport1: {
          // Report 1 reads the inputs file for a pool added for the period under way (pool 5).
          const auto matrix = [&](bool reference) {
            copy(reference, 5);
            return CalcReport1Matrix(5, Report1Entries{});
          };
          const Report1Matrix m = matrix(false);
          const Report1Matrix without = matrix(true);
          ASSERT_TRUE(m.ok && without.ok) << m.message;
          EXPECT_EQ(m.message, leftOut);
          EXPECT_EQ(without.message, "");
          EXPECT_EQ(m.fifo, without.fifo);
          EXPECT_EQ(m.expense, without.expense) << "Report 1 projects a line of a pool not named";
          break;
        }
        case Road::kReport23S: {
          // The IPIC reports window's Report 23S after a run for the period under way, one row
          // per pool the setup names, its LIFO columns projected from the inputs file.
          const auto build = [&](std::vector<String>& told, String& shown) {
            ASSERT_TRUE(ReadLifoInputsFile().ok);
            g.IpicYear = 2016;
            g.IpicRunViewOnly = 0;
            g.IpicPeriod = static_cast<Integer>(P + 1);
            g.IpicPeriodTitle = g.PeriodName(P + 1);
            (void)test_support::FillReport23SPoolRows();
            g.Report23Table.ReDim(0, 1, 0, 1);
            g.Report24Table.ReDim(0, 1, 0, 1);
            IpicReportsHost host;
            WorkbookGrid book;
            IpicReportsLoad load(book, host);
            ASSERT_TRUE(load.Run()) << load.failure;
            ASSERT_EQ(load.LifoResultsShown, 1);
            book.SetSheet(1);
            // Under the LIFO columns, above the methods notes, on the sheet shown and printed.
            Long noteRow = 0;
            for (Long r = 1; r <= book.MaxRow(); ++r) {
              if (book.TextRC(r, 1) != leftOut) continue;
              told.push_back(book.TextRC(r, 1));
              noteRow = r;
            }
            const String range = book.PrintRangeText();  // "A1:I17"
            EXPECT_LE(noteRow, std::stol(range.substr(range.find_last_not_of("0123456789") + 1)));
            // The cells in order, each without its row (the rows below the note move down one).
            std::istringstream cells(ShownSheet(book, [&](Long r) { return r == noteRow; }));
            for (std::string cell; std::getline(cells, cell);) shown += cell.substr(cell.find(',') + 1) + "\n";
          };
          std::vector<String> told, toldWithout;
          String shown, without;
          build(told, shown);
          copy(true);
          build(toldWithout, without);
          EXPECT_TRUE(toldWithout.empty()) << toldWithout[0];
          EXPECT_EQ(told, std::vector<String>{leftOut});
          EXPECT_FALSE(shown.empty());
          EXPECT_EQ(shown, without) << "Report 23S projects a line of a pool not named";
          break;
        }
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
      // The projection tells what the close of its file will do, in the close's words.
      const String told = "; pools 3, 4 have no FIFO: a close closes them liquidated at an index of 1, their "
                          "indexes 1.020000 and 1.018000 not stored";
      EXPECT_NE(r.detail.find(told), String::npos) << r.detail;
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

// A pool added for the period under way (pool 6 of 6) that the current inputs file has no line
// for would be closed on no inputs: every road names it in the batch's words. The main menu's
// Close asks (No closes nothing; Yes stores its base period at a FIFO of 0), Screen 3 flags its
// row and notes it, and its Close asks before saving it at 0 (No saves and closes nothing); the
// batch skips the company. With a line for the pool no road asks, and each books its FIFO.
// Before, the main menu's Close booked pool 6 at 0 with only its usual question, and Screen 3
// showed the row with no note.
TEST_F(InputsLinesRoadsTest, ANewPoolWithoutALineIsNamedAsClosedOnNoInputsOnEveryRoad) {
  enum class Road { kMainMenu, kScreen3, kBatch };
  struct Case {
    const char* what;
    bool withLine;
    Road road;
    int answer;  // to the question naming the pool
  };
  const Case cases[] = {
      {"main menu, No", false, Road::kMainMenu, vbNo},   {"main menu, Yes", false, Road::kMainMenu, vbYes},
      {"Screen 3, No", false, Road::kScreen3, vbNo},     {"Screen 3, Yes", false, Road::kScreen3, vbYes},
      {"batch", false, Road::kBatch, 0},                  {"main menu, with a line", true, Road::kMainMenu, 0},
      {"Screen 3, with a line", true, Road::kScreen3, 0}, {"batch, with a line", true, Road::kBatch, 0},
  };
  const String closedOnNoInputs = "pool 6 would be closed on no inputs: no line in its current LIFO inputs file "
                                  "inputs12_31_2016.prn";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Copy({}, 0, c.withLine ? "6   12,000.            1.03        " : "");
    g.PoolName(6) = "SEASONAL";
    g.PoolCount = 6;
    g.PoolBasePeriod(6) = 9;
    ASSERT_TRUE(WriteCompanySetup().ok);
    ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
    const std::string history = Bytes("bhist.dat");
    const std::string inputs = Bytes(kInputs);
    const bool asked = !c.withLine && c.road != Road::kBatch;
    bool closed = false;

    if (c.road == Road::kBatch) {
      const BatchSummary summary = RunBatch(kBatchCalculateAndClose, {1, 2, 3, 4, 5});
      ASSERT_EQ(summary.companies.size(), 1u);
      const BatchCompanyResult& r = summary.companies[0];
      if (!c.withLine) {
        EXPECT_EQ(r.outcome, BatchOutcome::kSkipped);
        EXPECT_EQ(r.detail, "pool 6 would be closed on no inputs: no row of the batch workbook and no line in its "
                            "current LIFO inputs file");
      } else {
        EXPECT_EQ(r.outcome, BatchOutcome::kClosed) << r.detail;
      }
      closed = r.outcome == BatchOutcome::kClosed;
    } else if (c.road == Road::kMainMenu) {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
      if (asked) {
        dialogs.ExpectMsgBox(kPoolsMissingTitle,
                             "If the 12/31/2016 period is closed, " + closedOnNoInputs +
                                 ":\r\n\r\nPool 6 - SEASONAL\r\n\r\nIt is a pool new for the 12/31/2016 period: if Yes "
                                 "is selected, its base period is stored with a FIFO inventory of 0 (no base layer) "
                                 "and the period is closed.\r\n\r\nTo give this pool its base period figures, select "
                                 "No, enter them on Screen 3 and save them into the inputs file, then close again."
                                 "\r\n\r\nDo you want to close this period end?",
                             c.answer, vbYesNo + vbDefaultButton2 + vbExclamation);
      }
      ClosePeriod();
      dialogs.Verify();
      closed = g.PeriodsClosed == 9;
    } else {
      {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox("NEW POOL ADDED", TextMatch::Any(), vbYes);
        LoadScreen3();
        dialogs.Verify();
      }
      const Long row = session->layout.PoolRow(6);
      ASSERT_EQ(grid->NumberRC(row, 1), 6);
      const String noted = "N-Pool 6 (SEASONAL) has no line in the LIFO inputs file inputs12_31_2016.prn: it is new "
                           "for this period and would be closed on no inputs, its base period stored with a FIFO "
                           "inventory of 0.";
      EXPECT_EQ(Trim(grid->TextRC(row, session->layout.c + 2)), c.withLine ? "" : "N");
      EXPECT_EQ(Notes().find(noted) != String::npos, !c.withLine) << Notes();
      ScriptedDialogs dialogs;
      if (asked) {
        dialogs.ExpectMsgBox(kPoolsMissingTitle,
                             TextMatch::Contains("If the 12/31/2016 period is closed, " + closedOnNoInputs +
                                                 " and none entered on this screen:\r\nPool 6 - SEASONAL\r\n"),
                             c.answer);
        if (c.answer == vbYes) dialogs.ExpectSaveFile(kSaveInputsTitle, folder + kInputs);
      }
      if (!asked || c.answer == vbYes) dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
      const CloseYearResult result =
          CloseYearCommand(dialog, Screen3HoldsUnsavedInputs(*session), PoolsWithoutLineShown(*session));
      dialogs.Verify();
      EXPECT_EQ(result, asked && c.answer == vbNo ? CloseYearResult::kDeclined : CloseYearResult::kClosed);
      closed = result == CloseYearResult::kClosed;
    }

    EXPECT_EQ(closed, c.withLine || c.answer == vbYes);
    if (!closed) {
      EXPECT_EQ(Bytes("bhist.dat"), history);
      EXPECT_EQ(Bytes(kInputs), inputs);
      continue;
    }
    ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
    ASSERT_EQ(g.PeriodsClosed, 9);
    g.CurrentPool = 6;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_EQ(g.CurrentYearCost(9), c.withLine ? 12000 : 0);
    EXPECT_EQ(g.LifoInventory(9), c.withLine ? 12000 : 0);
  }
}

// The company's current inputs file kept outside its folder and then gone, or its folder
// renamed aside and another put at its name, after the program is started again: every road
// that reads the file for the period under way (Reports 18, 18a, 18c, 19 and 1, the batch's
// projections, the IPIC run's inputs) refuses it in the reader's one wording, never taking the
// company folder's file of the same name in its place. A company folder that was itself moved
// (its setup names its own file at a place it is no longer at) reads its own file on each road
// and says so.
TEST_F(InputsLinesRoadsTest, AnOutsideInputsFileGoneIsRefusedOnEveryReadAndAMovedCompanyReadsItsOwnTold) {
  enum class Case {
    kOutsideGone,
    kFolderSwappedEmpty,
    kFolderSwappedHoldingAFile,
    kCompanyMovedHere,
    kCompanyFromAnotherMachine
  };
  enum class Road { kReport18, kReport18a, kReport18c, kReport19, kReport1, kBatch, kIpicRun };
  const fs::path shared = root / "office";
  for (const Case c : {Case::kOutsideGone, Case::kFolderSwappedEmpty, Case::kFolderSwappedHoldingAFile,
                       Case::kCompanyMovedHere, Case::kCompanyFromAnotherMachine}) {
    for (const Road road : {Road::kReport18, Road::kReport18a, Road::kReport18c, Road::kReport19, Road::kReport1,
                            Road::kBatch, Road::kIpicRun}) {
      SCOPED_TRACE("case " + std::to_string(static_cast<int>(c)) + ", road " + std::to_string(static_cast<int>(road)));
      // The company as the case leaves it, and the text every road must say.
      fs::remove_all(shared);
      Copy();
      String said;
      bool read = false;  // the company folder's file is read, told
      if (c == Case::kCompanyMovedHere || c == Case::kCompanyFromAnotherMachine) {
        // Its setup, written where the company folder was before, names its own file there: a
        // folder of this machine that is not there any more, or a drive this machine does not
        // have.
        const String stored = c == Case::kCompanyMovedHere ? root / "before/HarborHardware/inputs12_31_2016.prn"
                                                           : String("C:\\OLDPC\\HARBOR\\inputs12_31_2016.prn");
        std::string setup = Bytes("coinfow.dat");
        const std::string line = "LAST CURRENT DATA FILE SAVED:     ";
        const size_t at = setup.find(line + kInputs);
        ASSERT_NE(at, std::string::npos);
        setup.replace(at + line.size(), std::string(kInputs).size(), stored);
        std::ofstream(company / "coinfow.dat", std::ios::binary | std::ios::trunc) << setup;
        said = "The LIFO inputs file " + stored + " is not where the company setup names it: the company folder was "
               "moved or copied from there, so its own file of that name, " + folder + kInputs +
               ", is read in its place.";
        read = true;
      } else {
        // The period's inputs saved in the office's folder, under the company's own file's name,
        // with other figures than the company's file.
        fs::create_directories(shared / "d1");
        const String outside = (shared / "d1" / kInputs).string();
        ASSERT_TRUE(ReadLifoInputsFile().ok);
        g.InputFifo(1) = 1900000;
        ASSERT_TRUE(SaveLifoInputsFileAndSetup(outside).ok);
        ASSERT_EQ(g.CurrentInputsFile, outside);
        if (c == Case::kOutsideGone) {
          fs::remove(outside);
          said = "The LIFO inputs file " + outside + " could not be read: it does not exist, and the company folder "
                 "holds " + folder + kInputs + " under the same name, which is not taken in its place.";
        } else {
          fs::rename(shared / "d1", shared / "aside");
          fs::create_directories(shared / "d1");
          if (c == Case::kFolderSwappedHoldingAFile) fs::copy_file(company / kInputs, shared / "d1" / kInputs);
          said = "The LIFO inputs file " + outside + " could not be read: the folder " + (shared / "d1").string() +
                 " is not the folder the file was read from or last saved in";
        }
      }
      ASSERT_TRUE(fs::exists(folder + kInputs));
      ASSERT_TRUE(test_support::OpenCompanyFolder(folder));  // the program started again

      // What the user reads on the road: every box, the report's messages, the batch's row.
      DialogScript dialogs([](const std::string&) {});
      std::vector<String> told;
      const auto tell = [&told](const String& text) { told.push_back(text); };
      bool projected = false;
      const Integer P = g.PeriodsClosed;
      WorkbookGrid book;
      switch (road) {
        case Road::kReport18: {
          const Report18BuildResult r = BuildReport18Workbook(book);
          EXPECT_TRUE(r.completed) << r.failure;
          projected = r.projected;
          break;
        }
        case Road::kReport18a: {
          Report18aBuildHooks hooks;
          hooks.message = tell;
          const Report18aBuildResult r = BuildReport18aWorkbook(book, hooks);
          EXPECT_TRUE(r.completed) << r.failure;
          projected = r.projected;
          break;
        }
        case Road::kReport18c: {
          test_support::ChooseOneCompanyAt(folder, static_cast<Integer>(P + 1));
          const Report18cBuildResult r = BuildReport18cWorkbook(book);
          EXPECT_TRUE(r.completed) << r.failure;
          for (const String& why : r.leftOut) told.push_back(why);
          projected = r.leftOut.empty();
          break;
        }
        case Road::kReport19: {
          const Report19RunResult r = RunReport19OfPeriodUnderWay(book, tell);
          told.push_back(r.failure);
          projected = r.completed;
          break;
        }
        case Road::kReport1: {
          // Report 1 reads the inputs file for a pool added for the period under way.
          g.PoolBasePeriod(5) = static_cast<Integer>(P + 1);
          const Report1Matrix m = CalcReport1Matrix(5, Report1Entries{});
          told.push_back(m.message);
          projected = m.ok;
          if (m.ok) {  // the company file's pool 5
            EXPECT_EQ(g.InputFifo(5), 270100);
          }
          break;
        }
        case Road::kBatch: {
          const BatchSummary summary = RunBatch(kBatchProjections, {1});
          ASSERT_EQ(summary.companies.size(), 1u);
          const BatchCompanyResult& r = summary.companies[0];
          told.push_back(r.detail);
          for (const String& message : r.messages) told.push_back(message);
          projected = r.outcome == BatchOutcome::kProjected;
          EXPECT_TRUE(projected || r.outcome == BatchOutcome::kFailed) << r.detail;
          break;
        }
        case Road::kIpicRun: {
          // A refused file stops the run, its words raised to the run's box.
          try {
            PrepareLifoInputs();
            // The company file's pool 1.
            projected = g.InputFifo(1) == 1745200;
          } catch (const std::exception& e) {
            told.push_back(e.what());
          }
          break;
        }
      }
      for (const ShownDialog& box : dialogs.Shown()) {
        told.push_back(box.text);
        EXPECT_EQ(box.buttons & 0xF, vbOKOnly) << "a road asks: " << box.text;
      }
      String all;
      for (const String& text : told) all += text + "\n";
      // Said where the user reads it, in the reader's words (Report 18c before its company's
      // folder, the batch's gathered box after its title).
      EXPECT_NE(all.find(said), String::npos) << all;
      EXPECT_EQ(projected, read) << all;
      if (!read) {
        EXPECT_EQ(all.find("read in its place"), String::npos) << all;
      }
    }
  }
}

// Screen 3's Save File As under the current inputs file's name in other letter case writes the
// file that stands (no question asked), and the company setup names it as the folder spells it.
// A colleague then puts a file of the typed spelling beside it with other figures, after this
// session read the file: every road that reads or writes the current inputs file (Screen 3's
// load and save, Reports 18, 18a, 18c, 19 and 1, the batch's projections and close, the IPIC
// run's inputs, the main menu's Close) refuses it naming both files, once, books and writes
// nothing, and takes the colleague's figures nowhere. Before, the setup named the typed
// spelling, and the Close booked hers; Report 19, Report 1 and the IPIC run said the refusal
// twice, in the read's box and their own.
TEST_F(InputsLinesRoadsTest, TheCurrentInputsFileInTwoSpellingsIsRefusedOnEveryRoadNamingBoth) {
  enum class Road { kScreen3Load, kScreen3Save, kReport18, kReport18a, kReport18c, kReport19, kReport1,
                    kBatchProjections, kBatchClose, kIpicRun, kClose };
  const std::string typed = "INPUTS12_31_2016.PRN";
  for (const Road road : {Road::kScreen3Load, Road::kScreen3Save, Road::kReport18, Road::kReport18a,
                          Road::kReport18c, Road::kReport19, Road::kReport1, Road::kBatchProjections,
                          Road::kBatchClose, Road::kIpicRun, Road::kClose}) {
    SCOPED_TRACE("road " + std::to_string(static_cast<int>(road)));
    Copy();
    // The user's Save As, the name typed in capitals.
    LoadScreen3();
    Type(session->layout.PoolRow(1), 4, "1822222");
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectSaveFile(kSaveInputsTitle, folder + typed);
      ASSERT_EQ(SaveInputsFileAs(*grid, dialog, *session), SaveStepResult::kSaved);
      dialogs.Verify();
    }
    EXPECT_EQ(g.CurrentInputsFile, kInputs);
    EXPECT_NE(Bytes("coinfow.dat").find("LAST CURRENT DATA FILE SAVED:     " + std::string(kInputs) + "\r\n"),
              std::string::npos)
        << Bytes("coinfow.dat");
    ASSERT_FALSE(fs::exists(company / typed));
    ASSERT_NE(Bytes(kInputs).find("\r\n1   1,822,222."), std::string::npos);

    // Read once by this session, so that its next look at the folder follows the change.
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    // The colleague's file of the typed spelling, pool 1 at 2,666,666.
    std::string theirs = Bytes(kInputs);
    theirs.replace(theirs.find("\r\n1   1,822,222.") + 2, 14, "1   2,666,666.");
    test_support::WriteTextFile(company / typed, theirs);
    const std::map<String, std::string> before = test_support::FolderSnapshot(company);
    if (road != Road::kScreen3Save) {
      ASSERT_TRUE(test_support::OpenCompanyFolder(folder));  // the program started again
    }
    const String both = "The folder " + company.string() + " holds more than one file named " + kInputs +
                        ", the name spelt in other letter case: " + typed + ", " + kInputs + ".";

    DialogScript dialogs([](const std::string&) {});
    std::vector<String> told;
    const auto tell = [&told](const String& text) { told.push_back(text); };
    bool taken = false;  // the road went on with the file
    const Integer P = g.PeriodsClosed;
    WorkbookGrid book;
    switch (road) {
      case Road::kScreen3Load: {
        Screen3Session loaded;
        g.DataModified = 1;
        taken = PrepareScreen3Inputs(dialog, loaded.history, &loaded.indexAsWritten, &loaded.lastPeriodInputs) ==
                Screen3LoadStatus::kLoaded;
        g.DataModified = 0;
        break;
      }
      case Road::kScreen3Save:
        Type(session->layout.PoolRow(2), 4, "900000");
        taken = SaveInputsFileIfChanged(*session);
        break;
      case Road::kReport18: {
        const Report18BuildResult r = BuildReport18Workbook(book);
        told.push_back(r.failure);
        taken = r.projected;
        break;
      }
      case Road::kReport18a: {
        Report18aBuildHooks hooks;
        hooks.message = tell;
        const Report18aBuildResult r = BuildReport18aWorkbook(book, hooks);
        told.push_back(r.failure);
        taken = r.projected;
        break;
      }
      case Road::kReport18c: {
        test_support::ChooseOneCompanyAt(folder, static_cast<Integer>(P + 1));
        const Report18cBuildResult r = BuildReport18cWorkbook(book);
        for (const String& why : r.leftOut) told.push_back(why);
        taken = r.completed && r.leftOut.empty();
        break;
      }
      case Road::kReport19: {
        const Report19RunResult r = RunReport19OfPeriodUnderWay(book, tell);
        told.push_back(r.failure);
        // Whether it stops or goes on without the company, none of the file's figures shows.
        const String shown = ShownSheet(book);
        taken = shown.find("1,822,222") != String::npos || shown.find("2,666,666") != String::npos;
        break;
      }
      case Road::kReport1: {
        g.PoolBasePeriod(5) = static_cast<Integer>(P + 1);
        const Report1Matrix m = CalcReport1Matrix(5, Report1Entries{});
        told.push_back(m.message);
        taken = m.ok;
        break;
      }
      case Road::kBatchProjections:
      case Road::kBatchClose: {
        const BatchSummary summary =
            RunBatch(road == Road::kBatchClose ? kBatchCalculateAndClose : kBatchProjections, {1});
        ASSERT_EQ(summary.companies.size(), 1u);
        const BatchCompanyResult& r = summary.companies[0];
        told.push_back(r.detail);
        for (const String& message : r.messages) told.push_back(message);
        taken = r.outcome == BatchOutcome::kProjected || r.outcome == BatchOutcome::kClosed;
        break;
      }
      case Road::kIpicRun:
        // A refused file stops the run, its words raised to the run's box.
        try {
          PrepareLifoInputs();
          taken = g.InputFifo(1) == 1822222 || g.InputFifo(1) == 2666666;
        } catch (const std::exception& e) {
          told.push_back(e.what());
        }
        break;
      case Road::kClose:
        dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
        ClosePeriod();
        taken = g.PeriodsClosed != P;
        break;
    }
    for (const ShownDialog& box : dialogs.Shown()) told.push_back(box.text);
    String all;
    for (const String& text : told) all += text + "\n";
    EXPECT_NE(all.find(both), String::npos) << all;
    // Said once: the read's box is not followed by the road's own giving the same words
    // (Report 18c and the batch keep the words on their sheet or grid beside their box).
    if (road != Road::kReport18c && road != Road::kBatchProjections && road != Road::kBatchClose) {
      std::size_t said = 0;
      for (std::size_t at = all.find(both); at != String::npos; at = all.find(both, at + 1)) ++said;
      EXPECT_EQ(said, 1u) << all;
    }
    EXPECT_FALSE(taken) << all;
    EXPECT_TRUE(test_support::FolderSnapshot(company) == before) << "a road wrote beside two spellings";
  }
}

// A company copied to another folder whose setup was written elsewhere (its first line names
// C:\HarborHardware, as the sample's does) and names its inputs file by a whole path into the
// folder it was copied from: the copy reads and saves its own file of that name, and Screen 3's
// load and the reports say so; the company it was copied from is not touched, byte for byte. A
// file outside both that the company chose (the setup keeps its folder) is the other copy's
// choice: the copy reads and saves its own file of that name too, and the outside file is not
// touched.
TEST_F(InputsLinesRoadsTest, ACopiedCompanyReadsAndSavesItsOwnInputsFileNeverTheOriginals) {
  struct Case {
    const char* what;
    bool outsideChosen;  // the original saved its inputs in an office folder of its choice
  };
  const fs::path office = fs::path(root / "office");
  const fs::path copied = fs::path(root / "data") / "HarborCopy";
  for (const Case& c : {Case{"a whole path into the original", false}, Case{"an outside file chosen", true}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(office);
    fs::remove_all(copied);
    Copy();
    std::string named = company.string() + "/" + kInputs;
    if (c.outsideChosen) {
      fs::create_directories(office);
      named = (office / kInputs).string();
      ASSERT_TRUE(ReadLifoInputsFile().ok);
      ASSERT_TRUE(SaveLifoInputsFileAndSetup(named).ok);
    }
    // The setup as another program left it: its first line naming the folder it was made in,
    // the inputs file by its whole path.
    {
      std::string setup = Bytes("coinfow.dat");
      setup.replace(0, setup.find(" containing "), "File named C:\\HarborHardware\\coinfow.dat");
      const std::string key = "LAST CURRENT DATA FILE SAVED:     ";
      const size_t at = setup.find(key);
      ASSERT_NE(at, std::string::npos);
      setup.replace(at + key.size(), setup.find("\r\n", at) - at - key.size(), named);
      std::ofstream(company / "coinfow.dat", std::ios::binary | std::ios::trunc) << setup;
    }
    fs::copy(company, copied, fs::copy_options::recursive);
    const std::map<String, std::string> original = test_support::FolderSnapshot(company);
    const std::map<String, std::string> outside =
        c.outsideChosen ? test_support::FolderSnapshot(office) : std::map<String, std::string>{};
    const std::string copyFolder = copied.string() + "/";

    // The copy opened, Screen 3 loaded (told which file it reads), a figure typed and saved.
    ASSERT_TRUE(test_support::OpenCompanyFolder(copyFolder));
    const String own = copyFolder + kInputs;
    const String said = "The LIFO inputs file " + named + " is not this company's: the company setup was written in "
                        "another folder, by another copy of the company, and the company folder was moved or copied "
                        "from there, so its own file of that name, " + own + ", is read in its place.";
    {
      DialogScript dialogs([](const std::string&) {});
      LoadScreen3();
      String shown;
      for (const ShownDialog& box : dialogs.Shown()) shown += box.text + "\n";
      EXPECT_NE(shown.find(said), String::npos) << shown;
    }
    Type(session->layout.PoolRow(1), 4, "2444444");
    {
      ScriptedDialogs dialogs;
      ASSERT_TRUE(SaveInputsFileIfChanged(*session));
    }
    EXPECT_TRUE(test_support::FolderSnapshot(company) == original) << "the copy wrote into the original's folder";
    if (c.outsideChosen) {
      EXPECT_TRUE(test_support::FolderSnapshot(office) == outside) << "the copy wrote the other copy's outside file";
    }
    const std::string ownBytes = test_support::RawFileBytes(copied / kInputs);
    EXPECT_NE(ownBytes.find("\r\n1   2,444,444."), std::string::npos) << ownBytes;
    const std::string copySetup = test_support::RawFileBytes(copied / "coinfow.dat");
    EXPECT_NE(copySetup.find("LAST CURRENT DATA FILE SAVED:     " + std::string(kInputs) + "\r\n"), std::string::npos)
        << copySetup;
    EXPECT_EQ(copySetup.find("LAST CURRENT DATA FILE FOLDER"), std::string::npos) << copySetup;

    // A report of the copy, opened again from the setup another copy wrote, says it too.
    {
      fs::copy_file(company / "coinfow.dat", copied / "coinfow.dat", fs::copy_options::overwrite_existing);
      ASSERT_TRUE(test_support::OpenCompanyFolder(copyFolder));
      DialogScript dialogs([](const std::string&) {});
      std::vector<String> told;
      Report18aBuildHooks hooks;
      hooks.message = [&told](const String& text) { told.push_back(text); };
      WorkbookGrid book;
      const Report18aBuildResult r = BuildReport18aWorkbook(book, hooks);
      EXPECT_TRUE(r.completed && r.projected) << r.failure;
      for (const ShownDialog& box : dialogs.Shown()) told.push_back(box.text);
      String all;
      for (const String& text : told) all += text + "\n";
      EXPECT_NE(all.find(said), String::npos) << all;
      EXPECT_TRUE(test_support::FolderSnapshot(company) == original);
    }
  }
}

// The company saved its inputs in a folder of its choice (Screen 3's Save File As
// out3/inputs12_31_2016.prn, pool 1 at 1,700,003: its setup names that path and keeps the
// folder), then its folder was copied whole: the copy's setup names the original's folder in
// its first line and carries the kept folder line with it. Every road of the copy that reads or
// writes the current inputs file (Screen 3's load and Exit and Save, the main menu's Close,
// Report 18a of the period under way, the batch's projections and close, the IPIC run's inputs)
// takes the copy's own file of that name (pool 1 at 1,745,200), says so where it tells, and
// writes nothing into out3 or the original's folder. Before, the copy's Screen 3 loaded out3's
// file without a word and its save wrote it, so the original's Screen 3 and Close took the
// copy's figure.
TEST_F(InputsLinesRoadsTest, ACopyOfACompanyThatChoseAnOutsideFileNeverReadsOrWritesThatFile) {
  enum class Road { kScreen3, kClose, kReport18a, kBatchProjections, kBatchClose, kIpicRun };
  const fs::path out3 = fs::path(root / "out3");
  const fs::path copies = fs::path(root / "copies");
  const fs::path copied = copies / "HarborHardware";
  for (const Road road : {Road::kScreen3, Road::kClose, Road::kReport18a, Road::kBatchProjections,
                          Road::kBatchClose, Road::kIpicRun}) {
    SCOPED_TRACE("road " + std::to_string(static_cast<int>(road)));
    fs::remove_all(out3);
    fs::remove_all(copies);
    fs::create_directories(out3);
    Copy();
    // The original's Save File As into out3.
    const String outside = (out3 / kInputs).string();
    LoadScreen3();
    Type(session->layout.PoolRow(1), 4, "1700003");
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectSaveFile(kSaveInputsTitle, outside);
      ASSERT_EQ(SaveInputsFileAs(*grid, dialog, *session), SaveStepResult::kSaved);
      dialogs.Verify();
    }
    ASSERT_EQ(g.CurrentInputsFile, outside);
    ASSERT_NE(Bytes("coinfow.dat").find("LAST CURRENT DATA FILE FOLDER"), std::string::npos);
    ASSERT_NE(test_support::RawFileBytes(out3 / kInputs).find("\r\n1   1,700,003."), std::string::npos);
    // Copied whole, and the copy opened.
    fs::create_directories(copies);
    fs::copy(company, copied, fs::copy_options::recursive);
    const std::map<String, std::string> original = test_support::FolderSnapshot(company);
    const std::map<String, std::string> outsideBefore = test_support::FolderSnapshot(out3);
    const std::string copyFolder = copied.string() + "/";
    ASSERT_TRUE(test_support::OpenCompanyFolder(copyFolder));
    EXPECT_EQ(g.CurrentInputsFile, kInputs);
    const Integer P = g.PeriodsClosed;
    const String said = "The LIFO inputs file " + outside + " is not this company's: the company setup was written "
                        "in another folder, by another copy of the company, and the company folder was moved or "
                        "copied from there, so its own file of that name, " + copyFolder + kInputs +
                        ", is read in its place.";

    DialogScript dialogs([](const std::string&) {});
    std::vector<String> told;
    const auto tell = [&told](const String& text) { told.push_back(text); };
    Double pool1 = -1;  // pool 1's FIFO as the road took it
    const auto booked = [&] {
      EXPECT_EQ(g.PeriodsClosed, P + 1);
      g.CurrentPool = 1;
      EXPECT_TRUE(GetLapse().ok);
      return g.CurrentYearCost(P + 1);
    };
    const auto batch = [&](Integer mode) {
      WorkbookGrid book;
      book.SetTextRC(4, 1, "HarborHardware");
      book.SetNumberRC(4, 2, 2);  // pool 2 only: pool 1 keeps the current inputs file's line
      book.SetNumberRC(4, 3, 820400);
      book.SetNumberRC(4, 4, 1.024);
      ResetSharedState();
      g.HoldFoundPath(0) = copied.string();
      g.HoldFoundFiles(0) = copied.string();
      const BatchSummary summary =
          RunBatchInputs(mode, CompaniesInFolder(copies.string()), ReadBatchInputRows(book).rows, "act");
      EXPECT_EQ(summary.companies.size(), 1u);
      for (const BatchCompanyResult& r : summary.companies) {
        told.push_back(r.detail);
        for (const String& message : r.messages) told.push_back(message);
      }
      EXPECT_TRUE(test_support::OpenCompanyFolder(copyFolder));
    };
    switch (road) {
      case Road::kScreen3: {
        LoadScreen3();
        pool1 = grid->NumberRC(session->layout.PoolRow(1), 4);
        Type(session->layout.PoolRow(1), 4, "1700004");
        EXPECT_TRUE(SaveInputsFileIfChanged(*session));  // Exit and Save
        const std::string own = test_support::RawFileBytes(copied / kInputs);
        EXPECT_NE(own.find("\r\n1   1,700,004."), std::string::npos) << own;
        break;
      }
      case Road::kClose:
        dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains(kInputs), vbYes);
        ClosePeriod();
        pool1 = booked();
        break;
      case Road::kReport18a: {
        Report18aBuildHooks hooks;
        hooks.message = tell;
        WorkbookGrid book;
        const Report18aBuildResult r = BuildReport18aWorkbook(book, hooks);
        EXPECT_TRUE(r.completed && r.projected) << r.failure;
        pool1 = g.InputFifo(1);
        break;
      }
      case Road::kBatchProjections:
        batch(kBatchProjections);
        EXPECT_TRUE(ReadLifoInputsFile().ok);  // the batch's file, named in the copy's setup
        EXPECT_EQ(ParentPath(LifoInputsPath(g.CurrentInputsFile)) + "/", copyFolder);
        pool1 = g.InputFifo(1);
        break;
      case Road::kBatchClose:
        batch(kBatchCalculateAndClose);
        pool1 = booked();
        break;
      case Road::kIpicRun:
        try {
          PrepareLifoInputs();
          pool1 = g.InputFifo(1);
        } catch (const std::exception& e) {
          told.push_back(e.what());
        }
        break;
    }
    for (const ShownDialog& box : dialogs.Shown()) told.push_back(box.text);
    String all;
    for (const String& text : told) all += text + "\n";
    EXPECT_EQ(pool1, 1745200) << all;  // the copy's own figure
    EXPECT_EQ(all.find(outside + ","), String::npos) << all;  // never read as its file
    if (road != Road::kBatchProjections && road != Road::kBatchClose) {
      EXPECT_NE(all.find(said), String::npos) << all;
    }
    EXPECT_TRUE(test_support::FolderSnapshot(out3) == outsideBefore) << "the copy wrote the original's outside file";
    EXPECT_TRUE(test_support::FolderSnapshot(company) == original) << "the copy wrote into the original's folder";
  }
}

}  // namespace
}  // namespace tw
