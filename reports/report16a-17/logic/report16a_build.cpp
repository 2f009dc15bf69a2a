#include "reports/report16a-17/logic/report16a_build.h"

#include <algorithm>
#include <exception>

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

Double R3(Double v) { return PictureRound(v, 3); }

constexpr const char* kLayerRemaining = " Layer remaining";

enum class Measure { kBase, kRetail, kCost, kUnicap, kWithUnicap };

// What a row of the sheet holds, kept beside the grid through every row insert and delete,
// so that rows are found by what they are, not by their text.
struct RowInfo {
  enum Kind { kOther, kLabel, kPeriod, kRemaining, kPrice } kind = kOther;
  Integer period = 0;          // kPeriod: the period of the row
  Measure measure = Measure::kBase;
};

class Sheet16a {
 public:
  Sheet16a(WorkbookGrid& book, Long rows) : book_(book), rows_(static_cast<size_t>(rows) + 2) {}
  RowInfo& At(Long row) {
    if (static_cast<size_t>(row) >= rows_.size()) rows_.resize(static_cast<size_t>(row) + 1);
    return rows_[static_cast<size_t>(row)];
  }
  Long Size() const { return static_cast<Long>(rows_.size()) - 1; }
  void InsertRows(Long at, Long n) {
    book_.InsertCells(at, -1, at + n - 1, -1, kShiftRows);
    rows_.insert(rows_.begin() + at, static_cast<size_t>(n), RowInfo{});
  }
  void DeleteRow(Long at) {
    book_.RemoveCells(at, -1, at, -1, kShiftRows);
    if (static_cast<size_t>(at) < rows_.size()) rows_.erase(rows_.begin() + at);
  }
  // The label row of a block, 0 when the sheet has none.
  Long LabelRow(Measure m) const {
    for (size_t r = 1; r < rows_.size(); ++r) {
      if (rows_[r].kind == RowInfo::kLabel && rows_[r].measure == m) return static_cast<Long>(r);
    }
    return 0;
  }

 private:
  WorkbookGrid& book_;
  std::vector<RowInfo> rows_;  // index = row
};

struct BlockSpec {
  Measure measure;
  String label;
};

std::vector<BlockSpec> FurtherBlocks(bool retail, bool unicap) {
  std::vector<BlockSpec> b;
  if (retail) b.push_back({Measure::kRetail, "LAYERS AT RETAIL:"});
  b.push_back({Measure::kCost, unicap ? "LIFO LAYERS AT COST BEFORE UNICAP COSTS:" : "LIFO LAYERS AT COST:"});
  if (unicap) {
    b.push_back({Measure::kUnicap, "UNICAP COST LAYERS:"});
    b.push_back({Measure::kWithUnicap,
                 retail ? "LIFO LAYERS AT COST INCLUDING UNICAP COSTS:" : "LIFO LAYERS INCLUDING UNICAP COSTS:"});
  }
  return b;
}

Double MeasureValue(const LayerMovement& d, Measure m, Integer i, Integer j) {
  switch (m) {
    case Measure::kBase: return d.atBase(i, j);
    case Measure::kRetail: return d.atRetail(i, j);
    case Measure::kCost: return d.atCost(i, j);
    case Measure::kUnicap: return d.unicap(i, j);
    case Measure::kWithUnicap: return d.unicap(i, j) + d.atCost(i, j);
  }
  return 0;
}

// The cells of every layer j of a block whose period j is on row firstRow + j - 1: where the
// movement at base is not 0, so every erosion shows in every block.
void WriteBlockValues(WorkbookGrid& book, const LayerMovement& d, Measure m, Long firstRow, Integer pc) {
  for (Integer j = 1; j <= pc; ++j) {
    if (!(d.atBase(j, j) > 0)) continue;
    book.SetNumberRC(firstRow + j - 1, j + 1, R3(MeasureValue(d, m, j, j)));
    for (Integer n = j + 1; n <= pc; ++n) {
      if (d.atBase(j, n) != 0) book.SetNumberRC(firstRow + n - 1, j + 1, R3(MeasureValue(d, m, j, n)));
    }
  }
}

