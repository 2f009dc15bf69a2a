// CalcTotals: the totals row of a Report 16 sheet and the layer balance check.
#include <cmath>
#include <vector>

#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/format.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/logic/report16_sheets.h"

namespace tw {

namespace {

// The amount columns summed into the totals row.
constexpr Report16Column kSummedColumns[] = {ColLayerChange, ColLayerChangeAtCost, ColUnicapCostsApplied,
                                             ColLifoExpense, ColLayerAtBase,      ColLayerAtRetail,
                                             ColLayerAtCost, ColUnicapLayer,      ColLayerWithUnicap};

}  // namespace

Single LayerBalanceTolerance() { return g.RoundToThousands == -3 ? 1.5f : 5.0f; }

bool LayerBalanceFails(Double difference) {
  // Compared in single precision, as the tolerance is. No difference is too large to be
  // reported: a huge one means damaged history, which the user has to see.
  return static_cast<Single>(std::fabs(difference)) > LayerBalanceTolerance();
}

String LayerBalanceMessage(bool combined, Double difference, Integer pool, bool namePool) {
  const String amount = Format(std::fabs(difference), "$###,###");
  const char* direction = difference > 0 ? "higher" : "less";
  if (combined) {
    return String("The grand total(all pools) LIFO inventory balance is ") + direction +
           " than the sum of the LIFO layers by " + amount;
  }
  String text = String("The LIFO inventory balance is ") + direction + " than the sum of the LIFO layers by " + amount;
  if (namePool) text += " for pool number " + CStr(pool);
  return text;
}

String CalcTotals(WorkbookGrid& book, const PoolSheetRules& rules) {
  return CalcTotals(book, rules, g.PeriodsClosed);
}

String CalcTotals(WorkbookGrid& book, const PoolSheetRules& rules, Integer closed) {
  const Long sheet = book.Sheet();
  const bool combined = rules.lastSheetCombined && book.NumSheets() > 1 && sheet == book.NumSheets();
  Long lastPeriodRow = 0;
  if (combined) {
    lastPeriodRow = static_cast<Long>(closed) + 6;
  } else {
    const Double poolNumber = Val(book.SheetName(sheet));
    if (poolNumber < 1 || poolNumber > kMaxPools) {
      RaiseError(kErrSubscript, "sheet \"" + book.SheetName(sheet) + "\" names no pool");
    }
    const Integer b = g.PoolBasePeriod(static_cast<long>(poolNumber));
    lastPeriodRow = static_cast<Long>(closed) - b + 7;
  }
  const Long t = lastPeriodRow + 1;
  const Long maxCol = book.MaxCol();

  // A totals row of an earlier call is cleared first, so every call gives the same row.
  for (Long c = 6; c <= maxCol; ++c) {
    if (book.NumberRC(t, c) != 0) book.SetNumberRC(t, c, 0);
  }

  // A note of an earlier call goes with its totals.
  ClearRoundedFiguresNote(book, t, 1);

  std::vector<Long> columns{ColChangeAtBase};
  for (Report16Column k : kSummedColumns) {
    if (MapCol(k) != 0) columns.push_back(MapCol(k));
  }
  // Each total is the exact sum of the period rows, rounded once by its cell.
  bool rowsAddUp = true;
  for (Long c : columns) {
    ShownTotal sum;
    for (Long r = 7; r <= t - 1; ++r) sum.Add(book.NumberRC(r, c));
    book.SetNumberRC(t, c, sum.Exact());
    rowsAddUp = rowsAddUp && sum.RowsAddUp();
  }

  // Columns 1 to 6 stand where their numbers say; the others where the map puts them.
  auto column = [](Report16Column k) -> Long { return k <= ColChangeAtBase ? Long{k} : Long{MapCol(k)}; };
  auto total = [&](Report16Column k) { return book.NumberRC(t, column(k)); };
  auto setTotal = [&](Report16Column k, Double v) { book.SetNumberRC(t, column(k), v); };

  // Rounding noise of the sums is no change.
  if (std::fabs(total(ColLayerChange)) < 0.5) setTotal(ColLayerChange, 0);
  if (std::fabs(total(ColChangeAtBase)) < 0.5) setTotal(ColChangeAtBase, 0);

  setTotal(ColCumInflatorIndex,
           total(ColChangeAtBase) > 0 ? total(ColLayerChange) / total(ColChangeAtBase) : 0.0);

  const bool retail = g.RetailOrCost == RetailMethod;
  if (retail) {
    if (std::fabs(total(ColLayerChangeAtCost)) < 0.5) setTotal(ColLayerChangeAtCost, 0);
    setTotal(ColLifoCostComp,
             total(ColLayerChange) > 0 ? total(ColLayerChangeAtCost) / total(ColLayerChange) : 0.0);
  }
  if (g.WithUnicap == "T") {
    const Double divisor = retail ? total(ColLayerChangeAtCost) : total(ColLayerChange);
    if (divisor > 0) setTotal(ColUnicapRate, total(ColUnicapCostsApplied) / divisor);
  }

  const Double inventory = book.NumberRC(t - 1, MapCol(ColLifoInventory));
  const Double layers = total(g.WithUnicap == "T" ? ColLayerWithUnicap : ColLayerAtCost);
  const Double difference = inventory - layers;
  if (!LayerBalanceFails(difference)) {
    book.SetMaxRow(t);
    if (!rowsAddUp) PutRoundedFiguresNote(book, t, 1);
    return String();
  }
  book.SetTextRC(t + 1, 1, LayerBalanceMessage(combined, difference, g.CurrentPool, rules.balanceMessageNamesPool));
  const String shown = book.TextRC(t + 1, 1);
  MsgBox(shown, vbOKOnly, String());
  book.SetMaxRow(t + 1);
  book.SetSelection(t + 1, 1, t + 1, 1);
  book.AlignSelection(kHAlignLeft, false, kVAlignBottom, 0);
  if (!rowsAddUp) PutRoundedFiguresNote(book, t, 1);
  return shown;
}

}  // namespace tw
