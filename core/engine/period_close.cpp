#include "core/engine/period_close.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/current_period.h"
#include "core/engine/engine_common.h"
#include "core/engine/engine_trace.h"
#include "core/engine/pool_layers.h"
#include "core/engine/remaining_layers.h"
#include "core/files/company_setup.h"
#include "core/files/company_stamp.h"
#include "core/files/company_transaction.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/files/look_only.h"
#include "core/files/outside_folder.h"
#include "core/helpers/number_helpers.h"
#include "core/state/kept_inputs.h"
#include "core/state/shared_state.h"
#include "core/state/taken_out_pools.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"

namespace tw {

namespace {

std::function<void()>& CaptionRefresh() {
  static std::function<void()> refresh;
  return refresh;
}

PeriodCloseStepHook& StepHook() {
  static PeriodCloseStepHook hook;
  return hook;
}

const char* const kLineBreak = "\r\n";

String Label(long period) { return g.PeriodName.Get(period); }
String PoolText(Integer pool) { return CStr(pool); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A company file in DiskDriveDefault, spelled as on disk when it exists.
String CompanyFile(const String& name) {
  const String found = FindEntryNoCase(g.DiskDriveDefault, name);
  return JoinPath(g.DiskDriveDefault, found.empty() ? name : found);
}

// Why the company's layer history file bhist.dat stops a close or unclose, ending "so the " +
// `cannot` ("" when it is there): it does not exist, or it could not be looked for.
String LayerHistoryMissingText(const String& cannot) {
  const FileLookup history = LookForFile(CompanyFile(kBhistFileName));
  switch (history.is) {
    case FileIs::kThere: return String();
    case FileIs::kNotToBeLookedFor:
      return "The layer history file bhist.dat cannot be read: " + history.refusal + ", so the " + cannot;
    case FileIs::kNotThere: break;
  }
  return "The layer history file bhist.dat does not exist in " + g.DiskDriveDefault + ", so the " + cannot;
}

// The step under way, for the failure message.
struct StepState {
  Integer pool = 0;
  String step;
};

void Step(StepState& state, Integer pool, const String& step) {
  state.pool = pool;
  state.step = step;
  if (StepHook()) StepHook()(pool, step);
}

void RaiseFileFailure(const FileResult& result) {
  RaiseError(kErrPathFileAccess, result.message.empty() ? String("the file could not be written") : result.message);
}

// The values a close or unclose changes in the shared state besides the arrays that the
// company read sizes again.
struct SavedCompanyState {
  Integer periodsClosed = g.PeriodsClosed;
  Integer lastFiscalYear = g.LastFiscalYear;
  Integer periodsChanged = g.PeriodsChanged;
  String currentInputsFile = g.CurrentInputsFile;
  std::vector<String> keptInputsFiles = KeptInputsFiles();
  BArray<Integer> poolBasePeriod = g.PoolBasePeriod;
  BArray<String> periodName = g.PeriodName;

  void Restore() const {
    g.PeriodsClosed = periodsClosed;
    g.LastFiscalYear = lastFiscalYear;
    g.PeriodsChanged = periodsChanged;
    g.CurrentInputsFile = currentInputsFile;
    KeptInputsFiles() = keptInputsFiles;
    g.PoolBasePeriod = poolBasePeriod;
    g.PeriodName = periodName;
    g.ClosingInProgress = 0;
    g.UncloseRecalc = 0;
  }
};

// Ends the modes a close or unclose was asked in on every way out of it, an exception
// included: QuietMode (when `endQuietMode`) and Screen21State go back to 0. Keep() leaves
// them as they are (the user declined before anything was done).
class EndOfChangeModes {
 public:
  explicit EndOfChangeModes(bool endQuietMode) : endQuietMode_(endQuietMode) {}
  ~EndOfChangeModes() {
    if (!armed_) return;
    if (endQuietMode_) g.QuietMode = 0;
    g.Screen21State = 0;
  }
  void Keep() { armed_ = false; }
  EndOfChangeModes(const EndOfChangeModes&) = delete;
  EndOfChangeModes& operator=(const EndOfChangeModes&) = delete;

 private:
  bool endQuietMode_;
  bool armed_ = true;
};

// A named pool whose setup file gave it no base period (or one outside 1 to 100) gets
// base period 1, as the setup writer stores for it, before its history is touched.
void NormaliseBasePeriods() {
  for (Integer p = 1; p <= g.PoolCount && p <= kMaxPools; ++p) {
    if (Trim(g.PoolName(p)).empty()) continue;
    const Integer b = g.PoolBasePeriod(p);
    if (b < 1 || b > kMaxPeriods) {
      engine_detail::TraceEngine(" Period close: pool " + PoolText(p) + " has no base period; period 1 is used");
      g.PoolBasePeriod(p) = 1;
    }
  }
}

// The engine's results to 0, and no inventory at base supplied.
void ClearCurrentResults() {
  ClearCurrentPeriodResults();
  g.CurrentInventoryAtBase = 0;
}

bool AllFifoZero(Integer base, Integer last) {
  for (Integer k = base; k <= last; ++k) {
    if (g.CurrentYearCost(k) != 0) return false;
  }
  return true;
}

String IncompleteHistoryQuestion(Integer pool, Integer d, Integer n) {
  const Integer base = g.PoolBasePeriod(pool);
  const String br = "\n\r\n\r";  // the paragraphs of this question are spaced so
  String text = "Pool " + PoolText(pool) + " -" + Trim(g.PoolName(pool)) +
                ", is a pool listed in the Pool Maintenance Screen with a base year of " + Label(base) + ".";
  text += br + "If you continue, this pool will be excluded from the " + Label(n) + " year-end closing.";
  text += br + "If you wish to exit and enter the layers history for this pool for " +
          (base == d ? Label(d) : Label(base) + " through " + Label(d)) + ",";
  text += br + " Click No to return to Main Menu and click Input/Edit Historical Data button to input layers "
               "history for this pool.";
  text += br + "If you wish to continue but exclude this pool from the LIFO calculations, click Yes.";
  return text;
}

enum class Outcome { NothingWritten, Restored, NotRestored };

void ShowFailure(const char* title, const String& what, const StepState& state, const String& error,
                 Outcome outcome, const String& rereadFailure = String()) {
  String text = what;
  if (state.pool > 0) {
    text += String(kLineBreak) + "Pool " + PoolText(state.pool) + " - " + Trim(g.PoolName.Get(state.pool)) + ": " +
            state.step + " failed.";
  } else {
    text += String(kLineBreak) + "Step: " + state.step + " failed.";
  }
  text += String(kLineBreak) + error + kLineBreak + kLineBreak;
  switch (outcome) {
    case Outcome::NothingWritten:
      text += "Nothing has been changed.";
      break;
    case Outcome::Restored:
      text += "The company's files have been restored as they were before.";
      break;
    case Outcome::NotRestored:
      text += String("Not every company file could be restored; copies of them are kept beside them with the "
                     "ending ") + kTransactionBackupSuffix + " and are put back the next time the company is opened.";
      break;
  }
  if (!rereadFailure.empty()) {
    text += String(kLineBreak) + kLineBreak + "The company setup could not be read again after the restore: " +
            rereadFailure;
  }
  engine_detail::TraceEngine(" " + text);
  MsgBox(text, vbOKOnly + vbCritical, title);
}

String ErrorText(const std::exception& e) {
  if (auto* be = dynamic_cast<const BasicError*>(&e)) return be->Description();
  return e.what();
}

void RunCaptionRefresh() {
  if (CaptionRefresh()) CaptionRefresh()();
}

// Whether a close of the period after `d` closes pool p from its history (a new pool's base
// period takes 1 whatever is given).
bool ClosedFromHistory(Integer p, Integer d, const std::set<Integer>& excluded) {
  return !Trim(g.PoolName(p)).empty() && g.PoolBasePeriod(p) <= d && excluded.count(p) == 0;
}

}  // namespace

bool CloseClosesPool(Integer p, Integer d, const std::set<Integer>& excluded) {
  if (p < 1 || p > kMaxPools || Trim(g.PoolName(p)).empty()) return false;
  return g.PoolBasePeriod(p) == d + 1 || ClosedFromHistory(p, d, excluded);
}

String PoolsClosedOnNoInputsText(const std::vector<Integer>& pools, const String& because) {
  String list;
  for (size_t i = 0; i < pools.size(); ++i) list += (i ? ", " : "") + CStr(pools[i]);
  return "pool" + String(pools.size() > 1 ? "s " : " ") + list + " would be closed on no inputs: " + because;
}

std::vector<std::pair<Integer, Double>> IndexesACloseDoesNotStore(Integer d, const std::set<Integer>& excluded,
                                                                  const IndexesAsWritten& asWritten) {
  std::vector<std::pair<Integer, Double>> pools;
  for (const auto& [pool, index] : asWritten) {
    const auto p = static_cast<Integer>(pool);
    if (pool < 1 || pool > g.PoolCount || !g.InputFifo.InBounds(p) || std::isnan(g.InputFifo(p))) continue;
    if (ClosedFromHistory(p, d, excluded) && CurrentIndexNotTaken(index, g.InputFifo(p))) pools.emplace_back(p, index);
  }
  return pools;
}

namespace {

// What the read of the inputs file for a close found besides the inputs.
struct InputsForClose {
  std::vector<Integer> missing;  // pools with layer history without a line in the file
  std::vector<Integer> newMissing;  // pools new for the period closed without a line in the file
  // Pools whose line gives an index the close does not store (no FIFO: closed at 1), with
  // that index as the line writes it (CurrentIndexNotTaken).
  std::vector<std::pair<Integer, Double>> indexNotTaken;
  // Lines for pools the company setup does not name (pool and FIFO): nothing of them is booked.
  std::vector<LineOfPoolNotNamed> notNamed;
};

// True when the inputs file was read; every pool without a line is listed in `found`'s
// missing pools, and so is every pool whose index as written is not the one it is closed at.
bool ReadInputsForClose(Integer d, const std::set<Integer>& excluded, InputsForClose& found) {
  // A pool without a line keeps this marker in its FIFO and is closed on zero.
  const Double marker = std::numeric_limits<Double>::quiet_NaN();
  for (Integer p = 1; p <= g.PoolCount && g.InputFifo.InBounds(p); ++p) g.InputFifo(p) = marker;
  g.ErrorFlag = 0;
  IndexesAsWritten asWritten;
  const FileResult read = ReadLifoInputsFile(&asWritten);
  if (!read.ok || read.missing || g.ErrorFlag == 1) return false;
  found.indexNotTaken = IndexesACloseDoesNotStore(d, excluded, asWritten);
  for (Integer p = 1; p <= g.PoolCount && g.InputFifo.InBounds(p); ++p) {
    if (!std::isnan(g.InputFifo(p))) continue;
    ClearPoolInputs(p);
    if (!CloseClosesPool(p, d, excluded)) continue;
    (ClosedFromHistory(p, d, excluded) ? found.missing : found.newMissing).push_back(p);
  }
  found.notNamed = LinesOfPoolsNotNamed();
  return true;
}

}  // namespace

void ClearHistoryPeriod(long k) {
  for (BArray<Double>* a :
       {&g.CurrentYearCost, &g.InventoryAtBase, &g.ChangeAtBase, &g.LayerChange, &g.LayerChangeAtCost,
        &g.UnicapLayer, &g.LifoInventory, &g.LifoReserve, &g.LifoExpense, &g.CostFifoInventory,
        &g.RemainingLayerAtBase, &g.RemainingLayerAux1, &g.RemainingLayerAtCost, &g.RemainingLayerAux2,
        &g.RemainingUnicapCost, &g.RemainingUnicapAux}) {
    if (a->InBounds(k)) (*a)(k) = 0;
  }
  for (BArray<Single>* a :
       {&g.CurrentYearIndex, &g.CumulativeIndex, &g.InflatorIndex, &g.LifoCostComplement, &g.LayerUnicapRate}) {
    if (a->InBounds(k)) (*a)(k) = 0;
  }
}

void StoreNewPoolBasePeriod(long n) {
  ClearHistoryPeriod(n);  // nothing of another pool or of an engine run in it
  const Double f = g.CurrentFifo;
  g.CurrentYearCost(n) = f;
  g.CurrentYearIndex(n) = 1.0f;
  g.CumulativeIndex(n) = 1.0f;
  g.InflatorIndex(n) = 1.0f;
  g.InventoryAtBase(n) = f;
  g.ChangeAtBase(n) = f;
  g.RemainingLayerAtBase(n) = f;
  g.LayerChange(n) = f;
  const NewPoolBaseValues base = NewPoolBasePeriod(f, g.CurrentLifoCostComplement, g.CurrentFifoCostComplement,
                                                  g.RetailOrCost == RetailMethod);
  g.LifoInventory(n) = base.lifoInventory;
  g.LifoExpense(n) = base.lifoExpense;
  g.CostFifoInventory(n) = base.costFifoInventory;
  g.LifoCostComplement(n) = static_cast<Single>(base.lifoCostComplement);
  g.LifoReserve(n) = g.LifoExpense(n);
  g.LayerChangeAtCost(n) = g.LifoInventory(n);
  g.RemainingLayerAtCost(n) = g.LifoInventory(n);
  g.RemainingLayerAux2(n) = g.RemainingLayerAtCost(n);
  g.RemainingLayerAux1(n) = g.RemainingLayerAtBase(n);
  // A UNICAP report of the closed period recomputes the period's UNICAP layer from what is
  // stored above; a UNICAP report of the period under way shows that figure, from the same
  // recomputation over the base period alone. The close (and an unclose) recomputes none.
  if (engine_detail::UnicapRun() && g.ClosingInProgress != 1 && g.UncloseRecalc != 1) {
    // Its erosion stage leaves the remaining layer of a period without FIFO at 0; the period
    // keeps it as stored.
    const Double remainingAtBase = g.RemainingLayerAtBase(n);
    const Double remainingAtCost = g.RemainingLayerAtCost(n);
    const Integer period = static_cast<Integer>(n);
    RecomputeUnicapLayers(LayerSpan{g.CurrentPool, period, period, false});
    g.RemainingLayerAtBase(n) = remainingAtBase;
    g.RemainingLayerAtCost(n) = remainingAtCost;
  }
}

String ShortenPeriodLabel(const String& label) {
  String text = RTrim(label);
  bool hasDigit = false;
  for (char c : text) hasDigit = hasDigit || IsDigit(c);
  if (!hasDigit) return Trim(label);
  while (!text.empty() && !IsDigit(text.back())) text.pop_back();
  return text;
}

void SetMainMenuCaptionRefresh(std::function<void()> refresh) { CaptionRefresh() = std::move(refresh); }

void SetPeriodCloseStepHook(PeriodCloseStepHook hook) { StepHook() = std::move(hook); }

namespace {

// Opens the company transaction of a close or unclose; nullptr (with the message shown)
// when another process is changing the company.
std::unique_ptr<CompanyTransaction> BeginChange(const char* title) {
  try {
    return std::make_unique<CompanyTransaction>(true);
  } catch (const CompanyChangedError& e) {
    // Another program closed, unclosed or saved the company after it was read here: the
    // company is read again, so that what the user sees is what is on disk.
    MsgBox(String(e.what()) + " It has been read again: look at it and try again.", vbOKOnly + vbExclamation,
           title);
    g.HoldGetCoinfoWhereFrom = "Module1-2";
    const FileResult reread = ReadCompanySetup();
    if (!reread.ok) engine_detail::TraceEngine(" Period close: setup not read again: " + reread.message);
    RunCaptionRefresh();
  } catch (const CompanyBusyError& e) {
    MsgBox(e.what(), vbOKOnly + vbExclamation, title);
  } catch (const std::exception& e) {
    MsgBox("The company folder " + g.DiskDriveDefault + " cannot be changed: " + ErrorText(e), vbOKOnly + vbCritical,
           title);
  }
  g.ErrorFlag = 1;
  return nullptr;
}

// Puts a failed close or unclose back: the files from their copies, the shared state as
// it was, the setup read again when the change had read it; then the message.
void FailChange(CompanyTransaction& tx, bool setupRead, const char* whereFrom, const char* title,
                const String& what, const StepState& state, const std::exception& e) {
  const bool restored = tx.Rollback();  // also restores the saved state
  String rereadFailure;
  if (setupRead) {
    g.HoldGetCoinfoWhereFrom = whereFrom;
    const SavedCompanyState kept;
    const FileResult reread = ReadCompanySetup();
    if (!reread.ok) {
      engine_detail::TraceEngine(" Period close: setup not read again: " + reread.message);
      rereadFailure = reread.message;
    }
    kept.Restore();
  }
  g.ErrorFlag = 1;
  if (dynamic_cast<const NoDialogServiceError*>(&e)) throw;
  ShowFailure(title, what, state, ErrorText(e), restored ? Outcome::Restored : Outcome::NotRestored, rereadFailure);
}

// ---- The steps of a close ----------------------------------------------------------------

// Refusals before anything is touched: the period limit, the files a close needs, the records
// the history file holds, and the user's confirmation. False when the close does not go ahead
// (ErrorFlag is then 1); a declined confirmation keeps the modes the close was asked in.
// True, with the message shown, when the company can only be looked at (another user's
// interrupted change stands in its folder): asked before anything else, so that no question
// comes first. The company transaction refuses such a change all the same.
bool RefusedAsLookOnly(const char* title) {
  if (!RefusedAsReadOnly(title)) return false;
  g.ErrorFlag = 1;
  return true;
}

// Why the close of period n would write over the records stored, or read closed periods
// without records (with the close's questions below); "" when it would not.
String StoredRecordsRefusal(Integer n, std::vector<Integer>* pools = nullptr);
// The inputs file the close of period n makes current (below, with the close's other steps).
String InputsFileCurrentAfterClose(Integer n, const String& kept);

bool CloseIsPossible(Integer d, EndOfChangeModes& modes) {
  if (RefusedAsLookOnly("CLOSE PERIOD END")) return false;
  if (d >= kMaxPeriods) {
    MsgBox("The company already has " + CStr(d) + " closed periods, the most a company can hold, so no further "
           "period can be closed.",
           vbOKOnly + vbExclamation, "CANNOT CLOSE PERIOD");
    g.ErrorFlag = 1;
    return false;
  }
  const Integer n = static_cast<Integer>(d + 1);
  // With no inputs file saved there is nothing to close: refused before a question that
  // would name no file.
  if (Trim(g.CurrentInputsFile).empty()) {
    MsgBox("No LIFO inputs file has been saved for the " + Label(n) +
               " period, so it cannot be closed. Enter and save the period's inputs first.",
           vbOKOnly + vbExclamation, "CLOSE PERIOD END");
    g.ErrorFlag = 1;
    return false;
  }
  // Without an inputs file or a layer history there is nothing to close, and the question
  // would name a file the close cannot take: refused before it. The file is the one the setup
  // names, where its name puts it: never the company folder's file of the same name in place
  // of one missing there (a read of a moved company folder takes that one; the close names
  // it and leaves the choice to Screen 3). A file that could not be looked for (a folder that
  // cannot be listed) is not said missing: the reason is.
  String refusal;
  LifoInputsPath(g.CurrentInputsFile, &refusal);
  const String named = LifoInputsPath(g.CurrentInputsFile, nullptr, true);
  const FileLookup inputs = refusal.empty() ? LookForFile(named) : FileLookup{};
  if (inputs.is == FileIs::kNotToBeLookedFor) refusal = inputs.refusal;
  // A folder another user renamed to the name of the file's folder is none of the company's.
  if (refusal.empty() && inputs.is == FileIs::kThere) refusal = FolderOfCompanyFileNoLongerIt(g.DiskDriveDefault, named);
  String missingText;
  if (!refusal.empty()) {
    missingText = "The LIFO inputs file " + g.CurrentInputsFile + " cannot be read: " + refusal + ", so the " +
                  Label(n) + " period cannot be closed.";
  } else if (inputs.is == FileIs::kNotThere) {
    missingText = "The LIFO inputs file " + g.CurrentInputsFile + " does not exist, so the " + Label(n) +
                  " period cannot be closed.";
    if (const String instead = InputsFileReadInPlaceOf(g.CurrentInputsFile); !instead.empty()) {
      String standIn = StandInNotTakenText(instead);
      standIn[0] = 'T';
      missingText += String(kLineBreak) + kLineBreak + standIn + ": to close from it, load it on Screen 3 and save it.";
    }
  } else {
    missingText = LayerHistoryMissingText(Label(n) + " period cannot be closed.");
  }
  if (!missingText.empty()) {
    MsgBox(missingText, vbOKOnly + vbExclamation, "CLOSE PERIOD END");
    g.ErrorFlag = 1;
    return false;
  }
  // The file the close makes current, in two spellings: either may be the one another program
  // reads as the period's inputs, so the close is refused before anything is written, as a
  // save of the file is.
  if (const InputsFileOfWrite next = InputsFileForWrite(InputsFileCurrentAfterClose(n, Trim(KeptNextInputsFile())));
      next.twoSpellings) {
    MsgBox("The " + Label(n) + " period cannot be closed: the close would make " + Trim(next.name) +
               " the current LIFO inputs file. " + next.refusal + ", then close again. No file was changed.",
           vbOKOnly + vbExclamation, "CLOSE PERIOD END");
    g.ErrorFlag = 1;
    return false;
  }
  // A close that would write over stored records, or read closed periods without records as
  // liquidations, is refused before it is asked.
  if (const String refusal = StoredRecordsRefusal(n); !refusal.empty()) {
    MsgBox(refusal, vbOKOnly + vbExclamation, "CLOSE PERIOD END");
    g.ErrorFlag = 1;
    return false;
  }
  if (g.QuietMode != 1) {
    String question = "If Yes is selected, the " + ShortenPeriodLabel(Label(n)) + " period will be closed using the " +
                      kLineBreak + InputsFileNameAsSpelt(g.CurrentInputsFile) + " LIFO inputs file.";
    // A closed period's file holds no inputs saved for this period: the user is told so.
    if (const Integer closed = ClosedPeriodOfInputsFile(g.CurrentInputsFile); closed != 0) {
      question += String(kLineBreak) + kLineBreak + "That file is the inputs file of the closed period " +
                  Trim(Label(closed)) + ", not one saved for the " + Trim(Label(n)) + " period.";
    }
    question += String(kLineBreak) + kLineBreak + "Do you want to close this period end?";
    if (MsgBox(question, vbYesNo + vbDefaultButton2, "CLOSE PERIOD END") != vbYes) {
      g.ErrorFlag = 1;
      modes.Keep();
      return false;
    }
  }

  return true;
}

enum class Preflight { kProceed, kDeclined, kStopped };

// The question of a close whose inputs file gives pools without FIFO an index other than 1:
// such a pool is closed as liquidated and the period stores 1 (CurrentIndexAsGiven), as
// Screen 3 calculates it and says in its note.
String IndexNotTakenQuestion(const std::vector<std::pair<Integer, Double>>& pools, Integer n) {
  String list;
  for (const auto& [p, index] : pools) {
    list += String(kLineBreak) + "Pool " + PoolText(p) + " - " + Trim(g.PoolName(p)) + ": index " +
            Format(index, "0.000000");
  }
  const bool one = pools.size() == 1;
  return "The LIFO inputs file " + InputsFileNameAsSpelt(g.CurrentInputsFile) + " gives " + (one ? "this pool" : "these pools") +
         " no FIFO inventory and a current index other than 1:" + kLineBreak + list + kLineBreak + kLineBreak +
         "If Yes is selected, " + (one ? "this pool" : "these pools") + " will be closed with no inventory for the " +
         Label(n) + " period (a full liquidation of " + (one ? "its" : "their") +
         " layers) and an index of 1 is stored for " + (one ? "it" : "them") + "; the index" + (one ? "" : "es") +
         " given " + (one ? "is" : "are") + " not kept." + kLineBreak + kLineBreak + "Do you want to close this period end?";
}

// The question of a close whose inputs file has no line for pools with layer history: they
// are closed as liquidated. Screen 3 shows such a pool at the last period's figures until
// they are saved, and its Close saves them first; the question says where to go for that.
String PoolsMissingQuestion(const std::vector<Integer>& pools, Integer n) {
  String list;
  for (Integer p : pools) list += String(kLineBreak) + "Pool " + PoolText(p) + " - " + Trim(g.PoolName(p));
  const bool one = pools.size() == 1;
  const String these = one ? "this pool" : "these pools";
  return "The LIFO inputs file " + InputsFileNameAsSpelt(g.CurrentInputsFile) + " has no line for " + these + ", which " +
         (one ? "has" : "have") + " layer history:" + kLineBreak + list + kLineBreak + kLineBreak +
         "If Yes is selected, " + these + " will be closed with no inventory for the " + Label(n) +
         " period (a full liquidation of " + (one ? "its" : "their") + " layers)." + kLineBreak + kLineBreak +
         "Screen 3 shows " + these + " at the last period's figures. To close on those figures instead, select No "
         "and close the period from Screen 3, which saves them into the inputs file first, or save them there and "
         "close again." + kLineBreak + kLineBreak + "Do you want to close this period end?";
}

// The question of a close whose inputs file has no line for pools new for the period closed:
// their base layer would be stored at a FIFO of 0, as the batch names them.
String NewPoolsMissingQuestion(const std::vector<Integer>& pools, Integer n) {
  String list;
  for (Integer p : pools) list += String(kLineBreak) + "Pool " + PoolText(p) + " - " + Trim(g.PoolName(p));
  const bool one = pools.size() == 1;
  const String these = one ? "this pool" : "these pools";
  return "If the " + Label(n) + " period is closed, " +
         PoolsClosedOnNoInputsText(pools, "no line in its current LIFO inputs file " +
                                                InputsFileNameAsSpelt(g.CurrentInputsFile) + ":") +
         kLineBreak + list +
         kLineBreak + kLineBreak + (one ? "It is a pool" : "They are pools") + " new for the " + Label(n) +
         " period: if Yes is selected, " + (one ? "its" : "their") + " base period is stored with a FIFO inventory of "
         "0 (no base layer) and the period is closed." + kLineBreak + kLineBreak + "To give " + these +
         " " + (one ? "its" : "their") + " base period figures, select No, enter them on Screen 3 and save them into "
         "the inputs file, then close again." + kLineBreak + kLineBreak + "Do you want to close this period end?";
}

// The question of a close whose inputs file has lines for pools the company setup does not
// name (taken out of it after the file was saved): the close books nothing of them.
String LinesNotNamedQuestion(const std::vector<LineOfPoolNotNamed>& lines, Integer n) {
  String list;
  for (const auto& [p, fifo] : lines) list += String(kLineBreak) + "Pool " + PoolText(p) + ": FIFO " + Format(fifo, "#,##0");
  const bool one = lines.size() == 1;
  return "The LIFO inputs file " + InputsFileNameAsSpelt(g.CurrentInputsFile) + " has " + (one ? "a line" : "lines") +
         " for " +
         (one ? "this pool, which the company setup does not name" : "these pools, which the company setup does not name") +
         " (no such pool is listed in the Pool Maintenance Screen):" + kLineBreak + list + kLineBreak + kLineBreak +
         "If Yes is selected, the " + Label(n) + " period will be closed without " + (one ? "it" : "them") +
         ": nothing of " + (one ? "this line" : "these lines") + " is booked, and the inputs file keeps " +
         (one ? "it" : "them") + ". To close " + (one ? "it" : "them") +
         " with the other pools, select No and name the pool in the Pool Maintenance Screen first." + kLineBreak +
         kLineBreak + "Do you want to close this period end?";
}

// Why the close of period n would write over the records a pool taken out of the company left
// in the history file: a pool named in its row (by a road that did not give it those records
// back) whose base period is not the one they start at would have its periods written over
// them. "" when no pool would.
String RecordsOfPoolsTakenOutRefusal(Integer n, std::vector<Integer>& pools) {
  for (const TakenOutPool& taken : TakenOutPools()) {
    const Integer p = taken.pool;
    if (p < 1 || p > g.PoolCount || Trim(g.PoolName(p)).empty()) continue;
    const Integer base = g.PoolBasePeriod(p);
    if (base == taken.basePeriod || base > n) continue;
    pools.push_back(p);
    return "Pool " + PoolText(p) + " - " + Trim(g.PoolName(p)) + " has the base period " + Trim(Label(base)) +
           ", but the layer history file keeps the records of the pool " + PoolText(p) +
           " taken out of the company as " + taken.name + ", from its base period " + Trim(Label(taken.basePeriod)) +
           ": the close would write the pool's periods over them, so the " + Trim(Label(n)) +
           " period was not closed." + kLineBreak + kLineBreak + "Name pool " + PoolText(p) +
           " in the Pool Maintenance Screen again, which gives it that history back, or add the new pool in a row "
           "whose number holds no records.";
  }
  return String();
}

// A period as the refusals name it: its label, or "period k" where it has none.
String PeriodText(long k) {
  const String label = k >= 1 && k <= kMaxPeriods ? Trim(Label(k)) : String();
  return label.empty() ? "period " + CStr(static_cast<Long>(k)) : label;
}

// The named pools (pool number, base period) and what the history file holds of each through
// the last closed period d, from one reading of the files.
struct StoredRecords {
  std::vector<std::pair<long, long>> pools;
  std::vector<PoolRecordsStored> of;
};

StoredRecords LookAtStoredRecords(Integer d) {
  StoredRecords stored;
  for (Integer p = 1; p <= g.PoolCount && p <= kMaxPools; ++p) {
    if (Trim(g.PoolName(p)).empty()) continue;
    // A pool without a base period is closed from period 1 (NormaliseBasePeriods).
    const Integer b = g.PoolBasePeriod(p);
    stored.pools.emplace_back(p, b < 1 || b > kMaxPeriods ? 1 : b);
  }
  stored.of = StoredRecordsOfEach(CompanyFolderOfFiles(), stored.pools, d);
  return stored;
}

// Periods as the refusals list them: runs of consecutive periods as "first through last",
// joined by ", ".
String PeriodsText(const std::vector<long>& periods) {
  String text;
  for (size_t i = 0; i < periods.size();) {
    size_t j = i;
    while (j + 1 < periods.size() && periods[j + 1] == periods[j] + 1) ++j;
    text += (text.empty() ? "" : ", ") + PeriodText(periods[i]) +
            (j == i ? String() : " through " + PeriodText(periods[j]));
    i = j + 1;
  }
  return text;
}

// Why the close of period n would read closed periods of a pool as liquidations: a named pool
// with layers stored (a FIFO inventory in its records) whose records of periods closed after
// its base period hold nothing after a record holding a LIFO inventory, which no close writes
// (a pool named again after periods were closed without it). The
// close would take each such period as a FIFO of 0 and write it so. A pool holding no records
// is the close's question about pools without history. "" when no pool has such periods.
String PeriodsWithoutRecordsRefusal(Integer n, const StoredRecords& stored, std::vector<Integer>& pools) {
  String list;
  size_t count = 0;
  for (size_t i = 0; i < stored.pools.size(); ++i) {
    const auto p = static_cast<Integer>(stored.pools[i].first);
    const PoolRecordsStored& of = stored.of[i];
    if (stored.pools[i].second >= n || of.last == 0 || !of.fifo || of.empty.empty()) continue;
    ++count;
    pools.push_back(p);
    list += String(kLineBreak) + "Pool " + PoolText(p) + " - " + Trim(g.PoolName(p)) + ": " + PeriodsText(of.empty);
  }
  if (count == 0) return String();
  const bool one = count == 1;
  return String("The layer history file holds none of the figures of ") + (one ? "this pool" : "these pools") +
         " for periods closed after " + (one ? "its" : "their") + " base period:" + kLineBreak + list + kLineBreak +
         kLineBreak + "The close would read " + (one ? "it" : "them") + " as liquidated in those periods, so the " +
         PeriodText(n) + " period was not closed. Enter the figures with Input/Edit Historical Data, then close "
         "again.";
}

// Why the close of period n would write a pool's periods over records its block of the history
// file holds for other periods: records that, read from the pool's base period, reach past the
// last closed period and past every other pool's records. Every close writes each pool it books
// up to the period closed, and an unclose leaves the records of the period it took back to every
// pool alike, so records of one pool reaching further were stored from an earlier base period
// (its base-period mark moved to a later period, or a new pool named in the row of one whose
// records stayed): the close would write the pool's base period and the periods after it over
// them. A company whose other pools hold no records gives no measure and is not judged. "" when
// no pool would.
String RecordsOfAnotherBaseRefusal(Integer n, const StoredRecords& stored, std::vector<Integer>& named) {
  const auto& pools = stored.pools;
  std::vector<long> last;
  for (const PoolRecordsStored& of : stored.of) last.push_back(of.last);
  for (size_t i = 0; i < pools.size(); ++i) {
    const auto [p, b] = pools[i];
    if (b > n || last[i] == 0) continue;
    long reach = 0;  // the last period the other pools' records reach
    for (size_t j = 0; j < pools.size(); ++j)
      if (j != i && last[j] > reach) reach = last[j];
    if (reach == 0) continue;
    reach = std::max<long>(reach, n - 1);
    if (last[i] <= reach) continue;
    const long count = last[i] - b + 1;  // from the first record of the pool's block
    named.push_back(static_cast<Integer>(p));
    const String pool = PoolText(static_cast<Integer>(p));
    String text = "Pool " + pool + " - " + Trim(g.PoolName(p)) + " has the base period " + PeriodText(b) +
                  ", but the layer history file holds " + CStr(static_cast<Long>(count)) + " record" + (count == 1 ? "" : "s") +
                  " of pool " + pool + " from the first of its block, which read from that base period would run " +
                  "through " + PeriodText(last[i]) + ", past " + PeriodText(reach) +
                  ", the last period the records of the other pools reach: they were stored from an earlier base "
                  "period";
    if (reach - count + 1 >= 1)
      text += " (" + PeriodText(reach - count + 1) + (count == 1 ? "" : " through " + PeriodText(reach)) +
              " if they end there)";
    text += ", and the close would write the pool's periods over them, so the " + PeriodText(n) +
            " period was not closed." + kLineBreak + kLineBreak + "On the periods sheet of Company Setup, put the " +
            "base-period mark of pool " + pool + " back on the period its records start at, or add a new pool in a " +
            "row whose number holds no records.";
    return text;
  }
  return String();
}

// Why the close of period n would write over records the history file keeps for other periods
// (a pool taken out, or a pool's records stored from another base period), or would read a
// pool's closed periods without records as liquidations; "" when it would not. The history
// files are read once.
String StoredRecordsRefusal(Integer n, std::vector<Integer>* pools) {
  std::vector<Integer> named;
  std::vector<Integer>& into = pools ? *pools : named;
  if (String refusal = RecordsOfPoolsTakenOutRefusal(n, into); !refusal.empty()) return refusal;
  const StoredRecords stored = LookAtStoredRecords(n - 1);
  if (String refusal = RecordsOfAnotherBaseRefusal(n, stored, into); !refusal.empty()) return refusal;
  return PeriodsWithoutRecordsRefusal(n, stored, into);
}

// The lines of pools not named that the last close booked nothing of
// (LinesNotBookedByLastClose).
std::vector<LineOfPoolNotNamed>& LinesNotBooked() {
  static std::vector<LineOfPoolNotNamed> lines;
  return lines;
}

// The pools the last close closed at an index of 1, the index their line gave not stored
// (IndexesNotStoredByLastClose).
std::vector<std::pair<Integer, Double>>& IndexesNotStored() {
  static std::vector<std::pair<Integer, Double>> pools;
  return pools;
}

// Preflight and questions: pools without any stored history are left out (the first one
// is asked about), the inputs file is read and pools without a line are asked about.
// Nothing is written. Raises when a pool's history cannot be loaded.
Preflight ClosePreflight(Integer d, Integer n, StepState& state, std::set<Integer>& excluded) {
  bool asked = false;
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    if (Trim(g.PoolName(p)).empty() || g.PoolBasePeriod(p) > d) continue;
    Step(state, p, "loading the layer history");
    g.CurrentPool = p;
    const FileResult loaded = GetLapse(p, d);
    if (!loaded.ok) RaiseFileFailure(loaded);
    if (!AllFifoZero(g.PoolBasePeriod(p), d)) continue;
    excluded.insert(p);
    if (asked) continue;
    asked = true;
    if (MsgBox(IncompleteHistoryQuestion(p, d, n), vbYesNo + vbDefaultButton2, "INCOMPLETE POOL LAYERS HISTORY") != vbYes) {
      return Preflight::kDeclined;
    }
  }

