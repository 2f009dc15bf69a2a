// Phases 1 and 2: the run's preparation and the input sheet scan with the index years.
#include <cmath>
#include <exception>

#include "core/state/layer_pricing.h"
#include "core/files/company_transaction.h"
#include "core/files/history_gaps.h"
#include "core/files/ipic_info.h"
#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_method.h"
#include "ipic/driver/ipic_run_internal.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/data_sheet_cells.h"
#include "ipic/indexfiles/logic/index_period.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

namespace {

bool CompanyHasLayerHistory() { return ExistQuietly(g.DiskDriveDefault + "bhist.dat"); }

// Something (a file, a folder, a pipe) stands at a history file's name in the company folder.
bool HistoryNamePresent() {
  for (const char* name : {kLayerHistoryFileName, kBhistFileName, kBhist1FileName}) {
    try {
      if (PathExists(g.DiskDriveDefault + name) || FileMayExist(g.DiskDriveDefault + name)) return true;
    } catch (const std::exception&) {
      return true;  // what cannot even be looked at is read below, which says why
    }
  }
  return false;
}

// The run works from every named pool's layer history (the LIFO inputs of Report 23S, the
// LIFO figures of its reports). A history that cannot be read (damaged, or a folder or a
// pipe in its place), or that lacks the records of a pool whose base period is closed
// although it once held them (a cut file), stops the run before it starts: one message
// names the file, why and the pools, and nothing is saved. A pool whose records the file
// never held (added after its base period was closed) has its history still to be
// entered, as the main menu says too (FindHistoryGaps): the run stops saying so, without
// calling the file damaged. True when every history read (or there is none).
bool LayerHistoryReadable() {
  if (!HistoryNamePresent()) return true;
  const Integer pool = g.CurrentPool;
  PoolHistoryLoads loads;
  HistoryGaps gaps;
  {
    LayerHistoryBatch readOnce;  // every pool's history from one read of the files; nothing is written
    gaps = FindHistoryGaps();
    for (Integer p = 1; p <= g.PoolCount && p <= kMaxPools; ++p)
      if (!Trim(g.PoolName.Get(p)).empty()) (void)loads.Load(p, HistoryRecordsRequired(gaps, p));
  }
  g.CurrentPool = pool;
  const String notRun = "The IPIC calculation was not run, and nothing was saved: the company's files stay as they "
                        "were.";
  if (!loads.Tell(notRun + " Put the history file right (or back from a copy), then run the calculation again.")
           .empty())
    return false;
  if (gaps.toEnter.empty()) return true;
  Host().Message(HistoryToEnterText(gaps.toEnter) + kRunBreak + kRunBreak + notRun, vbOKOnly, kHistoryToEnterTitle);
  return false;
}

bool HasDollarMarker(const String& cell) {
  return InStr(cell, "*") > 0 || InStr(cell, "#") > 0;
}
bool HasPresentMarker(const String& cell) { return InStr(UCase(cell), "X") > 0; }

// Step A: a CPI or a PPI sheet, read as the Start read it (SheetKindOf).
void FindSheetKind(IpicRunContext& run) {
  g.PpiGroupPresent.ReDim(0, kPpiGroupCount);
  g.CpiInUse = 0;
  g.PpiInUse = 0;
  g.PpiCodesFound = 0;
  const long last = g.InputSheet.UBound(1);
  const SheetKindLine kind = SheetKindOf([](Long r) { return SheetCell(r, 1); }, last);
  if (kind.form == CategoryCodeForm::Ppi) {
    g.PpiInUse = 1;
    g.PpiCodesFound = 1;
    run.FirstSheetRow = static_cast<Integer>(kind.row);
    return;
  }
  if (kind.form == CategoryCodeForm::Cpi) {
    g.CpiInUse = 1;
    run.FirstSheetRow = static_cast<Integer>(kind.row);
    const String third = Mid(SheetCell(kind.row, 1), 3, 1);
    if (CellNumber(third) < 1 && third != "0") g.NewCpiSeries = 1;
    for (long x = kind.row; x <= last; ++x) {
      const String three = Left(SheetCell(x, 1), 3);
      if (InStr(three, "0") > 0 || ParseNumber(three) > 0) g.InputSheet(x, 1) = UCase(g.InputSheet(x, 1));
    }
  }
}

// Step B: the PPI rows with their dollars or markers.
void ListPpiRows(IpicRunContext& run) {
  const long last = g.InputSheet.UBound(1);
  const long h = g.SheetHasPoolColumn;
  run.SheetPpiCodes.assign(1, String());
  run.SheetPpiAmounts.assign(1, 0.0);
  if (g.PpiInUse != 1) return;
  for (long r = run.FirstSheetRow; r <= last; ++r) {
    const String code = SheetCell(r, 1);
    String first = SheetCell(r, 2 + h);
    const String second = g.SecondDollarColumn == 1 ? SheetCell(r, 3 + h) : String();
    if (g.SecondDollarColumn == 1 && DollarValue(second) != 0 && DollarValue(first) == 0 &&
        g.InputSheet.InBounds(r, 2 + h)) {
      first = ".001";
      g.InputSheet(r, 2 + h) = first;
      run.PlaceholderSheetRows.insert(r);
    }
    if (!(CellNumber(code) > 0 && CellNumber(Left(code, 2)) <= kPpiGroupCount)) continue;
    const String listed = UCase(Compact(code));
    if (DollarValue(first) != 0) {
      const Double group = CellNumber(Left(listed, 2));
      if (group >= 1 && group <= kPpiGroupCount && group == std::floor(group)) {
        g.PpiGroupPresent(static_cast<long>(group)) = static_cast<Integer>(group);
      }
      run.SheetPpiCodes.push_back(listed);
      run.SheetPpiAmounts.push_back(SheetAmount(first, r));
      continue;
    }
    // A marker in the first $ cell, or, when that cell holds nothing, in the second.
    const String marked = Trim(first).empty() && g.SecondDollarColumn == 1 ? second : first;
    if (HasDollarMarker(marked)) {
      run.SheetPpiCodes.push_back(listed);
      run.SheetPpiAmounts.push_back(-1);
    } else if (HasPresentMarker(marked)) {
      run.SheetPpiCodes.push_back(listed);
      run.SheetPpiAmounts.push_back(-2);
    } else if (!first.empty() && g.SheetHasPoolColumn == 1) {
      // The line's pool as its POOL cell puts it there, by the cell's one rule.
      const Integer p = ReadSheetLinePoolCell(SheetCell(r, 2)).PoolAmong(1, static_cast<Integer>(g.SheetPoolUsed.UBound()));
      if (p >= 1) g.SheetPoolUsed(p) = 1;
    }
  }
}

// A month setting holding a number above 12 ends the run, naming the setting.
bool MonthSettingIsANumberOfMonths(IpicRunContext& run, const String& settingName, const String& text) {
  Host().Message(MonthSettingAbove12Text(settingName, text, kRunBreak) + kRunBreak + kRunBreak +
                     "Click OK to return to IPIC Menu.",
                 vbOKOnly, "IPIC MONTH SETTING NOT RECOGNISED");
  return EndRun(run, IpicRunAbandoned, {true, false, true});
}

}  // namespace

