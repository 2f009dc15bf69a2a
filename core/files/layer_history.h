// The layer history of the pools: GetLapse loads the history of CurrentPool into the
// per-period history arrays of the shared state, WriteLayerHistory stores them back.
//
// Files, in the company folder (DiskDriveDefault):
//   layerhistory.dat  150 records per pool, periods base .. PeriodsClosed;
//   bhist.dat         50 records per pool, periods base .. 50 (older layout);
//   bhist1.dat        25 records per pool, periods 51 .. 75 (older layout).
// Records are LayerHistoryRecord (layer_history_record.h). Every write replaces the file
// through a temporary file, so a failed write leaves the old file as it was.
//
// Code that reads and writes many pools in a row (a period close) opens a
// LayerHistoryBatch: the history files are then read once and kept in memory, and written
// once when the batch commits.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_result.h"
#include "core/files/layer_history_record.h"
#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kLayerHistoryFileName = "layerhistory.dat";
inline constexpr const char* kBhistFileName = "bhist.dat";
inline constexpr const char* kBhist1FileName = "bhist1.dat";
// A history file larger than this is refused unread (150 pools x 150 records need 3.3 MB).
inline constexpr std::size_t kLayerHistoryFileMaxBytes = 64u << 20;  // 64 MiB

// Loads pool CurrentPool (pool 1 when it is 0) for periods 1..PeriodsClosed: elements
// 1..PeriodsClosed of the 21 history arrays are cleared, then filled from
// layerhistory.dat (unless HistoryMigration is 1) or else from bhist.dat / bhist1.dat.
// Without any history file the pool's history is all zero and nothing is shown.
// A stored value is taken unless it is not a finite number or its size is at most 1e-8;
// unusually large values (FIFO or dollars from 2e10, indexes from 2000, cost complements
// from 100) are kept and noted in the result and the problem log.
// A pool whose first record lies past the end of its file, or whose records up to the
// end of the file hold no FIFO, has no history yet (zeros, as a close leaves it out); a pool with stored history
// whose file ends before a later record it needs, a file whose size is not a whole
// number of records, or one beyond kLayerHistoryFileMaxBytes is damaged: the read fails
// with a message naming the file (and the pool and period).
// In bhist1.dat the periods from 51 before a later base period are not read.
// A period after the base period without inventory at base and without LIFO inventory
// (sold out, or liquidated with its FIFO kept) stored with a cumulative index of 0 is read
// with the index it carries (CarriedCumulativeIndex), so that the periods after it are
// valued on it.
FileResult GetLapse();
// The same for pool `pool` and periods 1..periodsClosed (CurrentPool is not changed).
FileResult GetLapse(Integer pool, Integer periodsClosed);
// Whether the current company keeps a history file (layerhistory.dat or bhist.dat) that
// GetLapse reads: without one every closed period reads as zero.
bool CompanyKeepsHistoryFile();

// The histories of several pools loaded one after another (a check of every pool), with one
// message for the pools whose history cannot be read instead of one per pool: Load() holds
// back the reader's message, Tell() shows, once, why (the reader's words, naming the file)
// and the pools it concerns.
class PoolHistoryLoads {
 public:
  // CurrentPool := pool and GetLapse; false, with nothing shown yet, when it cannot be read.
  // With `recordsRequired`, a pool whose records the history file lacks although its base
  // period is closed (PoolRecordsMissing) cannot be read either: the file is damaged.
  bool Load(Integer pool, bool recordsRequired = false);
  // The pools whose history could not be read, in the order loaded.
  const std::vector<Integer>& Unread() const { return unread_; }
  // When a load failed: one message (title kHistoryNotReadTitle) naming the pools and the
  // reasons, then `consequence` (what the caller does without them); returns its text. ""
  // when every load read. The messages go where the readers' go (the file message sink or a
  // message box); ErrorFlag is left as it was.
  String Tell(const String& consequence);

 private:
  std::vector<Integer> unread_;
  std::vector<std::pair<String, std::vector<Integer>>> causes_;  // a reason and its pools
};
inline constexpr const char* kHistoryNotReadTitle = "LAYER HISTORY NOT READ";
// The pools named as the messages about histories name them: "pool 3", "pools 1 and 2",
// "pools 1, 2 and 4".
String PoolsText(const std::vector<Integer>& pools);

