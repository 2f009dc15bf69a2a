// A period that liquidates a pool, in Report 18a's proof and in Report 19's breakdown: the
// sample company HARBOR HARDWARE's 12/31/2016 with PLUMBING (pool 2, FIFO 820,400) liquidated
// by the index -2, or by a FIFO of 0, and PAINT & SUNDRIES at an index of exactly 1; first as
// the period under way (projected from its inputs file), then closed. Every proof figure is
// what its "Formula/Source" caption computes from the rows it names, and both reports split
// each pool's expense alike, into parts that add up to the expense the close booked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18a-19-1/logic/report18a_build.h"
#include "reports/report18a-19-1/logic/report19_run.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr Integer kPlumbing = 2;
constexpr Integer kPaint = 4;
constexpr Long kExpenseRow = 20;  // "Current year LIFO expense(income)" of a cost sheet
constexpr Long kFirstPoolColumn = 4;

// The number a cell shows, "n/a" as nothing; a text cell such as "1.023456 15" (an index of
// the decrement detail with its year) by its leading number.
struct Cell {
  bool notApplicable = false;
  double value = 0;
};
Cell Read(const WorkbookGrid& book, Long row, Long col) {
  const String text = Trim(book.TextRC(row, col));
  if (text == "n/a") return {true, 0};
  if (book.CellTypeRC(row, col) == GridCellType::kNumber) return {false, book.NumberRC(row, col)};
  String digits;
  for (char ch : text) {
    if (ch == ',') continue;
    if (ch == ' ') break;
    digits += ch;
  }
  return {false, std::atof(digits.c_str())};
}

// A caption that ends so: a pool the period liquidated (no LIFO inventory left, row 17) shows
// "n/a" there, having no index of the period.
const char* const kNotApplicableIfLiquidated = "; n/a if liquidated";
bool LiquidatedPoolShowsNotApplicable(const WorkbookGrid& book, const std::string& caption, Long r, Long c,
                                      const std::string& what) {
  const std::string suffix = kNotApplicableIfLiquidated;
  const bool says = caption.size() > suffix.size() && caption.compare(caption.size() - suffix.size(), suffix.size(), suffix) == 0;
  if (!says || Read(book, 17, c).value != 0) return false;
  EXPECT_TRUE(Read(book, r, c).notApplicable) << what;
  return true;
}

