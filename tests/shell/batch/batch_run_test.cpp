// The batch's work without its screen: the input workbook, the company range and suffix
// tests, the names and years, and runs over company folders made by the company writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "batch_test_support.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/gridio/workbook_io.h"
#include "shell/batch/batch_run.h"
#include "tests/support/first_button_dialogs.h"
#include "tests/support/scoped_dialogs_and_folder.h"
#include "tests/support/test_company.h"

namespace tw {
namespace {

using batch_test::BatchTest;
using batch_test::Row;

const BatchCompanyResult* ResultFor(const BatchSummary& s, const String& folder) {
  for (const auto& r : s.companies)
    if (r.folder == folder) return &r;
  return nullptr;
}

// ---- The workbook ----

// The example batch workbook of the sample companies (sample-data/batch-example.xlsx): the
// inputs of their periods under way, one row per pool. Written on request by
//   TW_WRITE_SAMPLE_DATA=1 batch_tests --gtest_filter='BatchExample.*'
const std::vector<Row> kExampleRows = {
    {"HarborHardware", 1, 1745200, 1.022}, {"HarborHardware", 2, 820400, 1.024},
    {"HarborHardware", 3, 1222600, 1.02},  {"HarborHardware", 4, 380250, 1.018},
    {"HarborHardware", 5, 270100, 1.021},  {"LakesideStores", 1, 3012700, 1.038},
    {"LakesideStores", 2, 1988400, 1.033}, {"LakesideStores", 3, 3605900, 1.041},
    {"LakesideStores", 4, 1230600, 1.036},
};
const String kExampleWorkbook = String(TW_SOURCE_DIR) + "/sample-data/batch-example.xlsx";

TEST(BatchExample, WriteExampleWorkbook) {
  const char* request = std::getenv("TW_WRITE_SAMPLE_DATA");
  if (request == nullptr || std::string(request) != "1") GTEST_SKIP() << "set TW_WRITE_SAMPLE_DATA=1 to write";
  WorkbookGrid grid;
  grid.SetSheetName(1, "Batch inputs");
  grid.SetTextRC(1, 1, "Tarnwick multi-company batch: the LIFO inputs of the sample companies");
  grid.SetTextRC(2, 1, "One row per pool from row 4: company folder, pool number, FIFO inventory, current index");
  grid.SetTextRC(3, 1, "Company folder");
  grid.SetTextRC(3, 2, "Pool");
  grid.SetTextRC(3, 3, "FIFO inventory");
  grid.SetTextRC(3, 4, "Current index");
  Long r = 4;
  for (const Row& row : kExampleRows) {
    grid.SetTextRC(r, 1, row.suffix);
    grid.SetNumberRC(r, 2, row.pool);
    grid.SetSelection(r, 3, r, 3);
    grid.SetNumberFormat("#,##0");
    grid.SetNumberRC(r, 3, row.fifo);
    grid.SetSelection(r, 4, r, 4);
    grid.SetNumberFormat("0.000");
    grid.SetNumberRC(r, 4, row.index);
    ++r;
  }
  grid.SetColWidth(1, 22 * 256);
  grid.SetColWidth(3, 16 * 256);
  grid.SetColWidth(4, 14 * 256);
  grid.SetSelection(4, 1, 4, 1);
  WriteWorkbook(grid, kExampleWorkbook);
}

// The example workbook runs as it ships: its projections over a copy of the sample
// companies give every pool of both companies the workbook's figures.
TEST_F(BatchTest, TheExampleWorkbookProjectsTheSampleCompanies) {
  for (const char* company : {"HarborHardware", "LakesideStores"})
    std::filesystem::copy(String(TW_SOURCE_DIR) + "/sample-data/" + company, InData(company));
  SetFound({InData("HarborHardware"), InData("LakesideStores")});
  WorkbookGrid grid;
  Integer fileType = 0;
  ReadWorkbook(grid, kExampleWorkbook, fileType);
  const BatchInputRows rows = ReadBatchInputRows(grid);
  EXPECT_TRUE(rows.problems.empty());
  ASSERT_EQ(rows.rows.size(), kExampleRows.size());
  ScriptedDialogs dialogs;
  const BatchSummary summary =
      RunBatchInputs(kBatchProjections, CompaniesInFolder(Data()), rows.rows, "batchexample");
  ASSERT_EQ(summary.companies.size(), 2u);
  for (const BatchCompanyResult& r : summary.companies) {
    SCOPED_TRACE(r.folder);
    EXPECT_EQ(r.outcome, BatchOutcome::kProjected) << r.detail;
  }
  g.DiskDriveDefault = InData("LakesideStores") + "/";
  g.HoldGetCoinfoWhereFrom = "test";
  ASSERT_TRUE(ReadCompanySetup().ok);
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_DOUBLE_EQ(g.InputFifo(3), 3605900);
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(3), 1.041);
}

TEST(BatchInputRowsTest, DataRowsFromRowFourToTheLastNamedRow) {
  WorkbookGrid grid;
  grid.SetTextRC(1, 1, "Title");
  grid.SetTextRC(2, 2, "7");          // above row 4: never a data row
  grid.SetTextRC(4, 1, "Folder");
  grid.SetTextRC(4, 2, "Pool");       // not a number: data starts below
  grid.SetTextRC(5, 1, " CO1 ");
  grid.SetNumberRC(5, 2, 1);
  grid.SetNumberRC(5, 3, 1000.5);
  grid.SetNumberRC(5, 4, 1.05);
  grid.SetNumberRC(6, 2, 2);          // column 1 empty: passed over
  grid.SetNumberRC(6, 3, 5);
  grid.SetNumberRC(6, 4, 5);
  grid.SetTextRC(7, 1, "CO2");
  grid.SetTextRC(7, 2, "2");          // numbers written as text are read too
  grid.SetTextRC(7, 3, "2,500");
  grid.SetTextRC(7, 4, "1.1");
  grid.SetTextRC(8, 1, "Total");      // no pool number: passed over
  grid.SetNumberRC(8, 3, 3500.5);
  grid.SetTextRC(9, 1, "CO3");
  grid.SetNumberRC(9, 2, 3);
  grid.SetTextRC(9, 3, "n/a");        // a pool with a FIFO that is no number
  grid.SetNumberRC(9, 4, 1.0);
  grid.SetNumberRC(12, 3, 7000);      // beyond the last named row: passed over and named

  const BatchInputRows rows = ReadBatchInputRows(grid);
  EXPECT_EQ(rows.firstRow, 5);
  EXPECT_EQ(rows.lastRow, 9);
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[0].suffix, "CO1");
  EXPECT_EQ(rows.rows[0].pool, 1);
  EXPECT_DOUBLE_EQ(rows.rows[0].fifo, 1000.5);
  EXPECT_DOUBLE_EQ(rows.rows[0].index, 1.05);
  EXPECT_EQ(rows.rows[1].suffix, "CO2");
  EXPECT_DOUBLE_EQ(rows.rows[1].fifo, 2500);
  EXPECT_DOUBLE_EQ(rows.rows[1].index, 1.1);
  ASSERT_EQ(rows.problems.size(), 1u);
  EXPECT_NE(rows.problems[0].find("Row 9"), String::npos);
  EXPECT_FALSE(rows.tooMany);
  // The rows passed over that carry a FIFO or index are named, for the summary: the last row
  // of the sheet too, though no row below the last folder name is a data row.
  ASSERT_EQ(rows.passedOver.size(), 3u);
  EXPECT_EQ(rows.passedOver[0].sheetRow, 6);
  EXPECT_EQ(rows.passedOver[0].why, "column 1 holds no folder name");
  EXPECT_EQ(rows.passedOver[1].sheetRow, 8);
  EXPECT_EQ(rows.passedOver[1].suffix, "Total");
  EXPECT_DOUBLE_EQ(rows.passedOver[1].fifo, 3500.5);
  EXPECT_EQ(rows.passedOver[1].why, "column 2 holds no pool number");
  EXPECT_EQ(rows.passedOver[2].sheetRow, 12);
  EXPECT_DOUBLE_EQ(rows.passedOver[2].fifo, 7000);
  EXPECT_EQ(rows.passedOver[2].why, "column 1 holds no folder name");
  BatchSummary summary;
  summary.rowsPassedOver = rows.passedOver;
  const String text = summary.Text();
  EXPECT_NE(text.find("no company; 3 rows passed over.\r\n"), String::npos) << text;
  EXPECT_NE(text.find("passed over (without a folder name in column 1 or a pool number in column 2"), String::npos)
      << text;
  EXPECT_NE(text.find("Row 8 (Total, FIFO 3,500.50): column 2 holds no pool number\r\n"), String::npos) << text;
  EXPECT_NE(text.find("Row 12 (no folder name, FIFO 7,000): column 1 holds no folder name\r\n"), String::npos) << text;
}