// The history file that should hold pool `pool`'s records but ends before the first of them
// although the pool's base period is among periods 1..periodsClosed (a file cut short at a
// record boundary, or a pool whose history was never saved): its path; "" when the records
// are there, when the pool starts after periodsClosed (a pool new in the period under way has
// none yet) or when the company has no history file. A file that cannot be read is GetLapse's
// to report ("" here).
String PoolRecordsMissing(Integer pool, Integer periodsClosed);

// Stores the 17 persisted fields of periods base..PeriodsClosed of CurrentPool. Each
// record is read, changed in those fields and written back, so the bytes this program
// does not use (56..67, 132..147) keep what the record held (zeros for a new record).
// Writes layerhistory.dat when it exists or HistoryMigration is 1, else the older pair;
// a period after 75 has no room in the pair, so the pair is first copied into
// layerhistory.dat (CopyHistoryPairToLayerHistory). A pool without a base period (0) is
// refused with a message, and so is a history holding a value that is not a finite
// number (nothing is written). The records of bhist1.dat before a later base period are
// written empty.
FileResult WriteLayerHistory();
// The same for pool `pool` and periods base..periodsClosed.
FileResult WriteLayerHistory(Integer pool, Integer periodsClosed);

// Copies the records of every named pool, periods base..PeriodsClosed (at most 75), from
// bhist.dat / bhist1.dat into layerhistory.dat, byte for byte, in one replacement of
// layerhistory.dat. The pair is left as it is (bhist.dat stays the marker of a company
// with a history). Does nothing (ok) when bhist.dat does not exist.
FileResult CopyHistoryPairToLayerHistory();
// The same through periodsClosed (at most 75).
FileResult CopyHistoryPairToLayerHistory(Integer periodsClosed);

// ---- The move to layerhistory.dat ----------------------------------------------------
// A company of the older layout (bhist.dat / bhist1.dat, at most 75 periods) moves its
// history into layerhistory.dat once 49 or more periods are closed (the main menu asks for
// it each time it is shown). The move is one change of the company (a CompanyTransaction,
// under its lock): bhist.dat and bhist1.dat are read within the readers' bound, every
// record of every named pool (its base period to the last closed one) is written into the
// new layerhistory.dat, read back from it and compared byte for byte, and only then is the
// change committed. bhist.dat and bhist1.dat stay as they are. When any step fails the
// new file is removed, the company keeps working on its old files and a message says so
// ("LAYER HISTORY NOT MOVED"); while another program holds the company the move waits,
// without a message, for the next time.
inline constexpr const char* kMigrationTempFileName = "layerhistory.migrating";  // left by earlier versions
inline constexpr Integer kMigrationPeriods = 49;
inline constexpr const char* kMigrationFailedTitle = "LAYER HISTORY NOT MOVED";

struct MigrationResult {
  bool attempted = false;  // the company needed the move
  bool migrated = false;   // layerhistory.dat now holds the history
  String message;          // why it failed (shown to the user)
};
MigrationResult MigrateLayerHistory();

// Tests: called with layerhistory.dat's path once it is written and before it is checked
// (a test may damage it to see the check refuse it). Empty: none.
void SetMigrationCheckHook(std::function<void(const String& path)> hook);

// A batch of history reads and writes. While a batch is open, GetLapse, WriteLayerHistory
// and CopyHistoryPairToLayerHistory work on copies of bhist.dat, bhist1.dat and
// layerhistory.dat of the company folder (DiskDriveDefault when the batch was opened),
// each read from disk at its first use, and each looked for once (whether it is there, which
// decides the files' layout, holds for the batch as its bytes do); a write changes only the
// copy. Commit() writes
// every file that a write changed (or that an unbatched write would have saved), each
// once, through a temporary file; the files are byte for byte what the same calls
// without a batch would have written. Without Commit() nothing reaches the disk.
//
//   LayerHistoryBatch batch;
//   for (each pool) { GetLapse(); ...; WriteLayerHistory(); }
//   if (!batch.Commit().ok) ...   // the files keep their previous contents
//
// Calls for another folder (DiskDriveDefault changed meanwhile) go straight to the files.
// A batch opened while another is open joins it: its Commit() writes nothing, and what it
// writes is committed by the outer batch. Not for use from more than one thread.
class LayerHistoryBatch {
 public:
  LayerHistoryBatch();
  ~LayerHistoryBatch();  // drops what was not committed (the files stay as they are)
  LayerHistoryBatch(const LayerHistoryBatch&) = delete;
  LayerHistoryBatch& operator=(const LayerHistoryBatch&) = delete;

