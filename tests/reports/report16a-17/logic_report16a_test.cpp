// The Report 16a workbook build over company folders written by the test fixture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16a-17/logic/report16a_build.h"
#include "reports/report16a-17/logic/report17_build.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"
#include "tests/support/text_digest.h"
#include "tests/support/whole_output.h"

namespace tw {
namespace {

using histco::CompanyShape;
using histco::GrowingPool;
using histco::PoolHistory;

// The first amount belongs to the base period, so base 7 with two amounts covers periods 7 and 8.
// An index of 1.0 throughout makes cost equal to base, and tests that need prices replace it. The
// index takes its length from p.fifo, because the parameter is empty-handed after the move.
PoolHistory Pool(const String& name, int base, std::vector<double> fifo) {
  PoolHistory p;
  p.name = name;
  p.base = base;
  p.fifo = std::move(fifo);
  p.index.assign(p.fifo.size(), 1.0);
  return p;
}

// Rising every period: every period builds a layer.
PoolHistory Rising(const String& name, int base, int periods) {
  std::vector<double> f;
  // The inventories are 100, 200, 300 and so on, so each period adds a layer of 100.
  for (int i = 0; i < periods; ++i) f.push_back(100.0 * (i + 1));
  return Pool(name, base, f);
}

// Searches column 1 of the current sheet from the top and gives the first match, or 0 when there
// is none. Period names and " Layer remaining" recur in every block, so for them the row found is
// that of the first block, the one at base. The search runs 40 rows beyond MaxRow, so text
// standing below the sheet's limit is found too.
Long FindRow(const WorkbookGrid& book, const String& label) {
  for (Long r = 1; r <= book.MaxRow() + 40; ++r) {
    if (book.TextRC(r, 1) == label) return r;
  }
  return 0;
}

// Each test writes a company into a temporary folder, sets its options in g, builds the workbook
// and reads the cells back.
class Report16aTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The step hook outlives a test, and some hooks throw or refer to a test's local variables, so
    // it is taken off even when a test stops early.
    SetReport16aStepHook(nullptr);
    ResetSharedState();
  }
  // The tests read counts and names from g straight after this call, so their own settings, such
  // as SelectedPeriod or the UNICAP rates, are made after it.
  void Write(const CompanyShape& shape) { histco::WriteCompany(dir.path() + "/", shape); }
  CompanyShape Company(int periods, std::vector<PoolHistory> pools, bool retail = false) {
    CompanyShape shape;
    shape.periodsClosed = periods;
    shape.retail = retail;
    // The mode is the same for every company, so tests can give a rate per pool and period.
    // Whether UNICAP costs appear in the report is decided by g.WithUnicap.
    shape.unicapMode = UnicapMultipleRates;
    shape.pools = std::move(pools);
    return shape;
  }
  testing::TempDir dir;
  WorkbookGrid book;
};