bool MonthNumberFromName(IpicRunContext& run, const String& text) {
  const Integer month = IndexMonthNumber(text);
  if (month == 0) return false;
  run.FoundMonthNumber = month;
  return true;
}

bool PrepareRun(IpicRunContext& run) {
  // A company that can only be looked at (another user's change of it stands unfinished) is
  // refused before anything is calculated: the run would end in files it may not save.
  if (const String reason = CompanyReadOnlyReason(g.DiskDriveDefault); !reason.empty()) {
    Host().Message(reason + kRunBreak + kRunBreak + "The calculation was not run; nothing was saved.", vbOKOnly,
                   "IPIC CALCULATION NOT RUN");
    return EndRun(run, IpicRunAbandoned, {true, false, true});
  }
  // A factor the regulations do not use is never applied (the settings screen and the
  // settings file's reader refuse it too); the box names the file and line it was read from.
  if (const String refusal = InflationFactorRefusal(); !refusal.empty()) {
    Host().Message(refusal + kRunBreak + kRunBreak + "The calculation was not run; nothing was saved." +
                       kRunBreak + kRunBreak +
                       "Correct it in the IPIC Methods Setup Screen(accessed from IPIC Menu)." + kRunBreak + kRunBreak +
                       "Click OK to return to IPIC Menu.",
                   vbOKOnly, "IPIC INFLATION FACTOR NOT TAKEN");
    return EndRun(run, IpicRunAbandoned, {true, false, true});
  }
  // Nor a setting whose line in the settings file was refused when it was read.
  if (const String refusal = IpicSettingsRefusal(); !refusal.empty()) {
    Host().Message(refusal + kRunBreak + kRunBreak + "The calculation was not run; nothing was saved." + kRunBreak +
                       kRunBreak +
                       "Choose these settings in the IPIC Methods Setup Screen or the IPIC pool numbers screen "
                       "(accessed from IPIC Menu), or correct the lines in the file." +
                       kRunBreak + kRunBreak + "Click OK to return to IPIC Menu.",
                   vbOKOnly, "IPIC SETTINGS NOT TAKEN");
    return EndRun(run, IpicRunAbandoned, {true, false, true});
  }
  if (!LayerHistoryReadable()) return EndRun(run, IpicRunAbandoned, {true, false, true});
  ForgetPpiCodeList();
  if (g.TenPercentPools(0) == 0) g.BlsWeightsPoolTotal() = 1;
  g.CustomerCategoryList = 0;
  g.SheetPoolUsed.ReDim(0, kMaxPools);
  run.CompanyPoolCount = g.PoolCount;
  if (g.AutoPoolNumbers() == 1) g.PoolCount = 0;
  if (g.PoolCount == 0) g.AutoPoolNumbers() = 1;
  g.CostCompsApplied = g.CostComplementsRequired() != 0 ? 1 : 0;
  if ((g.PoolCostCompsAfterIndex() & g.CostCompsApplied) != 0) g.CostComplementsRequired() = 0;
  g.CostCompsDeclined = 0;
  g.NewCpiSeries = 0;
  g.PoolIndexCategoryTotal.ReDim(0, kMaxPools);
  g.InflatorTotalIpicDollars = 0;
  g.TotalIpicDollars = 0;
  // The company's own count, taken before automatic pooling sets it to 0.
  if (CompanyHasLayerHistory()) g.SavedPoolCount = run.CompanyPoolCount;
  const long columns = g.CostLifoButRetail() == 1 ? 13 : g.CostLifoButRetail() == 2 ? 14 : 7;
  g.Report23STable.ReDim(0, 60, 0, columns);
  if (RunsInflatorIndex(g.LayerPricingMethod)) g.Report23SITable.ReDim(0, 60, 0, columns);
  g.RunFlags.ReDim(0, 20);
  run.CategoryLineCount = 7000;
  const Single factor = InflationFactorOfPercent(g.InflationFactorPercent());
  g.InflationFactor = factor;
  g.InflationFactorText = InflationFactorPercentText(factor);
  Host().PercentValue(5);
  return true;
}

