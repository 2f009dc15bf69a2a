// Phase 6: the PPI category tree, missing pool numbers (the question that switches on
// automatic pooling), the 5% pooling test, the pool totals, the pools in the run and the
// grand total of the 10% test.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "core/files/ipic_info.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/computations/general_category.h"
#include "ipic/computations/five_percent_pooling.h"
#include "ipic/computations/report_common.h"
#include "ipic/driver/ipic_run_internal.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {


// Leaf marks and component lists of the PPI rows.
void BuildPpiTree(IpicRunContext& run) {
  const long first = g.FirstCategoryRow;
  const long last = g.CategoryRowIndex;
  // Leaf marks: a middle-level row is made of others when a later, longer code contains it.
  std::unordered_set<String> insideLater;  // every shorter piece of the codes below the row
  bool laterCode = false;                  // some later code is not empty
  for (long r = last; r >= first; --r) {
    Host().Pump();
    const Integer level = g.CategoryLevel(r);
    const String& code = g.CategoryCode(r);
    if (level == 0) {
      g.CategoryListNumber(r) = 0;
    } else if (level == run.MaxCategoryLevel) {
      g.CategoryListNumber(r) = level;
    } else if (r < last) {
      const bool contained = code.empty() ? laterCode : insideLater.count(code) != 0;
      g.CategoryListNumber(r) = contained ? 0 : level;
    }
    for (std::size_t start = 0; start < code.size(); ++start) {
      for (std::size_t length = 1; start + length <= code.size() && length < code.size(); ++length) {
        insideLater.insert(code.substr(start, length));
      }
    }
    if (!code.empty()) laterCode = true;
  }
  // Components, from the most detailed levels up; a row is claimed once.
  std::vector<long> groupEnd(static_cast<std::size_t>(last - first + 1), last);
  for (long r = last - 1; r >= first; --r) {
    const std::size_t k = static_cast<std::size_t>(r - first);
    groupEnd[k] = Left(g.CategoryCode(r + 1), 2) != Left(g.CategoryCode(r), 2) ? r : groupEnd[k + 1];
  }
  std::vector<long> rowsOfLevel[10];
  for (long r = first; r <= last; ++r) {
    const Integer level = g.CategoryLevel(r);
    if (level >= 0 && level <= 9) rowsOfLevel[level].push_back(r);
  }
  std::vector<char> claimed(static_cast<std::size_t>(last - first + 1), 0);
  for (Integer level = std::min<Integer>(run.MaxCategoryLevel - 1, 9); level >= 0; --level) {
    for (long r : rowsOfLevel[level]) {
      Host().Pump();
      if (g.CategoryListNumber(r) != 0) continue;
      const String& code = g.CategoryCode(r);
      const long end = groupEnd[static_cast<std::size_t>(r - first)];
      for (long r2 = r + 1; r2 <= end; ++r2) {
        if (InStr(g.CategoryCode(r2), code) == 0) break;
        char& c = claimed[static_cast<std::size_t>(r2 - first)];
        if (c == 0) {
          g.RowRecoding(r) += "+" + std::to_string(r2);
          c = 1;
        }
      }
    }
    for (long r : rowsOfLevel[level]) {
      String& recoding = g.RowRecoding(r);
      if (!recoding.empty() && recoding[0] == '+') recoding[0] = ' ';
      recoding = Trim(recoding);
      if (recoding.empty()) g.CategoryListNumber(r) = g.CategoryLevel(r);
    }
  }
}

}  // namespace

FileResult WritePoolingSettings(IpicRunContext& run, Integer automatic) {
  run.PoolingSettingsPending = false;
  IpicSettingsAtStart& start = run.SettingsAtStart;
  IpicSettings& kept = start.Settings.value();
  kept.AutoPoolNumbers() = automatic;
  // With the run's pools kept as the company's (automatic pooling off), the pool numbers its
  // pooling gave the general categories are the company's as well: the table is written as
  // it stands, so that the pool number screen shows what the file holds.
  const bool runTable = automatic == 0 && run.PoolingTestRan;
  auto swapSettings = [&] {
    std::swap(static_cast<IpicSettings&>(g), kept);
    std::swap(g.TenPercentPools, start.TenPercentPools);
    if (!runTable) std::swap(g.CategoryPoolNumber, start.CategoryPoolNumber);
  };
  swapSettings();
  FileResult written;
  try {
    written = WriteIpicInfo();  // a failed write has told the user
  } catch (...) {
    swapSettings();
    throw;
  }
  swapSettings();
  return written;
}

