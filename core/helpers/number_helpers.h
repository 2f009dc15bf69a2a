// Small shared number and grid-format routines: the lenient number reader, the decimal
// rounder-by-text and the whole-column / whole-row number formatters of report grids.
#pragma once

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// Reads a number from any text, never failing. Keeps digits, the first "." and a "-"
// that comes before every digit; drops everything else (blanks, "$", ",", "%", brackets,
// letters). The kept text is then read from its start as -digits.digits, stopping at the
// first character that does not continue that shape; no digit gives 0.
// "$12.50" -> 12.5, "  -12.5 %" -> -12.5, "12-5" -> 125, "1.2.3" -> 1.23, "(12)" -> 12,
// "1e3" -> 13, ".-5" -> 0, "Pool 12" -> 12.
Double ParseNumber(const String& text);

// A number typed into a grid cell, read strictly: blanks around it, a "+" or "-" sign,
// "$" before or after the sign, digits with or without thousands separators (in groups of
// three), a decimal part, a trailing "%" (only when `percent_allowed`), or the whole in
// brackets for a negative amount. "1,234", "(12)", "$5", "-$5.50", "5%" are numbers; "abc",
// "1.2.3", "12-5", "1e3", "5 5" are not. `value` is the number as written (the "%" is
// not applied) and `percent` tells whether the entry ended in "%".
struct NumberEntry {
  bool number = false;
  bool percent = false;
  Double value = 0;
};
NumberEntry ReadNumberEntry(const String& text, bool percent_allowed);

// The largest size of a typed number: every amount stored by the program keeps its cents
// below it.
inline constexpr Double kLargestNumberEntry = 9999999999999.0;

// The size a value of a pool's layer history must pass to be kept: the history files read
// a value of this size or less as 0 (AcceptHistoryValue).
inline constexpr Double kSmallestHistoryValue = 1e-8;

// Why `entry`, typed into cell `cell` ("D7"), cannot be taken as a number, or "" when it
// can: not a number in the forms above, or larger than kLargestNumberEntry. An empty
// entry clears the cell and is taken.
String NumberEntryProblem(const String& entry, const String& cell, bool percent_allowed);
// The same for a place the screen names as the user reads it ("for pool 3 (PAINT), FIFO $
// 12/31/2024"): the message says "The entry "abc" " followed by `place`.
String NumberEntryProblemAt(const String& entry, const String& place, bool percent_allowed);
// The same, both messages ending with `takes`, the sentence that says what the cell takes
// ("A FIFO inventory is a number of 0 or more, such as 1,234,567."), in place of the
// general advice (which offers forms, such as "(12)", that the cell may refuse).
String NumberEntryProblemAt(const String& entry, const String& place, bool percent_allowed, const String& takes);
// The same for an entry already read (`n`, ReadNumberEntry of `entry`), without reading it
// again.
String NumberEntryProblemAt(const NumberEntry& n, const String& entry, const String& place, bool percent_allowed,
                            const String& takes);
// The message that refuses `entry` at `place`, ending with `rule`.
String EntryNotTaken(const String& entry, const String& place, const String& rule);
// Why a number entry at `place` below `low` or above `high` cannot be taken ("" when it is
// no number, an empty entry or within the bounds): the message names the entry and the
// place and ends with `rule` ("An inventory is 0 or more.").
String NumberEntryOutOfBounds(const String& entry, const String& place, bool percent_allowed, Double low, Double high,
                              const String& rule);

// A pool's index for the period under way (this period's prices over the last period's),
// however it comes in: typed on Screen 3, read from a LIFO inputs file or a batch workbook.
// The engine takes a negative index as the index + 2 (-0.03 as 1.97); the index it takes
// lies from 0 (the pool's full liquidation) to kLargestIndex.
inline constexpr Double kLargestIndex = 10;
Double IndexTheEngineTakes(Double index);
// Whether an index as the engine takes it lies from 0 to kLargestIndex (never a NaN).
bool IndexTakenInRange(Double taken);

