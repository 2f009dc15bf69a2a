// The layout of Screen 3's grid, shared by its load, its calculation, its commands and
// the fill that the LIFO inputs reader runs.
//
// One pool row per shown pool (the k-th on row 5 + 2k: 7, 9, 11 ...) with its provision
// row just below it; the totals row T = 2n + 7; the provision totals on T + 2; the
// erosion note on T + 4, the note of an index not calculated as shown on T + 5, the note
// that the rounded pool figures do not add to the totals on T + 6, the note of the pools the
// inputs file has no line for on T + 7. Columns:
//   1 pool number, 2 pool name, 3/4 last-year and current FIFO, 5/6 last-year and current
//   index; with layer pricing method 5 also 7/8 last-year and current layer pricing
//   index; in the retail method c0 and c0 + 1 the LIFO cost complements, c0 + 2 and
//   c0 + 3 the FIFO cost complements, c0 + 4 the cost FIFO (c0 = 7, or 9 with method 5);
//   then c the LIFO expense, c + 1 the LIFO inventory, c + 2 the erosion flag
//   (c = c0 in the cost method, c0 + 5 in the retail method).
#pragma once

#include <vector>

#include "core/helpers/number_helpers.h"
#include "platform/basic/types.h"

namespace tw {

inline constexpr Long kScreen3FirstPoolRow = 7;
// The input columns of a pool's indexes: its current index, and with layer pricing method 5
// its layer pricing index.
inline constexpr Long kScreen3CurrentIndexCol = 6;
inline constexpr Long kScreen3LayerPricingIndexCol = 8;
// The number format of the index and cost complement cells: six decimals with a leading
// zero below 1 (0.990985 beside 1.000000), as the reports of the year show an index;
// an index or complement too small for it shows its digits (IndexFigureFormat).
inline constexpr const char* kScreen3IndexFormat = kSixDecimalsFormat;

struct Screen3Layout {
  bool retail = false;     // RetailOrCost is the retail method
  bool dualIndex = false;  // LayerPricingMethod 5
  Long c0 = 7;             // first column after the index columns
  Long c = 7;              // LIFO expense column
  Long flag = 9;           // erosion flag column, the sheet's last column
  std::vector<Integer> pools;  // shown pools, in pool-number order
  Long T = 7;              // totals row
  Long maxRow = 38;        // the sheet's MaxRow

  Long n() const { return static_cast<Long>(pools.size()); }
  Long PoolRow(Long k) const { return 5 + 2 * k; }  // k from 1
  Long LastRow() const { return T + 4; }            // last printed row
  // The note of the pools whose index shown is not the one calculated (a pool without FIFO),
  // below the erosion note; printed too when it is there.
  Long IndexNoteRow() const { return T + 5; }
  // The note that the pools' rounded LIFO figures do not add to the totals row; printed too
  // when it is there.
  Long RoundedFiguresNoteRow() const { return T + 6; }
  // The note of the pools that show last period's inputs, the file read having no line for
  // them; printed too when it is there.
  Long LastPeriodInputsNoteRow() const { return T + 7; }
  // Last-year columns (3, 5, method 5: 7, retail: c0 and c0 + 2).
  std::vector<Long> LastYearColumns() const;
  // Input columns (4, 6, method 5: 8, retail: c0 + 1, c0 + 3, c0 + 4).
  std::vector<Long> InputColumns() const;
  bool IsInputColumn(Long col) const;
  // Input columns that stand right of their last-year column (all but the cost FIFO).
  bool HasLastYearPartner(Long col) const;
  // The row is a pool row of the sheet (7, 9, ... T - 2).
  bool IsPoolRow(Long row) const { return row >= kScreen3FirstPoolRow && row < T && (row - 5) % 2 == 0; }
};

// A pool gets a row: it has a name, it is not a FIFO pool ("~" name) left out by
// ExcludeFifoPools, and its base period is not after the next period.
bool PoolShownOnScreen3(Integer pool);

// The layout for the open company (shared state).
Screen3Layout ComputeScreen3Layout();

// A pool whose base period is the next period (it starts in the period being entered).
bool IsNewPoolOnScreen3(Integer pool);

}  // namespace tw
