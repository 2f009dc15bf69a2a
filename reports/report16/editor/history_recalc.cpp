#include "reports/report16/editor/history_recalc.h"

#include <algorithm>
#include <cmath>

#include "core/helpers/report_totals.h"
#include "core/engine/current_period.h"
#include "core/state/layer_pricing.h"
#include "core/helpers/stored_index.h"
#include "core/engine/pool_layers.h"
#include "core/engine/remaining_layers.h"
#include "core/engine/engine_run.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/picture_round.h"
#include "reports/report16/logic/report16_sheets.h"

namespace tw {
namespace {

HistoryEngineHook& EngineHook() {
  static HistoryEngineHook hook;
  return hook;
}
void BeforeEngineCall(const char* call, Integer period) {
  if (EngineHook()) EngineHook()(call, period);
}

// Decimals of the write-back pictures.
constexpr int kAmount = 3;       // "#,###,###,##0.000"
constexpr int kIndex = 10;       // "0.0000000000" and "#.0000000000"
constexpr int kComplement = 8;   // "#.00000000"

// The LIFO cost complement typed with the "W" marker, as an entry is read, or 0.
double WMarkedComplement(const String& text) {
  if (!HasWMarker(text)) return 0;
  const double w = WMarkedValue(text);
  return w > 0 ? w : 0;
}

// The row's LIFO cost complement is the one its period stores, untouched (TakeStoredInputs).
bool StoredComplementKept(const HistoryEditRun& run, Long r) {
  return std::find(run.storedComplementKept.begin(), run.storedComplementKept.end(), r) !=
         run.storedComplementKept.end();
}

// Runs one engine computation under DualIndex when `asDualIndex`, putting SingleIndex back
// on every way out.
class MethodSwitch {
 public:
  explicit MethodSwitch(bool asDualIndex) : switched_(asDualIndex) {
    if (switched_) g.LayerPricingMethod = DualIndex;
  }
  ~MethodSwitch() {
    if (switched_) g.LayerPricingMethod = SingleIndex;
  }
  MethodSwitch(const MethodSwitch&) = delete;
  MethodSwitch& operator=(const MethodSwitch&) = delete;

