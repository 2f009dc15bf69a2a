/*
 * Splits the sheet's dollars into pools in two passes over the category rows. The first adds up
 * slot 0 amounts by general category, and the finished totals give each category a pool number;
 * the second copies each row's slot 0 figures into that pool's slot and names the pool. The
 * new-series category numbers are then read from those names, so naming must be finished first.
 * All of it runs inside the trap, with place carrying the current row and pool.
 */
#include "ipic/computations/five_percent_pooling.h"

#include <array>
#include <cmath>
#include <string_view>

#include "core/state/shared_state.h"
#include "ipic/computations/general_category.h"
#include "ipic/computations/ipic_trap.h"
#include "ipic/computations/run_hooks.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

constexpr Integer kOldCpiGroups = 11;
constexpr Integer kNewCpiGroups = 12;
// Also the size of the per-category arrays in CPI runs, where a category outside 1 to 15 raises an
// error instead of being counted.
constexpr Integer kPpiGroups = 15;

// A row name as a pool name: one trailing ":" dropped.
String WithoutTrailingColon(const String& name) {
  if (!name.empty() && name.back() == ':') return name.substr(0, name.size() - 1);
  return name;
}

struct Rename {
  std::string_view contains;
  std::string_view becomes;
};
// Major-group names of CPI pools, tested in turn on the name the previous test left.
constexpr std::array kMajorGroupNames{
    Rename{"FUEL", "HOUSEHOLD"},
    Rename{"EDUCATION", "EDUCATIONAL & COMMUNICATION"},
    Rename{"INFORMATION", "EDUCATIONAL & COMMUNICATION"},
    Rename{"TOBACCO", "OTHER GOODS & SERVICES"},
    Rename{"PERSONAL", "OTHER GOODS & SERVICES"},
};

// The name is upper-cased for the test, so the words in the table must be in capitals. A hit
// replaces the whole name: "Fuel oil & other fuels" becomes HOUSEHOLD. A name without these words
// comes back as it was.
String MajorGroupName(String name) {
  for (const Rename& r : kMajorGroupNames) {
    if (UCase(name).find(r.contains) != String::npos) name = String(r.becomes);
  }
  return name;
}

struct CategoryWord {
  std::string_view word;
  Integer first;
  Integer last;
};
// New CPI series: which general categories a pool takes by a word in its name.
constexpr std::array kCategoryWords{
    CategoryWord{"FOOD", 1, 1},       CategoryWord{"FUEL", 2, 3},           CategoryWord{"HOUSEHOLD", 2, 3},
    CategoryWord{"APPAREL", 4, 4},    CategoryWord{"TRANSPORTATION", 5, 5}, CategoryWord{"MEDICAL", 6, 6},
    CategoryWord{"RECREATION", 7, 7}, CategoryWord{"EDUCATION", 8, 9},      CategoryWord{"OTHER GOODS", 10, 12},
};

}  // namespace

