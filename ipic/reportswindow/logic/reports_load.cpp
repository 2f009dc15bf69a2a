#include "ipic/reportswindow/logic/reports_load.h"

#include <cmath>
#include <vector>

#include "core/files/ipic_info.h"
#include "ipic/computations/run_index.h"
#include "core/state/layer_pricing.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/reportswindow/logic/page_setup.h"
#include "ipic/reportswindow/logic/reports_file.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"
#include "workbook/import/ipic_reports_import.h"

namespace tw {

namespace {

constexpr const char* kInvalidFile = "Invalid file.";

// A step of the load that failed: its name and the error's text.
struct LoadStepFailure {
  String step;
  String text;
};

// A saved reports workbook of the company is there, or could not be looked for (its folder
// cannot be listed and the name is not there as spelt): it is kept, and taken, as one that is
// there, its read saying why it cannot be read. No new workbook is saved beside it.
bool SavedWorkbookMayExist(const String& path) { return ExistQuietly(path) || FileMayExist(path); }

}  // namespace

void SelectRange(WorkbookGrid& grid, Long r1, Long r2, Long c1, Long c2) {
  grid.SetSelectionFirstRow(r1);
  grid.SetSelectionLastRow(r2);
  grid.SetSelectionFirstCol(c1);
  grid.SetSelectionLastCol(c2);
}

Integer PagesFor(Long rows, Integer rowsPerPage) {
  if (rowsPerPage <= 0 || rows <= rowsPerPage) return 1;
  return static_cast<Integer>(rows / rowsPerPage + 1);
}

void HideHeadingBars(WorkbookGrid& grid) {
  grid.SetRowHeadingWidth(300);
  if (g.SavingAsExcel == 0) {  // the export keeps the heading bars
    grid.SetShowColHeading(false);
    grid.SetShowRowHeading(false);
  }
}

void ApplyGridDisplay(WorkbookGrid& grid) {
  grid.SetGridOptionI(true);
  HideHeadingBars(grid);
  grid.SetSheetTabsMode(2);
}

void FitSummaryColumnWidths(WorkbookGrid& grid) {
  const Long maxRow = grid.MaxRow();
  const Long maxCol = grid.MaxCol();
  if (maxRow >= 6 && maxCol >= 3) grid.RangeCommandC(6, 3, maxRow, maxCol, true);
  for (Long j = 3; j <= maxCol; ++j) {
    const Long least = grid.NumberRC(8, j) >= 3 ? 2800 : 2600;  // dollars, else indexes
    if (grid.ColWidth(j) < least) grid.SetColWidth(j, least);
  }
}

IpicReportsLoad::IpicReportsLoad(WorkbookGrid& grid, IpicReportsHost& host) : grid_(grid), host_(host) {}

void IpicReportsLoad::Tell(const String& text, const String& title) {
  LogTrace(title + ": " + text);
  if (g.AutoPrintMode != 0) return;  // automated printing never waits on a message
  MsgBox(text, vbOKOnly, title);
}

bool IpicReportsLoad::Run() {
  // Runs one step under the load's trap; false when the load must end.
  auto step = [&](const char* name, const std::function<void()>& fn) {
    try {
      fn();
      return true;
    } catch (const BasicError& e) {
      if (e.Number() == kErrCancel) {
        cancelled = true;
        return false;
      }
      if (e.Description() == kInvalidFile) return true;
      failure = String("The IPIC reports could not be shown: the step \"") + name + "\" failed: " +
                e.Description();
      return false;
    } catch (const std::exception& e) {
      failure = String("The IPIC reports could not be shown: the step \"") + name + "\" failed: " + e.what();
      return false;
    }
  };

  bool ok = step("window set-up", [&] { Prelude(); });
  if (ok) {
    if (g.IpicRunViewOnly != 0) {
      ok = step("open the saved reports", [&] {
        if (!OpenSavedWorkbook()) RaiseError(kErrCancel);
      });
      if (ok) ok = step("view-only set-up", [&] { ViewOnly(); });
    } else {
      ok = step("sheets", [&] { NameSheets(); });
      if (ok && RunsInflatorIndex(g.LayerPricingMethod)) ok = step("Report 23S-I", [&] { FillReport23SISheet(); });
      if (ok) ok = step("column widths of Report 23S", [&] { SetSummaryColumnWidths(); });
      if (ok) ok = step("Report 23S", [&] { FillReport23SSheet(); });
      if (ok) ok = step("Report 23", [&] { FillReport23Sheet(false); });
      if (ok) ok = step("Report 24", [&] { FillReport24Sheet(false); });
      if (ok && RunsInflatorIndex(g.LayerPricingMethod)) {
        ok = step("Report 23-I", [&] { FillReport23Sheet(true); });
        if (ok) ok = step("Report 24-I", [&] { FillReport24Sheet(true); });
      }
      if (ok) ok = step("column adjustments", [&] { AdjustReportColumns(); });
      if (ok) ok = step("methods notes", [&] { WriteIpicMethodsNotes(); });
      if (ok) ok = step("close the data input screen", [&] { host_.CloseDataInputScreen(); });
      if (ok) ok = step("Report 25", [&] { FillReport25Sheet(); });
      if (ok) ok = step("Report 26", [&] { FillReport26Sheet(); });
      if (ok) ok = step("page setup", [&] { SetUpReportPages(); });
      if (ok) ok = step("save the reports workbook", [&] { Render(); });
    }
  }
  if (ok) ok = step("totals row", [&] { Tail(); });
  if (ok) ok = step("look-only sheets", [&] { LockReportSheets(grid_); });
  if (!ok) {
    g.IpicStatus = IpicRunAbandoned;
    closeButtonsShown = false;
    if (!cancelled && !failure.empty()) Tell(failure, "IPIC Reports");
    return false;
  }
  return true;
}

void IpicReportsLoad::Prelude() {
  host_.SetFrameCaption("IPIC REPORTS FOR            " + g.CompanyName);
  RowsPerPage = g.LegalSizePaper != 0 ? 90 : 65;
  ApplyGridDisplay(grid_);
  host_.SetCloseCaption("Close " + g.PeriodName(g.PeriodsClosed + 1));

  const bool fullFactor = InflationFactorIsFull(g.InflationFactorPercent());
  CumulativeOption = g.Multiply80PercentCumulative();
  // The run handed the block's indexes over by the same rule.
  const IndexBlockSettings block = IndexBlockSettingsOfRun(g.IpicRunViewOnly != 0);
  IndexBlockShown = tw::IndexBlockShown(block) ? 1 : 0;
  HistoryPresent = block.historyPresent;
  if (!HistoryPresent) closeButtonsShown = false;
  if (!block.periodShown || block.autoPoolNumbers) CumulativeOption = 0;
  ProFormaLoaded = g.ProFormaIndexesLoaded > 0 ? 1 : 0;
  FullFactorNoProForma = (IndexBlockShown == 1 && fullFactor && ProFormaLoaded == 0) ? 1 : 0;
}

void IpicReportsLoad::NameSheets() {
  if (RunsInflatorIndex(g.LayerPricingMethod)) {
    grid_.SetNumSheets(6);
    grid_.SetSheetName(kSheet23SI, "Report 23S-I");
    grid_.SetSheetName(kSheet23I, "Report 23-I");
    grid_.SetSheetName(kSheet24I, "Report 24-I");
  } else {
    grid_.SetNumSheets(3);
  }
  grid_.SetSheetName(kSheet23S, "Report 23S");
  grid_.SetSheetName(kSheet23, "Report 23");
  grid_.SetSheetName(kSheet24, "Report 24");

  LifoResultsShown = 0;
  if (g.IpicPeriod == g.PeriodsClosed + 1 && HistoryPresent) {
    if (g.RetailOrCost == CostMethod) {
      LifoResultsShown = 1;
    } else if (g.RetailOrCost == RetailMethod &&
               (g.SecondDollarColumn != 0 ||
                NextPeriodInputsFileSaved())) {
      LifoResultsShown = 1;
    }
  }
  // A run whose pools the company did not keep is shown alone: no LIFO figure is worked out
  // from inputs of other pools beside its pools.
  if (g.RunPoolsDeclined != 0) LifoResultsShown = 0;
}

void IpicReportsLoad::SetUpReportPages() { tw::SetUpReportPages(grid_, Report25Rows, RowsPerPage); }

void IpicReportsLoad::Render() {
  grid_.SetSheet(kSheet23S);
  SaveWorkbook();
  g.ProFormaCumIndex.Clear();
  if (g.SavedPoolCount > 0) g.PoolCount = g.SavedPoolCount;
  if (g.Multiply80PercentCumulative() != 0) g.Multiply80PercentCumulative() = std::abs(g.Multiply80PercentCumulative());
  g.CostCompsApplied = 0;
  // A run that wrote nothing (no pool with dollars, a pool without an index, pools declined)
  // hands nothing to a close or to Screen 3: the inputs those would take are not this run's.
  if (LifoResultsShown == 0 || !PoolsWithoutIndex.empty() || (g.IpicRunViewOnly == 0 && RunSavesNothing()))
    closeButtonsShown = false;
}

String ZeroIndexCloseRefusal() {
  String pools;
  for (long p = 1; p <= g.PoolCount; ++p) {
    if (!g.InputFifo.InBounds(p) || !g.InputCurrentIndex.InBounds(p)) continue;
    if (g.InputFifo(p) != 0 && !(g.InputCurrentIndex(p) > 0)) pools += (pools.empty() ? "" : ", ") + CStr(p);
  }
  if (pools.empty()) return String();
  return "The period cannot be closed: pool(s) " + pools +
         " have no IPIC index (a current index of 0). Correct the index months or the index files in the IPIC "
         "settings and run the IPIC calculation again.";
}

void IpicReportsLoad::SaveWorkbook() {
  // A run that left a pool without an index saves nothing: the reports saved before, which
  // go with the inputs saved before, are kept.
  if (g.IpicRunViewOnly == 0 && RunSavesNothing()) {
    LogTrace("IPIC reports: a pool of the run has no index; the reports workbook is not saved");
    grid_.SetSheet(kSheet23S);
    host_.ShowReportsButtons();
    return;
  }
  const Integer month = g.YearEndMonthNumber();
  const String name = IpicReportsFileName(month, g.IpicYear, g.SheetPoolNumber, g.HybridPooling() == 1,
                                          g.IndexKindLabel);
  if (g.UseSpread8 != 0) {
    // Through the spreadsheet-file component: the run's workbook and, for hybrid pooling,
    // the one labelled with the index kind as well.
    std::vector<String> names{IpicReportsFileName(month, g.IpicYear, g.SheetPoolNumber, false, g.IndexKindLabel)};
    if (name != names.front()) names.push_back(name);
    const String path = g.DiskDriveDefault + names.front();
    if (g.IpicPeriod < g.PeriodsClosed + 1 && HistoryPresent && SavedWorkbookMayExist(path)) return;
    String failures;
    SaveIpicReportsWorkbookThroughComponent(grid_, g.DiskDriveDefault, names, month, g.IpicYear, failures);
    savedPath = path;
    if (!failures.empty()) Tell(failures, "IPIC Reports");
  } else {
    const String path = g.DiskDriveDefault + name;
    // A re-run of a period already closed keeps the reports saved when it was closed.
    if (g.IpicPeriod < g.PeriodsClosed + 1 && HistoryPresent && SavedWorkbookMayExist(path)) return;
    SaveIpicReportsWorkbook(grid_, g.DiskDriveDefault, name, month, g.IpicYear);
    savedPath = path;
  }
  grid_.SetSheet(kSheet23S);
  host_.ShowReportsButtons();
}

void LockReportSheets(WorkbookGrid& grid) {
  const Long current = grid.Sheet();
  for (Long sheet = 1; sheet <= grid.NumSheets(); ++sheet) {
    grid.SetSheet(sheet);
    grid.SetSheetLocked(true);
  }
  grid.SetSheet(current);
}

void IpicReportsLoad::Tail() {
  g.ProFormaIndexesLoaded = 0;
  // The totals row of Report 23S and, in a six-sheet workbook, of its twin 23S-I: the two
  // show the same cells (no average of cumulative indexes on either).
  const Long current = grid_.Sheet();
  std::vector<Long> sheets{current};
  if (current != kSheet23SI && grid_.NumSheets() >= kSheet23SI && RTrim(grid_.SheetName(kSheet23SI)) == "Report 23S-I")
    sheets.push_back(kSheet23SI);
  for (const Long sheet : sheets) {
    grid_.SetSheet(sheet);
    const Long last = grid_.LastUsedRow();
    for (Long r = 1; r <= last; ++r) {
      if (InStr(grid_.TextRC(r, 2), "Total/Averages") == 0) continue;
      const Long maxCol = grid_.MaxCol();
      for (Long j = 2; j <= maxCol; ++j) {
        if (InStr(UCase(grid_.TextRC(5, j)), "CUM") > 0 || (g.AutoPoolNumbers() == 0 && g.PoolCount == 1)) {
          grid_.SetTextRC(r, j, "");
        }
      }
      break;
    }
  }
  grid_.SetSheet(current);
}

bool IpicReportsLoad::OpenSavedWorkbook() {
  const String proposed = LastClosedReportsFileName(g.YearEndMonthNumber(), g.PeriodName(g.PeriodsClosed));
  String path;
  if (g.AutoPrintMode != 0) {
    // Automated printing never waits on a dialog: it takes the last closed period's
    // workbook, and ends like a cancel when there is none (one that could not be looked for
    // is read, and its refusal logged).
    if (!SavedWorkbookMayExist(g.DiskDriveDefault + proposed)) {
      LogTrace("IPIC reports: automated printing found no reports workbook " + g.DiskDriveDefault + proposed);
      return false;
    }
    path = g.DiskDriveDefault + proposed;
  } else {
    const String fileName = SavedWorkbookMayExist(g.DiskDriveDefault + proposed) ? proposed : String("i*.xlp");
    const FileDialogResult chosen =
        OpenFileDialog("Select Desired Year's Reports", g.DiskDriveDefault,
                       {{"IPIC Reports(i*.xlp)", "i*.xlp"}, {"ALL FILES", "*.*"}}, fileName);
    if (chosen.cancelled) return false;
    path = chosen.path;
  }
  g.ChosenReportsFile = path;
  if (g.UseSpread8 != 0) {
    // Through the spreadsheet-file component and the import formatters.
    ExcelFileGrid spread;
    const IpicReportsImport imported = ImportIpicReportsWorkbook(path, spread, grid_);
    if (!imported.read) {
      Tell(imported.message, "IPIC Reports");
      return false;
    }
    return grid_.NumSheets() >= 1;
  }
  try {
    Integer type = kWorkbookTypeDefault;
    ReadWorkbook(grid_, path, type);
    g.ReadFileType = type;
  } catch (const BasicError& e) {
    // Not a workbook this window can show: told (with what the reader found), then as a cancel.
    const auto* file = dynamic_cast<const WorkbookFileError*>(&e);
    Tell("The file " + path + " is not a readable IPIC reports workbook: " + (file ? file->Detail() : e.Description()),
         "IPIC Reports");
    return false;
  }
  if (grid_.NumSheets() < 1 || grid_.SheetName(1).empty()) return false;
  return true;
}

void IpicReportsLoad::ViewOnly() {
  // The rows of Report 23 for the page counts of its printing.
  Long report23 = 0;
  for (Long s = 1; s <= grid_.NumSheets(); ++s) {
    if (RTrim(grid_.SheetName(s)) == "Report 23") report23 = s;
  }
  if (report23 != 0) {
    grid_.SetSheet(report23);
    for (Long r = grid_.LastUsedRow(); r >= 1; --r) {
      if (!Trim(grid_.TextRC(r, 1)).empty()) {
        g.Report23Rows = static_cast<Integer>(r);
        break;
      }
    }
  }
  // Report 23S (and 23S-I) as the run laid it out: its columns fitted to their headings and
  // figures and the headings of the index block over their columns, so that the sheet shows
  // and prints as the run's own sheet does.
  for (Long s = 1; s <= grid_.NumSheets(); ++s) {
    const String name = RTrim(grid_.SheetName(s));
    if (name != "Report 23S" && name != "Report 23S-I") continue;
    grid_.SetSheet(s);
    LayOutViewedSummarySheet(grid_);
  }
  grid_.SetSheet(1);
  g.noPages23 = PagesFor(g.Report23Rows, RowsPerPage);
  ApplyGridDisplay(grid_);
  closeButtonsShown = false;
  g.IpicYear = 0;
  grid_.SetSheet(1);
  grid_.SetSelection(8, 3, 8, 3);
}

}  // namespace tw
