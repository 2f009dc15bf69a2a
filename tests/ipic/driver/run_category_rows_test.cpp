// The category rows read from the category lists, and the pool of every sheet line.
#include <gtest/gtest.h>

#include "driver_test_support.h"

namespace tw {
namespace {

using test_support::CpiLine;
using test_support::IpicDriverTest;
using test_support::PpiLine;

// The tests hand list lines straight to the row fillers, without the passes that normally come
// before. Bounds and table sizes must therefore be set by CpiRows or by the test itself before a
// filler is called.
class CategoryRows : public IpicDriverTest {
 protected:
  // Gives the tables rows 101 to 400, the bounds the category list pass sets for CPI. newSeries
  // decides which side of the list's NEW CPI line is read.
  void CpiRows(Integer newSeries) {
    g.CpiInUse = 1;
    g.NewCpiSeries = newSeries;
    g.FirstCategoryRow = 101;
    g.CategoryRowIndex = 400;
    // A braced list of pointers needs a single element type, so the text tables and the number
    // tables take a loop each.
    for (auto* a : {&g.CategoryCode, &g.CategoryName, &g.RowRecoding}) a->ReDim(101, 400);
    for (auto* a : {&g.CategoryLevel, &g.CategoryListNumber}) a->ReDim(101, 400);
  }
  IpicRunContext run;
};

// Row 90 stands before the new series line and row 900 lies above the last row of 400, so neither
// is taken. The level gives the number of leading dashes, and a name whose list number is 0 gets a
// colon as a heading.
TEST_F(CategoryRows, CpiNamesCarryTheirLevelAndHeadingsAColon) {
  CpiRows(1);
  FillCpiCategoryRows(run, {"Category list of morval stores", "ROW CODE", CpiLine(90, "SEXX", 2, 1, "", "Old row"),
                            "NEW CPI INDEX", CpiLine(101, "sa f", 0, 0, "102", "FOOD & BEVERAGES"),
                            CpiLine(102, "SAF1", 0, 1, "103+178", "Food"), CpiLine(103, "SAF11", 0, 2, "", "Food: at home"),
                            CpiLine(104, "SEFA01", 1, 3, "", "Flour"), CpiLine(900, "SEZZ", 1, 1, "", "Out of range")});
  EXPECT_EQ(g.CustomerCategoryList, 1);
  // The code is raised to capitals and its inner blank is kept.
  EXPECT_EQ(g.CategoryCode(101), "SA F");
  EXPECT_EQ(g.CategoryName(101), "FOOD & BEVERAGES:");
  EXPECT_EQ(g.CategoryName(102), "-Food:");
  EXPECT_EQ(g.RowRecoding(102), "103+178");
  // This name has list number 0 too, but it already holds a colon and gets no second one.
  EXPECT_EQ(g.CategoryName(103), "--Food: at home");
  EXPECT_EQ(g.CategoryName(104), "---Flour");
  EXPECT_EQ(g.CategoryListNumber(104), 1);
  EXPECT_EQ(g.CategoryLevel(104), 3);
  // Row 90 lies below the table's first row, so it is read through Get, which gives an empty
  // string here.
  EXPECT_EQ(g.CategoryCode.Get(90), "");  // before the new series
}

// The mirror of the new series case: with the old series in use, reading stops at the NEW CPI
// line, so row 102 stays empty.
TEST_F(CategoryRows, OldSeriesEndsAtTheNewSeriesLine) {
  CpiRows(0);
  FillCpiCategoryRows(run, {"t", "h", CpiLine(101, "SAF", 0, 0, "", "FOOD"), "NEW CPI INDEX",
                            CpiLine(102, "SEFA", 2, 1, "", "New")});
  EXPECT_EQ(g.CategoryCode(101), "SAF");
  EXPECT_EQ(g.CategoryCode(102), "");
}

// The row numbers 150 and 151 in the lines are not used: SS codes fill rows from 300 in the order
// they come. Their list number 2 becomes 1, their level 3 becomes 0, so the name has no dashes,
// and each row is recoded to itself.
TEST_F(CategoryRows, SpecialSeriesLinesFillRowsFromThreeHundred) {
  CpiRows(1);
  // An old code is planted just below row 300 to show that filling the special rows empties it.
  g.CategoryCode(299) = "SEXX";
  FillCpiCategoryRows(run, {"t", "h", "NEW CPI", CpiLine(150, "SSFA01", 2, 3, "", "Special one"),
                            CpiLine(151, "SSFA02", 2, 3, "", "Special two")});
  EXPECT_EQ(g.CategoryCode(300), "SSFA01");
  EXPECT_EQ(g.CategoryCode(301), "SSFA02");
  EXPECT_EQ(g.CategoryName(300), "Special one");
  EXPECT_EQ(g.CategoryListNumber(301), 1);
  EXPECT_EQ(g.CategoryLevel(301), 0);
  EXPECT_EQ(g.RowRecoding(300), "300");
  EXPECT_EQ(g.RowRecoding(301), "301");
  EXPECT_EQ(g.CategoryCode(299), "");
}

// With the replacement set to 1, fixed rows win over the list: row 256 becomes SEMF although the
// file says SEMX. Row 255 is then made of 256 and 259, and row 256 of 257 and 258. With -1 the
// file's own line stands.
TEST_F(CategoryRows, DrugReplacementWritesTheMedicalCareRows) {
  for (Integer replacement : {1, -1}) {
    CpiRows(1);
    g.CpiDrugReplacement = replacement;
    FillCpiCategoryRows(run, {"t", "h", "NEW CPI", CpiLine(256, "SEMX", 2, 1, "", "From the file")});
    if (replacement == 1) {
      EXPECT_EQ(g.RowRecoding(255), "256+259");
      EXPECT_EQ(g.CategoryCode(256), "SEMF");
      EXPECT_EQ(g.RowRecoding(256), "257+258");
      EXPECT_EQ(g.CategoryName(258), "--Nonprescription drugs");
      EXPECT_EQ(g.CategoryListNumber(259), 1);
    } else {
      EXPECT_EQ(g.CategoryCode(256), "SEMX");
    }
  }
}

// Eight entries of needed codes give six rows, 1001 to 1006. The blank entry and 00001 yield none,
// and 0512, listed twice, yields two rows from its single line in the file.
TEST_F(CategoryRows, PpiRowsTakeTheNeededCodesWithTheirLevels) {
  g.PpiInUse = 1;
  g.PpiCodesFound = 1;
  run.PpiCodeList = {"", "05", "0511", "051101", "051101234567", "00001", "0512", "0512"};
  g.FirstCategoryRow = 1001;
  // The upper bound starts with room for 2000 further rows, and the filler cuts it back to the
  // last row it used.
  g.CategoryRowIndex = 1001 + 2000;
  for (auto* a : {&g.CategoryCode, &g.CategoryName, &g.RowRecoding}) a->ReDim(1001, g.CategoryRowIndex);
  for (auto* a : {&g.CategoryLevel, &g.CategoryListNumber}) a->ReDim(1001, g.CategoryRowIndex);
  FillPpiCategoryRows(run, {"PPI", "COMMCODE____ NAME", PpiLine("05", "Fuels"), PpiLine("0511", "Coal"),
                            PpiLine("051101", "Coal a"), PpiLine("051101234567", "Twelve"), PpiLine("00001", "Zeros"),
                            PpiLine("0512", "Twice"), "TABLE 5 CATEGORIES", PpiLine("0513", "After")});
  EXPECT_EQ(g.CodeWidth, 12);
  EXPECT_EQ(g.CategoryRowIndex, 1006);
  // The levels rise with the length of the code: two digits give 0, four give 2, six give 3 and
  // twelve give 9. The highest of them is what the run keeps as its maximum.
  const std::vector<std::pair<String, Integer>> rows{{"05", 0}, {"0511", 2}, {"051101", 3}, {"051101234567", 9},
                                                     {"0512", 2}, {"0512", 2}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(g.CategoryCode(1001 + static_cast<long>(i)), rows[i].first);
    EXPECT_EQ(g.CategoryLevel(1001 + static_cast<long>(i)), rows[i].second);
  }
  EXPECT_EQ(g.CategoryName(1003), "---Coal a");
  EXPECT_EQ(run.MaxCategoryLevel, 9);
}

// ---- The pool of every sheet line ----

class PoolNumbers : public IpicDriverTest {
 protected:
  // A PPI run over rows 1001.. with the given codes and the company's pools.
  void Rows(const std::vector<std::string>& codes, Integer pools) {
    g.PpiInUse = 1;
    g.PpiCodesFound = 1;
    g.FirstCategoryRow = 1001;
    // The last row follows from the number of codes: four codes give rows 1001 to 1004.
    g.CategoryRowIndex = 1000 + static_cast<Integer>(codes.size());
    g.IpicPoolCount = pools;
    run.FirstRunPool = 1;
    run.FirstSheetRow = 5;
    for (auto* a : {&g.CategoryCode, &g.CategoryName, &g.RowRecoding}) a->ReDim(1001, g.CategoryRowIndex);
    for (auto* a : {&g.CategoryLevel, &g.CategoryListNumber}) a->ReDim(1001, g.CategoryRowIndex);
    for (std::size_t i = 0; i < codes.size(); ++i) g.CategoryCode(1001 + static_cast<long>(i)) = codes[i];
    // The index tables begin at row 1000, one below the first category row, while the dollar and
    // marker tables begin at 1001. Pool 0 is sized beside the company's pools because a line is
    // also recorded there, whichever pool takes it.
    g.CategoryIndex.ReDim(1, 2, 1000, g.CategoryRowIndex);
    g.PoolCategoryIndex.ReDim(0, pools, 1, 2, 1000, g.CategoryRowIndex);
    g.LineFifo.ReDim(0, pools, 1001, g.CategoryRowIndex);
    g.LineSecondFifo.ReDim(0, pools, 1001, g.CategoryRowIndex);
    g.RowPresentInPool.ReDim(0, pools, 1001, g.CategoryRowIndex);
    g.IpicRowPool.ReDim(1, pools, 1001, g.CategoryRowIndex);
    run.SettingsAtStart = IpicSettingsAtStart{IpicSettings(g), g.TenPercentPools, g.CategoryPoolNumber};
    // The company's pool count is kept as it stands now, so a test sets g.PoolCount before calling
    // Rows. The automatic pooling test sets it to zero afterwards, which makes the two differ.
    run.CompanyPoolCount = g.PoolCount;
  }
  IpicRunContext run;
};

// The first subscript of the table picks the series, and 2 is the one a PPI run reads. A 6 under
// series 1 is therefore ignored, but under series 2 it exceeds the five pools and stops the run.
TEST_F(PoolNumbers, TableEntryAboveTheCompanysPoolsStopsTheRun) {
  g.PoolCount = 5;
  Rows({"05"}, 5);
  g.CategoryPoolNumber(1, 3) = 6;  // another series: no matter
  ASSERT_TRUE(CheckPoolNumbers(run));
  g.CategoryPoolNumber(2, 3) = 6;
  EXPECT_FALSE(CheckPoolNumbers(run));
  EXPECT_EQ(g.IpicStatus, IpicRunPoolNumbersNeeded);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].title, "INCONSISTENT POOL NUMBERS!");
  EXPECT_NE(host_.messages[0].prompt.find("COMPANY SETUP Screen.\r\n\r\nClick OK"), String::npos);
}