// Column 2 of a row with a folder name and a FIFO is its pool number, a whole number from 1 to
// 150 (a number cell, or a text in digits alone): a number that is none is refused naming the
// row, never rounded to a pool the row does not name (0.5 was taken as pool 0, 1.4 as pool
// 1), nor read by a number rule a pool number has not ("1e0" was pool 1, "&H2" pool 2); a
// cell without a number (a total, a note) passes the row over, named for the summary.
TEST(BatchInputRowsTest, APoolNumberIsAWholeNumberOfAPoolOrTheRowIsNamed) {
  enum Outcome { kTaken, kRefused, kPassedOver };
  struct Case {
    double number;         // the number cell, unless `text` is given
    const char* text;
    Outcome outcome;
    Integer pool = 0;      // the pool a taken row names
  };
  const Case cases[] = {{1, nullptr, kTaken, 1},   {150, nullptr, kTaken, 150}, {0, "7", kTaken, 7},
                        {0, "3", kTaken, 3},       {0, " 3 ", kTaken, 3},       {0, "150", kTaken, 150},
                        {0.5, nullptr, kRefused}, {1.4, nullptr, kRefused}, {2.6, nullptr, kRefused},
                        {0, nullptr, kRefused},   {-1, nullptr, kRefused},  {151, nullptr, kRefused},
                        {0, "3.6", kRefused},     {0, "1e0", kRefused},     {0, "&H2", kRefused},
                        {0, "151", kRefused},     {0, "0", kRefused},       {0, "-3", kRefused},
                        {0, "Total", kPassedOver}, {0, "", kPassedOver}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? std::string("text \"") + c.text + "\"" : std::to_string(c.number));
    WorkbookGrid grid;
    for (Long row : {4, 5}) {
      grid.SetTextRC(row, 1, "CO1");
      grid.SetNumberRC(row, 2, 2);
      grid.SetNumberRC(row, 3, 1000);
      grid.SetNumberRC(row, 4, 1.02);
    }
    if (c.text != nullptr) {
      grid.SetTextRC(5, 2, c.text);
    } else {
      grid.SetNumberRC(5, 2, c.number);
    }
    const BatchInputRows rows = ReadBatchInputRows(grid);
    EXPECT_EQ(rows.rows.size(), c.outcome == kTaken ? 2u : 1u);
    ASSERT_EQ(rows.problems.size(), c.outcome == kRefused ? 1u : 0u);
    ASSERT_EQ(rows.passedOver.size(), c.outcome == kPassedOver ? 1u : 0u);
    if (c.outcome == kTaken) {
      EXPECT_EQ(rows.rows[1].pool, c.pool);
    } else if (c.outcome == kRefused) {
      EXPECT_EQ(rows.problems[0].rfind("Row 5 (CO1): column 2 shows ", 0), 0u) << rows.problems[0];
      EXPECT_NE(rows.problems[0].find(", no pool number: a pool number is a whole number from 1 to 150."), String::npos)
          << rows.problems[0];
    } else {
      EXPECT_EQ(rows.passedOver[0].sheetRow, 5);
    }
  }
}

