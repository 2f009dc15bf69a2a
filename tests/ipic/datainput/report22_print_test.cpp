// Report 22's page setup worked out from the data sheet: the rows and columns printed, the
// rows repeated, the pages tall and the scaling, the page settings put on the grid, the
// header's date and time, paper and job name; the sheets it refuses and a failing print.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "ipic/datainput/logic/report22_print.h"
#include "platform/basic/dates.h"
#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/workbook_grid.h"

namespace tw {
namespace {

// A data sheet: titles in rows 1 to 3, the heading in row 6, codes from row `firstCode`
// down to row `lastText` in column 1, dollars in column 2.
void DataSheet(WorkbookGrid& grid, Long firstCode, Long lastText) {
  grid.SetTextRC(1, 1, "HARBOR HARDWARE - IPIC DATA INPUT SHEET");
  grid.SetTextRC(2, 1, "For period ended:");
  grid.SetTextRC(2, 3, "12/31/2023");
  grid.SetTextRC(6, 1, "CATEGORY NUMBER");
  for (Long r = firstCode; r <= lastText; ++r) {
    grid.SetTextRC(r, 1, r % 2 == 0 ? "0120" : "SEMF01");
    grid.SetNumberRC(r, 2, 100.0 * static_cast<double>(r));
  }
}

class Report22PrintTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSharedState(); }
  void TearDown() override { ResetSharedState(); }
};

TEST_F(Report22PrintTest, RowsPagesAndRepeatedRows) {
  struct Case {
    Long firstCode, lastText;
    Long printLastRow;
    int pagesTall;
    const char* footer;
    bool fit;
    const char* repeat;
  };
  const std::vector<Case> cases = {
      {8, 60, 62, 1, "", false, "a7:iv5"},
      {8, 68, 70, 1, "", false, "a7:iv5"},
      {8, 69, 71, 2, kReport22PagedFooter, true, "a7:iv5"},
      {8, 138, 140, 3, kReport22PagedFooter, true, "a7:iv5"},
      {9, 30, 32, 1, "", false, "a8:iv6"},
      {5, 20, 22, 1, "", false, "a4:iv2"},
  };
  for (const Case& c : cases) {
    WorkbookGrid grid;
    grid.SetMaxCol(5);
    DataSheet(grid, c.firstCode, c.lastText);
    const Report22Layout L = ComputeReport22Layout(grid);
    const std::string name = std::to_string(c.firstCode) + ".." + std::to_string(c.lastText);
    EXPECT_EQ(L.printLastRow, c.printLastRow) << name;
    EXPECT_EQ(L.firstDataRow, c.firstCode) << name;
    EXPECT_EQ(L.pagesTall, c.pagesTall) << name;
    EXPECT_EQ(L.printRange, "a1:E" + std::to_string(c.printLastRow)) << name;
    EXPECT_EQ(L.repeatTitles, c.repeat) << name;

    ASSERT_TRUE(SetUpReport22Print(grid, DateSerial(2024, 2, 1))) << name;
    const GridPrintSettings& p = grid.PrintSettings(1);
    EXPECT_EQ(p.footer_text, c.footer) << name;
    EXPECT_EQ(p.fit_to_pages, c.fit) << name;
    if (c.fit) {
      EXPECT_EQ(p.fit_scale, 400) << name;
      EXPECT_EQ(p.fit_pages_tall, c.pagesTall) << name;
      EXPECT_EQ(p.fit_pages_wide, 1) << name;
    }
    EXPECT_EQ(p.print_range, L.printRange) << name;
    EXPECT_EQ(p.repeat_titles, c.repeat) << name;
  }
}

TEST_F(Report22PrintTest, LastPrintColumnByWidthsAndText) {
  struct Case {
    const char* name;
    std::vector<Long> widths;  // columns 1.. (the sheet has this many columns)
    Long textColumn;           // a column with text in row 10 besides column 1 (0: none)
    Long widthLimitCol;
    const char* letters;
  };
  const std::vector<Case> cases = {
      // All together no wider than the limit: to the last column, empty or not.
      {"narrow sheet", {4000, 3000, 3000, 3000, 3000}, 0, 0, "E"},
      // Past the limit at column 6; 5 and 6 empty, 4 holds text.
      {"limit at 6, text in 4", {3000, 3000, 3000, 3000, 3000, 3000, 3000}, 4, 6, "D"},
      {"limit at 6, text in 6", {3000, 3000, 3000, 3000, 3000, 3000, 3000}, 6, 6, "F"},
      {"limit at 6, 4 to 6 empty", {3000, 3000, 3000, 3000, 3000, 3000, 3000}, 0, 6, "C"},
      {"limit at 2", {10000, 8000, 3000}, 3, 2, "B"},
      {"limit at 1", {18000, 3000}, 2, 1, "A"},
      // Thirty narrow columns: the range names column AD, past Z.
      {"thirty narrow columns", std::vector<Long>(30, 500), 0, 0, "AD"},
  };
  for (const Case& c : cases) {
    WorkbookGrid grid;
    grid.SetMaxCol(static_cast<Long>(c.widths.size()));
    for (size_t i = 0; i < c.widths.size(); ++i) grid.SetColWidth(static_cast<Long>(i + 1), c.widths[i]);
    DataSheet(grid, 8, 20);
    if (c.textColumn > 0) grid.SetTextRC(10, c.textColumn, "note");
    const Report22Layout L = ComputeReport22Layout(grid);
    EXPECT_EQ(L.widthLimitCol, c.widthLimitCol) << c.name;
    EXPECT_EQ(L.printRange, std::string("a1:") + c.letters + "22") << c.name;
  }
}

