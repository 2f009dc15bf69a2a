#include "ipic/datainput/logic/after_run.h"

#include <cmath>

#include "ipic/computations/run_index.h"
#include "core/engine/pool_layers.h"
#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/ipic_info.h"
#include "core/files/layer_history.h"
#include "core/files/options_report26.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/index_period.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/runtime.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "input/logic/rate_table_loader.h"
#include "platform/kestrix/kestrix.h"
#include "shell/logic/options_file.h"

namespace tw {

namespace {

const String kCrLf = "\n\r";
constexpr const char* kBaseLayerTitle = "CREATE BASE PERIOD LAYER FROM IPIC CALCULATION DOLLARS BY POOL?";

constexpr const char* kHistoryFileNames[] = {"bhist.dat", "bhist1.dat", "layerhistory.dat"};

bool CompanyHasHistoryFile() {
  for (const char* name : kHistoryFileNames)
    if (ExistQuietly(g.DiskDriveDefault + name)) return true;
  return false;
}

// Why a layer history file of the company could not be looked for ("" when each could): its
// folder cannot be listed and the name is not there as spelt, so the history may be there.
String HistoryNotLookedFor() {
  for (const char* name : kHistoryFileNames) {
    const FileLookup look = LookForFile(g.DiskDriveDefault + name);
    if (look.is == FileIs::kNotToBeLookedFor)
      return "The layer history file " + String(name) + " cannot be read: " + look.refusal;
  }
  return String();
}

// Runs `change` as one change of the company: under its lock, with the company files (and
// ipicinfw.dat with `withIpicInfo`) copied first. Committed when `change` returns true;
// otherwise every file is put back. A busy or changed company, or a failure to protect or
// commit, is shown under `title`. True when committed.
bool ChangeCompany(bool withHistory, bool withIpicInfo, const char* title,
                   const std::function<bool(CompanyTransaction&)>& change) {
  try {
    CompanyTransaction tx(withHistory);
    tx.ProtectCompanyFiles();
    if (withIpicInfo) tx.Protect(g.DiskDriveDefault + kIpicInfoFileName);
    if (!change(tx)) return false;  // the failure has been shown; the files are put back
    tx.Commit();
    return true;
  } catch (const CompanyBusyError& e) {
    MsgBox(String(e.what()) + " Nothing was saved.", vbOKOnly + vbExclamation, title);
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const std::exception& e) {
    MsgBox("The company folder " + g.DiskDriveDefault + " could not be changed: " + String(e.what()) +
               ". The company files keep their previous contents.",
           vbOKOnly + vbExclamation, title);
  }
  return false;
}

}  // namespace

void RecordDataSheet(Long sheetCount, Long shownSheet, const String& shownSheetName) {
  if (sheetCount > 1) {
    g.IpicDataSheetName() = shownSheetName;
    g.IpicDataSheetNumber() = static_cast<Integer>(shownSheet);
  } else {
    g.IpicDataSheetName().clear();
    g.IpicDataSheetNumber() = 1;
  }
}

bool LoadPoolCostComplements() {
  if (g.CostComplementsRequired() == 0) return true;
  // The run takes what this company's workbook gives and nothing else: no complements of an
  // earlier run, or of a company opened before.
  g.ResizePoolCostComplement(g.PoolCount);
  const String inCompany = RTrim(g.DiskDriveDefault) + "poolcc.xlp";
  const String inCurrent = JoinPath(CurrentDirectory(), "poolcc.xlp");
  g.RateTableFile.clear();
  // The company's own file, also when its folder cannot be listed and the name is not there
  // as spelt: its read says why it cannot be read, and no other folder's file stands in.
  if (ExistQuietly(inCompany) || FileMayExist(inCompany)) {
    g.RateTableFile = inCompany;
  } else if (ExistQuietly(inCurrent)) {
    g.RateTableFile = inCurrent;
  }
  if (g.RateTableFile.empty()) {
    MsgBox("The pool cost complements file poolcc.xlp is neither in the company folder nor in the current folder. "
           "The calculation goes on without pool cost complements.",
           vbOKOnly, "POOL COST COMPLEMENTS NOT FOUND");
    return true;
  }
  if (g.RateTableFile == inCurrent) {
    // Figures of another folder than the company's are named before the run takes them.
    MsgBox("The company folder " + RTrim(g.DiskDriveDefault) + " holds no pool cost complements file poolcc.xlp. "
           "The calculation takes the pool cost complements of " + inCurrent + ", in the current folder.",
           vbOKOnly + vbInformation, "POOL COST COMPLEMENTS FROM ANOTHER FOLDER");
  }
  g.RateTableRequest = 3;
  if (HiddenRateTableLoader().loaded) return true;
  // The loader has said why: the run does not go on without what the workbook holds.
  MsgBox("The IPIC calculation was not run: it takes the pool cost complements of " + g.RateTableFile +
             ", which were not loaded. Correct the workbook and press Start again.",
         vbOKOnly + vbExclamation, "POOL COST COMPLEMENTS NOT LOADED");
  return false;
}

RunRoute RouteByRunStatus(const RunRouteOpeners& openers) {
  if (g.IpicStatus == IpicRunAbandoned || g.IpicStatus == IpicRunReferenceFileMissing) {
    g.IpicStatus = IpicRunNoEarlyEnd;
    if (openers.ipicMenu) openers.ipicMenu();
    return RunRoute::IpicMenu;
  }
  if (g.IpicStatus == IpicRunSheetToCorrect) {
    g.IpicStatus = IpicRunNoEarlyEnd;
    return RunRoute::DataScreen;
  }
  if (g.IpicStatus == IpicRunPoolNumbersNeeded) {
    g.IpicStatus = IpicRunNoEarlyEnd;
    if (openers.poolNumbers) openers.poolNumbers();
    return RunRoute::PoolNumbers;
  }
  if (openers.reports) openers.reports();
  return RunRoute::Reports;
}

Integer CountCostComplementChanges() {
  Integer count = 0;
  LayerHistoryBatch batch;
  const Integer saved = g.CurrentPool;
  const long p = g.PeriodsClosed;
  for (Integer pool = 1; pool <= g.PoolCount; ++pool) {
    if (Trim(g.PoolName.Get(pool)).empty()) continue;
    g.CurrentPool = pool;
    if (!GetLapse().ok) continue;
    const Double cost = g.CurrentYearCost.Get(p);
    const Double lifo = g.LifoCostComplement.Get(p);
    if (cost != 0 && lifo != 1 && std::fabs(lifo - g.CostFifoInventory.Get(p) / cost) > 0.0001) ++count;
  }
  g.CurrentPool = saved;
  return count;
}

void ShowRunWarnings(Integer reassignmentRequired) {
  if (g.SecondDollarColumn == 1 && ExistQuietly(g.DiskDriveDefault + "bhist.dat") && CountCostComplementChanges() >= 1) {
    MsgBox("LIFO and FIFO Cost Complements were not equal last year but will be this year unless other Cost "
           "Complements are entered either in Screen 3 or at the bottom of Excel FIFO input file. No entry of Cost "
           "Complements is required if the LIFO and FIFO Cost Complements should be the same.",
           vbOKOnly, "Entry of LIFO Cost Complements is required!");
  }
  g.SheetHasPoolColumn = 0;
  g.SecondDollarColumn = 0;
  if (g.RegsMethodWarning() != 0) {
    Beep();
    MsgBox("See notes at bottom of Report 23S", vbOKOnly,
           g.RegsMethodWarning() == 1 ? "Warning!-Old Regs. Method used for New Regs. Period"
                              : "Warning!-New Regs. Method used for Old Regs. Period");
    g.RegsMethodWarning() = 0;
  }
  if (reassignmentRequired == 1) {
    MsgBox("Report 25 shows the PPI categories discontinued for which no reassignment was made because there is more "
           "than one PPI category that could be used in its place. Manual reassignment of categorie(s) are required "
           "for these on the Excel input schedule listing FIFO balances by PPI category.",
           vbOKOnly, "REASSIGNMENT OF PPI CATEGORIES REQUIRED!");
  }
}

bool CreateBaseLayerFromIpic(const std::function<void()>& refreshMainMenu) {
  if (g.PoolCount <= 0) return false;
  if (CompanyHasHistoryFile() || g.IpicPeriod != g.PeriodsClosed || g.PeriodsClosed != 1) return false;
  if (g.InputFifo.Get(g.PoolCount) <= 0) return false;
  // A history that could not be looked for may be there: no new one is made in its place.
  if (const String refusal = HistoryNotLookedFor(); !refusal.empty()) {
    MsgBox(refusal + ", so no base layer is created from the calculation.", vbOKOnly + vbExclamation,
           kBaseLayerTitle);
    return false;
  }
  const String prompt = "Click on yes to use the dollars by pool calculated by Tarnwick to create the " +
                        g.PeriodName(1) + " base layer." + kCrLf + kCrLf +
                        "Click on No to continue without creating history.";
  if (MsgBox(prompt, vbYesNo + vbDefaultButton2, kBaseLayerTitle) != vbYes)
    return false;
  const Integer saved = g.CurrentPool;
  const bool written = ChangeCompany(true, false, kBaseLayerTitle, [&](CompanyTransaction& tx) {
    for (Integer pool = 1; pool <= g.PoolCount; ++pool) {
      if (Trim(g.PoolName.Get(pool)).empty() || g.PoolBasePeriod.Get(pool) != 1) continue;
      g.CurrentPool = pool;
      const Double dollars = g.InputFifo.Get(pool);
      g.CurrentYearCost(1) = dollars;
      g.InventoryAtBase(1) = dollars;
      g.LayerChange(1) = dollars;
      g.LayerChangeAtCost(1) = dollars;
      if (g.RetailOrCost == RetailMethod) {
        g.CostFifoInventory(1) = dollars * g.InputFifoCostComplement.Get(pool);
        g.LayerChangeAtCost(1) = g.CostFifoInventory(1);
      }
      ComputePoolLayers();
      if (!WriteLayerHistory().ok) return false;  // every pool's layers are dropped; the failure has been shown
    }
    return tx.History()->Commit().ok;
  });
  g.CurrentPool = saved;
  if (!written) return false;
  if (refreshMainMenu) refreshMainMenu();
  return true;
}

void ShowReport26Exception() {
  Integer wanted = 0;
  if (OptionsGateFileExists()) {
    try {
      if (OptionsFileAsksForReport26(OptionsFilePath())) wanted = 1;
    } catch (const BasicError& e) {
      LogTrace("frmIpicData: the options file could not be read: " + e.Description());
      MsgBox("The options file " + OptionsFilePath() + " could not be read (" + e.Description() +
                 "). The results of the run are kept.",
             vbOKOnly, "OPTIONS FILE NOT READ");
    }
  }
  if (g.GlobalReport26 == 1 || g.Report26Enabled == 1 || g.FivePercentTest() != 0) wanted = 1;
  if (wanted == 1 && g.Report26Kind == 1) {
    MsgBox("The application of the IPIC pooling method 5% rules may result in different pools than the actual pools "
           "used. This calculation is shown in the Report 26 sheet.",
           vbOKOnly, "IPIC POOLING METHOD EXCEPTION - SEE REPORT 26");
  }
}

RunRoute RunCalculationAndFollowUp(Long sheetCount, Long shownSheet, const String& shownSheetName,
                                   Integer reassignmentRequired, const IpicRunFollowUp& hooks) {
  RecordDataSheet(sheetCount, shownSheet, shownSheetName);
  if (!LoadPoolCostComplements()) return RunRoute::DataScreen;
  if (hooks.runCalculation) hooks.runCalculation();
  const RunRoute route = RouteByRunStatus(hooks.openers);
  if (route != RunRoute::Reports) return route;
  // The months the driver put aside while it read the index files (none: IndexMonth, PriorYearIndexMonth stay).
  RestoreIndexMonths(g.SavedIndexMonth.empty() ? g.IndexMonth() : g.SavedIndexMonth,
                     g.SavedPriorIndexMonth.empty() ? g.PriorYearIndexMonth() : g.SavedPriorIndexMonth);
  (void)UndoTemporaryIpicSettings();
  // A run that left a pool without an index changes no file of the company.
  if (!RunSavesNothing()) (void)WriteIpicInfo();
  ShowRunWarnings(reassignmentRequired);
  (void)CreateBaseLayerFromIpic(hooks.refreshMainMenu);
  if (hooks.focusReports) hooks.focusReports();
  g.SavedIndexMonth.clear();
  g.SavedPriorIndexMonth.clear();
  ShowReport26Exception();
  return route;
}

}  // namespace tw
