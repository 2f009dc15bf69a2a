#include "core/files/layer_history.h"

#include <cmath>
#include <exception>
#include <string>

#include "core/files/files_internal.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"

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

// Sets the persisted fields of a record from element k of the history arrays.
void FillRecord(LayerHistoryRecord& rec, long k) {
  for (const auto& f : kPersisted) {
    if (f.doubles) rec.SetDouble(f.field, (g.*f.doubles)(k));
    else rec.SetSingle(f.field, (g.*f.singles)(k));
  }
}

LayerHistoryRecord FromBytes(const std::string& bytes) {
  LayerHistoryRecord rec;
  for (size_t i = 0; i < kLayerHistoryRecordSize && i < bytes.size(); ++i)
    rec.bytes[i] = static_cast<std::uint8_t>(bytes[i]);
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

Double AcceptHistoryValue(Double v) {
  if (!std::isfinite(v)) return 0;
  if (std::fabs(v) <= 1e-8) return 0;
  return v;
}

LayerHistoryRecord& LayerHistoryBuffer() { return Buffer(); }

LayerHistoryRecord ReadLayerHistoryRecord(const String& path, long recordNumber) {
  RecordFile file(path, kLayerHistoryRecordSize);
  return FromBytes(file.Get(recordNumber));
}

FileResult GetLapse() {
  FileResult result;
  if (g.CurrentPool == 0) g.CurrentPool = 1;
  const long p = g.CurrentPool;
  const long pc = g.PeriodsClosed;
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
    if (Exists(single) && g.HistoryMigration == 0) {
      RecordFile file(single, kLayerHistoryRecordSize);
      for (k = b; k <= pc; ++k) {
        long n = HistoryRecordNumber(HistoryFile::kLayerHistory, p, b, k);
        if (n == 0) continue;
        Buffer() = FromBytes(file.Get(n));
        AcceptRecord(Buffer(), p, k, result);
      }
      return result;
    }
    g.WorkFile = bhist;
    if (!Exists(bhist)) return result;  // no history: all zero, nothing shown
    result.file = bhist;
    {
      RecordFile file(bhist, kLayerHistoryRecordSize);
      long last = pc < kBhistBlock ? pc : kBhistBlock;
      for (k = b; k <= last; ++k) {
        long n = HistoryRecordNumber(HistoryFile::kBhist, p, b, k);
        if (n == 0) continue;  // would be another pool's record
        Buffer() = FromBytes(file.Get(n));
        AcceptRecord(Buffer(), p, k, result);
      }
    }
    if (pc > kBhistBlock) {
      const String bhist1 = files_detail::CompanyFilePath(kBhist1FileName);
      g.WorkFile = bhist1;
      result.file = bhist1;
      RecordFile file(bhist1, kLayerHistoryRecordSize);  // a missing file reads as empty
      for (k = kBhist1FirstPeriod; k <= pc; ++k) {
        long n = HistoryRecordNumber(HistoryFile::kBhist1, p, b, k);
        if (n == 0) continue;  // after period 75 the pair holds nothing
        Buffer() = FromBytes(file.Get(n));
        AcceptRecord(Buffer(), p, k, result);
      }
    }
  } catch (const std::exception& e) {
    const Integer errorFlag = g.ErrorFlag;  // the load reports by message and result only
    Fail(result,
         "Error in GetLapse for Pool:" + Num(p) + " for " + PeriodLabel(k) + "  " + files_detail::ErrorDescription(e),
         String());  // the application's title
    g.ErrorFlag = errorFlag;
  }
  return result;
}

namespace {

// Writes periods first..last of pool p into an open record file.
void PutPeriods(RecordFile& file, HistoryFile layout, long p, long b, long first, long last) {
  for (long k = first; k <= last; ++k) {
    long n = HistoryRecordNumber(layout, p, b, k);
    if (n == 0) RaiseError(kErrSubscript, "period " + Num(k) + " has no place in " + file.Path());
    LayerHistoryRecord rec = FromBytes(file.Get(n));
    FillRecord(rec, k);
    file.Put(n, ToBytes(rec));
    Buffer() = rec;
  }
}

}  // namespace

