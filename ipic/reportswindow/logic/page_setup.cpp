/*
 * Prepares the report sheets for paper at load time and again for the two print commands, which
 * hand each sheet to a caller's print function. For a sheet, FindPrintExtent measures the used
 * area, CommonPart sets print range and margins, and a layout chosen by sheet number then
 * overrides what it needs, so that order matters. The page count of Report 25 is worked out by
 * SetUpReportPages and read by the print commands, so the load's setup has to run first. Sheets
 * the caller reports as kept skip the layout steps.
 */
#include "ipic/reportswindow/logic/page_setup.h"

#include <cmath>
#include <algorithm>
#include <vector>

#include "core/state/layer_pricing.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

namespace {

// Both values stay 0 until a scan finds text, so code that turns them into a range raises them to
// at least 1.
struct Extent {
  Long lastRow = 0;
  Long lastCol = 0;
};

// The top margin is missing because the layouts set it themselves.
struct Margins {
  double left, right, bottom, footer;
};

// Only the bottom margin differs between the passes. Report23Layout replaces it again, so a change
// here does not reach Reports 23 and 24.
Margins CommonMargins(PagePass pass) {
  switch (pass) {
    case PagePass::kLoad:
      return {1.2, 0.5, 0.6, 0.4};
    case PagePass::kPrintSheet:
      return {1.2, 0.5, 0.9, 0.4};
    case PagePass::kPrintAll:
      break;
  }
  return {1.2, 0.5, 1.0, 0.4};
}

// The text is not trimmed here, so a cell that returns only blanks counts as filled.
bool TextIn(const WorkbookGrid& grid, Long row, Long col) { return !grid.TextRC(row, col).empty(); }

// The last row and column to print of the current sheet `sheet`; the values carry over
// from one sheet to the next within a pass.
void FindPrintExtent(WorkbookGrid& grid, PagePass pass, Long sheet, Extent& e) {
  // The limit is set on the grid itself, not just on the scan, and has to come before the loop
  // reads MaxRow.
  if (pass == PagePass::kPrintSheet && grid.MaxRow() > 3000) grid.SetMaxRow(3000);
  for (Long r = grid.MaxRow(); r >= 1; --r) {
    if (TextIn(grid, r, 1) || (pass == PagePass::kPrintSheet && TextIn(grid, r, 2))) {
      e.lastRow = r;
      break;
    }
  }
  // The width comes from row 7, the last heading row; the adjustments below allow for columns that
  // have no heading there.
  for (Long c = grid.MaxCol(); c >= 1; --c) {
    if (TextIn(grid, 7, c)) {
      e.lastCol = c;
      break;
    }
  }
  if (pass == PagePass::kPrintSheet) {
    if (sheet == 4 && e.lastCol < 6) e.lastCol = 6;
    if (sheet == 1 && e.lastCol < 9) e.lastCol = 9;
    if (sheet == 3 || sheet == 6) e.lastCol += 2;
  } else {
    if ((sheet == 1 || sheet == 4) && e.lastCol < 9) e.lastCol = 9;
    if (sheet == 3 || sheet == 6) e.lastCol += 1;
  }
  // Adds at most one column when a data row has text just right of the last heading: with lastCol
  // 11, a text in row 20, column 12 makes it 12. Without the break the test would move on to
  // column 13 and could widen again.
  const bool widen = (sheet == 2 || sheet == 4) && (pass != PagePass::kLoad || g.TenPercentPools(0) == 0);
  if (widen) {
    for (Long r = 8; r <= e.lastRow; ++r) {
      if (TextIn(grid, r, e.lastCol + 1)) {
        ++e.lastCol;
        break;
      }
    }
  }
  if (pass == PagePass::kPrintSheet && sheet == 5 && e.lastCol < 9) e.lastCol = 9;
}

// Runs before the layout functions, whose own margins and footers must win over these.
void CommonPart(WorkbookGrid& grid, PagePass pass, const Extent& e) {
  // The lower bound of 1 turns an empty sheet into a one-cell range instead of an invalid one.
  grid.SetSelection(1, 1, std::max<Long>(e.lastRow, 1), std::max<Long>(e.lastCol, 1));
  grid.UseSelectionAsPrintRange();
  // A text that runs on past the last printed column (a long "INDEX USED(...)" or "MISSING
  // INDEX" note right of the data) gets its room in that column, so that every pass prints
  // it whole.
  WidenLastColumnForRunOnTexts(grid, 1, std::max<Long>(e.lastRow, 1), std::max<Long>(e.lastCol, 1));
  const Margins m = CommonMargins(pass);
  grid.SetPageMarginLeft(m.left);
  grid.SetPageMarginRight(m.right);
  grid.SetPageMarginBottom(m.bottom);
  grid.SetFooterMargin(m.footer);
  grid.SetPageHeaderText("");
}

void RepeatHeadingRows(WorkbookGrid& grid, Long first, Long last) {
  grid.SetSelection(first, -1, last, -1);
  grid.UseSelectionAsRepeatTitles();
}

// In the "Print Sheet" pass the footer is left alone, so the caller decides on it. Repeated titles
// are cleared because the sheet is fitted to a single page.
void Report23SLayout(WorkbookGrid& grid, PagePass pass) {
  grid.SetRepeatTitlesText("");
  if (pass == PagePass::kLoad) grid.SetPageFooterText(kPageFooterPaged);
  if (pass == PagePass::kPrintAll) grid.SetPageFooterText("");
  grid.SetLandscapePages(true);
  grid.SetPageOptionA(true);
  grid.SetPageMarginTop(1);
  grid.FitPrintToPages(400, true, 1, 1);
}

void Report23Layout(WorkbookGrid& grid, PagePass pass, bool report24) {
  // The count comes from the rows of Report 23 and also serves Report 24 and the inflator twins; a
  // count of 0 becomes one page.
  const int pages = std::max<int>(g.noPages23, 1);
  grid.FitPrintToPages(400, true, pages, 1);
  grid.SetPageMarginTop(0.5);
  if (pass == PagePass::kLoad) {
    if (report24) grid.SetPageMarginBottom(0.5);
    grid.SetPageFooterText(kPageFooterPaged);
  } else {
    // These replace the margins from CommonPart: the bottom is 1.0 only for Report 23 in "Print
    // all Sheets", otherwise 0.9.
    grid.SetPageMarginBottom(pass == PagePass::kPrintSheet || report24 ? 0.9 : 1.0);
    grid.SetFooterMargin(pass == PagePass::kPrintSheet ? 0.4 : 0.5);
    if (!report24) {
      LogTrace(String(pass == PagePass::kPrintSheet ? "+++++++ 12 ++++++++ noPages23 in frmIpicRpts ++++++++++++++++   "
                                                    : "+++++++ 1 ++++++++ noPages23 in frmIPICRpts ++++++++++++++++   ") +
               CStr(g.noPages23) + "  " + LogTimeText());
    }
    grid.SetPageFooterText(g.noPages23 > 1 ? kPageFooterPaged : "");
  }
  grid.SetPageHeaderText("");
  grid.SetLandscapePages(false);
  RepeatHeadingRows(grid, 4, 7);
}

// Used by "Print Sheet" for sheets 4 and 5. It sets its own print range when Report26Kind is
// positive, so it has to follow CommonPart.
void ShortReportLayout(WorkbookGrid& grid, const Extent& e) {
  grid.SetRepeatTitlesText("");
  int pages = 1;
  const Long used = grid.LastUsedRow();
  if (used > 55) {
    // One is added before rounding to the nearest whole number: 56 rows give 2.02 and so 2 pages,
    // 100 rows give 2.82 and so 3.
    pages = static_cast<int>(std::nearbyint(static_cast<double>(used) / 55.0 + 1.0));
    grid.SetPageFooterText(kPageFooterPaged);
    RepeatHeadingRows(grid, 5, 6);
  } else {
    grid.SetPageFooterText("");
  }
  grid.SetLandscapePages(false);
  grid.SetPageOptionA(true);
  grid.SetPageMarginTop(1);
  grid.FitPrintToPages(400, true, pages, 1);
  // Takes in one row below the last one found and drops the footer chosen above, so this block
  // must stay after the page count.
  if (g.Report26Kind > 0) {
    grid.SetSelection(1, 1, e.lastRow + 1, std::max<Long>(e.lastCol, 1));
    grid.UseSelectionAsPrintRange();
    grid.SetPageFooterText("");
  }
  // The titles that run on to the last printed column get their room there.
  WidenLastColumnForRunOnTexts(grid, 1, e.lastRow + 1, std::max<Long>(e.lastCol, 1));
}

// The layout of report sheet k of the load and "Print all Sheets".
void ReportLayout(WorkbookGrid& grid, PagePass pass, Long k) {
  // A report and its inflator twin share a layout: sheets 1 and 4, 2 and 5, 3 and 6. Other numbers
  // change nothing.
  if (k == 1 || k == 4) Report23SLayout(grid, pass);
  if (k == 2 || k == 5) Report23Layout(grid, pass, false);
  if (k == 3 || k == 6) Report23Layout(grid, pass, true);
}

bool SheetNamed(const WorkbookGrid& grid, Long sheet, const char* name) {
  // The range is tested first, so a number outside the workbook gives false without asking for its
  // name. Only trailing blanks are ignored.
  return sheet >= 1 && sheet <= grid.NumSheets() && RTrim(grid.SheetName(sheet)) == name;
}

// Calling an empty std::function throws, so it is tested first; without a callback no sheet counts
// as kept.
bool Kept(const KeptPageSetup& kept, Long sheet) { return kept && kept(sheet); }

// The heading rows (4 to 7) of the current sheet print whole.
void WidenToReportHeadings(WorkbookGrid& grid) { WidenColumnsToTheirHeadings(grid, 4, 7, grid.LastCol()); }

// Prints sheet `sheet` alone under `title`.
bool PrintOne(WorkbookGrid& grid, Long sheet, const String& title, const SheetPrint& print,
              const KeptPageSetup& kept) {
  grid.SetSheet(sheet);
  // The print function prints the selected sheets, so this one must be the only one selected.
  for (Long s = 1; s <= grid.NumSheets(); ++s) grid.SetSheetIsSelected(s, s == sheet);
  if (!Kept(kept, sheet)) {
    WidenToReportHeadings(grid);
    ApplyPaperSize(grid);
  }
  grid.SetPrintJobName(g.ReportFilePrefix + title);
  // Clears a sheet job name that "Print Sheet" may have left; here the title goes through
  // SetPrintJobName.
  grid.SetSheetPrintJobName("");
  return print(grid);
}

}  // namespace

