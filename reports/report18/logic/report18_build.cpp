#include "reports/report18/logic/report18_build.h"

#include <array>
#include <exception>
#include <optional>

#include "core/engine/current_period.h"
#include "core/engine/period_close.h"
#include "core/state/layer_pricing.h"
#include "core/engine/pool_layers.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/erosion_mark.h"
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
#include "reports/report18/logic/report18_columns.h"
#include "reports/report18/logic/report18_totals.h"

namespace tw {

namespace {

std::function<void(Integer, Integer, const String&)>& StepHook() {
  static std::function<void(Integer, Integer, const String&)> hook;
  return hook;
}

constexpr const char* kAmountPicture = "#,###,###,##0.000";
constexpr const char* kIndexPicture = "0.000000";  // a leading zero below 1
// An index whose layer eroded: the number with its "E" mark in front, as the mark is shown.
constexpr const char* kErodedIndexPicture = "\"E   \"0.000000";
constexpr const char* kRatioPicture = "#.0#######";
constexpr const char* kSummaryPicture = "#,##0.000";
constexpr const char* kNotApplicable = "       N/A";
constexpr const char* kTotalsText = "   Totals ";
constexpr const char* kRatesWorkbook = "uccrates.xlp";

constexpr Integer kShadePattern = 2;
constexpr GridColor kShadeFore = 0xFFFFFF;
constexpr GridColor kShadeBack = 0xFFFF80;
constexpr GridColor kReportGridColor = 0xC0C0C0;
constexpr int kLegalPaper = 5;
constexpr int kLetterPaper = 1;
constexpr Long kExportRowHeadingWidth = 300;
constexpr Long kDataPathLongest = 85;  // a longer data path is set in 9 points
constexpr Long kFirstRow = 8;
constexpr Long kNameWidthLeast = 1800;
constexpr Long kNameWidthLeastUnicap = 3000;

// Where the build is, for the message of a failure.
struct BuildPlace {
  Integer period = 0;
  Long sheet = 0;
  Integer pool = 0;
  String step = "preparing the workbook";

  void Enter(Integer p, const String& name) {
    pool = p;
    step = name;
    if (StepHook()) StepHook()(period, p, name);
  }
};

// The history of one pool, periods 0 .. last, as the build shows it.
struct PoolPeriods {
  std::vector<Double> cost, inventoryAtBase, changeAtBase, unicapLayer, lifoInventory, reserve, expense, costFifo;
  std::vector<Single> curIndex, cumIndex, inflator, lifoCc;

  static PoolPeriods Capture(long last) {
    PoolPeriods h;
    auto copyD = [last](const BArray<Double>& a, std::vector<Double>& v) {
      v.resize(static_cast<size_t>(last + 1));
      for (long k = 0; k <= last; ++k) v[static_cast<size_t>(k)] = a.Get(k);
    };
    auto copyS = [last](const BArray<Single>& a, std::vector<Single>& v) {
      v.resize(static_cast<size_t>(last + 1));
      for (long k = 0; k <= last; ++k) v[static_cast<size_t>(k)] = a.Get(k);
    };
    copyD(g.CurrentYearCost, h.cost);
    copyD(g.InventoryAtBase, h.inventoryAtBase);
    copyD(g.ChangeAtBase, h.changeAtBase);
    copyD(g.UnicapLayer, h.unicapLayer);
    copyD(g.LifoInventory, h.lifoInventory);
    copyD(g.LifoReserve, h.reserve);
    copyD(g.LifoExpense, h.expense);
    copyD(g.CostFifoInventory, h.costFifo);
    copyS(g.CurrentYearIndex, h.curIndex);
    copyS(g.CumulativeIndex, h.cumIndex);
    copyS(g.InflatorIndex, h.inflator);
    copyS(g.LifoCostComplement, h.lifoCc);
    return h;
  }
  template <typename T>
  static T At(const std::vector<T>& v, long k) {
    return k >= 0 && static_cast<size_t>(k) < v.size() ? v[static_cast<size_t>(k)] : T{};
  }
};

Double UnicapRate(Integer pool, long period) { return g.PoolUnicapRate.InBounds(pool, period) ? g.PoolUnicapRate(pool, period) : 0; }

// Every element of the history arrays to 0: a pool new in the unclosed period starts from
// nothing, whatever the previous pool left.
void ClearHistoryArrays() {
  auto clearD = [](BArray<Double>& a) {
    for (long k = a.LBound(); k <= a.UBound(); ++k) a(k) = 0;
  };
  auto clearS = [](BArray<Single>& a) {
    for (long k = a.LBound(); k <= a.UBound(); ++k) a(k) = 0;
  };
  for (BArray<Double>* a : {&g.CurrentYearCost, &g.InventoryAtBase, &g.ChangeAtBase, &g.LayerChange,
                            &g.LayerChangeAtCost, &g.UnicapLayer, &g.LifoInventory, &g.LifoReserve, &g.LifoExpense,
                            &g.CostFifoInventory, &g.RemainingLayerAtBase, &g.RemainingLayerAux1,
                            &g.RemainingLayerAtCost, &g.RemainingLayerAux2, &g.RemainingUnicapCost,
                            &g.RemainingUnicapAux}) {
    clearD(*a);
  }
  for (BArray<Single>* a : {&g.CurrentYearIndex, &g.CumulativeIndex, &g.InflatorIndex, &g.LifoCostComplement,
                            &g.LayerUnicapRate}) {
    clearS(*a);
  }
}

class Report18Builder {
 public:
  Report18Builder(WorkbookGrid& book, const Report18BuildHooks& hooks) : book_(book), hooks_(hooks) {}