// A row whose index the engine may not take (outside 0 to 10 once a negative index is
// taken as it + 2) is a problem row naming the row, the folder and the pool, and so is one
// with an index of 0, as a typed 0 on Screen 3 is refused (an inputs file would close it at
// 1), with the same rule; the bounds and a negative index inside them (the liquidating
// index -2) are taken.
TEST(BatchInputRowsTest, IndexesOutsideTheRangeAreProblemRows) {
  struct Case {
    const char* index;  // as typed into column 4
    bool taken;
    const char* says = nullptr;  // what the problem says, past the row's place
  };
  const Case cases[] = {{"1e30", false},      {"-5", false, "is no index from -2 to 10"},
                        {"10.5", false},      {"nan", false},
                        {"10", true},         {"0", false, kZeroIndexRule},
                        {"105%", false, "105% would give the index 2.05"},
                        {"100%", false, "100% would give the index 2"},
                        // An index of 0.99 kept in a percent format: refused as a change of
                        // 50% or more either way, naming both readings.
                        {"99%", false, "99% would give the index 1.99; it may well be the index 0.99"},
                        {"(50%)", false, "-50% would give the index 0.5"},
                        {"49%", true}, {"-49%", true},
                        {"0.000", false, kZeroIndexRule},
                        {"-0.03", true},      {"-2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    WorkbookGrid grid;
    grid.SetTextRC(4, 1, "CO1");
    grid.SetNumberRC(4, 2, 3);
    grid.SetNumberRC(4, 3, 1000);
    grid.SetTextRC(4, 4, c.index);
    const BatchInputRows rows = ReadBatchInputRows(grid);
    EXPECT_EQ(rows.rows.size(), c.taken ? 1u : 0u);
    ASSERT_EQ(rows.problems.size(), c.taken ? 0u : 1u);
    if (!c.taken) {
      EXPECT_EQ(rows.problems[0].rfind("Row 4 (CO1, pool 3): the current index (column 4) ", 0), 0u);
      if (c.says != nullptr) {
        EXPECT_NE(rows.problems[0].find(c.says), String::npos) << rows.problems[0];
      }
    }
  }
}

// A number cell is read as the entry it shows under its format, by the field's rule as typed
// on Screen 3: "(3%)" is the change -3%, an index of 0.97 (its number -0.03 alone would be a
// negative index, 1.97); "3.6%" is 1.036. Under General the cell is its number. A cell whose
// format shows less or other than it holds is refused, naming the row, the column, what it
// shows and what it holds; so is a FIFO inventory shown as a percentage.
TEST(BatchInputRowsTest, NumberCellsAreReadAsTheEntryTheyShow) {
  struct Case {
    Long col;
    double number;
    const char* picture;
    double taken;                // the value the row keeps, when taken
    const char* says = nullptr;  // the problem, past "Row 4 (CO1, pool 3): "
  };
  const Case cases[] = {
      {4, -0.03, "0%;(0%)", 0.97},
      {4, -0.03, "0%", 0.97},
      {4, 0.036, "0.0%", 1.036},
      {4, 0.03, "0%", 1.03},
      {4, -0.03, "General", -0.03},
      {4, -0.03, "0.00;(0.00)", -0.03},
      {4, -0.03, "$#,##0.00_);($#,##0.00)", -0.03},
      {4, 1.036123, "General", 1.036123},
      {4, 1.0361234567, "General", 0,
       "the current index (column 4) 1.0361234567 is not taken. A current index is kept to six decimals"},
      {4, 0.036, "0%", 0, "the current index (column 4) shows 4% but holds 3.6%."},
      {4, 1.0365, "0.00", 0, "the current index (column 4) shows 1.04 but holds 1.0365."},
      {4, -1.9999999999, "0.00", 0, "the current index (column 4) shows -2.00 but holds -1.9999999999."},
      {4, 1.05, "m/d/yyyy", 0, "the current index (column 4) 1/1/1900 is not a number."},
      // The index 1.05 a spreadsheet shows as 105%: an index is written as a number.
      {4, 1.05, "0%", 0, "the current index (column 4) 105% is not taken. An index is written as a number"},
      // The index 0.995 shown as 99.5%: before, closed at 1.995 as a rise of 99.5%.
      {4, 0.995, "0.0%", 0,
       "the current index (column 4) 99.5% is not taken. An index is written as a number, such as 1.05, and a change "
       "of prices as a percentage under 50% either way, such as 5% or -3%: a change of 50% or more is no change of a "
       "price index in one period, and is not taken. As a change, 99.5% would give the index 1.995; it may well be "
       "the index 0.995 shown in a percent format"},
      {3, 1988400, "$#,##0.00", 1988400},
      {3, 1988400, "#,##0_);(#,##0)", 1988400},
      {3, 123456789.12, "General", 123456789.12},
      {3, 1988400.4, "$#,##0", 0, "the FIFO inventory (column 3) shows $1,988,400 but holds 1988400.4."},
      {3, 1988400, "#,##0,", 0, "the FIFO inventory (column 3) shows 1,988 but holds 1988400."},
      {3, 0.5, "0%", 0, "the FIFO inventory (column 3) 50% is not a number."},
      {3, -5, "#,##0;(#,##0)", 0, "the FIFO inventory (column 3) (5) is not taken."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " under " + c.picture + " in column " + std::to_string(c.col));
    WorkbookGrid grid;
    grid.SetTextRC(4, 1, "CO1");
    grid.SetNumberRC(4, 2, 3);
    grid.SetNumberRC(4, 3, 1000);
    grid.SetNumberRC(4, 4, 1.02);
    grid.SetSelection(4, c.col, 4, c.col);
    grid.SetNumberFormat(c.picture);
    grid.SetNumberRC(4, c.col, c.number);
    const BatchInputRows rows = ReadBatchInputRows(grid);
    if (c.says == nullptr) {
      ASSERT_EQ(rows.rows.size(), 1u) << (rows.problems.empty() ? String() : rows.problems[0]);
      EXPECT_DOUBLE_EQ(c.col == 3 ? rows.rows[0].fifo : rows.rows[0].index, c.taken);
    } else {
      EXPECT_TRUE(rows.rows.empty());
      ASSERT_EQ(rows.problems.size(), 1u);
      EXPECT_EQ(rows.problems[0].rfind(String("Row 4 (CO1, pool 3): ") + c.says, 0), 0u) << rows.problems[0];
    }
  }
}

TEST(BatchInputRowsTest, MoreThanTwoThousandRowsAndNoRows) {
  WorkbookGrid grid;
  for (Long r = 4; r < 4 + kMaxBatchRows + 1; ++r) {
    grid.SetTextRC(r, 1, "CO1");
    grid.SetNumberRC(r, 2, 1);
    grid.SetNumberRC(r, 3, 1);
    grid.SetNumberRC(r, 4, 1);
  }
  EXPECT_TRUE(ReadBatchInputRows(grid).tooMany);
  WorkbookGrid empty;
  empty.SetTextRC(4, 1, "CO1");
  const BatchInputRows none = ReadBatchInputRows(empty);
  EXPECT_EQ(none.firstRow, 0);
  EXPECT_TRUE(none.rows.empty());
}

// ---- Companies and names ----

TEST(BatchPathsTest, FolderRangeIsOnWholeFolderNames) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
  };
  const Case cases[] = {
      {"/d/A/CO1", "/d/A", true},
      {"/d/A", "/d/A", true},
      {"/d/A/sub/CO1", "/d/A", true},
      {"/d/AB/CO1", "/d/A", false},  // a sibling whose name starts the same
      {"/d/B/A/CO1", "/d/A", false},
      {"/d/a/co1", "/D/A", true},    // folder names compare without regard to case
      {"/d/A/CO1", "/d/A/", true},
      {"C:\\DATA\\A\\CO1", "C:\\DATA\\A", true},
      {"C:\\DATA\\AB\\CO1", "C:\\DATA\\A", false},
      {"/d/A/CO1", "/", true},
      {"/d/A/CO1", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PathInFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

TEST(BatchPathsTest, SuffixMatchesWholeLastFolderNames) {
  struct Case {
    const char* path;
    const char* suffix;
    bool matches;
  };
  const Case cases[] = {
      {"/d/A/CO1", "CO1", true},   {"/d/A/XCO1", "CO1", false}, {"/d/A/CO11", "1", false},
      {"/d/A/1", "1", true},       {"/d/A/co1", "CO1", true},   {"/d/DIV/CO1", "DIV\\CO1", true},
      {"/d/X/CO1", "DIV/CO1", false}, {"/d/A/CO1", "", false}, {"/d/A/CO1", " CO1 ", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PathEndsWithFolderSuffix(c.path, c.suffix), c.matches) << c.path << " / " << c.suffix;
}

TEST(BatchPathsTest, CompaniesOutsideTheFolderAreNeverInTheRange) {
  ResetSharedState();
  const char* found[] = {"/d/A/CO1", "/d/AB/CO2", "/d/Other/CO3", "/d/A/CO4"};
  for (Integer i = 0; i < 4; ++i) g.HoldFoundPath(i) = found[i];
  EXPECT_EQ(CompaniesInFolder("/d/A"), (std::vector<Integer>{0, 3}));
  g.HoldFoundPath(2).clear();  // the first empty entry ends the list
  EXPECT_EQ(CompaniesInFolder("/d"), (std::vector<Integer>{0, 1}));
  ResetSharedState();
}

TEST(BatchNamesTest, InputsFileBaseAndProblems) {
  struct Case {
    const char* text;
    const char* base;
  };
  const Case cases[] = {{"act2010.xls", "act2010"}, {".x", ".x"}, {"2010", "2010"},
                        {" proj2010 ", "proj2010"}, {"a.b.c", "a"}};
  for (const Case& c : cases) EXPECT_EQ(BatchInputsFileBase(c.text), c.base) << c.text;
  EXPECT_TRUE(BatchInputsFileProblem("act2010").empty());
  EXPECT_TRUE(BatchInputsFileProblem(".x").empty());
  EXPECT_FALSE(BatchInputsFileProblem("").empty());
  EXPECT_FALSE(BatchInputsFileProblem("a/b").empty());
  EXPECT_FALSE(BatchInputsFileProblem("a\\b").empty());
}

TEST(BatchYearsTest, TwoDigitYearsAndTheirDisplay) {
  EXPECT_EQ(LabelTwoDigitYear("12/31/2009"), 9);
  EXPECT_EQ(LabelTwoDigitYear(" 12/31/09 "), 9);
  EXPECT_EQ(LabelTwoDigitYear("12/31/10"), 10);
  EXPECT_EQ(LabelTwoDigitYear("FY"), 0);
  EXPECT_EQ(DisplayYear(39), 2039);
  EXPECT_EQ(DisplayYear(40), 1940);
  EXPECT_EQ(DisplayYear(9), 2009);

  ResetSharedState();
  const char* labels[] = {"12/31/09", "12/31/2009", "12/31/10"};
  for (Integer i = 0; i < 3; ++i) g.CompanyListPeriod(i) = labels[i];
  const UncloseYearCheck check = CheckUncloseYears({0, 1, 2});
  EXPECT_EQ(check.reference, 9);
  EXPECT_FALSE(check.agree);
  EXPECT_TRUE(CheckUncloseYears({0, 1}).agree);
  ResetSharedState();
}

TEST(BatchNamesTest, EachCompanysFileIsNamedAfterItsOwnNextPeriod) {
  // The period part is the one Screen 3 gives a period's own inputs file, and the name is
  // never the one the close gives its archive of the period (act12_10.prn, act2021.prn).
  struct Case {
    const char* base;
    const char* label;
    const char* file;
  };
  const Case cases[] = {{"act", "12/31/2010", "act12_31_2010.prn"},
                        {"proj", "2021", "proj2021.prn"},
                        {"act", "2021", "act_2021.prn"},
                        {"ACT", "2021", "ACT_2021.prn"},
                        {"act", "1/2/2011", "act1_2_2011.prn"},
                        {"inputs", "12/31/2023", "inputs12_31_2023.prn"}};
  for (const Case& c : cases) EXPECT_EQ(BatchInputsFileName(c.base, c.label), c.file) << c.label;
}

// ---- Runs over company folders ----

TEST_F(BatchTest, CalculateAndCloseLeavesTheFilesAsAManualCloseWould) {
  const String folder = MakeCompany("Division/CO1", {"12/31/2009"}, 3);
  const auto original = Snapshot(folder);
  const std::vector<Row> rows = {{"CO1", 1, 11111.25, 1.0425}, {"CO1", 2, 22222.5, 1.031}, {"CO1", 3, 0, 1.02}};

  // By hand: Screen 3 reads the current inputs, the user types FIFO and index for each pool,
  // saves them under the name the close gives the period's inputs file and closes it.
  g.DiskDriveDefault = folder + "/";
  g.HoldGetCoinfoWhereFrom = "test";
  ASSERT_TRUE(ReadCompanySetup().ok);
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  for (const Row& r : rows) {
    g.InputFifo(static_cast<long>(r.pool)) = r.fifo;
    g.InputCurrentIndex(static_cast<long>(r.pool)) = r.index;
  }
  g.CurrentInputsFile = "act12_31_2010.prn";  // a file of the company folder, by its name
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  ASSERT_TRUE(WriteCompanySetup().ok);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains("act12_31_2010.prn"), vbYes);
    // Pool 3 has no FIFO: its index 1.02 is not stored, which the close by hand says.
    dialogs.ExpectMsgBox(kIndexNotTakenTitle, TextMatch::Contains("Pool 3 - Pool 3: index 1.020000"), vbYes);
    ClosePeriod();
  }
  ASSERT_EQ(g.ErrorFlag, 0);
  const auto manual = Snapshot(folder);

  // The same company by the batch.
  Restore(folder, original);
  ResetSharedState();
  SetFound({folder});
  WorkbookGrid grid;
  FillGrid(grid, rows);
  const BatchSummary summary = RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(InData("Division")),
                                              ReadBatchInputRows(grid).rows, "act");
  ASSERT_EQ(summary.companies.size(), 1u);
  EXPECT_EQ(summary.companies[0].outcome, BatchOutcome::kClosed) << summary.companies[0].detail;
  // The result line says what the close by hand asked about: pool 3's index is not stored.
  const String& detail = summary.companies[0].detail;
  const String said = "; pool 3 had no FIFO: closed liquidated at an index of 1, its index 1.020000 not stored";
  EXPECT_EQ(detail.rfind("closed 12/31/2010 from ", 0), 0u) << detail;
  EXPECT_EQ(detail.size() >= said.size() ? detail.substr(detail.size() - said.size()) : String(), said) << detail;
  const auto batch = Snapshot(folder);
  EXPECT_EQ(batch.size(), manual.size());
  for (const auto& [name, bytes] : manual) {
    ASSERT_EQ(batch.count(name), 1u) << name;
    EXPECT_TRUE(batch.at(name) == bytes) << name << " differs from the manual close";
  }
  EXPECT_EQ(PeriodsClosedOf(folder), 2);
  EXPECT_EQ(g.QuietMode, 0);
  // The batch's file, spent by the close, gives way to the close's archive of the period as
  // the current inputs file; it keeps what it was written with.
  EXPECT_EQ(g.CurrentInputsFile, "act12_10.prn");
  EXPECT_NE(ReadText(folder + "/act12_31_2010.prn").find("11,111.25"), std::string::npos);
  EXPECT_NE(ReadText(folder + "/act12_31_2010.prn"), ReadText(folder + "/act12_10.prn"));
}