  // Writes the changed files, one after another (bhist.dat, bhist1.dat, layerhistory.dat),
  // each through a temporary file. When one of them cannot be written, the files already
  // replaced are put back as they were (a file the batch created is removed), the result
  // fails and the failure is shown like a failed WriteLayerHistory. After a successful
  // Commit the batch stays open, its copies equal to the files: later reads are still
  // served from memory and later writes need another Commit.
  FileResult Commit();
  // True while changes wait for Commit (always false for a batch that joined another).
  bool Pending() const;
  // True when this scope holds the batch (false when it joined an outer one or batches
  // are switched off).
  bool Owner() const { return state_ != nullptr; }

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// For tests and benchmarks: with false, a LayerHistoryBatch opened afterwards does nothing
// and every call reads and writes the files at once, as without a batch. True by default.
void SetLayerHistoryBatchesEnabled(bool enabled);

// For tests and benchmarks: how often each history file was read from disk (by its name,
// "bhist.dat", "bhist1.dat", "layerhistory.dat") since the last reset. A read inside a
// batch counts once, at the batch's first use of the file.
std::map<std::string, long> LayerHistoryReadCounts();
void ResetLayerHistoryReadCounts();

// The record last read or written by GetLapse / WriteLayerHistory.
LayerHistoryRecord& LayerHistoryBuffer();

// Reads record `recordNumber` (from 1) of a history file on disk (an open batch is not
// consulted); zeros past the end of the file. Raises BasicError when the file cannot be read.
LayerHistoryRecord ReadLayerHistoryRecord(const String& path, long recordNumber);

// The cumulative index period k of the loaded pool carries when it has none of its own (a
// period without inventory at base: sold out, or liquidated with its FIFO kept): the latest
// cumulative index above 0 of the periods before it from `base`; 0 when none has one.
Single CarriedCumulativeIndex(Integer k, Integer base);

// Takes a stored value into the history (the test GetLapse applies): 0 for a value that
// is not finite or whose size is at most kSmallestHistoryValue, the value itself otherwise.
Double AcceptHistoryValue(Double v);

// Which periods the history files in `folder` (ending in "/" or "\") hold anything for:
// element k (1..100) is true when the record of period k of one of `pools` (pool
// number, base period) holds a value GetLapse would take. layerhistory.dat when it
// exists, else bhist.dat with bhist1.dat, read from disk. Nothing is held when there is
// no history file; a file that cannot be read, or is damaged, is GetLapse's to report and
// counts as holding nothing here.
std::vector<bool> StoredHistoryPeriods(const String& folder, const std::vector<std::pair<long, long>>& pools);
// What a pool's block of the history files holds, as StoredHistoryPeriods reads it.
struct PoolRecordsStored {
  long last = 0;            // the last period (1..100) whose record the pool holds; 0 for none
  bool fifo = false;        // a record of its base period through `through` holds a FIFO inventory
  std::vector<long> empty;  // the periods after its base period, through `through`, holding nothing
                            // after a record holding a LIFO inventory
};
// For each of `pools` (pool number, base period), in their order, from one reading of the
// files: the last record held (looked for from the last period down) and, for a pool holding
// any, the periods after its base period through period `through` whose records hold nothing
// while the last record held before them holds a LIFO inventory (the periods after a
// liquidation may hold nothing).
// A file that cannot be read, or is damaged, gives every pool none.
std::vector<PoolRecordsStored> StoredRecordsOfEach(const String& folder,
                                                   const std::vector<std::pair<long, long>>& pools, long through);

}  // namespace tw