  Report18BuildResult Run();

 private:
  void FirstPass(Long s, Integer i);
  void FinalPass(Long s, Integer i);
  void HeaderBlock(Integer i);
  void ColumnHeadings(Integer i);
  void WriteRows(Integer i, Report18SheetRows& rows);
  const PoolPeriods& ClosedHistory(Integer pool);
  PoolPeriods ProjectedHistory(Integer pool, Integer i, bool newPool);
  void WritePoolRow(Long r, Integer pool, Integer i, const PoolPeriods& h, bool newPool);
  void Status(bool visible) {
    if (hooks_.status) hooks_.status(visible, statusText_);
  }
  void Events() {
    if (hooks_.events) hooks_.events();
  }
  String FailureMessage(const String& detail) const;

  WorkbookGrid& book_;
  const Report18BuildHooks& hooks_;
  Report18BuildResult result_;
  Report18Variant variant_;
  BuildPlace place_;
  String statusText_;
  Integer closed_ = 0;
  Long numSheets_ = 0;
  bool ratesWorkbook_ = false;
  Integer columnShift_ = 0;
  std::vector<std::optional<PoolPeriods>> closedHistory_;
  // Per sheet.
  Report18Totals totals_;
  Integer incrementPools_ = 0;
  Integer noHistoryPool_ = 0;
  // The note of the inputs file's lines the projection leaves out (on the projected sheet),
  // or of the projection left out, and why (on the last closed period's sheet).
  String linesLeftOut_;
};

String Report18Builder::FailureMessage(const String& detail) const {
  String where = "the workbook";
  if (place_.period > 0) {
    where = "the sheet " + g.PeriodName.Get(place_.period) + " (sheet " + CStr(place_.sheet) + ")";
    if (place_.pool > 0) where += ", pool " + CStr(place_.pool);
  }
  return "Report 18 stopped while building " + where + " (" + place_.step + "):" + g.CrLf + detail + g.CrLf +
         g.CrLf + "The sheets shown are incomplete.";
}

Report18BuildResult Report18Builder::Run() {
  // Every pool's history comes from the same files: read them once for the whole build.
  LayerHistoryBatch historyReadOnce;
  LogTrace(" Report 18 build: WithUnicap = " + String(g.WithUnicap) + "  SavingAsExcel = " + CStr(g.SavingAsExcel));
  try {
    closed_ = g.PeriodsClosed;
    variant_ = CurrentReport18Variant();
    ratesWorkbook_ = ExistQuietly(g.DiskDriveDefault + kRatesWorkbook);
    closedHistory_.assign(static_cast<size_t>(g.PoolCount) + 1, std::nullopt);

    // The unclosed period is shown when its inputs are saved and can be read. The
    // file is read before the sheets are laid out, so that an unreadable file leaves out
    // the projected sheet instead of leaving it half built.
    place_.step = "reading the LIFO inputs file";
    bool projected = NextPeriodInputsFileSaved();
    if (projected && closed_ + 1 > kMaxPeriods) projected = false;
    if (projected) {
      // A refused file is told once, in the report's own message below, and so is a close of
      // the period refused for the records stored: the report projects nothing the close refuses.
      const FileResult inputs = ReadInputsForProjection();
      if (!inputs.ok) {
        projected = false;
        const String text = inputs.message + g.CrLf + g.CrLf +
                            "Report 18 shows the closed periods only, without the projected balances.";
        LogTrace(" Report 18: " + text);
        MsgBox(text, vbOKOnly + vbExclamation, "Report 18");
        // Said on the sheet shown (and printed, by automated printing too) as well: the period
        // under way is left out, and why.
        linesLeftOut_ = "The " + Trim(g.PeriodName.Get(closed_ + 1)) + " period, not yet closed, is left out of "
                        "this report (no projected balances): " + inputs.message;
      } else {
        linesLeftOut_ = LinesLeftOutNote(LinesOfPoolsNotNamed());
        if (!linesLeftOut_.empty()) {
          LogTrace(" Report 18: " + linesLeftOut_);
          MsgBox(linesLeftOut_, vbOKOnly + vbInformation, "Report 18");
        }
      }
    }
    result_.projected = projected;
    numSheets_ = closed_ + (projected ? 1 : 0);
    result_.sheets = numSheets_;
    if (numSheets_ < 1) {
      result_.failure = kReport18NoPeriods;
      LogTrace(" Report 18: nothing to show");
      MsgBox(result_.failure, vbOKOnly + vbInformation, "Report 18");
      return result_;
    }
    book_.SetNumSheets(numSheets_);
    result_.rows.assign(static_cast<size_t>(numSheets_), Report18SheetRows{});

    for (Integer i = static_cast<Integer>(numSheets_); i >= 1; --i) FirstPass(numSheets_ - i + 1, i);
    columnShift_ = 0;
    for (Integer i = static_cast<Integer>(numSheets_); i >= 1; --i) FinalPass(numSheets_ - i + 1, i);

    place_ = BuildPlace{};
    const Long shown = numSheets_ > 1 && projected ? 2 : 1;
    book_.SetSheet(shown);
    // The sheet shown is the selected one (what Print Report prints).
    for (Long s = 1; s <= numSheets_; ++s) book_.SetSheetIsSelected(s, s == shown);
    statusText_.clear();
    Status(false);
    book_.SetGridOptionI(true);
    result_.completed = true;
    return result_;
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const std::exception& e) {
    statusText_.clear();
    Status(false);
    const BasicError* basic = dynamic_cast<const BasicError*>(&e);
    const String detail = basic ? basic->Description() : String(e.what());
    result_.completed = false;
    result_.failure = FailureMessage(detail);
    LogTrace(" Report 18 build failed: " + result_.failure);
    MsgBox(result_.failure, vbOKOnly + vbCritical, "Report 18");
    return result_;
  }
}

void Report18Builder::HeaderBlock(Integer i) {
  const bool unclosed = i == closed_ + 1;
  book_.SetTextRC(1, 1, g.CompanyName);
  book_.SetTextRC(2, 1, Report18Title(variant_.unicap, ratesWorkbook_));
  book_.SetTextRC(1, 7, GeneralDateText(Now() + static_cast<double>(g.ReportDateOffsetDays)));
  if (g.PrintDataPath == 1) {
    const Long c = unclosed ? 5 : 3;
    book_.SetTextRC(3, c, " Data path:" + g.DiskDriveDefault);
    if (Len(g.DiskDriveDefault) > kDataPathLongest) {
      book_.SetSelection(3, c, 3, c);
      book_.SetSelectionFontSize(9);
    }
  }
  if (unclosed) {
    book_.SetTextRC(3, 1, g.PeriodName(i) + " Projected balances-This year not yet closed");
    book_.SetTextRC(4, 1, "Variables file used:" + InputsFileNameAsSpelt(g.CurrentInputsFile));
  }
  if (g.RoundToThousands == -3) book_.SetTextRC(4, unclosed ? 7 : 5, "Dollar balances rounded to thousands");
}

void Report18Builder::ColumnHeadings(Integer i) {
  for (Integer k = 1; k <= kReport18FirstPassColumns; ++k) {
    const Report18Heading h = Report18HeadingOf(static_cast<Report18Column>(k), variant_.retail, g.PeriodName(i));
    for (int row = 0; row < 3; ++row) book_.SetTextRC(5 + row, k, h.rows[static_cast<size_t>(row)]);
  }
  book_.SetSelection(6, 4, 6, 5);
  book_.SetSelectionFontSize(9);
}

void Report18Builder::FirstPass(Long s, Integer i) {
  place_.period = i;
  place_.sheet = s;
  place_.Enter(0, "laying out the sheet");
  book_.SetSheet(s);
  if (g.ReportZoom == 0) g.ReportZoom = 100;
  book_.SetZoomPercent(g.ReportZoom);
  if (hooks_.zoomText) hooks_.zoomText("Zoom " + CStr(g.ReportZoom) + " %");
  book_.SetGridOptionI(true);
  book_.SetGridOptionA(false);
  book_.SetMaxCol(kReport18FirstPassColumns);
  book_.SetSheetName(s, Report18SheetName(g.PeriodName(i), i));
  book_.SetTextRC(3, 1, g.PeriodName(i));
  if (g.SavingAsExcel == 0) {
    book_.SetShowColHeading(false);
    book_.SetShowRowHeading(false);
  }
  book_.SetFrozenColCount(1);
  book_.SetFrozenRowCount(7);
  book_.SetSelection(1, -1, 7, -1);
  book_.SetSelectionFontBold(true);
  book_.SetScreenGridColor(kReportGridColor);
  HeaderBlock(i);
  book_.SetColWidthTwips(1, Report18ColumnWidth(R18PoolNumber));
  book_.SetColWidthTwips(2, Report18ColumnWidth(R18PoolName));

  const Integer last = result_.projected ? closed_ + 1 : closed_;
  statusText_ = Report18LoadingText(g.PeriodName(last), g.PeriodName(i));
  Status(true);

  for (Integer k = R18CurrentYearCost; k <= kReport18FirstPassColumns; ++k) {
    const auto column = static_cast<Report18Column>(k);
    FormatGridColumn(book_, s, k, String(), Report18ColumnFormat(column), Report18ColumnWidth(column));
    book_.SetColWidthTwips(k, Report18ColumnWidth(column));
  }
  book_.SetGridOptionG(true);
  ColumnHeadings(i);

  Report18SheetRows& rows = result_.rows[static_cast<size_t>(s - 1)];
  rows.period = i;
  WriteRows(i, rows);

  place_.Enter(0, "finishing the sheet");
  const Long T = rows.totalsRow;
  Long lastRow = static_cast<Long>(kFirstRow + rows.kinds.size() - 1);
  // Under the table, where its rounded rows do not add to the totals line.
  const bool roundedNote =
      !totals_.printed.RowsAddUp() || (variant_.unicap && !totals_.IncludingUnicap().RowsAddUp());
  book_.SetMaxRow(lastRow + 1 + (roundedNote ? 1 : 0));
  if (roundedNote) {
    ++lastRow;
    book_.SetTextRC(lastRow, R18PoolNumber, kRoundedFiguresNote);
    rows.kinds.push_back(Report18RowKind::kRoundedFigures);
  }
  book_.RangeCommandC(kFirstRow, 2, T - 1, 2, true);
  const Long least = variant_.unicap ? kNameWidthLeastUnicap : kNameWidthLeast;
  if (book_.ColWidthTwips(2) < least) book_.SetColWidthTwips(2, least);
  // Every pool name whole beside the figures, on the screen and printed.
  WidenColumnsToTheirHeadings(book_, kFirstRow, T - 1, 2);
  if (noHistoryPool_ != 0) {
    // The note goes into the sheet's last row, which stays part of the sheet (shown and
    // printed).
    const Long r = book_.MaxRow();
    book_.SetTextRC(r, 1,
                    "There has been no layers history entered for pool " + CStr(noHistoryPool_) +
                        " for its base year of " + g.PeriodName.Get(g.PoolBasePeriod(noHistoryPool_)) +
                        " or any later year.");
    rows.kinds.push_back(Report18RowKind::kMissingHistory);
  }
  if ((result_.projected ? i == closed_ + 1 : i == closed_) && !linesLeftOut_.empty()) {
    // Below the notes above, shown and printed with the projected sheet (or the sheet shown
    // in its place).
    const Long r = kFirstRow + static_cast<Long>(rows.kinds.size());
    if (book_.MaxRow() < r) book_.SetMaxRow(r);
    book_.SetTextRC(r, 1, linesLeftOut_);
    rows.kinds.push_back(Report18RowKind::kLinesLeftOut);
  }
  Events();
  g.ReportZoom = static_cast<Integer>(book_.ZoomPercent());
}

const PoolPeriods& Report18Builder::ClosedHistory(Integer pool) {
  std::optional<PoolPeriods>& slot = closedHistory_[static_cast<size_t>(pool)];
  if (!slot) {
    // Stored values do not change from one sheet to the next, nor does the With-UNICAP
    // recomputation up to the last closed period: each pool is loaded once.
    place_.Enter(pool, "loading the layer history");
    g.CurrentPool = pool;
    const FileResult loaded = GetLapse();
    if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
    if (variant_.unicap) {
      place_.Enter(pool, "recomputing the layers with UNICAP costs");
      engine_detail::ComputePoolLayersOrThrow(EngineRun{pool, closed_, 0});
    }
    slot = PoolPeriods::Capture(closed_);
  }
  return *slot;
}

PoolPeriods Report18Builder::ProjectedHistory(Integer pool, Integer i, bool newPool) {
  g.CurrentPool = pool;
  if (!newPool) {
    place_.Enter(pool, "loading the layer history");
    const FileResult loaded = GetLapse();
    if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
  }
  place_.Enter(pool, "projecting the unclosed period");
  // The period starts empty, as the close starts it: no other pool's figures in it (a pool
  // the period liquidates keeps no index of another).
  if (!newPool) ClearHistoryPeriod(i);
  SetCurrentInputsOfPool(pool);  // as the close takes them
  if (!newPool) {
    // Period i computed from the history as loaded above, then the layers through it.
    const EngineRun projection{pool, closed_, i};
    engine_detail::ComputeCurrentPeriodOrThrow(projection);
    g.CurrentYearCost(i) = g.CurrentFifo;
    g.InventoryAtBase(i) = g.CurrentInventoryAtBase;
    g.LayerChange(i) = g.CurrentLayerChange;
    g.LayerChangeAtCost(i) = g.CurrentLayerChangeAtCost;
    g.CostFifoInventory(i) = g.CurrentCostFifoInventory;
    g.LifoCostComplement(i) = static_cast<Single>(LifoCostComplementOfPool(pool));
    place_.Enter(pool, "recomputing the layers");
    engine_detail::ComputePoolLayersOrThrow(projection);
  } else {
    ClearHistoryArrays();
    // The base period as the close will store it, with the UNICAP layer the With-UNICAP
    // report of the closed period will show.
    StoreNewPoolBasePeriod(i);
  }
  return PoolPeriods::Capture(i);
}

void Report18Builder::WriteRows(Integer i, Report18SheetRows& rows) {
  totals_ = Report18Totals{};
  incrementPools_ = 0;
  noHistoryPool_ = 0;
  rows.kinds.clear();
  Long reportRow = kFirstRow - 1;
  const bool unclosed = i == closed_ + 1;

  for (Integer pool = 1; pool <= g.PoolCount; ++pool) {
    if (!Report18ListsPool(pool, i)) continue;
    ++reportRow;
    const bool newPool = g.PoolBasePeriod(pool) == i && unclosed;
    const PoolPeriods h = unclosed ? ProjectedHistory(pool, i, newPool) : ClosedHistory(pool);
    place_.Enter(pool, "writing the row");
    WritePoolRow(reportRow, pool, i, h, newPool);
    rows.kinds.push_back(Report18RowKind::kPool);

    // E: no current-year cost in any closed period from the base period on (a pool new in
    // the period under way has none to have: the period is its base).
    bool none = !newPool;
    for (long k = g.PoolBasePeriod(pool); k <= closed_; ++k) {
      if (PoolPeriods::At(h.cost, k) != 0) none = false;
    }
    if (none) noHistoryPool_ = pool;
  }

  // F: the totals row.
  place_.Enter(0, "adding the totals");
  const auto& e = totals_;
  const Long T = reportRow + 1;
  rows.totalsRow = T;
  rows.kinds.push_back(Report18RowKind::kTotals);
  book_.SetTextRC(T, R18PoolName, kTotalsText);
  book_.SetNumberRC(T, R18CurrentYearCost, e.fifo);
  if (const auto index = e.DeflatorIndex()) book_.SetNumberRC(T, R18CurYrDeflatorIndex, *index);
  book_.SetNumberRC(T, R18LifoInventory, e.lifoInventory);
  book_.SetNumberRC(T, R18LifoReserve, e.lifoReserve);
  book_.SetNumberRC(T, R18LifoExpense, e.lifoExpense);
  book_.SetNumberRC(T, R18CostFifoInventory, e.costFifoInventory);
  if (const auto complement = e.LifoCostComplementOfPoolsWithOne()) book_.SetNumberRC(T, R18LifoCostComp, *complement);
  if (const auto complement = e.FifoCostComplement()) {
    book_.SetNumberRC(T, R18FifoCostComp, *complement);
    book_.SetNumberRC(T, R18UnicapCostsApplied, e.unicapApplied);
  }
  if (const auto rate = e.UnicapRate()) book_.SetNumberRC(T, R18UnicapRate, *rate);
  if (const auto inflator = e.CurrentInflator()) book_.SetNumberRC(T, R18CurYrInflatorIndex, *inflator);

  // G: the negative-reserve add-back lines.
  if (!variant_.unicap && g.NegativeReserveAddback != 0 && (e.negativeReserve < 0 || e.negativePriorReserve < 0)) {
    const Long A = T + 1;
    const Long B = T + 2;
    book_.SetSelection(A, R18LifoInventory, B, R18LifoExpense);
    book_.SetNumberFormat("###,###,##0");
    book_.SetTextRC(A, R18PoolNumber, "Add back negative LIFO Reserve effect");
    book_.SetNumberRC(A, R18LifoInventory, -e.negativeReserve);
    book_.SetNumberRC(A, R18LifoReserve, -e.negativeReserve);
    book_.SetNumberRC(A, R18LifoExpense,
                      (e.lifoReserve - e.negativeReserve) - (e.priorReserveAfterBase - e.negativePriorReserve) -
                          e.lifoExpense);
    book_.SetTextRC(B, R18PoolNumber, "Balances excluding negative LIFO Reserves");
    book_.SetNumberRC(B, R18LifoInventory, e.lifoInventory + e.negativeReserve);
    book_.SetNumberRC(B, R18LifoReserve, e.lifoReserve - e.negativeReserve);
    book_.SetNumberRC(B, R18LifoExpense, (e.lifoReserve - e.negativeReserve) - (e.priorReserveAfterBase - e.negativePriorReserve));
    rows.kinds.push_back(Report18RowKind::kAddBack);
    rows.kinds.push_back(Report18RowKind::kBalancesExcluding);
  }

  book_.SetSelection(5, -1, 7, -1);
  book_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);