// Returns a reference so that SetUpReportPages can assign through it. It is 0 until an extra sheet
// has been set up.
Integer& Report25Pages() {
  static Integer pages = 0;
  return pages;
}

// Depends on the pricing method alone, not on the workbook, so loops over this count also check
// NumSheets.
Long ReportSheetCount() { return RunsInflatorIndex(g.LayerPricingMethod) ? 6 : 3; }

// Goes by position, not by name, so the sheet found may be Report 25 or Report 26: with three
// report sheets a fourth gives 4, and none gives 0.
Long ExtraSheetOf(const WorkbookGrid& grid) {
  const Long n = ReportSheetCount();
  return grid.NumSheets() > n ? n + 1 : 0;
}

void ApplyPaperSize(WorkbookGrid& grid) {
  // The current setup is read, changed in one field and written back, so the other page settings
  // survive.
  GridPageSetup setup = grid.PageSetupObject();
  setup.PaperSizeCode = g.LegalSizePaper != 0 ? 5 : 1;
  grid.ApplyPageSetup(setup);
}

void SetUpReportPages(WorkbookGrid& grid, Long report25Rows, Integer rowsPerPage) {
  grid.SetSheet(1);
  FitSummaryColumnWidths(grid);
  grid.SetGridOption('C', true);
  grid.SetGridOption('B', true);
  grid.SetSelection(8, 3, 8, 3);

  const Long extra = ExtraSheetOf(grid);
  if (extra != 0) {
    grid.SetSheet(extra);
    grid.SetPageMarginRight(0.5);
    grid.SetPageMarginBottom(0.6);
    grid.SetFooterMargin(0.4);
    grid.SetPageHeaderText("");
    grid.SetPageFooterText("&A");
    // The first case wins whatever rowsPerPage is. With 60 rows per page, 40 rows print landscape
    // on one page, 50 portrait on one, and 130 portrait on the number PagesFor gives, with rows 5
    // and 6 repeated.
    if (report25Rows < 45) {
      grid.SetLandscapePages(true);
      grid.SetPageMarginTop(1.2);
      grid.SetPageMarginLeft(0.5);
      Report25Pages() = 1;
      grid.FitPrintToPages(400, true, 1, 1);
    } else {
      grid.SetLandscapePages(false);
      grid.SetPageMarginLeft(1.2);
      grid.SetPageMarginTop(1);
      if (report25Rows <= rowsPerPage) {
        Report25Pages() = 1;
        grid.FitPrintToPages(400, true, 1, 1);
      } else {
        Report25Pages() = PagesFor(report25Rows, rowsPerPage);
        grid.FitPrintToPages(400, true, Report25Pages(), 1);
        grid.SetPageFooterText(kPageFooterPaged);
        RepeatHeadingRows(grid, 5, 6);
      }
    }
    grid.SetPageOptionA(true);
  }
  Extent e;
  // Counting down decides which sheet's extent carries over to which, and leaves sheet 1 current
  // at the end.
  for (Long k = ReportSheetCount(); k >= 1; --k) {
    if (k > grid.NumSheets()) continue;
    grid.SetSheet(k);
    // Widths for the headings come first, because CommonPart afterwards widens the last column for
    // run-on texts.
    WidenToReportHeadings(grid);
    FindPrintExtent(grid, PagePass::kLoad, k, e);
    CommonPart(grid, PagePass::kLoad, e);
    ReportLayout(grid, PagePass::kLoad, k);
    ApplyPaperSize(grid);
    grid.SetSelection(8, 3, 8, 3);
  }
}

