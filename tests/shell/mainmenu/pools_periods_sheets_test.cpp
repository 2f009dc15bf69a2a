// The pools sheet and the periods sheet of the company setup screen's grid: building them
// from the company settings, the edits the user makes, and reading them back.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "mainmenu_test_support.h"
#include "platform/basic/dates.h"
#include "platform/grid/workbook_grid.h"
#include "shell/logic/pools_periods_sheets.h"

namespace tw {
namespace {

using testing_mainmenu::MainMenuTest;

class SheetsTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    g.CompanyName = "ACME SUPPLY";
    g.PoolCount = 150;
    g.PoolName(3) = "Hardware";
    g.PoolBasePeriod(3) = 2;
    g.PoolName(5) = "  Paint  ";  // two leading blanks: still a named pool
    g.PoolBasePeriod(5) = 1;
    g.PoolName(141) = "Lumber";
    g.PoolBasePeriod(141) = 7;
    g.PoolBlsGroup(141) = "12";
    g.PoolName(150) = "~Imports";
    g.PoolBasePeriod(150) = 0;
    for (int k = 1; k <= 7; ++k) g.PeriodName(k) = " 12/31/" + std::to_string(2000 + k) + " ";
    g.PeriodsClosed = 7;
  }
  // The pool numbers heading the periods sheet's pool columns.
  static std::vector<String> PoolColumns(WorkbookGrid& book) {
    std::vector<String> headings;
    book.SetSheet(kPeriodsSheet);
    for (Long c = 2; c <= book.MaxCol(); ++c) headings.push_back(book.ColHeadingText(c));
    return headings;
  }
  static std::vector<Long> MarkedRows(WorkbookGrid& book, Long col) {
    std::vector<Long> rows;
    for (Long r = 1; r <= kPeriodsSheetRows; ++r)
      if (book.EntryRC(r, col) == kBaseMark) rows.push_back(r);
    return rows;
  }
  WorkbookGrid book_;
};

TEST_F(SheetsTest, PoolsSheetListsEveryNamedPoolUpTo150Trimmed) {
  BuildPoolsSheet(book_, g.PeriodsClosed);
  EXPECT_EQ(book_.Sheet(), kPoolsSheet);
  EXPECT_EQ(book_.MaxRow(), 150);
  EXPECT_EQ(book_.TextRC(5, 1), "Paint");
  EXPECT_EQ(book_.TextRC(141, 1), "Lumber");
  EXPECT_EQ(book_.TextRC(141, 2), "12");
  EXPECT_EQ(book_.TextRC(150, 1), "~Imports");
  EXPECT_TRUE(book_.ColHiddenAt(2));  // an existing company: no BLS group column
  EXPECT_EQ(g.BuilderWriting, 0);

  const PoolsSheetValues pools = ReadPoolsSheet(book_);
  EXPECT_EQ(pools.poolCount, 150);
  EXPECT_EQ(pools.names(5), "Paint");
  EXPECT_EQ(pools.names(4), "");
  ApplyPoolsSheetValues(pools);
  EXPECT_EQ(g.PoolName(141), "Lumber");
  EXPECT_EQ(g.PoolBlsGroup(141), "12");
  EXPECT_EQ(g.UnnamedPoolCount, 146);
}

TEST_F(SheetsTest, NewCompanyShowsTheBlsGroupColumn) {
  g.CompanyName = "   ";
  BuildPoolsSheet(book_, 0);
  EXPECT_FALSE(book_.ColHiddenAt(2));
  // A pool name and a BLS group are text kept as typed, shown as text is: "0120" stands left
  // in its cell as "0110" does, not right as a number would.
  for (const Long col : {Long{1}, Long{2}}) {
    ASSERT_TRUE(book_.UserEdit(1, col, col == 1 ? "0110" : "0120"));
    EXPECT_EQ(book_.CellTypeRC(1, col), GridCellType::kText);
    EXPECT_EQ(book_.CellStyle(1, col).h_align, kHAlignGeneral) << "column " << col;
  }
  ShowBlsGroupColumn(book_, false);
  EXPECT_TRUE(book_.ColHiddenAt(2));
}