// Checks every figure of the line items (rows 7 to 20 of a cost sheet) in every pool column
// against its "Formula/Source" caption: a figure computed from other rows is what the caption
// computes, a figure that depends on an increment is "n/a" without one.
void CheckLineItemsAgainstCaptions(const WorkbookGrid& book, const std::string& where, Long lastPool) {
  const std::regex times(R"(Row (\d+) times Row (\d+)(; Row (\d+) in the base year)?(; n/a if liquidated)?)");
  const std::regex divided(R"(Row (\d+) divided by Row (\d+)(; 0 if liquidated)?)");
  const std::regex minus(R"(Row (\d+) minus Row (\d+))");
  const std::regex plus(R"(Row (\d+) plus Row (\d+))");
  const std::regex product(R"(Row (\d+) x Row (\d+))");
  const std::regex both(R"((\d+) x (\d+); Row (\d+) for decrement)");
  const std::regex row(R"(Row (\d+))");
  std::smatch m;
  for (Long r = 7; r <= kExpenseRow; ++r) {
    const std::string caption = book.TextRC(r, 3);
    for (Long c = kFirstPoolColumn; c <= lastPool; ++c) {
      const std::string what = "row " + std::to_string(r) + " (" + book.TextRC(r, 1) + ", \"" + caption +
                               "\") of pool " + book.TextRC(5, c);
      const Cell v = Read(book, r, c);
      auto at = [&](const std::string& n) { return Read(book, std::stol(n), c).value; };
      const double change = Read(book, 13, c).value;
      if (LiquidatedPoolShowsNotApplicable(book, caption, r, c, where + " " + what)) continue;
      // Amounts to the unit (and to the rounding of the indexes shown to six decimals).
      auto near = [&](double want, double scale) {
        EXPECT_FALSE(v.notApplicable) << where << " " << what;
        EXPECT_LE(std::fabs(v.value - want), 1.0 + 2e-6 * std::fabs(scale))
            << where << " " << what << ": " << v.value << " against " << want;
      };
      if (caption == "Layer history Report 16" || caption.rfind("Inventory total", 0) == 0 ||
          caption.rfind("Pool index calculated", 0) == 0) {
        continue;
      } else if (caption == "Same as Row 10 for increment" || caption == "Inflator index calculated for increment") {
        // The inflator index prices an increment only.
        if (change > 0) {
          EXPECT_FALSE(v.notApplicable) << where << " " << what;
          if (caption == "Same as Row 10 for increment") {
            EXPECT_NEAR(v.value, Read(book, 10, c).value, 1e-6) << where << " " << what;
          }
        } else {
          EXPECT_TRUE(v.notApplicable) << where << " " << what;
        }
      } else if (std::regex_match(caption, m, times)) {
        // A pool's base period: no prior index (row 12 shows no inventory either).
        if (m[3].matched && at(m[2]) == 0 && Read(book, 12, c).value == 0) {
          EXPECT_NEAR(v.value, at(m[4]), 1e-6) << where << " " << what;
        } else {
          EXPECT_NEAR(v.value, at(m[1]) * at(m[2]), 2e-6 * std::fabs(at(m[2]))) << where << " " << what;
        }
      } else if (std::regex_match(caption, m, divided)) {
        // A liquidated pool keeps nothing at base, whatever its FIFO: only its caption says so.
        if (Read(book, 17, c).value == 0 && v.value == 0 && at(m[1]) != 0) {
          EXPECT_TRUE(m[3].matched) << where << " " << what;
        } else {
          near(at(m[2]) == 0 ? 0 : at(m[1]) / at(m[2]), v.value);
        }
      } else if (std::regex_match(caption, m, minus)) {
        near(at(m[1]) - at(m[2]), v.value);
      } else if (std::regex_match(caption, m, plus)) {
        near(at(m[1]) + at(m[2]), v.value);
      } else if (std::regex_match(caption, m, product)) {
        near(at(m[1]) * at(m[2]), v.value);
      } else if (std::regex_match(caption, m, both)) {
        if (change > 0) {
          near(at(m[1]) * at(m[2]), v.value);
        } else if (change < 0) {
          near(at(m[3]), v.value);
        } else {
          near(0, 0);
        }
      } else if (std::regex_match(caption, m, row)) {
        near(change < 0 ? at(m[1]) : 0, v.value);
      } else {
        ADD_FAILURE() << where << " a line item caption the test does not know: " << what;
      }
    }
  }
}

