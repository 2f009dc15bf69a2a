#include "ipic/computations/automatic_pools.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <set>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/ipic_info.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/computations/report23s.h"
#include "ipic/computations/run_hooks.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"

namespace tw {
namespace {

const String kBreak = "\n\r";

bool CompanyHasHistoryFile() {
  for (const char* name : {"bhist.dat", "bhist1.dat", "layerhistory.dat"})
    if (ExistQuietly(g.DiskDriveDefault + name) || FileMayExist(g.DiskDriveDefault + name)) return true;
  return false;
}

bool PoolHasHistory(Integer pool) {
  const Integer base = g.PoolBasePeriod.Get(pool);
  return !Trim(g.PoolName.Get(pool)).empty() && base >= 1 && base <= g.PeriodsClosed;
}

// The run's pooling formed no pool of this number (the run names every pool it forms).
bool RunLeavesOut(Integer pool) {
  return pool > g.IpicPoolCount || Trim(g.IpicPoolName.Get(pool)).empty();
}

// The category rows with FIFO dollars that the run's pooling puts into `pool`.
std::set<long> RunRowsOfPool(Integer pool) {
  std::set<long> rows;
  for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
    if (g.IpicRowPool.Get(pool, r) == pool && std::abs(g.LineFifo.Get(pool, r)) > PresenceEpsilon) rows.insert(r);
  }
  return rows;
}

// What the company's pools are in memory, put back when the save fails.
struct CompanyPools {
  BArray<String> names = g.PoolName;
  BArray<String> blsGroups = g.PoolBlsGroup;
  BArray<Integer> basePeriods = g.PoolBasePeriod;
  BArray<Integer> unnamed = g.UnnamedPools;
  Integer count = g.PoolCount;
  Integer unnamedCount = g.UnnamedPoolCount;
  Integer automatic = g.AutoPoolNumbers();
  void PutBack() const {
    g.PoolName = names;
    g.PoolBlsGroup = blsGroups;
    g.PoolBasePeriod = basePeriods;
    g.UnnamedPools = unnamed;
    g.PoolCount = count;
    g.UnnamedPoolCount = unnamedCount;
    g.AutoPoolNumbers() = automatic;
  }
};

// The run's pools (1 to IpicPoolCount, the pools its pooling formed) become the company's:
// their names, the pool count up to the last pool named, the pools without a name listed. A
// pool with layer history keeps its name, under which its closed periods are reported, and,
// as every pool does, its base period; one that the run leaves out stays a pool of the
// company, so that no closed period loses a pool. Other pools beyond the run's are dropped.
void KeepRunPools(const std::vector<HistoryPoolChange>& changes) {
  std::map<Integer, String> withHistory;
  for (const HistoryPoolChange& c : changes) withHistory[c.pool] = g.PoolName(c.pool);
  const long last = std::min<long>({static_cast<long>(g.IpicPoolCount), g.IpicPoolName.UBound(), g.PoolName.UBound()});
  for (long i = g.PoolName.LBound(); i <= g.PoolName.UBound(); ++i) g.PoolName(i).clear();
  for (long i = 1; i <= last; ++i) {
    const String name = Trim(g.IpicPoolName.Get(i));
    if (name.empty()) continue;
    g.PoolName(i) = name;
    g.PoolBlsGroup(i).clear();
    g.PoolCount = static_cast<Integer>(i);
    // A pool the pooling adds starts in the period under way; the others keep theirs.
    StartNewPoolInPeriodUnderWay(static_cast<Integer>(i));
  }
  for (const auto& [pool, name] : withHistory) {
    g.PoolName(pool) = name;
    g.PoolCount = std::max(g.PoolCount, pool);
  }
  Integer unnamed = 0;
  for (Integer i = 1; i <= g.PoolCount; ++i)
    if (Trim(g.PoolName(i)).empty()) g.UnnamedPools(++unnamed) = i;
  g.UnnamedPoolCount = unnamed;
}

// The settings with automatic pooling off, then the pools in memory; the setup file is
// written by the caller, in the same transaction.
FileResult KeepPoolsAndWriteSettings(const std::function<FileResult()>& writeSettings,
                                     const std::vector<HistoryPoolChange>& changes) {
  g.AutoPoolNumbers() = 0;
  const FileResult settings = writeSettings ? writeSettings() : WriteIpicInfo();
  if (!settings.ok) return settings;
  KeepRunPools(changes);
  return FileResult{};
}

// Without an inputs file to save: the settings and the setup, both or neither.
bool SavePoolsAndSettings(const std::function<FileResult()>& writeSettings,
                          const std::vector<HistoryPoolChange>& changes) {
  try {
    CompanyTransaction tx(false);
    tx.ProtectCompanyFiles();
    tx.Protect(g.DiskDriveDefault + kIpicInfoFileName);
    if (!KeepPoolsAndWriteSettings(writeSettings, changes).ok) return false;  // told; the files are put back
    if (!WriteCompanySetup().ok) return false;
    tx.Commit();
    return true;
  } catch (const CompanyBusyError& e) {
    IpicRunHooks().Message(String(e.what()) + " Nothing was saved.", vbOKOnly + vbExclamation, kSavePoolingTitle);
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const std::exception& e) {
    IpicRunHooks().Message("The company folder " + g.DiskDriveDefault + " could not be changed: " + String(e.what()) +
                               ". The company files keep their previous contents.",
                           vbOKOnly + vbExclamation, kSavePoolingTitle);
  }
  return false;
}

// The line of a left-out pool says what the close does with it when the run saves the
// period's inputs (which give it a FIFO of 0).
String LeftOutText(bool inputsSaved) {
  String text = "left out of the new pools; it keeps its name, base period and history";
  if (inputsSaved) {
    const Integer next = g.PeriodsClosed + 1;
    const String label = next >= 1 && next <= kMaxPeriods ? Trim(g.PeriodName(next)) : String();
    text += ", and holds no inventory at " + label + ": the LIFO inputs saved with the new pools give it a FIFO of 0, " +
            "so the close of " + label + " liquidates it, as Report 23S shows";
  }
  return text;
}

String ChangeText(const HistoryPoolChange& c, bool inputsSaved) {
  String text = "Pool " + CStr(c.pool) + ": " + c.name;
  if (c.inventoryRead) {
    const String label = Trim(g.PeriodName(g.PeriodsClosed));
    text += ", LIFO inventory $" + Format(c.lifoInventory, "#,##0") + " at " + label;
  }
  text += ": ";
  if (c.leftOut) return text + LeftOutText(inputsSaved);
  if (c.categories == HistoryPoolChange::Categories::Other) text += "holds other categories; ";
  if (c.categories == HistoryPoolChange::Categories::Same) text += "keeps its categories; ";
  if (c.newName.empty()) return text + "keeps its name";
  return text + "the new pooling names it " + c.newName +
         ", but it keeps its name, under which its closed periods are reported";
}

}  // namespace

