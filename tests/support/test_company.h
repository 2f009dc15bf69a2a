// Company folders for tests, written through the program's own writers, without Qt: the
// setup file with one closed period, the base-period history of the pools based in
// period 1 (as the history editor would enter it), and the LIFO inputs of the period under
// way. Later periods are added by the period close, as a user would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/file_result.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"

namespace tw::test_support {

struct PoolShape {
  String name;
  int base = 1;       // base period; pools with base 1 get their first layer written
  double fifo = 0;    // FIFO of the base period (at retail in the retail method)
  double lifoCc = 1;  // retail: LIFO cost complement of the base layer
  double fifoCc = 1;  // retail: FIFO cost complement of the base period
};

struct CompanyShape {
  String name = "TEST COMPANY";
  int basis = CostMethod;
  int method = SingleIndex;
  int unicap = UnicapNone;
  int roundToThousands = 0;
  bool zeroFifoLayers = true;   // a pool based in period 1 with no FIFO still gets its (zero) layer
  std::vector<String> labels;   // period labels from period 1
  std::vector<PoolShape> pools;  // pool 1, 2, ... (an empty name leaves a gap)
};

// The inputs of one pool for the period under way.
struct PoolInput {
  double fifo = 0;
  double index = 1;
  double pricingIndex = 1;
  double lifoCc = 0;  // retail
  double fifoCc = 0;  // retail: cost FIFO / FIFO
};

// Writes coinfow.dat into `folder` (ending in "/", made DiskDriveDefault) with one closed
// period and the base-period history of the named pools based in period 1 (those with a
// FIFO only, unless zeroFifoLayers), then reads the company back. A company whose pools
// all start later still gets its (empty) history file. Stops at the first write or read
// that fails and returns its result.
inline FileResult WriteCompanyFolder(const String& folder, const CompanyShape& shape) {
  g.DiskDriveDefault = folder;
  ForgetCompanyOnDisk(folder);  // a new company replaces whatever the folder held
  g.CompanyName = shape.name;
  g.PeriodsClosed = 1;
  g.LayerPricingMethod = static_cast<Integer>(shape.method);
  g.RetailOrCost = static_cast<Integer>(shape.basis);
  g.UnicapMode = static_cast<Integer>(shape.unicap);
  g.RoundToThousands = static_cast<Integer>(shape.roundToThousands);
  for (long k = 1; k <= kMaxPeriods; ++k) g.PeriodName(k) = "";
  for (size_t i = 0; i < shape.labels.size(); ++i) g.PeriodName(static_cast<long>(i + 1)) = shape.labels[i];
  g.PoolCount = static_cast<Integer>(shape.pools.size());
  for (size_t i = 0; i < shape.pools.size(); ++i) {
    g.PoolName(static_cast<long>(i + 1)) = shape.pools[i].name;
    g.PoolBasePeriod(static_cast<long>(i + 1)) = static_cast<Integer>(shape.pools[i].base);
  }
  g.CurrentInputsFile = "";
  if (FileResult r = WriteCompanySetup(); !r.ok) return r;
  g.HoldGetCoinfoWhereFrom = "test";
  if (FileResult r = ReadCompanySetup(); !r.ok) return r;

  const bool retail = shape.basis == RetailMethod;
  for (size_t i = 0; i < shape.pools.size(); ++i) {
    const PoolShape& pool = shape.pools[i];
    if (Trim(pool.name).empty() || pool.base != 1 || (pool.fifo == 0 && !shape.zeroFifoLayers)) continue;
    g.CurrentPool = static_cast<Integer>(i + 1);
    if (FileResult r = GetLapse(); !r.ok) return r;
    const double f = pool.fifo;
    const double lifo = retail ? pool.lifoCc * f : f;
    const double costFifo = retail ? pool.fifoCc * f : f;
    g.CurrentYearCost(1) = f;
    g.CurrentYearIndex(1) = g.CumulativeIndex(1) = g.InflatorIndex(1) = 1.0f;
    g.InventoryAtBase(1) = g.ChangeAtBase(1) = g.LayerChange(1) = f;
    g.RemainingLayerAtBase(1) = g.RemainingLayerAux1(1) = f;
    g.LifoInventory(1) = g.LayerChangeAtCost(1) = lifo;
    g.RemainingLayerAtCost(1) = g.RemainingLayerAux2(1) = lifo;
    g.CostFifoInventory(1) = costFifo;
    g.LifoReserve(1) = g.LifoExpense(1) = costFifo - lifo;
    g.LifoCostComplement(1) = static_cast<float>(retail ? pool.lifoCc : 1.0);
    if (FileResult r = WriteLayerHistory(); !r.ok) return r;
  }
  if (!FileExists(folder + kBhistFileName)) AtomicWriteFile(folder + kBhistFileName, std::string());
  RememberCompanyOnDisk(folder);  // the company as the program has it open
  return FileResult();
}

// The per-pool inputs in memory, as the inputs file reader leaves them.
inline void SetPoolInputs(const std::map<int, PoolInput>& inputs) {
  g.ResizePoolInputArrays(g.PoolCount);
  for (const auto& [pool, in] : inputs) {
    g.InputFifo(pool) = in.fifo;
    g.InputCurrentIndex(pool) = in.index;
    g.InputLayerPricingIndex(pool) = in.pricingIndex;
    g.InputLifoCostComplement(pool) = in.lifoCc;
    g.InputFifoCostComplement(pool) = in.fifoCc;
  }
}

// Writes the inputs of the period under way into `fileName` in the company folder and
// makes it the company's current inputs file (saved in coinfow.dat, as Screen 3 does).
// Returns the first write that failed, else success.
inline FileResult WriteInputsFile(const String& fileName, const std::map<int, PoolInput>& inputs,
                                  Integer costFifoConstant) {
  SetPoolInputs(inputs);
  g.CostFifoConstant = costFifoConstant;
  g.CurrentInputsFile = g.DiskDriveDefault + fileName;
  if (FileResult r = WriteLifoInputsFile(); !r.ok) return r;
  return WriteCompanySetup();
}

}  // namespace tw::test_support
