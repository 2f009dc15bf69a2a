// Whether an IPIC run priced anything: the one test the run, its reports window and the
// steps after it use to write nothing for a run that left a pool without an index.
#pragma once
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"

namespace tw {

// True when the run formed its pools (IpicPoolCount) and none of them holds FIFO dollars: no
// line of the sheet has any (its FIFO cells are empty, 0 or presence marks), so there is
// nothing to price or to save.
inline bool RunHasNoPool() {
  if (g.IpicPoolCount <= 0) return false;
  for (Integer p = 1; p <= g.IpicPoolCount; ++p)
    if (g.PoolInRun.InBounds(p) && g.PoolInRun(p) != 0) return false;
  return true;
}

// True when the run had pools and none of them got an IPIC index.
inline bool RunLacksEveryPoolIndex() { return g.IpicPoolCount > 0 && !RunHasNoPool() && !g.RunHasPoolIndex(); }

// A pool of the run with dollars that got no IPIC index: it hands nothing over, so the
// inputs it kept say nothing of this run.
inline bool RunPoolWithoutIndex(Integer pool) {
  return g.PoolInRun.InBounds(pool) && g.PoolInRun(pool) != 0 && g.PoolFifoTotal.Get(pool) != 0 &&
         !g.PoolHasIpicIndex(pool);
}

// Whether a pool's LIFO inputs hold no IPIC index of the run: none above 0 was handed over,
// or the run left the pool without one (its inputs are the ones it kept).
inline bool PoolInputsWithoutIndex(Integer pool) {
  return !(g.InputCurrentIndex.Get(pool) > 0) || RunPoolWithoutIndex(pool);
}

// True when the run left some pool without an IPIC index (every pool, or one with dollars):
// such a run writes no file of the company (no inputs file, no setup, no settings, no
// reports workbook), so that the inputs a close books and the reports saved with them stay
// the ones of one run, and no pool's inputs are booked from another run beside this one's.
// A run whose automatic pools the user declined saves nothing either: its inputs are those
// of pools the company does not keep; nor does a run without a pool (RunHasNoPool), whose
// automatic pooling would give the company pools of no dollars.
inline bool RunSavesNothing() {
  if (g.RunPoolsDeclined != 0) return true;
  if (RunHasNoPool()) return true;
  if (RunLacksEveryPoolIndex()) return true;
  for (Integer p = 1; p <= g.IpicPoolCount; ++p)
    if (RunPoolWithoutIndex(p)) return true;
  return false;
}

// The FIFO-weighted average of pools' IPIC indexes, as the IPIC method settings ask for it:
// the harmonic mean (core's FifoWeightedIndex, the one average index of every totals line),
// or with the arithmetic mean chosen (HarmonicMean 0) the FIFO-weighted arithmetic mean of
// the same pools. Either way a pool without an index above 0 takes no part, in the FIFO the
// mean is taken over as well as in the index sums. Report 23S's all-pools line and the
// reports window's totals rows take their averages from it.
struct PoolIndexAverage {
  PoolIndexAverage() = default;
  explicit PoolIndexAverage(bool harmonicMean) : harmonic(harmonicMean) {}
  bool harmonic = true;
  FifoWeightedIndex mean;  // the pools with an index: their FIFO and their FIFO over the index
  Double weighted = 0;     // the same pools' index times FIFO, for the arithmetic mean
  void Add(Double fifo, Double index) {
    if (!(index > 0)) return;
    mean.Add(fifo, index);
    weighted += index * fifo;
  }
  bool HasAverage() const { return harmonic ? mean.HasAverage() : mean.fifo != 0; }
  Double Average() const { return harmonic ? mean.Average() : weighted / mean.fifo; }
};

}  // namespace tw