TEST_F(SheetsTest, PeriodsSheetHasOneColumnPerNamedPoolAndTheMarks) {
  BuildPoolsSheet(book_, g.PeriodsClosed);
  EXPECT_EQ(PoolColumns(book_), (std::vector<String>{"3", "5", "141", "150"}));
  EXPECT_EQ(g.NamedPoolCount, 4);
  EXPECT_EQ(book_.MaxRow(), 100);
  EXPECT_EQ(book_.RowHeadingText(7), "7 *");
  EXPECT_EQ(book_.TextRC(1, 1), "12/31/2001");  // trimmed
  EXPECT_EQ(MarkedRows(book_, 2), (std::vector<Long>{2}));
  EXPECT_EQ(MarkedRows(book_, 4), (std::vector<Long>{7}));
  EXPECT_TRUE(MarkedRows(book_, 5).empty());
  EXPECT_EQ(book_.CellStyle(2, 2).font_name, kBaseMarkFont);
  EXPECT_TRUE(IsBaseMarkCell(book_, 2, 2));
  EXPECT_FALSE(IsBaseMarkCell(book_, 3, 2));

  MarkLastClosedPeriodRow(book_, 7, 9);
  EXPECT_EQ(book_.RowHeadingText(7), "");
  EXPECT_EQ(book_.RowHeadingText(9), "9 *");
}

TEST_F(SheetsTest, DoubleClickMovesOrClearsAMark) {
  BuildPoolsSheet(book_, g.PeriodsClosed);
  book_.SetSheet(kPeriodsSheet);
  TogglePoolMark(book_, 5, 2);
  EXPECT_EQ(MarkedRows(book_, 2), (std::vector<Long>{5}));
  EXPECT_EQ(book_.EntryRC(2, 2), " ");
  TogglePoolMark(book_, 5, 2);
  EXPECT_TRUE(MarkedRows(book_, 2).empty());

  const PeriodsSheetValues values = ReadPeriodsSheet(book_);
  ASSERT_EQ(values.poolWithSeveralMarks, 0);
  ApplyPeriodsSheetValues(values);
  EXPECT_EQ(g.PoolBasePeriod(3), 0);
  EXPECT_EQ(g.PoolBasePeriod(141), 7);
  EXPECT_EQ(g.PeriodName(3), "12/31/2003");
}

// A pool added without a base period mark starts in the period under way, whether its
// column was shown on the periods sheet or not; the marked pools keep their base periods.
TEST_F(SheetsTest, APoolAddedWithoutABaseMarkStartsInThePeriodUnderWay) {
  for (bool periodsSheetShown : {true, false}) {
    SCOPED_TRACE(periodsSheetShown);
    g.PoolName(4).clear();
    g.PoolBasePeriod(4) = 0;
    BuildPoolsSheet(book_, g.PeriodsClosed);
    book_.SetTextRC(4, 1, "Tools");  // a new pool 4
    if (periodsSheetShown) {
      ASSERT_TRUE(BuildPeriodsSheet(book_, g.PeriodsClosed));
    }
    const PeriodsSheetValues periods = ReadPeriodsSheet(book_);
    ASSERT_EQ(periods.poolWithSeveralMarks, 0);
    ApplyPeriodsSheetValues(periods);
    ApplyPoolsSheetValues(ReadPoolsSheet(book_));
    EXPECT_EQ(g.PoolBasePeriod(4), 8);
    EXPECT_EQ(g.PoolBasePeriod(3), 2);
    EXPECT_EQ(g.PoolBasePeriod(5), 1);
    EXPECT_EQ(g.PoolBasePeriod(141), 7);
  }
}

