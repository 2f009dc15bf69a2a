/*
 * Holds the steps the Report 16a and 17 builds have in common: choosing the pools, loading each
 * pool's layers, placing header texts and finishing the sheet. A build chooses its pools first and
 * then loads them one at a time, because the layer figures in the shared state belong to one pool
 * at once. The sheet helpers work on the workbook's current sheet and move its selection, so a
 * caller that needs a certain cell selected must set it afterwards.
 */
#include "reports/report16a-17/logic/build_common.h"

#include <algorithm>

#include "core/engine/engine_run.h"
#include "core/engine/pool_layers.h"
#include "core/files/layer_history.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "core/helpers/report_totals.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/report16_sheets.h"

namespace tw {

void TellBuildFailure(const String& text) {
  // Logged before the mode is looked at, so the text is kept whether or not a box appears.
  LogTrace(" " + text);
  if (g.AutoPrintMode == 1) return;
  MsgBox(text, vbOKOnly);
}

String BuildFailureText(const std::exception& e) {
  const BasicError* basic = dynamic_cast<const BasicError*>(&e);
  return "Error " + (basic ? basic->Description() : String(e.what()));
}

void CentreAndShowLastColumn(WorkbookGrid& book) {
  // The range begins at column 2, so the labels in column 1 keep their alignment.
  book.RangeCommandC(4, 2, book.MaxRow(), book.MaxCol(), true);
  book.SetSelection(5, book.MaxCol(), 5, book.MaxCol());
  book.PlaceActiveCell(5, book.MaxCol());
  book.ScrollToActiveCell();
}

// Date values count in days, so an offset of 1 gives the same time tomorrow.
String ReportHeaderDate() { return GeneralDateText(Now() + static_cast<double>(g.ReportDateOffsetDays)); }

bool NamedReportedPool(Integer pool) { return ReportablePool(pool, kMaxPeriods + 1); }

// With three reportable pools based in periods 2, 5 and 9 and `pc` 6, the list is 1 and 2 while
// lastReportable is 3.
ReportedPools ChooseReportedPools(Integer pc) {
  ReportedPools chosen;
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    if (NamedReportedPool(p)) chosen.lastReportable = p;
    if (NamedReportedPool(p) && g.PoolBasePeriod(p) <= pc) chosen.pools.push_back(p);
  }
  chosen.noneQualifies = chosen.pools.empty();
  // Only the last pool number is tried. If that pool is not reportable the list stays empty, and
  // callers must be ready for that.
  if (chosen.noneQualifies && g.PoolCount >= 1 && NamedReportedPool(g.PoolCount)) chosen.pools.push_back(g.PoolCount);
  return chosen;
}

void LoadReportPoolLayers(Integer p, Integer pc, Integer savedClosed, bool unicap, const char* report,
                          void (*step)(Integer, const char*)) {
  step(p, "loading the layer history");
  // PoolIndex stays on this pool after the return, so what follows reads this pool's figures.
  g.PoolIndex = p;
  const FileResult loaded = GetLapse(p, pc);
  // The history read tells the user what is wrong; the sheet shows what could be read.
  if (!loaded.ok) LogTrace(" " + String(report) + ": " + loaded.message);
  if (pc != savedClosed || unicap) {
    step(p, "recomputing the layers");
    engine_detail::ComputePoolLayersOrThrow(EngineRun{p, pc, g.PeriodOverride});
  }
}

// With columns 1 to 5 and column 3 hidden, a count of 3 gives column 4 and a count of 9 gives
// column 5.
Long VisibleColumnNumber(const WorkbookGrid& book, Long count, Long lastCol) {
  Long seen = 0, last = 1;
  for (Long c = 1; c <= lastCol; ++c) {
    if (book.ColHiddenAt(c)) continue;
    last = c;
    if (++seen == count) return c;
  }
  return last;
}

namespace {

// The width of the columns from `first` to `last` that are in view (and printed).
Long ShownWidth(const WorkbookGrid& book, Long first, Long last) {
  Long width = 0;
  for (Long c = first; c <= last; ++c) {
    if (!book.ColHiddenAt(c)) width += book.ColWidth(c);
  }
  return width;
}

}  // namespace

Long PutHeaderText(WorkbookGrid& book, Long row, Long count, Long lastCol, const String& text) {
  // At least 2, because column 1 holds the row's own text and must not be overwritten.
  const Long last = std::max<Long>(2, std::min(lastCol, book.MaxCol()));
  const GridStyle& st = book.CellStyle(row, 1);
  const Long left = GenerousTextWidth(book.TextRC(row, 1), st.font_size, st.bold);
  const Long needed = GenerousTextWidth(text, st.font_size, st.bold);
  auto next = [&book, last](Long c) {
    do {
      ++c;
    } while (c < last && book.ColHiddenAt(c));
    return c;
  };
  auto previous = [&book](Long c) {
    do {
      --c;
    } while (c > 2 && book.ColHiddenAt(c));
    return c;
  };
  Long col = std::max<Long>(2, VisibleColumnNumber(book, count, last));
  if (book.ColHiddenAt(col)) col = next(col);
  // Right, clear of the text at column 1.
  while (col < last && ShownWidth(book, 1, col - 1) < left) col = next(col);
  // Still too narrow at the last column: the nearest visible column before it gets exactly the
  // missing width, up to the limit. Column 1 takes it when no other is in view.
  if (ShownWidth(book, 1, col - 1) < left) {
    const Long before = previous(col);
    const Long at = before < 2 || book.ColHiddenAt(before) ? 1 : before;
    book.SetColWidth(at, std::min<Long>(book.ColWidth(at) + left - ShownWidth(book, 1, col - 1), 255 * 256));
  }
  if (ShownWidth(book, col, last) < needed) {
    book.SetColWidth(last, std::min<Long>(book.ColWidth(last) + needed - ShownWidth(book, col, last), 255 * 256));
  }
  book.SetTextRC(row, col, text);
  return col;
}

void NoteRoundedFigures(WorkbookGrid& book) {
  // A table ending in row 40 gets its note in row 42. MaxRow is raised at once, since the print
  // range set below reads it.
  const Long row = book.MaxRow() + 2;
  book.SetMaxRow(row);
  book.SetTextRC(row, 1, kRoundedFiguresNote);
  book.SetSelection(row, 1, row, 1);
  book.AlignSelection(kHAlignLeft, false, kVAlignBottom, 0);
  WidenLastColumnForRunOnTexts(book, row, row, book.MaxCol());  // the page shows it whole
  book.SetSelection(1, 1, book.MaxRow(), book.MaxCol());
  book.UseSelectionAsPrintRange();
}

}  // namespace tw