  Step(state, 0, "reading the LIFO inputs file");
  InputsForClose found;
  if (!ReadInputsForClose(d, excluded, found)) {
    MsgBox("The LIFO inputs file " + InputsFileNameAsSpelt(g.CurrentInputsFile) + " could not be read, so the " + Label(n) +
               " period was not closed.",
           vbOKOnly + vbExclamation, "CLOSE PERIOD END");
    return Preflight::kStopped;
  }
  if (!found.missing.empty()) {
    if (MsgBox(PoolsMissingQuestion(found.missing, n), vbYesNo + vbDefaultButton2 + vbExclamation,
               kPoolsMissingTitle) != vbYes) {
      return Preflight::kStopped;
    }
  }
  if (!found.newMissing.empty()) {
    if (MsgBox(NewPoolsMissingQuestion(found.newMissing, n), vbYesNo + vbDefaultButton2 + vbExclamation,
               kPoolsMissingTitle) != vbYes) {
      return Preflight::kStopped;
    }
  }
  if (!found.notNamed.empty() && g.QuietMode != 1) {
    if (MsgBox(LinesNotNamedQuestion(found.notNamed, n), vbYesNo + vbDefaultButton2 + vbExclamation,
               kLinesNotNamedTitle) != vbYes) {
      return Preflight::kStopped;
    }
  }
  LinesNotBooked() = found.notNamed;
  if (!found.notNamed.empty())
    engine_detail::TraceEngine(" Period close: not booked, the company setup not naming them: " +
                               PoolsOfLinesNotNamed(found.notNamed));
  if (!found.indexNotTaken.empty() && g.QuietMode != 1) {
    if (MsgBox(IndexNotTakenQuestion(found.indexNotTaken, n), vbYesNo + vbDefaultButton2 + vbExclamation,
               kIndexNotTakenTitle) != vbYes) {
      return Preflight::kStopped;
    }
  }
  IndexesNotStored() = found.indexNotTaken;
  for (const auto& [p, index] : found.indexNotTaken) {
    engine_detail::TraceEngine(" Period close: pool " + PoolText(p) + " has no FIFO; its index " +
                               Format(index, "0.000000") + " is not stored, 1 is");
  }
  return Preflight::kProceed;
}

// The reserve totals of the prior period before and after the close recomputed it.
struct ReserveTotals {
  Double before = 0;
  Double after = 0;
};

// What the close computed over the pools: the reserve totals, and the layer pricing index
// each pool closed was given, which the closed period's inputs file states again where the
// history keeps none (RebuildLifoInputsFile).
struct ClosedPools {
  ReserveTotals reserve;
  LayerPricingIndexesGiven layerIndexes;
};

// Per-pool computation: period n of every pool from its inputs, the pool's history
// recomputed and written into the transaction's history batch (nothing reaches the disk).
ClosedPools CloseComputePools(Integer d, Integer n, const std::set<Integer>& excluded, StepState& state) {
  ClosedPools closed;
  ReserveTotals& reserve = closed.reserve;
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    g.PoolIndex = p;
    g.CurrentPool = p;
    const Integer base = g.PoolBasePeriod(p);
    if (Trim(g.PoolName(p)).empty() || base > n) continue;
    const bool newBase = base == n;
    if (!newBase && excluded.count(p) > 0) continue;

    ClearCurrentResults();
    ClearHistoryPeriod(n);
    ClearHistoryPeriod(n + 1);
    SetCurrentInputsOfPool(p);
    if (g.InputLayerPricingIndex.InBounds(p)) closed.layerIndexes[p] = g.InputLayerPricingIndex(p);

    if (!newBase) {
      Step(state, p, "computing the new period");
      // Reloads the pool's history through period d.
      engine_detail::ComputeCurrentPeriodOrThrow(EngineRun{p, d, g.PeriodOverride},
                                                 CurrentPeriodValues::InputsFromSharedState())
          .Publish();
      g.PoolIndex = p;
      reserve.before = reserve.before + g.LifoReserve(d);
    }

    g.CurrentYearCost(n) = g.CurrentFifo;
    g.InventoryAtBase(n) = g.CurrentInventoryAtBase;
    g.LayerChange(n) = g.CurrentLayerChange;
    g.LayerChangeAtCost(n) = g.CurrentLayerChangeAtCost;
    g.CostFifoInventory(n) = g.CurrentCostFifoInventory;
    g.LifoCostComplement(n) = static_cast<Single>(LifoCostComplementOfPool(p));
    g.UnicapLayer(n) = g.PendingUnicapLayer;

    if (!newBase) {
      Step(state, p, "recomputing the layer history");
      engine_detail::ComputePoolLayersOrThrow(EngineRun{p, n, g.PeriodOverride});
    }
    g.CurrentLayerChange = 0;
    g.CurrentInventoryAtBase = 0;
    g.PendingUnicapLayer = 0;
    if (newBase) StoreNewPoolBasePeriod(n);

    Step(state, p, "writing the layer history");
    g.ErrorFlag = 0;
    const FileResult written = WriteLayerHistory(p, n);
    if (!written.ok) RaiseFileFailure(written);
    if (!newBase) reserve.after = reserve.after + g.LifoReserve(n - 1);
  }
  return closed;
}

// The latest unclose kept the inputs file that was current before it (the inputs of the
// period after the one it unclosed): once that period is closed again, the kept file is
// the current one again, as it was before that unclose; a file an earlier unclose kept
// waits for the close of its own period. A kept file no longer there is forgotten. True
// when the kept file is current again.
// The current inputs file after period n is closed, with `kept` the file the latest unclose
// kept ("" when none waits): the kept file of the period after it when it is still there
// where its name puts it, as the unclose said it would be taken back; otherwise the file the
// period was closed from, named so that every reader tells it for period n's
// (ClosedPeriodOfInputsFile) and none takes its inputs for those of the period now under way.
// The period's own file or archive says so by its name; any other (an IPIC run's file, named
// after its workbook, or a name of the user's choosing) gives way to period n's archive, which
// the close writes with the same inputs.
String InputsFileCurrentAfterClose(Integer n, const String& kept) {
  if (!kept.empty() && LifoInputsFileThereAsNamed(kept)) return kept;
  if (NamesInputsFileOfPeriod(g.CurrentInputsFile, n)) return g.CurrentInputsFile;
  return LifoInputsFileNameForLabel(String(), Label(n));
}

// The latest unclose's kept file is taken back (a file no longer there is forgotten), and the
// setup names the file current after the close as its folder spells it (InputsFileForWrite,
// the rule of a save). A folder that came to hold it in two spellings since the close was
// asked stops the close, which puts every file back.
void SettleCurrentInputsFile(Integer n) {
  const String kept = Trim(TakeKeptInputsFile());
  const String current = InputsFileCurrentAfterClose(n, kept);
  if (!kept.empty() && current != kept)
    engine_detail::TraceEngine(" Period close: the kept inputs file " + kept + " is no longer there");
  const InputsFileOfWrite file = InputsFileForWrite(current);
  if (file.twoSpellings) throw std::runtime_error(file.refusal);
  g.CurrentInputsFile = file.name;
}

// The last look before the close commits: the current inputs file the setup now names, come to
// stand in two spellings since SettleCurrentInputsFile looked (another program's copy made
// while the setup was written and read again, or the archive rebuilt), stops the close, which
// puts every file back, as a close asked with it in two spellings is refused.
void LookAtCurrentInputsFileOnceMore(StepState& state) {
  Step(state, 0, "looking at the current LIFO inputs file once more");
  const InputsFileOfWrite file = InputsFileForWrite(g.CurrentInputsFile);
  if (file.twoSpellings) throw std::runtime_error(file.refusal + ", then close again.");
}

// Writes the company files of the close: the history (before the setup file counts the
// new period), then coinfow.dat. The history batch stays open for the rebuild of the
// inputs file, which reads every pool again.
void CloseWriteCompanyFiles(CompanyTransaction& tx, Integer n, const ReserveTotals& reserve, StepState& state) {
  Step(state, 0, "saving the layer history");
  const FileResult historySaved = tx.History()->Commit();
  if (!historySaved.ok) RaiseFileFailure(historySaved);

  g.PeriodsClosed = n;
  if (std::fabs(reserve.before - reserve.after) > 1.5) {
    MsgBox("The " + Label(n - 1) + " LIFO reserve balance prior to the year end close was " +
               Format(reserve.before, "$#,###") + " but this balance is now " + Format(reserve.after, "$#,###"),
           vbOKOnly + vbCritical, "P/Y LIFO Reserve Total Imbalance Warning!");
  }
  if (n + 1 <= g.PeriodUnicapRate.UBound()) g.PeriodUnicapRate(n + 1) = g.PeriodUnicapRate(n);
  SettleCurrentInputsFile(n);

  Step(state, 0, "writing the company setup file");
  const FileResult setupWritten = WriteCompanySetup();
  if (!setupWritten.ok) RaiseFileFailure(setupWritten);
}

// Re-read: the company is read again from the files just written, and the inputs file of
// the closed period is rebuilt from its history.
void CloseRereadCompany(CompanyTransaction& tx, const LayerPricingIndexesGiven& layerIndexes, StepState& state,
                        bool& setupRead) {
  Step(state, 0, "reading the company setup file");
  g.HoldGetCoinfoWhereFrom = "Module1-2";
  setupRead = true;
  const FileResult setupReread = ReadCompanySetup();
  if (!setupReread.ok) RaiseFileFailure(setupReread);

  g.ClosingInProgress = 0;
  g.PeriodsChanged = 1;
  Step(state, 0, "rebuilding the LIFO inputs file");
  tx.Protect(LifoInputsFileNameForLabel(g.DiskDriveDefault, g.PeriodName(g.PeriodsClosed)));
  g.ErrorFlag = 0;
  const FileResult rebuilt = RebuildLifoInputsFile(&layerIndexes);
  if (!rebuilt.ok) RaiseFileFailure(rebuilt);
}

}  // namespace

