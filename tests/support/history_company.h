// A company folder for the history report tests and benchmarks (Reports 16, 18 ...): the
// setup file and a layerhistory.dat whose pools follow a small LIFO model (increments
// priced at the period's cumulative index, decrements taking back the newest layers),
// completed by the program's own pool recomputation, exactly as stored histories look.
#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/engine/pool_layers.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/layer_history_record.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/fs/fs.h"

namespace tw::histco {

struct PoolHistory {
  String name;
  int base = 1;
  std::vector<double> fifo;   // current-year cost of periods base, base + 1, ... (empty: no history)
  std::vector<double> index;  // cumulative index of the same periods
  double lifoCc = 0.6;        // retail: LIFO cost complement of the layers
  double fifoCc = 0.75;       // retail: cost FIFO / FIFO
};

struct CompanyShape {
  String name = "HISTORY TEST COMPANY";
  bool retail = false;
  int method = SingleIndex;
  int unicapMode = UnicapNone;
  int roundToThousands = 0;
  int periodsClosed = 3;
  int firstYear = 2001;
  std::vector<PoolHistory> pools;  // pool 1, 2, ...; an empty name leaves the number free
};

// The history arrays of one pool by the model, then the program's recomputation.
inline void ModelPool(Integer poolNumber, const PoolHistory& pool, bool retail) {
  g.ResizePeriodHistoryArrays(g.PeriodsClosed);
  struct Layer {
    double base;
    double priced;
  };
  std::vector<Layer> layers;
  double prevAtBase = 0;
  for (size_t i = 0; i < pool.fifo.size(); ++i) {
    const long k = pool.base + static_cast<long>(i);
    const double f = pool.fifo[i];
    const double x = pool.index[i];
    const double atBase = f / x;
    const double change = atBase - prevAtBase;
    double priced = 0;
    if (change > 0) {
      priced = change * x;
      layers.push_back({change, priced});
    } else {
      double take = -change;
      while (take > 1e-9 && !layers.empty()) {
        Layer& top = layers.back();
        const double part = take < top.base ? take : top.base;
        priced -= top.priced * part / top.base;
        top.priced -= top.priced * part / top.base;
        top.base -= part;
        take -= part;
        if (top.base <= 1e-9) layers.pop_back();
      }
    }
    prevAtBase = atBase;
    g.CurrentYearCost(k) = f;
    g.InventoryAtBase(k) = atBase;
    g.LayerChange(k) = priced;
    g.LayerChangeAtCost(k) = retail ? priced * pool.lifoCc : priced;
    g.CostFifoInventory(k) = retail ? f * pool.fifoCc : f;
    g.LifoCostComplement(k) = static_cast<Single>(retail ? pool.lifoCc : 1.0);
  }
  g.CurrentPool = poolNumber;
  if (!pool.fifo.empty()) engine_detail::ComputePoolLayersOrThrow();
}

inline LayerHistoryRecord RecordOf(long k) {
  LayerHistoryRecord rec;
  rec.SetDouble(LayerField::CurrentYearCost, g.CurrentYearCost(k));
  rec.SetSingle(LayerField::CurrentYearIndex, g.CurrentYearIndex(k));
  rec.SetSingle(LayerField::CumulativeIndex, g.CumulativeIndex(k));
  rec.SetDouble(LayerField::InventoryAtBase, g.InventoryAtBase(k));
  rec.SetDouble(LayerField::ChangeAtBase, g.ChangeAtBase(k));
  rec.SetSingle(LayerField::InflatorIndex, g.InflatorIndex(k));
  rec.SetDouble(LayerField::LayerChange, g.LayerChange(k));
  rec.SetSingle(LayerField::LifoCostComplement, g.LifoCostComplement(k));
  rec.SetDouble(LayerField::LayerChangeAtCost, g.LayerChangeAtCost(k));
  rec.SetDouble(LayerField::LifoInventory, g.LifoInventory(k));
  rec.SetDouble(LayerField::LifoReserve, g.LifoReserve(k));
  rec.SetDouble(LayerField::LifoExpense, g.LifoExpense(k));
  rec.SetDouble(LayerField::CostFifoInventory, g.CostFifoInventory(k));
  rec.SetDouble(LayerField::RemainingLayerAtBase, g.RemainingLayerAtBase(k));
  rec.SetDouble(LayerField::RemainingLayerAux1, g.RemainingLayerAux1(k));
  rec.SetDouble(LayerField::RemainingLayerAtCost, g.RemainingLayerAtCost(k));
  rec.SetDouble(LayerField::RemainingLayerAux2, g.RemainingLayerAux2(k));
  return rec;
}

// Writes coinfow.dat, layerhistory.dat and the marker bhist.dat into `folder` (ending in
// "/"), then reads the company back as the company selection does. WherePath and
// DiskDriveDefault name the folder afterwards.
inline void WriteCompany(const String& folder, const CompanyShape& shape) {
  ResetSharedState();
  g.DiskDriveDefault = folder;
  g.WherePath = folder;
  g.CompanyName = shape.name;
  g.PeriodsClosed = static_cast<Integer>(shape.periodsClosed);
  g.RetailOrCost = shape.retail ? RetailMethod : CostMethod;
  g.LayerPricingMethod = static_cast<Integer>(shape.method);
  g.UnicapMode = static_cast<Integer>(shape.unicapMode);
  g.RoundToThousands = static_cast<Integer>(shape.roundToThousands);
  for (int k = 1; k <= kMaxPeriods; ++k) {
    g.PeriodName(k) = k <= shape.periodsClosed + 1 ? "12/31/" + std::to_string(shape.firstYear + k - 1) : "";
  }
  g.PoolCount = static_cast<Integer>(shape.pools.size());
  for (size_t i = 0; i < shape.pools.size(); ++i) {
    g.PoolName(static_cast<long>(i + 1)) = shape.pools[i].name;
    g.PoolBasePeriod(static_cast<long>(i + 1)) = static_cast<Integer>(shape.pools[i].base);
  }
  g.CurrentInputsFile = "";
  if (const FileResult r = WriteCompanySetup(); !r.ok) throw std::runtime_error(r.message);

  std::string bytes;
  for (size_t i = 0; i < shape.pools.size(); ++i) {
    const PoolHistory& pool = shape.pools[i];
    const Integer p = static_cast<Integer>(i + 1);
    if (pool.name.empty() || pool.fifo.empty()) continue;
    ModelPool(p, pool, shape.retail);
    for (size_t j = 0; j < pool.fifo.size(); ++j) {
      const long k = pool.base + static_cast<long>(j);
      if (k > shape.periodsClosed) break;
      const long n = HistoryRecordNumber(HistoryFile::kLayerHistory, p, pool.base, k);
      const size_t at = static_cast<size_t>(n - 1) * kLayerHistoryRecordSize;
      if (bytes.size() < at + kLayerHistoryRecordSize) bytes.resize(at + kLayerHistoryRecordSize, '\0');
      const LayerHistoryRecord rec = RecordOf(k);
      bytes.replace(at, kLayerHistoryRecordSize, reinterpret_cast<const char*>(rec.bytes.data()),
                    kLayerHistoryRecordSize);
    }
  }
  AtomicWriteFile(folder + kLayerHistoryFileName, bytes);
  AtomicWriteFile(folder + kBhistFileName, std::string());

  g.HoldGetCoinfoWhereFrom = "report16 test";
  if (const FileResult r = ReadCompanySetup(); !r.ok) throw std::runtime_error(r.message);
  g.WherePath = folder;
  g.DiskDriveDefault = folder;
  g.WithUnicap = " ";
  g.SelectedPeriod = 0;
}

// A pool that grows by `growth` a period with the index rising by `inflation`.
inline PoolHistory GrowingPool(const String& name, int base, int periods, double fifo0, double growth = 0.08,
                               double inflation = 0.03) {
  PoolHistory pool;
  pool.name = name;
  pool.base = base;
  double f = fifo0, x = 1.0;
  for (int i = 0; i < periods; ++i) {
    pool.fifo.push_back(f);
    pool.index.push_back(x);
    // Every fifth period shrinks, so the histories hold decrements too.
    f *= (i % 5 == 3) ? 0.93 : 1.0 + growth;
    x *= 1.0 + inflation;
  }
  return pool;
}

// The inputs of one pool for the period under way.
struct PoolInput {
  Integer pool = 0;
  double fifo = 0;
  double index = 1;
  double layerIndex = 1;  // layer pricing methods 4 and 5
  double lifoCc = 0.6;    // retail
  double fifoCc = 0.75;   // retail
};

// Writes the LIFO inputs file `path` of the open company (CurrentInputsFile names it
// afterwards); the input arrays are cleared again, as a report finds them.
inline void WriteInputs(const String& path, const std::vector<PoolInput>& inputs) {
  g.ResizePoolInputArrays(g.PoolCount);
  for (const PoolInput& in : inputs) {
    g.InputFifo(in.pool) = in.fifo;
    g.InputCurrentIndex(in.pool) = in.index;
    g.InputLayerPricingIndex(in.pool) = in.layerIndex;
    g.InputLifoCostComplement(in.pool) = in.lifoCc;
    g.InputFifoCostComplement(in.pool) = in.fifoCc;
  }
  g.CurrentInputsFile = path;
  if (const FileResult r = WriteLifoInputsFile(); !r.ok) throw std::runtime_error(r.message);
  g.ResizePoolInputArrays(g.PoolCount);
}

// Changes one stored field of pool `pool` (based in `base`) for period `period` in the
// layerhistory.dat of `folder`.
inline void PatchHistory(const String& folder, Integer pool, int base, int period, LayerField field, double value,
                         bool single = false) {
  const String path = folder + kLayerHistoryFileName;
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const long n = HistoryRecordNumber(HistoryFile::kLayerHistory, pool, base, period);
  const size_t at = static_cast<size_t>(n - 1) * kLayerHistoryRecordSize;
  if (bytes.size() < at + kLayerHistoryRecordSize) bytes.resize(at + kLayerHistoryRecordSize, '\0');
  LayerHistoryRecord rec;
  std::copy(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + kLayerHistoryRecordSize),
            rec.bytes.begin());
  if (single) {
    rec.SetSingle(field, static_cast<Single>(value));
  } else {
    rec.SetDouble(field, value);
  }
  bytes.replace(at, kLayerHistoryRecordSize, reinterpret_cast<const char*>(rec.bytes.data()), kLayerHistoryRecordSize);
  AtomicWriteFile(path, bytes);
}

}  // namespace tw::histco
