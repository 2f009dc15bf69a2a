// Small helpers shared by the LIFO engine's procedures (not part of its public face).
#pragma once

#include "core/state/shared_state.h"

namespace tw::engine_detail {

// The base period of pool `pool`. A named pool whose setup file gave no base period
// reads 0; the setup writer stores 1 for such a pool, and the engine takes it as 1 too,
// so that its predecessor stays inside the arrays.
inline Integer BasePeriodOf(Integer pool) {
  const Integer b = g.PoolBasePeriod(pool);
  return b < 1 ? Integer{1} : b;
}

// The base period of the pool the engine works on (PoolIndex).
inline Integer BasePeriod() { return BasePeriodOf(g.PoolIndex); }

// A run that computes UNICAP layers: the report asked for them and the company has rates.
inline bool UnicapRun() { return g.WithUnicap == "T" && g.UnicapMode > 0; }

inline bool RetailMethodInUse() { return g.RetailOrCost == RetailMethod; }

// A cumulative or inflator index rounded to the company's index rounding precision
// (1 to 7 decimals; any other precision leaves it as it is).
Double RoundToIndexPrecision(Double value);

// The UNICAP rate of a pool's layer of a period: the rate the UNICAP rates workbook gives
// the pool (its own rate with rates per pool; the period's single rate, which the rate
// loader gives every named pool, with one rate); with one rate and nothing loaded for the
// pool, the period's rate PeriodUnicapRate. Entries outside the tables read 0.
inline Double UnicapRateOf(Integer pool, Integer period) {
  Double rate = g.PoolUnicapRate.Get(pool, period);
  if (rate == 0 && g.UnicapMode == UnicapOneRate) rate = g.PeriodUnicapRate.Get(period);
  return rate;
}

}  // namespace tw::engine_detail
