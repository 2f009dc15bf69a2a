// Phases 10, 12, 13, 14 and 15: the result tables, the run summary with Report 23S and the
// PPI roll-up adjustments, the detail reports, the block of cumulative indexes handed over,
// and the run's files written once they are built.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/state/layer_pricing.h"
#include "core/files/ipic_info.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "ipic/computations/automatic_pools.h"
#include "ipic/computations/index_block.h"
#include "ipic/computations/report23.h"
#include "ipic/computations/report23s.h"
#include "ipic/computations/report24.h"
#include "ipic/computations/run_index.h"
#include "ipic/driver/ipic_run_internal.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

bool NoDollars(Integer p, long r) { return !HasDollars(g.LineFifo(p, r)); }
bool Contains(const String& text, const String& piece) { return InStr(text, piece) > 0; }

template <typename T>
void CreateLineTable(BArray2<T>& table) {
  table.ReDim(1, g.IpicPoolCount, g.FirstCategoryRow, g.CategoryRowIndex);
}

void PassA(Integer p) {
  const long first = g.FirstCategoryRow;
  for (long r = g.CategoryRowIndex - 1; r >= first + 2; --r) {
    if (g.IpicRowPool(p, r) != p || !(g.CategoryLevel(r - 1) < g.CategoryLevel(r)) ||
        !(g.CategoryLevel(r + 1) < g.CategoryLevel(r)) || !Contains(g.CategoryCode(r), g.CategoryCode(r - 1)) ||
        !NoDollars(p, r)) {
      continue;
    }
    long top = 0;
    for (long r2 = r - 1; r2 >= first; --r2) {
      if (Len(g.CategoryCode(r2)) <= 3) break;
      top = r2;
      if (!NoDollars(p, r2)) break;
      if (r2 == first) break;
      if (!(g.CategoryLevel(r2 - 1) < g.CategoryLevel(r2))) break;
      if (!Contains(g.CategoryCode(r2), g.CategoryCode(r2 - 1))) break;
      if (Contains(g.CategoryCode(r + 1), g.CategoryCode(r2 - 1))) break;
    }
    if (top <= 0) continue;
    g.RowCompanyPool(p, top) = 1;
    g.CategoryListNumber(top) = 1;
    if (g.LineFifo(p, r) == PresenceEpsilon && g.LineFifo(p, top) == 0) g.LineFifo(p, top) = PresenceEpsilon;
    for (long r3 = top + 1; r3 <= r; ++r3) {
      g.RowInPool(p, r3) = 0;
      if (g.LineFifo(p, r3) == PresenceEpsilon) g.LineFifo(p, r3) = 0;
    }
    r = top;
  }
}

void PassB(Integer p) {
  struct Heading {
    Long length;
    Long childMinimum;
  };
  static constexpr Heading kHeadings[] = {{3, 3}, {4, 4}, {6, 7}};
  const long last = g.CategoryRowIndex;
  for (long r = g.FirstCategoryRow; r <= last; ++r) {
    if (g.IpicRowPool(p, r) != p) continue;
    Host().Pump();
    if (g.LineFifo(p, r) == 0 && Contains(g.CategoryName(r), "Table 5")) g.RowInPool(p, r) = 0;
    for (const Heading& h : kHeadings) {
      if (g.LineFifo(p, r) != 0 || Len(g.CategoryCode(r)) != h.length) continue;
      for (long r2 = r + 1; r2 <= last; ++r2) {
        if (!(Len(g.CategoryCode(r + 1)) > h.childMinimum)) break;
        if (Contains(g.CategoryCode(r2), g.CategoryCode(r))) {
          if (g.LineFifo(p, r2) != 0) break;
          continue;
        }
        for (long r3 = r2 - 1; r3 >= r + 1; --r3) g.RowInPool(p, r3) = 0;
        break;
      }
    }
  }
}

}  // namespace

