/*
 * Completes a pool's history sheet from the figures typed into it, and judges each entry made in
 * its cells. Filling is a list of small numbered rules: a rule tests its own conditions, writes
 * its cells and reports whether it acted. Rows are filled from the top down, since rules read the
 * row above, and the base row then gets two further passes. The rules of a row share marks of what
 * has already applied, so their order matters. Judging reads an entry as a pool input, an index or
 * a plain number, and yields a message or the value it stands for.
 */
#include "reports/report16/editor/history_rules.h"

#include "core/engine/current_period.h"
#include "core/helpers/inputs_fields.h"
#include "core/state/layer_pricing.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/history_calculate.h"

namespace tw {
namespace {

// A value rounded to 6 decimals through its text.
double Round6(double v) { return ParseNumber(FormatDecimals(v, 6)); }

// True where the layer pricing method takes the price of a layer from the user; R7 and R8, which
// store such prices, do nothing under the other methods.
bool DualCustomMethod(const HistoryRuleRow& x) { return LayerPricingOf(x.run.method).customPrices; }

// ---- Typed index conventions ----
// A typed index is read by the one rule of an entered index (IndexOfEntry): a negative
// index counts as the index + 2 (-0.03 as 1.97). The current-year index -2 is the
// liquidating index and stays as typed, for the engine to liquidate the pool by it (the
// command asks before any layer goes).
bool NegativeIndex(HistoryRuleRow& x, Report16Column c) {
  const double n = x.n(c);
  if (!(n < 0)) return false;
  // Only the current-year column makes this exception: in a cumulative column -2 goes through the
  // same + 2 as another negative index.
  if (c == ColCurYrDeflatorIndex && n == kLiquidatingIndex) return false;
  x.put(c, IndexOfEntry(n, false));
  return true;
}
// An index typed as a percentage change ("5%") becomes 1 plus that fraction ("(3%)" is a
// change of -3%: 0.97), as the one reading of an entered index reads it.
bool IsPercentText(const String& t) { return InStr(t, "%") != 0; }
// Gives 0 for text that is no number, which the rules below treat like a missing index.
double IndexEntryValue(const String& t) {
  const NumberEntry n = ReadInputsNumber(t, true);
  return n.number ? IndexOfEntry(n.value, n.percent) : 0.0;
}
bool PercentIndex(HistoryRuleRow& x, Report16Column c) {
  const String t = x.t(c);
  // Only text holding a percent sign is converted, so an index held as a plain factor is left
  // alone and the rule does not count as applied.
  if (!IsPercentText(t)) return false;
  x.put(c, IndexEntryValue(t));
  return true;
}
// R1 to R4 come before the other rules because those multiply and divide by the index cells. A
// cost of 1,050 has to be divided by 1.05, not by a typed "5%" or by a negative shorthand.
bool R1NegativeCurYrIndex(HistoryRuleRow& x) { return NegativeIndex(x, ColCurYrDeflatorIndex); }
bool R2PercentCurYrIndex(HistoryRuleRow& x) { return PercentIndex(x, ColCurYrDeflatorIndex); }
bool R3NegativeCumIndex(HistoryRuleRow& x) { return NegativeIndex(x, ColCumDeflatorIndex); }
bool R4PercentCumIndex(HistoryRuleRow& x) { return PercentIndex(x, ColCumDeflatorIndex); }

// ---- The layer from the LIFO inventory ----
bool R5FirstLayerFromLifoInventory(HistoryRuleRow& x) {
  // The base period has no earlier inventory to compare with, so its whole LIFO inventory is its
  // layer: an inventory of 5,000 gives a layer of 5,000. A layer that already has a value is kept.
  if (x.n(x.run.layer) != 0 || !x.first() || !(x.n(ColLifoInventory) > 0)) return false;
  x.put(x.run.layer, x.n(ColLifoInventory));
  return true;
}
bool R6LayerFromLifoInventoryChange(HistoryRuleRow& x) {
  // Later rows need the LIFO inventory of both rows. With 5,000 above and 5,400 here the layer is
  // 400, and with 4,700 here it is -300, a decrease. The column written is the one the run names
  // as its layer: the layer at cost for a retail pool.
  if (x.n(x.run.layer) != 0 || x.first() || !x.filledAbove(ColLifoInventory) || !x.filled(ColLifoInventory))
    return false;
  x.put(x.run.layer, x.n(ColLifoInventory) - x.nu(ColLifoInventory));
  return true;
}

}  // namespace

// Stores a typed layer price for period p and reprices what remains of that period's layer, so
// that the price and the amounts built on it agree. It writes the shared history arrays directly,
// not the sheet. The period must lie within the arrays: only the cost ratio is checked for its
// bounds.
void StoreCustomPrice(Integer p, double w) {
  g.InflatorIndex(p) = static_cast<Single>(w);
  // Both amounts must be above 0: the second is the divisor below, and a period that added no
  // layer has nothing to reprice. In that case only the price itself is stored.
  if (g.LayerChangeAtCost(p) > 0 && g.LayerChange(p) > 0) {
    // The ratio of layer at cost to layer brings the repriced amount down to cost. With 600 at
    // cost on a layer of 1,000, a price of 1.25 and 800 remaining at base: 0.6 * (1.25 * 800) =
    // 600, and the cost ratio below becomes 600 / 800 = 0.75.
    g.RemainingLayerAtCost(p) = g.LayerChangeAtCost(p) / g.LayerChange(p) * (w * g.RemainingLayerAtBase(p));
    if (g.RemainingLayerAtBase(p) > 0 && g.LayerCostRatio.InBounds(p)) {
      g.LayerCostRatio(p) = g.RemainingLayerAtCost(p) / g.RemainingLayerAtBase(p);
    }
  }
}

namespace {

// ---- Typed inflator indexes (DualCustom) ----
bool R7TypedCustomInflator(HistoryRuleRow& x) {
  // Finds a price typed over the one the cell held, without any marker to tell it. Only a row with
  // an increase at base, a layer and an index above 0 can hold one.
  if (!DualCustomMethod(x)) return false;
  if (!(x.n(ColChangeAtBase) > 0 && x.n(ColCumInflatorIndex) > 0 && x.n(ColLayerChange) > 0)) return false;
  // The cell is compared with the stored price and with the price the row's layer implies. With a
  // layer of 1,300 on 1,000 at base and 1.3 stored, a cell of 1.3 is nothing new, while 1.28
  // differs from both and is stored. Rounding to 6 decimals keeps mere precision differences, such
  // as those of a Single, from passing as a typed price.
  const double a = Round6(g.InflatorIndex(x.p));
  const double b = Round6(x.n(ColLayerChange) / x.n(ColChangeAtBase));
  const double c = Round6(x.n(ColCumInflatorIndex));
  if (c == b || c == a) return false;
  // Only the price is stored here; unlike StoreCustomPrice this leaves the remaining layer at cost
  // untouched.
  g.InflatorIndex(x.p) = static_cast<Single>(x.n(ColCumInflatorIndex));
  return true;
}
bool R8WMarkedCustomInflator(HistoryRuleRow& x) {
  // The base period's layer is priced at its own cumulative index: a price marked there prices
  // nothing (Calculate lists it as not taken), as the same price typed without its "W".
  if (!DualCustomMethod(x) || x.first()) return false;
  // The text is read, not the number, because the marker exists only there. That is why
  // JudgeHistoryEntry leaves such an entry as typed.
  const String t = x.t(ColCumInflatorIndex);
  if (!HasWMarker(t)) return false;
  const double w = WMarkedValue(t);
  // A marker without a readable number gives 0, and 0 or less is no price, so the stored one
  // stays.
  if (!(w > 0)) return false;
  StoreCustomPrice(x.p, w);
  return true;
}

// ---- Typed LIFO cost complement (retail) ----
bool R9WMarkedLifoCostComplement(HistoryRuleRow& x) {
  // Retail pools only. The typed complement goes straight into the history.
  if (!x.run.retail) return false;
  const String t = x.t(ColLifoCostComp);
  // Taken only where the row shows no increase, neither in the layer nor in the layer at cost. A
  // row that has one is left to the retail rules R27 to R32, which relate the two amounts through
  // the complement.
  if (!HasWMarker(t) || !(x.n(ColLayerChange) <= 0) || !(x.n(ColLayerChangeAtCost) <= 0)) return false;
  const double w = WMarkedValue(t);
  if (!(w > 0)) return false;
  g.LifoCostComplement(x.p) = static_cast<Single>(w);
  return true;
}

// ---- A row given only by its standing layer ----
bool RowOnlyLayers(const HistoryRuleRow& x) {
  // Every figure that could produce a layer by itself must be empty. If one of them is given, the
  // standing layer is not used as the source, since it may already be reduced by later periods.
  return x.empty(ColLifoInventory) && x.empty(x.run.layer) && x.empty(ColChangeAtBase) && x.empty(ColInventoryAtBase) &&
         x.empty(ColCurrentYearCost);
}
bool R10RetailRowFromStandingLayers(HistoryRuleRow& x) {
  if (!x.run.retail || !RowOnlyLayers(x)) return false;
  // All three standing amounts are needed, but they are tested as text, so a shown 0 counts as
  // given.
  if (x.t(ColLayerAtCost).empty() || x.t(ColLayerAtRetail).empty() || x.t(ColLayerAtBase).empty()) return false;
  // The standing layer is taken as the layer the period added: at base, at retail and at cost,
  // each into its matching change column.
  x.put(ColChangeAtBase, x.n(ColLayerAtBase));
  x.put(ColLayerChange, x.n(ColLayerAtRetail));
  x.put(ColLayerChangeAtCost, x.n(ColLayerAtCost));
  // The base row also takes its cost FIFO inventory from the layer at cost, but only where no FIFO
  // cost complement is given from which it could be worked out instead.
  if (x.first() && x.empty(ColFifoCostComp) && x.empty(ColCostFifoInventory))
    x.put(ColCostFifoInventory, x.n(ColLayerAtCost));
  return true;
}
bool R11CostRowFromStandingLayers(HistoryRuleRow& x) {
  // The counterpart of R10 for cost pools, where the layer column holds the layer at cost, so two
  // standing amounts are enough.
  if (x.run.retail || !RowOnlyLayers(x)) return false;
  if (x.t(ColLayerAtCost).empty() || x.t(ColLayerAtBase).empty()) return false;
  x.put(ColChangeAtBase, x.n(ColLayerAtBase));
  x.put(ColLayerChange, x.n(ColLayerAtCost));
  return true;
}

// ---- Cumulative inflator index (R12/R13, again as R25/R26) ----
bool CumInflatorFromLayer(HistoryRuleRow& x) {
  // Price of the layer as the layer over its increase at base: 1,300 / 1,000 = 1.3. A zero in
  // either amount gives no price, and the second one is the divisor.
  if (!x.blank(ColCumInflatorIndex) || x.n(ColChangeAtBase) == 0 || x.n(ColLayerChange) == 0) return false;
  x.put(ColCumInflatorIndex, x.n(ColLayerChange) / x.n(ColChangeAtBase));
  return true;
}
bool CumInflatorFromDeflator(HistoryRuleRow& x) {
  // Valid only under a method that prices a layer at the period's own cumulative index; under
  // another method the deflator index says nothing about the layer's price and the cell stays
  // blank.
  if (!x.blank(ColCumInflatorIndex) || !(x.n(ColCumDeflatorIndex) > 0) ||
      LayerPricingOf(x.run.method).inflator != InflatorBasis::OwnCumulative)
    return false;
  x.put(ColCumInflatorIndex, x.n(ColCumDeflatorIndex));
  return true;
}
bool R12CumInflatorFromLayer(HistoryRuleRow& x) { return CumInflatorFromLayer(x); }
// The layer's own price comes first; the deflator index is only the fallback when R12 did not
// apply.
bool R13CumInflatorFromDeflator(HistoryRuleRow& x) { return !x.Applied(12) && CumInflatorFromDeflator(x); }

// ---- Inventory and change at base ----
bool R14ChangeAtBaseFromInventories(HistoryRuleRow& x) {
  // Does not ask whether the change is blank: where both inventories stand, their difference
  // replaces a change already in the row. 1,000 above and 1,150 here give 150.
  if (!x.filled(ColInventoryAtBase) || !x.filledAbove(ColInventoryAtBase)) return false;
  x.put(ColChangeAtBase, x.n(ColInventoryAtBase) - x.nu(ColInventoryAtBase));
  return true;
}
bool R15InventoryAtBaseFromChange(HistoryRuleRow& x) {
  // The reverse of R14, for a row that gives only its change: 1,000 above and a change of 150 give
  // 1,150. R14 has to come first, or a change left over in the row could not be corrected from two
  // given inventories.
  if (!x.blank(ColInventoryAtBase) || !x.filled(ColChangeAtBase)) return false;
  x.put(ColInventoryAtBase, x.nu(ColInventoryAtBase) + x.n(ColChangeAtBase));
  return true;
}

// ---- Cumulative deflator index while it is 0: one chain R16, else R17, else R18, else R19 ----
bool R16CumDeflatorFromCostOverBase(HistoryRuleRow& x) {
  // The condition is the one taken when the block opened, not the present value of the cell, so a
  // value written by a rule of this chain does not move the row into the other branch.
  if (!x.cumDeflatorWasZero) return false;
  if (!x.filled(ColInventoryAtBase) || !x.filled(ColCurrentYearCost)) return false;
  // Cost over inventory at base is the cumulative index itself: 1,300 / 1,040 = 1.25. An inventory
  // at base of 0 gives 0 in place of a division by zero.
  x.put(ColCumDeflatorIndex, x.n(ColInventoryAtBase) != 0 ? x.n(ColCurrentYearCost) / x.n(ColInventoryAtBase) : 0.0);
  return true;
}
bool R17CumDeflatorFromInflator(HistoryRuleRow& x) {
  if (!x.cumDeflatorWasZero || x.Applied(16)) return false;
  // Below DualIndex the layer's cumulative index can stand in for the deflator index. The test
  // compares method numbers, so it depends on the order in which the methods are numbered.
  if (!(x.n(ColChangeAtBase) > 0) || !(x.run.method < DualIndex)) return false;
  x.put(ColCumDeflatorIndex, x.n(ColCumInflatorIndex));
  return true;
}
bool R18FirstCumDeflatorFromCurYr(HistoryRuleRow& x) {
  if (!x.cumDeflatorWasZero || x.Applied(16) || x.Applied(17)) return false;
  // In the base row there is no earlier index to chain from, so the current-year index is the
  // cumulative one.
  if (!x.first() || !(x.n(ColCurYrDeflatorIndex) > 0)) return false;
  x.put(ColCumDeflatorIndex, x.n(ColCurYrDeflatorIndex));
  return true;
}
bool R19CumDeflatorChainedFromAbove(HistoryRuleRow& x) {
  if (!x.cumDeflatorWasZero || x.Applied(16) || x.Applied(17) || x.Applied(18)) return false;
  // Without a cumulative index above there is nothing to multiply, and the cell keeps its 0.
  if (x.first() || !(x.nu(ColCumDeflatorIndex) > 0)) return false;
  // As a close chains it: the prior cumulative index as stored (a Single) times the index.
  const Single prior = static_cast<Single>(x.nu(ColCumDeflatorIndex));
  const double index = x.n(ColCurYrDeflatorIndex);
  // An index above of 1.25 and a current-year index of 1.04 chain to about 1.3. A row with no
  // positive current-year index repeats the index above, meaning no price change.
  x.put(ColCumDeflatorIndex, index > 0 ? NextCumulativeIndex(prior, index) : x.nu(ColCumDeflatorIndex));
  return true;
}

// ---- ... and while it was not 0 instead ----
bool R20InventoryAtBaseFromCumDeflator(HistoryRuleRow& x) {
  if (x.cumDeflatorWasZero) return false;
  // Works only for a row that gives neither its inventory nor its change at base; either of them
  // is left to R14 and R15.
  if (!x.blank(ColChangeAtBase) || !x.blank(ColInventoryAtBase) || !x.filled(ColCumDeflatorIndex) ||
      !x.filled(ColCurrentYearCost))
    return false;
  if (x.n(ColCumDeflatorIndex) == 0) return false;  // the branch was taken on a non-zero index
  // Deflates the cost: 1,300 at a cumulative index of 1.25 is 1,040 at base.
  x.put(ColInventoryAtBase, x.n(ColCurrentYearCost) / x.n(ColCumDeflatorIndex));
  // The change is written only where the row above has an inventory at base to subtract; otherwise
  // it stays blank.
  if (x.nu(ColInventoryAtBase) != 0) x.put(ColChangeAtBase, x.n(ColInventoryAtBase) - x.nu(ColInventoryAtBase));
  return true;
}
bool R21CurYrIndexFromCumDeflators(HistoryRuleRow& x) {
  if (x.cumDeflatorWasZero) return false;
  // Two cumulative indexes give the year's index: 1.30 over 1.25 is 1.04. The check for 0 protects
  // the division.
  if (!x.filled(ColCumDeflatorIndex) || !x.blank(ColCurYrDeflatorIndex) || x.nu(ColCumDeflatorIndex) == 0) return false;
  x.put(ColCurYrDeflatorIndex, x.n(ColCumDeflatorIndex) / x.nu(ColCumDeflatorIndex));
  return true;
}

// ---- Current-year deflator index while it is 0 ----
bool R22FirstCurYrIndexFromCum(HistoryRuleRow& x) {
  // The reverse of R18: the base row's current-year index is its cumulative index.
  if (x.n(ColCurYrDeflatorIndex) != 0 || !x.first() || x.n(ColCumDeflatorIndex) == 0) return false;
  x.put(ColCurYrDeflatorIndex, x.n(ColCumDeflatorIndex));
  return true;
}
bool R23CurYrIndexFromCumDeflators(HistoryRuleRow& x) {
  // Looks at the value being 0 rather than the cell being blank, and does not depend on which
  // branch the block took. So it also serves a row whose cumulative index was only just filled in
  // by R16 to R19.
  if (x.n(ColCurYrDeflatorIndex) != 0 || x.first() || !(x.nu(ColCumDeflatorIndex) > 0) ||
      !(x.n(ColCumDeflatorIndex) > 0))
    return false;
  x.put(ColCurYrDeflatorIndex, x.n(ColCumDeflatorIndex) / x.nu(ColCumDeflatorIndex));
  return true;
}

// ---- Current-year cost, and the cumulative inflator index again ----
bool R24CostFromIndexAndBase(HistoryRuleRow& x) {
  // Runs after the chain above, so it can use a cumulative index filled there: 1.25 * 1,040 =
  // 1,300. It has to stay ahead of R33, which would otherwise repeat the cost above in a row able
  // to work out its own.
  if (!x.blank(ColCurrentYearCost) || !(x.n(ColCumDeflatorIndex) > 0) || !x.filled(ColInventoryAtBase)) return false;
  x.put(ColCurrentYearCost, x.n(ColCumDeflatorIndex) * x.n(ColInventoryAtBase));
  return true;
}
// R12 and R13 are tried again because R14 to R20 may since have filled the change at base or the
// cumulative deflator index they depend on.
bool R25CumInflatorFromLayerAgain(HistoryRuleRow& x) { return CumInflatorFromLayer(x); }
bool R26CumInflatorFromDeflatorAgain(HistoryRuleRow& x) { return !x.Applied(25) && CumInflatorFromDeflator(x); }

// ---- Retail: the layer at retail, the layer at cost and the LIFO cost complement (twice) ----
bool RetailLayer(HistoryRuleRow& x) {
  // Needs an increase at base: a decrease adds no layer to price. An increase of 1,000 at a
  // cumulative inflator index of 1.3 gives a layer at retail of 1,300.
  if (!x.run.retail || !x.blank(ColLayerChange) || x.n(ColCumInflatorIndex) == 0 || !(x.n(ColChangeAtBase) > 0))
    return false;
  x.put(ColLayerChange, x.n(ColChangeAtBase) * x.n(ColCumInflatorIndex));
  return true;
}
bool RetailLayerAtCost(HistoryRuleRow& x) {
  // Brings a layer at retail down to cost: 1,300 * 0.6 = 780. Only an increase is converted.
  if (!x.run.retail || !x.blank(ColLayerChangeAtCost) || x.n(ColLifoCostComp) == 0 || !(x.n(ColLayerChange) > 0))
    return false;
  x.put(ColLayerChangeAtCost, x.n(ColLayerChange) * x.n(ColLifoCostComp));
  return true;
}
bool RetailCostComplement(HistoryRuleRow& x) {
  // The same relation solved for the complement: 780 / 1,300 = 0.6. Each of the three helpers
  // fills only a blank cell, so a typed amount is never replaced to make the relation hold.
  if (!x.run.retail || !x.blank(ColLifoCostComp) || x.n(ColLayerChangeAtCost) == 0 || x.n(ColLayerChange) == 0)
    return false;
  x.put(ColLifoCostComp, x.n(ColLayerChangeAtCost) / x.n(ColLayerChange));
  return true;
}
bool R27RetailLayer(HistoryRuleRow& x) { return RetailLayer(x); }
bool R28RetailLayerAtCost(HistoryRuleRow& x) { return RetailLayerAtCost(x); }
bool R29RetailCostComplement(HistoryRuleRow& x) { return RetailCostComplement(x); }
bool R30RetailLayerAgain(HistoryRuleRow& x) { return RetailLayer(x); }
bool R31RetailLayerAtCostAgain(HistoryRuleRow& x) { return RetailLayerAtCost(x); }
bool R32RetailCostComplementAgain(HistoryRuleRow& x) { return RetailCostComplement(x); }

// ---- Values carried down from the row above, and the LIFO inventory ----
bool R33CostCarriedDown(HistoryRuleRow& x) {
  // A last resort for a row without a cost of its own, after R24 had nothing to work it out from.
  if (!x.blank(ColCurrentYearCost) || !x.filledAbove(ColCurrentYearCost)) return false;
  x.put(ColCurrentYearCost, x.nu(ColCurrentYearCost));
  return true;
}
// The row can work out its own inventory at base: a cost, and a cumulative index or the
// index above with a current-year index of its own.
bool CanDeriveBase(const HistoryRuleRow& x) {
  // Keeps R34 from carrying down an inventory that the row's own cost and index contradict. A cost
  // of 1,300 and a cumulative index of 1.25 mean 1,040 at base, whatever stands above.
  return x.filled(ColCurrentYearCost) &&
         (x.filled(ColCumDeflatorIndex) || (x.filledAbove(ColCumDeflatorIndex) && x.filled(ColCurYrDeflatorIndex)));
}
bool R34InventoryAtBaseCarriedDown(HistoryRuleRow& x) {
  // The base row is excluded since no period stands above it.
  if (x.first() || !x.blank(ColInventoryAtBase) || CanDeriveBase(x) || !x.filledAbove(ColInventoryAtBase)) return false;
  x.put(ColInventoryAtBase, x.nu(ColInventoryAtBase));
  // An inventory equal to the one above leaves no change at base for the period.
  x.put(ColChangeAtBase, x.n(ColInventoryAtBase) - x.nu(ColInventoryAtBase));
  return true;
}
bool R35LifoInventoryFromLayer(HistoryRuleRow& x) {
  // The reverse of R5 and R6: 5,000 above and a layer of 400 give 5,400. A LIFO inventory other
  // than 0 is kept, so R6 and this rule do not feed each other in one row.
  if (!x.filled(x.run.layer) || x.n(ColLifoInventory) != 0) return false;
  x.put(ColLifoInventory, x.nu(ColLifoInventory) + x.n(x.run.layer));
  return true;
}

// ---- Retail: cost FIFO inventory, while it is 0 and the current-year cost is not ----
bool R36CostFifoOfZeroCost(HistoryRuleRow& x) {
  // The block opens only for a cost other than 0, so a text of "0" here is a small amount shown
  // rounded. The cost itself then serves as the cost FIFO inventory, and R37 to R39 stay out.
  if (!x.costFifoBlock || x.t(ColCurrentYearCost) != "0") return false;
  x.put(ColCostFifoInventory, x.n(ColCurrentYearCost));
  return true;
}
bool R37CostFifoFromFifoComplement(HistoryRuleRow& x) {
  // A FIFO cost complement of 0.6 on a cost of 1,000 gives a cost FIFO inventory of 600. A
  // complement of 0 counts as none.
  if (!x.costFifoBlock || x.Applied(36) || x.n(ColFifoCostComp) == 0) return false;
  x.put(ColCostFifoInventory, x.n(ColFifoCostComp) * x.n(ColCurrentYearCost));
  return true;
}
bool R38CostFifoCarriedDown(HistoryRuleRow& x) {
  if (!x.costFifoBlock || x.Applied(36) || x.Applied(37)) return false;
  // The amount above is repeated only when both rows have the same current-year cost; with another
  // cost it would not belong to this row.
  if (x.first() || x.nu(ColCurrentYearCost) != x.n(ColCurrentYearCost) || !(x.nu(ColCostFifoInventory) > 0))
    return false;
  x.put(ColCostFifoInventory, x.nu(ColCostFifoInventory));
  return true;
}
bool R39LastCostFifoFromComplement(HistoryRuleRow& x) {
  // Only the last row of the history is completed this far; earlier rows may stay without a cost
  // FIFO inventory.
  if (!x.costFifoBlock || x.Applied(36) || x.Applied(37) || !x.last()) return false;
  // The cost complement to apply: the typed LIFO cost complement, else the layer at cost
  // over the layer at retail.
  double c = 0;
  if (x.n(ColLifoCostComp) > 0) {
    c = x.n(ColLifoCostComp);
  } else if (x.n(ColLayerChange) > 0 && x.n(x.run.layer) > 0) {
    // For a retail pool the run's layer column is the layer at cost, so this is cost over retail:
    // 780 / 1,300 = 0.6.
    c = x.n(x.run.layer) / x.n(ColLayerChange);
  }
  bool changed = false;
  // Applies the complement to the whole cost: 1,000 * 0.6 = 600.
  if (c > 0 && x.n(ColCostFifoInventory) == 0) {
    x.put(ColCostFifoInventory, x.n(ColCurrentYearCost) * c);
    changed = true;
  }
  // Reached with a value only when no complement was found: the amount from the row above is then
  // taken whatever this row's cost is.
  if (x.n(ColCostFifoInventory) == 0 && x.nu(ColCostFifoInventory) != 0) {
    x.put(ColCostFifoInventory, x.nu(ColCostFifoInventory));
    // The complement is restated to match the amount carried down: 600 on a cost of 1,200 is 0.5.
    // The divisor is not 0, because the block opens only for a cost other than 0 and no rule
    // within it changes the cost.
    x.put(ColFifoCostComp, x.n(ColCostFifoInventory) / x.n(ColCurrentYearCost));
    changed = true;
  }
  return changed;
}

// ---- Hand-over of the typed inflator indexes ----
bool R40TypedInflatorsHandedOver(HistoryRuleRow& x) {
  // The base row hands nothing over. This rule stands last so that it passes on what the cells
  // hold after the others ran, which includes indexes filled by R12, R13, R25 and R26 as well as
  // typed ones.
  if (x.first()) return false;
  bool any = false;
  if (x.n(ColCumInflatorIndex) > 0 && x.run.enteredCumInflator.InBounds(x.p)) {
    x.run.enteredCumInflator(x.p) = x.n(ColCumInflatorIndex);
    any = true;
  }
  // The column is asked for only when the sheet shows it, and the arrays are checked for the
  // period, as they reach only to the last closed one.
  if (x.sheet.Shown(ColCurYrInflatorIndex) && x.n(ColCurYrInflatorIndex) > 0 &&
      x.run.enteredCurInflator.InBounds(x.p)) {
    x.run.enteredCurInflator(x.p) = x.n(ColCurYrInflatorIndex);
    any = true;
  }
  return any;
}

// ---- Base-row rules (numbers only) ----
// A zero `target` takes the non-zero value of `source`.
bool ZeroTakes(HistoryRuleRow& x, Report16Column target, Report16Column source) {
  // An amount of 0 is treated as missing whether the cell is blank or shows a 0, unlike the row
  // rules that test for a blank cell.
  if (x.n(target) != 0 || x.n(source) == 0) return false;
  x.put(target, x.n(source));
  return true;
}
// The base period starts from nothing, so its change at base and its inventory at base are the
// same amount, and its layer and cost can likewise stand in for each other.
bool B1BaseFromChange(HistoryRuleRow& x) { return ZeroTakes(x, ColInventoryAtBase, ColChangeAtBase); }
bool B2LayerFromCost(HistoryRuleRow& x) { return ZeroTakes(x, ColLayerChange, ColCurrentYearCost); }
// The base period's inventory at base prices is its cost deflated by the index typed for it
// (the cumulative index, else the current-year one; 1 when none is typed), so that a pool
// based later than its index base keeps the index typed for its base period.
bool B3BaseFromCost(HistoryRuleRow& x) {
  // With a cost of 1,200 and a cumulative index of 1.2 the inventory at base is 1,000. Only
  // indexes above 0 are used, so the division below cannot meet a 0.
  if (x.n(ColInventoryAtBase) != 0 || x.n(ColCurrentYearCost) == 0) return false;
  const double index = x.n(ColCumDeflatorIndex) > 0   ? x.n(ColCumDeflatorIndex)
                       : x.n(ColCurYrDeflatorIndex) > 0 ? x.n(ColCurYrDeflatorIndex)
                                                         : 1.0;
  x.put(ColInventoryAtBase, x.n(ColCurrentYearCost) / index);
  return true;
}
bool B4CumIndexFromCurYr(HistoryRuleRow& x) {
  // Follows B3, which does its own fallback to the current-year index and so does not need the
  // cell filled first.
  if (x.n(ColCumDeflatorIndex) != 0 || !(x.n(ColCurYrDeflatorIndex) > 0)) return false;
  x.put(ColCumDeflatorIndex, x.n(ColCurYrDeflatorIndex));
  return true;
}
// B5, B6 and B7 are the sources of a missing cost in order of preference: the layer, then index
// times inventory at base, then the inventory at base itself, which amounts to an index of 1.
bool B5CostFromLayer(HistoryRuleRow& x) { return ZeroTakes(x, ColCurrentYearCost, ColLayerChange); }
bool B6CostFromIndexAndBase(HistoryRuleRow& x) {
  if (x.n(ColCurrentYearCost) != 0 || x.n(ColCumDeflatorIndex) == 0 || x.n(ColInventoryAtBase) == 0) return false;
  x.put(ColCurrentYearCost, x.n(ColCumDeflatorIndex) * x.n(ColInventoryAtBase));
  return true;
}
bool B7CostFromBase(HistoryRuleRow& x) { return ZeroTakes(x, ColCurrentYearCost, ColInventoryAtBase); }
bool B8LayerAtCost(HistoryRuleRow& x) {
  // The sources are tried from the most direct: the LIFO inventory, which in the base period is
  // the layer at cost, then the complement times the cost, then the complement times the layer. If
  // none is given, the cell stays 0 and the rule does not count as applied.
  if (!x.run.retail || x.n(ColLayerChangeAtCost) != 0) return false;
  if (x.n(ColLifoInventory) != 0) {
    x.put(ColLayerChangeAtCost, x.n(ColLifoInventory));
  } else if (x.n(ColCurrentYearCost) != 0 && x.n(ColLifoCostComp) != 0) {
    x.put(ColLayerChangeAtCost, x.n(ColLifoCostComp) * x.n(ColCurrentYearCost));
  } else if (x.n(ColLayerChange) != 0 && x.n(ColLifoCostComp) != 0) {
    x.put(ColLayerChangeAtCost, x.n(ColLifoCostComp) * x.n(ColLayerChange));
  } else {
    return false;
  }
  return true;
}
bool B9LayerAtCostFromComplement(HistoryRuleRow& x) {
  if (!x.run.retail || x.n(ColLayerChangeAtCost) != 0 || x.n(ColLayerChange) == 0 || x.n(ColLifoCostComp) == 0)
    return false;
  x.put(ColLayerChangeAtCost, x.n(ColLifoCostComp) * x.n(ColLayerChange));
  return true;
}
// Comes after B8 and B9, so the cost FIFO inventory is used only when neither could give the layer
// at cost. B11 then copies the other way, for a row that has only the layer at cost.
bool B10LayerAtCostFromCostFifo(HistoryRuleRow& x) { return x.run.retail && ZeroTakes(x, ColLayerChangeAtCost, ColCostFifoInventory); }
bool B11CostFifoFromLayerAtCost(HistoryRuleRow& x) { return x.run.retail && ZeroTakes(x, ColCostFifoInventory, ColLayerChangeAtCost); }

// An empty set selects every rule; otherwise only the ids named in it run.
bool Selected(const std::set<std::string>& only, const char* id) { return only.empty() || only.count(id) != 0; }

// The conditions that open a block of rules are taken once, where the block starts.
void EnterBlock(HistoryRuleRow& x, int rule) {
  // Remembered before R16 runs, because R16 to R19 may fill the very cell tested. R20 and R21
  // would otherwise take the filled index for one that was there from the start.
  if (rule == 16) x.cumDeflatorWasZero = x.n(ColCumDeflatorIndex) == 0;
  // Likewise taken before R36, so that its conditions hold for all four rules of the block
  // although they write the cell it tests.
  if (rule == 36) x.costFifoBlock = x.run.retail && x.n(ColCostFifoInventory) == 0 && x.n(ColCurrentYearCost) != 0;
}

}  // namespace

// The marker may stand anywhere in the text and in either case.
bool HasWMarker(const String& text) { return InStr(UCase(text), "W") > 0; }

String WithoutWMarker(const String& text) {
  String number;
  for (char ch : text)
    if (ch != 'W' && ch != 'w') number += ch;
  // Returning the text unchanged makes the number reading fail on it, where an empty result could
  // pass for a cleared cell. "1.25W" becomes "1.25".
  return Trim(number).empty() ? text : number;  // "W" alone is no number
}

// A result of 0 means there is no usable number; callers that store the value require it to be
// above 0.
double WMarkedValue(const String& text) {
  const NumberEntry n = ReadNumberEntry(WithoutWMarker(text), false);
  return n.number ? n.value : 0.0;
}

// Tells which columns are also inputs of a pool, so that one set of rules judges a figure wherever
// it is entered. No field means that the column belongs to the editor alone. The inflator and cost
// columns depend on the pricing method and on the retail setting.
std::optional<InputsField> HistoryInputsField(Report16Column c, Integer layerPricingMethod, bool retail) {
  switch (c) {
    case ColCurrentYearCost: return InputsField::kFifo;
    case ColCurYrDeflatorIndex: return InputsField::kCurrentIndex;
    case ColCurYrInflatorIndex:
      if (LayerPricingOf(layerPricingMethod).layerIndexEntered) return InputsField::kLayerPricingIndex;
      return std::nullopt;
    case ColLifoCostComp:
      if (retail) return InputsField::kLifoCostComplement;
      return std::nullopt;
    case ColFifoCostComp:
      if (retail) return InputsField::kFifoCostComplement;
      return std::nullopt;
    case ColCostFifoInventory:
      if (retail) return InputsField::kCostFifo;
      return std::nullopt;
    default: return std::nullopt;
  }
}

double HistoryEntryValue(Report16Column c, const String& entry, Integer layerPricingMethod, bool retail) {
  // The marker is handled first, because the readings below expect a number without it.
  if (WMarkStoredAsTyped(c, entry, layerPricingMethod, retail)) return WMarkedValue(entry);
  if (const std::optional<InputsField> field = HistoryInputsField(c, layerPricingMethod, retail)) {
    const InputsFieldReading reading = ReadInputsField(*field, InputsRoad::kEntered, entry);
    // An entry that its field refuses counts as 0, so callers that need the reason have to ask
    // HistoryCellProblem.
    if (!reading.Taken()) return 0;
    // An index as the engine takes it (a negative one + 2), the liquidating -2 as typed.
    if (*field == InputsField::kCurrentIndex && reading.value == kLiquidatingIndex) return reading.value;
    // Other amounts are returned as read; only the two index fields have a negative shorthand, so
    // -0.03 comes out as 1.97.
    if (*field == InputsField::kCurrentIndex || *field == InputsField::kLayerPricingIndex)
      return IndexOfEntry(reading.value, false);
    return reading.value;
  }
  if (IsTypedIndexColumn(c)) return IndexEntryValue(entry);
  const NumberEntry n = ReadInputsNumber(Trim(entry), false);
  return n.number ? n.value : 0.0;
}

// Reads a cell of the sheet that may still hold raw text: a marked price, a negative shorthand, a
// percentage or a plain factor.
double TypedIndexValue(const HistoryEditSheet& sheet, Long row, Report16Column c) {
  const String t = sheet.Text(row, c);
  if (HasWMarker(t)) return WMarkedValue(t);
  const double n = sheet.Number(row, c);
  if (n < 0) return IndexOfEntry(n, false);
  // A number of 0 beside text that is not blank may mean the text was not understood as a number,
  // so the text is read again as an entered index.
  return IsPercentText(t) || (n == 0 && !Trim(t).empty()) ? IndexEntryValue(t) : n;
}

bool IsTypedIndexColumn(Report16Column c) {
  return c == ColCurYrDeflatorIndex || c == ColCumDeflatorIndex || c == ColCurYrInflatorIndex ||
         c == ColCumInflatorIndex;
}

// One marker, two meanings: a layer's price under custom layer prices, and a retail pool's LIFO
// cost complement. Anywhere else it is not accepted, and TypedIndexProblem words the refusal for
// the index columns.
bool WMarkStoredAsTyped(Report16Column c, const String& text, Integer layerPricingMethod, bool retail) {
  if (!HasWMarker(text)) return false;
  if (c == ColCumInflatorIndex) return LayerPricingOf(layerPricingMethod).customPrices;
  if (c == ColLifoCostComp) return retail;
  return false;
}

namespace {

const char* const kCurrentIndexRule =
    "A current-year index is this period's prices over the last period's, above 0 and at most 10, such as 1.05, "
    "or a percentage change such as 5% (1.05) or -2.5% (0.975). A negative index counts as the index + 2 (-0.03 "
    "as 1.97); -2 liquidates the pool in this period.";
const char* const kCumulativeIndexRule =
    "A cumulative index is this period's prices over the base period's, above 0, such as 1.25, or a percentage "
    "change such as 25% (1.25). A negative index counts as the index + 2 (-0.03 as 1.97).";
const char* const kNoIndexRule =
    "An index of 0 is no index. Leave the cell empty to have Calculate work the index out from the row's cost "
    "and inventory at base.";
// A cleared cumulative index is chained from the row's current-year index, as a close
// chains it; only a row without either index works it out from its cost.
const char* const kNoCumulativeIndexRule =
    "An index of 0 is no index. Leave the cell empty to have Calculate work the index out from the row's "
    "current-year index and the cumulative index above it, or, where the current-year index is empty too, from "
    "the row's cost and inventory at base.";
// Starts with a space because it is appended straight to another sentence.
const char* const kLiquidateAdvice =
    " To liquidate the pool in this period, type the current-year index -2 or a FIFO inventory of 0.";
const char* const kIndexWRule =
    "A \"W\" marks a cumulative inflator index or a LIFO cost complement typed to be stored as it is, in their "
    "own columns; an index here is a number such as 1.05 or a percentage change such as 5%.";
const char* const kLayerIndexRule =
    "A current-year inflator index is the price of this period's layer over the last period's prices, above 0 "
    "and at most 10, such as 1.03, or a percentage change such as 3% (1.03). A negative index counts as the "
    "index + 2 (-0.03 as 1.97).";
const char* const kNoLayerIndexRule =
    "An index of 0 is no index. A cleared cell has Calculate work the index out from the row's cumulative "
    "inflator index or its priced increase with its increase at base; where the row gives neither, the index "
    "stored for the period is kept, and a period without one is refused.";
const char* const kCumulativeInflatorRule =
    "A cumulative inflator index is the price of this period's layer over the base period's prices, above 0, "
    "such as 1.25, or a percentage change such as 25% (1.25). A negative index counts as the index + 2 (-0.03 "
    "as 1.97).";
const char* const kNoInflatorIndexRule =
    "An index of 0 is no index. Leave the cell empty to have Calculate work the index out from the row's layer.";
// What the history keeps of a cumulative index (IndexKept), said where one is too small.
const char* const kCumulativeKeptRule =
    " It is kept to nine decimals, the smallest kept being 0.000000011: one under 0.0000000105 is not taken.";
const char* const kInflatorKeptRule =
    " It is kept to eight decimals, the smallest kept being 0.00000002: one under 0.000000015 is not taken.";
// The same under custom layer prices, where the index is the layer's price.
const char* const kNoCustomPriceRule =
    "An index of 0 is no index. A cleared cell has Calculate work the index out from the row's priced increase "
    "with its increase at base; where the row gives neither, the index stored for the period is kept, and a "
    "period without one is refused.";

// Why a "W" cannot mark a cumulative inflator index under the company's layer pricing method.
String InflatorWRule(Integer method) {
  // Put together at each call since it names the method in force, and used only when that method
  // takes no custom prices.
  return "A \"W\" stores a typed cumulative inflator index as the price of the period's layer only under layer "
         "pricing method 4 (custom layer prices); this company prices its layers by method " + CStr(method) +
         ", which works the inflator index out from the indexes, so the typed index would not be kept. Type the "
         "index without the \"W\" (it then steers the price of a layer the row does not give), or leave the cell "
         "empty.";
}

String IndexText(double v) { return Format(v, "0.000000"); }

// What an entry counts as, said where it is not taken as written ("" otherwise).
String CountsAs(const NumberEntry& n) {
  // The percentage is tested first because a negative one meets both conditions: -3% counts as 1 -
  // 0.03 = 0.97, not as a negative index plus 2.
  if (n.percent) return "a percentage change counts as 1 plus it";
  if (n.value < 0) return "a negative index counts as the index + 2";
  return String();
}

}  // namespace

String TypedIndexRule(Report16Column c) {
  // A column that is none of the first three gets the rule of the cumulative index.
  return c == ColCurYrDeflatorIndex ? kCurrentIndexRule
         : c == ColCurYrInflatorIndex ? kLayerIndexRule
         : c == ColCumInflatorIndex   ? kCumulativeInflatorRule
                                      : kCumulativeIndexRule;
}

String TypedIndexProblem(Report16Column c, const String& entry, const String& place) {
  // A cleared cell is no mistake: it asks Calculate to work the index out. The checks that follow
  // go from the form of the entry to its value, and the first one that fails supplies the message.
  if (Trim(entry).empty()) return String();
  const bool current = c == ColCurYrDeflatorIndex;
  const bool layerIndex = c == ColCurYrInflatorIndex;
  const bool inflator = c == ColCumInflatorIndex;
  const String rule = TypedIndexRule(c);
  if (HasWMarker(entry)) {
    // The layer pricing method comes from the shared state here, not from the caller. A marked
    // cumulative inflator index gets its own explanation when that method stores no such price.
    if (inflator && !LayerPricingOf(g.LayerPricingMethod).customPrices)
      return EntryNotTaken(entry, place, InflatorWRule(g.LayerPricingMethod));
    return EntryNotTaken(entry, place, kIndexWRule);
  }
  const NumberEntry n = ReadInputsNumber(entry, true);
  // Text that is no usable number stops here, so the value can be relied on below.
  if (String problem = NumberEntryProblemAt(n, entry, place, true, rule); !problem.empty()) return problem;
  const double taken = IndexOfEntry(n.value, n.percent);
  const String counts = CountsAs(n);
  // Put ahead of the reason, so the user sees which value was judged. For "-3" it says that the
  // entry counts as -1.000000, which explains why a rule about indexes above 0 refuses it.
  const String what = counts.empty() ? String() : "It counts as " + IndexText(taken) + " (" + counts + "). ";
  if (current || layerIndex) {
    // These two kinds are judged by the shared verdict for entered indexes, each outcome with its
    // own wording. The cumulative indexes have no such verdict and are checked one condition at a
    // time below.
    switch (EnteredIndexVerdict(n.value, n.percent, current ? IndexKind::kCurrent : IndexKind::kLayerPricing)) {
      case IndexEntryVerdict::kTaken: return String();
      case IndexEntryVerdict::kNoIndex:
        return EntryNotTaken(entry, place,
                             what + (current ? String(kNoIndexRule) + kLiquidateAdvice : String(kNoLayerIndexRule)));
      case IndexEntryVerdict::kOutOfRange: return EntryNotTaken(entry, place, what + rule);
      case IndexEntryVerdict::kNotKept: return EntryNotTaken(entry, place, what + kIndexRangeRule);
      case IndexEntryVerdict::kPercentage: return EntryNotTaken(entry, place, IndexPercentageRule(n.value));
    }
  }
  // Reached by a typed 0, but also by -100% (1 - 1) and by -2 (-2 + 2). The advice differs by
  // column, because a cleared cell is worked out from different figures in each.
  if (taken == 0) {
    const char* empty = !inflator ? kNoCumulativeIndexRule
                        : LayerPricingOf(g.LayerPricingMethod).customPrices ? kNoCustomPriceRule
                                                                            : kNoInflatorIndexRule;
    return EntryNotTaken(entry, place, what + empty);
  }
  if (!(taken > 0)) return EntryNotTaken(entry, place, what + rule);
  // One the history would keep as 0 stands for no index: a figure nobody entered.
  if (IndexKept(n.value, n.percent, inflator ? IndexKind::kLayerPricing : IndexKind::kCurrent) == 0)
    return EntryNotTaken(entry, place, what + rule + (inflator ? kInflatorKeptRule : kCumulativeKeptRule));
  return String();
}

// Tells the user how an accepted entry was understood, and stays empty when it is taken as
// written. "5%" gives "taken as 1.050000 (a percentage change counts as 1 plus it)".
String TypedIndexReading(Report16Column c, const String& entry) {
  if (!IsTypedIndexColumn(c) || Trim(entry).empty() || HasWMarker(entry)) return String();
  const NumberEntry n = ReadInputsNumber(entry, true);
  if (!n.number) return String();
  // The liquidating index is not converted, so there is no other reading to show.
  if (c == ColCurYrDeflatorIndex && !n.percent && n.value == kLiquidatingIndex) return String();
  const String counts = CountsAs(n);
  if (counts.empty()) return String();
  return "taken as " + IndexText(IndexOfEntry(n.value, n.percent)) + " (" + counts + ")";
}

String HistoryColumnHeading(Report16Column c, const HistoryHeadingFn& headingOf) {
  const Report16Variant variant = CurrentReport16Variant();
  // A caller may supply its own headings; an empty function falls back to the report's.
  const Report16Heading h = headingOf ? headingOf(c, variant) : Report16HeadingOf(c, variant);
  String heading;
  for (const String& part : h.rows) {
    const String text = Trim(part);
    // Blank heading rows are skipped, so the parts are joined by single spaces without a gap.
    if (!text.empty()) heading += (heading.empty() ? "" : " ") + text;
  }
  return heading;
}

String HistoryCellPlace(Integer pool, const String& period, Report16Column c, const HistoryHeadingFn& headingOf) {
  // ColPeriod stands for a column without a heading of its own, which is also what
  // ColumnOfGridColumn returns when it finds nothing; the place then ends with the period.
  const String heading = c == ColPeriod ? String() : HistoryColumnHeading(c, headingOf);
  // The bounds check lets a pool number without a stored name still be described by its number.
  const String poolName = g.PoolName.InBounds(pool) ? Trim(g.PoolName(pool)) : String();
  String place = "for pool " + CStr(pool) + (poolName.empty() ? String() : " (" + poolName + ")") + ", period " +
                 Trim(period);
  if (!heading.empty()) place += ", " + heading;
  return place;
}

std::optional<double> RowFifo(const WorkbookGrid& book, Long row, Integer layerPricingMethod, bool retail) {
  const Long col = MapCol(ColCurrentYearCost);
  // No value, as opposed to 0, means that the row gives no FIFO inventory at all or that the sheet
  // does not show the column.
  if (col <= 0 || Trim(book.TextRC(row, col)).empty()) return std::nullopt;
  // A cell holding text is read by the same conventions as a new entry in it.
  if (book.CellTypeRC(row, col) == GridCellType::kText)
    return HistoryEntryValue(ColCurrentYearCost, Trim(book.EntryRC(row, col)), layerPricingMethod, retail);
  return book.NumberRC(row, col);
}

namespace {
// The logical column a grid column of the sheet shows (ColPeriod for none).
Report16Column ColumnOfGridColumn(Long col) {
  // Searches the column map backwards, as it only leads from logical to grid columns.
  for (Integer k = 1; k <= kReport16ColumnCount; ++k)
    if (MapCol(static_cast<Report16Column>(k)) == col) return static_cast<Report16Column>(k);
  return ColPeriod;
}
}  // namespace

String HistoryEntryProblem(const WorkbookGrid& book, Long row, Long col, const String& entry,
                           const HistoryHeadingFn& headingOf) {
  // The all-pool totals follow the pools' saved histories: nothing typed there could be
  // calculated or saved.
  if (book.SheetName(book.Sheet()) == kCombinedSheetName) return kCannotEditCombinedText;
  // The headings and the period column are not judged here.
  if (row < kFirstPeriodRow || col <= 1) return String();
  // The figure the cell shows, retyped as shown.
  if (!Trim(entry).empty() && Trim(entry) == Trim(book.TextRC(row, col)) &&
      book.CellTypeRC(row, col) == GridCellType::kNumber)
    return String();
  // The place as the sheet labels it: its pool, the period of the row and the column's
  // heading.
  const Integer pool = CInt(Val(book.SheetName(book.Sheet())));
  const Report16Column column = ColumnOfGridColumn(col);
  const String place = HistoryCellPlace(pool, book.TextRC(row, 1), column, headingOf);
  const bool retail = g.RetailOrCost == RetailMethod;
  return HistoryCellProblem(column, entry, place, g.LayerPricingMethod, retail,
                            RowFifo(book, row, g.LayerPricingMethod, retail));
}

GridEntryVerdict JudgeHistoryEntry(const WorkbookGrid& book, Long row, Long col, const String& entry,
                                   const HistoryHeadingFn& headingOf) {
  // The verdict follows the message: an entry is accepted only when HistoryEntryProblem has
  // nothing to say about it.
  if (String problem = HistoryEntryProblem(book, row, col, entry, headingOf); !problem.empty())
    return GridEntryVerdict::Refuse(std::move(problem));
  if (row < kFirstPeriodRow || col <= 1 || Trim(entry).empty()) return GridEntryVerdict::TakenAsTyped();
  // Retyped as the cell shows it: the figure behind it stays.
  if (Trim(entry) == Trim(book.TextRC(row, col)) && book.CellTypeRC(row, col) == GridCellType::kNumber)
    return GridEntryVerdict::TakenAs(book.NumberRC(row, col));
  const Report16Column column = ColumnOfGridColumn(col);
  const bool retail = g.RetailOrCost == RetailMethod;
  // Kept as text so that its marker survives for R8 and R9, which look for it when the row is
  // completed.
  if (WMarkStoredAsTyped(column, entry, g.LayerPricingMethod, retail)) return GridEntryVerdict::TakenAsTyped();
  // From here on the cell holds the converted number: "5%" in an index column becomes 1.05.
  return GridEntryVerdict::TakenAs(HistoryEntryValue(column, Trim(entry), g.LayerPricingMethod, retail));
}

namespace {
// A FIFO cost complement is kept as the cost FIFO it gives the row (FifoCostComplementKept):
// that cost FIFO is judged by its field's rule, which refuses one kept as none given.
String FifoCostComplementNotKept(const String& entry, const String& place, Integer layerPricingMethod, bool retail,
                                 std::optional<double> rowFifo) {
  // Without a FIFO inventory above 0 there is no product to judge, so the complement passes.
  if (!rowFifo || !(*rowFifo > 0)) return String();
  const double complement = HistoryEntryValue(ColFifoCostComp, entry, layerPricingMethod, retail);
  if (!(complement > 0)) return String();
  // With a FIFO inventory of 1,000 a complement of 0.6 is judged as a cost FIFO of 600.
  const InputsFieldReading costFifo =
      JudgeInputsField(InputsField::kCostFifo, InputsRoad::kEntered, complement * *rowFifo);
  if (costFifo.Taken()) return String();
  return EntryNotTaken(Trim(entry), place,
                       "With the row's FIFO inventory of " + Format(*rowFifo, "#,##0") +
                           " it gives a cost FIFO of " + Format(complement * *rowFifo, "0.00######") + ". " +
                           costFifo.rule);
}
}  // namespace

String HistoryCellProblem(Report16Column column, const String& entry, const String& place, Integer layerPricingMethod,
                          bool retail, std::optional<double> rowFifo) {
  // Decided once and used throughout, because a valid marker is removed before the number is
  // judged while another one is itself the reason for refusal.
  const bool storedAsTyped = WMarkStoredAsTyped(column, entry, layerPricingMethod, retail);
  // A field of a pool's inputs takes what Screen 3 takes, in Screen 3's words; a value
  // marked "W" to be stored as typed is the value before its marker.
  if (const std::optional<InputsField> field = HistoryInputsField(column, layerPricingMethod, retail)) {
    // Must come before the field is read, so that the message speaks of the marker and not of an
    // unreadable number.
    if (HasWMarker(entry) && !storedAsTyped && IsTypedIndexColumn(column))
      return TypedIndexProblem(column, entry, place);
    const String number = storedAsTyped ? WithoutWMarker(entry) : entry;
    // An index of 0 refused: what it counts as and what a cleared cell does here instead, the
    // one advice (an inputs file's reading of 0 does not come into the sheet).
    const InputsFieldReading reading = ReadInputsField(*field, InputsRoad::kEntered, number);
    if (IsTypedIndexColumn(column) && reading.verdict == InputsVerdict::kNoIndex)
      return TypedIndexProblem(column, number, place);
    // A percentage where the field takes none is said to be one, not "no number".
    if (!IsTypedIndexColumn(column) && reading.verdict == InputsVerdict::kNoNumber) {
      // The entry is read a second time with percentages allowed, only to tell "60%" from text
      // that is no number at all.
      const NumberEntry n = ReadNumberEntry(WithoutWMarker(Trim(number)), true);
      if (n.number && n.percent)
        return EntryNotTaken(Trim(entry), place,
                             "It is a percentage, which a " + InputsFieldName(*field) + " is not. " + reading.rule);
    }
    String problem = EnteredInputsFieldProblem(*field, number, place);
    // Checked only once the complement has passed as a figure of its own, since this test needs
    // the row's FIFO inventory as well.
    if (problem.empty() && column == ColFifoCostComp)
      problem = FifoCostComplementNotKept(entry, place, layerPricingMethod, retail, rowFifo);
    return problem;
  }
  if (IsTypedIndexColumn(column) && !storedAsTyped) return TypedIndexProblem(column, entry, place);
  const String number = storedAsTyped ? WithoutWMarker(entry) : entry;
  // The editor's own columns read a number as an inputs file does ("." is 0).
  String problem = Trim(number).empty() ? String()
                                        : NumberEntryProblemAt(ReadInputsNumber(Trim(number), false), number, place,
                                                               false, String());
  // A price marked to be stored as typed is an index all the same.
  if (problem.empty() && storedAsTyped && IsTypedIndexColumn(column)) {
    // Judged without its marker, as the index check would refuse "1.25W" for the marker alone.
    problem = TypedIndexProblem(column, Trim(number), place);
    // Named as typed, with its marker.
    const String named = "\"" + Trim(number) + "\"";
    // The message quotes the stripped number, so its first quotation is replaced: "1.25" becomes
    // "1.25W" again.
    if (const size_t at = problem.find(named); at != String::npos) problem.replace(at, named.size(), "\"" + Trim(entry) + "\"");
  }
  return problem;
}

HistoryEditRun NewHistoryEditRun(Integer pool) {
  HistoryEditRun run;
  run.pool = pool;
  run.base = g.PoolBasePeriod(pool);
  // The base period stands in the first period row and each later period one row further down.
  // With base period 3 and 10 periods closed, the last row is 7 rows below the first.
  run.lastRow = static_cast<Long>(g.PeriodsClosed) - run.base + kFirstPeriodRow;
  run.retail = g.RetailOrCost == RetailMethod;
  // The column that adds up to the LIFO inventory: a retail pool keeps its layer at retail and at
  // cost, and only the cost amount belongs there.
  run.layer = run.retail ? ColLayerChangeAtCost : ColLayerChange;
  run.method = g.LayerPricingMethod;
  // At least one element, so the arrays have valid bounds even when no period is closed.
  const long upper = g.PeriodsClosed < 1 ? 1 : g.PeriodsClosed;
  run.enteredCumInflator.ReDim(1, upper);
  run.enteredCurInflator.ReDim(1, upper);
  return run;
}

// Ties the sheet row to its period, which the rules need when they reach into the history arrays.
HistoryRuleRow::HistoryRuleRow(HistoryEditSheet& s, HistoryEditRun& rn, Long row)
    : sheet(s), run(rn), r(row), p(rn.PeriodOfRow(row)) {}

// The rules in the order they run. The numbers are more than labels: EnterBlock opens its blocks
// at 16 and 36, and rules ask by number whether an earlier one applied. Moving or renumbering a
// rule means changing those places too.
const std::vector<HistoryRowRule>& HistoryRowRules() {
  static const std::vector<HistoryRowRule> rules = {
      {1, "R1", R1NegativeCurYrIndex},
      {2, "R2", R2PercentCurYrIndex},
      {3, "R3", R3NegativeCumIndex},
      {4, "R4", R4PercentCumIndex},
      {5, "R5", R5FirstLayerFromLifoInventory},
      {6, "R6", R6LayerFromLifoInventoryChange},
      {7, "R7", R7TypedCustomInflator},
      {8, "R8", R8WMarkedCustomInflator},
      {9, "R9", R9WMarkedLifoCostComplement},
      {10, "R10", R10RetailRowFromStandingLayers},
      {11, "R11", R11CostRowFromStandingLayers},
      {12, "R12", R12CumInflatorFromLayer},
      {13, "R13", R13CumInflatorFromDeflator},
      {14, "R14", R14ChangeAtBaseFromInventories},
      {15, "R15", R15InventoryAtBaseFromChange},
      {16, "R16", R16CumDeflatorFromCostOverBase},
      {17, "R17", R17CumDeflatorFromInflator},
      {18, "R18", R18FirstCumDeflatorFromCurYr},
      {19, "R19", R19CumDeflatorChainedFromAbove},
      {20, "R20", R20InventoryAtBaseFromCumDeflator},
      {21, "R21", R21CurYrIndexFromCumDeflators},
      {22, "R22", R22FirstCurYrIndexFromCum},
      {23, "R23", R23CurYrIndexFromCumDeflators},
      {24, "R24", R24CostFromIndexAndBase},
      {25, "R25", R25CumInflatorFromLayerAgain},
      {26, "R26", R26CumInflatorFromDeflatorAgain},
      {27, "R27", R27RetailLayer},
      {28, "R28", R28RetailLayerAtCost},
      {29, "R29", R29RetailCostComplement},
      {30, "R30", R30RetailLayerAgain},
      {31, "R31", R31RetailLayerAtCostAgain},
      {32, "R32", R32RetailCostComplementAgain},
      {33, "R33", R33CostCarriedDown},
      {34, "R34", R34InventoryAtBaseCarriedDown},
      {35, "R35", R35LifoInventoryFromLayer},
      {36, "R36", R36CostFifoOfZeroCost},
      {37, "R37", R37CostFifoFromFifoComplement},
      {38, "R38", R38CostFifoCarriedDown},
      {39, "R39", R39LastCostFifoFromComplement},
      {40, "R40", R40TypedInflatorsHandedOver},
  };
  return rules;
}

// Built once like the row rules. These rules keep no marks of what has applied; each relies only
// on the figures standing in the row.
const std::vector<HistoryBaseRule>& HistoryBaseRules() {
  static const std::vector<HistoryBaseRule> rules = {
      {1, "B1", B1BaseFromChange},
      {2, "B2", B2LayerFromCost},
      {3, "B3", B3BaseFromCost},
      {4, "B4", B4CumIndexFromCurYr},
      {5, "B5", B5CostFromLayer},
      {6, "B6", B6CostFromIndexAndBase},
      {7, "B7", B7CostFromBase},
      {8, "B8", B8LayerAtCost},
      {9, "B9", B9LayerAtCostFromComplement},
      {10, "B10", B10LayerAtCostFromCostFifo},
      {11, "B11", B11CostFifoFromLayerAtCost},
  };
  return rules;
}

void ApplyHistoryRowRules(HistoryEditSheet& sheet, HistoryEditRun& run, Long row, const std::set<std::string>& only) {
  // One object serves the whole row, since it carries the applied marks and the block conditions
  // from rule to rule.
  HistoryRuleRow x(sheet, run, row);
  for (const HistoryRowRule& rule : HistoryRowRules()) {
    // Called before the selection is tested: a run limited to R20 still needs the condition that
    // is taken at rule 16.
    EnterBlock(x, rule.number);
    if (!Selected(only, rule.id)) continue;
    if (rule.apply(x)) {
      x.MarkApplied(rule.number);
      // Leaves a trace of what was filled: "R14@9" says that R14 acted in row 9.
      run.applied.push_back(std::string(rule.id) + "@" + std::to_string(row));
    }
  }
}

// Works on the base row only. The pass number goes into the trace, so "B3@7/2" is B3 acting in the
// second pass.
void ApplyHistoryBaseRules(HistoryEditSheet& sheet, HistoryEditRun& run, int pass, const std::set<std::string>& only) {
  HistoryRuleRow x(sheet, run, kFirstPeriodRow);
  for (const HistoryBaseRule& rule : HistoryBaseRules()) {
    if (!Selected(only, rule.id)) continue;
    if (rule.apply(x)) {
      run.applied.push_back(std::string(rule.id) + "@7/" + std::to_string(pass));
    }
  }
}

void FillMissingHistoryCells(HistoryEditSheet& sheet, HistoryEditRun& run, const std::set<std::string>& only) {
  // Top to bottom, because a row may build on figures that the rules have just written into the
  // row above it.
  for (Long r = kFirstPeriodRow; r <= run.lastRow; ++r) ApplyHistoryRowRules(sheet, run, r, only);
  ApplyHistoryBaseRules(sheet, run, 1, only);
  // A second pass uses what the first one filled late. With only a layer of 1,200 and a cumulative
  // index of 1.2, B3 finds no cost in the first pass and B5 then sets it to 1,200; in the second
  // pass B3 gives 1,200 / 1.2 = 1,000 at base.
  ApplyHistoryBaseRules(sheet, run, 2, only);
}

}  // namespace tw
