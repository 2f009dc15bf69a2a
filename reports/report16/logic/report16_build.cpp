#include "reports/report16/logic/report16_build.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "core/engine/pool_layers.h"
#include "core/files/history_gaps.h"
#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/helpers/report_totals.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/period_limit.h"
#include "reports/report16/logic/pool_history_config.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/logic/report16_sheets.h"

namespace tw {

namespace {

constexpr const char* kCombinedSheet = "Combined";  // the all-pool sheet, always the last

std::function<void(Integer, const String&)>& StepHook() {
  static std::function<void(Integer, const String&)> hook;
  return hook;
}

// Where the build is, for the message of a failure.
struct BuildPlace {
  Integer pool = 0;       // 0 before the first pool sheet
  bool combined = false;  // building the Combined sheet
  String step = "preparing the workbook";

  void Enter(Integer p, const String& name) {
    step = name;
    if (StepHook()) StepHook()(p, name);
  }
};

// The heading shading of the screen view: pattern 2, white on light cyan.
constexpr Integer kShadePattern = 2;
constexpr GridColor kShadeFore = 0xFFFFFF;
constexpr GridColor kShadeBack = 0xFFFF80;
constexpr GridColor kReportGridColor = 0xC0C0C0;
constexpr int kLegalPaper = 5;
constexpr int kLetterPaper = 1;
constexpr Long kExportRowHeadingWidth = 300;
constexpr Long kDataPathLongest = 85;  // a longer data path is printed in 9 points

// Opens the LIFO inventory without UNICAP column in front of the UNICAP rate: a running
// total of the column to its left (the priced increase, or the increase at cost under the
// retail method). Whole columns move, with their widths and formats, so every moved column
// keeps its look; the new column is formatted as an amount.
void InsertInventoryWithoutUnicap(WorkbookGrid& book) {
  const Integer k = MapCol(ColUnicapRate);
  if (k == 0) return;
  book.SetMaxCol(book.MaxCol() + 1);
  book.InsertCells(-1, k, -1, k, 20);
  FormatGridColumn(book, book.Sheet(), k, String(), kAmountColumnFormat, kAmountColumnWidth);
  const Report16Heading h = Report16InsertedHeading();
  for (int i = 0; i < 3; ++i) book.SetTextRC(4 + i, k, h.rows[static_cast<size_t>(i)]);

  Long last = 0;
  for (Long r = book.MaxRow(); r >= 7; --r) {
    if (!book.TextRC(r, 2).empty()) {
      last = r;
      break;
    }
  }
  if (last == 0) return;
  for (Long r = 7; r <= last; ++r) {
    book.SetNumberRC(r, k, book.NumberRC(r, k - 1) + book.NumberRC(r - 1, k));
  }
  book.SetTextRC(last + 1, MapCol(ColLifoReserve) + 2, String());
}

void WriteHeadings(WorkbookGrid& book, const Report16Variant& variant, const PoolHistoryBuildConfig& config) {
  for (Integer k = 1; k <= kReport16ColumnCount; ++k) {
    const Integer col = MapCol(static_cast<Report16Column>(k));
    if (col == 0) continue;
    const Report16Heading h = config.heading ? config.heading(static_cast<Report16Column>(k), variant)
                                             : Report16HeadingOf(static_cast<Report16Column>(k), variant);
    if (h.row4Written) book.SetTextRC(4, col, h.rows[0]);
    book.SetTextRC(5, col, h.rows[1]);
    book.SetTextRC(6, col, h.rows[2]);
  }
}

String FailureMessage(const String& report, const BuildPlace& place, const String& detail) {
  String where;
  if (place.combined) {
    where = "the Combined sheet";
  } else if (place.pool > 0) {
    where = "pool " + CStr(place.pool);
  } else {
    where = "the workbook";
  }
  return report + " stopped while building " + where + " (" + place.step + "):" + g.CrLf + detail + g.CrLf +
         g.CrLf + "The sheets shown are incomplete.";
}

// The main menu's status box as the build drives it.
struct BuildStatus {
  const Report16BuildHooks& hooks;
  String text;

