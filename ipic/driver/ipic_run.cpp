#include "ipic/driver/ipic_run.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "ipic/computations/run_index.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/computations/general_category.h"
#include "ipic/computations/report_common.h"
#include "ipic/computations/ten_percent_call.h"
#include "ipic/computations/ten_percent_method.h"
#include "ipic/driver/ipic_run_internal.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/data_sheet_cells.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "ipic/indexfiles/logic/index_period.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"

namespace tw {

namespace {

using PhaseFunction = bool (*)(IpicRunContext&);

constexpr PhaseFunction kPhases[] = {
    PrepareRun,   ScanInputSheet,     LoadCategoryList, LoadCategoryNames, CheckPoolNumbers,
    AssignPools,  CheckPresence,      LoadBlsWeights,   LoadIndexes,       PrepareResults,
    ComputePoolIndexes, BuildSummary, BuildDetails, HandOverIndexBlock, SaveRunFiles,
};

// The largest amount a currency value holds.
constexpr Double kLargestCurrency = 922337203685477.5807;

void ReportUnexpectedError(IpicRunContext& run, const String& description) {
  g.ErrorFlag = 1;
  Host().CloseDataScreen();
  Host().Message(description + " An Error has occurred.  Please write down the error message from above and call "
                 "Tarnwick at " + ReadIndexDownloadSettings().telephone + " to report the problem. ",
                 vbOKOnly, String());
  EndRun(run, IpicRunAbandoned);
}

// A BLS file the run read is damaged (`description` says which, where and what): the user's
// file to replace, no fault of the program's to report.
void TellDamagedBlsFile(const String& description) {
  Host().Message(description + kRunBreak + kRunBreak + "The calculation was not run; nothing was saved." + kRunBreak +
                     kRunBreak + "Put a whole copy of the file in its place, then start the calculation again.",
                 vbOKOnly + vbExclamation, "BLS FILE NOT READ");
}

// A step of the run as its box names it: what the step makes, as the user knows it from the
// reports and the settings, never the program's own name of the procedure.
String RunStepWords(const String& procedure) {
  if (procedure == "ReadBlsWeights") return "the reading of the BLS weights";
  if (procedure == "RunPoolingTest") return "the 5% pooling test";
  if (procedure == "BuildReport23S") return "Report 23S";
  if (procedure == "BuildReport23") return "Report 23";
  if (procedure == "BuildReport24") return "Report 24";
  if (procedure == "ApplyTenPercentMethod") return "the 10% method";
  for (const TenPercentStep& step : TenPercentSteps())
    if (procedure == step.name) return "the 10% method";
  return "the calculation";
}

void ReportDamagedBlsFile(IpicRunContext& run, const String& description) {
  g.ErrorFlag = 1;
  Host().CloseDataScreen();
  TellDamagedBlsFile(description);
  EndRun(run, IpicRunAbandoned);
}

// The categories whose dollars the pool loop left out of their pool's index, one line each
// (the same category and pool once), with the share of the pool's FIFO they are.
String LeftOutCategoriesList() {
  struct Entry {
    Integer pool;
    Integer row;
    Double dollars;
    String reason;
  };
  std::vector<Entry> entries;
  for (const IpicLeftOutDollars& d : g.IpicLeftOut) {
    auto same = std::find_if(entries.begin(), entries.end(),
                             [&](const Entry& e) { return e.pool == d.pool && e.row == d.row; });
    if (same == entries.end()) {
      entries.push_back({d.pool, d.row, d.dollars, d.reason});
    } else {
      same->dollars += d.dollars;
    }
  }
  String list;
  for (const Entry& e : entries) {
    const String what = e.row == 0 ? String("SUM OF REMAINING ITEMS") : SheetCodeAsTyped(e.pool, e.row);
    const Double fifo = g.PoolFifoTotal.Get(e.pool);
    String line = "Pool " + CStr(e.pool) + ", " + what + ": " + Format(e.dollars, "#,##0.00");
    if (fifo != 0) line += " (" + Format(e.dollars / fifo * 100, "0.00") + "% of the pool's FIFO $s)";
    line += ", " + e.reason;
    LogValue("IPIC category left out: ", line);
    list += kRunBreak + line;
  }
  return list;
}

// The category lines of a retail and cost sheet with cost dollars but no retail dollars, and
// what the run did with them: each counts in its pool with its cost alone, so the pool's cost
// complement (its cost FIFO over its retail FIFO) takes their cost over the other lines'
// retail. "" when the sheet has none.
String CostOnlyLinesMessage() {
  if (g.CostOnlySheetLines.empty()) return String();
  String rows;
  std::vector<Integer> pools;
  for (const IpicCostOnlyLine& line : g.CostOnlySheetLines) {
    rows += kRunBreak + CostOnlyLineText(line);
    for (const Integer p : PoolsOfCostOnlyLine(line))
      if (std::find(pools.begin(), pools.end(), p) == pools.end()) pools.push_back(p);
  }
  std::sort(pools.begin(), pools.end());
  String figures;
  for (const Integer p : pools) {
    const Double retail = g.PoolFifoTotal.Get(p), cost = g.PoolSecondFifoTotal.Get(p);
    figures += kRunBreak + "Pool " + CStr(p) + ": $" + Format(cost, "#,##0.00;(#,##0.00)") + " cost over $" +
               Format(retail, "#,##0.00;(#,##0.00)") + " retail";
    if (retail == 0) continue;  // such a pool stops the run (CostOnlyPoolsHaveRetail)
    // The pool's own figure, and whether its LIFO inputs took it (a pool the run hands over).
    const String ratio = Format(cost / retail, "0.######");
    const bool fifoTakes = Format(g.InputFifoCostComplement.Get(p), "0.######") == ratio;
    const bool lifoTakes = Format(g.InputLifoCostComplement.Get(p), "0.######") == ratio;
    figures += ", a cost complement of " + ratio +
               (fifoTakes && lifoTakes ? String(" (the FIFO and LIFO cost complement of its LIFO inputs)")
                : fifoTakes            ? String(" (the FIFO cost complement of its LIFO inputs)")
                                       : String()) +
               ".";
  }
  return "These lines of the IPIC data input sheet hold cost dollars but no retail dollars:" + rows + kRunBreak +
         kRunBreak +
         "Each is in its pool with its cost alone, no retail dollars beside it, so the pool's cost complement (its "
         "cost over its retail) takes that cost over the retail of the other lines:" +
         figures + kRunBreak + kRunBreak +
         "If a line's retail dollars were left out, enter them in the IPIC data input sheet and run the calculation "
         "again.";
}

}  // namespace

// What the close of the period under way takes after a run that saved nothing: the inputs
// saved before, named, when a file of that period is current (the main menu's Close and
// Screen 3 work from it); otherwise none, and the close refuses until one is saved.
String CloseAfterRunSavedNothing() {
  const String period = Trim(g.PeriodName.Get(static_cast<long>(g.PeriodsClosed) + 1));
  if (NextPeriodInputsFileSaved()) {
    return "Close " + period + " (main menu or Screen 3) books the LIFO inputs saved before, in " +
           BaseName(g.CurrentInputsFile) + ", which this run has not changed.";
  }
  return "No LIFO inputs file is saved for " + period + ", so the period cannot be closed until one is.";
}

namespace {

// The message on pools of the run left without an IPIC index (none of their categories was
// priced): such a run saves nothing (RunSavesNothing) and the message says so, and what the
// period's close then takes. When no pool has one, the one message names that cause: no
// category of the sheet has an index for the run's months. "" when every pool has its index.
String PoolsWithoutIndexMessage() {
  if (RunHasNoPool()) return String();  // NoPoolMessage says why
  String pools;
  bool any = false;
  for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
    if (!g.PoolInRun.InBounds(p) || g.PoolInRun(p) == 0) continue;
    if (g.PoolHasIpicIndex(p)) {
      any = true;
    } else if (RunPoolWithoutIndex(p)) {
      pools += (pools.empty() ? "" : ", ") + CStr(p);
    }
  }
  if (any && pools.empty()) return String();
  const String nothingSaved =
      "Nothing of this run was saved: the company's LIFO inputs file, its setup and the IPIC reports saved before "
      "stay as they were";
  if (!any) {
    return "No category of the sheet has an index for " + MonthAbbreviation(g.IndexMonth()) + " " + CStr(g.IndexYear) +
           " and " + MonthAbbreviation(g.PriorYearIndexMonth()) + " " + CStr(g.PriorIndexYear) +
           " in the index files, so no pool of this run has an IPIC index." + kRunBreak + kRunBreak +
           "The reports show the FIFO dollars without indexes or LIFO figures. " + nothingSaved + ". " +
           CloseAfterRunSavedNothing();
  }
  return "Pool(s) " + pools + " of this run have no IPIC index: none of their categories could be priced with an "
         "index for the index months, so the reports show them without LIFO figures." + kRunBreak + kRunBreak +
         nothingSaved + ", and the LIFO figures the reports show for the other pools are not booked. " +
         CloseAfterRunSavedNothing() + kRunBreak + kRunBreak +
         "Check the index months of the IPIC method settings and the index files, then run the calculation again.";
}

// The message on a run without a pool (RunHasNoPool): no line of the sheet has FIFO dollars,
// so nothing was priced and nothing of the run saved. "" when the run has a pool.
String NoPoolMessage() {
  if (!RunHasNoPool()) return String();
  return "No line of the data sheet has FIFO dollars (its FIFO cells are empty, 0 or presence marks such as \"x\"), "
         "so this run has no pool: there is nothing to price and no pool to form or keep." +
         kRunBreak + kRunBreak +
         "Nothing of this run was saved: the company's LIFO inputs file, its setup, its pools and the IPIC reports "
         "saved before stay as they were. " +
         CloseAfterRunSavedNothing() + kRunBreak + kRunBreak +
         "Enter the FIFO dollars of each category on the sheet, then run the calculation again.";
}

}  // namespace