TEST_F(Report16aTest, DecrementDetailOfTheBaseBlock) {
  // Layers of 100 and 50, then a decrement of 80 taking 50 and 30.
  Write(Company(3, {Pool("PROOF", 1, {100, 150, 70})}));
  // Set to a value the test can recognise, to see at the end that the build leaves it as it was.
  g.PrintDataPath = 1;
  const Report16aBuildResult r = BuildReport16aWorkbook(book, {});
  ASSERT_TRUE(r.completed) << r.failure;
  // A sheet is named after its pool number, not after the pool.
  EXPECT_EQ(book.SheetName(1), "1");
  EXPECT_EQ(book.TextRC(2, 1), "LIFO LAYER HISTORY PROOF     REPORT 16a ");
  EXPECT_EQ(book.TextRC(3, 1), "DECREMENT & LAYERS REMAINING AS OF " + g.PeriodName(3) + " CALCULATION DETAIL");
  EXPECT_EQ(book.TextRC(4, 1), "Pool: 1 PROOF");
  EXPECT_EQ(book.TextRC(6, 1), "LAYERS AT BASE:");
  // Period 3 built no layer: its column is gone and the right-hand column is column 4.
  EXPECT_EQ(book.TextRC(6, 2), g.PeriodName(1));
  EXPECT_EQ(book.TextRC(6, 3), g.PeriodName(2));
  EXPECT_EQ(book.TextRC(4, 4), "Increase");
  EXPECT_EQ(book.TextRC(5, 4), "(Decrease)");
  EXPECT_EQ(book.TextRC(6, 4), "At Base");
  EXPECT_EQ(book.MaxCol(), 8);
  // The figures of one row: the layers of periods 1 and 2 in columns 2 and 3, and the right-hand
  // total. An empty cell reads as the number 0, so the two flags tell a blank from a written zero.
  struct Row {
    Long row;
    const char* label;
    double c2, c3, right;
    bool c2Empty, c3Empty;
  };
  // Rows 7 to 9 are periods 1 to 3. The decrement of 80 takes all 50 of layer 2 first and then 30
  // of layer 1, which leaves 70 and 0; that 0 is written, not left blank.
  const Row rows[] = {{7, nullptr, 100, 0, 100, false, true},
                      {8, nullptr, 0, 50, 50, true, false},
                      {9, nullptr, -30, -50, -80, false, false},
                      {10, " Layer remaining", 70, 0, 70, false, false}};
  for (const Row& w : rows) {
    if (w.label) {
      EXPECT_EQ(book.TextRC(w.row, 1), w.label);
    }
    EXPECT_EQ(book.TextRC(w.row, 2).empty(), w.c2Empty) << w.row;
    EXPECT_EQ(book.TextRC(w.row, 3).empty(), w.c3Empty) << w.row;
    EXPECT_DOUBLE_EQ(book.NumberRC(w.row, 2), w.c2) << w.row;
    EXPECT_DOUBLE_EQ(book.NumberRC(w.row, 3), w.c3) << w.row;
    EXPECT_DOUBLE_EQ(book.NumberRC(w.row, 4), w.right) << w.row;
  }
  // The cost block: its price row and the heading of the right-hand column.
  const Long cost = FindRow(book, "LIFO LAYERS AT COST:");
  ASSERT_GT(cost, 0);
  // The block's label stands in the last of its three heading rows, with the price row directly
  // above it. Period k is then at cost + k, which puts the erosions of period 3 at cost + 3.
  EXPECT_EQ(book.TextRC(cost - 1, 1), "Cum. inflator index");
  EXPECT_EQ(book.TextRC(cost - 2, 4), "Inc(Dec)");
  EXPECT_EQ(book.TextRC(cost - 1, 4), "in LIFO");
  EXPECT_EQ(book.TextRC(cost, 4), "Inventory");
  EXPECT_DOUBLE_EQ(book.NumberRC(cost + 3, 3), -50);  // every erosion shows in every block
  EXPECT_EQ(book.MaxRow(), cost + 4);                 // the last " Layer remaining" row
  // The number of periods closed reads the same after the build as before it.
  EXPECT_EQ(g.PeriodsClosed, 3);
  EXPECT_EQ(g.PrintDataPath, 1);  // the user's choice stays
}