// The limit is the company's own three pools kept in the run, not the zero in g.PoolCount. Entry 2
// passes and entry 4 stops the run even though the pools are to be numbered automatically.
TEST_F(PoolNumbers, AutomaticPoolingChecksTheTableAgainstTheCompanysPools) {
  g.PoolCount = 3;
  Rows({"05"}, 3);
  g.PoolCount = 0;  // automatic pool numbers: the run starts without pools
  g.AutoPoolNumbers() = 1;
  g.CategoryPoolNumber(2, 3) = 2;  // saved earlier, within the company's three pools
  EXPECT_TRUE(CheckPoolNumbers(run));
  EXPECT_TRUE(host_.messages.empty());
  g.CategoryPoolNumber(2, 3) = 4;
  EXPECT_FALSE(CheckPoolNumbers(run));
  EXPECT_EQ(g.IpicStatus, IpicRunPoolNumbersNeeded);
}

TEST_F(PoolNumbers, PoolColumnWithItsFallbacks) {
  g.PoolCount = 5;
  for (Integer p = 1; p <= 5; ++p) g.PoolName(p) = "P";
  g.SheetHasPoolColumn = 1;
  // The last subscript matches codes that begin with 05. Codes beginning with 06 get no entry, so
  // their blank cells have to fall back on the last pool seen on the sheet.
  g.CategoryPoolNumber(2, 5) = 2;
  Rows({"0511", "0611", "0512", "0612"}, 5);
  // The cells are code, pool and dollars. The typed 3 wins over the category's pool 2 for 0511,
  // and it then serves as the last sheet pool for both 06 lines. The blank 0512 between them goes
  // to pool 2 without changing that.
  SetSheet({{"0511", "3", "100"}, {"0611", "", "200"}, {"0512", "", "300"}, {"0612", "", "*"}});
  ASSERT_TRUE(CheckPoolNumbers(run));
  EXPECT_EQ(g.LineFifo(3, 1001), 100);  // POOL 3
  EXPECT_EQ(g.LineFifo(3, 1002), 200);  // blank, no category pool: the last sheet pool
  EXPECT_EQ(g.LineFifo(2, 1003), 300);  // blank: the category's pool 2 before the last sheet pool
  EXPECT_EQ(g.RowPresentInPool(3, 1004), -1);  // a mark, no dollars: the last sheet pool
  EXPECT_EQ(g.LineFifo(0, 1001), 100);
}