StoredRecordsFinding StoredRecordsFindingOfClose(Integer n) {
  StoredRecordsFinding finding;
  if (n < 1 || n > kMaxPeriods) return finding;
  finding.refusal = StoredRecordsRefusal(n, &finding.pools);
  if (finding.refusal.empty()) finding.pools.clear();
  return finding;
}

String ProjectionRefusedText(const StoredRecordsFinding& finding, Integer n) {
  if (finding.refusal.empty()) return String();
  return "The close of the " + Trim(Label(n)) + " period is refused as the layer history file stands, and no "
         "figure of it is projected for " + (finding.pools.size() == 1 ? "the pool" : "the pools") + " it names:" +
         kLineBreak + kLineBreak + finding.refusal;
}

FileResult ReadInputsForProjection(bool quiet, std::vector<Integer>* pools) {
  FileResult read = quiet ? ReadLifoInputsFile() : ReadLifoInputsFileRefusalSaidByCaller();
  if (!read.ok) return read;
  const Integer n = static_cast<Integer>(g.PeriodsClosed + 1);
  const StoredRecordsFinding finding = StoredRecordsFindingOfClose(n);
  if (finding.refusal.empty()) return read;
  if (pools) *pools = finding.pools;
  read.ok = false;
  read.message = ProjectionRefusedText(finding, n);
  engine_detail::TraceEngine(" Projection of " + Trim(Label(n)) + " refused: " + finding.refusal);
  return read;
}

