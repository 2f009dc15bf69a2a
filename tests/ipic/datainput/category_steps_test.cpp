// The Start command's steps after the row scan: the merge of consecutive rows of one
// category (two and three columns per row), the discontinued and recoded PPI categories with
// their Report 25 rows, and the CPI drug categories.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/state/shared_state.h"
#include "datainput_test_support.h"
#include "ipic/datainput/logic/category_revisions.h"
#include "ipic/datainput/logic/duplicate_rows.h"
#include "ipic/datainput/logic/start_categories.h"
#include "ipic/datainput/logic/start_command.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/ppi_category_revisions.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"
#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_datainput.h"

namespace tw {
namespace {

using testing_datainput::CodeLine;
using testing_datainput::DataInputTest;
using testing_datainput::FakeDataInputScreen;

// ---- Merges -------------------------------------------------------------------------------

class MergeTest : public DataInputTest {
 protected:
  // Both flags live in the shared state g, so they are cleared here and not at the end of each
  // test: a failed ASSERT leaves a test early, and the next one would otherwise read its sheet
  // with the wrong columns.
  void TearDown() override {
    g.SheetHasPoolColumn = 0;
    g.SecondDollarColumn = 0;
    DataInputTest::TearDown();
  }
  // The grid and the calculation input alike: row 1 onwards, `columns` cells each.
  void Input(const std::vector<std::vector<std::string>>& rows, Long lastCol) {
    // Blank cells are not written to the grid, while the calculation input below receives them as
    // empty strings.
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].empty()) grid_->SetTextRC(static_cast<Long>(r + 1), static_cast<Long>(c + 1), rows[r][c]);
    // The lower bounds are 0 but filling starts at 1, so an index into the calculation input
    // equals the sheet's row and column number. lastCol must be at least the width of the widest
    // row, or the writes below run past the array.
    g.InputSheet.ReDim(0, static_cast<long>(rows.size()), 0, lastCol);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        g.InputSheet(static_cast<long>(r + 1), static_cast<long>(c + 1)) = rows[r][c];
  }
  // Data rows from row 8 under a heading "BLS NUMBER" in row 7.
  static std::vector<std::vector<std::string>> Sheet(const std::vector<std::vector<std::string>>& data) {
    // These are exactly seven heading rows, so the first data row is row 8. Rows() and the
    // expected row numbers in the tests depend on that count.
    std::vector<std::vector<std::string>> rows = {{"HARBOR"}, {"Date", "", "12/31/2023"}, {""}, {""}, {""}, {""},
                                                  {"BLS NUMBER", "FIFO $"}};
    rows.insert(rows.end(), data.begin(), data.end());
    return rows;
  }
  // Runs the two steps in the order they need: the scan finds the data rows in the grid, and the
  // merge then rewrites g.InputSheet from that scan. The result is false when nothing was merged.
  // Codes refused by the lookup are reported in dropped.
  bool Merge(Integer columns) {
    const DuplicateRowScan scan = DetectDuplicateCodeRows(*grid_);
    return MergeDuplicateCategoryRows(
        *grid_, scan, columns, [this](const String& c) { return listed.count(c) != 0; }, dropped);
  }
  // The data rows of the calculation input from row 8 to its end.
  static std::vector<std::vector<String>> Rows(Long cols) {
    // Reads up to the array's upper bound and not to the last filled row, so the blank row that a
    // merge leaves at the end is part of the result and the expectations must list it.
    std::vector<std::vector<String>> out;
    for (long r = 8; r <= g.InputSheet.UBound(1); ++r) {
      std::vector<String> row;
      for (long c = 1; c <= cols; ++c) row.push_back(g.InputSheet(r, c));
      out.push_back(row);
    }
    return out;
  }
  std::unique_ptr<WorkbookGrid> grid_ = std::make_unique<WorkbookGrid>();
  // Stands in for the category list. The merge tests keep 0122 and 0123 although neither is here;
  // what the set decides is whether a three-digit code such as 321 has a listed four-digit form
  // (0321) or, like 521, has none and is dropped.
  std::set<String> listed = {"0321", "0121"};
  std::vector<DroppedPpiRow> dropped;
};

TEST_F(MergeTest, WhereTheDataRowsBegin) {
  struct Case {
    std::vector<std::vector<std::string>> rows;
    bool ppi;
    Integer first;
  };
  // The first data row follows the heading: "BLS NUMBER" in row 6 gives 7, and "POOL NUMBER:" in
  // row 4 gives 5 even though blank rows follow. With "CATEGORY NUMBER" in row 2 and blanks after
  // it the first coded row, 8, is taken. The last case has no heading, a leading blank in its code
  // and an empty row in the middle, and still ends at its last row, 11.
  const std::vector<Case> cases = {
      {{{""}, {""}, {""}, {""}, {""}, {""}, {""}, {"SEFV", "1"}, {"SEFV", "2"}}, false, 8},
      {{{""}, {""}, {""}, {""}, {""}, {"BLS NUMBER"}, {"0121", "1"}, {"0121", "2"}}, true, 7},
      {{{""}, {"CATEGORY NUMBER"}, {""}, {""}, {""}, {""}, {""}, {"0121", "1"}, {"0121", "2"}}, true, 8},
      {{{""}, {""}, {""}, {"POOL NUMBER:"}, {"0120", "5"}, {""}, {""}, {"0121", "1"}, {"0121", "2"}}, true, 5},
      {{{""}, {""}, {""}, {""}, {""}, {""}, {""}, {" 0121", "1"}, {"0122", "2"}, {""}, {"0122"}}, true, 8},
  };
  for (const Case& c : cases) {
    grid_ = std::make_unique<WorkbookGrid>();
    Input(c.rows, 4);
    const DuplicateRowScan scan = DetectDuplicateCodeRows(*grid_);
    EXPECT_EQ(scan.ppiSheet, c.ppi) << c.rows.size();
    // A CPI sheet is only told apart here; its first row is not checked.
    if (!c.ppi) continue;
    EXPECT_EQ(scan.firstDataRow, c.first) << c.rows.size();
    EXPECT_EQ(scan.lastDataRow, static_cast<Single>(c.rows.size()));
  }
  // CPI text in row 8: the calculation input stays as it is.
  grid_ = std::make_unique<WorkbookGrid>();
  // Seven heading rows and two data rows make an upper bound of 9, which must survive the refused
  // merge.
  Input(Sheet({{"SEFV", "1"}, {"SEFV", "2"}}), 4);
  EXPECT_FALSE(Merge(2));
  EXPECT_EQ(g.InputSheet.UBound(1), 9);
}