TEST_F(SheetsTest, NamingAPoolBetweenOthersKeepsEveryMarkWithItsPool) {
  BuildPoolsSheet(book_, g.PeriodsClosed);
  book_.SetSheet(kPeriodsSheet);
  TogglePoolMark(book_, 4, 2);  // pool 3 moved to period 4 on the sheet
  book_.SetSheet(kPoolsSheet);
  book_.SetTextRC(4, 1, "Tools");  // a new pool 4, between 3 and 5
  ASSERT_TRUE(BuildPeriodsSheet(book_, g.PeriodsClosed));
  EXPECT_EQ(PoolColumns(book_), (std::vector<String>{"3", "4", "5", "141", "150"}));
  EXPECT_EQ(MarkedRows(book_, 2), (std::vector<Long>{4}));  // pool 3: the moved mark only
  EXPECT_TRUE(MarkedRows(book_, 3).empty());                // pool 4: no base period yet
  EXPECT_EQ(MarkedRows(book_, 4), (std::vector<Long>{1}));  // pool 5
  EXPECT_EQ(MarkedRows(book_, 5), (std::vector<Long>{7}));  // pool 141

  // Removing a pool's name drops its column, and the rest stay with their pools.
  book_.SetSheet(kPoolsSheet);
  book_.SetTextRC(3, 1, "");
  ASSERT_TRUE(BuildPeriodsSheet(book_, g.PeriodsClosed));
  EXPECT_EQ(PoolColumns(book_), (std::vector<String>{"4", "5", "141", "150"}));
  EXPECT_TRUE(MarkedRows(book_, 2).empty());
  EXPECT_EQ(MarkedRows(book_, 3), (std::vector<Long>{1}));
  EXPECT_EQ(book_.ColHeadingText(6), "");
}

TEST_F(SheetsTest, MarksAreReadInAllHundredRowsAndTwoMarksNameThePool) {
  BuildPoolsSheet(book_, g.PeriodsClosed);
  book_.SetSheet(kPeriodsSheet);
  TogglePoolMark(book_, 100, 5);  // pool 150 based in period 100 (labels only up to 7)
  PeriodsSheetValues values = ReadPeriodsSheet(book_);
  ASSERT_EQ(values.poolWithSeveralMarks, 0);
  ASSERT_EQ(values.basePeriods.size(), 4u);
  EXPECT_EQ(values.basePeriods[3].pool, 150);
  EXPECT_EQ(values.basePeriods[3].period, 100);

  book_.SetTextRC(9, 4, kBaseMark);  // a second mark for pool 141
  book_.SetTextRC(3, 1, "changed");
  values = ReadPeriodsSheet(book_);
  EXPECT_EQ(values.poolWithSeveralMarks, 141);
  EXPECT_EQ(values.labels(3), "");  // reading stopped before the labels
}

TEST_F(SheetsTest, TypedLabelsStayTextAndTheCalendarWritesAShortDate) {
  BuildPoolsSheet(book_, g.PeriodsClosed);
  book_.SetSheet(kPeriodsSheet);
  book_.Events().edited = [this] { EndOfSheetEdit(book_); };
  ASSERT_TRUE(book_.UserEdit(8, 1, " 06/30/09 "));
  EXPECT_EQ(book_.CellTypeRC(8, 1), GridCellType::kText);
  EXPECT_EQ(book_.EntryRC(8, 1), "06/30/09");
  EXPECT_FALSE(book_.Modified());

  book_.SetSelection(9, 1, 9, 1);
  WriteCalendarLabel(book_, DateSerial(2010, 6, 30));
  EXPECT_EQ(book_.EntryRC(9, 1), "6/30/2010");
  EXPECT_EQ(ReadPeriodsSheet(book_).labels(9), "6/30/2010");
  // A label typed into an empty row stays through a rebuild.
  ASSERT_TRUE(BuildPeriodsSheet(book_, g.PeriodsClosed));
  EXPECT_EQ(book_.EntryRC(8, 1), "06/30/09");
}

