#include "shell/logic/report_buttons.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "core/files/history_gaps.h"
#include "core/files/layer_history.h"
#include "core/log/problem_log.h"
#include "core/state/index_file_checks.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "platform/kestrix/kestrix.h"
#include "shell/logic/main_menu_checks.h"
#include "shell/logic/menu_targets.h"

namespace tw {
namespace {

constexpr const char* kProgramTitle = "Tarnwick";

void TraceFolders(const String& banner) {
  LogSeparator(2);
  LogCompanyBanner(banner);
  LogValue(" DiskDriveDefault = ", g.DiskDriveDefault);
  LogValue(" WherePath = ", g.WherePath);
  LogValue(" WhereFile = ", g.WhereFile);
  LogValue(" ReportSelector = ", g.ReportSelector);
  LogValue(" NoHistoryFileFlag = ", g.NoHistoryFileFlag);
  LogSeparator(2);
}

// "No pools have been defined yet." when the company has no pool.
bool PoolsDefined() {
  if (g.PoolCount > 0) return true;
  MsgBox("No pools have been defined yet." + g.CrLf + g.CrLf + "Go to Company Setup screen to enter pool names.",
         vbOKOnly, "POOLS NOT YET DEFINED!");
  return false;
}

// A layer history file of the company (`name` in DiskDriveDefault) looked for by the one case
// rule: there, not there, or not to be looked for (a folder on its way cannot be listed and
// the name is not there as spelt), which is never taken for "not there". Anything at the name
// (a folder too) counts as there: its read says what it is.
FileLookup LookForHistoryFile(const String& name) {
  const String path = g.DiskDriveDefault + name;
  FileLookup look = LookForFile(path);
  if (look.is == FileIs::kNotThere && PathExists(path)) look.is = FileIs::kThere;
  return look;
}

// Says that the history file `name` could not be looked for, naming the folder, and that the
// button opens nothing; the history may well be there.
void TellHistoryNotLookedFor(const String& name, const FileLookup& look) {
  MsgBox("The layer history file " + name + " cannot be read: " + look.refusal + ", so nothing is opened.",
         vbOKOnly + vbExclamation, kProgramTitle);
}

bool AskCreateHistoryFile() {
  // Yes is the way on (the history editor), so it is the default answer.
  if (MsgBox("Do you want to create history file?", vbYesNo, "No LIFO history file exists") != vbYes)
    return false;
  g.NoHistoryFileFlag = 1;
  return true;
}

ReportRoute PeriodChoice() { return PeriodChoiceSkipped() ? ReportRoute::ReportAtOnce : ReportRoute::PeriodSelection; }

// Reports 16a and 17 after their own first steps.
ReportRoute AllYearsReport(Integer selector) {
  if (!RequireHistoryFile()) return ReportRoute::Stop;
  g.ReportSelector = selector;
  g.SelectedPeriod = 0;
  return PeriodChoice();
}

}  // namespace

bool RequireHistoryFile() {
  g.DiskDriveDefault = g.WherePath;
  g.WhereFile = g.DiskDriveDefault + kBhistFileName;
  const FileLookup look = LookForHistoryFile(kBhistFileName);
  if (look.is == FileIs::kThere) {
    g.NoHistoryFileFlag = 0;
    return true;
  }
  if (look.is == FileIs::kNotToBeLookedFor) {
    TellHistoryNotLookedFor(kBhistFileName, look);
    return false;
  }
  MsgBox("No History File Available For This Company", vbOKOnly, kProgramTitle);
  g.NoHistoryFileFlag = 1;
  return false;
}

bool LoadUnicapRates() {
  g.WithUnicap = "T";
  g.RateTableRequest = 16;
  g.UnicapRatesRefusal.clear();
  OpenMenuTarget(MenuTarget::UnicapRatesLoader);
  return g.UnicapRatesRefusal.empty();
}

bool PeriodChoiceSkipped() { return g.SkipPrintDialog == 1.0f || g.YearsOptionOff != 0; }

ReportRoute Report16Step() {
  TraceFolders("+++++++++++++++ frmMain Report 16 Button Before Processing ++++++++++++++++   ");
  g.WithUnicap = "";
  g.SelectedPeriod = 0;
  if (!PoolsDefined()) return ReportRoute::Stop;
  g.WhereFile = g.DiskDriveDefault + kBhistFileName;
  const FileLookup look = LookForHistoryFile(kBhistFileName);
  if (look.is == FileIs::kNotToBeLookedFor) {
    TellHistoryNotLookedFor(kBhistFileName, look);
    return ReportRoute::Stop;
  }
  const bool exists = look.is == FileIs::kThere;
  // The flag belongs to this company's history file: a company with history never keeps
  // the mark another company's missing file left.
  if (exists) g.NoHistoryFileFlag = 0;
  if (!exists && !AskCreateHistoryFile()) return ReportRoute::Stop;
  ReportRoute route = ReportRoute::ReportAtOnce;
  if (g.ReportSelector != HistoryEdit && exists) {
    g.ReportSelector = HistoryReport16;
    route = PeriodChoice();
  }
  TraceFolders("+++++++++++++++ frmMain Report 16 Button After Processing ++++++++++++++++   ");
  return route;
}

ReportRoute Report16UnicapStep() {
  TraceFolders("+++++++++++++++ frmMain Report 16 With UNICAP Button ++++++++++++++++   ");
  g.Report18UnicapFlag = 0;
  g.DiskDriveDefault = g.WherePath;
  const FileLookup look = LookForHistoryFile(kBhistFileName);
  if (look.is == FileIs::kNotToBeLookedFor) {
    TellHistoryNotLookedFor(kBhistFileName, look);
    return ReportRoute::Stop;
  }
  if (look.is != FileIs::kThere) {
    MsgBox("No LIFO history file exists. LIFO history data must first be input.", vbOKOnly,
           "MISSING LIFO HISTORY FILE");
    return ReportRoute::Stop;
  }
  g.ReportSelector = HistoryReport16Unicap;
  if (!PeriodChoiceSkipped()) return ReportRoute::PeriodSelection;
  return LoadUnicapRates() ? ReportRoute::ReportAtOnce : ReportRoute::Stop;
}

ReportRoute Report16aStep(bool unicap) {
  if (unicap) {
    if (!LoadUnicapRates()) return ReportRoute::Stop;
  } else {
    g.WithUnicap = "";
  }
  return AllYearsReport(HistoryReport16a);
}

ReportRoute Report17Step(bool unicap) {
  if (unicap) {
    if (!LoadUnicapRates()) return ReportRoute::Stop;
    g.Report18UnicapFlag = 0;
  } else {
    g.WithUnicap = "";
  }
  return AllYearsReport(HistoryReport17);
}

bool Report18Step(bool unicap) {
  if (unicap) {
    g.Report18UnicapFlag = 1;
    if (!LoadUnicapRates()) return false;
  } else {
    g.WithUnicap = "";
  }
  return RequireHistoryFile();
}

void Report18Finished() { g.Report18UnicapFlag = 0; }

bool Report18aStep(bool unicap) {
  if (unicap) {
    if (!LoadUnicapRates()) return false;
  } else {
    g.WithUnicap = "";
  }
  return RequireHistoryFile();
}

ReportRoute Report15Step() {
  TraceFolders("+++++++++++++++ frmMain Report 15 Button Before Processing ++++++++++++++++   ");
  g.Report15SelectedPeriod = 0;
  g.WithUnicap = "";
  g.SelectedPeriod = 0;
  if (!PoolsDefined()) return ReportRoute::Stop;
  g.WhereFile = g.DiskDriveDefault + kBhistFileName;
  const FileLookup look = LookForHistoryFile(kBhistFileName);
  const bool exists = look.is == FileIs::kThere;
  const FileLookup older = exists ? FileLookup{FileIs::kThere, String()} : LookForHistoryFile(kLayerHistoryFileName);
  for (const auto& [name, found] : {std::pair<const char*, const FileLookup&>{kBhistFileName, look},
                                    {kLayerHistoryFileName, older}}) {
    if (found.is != FileIs::kNotToBeLookedFor) continue;
    TellHistoryNotLookedFor(name, found);
    return ReportRoute::Stop;
  }
  if (!exists && older.is != FileIs::kThere && !AskCreateHistoryFile()) return ReportRoute::Stop;
  // Report 15 shows a stored history only: nothing opens while the history is still to be
  // created, lives in layerhistory.dat alone, or editing was asked for.
  if (g.ReportSelector == HistoryEdit || !exists) return ReportRoute::Stop;
  g.ReportSelector = HistoryReport16;
  const ReportRoute route = PeriodChoice();
  TraceFolders("+++++++++++++++ frmMain Report 15 Button After Processing ++++++++++++++++   ");
  return route;
}

void StartConsolidationFolders() {
  g.OrigDiskDriveDefault = g.DiskDriveDefault;
  if (Trim(g.OrigDiskDriveDefault).empty() && !Trim(g.HoldFoundPath(0)).empty())
    g.OrigDiskDriveDefault = g.HoldFoundPath(0) + "\\";
  g.WherePath = g.OrigDiskDriveDefault;
}

void PrepareConsolidatedReport19() {
  g.ConsolidatedReport19 = 1;
  g.ConsolSavedCompany(1) = g.DiskDriveDefault;
  g.ConsolSavedCompany(2) = CStr(g.RetailOrCost);
}

String IncompletePoolHistoryWarning(Integer pool, bool runStops) {
  const Integer base = g.PoolBasePeriod(pool);
  const String b = g.PeriodName.Get(base);
  const String last = g.PeriodName.Get(g.PeriodsClosed);
  const String gap = g.CrLf + g.CrLf;
  String text = "Pool " + CStr(pool) + " -" + Trim(g.PoolName(pool)) +
                ", is a pool listed in the Pool Maintenance Screen with a base year of " + b + ".";
  text += gap;
  if (base == g.PeriodsClosed) {
    text += "If you wish to exit and enter the layers history for this pool for " + last +
            ", Click No to return to Main Menu and ";
  } else {
    text += "If you wish to exit and enter the layers history for this pool for " + b + " through " + last +
            ",Click No to return to Main Menu and ";
  }
  text += gap;
  text +=
      "click Input/Edit Historical Data button to input layers history for this pool or delete this pool from the "
      "Pool Maintenance Screen.";
  text += gap;
  if (runStops) {
    text += "If you wish to continue to the IPIC Menu, click Yes: its settings and saved reports can be used, but the "
            "IPIC calculation is not run until the layers history of this pool is entered or the pool deleted.";
  } else {
    text += "If you wish to continue, click Yes.";
  }
  return text;
}

namespace {

// What the IPIC button's check last found, with the key it was found under.
struct IncompletePoolCheck {
  bool kept = false;
  HistoryReadKey key;
  Integer incomplete = 0;  // the first pool without history (0: none)
  bool runStops = false;   // its records are still to be entered: every IPIC calculation stops
  PoolHistoryLoads loads;
};

IncompletePoolCheck& LastIncompletePoolCheck() {
  static IncompletePoolCheck check;
  return check;
}

IncompletePoolCheck FindIncompletePool() {
  IncompletePoolCheck found;
  LayerHistoryBatch historyReadOnce;  // every pool's history from one read of the files
  for (Integer p = 1; p <= g.PoolCount && p <= kMaxPools; ++p) {
    if (Trim(g.PoolName(p)).empty()) continue;
    const Integer base = g.PoolBasePeriod(p);
    if (base > g.PeriodsClosed) continue;
    if (!found.loads.Load(p)) continue;
    bool empty = true;
    for (long k = base < 0 ? 0 : base; k <= g.PeriodsClosed && empty; ++k) empty = g.CurrentYearCost.Get(k) == 0;
    if (empty) {
      found.incomplete = p;
      break;
    }
  }
  if (found.incomplete != 0) {
    // A pool whose records the history file never held stops every IPIC calculation, as the
    // run tells; Yes leads to the IPIC menu all the same.
    const std::vector<Integer> toEnter = FindHistoryGaps().toEnter;
    found.runStops = std::find(toEnter.begin(), toEnter.end(), found.incomplete) != toEnter.end();
  }
  return found;
}

}  // namespace

void ForgetIncompletePoolCheck() { LastIncompletePoolCheck() = IncompletePoolCheck(); }

bool WarnIncompletePoolHistory() {
  g.WorkFile = g.DiskDriveDefault + kBhistFileName;
  // A history that cannot be looked for is checked all the same: its read says why.
  if (LookForHistoryFile(kBhistFileName).is == FileIs::kNotThere) return true;
  // The histories are read again only when something they are read from changed since the
  // last press (HistoryReadKey); otherwise that press's findings are told again.
  IncompletePoolCheck& last = LastIncompletePoolCheck();
  HistoryReadKey key = CurrentHistoryReadKey();
  if (!last.kept || !(last.key == key)) {
    last.kept = false;
    IncompletePoolCheck found = FindIncompletePool();
    found.key = std::move(key);
    found.kept = true;
    last = std::move(found);
  }
  // A history that cannot be read is not taken for empty; one message names the pools,
  // the file and why (not one per pool).
  // Told once a visit of the main menu (its activation may have told it already).
  if (!HistoryNotReadToldThisVisit(last.key, last.loads.Unread())) {
    last.loads.Tell(last.loads.Unread().size() == 1 ? "Whether its history is complete is not checked."
                                                    : "Whether their history is complete is not checked.");
  }
  const Integer incomplete = last.incomplete;
  if (incomplete == 0) return true;
  // One warning per click: the first pool found; Yes goes on without further warnings.
  return MsgBox(IncompletePoolHistoryWarning(incomplete, last.runStops), vbYesNo + vbDefaultButton2,
                "INCOMPLETE POOL LAYERS HISTORY") == vbYes;
}

void PrepareIpicMenu() {
  ResetIndexFileChecks();
  g.Use23ForProj = 0;
}

void FinishReportGrid(WorkbookGrid& grid) {
  grid.SetGridOptionI(false);
  grid.SetGridOptionI(true);
  grid.SetSheetTabsMode(2);
  grid.SetFocus();
}

String ApplyReportZoom(WorkbookGrid& grid) {
  grid.SetZoomPercent(85);
  g.ReportZoom = static_cast<Integer>(grid.ZoomPercent());
  grid.SetSheetTabsMode(2);
  grid.SetFocus();
  return "Zoom " + CStr(g.ReportZoom) + " %";
}

}  // namespace tw
