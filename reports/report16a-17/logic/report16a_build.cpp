#include "reports/report16a-17/logic/report16a_build.h"

#include <exception>

#include "core/engine/layer_pricing.h"
#include "core/engine/pool_layers.h"
#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/period_limit.h"
#include "reports/report16/logic/picture_round.h"
#include "reports/report16/logic/report16_build.h"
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

struct PriceRow {
  Measure measure;
  const char* title;  // nullptr: no price row
  const char* heading[3];
};

bool EndsInDigit(const String& text) {
  const String t = Trim(text);
  return !t.empty() && t.back() >= '0' && t.back() <= '9';
}

void BuildSheet(WorkbookGrid& book, Long s, Integer p, Integer pc, Integer savedClosed, bool lastReportable,
                String& statusText, const std::function<void(bool)>& status) {
  const bool unicap = g.WithUnicap == "T";
  const bool retail = g.RetailOrCost == RetailMethod;
  const Long maxRow = Report16aMaxRow(pc, retail, unicap, g.LayerPricingMethod);
  Step(p, "laying out the sheet");
  book.SetSheet(s);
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
  book.SetSheetName(s, CStr(p));
  book.SetLandscapePages(!(unicap && retail));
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

  LoadReportPoolLayers(p, pc, savedClosed, unicap, "Report 16a", Step);
  if (g.SavingAsExcel == 1) {
    book.SetShowColHeading(true);
    book.SetShowRowHeading(true);
    book.SetRowHeadingWidth(300);
  }
  for (Integer c = 2; c <= pc + 1; ++c) FormatGridColumn(book, s, c, String(), "#,###,###,##0", 3100);
  FormatGridRow(book, s, 4, String(), "0");

  Sheet16a rows(book, maxRow);
  book.SetTextRC(1, 1, g.CompanyName);
  book.SetTextRC(2, 1, Report16aTitle(unicap));
  book.SetTextRC(3, 1, "Pool: " + CStr(p) + " " + Trim(g.PoolName(p)));
  book.SetTextRC(4, 1, "LAYERS AT BASE:");
  rows.At(4) = {RowInfo::kLabel, 0, Measure::kBase};
  for (Integer j = 1; j <= pc; ++j) {
    book.SetTextRC(4, j + 1, g.PeriodName(j));
    book.SetTextRC(4 + j, 1, g.PeriodName(j));
    rows.At(4 + j) = {RowInfo::kPeriod, j, Measure::kBase};
  }
  book.SetTextRC(5 + pc, 1, kLayerRemaining);
  rows.At(5 + pc) = {RowInfo::kRemaining, 0, Measure::kBase};

  Step(p, "computing the layers");
  const Integer base = g.PoolBasePeriod(p);
  const LayerRemaining remaining = LayerRemainingMatrix(pc, base);
  const LayerMovement d = LayerMovementMatrix(remaining.atBase, pc, p, retail, unicap);
  std::vector<char> decrement(static_cast<size_t>(pc) + 1, 0), zero(static_cast<size_t>(pc) + 1, 0);
  Integer decrementCount = 0, zeroCount = 0;
  for (Integer j = 1; j <= pc; ++j) {
    if (g.ChangeAtBase(j) == 0) {
      zero[static_cast<size_t>(j)] = 1;
      ++zeroCount;
    }
    if (j >= base && g.ChangeAtBase(j) <= 0) {
      decrement[static_cast<size_t>(j)] = 1;
      ++decrementCount;
    }
  }

  Step(p, "writing the layer blocks");
  Long cursor = 6 + pc;
  for (const BlockSpec& b : FurtherBlocks(retail, unicap)) {
    book.SetTextRC(cursor, 1, b.label);
    rows.At(cursor) = {RowInfo::kLabel, 0, b.measure};
    ++cursor;
    WriteBlockValues(book, d, b.measure, cursor, pc);
    for (Integer j = 1; j <= pc; ++j) {
      book.SetTextRC(cursor, 1, g.PeriodName(j));
      rows.At(cursor) = {RowInfo::kPeriod, j, b.measure};
      ++cursor;
    }
    book.SetTextRC(cursor, 1, kLayerRemaining);
    rows.At(cursor) = {RowInfo::kRemaining, 0, b.measure};
    ++cursor;
  }

  // The base block's values, then every block's remaining row and the right-hand column.
  Step(p, "writing the layers remaining");
  WriteBlockValues(book, d, Measure::kBase, 5, pc);
  const Long right = pc + 2;
  for (Long r = rows.Size(); r >= 1; --r) {
    if (rows.At(r).kind != RowInfo::kRemaining) continue;
    for (Long c = 2; c <= pc + 1; ++c) {
      Double sum = 0;
      for (Long q = r - pc; q <= r - 1; ++q) sum += book.NumberRC(q, c);
      book.SetNumberRC(r, c, sum);
    }
    for (Long q = r; q >= r - pc; --q) {
      Double sum = 0;
      for (Long c = 2; c <= pc + 1; ++c) sum += book.NumberRC(q, c);
      book.SetNumberRC(q, right, R3(sum));
    }
  }
  book.SetMaxCol(right);
  FormatGridColumn(book, s, static_cast<Integer>(right), String(), "#,###,###,##0", 4000);
  book.SetSelection(2, right, 4, right);
  book.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);

  // The price rows and the headings of the right-hand column above the priced blocks.
  Step(p, "writing the decrement detail");
  const PriceRow priced[] = {
      {Measure::kRetail, "Cum. inflator index", {"Inc(Dec)", "at", "Retail"}},
      {Measure::kCost, retail ? "LIFO Cost Comp." : "Cum. inflator index", {"Inc(Dec)", "in LIFO", "Inventory"}},
      {Measure::kUnicap, "UNICAP ratio", {"Inc(Dec)", "in UNICAP", "Costs"}},
      {Measure::kWithUnicap, nullptr, {"Inc(Dec)", "in LIFO w/", "Ucc Costs"}},
  };
  for (const PriceRow& pr : priced) {
    const Long found = rows.LabelRow(pr.measure);
    if (found == 0) continue;
    rows.InsertRows(found, 2);
    const Long label = found + 2;
    book.SetSelection(label, 1, label, 1);
    book.SetSelectionFontBold(true);
    if (pr.title) {
      book.SetTextRC(label - 1, 1, pr.title);
      rows.At(label - 1) = {RowInfo::kPrice, 0, pr.measure};
      FormatGridRow(book, s, label - 1, String(), "#.000000");
      for (Integer c = pc + 1; c >= 2; --c) {
        const Integer period = static_cast<Integer>(c - 1);
        Double price = 0;
        if (pr.measure == Measure::kRetail || (pr.measure == Measure::kCost && !retail)) {
          price = g.InflatorIndex(period);
        } else if (pr.measure == Measure::kCost) {
          price = g.LifoCostComplement(period);
        } else {
          price = g.PoolUnicapRate(p, period);
        }
        book.SetNumberRC(label - 1, c, price);
      }
    }
    for (int i = 0; i < 3; ++i) book.SetTextRC(label - 2 + i, right, pr.heading[i]);
    book.SetSelection(label - 2, right, label, right);
    book.SetSelectionFontBold(true);
    book.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
    book.SetSelection(label - 2, 1, label, right);
    book.DrawSelectionBorder(2, 0, 0, 0, 0, 1, 3, 4, 4, 4, 4);
  }
  book.RangeCommandC(4, 2, book.MaxRow(), book.MaxCol(), true);
  book.SetSelection(4, -1, 4, -1);
  book.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);

  // The periods before the base period: their columns and layer rows out of view, the base
  // block's first rows deleted.
  Step(p, "hiding the periods before the base");
  if (base > 1) {
    for (Long c = 2; c <= base; ++c) book.SetColHiddenAt(c, true);
    for (Long r = 7; r <= rows.Size(); ++r) {
      const RowInfo& info = rows.At(r);
      if (info.kind == RowInfo::kPeriod && info.period < base) book.SetRowHiddenAt(r, true);
    }
    rows.DeleteRow(5);
    if (base > 2) rows.DeleteRow(5);
  }

  rows.InsertRows(3, 1);
  book.SetTextRC(3, 1, "DECREMENT & LAYERS REMAINING AS OF " + Trim(g.PeriodName(pc)) + " CALCULATION DETAIL");
  rows.InsertRows(5, 1);
  book.SetTextRC(4, right, "Increase");
  book.SetTextRC(5, right, "(Decrease)");
  book.SetTextRC(6, right, "At Base");

  // The periods that built no layer lose their column; on long sheets the periods without
  // any change lose their rows.
  Step(p, "removing the periods without layers");
  for (Integer k = pc; k >= 1; --k) {
    if (k >= base && decrement[static_cast<size_t>(k)]) book.RemoveCells(-1, k + 1, -1, k + 1, kShiftColumns);
  }
  const Long maxCol = right - decrementCount;
  book.SetMaxCol(maxCol < 8 ? 8 : maxCol);
  if (book.MaxRow() > 20 && zeroCount > 0) {
    for (Long r = rows.Size(); r >= 7; --r) {
      const RowInfo info = rows.At(r);
      if (info.kind != RowInfo::kPeriod || info.period < base || !zero[static_cast<size_t>(info.period)]) continue;
      if (EndsInDigit(book.TextRC(r, 1))) rows.DeleteRow(r);
    }
  }
  for (Long r = rows.Size(); r >= 1; --r) {
    if (rows.At(r).kind == RowInfo::kRemaining) {
      book.SetMaxRow(r);
      break;
    }
  }
  const Long increaseCol = right - decrementCount;
  book.SetSelection(7, 1, book.MaxRow(), increaseCol);
  book.DrawSelectionBorder(1, 7, 7, 7, 7, 7, 3, 4, 4, 4, 4);

  Step(p, "finishing the sheet");
  book.SetTextRC(1, pc < 6 ? 5 : 7, ReportHeaderDate());
  if (g.RoundToThousands == -3) book.SetTextRC(3, 6, kRoundedThousandsNote);
  book.SetSelection(1, 1, book.MaxRow(), book.MaxCol());
  book.UseSelectionAsPrintRange();
  book.FitPrintToPages(400, true, 1, 1);
  GridPageSetup paper = book.PageSetupObject();
  paper.PaperSizeCode = g.LegalSizePaper != 0 ? 5 : 1;
  book.ApplyPageSetup(paper);
  book.SetSelection(7, 2, 7, 2);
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
