#include "ipic/datainput/logic/report22_print.h"

#include <algorithm>

#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

namespace {

bool HasText(const WorkbookGrid& grid, Long row, Long col) { return !Trim(grid.TextRC(row, col)).empty(); }

// Rows past the last one holding a value are empty; no search needs to look at them.
Long LastRowToLook(const WorkbookGrid& grid) { return std::min(grid.MaxRow(), grid.LastUsedRow()); }

bool ColumnHasText(const WorkbookGrid& grid, Long col) {
  const Long last = LastRowToLook(grid);
  for (Long r = 1; r <= last; ++r)
    if (HasText(grid, r, col)) return true;
  return false;
}

}  // namespace

Report22Layout ComputeReport22Layout(const WorkbookGrid& grid) {
  Report22Layout L;
  const Long lastRow = LastRowToLook(grid);
  for (Long r = lastRow; r >= 1; --r) {
    if (HasText(grid, r, 1)) {
      // Two rows of room below the last text, within the grid's rows.
      L.printLastRow = std::min(r + 2, kMaxGridRows);
      break;
    }
  }
  for (Long r = 5; r <= lastRow; ++r) {
    if (ParseNumber(grid.TextRC(r, 1)) != 0) {
      L.firstDataRow = r;
      break;
    }
  }
  L.pagesTall = L.printLastRow <= kReport22RowsPerPage ? 1 : static_cast<int>(L.printLastRow / kReport22RowsPerPage + 1);

  Long width = 0;
  for (Long c = 1; c <= grid.MaxCol(); ++c) {
    width += grid.ColWidth(c);
    if (width > kReport22WidthLimit) {
      L.widthLimitCol = c;
      break;
    }
  }
  if (L.widthLimitCol >= 4) {
    L.lastPrintCol = 3;
    for (Long c = L.widthLimitCol; c >= 4; --c) {
      if (ColumnHasText(grid, c)) {
        L.lastPrintCol = c;
        break;
      }
    }
  } else if (L.widthLimitCol >= 1) {
    L.lastPrintCol = L.widthLimitCol;
  } else {
    L.lastPrintCol = grid.MaxCol();
  }

  // Columns past Z get their two-letter names (AA ...), so the range always names its column.
  L.printRange = "a1:" + GridColumnLetters(L.lastPrintCol) + CStr(L.printLastRow);
  // Without a data row there are no heading rows above it to repeat.
  if (L.firstDataRow > 0) L.repeatTitles = "a" + CStr(L.firstDataRow - 1) + ":iv" + CStr(L.firstDataRow - 3);
  L.footer = L.pagesTall > 1 ? kReport22PagedFooter : "";
  L.fitToPages = L.printLastRow > kReport22RowsPerPage;
  return L;
}

String Report22HeaderText(const DateTime& now) {
  return kReport22HeaderStart + Format(now, "mm-dd-yyyy") + "  " + Format(now, "hh:mm:ss");
}

String Report22JobName() { return g.ReportFilePrefix + "Report22"; }

bool SetUpReport22Print(WorkbookGrid& grid, const DateTime& now) {
  Report22Layout L = ComputeReport22Layout(grid);
  if (L.printLastRow == 0) return false;
  // The heading rows above the first data row print whole; the layout then sees the widths.
  if (L.firstDataRow > 0) {
    WidenColumnsToTheirHeadings(grid, L.firstDataRow - 3, L.firstDataRow - 1, grid.MaxCol());
    L = ComputeReport22Layout(grid);
  }
  grid.SetPageMarginTop(0.7);
  grid.SetPageMarginBottom(0.6);
  grid.SetPageMarginLeft(1);
  grid.SetPageMarginRight(0.5);
  grid.SetFooterMargin(0.4);
  grid.SetHeaderMargin(0.5);
  grid.SetPageFooterText(L.footer);
  grid.SetLandscapePages(false);
  grid.SetRepeatTitlesText(L.repeatTitles);
  grid.SetPrintRangeText(L.printRange);
  grid.SetSelection(1, 1, L.printLastRow, L.lastPrintCol);
  grid.SetSelection(8, 2, 8, 2);
  grid.SetPageHeaderText(Report22HeaderText(now));
  grid.SetPageOptionA(true);
  // The texts that run on past the last printed column (the category names a lookup wrote)
  // get their room in it; a range then wider than a page is narrowed to the page's width.
  WidenLastColumnForRunOnTexts(grid, 1, L.printLastRow, L.lastPrintCol);
  Long printedWidth = 0;
  for (Long c = 1; c <= L.lastPrintCol; ++c) printedWidth += grid.ColWidth(c);
  if (L.fitToPages) {
    grid.FitPrintToPages(400, true, L.pagesTall, 1);
  } else if (printedWidth > kReport22WidthLimit) {
    grid.FitPrintToPages(400, true, 0, 1);
  }
  GridPageSetup paper = grid.PageSetupObject();
  paper.PaperSizeCode = g.LegalSizePaper != 0 ? 5 : 1;
  grid.ApplyPageSetup(paper);
  grid.SetPrintJobName(Report22JobName());
  return true;
}

Report22Outcome PrintReport22(WorkbookGrid& grid, const std::function<void(WorkbookGrid&)>& print) {
  Report22Outcome outcome = Report22Outcome::kPrinted;
  try {
    if (!SetUpReport22Print(grid, Now())) {
      MsgBox("Column 1 of this sheet holds no text, so it has no rows to print as Report 22.", vbOKOnly + vbExclamation,
             kReport22Title);
      outcome = Report22Outcome::kNothingToPrint;
    } else {
      print(grid);
    }
  } catch (const BasicError& e) {
    LogTrace(" frmIpicData Report 22 print: " + e.Description());
    MsgBox("Report 22 could not be printed: " + e.Description() + ".", vbOKOnly + vbExclamation, kReport22Title);
    outcome = Report22Outcome::kFailed;
  }
  grid.SetSheetTabsMode(2);
  grid.SetFocus();
  return outcome;
}

}  // namespace tw