// The unrounded figure of a block's cell of layer j in period n, where the block shows one
// (as WriteBlockValues writes them), else 0.
Double BlockCellAmount(const LayerMovement& d, Measure m, Integer j, Integer n) {
  if (!(d.atBase(j, j) > 0) || n < j) return 0;
  if (n > j && d.atBase(j, n) == 0) return 0;
  return MeasureValue(d, m, j, n);
}

struct PriceRow {
  Measure measure;
  const char* title;  // nullptr: no price row
  const char* heading[3];
};

bool EndsInDigit(const String& text) {
  const String t = Trim(text);
  return !t.empty() && t.back() >= '0' && t.back() <= '9';
}

// What the steps of one pool's sheet share: the book at its sheet, the row kinds beside it,
// the pool, the report period and the variant of the sheet.
struct SheetBuild {
  WorkbookGrid& book;
  Sheet16a rows;
  Long sheet;
  Integer pool;
  Integer pc;
  bool retail;
  bool unicap;
  // Some total of the sheet is not its rounded figures added up as shown.
  bool roundedFiguresOff = false;
  // The framed table's last column (the right-hand column) once the periods without layers
  // are gone; 0 before.
  Long tableLast = 0;
  // The right-hand column (increase or decrease at base) before any period's column goes.
  Long Right() const { return pc + 2; }
};

// Which periods built no layer (no increase at base from the base period on) and which had
// no change at base at all, indexed by period.
struct PeriodChanges {
  std::vector<char> decrement, zero;
  Integer decrementCount = 0, zeroCount = 0;
};

PeriodChanges ClassifyPeriodChanges(Integer pc, Integer base) {
  PeriodChanges c;
  c.decrement.assign(static_cast<size_t>(pc) + 1, 0);
  c.zero.assign(static_cast<size_t>(pc) + 1, 0);
  for (Integer j = 1; j <= pc; ++j) {
    if (g.ChangeAtBase(j) == 0) {
      c.zero[static_cast<size_t>(j)] = 1;
      ++c.zeroCount;
    }
    if (j >= base && g.ChangeAtBase(j) <= 0) {
      c.decrement[static_cast<size_t>(j)] = 1;
      ++c.decrementCount;
    }
  }
  return c;
}

// The sheet's size, view, name and page settings, the status line, and the bold title rows.
void LayOutSheet(SheetBuild& sb, Long maxRow, bool lastReportable, String& statusText,
                 const std::function<void(bool)>& status) {
  WorkbookGrid& book = sb.book;
  const Integer p = sb.pool, pc = sb.pc;
  Step(p, "laying out the sheet");
  book.SetSheet(sb.sheet);
  book.SetGridOptionA(false);
  book.SetMaxRow(maxRow);
  book.SetMaxCol(pc + 2 < 8 ? 8 : pc + 2);
  book.SetGridOptionI(true);
  book.SetShowColHeading(false);
  book.SetShowRowHeading(false);
  book.SetZoomPercent(85);
  g.ReportZoom = static_cast<Integer>(book.ZoomPercent());
  if (!lastReportable) statusText = LoadingStatusText(p, g.PoolCount);
  status(true);
  g.CurrentPool = p;
  book.SetSheetName(sb.sheet, CStr(p));
  book.SetLandscapePages(!(sb.unicap && sb.retail));
  book.SetPageOptionC(true);
  book.SetPageHeaderText(String());
  book.SetPageFooterText(String());
  book.SetPageMarginTop(1.0);
  book.SetPageMarginLeft(pc > 20 ? 1.0 : 0.75);
  book.SetPageMarginRight(0.4);
  book.SetPageOptionD(true);
  book.SetPageOptionA(false);
  book.SetSelection(1, -1, 4, -1);
  book.SetSelectionFontBold(true);
  book.SetFrozenColCount(1);
  book.SetFrozenRowCount(5);
  book.SizeColumns(1, 1, 4500, false);
}