// The tests are not exclusive and the last match wins: with the inflator index, sheet 4 first gets
// a Report 25 or 26 title and then the one chosen by "Report 23S-I". A number above 8 gives an
// empty title.
String PrintSheetJobTitle(const WorkbookGrid& grid, Long sheet) {
  String title;
  if (sheet == 1) title = "Report23S ";
  if (sheet == 2) title = "Report23 ";
  if (sheet == 3) title = "Report24 ";
  if (sheet == 4) title = SheetNamed(grid, 4, "Report 25") ? "Report 25" : "Report26 ";
  if (sheet == 5 && g.Report26Kind > 0) title = "Report26 ";
  if (sheet == 4 && RunsInflatorIndex(g.LayerPricingMethod)) title = SheetNamed(grid, 4, "Report 23S-I") ? "Report 23S-I" : "Report26";
  if (sheet == 5 && RunsInflatorIndex(g.LayerPricingMethod)) title = SheetNamed(grid, 5, "Report 23-I") ? "Report23-I " : "Report26";
  if (sheet == 6) title = SheetNamed(grid, 6, "Report 24-I") ? "Report24-I " : "Report26";
  if (sheet == 7) title = SheetNamed(grid, 7, "Report 25") ? "Report 25" : "Report26";
  if (sheet == 8) title = "Report26";
  return title;
}

