#include "reports/report15/logic/report15_columns.h"

#include <algorithm>
#include <cmath>

#include "core/helpers/number_helpers.h"
#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_sheets.h"

namespace tw {

namespace {

constexpr Integer kShadePattern = 2;
constexpr GridColor kShadeFore = 0xFFFFFF;
constexpr GridColor kShadeBack = 0xFFFF80;
constexpr GridColor kReportGridColor = 0xC0C0C0;
constexpr Long kDeflatorColumn = ColCumDeflatorIndex;  // IDX is read from grid column 4

Double Finite(Double v) {
  if (!std::isfinite(v)) RaiseError(kErrOverflow, "a layer reserve figure is too large");
  return v;
}

// The rows and source columns of one pass over the five columns.
struct ExtraPass {
  Long first = 0;   // grid column of ColFifoLayer
  Long r = 0;       // the totals row (or the last row of a sheet without history)
  Long l = 0;       // the last period row
  Long lbCol = 0;   // layer at base
  Long infCol = 0;  // cumulative inflator index
  Long formatSheet = 0;  // the sheet whose columns get their formats (0: none)
};

void WriteExtraValues(WorkbookGrid& book, const ExtraPass& x) {
  auto lb = [&](Long row) { return x.lbCol > 0 ? book.NumberRC(row, x.lbCol) : 0.0; };
  auto inf = [&](Long row) { return x.infCol > 0 ? book.NumberRC(row, x.infCol) : 0.0; };
  const Double idx = x.l >= 7 ? book.NumberRC(x.l, kDeflatorColumn) : 0.0;
  bool formatted[kReport15ExtraColumnCount] = {};
  auto col = [&](Report15ExtraColumn k) { return x.first + k; };
  auto number = [&](Long row, Report15ExtraColumn k, Double v) {
    book.SetNumberRC(row, col(k), Finite(v));
    if (x.formatSheet > 0 && !formatted[k]) {
      FormatGridColumn(book, x.formatSheet, static_cast<Integer>(col(k)), String(), Report15ExtraFormat(k),
                       Report15ExtraWidth(k));
      formatted[k] = true;
    }
  };
  auto blank = [&](Long row, Report15ExtraColumn k) { book.SetTextRC(row, col(k), String()); };

  // The totals row (below the last period row) shows the exact sum of the layers' figures,
  // rounded once by its cell, as every report totals.
  ShownTotal fifoTotal, reserveTotal;
  // A row without a layer figure (a new pool's period not yet typed) has no FIFO layer.
  auto hasLayer = [&](Long row) { return x.lbCol > 0 && !book.TextRC(row, x.lbCol).empty(); };
  bool anyLayer = false;
  for (Long row = x.r; row >= 7; --row) {
    if (row > x.l) continue;
    if (!hasLayer(row)) {
      blank(row, ColFifoLayer);
      continue;
    }
    anyLayer = true;
    number(row, ColFifoLayer, lb(row) * idx);
    fifoTotal.Add(book.NumberRC(row, col(ColFifoLayer)));
  }
  if (x.r > x.l) {
    if (x.l >= 7 ? !anyLayer : !hasLayer(x.r)) blank(x.r, ColFifoLayer);
    else number(x.r, ColFifoLayer, x.l >= 7 ? fifoTotal.Exact() : lb(x.r) * idx);
  }
  for (Long row = x.l; row >= 7; --row) {
    if (lb(row) == 0) blank(row, ColLayerInflationDiff);
    else number(row, ColLayerInflationDiff, idx - inf(row));
  }
  for (Long row = x.r; row >= 7; --row) {
    if (row > x.l) continue;
    if (lb(row) == 0) {
      blank(row, ColReserveForLayer);
    } else {
      number(row, ColReserveForLayer, lb(row) * (idx - inf(row)));
      reserveTotal.Add(book.NumberRC(row, col(ColReserveForLayer)));
    }
  }
  if (x.r > x.l) {
    if (lb(x.r) == 0) blank(x.r, ColReserveForLayer);
    else number(x.r, ColReserveForLayer, x.l >= 7 ? reserveTotal.Exact() : lb(x.r) * (idx - inf(x.r)));
  }
  // The history columns' totals have put the note there already where they need it.
  if (x.r > x.l && x.l >= 7 && !AllRowsAddUp({&fifoTotal, &reserveTotal})) PutRoundedFiguresNote(book, x.r, 1);
  if (x.l >= 7) book.SetNumberRC(7, col(ColCumInvAtBase), lb(7));
  for (Long row = 8; row <= x.l; ++row) {
    number(row, ColCumInvAtBase, lb(row) + book.NumberRC(row - 1, col(ColCumInvAtBase)));
  }
  for (Long row = 7; row <= x.l; ++row) {
    if (lb(row) == 0) blank(row, ColFifoToErodeLayer);
    else number(row, ColFifoToErodeLayer, book.NumberRC(row, col(ColCumInvAtBase)) * idx);
  }
}

// The LIFO inventory before UNICAP, inserted in front of the UNICAP rate: a running total of
// the column to its left; the reserve column then shows the reserve with the UNICAP costs
// applied so far and the column after it the reserve before them.
void InsertInventoryBeforeUnicap(WorkbookGrid& book) {
  const Integer u = MapCol(ColUnicapRate);
  const Integer p = MapCol(ColLifoReserve);
  if (u == 0 || p == 0) return;
  book.SetMaxCol(book.MaxCol() + 1);
  book.InsertCells(-1, u, -1, u, 20);
  FormatGridColumn(book, book.Sheet(), u, String(), kAmountColumnFormat, kAmountColumnWidth);
  book.SetTextRC(4, u, "    LIFO     ");
  book.SetTextRC(5, u, " INVENTORY ");
  book.SetTextRC(6, u, "BEFORE UNICAP");
  // The last period row of this sheet (a sheet without history has none).
  Long e = 0;
  for (Long r = book.MaxRow(); r >= 7; --r) {
    if (!book.TextRC(r, 2).empty()) {
      e = r;
      break;
    }
  }
  if (e == 0) return;
  Double applied = 0;
  for (Long r = 7; r <= e; ++r) {
    book.SetNumberRC(r, u, book.NumberRC(r, u - 1) + book.NumberRC(r - 1, u));
    book.SetNumberRC(r, p + 2, book.NumberRC(r, p + 1));
    applied = book.NumberRC(r, u + 2) + applied;
    book.SetNumberRC(r, p + 1, book.NumberRC(r, p + 2) + applied);
  }
  book.SetTextRC(e + 1, p + 2, String());
}

// The last row of the table: the rows under it hold a note only (the rounded-figures note,
// or on the sheet of a pool without history yet the note that asks for its history).
Long LastTableRow(const WorkbookGrid& book) {
  Long last = book.MaxRow();
  while (last > 7 && (book.TextRC(last, 1) == kRoundedFiguresNote || book.TextRC(last, 1) == kNewHistoryNote)) --last;
  return last;
}

// The note under the table stands outside its frame: no line of the frame runs through its
// text or round its row, whichever frame the rows had before (the build's, or an earlier
// one that reached further down).
void ClearLinesUnderTable(WorkbookGrid& book, Long lastTableRow) {
  if (lastTableRow >= book.MaxRow()) return;
  const String selection = book.Selection();
  book.SetSelection(lastTableRow + 1, 1, book.MaxRow(), book.MaxCol());
  book.DrawSelectionBorder(-1, 0, 0, 0, 0, 0, kColorBlack, kColorBlack, kColorBlack, kColorBlack, kColorBlack);
  book.SetSelection(selection);
}

}  // namespace

Report15ExtraHeading Report15ExtraHeadingOf(Report15ExtraColumn k) {
  auto h = [](const char* r3, const char* r4, const char* r5, const char* r6) {
    Report15ExtraHeading x;
    x.rows = {r3, r4, r5, r6};
    return x;
  };
  switch (k) {
    case ColFifoLayer: return h("", "       ", "FIFO ", "LAYER");
    case ColLayerInflationDiff: return h("", "       ", " INFLATION ", " DIFFERENCE");
    case ColReserveForLayer: return h("     LIFO ", "  RESERVE ", "ATTRIBUTABLE ", "TO THIS LAYER");
    case ColCumInvAtBase: return h("          ", "          ", " CUMULATIVE  ", "INV. AT BASE");
    case ColFifoToErodeLayer: return h(" FIFO BALANCE ", " REQUIRED TO ", "   ERODE ", " THIS LAYER");
  }
  return Report15ExtraHeading{};
}

String Report15ExtraFormat(Report15ExtraColumn k) {
  return k == ColLayerInflationDiff ? kIndexColumnFormat : kAmountColumnFormat;
}

Long Report15ExtraWidth(Report15ExtraColumn k) {
  // A heading character in bold takes about 1.25 characters of the grid's font, and the
  // line keeps a character of margin on each side.
  constexpr Long kHeadingCharacter = 320;
  constexpr Long kMargin = 2 * 256;
  size_t longest = 0;
  for (const String& line : Report15ExtraHeadingOf(k).rows) longest = std::max(longest, Trim(line).size());
  const Long heading = static_cast<Long>(longest) * kHeadingCharacter + kMargin;
  return std::max(k == ColLayerInflationDiff ? kIndexColumnWidth : kAmountColumnWidth, heading);
}

Long Report15FirstExtraColumn(const Report16Variant& variant) {
  return Report16ShownColumns(variant) + 1 + (variant.unicap ? 1 : 0);
}

Report16Heading Report15HeadingOf(Report16Column k, const Report16Variant& v) {
  auto h = [](const char* r4, const char* r5, const char* r6) {
    Report16Heading x;
    x.rows = {r4, r5, r6};
    return x;
  };
  switch (k) {
    case ColCurrentYearCost:
      return v.retail ? h(" RETAIL  ", "FIFO", "INVENTORY ") : h(" ", "FIFO", "INVENTORY ");
    case ColLifoReserve:
      if (v.unicap) return h("  LIFO", "  RESERVE  ", "BEFORE UNICAP");
      break;
    case ColLifoExpense:
      if (v.unicap) return h("  LIFO", "  RESERVE  ", "WITH UNICAP");
      break;
    default:
      break;
  }
  return Report16HeadingOf(k, v);
}

void AddLayerReserveColumns(WorkbookGrid& book, const PoolSheetDone& sheet) {
  ExtraPass x;
  x.first = book.MaxCol() + 1;
  x.lbCol = MapCol(ColLayerAtBase);
  x.infCol = MapCol(ColCumInflatorIndex);
  const Integer closed = sheet.closed > 0 ? sheet.closed : g.PeriodsClosed;
  x.r = sheet.newHistory ? book.MaxRow() : Long{closed} - g.PoolBasePeriod(sheet.pool) + 8;
  x.l = x.r - 1;
  x.formatSheet = sheet.sheet;
  for (Integer k = 0; k < kReport15ExtraColumnCount; ++k) {
    const Long c = x.first + k;
    book.SetMaxCol(book.MaxCol() + 1);
    const Report15ExtraHeading h = Report15ExtraHeadingOf(static_cast<Report15ExtraColumn>(k));
    if (!h.rows[0].empty()) book.SetTextRC(3, c, h.rows[0]);
    for (int i = 1; i < 4; ++i) book.SetTextRC(3 + i, c, h.rows[static_cast<size_t>(i)]);
  }
  WriteExtraValues(book, x);

  const Long last = x.first + kReport15ExtraColumnCount - 1;
  book.SetSelection(3, x.first, 6, last);
  book.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  if (g.SavingAsExcel == 0) {
    book.SetScreenGridColor(kReportGridColor);
    g.ShadeBackColor = static_cast<Long>(kShadeBack);
    g.ShadeForeColor = static_cast<Long>(kShadeFore);
    g.ShadePattern = kShadePattern;
    book.FillSelection(kShadePattern, kShadeFore, kShadeBack);
  }
  const Long lastTableRow = LastTableRow(book);
  book.SetSelection(7, 1, lastTableRow, book.MaxCol());
  book.DrawSelectionBorder(1, 7, 7, 7, 7, 7, 3, 4, 4, 4, 4);
  ClearLinesUnderTable(book, lastTableRow);

  if (sheet.variant.unicap) InsertInventoryBeforeUnicap(book);
  book.SetColHiddenAt(Report15FirstExtraColumn(sheet.variant) + ColCumInvAtBase, true);
}

void RecomputeLayerReserveColumns(WorkbookGrid& book) {
  const Report16Variant variant = CurrentReport16Variant();
  const Double poolNumber = Val(book.SheetName(book.Sheet()));
  if (poolNumber < 1 || poolNumber > kMaxPools) return;
  const Integer base = g.PoolBasePeriod(static_cast<long>(poolNumber));
  ExtraPass x;
  x.first = Report15FirstExtraColumn(variant);
  x.lbCol = MapCol(ColLayerAtBase);
  x.infCol = MapCol(ColCumInflatorIndex);
  x.r = Long{g.PeriodsClosed} - base + 8;
  x.l = x.r - 1;
  // A new pool's sheet was built without figures: its columns take their formats with
  // their first figures, as the build gives them.
  x.formatSheet = book.Sheet();
  // The sheet may have been a new pool's, with figures down to its note row, below what
  // the calculation leaves as its last row.
  const Long lastRow = std::max({book.MaxRow(), Long{g.PeriodsClosed} + 9, book.LastUsedRow()});
  book.ClearCells(7, x.first, lastRow, x.first + kReport15ExtraColumnCount - 1, kClearValues);
  WriteExtraValues(book, x);
  ClearLinesUnderTable(book, LastTableRow(book));
}

PoolSheetRules Report15SheetRules() {
  PoolSheetRules rules;
  rules.lifoInventoryWithUnicap = false;
  rules.lastSheetCombined = false;
  rules.balanceMessageNamesPool = false;
  return rules;
}

PoolHistoryBuildConfig Report15BuildConfig() {
  PoolHistoryBuildConfig c;
  c.reportName = "Report 15";
  c.title = kReport15Title;
  c.titleUnicap = kReport15TitleUnicap;
  c.selectedPeriod = []() -> Integer& { return g.Report15SelectedPeriod; };
  c.combinedSheet = false;
  c.poolNameColumn = 3;
  c.dataPathColumn = 7;
  c.smallLongDataPath = false;
  c.heading = Report15HeadingOf;
  c.sheetRules = Report15SheetRules();
  c.finishSheet = AddLayerReserveColumns;
  return c;
}

}  // namespace tw