// Every total of the sheet is the exact sum of its cells' unrounded figures, rounded once
// where it is shown; where the rounded figures do not add to one, a note stands under the
// table. Three layers of 100.4 show 100 each, and 301 together at the foot of the right-hand
// column; layers of whole amounts add up without a note.
TEST_F(Report16aTest, TotalsAddTheUnroundedFiguresWithTheNoteWhereRowsDoNotAddUp) {
  struct Case {
    const char* what;
    std::vector<double> fifo;
    double remaining;  // the base block's remaining figure, right-hand column
    bool note;
  };
  const Case cases[] = {{"layers of 100.4", {100.4, 200.8, 301.2}, 301.2, true},
                        {"whole layers", {100, 150, 70}, 70, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a folder of its own, so nothing of the first company is left for the second.
    testing::TempDir folder;
    histco::WriteCompany(folder.path() + "/", Company(3, {Pool("LAYERS", 1, c.fifo)}));
    WorkbookGrid sheets;
    const Report16aBuildResult r = BuildReport16aWorkbook(sheets, {});
    ASSERT_TRUE(r.completed) << r.failure;
    // The first such row belongs to the base block, the one whose right-hand column is headed "At
    // Base".
    const Long remaining = FindRow(sheets, " Layer remaining");
    ASSERT_GT(remaining, 0);
    // The column depends on how many layers there are: three layers put it at 5, two layers at 4.
    // The loop stops at the last column, and the assertion after it tells a real find from running
    // out of columns.
    Long right = 2;
    while (right < sheets.MaxCol() && sheets.TextRC(6, right) != "At Base") ++right;
    ASSERT_EQ(sheets.TextRC(6, right), "At Base");
    EXPECT_NEAR(sheets.NumberRC(remaining, right), c.remaining, 1e-9);
    const Long last = sheets.MaxRow();
    EXPECT_EQ(sheets.TextRC(last, 1) == kRoundedFiguresNote, c.note) << sheets.TextRC(last, 1);
    if (c.note) {
      EXPECT_EQ(sheets.CellStyle(last, 1).h_align, kHAlignLeft);
      // An empty row separates the note from the table.
      EXPECT_EQ(sheets.TextRC(last - 1, 1), "");
      const std::vector<GridRange> printed = ParseGridReference(sheets.PrintRangeText());
      ASSERT_EQ(printed.size(), 1u);
      EXPECT_EQ(printed[0].row2, last);  // the note prints
    }
  }
}

TEST_F(Report16aTest, PriceRowsAndHeadingsPerVariant) {
  struct Case {
    bool retail, unicap;
    // Each price row has to stand directly above the label of the block it prices.
    std::vector<std::pair<const char*, const char*>> priceAbove;  // price row title, block label
    // The heading of the last block's right-hand column, in three rows that end on the row of the
    // block's label.
    const char* lastHeading[3];
    const char* title;
  };
  const Case cases[] = {
      {true, false, {{"Cum. inflator index", "LAYERS AT RETAIL:"}, {"LIFO Cost Comp.", "LIFO LAYERS AT COST:"}},
       {"Inc(Dec)", "in LIFO", "Inventory"}, "LIFO LAYER HISTORY PROOF     REPORT 16a "},
      {false, true,
       {{"Cum. inflator index", "LIFO LAYERS AT COST BEFORE UNICAP COSTS:"}, {"UNICAP ratio", "UNICAP COST LAYERS:"}},
       {"Inc(Dec)", "in LIFO w/", "Ucc Costs"}, "LIFO LAYER HISTORY PROOF WITH UNICAP COSTS    REPORT 16a "},
  };
  for (const Case& c : cases) {
    Write(Company(3, {Pool("PROOF", 1, {100, 150, 70})}, c.retail));
    g.WithUnicap = c.unicap ? "T" : "";
    // The rates are there in both cases, so it is WithUnicap alone that brings the UNICAP blocks
    // into the second.
    for (Integer k = 1; k <= 3; ++k) g.PoolUnicapRate(1, k) = 0.1;
    WorkbookGrid b;
    ASSERT_TRUE(BuildReport16aWorkbook(b, {}).completed);
    EXPECT_EQ(b.TextRC(2, 1), c.title);
    // Only retail together with UNICAP would be upright. Neither case has both, so both expect
    // landscape.
    EXPECT_EQ(b.PrintSettings(1).landscape, !(c.retail && c.unicap));
    for (const auto& [price, label] : c.priceAbove) {
      const Long row = FindRow(b, label);
      ASSERT_GT(row, 0) << label;
      EXPECT_EQ(b.TextRC(row - 1, 1), price) << label;
    }
    const Long last = c.unicap ? FindRow(b, "LIFO LAYERS INCLUDING UNICAP COSTS:") : FindRow(b, "LIFO LAYERS AT COST:");
    ASSERT_GT(last, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.TextRC(last - 2 + i, 4), c.lastHeading[i]);
    // The last block with UNICAP adds cost and UNICAP costs together, so no single price applies
    // and the cell above its label stays blank.
    if (c.unicap) {
      EXPECT_TRUE(b.TextRC(last - 1, 1).empty());
    }
  }
}

// In the base block some rows before the base are deleted and the rest hidden; in the cost block
// they are all hidden and none deleted. For base 4, periods 1 and 2 are deleted, period 3 is
// hidden in row 7 and period 4 shows in row 8.
TEST_F(Report16aTest, PeriodsBeforeTheBaseAreTakenOutOfView) {
  struct Case {
    int base;
    std::vector<Long> hiddenCols;
    int baseRowsDeleted;
  };
  // Period k is in column k + 1, so base 4 hides columns 2 to 4 for periods 1 to 3.
  const Case cases[] = {{1, {}, 0}, {2, {2}, 1}, {4, {2, 3, 4}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    // The pool needs an amount for every period from its base to 6: base 4 takes three, base 1
    // takes six.
    Write(Company(6, {Rising("LATE", c.base, 7 - c.base)}));
    WorkbookGrid b;
    ASSERT_TRUE(BuildReport16aWorkbook(b, {}).completed);
    for (Long col = 2; col <= 7; ++col) {
      const bool hidden = std::find(c.hiddenCols.begin(), c.hiddenCols.end(), col) != c.hiddenCols.end();
      EXPECT_EQ(b.ColHiddenAt(col), hidden) << col;
    }
    // The base block's rows start at row 7 with the first period not deleted.
    EXPECT_EQ(b.TextRC(7, 1), g.PeriodName(c.baseRowsDeleted + 1));
    for (int k = c.baseRowsDeleted + 1; k <= 6; ++k) {
      // The deleted rows pull the others up. With two deleted, period 3 is at 7 + 3 - 2 - 1 = 7.
      EXPECT_EQ(b.RowHiddenAt(7 + k - c.baseRowsDeleted - 1), k < c.base) << "base block period " << k;
    }
    const Long cost = FindRow(b, "LIFO LAYERS AT COST:");
    // No row is deleted here, so period k is at cost + k whatever the base.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(b.RowHiddenAt(cost + k), k < c.base) << "cost block period " << k;
  }
}

TEST_F(Report16aTest, ZeroChangeRowsGoOnlyOnLongSheets) {
  // Period 3 has no change at base: its column always goes, its rows only on a long sheet.
  Write(Company(4, {Pool("FLAT", 1, {100, 150, 150, 200})}));
  ASSERT_TRUE(BuildReport16aWorkbook(book, {}).completed);
  EXPECT_EQ(FindRow(book, g.PeriodName(3)), 0);  // MaxRow > 20 (cost: 2*4+17)
  // With period 3 taken out, period 4 moves from column 5 to column 4.
  EXPECT_EQ(book.TextRC(6, 4), g.PeriodName(4));  // period 3's column is gone

  // Labels without a digit keep their rows.
  Write(Company(4, {Pool("FLAT", 1, {100, 150, 150, 200})}));
  // The renaming follows the second Write, and the name has no digit on purpose: the same
  // unchanged period now keeps its row.
  g.PeriodName(3) = "FY";
  WorkbookGrid b;
  ASSERT_TRUE(BuildReport16aWorkbook(b, {}).completed);
  EXPECT_GT(FindRow(b, "FY"), 0);
}

TEST_F(Report16aTest, SheetsAndAnEarlierPeriod) {
  // The pools are numbered 1 to 4. At period 5, pool 2 is left out for its blank name and pool 3
  // because its base, period 7, is still to come, which leaves sheets for 1 and 4.
  Write(Company(8, {Rising("A", 1, 8), Pool("  ", 1, {}), Rising("B", 7, 2), Rising("C", 1, 8)}));
  g.SelectedPeriod = 5;
  Report16aBuildResult r = BuildReport16aWorkbook(book, {});
  ASSERT_TRUE(r.completed);
  EXPECT_EQ(r.pools, (std::vector<Integer>{1, 4}));
  ASSERT_EQ(book.NumSheets(), 2);
  // The second sheet carries the number of its pool, so sheet position and pool number part ways
  // here.
  EXPECT_EQ(book.SheetName(2), "4");
  // TextRC reads the current sheet, so the sheet has to be chosen first.
  book.SetSheet(1);
  for (Long c = 2; c <= 6; ++c) EXPECT_EQ(book.TextRC(6, c), g.PeriodName(static_cast<Integer>(c - 1)));
  EXPECT_EQ(book.TextRC(4, 7), "Increase");
  EXPECT_EQ(book.MaxCol(), 8);
  // Building as of period 5 does not leave the company with five periods closed.
  EXPECT_EQ(g.PeriodsClosed, 8);

  // No pool based by the period: the last pool number gets the one sheet.
  Write(Company(8, {Rising("A", 6, 3), Rising("B", 7, 2)}));
  // Both pools start after period 4, so neither qualifies; the build still makes one sheet, for
  // pool 2, the highest number.
  g.SelectedPeriod = 4;
  WorkbookGrid one;
  r = BuildReport16aWorkbook(one, {});
  ASSERT_TRUE(r.completed);
  EXPECT_EQ(r.pools, (std::vector<Integer>{2}));
  EXPECT_EQ(one.SheetName(1), "2");
}

TEST_F(Report16aTest, AnErrorOnTheThirdSheetKeepsTwo) {
  Write(Company(3, {Rising("A", 1, 3), Rising("B", 1, 3), Rising("C", 1, 3)}));
  // The hook is called inside the build, so the exception arises in the middle of pool 3. The
  // build turns it into a message box and an uncompleted result, and nothing is thrown on to the
  // caller.
  SetReport16aStepHook([](Integer pool, const String& step) {
    if (pool == 3 && step == "writing the decrement detail") throw BasicError(6, "Overflow");
  });
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Exactly("Error Overflow"), vbOK);
  const Report16aBuildResult r = BuildReport16aWorkbook(book, {});
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(g.PeriodsClosed, 3);
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(4, 4 + 1), "Increase");  // sheet 2 finished (three layers: columns 2 to 4, right 5)
  book.SetSheet(3);
  // A finished sheet has this label in row 6. Finding it in row 4 shows that the build stopped
  // before the sheet had its final layout.
  EXPECT_EQ(book.TextRC(4, 1), "LAYERS AT BASE:");  // sheet 3 half built
}