  void Show() {
    if (hooks.status) hooks.status(true, text);
  }
  void Hide() {
    text.clear();
    if (hooks.status) hooks.status(false, text);
  }
};

// What every sheet of one build is built from.
struct PoolHistoryBuild {
  WorkbookGrid& book;
  const PoolHistoryBuildConfig& config;
  const Report16Variant variant;
  const Integer closed;  // the period the report shows
  const Integer shown;   // the number of columns shown
};

// One sheet of the workbook: a pool's, or the Combined sheet after the pools'.
struct SheetPlan {
  Long index = 0;
  Integer pool = 0;  // 0 on the Combined sheet
  bool combined = false;
};

// The variant of the company and report, and its column map: the screen's map
// (Report16ColumnMap) and the layout the workbook writer gets.
Report16Layout ChooseColumns() {
  Report16Layout layout;
  layout.variant = CurrentReport16Variant();
  Report16ColumnMap = BuildReport16ColumnMap(layout.variant);
  layout.map = Report16ColumnMap;
  return layout;
}

std::vector<Integer> ReportablePools(Integer closed) {
  std::vector<Integer> pools;
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    if (ReportablePool(p, closed)) pools.push_back(p);
  }
  return pools;
}

// A sheet per pool, and the Combined sheet when the report has one and there is more than
// one pool.
Long SheetCount(const std::vector<Integer>& pools, const PoolHistoryBuildConfig& config) {
  return static_cast<Long>(pools.size()) + (config.combinedSheet && pools.size() > 1 ? 1 : 0);
}

// Gives the workbook its sheets, and the sheets' arrays of the shared state their size.
void StartSheets(const PoolHistoryBuild& b, Long numSheets) {
  if (numSheets > 0) {
    b.book.SetNumSheets(numSheets);
  } else {
    // No pool to show: one sheet says so, rather than an empty workbook.
    b.book.SetNumSheets(1);
    b.book.SetSheet(1);
    b.book.SetTextRC(1, 1, g.CompanyName);
    b.book.SetTextRC(2, 1, b.variant.unicap ? b.config.titleUnicap : b.config.title);
    b.book.SetTextRC(7, 1, NoReportablePoolNote(b.closed));
  }
  g.ResizeSheetArrays(numSheets);
}

SheetPlan PlanSheet(const std::vector<Integer>& pools, Long s) {
  SheetPlan sheet;
  sheet.index = s;
  sheet.combined = s > static_cast<Long>(pools.size());
  sheet.pool = sheet.combined ? Integer{0} : pools[static_cast<size_t>(s - 1)];
  return sheet;
}

// Makes sheet s the current one with its size, grid options and print range.
void SetUpSheetView(WorkbookGrid& book, Long s, Integer closed, Integer shown) {
  book.SetSheet(s);
  book.SetGridOptionA(false);
  book.SetMaxRow(closed + 7);
  book.SetMaxCol(shown);
  book.SetGridOptionI(true);
  book.SetShowColHeading(false);
  book.SetShowRowHeading(false);
  book.SetSelection(1, 1, book.MaxRow(), book.MaxCol());
  book.UseSelectionAsPrintRange();
  book.FitPrintToPages(400, true, 1, 1);
  g.ReportZoom = static_cast<Integer>(book.ZoomPercent());
}

// The sheet's tab and row 3's label: the pool number, or "Combined".
void NameSheet(WorkbookGrid& book, const SheetPlan& sheet) {
  if (sheet.combined) {
    book.SetSheetName(sheet.index, kCombinedSheet);
    book.SetTextRC(3, 1, "All Pools Combined");
  } else {
    g.CurrentPool = sheet.pool;
    book.SetSheetName(sheet.index, CStr(sheet.pool));
    book.SetTextRC(3, 1, "Pool: " + CStr(sheet.pool));
  }
}

// Landscape pages without header or footer; a long history gets a narrower top margin.
void SetUpPages(WorkbookGrid& book, Integer closed) {
  book.SetLandscapePages(true);
  book.SetPageHeaderText(String());
  book.SetPageFooterText(String());
  book.SetPageMarginTop(closed <= 40 ? 1.0 : 0.65);
  book.SetPageMarginLeft(0.4);
  book.SetPageMarginRight(0.25);
  book.SetPageOptionD(true);
  book.SetPageOptionA(false);
  book.SetPageOptionC(true);
}

// The six bold, frozen heading rows' top: company, title, the report date and the pool's name.
void WriteSheetTop(const PoolHistoryBuild& b, const SheetPlan& sheet) {
  WorkbookGrid& book = b.book;
  book.SetSelection(1, -1, 6, -1);
  book.SetSelectionFontBold(true);
  book.SetFrozenColCount(1);
  book.SetFrozenRowCount(6);

  book.SetTextRC(1, 1, g.CompanyName);
  book.SetTextRC(2, 1, b.variant.unicap ? b.config.titleUnicap : b.config.title);
  book.SetTextRC(1, MapCol(ColLifoInventory), ShortDateText(Date() + g.ReportDateOffsetDays));
  if (!sheet.combined) book.SetTextRC(3, b.config.poolNameColumn, Trim(g.PoolName(sheet.pool)));
}

// The alignment, shading (screen view only) and borders of the rows, and every shown
// column's format and width.
void FormatSheetBody(WorkbookGrid& book, Long s) {
  const Long maxRow = book.MaxRow();
  if (maxRow - 1 >= 7) {
    book.SetSelection(7, -1, maxRow - 1, -1);
    book.AlignSelection(kHAlignRight, false, kVAlignCenter, 0);
  }
  book.SetSelection(4, -1, 6, -1);
  book.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  if (g.SavingAsExcel == 0) {
    book.SetScreenGridColor(kReportGridColor);
    g.ShadePattern = kShadePattern;
    g.ShadeForeColor = static_cast<Long>(kShadeFore);
    g.ShadeBackColor = static_cast<Long>(kShadeBack);
    book.FillSelection(kShadePattern, kShadeFore, kShadeBack);
  }

  book.SetSelection(7, 1, maxRow, book.MaxCol());
  book.DrawSelectionBorder(1, 7, 7, 7, 7, 7, 3, 4, 4, 4, 4);
  book.SetSelection(7, 2, 7, 2);

  book.SetColWidth(1, Report16ColumnWidth(ColPeriod));
  for (Integer k = 2; k <= kReport16ColumnCount; ++k) {
    const auto column = static_cast<Report16Column>(k);
    const Integer col = MapCol(column);
    if (col == 0) continue;
    FormatGridColumn(book, s, col, String(), Report16ColumnFormat(column), Report16ColumnWidth(column));
  }
}

// The period column's heading, the data path and thousands notes, and the columns' headings.
void WriteHeadingRows(const PoolHistoryBuild& b) {
  WorkbookGrid& book = b.book;
  book.SetTextRC(4, 1, " ");
  book.SetTextRC(5, 1, " ");
  book.SetTextRC(6, 1, "PERIOD");
  if (g.PrintDataPath == 1) {
    const Long c = b.config.dataPathColumn;
    book.SetTextRC(3, c, "Data path:" + g.DiskDriveDefault);
    if (b.config.smallLongDataPath && Len(g.DiskDriveDefault) > kDataPathLongest) {
      book.SetSelection(3, c, 3, c);
      book.SetSelectionFontSize(9);
    }
  }
  if (g.RoundToThousands == -3) book.SetTextRC(2, 7, kThousandsNote);
  WriteHeadings(book, b.variant, b.config);
}

// Everything of a sheet but its figures: view, status text, name, pages, heading rows and
// column formats.
void LayOutSheet(const PoolHistoryBuild& b, const SheetPlan& sheet, BuildPlace& place, BuildStatus& status) {
  place.pool = sheet.pool;
  place.combined = sheet.combined;
  place.Enter(sheet.pool, "laying out the sheet");
  SetUpSheetView(b.book, sheet.index, b.closed, b.shown);
  if (!sheet.combined) status.text = LoadingStatusText(sheet.pool, g.PoolCount);
  status.Show();
  NameSheet(b.book, sheet);
  SetUpPages(b.book, b.closed);
  WriteSheetTop(b, sheet);
  FormatSheetBody(b.book, sheet.index);
  WriteHeadingRows(b);
}

// Whether every combined figure is the pools' figures added up as their sheets show them.
bool FillCombinedSheet(const PoolHistoryBuild& b, const SheetPlan& sheet, BuildPlace& place) {
  place.Enter(sheet.pool, "combining the pools");
  g.CurrentPool = 1;
  return CalcConsolidated(b.book, b.closed);
}

// Loads the pool's history (recomputing its layers for an earlier period or the UNICAP
// variant), adds a pool with history to the combined totals (unless `addToTotals` is
// false) and fills its sheet. True when the pool shows no history although periods after
// its base are closed.
bool FillPoolSheet(const PoolHistoryBuild& b, const SheetPlan& sheet, Integer savedClosed, BuildPlace& place,
                   bool addToTotals = true) {
  const Integer p = sheet.pool;
  place.Enter(p, "loading the layer history");
  if (!Trim(g.WherePath).empty()) g.DiskDriveDefault = g.WherePath;
  const FileResult loaded = GetLapse(p, b.closed);
  if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
  if (b.closed != savedClosed || b.variant.unicap) {
    place.Enter(p, "recomputing the layers");
    engine_detail::ComputePoolLayersOrThrow(EngineRun{p, b.closed});
  }
  g.SheetHasNewHistory(sheet.index) = PoolHasHistory(b.closed) ? 0 : 1;
  const bool missing = g.SheetHasNewHistory(sheet.index) == 1 && g.PoolBasePeriod(p) < b.closed;
  if (g.SheetHasNewHistory(sheet.index) == 0 && addToTotals) {
    place.Enter(p, "adding the pool to the combined totals");
    AddPoolToTotals(p, b.closed);
  }
  place.Enter(p, "filling the sheet");
  g.GridPoolNumber = p;
  FillGrid(b.book, b.config.sheetRules, b.closed);
  return missing;
}

// The totals row (or, for a pool still without history, the note that asks for it) below
// the period rows, and the bordered rows standing for the periods before the pool's base.
void AddTotalsRows(const PoolHistoryBuild& b, const SheetPlan& sheet, BuildPlace& place) {
  WorkbookGrid& book = b.book;
  const Long s = sheet.index;
  place.Enter(sheet.pool, "adding the totals");
  Long rows = sheet.combined ? Long{b.closed} + 8 : Long{b.closed} - g.PoolBasePeriod(sheet.pool) + 9;
  book.SetMaxRow(rows);
  g.SheetLastRow(s) = static_cast<Integer>(rows);
  const Integer base = g.PoolBasePeriod(g.CurrentPool);
  if (base > 1) {
    const Long r0 = rows;
    rows = r0 + base - 1;
    book.SetMaxRow(rows);
    book.SetSelection(r0 + 1, -1, rows, -1);
    book.DrawSelectionBorder(0, 0, 0, 0, 0, 1, 3, 4, 4, 4, 4);
  }
  if (g.SheetHasNewHistory(s) == 1) {
    if (rows - 1 >= 7) book.ClearCells(7, 2, rows - 1, book.MaxCol(), kClearValues);
    book.SetTextRC(rows, 1, kNewHistoryNote);
    book.SetSelection(rows, 1, rows, 1);
    book.AlignSelection(kHAlignLeft, false, kVAlignBottom, 0);
    if (!b.variant.retail) book.SetSelectionFontSize(9);
  } else {
    CalcTotals(book, b.config.sheetRules, b.closed);
  }
}

// The paper, the export view's headings, the report's own last step and the columns
// widened to their texts.
void FinishSheet(const PoolHistoryBuild& b, const SheetPlan& sheet, BuildPlace& place) {
  WorkbookGrid& book = b.book;
  place.Enter(sheet.pool, "finishing the sheet");
  GridPageSetup paper = book.PageSetupObject();
  paper.PaperSizeCode = g.LegalSizePaper != 0 ? kLegalPaper : kLetterPaper;
  book.ApplyPageSetup(paper);
  if (g.SavingAsExcel == 1) {
    book.SetShowColHeading(true);
    book.SetShowRowHeading(true);
    book.SetRowHeadingWidth(kExportRowHeadingWidth);
  }
  if (b.config.finishSheet) {
    PoolSheetDone done;
    done.sheet = sheet.index;
    done.pool = sheet.pool;
    done.newHistory = g.SheetHasNewHistory(sheet.index) != 0;
    done.closed = b.closed;
    done.variant = b.variant;
    b.config.finishSheet(book, done);
  }
  book.RangeCommandC(4, 2, book.MaxRow(), book.MaxCol(), true);
  book.SetSelection(7, 2, 7, 2);
}

// The built workbook opens unmodified on the first sheet's first history cell.
void ShowFirstSheet(WorkbookGrid& book, Long numSheets) {
  book.SetModified(false);
  g.LastActiveSheet = 1;
  if (numSheets > 0) book.SetSheet(1);
  g.ReportSelector = 1;
  book.SetSelection(7, 2, 7, 2);
}

// The message of a build that stopped, written to the trace and shown; returned for the result.
String TellFailure(const String& report, const BuildPlace& place, const std::exception& e) {
  const BasicError* basic = dynamic_cast<const BasicError*>(&e);
  const String detail = basic ? basic->Description() : String(e.what());
  const String failure = FailureMessage(report, place, detail);
  LogTrace(" " + report + " build failed: " + failure);
  MsgBox(failure, vbOKOnly + vbCritical, report);
  return failure;
}

}  // namespace