// The headings shown for a workbook being saved, and the number formats of the period columns.
void FormatPeriodColumns(SheetBuild& sb) {
  WorkbookGrid& book = sb.book;
  if (g.SavingAsExcel == 1) {
    book.SetShowColHeading(true);
    book.SetShowRowHeading(true);
    book.SetRowHeadingWidth(300);
  }
  for (Integer c = 2; c <= sb.pc + 1; ++c) FormatGridColumn(book, sb.sheet, c, String(), "#,###,###,##0", 3100);
  FormatGridRow(book, sb.sheet, 4, String(), "0");
}

// The title rows and the labels of the base block: the period headings across, a row per
// period down, and its remaining row.
void WriteBaseBlockLabels(SheetBuild& sb) {
  WorkbookGrid& book = sb.book;
  const Integer p = sb.pool, pc = sb.pc;
  book.SetTextRC(1, 1, g.CompanyName);
  book.SetTextRC(2, 1, Report16aTitle(sb.unicap));
  book.SetTextRC(3, 1, "Pool: " + CStr(p) + " " + Trim(g.PoolName(p)));
  book.SetTextRC(4, 1, "LAYERS AT BASE:");
  sb.rows.At(4) = {RowInfo::kLabel, 0, Measure::kBase};
  for (Integer j = 1; j <= pc; ++j) {
    book.SetTextRC(4, j + 1, g.PeriodName(j));
    book.SetTextRC(4 + j, 1, g.PeriodName(j));
    sb.rows.At(4 + j) = {RowInfo::kPeriod, j, Measure::kBase};
  }
  book.SetTextRC(5 + pc, 1, kLayerRemaining);
  sb.rows.At(5 + pc) = {RowInfo::kRemaining, 0, Measure::kBase};
}

// The blocks below the base block, each its label, its values, a row per period and its
// remaining row.
void WriteFurtherBlocks(SheetBuild& sb, const LayerMovement& d) {
  WorkbookGrid& book = sb.book;
  const Integer pc = sb.pc;
  Step(sb.pool, "writing the layer blocks");
  Long cursor = 6 + pc;
  for (const BlockSpec& b : FurtherBlocks(sb.retail, sb.unicap)) {
    book.SetTextRC(cursor, 1, b.label);
    sb.rows.At(cursor) = {RowInfo::kLabel, 0, b.measure};
    ++cursor;
    WriteBlockValues(book, d, b.measure, cursor, pc);
    for (Integer j = 1; j <= pc; ++j) {
      book.SetTextRC(cursor, 1, g.PeriodName(j));
      sb.rows.At(cursor) = {RowInfo::kPeriod, j, b.measure};
      ++cursor;
    }
    book.SetTextRC(cursor, 1, kLayerRemaining);
    sb.rows.At(cursor) = {RowInfo::kRemaining, 0, b.measure};
    ++cursor;
  }
}

// The base block's values, then every block's remaining row and the right-hand column: each
// total the exact sum of the unrounded figures of its cells, rounded once where it is shown.
void WriteRemainingAndTotals(SheetBuild& sb, const LayerMovement& d) {
  WorkbookGrid& book = sb.book;
  const Integer pc = sb.pc;
  Step(sb.pool, "writing the layers remaining");
  WriteBlockValues(book, d, Measure::kBase, 5, pc);
  const Long right = sb.Right();
  for (Long r = sb.rows.Size(); r >= 1; --r) {
    if (sb.rows.At(r).kind != RowInfo::kRemaining) continue;
    const Measure m = sb.rows.At(r).measure;
    const Long first = r - pc;  // the row of period 1
    // Down each layer's column to its remaining figure; across each period's row to its
    // change; the block's whole remaining figure both ways.
    ShownTotal byLayer, byPeriod;
    for (Integer j = 1; j <= pc; ++j) {
      ShownTotal layer;
      for (Integer n = 1; n <= pc; ++n) layer.Add(BlockCellAmount(d, m, j, n));
      book.SetNumberRC(r, j + 1, layer.Exact());
      byLayer.AddTotal(layer);
      if (!layer.RowsAddUp()) sb.roundedFiguresOff = true;
    }
    for (Integer n = 1; n <= pc; ++n) {
      ShownTotal period;
      for (Integer j = 1; j <= pc; ++j) period.Add(BlockCellAmount(d, m, j, n));
      book.SetNumberRC(first + n - 1, right, period.Exact());
      byPeriod.AddTotal(period);
      if (!period.RowsAddUp()) sb.roundedFiguresOff = true;
    }
    book.SetNumberRC(r, right, byLayer.Exact());
    if (!byLayer.RowsAddUp() || !byPeriod.RowsAddUp()) sb.roundedFiguresOff = true;
  }
  book.SetMaxCol(right);
  FormatGridColumn(book, sb.sheet, static_cast<Integer>(right), String(), "#,###,###,##0", 4000);
  book.SetSelection(2, right, 4, right);
  book.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
}

