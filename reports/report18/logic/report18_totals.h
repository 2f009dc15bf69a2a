// Report18Totals: the sums a Report 18 sheet (one company) and a Report 18c company block
// or grand block keep over their pool rows, by name, and the FIFO-weighted ratios their
// totals lines show. Both builders add every pool row through `Add`, so a sum means the
// same in both reports; what a builder decides itself (which pools' UNICAP amounts count,
// the year's own inflator of a pool) comes in with the pool's amounts.
//
// The LIFO cost complement of a totals line is weighted by FIFO over the pools that carry
// a complement (`LifoCostComplementOfPoolsWithOne`): a pool without one has nothing to
// average, and counting its FIFO would pull the average towards 0. Reports 18 and 18c
// (its company and grand total lines) share this one rule, so one company shows one
// average on both.
//
// A pool of a company on the cost method (Report 18c lists them beside retail companies)
// keeps its inventories at cost: the 1 its row shows in the complement columns is no ratio
// of cost to retail, so neither complement of a totals line takes it into its average, which
// stays that of the retail pools' FIFO. A totals line over cost-method pools alone shows
// their 1.
#pragma once
#include <optional>

#include "core/helpers/number_helpers.h"
#include "core/helpers/report_totals.h"
#include "platform/basic/types.h"

namespace tw {

// What one pool row adds to the sums, at the row's year.
struct Report18PoolAmounts {
  Double fifo = 0;                         // current-year cost
  Single currentIndex = 0;                 // the year's deflator index
  Double inventoryAtBase = 0;              // the year's inventory at base (0 with a FIFO: liquidated)
  Single inflator = 0;                     // the cumulative inflator index
  std::optional<Double> currentInflator;   // the year's own inflator, where the row shows one
  Double lifoInventory = 0;
  Double lifoReserve = 0;
  Double lifoExpense = 0;
  Double costFifoInventory = 0;
  Single lifoCostComplement = 0;
  bool costMethod = false;                 // the pool's company keeps its inventories at cost
  bool unicapCounts = false;               // the row's UNICAP amounts go into the sums
  Double unicapApplied = 0;                // UNICAP costs applied up to the year
  Double unicapAppliedLastYear = 0;        // ... up to the year before
  Double unicapRate = 0;
  bool hasPriorYear = false;               // the year is not period 1
  bool priorYearAfterBase = false;         // the year before is after the pool's base period
  Double priorReserve = 0;                 // the LIFO reserve of the year before
};

// The money columns of a totals line as the one totalling rule keeps them (ShownTotal): the
// line shows each exact sum rounded once, and the sheet says so under its table where the
// rounded rows above do not add to it.
struct Report18PrintedColumns {
  ShownTotal fifo, lifoInventory, lifoReserve, lifoExpense, costFifoInventory, unicapApplied;

  void Add(const Report18PoolAmounts& pool);
  // A company's totals line as a row of the grand totals (Report 18c).
  void AddTotal(const Report18PrintedColumns& company);
  bool RowsAddUp() const;
};

struct Report18Totals {
  Double fifo = 0;
  Double fifoWithCostComplement = 0;       // FIFO of the retail pools whose LIFO cost complement > 0
  Double retailFifo = 0;                   // FIFO of the pools not on the cost method
  Double retailCostFifoInventory = 0;      // their cost FIFO inventory
  Double costMethodFifo = 0;               // FIFO of the pools on the cost method
  Double fifoWithInflator = 0;             // FIFO of the pools whose inflator index > 0
  FifoWeightedIndex deflator;              // FIFO and FIFO / deflator index, of the pools with an index > 0 not liquidated
  Double lifoInventory = 0;
  Double lifoReserve = 0;
  Double lifoExpense = 0;
  Double costFifoInventory = 0;
  Double costComplementTimesFifo = 0;      // LIFO cost complement x FIFO of the retail pools, where the complement > 0
  Double unicapApplied = 0;
  Double unicapAppliedLastYear = 0;
  Double unicapRateTimesFifo = 0;          // UNICAP rate x FIFO, where the rate > 0
  Double fifoWithUnicapRate = 0;
  Double negativeReserve = 0;              // the reserves below 0
  Double negativePriorReserve = 0;         // last year's reserves below 0, after the base period
  Double priorReserveAfterBase = 0;        // last year's reserves, after the base period
  Double priorReserve = 0;                 // last year's reserves, from period 2 on
  FifoWeightedIndex inflator;              // FIFO and FIFO / the year's own inflator, as the deflator average
  Report18PrintedColumns printed;

  void Add(const Report18PoolAmounts& pool);

  // The ratios of a totals line; empty where the divisor is not above 0.
  std::optional<Double> DeflatorIndex() const;
  std::optional<Double> LifoCostComplementOfPoolsWithOne() const;
  std::optional<Double> FifoCostComplement() const;
  std::optional<Double> UnicapRate() const;
  std::optional<Double> CurrentInflator() const;
  // The "including UNICAP costs" total under a totals line: the LIFO inventory total and the
  // UNICAP costs total are its two rows, each as its line shows it.
  ShownTotal IncludingUnicap() const;

 private:
  // The 1 of a line whose FIFO is all on the cost method; empty otherwise.
  std::optional<Double> CostMethodComplement() const;
};

}  // namespace tw