// Everything a built book shows or prints, one line per fact: the book's options, then per
// sheet its layout, print settings, selection and every cell with its value and format.
String Num(double v) {
  // Twelve significant digits drop the rounding noise at the end of a double, so that noise does
  // not alter the dump, and whole numbers print without decimals. Sign, digits, point and exponent
  // fit well within 40 characters.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.12g", v);
  return buf;
}

// The borders come in the fixed order left, right, top, bottom, each as style/color.
String StyleText(const GridStyle& st) {
  auto edge = [](const GridBorderEdge& e) { return Num(e.style) + "/" + Num(e.color); };
  return st.number_format + (st.bold ? " bold" : "") + " h" + Num(st.h_align) + " v" + Num(st.v_align) + " b" +
         edge(st.border_left) + "," + edge(st.border_right) + "," + edge(st.border_top) + "," +
         edge(st.border_bottom);
}

// The digests are taken over this text, so any change to its wording, order or number format
// changes all of them, even when the books are the same.
String DumpBook(const WorkbookGrid& book) {
  String out = "sheets " + Num(book.NumSheets()) + " tabs " + Num(book.SheetTabsMode()) + " current " +
               Num(book.Sheet()) + " headings " + Num(book.ShowColHeading()) + Num(book.ShowRowHeading()) + " " +
               Num(book.RowHeadingWidth()) + " options";
  // Each option has its own place, a letter when on and a dash when off: with only A and C on, the
  // text is "A-C------".
  for (char o = 'A'; o <= 'I'; ++o) out += book.GridOption(o) ? String(1, o) : String("-");
  out += "\n";
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    // Reads the sheet by number without making it current, so the dump does not alter the book it
    // describes.
    const GridSheet& sh = book.SheetData(s);
    out += "sheet " + sh.Name() + " max " + Num(sh.MaxRow()) + "x" + Num(sh.MaxCol()) + " frozen " +
           Num(sh.FrozenRowCount()) + "x" + Num(sh.FrozenColCount()) + " zoom " + Num(sh.ZoomPercent()) + "\n";
    for (Long r : sh.HiddenRows()) out += "hidden row " + Num(r) + "\n";
    for (Long c : sh.HiddenCols()) out += "hidden col " + Num(c) + "\n";
    for (const auto& [c, w] : sh.ColWidths()) out += "width " + Num(c) + " " + Num(w) + "\n";
    for (const auto& [r, h] : sh.RowHeights()) out += "height " + Num(r) + " " + Num(h) + "\n";
    for (const auto& [r, id] : sh.RowStyles()) out += "row style " + Num(r) + " " + StyleText(book.StyleById(id)) + "\n";
    for (const auto& [c, id] : sh.ColStyles()) out += "col style " + Num(c) + " " + StyleText(book.StyleById(id)) + "\n";
    const GridPrintSettings& pr = sh.Print();
    out += "print [" + pr.header_text + "][" + pr.footer_text + "] margins " + Num(pr.margin_left) + " " +
           Num(pr.margin_right) + " " + Num(pr.margin_top) + " " + Num(pr.margin_bottom) + " range " +
           pr.print_range + " landscape " + Num(pr.landscape) + " fit " + Num(pr.fit_scale) + " " +
           Num(pr.fit_to_pages) + " " + Num(pr.fit_pages_tall) + " " + Num(pr.fit_pages_wide) + " paper " +
           Num(pr.paper_size) + " options";
    for (const auto& [o, on] : pr.page_options) out += " " + Num(o) + "=" + Num(on);
    out += "\nselection";
    for (const GridRange& range : sh.SelectionRanges()) out += " " + GridRangeText(range);
    out += " active " + Num(sh.ActiveRow()) + "," + Num(sh.ActiveCol()) + "\n";
    sh.ForEachCell([&](Long r, Long c, const GridCell& cell) {
      out += Num(r) + "," + Num(c) + " ";
      // The marks keep the number 5 (#5) apart from the text 5 ('5'). A cell that holds neither
      // still gets a line for its format.
      if (cell.type == GridCellType::kNumber) out += "#" + Num(cell.number);
      if (cell.type == GridCellType::kText) out += "'" + cell.text + "'";
      // The style is the one in effect for the cell, so formats given to a whole row or column
      // count as well.
      out += " " + StyleText(book.StyleById(sh.EffectiveStyleId(r, c))) + "\n";
    });
  }
  return out;
}

