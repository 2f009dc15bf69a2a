#include "core/files/layer_history.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/files_internal.h"
#include "core/helpers/number_helpers.h"
#include "platform/fs/folder_lock.h"
#include "core/state/layer_pricing.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/file_versions.h"
#include "platform/fs/fs.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"

namespace tw {

using files_detail::Fail;
using files_detail::Note;
using files_detail::Trace;

namespace {

constexpr const char* kHistoryTitle = "Layer History";

enum class Kind { kDouble, kIndex, kCostComplement };

struct PersistedField {
  LayerField field;
  Kind kind;
  const char* name;
  BArray<Double> PoolHistoryState::*doubles;
  BArray<Single> PoolHistoryState::*singles;
};

// The 17 fields the history files keep, in record order.
const PersistedField kPersisted[] = {
    {LayerField::CurrentYearCost, Kind::kDouble, "CurrentYearCost", &PoolHistoryState::CurrentYearCost, nullptr},
    {LayerField::CurrentYearIndex, Kind::kIndex, "CurrentYearIndex", nullptr, &PoolHistoryState::CurrentYearIndex},
    {LayerField::CumulativeIndex, Kind::kIndex, "CumulativeIndex", nullptr, &PoolHistoryState::CumulativeIndex},
    {LayerField::InventoryAtBase, Kind::kDouble, "InventoryAtBase", &PoolHistoryState::InventoryAtBase, nullptr},
    {LayerField::ChangeAtBase, Kind::kDouble, "ChangeAtBase", &PoolHistoryState::ChangeAtBase, nullptr},
    {LayerField::InflatorIndex, Kind::kIndex, "InflatorIndex", nullptr, &PoolHistoryState::InflatorIndex},
    {LayerField::LayerChange, Kind::kDouble, "LayerChange", &PoolHistoryState::LayerChange, nullptr},
    {LayerField::LifoCostComplement, Kind::kCostComplement, "LifoCostComplement", nullptr,
     &PoolHistoryState::LifoCostComplement},
    {LayerField::LayerChangeAtCost, Kind::kDouble, "LayerChangeAtCost", &PoolHistoryState::LayerChangeAtCost, nullptr},
    {LayerField::LifoInventory, Kind::kDouble, "LifoInventory", &PoolHistoryState::LifoInventory, nullptr},
    {LayerField::LifoReserve, Kind::kDouble, "LifoReserve", &PoolHistoryState::LifoReserve, nullptr},
    {LayerField::LifoExpense, Kind::kDouble, "LifoExpense", &PoolHistoryState::LifoExpense, nullptr},
    {LayerField::CostFifoInventory, Kind::kDouble, "CostFifoInventory", &PoolHistoryState::CostFifoInventory, nullptr},
    {LayerField::RemainingLayerAtBase, Kind::kDouble, "RemainingLayerAtBase", &PoolHistoryState::RemainingLayerAtBase,
     nullptr},
    {LayerField::RemainingLayerAux1, Kind::kDouble, "RemainingLayerAux1", &PoolHistoryState::RemainingLayerAux1, nullptr},
    {LayerField::RemainingLayerAtCost, Kind::kDouble, "RemainingLayerAtCost", &PoolHistoryState::RemainingLayerAtCost,
     nullptr},
    {LayerField::RemainingLayerAux2, Kind::kDouble, "RemainingLayerAux2", &PoolHistoryState::RemainingLayerAux2, nullptr},
};

// Sizes from which a stored value is unusual enough to be noted.
double LargeFrom(Kind kind) {
  switch (kind) {
    case Kind::kDouble:
      return 2e10;
    case Kind::kIndex:
      return 2000;
    case Kind::kCostComplement:
      return 100;
  }
  return 2e10;
}

LayerHistoryRecord& Buffer() {
  static LayerHistoryRecord buffer;
  return buffer;
}

String Num(long v) { return std::to_string(v); }

void ClearHistoryElement(long k) {
  for (const auto& f : kPersisted) {
    if (f.doubles) (g.*f.doubles)(k) = 0;
    else (g.*f.singles)(k) = 0;
  }
  g.LayerUnicapRate(k) = 0;
  g.UnicapLayer(k) = 0;
  g.RemainingUnicapCost(k) = 0;
  g.RemainingUnicapAux(k) = 0;
}

// Takes the persisted fields of a record into element k of the history arrays.
void AcceptRecord(const LayerHistoryRecord& rec, long pool, long k, FileResult& result) {
  for (const auto& f : kPersisted) {
    double stored = f.doubles ? rec.GetDouble(f.field) : static_cast<double>(rec.GetSingle(f.field));
    double v = AcceptHistoryValue(stored);
    if (v != 0 && std::fabs(v) >= LargeFrom(f.kind)) {
      Note(result, "Pool " + Num(pool) + " period " + Num(k) + ": " + f.name + " = " + CStr(v) +
                       " is unusually large; kept as stored");
    }
    if (f.doubles) (g.*f.doubles)(k) = v;
    else (g.*f.singles)(k) = static_cast<Single>(v);
  }
}

// Sets the persisted fields of a record from element k of the history arrays. A zero is
// stored as 0, never as minus zero (which the reports would show as -0.00).
void FillRecord(LayerHistoryRecord& rec, long k) {
  for (const auto& f : kPersisted) {
    if (f.doubles) {
      const Double v = (g.*f.doubles)(k);
      rec.SetDouble(f.field, v == 0 ? 0.0 : v);
    } else {
      const Single v = (g.*f.singles)(k);
      rec.SetSingle(f.field, v == 0 ? 0.0f : v);
    }
  }
}

// Record n of a history file as it stands in `file` (zeros past its end), copied straight
// into the record.
LayerHistoryRecord RecordOf(const RecordFile& file, long n) {
  LayerHistoryRecord rec;
  file.GetInto(n, rec.bytes.data());
  return rec;
}

std::string ToBytes(const LayerHistoryRecord& rec) {
  return std::string(reinterpret_cast<const char*>(rec.bytes.data()), rec.bytes.size());
}

// A history file "exists" as the runtime's test sees it: a folder of that name counts, and
// opening it then fails with a message.
bool Exists(const String& path) {
  try {
    return PathExists(path);
  } catch (const std::exception&) {
    return false;
  }
}

String PeriodLabel(long k) { return g.PeriodName.InBounds(k) ? g.PeriodName(k) : Num(k); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Batch

struct LayerHistoryBatch::State {
  // One history file inside the batch.
  struct File {
    const char* name = nullptr;
    String path;                        // full path when first used
    std::unique_ptr<RecordFile> file;   // the copy, loaded at first use
    bool saved = false;                 // a write saved the file: Commit writes it
    std::optional<bool> there;          // whether the file was there at the batch's first look
  };
  String folder;  // DiskDriveDefault when the batch was opened
  File files[3];  // in the order Commit writes them
};

namespace {

using BatchFile = LayerHistoryBatch::State::File;

// The company folder as a message names it: the folder the lock is taken on (the current
// folder when none is set), spelt as on disk where it exists.
String CompanyFolderForMessages(const String& folder) {
  const String f = folder.empty() ? String(".") : folder;
  const String resolved = ResolveExistingPath(f);
  return resolved.empty() ? f : resolved;
}

LayerHistoryBatch::State*& ActiveBatch() {
  static LayerHistoryBatch::State* active = nullptr;
  return active;
}

bool& BatchesEnabled() {
  static bool enabled = true;
  return enabled;
}

std::map<std::string, long>& ReadCounts() {
  static std::map<std::string, long> counts;
  return counts;
}

// The batch's entry of a history file, or nullptr when no batch of this folder is open.
BatchFile* BatchEntry(const char* name) {
  LayerHistoryBatch::State* batch = ActiveBatch();
  if (batch == nullptr || batch->folder != g.DiskDriveDefault) return nullptr;
  for (BatchFile& f : batch->files) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// Whether a history file exists, as GetLapse and WriteLayerHistory decide which layout
// to use: a file that a write in the open batch saved exists already.
bool HistoryFileExists(const char* name) {
  BatchFile* entry = BatchEntry(name);
  if (entry == nullptr) return Exists(files_detail::CompanyFilePath(name));
  if (entry->saved) return true;
  // Within a batch the answer of its first look holds, as the bytes of its first read do:
  // every pool of one reading is read from the same files.
  if (!entry->there) entry->there = Exists(files_detail::CompanyFilePath(name));
  return *entry->there;
}

// Loads a history file whole, refusing one that is larger than any company can need or
// whose size is not a whole number of records (it was cut short or is not ours).
std::unique_ptr<RecordFile> LoadHistoryFile(const String& path) {
  // Where the company was remembered with this file without its bytes, the read's digest
  // tells them; a company never read so (one a report walks through) digests nothing.
  std::optional<FileVersionsSeen> read;
  if (CompanyFileBytesWanted(path)) read.emplace();
  auto file = std::make_unique<RecordFile>(path, kLayerHistoryRecordSize, kLayerHistoryFileMaxBytes);
  // The file read is the one the company was remembered with: its bytes are known from now on.
  if (const FileVersion* version = read ? read->AsRead(path) : nullptr) KnowCompanyFileBytes(*version);
  const size_t size = file->Content().size();
  if (size % kLayerHistoryRecordSize != 0) {
    RaiseError(kErrPathFileAccess, "The history file " + path + " is damaged: its size (" + std::to_string(size) +
                                       " bytes) is not a whole number of " +
                                       std::to_string(kLayerHistoryRecordSize) + "-byte records");
  }
  return file;
}

// A history file opened for reading or writing: the batch's copy while a batch of this
// folder is open, otherwise the whole file read from disk. Save() is the commit of a
// write: at once without a batch, at the batch's Commit with one.
class OpenHistoryFile {
 public:
  explicit OpenHistoryFile(const char* name) : entry_(BatchEntry(name)) {
    const String path = files_detail::CompanyFilePath(name);
    if (entry_ == nullptr) {
      ++ReadCounts()[name];
      own_ = LoadHistoryFile(path);
      file_ = own_.get();
      return;
    }
    if (!entry_->file) {
      // A failed load keeps nothing, so the next use tries again, as an open would.
      ++ReadCounts()[name];
      auto loaded = LoadHistoryFile(path);
      entry_->path = path;
      entry_->file = std::move(loaded);
    }
    file_ = entry_->file.get();
  }
  RecordFile& operator*() const { return *file_; }
  RecordFile* operator->() const { return file_; }
  void Save() {
    if (entry_ != nullptr) {
      entry_->saved = true;
    } else {
      const auto lock = LockCompanyForWrite(ParentPath(own_->Path()));
      own_->Commit();
    }
  }

 private:
  BatchFile* entry_;
  std::unique_ptr<RecordFile> own_;
  RecordFile* file_ = nullptr;
};

}  // namespace

LayerHistoryBatch::LayerHistoryBatch() {
  if (!BatchesEnabled() || ActiveBatch() != nullptr) return;  // off, or joins the open batch
  state_ = std::make_unique<State>();
  state_->folder = g.DiskDriveDefault;
  state_->files[0].name = kBhistFileName;
  state_->files[1].name = kBhist1FileName;
  state_->files[2].name = kLayerHistoryFileName;
  ActiveBatch() = state_.get();
}

LayerHistoryBatch::~LayerHistoryBatch() {
  if (!state_) return;
  if (Pending()) Trace(" Layer history batch closed without saving; the history files are unchanged");
  ActiveBatch() = nullptr;
}

bool LayerHistoryBatch::Pending() const {
  if (!state_) return false;
  for (const BatchFile& f : state_->files) {
    if (f.saved) return true;
  }
  return false;
}

FileResult LayerHistoryBatch::Commit() {
  FileResult result;
  if (!state_) return result;
  std::vector<BatchFile*> toWrite;
  for (BatchFile& f : state_->files) {
    if (f.saved) toWrite.push_back(&f);
  }
  // What a file held before it was replaced, to put it back when a later file fails. The
  // last file written needs none: its own replacement is all or nothing.
  struct Previous {
    BatchFile* file;
    bool existed;
    std::string bytes;
  };
  std::vector<Previous> replaced;
  BatchFile* current = nullptr;
  std::unique_ptr<CompanyWriteLock> lock;
  try {
    lock = LockCompanyForWrite(state_->folder);
    for (size_t i = 0; i < toWrite.size(); ++i) {
      BatchFile& f = *toWrite[i];
      current = &f;
      result.file = f.path;
      g.WorkFile = f.path;
      Previous previous{&f, false, std::string()};
      if (i + 1 < toWrite.size()) {
        previous.existed = FileExists(f.path);
        if (previous.existed) previous.bytes = ReadFileBytes(f.path);
      }
      f.file->Commit();
      replaced.push_back(std::move(previous));
    }
  } catch (const std::exception& e) {
    // Put back the files already replaced, so that the history stays as it was.
    NoteChangeUndone();
    String notRestored;
    for (const Previous& previous : replaced) {
      const String& path = previous.file->path;
      try {
        if (previous.existed) {
          AtomicWriteFile(path, previous.bytes);
        } else {
          // Looked for and removed in the company folder held, never by a path another
          // user could have changed since.
          lock->Folder().RemoveAnyCase(BaseName(path), path);
        }
      } catch (const std::exception& restoreError) {
        notRestored += (notRestored.empty() ? "" : ", ") + path;
        Trace(" Layer history batch: " + path + " could not be put back: " +
              files_detail::ErrorDescription(restoreError));
      }
    }
    // Refused before the first file (the company's lock or its check for outside
    // changes): the message names the company folder instead.
    const String path = current != nullptr ? current->path : CompanyFolderForMessages(state_->folder);
    if (current == nullptr) result.file = path;
    Fail(result,
         "The layer history could not be written to " + path + ": " + files_detail::ErrorClause(e) +
             (notRestored.empty() ? String(". The history files keep their previous contents.")
                                  : ". These history files could not be put back as they were: " + notRestored + "."),
         kHistoryTitle);
    return result;
  }
  for (BatchFile* f : toWrite) {
    f->saved = false;
    f->there = true;
  }
  return result;
}

void SetLayerHistoryBatchesEnabled(bool enabled) { BatchesEnabled() = enabled; }

std::map<std::string, long> LayerHistoryReadCounts() { return ReadCounts(); }

void ResetLayerHistoryReadCounts() { ReadCounts().clear(); }

// ---------------------------------------------------------------------------------------

namespace {

// The history files of a folder as read once: layerhistory.dat when it exists, else bhist.dat
// with bhist1.dat. A damaged file raises.
class StoredHistoryBytes {
 public:
  explicit StoredHistoryBytes(const String& folder)
      : folder_(folder), ofBatch_(ActiveBatch() != nullptr && folder == CompanyFolderOfFiles()) {
    bool exists = false;
    const std::string& single = Load(kLayerHistoryFileName, exists);
    if (exists) {
      layouts_.push_back({HistoryFile::kLayerHistory, &single, 1, kMaxPeriods});
      return;
    }
    const std::string& pair = Load(kBhistFileName, exists);
    if (!exists) return;
    bool exists1 = false;
    const std::string& pair1 = Load(kBhist1FileName, exists1);
    layouts_.push_back({HistoryFile::kBhist, &pair, 1, kBhistBlock});
    layouts_.push_back({HistoryFile::kBhist1, &pair1, kBhist1FirstPeriod, kPairLastPeriod});
  }
  StoredHistoryBytes(const StoredHistoryBytes&) = delete;
  StoredHistoryBytes& operator=(const StoredHistoryBytes&) = delete;

  // Whether the record of period k of `pool` (its block read from `base`) holds a value GetLapse
  // would take; `fifo`, when given, is set where that value includes a FIFO inventory.
  // `fifo` is set when the record holds a FIFO inventory, `lifo` to whether it holds a LIFO
  // inventory.
  bool Holds(long pool, long base, long k, bool* fifo = nullptr, bool* lifo = nullptr) const {
    for (const Layout& l : layouts_) {
      if (k < l.first || k > l.last) continue;
      if (HoldsRecord(*l.bytes, HistoryRecordNumber(l.file, pool, base, k), fifo, lifo)) return true;
    }
    return false;
  }

 private:
  struct Layout {
    HistoryFile file;
    const std::string* bytes;
    long first, last;
  };

  // The bytes of a history file of the folder ("" when it does not exist). While a batch of the
  // open company is open (a close), its copy of the file is what the change reads and writes:
  // the look takes those bytes, the file loaded into the batch once for both.
  const std::string& Load(const char* name, bool& exists) {
    static const std::string kNoBytes;
    if (ofBatch_ && BatchEntry(name) != nullptr) {
      exists = HistoryFileExists(name);
      if (!exists) return kNoBytes;
      opened_.push_back(std::make_unique<OpenHistoryFile>(name));
      return (*opened_.back())->Content();
    }
    const String path = ResolveExistingPath(folder_ + name);
    exists = !path.empty() && FileExists(path);
    if (!exists) return kNoBytes;
    read_.push_back(std::make_unique<std::string>(ReadFileBytes(path, kLayerHistoryFileMaxBytes)));
    if (read_.back()->size() % kLayerHistoryRecordSize != 0)
      RaiseError(kErrPathFileAccess, "damaged history file " + path);
    return *read_.back();
  }

  static bool HoldsRecord(const std::string& bytes, long n, bool* fifo, bool* lifo) {
    if (n < 1 || static_cast<size_t>(n) * kLayerHistoryRecordSize > bytes.size()) return false;
    // A record of zero bytes holds only zeros: most of a pool's block, read without decoding.
    const char* at = bytes.data() + static_cast<size_t>(n - 1) * kLayerHistoryRecordSize;
    if (std::all_of(at, at + kLayerHistoryRecordSize, [](char c) { return c == 0; })) return false;
    LayerHistoryRecord rec;
    std::memcpy(rec.bytes.data(), at, kLayerHistoryRecordSize);
    // The FIFO and the LIFO inventory first: a record holding either is held, the other
    // fields unread (most records of a pool with layers).
    const bool fifoHeld = AcceptHistoryValue(rec.GetDouble(LayerField::CurrentYearCost)) != 0;
    const bool lifoHeld = AcceptHistoryValue(rec.GetDouble(LayerField::LifoInventory)) != 0;
    if (fifo && fifoHeld) *fifo = true;
    if (lifo && lifoHeld) *lifo = true;
    if (fifoHeld || lifoHeld) return true;
    for (const auto& f : kPersisted) {
      const Double v = f.doubles ? rec.GetDouble(f.field) : static_cast<Double>(rec.GetSingle(f.field));
      if (AcceptHistoryValue(v) != 0) return true;
    }
    return false;
  }

  String folder_;
  bool ofBatch_;
  std::vector<std::unique_ptr<OpenHistoryFile>> opened_;
  std::vector<std::unique_ptr<std::string>> read_;
  std::vector<Layout> layouts_;
};

bool PoolInBounds(long pool, long base) { return pool >= 1 && pool <= kMaxPools && base >= 1 && base <= kMaxPeriods; }

}  // namespace

std::vector<bool> StoredHistoryPeriods(const String& folder, const std::vector<std::pair<long, long>>& pools) {
  std::vector<bool> held(static_cast<size_t>(kMaxPeriods) + 1, false);
  try {
    const StoredHistoryBytes history(folder);
    for (const auto& [pool, base] : pools) {
      if (!PoolInBounds(pool, base)) continue;
      for (long k = base; k <= kMaxPeriods; ++k)
        if (!held[static_cast<size_t>(k)] && history.Holds(pool, base, k)) held[static_cast<size_t>(k)] = true;
    }
  } catch (const std::exception& e) {
    Trace(" StoredHistoryPeriods: " + files_detail::ErrorDescription(e));
    return std::vector<bool>(static_cast<size_t>(kMaxPeriods) + 1, false);
  }
  return held;
}

std::vector<PoolRecordsStored> StoredRecordsOfEach(const String& folder,
                                                   const std::vector<std::pair<long, long>>& pools, long through) {
  std::vector<PoolRecordsStored> each(pools.size());
  try {
    const StoredHistoryBytes history(folder);
    for (size_t i = 0; i < pools.size(); ++i) {
      const auto [pool, base] = pools[i];
      if (!PoolInBounds(pool, base)) continue;
      PoolRecordsStored& of = each[i];
      // The last record held, looked for from the last period down.
      for (long k = kMaxPeriods; k >= base && of.last == 0; --k)
        if (history.Holds(pool, base, k)) of.last = k;
      if (of.last == 0) continue;
      // The periods from the base period through `through`. A close writes something for
      // every period of a pool it books (a liquidation at least its change at base), so a
      // record holding nothing after one holding a LIFO inventory was never written by one.
      // After a liquidated period (no LIFO inventory) the pool's records may hold nothing.
      bool lifoBefore = false;  // the last record held before period k holds a LIFO inventory
      for (long k = base; k <= through && k <= kMaxPeriods; ++k) {
        bool lifo = false;
        const bool held = k <= of.last && history.Holds(pool, base, k, &of.fifo, &lifo);
        if (held) lifoBefore = lifo;
        else if (k > base && lifoBefore) of.empty.push_back(k);
      }
    }
  } catch (const std::exception& e) {
    Trace(" StoredRecordsOfEach: " + files_detail::ErrorDescription(e));
    return std::vector<PoolRecordsStored>(pools.size());
  }
  return each;
}

Double AcceptHistoryValue(Double v) {
  if (!std::isfinite(v)) return 0;
  if (std::fabs(v) <= kSmallestHistoryValue) return 0;
  return v;
}

LayerHistoryRecord& LayerHistoryBuffer() { return Buffer(); }

LayerHistoryRecord ReadLayerHistoryRecord(const String& path, long recordNumber) {
  const std::size_t slash = path.find_last_of("\\/");
  ++ReadCounts()[slash == String::npos ? path : path.substr(slash + 1)];
  RecordFile file(path, kLayerHistoryRecordSize, kLayerHistoryFileMaxBytes);
  return RecordOf(file, recordNumber);
}

bool CompanyKeepsHistoryFile() {
  return HistoryFileExists(kLayerHistoryFileName) || HistoryFileExists(kBhistFileName);
}

FileResult GetLapse() {
  if (g.CurrentPool == 0) g.CurrentPool = 1;
  return GetLapse(g.CurrentPool, g.PeriodsClosed);
}

namespace {

// The pool's stored records for periods 1..periodsClosed, as they are in the file.
FileResult ReadStoredHistory(Integer pool, Integer periodsClosed) {
  FileResult result;
  const long p = pool;
  const long pc = periodsClosed;
  long k = 0;
  try {
    for (k = 1; k <= pc; ++k) ClearHistoryElement(k);
    k = 0;
    if (p < 1 || p > kMaxPools) RaiseError(kErrSubscript, "pool number " + Num(p) + " outside 1 to 150");
    const long b = g.PoolBasePeriod(p);

    const String single = files_detail::CompanyFilePath(kLayerHistoryFileName);
    const String bhist = files_detail::CompanyFilePath(kBhistFileName);
    g.WorkFile = single;
    result.file = single;
    // A pool whose first record lies past the end of its file has no stored history yet
    // (it reads as zeros, as without a file). A pool that has one must have every record
    // up to the last closed period: a file that ends before one is damaged.
    bool hasHistory = true;
    bool anyStored = false;  // a period of the pool read so far has a FIFO
    auto take = [&](const RecordFile& file, long n) {
      if (n > file.RecordCount()) {
        // A pool without any FIFO so far has had no history entered (a pool a close
        // leaves out): the rest reads as zeros too.
        if (!anyStored) return;
        RaiseError(kErrPathFileAccess, "the file " + file.Path() + " ends before the record of pool " + Num(p) +
                                           " for period " + Num(k) + " (" + Trim(PeriodLabel(k)) +
                                           "), so the history is incomplete");
      }
      Buffer() = RecordOf(file, n);
      AcceptRecord(Buffer(), p, k, result);
      anyStored = anyStored || g.CurrentYearCost(k) != 0;
    };
    if (HistoryFileExists(kLayerHistoryFileName) && g.HistoryMigration == 0) {
      OpenHistoryFile file(kLayerHistoryFileName);
      if (b >= 1 && b <= pc && HistoryRecordNumber(HistoryFile::kLayerHistory, p, b, b) > file->RecordCount())
        return result;  // no history stored for this pool
      for (k = b; k <= pc; ++k) {
        long n = HistoryRecordNumber(HistoryFile::kLayerHistory, p, b, k);
        if (n == 0) continue;
        take(*file, n);
      }
      return result;
    }
    g.WorkFile = bhist;
    if (!HistoryFileExists(kBhistFileName)) {
      // No history: all zero, nothing shown. Unless it may be there in another case behind a
      // folder that cannot be listed: the pool is then not taken for one without history.
      const FileLookup look = LookForFile(bhist);
      if (look.is == FileIs::kNotToBeLookedFor) {
        RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + bhist + ": " + look.refusal);
      }
      return result;
    }
    result.file = bhist;
    {
      OpenHistoryFile file(kBhistFileName);
      long last = pc < kBhistBlock ? pc : kBhistBlock;
      if (b >= 1 && b <= last && HistoryRecordNumber(HistoryFile::kBhist, p, b, b) > file->RecordCount())
        hasHistory = false;
      for (k = b; k <= last && hasHistory; ++k) {
        long n = HistoryRecordNumber(HistoryFile::kBhist, p, b, k);
        if (n == 0) continue;  // would be another pool's record
        take(*file, n);
      }
    }
    if (pc > kBhistBlock && hasHistory) {
      const String bhist1 = files_detail::CompanyFilePath(kBhist1FileName);
      g.WorkFile = bhist1;
      result.file = bhist1;
      OpenHistoryFile file(kBhist1FileName);  // a missing file reads as empty
      // The periods before the pool's base period belong to no layer of this pool.
      const long first = b > kBhist1FirstPeriod ? b : kBhist1FirstPeriod;
      if (b > kBhistBlock && b <= pc && HistoryRecordNumber(HistoryFile::kBhist1, p, b, b) > file->RecordCount())
        return result;  // a pool based after period 50 with no history stored yet
      for (k = first; k <= pc; ++k) {
        long n = HistoryRecordNumber(HistoryFile::kBhist1, p, b, k);
        if (n == 0) continue;  // after period 75 the pair holds nothing
        take(*file, n);
      }
    }
  } catch (const std::exception& e) {
    const Integer errorFlag = g.ErrorFlag;  // the load reports by message and result only
    result.cause = files_detail::ErrorDescription(e);
    // A failure before the first period was reached (the file as a whole) names no period.
    const String period = k >= 1 ? Trim(PeriodLabel(k)) : String();
    Fail(result,
         "The layer history of pool " + Num(p) + (period.empty() ? String() : " for " + period) +
             " cannot be read: " + result.cause,
         String());  // the application's title
    g.ErrorFlag = errorFlag;
  }
  return result;
}

// A period without inventory at base and without LIFO inventory (sold out, or liquidated
// with its FIFO kept) that was stored with a cumulative index of 0, as a liquidation by the
// index -2 was once closed, carries the index before it: a liquidation says nothing about
// prices, and the periods after it build on that index. Its current-year index is then 1
// and, unless layers are priced from custom figures, its inflator index the carried one,
// as a close stores them now.
void CarryIndexesOverLiquidations(Integer base, Integer periodsClosed) {
  const bool customPrices = LayerPricingOf(g.LayerPricingMethod).customPrices;
  for (Integer k = static_cast<Integer>(base + 1); k <= periodsClosed; ++k) {
    if (g.CumulativeIndex(k) != 0 || g.InventoryAtBase(k) != 0 || !PeriodLiquidatesPool(g.LifoInventory(k), g.InventoryAtBase(k))) continue;
    const Single carried = CarriedCumulativeIndex(k, base);
    if (carried == 0) continue;
    g.CumulativeIndex(k) = carried;
    if (g.CurrentYearIndex(k) == 0) g.CurrentYearIndex(k) = 1.0f;
    if (g.InflatorIndex(k) == 0 && !customPrices) g.InflatorIndex(k) = carried;
  }
}

}  // namespace

Single CarriedCumulativeIndex(Integer k, Integer base) {
  for (Integer m = static_cast<Integer>(k - 1); m >= base && m >= 1; --m) {
    if (g.CumulativeIndex.InBounds(m) && g.CumulativeIndex(m) > 0) return g.CumulativeIndex(m);
  }
  return 0;
}

FileResult GetLapse(Integer pool, Integer periodsClosed) {
  FileResult result = ReadStoredHistory(pool, periodsClosed);
  if (result.ok && pool >= 1 && pool <= kMaxPools) {
    const Integer base = g.PoolBasePeriod(pool);
    if (base >= 1) CarryIndexesOverLiquidations(base, periodsClosed);
  }
  return result;
}

// "pool 3", "pools 1 and 2", "pools 1, 2 and 4".
String PoolsText(const std::vector<Integer>& pools) {
  String text = pools.size() == 1 ? "pool " : "pools ";
  for (std::size_t i = 0; i < pools.size(); ++i) {
    if (i > 0) text += i + 1 == pools.size() ? " and " : ", ";
    text += Num(pools[i]);
  }
  return text;
}

String PoolRecordsMissing(Integer pool, Integer periodsClosed) {
  const long p = pool;
  const long b = p >= 1 && p <= kMaxPools ? g.PoolBasePeriod(p) : 0;
  if (b < 1 || b > periodsClosed) return String();
  try {
    const bool single = HistoryFileExists(kLayerHistoryFileName) && g.HistoryMigration == 0;
    if (!single && !HistoryFileExists(kBhistFileName)) return String();
    const char* name = single ? kLayerHistoryFileName : b > kBhistBlock ? kBhist1FileName : kBhistFileName;
    const HistoryFile layout = single ? HistoryFile::kLayerHistory
                                      : b > kBhistBlock ? HistoryFile::kBhist1 : HistoryFile::kBhist;
    if (layout == HistoryFile::kBhist1 && !HistoryFileExists(kBhist1FileName)) return files_detail::CompanyFilePath(name);
    OpenHistoryFile file(name);
    if (HistoryRecordNumber(layout, p, b, b) > file->RecordCount()) return file->Path();
  } catch (const std::exception& e) {
    Trace(" PoolRecordsMissing: " + files_detail::ErrorDescription(e));
  }
  return String();
}

bool PoolHistoryLoads::Load(Integer pool, bool recordsRequired) {
  g.CurrentPool = pool;
  FileResult loaded;
  {
    // The reader's own message is held back (Tell shows it), whatever way the load ends.
    struct HoldBack {
      FileMessageSink before = CurrentFileMessageSink();
      HoldBack() { SetFileMessageSink([](const String&, const String&) {}); }
      ~HoldBack() { SetFileMessageSink(before); }
    } held;
    loaded = GetLapse();
  }
  String cause;
  if (!loaded.ok) {
    cause = loaded.cause.empty() ? loaded.message : loaded.cause;
  } else if (recordsRequired) {
    const String file = PoolRecordsMissing(pool, g.PeriodsClosed);
    if (file.empty()) return true;
    // The same words as a file cut mid-record; the pools are named by Tell.
    cause = "The history file " + file +
            " is damaged: it ends before the records of pools whose base period is already closed";
  } else {
    return true;
  }
  unread_.push_back(pool);
  auto same = std::find_if(causes_.begin(), causes_.end(), [&](const auto& c) { return c.first == cause; });
  if (same == causes_.end()) causes_.push_back({cause, {pool}});
  else same->second.push_back(pool);
  return false;
}

String PoolHistoryLoads::Tell(const String& consequence) {
  if (unread_.empty()) return String();
  const String gap = "\r\n\r\n";
  String text = "The layer history of " + PoolsText(unread_) + " could not be read:";
  for (const auto& [cause, pools] : causes_) {
    text += gap + cause;
    if (causes_.size() > 1) text += " (" + PoolsText(pools) + ")";
  }
  if (!consequence.empty()) text += gap + consequence;
  const Integer errorFlag = g.ErrorFlag;
  FileResult told;
  Fail(told, text, kHistoryNotReadTitle);
  g.ErrorFlag = errorFlag;
  return text;
}

namespace {

// The new records of periods first..last of pool p in an open history file: each record
// as stored, its persisted fields replaced. Nothing is changed yet, so that a write that
// fails half-way leaves a batch's copies as they were.
struct NewRecords {
  RecordFile* file = nullptr;
  std::vector<std::pair<long, LayerHistoryRecord>> records;  // record number, record
};

NewRecords PreparePeriods(RecordFile& file, HistoryFile layout, long p, long b, long first, long last) {
  NewRecords out;
  out.file = &file;
  for (long k = first; k <= last; ++k) {
    long n = HistoryRecordNumber(layout, p, b, k);
    if (n == 0) RaiseError(kErrSubscript, "period " + Num(k) + " has no place in " + file.Path());
    LayerHistoryRecord rec = RecordOf(file, n);
    if (k < b) {
      // bhist1.dat's block begins with period 51 whatever the base period: the periods
      // before a later base period are stored empty, never from another pool's arrays.
      for (const auto& f : kPersisted) {
        if (f.doubles) rec.SetDouble(f.field, 0);
        else rec.SetSingle(f.field, 0);
      }
    } else {
      FillRecord(rec, k);
    }
    out.records.emplace_back(n, rec);
  }
  return out;
}

// The first period from first..last of the pool's history arrays holding a value that is
// not a finite number (0 when none), and the field's name.
long FirstNonFinitePeriod(long first, long last, const char*& field) {
  for (long k = first; k <= last; ++k) {
    for (const auto& f : kPersisted) {
      const double v = f.doubles ? (g.*f.doubles)(k) : static_cast<double>((g.*f.singles)(k));
      if (!std::isfinite(v)) {
        field = f.name;
        return k;
      }
    }
  }
  return 0;
}

void PutRecords(const NewRecords& records) {
  for (const auto& [n, rec] : records.records) {
    records.file->Put(n, ToBytes(rec));
    Buffer() = rec;
  }
}

}  // namespace

FileResult WriteLayerHistory() { return WriteLayerHistory(g.CurrentPool, g.PeriodsClosed); }

FileResult WriteLayerHistory(Integer pool, Integer periodsClosed) {
  FileResult result;
  const long p = pool;
  const long pc = periodsClosed;
  const String single = files_detail::CompanyFilePath(kLayerHistoryFileName);
  result.file = single;
  g.WorkFile = single;
  if (p < 1 || p > kMaxPools) {
    Fail(result, "The layer history was not written: pool " + Num(p) + " is not a pool number from 1 to 150.",
         kHistoryTitle);
    return result;
  }
  const long b = g.PoolBasePeriod(p);
  if (b < 1) {
    Fail(result,
         "The layer history of pool " + Num(p) + " was not written: the pool has no base period. Set its base "
         "period in the company setup first.",
         kHistoryTitle);
    return result;
  }
  {
    // A computation that overflowed must not reach the files.
    const char* field = "";
    const long bad = FirstNonFinitePeriod(b, pc, field);
    if (bad > 0) {
      Fail(result,
           "The layer history of pool " + Num(p) + " was not written: period " + Num(bad) + " (" +
               Trim(PeriodLabel(bad)) + ") would hold a value that is not a finite number (" + field +
               "). The history files keep their previous contents.",
           kHistoryTitle);
      return result;
    }
  }
  try {
    bool useSingle = HistoryFileExists(kLayerHistoryFileName) || g.HistoryMigration == 1;
    if (!useSingle && pc > kPairLastPeriod) {
      // The older pair has no room after period 75: move the company to the single file.
      Trace(" WriteLayerHistory: period " + Num(pc) + " needs layerhistory.dat; copying bhist.dat/bhist1.dat");
      FileResult copied = CopyHistoryPairToLayerHistory(periodsClosed);
      if (!copied.ok) return copied;
      useSingle = true;
    }
    if (useSingle) {
      OpenHistoryFile file(kLayerHistoryFileName);
      PutRecords(PreparePeriods(*file, HistoryFile::kLayerHistory, p, b, b, pc));
      file.Save();
      return result;
    }
    const String bhist = files_detail::CompanyFilePath(kBhistFileName);
    g.WorkFile = bhist;
    result.file = bhist;
    OpenHistoryFile first(kBhistFileName);
    const NewRecords firstRecords =
        PreparePeriods(*first, HistoryFile::kBhist, p, b, b, pc < kBhistBlock ? pc : kBhistBlock);
    if (pc > kBhistBlock) {
      const String bhist1 = files_detail::CompanyFilePath(kBhist1FileName);
      OpenHistoryFile second(kBhist1FileName);
      const NewRecords secondRecords = PreparePeriods(*second, HistoryFile::kBhist1, p, b, kBhist1FirstPeriod, pc);
      PutRecords(firstRecords);
      PutRecords(secondRecords);
      first.Save();
      g.WorkFile = bhist1;
      result.file = bhist1;
      second.Save();
    } else {
      PutRecords(firstRecords);
      first.Save();
    }
  } catch (const std::exception& e) {
    Fail(result,
         "The layer history of pool " + Num(p) + " could not be written to " + result.file + ": " +
             files_detail::ErrorClause(e) + ". The file keeps its previous contents.",
         kHistoryTitle);
  }
  return result;
}

namespace {

// Calls fn(pool, period, record in layerhistory.dat, from bhist1.dat?, record there) for
// every record a copy of the older pair into layerhistory.dat takes: every named pool
// with a base period, periods base..periodsClosed (at most 75).
template <typename Fn>
void ForEachPairRecord(long periodsClosed, Fn&& fn) {
  const long pc = periodsClosed < kPairLastPeriod ? periodsClosed : kPairLastPeriod;
  for (long p = 1; p <= g.PoolCount && p <= kMaxPools; ++p) {
    if (Trim(g.PoolName(p)).empty()) continue;
    const long b = g.PoolBasePeriod(p);
    if (b < 1) continue;
    for (long k = b; k <= pc; ++k) {
      const long target = HistoryRecordNumber(HistoryFile::kLayerHistory, p, b, k);
      const bool second = k > kBhistBlock;
      const long n = HistoryRecordNumber(second ? HistoryFile::kBhist1 : HistoryFile::kBhist, p, b, k);
      if (target == 0 || n == 0) continue;
      fn(p, k, target, second, n);
    }
  }
}

std::function<void(const String&)>& MigrationHook() {
  static std::function<void(const String&)> hook;
  return hook;
}

}  // namespace

FileResult CopyHistoryPairToLayerHistory() { return CopyHistoryPairToLayerHistory(g.PeriodsClosed); }

FileResult CopyHistoryPairToLayerHistory(Integer periodsClosed) {
  FileResult result;
  const String single = files_detail::CompanyFilePath(kLayerHistoryFileName);
  const String bhist = files_detail::CompanyFilePath(kBhistFileName);
  const String bhist1 = files_detail::CompanyFilePath(kBhist1FileName);
  result.file = single;
  if (!HistoryFileExists(kBhistFileName)) return result;
  try {
    OpenHistoryFile from(kBhistFileName);
    OpenHistoryFile from1(kBhist1FileName);  // may be missing: reads as empty
    OpenHistoryFile to(kLayerHistoryFileName);
    std::vector<std::pair<long, std::string>> copied;  // record number in layerhistory.dat, bytes
    ForEachPairRecord(periodsClosed, [&](long, long, long target, bool second, long n) {
      copied.emplace_back(target, second ? from1->Get(n) : from->Get(n));
    });
    for (const auto& [target, bytes] : copied) to->Put(target, bytes);
    to.Save();
    Trace(" Layer history copied from bhist.dat/bhist1.dat to " + single);
  } catch (const std::exception& e) {
    Fail(result,
         "The layer history could not be copied to " + single + ": " + files_detail::ErrorClause(e) +
             ". The history files keep their previous contents.",
         kHistoryTitle);
  }
  return result;
}

void SetMigrationCheckHook(std::function<void(const String& path)> hook) { MigrationHook() = std::move(hook); }

MigrationResult MigrateLayerHistory() {
  MigrationResult result;
  g.HistoryMigration = 0;
  if (g.PeriodsClosed < kMigrationPeriods || !HistoryFileExists(kBhistFileName) ||
      HistoryFileExists(kLayerHistoryFileName))
    return result;
  result.attempted = true;
  const String bhist = files_detail::CompanyFilePath(kBhistFileName);
  const String bhist1 = files_detail::CompanyFilePath(kBhist1FileName);
  const String target = files_detail::CompanyFilePath(kLayerHistoryFileName);
  Trace(" MigrateLayerHistory: moving the history of " + g.CompanyName + " to " + target);
  try {
    // One change of the company under its lock: layerhistory.dat is new, so a failure or
    // a kill before the commit leaves the company on the older pair alone.
    CompanyTransaction tx(false, g.DiskDriveDefault);
    if (Exists(target)) {  // moved by another program meanwhile
      result.attempted = false;
      return result;
    }
    tx.Protect(target);
    // A temporary file an earlier version of the move may have left, looked for and removed
    // in the company folder the change holds.
    LockCompanyForWrite(g.DiskDriveDefault)->Folder().RemoveAnyCase(kMigrationTempFileName,
                                                                     files_detail::CompanyFilePath(kMigrationTempFileName));
    g.HistoryMigration = 1;
    // Read whole and within the readers' bound, as every read of the history.
    const std::unique_ptr<RecordFile> from = LoadHistoryFile(bhist);
    const std::unique_ptr<RecordFile> from1 = LoadHistoryFile(bhist1);  // may be missing: reads as empty
    {
      RecordFile to(target, kLayerHistoryRecordSize);
      ForEachPairRecord(g.PeriodsClosed, [&](long, long, long rec, bool second, long n) {
        to.Put(rec, (second ? *from1 : *from).Get(n));
      });
      to.Commit();
    }
    if (MigrationHook()) MigrationHook()(target);
    const std::unique_ptr<RecordFile> back = LoadHistoryFile(target);
    ForEachPairRecord(g.PeriodsClosed, [&](long p, long k, long rec, bool second, long n) {
      if (back->Get(rec) != (second ? *from1 : *from).Get(n))
        RaiseError(57, "pool " + Num(p) + ", period " + Num(k) + " did not read back as it was copied");
    });
    tx.Commit();
    // A batch open meanwhile looked for the file before it was there.
    if (BatchFile* entry = BatchEntry(kLayerHistoryFileName)) entry->there = true;
    result.migrated = true;
    Trace(" MigrateLayerHistory: layerhistory.dat written and checked");
  } catch (const CompanyBusyError& e) {
    // Another program is changing the company (or has changed it since it was read here):
    // the move waits for the next time the main menu is shown.
    Trace(String(" MigrateLayerHistory: not now: ") + e.what());
  } catch (const std::exception& e) {
    result.message = "The layer history of " + Trim(g.CompanyName) + " could not be moved to layerhistory.dat: " +
                     files_detail::ErrorClause(e) + "." + g.CrLf + g.CrLf +
                     "The company goes on with its history in bhist.dat and bhist1.dat, which are unchanged.";
    Trace(" MigrateLayerHistory failed: " + files_detail::ErrorDescription(e));
    MsgBox(result.message, vbOKOnly + vbExclamation, kMigrationFailedTitle);
  }
  g.HistoryMigration = 0;
  return result;
}

}  // namespace tw
