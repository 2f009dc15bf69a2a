#include "reports/report18a-19-1/logic/report18a_build.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <map>
#include <optional>

#include "core/engine/period_close.h"
#include "core/engine/current_period.h"
#include "core/state/layer_pricing.h"
#include "core/engine/pool_layers.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "core/helpers/report_totals.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"
#include "platform/kestrix/kestrix.h"
#include "reports/report16/logic/report16_sheets.h"
#include "reports/report18a-19-1/logic/pool_history_copy.h"
#include "reports/report18a-19-1/logic/report19_breakdown.h"

namespace tw {

namespace {

using H = PoolHistoryCopy;

std::function<void(Integer, Integer)>& StepHook() {
  static std::function<void(Integer, Integer)> hook;
  return hook;
}

constexpr const char* kAmount = "#,##0";
constexpr const char* kIndex = "0.000000";  // a leading zero below 1
// The proof's amounts show a 0 as 0 (a pool at an index of 1 has no inflation), not blank.
constexpr const char* kProofAmount = "#,##0";

// The proof's current-year inflation(deflation) of a column: its current-year deflator
// index (row 8) less one, to the six decimals the index shows, so that the line reads as
// row 8 does (1.020698 gives .020698, shown as the percentage 2.0698%).
Double InflationOfIndex(Double deflatorIndex) { return Val(Format(deflatorIndex - 1, "0.000000")); }
// "Row 8 minus one as a percentage": the six decimals of the index as four of a percentage.
constexpr const char* kPercentage = "0.0000%";
constexpr Long kSpacerHeight = 80;
constexpr int kLegalPaper = 5;
constexpr int kLetterPaper = 1;

// The line-item rows of a sheet: cost and retail number them differently.
struct Rows {
  bool retail = false;
  bool unicap = false;
  Long retailChange = 0, lifoCc = 0;  // retail only (15, 16)
  Long lifoCost = 15, priorLifo = 16, curLifo = 17, costFifo = 0, reserve = 18, priorReserve = 19, expense = 20;
  Long spacer = 0, ratio = 0, uLayer = 0, uPrior = 0, uCur = 0, uPlus = 0;
  Long last = 20;  // the last line-item row (E)

  static Rows For(bool retail, bool unicap) {
    Rows r;
    r.retail = retail;
    r.unicap = unicap;
    if (retail) {
      r.retailChange = 15;
      r.lifoCc = 16;
      r.lifoCost = 17;
      r.priorLifo = 18;
      r.curLifo = 19;
      r.costFifo = 20;
      r.reserve = 21;
      r.priorReserve = 22;
      r.expense = 23;
    }
    r.last = r.expense;
    if (unicap) {
      r.spacer = r.expense + 1;
      r.ratio = r.expense + 2;
      r.uLayer = r.expense + 3;
      r.uPrior = r.expense + 4;
      r.uCur = r.expense + 5;
      r.uPlus = r.expense + 6;
      r.last = r.uPlus;
    }
    return r;
  }
};

// What the engine projected for a pool in the period under way.
struct Projection {
  Double fifo = 0, indexInput = 0, inventoryAtBase = 0, layerChange = 0, layerChangeAtCost = 0,
         costFifo = 0, lifoInventory = 0, lifoExpense = 0;
  Double inflatorIndex = 0;  // the cumulative inflator index the engine priced a new layer at
};

// One pool column of a sheet.
struct PoolColumn {
  Integer pool = 0;
  Long column = 0;
  bool newPool = false;  // based in the projected period
  H history;             // the values the sheet shows (period P set for the projected sheet)
  std::optional<Projection> projection;
  std::vector<ErodedLayer> eroded;
  Double baseSum = 0, retailSum = 0, costSum = 0, unicapSum = 0;
  Double shownAverage = 0;  // the pool's average index of its eroded layers, as shown
  bool hasAverage = false;
  // What the pool gives the average index of the totals column: its cost, its index of the
  // period as kept (0 where row 8 says n/a) and its inventory at base.
  Double cost = 0, index = 0, inventoryAtBase = 0;
};

Double UnicapRate(Integer pool, long period) { return g.PoolUnicapRate.Get(pool, period); }

String Yy(Integer k) { return Right(g.PeriodName.Get(k), 2); }

// The value of a number rendered by a picture and read back, as a cell shows it.
Double AsShown(Double v, const char* picture) { return ParseNumber(Format(v, picture)); }

// " 23": a row number with a blank before it.
String R(Long n) { return " " + CStr(n); }

// Whether the column's pool was liquidated in period P (not its first period): nothing is
// left of it at base, nor of its LIFO inventory.
bool PoolLiquidatedIn(const PoolColumn& pc, Integer P) {
  return !pc.newPool && PeriodShowsNoIndex(P, g.PoolBasePeriod(pc.pool), PoolHistoryCopy::At(pc.history.lifoInventory, P),
                                            PoolHistoryCopy::At(pc.history.inventoryAtBase, P));
}

class Report18aBuilder {
 public:
  Report18aBuilder(WorkbookGrid& book, const Report18aBuildHooks& hooks) : book_(book), hooks_(hooks) {}
  Report18aBuildResult Run();

 private:
  void Sheet(Long s, Integer P);
  void Header(Integer P);
  void Labels();
  void PoolValues(PoolColumn& pc, Integer P);
  void UnicapValues(PoolColumn& pc, Integer P);
  void Detail(Integer P);
  void Proof(Integer P);
  void Totals();
  void Finish(Long s);
  void ProofTotals(Long totalRow);
  bool ProofFoots(Long totalRow, Long lastPoolColumn) const;
  void NoteRoundedFigures(Long row);
  Long EndAtLastFilledRow(Long s, Long lastPoolColumn);
  void EmphasizeHeadings(Long maxRow, Long lastPoolColumn);
  int ChangeCase(Long lastPoolColumn) const;
  Long InsertRowAndSourceColumns(Long maxRow, Long lastPoolColumn);
  void Source(Long row, const String& text);
  void LineItemSources(Long maxRow, int changeCase);
  void DecrementDetailSources();
  void ProofSources(Long totalRow);
  void SetUpPage(Long maxRow, Long lastColumn);
  const H& Stored(Integer pool);
  const H& WithUnicapLayers(Integer pool);
  void Status(bool visible) {
    if (hooks_.status) hooks_.status(visible, status_);
  }
  void Step(Integer period, Integer pool) {
    if (StepHook()) StepHook()(period, pool);
  }
  bool Projected(Integer P) const { return P == closed_ + 1; }