void SetReport16StepHook(std::function<void(Integer, const String&)> hook) { StepHook() = std::move(hook); }

String NoReportablePoolNote() { return NoReportablePoolNote(g.PeriodsClosed); }

String NoReportablePoolNote(Integer closed) {
  const Integer next = closed + 1;
  if (next > kMaxPeriods) return kNoReportablePoolNote;
  String pools;
  int count = 0;
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    if (Trim(g.PoolName(p)).empty() || g.PoolBasePeriod(p) != next) continue;
    pools += (count++ > 0 ? ", " : "") + std::to_string(p);
  }
  if (count == 0) return kNoReportablePoolNote;
  const String label = Trim(g.PeriodName.Get(next));
  return String(count == 1 ? "Pool " : "Pools ") + pools + (count == 1 ? " has" : " have") +
         " its base period in " + label + ", the next period: there is no history to enter here yet. Enter the base "
         "period data on Screen 3 (\"Enter Values For " + label + " (Screen 3)\" on the Main Menu) and close " + label +
         "; from then on the history is shown and edited here.";
}

void RefreshCombinedSheet(WorkbookGrid& book, const PoolHistoryBuildConfig& config) {
  Long combined = 0;
  for (Long s = 1; s <= book.NumSheets(); ++s)
    if (book.SheetName(s) == kCombinedSheet) combined = s;
  if (combined == 0) return;
  // The current sheet, pool (with its history loaded) and running mark are back on every
  // way out: a history file that fails to load must leave neither another pool's history
  // nor the mark that stops edits from counting.
  const BuilderWritesScope builderWrites;  // the sheet's own writes are no edits of the user
  struct Restore {
    WorkbookGrid& book;
    const Long sheet;
    const Integer pool;
    ~Restore() {
      book.SetSheet(sheet);
      g.CurrentPool = pool;
      try {
        (void)GetLapse();
      } catch (const std::exception&) {
        // the refresh's own failure is what the caller hears of
      }
    }
  } restore{book, book.Sheet(), g.CurrentPool};
  StartPoolTotals(g.PeriodsClosed);
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    if (s == combined || g.SheetHasNewHistory.Get(s) != 0) continue;
    g.CurrentPool = static_cast<Integer>(Val(book.SheetName(s)));
    if (!Trim(g.WherePath).empty()) g.DiskDriveDefault = g.WherePath;
    const FileResult loaded = GetLapse();
    if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
    AddPoolToTotals(g.CurrentPool);
  }
  book.SetSheet(combined);
  g.CurrentPool = 1;
  const bool poolsAddUp = CalcConsolidated(book);
  CalcTotals(book, config.sheetRules);
  if (!poolsAddUp) PutRoundedFiguresNote(book, g.PeriodsClosed + 7, 1);
  book.SetSheet(restore.sheet);
  book.SetModified(false);
}