// The line of the setup file that names the current inputs file.
String InputsFileLine(const std::string& coinfow) {
  const size_t at = coinfow.find("LAST CURRENT DATA FILE SAVED:");
  return at == std::string::npos ? String() : Trim(coinfow.substr(at + 29, coinfow.find_first_of("\r\n", at) - at - 29));
}

TEST_F(BatchTest, OverTheSampleCompaniesNoFileIsOverwrittenAndTheFilesAreThoseOfClosesByHand) {
  // The workbook gives each pool the FIFO and index of the company's own current inputs
  // file, so that the batch closes on what a user closing by hand closes on.
  std::vector<String> folders;
  std::vector<Row> rows;
  {
    test_support::FirstButtonDialogs answers;
    const tw::test_support::ScopedDialogsAndFolder restore(&answers);
    for (const char* name : {"HarborHardware", "LakesideStores", "PrairieEquipment"}) {
      const String folder = InData(String("Samples/") + name);
      std::filesystem::create_directories(folder);
      std::filesystem::copy(String(TW_SOURCE_DIR) + "/sample-data/" + name, folder,
                            std::filesystem::copy_options::recursive);
      folders.push_back(folder);
      g.DiskDriveDefault = folder + "/";
      g.HoldGetCoinfoWhereFrom = "test";
      ASSERT_TRUE(ReadCompanySetup().ok) << name;
      ASSERT_TRUE(ReadLifoInputsFile().ok) << name;
      for (Integer p = 1; p <= g.PoolCount; ++p) {
        const String pool = Trim(g.PoolName(p));
        if (!pool.empty() && pool[0] != '~') rows.push_back({name, double(p), g.InputFifo(p), g.InputCurrentIndex(p)});
      }
    }
  }
  std::vector<std::map<String, std::string>> original, byHand, unclosedByHand;
  for (const String& folder : folders) original.push_back(Snapshot(folder));

  // By hand: each company closed from its current inputs file, then unclosed again.
  {
    test_support::FirstButtonDialogs answers;
    const tw::test_support::ScopedDialogsAndFolder restore(&answers);
    for (const String& folder : folders) {
      g.DiskDriveDefault = folder + "/";
      g.HoldGetCoinfoWhereFrom = "test";
      ASSERT_TRUE(ReadCompanySetup().ok);
      ASSERT_TRUE(ReadLifoInputsFile().ok);
      const Integer before = g.PeriodsClosed;
      ClosePeriod();
      ASSERT_EQ(g.PeriodsClosed, before + 1) << folder;
      byHand.push_back(Snapshot(folder));
      UnclosePeriod();
      ASSERT_EQ(g.PeriodsClosed, before) << folder;
      unclosedByHand.push_back(Snapshot(folder));
    }
  }

  // The batch over the same companies as they were.
  for (size_t i = 0; i < folders.size(); ++i) Restore(folders[i], original[i]);
  ResetSharedState();
  SetFound(folders);
  WorkbookGrid grid;
  FillGrid(grid, rows);
  BatchSummary summary;
  {
    test_support::FirstButtonDialogs answers;
    const tw::test_support::ScopedDialogsAndFolder restore(&answers);
    summary = RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(InData("Samples")),
                             ReadBatchInputRows(grid).rows, "act");
  }
  ASSERT_EQ(summary.companies.size(), folders.size());
  for (size_t i = 0; i < folders.size(); ++i) {
    SCOPED_TRACE(folders[i]);
    EXPECT_EQ(summary.companies[i].outcome, BatchOutcome::kClosed) << summary.companies[i].detail;
    const auto batch = Snapshot(folders[i]);
    // No file of the company changed that a close by hand leaves alone, and the company
    // ends with the files a close by hand leaves, the history byte for byte.
    for (const auto& [name, bytes] : original[i]) {
      ASSERT_EQ(batch.count(name), 1u) << name;
      if (batch.at(name) != bytes) {
        EXPECT_NE(byHand[i].at(name), bytes) << name << " was written over";
      }
    }
    // The batch's inputs file, spent by the close, gives way to the close's archive of the
    // period, which the setup file names by its bare name; the batch's file is the one file
    // the batch adds to what the close by hand leaves.
    const String named = InputsFileLine(batch.at("coinfow.dat"));
    EXPECT_EQ(named.find_first_of("\\/"), String::npos) << named;
    EXPECT_EQ(named.substr(0, 3), "act") << named;
    EXPECT_EQ(byHand[i].count(named), 1u) << named;
    std::vector<String> added;
    for (const auto& entry : batch)
      if (byHand[i].count(entry.first) == 0) added.push_back(entry.first);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].substr(0, 3), "act") << added[0];
    EXPECT_EQ(batch.size(), byHand[i].size() + 1);
    EXPECT_TRUE(batch.at("bhist.dat") == byHand[i].at("bhist.dat"));
  }

  // A batch unclose of the companies closed by hand leaves what the unclose by hand left.
  for (size_t i = 0; i < folders.size(); ++i) Restore(folders[i], byHand[i]);
  ResetSharedState();
  SetFound(folders);
  const std::vector<Integer> companies = CompaniesInFolder(InData("Samples"));
  BatchSummary unclosed;
  {
    test_support::FirstButtonDialogs answers;
    const tw::test_support::ScopedDialogsAndFolder restore(&answers);
    for (Integer c : companies) {
      const Integer year = LabelTwoDigitYear(g.CompanyListPeriod(c));
      const BatchSummary one = RunBatchUnclose({c}, year);
      unclosed.companies.insert(unclosed.companies.end(), one.companies.begin(), one.companies.end());
    }
  }
  ASSERT_EQ(unclosed.companies.size(), folders.size());
  for (size_t i = 0; i < folders.size(); ++i) {
    SCOPED_TRACE(folders[i]);
    EXPECT_EQ(unclosed.companies[i].outcome, BatchOutcome::kUnclosed) << unclosed.companies[i].detail;
    const auto batch = Snapshot(folders[i]);
    ASSERT_EQ(batch.size(), unclosedByHand[i].size());
    for (const auto& [name, bytes] : unclosedByHand[i]) {
      ASSERT_EQ(batch.count(name), 1u) << name;
      EXPECT_TRUE(batch.at(name) == bytes) << name << " differs from the unclose by hand";
    }
  }
}