TEST_F(MergeTest, TwoColumns) {
  struct Case {
    std::vector<std::vector<std::string>> data;
    std::vector<std::vector<String>> expect;  // code, dollars
  };
  // Only neighbouring rows merge: in the last case 0121 appears before and after 0122 and stays as
  // 1 and 3, while the adjacent 0123 rows become 4 + 5 = 9. Commas and dollar signs are read as
  // part of the amount, so "1,234.50" and "$500" give 1734.5, written back without them. Each
  // expectation ends with one blank row, whatever the number of rows merged away.
  const std::vector<Case> cases = {
      {{{"0121", "100"}, {"0121", "50"}, {"0122", "10"}}, {{"0121", "150"}, {"0122", "10"}, {"", ""}}},
      {{{"0121", "X"}, {"0121", "0"}}, {{"0121", "X"}, {"", ""}}},
      // A presence mark, alone or beside dollars, stays with the merged row as the dollar
      // cell's rule reads it (it was once dropped beside a sum, and "~" was lost).
      {{{"0121", "x"}, {"0121", "20"}}, {{"0121", "20X"}, {"", ""}}},
      {{{"0121", "47600x"}, {"0121", "100"}}, {{"0121", "47700X"}, {"", ""}}},
      {{{"0121", "~"}, {"0121", "0"}}, {{"0121", "~"}, {"", ""}}},
      {{{"0121", "*"}, {"0121", "5"}, {"0122", "#"}}, {{"0121", "5*"}, {"0122", "#"}, {"", ""}}},
      {{{"0121", "1,234.50"}, {"0121", "$500"}}, {{"0121", "1734.5"}, {"", ""}}},
      {{{"0121", "1"}, {"0122", "2"}, {"0121", "3"}, {"0123", "4"}, {"0123", "5"}},
       {{"0121", "1"}, {"0122", "2"}, {"0121", "3"}, {"0123", "9"}, {"", ""}}},
  };
  for (const Case& c : cases) {
    grid_ = std::make_unique<WorkbookGrid>();
    Input(Sheet(c.data), 4);
    ASSERT_TRUE(Merge(2));
    // The failure message shows the first row's dollars, since nearly all cases share the code
    // 0121.
    EXPECT_EQ(Rows(2), c.expect) << c.data.front()[1];
    EXPECT_EQ(g.InputSheet(7, 1), "BLS NUMBER");  // the headings are kept
    EXPECT_EQ(g.InputSheet(2, 3), "12/31/2023");
  }
}

TEST_F(MergeTest, ThreeColumnsWithPool) {
  // With a pool column the three columns are code, pool and dollars, and rows merge only when code
  // and pool both match their neighbour's.
  g.SheetHasPoolColumn = 1;
  Input(Sheet({{"0121", "1", "100"},
               {"0121", "1", "250"},
               {"0121", "2", "40"},
               {"0121", "1", "5"},
               {"321", "1", "7"},
               {"321", "1", "8"},
               {"521", "1", "9"},
               {"0122", "3", "1,234.00"},
               {"0122", "3", "500.00"}}),
        5);
  ASSERT_TRUE(Merge(3));
  // Nine sheet rows become six and a blank one. 100 + 250 = 350 for pool 1; the later pool 1 row
  // with 5 stays apart because pool 2 lies between. The two 321 rows are rewritten to 0321 but not
  // added together, and 1,234.00 + 500.00 gives 1734.
  const std::vector<std::vector<String>> expect = {
      {"0121", "1", "350"}, {"0121", "2", "40"}, {"0121", "1", "5"}, {"0321", "1", "7"},
      {"0321", "1", "8"},   {"0122", "3", "1734"}, {"", "", ""}};
  EXPECT_EQ(Rows(3), expect);
  // Six kept rows from row 8 fill rows 8 to 13, and the blank row is 14.
  EXPECT_EQ(g.InputSheet.UBound(1), 8 + 6);
  ASSERT_EQ(dropped.size(), 1u);
  // The row number is the sheet's own, counted before any merging: 521 is the seventh data row, so
  // 8 + 6 = 14.
  EXPECT_EQ(dropped[0].row, 14);
  EXPECT_EQ(dropped[0].code, "521");
  // Every sheet row with the calculation input's row that holds it and its own dollars, for
  // the run's messages to name each row's dollars (the dropped row 14 is in none).
  struct Held {
    Long inputRow, sheetRow;
    Double dollars;
    bool operator==(const Held&) const = default;
  };
  std::vector<Held> held;
  for (const IpicMergedSheetRow& m : g.MergedSheetRows) held.push_back({m.inputRow, m.sheetRow, m.dollars});
  // After the drop the two numberings drift apart: sheet rows 15 and 16 both sit in input row 13.
  // The dollars are each sheet row's own, not the merged 1734.
  EXPECT_EQ(held, (std::vector<Held>{{8, 8, 100}, {8, 9, 250}, {9, 10, 40}, {10, 11, 5}, {11, 12, 7}, {12, 13, 8},
                                     {13, 15, 1234}, {13, 16, 500}}));
  // A sheet without consecutive rows of one category keeps its rows: none is named.
  grid_ = std::make_unique<WorkbookGrid>();
  Input(Sheet({{"0121", "1", "100"}, {"0122", "1", "250"}}), 5);
  EXPECT_FALSE(Merge(3));
  // The first merge filled this list, so an empty one shows that its entries do not outlive a
  // sheet that merges nothing.
  EXPECT_TRUE(g.MergedSheetRows.empty());
}