  WorkbookGrid& book_;
  const Report18aBuildHooks& hooks_;
  Report18aBuildResult result_;
  Rows rows_;
  Integer closed_ = 0;
  Integer start_ = 0;
  String status_;
  size_t longestName_ = 0;
  String ipicSuffix_;
  std::map<Integer, H> stored_, unicapLayers_;
  // Per sheet.
  std::vector<PoolColumn> pools_;
  Long poolColumn_ = 1;  // the last pool column (1: none)
  Long maxEroded_ = 0;
  Long baseRow_ = 0, indexRow_ = 0, retailRow_ = 0, complementRow_ = 0, costRow_ = 0, unicapRateRow_ = 0,
       unicapRow_ = 0;
  Long lastFilled_ = 0;
  Long proofRow_ = 0;
  bool inflatorFlag_ = false;
  bool liquidation_ = false;  // a pool of the sheet is liquidated in its period (cost proof)
  bool liquidatedPool_ = false;  // a pool column of the sheet holds nothing at base: liquidated
  bool firstYearPool_ = false;   // a pool column of the sheet is in its base period (no prior index)
  bool noPriorLifo_ = false;  // a pool of the sheet starts the period without a LIFO inventory
  Double proofExpense_ = 0;
  // The proof's amounts of every pool, unrounded, by line (proof row + 2 to + 7), for the
  // totals column; and whether some total or proof column does not add up as shown.
  std::array<ShownTotal, 8> proofLines_{};
  bool roundedFiguresOff_ = false;
  // The note of the inputs file's lines the projection leaves out (LinesLeftOutNote), and
  // whether the sheet being built is the projected one, which prints it.
  String linesLeftOut_;
  bool projectedSheet_ = false;
};

Report18aBuildResult Report18aBuilder::Run() {
  LayerHistoryBatch historyReadOnce;
  // Every sheet up to the last closed period.
  closed_ = g.PeriodsClosed;
  rows_ = Rows::For(g.RetailOrCost == RetailMethod, g.WithUnicap == "T");
  Long s = 0;
  Integer P = 0;
  try {
    bool projected = NextPeriodInputsFileSaved() && closed_ + 1 <= kMaxPeriods;
    if (projected) {
      // Read once, before any sheet: a file that cannot be read (or went away meanwhile)
      // leaves out the projected sheet instead of projecting from stale inputs.
      // A refused file is said once, with why, in the report's own message; so is a close of
      // the period refused for the records stored (nothing is projected that it refuses).
      const FileResult read = ReadInputsForProjection();
      if (!read.ok || read.missing) {
        projected = false;
        if (hooks_.message) {
          hooks_.message((read.ok ? "The LIFO inputs file " + g.CurrentInputsFile + " could not be read."
                                  : read.message) +
                         g.CrLf + g.CrLf + "Report 18a shows the closed periods only.");
        }
      } else {
        linesLeftOut_ = LinesLeftOutNote(LinesOfPoolsNotNamed());
        if (!linesLeftOut_.empty()) {
          LogTrace(" Report 18a: " + linesLeftOut_);
          if (hooks_.message) hooks_.message(linesLeftOut_);
        }
      }
    }
    result_.projected = projected;
    start_ = static_cast<Integer>(closed_ + (projected ? 1 : 0));
    Long sheets = start_;
    if (g.Report18aTrimSheets != 0 && sheets > 5) sheets = 5;
    if (sheets < 1) {
      result_.failure = "Report 18a has nothing to show: the company has no closed period and no LIFO inputs file.";
      if (hooks_.message) hooks_.message(result_.failure);
      return result_;
    }
    book_.SetNumSheets(sheets);
    result_.sheetRows.assign(static_cast<size_t>(sheets), 0);
    for (P = start_; P >= 1 && s < sheets; --P) {
      ++s;
      Sheet(s, P);
      result_.sheets = s;
    }
    book_.SetSheet(sheets > 1 && projected ? 2 : 1);
    for (Long k = 1; k <= sheets; ++k) book_.SetSheetIsSelected(k, k == book_.Sheet());
    status_.clear();
    Status(false);
    book_.SetGridOptionI(true);
    result_.completed = true;
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const std::exception& e) {
    g.ErrorFlag = 1;
    status_.clear();
    Status(false);
    const BasicError* basic = dynamic_cast<const BasicError*>(&e);
    result_.failure = "Error " + (basic ? basic->Description() : String(e.what()));
    LogTrace(" Report 18a build stopped at period " + CStr(P) + ": " + result_.failure);
    if (hooks_.message) hooks_.message(result_.failure);
  }
  return result_;
}

const H& Report18aBuilder::Stored(Integer pool) {
  auto it = stored_.find(pool);
  if (it != stored_.end()) return it->second;
  g.CurrentPool = pool;
  g.PoolIndex = pool;
  const FileResult loaded = GetLapse();
  if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
  return stored_.emplace(pool, H::FromSharedState(closed_ + 1)).first->second;
}

const H& Report18aBuilder::WithUnicapLayers(Integer pool) {
  auto it = unicapLayers_.find(pool);
  if (it != unicapLayers_.end()) return it->second;
  g.CurrentPool = pool;
  g.PoolIndex = pool;
  const FileResult loaded = GetLapse();
  if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
  engine_detail::ComputePoolLayersOrThrow(EngineRun{pool, closed_, 0});
  return unicapLayers_.emplace(pool, H::FromSharedState(closed_ + 1)).first->second;
}

void Report18aBuilder::Header(Integer P) {
  book_.SetTextRC(3, 1, g.PeriodName.Get(P));
  if (g.SavingAsExcel == 0) {
    book_.SetShowColHeading(false);
    book_.SetShowRowHeading(false);
  }
  book_.SetFrozenColCount(1);
  book_.SetFrozenRowCount(6);
  book_.SetColWidthTwips(1, rows_.unicap ? 4200 : 4100);  // widths in twips
  book_.SetTextRC(1, 1, g.CompanyName);
  book_.SetTextRC(2, 1, "CALCULATION OF LIFO RESERVE       REPORT 18a ");
  book_.SetTextRC(1, 3, GeneralDateText(Now() + static_cast<double>(g.ReportDateOffsetDays)));
  if (g.PrintDataPath == 1) book_.SetTextRC(4, 1, "Data path:" + g.DiskDriveDefault);
  if (Len(g.DiskDriveDefault) > 70) {
    book_.SetSelection(4, 1, 4, 1);
    book_.SetSelectionFontSize(7);
  }
  if (Projected(P)) {
    book_.SetTextRC(3, 1,
                    g.PeriodName.Get(P) + " Projected balances-This year not yet closed. Variables file used:" +
                        g.CurrentInputsFile);
    if (g.PoolCount <= 23) {
      book_.SetSelection(3, 1, 3, 1);
      book_.SetSelectionFontSize(8);
    }
  }
  if (g.RoundToThousands == -3) book_.SetTextRC(3, 2, "Dollar balances rounded to thousands");
}

void Report18aBuilder::Labels() {
  const Long s = book_.Sheet();
  auto format = [this, s](Long row, const char* f) {
    if (row > 0) FormatGridRow(book_, s, row, String(), f);
  };
  for (Long r = 7; r <= 14; ++r) format(r, (r == 8 || r == 9 || r == 10 || r == 14) ? kIndex : kAmount);
  format(rows_.retailChange, kAmount);
  format(rows_.lifoCc, kIndex);
  for (Long r = rows_.lifoCost; r <= rows_.expense; ++r) format(r, kAmount);
  if (rows_.unicap) {
    format(rows_.ratio, kIndex);
    for (Long r = rows_.uLayer; r <= rows_.uPlus; ++r) format(r, kAmount);
  }
  book_.SetGridOptionG(true);
  const bool u = rows_.unicap;
  auto label = [this](Long row, const String& text) {
    if (row > 0) book_.SetTextRC(row, 1, text);
  };
  label(5, "Pool number");
  label(6, "Pool name");
  label(7, rows_.retail ? "Retail current-year cost" : "Current-year cost");
  label(8, "Current year deflator index");
  label(9, "Prior year cumulative deflator index");
  label(10, "Current year cumulative deflator index");
  label(11, "Current year inventory at base");
  label(12, "Prior year inventory at base");
  label(13, "Increase(decrease) at base");
  label(14, "Current year cumulative inflator index");
  label(rows_.retailChange, "Increase(decrease) at retail");
  label(rows_.lifoCc, "LIFO cost complement");
  label(rows_.lifoCost, "Increase(decrease) in LIFO cost");
  label(rows_.priorLifo, u ? "Prior year LIFO inventory before UNICAP" : "Prior year LIFO inventory");
  label(rows_.curLifo, u ? "Current year LIFO inventory before UNICAP" : "Current year LIFO inventory");
  label(rows_.costFifo, "Current year Cost FIFO inventory");
  label(rows_.reserve, "Current year LIFO reserve");
  label(rows_.priorReserve, "Prior year LIFO reserve");
  label(rows_.expense, "Current year LIFO expense(income)");
  if (u) {
    book_.SetRowHeightAt(rows_.spacer, kSpacerHeight);
    label(rows_.ratio, "Current year UNICAP ratio");
    label(rows_.uLayer, "Current year UNICAP layer(decrement)");
    label(rows_.uPrior, "Prior year UNICAP costs capitalized");
    label(rows_.uCur, "Current year UNICAP costs capitalized");
    label(rows_.uPlus, "Current year LIFO inventory plus UNICAP");
  }
}

void Report18aBuilder::Sheet(Long s, Integer P) {
  if (hooks_.events) hooks_.events();
  Step(P, 0);
  pools_.clear();
  poolColumn_ = 1;
  maxEroded_ = 0;
  baseRow_ = indexRow_ = retailRow_ = complementRow_ = costRow_ = unicapRateRow_ = unicapRow_ = 0;
  lastFilled_ = proofRow_ = 0;
  inflatorFlag_ = false;
  liquidation_ = false;
  liquidatedPool_ = false;
  firstYearPool_ = false;
  noPriorLifo_ = false;
  proofExpense_ = 0;
  proofLines_ = {};
  roundedFiguresOff_ = false;
  projectedSheet_ = result_.projected && Projected(P);

  book_.SetSheet(s);
  book_.SetGridOptionI(true);
  book_.SetGridOptionA(false);
  String tab = g.PeriodName.Get(P);
  for (char& c : tab) {
    if (c == '/') c = '-';
  }
  book_.SetSheetName(s, tab.empty() ? "Period " + CStr(P) : tab);
  Header(P);
  status_ = Report18aLoadingText(g.PeriodName.Get(start_), g.PeriodName.Get(P));
  Status(true);
  Labels();

  for (Integer pool = 1; pool <= g.PoolCount; ++pool) {
    if (!ReportablePool(pool, P)) continue;
    Step(P, pool);
    PoolColumn pc;
    pc.pool = pool;
    pc.column = ++poolColumn_;
    pc.newPool = Projected(P) && g.PoolBasePeriod(pool) == P;
    longestName_ = std::max(longestName_, Trim(g.PoolName(pool)).size());
    PoolValues(pc, P);
    if (rows_.unicap) UnicapValues(pc, P);
    pools_.push_back(std::move(pc));
  }
  Detail(P);
  Proof(P);
  Totals();
  Finish(s);
  g.ReportZoom = static_cast<Integer>(book_.ZoomPercent());
}

void Report18aBuilder::PoolValues(PoolColumn& pc, Integer P) {
  const Integer pool = pc.pool;
  const Long c = pc.column;
  const Integer base = g.PoolBasePeriod(pool);
  std::vector<Double> remaining;
  if (pc.newPool) {
    // A pool new in the projected period starts from nothing (no other pool's history), its
    // base period as the close will store it.
    pc.history = H::NewPoolBase(pool, P);
  } else if (Projected(P)) {
    g.CurrentPool = pool;
    g.PoolIndex = pool;
    const FileResult loaded = GetLapse();
    if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
    const H before = H::FromSharedState(P);
    remaining = before.remainingAtBase;
    SetCurrentInputsOfPool(pool);  // as the close takes them
    engine_detail::ComputeCurrentPeriodOrThrow(EngineRun{pool, closed_, P});
    Projection j;
    j.fifo = g.CurrentFifo;
    j.indexInput = g.CurrentIndexInput;
    j.inventoryAtBase = g.CurrentInventoryAtBase;
    j.layerChange = g.CurrentLayerChange;
    j.layerChangeAtCost = g.CurrentLayerChangeAtCost;
    j.costFifo = g.CurrentCostFifoInventory;
    j.lifoInventory = g.CurrentLifoInventory;
    j.lifoExpense = g.CurrentLifoExpense;
    // The layer's price by the company's method: the engine's own inflator index (without
    // one, the prior cumulative index, as Report 19 takes it); single index: the period's
    // cumulative index.
    const Double priorCum = H::At(before.cumulativeIndex, P - 1);
    if (IsDualIndexPricing(g.LayerPricingMethod)) {
      j.inflatorIndex = g.CurrentInflatorIndex > 0 ? g.CurrentInflatorIndex : priorCum;
    } else {
      j.inflatorIndex = priorCum * j.indexInput;
    }
    pc.projection = j;
    H h = before;
    H::Put(h.cost, P, j.fifo);
    H::Put(h.inventoryAtBase, P, j.inventoryAtBase);
    H::Put(h.layerChange, P, j.layerChange);
    H::Put(h.layerChangeAtCost, P, j.layerChangeAtCost);
    H::Put(h.costFifo, P, j.costFifo);
    H::Put(h.lifoCostComplement, P, static_cast<Single>(LifoCostComplementOfPool(pool)));
    H::Put(h.changeAtBase, P, j.inventoryAtBase - H::At(h.inventoryAtBase, P - 1));
    H::Put(h.lifoInventory, P, j.lifoInventory);
    H::Put(h.reserve, P, j.costFifo - j.lifoInventory);
    H::Put(h.expense, P, j.costFifo - j.lifoInventory - H::At(h.reserve, P - 1));
    pc.history = std::move(h);
  } else {
    pc.history = Stored(pool);
  }
  const H& h = pc.history;

  // The decrease: the layers as they stood at the end of the period before.
  if (!pc.newPool && H::At(h.changeAtBase, P) < 0) {
    if (!Projected(P)) {
      g.CurrentPool = pool;
      g.PoolIndex = pool;
      const FileResult loaded = GetLapse();
      if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
      engine_detail::ComputePoolLayersOrThrow(EngineRun{pool, closed_, static_cast<Integer>(P - 1)});
      remaining = H::FromSharedState(P).remainingAtBase;
    }
    pc.eroded = AllocateDecrement(-H::At(h.changeAtBase, P), P, base, remaining);
    maxEroded_ = std::max<Long>(maxEroded_, static_cast<Long>(pc.eroded.size()));
  }

  book_.SetColWidthTwips(c, 1400);
  book_.SetTextRC(5, c, CStr(pool));
  book_.SetTextRC(6, c, Trim(g.PoolName(pool)));
  auto entry = [this, c](Long row, Double v) { book_.SetEntryRC(row, c, CStr(v)); };
  auto single = [this, c](Long row, Single v) { book_.SetEntryRC(row, c, CStr(v)); };
  auto notApplicable = [this, c](Long row) {
    book_.SetSelection(row, c, row, c);
    book_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
    book_.SetEntryRC(row, c, "n/a");
  };
  const bool projectedWithHistory = pc.projection.has_value();
  // A pool the period liquidates has no index of its own in it: the projection shows the
  // index as the engine took it (0 for -2), the close stores 1 and the index before, so
  // rows 8 and 10 say n/a on both sheets, as row 14 does.
  const bool liquidated = PoolLiquidatedIn(pc, P);
  const Double prevCum = H::At(h.cumulativeIndex, P - 1);
  entry(7, H::At(h.cost, P));
  pc.cost = H::At(h.cost, P);
  if (projectedWithHistory) {
    const Projection& j = *pc.projection;
    if (liquidated) {
      notApplicable(8);
    } else {
      entry(8, j.indexInput);
      pc.index = j.indexInput;
    }
    pc.inventoryAtBase = j.inventoryAtBase;
    single(9, H::At(h.cumulativeIndex, P - 1));
    if (liquidated) {
      notApplicable(10);
    } else {
      entry(10, prevCum * j.indexInput);
    }
    entry(11, j.inventoryAtBase);
    entry(12, H::At(h.inventoryAtBase, P - 1));
    entry(13, j.inventoryAtBase - H::At(h.inventoryAtBase, P - 1));
    // The inflator index prices an increment only: without one the row says n/a, as on
    // the closed sheets.
    if (j.inventoryAtBase - H::At(h.inventoryAtBase, P - 1) > 0) {
      entry(14, j.inflatorIndex);
    } else {
      notApplicable(14);
    }
  } else {
    if (liquidated) {
      notApplicable(8);
    } else {
      single(8, H::At(h.currentIndex, P));
      pc.index = H::At(h.currentIndex, P);
    }
    pc.inventoryAtBase = H::At(h.inventoryAtBase, P);
    // A pool new in the period has no period before it: its prior cumulative index is its
    // base index, the one it starts from.
    single(9, pc.newPool ? H::At(h.cumulativeIndex, P) : H::At(h.cumulativeIndex, P - 1));
    if (liquidated) {
      notApplicable(10);
    } else {
      single(10, H::At(h.cumulativeIndex, P));
    }
    entry(11, H::At(h.inventoryAtBase, P));
    entry(12, pc.newPool ? 0.0 : H::At(h.inventoryAtBase, P - 1));
    entry(13, H::At(h.changeAtBase, P));
    if (H::At(h.changeAtBase, P) > 0) {
      single(14, H::At(h.inflatorIndex, P));
    } else {
      notApplicable(14);
    }
  }
  if (rows_.retail) {
    entry(rows_.retailChange, H::At(h.layerChange, P));
    const Single lcc = H::At(h.lifoCostComplement, P);
    if (lcc != 0) single(rows_.lifoCc, lcc);
  }
  entry(rows_.lifoCost, H::At(h.layerChangeAtCost, P));
  entry(rows_.priorLifo, pc.newPool ? 0.0 : H::At(h.lifoInventory, P - 1));
  entry(rows_.curLifo, H::At(h.lifoInventory, P));
  if (rows_.retail) entry(rows_.costFifo, H::At(h.costFifo, P));
  book_.SetNumberRC(rows_.reserve, c, H::At(h.reserve, P));
  book_.SetNumberRC(rows_.priorReserve, c, pc.newPool ? 0.0 : H::At(h.reserve, P - 1));
  book_.SetNumberRC(rows_.expense, c, H::At(h.expense, P));
  if (liquidated) liquidatedPool_ = true;
  if (pc.newPool || P == base) firstYearPool_ = true;
}

void Report18aBuilder::UnicapValues(PoolColumn& pc, Integer P) {
  const Integer pool = pc.pool;
  const Long c = pc.column;
  const Integer base = g.PoolBasePeriod(pool);
  const H& h = pc.history;
  const Double layerAtCost = H::At(h.layerChangeAtCost, P);
  const Double rate = UnicapRate(pool, P);
  if (layerAtCost <= 0 && rate == 0) {
    book_.SetTextRC(rows_.ratio, c, "n/a; decrement");
  } else {
    book_.SetEntryRC(rows_.ratio, c, Format(rate, "#.#####0"));
  }
  // A pool new in the projected period has no UNICAP costs before it; its layer is the one
  // its base period was given as the close will store it (StoreNewPoolBasePeriod), which the
  // sheet of the closed period will show.
  const Double layer = pc.newPool ? H::At(h.unicapLayer, P) : layerAtCost > 0 ? layerAtCost * rate : 0;
  if (layerAtCost > 0) book_.SetEntryRC(rows_.uLayer, c, CStr(layer));
  Double prior = 0;
  Double current = layer;
  if (!pc.newPool) {
    const H& u = WithUnicapLayers(pool);
    for (long k = base; k <= P - 1 && k <= closed_; ++k) prior += H::At(u.unicapLayer, k);
    current = prior + (Projected(P) ? layer : H::At(u.unicapLayer, P));
  }
  book_.SetEntryRC(rows_.uPrior, c, CStr(prior));
  book_.SetEntryRC(rows_.uCur, c, CStr(current));
  book_.SetEntryRC(rows_.uPlus, c, CStr(current + book_.NumberRC(rows_.curLifo, c)));
}

void Report18aBuilder::Detail(Integer P) {
  const Long E = rows_.last;
  const Long M = maxEroded_;
  if (M > 0) {
    const Long G = M > 1 ? M + 1 : M;
    book_.SetRowHeightAt(E + 1, kSpacerHeight);
    book_.SetTextRC(E + 2, 1, "Detail of decrements calculation:");
    book_.SetSelection(E + 2, 1, E + 2, 1);
    book_.SetSelectionFontBold(true);
    Long row = E + 3;
    auto group = [this, &row, G](Long& slot, const char* text) {
      slot = row;
      book_.SetTextRC(row, 1, text);
      row += G + 1;
    };
    group(baseRow_, "Decrease at base by year:");
    group(indexRow_, "Cumulative inflator indexes for decrements:");
    if (rows_.retail) {
      group(retailRow_, "Decrease at retail by year:");
      group(complementRow_, "LIFO cost complements for decrements:");
    }
    group(costRow_, "Decrease at LIFO cost by year:");
    if (rows_.unicap) {
      group(unicapRateRow_, "UNICAP rates for decrements:");
      group(unicapRow_, "Decrease in UNICAP costs:");
    }
  }
  for (PoolColumn& pc : pools_) {
    const Long c = pc.column;
    const H& h = pc.history;
    Long j = 0;
    for (const ErodedLayer& layer : pc.eroded) {
      ++j;
      const Integer k = layer.period;
      const Double taken = layer.takenAtBase;
      const Double infl = H::At(h.inflatorIndex, k);
      const Double lcc = H::At(h.lifoCostComplement, k);
      const Double rate = UnicapRate(pc.pool, k);
      const String yy = " " + Yy(k);
      book_.SetTextRC(baseRow_ + j, c, Format(-taken, kAmount) + yy);
      if (H::At(h.changeAtBase, k) > 0) {
        book_.SetTextRC(indexRow_ + j, c, Format(H::At(h.layerChange, k) / H::At(h.changeAtBase, k), "#.#####0") + yy);
      }
      if (rows_.retail) {
        book_.SetEntryRC(retailRow_ + j, c, Format(-(infl * taken), kAmount) + yy);
        book_.SetTextRC(complementRow_ + j, c, Format(lcc, "#.#####0") + yy);
      }
      book_.SetTextRC(costRow_ + j, c, Format(-(infl * taken * lcc), kAmount) + yy);
      if (rows_.unicap) {
        book_.SetEntryRC(unicapRateRow_ + j, c, Format(rate, "#.#####0") + yy);
        book_.SetTextRC(unicapRow_ + j, c, Format(-(taken * infl * lcc * rate), kAmount) + yy);
      }
      pc.baseSum -= taken;
      pc.retailSum -= infl * taken;
      pc.costSum -= infl * taken * lcc;
      pc.unicapSum -= taken * infl * lcc * rate;
    }
    // The pool's own average index of the layers it eroded, as the detail shows it.
    if (pc.eroded.size() > 1 && pc.baseSum != 0) {
      pc.shownAverage = AsShown((rows_.retail ? pc.retailSum : pc.costSum) / pc.baseSum, "#.#####0");
      pc.hasAverage = true;
    } else if (pc.eroded.size() == 1) {
      const Integer k = pc.eroded.front().period;
      const Double atBase = H::At(h.changeAtBase, k);
      pc.shownAverage = atBase > 0 ? AsShown(H::At(h.layerChange, k) / atBase, "#.#####0")
                                   : AsShown(static_cast<Double>(H::At(h.inflatorIndex, k)), "#.#####0");
      pc.hasAverage = true;
    }
    if (M > 1 && !pc.eroded.empty()) {
      const String tail = "     ";
      book_.SetTextRC(baseRow_ + M + 1, c, Format(pc.baseSum, kAmount) + tail);
      // A pool that took one layer has that layer's index as its average, on the line the
      // proof's index difference cites for every pool.
      if (pc.hasAverage) {
        book_.SetTextRC(indexRow_ + M + 1, c, Format(pc.shownAverage, "#.#####0") + tail);
        book_.SetTextRC(indexRow_ + M + 1, 1, "    Average index for decrement");
      }
      if (rows_.retail) book_.SetTextRC(retailRow_ + M + 1, c, Format(pc.retailSum, kAmount) + tail);
      book_.SetTextRC(costRow_ + M + 1, c, Format(pc.costSum, kAmount) + tail);
      if (rows_.unicap) book_.SetTextRC(unicapRow_ + M + 1, c, Format(pc.unicapSum, kAmount) + tail);
    }
    // Row 13 is row 11 minus row 12 as shown; the UNICAP rows follow from their neighbours.
    book_.SetEntryRC(13, c, CStr(book_.NumberRC(11, c) - book_.NumberRC(12, c)));
    if (rows_.unicap && !pc.newPool) {
      auto n = [this, c](Long r) { return book_.NumberRC(r, c); };
      auto set = [this, c](Long r, Double v) { book_.SetEntryRC(r, c, CStr(v)); };
      if (pc.unicapSum < 0) set(rows_.uLayer, pc.unicapSum);
      if (Projected(P)) {
        set(rows_.uCur, n(rows_.uPrior) + n(rows_.uLayer));
        set(rows_.uPlus, n(rows_.uCur) + n(rows_.curLifo));
        set(rows_.expense, n(rows_.reserve) - n(rows_.priorReserve));
      }
      set(rows_.priorReserve, n(rows_.reserve) - n(rows_.expense));
      set(rows_.priorLifo, n(rows_.curLifo) - n(rows_.lifoCost));
    }
  }
  // The last filled row: the detail, or the last line item (never a row cut off).
  const Long lastPoolColumn = std::min<Long>(poolColumn_, std::max<Long>(book_.MaxCol(), 1));
  lastFilled_ = 0;
  const Long top = book_.LastUsedRow();  // no written row lies below it
  for (Long c = lastPoolColumn; c >= 1; --c) {
    for (Long r = top; r >= 1; --r) {
      if (!book_.TextRC(r, c).empty()) {
        lastFilled_ = std::max(lastFilled_, r);
        break;
      }
    }
  }
}

void Report18aBuilder::Proof(Integer P) {
  const Long s = book_.Sheet();
  if (!rows_.retail) {
    proofRow_ = lastFilled_ + 1;
    const Long p = proofRow_;
    book_.SetTextRC(p, 1, "Proof of current year LIFO expense(income):");
    book_.SetSelection(p, 1, p, 1);
    book_.SetSelectionFontBold(true);
    const std::pair<const char*, const char*> lines[] = {
        {"Current year inflation(deflation)", kPercentage},
        {"Prior year current-year cost", kProofAmount},
        {"C/Y expense(income) due to inflation", kProofAmount},
        {"C/Y cum. def. index minus avg. index of layers eroded", kIndex},
        {"Expense(income) due to layer erosions", kProofAmount},
        {"C/Y exp.(income) due to inflator index effect", kProofAmount},
        {"Total current year LIFO expense(income)", kProofAmount}};
    for (Long i = 0; i < 7; ++i) {
      FormatGridRow(book_, s, p + 1 + i, String(), lines[i].second);
      book_.SetTextRC(p + 1 + i, 1, lines[i].first);
    }
    book_.SetSelection(p + 4, 1, p + 4, 1);
    book_.SetSelectionFontSize(8);
  }
  bool raised = false;
  for (PoolColumn& pc : pools_) {
    if (rows_.retail) continue;
    const Long c = pc.column;
    const Long p = proofRow_;
    const H& h = pc.history;
    Double inflation = 0, inflatorEffect = 0, expense = 0;
    const Double prevCost = H::At(h.cost, P - 1);
    if (pc.projection) {
      const Projection& j = *pc.projection;
      expense = j.lifoExpense;
      if (j.inventoryAtBase != 0 && H::At(h.inventoryAtBase, P - 1) != 0 && prevCost != 0) {
        inflation = (j.fifo / j.inventoryAtBase) / (prevCost / H::At(h.inventoryAtBase, P - 1));
      }
      // The new layer at the period's cumulative index less the layer as the engine priced
      // it (row 14): row 13 x (row 10 - row 14).
      if (j.layerChangeAtCost > 0 && IsDualIndexPricing(g.LayerPricingMethod)) {
        inflatorEffect = NewLayerInflatorEffect(j.layerChangeAtCost, j.inflatorIndex,
                                                H::At(h.cumulativeIndex, P - 1) * j.indexInput);
      }
    } else {
      expense = H::At(h.expense, P);
      if (H::At(h.inventoryAtBase, P) != 0 && H::At(h.inventoryAtBase, P - 1) != 0 && prevCost != 0) {
        inflation = (H::At(h.cost, P) / H::At(h.inventoryAtBase, P)) / (prevCost / H::At(h.inventoryAtBase, P - 1));
      }
      const Single diff = H::At(h.cumulativeIndex, P) - H::At(h.inflatorIndex, P);
      if (std::fabs(diff) > 0.000001f && H::At(h.changeAtBase, P) > 0) {
        inflatorEffect = static_cast<Double>(diff) * H::At(h.changeAtBase, P);
      }
    }
    if (std::fabs(inflatorEffect) > 0.5) inflatorFlag_ = true;
    inflation -= 1;
    Double inflationEffect = inflation * prevCost;
    if (StartsWithoutLifoInventory(H::At(h.lifoInventory, P - 1)) && expense != 0) {
      // No LIFO inventory before the period (the pool's first period, or the first after a
      // liquidation): nothing was there to inflate or erode, so the expense less the new
      // layer's inflator index effect is put here, as Report 19 puts it into its index effect.
      inflationEffect = expense - inflatorEffect;
      noPriorLifo_ = true;
    }
    auto notApplicable = [this, c](Long first, Long last) {
      book_.SetSelection(first, c, last, c);
      book_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
      for (Long r = first; r <= last; ++r) book_.SetEntryRC(r, c, "n/a");
    };
    const bool liquidated = PoolLiquidatedIn(pc, P);
    if (liquidated) {
      notApplicable(p + 1, p + 1);  // row 8 says n/a: the period has no index of its own
    } else {
      book_.SetNumberRC(p + 1, c, InflationOfIndex(book_.NumberRC(8, c)));
    }
    book_.SetEntryRC(p + 2, c, Format(prevCost, "#,##0"));
    book_.SetEntryRC(p + 3, c, Format(inflationEffect, "#,##0"));
    proofLines_[2].Add(prevCost);
    Double erosion = 0;  // the line's unrounded amount (0 where it says n/a)
    if (liquidated) {
      // Every layer went: the whole expense is the liquidation's (as Report 19 shows it),
      // whatever indexes the period stores; no share of it is inflation, and without an
      // index of the period (row 10 n/a) there is no index difference to show.
      liquidation_ = true;
      notApplicable(p + 3, p + 4);
      erosion = book_.NumberRC(rows_.expense, c);
      book_.SetNumberRC(p + 5, c, erosion);
    } else if (book_.NumberRC(13, c) < 0) {
      if (pc.hasAverage) {
        book_.SetEntryRC(p + 4, c, Format(book_.NumberRC(10, c) - pc.shownAverage, "#.0#####"));
      } else {
        notApplicable(p + 4, p + 4);
      }
      erosion = book_.NumberRC(rows_.expense, c) - inflationEffect;
      book_.SetNumberRC(p + 5, c, erosion);
    } else {
      notApplicable(p + 4, p + 5);
    }
    book_.SetNumberRC(p + 6, c, AsShown(inflatorEffect, "#,##0"));
    book_.SetNumberRC(p + 7, c, AsShown(expense, "#,##0"));
    proofExpense_ += expense;
    if (!liquidated) proofLines_[3].Add(inflationEffect);
    proofLines_[5].Add(erosion);
    proofLines_[6].Add(inflatorEffect);
    proofLines_[7].Add(expense);
    if (!raised) {
      ++lastFilled_;
      raised = true;
    }
  }
  if (!rows_.retail && !inflatorFlag_) {
    book_.RemoveCells(proofRow_ + 6, -1, proofRow_ + 6, -1, 3);
    --lastFilled_;
  }
}

void Report18aBuilder::Totals() {
  if (poolColumn_ <= 2) return;
  const Long T = poolColumn_ + 1;
  book_.SetTextRC(6, T, "TOTALS/AVG.");
  book_.SetColWidthTwips(T, 1500);
  for (Long r = 7; r <= rows_.last; ++r) {
    if (r == 9 || r == 10 || r == 14 || r == rows_.lifoCc) continue;
    if (r == rows_.spacer || r == rows_.ratio) continue;
    // The exact sum of the pools' figures, rounded once by its cell.
    ShownTotal sum;
    for (Long c = 2; c <= poolColumn_; ++c) sum.Add(book_.NumberRC(r, c));
    book_.SetNumberRC(r, T, sum.Exact());
    if (!sum.RowsAddUp()) roundedFiguresOff_ = true;
  }
  // The average index weighs each pool's cost with its own deflated cost, as the totals of
  // Screen 3 and Report 18 do (row 11: the inventory at base), from the indexes as the
  // history keeps them, not as their cells round them.
  FifoWeightedIndex index;
  for (const PoolColumn& pc : pools_) index.AddPeriod(pc.cost, pc.index, pc.inventoryAtBase);
  if (index.HasAverage()) {
    book_.SetNumberRC(8, T, index.Average());
  } else if (liquidatedPool_) {
    // Only liquidated pools (row 8 n/a) and pools without FIFO: no index to average.
    book_.SetSelection(8, T, 8, T);
    book_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
    book_.SetEntryRC(8, T, "n/a");
  }
}

// The last steps of a sheet: the proof's totals, the sheet's extent, the headings' look, the
// "Row" and "Formula/Source" columns with every row's source, and the page setup.
void Report18aBuilder::Finish(Long s) {
  const bool totals = poolColumn_ > 2;
  const Long lastPoolColumn = totals ? poolColumn_ + 1 : 2;  // the totals column, if any
  const Long totalRow = inflatorFlag_ ? proofRow_ + 7 : proofRow_ + 6;
  if (!rows_.retail && totals) ProofTotals(totalRow);
  if (!rows_.retail && !ProofFoots(totalRow, lastPoolColumn)) roundedFiguresOff_ = true;
  const Long maxRow = EndAtLastFilledRow(s, lastPoolColumn);
  EmphasizeHeadings(maxRow, lastPoolColumn);
  const int changeCase = ChangeCase(lastPoolColumn);
  const Long lastColumn = InsertRowAndSourceColumns(maxRow, lastPoolColumn);
  LineItemSources(maxRow, changeCase);
  if (maxEroded_ > 0) DecrementDetailSources();
  if (!rows_.retail) ProofSources(totalRow);
  SetUpPage(maxRow, lastColumn);
}

// The totals column of the proof: each line the exact sum of the pools' unrounded amounts
// (the expense line the proof's own total), the inflation line from the totals' average
// index.
void Report18aBuilder::ProofTotals(Long totalRow) {
  const Long p = proofRow_;
  const Long T = poolColumn_ + 1;
  for (Long r = p + 2; r <= totalRow; ++r) {
    if (r == p + 4) continue;
    // Without the inflator line (removed), the total line stands in its row.
    const Long line = !inflatorFlag_ && r == totalRow ? 7 : r - p;
    const ShownTotal& sum = proofLines_[static_cast<size_t>(line)];
    book_.SetNumberRC(r, T, sum.Exact());
    if (!sum.RowsAddUp()) roundedFiguresOff_ = true;
  }
  if (book_.TextRC(8, T) == "n/a") {
    book_.SetSelection(p + 1, T, p + 1, T);
    book_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
    book_.SetEntryRC(p + 1, T, "n/a");
  } else {
    book_.SetNumberRC(p + 1, T, InflationOfIndex(book_.NumberRC(8, T)));
  }
}

// Whether every column's expense as shown is its proof lines as shown added up (the
// inflation, erosion and inflator lines; n/a counts nothing).
bool Report18aBuilder::ProofFoots(Long totalRow, Long lastPoolColumn) const {
  const Long p = proofRow_;
  for (Long c = 2; c <= lastPoolColumn; ++c) {
    Double lines = RoundedAsShown(book_.NumberRC(p + 3, c)) + RoundedAsShown(book_.NumberRC(p + 5, c));
    if (inflatorFlag_) lines += RoundedAsShown(book_.NumberRC(p + 6, c));
    if (lines != RoundedAsShown(book_.NumberRC(totalRow, c))) return false;
  }
  return true;
}

// The line under the sheet whose rounded figures do not add to its totals: after an empty
// row below the framed table, left-aligned, running on over the empty cells beside it.
void Report18aBuilder::NoteRoundedFigures(Long row) {
  if (book_.MaxRow() < row) book_.SetMaxRow(row);
  book_.SetTextRC(row, 1, kRoundedFiguresNote);
  book_.SetSelection(row, 1, row, 1);
  book_.AlignSelection(kHAlignLeft, false, kVAlignBottom, 0);
}

// The sheet ends at its last filled row, which it returns (0 for an empty sheet).
Long Report18aBuilder::EndAtLastFilledRow(Long s, Long lastPoolColumn) {
  Long maxRow = 0;
  const Long top = book_.LastUsedRow();  // no written row lies below it
  for (Long c = 1; c <= lastPoolColumn; ++c) {
    for (Long r = top; r >= 1; --r) {
      if (!book_.TextRC(r, c).empty()) {
        maxRow = std::max(maxRow, r);
        break;
      }
    }
  }
  book_.SetMaxRow(std::max<Long>(maxRow, 1));
  result_.sheetRows[static_cast<size_t>(s - 1)] = maxRow;
  book_.SetMaxCol(lastPoolColumn);
  return maxRow;
}

// Figures right-aligned below the pools' values, the pools' numbers and names centred and
// bold with the title lines, long pool names smaller and left-aligned.
void Report18aBuilder::EmphasizeHeadings(Long maxRow, Long lastPoolColumn) {
  if (maxEroded_ > 0) {
    book_.SetSelection(baseRow_ + 1, 2, maxRow, lastPoolColumn);
    book_.AlignSelection(kHAlignRight, false, kVAlignBottom, 0);
  }
  book_.SetSelection(5, 2, 6, lastPoolColumn);
  book_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  book_.SetSelection(1, 2, 6, lastPoolColumn);
  book_.SetSelectionFontBold(true);
  book_.SetSelection(1, -1, 4, -1);
  book_.SetSelectionFontBold(true);
  const Long K = lastPoolColumn == 2 ? 2 : lastPoolColumn - 1;
  if (longestName_ >= 14) {
    book_.SetSelection(6, 2, 6, K);
    book_.SetSelectionFontSize(8);
  }
  if (longestName_ >= 20) {
    book_.SetSelection(6, 1, 6, K);
    book_.AlignSelection(kHAlignLeft, false, kVAlignBottom, 0);
  }
}

// Whether the pools' change at base (row 13) holds increases only (1), increases and
// decreases (2), or no increase (0); the totals column does not count.
int Report18aBuilder::ChangeCase(Long lastPoolColumn) const {
  const bool totals = poolColumn_ > 2;
  const Long T = poolColumn_ + 1;
  bool increase = false, decrease = false;
  for (Long c = 2; c <= lastPoolColumn; ++c) {
    if (c == T && totals) continue;
    if (book_.NumberRC(13, c) < 0) decrease = true;
    if (book_.NumberRC(13, c) > 0) increase = true;
  }
  return increase ? (decrease ? 2 : 1) : 0;
}

// The "Row" and "Formula/Source" columns before the pools: every row's number, none on the
// narrow spacer rows (before the UNICAP items and before the decrement detail) and on the
// blank lines after the line items and after the last filled detail. Returns the sheet's
// last column.
Long Report18aBuilder::InsertRowAndSourceColumns(Long maxRow, Long lastPoolColumn) {
  book_.InsertCells(-1, 2, -1, 3, 20);
  book_.SetMaxCol(lastPoolColumn + 2);
  book_.SetColWidthTwips(2, 500);
  book_.SetColWidthTwips(3, 3400);
  book_.SetTextRC(6, 2, "Row");
  book_.SetTextRC(6, 3, "Formula/Source");
  for (Long r = 7; r <= maxRow; ++r) book_.SetTextRC(r, 2, R(r));
  if (rows_.spacer > 0) book_.ClearCells(rows_.spacer, 2, rows_.spacer, 2, 3);
  if (maxEroded_ > 0) book_.ClearCells(rows_.last + 1, 2, rows_.last + 2, 2, 3);
  if (lastFilled_ + 1 <= maxRow) book_.ClearCells(lastFilled_ + 1, 2, lastFilled_ + 1, 2, 3);
  return lastPoolColumn + 2;
}

void Report18aBuilder::Source(Long row, const String& text) {
  if (row > 0) book_.SetTextRC(row, 3, text);
}

// The sources of the line items. A sheet with a decrement cites the rows of the decrement
// detail (this sheet's own); a sheet without one cites the increment formulas.
void Report18aBuilder::LineItemSources(Long maxRow, int changeCase) {
  const Long p = proofRow_;
  const String folder = g.DiskDriveDefault;
  const bool ipicWorkbook = ExistQuietly(folder + "*ip*.xlp");
  if (ExistQuietly(folder + "ipicinfw.dat")) ipicSuffix_ = " per Report 23s";
  Source(7, "Inventory total" + (ipicWorkbook ? ipicSuffix_ : String()));
  // A liquidated pool has no index of the period (rows 8 and 10 n/a).
  const String ifLiquidated = liquidatedPool_ ? "; n/a if liquidated" : "";
  Source(8, "Pool index calculated" + (ipicWorkbook ? ipicSuffix_ : String()) + ifLiquidated);
  Source(9, "Layer history Report 16");
  // A pool's base period has no prior index (row 9 shows 0 for a closed one, the base index for
  // one new in the period under way): its cumulative index is its own.
  Source(10, (firstYearPool_ ? "Row 8 times Row 9; Row 8 in the base year" : "Row 8 times Row 9") + ifLiquidated);
  // A liquidated pool keeps nothing at base, whatever its FIFO.
  Source(11, liquidatedPool_ ? "Row 7 divided by Row 10; 0 if liquidated" : "Row 7 divided by Row 10");
  Source(12, "Layer history Report 16");
  Source(13, "Row 11 minus Row 12");
  Source(14, IsSingleIndexPricing(g.LayerPricingMethod) ? "Same as Row 10 for increment"
                                                        : "Inflator index calculated for increment");
  // The rows the decrement texts name, this sheet's own.
  const Long Lr = rows_.unicap ? unicapRateRow_ - 1 : (rows_.retail ? maxRow : p - 1);
  const Long Cr = complementRow_ - 1;
  const Long Ur = rows_.retail ? maxRow : p - 1;
  const int texts = (changeCase == 0 && maxEroded_ == 0) ? 1 : changeCase;
  if (rows_.retail) {
    Source(rows_.retailChange, texts == 0   ? "Row" + R(Cr)
                               : texts == 1 ? String("Row 13 x Row 14")
                                            : "13 x 14; Row" + R(Cr) + " for decrement");
    if (texts != 0) Source(rows_.lifoCc, "Client prepared schedule");
    Source(rows_.lifoCost, texts == 0   ? "Row" + R(Lr)
                           : texts == 1 ? String("Row 15 x Row 16")
                                        : "15 x 16; Row" + R(Lr) + " for decrement");
  } else {
    Source(rows_.lifoCost, texts == 0   ? "Row" + R(Lr)
                           : texts == 1 ? String("Row 13 x Row 14")
                                        : "13 x 14; Row" + R(Lr) + " for decrement");
  }
  Source(rows_.priorLifo, "Layer history Report 16");
  Source(rows_.curLifo, rows_.retail ? "Row 17 plus Row 18" : "Row 15 plus Row 16");
  if (rows_.retail) Source(rows_.costFifo, String("Inventory total") + (ipicWorkbook ? " per Report 23s" : ""));
  Source(rows_.reserve, rows_.retail ? "Row 20 minus Row 19" : "Row 7 minus Row 17");
  Source(rows_.priorReserve, "Layer history Report 16");
  Source(rows_.expense, rows_.retail ? "Row 21 minus Row 22" : "Row 18 minus Row 19");
  if (rows_.unicap) {
    const Long U = rows_.ratio;
    Source(U, "Client prepared schedule");
    Source(U + 1, texts == 0   ? "Row" + R(Ur)
                  : texts == 1 ? "Row" + R(U) + " x Row 15"
                               : CStr(U) + " x 15; Row" + R(Ur) + " for decrement");
    Source(U + 2, "Report 16 with UNICAP costs");
    Source(U + 3, "Row" + R(U + 1) + " plus Row" + R(U + 2));
    Source(U + 4, String(rows_.retail ? "Row 19" : "Row 17") + " plus Row" + R(U + 3));
  }
}

// The sources of the decrement detail: each eroded layer's line from Report 16a, and the
// line under a group of several that sums or averages them.
void Report18aBuilder::DecrementDetailSources() {
  const Long M = maxEroded_;
  auto groupTexts = [&](Long label, const char* extra) {
    if (label <= 0) return;
    for (Long j = 1; j <= M; ++j) Source(label + j, "Report 16a");
    if (M > 1 && extra != nullptr) Source(label + M + 1, extra + R(label + 1) + " to" + R(label + M));
  };
  groupTexts(baseRow_, "Sum of rows");
  groupTexts(indexRow_, "Weighted avg. index of rows");
  groupTexts(retailRow_, "Sum of rows");
  groupTexts(complementRow_, nullptr);
  groupTexts(costRow_, "Sum of rows");
  groupTexts(unicapRateRow_, nullptr);
  groupTexts(unicapRow_, "Sum of rows");
}

// The sources of the proof of the LIFO expense (cost sheets), its total tied to row 20.
void Report18aBuilder::ProofSources(Long totalRow) {
  const Long p = proofRow_;
  const Long M = maxEroded_;
  const String decr = g.PoolCount > 1 ? " (pools w/decr only)" : "";
  Source(p + 1, liquidation_ ? "Row 8 minus one as a percentage; n/a if liquidated"
                             : "Row 8 minus one as a percentage");
  book_.SetTextRC(p + 1, 2, " " + CStr(p + 1));
  Source(p + 2, "Layer history Report 16");
  String inflation = "Row" + R(p + 1) + " times Row" + R(p + 2);
  if (noPriorLifo_) {
    inflation += "; Row" + R(rows_.expense) + (inflatorFlag_ ? " minus Row" + R(p + 6) : String()) + " if Row" +
                 R(rows_.priorLifo) + " is 0";
  }
  if (liquidation_) inflation += "; n/a if liquidated";
  Source(p + 3, inflation);
  String indexDifference = M > 0 ? "Row 10 - Row" + R(costRow_ - 1) + decr : String("n/a-no decrement was created");
  if (liquidation_ && M > 0) indexDifference += "; n/a if liquidated";
  Source(p + 4, indexDifference);
  book_.SetSelection(p + 4, 2, p + 4, 3);
  book_.SetSelectionFontSize(10);
  String erosion = M > 0 ? "Row 13 * Row" + R(p + 4) + decr : String("n/a-no decrement was created");
  if (liquidation_) erosion = (M > 0 ? erosion + "; " : String()) + "Row" + R(rows_.expense) + " if liquidated";
  Source(p + 5, erosion);
  if (inflatorFlag_) {
    Source(p + 6, "Row 13 x(Row 10 - Row 14)");
    Source(totalRow, "Row" + R(p + 3) + " plus Row" + R(p + 5) + " plus Row" + R(p + 6));
    book_.SetSelection(totalRow, 3, totalRow, 3);
    book_.SetSelectionFontSize(7);
  } else {
    Source(totalRow, "Row" + R(p + 3) + " plus Row" + R(p + 5));
  }
  book_.SetTextRC(totalRow, 3, book_.TextRC(totalRow, 3) + "(ties to Row 20)");
}

// Column widths, the border, the print range and margins, the zoom, the headings of a
// workbook being saved, and the paper.
void Report18aBuilder::SetUpPage(Long maxRow, Long lastColumn) {
  // The pools' numbers and names over their columns whole, on the screen and printed; every
  // source text whole beside the pools' figures, and every text of a pool's column ("n/a;
  // decrement") whole beside its neighbour's.
  WidenColumnsToTheirHeadings(book_, 5, 6, lastColumn);
  WidenColumnsToTheirHeadings(book_, 7, maxRow, lastColumn);
  // The labels within their own column: a bold heading (the proof's, the detail's) would
  // otherwise run on over the empty "Row" cell beside it and across the grid line.
  Long labels = 0;
  for (Long r = 7; r <= maxRow; ++r) {
    const String text = book_.TextRC(r, 1);
    if (text.empty()) continue;
    const GridStyle& st = book_.CellStyle(r, 1);
    labels = std::max(labels, GenerousTextWidth(text, st.font_size, st.bold));
  }
  if (labels > book_.ColWidth(1)) book_.SetColWidth(1, std::min<Long>(labels, 255 * 256));
  const Long sheetCols = book_.MaxCol();
  book_.SetSelection(7, 1, std::max<Long>(maxRow, 7), lastColumn);
  book_.DrawSelectionBorder(1, 7, 7, 7, 7, 7, 3, 4, 4, 4, 4);
  // The rounded-figures note prints under the table, outside its frame.
  Long printRows = maxRow;
  if (roundedFiguresOff_) {
    printRows = maxRow + 2;
    NoteRoundedFigures(printRows);
    result_.sheetRows[static_cast<size_t>(book_.Sheet() - 1)] = printRows;
  }
  const Long printCols = g.PoolCount > 3 ? sheetCols : 5;
  if (roundedFiguresOff_) WidenLastColumnForRunOnTexts(book_, printRows, printRows, printCols);  // printed whole
  if (projectedSheet_ && !linesLeftOut_.empty()) {
    // Below them the note of the lines the projection leaves out, in lines as wide as the
    // printed columns: shown and printed.
    printRows = WriteNoteLines(book_, printRows == maxRow ? maxRow + 2 : printRows + 1, printCols, linesLeftOut_);
    result_.sheetRows[static_cast<size_t>(book_.Sheet() - 1)] = printRows;
  }
  book_.SetSelection(1, 1, std::max<Long>(printRows, 1), printCols);
  book_.UseSelectionAsPrintRange();
  book_.SetPageMarginLeft(0.5);
  book_.SetPageMarginRight(0.5);
  book_.SetPageMarginTop(1.0);
  if (maxRow > 45 && lastColumn < 5) {
    book_.SetLandscapePages(false);
    book_.SetPageMarginLeft(1.0);
    book_.SetPageMarginRight(0.5);
    book_.SetPageMarginTop(1);
  }
  book_.SetPageOptionD(true);
  book_.SetPageOptionA(false);
  book_.SetPageHeaderText(String());
  book_.SetPageFooterText(String());
  book_.SetPageOptionC(true);
  if (g.ReportZoom == 0) g.ReportZoom = 100;
  book_.SetZoomPercent(g.ReportZoom);
  if (hooks_.zoomText) hooks_.zoomText("Zoom " + CStr(g.ReportZoom) + " %");
  if (g.SavingAsExcel == 1) {
    book_.SetShowColHeading(true);
    book_.SetShowRowHeading(true);
    book_.SetRowHeadingWidth(300);
  }
  GridPageSetup paper = book_.PageSetupObject();
  paper.PaperSizeCode = g.LegalSizePaper != 0 ? kLegalPaper : kLetterPaper;
  book_.ApplyPageSetup(paper);
  book_.SetSelection(8, 3, 8, 3);
}

}  // namespace

std::vector<ErodedLayer> AllocateDecrement(Double decreaseAtBase, Integer period, Integer basePeriod,
                                           const std::vector<Double>& remaining) {
  std::vector<ErodedLayer> out;
  Double cumulative = 0, taken = 0;
  for (Integer k = static_cast<Integer>(period - 1); k >= basePeriod && k >= 0; --k) {
    const Double r = H::At(remaining, k);
    if (r <= 0) continue;
    cumulative += r;
    if (decreaseAtBase <= cumulative) {
      out.push_back({k, decreaseAtBase - taken});
      break;
    }
    out.push_back({k, r});
    taken = cumulative;
  }
  return out;
}

String Report18aLoadingText(const String& fromLabel, const String& toLabel) {
  return "Loading Year " + fromLabel + " to " + toLabel + "  ...Please Be Patient.";
}

void SetReport18aStepHook(std::function<void(Integer, Integer)> hook) { StepHook() = std::move(hook); }

Report18aPrintLayout Report18aPrintSetup(WorkbookGrid& book, const std::vector<Long>& sheetRows) {
  Report18aPrintLayout out;
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    if (book.SheetIsSelected(s) && static_cast<size_t>(s) <= sheetRows.size()) {
      out.maxRows = std::max(out.maxRows, sheetRows[static_cast<size_t>(s - 1)]);
    }
  }
  const Long maxRows = std::max<Long>(out.maxRows, 1);
  const Integer rounded = CInt(static_cast<Double>(maxRows) / 60.0 + 0.5);
  out.pagesTall = maxRows <= 60 ? 1 : rounded;
  const Long maxCol = book.MaxCol();
  const String footer = out.pagesTall > 1 ? "Report 18a for &A     Page &P of &N" : "";
  if (maxCol > 5) {
    out.wide = true;
    out.fitWide = maxCol <= 9 ? 1 : static_cast<Integer>(maxCol / 12 + 1);
    if (static_cast<Double>(maxRows) / static_cast<Double>(maxCol) < 13) {
      book.SetLandscapePages(true);
      out.fitTall = rounded;
      book.FitPrintToPages(400, true, out.fitTall, out.fitWide);
    }
    book.SetPageFooterText(footer);
    book.SetPageMarginLeft(0.5);
    book.SetPageMarginRight(0.25);
    book.SetPageMarginTop(1.0);
    book.SetPageMarginBottom(0.7);
    book.SetFooterMargin(0.25);
    book.SetPageHeaderText("");
    book.SetSelection(1, 1, maxRows, maxCol);
    book.UseSelectionAsPrintRange();
    // Every page below the first repeats the title lines and the pools' numbers and names.
    book.SetSelection(1, -1, 6, -1);
    book.UseSelectionAsRepeatTitles();
    book.SetPageOptionC(false);
  } else {
    book.SetLandscapePages(false);
    book.SetSelection(1, -1, 6, -1);
    book.UseSelectionAsRepeatTitles();
    out.fitTall = out.pagesTall;
    out.fitWide = 1;
    book.FitPrintToPages(400, true, out.pagesTall, 1);
    book.SetPageFooterText(footer);
    book.SetPageMarginLeft(1.0);
    book.SetPageMarginRight(0.25);
    book.SetPageMarginTop(1.0);
    book.SetPageMarginBottom(0.9);
    book.SetFooterMargin(0.4);
    book.SetPageHeaderText("");
    book.SetPageOptionC(false);
    book.SetSelection(1, 1, std::max<Long>(book.MaxRow(), 1), maxCol + 1);
    book.UseSelectionAsPrintRange();
  }
  return out;
}

Report18aBuildResult BuildReport18aWorkbook(WorkbookGrid& book, const Report18aBuildHooks& hooks) {
  Report18aBuilder builder(book, hooks);
  return builder.Run();
}

}  // namespace tw