TEST_F(BatchTest, AFileTheCompanyAlreadyHoldsIsNeverWrittenOver) {
  const String folder = MakeCompany("CO1", {"12/31/2009"}, 3);
  WriteText(folder + "/ACT12_31_2010.PRN", "the company's own file");  // found whatever its case
  SetFound({folder});
  const auto before = Snapshot(folder);
  WorkbookGrid grid;
  FillGrid(grid, {{"CO1", 1, 11000, 1.05}});
  for (Integer mode : {kBatchProjections, kBatchCalculateAndClose}) {
    const BatchSummary summary =
        RunBatchInputs(mode, CompaniesInFolder(Data()), ReadBatchInputRows(grid).rows, "act");
    ASSERT_EQ(summary.companies.size(), 1u);
    EXPECT_EQ(summary.companies[0].outcome, BatchOutcome::kSkipped);
    // Named as the folder spells it, not as the batch would have named its new file.
    EXPECT_NE(summary.companies[0].detail.find("already holds a file ACT12_31_2010.PRN, which"), String::npos)
        << summary.companies[0].detail;
    EXPECT_TRUE(Snapshot(folder) == before);
  }
}

TEST_F(BatchTest, EachCompanysNewInputsFileLandsInItsOwnFolderWhateverTheProgramFolderHolds) {
  // Two companies of one period whose setup files name their inputs file without a folder,
  // and a program folder (the current directory) holding files of those names with other
  // figures.
  const String one = MakeCompany("CO1", {"12/31/2009"}, 2);
  const String two = MakeCompany("CO2", {"12/31/2009"}, 2);
  for (const String& folder : {one, two}) {
    g.DiskDriveDefault = folder + "/";
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
    ASSERT_TRUE(SaveLifoInputsFileAndSetup("synthetic.prn").ok);
    ASSERT_TRUE(std::filesystem::exists(folder + "/synthetic.prn"));
  }
  WriteText(InProg("synthetic.prn"), "File named synthetic.prn\r\n\r\nData fields included in file:Pool number,FIFO,"
                                     "Current index\r\n\r\n1   999,999.   9.9\r\n2   888,888.   8.8\r\n");
  WriteText(InProg("bat12_31_2010.prn"), "not the batch's");
  const auto program = Snapshot(Prog());
  SetFound({one, two});
  WorkbookGrid grid;
  FillGrid(grid, {{"CO1", 1, 111111, 1.05}, {"CO2", 1, 222221, 1.04}});
  const BatchSummary summary = RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(Data()),
                                              ReadBatchInputRows(grid).rows, "bat");
  ASSERT_EQ(summary.companies.size(), 2u);
  EXPECT_TRUE(Snapshot(Prog()) == program) << "the program folder was written";
  struct Want {
    String folder;
    const char* fifo;
  } wants[] = {{one, "111,111."}, {two, "222,221."}};
  for (const Want& w : wants) {
    SCOPED_TRACE(w.folder);
    const BatchCompanyResult* r = ResultFor(summary, w.folder);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->outcome, BatchOutcome::kClosed) << r->detail;
    // The new inputs file is the company's own, with its own row, named without a folder.
    const std::string written = ReadText(w.folder + "/bat12_31_2010.prn");
    EXPECT_NE(written.find(w.fifo), std::string::npos) << written;
    EXPECT_EQ(written.find("888,888"), std::string::npos) << "pool 2 not from the company's own file: " << written;
    // Spent by the close, it gives way to the close's archive of the period, named without a folder.
    EXPECT_NE(ReadText(w.folder + "/coinfow.dat").find("LAST CURRENT DATA FILE SAVED:     act12_10.prn\r\n"),
              std::string::npos);
    // The period was closed on those figures: the close's file of the closed period.
    const std::string closed = ReadText(w.folder + "/act12_10.prn");
    EXPECT_NE(closed.find(w.fifo), std::string::npos) << closed;
  }
}

TEST_F(BatchTest, UpperRowWinsTildePoolsAreNeverTakenAndTheNameComesFromTheBox) {
  const String folder = MakeCompany("CO1", {"12/31/2009"}, 3);
  RenamePool(folder, 3, "~Old pool");
  SetFound({folder});
  WorkbookGrid grid;
  FillGrid(grid, {{"CO1", 1, 1100, 1.1}, {"CO1", 1, 9999, 9.9}, {"CO1", 3, 777, 1.5}});
  for (const char* base : {"proj", ".x"}) {
    const BatchSummary summary =
        RunBatchInputs(kBatchProjections, CompaniesInFolder(Data()), ReadBatchInputRows(grid).rows, base);
    ASSERT_EQ(summary.companies.size(), 1u);
    EXPECT_EQ(summary.companies[0].outcome, BatchOutcome::kProjected) << summary.companies[0].detail;
    const String file = folder + "/" + base + "12_31_2010.prn";
    EXPECT_TRUE(FileExists(file)) << file;

    g.DiskDriveDefault = folder + "/";
    ASSERT_TRUE(ReadCompanySetup().ok);
    EXPECT_EQ(g.CurrentInputsFile, String(base) + "12_31_2010.prn");
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    EXPECT_DOUBLE_EQ(g.InputFifo(1), 1100);   // the upper of the two rows
    EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), 1.1);
    EXPECT_DOUBLE_EQ(g.InputFifo(2), 21000);  // no row: the current inputs file's value
    EXPECT_DOUBLE_EQ(g.InputFifo(3), 31500);  // "~" pool: never from the workbook
    EXPECT_EQ(g.PeriodsClosed, 1);            // projections close nothing
  }
}

TEST_F(BatchTest, OnlyCompaniesInTheFolderWithTheWholeSuffixAreClosed) {
  const String a1 = MakeCompany("A/CO1");
  const String other = MakeCompany("Other/CO1");
  const String ax = MakeCompany("A/XCO1");
  const String ab = MakeCompany("AB/CO1");
  SetFound({a1, other, ax, ab});  // a company outside A stands between two inside it
  const auto otherBefore = Snapshot(other);
  const auto axBefore = Snapshot(ax);
  const auto abBefore = Snapshot(ab);
  WorkbookGrid grid;
  FillGrid(grid, {{"CO1", 1, 12000, 1.04}, {"CO1", 2, 22000, 1.04}, {"CO1", 3, 33000, 1.04}});

  const BatchSummary summary =
      RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(InData("A")), ReadBatchInputRows(grid).rows, "act");
  ASSERT_EQ(summary.companies.size(), 2u);
  ASSERT_NE(ResultFor(summary, a1), nullptr);
  EXPECT_EQ(ResultFor(summary, a1)->outcome, BatchOutcome::kClosed);
  ASSERT_NE(ResultFor(summary, ax), nullptr);
  EXPECT_EQ(ResultFor(summary, ax)->outcome, BatchOutcome::kSkipped);  // "CO1" is not "XCO1"
  EXPECT_EQ(PeriodsClosedOf(a1), 2);
  EXPECT_TRUE(Snapshot(ax) == axBefore);
  EXPECT_TRUE(Snapshot(other) == otherBefore);
  EXPECT_TRUE(Snapshot(ab) == abBefore);
  EXPECT_EQ(summary.Count(BatchOutcome::kClosed), 1);
}

