// The layer history of every pool, read once and kept for the life of a screen: Screen 3
// recalculates every pool on every edit, and reading each pool's history from the company
// files again on every pass would make typing slow. The cache holds the per-period history
// arrays as the history loader (GetLapse) leaves them and puts them back into the shared
// state on request; the current-period computation then runs on them without reading any
// file.
//
// The cache belongs to one company and one last closed period: a change of the company
// folder or of PeriodsClosed empties it.
#pragma once

#include <map>
#include <memory>

#include "core/engine/current_period.h"
#include "core/files/file_result.h"
#include "platform/basic/types.h"

namespace tw {

class PoolHistoryCache {
 public:
  PoolHistoryCache();
  ~PoolHistoryCache();
  PoolHistoryCache(const PoolHistoryCache&) = delete;
  PoolHistoryCache& operator=(const PoolHistoryCache&) = delete;

  // Puts pool `pool`'s history into the shared history arrays and makes it CurrentPool.
  // The first request of a pool reads it (GetLapse); later ones copy the kept arrays.
  FileResult Load(Integer pool);
  // Forgets every pool.
  void Clear();
  size_t Size() const { return entries_.size(); }
  bool Holds(Integer pool) const { return entries_.count(pool) != 0; }

 private:
  struct Snapshot;
  void CheckOwner();
  std::map<Integer, std::unique_ptr<Snapshot>> entries_;
  String folder_;
  Integer periodsClosed_ = -1;
};

// The LIFO result of the next period (PeriodsClosed + 1) for pool `pool`, from the
// engine inputs of the shared state (CurrentFifo, CurrentIndexInput ...), with the pool's
// history taken from the cache: what ComputeCurrentPeriod gives, without reading the
// history file. Leaves the results in the current-period values of the shared state; the
// outcome says whether the pool got a result (a history that cannot be read gives none).
EngineOutcome ComputeCurrentPeriodCached(PoolHistoryCache& cache, Integer pool);

}  // namespace tw
