// Builds a company folder through the program's own writers: the setup file, the layer
// history of the first closed period (as the history editor would enter it) and the
// LIFO inputs file of the period under way. Later periods are added by ClosePeriod.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"

namespace tw::engine_test {

struct DemoPool {
  String name;
  int base = 1;          // base period; pools with base 1 get their first layer here
  double fifo = 0;       // FIFO of the base period (at retail in the retail method)
  double lifoCc = 1;     // retail: LIFO cost complement of the base layer
  double fifoCc = 1;     // retail: FIFO cost complement of the base period
};

struct CompanySpec {
  String name = "TEST COMPANY";
  int basis = CostMethod;
  int method = SingleIndex;
  int unicap = UnicapNone;
  int roundToThousands = 0;
  std::vector<String> labels;  // period labels from period 1
  std::vector<DemoPool> pools; // pool 1, 2, ... (an empty name leaves a gap)
};

// Writes coinfow.dat with one closed period and the base-period history of the pools
// whose base period is 1, then reads the company back. `folder` ends with "/".
inline void CreateCompany(const String& folder, const CompanySpec& spec) {
  g.DiskDriveDefault = folder;
  g.CompanyName = spec.name;
  g.PeriodsClosed = 1;
  g.LayerPricingMethod = static_cast<Integer>(spec.method);
  g.RetailOrCost = static_cast<Integer>(spec.basis);
  g.UnicapMode = static_cast<Integer>(spec.unicap);
  g.RoundToThousands = static_cast<Integer>(spec.roundToThousands);
  for (long k = 1; k <= kMaxPeriods; ++k) g.PeriodName(k) = "";
  for (size_t i = 0; i < spec.labels.size(); ++i) g.PeriodName(static_cast<long>(i + 1)) = spec.labels[i];
  g.PoolCount = static_cast<Integer>(spec.pools.size());
  for (size_t i = 0; i < spec.pools.size(); ++i) {
    g.PoolName(static_cast<long>(i + 1)) = spec.pools[i].name;
    g.PoolBasePeriod(static_cast<long>(i + 1)) = static_cast<Integer>(spec.pools[i].base);
  }
  g.CurrentInputsFile = "";
  WriteCompanySetup();
  g.HoldGetCoinfoWhereFrom = "test";
  ReadCompanySetup();

  for (size_t i = 0; i < spec.pools.size(); ++i) {
    const DemoPool& pool = spec.pools[i];
    if (Trim(pool.name).empty() || pool.base != 1) continue;
    g.CurrentPool = static_cast<Integer>(i + 1);
    GetLapse();
    const double f = pool.fifo;
    g.CurrentYearCost(1) = f;
    g.CurrentYearIndex(1) = g.CumulativeIndex(1) = g.InflatorIndex(1) = 1.0f;
    g.InventoryAtBase(1) = g.ChangeAtBase(1) = g.LayerChange(1) = f;
    g.RemainingLayerAtBase(1) = g.RemainingLayerAux1(1) = f;
    const bool retail = spec.basis == RetailMethod;
    const double lifo = retail ? pool.lifoCc * f : f;
    const double costFifo = retail ? pool.fifoCc * f : f;
    g.LifoInventory(1) = g.LayerChangeAtCost(1) = lifo;
    g.RemainingLayerAtCost(1) = g.RemainingLayerAux2(1) = lifo;
    g.CostFifoInventory(1) = costFifo;
    g.LifoReserve(1) = g.LifoExpense(1) = costFifo - lifo;
    g.LifoCostComplement(1) = static_cast<float>(retail ? pool.lifoCc : 1.0);
    WriteLayerHistory();
  }
  if (!FileExists(folder + kBhistFileName)) {
    // A company whose pools all start later still has its (empty) history file.
    AtomicWriteFile(folder + kBhistFileName, std::string());
  }
}

struct PeriodInput {
  double fifo = 0;
  double index = 1;
  double pricingIndex = 1;
  double lifoCc = 0;   // retail
  double fifoCc = 0;   // retail: cost FIFO / FIFO
};

// Writes the inputs of the period under way into `fileName` in the company folder and
// makes it the company's current inputs file (saved in coinfow.dat, as Screen 3 does).
inline void WriteInputs(const String& fileName, const std::map<int, PeriodInput>& inputs) {
  g.ResizePoolInputArrays(g.PoolCount);
  for (const auto& [pool, in] : inputs) {
    g.InputFifo(pool) = in.fifo;
    g.InputCurrentIndex(pool) = in.index;
    g.InputLayerPricingIndex(pool) = in.pricingIndex;
    g.InputLifoCostComplement(pool) = in.lifoCc;
    g.InputFifoCostComplement(pool) = in.fifoCc;
  }
  g.CostFifoConstant = 0;
  g.CurrentInputsFile = g.DiskDriveDefault + fileName;
  WriteLifoInputsFile();
  WriteCompanySetup();
}

}  // namespace tw::engine_test
