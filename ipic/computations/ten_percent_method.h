// The 10% method of an IPIC run, applied to one pool: which category lines are priced with
// their own BLS index, which are rolled up into less detailed lines until their dollars
// reach the pool's 10% bar, what ends up on remainder lines, and with which marks the
// reports show each line.
//
// The driver calls ApplyTenPercentMethod once for every pool that takes part in the run,
// in pool order, with PoolIndex set to the pool and TenPercentThreshold set to its bar. The
// call writes only the pool's column of RowIndexUse, RowTenPctState, RowTenPctFlag,
// RollUpMarks, RolledUpFifo, PoolCategoryIndex, RowInPool, LineFifo and IpicRowPool, plus
// RunFlags(9), (13), (14), PpiGroupPresent and CodeWidth.
//
// Results, per row r of pool p:
//   RowIndexUse(p, r) = p     the line uses its own index;
//   RowTenPctState(p, r) = p  the line is made of its own and rolled-up dollars (roll-up
//                             line); -p a roll-up line withdrawn again; 0 no roll-up line;
//   RowTenPctFlag(p, r)       not 0: a remainder line (its own dollars priced apart);
//   RollUpMarks(p, r)         its own code (own index), another line's code (rolled into
//                             it), "REMAINING", code & "$", "REMAINING$", code & "~";
//   RolledUpFifo(p, r)        the dollars priced on the line.
//
// A runtime error ends the call: ErrorFlag = 1, what was written stays, and the step, pool
// and row are recorded in IpicRunErrors. The call's own lists are released on every exit.
#pragma once
#include "core/state/barray3.h"
#include "core/state/report_options_state.h"
#include "platform/basic/barray.h"
#include "platform/basic/types.h"

namespace tw {

// The call's arguments, in the order the driver passes them; all by reference.
struct TenPercentArgs {
  BArray2<Single>& CategoryIndex;        // not used
  BArray<String>& MissingIndexMarks;     // not used
  Integer& FirstCategoryRow;
  Integer& LastCategoryRow;
  IpicSettings& Settings;                // reads: cost complements required
  BArray2<Integer>& IpicRowPool;         // [pool, row]
  BArray<Integer>& CategoryLevel;
  BArray<Integer>& CategoryListNumber;
  BArray2<Integer>& RowIndexUse;         // [pool, row]
  BArray2<Double>& LineFifo;             // [pool, row]
  Double& TenPercentThreshold;
  BArray2<String>& RollUpMarks;          // [pool, row]
  BArray2<Double>& RolledUpFifo;         // [pool, row]
  BArray<String>& CategoryCode;
  BArray<String>& RowRecoding;
  BArray3<Single>& PoolCategoryIndex;    // [pool, year slot, row]
  BArray2<Integer>& RowInPool;           // [pool, row]
  BArray<Integer>& PoolMaxLevel;
  BArray2<Integer>& RowTenPctState;      // [pool, row]
  BArray<Integer>& RunFlags;
  Integer& CurrentYearSlot;              // always 2
  Integer& PoolIndex;
  Integer& CpiInUse;
  Integer& PpiInUse;
  Integer& PpiCodesFound;
  BArray<Integer>& TenPercentPools;      // the call reads the shared table itself
};

// The arguments bound to the run state's own tables (as the driver passes them).
TenPercentArgs TenPercentArgsOfRun();

void ApplyTenPercentMethod(const TenPercentArgs& args);

// Forgets the PPI category list the method read in this run, so that the next run reads
// it again. The driver calls it at the start of every run.
void ForgetPpiCodeList();

}  // namespace tw