// A line with dollars whose POOL cell names no pool of the company (it has pools 1 to 5)
// would be taken by another pool than the one typed (9: the category's pool 2) or by none (7
// and "abc" after a valid POOL line): the run stops before anything is recorded as the
// run's, naming each such line. So does a sheet-wide pool number of no pool of the company. A
// run that pools automatically places every line itself.
TEST_F(PoolNumbers, LineOfAPoolTheCompanyLacksStopsTheRun) {
  // Each sheet line is a list of cells, with a pool cell only where sheetPool is 0. A nonzero
  // sheetPool is the number for the whole sheet instead.
  struct Case {
    std::vector<std::vector<std::string>> sheet;
    Integer sheetPool;
    Integer automatic;
    std::vector<std::string> named;  // the lines the message names; none: the run goes on
  };
  // The first sheet line is row 5. A 0 beside "*" carries no dollars and is not named, but a 0
  // beside 300 is. "4.6" is accepted with five pools, and a pool of 9 passes once the run pools
  // automatically.
  const std::vector<Case> cases = {
      {{{"0511", "3", "100"}, {"0512", "9", "300"}}, 0, 0, {"Row 6: 0512, pool 9, $300.00"}},
      {{{"0511", "3", "100"}, {"0611", "7", "$1,250.50"}, {"0612", "abc", "400"}, {"0512", "0", "*"}},
       0,
       0,
       {"Row 6: 0611, pool 7, $1,250.50", "Row 7: 0612, pool abc, $400.00"}},
      {{{"0511", "-2", "100"}, {"0512", "0", "300"}}, 0, 0, {"Row 5: 0511, pool -2, $100.00", "Row 6: 0512, pool 0, $300.00"}},
      {{{"0511", "100"}, {"0611", "200"}}, 6, 0, {"Row 5: 0511, pool 6, $100.00", "Row 6: 0611, pool 6, $200.00"}},
      {{{"0511", "5", "100"}, {"0512", "4.6", "300"}}, 0, 0, {}},
      {{{"0511", "3", "100"}, {"0512", "9", "300"}}, 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet.front().back() + " " + std::to_string(c.sheetPool) + " " + std::to_string(c.automatic));
    host_.messages.clear();
    g.IpicStatus = IpicRunNoEarlyEnd;
    g.PoolCount = 5;
    for (Integer p = 1; p <= 5; ++p) g.PoolName(p) = "P";
    // The cases use either a POOL column or one number for the whole sheet, never both, so the
    // column flag is derived from sheetPool.
    g.SheetHasPoolColumn = c.sheetPool == 0 ? 1 : 0;
    g.SheetPoolNumber = c.sheetPool;
    g.AutoPoolNumbers() = c.automatic;
    g.CategoryPoolNumber(2, 5) = 2;
    Rows({"0511", "0611", "0512", "0612"}, c.automatic != 0 ? 15 : 5);
    SetSheet(c.sheet);
    if (c.named.empty()) {
      EXPECT_TRUE(CheckPoolNumbers(run));
      EXPECT_TRUE(host_.messages.empty());
      continue;
    }
    EXPECT_FALSE(CheckPoolNumbers(run));
    EXPECT_EQ(g.IpicStatus, IpicRunSheetToCorrect);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].title, kNoCompanyPoolTitle);
    const String& told = host_.messages[0].prompt;
    EXPECT_NE(told.find("(its pools are 1 to 5)"), String::npos) << told;
    // Matching from the colon through to the closing sentence proves that these lines are named in
    // this order and that no other line stands among them.
    String lines;
    for (const std::string& line : c.named) lines += "\n\r" + line;
    EXPECT_NE(told.find(":" + lines + "\n\r\n\rNothing of this run was saved."), String::npos) << told;
  }
}