// Whether an index entered for a pool is taken: the one check of a current or layer pricing
// index typed or pasted on Screen 3, given in a batch row, or read from a LIFO inputs file.
// An index lies from 0 to kLargestIndex as the engine takes it (IndexOfEntry), and comes to
// 0 only as the liquidating current index (kLiquidatingIndex typed as it stands, not as a
// percentage): any other index that comes to 0 is no index given, which every road reads
// as 1, so a typed or batch one is refused (kZeroIndexRule); an inputs file has always
// written an index of 0 for "none", so its reader takes it as that. A percentage is the
// change of prices ("5%" is the index 1.05); one of 50% or more either way is refused on
// every road (IndexPercentageRule): no price index changes so much in one period, and it is
// mostly an index in a percent format (a spreadsheet shows the index 0.995 as "99.5%", which
// as a change would be the index 1.995, and 1.05 as "105%").
enum class IndexKind { kCurrent, kLayerPricing };
enum class IndexEntryVerdict {
  kTaken,
  kNoIndex,     // comes to 0 without being the liquidating current index (kZeroIndexRule)
  kOutOfRange,  // outside 0 to kLargestIndex as the engine takes it, or no number (kIndexRangeRule)
  kNotKept,     // above 0, but kept by the files it goes to as 0, none given (IndexKept; kIndexRangeRule)
  kPercentage,  // a percentage of 50% or more either way (IndexPercentageRule)
};
// The smallest change in percent, either way, that no index is given as: a percentage of it
// or more, up or down, is refused.
inline constexpr Double kSmallestRefusedIndexPercentage = 50;
// An entered index as the engine takes it: `value` as written, a percentage (`percent`,
// "5%" has the value 5) 1 plus it, a negative number the number + 2 (-0.03 as 1.97).
Double IndexOfEntry(Double value, bool percent);
IndexEntryVerdict EnteredIndexVerdict(Double value, bool percent, IndexKind kind);

// The pictures the LIFO inputs file writes an index with: the current index to nine
// decimals, a ratio (the layer pricing index and the LIFO cost complement) to eight, each
// rounded a half away from 0.
inline constexpr const char* kInputsFileIndexPicture = "0.#########";
inline constexpr const char* kInputsFileRatioPicture = "0.########";
// An entered index (`value`, `percent` as for IndexOfEntry) as the files it goes to keep it,
// as the engine takes it: the inputs file writes the index given (a percentage as 1 plus
// it, a negative one as it stands) to its kind's picture, a later read takes that as the
// engine does (-1.9999999999 written -2 liquidates), and the close books it in the pool's
// history in single precision, which keeps nothing of kSmallestHistoryValue or less. 0
// where any of them keeps it as 0: the inputs file's "no index given" (read as 1) or the
// liquidating index. EnteredIndexVerdict refuses an index above 0 that is kept so
// (kNotKept), so that no figure but the one entered stands for it: the smallest kept is
// 0.000000011 for a current index and 0.00000002 for a layer pricing index.
Double IndexKept(Double value, bool percent, IndexKind kind);

// How every road reads a pool's index for the period under way, one reading from what is
// typed or read to what is shown, saved, read back and closed. An index of 0 is no index
// given and counts as 1 (prices unchanged), as inputs files have always been read, and so
// does the current index of a pool without FIFO (which is liquidated whatever its index).
// A pool is liquidated by a FIFO inventory of 0 or by the current index kLiquidatingIndex,
// which the engine takes as 0 (the index + 2). A layer pricing index liquidates nothing: the
// engine prices a layer at 1 for one of 0 or below.
inline constexpr Double kLiquidatingIndex = -2;
Double CurrentIndexAsGiven(Double index, Double fifo);
// Whether a pool's current index as given (typed, or as its inputs file line writes it) is
// not the one its period is calculated and closed at (CurrentIndexAsGiven): a pool without
// FIFO, liquidated whatever its index, counts at 1. An index of 0 is no index given. Screen
// 3's note and the close's question name such pools.
bool CurrentIndexNotTaken(Double index, Double fifo);
Double LayerPricingIndexAsGiven(Double index);
// Why an index of 0 is not taken, and how a pool is liquidated instead: the one text that
// every refusal of a typed, pasted or batch index of 0 ends with, after naming the pool.
extern const char* const kZeroIndexRule;
// What an index may be, for the refusals of an index out of range (typed, read or in a
// batch row).
extern const char* const kIndexRangeRule;
// Why an index given as the percentage `percentage` ("99.5%" has 99.5), one of 50% or more
// either way, is not taken (IndexEntryVerdict::kPercentage), on every road that takes an
// index for the period under way: the words name both readings of it, the change (99.5% the
// index 1.995) and the index in a percent format (0.995).
String IndexPercentageRule(Double percentage);
// The FIFO-weighted harmonic mean of pools' indexes, the one average index of every totals
// line and combined sheet (Screen 3's "TOTALS OR WTD AVG", the combined sheets of Reports 16
// and 17 and Report 16's workbook, the totals of Reports 18, 18a and 18c): each pool's FIFO
// counts with its own deflated FIFO, so a pool without an index above 0 (one liquidated by
// the index -2) adds to neither, a pool without FIFO adds nothing, and the mean lies among
// the indexes of the others. A stored period (or the period under way as the engine leaves
// it) goes in through AddPeriod, which leaves out a period that left nothing at base (the
// pool liquidated, PeriodLiquidatesPool: by -2 with its FIFO kept, or by a negative FIFO)
// whatever index the period carries: after the close the liquidated pool counts as little
// as it did before.
struct FifoWeightedIndex {
  Double fifo = 0;      // FIFO of the pools with an index above 0
  Double deflated = 0;  // their FIFO over their index
  void Add(Double poolFifo, Double index) {
    if (!(index > 0)) return;
    fifo += poolFifo;
    deflated += poolFifo / index;
  }
  void AddPeriod(Double poolFifo, Double currentYearIndex, Double inventoryAtBase);
  bool HasAverage() const { return deflated != 0; }
  Double Average() const { return fifo / deflated; }
};

