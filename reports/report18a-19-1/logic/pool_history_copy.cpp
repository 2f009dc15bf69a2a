/*
 * Takes one pool's figures out of the shared arrays into vectors indexed by period, so that
 * loading the next pool cannot change them. FromSharedState copies whatever pool the arrays hold,
 * so the caller loads or computes that pool first. NewPoolBase does this step itself and therefore
 * changes the shared state; it starts from the zeros of Empty and fills in a single period.
 */
#include "reports/report18a-19-1/logic/pool_history_copy.h"

#include "core/engine/current_period.h"
#include "core/engine/period_close.h"
#include "core/state/shared_state.h"

namespace tw {

namespace {

template <typename T>
void CopyOut(const BArray<T>& a, std::vector<T>& v, long last) {
  // `last` must not be negative here, which the caller ensures; last = 3 gives four elements, 0 to
  // 3. Periods outside the shared array's bounds become 0, so the vectors of a copy all have the
  // same length.
  v.assign(static_cast<size_t>(last + 1), T{});
  for (long k = 0; k <= last; ++k) v[static_cast<size_t>(k)] = a.InBounds(k) ? a.Get(k) : T{};
}

}  // namespace

PoolHistoryCopy PoolHistoryCopy::FromSharedState(long last) {
  PoolHistoryCopy h;
  if (last < 0) last = 0;
  CopyOut(g.CurrentYearCost, h.cost, last);
  CopyOut(g.InventoryAtBase, h.inventoryAtBase, last);
  CopyOut(g.ChangeAtBase, h.changeAtBase, last);
  CopyOut(g.LayerChange, h.layerChange, last);
  CopyOut(g.LayerChangeAtCost, h.layerChangeAtCost, last);
  CopyOut(g.UnicapLayer, h.unicapLayer, last);
  CopyOut(g.LifoInventory, h.lifoInventory, last);
  CopyOut(g.LifoReserve, h.reserve, last);
  CopyOut(g.LifoExpense, h.expense, last);
  CopyOut(g.CostFifoInventory, h.costFifo, last);
  CopyOut(g.RemainingLayerAtBase, h.remainingAtBase, last);
  CopyOut(g.CurrentYearIndex, h.currentIndex, last);
  CopyOut(g.CumulativeIndex, h.cumulativeIndex, last);
  CopyOut(g.InflatorIndex, h.inflatorIndex, last);
  CopyOut(g.LifoCostComplement, h.lifoCostComplement, last);
  return h;
}

PoolHistoryCopy PoolHistoryCopy::Empty(long last) {
  PoolHistoryCopy h;
  // A negative `last` still gives one element, as in FromSharedState.
  const size_t n = static_cast<size_t>(last < 0 ? 1 : last + 1);
  for (auto* v : {&h.cost, &h.inventoryAtBase, &h.changeAtBase, &h.layerChange, &h.layerChangeAtCost, &h.unicapLayer,
                  &h.lifoInventory, &h.reserve, &h.expense, &h.costFifo, &h.remainingAtBase}) {
    v->assign(n, 0.0);
  }
  // A separate loop, because these vectors hold Single and a braced list takes pointers of one
  // type only.
  for (auto* v : {&h.currentIndex, &h.cumulativeIndex, &h.inflatorIndex, &h.lifoCostComplement}) v->assign(n, 0.0f);
  return h;
}

PoolHistoryCopy PoolHistoryCopy::NewPoolBase(Integer pool, long n) {
  // The pool must be current and its inputs set before the base period is stored, since that
  // period is made from them.
  g.CurrentPool = pool;
  g.PoolIndex = pool;
  SetCurrentInputsOfPool(pool);
  StoreNewPoolBasePeriod(n);
  PoolHistoryCopy h = Empty(n);
  // Only element n is taken, as the other periods of the shared arrays may still hold another
  // pool's history. With n = 6, Empty has made seven elements and the last one is filled; n must
  // be 0 or more.
  auto at = [n](auto& from, auto& to) { to[static_cast<size_t>(n)] = from(n); };
  at(g.CurrentYearCost, h.cost);
  at(g.InventoryAtBase, h.inventoryAtBase);
  at(g.ChangeAtBase, h.changeAtBase);
  at(g.LayerChange, h.layerChange);
  at(g.LayerChangeAtCost, h.layerChangeAtCost);
  at(g.UnicapLayer, h.unicapLayer);
  at(g.LifoInventory, h.lifoInventory);
  at(g.LifoReserve, h.reserve);
  at(g.LifoExpense, h.expense);
  at(g.CostFifoInventory, h.costFifo);
  at(g.RemainingLayerAtBase, h.remainingAtBase);
  at(g.CurrentYearIndex, h.currentIndex);
  at(g.CumulativeIndex, h.cumulativeIndex);
  at(g.InflatorIndex, h.inflatorIndex);
  at(g.LifoCostComplement, h.lifoCostComplement);
  return h;
}

}  // namespace tw