bool PrepareResults(IpicRunContext& run) {
  Host().PercentValue(55);
  run.RawCategoryIndex = BArray2<Single>();
  if (HasLayerPricingIndex(g.LayerPricingMethod)) run.InflatorRawCategoryIndex = BArray2<Single>();
  for (long r = g.MissingIndexMarks.LBound(); r <= g.MissingIndexMarks.UBound(); ++r) {
    if (g.MissingIndexMarks(r) >= "0") g.MissingIndexInUse = 1;
  }
  Host().PercentValue(60);
  Host().PercentValue(65);
  g.PoolMaxLevel.ReDim(0, std::max<long>(kMaxIpicPools, g.IpicPoolCount));
  for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
    g.PoolIndex = p;
    if (g.PoolInRun(p) == 0) continue;
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      if (g.IpicRowPool(p, r) == p && g.CategoryLevel(r) > g.PoolMaxLevel(p)) g.PoolMaxLevel(p) = g.CategoryLevel(r);
    }
  }
  CreateLineTable(g.RowIndexUse);
  CreateLineTable(g.RowTenPctFlag);
  CreateLineTable(g.RowTenPctState);
  CreateLineTable(g.TenPctMarkA);
  CreateLineTable(g.LineWeightSum);
  CreateLineTable(g.LineWeightedRelative);
  CreateLineTable(g.LineIndexFifo);
  CreateLineTable(g.RolledUpFifo);
  CreateLineTable(g.RollUpMarks);
  for (BArray<Double>* pool : {&g.PoolWeightSum, &g.PoolWeightedRelative, &g.PoolIpicDollars, &g.PoolIndexFifo}) {
    pool->ReDim(1, g.IpicPoolCount);
  }
  if (RunsInflatorIndex(g.LayerPricingMethod)) {
    CreateLineTable(g.InflatorLineWeightSum);
    CreateLineTable(g.InflatorLineWeightedRelative);
    CreateLineTable(g.InflatorLineIndexFifo);
    CreateLineTable(g.InflatorRolledUpFifo);
    CreateLineTable(g.TenPctMarkB);
    for (BArray<Double>* pool : {&g.InflatorPoolWeightSum, &g.InflatorPoolWeightedRelative,
                                 &g.InflatorPoolIpicDollars, &g.InflatorPoolIndexFifo}) {
      pool->ReDim(1, g.IpicPoolCount);
    }
  }
  Host().PercentValue(70);
  return true;
}

void AdjustPpiRollUps(IpicRunContext& run) {
  for (Integer p = run.FirstRunPool; p <= g.IpicPoolCount; ++p) PassA(p);
  for (Integer p = run.FirstRunPool; p <= g.IpicPoolCount; ++p) PassB(p);
}

bool BuildSummary(IpicRunContext& run) {
  Host().PercentValue(80);
  g.RowRecoding = BArray<String>();
  run.DiscontinuedCodes.clear();
  run.DiscontinuedUsed.clear();
  bool found = false;
  for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      if (g.IpicRowPool(p, r) != p || g.RowInPool(p, r) == 0) continue;
      const String marks = g.RollUpMarks.Get(p, r);
      const bool counted = !Contains(marks, "$") &&
                           (g.RowIndexUse.Get(p, r) != 0 || !marks.empty() || g.RowTenPctState.Get(p, r) < 0);
      if (counted && !g.MissingIndexMarks.Get(r).empty()) {
        found = true;
        break;
      }
    }
  }
  if (!found) g.MissingIndexInUse = 0;
  Host().PercentValue(85);
  if ((g.PoolCostCompsAfterIndex() & g.CostCompsApplied) != 0) g.CostComplementsRequired() = 1;
  // The company setup Report 23S may write keeps the company's own pool count; its
  // hand-over to the LIFO inputs still reaches every pool automatic pooling formed.
  if (run.CompanyPoolCount > 0) g.PoolCount = run.CompanyPoolCount;
  const std::size_t before = g.IpicRunErrors.size();
  BuildReport23S();
  run.Report23SBuilt = true;
  if (!NoRecordedFailure(run, before)) return false;
  if (g.PpiInUse != 0) AdjustPpiRollUps(run);

  Double lines = 0;
  for (Integer p = run.FirstRunPool; p <= g.IpicPoolCount; ++p) {
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      if (g.IpicRowPool(p, r) == p) lines += 1;
    }
  }
  run.Report24ColumnCount = g.CostComplementsRequired() == 1 ? 12 : 8;
  if ((g.CostComplementsRequired() & g.PoolCostCompsAfterIndex()) != 0) run.Report24ColumnCount = 8;
  const Single bound = static_cast<Single>(lines * 1.05 + 20);
  const long rows = CLng(static_cast<Double>(bound));
  g.Report23Table.ReDim(0, rows, 0, 11);
  g.Report24Table.ReDim(0, rows, 0, run.Report24ColumnCount);
  if (RunsInflatorIndex(g.LayerPricingMethod)) {
    g.Report23ITable.ReDim(0, rows, 0, 11);
    g.Report24ITable.ReDim(0, rows, 0, run.Report24ColumnCount);
  }
  return true;
}