 private:
  bool switched_;
};

// The engine run of the row of period `p`: the pool's history as the rows before it left
// it, recomputed through that period.
EngineRun RowRun(const HistoryEditRun& run, Integer p) { return EngineRun{run.pool, g.PeriodsClosed, p}; }

// The pool's layers recomputed through period p. The recomputation sizes the table of the
// layers' unit costs (LayerCostRatio) to its last period, which would drop the unit costs
// Calculate prepared for the later layers from the stored history: the rows after p would
// then value a standing layer at the unit cost it was added at instead of at the cost it
// stands at, and move it by fractions of a cent. They are kept.
void RecomputeLayersThrough(const HistoryEditRun& run, Integer p) {
  const BArray<Double> prepared = g.LayerCostRatio;
  BeforeEngineCall("ComputePoolLayers", p);
  engine_detail::ComputePoolLayersOrThrow(RowRun(run, p));
  if (prepared.UBound() > g.LayerCostRatio.UBound()) {
    const long from = g.LayerCostRatio.UBound() + 1;
    g.LayerCostRatio.ReDimPreserve(prepared.UBound());
    for (long k = std::max(from, 0L); k <= prepared.UBound(); ++k) g.LayerCostRatio(k) = prepared.Get(k);
  }
  // At its own period a layer stands whole, at the cost it was added at, as the close of the
  // period stores it and the next period takes it from (the unit cost kept for it from the
  // stored history values it in other last bits, and so would a decrement after it).
  if (p < g.PeriodsClosed && g.WithUnicap != "T" && g.ChangeAtBase(p) > 0 && g.LayerChange(p) > 0 &&
      g.LayerChangeAtCost(p) > 0 && g.RemainingLayerAtBase(p) == g.ChangeAtBase(p) &&
      g.RemainingLayerAtCost(p) != g.LayerChangeAtCost(p)) {
    g.RemainingLayerAtCost(p) = g.LayerChangeAtCost(p);
    AccumulateRemainingBalances(LayerSpan{run.pool, run.base, p, true});
  }
}

// The layers recomputed through period p, the period keeping the LIFO cost complement it
// holds: the recomputation takes an increment's complement as the ratio of its layers, which
// is no complement anybody gave a period that stores its own (or none).
void ComputeLayersKeepingComplement(const HistoryEditRun& run, Integer p) {
  const Single complement = g.LifoCostComplement(p);
  RecomputeLayersThrough(run, p);
  g.LifoCostComplement(p) = complement;
}

// A row whose inventory at base is its cost at its index, as stated in an inputs line,
// chained on the prior cumulative index (the rules work it out so, or it is the one a close
// stored) is valued as a close values it: the engine chains that index itself. Given the
// inventory at base, it would take the index back as their quotient, which may differ from
// the chained one in the last bits and move every figure priced at it.
void ChainAsAClose(Integer p) {
  const Double index = g.CurrentIndexInput;
  const Double prior = g.CumulativeIndex(p - 1);
  if (!(index > 0) || !(prior > 0) || !(g.CurrentFifo > 0) || !(g.CurrentInventoryAtBase > 0)) return;
  const Double stated = IndexAsStated(static_cast<Single>(index));
  const Double chained = NextCumulativeIndex(prior, stated);
  if (!(chained > 0)) return;
  if (std::fabs(g.CurrentFifo / chained - g.CurrentInventoryAtBase) > 1e-9 * g.CurrentInventoryAtBase) return;
  g.CurrentIndexInput = stated;
  g.CurrentInventoryAtBase = 0;
}

// A cumulative inflator index that is the one the layer pricing method gives the row
// itself: under the own cumulative index, the row's cumulative deflator index. The engine
// prices such a row as a close does; taken as a layer pricing index over the cumulative
// index above (as the sheet shows it), it would price the layer in other last bits.
bool InflatorAsTheMethodPrices(const HistoryEditSheet& s, Long r, const LayerPricingRule& pricing) {
  return pricing.inflator == InflatorBasis::OwnCumulative &&
         s.Number(r, ColCumInflatorIndex) == s.Number(r, ColCumDeflatorIndex);
}

// The inflator index period p stores (0 before the pool's base period).
Single StoredInflatorIndexOf(const HistoryEditRun& run, Integer p) {
  const long k = static_cast<long>(p) - run.base;
  if (k < 0 || k >= static_cast<long>(run.storedInflatorIndex.size())) return 0;
  return run.storedInflatorIndex[static_cast<size_t>(k)];
}

// Step 4: a row after the base row that lacks a key amount is computed by the engine.
void ComputeIncompleteRow(HistoryEditSheet& s, const HistoryEditRun& run, Long r, Integer p) {
  g.CurrentFifo = s.Number(r, ColCurrentYearCost);
  // The index as every road gives it to the engine. A row comes here with an index of its
  // own or one worked out from its cost and inventory at base (Calculate refuses a row
  // with neither); a row without FIFO is liquidated whatever its index, and the
  // liquidating index -2 stays.
  g.CurrentIndexInput = CurrentIndexAsGiven(s.Number(r, ColCurYrDeflatorIndex), g.CurrentFifo);
  g.CurrentInventoryAtBase = s.Number(r, ColInventoryAtBase);
  ChainAsAClose(p);
  g.CurrentLayerPricingIndex = 0;
  const LayerPricingRule pricing = LayerPricingOf(run.method);
  if (!pricing.customPrices) {
    if (s.Number(r, ColCumInflatorIndex) > 0) {
      if (s.Number(r - 1, ColCumDeflatorIndex) > 0 && !InflatorAsTheMethodPrices(s, r, pricing))
        g.CurrentLayerPricingIndex = s.Number(r, ColCumInflatorIndex) / s.Number(r - 1, ColCumDeflatorIndex);
    } else if (std::nearbyint(s.Number(r, ColChangeAtBase)) != 0 && s.Number(r, ColLayerChange) > 0) {
      s.SetNumber(r, ColCumInflatorIndex, s.Number(r, ColLayerChange) / s.Number(r, ColChangeAtBase));
      if (s.Number(r - 1, ColCumDeflatorIndex) > 0)
        g.CurrentLayerPricingIndex = s.Number(r, ColCumInflatorIndex) / s.Number(r - 1, ColCumDeflatorIndex);
    } else {
      switch (pricing.inflator) {
        case InflatorBasis::PriorCumulative:
          g.CurrentLayerPricingIndex = 1.0;
          break;
        case InflatorBasis::PriorTimesLayerIndex:
          g.CurrentLayerPricingIndex =
              s.Number(r, ColCurYrInflatorIndex) > 0 ? s.Number(r, ColCurYrInflatorIndex) : 1.0;
          break;
        case InflatorBasis::AverageCumulative:
          if (g.CurrentIndexInput > 0) {
            const Single change = static_cast<Single>(g.CurrentIndexInput - 1);
            g.CurrentLayerPricingIndex = static_cast<Double>(change) / 2 + 1;
          } else {
            g.CurrentLayerPricingIndex = 1.0;
          }
          break;
        default:  // the own cumulative index: no layer pricing index
          break;
      }
    }
  }
  if (run.retail) {
    g.CurrentLifoCostComplement = s.Number(r, ColLifoCostComp);
    const double w = WMarkedComplement(s.Text(r, ColLifoCostComp));
    if (w > 0) g.CurrentLifoCostComplement = w;
    g.CurrentFifoCostComplement = s.Number(r, ColFifoCostComp);
    if (g.CurrentFifoCostComplement == 0 && s.Number(r, ColCurrentYearCost) > 0) {
      g.CurrentFifoCostComplement = s.Number(r, ColCostFifoInventory) / s.Number(r, ColCurrentYearCost);
    }
  }
  // A custom layer price nobody typed, the one the period stores, is priced as a close of the
  // period prices it: at the layer pricing index the period's inputs state (its inflator index
  // over the prior cumulative index, to six decimals) times the prior cumulative index, in
  // double precision. The stored Single would price the layer in other last bits.
  const Single storedPrice = StoredInflatorIndexOf(run, p);
  const bool priceAsAClose = pricing.customPrices && storedPrice > 0 && g.InflatorIndex(p) == storedPrice &&
                             StoredLayerPricingIndex(storedPrice, g.CumulativeIndex(p - 1)) > 0;
  if (priceAsAClose) {
    g.CurrentLayerPricingIndex = StoredLayerPricingIndex(storedPrice, g.CumulativeIndex(p - 1));
    g.InflatorIndex(p) = 0;
  }
  {
    struct PutBackPrice {
      bool on;
      Integer p;
      Single price;
      ~PutBackPrice() {
        if (on && g.InflatorIndex(p) == 0) g.InflatorIndex(p) = price;
      }
    } putBack{priceAsAClose, p, storedPrice};
    MethodSwitch method(g.CurrentLayerPricingIndex > 0 && g.LayerPricingMethod == SingleIndex);
    BeforeEngineCall("ComputeCurrentPeriod", p);
    ClearCurrentPeriodResults();
    engine_detail::ComputeCurrentPeriodOrThrow(RowRun(run, p), CurrentPeriodValues::InputsFromSharedState()).Publish();
    // The inflator index the close stores with a layer it prices.
    if (priceAsAClose && g.CurrentChangeAtBase > 0 && g.CurrentInflatorIndex > 0)
      g.InflatorIndex(p) = static_cast<Single>(g.CurrentInflatorIndex);
  }
  g.CurrentYearCost(p) = g.CurrentFifo;
  g.InventoryAtBase(p) = g.CurrentInventoryAtBase;
  g.LayerChange(p) = g.CurrentLayerChange;
  g.LayerChangeAtCost(p) = g.CurrentLayerChangeAtCost;
  g.CostFifoInventory(p) = g.CurrentCostFifoInventory;
  // A decrement keeps the complement the row gives (retail). In the cost method the engine's
  // complement is its own 1, no figure of the period: the period keeps what it holds, as a
  // close of the period stores it.
  if (!(g.LayerChangeAtCost(p) > 0) && run.retail && !StoredComplementKept(run, r))
    g.LifoCostComplement(p) = static_cast<Single>(g.CurrentLifoCostComplement);
}

// Step 5: a typed inflator index steers the layer pricing index of a period whose
// inventory at base did not grow. True when it did.
bool SteerByTypedInflator(const HistoryEditRun& run, Integer p) {
  const Double d = g.InventoryAtBase(p) - g.InventoryAtBase(p - 1);
  const Double cum = run.enteredCumInflator.Get(p);
  const Double cur = run.enteredCurInflator.Get(p);
  // The typed cumulative inflator over the prior cumulative index (1.0 without one).
  auto ratio = [&]() -> Double {
    const Double prior = g.CumulativeIndex(p - 1);
    return prior > 0 ? cum / prior : 1.0;
  };
  if (d == 0) {
    if (cum > 0) {
      g.CurrentLayerPricingIndex = ratio();
      return true;
    }
    if (cur > 0) {
      g.CurrentLayerPricingIndex = cur;
      return true;
    }
  } else if (d < 0) {
    if (cur > 0) {
      g.CurrentLayerPricingIndex = cur;
      return true;
    }
    if (cum > 0) {
      const Single r = static_cast<Single>(ratio());
      if (std::fabs(r - g.LayerChange(p) / d) > 1e-6) {
        g.CurrentLayerPricingIndex = r;
        return true;
      }
    }
  }
  return false;
}

// A period that adds no layer under a layer pricing index of its own (method 5) is stored
// with the inflator index a close gives it at that index: the prior cumulative index times
// it, as a Single. The engine's recomputation of a closed period keeps the inflator index
// the period held, so without this a typed index would give way to the stored one.
void PriceAtLayerIndexWithoutLayer(const HistoryEditRun& run, Integer p) {
  if (LayerPricingOf(run.method).inflator != InflatorBasis::PriorTimesLayerIndex) return;
  if (!(g.CurrentLayerPricingIndex > 0)) return;
  const Double prior = g.CumulativeIndex(p - 1);
  if (prior > 0) g.InflatorIndex(p) = static_cast<Single>(prior * g.CurrentLayerPricingIndex);
}

// A period liquidated by the current-year index -2 gives no prices: the recomputation
// carries the cumulative index before it (a current-year index of 1), as a close of the
// period stores it, instead of keeping what the period held before.
void ForgetIndexesOfLiquidation(Integer p) {
  g.CumulativeIndex(p) = 0;
  g.CurrentYearIndex(p) = 0;
}

// Custom layer prices price a period's new layer only: a close of a period that adds no layer
// stores no inflator index for it (its layer recomputation then gives a period without FIFO
// and inventory the one of its cumulative index). A period recalculated here after the base
// period, whose inventory at base did not grow and whose price nobody typed, stores none
// either, whatever the history held for it (one kept from the company's earlier method
// prices nothing under custom prices). Runs before the period's layers are recomputed.
void DropPriceOfPeriodWithoutCustomLayer(const HistoryEditRun& run, Integer p) {
  if (!LayerPricingOf(run.method).customPrices || p <= run.base) return;
  if (g.InventoryAtBase(p) - g.InventoryAtBase(p - 1) > 0) return;
  if (g.InflatorIndex(p) != StoredInflatorIndexOf(run, p)) return;  // a price typed for the period
  g.InflatorIndex(p) = 0;
}

// Custom layer prices: a layer of the sheet with no inflator index stored for its period
// (a history typed in, never closed) is priced at its own layer / change ratio, as a
// close prices it; left at 0, the layer recomputation would value what stands of it at
// nothing and the layers would no longer add up to the LIFO inventory.
void KeepOwnPriceOfUnpricedCustomLayer(const HistoryEditRun& run, Integer p) {
  if (!LayerPricingOf(run.method).customPrices || g.InflatorIndex(p) != 0) return;
  const Double change = p == run.base ? g.InventoryAtBase(p) : g.InventoryAtBase(p) - g.InventoryAtBase(p - 1);
  if (change > 0 && g.LayerChange(p) > 0) g.InflatorIndex(p) = static_cast<Single>(g.LayerChange(p) / change);
}

// Custom layer prices value a standing layer at the unit cost it stood at before (the one
// the stored history gives it). A layer the recalculation priced otherwise than stored (a
// complement or a price changed on its row) stands whole at its own period at its new cost:
// the later periods value what stands of it at that unit cost, as the periods after a close
// of the same entries value it. A layer as stored keeps the unit cost it stores to the last
// bit.
void KeepUnitCostOfRepricedCustomLayer(const HistoryEditRun& run, Integer p) {
  if (!LayerPricingOf(run.method).customPrices) return;
  const long k = static_cast<long>(p) - run.base;
  if (k < 0 || !g.LayerCostRatio.InBounds(p)) return;
  const bool asStored = static_cast<size_t>(k) < run.storedLayer.size() &&
                        run.storedLayer[static_cast<size_t>(k)].first == g.ChangeAtBase(p) &&
                        run.storedLayer[static_cast<size_t>(k)].second == g.LayerChangeAtCost(p);
  if (asStored) return;
  if (g.ChangeAtBase(p) > 0 && g.LayerChangeAtCost(p) > 0 && g.RemainingLayerAtBase(p) == g.ChangeAtBase(p))
    g.LayerCostRatio(p) = g.RemainingLayerAtCost(p) / g.RemainingLayerAtBase(p);
}

// Custom layer prices: a layer the stored history shows used up has no unit cost of its own
// to keep. A close values a layer it added, or the last one left standing when the periods
// after were unclosed, at the cost it stood at whole at its own period (a decrement taken
// from it would carry any other last bits into every period after). So for a layer of the
// period above the first one recalculated, or of a period recalculated: whole at its own
// period, it stands at that unit cost from there on. An older used-up layer is valued as an
// unclose leaves it, at the unit cost it was added at (ValueRemainingLayers).
void KeepUnitCostOfUsedUpCustomLayer(const HistoryEditRun& run, Integer p) {
  if (!LayerPricingOf(run.method).customPrices || g.WithUnicap == "T") return;
  if (p < run.base || !g.LayerCostRatio.InBounds(p) || g.LayerCostRatio(p) != 0) return;
  if (g.ChangeAtBase(p) > 0 && g.LayerChange(p) > 0 && g.LayerChangeAtCost(p) > 0 &&
      g.RemainingLayerAtBase(p) == g.ChangeAtBase(p) && g.RemainingLayerAtCost(p) == g.LayerChangeAtCost(p))
    g.LayerCostRatio(p) = g.RemainingLayerAtCost(p) / g.RemainingLayerAtBase(p);
}

// The erosion ratio test of the current-year inflator column: a decrement period priced at
// its own layer / change ratio shows "N/A".
bool InflatorIsErosionRatio(Integer p) {
  const Double change = g.ChangeAtBase(p);
  if (change == 0 || !(change < 1e-6)) return false;
  const Single ratio = static_cast<Single>(g.LayerChange(p) / change);
  return std::fabs(static_cast<Single>(ratio - g.InflatorIndex(p))) < 1e-6f;
}

}  // namespace

void SetHistoryEngineHook(HistoryEngineHook hook) { EngineHook() = std::move(hook); }

void CopyGridToHistory(HistoryEditSheet& s, const HistoryEditRun& run) {
  g.CurrentPool = run.pool;
  // Nothing changed: the history stays as stored.
  if (run.firstRecalculatedRow > run.lastRow) return;
  for (Long r = kFirstPeriodRow; r <= run.lastRow; ++r) {
    const Integer p = run.PeriodOfRow(r);
    // A row above the first one changed keeps its stored figures: only the layers standing
    // after its period are worked out again, for the rows below.
    if (r < run.firstRecalculatedRow) {
      ComputeLayersKeepingComplement(run, p);
      if (r + 1 == run.firstRecalculatedRow) KeepUnitCostOfUsedUpCustomLayer(run, p);
      continue;
    }
    // Only this row's own values steer the engine for this period.
    g.CurrentLayerPricingIndex = 0;
    g.CurrentIndexInput = s.Number(r, ColCurYrDeflatorIndex);

    g.CurrentYearCost(p) = s.Number(r, ColCurrentYearCost);
    g.InventoryAtBase(p) = s.Number(r, ColInventoryAtBase);
    g.LayerChange(p) = s.Number(r, ColLayerChange);
    if (run.retail) {
      g.LayerChangeAtCost(p) = s.Number(r, ColLayerChangeAtCost);
      g.CostFifoInventory(p) = s.Number(r, ColCostFifoInventory);
      const double complement = s.Number(r, ColLifoCostComp);
      const double w = WMarkedComplement(s.Text(r, ColLifoCostComp));
      if (StoredComplementKept(run, r)) {
        // Nobody gave the period a complement: it keeps the one it stores.
      } else if (g.LayerChangeAtCost(p) > 0) {
        g.LifoCostComplement(p) = static_cast<Single>(complement);
      } else {
        if (g.LayerChangeAtCost(p) == 0 && complement > 0) g.LifoCostComplement(p) = static_cast<Single>(complement);
        if (w > 0) g.LifoCostComplement(p) = static_cast<Single>(w);
      }
    } else {
      g.LayerChangeAtCost(p) = g.LayerChange(p);
      g.CostFifoInventory(p) = g.CurrentYearCost(p);
    }

    if (r > kFirstPeriodRow) {
      const bool incomplete = s.Blank(r, ColCurrentYearCost) || s.Blank(r, ColInventoryAtBase) ||
                              s.Blank(r, ColLayerChange) || (run.retail && s.Blank(r, ColLayerChangeAtCost));
      if (incomplete) ComputeIncompleteRow(s, run, r, p);
    }
    if (p > 1 && SteerByTypedInflator(run, p) && r > kFirstPeriodRow) PriceAtLayerIndexWithoutLayer(run, p);
    if (r > kFirstPeriodRow && s.Number(r, ColCurYrDeflatorIndex) == kLiquidatingIndex) ForgetIndexesOfLiquidation(p);
    DropPriceOfPeriodWithoutCustomLayer(run, p);
    KeepOwnPriceOfUnpricedCustomLayer(run, p);
    if (run.retail && StoredComplementKept(run, r)) {
      ComputeLayersKeepingComplement(run, p);
    } else {
      RecomputeLayersThrough(run, p);
    }
    KeepUnitCostOfRepricedCustomLayer(run, p);
    KeepUnitCostOfUsedUpCustomLayer(run, p);
  }
}

void WriteBackHistory(HistoryEditSheet& s, const HistoryEditRun& run) {
  for (Long r = run.lastRow; r >= kFirstPeriodRow; --r) {
    g.ReportGridRow = r;
    const Integer p = run.PeriodOfRow(r);
    s.SetText(r, ColPeriod, g.PeriodName(p));
    s.SetNumber(r, ColCurrentYearCost, PictureRound(g.CurrentYearCost(p), kAmount));
    s.SetNumber(r, ColCurYrDeflatorIndex, PictureRound(g.CurrentYearIndex(p), kIndex));
    // As the built report shows it, so that a calculated sheet and the report built from
    // the saved history give the same figures (and the figures worked from them).
    s.SetNumber(r, ColCumDeflatorIndex, ShownCumDeflatorIndex(p));
    s.SetNumber(r, ColInventoryAtBase, PictureRound(g.InventoryAtBase(p), kAmount));
    s.SetNumber(r, ColChangeAtBase, PictureRound(g.ChangeAtBase(p), kAmount));
    if (s.Shown(ColCurYrInflatorIndex)) {
      const Single prior = g.CumulativeIndex(p - 1);
      const bool first = r == kFirstPeriodRow;
      if (g.InflatorIndex(p) == 0 || InflatorIsErosionRatio(p) || (!first && prior == 0)) {
        s.SetEntry(r, ColCurYrInflatorIndex, "N/A");
      } else {
        const Double value = first ? g.InflatorIndex(p) : StoredLayerPricingIndex(g.InflatorIndex(p), prior);
        s.SetNumber(r, ColCurYrInflatorIndex, PictureRound(value, kIndex));
      }
    }
    if (std::fabs(g.ChangeAtBase(p)) > 1e-7) {
      s.SetNumber(r, ColCumInflatorIndex, PictureRound(g.LayerChange(p) / g.ChangeAtBase(p), kIndex));
    } else {
      s.SetNumber(r, ColCumInflatorIndex, PictureRound(g.InflatorIndex(p), kIndex));
    }
    s.SetNumber(r, ColLayerChange, PictureRound(g.LayerChange(p), kAmount));
    if (s.Shown(ColLifoCostComp)) {
      if (g.LayerChange(p) != 0) {
        s.SetNumber(r, ColLifoCostComp, PictureRound(g.LayerChangeAtCost(p) / g.LayerChange(p), kComplement));
      } else {
        s.SetNumber(r, ColLifoCostComp, PictureRound(g.LifoCostComplement(p), kComplement));
      }
    }
    s.SetNumber(r, ColLayerChangeAtCost, PictureRound(g.LayerChangeAtCost(p), kAmount));
    s.SetNumber(r, ColLifoInventory, PictureRound(g.LifoInventory(p), kAmount));
    s.SetNumber(r, ColCostFifoInventory, PictureRound(g.CostFifoInventory(p), kAmount));
    if (s.Shown(ColFifoCostComp)) {
      s.SetNumber(
          r, ColFifoCostComp,
          g.CurrentYearCost(p) != 0 ? PictureRound(g.CostFifoInventory(p) / g.CurrentYearCost(p), kIndex) : 0.0);
    }
    s.SetNumber(r, ColLifoReserve, PictureRound(g.LifoReserve(p), kAmount));
    s.SetNumber(r, ColLifoExpense, PictureRound(g.LifoExpense(p), kAmount));
    s.SetNumber(r, ColLayerAtBase, PictureRound(g.RemainingLayerAtBase(p), kAmount));
    if (s.Shown(ColLayerAtRetail)) s.SetNumber(r, ColLayerAtRetail, ShownLayerAtRetail(p));
    s.SetNumber(r, ColLayerAtCost, PictureRound(g.RemainingLayerAtCost(p), kAmount));
  }
}

Long MinimumCalculatedColumnWidth(const String& heading) {
  const bool indexLike = InStr(heading, "RATE") > 0 || InStr(heading, "COMP") > 0 || InStr(heading, "INDEX") > 0;
  return indexLike ? kIndexColumnWidth : kAmountColumnWidth;
}

void RaiseCalculatedColumnWidths(WorkbookGrid& grid) {
  for (Long c = 2; c <= grid.MaxCol(); ++c) {
    const Long minimum = MinimumCalculatedColumnWidth(grid.TextRC(6, c));
    if (grid.ColWidth(c) < minimum) grid.SetColWidth(c, minimum);
  }
}

String FormatCalculatedSheet(WorkbookGrid& grid, const Report16Map& map, const PoolSheetRules& rules) {
  const String balance = CalcTotals(grid, rules);
  grid.RangeCommandC(4, 2, grid.MaxRow(), grid.MaxCol(), true);
  grid.SetSelection(grid.MaxRow(), 2, grid.MaxRow(), 2);
  grid.SetSheetLocked(false);
  g.CalcSheetNumber = static_cast<Integer>(grid.Sheet());
  for (Integer k = ColCurrentYearCost; k <= kReport16ColumnCount; ++k) {
    const auto column = static_cast<Report16Column>(k);
    const Long col = k <= ColChangeAtBase ? k : map.Get(k);
    if (col <= 0) continue;
    const bool indexLike = column == ColCurYrDeflatorIndex || column == ColCumDeflatorIndex ||
                           column == ColCurYrInflatorIndex || column == ColCumInflatorIndex ||
                           column == ColLifoCostComp || column == ColFifoCostComp;
    FormatGridColumn(grid, g.CalcSheetNumber, static_cast<Integer>(col), String(),
                     indexLike ? kIndexColumnFormat : kAmountColumnFormat,
                     indexLike ? kIndexColumnWidth : kAmountColumnWidth);
  }
  // An index or complement too small for six decimals shows its digits (the columns widened
  // to them next).
  ShowIndexFigureDigits(grid, map, 7, grid.MaxRow());
  grid.RangeCommandC(4, 2, grid.MaxRow(), grid.MaxCol(), true);
  RaiseCalculatedColumnWidths(grid);
  // The table's frame; the rounded-figures note under it stands outside the frame.
  Long lastTableRow = grid.MaxRow();
  while (lastTableRow > 7 && grid.TextRC(lastTableRow, 1) == kRoundedFiguresNote) --lastTableRow;
  grid.SetSelection(7, -1, lastTableRow, -1);
  grid.DrawSelectionBorder(2, 1, 1, 1, 1, 1, 3, 4, 4, 4, 4);
  grid.SetSelection(7, 2, 7, 2);
  grid.SetFocus();
  return balance;
}

}  // namespace tw