// Whether a period after the pool's base period (a closed one, or the period under way as
// the engine leaves it) liquidated the pool: nothing is left at base and no LIFO inventory
// either, whether the FIFO liquidated it (0, below half a rounding unit or negative) or the
// liquidating index closed it with a FIFO to keep. Every layer goes, so the period's whole
// expense (the prior reserve released and the FIFO left, now held at no LIFO value) is the
// liquidation's: Report 19's breakdown, Report 18a's proof and Screen 3's provision rows all
// put all of it into the erosion effect and nothing into the index, inflator or cost
// complement effects, whatever indexes the period stores. A retail pool whose layers stand at
// a LIFO cost complement of 0 has no LIFO inventory but keeps its inventory at base: it is
// not liquidated.
bool PeriodLiquidatesPool(Double lifoInventory, Double inventoryAtBase);

// Whether a pool's row of a period on the reports of the year (18, 18a, 18c) has no index of
// its own: a period after the pool's base period that liquidated it (PeriodLiquidatesPool).
// The close keeps the index before it, so the row's index cells say n/a rather than show it.
bool PeriodShowsNoIndex(Integer period, Integer basePeriod, Double lifoInventory, Double inventoryAtBase);

// Whether a closed period (or the period under way as the engine leaves it) was liquidated
// by the liquidating index -2 while it kept its FIFO: nothing is left at base though the
// FIFO (`fifo`) would not liquidate the pool by itself (FifoLiquidatesPool with the
// company's `roundToThousands`). Only such a period is closed again by -2; it carries the
// cumulative index of the period before, so its stored current-year index (1) tells no price
// change of its own. A period liquidated by its FIFO (0, below half a rounding unit or
// negative) was closed at the index it stores, and is closed again at it.
bool PeriodLiquidatedKeepingFifo(Double fifo, Double inventoryAtBase, Integer roundToThousands);

// The inflator effect of a new layer at cost `layerAtCost`, priced at the inflator index
// `inflatorIndex`: the layer at the period's cumulative (deflator) index `cumulativeIndex`
// less the layer as priced (0 without a positive index to price by).
Double NewLayerInflatorEffect(Double layerAtCost, Double inflatorIndex, Double cumulativeIndex);

// Whether a FIFO inventory is below half a rounding unit (the dollar, or the thousand with
// `roundToThousands` -3): the pool is then fully liquidated.
bool FifoLiquidatesPool(Double fifo, Integer roundToThousands);
// Whether the period under way fully liquidates a pool: the one test of the engine and of
// every screen that tells a liquidation apart. Its FIFO inventory is below half a rounding
// unit (FifoLiquidatesPool), or its current index as the engine takes it
// (IndexTheEngineTakes: `takenIndex` is after the + 2 of a negative index, so the
// liquidating index -2 is 0 here) is not above 0.
bool PoolLiquidates(Double fifo, Double takenIndex, Integer roundToThousands);

// The caption of the message that refuses an entry.
inline constexpr const char* kEntryRefusedTitle = "Entry not taken";

// `value` rounded to `decimals` places (halves away from zero) and written as text for the
// callers to read back as a number: no thousands separators, "." as the point, the whole
// part left out when it is 0, the point kept when `decimals` is not 0 (0.98765, 4 ->
// ".9877"; 999.9996, 3 -> "1000."; 5, 0 -> "5"). A negative value is written with a plain
// leading "-" ("-1.235"), so that every reader (ParseNumber, Val, CDbl) gets the negative
// value back.
String FormatDecimals(Double value, Integer decimals);

// The number format an index or a cost complement is shown in: six decimals (0.990985 beside
// 1.000000), and for a figure above 0 that six decimals would show as 0 (below 0.0000005)
// six significant digits, so that the digits it was taken with show: 0.0000001 as typed,
// 1/3,400,000 as 0.000000294118 (never 0.000000 beside the figures worked out from it).
inline constexpr const char* kSixDecimalsFormat = "0.000000";
String IndexFigureFormat(Double value);

// Gives column `column` of sheet `sheet` the width `width` (1/256 character) and the number
// format `number_format` as a whole column (cells written there later show it too), then
// puts the book's current sheet and its selection back. `unused` is ignored. A failure of
// the grid reaches the caller (the sheet and selection then stay as the failure left them).
void FormatGridColumn(WorkbookGrid& book, Long sheet, Integer column, const String& unused,
                      const String& number_format, Long width);

// The same for a whole row, without a width.
void FormatGridRow(WorkbookGrid& book, Long sheet, Long row, const String& unused,
                   const String& number_format);

}  // namespace tw