std::vector<HistoryPoolChange> HistoryPoolChanges(const CompanyPoolRows& before) {
  std::vector<HistoryPoolChange> changes;
  if (!CompanyHasHistoryFile()) return changes;
  const Integer current = g.CurrentPool;
  for (Integer i = 1; i <= g.PoolCount; ++i) {
    if (!PoolHasHistory(i)) continue;
    HistoryPoolChange c;
    c.pool = i;
    c.name = Trim(g.PoolName.Get(i));
    if (GetLapse(i, g.PeriodsClosed).ok) {
      c.inventoryRead = true;
      c.lifoInventory = g.LifoInventory.Get(g.PeriodsClosed);
    }
    c.leftOut = RunLeavesOut(i);
    const String runName = c.leftOut ? String() : Trim(g.IpicPoolName.Get(i));
    if (!c.leftOut) {
      if (runName != c.name) c.newName = runName;
      // Without the company's own pooling of the sheet nothing is said of the categories.
      if (!before.empty()) {
        const auto had = before.find(i);
        const std::set<long> rows = had == before.end() ? std::set<long>{} : had->second;
        c.categories = rows == RunRowsOfPool(i) ? HistoryPoolChange::Categories::Same
                                                : HistoryPoolChange::Categories::Other;
      }
    }
    changes.push_back(c);
  }
  g.CurrentPool = current;
  return changes;
}

std::vector<Integer> PoolsLeftOutWithHistory() {
  std::vector<Integer> pools;
  if (g.AutoPoolNumbers() == 0 || !CompanyHasHistoryFile()) return pools;
  for (Integer i = 1; i <= g.PoolCount; ++i)
    if (PoolHasHistory(i) && RunLeavesOut(i)) pools.push_back(i);
  return pools;
}

bool PoolHasLayerHistory(Integer p) { return CompanyHasHistoryFile() && PoolHasHistory(p); }

String ReportedPoolName(Integer p) {
  if (g.AutoPoolNumbers() != 0 && !RunLeavesOut(p) && PoolHasLayerHistory(p)) return Trim(g.PoolName.Get(p));
  return g.IpicPoolName.Get(p);
}

void LiquidatedPoolInputs(Integer p) {
  // The cost complements stay as the pool's last inputs give them: the close stores the LIFO
  // cost complement with the period, and a pool that has inventory again later is priced
  // from it, never from a 0.
  g.InputFifo(p) = 0;
  g.InputCurrentIndex(p) = CurrentIndexAsGiven(0, 0);
  g.InputLayerPricingIndex(p) = LayerPricingIndexAsGiven(0);
}

String HistoryPoolChangeText(const HistoryPoolChange& change) { return ChangeText(change, LifoInputsToSave()); }

AutomaticPoolsSave SaveAutomaticPooling(const std::function<FileResult()>& writeSettings, const CompanyPoolRows& before) {
  if (g.AutoPoolNumbers() == 0) return AutomaticPoolsSave::NotAsked;
  const bool inputsSaved = LifoInputsToSave();
  const std::vector<HistoryPoolChange> changes = HistoryPoolChanges(before);
  String prompt = "The automatic 5% pooling test feature of Tarnwick has assigned pool numbers and names." + kBreak +
                  kBreak + "Do you want to save these?";
  if (!changes.empty()) {
    prompt += kBreak + kBreak + "These pools have layer history; whatever the answer, their closed periods keep their " +
              "figures:";
    for (const HistoryPoolChange& c : changes) prompt += kBreak + ChangeText(c, inputsSaved);
  }
  if (IpicRunHooks().Message(prompt, vbYesNo, kSavePoolingTitle) != vbYes) return AutomaticPoolsSave::Declined;
  const CompanyPools kept;
  bool saved = false;
  if (inputsSaved) {
    // The inputs file, the setup naming it with the kept pools and the settings: one change.
    // A left-out pool's line gives it no inventory (Report 23S's hand-over).
    saved = SaveLifoInputs({g.DiskDriveDefault + kIpicInfoFileName},
                           [&writeSettings, &changes] { return KeepPoolsAndWriteSettings(writeSettings, changes); });
  } else {
    saved = SavePoolsAndSettings(writeSettings, changes);
  }
  if (!saved) {
    kept.PutBack();
    return AutomaticPoolsSave::Failed;
  }
  return AutomaticPoolsSave::Saved;
}

}  // namespace tw