TEST_F(MergeTest, RetailWithoutPoolMergesEqualFirstDollars) {
  // Without a pool column, but with a second dollar column, the first dollar column takes part in
  // the match and both columns are added up.
  g.SecondDollarColumn = 1;
  Input(Sheet({{"0121", "100", "10"}, {"0121", "100", "20"}, {"0121", "50", "5"}, {"", "", "#"}}), 4);
  ASSERT_TRUE(Merge(3));
  // The two rows with 100 in the first column become 100 + 100 = 200 and 10 + 20 = 30; the row
  // with 50 differs there and stays. The row that has only "#" and no code does not reach the
  // result.
  const std::vector<std::vector<String>> expect = {{"0121", "200", "30"}, {"0121", "50", "5"}, {"", "", ""}};
  EXPECT_EQ(Rows(3), expect);
}

// ---- Discontinued and recoded categories -----------------------------------------------------

std::string RevisionLine(const std::string& code, std::string date, const std::string& replacement) {
  // Brings the date to exactly seven characters, so that with the blank after it the replacement
  // always starts in the same column. A longer date is cut, not refused: "1D3112/2009" reaches the
  // parser as "1D3112/".
  date.resize(7, ' ');
  return CodeLine(code, date + " " + replacement);
}

std::vector<String> CategoryList() {
  std::vector<String> lines = {"PPI COMMODITY CATEGORIES", "COMMCODE____ COMMODITY NAME"};
  for (const auto& [code, name] :
       std::vector<std::pair<std::string, std::string>>{{"0121", "Widgets"},
                                                        {"0122", "Gadgets"},
                                                        {"0131", "Old bolts"},
                                                        {"0132", "Bolts"},
                                                        {"0141", "Old nuts"},
                                                        {"0142", "Nuts"},
                                                        {"0143", "Fasteners"},
                                                        {"0144", "Rivets"},
                                                        {"0151", "Wire"},
                                                        {"0152", "Wire, recoded"},
                                                        {"0161", "A"},
                                                        {"0162", "B"},
                                                        {"0163", "C"}})
    lines.push_back(CodeLine(code, name));
  // The "/" in this heading is what marks the revisions as the readable form; without it the
  // parser reports the old form and returns no entries.
  lines.push_back("DISCONTINUED PPI CATEGORIES (OLD CODE / DATE / REPLACEMENT CODES)");
  lines.push_back(RevisionLine("0131", "3/2010", "0132"));   // entry 1
  lines.push_back(RevisionLine("0141", "12/2009", "0142"));  // 2
  lines.push_back(RevisionLine("0161", "1/2005", "0162"));   // 3
  // Forms a chain with the entry before it: 0161 becomes 0162, which itself became 0163, so
  // dollars under 0161 must end in 0163.
  lines.push_back(RevisionLine("0162", "1/2006", "0163"));   // 4
  lines.push_back(RevisionLine("0199", "1/2005", "0121"));   // 5: not in the main list
  // Two candidates mean that no replacement can be chosen automatically; the code stays and both
  // are offered as choices.
  lines.push_back(RevisionLine("0143", "1/2005", "0121,0122"));
  // The second candidate is missing from the main list, so its choice is offered without a name.
  lines.push_back(RevisionLine("0144", "1/2005", "0121,0999"));
  lines.push_back(RevisionLine("0121", "", "0122"));  // no date: ignored
  lines.push_back("RECODED PPI CATEGORIES");
  // The recoded arrays are indexed by this entry number, and ReportRowsAndRewrites reads them at
  // 9. Adding or removing a revision line above means adjusting that test.
  lines.push_back(RevisionLine("0151", "6/2010", "0152"));  // entry 9
  return lines;
}

class RevisionTest : public DataInputTest {
 protected:
  void TearDown() override {
    g.SheetHasPoolColumn = 0;
    g.SecondDollarColumn = 0;
    DataInputTest::TearDown();
  }
  // Fills only the calculation input, not a grid, with data from row 8. A pool column moves the
  // dollars from column 2 to 3 and every row gets pool 1. The flag is written on each call, so a
  // call without a pool column also undoes an earlier one.
  static void Input(const std::vector<std::pair<std::string, std::string>>& rows, Long poolColumn = 0) {
    g.SheetHasPoolColumn = static_cast<Integer>(poolColumn);
    g.InputSheet.ReDim(0, static_cast<long>(7 + rows.size()), 0, 4 + poolColumn);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      g.InputSheet(static_cast<long>(8 + i), 1) = rows[i].first;
      g.InputSheet(static_cast<long>(8 + i), 2 + poolColumn) = rows[i].second;
      if (poolColumn != 0) g.InputSheet(static_cast<long>(8 + i), 2) = "1";
    }
  }
  // Parses the list afresh each time, because resolving the chains for one pair of months works on
  // the entries themselves and must not carry over into the next. The result tells whether the
  // user still has to choose a replacement.
  bool Reassign(RevisionMonths months) {
    list = ParseCategoryRevisions(CategoryList());
    return ReassignDiscontinuedCategories(list, months);
  }
  CategoryRevisions list;
};