// The label of a closed period (and of the first period) is not emptied on the periods sheet,
// by any door: typed empty or blank, Delete, Cut, or a paste of an empty cell. Each refusal
// names the period and its row, the label stays, and the sheet reads it back. A label after
// the last closed period, a label renamed, and a pool's name on the pools sheet (column 1
// there too) are emptied or changed as before.
TEST_F(SheetsTest, AClosedPeriodsLabelIsNotEmptiedByAnyDoor) {
  struct Case {
    const char* door;
    Long sheet;
    Long row;
    Integer periodsClosed;
    const char* refusal;  // "" taken
    const char* after;    // the cell's entry afterwards
  };
  const Case cases[] = {
      {"typed", kPeriodsSheet, 3, 7, "The label of period 3 (12/31/2003) in row 3", "12/31/2003"},
      {"typed blank", kPeriodsSheet, 7, 7, "The label of period 7 (12/31/2007) in row 7", "12/31/2007"},
      {"delete", kPeriodsSheet, 3, 7, "Nothing was deleted: one cell cannot be emptied.", "12/31/2003"},
      {"cut", kPeriodsSheet, 3, 7, "Nothing was cut: one cell cannot be emptied.", "12/31/2003"},
      {"paste", kPeriodsSheet, 3, 7, "Nothing was pasted: one cell cannot take what was pasted.", "12/31/2003"},
      {"delete", kPeriodsSheet, 1, 0, "it is the company's first period", "12/31/2001"},
      {"delete", kPeriodsSheet, 8, 7, "", ""},
      {"typed Q1", kPeriodsSheet, 3, 7, "", "Q1"},
      {"delete", kPoolsSheet, 3, 7, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.door << " sheet " << c.sheet << " row " << c.row);
    g.PeriodsClosed = c.periodsClosed;
    g.PeriodName(8) = "12/31/2008";
    book_.Reset();
    BuildPoolsSheet(book_, g.PeriodsClosed);
    book_.SetSheet(c.sheet);
    book_.SetSelection(c.row, 1, c.row, 1);
    const std::string door = c.door;
    bool taken = false;
    if (door == "typed") taken = book_.UserEdit(c.row, 1, "");
    if (door == "typed blank") taken = book_.UserEdit(c.row, 1, "   ");
    if (door == "typed Q1") taken = book_.UserEdit(c.row, 1, "Q1");
    if (door == "delete") taken = book_.UserClear();
    if (door == "cut") taken = book_.UserCut();
    if (door == "paste") {
      CurrentGridClipboard().SetText("\t\r\n");
      taken = book_.UserPaste();
    }
    EXPECT_EQ(taken, *c.refusal == '\0') << book_.RefusedEntry();
    EXPECT_NE(book_.RefusedEntry().find(c.refusal), String::npos) << book_.RefusedEntry();
    EXPECT_EQ(Trim(book_.EntryRC(c.row, 1)), c.after);
    if (c.sheet == kPeriodsSheet) {
      EXPECT_EQ(ReadPeriodsSheet(book_).labels(c.row), c.after);
    }
  }
}