// The whole book of the main kinds of sheet, pinned by a digest of its dump (the dump is
// printed when it differs), with the build's steps and status calls in order.
TEST_F(Report16aTest, WholeBookOfEachKindOfSheet) {
  // Replaces the index of 1.0 that Pool gives, so that base and cost differ. The list needs one
  // entry for each amount of the pool.
  auto priced = [](PoolHistory p, std::vector<double> index) {
    p.index = std::move(index);
    return p;
  };
  struct Case {
    const char* name;
    CompanyShape shape;
    bool unicap;
    Integer selected;
    int savingAsExcel, legal, roundToThousands;
    std::uint64_t digest;
  };
  const Case cases[] = {
      {"cost with a decrement, as Excel, legal paper",
       Company(3, {priced(Pool("PROOF", 1, {100, 150, 70}), {1.0, 1.05, 1.1})}, false), false, 0, 1, 1, 0,
       11184558518987410832ULL},
      {"retail", Company(4, {priced(Pool("SHOP", 1, {500, 650, 600, 900}), {1.0, 1.1, 1.2, 1.25})}, true), false, 0,
       0, 0, 0, 18371881670683779239ULL},
      {"cost with unicap", Company(4, {priced(Pool("UCC", 1, {200, 260, 180, 400}), {1.0, 1.02, 1.04, 1.1})}, false),
       true, 0, 0, 0, 0, 7965148435815065240ULL},
      {"retail with unicap, in thousands",
       Company(4, {priced(Pool("BOTH", 1, {1000, 1300, 1250, 1600}), {1.0, 1.1, 1.15, 1.2})}, true), true, 0, 0, 0,
       -3, 1257464515500599460ULL},
      {"late base, a flat period, two pools, an earlier period",
       Company(8, {Pool("LATE", 3, {100, 180, 180, 240, 200, 300}), Rising("EARLY", 1, 8)}, false), false, 7, 0, 0, 0,
       16535921848543270317ULL},
  };
  // The number names the file with the expected output, so the order of the cases matters: a case
  // put in between shifts the files of those after it.
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++index;
    Write(c.shape);
    g.WithUnicap = c.unicap ? "T" : "";
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      // The rate differs from period to period, 0.06 for period 1 and 0.08 for period 3, so a rate
      // taken from the wrong period changes the figures.
      for (Integer k = 1; k <= g.PeriodsClosed; ++k) g.PoolUnicapRate(p, k) = 0.05 + 0.01 * k;
    }
    // A 0 in the case means no choice, and g keeps what Write left there.
    if (c.selected) g.SelectedPeriod = c.selected;
    g.SavingAsExcel = c.savingAsExcel;
    g.LegalSizePaper = c.legal;
    g.RoundToThousands = c.roundToThousands;
    // With the date held fixed, nothing the book may take from the calendar can change the digest
    // from one day to the next.
    const ScopedFixedClock clock(DateSerial(2024, 12, 31));
    String trail;
    // Both hooks write to trail by reference, so steps and status calls appear in the order they
    // really happened.
    SetReport16aStepHook([&](Integer pool, const String& step) { trail += "step " + Num(pool) + " " + step + "\n"; });
    Report16aBuildHooks hooks;
    hooks.status = [&](bool visible, const String& text) { trail += "status " + Num(visible) + " " + text + "\n"; };
    WorkbookGrid b;
    const Report16aBuildResult r = BuildReport16aWorkbook(b, hooks);
    ASSERT_TRUE(r.completed) << r.failure;
    // The zoom and the current pool are part of the state the build leaves in g, so they are
    // pinned along with the book.
    const String dump = trail + "zoom " + Num(g.ReportZoom) + " pool " + Num(g.CurrentPool) + "\n" + DumpBook(b);
    EXPECT_EQ(testsupport::TextDigest(dump), c.digest);
    EXPECT_TRUE(testsupport::MatchesWholeOutput(
        dump, "tests/reports/report16a-17/whole_output/report16a_" + std::to_string(index) + ".txt"));
    // trail ends with this round, so the hook that refers to it must be off before then.
    SetReport16aStepHook(nullptr);
    // Paper size, rounding and the other options would otherwise carry over to the next case.
    ResetSharedState();
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// A damaged history file: the reader tells it for each pool, and both reports still build.
TEST(Report16a17DamagedHistory, TheReadersMessageOnceAndTheBuildGoesOn) {
  testing::TempDir dir;
  histco::CompanyShape shape;
  shape.periodsClosed = 3;
  shape.pools = {histco::GrowingPool("A", 1, 3, 1000), histco::GrowingPool("B", 1, 3, 2000)};
  histco::WriteCompany(dir.path() + "/", shape);
  {
    // Three bytes are added behind the valid records. The inner block closes the file, so they are
    // on disk before a build reads it.
    std::ofstream f(dir.path() + "/" + kLayerHistoryFileName, std::ios::app | std::ios::binary);
    f << "xyz";  // no longer a whole number of records
  }
  {
    ScriptedDialogs dialogs;
    // Two pools mean two messages, one for each.
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains(kLayerHistoryFileName), vbOK);
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains(kLayerHistoryFileName), vbOK);
    WorkbookGrid book;
    EXPECT_TRUE(BuildReport16aWorkbook(book, {}).completed);
    EXPECT_EQ(book.NumSheets(), 2);
  }
  {
    // The second build reads the file anew, so both messages come again.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains(kLayerHistoryFileName), vbOK);
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains(kLayerHistoryFileName), vbOK);
    WorkbookGrid book;
    EXPECT_TRUE(BuildReport17Workbook(book, {}).completed);
    // Report 17 makes one sheet more than there are pools.
    EXPECT_EQ(book.NumSheets(), 3);
  }
  // This test does not use the fixture, so it has to clear the shared state itself.
  ResetSharedState();
}

}  // namespace
}  // namespace tw
