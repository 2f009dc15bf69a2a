// The block of cumulative and current indexes of Reports 23S and 23S-I and the index each
// pool hands over from it (its column 10) to the period's LIFO inputs.
//
// One rule for both sides: the run works out column 10 of every pool before it saves the
// inputs file (the driver's phase HandOverIndexBlock), and the reports window shows the
// block from the same figures, so the index saved and the index shown are one number.
//
// Columns, for a pool row: 4 the prior cumulative index at 100% (the pro forma index when
// loaded, else column 5 brought back to 100% by the inflation factor), 5 the prior
// cumulative index used, 6 this period's cumulative index at 100% (column 4 times 8), 7 the
// cumulative index used (column 6 at the factor, rounded to the company's precision; on
// Report 23S of a period after the first, the cumulative index the close stores from
// column 10), 8 the current index at 100% (the report's column 4), 9 it at the factor (the
// report's column 5), 10 the current index used: column 7 over column 5.
#pragma once
#include "core/state/ipic_report_table.h"
#include "platform/basic/types.h"

namespace tw {

// An index as the reports show it: written with at most six decimals and read back.
Double RoundIndex(Double value);

// What decides whether the reports show the block.
struct IndexBlockSettings {
  Integer cumulativeOption = 0;  // the 80% times cumulative index option
  bool fullFactor = false;       // the 100% inflation factor
  bool historyPresent = false;   // the company has a layer history
  bool periodShown = false;      // a saved workbook viewed, or a run of the next period to close
  // pool numbers assigned automatically (planning), or by the run being rendered, whose
  // inputs took no block even when its pools were then kept (automatic pooling turned off)
  bool autoPoolNumbers = false;
};
// The block is shown for the cumulative option or the 100% factor, with a history, for the
// period under way, never with automatic pool numbers.
bool IndexBlockShown(const IndexBlockSettings& s);
// The settings of the open company and run (the history looked for in its folder);
// `viewOnly` for the window's view of a saved workbook.
IndexBlockSettings IndexBlockSettingsOfRun(bool viewOnly);

// What one pool row of the block is worked out from.
struct IndexBlockInputs {
  Double currentIndex = 0;            // column 8: the current index at 100% (the report's column 4)
  Double priorCumulative = 0;         // column 5: the prior cumulative index to work from; 0 none
  // the history's prior cumulative index, as stored; of a pool added for the period, the
  // cumulative index its base period is booked with (the block shows it as the prior one)
  Single storedPriorCumulative = 0;
  bool laterPeriod = false;           // a period after the first: column 5 comes from the history
  Double proForma = 0;                // the pro forma cumulative index at 100%; 0 none
  Double factor = 0;                  // the inflation factor (0.8, 1)
  Integer roundingPrecision = 0;      // decimals of the company's index rounding; 0 none
  bool inflator = false;              // Report 23S-I's block
  // A pool added for the period shown: its base period is booked at this current index (the
  // inflator index on Report 23S-I), whatever index the run found for its categories.
  bool newPool = false;
  Double bookedIndex = 0;
};
// What the row shows and hands over.
struct IndexBlockFigures {
  bool derived = false;          // a prior or pro forma index: columns 4, 6 and 7 are worked out (else empty)
  bool column4Replaced = false;  // column 4 replaced (else it keeps the report's figure)
  Double column4 = 0;
  Double column6 = 0;
  Double column7 = 0;
  bool hasColumn10 = false;      // a current index and a prior cumulative index to divide by
  Double column10 = 0;
  // A pool added for the period: columns 7 and 10 show the cumulative index and the current
  // index its base period is booked with (as Screen 3 and Report 18 take them, so the totals
  // row averages them alike), columns 4 and 6 nothing, and column 10 is what it hands over.
  bool newPool = false;
};
IndexBlockFigures IndexBlockFiguresOf(const IndexBlockInputs& in);

// The inputs of `pool`'s row: its history read (GetLapse: a history that cannot be read has
// told the user and reads as zeros), the pro forma index, the run's factor and precision.
// `currentIndex` and `sheetPrior` are the row's columns 4 and 5 as the report gives them
// (column 5 is the prior cumulative index only in the first period).
IndexBlockInputs IndexBlockInputsOfPool(Integer pool, Double currentIndex, Double sheetPrior, bool inflator);

// The block works out a row for the pool: a named pool of the company on Report 23S, any
// pool of the company on Report 23S-I.
bool IndexBlockWorksOutPool(Integer pool, bool inflator);

// The number a cell of a summary report table holds once shown (rows 8 on): a text spelling
// a number other than 0 is that number, anything else 0.
Double SummaryCellNumber(const String& text);
// The pool number a summary row's first cell names (the report writes it in plain digits);
// 0 for a row that is no pool row.
Integer SummaryRowPool(const String& text);

// Column 10 handed to the pool's LIFO inputs: its current index (Report 23S) or its layer
// pricing index (Report 23S-I, when above 0). A pool of the run without an index hands over
// nothing; nor does a row without column 10.
void HandOverColumn10(Integer pool, bool inflator, const IndexBlockFigures& figures);

// Every pool row of the report table worked out and its column 10 handed over, in the
// order the window shows them.
void HandOverIndexBlockOf(const IpicReportTable& table, bool inflator);

}  // namespace tw
