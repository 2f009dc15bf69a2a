// The layers of the current pool as they remain period by period, shared by Reports 16a
// and 17: element (i, j) is what is left at the end of period j of the layer built in
// period i, at base-year cost and at LIFO cost. Report 16a also takes the movements of each
// layer from it (how it was built, and what each later period took from it).
#pragma once
#include <vector>

#include "platform/basic/types.h"

namespace tw {

// A square matrix of Doubles over periods 0..size-1; row and column 0 stay 0.
class PeriodMatrix {
 public:
  PeriodMatrix() = default;
  explicit PeriodMatrix(Integer periods) : n_(periods + 1), v_(static_cast<size_t>(n_) * n_, 0.0) {}
  Integer Periods() const { return static_cast<Integer>(n_ - 1); }
  Double& operator()(Integer i, Integer j) { return v_[Index(i, j)]; }
  Double operator()(Integer i, Integer j) const { return v_[Index(i, j)]; }
  bool empty() const { return v_.empty(); }

 private:
  size_t Index(Integer i, Integer j) const {
    return static_cast<size_t>(i) * static_cast<size_t>(n_) + static_cast<size_t>(j);
  }
  long n_ = 0;
  std::vector<Double> v_;
};

struct LayerRemaining {
  PeriodMatrix atBase;  // B / M
  PeriodMatrix atCost;  // K / C
};

// The remaining layers of the history loaded for the current pool (ChangeAtBase,
// LayerChangeAtCost, InventoryAtBase, LifoInventory of periods 1..periods), the pool based
// in `basePeriod`: every period's increase builds a layer; in each period the layers are
// kept whole, oldest first, while they fit in the period's inventory at base (a layer that
// fits exactly stays whole); the first that does not fit keeps the rest (at cost: the
// period's LIFO inventory less the older layers' cost), and the later ones are gone in that
// period; what is left carries into the later periods.
LayerRemaining LayerRemainingMatrix(Integer periods, Integer basePeriod);

// The movements of each layer (Report 16a), from the remaining layers at base M:
// (j, j) the layer as built, (j, n) for n > j the (negative) part period n took from it.
struct LayerMovement {
  PeriodMatrix atBase;
  PeriodMatrix atCost;
  PeriodMatrix atRetail;  // empty unless retail
  PeriodMatrix unicap;    // empty unless With UNICAP
};
LayerMovement LayerMovementMatrix(const PeriodMatrix& remainingAtBase, Integer periods, Integer pool, bool retail,
                                  bool unicap);

}  // namespace tw