// Amounts of a repeated code add up, so 100 and $1,000 make 1100. In "250*" the amount is read and
// the mark dropped, while a "~" on one line outlasts the 50 on the next. A lone "*" is recorded as
// -1 in the line's pool and in pool 0.
TEST_F(PoolNumbers, MarksAmountsAndRepeatedCodes) {
  g.PoolCount = 2;
  g.CategoryPoolNumber(2, 5) = 1;
  Rows({"0511", "0512", "0513", "0514", "0515"}, 2);
  SetSheet({{"0511", "100"}, {"0511", "$1,000"}, {"0512", "*X"}, {"0513", "250*"}, {"0514", "~"}, {"0514", "50"},
            {"0515", "*"}});
  ASSERT_TRUE(CheckPoolNumbers(run));
  EXPECT_EQ(g.LineFifo(1, 1001), 1100);
  EXPECT_EQ(g.RowPresentInPool(1, 1002), 2);
  EXPECT_EQ(g.LineFifo(1, 1003), 250);
  EXPECT_EQ(g.RowPresentInPool(1, 1003), 0);  // an amount clears the marker in a named pool
  EXPECT_EQ(g.RowPresentInPool(1, 1004), -2);  // "~" stays
  EXPECT_EQ(g.RowPresentInPool(1, 1005), -1);
  EXPECT_EQ(g.RowPresentInPool(0, 1005), -1);
}