TEST_F(Report22PrintTest, PageSettingsHeaderPaperAndJobName) {
  struct Case {
    Integer legal;
    const char* prefix;
    int paper;
    const char* job;
  };
  for (const Case& c : std::vector<Case>{{0, "", 1, "Report22"}, {1, "ABC ", 5, "ABC Report22"}}) {
    g.LegalSizePaper = c.legal;
    g.ReportFilePrefix = c.prefix;
    WorkbookGrid grid;
    grid.SetMaxCol(4);
    grid.SetLandscapePages(true);
    DataSheet(grid, 8, 40);
    ASSERT_TRUE(SetUpReport22Print(grid, DateSerial(2024, 3, 5) + TimeSerial(14, 7, 9).serial));
    EXPECT_EQ(grid.PageMarginTop(), 0.7);
    EXPECT_EQ(grid.PageMarginBottom(), 0.6);
    EXPECT_EQ(grid.PageMarginLeft(), 1.0);
    EXPECT_EQ(grid.PageMarginRight(), 0.5);
    EXPECT_EQ(grid.FooterMargin(), 0.4);
    EXPECT_EQ(grid.HeaderMargin(), 0.5);
    EXPECT_FALSE(grid.LandscapePages());
    EXPECT_TRUE(grid.PageOption('A'));
    EXPECT_EQ(grid.PageHeaderText(), "Tarnwick IPIC Data Input File(Report 22)  03-05-2024  14:07:09");
    EXPECT_EQ(grid.PaperSize(), c.paper);
    EXPECT_EQ(grid.PrintJobName(), c.job);
    EXPECT_EQ(grid.Selection(), "B8");
  }
}

TEST_F(Report22PrintTest, SheetsWithoutTextOrDataRows) {
  // Column 1 empty: nothing to print, the grid's settings untouched.
  WorkbookGrid empty;
  empty.SetTextRC(3, 2, "text elsewhere");
  const Report22Layout none = ComputeReport22Layout(empty);
  EXPECT_EQ(none.printLastRow, 0);
  EXPECT_FALSE(SetUpReport22Print(empty, DateSerial(2024, 2, 1)));
  EXPECT_EQ(empty.PrintRangeText(), "");
  EXPECT_EQ(empty.PageHeaderText(), "");

  // Text in column 1 but no code from row 5 on: printed without repeated rows.
  WorkbookGrid titles;
  titles.SetMaxCol(3);
  for (Long r = 1; r <= 12; ++r) titles.SetTextRC(r, 1, "GRAND TOTAL");
  titles.SetRepeatTitlesText("a3:iv1");
  const Report22Layout noData = ComputeReport22Layout(titles);
  EXPECT_EQ(noData.firstDataRow, 0);
  EXPECT_EQ(noData.repeatTitles, "");
  ASSERT_TRUE(SetUpReport22Print(titles, DateSerial(2024, 2, 1)));
  EXPECT_EQ(titles.RepeatTitlesText(), "");
  EXPECT_EQ(titles.PrintRangeText(), "a1:C14");
}

TEST_F(Report22PrintTest, PrintCommandRefusesAnEmptySheetAndShowsAFailedPrint) {
  ScopedFixedClock clock(DateSerial(2024, 2, 1));
  int prints = 0;
  {
    WorkbookGrid grid;
    grid.SetSheetTabsMode(0);
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kReport22Title, TextMatch::Contains("Column 1 of this sheet holds no text"), vbOK);
    EXPECT_EQ(PrintReport22(grid, [&](WorkbookGrid&) { ++prints; }), Report22Outcome::kNothingToPrint);
    EXPECT_EQ(prints, 0);
    EXPECT_EQ(grid.SheetTabsMode(), 2);
  }
  {
    WorkbookGrid grid;
    DataSheet(grid, 8, 20);
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kReport22Title, TextMatch::Contains("Report 22 could not be printed: No printer"), vbOK);
    EXPECT_EQ(PrintReport22(grid, [&](WorkbookGrid&) { RaiseError(482, "No printer"); }), Report22Outcome::kFailed);
    EXPECT_EQ(grid.PageHeaderText(), "Tarnwick IPIC Data Input File(Report 22)  02-01-2024  00:00:00");
  }
  {
    WorkbookGrid grid;
    DataSheet(grid, 8, 20);
    String job;
    EXPECT_EQ(PrintReport22(grid, [&](WorkbookGrid& printed) { job = printed.PrintJobName(); }),
              Report22Outcome::kPrinted);
    EXPECT_EQ(job, "Report22");
  }
}

}  // namespace
}  // namespace tw