Double CellNumber(const String& text) {
  try {
    const Double v = Val(text);
    return std::isfinite(v) ? v : 0;
  } catch (const BasicError&) {
    return 0;
  }
}

Double DollarValue(const String& cell) { return DollarsOf(cell); }

Double SheetAmount(const String& cell, long sheetRow) {
  const Double v = DollarValue(cell);
  if (!std::isfinite(v) || std::fabs(v) > kLargestCurrency) {
    RaiseError(kErrOverflow, "The amount \"" + Left(Trim(cell), 40) + "\" in row " + std::to_string(sheetRow) +
                                 " of the IPIC data input sheet is larger than an amount can be.");
  }
  return std::round(v * 10000.0) / 10000.0;
}

String SheetCell(long row, long column) {
  if (!g.InputSheet.InBounds(row, column)) return String();
  return g.InputSheet(row, column);
}

Integer PoolNumberSeries() {
  Integer series = 2;
  if (g.CpiInUse != 0) series = 1;
  if (g.NewCpiSeries != 0) series = 0;
  return series;
}

Integer CategoryPool(Integer series, Integer category) {
  return g.CategoryPoolNumber.InBounds(series, category) ? g.CategoryPoolNumber(series, category) : 0;
}

String LevelDashes(Integer level) { return String(static_cast<std::size_t>(std::clamp<Integer>(level, 0, 9)), '-'); }

