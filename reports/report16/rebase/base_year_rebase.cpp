#include "reports/report16/rebase/base_year_rebase.h"

#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

#include "core/engine/pool_layers.h"
#include "core/files/company_stamp.h"
#include "core/files/company_transaction.h"
#include "core/files/layer_history.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"

namespace tw {
namespace {

std::function<void(Integer)>& WriteHook() {
  static std::function<void(Integer)> hook;
  return hook;
}

// The history files of the company and the backup each gets.
struct HistoryFileBackup {
  const char* file;
  const char* backup;
  bool existed = false;
};

// The base period the rebase starts each pool at (a named pool without one counts as
// based in period 1, as the engine takes it).
Integer PoolBase(Integer pool) {
  const Integer b = g.PoolBasePeriod(pool);
  return b < 1 ? Integer{1} : b;
}

bool FiniteSingle(Double v) {
  return std::isfinite(v) && std::fabs(v) <= static_cast<Double>(std::numeric_limits<Single>::max());
}

// The pools the rebase works on: every pool with a name (a name of blanks counts; FIFO
// pools marked "~" are included) that has closed periods. A pool based after the last
// closed period has no history to restate.
std::vector<Integer> RebasedPools() {
  std::vector<Integer> pools;
  for (Integer p = 1; p <= g.PoolCount && p <= kMaxPools; ++p) {
    if (!g.PoolName(p).empty() && PoolBase(p) <= g.PeriodsClosed) pools.push_back(p);
  }
  return pools;
}

String PoolText(Integer pool) { return "pool " + CStr(pool); }

// Checks pool CurrentPool's loaded history for the rebase to period s: its factor and every
// amount and index the restatement gives. Returns "" when the pool can be rebased, else
// the reason.
String CheckPool(Integer s) {
  const Double m = RebaseFactor(s);
  if (!std::isfinite(m) || !(m > 0)) {
    return PoolText(g.CurrentPool) + " has no inventory at base and no cumulative index for " + Trim(g.PeriodName(s)) +
           ", so its history cannot be restated in that base (factor " + CStr(m) + ")";
  }
  const bool divideIndexes = g.InventoryAtBase(s) == 0;
  for (Integer i = PoolBase(g.CurrentPool); i <= g.PeriodsClosed; ++i) {
    const Double restated = m * g.InventoryAtBase(i);
    bool ok = std::isfinite(restated);
    if (divideIndexes || g.InventoryAtBase(i) == 0) {
      ok = ok && FiniteSingle(g.CumulativeIndex(i) / m) && FiniteSingle(g.InflatorIndex(i) / m);
    }
    if (!ok) {
      return "the restated history of " + PoolText(g.CurrentPool) + " overflows in period " + Trim(g.PeriodName(i)) +
             " (factor " + CStr(m) + ")";
    }
  }
  return String();
}

}  // namespace

void SetRebaseWriteHook(std::function<void(Integer pool)> hook) { WriteHook() = std::move(hook); }

String RebaseQuestionText(Integer period) {
  return "Click Yes to rebase all pools so that the cumulative deflator indexes for " + g.PeriodName(period) +
         " will be set to 1.000." + g.CrLf + g.CrLf + "Click No to cancel.";
}

Double RebaseFactor(Integer s) {
  if (g.InventoryAtBase(s) != 0) return g.CurrentYearCost(s) / g.InventoryAtBase(s);
  return g.CumulativeIndex(s);
}

void RestateHistory(Integer s, Double m) {
  const Integer base = PoolBase(g.CurrentPool);
  const bool divideEveryIndex = g.InventoryAtBase(s) == 0;
  for (Integer i = base; i <= g.PeriodsClosed; ++i) {
    g.InventoryAtBase(i) = m * g.InventoryAtBase(i);
    // A period without inventory at base (sold out or liquidated) keeps the index it carries
    // through the recomputation, which derives the others from the restated inventory: it
    // is restated here, so that the periods after it still build on it.
    if (divideEveryIndex || g.InventoryAtBase(i) == 0) {
      g.CumulativeIndex(i) = static_cast<Single>(g.CumulativeIndex(i) / m);
      g.InflatorIndex(i) = static_cast<Single>(g.InflatorIndex(i) / m);
      if (i == base) g.CurrentYearIndex(i) = g.CumulativeIndex(i);
    }
  }
}

RebaseResult UpdateBaseYear() { return UpdateBaseYear(g.SelectedPeriod); }

RebaseResult UpdateBaseYear(Integer s) {
  RebaseResult result;
  auto refuse = [&](RebaseOutcome outcome, Integer pool, const String& text) {
    result.outcome = outcome;
    result.pool = pool;
    result.message = text;
    g.ErrorFlag = 1;
    LogTrace(" UpdateBaseYear: " + text);
    MsgBox(text, vbOKOnly + vbCritical, kRebaseFailureTitle);
    return result;
  };
  // A company that can only be looked at is refused before the question.
  if (const String reason = CompanyReadOnlyReason(g.DiskDriveDefault); !reason.empty()) {
    return refuse(RebaseOutcome::Refused, 0, reason);
  }
  if (MsgBox(RebaseQuestionText(s), vbYesNo + vbDefaultButton2, kRebaseQuestionTitle) != vbYes) {
    result.outcome = RebaseOutcome::Declined;
    return result;
  }

  if (s < 1 || s > g.PeriodsClosed) {
    return refuse(RebaseOutcome::Refused, 0,
                  "The base year was not updated: period " + CStr(s) + " is not a closed period.");
  }
  const String folder = g.DiskDriveDefault;
  std::vector<HistoryFileBackup> files = {{kBhistFileName, kBhistRebaseBackupName},
                                          {kBhist1FileName, kBhist1RebaseBackupName},
                                          {kLayerHistoryFileName, kLayerHistoryRebaseBackupName}};
  bool anyHistory = false;
  String refusal;  // why a history file could not be looked for, when one could not
  for (HistoryFileBackup& f : files) {
    const FileLookup look = LookForFile(folder + f.file);
    f.existed = look.is == FileIs::kThere;
    anyHistory = anyHistory || f.existed;
    if (refusal.empty()) refusal = look.refusal;
  }
  // None found, but one may be there in another case (a folder that cannot be listed).
  if (!anyHistory && !refusal.empty()) {
    return refuse(RebaseOutcome::Refused, 0, "The base year was not updated: the history files cannot be read: " +
                                                 refusal + ".");
  }
  if (!anyHistory) {
    return refuse(RebaseOutcome::Refused, 0,
                  "The base year was not updated: the company folder " + folder + " holds no history file.");
  }
  const std::vector<Integer> pools = RebasedPools();
  // The history files are read once for every pool and written once, at the commit after
  // the last pool; until then the files on disk stay as they are.
  LayerHistoryBatch history;

  // Every pool is checked before anything is written.
  for (Integer p : pools) {
    g.CurrentPool = p;
    g.PoolIndex = p;
    const FileResult loaded = GetLapse();
    if (!loaded.ok) {
      return refuse(RebaseOutcome::Refused, p,
                    "The base year was not updated: the history of " + PoolText(p) + " could not be read. " +
                        loaded.message);
    }
    const String problem = CheckPool(s);
    if (!problem.empty()) {
      return refuse(RebaseOutcome::Refused, p,
                    "The base year was not updated: " + problem + ". No pool has been changed.");
    }
  }

  // One transaction: the history files and their "b4rebase" backups are protected first,
  // every pool is written into the history batch, and the files reach the disk together;
  // a failure (or a killed program) leaves them all as they were.
  std::unique_ptr<CompanyTransaction> tx;
  try {
    tx = std::make_unique<CompanyTransaction>(false, folder);
    std::vector<String> protect;
    for (const HistoryFileBackup& f : files) {
      protect.push_back(folder + f.file);
      if (f.existed) protect.push_back(folder + f.backup);
    }
    tx->Protect(protect);
  } catch (const CompanyBusyError& e) {
    return refuse(RebaseOutcome::Refused, 0, String("The base year was not updated. ") + e.what());
  } catch (const std::exception& e) {
    return refuse(RebaseOutcome::Refused, 0,
                  String("The base year was not updated: the history files could not be copied (") + e.what() +
                      "). No pool has been changed.");
  }

  // Backups of the files that exist, replacing those of an earlier rebase.
  for (const HistoryFileBackup& f : files) {
    if (!f.existed) continue;
    try {
      CopyFileAtomic(folder + f.file, folder + f.backup);
    } catch (const std::exception& e) {
      tx->Rollback();
      return refuse(RebaseOutcome::Refused, 0,
                    String("The base year was not updated: the backup ") + f.backup + " could not be written (" +
                        e.what() + "). No pool has been changed.");
    }
  }

  for (Integer p : pools) {
    g.CurrentPool = p;
    g.PoolIndex = p;
    String failure;
    try {
      const FileResult loaded = GetLapse();
      if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
      RestateHistory(s, RebaseFactor(s));
      engine_detail::ComputePoolLayersOrThrow();
      if (WriteHook()) WriteHook()(p);
      const FileResult written = WriteLayerHistory();
      if (!written.ok) failure = written.message;
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      tx->Rollback();
      return refuse(RebaseOutcome::Failed, p,
                    "The base year was not updated: " + PoolText(p) + " failed (" + failure +
                        "). The history files have been put back as they were before the rebase.");
    }
  }
  try {
    const FileResult saved = history.Commit();
    if (!saved.ok) RaiseError(kErrPathFileAccess, saved.message);
    tx->Commit();
  } catch (const std::exception& e) {
    tx->Rollback();
    return refuse(RebaseOutcome::Failed, 0,
                  String("The base year was not updated: the history files could not be written (") + e.what() +
                      "). The history files have been put back as they were before the rebase.");
  }
  result.outcome = RebaseOutcome::Rebased;
  NoteCompanyChange(RebaseWords(s));
  return result;
}

}  // namespace tw
