// FillGrid: the period rows of one pool sheet.
#include <cmath>
#include <vector>

#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/picture_round.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/logic/report16_sheets.h"

namespace tw {

namespace {

// Decimals of the pictures the fill rounds through.
constexpr int kBaseAmountDecimals = 6;  // "#,###,###,##0.000000"
constexpr int kAmountDecimals = 3;      // "#,###,###,##0.000"
constexpr int kIndexDecimals = 10;      // "#.0000000000" and "0.0000000000"
constexpr int kRatioDecimals = 6;       // "#.000000"
constexpr const char* kNotApplicable = "N/A";

// The current-year inflator index cell: the stored inflator index of the base row, the
// ratio to the prior cumulative index on later rows, "N/A" where the period has no
// inflator of its own (none stored, a decrement priced at the inflator, or no prior
// cumulative index to divide by).
void WriteCurYrInflator(WorkbookGrid& book, Long row, Long col, long p, bool baseRow) {
  const Single inflator = g.InflatorIndex(p);
  bool pricedAtInflator = false;
  if (g.ChangeAtBase(p) != 0 && g.ChangeAtBase(p) < 0.000001) {
    const Single ratio = static_cast<Single>(g.LayerChange(p) / g.ChangeAtBase(p));
    pricedAtInflator = std::fabs(static_cast<Single>(ratio - inflator)) < 0.000001f;
  }
  if (inflator != 0 && !pricedAtInflator) {
    if (baseRow) {
      book.SetNumberRC(row, col, PictureRound(inflator, kIndexDecimals));
      return;
    }
    const Single prior = g.CumulativeIndex(p - 1);
    if (prior != 0) {
      book.SetNumberRC(row, col, PictureRound(static_cast<Single>(inflator / prior), kIndexDecimals));
      return;
    }
  }
  book.SetEntryRC(row, col, kNotApplicable);
}

}  // namespace

Double ShownCumDeflatorIndex(long p) {
  if (PictureRound(g.InventoryAtBase(p), kBaseAmountDecimals) != 0)
    return PictureRound(g.CurrentYearCost(p) / g.InventoryAtBase(p), kIndexDecimals);
  return PictureRound(g.CumulativeIndex(p), kIndexDecimals);
}

Double ShownLayerAtRetail(long p) {
  Double atRetail = 0;
  if (g.LayerChange(p) > 0 && g.LayerChangeAtCost(p) != 0) {
    atRetail = PictureRound(g.RemainingLayerAtCost(p) / (g.LayerChangeAtCost(p) / g.LayerChange(p)), kAmountDecimals);
  }
  // A layer still whole shows the whole layer at retail.
  if (g.RemainingLayerAtBase(p) > 0 && std::fabs(g.RemainingLayerAtBase(p) - g.ChangeAtBase(p)) < 0.5) {
    atRetail = PictureRound(g.LayerChange(p), kAmountDecimals);
  }
  return atRetail;
}

void FillGrid(WorkbookGrid& book, const PoolSheetRules& rules) { FillGrid(book, rules, g.PeriodsClosed); }

void FillGrid(WorkbookGrid& book, const PoolSheetRules& rules, Integer closed) {
  const Integer pool = g.GridPoolNumber;
  const long b = g.PoolBasePeriod(pool);
  const long last = static_cast<long>(closed) - b + 7;
  if (last < 7) return;
  const bool newHistory = g.SheetHasNewHistory.Get(book.Sheet()) != 0;
  const bool unicap = g.WithUnicap == "T" && rules.lifoInventoryWithUnicap;

  // The running UNICAP sum of the LIFO inventory with UNICAP: periods B..p.
  Double unicapToDate = 0;
  std::vector<Double> unicapSums;
  if (unicap) {
    unicapSums.resize(static_cast<size_t>(last - 6));
    for (long p = b; p <= closed; ++p) {
      unicapToDate += g.UnicapLayer(p);
      unicapSums[static_cast<size_t>(p - b)] = unicapToDate;
    }
  }

  auto put = [&book](Long row, Report16Column k, Double value) {
    const Integer col = MapCol(k);
    if (col != 0) book.SetNumberRC(row, col, value);
  };

  for (Long r = last; r >= 7; --r) {
    const long p = b + r - 7;
    g.ReportGridRow = r;
    book.SetGridOptionD(false);
    g.ReportGridCol = ColPeriod;
    book.SetTextRC(r, ColPeriod, g.PeriodName(p));
    if (newHistory) continue;

    book.SetNumberRC(r, ColCurrentYearCost, PictureRound(g.CurrentYearCost(p), kBaseAmountDecimals));
    const Double atBase = PictureRound(g.InventoryAtBase(p), kBaseAmountDecimals);
    book.SetNumberRC(r, ColInventoryAtBase, atBase);

    book.SetNumberRC(r, ColCumDeflatorIndex, ShownCumDeflatorIndex(p));

    // A period without inventory at base (sold out, or liquidated with its FIFO kept) has
    // no cost over base of its own: it shows the current-year index it carries.
    Double curYrDeflator = PictureRound(g.CurrentYearIndex(p), kIndexDecimals);
    if (g.CumulativeIndex(p - 1) > 0 && atBase != 0) {
      const Double a = g.InventoryAtBase(p) != 0 ? g.CurrentYearCost(p) / g.InventoryAtBase(p) : 0.0;
      const Double bRatio = g.InventoryAtBase(p - 1) != 0 ? g.CurrentYearCost(p - 1) / g.InventoryAtBase(p - 1) : 0.0;
      if (bRatio != 0) {
        curYrDeflator = PictureRound(a / bRatio, kRatioDecimals);
        // An index too small for six decimals is shown by its digits, not as 0.
        if (curYrDeflator == 0 && a / bRatio > 0) curYrDeflator = PictureRound(a / bRatio, kIndexDecimals);
      }
    }
    book.SetNumberRC(r, ColCurYrDeflatorIndex, curYrDeflator);

    book.SetNumberRC(r, ColChangeAtBase, PictureRound(g.ChangeAtBase(p), kBaseAmountDecimals));

    if (const Integer col = MapCol(ColCurYrInflatorIndex); col != 0) {
      g.ReportGridCol = col;
      WriteCurYrInflator(book, r, col, p, r == 7);
    }

    if (std::fabs(g.ChangeAtBase(p)) > 0.0000001) {
      put(r, ColCumInflatorIndex, PictureRound(g.LayerChange(p) / g.ChangeAtBase(p), kIndexDecimals));
    } else {
      put(r, ColCumInflatorIndex, PictureRound(g.InflatorIndex(p), kIndexDecimals));
    }

    put(r, ColLayerChange, PictureRound(g.LayerChange(p), kAmountDecimals));

    if (MapCol(ColLifoCostComp) != 0) {
      put(r, ColLifoCostComp,
          g.LayerChange(p) != 0 ? PictureRound(g.LayerChangeAtCost(p) / g.LayerChange(p), kIndexDecimals)
                                : PictureRound(g.LifoCostComplement(p), kIndexDecimals));
    }
    put(r, ColLayerChangeAtCost, PictureRound(g.LayerChangeAtCost(p), kAmountDecimals));

    if (MapCol(ColUnicapRate) != 0) {
      put(r, ColUnicapRate,
          g.LayerChangeAtCost(p) != 0 ? PictureRound(g.UnicapLayer(p) / g.LayerChangeAtCost(p), kIndexDecimals)
                                      : PictureRound(g.PoolUnicapRate(g.CurrentPool, p), kIndexDecimals));
    }
    put(r, ColUnicapCostsApplied, PictureRound(g.UnicapLayer(p), kAmountDecimals));

    Double lifo = g.LifoInventory(p);
    if (unicap) lifo += unicapSums[static_cast<size_t>(p - b)];
    put(r, ColLifoInventory, PictureRound(lifo, kAmountDecimals));

    put(r, ColCostFifoInventory, PictureRound(g.CostFifoInventory(p), kAmountDecimals));
    if (MapCol(ColFifoCostComp) != 0) {
      put(r, ColFifoCostComp,
          g.CurrentYearCost(p) > 0 ? PictureRound(g.CostFifoInventory(p) / g.CurrentYearCost(p), kIndexDecimals)
                                   : 0.0);
    }
    put(r, ColLifoReserve, PictureRound(g.LifoReserve(p), kAmountDecimals));
    put(r, ColLifoExpense, PictureRound(g.LifoExpense(p), kAmountDecimals));
    put(r, ColLayerAtBase, PictureRound(g.RemainingLayerAtBase(p), kAmountDecimals));

    if (MapCol(ColLayerAtRetail) != 0) put(r, ColLayerAtRetail, ShownLayerAtRetail(p));
    put(r, ColLayerAtCost, PictureRound(g.RemainingLayerAtCost(p), kAmountDecimals));
    put(r, ColUnicapLayer, PictureRound(g.RemainingUnicapCost(p), kAmountDecimals));
    put(r, ColLayerWithUnicap,
        PictureRound(g.RemainingUnicapCost(p) + g.RemainingLayerAtCost(p), kAmountDecimals));
  }
  // An index or complement too small for six decimals shows its digits.
  ShowIndexFigureDigits(book, Report16ColumnMap, 7, last);
}

}  // namespace tw