// Without a POOL column the sheet's own number places both lines, though no category pool is set
// for either code.
TEST_F(PoolNumbers, SheetWidePoolNumberTakesTheDollars) {
  g.PoolCount = 2;
  g.SheetPoolNumber = 2;
  Rows({"0511", "0611"}, 2);
  SetSheet({{"0511", "100"}, {"0611", "200"}});
  ASSERT_TRUE(CheckPoolNumbers(run));
  EXPECT_EQ(g.LineFifo(2, 1001), 100);
  EXPECT_EQ(g.LineFifo(2, 1002), 200);
  EXPECT_EQ(g.IpicRowPool(2, 1001), 2);
}

// The line has no pool from any source and its first amount is blank. Its 80 goes to the second
// amount of pool 0; adding it twice would show as 160.
TEST_F(PoolNumbers, PoollessLineAddsItsSecondAmountToPoolZeroOnce) {
  g.PoolCount = 2;
  g.SecondDollarColumn = 1;
  Rows({"0511"}, 2);
  SetSheet({{"0511", "", "80"}});
  ASSERT_TRUE(CheckPoolNumbers(run));
  EXPECT_EQ(g.LineSecondFifo(0, 1001), 80);
  EXPECT_EQ(g.LineFifo(0, 1001), 0);
}

// Neither code has a category pool and the sheet has no pool number, yet both lines land in pool
// 1, the one pool the company has.
TEST_F(PoolNumbers, OnePoolPpiCompanyPutsEveryLineInItsPool) {
  test_support::WriteTextFile(root_ / "data/ACME/bhist.dat", "");  // a layer history, no pool's records yet
  g.PoolCount = 1;
  Rows({"0511", "1411"}, 1);
  SetSheet({{"0511", "100"}, {"1411", "200"}});
  ASSERT_TRUE(CheckPoolNumbers(run));
  EXPECT_EQ(g.LineFifo(1, 1001), 100);
  EXPECT_EQ(g.LineFifo(1, 1002), 200);
}

TEST_F(PoolNumbers, CostComplementColumns) {
  g.PoolCount = 2;
  g.CostComplementsRequired() = 1;
  g.CategoryPoolNumber(2, 5) = 1;
  Rows({"0511"}, 2);
  // After the dollars come the two complements: the first, 0.75, is stored under index 2 and the
  // second, 0.7, under index 1. Pool 0 receives them as well.
  SetSheet({{"0511", "100", "0.75", "0.7"}});
  ASSERT_TRUE(CheckPoolNumbers(run));
  EXPECT_FLOAT_EQ(g.PoolCategoryIndex(1, 2, 1001), 0.75f);
  EXPECT_FLOAT_EQ(g.PoolCategoryIndex(1, 1, 1001), 0.7f);
  EXPECT_FLOAT_EQ(g.PoolCategoryIndex(0, 2, 1001), 0.75f);
}

}  // namespace
}  // namespace tw