// The price a block's price row shows for a period: the inflator index at retail (and at
// cost under the cost method), the LIFO cost complement at cost under retail, else the
// pool's UNICAP rate.
Double PriceOf(Measure measure, bool retail, Integer pool, Integer period) {
  if (measure == Measure::kRetail || (measure == Measure::kCost && !retail)) return g.InflatorIndex(period);
  if (measure == Measure::kCost) return g.LifoCostComplement(period);
  return g.PoolUnicapRate(pool, period);
}

// Two rows above a priced block's label: its price row (when it has one) and the heading of
// the right-hand column, framed.
void WritePriceRow(SheetBuild& sb, const PriceRow& pr) {
  WorkbookGrid& book = sb.book;
  const Long found = sb.rows.LabelRow(pr.measure);
  if (found == 0) return;
  const Long right = sb.Right();
  sb.rows.InsertRows(found, 2);
  const Long label = found + 2;
  book.SetSelection(label, 1, label, 1);
  book.SetSelectionFontBold(true);
  if (pr.title) {
    book.SetTextRC(label - 1, 1, pr.title);
    sb.rows.At(label - 1) = {RowInfo::kPrice, 0, pr.measure};
    FormatGridRow(book, sb.sheet, label - 1, String(), kIndexColumnFormat);
    for (Integer c = sb.pc + 1; c >= 2; --c) {
      book.SetNumberRC(label - 1, c, PriceOf(pr.measure, sb.retail, sb.pool, static_cast<Integer>(c - 1)));
    }
  }
  for (int i = 0; i < 3; ++i) book.SetTextRC(label - 2 + i, right, pr.heading[i]);
  book.SetSelection(label - 2, right, label, right);
  book.SetSelectionFontBold(true);
  book.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  book.SetSelection(label - 2, 1, label, right);
  book.DrawSelectionBorder(2, 0, 0, 0, 0, 1, 3, 4, 4, 4, 4);
}

// The price rows and the headings of the right-hand column above the priced blocks.
void WriteDecrementDetail(SheetBuild& sb) {
  WorkbookGrid& book = sb.book;
  Step(sb.pool, "writing the decrement detail");
  const PriceRow priced[] = {
      {Measure::kRetail, "Cum. inflator index", {"Inc(Dec)", "at", "Retail"}},
      {Measure::kCost, sb.retail ? "LIFO Cost Comp." : "Cum. inflator index", {"Inc(Dec)", "in LIFO", "Inventory"}},
      {Measure::kUnicap, "UNICAP ratio", {"Inc(Dec)", "in UNICAP", "Costs"}},
      {Measure::kWithUnicap, nullptr, {"Inc(Dec)", "in LIFO w/", "Ucc Costs"}},
  };
  for (const PriceRow& pr : priced) WritePriceRow(sb, pr);
  book.RangeCommandC(4, 2, book.MaxRow(), book.MaxCol(), true);
  book.SetSelection(4, -1, 4, -1);
  book.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
}

// The periods before the base period: their columns and layer rows out of view, the base
// block's first rows deleted.
void HidePeriodsBeforeBase(SheetBuild& sb, Integer base) {
  Step(sb.pool, "hiding the periods before the base");
  if (base <= 1) return;
  for (Long c = 2; c <= base; ++c) sb.book.SetColHiddenAt(c, true);
  for (Long r = 7; r <= sb.rows.Size(); ++r) {
    const RowInfo& info = sb.rows.At(r);
    if (info.kind == RowInfo::kPeriod && info.period < base) sb.book.SetRowHiddenAt(r, true);
  }
  sb.rows.DeleteRow(5);
  if (base > 2) sb.rows.DeleteRow(5);
}

