#include "reports/report16a-17/logic/report17_build.h"

#include <exception>
#include <vector>

#include "core/state/layer_pricing.h"
#include "core/engine/pool_layers.h"
#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/helpers/report_totals.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/period_limit.h"
#include "reports/report16/logic/picture_round.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16a-17/logic/build_common.h"
#include "reports/report16a-17/logic/layer_matrix.h"

namespace tw {

namespace {

std::function<void(Integer, const String&)>& StepHook() {
  static std::function<void(Integer, const String&)> hook;
  return hook;
}

void Step(Integer pool, const char* name) {
  if (StepHook()) StepHook()(pool, name);
}

constexpr const char* kAmountFormat = "#,###,###,##0";
constexpr Long kAmountWidth = 3100;
constexpr Long kLabelWidth = 4800;
constexpr Long kLabelWidthUnicap = 7200;
constexpr GridColor kShadeFore = 0xFFFFFF;
constexpr GridColor kShadeBack = 0xFFFF80;
constexpr Integer kShadePattern = 2;

Double R3(Double v) { return PictureRound(v, 3); }

// The sums over the pool sheets that the combined sheet shows: each the exact sum of the
// pools' unrounded figures, counting the pools' figures as their sheets show them.
struct Sums {
  explicit Sums(Integer pc)
      : cyc(pc + 1), iab(pc + 1), cab(pc + 1), lc(pc + 1), lcac(pc + 1), cfi(pc + 1), reserve(pc + 1),
        expense(pc + 1), side(static_cast<size_t>(pc) + 1), layersShown(kBlockKinds * side * side), index(pc + 1),
        base(pc), retail(pc), cost(pc), unicap(pc), withUnicap(pc) {}
  std::vector<ShownTotal> cyc, iab, cab, lc, lcac, cfi, reserve, expense;
  // A block's layer i in period j, the pools' figures as shown beside the matrix's sum: one
  // square per kind of block, indexed as the matrices are.
  static constexpr size_t kBlockKinds = static_cast<size_t>(Report17Block::kWithUnicap) + 1;
  size_t side;
  std::vector<ShownTotal> layersShown;
  ShownTotal& LayerShown(Report17Block kind, Integer i, Integer j) {
    return layersShown[(static_cast<size_t>(kind) * side + static_cast<size_t>(i)) * side + static_cast<size_t>(j)];
  }
  std::vector<FifoWeightedIndex> index;  // the current-year index of all pools, per period
  PeriodMatrix base, retail, cost, unicap, withUnicap;
  PeriodMatrix& Of(Report17Block kind) {
    switch (kind) {
      case Report17Block::kBase: return base;
      case Report17Block::kRetail: return retail;
      case Report17Block::kCost: return cost;
      case Report17Block::kUnicap: return unicap;
      case Report17Block::kWithUnicap: return withUnicap;
    }
    return base;
  }
};

// The unrounded value of layer i in period j of a block, for the pool loaded.
struct PoolLayers {
  const Report17Layout& layout;
  Integer pool;
  LayerRemaining rem;
  bool method4 = PricesFromCustomTiers(g.LayerPricingMethod);