// Every row of the batch workbook is closed or named in the summary with its company and
// why: rows for company folders that do not exist (or lie outside the folder chosen), a row for
// a pool the company lacks, one for a pool the batch never changes, a lower row for a pool
// an upper one gave, and the rows of a company that was skipped. No dollar of FIFO is lost
// between the workbook and the summary: the rows' FIFO is what the closes booked plus what the
// summary names.
TEST_F(BatchTest, EveryRowIsClosedOrNamedWithItsCompanyAndWhy) {
  const String co1 = MakeCompany("Run/CO1");
  const String co2 = MakeCompany("Run/CO2");
  const String held = MakeCompany("Run/CO3");
  const String outside = MakeCompany("Elsewhere/CO4");
  RenamePool(co2, 3, "~Old pool");
  WriteText(held + "/act12_31_2010.prn", "the company's own file");
  SetFound({co1, co2, held, outside});
  const std::vector<Row> table = {
      {"CO1", 1, 12000, 1.04},       {"CO1", 2, 22000, 1.04},      {"CO1", 7, 70000, 1.04},
      {"GONE1", 1, 600039, 1.03},    {"GONE2", 2, 600039, 1.03},   {"CO1", 1, 9999, 1.1},
      {"CO2", 3, 333, 1.02},         {"CO2", 1, 15000, 1.03},      {"CO2", 2, 25000, 1.03},
      {"CO3", 1, 31000, 1.03},       {"CO4", 1, 41000, 1.03},      {"co1", 3, 33000.25, 1.04},
  };
  WorkbookGrid grid;
  FillGrid(grid, table);
  const BatchInputRows rows = ReadBatchInputRows(grid);
  ASSERT_TRUE(rows.problems.empty());
  ASSERT_EQ(rows.rows.size(), table.size());
  const BatchSummary summary = RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(InData("Run")), rows.rows, "act");
  ASSERT_EQ(summary.companies.size(), 3u);  // CO4 lies outside the folder chosen
  EXPECT_EQ(ResultFor(summary, co1)->outcome, BatchOutcome::kClosed) << ResultFor(summary, co1)->detail;
  EXPECT_EQ(ResultFor(summary, co2)->outcome, BatchOutcome::kClosed) << ResultFor(summary, co2)->detail;
  EXPECT_EQ(ResultFor(summary, held)->outcome, BatchOutcome::kSkipped);

  // The rows named, each with its company and why, in sheet order.
  struct Named {
    Long sheetRow;
    String says;
  };
  const std::vector<Named> named = {
      {6, co1 + " (CO Run/CO1): the company has no pool 7"},
      {7, "no company folder of the run ends in GONE1"},
      {8, "no company folder of the run ends in GONE2"},
      {9, co1 + " (CO Run/CO1): its pool 1 took row 4 above it"},
      {10, co2 + " (CO Run/CO2): its pool 3 (~Old pool) is one the batch never changes"},
      {13, held + " (CO Run/CO3): the company was skipped (see its line above)"},
      {14, "no company folder of the run ends in CO4"},
  };
  ASSERT_EQ(summary.rowsNotUsed.size(), named.size());
  const String text = summary.Text();
  for (size_t k = 0; k < named.size(); ++k) {
    SCOPED_TRACE(named[k].says);
    const BatchRowNotUsed& row = summary.rowsNotUsed[k];
    EXPECT_EQ(row.sheetRow, named[k].sheetRow);
    EXPECT_NE(row.why.find(named[k].says), String::npos) << row.why;
    EXPECT_NE(text.find("Row " + CStr(row.sheetRow) + " (" + row.suffix + ", pool " + CStr(row.pool) + ", FIFO "),
              String::npos)
        << text;
  }
  EXPECT_NE(text.find("2 closed, 1 skipped; 7 rows of the batch workbook not used."), String::npos) << text;
  EXPECT_NE(text.find("Row 7 (GONE1, pool 1, FIFO 600,039): no company folder"), String::npos) << text;
  EXPECT_FALSE(summary.AllDoneAsAsked());

  // The money: the FIFO the closes booked for the pools that took rows, and the FIFO the
  // summary names, add up to the rows' FIFO.
  Double rowsFifo = 0, namedFifo = 0, closedFifo = 0;
  for (const BatchInputRow& row : rows.rows) rowsFifo += row.fifo;
  for (const BatchRowNotUsed& row : summary.rowsNotUsed) namedFifo += row.fifo;
  for (const String& folder : {co1, co2}) {
    const BatchCompanyResult* r = ResultFor(summary, folder);
    EXPECT_EQ(PeriodsClosedOf(folder), 2);
    for (size_t place : r->rowsTaken) {
      g.CurrentPool = rows.rows[place].pool;
      ASSERT_TRUE(GetLapse().ok);
      closedFifo += g.CurrentYearCost(g.PeriodsClosed);
    }
  }
  EXPECT_DOUBLE_EQ(rowsFifo, 1459410.25);
  EXPECT_NEAR(closedFifo + namedFifo, rowsFifo, 0.005);
  EXPECT_NEAR(closedFifo, 12000 + 22000 + 33000.25 + 15000 + 25000, 0.005);
}

TEST_F(BatchTest, CompaniesWithoutInputsAreSkippedNeverClosedOnZero) {
  const String noRow = MakeCompany("CO1");
  const String noInputs = MakeCompany("CO2");
  const String fine = MakeCompany("CO3");
  // CO2 has lost its current inputs file and the workbook speaks only for its pool 1.
  std::filesystem::remove(noInputs + "/synthetic.prn");
  SetFound({noRow, noInputs, fine});
  const auto noRowBefore = Snapshot(noRow);
  const auto noInputsBefore = Snapshot(noInputs);
  WorkbookGrid grid;
  FillGrid(grid, {{"CO2", 1, 10500, 1.03}, {"CO3", 1, 10500, 1.03}, {"CO3", 2, 21000, 1.03}});

  const BatchSummary summary =
      RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(Data()), ReadBatchInputRows(grid).rows, "act");
  ASSERT_EQ(summary.companies.size(), 3u);
  EXPECT_EQ(summary.companies[0].outcome, BatchOutcome::kSkipped);
  EXPECT_NE(summary.companies[0].detail.find("no row"), String::npos);
  EXPECT_EQ(summary.companies[1].outcome, BatchOutcome::kSkipped);
  EXPECT_NE(summary.companies[1].detail.find("pools 2, 3"), String::npos) << summary.companies[1].detail;
  EXPECT_EQ(summary.companies[2].outcome, BatchOutcome::kClosed) << summary.companies[2].detail;
  EXPECT_TRUE(Snapshot(noRow) == noRowBefore);
  EXPECT_TRUE(Snapshot(noInputs) == noInputsBefore);
  EXPECT_EQ(PeriodsClosedOf(fine), 2);
  // The summary lists each company with its result.
  const String text = summary.Text();
  EXPECT_NE(text.find("1 closed, 2 skipped; 1 row of the batch workbook not used."), String::npos) << text;
  EXPECT_NE(text.find("Row 4 (CO2, pool 1, FIFO 10,500): " + noInputs + " (CO CO2): the company was skipped"),
            String::npos)
      << text;
  EXPECT_NE(text.find(noRow + " (CO CO1): skipped - "), String::npos) << text;
  // A company no row is for had nothing to do; one whose pools would close on no inputs
  // was not done as asked, and neither is a run stopped before its end.
  EXPECT_FALSE(summary.AllDoneAsAsked());
  BatchSummary done = summary;
  done.companies.erase(done.companies.begin() + 1);
  done.rowsNotUsed.clear();
  EXPECT_TRUE(done.AllDoneAsAsked());
  done.stopped = true;
  EXPECT_FALSE(done.AllDoneAsAsked());
}