// Checks every figure of the line items and of the proof in every pool column (and the
// total's tie in the totals column) against its caption; returns the proof's first row (0:
// no proof on the sheet).
Long CheckProofAgainstCaptions(const WorkbookGrid& book, const std::string& where) {
  Long proof = 0;
  for (Long r = 1; r <= book.MaxRow(); ++r)
    if (book.TextRC(r, 1) == "Proof of current year LIFO expense(income):") proof = r;
  if (proof == 0) return 0;
  Long lastPool = kFirstPoolColumn - 1;
  Long totals = 0;
  for (Long c = kFirstPoolColumn; c <= book.MaxCol(); ++c) {
    if (book.TextRC(6, c) == "TOTALS/AVG.") {
      totals = c;
    } else if (!book.TextRC(5, c).empty()) {
      lastPool = c;
    }
  }
  CheckLineItemsAgainstCaptions(book, where, lastPool);
  const std::regex percentage(R"(Row (\d+) minus one as a percentage(; n/a if liquidated)?)");
  const std::regex times(
      R"(Row (\d+) times Row (\d+)(; Row (\d+)( minus Row (\d+))? if Row (\d+) is 0)?(; n/a if liquidated)?)");
  const std::regex indexDifference(R"(Row 10 - Row (\d+)( \(pools w/decr only\))?(; n/a if liquidated)?)");
  const std::regex erosion(R"((Row 13 \* Row (\d+)( \(pools w/decr only\))?(; )?)?(Row (\d+) if liquidated)?)");
  const std::regex inflator(R"(Row 13 x\(Row 10 - Row 14\))");
  const std::regex total(R"(Row (\d+) plus Row (\d+)( plus Row (\d+))?\(ties to Row (\d+)\))");
  std::smatch m;
  auto near = [&](double got, double want, double scale, const std::string& what) {
    EXPECT_LE(std::fabs(got - want), 1.0 + 1e-6 * std::fabs(scale)) << where << " " << what << ": " << got
                                                                      << " against " << want;
  };
  for (Long r = proof + 1; r <= book.MaxRow(); ++r) {
    const std::string caption = book.TextRC(r, 3);
    const std::string label = book.TextRC(r, 1);
    if (label.empty()) break;  // the proof ends; the rounded-figures note may follow
    for (Long c = kFirstPoolColumn; c <= lastPool; ++c) {
      const std::string what = "row " + std::to_string(r) + " (" + label + ", \"" + caption + "\") of pool " +
                               book.TextRC(5, c);
      const Cell v = Read(book, r, c);
      auto at = [&](const std::string& row) { return Read(book, std::stol(row), c); };
      // The pool holds no LIFO inventory after the period: it was liquidated.
      const bool liquidated = Read(book, 17, c).value == 0;
      if (caption == "Layer history Report 16") continue;
      if (LiquidatedPoolShowsNotApplicable(book, caption, r, c, where + " " + what)) continue;
      if (caption == "n/a-no decrement was created") {
        EXPECT_TRUE(v.notApplicable) << what;
      } else if (std::regex_match(caption, m, percentage)) {
        near(v.value, at(m[1]).value - 1, 0, what);
        EXPECT_LE(std::fabs(v.value - (at(m[1]).value - 1)), 5e-7) << what;
      } else if (std::regex_match(caption, m, times)) {
        if (liquidated) {
          EXPECT_TRUE(v.notApplicable) << what;
          EXPECT_TRUE(m[8].matched) << what;
          continue;
        }
        EXPECT_FALSE(v.notApplicable) << what;
        if (m[3].matched && at(m[7]).value == 0) {
          near(v.value, at(m[4]).value - (m[5].matched ? at(m[6]).value : 0), 0, what);
        } else {
          near(v.value, at(m[1]).value * at(m[2]).value, at(m[2]).value, what);
        }
      } else if (std::regex_match(caption, m, indexDifference)) {
        // A figure for every pool whose inventory at base fell, liquidated or not.
        if (v.notApplicable) {
          EXPECT_GE(Read(book, 13, c).value, 0) << what;
          continue;
        }
        EXPECT_NEAR(v.value, Read(book, 10, c).value - at(m[1]).value, 1e-6) << what;
      } else if (std::regex_match(caption, m, inflator)) {
        const Cell r14 = Read(book, 14, c);
        near(v.value, r14.notApplicable ? 0 : Read(book, 13, c).value * (Read(book, 10, c).value - r14.value),
             Read(book, 13, c).value, what);
      } else if (std::regex_match(caption, m, total)) {
        double sum = 0;
        for (int i : {1, 2, 4})
          if (m[i].matched) sum += at(m[i]).value;
        near(v.value, sum, 0, what);
        near(v.value, at(m[5]).value, 0, what + " tie");
      } else if (!caption.empty() && std::regex_match(caption, m, erosion)) {
        if (liquidated) {
          EXPECT_TRUE(m[6].matched) << what;
          if (m[6].matched) {
            EXPECT_EQ(v.value, at(m[6]).value) << what;
          }
        } else if (Read(book, 13, c).value < 0 && m[2].matched) {
          const Cell difference = at(m[2]);
          EXPECT_FALSE(difference.notApplicable) << what;
          near(v.value, Read(book, 13, c).value * difference.value, Read(book, 13, c).value, what);
        } else {
          EXPECT_TRUE(v.notApplicable) << what;
        }
      } else {
        ADD_FAILURE() << where << " a proof caption the test does not know: " << what;
      }
    }
    if (totals != 0 && std::regex_match(caption, m, total))
      near(Read(book, r, totals).value, Read(book, std::stol(m[5]), totals).value, 0, where + " total's tie");
  }
  return proof;
}

