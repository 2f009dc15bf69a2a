// Small runs worked by hand: the category lists of tests/fixtures/ipic/ten_percent in the
// BLS layouts and sheets of two pools (PPI: group 01 in pool 1, group 02 in pool 2; CPI:
// food in pool 1, tobacco in pool 2), each pool with the 10% method on and off; every
// row's five results are checked.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "ipic/indexfiles/logic/bls_files.h"
#include "tests/ipic/computations/ten_percent_test_support.h"

namespace tw::test_support {
namespace {

// The sheet: code, pool, FIFO $ (the codes of the list that are on no sheet line stay out
// of the run).
struct SheetLine {
  const char* code;
  Integer pool;
  Double fifo;
};
const SheetLine kSheet[] = {
    {"01", 1, 0},         {"0111", 1, 0},       {"011102", 1, 0},   {"01110209", 1, 300}, {"0113", 1, 0},
    {"011301", 1, 0},     {"0113011", 1, 0},    {"01130119", 1, 50}, {"011303", 1, 40},   {"011306", 1, 700},
    {"012", 1, 0},        {"0122", 1, 0},       {"012201", 1, 20},  {"012202", 1, 30},    {"013", 1, 0},
    {"0131", 1, 0},       {"013101", 1, 400},   {"013102", 1, 60},  {"013103", 1, 0},     {"0132", 1, 0},
    {"013201", 1, 100},   {"02", 2, 0},         {"021", 2, 0},      {"0211", 2, 0},       {"021130", 2, 80},
    {"0214", 2, 0},       {"021402", 2, 15},    {"021409", 2, 5},
};

// A row's results; rows not listed hold none (0 and an empty mark).
struct Result {
  Integer row;
  Integer use;
  Integer state;
  Integer flag;
  Double rolled;
  const char* mark;
};

class GoldenTest : public TenPercentTest {
 protected:
  // The run state as the driver leaves it before the pool loop: rows in list order, the
  // level from the code's length, each row's member list naming the rows directly below it.
  void LoadRun() {
    std::ifstream in(std::string(TW_FIXTURES_DIR) + "/ipic/ten_percent/catname.ppi", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const PpiCategoryList list = ReadPpiCategoryList(SplitBlsLines(bytes.str(), "catname.ppi"));
    std::map<std::string, SheetLine> sheet;
    for (const SheetLine& line : kSheet) sheet[line.code] = line;
    std::vector<std::string> codes;
    for (const PpiCategoryEntry& e : list.mainList) {
      if (sheet.count(e.code) != 0) codes.push_back(e.code);
    }
    ASSERT_EQ(codes.size(), std::size(kSheet));
    const Integer last = static_cast<Integer>(codes.size());
    List(1, last, 2, 1, 0);
    Ppi();
    for (Integer r = 1; r <= last; ++r) {
      const std::string& code = codes[static_cast<std::size_t>(r - 1)];
      const std::map<std::size_t, Integer> levels{{2, 0}, {3, 1}, {4, 2}, {6, 3}, {7, 4}, {8, 5}};
      const Integer level = levels.at(code.size());
      Row(r, level, code, "", sheet[code].fifo, sheet[code].pool);
      g.CategoryListNumber(r) = level;
      // The parent: the nearest row before whose code begins this one.
      for (Integer k = static_cast<Integer>(r - 1); k >= 1; --k) {
        if (code.compare(0, g.CategoryCode(k).size(), g.CategoryCode(k)) == 0) {
          g.RowRecoding(k) += (g.RowRecoding(k).empty() ? "" : "+") + std::to_string(r);
          break;
        }
      }
    }
    PutLines("catname.ppi", SplitBlsLines(bytes.str(), "catname.ppi"));
    g.BlsWeightsPoolTotal() = 1;  // the bar is a tenth of the pool's own dollars
    g.TenPercentPools(0) = 2;
    g.TenPercentPools(1) = 1;
    g.TenPercentPools(2) = 2;
  }

  void RunPool(Integer p, bool tenPercent) {
    g.PoolIndex = p;
    if (!tenPercent) g.TenPercentPools(p) = 0;
    Double total = 0;
    for (const SheetLine& line : kSheet) total += line.pool == p ? line.fifo : 0;
    g.TenPercentThreshold = total / 10 / (tenPercent ? 1 : 100000000);
    ApplyTenPercentMethod(TenPercentArgsOfRun());
    trace_ += "pool " + std::to_string(p) + (tenPercent ? " under" : " outside") + " the 10% method\n" + Column();
  }

  void Expect(Integer p, std::initializer_list<Result> results, std::initializer_list<Integer> missingSub) {
    std::map<Integer, Result> byRow;
    for (const Result& r : results) byRow[r.row] = r;
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      if (g.IpicRowPool(p, r) != p) continue;
      const Result want = byRow.count(static_cast<Integer>(r)) != 0 ? byRow[static_cast<Integer>(r)]
                                                                    : Result{static_cast<Integer>(r), 0, 0, 0, 0, ""};
      EXPECT_EQ(g.RowIndexUse(p, r), want.use) << "row " << r;
      EXPECT_EQ(g.RowTenPctState(p, r), want.state) << "row " << r;
      EXPECT_EQ(g.RowTenPctFlag(p, r), want.flag) << "row " << r;
      EXPECT_EQ(g.RolledUpFifo(p, r), want.rolled) << "row " << r;
      EXPECT_EQ(g.RollUpMarks(p, r), want.mark) << "row " << r;
      const bool missing = std::find(missingSub.begin(), missingSub.end(), r) != missingSub.end();
      EXPECT_EQ(g.RowInPool(p, r), missing ? 2 : 1) << "row " << r;
      EXPECT_EQ(g.PoolCategoryIndex(p, 1, r), 1.0F) << "row " << r;
      EXPECT_EQ(g.PoolCategoryIndex(p, 2, r), 1.0F) << "row " << r;
    }
    EXPECT_EQ(g.ErrorFlag, 0);
  }
};

TEST_F(GoldenTest, TenPercentMethodOn) {
  LoadRun();
  RunPool(1, true);
  RunPool(2, true);
  // Pool 1 (bar 170): rows 4, 10, 17 reach the bar on their own; everything else rolls up
  // to row 1 (300). The marks move up the member lists: row 8's "01" to row 7 and then
  // row 6; rows whose own dollars stand in row 1 through the lists get "01$".
  Expect(1,
         {{1, 0, 1, 0, 300, ""},
          {4, 1, 0, 0, 300, "01110209"},
          {6, 0, 0, 0, 0, "01"},
          {8, 0, 0, 0, 0, "01$"},
          {9, 0, 0, 0, 0, "01"},
          {10, 1, 0, 0, 700, "011306"},
          {11, 0, 0, 0, 0, "01"},
          {13, 0, 0, 0, 0, "01$"},
          {14, 0, 0, 0, 0, "01$"},
          {17, 1, 0, 0, 400, "013101"},
          {18, 0, 0, 0, 0, "01"},
          {20, 0, 0, 0, 0, "01"},
          {21, 0, 0, 0, 0, "01$"}},
         {1, 5});
  // Pool 2 (bar 10): rows 25 and 27 on their own; row 28's 5 climb to row 22, which
  // stays open (one coded top row, no dollars of its own): row 28 is a remaining item.
  Expect(2,
         {{25, 2, 0, 0, 80, "021130"}, {27, 2, 0, 0, 15, "021402"}, {28, 0, 0, 0, 0, "REMAINING"}},
         {26});
  EXPECT_EQ(g.RunFlags(9), 1);
  EXPECT_EQ(g.RunFlags(13), 0);
  EXPECT_EQ(g.CodeWidth, 12);
}

TEST_F(GoldenTest, TenPercentMethodOff) {
  LoadRun();
  RunPool(1, false);
  RunPool(2, false);
  Expect(1,
         {{4, 1, 0, 0, 300, ""},
          {8, 1, 0, 0, 50, ""},
          {9, 1, 0, 0, 40, ""},
          {10, 1, 0, 0, 700, ""},
          {13, 1, 0, 0, 20, ""},
          {14, 1, 0, 0, 30, ""},
          {17, 1, 0, 0, 400, ""},
          {18, 1, 0, 0, 60, ""},
          {21, 1, 0, 0, 100, ""}},
         {1, 5});
  Expect(2, {{25, 2, 0, 0, 80, ""}, {27, 2, 0, 0, 15, ""}, {28, 2, 0, 0, 5, ""}}, {26});
  EXPECT_EQ(g.RunFlags(9), 0);
}

// The CPI sheet: row, pool, FIFO $ (row 108 is on no sheet line).
struct CpiSheetLine {
  Integer row;
  Integer pool;
  Double fifo;
};
const CpiSheetLine kCpiSheet[] = {{101, 1, 0},  {102, 1, 0},  {103, 1, 0},  {104, 1, 30}, {105, 1, 25},
                                  {106, 1, 10}, {107, 1, 0},  {109, 1, 0},  {110, 1, 400}, {111, 1, 35},
                                  {112, 1, 45}, {113, 1, 0},  {190, 2, 60}};

class CpiGoldenTest : public TenPercentTest {
 protected:
  void LoadRun() {
    std::ifstream in(std::string(TW_FIXTURES_DIR) + "/ipic/ten_percent/catname.cpi", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const CpiCategoryList list = ReadCpiCategoryList(SplitBlsLines(bytes.str(), "catname.cpi"));
    List(101, 200, 2, 1, 0);
    g.CpiInUse = 1;
    g.NewCpiSeries = 0;
    for (const CpiCategoryRow& row : list.oldSeries) {
      g.CategoryCode(row.row) = row.code;
      g.CategoryName(row.row) = row.name;
      g.CategoryLevel(row.row) = row.level;
      g.CategoryListNumber(row.row) = row.listNumber;
      g.RowRecoding(row.row) = row.recoding;
    }
    for (const CpiSheetLine& line : kCpiSheet) {
      g.IpicRowPool(line.pool, line.row) = line.pool;
      g.RowInPool(line.pool, line.row) = 1;
      g.LineFifo(line.pool, line.row) = line.fifo;
      g.PoolMaxLevel(line.pool) = std::max(g.PoolMaxLevel(line.pool), g.CategoryLevel(line.row));
    }
    g.BlsWeightsPoolTotal() = 1;
    g.TenPercentPools(0) = 2;
    g.TenPercentPools(1) = 1;
    g.TenPercentPools(2) = 2;
  }

  void RunPool(Integer p, bool tenPercent) {
    g.PoolIndex = p;
    if (!tenPercent) g.TenPercentPools(p) = 0;
    Double total = 0;
    for (const CpiSheetLine& line : kCpiSheet) total += line.pool == p ? line.fifo : 0;
    g.TenPercentThreshold = total / 10 / (tenPercent ? 1 : 100000000);
    ApplyTenPercentMethod(TenPercentArgsOfRun());
    trace_ += "pool " + std::to_string(p) + (tenPercent ? " under" : " outside") + " the 10% method\n" + Column();
  }

  // Every row of the list: the five results, and for the rows taking part the pool index
  // placeholders 1.0 of both years.
  void Expect(Integer p, std::initializer_list<Result> results) {
    std::map<Integer, Result> byRow;
    for (const Result& r : results) byRow[r.row] = r;
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      const Result want = byRow.count(static_cast<Integer>(r)) != 0 ? byRow[static_cast<Integer>(r)]
                                                                    : Result{static_cast<Integer>(r), 0, 0, 0, 0, ""};
      EXPECT_EQ(g.RowIndexUse(p, r), want.use) << "row " << r;
      EXPECT_EQ(g.RowTenPctState(p, r), want.state) << "row " << r;
      EXPECT_EQ(g.RowTenPctFlag(p, r), want.flag) << "row " << r;
      EXPECT_EQ(g.RolledUpFifo(p, r), want.rolled) << "row " << r;
      EXPECT_EQ(g.RollUpMarks(p, r), want.mark) << "row " << r;
      const Single index = g.IpicRowPool(p, r) == p && g.RowInPool(p, r) != 0 ? 1.0F : 0.0F;
      EXPECT_EQ(g.PoolCategoryIndex(p, 1, r), index) << "row " << r;
      EXPECT_EQ(g.PoolCategoryIndex(p, 2, r), index) << "row " << r;
    }
    EXPECT_EQ(g.ErrorFlag, 0);
  }
  // Row 106's dollars make the bread rows below it present; row 108, on no sheet line,
  // joins pool 1 that way.
  void ExpectPlaceholders() {
    EXPECT_EQ(g.LineFifo(1, 107), 0.00001);
    EXPECT_EQ(g.LineFifo(1, 108), 0.00001);
    EXPECT_EQ(g.IpicRowPool(1, 108), 1);
    EXPECT_EQ(g.RowInPool(1, 108), 0);
    EXPECT_EQ(g.LineFifo(1, 114), 0);  // the block of row 112 ends at row 113
  }
};

TEST_F(CpiGoldenTest, TenPercentMethodOn) {
  LoadRun();
  RunPool(1, true);
  RunPool(2, true);
  // Pool 1 (bar 54.5): row 110 on its own, the special line 112 always; rows 104 and 105
  // make line 103 (55), which the member-list pass withdraws (-1) and whose rows then get
  // "SEFA$"; rows 107, 108 and 111 are remaining items, row 106 is "REMAINING$" through
  // row 107.
  Expect(1, {{103, 0, -1, 0, 55, ""},
             {104, 0, 0, 0, 0, "SEFA$"},
             {105, 0, 0, 0, 0, "SEFA$"},
             {106, 0, 0, 0, 0, "REMAINING$"},
             {107, 0, 0, 0, 0, "REMAINING"},
             {108, 0, 0, 0, 0, "REMAINING"},
             {110, 1, 0, 0, 400, "SEFV01"},
             {111, 0, 0, 0, 0, "REMAINING"},
             {112, 1, 0, 0, 45, "SS112"}});
  ExpectPlaceholders();
  // Pool 2: tobacco has one coded row, which keeps its index (its list number is 0).
  Expect(2, {{190, 2, 0, 0, 60, "SAG"}});
  EXPECT_EQ(g.RunFlags(9), 1);
}

TEST_F(CpiGoldenTest, TenPercentMethodOff) {
  LoadRun();
  RunPool(1, false);
  RunPool(2, false);
  // Outside the method the bar is so low that the present placeholders of rows 107 and
  // 108 reach it: each becomes a line of its own 0.00001.
  Expect(1, {{104, 1, 0, 0, 30, ""},
             {105, 1, 0, 0, 25, ""},
             {106, 1, 0, 0, 10, ""},
             {107, 0, 1, 0, 0.00001, ""},
             {108, 0, 1, 0, 0.00001, ""},
             {110, 1, 0, 0, 400, ""},
             {111, 1, 0, 0, 35, ""},
             {112, 1, 0, 0, 45, ""}});
  ExpectPlaceholders();
  Expect(2, {{190, 2, 0, 0, 60, ""}});
  EXPECT_EQ(g.RunFlags(9), 0);
}

}  // namespace
}  // namespace tw::test_support