// A batch over the data folder reads every company in it, one it has no row for too: a
// folder whose own journal and setup name a file of another folder (an interrupted change
// that its setup of before the change names, with a copy beside the file) changes and
// removes nothing there, says so once naming its journal and the file, and the run goes on.
TEST_F(BatchTest, AFolderOfTheDataFolderChangesNothingOutsideItWhenTheBatchReadsIt) {
  const String hostile = MakeCompany("HOSTILE");
  const String fine = MakeCompany("CO3");
  SetFound({hostile, fine});
  const auto shared = root_ / "shared";
  std::filesystem::create_directories(shared);
  test_support::WriteTextFile(shared / "victim.prn", "1  1,762,653  1.032");
  test_support::WriteTextFile(shared / "victim.prn.twbak", "1  1,745,200  1.022");
  test_support::WriteTextFile(shared / ".victim.prn.tw-AB12CD", "another program's temporary file");
  const String victim = (shared / "victim.prn").string();
  std::string setup = ReadFileBytes(hostile + "/coinfow.dat");
  const auto at = setup.find("LAST CURRENT DATA FILE SAVED:");
  ASSERT_NE(at, std::string::npos);
  const auto end = setup.find("\r\n", at);
  setup.replace(at, end - at, "LAST CURRENT DATA FILE SAVED:     ..\\..\\shared\\victim.prn");
  test_support::WriteTextFile(std::filesystem::path(hostile) / "coinfow.dat.twbak", setup);
  const String journal = hostile + "/tarnwick.twjournal";
  test_support::WriteTextFile(std::filesystem::path(journal),
                              "Tarnwick company transaction\r\ncommitted:0\r\nfile:coinfow.dat|coinfow.dat.twbak\r\n"
                              "file:" + victim + "|" + victim + ".twbak\r\n");
  const auto sharedBefore = test_support::FolderSnapshot(shared);
  fileMessages_.clear();
  WorkbookGrid grid;
  FillGrid(grid, {{"CO3", 1, 10500, 1.03}, {"CO3", 2, 21000, 1.03}, {"CO3", 3, 31500, 1.03}});
  const BatchSummary summary =
      RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(Data()), ReadBatchInputRows(grid).rows, "act");
  ASSERT_EQ(summary.companies.size(), 2u);
  EXPECT_EQ(summary.companies[0].outcome, BatchOutcome::kSkipped) << summary.companies[0].detail;
  EXPECT_EQ(summary.companies[1].outcome, BatchOutcome::kClosed) << summary.companies[1].detail;
  EXPECT_TRUE(test_support::FolderSnapshot(shared) == sharedBefore);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(journal)));
  ASSERT_EQ(fileMessages_.size(), 1u);
  EXPECT_NE(fileMessages_[0].find("Its journal " + journal), String::npos) << fileMessages_[0];
  EXPECT_NE(fileMessages_[0].find(victim + ". They were left as they are."), String::npos) << fileMessages_[0];
}

// A company where a file that is no journal lies at a journal's name can only be looked at:
// the batch closes nothing of it, names the file and the way out, changes nothing there, and
// goes on with the next company.
TEST_F(BatchTest, ACompanyWithAFileThatIsNoJournalAtItsNameIsNotClosedAndTheRunGoesOn) {
  const String junk = MakeCompany("CO1");
  const String fine = MakeCompany("CO3");
  SetFound({junk, fine});
  const String journal = junk + "/tarnwick.twjournal";
  test_support::WriteTextFile(std::filesystem::path(journal), "Things to ask the client\r\n");
  const auto before = Snapshot(junk);
  fileMessages_.clear();
  WorkbookGrid grid;
  FillGrid(grid, {{"CO1", 1, 11000, 1.05}, {"CO3", 1, 10500, 1.03}, {"CO3", 2, 21000, 1.03}, {"CO3", 3, 31500, 1.03}});
  ScriptedDialogs dialogs;
  const BatchSummary summary =
      RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(Data()), ReadBatchInputRows(grid).rows, "act");
  dialogs.Verify();
  ASSERT_EQ(summary.companies.size(), 2u);
  EXPECT_EQ(summary.companies[0].outcome, BatchOutcome::kFailed) << summary.companies[0].detail;
  EXPECT_NE(summary.companies[0].detail.find("remove it or give it another name"), String::npos)
      << summary.companies[0].detail;
  EXPECT_EQ(summary.companies[1].outcome, BatchOutcome::kClosed) << summary.companies[1].detail;
  EXPECT_EQ(Snapshot(junk), before);
  for (const String& told : fileMessages_) EXPECT_NE(told.find(journal), String::npos) << told;
}

TEST_F(BatchTest, AFailedCloseIsRolledBackAndTheRunGoesOn) {
  const String one = MakeCompany("CO1");
  const String two = MakeCompany("CO2");
  const String three = MakeCompany("CO3");
  SetFound({one, two, three});
  const auto twoBefore = Snapshot(two);
  WorkbookGrid grid;
  FillGrid(grid, {{"CO1", 1, 11000, 1.05}, {"CO2", 1, 11000, 1.05}, {"CO3", 1, 11000, 1.05}});
  // Writing pool 2's history of CO2 fails.
  SetPeriodCloseStepHook([&](Integer pool, const String& step) {
    if (g.DiskDriveDefault == two + "/" && pool == 2 && step == "writing the layer history")
      throw BasicError(57, "Device I/O error");
  });
  ScriptedDialogs dialogs;  // the close's message is gathered, not shown

  const BatchSummary summary =
      RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(Data()), ReadBatchInputRows(grid).rows, "act");
  dialogs.Verify();
  ASSERT_EQ(summary.companies.size(), 3u);
  EXPECT_EQ(summary.companies[0].outcome, BatchOutcome::kClosed);
  EXPECT_EQ(summary.companies[1].outcome, BatchOutcome::kFailed);
  EXPECT_NE(summary.companies[1].detail.find("PERIOD CLOSE FAILED"), String::npos) << summary.companies[1].detail;
  ASSERT_EQ(summary.companies[1].messages.size(), 1u);
  EXPECT_NE(summary.companies[1].messages[0].find("Device I/O error"), String::npos) << summary.companies[1].messages[0];
  EXPECT_NE(summary.Text().find("    PERIOD CLOSE FAILED: "), String::npos) << summary.Text();
  EXPECT_EQ(summary.companies[2].outcome, BatchOutcome::kClosed);
  EXPECT_EQ(PeriodsClosedOf(two), 1);
  // Its history is as it was; only the new inputs file and its name in the setup file remain.
  const auto twoAfter = Snapshot(two);
  EXPECT_EQ(twoAfter.at("bhist.dat"), twoBefore.at("bhist.dat"));
  EXPECT_EQ(twoAfter.count("act12_31_2010.prn"), 1u);
  EXPECT_EQ(g.QuietMode, 0);
}

// A run stops on no message: a box with only OK that the work on a company gives is not
// shown but gathered, once, into that company's lines of the summary (the same file told by
// a second read once); a question is asked each time. After the run boxes show again.
TEST_F(BatchTest, TheRunsMessagesAreGatheredIntoTheSummaryAndQuestionsAsked) {
  const String one = MakeCompany("CO1");
  const String two = MakeCompany("CO2");
  SetFound({one, two});
  WorkbookGrid grid;
  FillGrid(grid, {{"CO1", 1, 11000, 1.05}, {"CO2", 1, 11000, 1.05}});
  int asked = 0;
  SetPeriodCloseStepHook([&](Integer pool, const String& step) {
    if (pool != 1 || step != "writing the layer history") return;
    for (int i = 0; i < 2; ++i)
      MsgBox("The LIFO inputs file act.prn could not be read:\r\nline 7.", vbOKOnly, "LIFO INPUTS");
    if (MsgBox("Go on?", vbYesNo, "LIFO INPUTS") == vbYes) ++asked;
  });
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("LIFO INPUTS", "Go on?", vbYes);
  dialogs.ExpectMsgBox("LIFO INPUTS", "Go on?", vbYes);
  const BatchSummary summary =
      RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(Data()), ReadBatchInputRows(grid).rows, "act");
  SetPeriodCloseStepHook(nullptr);
  ASSERT_EQ(summary.companies.size(), 2u);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(dialogs.Remaining(), 0u);
  for (const BatchCompanyResult& r : summary.companies) {
    EXPECT_EQ(r.messages, std::vector<String>{"LIFO INPUTS: The LIFO inputs file act.prn could not be read: line 7."});
  }
  const String text = summary.Text();
  EXPECT_NE(text.find(one + " (CO CO1): closed - closed 12/31/2010 from act12_31_2010.prn\r\n    LIFO INPUTS: The "
                            "LIFO inputs file act.prn could not be read: line 7.\r\n"),
            String::npos)
      << text;
  // After the run a box shows again.
  dialogs.ExpectMsgBox("LIFO INPUTS", "Again", vbOK);
  MsgBox("Again", vbOKOnly, "LIFO INPUTS");
  dialogs.Verify();
}