// What a pool's expense is made of, by one report.
struct Split {
  double inflation = 0, erosion = 0, inflator = 0, expense = 0;
};

class LiquidationSplitTest : public ::testing::Test {
 public:
  void SetUp() override {
    fs::create_directories(prog);
    fs::current_path(prog);  // the program folder, not the company's
    folder = root.path() + "/data/HarborHardware/";
    fs::create_directories(folder);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", folder, fs::copy_options::recursive);
    Open();
  }
  void TearDown() override {
    fs::current_path(fs::temp_directory_path());
    SetClock(nullptr);
    ResetSharedState();
  }
  void Open() { ASSERT_TRUE(test_support::OpenCompanyFolder(folder)); }
  // The 2016 inputs with PLUMBING liquidated, by the index -2 or by a FIFO of 0.
  void LiquidatePlumbing(bool byIndex) {
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    if (byIndex) {
      g.InputCurrentIndex(kPlumbing) = -2;
    } else {
      g.InputFifo(kPlumbing) = 0;
    }
    g.InputCurrentIndex(kPaint) = 1;
    ASSERT_TRUE(SaveLifoInputsFileAndSetup(g.CurrentInputsFile).ok);
    Open();
  }
  // Report 18a's sheet of `period`: the proof checked against its captions, and each pool's
  // split as the proof shows it.
  std::map<Integer, Split> Report18a(Integer period) {
    Open();
    WorkbookGrid book;
    const Report18aBuildResult built = BuildReport18aWorkbook(book);
    EXPECT_TRUE(built.completed) << built.failure;
    std::map<Integer, Split> splits;
    for (Long s = 1; s <= book.NumSheets(); ++s) {
      book.SetSheet(s);
      const std::string where = "Report 18a sheet " + book.SheetName(s);
      const Long proof = CheckProofAgainstCaptions(book, where);
      EXPECT_NE(proof, 0) << where;
      if (s != static_cast<Long>(g.PeriodsClosed) + (built.projected ? 1 : 0) - period + 1) continue;
      // PLUMBING's column as shown, line item by line item and proof line by proof line.
      plumbingShown.clear();
      for (Long r = 7; r <= proof + 5; ++r) {
        if (r > kExpenseRow && r <= proof) continue;
        plumbingShown.emplace_back(book.TextRC(r, 1), book.TextRC(r, kFirstPoolColumn + kPlumbing - 1));
      }
      for (Long c = kFirstPoolColumn; !book.TextRC(5, c).empty(); ++c) {
        Split& split = splits[static_cast<Integer>(std::stoi(book.TextRC(5, c)))];
        split.inflation = Read(book, proof + 3, c).value;
        split.erosion = Read(book, proof + 5, c).value;
        if (book.TextRC(proof + 6, 1) == "C/Y exp.(income) due to inflator index effect")
          split.inflator = Read(book, proof + 6, c).value;
        split.expense = Read(book, kExpenseRow, c).value;
        // Every pool shows a figure (or n/a) on the inflation line: a 0 shows as 0.
        EXPECT_NE(book.TextRC(proof + 3, c), "") << where << " pool " << book.TextRC(5, c);
      }
      // PAINT & SUNDRIES at an index of exactly 1: no inflation, shown as 0.
      EXPECT_EQ(book.TextRC(proof + 3, kFirstPoolColumn + kPaint - 1), "0") << where;
    }
    return splits;
  }
  // Report 19's breakdown of `period`, all pools, rows by pools.
  std::map<Integer, Split> Report19(Integer period) {
    Open();
    WorkbookGrid book;
    Report19Parameters run;
    run.firstPool = 1;
    run.lastPool = g.PoolCount;
    run.firstPeriod = run.lastPeriod = period;
    run.rowsFor = "P";
    const Report19RunResult r = RunReport19(book, run);
    EXPECT_TRUE(r.completed) << r.failure;
    std::map<Integer, Split> splits;
    for (Long row = 10; row <= r.detailRow; ++row) {
      const String pool = Trim(book.TextRC(row, 1));
      if (pool.empty() || pool.find_first_not_of("0123456789") != String::npos) continue;
      Split& split = splits[static_cast<Integer>(std::stoi(pool))];
      // A single index cost company: inflation, erosion, expense.
      split.inflation = book.NumberRC(row, 3);
      split.erosion = book.NumberRC(row, 4);
      split.expense = book.NumberRC(row, 5);
    }
    return splits;
  }
  // Both reports split every pool's expense alike, into parts that add up to the expense.
  void ExpectOneSplit(Integer period, double plumbingExpense) {
    const std::map<Integer, Split> a = Report18a(period);
    const std::map<Integer, Split> b = Report19(period);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 5u);
    for (const auto& [pool, x] : a) {
      SCOPED_TRACE("pool " + std::to_string(pool));
      const Split& y = b.at(pool);
      EXPECT_NEAR(x.expense, y.expense, 0.5);
      EXPECT_NEAR(x.inflation, y.inflation, 1.0);
      EXPECT_NEAR(x.erosion, y.erosion, 1.0);
      EXPECT_NEAR(x.inflation + x.erosion + x.inflator, x.expense, 1.0);
      EXPECT_NEAR(y.inflation + y.erosion, y.expense, 1e-6);
    }
    // The liquidated pool: its whole expense is the liquidation's.
    EXPECT_NEAR(b.at(kPlumbing).expense, plumbingExpense, 0.5);
    EXPECT_NEAR(b.at(kPlumbing).erosion, plumbingExpense, 0.5);
    EXPECT_EQ(b.at(kPlumbing).inflation, 0);
    EXPECT_EQ(a.at(kPlumbing).inflation, 0);
  }
  // `withoutFifo`: PLUMBING has no FIFO and keeps its index in the file, which the close
  // says it does not store.
  void Close(bool withoutFifo) {
    Open();
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains(g.CurrentInputsFile), vbYes);
    if (withoutFifo) dialogs.ExpectMsgBox(kIndexNotTakenTitle, TextMatch::Contains("\r\nPool 2 - PLUMBING: index "), vbYes);
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
    Open();
    ASSERT_EQ(g.PeriodName(g.PeriodsClosed), "12/31/2016");
  }
  // The expense the close booked for PLUMBING in 2016.
  double BookedPlumbingExpense() {
    Open();
    g.CurrentPool = kPlumbing;
    g.PoolIndex = kPlumbing;
    EXPECT_TRUE(GetLapse().ok);
    EXPECT_EQ(g.LifoInventory(g.PeriodsClosed), 0);
    return g.LifoExpense(g.PeriodsClosed);
  }

  testing::TempDir root;
  std::string prog = root.path() + "/prog";
  std::string folder;
  ScopedFixedClock clock{DateSerial(2017, 2, 1) + 0.5};
  // The liquidated pool's column of the last Report 18a sheet of the period asked for: each
  // line's label and the text shown.
  std::vector<std::pair<std::string, std::string>> plumbingShown;
};

