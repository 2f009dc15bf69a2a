/*
 * Works out how much of each period's LIFO layer is left at every later period-end, and from that
 * what each period added or used up. In the matrices the first index is the period the layer arose
 * in and the second the period-end looked at. The remaining base amounts from LayerRemainingMatrix
 * are the input of LayerMovementMatrix. The yearly changes come from the shared state without a
 * pool number, so the pool's layers must be loaded before either is called.
 */
#include "reports/report16a-17/logic/layer_matrix.h"

#include "core/state/shared_state.h"

namespace tw {

LayerRemaining LayerRemainingMatrix(Integer periods, Integer basePeriod) {
  const Integer pc = periods;
  LayerRemaining r{PeriodMatrix(pc), PeriodMatrix(pc)};
  PeriodMatrix& m = r.atBase;
  PeriodMatrix& c = r.atCost;
  for (Integer i = 1; i <= pc; ++i) {
    const Double atBase = g.ChangeAtBase(i) > 0 ? g.ChangeAtBase(i) : 0.0;
    const Double atCost = g.LayerChangeAtCost(i) > 0 ? g.LayerChangeAtCost(i) : 0.0;
    for (Integer j = i; j <= pc; ++j) {
      m(i, j) = atBase;
      c(i, j) = atCost;
    }
  }
  const Integer from = basePeriod < 1 ? Integer{1} : basePeriod;
  for (Integer j = 1; j <= pc; ++j) {
    Double sb = 0, sc = 0;
    const Double inventory = g.InventoryAtBase(j);
    for (Integer k = 1; k <= pc; ++k) {
      // Layers are filled oldest first until the inventory is used up. With changes of 100, 50 and
      // -30 and an inventory of 120 at period 3, layer 1 keeps 100 and layer 2 is cut to 20.
      if (sb + m(k, j) > inventory) {
        m(k, j) = inventory - sb;
        // The cut layer takes the rest of the LIFO inventory, so the column's costs add up to it.
        c(k, j) = g.LifoInventory(j) - sc;
        for (Integer q = k + 1; q <= j; ++q) {
          m(q, j) = 0;
          c(q, j) = 0;
        }
        break;
      }
      sb += m(k, j);
      sc += c(k, j);
    }
    // Carrying the cut forward keeps a used-up layer from coming back: a layer cut to 20 stays at
    // 20 even when a later period's inventory rises.
    for (Integer q = from; q <= j; ++q) {
      for (Integer n = j + 1; n <= pc; ++n) {
        m(q, n) = m(q, j);
        c(q, n) = c(q, j);
      }
    }
  }
  return r;
}

LayerMovement LayerMovementMatrix(const PeriodMatrix& remaining, Integer periods, Integer pool, bool retail,
                                  bool unicap) {
  const Integer pc = periods;
  LayerMovement d;
  d.atBase = PeriodMatrix(pc);
  d.atCost = PeriodMatrix(pc);
  if (retail) d.atRetail = PeriodMatrix(pc);
  if (unicap) d.unicap = PeriodMatrix(pc);
  for (Integer j = 1; j <= pc; ++j) {
    if (!(remaining(j, j) > 0)) continue;
    const Double change = g.ChangeAtBase(j);
    const Double rate = unicap ? g.PoolUnicapRate(pool, j) : 0.0;
    d.atBase(j, j) = remaining(j, j);
    if (change != 0) {
      d.atCost(j, j) = g.LayerChangeAtCost(j) / change * d.atBase(j, j);
      if (retail) d.atRetail(j, j) = g.LayerChange(j) / change * d.atBase(j, j);
    }
    if (unicap) d.unicap(j, j) = rate * d.atCost(j, j);
    Double prev = remaining(j, j);
    for (Integer n = j + 1; n <= pc; ++n) {
      const Double step = remaining(j, n) - prev;
      // Moved on before the test, so each step is measured from the period just before it.
      prev = remaining(j, n);
      if (!(step < 0)) continue;
      d.atBase(j, n) = step;
      if (change != 0) {
        // A layer of 50 at base that cost 60 loses 36 at cost when 30 at base is used up.
        d.atCost(j, n) = g.LayerChangeAtCost(j) / change * step;
        if (retail) d.atRetail(j, n) = g.LayerChange(j) / change * step;
      }
      if (unicap && change > 0) d.unicap(j, n) = g.LayerChangeAtCost(j) / change * step * rate;
    }
  }
  return d;
}

}  // namespace tw
