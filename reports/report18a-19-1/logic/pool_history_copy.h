// A copy of the history arrays of one pool (element = period), taken from the shared state
// after GetLapse or a recomputation, so that a calculation can work on it without the
// shared arrays. Periods outside the copy read as 0.
#pragma once
#include <vector>

#include "platform/basic/types.h"

namespace tw {

struct PoolHistoryCopy {
  std::vector<Double> cost, inventoryAtBase, changeAtBase, layerChange, layerChangeAtCost, unicapLayer,
      lifoInventory, reserve, expense, costFifo, remainingAtBase;
  std::vector<Single> currentIndex, cumulativeIndex, inflatorIndex, lifoCostComplement;

  // Periods 0 .. last of the shared history arrays.
  static PoolHistoryCopy FromSharedState(long last);
  // An empty history of periods 0 .. last (tests and new pools).
  static PoolHistoryCopy Empty(long last);
  // The history of pool `pool` added for period n, the period under way: nothing before n,
  // and period n as the close will store it (StoreNewPoolBasePeriod) from the pool's inputs
  // as the close takes them (SetCurrentInputsOfPool). Leaves the pool current, with its
  // inputs in the current-period variables.
  static PoolHistoryCopy NewPoolBase(Integer pool, long n);

  template <typename T>
  static T At(const std::vector<T>& v, long k) {
    return k >= 0 && static_cast<size_t>(k) < v.size() ? v[static_cast<size_t>(k)] : T{};
  }
  template <typename T>
  static void Put(std::vector<T>& v, long k, T value) {
    if (k < 0) return;
    if (static_cast<size_t>(k) >= v.size()) v.resize(static_cast<size_t>(k) + 1, T{});
    v[static_cast<size_t>(k)] = value;
  }
};

}  // namespace tw