FileResult WriteLayerHistory() {
  FileResult result;
  const long p = g.CurrentPool;
  const long pc = g.PeriodsClosed;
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
  try {
    bool useSingle = Exists(single) || g.HistoryMigration == 1;
    if (!useSingle && pc > kPairLastPeriod) {
      // The older pair has no room after period 75: move the company to the single file.
      Trace(" WriteLayerHistory: period " + Num(pc) + " needs layerhistory.dat; copying bhist.dat/bhist1.dat");
      FileResult copied = CopyHistoryPairToLayerHistory();
      if (!copied.ok) return copied;
      useSingle = true;
    }
    if (useSingle) {
      RecordFile file(single, kLayerHistoryRecordSize);
      PutPeriods(file, HistoryFile::kLayerHistory, p, b, b, pc);
      file.Commit();
      return result;
    }
    const String bhist = files_detail::CompanyFilePath(kBhistFileName);
    g.WorkFile = bhist;
    result.file = bhist;
    RecordFile first(bhist, kLayerHistoryRecordSize);
    PutPeriods(first, HistoryFile::kBhist, p, b, b, pc < kBhistBlock ? pc : kBhistBlock);
    if (pc > kBhistBlock) {
      const String bhist1 = files_detail::CompanyFilePath(kBhist1FileName);
      RecordFile second(bhist1, kLayerHistoryRecordSize);
      PutPeriods(second, HistoryFile::kBhist1, p, b, kBhist1FirstPeriod, pc);
      first.Commit();
      g.WorkFile = bhist1;
      result.file = bhist1;
      second.Commit();
    } else {
      first.Commit();
    }
  } catch (const std::exception& e) {
    Fail(result,
         "The layer history of pool " + Num(p) + " could not be written to " + result.file + ": " +
             files_detail::ErrorDescription(e) + ". The file keeps its previous contents.",
         kHistoryTitle);
  }
  return result;
}

FileResult CopyHistoryPairToLayerHistory() {
  FileResult result;
  const String single = files_detail::CompanyFilePath(kLayerHistoryFileName);
  const String bhist = files_detail::CompanyFilePath(kBhistFileName);
  const String bhist1 = files_detail::CompanyFilePath(kBhist1FileName);
  result.file = single;
  if (!Exists(bhist)) return result;
  try {
    RecordFile from(bhist, kLayerHistoryRecordSize);
    RecordFile from1(bhist1, kLayerHistoryRecordSize);  // may be missing: reads as empty
    RecordFile to(single, kLayerHistoryRecordSize);
    const long pc = g.PeriodsClosed < kPairLastPeriod ? g.PeriodsClosed : kPairLastPeriod;
    for (long p = 1; p <= g.PoolCount && p <= kMaxPools; ++p) {
      if (Trim(g.PoolName(p)).empty()) continue;
      const long b = g.PoolBasePeriod(p);
      if (b < 1) continue;
      for (long k = b; k <= pc; ++k) {
        long target = HistoryRecordNumber(HistoryFile::kLayerHistory, p, b, k);
        long n = k <= kBhistBlock ? HistoryRecordNumber(HistoryFile::kBhist, p, b, k)
                                  : HistoryRecordNumber(HistoryFile::kBhist1, p, b, k);
        if (target == 0 || n == 0) continue;
        to.Put(target, k <= kBhistBlock ? from.Get(n) : from1.Get(n));
      }
    }
    to.Commit();
    Trace(" Layer history copied from bhist.dat/bhist1.dat to " + single);
  } catch (const std::exception& e) {
    Fail(result,
         "The layer history could not be copied to " + single + ": " + files_detail::ErrorDescription(e) +
             ". The history files keep their previous contents.",
         kHistoryTitle);
  }
  return result;
}

}  // namespace tw