bool PrintSelectedReportSheets(WorkbookGrid& grid, const SheetPrint& print, const KeptPageSetup& kept) {
  const Long n = grid.NumSheets();
  const Long extra = ExtraSheetOf(grid);
  std::vector<bool> chosen(static_cast<size_t>(n + 1), false);  // one flag per sheet
  if (!Kept(kept, grid.Sheet())) grid.SetPageFooterText("");
  // The choice is saved before the tabs are cleared, because printing selects one sheet at a time.
  for (Long k = n; k >= 1; --k) chosen[static_cast<size_t>(k)] = grid.SheetIsSelected(k);
  for (Long k = n; k >= 1; --k) grid.SetSheetIsSelected(k, false);
  Extent e;
  bool ok = true;
  for (Long k = n; k >= 1 && ok; --k) {
    grid.SetSheet(k);
    if (!chosen[static_cast<size_t>(k)]) continue;
    for (Long s = 1; s <= n; ++s) grid.SetSheetIsSelected(s, s == k);
    // Kept sheets are measured too, since their extent may carry over to the next chosen sheet.
    FindPrintExtent(grid, PagePass::kPrintSheet, k, e);
    // A sheet whose page the user set up prints as the user set it up.
    const bool own = !Kept(kept, k);
    if (own) {
      WidenToReportHeadings(grid);
      CommonPart(grid, PagePass::kPrintSheet, e);
      if (k == 1) Report23SLayout(grid, PagePass::kPrintSheet);
      if (k == 2) Report23Layout(grid, PagePass::kPrintSheet, false);
      if (k == 3 || k == 6) Report23Layout(grid, PagePass::kPrintSheet, true);
      if (k == 4 || k == 5) ShortReportLayout(grid, e);
      // Must follow the layout, which has just set a page count of its own; the count from the
      // load replaces it.
      if (k == extra && Report25Pages() > 1) grid.FitPrintToPages(400, true, Report25Pages(), 1);
      ApplyPaperSize(grid);
    }
    grid.SetSheetPrintJobName(g.ReportFilePrefix + PrintSheetJobTitle(grid, k));
    if (own && g.SkipPrintDialog != 1.0f && (k == 1 || SheetNamed(grid, k, "Report 26"))) grid.SetPageFooterText("");
    ok = print(grid);
  }
  if (!ok) return false;
  // Reached only when every print succeeded. Going down, tabs 2 and 5 are selected again in the
  // order 5, 2, which leaves 2 current.
  for (Long k = n; k >= 1; --k) {
    grid.SetSheetIsSelected(k, false);
    if (chosen[static_cast<size_t>(k)]) {
      grid.SetSheetIsSelected(k, true);
      grid.SetSheet(k);
    }
  }
  return true;
}