bool BuildDetails(IpicRunContext& run) {
  Host().PercentValue(90);
  std::size_t before = g.IpicRunErrors.size();
  if (run.BuildReport23) {
    run.BuildReport23();
  } else {
    BuildReport23(g.IndexFolderTable(0, 0));
  }
  if (!NoRecordedFailure(run, before)) return false;
  Host().PercentValue(95);
  const bool afterIndex = g.PoolCostCompsAfterIndex() == 1 && g.CostCompsApplied == 1;
  if (afterIndex) g.CostComplementsRequired() = 0;
  before = g.IpicRunErrors.size();
  if (run.BuildReport24) {
    run.BuildReport24();
  } else {
    BuildReport24();
  }
  if (afterIndex) g.CostComplementsRequired() = 1;
  // Report 24's builder has told the user of its own failure: the run only ends.
  if (g.IpicRunErrors.size() > before) return EndRun(run, IpicRunReferenceFileMissing);
  Host().PercentValue(100);
  return true;
}

bool HandOverIndexBlock(IpicRunContext&) {
  // A view of saved reports hands nothing over; the block is the reports window's own rule.
  if (g.IpicRunViewOnly != 0 || !IndexBlockShown(IndexBlockSettingsOfRun(false))) return true;
  // In the window's order: the inflator twin's layer pricing indexes, then the current ones.
  if (RunsInflatorIndex(g.LayerPricingMethod)) HandOverIndexBlockOf(g.Report23SITable, true);
  HandOverIndexBlockOf(g.Report23STable, false);
  return true;
}

namespace {

// A run whose pools the automatic pooling formed: the index range and the inputs file's
// replacement first, then whether the company keeps these pools. Yes saves the pools, their
// names, the settings with automatic pooling off and the run's inputs as one change; No
// saves nothing of the run and says what the period's close then takes.
bool SaveRunFilesOfAutomaticPools(IpicRunContext& run, std::size_t before) {
  if (LifoInputsToSave() && !HandOverMayBeSaved()) return EndRun(run, IpicRunAbandoned);
  // Written with the pools, or not at all when the user keeps the company's pools.
  run.PoolingSettingsPending = false;
  const AutomaticPoolsSave saved =
      SaveAutomaticPooling([&run] { return WritePoolingSettings(run, 0); }, run.SheetPoolRows);
  if (saved == AutomaticPoolsSave::Saved) {
    // The company's pools are the kept ones from here on, also for the reports window.
    run.CompanyPoolCount = g.PoolCount;
    if (g.SavedPoolCount > 0) g.SavedPoolCount = g.PoolCount;
    return NoRecordedFailure(run, before);
  }
  g.RunPoolsDeclined = 1;
  // Nor the pool numbers its pooling gave the general categories: the pool number screen
  // shows (and its next save writes) the stored ones.
  g.CategoryPoolNumber = run.SettingsAtStart.CategoryPoolNumber;
  // What the run handed over stays out of the inputs in memory as well: Screen 3 and the
  // close work from the inputs file saved before.
  if (NextPeriodInputsFileSaved()) {
    const Integer errorFlag = g.ErrorFlag;
    if (!ReadLifoInputsFile().ok) g.ErrorFlag = errorFlag;
  }
  if (saved == AutomaticPoolsSave::Declined) {
    Host().Message("The company keeps its own pools, so nothing of this run was saved: the company's LIFO inputs "
                   "file, its setup, its IPIC settings and the IPIC reports saved before stay as they were. The "
                   "reports show the run's pools for a look only." +
                       kRunBreak + kRunBreak + CloseAfterRunSavedNothing(),
                   vbOKOnly, "IPIC RESULTS NOT SAVED");
  }
  return NoRecordedFailure(run, before);
}

}  // namespace

bool SaveRunFiles(IpicRunContext& run) {
  const std::size_t before = g.IpicRunErrors.size();
  // Pools the automatic pooling formed are the company's only when the user keeps them.
  if (g.AutoPoolNumbers() != 0 && !RunSavesNothing()) return SaveRunFilesOfAutomaticPools(run, before);
  // A run that saves nothing keeps none of the pool numbers its pooling test gave the general
  // categories either: the pool number screen shows (and its next save writes) the stored ones.
  if (RunSavesNothing() && run.PoolingTestRan) g.CategoryPoolNumber = run.SettingsAtStart.CategoryPoolNumber;
  std::vector<String> settingsFile;
  std::function<FileResult()> writeSettings;
  if (run.PoolingSettingsPending) {
    settingsFile.push_back(g.DiskDriveDefault + kIpicInfoFileName);
    writeSettings = [&run] { return WritePoolingSettings(run); };
  }
  if (LifoInputsToSave()) {
    // An index out of range, or an inputs file the user keeps: nothing of the run is saved
    // (the message has been shown) and the run ends as abandoned.
    if (!HandOverMayBeSaved()) return EndRun(run, IpicRunAbandoned);
    run.PoolingSettingsPending = false;  // written with the inputs, or put back with them
    (void)SaveLifoInputs(settingsFile, writeSettings);
  } else if (writeSettings) {
    (void)writeSettings();
  }
  return NoRecordedFailure(run, before);
}

}  // namespace tw
