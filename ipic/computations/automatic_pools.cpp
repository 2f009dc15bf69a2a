#include "ipic/computations/automatic_pools.h"

#include <algorithm>
#include <exception>

#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "ipic/computations/report23s.h"
#include "ipic/computations/run_hooks.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/kestrix/kestrix.h"

namespace tw {
namespace {

const String kBreak = "\n\r";

bool CompanyHasHistoryFile() {
  for (const char* name : {"bhist.dat", "bhist1.dat", "layerhistory.dat"})
    if (ExistQuietly(g.DiskDriveDefault + name)) return true;
  return false;
}

// The pools with layer history whose names the pooling of the run would change or drop,
// one line each ("Pool 3: Paint"), or "" when there are none.
String PoolsWithHistoryRenamed() {
  if (!CompanyHasHistoryFile()) return String();
  String lines;
  for (Integer i = 1; i <= g.PoolCount; ++i) {
    const String old = Trim(g.PoolName.Get(i));
    const Integer base = g.PoolBasePeriod.Get(i);
    if (old.empty() || base < 1 || base > g.PeriodsClosed) continue;
    if (Trim(g.IpicPoolName.Get(i)) != old) lines += "Pool " + CStr(i) + ": " + old + kBreak;
  }
  return lines;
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

// The run's pools (1 to IpicPoolCount, the pools its pooling formed; names beyond them are
// left from before) become the company's: their names, the pool count up to the last named
// one, the pools without a name listed.
void KeepRunPools() {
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
  Integer unnamed = 0;
  for (Integer i = 1; i <= g.PoolCount; ++i)
    if (Trim(g.PoolName(i)).empty()) g.UnnamedPools(++unnamed) = i;
  g.UnnamedPoolCount = unnamed;
}

// The settings with automatic pooling off, then the pools in memory; the setup file is
// written by the caller, in the same transaction.
FileResult KeepPoolsAndWriteSettings(const std::function<FileResult()>& writeSettings) {
  g.AutoPoolNumbers() = 0;
  const FileResult settings = writeSettings ? writeSettings() : WriteIpicInfo();
  if (!settings.ok) return settings;
  KeepRunPools();
  return FileResult{};
}

// Without an inputs file to save: the settings and the setup, both or neither.
bool SavePoolsAndSettings(const std::function<FileResult()>& writeSettings) {
  try {
    CompanyTransaction tx(false);
    tx.ProtectCompanyFiles();
    tx.Protect(g.DiskDriveDefault + kIpicInfoFileName);
    if (!KeepPoolsAndWriteSettings(writeSettings).ok) return false;  // told; the files are put back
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

}  // namespace

AutomaticPoolsSave SaveAutomaticPooling(const std::function<FileResult()>& writeSettings) {
  if (g.AutoPoolNumbers() == 0) return AutomaticPoolsSave::NotAsked;
  String prompt = "The automatic 5% pooling test feature of Tarnwick has assigned pool numbers and names." + kBreak +
                  kBreak + "Do you want to save these?";
  const String touched = PoolsWithHistoryRenamed();
  if (!touched.empty())
    prompt += kBreak + kBreak + "These pools have layer history and would be renamed or dropped:" + kBreak + touched;
  if (IpicRunHooks().Message(prompt, vbYesNo, kSavePoolingTitle) != vbYes) return AutomaticPoolsSave::Declined;
  const CompanyPools before;
  bool saved = false;
  if (LifoInputsToSave()) {
    // The inputs file, the setup naming it with the kept pools and the settings: one change.
    saved = SaveLifoInputs({g.DiskDriveDefault + kIpicInfoFileName},
                           [&writeSettings] { return KeepPoolsAndWriteSettings(writeSettings); });
  } else {
    saved = SavePoolsAndSettings(writeSettings);
  }
  if (!saved) {
    before.PutBack();
    return AutomaticPoolsSave::Failed;
  }
  return AutomaticPoolsSave::Saved;
}

}  // namespace tw