bool PrintAllReportSheets(WorkbookGrid& grid, const SheetPrint& print, const KeptPageSetup& kept) {
  const Long remembered = grid.Sheet();
  const Long reportSheets = ReportSheetCount();
  const Long extra = ExtraSheetOf(grid);
  // The layouts are set again only when no extra sheet follows the reports; otherwise the report
  // sheets print with the setup they already have.
  if (extra == 0) {
    Extent e;
    for (Long k = reportSheets; k >= 1; --k) {
      if (k > grid.NumSheets() || Kept(kept, k)) continue;
      grid.SetSheet(k);
      FindPrintExtent(grid, PagePass::kPrintAll, k, e);
      CommonPart(grid, PagePass::kPrintAll, e);
      ReportLayout(grid, PagePass::kPrintAll, k);
      if (g.Report26Kind > 0 && (k == 4 || k == 5)) {
        grid.SetSelection(1, 1, std::max<Long>(e.lastRow, 1), std::max<Long>(e.lastCol, 1));
        grid.UseSelectionAsPrintRange();
        grid.SetPageFooterText("");
        grid.SetLandscapePages(false);
      }
      if (SheetNamed(grid, k, "Report 26")) grid.SetPageFooterText("");
      grid.SetSelection(8, 3, 8, 3);
    }
  }
  grid.SetSheet(1);
  if (!Kept(kept, 1)) grid.SetPageFooterText("");
  // Indexed by sheet number, so entry 0 is a filler; the six titles match the largest
  // ReportSheetCount.
  static const char* const kTitles[] = {"", "Report23S", "Report23", "Report24", "Report23S-I", "Report23-I", "Report24-I"};
  for (Long k = 1; k <= reportSheets && k <= grid.NumSheets(); ++k) {
    if (!PrintOne(grid, k, kTitles[k], print, kept)) return false;
  }
  const bool automated = g.AutoPrintMode != 0;
  // Looks at no more than two sheets after the reports and tells them apart by name; one with
  // another name is skipped.
  for (Long k = reportSheets + 1; k <= reportSheets + 2 && k <= grid.NumSheets(); ++k) {
    if (SheetNamed(grid, k, "Report 25")) {
      // The sheet is made current before PrintOne does so, because FitPrintToPages acts on the
      // current sheet.
      grid.SetSheet(k);
      if (Report25Pages() > 1 && !Kept(kept, k)) grid.FitPrintToPages(400, true, Report25Pages(), 1);
      if (!PrintOne(grid, k, "Report25", print, kept)) return false;
    } else if (SheetNamed(grid, k, "Report 26") && !automated) {
      if (!PrintOne(grid, k, "Report26", print, kept)) return false;
    }
  }
  for (Long s = 1; s <= grid.NumSheets(); ++s) grid.SetSheetIsSelected(s, false);
  // Falls back to sheet 1 when the remembered number no longer fits the workbook.
  grid.SetSheet(remembered >= 1 && remembered <= grid.NumSheets() ? remembered : 1);
  return true;
}

}  // namespace tw