void RebuildPoolSheet(WorkbookGrid& book, const PoolHistoryBuildConfig& config, Long sheet, Integer period) {
  if (sheet < 1 || sheet > book.NumSheets() || book.SheetName(sheet) == kCombinedSheet) return;
  const Double poolNumber = Val(book.SheetName(sheet));
  if (!(poolNumber >= 1 && poolNumber <= g.PoolCount)) return;
  const BuilderWritesScope builderWrites;  // the build's writes are no edits of the user
  // What belongs to the screen rather than to the sheet's contents is kept; the current
  // sheet, pool (with its history loaded) and report zoom are back on every way out.
  struct Restore {
    WorkbookGrid& book;
    const Long sheet;
    const Integer pool;
    const Integer zoom;
    const Integer lastRow;
    bool done = false;
    ~Restore() {
      book.SetSheet(sheet);
      g.ReportZoom = zoom;
      g.CurrentPool = pool;
      if (!done && g.SheetLastRow.InBounds(sheet)) g.SheetLastRow(sheet) = lastRow;
      try {
        (void)GetLapse();
      } catch (const std::exception&) {
        // the rebuild's own failure is what the caller hears of
      }
    }
  } restore{book, book.Sheet(), g.CurrentPool, g.ReportZoom, g.SheetLastRow.Get(sheet)};
  const GridSheet& old = book.SheetData(sheet);
  const int zoom = old.ZoomPercent();
  const bool locked = old.Locked();
  const bool selected = old.Selected();
  const Integer savedClosed = g.PeriodsClosed;

  const Report16Layout layout = ChooseColumns();
  const PoolHistoryBuild build{book, config, layout.variant, period, Report16ShownColumns(layout.variant)};
  const SheetPlan plan{sheet, static_cast<Integer>(poolNumber), false};
  // A new, empty sheet in its place: every cell, format, width and the inserted columns of
  // the old one go with it.
  book.AddSheets(sheet, 1);
  book.RemoveSheets(sheet + 1, 1);
  const Report16BuildHooks noStatus;
  BuildStatus status{noStatus, String()};
  BuildPlace place;
  LayOutSheet(build, plan, place, status);
  FillPoolSheet(build, plan, savedClosed, place, false);
  AddTotalsRows(build, plan, place);
  FinishSheet(build, plan, place);
  book.SetSheet(sheet);
  book.SetZoomPercent(zoom);
  book.SetSheetLocked(locked);
  book.SetSheetIsSelected(sheet, selected);
  book.SetSelection(7, 2, 7, 2);
  book.SetGridOptionI(true);
  book.SetModified(false);
  restore.done = true;
}

