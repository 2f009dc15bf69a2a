#include "reports/report16/editor/history_rules.h"

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/history_columns.h"

namespace tw {
namespace {

using namespace history_columns;

// A value rounded to 6 decimals through its text.
double Round6(double v) { return ParseNumber(FormatDecimals(v, 6)); }

bool DualCustomMethod(const HistoryRuleRow& x) { return x.run.method == DualCustom; }

// ---- Typed index conventions ----
// An index typed negative is taken as that index less 2.
bool NegativeIndex(HistoryRuleRow& x, Report16Column c) {
  if (!(x.n(c) < 0)) return false;
  x.put(c, x.n(c) - 2.0);
  return true;
}
// An index typed as a percentage change ("5%") becomes 1 plus that fraction.
bool PercentIndex(HistoryRuleRow& x, Report16Column c) {
  const String t = x.t(c);
  if (InStr(t, "%") == 0) return false;
  x.put(c, ParseNumber(t) / 100 + 1);
  return true;
}
bool R1(HistoryRuleRow& x) { return NegativeIndex(x, C3); }
bool R2(HistoryRuleRow& x) { return PercentIndex(x, C3); }
bool R3(HistoryRuleRow& x) { return NegativeIndex(x, C4); }
bool R4(HistoryRuleRow& x) { return PercentIndex(x, C4); }

// ---- The layer from the LIFO inventory ----
bool R5(HistoryRuleRow& x) {
  if (x.n(x.run.layer) != 0 || !x.first() || !(x.n(C14) > 0)) return false;
  x.put(x.run.layer, x.n(C14));
  return true;
}
bool R6(HistoryRuleRow& x) {
  if (x.n(x.run.layer) != 0 || x.first() || !x.filledAbove(C14) || !x.filled(C14)) return false;
  x.put(x.run.layer, x.n(C14) - x.nu(C14));
  return true;
}

// ---- Typed inflator indexes (DualCustom) ----
bool R7(HistoryRuleRow& x) {
  if (!DualCustomMethod(x)) return false;
  if (!(x.n(C6) > 0 && x.n(C8) > 0 && x.n(C9) > 0)) return false;
  const double a = Round6(g.InflatorIndex(x.p));
  const double b = Round6(x.n(C9) / x.n(C6));
  const double c = Round6(x.n(C8));
  if (c == b || c == a) return false;
  g.InflatorIndex(x.p) = static_cast<Single>(x.n(C8));
  return true;
}
bool R8(HistoryRuleRow& x) {
  if (!DualCustomMethod(x)) return false;
  const String t = x.t(C8);
  if (!HasWMarker(t)) return false;
  const double w = ParseNumber(t);
  if (!(w > 0)) return false;
  const Integer p = x.p;
  g.InflatorIndex(p) = static_cast<Single>(w);
  if (g.LayerChangeAtCost(p) > 0 && g.LayerChange(p) > 0) {
    g.RemainingLayerAtCost(p) = g.LayerChangeAtCost(p) / g.LayerChange(p) * (w * g.RemainingLayerAtBase(p));
    if (g.RemainingLayerAtBase(p) > 0 && g.LayerCostRatio.InBounds(p)) {
      g.LayerCostRatio(p) = g.RemainingLayerAtCost(p) / g.RemainingLayerAtBase(p);
    }
  }
  return true;
}

// ---- Typed LIFO cost complement (retail) ----
bool R9(HistoryRuleRow& x) {
  if (!x.run.retail) return false;
  const String t = x.t(C10);
  if (!HasWMarker(t) || !(x.n(C9) <= 0) || !(x.n(C11) <= 0)) return false;
  const double w = ParseNumber(t);
  if (!(w > 0)) return false;
  g.LifoCostComplement(x.p) = static_cast<Single>(w);
  return true;
}

// ---- A row given only by its standing layer ----
bool RowOnlyLayers(const HistoryRuleRow& x) {
  return x.empty(C14) && x.empty(x.run.layer) && x.empty(C6) && x.empty(C5) && x.empty(C2);
}
bool R10(HistoryRuleRow& x) {
  if (!x.run.retail || !RowOnlyLayers(x)) return false;
  if (x.t(C21).empty() || x.t(C20).empty() || x.t(C19).empty()) return false;
  x.put(C6, x.n(C19));
  x.put(C9, x.n(C20));
  x.put(C11, x.n(C21));
  if (x.first() && x.empty(C16) && x.empty(C15)) x.put(C15, x.n(C21));
  return true;
}
bool R11(HistoryRuleRow& x) {
  if (x.run.retail || !RowOnlyLayers(x)) return false;
  if (x.t(C21).empty() || x.t(C19).empty()) return false;
  x.put(C6, x.n(C19));
  x.put(C9, x.n(C21));
  return true;
}

// ---- Cumulative inflator index (R12/R13, again as R25/R26) ----
bool CumInflatorFromLayer(HistoryRuleRow& x) {
  if (!x.blank(C8) || x.n(C6) == 0 || x.n(C9) == 0) return false;
  x.put(C8, x.n(C9) / x.n(C6));
  return true;
}
bool CumInflatorFromDeflator(HistoryRuleRow& x) {
  if (!x.blank(C8) || !(x.n(C4) > 0) || x.run.method != SingleIndex) return false;
  x.put(C8, x.n(C4));
  return true;
}
bool R12(HistoryRuleRow& x) { return CumInflatorFromLayer(x); }
bool R13(HistoryRuleRow& x) { return !x.Applied(12) && CumInflatorFromDeflator(x); }

// ---- Inventory and change at base ----
bool R14(HistoryRuleRow& x) {
  if (!x.filled(C5) || !x.filledAbove(C5)) return false;
  x.put(C6, x.n(C5) - x.nu(C5));
  return true;
}
bool R15(HistoryRuleRow& x) {
  if (!x.blank(C5) || !x.filled(C6)) return false;
  x.put(C5, x.nu(C5) + x.n(C6));
  return true;
}

// ---- Cumulative deflator index while n(4) = 0: one chain R16, else R17, else R18, else R19 ----
bool R16(HistoryRuleRow& x) {
  if (!x.cumDeflatorWasZero) return false;
  if (!x.filled(C5) || !x.filled(C2)) return false;
  x.put(C4, x.n(C5) != 0 ? x.n(C2) / x.n(C5) : 0.0);
  return true;
}
bool R17(HistoryRuleRow& x) {
  if (!x.cumDeflatorWasZero || x.Applied(16)) return false;
  if (!(x.n(C6) > 0) || !(x.run.method < DualIndex)) return false;
  x.put(C4, x.n(C8));
  return true;
}
bool R18(HistoryRuleRow& x) {
  if (!x.cumDeflatorWasZero || x.Applied(16) || x.Applied(17)) return false;
  if (!x.first() || !(x.n(C3) > 0)) return false;
  x.put(C4, x.n(C3));
  return true;
}
bool R19(HistoryRuleRow& x) {
  if (!x.cumDeflatorWasZero || x.Applied(16) || x.Applied(17) || x.Applied(18)) return false;
  if (x.first() || !(x.nu(C4) > 0)) return false;
  x.put(C4, x.n(C3) > 0 ? x.n(C3) * x.nu(C4) : x.nu(C4));
  return true;
}

// ---- ... and while it was not 0 instead ----
bool R20(HistoryRuleRow& x) {
  if (x.cumDeflatorWasZero) return false;
  if (!x.blank(C6) || !x.blank(C5) || !x.filled(C4) || !x.filled(C2)) return false;
  if (x.n(C4) == 0) return false;  // the branch was taken on a non-zero index
  x.put(C5, x.n(C2) / x.n(C4));
  if (x.nu(C5) != 0) x.put(C6, x.n(C5) - x.nu(C5));
  return true;
}
bool R21(HistoryRuleRow& x) {
  if (x.cumDeflatorWasZero) return false;
  if (!x.filled(C4) || !x.blank(C3) || x.nu(C4) == 0) return false;
  x.put(C3, x.n(C4) / x.nu(C4));
  return true;
}

// ---- Current-year deflator index while n(3) = 0 ----
bool R22(HistoryRuleRow& x) {
  if (x.n(C3) != 0 || !x.first() || x.n(C4) == 0) return false;
  x.put(C3, x.n(C4));
  return true;
}
bool R23(HistoryRuleRow& x) {
  if (x.n(C3) != 0 || x.first() || !(x.nu(C4) > 0) || !(x.n(C4) > 0)) return false;
  x.put(C3, x.n(C4) / x.nu(C4));
  return true;
}

// ---- Current-year cost, and the cumulative inflator index again ----
bool R24(HistoryRuleRow& x) {
  if (!x.blank(C2) || !(x.n(C4) > 0) || !x.filled(C5)) return false;
  x.put(C2, x.n(C4) * x.n(C5));
  return true;
}
bool R25(HistoryRuleRow& x) { return CumInflatorFromLayer(x); }
bool R26(HistoryRuleRow& x) { return !x.Applied(25) && CumInflatorFromDeflator(x); }

// ---- Retail: the layer at retail, the layer at cost and the LIFO cost complement (twice) ----
bool RetailLayer(HistoryRuleRow& x) {
  if (!x.run.retail || !x.blank(C9) || x.n(C8) == 0 || !(x.n(C6) > 0)) return false;
  x.put(C9, x.n(C6) * x.n(C8));
  return true;
}
bool RetailLayerAtCost(HistoryRuleRow& x) {
  if (!x.run.retail || !x.blank(C11) || x.n(C10) == 0 || !(x.n(C9) > 0)) return false;
  x.put(C11, x.n(C9) * x.n(C10));
  return true;
}
bool RetailCostComplement(HistoryRuleRow& x) {
  if (!x.run.retail || !x.blank(C10) || x.n(C11) == 0 || x.n(C9) == 0) return false;
  x.put(C10, x.n(C11) / x.n(C9));
  return true;
}
bool R27(HistoryRuleRow& x) { return RetailLayer(x); }
bool R28(HistoryRuleRow& x) { return RetailLayerAtCost(x); }
bool R29(HistoryRuleRow& x) { return RetailCostComplement(x); }
bool R30(HistoryRuleRow& x) { return RetailLayer(x); }
bool R31(HistoryRuleRow& x) { return RetailLayerAtCost(x); }
bool R32(HistoryRuleRow& x) { return RetailCostComplement(x); }

// ---- Values carried down from the row above, and the LIFO inventory ----
bool R33(HistoryRuleRow& x) {
  if (!x.blank(C2) || !x.filledAbove(C2)) return false;
  x.put(C2, x.nu(C2));
  return true;
}
// The row can work out its own inventory at base: a cost, and a cumulative index or the
// index above with a current-year index of its own.
bool CanDeriveBase(const HistoryRuleRow& x) {
  return x.filled(C2) && (x.filled(C4) || (x.filledAbove(C4) && x.filled(C3)));
}
bool R34(HistoryRuleRow& x) {
  if (x.first() || !x.blank(C5) || CanDeriveBase(x) || !x.filledAbove(C5)) return false;
  x.put(C5, x.nu(C5));
  x.put(C6, x.n(C5) - x.nu(C5));
  return true;
}
bool R35(HistoryRuleRow& x) {
  if (!x.filled(x.run.layer) || x.n(C14) != 0) return false;
  x.put(C14, x.nu(C14) + x.n(x.run.layer));
  return true;
}

// ---- Retail: cost FIFO inventory, while n(15) = 0 and n(2) <> 0 ----
bool R36(HistoryRuleRow& x) {
  if (!x.costFifoBlock || x.t(C2) != "0") return false;
  x.put(C15, x.n(C2));
  return true;
}
bool R37(HistoryRuleRow& x) {
  if (!x.costFifoBlock || x.Applied(36) || x.n(C16) == 0) return false;
  x.put(C15, x.n(C16) * x.n(C2));
  return true;
}
bool R38(HistoryRuleRow& x) {
  if (!x.costFifoBlock || x.Applied(36) || x.Applied(37)) return false;
  if (x.first() || x.nu(C2) != x.n(C2) || !(x.nu(C15) > 0)) return false;
  x.put(C15, x.nu(C15));
  return true;
}
bool R39(HistoryRuleRow& x) {
  if (!x.costFifoBlock || x.Applied(36) || x.Applied(37) || !x.last()) return false;
  // The cost complement to apply: the typed LIFO cost complement, else the layer at cost
  // over the layer at retail.
  double c = 0;
  if (x.n(C10) > 0) {
    c = x.n(C10);
  } else if (x.n(C9) > 0 && x.n(x.run.layer) > 0) {
    c = x.n(x.run.layer) / x.n(C9);
  }
  bool changed = false;
  if (c > 0 && x.n(C15) == 0) {
    x.put(C15, x.n(C2) * c);
    changed = true;
  }
  if (x.n(C15) == 0 && x.nu(C15) != 0) {
    x.put(C15, x.nu(C15));
    x.put(C16, x.n(C15) / x.n(C2));
    changed = true;
  }
  return changed;
}

// ---- Hand-over of the typed inflator indexes ----
bool R40(HistoryRuleRow& x) {
  if (x.first()) return false;
  bool any = false;
  if (x.n(C8) > 0 && x.run.enteredCumInflator.InBounds(x.p)) {
    x.run.enteredCumInflator(x.p) = x.n(C8);
    any = true;
  }
  if (x.sheet.Shown(C7) && x.n(C7) > 0 && x.run.enteredCurInflator.InBounds(x.p)) {
    x.run.enteredCurInflator(x.p) = x.n(C7);
    any = true;
  }
  return any;
}

// ---- Base-row rules (numbers only) ----
// A zero `target` takes the non-zero value of `source`.
bool ZeroTakes(HistoryRuleRow& x, Report16Column target, Report16Column source) {
  if (x.n(target) != 0 || x.n(source) == 0) return false;
  x.put(target, x.n(source));
  return true;
}
bool B1(HistoryRuleRow& x) { return ZeroTakes(x, C5, C6); }
bool B2(HistoryRuleRow& x) { return ZeroTakes(x, C9, C2); }
bool B3(HistoryRuleRow& x) { return ZeroTakes(x, C5, C2); }
bool B4(HistoryRuleRow& x) {
  if (x.n(C4) != 0 || !(x.n(C3) > 0)) return false;
  x.put(C4, x.n(C3));
  return true;
}
bool B5(HistoryRuleRow& x) { return ZeroTakes(x, C2, C9); }
bool B6(HistoryRuleRow& x) {
  if (x.n(C2) != 0 || x.n(C4) == 0 || x.n(C5) == 0) return false;
  x.put(C2, x.n(C4) * x.n(C5));
  return true;
}
bool B7(HistoryRuleRow& x) { return ZeroTakes(x, C2, C5); }
bool B8(HistoryRuleRow& x) {
  if (!x.run.retail || x.n(C11) != 0) return false;
  if (x.n(C14) != 0) {
    x.put(C11, x.n(C14));
  } else if (x.n(C2) != 0 && x.n(C10) != 0) {
    x.put(C11, x.n(C10) * x.n(C2));
  } else if (x.n(C9) != 0 && x.n(C10) != 0) {
    x.put(C11, x.n(C10) * x.n(C9));
  } else {
    return false;
  }
  return true;
}
bool B9(HistoryRuleRow& x) {
  if (!x.run.retail || x.n(C11) != 0 || x.n(C9) == 0 || x.n(C10) == 0) return false;
  x.put(C11, x.n(C10) * x.n(C9));
  return true;
}
bool B10(HistoryRuleRow& x) { return x.run.retail && ZeroTakes(x, C11, C15); }
bool B11(HistoryRuleRow& x) { return x.run.retail && ZeroTakes(x, C15, C11); }

bool Selected(const std::set<std::string>& only, const char* id) { return only.empty() || only.count(id) != 0; }

// The conditions that open a block of rules are taken once, where the block starts.
void EnterBlock(HistoryRuleRow& x, int rule) {
  if (rule == 16) x.cumDeflatorWasZero = x.n(C4) == 0;
  if (rule == 36) x.costFifoBlock = x.run.retail && x.n(C15) == 0 && x.n(C2) != 0;
}

}  // namespace

bool HasWMarker(const String& text) { return InStr(UCase(text), "W") > 0; }

String HistoryEntryProblem(Long row, Long col, const String& entry) {
  if (row < kFirstPeriodRow || col <= 1) return String();
  const String cell = GridColumnLetters(col) + CStr(row);
  String number = entry;
  if (HasWMarker(entry) && (col == MapCol(C8) || col == MapCol(C10))) {
    number.clear();
    for (char ch : entry)
      if (ch != 'W' && ch != 'w') number += ch;
    if (Trim(number).empty()) number = entry;  // "W" alone is no number
  }
  return NumberEntryProblem(number, cell, false);
}

HistoryEditRun NewHistoryEditRun(Integer pool) {
  HistoryEditRun run;
  run.pool = pool;
  run.base = g.PoolBasePeriod(pool);
  run.lastRow = static_cast<Long>(g.PeriodsClosed) - run.base + kFirstPeriodRow;
  run.retail = g.RetailOrCost == RetailMethod;
  run.layer = run.retail ? ColLayerChangeAtCost : ColLayerChange;
  run.method = g.LayerPricingMethod;
  const long upper = g.PeriodsClosed < 1 ? 1 : g.PeriodsClosed;
  run.enteredCumInflator.ReDim(1, upper);
  run.enteredCurInflator.ReDim(1, upper);
  return run;
}

HistoryRuleRow::HistoryRuleRow(HistoryEditSheet& s, HistoryEditRun& rn, Long row)
    : sheet(s), run(rn), r(row), p(rn.PeriodOfRow(row)) {}

const std::vector<HistoryRowRule>& HistoryRowRules() {
  static const std::vector<HistoryRowRule> rules = {
      {1, "R1", R1},    {2, "R2", R2},    {3, "R3", R3},    {4, "R4", R4},    {5, "R5", R5},
      {6, "R6", R6},    {7, "R7", R7},    {8, "R8", R8},    {9, "R9", R9},    {10, "R10", R10},
      {11, "R11", R11}, {12, "R12", R12}, {13, "R13", R13}, {14, "R14", R14}, {15, "R15", R15},
      {16, "R16", R16}, {17, "R17", R17}, {18, "R18", R18}, {19, "R19", R19}, {20, "R20", R20},
      {21, "R21", R21}, {22, "R22", R22}, {23, "R23", R23}, {24, "R24", R24}, {25, "R25", R25},
      {26, "R26", R26}, {27, "R27", R27}, {28, "R28", R28}, {29, "R29", R29}, {30, "R30", R30},
      {31, "R31", R31}, {32, "R32", R32}, {33, "R33", R33}, {34, "R34", R34}, {35, "R35", R35},
      {36, "R36", R36}, {37, "R37", R37}, {38, "R38", R38}, {39, "R39", R39}, {40, "R40", R40},
  };
  return rules;
}

const std::vector<HistoryBaseRule>& HistoryBaseRules() {
  static const std::vector<HistoryBaseRule> rules = {
      {1, "B1", B1}, {2, "B2", B2}, {3, "B3", B3}, {4, "B4", B4},   {5, "B5", B5},   {6, "B6", B6},
      {7, "B7", B7}, {8, "B8", B8}, {9, "B9", B9}, {10, "B10", B10}, {11, "B11", B11},
  };
  return rules;
}

void ApplyHistoryRowRules(HistoryEditSheet& sheet, HistoryEditRun& run, Long row, const std::set<std::string>& only) {
  HistoryRuleRow x(sheet, run, row);
  g.PeriodOverride = x.p;
  for (const HistoryRowRule& rule : HistoryRowRules()) {
    EnterBlock(x, rule.number);
    if (!Selected(only, rule.id)) continue;
    if (rule.apply(x)) {
      x.MarkApplied(rule.number);
      run.applied.push_back(std::string(rule.id) + "@" + std::to_string(row));
    }
  }
}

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
  for (Long r = kFirstPeriodRow; r <= run.lastRow; ++r) ApplyHistoryRowRules(sheet, run, r, only);
  ApplyHistoryBaseRules(sheet, run, 1, only);
  ApplyHistoryBaseRules(sheet, run, 2, only);
}

}  // namespace tw