// Many companies of a run that have problems: those no row of the workbook is for are
// skipped as having nothing to do, their inputs files (damaged here) not even read; those a
// row is for whose inputs file cannot be read fail, each with the reader's words in its
// line, and no box stops the run (the program shows the file messages in boxes).
TEST_F(BatchTest, ManyCompaniesWithUnreadableInputsFilesStopTheRunOnNoBox) {
  std::vector<String> folders;
  for (int i = 1; i <= 12; ++i) folders.push_back(MakeCompany("CO" + std::to_string(100 + i)));
  const String fine = MakeCompany("CO3");
  folders.push_back(fine);
  SetFound(folders);
  for (int i = 0; i < 12; ++i)
    test_support::WriteTextFile(std::filesystem::path(folders[static_cast<size_t>(i)]) / "synthetic.prn",
                                "Data fields included in file:Pool number,FIFO,Current index\r\n\r\n"
                                "1   10,000.   1.03   7\r\n");
  WorkbookGrid grid;
  FillGrid(grid, {{"CO101", 1, 11000, 1.05}, {"CO102", 1, 11000, 1.05}, {"CO3", 1, 10500, 1.03},
                  {"CO3", 2, 21000, 1.03}, {"CO3", 3, 31500, 1.03}});
  SetFileMessageSink([](const String& message, const String& title) { MsgBox(message, vbOKOnly + vbExclamation, title); });
  ScriptedDialogs dialogs;  // no box is expected
  const BatchSummary summary =
      RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(Data()), ReadBatchInputRows(grid).rows, "act");
  dialogs.Verify();
  ASSERT_EQ(summary.companies.size(), 13u);
  for (size_t i = 0; i < 12; ++i) {
    const BatchCompanyResult& r = summary.companies[i];
    SCOPED_TRACE(r.folder);
    if (i < 2) {
      EXPECT_EQ(r.outcome, BatchOutcome::kFailed);
      EXPECT_NE(r.detail.find("line 3 has 4 values for pool 1 (Pool 1) where its list of data fields names 3"),
                String::npos)
          << r.detail;
      EXPECT_EQ(PeriodsClosedOf(r.folder), 1);
    } else {
      EXPECT_EQ(r.outcome, BatchOutcome::kSkipped) << r.detail;
      EXPECT_TRUE(r.nothingToDo);
      EXPECT_TRUE(r.messages.empty());
    }
  }
  EXPECT_EQ(summary.companies[12].outcome, BatchOutcome::kClosed) << summary.companies[12].detail;
  const String text = summary.Text();
  EXPECT_NE(text.find("1 closed, 10 skipped, 2 failed; 2 rows of the batch workbook not used."), String::npos) << text;
  // The reader's refusal is said once for each of the two, in the company's line.
  size_t said = 0;
  for (size_t at = text.find("names 3 (pool number"); at != String::npos; at = text.find("names 3 (pool number", at + 1))
    ++said;
  EXPECT_EQ(said, 2u) << text;
}

TEST_F(BatchTest, AStopEndsTheRunBetweenCompanies) {
  const String one = MakeCompany("CO1");
  const String two = MakeCompany("CO2");
  SetFound({one, two});
  const auto twoBefore = Snapshot(two);
  WorkbookGrid grid;
  FillGrid(grid, {{"CO1", 1, 11000, 1.05}, {"CO2", 1, 11000, 1.05}});
  struct StopAfterFirst : BatchProgress {
    std::vector<String> started;
    void Starting(int number, int total, const String& folder) override {
      started.push_back(CStr(number) + "/" + CStr(total) + " " + folder);
    }
    bool StopRequested() override { return true; }
  } progress;
  const BatchSummary summary = RunBatchInputs(kBatchCalculateAndClose, CompaniesInFolder(Data()),
                                              ReadBatchInputRows(grid).rows, "act", &progress);
  EXPECT_TRUE(summary.stopped);
  EXPECT_EQ(progress.started, (std::vector<String>{"1/2 " + one}));
  ASSERT_EQ(summary.companies.size(), 2u);
  EXPECT_EQ(summary.companies[0].outcome, BatchOutcome::kClosed);
  EXPECT_EQ(summary.companies[1].outcome, BatchOutcome::kNotProcessed);
  EXPECT_TRUE(Snapshot(two) == twoBefore);
  EXPECT_NE(summary.Text().find("stopped"), String::npos);
}

TEST_F(BatchTest, UncloseTakesOnlyTheCompaniesOfTheReferenceYear) {
  const String a = MakeCompany("CO_A", {"12/31/08", "12/31/09"});
  const String b = MakeCompany("CO_B", {"12/31/2008", "12/31/2009"});
  const String c = MakeCompany("CO_C", {"12/31/2009", "12/31/10"});
  SetFound({a, b, c});
  const auto cBefore = Snapshot(c);
  const std::vector<Integer> companies = CompaniesInFolder(Data());
  const UncloseYearCheck years = CheckUncloseYears(companies);
  EXPECT_EQ(years.reference, 9);
  EXPECT_FALSE(years.agree);

  const BatchSummary summary = RunBatchUnclose(companies, years.reference);
  ASSERT_EQ(summary.companies.size(), 3u);
  EXPECT_EQ(summary.companies[0].outcome, BatchOutcome::kUnclosed) << summary.companies[0].detail;
  EXPECT_EQ(summary.companies[1].outcome, BatchOutcome::kUnclosed) << summary.companies[1].detail;
  EXPECT_EQ(summary.companies[2].outcome, BatchOutcome::kSkipped);
  EXPECT_NE(summary.companies[2].detail.find("2009"), String::npos);
  EXPECT_EQ(PeriodsClosedOf(a), 1);
  EXPECT_EQ(PeriodsClosedOf(b), 1);
  EXPECT_TRUE(Snapshot(c) == cBefore);
}

// An unclose that cannot give a pool's layer pricing index back into the unclosed period's
// inputs file (custom layer prices, a period without a new layer, whose own file is gone) says
// so on the company's line, naming the pool and the index the file states instead.
TEST_F(BatchTest, AnUncloseNamesALayerPricingIndexItCouldNotGiveBack) {
  const String folder = InData("CO_M");
  std::filesystem::create_directories(folder);
  test_support::CompanyShape shape;
  shape.method = DualCustom;
  shape.labels = {"12/31/2009", "12/31/2010"};
  shape.pools = {{"GROWING", 1, 1000}, {"SHRINKING", 1, 1000}};
  ASSERT_TRUE(test_support::WriteCompanyFolder(folder + "/", shape).ok);
  ASSERT_TRUE(
      test_support::WriteInputsFile("inputs2010.prn", {{1, {1240, 1.0328, 1.0328}}, {2, {730, 1.0328, 1.0328}}}, 0).ok);
  g.QuietMode = 1;
  ClosePeriod();
  ASSERT_EQ(g.PeriodsClosed, 2);
  std::filesystem::remove(folder + "/act12_10.prn");
  SetFound({folder});

  const BatchSummary summary = RunBatchUnclose(CompaniesInFolder(Data()), 10);
  ASSERT_EQ(summary.companies.size(), 1u);
  EXPECT_EQ(summary.companies[0].outcome, BatchOutcome::kUnclosed) << summary.companies[0].detail;
  EXPECT_EQ(summary.companies[0].detail,
            "unclosed 12/31/2010; the layer pricing index of pool 2 could not be given back (the history keeps "
            "none), the inputs file states 1.000000");
  EXPECT_EQ(PeriodsClosedOf(folder), 1);
}

TEST_F(BatchTest, AnUncloseThatIsRefusedIsListedAsFailed) {
  const String base = MakeCompany("CO1", {"12/31/2009"});  // only the base year is closed
  SetFound({base});
  ScriptedDialogs dialogs;  // the unclose's refusal is gathered into the summary
  const BatchSummary summary = RunBatchUnclose(CompaniesInFolder(Data()), 9);
  dialogs.Verify();
  ASSERT_EQ(summary.companies.size(), 1u);
  EXPECT_EQ(summary.companies[0].outcome, BatchOutcome::kFailed);
  EXPECT_NE(summary.companies[0].detail.find("CANNOT UNCLOSE BASE YEAR"), String::npos);
  // The line says it, once.
  const String text = summary.Text();
  const String refusal = "CANNOT UNCLOSE BASE YEAR: 12/31/2009 is the earliest base year";
  EXPECT_NE(text.find(refusal), String::npos) << text;
  EXPECT_EQ(text.find(refusal), text.rfind(refusal)) << text;
  EXPECT_EQ(PeriodsClosedOf(base), 1);
}

}  // namespace
}  // namespace tw