std::vector<Integer> GeneralCategoriesOfRows(Integer cpiKind, Integer ppiInUse) {
  std::vector<Integer> categories;
  Integer category = 0;
  for (Integer r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
    GeneralCategoryOfRow(cpiKind, ppiInUse, r, category, g.CategoryCode);
    categories.push_back(category);
  }
  return categories;
}

bool EndRun(IpicRunContext& run, Integer status, EarlyEndScreens screens) {
  // The user's answer to turn automatic pooling on is kept however the run ends.
  if (run.PoolingSettingsPending) (void)WritePoolingSettings(run);
  g.IpicStatus = status;
  if (run.SettingsAtStart.Settings) {
    IpicSettings& s = *run.SettingsAtStart.Settings;
    g.CostComplementsRequired() = s.CostComplementsRequired();
    RestoreIndexMonths(s.IndexMonth(), s.PriorYearIndexMonth());
  }
  g.PoolCount = run.CompanyPoolCount;
  // The pool numbers the pooling test filled in are the run's only: the pool number screen
  // shows the stored ones.
  if (run.PoolingTestRan) g.CategoryPoolNumber = run.SettingsAtStart.CategoryPoolNumber;
  if (screens.unloadReports) Host().UnloadReportsWindow();
  if (screens.closeDataScreen) Host().CloseDataScreen();
  if (screens.showMenu) Host().ShowIpicMenuMaximized();
  return false;
}