namespace {

// The history file that holds history at all ("" for none): an empty one is a new
// company's, whose history is still to be entered (and is being entered when the report
// opens for it), so nothing is said of it.
String FileHoldingHistory() {
  for (const char* name : {kLayerHistoryFileName, kBhistFileName}) {
    try {
      if (FileExists(g.DiskDriveDefault + name) && FileLength(g.DiskDriveDefault + name) > 0) return name;
    } catch (const std::exception&) {
      // a file that cannot be looked at tells nothing here
    }
  }
  return String();
}

}  // namespace

String MissingHistoryWarning(const std::vector<Integer>& pools, Integer closed) {
  if (pools.empty()) return String();
  const String file = FileHoldingHistory();
  if (file.empty()) return String();
  String list;
  for (size_t i = 0; i < pools.size(); ++i) list += (i > 0 ? ", " : "") + std::to_string(pools[i]);
  const bool one = pools.size() == 1;
  return String(one ? "Pool " : "Pools ") + list + (one ? " shows" : " show") +
         " no layer history although periods up to " + Trim(g.PeriodName.Get(closed)) + " are closed: the history file " +
         file + " holds no records for " + (one ? "it" : "them") + "." + g.CrLf + g.CrLf +
         "If this history was entered before, the file has been cut short or damaged: restore the company folder from a "
         "backup before saving anything. Otherwise enter the history on " + (one ? "its sheet" : "their sheets") +
         " (Input/Edit Historical Data on the Main Menu).";
}