void RunPoolingTest(BArray<Integer>& runFlags, Integer& cpiInUse, Integer& ppiInUse, Integer firstCategoryRow,
                    Integer lastCategoryRow, BArray2<Integer>& ipicRowPool, BArray2<Double>& lineFifo,
                    BArray3<Single>& poolCategoryIndex, Integer& ipicPoolCount, Integer& restPool,
                    BArray<String>& ipicPoolName, const BArray<String>& categoryName,
                    const BArray<String>& categoryCode) {
  // Declared outside the body because the trap reads it after an error has left the body.
  IpicTrapPlace place;
  RunHooks& hooks = IpicRunHooks();
  RunUnderIpicTrap("RunPoolingTest", place, [&] {
    Integer table = cpiInUse != 0 ? 1 : 2;
    if (g.NewCpiSeries != 0) table = 0;
    runFlags(7) = 1;
    // Must come before the first GeneralCategoryOfRow call, which from here on uses the
    // major-group table in both CPI series.
    if (cpiInUse != 0) cpiInUse = 2;
    Integer groupCount = cpiInUse != 0 ? kOldCpiGroups : kPpiGroups;
    if (g.NewCpiSeries != 0) groupCount = kNewCpiGroups;

    // Totals by general category.
    BArray<Double> groupFifo(1, kPpiGroups);
    Double sheetTotal = 0;
    Integer category = 0;
    for (Integer row = firstCategoryRow; row <= lastCategoryRow; ++row) {
      place.row = row;
      hooks.Pump();
      Double amount = 0;
      if (std::abs(lineFifo(0, row)) > PresenceEpsilon) {
        amount = lineFifo(0, row);
        sheetTotal += amount;
      }
      if (amount == 0) continue;
      place.detail = categoryCode.Get(row);
      GeneralCategoryOfRow(cpiInUse, ppiInUse, row, category, categoryCode);
      groupFifo(category) += amount;
      // The heading walk can give category 12 in an old-series run that starts from 11 groups;
      // without this the loops below would pass over it.
      if (category > groupCount) groupCount = category;
    }
    place.row = 0;
    // Cleared so that a later error is not recorded with the code of the last row that had
    // dollars.
    place.detail.clear();

    // The 5% test.
    const Double threshold = sheetTotal / 20;
    BArray<Integer> groupPool(1, kPpiGroups);
    Integer poolsFormed = 0;
    Integer largestPool = 0;
    Integer largestGroup = 0;
    Double largestFifo = 0;
    Double restFifo = 0;
    for (Integer k = 1; k <= groupCount; ++k) {
      // With a sheet total of 1000 the threshold is 50. Categories of 600, 310, 45 and 45 give
      // pools 1 and 2 and a rest of 90, which becomes pool 3. With 600, 350, 30 and 20 the rest is
      // exactly 50, not above it, and joins pool 1.
      if (groupFifo(k) >= threshold) {
        ++poolsFormed;
        groupPool(k) = poolsFormed;
        // On a tie the lower category stays the largest.
        if (groupFifo(k) > largestFifo) {
          largestFifo = groupFifo(k);
          largestPool = poolsFormed;
          largestGroup = k;
        }
      } else {
        restFifo += groupFifo(k);
      }
    }
    if (restFifo > threshold) {
      ++poolsFormed;
      restPool = poolsFormed;
    } else {
      restPool = largestPool;
    }
    for (Integer k = 1; k <= groupCount; ++k) {
      if (groupPool(k) == 0) groupPool(k) = restPool;
    }
    ipicPoolCount = poolsFormed;

    // Every row to its pool.
    for (Integer row = firstCategoryRow; row <= lastCategoryRow; ++row) {
      place.row = row;
      hooks.Pump();
      GeneralCategoryOfRow(cpiInUse, ppiInUse, row, category, categoryCode);
      // The range is tested before groupPool is read, so a row left at category 0 is skipped
      // rather than raising a bounds error.
      if (category <= 0 || category > kPpiGroups || groupPool(category) <= 0) continue;
      const Integer p = groupPool(category);
      place.pool = p;
      ipicRowPool(p, row) = p;
      // The first row to reach a category sets its number; a positive number already there is
      // kept.
      if (g.CategoryPoolNumber(table, category) <= 0) g.CategoryPoolNumber(table, category) = p;
      if (Trim(ipicPoolName(p)).empty()) {
        String name = WithoutTrailingColon(categoryName(row));
        if (cpiInUse == 2) name = MajorGroupName(name);
        // The row met first may belong to a small category merged into the largest pool; the pass
        // after this loop replaces the name in that case.
        if (p == restPool) name = restPool == largestPool ? name + " & ALL OTHER" : String("ALL OTHER");
        ipicPoolName(p) = name;
      }
      if (lineFifo(0, row) != 0) lineFifo(p, row) = lineFifo(0, row);
      if (g.SecondDollarColumn != 0 && g.LineSecondFifo(0, row) != 0) g.LineSecondFifo(p, row) = g.LineSecondFifo(0, row);
      if (g.RowPresentInPool(0, row) != 0) g.RowPresentInPool(p, row) = g.RowPresentInPool(0, row);
      for (Integer slot = g.CurrentYearSlot - 1; slot <= g.CurrentYearSlot; ++slot) {
        if (poolCategoryIndex(0, slot, row) > 0) poolCategoryIndex(p, slot, row) = poolCategoryIndex(0, slot, row);
      }
      if (ppiInUse != 0) g.RowInPool(p, row) = 1;
    }
    place.row = 0;
    place.pool = 0;

    // The largest pool that also takes the rest is named after its own first row.
    if (restPool == largestPool) {
      for (Integer row = firstCategoryRow; row <= lastCategoryRow; ++row) {
        place.row = row;
        GeneralCategoryOfRow(cpiInUse, ppiInUse, row, category, categoryCode);
        if (category == largestGroup) {
          ipicPoolName(largestPool) = WithoutTrailingColon(categoryName(row)) + " & ALL OTHER";
          break;
        }
      }
      place.row = 0;
    }

    // New CPI series: the pool numbers of the 12 categories from the pools' names.
    if (cpiInUse == 2 && g.NewCpiSeries == 1) {
      Integer otherPool = 0;
      for (Integer k = 1; k <= poolsFormed; ++k) {
        if (UCase(ipicPoolName(k)).find("OTHER") != String::npos) otherPool = k;
      }
      // Replaces the numbers the row loop stored in this table. The default has to go in first, so
      // that pools with a category word in their name can then claim theirs: EDUCATIONAL &
      // COMMUNICATION contains EDUCATION and takes 8 and 9.
      for (Integer c = 1; c <= kNewCpiGroups; ++c) g.CategoryPoolNumber(0, c) = otherPool;
      for (Integer k = 1; k <= poolsFormed; ++k) {
        const String name = UCase(ipicPoolName(k));
        for (const CategoryWord& w : kCategoryWords) {
          if (name.find(w.word) == String::npos) continue;
          for (Integer c = w.first; c <= w.last; ++c) g.CategoryPoolNumber(0, c) = k;
        }
      }
    }
    runFlags(7) = 1;

    // The company's pool count and input arrays grow to the group count, not to the pools
    // formed (a kept rule): every pool the run can form has its inputs, which the hand-over
    // to the LIFO inputs fills.
    if (g.PoolCount < groupCount) {
      g.PoolCount = groupCount;
      for (BArray<Double>* a : {&g.InputFifo, &g.InputCurrentIndex, &g.InputLayerPricingIndex,
                                &g.InputLifoCostComplement, &g.InputFifoCostComplement}) {
        a->ReDimPreserve(g.PoolCount);
      }
    }
  });
}

}  // namespace tw
