/*
 * Holds the one process-wide state object and, beside it, a few small stores kept as
 * function-local statics: each is created at its first call and handed out by reference, so
 * callers change it in place. The kept inputs files work as a stack, the taken-out pools as a list
 * in pool order. ResetSharedState has to name each store, because assigning the state object does
 * not reach them.
 */
#include "core/state/shared_state.h"

#include "core/state/index_file_checks.h"
#include "core/state/kept_inputs.h"
#include "core/state/kept_lines.h"
#include "core/state/taken_out_pools.h"

namespace tw {

SharedState g;

std::vector<String>& KeptInputsFiles() {
  static std::vector<String> kept;
  return kept;
}

std::map<Integer, KeptInputsLine>& InputLinesOfPoolsNotNamed() {
  static std::map<Integer, KeptInputsLine> kept;
  return kept;
}

std::vector<TakenOutPool>& TakenOutPools() {
  static std::vector<TakenOutPool> pools;
  return pools;
}

// The pointer leads into the list itself, so it holds only until the next keep, forget or reset.
const TakenOutPool* TakenOutPoolOf(Integer pool) {
  for (const TakenOutPool& taken : TakenOutPools())
    if (taken.pool == pool) return &taken;
  return nullptr;
}

void ForgetTakenOutPool(Integer pool) {
  std::vector<TakenOutPool>& pools = TakenOutPools();
  std::erase_if(pools, [pool](const TakenOutPool& taken) { return taken.pool == pool; });
}

// Forgetting first leaves one entry per pool. The new one goes before the first larger number:
// with pools 2 and 5 held, pool 3 lands between them.
void KeepTakenOutPool(const TakenOutPool& pool) {
  ForgetTakenOutPool(pool.pool);
  std::vector<TakenOutPool>& pools = TakenOutPools();
  auto at = pools.begin();
  while (at != pools.end() && at->pool < pool.pool) ++at;
  pools.insert(at, pool);
}

String& CurrentInputsFileOfAnotherCopy() {
  static String path;
  return path;
}

bool& SetupWrittenInCompanyFolder() {
  static bool here = false;
  return here;
}

String KeptNextInputsFile() { return KeptInputsFiles().empty() ? String() : KeptInputsFiles().back(); }

void KeepInputsFile(const String& file) {
  std::vector<String>& kept = KeptInputsFiles();
  // An earliest entry without a file waits for nothing: its close takes none back.
  if (kept.empty() && file.empty()) return;
  // Over an earlier entry an empty name is kept too, so takes stay in step: after "A" and "", the
  // first take gives "" and the second "A".
  kept.push_back(file);
}

String TakeKeptInputsFile() {
  std::vector<String>& kept = KeptInputsFiles();
  if (kept.empty()) return String();
  String file = kept.back();
  kept.pop_back();
  return file;
}

void ResetSharedState() {
  // Assigned from a state as built, which reuses the storage the state already has: a
  // fresh state's thousands of arrays and texts would be allocated anew at every reset.
  static const SharedState fresh{};
  g = fresh;
  KeptInputsFiles().clear();
  CurrentInputsFileOfAnotherCopy().clear();
  SetupWrittenInCompanyFolder() = false;
  InputLinesOfPoolsNotNamed().clear();
  TakenOutPools().clear();
}

void ClearPeriodAndPoolTables() {
  g.PeriodName.Clear();
  g.PeriodYear.Clear();
  g.YearPeriod.Clear();
  g.DoubleCalcYears.Clear();
  g.NoCalcYears.Clear();
  g.PoolName.Clear();
  g.PoolBasePeriod.Clear();
  g.PoolBlsGroup.Clear();
  // Only the texts are emptied; the array keeps its bounds.
  for (long p = g.PoolBaseYearText.LBound(); p <= g.PoolBaseYearText.UBound(); ++p) g.PoolBaseYearText(p) = "";
  g.UnnamedPools.Clear();
  g.UnnamedPoolCount = 0;
}

void ResetIndexFileChecks() {
  g.AutoDownloadOff = 0;
  g.StaleIndexFileCount(0) = 0;
  g.StaleIndexFileCount(1) = 0;
  g.IndexTypeDownloaded(0) = 0;
  g.IndexTypeDownloaded(1) = 0;
}

// PeriodsClosed and PoolCount must already hold the company's values, since the new bounds come
// from them.
void ResizeCompanyArrays() {
  g.ResizePeriodHistoryArrays(g.PeriodsClosed);
  g.ResizeUnicapRateTables();
  if (g.PoolCount > 0) g.ResizePoolInputArrays(g.PoolCount);
}

}  // namespace tw