const std::vector<std::pair<Integer, Double>>& IndexesNotStoredByLastClose() { return IndexesNotStored(); }

const std::vector<std::pair<Integer, Double>>& LinesNotBookedByLastClose() { return LinesNotBooked(); }

namespace {
// The pools whose layer pricing index the last unclose could not give back
// (LayerPricingIndexesNotGivenBackByLastUnclose).
std::vector<std::pair<Integer, Double>>& LayerIndexesNotGivenBack() {
  static std::vector<std::pair<Integer, Double>> pools;
  return pools;
}
}  // namespace

const std::vector<std::pair<Integer, Double>>& LayerPricingIndexesNotGivenBackByLastUnclose() {
  return LayerIndexesNotGivenBack();
}

void ClosePeriod() {
  IndexesNotStored().clear();
  LinesNotBooked().clear();
  g.IndexFilesUpdated = 0;
  EndOfChangeModes modes(true);
  const Integer d = g.PeriodsClosed;
  if (!CloseIsPossible(d, modes)) return;
  const Integer n = static_cast<Integer>(d + 1);

  // Every pool is loaded and written several times: the history files are read once and
  // written once, when the pools are done (the transaction's history batch).
  const std::unique_ptr<CompanyTransaction> tx = BeginChange("CLOSE PERIOD END");
  if (!tx) return;
  // Held by the rollback itself: an exception that leaves this function rolls the
  // transaction back as it is destroyed, after the locals declared below it.
  tx->OnRollback([saved = SavedCompanyState{}] { saved.Restore(); });

  if (g.LastFiscalYear > 0) g.LastFiscalYear = static_cast<Integer>(g.LastFiscalYear + 1);
  g.ClosingInProgress = 1;
  g.UncloseRecalc = 0;
  NormaliseBasePeriods();

  StepState state;
  std::set<Integer> excluded;  // pools without any stored history
  try {
    const Preflight preflight = ClosePreflight(d, n, state, excluded);
    if (preflight != Preflight::kProceed) {
      IndexesNotStored().clear();
      LinesNotBooked().clear();
      tx->Rollback();
      if (preflight == Preflight::kStopped) g.ErrorFlag = 1;
      return;
    }
  } catch (const std::exception& e) {
    if (dynamic_cast<const NoDialogServiceError*>(&e)) {
      tx->Rollback();
      throw;
    }
    tx->Rollback();
    ShowFailure("PERIOD CLOSE FAILED", "The " + Label(n) + " period end was not closed.", state, ErrorText(e),
                Outcome::NothingWritten);
    g.ErrorFlag = 1;
    return;
  }

  bool setupRead = false;
  try {
    Step(state, 0, "copying the company files");
    tx->ProtectCompanyFiles();
    const ClosedPools closed = CloseComputePools(d, n, excluded, state);
    CloseWriteCompanyFiles(*tx, n, closed.reserve, state);
    CloseRereadCompany(*tx, closed.layerIndexes, state, setupRead);
    LookAtCurrentInputsFileOnceMore(state);
    tx->Commit();
  } catch (const std::exception& e) {
    IndexesNotStored().clear();
    LinesNotBooked().clear();
    FailChange(*tx, setupRead, "Module1-2", "PERIOD CLOSE FAILED", "The " + Label(n) + " period end was not closed.",
               state, e);
    return;
  }

  g.ErrorFlag = 0;
  NoteCompanyChange(CloseWords(n));
  // The inputs the period was closed from are spent, whoever closed it (Screen 3, the main
  // menu, the IPIC reports window, the batch): nothing typed or handed over waits for the
  // period now under way, so Screen 3 opened next asks for that period's file.
  g.DataModified = 0;
  RefreshCompanyListEntry();
  RunCaptionRefresh();
}