// The lines of a liquidated pool's column that say n/a, the period having no index of its own
// (its index as the engine took it, or as the close stores it, tells no price change) and no
// share of the expense being inflation.
void ExpectLiquidatedColumn(const std::vector<std::pair<std::string, std::string>>& shown, const std::string& sheet) {
  const std::set<std::string> notApplicable = {"Current year deflator index",
                                               "Current year cumulative deflator index",
                                               "Current year cumulative inflator index",
                                               "Current year inflation(deflation)",
                                               "C/Y expense(income) due to inflation",
                                               "C/Y cum. def. index minus avg. index of layers eroded"};
  size_t seen = 0;
  for (const auto& [label, text] : shown) {
    if (notApplicable.count(label) == 0) continue;
    ++seen;
    EXPECT_EQ(Trim(text), "n/a") << sheet << ": " << label;
  }
  EXPECT_EQ(seen, notApplicable.size()) << sheet;
}

// PLUMBING liquidated as the period under way, then closed: the projected and the booked
// expense are the FIFO left (all reserve now; none for a FIFO of 0) less last period's reserve.
void ProjectAndClose(LiquidationSplitTest& t, bool byIndex) {
  t.LiquidatePlumbing(byIndex);
  g.CurrentPool = kPlumbing;
  g.PoolIndex = kPlumbing;
  ASSERT_TRUE(GetLapse().ok);
  const double projected = (byIndex ? 820400 : 0) - g.LifoReserve(g.PeriodsClosed);
  t.ExpectOneSplit(g.PeriodsClosed + 1, projected);
  const std::vector<std::pair<std::string, std::string>> projectedSheet = t.plumbingShown;
  ExpectLiquidatedColumn(projectedSheet, "projected");
  t.Close(!byIndex);
  const double booked = t.BookedPlumbingExpense();
  EXPECT_NEAR(booked, projected, 0.5);
  t.ExpectOneSplit(g.PeriodsClosed, booked);
  ExpectLiquidatedColumn(t.plumbingShown, "closed");
  // One liquidated period, shown one way before and after its close.
  EXPECT_EQ(t.plumbingShown, projectedSheet);
}

