/*
 * Builds a company in the shared state g and saves it in stages. Settings, names and labels come
 * first; then each pool's figures go through the same per-period arrays to WriteLayerHistory, and
 * one batch commit follows the last pool. The history files are then lengthened to their full
 * record count, the next period's inputs are filled in, and setup and inputs are written before
 * the setup is read back. An early return after the shape check leaves the changes already made to
 * g in place.
 */
#include "core/files/synthetic_company.h"

#include <exception>
#include <string>

#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/fs/fs.h"

namespace tw {

FileResult CreateSyntheticCompany(const SyntheticCompanyShape& shape) {
  FileResult result;
  // Checked before anything is touched, so a refused shape leaves both g and the folder as they
  // were.
  if (shape.pools < 1 || shape.pools > kMaxPools || shape.periodsClosed < 1 || shape.periodsClosed > kMaxPeriods) {
    result.ok = false;
    result.message = "A synthetic company needs 1 to 150 pools and 1 to 100 closed periods.";
    return result;
  }
  String folder = shape.folder;
  // An empty folder stays empty, so the file names joined to it below remain relative.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += "/";
  g.DiskDriveDefault = folder;
  ForgetCompanyOnDisk(folder);  // a new company replaces whatever the folder held
  CompanySettings settings = OpenCompanySettings();
  settings.companyName = shape.name;
  settings.periodsClosed = static_cast<Integer>(shape.periodsClosed);
  settings.retailOrCost = shape.retail ? RetailMethod : CostMethod;
  settings.unicapMode = shape.unicap ? UnicapOneRate : UnicapNone;
  settings.layerPricingMethod = static_cast<Integer>(shape.layerPricingMethod);
  SetOpenCompanySettings(settings);
  g.LastFiscalYear = 0;
  g.PoolCount = static_cast<Integer>(shape.pools);
  g.PeriodName.Clear();
  g.PoolName.Clear();
  g.PoolBasePeriod.Clear();
  for (int p = 1; p <= shape.pools; ++p) {
    g.PoolName(p) = "Pool " + std::to_string(p);
    g.PoolBasePeriod(p) = 1;
  }
  // With firstYear 2000 and 3 closed periods the labels run from 12/31/2000 to 12/31/2002.
  for (int k = 1; k <= shape.periodsClosed; ++k) g.PeriodName(k) = "12/31/" + std::to_string(shape.firstYear + k - 1);
  g.CurrentInputsFile = folder + "synthetic.prn";

  // Every pool's closed periods as closes write them: the base period, then each later
  // period holding the pool steady (the same FIFO inventory at an index of 1, no new layer).
  // The pair of history files has room for periods through kPairLastPeriod.
  const int lastWritten =
      shape.singleHistoryFile || shape.periodsClosed < kPairLastPeriod ? shape.periodsClosed : static_cast<int>(kPairLastPeriod);
  ResizeCompanyArrays();
  if (shape.singleHistoryFile) AtomicWriteFile(folder + kLayerHistoryFileName, std::string());
  if (!FileExists(folder + kBhistFileName)) AtomicWriteFile(folder + kBhistFileName, std::string());
  // Retail pool 2 has a FIFO of 20,000, so a LIFO inventory of 12,000, a cost FIFO of 15,000 and a
  // reserve of 3,000. Under the cost method both factors are 1 and the reserve is 0.
  const double lcc = shape.retail ? 0.6 : 1.0;
  const double fcc = shape.retail ? 0.75 : 1.0;
  LayerHistoryBatch batch;  // the history files are written once, after every pool
  // The arrays are indexed by period alone, so a pool must be handed to WriteLayerHistory before
  // the next one overwrites them.
  for (int p = 1; p <= shape.pools; ++p) {
    const double fifo = 10000.0 * p;
    g.CurrentYearCost(1) = fifo;
    g.CurrentYearIndex(1) = 1.0f;
    g.CumulativeIndex(1) = 1.0f;
    g.InflatorIndex(1) = 1.0f;
    g.InventoryAtBase(1) = fifo;
    g.ChangeAtBase(1) = fifo;
    g.RemainingLayerAtBase(1) = fifo;
    g.LayerChange(1) = fifo;
    g.LifoInventory(1) = lcc * fifo;
    g.CostFifoInventory(1) = fcc * fifo;
    g.LifoExpense(1) = g.CostFifoInventory(1) - g.LifoInventory(1);
    g.LifoCostComplement(1) = static_cast<Single>(lcc);
    g.LifoReserve(1) = g.LifoExpense(1);
    g.LayerChangeAtCost(1) = g.LifoInventory(1);
    g.RemainingLayerAtCost(1) = g.LifoInventory(1);
    g.RemainingLayerAux2(1) = g.RemainingLayerAtCost(1);
    g.RemainingLayerAux1(1) = g.RemainingLayerAtBase(1);
    // The whole inventory stays in the period 1 layer, so later periods have no remaining layer of
    // their own. The reserve carries over unchanged, which is why their LIFO expense is 0.
    for (int k = 2; k <= lastWritten; ++k) {
      g.CurrentYearCost(k) = fifo;
      g.CurrentYearIndex(k) = 1.0f;
      g.CumulativeIndex(k) = 1.0f;
      g.InflatorIndex(k) = 1.0f;
      g.InventoryAtBase(k) = fifo;
      g.ChangeAtBase(k) = 0;
      g.LayerChange(k) = 0;
      g.LifoInventory(k) = g.LifoInventory(1);
      g.CostFifoInventory(k) = g.CostFifoInventory(1);
      g.LifoExpense(k) = 0;
      g.LifoCostComplement(k) = static_cast<Single>(lcc);
      g.LifoReserve(k) = g.LifoReserve(1);
      g.LayerChangeAtCost(k) = 0;
      g.RemainingLayerAtCost(k) = 0;
      g.RemainingLayerAux2(k) = 0;
      g.RemainingLayerAtBase(k) = 0;
      g.RemainingLayerAux1(k) = 0;
    }
    FileResult written = WriteLayerHistory(static_cast<Integer>(p), static_cast<Integer>(lastWritten));
    if (!written.ok) return written;
  }
  {
    // Must come before the lengthening below, which goes by the record count of the files.
    FileResult saved = batch.Commit();
    if (!saved.ok) return saved;
  }

  // Every pool has a record for each closed period, as a company whose periods were closed
  // one by one has: the history files reach the last pool's last closed period.
  try {
    // Lengthens a history file by putting an empty record at position `records`; a missing file,
    // or one already that long, is left alone.
    auto extend = [&](const char* name, long records) {
      if (!FileExists(folder + name) || records <= 0) return;
      RecordFile file(folder + name, kLayerHistoryRecordSize);
      if (file.RecordCount() >= records) return;
      file.Put(records, std::string());
      file.Commit();
    };
    // The pools ahead of the last one, each taking a full block: with 5 pools and 3 periods the
    // single file must reach record 4 * kLayerHistoryBlock + 3.
    const long last = shape.pools - 1;
    if (shape.singleHistoryFile) {
      extend(kLayerHistoryFileName, last * kLayerHistoryBlock + shape.periodsClosed);
    } else {
      extend(kBhistFileName, last * kBhistBlock + (shape.periodsClosed < kBhistBlock ? shape.periodsClosed : kBhistBlock));
      if (shape.periodsClosed > kBhistBlock) {
        const long upTo = shape.periodsClosed < kPairLastPeriod ? shape.periodsClosed : kPairLastPeriod;
        if (!FileExists(folder + kBhist1FileName)) AtomicWriteFile(folder + kBhist1FileName, std::string());
        // The second file's blocks start at kBhist1FirstPeriod, so the + 1 counts both that period
        // and `upTo`.
        extend(kBhist1FileName, last * kBhist1Block + upTo - kBhist1FirstPeriod + 1);
      }
    }
  } catch (const std::exception& e) {
    result.ok = false;
    result.message = String("The synthetic company's history could not be completed: ") + e.what();
    return result;
  }

  g.CostFifoConstant = 1;
  ResizeCompanyArrays();
  for (int p = 1; p <= shape.pools; ++p) {
    // Pool 1 gets 10,500 at an index of 1.03, about 10,194 at base against 10,000 closed, so the
    // period under way shows real growth.
    g.InputFifo(p) = 10000.0 * p * 1.05;
    g.InputCurrentIndex(p) = 1.03;
    g.InputLayerPricingIndex(p) = 1;
    g.InputLifoCostComplement(p) = lcc;
    g.InputFifoCostComplement(p) = fcc;
  }
  result = WriteCompanySetup();
  if (!result.ok) return result;
  result = WriteLifoInputsFile();
  if (!result.ok) return result;
  return ReadCompanySetup();
}

}  // namespace tw
