#include "reports/report18a-19-1/logic/pool_history_copy.h"

#include "core/state/shared_state.h"

namespace tw {

namespace {

template <typename T>
void CopyOut(const BArray<T>& a, std::vector<T>& v, long last) {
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
  const size_t n = static_cast<size_t>(last < 0 ? 1 : last + 1);
  for (auto* v : {&h.cost, &h.inventoryAtBase, &h.changeAtBase, &h.layerChange, &h.layerChangeAtCost, &h.unicapLayer,
                  &h.lifoInventory, &h.reserve, &h.expense, &h.costFifo, &h.remainingAtBase}) {
    v->assign(n, 0.0);
  }
  for (auto* v : {&h.currentIndex, &h.cumulativeIndex, &h.inflatorIndex, &h.lifoCostComplement}) v->assign(n, 0.0f);
  return h;
}

}  // namespace tw
