// The hidden rate-table loader (the screen frmTemp that the user never sees), as a plain
// function: it fills one of two shared rate tables from a workbook of the company folder,
// chosen by RateTableRequest:
//   16 with WithUnicap "T": the UNICAP rates of uccrates.xlp into PoolUnicapRate, for the
//      With-UNICAP reports (rates per pool by their "Pool n" headings in mode 2; the
//      single rate of column B for every named pool otherwise);
//   3: the pool cost complements of the workbook RateTableFile into PoolCostComplement
//      (element (n, 1) pool n's value for IpicPeriod, (n, 2) for IpicPeriod - 1), for the
//      IPIC run; a workbook of the older transposed layout is converted first.
// Any other request loads nothing. The table is cleared before it is filled. A column
// whose heading names a pool above the company's is passed over with a warning; a workbook
// that cannot be read is reported and leaves the table as it was, as does one holding a
// rate or a cost complement its rule refuses (stored as a number or as text; the rule a
// typed one meets) or a heading that names no one pool or a pool an earlier column heads
// (PoolHeadingProblem, the rule of the screens' headings), the message naming the cell.
// Trace lines go to the problem log as the loader goes.
#pragma once

#include <vector>

#include "platform/basic/types.h"

namespace tw {

struct RateTableLoadResult {
  bool loaded = false;            // a table was filled
  bool failed = false;            // the workbook could not be read, or was refused (reported)
  std::vector<String> warnings;   // columns passed over
  String refusal;                 // why the UNICAP rates workbook was refused (also UnicapRatesRefusal)
};

// Messages (unreadable workbook, columns passed over) are shown in a message box unless
// reports are being printed automatically (SkipPrintDialog 1); they always reach the log. A
// UNICAP rates workbook refused (unreadable, or holding what its rules refuse) is kept in
// UnicapRatesRefusal, which every With-UNICAP report's road tests: the
// report is not built, so that none shows the rates the table held before ("" after any other
// load).
RateTableLoadResult HiddenRateTableLoader();

}  // namespace tw