namespace {

// Asks for automatic pooling when a row with dollars has no pool; false when the user
// declined (the run has ended).
bool CheckMissingPoolNumbers(IpicRunContext& run) {
  const Integer series = PoolNumberSeries();
  String label;
  if (g.CpiInUse != 0) label = " CPI ";
  if (g.PpiInUse != 0) label = " PPI ";
  Integer category = 0;
  for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      Host().Pump();
      GeneralCategoryOfRow(g.CpiInUse, g.PpiInUse, static_cast<Integer>(r), category, g.CategoryCode);
      if (category == 0) continue;
      if (g.SheetPoolNumber != 0) {
        g.IpicRowPool(p, r) = g.SheetPoolNumber;
      } else if (g.SheetHasPoolColumn == 0) {
        g.IpicRowPool(p, r) = CategoryPool(series, category);
      }
      const Double amount = g.SheetHasPoolColumn != 0 ? g.LineFifo(p, r) : g.LineFifo(0, r);
      if (g.IpicRowPool(p, r) != 0 || !HasDollars(amount) || p > kMaxPools || g.PoolName(p).empty()) continue;
      const String text = "Pool number assignment is not complete." + kRunBreak + kRunBreak +
                          "Your options are to either assign pool numbers to the" + label +
                          "General Categories or let Tarnwick to automatically determine IPIC Method pools using the "
                          "5% test." + kRunBreak + kRunBreak +
                          "Click on Yes if you want Tarnwick to automatically determine IPIC Method pools using the 5% "
                          "test." + kRunBreak + kRunBreak +
                          "Click on No to go to the Pool Maintenance Screen to assign pool numbers to the" + label +
                          "General Categories.";
      if (Host().Message(text, vbYesNo, "MISSING POOL NUMBERS") != vbYes) {
        return EndRun(run, IpicRunPoolNumbersNeeded);
      }
      g.AutoPoolNumbers() = 1;
      // The settings with automatic pooling on are written with the run's other files once
      // its reports are built (or alone when the run ends before that).
      run.PoolingSettingsPending = true;
      return true;
    }
  }
  return true;
}

template <typename T>
void CopyPoolZero(BArray2<T>& table, long pools) {
  BArray2<T> sized(table.LBound(1), pools, table.LBound(2), table.UBound(2));
  for (long r = table.LBound(2); r <= table.UBound(2); ++r) {
    if (table.LBound(1) == 0) sized(0, r) = table(0, r);
  }
  table = std::move(sized);
}

// Before the pooling test forms the pools: every per-pool table holds only the all-lines
// pool 0, sized for as many pools as the test can form.
void PreparePoolingTables() {
  const long pools = std::max<long>(g.IpicPoolCount, kGeneralCategoryCount);
  CopyPoolZero(g.LineFifo, pools);
  CopyPoolZero(g.LineSecondFifo, pools);
  CopyPoolZero(g.RowPresentInPool, pools);
  CopyPoolZero(g.RowInPool, pools);
  g.IpicRowPool.ReDim(1, pools, g.FirstCategoryRow, g.CategoryRowIndex);
  BArray3<Single> costs(0, pools, g.PoolCategoryIndex.LBound(2), g.PoolCategoryIndex.UBound(2),
                        g.PoolCategoryIndex.LBound(3), g.PoolCategoryIndex.UBound(3));
  for (long s = costs.LBound(2); s <= costs.UBound(2); ++s) {
    for (long r = costs.LBound(3); r <= costs.UBound(3); ++r) costs(0, s, r) = g.PoolCategoryIndex(0, s, r);
  }
  g.PoolCategoryIndex = std::move(costs);
}

Double GrandTotalOf(Double total) {
  const String& setting = g.TenPercentTestTotal();
  const Double n = ParseNumber(setting);
  if (!(n > 0)) return total;
  if (InStr(setting, "%") > 0) {
    if (n > 100) return total * n / 100;
    if (n < 100) return total / (n / 100);
    return total;
  }
  if (InStr(setting, ".") > 0) {
    if (n > 1) return total * n;
    if (n < 1) return total / n;
    return total;
  }
  return n < total ? total : n;
}