TEST_F(LiquidationSplitTest, ByTheIndexMinusTwoWithItsFifoKept) { ProjectAndClose(*this, true); }

TEST_F(LiquidationSplitTest, ByAFifoOfZero) { ProjectAndClose(*this, false); }

// A company pricing its layers at the prior cumulative index (PRAIRIE EQUIPMENT): every sheet's
// proof, with its line for the inflator index effect, is what its captions say, and that line
// shows a 0 for a pool without the effect instead of a blank.
TEST(Report18aProof, EverySheetOfADualIndexCompanyIsWhatItsCaptionsSay) {
  testing::TempDir root;
  const std::string prog = root.path() + "/prog";
  const tw::test_support::ScopedDialogsAndFolder restore;
  fs::create_directories(prog);
  fs::current_path(prog);
  const std::string folder = root.path() + "/data/PrairieEquipment/";
  fs::create_directories(folder);
  fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/PrairieEquipment", folder, fs::copy_options::recursive);
  ResetSharedState();
  g.WherePath = g.DiskDriveDefault = g.OrigDiskDriveDefault = folder;
  g.WhereFile = folder + "coinfow.dat";
  ASSERT_TRUE(ReadCompanySetup().ok);
  WorkbookGrid book;
  const Report18aBuildResult built = BuildReport18aWorkbook(book);
  ASSERT_TRUE(built.completed) << built.failure;
  Long inflatorLines = 0;
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    book.SetSheet(s);
    const Long proof = CheckProofAgainstCaptions(book, "Report 18a sheet " + book.SheetName(s));
    ASSERT_NE(proof, 0);
    if (book.TextRC(proof + 6, 1) != "C/Y exp.(income) due to inflator index effect") continue;
    ++inflatorLines;
    for (Long c = kFirstPoolColumn; !book.TextRC(5, c).empty(); ++c)
      EXPECT_NE(book.TextRC(proof + 6, c), "") << book.SheetName(s) << " pool " << book.TextRC(5, c);
  }
  EXPECT_GT(inflatorLines, 0);
  fs::current_path(fs::temp_directory_path());
  ResetSharedState();
}

}  // namespace
}  // namespace tw