bool NoRecordedFailure(IpicRunContext& run, std::size_t before) {
  if (g.IpicRunErrors.size() <= before) return true;
  const IpicRunError& e = g.IpicRunErrors[before];
  if (e.number == kDamagedBlsFileError) {  // a step's read of a BLS file found it damaged
    TellDamagedBlsFile(e.text);
    return EndRun(run, IpicRunAbandoned);
  }
  String where = RunStepWords(e.procedure);
  if (e.pool != 0) where += " at pool " + std::to_string(e.pool);
  if (e.row != 0) where += String(e.pool != 0 ? "," : " at") + " category row " + std::to_string(e.row);
  if (!e.detail.empty()) where += " (" + e.detail + ")";
  const bool fileMissing = g.IpicStatus == IpicRunReferenceFileMissing;
  LogTrace("IPIC run stopped in " + e.procedure + ": " + e.text);
  // A save refused is said here once, in the save's own words.
  const String said = e.procedure == "SaveLifoInputs"
                          ? "The IPIC calculation's results could not be saved: " + e.text + kRunBreak + kRunBreak +
                                "So no reports are made from it."
                          : "The IPIC calculation stopped in " + where + ": " + e.text + kRunBreak + kRunBreak +
                                "Its results are not complete, so no reports are made from it.";
  Host().Message(said + kRunBreak + kRunBreak + "Select OK to go to IPIC Menu.", vbOKOnly,
                 "IPIC CALCULATION NOT COMPLETE");
  return EndRun(run, run.Report23SBuilt || fileMissing ? IpicRunReferenceFileMissing : IpicRunAbandoned);
}

bool MonthSettingNamesNoMonth(IpicRunContext& run, const String& settingName, const String& text) {
  Host().Message("The " + settingName + " setting \"" + text + "\" names no month." + kRunBreak + kRunBreak +
                     "Correct it in the IPIC Methods Setup Screen(accessed from IPIC Menu)." + kRunBreak + kRunBreak +
                     "Click OK to return to IPIC Menu.",
                 vbOKOnly, "IPIC MONTH SETTING NOT RECOGNISED");
  return EndRun(run, IpicRunAbandoned, {true, false, true});
}

void RunIpicCalculation() {
  IpicRunContext run;
  RunIpicCalculation(run);
}

void RunIpicCalculation(IpicRunContext& run) {
  {
    IpicRunContext fresh;
    fresh.OpenIndexFile = std::move(run.OpenIndexFile);
    fresh.LoadIndexes = std::move(run.LoadIndexes);
    fresh.ComputePoolIndexes = std::move(run.ComputePoolIndexes);
    fresh.BuildReport23 = std::move(run.BuildReport23);
    fresh.BuildReport24 = std::move(run.BuildReport24);
    run = std::move(fresh);
  }
  g.IpicStatus = IpicRunNoEarlyEnd;
  run.SettingsAtStart = IpicSettingsAtStart{IpicSettings(g), g.TenPercentPools, g.CategoryPoolNumber};
  run.CompanyPoolCount = g.PoolCount;
  run.ErrorsAtStart = g.IpicRunErrors.size();
  g.IpicLeftOut.clear();
  g.CostOnlySheetLines.clear();
  g.SheetLineDollars.clear();
  g.RunPoolsDeclined = 0;
  // A month missing from an index file is a finding of this run only.
  g.CurrentMonthMissing = g.PriorMonthMissing = g.InflatorCurrentMonthMissing = g.InflatorPriorMonthMissing = 0;
  try {
    for (PhaseFunction phase : kPhases) {
      if (!phase(run)) return;
    }
    if (const String noPool = NoPoolMessage(); !noPool.empty()) {
      LogTrace("IPIC run: " + noPool);
      Host().Message(noPool, vbOKOnly, kNoPoolTitle);
    }
    if (const String noIndex = PoolsWithoutIndexMessage(); !noIndex.empty()) {
      LogTrace("IPIC run: " + noIndex);
      Host().Message(noIndex, vbOKOnly, "NO IPIC INDEX");
    }
    // Without any index every category is left out for that one cause, said above.
    if (!g.IpicLeftOut.empty() && !RunLacksEveryPoolIndex()) {
      Host().Message("The FIFO dollars of these categories were left out of their pool's IPIC index:" +
                         LeftOutCategoriesList(),
                     vbOKOnly, "IPIC CATEGORIES LEFT OUT");
    }
    if (!run.LeftOutLines.empty()) {
      String list;
      for (const String& line : run.LeftOutLines) list += kRunBreak + line;
      Host().Message("These lines were left out of their pool's IPIC index; their FIFO dollars are not in it:" +
                         list,
                     vbOKOnly, "IPIC LINES LEFT OUT");
    }
    if (const String costOnly = CostOnlyLinesMessage(); !costOnly.empty()) {
      LogTrace("IPIC run: " + costOnly);
      Host().Message(costOnly, vbOKOnly, kCostOnlyLinesTitle);
    }
  } catch (const BasicError& e) {
    if (e.Number() == kDamagedBlsFileError) ReportDamagedBlsFile(run, e.Description());
    else ReportUnexpectedError(run, e.Description());
  } catch (const std::bad_alloc&) {
    ReportUnexpectedError(run, "Out of memory.");
  }
}

}  // namespace tw