// A pool whose lines hold cost dollars but not one retail dollar has no FIFO inventory to
// carry that cost: its lines are named (row, code, pool, cost) and the run ends before
// anything of it is saved.
bool CostOnlyPoolsHaveRetail(IpicRunContext& run) {
  String rows;
  for (const IpicCostOnlyLine& line : g.CostOnlySheetLines) {
    const std::vector<Integer> pools = PoolsOfCostOnlyLine(line);
    if (std::any_of(pools.begin(), pools.end(), [](Integer p) { return g.PoolFifoTotal.Get(p) == 0; }))
      rows += kRunBreak + CostOnlyLineText(line);
  }
  if (rows.empty()) return true;
  Host().Message("These rows of the IPIC data input sheet hold cost dollars but no retail dollars, and no line of "
                 "their pool has retail dollars, so the pool has no FIFO inventory to carry their cost:" +
                     rows + kRunBreak + kRunBreak +
                     "Nothing of this run was saved. Enter the lines' retail dollars in the IPIC data input sheet "
                     "and run the calculation again.",
                 vbOKOnly, kCostOnlyLinesTitle);
  return EndRun(run, IpicRunAbandoned);
}

}  // namespace

bool AssignPools(IpicRunContext& run) {
  Host().PercentValue(30);
  if (g.PpiInUse != 0) BuildPpiTree(run);
  Host().PercentValue(33);
  const long poolTables = std::max<long>(kMaxIpicPools, g.IpicPoolCount);
  g.PoolIpicIndex.ReDim(1, 2, 0, poolTables);
  g.InflatorPoolIpicIndex.ReDim(1, 2, 0, poolTables);
  if (g.AutoPoolNumbers() == 0 && !CheckMissingPoolNumbers(run)) return false;
  g.RowInPool.ReDim(0, g.IpicPoolCount, g.FirstCategoryRow, g.CategoryRowIndex);
  if (g.AutoPoolNumbers() != 0) {
    PreparePoolingTables();
    run.PoolingTestRan = true;
    Integer restPool = 0;
    const std::size_t before = g.IpicRunErrors.size();
    RunPoolingTest(g.RunFlags, g.CpiInUse, g.PpiInUse, g.FirstCategoryRow, g.CategoryRowIndex, g.IpicRowPool,
                   g.LineFifo, g.PoolCategoryIndex, g.IpicPoolCount, restPool, g.IpicPoolName, g.CategoryName,
                   g.CategoryCode);
    if (!NoRecordedFailure(run, before)) return false;
    if (g.IpicStatus == IpicRunPoolNumbersNeeded) return EndRun(run, IpicRunPoolNumbersNeeded);
    // The test put each category row, with every sheet line of it, into one pool.
    for (IpicSheetLineDollars& line : g.SheetLineDollars) {
      line.pool = 0;
      for (Integer p = 1; p <= g.IpicPoolCount && line.pool == 0; ++p)
        if (g.IpicRowPool.Get(p, line.row) == p) line.pool = p;
    }
  }

  const long totals = std::max<long>(kMaxIpicPools, g.IpicPoolCount);
  g.PoolFifoTotal.ReDim(0, totals);
  g.PoolSecondFifoTotal.ReDim(0, totals);
  g.PoolInRun.ReDim(1, g.IpicPoolCount);
  g.TotalPoolFifo = 0;
  // The tokens of lines with a second amount only count the line, never a dollar of the
  // pool's FIFO (the 5% test gave a line the dollars of the all-lines pool when it has any).
  const auto placeholderOf = [&run](Integer p, long r) {
    const auto at = run.PlaceholderFifo.find({run.PoolingTestRan && g.LineFifo(0, r) != 0 ? 0 : p, r});
    return at == run.PlaceholderFifo.end() ? 0.0 : at->second;
  };
  for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
    // A line's cost dollars are its pool's whether or not a token counts the line (the 5%
    // test's pools take a line's dollars from the all-lines pool, which holds none for a line
    // with cost dollars alone): every cost dollar of the sheet is in a pool.
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      const bool fifo = HasDollars(g.LineFifo(p, r));
      const bool cost = g.SecondDollarColumn != 0 && HasDollars(g.LineSecondFifo(p, r));
      if (fifo) g.PoolFifoTotal(p) += g.LineFifo(p, r) - placeholderOf(p, r);
      if (g.SecondDollarColumn != 0 && (fifo || (cost && g.SecondDollarColumn == 1)))
        g.PoolSecondFifoTotal(p) += g.LineSecondFifo(p, r);
      if (fifo || cost) g.PoolInRun(p) = 1;
    }
    if (g.PoolInRun(p) != 0) g.TotalPoolFifo += g.PoolFifoTotal(p);
  }
  g.GrandTotalFifo = GrandTotalOf(g.TotalPoolFifo);
  return CostOnlyPoolsHaveRetail(run);
}

}  // namespace tw
