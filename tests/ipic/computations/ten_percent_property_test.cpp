// Random category lists through every pool of a run: the method never crashes or hangs,
// changes nothing but the current pool's column and the run items it owns, fails only for
// a documented cause, and gives the same results whether the run's host yields or not.
#include <random>

#include "tests/ipic/computations/ten_percent_test_support.h"

namespace tw::test_support {
namespace {

constexpr Integer kPools = 3;
constexpr Integer kRows = 200;

// What a call may not touch, taken before it.
struct Snapshot {
  // `Take` fills these members by position. Their order must match its list: two neighbours of the
  // same type that are swapped still compile, but then the wrong arrays are compared.
  BArray2<Integer> rowIndexUse, rowTenPctState, rowTenPctFlag, ipicRowPool, rowInPool, rowPresent;
  BArray2<Double> lineFifo, rolledUpFifo;
  BArray2<String> rollUpMarks;
  BArray3<Single> poolCategoryIndex;
  BArray<String> code, recoding, name;
  BArray<Integer> level, listNumber, runFlags, tenPercentPools, poolMaxLevel;

  static Snapshot Take() {
    return Snapshot{g.RowIndexUse,     g.RowTenPctState,  g.RowTenPctFlag,      g.IpicRowPool, g.RowInPool,
                    g.RowPresentInPool, g.LineFifo,       g.RolledUpFifo,       g.RollUpMarks, g.PoolCategoryIndex,
                    g.CategoryCode,    g.RowRecoding,     g.CategoryName,       g.CategoryLevel, g.CategoryListNumber,
                    g.RunFlags,        g.TenPercentPools, g.PoolMaxLevel};
  }
};

// The first index is the pool; everything outside pool `p` must be equal, and the first difference
// is reported with its place. The bounds come from `before`, so both arrays need the same shape.
template <typename T>
::testing::AssertionResult OnlyColumn(const char* what, const BArray2<T>& before, const BArray2<T>& after,
                                      long p) {
  for (long i = before.LBound(1); i <= before.UBound(1); ++i) {
    if (i == p) continue;
    for (long j = before.LBound(2); j <= before.UBound(2); ++j) {
      if (!(before(i, j) == after(i, j))) {
        return ::testing::AssertionFailure() << what << "(" << i << ", " << j << ") changed in the call for pool " << p;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Compares the bounds first, so arrays of different size are unequal and never read out of range.
template <typename T>
bool Same(const BArray<T>& a, const BArray<T>& b) {
  if (a.LBound() != b.LBound() || a.UBound() != b.UBound()) return false;
  for (long i = a.LBound(); i <= a.UBound(); ++i) {
    if (!(a(i) == b(i))) return false;
  }
  return true;
}

// Uses the bounds of `a` for both arrays, which must therefore have the same shape.
template <typename T>
bool Same(const BArray2<T>& a, const BArray2<T>& b) {
  for (long i = a.LBound(1); i <= a.UBound(1); ++i) {
    for (long j = a.LBound(2); j <= a.UBound(2); ++j) {
      if (!(a(i, j) == b(i, j))) return false;
    }
  }
  return true;
}

class CountingHooks : public RunHooks {
 public:
  long yields = 0;
  void Yield() override { ++yields; }

 protected:
  // Each reading is an hour later than the one before, so any waiting time measured between two
  // readings has passed, and the test does not depend on the machine's speed.
  Clock::time_point Now() const override { return Clock::time_point{std::chrono::hours(++tick_)}; }

 private:
  // Mutable because `Now` is const but has to advance the clock.
  mutable long tick_ = 0;
};

class PropertyTest : public TenPercentTest {
 protected:
  // A random list of kRows rows, as the driver leaves the run state before the pool loop.
  void RandomList(std::mt19937& random, bool ppi) {
    // PPI lists start at row 1 and CPI lists at row 101, as in the hand-written tests.
    const Integer first = ppi ? 1 : 101;
    const Integer last = static_cast<Integer>(first + kRows - 1);
    List(first, last, kPools, 1, 100);
    // Cleared because the row loop below builds each pool's deepest level anew.
    g.PoolMaxLevel.Clear();
    // Gives 0 to n - 1; n must be positive.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    if (ppi) {
      Ppi();
    } else {
      g.CpiInUse = 1 + pick(2);
      g.PpiInUse = 0;
      g.PpiCodesFound = 0;
      g.NewCpiSeries = pick(2);
    }
    static const char* const kHeadings[] = {"FOOD & BEVERAGES", "APPAREL", "RECREATION", "MEDICAL CARE COMMODITIES"};
    // Holds the codes from level 0 down to the current row, so a row can extend its parent's code.
    std::vector<std::string> stack;  // code of each level on the current branch
    Integer level = 0;
    for (Integer r = first; r <= last; ++r) {
      // A row goes at most one level deeper than the row above but may rise to any level: after
      // level 2 the draw is 0 to 3. The cap is 5. Without this limit a level could be skipped, and
      // `stack[level - 1]` would hold no parent code.
      level = static_cast<Integer>(r == first ? 0 : std::min(5, pick(static_cast<int>(level) + 2)));
      stack.resize(static_cast<std::size_t>(level) + 1);
      std::string code;
      if (level == 0) {
        const int group = 1 + pick(15);
        code = (group < 10 ? "0" : "") + std::to_string(group);
      } else {
        // One digit per level, with a fixed "1" added at level 3: "02", "027", "0273", "027351".
        code = stack[static_cast<std::size_t>(level) - 1] + std::to_string(pick(10)) + (level == 3 ? "1" : "");
      }
      // Stored before the oddities below, so the children of a row with a blanked code still get a
      // proper code.
      stack[static_cast<std::size_t>(level)] = code;
      const int oddity = pick(40);
      if (oddity == 0) code.clear();
      if (oddity == 1) code = "    ";
      if (oddity == 2 && !ppi) code = "AB";
      // In a PPI run such a code makes `CollectPoolPpiCodes` fail and ends the call. It is limited
      // to one row and one list in ten, so that the later steps are exercised too.
      if (ppi && r == first + 7 && pick(10) == 0) code = "AB";  // names no commodity group
      g.CategoryLevel(r) = level;
      g.CategoryCode(r) = code;
      g.CategoryListNumber(r) = static_cast<Integer>(pick(4) == 0 ? 0 : 1 + pick(20));
      g.CategoryName(r) = pick(8) == 0 ? kHeadings[pick(4)] : "ITEM " + std::to_string(r);
      const Integer pool = static_cast<Integer>(1 + pick(kPools));
      g.IpicRowPool(pool, r) = pool;
      g.RowInPool(pool, r) = 1;
      if (pick(10) == 0) {
        // The next pool in the circle, 1 to 2, 2 to 3, 3 to 1, so never the row's first pool
        // again.
        const Integer other = static_cast<Integer>(1 + (pool % kPools));
        g.IpicRowPool(other, r) = other;
        g.RowInPool(other, r) = 1;
      }
      for (Integer p = 1; p <= kPools; ++p) {
        // Rows of the pool get an amount, possibly 0; about one in thirty of the others gets one
        // too, to cover dollars in a column whose pool does not own the row.
        if (g.IpicRowPool(p, r) == p || pick(30) == 0) g.LineFifo(p, r) = RandomAmount(random);
        // Markers run from -2 to 2, and five rows in six have none for certain.
        g.RowPresentInPool(p, r) = static_cast<Integer>(pick(6) == 0 ? pick(5) - 2 : 0);
        for (Integer y = 1; y <= 2; ++y) {
          const int kind = pick(4);
          // A quarter of the indexes are missing, a quarter are 1.0, and the rest are whole
          // numbers from 90 to 149.
          g.PoolCategoryIndex(p, y, r) = kind == 0 ? 0.0F : kind == 1 ? 1.0F : static_cast<Single>(90 + pick(60));
        }
        if (g.IpicRowPool(p, r) == p && level > g.PoolMaxLevel(p)) g.PoolMaxLevel(p) = level;
      }
    }
    // Member lists: the next level's rows below, or bad input.
    for (Integer r = first; r <= last; ++r) {
      // A second loop, because a member list needs the levels of rows further down.
      std::string list;
      switch (pick(8)) {
        case 0:
        case 1:
        case 2:
          // Stops at the first row that is not deeper, so the list stays within the row's own
          // branch.
          for (Integer s = static_cast<Integer>(r + 1); s <= last && g.CategoryLevel(s) > g.CategoryLevel(r); ++s) {
            if (g.CategoryLevel(s) == g.CategoryLevel(r) + 1) list += (list.empty() ? "" : "+") + std::to_string(s);
          }
          break;
        case 3: {
          // Empty tokens, letters, and numbers that name no row of the list.
          const char* bad[] = {"+", "++5", "ABC", "99999", "0", "-7"};
          list = bad[pick(6)];
          break;
        }
        case 4:
          list = std::to_string(r);  // itself (a special CPI line, or a cycle)
          break;
        case 5:
          list = std::to_string(first + pick(kRows)) + "+" + std::to_string(first + pick(kRows));  // may cycle
          break;
        default:
          break;
      }
      g.RowRecoding(r) = list;
    }
    g.TenPercentPools(0) = static_cast<Integer>(pick(3));
    // An entry is either 0 or the pool's own number.
    for (Integer p = 1; p <= kPools; ++p) g.TenPercentPools(p) = static_cast<Integer>(pick(3) == 0 ? 0 : p);
    g.CostComplementsRequired() = static_cast<Integer>(pick(2));
    g.CustomerCategoryList = static_cast<Integer>(pick(4) == 0);
    g.CategoryLinesUsed = static_cast<Integer>(pick(2));
    g.CategoryLinesPresent = static_cast<Integer>(pick(2));
    g.CategoryCodeLines(1) = g.CategoryCode(static_cast<Integer>(first + pick(kRows)));
    // The bars are spread over the range of the random amounts, so that some rows fall on either
    // side.
    g.TenPercentThreshold = static_cast<Double>(std::array{5, 50, 100, 400}[static_cast<std::size_t>(pick(4))]);
  }

  // Of nine draws, three are zero, two are the placeholders of either sign, one is negative, one
  // is large (1000 to 5999) and two are ordinary (1.25 to 300.25). The negative amount is
  // converted to Double before the minus sign; negating the unsigned value would wrap around.
  static Double RandomAmount(std::mt19937& random) {
    switch (random() % 9) {
      case 0:
      case 1:
      case 2: return 0;
      case 3: return PresenceEpsilon;
      case 4: return -PresenceEpsilon;
      case 5: return -static_cast<Double>(1 + random() % 50);
      case 6: return static_cast<Double>(1000 + random() % 5000);
      default: return static_cast<Double>(1 + random() % 300) + 0.25;
    }
  }

  // Runs every pool as the driver does; checks each call. False when a check failed.
  void RunPools(RunHooks* hooks) {
    // Keeps the hooks that were installed so they can be put back after the pools; a null argument
    // means a run without a host that yields.
    RunHooks* before = SetIpicRunHooks(hooks);
    Snapshot t = Snapshot::Take();
    for (Integer p = 1; p <= kPools; ++p) {
      g.PoolIndex = p;
      // The state after one pool is the state before the next, so it is moved on instead of being
      // copied again. `t` is not read until it is filled anew after the call.
      const Snapshot s = std::move(t);
      ApplyTenPercentMethod(TenPercentArgsOfRun());
      t = Snapshot::Take();
      EXPECT_TRUE(OnlyColumn("RowIndexUse", s.rowIndexUse, t.rowIndexUse, p));
      EXPECT_TRUE(OnlyColumn("RowTenPctState", s.rowTenPctState, t.rowTenPctState, p));
      EXPECT_TRUE(OnlyColumn("RowTenPctFlag", s.rowTenPctFlag, t.rowTenPctFlag, p));
      EXPECT_TRUE(OnlyColumn("IpicRowPool", s.ipicRowPool, t.ipicRowPool, p));
      EXPECT_TRUE(OnlyColumn("RowInPool", s.rowInPool, t.rowInPool, p));
      EXPECT_TRUE(OnlyColumn("LineFifo", s.lineFifo, t.lineFifo, p));
      EXPECT_TRUE(OnlyColumn("RolledUpFifo", s.rolledUpFifo, t.rolledUpFifo, p));
      EXPECT_TRUE(OnlyColumn("RollUpMarks", s.rollUpMarks, t.rollUpMarks, p));
      // Compared whole, the current pool's column included: the markers are input and no step may
      // write them.
      EXPECT_TRUE(Same(s.rowPresent, t.rowPresent));
      for (long q = 0; q <= kPools; ++q) {
        if (q == p) continue;
        for (long y = 1; y <= 2; ++y) {
          // Starts one row before the list to catch a write just below the first row.
          for (long r = g.FirstCategoryRow - 1; r <= g.CategoryRowIndex; ++r) {
            ASSERT_EQ(s.poolCategoryIndex(q, y, r), t.poolCategoryIndex(q, y, r)) << "pool " << q << " row " << r;
          }
        }
      }
      EXPECT_TRUE(Same(s.code, t.code) && Same(s.recoding, t.recoding) && Same(s.name, t.name) &&
                  Same(s.level, t.level) && Same(s.listNumber, t.listNumber) &&
                  Same(s.tenPercentPools, t.tenPercentPools) && Same(s.poolMaxLevel, t.poolMaxLevel));
      for (long i = 0; i <= 20; ++i) {
        // These three flags may change during a call; every other one from 0 to 20 must keep its
        // value.
        if (i == 9 || i == 13 || i == 14) continue;
        EXPECT_EQ(s.runFlags(i), t.runFlags(i)) << "RunFlags(" << i << ")";
      }
    }
    SetIpicRunHooks(before);
    // The only cause left: a PPI row whose code names no commodity group.
    for (const IpicRunError& e : g.IpicRunErrors) {
      EXPECT_EQ(e.procedure, "CollectPoolPpiCodes") << e.text << " at row " << e.row;
      EXPECT_EQ(e.number, kErrSubscript);
    }
    // The flag and the error list must agree: neither may be set without the other.
    EXPECT_EQ(g.ErrorFlag != 0, !g.IpicRunErrors.empty());
  }
};

TEST_F(PropertyTest, RandomListsThroughEveryPool) {
  std::vector<std::string> list{"PPI COMMODITY CATEGORIES", "COMMCODE____ NAME"};
  // Gives each of the 15 groups six codes, so every pool finds entries for its groups.
  for (int group = 1; group <= 15; ++group) {
    const std::string code = (group < 10 ? "0" : "") + std::to_string(group);
    for (const char* tail : {"", "1", "12", "121", "12101", "1210"}) list.push_back(code + tail + "      NAME");
  }
  PutLines("catname.ppi", list);
  // The fixed seed repeats the same draws from run to run, so a reported case number can be looked
  // up again.
  std::mt19937 random(4105);
  constexpr int kCases = 160;
  for (int n = 0; n < kCases; ++n) {
    // Even cases are PPI runs, odd ones CPI runs.
    const bool ppi = n % 2 == 0;
    call_.reset();
    // Errors, flags and the kept code list belong to one run. Left over from the case before, they
    // would fail the checks in `RunPools` or spare this case the reading of the file.
    g.ErrorFlag = 0;
    g.IpicRunErrors.clear();
    g.RunFlags.Clear();
    ForgetPpiCodeList();
    RandomList(random, ppi);
    const Snapshot start = Snapshot::Take();
    // Every eighth case, 20 of the 160, is run twice.
    const bool compareHooks = n % 8 == 0;
    CountingHooks hooks;
    RunPools(compareHooks ? &hooks : nullptr);
    // Stops at the first failing case, whose number is the one to reproduce.
    if (HasFailure()) {
      ADD_FAILURE() << "case " << n;
      return;
    }
    if (!compareHooks) continue;
    // Without a single yield the two runs would be the same kind of run, and comparing them would
    // prove nothing.
    EXPECT_GT(hooks.yields, 0);
    // The same run without a host that yields gives the same arrays.
    const Snapshot yielded = Snapshot::Take();
    // Taken before the reset below, for comparison with the second run's flag.
    const Integer flag = g.ErrorFlag;
    // Puts back what the pools may have changed. The lists, levels and markers need no restoring,
    // since `RunPools` has just checked that they kept their values.
    g.RowIndexUse = start.rowIndexUse;
    g.RowTenPctState = start.rowTenPctState;
    g.RowTenPctFlag = start.rowTenPctFlag;
    g.IpicRowPool = start.ipicRowPool;
    g.RowInPool = start.rowInPool;
    g.LineFifo = start.lineFifo;
    g.RolledUpFifo = start.rolledUpFifo;
    g.RollUpMarks = start.rollUpMarks;
    g.PoolCategoryIndex = start.poolCategoryIndex;
    g.RunFlags = start.runFlags;
    g.ErrorFlag = 0;
    g.IpicRunErrors.clear();
    RunPools(nullptr);
    const Snapshot plain = Snapshot::Take();
    EXPECT_EQ(g.ErrorFlag, flag);
    EXPECT_TRUE(Same(yielded.rowIndexUse, plain.rowIndexUse) && Same(yielded.rowTenPctState, plain.rowTenPctState) &&
                Same(yielded.rowTenPctFlag, plain.rowTenPctFlag) && Same(yielded.lineFifo, plain.lineFifo) &&
                Same(yielded.rolledUpFifo, plain.rolledUpFifo) && Same(yielded.rollUpMarks, plain.rollUpMarks) &&
                Same(yielded.rowInPool, plain.rowInPool) && Same(yielded.runFlags, plain.runFlags))
        << "case " << n;
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace tw::test_support
