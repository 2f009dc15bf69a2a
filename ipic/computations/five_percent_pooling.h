// The 5% pooling test with automatic pool numbers: the input sheet's FIFO $ are totalled
// by general category; a category holding at least 5% of the total becomes a pool of its
// own; the categories below 5% form an "ALL OTHER" pool when together they are above 5%,
// otherwise they join the largest pool ("... & ALL OTHER"). Every category row is given
// its pool (IpicRowPool, the pool's slots of LineFifo, LineSecondFifo, RowPresentInPool,
// PoolCategoryIndex and, in PPI runs, RowInPool), new pools are named, the pool numbers
// per general category are recorded for the settings (CategoryPoolNumber), and the
// company's per-pool input arrays grow when the run has more pools than the company.
//
// Afterwards a CPI run is classified into the major groups for the rest of the run
// (CpiInUse = 2), RunFlags(7) = 1 and IpicPoolCount = the pools formed.
//
// The group count is 11 (old CPI series), 12 (new series) or 15 (PPI), raised to the
// highest general category met; it is never lowered, so no category's dollars are
// dropped. A row with dollars whose general category lies outside 1..15 ends the test
// through the IPIC trap (ErrorFlag 1, the row's code recorded); what was assigned stays.
#pragma once
#include "core/state/barray3.h"
#include "platform/basic/barray.h"
#include "platform/basic/types.h"

namespace tw {

// The arguments the driver hands over (those the test reads or writes); the rest of the
// run state (NewCpiSeries, CategoryPoolNumber, SecondDollarColumn, LineSecondFifo,
// RowPresentInPool, RowInPool, CurrentYearSlot, PoolCount, the input arrays) is in g.
// restPool receives the number of the pool that took the categories below 5%.
void RunPoolingTest(BArray<Integer>& runFlags, Integer& cpiInUse, Integer& ppiInUse, Integer firstCategoryRow,
                    Integer lastCategoryRow, BArray2<Integer>& ipicRowPool, BArray2<Double>& lineFifo,
                    BArray3<Single>& poolCategoryIndex, Integer& ipicPoolCount, Integer& restPool,
                    BArray<String>& ipicPoolName, const BArray<String>& categoryName,
                    const BArray<String>& categoryCode);

}  // namespace tw