// A closed period's label names one period: a label another period holds, whatever its
// spacing, letter case or way of writing the same date, is refused where either period is
// closed, typed or pasted alike, naming both periods; the cell keeps its label and the sheet
// reads it back. "Period 1" is a label like any other; two periods after the last closed one
// are not held to it (their labels move on as they are typed). A block pasting one new label
// into two closed periods' rows is refused whole by the paste's check.
TEST_F(SheetsTest, AClosedPeriodsLabelNamesOnePeriodTypedOrPasted) {
  struct Case {
    const char* what;
    Long row;
    const char* entry;
    const char* refusal;  // "" taken; else the words naming the other period
  };
  const Case cases[] = {
      {"another closed period's label", 5, "12/31/2003", "is the label of period 3 (12/31/2003) in row 3"},
      {"with blanks around", 5, "  12/31/2003 ", "is the label of period 3 (12/31/2003) in row 3"},
      {"written with dashes", 5, "12-31-2003", "is the label of period 3 (12/31/2003) in row 3"},
      {"with zeros and two digits", 5, "12/31/03", "is the label of period 3 (12/31/2003) in row 3"},
      {"in another letter case", 5, "q2 fy06", "is the label of period 6 (Q2 FY06) in row 6"},
      {"a later period's label", 9, "12/31/2003", "is the label of period 3 (12/31/2003) in row 3"},
      {"a later period's label on a closed one", 2, "12/31/2008", "is the label of period 8 (12/31/2008) in row 8"},
      {"emptied", 5, "", "cannot be emptied"},
      {"the base period as Period 1", 1, "Period 1", ""},
      {"a new label", 5, "12/31/2005 adj", ""},
      {"another day", 5, "12/30/2003", ""},
      {"a later period's label on another later one", 9, "12/31/2008", ""},
  };
  for (const bool pasted : {false, true}) {
    for (const Case& c : cases) {
      if (pasted && *c.entry == '\0') continue;  // a paste of nothing pastes nothing
      SCOPED_TRACE(::testing::Message() << (pasted ? "pasted " : "typed ") << c.what << ", row " << c.row << " \""
                                        << c.entry << "\"");
      g.PeriodName(6) = "Q2 FY06";
      g.PeriodName(8) = "12/31/2008";
      book_.Reset();
      BuildPoolsSheet(book_, g.PeriodsClosed);
      book_.SetSheet(kPeriodsSheet);
      const String before = book_.EntryRC(c.row, 1);
      bool taken = false;
      if (pasted) {
        book_.SetSelection(c.row, 1, c.row, 1);
        const String text = String(c.entry) + "\r\n";
        const String problem = SetupSheetPasteProblem(book_, text);  // the screen's check first
        if (*c.refusal == '\0') {
          EXPECT_EQ(problem, "");
        } else {
          EXPECT_NE(problem.find(c.refusal), String::npos) << problem;
        }
        CurrentGridClipboard().SetText(text);
        taken = book_.UserPaste();
      } else {
        taken = book_.UserEdit(c.row, 1, c.entry);
      }
      EXPECT_EQ(taken, *c.refusal == '\0') << book_.RefusedEntry();
      if (*c.refusal != '\0') {
        const String why = book_.RefusedEntry();
        EXPECT_NE(why.find(c.refusal), String::npos) << why;
        if (*c.entry != '\0') {
          EXPECT_NE(why.find("for period " + std::to_string(c.row) +
                             (Trim(before).empty() ? String() : " (now " + Trim(before) + ")") + " in row " +
                             std::to_string(c.row)),
                    String::npos)
              << why;
        }
        EXPECT_EQ(book_.EntryRC(c.row, 1), before);
      }
      EXPECT_EQ(ReadPeriodsSheet(book_).labels(c.row), *c.refusal == '\0' ? Trim(c.entry) : Trim(before));
    }
  }
  // A block of one label for two closed periods.
  book_.Reset();
  BuildPoolsSheet(book_, g.PeriodsClosed);
  book_.SetSheet(kPeriodsSheet);
  book_.SetSelection(4, 1, 4, 1);
  const String problem = SetupSheetPasteProblem(book_, "1/31/2020\r\n1/31/2020\r\n");
  EXPECT_NE(problem.find("would leave two periods with one label"), String::npos) << problem;
  EXPECT_NE(problem.find("for period 4 (now 12/31/2004)"), String::npos) << problem;
  EXPECT_NE(problem.find("is the label of period 5 (1/31/2020)"), String::npos) << problem;
  EXPECT_EQ(SetupSheetPasteProblem(book_, "1/31/2020\r\n1/31/2021\r\n"), "");
  // The save's last look: labels the sheet holds, however they came there.
  std::vector<String> labels(kPeriodsSheetRows + 1);
  for (Long r = 1; r <= 7; ++r) labels[static_cast<size_t>(r)] = Trim(g.PeriodName(r));
  EXPECT_EQ(PeriodLabelsClashProblem(labels, g.PeriodsClosed), "");
  labels[6] = "12-31-2002";
  const String clash = PeriodLabelsClashProblem(labels, g.PeriodsClosed);
  EXPECT_NE(clash.find("The label \"12-31-2002\" for period 6 in row 6 of the Period Labels is the label of period 2 "
                       "(12/31/2002) in row 2"),
            String::npos)
      << clash;
}