namespace {

// The inputs of the unclosed period, just rebuilt from its history into `rebuiltPath`,
// become the current inputs: Screen 3 shows them and the next close closes them. The
// file current before (the next period's inputs, when they were saved) is kept as it is
// and named in the setup, to be current again once the period is closed again; files kept
// by earlier unclosures wait behind it for the closes of their own periods.
void MakeUnclosedInputsCurrent(const String& rebuiltPath) {
  const String before = Trim(g.CurrentInputsFile);
  const String resolvedBefore = LifoInputsPath(before);
  KeepInputsFile(before.empty() || SamePath(resolvedBefore, rebuiltPath) ? String() : before);
  // Named as a file of the company folder, as the setup names the inputs file.
  g.CurrentInputsFile = BaseName(rebuiltPath);
}

// The pools whose layer pricing index the unclose could not give back, with L the unclosed
// period: its history keeps none (a period without a new layer under custom layer prices)
// and the period's inputs file held no line of the period for them.
String LayerIndexesNotGivenBackText(Integer last) {
  const std::vector<std::pair<Integer, Double>>& pools = LayerIndexesNotGivenBack();
  const bool one = pools.size() == 1;
  String list;
  for (const auto& [p, index] : pools) {
    list += String(kLineBreak) + "Pool " + PoolText(p) + " - " + Trim(g.PoolName(p)) + ": index " +
            Format(index, "0.000000");
  }
  return "The " + Trim(Label(last)) + " layer pricing index of " + (one ? "this pool" : "these pools") +
         " could not be given back: the stored history keeps none for a period without a new layer, and the "
         "period's inputs file held no line of that period for " + (one ? "it" : "them") + ". " +
         g.CurrentInputsFile + " states the index shown; check " + (one ? "it" : "them") + " before closing " +
         Trim(Label(last)) + " again:" + list;
}

// What the unclose did, with L the unclosed period.
String UnclosedText(Integer last) {
  String text = "The period ended " + Trim(Label(last)) + " is unclosed: " + Trim(Label(last - 1)) +
                " is the last closed period." + kLineBreak + kLineBreak + "The " + Trim(Label(last)) +
                " LIFO inputs, rebuilt from its stored history, are in " + g.CurrentInputsFile +
                ", now the current LIFO inputs file: Screen 3 shows them and Close " + Trim(Label(last)) +
                " closes them.";
  if (const String kept = KeptNextInputsFile(); !kept.empty()) {
    // What the close of the period will do (TakeBackKeptInputsFile, SettleCurrentInputsFile).
    const String archive = LifoInputsFileNameForLabel(String(), Label(last));
    const String otherwise = "the file " + Trim(Label(last)) + " is closed from when it is named as that period's, "
                             "else " + archive + ", becomes the current inputs file";
    text += String(kLineBreak) + kLineBreak;
    if (LifoInputsFileThereAsNamed(kept)) {
      text += "The LIFO inputs file " + kept + " is kept unchanged: once " + Trim(Label(last)) +
              " is closed again, it is the current inputs file again, if it is still there then; if not, " +
              otherwise + ".";
    } else {
      text += "The LIFO inputs file " + kept + ", current before the unclose, is not there: once " +
              Trim(Label(last)) + " is closed again, " + otherwise + ".";
    }
  }
  if (!LayerIndexesNotGivenBack().empty()) text += String(kLineBreak) + kLineBreak + LayerIndexesNotGivenBackText(last);
  return text;
}

}  // namespace

