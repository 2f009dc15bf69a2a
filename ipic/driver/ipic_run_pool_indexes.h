// The pool loop of the IPIC run (ComputePoolIndexes) and the routines its row loop calls:
// the zero-weight PPI pass, the substitution and the exclusion of categories whose index
// is missing, and each pool's wrap-up into its IPIC index.
#pragma once
#include <vector>

#include "ipic/driver/ipic_run.h"
#include "platform/basic/types.h"

namespace tw {

// The text before the first "$" ("" when it begins with one, the whole text without one).
String StripDollarMark(const String& text);

// Gives a row whose index is missing (mode 1: deflator months, 5: inflator months) both
// indexes of the nearest preceding row whose code begins its code and whose indexes are
// present; the row's marks say which of its own were missing, its flag is cleared. A row
// with no such row keeps its flag.
void SubstituteMissingIndex(Integer row, Integer mode);

// A line priced from its own index and FIFO dollars into run.LineIpicDollars (and its
// inflator twin), counted into the pool's sums when its relative passes the test.
void PriceOwnIndexLine(IpicRunContext& run, Integer pool, Integer row);

// A line priced from the weights and indexes of its members (in list order) into
// run.LineIpicDollars and the line tables; members whose index or weight is missing are set
// aside (their flags times 10) and, under the exclusion option, their dollars taken out.
void PriceWeightedLine(IpicRunContext& run, Integer pool, Integer row, const std::vector<long>& members);

// Dollars of a pool that take no part in its index: added to the pool's left-out total and
// listed (g.IpicLeftOut) with the category row (0: the remaining items) and the reason.
void LeaveOutOfPoolIndex(Integer pool, long row, Double dollars, const String& reason);

// A row that is no line: a "REMAINING" row's weight, weighted relative and dollars go to
// the pool's remaining part, a "REMAINING$" row's dollars only.
// With `fromRolledRows` the "REMAINING$" rows give the weights and relatives and the
// "REMAINING" rows only their dollars (no "REMAINING" row has an index and a weight).
void PriceRemainingRow(Integer pool, Integer row, bool fromRolledRows = false);

// Under the exclusion option: the FIFO dollars, in the current pool (g.PoolIndex), of the
// start row and the unbroken run of following rows whose codes contain its code; the line
// row is marked as having dollars left out. 0 under the substitution option.
Double CheckRowMarker(Integer startRow, Integer lineRow, Integer inflator);

// The zero-weight PPI categories of a pool made lines of their own.
void MoveOutZeroWeightRows(Integer pool);

// The pool's remaining part priced and the pool's IPIC index from its sums.
void WrapUpPool(IpicRunContext& run, Integer pool);

}  // namespace tw