TEST_F(RevisionTest, ReportRowsAndRewrites) {
  Input({{"0131", "100"},
         {"0131", "200"},
         {"0131", "X"},
         {"0131", "0"},
         {"0161", "50"},
         {"0143", "70"},
         {"0199", "30"},
         {"0151", "40"},
         {"0144", "1"}});
  // Set to something other than 0 first, so that the zeros checked at the end prove the arrays
  // were emptied.
  g.RecodedIndexCurrent(9) = 5;
  g.RecodedIndexPrior(9) = 5;
  g.RecodedWeight(9) = 5;
  // The months are current year and month, then prior year and month. Every dated revision in the
  // list is in effect by both. The result is true because 0143 and 0144 have several candidates in
  // effect and need a choice.
  const bool required = Reassign({2011, 12, 2010, 12});
  EXPECT_TRUE(required);
  ASSERT_EQ(g.Report25RowCount, 5);
  struct Row {
    String code, name, date;
    Double fifo;
    String replacement, replacementName;
    Integer manual, blocked;
  };
  // One report row for each code, in the order the sheet first shows them: 0151 comes before 0144
  // although the list has them the other way round. 0131 sums 100 + 200, with "X" and "0" adding
  // nothing. 0199 gets no row because the main list does not hold it. The recoded 0151 is the only
  // one blocked.
  const std::vector<Row> expect = {
      {"0131", "Old bolts", "3/2010", 300, "0132", "Bolts", 0, 0},
      {"0161", "A", "1/2005", 50, "0163", "C", 0, 0},
      {"0143", "Fasteners", "1/2005", 70, "0121,0122", "", 0, 0},
      {"0151", "Wire", "6/2010", 40, "0152", "Wire, recoded", 0, 1},
      {"0144", "Rivets", "1/2005", 1, "0121,0999", "", 0, 0},
  };
  for (long k = 1; k <= 5; ++k) {
    const Row& e = expect[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(g.DiscontinuedCode(k), e.code);
    EXPECT_EQ(g.DiscontinuedName(k), e.name) << e.code;
    EXPECT_EQ(g.DiscontinuedDate(k), e.date) << e.code;
    EXPECT_DOUBLE_EQ(g.ReassignedFifo(k), e.fifo) << e.code;
    EXPECT_EQ(g.ReplacementCategoryCode(k), e.replacement) << e.code;
    EXPECT_EQ(g.ReplacementCategoryName(k), e.replacementName) << e.code;
    EXPECT_EQ(g.ManualReassignment(k), e.manual) << e.code;
    EXPECT_EQ(g.ReassignmentBlocked(k), e.blocked) << e.code;
  }
  // The choices belong to report row 3, which is 0143. They are filled only for entries with
  // several candidates, so report row 1, with its single replacement, has none.
  EXPECT_EQ(g.ReplacementChoiceCode(3, 1), "0121");
  EXPECT_EQ(g.ReplacementChoiceCode(3, 2), "0122");
  EXPECT_EQ(g.ReplacementChoiceName(3, 1), "Widgets");
  EXPECT_EQ(g.ReplacementChoiceName(3, 2), "Gadgets");
  EXPECT_EQ(g.ReplacementChoiceName(5, 2), "");  // not in the main list
  EXPECT_EQ(g.ReplacementChoiceCode(1, 1), "");
  // Codes: three rows rewritten, the row with 0 kept; chains followed; choices kept.
  const std::vector<String> codes = {"0132", "0132", "0132", "0131", "0163", "0143", "0199", "0152", "0144"};
  // The "X" row is rewritten along with the dollar rows: a presence mark counts as content, while
  // a plain 0 does not and leaves its code alone.
  for (long r = 8; r <= 16; ++r) EXPECT_EQ(g.InputSheet(r, 1), codes[static_cast<std::size_t>(r - 8)]) << r;
  // The recoded arrays: entry 9 is the recoded one; the indexes and weights emptied.
  EXPECT_EQ(g.RecodedRowFlag(9), 1);
  EXPECT_EQ(g.RecodedCode(9), "0151");
  EXPECT_EQ(g.RecodedNewCode(9), "0152");
  EXPECT_EQ(g.RecodedRowFlag(1), 0);
  EXPECT_EQ(g.RecodedIndexCurrent(9), 0);
  EXPECT_EQ(g.RecodedIndexPrior(9), 0);
  EXPECT_EQ(g.RecodedWeight(9), 0);
  EXPECT_GE(g.ManualReassignment.UBound(), kMaxRecodedCategories);
}

TEST_F(RevisionTest, EffectiveByTheDecidingMonth) {
  struct Case {
    std::string code;
    RevisionMonths months;
    Integer manual;
    String after;
  };
  // Equal months count as in effect: 3/2010 applies with prior month 3/2010 and not with 2/2010.
  // For a recoded entry the prior month is ignored in both directions: 6/2010 applies with a prior
  // month of 12/2009, and fails with current month 5/2010 even though the prior month given is
  // 12/2010. When it fails, the code is kept and the row is marked for manual reassignment.
  const std::vector<Case> cases = {
      {"0131", {2011, 3, 2010, 3}, 0, "0132"},  {"0131", {2011, 3, 2010, 2}, 1, "0131"},
      {"0141", {2010, 12, 2009, 12}, 0, "0142"}, {"0141", {2010, 12, 2009, 11}, 1, "0141"},
      {"0151", {2010, 6, 2009, 12}, 0, "0152"},  // recoded: the current index month decides
      {"0151", {2010, 5, 2010, 12}, 1, "0151"},
  };
  for (const Case& c : cases) {
    Input({{c.code, "10"}});
    Reassign(c.months);
    // Each case expects exactly one row, so the count must restart on every call and not add to
    // the case before.
    ASSERT_EQ(g.Report25RowCount, 1) << c.code;
    EXPECT_EQ(g.ManualReassignment(1), c.manual) << c.code << " " << c.months.priorIndexMonth;
    EXPECT_EQ(g.InputSheet(8, 1), c.after) << c.code << " " << c.months.priorIndexMonth;
  }
  // Several candidates not yet effective: the names are filled, nothing is required.
  Input({{"0143", "10"}});
  // December 2004 is one month before the 1/2005 of this entry, so there is nothing to choose yet,
  // but the report row is still written and flagged manual.
  EXPECT_FALSE(Reassign({2004, 12, 2004, 12}));
  EXPECT_EQ(g.ManualReassignment(1), 1);
  EXPECT_EQ(g.ReplacementChoiceName(1, 1), "Widgets");
}

TEST_F(RevisionTest, CurrencyDollarsQualifyARow) {
  // A sheet formatted as currency keeps no discontinued code; dollars in brackets are
  // negative, as the Start and the run read them.
  Input({{"0131", "$200"}, {"0131", "(1,000)"}});
  Reassign({2011, 12, 2010, 12});
  ASSERT_EQ(g.Report25RowCount, 1);
  EXPECT_DOUBLE_EQ(g.ReassignedFifo(1), -800);
  EXPECT_EQ(g.InputSheet(8, 1), "0132");
  EXPECT_EQ(g.InputSheet(9, 1), "0132");
}

TEST_F(RevisionTest, OddLists) {
  // A DISCONTIN line without "/": the revisions are of the old form and not read.
  std::vector<String> old = {"PPI", "COMMCODE____ NAME", CodeLine("0131", "Old bolts"), "DISCONTINUED CATEGORIES",
                             RevisionLine("0131", "3/2010", "0132")};
  CategoryRevisions parsed = ParseCategoryRevisions(old);
  EXPECT_TRUE(parsed.oldForm);
  EXPECT_TRUE(parsed.entries.empty());
  // Looping chains end; a date without "/" is December of its year; many candidates kept.
  std::vector<String> odd = {"PPI", "COMMCODE____ NAME", CodeLine("0131"), CodeLine("0132"), CodeLine("0133"),
                             "DISCONTINUED (OLD / NEW)", RevisionLine("0131", "1/2005", "0132"),
                             RevisionLine("0132", "1/2005", "0131"), RevisionLine("0133", "2010", "0131")};
  std::string many;
  // Builds "201,202,...,220", twenty candidates in one replacement field.
  for (int i = 1; i <= 20; ++i) many += (i == 1 ? "" : ",") + std::to_string(200 + i);
  odd.push_back(RevisionLine("0134", "1/2005", many));
  parsed = ParseCategoryRevisions(odd);
  ASSERT_EQ(parsed.entries.size(), 4u);
  ResolveReplacementChains(parsed.entries, {2011, 12, 2010, 12});
  // Entry 2 is 0133 with the date "2010", read as December 2010: a prior month of 11/2010 is too
  // early, 12/2010 is just enough.
  EXPECT_FALSE(ReplacementEffective(parsed.entries[2], {2010, 12, 2010, 11}));
  EXPECT_TRUE(ReplacementEffective(parsed.entries[2], {2010, 12, 2010, 12}));
  EXPECT_EQ(SplitReplacementList(parsed.entries[3].replacement).size(), 20u);
  g.InputSheet.ReDim(0, 8, 0, 4);
  g.InputSheet(8, 1) = "0134";
  g.InputSheet(8, 2) = "5";
  // Index 5 is just ahead of the DISCONTINUED heading, so 0134 joins the main list. A discontinued
  // code that is not there gets no report row, as 0199 shows, and then no choices to check.
  odd.insert(odd.begin() + 5, CodeLine("0134"));
  parsed = ParseCategoryRevisions(odd);
  ReassignDiscontinuedCategories(parsed, {2011, 12, 2010, 12});
  EXPECT_EQ(g.ReplacementChoiceCode(1, 20), "220");
}

TEST_F(RevisionTest, DatesOfNoMonthAndYearRefuseTheListNamingTheLine) {
  struct Case {
    const char* date;
    bool damaged;
  };
  // Accepted are a month from 1 to 12 with a four-digit year, or such a year alone. Forms that a
  // lenient number conversion might take, such as "2e10" or "1e9/201", are refused, and so is the
  // two-digit year of "4/17".
  const Case cases[] = {
      {"1/2e10", true},  {"2e10", true},   {"9/-999", true}, {"13/2010", true}, {"-1/2010", true},
      {"1e9/201", true}, {"1D3112/2009", true}, {"99999999999/2009", true}, {"3/2010", false}, {"2010", false},
      {"12/2009", false}, {"N/A", true},  {"0/2010", true}, {"4/17", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    std::vector<String> lines = CategoryList();
    lines.insert(lines.begin() + 17, RevisionLine("0122", c.date, "0121"));  // line 18
    if (!c.damaged) {
      EXPECT_NO_THROW(ParseCategoryRevisions(lines));
      continue;
    }
    try {
      ParseCategoryRevisions(lines, "C:\\IPIC\\catname.ppi");
      ADD_FAILURE() << "accepted";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.Number(), kDamagedBlsFileError);
      EXPECT_NE(e.Description().find("C:\\IPIC\\catname.ppi"), std::string::npos) << e.Description();
      // The blank after 18 keeps a longer number such as 180 from passing.
      EXPECT_NE(e.Description().find("line 18 "), std::string::npos) << e.Description();
    }
  }
  // An entry built by hand with such a date never applies.
  EXPECT_FALSE(ReplacementEffective({"0122", "1/2e10", "0121", false}, {2011, 12, 2010, 12}));
}

// The lines of a category list as the download's check and the Start's reader both take them:
// a revision's date fills its columns 14 to 20 with a month and year and nothing runs on into
// the replacement's columns; a CPI row's recoding is row numbers joined by "+" within its
// columns 18 to 40. A list with any other line is refused naming the line.
struct CategoryListLine {
  const char* what;
  // The full text as it stands in the file. Columns are counted from 1, so the blanks inside these
  // strings are part of the test and must not be tidied.
  std::string line;
  // Compared as a fragment with find(), so it may give only the beginning of the message.
  const char* fault;  // "" when the line is taken
};

const std::vector<CategoryListLine>& PpiRevisionLines() {
  // A date that does not exist is reported as such even when it is also too long, as with
  // 02/30/2009; 02/29/2008 exists, so its ten characters from column 14 are reported as running
  // past column 20. "12/2017X" has eight characters and runs past, while "4/2017X" has seven,
  // fits, and is refused for its content.
  static const std::vector<CategoryListLine> lines = {
      {"a month and year", "10610112     4/2017  106101", ""},
      {"a two-digit month", "10610112     12/2017 106101", ""},
      {"the year 10000", "10610112     12/31/10000 106101",
       "dates a revision \"12/31/10000\", which runs past the date's columns 14 to 20"},
      {"February 30", "10610112     02/30/2009 106101",
       "dates a revision \"02/30/2009\", a date that does not exist: February 2009 has no day 30"},
      {"a month 13", "10610112     13/01/2009 106101",
       "dates a revision \"13/01/2009\", a date that does not exist: there is no month 13"},
      {"February 29 of a leap year, past the columns", "10610112     02/29/2008 106101",
       "dates a revision \"02/29/2008\", which runs past the date's columns 14 to 20"},
      {"text run on", "10610112     12/2017X 106101", "dates a revision \"12/2017X\", which runs past"},
      {"a letter in the date", "10610112     4/2017X 106101", "dates a revision \"4/2017X\", which is no month"},
      {"a code run into the date", "1061011299999 4/2017 106101", "has its code \"1061011299999\" run into"},
      {"a day within the columns", "10610112     1/1/201 106101",
       "dates a revision \"1/1/201\", which is no month and year"},
  };
  return lines;
}

const std::vector<CategoryListLine>& CpiRecodingLines() {
  // Six three-digit rows with five "+" take 23 characters and fill columns 18 to 40 exactly, which
  // makes the first line the longest recoding that fits. In the last line one more digit pushes
  // the text into the name.
  static const std::vector<CategoryListLine> lines = {
      {"rows joined by +", "103 SAF11    0 2 104+114+134+139+154+162 Food at home", ""},
      {"no recoding", "104 SAF111   1 3                         Cereals", ""},
      {"a date among the rows", "103 SAF11    0 2 104+1D3112/2009+154+162 Food at home",
       "holds the recoding \"104+1D3112/2009+154+162\", which is no rows joined by \"+\""},
      {"a doubled +", "103 SAF11    0 2 104++114                Food at home", "which is no rows joined by"},
      {"a blank inside", "103 SAF11    0 2 104+ 114                Food at home", "which is no rows joined by"},
      {"rows run into the name", "103 SAF11    0 2 104+114+134+139+154+1622Food at home",
       "holds the recoding \"104+114+134+139+154+1622Food\", which runs past its columns 18 to 40"},
  };
  return lines;
}

TEST_F(RevisionTest, ARevisionTheCalculationCannotReadRefusesTheListNamingTheLine) {
  for (const CategoryListLine& c : PpiRevisionLines()) {
    SCOPED_TRACE(c.what);
    std::vector<String> lines = CategoryList();
    lines.insert(lines.begin() + 17, c.line);  // line 18, among the discontinued entries
    // An empty fault text marks a line the parser must accept; it is tested by its first
    // character.
    if (*c.fault == 0) {
      EXPECT_NO_THROW(ParseCategoryRevisions(lines));
      continue;
    }
    try {
      ParseCategoryRevisions(lines, "C:\\IPIC\\catname.ppi");
      ADD_FAILURE() << "accepted";
    } catch (const DamagedCategoryListError& e) {
      EXPECT_EQ(e.Number(), kDamagedBlsFileError);
      // rfind with position 0 matches only at the start, so the fault must open with the line
      // number. The file name is looked for in the full description instead.
      EXPECT_EQ(e.LineFault().rfind("line 18 ", 0), 0u) << e.LineFault();
      EXPECT_NE(e.LineFault().find(c.fault), std::string::npos) << e.LineFault();
      EXPECT_NE(e.Description().find("C:\\IPIC\\catname.ppi"), std::string::npos) << e.Description();
    }
  }
}

TEST(CpiCategoryRows, ARecodingTheCalculationCannotReadIsNamedWithItsLine) {
  for (const CategoryListLine& c : CpiRecodingLines()) {
    SCOPED_TRACE(c.what);
    const std::vector<String> lines = {"CPI-U CATEGORY LIST", "ROW CODE     L V RECODING                NAME",
                                       "101 SAF      0 0 102                     FOOD & BEVERAGES",
                                       "102 SAF1     0 1 103                     Food", c.line};
    const String fault = CpiCategoryRowsFault(lines);
    // This check hands its finding back as text and does not throw; an empty text means every row
    // can be read.
    if (*c.fault == 0) {
      EXPECT_EQ(fault, "");
      continue;
    }
    EXPECT_EQ(fault.rfind("line 5 ", 0), 0u) << fault;
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
}

// The rows a recoding names are its numbers, never numbers that hold their digits.
TEST(CpiCategoryRows, ARecodingNamesItsRowsByNumber) {
  EXPECT_EQ(ReadCategoryRecoding("104+114+134"), (std::vector<Integer>{104, 114, 134}));
  // An empty recoding is valid and gives an empty list. That differs from the missing value in the
  // loop below, which means the text was refused.
  EXPECT_EQ(ReadCategoryRecoding(""), std::vector<Integer>{});
  EXPECT_EQ(ReadCategoryRecoding(" 256+259 "), (std::vector<Integer>{256, 259}));
  // Digits alone are not enough: 0, 123456 and 40000 are refused as row numbers too.
  for (const char* text : {"104+1D3112/2009+154", "+104", "104+", "0", "-4", "104 114", "123456", "40000"})
    EXPECT_FALSE(ReadCategoryRecoding(text).has_value()) << text;
  EXPECT_TRUE(RecodingNamesRow("104+14", 14));
  // Both numbers contain the digits 14, which a plain text search would take for a match.
  EXPECT_FALSE(RecodingNamesRow("114+140", 14));
  // A text that cannot be read as a recoding names no row at all, even though it ends in 14.
  EXPECT_FALSE(RecodingNamesRow("1D14", 14));
  EXPECT_TRUE(RecodingNamesRow("1002+1003", 1003));
}

// ---- CPI drug categories -----------------------------------------------------------------------

class CpiDrugTest : public RevisionTest {
 protected:
  // Clears the results that a test reads afterwards. CpiDrugIndexState and CpiDrugStateFlag are
  // not set here, so a test has to set the ones it depends on, and those that raise the flag put
  // it back to 0 at their end.
  void SetUp() override {
    RevisionTest::SetUp();
    g.PpiInUse = 0;
    g.Report25RowCount = 0;
    g.CpiDrugReplacement = 0;
    g.CpiDrugRecoding = 0;
  }
};

TEST_F(CpiDrugTest, BackToTheOldStructure) {
  g.CpiDrugIndexState = 0;
  Input({{"SEMF01", "$1,000"}, {"SEMG", "500"}});
  ReplaceCpiDrugCategories();
  EXPECT_EQ(g.InputSheet(8, 1), "SEMA");
  EXPECT_EQ(g.InputSheet(9, 1), "SEMB02");
  EXPECT_EQ(g.Report25RowCount, 4);
  EXPECT_EQ(g.CpiDrugReplacement, -1);
  EXPECT_EQ(g.CpiDrugRecoding, 0);
  EXPECT_EQ(g.DiscontinuedDate(2), "12/2009*");
  EXPECT_EQ(g.DiscontinuedDate(4), "12/2009*");
  EXPECT_EQ(g.DiscontinuedDate(1), "");
  EXPECT_EQ(g.DiscontinuedCode(3), "");
  EXPECT_DOUBLE_EQ(g.ReassignedFifo(2), 1000);
  EXPECT_DOUBLE_EQ(g.ReassignedFifo(4), 500);
  // With a POOL column and no dollars: rewritten, but no rows counted.
  g.Report25RowCount = 0;
  // The pool column moves the dollars to column 3, where both cells are empty. The codes are still
  // rewritten and noted, but without dollars the report count stays at the 0 set above.
  Input({{"SEMF01", ""}, {"SEMG", ""}}, 1);
  ReplaceCpiDrugCategories();
  EXPECT_EQ(g.InputSheet(8, 1), "SEMA");
  EXPECT_EQ(g.DiscontinuedCode(4), "SEMG");
  EXPECT_EQ(g.CpiDrugReplacement, -1);
  EXPECT_EQ(g.Report25RowCount, 0);
}

TEST_F(CpiDrugTest, TowardsTheNewStructure) {
  g.CpiDrugIndexState = 1;
  g.CpiDrugStateFlag = 1;
  // SEMB alone is noted as a recoding and not as a replacement. Once SEMA is on the sheet as well,
  // the two marks change places, so each call has to set both. SEMA's rows add up, 200 + 50 = 250,
  // although SEMB stands between them.
  Input({{"SEMB", "300"}});
  ReplaceCpiDrugCategories();
  EXPECT_EQ(g.InputSheet(8, 1), "SEMF02");
  EXPECT_EQ(g.DiscontinuedDate(2), "12/2009");
  EXPECT_EQ(g.CpiDrugReplacement, 0);
  EXPECT_EQ(g.CpiDrugRecoding, 1);
  Input({{"SEMA", "200"}, {"SEMB", "300"}, {"SEMA", "50"}});
  ReplaceCpiDrugCategories();
  EXPECT_EQ(g.CpiDrugReplacement, 1);
  EXPECT_EQ(g.CpiDrugRecoding, 0);
  EXPECT_DOUBLE_EQ(g.ReassignedFifo(1), 250);
  // Without the flag nothing is rewritten; a new-structure code with dollars is noted.
  g.CpiDrugStateFlag = 0;
  Input({{"SEMF01", "10"}});
  ReplaceCpiDrugCategories();
  EXPECT_EQ(g.InputSheet(8, 1), "SEMF01");
  EXPECT_EQ(g.CpiDrugRecoding, 1);
  g.CpiDrugStateFlag = 0;
}

TEST_F(CpiDrugTest, BothTablesVerbatim) {
  struct Row {
    const char *found, *foundName, *written, *writtenName;
  };
  // The order of the lines is the order of the report rows. The tables are not each other's
  // inverse: SEMB and SEMB01 both become SEMF02, but SEMF02 goes back to SEMB01 only.
  const Row toNew[4] = {
      {"SEMA", "Prescription drugs", "SEMF01", "Prescription drugs"},
      {"SEMB", "Nonprescription drugs & medical supplies", "SEMF02", "Nonprescription drugs"},
      {"SEMB01", "Internal & respiratory over-the-counter drugs", "SEMF02", "Nonprescription drugs"},
      {"SEMB02", "Nonprescription medical equipment & supplies", "SEMG", "Medical equipment & supplies"}};
  const Row toOld[4] = {
      {"SEMF", "Medicinal drugs", "SAM1", "MEDICAL CARE COMMODITIES"},
      {"SEMF01", "Prescription drugs", "SEMA", "Prescription drugs"},
      {"SEMF02", "Nonprescription drugs", "SEMB01", "Internal & respiratory over-the-counter drugs"},
      {"SEMG", "Medical equipment & supplies", "SEMB02", "Nonprescription medical equipment & supplies"}};
  for (int state = 0; state <= 1; ++state) {
    g.CpiDrugIndexState = static_cast<Integer>(state);
    g.CpiDrugStateFlag = 1;
    const Row* table = state == 0 ? toOld : toNew;
    // Every code gets a dollar, so all four lines are filled and row 7 + k holds the code of line
    // k.
    Input({{table[0].found, "1"}, {table[1].found, "1"}, {table[2].found, "1"}, {table[3].found, "1"}});
    ReplaceCpiDrugCategories();
    for (long k = 1; k <= 4; ++k) {
      const Row& e = table[k - 1];
      EXPECT_EQ(g.InputSheet(7 + k, 1), e.written);
      EXPECT_EQ(g.DiscontinuedCode(k), e.found);
      EXPECT_EQ(g.DiscontinuedName(k), e.foundName);
      EXPECT_EQ(g.ReplacementCategoryCode(k), e.written);
      EXPECT_EQ(g.ReplacementCategoryName(k), e.writtenName);
    }
  }
  g.CpiDrugStateFlag = 0;
}

TEST_F(CpiDrugTest, PpiInUseChangesNothing) {
  g.PpiInUse = 1;
  g.CpiDrugIndexState = 0;
  // With the same index state and a CPI sheet, SEMF01 would become SEMA, so only PpiInUse holds
  // the rewrite back here.
  Input({{"SEMF01", "10"}});
  ReplaceCpiDrugCategories();
  EXPECT_EQ(g.InputSheet(8, 1), "SEMF01");
  EXPECT_EQ(g.CpiDrugReplacement, 0);
}

// ---- Through the Start command ------------------------------------------------------------------

class StartCategoriesTest : public DataInputTest {
 protected:
  // Builds a sheet with seven heading rows and data from row 8, then runs the Start up to the run
  // itself. Screen and context are new each time and stay available for checks afterwards; the
  // shared state is not reset, so a second Run in one test sees what the first left behind.
  StartOutcome Run(const std::vector<std::vector<std::string>>& data) {
    screen_ = std::make_unique<FakeDataInputScreen>();
    std::vector<std::vector<std::string>> rows = {{"HARBOR HARDWARE IPIC DATA"}, {"For period ended:", "", "12/31/2023"},
                                                  {""}, {""}, {"BLS", "FIFO $"}, {""}, {""}};
    rows.insert(rows.end(), data.begin(), data.end());
    FillSheet(screen_->grid, rows);
    context_ = StartContext();
    return RunStartBeforeRun(*screen_, context_);
  }
  // Puts the list in the company's folder, where the Start looks for it, so it has to be called
  // before Run.
  void WriteList() {
    std::vector<std::string> lines;
    for (const String& l : CategoryList()) lines.push_back(l);
    WriteText(InCompany("catname.ppi"), testing_datainput::Lines(lines));
  }
  std::unique_ptr<FakeDataInputScreen> screen_;
  StartContext context_;
};

TEST_F(StartCategoriesTest, MergesThenReassigns) {
  WriteList();
  ScriptedDialogs dialogs;
  // The merge comes first, 100 + 200 = 300 under 0131, and the merged row is then recoded to 0132.
  // Four rows become three and a blank one, which gives the upper bound 11. The two report rows
  // are 0131 and 0143, and 0143 with its two candidates is what makes a reassignment required.
  ASSERT_EQ(Run({{"0131", "100"}, {"0131", "200"}, {"0121", "5"}, {"0143", "7"}}), StartOutcome::ScanDone);
  EXPECT_EQ(g.InputSheet(8, 1), "0132");
  EXPECT_EQ(g.InputSheet(8, 2), "300");
  EXPECT_EQ(g.InputSheet(9, 1), "0121");
  EXPECT_EQ(g.InputSheet(10, 1), "0143");
  EXPECT_EQ(g.InputSheet.UBound(1), 11);
  EXPECT_EQ(g.Report25RowCount, 2);
  EXPECT_EQ(context_.reassignmentRequired, 1);
  EXPECT_EQ(g.PpiInUse, 1);
}

TEST_F(StartCategoriesTest, CpiSheetLeavesTheListClosedAndPpiRunClearsDrugNotes) {
  WriteList();
  g.PriorYearIndexMonth() = "NOVEMBER";
  ScriptedDialogs dialogs;
  // The list exists on disk, so an unchanged count shows that the CPI run did not open it, not
  // that it was missing.
  const int opened = OpenIpicReferenceFileCount();
  g.CpiDrugIndexState = 0;
  g.CpiDrugReplacement = 1;
  ASSERT_EQ(Run({{"SEFV", "100"}}), StartOutcome::ScanDone);
  EXPECT_EQ(OpenIpicReferenceFileCount(), opened);
  EXPECT_EQ(g.Report25RowCount, 0);
  EXPECT_EQ(g.CpiDrugReplacement, 0);  // cleared at every Start
  // Set by hand so that the PPI run has a drug note to clear.
  g.CpiDrugRecoding = 1;
  ASSERT_EQ(Run({{"0121", "100"}}), StartOutcome::ScanDone);
  EXPECT_EQ(g.CpiDrugRecoding, 0);
}

// The revision reader's fuzz entry over its stored corpus (tests/fixtures/fuzz/catrevisions/).
TEST(FuzzCorpus, CategoryRevisionsText) {
  fuzz::RunFuzzCorpus("catrevisions", fuzz::CategoryRevisionsText);
  // There is no fixture here to tear anything down, so the shared state is reset by hand for the
  // tests that follow.
  ResetSharedState();
}

}  // namespace
}  // namespace tw