// The detail title under the pool's name and the heading of the right-hand column.
void WriteDetailHeadings(SheetBuild& sb) {
  WorkbookGrid& book = sb.book;
  const Long right = sb.Right();
  sb.rows.InsertRows(3, 1);
  book.SetTextRC(3, 1, "DECREMENT & LAYERS REMAINING AS OF " + Trim(g.PeriodName(sb.pc)) + " CALCULATION DETAIL");
  sb.rows.InsertRows(5, 1);
  book.SetTextRC(4, right, "Increase");
  book.SetTextRC(5, right, "(Decrease)");
  book.SetTextRC(6, right, "At Base");
}

// The periods that built no layer lose their column; on long sheets the periods without
// any change lose their rows. The sheet then ends at its last remaining row, framed.
void RemovePeriodsWithoutLayers(SheetBuild& sb, Integer base, const PeriodChanges& changes) {
  WorkbookGrid& book = sb.book;
  Step(sb.pool, "removing the periods without layers");
  for (Integer k = sb.pc; k >= 1; --k) {
    if (k >= base && changes.decrement[static_cast<size_t>(k)]) {
      book.RemoveCells(-1, k + 1, -1, k + 1, kShiftColumns);
    }
  }
  const Long maxCol = sb.Right() - changes.decrementCount;
  book.SetMaxCol(maxCol < 8 ? 8 : maxCol);
  if (book.MaxRow() > 20 && changes.zeroCount > 0) {
    for (Long r = sb.rows.Size(); r >= 7; --r) {
      const RowInfo info = sb.rows.At(r);
      if (info.kind != RowInfo::kPeriod || info.period < base || !changes.zero[static_cast<size_t>(info.period)]) {
        continue;
      }
      if (EndsInDigit(book.TextRC(r, 1))) sb.rows.DeleteRow(r);
    }
  }
  for (Long r = sb.rows.Size(); r >= 1; --r) {
    if (sb.rows.At(r).kind == RowInfo::kRemaining) {
      book.SetMaxRow(r);
      break;
    }
  }
  const Long increaseCol = sb.Right() - changes.decrementCount;
  sb.tableLast = increaseCol;
  // Nothing is framed right of the increase column: the price rows' frames end there.
  if (increaseCol < book.MaxCol()) {
    book.SetSelection(1, increaseCol + 1, book.MaxRow(), book.MaxCol());
    book.DrawSelectionBorder(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  book.SetSelection(7, 1, book.MaxRow(), increaseCol);
  book.DrawSelectionBorder(1, 7, 7, 7, 7, 7, 3, 4, 4, 4, 4);
}

// The date, the rounding note, the print range, the fit and the paper size.
void FinishSheet(SheetBuild& sb) {
  WorkbookGrid& book = sb.book;
  Step(sb.pool, "finishing the sheet");
  // The date where a sheet that shows every period has it: the fifth column in view (the
  // seventh from six periods on).
  const Long tableLast = sb.tableLast > 0 ? std::min(book.MaxCol(), sb.tableLast) : book.MaxCol();
  PutHeaderText(book, 1, sb.pc < 6 ? 5 : 7, tableLast, ReportHeaderDate());
  if (g.RoundToThousands == -3) book.SetTextRC(3, 6, kRoundedThousandsNote);
  // The labels print whole beside the figures, and the title rows up to the last column.
  WidenColumnsToTheirHeadings(book, 4, book.MaxRow(), 1);
  // A block's label ("LIFO LAYERS AT COST:") stays inside its framed cell: it cannot run on
  // over the grid line to its right.
  for (Long r = 1; r <= sb.rows.Size(); ++r) {
    if (sb.rows.At(r).kind == RowInfo::kLabel) WidenColumnToShowCell(book, r, 1);
  }
  WidenLastColumnForRunOnTexts(book, 1, 3, book.MaxCol());
  if (sb.roundedFiguresOff) NoteRoundedFigures(book);
  book.SetSelection(1, 1, book.MaxRow(), book.MaxCol());
  book.UseSelectionAsPrintRange();
  book.FitPrintToPages(400, true, 1, 1);
  GridPageSetup paper = book.PageSetupObject();
  paper.PaperSizeCode = g.LegalSizePaper != 0 ? 5 : 1;
  book.ApplyPageSetup(paper);
  book.SetSelection(7, 2, 7, 2);
}

void BuildSheet(WorkbookGrid& book, Long s, Integer p, Integer pc, Integer savedClosed, bool lastReportable,
                String& statusText, const std::function<void(bool)>& status) {
  const bool unicap = g.WithUnicap == "T";
  const bool retail = g.RetailOrCost == RetailMethod;
  const Long maxRow = Report16aMaxRow(pc, retail, unicap, g.LayerPricingMethod);
  SheetBuild sb{book, Sheet16a(book, maxRow), s, p, pc, retail, unicap};
  LayOutSheet(sb, maxRow, lastReportable, statusText, status);
  LoadReportPoolLayers(p, pc, savedClosed, unicap, "Report 16a", Step);
  FormatPeriodColumns(sb);
  WriteBaseBlockLabels(sb);

  Step(p, "computing the layers");
  const Integer base = g.PoolBasePeriod(p);
  const LayerRemaining remaining = LayerRemainingMatrix(pc, base);
  const LayerMovement d = LayerMovementMatrix(remaining.atBase, pc, p, retail, unicap);
  const PeriodChanges changes = ClassifyPeriodChanges(pc, base);

  WriteFurtherBlocks(sb, d);
  WriteRemainingAndTotals(sb, d);
  WriteDecrementDetail(sb);
  HidePeriodsBeforeBase(sb, base);
  WriteDetailHeadings(sb);
  RemovePeriodsWithoutLayers(sb, base, changes);
  FinishSheet(sb);
}

}  // namespace

void SetReport16aStepHook(std::function<void(Integer, const String&)> hook) { StepHook() = std::move(hook); }

String Report16aTitle(bool unicap) {
  return unicap ? "LIFO LAYER HISTORY PROOF WITH UNICAP COSTS    REPORT 16a " : "LIFO LAYER HISTORY PROOF     REPORT 16a ";
}

Long Report16aMaxRow(Integer pc, bool retail, bool unicap, Integer method) {
  Long rows = 2L * pc + 15;
  if (ShowsInflatorRows(method)) rows += 2;
  if (retail) rows += pc + 5;
  if (unicap) rows += 2L * pc + 5;
  return rows;
}

Report16aBuildResult BuildReport16aWorkbook(WorkbookGrid& book, const Report16aBuildHooks& hooks) {
  Report16aBuildResult result;
  LayerHistoryBatch historyReadOnce;
  const Integer savedClosed = g.PeriodsClosed;
  const Integer pc = ReportPeriod();
  String statusText;
  const std::function<void(bool)> status = [&](bool visible) {
    if (hooks.status) hooks.status(visible, statusText);
  };
  LogTrace(" Report 16a build: SelectedPeriod = " + CStr(g.SelectedPeriod) + "  WithUnicap = " + String(g.WithUnicap));
  try {
    const ReportedPools chosen = ChooseReportedPools(pc);
    const Integer lastReportable = chosen.lastReportable;
    const bool noneQualifies = chosen.noneQualifies;
    result.pools = chosen.pools;
    result.sheets = result.pools.empty() ? 1 : static_cast<Long>(result.pools.size());
    book.SetNumSheets(result.sheets);
    for (Long s = 1; s <= static_cast<Long>(result.pools.size()); ++s) {
      const Integer p = result.pools[static_cast<size_t>(s - 1)];
      BuildSheet(book, s, p, pc, savedClosed, p == lastReportable, statusText, status);
    }
    book.SetSheetTabsMode(2);
    if (g.PoolCount - g.UnnamedPoolCount <= 1 || noneQualifies) {
      CentreAndShowLastColumn(book);
    }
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