String LoadingStatusText(Integer pool, Integer poolCount) {
  return "Loading Pool " + Str(pool) + " of " + CStr(poolCount) + "...Please Be Patient.";
}

String Report16Title(bool unicap) {
  return unicap ? "LIFO HISTORY WITH UNICAP COSTS     REPORT 16 " : "LIFO INVENTORY HISTORY SCHEDULE     REPORT 16";
}

PoolHistoryBuildConfig Report16BuildConfig() {
  PoolHistoryBuildConfig c;
  c.reportName = "Report 16";
  c.title = Report16Title(false);
  c.titleUnicap = Report16Title(true);
  c.selectedPeriod = []() -> Integer& { return g.SelectedPeriod; };
  c.combinedSheet = true;
  c.poolNameColumn = 2;
  c.dataPathColumn = 5;
  c.smallLongDataPath = true;
  c.heading = Report16HeadingOf;
  c.finishSheet = [](WorkbookGrid& book, const PoolSheetDone& done) {
    if (done.variant.unicap) InsertInventoryWithoutUnicap(book);
  };
  return c;
}

Report16BuildResult BuildReport16Workbook(WorkbookGrid& book, const Report16BuildHooks& hooks) {
  return BuildPoolHistoryWorkbook(book, Report16BuildConfig(), hooks);
}