  // H: the UNICAP summary lines.
  if (variant_.unicap) {
    const Long R = T;
    book_.SetTextRC(R, R18PoolName, " Totals excluding UNICAP costs");
    book_.SetTextRC(R + 1, R18PoolName, " Total UNICAP costs");
    book_.SetTextRC(R + 2, R18PoolName, " Totals including UNICAP costs");
    book_.SetNumberRC(R + 1, R18LifoInventory, e.unicapApplied);
    book_.SetNumberRC(R + 2, R18LifoInventory, e.IncludingUnicap().Exact());
    Long row = R + 3;
    if (g.UnicapMode == UnicapOneRate) {
      const Double rate = UnicapRate(g.PoolCount, i);
      if (rate != 0 || incrementPools_ != 0) {
        book_.SetTextRC(row, R18PoolName, "UNICAP costs ratio for this year: " + Format(rate, kRatioPicture));
      } else {
        book_.SetTextRC(row, R18PoolName,
                        "UNICAP costs ratio for this year: N/A because there are no pools with increments this "
                        "year.");
      }
      ++row;
    }
    if (i >= 2) {
      book_.SetTextRC(row, R18PoolName, g.PeriodName(i - 1) + " (last year) UNICAP costs applied");
      book_.SetEntryRC(row, R18UnicapCostsApplied, Format(e.unicapAppliedLastYear, kSummaryPicture));
      ++row;
      book_.SetTextRC(row, R18PoolName, g.PeriodName(i) + " Increase(decrease) in UNICAP costs applied");
      book_.SetEntryRC(row, R18UnicapCostsApplied, Format(e.unicapApplied - e.unicapAppliedLastYear, kSummaryPicture));
      ++row;
      book_.SetTextRC(row, R18PoolName, g.PeriodName(i) + " LIFO expense(income) excluding UNICAP costs applied");
      book_.SetEntryRC(row, R18UnicapCostsApplied, Format(e.lifoExpense, kSummaryPicture));
      ++row;
    } else {
      row += 3;
    }
    book_.SetTextRC(row, R18PoolName, g.PeriodName(i) + " LIFO reserve before UNICAP costs applied");
    book_.SetEntryRC(row, R18UnicapCostsApplied, Format(e.lifoReserve, kSummaryPicture));
    book_.SetTextRC(row + 1, R18PoolName, g.PeriodName(i) + " LIFO inventory balance before UNICAP costs applied");
    book_.SetEntryRC(row + 1, R18UnicapCostsApplied, Format(e.lifoInventory, kSummaryPicture));
    while (static_cast<Long>(kFirstRow + rows.kinds.size()) <= row + 1) {
      rows.kinds.push_back(Report18RowKind::kUnicapLine);
    }
  }
}

void Report18Builder::WritePoolRow(Long r, Integer pool, Integer i, const PoolPeriods& h, bool newPool) {
  using P = PoolPeriods;
  const Double cost = P::At(h.cost, i);
  const Single curIndex = P::At(h.curIndex, i);
  const Single cumIndex = P::At(h.cumIndex, i);
  const Single inflator = P::At(h.inflator, i);
  const Single lifoCc = P::At(h.lifoCc, i);
  const Double lifo = P::At(h.lifoInventory, i);
  const Double reserve = P::At(h.reserve, i);
  const Double expense = P::At(h.expense, i);
  const Double costFifo = P::At(h.costFifo, i);
  const Integer base = g.PoolBasePeriod(pool);
  const Double rate = UnicapRate(pool, i);

  book_.SetNumberRC(r, 1, pool);
  book_.SetTextRC(r, 2, Trim(g.PoolName(pool)));
  book_.SetEntryRC(r, 3, Format(cost, kAmountPicture));
  // A pool the period liquidates has no index of its own in it (the close keeps the index
  // before it): its index cells say so, as on Report 18a.
  const bool liquidated = !newPool && PeriodShowsNoIndex(i, base, lifo, P::At(h.inventoryAtBase, i));
  if (liquidated) {
    for (Long c : {Long{4}, Long{5}, Long{6}}) book_.SetTextRC(r, c, kNotApplicable);
  } else {
    book_.SetEntryRC(r, 4, CStr(curIndex));
    book_.SetEntryRC(r, 5, CStr(cumIndex));
    if (P::At(h.changeAtBase, i) > 0 || newPool) {
      book_.SetEntryRC(r, 6, CStr(inflator));
      if (i == closed_) ++incrementPools_;
    } else if (!PeriodErodesLayers(P::At(h.changeAtBase, i), P::At(h.inventoryAtBase, i))) {
      // Liquidated before the period and unchanged by it: no layer, nothing eroded.
      book_.SetTextRC(r, 6, kNotApplicable);
    } else {
      if (inflator > 0) {
        book_.SetSelection(r, 6, r, 6);
        book_.SetNumberFormat(kErodedIndexPicture);
        book_.SetNumberRC(r, 6, Val(Format(inflator, kIndexPicture)));
        book_.AlignSelection(kHAlignRight, false, kVAlignBottom, 0);
        WidenColumnToShowCell(book_, r, 6);
      } else {
        book_.SetTextRC(r, 6, kNotApplicable);
      }
      if (g.LayerPricingMethod == DualCustom) book_.SetTextRC(r, 6, kNotApplicable);
    }
  }

  book_.SetEntryRC(r, 7, Format(lifo, kAmountPicture));
  book_.SetEntryRC(r, 8, Format(reserve, kAmountPicture));
  book_.SetEntryRC(r, 9, Format(expense, kAmountPicture));
  book_.SetEntryRC(r, 10, Format(costFifo, kAmountPicture));
  book_.SetEntryRC(r, 11, CStr(lifoCc));
  // A pool without a current-year cost (liquidated by a FIFO of 0) has no FIFO cost
  // complement: the cell says so rather than staying blank, as in Report 18c.
  if (cost > 0) {
    book_.SetEntryRC(r, 12, CStr(costFifo / cost));
  } else {
    book_.SetTextRC(r, 12, kNotApplicable);
  }
  book_.SetEntryRC(r, 14, CStr(rate));

  // The current-year inflator index.
  bool inflatorNumber = false;
  Double currentInflator = 0;
  if (liquidated) {
    book_.SetTextRC(r, 15, kNotApplicable);
  } else if (inflator > 0) {
    if (i == base) {
      currentInflator = inflator;
      inflatorNumber = true;
    } else if (P::At(h.cumIndex, i - 1) > 0) {
      currentInflator = static_cast<Double>(inflator / P::At(h.cumIndex, i - 1));
      inflatorNumber = true;
    }
    if (inflatorNumber) book_.SetEntryRC(r, 15, CStr(static_cast<Single>(currentInflator)));
  } else {
    book_.SetTextRC(r, 15, kNotApplicable);
  }

  Double cumulativeUnicap = 0;
  if (variant_.unicap) {
    for (long m = base; m <= i; ++m) cumulativeUnicap += P::At(h.unicapLayer, m);
    book_.SetEntryRC(r, 13, Format(cumulativeUnicap, kAmountPicture));
  }

  // D: the sums of the sheet.
  Report18PoolAmounts amounts;
  amounts.fifo = cost;
  amounts.currentIndex = curIndex;
  amounts.inventoryAtBase = P::At(h.inventoryAtBase, i);
  amounts.inflator = inflator;
  if (inflatorNumber) amounts.currentInflator = currentInflator;
  amounts.lifoInventory = lifo;
  amounts.lifoReserve = reserve;
  amounts.lifoExpense = expense;
  amounts.costFifoInventory = costFifo;
  amounts.lifoCostComplement = lifoCc;
  amounts.unicapCounts = variant_.unicap;
  if (variant_.unicap) {
    amounts.unicapApplied = cumulativeUnicap;
    amounts.unicapAppliedLastYear = cumulativeUnicap - P::At(h.unicapLayer, i);
    amounts.unicapRate = rate;
  }
  amounts.priorYearAfterBase = base < i - 1;
  if (amounts.priorYearAfterBase) amounts.priorReserve = P::At(h.reserve, i - 1);
  totals_.Add(amounts);
}

void Report18Builder::FinalPass(Long s, Integer i) {
  place_.period = i;
  place_.sheet = s;
  place_.Enter(0, "arranging the columns");
  book_.SetSheet(s);
  Events();
  const Report18SheetRows& rows = result_.rows[static_cast<size_t>(s - 1)];
  // The table's rows end before the notes under it; the sheet ends with its last note.
  Long bodyLast = kFirstRow - 1;
  for (size_t k = 0; k < rows.kinds.size(); ++k) {
    const Report18RowKind kind = rows.kinds[k];
    if (kind != Report18RowKind::kRoundedFigures && kind != Report18RowKind::kMissingHistory &&
        kind != Report18RowKind::kLinesLeftOut) {
      bodyLast = kFirstRow + static_cast<Long>(k);
    }
  }
  const Long sheetLast = kFirstRow + static_cast<Long>(rows.kinds.size()) - 1;
  const Long maxRow = book_.MaxRow();

  // Cells moved sideways within rows 5 .. MaxRow keep their own number format and the
  // columns keep their widths in step, as the columns they hold.
  const GridSheet& sheet = book_.SheetData(s);
  for (Long r = 5; r <= maxRow; ++r) {
    for (Long c = 1; c <= kReport18FirstPassColumns; ++c) {
      if (sheet.Cell(r, c) != nullptr) book_.SetCellStyleId(s, r, c, sheet.EffectiveStyleId(r, c));
    }
  }
  auto openColumn = [this, maxRow](Long col) {
    // Widths of the columns from `col` on move one column right with their cells.
    const Long lastCol = book_.MaxCol() + 1;
    for (Long c = lastCol; c > col; --c) book_.SetColWidth(c, book_.ColWidth(c - 1));
    book_.InsertCells(5, col, maxRow, col, 20);
  };

  Long maxCol = book_.MaxCol();
  if (variant_.method5) {
    openColumn(6);
    book_.ShiftCells(5, 16, maxRow, 16, 0, -10);
    book_.SetColWidthTwips(6, Report18ColumnWidth(R18CurYrInflatorIndex));
    columnShift_ = 1;
  } else {
    book_.RemoveCells(-1, 15, -1, 15, 4);
    --maxCol;
  }
  const Long S = columnShift_;
  if (!variant_.unicap) {
    book_.RemoveCells(-1, 13 + S, -1, 14 + S, 4);
    maxCol -= 2;
  } else if (g.UnicapMode == UnicapOneRate) {
    book_.RemoveCells(-1, 14 + S, -1, 14 + S, 4);
    maxCol -= 1;
  }
  if (!variant_.retail) {
    book_.RemoveCells(-1, 10 + S, -1, 12 + S, 4);
    maxCol -= 3;
  }
  if (i > 1) {
    ++maxCol;
    const Long prior = 9 + S;
    const Long reserveCol = 8 + S;
    openColumn(prior);
    book_.SetColWidth(prior, book_.ColWidth(reserveCol));
    book_.SetTextRC(6, prior, book_.TextRC(6, reserveCol));
    book_.SetTextRC(7, prior, book_.TextRC(7, reserveCol));
    book_.SetTextRC(5, prior, g.PeriodName(i - 1));
    book_.SetSelection(5, prior, maxRow, prior);
    book_.SetNumberFormat("###,###,##0");
    // J: reserve minus expense on the pool rows and the totals row.
    const Long T = rows.totalsRow;
    for (Long r = kFirstRow; r <= T; ++r) {
      book_.SetNumberRC(r, prior, book_.NumberRC(r, reserveCol) - book_.NumberRC(r, prior + 1));
    }
    if (!variant_.unicap && g.NegativeReserveAddback != 0 && T + 2 < kFirstRow + static_cast<Long>(rows.kinds.size()) &&
        rows.KindOf(T + 1) == Report18RowKind::kAddBack) {
      Double addBack = 0;
      for (Long k = T - 1; k >= kFirstRow; --k) {
        if (book_.NumberRC(k, prior) < 0) addBack -= book_.NumberRC(k, prior);
      }
      book_.SetNumberRC(T + 1, prior, addBack);
      book_.SetNumberRC(T + 2, prior, book_.NumberRC(T, prior) + addBack);
    }
  }
  book_.SetMaxCol(maxCol);
  // The notes under the table stay inside the sheet.
  book_.SetMaxRow(sheetLast);

  // The column headings whole over their columns, on the screen and printed.
  WidenColumnsToTheirHeadings(book_, 5, 7, maxCol);
  // The note of the lines the projection leaves out, in lines as wide as the sheet's columns
  // now that they are arranged, so that it is read whole on the screen and on the page
  // (fitted to those columns); the sheet ends with its last line.
  std::vector<Report18RowKind>& kinds = result_.rows[static_cast<size_t>(s - 1)].kinds;
  for (size_t k = 0; k < kinds.size(); ++k) {
    if (kinds[k] != Report18RowKind::kLinesLeftOut) continue;
    const Long first = kFirstRow + static_cast<Long>(k);
    book_.SetTextRC(first, 1, String());
    const Long last = WriteNoteLines(book_, first, maxCol, linesLeftOut_);
    kinds.insert(kinds.begin() + static_cast<std::ptrdiff_t>(k) + 1, static_cast<size_t>(last - first),
                 Report18RowKind::kLinesLeftOut);
    book_.SetMaxRow(std::max(book_.MaxRow(), last));
    break;
  }
  g.ReportZoom = Report18RememberedZoom(variant_, book_.ColWidthTwips(2));

  book_.FitPrintToPages(400, true, 1, 1);
  book_.SetLandscapePages(true);
  book_.SetPageMarginLeft(0.5);
  book_.SetPageMarginRight(0.5);
  book_.SetPageMarginTop(1.1);
  book_.SetPageOptionD(true);
  book_.SetPageOptionA(false);
  book_.SetPageHeaderText(String());
  book_.SetPageFooterText(String());
  book_.SetPageOptionC(true);

  if (g.SavingAsExcel == 0) {
    book_.SetSelection(5, 1, 7, maxCol);
    g.ShadeBackColor = static_cast<Long>(kShadeBack);
    g.ShadeForeColor = static_cast<Long>(kShadeFore);
    g.ShadePattern = kShadePattern;
    book_.FillSelection(kShadePattern, kShadeFore, kShadeBack);
  } else {
    book_.SetShowColHeading(true);
    book_.SetShowRowHeading(true);
    book_.SetRowHeadingWidth(kExportRowHeadingWidth);
  }
  if (bodyLast >= kFirstRow) {
    book_.SetSelection(kFirstRow, 1, bodyLast, maxCol);
    book_.DrawSelectionBorder(2, 1, 1, 1, 1, 1, 3, 4, 4, 4, 4);
  }
  GridPageSetup paper = book_.PageSetupObject();
  paper.PaperSizeCode = g.LegalSizePaper != 0 ? kLegalPaper : kLetterPaper;
  book_.ApplyPageSetup(paper);
  book_.SetSelection(kFirstRow, 3, kFirstRow, 3);
}

}  // namespace

bool Report18ListsPool(Integer pool, Integer period) {
  return ReportablePool(pool, period) && Left(g.PoolName(pool), 2) != "  ";
}

void SetReport18StepHook(std::function<void(Integer, Integer, const String&)> hook) { StepHook() = std::move(hook); }

String Report18LoadingText(const String& fromLabel, const String& toLabel) {
  return "Loading Year " + fromLabel + " to " + toLabel + "  ...Please Be Patient.";
}

String Report18SheetName(const String& label, Integer period) {
  String name = label;
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  return name.empty() ? "Period " + CStr(period) : name;
}

Report18BuildResult BuildReport18Workbook(WorkbookGrid& book, const Report18BuildHooks& hooks) {
  Report18Builder builder(book, hooks);
  return builder.Run();
}

}  // namespace tw
