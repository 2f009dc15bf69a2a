#include "input/logic/pool_history_cache.h"

#include <string>

#include "core/engine/current_period.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"

namespace tw {

// The per-period history arrays of one pool.
struct PoolHistoryCache::Snapshot {
  BArray<Double> CurrentYearCost;
  BArray<Single> CurrentYearIndex;
  BArray<Single> CumulativeIndex;
  BArray<Double> InventoryAtBase;
  BArray<Double> ChangeAtBase;
  BArray<Single> InflatorIndex;
  BArray<Double> LayerChange;
  BArray<Single> LifoCostComplement;
  BArray<Double> LayerChangeAtCost;
  BArray<Single> LayerUnicapRate;
  BArray<Double> UnicapLayer;
  BArray<Double> LifoInventory;
  BArray<Double> LifoReserve;
  BArray<Double> LifoExpense;
  BArray<Double> CostFifoInventory;
  BArray<Double> RemainingLayerAtBase;
  BArray<Double> RemainingLayerAux1;
  BArray<Double> RemainingLayerAtCost;
  BArray<Double> RemainingLayerAux2;
  BArray<Double> RemainingUnicapCost;
  BArray<Double> RemainingUnicapAux;

  template <typename Fn>
  static void Each(Snapshot& s, Fn&& fn) {
    fn(s.CurrentYearCost, g.CurrentYearCost);
    fn(s.CurrentYearIndex, g.CurrentYearIndex);
    fn(s.CumulativeIndex, g.CumulativeIndex);
    fn(s.InventoryAtBase, g.InventoryAtBase);
    fn(s.ChangeAtBase, g.ChangeAtBase);
    fn(s.InflatorIndex, g.InflatorIndex);
    fn(s.LayerChange, g.LayerChange);
    fn(s.LifoCostComplement, g.LifoCostComplement);
    fn(s.LayerChangeAtCost, g.LayerChangeAtCost);
    fn(s.LayerUnicapRate, g.LayerUnicapRate);
    fn(s.UnicapLayer, g.UnicapLayer);
    fn(s.LifoInventory, g.LifoInventory);
    fn(s.LifoReserve, g.LifoReserve);
    fn(s.LifoExpense, g.LifoExpense);
    fn(s.CostFifoInventory, g.CostFifoInventory);
    fn(s.RemainingLayerAtBase, g.RemainingLayerAtBase);
    fn(s.RemainingLayerAux1, g.RemainingLayerAux1);
    fn(s.RemainingLayerAtCost, g.RemainingLayerAtCost);
    fn(s.RemainingLayerAux2, g.RemainingLayerAux2);
    fn(s.RemainingUnicapCost, g.RemainingUnicapCost);
    fn(s.RemainingUnicapAux, g.RemainingUnicapAux);
  }
};

namespace {

// Elements after the last closed period hold what earlier computations left there; the
// history of a pool ends at PeriodsClosed, so the kept copy has them cleared.
template <typename T>
void ClearAfter(BArray<T>& a, long last) {
  for (long k = last + 1; k <= a.UBound(); ++k) {
    if (k >= a.LBound()) a(k) = T{};
  }
}

}  // namespace

PoolHistoryCache::PoolHistoryCache() = default;
PoolHistoryCache::~PoolHistoryCache() = default;

void PoolHistoryCache::Clear() {
  entries_.clear();
  folder_.clear();
  periodsClosed_ = -1;
}

void PoolHistoryCache::CheckOwner() {
  if (folder_ != g.DiskDriveDefault || periodsClosed_ != g.PeriodsClosed) {
    entries_.clear();
    folder_ = g.DiskDriveDefault;
    periodsClosed_ = g.PeriodsClosed;
  }
}

FileResult PoolHistoryCache::Load(Integer pool) {
  CheckOwner();
  g.CurrentPool = pool;
  auto it = entries_.find(pool);
  if (it != entries_.end()) {
    if (!it->second) {
      // The read failed before (and was reported then): not asked again for this screen.
      FileResult failed;
      failed.ok = false;
      failed.message = "The layer history of pool " + std::to_string(pool) + " could not be read.";
      return failed;
    }
    Snapshot::Each(*it->second, [](auto& kept, auto& shared) { shared = kept; });
    return FileResult{};
  }
  FileResult loaded = GetLapse();
  if (!loaded.ok) {
    entries_.emplace(pool, nullptr);
    return loaded;
  }
  auto snapshot = std::make_unique<Snapshot>();
  const long last = g.PeriodsClosed;
  Snapshot::Each(*snapshot, [last](auto& kept, auto& shared) {
    ClearAfter(shared, last);
    kept = shared;
  });
  entries_.emplace(pool, std::move(snapshot));
  return loaded;
}

EngineOutcome ComputeCurrentPeriodCached(PoolHistoryCache& cache, Integer pool) {
  FileResult loaded = cache.Load(pool);
  if (!loaded.ok) {
    // Without its history the pool has no result (as when the engine's own read fails).
    ClearCurrentPeriodResults();
    return EngineOutcome{false, loaded.message};
  }
  // The next period computed from the history in memory: the engine's override run of
  // period PeriodsClosed + 1 reads the arrays as they are instead of reloading them.
  const Integer next = static_cast<Integer>(g.PeriodsClosed + 1);
  return ComputeCurrentPeriod(EngineRun{pool, g.PeriodsClosed, next});
}

}  // namespace tw