// A paste on the setup grid lands only in the columns the sheet shows: a block that reaches
// the hidden BLS group column of a cost company, or beyond the sheet's last column or row, is
// refused whole, naming each; a block within the columns shown is taken.
TEST_F(SheetsTest, APasteLandsOnlyInTheColumnsShown) {
  struct Case {
    const char* what;
    const char* company;  // "" a new company (the BLS group shown)
    Long sheet, row, col;
    const char* clipboard;
    std::vector<const char*> named;  // empty: taken
    Integer basis = 2;                // RetailOrCost: 1 retail, 2 cost
    const char* notSaid = "";         // words the refusal must not hold
  };
  const Case cases[] = {
      {"3x3 on pool 5, cost", "ACME", kPoolsSheet, 5, 1, "a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n",
       {"column B (BLS Group) is hidden", "it reaches column C, and the pools sheet has 2 column(s)"}},
      {"3x2 on pool 5, cost", "ACME", kPoolsSheet, 5, 1, "a\tb\r\nd\te\r\ng\th\r\n",
       {"column B (BLS Group) is hidden (a cost company has no BLS group)"}},
      // A retail company's column is hidden at its load too: the refusal says how to show it.
      {"3x2 on pool 5, retail", "ACME", kPoolsSheet, 5, 1, "a\tb\r\nd\te\r\ng\th\r\n",
       {"column B (BLS Group) is hidden (it shows once Retail is chosen in the Retail or Cost box)"}, 1,
       "cost company"},
      {"3x1 on pool 5, cost", "ACME", kPoolsSheet, 5, 1, "a\r\nd\r\ng\r\n", {}},
      {"3x2 on pool 5, new company", "", kPoolsSheet, 5, 1, "a\tb\r\nd\te\r\ng\th\r\n", {}},
      {"3x3 on pool 5, new company", "", kPoolsSheet, 5, 1, "a\tb\tc\r\n", {"it reaches column C"}},
      {"2 rows at pool 150", "ACME", kPoolsSheet, 150, 1, "a\r\nb\r\n", {"it reaches row 151"}},
      {"labels beyond the pool columns", "ACME", kPeriodsSheet, 3, 4, "R\tR\tR\r\n", {"it reaches column F"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.CompanyName = c.company;
    g.RetailOrCost = c.basis;
    book_.Reset();
    BuildPoolsSheet(book_, g.PeriodsClosed);
    book_.SetSheet(c.sheet);
    book_.SetSelection(c.row, c.col, c.row, c.col);
    const String problem = SetupSheetPasteProblem(book_, c.clipboard);
    if (c.named.empty()) {
      EXPECT_EQ(problem, "");
      continue;
    }
    EXPECT_EQ(problem.rfind("Nothing was pasted: ", 0), 0u) << problem;
    for (const char* named : c.named) EXPECT_NE(problem.find(named), String::npos) << problem;
    if (*c.notSaid != '\0') EXPECT_EQ(problem.find(c.notSaid), String::npos) << problem;
  }
}

TEST_F(SheetsTest, CalendarHighlightMovesFromLabelToLabelAndFinishClearsIt) {
  BuildPoolsSheet(book_, g.PeriodsClosed);
  book_.SetSheet(kPeriodsSheet);
  Long lastRow = 0, lastCol = 0;
  HighlightLabelCell(book_, 3, 1, lastRow, lastCol);
  EXPECT_EQ(book_.CellStyle(3, 1).fill_pattern, 4);
  EXPECT_EQ(book_.CellStyle(3, 1).fill_fore, kLabelHighlightColor);
  HighlightLabelCell(book_, 5, 1, lastRow, lastCol);
  EXPECT_EQ(book_.CellStyle(3, 1).fill_pattern, 0);
  EXPECT_EQ(book_.CellStyle(5, 1).fill_pattern, 4);
  EXPECT_EQ(lastRow, 5);
  ClearLabelHighlights(book_);
  EXPECT_EQ(book_.CellStyle(5, 1).fill_pattern, 0);
  Long row = 0, col = 0;
  book_.ReadActiveCell(row, col);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 1);
}

}  // namespace
}  // namespace tw
