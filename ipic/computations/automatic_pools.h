// The pools the automatic 5% pooling test of a run formed, kept as the company's pools when
// the user agrees: their numbers and names in the company setup, automatic pooling turned
// off in the IPIC settings and, for a run that saves the period's LIFO inputs, the inputs of
// those pools, all as one change of the company (one CompanyTransaction). The question comes
// before anything of the run is saved.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/files/file_result.h"
#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kSavePoolingTitle = "SAVE POOLING INFORMATION?";

// The category rows with FIFO dollars that the company's own pooling (the sheet's POOL
// column, its pool number or the pool number table) puts into each pool, before the run's
// automatic pooling places them; empty when it puts none anywhere.
using CompanyPoolRows = std::map<Integer, std::set<long>>;

// What the run's pooling does to one pool of the company that has layer history (a name and
// a base period among the closed periods, with a history file in the company folder).
struct HistoryPoolChange {
  Integer pool = 0;
  String name;                // the company's name of the pool
  bool inventoryRead = false;
  Double lifoInventory = 0;   // its LIFO inventory at the last closed period
  // The run formed no pool of its number: the pool keeps its name, base period and history,
  // and holds no inventory in the period of the run (PoolsLeftOutWithHistory): the inputs
  // saved with the run's pools give it a FIFO of 0, and the close of the period liquidates it.
  bool leftOut = false;
  // The run's name for it when that differs (""): the pool keeps its own name, under which
  // its closed periods are reported.
  String newName;
  enum class Categories { Unknown, Same, Other } categories = Categories::Unknown;
};

// Every pool of the company with layer history, in pool order, and what the pooling of the
// run (IpicPoolCount pools named IpicPoolName, rows placed in IpicRowPool with LineFifo)
// does to it; `before` gives the categories each pool held before. Reads each pool's
// history (the shared history arrays are left with the last pool read).
std::vector<HistoryPoolChange> HistoryPoolChanges(const CompanyPoolRows& before);
// The pools of the company with layer history that the run's automatic pooling leaves out (it
// formed no pool of their number), in pool order; none when automatic pooling is off or the
// company has no history file. Such a pool has none of the sheet's dollars: Report 23S shows
// it with a FIFO of 0, its LIFO inputs of the run's period are those of a pool without
// inventory (LiquidatedPoolInputs), and the close of that period liquidates it.
std::vector<Integer> PoolsLeftOutWithHistory();
// Whether pool p of the company has layer history: a name and a base period among the
// closed periods, with a history file in the company folder.
bool PoolHasLayerHistory(Integer p);
// The name the run's reports (Reports 23S, 23 and 24) give pool p: a pool with layer history
// that the run's automatic pooling forms keeps the company's name, under which its closed
// periods are reported and which Screen 3, Report 18 and the pooling question show; any
// other pool has the run's name.
String ReportedPoolName(Integer p);
// Pool p's inputs as a pool without inventory in the period under way: a FIFO of 0 and the
// index 1 the close stores for it (a layer pricing index of 1 too), its cost complements as
// its last inputs give them; the inputs the close liquidates the pool with, stated on its
// line of the inputs file.
void LiquidatedPoolInputs(Integer p);
// One line of the question: "Pool 4: PAINT & SUNDRIES, LIFO inventory $412,733 at
// 12/31/2015: ...".
String HistoryPoolChangeText(const HistoryPoolChange& change);

// What became of the automatic pools.
enum class AutomaticPoolsSave {
  NotAsked,  // automatic pooling is off: no question
  Declined,  // the user kept the company's pools: nothing was written
  Saved,     // the pools, their names, the settings (and the inputs) saved together
  Failed,    // the save failed and was told (or recorded for the run); every file put back
};

// The question SAVE POOLING INFORMATION? (naming every pool with layer history, its LIFO
// inventory and what the pooling does to it: HistoryPoolChanges, with `before`), then on Yes
// the save. No answer changes a closed period: the pools the run forms take their numbers
// (and, without history, the run's names), a pool with history keeps its name and base
// period, one that the run leaves out also stays a pool with its history (and the inputs
// saved give it a FIFO of 0), and only pools without history beyond the run's are dropped. `writeSettings` writes the IPIC settings file with automatic pooling off
// (WriteIpicInfo of the settings in memory when empty). With LifoInputsToSave() the run's
// inputs file and the setup naming it are saved in the same transaction (SaveLifoInputs). A
// failed save leaves the pools in memory as they were.
AutomaticPoolsSave SaveAutomaticPooling(const std::function<FileResult()>& writeSettings = {},
                                        const CompanyPoolRows& before = {});

}  // namespace tw