bool ScanInputSheet(IpicRunContext& run) {
  FindSheetKind(run);
  if (g.CpiInUse == 0 && g.PpiInUse == 0) {
    Host().Message("The IPIC Data Input Sheet holds no CPI or PPI category code from its fifth row on." + kRunBreak +
                       kRunBreak + "Click OK to return to IPIC Menu.",
                   vbOKOnly, "NO IPIC CATEGORIES ON THE DATA INPUT SHEET");
    return EndRun(run, IpicRunAbandoned, {true, false, true});
  }
  ListPpiRows(run);
  g.IpicFirstYear() = g.IpicYear;
  run.CurrentSlot = kIpicCurrentYearSlot;
  g.CurrentYearSlot = kIpicCurrentYearSlot;

  // Index years.
  if (MonthSettingIsANumberAbove12(g.PriorYearIndexMonth()))
    return MonthSettingIsANumberOfMonths(run, "PRIOR YEAR INDEX MONTH", g.PriorYearIndexMonth());
  if (!MonthNumberFromName(run, g.IndexMonth())) return MonthSettingNamesNoMonth(run, "INDEX MONTH", g.IndexMonth());
  const Integer indexMonth = run.FoundMonthNumber;
  const bool priorNamed = MonthNumberFromName(run, g.PriorYearIndexMonth());
  const IndexPeriod period =
      ResolveIndexPeriod({g.IpicFirstYear(), g.YearEndMonthNumber(), indexMonth, run.FoundMonthNumber, false});
  g.IndexYear = period.indexYear;
  if (!priorNamed) return MonthSettingNamesNoMonth(run, "PRIOR YEAR INDEX MONTH", g.PriorYearIndexMonth());
  g.PriorIndexYear = period.priorIndexYear;
  if (g.MoreThan12MonthsInflation != 0) g.PriorIndexYear = g.PriorIndexYear - 1;
  g.MoreThan12MonthsInflation = 0;

  // Inflator years under the dual index method.
  if (RunsInflatorIndex(g.LayerPricingMethod)) {
    if (g.InflatorIndexMonth().empty() || g.InflatorPriorYearIndexMonth().empty()) {
      Host().Message("The dual index method is specified in the Company Setup Screen(accessed from Main Menu) but no" +
                         kRunBreak +
                         "inflator index months have been specified in the IPIC Methods Setup Screen(accessed from IPIC "
                         "Menu)." + kRunBreak + kRunBreak + "Click OK to return to IPIC Menu.",
                     vbOKOnly, "INFLATOR INDEX MONTHS NOT SPECIFIED!");
      return EndRun(run, IpicRunAbandoned, {true, false, true});
    }
    if (MonthSettingIsANumberAbove12(g.InflatorPriorYearIndexMonth()))
      return MonthSettingIsANumberOfMonths(run, "INFLATOR PRIOR YEAR INDEX MONTH", g.InflatorPriorYearIndexMonth());
    if (!MonthNumberFromName(run, g.InflatorIndexMonth())) return MonthSettingNamesNoMonth(run, "INFLATOR INDEX MONTH", g.InflatorIndexMonth());
    const Integer inflatorMonth = run.FoundMonthNumber;
    const bool named = MonthNumberFromName(run, g.InflatorPriorYearIndexMonth());
    const IndexPeriod inflatorPeriod =
        ResolveIndexPeriod({g.IpicFirstYear(), g.YearEndMonthNumber(), inflatorMonth, run.FoundMonthNumber, false});
    g.InflatorIndexYear = inflatorPeriod.indexYear;
    if (!named) return MonthSettingNamesNoMonth(run, "INFLATOR PRIOR YEAR INDEX MONTH", g.InflatorPriorYearIndexMonth());
    g.InflatorPriorIndexYear = inflatorPeriod.priorIndexYear;
  }

  // BLS weight year.
  const bool earlyYearEnd = g.YearEndMonthNumber() < 6 || (g.YearEndMonthNumber() == 6 && g.TenPercentPools(0) > 0);
  g.BlsWeightsYear() = g.IpicYear - (g.RecentBlsWeights() == 0 && earlyYearEnd ? 2 : 1);

  // Period label.
  if (g.IpicPeriodLabel.empty()) {
    Integer yearEnd = 0;
    for (Integer m = 1; m <= 12 && yearEnd == 0; ++m) {
      if (InStr(UCase(g.YearEndMonth()), UCase(MonthName(m))) > 0) yearEnd = m;
    }
    if (yearEnd == 0) return MonthSettingNamesNoMonth(run, "YEAR END MONTH", g.YearEndMonth());
    if (yearEnd == indexMonth) {
      g.IpicPeriodLabel = g.YearEndMonth() + ", " + Str(g.IpicYear);
    } else {
      g.IpicPeriodLabel = MonthName(yearEnd) + "., " + Str(indexMonth > yearEnd ? g.IpicYear : g.IpicYear + 1);
    }
  }

  // Series checks.
  if (g.NewCpiSeries == 1) {
    String month;
    Integer year = 0;
    if (g.PriorIndexYear < 1997) {
      month = g.PriorYearIndexMonth();
      year = g.PriorIndexYear;
    }
    if (g.InflatorPriorIndexYear > 0 && g.InflatorPriorIndexYear < 1997) {
      month = g.InflatorPriorYearIndexMonth();
      year = g.InflatorPriorIndexYear;
    }
    if (year != 0) {
      Host().Message("The IPIC Data Input Sheet contains New 1998 CPI Series categories." + kRunBreak +
                         "Tarnwick NEW 1998 CPI Series index files are not available for years before 1997 and this "
                         "IPIC calculation requires" + kRunBreak + "indexes for " + month + " " + Trim(CStr(year)) +
                         "." + kRunBreak +
                         "Old(Pre-1998) Series CPI categories must be used in the The IPIC Data Input Sheet for an "
                         "IPIC calculation for this period.",
                     vbOKOnly, "NEW 1998 CPI SERIES CATEGORIES INCOMPATIBLE WITH PRIOR INDEX YEAR SELECTED");
      return EndRun(run, IpicRunAbandoned, {true, true, true});
    }
  } else if (g.CpiInUse == 1 && g.IndexYear > 1997 && (g.IndexYear > 1998 || indexMonth > 6)) {
    Host().Message("The IPIC Data Input Sheet contains Old(Pre-1998) CPI Series categories." + kRunBreak +
                       "Tarnwick Old(Pre-1998) Series CPI index files are not available for months after June 1998 "
                       "and this IPIC calculation requires" + kRunBreak + "indexes for " + g.IndexMonth() + " " +
                       Trim(CStr(g.IndexYear)) + "." + kRunBreak +
                       "New 1998 CPI Series categories must be used in the The IPIC Data Input Sheet for an IPIC "
                       "calculation for this period.",
                   vbOKOnly, "OLD(PRE-1998) CPI SERIES CATEGORIES INCOMPATIBLE WITH INDEX MONTH & YEAR SELECTED");
    return EndRun(run, IpicRunAbandoned, {true, true, true});
  }
  return true;
}

}  // namespace tw
