// The LIFO result of the period after the last closed one, for one pool.
#pragma once
#include <functional>

#include "core/engine/engine_run.h"
#include "platform/basic/types.h"

namespace tw {

// The values of the period being calculated, named as the shared state names them
// (CurrentFifo ... PendingUnicapLayer). The computation starts from the inputs and
// settles some of them (a negative index input taken + 2, the cost method's complements
// of 1.0, the inventory at base it finds); the results start at 0.
struct CurrentPeriodValues {
  // Inputs.
  Double fifo = 0;                // CurrentFifo
  Double indexInput = 0;          // CurrentIndexInput
  Double layerPricingIndex = 0;   // CurrentLayerPricingIndex
  Double lifoCostComplement = 0;  // CurrentLifoCostComplement
  Double fifoCostComplement = 0;  // CurrentFifoCostComplement
  Double inventoryAtBase = 0;     // CurrentInventoryAtBase: 0 or a supplied inventory at base
  // Results.
  Double cumulativeIndex = 0;     // CurrentCumulativeIndex
  Double inflatorIndex = 0;       // CurrentInflatorIndex
  Double changeAtBase = 0;        // CurrentChangeAtBase
  Double layerChange = 0;         // CurrentLayerChange
  Double layerChangeAtCost = 0;   // CurrentLayerChangeAtCost
  Double costFifoInventory = 0;   // CurrentCostFifoInventory
  Double lifoInventory = 0;       // CurrentLifoInventory
  Double lifoExpense = 0;         // CurrentLifoExpense
  Double unicapLayer = 0;         // CurrentUnicapLayer
  Double pendingUnicapLayer = 0;  // PendingUnicapLayer

  // The inputs of `tw::g`, every result 0.
  static CurrentPeriodValues InputsFromSharedState();
  // These inputs, every result 0.
  CurrentPeriodValues Inputs() const {
    CurrentPeriodValues v;
    v.fifo = fifo;
    v.indexInput = indexInput;
    v.layerPricingIndex = layerPricingIndex;
    v.lifoCostComplement = lifoCostComplement;
    v.fifoCostComplement = fifoCostComplement;
    v.inventoryAtBase = inventoryAtBase;
    return v;
  }
  // Every value into the current-period variables of `tw::g`.
  void Publish() const;
};

// What the quiet computation below tells its caller: whether the pool got a result, and
// when it did not, why (the text of the run-time error that ended it).
struct [[nodiscard]] EngineOutcome {
  bool ok = true;
  String reason;  // "" when ok
  explicit operator bool() const { return ok; }
};

// Computes period n = PeriodsClosed + 1 (or n = PeriodOverride while an override is
// active, from the history arrays as the caller left them) for pool CurrentPool, from
// the current-period inputs of `tw::g` (CurrentFifo, CurrentIndexInput,
// CurrentLayerPricingIndex, the two cost complements, CurrentInventoryAtBase: 0 or a
// supplied inventory at base) and leaves the results in the current-period variables
// (CurrentCumulativeIndex ... CurrentLifoExpense, CurrentUnicapLayer,
// PendingUnicapLayer). Every result is cleared on entry, so nothing of an earlier pool
// survives a path that does not set it. Without an override the pool's history is
// reloaded first (GetLapse). Writes no file and shows no message and never changes
// PeriodsClosed; a run-time error ends it quietly (trace line in the problem log), and
// the outcome says that the pool has no result and why.
EngineOutcome ComputeCurrentPeriod();
// The same for `run` (its pool and period rather than those of `tw::g`), from the same
// current-period inputs of `tw::g`, with the results left in the same variables.
EngineOutcome ComputeCurrentPeriod(const EngineRun& run);

// Every result of the computation above to 0 (CurrentCumulativeIndex ...
// CurrentLifoExpense, CurrentUnicapLayer, PendingUnicapLayer): a pool whose history cannot
// be read has no result.
void ClearCurrentPeriodResults();

// The current-period inputs of `tw::g` (CurrentFifo, CurrentIndexInput, the layer pricing
// index of the methods that take one, both cost complements) from pool p's inputs of the
// period (InputFifo ... InputFifoCostComplement) as they stand, but the current index as
// every road reads it (CurrentIndexAsGiven: 1 for none given or for a pool without FIFO), the
// LIFO cost complement as it prices the pool (LifoCostComplementAsGiven: 0.5 for none
// given; under custom layer prices none given goes in as given, and the engine takes the
// latest one the pool's history stores, LatestStoredLifoCostComplement, before the 0.5), and
// no inventory at base supplied. The layer pricing index goes in under custom layer prices
// too, where it prices a layer no custom tier figures price, though Screen 3 has no column
// for it then. The period close computes each pool's new period from these; Screen 3 and the
// reports that show the period under way (18, 18a, 18c, 19) compute from the same.
void SetCurrentInputsOfPool(Integer p);
// Pool p's LIFO cost complement of the period under way as the engine, having computed the
// period from SetCurrentInputsOfPool(p), priced the pool at (the custom layer prices' look-back
// included), which the close stores with the period and Screen 3 and the reports show: in the
// retail method as it prices the pool (0.5 for none given, a pool the period liquidates too),
// in the cost method as it stands.
Double LifoCostComplementOfPool(Integer p);

// Under custom layer prices: whether the custom tier figures of period n give pool `pool`
// prices (a tier index above 0). A new layer they do not price is priced at the pool's layer
// pricing index of the period (1 for none given), which Screen 3 has no column for.
bool CustomTierFiguresPriceLayer(Integer n, Integer pool);

// A new pool's base period from its inputs: the whole FIFO one layer, in the retail method
// valued at the LIFO cost complement and its cost FIFO at the FIFO cost complement, each as it
// prices the pool (LifoCostComplementAsGiven, FifoCostComplementAsGiven); in the cost method
// at the FIFO. The close stores it; Screen 3 shows it.
struct NewPoolBaseValues {
  Double lifoInventory = 0;
  Double lifoExpense = 0;
  Double costFifoInventory = 0;
  Double lifoCostComplement = 1;
};
NewPoolBaseValues NewPoolBasePeriod(Double fifo, Double lifoCostComplement, Double fifoCostComplement, bool retail);

// The cumulative index the engine gives the period after the last closed one from the
// prior period's cumulative index and the current index input: their product at the
// company's index rounding precision. The history keeps it in single precision.
Double NextCumulativeIndex(Double priorCumulative, Double currentIndex);

namespace engine_detail {
// The computation for `run` from `inputs` (their results are not read): the period
// after run.periodsClosed, or run.periodOverride while an override is active. Returns
// the inputs as the computation settled them with its results; a run-time error
// (tw::BasicError) goes through to the caller. Without an override the pool's history
// is reloaded first.
CurrentPeriodValues ComputeCurrentPeriodOrThrow(const EngineRun& run, const CurrentPeriodValues& inputs);
// ComputeCurrentPeriod, letting a run-time error through to the caller. Period close
// uses it to stop cleanly.
void ComputeCurrentPeriodOrThrow(const EngineRun& run);
void ComputeCurrentPeriodOrThrow();

// For tests: called at the start of each current-period computation with the pool; a
// hook that throws a tw::BasicError makes that computation fail. An empty function
// removes it.
void SetCurrentPeriodHook(std::function<void(Integer pool)> hook);
}  // namespace engine_detail

}  // namespace tw
