// One average index everywhere: the FIFO-weighted current-year index of a company's pools
// as Screen 3's totals line, Report 16's combined sheet and its saved workbook, Report 17's
// combined sheet and the totals of Reports 18, 18a and 18c show it, for the period under
// way and, once it is closed, for the closed period. The pools: one liquidated by the
// index -2 while it keeps its FIFO, one liquidated by a FIFO of 0, one at an index of
// exactly 1 and two ordinary ones. The liquidated pools count neither above the line nor
// below it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "input/logic/screen3_fill.h"
#include "input/logic/screen3_load.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/logic/report16_export.h"
#include "reports/report16a-17/logic/report17_build.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18/logic/report18_columns.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "reports/report18/logic/report18c_build.h"
#include "reports/report18a-19-1/logic/report18a_build.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/one_company_consolidation.h"
#include "tests/support/open_company_copy.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// HarborHardware's 2016 inputs, changed so that every kind of pool is there.
struct PoolInput {
  Integer pool;
  Double fifo;
  Double index;
};
constexpr PoolInput kInputs[] = {
    {1, 1745200, 1.022},  // ordinary
    {2, 820400, -2},      // PLUMBING: liquidated by the index while it keeps its FIFO
    {3, 1222600, 1},      // an index of exactly 1
    {4, 0, 1.018},        // liquidated by a FIFO of 0
    {5, 270100, 1.021},   // ordinary
};

// The figure by hand: the FIFO of the pools with an index over their deflated FIFO.
const Double kHandFigure = (1745200.0 + 1222600 + 270100) / (1745200 / 1.022 + 1222600 / 1.0 + 270100 / 1.021);

class AverageIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "prog");
    fs::current_path(root / "prog");  // the program's folder, not the company's
    folder = root / "data/HarborHardware";
    fs::create_directories(folder);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", folder, fs::copy_options::recursive);
    folder += "/";
  }
  void TearDown() override {
    fs::current_path(fs::temp_directory_path());
    ResetSharedState();
  }

  void Open() { ASSERT_TRUE(test_support::OpenCompanyFolder(folder)); }

  // The column whose heading in row `row` of `grid`'s current sheet is `text` (0: none).
  static Long ColumnHeaded(const WorkbookGrid& grid, Long row, const String& text) {
    for (Long c = 1; c <= grid.MaxCol(); ++c)
      if (Trim(grid.TextRC(row, c)) == text) return c;
    return 0;
  }

  // Report 18's (and 18c's) column of the current-year deflator index.
  static Long Report18IndexColumn(bool priorReserveColumn) {
    const std::vector<Report18Column> cols = Report18FinishedColumns(CurrentReport18Variant(), priorReserveColumn);
    for (size_t k = 0; k < cols.size(); ++k)
      if (cols[k] == R18CurYrDeflatorIndex) return static_cast<Long>(k + 1);
    return 0;
  }

  // What each screen and report shows as the average index of the period `label`; a figure
  // that is missing is NaN. `closed`: the period is closed (Reports 16 and 17 show it, and
  // Screen 3 shows it as last year's).
  struct Shown {
    const char* where;
    Double figure;
  };
  std::vector<Shown> ShownFor(const String& label, bool closed) {
    const Double none = std::nan("");
    std::vector<Shown> shown;
    ScriptedDialogs dialogs;  // any question or message fails the test

    // Screen 3: the period under way in column 6 of the totals line; a closed period as
    // last year's, column 5, as the load and the inputs reader's fill write it.
    Open();
    EXPECT_TRUE(ReadLifoInputsFile().ok);
    {
      WorkbookGrid grid;
      Screen3Session session;
      EXPECT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
      const Long T = session.layout.T;
      EXPECT_EQ(grid.TextRC(6, closed ? 5 : 6), label);
      shown.push_back({closed ? "Screen 3, last year" : "Screen 3", grid.NumberRC(T, closed ? 5 : 6)});
      if (closed) {
        WorkbookGrid filled;
        FillScreen3FromInputs(filled);
        shown.push_back({"Screen 3 filled by the inputs reader, last year", filled.NumberRC(T, 5)});
      }
    }

    if (closed) {
      // Report 16's combined sheet, and the same sheet in the saved workbook.
      Open();
      WorkbookGrid book;
      const Report16BuildResult built = BuildReport16Workbook(book);
      EXPECT_TRUE(built.completed) << built.failure;
      const Long combined = book.NumSheets();
      EXPECT_EQ(book.SheetName(combined), "Combined");
      book.SetSheet(combined);
      const Long row = 6 + g.PeriodsClosed;
      EXPECT_EQ(book.TextRC(row, ColPeriod), label);
      shown.push_back({"Report 16 Combined", book.NumberRC(row, ColCurYrDeflatorIndex)});

      const String path = root / "Report16.xlsx";
      ExcelFileGrid spread;
      const Report16ExportResult saved = WriteReport16Workbook(book, spread, path, built.layout);
      EXPECT_TRUE(saved.written) << saved.error;
      WorkbookGrid back;
      Integer type = 0;
      ReadWorkbook(back, path, type);
      back.SetSheet(back.NumSheets());
      EXPECT_EQ(back.SheetName(back.NumSheets()), "Combined");
      shown.push_back({"Report 16 workbook", back.NumberRC(row, ColCurYrDeflatorIndex)});
      if (HaveOpenpyxl()) {
        shown.push_back({"Report 16 workbook (openpyxl)", ReadWithOpenpyxl(path, row, ColCurYrDeflatorIndex)});
      }

      // Report 17's combined sheet: the period's column, row 6.
      Open();
      WorkbookGrid r17;
      EXPECT_TRUE(BuildReport17Workbook(r17).completed);
      r17.SetSheet(r17.NumSheets());
      EXPECT_EQ(r17.SheetName(r17.NumSheets()), "Combined");
      shown.push_back({"Report 17 Combined", r17.NumberRC(6, g.PeriodsClosed + 1)});
    }

    // Report 18: the period's sheet (the latest first), its totals line.
    Open();
    {
      WorkbookGrid book;
      const Report18BuildResult r = BuildReport18Workbook(book);
      EXPECT_TRUE(r.completed) << r.failure;
      EXPECT_EQ(r.projected, !closed);
      book.SetSheet(1);
      shown.push_back({"Report 18", r.rows.empty() ? none : book.NumberRC(r.rows[0].totalsRow, Report18IndexColumn(true))});
    }

    // Report 18a: the period's sheet, the TOTALS/AVG. column of row 8.
    Open();
    {
      WorkbookGrid book;
      Report18aBuildHooks hooks;
      hooks.message = [](const String& text) { ADD_FAILURE() << text; };
      const Report18aBuildResult r = BuildReport18aWorkbook(book, hooks);
      EXPECT_TRUE(r.completed) << r.failure;
      EXPECT_EQ(r.projected, !closed);
      book.SetSheet(1);
      const Long T = ColumnHeaded(book, 6, "TOTALS/AVG.");
      EXPECT_NE(T, 0);
      shown.push_back({"Report 18a", T ? book.NumberRC(8, T) : none});
    }

    // Report 18c of the one company at the period: its company line and the grand line.
    Open();
    {
      test_support::ChooseOneCompanyAt(folder, static_cast<Integer>(closed ? g.PeriodsClosed : g.PeriodsClosed + 1));
      WorkbookGrid book;
      const Report18cBuildResult r = BuildReport18cWorkbook(book);
      EXPECT_TRUE(r.completed) << r.failure;
      book.SetSheet(1);
      const Long col = Report18IndexColumn(true);
      Double company = none, grand = none;
      for (Long row = 8; row <= r.lastRow; ++row) {
        if (r.KindOf(row) == Report18cRowKind::kCompanyTotal) company = book.NumberRC(row, col);
        if (r.KindOf(row) == Report18cRowKind::kGrandTotal) grand = book.NumberRC(row, col);
      }
      shown.push_back({"Report 18c company", company});
      shown.push_back({"Report 18c grand total", grand});
    }
    return shown;
  }

  static bool HaveOpenpyxl() { return std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0; }

  // The number in a cell of the workbook's last sheet as python3-openpyxl reads it.
  static Double ReadWithOpenpyxl(const String& path, Long row, Long col) {
    const std::string cmd = "/usr/bin/python3 -c \"import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).worksheets[-1]; "
                            "print(repr(ws.cell(row=" + std::to_string(row) + ", column=" + std::to_string(col) +
                            ").value))\" '" + path + "' 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    if (p) pclose(p);
    char* end = nullptr;
    const double v = std::strtod(out.c_str(), &end);
    if (end == out.c_str()) {
      ADD_FAILURE() << "openpyxl read " << out;
      return std::nan("");
    }
    return v;
  }

  testing::TempDir root;
  std::string folder;
};

TEST_F(AverageIndexTest, EveryScreenAndReportShowsTheOneFigure) {
  Open();
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  for (const PoolInput& in : kInputs) {
    g.InputFifo(in.pool) = in.fifo;
    g.InputCurrentIndex(in.pool) = in.index;
  }
  ASSERT_TRUE(SaveLifoInputsFileAndSetup(folder + "inputs12_31_2016.prn").ok);

  // The period under way, and the same period once closed. The figures are shown to six
  // decimals; a closed period's indexes are stored at single precision.
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "12/31/2016 closed" : "12/31/2016 under way");
    if (closed) {
      Open();
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
      // A pool without FIFO whose index the file keeps is closed at 1, as the close says.
      dialogs.ExpectMsgBox(kIndexNotTakenTitle, TextMatch::Contains("\r\nPool 4 - "), vbYes);
      ClosePeriod();
      ASSERT_EQ(g.ErrorFlag, 0);
      ASSERT_EQ(g.PeriodName(g.PeriodsClosed), "12/31/2016");
    }
    const std::vector<Shown> shown = ShownFor("12/31/2016", closed);
    EXPECT_EQ(shown.size(), closed ? (HaveOpenpyxl() ? 10u : 9u) : 5u);
    for (const Shown& s : shown) EXPECT_NEAR(s.figure, kHandFigure, 5e-7) << s.where;
  }
}

}  // namespace
}  // namespace tw
