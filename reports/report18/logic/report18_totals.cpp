/*
 * Gathers pool rows into running sums and turns those into the weighted averages of a totals line.
 * Each row updates the exact sums and, beside them, the printed columns that tell whether the
 * rounded rows add up. The averages are worked out on request, so they cover just the rows added
 * so far.
 */
#include "reports/report18/logic/report18_totals.h"

namespace tw {

namespace {

// A zero or negative divisor gives an empty result, so a line without a usable weight has no
// ratio.
std::optional<Double> Ratio(Double amount, Double over) {
  if (over > 0) return amount / over;
  return std::nullopt;
}

}  // namespace

void Report18Totals::Add(const Report18PoolAmounts& p) {
  if (p.costMethod) {
    costMethodFifo += p.fifo;
  } else {
    retailFifo += p.fifo;
    retailCostFifoInventory += p.costFifoInventory;
    // With complements 0.5 and 0 on FIFO of 1000 and 500, the sums are 500 and 1000, giving 0.5;
    // counting both pools' FIFO would give 0.333.
    if (p.lifoCostComplement > 0) {
      fifoWithCostComplement += p.fifo;
      costComplementTimesFifo += p.lifoCostComplement * p.fifo;
    }
  }
  if (p.inflator > 0) fifoWithInflator += p.fifo;
  fifo += p.fifo;
  deflator.AddPeriod(p.fifo, p.currentIndex, p.inventoryAtBase);
  lifoInventory += p.lifoInventory;
  lifoReserve += p.lifoReserve;
  lifoExpense += p.lifoExpense;
  costFifoInventory += p.costFifoInventory;
  if (p.unicapCounts) {
    unicapApplied += p.unicapApplied;
    unicapAppliedLastYear += p.unicapAppliedLastYear;
    if (p.unicapRate > 0) {
      unicapRateTimesFifo += p.unicapRate * p.fifo;
      fifoWithUnicapRate += p.fifo;
    }
  }
  // Kept below zero, so adding back means subtracting: reserves of 300 and -100 total 200, and 200
  // - (-100) is 300.
  if (p.lifoReserve < 0) negativeReserve += p.lifoReserve;
  // Narrower than hasPriorYear below: for base period 3 and period 4, Report 18c sets only that
  // one, so the prior reserve enters priorReserve but neither of these sums.
  if (p.priorYearAfterBase) {
    if (p.priorReserve < 0) negativePriorReserve += p.priorReserve;
    priorReserveAfterBase += p.priorReserve;
  }
  if (p.hasPriorYear) priorReserve += p.priorReserve;
  // The year's own inflator is averaged as the deflator index is (FifoWeightedIndex), so
  // pools whose two indexes are equal give equal averages.
  if (p.inflator > 0 && p.currentInflator) {
    inflator.AddPeriod(p.fifo, *p.currentInflator, p.inventoryAtBase);
  }
  printed.Add(p);
}

void Report18PrintedColumns::Add(const Report18PoolAmounts& p) {
  fifo.Add(p.fifo);
  lifoInventory.Add(p.lifoInventory);
  lifoReserve.Add(p.lifoReserve);
  lifoExpense.Add(p.lifoExpense);
  costFifoInventory.Add(p.costFifoInventory);
  // Same condition as in Report18Totals::Add, so the printed UNICAP column covers the same pools
  // as the exact sum.
  if (p.unicapCounts) unicapApplied.Add(p.unicapApplied);
}

void Report18PrintedColumns::AddTotal(const Report18PrintedColumns& c) {
  fifo.AddTotal(c.fifo);
  lifoInventory.AddTotal(c.lifoInventory);
  lifoReserve.AddTotal(c.lifoReserve);
  lifoExpense.AddTotal(c.lifoExpense);
  costFifoInventory.AddTotal(c.costFifoInventory);
  unicapApplied.AddTotal(c.unicapApplied);
}

bool Report18PrintedColumns::RowsAddUp() const {
  return AllRowsAddUp({&fifo, &lifoInventory, &lifoReserve, &lifoExpense, &costFifoInventory, &unicapApplied});
}

std::optional<Double> Report18Totals::DeflatorIndex() const {
  if (!deflator.HasAverage()) return std::nullopt;
  return deflator.Average();
}

std::optional<Double> Report18Totals::LifoCostComplementOfPoolsWithOne() const {
  if (const auto average = Ratio(costComplementTimesFifo, fifoWithCostComplement)) return average;
  return CostMethodComplement();
}

std::optional<Double> Report18Totals::FifoCostComplement() const {
  if (const auto average = Ratio(retailCostFifoInventory, retailFifo)) return average;
  return CostMethodComplement();
}

std::optional<Double> Report18Totals::CostMethodComplement() const {
  // Any retail FIFO leaves this empty, so a mixed line whose retail pools have no complement does
  // not show the cost pools' 1.
  if (retailFifo == 0 && costMethodFifo > 0) return Double{1};
  return std::nullopt;
}

std::optional<Double> Report18Totals::UnicapRate() const { return Ratio(unicapRateTimesFifo, fifoWithUnicapRate); }

std::optional<Double> Report18Totals::CurrentInflator() const {
  if (!inflator.HasAverage()) return std::nullopt;
  return inflator.Average();
}

ShownTotal Report18Totals::IncludingUnicap() const {
  ShownTotal including;
  including.AddTotal(printed.lifoInventory);
  including.AddTotal(printed.unicapApplied);
  return including;
}

}  // namespace tw