Report16BuildResult BuildPoolHistoryWorkbook(WorkbookGrid& book, const PoolHistoryBuildConfig& config,
                                             const Report16BuildHooks& hooks) {
  Report16BuildResult result;
  // Every pool's history comes from the same files: read them once for the whole build.
  LayerHistoryBatch historyReadOnce;
  BuildStatus status{hooks, String()};
  BuildPlace place;
  Integer& selectedPeriod = config.selectedPeriod();
  LogTrace(" " + config.reportName + " build: selected period = " + CStr(selectedPeriod) +
           "  WithUnicap = " + String(g.WithUnicap));
  const Integer savedClosed = g.PeriodsClosed;
  const Integer closed = ReportPeriod(selectedPeriod);

  try {
    g.AltDisplay = 0;
    StartPoolTotals(closed);
    result.hidePrintAll = g.PoolCount == 1;
    result.layout = ChooseColumns();
    const PoolHistoryBuild build{book, config, result.layout.variant, closed,
                                 Report16ShownColumns(result.layout.variant)};
    const std::vector<Integer> pools = ReportablePools(closed);
    const Long numSheets = SheetCount(pools, config);
    result.sheets = numSheets;
    result.period = closed;
    StartSheets(build, numSheets);
    // From here the sheets' writes are no edits of the user. A completed build leaves the
    // mark for the screen's load to clear once every sheet is built; a failed one puts back
    // the mark it found.
    BuilderWritesScope builderWrites;
    book.SetModified(true);

    std::vector<Integer> missingHistory;  // pools with closed periods after their base but no history
    for (Long s = 1; s <= numSheets; ++s) {
      const SheetPlan sheet = PlanSheet(pools, s);
      LayOutSheet(build, sheet, place, status);
      result.layout.sheets = s;
      bool poolsAddUp = true;
      if (sheet.combined) {
        poolsAddUp = FillCombinedSheet(build, sheet, place);
      } else if (FillPoolSheet(build, sheet, savedClosed, place)) {
        missingHistory.push_back(sheet.pool);
      }
      AddTotalsRows(build, sheet, place);
      if (!poolsAddUp) PutRoundedFiguresNote(book, Long{closed} + 7, 1);
      FinishSheet(build, sheet, place);
    }

    place = BuildPlace{};
    // A pool added after its base period was closed is told as the main menu tells it:
    // history to enter, not a damaged file.
    const std::vector<Integer> toEnter = missingHistory.empty() ? std::vector<Integer>() : FindHistoryGaps().toEnter;
    std::vector<Integer> damaged;
    std::vector<Integer> notEntered;
    for (Integer p : missingHistory)
      (std::find(toEnter.begin(), toEnter.end(), p) != toEnter.end() ? notEntered : damaged).push_back(p);
    result.historyWarning = MissingHistoryWarning(damaged, closed);
    if (!notEntered.empty() && !FileHoldingHistory().empty()) result.historyToEnter = HistoryToEnterText(notEntered);
    result.hideEditMenus = selectedPeriod > 0 && (build.variant.unicap || selectedPeriod < savedClosed);
    ShowFirstSheet(book, numSheets);
    status.Hide();
    book.SetGridOptionI(true);
    result.completed = true;
    builderWrites.KeepMark();
    return result;
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const std::exception& e) {
    status.Hide();
    result.failure = TellFailure(config.reportName, place, e);
    return result;
  }
}

}  // namespace tw
