// Report 23S's table as a run of the IPIC calculation leaves it for the reports window:
// its pool heading and a row per pool the company setup names, the LIFO columns taken from
// the inputs read (FIFO and the current index), and "1" in the totals row's FIFO column.
#pragma once

#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"

namespace tw::test_support {

// Fills g.Report23STable so; returns the totals row.
inline long FillReport23SPoolRows() {
  g.Report23STable.ReDim(0, 20, 0, 7);
  g.Report23STable(6, 1) = "--------------------POOL--------------------";
  g.Report23STable(7, 1) = "NO.";
  long row = 7;
  for (Integer pool = 1; pool <= g.PoolCount; ++pool) {
    if (Trim(g.PoolName(pool)).empty()) continue;
    ++row;
    g.Report23STable(row, 1) = CStr(pool);
    g.Report23STable(row, 2) = Trim(g.PoolName(pool));
    g.Report23STable(row, 3) = Format(g.InputFifo(pool), "#,##0");
    g.Report23STable(row, 4) = Format(g.InputCurrentIndex(pool), "0.000000");
    g.Report23STable(row, 5) = Format(g.InputCurrentIndex(pool), "0.000000");
  }
  const long totals = row + 1;
  g.Report23STable(totals, 3) = "1";
  return totals;
}

}  // namespace tw::test_support