void UnclosePeriod() {
  LayerIndexesNotGivenBack().clear();
  g.ErrorFlag = 1;  // until the unclose is done
  if (RefusedAsLookOnly("UNCLOSE PERIOD END")) return;
  if (g.PeriodsClosed <= 1) {
    MsgBox(Trim(Label(1)) + " is the earliest base year, so it cannot be unclosed.", vbOKOnly,
           "CANNOT UNCLOSE BASE YEAR");
    return;
  }
  const Integer last = g.PeriodsClosed;
  if (g.QuietMode != 1) {
    const String question = "If Yes is selected, the period ended " + ShortenPeriodLabel(Label(last)) +
                            " will be unclosed." + kLineBreak + kLineBreak + "Do you want to unclose this period end?";
    if (MsgBox(question, vbYesNo + vbDefaultButton2, "UNCLOSE PERIOD END") != vbYes) return;
  }
  if (const String missing = LayerHistoryMissingText(Label(last) + " period cannot be unclosed."); !missing.empty()) {
    MsgBox(missing, vbOKOnly + vbExclamation, "UNCLOSE PERIOD END");
    return;
  }

  // The history files are read once and written once, when every pool is recomputed.
  const std::unique_ptr<CompanyTransaction> tx = BeginChange("UNCLOSE PERIOD END");
  if (!tx) return;
  EndOfChangeModes modes(false);  // an unclose keeps QuietMode
  // Held by the rollback itself: an exception that leaves this function rolls the
  // transaction back as it is destroyed, after the locals declared below it.
  tx->OnRollback([saved = SavedCompanyState{}] { saved.Restore(); });
  StepState state;
  bool setupRead = false;
  try {
    NormaliseBasePeriods();
    Step(state, 0, "copying the company files");
    tx->ProtectCompanyFiles();
    tx->Protect(LifoInputsFileNameForLabel(g.DiskDriveDefault, Label(last)));

    Step(state, 0, "rebuilding the LIFO inputs file");
    g.ErrorFlag = 0;
    std::vector<Integer> notGivenBack;
    const FileResult rebuilt = RebuildLifoInputsFile(nullptr, &notGivenBack);
    if (!rebuilt.ok) RaiseFileFailure(rebuilt);
    for (Integer p : notGivenBack) {
      LayerIndexesNotGivenBack().emplace_back(p, g.InputLayerPricingIndex(p));
      engine_detail::TraceEngine(" Period unclose: the layer pricing index of pool " + PoolText(p) +
                                 " could not be given back; " + Format(g.InputLayerPricingIndex(p), "0.000000") +
                                 " is stated");
    }
    MakeUnclosedInputsCurrent(rebuilt.file);

    g.PeriodsChanged = 1;
    g.PeriodsClosed = static_cast<Integer>(last - 1);
    if (g.LastFiscalYear > 0) g.LastFiscalYear = static_cast<Integer>(g.LastFiscalYear - 1);

    std::set<Integer> unnamed;
    for (Integer i = 1; i <= g.UnnamedPoolCount && i <= kMaxPools; ++i) unnamed.insert(g.UnnamedPools(i));
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      g.PoolIndex = p;
      g.CurrentPool = p;
      if (unnamed.count(p) > 0 || Trim(g.PoolName(p)).empty() || g.PoolBasePeriod(p) > g.PeriodsClosed) continue;
      Step(state, p, "loading the layer history");
      const FileResult loaded = GetLapse();
      if (!loaded.ok) RaiseFileFailure(loaded);
      g.UncloseRecalc = 1;
      Step(state, p, "recomputing the layer history");
      engine_detail::ComputePoolLayersOrThrow();
      Step(state, p, "writing the layer history");
      const FileResult written = WriteLayerHistory();
      if (!written.ok) RaiseFileFailure(written);
    }

    Step(state, 0, "saving the layer history");
    const FileResult historySaved = tx->History()->Commit();
    if (!historySaved.ok) RaiseFileFailure(historySaved);
    tx->CloseHistory();

    Step(state, 0, "writing the company setup file");
    const FileResult setupWritten = WriteCompanySetup();
    if (!setupWritten.ok) RaiseFileFailure(setupWritten);
    Step(state, 0, "reading the company setup file");
    g.HoldGetCoinfoWhereFrom = "Module1-1";
    setupRead = true;
    const FileResult setupReread = ReadCompanySetup();
    if (!setupReread.ok) RaiseFileFailure(setupReread);
    tx->Commit();
  } catch (const std::exception& e) {
    LayerIndexesNotGivenBack().clear();
    FailChange(*tx, setupRead, "Module1-1", "PERIOD UNCLOSE FAILED",
               "The " + Label(last) + " period end was not unclosed.", state, e);
    return;
  }

  g.ErrorFlag = 0;
  g.UncloseRecalc = 0;
  NoteCompanyChange(UncloseWords(last));
  RefreshCompanyListEntry();
  RunCaptionRefresh();
  if (g.QuietMode != 1) MsgBox(UnclosedText(last), vbOKOnly + vbInformation, "UNCLOSE PERIOD END");
}

}  // namespace tw