  Double PriceFactor(Integer i) const {
    return g.ChangeAtBase(i) > 0 ? g.LayerChange(i) / g.ChangeAtBase(i) : static_cast<Double>(g.InflatorIndex(i));
  }
  Double CostFactor(Integer i) const {
    return g.LayerChange(i) > 0 ? g.LayerChangeAtCost(i) / g.LayerChange(i)
                                : static_cast<Double>(g.LifoCostComplement(i));
  }
  Double Rate(Integer i) const { return g.PoolUnicapRate(pool, i); }
  // The retail block, and the cost block of the cost method.
  Double RetailValue(Integer i, Integer j) const {
    if (method4 && g.LayerChangeAtCost(i) > 0 && g.LayerChange(i) > 0) {
      return rem.atCost(i, j) * g.LayerChange(i) / g.LayerChangeAtCost(i);
    }
    return PriceFactor(i) * rem.atBase(i, j);
  }
  // The LIFO cost of the layer that the UNICAP blocks build on.
  Double CostValue(Integer i, Integer j) const {
    if (method4) return rem.atCost(i, j);
    return PriceFactor(i) * rem.atBase(i, j) * CostFactor(i);
  }
  Double Value(Report17Block kind, Integer i, Integer j) const {
    switch (kind) {
      case Report17Block::kBase: return rem.atBase(i, j);
      case Report17Block::kRetail: return RetailValue(i, j);
      case Report17Block::kCost: return layout.retail ? CostValue(i, j) : RetailValue(i, j);
      case Report17Block::kUnicap: return Rate(i) * CostValue(i, j);
      case Report17Block::kWithUnicap: {
        const Double v = CostValue(i, j);
        return v * Rate(i) + v;
      }
    }
    return 0;
  }
};

void WriteLabels(WorkbookGrid& book, const Report17Layout& l) {
  book.SetTextRC(5, 1, l.retail ? "Retail current-year cost" : "Current-year cost");
  book.SetTextRC(6, 1, "Current yr. index");
  book.SetTextRC(7, 1, "Cumulative index");
  book.SetTextRC(8, 1, l.retail ? "Retail inv. at base" : "Inventory at base");
  book.SetTextRC(9, 1, "Change at base");
  if (l.rowCumInflator) book.SetTextRC(l.rowCumInflator, 1, "Cum. inflator index");
  if (l.rowLayerChange) book.SetTextRC(l.rowLayerChange, 1, l.retail ? "Change at retail" : "Change at LIFO cost");
  if (l.retail) {
    book.SetTextRC(l.rowLifoCc, 1, "LIFO cost comp.");
    book.SetTextRC(l.rowChangeAtCost, 1, "Change at LIFO cost");
    book.SetTextRC(l.rowFifoCc, 1, "FIFO cost comp.");
    book.SetTextRC(l.rowCostFifo, 1, "Cost FIFO inventory");
  }
  if (l.unicap) book.SetTextRC(l.rowUnicapRatio, 1, "UNICAP costs ratio");
  for (const auto& b : l.blocks) {
    book.SetTextRC(b.labelRow, 1, b.label);
    for (Integer i = 1; i <= l.periods; ++i) book.SetTextRC(b.labelRow + i, 1, g.PeriodName(i));
    book.SetTextRC(l.TotalsRow(b), 1, "    Totals");
  }
  book.SetTextRC(l.reserveRow, 1, l.unicap ? "LIFO RESERVE BEFORE UNICAP" : "LIFO RESERVE");
  book.SetTextRC(l.expenseRow, 1, "LIFO EXPENSE");
}

// The item values of one pool, period by period.
void WritePoolItems(WorkbookGrid& book, const Report17Layout& l, Integer pool, Sums* sums) {
  for (Integer j = 1; j <= l.periods; ++j) {
    const Long c = j + 1;
    const Double cyc = g.CurrentYearCost(j), iab = g.InventoryAtBase(j);
    book.SetNumberRC(5, c, R3(cyc));
    book.SetNumberRC(8, c, PictureRound(iab, 6));
    book.SetNumberRC(9, c, PictureRound(g.ChangeAtBase(j), 6));
    if (iab != 0) book.SetNumberRC(7, c, PictureRound(cyc / iab, 10));
    // Row 6: the stored index, or the change of the cumulative index from the period before.
    Double index = g.CurrentYearIndex(j);
    if (j > 1 && book.NumberRC(7, c - 1) > 0 && iab != 0) {
      const Single currentCum = static_cast<Single>(cyc / iab);
      const Double prevBase = g.InventoryAtBase(j - 1);
      const Single priorCum = prevBase != 0 ? static_cast<Single>(g.CurrentYearCost(j - 1) / prevBase) : Single{0};
      if (priorCum != 0) index = PictureRound(static_cast<Double>(static_cast<Single>(currentCum / priorCum)), 10);
    }
    book.SetNumberRC(6, c, index);
    if (sums) {
      sums->cyc[j].Add(cyc);
      sums->index[j].AddPeriod(cyc, g.CurrentYearIndex(j), iab);
      sums->cfi[j].Add(g.CostFifoInventory(j));
      sums->iab[j].Add(iab);
      sums->cab[j].Add(g.ChangeAtBase(j));
      sums->lc[j].Add(g.LayerChange(j));
      sums->lcac[j].Add(g.LayerChangeAtCost(j));
    }
    if (l.rowCumInflator) book.SetNumberRC(l.rowCumInflator, c, g.InflatorIndex(j));
    if (l.rowLayerChange) book.SetNumberRC(l.rowLayerChange, c, g.LayerChange(j));
    if (l.retail) {
      if (g.LifoCostComplement(j) != 0) book.SetNumberRC(l.rowLifoCc, c, g.LifoCostComplement(j));
      book.SetNumberRC(l.rowChangeAtCost, c, g.LayerChangeAtCost(j));
      book.SetNumberRC(l.rowFifoCc, c, cyc > 0 ? g.CostFifoInventory(j) / cyc : 0.0);
      book.SetNumberRC(l.rowCostFifo, c, g.CostFifoInventory(j));
    }
    if (l.unicap) {
      const Double rate = g.PoolUnicapRate(pool, j);
      if (g.ChangeAtBase(j) <= 0 && rate == 0) {
        book.SetTextRC(l.rowUnicapRatio, c, "n/a; decrement");
      } else {
        book.SetNumberRC(l.rowUnicapRatio, c, rate);
      }
    }
  }
}

// The layer blocks of a pool's sheet, each period's total the exact sum of its layers'
// unrounded values, rounded once by its cell. Whether every total is its layers added up as
// shown.
bool WritePoolBlocks(WorkbookGrid& book, const Report17Layout& l, const PoolLayers& layers, Sums* sums) {
  const Integer pc = l.periods;
  bool addUp = true;
  for (const auto& b : l.blocks) {
    std::vector<ShownTotal> totals(static_cast<size_t>(pc) + 1);
    for (Integer i = 1; i <= pc; ++i) {
      for (Integer j = i; j <= pc; ++j) {
        const Double v = layers.Value(b.kind, i, j);
        book.SetNumberRC(b.labelRow + i, j + 1, R3(v));
        totals[static_cast<size_t>(j)].Add(v);
        if (sums) {
          sums->Of(b.kind)(i, j) += v;
          sums->LayerShown(b.kind, i, j).Add(v);
        }
      }
    }
    for (Integer j = 1; j <= pc; ++j) {
      const ShownTotal& t = totals[static_cast<size_t>(j)];
      book.SetNumberRC(l.TotalsRow(b), j + 1, t.Exact());
      addUp = addUp && t.RowsAddUp();
    }
  }
  return addUp;
}

// The combined sheet's values; whether every block total is its layers added up as shown.
bool WriteCombinedValues(WorkbookGrid& book, const Report17Layout& l, Sums& s) {
  const Integer pc = l.periods;
  bool addUp = true;
  for (const auto& b : l.blocks) {
    const PeriodMatrix& m = s.Of(b.kind);
    std::vector<ShownTotal> totals(static_cast<size_t>(pc) + 1);
    for (Integer i = 1; i <= pc; ++i) {
      for (Integer j = i; j <= pc; ++j) {
        const Double v = m(i, j);
        book.SetNumberRC(b.labelRow + i, j + 1, b.kind == Report17Block::kBase ? v : R3(v));
        totals[static_cast<size_t>(j)].Add(v);
      }
    }
    for (Integer j = 1; j <= pc; ++j) {
      const ShownTotal& t = totals[static_cast<size_t>(j)];
      book.SetNumberRC(l.TotalsRow(b), j + 1, t.Exact());
      addUp = addUp && t.RowsAddUp();
    }
  }
  // Each combined figure against the pools' figures as their sheets show them.
  for (const ShownTotal& cell : s.layersShown) addUp = addUp && cell.RowsAddUp();
  for (const auto* row : {&s.reserve, &s.expense, &s.cyc, &s.iab, &s.cab}) {
    for (const ShownTotal& t : *row) addUp = addUp && t.RowsAddUp();
  }
  for (Integer j = 1; j <= pc; ++j) {
    const Long c = j + 1;
    const size_t k = static_cast<size_t>(j);
    book.SetNumberRC(l.reserveRow, c, R3(s.reserve[k].Exact()));
    book.SetNumberRC(l.expenseRow, c, R3(s.expense[k].Exact()));
    book.SetNumberRC(5, c, R3(s.cyc[k].Exact()));
    if (j > 1 && s.index[k].HasAverage()) book.SetNumberRC(6, c, PictureRound(s.index[k].Average(), 6));
    book.SetNumberRC(8, c, R3(s.iab[k].Exact()));
    book.SetNumberRC(9, c, R3(s.cab[k].Exact()));
    if (l.rowLayerChange && s.cab[k].Exact() != 0) book.SetNumberRC(l.rowLayerChange, c, s.lc[k].Exact());
    if (l.retail) {
      if (s.retail(j, j) > 0) book.SetNumberRC(l.rowLifoCc, c, s.cost(j, j) / s.retail(j, j));
      book.SetNumberRC(l.rowChangeAtCost, c, s.lcac[k].Exact());
      // The ratio needs a current-year cost to divide by; without one the cell stays empty.
      const Double cfi = s.cfi[k].Exact(), cyc = s.cyc[k].Exact();
      if (cfi > 0 && cyc > 0) book.SetNumberRC(l.rowFifoCc, c, cfi / cyc);
      book.SetNumberRC(l.rowCostFifo, c, s.cfi[k].Exact());
    }
    if (l.unicap && s.cost(j, j) > 0) book.SetNumberRC(l.rowUnicapRatio, c, s.unicap(j, j) / s.cost(j, j));
  }
  return addUp;
}

// Hidden columns and rows before the base period, the border right of the data, the paper
// and the data path.
void FinishSheet(WorkbookGrid& book, const Report17Layout& l, Integer base) {
  book.RangeCommandC(4, 2, book.MaxRow(), book.MaxCol(), true);
  book.SetSelection(4, -1, 4, -1);
  book.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  if (base > 1) {
    for (Long c = 2; c <= base && c <= book.MaxCol(); ++c) book.SetColHiddenAt(c, true);
    // The layer rows of the periods before the base period, known by their place in each block.
    for (const auto& b : l.blocks) {
      for (Integer i = 1; i < base && i <= l.periods; ++i) book.SetRowHiddenAt(b.labelRow + i, true);
    }
  }
  Long lastFilled = 0;
  for (Long c = book.MaxCol(); c >= 1; --c) {
    if (!book.TextRC(l.expenseRow, c).empty()) {
      lastFilled = c;
      break;
    }
  }
  if (lastFilled > 0 && lastFilled < book.MaxCol()) {
    book.SetSelection(5, lastFilled + 1, l.expenseRow, book.MaxCol());
    book.DrawSelectionBorder(0, 0, 0, 0, 0, 1, 3, 4, 4, 4, 4);
  }
  if (l.unicap) book.SetColWidth(1, kLabelWidthUnicap);
  GridPageSetup paper = book.PageSetupObject();
  paper.PaperSizeCode = g.LegalSizePaper != 0 ? 5 : 1;
  book.ApplyPageSetup(paper);
  // The row labels print whole ("LIFO RESERVE BEFORE UNICAP" beside its figures).
  WidenColumnsToTheirHeadings(book, 5, book.MaxRow(), 1);
  // A block's label ("LIFO LAYERS AT COST:") stays inside its framed cell: it cannot run on
  // over the grid line to its right.
  for (const auto& b : l.blocks) WidenColumnToShowCell(book, b.labelRow, 1);
  // The header texts among the columns in view, clear of the name, the title and the pool
  // beside them: a pool based late keeps few columns.
  PutHeaderText(book, 1, l.periods < 6 ? 5 : 7, book.MaxCol(), ReportHeaderDate());
  if (g.PrintDataPath == 1) PutHeaderText(book, 2, 6, book.MaxCol(), "Data path:" + g.DiskDriveDefault);
  if (g.RoundToThousands == -3) PutHeaderText(book, 3, 6, book.MaxCol(), kRoundedThousandsNote);
  // The title rows print up to the last column: a text that runs on past it (the data path,
  // a long company name) gets its room there, so that the page shows it whole.
  WidenLastColumnForRunOnTexts(book, 1, 3, book.MaxCol());
}

}  // namespace

void SetReport17StepHook(std::function<void(Integer, const String&)> hook) { StepHook() = std::move(hook); }

String Report17Title(bool unicap) {
  return unicap ? "LIFO HISTORY WITH UNICAP COSTS    REPORT 17 " : "LIFO INVENTORY HISTORY SCHEDULE       REPORT 17";
}

const Report17Layout::Block* Report17Layout::Find(Report17Block kind) const {
  for (const Block& b : blocks) {
    if (b.kind == kind) return &b;
  }
  return nullptr;
}

Report17Layout MakeReport17Layout(Integer periods, bool retail, bool unicap, Integer method) {
  Report17Layout l;
  l.periods = periods;
  l.retail = retail;
  l.unicap = unicap;
  l.priced = ShowsInflatorRows(method);
  Long row = 10;
  if (l.priced) {
    l.rowCumInflator = row++;
    l.rowLayerChange = row++;
  }
  if (retail) {
    l.rowLifoCc = row++;
    l.rowChangeAtCost = row++;
    l.rowFifoCc = row++;
    l.rowCostFifo = row++;
  }
  if (unicap) l.rowUnicapRatio = row++;
  auto add = [&](Report17Block kind, const char* label) {
    l.blocks.push_back({kind, label, row});
    row += periods + 2;
  };
  add(Report17Block::kBase, "LAYERS AT BASE:");
  if (retail) add(Report17Block::kRetail, "LAYERS AT RETAIL:");
  add(Report17Block::kCost, unicap ? "LIFO LAYERS AT COST BEFORE UNICAP COSTS:" : "LIFO LAYERS AT COST:");
  if (unicap) {
    add(Report17Block::kUnicap, "UNICAP COST LAYERS:");
    add(Report17Block::kWithUnicap,
        retail ? "LIFO LAYERS AT COST INCLUDING UNICAP COSTS:" : "LIFO LAYERS INCLUDING UNICAP COSTS:");
  }
  l.reserveRow = row;
  l.expenseRow = row + 1;
  l.maxCol = periods + 1 < 8 ? 8 : periods + 1;
  return l;
}

namespace {

// The sheet's extent, print range, fit and zoom.
void SetUpSheetView(WorkbookGrid& book, Long s, const Report17Layout& l) {
  book.SetSheet(s);
  book.SetGridOptionA(false);
  book.SetMaxRow(l.expenseRow);
  book.SetMaxCol(l.maxCol);
  book.SetGridOptionI(true);
  book.SetShowColHeading(false);
  book.SetShowRowHeading(false);
  book.SetSelection(1, 1, book.MaxRow(), book.MaxCol());
  book.UseSelectionAsPrintRange();
  book.FitPrintToPages(400, true, 1, 1);
  book.SetZoomPercent(85);
  g.ReportZoom = static_cast<Integer>(book.ZoomPercent());
}

// The sheet's name, page setup, bold title rows, frozen panes and label column.
void SetUpPages(WorkbookGrid& book, Long s, Integer p, bool combined, Integer pc, bool unicap, bool retail) {
  book.SetSheetName(s, combined ? String("Combined") : CStr(p));
  book.SetLandscapePages(!(unicap && retail));
  book.SetPageOptionC(true);
  book.SetPageHeaderText(String());
  book.SetPageFooterText(String());
  book.SetPageMarginLeft(pc > 20 ? 1.0 : 0.75);
  book.SetPageMarginTop(1.0);
  book.SetPageMarginRight(0.4);
  book.SetPageOptionD(true);
  book.SetPageOptionA(false);
  book.SetSelection(1, -1, 4, -1);
  book.SetSelectionFontBold(true);
  book.SetFrozenColCount(1);
  book.SetFrozenRowCount(4);
  book.SizeColumns(1, 1, kLabelWidth, false);
}

// The sheet's shading or Excel headings, the formats of its columns and rows, the title rows,
// the labels and the border.
void FormatSheet(WorkbookGrid& book, Long s, Integer p, bool combined, Integer pc, bool unicap,
                 const Report17Layout& l) {
  Step(p, "formatting the sheet");
  if (g.SavingAsExcel == 0) {
    book.SetSelection(3, -1, 4, -1);
    book.FillSelection(kShadePattern, kShadeFore, kShadeBack);
    g.ShadeBackColor = static_cast<Long>(kShadeBack);
    g.ShadeForeColor = static_cast<Long>(kShadeFore);
    g.ShadePattern = kShadePattern;
  } else {
    book.SetShowColHeading(true);
    book.SetShowRowHeading(true);
    book.SetRowHeadingWidth(300);
  }
  for (Integer c = 2; c <= pc + 1; ++c) FormatGridColumn(book, s, c, String(), kAmountFormat, kAmountWidth);
  FormatGridRow(book, s, 4, String(), "0");
  for (Long r : {Long{6}, Long{7}, l.rowCumInflator, l.rowLifoCc, l.rowFifoCc, l.rowUnicapRatio}) {
    if (r > 0) FormatGridRow(book, s, r, String(), kIndexColumnFormat);
  }

  book.SetTextRC(1, 1, g.CompanyName);
  book.SetTextRC(2, 1, Report17Title(unicap));
  book.SetTextRC(3, 1, combined ? String("All Pools Combined") : "Pool: " + CStr(p) + " " + Trim(g.PoolName(p)));
  for (Integer j = 1; j <= pc; ++j) book.SetTextRC(4, j + 1, g.PeriodName(j));
  WriteLabels(book, l);
  book.SetSelection(l.blocks.front().labelRow, 1, book.MaxRow(), book.MaxCol());
  book.DrawSelectionBorder(1, 7, 7, 7, 7, 7, 3, 4, 4, 4, 4);
}

// A pool's sheet: its layer blocks, reserve and expense rows and items, added to the combined
// sums when there is a combined sheet. Whether its block totals add up as shown.
bool WritePoolSheet(WorkbookGrid& book, const Report17Layout& l, Integer p, Integer pc, Sums* add) {
    Step(p, "writing the layers");
    const PoolLayers layers{l, p, LayerRemainingMatrix(pc, g.PoolBasePeriod(p))};
    const bool addUp = WritePoolBlocks(book, l, layers, add);
    Step(p, "writing the reserve rows");
    for (Integer j = 1; j <= pc; ++j) {
      book.SetNumberRC(l.reserveRow, j + 1, g.LifoReserve(j));
      book.SetNumberRC(l.expenseRow, j + 1, g.LifoExpense(j));
      if (add) {
        add->reserve[static_cast<size_t>(j)].Add(g.LifoReserve(j));
        add->expense[static_cast<size_t>(j)].Add(g.LifoExpense(j));
      }
    }
    Step(p, "writing the items");
    WritePoolItems(book, l, p, add);
    return addUp;
}

}  // namespace

Report17BuildResult BuildReport17Workbook(WorkbookGrid& book, const Report17BuildHooks& hooks) {
  Report17BuildResult result;
  LayerHistoryBatch historyReadOnce;
  const Integer savedClosed = g.PeriodsClosed;
  const Integer pc = ReportPeriod();
  String statusText;
  auto status = [&](bool visible) {
    if (hooks.status) hooks.status(visible, statusText);
  };
  LogTrace(" Report 17 build: SelectedPeriod = " + CStr(g.SelectedPeriod) + "  WithUnicap = " + String(g.WithUnicap));
  try {
    const bool unicap = g.WithUnicap == "T";
    const bool retail = g.RetailOrCost == RetailMethod;
    const Report17Layout l = MakeReport17Layout(pc, retail, unicap, g.LayerPricingMethod);
    result.layout = l;
    result.hidePrintAll = g.PoolCount == 1;
    Sums sums(pc);

    // The sheets: every reportable pool based by the period shown; a combined sheet when
    // there is more than one sheet. With no pool sheet at all, the last pool number gets the
    // one sheet when it is reportable (whatever its base period).
    const ReportedPools chosen = ChooseReportedPools(pc);
    const Integer lastReportable = chosen.lastReportable;
    result.pools = chosen.pools;
    result.combined = result.pools.size() > 1;
    const Long numSheets = static_cast<Long>(result.pools.size()) + (result.combined ? 1 : 0);
    result.sheets = numSheets;
    if (numSheets == 0) {
      result.failure = "Report 17 has no pool to show: every pool is unnamed or left out.";
      TellBuildFailure(result.failure);
      statusText.clear();
      status(false);
      return result;
    }
    book.SetNumSheets(numSheets);

    for (Long s = 1; s <= numSheets; ++s) {
      const bool combined = result.combined && s == numSheets;
      const Integer p = combined ? static_cast<Integer>(g.PoolCount + 1) : result.pools[static_cast<size_t>(s - 1)];
      Step(p, "laying out the sheet");
      SetUpSheetView(book, s, l);
      if (!combined && p != lastReportable) statusText = LoadingStatusText(p, g.PoolCount);
      status(true);
      if (!combined) g.CurrentPool = p;
      SetUpPages(book, s, p, combined, pc, unicap, retail);

      if (!combined) {
        LoadReportPoolLayers(p, pc, savedClosed, unicap, "Report 17", Step);
      }

      FormatSheet(book, s, p, combined, pc, unicap, l);

      bool addUp = true;
      if (!combined) {
        addUp = WritePoolSheet(book, l, p, pc, result.combined ? &sums : nullptr);
      } else {
        Step(p, "combining the pools");
        addUp = WriteCombinedValues(book, l, sums);
        if (unicap) book.SetColWidth(1, kLabelWidthUnicap);
      }
      Step(p, "finishing the sheet");
      FinishSheet(book, l, combined ? Integer{1} : g.PoolBasePeriod(p));
      if (!addUp) NoteRoundedFigures(book);
    }

    book.SetSheetTabsMode(2);
    CentreAndShowLastColumn(book);
    book.SetSheet(1);
    statusText.clear();
    status(false);
    result.completed = true;
    return result;
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const std::exception& e) {
    result.failure = BuildFailureText(e);
    TellBuildFailure(result.failure);
    return result;
  }
}

}  // namespace tw
