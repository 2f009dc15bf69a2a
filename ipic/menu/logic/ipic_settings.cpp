#include "ipic/menu/logic/ipic_settings.h"

#include <cmath>
#include <set>

#include "core/state/layer_pricing.h"
#include "core/files/bls_folders.h"
#include "core/files/ipic_info.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/kestrix/kestrix.h"

namespace tw {
namespace {

bool Has(const String& text, const char* what) { return text.find(what) != String::npos; }

// The pool list of TenPercentPools: the elements above 0 from 1 up, joined by ",".
String PoolListText() {
  String list;
  for (long p = 1; p <= g.TenPercentPools.UBound(); ++p) {
    if (g.TenPercentPools(p) <= 0) continue;
    if (!list.empty()) list += ",";
    list += CStr(static_cast<Long>(g.TenPercentPools(p)));
  }
  return list;
}

// The BLS-weights options of the list (save steps 1 and 2): off, or on for every pool with
// the denominator the text names. False when the text is not one of them.
bool ApplyBlsWeightsOption(const String& upper) {
  if (!Has(upper, "BLS WEIGHTS")) return false;
  if (Has(upper, "DON'T")) {
    g.TenPercentPools(0) = 0;
    for (long p = g.TenPercentPools.LBound(); p <= g.TenPercentPools.UBound(); ++p) g.TenPercentPools(p) = 0;
  } else {
    for (long p = g.TenPercentPools.LBound(); p <= g.TenPercentPools.UBound(); ++p) g.TenPercentPools(p) = 1;
    g.BlsWeightsPoolTotal() = Has(upper, "OLD") ? 0 : 1;
  }
  return true;
}

// The month a month box names, by the settings file's rule (ReadIpicMonth), in capitals; ""
// for an empty box. A text the rule refuses is told, naming the box, and `taken` is false.
String MonthOfBox(const String& label, const String& text, const char* exit, bool& taken) {
  const IpicMonthReading reading = ReadIpicMonth(text);
  if (reading.problem.empty()) return reading.month;
  if (taken) {
    MsgBox("\"" + label + "\": the month \"" + Trim(text) + "\" is not taken: " + reading.problem +
               ".\r\n\r\nChoose the month in the list or type its name.\r\n\r\nNothing was saved.",
           vbOKOnly + vbExclamation, kIpicMonthRefusedTitle);
    LogTrace(String(" frmIpicInfo ") + exit + ": month \"" + text + "\" of \"" + label + "\" refused");
  }
  taken = false;
  return String();
}

// The pool list (save step 3), as ReadTenPercentPoolList took it: the option on for those
// pools only, with the pool-dollar denominator.
void ApplyPoolList(const std::vector<Integer>& pools) {
  g.ResizeTenPercentPools(g.PoolCount);
  g.TenPercentPools(0) = 2;
  g.BlsWeightsPoolTotal() = 1;
  for (Integer pool : pools)
    if (pool > 0 && g.TenPercentPools.InBounds(pool)) g.TenPercentPools(pool) = pool;
}


}  // namespace

std::vector<String> IpicSettingsMonthItems() {
  return {"January", "February", "March",     "April",   "May",      "June",
          "July",    "August",   "September", "October", "November", "December"};
}
std::vector<String> IpicSettingsTenPercentItems() {
  return {kTenPercentOff, kTenPercentPoolDollars, kTenPercentTotalDollars, kTenPercentPoolList};
}
std::vector<String> IpicSettingsConventionItems() { return {kConventionCumulative, kConventionCurrent}; }
std::vector<String> IpicSettingsIndexTypeItems() { return {kIndexPreliminary, kIndexFinal}; }
std::vector<String> IpicSettingsBlsWeightsItems() { return {kBlsWeightsIrs, kBlsWeightsRecent}; }
std::vector<String> IpicSettingsWeightingItems() { return {kWeightingHarmonic, kWeightingArithmetic}; }
std::vector<String> IpicSettingsMissingIndexItems() { return {kMissingPpiSubstitute, kMissingPpiExclude}; }

String IpicSettingsMainCaption() { return "IPIC METHOD SETTINGS FOR" + Space(12) + g.CompanyName; }

String SelectedMonthItem(const String& setting) {
  if (Trim(setting).empty()) return "December";
  const String named = IpicMonthNamed(setting);
  for (const String& month : IpicSettingsMonthItems())
    if (UCase(month) == named) return month;
  return String();
}

String SelectedIndexTypeItem(const String& setting) {
  return UCase(Trim(setting)).rfind("FINAL", 0) == 0 ? String(kIndexFinal) : String(kIndexPreliminary);
}

bool FinalPpiFilesExist() { return FinalPpiFilesMayBeThere(); }

String TenPercentOptionCode() {
  if (!g.TenPercentPools.InBounds(0) || g.TenPercentPools(0) == 0) return "1";
  return g.BlsWeightsPoolTotal() == 1 ? "2" : "3";
}

void ApplyTenPercentOption(const String& optionText, const String& poolList, bool withPoolList) {
  const String upper = UCase(optionText);
  if (ApplyBlsWeightsOption(upper)) return;
  if (!withPoolList || !Has(upper, "ONLY")) return;
  const TenPercentPoolList list = ReadTenPercentPoolList(poolList, g.PoolCount);
  if (list.problem.empty()) ApplyPoolList(list.pools);
}

// ---- Load ---------------------------------------------------------------------------------

void ApplyTenPercentVisibility(IpicSettingsForm& form, bool poolListToo) {
  const String upper = UCase(form.combo3);
  if (poolListToo) form.text2Shown = !Has(upper, "DON'T") && !Has(upper, "OLD") && Has(upper, "ONLY");
  if (Has(upper, "DON'T")) {
    form.text1Shown = false;
    form.list1Shown = false;
  } else {
    form.list1Shown = true;
    form.text1Shown = Has(upper, "OLD");
  }
}

void ApplyInflationVisibility(IpicSettingsForm& form) { form.combo8Shown = !Has(UCase(form.combo5), "100"); }

void ApplyCostComplementsCheck(IpicSettingsForm& form) {
  if (form.check3) {
    form.check4Shown = true;
    form.check4 = g.PoolCostCompsAfterIndex() != 0;
    form.label8 = kCostLifoRetailCaption;
  } else {
    form.check4Shown = false;
    form.label8.clear();
  }
  form.check5 = form.check3 && form.check5;
}

IpicSettingsForm LoadIpicSettingsForm() {
  IpicSettingsForm form;
  LogCompanyBanner("+++++++++++++++ Entry frmIpicInfo Form Load ++++++++++++++++   ");
  // Read again as the file is now, keeping the data input workbook a load read and no write
  // has named yet, so that this screen's save names it and Load Last still loads it; a
  // damaged settings file has been reported, its defaults stand.
  (void)RereadIpicInfoKeepingLoadedWorkbook();
  form.check6Shown = g.GlobalDisableDownloads != 1;
  const bool dualIndex = RunsInflatorIndex(g.LayerPricingMethod);

  // The 10% option.
  const Integer option = g.TenPercentPools.InBounds(0) ? g.TenPercentPools(0) : 0;
  if (option == 2) {
    form.combo3 = kTenPercentPoolListShown;
    form.text2Shown = true;
    form.text2 = PoolListText();
    // A list the settings file's read refused is shown as the file holds it, to be corrected.
    if (const String refused = RefusedTenPercentOptionText(); !refused.empty()) form.text2 = refused;
  } else if (option == 1) {
    form.combo3 = g.BlsWeightsPoolTotal() == 1 ? kTenPercentPoolDollars : kTenPercentTotalDollarsShown;
  } else if (option == 0) {
    form.combo3 = kTenPercentOff;
  }
  form.list1 = g.RecentBlsWeights() != 0 ? kBlsWeightsRecent : kBlsWeightsIrs;
  form.list2 = g.HarmonicMean() != 0 ? kWeightingHarmonic : kWeightingArithmetic;

  // The months, compared in upper case.
  g.YearEndMonth() = UCase(g.YearEndMonth());
  g.IndexMonth() = UCase(g.IndexMonth());
  g.PriorYearIndexMonth() = UCase(g.PriorYearIndexMonth());
  if (!g.InflatorIndexMonth().empty()) {
    g.InflatorIndexMonth() = UCase(g.InflatorIndexMonth());
    if (!g.InflatorPriorYearIndexMonth().empty()) g.InflatorPriorYearIndexMonth() = UCase(g.InflatorPriorYearIndexMonth());
  }
  form.combo1 = SelectedMonthItem(g.YearEndMonth());
  form.combo2 = SelectedMonthItem(g.IndexMonth());
  form.combo4 = SelectedMonthItem(g.PriorYearIndexMonth());
  if (dualIndex) {
    form.combo6 = SelectedMonthItem(g.InflatorIndexMonth());
    form.combo7 = SelectedMonthItem(g.InflatorPriorYearIndexMonth());
  }

  form.check1 = g.AutoPoolNumbers() != 1;
  form.check3 = g.CostComplementsRequired() != 0;
  // The total as the setting keeps it; a text the rule refuses (from the settings file) as it
  // stands, to be corrected.
  const TenPercentTestTotalReading total = ReadTenPercentTestTotal(g.TenPercentTestTotal());
  form.text1 = total.problem.empty() ? total.stored : Trim(g.TenPercentTestTotal());
  g.TenPercentTestTotal() = form.text1;

  // The inflation factor, shown as the percentage the run applies (a stored "0.8" is 80%);
  // a factor the one rule reads and allows becomes a third item, unless it holds an "8" or a
  // "1" as the box's own entries do. A text the rule refuses is shown, to be corrected, but
  // not offered.
  form.combo5Items = {kInflation100, kInflation80};
  const String factor = g.InflationFactorPercent().empty() ? String("100%")
                                                            : InflationFactorShownText(g.InflationFactorPercent());
  if (InflationFactorAllowed(InflationFactorOfPercent(factor)) && !Has(factor, "8") && !Has(factor, "1"))
    form.combo5Items.push_back(factor);
  // The box shows the entry the stored factor stands for ("100%" is the 100% entry).
  if (factor == "100%") {
    form.combo5 = kInflation100;
  } else if (factor == "80%") {
    form.combo5 = kInflation80;
  } else {
    form.combo5 = factor;
  }

  if (form.check3) {
    form.check4 = g.PoolCostCompsAfterIndex() == 1;
    form.label8 = kCostLifoRetailCaption;
    form.check5 = g.CostLifoButRetail() == 1;
  } else {
    form.check4Shown = false;
    form.label8.clear();
    form.check5 = false;
  }
  form.check6 = g.DisableWebDownloads > 0;
  form.check2 = g.MinimumCategoryLines() == 1;
  if (g.RoundToThousands == -3) {
    form.check7Shown = true;
    form.check7 = g.UnroundedForIpic() != 0;
  }
  form.check9 = g.HybridPooling() != 0;
  form.check10 = g.FivePercentTest() != 0;
  form.check11 = g.UseSpread8ForXls() != 0;
  form.list3 = g.IncludePpiMissingIndexes() == 0 ? kMissingPpiExclude : kMissingPpiSubstitute;
  // The CPI and PPI settings (the missing index option, the pool numbers) are kept where a
  // folder that could not be searched may hold that kind's files: the screen says so.
  for (const char* kind : {"*.cpi", "*.ppi"}) static_cast<void>(BlsFilesMayBeThere(kind, true));
  if (dualIndex) {
    form.label2 = "Deflator index month";
    form.label13 = "Deflator prior index month";
    form.label14 = "Inflator index month";
    form.label15 = "Inflator prior index month";
    form.inflatorShown = true;
  }
  form.combo8 = g.Multiply80PercentCumulative() != 0 ? kConventionCumulative : kConventionCurrent;
  form.combo9 = SelectedIndexTypeItem(g.CurrentYearIndexType());
  form.combo10 = SelectedIndexTypeItem(g.PriorYearIndexType());
  form.indexTypesShown = FinalPpiFilesExist();
  ApplyTenPercentVisibility(form, false);
  ApplyInflationVisibility(form);
  if (g.GlobalReport26 == 1) {
    form.check12Shown = false;
  } else {
    form.check12 = g.Report26Enabled == 1;
  }
  return form;
}

// ---- The lines of the file the read refused -------------------------------------------------

namespace {

// What the screen shows in place of a refused line: a Y/N option as its box, a month or an
// index type as chosen.
String ShownInPlace(const String& inForce) {
  if (inForce == "Y") return "a ticked box";
  if (inForce == "N") return "an unticked box";
  return "\"" + inForce + "\"";
}

String RefusedLinesList(const std::vector<StandingIpicChoiceRefusal>& lines) {
  String list;
  for (const StandingIpicChoiceRefusal& r : lines)
    list += "\r\nLine " + CStr(static_cast<Long>(r.line)) + ": " + r.why + " In its place the screen shows " +
            ShownInPlace(r.inForce) + ".";
  return list;
}

}  // namespace

String IpicSettingsRefusedLinesNote() {
  const std::vector<StandingIpicChoiceRefusal> lines = StandingIpicChoiceRefusals();
  if (lines.empty()) return String();
  return "Not taken from the settings file " + IpicSettingsFileRead() +
         " (choose these settings anew; until then Exit and Save Settings asks before writing over the lines):" +
         RefusedLinesList(lines);
}

// ---- The exits ----------------------------------------------------------------------------

String InflationFactorOfBox(const String& text) {
  // The factor's one reading, the settings file's too (its list entries among what it takes).
  const Single factor = InflationFactorOfPercent(text);
  return InflationFactorAllowed(factor) ? InflationFactorPercentText(factor) : text;
}

String InflationFactorToSave(const String& typed) {
  // One figure throughout: the factor the settings file's reader and the run take from the
  // text (InflationFactorOfPercent), stored as its percentage with its decimals, which
  // reads back as that factor.
  const Single factor = InflationFactorOfPercent(InflationFactorOfBox(typed));
  if (!InflationFactorAllowed(factor)) return String();
  const String stored = InflationFactorPercentText(factor);
  return InflationFactorOfPercent(stored) == factor ? stored : String();
}

String InflationFactorEntryProblem(const String& typed) {
  if (const String problem = InflationFactorProblem(InflationFactorOfBox(typed)); !problem.empty())
    return "the " + problem;
  if (!InflationFactorToSave(typed).empty()) return String();
  return "the inflation factor \"" + Trim(typed) + "\" cannot be kept as a percentage that reads back as the same factor";
}

bool SaveIpicSettingsForm(const IpicSettingsForm& form) {
  // A factor the regulations do not use is refused before anything changes.
  const String factor = InflationFactorToSave(form.combo5);
  if (factor.empty()) {
    MsgBox(String("\"") + kInflationFactorLabel + "\": " + InflationFactorEntryProblem(form.combo5) +
               ".\r\n\r\nChoose " + kInflation100 + " or " + kInflation80 + ", or type another factor. " +
               kInflationFactorNote + ".\r\n\r\nNothing was saved.",
           vbOKOnly + vbExclamation, kInflationFactorRefusedTitle);
    LogTrace(" frmIpicInfo Exit and Save Settings: inflation factor \"" + form.combo5 + "\" refused");
    return false;
  }
  // A pool list the rule does not take whole is refused, naming the field and what was typed:
  // the 10% option never changes without a word.
  if (const String upper = UCase(form.combo3); !Has(upper, "BLS WEIGHTS") && Has(upper, "ONLY")) {
    const TenPercentPoolList list = ReadTenPercentPoolList(form.text2, g.PoolCount);
    if (!list.problem.empty()) {
      MsgBox(String("\"") + kTenPercentPoolListLabel + "\": " + list.problem + "\r\n\r\nNothing was saved.",
             vbOKOnly + vbExclamation, kTenPercentPoolListRefusedTitle);
      LogTrace(" frmIpicInfo Exit and Save Settings: pools list \"" + form.text2 + "\" refused");
      return false;
    }
  }
  // The total of the 10% test, read by its one rule where the box is shown (the total dollars
  // option); a hidden box keeps the setting as it stands.
  const TenPercentTestTotalReading total = ReadTenPercentTestTotal(form.text1);
  if (!total.problem.empty() && form.text1Shown) {
    MsgBox(String("\"") + kTenPercentTestTotalLabel + "\": " + total.problem + "\r\n\r\nNothing was saved.",
           vbOKOnly + vbExclamation, kTenPercentTestTotalRefusedTitle);
    LogTrace(" frmIpicInfo Exit and Save Settings: 10% test total \"" + form.text1 + "\" refused");
    return false;
  }
  // The months, each the month its box names (a box's text refused before anything changes).
  constexpr const char* kSave = "Exit and Save Settings";
  const bool inflator = RunsInflatorIndex(g.LayerPricingMethod);
  bool monthsTaken = true;
  const String yearEnd = MonthOfBox(kYearEndMonthLabel, form.combo1, kSave, monthsTaken);
  const String indexMonth = MonthOfBox(form.label2, form.combo2, kSave, monthsTaken);
  const String priorMonth = MonthOfBox(form.label13, form.combo4, kSave, monthsTaken);
  const String inflatorMonth = inflator ? MonthOfBox(form.label14, form.combo6, kSave, monthsTaken) : String();
  const String inflatorPrior = inflator ? MonthOfBox(form.label15, form.combo7, kSave, monthsTaken) : String();
  if (!monthsTaken) return false;
  g.InflationFactorPercent() = factor;
  // The months are kept in upper case, as the settings file has always held them ("DECEMBER")
  // and as the screen's load, the main menu and the reports show them.
  g.YearEndMonth() = yearEnd;
  g.IndexMonth() = indexMonth;
  g.CurrentYearIndexType() = form.combo9;
  g.PriorYearIndexType() = form.combo10;
  g.PriorYearIndexMonth() = priorMonth.empty() ? g.IndexMonth() : priorMonth;
  if (inflator) {
    g.InflatorIndexMonth() = inflatorMonth;
    g.InflatorPriorYearIndexMonth() = inflatorPrior.empty() ? g.InflatorIndexMonth() : inflatorPrior;
  }
  g.HybridPooling() = form.check9 ? 1 : 0;
  g.FivePercentTest() = form.check10 ? 1 : 0;
  g.AutoPoolNumbers() = form.check1 ? 0 : 1;
  g.Multiply80PercentCumulative() = Has(UCase(form.combo8), "CUM") ? 1 : 0;
  ApplyTenPercentOption(form.combo3, form.text2, true);
  g.CostComplementsRequired() = form.check3 ? 1 : 0;
  if (form.check3) {
    g.PoolCostCompsAfterIndex() = form.check4 ? 1 : 0;
    g.CostLifoButRetail() = form.check5 ? 1 : 0;
  }
  g.RecentBlsWeights() = Has(UCase(form.list1), "RECENT") ? 1 : 0;
  g.HarmonicMean() = Has(UCase(form.list2), "HARMONIC") ? 1 : 0;
  if (total.problem.empty()) g.TenPercentTestTotal() = total.stored;
  g.DisableWebDownloads = form.check6 ? 1 : 0;
  if (g.RoundToThousands == -3) g.UnroundedForIpic() = form.check7 ? 1 : 0;
  g.MinimumCategoryLines() = form.check2 ? 1 : 0;
  g.IncludePpiMissingIndexes() = Has(form.list3, kMissingPpiExclude) ? 0 : 1;
  g.UseSpread8ForXls() = form.check11 ? 1 : 0;
  g.UseSpread8 = g.UseSpread8ForXls();
  if (form.check12Shown) g.Report26Enabled = form.check12 ? 1 : 0;
  // The saved settings are the company's own now: nothing of an earlier temporary use is
  // put back over them.
  ForgetTemporaryIpicSettings();
  // The choices are the screen's now: refused lines of the file are not kept over them. A line
  // whose setting still holds what its refusal left was not chosen anew: the user says
  // whether what the screen shows in its place is written over it.
  bool keepFileLines = false;
  if (const std::vector<StandingIpicChoiceRefusal> unchosen = StandingIpicChoiceRefusals(); !unchosen.empty()) {
    const int answer =
        MsgBox("The IPIC settings file " + IpicSettingsFileRead() +
                   " holds lines its read did not take, and these settings were not chosen anew:\r\n" +
                   RefusedLinesList(unchosen) +
                   "\r\n\r\nYes: save what the screen shows over these lines.\r\nNo: keep these lines as the file "
                   "holds them and save the other settings.",
               vbYesNo + vbQuestion + vbDefaultButton2, kIpicSettingsRefusedLinesTitle);
    keepFileLines = answer != vbYes;
    LogTrace(" frmIpicInfo Exit and Save Settings: refused lines of the file " +
             String(keepFileLines ? "kept" : "written over"));
  }
  ForgetRefusedIpicChoices(keepFileLines);
  const FileResult written = WriteIpicInfo();
  LogTrace(" frmIpicInfo Exit and Save Settings: " + String(written.ok ? "ipicinfw.dat written" : written.message));
  return written.ok;
}

bool UseIpicSettingsForNextCalculation(const IpicSettingsForm& form) {
  constexpr const char* kUse = "Exit and Use These Settings for Next Calculation";
  bool monthsTaken = true;
  const String indexMonth = MonthOfBox(form.label2, form.combo2, kUse, monthsTaken);
  const String priorMonth = MonthOfBox(form.label13, form.combo4, kUse, monthsTaken);
  if (!monthsTaken) return false;
  IpicNextCalculationSettings& next = g.IpicNextCalculation;
  if (indexMonth != UCase(Trim(g.IndexMonth()))) {
    // A second temporary use keeps the month the first one put aside.
    if (!next.indexMonth) {
      next.indexMonth = true;
      next.ownIndexMonth = g.IndexMonth();
    }
    if (g.PutAsideIndexMonth().empty()) g.PutAsideIndexMonth() = g.IndexMonth();
    g.IndexMonth() = indexMonth;
    next.nextIndexMonth = g.IndexMonth();
  }
  if (priorMonth != UCase(Trim(g.PriorYearIndexMonth()))) {
    if (!next.priorYearIndexMonth) {
      next.priorYearIndexMonth = true;
      next.ownPriorYearIndexMonth = g.PriorYearIndexMonth();
    }
    if (g.PutAsidePriorYearIndexMonth().empty()) g.PutAsidePriorYearIndexMonth() = g.PriorYearIndexMonth();
    g.PriorYearIndexMonth() = priorMonth;
    next.nextPriorYearIndexMonth = g.PriorYearIndexMonth();
  }
  const bool firstOptionChange = g.PutAsideBlsWeightsCode().empty();
  if (firstOptionChange) {
    g.PutAsideBlsWeightsCode() = TenPercentOptionCode();
    PutAsideTenPercentOption();
  }
  if (Has(UCase(form.combo3), "BLS WEIGHTS")) ApplyTenPercentOption(form.combo3, "", false);
  next.nextTenPercentPools = g.TenPercentPools;
  next.nextBlsWeightsPoolTotal = g.BlsWeightsPoolTotal();
  // Nothing to restore when the option in force is the one put aside.
  if (TenPercentOptionAsPutAside()) g.PutAsideBlsWeightsCode().clear();
  if (!next.indexMonth && !next.priorYearIndexMonth && g.PutAsideBlsWeightsCode().empty()) {
    ForgetTemporaryIpicSettings();  // nothing differs from the company's own settings
  } else if (next.folder.empty()) {
    NoteTemporaryIpicSettingsFolder();
  }
  // Nothing is written: the settings file keeps the company's own settings, and these
  // live in memory until the next calculation has used them.
  LogTrace(" frmIpicInfo Exit and Use These Settings for Next Calculation: S$(19)= " + g.PutAsideIndexMonth() +
           "  S$(20)= " + g.PutAsidePriorYearIndexMonth() + "  S$(21)= " + g.PutAsideBlsWeightsCode() +
           " (in memory only; ipicinfw.dat not written)");
  return true;
}

}  // namespace tw
